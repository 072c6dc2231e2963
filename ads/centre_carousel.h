// The centre-item carousel ads: product pictures that take turns at a centre place, the
// leaving one shrinking out to one side while its neighbour grows in, both swinging along an
// arc; and the staircase, three items on a diagonal that steps towards the viewer. Three
// templates, each registered under the MD5 of its ad. Application thread only.
#pragma once

namespace zt::centre {

inline constexpr const char* kMainMd5 = "d831701ed3831af29597b44fd723ec9e";       // buttons, web page
inline constexpr const char* kWideArcMd5 = "cd3dd384f029ca9a1b33f670ebb6007e";    // larger arc, no buttons
inline constexpr const char* kStaircaseMd5 = "3e131bf433d4d75235a58dc84f109292";  // the staircase

// The main member's built-in advertiser number and address, used when its package has no
// parameter file.
inline constexpr const char* kDefaultPhone = "+000 1234";
inline constexpr const char* kDefaultWebUrl = "https://advertiser.example/centre";

inline constexpr double kSwipeThreshold = 0.3;
inline constexpr double kSideY = -107;  // where side items wait
inline constexpr double kShrink = 0.3;  // a side item's scale is the centre's less this
inline constexpr double kMoveMs = 750;  // both items of a move
inline constexpr double kStepMs = 550;  // the staircase's arriving items
inline constexpr double kStepX = 75;    // one stair across
inline constexpr double kStepUp = 180;  // and up
inline constexpr double kStepScale = 0.25;

// Registers the three templates (ads/components.cpp calls it).
void registerCentreCarouselAds();
// The staircase's build (ads/centre_carousel_staircase.cpp).
void registerStaircaseAd();

}  // namespace zt::centre
