// The turntable ad built from a package made in the test: which frame a turn position shows
// (the wrap at both ends, huge and non-finite readings), the steady turn and its pace at half
// the frame rate, the flips between banner and back side, the badge's beat and a missing frame.
// Test thread only.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "ads/turntable.h"
#include "framework/core/globals.h"
#include "tests/ads/motion_ad_fixture.h"

namespace zt::turntable {
namespace {

using motion_test::png;
using motion_test::ZipEntry;

// Every picture, frame n in a colour of its own; `missing` left out (-1: none).
std::vector<ZipEntry> package(int missing = -1) {
  std::vector<ZipEntry> e{png("bg.jpg", 480, 854, 30, 50, 90), png("tab_button.jpg", 200, 80, 255, 255, 255),
                          png("backside.jpg", 480, 854, 90, 20, 20)};
  for (int n = 0; n < kFrameCount; ++n)
    if (n != missing) e.push_back(png(frameName(n), 40, 40, static_cast<uint8_t>(6 * n), 100, 200));
  return e;
}

class Turntable : public motion_test::MotionAd {
 protected:
  void SetUp() override {
    MotionAd::SetUp();
    registerTurntableAds();
  }
  frame_holder& frames() { return dynamic_cast<frame_holder&>(node("frames")); }
  // The shown frames' numbers; exactly one is shown at any time.
  std::vector<int> shownFrames() {
    std::vector<int> out;
    for (size_t k = 0; k < frames().children.size(); ++k)
      if (frames().children[k]->visible) out.push_back(static_cast<int>(k));
    return out;
  }
};

TEST_F(Turntable, ATurnPositionShowsItsFrameAndStaysInRange) {
  struct Case {
    const char* what;
    double position;  // reached in one frame, the gyroscope reading 4 x position
    int frame;
    double wrapped;
  };
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  // The floored modulo into [-18, 19) of a huge position, by whole turns of 37.
  const double farAbove = 1e9 - 37 * std::floor((1e9 + 18) / 37);
  const double farBelow = -1e9 - 37 * std::floor((-1e9 + 18) / 37);
  const Case cases[] = {
      {"at rest", 0, 18, 0},
      {"just below 19", 18.99, 36, 18.99},
      {"19 wraps to -18", 19, 0, -18},
      {"just below -18 wraps to just below 19", -18.01, 36, 18.99},
      {"far beyond one wrap", 1e9, 19, farAbove},
      {"far below", -1e9, 17, farBelow},
      {"NaN is ignored", kNaN, 18, 0},
      {"infinity is ignored", kInf, 18, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    build(kTurntableMd5, package());
    gyroscope(4 * c.position);
    frame();
    gyroscope(0);
    frame();
    EXPECT_EQ(shownFrames(), std::vector<int>{c.frame});
    EXPECT_EQ(frames().selectedimage, c.frame + 1);
    EXPECT_NEAR(frames().imageno, c.wrapped, 1e-6);
  }
}

// Positions whose remainder rounds onto the range's ends still give a frame of 0..36.
TEST_F(Turntable, PositionsAtTheEdgesOfRoundingStayInRange) {
  for (const double p : {-18.0, std::nextafter(-18.0, -19.0), -18 - 1e-15, std::nextafter(19.0, 0.0), 19.0,
                         37.0 * 3 + 19, -37.0 * 5 - 18, 1e300, -1e300, 5e-324}) {
    SCOPED_TRACE(p);
    const double w = wrapPosition(p);
    EXPECT_GE(w, -18);
    EXPECT_LT(w, 19);
    EXPECT_GE(frameNumber(p), 0);
    EXPECT_LE(frameNumber(p), 36);
  }
  EXPECT_EQ(frameNumber(19.0), 0);
  EXPECT_EQ(frameNumber(-18.0), 0);
  EXPECT_EQ(frameNumber(18.999999), 36);
  EXPECT_EQ(turned(3, std::numeric_limits<double>::quiet_NaN()), 3);
  EXPECT_EQ(turned(3, std::numeric_limits<double>::infinity()), 3);
}

TEST_F(Turntable, ASteadyTurnStepsOnAtAPaceThatFollowsTheFrameRate) {
  build(kTurntableMd5, package());
  frame();
  EXPECT_EQ(shownFrames(), std::vector<int>{18});
  runMs(480);
  EXPECT_EQ(frames().imageno, 0) << "at rest the frame stays";

  gyroscope(0.4);  // a tenth of a frame each frame
  runMs(960);      // 60 frames of 16 ms
  const double atFullRate = frames().imageno;
  EXPECT_NEAR(atFullRate, 6, 1e-9);
  EXPECT_EQ(shownFrames(), std::vector<int>{24});
  for (int k = 0; k < 30; ++k) {  // the same 960 ms at half the frame rate
    advanceMs(16);
    frame();
  }
  EXPECT_NEAR(frames().imageno - atFullRate, atFullRate / 2, 1e-9);
  EXPECT_EQ(shownFrames(), std::vector<int>{27});

  gyroscope(-0.8);  // the other way, past frame 0 on to frame 36 and below
  runMs(16 * 150);  // 9 - 30 = -21, wrapped to 16
  EXPECT_NEAR(frames().imageno, 16, 1e-9);
  EXPECT_EQ(shownFrames(), std::vector<int>{34});
}

TEST_F(Turntable, ATapFlipsToTheBackAndBackAndADoubleTapStartsOneFlip) {
  build(kTurntableMd5, package());
  object& flippable = node("flippable");
  object& banner = node("banner side");
  object& back = node("back side");
  runMs(32);
  EXPECT_TRUE(banner.active);
  EXPECT_FALSE(back.active) << "the back side takes no taps before a flip to it";
  EXPECT_DOUBLE_EQ(back.rotate.y, std::numbers::pi);

  tapAt(240, 300);
  tapAt(240, 300);  // the second tap of a double tap, while the turn runs
  EXPECT_EQ(count("bannerside click"), 1);
  EXPECT_EQ(count("backside click"), 0);
  EXPECT_FALSE(banner.active);
  EXPECT_FALSE(back.active) << "no side takes taps during the turn";
  runMs(1000);
  EXPECT_EQ(flippable.rotate.y, std::numbers::pi);
  EXPECT_TRUE(back.active);
  runMs(1000);
  EXPECT_EQ(flippable.rotate.y, std::numbers::pi) << "one flip only";
  EXPECT_TRUE(flippable.anim.animations() == 0);

  gyroscope(4);  // the turn goes on while the back side shows
  frame();
  gyroscope(0);
  EXPECT_EQ(shownFrames(), std::vector<int>{19});

  tapAt(240, 300);
  EXPECT_EQ(count("backside click"), 1);
  EXPECT_EQ(count("bannerside click"), 1);
  runMs(1100);
  EXPECT_EQ(flippable.rotate.y, 0);
  EXPECT_TRUE(banner.active);
  EXPECT_FALSE(back.active);
}

TEST_F(Turntable, TheBadgeBeatsTwiceEveryCycle) {
  build(kTurntableMd5, package());
  const double built = now();
  object& badge = *node("banner side").children.back();
  EXPECT_DOUBLE_EQ(badge.position.y, screenHeight / 4);
  // The scale's peaks (above 1.09) over two cycles of 1980 ms, by frame.
  int peaks = 0;
  bool high = false;
  double quietMax = 0;
  for (double t = 0; t < 2 * 1980; t += 16) {
    frame();
    const bool nowHigh = badge.scale.x > 1.09;
    peaks += nowHigh && !high ? 1 : 0;
    high = nowHigh;
    // 980 ms of beats, then the 1000 ms timer (a frame late at most per leg).
    const double inCycle = std::fmod(now() - built, 1980);
    if (inCycle > 1300 && inCycle < 1900) quietMax = std::max(quietMax, std::abs(badge.scale.x - 1));
    EXPECT_LE(badge.scale.x, 1.1 + 1e-9);
  }
  EXPECT_EQ(peaks, 4);
  EXPECT_EQ(quietMax, 0) << "the badge rests during the timer";
}

TEST_F(Turntable, AMissingFrameIsTheGreyPlaceholderOnlyWhileSelected) {
  build(kTurntableMd5, package(20));
  EXPECT_TRUE(logged("ERROR: image could not be loaded: " + frameName(20)));
  object& placeholder = *frames().children[20];
  EXPECT_FALSE(placeholder.visible);
  gyroscope(8);  // two frames a frame: 18 to 20
  frame();
  gyroscope(0);
  EXPECT_EQ(shownFrames(), std::vector<int>{20});
  EXPECT_TRUE(placeholder.visible);
  gyroscope(4);
  frame();
  EXPECT_FALSE(placeholder.visible);
}

}  // namespace
}  // namespace zt::turntable
