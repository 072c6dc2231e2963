#include "ads/components.h"

#include "ads/card_stack.h"
#include "ads/centre_carousel.h"
#include "ads/colour_chooser.h"
#include "ads/flip_ad.h"
#include "ads/mesh_showroom.h"
#include "ads/photo_strip_stack.h"
#include "ads/showcase.h"
#include "ads/stepped_scene.h"
#include "ads/swipe_carousel.h"
#include "ads/text_card_stack.h"
#include "ads/tilt_shelf.h"
#include "ads/web_button.h"

namespace zt {

// Template families register their templates here (adkit::registerAdTemplate). The test
// template is not one of them: tests and the one-template harness register it themselves.
void registerAdComponents() {
  cards::registerCardStackAds();
  carousel::registerSwipeCarouselAds();
  textcards::registerTextCardStackAds();
  photostrip::registerPhotoStripAds();
  centre::registerCentreCarouselAds();
  flip::registerFlipAds();
  webbutton::registerWebButtonAds();
  showcase::registerShowcaseAds();
  colours::registerColourChooserAd();
  shelf::registerTiltShelfAds();
  stepped::registerSteppedSceneAds();
  showroom::registerMeshShowroomAds();
}

}  // namespace zt
