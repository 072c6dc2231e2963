// The gravity level ad: one picture turned every frame so that its bottom points the way
// gravity pulls (the accelerometer through the shared sensor), easing toward the target angle
// by the capped approach law and taking the short way across the seam of the angle range. The
// accelerometer it started is stopped when the ad is deactivated, while it is still the one
// this ad started. The per-frame law is pure so it can be checked alone. Application thread only.
#pragma once

#include <optional>

#include "framework/adkit/ad_sensor.h"

namespace zt::level {

inline constexpr const char* kGravityLevelMd5 = "f46150fbcf2503555398e2841986cc69";

// The picture's angle and the target of the previous frame (none before the first frame).
struct level_state {
  double angle = 0;
  std::optional<double> targetrotate;
};

// pi/2 + atan2(-y, -x), in (-pi/2, 3pi/2]: 0 upright, pi/2 for x < 0.
double targetAngle(double x, double y);
// One frame of `dtMs`: the target from the reading, the seam shift of the angle, the eased
// turn. A frame without a reading keeps both angle and target.
void levelFrame(level_state& state, const adkit::motion& reading, double dtMs);

// Registers the template (ads/components.cpp calls it).
void registerGravityLevelAds();

}  // namespace zt::level
