// The test kit of the timer-driven display ads (slideshows, clock, heartbeat): packages made in
// the test (solid pictures, parameter files), a fixture that builds a template from one through
// the ad package runner in a real documents folder, and a walk over the virtual clock in
// coarse steps that still draws every step (tweens and timers advance only in drawn frames).
// Test thread only.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/clock_ad.h"
#include "ads/heartbeat.h"
#include "ads/slideshow.h"
#include "tests/ads/ad_fixture.h"
#include "tests/testkit/fixtures.h"

namespace zt::slides_test {

using testkit::ZipEntry;

struct Colour {
  uint8_t r, g, b;
};

inline ZipEntry png(const std::string& name, int w, int h, Colour c, uint8_t a = 255) {
  return {name, testkit::encodePng(testkit::Pixels::solid(w, h, c.r, c.g, c.b, a))};
}
inline ZipEntry settings(const nlohmann::json& values, const char* file = "settings.json") {
  return {file, nlohmann::json{{"values", values}}.dump()};
}

class TimedAd : public adtest::AdFixture<> {
 protected:
  void SetUp() override {
    AdFixture::SetUp();
    slides::registerSlideshowAds();
    clockad::registerClockAd();
    heartbeat::registerHeartbeatAd();
  }

  // Builds template `md5` from a package of `entries` stored under its digest, in a scene;
  // `builtAt_` is the clock at the build, where every timer of the ad starts.
  std::shared_ptr<object> build(const char* md5, const std::vector<ZipEntry>& entries) {
    builtAt_ = now();
    return AdFixture::build(md5, entries);
  }
  double sinceBuild() const { return now() - builtAt_; }

  // Draws frames `stepMs` apart (the clock skipping between them) until `ms` after the build,
  // calling `each` after every frame.
  void walkTo(double ms, double stepMs, const std::function<void()>& each = {}) {
    while (sinceBuild() < ms) {
      const double skip = std::min(stepMs, ms - sinceBuild()) - host().options().frameMs;
      if (skip > 0) advanceMs(skip);
      frame();
      if (each) each();
    }
  }

  double builtAt_ = 0;
};

}  // namespace zt::slides_test
