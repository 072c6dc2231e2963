// The drifting slideshow ads: six templates in which a group of backdrops drifts to and fro
// while the backdrops take turns through a cross-fade, under fixed layers (mask, product, logo,
// texts), each registered under the MD5 of its ad. No input, no sensor: timers and tweens
// only (ads/slideshow_loops.h). Application thread only.
#pragma once

namespace zt::slides {

inline constexpr const char* kReferenceMd5 = "d444e003a408b19a9537c36b2b648c13";    // up to 15 backdrops
inline constexpr const char* kPairMd5 = "ea39b090e48cbd3587a87a0ee2e05467";         // two, product at (0, 0)
inline constexpr const char* kPairLowMd5 = "8b4ae7d357173a9cd9eab47f1341fce1";      // two, product at (0, 30)
inline constexpr const char* kPairFixedMd5 = "4f3576b94528edfff241819547a002ac";    // as above, fixed backdrops
inline constexpr const char* kCloudsMd5 = "118a717441a852a1fe53e21ad66cd6ae";       // elements, zooming title
inline constexpr const char* kSlidingTextMd5 = "a2ef3084ab06f62b6f6edb06db6a5e6a";  // vertical drift, texts

// Registers the six templates (ads/components.cpp calls it).
void registerSlideshowAds();

}  // namespace zt::slides
