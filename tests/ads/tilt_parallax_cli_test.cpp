// The tilt parallax ads through the one-template harness (`airport --headless --ad`) on the
// generated sample packages at 480 x 854, with the scripted sensors: each template's screenshot
// at rest, written where every template's goes, and one after a steady tilt ("_tilted"), the
// red marker stripe of the backdrop or the drifting product measured in both; then the host's
// end of the ad. Each run is a child process. Test thread only.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "ads/tilt_parallax.h"
#include "tests/ads/ad_cli_kit.h"
#include "tests/testkit/framework_test.h"
#include "tests/testkit/run_program.h"

namespace {

namespace fs = std::filesystem;
using zt::adtest::Rgb;
using zt::adtest::Shot;

// The sample colours (tools/sample_ads/tilt_parallax_samples.cpp).
constexpr Rgb kProduct{0x2A, 0x9D, 0x8F};
constexpr Rgb kTitle{0xF4, 0xA2, 0x61};
constexpr Rgb kShadow{0x34, 0x49, 0x5E};
constexpr int kTiltFrames = 2000 / 16;

// The centre column of the red marker stripe in row `y`; -1 when none shows.
double markerColumn(const Shot& shot, int y) {
  int first = -1, last = -1;
  for (int x = 0; x < shot.width(); ++x) {
    const Rgb p = shot.at(x, y);
    if (p[0] > 160 && p[1] < 90 && p[2] < 90) {
      if (first < 0) first = x;
      last = x;
    }
  }
  return first < 0 ? -1 : (first + last + 1) / 2.0;
}

// The shift after `frames` frames of the approach law with time step `dt` towards 15.
double eased(double dt, int frames) { return 15 * (1 - std::pow(1 - dt / 390, frames)); }

class TiltParallaxCli : public zt::adtest::AdCliTest {
 protected:
  struct Shots {
    fs::path rest, tilted;
  };
  // One run: at rest for 2200 ms, a screenshot, the sensor line, 2000 ms, a screenshot, the end.
  Shots run(const char* md5, const char* variant, const std::string& sensorLine, bool deactivationLines) {
    const std::string package = zt::adtest::samplePackage(md5, variant);
    EXPECT_FALSE(package.empty()) << "not in the generated samples";
    const std::string rest = zt::testkit::adScreenshotPath(md5);
    const std::string tilted = rest.substr(0, rest.size() - 4) + "_tilted.png";
    fs::remove(rest);
    fs::remove(tilted);
    std::ofstream(dir_ / "script.txt") << "wait 2200\n"
                                       << "screenshot " << rest << "\n"
                                       << "expect-tree parallax\n"
                                       << sensorLine << "\n"
                                       << "wait 2000\n"
                                       << "screenshot " << tilted << "\n"
                                       << "ad-end\n"
                                       << (deactivationLines ? "expect-log postDeactivate\nexpect-log reset()\n" : "");
    const zt::testkit::ProgramRun r = zt::testkit::runProgram(
        ZT_AIRPORT_BINARY, dir_,
        {"--headless", "--ad", (zt::adtest::sampleAds() / "ads" / package).string(), "--device", "480x854", "--script",
         "script.txt", "--documents", "docs", "--epoch", "1700000000000"});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find(std::string("template ads/") + md5), std::string::npos) << r.output;
    return {rest, tilted};
  }
};

// One run per template, each its own test, so a slow host stays within a test's time.
class TiltParallaxAccelerometerCli : public TiltParallaxCli {
 protected:
  // The marker at the screen's centre at rest and at `tiltedMarker` after the tilt.
  void expectShift(const char* md5, const char* variant, double tiltedMarker) {
    const Shots shots = run(md5, variant, "sensor accelerometer 1 0 0", true);
    EXPECT_NEAR(markerColumn(Shot(shots.rest), 30), 240, 2) << shots.rest;
    EXPECT_NEAR(markerColumn(Shot(shots.tilted), 30), tiltedMarker, 2) << shots.tilted;
  }
};

TEST_F(TiltParallaxAccelerometerCli, TheReferenceBackdropShifts) {
  expectShift(zt::tilt::kReferenceMd5, "full", 240 - 3.5 * eased(10, kTiltFrames));
}

TEST_F(TiltParallaxAccelerometerCli, TheDirectionMemberBackdropShifts) {
  expectShift(zt::tilt::kDirectionMd5, "direction-top", 240 - 3.5 * eased(10, kTiltFrames));
}

TEST_F(TiltParallaxAccelerometerCli, TheSlidingTitleMemberBackdropShifts) {
  expectShift(zt::tilt::kSlidingTitleMd5, "standard", 240 - 0.8 * eased(25, kTiltFrames));
}

TEST_F(TiltParallaxAccelerometerCli, TheTapMemberContainerShifts) {
  expectShift(zt::tilt::kTapRevealMd5, "standard", 240 - 0.8 * eased(10, kTiltFrames));
}

TEST_F(TiltParallaxCli, TheProductDriftsWithItsShadow) {
  const Shots shots = run(zt::tilt::kDriftMd5, "standard", "sensor gyroscope 0 1 0", false);
  const Shot rest(shots.rest), tilted(shots.tilted);
  EXPECT_TRUE(zt::adtest::nearRgb(rest.at(240, 277), kProduct, 12)) << "the product at (0, -150)";
  EXPECT_FALSE(zt::adtest::nearRgb(rest.at(400, 277), kProduct, 12));
  // 125 frames of x += 3 (0.8 - x / 240): x = 192 (1 - (1 - 1/80)^125), about 174.
  EXPECT_TRUE(zt::adtest::nearRgb(tilted.at(400, 277), kProduct, 12)) << "drifted right";
  EXPECT_TRUE(zt::adtest::nearRgb(tilted.at(400, 402), kShadow, 16)) << "the shadow followed";
}

TEST_F(TiltParallaxCli, TheVideoMovesUnderItsLogo) {
  const Shots shots = run(zt::tilt::kVideoDepthMd5, "standard", "sensor gyroscope 1 1 0", false);
  // The logo (240 x 80 at y -270, wiggling by at most 20 and 15) lies over the video.
  EXPECT_TRUE(zt::adtest::nearRgb(Shot(shots.rest).at(240, 157), kTitle, 12)) << shots.rest;
  EXPECT_TRUE(zt::adtest::nearRgb(Shot(shots.tilted).at(240, 157), kTitle, 12)) << shots.tilted;
}

}  // namespace
