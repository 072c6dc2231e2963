/*
 * Fills the template registry by calling one register function per family, each declared in a
 * header included here. Such a function pairs an ad's MD5 with the function that builds its node
 * tree, so a new family needs both its include and a call in the list.
 */
#include "ads/components.h"

#include "ads/cap_flick.h"
#include "ads/card_stack.h"
#include "ads/centre_carousel.h"
#include "ads/clock_ad.h"
#include "ads/colour_chooser.h"
#include "ads/falling_sprites.h"
#include "ads/flip_ad.h"
#include "ads/gravity_level.h"
#include "ads/heartbeat.h"
#include "ads/magnifier.h"
#include "ads/mesh_showroom.h"
#include "ads/panorama_video.h"
#include "ads/particle_splash.h"
#include "ads/photo_strip_stack.h"
#include "ads/quiz.h"
#include "ads/scratch_card.h"
#include "ads/scratch_panorama.h"
#include "ads/scratch_prize.h"
#include "ads/showcase.h"
#include "ads/slideshow.h"
#include "ads/stepped_scene.h"
#include "ads/swipe_carousel.h"
#include "ads/text_card_stack.h"
#include "ads/throw_game.h"
#include "ads/tilt_parallax.h"
#include "ads/tilt_shelf.h"
#include "ads/turntable.h"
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
  // One call, four entries: the banner, learn-more, shake and crack ads each pass their own MD5
  // and builder.
  flip::registerFlipAds();
  webbutton::registerWebButtonAds();
  showcase::registerShowcaseAds();
  colours::registerColourChooserAd();
  shelf::registerTiltShelfAds();
  stepped::registerSteppedSceneAds();
  scratch::registerScratchCardAds();
  turntable::registerTurntableAds();
  panorama::registerPanoramaAds();
  level::registerGravityLevelAds();
  slides::registerSlideshowAds();
  clockad::registerClockAd();
  heartbeat::registerHeartbeatAd();
  tilt::registerTiltParallaxAds();
  particles::registerParticleSplashAd();
  // Passes the builder uncalled: reading the parameters, loading the sprite picture and seeding
  // the random numbers all sit inside it, so they wait until an ad is built.
  sprites::registerFallingSpritesAd();
  magnifier::registerMagnifierAds();
  // The scratch namespace spans three headers, each with its own register function;
  // registerScratchCardAds above does not stand in for this call or the next.
  scratch::registerScratchPrizeAd();
  scratch::registerScratchPanoramaAd();
  throwgame::registerThrowGameAds();
  quiz::registerQuizAd();
  showroom::registerMeshShowroomAds();
  capflick::registerCapFlickAd();
}

}  // namespace zt
