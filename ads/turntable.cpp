// The turntable ad (ads/turntable.h): the tree, the turn in the root's per-frame hook, the
// side flip between banner and back side and the badge's double beat. Application thread only.
#include "ads/turntable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "framework/adkit/ad_file_names.h"
#include "framework/adkit/ad_sensor.h"
#include "framework/adkit/ad_templates.h"
#include "framework/adkit/pulse.h"
#include "framework/adkit/side_flip.h"
#include "framework/core/globals.h"
#include "framework/core/log.h"
#include "framework/draw/image.h"
#include "framework/widgets/button.h"

namespace zt::turntable {
namespace {

constexpr double kLowest = -18;  // positions run over [-18, 19), frame 0 at -18
constexpr double kBackSideDeactivateMs = 10;

struct turn_state {
  adkit::shared_sensor gyroscope;
  std::weak_ptr<frame_holder> frames;
  std::unique_ptr<adkit::side_flip> flip;
};

// One frame of the turn: hide the frame shown, move, show the frame of the new position.
void turnFrame(turn_state& s) {
  auto frames = s.frames.lock();
  if (!frames || frames->children.empty()) return;
  const adkit::motion gyro = s.gyroscope.read();
  const auto count = static_cast<int>(frames->children.size());
  auto shown = [&](int selected) -> object& {
    return *frames->children[static_cast<size_t>(std::clamp(selected, 1, count) - 1)];
  };
  shown(frames->selectedimage).visible = false;
  frames->imageno = turned(frames->imageno, gyro.y);
  frames->selectedimage = 1 + frameNumber(frames->imageno);
  shown(frames->selectedimage).visible = true;
}

std::shared_ptr<object> build() {
  auto state = std::make_shared<turn_state>();
  auto root = object::create("turntable");
  auto flippable = root->add(object::create("flippable"));
  auto banner = flippable->add(object::create("banner side"));
  auto back = flippable->add(object::create("back side"));

  std::shared_ptr<focusable> backdrop = button::create("bg.jpg");
  banner->add(backdrop);
  auto frames = banner->add(frame_holder::create());
  frames->selectedimage = 1 + frameNumber(frames->imageno);  // frame 18 before the first turn
  for (int n = 0; n < kFrameCount; ++n)
    frames->add(image::create(frameName(n)))->visible = n + 1 == frames->selectedimage;
  state->frames = frames;

  std::shared_ptr<quad> badge = banner->add(image::create("tab_button.jpg"));
  badge->position.y = screenHeight / 4;
  adkit::startPulse(badge, adkit::pulse_plan::doubleBeat());

  std::shared_ptr<focusable> backButton = button::create("backside.jpg");
  back->add(backButton);

  state->flip = std::make_unique<adkit::side_flip>(flippable, banner, back,
                                                   adkit::side_flip_params{.timeMs = 1000, .curve = ease::inOutQuad});
  std::weak_ptr<turn_state> weak = state;
  backdrop->click = [weak](double, double) {
    log("bannerside click");
    if (auto s = weak.lock()) s->flip->flip();
  };
  backButton->click = [weak](double, double) {
    log("backside click");
    if (auto s = weak.lock()) s->flip->flip();
  };

  state->gyroscope.start(sensors2::GYROSCOPE);
  animator::timer(*root, kBackSideDeactivateMs, [weakBack = std::weak_ptr<object>(back)] {
    if (auto b = weakBack.lock()) b->deactivate();
  });
  // The root owns the state through its hook; the buttons reach it weakly.
  root->step = [state](double) { turnFrame(*state); };
  return root;
}

}  // namespace

double wrapPosition(double position) {
  if (!std::isfinite(position)) return 0;
  double r = std::fmod(position - kLowest, kFrameCount);
  if (r < 0) r += kFrameCount;
  // A tiny negative remainder plus 37 can round to 37 itself.
  if (r >= kFrameCount) r = 0;
  return r + kLowest;
}

int frameNumber(double position) {
  const double wrapped = wrapPosition(position);
  return std::clamp(static_cast<int>(std::floor(wrapped - kLowest)), 0, kFrameCount - 1);
}

double turned(double position, double y) {
  const double next = position + y / 4;
  if (!std::isfinite(y) || !std::isfinite(next)) return wrapPosition(position);
  return wrapPosition(next);
}

std::string frameName(int n) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%05d", n);
  return std::string(adkit::names::kTurntableFramePrefix) + digits + ".jpg";
}

void registerTurntableAds() { adkit::registerAdTemplate(kTurntableMd5, build); }

}  // namespace zt::turntable
