// The basketball member of the throw games (ads/throw_game.h): pictures from
// "settings.json", the basket flush with the right edge with its rim points, net box and
// backboard, a throw towards the drag that can catch a flying ball, and a coupon whose save
// and play again act on a fully shown end page. Application thread only.
#include <cmath>
#include <string>

#include "ads/throw_game.h"
#include "ads/throw_game_parts.h"
#include "framework/adkit/ad_params.h"
#include "framework/core/globals.h"
#include "framework/core/log.h"
#include "framework/core/scene.h"
#include "platform/platform.h"

namespace zt::throwgame {

// Builds the basketball game on the same state and helpers as the penalty kick, with its own
// flight and input rules. The ball keeps its size in flight and meets four circles and one box:
// the two rim points, the two ends of the backboard and the board itself. It must first rise above
// the rim and then reach the net box while not rising to score. The root's hooks feed the drag
// into g.speed, frame moves the ball before a draw, and drawPreview runs after it. The basket flag
// in the state selects this game's branches in the shared helpers.
std::shared_ptr<object> buildBasketball();

namespace {

void moveBall(game_state& g, object& ball, double dt) {
  vec3& s = *g.speed;
  s = fall(s, kBasketGravity, kBasketCap, dt);
  ball.position.x = ball.position.x + s.x * dt;
  ball.position.y = ball.position.y + s.y * dt;
  ball.rotate.z = ball.rotate.z + s.z * dt;
  const double h = ball.size.height;
  // Latched once the ball's centre is more than half its height above the rim. With the rim at
  // -152 - 13 = -165 and a ball 80 high, that means above -205. Absolute coordinates are needed
  // because the rim point is a child of the basket.
  if (auto rim = g.topleft.lock(); rim && !g.pocketable && ball.absolutey() < rim->absolutey() - h / 2) {
    g.pocketable = true;
    log("---------------- CAN POCKET ------------- ");
  }
  if (g.active) {
    const double r = ball.width() / 2;
    for (const auto& weak : {g.topleft, g.topright, g.backplatetop, g.backplatebottom}) {
      auto o = weak.lock();
      if (!o || !circlesMeet(centreOf(ball), r, centreOf(*o), o->width() / 2)) continue;
      // The speed changes before the push, so pushOut moves the ball along its new course. A later
      // obstacle in the list then sees the ball where this one left it.
      s = rimRebound(s, centreOf(ball), centreOf(*o));
      vec2 at{ball.position.x, ball.position.y};
      const vec2 offset{ball.absolutex() - at.x, ball.absolutey() - at.y};
      pushOut(at, {s.x * dt, s.y * dt}, [&](vec2 p) {
        return circlesMeet({p.x + offset.x, p.y + offset.y}, r, centreOf(*o), o->width() / 2);
      });
      ball.position.x = at.x;
      ball.position.y = at.y;
    }
    if (auto board = g.backplate.lock()) {
      // The board and the net use a smaller circle than the rim points: 40 instead of 50 for a
      // ball 100 wide.
      const double rb = ball.width() / 2.5;
      auto meets = [&](vec2 p) {
        return circleMeetsBox(p, rb, centreOf(*board), board->size.width, board->size.height);
      };
      if (meets(centreOf(ball))) {
        // Turns the horizontal speed and keeps 40 percent of it, so 1 becomes -0.4. The vertical
        // speed is untouched, and the push is purely horizontal.
        s.x *= -0.4;
        vec2 at = centreOf(ball);
        const double before = at.x;
        pushOut(at, {s.x * dt, 0}, meets);
        // meets works on absolute centres, so only the distance moved is carried over to the local
        // position.
        ball.position.x = ball.position.x + (at.x - before);
      }
    }
  }
  const double w = ball.width();
  // The ball rests at screenHeight / 2 - 97, which is 3 below this lower limit, so the first step
  // of a throw has to lift it by at least 3 for the flight to go on.
  if (g.active && (ball.position.x > screenWidth / 2 + w || ball.position.x < -screenWidth / 2 - w ||
                   ball.position.y > screenHeight / 2 - 100))
    explode(g);
  // Tested again because explode above may have ended the throw in this same frame.
  if (g.active) {
    if (auto net = g.hitbox.lock();
        net && circleMeetsBox(centreOf(ball), w / 2.5, centreOf(*net), net->size.width, net->size.height))
      collect(g);
  }
}

void frame(game_state& g) {
  const double dt = tick(g);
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
  // The shadow is derived from the ball on every frame and stays at one height, which is why reset
  // leaves it alone in this game.
  if (auto shadow = g.floorShadow.lock()) {
    shadow->position.x = ball->position.x - 9;
    shadow->position.y = screenHeight / 2 - 45;
    shadow->alpha = ball->alpha;
  }
}

// True while the page is gone or fully transparent, that is, while the ball may be played; a page
// that is partly faded in already gives false.
bool endPageShown(const game_state& g) {
  auto page = g.endpage.lock();
  return !page || page->alpha == 0;
}

void setAimHooks(const game_ptr& g, object& root) {
  // Unlike the penalty kick, this does not look at g.speed, so a ball in flight can be caught; it
  // keeps moving until the release replaces its speed. The plain reference to root holds because
  // root owns these hooks.
  root.relativePress = [g, &root](double x, double y) {
    auto ball = g->ball.lock();
    if (!ball || !endPageShown(*g)) return false;
    const double px = x - ball->position.x, py = y - ball->position.y;
    if (std::abs(px) <= ball->width() / 2 && std::abs(py) <= ball->height() / 2) {
      g->aiming = true;
      scene::instance().stealPointers(root);
    }
    return false;
  };
  root.relativeDrag = [g, &root](double x, double y) {
    auto ball = g->ball.lock();
    if (!g->aiming || !ball) return false;
    scene::instance().stealPointers(root);
    // Finger minus ball, the reverse of the kick's slingshot, so the throw goes towards the drag.
    // The ball's current position counts, and it may still be moving.
    const double dx = x - ball->position.x, dy = y - ball->position.y;
    log("ball.relativeDrag(", dx, ",", dy, ")");
    g->currentDrag = {dx + ball->size.width / 2, dy - ball->size.height / 2};
    return false;
  };
  root.relativeRelease = [g, &root](double, double) {
    if (!g->aiming) return false;
    scene::instance().stealPointers(root);
    log("ball.relativeRelease(", g->currentDrag.x, ",", g->currentDrag.y, ")");
    g->speed = basketLaunch(g->currentDrag);
    g->active = true;
    g->pocketable = false;
    g->aiming = false;
    return false;
  };
}

// The point must be in the coordinates of the node's parent, and the edges count as inside: a node
// 120 wide at x 100 covers 40 to 160.
bool inside(const object& node, double x, double y) {
  return std::abs(x - node.position.x) <= node.width() / 2 && std::abs(y - node.position.y) <= node.height() / 2;
}

void addEndPage(const game_ptr& g, object& root, const adkit::ad_params& p) {
  auto page = root.add(object::create("endpage"));
  page->alpha = 0;
  g->endpage = page;
  page->add(picture(p.picture("ending", "end.jpg")));
  auto coupons = page->add(object::create("coupons"));
  g->coupons = coupons;
  auto front = coupons->add(picture(p.picture("coupon", "kupong.png")));
  // Puts the front picture's lower edge on the bottom of the screen, so it has to wait until that
  // picture is there to give its height.
  coupons->position.y = screenHeight / 2 - front->height() / 2;
  auto back = coupons->add(picture(std::string("kupong_2.png")));
  auto save = coupons->add(picture(std::string("subscribe.png")));
  save->position.x = 100;
  save->position.y = 50;
  auto again = coupons->add(picture(std::string("playagain.png")));
  again->position.x = -100;
  again->position.y = 50;
  g->couponFlip.emplace(coupons, front, back,
                        adkit::side_flip_params{.timeMs = 500, .curve = ease::outQuad, .bothWays = false});
  std::weak_ptr<object> saveWeak = save, againWeak = again;
  // The two buttons are plain pictures here, so one hook on their group tells them apart by
  // position, trying save first where they overlap.
  coupons->relativePress = [g, saveWeak, againWeak, &root](double x, double y) {
    auto pageNow = g->endpage.lock();
    if (!pageNow || pageNow->alpha != 1) return false;
    auto s = saveWeak.lock();
    auto a = againWeak.lock();
    if (s && inside(*s, x, y)) {
      scene::instance().stealPointers(root);
      log("HIT");
      saveCoupon(*g);
    } else if (a && inside(*a, x, y)) {
      // Play again starts a new game, as in the penalty kick; otherwise the end page would
      // stay and refuse the ball for the rest of the visit.
      scene::instance().stealPointers(root);
      log("HIT");
      playAgain(*g);
    }
    return false;
  };
}

}  // namespace

std::shared_ptr<object> buildBasketball() {
  const adkit::ad_params p =
      adkit::ad_params::read(std::string("ads/") + kBasketballMd5, adkit::param_file::settingsValues);
  auto g = std::make_shared<game_state>();
  g->self = g;
  // Has to be set before reset, which asks kickSpot for the ball's starting place.
  g->basket = true;
  auto root = object::create("throwgame", screenWidth, screenHeight);
  root->size = {screenWidth, screenHeight};
  g->root = root;
  root->add(picture(p.picture("bg", "bg.jpg")));
  auto ball = root->add(picture(p.picture("ball", "ball.png")));
  ball->identifier = "ball";
  g->ball = ball;
  g->overlay = root->add(picture(std::string("ball_shadow.png")));
  g->floorShadow = root->add(picture(std::string("floor_shadow.png")));
  auto basket = root->add(picture(p.picture("basket", "basket.png")));
  basket->identifier = "basket";
  const double bw = basket->size.width;
  basket->position.x = screenWidth / 2 - bw / 2;
  basket->position.y = -152;
  // For a basket 200 wide the rim points are centred at -30 and 70, and the net box covers 5 to 35
  // between them, 93 lower.
  g->topleft = shape(*basket, "topleft", 10, 10, -bw / 2 + 70, -13);
  g->topright = shape(*basket, "topright", 20, 20, bw / 2 - 30, -13);
  g->hitbox = shape(*basket, "hitbox", 30, 10, 20, 80);
  auto board = shape(*basket, "backplate", 15, 270, bw / 2 - 7.5, -55);
  g->backplate = board;
  // These are children of the board, centred on the ends of its 270 height (135 each way), so the
  // ball meets its top and bottom edges as circles of radius 7.5.
  g->backplatetop = shape(*board, "backplatetop", 15, 15, 0, -135);
  g->backplatebottom = shape(*board, "backplatebottom", 15, 15, 0, 135);
  addScoreMarks(*g, *root);
  addEndPage(g, *root, p);
  addHint(*g, *root, p.picture("hint", "hint.jpg"));
  reset(*g);
  g->lasttick = host::nowMs();
  setAimHooks(g, *root);
  root->preDraw = [g](double) { frame(*g); };
  root->postDraw = [g](double alpha) { drawPreview(*g, alpha); };
  return root;
}

}  // namespace zt::throwgame
