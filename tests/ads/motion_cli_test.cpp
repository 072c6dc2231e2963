// The motion ads through the one-template harness (`airport --headless --ad`) on the generated
// sample packages at 480 x 854, the sensors set by the script: each template's screenshot at
// rest, written where every template's goes, and one after a turn of the phone
// ("<md5>_turned.png"), read back pixel by pixel. Each run is a child process. Test thread only.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ads/gravity_level.h"
#include "ads/panorama_video.h"
#include "ads/turntable.h"
#include "tests/ads/ad_cli_kit.h"
#include "tests/testkit/framework_test.h"
#include "tests/testkit/run_program.h"

namespace {

namespace fs = std::filesystem;
using zt::adtest::nearRgb;
using zt::adtest::Rgb;
using zt::adtest::samplePackage;
using zt::adtest::Shot;

// The sample frames' colours (tools/sample_ads/motion_samples.cpp): a hue per frame.
Rgb frameColour(int n) {
  const double h = n * 360.0 / 37, s = 0.75, v = 0.9;
  const double c = v * s, x = c * (1 - std::abs(std::fmod(h / 60, 2) - 1)), m = v - c;
  double r = 0, g = 0, b = 0;
  switch (static_cast<int>(h / 60)) {
    case 0: r = c, g = x; break;
    case 1: r = x, g = c; break;
    case 2: g = c, b = x; break;
    case 3: g = x, b = c; break;
    case 4: r = x, b = c; break;
    default: r = c, b = x; break;
  }
  auto byte = [m](double u) { return static_cast<int>(std::lround((u + m) * 255)); };
  return {byte(r), byte(g), byte(b)};
}
// The sample movie's eight bands, left to right.
const Rgb kBands[8] = {{0xE6, 0x39, 0x46}, {0xF4, 0xA2, 0x61}, {0xF1, 0xC4, 0x0F}, {0x27, 0xAE, 0x60},
                       {0x2A, 0x9D, 0x8F}, {0x45, 0x7B, 0x9D}, {0x8E, 0x44, 0xAD}, {0xE8, 0x43, 0x93}};
const Rgb kWhite{255, 255, 255}, kGlass{0xF2, 0xA9, 0x00};

class MotionCli : public zt::adtest::AdCliTest {
 protected:
  // Runs `script` against the sample of `md5`; the two screenshots' paths in `rest`, `turned`.
  void run(const char* md5, const std::string& script, bool realtime = false) {
    const std::string package = samplePackage(md5, "a");
    ASSERT_FALSE(package.empty()) << "not in the generated samples";
    fs::remove(rest(md5));
    fs::remove(turned(md5));
    std::ofstream(dir_ / "script.txt") << script;
    std::vector<std::string> args{"--headless", "--ad",        (zt::adtest::sampleAds() / "ads" / package).string(),
                                  "--device",   "480x854",     "--script",
                                  "script.txt", "--documents", "docs"};
    if (realtime) args.push_back("--realtime");
    const zt::testkit::ProgramRun r = zt::testkit::runProgram(ZT_AIRPORT_BINARY, dir_, args);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find(std::string("template ads/") + md5), std::string::npos) << r.output;
  }
  static std::string rest(const char* md5) { return zt::testkit::adScreenshotPath(md5); }
  static std::string turned(const char* md5) {
    const std::string at = rest(md5);
    return at.substr(0, at.size() - 4) + "_turned.png";
  }
};

TEST_F(MotionCli, TheTurntableShowsFrame18AtRestAndTurnsOnWithTheGyroscope) {
  const char* md5 = zt::turntable::kTurntableMd5;
  // Two frames at y 20 move the position by 10: frame 28.
  run(md5, "wait 500\nexpect-no-log ERROR\nscreenshot " + rest(md5) +
               "\nsensor gyroscope 0 20 0\nframes 2\nsensor gyroscope 0 0 0\nframes 1\nscreenshot " + turned(md5) +
               "\ntap 240 300\nwait 1100\nexpect-log bannerside click\nad-end\n");
  // Inside the frame's border, away from its number.
  EXPECT_TRUE(nearRgb(Shot(rest(md5)).at(50, 237), frameColour(18), 14)) << rest(md5);
  EXPECT_TRUE(nearRgb(Shot(turned(md5)).at(50, 237), frameColour(28), 14)) << turned(md5);
}

TEST_F(MotionCli, ThePanoramaPansTheMovieWithTheGyroscope) {
  const char* md5 = zt::panorama::kPanoramaMd5;
  run(md5,
      "wait 1500\nexpect-no-log ERROR\nscreenshot " + rest(md5) +
          "\nsensor gyroscope 0 2 0\nframes 30\nsensor gyroscope 0 0 0\nwait 300\nscreenshot " + turned(md5) +
          "\nad-end\n",
      true);
  const double s = 854.0 / 360, width = 1280 * s;
  double x = 0;
  for (int k = 0; k < 30; ++k) x = zt::panorama::panned(x, 2, width);
  // The band under screen column `column` with the slider at `pan`.
  auto band = [s](int column, double pan) {
    return static_cast<int>(std::floor((640 + (column - 240 - pan) / s) / 160));
  };
  const Shot atRest(rest(md5)), afterTurn(turned(md5));
  EXPECT_TRUE(nearRgb(atRest.at(60, 200), kBands[band(60, 0)], 20)) << rest(md5);
  EXPECT_TRUE(nearRgb(atRest.at(420, 200), kBands[band(420, 0)], 20)) << rest(md5);
  ASSERT_NE(band(60, x), band(60, 0)) << "the turn moves the movie by a band at least";
  EXPECT_TRUE(nearRgb(afterTurn.at(60, 200), kBands[band(60, x)], 20)) << turned(md5);
  EXPECT_TRUE(nearRgb(afterTurn.at(420, 200), kBands[band(420, x)], 20)) << turned(md5);
}

TEST_F(MotionCli, TheGravityLevelStandsUprightThenTurnsAQuarterWithTheAccelerometer) {
  const char* md5 = zt::level::kGravityLevelMd5;
  run(md5, "sensor accelerometer 0 9.8 0\nwait 3000\nexpect-no-log ERROR\nscreenshot " + rest(md5) +
               "\nsensor accelerometer -9.8 0 0\nwait 4000\nscreenshot " + turned(md5) + "\nad-end\n");
  // The arrow in the glass's upper half points up at rest, left after a quarter turn anticlockwise.
  const Shot atRest(rest(md5)), afterTurn(turned(md5));
  EXPECT_TRUE(nearRgb(atRest.at(240, 297), kWhite, 40)) << rest(md5);
  EXPECT_TRUE(nearRgb(atRest.at(240, 557), kGlass, 40)) << rest(md5);
  EXPECT_TRUE(nearRgb(afterTurn.at(110, 427), kWhite, 40)) << turned(md5);
  EXPECT_TRUE(nearRgb(afterTurn.at(370, 427), kGlass, 40)) << turned(md5);
  EXPECT_TRUE(nearRgb(afterTurn.at(240, 297), kGlass, 40)) << turned(md5);
}

}  // namespace
