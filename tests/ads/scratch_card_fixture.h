// The scratch card test kit: packages of the three members made in the test (a screen-sized
// white material or coloured layers, a red background, an opaque white 400 x 560 mask at the
// members' offsets, a dark opaque brush disc), and a fixture that builds a member through
// the ad package runner in a real documents folder and reads back what the screen shows at
// a point. Test thread.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/scratch_card.h"
#include "framework/adkit/ad_file_names.h"
#include "tests/ads/ad_fixture.h"
#include "tests/testkit/fixtures.h"
#include "tests/testkit/gesture.h"

namespace zt::scratch::card_test {

using adtest::Rgb;
using testkit::ZipEntry;

inline constexpr Rgb kRed{220, 30, 40};      // background, bg_1
inline constexpr Rgb kWhite{255, 255, 255};  // the snow material
inline constexpr Rgb kYellow{240, 200, 20};  // the lower layer, bg_2
inline constexpr Rgb kBlue{30, 80, 200};     // the upper layer, bg_3
// The mask (400 x 560 at (-1, -92)) on the 480 x 854 screen: x 39..439, y 55..615.
inline constexpr int kMaskLeft = 39, kMaskRight = 439, kMaskTop = 55, kMaskBottom = 615;

inline ZipEntry picture(const std::string& name, int w, int h, Rgb c) {
  return {name, testkit::encodePng(testkit::Pixels::solid(w, h, static_cast<uint8_t>(c[0]), static_cast<uint8_t>(c[1]),
                                                          static_cast<uint8_t>(c[2])))};
}
// A disc of `colour`, opaque inside radius size / 2, transparent outside.
inline ZipEntry disc(const std::string& name, int size, uint8_t grey) {
  testkit::Pixels p = testkit::Pixels::solid(size, size, 0, 0, 0, 0);
  const double r = size / 2.0;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      if (std::hypot(x + 0.5 - r, y + 0.5 - r) <= r) p.set(x, y, grey, grey, grey, 255);
  return {name, testkit::encodePng(p)};
}
inline ZipEntry settings(const nlohmann::json& values) {
  return {"settings.json", nlohmann::json{{"values", values}}.dump()};
}

inline std::vector<ZipEntry> snowPackage(bool blackboard) {
  std::vector<ZipEntry> e{settings({{"bgimage", "background.jpg"}, {"xoffset", -1}, {"yoffset", -92}}),
                          picture("background.jpg", 480, 854, kRed), picture("snow.jpg", 480, 854, kWhite),
                          picture("mask.jpg", 400, 560, kWhite), disc("brush.png", 64, 0)};
  if (blackboard) {
    e.push_back(disc("sponge.png", 64, 255));
    e.push_back(picture("blackboard_chalk.png", 100, 60, {200, 200, 200}));
    e.push_back(picture("blackboard_sponge.png", 100, 60, {240, 160, 90}));
  }
  return e;
}

inline std::vector<ZipEntry> twoLayerPackage() {
  return {settings({{"xoffset", -1}, {"yoffset", -92}}),
          picture("bg_1.jpg", 480, 854, kRed),
          picture("bg_2.jpg", 480, 854, kYellow),
          picture("bg_3.jpg", 480, 854, kBlue),
          picture("mask.jpg", 400, 560, kWhite),
          disc("brush.png", 64, 0),
          disc("brush2.png", 40, 0),
          picture("foam.png", 100, 60, {160, 220, 220}),
          picture("foam_active.png", 100, 60, {30, 50, 90}),
          picture(std::string(adkit::names::kRazor), 100, 60, {160, 220, 220}),
          picture(std::string(adkit::names::kRazorActive), 100, 60, {30, 50, 90})};
}

class ScratchCard : public adtest::AdFixture<scratch_root> {
 protected:
  void SetUp() override {
    AdFixture::SetUp();
    registerScratchCardAds();
  }

  scratch_root* build(const char* md5, const std::vector<ZipEntry>& entries) { return buildFresh(md5, entries).get(); }
  // The first node of the ad's tree labelled `identifier`.
  object* find(const std::string& identifier) { return AdFixture::find(*root_, identifier); }
  using AdFixture::find;
  // A finger drawn from (x, y) by (dx, dy) per frame for `frames` frames, then lifted.
  void stroke(double x, double y, double dx, double dy, int frames) {
    play(testkit::Gesture::drag(x, y, dx, dy, frames));
  }
};

}  // namespace zt::scratch::card_test
