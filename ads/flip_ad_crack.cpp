// The flip ad that a tap cracks (ads/flip_ad.h): a black page; the first release anywhere
// vibrates once and plays a crack sequence that ends in a pulsing logo, which turns the whole
// ad to an info side and back. A gesture hint fades early at the first release. No parameter
// file. Application thread only.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "ads/flip_ad.h"
#include "ads/flip_ad_parts.h"
#include "framework/adkit/gesture_hint.h"
#include "framework/adkit/pulse.h"
#include "framework/adkit/side_flip.h"
#include "framework/core/globals.h"
#include "framework/core/object.h"
#include "framework/draw/image.h"
#include "framework/draw/rectangle.h"
#include "framework/widgets/button.h"
#include "platform/platform.h"

namespace zt::flip {
namespace {

constexpr double kTurnMs = 800;
constexpr double kVibrateMs = 500;
constexpr double kCrackStepMs = 100;
constexpr double kCrackFadeMs = 50;
constexpr double kTitleAfterMs = 700;
constexpr double kTitleFadeMs = 50;
constexpr double kTextFadeMs = 450;
constexpr double kTextHoldMs = 2000;
constexpr double kPulseScale = 0.9;
constexpr double kPulsePauseMs = 1000;
constexpr std::array<double, 7> kCrackX{246, 189, 182, 65, 88, 36, 65};
constexpr std::array<double, 7> kCrackY{206.5, 225, 208, 246, 281.5, 262, 290.5};

struct crack_state {
  std::optional<adkit::side_flip> flip;
  std::optional<adkit::gesture_hint> hint;
  std::vector<std::weak_ptr<object>> cracks;  // crack 1 first
  std::weak_ptr<object> title1, title2, text1, text2;
  std::weak_ptr<focusable> logo;
  bool started = false;
};

// The fade of `node` to `to`, then `next` (when given) once it has ended.
void fadeThen(const std::weak_ptr<object>& weak, double to, double ms, double delayMs, easing curve,
              std::function<void()> next = {}) {
  auto node = weak.lock();
  if (!node) return;
  node->anim.animate(
      *node, {.to = {{node->alpha, to}}, .time = ms, .start = delayMs, .ease = curve, .onComplete = std::move(next)});
}

// The last steps: text 2 gives way to the logo, whose pulse starts at the same moment.
void showLogo(const std::shared_ptr<crack_state>& s) {
  fadeThen(s->text2, 0, kTextFadeMs, kTextHoldMs, ease::inOutQuad);
  fadeThen(s->logo, 1, kTextFadeMs, kTextHoldMs, ease::inOutQuad);
  if (auto logo = s->logo.lock()) adkit::startPulse(logo, adkit::pulse_plan::shrink(kPulseScale, kPulsePauseMs));
}

// Each step's completion starts the next; the tweens run on the nodes' own animators, so
// they end with the ad. The state is held weakly: nothing keeps the tree alive.
void playCracks(const std::shared_ptr<crack_state>& s) {
  if (auto* vibration = host::platform().vibration) vibration->vibrate(kVibrateMs);
  for (size_t i = 0; i < s->cracks.size(); ++i)
    fadeThen(s->cracks[i], 1, kCrackFadeMs, double(i + 1) * kCrackStepMs, ease::inOutQuad);
  fadeThen(s->title1, 0, kTitleFadeMs, kTitleAfterMs, nullptr);
  const std::weak_ptr<crack_state> weak = s;
  fadeThen(s->title2, 1, kTitleFadeMs, kTitleAfterMs, nullptr, [weak] {
    auto s1 = weak.lock();
    if (!s1) return;
    fadeThen(s1->text1, 1, kTextFadeMs, 0, ease::inOutQuad, [weak] {
      auto s2 = weak.lock();
      if (!s2) return;
      fadeThen(s2->text1, 0, kTextFadeMs, kTextHoldMs, ease::inOutQuad);
      fadeThen(s2->text2, 1, kTextFadeMs, kTextHoldMs, ease::inOutQuad, [weak] {
        if (auto s3 = weak.lock()) showLogo(s3);
      });
    });
  });
}

std::shared_ptr<quad> faded(std::shared_ptr<quad> node) {
  node->alpha = 0;
  return node;
}

// The info logo's loop, with the shadow widening and narrowing beside it; any earlier loop
// is stopped first, so one runs.
void pulseInfo(const std::shared_ptr<focusable>& info, const std::shared_ptr<quad>& shadow) {
  info->anim.stop();
  shadow->anim.stop();
  adkit::startPulse(info, adkit::pulse_plan::shrink(kPulseScale, kPulsePauseMs));
  adkit::pulse_plan widthOnly = adkit::pulse_plan::shrink(kPulseScale, kPulsePauseMs);
  widthOnly.field = adkit::pulse_field::scaleX;
  adkit::startPulse(shadow, widthOnly);
}

}  // namespace

std::shared_ptr<object> buildCrack() {
  auto state = std::make_shared<crack_state>();
  auto root = object::create("crack");
  auto front = root->add(object::create("mainside"));
  front->add(rectangle::create(screenWidth, screenHeight, Colour{0, 0, 0}));
  auto content = front->add(object::create("mainside content"));
  for (size_t i = 0; i < kCrackX.size(); ++i) {
    const std::string name = "crack_" + std::to_string(i + 1) + ".png";
    state->cracks.push_back(content->add(faded(pictureAt(name, kCrackX[i], -screenHeight / 2 + kCrackY[i]))));
  }
  state->title1 = content->add(pictureAt("title_1.png", 0, -screenHeight / 2 + 240));
  state->title2 = content->add(faded(pictureAt("title_2.png", 0, -screenHeight / 2 + 240)));
  state->text1 = content->add(faded(pictureAt("text_1.png", 0, 180)));
  state->text2 = content->add(faded(pictureAt("text_2.png", 0, 180)));
  std::shared_ptr<focusable> logo = front->add(button::create("logo.png"));
  logo->position.y = 180;
  logo->alpha = 0;
  state->logo = logo;
  std::shared_ptr<quad> hint = front->add(pictureAt("gesture.png", 180, -50));
  hint->scale.x = 0.5;
  hint->scale.y = 0.5;
  hint->alpha = 0.65;
  state->hint.emplace(
      hint, adkit::gesture_hint_params{
                .delayMs = 3000, .fadeMs = 450, .earlyFadeMs = 450, .earlyWhen = adkit::hint_shown::stillVisible});
  state->hint->start();

  auto back = root->add(object::create("infoside"));
  back->add(image::create("turnaround.jpg"));
  std::shared_ptr<focusable> info = back->add(button::create("logo_pulse.png"));
  info->position.y = screenHeight / 2 - info->height() / 2 - 50;
  std::shared_ptr<quad> shadow = back->add(pictureAt("logo_shadow.png", 0, info->y() + info->height() / 2 + 30));

  state->flip.emplace(
      root, front, back,
      adkit::side_flip_params{
          .timeMs = kTurnMs,
          .onArrive = [content = std::weak_ptr<object>(content), logo = std::weak_ptr<focusable>(logo),
                       info = std::weak_ptr<focusable>(info), shadow = std::weak_ptr<quad>(shadow)](bool toBack) {
            if (!toBack) return;
            if (auto c = content.lock()) c->visible = false;
            if (auto l = logo.lock()) l->position = vec3{0, 0, 0};
            auto i = info.lock();
            auto sh = shadow.lock();
            if (i && sh) pulseInfo(i, sh);
          }});

  logo->click = [weak = std::weak_ptr<crack_state>(state), self = logo.get()](double, double) {
    if (self->alpha != 1) return;
    if (auto s = weak.lock(); s && !s->flip->showingBack()) s->flip->flip();
  };
  info->click = [weak = std::weak_ptr<crack_state>(state)](double, double) {
    if (auto s = weak.lock(); s && s->flip->showingBack()) s->flip->flip();
  };
  root->relativeRelease = [state](double, double) {
    state->hint->interact();
    if (!state->started) {
      state->started = true;
      playCracks(state);
    }
    return false;
  };
  return root;
}

}  // namespace zt::flip
