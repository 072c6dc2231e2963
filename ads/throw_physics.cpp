// The throw games' pure physics (ads/throw_physics.h). Any thread.
#include "ads/throw_physics.h"

#include <algorithm>
#include <cmath>

namespace zt::throwgame {

vec3 kickLaunch(vec2 aim) {
  vec3 s;
  // Only rightward and upward speeds are capped: aim (200, -40) gives x 0.5 instead of 0.8, and y
  // -0.4.
  s.x = std::min(kKickCap, aim.x / 250);
  s.y = std::max(-kKickCap, aim.y / 100);
  s.z = s.x / 2 + (s.y / 20) * (s.x / 6);
  return s;
}

vec3 basketLaunch(vec2 aim) {
  vec3 s;
  s.x = std::min(kBasketCap, aim.x / 200);
  s.y = std::max(-kBasketCap, aim.y / 200);
  s.z = s.y / 100;
  return s;
}

vec3 fall(vec3 speed, double gravity, double cap, double dtMs) {
  speed.y += gravity * dtMs;
  speed.y = std::min(speed.y, cap);
  speed.x = std::min(speed.x, cap);
  return speed;
}

floor_contact touchFloor(vec3 speed, double direction) {
  if (std::abs(speed.y) >= 0.05) {
    // With `direction` 1 a fall at 0.4 leaves at -0.38; z passes through unchanged.
    speed.y = -speed.y * 0.95 * direction;
    speed.x *= 0.95;
    return {speed, false};
  }
  speed.x = speed.y = 0;
  return {speed, true};
}

double depthScale(double scale, double direction, double dtMs, double speedY) {
  // Direction -1 drops the 0.3 bound, so a ball that shrank past it can grow again; 16 ms at speed
  // 0.475 change the scale by 0.016.
  if ((scale > 0.3 && scale <= 1.1) || (direction == -1 && scale <= 1.1))
    return scale - direction * dtMs * std::abs(speedY) / 475;
  return scale;
}

bool circlesMeet(vec2 a, double ra, vec2 b, double rb) { return std::hypot(a.x - b.x, a.y - b.y) < ra + rb; }

bool circleMeetsBox(vec2 c, double r, vec2 box, double w, double h) {
  const double dx = std::abs(c.x - box.x), dy = std::abs(c.y - box.y);
  if (dx > w / 2 + r || dy > h / 2 + r) return false;
  if (dx <= w / 2 || dy <= h / 2) return true;
  // The centre is beyond both sides here, so the distance to the nearest corner decides; exact
  // touching counts, unlike in circlesMeet.
  const double ex = dx - w / 2, ey = dy - h / 2;
  return ex * ex + ey * ey <= r * r;
}

vec3 rimRebound(vec3 speed, vec2 ball, vec2 obstacle) {
  double nx = ball.x - obstacle.x, ny = ball.y - obstacle.y;
  const double len = std::hypot(nx, ny);
  if (len > 0) {
    nx /= len;
    ny /= len;
  } else {
    nx = 0;
    ny = -1;  // centres together: send it up, away from the hoop
  }
  // The sum of the components, not the length: speed (0.3, 0.4) with the ball straight above gives
  // 0.7, so y becomes -0.56.
  const double t = std::abs(speed.x) + std::abs(speed.y);
  return {t * nx * 0.4, t * ny * 0.8, speed.z * -0.5};
}

// The 277 minimum takes over below a screen height of 854.
double kickMissLine(double screenHeight) { return std::max(screenHeight / 2 - 150, 277.0); }

}  // namespace zt::throwgame
