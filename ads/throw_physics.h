// The throw games' physics as pure functions: launch vectors, gravity with its upper caps,
// floor bounce and rest, the depth law, circle and rectangle meets, the rim rebound and the
// push-out that ends an overlap. No nodes, no clock: the games feed them their fields and
// frame time. Any thread.
#pragma once

namespace zt::throwgame {

struct vec2 {
  double x = 0, y = 0;
};
struct vec3 {
  double x = 0, y = 0, z = 0;
};

// Launch speed (units/ms, z the spin) of an aim vector: the penalty kick's slingshot and the
// basketball's throw towards the drag.
vec3 kickLaunch(vec2 aim);
vec3 basketLaunch(vec2 aim);

inline constexpr double kKickCap = 0.5;
inline constexpr double kKickGravity = kKickCap / 2200 * 2;  // units/ms^2
inline constexpr double kBasketCap = 1.2;
inline constexpr double kBasketGravity = kBasketCap / 1500;

// Gravity over dt, then the upper caps only: leftward and upward speeds stay as they are.
vec3 fall(vec3 speed, double gravity, double cap, double dtMs);

// The penalty kick's floor contact: a bounce while |speed.y| >= 0.05 (with `direction` -1 the
// vertical speed keeps its sign and loses 5 %), else the ball comes to rest.
struct floor_contact {
  vec3 speed;
  bool rest = false;
};
floor_contact touchFloor(vec3 speed, double direction);

// The depth law: the scale after one frame (shrinks flying away down to 0.3, grows back
// after a rebound up to 1.1); unchanged outside those bounds.
double depthScale(double scale, double direction, double dtMs, double speedY);

bool circlesMeet(vec2 a, double ra, vec2 b, double rb);
// Circle of radius r against the rectangle w x h centred at `box`.
bool circleMeetsBox(vec2 c, double r, vec2 box, double w, double h);

// The basketball's rim rebound: the speed sent away from the obstacle's centre.
vec3 rimRebound(vec3 speed, vec2 ball, vec2 obstacle);

// Moves `position` by `step` until `meets(position)` is false. A zero step can never end
// an overlap (dt 0 or a ball at rest), and a ball inside a large shape must not stall the
// frame: both stop with the overlap left. Returns the steps taken.
inline constexpr int kMostPushSteps = 200;
template <typename Meets>
int pushOut(vec2& position, vec2 step, Meets&& meets) {
  if (step.x == 0 && step.y == 0) return 0;
  int steps = 0;
  while (steps < kMostPushSteps && meets(position)) {
    position.x += step.x;
    position.y += step.y;
    ++steps;
  }
  return steps;
}

// The penalty kick's lower miss line: below the kick spot (y 200) also on short screens.
double kickMissLine(double screenHeight);

}  // namespace zt::throwgame
