// The scroll container through the real director with scripted gestures: what never
// moves, the steal threshold and a child button under the finger, flicks and glides,
// limits and the eased return, minY, nesting under a parent that holds the pointers,
// noSteal, slot snapping, lazy children by distance, sticky headers and a screenshot of a
// long list of picture rows mid-scroll.
#include "framework/widgets/scrollable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "framework/core/globals.h"
#include "framework/core/registry.h"
#include "framework/draw/image.h"
#include "framework/draw/rectangle.h"
#include "framework/pages/lazyrequire2.h"
#include "tests/testkit/fixtures.h"
#include "tests/testkit/framework_test.h"
#include "tests/testkit/gesture.h"
#include "tests/testkit/lazy_probe.h"

namespace zt {
namespace {

using testkit::Gesture;
using testkit::LazyProbe;

// Gestures and pixel reads use screen coordinates from the top left corner, while node positions
// count from the centre with y growing downwards. The screen centre (240, 427) is therefore node
// position (0, 0), and the expected values below are worked out from these two sizes.
constexpr double W = 480, H = 854;
constexpr double kCentreX = 240, kCentreY = 427;

class Scrollable : public testkit::FilesTest {
 protected:
  testkit::EventRecorder events;  // outlives the nodes
  std::shared_ptr<object> root;
  std::shared_ptr<scrollable> list;

  // A full-screen container of content `cw` x `ch`, opened and drawn once.
  void build(double cw, double ch) {
    root = object::create("root");
    list = root->add(scrollable::create("list"));
    list->contentsize = size2{cw, ch};
    openScene(root);
    frame();
  }
  // A 200 x 100 button at the centre of the content's first screen.
  std::shared_ptr<focusable> button() {
    auto b = list->add(focusable::create("button"));
    b->size = size2{200, 100};
    events.watch(*b, "button");
    return b;
  }
  // The target is where a drag, a swipe or a move call wants the content; the position is where
  // the content is now. The position eases after the target frame by frame, so a test that reads
  // both can tell a glide from a jump.
  double tx() const { return list->instance->targetposition.x; }
  double ty() const { return list->instance->targetposition.y; }
  double px() const { return list->instance->position.x; }
  double py() const { return list->instance->position.y; }
  // The log grows over the whole test, so a test that asks about a later gesture has to call
  // clearLog first.
  bool stole() { return logged("stealPointers list"); }
  // A probe whose loaded mark follows its content, as a lazy page placeholder's does.
  std::shared_ptr<LazyProbe> probe(const std::string& name, double y) {
    auto p = list->add(LazyProbe::create(name, &events));
    p->position.y = y;
    p->loaded = false;
    // The hooks stored in the node hold a raw pointer to it, because a shared_ptr captured there
    // would keep the node alive through itself.
    auto* node = p.get();
    // Both hooks are copied out before they are replaced, since the new ones call the old ones and
    // then set the mark.
    auto load = p->load_content, unload = p->unload_content;
    p->load_content = [node, load] {
      load();
      node->loaded = node->content != nullptr;
    };
    p->unload_content = [node, unload] {
      unload();
      node->loaded = false;
    };
    return p;
  }
};

TEST_F(Scrollable, TheApproachStepCoversASeventhPerFrameCapsAndLands) {
  build(W, 3000);
  struct Case {
    double inertia, v, t, d, expected;
  };
  // In the fourth row a seventh of 0.06 is about 0.0086, which is below 0.01, so the value lands
  // on the target. In the last row 60 px remain and an inertia of 0.5 asks for 120 px per frame,
  // so the step is cut off at the target.
  const Case cases[] = {
      {7, 0, -700, 16.66, -100},               // a seventh of the way
      {7, 0, -7000, 16.66, -200},              // capped at maxspeed per 16.66 ms
      {7, 0, -7000, 500, -100 / 16.66 * 200},  // d capped at 100 ms
      {7, 0, -0.06, 16.66, -0.06},             // a step under 0.01 lands
      {7, 0, -700, 0, -700},                   // 0 ms snaps
      {0.5, -10, 50, 100, 50},                 // never past the target
  };
  for (const Case& c : cases) {
    list->inertia = c.inertia;
    EXPECT_NEAR(list->approach(c.v, c.t, c.d), c.expected, 1e-9) << c.v << " " << c.t << " " << c.d;
  }
}

TEST_F(Scrollable, ContentOfItsOwnSizeNeverMovesNorTakesThePointers) {
  build(W, H);
  play(Gesture::drag(kCentreX, kCentreY, -30, -60, 6));  // a fast diagonal flick
  // The second gesture is a long pull instead of a flick: 40 steps of (3, 9) add up to 120 px
  // across and 360 px down, far past the 40 px that would otherwise steal the pointers.
  play(Gesture::pressAt(kCentreX, 200).move(3, 9, 40).release());
  runMs(1000);
  EXPECT_EQ(px(), 0);
  EXPECT_EQ(py(), 0);
  EXPECT_FALSE(stole());
  EXPECT_FALSE(list->instance->moving);
}

TEST_F(Scrollable, ADragUpToTheThresholdClicksTheButtonAndPastItStealsAndDefocusesIt) {
  struct Case {
    int steps;  // of 1 px up, one per frame
    bool steals;
  };
  // The threshold is exclusive: exactly 40 px is still a click, and the 41st pixel steals.
  for (const Case c : {Case{40, false}, Case{41, true}}) {
    SCOPED_TRACE(c.steps);
    scene::destroyInstance();
    // Events and log must be emptied between the rounds, or the click counted in the first round
    // would still be there when the second expects none.
    events.clear();
    clearLog();
    build(W, 3000);
    button();
    play(Gesture::pressAt(kCentreX, kCentreY).move(0, -1, c.steps));
    EXPECT_EQ(stole(), c.steals);
    if (c.steals) {
      EXPECT_EQ(ty(), -41) << "the target follows the finger once past 40";
    } else {
      EXPECT_EQ(ty(), 0);
      EXPECT_EQ(py(), 0) << "nothing moves while the finger is down";
    }
    release(kCentreX, kCentreY - c.steps);
    frame();
    EXPECT_EQ(events.count("button.click"), c.steals ? 0 : 1);
    if (c.steals) {
      const auto& e = events.entries();
      // The steal ends the button's press with a defocus at (0, 0) instead of the finger's place,
      // and the button then reports no click on release.
      auto it = std::find_if(e.begin(), e.end(), [](const auto& x) { return x.name == "button.defocus"; });
      ASSERT_NE(it, e.end());
      EXPECT_EQ(it->x, 0);
      EXPECT_EQ(it->y, 0);
    }
    EXPECT_EQ(scene::instance().getpointerStealer(), nullptr);
  }
}

TEST_F(Scrollable, AFastShortFlickTakesNoPointersButGlides) {
  build(W, 5000);
  play(Gesture::drag(kCentreX, kCentreY, 0, -15, 2));  // 30 px in two frames
  EXPECT_FALSE(stole());
  // The 30 px of travel stay below the steal threshold, so the target comes from the swipe alone:
  // 15 / 59.78 is about 0.251, and 3335 times its square is about 210 px.
  const double glideTo = ty();
  // 15 px per frame up: speed 15 / (854 x 0.07), distance 3335 x speed^2.
  EXPECT_NEAR(glideTo, -3335 * std::pow(15 / (H * 0.07), 2), 1e-6) << "the swipe distance went into the target";
  frame();
  const double early = py();
  EXPECT_LT(early, 0);
  runMs(3000);
  // Exact equality holds because the last small step lands on the target instead of creeping
  // towards it.
  EXPECT_EQ(py(), glideTo);
  EXPECT_FALSE(list->instance->moving);
}

TEST_F(Scrollable, AHalfSpeedSwipeAddsItsDistanceIsClampedAQuarterBeyondTheEndAndEasesBack) {
  // The limit is the container height minus the content height, 854 - 1000 = -146. A quarter
  // screen beyond it is -146 - 213.5 = -359.5.
  build(W, 1000);  // ylimit -146
  EXPECT_EQ(list->swipespeed, 3335);
  // The swipe hooks are called directly here, without a press, so the focus they depend on is set
  // by hand.
  list->focused = true;
  list->swipeDown(0.5);
  // The distance grows with the square of the speed: 3335 x 0.5 x 0.5 = 833.75. The target passes
  // the limit at first, because the clamp is only applied by the next frame.
  EXPECT_EQ(ty(), -833.75);
  list->swipeDown(0);  // a tap
  EXPECT_EQ(ty(), -833.75);
  frame();
  EXPECT_EQ(ty(), -146 - H / 4) << "clamped while held, not eased";
  list->focused = false;
  frame();
  EXPECT_GT(ty(), -146 - H / 4) << "eased back once the finger is up";
  runMs(4000);
  EXPECT_EQ(ty(), -146);
  EXPECT_EQ(py(), -146);
  // The other three hooks, and none acts while not focused.
  list->swipeUp(1);
  list->swipeLeft(1);
  EXPECT_EQ(ty(), -146);
  list->focused = true;
  list->swipeUp(0.5);
  list->swipeLeft(0.5);
  list->swipeRight(0.25);
  // No frame runs after these swipes, so the sums are seen before any clamp. Up and left add to
  // the target, while right takes away 3335 x 0.25 x 0.25, about 208.4.
  EXPECT_EQ(ty(), -146 + 833.75);
  EXPECT_EQ(tx(), 833.75 - 3335.0 / 16);
}

TEST_F(Scrollable, APressWhileGlidingTakesThePointersAndStopsTheContent) {
  // The content is long enough that the end limit plays no part in where the glide is heading.
  build(W, 20000);
  play(Gesture::drag(kCentreX, kCentreY, 0, -40, 3));
  frame();
  frame();
  ASSERT_GT(std::fabs(ty() - py()), 40) << "still far from its target";
  clearLog();
  press(kCentreX, kCentreY);  // the director's press also reports a drag at the same point
  const double stopped = py();
  EXPECT_TRUE(stole());
  // The press makes the current position the new target. Without that, the 300 ms that follow
  // would carry the content on under the resting finger.
  EXPECT_EQ(ty(), stopped);
  runMs(300);
  EXPECT_EQ(py(), stopped);
  release(kCentreX, kCentreY);
  frame();
  EXPECT_FALSE(list->instance->moving);
}

TEST_F(Scrollable, MinYHoldsEvenWithoutLimits) {
  build(W, 5000);
  list->minY = H;
  list->enforcelimits = false;
  list->movetoy(0);
  frame();
  // minY is an upper bound on the target, at -minY. The request for 0 is pulled back to -854 in
  // the frame, although the limits are off.
  EXPECT_EQ(ty(), -H);
  play(Gesture::drag(kCentreX, 100, 0, 60, 10));  // pull down hard
  EXPECT_LE(ty(), -H);
  list->movetoy(-100000);
  frame();
  EXPECT_EQ(ty(), -100000) << "no clamp at the far end with limits off";
}

TEST_F(Scrollable, MovetoyNeverMarksMovingMovetoxAlways) {
  build(3 * W, 3000);
  list->movetoy(-500);
  EXPECT_FALSE(list->instance->moving);
  list->movetox(-500);
  EXPECT_TRUE(list->instance->moving);
  list->movetoy(-700, true);
  list->movetox(-600, true);
  // With true as the second argument the position jumps together with the target, so no frame is
  // needed before reading it.
  EXPECT_EQ(py(), -700);
  EXPECT_EQ(px(), -600);
  EXPECT_EQ(list->selected(), -600);
  // Only the target is changed, and the position stays at -600, which shows that selected() reads
  // the target.
  list->instance->targetposition.x = -600.5;
  EXPECT_EQ(list->selected(), -601) << "floor, not truncation";
}

TEST_F(Scrollable, PrepareSnapsToTheTargetAndGivesEveryChildItsDistance) {
  build(W, 3000);
  auto far = list->add(rectangle::create(100, 100, Colour{1, 0, 0}));
  far->position.y = 1500;
  list->movetoy(-1500);
  // No frame runs between the move and the check, so both the snap and the child's visibility come
  // from prepare() itself.
  list->prepare();
  EXPECT_EQ(py(), -1500);
  EXPECT_TRUE(far->visible);
  list->movetoy(0);
  list->prepare();
  EXPECT_FALSE(far->visible) << "1500 px from the centre";
}

TEST_F(Scrollable, UnderAParentThatHoldsThePointersADragMovesWithoutStealingAndTheReleaseKeepsMoving) {
  root = object::create("root");
  auto holder = root->add(focusable::create("holder"));
  // The holder takes the pointers as soon as it is pressed, before the list sees any drag. The
  // callback is stored in the holder, so it captures a plain pointer to avoid an ownership cycle.
  holder->focus = [h = holder.get()](double, double) { scene::instance().stealPointers(*h); };
  list = holder->add(scrollable::create("list"));
  list->contentsize = size2{3 * W, H};
  list->centerslots = true;
  openScene(root);
  frame();
  play(Gesture::pressAt(kCentreX, kCentreY).move(-10, 0, 10));
  EXPECT_EQ(scene::instance().getpointerStealer(), holder.get());
  EXPECT_FALSE(stole());
  EXPECT_TRUE(list->instance->moving);
  // The target has followed the whole drag, ten steps of -10 px, although the list never held the
  // pointers.
  EXPECT_EQ(tx(), -100);
  list->defocus(0, 0);  // the release while the parent still holds the pointers
  EXPECT_TRUE(list->instance->moving);
  EXPECT_EQ(tx(), -100) << "no slot snapping";
}

TEST_F(Scrollable, NoStealMovesTheContentButNeverTakesThePointers) {
  build(W, 3000);
  list->noSteal = true;
  auto b = button();
  play(Gesture::pressAt(kCentreX, kCentreY).move(0, -5, 20));
  EXPECT_TRUE(list->instance->moving);
  EXPECT_LT(ty(), -50);
  EXPECT_FALSE(stole());
  EXPECT_EQ(scene::instance().getpointerStealer(), nullptr);
  // The drag covers 100 px, far past the threshold, yet the button stays pressed because a defocus
  // is sent by the steal and there was none.
  EXPECT_EQ(events.count("button.defocus"), 0) << "nothing reset the button's press";
}

TEST_F(Scrollable, ReleaseSnapsToTheSlotAtOrBelowTheTarget) {
  build(5 * W, H);
  list->centerslots = true;
  list->itempad = 20;
  // A slot is the container width plus the pad, 480 + 20 = 500, and the result is floor(t / 500) x
  // 500 + 240. For -700 the floor of -1.4 is -2, giving -760; -500 is exactly on a slot and stays
  // in slot -1, giving -260.
  const std::pair<double, double> cases[] = {{-700, -2 * 500 + 240}, {-500, -500 + 240}, {-1, -500 + 240}, {0, 240}};
  for (const auto& [t, snapped] : cases) {
    list->instance->targetposition.x = t;
    // The mark is cleared in each round so that the check below proves this release set it again.
    list->instance->moving = false;
    list->defocus(0, 0);
    EXPECT_EQ(tx(), snapped) << t;
    EXPECT_TRUE(list->instance->moving) << "movetox marks it moving";
  }
  list->centerslots = false;
  list->instance->targetposition.x = -700;
  list->centeronslots();
  EXPECT_EQ(tx(), -700);
}

TEST_F(Scrollable, LazyChildrenLoadNearUnloadFarWithHysteresisAndKeepOwnerVisibility) {
  build(W, 4000);
  // A child loads when it is nearer than one screen width, 480 px, and unloads beyond 960 px.
  // Between the two it keeps whatever state it has, so small scrolls back and forth do not reload
  // it.
  list->unloaddistance = 2 * W;
  auto a = probe("a", 0), b = probe("b", 600), c = probe("c", 1200);
  auto noMark = list->add(LazyProbe::create("m", &events));  // no loaded mark at all
  auto owned = probe("o", 0);
  // With setVisibility off the list leaves visible alone, but it still sets the distance and still
  // loads and unloads the child.
  owned->setVisibility = false;
  owned->visible = false;
  frame();
  EXPECT_EQ(events.names(), (std::vector<std::string>{"a.load", "o.load"}));
  EXPECT_EQ(a->distance, 0.0);
  EXPECT_EQ(b->distance, 600.0);
  EXPECT_TRUE(a->visible);
  EXPECT_FALSE(b->visible);
  EXPECT_FALSE(owned->visible) << "its owner decides";
  frame();
  EXPECT_EQ(events.names().size(), 2u) << "loaded children are not asked again";

  events.clear();
  list->movetoy(-600, true);
  frame();
  EXPECT_EQ(events.names(), (std::vector<std::string>{"b.load"})) << "a at 600 px keeps its content";
  EXPECT_TRUE(b->visible);
  EXPECT_FALSE(a->visible);

  events.clear();
  list->movetoy(-1200, true);
  frame();
  // At -1200 a and o are 1200 px away, beyond 960, and drop their content. The probe b is 600 px
  // away and keeps its own, and c is now at the centre.
  EXPECT_EQ(events.names(), (std::vector<std::string>{"a.unload", "c.load", "o.unload"}));
  EXPECT_EQ(owned->distance, 1200.0);
  EXPECT_FALSE(owned->visible);
  EXPECT_EQ(events.count("m.load"), 0);
}

TEST_F(Scrollable, LazyPagePlaceholdersInAPageStripBuildNearAndDropFar) {
  int built = 0;
  registerComponent("test/strip_page", [&built, this](const component_args&) {
    ++built;
    auto page = object::create("page");
    page->unload = events.hook("page.unload");
    return page;
  });
  build(4 * W, H);
  list->unloaddistance = 2 * W;
  std::vector<std::shared_ptr<lazyrequire2>> pages;
  for (int i = 0; i < 4; ++i) {
    pages.push_back(list->add(lazyrequire2::create("test/strip_page")));
    pages.back()->position.x = i * W;
  }
  runMs(lazyrequire2::kRefusalMs + 50);  // placeholders refuse in their first 600 ms
  EXPECT_EQ(built, 1);
  EXPECT_EQ(pages[0]->loaded, true);
  EXPECT_EQ(pages[1]->loaded, false) << "exactly one screen width away is not near";
  // Page 1 comes to the centre and is built. Pages 0 and 2 are both exactly 480 px away: page 0
  // keeps its content, and page 2 is not yet near enough to build.
  list->movetox(-W, true);
  frame();
  EXPECT_EQ(built, 2);
  EXPECT_EQ(pages[0]->loaded, true) << "kept between the two distances";
  // The distances are now 1440, 960, 480 and 0 px for pages 0 to 3, so page 0 alone is beyond 960
  // and page 3 alone is near.
  list->movetox(-3 * W, true);
  frame();
  frame();
  EXPECT_EQ(pages[0]->loaded, false);
  EXPECT_EQ(pages[1]->loaded, true) << "exactly the unload distance away is not beyond it";
  EXPECT_EQ(pages[3]->loaded, true);
  EXPECT_EQ(events.count("page.unload"), 1);
  EXPECT_EQ(built, 3) << "page 2, passed over by the jump, stays unbuilt until it is near";
}

TEST_F(Scrollable, AStickyHeaderScrollsWithTheContentThenPinsToTheTop) {
  writeResource("header.png", testkit::encodePng(testkit::Pixels::solid(240, 20, 255, 0, 0)));
  build(W, 4000);
  auto header = list->addAttached("header.png", 2, 0, 500);
  ASSERT_EQ(list->attachable.size(), 1u);
  EXPECT_FALSE(list->attachable[0].attached);
  EXPECT_EQ(header->parent, list->instance.get());
  const double h = header->height();
  EXPECT_EQ(h, 40) << "scaled uniformly";
  // Positions are centres, so a header 40 px high rests at 427 + 20 = 447. With the content at
  // -854 that is -407 on screen, which puts its top edge at -427, the container's top.
  const double rest = H / 2 + h / 2;
  struct Case {
    double py, y;
    bool attached;
  };
  // The order of the rows matters, as one header goes through them all. The first must run before
  // any pinning, because an unpinned header returns to 447 and not to the 500 it was given.
  const Case cases[] = {
      {-100, 500, false},            // not yet changed: keeps the y it was given
      {-H, rest, true},              // one screen up: pinned
      {-H - 300, rest + 300, true},  // stays with its top at the container's top
      {-H + 1, rest, false},         // back below: unpinned at its rest place
      {-200, rest, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.py);
    list->movetoy(c.py, true);
    frame();
    EXPECT_EQ(list->attachable[0].attached, c.attached);
    EXPECT_EQ(header->y(), c.y);
    if (c.attached) {
      EXPECT_EQ(header->absolutey() - h / 2, -H / 2) << "top edge at the container's top";
    }
  }
}

TEST_F(Scrollable, IntersectsScreenTestsTheBoxAgainstFourScreensAroundTheCentreBoundsIncluded) {
  build(W, H);
  auto box = list->add(rectangle::create(100, 50, Colour{1, 1, 1}));
  struct Case {
    double x, y;
    bool inside;
  };
  // The horizontal bound is 4 x 480 = 1920 px from the centre. A box 100 px wide at x = 1970 has
  // its left edge exactly there and counts as inside, and 0.01 px more puts it out.
  const Case cases[] = {
      {0, 0, true},
      {4 * W + 50, 0, true},  // its left edge on the bound
      {4 * W + 50.01, 0, false},
      {0, -(4 * H + 25), true},  // its bottom edge on the bound
      {0, -(4 * H + 25.01), false},
  };
  for (const Case& c : cases) {
    box->position = vec3{c.x, c.y, 0};
    EXPECT_EQ(list->intersectsScreen(*box), c.inside) << c.x << " " << c.y;
  }
  screenWidth = 100;  // fixed when the container was made
  box->position = vec3{4 * W, 0, 0};
  // With a bound taken from the new width, 400 px, this box at 1920 would be outside. It still
  // counts as inside, so the container keeps the width it started with.
  EXPECT_TRUE(list->intersectsScreen(*box));
}

TEST_F(Scrollable, ALongListOfPictureRowsDrawsTheRowsUnderTheScreenMidScrollInAScreenshot) {
  // Neighbouring rows differ strongly in colour, so content drawn one or two rows out of place
  // would fail the pixel check.
  const std::array<std::array<uint8_t, 3>, 3> colours = {{{230, 40, 40}, {40, 200, 60}, {50, 70, 220}}};
  for (size_t i = 0; i < colours.size(); ++i)
    writeResource("row" + std::to_string(i) + ".png",
                  testkit::encodePng(testkit::Pixels::solid(480, 100, colours[i][0], colours[i][1], colours[i][2])));
  constexpr int kRows = 60;
  build(W, kRows * 100);
  for (int i = 0; i < kRows; ++i) {
    auto row = list->add(image::create("row" + std::to_string(i % 3) + ".png"));
    row->position.y = -H / 2 + 50 + i * 100;  // row i covers content y 100 i .. 100 i + 100
  }
  frame();
  play(Gesture::drag(kCentreX, 700, 0, -30, 8));
  runMs(200);  // mid-glide
  ASSERT_TRUE(py() != ty()) << "still scrolling";
  frame();  // steps the content, then draws it where it now is
  // The position is read after the frame and not before it, because the frame moves the content
  // first and the pixels belong to the moved place.
  const double drawn = py();
  // Past -400 the lower edge of row 0 is at least 300 px above the screen, which the visibility
  // check at the end relies on.
  ASSERT_LT(drawn, -400);
  for (int screenY : {20, 300, 427, 700, 840}) {
    // Subtracting the scroll offset turns a screen row into a content row. With the content at
    // -450, screen y 427 is content y 877, which is row 8 and has colour 8 % 3 = 2.
    const double contentY = screenY - drawn;
    const double within = std::fmod(contentY, 100);
    if (within < 3 || within > 97) continue;  // too near a row edge to say
    const int rowIndex = static_cast<int>(contentY / 100);
    SCOPED_TRACE(screenY);
    const auto got = pixel(240, screenY);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], colours[rowIndex % 3][k], 2);
  }
  EXPECT_FALSE(list->instance->children.front()->visible) << "row 0 is far above the screen";
  EXPECT_TRUE(host().screenshot(testkit::testOutputPath("scrollable_rows_mid_scroll.png")));
}

}  // namespace
}  // namespace zt
