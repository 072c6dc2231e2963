// The mesh showrooms through the one-template harness (`airport --headless --ad`) on the
// generated sample packages at 480 x 854: each template's screenshot at rest, written where
// every template's goes, and one in play (the model pressed, zoomed and turned). Each run is a
// child process. Test thread only.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ads/mesh_showroom.h"
#include "tests/ads/ad_cli_kit.h"
#include "tests/testkit/framework_test.h"
#include "tests/testkit/run_program.h"

namespace {

namespace fs = std::filesystem;
using zt::adtest::nearRgb;
using zt::adtest::Rgb;
using zt::adtest::Shot;

// The sample colours (tools/sample_ads/mesh_samples.cpp).
constexpr Rgb kBackdrop{0x1D, 0x35, 0x57};
constexpr Rgb kClip[4] = {{0xE6, 0x39, 0x46}, {0x2A, 0x9D, 0x8F}, {0xF4, 0xA2, 0x61}, {0x45, 0x7B, 0x9D}};

class ShowroomCli : public zt::adtest::AdCliTest {
 protected:
  // Runs the sample of `md5` (`variant`): rest screenshot after `restMs`, then `play` (script
  // lines) and the play screenshot. Leaves the two paths in rest_ and play_.
  void run(const char* md5, const char* variant, int restMs, const std::string& play) {
    const std::string package = zt::adtest::samplePackage(md5, variant);
    ASSERT_FALSE(package.empty()) << "not in the generated samples";
    rest_ = zt::testkit::adScreenshotPath(md5);
    play_ = rest_.substr(0, rest_.size() - 4) + "_play.png";
    fs::remove(rest_);
    fs::remove(play_);
    std::ofstream(dir_ / "script.txt") << "wait " << restMs << "\nscreenshot " << rest_ << "\n"
                                       << play << "screenshot " << play_ << "\nexpect-no-log ERROR\n";
    const zt::testkit::ProgramRun run = zt::testkit::runProgram(
        ZT_AIRPORT_BINARY, dir_,
        {"--headless", "--ad", (zt::adtest::sampleAds() / "ads" / package).string(), "--device", "480x854", "--script",
         "script.txt", "--documents", "docs", "--epoch", "1700000000000"});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find(std::string("template ads/") + md5), std::string::npos) << run.output;
  }
  std::string rest_, play_;
};

TEST_F(ShowroomCli, TheShowroomModelRestsAtTheCentreAndZoomsWhenPressed) {
  run(zt::showroom::kShowroomMd5, "right", 4500, "press 240 427\nmove 250 427\nwait 700\n");
  const Shot atRest(rest_), inPlay(play_);
  ASSERT_EQ(atRest.width(), 480) << rest_;
  ASSERT_EQ(inPlay.width(), 480) << play_;
  EXPECT_FALSE(nearRgb(atRest.at(240, 427), kBackdrop, 30)) << "the model at the centre";
  // Below the backdrop's label, beside the cube at rest, inside the zoomed one.
  EXPECT_TRUE(nearRgb(atRest.at(240 + 115, 500), kBackdrop, 30)) << "beside the model at rest";
  EXPECT_FALSE(nearRgb(inPlay.at(240 + 115, 500), kBackdrop, 30)) << "the zoomed model reaches there";
}

TEST_F(ShowroomCli, TheVideoShowroomShowsItsClipOnTheModel) {
  // The model rests 50 units above the centre; the press turns it toward a target.
  run(zt::showroom::kVideoShowroomMd5, "a", 4500, "press 240 377\nmove 360 377\nwait 700\n");
  const Shot atRest(rest_), inPlay(play_);
  ASSERT_EQ(atRest.width(), 480) << rest_;
  ASSERT_EQ(inPlay.width(), 480) << play_;
  const Rgb centre = atRest.at(240, 377);
  bool clipColour = false;
  for (const Rgb& q : kClip) clipColour = clipColour || nearRgb(centre, q, 40);
  EXPECT_TRUE(clipColour) << "a colour of the clip on the model, not grey shading";
  EXPECT_FALSE(nearRgb(inPlay.at(240, 377), kBackdrop, 30)) << "the model still there in play";
}

}  // namespace
