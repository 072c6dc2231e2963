// The slide with wrap over five real items on the virtual clock: the 1-based wrap, where the
// arriving item starts and both items end, the lock held until the leaving tween completes,
// and the swipes it ignores.
#include <limits>
#include <vector>

#include "framework/adkit/slide_wrap.h"
#include "framework/core/globals.h"
#include "tests/testkit/framework_test.h"

namespace zt::adkit {
namespace {

// Indices run from 1 to count: after 5 of 5 comes 1, and before 1 of 5 comes 5. With two items,
// next and previous are the same one.
TEST(SlideWrap, NextAndPreviousWrapAtBothEnds) {
  struct Case {
    int index, count, next, previous;
  };
  const Case cases[] = {{1, 5, 2, 5}, {3, 5, 4, 2}, {5, 5, 1, 4}, {1, 2, 2, 2}, {2, 2, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.index << " of " << c.count);
    EXPECT_EQ(slide_with_wrap::nextOf(c.index, c.count), c.next);
    EXPECT_EQ(slide_with_wrap::previousOf(c.index, c.count), c.previous);
  }
}

// Fixture with item 1 shown at the centre and items 2 to 5 hidden one screen width to the right.
// motion_ describes a forward move, out to the left and in from the right; a backward move uses it
// mirrored.
class Slide : public testkit::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    root_ = object::create("root");
    for (int i = 1; i <= 5; ++i) {
      auto item = root_->add(object::create("item " + std::to_string(i)));
      item->position = vec3{screenWidth, 0, 0};  // waiting off screen
      item->visible = i == 1;
      items_.push_back(item);
    }
    items_[0]->position = vec3{0, 0, 0};
    motion_.leaveTo = {-screenWidth, 0, 0};
    motion_.arriveFrom = {screenWidth, 0, 0};
    motion_.timeMs = 700;
    openScene(root_);
    frame();
  }
  // Turns the 1-based index of the slide into a vector position, so item(1) is items_[0]. Nothing
  // checks the range: i must lie between 1 and 5.
  object& item(int i) { return *items_[static_cast<size_t>(i - 1)]; }
  std::shared_ptr<object> root_;
  std::vector<std::shared_ptr<object>> items_;
  slide_motion motion_;
};

TEST_F(Slide, AMoveBringsTheNextItemFromItsSideAndReleasesTheLockAtTheEnd) {
  slide_with_wrap slide(5, 0.1);
  ASSERT_TRUE(slide.move(+1, 0.5, items_, motion_));
  EXPECT_TRUE(slide.moving());
  EXPECT_EQ(item(2).position.x, screenWidth) << "placed just outside, on the side it comes from";
  EXPECT_TRUE(item(2).visible);
  // Half of the 700 ms, so the arriving item must be strictly between its start and the centre.
  // The 400 ms further down make 750 and let the tweens complete.
  runMs(350);
  EXPECT_GT(item(2).position.x, 0);
  EXPECT_LT(item(2).position.x, screenWidth);
  EXPECT_FALSE(slide.move(+1, 1, items_, motion_)) << "a second swipe during the move is ignored";
  EXPECT_FALSE(slide.move(-1, 1, items_, motion_));
  EXPECT_EQ(slide.index(), 1) << "the index changes when the move ends";
  runMs(400);
  EXPECT_FALSE(slide.moving());
  EXPECT_EQ(slide.index(), 2);
  EXPECT_EQ(item(2).position.x, 0);
  EXPECT_EQ(item(1).position.x, -screenWidth) << "the leaving item went out to the other side";
  EXPECT_EQ(item(3).position.x, screenWidth) << "the others are untouched";
}

// From item 1 the steps back go 5, 4, 3, 2, 1. The items were set up waiting on the right, so
// finding item 5 at -screenWidth shows that the move itself places the arriving item before it
// starts.
TEST_F(Slide, FivePreviousMovesFromTheFirstComeBackThroughTheLast) {
  slide_with_wrap slide(5, 0.1);
  const int expected[] = {5, 4, 3, 2, 1};
  for (const int arriving : expected) {
    ASSERT_TRUE(slide.move(-1, 0.2, items_, motion_));
    EXPECT_EQ(item(arriving).position.x, -screenWidth) << "a previous item comes from the left";
    // Must exceed the 700 ms of a move; otherwise the lock is still held and the next move() is
    // refused.
    runMs(750);
    EXPECT_EQ(slide.index(), arriving);
    EXPECT_EQ(item(arriving).position.x, 0);
  }
  ASSERT_TRUE(slide.move(+1, 0.2, items_, motion_));
  runMs(750);
  EXPECT_EQ(slide.index(), 2);
}

TEST_F(Slide, SlowOrBrokenSwipesAndShortListsMoveNothing) {
  slide_with_wrap slide(5, 0.3);
  EXPECT_FALSE(slide.move(+1, 0.29, items_, motion_));
  // Comparisons with NaN are false, so a plain "speed below threshold" test would let this swipe
  // through.
  EXPECT_FALSE(slide.move(+1, std::numeric_limits<double>::quiet_NaN(), items_, motion_));
  // The list must match the count given to the constructor: three items for a count of 5 are
  // refused and logged before an item is touched.
  EXPECT_FALSE(slide.move(+1, 0.9, std::span(items_).first(3), motion_));
  EXPECT_TRUE(logged("ERROR: slide with wrap: 3 items for a count of 5"));
  EXPECT_FALSE(slide_with_wrap(1, 0.1).move(+1, 1, items_, motion_)) << "one item has nowhere to go";
  EXPECT_FALSE(slide.moving());
  EXPECT_EQ(item(2).position.x, screenWidth);
  // This accepted move also proves that none of the refused ones took the lock.
  EXPECT_TRUE(slide.move(+1, 0.3, items_, motion_)) << "the threshold itself is fast enough";
}

TEST_F(Slide, StoppedTweensLeaveTheLockToSettle) {
  slide_with_wrap slide(5, 0.1);
  ASSERT_TRUE(slide.move(+1, 1, items_, motion_));
  // Item 1 is the leaving item, and its completed tween is what releases the lock. Once stopped,
  // it leaves the slide locked even after 800 ms, longer than the whole move, until settle() is
  // called.
  item(1).anim.stop();
  runMs(800);
  EXPECT_TRUE(slide.moving()) << "no completion, no release";
  slide.settle(2);
  EXPECT_FALSE(slide.moving());
  EXPECT_TRUE(slide.move(+1, 1, items_, motion_));
}

}  // namespace
}  // namespace zt::adkit
