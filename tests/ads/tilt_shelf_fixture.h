// The tilting shelf and stepped scene test kit: each template's package made in the test
// (solid pictures at the sample sizes), and a fixture that builds a template from one through
// the ad package runner in a real documents folder, with the scripted accelerometer of the
// headless host at hand. Test thread.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "ads/stepped_scene.h"
#include "ads/tilt_shelf.h"
#include "framework/adkit/ad_file_names.h"
#include "framework/core/globals.h"
#include "framework/device/sensors2.h"
#include "tests/ads/ad_fixture.h"
#include "tests/testkit/fixtures.h"

namespace zt::shelf_test {

using adtest::png;
using testkit::ZipEntry;

inline std::vector<ZipEntry> shelfPackage() {
  std::vector<ZipEntry> e{png("bg.jpg", 480, 854, 10, 10, 10), png("vari.png", 1440, 854, 40, 70, 80)};
  for (int i = 1; i <= 12; ++i) {
    char card[32];
    std::snprintf(card, sizeof card, "card_%02d.png", i);
    e.push_back(png("logo_" + std::to_string(i) + ".png", 150, 200));
    e.push_back(png(card, 400, 560, 240, 240, 230));
  }
  for (const char* name : {"close_white.png", "web_white.png", "close_black.png", "web_black.png"})
    e.push_back(png(name, 80, 50, 30, 30, 30));
  for (const char* name : {"help_1.png", "help_2.png"}) e.push_back(png(name, 160, 60, 140, 70, 170));
  e.push_back(png("header.jpg", 480, 80, 50, 70, 90));
  e.push_back(png("callscreen.jpg", 480, 854, 40, 160, 140));
  e.push_back(png("gesture.png", 200, 200, 250, 250, 250));
  e.push_back(png("close.png", 60, 60, 50, 50, 50));
  return e;
}

inline std::vector<ZipEntry> fourLayersPackage() {
  const auto n = [](std::string_view s) { return std::string(s); };
  return {png(n(adkit::names::kShelfBackdrop), 480, 854, 30, 50, 90),
          png(n(adkit::names::kShelfBackLayer), 1440, 854, 40, 70, 80),
          png(n(adkit::names::kShelfFrontLayer), 800, 300, 240, 160, 100),
          png("must.png", 150, 200),
          png("us.png", 150, 200, 40, 170, 90),
          png(n(adkit::names::kShelfThirdCover), 150, 200, 240, 200, 20),
          png(n(adkit::names::kShelfLogo), 200, 80, 255, 210, 100),
          png("price.png", 240, 320, 240, 240, 230),
          png("close.png", 40, 40, 50, 50, 50),
          png("button.png", 40, 40, 0, 120, 180),
          png("ios_matte.jpg", 480, 854, 0, 0, 0)};
}

inline std::vector<ZipEntry> steppedPackage() {
  return {png("bg.jpg", 854, 854, 40, 60, 80),         png("glow.png", 64, 64, 250, 250, 250),
          png("branding.png", 300, 80, 255, 210, 100), png("text.png", 360, 60, 240, 250, 240),
          png("shadow.png", 200, 30, 20, 20, 20),      png("sideProduct1.png", 120, 300, 30, 80, 220),
          png("bottle.png", 120, 300, 210, 40, 40),    png("gesture_tilt_2.png", 160, 160, 250, 250, 250)};
}

class MotionAdTest : public adtest::AdFixture<> {
 protected:
  void SetUp() override {
    AdFixture::SetUp();
    // A small surface of the same logical screen: these ads redraw full-screen layers every
    // frame, and the tests run thousands of frames.
    useDevice(120, 214);
    shelf::registerTiltShelfAds();
    stepped::registerSteppedSceneAds();
    sensors2::stopAccelerometer();
    host().sensors().clear();
    host().webView().clear();
  }
  void TearDown() override {
    releaseAd();
    sensors2::stopAccelerometer();
    AdFixture::TearDown();
  }

  std::shared_ptr<object> build(const char* md5, const std::vector<ZipEntry>& entries) {
    AdFixture::build(md5, entries);
    host().webView().clear();  // the view is made at the component's first build
    return root_;
  }
  void tilt(double x) { host().sensors().setValues(sensors2::ACCELEROMETER, {x, 0, 0}); }
  // The host's end of an ad: deactivate the loader node.
  void endAd() { loader_->deactivate(); }

  // A tap at the centre of `n` as it stands on the screen.
  void tapOn(const object& n) { tapAt(screenWidth / 2 + n.absolutex(), screenHeight / 2 + n.absolutey()); }
  std::vector<std::string> webCalls() {
    std::vector<std::string> out;
    for (const auto& c : host().webView().calls()) out.push_back(c.substr(c.find(": ") + 2));
    return out;
  }
  std::vector<std::string> sensorCalls() { return host().sensors().calls(); }
};

}  // namespace zt::shelf_test
