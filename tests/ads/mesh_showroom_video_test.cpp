// The video showroom in process: the icon plates' layout in slanted columns of four, the
// gyroscope's y moving the backdrop and the plates by 2, 3 and 6 a frame (a non-finite
// reading moving nothing), the drag's target angles approached without a snap, and the
// model's grey shading without a video. Real GL on a small surface, virtual clock. Test thread.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "framework/core/quad.h"
#include "framework/device/sensors2.h"
#include "tests/ads/mesh_showroom_fixture.h"

namespace zt::showroom_test {
namespace {

constexpr double kPi = std::numbers::pi;

std::vector<ZipEntry> videoPackage(const nlohmann::json& values) {
  std::vector<ZipEntry> e{png("bg.jpg", 480, 854, 20, 40, 80), png("Top.png", 480, 60, 50, 70, 90),
                          png("Bottom.png", 480, 60, 50, 70, 90)};
  for (int k = 0; k < 30; ++k) {
    char name[16];
    std::snprintf(name, sizeof name, "Icon%02d.png", k);
    e.push_back(png(name, 80, 80, 170, 220, 220));
  }
  for (ZipEntry& m : modelEntries()) e.push_back(std::move(m));
  if (!values.is_null()) e.push_back({"settings.json", nlohmann::json{{"values", values}}.dump()});
  return e;
}

class VideoShowroom : public ShowroomTest {
 protected:
  void SetUp() override {
    ShowroomTest::SetUp();
    useDevice(120, 214);
    sensors2::stopAccelerometer();
    host().sensors().clear();
  }
  void TearDown() override {
    sensors2::stopAccelerometer();
    ShowroomTest::TearDown();
  }
  void gyro(double y) { host().sensors().setValues(sensors2::GYROSCOPE, {0, y, 0}); }
};

TEST_F(VideoShowroom, TheIconPlatesStandInSlantedColumnsOfFour) {
  build(showroom::kVideoShowroomMd5, videoPackage(nullptr));
  struct Plate {
    const char* name;
    double minScale, maxScale;
  };
  for (const Plate& p : {Plate{"plate a", 0.3, 0.325}, Plate{"plate b", 0.15, 0.16}}) {
    SCOPED_TRACE(p.name);
    object& plate = node(p.name);
    ASSERT_EQ(plate.children.size(), 30u);
    const double column = 1440.0 / 7;
    // One frame in, each copy is within its float's 8 units of its resting place.
    constexpr double kFloat = 8.5;
    for (size_t k = 0; k < 30; ++k) {
      const object& c = *plate.children[k];
      SCOPED_TRACE(k);
      EXPECT_GE(c.position.z, -799);
      EXPECT_LE(c.position.z, 0);
      EXPECT_DOUBLE_EQ(c.alpha, 1 + c.position.z / 1600);
      EXPECT_GE(c.scale.x, p.minScale);
      EXPECT_LE(c.scale.x, p.maxScale);
      EXPECT_EQ(c.scale.x, c.scale.y);
      if (k == 0) {
        EXPECT_NEAR(c.position.x, -720, kFloat);
        EXPECT_NEAR(c.position.y, -300, kFloat);
        continue;
      }
      const object& before = *plate.children[k - 1];
      if (k % 4 == 0) {  // a new column: back up by c/4, y restarts at -300 with jitter
        EXPECT_NEAR(c.position.x - before.position.x, column / 3 - column / 4, 50 + 2 * kFloat);
        EXPECT_NEAR(c.position.y, -300, 40 + kFloat);
      } else {
        EXPECT_NEAR(c.position.x - before.position.x, column / 3, 50 + 2 * kFloat);
        EXPECT_NEAR(c.position.y - before.position.y, 200, 40 + 2 * kFloat);
      }
    }
  }
  // The copies share the icons' textures: the first copy of each plate shows "Icon00.png".
  EXPECT_EQ(static_cast<quad&>(*node("plate a").children[0]).texture_id,
            static_cast<quad&>(*node("plate b").children[0]).texture_id);
  EXPECT_NE(static_cast<quad&>(*node("plate a").children[0]).texture_id, 0u);
}

TEST_F(VideoShowroom, TheGyroscopeMovesBackdropAndPlatesByTwoThreeAndSixAFrame) {
  build(showroom::kVideoShowroomMd5, videoPackage(nullptr));
  object& backdrop = *root_->children[0];
  object& far = node("plate b");
  object& near = node("plate a");
  struct Case {
    double y;
    int frames;
  };
  for (const Case& c : {Case{1.5, 10}, Case{-0.5, 7}, Case{0, 5}}) {
    SCOPED_TRACE(c.y);
    gyro(c.y);
    frame();  // the new reading is read from this frame on
    const double b = backdrop.position.x, f = far.position.x, n = near.position.x;
    for (int k = 0; k < c.frames; ++k) frame();
    EXPECT_NEAR(backdrop.position.x - b, 2 * c.y * c.frames, 1e-9);
    EXPECT_NEAR(far.position.x - f, 3 * c.y * c.frames, 1e-9);
    EXPECT_NEAR(near.position.x - n, 6 * c.y * c.frames, 1e-9);
  }
  // A non-finite reading moves nothing and leaves every offset finite.
  const double n = near.position.x;
  gyro(std::numeric_limits<double>::quiet_NaN());
  for (int k = 0; k < 5; ++k) frame();
  EXPECT_EQ(near.position.x, n);
  EXPECT_TRUE(std::isfinite(backdrop.position.x));
}

TEST_F(VideoShowroom, ADragSetsTargetsTheModelTurnsTowardWithoutSnapping) {
  build(showroom::kVideoShowroomMd5, videoPackage({{"direction", "sideways"}}));
  object& outer = node("itemcontainer 1");
  runMs(200);
  const double x = centreX(), y = centreY();
  press(x, y);
  frame();
  EXPECT_EQ(outer.rotate.y, 0) << "a press without a drag turns nothing";
  move(x + screenWidth / 2, y - screenWidth / 4);
  const double targetY = -kPi / 2, targetX = kPi / 4;
  EXPECT_EQ(outer.rotate.y, 0) << "the drag sets a target, not the angle";
  double previous = 0;
  for (int k = 0; k < 60; ++k) {
    frame();
    ASSERT_LT(outer.rotate.y, previous) << "frame " << k << " moves on toward the target";
    ASSERT_GT(outer.rotate.y, targetY) << "never past it";
    previous = outer.rotate.y;
  }
  // 60 frames of 16 ms leave (1 - 16/333.2)^60 of the distance, about 5 %.
  EXPECT_NEAR(outer.rotate.y, targetY * (1 - std::pow(1 - 16 / 333.2, 60)), 0.01);
  EXPECT_GT(outer.rotate.x, 0);
  EXPECT_LT(outer.rotate.x, targetX);
  release(x + screenWidth / 2, y - screenWidth / 4);
  runMs(3000);
  EXPECT_GT(outer.rotate.y, targetY) << "still approaching, never snapped";
  EXPECT_NEAR(outer.rotate.y, targetY, 1e-3) << "the targets stay after the release";
  EXPECT_EQ(outer.scale.x, 1);
}

TEST_F(VideoShowroom, WithoutItsVideoTheModelIsShadedGrey) {
  useDevice(480, 854);
  build(showroom::kVideoShowroomMd5, videoPackage({{"direction", "sideways"}}));
  runMs(4500);
  const auto p = pixel(240, 427 - 50);
  EXPECT_EQ(p[0], p[1]);
  EXPECT_EQ(p[1], p[2]);
  EXPECT_GT(p[0], 60) << "lit grey, not the backdrop";
}

}  // namespace
}  // namespace zt::showroom_test
