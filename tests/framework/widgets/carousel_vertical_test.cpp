// The vertical carousel: visibility as its loaded mark, activation with the node's
// operations, clamped placement, its swipes, setMoving's diffs, scaled extents and its log
// lines. The mechanics it shares with the horizontal one are tested in carousel_test.cpp.
#include "framework/widgets/carousel_vertical.h"

#include <gtest/gtest.h>

#include "framework/core/globals.h"
#include "tests/testkit/framework_test.h"
#include "tests/testkit/gesture.h"
#include "tests/testkit/lazy_probe.h"

namespace zt {
namespace {

using testkit::Gesture;
using testkit::LazyProbe;

// A slot of this carousel is one full screen height, so distances in slots and in screen heights
// are the same number.
constexpr double H = 854;
constexpr double kCentreX = 240, kCentreY = 427;

class VerticalCarousel : public testkit::FrameworkTest {
 protected:
  testkit::EventRecorder events;  // outlives the nodes
  std::shared_ptr<object> root;
  std::shared_ptr<carousel_vertical> stack;
  std::vector<std::shared_ptr<LazyProbe>> probes;
  std::vector<int> moved;

  // refusals is handed to each probe as the number of loads it turns down before it accepts one.
  // The hooks write into the same recorder as the loads, which makes their relative order
  // testable. No frame runs here, so tests can look at the state before the first placement.
  void build(int n, int refusals = 0) {
    root = object::create("root");
    stack = root->add(carousel_vertical::create("stack"));
    stack->carouselmoved = [this](int slot) { moved.push_back(slot); };
    for (int i = 0; i < n; ++i) {
      auto p = LazyProbe::create("p" + std::to_string(i), &events, {1, 1, 1}, refusals);
      p->postActivate = events.hook("p" + std::to_string(i) + ".activate");
      p->postDeactivate = events.hook("p" + std::to_string(i) + ".deactivate");
      probes.push_back(stack->add(p));
    }
    openScene(root);
  }
  double target() const { return stack->instance->targetposition.y; }
};

TEST_F(VerticalCarousel, NewItemsStartHiddenAndEachAddLogsTheBooks) {
  build(3);
  for (auto& p : probes) EXPECT_FALSE(p->visible);
  // Each added item extends the content by one slot of 854. Removing one of three takes it back
  // from 2562 to 1708.
  EXPECT_TRUE(logged("posses orig 854 854 1"));
  EXPECT_TRUE(logged("posses orig 1708 1708 2"));
  EXPECT_TRUE(logged("posses orig 2562 2562 3"));
  clearLog();
  probes[2]->removeSelf();
  ASSERT_GE(logLines().size(), 2u);
  EXPECT_EQ(logLines()[0], "removing: p2 from item container");
  EXPECT_EQ(logLines()[1], "posses 1708 1708 2");
}

TEST_F(VerticalCarousel, AnItemLoadsOnceOnTheWayInAndDropsOnceOnTheWayOut) {
  build(3);
  frame();
  frame();
  EXPECT_EQ(events.namesOf("p0.load"), std::vector<std::string>{"p0.load"}) << "asked once, not every frame";
  EXPECT_TRUE(probes[0]->visible);
  EXPECT_FALSE(probes[1]->visible) << "exactly one slot away is out";
  // Jumping a whole slot puts item 0 at distance 1, which is already outside, and item 1 at 0. The
  // second frame shows that neither the unload nor the load is repeated.
  stack->moveto(1, true);
  frame();
  frame();
  EXPECT_EQ(events.count("p0.unload"), 1);
  EXPECT_EQ(events.count("p1.load"), 1);
  EXPECT_FALSE(probes[0]->visible);
  EXPECT_TRUE(probes[1]->visible);
}

TEST_F(VerticalCarousel, ARefusedLoadIsNotAskedAgainUntilTheItemLeavesAndComesBack) {
  // The single refusal is used up in the first frame. Five frames bring no second request because
  // the item is already marked visible, and that mark stands for having been asked.
  build(1, 1);
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_EQ(events.namesOf("p0."), std::vector<std::string>{"p0.refused"});
  EXPECT_TRUE(probes[0]->visible) << "visible after the first ask, built or not";
  // Slot 2 lies beyond the only item, far enough to hide it. Leaving clears the mark, and an
  // unload is sent although the load had been refused; coming back asks again, this time with
  // success.
  stack->moveto(2, true);
  frame();
  stack->moveto(0, true);
  frame();
  EXPECT_EQ(events.namesOf("p0."),
            (std::vector<std::string>{"p0.refused", "p0.unload", "p0.deactivate", "p0.load", "p0.activate"}));
}

TEST_F(VerticalCarousel, ARaisedVisibleDistanceKeepsTheNeighbourShownAndBuilt) {
  build(3);
  // The neighbour at distance 1 now falls inside the limit, while item 2 at distance 2 stays
  // outside.
  stack->visibledistance = 1.5;
  frame();
  EXPECT_TRUE(probes[1]->visible);
  EXPECT_TRUE(probes[1]->content);
  EXPECT_FALSE(probes[2]->visible);
}

TEST_F(VerticalCarousel, ItemsWithinHalfASlotAreActivatedThroughTheNodeOperations) {
  build(3);
  frame();
  EXPECT_EQ(events.namesOf("p0.activate").size(), 0u) << "already active: no activate()";
  EXPECT_EQ(events.count("p1.deactivate"), 1);
  EXPECT_EQ(events.count("p2.deactivate"), 1);
  events.clear();
  // Position and target are set together so that no glide changes the distances in the frame. Item
  // 0 is then 0.6 slots away, outside the half slot, and item 1 is 0.4 away, inside it.
  stack->instance->position.y = -0.6 * H;
  stack->instance->targetposition.y = -0.6 * H;
  frame();
  EXPECT_EQ(events.count("p0.deactivate"), 1);
  EXPECT_EQ(events.count("p1.activate"), 1);
  EXPECT_TRUE(probes[1]->active);
  frame();
  EXPECT_EQ(events.count("p1.activate"), 1) << "once, not every frame";
}

TEST_F(VerticalCarousel, PlacementTakesTheDistanceLimitedToOne) {
  build(4);
  stack->instance->position.y = -1.5 * H;  // item 2 at d = 0.5, item 3 at 1.5
  stack->instance->targetposition.y = -1.5 * H;
  frame();
  // move_in: position.y H -> 0 outQuad, alpha 0 -> 1 outExpo, at t = |1 - d|.
  EXPECT_NEAR(probes[2]->position.y, H / 4, 1e-9);
  EXPECT_EQ(probes[3]->position.y, H) << "placed as if at 1, not at t = 0.5";
  EXPECT_EQ(probes[3]->alpha, 0);
}

TEST_F(VerticalCarousel, AFlickDownMovesToThePreviousSlotWithoutStealing) {
  build(3);
  stack->moveto(1, true);
  frame();
  moved.clear();
  // All 40 px come in one report, so this counts as a swipe although it is far less than half a
  // slot and does not exceed the drag threshold. Finger down means one slot back, finger up one
  // slot on.
  play(Gesture::drag(kCentreX, kCentreY, 0, 40, 1));
  EXPECT_EQ(moved, std::vector<int>{0});
  EXPECT_FALSE(logged("stealPointers stack")) << "40 px is not past the vertical threshold";
  runMs(2000);  // a press during the glide would pin it and take the pointers
  play(Gesture::drag(kCentreX, kCentreY, 0, -40, 1));
  EXPECT_EQ(moved.back(), 1);
}

TEST_F(VerticalCarousel, SetMovingReceivesBothDiffsAndMayBeReplaced) {
  build(3);
  frame();
  std::vector<std::pair<double, double>> calls;
  stack->instance->setMoving = [&](double dx, double dy) { calls.emplace_back(dx, dy); };
  // The reports reach 10, 20, 30, 40 and 50 px down. 40 is not yet past the threshold, so the
  // first call comes with the fifth report and carries the whole travel since the press, 5 * 3 and
  // 5 * 10.
  play(Gesture::pressAt(kCentreX, kCentreY).move(3, 10, 5).release());
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.front(), std::make_pair(15.0, 50.0)) << "the first drag past 40 px";
  EXPECT_FALSE(logged("stealPointers stack")) << "the replacement does not steal";
  EXPECT_EQ(stack->instance->position.y, 0) << "nor start a move";
}

TEST_F(VerticalCarousel, ExtentsAreScaledSoAHalfSizeStackOfOneItemMoves) {
  build(1);
  // At full size one item of 854 just equals the stack's height. Only with the scale taken into
  // account does the content exceed the extent, which lets the 80 px drag take hold.
  stack->scale.x = 0.5;
  stack->scale.y = 0.5;
  frame();
  // The stack now covers 120..360 x 213.5..640.5; the content (854) exceeds its height (427).
  play(Gesture::pressAt(kCentreX, kCentreY).move(0, 20, 4).release());
  EXPECT_TRUE(logged("stealPointers stack"));
}

}  // namespace
}  // namespace zt
