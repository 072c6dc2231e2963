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
#include "framework/adkit/zip_object.h"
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

class TimedAd : public testkit::FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    slides::registerSlideshowAds();
    clockad::registerClockAd();
    heartbeat::registerHeartbeatAd();
  }

  // Builds template `md5` from a package of `entries` stored under its digest, in a scene;
  // `builtAt_` is the clock at the build, where every timer of the ad starts.
  std::shared_ptr<object> build(const char* md5, const std::vector<ZipEntry>& entries) {
    const std::string bytes = testkit::makeZip(entries);
    const std::string name = testkit::md5Of(bytes) + ".zip";
    writeDocument(name, bytes);
    scene_ = object::create("scene");
    builtAt_ = now();
    loader_ = scene_->add(zip_object::create(documents_path{name}, std::string("ads/") + md5));
    openScene(scene_);
    frame();
    root_ = loader_->adRoot();
    if (!root_) ADD_FAILURE() << "nothing built";
    return root_;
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

  std::shared_ptr<object> scene_, root_;
  std::shared_ptr<zip_object> loader_;
  double builtAt_ = 0;
};

}  // namespace zt::slides_test
