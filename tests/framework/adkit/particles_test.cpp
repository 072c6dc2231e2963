// The particle emitter on the virtual clock with real GL: the factory's defaults and its two
// refusals, degrees held as radians, the paced births within the capacity, the motion and
// fade of one particle, the emitter shapes, a seeded run repeating exactly, the texture it
// owns, and the draw placed by the node's full transform. Test thread only.
#include "framework/adkit/particles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "framework/core/random.h"
#include "framework/core/scene.h"
#include "framework/draw/rectangle.h"
#include "tests/testkit/fixtures.h"

namespace zt::adkit {
namespace {

// Fixture for emitters on the virtual clock. It supplies a small white picture and a fixed random
// seed, so births repeat from run to run. Time moves only when a test advances it, and the emitter
// takes notice at its next update.
class Particles : public testkit::FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    writeResource("dot.png", testkit::encodePng(testkit::Pixels::solid(8, 8, 255, 255, 255)));
    random::seed(7);
  }
  particle_properties dot() {
    particle_properties p;
    p.image = "dot.png";
    return p;
  }
  // Hands over ownership of the emitter. A failed build is reported here but still returns null,
  // so callers assert the result before using it.
  std::unique_ptr<particle_emitter> make(const particle_properties& p) {
    emitter_result made = makeParticleEmitter(p);
    EXPECT_TRUE(made.emitter) << made.message;
    return std::move(made.emitter);
  }
  // Runs the virtual clock on by `ms` in 16 ms frames, updating `e` at each.
  void updateFor(particle_emitter& e, double ms) {
    // Rounds up to whole frames: 500 ms takes 32 steps and really runs 512 ms.
    for (double t = 0; t < ms; t += 16) {
      // The clock moves before the update, so the last update sees the full time.
      advanceMs(16);
      e.update();
    }
  }
};

TEST_F(Particles, AnEmitterGivenOnlyItsPictureTakesEveryDefault) {
  const auto e = make(dot());
  ASSERT_TRUE(e);
  EXPECT_EQ(e->particleData.size(), 100u);
  EXPECT_EQ(particle_emitter::maxParticleCount, 100);
  EXPECT_EQ(e->timestamp, 0);
  EXPECT_EQ(e->particleCreationTimestamp, 0);
  EXPECT_EQ(e->initialParticleCount, 0);
  EXPECT_EQ(e->blendFuncTargetMode, static_cast<GLenum>(GL_ONE_MINUS_SRC_ALPHA));
  EXPECT_NE(e->textureId(), 0u);
  const emitter_settings& s = e->emitter;
  EXPECT_EQ(s.frequency, 380);
  EXPECT_EQ(s.x, 0);
  EXPECT_EQ(s.y, 0);
  EXPECT_EQ(s.angle, 0);
  // The default is 30 degrees, held as 30 * pi / 180 = 0.5236.
  EXPECT_NEAR(s.angleVariation, 0.524, 5e-4);
  EXPECT_EQ(s.radius, 0.1);
  EXPECT_EQ(s.shape, emitter_shape::circle);
  EXPECT_EQ(s.size, 30);
  EXPECT_EQ(s.speed, 0.005);
  EXPECT_EQ(s.speedVariation, 0.001);
  EXPECT_EQ(s.lifespan, 1000);
  EXPECT_EQ(s.fadeoutTime, 300);
  EXPECT_EQ(e->liveCount(), 0) << "nothing before start";
}

TEST_F(Particles, AnglesAreHeldInRadiansAndNegativeSpeedsPassUnchanged) {
  struct row {
    double degrees;
    double radians;
  };
  for (const row r : {row{25, 0.436}, row{5, 0.0873}, row{30, 0.524}, row{180, std::numbers::pi}, row{-90, -1.5708}}) {
    SCOPED_TRACE(r.degrees);
    particle_properties p = dot();
    p.angleVariation = r.degrees;
    p.angle = r.degrees;
    p.speed = -0.011;
    const auto e = make(p);
    ASSERT_TRUE(e);
    EXPECT_NEAR(e->emitter.angleVariation, r.radians, 5e-4);
    EXPECT_NEAR(e->emitter.angle, r.radians, 5e-4);
    EXPECT_EQ(e->emitter.speed, -0.011);
  }
}

TEST_F(Particles, WithoutAPictureThereIsNoEmitterAndTheReasonIsLogged) {
  struct row {
    std::optional<std::string> image;
    const char* message;
  };
  for (const row& r : {row{std::nullopt, "Texture has not been specified"},
                       row{std::string("missing.png"), "Could not load bitmap: 'missing.png'"}}) {
    clearLog();
    particle_properties p;
    p.image = r.image;
    // Taken before each attempt, so a refused emitter that left a texture registered would show as
    // a higher count afterwards.
    const size_t textures = scene::instance().registeredTextureCount();
    const emitter_result made = makeParticleEmitter(p);
    EXPECT_FALSE(made.emitter);
    EXPECT_EQ(made.message, r.message);
    EXPECT_TRUE(logged(r.message));
    EXPECT_EQ(scene::instance().registeredTextureCount(), textures);
  }
}

TEST_F(Particles, ThePictureComesFromTheDocumentsBeforeTheResources) {
  // A documents file of that name is taken even when it is no picture, and the good
  // resource behind it is not.
  writeDocument("dot.png", "not a picture");
  clearLog();
  // Calls the factory directly, since make() would report the expected refusal as a failure.
  EXPECT_FALSE(makeParticleEmitter(dot()).emitter);
  EXPECT_TRUE(logged("Could not load bitmap: 'dot.png'"));
}

TEST_F(Particles, BirthsFollowTheFrequencyAndTheArrayGrowsPastItsFirstCapacity) {
  struct row {
    double frequency, lifespan;
    int initial;
    double afterMs;
    int live;
  };
  // 100 a second for 0.5 s; 1000 a second with 1 s lives keeps 1000 alive (the first 100
  // records are replaced by larger arrays); lives end on time; a burst at the start, up to
  // the limit.
  for (const row r : {row{100, 1000, 0, 500, 50}, row{1000, 1000, 0, 500, 500}, row{1000, 1000, 0, 3000, 1000},
                      row{50, 10000, 0, 1000, 50}, row{100, 200, 0, 1000, 20}, row{0, 10000, 20, 500, 20},
                      row{0, 10000, 500, 100, 500}, row{0, 10000, 9000, 100, kParticleLimit}}) {
    SCOPED_TRACE(testing::Message() << r.frequency << "/s, life " << r.lifespan << ", burst " << r.initial);
    particle_properties p = dot();
    p.frequency = r.frequency;
    p.lifespan = r.lifespan;
    p.initialParticleCount = r.initial;
    const auto e = make(p);
    ASSERT_TRUE(e);
    e->start();
    // The burst is born inside start(), before any update, and is cut at kParticleLimit, as in the
    // row that asks for 9000.
    EXPECT_EQ(e->liveCount(), std::min(r.initial, kParticleLimit));
    updateFor(*e, r.afterMs);
    // One frame's births plus one are allowed either way. At 1000 a second that is 17, which takes
    // in the 12 extra births of a 500 ms run that really lasts 512 ms. With frequency 0 the margin
    // is just 1.
    EXPECT_NEAR(e->liveCount(), r.live, r.frequency * 16 / 1000 + 1);  // updates come 16 ms apart
    int live = 0;
    // Recounts the flags, so a live count that drifted when the array grew or a particle died
    // would be caught.
    for (const ParticleData& d : e->particleData) live += d.live ? 1 : 0;
    EXPECT_EQ(live, e->liveCount());
  }
}

TEST_F(Particles, AParticleMovesByItsSpeedPerFrameAndFadesOverItsLastMilliseconds) {
  particle_properties p = dot();
  p.frequency = 0;
  p.initialParticleCount = 1;
  p.angle = 90;
  // The zero variations and the zero radius take chance out of the particle's direction, speed and
  // birthplace, so its path can be worked out exactly.
  p.angleVariation = 0;
  p.speed = -0.01;
  p.speedVariation = 0;
  p.radius = 0;
  p.lifespan = 1000;
  p.fadeoutTime = 300;
  const auto e = make(p);
  ASSERT_TRUE(e);
  e->start();
  const double born = now();
  // The pointer stays good because frequency 0 allows no further births, so the record array is
  // never replaced by a larger one during the test.
  const ParticleData* d = nullptr;
  for (const ParticleData& c : e->particleData)
    if (c.live) d = &c;
  ASSERT_TRUE(d);
  advanceMs(500);
  e->update();
  EXPECT_NEAR(d->x, 0, 1e-5);
  // A single update over 500 ms covers the whole distance: -0.01 * 500 / 16.66 is about -0.300.
  // Angle 90 points along +y, and the negative speed turns the motion back.
  EXPECT_NEAR(d->y, -0.01 * (now() - born) / 16.66, 1e-4) << "0.01 a frame against the angle";
  EXPECT_EQ(d->alpha, 1) << "before its fade";
  advanceMs(330);
  e->update();
  // After 830 ms about 170 remain, giving an alpha near 170 / 300 = 0.57. It is worked out from
  // the clock, and the two asserts below make sure the sample falls inside the fade.
  const double left = 1000 - (now() - born);
  ASSERT_GT(left, 0);
  ASSERT_LT(left, 300);
  EXPECT_NEAR(d->alpha, left / 300, 1e-3);
  // Brings the age exactly to the lifespan, at which the particle must already be dead.
  advanceMs(left);
  e->update();
  EXPECT_FALSE(d->live);
  EXPECT_EQ(e->liveCount(), 0);
}

TEST_F(Particles, ALineSpreadsBirthsAcrossTheDirectionAndACircleOverItsDisc) {
  for (const emitter_shape shape : {emitter_shape::line, emitter_shape::circle}) {
    SCOPED_TRACE(shape == emitter_shape::line ? "line" : "circle");
    particle_properties p = dot();
    p.shape = shape;
    p.radius = 2;
    // As many as the emitter's first records, so each record is live and the loop below can check
    // them all.
    p.initialParticleCount = 100;
    const auto e = make(p);
    ASSERT_TRUE(e);
    e->start();
    double widest = 0;
    for (const ParticleData& d : e->particleData) {
      ASSERT_TRUE(d.live);
      const double r = std::hypot(d.x0, d.y0);
      EXPECT_LE(r, 2 + 1e-6);
      if (shape == emitter_shape::line) {
        // The angle is left at its default 0, so the direction is +x and the line runs along y.
        EXPECT_NEAR(d.x0, 0, 1e-6) << "across the +x direction";
      }
      widest = std::max(widest, shape == emitter_shape::line ? std::abs(d.y0) : r);
    }
    // The upper bound alone would also pass if all were born at the centre; this asks that at
    // least one lies beyond three quarters of the radius.
    EXPECT_GT(widest, 1.5) << "spread over the radius, not bunched at the centre";
  }
}

TEST_F(Particles, TheSameSeedGivesTheSameParticles) {
  std::vector<std::vector<float>> runs;
  for (int run = 0; run < 2; ++run) {
    // Seeding again at the start of each run, before the emitter is made, gives both runs the same
    // sequence of random numbers.
    random::seed(42);
    particle_properties p = dot();
    p.initialParticleCount = 10;
    const auto e = make(p);
    ASSERT_TRUE(e);
    e->start();
    // At the default 380 a second this adds about 115 births to the burst of 10, so the run also
    // goes past the first 100 records.
    updateFor(*e, 300);
    std::vector<float> places;
    for (const ParticleData& d : e->particleData) places.insert(places.end(), {d.x, d.y, d.vx, d.vy, d.alpha});
    runs.push_back(places);
  }
  EXPECT_EQ(runs[0], runs[1]);
}

TEST_F(Particles, TheEmitterOwnsItsTexture) {
  const size_t before = scene::instance().registeredTextureCount();
  auto e = make(dot());
  ASSERT_TRUE(e);
  EXPECT_EQ(scene::instance().registeredTextureCount(), before + 1);
  e->release();
  EXPECT_EQ(e->textureId(), 0u);
  EXPECT_EQ(scene::instance().registeredTextureCount(), before);
  // A second release must do nothing: the count at the end would be off if the texture were given
  // up twice.
  e->release();
  auto other = make(dot());
  other.reset();
  EXPECT_EQ(scene::instance().registeredTextureCount(), before) << "freed when destroyed too";
}

// One opaque white particle standing at the emitter, drawn by a node under an offset parent.
TEST_F(Particles, TheDrawFollowsTheNodeAndEverythingAboveIt) {
  auto root = object::create("root");
  root->add(rectangle::create());  // black
  auto page = root->add(object::create("page"));
  auto node = page->add(object::create("emitting"));
  node->position.x = 100;
  // A square looks the same after a quarter turn, so the turn shows only if applied in the wrong
  // order: it would then swing the node's offset of 100 to below the centre.
  node->rotate.z = std::numbers::pi / 2;
  particle_properties p = dot();
  p.frequency = 0;
  p.initialParticleCount = 1;
  p.radius = 0;
  p.speed = 0;
  p.speedVariation = 0;
  p.size = 40;
  // Long enough that the particle neither fades nor dies in the three frames.
  p.lifespan = 1e9;
  p.blendFuncTargetMode = GL_ONE;
  auto e = make(p);
  ASSERT_TRUE(e);
  e->start();
  int calls = 0;
  // The emitter is held by reference, so it has to outlive the frames that call this. Adding up
  // the results shows that one particle system costs one draw a frame.
  node->preDraw = [&](double) { calls += e->draw(*node, node->absolutealpha()); };
  openScene(root);
  frame();
  EXPECT_EQ(calls, 1);
  EXPECT_GT(pixel(340, 427)[0], 240);
  EXPECT_LT(pixel(240, 427)[0], 10);
  EXPECT_LT(pixel(340 + 25, 427)[0], 10) << "40 units wide";
  page->position.y = 200;
  page->position.x = -50;
  frame();
  // The offsets add up: 240 - 50 + 100 = 290 across and 427 + 200 = 627 down.
  EXPECT_GT(pixel(290, 627)[0], 240) << "moved with the page";
  EXPECT_LT(pixel(340, 427)[0], 10);
  // The node stays in the scene and still calls draw() on the released emitter, which must then
  // leave the black background as it is.
  e->release();
  frame();
  EXPECT_LT(pixel(290, 627)[0], 10) << "nothing drawn once released";
}

}  // namespace
}  // namespace zt::adkit
