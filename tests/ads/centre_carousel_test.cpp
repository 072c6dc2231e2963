// The two centre-item members built in-process: the resting layout by member, the 0.3
// threshold and the mirrored swipe names, the wrap at both ends, a second swipe during a move,
// three-item rings, the arc wobble, and the counts, flags and numeric texts of the parameters.
#include "tests/ads/centre_carousel_fixture.h"

namespace zt::centre::carousel_test {
namespace {

// What the two members differ in. Item 1 rests at centreScale and height firstY; the waiting items
// are expected 0.3 smaller at y -107 in both, so 0.9 gives 0.6 and 1 gives 0.7.
struct Member {
  const char* md5;
  double centreScale;
  double firstY;
};
constexpr Member kMainMember{kMainMd5, 0.9, 0};
constexpr Member kWideMember{kWideArcMd5, 1, 46};

// The side place of an item that waited there since the build: from its centre-scale width.
double startingSideX(const Member& m) { return screenWidth / 2 + kItemSide * m.centreScale / 2; }

TEST_F(CentreCarousel, RestsWithItemOneAtTheCentreAndTheOthersWaitingOnTheRight) {
  struct Case {
    Member member;
    // With nullopt the package carries no settings, so the built-in item count applies: 13 for the
    // main member, 3 for the wide one.
    std::optional<nlohmann::json> values;
    int items;
    std::vector<std::string> tree;
  };
  const std::vector<std::string> withButtons = {"bg.jpg",   "logo.png", "itemcontainer", "gesture.png",
                                                "call.png", "webside",  "web.png"};
  const Case cases[] = {
      {kMainMember, mainValues(5), 5, withButtons},
      {kMainMember, std::nullopt, 13, withButtons},
      {kWideMember, wideArcValues(3), 3, {"bg.jpg", "logo.png", "itemcontainer", "gesture.png"}},
      {kWideMember, std::nullopt, 3, {"bg.jpg", "logo.png", "itemcontainer", "gesture.png"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.member.md5) + (c.values ? " with settings" : " without settings"));
    ASSERT_TRUE(build(c.member.md5, package(c.values)));
    EXPECT_EQ(root_->identifier, "instance");
    EXPECT_EQ(rootChildren(), c.tree);
    // An ASSERT, because the loop below reaches for items 2 to c.items and must not run past the
    // ones that were built.
    ASSERT_EQ(itemCount(), c.items);
    EXPECT_EQ(item(1).position.x, 0);
    EXPECT_EQ(item(1).position.y, c.member.firstY);
    EXPECT_EQ(item(1).scale.x, c.member.centreScale);
    for (int i = 2; i <= c.items; ++i) {
      SCOPED_TRACE("item " + std::to_string(i));
      // The place is worked out from the centre scale although the item itself is 0.3 smaller, so
      // a waiting item stands further out than half its own width would need.
      EXPECT_NEAR(item(i).position.x, startingSideX(c.member), 1e-9);
      EXPECT_EQ(item(i).position.y, -107);
      EXPECT_NEAR(item(i).scale.x, c.member.centreScale - 0.3, 1e-12);
      EXPECT_EQ(item(i).alpha, 1);
    }
    const object& logo = *root_->children.at(1);
    // Positions count from the middle of the screen with y downwards, so this is 75 units below
    // the top edge.
    EXPECT_EQ(logo.position.y, -screenHeight / 2 + 35 + 40);
    // Index 3 is gesture.png in both expected trees, so one check serves both members.
    EXPECT_EQ(root_->children.at(3)->scale.x, 0.5);
  }
}

TEST_F(CentreCarousel, OnlyAHorizontalSwipeOfAtLeastThreeTenthsMoves) {
  struct Case {
    double x, y;  // the gesture's speed; finger to the right is +x, down is +y
    int centre;
  };
  const Case cases[] = {
      {-0.3, 0, 2},                                 // finger left: swipeRight, the next item
      {-1, 0, 2},     {0.3, 0, 5},                  // finger right: swipeLeft, the previous (the last) item
      {-0.29, 0, 1},  {0.29, 0, 1}, {0, 0, 1},      // a tap
      {0, 0.9, 1},    {0, -0.9, 1}, {0.5, 0.5, 1},  // equal speeds count as vertical
      {-0.5, 0.6, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("swipe " + std::to_string(c.x) + ", " + std::to_string(c.y));
    // Building anew for each case puts item 1 back at the centre, so no swipe inherits the
    // position or the running move of the one before.
    ASSERT_TRUE(build(kMainMd5, package(mainValues(5))));
    swipe(c.x, c.y);
    runMs(900);
    EXPECT_EQ(centreItem(), c.centre);
    if (c.centre == 1) {
      EXPECT_NEAR(item(2).position.x, startingSideX(kMainMember), 1e-9) << "nothing moved";
    }
  }
}

TEST_F(CentreCarousel, WrapsAtBothEndsAndKeepsTheRingInOrder) {
  ASSERT_TRUE(build(kMainMd5, package(mainValues(5))));
  // Both lists run on one build. Six steps forward on five items pass 5 to 1 and stop at 2; the
  // backward list therefore begins with 1, crosses from 1 to 5 and ends at 1.
  const std::vector<int> forward = {2, 3, 4, 5, 1, 2}, backward = {1, 5, 4, 3, 2, 1};
  for (int expected : forward) {
    swipe(-0.6, 0);
    runMs(800);
    // Each step starts from the one before, so after a wrong centre the remaining expectations
    // would mean nothing, and the test stops here.
    ASSERT_EQ(centreItem(), expected);
    expectRing(5, expected, kMainMember.centreScale);
  }
  for (int expected : backward) {
    swipe(0.6, 0);
    runMs(800);
    ASSERT_EQ(centreItem(), expected);
    expectRing(5, expected, kMainMember.centreScale);
  }
}

TEST_F(CentreCarousel, AFirstPreviousBringsTheLastItemFromTheRight) {
  ASSERT_TRUE(build(kMainMd5, package(mainValues(5))));
  swipe(0.5, 0);
  // Stops in the middle of the move, where the side each item travels on can still be seen. Item 5
  // has waited on the right since the build, so it enters from there although this is a step back.
  runMs(100);
  EXPECT_GT(item(5).position.x, 0) << "comes from the right";
  EXPECT_GT(item(1).position.x, 0) << "leaves to the right";
  // Item 4 becomes the left neighbour of the new centre. It stands just outside the left edge,
  // half the screen plus half its own width from the middle, already 100 ms into the move.
  EXPECT_NEAR(item(4).position.x, -(screenWidth / 2 + item(4).width() / 2), 1e-9) << "put on the left at once";
  runMs(700);
  EXPECT_EQ(centreItem(), 5);
  EXPECT_NEAR(item(1).position.x, screenWidth / 2 + kItemSide * 0.9 / 2, 1e-9) << "its width as the swipe began";
  expectRing(5, 5, kMainMember.centreScale);
}

TEST_F(CentreCarousel, ASecondSwipeDuringAMoveIsIgnored) {
  ASSERT_TRUE(build(kMainMd5, package(mainValues(5))));
  swipe(-0.6, 0);
  // The further swipes come 300 and 400 ms into the first move, one each way. The check at 1000 ms
  // finds item 2, a single step from item 1.
  runMs(300);
  swipe(-0.6, 0);
  runMs(100);
  swipe(0.6, 0);
  runMs(600);
  EXPECT_EQ(centreItem(), 2);
  expectRing(5, 2, kMainMember.centreScale);
  swipe(-0.6, 0);
  runMs(800);
  EXPECT_EQ(centreItem(), 3) << "the lock ends with the move";
}

// With three items, the one after the next is also the previous one, so a single item has to serve
// as both neighbours when the ring turns.
TEST_F(CentreCarousel, ThreeItemRingsStayConsistentBothWays) {
  for (const Member& m : {kMainMember, kWideMember}) {
    SCOPED_TRACE(m.md5);
    // This compares addresses, not text. It works because m is a copy of one of the two constants
    // and keeps the same md5 pointer.
    ASSERT_TRUE(build(m.md5, package(m.md5 == kMainMember.md5 ? mainValues(3) : wideArcValues(3))));
    int current = 1;
    for (int direction : {1, 1, -1, 1, -1, -1, -1, 1, 1}) {
      swipe(-0.5 * direction, 0);
      runMs(800);
      // Items count from 1, so the step is taken on a base of 0. Adding 3 keeps the left side of %
      // from going negative: from item 1 back, (0 - 1 + 3) % 3 + 1 = 3; from item 3 on, (2 + 1 +
      // 3) % 3 + 1 = 1.
      current = (current - 1 + direction + 3) % 3 + 1;
      ASSERT_EQ(centreItem(), current);
      expectRing(3, current, m.centreScale);
    }
  }
}

TEST_F(CentreCarousel, TheArcLiftsTheLeavingItemAndTheEnteringOneKeepsItsHeight) {
  struct Case {
    Member member;
    double enteringLow, enteringHigh;  // where the entering item ends, from y -107
    double leavingLow, leavingHigh;    // where the leaving one ends, from its start
  };
  const Case cases[] = {
      {kMainMember, -20, 0, -16, -4},  // a few units above the centre line; about ten units up
      {kWideMember, 20, 70, -110, 0},  // the arc ten times larger
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.member.md5);
    ASSERT_TRUE(build(c.member.md5, package(c.member.md5 == kMainMember.md5 ? mainValues(5) : wideArcValues(5))));
    swipe(-0.5, 0);
    runMs(800);
    ASSERT_EQ(centreItem(), 2);
    const double entering = item(2).position.y, leaving = item(1).position.y;
    EXPECT_GT(entering, c.enteringLow);
    EXPECT_LT(entering, c.enteringHigh);
    EXPECT_GT(leaving, c.leavingLow);
    EXPECT_LT(leaving, c.leavingHigh);
    runMs(1500);
    // Exact equality is meant: the heights read at 800 ms must be untouched 1500 ms later, so
    // nothing may still be writing y once the move is over.
    EXPECT_EQ(item(2).position.y, entering) << "not set back after the move";
    EXPECT_EQ(item(1).position.y, leaving);
  }
}

TEST_F(CentreCarousel, CountsAreClampedAndNumericTextCountsAsTheNumber) {
  struct Case {
    const char* md5;
    nlohmann::json values;
    int items;
    double centreScale;
  };
  // Takes v by value and returns the changed copy, so each case owns its settings and none alters
  // another's.
  auto with = [](nlohmann::json v, const char* key, nlohmann::json value) {
    v[key] = std::move(value);
    return v;
  };
  // The main member keeps its count within 3 to 13, the wide one within 3 to 5. A number out of
  // range goes to the nearer bound, while 4.5 is not cut to 4 but gives the built-in 13.
  const Case cases[] = {
      {kMainMd5, mainValues(7), 7, 0.9},
      {kMainMd5, mainValues("7"), 7, 0.9},
      {kMainMd5, with(mainValues(7), "scale", "0.8"), 7, 0.8},
      {kMainMd5, with(mainValues(7), "scale", 0.8), 7, 0.8},
      {kMainMd5, mainValues(2), 3, 0.9},    // c + 2 would be c
      {kMainMd5, mainValues(99), 13, 0.9},  // no more than the keys
      {kMainMd5, mainValues(1e9), 13, 0.9},
      {kMainMd5, mainValues("lots"), 13, 0.9},  // the built-in count
      {kMainMd5, mainValues(4.5), 13, 0.9},
      {kWideArcMd5, wideArcValues(9), 5, 1},
      {kWideArcMd5, wideArcValues("4"), 4, 1},
      {kWideArcMd5, wideArcValues(-3), 3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.md5) + " " + c.values.dump());
    ASSERT_TRUE(build(c.md5, package(c.values)));
    EXPECT_EQ(itemCount(), c.items);
    EXPECT_EQ(item(1).scale.x, c.centreScale);
    // The side scale follows the parameter: a scale of 0.8 leaves the waiting items at 0.5.
    EXPECT_NEAR(item(2).scale.x, c.centreScale - 0.3, 1e-12);
    // The ring still turns all the way round.
    for (int k = 1; k <= c.items; ++k) {
      swipe(-0.5, 0);
      runMs(800);
    }
    // As many steps as items must end where they began. If the ring counted 13 while 7 items were
    // built, seven swipes would stop at 8 instead of 1.
    EXPECT_EQ(centreItem(), 1);
  }
}

TEST_F(CentreCarousel, OnlyTheTextTrueKeepsTheButtons) {
  struct Case {
    std::optional<nlohmann::json> webavailable;  // none: the key is absent
    bool buttons;
  };
  // Both the type and the spelling count: the JSON boolean true drops the buttons just as the text
  // "maybe" does.
  const Case cases[] = {{"true", true}, {"false", false}, {"maybe", false},     {"False", false},
                        {true, false},  {false, false},   {std::nullopt, false}};
  for (const Case& c : cases) {
    nlohmann::json v = mainValues(5);
    if (c.webavailable) {
      v["webavailable"] = *c.webavailable;
    } else {
      v.erase("webavailable");
    }
    SCOPED_TRACE(v["webavailable"].dump());
    ASSERT_TRUE(build(kMainMd5, package(v)));
    EXPECT_EQ(child("call.png") != nullptr, c.buttons);
    EXPECT_EQ(child("web.png") != nullptr, c.buttons);
    // The seven children are those of the resting tree; without call.png and web.png five remain,
    // and webside is among them either way.
    EXPECT_EQ(root_->children.size(), c.buttons ? 7u : 5u);
    EXPECT_NE(child("webside"), nullptr);
  }
}

}  // namespace
}  // namespace zt::centre::carousel_test
