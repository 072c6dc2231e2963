// The throw games' test kit: packages of both members made in the test (solid pictures at
// the sample sizes), and a fixture that builds a member through the ad package runner in a
// real documents folder, finds its nodes and plays throws on the 16 ms virtual frame clock.
// Test thread.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/throw_game.h"
#include "framework/core/globals.h"
#include "framework/core/object.h"
#include "tests/ads/ad_fixture.h"
#include "tests/testkit/fixtures.h"

namespace zt::throwgame::test {

using adtest::png;
using testkit::ZipEntry;

inline void sharedPictures(std::vector<ZipEntry>& e) {
  e.push_back(png("ball_shadow.png", 24, 24, 40, 40, 40));
  e.push_back(png("floor_shadow.png", 60, 20, 20, 60, 20));
  e.push_back(png("point_bg.png", 40, 40, 80, 80, 80));
  e.push_back(png("point.png", 40, 40, 255, 210, 100));
  e.push_back(png("kupong_2.png", 400, 240, 6, 214, 160));
  e.push_back(png("subscribe.png", 150, 60, 17, 138, 178));
  e.push_back(png("playagain.png", 150, 60, 239, 71, 111));
}

inline std::vector<ZipEntry> penaltyPackage() {
  std::vector<ZipEntry> e{
      png("soccer_bg.jpg", 480, 854, 45, 106, 79),    png("soccer_gate.png", 400, 200, 240, 250, 238),
      png("goalie.png", 80, 120, 230, 57, 70),        png("soccer_ball.png", 60, 60, 255, 255, 255),
      png("end_screen.jpg", 480, 854, 29, 53, 87),    png("kupong.png", 400, 240, 255, 209, 102),
      png("hint_screen.png", 300, 120, 168, 218, 220)};
  sharedPictures(e);
  return e;
}

inline std::vector<ZipEntry> basketPackage(const nlohmann::json& values) {
  std::vector<ZipEntry> e{{"settings.json", nlohmann::json{{"values", values}}.dump()},
                          png("bg.jpg", 480, 854, 38, 70, 83),
                          png("ball.png", 60, 60, 244, 162, 97),
                          png("basket.png", 200, 300, 233, 196, 106),
                          png("end.jpg", 480, 854, 29, 53, 87),
                          png("kupong.png", 400, 240, 255, 209, 102),
                          png("hint.jpg", 300, 120, 168, 218, 220)};
  sharedPictures(e);
  return e;
}

inline nlohmann::json basketValues() {
  return {{"ball", "ball.png"},  {"basket", "basket.png"}, {"bg", "bg.jpg"},
          {"ending", "end.jpg"}, {"hint", "hint.jpg"},     {"coupon", "kupong.png"}};
}

class ThrowGame : public adtest::AdFixture<> {
 protected:
  void SetUp() override {
    AdFixture::SetUp();
    registerThrowGameAds();
  }

  object& ball() { return node("ball"); }
  object& endpage() { return node("endpage"); }
  object& coupons() { return node("coupons"); }
  int marksShown() {
    int n = 0;
    for (int k = 1; k <= 3; ++k) n += node("point" + std::to_string(k)).alpha > 0.99 ? 1 : 0;
    return n;
  }
  // The screen point of a root-local point (the root sits at the screen's centre).
  double sx(double x) const { return screenWidth / 2 + x; }
  double sy(double y) const { return screenHeight / 2 + y; }

  // Press on the ball's centre, drag the finger by (dx, dy) in a few frames, release.
  void aimAndThrow(double dx, double dy) {
    const double bx = sx(ball().position.x), by = sy(ball().position.y);
    press(bx, by);
    frame();
    for (int k = 1; k <= 4; ++k) {
      move(bx + dx * k / 4, by + dy * k / 4);
      frame();
    }
    release(bx + dx, by + dy);
    frame();
  }

  // Runs frames until the goalie's picture passes `x` moving right (at most 3 s).
  void waitGoalieRightThrough(double x) {
    object& goalie = node("goalie");
    double before = goalie.position.x;
    for (int k = 0; k < 200; ++k) {
      frame();
      const double now = goalie.position.x;
      if (now > before && before < x && now >= x) return;
      before = now;
    }
    ADD_FAILURE() << "the goalie never passed " << x;
  }
};

}  // namespace zt::throwgame::test
