// The gravity level ad built from a package made in the test: the target angle of a reading,
// the short way across the seam, the capped step of its approach law, frames without a
// reading, non-finite readings, and the accelerometer it stops at its end only while it is
// still the one it started. Test thread only.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "ads/gravity_level.h"
#include "framework/device/sensors2.h"
#include "tests/ads/motion_ad_fixture.h"

namespace zt::level {
namespace {

using motion_test::png;
constexpr double kPi = std::numbers::pi;

class GravityLevel : public motion_test::MotionAd {
 protected:
  void SetUp() override {
    MotionAd::SetUp();
    registerGravityLevelAds();
  }
  void buildLevel() { build(kGravityLevelMd5, {png("beer.jpg", 120, 200, 240, 170, 0)}); }
  double angle() { return root_->children.at(0)->rotate.z; }
  // Frames until the picture has settled on its target.
  void settle() { runMs(16 * 450); }
};

TEST_F(GravityLevel, TheTargetPointsThePictureDownTheWayGravityPulls) {
  struct Case {
    const char* what;
    double x, y, target;
  };
  const Case cases[] = {
      {"upright", 0, 9.8, 0},
      {"x negative", -9.8, 0, kPi / 2},
      {"upside down", 0, -9.8, kPi},
      {"x positive, y a little positive: the seam's low side", 9.8, 0.1, -kPi / 2 + std::atan2(0.1, 9.8)},
      {"x positive, y a little negative: the seam's high side", 9.8, -0.1, 3 * kPi / 2 - std::atan2(0.1, 9.8)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(targetAngle(c.x, c.y), c.target, 1e-12);
    buildLevel();
    accelerometer(c.x, c.y);
    settle();
    EXPECT_NEAR(angle(), c.target, 2e-4);
  }
}

TEST_F(GravityLevel, RockingAcrossTheSeamTurnsTheShortWay) {
  buildLevel();
  accelerometer(9.8, 0.5);
  settle();
  const double start = angle();
  EXPECT_NEAR(start, targetAngle(9.8, 0.5), 1e-4);
  clearLog();
  for (int rock = 0; rock < 3; ++rock) {
    for (const double y : {-0.5, 0.5}) {
      SCOPED_TRACE(std::to_string(rock) + (y < 0 ? " over to the high side" : " back to the low side"));
      accelerometer(9.8, y);
      const double t = targetAngle(9.8, y);
      for (int k = 0; k < 60; ++k) {
        frame();
        // The short way: 0.1 rad across the seam; the long way would be nearly 2 pi.
        ASSERT_LT(std::abs(angle() - t), 0.11) << "frame " << k;
      }
    }
  }
  EXPECT_EQ(std::count_if(logLines().begin(), logLines().end(), [](auto& l) { return l.starts_with("case 2 "); }), 3);
  EXPECT_EQ(std::count_if(logLines().begin(), logLines().end(), [](auto& l) { return l.starts_with("case 1 "); }), 3);
  EXPECT_NEAR(angle(), start, 0.05) << "the angle does not wind up by turns";
}

TEST_F(GravityLevel, OneStepIsCappedAtOneAndAHalfRadiansPer16_66Ms) {
  struct Case {
    double dtMs, step;
  };
  // Far from the target the share of the distance exceeds the cap of 150 hundredths per 16.66 ms.
  const Case cases[] = {{16.66, 1.5}, {33.32, 3.0}, {8.33, 0.75}, {500, 1.5 * 100 / 16.66}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dtMs);
    level_state s{.angle = 100, .targetrotate = kPi / 2};
    levelFrame(s, {.x = -9.8, .y = 0, .z = 0, .present = true}, c.dtMs);
    EXPECT_NEAR(s.angle, 100 - c.step, 1e-9);
  }
  // Near the target the share applies: dt / 666.4 of the distance.
  level_state s{.angle = 0, .targetrotate = 0};
  levelFrame(s, {.x = -9.8, .y = 0, .z = 0, .present = true}, 16.66);
  EXPECT_NEAR(s.angle, kPi / 2 * 16.66 / 666.4, 1e-12);
}

TEST_F(GravityLevel, AFrameWithoutAReadingKeepsTheAngleAndTheRememberedTarget) {
  level_state s{.angle = 4.5, .targetrotate = 4.6};
  levelFrame(s, {}, 16);
  EXPECT_EQ(s.angle, 4.5);
  ASSERT_TRUE(s.targetrotate);
  EXPECT_EQ(*s.targetrotate, 4.6);
  // The remembered target is still the high side's, so the next reading crosses the seam.
  levelFrame(s, {.x = 9.8, .y = 0.5, .z = 0, .present = true}, 16);
  EXPECT_TRUE(std::any_of(logLines().begin(), logLines().end(), [](auto& l) { return l.starts_with("case 1 "); }));
  EXPECT_LT(s.angle, 0);

  // In the ad: the shared sensor stopped by someone else reads nothing; the picture holds.
  buildLevel();
  accelerometer(-9.8, 0);
  runMs(16 * 20);
  const double held = angle();
  sensors2::stopAccelerometer();
  runMs(16 * 20);
  EXPECT_EQ(angle(), held);
  EXPECT_TRUE(host().continuousRendering()) << "the repaint is still requested";
}

TEST_F(GravityLevel, NonFiniteReadingsLeaveTheStateFinite) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  buildLevel();
  accelerometer(-9.8, 0);
  runMs(16 * 20);
  for (const std::array<double, 2> bad : {std::array<double, 2>{kNaN, kNaN}, {kInf, 1}, {-kInf, kInf}, {kNaN, 9.8}}) {
    SCOPED_TRACE(std::to_string(bad[0]) + ", " + std::to_string(bad[1]));
    accelerometer(bad[0], bad[1]);
    runMs(16 * 5);
    EXPECT_TRUE(std::isfinite(angle()));
  }
  accelerometer(0, 9.8);
  settle();
  EXPECT_NEAR(angle(), 0, 1e-3) << "a good reading after bad ones is followed";
}

TEST_F(GravityLevel, TheAdsEndStopsTheAccelerometerItStartedButNotOneStartedSince) {
  buildLevel();
  ASSERT_NE(sensors2::current(), nullptr);
  EXPECT_EQ(host().sensors().running(), 1u);
  endAd();
  EXPECT_EQ(sensors2::current(), nullptr);
  EXPECT_EQ(host().sensors().running(), 0u);
  const std::vector<std::string>& calls = host().sensors().calls();
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[calls.size() - 2].rfind("disable", 0), 0u) << calls[calls.size() - 2];
  EXPECT_EQ(calls.back().rfind("stop", 0), 0u) << calls.back();

  // Another page's sensor, started after the ad's, is left running.
  buildLevel();
  sensors2::startAccelerometer(sensors2::GYROSCOPE);
  endAd();
  EXPECT_NE(sensors2::current(), nullptr);
  EXPECT_EQ(host().sensors().running(), 1u);
}

}  // namespace
}  // namespace zt::level
