// The drifting slideshow ads through the one-template harness (`airport --headless --ad`) on
// the generated sample packages at 480 x 854: each template's screenshot at rest, written where
// every template's goes, and one after its first motion: the reference member mid-fade (its
// quick sample), the others drifted, and the sliding texts changed. Each run is a child
// process. Test thread only.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>

#include "ads/slideshow.h"
#include "tests/ads/ad_cli_kit.h"
#include "tests/testkit/framework_test.h"
#include "tests/testkit/run_program.h"

namespace {

namespace fs = std::filesystem;
using zt::adtest::nearRgb;
using zt::adtest::Rgb;
using zt::adtest::samplePackage;
using zt::adtest::Shot;

// Colours of tools/sample_ads/slideshow_samples.cpp.
constexpr Rgb kBackdrop1{0xE6, 0x39, 0x46}, kBackdrop2{0x2A, 0x9D, 0x8F};
constexpr Rgb kBackdrop5{0x8E, 0x44, 0xAD}, kText1{0xF1, 0xC4, 0x0F}, kText2{0x16, 0xA0, 0x85};
constexpr Rgb kBlack{0, 0, 0}, kBorder{0x1A, 0x1A, 0x1A};  // every sample picture's 4-pixel border

class SlideshowCli : public zt::adtest::AdCliTest {
 protected:
  // Runs template `md5`'s sample `variant`: a screenshot at rest after `restMs`, another named
  // `what` at `actionMs`; true when the run went well.
  bool run(const char* md5, const char* variant, int restMs, int actionMs, const char* what) {
    const std::string package = samplePackage(md5, variant);
    EXPECT_FALSE(package.empty()) << "not in the generated samples";
    if (package.empty()) return false;
    rest_ = zt::testkit::adScreenshotPath(md5);
    after_ = rest_.substr(0, rest_.size() - 4) + "_" + what + ".png";
    fs::remove(rest_);
    fs::remove(after_);
    std::ofstream(dir_ / "script.txt") << "wait " << restMs << "\nscreenshot " << rest_ << "\nwait "
                                       << actionMs - restMs << "\nscreenshot " << after_
                                       << "\nexpect-tree parallax container\nexpect-no-log ERROR\n"
                                          "expect-no-log WARNING: ad parameter\nad-end\n";
    const zt::testkit::ProgramRun r = zt::testkit::runProgram(
        ZT_AIRPORT_BINARY, dir_,
        {"--headless", "--ad", (zt::adtest::sampleAds() / "ads" / package).string(), "--device", "480x854", "--script",
         "script.txt", "--documents", "docs", "--epoch", "1700000000000"});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find(std::string("template ads/") + md5), std::string::npos) << r.output;
    return r.status == 0;
  }
  std::string rest_, after_;
};

TEST_F(SlideshowCli, TheReferenceMemberAtRestThenMidFade) {
  ASSERT_TRUE(run(zt::slides::kReferenceMd5, "change-500", 300, 1000, "midfade"));
  const Shot rest(rest_), mid(after_);
  EXPECT_TRUE(nearRgb(rest.at(60, 200), kBackdrop1, 10)) << "backdrop 1 stands";
  EXPECT_TRUE(nearRgb(rest.at(240, 20), {0x1D, 0x35, 0x57}, 10)) << "the mask's band";
  EXPECT_TRUE(nearRgb(rest.at(148, 427 + 360), {0xFF, 0xD1, 0x66}, 10)) << "the logo at logoy";
  // Half way through the fade both backdrops are at a quarter: backdrop 2 over a quarter of
  // backdrop 1, over black.
  const Rgb expected{static_cast<int>(0.25 * kBackdrop2[0] + 0.1875 * kBackdrop1[0]),
                     static_cast<int>(0.25 * kBackdrop2[1] + 0.1875 * kBackdrop1[1]),
                     static_cast<int>(0.25 * kBackdrop2[2] + 0.1875 * kBackdrop1[2])};
  const Rgb at = mid.at(60, 200);
  EXPECT_TRUE(nearRgb(at, expected, 25)) << at[0] << "," << at[1] << "," << at[2];
  EXPECT_FALSE(nearRgb(at, kBackdrop1, 60));
  EXPECT_FALSE(nearRgb(at, kBackdrop2, 60));
}

TEST_F(SlideshowCli, TheTwoBackdropMembersAtRestThenDrifted) {
  for (const char* md5 : {zt::slides::kPairMd5, zt::slides::kPairLowMd5, zt::slides::kPairFixedMd5}) {
    SCOPED_TRACE(md5);
    ASSERT_TRUE(run(md5, "a", 300, 1500, "drift"));
    const Shot rest(rest_), drifted(after_);
    EXPECT_TRUE(nearRgb(rest.at(0, 300), kBorder, 10)) << "the backdrop's border on the edge";
    EXPECT_TRUE(nearRgb(rest.at(12, 300), kBackdrop1, 10));
    EXPECT_TRUE(nearRgb(drifted.at(0, 300), kBlack, 10)) << "moved right by about 2";
    EXPECT_TRUE(nearRgb(drifted.at(12, 300), kBackdrop1, 10));
  }
}

TEST_F(SlideshowCli, TheCloudsMemberAtRestThenDrifted) {
  ASSERT_TRUE(run(zt::slides::kCloudsMd5, "a", 300, 2000, "drift"));
  const Shot rest(rest_), drifted(after_);
  EXPECT_TRUE(nearRgb(rest.at(0, 300), kBorder, 10)) << "the backdrop's border on the edge";
  EXPECT_TRUE(nearRgb(rest.at(24, 300), kBackdrop2, 10)) << "the second backdrop shows first";
  EXPECT_TRUE(nearRgb(drifted.at(1, 300), kBlack, 10)) << "moved right by about 3.5";
  EXPECT_TRUE(nearRgb(drifted.at(1, 600), kBlack, 10));
  EXPECT_TRUE(nearRgb(rest.at(240, 427), {0xFF, 0xD1, 0x66}, 10)) << "the logo in the middle";
}

TEST_F(SlideshowCli, TheSlidingTextMemberAtRestThenItsSecondText) {
  ASSERT_TRUE(run(zt::slides::kSlidingTextMd5, "a", 300, 4200, "text2"));
  const Shot rest(rest_), changed(after_);
  EXPECT_TRUE(nearRgb(rest.at(50, 375), kText1, 10)) << "text 1 first";
  EXPECT_TRUE(nearRgb(changed.at(50, 375), kText2, 10)) << "text 2 from 4000 ms";
  EXPECT_TRUE(nearRgb(rest.at(240, 800), {0x1D, 0x35, 0x57}, 10)) << "the front overlay";
  EXPECT_TRUE(nearRgb(rest.at(20, 100), kBackdrop5, 10));
}

}  // namespace
