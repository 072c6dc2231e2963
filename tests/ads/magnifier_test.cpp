// The magnifier ads built from packages made in the test, on the virtual clock with real
// GL: on a checkerboard the lens magnifies inside its circle, leaves the picture unchanged
// outside and ends with a sharp edge; a drag leads the glass at its member's distance from
// the finger by the quick approach law; a press stops the wander, a release restarts it;
// a missing product picture is drawn plainly. Test thread only.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "ads/magnifier.h"
#include "framework/adkit/ad_file_names.h"
#include "tests/ads/effect_ads_fixture.h"

namespace zt::effect_test {
namespace {

using magnifier::kMagnifierMd5;
using magnifier::kWatchMagnifierMd5;

constexpr int kBoard = 640, kCells = 16;
constexpr std::array<int, 3> kLight{244, 232, 160}, kDark{29, 53, 87};

bool lightAt(double u, double v) {
  const int cu = static_cast<int>(std::floor(u * kCells)), cv = static_cast<int>(std::floor(v * kCells));
  return ((cu + cv) % 2 + 2) % 2 == 0;
}
// Distance of (u, v) to the nearest cell line, in texture coordinates.
double toLine(double u, double v) {
  const auto d = [](double t) { return std::abs(t * kCells - std::round(t * kCells)) / kCells; };
  return std::min(d(u), d(v));
}

ZipEntry board(const std::string& name = "watch_large.jpg") {
  return painted(name, kBoard, kBoard, [](int x, int y, testkit::Pixels& p) {
    const auto& c = lightAt((x + 0.5) / kBoard, (y + 0.5) / kBoard) ? kLight : kDark;
    p.set(x, y, uint8_t(c[0]), uint8_t(c[1]), uint8_t(c[2]));
  });
}
// Glass and overlays that hide nothing.
ZipEntry clear(const std::string& name, int w = 16, int h = 16) { return png(name, w, h, 0, 0, 0, 0); }

std::vector<ZipEntry> referencePackage(double distance, bool product = true) {
  std::vector<ZipEntry> e{json("settings.json", {{"values",
                                                  {{"distance", distance},
                                                   {"title", std::string(adkit::names::kMagnifierLogoStrip)},
                                                   {"watch", "watch_large.jpg"}}}}),
                          clear("GradientFullScreen.png"),
                          clear(std::string(adkit::names::kMagnifierLogoStrip), 48, 85),
                          clear("MagGlass.png", 160, 160)};
  if (product) e.push_back(board());
  return e;
}
std::vector<ZipEntry> watchPackage() {
  return {board(), clear(std::string(adkit::names::kMagnifierLogoStrip), 480, 100), clear("lens.png", 240, 240)};
}

class Magnifier : public EffectAd {
 protected:
  object& product() { return *root_->children.at(1); }
  object& glass() { return *root_->children.back(); }
  // Leads the glass with a finger at logical (x, y) until it rests there; the finger stays down.
  void leadTo(double x, double y) {
    press(x, y);
    frame();
    move(x, y);
    for (int k = 0; k < 100; ++k) frame();
  }
};

TEST_F(Magnifier, TheLensMagnifiesInsideItsCircleLeavesThePictureOutsideAndHasASharpEdge) {
  struct row {
    const char* md5;
    double radius, vOffset, scale;
  };
  for (const row r :
       {row{kMagnifierMd5, 0.0925 * 1.7, 0.48, 854.0 / kBoard}, row{kWatchMagnifierMd5, 0.0925, 0.5, 0.7}}) {
    SCOPED_TRACE(r.md5);
    build(r.md5, r.md5 == kMagnifierMd5 ? referencePackage(100) : watchPackage());
    EXPECT_NEAR(product().scale.x, r.scale, 1e-9);
    leadTo(260, 300);
    const double shown = kBoard * r.scale;
    const double mu = glass().position.x / shown + 0.5, mv = glass().position.y / shown + r.vOffset;
    const std::vector<uint8_t> px = surfacePixels();
    int inside = 0, outside = 0, wrong = 0;
    for (int sy = 0; sy < 854; sy += 3)
      for (int sx = 0; sx < 480; sx += 3) {
        const double u = (sx + 0.5 - 240) / shown + 0.5, v = (sy + 0.5 - 427) / shown + 0.5;
        if (u < 0 || u > 1 || v < 0 || v > 1) continue;
        const double dist = std::hypot(u - mu, v - mv);
        if (std::abs(dist - r.radius) < 2.0 / shown) continue;  // the rim's own pixel
        const bool in = dist < r.radius;
        const double su = in ? mu + 0.544 * (u - mu) : u, sv = in ? mv + 0.544 * (v - mv) : v;
        if (toLine(su, sv) < 1.5 / shown) continue;  // filtering at the cell lines
        const uint8_t* got = &px[(static_cast<size_t>(sy) * 480 + static_cast<size_t>(sx)) * 4];
        const auto& want = lightAt(su, sv) ? kLight : kDark;
        (in ? inside : outside) += 1;
        bool ok = true;
        for (size_t k = 0; k < 3; ++k) ok &= std::abs(got[k] - want[k]) <= 6;
        wrong += ok ? 0 : 1;
      }
    EXPECT_GT(inside, 100);
    EXPECT_GT(outside, 5000);
    EXPECT_EQ(wrong, 0) << "every pixel as the flat zoom inside and the plain picture outside";
    release(260, 300);
    frame();
  }
}

TEST_F(Magnifier, ADragLeadsTheGlassAtItsDistanceFromTheFingerByTheQuickLaw) {
  smallSurface();
  struct row {
    const char* md5;
    double distance;
  };
  for (const row r : {row{kMagnifierMd5, 100}, row{kMagnifierMd5, 150}, row{kWatchMagnifierMd5, -100}}) {
    SCOPED_TRACE(testing::Message() << r.md5 << " " << r.distance);
    build(r.md5, r.md5 == kMagnifierMd5 ? referencePackage(r.distance) : watchPackage());
    press(300, 500);
    frame();
    EXPECT_EQ(glass().anim.animations(), 0u) << "the press stopped the wander";
    const double x0 = glass().position.x, y0 = glass().position.y;
    move(300, 500);
    frame();
    const double tx = 300 - 240, ty = 500 - 427 + r.distance;
    // One frame of 16 ms covers 16 / 100 of the way.
    EXPECT_NEAR(glass().position.x, x0 + (tx - x0) * 0.16, 1e-6);
    EXPECT_NEAR(glass().position.y, y0 + (ty - y0) * 0.16, 1e-6);
    for (int k = 0; k < 100; ++k) frame();
    EXPECT_EQ(glass().position.x, tx) << "it lands on the target";
    EXPECT_EQ(glass().position.y, ty);
    release(300, 500);
    frame();
  }
}

TEST_F(Magnifier, APressStopsTheWanderAndAReleaseStartsItAgainFromWhereTheGlassIs) {
  smallSurface();
  build(kMagnifierMd5, referencePackage(100));
  EXPECT_LE(glass().position.x, 0);
  EXPECT_GE(glass().position.x, -120);
  EXPECT_LE(glass().position.y, 0);
  EXPECT_GE(glass().position.y, -120);
  EXPECT_EQ(glass().anim.animations(), 2u) << "one leg per axis";
  // Wandering: within a quarter of the screen width of the centre on both axes, and across
  // the centre line within a leg's longest time.
  bool crossedX = false;
  const bool startedLeft = glass().position.x <= 0;
  for (int k = 0; k < 200; ++k) {
    frame();
    EXPECT_LE(std::abs(glass().position.x), 120 + 1e-9);
    EXPECT_LE(std::abs(glass().position.y), 120 + 1e-9);
    crossedX |= startedLeft ? glass().position.x >= 0 : glass().position.x <= 0;
  }
  EXPECT_TRUE(crossedX);
  press(100, 100);
  frame();
  EXPECT_EQ(glass().anim.animations(), 0u);
  const double x = glass().position.x, y = glass().position.y;
  release(100, 100);
  EXPECT_EQ(glass().anim.animations(), 2u);
  EXPECT_EQ(glass().position.x, x) << "the new legs start where the glass stands";
  EXPECT_EQ(glass().position.y, y);
  frame();
  EXPECT_NE(glass().position.x, x);
}

TEST_F(Magnifier, AMissingProductPictureIsDrawnPlainlyAndTheGlassStillMoves) {
  build(kMagnifierMd5, referencePackage(100, false));
  EXPECT_TRUE(logged("ERROR: image could not be loaded: watch_large.jpg"));
  const double x = glass().position.x;
  runMs(300);
  EXPECT_NE(glass().position.x, x);
  const std::array<int, 4> grey = pixel(240, 427);
  EXPECT_NEAR(grey[0], 76, 3);
  EXPECT_NEAR(grey[1], 76, 3);
}

}  // namespace
}  // namespace zt::effect_test
