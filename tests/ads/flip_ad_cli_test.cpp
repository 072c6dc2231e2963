// The flip ads through the one-template harness (`airport --headless --ad`) on the generated
// sample packages at 480 x 854: each template's screenshot at rest, written where every
// template's goes, then the action that turns it and a second screenshot of its back side
// ("<md5>_flipped.png"). Each run is a child process. Test thread only.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ads/flip_ad.h"
#include "tests/ads/ad_cli_kit.h"
#include "tests/testkit/fixtures.h"
#include "tests/testkit/framework_test.h"
#include "tests/testkit/run_program.h"

namespace {

namespace fs = std::filesystem;
using zt::adtest::nearRgb;
using zt::adtest::Rgb;
using zt::adtest::samplePackage;
using zt::adtest::Shot;

struct Spot {
  int x, y;
  Rgb colour;
};

class FlipAdCli : public zt::adtest::AdCliTest {};

TEST_F(FlipAdCli, EachTemplateAtRestThenTurnedToItsBack) {
  // Colours of tools/sample_ads/flip_ad_samples.cpp; the back side's "turnaround.jpg".
  constexpr Rgb kTurnaround{0x8E, 0x44, 0xAD};
  struct Case {
    const char* md5;
    int restMs;  // the shake member's player must have started before its shake
    Spot atRest;
    const char* turn;  // script lines between the two screenshots
    Spot turned;
  };
  const Case cases[] = {
      // The badge at the bottom edge; then the banner's first stripe at the top.
      {zt::flip::kBannerMd5,
       1000,
       {150, 764, {0xE8, 0x43, 0x93}},
       "tap 240 804\nwait 800\nexpect-log overlay.click\n",
       {20, 50, {0xF1, 0xC4, 0x0F}}},
      // The logo near the top; learn more turns to the back.
      {zt::flip::kLearnMoreMd5,
       1000,
       {150, 50, {0xFF, 0xD1, 0x66}},
       "tap 240 674\nwait 1300\n",
       {40, 300, kTurnaround}},
      // The first text over the held video; a shake brings the text box, whose tap turns.
      {zt::flip::kShakeMd5,
       2500,
       {50, 415, {0xF4, 0xA2, 0x61}},
       "sensor accelerometer 0 0 0\nwait 100\nsensor accelerometer 5 0 0\nwait 1800\ntap 240 427\nwait 1300\n",
       {40, 300, kTurnaround}},
      // The first title on the black page; a tap cracks it, the logo at the end turns it.
      {zt::flip::kCrackMd5,
       1000,
       {50, 200, {0xE6, 0x39, 0x46}},
       "tap 240 760\nexpect-log vibrate: 500\nwait 6600\ntap 240 607\nwait 1000\n",
       {40, 300, kTurnaround}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.md5);
    const std::string package = samplePackage(c.md5, "a");
    ASSERT_FALSE(package.empty()) << "not in the generated samples";
    const std::string rest = zt::testkit::adScreenshotPath(c.md5);
    const std::string turned = (fs::path(rest).parent_path() / (std::string(c.md5) + "_flipped.png")).string();
    fs::remove(rest);
    fs::remove(turned);
    std::ofstream(dir_ / "script.txt") << "wait " << c.restMs << "\nscreenshot " << rest << "\nexpect-no-log ERROR\n"
                                       << c.turn << "screenshot " << turned << "\n";
    const zt::testkit::ProgramRun run = zt::testkit::runProgram(
        ZT_AIRPORT_BINARY, dir_,
        {"--headless", "--ad", (zt::adtest::sampleAds() / "ads" / package).string(), "--device", "480x854", "--script",
         "script.txt", "--documents", "docs", "--epoch", "1700000000000"});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find(std::string("template ads/") + c.md5), std::string::npos) << run.output;
    const Rgb atRest = Shot(rest).at(c.atRest.x, c.atRest.y);
    EXPECT_TRUE(nearRgb(atRest, c.atRest.colour, 16))
        << rest << ": " << atRest[0] << "," << atRest[1] << "," << atRest[2];
    const Rgb back = Shot(turned).at(c.turned.x, c.turned.y);
    EXPECT_TRUE(nearRgb(back, c.turned.colour, 16)) << turned << ": " << back[0] << "," << back[1] << "," << back[2];
  }
}

}  // namespace
