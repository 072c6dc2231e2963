// The clock ad: a watch face whose hour, minute and second hands follow the host's local time
// (platform/local_time.h over the host's wall clock), ticking with a short tween at each change
// of the second. Registered under the MD5 of its ad. Application thread only.
#pragma once

#include <numbers>

namespace zt::clockad {

inline constexpr const char* kClockMd5 = "e2cacf4fc7672b3f0ec55229f7097b76";

// The hands' angles about z for a local time (hour 0..23), in radians; negative turns
// clockwise on screen.
struct hand_angles {
  double hour, minute, second;
};
inline hand_angles handAngles(int h, int m, int s) {
  constexpr double kTurn = 2 * std::numbers::pi;
  return {-(kTurn / 12) * h - (m / 60.0) * (kTurn / 12), -(kTurn / 60) * (m + s / 60.0), -(kTurn / 60) * s};
}

// Registers the template (ads/components.cpp calls it).
void registerClockAd();

}  // namespace zt::clockad
