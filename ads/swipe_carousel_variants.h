// The two swipe carousel members without buttons (ads/swipe_carousel.h): the item and title
// carousel with its intro and spinning backdrop, and the full-width gallery whose neighbours
// fade. Each builds its tree while its package is open. Application thread only.
#pragma once

#include <memory>

namespace zt {
class object;
}

namespace zt::carousel {

std::shared_ptr<object> buildTitles();
std::shared_ptr<object> buildGallery();

}  // namespace zt::carousel
