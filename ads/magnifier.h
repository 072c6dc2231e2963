// The magnifier ads: a product picture with a magnifying glass wandering over it in slow
// random legs; inside a circle around the glass the picture is drawn enlarged by the lens
// shader. A press stops the wander, a drag leads the glass at a distance from the finger
// (easing toward it), a release lets it wander again. Application thread only.
#pragma once

namespace zt::magnifier {

inline constexpr const char* kMagnifierMd5 = "f564088e3d8cbcd2b4fdb73a5ba500e0";
inline constexpr const char* kWatchMagnifierMd5 = "a930492dd8f055b873ba8a96740b6520";

// The lens radius in texture coordinates of the two members.
inline constexpr double kLensRadius = 0.0925 * 1.7;
inline constexpr double kWatchLensRadius = 0.0925;

// Registers the two templates (ads/components.cpp calls it).
void registerMagnifierAds();

}  // namespace zt::magnifier
