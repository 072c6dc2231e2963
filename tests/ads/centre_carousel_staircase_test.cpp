// The staircase member built in-process: the stairs at rest, only a downward swipe of at
// least three tenths steps, a swipe during a step is dropped, every step leaves the stairs and
// titles in order, and after as many steps as items item 1 is back on the lowest stair.
#include "tests/ads/centre_carousel_fixture.h"

namespace zt::centre::carousel_test {
namespace {

class Staircase : public CentreCarousel {
 protected:
  object& title(int i) { return *root_->children.at(static_cast<size_t>(1 + i)); }
  // Item `i` on stair k: position, scale and shown.
  void expectOnStair(int i, int k) {
    SCOPED_TRACE("item " + std::to_string(i) + " on stair " + std::to_string(k));
    EXPECT_NEAR(item(i).position.x, 75.0 * k, 1e-9);
    EXPECT_NEAR(item(i).position.y, 26 - 180.0 * k, 1e-9);
    EXPECT_NEAR(item(i).scale.x, 1 - 0.25 * k, 1e-12);
    EXPECT_EQ(item(i).alpha, 1);
  }
  // At rest with item `current` on stair 0: the next two above it, every other item hidden,
  // only its title shown.
  void expectResting(int n, int current) {
    SCOPED_TRACE("current item " + std::to_string(current));
    for (int k = 0; k < 3; ++k) expectOnStair((current - 1 + k) % n + 1, k);
    for (int k = 3; k < n; ++k) EXPECT_EQ(item((current - 1 + k) % n + 1).alpha, 0);
    for (int i = 1; i <= n; ++i) EXPECT_EQ(title(i).alpha, i == current ? 1 : 0) << "title " << i;
  }
};

TEST_F(Staircase, RestsOnThreeStairsWithTheFirstTitle) {
  ASSERT_TRUE(build(kStaircaseMd5, package(staircaseValues(5))));
  EXPECT_EQ(rootChildren(), (std::vector<std::string>{"bg.jpg", "logo.png", "text_1.png", "text_2.png", "text_3.png",
                                                      "text_4.png", "text_5.png", "itemcontainer", "gesture.png"}));
  EXPECT_EQ(container().position.y, 75);
  EXPECT_EQ(title(1).position.y, 275);
  const object& logo = *root_->children.at(1);
  EXPECT_EQ(logo.position.x, -screenWidth / 2 + 100 + 20);
  EXPECT_EQ(logo.position.y, -screenHeight / 2 + 40);
  expectResting(5, 1);
  EXPECT_EQ(item(4).position.x, 225) << "waits on stair 3";
}

TEST_F(Staircase, OnlyADownwardSwipeOfAtLeastThreeTenthsSteps) {
  struct Case {
    double x, y;  // finger down is +y
    int current;
  };
  const Case cases[] = {{0, 0.3, 2}, {0, 1, 2},    {0, 0.29, 1}, {0, -0.8, 1},
                        {0.8, 0, 1}, {-0.8, 0, 1}, {0, 0, 1},    {0.6, 0.5, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE("swipe " + std::to_string(c.x) + ", " + std::to_string(c.y));
    ASSERT_TRUE(build(kStaircaseMd5, package(staircaseValues(5))));
    swipe(c.x, c.y);
    runMs(900);
    expectResting(5, c.current);
  }
}

TEST_F(Staircase, EachStepKeepsTheStairsAndAFullTurnReturnsItemOne) {
  for (int n : {5, 7, 10}) {
    SCOPED_TRACE(std::to_string(n) + " items");
    ASSERT_TRUE(build(kStaircaseMd5, package(staircaseValues(n))));
    ASSERT_EQ(itemCount(), n);
    for (int s = 1; s <= n; ++s) {
      swipe(0, 0.6);
      runMs(100);
      EXPECT_GT(item((s - 1) % n + 1).scale.x, 1) << "the leaving item grows as it falls";
      runMs(700);
      expectResting(n, s % n + 1);
    }
  }
}

TEST_F(Staircase, TheLeavingItemFallsOutAtTheBottomLeft) {
  ASSERT_TRUE(build(kStaircaseMd5, package(staircaseValues(5))));
  swipe(0, 0.6);
  runMs(800);
  EXPECT_EQ(item(1).position.x, -75);
  EXPECT_EQ(item(1).position.y, screenHeight / 2 + 180);
  EXPECT_EQ(item(1).scale.x, 1.25);
  EXPECT_EQ(item(1).alpha, 0);
}

TEST_F(Staircase, ASwipeDuringAStepIsDropped) {
  ASSERT_TRUE(build(kStaircaseMd5, package(staircaseValues(6))));
  swipe(0, 0.6);
  runMs(300);
  swipe(0, 0.6);
  runMs(350);  // past the arriving items' 550 ms, within the fall's 750
  swipe(0, 0.6);
  runMs(900);
  expectResting(6, 2);
  swipe(0, 0.6);
  runMs(900);
  expectResting(6, 3);
}

TEST_F(Staircase, CountsAreClampedToFiveToTen) {
  struct Case {
    nlohmann::json objects;
    int items;
  };
  for (const Case& c : {Case{3, 5}, Case{"7", 7}, Case{12, 10}, Case{"x", 5}, Case{6.5, 5}}) {
    SCOPED_TRACE(c.objects.dump());
    ASSERT_TRUE(build(kStaircaseMd5, package(staircaseValues(c.objects))));
    EXPECT_EQ(itemCount(), c.items);
  }
  ASSERT_TRUE(build(kStaircaseMd5, package(std::nullopt)));
  EXPECT_EQ(itemCount(), 5) << "the built-in count";
}

}  // namespace
}  // namespace zt::centre::carousel_test
