// The scrolling text card ad through the one-template harness (`airport --headless --ad`) on
// its generated sample package at 480 x 854: the screenshot at rest after the trigger, written
// where every template's goes, one in the middle of a text scroll beside it, then a throw and
// the host's end of the ad. The run is a child process. Test thread only.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/text_card_stack.h"
#include "tests/ads/ad_cli_kit.h"
#include "tests/testkit/framework_test.h"
#include "tests/testkit/run_program.h"

namespace {

namespace fs = std::filesystem;
const fs::path& kSamples = zt::adtest::sampleAds();
using zt::adtest::samplePackage;
constexpr std::array<int, 3> kFrontCard{0xE6, 0x39, 0x46};  // card 1 in the sample package

using zt::adtest::Shot;

class TextCardStackCli : public zt::adtest::AdCliTest {};

TEST_F(TextCardStackCli, AtRestAndMidScrollThenThrownAndEnded) {
  const std::string md5 = zt::textcards::kTextCardsMd5;
  const std::string package = samplePackage(md5);
  ASSERT_FALSE(package.empty()) << "not in the generated samples";
  const std::string rest = zt::testkit::adScreenshotPath(md5);
  const std::string slide = rest.substr(0, rest.size() - 4) + "_slide.png";
  fs::remove(rest);
  fs::remove(slide);
  // The trigger (240 x 100) stands 40 units above the lower edge; the hint has gone 4200 ms
  // after its tap. The scroll shot is taken with the finger still down, the text on its way.
  std::ofstream(dir_ / "script.txt") << "wait 500\n"
                                        "tap 240 764\n"
                                        "wait 4600\n"
                                        "screenshot "
                                     << rest
                                     << "\n"
                                        "expect-tree catalogue\n"
                                        "expect-no-log ERROR\n"
                                        "press 240 700\n"
                                        "wait 50\n"
                                        "move 240 600\n"
                                        "wait 50\n"
                                        "move 240 450\n"
                                        "wait 100\n"
                                        "screenshot "
                                     << slide
                                     << "\n"
                                        "release 240 450\n"
                                        "wait 1500\n"
                                        "drag 400 600 60 600 150\n"
                                        "wait 900\n"
                                        "expect-log card moved\n"
                                        "ad-end\n"
                                        "expect-log ----------- DEACTIVATE\n";
  const zt::testkit::ProgramRun run =
      zt::testkit::runProgram(ZT_AIRPORT_BINARY, dir_,
                              {"--headless", "--ad", (kSamples / "ads" / package).string(), "--device", "480x854",
                               "--script", "script.txt", "--documents", "docs", "--epoch", "1700000000000"});
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("template ads/" + md5), std::string::npos) << run.output;

  const Shot atRest(rest), scrolled(slide);
  ASSERT_EQ(atRest.width(), 480);
  ASSERT_EQ(scrolled.width(), 480);
  // Card 1's picture (centre 170 above the screen's centre), near its top left corner.
  for (const Shot* shot : {&atRest, &scrolled}) {
    const std::array<int, 3> at = shot->at(240 - 180, 427 - 170 - 130);
    for (size_t k = 0; k < 3; ++k) EXPECT_NEAR(at[k], kFrontCard[k], 12);
  }
  // The text window (the text field's upper part, from y 427 - 67 down) shows coloured text
  // at rest, and the scroll has moved it.
  int lit = 0, changed = 0;
  for (int y = 380; y < 700; ++y)
    for (int x = 30; x < 450; ++x) {
      const std::array<int, 3> a = atRest.at(x, y), b = scrolled.at(x, y);
      lit += a[0] + a[1] + a[2] > 120 ? 1 : 0;
      changed += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 60 ? 1 : 0;
    }
  EXPECT_GT(lit, 5000) << "the text shows";
  EXPECT_GT(changed, 2000) << "the text moved with the finger";
}

}  // namespace
