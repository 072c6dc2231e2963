// The quiz ad through the one-template harness (`airport --headless --ad`) on its generated
// sample package at 480 x 854: the screenshot at rest, then three answers and the logo's
// turn to the info side with the chosen product ("_play"), then the host's end of the ad.
// Each run is a child process. Test thread only.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ads/quiz.h"
#include "tests/ads/ad_cli_kit.h"
#include "tests/testkit/fixtures.h"
#include "tests/testkit/framework_test.h"
#include "tests/testkit/run_program.h"

namespace {

namespace fs = std::filesystem;
using zt::adtest::nearRgb;
using zt::adtest::Shot;

class QuizCli : public zt::adtest::AdCliTest {};

TEST_F(QuizCli, AtRestThenAnsweredAndTurned) {
  const std::string package = zt::adtest::samplePackage(zt::quiz::kQuizMd5, "standard");
  ASSERT_FALSE(package.empty()) << "not in the generated samples";
  const std::string rest = zt::testkit::adScreenshotPath(zt::quiz::kQuizMd5);
  const std::string play = rest.substr(0, rest.size() - 4) + "_play.png";
  fs::remove(rest);
  fs::remove(play);
  // Choices 1, 5 and 9 (score 6: product 2), then the logo at y 363.
  std::ofstream(dir_ / "script.txt") << "wait 500\n"
                                     << "screenshot " << rest << "\n"
                                     << "expect-no-log ERROR\n"
                                     << "tap 90 378\nwait 100\ntap 240 528\nwait 100\ntap 390 678\nwait 400\n"
                                     << "tap 240 790\nwait 900\n"
                                     << "screenshot " << play << "\n"
                                     << "expect-log CLICK true\n"
                                     << "ad-end\n"
                                     << "expect-log ----------- DEACTIVATE\n";
  const zt::testkit::ProgramRun run =
      zt::testkit::runProgram(ZT_AIRPORT_BINARY, dir_,
                              {"--headless", "--ad", (zt::adtest::sampleAds() / "ads" / package).string(), "--device",
                               "480x854", "--script", "script.txt", "--documents", "docs", "--epoch", "1700000000000"});
  EXPECT_EQ(run.status, 0) << run.output;
  const Shot atRest(rest);
  EXPECT_TRUE(nearRgb(atRest.at(90 - 40, 378 + 40), {0xA8, 0xDA, 0xDC}, 12)) << "choice 1 " << rest;
  EXPECT_TRUE(nearRgb(atRest.at(20, 100), {0x45, 0x7B, 0x9D}, 12)) << "the quiz background " << rest;
  const Shot turned(play);
  EXPECT_TRUE(nearRgb(turned.at(20, 100), {0x26, 0x46, 0x53}, 12)) << "the info side " << play;
  EXPECT_TRUE(nearRgb(turned.at(240 - 60, 477 + 100), {0x06, 0xD6, 0xA0}, 12)) << "a product " << play;
}

}  // namespace
