// The penalty kick in process on the 16 ms frame clock: three scored throws bring the end
// page, save turns the coupon for good, play again starts a new game; a short screen still
// lets a throw score; the slingshot's neutral throw; a long pause moves no ball; a goalie
// rebound ends as a miss. Test thread only.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "ads/throw_physics.h"
#include "framework/core/scene.h"
#include "tests/ads/throw_game_fixture.h"

namespace zt::throwgame::test {
namespace {

class PenaltyKick : public ThrowGame {
 protected:
  void SetUp() override { ThrowGame::SetUp(); }
  void buildPenalty() { build(kPenaltyMd5, penaltyPackage()); }
  // A throw to the left of the goal, timed so that the goalie is on the right when it
  // comes down onto the goal line.
  void scoringThrow() {
    waitGoalieRightThrough(0);
    aimAndThrow(44, 40);
    runMs(2000);
  }
};

TEST_F(PenaltyKick, ThreeScoresShowTheEndPageWhoseButtonsSaveAndPlayAgain) {
  buildPenalty();
  EXPECT_TRUE(logged("reset()"));
  for (int k = 1; k <= 3; ++k) {
    SCOPED_TRACE(k);
    scoringThrow();
    EXPECT_TRUE(logged("collect()"));
    EXPECT_FALSE(logged("explode()"));
    EXPECT_EQ(marksShown(), k);
  }
  EXPECT_TRUE(logged("---------------- CAN POCKET ------------- "));
  runMs(1400);  // 750 ms wait and the 500 ms fade after the last ball's reset
  EXPECT_EQ(endpage().alpha, 1);

  // The ball refuses presses under the end page.
  aimAndThrow(0, 40);
  runMs(100);
  EXPECT_DOUBLE_EQ(ball().position.y, 200);

  // Save: the coupon turns to its back and stays there.
  const double buttonsY = sy(305 + 30);
  tapAt(sx(-82), buttonsY);
  runMs(600);
  EXPECT_TRUE(logged("HIT"));
  EXPECT_NEAR(coupons().rotate.y, std::numbers::pi, 1e-9);

  // Play again: the end page fades out, the points and marks go, the ball waits again.
  tapAt(sx(82), buttonsY);
  runMs(700);
  EXPECT_EQ(endpage().alpha, 0);
  EXPECT_EQ(marksShown(), 0);
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(node("point" + std::to_string(k)).alpha, 0);
  EXPECT_NEAR(coupons().rotate.y, std::numbers::pi, 1e-9);
  EXPECT_DOUBLE_EQ(ball().position.x, 0);
  EXPECT_DOUBLE_EQ(ball().position.y, 200);
  clearLog();
  scoringThrow();
  EXPECT_EQ(marksShown(), 1) << "a new game counts from 0";
}

TEST_F(PenaltyKick, AThrowScoresOnAShortScreen) {
  useDevice(480, 640);
  ASSERT_LT(screenHeight, 700);
  buildPenalty();
  scoringThrow();
  EXPECT_FALSE(logged("explode()"));
  EXPECT_EQ(marksShown(), 1);
}

TEST_F(PenaltyKick, APressAndReleaseOnTheCentreThrowsUpAndRight) {
  buildPenalty();
  press(sx(0), sy(200));
  frame();
  release(sx(0), sy(200));
  const double x0 = ball().position.x, y0 = ball().position.y;
  frame();
  frame();
  EXPECT_GT(ball().position.x, x0);
  EXPECT_LT(ball().position.y, y0);
  // Two frames of (0.12, -0.3 + gravity) units/ms.
  EXPECT_NEAR(ball().position.x - x0, 0.12 * 32, 1e-6);
  EXPECT_NEAR(ball().position.y - y0, -0.3 * 32 + kKickGravity * 16 * 16 * 3, 1e-6);
}

TEST_F(PenaltyKick, AFrameAfterALongPauseMovesNoBallButTheGoalie) {
  buildPenalty();
  aimAndThrow(0, 40);
  object& shadow = *root_->children.at(5);
  const double bx = ball().position.x, by = ball().position.y, shy = shadow.position.y;
  const double goalieX = node("goalie").position.x;
  advanceMs(1500);
  scene::instance().draw();
  EXPECT_DOUBLE_EQ(ball().position.x, bx);
  EXPECT_DOUBLE_EQ(ball().position.y, by);
  EXPECT_DOUBLE_EQ(shadow.position.y, shy);
  EXPECT_NE(node("goalie").position.x, goalieX);
}

TEST_F(PenaltyKick, AGoalieHitComesBackGrowsAndMisses) {
  buildPenalty();
  // Straight at the goal's middle, the goalie crossing it as the ball comes down.
  waitGoalieRightThrough(-100);
  aimAndThrow(30, 40);
  double smallest = 1, largest = 0;
  bool cameBack = false;
  for (int k = 0; k < 200 && !logged("explode()"); ++k) {
    frame();
    const double scale = ball().scale.x;
    smallest = std::min(smallest, scale);
    if (smallest < 0.45 && !logged("explode()")) largest = std::max(largest, scale);
    cameBack = cameBack || (smallest < 0.45 && scale > smallest + 0.05);
  }
  EXPECT_TRUE(logged("explode()"));
  EXPECT_FALSE(logged("collect()"));
  EXPECT_TRUE(cameBack);
  EXPECT_LE(largest, 1.11 + 1e-9);
}

}  // namespace
}  // namespace zt::throwgame::test
