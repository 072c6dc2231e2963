// The photo strip stack's test kit: a package of solid pictures at the sample sizes (photo m
// of every card its own colour, a window mask), and a fixture that builds the template from
// it through the ad package runner, with each card's moving parts at hand. Test thread.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "ads/photo_strip_stack.h"
#include "framework/draw/fbo_object.h"
#include "tests/ads/card_stack_fixture.h"

namespace zt::photostrip::strip_test {

using cards::deck_test::png;
using testkit::ZipEntry;

// Photo m's colour in every card.
inline constexpr std::array<std::array<uint8_t, 3>, kPhotos> kPhotoColours{
    {{230, 40, 40}, {40, 160, 140}, {240, 160, 90}, {70, 120, 160}, {140, 70, 170}, {40, 170, 90}, {240, 200, 20}}};
// The mask's window in header coordinates (rows from the top, columns from the left): the
// mask is applied mirrored top to bottom, so the file holds it upside down.
inline constexpr int kWindowTop = 90, kWindowBottom = 450, kWindowLeft = 100, kWindowRight = 380;

inline ZipEntry maskEntry() {
  testkit::Pixels mask = testkit::Pixels::solid(480, 854, 0, 0, 0);
  for (int y = kWindowTop; y < kWindowBottom; ++y)
    for (int x = kWindowLeft; x < kWindowRight; ++x) mask.set(x, 853 - y, 255, 0, 0);
  return {"mask.png", testkit::encodePng(mask)};
}

inline std::vector<ZipEntry> package(bool withMask = true) {
  std::vector<ZipEntry> e{png("dialscreen.jpg", 480, 854, 20, 50, 90), png("arrow.png", 40, 60, 250, 250, 250),
                          png("shadow.png", 20, 20, 200, 200, 200)};
  if (withMask) e.push_back(maskEntry());
  for (int k = 1; k <= kCards; ++k) {
    for (int m = 1; m <= kPhotos; ++m) {
      const auto& c = kPhotoColours[static_cast<size_t>(m - 1)];
      e.push_back(
          png("card_" + cards::deck_test::two(k) + "_" + std::to_string(m) + ".jpeg", 400, 260, c[0], c[1], c[2]));
    }
    e.push_back(png("maps_" + std::to_string(k) + ".jpg", 400, 300, 150, 190, 110));
    e.push_back(png("text_" + std::to_string(k) + ".png", 440, 200, 50, 70, 90));
  }
  e.push_back(png("call.png", 80, 60, 0, 180, 150));
  e.push_back(png("position.png", 80, 60, 230, 70, 150));
  return e;
}

class PhotoStrip : public cards::deck_test::CardStack {
 protected:
  void SetUp() override {
    CardStack::SetUp();
    registerPhotoStripAds();
  }
  std::shared_ptr<object> buildStrip(bool withMask = true) { return build(kPhotoStripMd5, package(withMask)); }

  object& deck() { return *root_->children.at(1); }
  object& callside() { return *root_->children.back(); }
  object& front() { return *deck().children.back(); }
  // The card that holds photo `photo1` as its first photo: cards are told apart by node.
  object& header(object& card) { return *card.children.at(1); }
  fbo_object& headerOf(object& card) { return static_cast<fbo_object&>(header(card)); }
  object& pictures(object& card) { return *headerOf(card).objectContainer->children.at(0); }
  object& photo(object& card, int m) { return *pictures(card).children.at(static_cast<size_t>(m - 1)); }
  object& map(object& card) { return *headerOf(card).objectContainer->children.at(1); }
  object& text(object& card) { return *card.children.at(2); }
  // The photo resting at x = 0, or 0.
  int resting(object& card) {
    for (int m = 1; m <= kPhotos; ++m)
      if (photo(card, m).position.x == 0) return m;
    return 0;
  }
  // The button centres on the screen: local positions ignore the card's scale.
  double buttonY() { return screenHeight / 2 + screenHeight / 2 - 30 - 10 + front().position.y + deck().position.y; }
  void tapCall() { tapAt(screenWidth / 2 + 70, buttonY()); }
  void tapPosition() { tapAt(screenWidth / 2 + 170, buttonY()); }
  // Finger to the left: the next photo; to the right: the previous one.
  void next() { swipe(-1, 0); }
  void previous() { swipe(1, 0); }
  void throwCard() { swipe(0, 1); }
  bool nearColour(const std::array<int, 4>& px, const std::array<uint8_t, 3>& c, int tolerance = 12) {
    return std::abs(px[0] - c[0]) <= tolerance && std::abs(px[1] - c[1]) <= tolerance &&
           std::abs(px[2] - c[2]) <= tolerance;
  }
};

}  // namespace zt::photostrip::strip_test
