// The card stack ads built in-process from packages made here, through the ad package runner
// in a real documents folder: the deck at rest per member and deck size, the throw and its
// threshold, the gestures that do nothing, the recycle and the wave, the start arrangement
// after a full turn, the hint's early fade, a missing back, the backdrops and the web button
// of the web member, the ignored parameter file of the call member, the end of an ad.
#include <GLES2/gl2.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/card_stack.h"
#include "framework/adkit/zip_object.h"
#include "framework/core/globals.h"
#include "framework/core/quad.h"
#include "framework/draw/rectangle.h"
#include "tests/testkit/fixtures.h"
#include "tests/testkit/gesture.h"

namespace zt::cards {
namespace {

using testkit::ZipEntry;

std::string two(int k) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", k);
  return text;
}

ZipEntry png(const std::string& name, int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  return {name, testkit::encodePng(testkit::Pixels::solid(w, h, r, g, b))};
}
ZipEntry json(const std::string& name, const nlohmann::json& v) { return {name, v.dump()}; }

// The pictures every member shares: backdrop, card back, hint.
void common(std::vector<ZipEntry>& e, const std::string& bg = "bg_1.jpg", bool back = true) {
  e.push_back(png(bg, 480, 854, 30, 50, 90));
  if (back) e.push_back(png("card_blank.png", 420, 560, 240, 240, 230));
  e.push_back(png("gesture.png", 200, 200, 255, 255, 255));
}
void cardPictures(std::vector<ZipEntry>& e, int count, const std::string& extension) {
  for (int k = 1; k <= count; ++k)
    e.push_back(png("card_" + two(k) + extension, 400, 520, uint8_t(16 * k), uint8_t(255 - 16 * k), 90));
}
// The reference member's "settings.json" values: `cards` and `keys` card keys.
nlohmann::json referenceValues(int cards, int keys = 15) {
  nlohmann::json v = {{"cards", cards}, {"bg", "bg_1.jpg"}, {"cardblank", "card_blank.png"}};
  for (int k = 1; k <= keys; ++k) v["card" + std::to_string(k)] = "card_" + two(k) + ".jpg";
  return v;
}
std::vector<ZipEntry> referencePackage(int cards, int keys = 15, bool back = true) {
  std::vector<ZipEntry> e{json("settings.json", {{"values", referenceValues(cards, keys)}})};
  common(e, "bg_1.jpg", back);
  cardPictures(e, std::min(std::max(cards, 3), keys), ".jpg");
  return e;
}
std::vector<ZipEntry> webPackage() {
  std::vector<ZipEntry> e{png("bg_1.jpg", 480, 854, 30, 50, 90),       png("bg_2.jpg", 480, 854, 90, 20, 20),
                          png("bg_3.jpg", 480, 854, 20, 90, 20),       png("kaart_1.png", 420, 560, 240, 240, 230),
                          png("kaart_2.png", 420, 560, 250, 220, 180), png("logo.png", 200, 80, 250, 210, 100),
                          png("www.png", 120, 60, 0, 120, 180),        png("close.png", 60, 60, 50, 50, 50),
                          png("gesture.png", 200, 200, 255, 255, 255)};
  cardPictures(e, 8, ".png");
  return e;
}
std::vector<ZipEntry> callPackage(std::optional<nlohmann::json> decoy) {
  std::vector<ZipEntry> e;
  if (decoy) e.push_back(json("settings.json", *decoy));
  common(e, "bg.jpg");
  cardPictures(e, 11, ".jpg");
  e.push_back(png("mask_logo.png", 240, 60, 250, 210, 100));
  e.push_back(png("callto.png", 120, 60, 40, 200, 180));
  return e;
}
std::vector<ZipEntry> logoPackage(int cards, std::optional<double> cardy, int keys) {
  nlohmann::json v = {{"cards", cards}, {"bg", "bg_1.jpg"}, {"logo", "logo.png"}, {"logoy", -360}};
  if (cardy) v["cardy"] = *cardy;
  for (int k = 1; k <= keys; ++k) v["card" + std::to_string(k)] = "card_" + two(k) + ".png";
  std::vector<ZipEntry> e{json("settings.json", {{"values", v}}), png("logo.png", 200, 80, 250, 210, 100)};
  common(e, "bg_1.jpg", false);
  cardPictures(e, std::min(cards, keys), ".png");
  return e;
}
std::vector<ZipEntry> tenCardsPackage(int cards) {
  nlohmann::json v = {{"cards", cards}, {"bg", "bg_1.jpg"}};
  for (int k = 1; k <= 10; ++k) v["card" + std::to_string(k)] = "card_" + two(k) + ".png";
  std::vector<ZipEntry> e{json("settings.json", {{"values", v}})};
  common(e);
  cardPictures(e, 10, ".png");
  return e;
}

class CardStack : public testkit::FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    registerCardStackAds();
    host().webView().clear();
  }

  // Builds template `md5` from a package of `entries` stored under its digest, in a scene.
  std::shared_ptr<object> build(const char* md5, const std::vector<ZipEntry>& entries) {
    const std::string bytes = testkit::makeZip(entries);
    const std::string name = testkit::md5Of(bytes) + ".zip";
    writeDocument(name, bytes);
    scene_ = object::create("scene");
    loader_ = scene_->add(zip_object::create(documents_path{name}, std::string("ads/") + md5));
    openScene(scene_);
    frame();
    root_ = loader_->adRoot();
    if (!root_) ADD_FAILURE() << "nothing built";
    host().webView().clear();  // the web member's view is made at the component's first build
    return root_;
  }
  object& side() { return *root_->children.at(0); }
  object& stack() { return *side().children.back(); }
  object& hint() { return *root_->children.back(); }
  object& card(int k) {
    for (auto& c : stack().children)
      if (c->identifier == "card " + std::to_string(k)) return *c;
    ADD_FAILURE() << "no card " << k;
    return stack();
  }
  // The card numbers from the back of the deck to the front.
  std::vector<int> order() {
    std::vector<int> out;
    for (auto& c : stack().children) out.push_back(std::stoi(c->identifier.substr(5)));
    return out;
  }
  int shownCount() {
    int n = 0;
    for (auto& c : stack().children) n += c->visible ? 1 : 0;
    return n;
  }
  // A gesture's end as the director hands it on: finger down is +y.
  void swipe(double x, double y) { loader_->swipe(swipe_vector{x, y}); }
  bool anyCardMoving() {
    for (auto& c : stack().children)
      if (c->anim.animations() > 0) return true;
    return false;
  }
  std::vector<std::string> webCalls() {
    std::vector<std::string> out;
    for (const auto& c : host().webView().calls()) out.push_back(c.substr(c.find(": ") + 2));
    return out;
  }

  // Every card at rest where its place says: y -(n - p) * 30, scale 1 - 0.05 (n - p), the
  // front `shown` visible.
  void expectRestingArrangement(int shown) {
    const int n = static_cast<int>(stack().children.size());
    for (int p = 1; p <= n; ++p) {
      const object& c = *stack().children[static_cast<size_t>(p - 1)];
      SCOPED_TRACE(c.identifier + " at place " + std::to_string(p));
      EXPECT_NEAR(c.position.y, -(n - p) * 30.0, 1e-9);
      EXPECT_NEAR(c.scale.x, 1 - 0.05 * (n - p), 1e-9);
      EXPECT_NEAR(c.scale.y, 1 - 0.05 * (n - p), 1e-9);
      EXPECT_EQ(c.visible, p > n - shown);
      if (c.visible) {
        EXPECT_EQ(c.alpha, 1);
      }
    }
  }

  std::shared_ptr<object> scene_, root_;
  std::shared_ptr<zip_object> loader_;
};

const std::string kReferencePath = std::string("ads/") + kReferenceMd5;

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
}  // namespace zt::cards
