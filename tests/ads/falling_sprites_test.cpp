// The falling sprites ad built from packages made in the test, on the virtual clock: the
// sprite count (none, one every interval up to the count, a huge count clamped), one fall's
// start, depth, time and end, the texture shared by every sprite, the stretched overlay,
// and a package without its sprite picture. Test thread only.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "ads/falling_sprites.h"
#include "ads/falling_sprites_batch.h"
#include "framework/core/quad.h"
#include "tests/ads/effect_ads_fixture.h"

namespace zt::effect_test {
namespace {

using sprites::kFallingSpritesMd5;

// With flake false the settings still name Flake.png but the package holds no such entry, so the
// ad has to cope with a picture that fails to load. The keys, "flaktetime" among them, must stay
// spelled as the ad reads them.
std::vector<ZipEntry> package(double count, double addMs, double fallMs = 10000, bool flake = true) {
  std::vector<ZipEntry> e{json("settings.json", {{"values",
                                                  {{"bg", "bg.jpg"},
                                                   {"flake", "Flake.png"},
                                                   {"bowl", "buwl.png"},
                                                   {"gradient", "Gradient.png"},
                                                   {"flakecount", count},
                                                   {"flaktetime", fallMs},
                                                   {"flakeaddspeed", addMs}}}}),
                          png("bg.jpg", 480, 854, 40, 90, 140), png("buwl.png", 300, 160, 230, 110, 80),
                          png("Gradient.png", 120, 214, 0, 0, 0, 0)};
  if (flake) e.push_back(png("Flake.png", 40, 40, 240, 250, 240));
  return e;
}

class FallingSprites : public EffectAd {
 protected:
  // The layer that holds one child for each sprite. It lies before the overlay (child 2) and the
  // bowl (child 3), so both are drawn over the sprites.
  object& container() { return *root_->children.at(1); }
  int count() { return static_cast<int>(container().children.size()); }
};

TEST_F(FallingSprites, OneSpriteEveryIntervalUpToTheCount) {
  smallSurface();
  struct row {
    double count, addMs;
    int expected;
    double runForMs;
  };
  // None at all; the standard 50, one per 100 ms; a huge count clamped (and logged), one
  // per frame at an interval of 0.
  for (const row r : {row{0, 100, 0, 1000}, row{50, 100, 50, 7000}, row{1e9, 0, 1, 600}}) {
    SCOPED_TRACE(r.count);
    clearLog();
    build(kFallingSpritesMd5, package(r.count, r.addMs));
    // Times at which the count grew after the build. With a positive interval the first sprite is
    // there already, so 50 sprites leave 49 entries and the gap check below starts at the second.
    std::vector<double> added;
    int last = count();
    const double start = now();
    if (r.addMs > 0) {
      EXPECT_EQ(last, r.expected > 0 ? 1 : 0) << "the first at once";
    }
    // At 100 ms plus up to one 16 ms frame each, 49 gaps take at most 5684 ms, so 7000 ms lets all
    // 50 arrive and leaves time to see that no 51st follows.
    while (now() < start + r.runForMs) {
      frame();
      ASSERT_LE(count(), last + 1) << "one at a time";
      if (r.addMs == 0) {
        EXPECT_EQ(count(), last + 1) << "one every frame";
      }
      if (count() > last) added.push_back(now());
      last = count();
    }
    if (r.addMs > 0) {
      EXPECT_EQ(count(), r.expected);
    }
    EXPECT_EQ(logged("addFlake"), r.expected > 0);
    if (r.addMs > 0)
      for (size_t k = 1; k < added.size(); ++k) {
        EXPECT_GE(added[k] - added[k - 1], r.addMs);
        EXPECT_LE(added[k] - added[k - 1], r.addMs + 16) << "within a frame of the interval";
      }
    // In 600 ms at one sprite a frame only about 38 arrive, far from the limit, so the clamp can
    // be seen here only in the log line that names the setting and the limit.
    if (r.count > sprites::kMostSprites) {
      bool clamped = false;
      for (const std::string& line : logLines())
        clamped |= line.find("flakecount") != std::string::npos && line.find("500") != std::string::npos;
      EXPECT_TRUE(clamped) << "the count is held to 500";
    }
  }
}

TEST_F(FallingSprites, ASpriteFallsFromAboveTheTopIntoTheBowlInItsDepthsTime) {
  smallSurface();
  const size_t before = textures();
  build(kFallingSpritesMd5, package(20, 100));
  const size_t built = textures();
  EXPECT_EQ(built, before + 4) << "three pictures in the tree and the sprite picture kept outside";
  object& overlay = *root_->children.at(2);
  EXPECT_EQ(overlay.size.width, 480);
  EXPECT_EQ(overlay.size.height, 854);
  const object& bowl = *root_->children.at(3);
  EXPECT_EQ(bowl.position.x, 5);
  EXPECT_EQ(bowl.position.y, 137);

  runMs(2000);
  EXPECT_EQ(textures(), built) << "copies share the sprite picture's texture";
  ASSERT_GE(count(), 10);
  for (const auto& c : container().children) {
    const quad& s = dynamic_cast<const quad&>(*c);
    EXPECT_TRUE(s.drawBackside);
    EXPECT_GE(s.scale.x, 0.25);
    EXPECT_LE(s.scale.x, 0.5);
    EXPECT_EQ(s.scale.x, s.scale.y);
    // The bowl picture is 300 wide. Sprites keep to the middle 80 percent, 240, less their own
    // width, so no sprite's edge lies more than 120 from the centre and each one lands inside the
    // bowl.
    EXPECT_LE(std::abs(s.position.x), (0.8 * 300 - s.width()) / 2 + 1e-9);
  }
  // The newest sprite has just begun: above the top edge, opaque, unturned.
  const quad& fresh = dynamic_cast<const quad&>(*container().children.back());
  frame();
  // The scale gives back the depth: 0.5 is depth 0, the nearest, and 0.25 is depth 1, the
  // farthest. The fall time follows from it, 5000 ms at depth 0, 7500 at scale 0.375 and 10000 at
  // depth 1, so near sprites fall faster.
  const double s = fresh.scale.x, depth = (0.5 - s) / 0.25;
  const double fallMs = 10000 - (1 - depth) * 10000 * 0.5;
  EXPECT_LT(fresh.position.y, -427 - fresh.height() / 2 + 5);
  const double began = now() - 16;
  // Stops about 40 ms before the computed end, where the sprite must be low and nearly faded. The
  // 64 ms run further down then crosses the end by a frame or two, which shows the restart while
  // the sprite is still near the top.
  runMs(began + fallMs - 40 - now());
  EXPECT_LT(fresh.position.y, 120);
  EXPECT_GT(fresh.position.y, 100) << "almost at the bowl";
  EXPECT_LT(fresh.alpha, 0.3) << "fading as it reaches the bowl";
  runMs(64);
  EXPECT_LT(fresh.position.y, -427 + 5) << "then falling again from the top";
  EXPECT_GT(fresh.alpha, 0.99);
}

TEST_F(FallingSprites, AllSpritesAreDrawnInOneCallEachWhereItsNodeStands) {
  build(kFallingSpritesMd5, package(12, 100));
  // The 12 sprites are all added within about 1.3 s and the shortest fall takes 5 s, so at 3 s
  // none has started over.
  runMs(3000);
  const auto& layer = dynamic_cast<const sprites::sprite_layer&>(container());
  ASSERT_EQ(count(), 12);
  EXPECT_EQ(layer.batch().lastDrawCalls(), 1);
  EXPECT_EQ(layer.batch().lastSprites(), 12);
  // Each sprite's centre shows the sprite over the backdrop at the sprite's alpha, unless
  // another sprite lies over it; the backdrop shows well away from every sprite.
  int checked = 0;
  for (const auto& c : container().children) {
    const quad& s = dynamic_cast<const quad&>(*c);
    // Node positions count from the centre of the 480 x 854 screen, so half the size is added to
    // get a pixel.
    const double sx = 240 + s.position.x, sy = 427 + s.position.y;
    if (sy < 5 || sy > 849) continue;
    bool covered = false;
    // A sprite is at most 20 across, its corner about 14 from its centre, so another one 30 away
    // cannot touch the pixel that is read.
    for (const auto& o : container().children)
      covered |= o != c && std::hypot(o->position.x - s.position.x, o->position.y - s.position.y) < 30;
    if (covered) continue;
    const std::array<int, 4> got = pixel(static_cast<int>(sx), static_cast<int>(sy));
    const double a = s.alpha;
    // Plain alpha blending over the backdrop: at alpha 0.5 red is 120 + 20 = 140 and blue 120 + 70
    // = 190.
    EXPECT_NEAR(got[0], 240 * a + 40 * (1 - a), 8) << c->identifier;
    EXPECT_NEAR(got[2], 240 * a + 140 * (1 - a), 8);
    ++checked;
  }
  // Guards against a loop that skipped every sprite and so compared nothing.
  EXPECT_GT(checked, 2);
  EXPECT_NEAR(pixel(20, 20)[2], 140, 3);
}

TEST_F(FallingSprites, WithoutTheSpritePictureNothingFallsAndWithTheAdItsTexturesGo) {
  const size_t before = textures();
  build(kFallingSpritesMd5, package(50, 100, 10000, false));
  EXPECT_TRUE(logged("ERROR: image could not be loaded: Flake.png"));
  runMs(500);
  EXPECT_EQ(count(), 0);
  // The tree and the ad each hold textures, so both must go before the count is compared.
  root_.reset();
  removeAd();
  EXPECT_EQ(textures(), before);

  // The same starting count serves both rounds, so a texture left over from either would show.
  build(kFallingSpritesMd5, package(50, 100));
  runMs(500);
  root_.reset();
  removeAd();
  EXPECT_EQ(textures(), before) << "the kept sprite picture too";
}

}  // namespace
}  // namespace zt::effect_test
