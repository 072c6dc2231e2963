// The gravity level ad (ads/gravity_level.h): the picture, its per-frame turn, and the
// accelerometer stopped at deactivation. Application thread only.
#include "ads/gravity_level.h"

#include <cmath>
#include <memory>
#include <numbers>

#include "framework/adkit/ad_templates.h"
#include "framework/adkit/approach.h"
#include "framework/core/log.h"
#include "framework/core/main.h"
#include "framework/draw/image.h"

namespace zt::level {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kHundredths = 100;  // the law eases the angle in hundredths of a radian

struct level_ad {
  adkit::shared_sensor accelerometer;
  level_state level;
  std::weak_ptr<object> picture;
};

std::shared_ptr<object> build() {
  auto ad = std::make_shared<level_ad>();
  auto root = object::create("Level");
  std::shared_ptr<quad> picture = root->add(image::create("beer.jpg"));
  ad->picture = picture;
  ad->accelerometer.start(sensors2::ACCELEROMETER);
  root->step = [ad](double dtMs) {
    levelFrame(ad->level, ad->accelerometer.read(), dtMs);
    if (auto p = ad->picture.lock()) p->rotate.z = ad->level.angle;
    requestRepaint();
  };
  // A sensor left running after its ad drains the phone's battery; one another page has
  // started since is not ours to stop.
  root->postDeactivate = [weak = std::weak_ptr<level_ad>(ad)] {
    if (auto a = weak.lock()) a->accelerometer.stopIfOurs();
  };
  return root;
}

}  // namespace

double targetAngle(double x, double y) { return kPi / 2 + std::atan2(-y, -x); }

void levelFrame(level_state& state, const adkit::motion& reading, double dtMs) {
  if (!reading.present) return;
  const double t = targetAngle(reading.x, reading.y);
  if (!std::isfinite(t)) return;
  const double remembered = state.targetrotate.value_or(t);
  if (t < 0 && remembered > kPi) {
    state.angle -= 2 * kPi;
    log("case 1 ", t, " ", remembered, " ", state.angle);
  } else if (t > kPi && remembered < 0) {
    state.angle += 2 * kPi;
    log("case 2 ", t, " ", remembered, " ", state.angle);
  }
  state.targetrotate = t;
  state.angle = adkit::approach::capped.step(state.angle * kHundredths, t * kHundredths, dtMs) / kHundredths;
}

void registerGravityLevelAds() { adkit::registerAdTemplate(kGravityLevelMd5, build); }

}  // namespace zt::level
