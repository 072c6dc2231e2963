// The card stack members with extras, built in-process: the web member's backdrops that follow
// the thrown cards and its web button that acts only on the front card, and the call member
// that ignores its parameter file and whose call button does nothing.
#include "tests/ads/card_stack_fixture.h"

namespace zt::cards::deck_test {
namespace {

TEST_F(CardStack, TheWebDecksBackdropsFollowTheThrownCardsOverTwoPasses) {
  ASSERT_TRUE(build(kWebDeckMd5, webPackage()));
  auto alphas = [&] {
    return std::vector<double>{side().children[0]->alpha, side().children[1]->alpha, side().children[2]->alpha};
  };
  EXPECT_EQ(alphas(), (std::vector<double>{1, 0, 0}));
  const std::vector<std::vector<double>> after = {
      {1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 0, 1},  // pass 1
      {1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 0, 1},  // pass 2
  };
  for (size_t t = 0; t < after.size(); ++t) {
    SCOPED_TRACE("throw " + std::to_string(t + 1) + " of card " + std::to_string(order().back()));
    swipe(0, 0.5);
    runMs(800);
    EXPECT_EQ(alphas(), after[t]);
  }
}

TEST_F(CardStack, TheWebButtonActsOnlyOnTheFrontCard) {
  ASSERT_TRUE(build(kWebDeckMd5, webPackage()));
  object& logo = *root_->children.at(root_->children.size() - 2);
  const double restingLogoY = -screenHeight / 2 + logo.height() / 2 + 25;
  EXPECT_EQ(logo.position.y, restingLogoY);
  EXPECT_EQ(logo.position.x, -screenWidth / 2 + logo.width() / 2 + 25);
  object& frontButton = *card(1).children.back();
  object& secondButton = *card(2).children.back();
  EXPECT_EQ(frontButton.position.x, -120);
  EXPECT_EQ(frontButton.position.y, 560 / 2.0 - 60 - 20);
  // Below the front card's button and inside the one behind it: only cards behind react.
  tapAt(screenWidth / 2 + secondButton.absolutex(), screenHeight / 2 + secondButton.absolutey() - 20);
  runMs(100);
  EXPECT_TRUE(webCalls().empty()) << "a button behind the front card opens nothing";

  tapAt(frontButton);
  runMs(900);
  EXPECT_EQ(webCalls(),
            (std::vector<std::string>{"bounds 0 100 480 754", "open \"https://advertiser.example/cards\"", "show"}));
  EXPECT_NEAR(logo.position.y, -screenHeight / 2 + logo.height() / 2 + 10, 1e-9);

  // With the page open, a throw still runs under it.
  swipe(0, 0.5);
  runMs(800);
  EXPECT_EQ(order().back(), 2);

  host().webView().clear();
  object& side = *root_->children.at(root_->children.size() - 3);
  ASSERT_EQ(side.identifier, "webside");
  tapAt(*side.children.back());
  EXPECT_FALSE(side.visible);
  runMs(900);
  EXPECT_EQ(webCalls(), std::vector<std::string>{"hide"});
  EXPECT_NEAR(logo.position.y, restingLogoY, 1e-9);
}

TEST_F(CardStack, TheCallDeckIgnoresItsParameterFileAndItsCallButtonDoesNothing) {
  auto shape = [&] {
    std::vector<std::string> out;
    for (auto& c : side().children) out.push_back(c->identifier);
    for (auto& c : root_->children) out.push_back(c->identifier);
    out.push_back(std::to_string(stack().children.size()));
    return out;
  };
  ASSERT_TRUE(build(kCallDeckMd5, callPackage(std::nullopt)));
  const std::vector<std::string> plain = shape();
  ASSERT_TRUE(build(kCallDeckMd5, callPackage(nlohmann::json{{"values", {{"cards", 3}, {"bg", "card_01.jpg"}}}})));
  EXPECT_EQ(shape(), plain) << "the decoy's 3 cards and backdrop change nothing";
  EXPECT_EQ(stack().children.size(), 11u);
  EXPECT_NE(root_->children.at(1)->identifier.find("mask_logo.png"), std::string::npos) << "over the card side";
  tapAt(*card(1).children.back());
  runMs(100);
  EXPECT_TRUE(webCalls().empty());
  EXPECT_FALSE(anyCardMoving());
}

}  // namespace
}  // namespace zt::cards::deck_test
