// The gesture hint and the call-to-action pulses on real nodes and the virtual clock: the
// card stack's early fade at 100 ms and none at 2600 ms, the other shown-rules, the fade-in
// and the removal; every pulse kind still looping at 10 s between its extremes, and gone with
// its node.
#include <algorithm>

#include "framework/adkit/gesture_hint.h"
#include "framework/adkit/pulse.h"
#include "tests/testkit/framework_test.h"

namespace zt::adkit {
namespace {

constexpr double kFrameSlack = 0.04;  // a 16 ms frame moves a 350-450 ms fade by at most this

class HintAndPulse : public testkit::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    root_ = object::create("root");
    openScene(root_);
    frame();
  }
  // The returned pointer is an owner besides the scene tree, so tests that expect a node to expire
  // must reset their own copy too.
  std::shared_ptr<object> node(const char* name) { return root_->add(object::create(name, 100, 100)); }
  std::shared_ptr<object> root_;
};

// Left alone, this hint stays at alpha 1 until 2500 ms and is gone at 2950 ms. An interaction
// while it is still at 1 swaps that for a 350 ms fade.
gesture_hint_params cardStack() {
  return {.delayMs = 2500, .fadeMs = 450, .earlyFadeMs = 350, .earlyWhen = hint_shown::fullyShown};
}

TEST_F(HintAndPulse, ACardStackSwipeAt100MsFadesTheHintIn350Ms) {
  auto picture = node("gesture.png");
  gesture_hint hint(picture, cardStack());
  const double t0 = now();
  hint.start();
  runMs(100);
  EXPECT_EQ(picture->alpha, 1);
  ASSERT_TRUE(hint.interact());
  const double t1 = now();
  runMs(175);
  EXPECT_NEAR(picture->alpha, ease::inOutQuad(1, 0, (now() - t1) / 350), kFrameSlack);
  // 175 + 190 = 365 ms after the swipe, past the 350 ms fade but short of 450, so an alpha of 0
  // here can only come from the shorter one.
  runMs(190);
  EXPECT_EQ(picture->alpha, 0) << "gone after 350 ms, not 450";
  EXPECT_FALSE(hint.interact()) << "an early fade happens once";
  // Runs to 3000 ms after the start, beyond the 2950 ms at which the timed fade would have ended,
  // so a fade that was not cancelled would have had its chance to show.
  runMs(3000 - (now() - t0));
  EXPECT_EQ(picture->alpha, 0) << "the cancelled timed fade never brings it back";
  EXPECT_EQ(picture->anim.animations(), 0u);
}

TEST_F(HintAndPulse, ASwipeAt2600MsLeavesTheTimedFadeRunning) {
  auto picture = node("gesture.png");
  gesture_hint hint(picture, cardStack());
  const double t0 = now();
  hint.start();
  runMs(2600);
  const double before = picture->alpha;
  EXPECT_LT(before, 1) << "the timed fade began at 2500 ms";
  EXPECT_FALSE(hint.interact());
  EXPECT_EQ(picture->alpha, before);
  // At about 200 ms into the 450 ms fade alpha is near 0.6. A fresh 350 ms fade begun at the swipe
  // from about 0.9 would still be near 0.75, well outside the slack.
  runMs(100);
  EXPECT_NEAR(picture->alpha, ease::inOutQuad(1, 0, (now() - t0 - 2500) / 450), kFrameSlack)
      << "still the 450 ms fade, not a new 350 ms one";
  runMs(300);
  EXPECT_EQ(picture->alpha, 0);
}

TEST_F(HintAndPulse, EachShownRuleDecidesWhetherAnInteractionFadesTheHint) {
  struct Case {
    const char* what;
    hint_shown when;
    double alpha;
    bool tweenPending;
    bool fades;
  };
  const Case cases[] = {
      {"fully shown, at 1", hint_shown::fullyShown, 1, true, true},
      {"fully shown, at 0.999", hint_shown::fullyShown, 0.999, true, false},
      {"at least 0.7, resting at 0.7", hint_shown::atLeast, 0.7, true, true},
      {"at least 0.7, at 0.69", hint_shown::atLeast, 0.69, true, false},
      {"still visible, mid-fade", hint_shown::stillVisible, 0.2, true, true},
      {"still visible, gone", hint_shown::stillVisible, 0, true, false},
      {"no tween pending, idle", hint_shown::noTweenPending, 1, false, true},
      {"no tween pending, fading in", hint_shown::noTweenPending, 1, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto picture = node("hint");
    picture->alpha = c.alpha;
    gesture_hint hint(picture, {.delayMs = 3000, .fadeMs = 450, .earlyFadeMs = 450, .earlyWhen = c.when});
    // Starting the hint leaves its timed fade pending. Only the noTweenPending rule turns an
    // interaction down for that; the other rules look at alpha alone, which is set before the hint
    // is built.
    if (c.tweenPending) hint.start();
    EXPECT_EQ(hint.interact(), c.fades);
    // 500 ms is longer than the 450 ms early fade and far shorter than the 3000 ms delay, so any
    // change in alpha comes from the interaction. In the case that starts at 0 both outcomes look
    // alike, and only the result of interact() tells them apart.
    runMs(500);
    EXPECT_EQ(picture->alpha, c.fades ? 0 : c.alpha) << "without an early fade the timed one has not begun";
    picture->removeSelf();
  }
}

TEST_F(HintAndPulse, AFadedInHintWaitsItsDelayFromTheFadeInAndCanBeRemoved) {
  auto picture = node("gesture.png");
  std::weak_ptr<object> weak = picture;
  gesture_hint hint(picture,
                    {.delayMs = 2500, .fadeMs = 450, .fadeInMs = 450, .fadeInDelayMs = 800, .removeWhenGone = true});
  hint.start();
  // With the test's own pointer dropped, the weak pointer can expire once the hint removes the
  // node, which is what the last check relies on.
  picture.reset();
  EXPECT_EQ(weak.lock()->alpha, 0) << "starts hidden";
  runMs(700);
  EXPECT_EQ(weak.lock()->alpha, 0);
  runMs(600);
  EXPECT_EQ(weak.lock()->alpha, 1) << "in after 800 + 450";
  // The fade-in ends at 1250 ms, so the timed fade runs from 3750 to 4200 ms. This check falls at
  // about 3700 ms; a delay counted from start() would have hidden the hint by 2950 ms.
  runMs(2400);
  EXPECT_EQ(weak.lock()->alpha, 1) << "the 2500 ms delay counts from the end of the fade-in";
  runMs(600);
  EXPECT_TRUE(weak.expired()) << "faded out and removed";
}

// ---- Pulses -------------------------------------------------------------------------------

pulse_plan xOnly(pulse_plan plan) {
  // The plan is a copy and only its field changes, so the legs and their times stay those of the
  // plan passed in.
  plan.field = pulse_field::scaleX;
  return plan;
}

TEST_F(HintAndPulse, EveryPulseStillLoopsAt10SecondsBetweenItsExtremes) {
  struct Case {
    const char* what;
    pulse_plan plan;
    double start, low, high;
  };
  const Case cases[] = {
      {"grow", pulse_plan::grow(1.15), 1, 1, 1.15},
      {"shrink", pulse_plan::shrink(0.9, 500), 1, 0.9, 1},
      {"double beat", pulse_plan::doubleBeat(), 1, 1, 1.1},
      {"heartbeat", pulse_plan::heartbeat(0.7, 0.85, 200), 0.7, 0.7, 0.85},
      {"alpha", pulse_plan::alphaGlow(0.4), 0, 0, 0.4},
      {"shrink in x only (a shadow)", xOnly(pulse_plan::shrink(0.9, 1000)), 1, 0.9, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto button = node("button");
    const bool alpha = c.plan.field == pulse_field::alpha;
    // The node must rest at the plan's starting value before the pulse begins; the heartbeat, for
    // one, rests at 0.7 and not at 1.
    if (alpha) {
      button->alpha = c.start;
    } else {
      button->scale = vec3{c.start, c.start, 1};
    }
    startPulse(button, c.plan);
    runMs(10000);
    // Over the next 3.5 s (longer than any loop) the value still reaches both extremes exactly:
    // a finished leg holds exactly its end value.
    double low = 10, high = -10;
    // 220 frames of 16 ms make about 3.5 s. The bounds start at 10 and -10, outside the range of
    // every case, so the first sample replaces both.
    for (int i = 0; i < 220; ++i) {
      frame();
      const double v = alpha ? button->alpha : button->scale.x;
      low = std::min(low, v);
      high = std::max(high, v);
      if (c.plan.field == pulse_field::scaleXY) {
        ASSERT_EQ(button->scale.y, button->scale.x);
      }
      if (c.plan.field == pulse_field::scaleX) {
        ASSERT_EQ(button->scale.y, c.start);
      }
    }
    EXPECT_EQ(low, c.low);
    EXPECT_EQ(high, c.high);
    std::weak_ptr<object> weak = button;
    button->removeSelf();
    button.reset();
    // The node is out of the tree and the test's pointer is gone, so if it outlives these two
    // frames, something such as the running loop still owns it.
    frame();
    frame();
    EXPECT_TRUE(weak.expired()) << "the loop holds nothing of its node";
  }
}

TEST_F(HintAndPulse, APlanThatTakesNoTimeStartsNothing) {
  auto button = node("button");
  startPulse(button, pulse_plan{});
  pulse_plan instant;
  instant.legs[0] = {1.2, 0};
  instant.count = 1;
  startPulse(button, instant);
  pulse_plan broken = pulse_plan::grow(1.1);
  // The first leg stays valid and only the second is broken, so this shows that one bad leg
  // refuses the whole plan, wherever it stands.
  broken.legs[1].timeMs = -5;
  startPulse(button, broken);
  // One count covers all three attempts: none of them may leave an animation on the node.
  EXPECT_EQ(button->anim.animations(), 0u);
  EXPECT_TRUE(logged("WARNING: pulse not started on button: no legs or a leg time that is not a duration"));
}

}  // namespace
}  // namespace zt::adkit
