// The main mesh showroom in process: the entry from each side and its rest at the centre, the
// hover and wiggle that follow, the labels and the hint, the press box with the zoom, the drag
// that turns the model and the release. Real GL on a small surface, virtual clock. Test thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "framework/core/globals.h"
#include "tests/ads/mesh_showroom_fixture.h"

namespace zt::showroom_test {
namespace {

constexpr double kPi = std::numbers::pi;

class Showroom : public ShowroomTest {
 protected:
  void SetUp() override {
    ShowroomTest::SetUp();
    useDevice(120, 214);  // the same logical screen on a small surface: thousands of frames
  }
};

TEST_F(Showroom, TheModelEntersFromItsDirectionSpinningAndRestsAtTheCentre) {
  struct Case {
    const char* name;
    nlohmann::json values;
    double x, y;    // start position, in screen sizes
    double rx, ry;  // start rotation, in half turns
  };
  const Case cases[] = {
      {"left", {{"direction", "left"}}, -1, 0, 0, 5},
      {"right", {{"direction", "right"}}, 1, 0, 0, -5},
      {"up", {{"direction", "up"}}, 0, -1, 5, 0},
      {"down", {{"direction", "down"}}, 0, 1, -5, 0},
      {"other", {{"direction", "sideways"}}, 0, 0, 0, 0},
      {"no file: right", nullptr, 1, 0, 0, -5},
      {"file without the key: right", nlohmann::json::object(), 1, 0, 0, -5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    build(showroom::kShowroomMd5, showroomPackage(c.values));
    object& inner = node("itemcontainer 2");
    // One frame in: still near the start (outQuad over 1500 ms moves it about 2 % a frame).
    EXPECT_NEAR(inner.position.x, c.x * screenWidth, 0.05 * screenWidth);
    EXPECT_NEAR(inner.position.y, c.y * screenHeight, 0.05 * screenHeight);
    EXPECT_NEAR(inner.rotate.x, c.rx * kPi, 0.3 * kPi);
    EXPECT_NEAR(inner.rotate.y, c.ry * kPi, 0.3 * kPi);
    if (c.x != 0 || c.y != 0) {
      runMs(700);
      EXPECT_GT(std::abs(inner.position.x) + std::abs(inner.position.y), 1) << "still flying in";
    }
    runMs(4000);
    EXPECT_EQ(inner.position.x, 0);
    EXPECT_EQ(inner.position.y, 0);
    EXPECT_EQ(inner.rotate.x, 0);
    EXPECT_EQ(inner.rotate.y, 0);
    EXPECT_EQ(inner.rotate.z, 0);
    // Then the hover and wiggle of the outer container: down and to +pi/4 first.
    object& outer = node("itemcontainer 1");
    runMs(500);
    EXPECT_GT(outer.position.y, 0);
    EXPECT_LE(outer.position.y, 15);
    EXPECT_NE(outer.rotate.y, 0);
  }
  EXPECT_TRUE(logged("\"entrytime\"")) << "the present file without the key is logged";
}

TEST_F(Showroom, HoverAndWiggleSwingBetweenTheirBoundsWithoutEnd) {
  build(showroom::kShowroomMd5, showroomPackage({{"direction", "sideways"}, {"entrytime", 100}}));
  object& outer = node("itemcontainer 1");
  runMs(200);
  double low = 0, high = 0, left = 0, right = 0;
  for (int k = 0; k < 14000 / 16; ++k) {
    frame();
    low = std::min(low, double(outer.position.y));
    high = std::max(high, double(outer.position.y));
    left = std::min(left, double(outer.rotate.y));
    right = std::max(right, double(outer.rotate.y));
  }
  EXPECT_NEAR(high, 15, 0.5);
  EXPECT_NEAR(low, -15, 0.5);
  EXPECT_NEAR(right, kPi / 4, 0.02);
  EXPECT_NEAR(left, -kPi / 4, 0.02);
}

TEST_F(Showroom, TheLabelsSwingInAndTheHintComesAndGoes) {
  build(showroom::kShowroomMd5, showroomPackage({{"direction", "right"}, {"entrytime", 1500}}));
  object& price = node("price");
  object& orange = node("orange");
  EXPECT_EQ(price.alpha, 0);
  EXPECT_NEAR(price.rotate.y, -1.5 * kPi, 1e-9) << "edge-on until the show";
  runMs(1500 + 1100 + 520);  // the entry, orange's fade-in, the hint's
  EXPECT_TRUE(logged("showLabels"));
  object* hint = nullptr;
  for (auto& c : root_->children)
    if (c->identifier.find("4_tume.png") != std::string::npos) hint = c.get();
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->alpha, 1);
  EXPECT_LT(orange.alpha, 0.6) << "the backs fade while still swinging";
  runMs(1200);
  EXPECT_EQ(orange.alpha, 0);
  EXPECT_EQ(node("magenta").alpha, 0);
  EXPECT_EQ(price.alpha, 0.8);
  EXPECT_EQ(price.rotate.y, 0);
  runMs(3000 - 1200 + 400);
  EXPECT_EQ(hint->alpha, 0) << "gone 3000 ms after it was fully in";
}

TEST_F(Showroom, APressInTheBoxZoomsTheModelAndTheBoxGrowsWithTheScale) {
  struct Case {
    double scale, dx, dy;
    bool held;
  };
  const Case cases[] = {
      {1, 0, 0, true},     {1, 95, 0, true},    {1, 0, -95, true},    {1, 105, 0, false},    {1, 0, 105, false},
      {1.5, 145, 0, true}, {1.5, 0, 145, true}, {1.5, 155, 0, false}, {1.5, -155, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "scale " << c.scale << " at " << c.dx << ", " << c.dy);
    build(showroom::kShowroomMd5, showroomPackage({{"direction", "sideways"}, {"zoomscale", 2000}}));
    object& outer = node("itemcontainer 1");
    runMs(100);
    outer.scale = vec3{c.scale, c.scale, c.scale};
    const double x = centreX(c.dx), y = centreY(c.dy);
    press(x, y);
    runMs(600);
    EXPECT_EQ(outer.scale.x, c.held ? 2.0 : c.scale);
    release(x, y);
    runMs(600);
    EXPECT_EQ(outer.scale.x, c.held ? 1.0 : c.scale) << "the release zooms back";
  }
}

TEST_F(Showroom, ADragTurnsTheModelAndAFullWidthDragTurnsItHalfATurn) {
  build(showroom::kShowroomMd5, showroomPackage({{"direction", "sideways"}}));
  object& outer = node("itemcontainer 1");
  object& price = node("price");
  runMs(3000);
  const double x = centreX(), y = centreY();
  const double rx = outer.rotate.x, ry = outer.rotate.y;
  press(x, y);
  move(x + screenWidth / 4, y);
  EXPECT_NEAR(outer.rotate.y, ry - kPi / 4, 1e-9);
  move(x + screenWidth, y + screenWidth / 2);
  EXPECT_NEAR(outer.rotate.y, ry - kPi, 1e-9);
  EXPECT_NEAR(outer.rotate.x, rx - kPi / 2, 1e-9);
  const double heldY = outer.position.y;
  runMs(500);
  EXPECT_EQ(outer.position.y, heldY) << "no hover while held";
  EXPECT_EQ(price.alpha, 0) << "the title fades while the model is held";
  release(x + screenWidth, y + screenWidth / 2);
  runMs(600);
  EXPECT_EQ(outer.scale.x, 1);
  EXPECT_NEAR(outer.rotate.x, rx - kPi / 2, 1e-9) << "the tilt stays";
  EXPECT_NE(outer.position.y, heldY) << "the hover runs again";
  EXPECT_EQ(price.alpha, 0.8);
  // A drag of a gesture that began outside the box turns nothing.
  const double after = outer.rotate.x;
  press(x + 150, y);
  move(x + 150, y + 200);
  EXPECT_EQ(outer.rotate.x, after);
  release(x + 150, y + 200);
}

}  // namespace
}  // namespace zt::showroom_test
