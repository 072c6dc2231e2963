// The card stack with scrolling text cards built in-process from packages made here, through
// the ad package runner in a real documents folder: nothing reacts before the trigger, the
// text drawn through the fading mask (read back from the surface), the overscroll and its
// spring back, the texts whose height leaves them nothing to scroll, the throws and arrows.
// Test thread (the application thread) only.
#include <array>

#include "ads/text_card_stack.h"
#include "framework/draw/fbo_object.h"
#include "tests/ads/card_stack_fixture.h"

namespace zt::cards::deck_test {
namespace {

using textcards::kTextCardsMd5;

constexpr std::array<uint8_t, 3> kMaskColour{200, 120, 60};
constexpr double kScreen = 854;

// The template's package: white texts of `heights` (card 1 first) on black, a solid mask, a
// black deck backdrop.
std::vector<ZipEntry> textPackage(std::array<int, 5> heights) {
  std::vector<ZipEntry> e{png("bg_1.jpg", 480, 854, 30, 50, 90),
                          png("trigger.png", 200, 80, 250, 200, 40),
                          png("bg_2.jpg", 480, 854, 0, 0, 0),
                          png("gesture.png", 200, 200, 255, 255, 255),
                          png("arrow_left.png", 60, 60, 40, 200, 90),
                          png("arrow_down.png", 60, 60, 90, 40, 200),
                          png("mask.png", 480, 854, kMaskColour[0], kMaskColour[1], kMaskColour[2])};
  for (int k = 1; k <= 5; ++k) {
    e.push_back(png("card_" + two(k) + ".png", 400, 300, uint8_t(40 * k), 90, uint8_t(250 - 40 * k)));
    e.push_back(png("text_" + std::to_string(k) + ".png", 440, heights[static_cast<size_t>(k - 1)], 255, 255, 255));
  }
  return e;
}

class TextCards : public CardStack {
 protected:
  void SetUp() override {
    CardStack::SetUp();
    textcards::registerTextCardStackAds();
  }
  std::shared_ptr<object> buildTexts(std::array<int, 5> heights = {1200, 800, 600, 314, 200}) {
    return build(kTextCardsMd5, textPackage(heights));
  }
  object& intro() { return *root_->children.at(0); }
  object& cardSide() { return *root_->children.at(1); }
  object& deck() { return *cardSide().children.at(1); }
  object& arrowLeft() { return *cardSide().children.at(2); }
  object& arrowDown() { return *cardSide().children.at(3); }
  object& trigger() { return *intro().children.at(1); }
  object& textCard(int k) {
    for (auto& c : deck().children)
      if (c->identifier == "card " + std::to_string(k)) return *c;
    ADD_FAILURE() << "no card " << k;
    return deck();
  }
  fbo_object& field(int k) { return dynamic_cast<fbo_object&>(*textCard(k).children.at(1)); }
  object& scroller(int k) { return *field(k).objectContainer->children.at(0); }
  // The content offset: the text picture's y within its scroller.
  double textY(int k) { return scroller(k).children.at(0)->position.y; }
  std::vector<int> deckOrder() {
    std::vector<int> out;
    for (auto& c : deck().children) out.push_back(std::stoi(c->identifier.substr(5)));
    return out;
  }
  void tapTrigger() {
    tapAt(trigger());
    runMs(900);  // the deck has faded in
  }
  // A finger pressed at (240, y0), moved by dy per frame for `frames` frames; the content of
  // card 1 after each frame.
  std::vector<double> dragText(double y0, double dy, int frames) {
    std::vector<double> seen;
    press(240, y0);
    frame();
    for (int i = 1; i <= frames; ++i) {
      move(240, y0 + dy * i);
      frame();
      seen.push_back(textY(1));
    }
    return seen;
  }
};

TEST_F(TextCards, SwipesAndDragsBeforeTheTriggerDoNothing) {
  ASSERT_TRUE(buildTexts());
  EXPECT_EQ(root_->identifier, "catalogue");
  EXPECT_EQ(intro().identifier, "intro side");
  EXPECT_EQ(cardSide().identifier, "card side");
  EXPECT_EQ(deck().identifier, "cardstack");
  EXPECT_EQ(field(1).identifier, "textfield (fbo)");
  EXPECT_EQ(scroller(1).identifier, "banner scroller");
  runMs(2000);  // the texts settle where they start
  const double rest = textY(1);
  EXPECT_EQ(cardSide().alpha, 0);
  EXPECT_FALSE(cardSide().active);

  for (double speed : {-1.0, -0.5}) swipe(speed, 0);  // finger to the left: the throw gesture
  swipe(1, 0);
  swipe(0, 1);
  runMs(100);
  EXPECT_FALSE(textCard(1).anim.animations() > 0) << "no throw before the trigger";
  EXPECT_EQ(textCard(1).position.x, 0);
  EXPECT_EQ(arrowLeft().alpha, 1);
  dragText(300, 20, 10);
  release(240, 500);
  frame();
  for (int i = 0; i < 10; ++i) {
    frame();
    EXPECT_EQ(textY(1), rest) << "a drag before the trigger moves no text";
  }
  EXPECT_EQ(hint().alpha, 0);

  tapTrigger();
  EXPECT_TRUE(cardSide().active);
  EXPECT_FALSE(intro().active);
  EXPECT_EQ(cardSide().alpha, 1);
  swipe(-1, 0);
  EXPECT_TRUE(textCard(1).anim.animations() > 0) << "after the trigger the same swipe throws";
}

TEST_F(TextCards, TheTextShowsInTheUpperWindowAndIsBlackBelowIt) {
  ASSERT_TRUE(buildTexts());
  tapTrigger();
  runMs(1000);
  // Card 1's 1200-unit text rests at offset 0 and covers its field from 8 % down; the field,
  // lifted to fill the screen, then shows its whole height.
  ASSERT_EQ(textY(1), 0);
  deck().position.y = -360;
  frame();
  struct Case {
    double fraction;  // of the field's height from its top
    double share;     // of the mask colour seen there
  };
  for (const Case& c : {Case{0.3, 1}, Case{0.4, 1}, Case{0.5, 0.5}, Case{0.7, 0}, Case{0.9, 0}}) {
    SCOPED_TRACE(c.fraction);
    const std::array<int, 4> p = pixel(100, static_cast<int>(c.fraction * kScreen));
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(p[i], kMaskColour[i] * c.share, 10) << "channel " << i;
  }
}

TEST_F(TextCards, AnOverscrollStopsAQuarterScreenBeyondTheEndAndSpringsBack) {
  ASSERT_TRUE(buildTexts());
  tapTrigger();
  runMs(1000);
  const double lowest = -(1200 + 540 - kScreen);
  struct Case {
    const char* what;
    double dy;  // per frame
    double end;
  };
  for (const Case& c : {Case{"pulled down past the beginning", 20, 0}, Case{"pushed up past the end", -25, lowest}}) {
    SCOPED_TRACE(c.what);
    for (int i = 0; c.end != 0 && i < 2; ++i) {  // first up to the end, within the range
      dragText(800, -20, 30);
      release(240, 200);
      runMs(3000);
    }
    EXPECT_EQ(textY(1), c.end);
    const std::vector<double> seen = dragText(c.dy > 0 ? 100 : 800, c.dy, 30);
    double farthest = c.end;
    for (double y : seen) farthest = c.dy > 0 ? std::max(farthest, y) : std::min(farthest, y);
    EXPECT_LE(std::fabs(farthest - c.end), kScreen / 4 + 1e-9) << "held at a quarter screen";
    EXPECT_GT(std::fabs(farthest - c.end), kScreen / 8) << "the finger did pull it past the end";
    runMs(3000);  // the finger rests, still down
    EXPECT_EQ(textY(1), c.end) << "springs back while the finger rests";
    release(240, 500);
    runMs(500);
    EXPECT_EQ(textY(1), c.end);
  }
}

TEST_F(TextCards, TextsWithNothingToScrollStayPut) {
  struct Case {
    const char* what;
    int height;
    double rest;
    bool neverMoves;  // not even on its first frames
  };
  const Case cases[] = {
      {"as high as the screen less 540: never moves", static_cast<int>(kScreen) - 540, 0, true},
      {"shorter: rests at 0", 200, 0, false},
      {"longer: settles with its top at the window", 600, 600 / 2.0 - 360, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(buildTexts({c.height, 800, 600, 314, 200}));
    tapTrigger();
    if (c.neverMoves) {
      EXPECT_EQ(textY(1), 0);
    }
    runMs(2000);
    EXPECT_EQ(textY(1), c.rest);
    std::vector<double> seen = dragText(300, c.height < 600 ? 25 : 0, 10);
    release(240, 550);
    for (int i = 0; i < 200; ++i) {
      frame();
      seen.push_back(textY(1));
    }
    if (c.neverMoves) {
      for (double y : seen) EXPECT_EQ(y, 0) << "a drag moves it not at all";
    }
    for (size_t i = seen.size() - 30; i < seen.size(); ++i)
      EXPECT_EQ(seen[i], c.rest) << "at rest, without a jitter, frame " << i;
  }
}

TEST_F(TextCards, TheFirstThrowHidesOnlyTheLeftArrowAndTheDeckTurnsSideways) {
  ASSERT_TRUE(buildTexts());
  tapTrigger();
  EXPECT_EQ(deckOrder(), (std::vector<int>{5, 4, 3, 2, 1}));
  for (int k = 1; k <= 5; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(textCard(k).position.x, (k - 1) * 20.0);
    EXPECT_NEAR(textCard(k).scale.x, 1 - 0.05 * (k - 1), 1e-9);
    EXPECT_EQ(textCard(k).visible, k <= 3);
    EXPECT_EQ(field(k).alpha, k == 1 ? 1 : 0);
  }
  swipe(-0.1, 0);
  EXPECT_FALSE(textCard(1).anim.animations() > 0) << "a speed of 0.1 is ignored";
  swipe(-0.5, 0);
  ASSERT_TRUE(textCard(1).anim.animations() > 0);
  swipe(-0.5, 0);  // during the throw: nothing more
  EXPECT_EQ(field(2).alpha, 1) << "the next text shows at once";
  EXPECT_TRUE(textCard(3).visible);
  runMs(900);
  EXPECT_TRUE(logged("card moved"));
  EXPECT_EQ(deckOrder(), (std::vector<int>{1, 5, 4, 3, 2}));
  EXPECT_EQ(arrowLeft().alpha, 0);
  EXPECT_EQ(arrowDown().alpha, 1);
  EXPECT_FALSE(textCard(1).visible);
  EXPECT_EQ(field(1).alpha, 0);
  EXPECT_FALSE(scroller(1).active);
  EXPECT_EQ(textCard(1).position.x, 80);
  EXPECT_TRUE(textCard(4).visible);
  EXPECT_EQ(textCard(4).alpha, 1);

  for (int i = 0; i < 4; ++i) {
    swipe(-0.5, 0);
    runMs(900);
    EXPECT_EQ(arrowDown().alpha, 1) << "the down arrow stays";
  }
  EXPECT_EQ(deckOrder(), (std::vector<int>{5, 4, 3, 2, 1})) << "five throws: back to the start";
  for (int k = 1; k <= 5; ++k) {
    SCOPED_TRACE(k);
    EXPECT_NEAR(textCard(k).position.x, (k - 1) * 20.0, 1e-9);
    EXPECT_EQ(textCard(k).visible, k <= 3);
    EXPECT_EQ(field(k).alpha, k == 1 ? 1 : 0);
  }
}

}  // namespace
}  // namespace zt::cards::deck_test
