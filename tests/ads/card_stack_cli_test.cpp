// The card stack ads through the one-template harness (`airport --headless --ad`) on the
// generated sample packages at 480 x 854: each template's screenshot at rest, written where
// every template's goes, its front card where the member puts it, a flick down that throws
// it, and the host's end of the ad. Each run is a child process. Test thread only.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/card_stack.h"
#include "tests/ads/ad_cli_kit.h"
#include "tests/testkit/fixtures.h"
#include "tests/testkit/framework_test.h"
#include "tests/testkit/run_program.h"

namespace {

namespace fs = std::filesystem;
const fs::path& kSamples = zt::adtest::sampleAds();
using zt::adtest::pixelOf;
using zt::adtest::samplePackage;
// Card 1's colour in every sample package (tools/sample_ads/card_stack_samples.cpp).
constexpr std::array<int, 3> kFrontCard{0xE6, 0x39, 0x46};

class CardStackCli : public zt::adtest::AdCliTest {};

TEST_F(CardStackCli, EachTemplateAtRestThenThrownAndEnded) {
  struct Case {
    const char* md5;
    const char* variant;
    double frontCentreY;  // the front card's picture centre: stack y + picture y
  };
  const Case cases[] = {
      {zt::cards::kReferenceMd5, "cards-5", 25 - 15},
      {zt::cards::kTenCardsMd5, "cards-5", 25 - 15},
      {zt::cards::kLogoDeckMd5, "cardy-100", 100},
      {zt::cards::kLogoTenCardsMd5, "a", 25},
      {zt::cards::kWebDeckMd5, "a", 25},
      {zt::cards::kCallDeckMd5, "decoy-settings", 40 - 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.md5) + " " + c.variant);
    const std::string package = samplePackage(c.md5, c.variant);
    ASSERT_FALSE(package.empty()) << "not in the generated samples";
    const std::string shot = zt::testkit::adScreenshotPath(c.md5);
    fs::remove(shot);
    std::ofstream(dir_ / "script.txt") << "wait 3200\n"
                                          "screenshot "
                                       << shot
                                       << "\n"
                                          "expect-tree catalogue\n"
                                          "expect-no-log ERROR\n"
                                          "drag 240 300 240 560 100\n"
                                          "wait 900\n"
                                          "expect-log card moved\n"
                                          "ad-end\n"
                                          "expect-log ----------- DEACTIVATE\n";
    const zt::testkit::ProgramRun run =
        zt::testkit::runProgram(ZT_AIRPORT_BINARY, dir_,
                                {"--headless", "--ad", (kSamples / "ads" / package).string(), "--device", "480x854",
                                 "--script", "script.txt", "--documents", "docs", "--epoch", "1700000000000"});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find(std::string("template ads/") + c.md5), std::string::npos) << run.output;
    // Near the front card's top left corner, inside its border: card 1's colour.
    const std::array<int, 3> at = pixelOf(shot, 240 - 170, static_cast<int>(427 + c.frontCentreY - 230));
    for (size_t k = 0; k < 3; ++k) EXPECT_NEAR(at[k], kFrontCard[k], 12) << shot;
  }
}

}  // namespace
