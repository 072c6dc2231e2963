// What the two throw game members share: the game state held by their hooks, the frame
// clock, the aim preview, the score marks, collect/explode/reset and the end page's coupon
// flip and play again. The nodes are held weakly (the tree owns them). Application thread.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "ads/throw_physics.h"
#include "framework/adkit/gesture_hint.h"
#include "framework/adkit/side_flip.h"
#include "framework/core/object.h"

namespace zt::throwgame {

struct game_state {
  bool basket = false;
  std::weak_ptr<game_state> self;  // for tween completions: the root's hooks own the state
  std::weak_ptr<object> root, ball, overlay, floorShadow, endpage, coupons;
  std::weak_ptr<object> marks[3];
  // Penalty kick: the goal's shapes and the goalie; basketball: the rim points, net box and
  // the backboard with its caps.
  std::weak_ptr<object> hitbox, topleft, topright, goalieleft, goalieright, goalie;
  std::weak_ptr<object> backplate, backplatetop, backplatebottom;
  std::optional<vec3> speed;  // none: waiting at the kick spot, or scored
  bool active = false, aiming = false, pocketable = false;
  double direction = 1;
  vec2 currentDrag;
  double shadowSpeed = 0;
  double goalieSpeed = 6;
  int points = 0;
  double lasttick = 0;
  std::deque<double> tickhistory;
  double tickdelta = 0;
  std::optional<adkit::side_flip> couponFlip;
  std::optional<adkit::gesture_hint> hint;
};
using game_ptr = std::shared_ptr<game_state>;

// A picture of the package, or the grey placeholder (with its log line) when it is missing.
std::shared_ptr<object> picture(const std::optional<std::string>& name);
// An invisible collision shape w x h at (x, y) under `parent`.
std::shared_ptr<object> shape(object& parent, const char* name, double w, double h, double x, double y);
vec2 centreOf(const object& node);

// The frame clock: asks for a repaint, records dt; returns the dt this frame's motion uses
// (0 after a pause of more than a second).
double tick(game_state& g);
// The aim preview (the root's post-draw): `ghosts` ghosts of `steps` steps each from the
// ball with the launch the current aim gives.
void drawPreview(game_state& g, double alpha);

void reset(game_state& g);
void collect(game_state& g);
void explode(game_state& g);
// Play again: end page out, points and marks to 0, ball reset.
void playAgain(game_state& g);
// Save: the coupon turns to its back, once.
void saveCoupon(game_state& g);

// Score slots and marks on the root; the marks are kept in `g`.
void addScoreMarks(game_state& g, object& root);
// The kick spot of the member.
vec2 kickSpot(const game_state& g);
// The hint over everything, fading out after 4 s; it takes no touches.
void addHint(game_state& g, object& root, const std::optional<std::string>& name);

}  // namespace zt::throwgame
