// The horizontal carousel driven through the real director with scripted gestures: flicks,
// slow drags, pointer stealing, settling, gliding, bounds, wrap, lazy items, add and
// removal, and what it draws.
#include "framework/widgets/carousel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "framework/core/globals.h"
#include "framework/draw/image.h"
#include "framework/draw/rectangle.h"
#include "tests/testkit/framework_test.h"
#include "tests/testkit/gesture.h"
#include "tests/testkit/lazy_probe.h"

namespace zt {
namespace {

using testkit::Gesture;
using testkit::LazyProbe;

constexpr double W = 480;
constexpr double kCentreX = 240, kCentreY = 427;

class Carousel : public testkit::FrameworkTest {
 protected:
  // Declared first, so it outlives every node whose hooks record into it.
  testkit::EventRecorder events;
  std::shared_ptr<object> root;
  std::shared_ptr<carousel> strip;
  std::vector<std::shared_ptr<focusable>> items;
  std::vector<int> moved;

  // A full-screen carousel of `n` full-screen focusable items, opened and drawn once.
  void build(int n, int startSlot = 0) {
    root = object::create("root");
    strip = root->add(carousel::create("strip"));
    for (int i = 0; i < n; ++i) {
      auto item = focusable::create("item" + std::to_string(i));
      item->add(rectangle::create(-1, -1, Colour{0.2 * i, 0.5, 1 - 0.2 * i}));
      events.watch(*item, item->identifier);
      items.push_back(strip->add(item));
    }
    strip->moveto(startSlot, true);
    strip->carouselmoved = [this](int slot) { moved.push_back(slot); };
    openScene(root);
    frame();
  }
  double target() const { return strip->instance->targetposition.x; }
  double offset() const { return strip->instance->position.x; }
  bool stole() { return logged("stealPointers strip"); }
};

TEST_F(Carousel, TheApproachRuleMovesAFractionAndLandsOnSmallSteps) {
  build(0);
  struct Case {
    double inertia, source, target, dt, expected;
  };
  const Case cases[] = {
      {5, 0, 100, 16.66, 20},   // a fifth of the distance per frame
      {5, 100, 0, 16.66, 80},   // either direction
      {5, 0, 0.1, 16.66, 0.1},  // a step under 0.03 px lands
      {2.5, 0, 100, 60, 100},   // a step beyond the target stops on it
      {5, 0, 100, 0, 100},      // a 0 ms step lands (prepare)
  };
  for (const Case& c : cases) {
    strip->inertia = c.inertia;
    EXPECT_NEAR(strip->move(c.source, c.target, c.dt), c.expected, 1e-9) << c.source << " -> " << c.target;
  }
}

TEST_F(Carousel, AFortyPixelFlickMovesExactlyOneSlotEitherWay) {
  const std::pair<double, int> cases[] = {{-40, 2}, {40, 0}};
  for (const auto& [dx, slot] : cases) {
    SCOPED_TRACE(dx);
    scene::destroyInstance();
    items.clear();
    moved.clear();
    clearLog();
    build(3, 1);
    play(Gesture::drag(kCentreX, kCentreY, dx, 0, 1));
    EXPECT_EQ(moved, std::vector<int>{slot});
    EXPECT_FALSE(stole()) << "40 px is under the threshold";
    runMs(2000);
    EXPECT_EQ(offset(), -slot * W);
    EXPECT_FALSE(strip->instance->moving);
  }
}

TEST_F(Carousel, ASlowFiftyPixelDragMovesNothingAndTheReleaseReachesTheItem) {
  build(3, 1);
  play(Gesture::drag(kCentreX, kCentreY, 5, 0, 10));
  EXPECT_EQ(offset(), -W) << "the content never moved";
  EXPECT_EQ(moved, std::vector<int>{1});
  EXPECT_FALSE(stole());
  const auto seen = events.namesOf("item1.");
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(seen.front(), "item1.focus");
  EXPECT_EQ(seen[seen.size() - 2], "item1.click");
  EXPECT_EQ(seen.back(), "item1.defocus");
  EXPECT_EQ(events.count("item1.focusdrag"), 11) << "the press's own drag and ten moves";
  EXPECT_TRUE(events.namesOf("item0.").empty() && events.namesOf("item2.").empty())
      << "only the centred item is active";
}

TEST_F(Carousel, AHundredPixelDragStealsThePointersAndOthersAreDefocusedAtZero) {
  build(3, 1);
  auto bystander = root->add(focusable::create("bystander"));
  events.watch(*bystander, "bystander");
  play(Gesture::pressAt(kCentreX, kCentreY).move(-20, 0, 3));
  EXPECT_FALSE(stole()) << "60 px is not past the threshold";
  move(kCentreX - 80, kCentreY);
  frame();
  EXPECT_TRUE(stole());
  EXPECT_EQ(scene::instance().getpointerStealer(), strip.get());
  EXPECT_EQ(target(), -W - 80) << "the target follows the finger once moving";
  move(kCentreX - 100, kCentreY);
  frame();
  release(kCentreX - 100, kCentreY);
  frame();
  for (const char* name : {"item1", "bystander"}) {
    SCOPED_TRACE(name);
    const auto& e = events.entries();
    auto it = std::find_if(e.begin(), e.end(), [&](const auto& x) { return x.name == std::string(name) + ".defocus"; });
    ASSERT_NE(it, e.end());
    EXPECT_EQ(it->x, 0);
    EXPECT_EQ(it->y, 0);
    EXPECT_EQ(events.count(std::string(name) + ".click"), 0);
  }
  EXPECT_EQ(scene::instance().getpointerStealer(), nullptr) << "the release ends the steal";
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(moved[0], 2);
}

TEST_F(Carousel, SettlingRoundsToTheNearestSlotAndTiesGoUp) {
  build(4, 1);
  const std::pair<double, int> cases[] = {{-720, 2}, {-719.99, 1}, {-240, 1}, {-239.99, 0}, {-480, 1}, {300, -1}};
  for (const auto& [t, slot] : cases) {
    strip->instance->targetposition.x = t;
    strip->defocus(0, 0);
    EXPECT_EQ(target(), -slot * W) << t;
    EXPECT_EQ(moved.back(), slot) << t;
  }
}

TEST_F(Carousel, ADragEndingExactlyHalfWayBetweenSlotsSettlesOnTheHigherOne) {
  build(3, 1);
  // 240 px left, then a still move so that the release carries no swipe speed.
  play(Gesture::pressAt(400, kCentreY).move(-10, 0, 24).move(0, 0).release());
  EXPECT_EQ(moved, std::vector<int>{2});
}

TEST_F(Carousel, APressDuringAGlideStopsItWhereItIsWithoutStealing) {
  build(5, 2);
  play(Gesture::drag(kCentreX, kCentreY, -20, 0, 5));
  ASSERT_TRUE(strip->instance->moving);
  frame();
  frame();
  clearLog();
  press(kCentreX, kCentreY);  // the director's press also reports a drag at the same point
  const double pinned = offset();
  EXPECT_EQ(target(), pinned);
  frame();
  EXPECT_FALSE(strip->instance->moving);
  runMs(200);
  EXPECT_EQ(offset(), pinned) << "held: it stays where it was stopped";
  EXPECT_FALSE(stole());
  moved.clear();
  release(kCentreX, kCentreY);
  frame();
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(moved[0], static_cast<int>(std::floor((-pinned + W / 2) / W)));
}

TEST_F(Carousel, ASingleFillingItemNeverMovesButAFlickShiftsTheSlotAndIsPulledBack) {
  build(1);
  play(Gesture::drag(kCentreX, kCentreY, 40, 0, 1));
  EXPECT_EQ(moved, std::vector<int>{-1});
  EXPECT_GT(target(), 0);
  EXPECT_LE(target(), W / 4) << "bounded to a quarter of the extent, then pulled back";
  runMs(3000);
  EXPECT_EQ(target(), 0) << "pulled back to the only slot";
  EXPECT_EQ(offset(), 0);
  play(Gesture::drag(kCentreX, kCentreY, -25, 0, 8));
  EXPECT_FALSE(stole()) << "an axis whose content fits is not movable";
  EXPECT_EQ(offset(), 0);
}

TEST_F(Carousel, AReplacedPressAreaDecidesWhereItCanBeHeldAndWhereTheHoldEnds) {
  build(3, 1);
  strip->hit = [](double, double y) { return y < 0; };  // the upper half only
  play(Gesture::drag(kCentreX, 600, -40, 0, 1));
  EXPECT_TRUE(moved.empty()) << "a press below is not the carousel's";
  play(Gesture::pressAt(kCentreX, 200).move(0, 100, 3).release());
  EXPECT_EQ(moved, std::vector<int>{1}) << "leaving the area settles at once";
  EXPECT_FALSE(strip->focused);
}

TEST_F(Carousel, AnEmptyCarouselNeverMovesAndATapSettlesOnSlotZero) {
  build(0);
  play(Gesture::drag(kCentreX, kCentreY, 0, 0, 0));
  EXPECT_EQ(moved, std::vector<int>{0});
  play(Gesture::pressAt(kCentreX, kCentreY).move(-30, 0, 8).move(0, 0).release());
  EXPECT_FALSE(stole());
  runMs(2000);
  EXPECT_EQ(offset(), 0);
  EXPECT_EQ(target(), 0);
}

TEST_F(Carousel, MovetoPastTheLastSlotIsReportedThenBoundedAndPulledBack) {
  build(3);
  strip->moveto(5);
  EXPECT_EQ(moved, std::vector<int>{5});
  EXPECT_EQ(strip->selected(), 5) << "selected() reads the target before the frame bounds it";
  frame();
  EXPECT_GE(target(), -2 * W - W / 4) << "bounded to a quarter extent beyond the last slot";
  EXPECT_LT(target(), -2 * W);
  runMs(3000);
  EXPECT_EQ(target(), -2 * W);
  EXPECT_EQ(offset(), -2 * W);
  EXPECT_EQ(strip->selected(), 2);
}

TEST_F(Carousel, LazyItemsBuildWithinOneSlotAndDropAtOne) {
  build(0);
  std::vector<std::shared_ptr<LazyProbe>> probes;
  for (int i = 0; i < 4; ++i) probes.push_back(strip->add(LazyProbe::create("p" + std::to_string(i), &events)));
  frame();
  EXPECT_EQ(events.names(), std::vector<std::string>{"p0.load"}) << "the neighbour exactly one slot away stays empty";
  // Drag 300 px left and hold: the neighbour comes within one slot and builds.
  play(Gesture::pressAt(400, kCentreY).move(-20, 0, 15).move(0, 0).hold(500));
  EXPECT_EQ(events.names(), (std::vector<std::string>{"p0.load", "p1.load"}));
  EXPECT_TRUE(probes[0]->content) << "still within one slot";
  release(100, kCentreY);
  runMs(3000);
  EXPECT_EQ(events.names(), (std::vector<std::string>{"p0.load", "p1.load", "p0.unload"}));
  EXPECT_FALSE(probes[2]->content);
  const double expected[] = {-1, 0, 1, 2};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(probes[i]->distance, expected[i]) << i;
}

TEST_F(Carousel, ALazyItemThatDeclinesIsAskedAgainEveryFrame) {
  build(0);
  auto probe = strip->add(LazyProbe::create("p", &events, {1, 1, 1}, 3));
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_EQ(events.names(), (std::vector<std::string>{"p.refused", "p.refused", "p.refused", "p.load"}));
}

TEST_F(Carousel, VisibilityHasNoLowerBoundAndOnlyTheRestingItemIsActive) {
  build(5, 2);
  const bool visible[] = {true, true, true, true, false};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(items[i]->visible, visible[i]) << i;
    EXPECT_EQ(items[i]->active, i == 2) << i;
  }
  strip->instance->position.x = -2.5 * W;
  strip->instance->targetposition.x = -2.5 * W;
  frame();
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(items[i]->active) << "no item rests at distance 0";
}

TEST_F(Carousel, RemovingTheLastItemIsImmediateAndTheNextAddTakesItsSlot) {
  build(3);
  std::weak_ptr<object> face = items[2]->children.front();
  bool unloaded = false;
  items[2]->unload = [&] { unloaded = true; };
  clearLog();
  items[2]->removeSelf();
  EXPECT_TRUE(logged("removing: item2 from item container"));
  EXPECT_TRUE(unloaded);
  EXPECT_TRUE(face.expired()) << "its children are dropped";
  EXPECT_FALSE(items[2]->visible);
  EXPECT_EQ(items[2]->parent, nullptr) << "out of the list at once";
  EXPECT_EQ(strip->itemcontainer->children.size(), 2u);
  EXPECT_EQ(strip->contentsize.width, 2 * W);
  EXPECT_EQ(strip->itemcontainer->itemaddposition, 2 * W);
  auto next = strip->add(focusable::create("next"));
  EXPECT_TRUE(logged("added to slot 3"));
  ASSERT_NE(strip->record(*next), nullptr);
  EXPECT_EQ(strip->record(*next)->itemposition, 2 * W);
  EXPECT_EQ(strip->getItem(3), next);
  EXPECT_EQ(strip->getItem(4), nullptr);
  EXPECT_EQ(strip->getItem(0), nullptr);
  items[2]->unload = nullptr;  // the fixture's node outlives `unloaded`
}

TEST_F(Carousel, AddWithAnIndexChangesOnlyTheDrawingOrder) {
  build(2);
  auto first = strip->add(focusable::create("first"), 1);
  EXPECT_TRUE(logged("added to slot 1"));
  EXPECT_EQ(strip->getItem(1), first);
  EXPECT_EQ(strip->record(*first)->itemposition, 2 * W) << "the slot is the next free one";
}

TEST_F(Carousel, WrapShiftsTargetPositionAndPressOffsetByTheContent) {
  build(3);
  strip->wrap = true;
  strip->moveto(-2);
  frame();
  EXPECT_TRUE(logged("switch -1440 -480 1440"));
  EXPECT_EQ(strip->selected(), 1) << "a slot near the end";
  strip->moveto(4, true);
  frame();
  EXPECT_TRUE(logged("+++switch2 -480 -480"));
  // During a gesture the press offset moves along, so the drag goes on without a jump.
  strip->moveto(0, true);
  strip->movespeed = 2;  // so that a drag within the screen passes one extent
  frame();
  clearLog();
  play(Gesture::pressAt(10, kCentreY).move(20, 0, 14));
  ASSERT_EQ(std::count_if(logLines().begin(), logLines().end(),
                          [](const std::string& l) { return l.rfind("switch ", 0) == 0; }),
            1);
  const double before = target();
  move(10 + 20 * 14 + 10, kCentreY);
  EXPECT_EQ(target(), before + 20) << "the drag goes on from the shifted place";
  release(10 + 20 * 14 + 10, kCentreY);
}

TEST_F(Carousel, SetTransitionResetsEveryItemUntilItsDistanceChanges) {
  build(3);
  EXPECT_EQ(items[1]->position.x, W);
  EXPECT_NEAR(items[1]->rotate.y, std::numbers::pi / 4, 1e-12);
  EXPECT_EQ(items[1]->alpha, 0.5);
  strip->setTransition(carousel::transitions().dissolve);
  frame();
  EXPECT_EQ(items[1]->position.x, 0);
  EXPECT_EQ(items[1]->rotate.y, 0);
  EXPECT_EQ(items[1]->alpha, 1) << "neutral until the distance changes";
  EXPECT_FALSE(strip->itemcontainer->reverseDrawOrder);
  strip->moveto(1);
  frame();
  EXPECT_LT(items[1]->alpha, 1);
  EXPECT_EQ(items[1]->position.x, 0) << "dissolve names no position";
  strip->setTransition(carousel::transitions().reveal);
  EXPECT_TRUE(strip->itemcontainer->reverseDrawOrder);
}

TEST_F(Carousel, PrepareAppliesAnInstantMoveBeforeTheNextFrame) {
  build(4);
  strip->moveto(2, true);
  strip->prepare();
  EXPECT_TRUE(items[2]->active);
  EXPECT_EQ(items[2]->position.x, 0);
  EXPECT_EQ(items[3]->position.x, W);
  EXPECT_FALSE(items[0]->active);
}

// Five pictures in the default coverflow: at rest only the selected one shows; half-way
// between two slots both neighbours show, turned and at three quarters alpha. Each picture
// has a white top-left corner, so an upside-down or mirrored card shows. The screenshot
// is written to the test's working folder.
TEST_F(Carousel, CoverflowScreenshotOfFivePictures) {
  root = object::create("root");
  strip = root->add(carousel::create("coverflow"));
  const std::array<uint8_t, 3> colours[5] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}, {0, 255, 255}};
  for (const auto& c : colours) {
    host::Bitmap b;
    b.width = 240;
    b.height = 240;
    b.rgba.resize(240 * 240 * 4);
    for (int y = 0; y < 240; ++y)
      for (int x = 0; x < 240; ++x) {
        uint8_t* px = &b.rgba[static_cast<size_t>((y * 240 + x) * 4)];
        const bool corner = x < 60 && y < 60;
        px[0] = corner ? 255 : c[0];
        px[1] = corner ? 255 : c[1];
        px[2] = corner ? 255 : c[2];
        px[3] = 255;
      }
    strip->add(image::create(b));
  }
  strip->moveto(2, true);
  openScene(root);
  frame();
  auto near = [](std::array<int, 4> got, std::array<int, 3> want) {
    for (int i = 0; i < 3; ++i)
      if (std::abs(got[i] - want[i]) > 3) return false;
    return true;
  };
  EXPECT_TRUE(near(pixel(240, 427), {0, 0, 255})) << "the selected picture";
  EXPECT_TRUE(near(pixel(130, 317), {255, 255, 255})) << "its white corner, top left";
  EXPECT_TRUE(near(pixel(350, 537), {0, 0, 255})) << "its bottom right";
  EXPECT_TRUE(near(pixel(60, 427), {0, 0, 0})) << "its neighbours lie a screen away";
  EXPECT_TRUE(near(pixel(240, 250), {0, 0, 0})) << "above the picture";
  strip->instance->position.x = -2.5 * W;  // half-way between slots 2 and 3
  strip->instance->targetposition.x = -2.5 * W;
  frame();
  EXPECT_TRUE(near(pixel(40, 427), {0, 0, 191})) << "picture 2 at d = -0.5, alpha 0.75";
  EXPECT_TRUE(near(pixel(440, 427), {191, 191, 0})) << "picture 3 at d = 0.5, alpha 0.75";
  EXPECT_TRUE(near(pixel(240, 427), {0, 0, 0})) << "the gap between them";
  EXPECT_TRUE(host().screenshot(testkit::testOutputPath("carousel_coverflow.png")));
}

}  // namespace
}  // namespace zt
