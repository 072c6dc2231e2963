// The wheel through the real director: wrap-around of the hour and minute wheels with the
// centred value unchanged, the placement figures of the picker's settings, taps and
// flicks that settle by the finger's travel alone with both hooks at every release, drag
// reports after a release, nevermove, singleTouch, the end of a move after a sideways
// drift, and lazy items by screen heights.
#include "framework/widgets/carousel_timepicker.h"

#include <gtest/gtest.h>

#include <cmath>

#include "framework/core/globals.h"
#include "tests/testkit/framework_test.h"
#include "tests/testkit/gesture.h"
#include "tests/testkit/lazy_probe.h"

namespace zt {
namespace {

using testkit::Gesture;
using testkit::LazyProbe;

// Distances from the centre are counted in screen heights: one 250 px slot is 250 / 854 = 0.293 of
// them, two are 0.585 and four 1.17. The placement and loading limits below rest on these figures.
constexpr double H = 854;
// The middle of the 480 x 854 screen. The 150 x 450 wheel is centred there, so a press at this
// point lands on it.
constexpr double kCentreX = 240, kCentreY = 427;
constexpr double kSlot = 250;  // the picker's itemsize

// Hour h sits at slot h + 1, giving 26 slots for 24 values. Slots 0 and 24 both read "23", slots 1
// and 25 both read "00", so a jump of 24 slots lands on the same label.
std::vector<std::string> hourLabels() {
  std::vector<std::string> v{"23"};
  for (int h = 0; h < 24; ++h) v.push_back((h < 10 ? "0" : "") + std::to_string(h));
  v.push_back("00");
  return v;  // "23", "00" .. "23", "00": the copies at both ends
}

// Built like the hours, with a cycle of 12: slots 0 and 12 both read "55", slots 1 and 13 both
// read "00".
std::vector<std::string> minuteLabels() {
  std::vector<std::string> v{"55"};
  for (int m = 0; m < 60; m += 5) v.push_back((m < 10 ? "0" : "") + std::to_string(m));
  v.push_back("00");
  return v;
}

class Wheel : public testkit::FrameworkTest {
 protected:
  testkit::EventRecorder events;  // outlives the nodes
  std::shared_ptr<object> root;
  std::shared_ptr<carousel_timepicker> wheel;
  // Slots in the order carouselmoved reported them. build() does not clear this list, so a test
  // that builds repeatedly and counts reports must clear it itself.
  std::vector<int> moved;
  int deactivations = 0;

  // A 150 x 450 wheel of plain items named by their labels, at `slot`.
  void build(const std::vector<std::string>& labels, int slot, bool wrap = true,
             std::shared_ptr<const TransitionTable> table = carousel_timepicker::transitions().timepicker) {
    root = object::create("root");
    wheel = root->add(carousel_timepicker::create("wheel", 150, 450));
    wheel->itemsize = kSlot;
    wheel->wrap = wrap;
    wheel->setTransition(table);
    for (const std::string& l : labels) wheel->add(object::create(l));
    wheel->moveto(slot, true);
    // The hooks go in after moveto, so the initial placing cannot add an entry to moved or to
    // deactivations.
    wheel->carouselmoved = [this](int s) { moved.push_back(s); };
    wheel->deactivate_focusable = [this] { ++deactivations; };
    openScene(root);
    frame();
  }
  // Slots run towards negative y: a wheel aimed at slot s has the target -s * 250, for example
  // -1250 for slot 5.
  double ty() const { return wheel->instance->targetposition.y; }
  double py() const { return wheel->instance->position.y; }
  // The label of the item nearest the centre, by the moving part's position.
  std::string centred() const {
    // An item's distance from the centre is the moving part's position plus the item's own offset,
    // which is about 0 for the item at rest there. On a tie the strict comparison keeps the
    // earlier item.
    std::string best;
    double bestDistance = 1e18;
    for (const auto& item : wheel->itemcontainer->children) {
      const double d = std::fabs(py() + wheel->record(*item)->itemposition);
      if (d < bestDistance) bestDistance = d, best = item->identifier;
    }
    return best;
  }
  // Looks through the log gathered so far, so an earlier drag keeps this true until clearLog() is
  // called.
  bool stole() { return logged("stealPointers wheel"); }
};

TEST_F(Wheel, TurningPastEitherEndJumpsAWholeCycleAndTheCentredValueStays) {
  struct Case {
    const char* name;
    std::vector<std::string> labels;
    int slot;
    double stepPx;           // finger travel per frame
    std::string switchLine;  // the start of the wrap's log line
    double shift;            // of target and position
    std::string beyond;      // a value the turn reaches after the jump
  };
  // Hours start on slot 1, "00". Dragging down raises the target from -250 past 0, where slot 0
  // shows "23"; the shift of -6000 continues from slot 24, also "23", and the next value is "22".
  // Minutes start on slot 12, "55", pass the copy "00" at slot 13, shift by +3000 to slot 1 and go
  // on to "05".
  const Case cases[] = {
      {"hours, back past slot 0", hourLabels(), 1, 10, "switch ", -24 * kSlot, "22"},
      {"minutes, on past the last slot", minuteLabels(), 12, -10, "+++switch2 ", 12 * kSlot, "05"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case's scene must go before a new one is opened, and its log lines and reports
    // would otherwise count for this case too.
    scene::destroyInstance();
    clearLog();
    moved.clear();
    build(c.labels, c.slot);
    ASSERT_EQ(wheel->itemcontainer->children.size(), c.labels.size());
    press(kCentreX, kCentreY);
    frame();
    double y = kCentreY;
    bool jumped = false;
    std::vector<std::string> seen{centred()};
    // The last value becomes the nearest after one and a half slots, 375 px, plus the drag
    // threshold and the lag of the glide. 120 steps of 10 px leave ample room and still end the
    // loop if no jump comes.
    for (int i = 0; i < 120 && !(jumped && seen.back() == c.beyond); ++i) {
      const std::string before = centred();
      const double positionBefore = py();
      y += c.stepPx;
      move(kCentreX, y);
      // Read between the move and the frame: the drag has already changed the target, while the
      // jump happens in the frame. The difference across the frame is therefore exactly the shift.
      // The position also glides in that frame, hence its looser bound of 30 px.
      const double targetAfterDrag = ty();
      frame();
      if (!jumped && logged(c.switchLine)) {
        jumped = true;
        EXPECT_EQ(centred(), before) << "the value under the centre does not change";
        EXPECT_NEAR(ty(), targetAfterDrag + c.shift, 1e-9);
        EXPECT_LT(std::fabs(py() - (positionBefore + c.shift)), 3 * std::fabs(c.stepPx)) << "the position moves along";
      }
      if (centred() != seen.back()) seen.push_back(centred());
    }
    EXPECT_TRUE(jumped);
    EXPECT_EQ(seen.back(), c.beyond) << "the turn goes on past the jump";
    // The values pass one by one: no value is skipped or repeated by the jump.
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_NE(seen[i], seen[i - 1]);
    release(kCentreX, y);
    runMs(1500);
    // One release gives one report; neither the turning nor the jump adds another.
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(c.labels[static_cast<size_t>(moved[0])], centred()) << "the settled slot shows the centred value";
  }
}

// The wrap edges are exclusive. A target exactly on slot 0 or slot 25 stays where it is, and the
// wheel reports that slot rather than its twin at 24 or 1.
TEST_F(Wheel, RestingExactlyOnAnEndSlotShowsItsCopyWithoutAJump) {
  for (int slot : {0, 25}) {
    SCOPED_TRACE(slot);
    scene::destroyInstance();
    clearLog();
    build(hourLabels(), slot);
    runMs(200);
    EXPECT_FALSE(logged("switch"));
    EXPECT_EQ(wheel->selected(), slot);
    EXPECT_EQ(centred(), slot == 0 ? "23" : "00");
  }
}

TEST_F(Wheel, ThePickersPlacementOneSlotAwayAndHiddenTwoAway) {
  struct Case {
    const char* table;
    int slot;  // of the item, the wheel resting on slot 2
    double x, y, scale, alpha;
    bool visible, active;
  };
  // With the wheel on slot 2, neighbours lie 0.293 screen heights away, so the first table's alpha
  // is 1 - 0.293 = 0.707. The sign of y follows the side of the centre, while the sign of x
  // depends on the table and is the same on both sides.
  const Case cases[] = {
      {"timepicker", 2, 0, 0, 1, 1, true, true},
      {"timepicker", 3, 14.6, 77.6, 0.737, 0.707, true, false},
      {"timepicker", 1, 14.6, -77.6, 0.737, 0.707, true, false},
      {"timepicker_min", 3, -14.6, 77.6, 0.737, 0.532, true, false},
      {"timepicker_min", 1, -14.6, -77.6, 0.737, 0.532, true, false},
      {"timepicker", 4, 0, 0, 0, 0, false, false},  // 0.585 screen heights: hidden
      {"timepicker_min", 0, 0, 0, 0, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.table) + " slot " + std::to_string(c.slot));
    scene::destroyInstance();
    const auto& t = carousel_timepicker::transitions();
    build(hourLabels(), 2, true, std::string(c.table) == "timepicker" ? t.timepicker : t.timepicker_min);
    const object& item = *wheel->itemcontainer->children[static_cast<size_t>(c.slot)];
    EXPECT_EQ(item.visible, c.visible);
    EXPECT_EQ(item.active, c.active);
    // Hidden items are checked for their two flags alone; the zeros in their rows are placeholders
    // and are not compared.
    if (!c.visible) continue;
    EXPECT_NEAR(item.position.x, c.x, 0.05);
    EXPECT_NEAR(item.position.y, c.y, 0.05);
    EXPECT_NEAR(item.scale.x, c.scale, 0.0005);
    EXPECT_NEAR(item.scale.y, c.scale, 0.0005);
    EXPECT_NEAR(item.alpha, c.alpha, 0.0005);
  }
  EXPECT_EQ(carousel_timepicker::transitions().move_in, carousel_vertical::transitions().move_in)
      << "the nine vertical tables are shared";
}

TEST_F(Wheel, PlacementAlsoSetsTransitionValue) {
  using E = TransitionEntry;
  // The first list serves the centred item and those after it, the second those before it. Slot 2
  // gets the end value 20, slot 3 gets 10 + 10 * 0.707 = 17.07 and slot 1 gets -100 * 0.293 =
  // -29.27. The entry with an unknown name must not disturb the others.
  auto table = std::make_shared<const TransitionTable>(
      TransitionTable{"valued",
                      {E("transition_value", 10, 20, ease::linear), E("nonsense", 0, 1, ease::linear)},
                      {E("transition_value", 0, -100, ease::linear)}});
  build(hourLabels(), 2, true, table);
  const auto& items = wheel->itemcontainer->children;
  EXPECT_EQ(wheel->transition_value(*items[2]), 20.0);
  EXPECT_NEAR(*wheel->transition_value(*items[3]), 10 + 10 * (1 - kSlot / H), 1e-9);
  EXPECT_NEAR(*wheel->transition_value(*items[1]), -100 * kSlot / H, 1e-9);
  EXPECT_EQ(wheel->transition_value(*items[20]), std::nullopt) << "too far away to be placed";
}

TEST_F(Wheel, ATapKeepsTheValueAndAFlickSettlesByTheFingersTravelWithBothHooksEveryTime) {
  build(hourLabels(), 5);
  wheel->movespeed = 6;  // the picker's values: a press must still not move the target
  wheel->parentPosition = 75;
  play(Gesture::pressAt(kCentreX, kCentreY).release());
  EXPECT_EQ(moved, std::vector<int>{5});
  EXPECT_EQ(deactivations, 1);
  EXPECT_EQ(ty(), -5 * kSlot);
  EXPECT_FALSE(stole());
  EXPECT_EQ(events.names().size(), 0u);

  wheel->movespeed = 1;
  // 260 px up in two frames, released at once: a fast swipe, which the wheel ignores.
  play(Gesture::drag(kCentreX, kCentreY, 0, -130, 2));
  // The 260 px are 1.04 slots, so the travel settles one slot on, from 5 to 6.
  EXPECT_TRUE(stole());
  EXPECT_EQ(moved, (std::vector<int>{5, 6}));
  EXPECT_EQ(deactivations, 2);
  EXPECT_EQ(ty(), -6 * kSlot);
  EXPECT_FALSE(wheel->focused);
  // Two seconds let the glide finish. The position must then equal the target exactly, not merely
  // come close, and the moving flag must be down.
  runMs(2000);
  EXPECT_EQ(py(), -6 * kSlot);
  EXPECT_FALSE(wheel->instance->moving);
}

TEST_F(Wheel, DragReportsAfterTheReleaseAreIgnored) {
  build(hourLabels(), 5);
  // 180 px up from -1250 reaches about -1430, which is slot 5.72 and settles on slot 6.
  play(Gesture::pressAt(kCentreX, kCentreY).move(0, -60, 3).release());
  const double settled = ty();
  // The real drag has logged its stealing; without clearing, stole() would stay true whatever the
  // stray reports do.
  clearLog();
  for (int i = 1; i <= 10; ++i) {
    move(kCentreX, kCentreY - 180 - 30 * i);  // a stray finger without a press
    frame();
  }
  EXPECT_EQ(ty(), settled);
  EXPECT_FALSE(stole());
  release(kCentreX, 100);
  frame();
  EXPECT_EQ(moved.size(), 1u) << "a release without a press is ignored too";
}

TEST_F(Wheel, NevermoveNeverMovesButTheReleaseStillSettlesAndCallsBothHooks) {
  build(hourLabels(), 5);
  wheel->nevermove = true;
  int stolen = 0;
  wheel->stolePointers = [&stolen] { ++stolen; };
  // 300 px of travel would be more than a slot, yet the target stays and no pointers are taken.
  // The release still reports slot 5 through both hooks.
  play(Gesture::pressAt(kCentreX, kCentreY).move(0, -30, 10).release());
  EXPECT_EQ(ty(), -5 * kSlot);
  EXPECT_FALSE(stole());
  EXPECT_EQ(stolen, 0);
  EXPECT_EQ(moved, std::vector<int>{5});
  EXPECT_EQ(deactivations, 1);

  wheel->nevermove = false;
  play(Gesture::pressAt(kCentreX, kCentreY).move(0, -50, 3).release());
  EXPECT_EQ(stolen, 3) << "every report past the threshold renews the move";
}

TEST_F(Wheel, ASidewaysDriftDoesNotKeepTheWheelMovingOnceReleased) {
  build(hourLabels(), 5);
  // The finger ends 70 px sideways. The target's x keeps that offset while the position's x stays
  // 0, so the two never meet on that axis and the end of a move cannot depend on it.
  play(Gesture::pressAt(kCentreX, kCentreY).move(7, -20, 10).release());
  EXPECT_NE(wheel->instance->targetposition.x, 0) << "the target followed the finger sideways";
  runMs(2000);
  EXPECT_EQ(wheel->instance->position.x, 0) << "the x axis never moves";
  EXPECT_FALSE(wheel->instance->moving);
}

TEST_F(Wheel, SingleTouchEndsAFrameWhoseTargetLiesBeyondAWrapEdge) {
  build(hourLabels(), 1);
  wheel->singleTouch = true;
  // The target is set by hand 10 px past the edge at 0. While singleTouch is on, frames neither
  // glide nor wrap; once it is off, a single frame wraps the target to 10 - 6000 = -5990.
  wheel->instance->targetposition.y = 10;
  const double before = py();
  runMs(200);
  EXPECT_EQ(py(), before);
  EXPECT_EQ(ty(), 10);
  EXPECT_FALSE(logged("switch"));
  wheel->singleTouch = false;
  frame();
  EXPECT_TRUE(logged("switch "));
  EXPECT_EQ(ty(), 10 - 24 * kSlot);
}

TEST_F(Wheel, LazyItemsHoldContentWithinOneScreenHeight) {
  root = object::create("root");
  wheel = root->add(carousel_timepicker::create("wheel", 150, 450));
  wheel->itemsize = kSlot;
  std::vector<std::shared_ptr<LazyProbe>> probes;
  for (int i = 0; i < 6; ++i) probes.push_back(wheel->add(LazyProbe::create("p" + std::to_string(i), &events)));
  openScene(root);
  frame();
  // 250 / 854 screen heights per slot: slots 0 to 3 lie within 1, slot 4 (1.17) does not.
  EXPECT_EQ(events.names(), (std::vector<std::string>{"p0.load", "p1.load", "p2.load", "p3.load"}));
  events.clear();
  // On slot 5, slots 2 and 3 are three and two slots away, 0.88 and 0.59 screen heights. They keep
  // their content and so appear in neither the loads nor the unloads.
  wheel->moveto(5, true);
  frame();
  EXPECT_EQ(events.names(), (std::vector<std::string>{"p0.unload", "p1.unload", "p4.load", "p5.load"}));
}

}  // namespace
}  // namespace zt
