// The stepped scene ad: the tilt steps the whole scene into one of three poses (the product
// to the right, in the centre or to the left, a second product glimpsed far behind, a turning
// backdrop, a sliding glow); pressing the product locks it, and after the release a final
// reveal brings both products side by side and fades in a text. No parameter file; the
// accelerometer is the app's shared sensor. Application thread only.
#pragma once

#include <numbers>

namespace zt::stepped {

inline constexpr const char* kSteppedSceneMd5 = "fbe46ad4cce951d5e7e9c1cff8d4d21a";

inline constexpr double kAnimationMs = 500;
inline constexpr double kProductMoveMs = 550;  // the longest of a scene move's tweens
inline constexpr double kSideX = 80;           // the product's and the second product's side poses
inline constexpr double kSideProductZ = -750;
inline constexpr double kCentreLimit = 1;  // only tilts beyond +-1 step to a side
inline constexpr double kMaxBgTurn = std::numbers::pi / 12;
inline constexpr double kFinalX = 0.8 * kSideX;  // each product's distance from the centre after the reveal

// Registers the template (ads/components.cpp calls it).
void registerSteppedSceneAds();

}  // namespace zt::stepped
