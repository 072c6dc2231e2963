// The flip ads: four templates whose front side turns about the vertical axis to an
// information back side (the side flip), each registered under the MD5 of its ad. The
// reference member shows a looping video with a badge and a scrolling banner, read from
// "parameters.json"; the others have fixed package names. Application thread only.
#pragma once

namespace zt::flip {

inline constexpr const char* kBannerMd5 = "55ef2d6a6f6b6308f5d18e837fdae3bb";
inline constexpr const char* kLearnMoreMd5 = "53bcc56167f69632ebc96501e344f76c";
inline constexpr const char* kShakeMd5 = "0b65eeddc14979f42cab28187d11502d";
inline constexpr const char* kCrackMd5 = "aeff0fd8a53811006c81cc852c9734d8";

// The banner side pages by s = extent - r / extent, r being the scroll target modulo the
// extent (0 <= r < extent): about one screen, exactly one when the target stands on a
// multiple of it. Kept as the ad has always paged. A non-finite target pages by `extent`.
double pageStep(double target, double extent);

// Registers the four templates (ads/components.cpp calls it).
void registerFlipAds();

}  // namespace zt::flip
