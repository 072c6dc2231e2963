// The throw games' shared machinery (ads/throw_game_parts.h): frame clock, aim preview,
// score, miss, reset, play again and the coupon turn. Application thread only.
#include "ads/throw_game_parts.h"

#include <cmath>

#include "framework/adkit/ad_params.h"
#include "framework/core/globals.h"
#include "framework/core/log.h"
#include "framework/core/main.h"
#include "framework/core/quad.h"
#include "platform/platform.h"

namespace zt::throwgame {
namespace {

// Runs the parts of a round that both games share: the frame clock, the aim preview, and the way
// from a score or a miss back to a resting ball. collect and explode end the live part of a throw
// by clearing g.active, animate the ball, and call reset when the animation completes. reset also
// decides whether the end page appears, so the score has to be up to date before it runs.
// Animation callbacks hold the state weakly and do nothing once it is gone.
constexpr size_t kMostTicks = 1800;

void fade(object& node, double to, double ms, easing curve, double delay = 0, std::function<void()> done = {}) {
  node.anim.animate(
      node, {.to = {{node.alpha, to}}, .time = ms, .start = delay, .ease = curve, .onComplete = std::move(done)});
}

}  // namespace

std::shared_ptr<object> picture(const std::optional<std::string>& name) { return adkit::parameterPicture(name); }

// Adds an unseen, inactive node that serves only as geometry for contact tests. Its place is
// relative to the parent, which owns it.
std::shared_ptr<object> shape(object& parent, const char* name, double w, double h, double x, double y) {
  auto s = parent.add(object::create(name, w, h));
  s->size = {w, h};
  s->position.x = x;
  s->position.y = y;
  s->visible = false;
  s->active = false;
  return s;
}

vec2 centreOf(const object& node) { return {node.absolutex(), node.absolutey()}; }

double tick(game_state& g) {
  requestRepaint();
  const double now = host::nowMs();
  const double dt = now - g.lasttick;
  g.lasttick = now;
  g.tickhistory.push_back(dt);
  // Bounds the history; the oldest time goes first.
  if (g.tickhistory.size() > kMostTicks) g.tickhistory.pop_front();
  // The extra 30 tempers the average while the history is short: ten frames of 16 give (30 + 160)
  // / 10 = 19, and 1800 of them about 16.02.
  double sum = 30;
  for (double t : g.tickhistory) sum += t;
  g.tickdelta = sum / static_cast<double>(g.tickhistory.size());
  // After a pause of over a second the ball stands still for one frame instead of leaping;
  // lasttick has already moved on, so the next frame is normal.
  return dt > 1000 ? 0 : dt;
}

vec2 kickSpot(const game_state& g) {
  if (g.basket) return {-147, screenHeight / 2 - 97};
  return {0, 200};
}

// Draws the ghosts with the real ball and overlay, moved along the path and then put back. It uses
// the flight's own launch and fall with the average frame time, but tests no obstacles.
void drawPreview(game_state& g, double alpha) {
  auto ball = g.ball.lock();
  auto overlay = g.overlay.lock();
  if (!g.aiming || !ball) return;
  const vec3 launch = g.basket ? basketLaunch(g.currentDrag) : kickLaunch(g.currentDrag);
  const double gravity = g.basket ? kBasketGravity : kKickGravity;
  const double cap = g.basket ? kBasketCap : kKickCap;
  const int ghosts = g.basket ? 5 : 4, steps = g.basket ? 10 : 8;
  const vec2 from{ball->position.x, ball->position.y};
  vec2 at = from;
  vec3 speed = launch;
  for (int i = 1; i <= ghosts; ++i) {
    for (int s = 0; s < steps; ++s) {
      speed = fall(speed, gravity, cap, g.tickdelta);
      at.x += speed.x * g.tickdelta;
      at.y += speed.y * g.tickdelta;
    }
    const double scale = g.basket ? 1 : (9 - i) / 10.0;
    for (object* node : {ball.get(), overlay.get()}) {
      if (!node) continue;
      node->position.x = at.x;
      node->position.y = at.y;
      node->scale.x = node->scale.y = scale;
      // Ghosts fade with distance, from 0.59 for the first to 0.26 for the fourth and 0.15 for the
      // fifth.
      node->alpha = 0.7 - 0.11 * i;
      node->draw(alpha);
    }
  }
  for (object* node : {ball.get(), overlay.get()}) {
    if (!node) continue;
    node->position.x = from.x;
    node->position.y = from.y;
    node->scale.x = node->scale.y = 1;
    node->alpha = 1;
  }
}

void reset(game_state& g) {
  log("reset()");
  auto ball = g.ball.lock();
  if (!ball) return;
  // Stopped first, so that a running fade or blow-up cannot overwrite the values set below.
  ball->anim.stop();
  const vec2 spot = kickSpot(g);
  ball->position.x = spot.x;
  ball->position.y = spot.y;
  ball->scale.x = ball->scale.y = 1;
  ball->alpha = 1;
  g.speed.reset();
  g.direction = 1;
  g.active = g.aiming = false;
  if (auto overlay = g.overlay.lock()) overlay->scale.x = overlay->scale.y = 1;
  if (auto shadow = g.floorShadow.lock(); shadow && !g.basket) {
    shadow->position.x = 0;
    shadow->position.y = 235;
    shadow->scale.x = shadow->scale.y = 1;
    shadow->alpha = 1;
  }
  // After the third score the ball's 500 ms fade comes first, then this 750 ms delay, so the page
  // starts to appear about 1250 ms after the hit.
  if (g.points == 3) {
    if (g.basket) log("SHOW ENDPAGE");
    if (auto page = g.endpage.lock()) fade(*page, 1, 500, ease::outQuad, 750);
  }
}

void collect(game_state& g) {
  auto ball = g.ball.lock();
  if (!ball || !g.pocketable) return;
  // A rising basketball does not score, nor does a kicked ball still larger than half size.
  if (g.basket ? (g.speed && g.speed->y < 0) : ball->scale.x > 0.5) return;
  log("collect()");
  // The kicked ball stops in the goal, while the basketball keeps falling as it fades.
  if (!g.basket) g.speed.reset();
  g.active = false;
  fade(*ball, 0, 500, ease::outQuad, 0, [w = g.self] {
    if (auto s = w.lock()) reset(*s);
  });
  if (g.points < 3) {
    if (auto mark = g.marks[g.points].lock()) fade(*mark, 1, g.basket ? 500 : 400, ease::outQuad);
    ++g.points;
  }
}

void explode(game_state& g) {
  auto ball = g.ball.lock();
  if (!ball) return;
  log("explode()");
  g.active = false;
  // reset hangs on this animation alone; the fade below takes the same 500 ms.
  ball->anim.animate(*ball, {.to = {{ball->scale.x, 10}, {ball->scale.y, 10}},
                             .time = 500,
                             .ease = ease::outQuad,
                             .onComplete = [w = g.self] {
                               if (auto s = w.lock()) reset(*s);
                             }});
  fade(*ball, 0, 500, ease::outQuad);
}

void playAgain(game_state& g) {
  if (auto page = g.endpage.lock()) fade(*page, 0, 600, ease::inOutQuad);
  // Cleared before reset, which would otherwise still see three points and fade the end page in
  // again.
  g.points = 0;
  for (auto& m : g.marks)
    if (auto mark = m.lock()) fade(*mark, 0, 400, ease::outQuad);
  reset(g);
}

void saveCoupon(game_state& g) {
  if (g.couponFlip) g.couponFlip->flip();
}

void addScoreMarks(game_state& g, object& root) {
  const double y = screenHeight / 2 - 40;
  for (int k = 0; k < 3; ++k) {
    auto slot = root.add(picture(std::string("point_bg.png")));
    slot->position.x = -48 + 48 * k;
    slot->position.y = y;
  }
  for (int k = 0; k < 3; ++k) {
    auto mark = root.add(picture(std::string("point.png")));
    mark->identifier = "point" + std::to_string(k + 1);
    mark->position.x = -48 + 48 * k;
    mark->position.y = y;
    mark->alpha = 0;
    g.marks[k] = mark;
  }
}

void addHint(game_state& g, object& root, const std::optional<std::string>& name) {
  auto hint = root.add(picture(name));
  hint->identifier = "hint";
  hint->active = false;  // the ball is aimed through it
  g.hint.emplace(hint, adkit::gesture_hint_params{
                           .delayMs = 4000, .fadeMs = 500, .fadeEase = ease::outQuad, .removeWhenGone = true});
  g.hint->start();
}

}  // namespace zt::throwgame
