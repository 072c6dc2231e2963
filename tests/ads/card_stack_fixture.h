// The card stack test kit: packages of each member made in the test (solid pictures at the
// sample sizes, parameter files), and a fixture that builds a template from one through the
// ad package runner in a real documents folder, with the deck's nodes at hand. Test thread.
#pragma once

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
#include "tests/ads/ad_fixture.h"
#include "tests/testkit/fixtures.h"
#include "tests/testkit/gesture.h"

namespace zt::cards::deck_test {

using adtest::png;
using testkit::ZipEntry;

inline std::string two(int k) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", k);
  return text;
}

inline ZipEntry json(const std::string& name, const nlohmann::json& v) { return {name, v.dump()}; }

// The pictures every member shares: backdrop, card back, hint.
inline void common(std::vector<ZipEntry>& e, const std::string& bg = "bg_1.jpg", bool back = true) {
  e.push_back(png(bg, 480, 854, 30, 50, 90));
  if (back) e.push_back(png("card_blank.png", 420, 560, 240, 240, 230));
  e.push_back(png("gesture.png", 200, 200, 255, 255, 255));
}
inline void cardPictures(std::vector<ZipEntry>& e, int count, const std::string& extension) {
  for (int k = 1; k <= count; ++k)
    e.push_back(png("card_" + two(k) + extension, 400, 520, uint8_t(16 * k), uint8_t(255 - 16 * k), 90));
}
// The reference member's "settings.json" values: `cards` and `keys` card keys.
inline nlohmann::json referenceValues(int cards, int keys = 15) {
  nlohmann::json v = {{"cards", cards}, {"bg", "bg_1.jpg"}, {"cardblank", "card_blank.png"}};
  for (int k = 1; k <= keys; ++k) v["card" + std::to_string(k)] = "card_" + two(k) + ".jpg";
  return v;
}
inline std::vector<ZipEntry> referencePackage(int cards, int keys = 15, bool back = true) {
  std::vector<ZipEntry> e{json("settings.json", {{"values", referenceValues(cards, keys)}})};
  common(e, "bg_1.jpg", back);
  cardPictures(e, std::min(std::max(cards, 3), keys), ".jpg");
  return e;
}
inline std::vector<ZipEntry> webPackage() {
  std::vector<ZipEntry> e{png("bg_1.jpg", 480, 854, 30, 50, 90),       png("bg_2.jpg", 480, 854, 90, 20, 20),
                          png("bg_3.jpg", 480, 854, 20, 90, 20),       png("kaart_1.png", 420, 560, 240, 240, 230),
                          png("kaart_2.png", 420, 560, 250, 220, 180), png("logo.png", 200, 80, 250, 210, 100),
                          png("www.png", 120, 60, 0, 120, 180),        png("close.png", 60, 60, 50, 50, 50),
                          png("gesture.png", 200, 200, 255, 255, 255)};
  cardPictures(e, 8, ".png");
  return e;
}
inline std::vector<ZipEntry> callPackage(std::optional<nlohmann::json> decoy) {
  std::vector<ZipEntry> e;
  if (decoy) e.push_back(json("settings.json", *decoy));
  common(e, "bg.jpg");
  cardPictures(e, 11, ".jpg");
  e.push_back(png("mask_logo.png", 240, 60, 250, 210, 100));
  e.push_back(png("callto.png", 120, 60, 40, 200, 180));
  return e;
}
inline std::vector<ZipEntry> logoPackage(int cards, std::optional<double> cardy, int keys) {
  nlohmann::json v = {{"cards", cards}, {"bg", "bg_1.jpg"}, {"logo", "logo.png"}, {"logoy", -360}};
  if (cardy) v["cardy"] = *cardy;
  for (int k = 1; k <= keys; ++k) v["card" + std::to_string(k)] = "card_" + two(k) + ".png";
  std::vector<ZipEntry> e{json("settings.json", {{"values", v}}), png("logo.png", 200, 80, 250, 210, 100)};
  common(e, "bg_1.jpg", false);
  cardPictures(e, std::min(cards, keys), ".png");
  return e;
}
inline std::vector<ZipEntry> tenCardsPackage(int cards) {
  nlohmann::json v = {{"cards", cards}, {"bg", "bg_1.jpg"}};
  for (int k = 1; k <= 10; ++k) v["card" + std::to_string(k)] = "card_" + two(k) + ".png";
  std::vector<ZipEntry> e{json("settings.json", {{"values", v}})};
  common(e);
  cardPictures(e, 10, ".png");
  return e;
}

class CardStack : public adtest::AdFixture<> {
 protected:
  void SetUp() override {
    AdFixture::SetUp();
    registerCardStackAds();
    host().webView().clear();
  }

  // Builds template `md5` from a package of `entries` stored under its digest, in a scene.
  std::shared_ptr<object> build(const char* md5, const std::vector<ZipEntry>& entries) {
    AdFixture::build(md5, entries);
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
};

}  // namespace zt::cards::deck_test
