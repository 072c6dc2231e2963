// The photo strip stack built from a package in a real documents folder: the photos through
// the header's mask window (pixels read back), the ring of seven photos in both directions,
// the map toggle and its reversal, the call screen, and six throws that bring every card
// back with its own photo and map. Test thread (the application thread) only.
#include <gtest/gtest.h>

#include "framework/core/globals.h"
#include "tests/ads/photo_strip_kit.h"

namespace zt::photostrip::strip_test {
namespace {

// A point of the front card's header (row and column from its top left) on the screen: the
// front card stands at y 0 at scale 0.95 about the screen's centre.
std::array<int, 2> onScreen(double column, double row) {
  const double cx = screenWidth / 2, cy = screenHeight / 2;
  return {static_cast<int>(cx + (column - cx) * 0.95), static_cast<int>(cy + (row - cy) * 0.95)};
}

TEST_F(PhotoStrip, BuildsTheDeckAtRest) {
  buildStrip();
  EXPECT_EQ(root_->identifier, "real estate");
  ASSERT_EQ(deck().children.size(), 6u);
  EXPECT_EQ(deck().identifier, "cardstack");
  EXPECT_EQ(callside().identifier, "callside");
  EXPECT_EQ(callside().alpha, 0);
  EXPECT_FALSE(callside().active);
  for (int p = 1; p <= 6; ++p) {
    object& c = *deck().children[static_cast<size_t>(p - 1)];
    SCOPED_TRACE("place " + std::to_string(p));
    EXPECT_NEAR(c.position.y, -(6 - p) * 30.0, 1e-9);
    EXPECT_NEAR(c.scale.x, 1 - 0.05 * (6 - p + 1), 1e-9);
    EXPECT_EQ(c.visible, p >= 4);
    EXPECT_EQ(text(c).alpha, p == 6 ? 1 : 0);
    EXPECT_EQ(resting(c), 1);
    EXPECT_EQ(map(c).alpha, 0);
    EXPECT_EQ(header(c).identifier, "card image");
  }
}

TEST_F(PhotoStrip, PhotosShowOnlyInsideTheMaskWindow) {
  buildStrip();
  runMs(100);
  const auto& first = kPhotoColours[0];
  // Inside the window, over photo 1 (header rows 51 to 389, every column).
  for (const auto& [column, row] : {std::pair{240.0, 200.0}, {150.0, 120.0}, {330.0, 370.0}}) {
    const auto at = onScreen(column, row);
    SCOPED_TRACE("inside at " + std::to_string(at[0]) + "," + std::to_string(at[1]));
    EXPECT_TRUE(nearColour(pixel(at[0], at[1]), first)) << pixel(at[0], at[1])[0];
  }
  // Over photo 1 but outside the window, left and right of it: the white page shows.
  for (const auto& [column, row] : {std::pair{50.0, 200.0}, {430.0, 200.0}, {60.0, 300.0}}) {
    const auto at = onScreen(column, row);
    SCOPED_TRACE("outside at " + std::to_string(at[0]) + "," + std::to_string(at[1]));
    EXPECT_TRUE(nearColour(pixel(at[0], at[1]), {255, 255, 255}, 6)) << pixel(at[0], at[1])[0];
  }
}

TEST_F(PhotoStrip, SevenSwipesEachWayReturnPhotoOne) {
  struct Case {
    const char* name;
    int direction;  // +1 the next photo
    std::array<int, 7> sequence;
  };
  const Case cases[] = {{"next", 1, {2, 3, 4, 5, 6, 7, 1}}, {"previous", -1, {7, 6, 5, 4, 3, 2, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    buildStrip();
    for (int arriving : c.sequence) {
      c.direction > 0 ? next() : previous();
      frame();
      // The arriving photo comes in from the side the finger left.
      EXPECT_EQ(resting(front()), 0) << "a slide runs";
      EXPECT_GT(c.direction * photo(front(), arriving).position.x, 0);
      // A swipe during the slide does nothing.
      c.direction > 0 ? next() : previous();
      runMs(850);
      EXPECT_EQ(resting(front()), arriving);
    }
    EXPECT_EQ(resting(front()), 1);
  }
}

TEST_F(PhotoStrip, SlowSwipesAndUpwardSwipesDoNothing) {
  buildStrip();
  swipe(-0.1, 0);
  swipe(0, -1);
  swipe(0, 0.1);
  runMs(900);
  EXPECT_EQ(resting(front()), 1);
  EXPECT_EQ(deck().children.size(), 6u);
  EXPECT_FALSE(logged("card moved"));
  swipe(-0.11, 0);
  runMs(900);
  EXPECT_EQ(resting(front()), 2);
}

TEST_F(PhotoStrip, MapTogglesBlocksSlidesAndReversesMidFade) {
  buildStrip();
  object& card1 = front();
  // Fading in; half way the photos still slide under it, and a second tap turns it back.
  tapPosition();
  runMs(300);
  const double midway = map(card1).alpha;
  EXPECT_GT(midway, 0);
  EXPECT_LT(midway, 1);
  next();
  tapPosition();
  runMs(200);
  EXPECT_LT(map(card1).alpha, midway) << "turned round";
  runMs(900);
  EXPECT_EQ(map(card1).alpha, 0);
  EXPECT_EQ(resting(card1), 2);
  // Fully shown: the photos do not slide.
  tapPosition();
  runMs(850);
  EXPECT_EQ(map(card1).alpha, 1);
  next();
  previous();
  runMs(850);
  EXPECT_EQ(resting(card1), 2);
  // A tap 36 units higher, off the front card's button and on the invisible one of the card
  // behind, acts on the front card's map.
  tapAt(screenWidth / 2 + 170, buttonY() - 36);
  runMs(850);
  EXPECT_EQ(map(card1).alpha, 0);
  EXPECT_EQ(map(*deck().children.at(4)).alpha, 0);
}

TEST_F(PhotoStrip, CallScreenOpensAndATapOverTheButtonClosesIt) {
  buildStrip();
  tapCall();
  runMs(400);
  EXPECT_GT(callside().alpha, 0);
  EXPECT_FALSE(callside().active) << "inactive while fading in";
  runMs(500);
  EXPECT_EQ(callside().alpha, 1);
  EXPECT_TRUE(callside().active);
  // The tap lands on the call screen and on the call button under it: the screen closes
  // and stays closed.
  tapCall();
  EXPECT_FALSE(callside().active);
  runMs(300);
  EXPECT_LT(callside().alpha, 1);
  runMs(1200);
  EXPECT_EQ(callside().alpha, 0);
  EXPECT_FALSE(callside().active);
  // Once closed the button opens it again; during a throw it does nothing.
  throwCard();
  frame();
  tapCall();
  runMs(900);
  EXPECT_EQ(callside().alpha, 0);
  tapCall();
  runMs(900);
  EXPECT_EQ(callside().alpha, 1);
}

TEST_F(PhotoStrip, AfterSixThrowsEachCardKeepsItsPhotoAndMap) {
  buildStrip();
  std::vector<object*> order;
  for (auto& c : deck().children) order.push_back(c.get());
  // Card k (from the front) rests on photo k + 1 and the odd cards show their maps.
  std::vector<std::pair<int, bool>> want;
  for (int k = 1; k <= 6; ++k) {
    object& c = front();
    for (int s = 0; s < k; ++s) {
      next();
      runMs(850);
    }
    if (k % 2 == 1) {
      tapPosition();
      runMs(850);
    }
    want.push_back({resting(c), map(c).alpha == 1});
    EXPECT_EQ(resting(c), k + 1);
    throwCard();
    runMs(800);
  }
  ASSERT_EQ(deck().children.size(), 6u);
  for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(deck().children[i].get(), order[i]) << "place " << i + 1;
  for (int k = 1; k <= 6; ++k) {
    object& c = *deck().children[static_cast<size_t>(6 - k)];
    SCOPED_TRACE("card " + std::to_string(k));
    EXPECT_EQ(resting(c), want[static_cast<size_t>(k - 1)].first);
    EXPECT_EQ(map(c).alpha == 1, want[static_cast<size_t>(k - 1)].second);
    const int p = 6 - k + 1;
    EXPECT_NEAR(c.position.y, -(6 - p) * 30.0, 1e-9);
    EXPECT_NEAR(c.scale.x, 1 - 0.05 * (6 - p + 1), 1e-9);
    EXPECT_EQ(c.visible, p >= 4);
    EXPECT_NEAR(text(c).alpha, k == 1 ? 1 : 0, 1e-9);
  }
}

TEST_F(PhotoStrip, WithoutTheMaskTheHeaderShowsWhole) {
  buildStrip(false);
  runMs(100);
  EXPECT_TRUE(logged("ERROR: image could not be loaded: mask.png"));
  const auto at = onScreen(50, 200);
  EXPECT_TRUE(nearColour(pixel(at[0], at[1]), kPhotoColours[0]));
}

}  // namespace
}  // namespace zt::photostrip::strip_test
