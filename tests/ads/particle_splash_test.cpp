// The particle splash ad built from packages made in the test, on the virtual clock with
// real GL: the two streams' settings, seeded frames that repeat and glow additively, the
// emitters' textures freed with the ad, the particles moving with the page, and the ad
// without its sprite or picture. Test thread only.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "ads/particle_splash.h"
#include "framework/core/random.h"
#include "tests/ads/effect_ads_fixture.h"

namespace zt::effect_test {
namespace {

using particles::kParticleSplashMd5;
using particles::particle_layer;

// A grey backdrop and an opaque darker sprite: an additive glow can only brighten the
// backdrop, a plain blend would print dark squares on it.
std::vector<ZipEntry> package(uint8_t backdrop = 150, bool sprite = true, bool splash = true) {
  std::vector<ZipEntry> e;
  if (splash) e.push_back(png("splash.jpg", 480, 854, backdrop, backdrop, backdrop));
  if (sprite) e.push_back(png("lumi.png", 32, 32, 90, 90, 90));
  return e;
}

class ParticleSplash : public EffectAd {
 protected:
  particle_layer& layer() { return dynamic_cast<particle_layer&>(*root_->children.at(1)); }
};

TEST_F(ParticleSplash, TwoLineStreamsFromATurnedContainerWithTheSettingsTheAdPasses) {
  build(kParticleSplashMd5, package());
  ASSERT_EQ(root_->children.size(), 2u);
  particle_layer& l = layer();
  EXPECT_NEAR(l.rotate.z, std::numbers::pi / 2, 1e-12);
  EXPECT_EQ(l.position.y, -15);
  ASSERT_EQ(l.emitters().size(), 2u);
  struct row {
    double frequency, angleVariation, size, speed, speedVariation, lifespan, fadeout;
  };
  const row rows[2] = {{350, 0.436, 25, -0.011, 0.02, 1000, 1000}, {250, 0.0873, 20, -0.008, 0.01, 3000, 3000}};
  for (size_t k = 0; k < 2; ++k) {
    SCOPED_TRACE(k);
    const adkit::particle_emitter& e = *l.emitters()[k];
    const row& r = rows[k];
    EXPECT_EQ(e.blendFuncTargetMode, static_cast<GLenum>(GL_ONE));
    EXPECT_EQ(e.emitter.shape, adkit::emitter_shape::line);
    EXPECT_EQ(e.emitter.radius, 2);
    EXPECT_EQ(e.emitter.angle, 0);
    EXPECT_EQ(e.emitter.x, 0);
    EXPECT_EQ(e.emitter.y, 0);
    EXPECT_EQ(e.initialParticleCount, 0);
    EXPECT_EQ(e.emitter.frequency, r.frequency);
    EXPECT_NEAR(e.emitter.angleVariation, r.angleVariation, 5e-4);
    EXPECT_EQ(e.emitter.size, r.size);
    EXPECT_EQ(e.emitter.speed, r.speed);
    EXPECT_EQ(e.emitter.speedVariation, r.speedVariation);
    EXPECT_EQ(e.emitter.lifespan, r.lifespan);
    EXPECT_EQ(e.emitter.fadeoutTime, r.fadeout);
    EXPECT_TRUE(e.started());
  }
}

TEST_F(ParticleSplash, SeededFramesAt500And2000MsRepeatAndGlowAdditively) {
  std::vector<std::vector<uint8_t>> shots;
  for (int run = 0; run < 2; ++run) {
    random::seed(1234);
    build(kParticleSplashMd5, package());
    const double built = now();
    for (const double at : {500.0, 2000.0}) {
      runMs(built + at - now());
      SCOPED_TRACE(at);
      for (const auto& e : layer().emitters()) EXPECT_GT(e->liveCount(), 10) << "both streams flow";
      EXPECT_EQ(layer().lastDrawCalls(), 2);
      shots.push_back(surfacePixels());
    }
  }
  ASSERT_EQ(shots.size(), 4u);
  EXPECT_TRUE(shots[0] == shots[2]) << "the same seed, the same frame at 500 ms";
  EXPECT_TRUE(shots[1] == shots[3]) << "and at 2000 ms";
  EXPECT_FALSE(shots[0] == shots[1]) << "the streams move";
  for (size_t s = 0; s < 2; ++s) {
    SCOPED_TRACE(s == 0 ? "500 ms" : "2000 ms");
    const std::vector<uint8_t>& px = shots[s];
    size_t darker = 0, brighter = 0, above = 0, below = 0;
    for (size_t i = 0; i < px.size(); i += 4) {
      darker += px[i] < 147 ? 1 : 0;
      if (px[i] > 190) {
        ++brighter;
        ((i / 4) / 480 < 412 ? above : below) += 1;
      }
    }
    EXPECT_EQ(darker, 0u) << "an additive glow never darkens the picture";
    EXPECT_GT(brighter, 5000u);
    EXPECT_GT(below, above) << "the streams flow down the screen from the line above the centre";
  }
}

TEST_F(ParticleSplash, TheEmittersTexturesGoWithTheAd) {
  const size_t before = textures();
  build(kParticleSplashMd5, package());
  EXPECT_EQ(textures(), before + 3) << "the picture and one sprite texture per stream";
  // A host may still hold the removed tree; the textures must not wait for its last owner.
  const std::shared_ptr<object> kept = root_->children.at(1);
  root_.reset();
  removeAd();
  EXPECT_EQ(textures(), before);
  for (const auto& e : dynamic_cast<particle_layer&>(*kept).emitters()) EXPECT_EQ(e->textureId(), 0u);
}

TEST_F(ParticleSplash, ParticlesMoveWithThePage) {
  // A black backdrop: only the particles light pixels. The same seed twice, the second
  // time with the page slid half a screen to the right and 100 units down.
  std::vector<std::vector<uint8_t>> shots;
  for (const double shift : {0.0, 1.0}) {
    random::seed(99);
    build(kParticleSplashMd5, package(0));
    page_->position.x = 240 * shift;
    page_->position.y = 100 * shift;
    runMs(800);
    shots.push_back(surfacePixels());
  }
  size_t lit = 0, mismatched = 0;
  for (int y = 0; y < 854 - 100; ++y)
    for (int x = 0; x < 240; ++x) {
      const size_t a = (static_cast<size_t>(y) * 480 + static_cast<size_t>(x)) * 4;
      const size_t b = (static_cast<size_t>(y + 100) * 480 + static_cast<size_t>(x + 240)) * 4;
      lit += shots[0][a] > 40 ? 1 : 0;
      mismatched += std::abs(int(shots[0][a]) - int(shots[1][b])) > 3 ? 1 : 0;
    }
  EXPECT_GT(lit, 2000u);
  // Sprite edges may round to other pixels; the particles themselves stand where the page
  // has taken the ad.
  EXPECT_LT(mismatched, lit / 10);
}

TEST_F(ParticleSplash, WithoutItsSpriteTheAdShowsItsPictureAndWithoutItsPictureThePlaceholder) {
  build(kParticleSplashMd5, package(150, false));
  EXPECT_TRUE(logged("Could not load bitmap: 'lumi.png'"));
  EXPECT_TRUE(layer().emitters().empty());
  runMs(300);
  EXPECT_NEAR(pixel(240, 600)[0], 150, 2);

  clearLog();
  build(kParticleSplashMd5, package(150, true, false));
  EXPECT_TRUE(logged("ERROR: image could not be loaded: splash.jpg"));
  EXPECT_EQ(layer().emitters().size(), 2u);
  runMs(300);
  EXPECT_GE(pixel(10, 10)[0], 76) << "the grey placeholder behind the streams";
}

}  // namespace
}  // namespace zt::effect_test
