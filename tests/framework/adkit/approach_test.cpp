// The approach law's four forms: one step from a table of values, targets and frame times,
// the 100 ms cap, landing on the target, the speed cap, and no overshoot or oscillation
// however the law is chosen. Non-finite inputs leave the value alone.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "framework/adkit/approach.h"

namespace zt::adkit {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(ApproachLaw, OneStepOfEachFormFollowsItsNumbers) {
  struct Case {
    const char* what;
    approach_law law;
    double value, target, dt, expected;
  };
  // Worked numbers: the standard law snaps when the step itself is under 1e-5, so 0.0002 * 16.66 /
  // 390 = 8.5e-6 lands while 0.001 gives 4.3e-5 and only moves. The capped law takes 1/40 of the
  // gap per 16.66 ms frame: 100 gives 2.5, but 10000 would give 250 and is held to 150. At 400 ms
  // the time counts as 100 ms, about 6 frames, so the limit is about 900.
  const Case cases[] = {
      {"standard, one 16.66 ms frame", approach::standard, 0, 1, 16.66, 16.66 / 390},
      {"standard, downward", approach::standard, 1, 0, 16.66, 1 - 16.66 / 390},
      {"standard, 500 ms counts as 100", approach::standard, 0, 1, 500, 100.0 / 390},
      {"standard, a step under 1e-5 lands", approach::standard, 0, 0.0002, 16.66, 0.0002},
      {"standard, just above the snap moves", approach::standard, 0, 0.001, 16.66, 0.001 * 16.66 / 390},
      {"quick", approach::quick, 0, 1, 16.66, 16.66 / 100},
      {"quick, a step under 0.01 lands", approach::quick, 0, 0.05, 16.66, 0.05},
      {"quick, 100 ms covers the whole distance", approach::quick, 0, 1, 250, 1},
      {"inertial, one frame covers 1/20", approach::inertialNoSnap, 0, 1, 16.66, 0.05},
      {"inertial never snaps", approach::inertialNoSnap, 0, 1e-9, 16.66, 1e-9 / 20},
      {"capped, far: 150 per frame", approach::capped, 0, 10000, 16.66, 150},
      {"capped, far, two frames' time", approach::capped, 0, 10000, 33.32, 300},
      {"capped, far, the cap scales with the capped dt", approach::capped, 0, 10000, 400, 100 / 16.66 * 150},
      {"capped, near: the share", approach::capped, 0, 100, 16.66, 2.5},
      {"exact target stays", approach::standard, 0.5, 0.5, 16.66, 0.5},
      {"exact target stays, no snap", approach::inertialNoSnap, 0.5, 0.5, 16.66, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(c.law.step(c.value, c.target, c.dt), c.expected, 1e-12);
  }
  // A plain literal pins the divisor, independent of the expressions in the table: 16.66 / 390 =
  // 0.04272.
  EXPECT_NEAR(approach::standard.step(0, 1, 16.66), 0.0427, 0.00005);
}

TEST(ApproachLaw, NeverPassesTheTargetNorTurnsBack) {
  const approach_law steep{30, 0.00001};  // dt / K reaches 3.3: a bare step would overshoot
  for (const approach_law& law :
       {approach::standard, approach::quick, approach::inertialNoSnap, approach::capped, steep}) {
    for (const double dt : {1.0, 16.66, 60.0, 100.0, 1000.0}) {
      SCOPED_TRACE(testing::Message() << "K " << law.divisor << " dt " << dt);
      double value = -300;
      const double target = 200;
      // The start lies below the target, so value <= next <= target must hold on each frame. The
      // count leaves room for slow cases: at 1 ms the standard law closes 1/390 of the gap per
      // frame and needs about 4600 frames to bring 500 down to its snap.
      for (int frame = 0; frame < 20000; ++frame) {
        const double next = law.step(value, target, dt);
        ASSERT_LE(next, target) << "frame " << frame;
        ASSERT_GE(next, value) << "never moves away from the target";
        value = next;
      }
      // Without a snap a law only closes a share of what is left, so exact arrival is asked only
      // of laws that have one.
      if (law.snap > 0) {
        EXPECT_EQ(value, target) << "a snapping law lands exactly";
      }
    }
  }
}

TEST(ApproachLaw, NonFiniteInputsAndNoElapsedTimeLeaveTheValue) {
  struct Case {
    const char* what;
    double value, target, dt;
  };
  const Case cases[] = {
      {"NaN target (a sensor glitch)", 0.25, kNaN, 16.66},
      {"infinite target", 0.25, kInf, 16.66},
      {"NaN frame time", 0.25, 1, kNaN},
      {"infinite frame time", 0.25, 1, kInf},
      {"no time passed", 0.25, 1, 0},
      {"negative time", 0.25, 1, -16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Exact equality, not a tolerance: the value must come back untouched, and a NaN result would
    // fail because NaN equals nothing.
    for (const approach_law& law : {approach::standard, approach::quick, approach::inertialNoSnap, approach::capped})
      EXPECT_EQ(law.step(c.value, c.target, c.dt), c.value);
  }
  EXPECT_TRUE(std::isnan(approach::standard.step(kNaN, 1, 16.66))) << "nothing is made up for a broken value";
}

}  // namespace
}  // namespace zt::adkit
