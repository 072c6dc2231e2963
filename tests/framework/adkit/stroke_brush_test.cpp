// The stroke brush: its laws as tables (alpha, scale, pull, razor turn, ageing out), the
// poses it gives a list of strokes, and real stamps drawn into a never-cleared canvas and
// read back through the canvas mask, including a razor stroke without a displacement.
#include "framework/adkit/stroke_brush.h"

#include <cmath>
#include <numbers>

#include "framework/adkit/mask_canvas.h"
#include "framework/adkit/mask_shader.h"
#include "framework/draw/image.h"
#include "framework/draw/rectangle.h"
#include "tests/framework/adkit/mask_test_kit.h"
#include "tests/testkit/framework_test.h"

namespace zt::adkit {
namespace {

constexpr double kPi = std::numbers::pi;

// Keeps the default laws except for the growth: the scale is 1 + 1.0575 t, which gives 2.0575 at
// the melt time.
brush_laws blackboardBrush() {
  brush_laws b;
  b.growth = 1.0575;
  return b;
}
// The values are positional, so their order matters: a melt time of 800 ms, alpha 1 that does not
// fade, scale 1 without growth, and no turn.
brush_laws foamBrush() { return {800, 1, false, 1, 0, stamp_turn::none, true}; }
// Like the foam, but with a fixed scale of 1.3 and a stamp turned along the stroke.
brush_laws razorBrush() { return {800, 1, false, 1.3, 0, stamp_turn::stroke, true}; }

// t is the age as a share of the melt time. Snow has alpha 0.03 (1 - t) and scale 1 + 1.575 t, so
// t = 0.5 gives 0.015 and 1.7875. The laws do not clamp: at t = 1.5 alpha is -0.015, and it is
// pose() that turns such a stroke away.
TEST(StrokeBrushLaws, AlphaAndScaleFollowTheAgeOfTheStroke) {
  struct Case {
    const char* brush;
    brush_laws laws;
    double t;
    double alpha;
    double scale;
  };
  const Case cases[] = {
      {"snow at birth", snowBrush(), 0, 0.03, 1},
      {"snow half way", snowBrush(), 0.5, 0.015, 1.7875},
      {"snow at the melt time", snowBrush(), 1, 0, 2.575},
      {"snow newest kept past it", snowBrush(), 1.5, -0.015, 3.3625},
      {"blackboard at birth", blackboardBrush(), 0, 0.03, 1},
      {"blackboard at the melt time", blackboardBrush(), 1, 0, 2.0575},
      {"foam at birth", foamBrush(), 0, 1, 1},
      {"foam kept past the melt time", foamBrush(), 3, 1, 1},
      {"razor half way", razorBrush(), 0.5, 1, 1.3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.brush);
    EXPECT_NEAR(stampAlpha(c.laws, c.t), c.alpha, 1e-12);
    EXPECT_NEAR(stampScale(c.laws, c.t), c.scale, 1e-12);
  }
  const stroke s{0, 0, 1000, 0, true};
  // 250 ms of the snow's 500 ms melt time give 0.5; the foam needs 400 of its 800 ms for the same
  // age.
  EXPECT_DOUBLE_EQ(strokeAge(snowBrush(), s, 1250), 0.5);
  EXPECT_DOUBLE_EQ(strokeAge(foamBrush(), s, 1400), 0.5);
  EXPECT_DOUBLE_EQ(strokeAge(snowBrush(), s, 900), 0) << "a clock that stepped back gives a newborn stroke";
}

// The expected turn is the arctangent of dx / dy, not a full-circle direction: (3, 3) and (-3, -3)
// both have quotient 1 and give pi / 4. With dy = 0 the quotient is infinite and gives plus or
// minus pi / 2. An infinite dy would give a harmless-looking 0, so the inputs themselves must be
// finite.
TEST(StrokeBrushLaws, TheRazorTurnsAlongTheDisplacementAndNotWithoutOne) {
  struct Case {
    double dx, dy;
    std::optional<double> turn;
  };
  const Case cases[] = {
      {0, 0, std::nullopt},  // the press's own drag: 0 / 0 has no turn
      {0, 5, 0},
      {0, -5, 0},
      {3, 3, kPi / 4},
      {-3, -3, kPi / 4},  // the reverse turns alike
      {-3, 3, -kPi / 4},
      {4, 0, kPi / 2},  // dy = 0 alone is a proper turn
      {-4, 0, -kPi / 2},
      {NAN, 1, std::nullopt},
      {1, INFINITY, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "dx " << c.dx << " dy " << c.dy);
    const std::optional<double> turn = razorTurn(c.dx, c.dy);
    // Has to be an ASSERT: it guarantees that the table's turn holds a value too before it is
    // dereferenced below.
    ASSERT_EQ(turn.has_value(), c.turn.has_value());
    if (turn) {
      EXPECT_TRUE(std::isfinite(*turn));
      EXPECT_NEAR(*turn, *c.turn, 1e-12);
    }
  }
}

// Strokes are listed oldest first and the melt time is 500 ms. At 1150 the stroke from 200 is 950
// ms old and goes, while the one from 700 is 450 ms old and stays. An age of exactly 500 is not
// yet too old.
TEST(StrokeBrushLaws, AgeingOutDropsTheOldStrokesButAlwaysKeepsTheNewest) {
  struct Case {
    const char* name;
    std::vector<double> started;
    double now;
    std::vector<double> kept;
  };
  const Case cases[] = {
      {"none", {}, 5000, {}},
      {"all young", {100, 200, 300}, 500, {100, 200, 300}},
      {"old prefix", {100, 200, 700, 800}, 1150, {700, 800}},
      {"exactly the melt time stays", {100, 600}, 600, {100, 600}},
      {"all old: the newest stays", {100, 200, 300}, 9000, {300}},
      {"one old stroke stays", {100}, 9000, {100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<stroke> strokes;
    // The start time doubles as x and y; only started is compared afterwards.
    for (double t : c.started) strokes.push_back({t, t, t, 0, true});
    ageOut(strokes, c.now, 500);
    std::vector<double> kept;
    for (const stroke& s : strokes) kept.push_back(s.started);
    EXPECT_EQ(kept, c.kept);
  }
}

// The share of the way to the successor is 0.002 per millisecond of frame time, capped at 60 ms:
// 16 gives 0.032, and both 60 and 200 give 0.12. At 16 ms the second stamp therefore moves from x
// = 100 toward 40 by 60 x 0.032 and lands on 98.08.
TEST(StrokeBrushPoses, EachStampButTheNewestIsDrawnTowardItsSuccessor) {
  struct Case {
    double dt;
    double share;
  };
  for (const Case& c : {Case{16, 0.032}, Case{60, 0.12}, Case{0, 0}, Case{200, 0.12}}) {
    SCOPED_TRACE(testing::Message() << "dt " << c.dt);
    EXPECT_NEAR(pullShare(c.dt), c.share, 1e-12);
    stroke_brush brush(snowBrush(), [] { return 0.25; });
    brush.add(0, 0, 1000);
    brush.add(100, -50, 1100);
    brush.add(40, 20, 1200);
    const auto first = brush.pose(0, 1250, c.dt);
    const auto second = brush.pose(1, 1250, c.dt);
    const auto newest = brush.pose(2, 1250, c.dt);
    ASSERT_TRUE(first && second && newest);
    EXPECT_NEAR(first->x, 100 * c.share, 1e-9);
    EXPECT_NEAR(first->y, -50 * c.share, 1e-9);
    EXPECT_NEAR(second->x, 100 - 60 * c.share, 1e-9);
    EXPECT_NEAR(second->y, -50 + 70 * c.share, 1e-9);
    EXPECT_EQ(newest->x, 40) << "the newest sits on its point";
    EXPECT_EQ(newest->y, 20);
    // At 1250 the first stroke is 250 of 500 ms old, age 0.5, and the newest is 50 ms old, age
    // 0.1, so its scale is 1.1575.
    EXPECT_NEAR(first->alpha, 0.03 * (1 - 0.5), 1e-12);
    EXPECT_NEAR(newest->scale, 1 + 1.575 * 0.1, 1e-12);
    EXPECT_NEAR(newest->turn, kPi / 2, 1e-12) << "a quarter of the full turn";
  }
}

TEST(StrokeBrushPoses, TurnsFollowTheBrushAndADeadStrokeLeavesNoStamp) {
  double draw = 0;
  // The source is read through a reference at the time of each pose, so changing draw changes the
  // angle of the same stroke.
  stroke_brush snow(snowBrush(), [&] { return draw; });
  snow.add(0, 0, 0);
  for (double d : {0.0, 0.5, 0.999}) {
    draw = d;
    EXPECT_NEAR(snow.pose(0, 10, 16)->turn, d * 2 * kPi, 1e-12) << "a new angle at every stamp";
  }
  // Being the newest keeps a stroke in the list but does not make it visible: snow fades to
  // nothing at 500 ms, while the foam below does not fade and still stamps after 5000.
  EXPECT_FALSE(snow.pose(0, 500, 16)) << "alpha 0 at the melt time";
  EXPECT_FALSE(snow.pose(0, 900, 16)) << "below 0 after it";

  stroke_brush foam(foamBrush());
  foam.add(5, 5, 0);
  const auto kept = foam.pose(0, 5000, 16);
  ASSERT_TRUE(kept) << "full strength for as long as it is the newest";
  EXPECT_EQ(kept->turn, 0);
  EXPECT_EQ(kept->alpha, 1);

  stroke_brush razor(razorBrush());
  // The press point is where the first displacement is measured from. A drag to the same point
  // gives (0, 0), so the stroke is recorded with stamps off and a finite angle. Its point still
  // counts as the start of the next one: (13, 13) is measured from (10, 10) and turns by pi / 4.
  razor.setPressPoint(10, 10);
  razor.addAlong(10, 10, 0);  // the drag that follows the press
  ASSERT_EQ(razor.strokes().size(), 1u);
  EXPECT_FALSE(razor.strokes()[0].stamps);
  EXPECT_TRUE(std::isfinite(razor.strokes()[0].angle));
  EXPECT_FALSE(razor.pose(0, 10, 16)) << "no displacement, no stamp";
  razor.addAlong(13, 13, 16);
  ASSERT_EQ(razor.strokes().size(), 2u);
  EXPECT_NEAR(razor.pose(1, 20, 16)->turn, kPi / 4, 1e-12) << "the next drag turns properly";
  razor.addAlong(13, 10, 32);
  EXPECT_NEAR(razor.strokes()[2].angle, 0, 1e-12) << "straight up from the recorded point";
  EXPECT_NEAR(razor.pose(2, 40, 16)->scale, 1.3, 1e-12);
}

// Real stamps: a white 200 x 200 material at the centre drawn through a 200 x 200 canvas
// that starts black, over the 0.2 grey background.
class StrokeBrushCanvas : public testkit::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    root_ = object::create("root");
    root_->add(rectangle::create(-1, -1, {0.2, 0.2, 0.2}));
    openScene(root_);
    canvas_ = mask_canvas::create("material mask", 200, 200);
    // The black fill comes before keepContents(): it hides the material once, and from then on the
    // canvas is not cleared, so white stamps add up and uncover the material.
    canvas_->fill({rectangle::create(200, 200, {0, 0, 0})});
    canvas_->keepContents();
    auto material = root_->add(image::create(masktest::solid(200, 200, {255, 255, 255, 255})));
    ASSERT_TRUE(installCanvasMask(*material, canvas_->textureSource()));
    // Not added to the tree, so it shows only through the stamps drawn into the canvas.
    brush_ = image::create(masktest::solid(20, 20, {255, 255, 255, 255}));
  }
  // Reads the screen at a point given relative to the centre of the 200 x 200 material; the 100 is
  // half its side. 255 means fully uncovered, and the grey background value means untouched.
  int red(double x, double y) {
    return pixel(masktest::kNodeLeft + 100 + static_cast<int>(x), masktest::kNodeTop + 100 + static_cast<int>(y))[0];
  }
  std::shared_ptr<object> root_;
  std::shared_ptr<mask_canvas> canvas_;
  std::shared_ptr<quad> brush_;
};

TEST_F(StrokeBrushCanvas, StampsOfLiveStrokesAccumulateAndStayAfterTheyMelt) {
  stroke_brush brush(razorBrush());  // full alpha, so one frame's stamp shows fully
  EXPECT_EQ(brush.stampInto(*canvas_, *brush_, 0, 16), 0u) << "nothing to stamp";
  brush.setPressPoint(-50, -50);
  brush.addAlong(-50, -50, 0);
  brush.addAlong(-50, 0, 10);
  EXPECT_EQ(brush.stampInto(*canvas_, *brush_, 16, 16), 1u) << "the press's stroke leaves no stamp";
  EXPECT_EQ(canvas_->pendingStamps(), 0u) << "refreshed";
  brush.addAlong(50, 50, 900);
  // The stroke from 10 ms is now 990 ms old, past the 800 ms melt time, so only the one from 900
  // stamps. Razor alpha does not fade, so dropping the old stroke is what ends its stamping.
  EXPECT_EQ(brush.stampInto(*canvas_, *brush_, 1000, 16), 1u) << "the old stroke melted";
  // No stamps are made in these frames, so the marks can survive only if the canvas keeps its
  // contents between frames.
  for (int i = 0; i < 100; ++i) frame();
  EXPECT_EQ(red(-50, 2), 255) << "the first stroke's mark stays";
  EXPECT_EQ(red(50, 50), 255);
  EXPECT_EQ(red(-50, -50), masktest::kBackground) << "no stamp at the press point";
  EXPECT_EQ(red(0, 0), masktest::kBackground) << "points between strokes are not filled in";
}

TEST_F(StrokeBrushCanvas, AFaintSnowStampDarkensOrLightensByItsAlphaOnly) {
  stroke_brush brush(snowBrush(), [] { return 0.0; });
  brush.add(0, 0, 0);
  // Stops short of 500 ms, where the stroke has no pose any more. The alphas fall from 0.03 toward
  // 0 and add up to about 0.48, so the centre ends clearly lighter than the background yet well
  // below white.
  for (double now = 0; now < 500; now += 16) brush.stampInto(*canvas_, *brush_, now, 16);
  frame();
  // A white stamp of alpha a lightens the canvas by a of what is left; the sum of about 31
  // fading stamps stays far from full.
  const int centre = red(0, 0);
  EXPECT_GT(centre, masktest::kBackground + 10);
  EXPECT_LT(centre, 200);
  // The 20 pixel brush grows to at most 2.575 times its size, about 26 pixels to each side of the
  // centre, so 60 is out of reach.
  EXPECT_EQ(red(60, 0), masktest::kBackground) << "beyond the grown brush";
}

}  // namespace
}  // namespace zt::adkit
