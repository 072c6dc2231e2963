// The centre-item carousel test kit: packages of each member made in the test (items at the
// sample sizes, parameter files with every key) and a fixture that builds a member through
// the ad package runner in a real documents folder, with its items at hand. Test thread.
#pragma once

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/centre_carousel.h"
#include "tests/ads/card_stack_fixture.h"

namespace zt::centre::carousel_test {

using cards::deck_test::json;
using cards::deck_test::png;
using testkit::ZipEntry;

inline constexpr double kItemSide = 360;

inline nlohmann::json mainValues(nlohmann::json objects = 5) {
  nlohmann::json v = {{"objects", objects},       {"scale", 0.9},
                      {"bg", "bg.jpg"},           {"logo", "logo.png"},
                      {"gesture", "gesture.png"}, {"webavailable", "true"},
                      {"call", "call.png"},       {"phonenr", "+000 1234"},
                      {"web", "web.png"},         {"weburl", "http://127.0.0.1:8080/centre"}};
  for (int k = 1; k <= 13; ++k) v["obj" + std::to_string(k)] = "obj_" + std::to_string(k) + ".png";
  return v;
}
inline nlohmann::json wideArcValues(nlohmann::json objects = 3) {
  nlohmann::json v = {{"objects", objects}, {"bg", "bg.jpg"}, {"logo", "logo.png"}, {"gesture", "gesture.png"}};
  for (int k = 1; k <= 5; ++k) v["obj" + std::to_string(k)] = "obj_" + std::to_string(k) + ".png";
  return v;
}
inline nlohmann::json staircaseValues(nlohmann::json objects = 5) {
  nlohmann::json v = {{"objects", objects}, {"bg", "bg.jpg"}, {"logo", "logo.png"}, {"gesture", "gesture.png"}};
  for (int k = 1; k <= 10; ++k) {
    v["obj" + std::to_string(k)] = "obj_" + std::to_string(k) + ".png";
    v["text" + std::to_string(k)] = "text_" + std::to_string(k) + ".png";
  }
  return v;
}

// Every picture any member names, 13 items and 10 titles, and `values` as "settings.json"
// (none: no parameter file).
inline std::vector<ZipEntry> package(const std::optional<nlohmann::json>& values) {
  std::vector<ZipEntry> e;
  if (values) e.push_back(json("settings.json", {{"values", *values}}));
  e.push_back(png("bg.jpg", 480, 854, 30, 50, 90));
  e.push_back(png("logo.png", 200, 80, 250, 210, 100));
  e.push_back(png("gesture.png", 200, 200, 255, 255, 255));
  e.push_back(png("call.png", 120, 60, 40, 200, 180));
  e.push_back(png("web.png", 120, 60, 0, 120, 180));
  e.push_back(png("close.png", 60, 60, 50, 50, 50));
  for (int k = 1; k <= 13; ++k)
    e.push_back(png("obj_" + std::to_string(k) + ".png", 360, 360, uint8_t(18 * k), uint8_t(250 - 18 * k), 90));
  for (int k = 1; k <= 10; ++k)
    e.push_back(png("text_" + std::to_string(k) + ".png", 400, 100, uint8_t(20 * k), 40, uint8_t(250 - 20 * k)));
  return e;
}

class CentreCarousel : public cards::deck_test::CardStack {
 protected:
  void SetUp() override {
    CardStack::SetUp();
    registerCentreCarouselAds();
    host().dialer().clear();
    // Host touches reach the director only past the host's web view gate.
    host().setCallbacks({.touch = [](const std::vector<host::TouchPoint>& points, host::TouchType type) {
      scene::instance().touch(points, type);
    }});
  }
  void TearDown() override {
    endAd();
    host().setCallbacks({});
    CardStack::TearDown();
  }

  // As the host does before each new build: the ad before it ends, so a page it left open
  // does not cover the next one's buttons (the native view is the template component's).
  std::shared_ptr<object> build(const char* md5, const std::vector<ZipEntry>& entries) {
    endAd();
    return CardStack::build(md5, entries);
  }
  void endAd() {
    if (loader_ && loader_->active) loader_->deactivate();
  }

  object& container() {
    for (auto& c : root_->children)
      if (c->identifier == "itemcontainer") return *c;
    ADD_FAILURE() << "no item container";
    return *root_;
  }
  object& item(int i) { return *container().children.at(static_cast<size_t>(i - 1)); }
  int itemCount() { return static_cast<int>(container().children.size()); }
  // The item resting at the centre (x 0), 0 when none or several.
  int centreItem() {
    int found = 0;
    for (int i = 1; i <= itemCount(); ++i)
      if (std::abs(item(i).position.x) < 1e-9) {
        if (found) return 0;
        found = i;
      }
    return found;
  }
  // A node's package entry for a picture read from the package ("image(zipfile,NAME,WxH)")
  // or a button ("button(NAME)"), else its identifier.
  static std::string named(const object& node) {
    const std::string& id = node.identifier;
    if (id.starts_with("button(") && id.ends_with(")")) return id.substr(7, id.size() - 8);
    const size_t at = id.find("(zipfile,");
    if (at == std::string::npos) return id;
    const size_t from = at + 9;
    return id.substr(from, id.find(',', from) - from);
  }
  std::vector<std::string> rootChildren() {
    std::vector<std::string> out;
    for (auto& c : root_->children) out.push_back(named(*c));
    return out;
  }
  std::shared_ptr<object> child(const std::string& name) {
    for (auto& c : root_->children)
      if (named(*c) == name) return c;
    return nullptr;
  }
  // After a move: the current item at the centre at full scale, its next neighbour shown on
  // the right, its previous one shown on the left, both at the side scale and outside the
  // screen; every other item hidden.
  void expectRing(int n, int current, double centreScale) {
    auto at = [&](int i) -> object& { return item((i - 1 + n) % n + 1); };
    SCOPED_TRACE("current item " + std::to_string(current));
    EXPECT_EQ(at(current).position.x, 0);
    EXPECT_EQ(at(current).scale.x, centreScale);
    EXPECT_EQ(at(current).alpha, 1);
    for (int side : {-1, 1}) {
      object& o = at(current + side);
      SCOPED_TRACE(side < 0 ? "previous item" : "next item");
      EXPECT_GT(side * o.position.x, 0);
      EXPECT_GE(std::abs(o.position.x), screenWidth / 2 + o.width() / 2 - 1e-9) << "waits outside the screen";
      EXPECT_NEAR(o.scale.x, centreScale - 0.3, 1e-12);
      EXPECT_EQ(o.alpha, 1);
    }
    // The others wait hidden, or, when they have not moved since the build, on the right.
    for (int k = 2; k <= n - 2; ++k) {
      object& o = at(current + k);
      if (o.alpha != 0) {
        EXPECT_GE(o.position.x, screenWidth / 2 + o.width() / 2 - 1e-9) << "item " << (current + k - 1) % n + 1;
      }
    }
  }
  std::vector<std::string> dials() { return host().dialer().calls(); }
  // A host touch at a logical point, through the host's pointer gate, then a frame.
  void hostTap(double x, double y) {
    for (host::TouchType type : {host::kTouchPress, host::kTouchRelease}) {
      host().touch({{x / layoutScale.x + layoutOffset.x, y / layoutScale.y + layoutOffset.y}}, type);
      frame();
    }
  }
  void hostTap(const object& node) { hostTap(screenWidth / 2 + node.absolutex(), screenHeight / 2 + node.absolutey()); }
};

}  // namespace zt::centre::carousel_test
