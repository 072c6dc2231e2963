// The product showcase ads: two templates, each registered under the MD5 of its ad, that
// stage one product in endless idle tweens and reveal information pictures on a tap. The
// floating member bobs a product over its shadow and toggles a text picture; the panorama
// member slides a wide backdrop between two views and opens popups over a blurred copy.
// No parameter file, web page or sensor. Application thread only.
#pragma once

#include <memory>

namespace zt {
class object;
}

namespace zt::showcase {

inline constexpr const char* kFloatingMd5 = "95e7fb15756cbc25b7653f8be5aea331";
inline constexpr const char* kPanoramaMd5 = "975b4b3fa469848138984b13224664ad";

// Registers both templates (ads/components.cpp calls it).
void registerShowcaseAds();

// The panorama member's build (ads/showcase_panorama.cpp), while its package is open.
std::shared_ptr<object> buildPanorama();

}  // namespace zt::showcase
