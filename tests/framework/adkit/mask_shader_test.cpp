// The mask shader variants drawn with real GL and read back at 480 x 854: what the mask's
// red (or alpha) lets through, the absolute alpha, the flipped coordinates of caches and
// canvases, the fading text's band, the grey placeholder, a program that does not build,
// and the same pixels again after the GL context changed.
#include <GLES2/gl2.h>

#include <cmath>
#include <functional>

#include "framework/adkit/mask_canvas.h"
#include "framework/adkit/mask_shader.h"
#include "framework/core/scene.h"
#include "framework/draw/fbo_object.h"
#include "framework/draw/image.h"
#include "framework/draw/rectangle.h"
#include "tests/framework/adkit/mask_test_kit.h"
#include "tests/testkit/framework_test.h"

namespace zt::adkit {
namespace {

using masktest::kBackground;
using masktest::kNodeTop;
using masktest::mix;
using masktest::split;

// Fixture for drawing masked nodes over a 0.2 grey backdrop. A test builds a mask and a picture
// under root_, installs one of the mask variants, runs a frame and reads single pixels. A channel
// that reads 51 (kBackground) means nothing of the node came through there.
class MaskShader : public testkit::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    root_ = object::create("root");
    root_->add(rectangle::create(-1, -1, {0.2, 0.2, 0.2}));
    openScene(root_);
  }
  // A 200 x 200 canvas filled with `fill`, without keeping it (a plain cleared start).
  std::shared_ptr<mask_canvas> filledCanvas(const std::vector<std::shared_ptr<object>>& fill) {
    auto canvas = mask_canvas::create("mask", 200, 200);
    canvas->fill(fill);
    return canvas;
  }
  std::shared_ptr<object> root_;
};

TEST_F(MaskShader, CanvasMaskRedScalesThePictureFromTransparentToFull) {
  struct Case {
    double red;
    const char* what;
  };
  const Case cases[] = {{0, "red 0: transparent"}, {0.5, "red 0.5: half"}, {1, "red 1: the full picture"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Only red is lit, so a shader that took its mask from green or blue would leave the picture
    // transparent in the 0.5 and 1 cases too.
    auto canvas = filledCanvas({rectangle::create(200, 200, {c.red, 0, 0})});
    // Three different channel values show up a swapped channel, and blue 40 lies below the
    // backdrop's 51, so it must fall as the mask opens while the other two rise.
    auto picture = root_->add(image::create(masktest::solid(200, 200, {200, 100, 40, 255})));
    ASSERT_TRUE(installCanvasMask(*picture, canvas->textureSource()));
    frame();
    // For 0.5 the canvas stores 128, so the strength is 128 / 255 = 0.502 and the expected red is
    // 200 * 0.502 + 51 * 0.498, about 126.
    const double red = std::round(c.red * 255) / 255;  // the canvas holds 8 bits
    const auto got = pixel(240, 427);
    EXPECT_NEAR(got[0], mix(200, kBackground, red), 2);
    EXPECT_NEAR(got[1], mix(100, kBackground, red), 2);
    EXPECT_NEAR(got[2], mix(40, kBackground, red), 2);
    // The picture has to leave the scene, or the next case would blend over it instead of over the
    // backdrop.
    picture->removeSelf();
    frame();
  }
}

TEST_F(MaskShader, AbsoluteAlphaHalfGivesHalfStrengthWhereTheMaskIsFull) {
  auto canvas = filledCanvas({rectangle::create(200, 200, {1, 1, 1})});
  auto holder = root_->add(object::create("holder"));
  holder->alpha = 0.5;  // an ancestor's alpha: the picture's own stays 1
  auto picture = holder->add(image::create(masktest::solid(200, 200, {255, 255, 255, 255})));
  ASSERT_TRUE(installCanvasMask(*picture, canvas->textureSource()));
  frame();
  // Half of 255 plus half of 51 is 153. The second sample lies 10 right of and 13 below the node's
  // upper-left corner (140, 327), so the strength is checked away from the centre as well.
  EXPECT_NEAR(pixel(240, 427)[0], mix(255, kBackground, 0.5), 2);
  EXPECT_NEAR(pixel(150, 340)[1], mix(255, kBackground, 0.5), 2);
  EXPECT_EQ(pixel(100, 427)[0], kBackground) << "outside the picture";
}

TEST_F(MaskShader, CanvasIsReadBottomUpSoItsTopMasksThePicturesTop) {
  // Lit in the canvas's upper half only (its own camera: y down).
  auto lit = rectangle::create(200, 100, {1, 1, 1});
  // With the origin at the canvas centre and y down, a 100-high rectangle at -50 covers -100 to 0,
  // which is the upper half.
  lit->position = vec3{0, -50, 0};
  auto canvas = filledCanvas({lit});
  auto picture = root_->add(image::create(masktest::solid(200, 200, {0, 0, 255, 255})));
  ASSERT_TRUE(installCanvasMask(*picture, canvas->textureSource()));
  frame();
  EXPECT_EQ(pixel(240, kNodeTop + 20)[2], 255) << "upper half shows";
  EXPECT_EQ(pixel(240, kNodeTop + 180)[2], kBackground) << "lower half masked";
}

TEST_F(MaskShader, PictureMaskOverACacheShowsTheCacheUprightAndTheMaskMirrored) {
  auto cache = root_->add(fbo_object::create("strip", 200, 200));
  auto top = cache->add(rectangle::create(200, 100, {1, 0, 0}));
  top->position = vec3{0, -50, 0};
  auto bottom = cache->add(rectangle::create(200, 100, {0, 1, 0}));
  bottom->position = vec3{0, 50, 0};
  // Red in the picture's upper rows, none in its lower ones.
  auto mask = image::create(split(200, 200, {255, 255, 255, 255}, {0, 0, 0, 255}));
  ASSERT_TRUE(installPictureMaskOverCache(*cache, textureOf(mask)));
  frame();
  frame();  // the cache shows its first refresh
  // Screen row 347 is 20 below the node's top and takes the mask about 20 from its bottom, where
  // it is black. Row 507 takes the mask near its row 20, where it is white. The cache itself is
  // not turned over, so its green half stays below.
  const auto upper = pixel(240, kNodeTop + 20), lower = pixel(240, kNodeTop + 180);
  EXPECT_EQ(lower[1], 255) << "the cache's lower half (green) through the mask's upper rows";
  EXPECT_EQ(lower[0], 0);
  EXPECT_EQ(upper[0], kBackground) << "the cache's upper half (red) under the mask's lower rows";
}

TEST_F(MaskShader, FadingTextFollowsItsLawOverTheField) {
  struct Law {
    double v, fade;
  };
  // These points pin the band: nothing up to 0.45, half at 0.5, full from 0.55 to 0.9, half again
  // at 0.95 and nothing at 1.0. The last two lie below the band, one of them outside the 0 to 1
  // range.
  const Law laws[] = {{0.2, 0}, {0.45, 0},   {0.5, 0.5}, {0.55, 1}, {0.7, 1},
                      {0.9, 1}, {0.95, 0.5}, {1.0, 0},   {-1, 0},   {0.42, 0}};
  // The function is checked against fixed numbers first, because the pixel checks below take their
  // expected values from it.
  for (const Law& l : laws) EXPECT_NEAR(fadingTextFade(l.v), l.fade, 1e-9) << "v " << l.v;

  auto field = root_->add(fbo_object::create("text field", 200, 200));
  field->add(rectangle::create(200, 200, {1, 0, 0}));  // lit text everywhere: red is coverage
  // Green against the red text tells the two sources apart: the text may only decide where
  // something shows, and the colour has to come from this picture.
  auto colours = image::create(masktest::solid(200, 200, {0, 255, 0, 255}));
  ASSERT_TRUE(installFadingTextMask(*field, textureOf(colours)));
  frame();
  frame();
  // t: from the field's top; the law's v is the flipped coordinate 1 - t.
  for (double t : {0.02, 0.05, 0.08, 0.3, 0.5, 0.52, 0.54, 0.7, 0.9}) {
    const int y = kNodeTop + static_cast<int>(t * 200);
    // The shader is evaluated at pixel centres, hence the half. For t = 0.02 the row is 4 below
    // the top, its centre 4.5, and v = 1 - 4.5 / 200 = 0.9775, inside the ramp near 1.0. Leaving
    // out the half would shift the fade by more than the ramps' tolerance allows.
    const double fade = fadingTextFade(1 - (y + 0.5 - kNodeTop) / 200.0);
    const auto got = pixel(240, y);
    EXPECT_NEAR(got[1], mix(255, kBackground, fade), 3) << "t " << t;
    EXPECT_NEAR(got[0], mix(0, kBackground, fade), 3) << "t " << t << ": the mask's colour, not the text's";
  }
}

TEST_F(MaskShader, DoubleMaskTakesTheMattesAlphaAndWhatTheCanvasLeftUncovered) {
  // Canvas white (scratched) in its upper half.
  auto scratched = rectangle::create(200, 100, {1, 1, 1});
  scratched->position = vec3{0, -50, 0};
  // Here the lit part of the canvas hides the node, the reverse of installCanvasMask, so the prize
  // can show only in the lower half.
  auto canvas = filledCanvas({scratched});
  auto matte = image::create(masktest::splitLeftRight(200, 200, {0, 0, 0, 0}, {255, 255, 255, 255}));
  auto prize = root_->add(image::create(masktest::solid(200, 200, {255, 200, 0, 255})));
  ASSERT_TRUE(installDoubleMask(*prize, textureOf(matte), canvas->textureSource()));
  frame();
  // The four samples cover each pairing of matte and canvas: x 300 lies in the matte's opaque
  // right half and 180 in its transparent left, row 347 under the lit canvas and 507 under the
  // dark. Only opaque with dark gives the prize's green of 200.
  EXPECT_EQ(pixel(300, kNodeTop + 180)[1], 200) << "matte opaque, canvas dark: the prize";
  EXPECT_EQ(pixel(300, kNodeTop + 20)[1], kBackground) << "canvas lit: covered";
  EXPECT_EQ(pixel(180, kNodeTop + 180)[1], kBackground) << "matte transparent";
  EXPECT_EQ(pixel(180, kNodeTop + 20)[1], kBackground);
}

TEST_F(MaskShader, APlaceholderPictureIsDrawnPlainlyGrey) {
  auto missing = root_->add(image::create("no such picture.png"));
  // Texture id 0 marks a picture that could not be loaded; the rest of the test depends on it.
  ASSERT_EQ(missing->texture_id, 0u);
  missing->size = size2{100, 100};
  auto canvas = filledCanvas({rectangle::create(200, 200, {0, 0, 0})});  // would hide a masked draw
  EXPECT_TRUE(installCanvasMask(*missing, canvas->textureSource()));
  frame();
  // A draw through the black canvas would have left the backdrop's 51 here, so 77 proves the mask
  // was passed over although the install reported success.
  EXPECT_NEAR(pixel(240, 427)[0], 77, 1) << "the grey rectangle, unmasked";
}

TEST_F(MaskShader, AProgramThatDoesNotBuildIsRefusedWithItsLogLine) {
  auto picture = root_->add(image::create(masktest::solid(50, 50, {255, 255, 255, 255})));
  // Two std::function objects cannot be compared, so the type of the stored callable stands in for
  // it: an installed mask draw would change the hash.
  const auto before = picture->preDraw.target_type().hash_code();
  struct Case {
    quad_program_recipe recipe;
    const char* logLine;
  };
  const Case cases[] = {
      {{"lens", "mask_quad.vert", "no_such.frag", {"u_texture", "u_mask_texture"}, {}},
       "ERROR: lens program: no shader no_such.frag"},
      {{"glass", "mask_quad.vert", "mask_canvas.frag", {"u_texture", "u_mask_texture", "u_glass_texture"}, {}},
       "ERROR: glass program: Uniform not found: u_glass_texture"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.logLine);
    clearLog();
    // Each case gets its own slot, so its build starts from its own recipe and no result carries
    // over from the case before.
    auto slot = std::make_shared<quad_program_slot>(c.recipe);
    EXPECT_FALSE(installCustomQuad(*picture, slot, {textureOf(picture)}));
    EXPECT_TRUE(logged(c.logLine));
    EXPECT_EQ(picture->preDraw.target_type().hash_code(), before) << "the node keeps its own draw";
  }
  auto slot = std::make_shared<quad_program_slot>(
      quad_program_recipe{"wide", "mask_quad.vert", "mask_canvas.frag", {"u_texture", "u_mask_texture"}, {}});
  // The recipe names two samplers, yet two textures in the list are already one too many. Both
  // shader files are the ones the other programs use, so the refusal comes from the count.
  EXPECT_FALSE(installCustomQuad(*picture, slot, {textureOf(picture), textureOf(picture)}));
  EXPECT_TRUE(logged("ERROR: custom quad: too many textures for wide"));
  frame();
  EXPECT_EQ(pixel(240, 427)[0], 255);
}

TEST_F(MaskShader, EveryVariantDrawsTheSamePixelsAfterTheContextIsMadeAgain) {
  // Each build opens its scene in a fresh director, not over the fixture's.
  root_.reset();
  scene::destroyInstance();
  // Builds all four variants from nothing, draws them and tears the scene down, so every GL object
  // it uses is made in whichever context is current at the call. The nodes sit 120 and 200 off the
  // centre and are 100 wide, so none overlaps another.
  auto drawn = [this] {
    auto root = object::create("root");
    root->add(rectangle::create(-1, -1, {0.2, 0.2, 0.2}));
    auto lit = rectangle::create(100, 50, {1, 1, 1});
    lit->position = vec3{0, -25, 0};
    auto canvas = mask_canvas::create("mask", 100, 100);
    canvas->fill({lit});
    auto mask = image::create(split(100, 100, {255, 255, 255, 255}, {90, 0, 0, 255}));
    auto matte = image::create(masktest::splitLeftRight(100, 100, {0, 0, 0, 0}, {255, 255, 255, 255}));
    const auto place = [&](const std::shared_ptr<quad>& node, double x, double y) {
      root->add(node);
      node->position = vec3{x, y, 0};
    };
    auto material = image::create(masktest::solid(100, 100, {250, 120, 10, 255}));
    place(material, -120, -200);
    EXPECT_TRUE(installCanvasMask(*material, canvas->textureSource()));
    auto strip = fbo_object::create("strip", 100, 100);
    strip->add(rectangle::create(100, 100, {0, 0.5, 1}));
    place(strip, 120, -200);
    EXPECT_TRUE(installPictureMaskOverCache(*strip, textureOf(mask)));
    auto field = fbo_object::create("field", 100, 100);
    field->add(rectangle::create(100, 100, {1, 1, 1}));
    place(field, -120, 200);
    EXPECT_TRUE(installFadingTextMask(*field, textureOf(mask)));
    auto prize = image::create(masktest::solid(100, 100, {30, 240, 90, 255}));
    place(prize, 120, 200);
    EXPECT_TRUE(installDoubleMask(*prize, textureOf(matte), canvas->textureSource()));
    openScene(root);
    frame();
    frame();
    std::vector<uint8_t> pixels = surfacePixels();
    root.reset();
    canvas.reset();
    scene::destroyInstance();
    return pixels;
  };
  const std::vector<uint8_t> first = drawn();
  std::vector<uint8_t> second;
  {
    // The block's end restores the first context, so the second drawing must finish inside it and
    // the third must come after it.
    masktest::OtherContext other(host().surfaceWidth(), host().surfaceHeight());
    ASSERT_TRUE(other.current()) << "no second EGL context";
    second = drawn();
  }
  const std::vector<uint8_t> again = drawn();
  size_t coloured = 0;  // pixels that are not the background: the variants drew at all
  // Counts a pixel once when its red or blue differs from 51, stepping over four bytes a pixel.
  for (size_t i = 0; i + 3 < first.size(); i += 4) coloured += first[i] != kBackground || first[i + 2] != kBackground;
  // The four nodes cover 40000 pixels together. Without this floor, three equally blank surfaces
  // would pass the comparisons below.
  EXPECT_GT(coloured, 4000u);
  EXPECT_TRUE(first == second) << "the new context draws something else";
  EXPECT_TRUE(first == again) << "the first context draws something else afterwards";
}

}  // namespace
}  // namespace zt::adkit
