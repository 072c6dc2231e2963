// The photo strip stack through the one-template harness (`airport --headless --ad`) on the
// generated sample packages at 480 x 854: the screenshot at rest and one in the middle of a
// photo slide, written where every template's go, then a throw and the host's end of the
// ad; and the package without its mask. Each run is a child process. Test thread only.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "ads/photo_strip_stack.h"
#include "tests/ads/ad_cli_kit.h"
#include "tests/testkit/fixtures.h"
#include "tests/testkit/framework_test.h"
#include "tests/testkit/run_program.h"

namespace {

namespace fs = std::filesystem;
const fs::path& kSamples = zt::adtest::sampleAds();
using zt::adtest::pixelOf;
// Photos 1 and 2 of every card in the samples (tools/sample_ads/photo_strip_samples.cpp).
constexpr std::array<int, 3> kPhoto1{0xE6, 0x39, 0x46};
constexpr std::array<int, 3> kPhoto2{0x2A, 0x9D, 0x8F};

// A point of the front card's header (column, row from its top left) in the screenshot: the
// front card stands at scale 0.95 about the screen's centre.
std::array<int, 2> onScreen(double column, double row) {
  return {static_cast<int>(240 + (column - 240) * 0.95), static_cast<int>(427 + (row - 427) * 0.95)};
}

void expectColour(const fs::path& shot, std::array<int, 2> at, std::array<int, 3> colour) {
  const std::array<int, 3> px = pixelOf(shot, at[0], at[1]);
  for (size_t k = 0; k < 3; ++k) EXPECT_NEAR(px[k], colour[k], 14) << shot << " at " << at[0] << "," << at[1];
}

class PhotoStripCli : public zt::adtest::AdCliTest {
 protected:
  zt::testkit::ProgramRun run(const std::string& variant, const std::string& script) {
    const std::string package = zt::adtest::samplePackage(zt::photostrip::kPhotoStripMd5, variant);
    EXPECT_FALSE(package.empty()) << variant << " is not in the generated samples";
    std::ofstream(dir_ / "script.txt") << script;
    return zt::testkit::runProgram(ZT_AIRPORT_BINARY, dir_,
                                   {"--headless", "--ad", (kSamples / "ads" / package).string(), "--device", "480x854",
                                    "--script", "script.txt", "--documents", "docs", "--epoch", "1700000000000"});
  }
};

TEST_F(PhotoStripCli, AtRestAndMidSlideThenThrownAndEnded) {
  const std::string rest = zt::testkit::adScreenshotPath(zt::photostrip::kPhotoStripMd5);
  const std::string slide = rest.substr(0, rest.size() - 4) + "_slide.png";
  fs::remove(rest);
  fs::remove(slide);
  const zt::testkit::ProgramRun r = run("a",
                                        "wait 500\n"
                                        "screenshot " +
                                            rest +
                                            "\n"
                                            "expect-tree cardstack\n"
                                            "expect-tree callside\n"
                                            "expect-no-log ERROR\n"
                                            "drag 400 300 100 300 100\n"
                                            "wait 300\n"
                                            "screenshot " +
                                            slide +
                                            "\n"
                                            "expect-log anim started\n"
                                            "wait 900\n"
                                            "drag 240 300 240 560 100\n"
                                            "wait 900\n"
                                            "expect-log card moved\n"
                                            "ad-end\n");
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find(std::string("template ads/") + zt::photostrip::kPhotoStripMd5), std::string::npos)
      << r.output;
  // At rest photo 1 fills the window across the card.
  expectColour(rest, onScreen(60, 110), kPhoto1);
  expectColour(rest, onScreen(420, 110), kPhoto1);
  // Half way through the slide photo 1 leaves on the left while photo 2 comes in.
  expectColour(slide, onScreen(90, 110), kPhoto1);
  expectColour(slide, onScreen(440, 110), kPhoto2);
}

TEST_F(PhotoStripCli, WithoutTheMaskTheAdStillRuns) {
  const zt::testkit::ProgramRun r = run("no-mask",
                                        "wait 500\n"
                                        "expect-log ERROR: image could not be loaded: mask.png\n"
                                        "drag 400 300 100 300 100\n"
                                        "wait 900\n"
                                        "expect-log anim started\n"
                                        "ad-end\n");
  EXPECT_EQ(r.status, 0) << r.output;
}

}  // namespace
