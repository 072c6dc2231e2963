// The centre-item carousels through the one-template harness (`airport --headless --ad`) on
// the generated sample packages at 480 x 854: each template's screenshot at rest, written where
// every template's goes, with item 1 where the member puts it, and one in the middle of a
// slide that has moved it away; then the host's end of the ad. Each run is a child process.
// Test thread only.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/centre_carousel.h"
#include "tests/ads/ad_cli_kit.h"
#include "tests/testkit/fixtures.h"
#include "tests/testkit/framework_test.h"
#include "tests/testkit/run_program.h"

namespace {

namespace fs = std::filesystem;
const fs::path& kSamples = zt::adtest::sampleAds();
using zt::adtest::pixelOf;
using zt::adtest::samplePackage;
// Item 1's colour in every sample package (tools/sample_ads/centre_carousel_samples.cpp).
constexpr std::array<int, 3> kItemOne{0xE6, 0x39, 0x46};

bool near(const std::array<int, 3>& a, const std::array<int, 3>& b) { return zt::adtest::nearRgb(a, b, 12); }

class CentreCarouselCli : public zt::adtest::AdCliTest {};

TEST_F(CentreCarouselCli, EachTemplateAtRestAndMidSlide) {
  struct Case {
    const char* md5;
    const char* variant;
    const char* drag;       // the gesture that moves item 1 away
    int cornerX, cornerY;   // inside item 1's top left corner at rest, in device pixels
    bool deactivationLine;  // the member logs its end
  };
  const Case cases[] = {
      // Scale 0.9: 324 units across, centred.
      {zt::centre::kMainMd5, "objects-13", "drag 400 427 80 427 100", 240 - 162 + 12, 427 - 162 + 12, true},
      // Scale 1 at y 46.
      {zt::centre::kWideArcMd5, "objects-5", "drag 80 427 400 427 100", 240 - 180 + 12, 427 + 46 - 180 + 12, false},
      // Stair 0 at y 26 in the container at y 75.
      {zt::centre::kStaircaseMd5, "objects-5", "drag 240 300 240 560 100", 240 - 180 + 12, 427 + 101 - 180 + 12, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.md5) + " " + c.variant);
    const std::string package = samplePackage(c.md5, c.variant);
    ASSERT_FALSE(package.empty()) << "not in the generated samples";
    const std::string rest = zt::testkit::adScreenshotPath(c.md5);
    const std::string slide = rest.substr(0, rest.size() - 4) + "_slide.png";
    fs::remove(rest);
    fs::remove(slide);
    std::ofstream(dir_ / "script.txt") << "wait 5200\n"
                                       << "screenshot " << rest << "\n"
                                       << "expect-tree itemcontainer\n"
                                       << "expect-no-log ERROR\n"
                                       << c.drag << "\n"
                                       << "wait 200\n"
                                       << "screenshot " << slide << "\n"
                                       << "wait 900\n"
                                       << "ad-end\n"
                                       << (c.deactivationLine ? "expect-log ----------- DEACTIVATE\n" : "");
    const zt::testkit::ProgramRun run =
        zt::testkit::runProgram(ZT_AIRPORT_BINARY, dir_,
                                {"--headless", "--ad", (kSamples / "ads" / package).string(), "--device", "480x854",
                                 "--script", "script.txt", "--documents", "docs", "--epoch", "1700000000000"});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find(std::string("template ads/") + c.md5), std::string::npos) << run.output;
    const std::array<int, 3> atRest = pixelOf(rest, c.cornerX, c.cornerY);
    EXPECT_TRUE(near(atRest, kItemOne)) << rest << ": " << atRest[0] << "," << atRest[1] << "," << atRest[2];
    const std::array<int, 3> moving = pixelOf(slide, c.cornerX, c.cornerY);
    EXPECT_NE(moving[0], -1) << slide;
    EXPECT_FALSE(near(moving, kItemOne)) << slide << ": item 1 has left its place";
  }
}

}  // namespace
