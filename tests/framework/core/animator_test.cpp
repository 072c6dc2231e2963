/*
 * Checks the easing curves as plain functions of start, end and fraction, then the animator under
 * a clock that the tests move by hand. A test starts tweens, advances the time and calls step(),
 * then looks at the field, the callbacks and the number of tweens left. Values change only in
 * step(), so what a test sees depends on where its steps fall, and many expectations count in
 * pieces of 16 ms. Some tweens run on the fixture's own animator, others on the one that each node
 * carries.
 */
#include "framework/core/animator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework/core/object.h"
#include "tests/testkit/framework_test.h"

namespace zt {
namespace {

struct Curve {
  const char* name;
  easing f;
  double atHalf;  // f(0, 1, 0.5) of the Penner curve
};

const Curve kCurves[] = {
    {"linear", ease::linear, 0.5},
    {"inQuad", ease::inQuad, 0.25},
    {"outQuad", ease::outQuad, 0.75},
    {"inOutQuad", ease::inOutQuad, 0.5},
    {"inCubic", ease::inCubic, 0.125},
    {"inExpo", ease::inExpo, std::pow(2.0, -5)},
    {"outExpo", ease::outExpo, 1 - std::pow(2.0, -5)},
    // 2^-5 * sin((0.5 - 0.075) * 2pi / 0.3) + 1
    {"outElastic", ease::outElastic, std::pow(2.0, -5) * std::sin((0.5 - 0.075) * 2 * M_PI / 0.3) + 1},
};

TEST(Easing, EveryCurveStartsAndEndsExactlyAndFollowsItsPennerShape) {
  for (const Curve& c : kCurves) {
    SCOPED_TRACE(c.name);
    // Exact equality matters for the exponential curves: the bare formula 2^(10(t - 1)) gives
    // 2^-10 at t = 0, not 0, so the ends cannot be left to it.
    EXPECT_EQ(c.f(3, 7, 0), 3);
    EXPECT_EQ(c.f(3, 7, 1), 7);
    EXPECT_NEAR(c.f(0, 1, 0.5), c.atHalf, 1e-12);
    // For inQuad the range 10 to 20 gives 10 + 10 * 0.25 = 12.5.
    EXPECT_NEAR(c.f(10, 20, 0.5), 10 + 10 * c.atHalf, 1e-9) << "scaled to the range";
  }
  // At one half this curve equals linear, so the quarter points tell them apart: 2 * 0.25^2 =
  // 0.125, and 1 - 0.125 = 0.875.
  EXPECT_NEAR(ease::inOutQuad(0, 1, 0.25), 0.125, 1e-12);
  EXPECT_NEAR(ease::inOutQuad(0, 1, 0.75), 0.875, 1e-12);
  EXPECT_EQ(ease::easeInOutQuad, ease::inOutQuad);
}

TEST(Easing, CurvesExtendBeyondOne) {
  // Carousels read transitions at t up to 2, swipes up to 4.
  EXPECT_EQ(ease::linear(0, 10, 2), 20);
  // 4 squared: the fraction is not clamped to 1.
  EXPECT_EQ(ease::inQuad(0, 1, 4), 16);
}

class Animator : public testkit::FrameworkTest {
 protected:
  // Steps `a` every 16 ms until `ms` have passed.
  void stepFor(animator& which, double ms) {
    // The end is fixed once, and whole steps run until it is reached, so the time can overshoot:
    // 100 ms takes seven steps, 112 ms. A test that needs exact times asks for multiples of 16.
    const double end = now() + ms;
    while (now() < end) {
      advanceMs(16);
      which.step();
    }
  }
  animator a;
};

TEST_F(Animator, MovesAFieldAlongTheCurveAndHoldsTheExactEndValue) {
  double value = 0;
  a.animate({.to = {{value, 0.3}}, .time = 100});
  advanceMs(48);
  a.step();
  EXPECT_NEAR(value, 0.3 * 0.48, 1e-12) << "linear by default";
  stepFor(a, 200);
  // Equal, not near: the end value has to be stored as given, without the rounding of an
  // interpolation.
  EXPECT_EQ(value, 0.3);
  EXPECT_EQ(a.animations(), 0u);
}

TEST_F(Animator, ATweenOfTimeZeroEndsAtTheNextStep) {
  double value = 1;
  int completed = 0;
  a.animate({.to = {{value, 5}}, .time = 0, .onComplete = [&] { ++completed; }});
  EXPECT_EQ(a.animations(), 1u);
  // The clock has not moved since the tween was added; a step alone ends it.
  a.step();
  EXPECT_EQ(value, 5);
  EXPECT_EQ(completed, 1);
}

TEST_F(Animator, ATimerToThePresentValueStillTakesItsTime) {
  auto owner = object::create();
  object& node = *owner;
  int fired = 0;
  // Start and end are the same, so an animator that dropped tweens with nothing to move would fire
  // too early or never.
  a.animate(node, {.to = {{node.timervalue, node.timervalue}}, .time = 500, .onComplete = [&] { ++fired; }});
  stepFor(a, 480);
  EXPECT_EQ(fired, 0);
  // 480 + 32 = 512 ms, the first check past 500.
  stepFor(a, 32);
  EXPECT_EQ(fired, 1);
  stepFor(a, 100);
  EXPECT_EQ(fired, 1) << "onComplete runs once";
}

TEST_F(Animator, ANodesTimerFiresOnceOnItsOwnAnimatorAndLeavesItsOtherTweensAlone) {
  auto owner = object::create();
  object& node = *owner;
  node.timervalue = 3;
  std::vector<std::string> fired;
  node.anim.animate(node, {.to = {{node.alpha, 0}}, .time = 200});
  animator::timer(node, 100, [&] { fired.push_back("short"); });
  animator::timer(node, 150, [&] { fired.push_back("long"); });
  // Both timers name the same timervalue field, yet neither displaces the other.
  EXPECT_EQ(node.anim.animations(), 3u) << "on the node's own animator";
  EXPECT_EQ(a.animations(), 0u);
  stepFor(node.anim, 96);
  EXPECT_TRUE(fired.empty());
  stepFor(node.anim, 16);
  EXPECT_EQ(fired, std::vector<std::string>{"short"});
  stepFor(node.anim, 48);
  EXPECT_EQ(fired, (std::vector<std::string>{"short", "long"})) << "both timers complete";
  EXPECT_GT(node.alpha, 0) << "the fade still runs";
  // 96 + 16 + 48 + 64 = 224 ms, past the fade's 200.
  stepFor(node.anim, 64);
  EXPECT_EQ(node.alpha, 0);
  EXPECT_EQ(node.timervalue, 3) << "the timer moves nothing";
  EXPECT_EQ(fired.size(), 2u);
}

TEST_F(Animator, StoppingTheNodesAnimatorDropsItsTimer) {
  auto owner = object::create();
  int fired = 0;
  animator::timer(*owner, 50, [&] { ++fired; });
  stepFor(owner->anim, 32);
  owner->anim.stop();
  stepFor(owner->anim, 100);
  EXPECT_EQ(fired, 0);
  // A timer of 0 ms fires at the next step, not at once.
  animator::timer(*owner, 0, [&] { ++fired; });
  EXPECT_EQ(fired, 0);
  owner->anim.step();
  EXPECT_EQ(fired, 1);
}

TEST_F(Animator, TakesStartValuesWhenTheDelayEndsAndCountsDelayedTweensAsPending) {
  double value = 0;
  a.animate({.to = {{value, 10}}, .time = 100, .start = 200});
  EXPECT_EQ(a.animations(), 1u);
  stepFor(a, 96);
  EXPECT_EQ(value, 0) << "nothing moves during the delay";
  value = 5;  // changed while delayed: the tween starts from here
  // 96 + 112 = 208 ms: the delay of 200 is over and the tween has only just begun. The next 112 ms
  // reach 320, past its end at 300.
  stepFor(a, 112);
  EXPECT_GE(value, 5);
  EXPECT_LT(value, 10);
  stepFor(a, 112);
  EXPECT_EQ(value, 10);
}

TEST_F(Animator, ALaterTweenTakesOverTheFieldsItNamesAndTheOlderStillCompletes) {
  double x = 0, y = 0;
  std::vector<std::string> order;
  a.animate({.to = {{x, 100}, {y, 100}}, .time = 200, .onComplete = [&] { order.push_back("first"); }});
  stepFor(a, 48);
  // Starts at 48 and ends near 148 ms, before the first tween's 200, hence the order of the
  // callbacks.
  a.animate({.to = {{x, -10}}, .time = 100, .onComplete = [&] { order.push_back("second"); }});
  stepFor(a, 304);
  EXPECT_EQ(x, -10) << "the later tween owns x";
  EXPECT_EQ(y, 100) << "the older one still moves the field it kept";
  EXPECT_EQ(order, (std::vector<std::string>{"second", "first"}));
}

TEST_F(Animator, StopDropsEveryTweenWithoutCallbacksEvenThoseEndingInTheSameStep) {
  double a1 = 0, a2 = 0, a3 = 0;
  int completions = 0;
  a.animate({.to = {{a1, 1}}, .time = 10, .onComplete = [&] {
               ++completions;
               // Called from inside the animator's own step, while another finished tween still
               // waits for its callback.
               a.stop();
             }});
  a.animate({.to = {{a2, 1}}, .time = 10, .onComplete = [&] { ++completions; }});
  a.animate({.to = {{a3, 1}}, .time = 1000, .start = 500});
  stepFor(a, 16);
  EXPECT_EQ(completions, 1) << "the second tween ended in the same step but stop() came first";
  EXPECT_EQ(a.animations(), 0u) << "the delayed one is dropped too";
  EXPECT_EQ(a2, 1) << "end values were written before any callback ran";
  stepFor(a, 2000);
  EXPECT_EQ(a3, 0);
}

TEST_F(Animator, OnCompleteMayStartTheNextTweenOnTheSameAnimator) {
  double value = 0;
  a.animate({.to = {{value, 1}}, .time = 32, .onComplete = [&] { a.animate({.to = {{value, 2}}, .time = 32}); }});
  // Two steps land exactly on 32 ms, and reaching the end time counts as finished.
  stepFor(a, 32);
  EXPECT_EQ(value, 1) << "the end value, then the callback";
  EXPECT_EQ(a.animations(), 1u);
  stepFor(a, 64);
  EXPECT_EQ(value, 2);
}

TEST_F(Animator, WritesToADestroyedNodeAreSkippedWhileItsTimerStillCompletes) {
  auto node = object::create();
  // Points into the node, so it may be read only before the reset below.
  double* alive = &node->alpha;
  int fired = 0;
  a.animate(*node, {.to = {{node->alpha, 0}}, .time = 100, .onComplete = [&] { ++fired; }});
  stepFor(a, 32);
  EXPECT_LT(*alive, 1);
  node.reset();  // the write target is gone; under ASan a write would be caught here
  stepFor(a, 100);
  EXPECT_EQ(fired, 1);
}

TEST_F(Animator, WritesThroughTrackedMembersMarkTheNodesMatrix) {
  auto node = object::create();
  // Cleared by hand, so only the tween's write can set it again.
  node->modelMatrixChanged = false;
  a.animate(*node, {.to = {{node->position.x, 10}}, .time = 50, .ease = ease::outQuad});
  stepFor(a, 16);
  EXPECT_TRUE(node->modelMatrixChanged);
  EXPECT_GT(node->position.x, 0);
}

TEST_F(Animator, ACallbackMayDestroyTheAnimatorsOwner) {
  auto node = object::create();
  object* raw = node.get();
  int after = 0;
  // The lambda drops the only owner, so the animator is destroyed while its step() is still
  // running and must not touch its members after the callback returns.
  raw->anim.animate(*raw, {.to = {{raw->alpha, 0}}, .time = 0, .onComplete = [&] { node.reset(); }});
  raw->anim.animate(*raw, {.to = {{raw->timervalue, 0}}, .time = 0, .onComplete = [&] { ++after; }});
  advanceMs(16);
  raw->anim.step();  // the first callback destroys the node and its animator
  EXPECT_EQ(node, nullptr);
  EXPECT_EQ(after, 0) << "callbacks of a destroyed animator do not run";
}

}  // namespace
}  // namespace zt
