// The product showcases through the one-template harness (`airport --headless --ad`) on the
// generated sample packages at 480 x 854: each template's screenshot at rest and one after its
// main action (the floating product's text shown by a tap, the panorama slid to its other
// view by a swipe with the buttons and title flown in). Each run is a child process. Test
// thread only.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ads/showcase.h"
#include "tests/ads/ad_cli_kit.h"
#include "tests/testkit/framework_test.h"
#include "tests/testkit/run_program.h"

namespace {

namespace fs = std::filesystem;
using zt::adtest::nearRgb;
using zt::adtest::Rgb;
using zt::adtest::Shot;

class ShowcaseCli : public zt::adtest::AdCliTest {};

TEST_F(ShowcaseCli, EachTemplateAtRestAndAfterItsAction) {
  struct Probe {
    int x, y;
    Rgb colour;  // the samples' (tools/sample_ads/display_samples.cpp)
  };
  struct Case {
    const char* md5;
    const char* what;
    const char* action;
    Probe before, after;  // one point: its colour at rest, then another after the action
  };
  const Case cases[] = {
      // The text picture (440 x 600, centred) over the backdrop.
      {zt::showcase::kFloatingMd5,
       "text",
       "tap 240 460\nwait 900\n",
       {30, 140, {0x16, 0xA0, 0x85}},
       {30, 140, {0xF1, 0xFA, 0xEE}}},
      // Finger to the right: the title lands 40 below the top edge, centred at x 238.
      {zt::showcase::kPanoramaMd5,
       "other",
       "drag 40 427 440 427 200\nwait 1200\n",
       {100, 50, {0x1D, 0x35, 0x57}},
       {100, 50, {0xF1, 0xC4, 0x0F}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.md5);
    const std::string package = zt::adtest::samplePackage(c.md5);
    ASSERT_FALSE(package.empty()) << "not in the generated samples";
    const std::string rest = zt::testkit::adScreenshotPath(c.md5);
    std::string after = rest;
    after.replace(after.size() - 4, 4, std::string("_") + c.what + ".png");
    fs::remove(rest);
    fs::remove(after);
    std::ofstream(dir_ / "script.txt") << "wait 500\n"
                                       << "screenshot " << rest << "\n"
                                       << "expect-no-log ERROR\n"
                                       << c.action << "screenshot " << after << "\n"
                                       << "ad-end\n";
    const zt::testkit::ProgramRun run = zt::testkit::runProgram(
        ZT_AIRPORT_BINARY, dir_,
        {"--headless", "--ad", (zt::adtest::sampleAds() / "ads" / package).string(), "--device", "480x854", "--script",
         "script.txt", "--documents", "docs", "--epoch", "1700000000000"});
    EXPECT_EQ(run.status, 0) << run.output;
    const Shot atRest(rest), done(after);
    EXPECT_TRUE(nearRgb(atRest.at(c.before.x, c.before.y), c.before.colour, 14)) << rest;
    EXPECT_TRUE(nearRgb(done.at(c.after.x, c.after.y), c.after.colour, 14)) << after;
  }
}

}  // namespace
