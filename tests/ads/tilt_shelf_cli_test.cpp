// The tilting shelf and stepped scene ads through the one-template harness (`airport
// --headless --ad`) on the generated sample packages at 480 x 854: each template's screenshot
// at rest, written where every template's goes, and one after a scripted tilt, with a cover
// or the product where the tilt brings it, and the host's end of the ad. Each run is a child
// process. Test thread only.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "ads/stepped_scene.h"
#include "ads/tilt_shelf.h"
#include "tests/ads/ad_cli_kit.h"
#include "tests/testkit/framework_test.h"

namespace {

namespace fs = std::filesystem;
using zt::adtest::nearRgb;
using zt::adtest::Rgb;
using zt::adtest::Shot;

// The sample colours (tools/sample_ads/tilt_shelf_samples.cpp).
constexpr Rgb kCover{0xE6, 0x39, 0x46};
constexpr Rgb kProduct{0xD6, 0x28, 0x28};

struct Case {
  const char* md5;
  double tilt;
  int restMs, tiltedMs;
  int x, y;  // where the tilt brings a cover or the product, empty at rest
  Rgb colour;
  const char* endLine;  // logged at the end of the ad; nullptr: the template logs none
};

// One run per template (each its own test, so a slow host stays within a test's time): the
// screenshot at rest, the scripted tilt, the tilted screenshot, the host's end of the ad.
class MotionAdCli : public zt::adtest::AdCliTest {
 protected:
  void runTemplate(const Case& c) {
    const std::string package = zt::adtest::samplePackage(c.md5);
    ASSERT_FALSE(package.empty()) << "not in the generated samples";
    const std::string rest = zt::testkit::adScreenshotPath(c.md5);
    const std::string tilted = rest.substr(0, rest.size() - 4) + "_tilted.png";
    fs::remove(rest);
    fs::remove(tilted);
    std::ostringstream script;
    script << "wait " << c.restMs << "\nscreenshot " << rest << "\nexpect-no-log ERROR\nsensor accelerometer " << c.tilt
           << " 0 0\nwait " << c.tiltedMs << "\nscreenshot " << tilted << "\nad-end\n"
           << (c.endLine ? std::string("expect-log ") + c.endLine + "\n" : std::string());
    runHarness(c.md5, package, script.str());
    const Shot atRest(rest), afterTilt(tilted);
    ASSERT_EQ(atRest.width(), 480) << rest;
    ASSERT_EQ(afterTilt.width(), 480) << tilted;
    EXPECT_FALSE(nearRgb(atRest.at(c.x, c.y), c.colour, 30)) << "empty there at rest";
    EXPECT_TRUE(nearRgb(afterTilt.at(c.x, c.y), c.colour, 30)) << "brought there by the tilt";
  }
};

// Each point lies near the top left corner, inside the border and clear of the label, of what
// the tilt brings there.

TEST_F(MotionAdCli, TheShelfBringsInItsLeftColumn) {
  // Cover 1 at x 108 - 482 = -374, brought in by 0.65 x 300.
  runTemplate({zt::shelf::kShelfMd5, -3, 500, 3000, 240 - 374 + 195 - 60, 185 - 85, kCover, "----------- DEACTIVATE"});
}

TEST_F(MotionAdCli, TheFourLayerShelfMovesItsNearLayer) {
  // "must.png" at x -150, shown at 0.6, brought in by 0.4 x 300.
  runTemplate({zt::shelf::kFourLayersMd5, -3, 500, 3000, 240 - 150 + 120 - 35, 427 + 200 - 50, kCover, "reset()"});
}

TEST_F(MotionAdCli, TheSteppedSceneStepsItsProductToASide) {
  // The product steps from the centre to x -80 at a tilt of 2.
  runTemplate({zt::stepped::kSteppedSceneMd5, 2, 700, 1400, 240 - 80 - 45, 427 + 115 - 130, kProduct, nullptr});
}

}  // namespace
