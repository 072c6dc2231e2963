// The flip ad test kit: packages of each member made in the test (solid pictures at the
// sample sizes, a short colour clip from the ffmpeg command line), and a fixture that builds a
// template from one through the ad package runner in a real documents folder, with the
// members' nodes found by identifier. Test thread only.
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/flip_ad.h"
#include "framework/draw/video.h"
#include "tests/ads/ad_fixture.h"
#include "tests/testkit/fixtures.h"
#include "tests/testkit/media.h"

namespace zt::flip::test {

using adtest::png;
using testkit::ZipEntry;

inline ZipEntry screenPicture(const std::string& name, uint8_t r, uint8_t g, uint8_t b) {
  return png(name, 480, 854, r, g, b);
}

// Two colours of 200 ms each, made once per test binary.
inline const std::string& shortClip() {
  static const std::string bytes = adtest::shortClipBytes("flip", {"#FF0000", "#0000FF"}, 200);
  return bytes;
}

// The reference member: `params` as its "parameters.json" (none: no file), the standard
// video, badge 200 x 100 and banner 480 x 2000.
inline std::vector<ZipEntry> bannerPackage(std::optional<nlohmann::json> params) {
  std::vector<ZipEntry> e;
  if (params) e.push_back({"parameters.json", params->dump()});
  e.push_back({"4gVideo.mp4", shortClip()});
  e.push_back(png("badge1.png", 200, 100, 232, 67, 147));
  e.push_back(png("battery.jpg", 480, 2000, 241, 196, 15));
  return e;
}
inline nlohmann::json bannerParams(const std::string& video) {
  return {{"video", video}, {"overlay", "badge1.png"}, {"banner", "battery.jpg"}};
}

inline std::vector<ZipEntry> learnMorePackage() {
  return {screenPicture("splash.jpg", 29, 53, 87),
          {"Back.mp4", shortClip()},
          png("learnmore_bg.jpg", 300, 90, 255, 255, 255),
          png("learnmore.png", 240, 70, 39, 174, 96),
          png("logo.png", 200, 80, 255, 209, 102),
          screenPicture("turnaround.jpg", 142, 68, 173),
          png("x.png", 60, 60, 52, 73, 94),
          png("call_bg.jpg", 300, 90, 255, 255, 255),
          png("call.png", 240, 70, 22, 160, 133),
          screenPicture("callscreen.jpg", 211, 84, 0)};
}

// `video` as the shake member's clip (a few bytes that are no video: it never plays).
inline std::vector<ZipEntry> shakePackage(const std::string& video) {
  return {{"CarBackLayer.mp4", video},
          png("text_1.png", 400, 100, 244, 162, 97),
          png("text_2.png", 400, 100, 39, 174, 96),
          png("logo.png", 200, 80, 255, 209, 102),
          png("text_3.png", 400, 80, 22, 160, 133),
          screenPicture("turnaround.jpg", 142, 68, 173)};
}

inline std::vector<ZipEntry> crackPackage() {
  std::vector<ZipEntry> e;
  for (int k = 1; k <= 7; ++k) e.push_back(png("crack_" + std::to_string(k) + ".png", 120, 120, 238, 238, 238));
  for (const char* name : {"title_1.png", "title_2.png"}) e.push_back(png(name, 400, 100, 230, 57, 70));
  for (const char* name : {"text_1.png", "text_2.png"}) e.push_back(png(name, 400, 120, 244, 162, 97));
  e.push_back(png("logo.png", 200, 200, 255, 209, 102));
  e.push_back(png("gesture.png", 200, 200, 250, 250, 250));
  e.push_back(screenPicture("turnaround.jpg", 142, 68, 173));
  e.push_back(png("logo_pulse.png", 200, 200, 232, 67, 147));
  e.push_back(png("logo_shadow.png", 200, 40, 96, 96, 96));
  return e;
}

class FlipAd : public adtest::AdFixture<> {
 protected:
  void SetUp() override {
    AdFixture::SetUp();
    registerFlipAds();
    host().vibration().clear();
    host().dialer().clear();
  }

  // The video node of the ad, by the name it was made with.
  video& movie(const std::string& name) { return node<video>("video(" + name + ")"); }
  int count(const std::string& line) {
    return static_cast<int>(std::count(logLines().begin(), logLines().end(), line));
  }
};

}  // namespace zt::flip::test
