// The penalty kick (ads/throw_game.h): the goal with its invisible posts, goal line and
// goalie, the ball with its floor shadow and overlay, its per-frame physics, the slingshot
// aim and the end page with the coupon; and the registration of both members. Application
// thread only.
#include "ads/throw_game.h"

#include <cmath>
#include <string>

#include "ads/throw_game_parts.h"
#include "framework/adkit/ad_templates.h"
#include "framework/core/globals.h"
#include "framework/core/log.h"
#include "framework/core/scene.h"
#include "framework/widgets/button.h"
#include "platform/platform.h"

namespace zt::throwgame {

// Builds the penalty game as a node tree with one game_state that its hooks share: the hooks own
// the state, and the state reaches the nodes through weak pointers. Press, drag and release turn a
// pull on the ball into g.speed, and a set speed is what makes the ball fly. Before a draw, frame
// advances the clock, the goalie, the ball and its overlay in that order; after the draw, the aim
// preview follows. A flight ends in collect or explode, which animate the ball and then call
// reset.
std::shared_ptr<object> buildBasketball();  // ads/throw_game_basket.cpp

namespace {

// Contact tests treat a node as a circle of half its width. Height plays no part, so a 20 by 80
// post counts as a circle of radius 10.
double radius(const object& node) { return node.width() / 2; }

bool touches(const object& a, const object& b) { return circlesMeet(centreOf(a), radius(a), centreOf(b), radius(b)); }

// Moves the two goalie points by a fixed amount a frame, whatever the frame time, and turns them
// when one meets its post. The picture stands midway plus one step more: points moved to 16 and 6
// at speed 6 put it at 17.
void stepGoalie(game_state& g) {
  auto left = g.goalieleft.lock(), right = g.goalieright.lock(), goalie = g.goalie.lock();
  auto postL = g.topleft.lock(), postR = g.topright.lock();
  if (!left || !right || !postL || !postR) return;
  left->position.x = left->position.x + g.goalieSpeed;
  right->position.x = right->position.x + g.goalieSpeed;
  if (goalie) goalie->position.x = (left->position.x + right->position.x) / 2 + g.goalieSpeed;
  if (touches(*left, *postL)) g.goalieSpeed = 6;
  if (touches(*right, *postR)) g.goalieSpeed = -6;
}

// A rebound off `obstacle`: back towards the viewer, then out of the obstacle.
void rebound(game_state& g, object& ball, const object& obstacle, double dt) {
  vec3& s = *g.speed;
  s = {-s.x, -s.y, -s.z};
  g.shadowSpeed = -g.shadowSpeed;
  // Keeps later frames from testing the posts and the goalie, and bars a score, until reset
  // restores 1.
  g.direction = -1;
  vec2 at{ball.position.x, ball.position.y};
  // pushOut tries positions without moving the node, so the gap between local and absolute
  // coordinates is taken first and added to the trial point.
  const vec2 offset{ball.absolutex() - at.x, ball.absolutey() - at.y};
  pushOut(at, {s.x * dt, s.y * dt}, [&](vec2 p) {
    return circlesMeet({p.x + offset.x, p.y + offset.y}, radius(ball), centreOf(obstacle), radius(obstacle));
  });
  ball.position.x = at.x;
  ball.position.y = at.y;
}

void moveBall(game_state& g, object& ball, double dt) {
  auto shadow = g.floorShadow.lock();
  vec3& s = *g.speed;
  s = fall(s, kKickGravity, kKickCap, dt);
  ball.position.x = ball.position.x + s.x * dt;
  ball.position.y = ball.position.y + s.y * dt;
  if (shadow) {
    // The shadow runs up the floor only while it is below y -30, then stays put. A launch with s.y
    // -2 gives shadowSpeed -0.1, which moves it by -0.6 a millisecond, 0.3 of the launch speed;
    // after a bounce the divisor 100 makes that 0.06.
    if (shadow->position.y > -30) {
      shadow->position.x = shadow->position.x + s.x * dt;
      shadow->position.y = shadow->position.y + g.shadowSpeed * 6 * dt;
      shadow->alpha = ball.alpha;
    }
    // The floor is taken as 15 above the shadow and so travels with it: at the start the shadow's
    // 235 puts it at 220, 20 below the ball.
    if (ball.position.y >= shadow->position.y - 15) {
      const floor_contact c = touchFloor(s, g.direction);
      s = c.speed;
      if (c.rest) {
        ball.position.y = ball.position.y - 15;
        if (g.active) explode(g);
      } else {
        g.shadowSpeed = s.y / 100;
      }
    }
  }
  const double scale = depthScale(ball.scale.x, g.direction, dt, s.y);
  ball.scale.x = ball.scale.y = scale;
  if (shadow) shadow->scale.x = shadow->scale.y = scale;
  ball.rotate.z = ball.rotate.z - s.z / 5 * dt;
  // Latched until the next release: collect refuses a ball that has not yet been both this high
  // and this far away.
  if (!g.pocketable && ball.position.y < -35 && scale < 0.4) {
    g.pocketable = true;
    log("---------------- CAN POCKET ------------- ");
  }
  if (g.active && scale < 0.45 && g.direction == 1) {
    for (const auto& weak : {g.topleft, g.topright}) {
      auto post = weak.lock();
      if (post && g.speed && circlesMeet(centreOf(ball), radius(ball), centreOf(*post), radius(*post)))
        rebound(g, ball, *post, dt);
    }
    auto edge = g.goalieleft.lock(), body = g.goalieright.lock();
    if (edge && circlesMeet(centreOf(ball), radius(ball), centreOf(*edge), radius(*edge)))
      rebound(g, ball, *edge, dt);
    else if (body && circlesMeet(centreOf(ball), radius(ball), centreOf(*body), radius(*body)))
      rebound(g, ball, *body, dt);
  }
  const double w = ball.width();
  if (g.active && (ball.position.x > screenWidth / 2 + w / 2 || ball.position.x < -screenWidth / 2 - w ||
                   ball.position.y > kickMissLine(screenHeight)))
    explode(g);
  // Comes last because collect clears g.speed, which s refers to. A miss has already cleared
  // g.active, so the same frame cannot score as well.
  if (g.active && g.direction == 1) {
    if (auto box = g.hitbox.lock();
        box && circleMeetsBox(centreOf(ball), radius(ball), centreOf(*box), box->size.width, box->size.height))
      collect(g);
  }
}

void frame(game_state& g) {
  const double dt = tick(g);
  stepGoalie(g);
  auto ball = g.ball.lock();
  if (!ball) return;
  if (g.speed) moveBall(g, *ball, dt);
  if (auto overlay = g.overlay.lock()) {
    overlay->position.x = ball->position.x;
    overlay->position.y = ball->position.y;
    overlay->scale.x = ball->scale.x;
    overlay->scale.y = ball->scale.y;
    overlay->alpha = ball->alpha;
  }
}

void setAimHooks(const game_ptr& g, object& root) {
  root.relativePress = [g](double x, double y) {
    auto ball = g->ball.lock();
    auto page = g->endpage.lock();
    if (!ball) return false;
    const double px = x - ball->position.x, py = y - ball->position.y;
    log("ball.relativePress2(", px, ",", py, ")");
    // One kick at a time: a press is ignored while a speed is set or the end page is at all
    // visible.
    if ((page && page->alpha != 0) || g->speed) return false;
    if (std::abs(px) <= ball->width() / 2 && std::abs(py) <= ball->height() / 2) g->aiming = true;
    return false;
  };
  root.relativeDrag = [g](double x, double y) {
    auto ball = g->ball.lock();
    if (!g->aiming || !ball) return false;
    // Slingshot aim: the vector runs from the finger to the ball. For a ball 100 square at (0,
    // 200) and a finger at (30, 300) it is (-30, -100), stored as (20, -150).
    const double dx = ball->position.x - x, dy = ball->position.y - y;
    log("ball.relativeDrag2(", dx, ",", dy, ")");
    g->currentDrag = {dx + ball->size.width / 2, dy - ball->size.height / 2};
    return false;
  };
  root.relativeRelease = [g](double, double) {
    if (!g->aiming) return false;
    log("ball.relativeRelease2(", g->currentDrag.x, ",", g->currentDrag.y, ")");
    g->speed = kickLaunch(g->currentDrag);
    g->shadowSpeed = g->speed->y / 20;
    g->active = true;
    g->pocketable = false;
    g->aiming = false;
    return false;
  };
}

// A coupon button: acts only on a fully shown end page, taking the pointer first.
void endPageButton(const game_ptr& g, const std::shared_ptr<focusable>& b, void (*action)(game_state&)) {
  // A strong pointer here would let the button own itself through its own click hook.
  std::weak_ptr<focusable> weak = b;
  b->click = [g, weak, action](double, double) {
    auto page = g->endpage.lock();
    auto self = weak.lock();
    if (!page || !self || page->alpha != 1) return;
    scene::instance().stealPointers(*self);
    log("HIT");
    action(*g);
  };
}

void addEndPage(const game_ptr& g, object& root) {
  auto page = root.add(object::create("endpage"));
  page->alpha = 0;
  g->endpage = page;
  page->add(picture(std::string("end_screen.jpg")));
  auto coupons = page->add(object::create("coupons"));
  coupons->position.y = 305;
  g->coupons = coupons;
  auto front = coupons->add(picture(std::string("kupong.png")));
  auto back = coupons->add(picture(std::string("kupong_2.png")));
  // The buttons are the group's, not the front picture's: the turn leaves them active.
  auto save = coupons->add(button::create(std::string("subscribe.png")));
  // The two buttons leave a gap of 14 around the centre: a save button 100 wide sits at -57 and
  // ends at -7.
  save->position.x = -7 - save->width() / 2;
  save->position.y = 30;
  auto again = coupons->add(button::create(std::string("playagain.png")));
  again->position.x = 7 + again->width() / 2;
  again->position.y = 30;
  endPageButton(g, save, saveCoupon);
  endPageButton(g, again, playAgain);
  g->couponFlip.emplace(coupons, front, back,
                        adkit::side_flip_params{.timeMs = 500, .curve = ease::outQuad, .bothWays = false});
}

std::shared_ptr<object> buildPenalty() {
  auto g = std::make_shared<game_state>();
  g->self = g;
  auto root = object::create("throwgame", screenWidth, screenHeight);
  root->size = {screenWidth, screenHeight};
  g->root = root;
  root->add(picture(std::string("soccer_bg.jpg")));
  auto goal = root->add(picture(std::string("soccer_gate.png")));
  const double gw = goal->size.width;
  // The goal mouth follows the picture's width: for 400 the posts stand at -135 and 135, and the
  // hitbox is 270 wide, from one post centre to the other.
  g->hitbox = shape(*goal, "hitbox", gw / 2 + 70, 10, 0, -10);
  g->topleft = shape(*goal, "topleft", 20, 80, -gw / 2 + 65, -35);
  g->topright = shape(*goal, "topright", 20, 80, gw / 2 - 65, -35);
  g->goalieleft = shape(*goal, "goalieleft", 1, 1, 10, -30);
  g->goalieright = shape(*goal, "goalieright", 40, 80, 0, -30);
  auto goalie = root->add(picture(std::string("goalie.png")));
  goalie->identifier = "goalie";
  goalie->position.y = -20;
  goalie->scale.x = goalie->scale.y = 0.7;
  g->goalie = goalie;
  auto ball = root->add(picture(std::string("soccer_ball.png")));
  ball->identifier = "ball";
  g->ball = ball;
  g->floorShadow = root->add(picture(std::string("floor_shadow.png")));
  g->overlay = root->add(picture(std::string("ball_shadow.png")));
  addScoreMarks(*g, *root);
  addEndPage(g, *root);
  addHint(*g, *root, std::string("hint_screen.png"));
  // Needs the ball, overlay and shadow already stored in the state, since it places them and
  // returns early without a ball.
  reset(*g);
  g->lasttick = host::nowMs();
  setAimHooks(g, *root);
  root->preDraw = [g](double) { frame(*g); };
  root->postDraw = [g](double alpha) { drawPreview(*g, alpha); };
  return root;
}

}  // namespace

void registerThrowGameAds() {
  adkit::registerAdTemplate(kPenaltyMd5, buildPenalty);
  adkit::registerAdTemplate(kBasketballMd5, buildBasketball);
}

}  // namespace zt::throwgame
