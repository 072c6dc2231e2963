// Two small blocks the ads lean on, run in a real scene on the virtual clock: the timervalue
// timer (a tween of a node's `timervalue` to itself) and pointer stealing with its drag guard.
#include "framework/adkit/pointer_steal.h"
#include "framework/core/animator.h"
#include "framework/widgets/focusable.h"
#include "tests/testkit/framework_test.h"

namespace zt::adkit {
namespace {

// Timers run on frames of an open scene, so the fixture opens one and draws a frame before a timer
// starts.
class TimervalueTimer : public testkit::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    root_ = object::create("root");
    openScene(root_);
    frame();
  }
  std::shared_ptr<object> root_;
};

TEST_F(TimervalueTimer, RunsAfterItsDelayAndZeroMeansTheNextFrame) {
  auto node = root_->add(object::create("timed"));
  // A value other than zero, so that a timer which reset or changed the field would show at the
  // end of the test.
  node->timervalue = 3;
  int zero = 0, ten = 0, thousand = 0;
  animator::timer(*node, 0, [&] { ++zero; });
  EXPECT_EQ(zero, 0) << "never inside the call";
  // Three timers share one node and one field; starting a later one must not cancel those still
  // waiting.
  animator::timer(*node, 10, [&] { ++ten; });
  animator::timer(*node, 1000, [&] { ++thousand; });
  frame();
  EXPECT_EQ(zero, 1);
  runMs(16);
  EXPECT_EQ(ten, 1);
  EXPECT_EQ(thousand, 0);
  // With the frame and the 16 ms before it the clock stays short of 1000; the next 200 ms carry it
  // past.
  runMs(900);
  EXPECT_EQ(thousand, 0);
  runMs(200);
  EXPECT_EQ(thousand, 1);
  EXPECT_EQ(zero, 1);
  EXPECT_EQ(ten, 1) << "each runs once";
  EXPECT_EQ(node->timervalue, 3) << "the free field keeps its value";
}

TEST_F(TimervalueTimer, LeavesOtherTweensAloneAndDiesWithItsNode) {
  auto node = root_->add(object::create("timed"));
  // Runs on the same node as the timer. The timer's tween must neither replace this fade nor end
  // it at 100 ms.
  node->anim.animate(*node, {.to = {{node->alpha, 0}}, .time = 500});
  int fired = 0;
  animator::timer(*node, 100, [&] { ++fired; });
  runMs(600);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(node->alpha, 0) << "the fade ran out beside the timer";

  animator::timer(*node, 200, [&] { ++fired; });
  // After removeSelf() and reset() the waiting timer is all that could keep the node alive, so
  // expiry shows that it does not own it. The removal comes before the 200 ms are up, and the
  // count has to stay at 1.
  std::weak_ptr<object> gone = node;
  node->removeSelf();
  node.reset();
  runMs(400);
  EXPECT_TRUE(gone.expired());
  EXPECT_EQ(fired, 1) << "a removed node's timer never fires";

  // Never added to root_: time reaches a node's tweens by way of the drawn tree, so even a delay
  // of 0 does not run out here.
  auto hidden = object::create("not drawn");
  animator::timer(*hidden, 0, [&] { ++fired; });
  runMs(100);
  EXPECT_EQ(fired, 1) << "a node outside the drawn tree does not advance its timers";
}

// ---- Pointer stealing ----------------------------------------------------------------------

class PointerSteal : public testkit::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    root_ = object::create("root");
    ad_ = root_->add(object::create("ad", 200, 200));
    ad_->position = vec3{0, 200, 0};  // centre at (240, 627) on the screen
    // A press steals only where the ad is hit: 200 x 200 around (240, 627), so x from 140 to 340
    // and y from 527 to 727.
    stealOnPress(*ad_, [this](double x, double y) { return ad_->hit(x, y); });
    // whileStealer() lets the handler run only while the ad holds the gesture. The comma
    // expression counts the drag and then returns true.
    ad_->relativeDrag = whileStealer(*ad_, [this](double, double) { return ++adDrags_, true; });
    // A full-screen control pressed before the ad (children are visited last to first), as
    // the page carousel would be: counts its drags and resets.
    other_ = root_->add(focusable::create("other"));
    other_->focusdrag = [this](double, double) { ++otherDrags_; };
    other_->defocus = [this](double, double) { ++otherResets_; };
    openScene(root_);
    frame();
  }
  // Leaves the pointer down at x + 100, so the caller has to release it. The press and the two
  // moves each get their own frame, which is where the expected count of 3 drags comes from.
  void dragFrom(double x, double y) {
    press(x, y);
    frame();
    move(x + 50, y);
    frame();
    move(x + 100, y);
    frame();
  }
  std::shared_ptr<object> root_;
  std::shared_ptr<focusable> other_;
  std::shared_ptr<object> ad_;
  int otherDrags_ = 0, otherResets_ = 0, adDrags_ = 0;
};

TEST_F(PointerSteal, APressOnTheAdTakesTheGestureAndResetsTheOtherControls) {
  dragFrom(200, 627);
  EXPECT_TRUE(isPointerStealer(*ad_));
  EXPECT_GE(otherResets_, 1);
  EXPECT_FALSE(other_->focused) << "the control pressed elsewhere lets go";
  // The rival is visited first, so a count of 0 means that the steal takes effect before the
  // press's own drag is handed out.
  EXPECT_EQ(otherDrags_, 0) << "the rest of the gesture reaches the ad only";
  EXPECT_EQ(adDrags_, 3) << "the press's own drag and both moves";
  release(300, 627);
  frame();
  EXPECT_FALSE(isPointerStealer(*ad_)) << "forgotten when the gesture ends";
}

TEST_F(PointerSteal, ADragThatBeganElsewhereDoesNothingOnTheAd) {
  dragFrom(240, 100);
  EXPECT_EQ(scene::instance().getpointerStealer(), nullptr) << "the press missed the ad";
  EXPECT_EQ(otherDrags_, 3);
  EXPECT_TRUE(other_->focused);
  // The centre of the ad, where a press would have stolen the gesture. A move does not steal, and
  // the guard keeps the ad's drag handler from running.
  move(240, 627);
  frame();
  EXPECT_EQ(adDrags_, 0) << "a drag over the ad from a gesture it did not take";
  release(240, 627);
  frame();
}

}  // namespace
}  // namespace zt::adkit
