// The swipe carousel test kit: packages of each member made in the test (solid pictures at the
// sample sizes, "settings.json" values with every key), and a fixture that builds a member
// from one through the ad package runner in a real documents folder, with its items and
// buttons at hand by name. Test thread.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/swipe_carousel.h"
#include "tests/ads/ad_fixture.h"
#include "tests/ads/card_stack_fixture.h"

namespace zt::carousel::swipe_test {

using cards::deck_test::json;
using cards::deck_test::png;
using testkit::ZipEntry;

inline constexpr double kPi = 3.14159265358979323846;

// Item k's colour: far apart from its neighbours.
inline uint8_t itemRed(int k) { return uint8_t(16 * k); }

// Every key of the main member (the twin: without `logoavailable` and `webcallmove`).
inline nlohmann::json mainValues(int objects, bool twin = false) {
  nlohmann::json v = {{"animTime", 700},
                      {"objects", objects},
                      {"direction", "upDown"},
                      {"objectPosY", 0},
                      {"objectScale", 1.0},
                      {"bg", "bg.jpg"},
                      {"bg2available", "true"},
                      {"bg2", "bg2.png"},
                      {"logo", "logo.png"},
                      {"gesture", "gesture.png"},
                      {"callavailable", "true"},
                      {"call", "call.png"},
                      {"phonenr", "+000 1234"},
                      {"webavailable", "true"},
                      {"web", "web.png"},
                      {"weburl", "http://127.0.0.1:9/carousel"},
                      {"webCallPosY", 284.45},
                      {"webPosX", -160},
                      {"callPosX", 0}};
  if (!twin) {
    v["logoavailable"] = "true";
    v["webcallmove"] = "true";
  }
  for (int k = 1; k <= 15; ++k) v["obj" + std::to_string(k)] = "obj_" + std::to_string(k) + ".png";
  return v;
}
inline std::vector<ZipEntry> itemPictures(int count, const std::string& extension) {
  std::vector<ZipEntry> e;
  for (int k = 1; k <= count; ++k)
    e.push_back(png("obj_" + std::to_string(k) + extension, 360, 360, itemRed(k), uint8_t(255 - 16 * k), 90));
  return e;
}
// A package of `values`: the backdrop, a clear overlay, logo, buttons, close, hint, 15 items.
inline std::vector<ZipEntry> mainPackage(const nlohmann::json& values) {
  std::vector<ZipEntry> e{json("settings.json", {{"values", values}}),
                          png("bg.jpg", 480, 854, 30, 50, 90),
                          {"bg2.png", testkit::encodePng(testkit::Pixels::solid(480, 854, 0, 0, 0, 0))},
                          png("logo.png", 200, 80, 250, 210, 100),
                          png("call.png", 120, 60, 40, 200, 180),
                          png("web.png", 120, 60, 0, 120, 180),
                          png("close.png", 60, 60, 50, 50, 50),
                          png("gesture.png", 200, 200, 255, 255, 255)};
  for (ZipEntry& item : itemPictures(15, ".png")) e.push_back(std::move(item));
  return e;
}
inline nlohmann::json titlesValues(int objects) {
  nlohmann::json v = {{"objects", objects},     {"bg", "bg.jpg"},   {"gesture", "gesture.png"},
                      {"footer", "footer.png"}, {"animTime", 1000}, {"itemY", 170.67},
                      {"titleY", -121.905},     {"scale", 1.0},     {"bgrotate", "true"},
                      {"bgPositionY", 189.63}};
  for (int k = 1; k <= 10; ++k) {
    v["obj" + std::to_string(k)] = "obj_" + std::to_string(k) + ".png";
    v["title" + std::to_string(k)] = "title_" + std::to_string(k) + ".png";
  }
  return v;
}
inline std::vector<ZipEntry> titlesPackage(const nlohmann::json& values) {
  std::vector<ZipEntry> e{json("settings.json", {{"values", values}}), png("bg.jpg", 400, 400, 30, 50, 90),
                          png("header.png", 480, 120, 10, 80, 40),     png("footer.png", 480, 100, 100, 4, 15),
                          png("gesture.png", 200, 200, 255, 255, 255), png("splash.jpg", 480, 854, 240, 250, 238)};
  for (ZipEntry& item : itemPictures(10, ".png")) e.push_back(std::move(item));
  for (int k = 1; k <= 10; ++k)
    e.push_back(png("title_" + std::to_string(k) + ".png", 360, 80, 200, 200, uint8_t(20 * k)));
  return e;
}
inline nlohmann::json galleryValues(int objs) {
  nlohmann::json v = {{"objs", objs}, {"bg", "bg.jpg"}, {"gesture", "gesture.png"}};
  for (int k = 1; k <= 15; ++k) v["obj" + std::to_string(k)] = "obj_" + std::to_string(k) + ".jpg";
  return v;
}
inline std::vector<ZipEntry> galleryPackage(const nlohmann::json& values) {
  std::vector<ZipEntry> e{json("settings.json", {{"values", values}}), png("bg.jpg", 480, 854, 30, 50, 90),
                          png("gesture.png", 200, 200, 255, 255, 255)};
  for (ZipEntry& item : itemPictures(15, ".jpg")) e.push_back(std::move(item));
  return e;
}

class SwipeCarousel : public adtest::AdFixture<> {
 public:
  void SetUp() override {
    AdFixture::SetUp();
    registerSwipeCarouselAds();
    // Host touches reach the director, as the app wires them, past the web view's gate.
    host().setCallbacks({.touch = [](const std::vector<host::TouchPoint>& points, host::TouchType type) {
      scene::instance().touch(points, type);
    }});
    host().webView().clear();
    host().dialer().clear();
  }
  void TearDown() override {
    host().setCallbacks({});
    AdFixture::TearDown();
  }

  // Builds template `md5` from a package of `entries` stored under its digest, in a scene.
  std::shared_ptr<object> build(const char* md5, const std::vector<ZipEntry>& entries) {
    if (loader_) loader_->deactivate();  // the ad before ends as the ad page ends it: its web view hides
    AdFixture::build(md5, entries);
    host().webView().clear();
    host().dialer().clear();
    return root_;
  }
  // The node named `id` anywhere in the tree, or null.
  object* node(const std::string& id) { return find(*root_, id); }
  object& item(int k) {
    object* n = node("item " + std::to_string(k));
    if (!n) {
      ADD_FAILURE() << "no item " << k;
      return *root_;
    }
    return *n;
  }
  int countNamed(const std::string& prefix) {
    int n = 0;
    count(*root_, prefix, n);
    return n;
  }
  // The item resting at (0, y) unturned, alone; 0 when none or several are.
  int itemAt(double y, int items) {
    int found = 0;
    for (int k = 1; k <= items; ++k) {
      const object& n = item(k);
      if (std::abs(n.position.x) < 1e-6 && std::abs(n.position.y - y) < 1e-6 && std::abs(n.rotate.z) < 1e-9)
        found = found == 0 ? k : -1;
    }
    return found < 0 ? 0 : found;
  }
  // A gesture's end as the director hands it on: finger down is +y, right is +x.
  void swipe(double x, double y) { loader_->swipe(swipe_vector{x, y}); }
  // A finger's tap through the host, as a phone delivers it: the web view takes its own.
  void hostTap(double x, double y) {
    const host::TouchPoint at{x / layoutScale.x + layoutOffset.x, y / layoutScale.y + layoutOffset.y};
    host().touch({at}, host::kTouchPress);
    frame();
    host().touch({at}, host::kTouchRelease);
    frame();
  }
  void hostTap(const object& n) { hostTap(screenWidth / 2 + n.absolutex(), screenHeight / 2 + n.absolutey()); }
  int webOpens() {
    int n = 0;
    for (const auto& c : host().webView().calls()) n += c.find(": open \"") != std::string::npos ? 1 : 0;
    return n;
  }
  bool webShown() {
    bool shown = false;
    for (const auto& c : host().webView().calls()) {
      if (c.find(": show") != std::string::npos) shown = true;
      if (c.find(": hide") != std::string::npos) shown = false;
    }
    return shown;
  }

 private:
  static void count(object& from, const std::string& prefix, int& n) {
    if (from.identifier.rfind(prefix, 0) == 0) ++n;
    for (auto& c : from.children) count(*c, prefix, n);
  }
};

}  // namespace zt::carousel::swipe_test
