// The flip ad with a learn-more button (ads/flip_ad.h): a picture with a looping video, a
// pulsing learn-more button that turns the ad to a back side with a close button, a pulsing
// call button and a call screen. No parameter file. Application thread only.
#include <numbers>
#include <optional>

#include "ads/flip_ad.h"
#include "ads/flip_ad_parts.h"
#include "framework/adkit/pulse.h"
#include "framework/adkit/side_flip.h"
#include "framework/core/globals.h"
#include "framework/core/object.h"
#include "framework/draw/image.h"
#include "framework/draw/video.h"
#include "framework/widgets/button.h"

namespace zt::flip {
namespace {

constexpr double kTurnMs = 1000;
constexpr double kCallFadeMs = 500;
constexpr double kVideoWidth = 480;
constexpr double kVideoHeight = 852;
constexpr double kLearnMoreGlow = 0.4;
constexpr double kCallGlow = 0.2;

struct learn_more_state {
  std::optional<adkit::side_flip> flip;
  std::weak_ptr<object> container;
  std::weak_ptr<focusable> call;
  std::weak_ptr<focusable> callScreen;
};

// A button centred `twice` its height above the bottom edge, like its glow behind it.
void nearBottom(object& node, double height) { node.position.y = screenHeight / 2 - 2 * height; }

// The call screen opens only while the back side faces the viewer exactly: the call button
// sits on the back, and a turn that has not ended leaves the rotation short of pi.
void openCallScreen(const learn_more_state& s) {
  auto container = s.container.lock();
  auto call = s.call.lock();
  auto screen = s.callScreen.lock();
  if (!container || !call || !screen) return;
  if (container->rotate.y != std::numbers::pi || !call->active) return;
  screen->active = true;
  screen->visible = true;
  fadeAlpha(*screen, 1, kCallFadeMs);
}

// The tween runs on the screen's own animator, so its completion never outlives the screen.
void closeCallScreen(focusable& screen) {
  screen.anim.animate(
      screen, {.to = {{screen.alpha, 0.0}}, .time = kCallFadeMs, .ease = ease::inOutQuad, .onComplete = [&screen] {
                 screen.active = false;
                 screen.visible = false;
               }});
}

}  // namespace

// The original ad's load also swapped in the app-wide particle constructor of the particle
// splash ad; it never made an emitter, so this build makes none and installs nothing.
std::shared_ptr<object> buildLearnMore() {
  auto state = std::make_shared<learn_more_state>();
  auto root = object::create("flip ad");
  auto container = root->add(object::create("flippable container"));
  state->container = container;

  auto front = container->add(object::create("video view"));
  std::shared_ptr<quad> splash = front->add(image::create("splash.jpg"));
  std::shared_ptr<video> movie = splash->add(video::create("Back.mp4"));
  movie->size = {kVideoWidth, kVideoHeight};
  if (playable(*movie)) movie->player->setLooping(true);
  std::shared_ptr<quad> learnGlow = front->add(image::create("learnmore_bg.jpg"));
  nearBottom(*learnGlow, learnGlow->height());
  learnGlow->alpha = 0;
  std::shared_ptr<focusable> learnMore = front->add(button::create("learnmore.png"));
  learnMore->position.y = learnGlow->position.y;
  std::shared_ptr<quad> logo = front->add(image::create("logo.png"));
  logo->position.y = -screenHeight / 2 + logo->height();

  auto back = container->add(object::create("text view"));
  std::shared_ptr<quad> turnaround = back->add(image::create("turnaround.jpg"));
  turnaround->size.height = screenHeight;
  std::shared_ptr<focusable> close = back->add(button::create("x.png"));
  close->position.x = screenWidth / 2 - close->width();
  close->position.y = -screenHeight / 2 + close->height();
  std::shared_ptr<quad> callGlow = back->add(image::create("call_bg.jpg"));
  nearBottom(*callGlow, callGlow->height());
  callGlow->alpha = 0;
  std::shared_ptr<focusable> call = back->add(button::create("call.png"));
  call->position.y = callGlow->position.y;
  std::shared_ptr<focusable> callScreen = back->add(button::create("callscreen.jpg"));
  callScreen->size.height = screenHeight;
  callScreen->alpha = 0;
  callScreen->visible = false;
  state->call = call;
  state->callScreen = callScreen;

  adkit::startPulse(learnGlow, adkit::pulse_plan::alphaGlow(kLearnMoreGlow));
  adkit::startPulse(callGlow, adkit::pulse_plan::alphaGlow(kCallGlow));

  state->flip.emplace(container, front, back,
                      adkit::side_flip_params{.timeMs = kTurnMs,
                                              .onArrive = [call = std::weak_ptr<focusable>(call),
                                                           screen = std::weak_ptr<focusable>(callScreen)](bool toBack) {
                                                if (!toBack) return;
                                                // Arriving wakes the whole side; a closed call
                                                // screen stays out of the way of its taps.
                                                if (auto c = call.lock()) c->active = true;
                                                if (auto s = screen.lock(); s && !s->visible) s->deactivate();
                                              }});
  call->deactivate();
  callScreen->deactivate();

  // The controls' hooks hold the state; it holds the nodes only weakly, so no cycle forms.
  learnMore->click = [state](double, double) {
    if (!state->flip->showingBack()) state->flip->flip();
  };
  close->click = [weak = std::weak_ptr<learn_more_state>(state)](double, double) {
    if (auto s = weak.lock(); s && s->flip->showingBack()) s->flip->flip();
  };
  call->click = [weak = std::weak_ptr<learn_more_state>(state)](double, double) {
    if (auto s = weak.lock()) openCallScreen(*s);
  };
  callScreen->click = [self = callScreen.get()](double, double) { closeCallScreen(*self); };
  return root;
}

}  // namespace zt::flip
