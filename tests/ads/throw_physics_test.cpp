// The throw games' pure physics against tables: launch vectors, gravity with its upper caps,
// floor bounce and rest, the depth law, the meets, the rim rebound, the push-out's ends and
// the penalty kick's lower miss line. Test thread only.
#include "ads/throw_physics.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zt::throwgame {
namespace {

TEST(ThrowPhysics, LaunchVectorsFollowTheAimWithTheirCaps) {
  struct Case {
    bool basket;
    vec2 aim;
    vec3 speed;
  };
  const Case cases[] = {
      // A press and release on a 60 x 60 ball's centre: up and to the right.
      {false, {30, -30}, {0.12, -0.3, 0.06 - 0.015 * 0.02}},
      // Pulling right throws left, uncapped; a pull left is capped at 0.5 to the right.
      {false, {-300, 0}, {-1.2, 0, -0.6}},
      {false, {400, 0}, {0.5, 0, 0.25}},
      {false, {0, -90}, {0, -0.5, 0}},
      {false, {0, 60}, {0, 0.6, 0}},
      {true, {100, -100}, {0.5, -0.5, -0.005}},
      {true, {400, -400}, {1.2, -1.2, -0.012}},
      {true, {-400, 300}, {-2, 1.5, 0.015}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.basket ? "basket " : "kick ") << c.aim.x << "," << c.aim.y);
    const vec3 s = c.basket ? basketLaunch(c.aim) : kickLaunch(c.aim);
    EXPECT_NEAR(s.x, c.speed.x, 1e-12);
    EXPECT_NEAR(s.y, c.speed.y, 1e-12);
    EXPECT_NEAR(s.z, c.speed.z, 1e-12);
  }
}

TEST(ThrowPhysics, GravityAddsAndOnlyTheUpperBoundsAreCapped) {
  struct Case {
    vec3 before;
    double gravity, cap, dt;
    vec3 after;
  };
  const Case cases[] = {
      {{0, 0, 0.1}, kKickGravity, kKickCap, 100, {0, 100 * 0.5 / 1100, 0.1}},
      {{0.7, 0.49, 0}, kKickGravity, kKickCap, 100, {0.5, 0.5, 0}},
      {{-2, -3, 0}, kKickGravity, kKickCap, 10, {-2, -3 + 10 * 0.5 / 1100, 0}},
      {{0, 0, 0}, kBasketGravity, kBasketCap, 50, {0, 0.04, 0}},
      {{3, 1.19, 0}, kBasketGravity, kBasketCap, 50, {1.2, 1.2, 0}},
      {{0.2, -0.3, 0}, kBasketGravity, kBasketCap, 0, {0.2, -0.3, 0}},
  };
  for (const Case& c : cases) {
    const vec3 s = fall(c.before, c.gravity, c.cap, c.dt);
    EXPECT_NEAR(s.x, c.after.x, 1e-12);
    EXPECT_NEAR(s.y, c.after.y, 1e-12);
    EXPECT_NEAR(s.z, c.after.z, 1e-12);
  }
  EXPECT_NEAR(kKickGravity, 0.000454, 1e-6);
  EXPECT_NEAR(kBasketGravity, 0.0008, 1e-12);
}

TEST(ThrowPhysics, FloorBouncesUntilTheBallRests) {
  struct Case {
    vec3 speed;
    double direction;
    vec3 after;
    bool rest;
  };
  const Case cases[] = {
      {{0.2, 0.4, 0.1}, 1, {0.19, -0.38, 0.1}, false},
      {{0.2, -0.4, 0}, 1, {0.19, 0.38, 0}, false},
      // After a rebound the vertical speed keeps its sign and loses 5 %.
      {{0.2, 0.4, 0}, -1, {0.19, 0.38, 0}, false},
      {{0.2, 0.05, 0}, 1, {0.19, -0.0475, 0}, false},
      {{0.3, 0.049, 0.2}, 1, {0, 0, 0.2}, true},
      {{0.3, -0.01, 0}, -1, {0, 0, 0}, true},
  };
  for (const Case& c : cases) {
    const floor_contact f = touchFloor(c.speed, c.direction);
    EXPECT_EQ(f.rest, c.rest);
    EXPECT_NEAR(f.speed.x, c.after.x, 1e-12);
    EXPECT_NEAR(f.speed.y, c.after.y, 1e-12);
    EXPECT_NEAR(f.speed.z, c.after.z, 1e-12);
  }
}

TEST(ThrowPhysics, DepthShrinksAwayAndGrowsBackWithinItsBounds) {
  struct Case {
    double scale, direction, dt, speedY, after;
  };
  const Case cases[] = {
      {1, 1, 10, 0.475, 0.99},     {1, 1, 10, -0.475, 0.99}, {0.3, 1, 10, 0.475, 0.3},  // at the far bound: no further
      {0.3, -1, 10, 0.475, 0.31},                                                       // a rebound grows it again
      {1.1, -1, 10, 0.475, 1.11},   // the last step may pass 1.1 ...
      {1.11, -1, 10, 0.475, 1.11},  // ... then it stops
      {1.15, 1, 10, 0.475, 1.15},   // a miss's growth is not the depth law's
  };
  for (const Case& c : cases) EXPECT_NEAR(depthScale(c.scale, c.direction, c.dt, c.speedY), c.after, 1e-12);
}

TEST(ThrowPhysics, CirclesAndBoxesMeet) {
  EXPECT_TRUE(circlesMeet({0, 0}, 10, {19.9, 0}, 10));
  EXPECT_FALSE(circlesMeet({0, 0}, 10, {20, 0}, 10));
  EXPECT_TRUE(circlesMeet({3, 4}, 2, {0, 0}, 3.1));
  struct Case {
    vec2 c;
    double r;
    bool meets;
  };
  // A 40 x 20 box at (100, 50) against circles of radius 5.
  const Case cases[] = {
      {{100, 50}, 5, true},    {{125, 50}, 5, true},     {{125.1, 50}, 5, false}, {{100, 65}, 5, true},
      {{100, 65.1}, 5, false}, {{123, 63}, 5, true},     {{124, 64}, 5, false},   {{120, 60}, 0.5, true},
      {{75, 35}, 5, false},    {{123.5, 63.5}, 5, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.c.x << "," << c.c.y);
    EXPECT_EQ(circleMeetsBox(c.c, c.r, {100, 50}, 40, 20), c.meets);
  }
}

TEST(ThrowPhysics, RimReboundSendsTheBallAwayFromTheObstacle) {
  struct Case {
    vec3 speed;
    vec2 ball, obstacle;
    vec3 after;
  };
  const Case cases[] = {
      {{0.3, 0.4, 0.02}, {0, -10}, {0, 0}, {0, -0.56, -0.01}},
      {{-0.5, 0.5, 0.01}, {10, 0}, {0, 0}, {0.4, 0, -0.005}},
      {{0.2, -0.1, 0}, {3, 4}, {0, 0}, {0.3 * 0.6 * 0.4, 0.3 * 0.8 * 0.8, 0}},
  };
  for (const Case& c : cases) {
    const vec3 s = rimRebound(c.speed, c.ball, c.obstacle);
    EXPECT_NEAR(s.x, c.after.x, 1e-12);
    EXPECT_NEAR(s.y, c.after.y, 1e-12);
    EXPECT_NEAR(s.z, c.after.z, 1e-12);
  }
  const vec3 same = rimRebound({0.1, 0.1, 0}, {5, 5}, {5, 5});
  EXPECT_TRUE(std::isfinite(same.x) && std::isfinite(same.y));
}

TEST(ThrowPhysics, PushOutEndsTheOverlapAndAlwaysEnds) {
  struct Case {
    vec2 step;
    double obstacleRadius;
    int steps;
    double x;
  };
  // A ball of radius 10 at the origin in a circle at (0, 0).
  const Case cases[] = {
      {{5, 0}, 10, 4, 20},                    // out after 4 steps of 5
      {{0, 0}, 10, 0, 0},                     // dt 0 or no speed: nothing moves, and it ends
      {{1e-9, 0}, 10, kMostPushSteps, 2e-7},  // a tiny step cannot stall the frame
      {{5, 0}, 0, 0, 0},                      // no overlap: no step
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "step " << c.step.x << " obstacle " << c.obstacleRadius);
    vec2 at{0, 0};
    const int steps = pushOut(at, c.step, [&](vec2 p) {
      return c.obstacleRadius > 0 && circlesMeet(p, 10, {0, 0}, c.obstacleRadius);
    });
    EXPECT_EQ(steps, c.steps);
    EXPECT_NEAR(at.x, c.x, 1e-12);
  }
}

TEST(ThrowPhysics, KickMissLineStaysBelowTheKickSpot) {
  const struct { double h, line; } cases[] = {{854, 277}, {640, 277}, {480, 277}, {1024, 362}};
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(kickMissLine(c.h), c.line) << c.h;
    EXPECT_GT(kickMissLine(c.h), 200 + 30) << "the kick spot and the ball's first frames";
  }
}

}  // namespace
}  // namespace zt::throwgame
