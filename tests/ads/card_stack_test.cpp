// The card stack deck built in-process from packages made here, through the ad package runner
// in a real documents folder: the deck at rest per member and deck size, the throw and its
// threshold, the gestures that do nothing, the recycle and the wave, the start arrangement
// after a full turn, the hint's early fade, a missing back, unusable parameter files, the end
// of an ad.
#include "tests/ads/card_stack_fixture.h"

namespace zt::cards::deck_test {
namespace {

TEST_F(CardStack, TheDeckAtRestByMemberAndDeckSize) {
  struct Case {
    const char* what;
    const char* md5;
    std::vector<ZipEntry> package;
    int cards, shown;
    double stackY, pictureY;
    bool back;
  };
  const Case cases[] = {
      {"reference, defaults", kReferenceMd5, referencePackage(5), 5, 4, 25, -15, true},
      {"reference, 3 cards", kReferenceMd5, referencePackage(3), 3, 2, 25, -15, true},
      {"reference, 10 cards: 5 shown", kReferenceMd5, referencePackage(10), 10, 5, 25, -15, true},
      {"reference, 15 cards", kReferenceMd5, referencePackage(15), 15, 5, 25, -15, true},
      {"reference, 2 cards: raised so one waits", kReferenceMd5, referencePackage(2), 3, 2, 25, -15, true},
      {"reference, 40 cards: at most 15", kReferenceMd5, referencePackage(40), 15, 5, 25, -15, true},
      {"reference, 12 cards but 7 keys", kReferenceMd5, referencePackage(12, 7), 7, 5, 25, -15, true},
      {"293b11fc, 10 cards: 4 shown", kTenCardsMd5, tenCardsPackage(10), 10, 4, 25, -15, true},
      {"293b11fc, 3 cards: 2 shown", kTenCardsMd5, tenCardsPackage(3), 3, 2, 25, -15, true},
      {"293b11fc, 14 cards: at most 10", kTenCardsMd5, tenCardsPackage(14), 10, 4, 25, -15, true},
      {"60b43e69, cardy 100", kLogoDeckMd5, logoPackage(5, 100, 15), 5, 4, 100, 0, false},
      {"9c8aeaa5, no cardy, 12 cards", kLogoTenCardsMd5, logoPackage(12, 100, 10), 10, 5, 25, 0, false},
      {"b9b38f9d", kWebDeckMd5, webPackage(), 8, 4, 25, 0, true},
      {"fbaaddb9", kCallDeckMd5, callPackage(std::nullopt), 11, 4, 40, -10, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clearLog();
    ASSERT_TRUE(build(c.md5, c.package));
    EXPECT_EQ(root_->identifier, "catalogue");
    EXPECT_EQ(side().identifier, "card side");
    EXPECT_EQ(stack().identifier, "cardstack");
    EXPECT_EQ(stack().position.y, c.stackY);
    ASSERT_EQ(stack().children.size(), static_cast<size_t>(c.cards));
    std::vector<int> backToFront;
    for (int k = c.cards; k >= 1; --k) backToFront.push_back(k);
    EXPECT_EQ(order(), backToFront) << "added from the last card to card 1, drawn on top";
    expectRestingArrangement(c.shown);
    const object& front = card(1);
    EXPECT_EQ(front.children.at(c.back ? 1 : 0)->position.y, c.pictureY);
    EXPECT_EQ(hint().alpha, 1);
    EXPECT_EQ(hint().scale.x, 0.5);
    EXPECT_EQ(hint().position.y, 150);
    EXPECT_FALSE(logged("ERROR")) << "every picture is in the package";
  }
}

TEST_F(CardStack, OnlyADownwardSwipeFasterThanATenthThrowsTheFrontCard) {
  ASSERT_TRUE(build(kReferenceMd5, referencePackage(5)));
  struct Gesture {
    const char* what;
    double x, y;
  };
  for (const Gesture& g : {Gesture{"tap", 0, 0}, Gesture{"down at 0.1", 0, 0.1}, Gesture{"up", 0, -0.8},
                           Gesture{"right", 0.8, 0.2}, Gesture{"left", -0.8, 0.2}, Gesture{"diagonal up", 0.5, -0.5}}) {
    SCOPED_TRACE(g.what);
    swipe(g.x, g.y);
    runMs(100);
    EXPECT_FALSE(anyCardMoving());
    EXPECT_EQ(order(), (std::vector<int>{5, 4, 3, 2, 1}));
    EXPECT_EQ(hint().alpha, 1) << "the hint fades only at a throw gesture";
  }
  // A tap on the front card, as a finger does it, does nothing either.
  tapAt(card(1));
  runMs(100);
  EXPECT_FALSE(anyCardMoving());

  clearLog();
  swipe(0, 0.11);
  EXPECT_GT(card(1).anim.animations(), 0u) << "a 0.11 swipe throws";
  ASSERT_FALSE(logLines().empty());
  EXPECT_EQ(logLines().front(), "1") << "the thrown card's number";
  runMs(800);
  EXPECT_EQ(order(), (std::vector<int>{1, 5, 4, 3, 2}));
}

TEST_F(CardStack, AFingerFlickDownThrowsAndOneUpDoesNot) {
  ASSERT_TRUE(build(kReferenceMd5, referencePackage(5)));
  play(testkit::Gesture::drag(240, 300, 0, -40, 4));
  runMs(800);
  EXPECT_EQ(order(), (std::vector<int>{5, 4, 3, 2, 1}));
  play(testkit::Gesture::drag(240, 300, 0, 40, 4));
  runMs(800);
  EXPECT_EQ(order(), (std::vector<int>{1, 5, 4, 3, 2}));
}

TEST_F(CardStack, AThrowFallsRecyclesAndStepsTheOthersForwardInAWave) {
  ASSERT_TRUE(build(kReferenceMd5, referencePackage(5)));
  clearLog();
  const double thrownAt = now();
  swipe(0, 0.5);
  EXPECT_EQ(logLines().front(), "1") << "the thrown card's number";
  for (const char* line : {"animate: 4", "animate: 3", "animate: 2", "animate: 1"}) EXPECT_TRUE(logged(line)) << line;
  EXPECT_TRUE(card(5).visible) << "the hidden card is shown at once";
  EXPECT_EQ(card(5).alpha, 0);
  runMs(60);
  EXPECT_EQ(card(2).position.y, -30) << "the card right behind waits 75 ms";
  runMs(390);  // about 450 ms after the gesture: the card behind has stepped, the last fades
  EXPECT_NEAR(card(2).position.y, 0, 1e-9);
  EXPECT_NEAR(card(2).scale.x, 1, 1e-9);
  EXPECT_GT(card(5).alpha, 0);
  EXPECT_LT(card(5).alpha, 1);
  EXPECT_TRUE(card(1).visible) << "still falling";
  EXPECT_GT(card(1).position.y, 0);

  clearLog();
  swipe(0, 0.9);  // during the throw: the deck ignores it
  EXPECT_FALSE(logged("animate: "));
  while (card(1).anim.animations() > 0 && now() - thrownAt < 2000) frame();
  EXPECT_FALSE(card(1).visible);
  EXPECT_TRUE(logged("card moved"));
  EXPECT_TRUE(logged("cardstack children: 5"));
  EXPECT_EQ(order(), (std::vector<int>{1, 5, 4, 3, 2}));
  runMs(100);
  expectRestingArrangement(4);

  clearLog();
  swipe(0, 0.5);
  EXPECT_EQ(logLines().front(), "2") << "the next swipe throws the new front card";
}

TEST_F(CardStack, AfterAsManyThrowsAsCardsTheStartArrangementReturns) {
  struct Case {
    const char* what;
    const char* md5;
    std::vector<ZipEntry> package;
    int cards, shown;
  };
  const Case cases[] = {
      {"reference, 5", kReferenceMd5, referencePackage(5), 5, 4},
      {"reference, 3", kReferenceMd5, referencePackage(3), 3, 2},
      {"reference, 15", kReferenceMd5, referencePackage(15), 15, 5},
      {"293b11fc, 10 (hidden cards step at once)", kTenCardsMd5, tenCardsPackage(10), 10, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(build(c.md5, c.package));
    const std::vector<int> start = order();
    for (int t = 1; t <= c.cards; ++t) {
      swipe(0, 0.5);
      runMs(800);
      EXPECT_EQ(shownCount(), c.shown) << "after throw " << t << ": the deck never empties";
    }
    EXPECT_EQ(order(), start);
    expectRestingArrangement(c.shown);
  }
}

TEST_F(CardStack, TheHintFadesEarlyAtTheFirstThrowOnlyWhileFullyShown) {
  ASSERT_TRUE(build(kReferenceMd5, referencePackage(5)));
  runMs(100);
  swipe(0, 0.5);
  runMs(400);
  EXPECT_EQ(hint().alpha, 0) << "faded in 350 ms";

  ASSERT_TRUE(build(kReferenceMd5, referencePackage(5)));
  runMs(2400);
  EXPECT_EQ(hint().alpha, 1) << "the timed fade starts 2500 ms after new";
  runMs(300);  // now in the timed fade
  const double during = hint().alpha;
  ASSERT_GT(during, 0);
  ASSERT_LT(during, 1);
  swipe(0, 0.5);
  runMs(260);  // past the timed fade's end; an early fade started at the swipe would still run
  EXPECT_EQ(hint().alpha, 0);
}

TEST_F(CardStack, AMissingBackDrawsTheGreyPlaceholderAndTheDeckStillTurns) {
  ASSERT_TRUE(build(kReferenceMd5, referencePackage(5, 15, false)));
  EXPECT_TRUE(logged("ERROR: image could not be loaded: card_blank.png"));
  for (int k = 1; k <= 5; ++k) {
    auto* grey = dynamic_cast<rectangle*>(card(k).children.at(0).get());
    ASSERT_NE(grey, nullptr) << "card " << k;
    EXPECT_EQ(grey->size.width, screenWidth);
    EXPECT_EQ(grey->size.height, screenHeight);
    EXPECT_NEAR(grey->color.red, 0.3, 1e-9);
  }
  for (int t = 0; t < 5; ++t) {
    swipe(0, 0.5);
    runMs(800);
  }
  EXPECT_EQ(order(), (std::vector<int>{5, 4, 3, 2, 1}));
}

TEST_F(CardStack, AnUnreadableParameterFileGivesTheBuiltInDeck) {
  struct Case {
    const char* what;
    std::optional<ZipEntry> settings;
  };
  const Case cases[] = {
      {"no file", std::nullopt},
      {"no values", json("settings.json", {{"cards", 10}})},
      {"not JSON", ZipEntry{"settings.json", "{\"values\": {\"cards\": 10"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<ZipEntry> e;
    if (c.settings) e.push_back(*c.settings);
    common(e);
    cardPictures(e, 5, ".jpg");
    ASSERT_TRUE(build(kReferenceMd5, e));
    EXPECT_EQ(stack().children.size(), 5u);
    expectRestingArrangement(4);
  }
  // A file with `cards` only: nothing is merged in, so the pictures are grey and logged.
  std::vector<ZipEntry> e{json("settings.json", {{"values", {{"cards", 8}}}})};
  common(e);
  cardPictures(e, 5, ".jpg");
  clearLog();
  ASSERT_TRUE(build(kReferenceMd5, e));
  EXPECT_EQ(stack().children.size(), 3u) << "no card keys: the smallest deck that turns";
  EXPECT_TRUE(logged("\"bg\" unset"));
  EXPECT_TRUE(logged("\"card1\" unset"));
}

// The first backdrop goes with cards 1-4 at the front, the second with 5-8, the third with card
// 1 at the front once the deck has turned; throwing card 1 from there brings the first back.
TEST_F(CardStack, TheEndOfTheAdLogsItsDeactivationAndFreesTheSharedBack) {
  ASSERT_TRUE(build(kReferenceMd5, referencePackage(5)));
  auto* copy = dynamic_cast<quad*>(card(1).children.at(0).get());
  ASSERT_NE(copy, nullptr);
  const GLuint texture = copy->texture_id;
  ASSERT_NE(texture, 0u);
  EXPECT_TRUE(glIsTexture(texture));
  std::shared_ptr<object> keep = root_;  // the root itself outlives its release here
  loader_->deactivate();
  EXPECT_TRUE(logged("----------- DEACTIVATE"));
  loader_->removeSelf();
  loader_.reset();
  frame();
  EXPECT_FALSE(glIsTexture(texture)) << "the root's unload frees the back the cards shared";
}

}  // namespace
}  // namespace zt::cards::deck_test
