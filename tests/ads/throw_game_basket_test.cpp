// The basketball in process on the 16 ms frame clock: three baskets bring the end page whose
// play again starts a new game and whose save turns the coupon; a partial settings file
// gives placeholders with a log line; a throw that does not rise misses at once. Test
// thread only.
#include <gtest/gtest.h>

#include <numbers>

#include "tests/ads/throw_game_fixture.h"

namespace zt::throwgame::test {
namespace {

class Basketball : public ThrowGame {
 protected:
  // From the kick spot (-147, H/2 - 97) up past the rim and down through the net box.
  void scoringThrow() {
    aimAndThrow(3.5, -170);
    runMs(2600);
  }
  double couponButtonsY() { return sy(screenHeight / 2 - 120 + 50); }
};

TEST_F(Basketball, ThreeBasketsThenSaveAndPlayAgainStartsANewGame) {
  build(kBasketballMd5, basketPackage(basketValues()));
  for (int k = 1; k <= 3; ++k) {
    SCOPED_TRACE(k);
    scoringThrow();
    EXPECT_FALSE(logged("explode()"));
    EXPECT_EQ(marksShown(), k);
  }
  EXPECT_TRUE(logged("SHOW ENDPAGE"));
  runMs(1400);
  ASSERT_EQ(endpage().alpha, 1);

  // Save: the coupon turns to its back.
  tapAt(sx(100), couponButtonsY());
  EXPECT_TRUE(logged("HIT"));
  runMs(600);
  EXPECT_NEAR(coupons().rotate.y, std::numbers::pi, 1e-9);

  // Play again: the end page goes, the points are 0 and the ball can score again.
  tapAt(sx(-100), couponButtonsY());
  runMs(700);
  EXPECT_EQ(endpage().alpha, 0);
  EXPECT_EQ(marksShown(), 0);
  EXPECT_DOUBLE_EQ(ball().position.x, -147);
  EXPECT_NEAR(coupons().rotate.y, std::numbers::pi, 1e-9) << "the coupon is never turned back";
  clearLog();
  scoringThrow();
  EXPECT_FALSE(logged("explode()"));
  EXPECT_EQ(marksShown(), 1);
}

TEST_F(Basketball, APartialSettingsFileGivesPlaceholdersWithALogLine) {
  nlohmann::json values = basketValues();
  values.erase("ending");
  build(kBasketballMd5, basketPackage(values));
  EXPECT_TRUE(logged("\"ending\"")) << "the missing key is named";
  // The end page's background is the grey screen-sized placeholder.
  const object& background = *endpage().children.at(0);
  EXPECT_DOUBLE_EQ(background.size.width, screenWidth);
  EXPECT_DOUBLE_EQ(background.size.height, screenHeight);
  scoringThrow();
  EXPECT_EQ(marksShown(), 1) << "the game runs on";
}

TEST_F(Basketball, AThrowThatDoesNotRiseMissesAtOnce) {
  build(kBasketballMd5, basketPackage(basketValues()));
  aimAndThrow(100, 0);
  frame();
  EXPECT_TRUE(logged("explode()"));
}

}  // namespace
}  // namespace zt::throwgame::test
