// The swipe carousels built in-process from packages made here, through the ad package runner
// in a real documents folder: the slides with their wrap at both ends and their targets, the
// speed thresholds and axes, a second swipe during a slide, three-item rings, counts out of
// range and numbers given as text. Buttons and the web page: swipe_carousel_buttons_test.cpp.
#include <cmath>

#include "tests/ads/swipe_carousel_fixture.h"

namespace zt::carousel::swipe_test {
namespace {

// Each test drives one ad package on the fixture's simulated clock: it builds the tree from values
// and a package, sends finger swipes, runs enough time for the slide to end, then reads positions,
// turns and alphas off the named nodes. Most tests are tables of cases, and each case gets its own
// build, so no position carries over between cases. Within a case the swipes do build on one
// another. The title member needs its intro run out before the first swipe, because the intro
// itself moves item 1. Positive y is a finger moving down and positive x one moving right.
constexpr double kFingerDown = 0.8, kFingerUp = -0.8, kFingerRight = 0.8, kFingerLeft = -0.8;

// A finger's swipe as the director hands it on; then the slide runs to its end.
struct Step {
  double x, y;
  int current;  // the item resting at the centre afterwards
};

// The steps of a case share one build, so each expected item follows from the one before. In the
// first case finger up goes from 1 to 5, finger down wraps back to 1, and another finger down
// gives 2.
TEST_F(SwipeCarousel, SlidesWrapAtBothEndsOnTheConfiguredAxis) {
  struct Case {
    const char* what;
    const char* md5;
    const char* direction;
    double posY;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"upDown: finger up from item 1 brings the last",
       kMainMd5,
       "upDown",
       0,
       {{0, kFingerUp, 5}, {0, kFingerDown, 1}, {0, kFingerDown, 2}}},
      {"upDown, resting lower: the same ring",
       kMainMd5,
       "upDown",
       60,
       {{0, kFingerUp, 5}, {0, kFingerUp, 4}, {0, kFingerDown, 5}, {0, kFingerDown, 1}}},
      {"upDown: five fingers down return item 1",
       kMainMd5,
       "upDown",
       0,
       {{0, kFingerDown, 2}, {0, kFingerDown, 3}, {0, kFingerDown, 4}, {0, kFingerDown, 5}, {0, kFingerDown, 1}}},
      {"rightLeft: finger right is the next item",
       kMainMd5,
       "rightLeft",
       -40,
       {{kFingerRight, 0, 2}, {kFingerLeft, 0, 1}, {kFingerLeft, 0, 5}}},
      {"twin rightLeft", kStraightMd5, "rightLeft", 30, {{kFingerLeft, 0, 5}, {kFingerRight, 0, 1}}},
      {"twin upDown", kStraightMd5, "upDown", 0, {{0, kFingerUp, 5}, {0, kFingerDown, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nlohmann::json v = mainValues(5, std::string(c.md5) == kStraightMd5);
    v["direction"] = c.direction;
    v["objectPosY"] = c.posY;
    ASSERT_TRUE(build(c.md5, mainPackage(v)));
    // Item 1 must already rest at the configured height before any swipe, otherwise the first step
    // would prove nothing about the wrap.
    EXPECT_EQ(itemAt(c.posY, 5), 1);
    for (const Step& s : c.steps) {
      swipe(s.x, s.y);
      // A little more than the 700 ms a slide takes by default, so the item is at rest when it is
      // looked up.
      runMs(760);
      EXPECT_EQ(itemAt(c.posY, 5), s.current);
    }
  }
}

TEST_F(SwipeCarousel, LeavingAndEnteringItemsFollowTheirPaths) {
  struct Case {
    const char* what;
    const char* md5;
    const char* direction;
    double fx, fy;
    int entering;
    // Turns are in radians about z. The vertical and the spoke paths end at fixed places whatever
    // objectPosY is: with posY 50 the item leaving downwards ends at 854, not 904. Only the
    // straight sideways path keeps y at posY.
    double leaveX, leaveY, leaveTurn;  // where the leaving item ends
    double enterX, enterY, enterTurn;  // where the entering item starts
  };
  const double w = 480, h = 854, posY = 50;
  const Case cases[] = {
      {"finger down", kMainMd5, "upDown", 0, kFingerDown, 2, 0, h, 0, 0, -h, 0},
      {"finger up", kMainMd5, "upDown", 0, kFingerUp, 5, 0, -h, 0, 0, h, 0},
      {"finger right: clockwise spokes", kMainMd5, "rightLeft", kFingerRight, 0, 2, 1.5 * w, h / 2, -kPi / 2, -1.5 * w,
       h / 2, kPi / 2},
      {"finger left: anticlockwise", kMainMd5, "rightLeft", kFingerLeft, 0, 5, -1.5 * w, h / 2, kPi / 2, 1.5 * w, h / 2,
       -kPi / 2},
      {"twin finger right: straight", kStraightMd5, "rightLeft", kFingerRight, 0, 2, w, posY, 0, -w, posY, 0},
      {"twin finger left: straight", kStraightMd5, "rightLeft", kFingerLeft, 0, 5, -w, posY, 0, w, posY, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nlohmann::json v = mainValues(5, std::string(c.md5) == kStraightMd5);
    v["direction"] = c.direction;
    v["objectPosY"] = posY;
    ASSERT_TRUE(build(c.md5, mainPackage(v)));
    swipe(c.fx, c.fy);
    // Read before the clock runs on, so the swipe itself has to put the entering item at its
    // starting place. The leaving item is read only after the slide, when it has reached its end.
    const object& in = item(c.entering);
    EXPECT_NEAR(in.position.x, c.enterX, 1e-6);
    EXPECT_NEAR(in.position.y, c.enterY, 1e-6);
    EXPECT_NEAR(in.rotate.z, c.enterTurn, 1e-9);
    runMs(760);
    const object& out = item(1);
    EXPECT_NEAR(out.position.x, c.leaveX, 1e-6);
    EXPECT_NEAR(out.position.y, c.leaveY, 1e-6);
    EXPECT_NEAR(out.rotate.z, c.leaveTurn, 1e-9);
    EXPECT_EQ(itemAt(posY, 5), c.entering);
  }
}

// The thresholds are inclusive: 0.1 slides and 0.09 does not, and for the gallery 0.3 slides and
// 0.29 does not. The larger component picks the axis: (0.9, 0.1) leaves an upDown ring alone
// although its y of 0.1 would be enough by itself.
TEST_F(SwipeCarousel, SlowSwipesTapsAndTheOtherAxisChangeNothing) {
  struct Case {
    const char* what;
    const char* md5;
    std::vector<ZipEntry> package;
    double x, y;
    bool slides;
  };
  nlohmann::json rightLeft = mainValues(5);
  rightLeft["direction"] = "rightLeft";
  nlohmann::json sideways = mainValues(5);
  sideways["direction"] = "sideways";
  const Case cases[] = {
      {"tap", kMainMd5, mainPackage(mainValues(5)), 0, 0, false},
      {"down at 0.09", kMainMd5, mainPackage(mainValues(5)), 0, 0.09, false},
      {"down at 0.1", kMainMd5, mainPackage(mainValues(5)), 0, 0.1, true},
      {"up at 0.1", kMainMd5, mainPackage(mainValues(5)), 0, -0.1, true},
      {"upDown ignores right", kMainMd5, mainPackage(mainValues(5)), 0.9, 0.1, false},
      {"rightLeft ignores down", kMainMd5, mainPackage(rightLeft), 0.1, 0.9, false},
      {"rightLeft at 0.1", kMainMd5, mainPackage(rightLeft), -0.1, 0, true},
      {"sideways: down", kMainMd5, mainPackage(sideways), 0, 0.9, false},
      {"sideways: right", kMainMd5, mainPackage(sideways), 0.9, 0, false},
      {"titles: down", kTitlesMd5, titlesPackage(titlesValues(3)), 0, 0.9, false},
      {"titles: left at 0.09", kTitlesMd5, titlesPackage(titlesValues(3)), -0.09, 0, false},
      {"titles: left at 0.1", kTitlesMd5, titlesPackage(titlesValues(3)), -0.1, 0, true},
      {"gallery: left at 0.29", kGalleryMd5, galleryPackage(galleryValues(5)), -0.29, 0, false},
      {"gallery: left at 0.3", kGalleryMd5, galleryPackage(galleryValues(5)), -0.3, 0, true},
      {"gallery: up", kGalleryMd5, galleryPackage(galleryValues(5)), 0, -0.9, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(build(c.md5, c.package));
    if (std::string(c.md5) == kTitlesMd5) runMs(1400);  // past the intro
    // Item 1 rests at the centre after the build, so a slide either way takes it elsewhere. That
    // makes it enough to watch this one item, and an exact comparison works because an untouched
    // item keeps the very same numbers.
    const double x = item(1).position.x, y = item(1).position.y;
    swipe(c.x, c.y);
    // Longer than the slowest slide here, the 1000 ms of the titles.
    runMs(1100);
    const bool moved = item(1).position.x != x || item(1).position.y != y;
    EXPECT_EQ(moved, c.slides);
  }
}

TEST_F(SwipeCarousel, ASecondSwipeDuringASlideIsDroppedOneAfterItIsTaken) {
  struct Case {
    const char* what;
    const char* md5;
    std::vector<ZipEntry> package;
    double x, y;
    double animMs;
    // Both swipes go the same way, so a dropped swipe leaves item 2 current, while one that was
    // wrongly taken would show 3 too early.
    int second, third;  // the current item after the dropped swipe, and after the next
    double restY;
  };
  nlohmann::json slow = mainValues(5);
  slow["animTime"] = 1500;
  const Case cases[] = {
      {"main", kMainMd5, mainPackage(mainValues(5)), 0, kFingerDown, 700, 2, 3, 0},
      {"main, animTime 1500", kMainMd5, mainPackage(slow), 0, kFingerDown, 1500, 2, 3, 0},
      {"titles", kTitlesMd5, titlesPackage(titlesValues(4)), kFingerLeft, 0, 1000, 2, 3, 170.67},
      {"gallery", kGalleryMd5, galleryPackage(galleryValues(5)), kFingerLeft, 0, 500, 2, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(build(c.md5, c.package));
    if (std::string(c.md5) == kTitlesMd5) runMs(1400);  // past the intro
    const int n = std::string(c.md5) == kTitlesMd5 ? 4 : 5;
    swipe(c.x, c.y);
    // With animMs 700 the second swipe comes at 560 ms, and the first check at 760 ms, just after
    // the first slide has ended.
    runMs(c.animMs * 0.8);
    swipe(c.x, c.y);  // within animTime: dropped, not queued
    runMs(c.animMs * 0.2 + 60);
    EXPECT_EQ(itemAt(c.restY, n), c.second);
    // Long enough for a whole further slide, so a swipe that had been kept for later would have
    // brought item 3 by now.
    runMs(c.animMs + 100);
    EXPECT_EQ(itemAt(c.restY, n), c.second) << "nothing was queued";
    swipe(c.x, c.y);
    runMs(c.animMs + 60);
    EXPECT_EQ(itemAt(c.restY, n), c.third);
  }
}

// At rest the gallery shows the current item at 0 and its neighbours at +-screenWidth, these
// three at alpha 1 and every other item at alpha 0.
void expectGalleryRing(SwipeCarousel& t, int current, int n) {
  // Items count from 1, hence the shift around the modulo. With n = 5, item 5 has next 5 % 5 + 1 =
  // 1 and previous (5 + 3) % 5 + 1 = 4, and item 1 has previous (1 + 3) % 5 + 1 = 5. n must be at
  // least 3: with two items next and previous are the same one, and the left place goes unchecked.
  const int next = current % n + 1, previous = (current + n - 2) % n + 1;
  for (int k = 1; k <= n; ++k) {
    SCOPED_TRACE("item " + std::to_string(k));
    const object& it = *t.node("item " + std::to_string(k));
    if (k == current) {
      EXPECT_EQ(it.position.x, 0);
    } else if (k == next) {
      EXPECT_EQ(it.position.x, 480);
    } else if (k == previous) {
      EXPECT_EQ(it.position.x, -480);
    }
    // With three items every one is current, next or previous, so none may be hidden. Only longer
    // rings test the alpha of 0.
    EXPECT_EQ(it.alpha, k == current || k == next || k == previous ? 1 : 0);
  }
}

TEST_F(SwipeCarousel, GalleryRingsStayConsistentAlsoWithThreeItems) {
  for (int n : {3, 5}) {
    SCOPED_TRACE(std::to_string(n) + " items");
    ASSERT_TRUE(build(kGalleryMd5, galleryPackage(galleryValues(n))));
    EXPECT_EQ(node("itemcontainer")->position.y, -10);
    expectGalleryRing(*this, 1, n);
    // With three items there is no hidden one to bring in: item 3 is the left neighbour of item 1
    // and must become the right neighbour of item 2.
    if (n == 3) {
      // Finger left from item 1: item 3 jumps at once from the left to the right.
      swipe(kFingerLeft, 0);
      EXPECT_EQ(item(3).position.x, 480);
      runMs(560);
      EXPECT_EQ(item(3).alpha, 1);
      expectGalleryRing(*this, 2, n);
      // Swiping back also returns the ring to item 1, where the walk below assumes it starts.
      swipe(kFingerRight, 0);
      runMs(560);
      expectGalleryRing(*this, 1, n);
    }
    int current = 1;
    // With five items the walk visits 2 3 4 5 4 3 4 3 2 1 5 4 and wraps only backwards, from 1 to
    // 5. With three it visits 2 3 1 2 1 3 1 3 2 1 3 2 and wraps both ways.
    for (int step : {1, 1, 1, 1, -1, -1, 1, -1, -1, -1, -1, -1}) {
      swipe(step > 0 ? kFingerLeft : kFingerRight, 0);
      runMs(560);
      current = step > 0 ? current % n + 1 : (current + n - 2) % n + 1;
      SCOPED_TRACE("at item " + std::to_string(current));
      expectGalleryRing(*this, current, n);
    }
  }
}

TEST_F(SwipeCarousel, ThreeItemRingsOfTheOtherMembersReturnTheirFirstItem) {
  nlohmann::json rightLeft = mainValues(3);
  rightLeft["direction"] = "rightLeft";
  struct Case {
    const char* what;
    const char* md5;
    std::vector<ZipEntry> package;
    double x, y, restY;
  };
  const Case cases[] = {
      {"main upDown", kMainMd5, mainPackage(mainValues(3)), 0, kFingerDown, 0},
      {"main rightLeft", kMainMd5, mainPackage(rightLeft), kFingerRight, 0, 0},
      {"titles", kTitlesMd5, titlesPackage(titlesValues(3)), kFingerLeft, 0, 170.67},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(build(c.md5, c.package));
    if (std::string(c.md5) == kTitlesMd5) runMs(1400);  // past the intro
    for (int back : {1, -1}) {
      for (int k = 1; k <= 3; ++k) {
        swipe(back * c.x, back * c.y);
        runMs(1100);
        // Each direction starts from item 1, since three steps close the ring. Forwards this gives
        // 2, 3, 1 and backwards 3, 2, 1.
        const int expected = back > 0 ? k % 3 + 1 : (3 - k) % 3 + 1;
        EXPECT_EQ(itemAt(c.restY, 3), expected) << "step " << k;
        // Sliding must move the existing nodes about and neither add nor remove one.
        EXPECT_EQ(countNamed("item "), 3);
      }
    }
    if (std::string(c.md5) == kTitlesMd5) {
      // Each title travels with its item.
      for (int k = 1; k <= 3; ++k) EXPECT_EQ(node("title " + std::to_string(k))->position.x, item(k).position.x);
    }
  }
}

TEST_F(SwipeCarousel, CountsAreClampedToTheRangeAndThePictureKeys) {
  struct Case {
    const char* what;
    const char* md5;
    std::vector<ZipEntry> package;
    int items;
  };
  // Removes the picture keys above the given number: with 7, obj8 to obj15 go. With 15 the loop
  // does not run and the count alone decides.
  auto mainWith = [](nlohmann::json objects, int keys) {
    nlohmann::json v = mainValues(5);
    v["objects"] = std::move(objects);
    for (int k = keys + 1; k <= 15; ++k) v.erase("obj" + std::to_string(k));
    return mainPackage(v);
  };
  nlohmann::json titles = titlesValues(40);
  nlohmann::json gallery = galleryValues(1);
  const Case cases[] = {
      {"objects 40: 15", kMainMd5, mainWith(40, 15), 15},
      {"objects 1: 2, the least that slides", kMainMd5, mainWith(1, 15), 2},
      {"objects 12 with 7 keys: 7", kMainMd5, mainWith(12, 7), 7},
      {"objects 2.5: the default 14", kMainMd5, mainWith(2.5, 15), 14},
      {"objects 1e9: 15", kMainMd5, mainWith(1e9, 15), 15},
      {"titles 40: 10", kTitlesMd5, titlesPackage(titles), 10},
      {"gallery 1: 3", kGalleryMd5, galleryPackage(gallery), 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(build(c.md5, c.package));
    // The space in the name keeps the gallery's itemcontainer out of the count.
    EXPECT_EQ(countNamed("item "), c.items);
  }
}

// The state of every node under the root that a slide or an intro can touch.
std::string treeState(object& from) {
  // std::to_string writes six decimals, so differences far below a millionth do not show. Children
  // follow in their order, so a changed stacking order changes the text as well.
  std::string out = from.identifier + " " + std::to_string(from.position.x) + " " + std::to_string(from.position.y) +
                    " " + std::to_string(from.rotate.z) + " " + std::to_string(from.scale.x) + " " +
                    std::to_string(from.alpha) + (from.visible ? " v" : " h") + "\n";
  for (auto& c : from.children) out += treeState(*c);
  return out;
}

TEST_F(SwipeCarousel, APackageWithNumbersAsTextEqualsTheNumericOne) {
  nlohmann::json numeric = mainValues(5);
  numeric["animTime"] = 900;
  numeric["objectPosY"] = 25;
  numeric["objectScale"] = 0.75;
  numeric["webCallPosY"] = 250;
  numeric["webPosX"] = -120;
  numeric["callPosX"] = 60;
  nlohmann::json text = numeric;
  // dump() turns the number into its JSON text, so 900 becomes the string "900" and 0.75 becomes
  // "0.75". The other values stay the same in both packages.
  for (const char* key : {"animTime", "objects", "objectPosY", "objectScale", "webCallPosY", "webPosX", "callPosX"})
    text[key] = text[key].dump();
  std::vector<std::string> states[2];
  for (int pass = 0; pass < 2; ++pass) {
    ASSERT_TRUE(build(kMainMd5, mainPackage(pass == 0 ? numeric : text)));
    for (int i = 0; i < 3; ++i) {
      swipe(0, kFingerDown);
      // Half of the 900 ms slide. If the text form of animTime gave another duration, the items
      // would stand elsewhere at this moment, though the states at rest might still agree.
      runMs(450);  // mid-slide: the time counts too
      states[pass].push_back(treeState(*root_));
      runMs(500);
      states[pass].push_back(treeState(*root_));
    }
  }
  EXPECT_EQ(states[0], states[1]);
  // Two equal lists would also come from a ring that never moved, so the state in mid-slide must
  // differ from the one at rest.
  EXPECT_NE(states[0][0], states[0][1]) << "the slides ran";
}

TEST_F(SwipeCarousel, AnUnknownDirectionStacksTheItemsAndNeverSlides) {
  nlohmann::json v = mainValues(4);
  v["direction"] = "sideways";
  v["objectPosY"] = 40;
  ASSERT_TRUE(build(kMainMd5, mainPackage(v)));
  // Only item 1 takes objectPosY; the items after it stay at the origin.
  EXPECT_EQ(item(1).position.y, 40);
  for (int k = 2; k <= 4; ++k) {
    EXPECT_EQ(item(k).position.x, 0);
    EXPECT_EQ(item(k).position.y, 0);
  }
  const object& view = *root_->children.at(0);
  EXPECT_EQ(view.children.at(4)->identifier, "item 4") << "the last one on top of the items";
  for (const auto& [x, y] : {std::pair{0.0, 0.9}, {0.0, -0.9}, {0.9, 0.0}, {-0.9, 0.0}}) {
    swipe(x, y);
    runMs(800);
    EXPECT_EQ(item(1).position.y, 40);
    EXPECT_EQ(item(2).position.y, 0);
  }
}

TEST_F(SwipeCarousel, TheTitleMemberPlaysItsIntroAndTurnsItsBackdrop) {
  // Taken before the build, so it can lie slightly ahead of the backdrop's own start. The
  // tolerance of 40 ms worth of turning below allows for that.
  const double start = now();
  ASSERT_TRUE(build(kTitlesMd5, titlesPackage(titlesValues(3))));
  object& title = *node("title 1");
  EXPECT_EQ(title.position.x, 0);
  EXPECT_EQ(title.alpha, 0);
  EXPECT_EQ(item(1).position.x, 480);
  EXPECT_EQ(item(1).position.y, 170.67);
  EXPECT_EQ(node("title 2")->position.x, 480);
  runMs(360);
  EXPECT_EQ(node("splash")->position.y, 0) << "waits 400 ms";
  runMs(200);
  EXPECT_EQ(title.alpha, 0) << "invisible until 600 ms";
  runMs(1000);
  EXPECT_EQ(title.alpha, 1);
  EXPECT_EQ(item(1).position.x, 0);
  EXPECT_EQ(node("splash")->position.y, -854 - 50);
  runMs(500);
  EXPECT_EQ(node("header")->position.y, -427 + 60);
  object& bg = *node("bg");
  EXPECT_EQ(bg.position.y, 189.63);
  // Turning at a constant rate since its first pause ended, 1000 ms after the start.
  const double turned = 2 * kPi * (now() - start - 1000) / 100000;
  EXPECT_NEAR(bg.rotate.z, turned, 2 * kPi * 40 / 100000);
  // At the end of the turn it starts again from 0, after the same pause.
  advanceMs(100000);
  frame();
  EXPECT_EQ(bg.rotate.z, 0);
  runMs(900);
  EXPECT_EQ(bg.rotate.z, 0) << "the pause";
  runMs(300);
  EXPECT_GT(bg.rotate.z, 0);
  // Of the 1200 ms since the restart 1000 are pause, so about 200 ms of turning are expected,
  // below this bound of 300.
  EXPECT_LT(bg.rotate.z, 2 * kPi * 300 / 100000);

  nlohmann::json still = titlesValues(3);
  // The switch is given as the text "false", not as a JSON boolean.
  still["bgrotate"] = "false";
  ASSERT_TRUE(build(kTitlesMd5, titlesPackage(still)));
  runMs(1500);
  // Looked up again, because the reference above belongs to the tree of the earlier build. After
  // 1500 ms a turning backdrop would be past its pause.
  EXPECT_EQ(node("bg")->rotate.z, 0);
}

}  // namespace
}  // namespace zt::carousel::swipe_test
