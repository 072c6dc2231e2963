// The approach law's one step (framework/adkit/approach.h). Pure; any thread.
#include "framework/adkit/approach.h"

#include <algorithm>
#include <cmath>

namespace zt::adkit {

double approach_law::step(double value, double target, double dtMs) const {
  if (!std::isfinite(value) || !std::isfinite(target) || !std::isfinite(dtMs) || dtMs <= 0) return value;
  if (!(divisor > 0)) return value;  // a law without a divisor does not move
  const double dt = std::min(dtMs, kApproachMaxDtMs);
  const double distance = std::fabs(target - value);
  double stepSize = dt / divisor * distance;
  if (maxspeed > 0) stepSize = std::min(stepSize, dt / kApproachFrameMs * maxspeed);
  if (stepSize < snap) return target;
  // Clamped, so a divisor below the capped frame time cannot overshoot into an oscillation.
  return target > value ? std::min(value + stepSize, target) : std::max(value - stepSize, target);
}

}  // namespace zt::adkit
