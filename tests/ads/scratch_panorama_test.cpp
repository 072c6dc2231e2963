// The scratch card with a panorama reward, built from packages made in the test: only
// gestures begun in the press area count, the 351st fades the material and flies the
// letters, the gyroscope pans the strip per frame and wraps it by the strip's width (also
// after any jump; non-finite readings leave it), and the web button waits for the panorama.
// Test thread only.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "ads/scratch_panorama.h"
#include "framework/device/sensors2.h"
#include "tests/ads/scratch_reward_fixture.h"

namespace zt::scratch::reward_test {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kT = 3200;  // four pictures of 800

std::vector<ZipEntry> panoramaPackage() {
  std::vector<ZipEntry> e{card_test::settings({{"xoffset", 0},
                                               {"yoffset", 0},
                                               {"bg1", "bg_1.jpg"},
                                               {"bg2", "bg_2.jpg"},
                                               {"bg3", "bg_3.jpg"},
                                               {"bg4", "bg_4.jpg"},
                                               {"material", "scratchable.jpg"}}),
                          picture("bg_1.jpg", 800, 854, {220, 30, 40}),
                          picture("bg_2.jpg", 800, 854, {240, 200, 20}),
                          picture("bg_3.jpg", 800, 854, {30, 80, 200}),
                          picture("bg_4.jpg", 800, 854, {100, 70, 150}),
                          picture("scratchable.jpg", 480, 854, {255, 255, 255}),
                          picture("mask.jpg", 400, 560, {255, 255, 255}),
                          disc("brush.png", 64, 0),
                          window("frame.png", 480, 854, 8),
                          picture("www.png", 160, 60, {230, 200, 100}),
                          picture("360.png", 120, 40, {240, 240, 240}),
                          picture("dreams_01.png", 240, 80, {240, 160, 90}),
                          picture("dreams_02.png", 240, 80, {40, 160, 140}),
                          picture("pikto.png", 80, 80, {240, 240, 240}),
                          picture("close.png", 60, 60, {50, 50, 50})};
  // Drawn 80 wide: the letters' centres run from -142 by 40, the second row from -73.
  for (int k = 1; k <= kLetters; ++k)
    e.push_back(picture("text_" + std::to_string(k) + ".png", 40, 16, {255, 255, 255}));
  return e;
}

TEST(ScratchPanoramaLaws, TheStripWrapsByAFlooredModuloAndIgnoresNonFiniteReadings) {
  struct Case {
    double x, reading, expected;
  };
  const Case cases[] = {
      {-400, 1, -385},  // 15 a frame per unit
      {-400, -2, -430},
      {-5, 1, 10 - kT},    // over 0: one strip back
      {-kT + 5, -1, -10},  // below -T: one strip on
      {0, 0, 0},           // the ends themselves stay
      {-kT, 0, -kT},
      {-100, 1000, 14900 - 5 * kT},  // a jump of several strips lands in [-T, 0]
      {-100, -1000, -15100 + 4 * kT},
      {-400, kNaN, -400},
      {-400, kInf, -400},
      {-400, -kInf, -400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << " + " << c.reading);
    const double x = panStrip(c.x, c.reading, kT);
    EXPECT_DOUBLE_EQ(x, c.expected);
    EXPECT_TRUE(x <= 0 && x >= -kT);
  }
}

TEST(ScratchPanoramaLaws, LettersAtFortyOrMoreFlyRightAtMinusFortyOrLessLeftBetweenUp) {
  struct Case {
    double x;
    letter_target expected;
  };
  const Case cases[] = {
      {40, {480, -427 + 80}},
      {-40, {-480, -427 + 80}},
      {39.5, {39.5 * 854 / 480.0, -854}},
      {-39.5, {-39.5 * 854 / 480.0, -854}},
      {0, {0, -854}},
      {200, {480, -427 + 400}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    const letter_target t = letterTarget(c.x, 480, 854);
    EXPECT_DOUBLE_EQ(t.x, c.expected.x);
    EXPECT_DOUBLE_EQ(t.y, c.expected.y);
  }
}

class ScratchPanorama : public RewardFixture<panorama_root> {
 protected:
  void SetUp() override {
    RewardFixture::SetUp();
    registerScratchPanoramaAd();
  }
  void gyroscope(double x, double y, double z) { host().sensors().setValues(sensors2::GYROSCOPE, {x, y, z}); }
  // A gesture pressed at (x, y) with `moves` moves: moves + 1 drag events.
  void wipe(double x, double y, int moves) {
    testkit::Gesture g = testkit::Gesture::pressAt(x, y);
    g.move(0.5, 0, moves).release();
    play(g);
  }
  // Built, wiped past the threshold and through the material's fade.
  void reachPanorama() {
    build(kPanoramaMd5, panoramaPackage());
    ASSERT_TRUE(root_);
    wipe(100, 400, kPanoramaRevealAfter);
    runMs(900);
    ASSERT_TRUE(root_->panorama);
  }
};

TEST_F(ScratchPanorama, The351stGatedDragFadesTheMaterialAndFliesTheLetters) {
  build(kPanoramaMd5, panoramaPackage());
  ASSERT_TRUE(root_);
  ASSERT_EQ(root_->letters.size(), 17u);
  EXPECT_DOUBLE_EQ(root_->letters[0]->position.x, -142);
  EXPECT_DOUBLE_EQ(root_->letters[11]->position.x, -73);
  EXPECT_DOUBLE_EQ(root_->letters[11]->position.y, -184);

  wipe(240, 150, 30);  // begun above the press area (y 227..787), drawn into it
  EXPECT_EQ(root_->accepted, 0) << "a gesture begun outside the press area counts nothing";
  wipe(100, 400, kPanoramaRevealAfter - 1);
  EXPECT_EQ(root_->accepted, kPanoramaRevealAfter);
  EXPECT_TRUE(root_->canBrush);
  wipe(100, 400, 0);
  EXPECT_EQ(root_->accepted, kPanoramaRevealAfter + 1);
  EXPECT_TRUE(logged("brush 351"));
  EXPECT_FALSE(root_->canBrush);
  wipe(100, 400, 5);
  EXPECT_EQ(root_->accepted, kPanoramaRevealAfter + 1) << "no stroke after the reveal";
  EXPECT_FALSE(root_->panorama) << "not before the material's fade ends";

  runMs(900);
  EXPECT_EQ(root_->material->alpha, 0);
  EXPECT_TRUE(root_->panorama);
  EXPECT_TRUE(logged("letter 284")) << "letter 1 at x -142";
  runMs(900);
  struct Flown {
    size_t index;
    double x, y;
  };
  const Flown flown[] = {
      {0, -480, -427 + 284},          // x -142: left
      {3, -22 * 854 / 480.0, -854},   // x -22: up
      {4, 18 * 854 / 480.0, -854},    // x 18: up
      {5, 480, -427 + 116},           // x 58: right
      {11, -480, -427 + 146},         // x -73, second row
      {12, -33 * 854 / 480.0, -854},  // x -33: up
      {14, 480, -427 + 94},           // x 47: right
  };
  for (const Flown& f : flown) {
    SCOPED_TRACE(f.index);
    const quad& letter = *root_->letters[f.index];
    EXPECT_NEAR(letter.position.x, f.x, 1e-9);
    EXPECT_NEAR(letter.position.y, f.y, 1e-9);
    EXPECT_EQ(letter.alpha, 0);
    EXPECT_NEAR(letter.rotate.z, 2 * std::numbers::pi, 1e-12);
  }
}

TEST_F(ScratchPanorama, TheGyroscopePansFifteenAFrameAndWrapsByOneStripWidth) {
  reachPanorama();
  object& strip = *root_->strip;
  ASSERT_EQ(root_->stripWidth, kT);
  const double start = strip.position.x;
  gyroscope(0, 1, 0);
  frame();
  EXPECT_DOUBLE_EQ(strip.position.x, start + 15);
  frame();
  EXPECT_DOUBLE_EQ(strip.position.x, start + 30);

  strip.position.x = -10;
  frame();
  EXPECT_DOUBLE_EQ(strip.position.x, 5 - kT) << "over 0 by 5: back by exactly one strip";

  gyroscope(kNaN, kNaN, kNaN);
  const double before = strip.position.x;
  idle(3);
  EXPECT_DOUBLE_EQ(strip.position.x, before) << "a NaN reading leaves the strip";
  gyroscope(0, 1, 0);
  frame();
  EXPECT_DOUBLE_EQ(strip.position.x, before + 15) << "and it pans on afterwards";
}

TEST_F(ScratchPanorama, TheDreamPicturesGlideInOnceTheStripIsTurnedPastThem) {
  reachPanorama();
  object& strip = *root_->strip;
  quad& first = *root_->dreams[0];
  // At 400 + 300 + 60 in the strip; they come once the strip is at -400 - 60 or further left.
  EXPECT_DOUBLE_EQ(first.position.x, 760);
  gyroscope(1, -1, 0);
  idle(3);  // -445
  EXPECT_EQ(first.anim.animations(), 0u) << "not yet turned far enough";
  frame();  // -460
  EXPECT_DOUBLE_EQ(strip.position.x, -460);
  EXPECT_EQ(first.anim.animations(), 1u);
  gyroscope(0, 0, 0);
  runMs(900);
  for (const quad* dream : root_->dreams) {
    EXPECT_DOUBLE_EQ(dream->position.x, 400 + 100 + 60);
    EXPECT_EQ(dream->alpha, 1);
  }
  gyroscope(1, -1, 0);
  idle(5);
  EXPECT_EQ(first.anim.animations(), 0u) << "only once";
}

TEST_F(ScratchPanorama, TheWebButtonOpensTheWebPageOnlyInThePanorama) {
  build(kPanoramaMd5, panoramaPackage());
  ASSERT_TRUE(root_);
  // The web button: 160 x 60 centred at y 357 from the centre, screen y 754..814.
  tapAt(240, 805);
  idle(2);
  EXPECT_FALSE(root_->page->isOpen()) << "before the panorama a tap does nothing";
  wipe(100, 400, kPanoramaRevealAfter);
  runMs(900);
  ASSERT_TRUE(root_->panorama);
  tapAt(240, 805);
  idle(2);
  EXPECT_TRUE(root_->page->isOpen());
  EXPECT_TRUE(root_->page->side()->visible);
}

}  // namespace
}  // namespace zt::scratch::reward_test
