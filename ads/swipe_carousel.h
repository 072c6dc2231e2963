// The swipe carousel ads: four templates, each registered under the MD5 of its ad, that show
// a series of full-screen product pictures one at a time and slide to the next or previous
// one on a swipe, wrapping at both ends. The main member and its straight-sliding twin add
// call and web buttons; the others add item titles with an intro, or fading neighbours.
// Application thread only.
#pragma once

namespace zt::carousel {

inline constexpr const char* kMainMd5 = "6c0b20fcb887bf8350a74f1e289c8b02";
inline constexpr const char* kStraightMd5 = "09986c8d2ea6cee0b438de4027378b53";
inline constexpr const char* kTitlesMd5 = "35fc8c9ecc6f2efee1e2750c32d55d5d";
inline constexpr const char* kGalleryMd5 = "52a28806a1e10a836ca2cda878a39f67";

// The advertiser's number and address when a package gives none (no parameter file).
inline constexpr const char* kDefaultPhone = "+000 1234";
inline constexpr const char* kDefaultWebUrl = "https://advertiser.example/carousel";

// Registers the four templates (ads/components.cpp calls it).
void registerSwipeCarouselAds();

}  // namespace zt::carousel
