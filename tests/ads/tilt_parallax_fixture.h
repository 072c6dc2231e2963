// The tilt parallax test kit: packages of each member made in the test (a wide light backdrop
// with a dark stripe every 40 px and one red marker stripe, solid layers of distinct colours,
// parameter files), and a fixture that builds a template from one through the ad package
// runner in a real documents folder, drives the headless scripted sensors and walks the tree.
// Test thread only.
#pragma once

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/tilt_parallax.h"
#include "framework/adkit/ad_file_names.h"
#include "framework/core/random.h"
#include "framework/device/sensors2.h"
#include "tests/ads/ad_fixture.h"
#include "tests/testkit/fixtures.h"

namespace zt::tilt::test {

using adtest::png;
using testkit::ZipEntry;
inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double kInf = std::numeric_limits<double>::infinity();

// A light backdrop w x 854 with a 2 px dark stripe every 40 columns and a 4 px red marker
// centred on column `marker`.
inline ZipEntry stripes(const std::string& name, int w, int marker) {
  testkit::Pixels p = testkit::Pixels::solid(w, 854, 232, 232, 216);
  for (int y = 0; y < 854; ++y)
    for (int x = 0; x < w; ++x) {
      if (x >= marker - 2 && x < marker + 2)
        p.set(x, y, 224, 16, 16);
      else if (x % 40 < 2)
        p.set(x, y, 32, 32, 32);
    }
  return {name, testkit::encodePng(p)};
}

// The reference member's "settings.json" values, every key at its built-in value.
inline nlohmann::json referenceValues() {
  return {{"texty", -275},       {"objecty", 100},     {"bgspeed", 35},
          {"objrot", 11},        {"textrot", 30},      {"object", "object.png"},
          {"title", "text.png"}, {"mask", "mask.png"}, {"gesture", "gesture.png"}};
}
// A package of the reference member (`values`) or of d382d48b: the backdrop 720 wide with the
// marker at its centre, product 240 x 240 and title 360 x 100 (the product and title low in
// the screen, so row 30 shows the backdrop alone); `settings` is the whole file text.
inline std::vector<ZipEntry> turningPackage(const std::string& settings) {
  std::vector<ZipEntry> e{stripes("bg.jpg", 720, 360), png("object.png", 240, 240, 42, 157, 143),
                          png("text.png", 360, 100, 244, 162, 97), png("mask.png", 480, 120, 69, 123, 157),
                          png("gesture.png", 200, 200, 241, 196, 15)};
  if (!settings.empty()) e.insert(e.begin(), {"settings.json", settings});
  return e;
}
inline std::string settingsText(const nlohmann::json& values) { return nlohmann::json{{"values", values}}.dump(); }
inline std::vector<ZipEntry> slidingPackage() {
  return {stripes("bg.jpg", 1400, 1031), png("text.png", 360, 100, 244, 162, 97),
          png("tilt_gesture.png", 200, 200, 241, 196, 15)};
}
inline std::vector<ZipEntry> tapPackage() {
  return {stripes("bg.jpg", 960, 608),
          png("mask_60.png", 400, 300, 69, 123, 157),
          png("mask_suur.png", 480, 500, 52, 73, 94),
          png("text.png", 360, 100, 244, 162, 97),
          png("tap_gesture.png", 200, 200, 241, 196, 15),
          png("tilt_gesture.png", 200, 200, 232, 67, 147)};
}
inline std::vector<ZipEntry> driftPackage() {
  return {stripes("bg.jpg", 480, 240), png(std::string(adkit::names::kTiltDriftProduct), 160, 160, 42, 157, 143),
          png("shadow.jpg", 160, 40, 52, 73, 94)};
}
// Without its clip: the video node then shows nothing; the pictures and the depth still work.
inline std::vector<ZipEntry> videoPackage() {
  std::vector<ZipEntry> e{png("splash.jpg", 480, 854, 29, 53, 87), png("Cloud.png", 120, 60, 248, 248, 248)};
  for (int k = 0; k < 5; ++k) e.push_back(png("Character" + std::to_string(k) + ".png", 80, 120, 200, 40, 40));
  e.push_back(png("Logo.png", 120, 40, 244, 162, 97));
  e.push_back(png("DataText.png", 200, 60, 69, 123, 157));
  e.push_back(png("PlayBtn.png", 80, 40, 42, 157, 143));
  return e;
}

class TiltParallax : public adtest::AdFixture<> {
 protected:
  void SetUp() override {
    AdFixture::SetUp();
    sensors2::stopAccelerometer();
    host().sensors().clear();
    random::seed(7);
    registerTiltParallaxAds();
    // A quarter of the pixels of the phone, the same logical screen: most tests here draw
    // hundreds of frames and read no pixels. A test that reads pixels makes it 480 x 854.
    useDevice(240, 427);
  }
  void TearDown() override {
    releaseAd();
    sensors2::stopAccelerometer();
    AdFixture::TearDown();
  }

  // Builds template `md5` from a package of `entries` stored under its digest, in a scene.
  // Both sensors read 0 until the test sets them (an earlier case's values would move the
  // first frame). `builtAt_` is the time the ad's timers count from.
  std::shared_ptr<object> build(const char* md5, const std::vector<ZipEntry>& entries) {
    accelerometer(0);
    gyroscope(0);
    builtAt_ = now();
    return AdFixture::build(md5, entries);
  }
  void accelerometer(double x, double y = 0, double z = 0) {
    host().sensors().setValues(sensors2::ACCELEROMETER, {x, y, z});
  }
  void gyroscope(double x, double y = 0, double z = 0) { host().sensors().setValues(sensors2::GYROSCOPE, {x, y, z}); }
  void frames(int n) { idle(n); }

  object& container() { return *root_->children.at(0); }
  object& layer(size_t i) { return *container().children.at(i); }

  // The column of the red marker stripe's centre in device row `y`; -1 when none shows.
  double markerColumn(int y) {
    const std::vector<uint8_t> rgba = surfacePixels();
    const int w = 480;  // the pixel tests' device
    int first = -1, last = -1;
    for (int x = 0; x < w; ++x) {
      const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
      if (rgba[i] > 160 && rgba[i + 1] < 90 && rgba[i + 2] < 90) {
        if (first < 0) first = x;
        last = x;
      }
    }
    return first < 0 ? -1 : (first + last + 1) / 2.0;
  }

  // Calls `visit` for every node of the ad's tree.
  void eachNode(const std::function<void(const object&)>& visit) {
    std::function<void(const object&)> walk = [&](const object& n) {
      visit(n);
      for (const auto& c : n.children) walk(*c);
    };
    walk(*root_);
  }
  bool everyNodeFinite() {
    bool finite = true;
    eachNode([&](const object& n) {
      for (double v : {double(n.position.x), double(n.position.y), double(n.position.z), double(n.rotate.x),
                       double(n.rotate.y), double(n.rotate.z), double(n.alpha)})
        finite = finite && std::isfinite(v);
    });
    return finite;
  }

  double builtAt_ = 0;
};

}  // namespace zt::tilt::test
