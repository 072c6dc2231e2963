// The page overview: its follow laws, the coupling of the carousel and the feed selector to
// the zoom, open-page tracking, and the zoom gestures as scripted touches on a small
// magazine view (overview_fixture.h).
#include <gtest/gtest.h>

#include <cmath>

#include "framework/core/scene.h"
#include "framework/draw/fbo_object.h"
#include "tests/magazine/shell/overview_fixture.h"
#include "tests/testkit/gesture.h"

namespace zt {
namespace {

using testkit::Gesture;

TEST(OverviewLaws, FollowTheirTargetsByTdOver90WithoutOvershootAndOnlyThePositionSnaps) {
  struct Case {
    const char* what;
    bool position;  // the position law, else the scale law
    double v, t, td, expected;
  };
  const Case cases[] = {
      {"a 16 ms step of the scale", false, 0.425, 1, 16, 0.425 + 0.575 * 16 / 90},
      {"a 16 ms step down", false, 1, 0.425, 16, 1 - 0.575 * 16 / 90},
      {"td of 90 ms lands", false, 0.425, 1, 90, 1},
      {"td above 90 ms does not overshoot", false, 0.425, 1, 95, 1},
      {"td is capped at 100 ms", true, 0, 900, 400, 900},
      {"the scale never snaps", false, 0.99999, 1, 16, 0.99999 + 0.00001 * 16 / 90},
      {"a position step below 0.01 lands", true, 100, 100.05, 16, 100.05},
      {"a position step of 0.01 or more moves", true, 100, 100.06, 16, 100 + 0.06 * 16 / 90},
      {"a position step down", true, 225.525, 0, 16, 225.525 - 225.525 * 16 / 90},
  };
  for (const Case& c : cases) {
    const double got = c.position ? scaleable::followPosition(c.v, c.t, c.td) : scaleable::followScale(c.v, c.t, c.td);
    EXPECT_DOUBLE_EQ(got, c.expected) << c.what;
  }
  // Capped: 100 ms of a 180 ms frame cover 100/90 > 1, so it lands instead of passing.
  EXPECT_EQ(scaleable::followScale(0, 1, 180), 1);
}

TEST(OverviewLaws, TheHomeXOfTheCarouselIsFlooredFromTheTargetScale) {
  EXPECT_EQ(scaleable::zeroPositionFor(scaleable::smallscale), -85);
  EXPECT_EQ(scaleable::zeroPositionFor(1), 240);
  EXPECT_TRUE(scaleable::atFullSize(0.9995));
  EXPECT_FALSE(scaleable::atFullSize(0.999));
  EXPECT_FALSE(scaleable::atFullSize(1.001));
}

class Overview : public testkit::OverviewTest {};

TEST_F(Overview, ZoomedOutTheStripStandsAboveTheBottomAndTheCarouselRunsAtStripSpeed) {
  buildView();
  frame();
  const scrollable& c = *shell->carousel;
  EXPECT_DOUBLE_EQ(overview->scale.x, 0.425);
  EXPECT_DOUBLE_EQ(overview->position.y, 854.0 / 2 - 854 * 0.425 / 2 - 20);
  EXPECT_FALSE(overview->isopen);
  EXPECT_EQ(c.zeroposition, -85);
  EXPECT_DOUBLE_EQ(c.movespeed, 2);
  EXPECT_DOUBLE_EQ(c.inertia, 7);
  EXPECT_DOUBLE_EQ(c.visibledistance, 3 * 480);
  EXPECT_DOUBLE_EQ(c.swipespeed, 2400);
  EXPECT_FALSE(c.centerslots);
  EXPECT_DOUBLE_EQ(shell->feedselector->alpha, 1);
  EXPECT_TRUE(shell->feedselector->visible);
  EXPECT_TRUE(shell->feedselector->active);
  EXPECT_TRUE(logged("reset"));
  // At home section 2's card is flush with the left edge of the screen.
  EXPECT_NEAR(cardX(2) - 480 * 0.425 / 2, 0, 0.5);
}

TEST_F(Overview, OpenTheCarouselAndFeedSelectorFollowTheZoomAndThePositionLands) {
  buildView();
  overview->open(0);
  frame();
  // Part way: the fraction drives every coupled field.
  const double f = overview->zoomFraction();
  ASSERT_GT(f, 0);
  ASSERT_LT(f, 1);
  const scrollable& c = *shell->carousel;
  EXPECT_DOUBLE_EQ(c.movespeed, 2 - f);
  EXPECT_DOUBLE_EQ(c.inertia, 7 - 3 * f);
  EXPECT_DOUBLE_EQ(c.visibledistance, 480 + 2 * 480 * (1 - f));
  EXPECT_DOUBLE_EQ(shell->feedselector->alpha, 1 - f);
  EXPECT_DOUBLE_EQ(shell->feedselector->scale.x, 1 - 0.075 * f);
  EXPECT_FALSE(shell->feedselector->active);
  runMs(2000);
  EXPECT_EQ(overview->position.y, 0);  // snapped
  EXPECT_TRUE(scaleable::atFullSize(overview->scale.x));
  EXPECT_EQ(c.zeroposition, 240);
  EXPECT_NEAR(c.visibledistance, 480, 1e-6);  // the scale approaches 1 without reaching it
  EXPECT_DOUBLE_EQ(c.swipespeed, 480);
  EXPECT_TRUE(c.centerslots);
  EXPECT_FALSE(shell->feedselector->visible);  // alpha under 0.01
  // From home (-85) the carousel centres on the slot at or below its target: the card
  // under the screen's centre, section 3.
  EXPECT_EQ(c.instance->targetposition.x, 240 - pitch());
  EXPECT_EQ(c.instance->position.x, 240 - pitch());
  EXPECT_EQ(overview->openitem.get(), holders[3]);
}

TEST_F(Overview, TheOpenItemFollowsTheCarouselTargetAndIsReleasedOnReset) {
  struct Case {
    bool flight;
    int openSection;  // at carousel target 240
  };
  for (const Case& k : {Case{false, 2}, Case{true, 1}}) {
    SCOPED_TRACE(k.flight ? "a flight tracked" : "no flight tracked");
    TearDown();
    SetUp();
    buildView(k.flight);
    shell->carousel->movetox(240, true);
    overview->open(0);
    frame();
    ASSERT_EQ(shell->carousel->selected(), 240);
    EXPECT_EQ(overview->openitem.get(), holders[static_cast<size_t>(k.openSection)]);
    EXPECT_TRUE(overview->openitem->active);
    // One slot on: the next page opens and the previous one is let go.
    shell->carousel->movetox(240 - pitch());
    frame();
    EXPECT_EQ(overview->openitem.get(), holders[static_cast<size_t>(k.openSection + 1)]);
    EXPECT_FALSE(holders[static_cast<size_t>(k.openSection)]->active);
    overview->reset();
    frame();
    EXPECT_EQ(overview->openitem, nullptr);
    EXPECT_FALSE(holders[static_cast<size_t>(k.openSection + 1)]->active);
  }
}

TEST_F(Overview, ATapInTheUpperHalfZoomedOutDoesNothing) {
  buildView();
  frame();
  play(Gesture::pressAt(240, 300).release());
  runMs(200);
  EXPECT_FALSE(overview->isopen);
  EXPECT_DOUBLE_EQ(overview->targetscale, 0.425);
}

TEST_F(Overview, ATapOnACardOpensThatCardsPage) {
  for (int slot : {2, 3}) {
    SCOPED_TRACE(slot);
    TearDown();
    SetUp();
    buildView();
    frame();
    play(Gesture::pressAt(cardX(slot), 700).release());
    EXPECT_TRUE(overview->isopen);
    frame();
    EXPECT_EQ(overview->openitem.get(), holders[static_cast<size_t>(slot)]);
  }
}

TEST_F(Overview, ADragOfAThirdOfTheScreenIsHeldAt135AndOpensOnRelease) {
  buildView();
  frame();
  // Slow enough that the release is no flick.
  const int frames = 50;
  play(Gesture::pressAt(240, 700).move(0, -(screenHeight / 3) / frames, frames));
  EXPECT_TRUE(overview->moving);
  EXPECT_DOUBLE_EQ(overview->targetscale, 1.35);  // asked for 1.425
  EXPECT_DOUBLE_EQ(overview->targetposition.y, screenHeight / 2 - screenHeight * 1.35 / 2 - 20);
  EXPECT_EQ(scene::instance().getpointerStealer(), overview);
  release(240, 700 - screenHeight / 3);
  frame();
  EXPECT_TRUE(overview->isopen);
  EXPECT_FALSE(overview->moving);
  EXPECT_DOUBLE_EQ(overview->targetscale, 1);
}

TEST_F(Overview, AReleaseAtExactly07ResetsAndJustAboveOpensAtTheFinger) {
  struct Case {
    double scaleAtRelease;
    bool opens;
  };
  for (const Case& k : {Case{0.7, false}, Case{std::nextafter(0.7, 1.0), true}}) {
    SCOPED_TRACE(k.scaleAtRelease);
    TearDown();
    SetUp();
    buildView();
    frame();
    // A short slow drag up at x 320 (short, so that the changing movespeed does not pan
    // the carousel), then the scale set where the release must decide.
    play(Gesture::pressAt(320, 700).move(0, -5, 14));
    ASSERT_TRUE(overview->moving);
    overview->scale = vec3{k.scaleAtRelease, k.scaleAtRelease, 1};
    release(320, 600);
    EXPECT_EQ(overview->isopen, k.opens);
    EXPECT_DOUBLE_EQ(overview->targetscale, k.opens ? 1 : 0.425);
    if (k.opens) {
      // At the finger: x 320 lies 80 px right of the centre, which moves the carousel
      // 160 px left of home, into the slot of section 3.
      EXPECT_EQ(shell->carousel->instance->targetposition.x, 240 - pitch());
    }
  }
}

TEST_F(Overview, AnUpwardFlickAfterAZoomDragOpensAtThatDragsX) {
  buildView();
  frame();
  play(Gesture::pressAt(320, 700).move(0, -40, 3).release());
  EXPECT_TRUE(overview->isopen);
  EXPECT_FALSE(overview->swiped);  // the release cleared the mark
  EXPECT_EQ(shell->carousel->instance->targetposition.x, 240 - pitch());
}

TEST_F(Overview, ADownwardFlickWhileOpenZoomsOut) {
  buildView();
  overview->open(0);
  runMs(1000);
  play(Gesture::pressAt(240, 400).move(0, 40, 3).release());
  EXPECT_FALSE(overview->isopen);
  EXPECT_DOUBLE_EQ(overview->targetscale, 0.425);
  EXPECT_FALSE(overview->swiped);
}

TEST_F(Overview, WhileOpenATapChangesNothingAndAPointerResetRecentresTheCarousel) {
  buildView();
  overview->open(0);
  runMs(1000);
  const double home = shell->carousel->instance->targetposition.x;
  play(Gesture::pressAt(240, 400).release());
  EXPECT_TRUE(overview->isopen);
  EXPECT_DOUBLE_EQ(overview->targetscale, 1);
  EXPECT_EQ(shell->carousel->instance->targetposition.x, home);
  // Off its slot, as a sideways drag leaves it: back on the slot at or below.
  shell->carousel->instance->targetposition.x = 240 - 300;
  overview->pointerReset();
  EXPECT_EQ(shell->carousel->instance->targetposition.x, 240 - pitch());
  EXPECT_TRUE(overview->isopen);
}

class OverviewWithBodies : public testkit::OverviewTest {
 protected:
  void SetUp() override {
    OverviewTest::SetUp();
    articlepage_body::registerBody<testkit::SizedBody<3000>>("magazine/outgoing");
  }
  // Opens section 2 and waits until its page is live and open.
  articlepage& openSection2() {
    buildView();
    buildPages();
    shell->carousel->movetox(240, true);
    overview->open(0);
    runMs(1500);
    articlepage* p = page(2);
    EXPECT_NE(p, nullptr);
    EXPECT_TRUE(p && p->isOpen());
    return *p;
  }
};

TEST_F(OverviewWithBodies, AnOpenPageScrolledIntoItsBodyScrollsOnADownwardDragAndZoomsOutFromTheTop) {
  articlepage& p = openSection2();
  moving_part& part = *p.scroller->instance;
  EXPECT_EQ(part.targetposition.y, -screenHeight);  // opens on the top of its body

  // Finger up: the body scrolls, the overview stays open.
  play(Gesture::pressAt(240, 600).move(0, -8, 40).move(0, 0).release());
  runMs(1000);
  EXPECT_TRUE(overview->isopen);
  EXPECT_FALSE(overview->moving);
  const double scrolled = part.targetposition.y;
  ASSERT_LT(scrolled, -screenHeight - 200);

  // Finger down with the body scrolled: the body scrolls back, still open.
  play(Gesture::pressAt(240, 400).move(0, 6, 20));
  EXPECT_FALSE(overview->moving);
  EXPECT_GT(part.targetposition.y, scrolled + 60);
  move(240, 520);
  release(240, 520);
  runMs(500);
  EXPECT_TRUE(overview->isopen);

  // The same drag from within 80 px of the top zooms out.
  play(Gesture::pressAt(240, 60).move(0, 6, 30));
  EXPECT_TRUE(overview->moving);
  release(240, 240);
  frame();
  EXPECT_FALSE(overview->isopen);
}

TEST_F(OverviewWithBodies, ADownwardDragWithTheBodyAtItsTopZoomsOut) {
  openSection2();
  play(Gesture::pressAt(240, 400).move(0, 6, 30));
  EXPECT_TRUE(overview->moving);
  release(240, 580);
  frame();
  EXPECT_FALSE(overview->isopen);
}

}  // namespace
}  // namespace zt
