// The panorama video ad: a wide movie looping behind a still front overlay, panned sideways
// by the gyroscope's y (through the shared sensor) with a damping that slows the pan toward
// the movie's ends. The pan law is pure so it can be checked alone. Application thread only.
#pragma once

namespace zt::panorama {

inline constexpr const char* kPanoramaMd5 = "62cc082cb2cb6d6576ab52ee3004da68";
inline constexpr double kMovieWidthPx = 1280, kMovieHeightPx = 360;

// The pan after a frame whose gyroscope read `y`, for a movie `movieWidth` units wide:
// x + 10 y (0.8 - |x| / (T / 2)), kept inside the band of +-0.4 T less one unit, where the
// damping still answers a turn back. A reading or result that is not finite leaves x as it was.
double panned(double x, double y, double movieWidth);
// How far the pan may go either side of the centre.
double bandLimit(double movieWidth);

// Registers the template (ads/components.cpp calls it).
void registerPanoramaAds();

}  // namespace zt::panorama
