// The cap flick game through the one-template harness (`airport --headless --ad`) on the
// generated standard sample at 480 x 854: the play field at rest, written where every
// template's screenshot goes, and one in play with caps in flight after three taps. One child
// process. Test thread only.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ads/cap_flick.h"
#include "tests/ads/ad_cli_kit.h"
#include "tests/testkit/framework_test.h"

namespace {

namespace fs = std::filesystem;
using zt::adtest::nearRgb;
using zt::adtest::Rgb;
using zt::adtest::Shot;

// The sample colours (tools/sample_ads/cap_flick_samples.cpp).
constexpr Rgb kField{0x26, 0x46, 0x53};
constexpr Rgb kCap{0xD6, 0x28, 0x28};

int capPixels(const Shot& shot) {
  int n = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) n += nearRgb(shot.at(x, y), kCap, 30) ? 1 : 0;
  return n;
}

class CapFlickCli : public zt::adtest::AdCliTest {};

TEST_F(CapFlickCli, ThePlayFieldWaitsAtRestAndTapsSendCapsFlying) {
  const char* md5 = zt::capflick::kCapFlickMd5;
  const std::string package = zt::adtest::samplePackage(md5, "standard");
  ASSERT_FALSE(package.empty()) << "not in the generated samples";
  const std::string rest = zt::testkit::adScreenshotPath(md5);
  const std::string play = rest.substr(0, rest.size() - 4) + "_play.png";
  fs::remove(rest);
  fs::remove(play);
  // The screenshot at rest waits for the intro to slide away, past the 500 ms where the
  // harness's rest-and-after run takes it.
  runHarness(md5, package,
             "wait 2500\nscreenshot " + rest + "\n" +
                 "tap 240 600\nwait 32\ntap 240 600\nwait 32\ntap 240 600\nwait 150\n" + "screenshot " + play +
                 "\nexpect-log swipe\nexpect-no-log ERROR\n");

  const Shot atRest(rest), inPlay(play);
  ASSERT_EQ(atRest.width(), 480) << rest;
  ASSERT_EQ(inPlay.width(), 480) << play;
  EXPECT_TRUE(nearRgb(atRest.at(40, 800), kField, 20)) << "the intro has slid away to the play field";
  EXPECT_EQ(capPixels(atRest), 0) << "no cap before the first tap";
  EXPECT_GT(capPixels(inPlay), 500) << "caps in flight";
}

}  // namespace
