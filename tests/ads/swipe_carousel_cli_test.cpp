// The swipe carousel ads through the one-template harness (`airport --headless --ad`) on the
// generated sample packages at 480 x 854: each template's screenshot at rest and one in the
// middle of a slide, written where every template's go, item 1 where the member rests it,
// item 2 there after the slide, and the host's end of the ad. Each run is a child process.
// Test thread only.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/swipe_carousel.h"
#include "tests/ads/ad_cli_kit.h"
#include "tests/testkit/framework_test.h"
#include "tests/testkit/run_program.h"

namespace {

namespace fs = std::filesystem;
const fs::path& kSamples = zt::adtest::sampleAds();
using zt::adtest::samplePackage;
// Items 1 and 2's colours in every sample package (tools/sample_ads/swipe_carousel_samples.cpp).
constexpr std::array<int, 3> kItem1{0xE6, 0x39, 0x46};
constexpr std::array<int, 3> kItem2{0x2A, 0x9D, 0x8F};

using zt::adtest::Shot;

bool near(const std::array<int, 3>& a, const std::array<int, 3>& b) { return zt::adtest::nearRgb(a, b, 14); }

// How many pixels of `colour` lie on the column x (vertical) or the row y (horizontal).
int countOnLine(const Shot& shot, bool vertical, int at, const std::array<int, 3>& colour) {
  int n = 0;
  for (int k = 0; k < (vertical ? 854 : 480); ++k) n += near(vertical ? shot.at(at, k) : shot.at(k, at), colour);
  return n;
}

class SwipeCarouselCli : public zt::adtest::AdCliTest {};

TEST_F(SwipeCarouselCli, EachTemplateAtRestMidSlideAndAfter) {
  struct Case {
    const char* md5;
    const char* variant;
    const char* drag;  // the finger's way to the next item
    const char* tree;
    int halfSlideMs;
    bool vertical;
    double restY;  // item 1's centre on the screen, from the top
    bool ends;     // logs the end of the ad
  };
  const Case cases[] = {
      {zt::carousel::kMainMd5, "objects-5", "drag 240 250 240 650 80", "webside", 350, true, 427, true},
      {zt::carousel::kStraightMd5, "rightLeft", "drag 40 427 440 427 80", "webside", 350, false, 427, true},
      {zt::carousel::kTitlesMd5, "objects-3", "drag 440 427 40 427 80", "title 3", 500, false, 427 + 170.67, false},
      {zt::carousel::kGalleryMd5, "objs-5", "drag 440 427 40 427 80", "itemcontainer", 250, false, 427 - 10, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.md5) + " " + c.variant);
    const std::string package = samplePackage(c.md5, c.variant);
    ASSERT_FALSE(package.empty()) << "not in the generated samples";
    const std::string rest = zt::testkit::adScreenshotPath(c.md5);
    const std::string slide = zt::testkit::adScreenshotPath(c.md5).replace(rest.size() - 4, 4, "_slide.png");
    const fs::path after = dir_ / "after.png";
    fs::remove(rest);
    fs::remove(slide);
    std::ofstream(dir_ / "script.txt") << "wait 3200\n"
                                       << "screenshot " << rest << "\n"
                                       << "expect-tree " << c.tree << "\n"
                                       << "expect-no-log ERROR\n"
                                       << c.drag << "\n"
                                       << "wait " << c.halfSlideMs << "\n"
                                       << "screenshot " << slide << "\n"
                                       << "wait 1200\n"
                                       << "screenshot " << after.string() << "\n"
                                       << "ad-end\n"
                                       << (c.ends ? "expect-log ----------- DEACTIVATE\n" : "");
    const zt::testkit::ProgramRun run =
        zt::testkit::runProgram(ZT_AIRPORT_BINARY, dir_,
                                {"--headless", "--ad", (kSamples / "ads" / package).string(), "--device", "480x854",
                                 "--script", "script.txt", "--documents", "docs", "--epoch", "1700000000000"});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find(std::string("template ads/") + c.md5), std::string::npos) << run.output;
    // Near the resting item's top left corner, inside its border.
    const int x = 240 - 170, y = static_cast<int>(c.restY) - 170;
    const Shot atRest(rest), midSlide(slide), afterSlide(after);
    EXPECT_TRUE(near(atRest.at(x, y), kItem1)) << rest;
    EXPECT_TRUE(near(afterSlide.at(x, y), kItem2)) << after;
    // Along the slide's line through that corner: item 1 alone at rest, both halfway, item 2
    // alone after.
    const int line = c.vertical ? x : y;
    EXPECT_GT(countOnLine(atRest, c.vertical, line, kItem1), 100) << rest;
    EXPECT_EQ(countOnLine(atRest, c.vertical, line, kItem2), 0) << rest;
    EXPECT_GT(countOnLine(midSlide, c.vertical, line, kItem1), 20) << slide;
    EXPECT_GT(countOnLine(midSlide, c.vertical, line, kItem2), 20) << slide;
    EXPECT_LT(countOnLine(midSlide, c.vertical, line, kItem1), countOnLine(atRest, c.vertical, line, kItem1)) << slide;
    EXPECT_EQ(countOnLine(afterSlide, c.vertical, line, kItem1), 0) << after;
  }
}

}  // namespace
