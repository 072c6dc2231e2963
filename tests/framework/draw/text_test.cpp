// Text sprites and the HTML text bridge, drawn with real GL and the Roboto faces, read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "framework/draw/fonts2.h"
#include "framework/draw/rectangle.h"
#include "framework/draw/text.h"
#include "framework/draw/textview_render2.h"
#include "platform/platform.h"
#include "tests/testkit/framework_test.h"

namespace zt {
namespace {

// The sprite tests compare pixels read from GL with the coverage that the font service gives for
// the same text. `left` and `top` map a texel to its pixel, which is exact only for sprites placed
// by `centred`.
class TextSprite : public testkit::FrameworkTest {
 protected:
  host::FontRef regular() { return host::platform().fonts->loadFont("Roboto-Regular.ttf"); }
  // A sprite placed so that its texels fall on whole pixels of the 480 x 854 screen.
  std::shared_ptr<text> centred(const std::string& s, double size, const colour_arg& colour) {
    auto t = text::create(s, size, regular(), colour);
    // A centred sprite of odd size would begin on half a pixel. For a width of 101 the shift is
    // 0.5, and the left edge is 240 - 50.5 + 0.5 = 190; an even size needs no shift.
    t->position = vec3{std::fmod(t->size.width, 2) / 2, std::fmod(t->size.height, 2) / 2, 0};
    return t;
  }
  int left(const text& t) { return static_cast<int>(240 - t.size.width / 2 + t.position.x); }
  int top(const text& t) { return static_cast<int>(427 - t.size.height / 2 + t.position.y); }
  // The coverage the font service gives the sprite's text, texel by texel.
  std::vector<uint8_t> coverage(const text& t) {
    const int w = static_cast<int>(t.size.width), h = static_cast<int>(t.size.height);
    std::vector<uint8_t> c(static_cast<size_t>(w * h));
    // Draws into one byte per pixel with rows `w` bytes apart. The text starts at x 0 on the
    // sprite's own baseline, so index ty * w + tx is the sprite's texel (tx, ty).
    host::platform().fonts->render(t.content, 0, t.baseline, t.font, t.fontsize, {c.data(), w, h, 1, w});
    return c;
  }
};

TEST_F(TextSprite, IsTheMeasuredSizeAndAnEmptyTextIsOnePixel) {
  auto t = text::create("Väljumised", 40, regular());
  const host::TextMetrics m = host::platform().fonts->measure("Väljumised", regular(), 40);
  EXPECT_EQ(t->size.width, m.width);
  EXPECT_EQ(t->size.height, m.height);
  EXPECT_EQ(t->baseline, m.baseline);
  EXPECT_EQ(t->identifier, "text(Väljumised,40)");
  // An empty text still has a size of one pixel each way, not zero.
  auto empty = text::create("", 40, regular());
  EXPECT_EQ(empty->size.width, 1);
  EXPECT_EQ(empty->size.height, 1);

  // settext with nothing renders the current text again, picking up a new size.
  t->fontsize = 80;
  // Changing `fontsize` alone does not alter the sprite; the size follows when the text is
  // rendered again.
  t->settext();
  EXPECT_EQ(t->size.width, host::platform().fonts->measure("Väljumised", regular(), 80).width);
  t->settext("Saabumised");
  EXPECT_EQ(t->content, "Saabumised");
  EXPECT_EQ(t->identifier, "text(Väljumised,40)") << "the identifier keeps the first text";
}

TEST_F(TextSprite, TakesColourRecordsAndHexTextsAndDefaultsToBlack) {
  struct Case {
    colour_arg colour;
    Colour want;
  };
  // No colour and a text that is not a colour both end in black. The hex pairs are divided by 255:
  // 58 is 88 and C8 is 200.
  const Case cases[] = {
      {Colour{0.2, 0.4, 0.6}, {0.2, 0.4, 0.6}},      {std::string("#FF5800"), {1, 88.0 / 255, 0}},
      {std::string("#FFC800"), {1, 200.0 / 255, 0}}, {std::monostate{}, {0, 0, 0}},
      {std::string("not a colour"), {0, 0, 0}},
  };
  for (const Case& c : cases) {
    auto t = text::create("x", 20, regular(), c.colour);
    EXPECT_DOUBLE_EQ(t->color.red, c.want.red);
    EXPECT_DOUBLE_EQ(t->color.green, c.want.green);
    EXPECT_DOUBLE_EQ(t->color.blue, c.want.blue);
  }
}

TEST_F(TextSprite, ColourChangesReTintTheNextFrameWithoutANewUpload) {
  auto root = object::create("root");
  auto t = root->add(centred("Tallinn", 60, Colour{1, 1, 1}));
  openScene(root);
  frame();
  const auto cov = coverage(*t);
  const int w = static_cast<int>(t->size.width);
  // The index of the first texel with the greatest coverage, where the colour shows undiluted. The
  // remainder by the width is its column and the quotient its row: at a width of 200, index 1234
  // is column 34, row 6.
  const size_t full = static_cast<size_t>(std::max_element(cov.begin(), cov.end()) - cov.begin());
  const int x = left(*t) + static_cast<int>(full) % w, y = top(*t) + static_cast<int>(full) / w;
  // Compares red, green and blue within 2 levels and leaves alpha out.
  auto near = [](std::array<int, 4> got, std::array<int, 4> want) {
    for (size_t k = 0; k < 3; ++k)
      if (std::abs(got[k] - want[k]) > 2) return false;
    return true;
  };
  EXPECT_TRUE(near(pixel(x, y), {255, 255, 255, 255}));
  t->color = Colour{1, 0, 0};
  frame();
  EXPECT_TRUE(near(pixel(x, y), {255, 0, 0, 255}));
  // Still one rendering of the text after the colour change: the tint is applied while drawing,
  // and the texture holds no colour.
  EXPECT_EQ(t->renders, 1);
}

TEST_F(TextSprite, HalfAlphaEntersSquaredAsReadBackOverGrey) {
  // Over grey g the result is c·a·white + g·(1 − c·a²): alpha 0.5 gives g + (0.5 − 0.25 g)·c.
  auto root = object::create("root");
  root->add(rectangle::create(-1, -1, {0.5, 0.5, 0.5}));
  auto t = root->add(centred("Lennujaam", 50, Colour{1, 1, 1}));
  t->alpha = 0.5;
  openScene(root);
  frame();
  const auto cov = coverage(*t);
  const int w = static_cast<int>(t->size.width), h = static_cast<int>(t->size.height);
  const auto pixels = surfacePixels();
  int checked = 0;
  double totalError = 0;
  for (int ty = 0; ty < h; ++ty)
    for (int tx = 0; tx < w; ++tx) {
      const double c = cov[static_cast<size_t>(ty * w + tx)] / 255.0;
      // Four bytes per pixel and 480 pixels per row. Only red is read, because white text over
      // grey has equal channels.
      const size_t at = (static_cast<size_t>(top(*t) + ty) * 480 + static_cast<size_t>(left(*t) + tx)) * 4;
      // Without coverage this gives the background, 127.5; with full coverage 255 x 0.875 = 223.1.
      // With alpha entering once it would be 191.
      const double want = 255 * (0.5 + (0.5 - 0.25 * 0.5) * c);
      // Sub-pixel placement of the quad lets a few percent of a neighbour through.
      ASSERT_NEAR(pixels[at], want, 8) << tx << "," << ty << " coverage " << c;
      totalError += std::abs(pixels[at] - want);
      checked += c == 1;  // where alpha 0.5 in place of 0.25 would be 32 levels off
    }
  // Makes sure the text has enough solid texels for the comparison to tell the two formulas apart.
  EXPECT_GT(checked, 50) << "fully covered texels";
  // The limit of 8 per texel would let a small shift over the whole text pass; the average does
  // not.
  EXPECT_LT(totalError / (w * h), 1.5) << "on average within rounding";
}

TEST_F(TextSprite, UnloadFreesTheTextureOnce) {
  auto t = text::create("Gate", 30, regular());
  // Kept in a variable because `unload` sets the sprite's own number to 0.
  const GLuint name = t->texture_id;
  ASSERT_TRUE(glIsTexture(name));
  t->unload();
  EXPECT_FALSE(glIsTexture(name));
  EXPECT_EQ(t->texture_id, 0u);
  t->unload();  // nothing left to free
  // After `unload`, setting a text does not bring a texture back.
  t->settext("again");
  EXPECT_EQ(t->texture_id, 0u);
}

class HtmlBridge : public testkit::FrameworkTest {
 protected:
  host::FontRef regular() { return host::platform().fonts->loadFont("Roboto-Regular.ttf"); }
  textview_render2 renderer;
};

TEST_F(HtmlBridge, PacksTheForegroundAndClampsNumbersToOpaqueColours) {
  struct Case {
    packed_colour_arg colour;
    int32_t want;
  };
  // Hex texts are packed with alpha FF on top, then blue, green and red. Numbers are clamped to
  // the range from -16777216 (FF000000, opaque black) to -1 (FFFFFFFF, opaque white), so 7 and
  // 4278190080 become -1 and do not wrap around. Malformed hex texts also give white.
  const Case cases[] = {
      {std::string("#FFC800"), static_cast<int32_t>(0xFF00C8FFu)},  // alpha FF, blue 00, green C8, red FF
      {std::string("#A1A1A1"), static_cast<int32_t>(0xFFA1A1A1u)},
      {-1.0, -1},
      {7.0, -1},
      {0.0, -1},
      {-20000000.0, -16777216},
      {4278190080.0, -1},
      {-16777214.0, -16777214},
      {std::string("#12345"), -1},
      {std::string("#GG0000"), -1},
  };
  for (const Case& c : cases) EXPECT_EQ(textview_render2::packForeground(c.colour), c.want);
  // The same packing is applied on the way through `renderHtml`.
  auto picture = renderer.renderHtml("x", 100, std::string("#FFC800"), 0, 20, regular());
  EXPECT_EQ(picture->fgColor, static_cast<int32_t>(0xFF00C8FFu));
}

TEST_F(HtmlBridge, OneFaceGainsItsBoldCopyAndACallersPairKeepsIt) {
  // A single face is given, yet the bold run needs a second one, which is derived from it. The
  // line splits into one block for each face.
  auto picture = renderer.renderHtml("plain <b>bold</b>", 400, -1.0, 0, 30, regular());
  ASSERT_EQ(picture->lines.size(), 1u);
  ASSERT_EQ(picture->lines[0].blocks.size(), 2u);
  EXPECT_EQ(picture->lines[0].blocks[0].font, regular());
  EXPECT_EQ(picture->lines[0].blocks[1].font->name(), "Roboto-Bold.ttf");

  // The pair is shared with the caller and its bold face is empty. The call fills it in, so the
  // caller finds the derived face there afterwards.
  auto pair = std::make_shared<host::FontPair>(host::FontPair{regular(), nullptr});
  renderer.renderHtml("<b>x</b>", 400, -1.0, 0, 30, pair);
  ASSERT_NE(pair->bold, nullptr);
  EXPECT_EQ(pair->bold->name(), "Roboto-Bold.ttf");

  // With no font given, the service's default font is used.
  auto none = renderer.renderHtml("a<br>b", 400, -1.0, 0, 30, std::monostate{});
  ASSERT_EQ(none->lines.size(), 2u);
  EXPECT_EQ(none->lines[0].blocks[0].font, host::platform().fonts->defaultFont());
  // The width is the one asked for, not that of the two short lines.
  EXPECT_EQ(none->getWidth(), 400);
  // `y` is a line's baseline: less the ascent it is the line's top, and the height added gives its
  // bottom. The picture ends at the bottom of its last line.
  EXPECT_EQ(none->getHeight(), none->lines[1].y - none->lines[1].ascent + none->lines[1].height);
}

// Forwards to the real service and counts the blocks it is asked to draw.
class CountingFonts final : public host::Fonts {
 public:
  // Holds a reference only, so the real service must outlive this object.
  explicit CountingFonts(host::Fonts& real) : real_(real) {}
  int renders = 0;
  host::FontRef loadFont(std::string_view n) override { return real_.loadFont(n); }
  host::FontRef defaultFont() override { return real_.defaultFont(); }
  host::FontRef systemFont(std::string_view f, int s) override { return real_.systemFont(f, s); }
  host::FontRef copyWithStyle(const host::FontRef& f, int s) override { return real_.copyWithStyle(f, s); }
  host::TextMetrics measure(std::string_view t, const host::FontRef& f, double s) override {
    return real_.measure(t, f, s);
  }
  void render(std::string_view t, double x, double y, const host::FontRef& f, double s, const host::PixelTarget& p,
              int32_t c) override {
    // Counts calls, so a line with several blocks counts once for each.
    ++renders;
    real_.render(t, x, y, f, s, p, c);
  }
  int characterCount(std::string_view t, const host::FontRef& f, double s, double w) override {
    return real_.characterCount(t, f, s, w);
  }
  host::HtmlLayout layoutHtml(std::string_view h, int32_t fg, int32_t bg, double w, double s, double l,
                              const host::FontPair& p) override {
    return real_.layoutHtml(h, fg, bg, w, s, l, p);
  }

 private:
  host::Fonts& real_;
};

TEST_F(HtmlBridge, APictureDrawnInStripsDrawsExactlyTheOverlappingLinesWhole) {
  std::string html;
  for (int i = 1; i <= 80; ++i) html += "Rida " + std::to_string(i) + " <b>paks</b> tekst<br>";
  auto picture = renderer.renderHtml(html, 300, -1.0, 0, 30, regular());
  // The strip below covers picture rows 1024 to 2047, so the picture must be taller than 2048 for
  // all of them to exist.
  ASSERT_GT(picture->getHeight(), 2048);
  const int w = 300, h = static_cast<int>(picture->getHeight());
  host::Bitmap whole{w, h, std::vector<uint8_t>(static_cast<size_t>(w * h * 4))};
  picture->renderToBitmap(whole, 0, 0);

  CountingFonts counting(*host::platform().fonts);
  // A copy of the current platform with only the font service exchanged. `install` hands back the
  // previous one, which is put back before `counting` goes out of scope.
  host::Platform p = host::platform();
  p.fonts = &counting;
  const host::Platform previous = host::install(p);
  host::Bitmap band{w, 1024, std::vector<uint8_t>(static_cast<size_t>(w * 1024 * 4))};
  // The offset of -1024 moves the picture up, so its row 1024 lands on the strip's row 0.
  picture->renderToBitmap(band, 0, -1024);
  host::install(previous);

  int overlapping = 0;
  for (const host::HtmlLine& line : picture->lines) {
    const double top = line.y - line.ascent, bottom = top + line.height;
    // A line that ends exactly at 1024 or begins exactly at 2048 does not touch the strip. One
    // that crosses an edge is counted with all its blocks.
    if (bottom > 1024 && top < 2048) overlapping += static_cast<int>(line.blocks.size());
  }
  EXPECT_EQ(counting.renders, overlapping);
  const size_t row = static_cast<size_t>(w) * 4;
  // The strip is 1024 rows of 1200 bytes, compared from byte 1,228,800 of the whole picture. Lines
  // cut by the strip's edges must match there too.
  EXPECT_TRUE(std::equal(band.rgba.begin(), band.rgba.end(), whole.rgba.begin() + 1024 * static_cast<long>(row)))
      << "the band holds the second 1024 rows of the whole picture";
}

TEST_F(HtmlBridge, EveryBlockIsDrawnInThePicturesForeground) {
  auto picture =
      renderer.renderHtml("<font color=\"#FF0000\">punane</font>", 300, std::string("#00FF00"), 0, 40, regular());
  host::Bitmap bitmap{300, 60, std::vector<uint8_t>(300 * 60 * 4)};
  picture->renderToBitmap(bitmap, 0, 0);
  int green = 0;
  for (size_t i = 0; i < bitmap.rgba.size(); i += 4) {
    EXPECT_EQ(bitmap.rgba[i], 0) << "no red";
    green += bitmap.rgba[i + 1] > 200;
  }
  // Without this a blank bitmap would pass, since it has no red either.
  EXPECT_GT(green, 50);
}

TEST_F(HtmlBridge, Fonts2LoadsOnlyFromTheResourcesAndMeasuresWithATrailingBlank) {
  EXPECT_NE(fonts2::loadFont(std::string("Roboto-Light.ttf")).font, nullptr);
  // A documents path is refused with a null font and a message, although a face of that name loads
  // from the resources.
  const fonts2::Loaded fromDocuments = fonts2::loadFont(documents_path{"Roboto-Light.ttf"});
  EXPECT_EQ(fromDocuments.font, nullptr);
  EXPECT_EQ(fromDocuments.message, "Only loading from resources is supported right now.");
  EXPECT_EQ(fonts2::defaultFont(), fonts2::defaultFont());
  EXPECT_EQ(fonts2::copyWithStyle(regular(), fonts2::BOLD)->name(), "Roboto-Bold.ttf");
  host::Fonts& fonts = *host::platform().fonts;
  // `measureText` measures as if a blank followed the text.
  EXPECT_EQ(fonts2::measureText("Pärnu", regular(), 30).width, fonts.measure("Pärnu ", regular(), 30).width);
  // The part begins at the second character, counted from 1, and is four characters long.
  // Characters are counted and not bytes, as ä takes two, and no blank is added here.
  EXPECT_EQ(fonts2::measureSubText("Pärnu mnt", 2, 4, regular(), 30).width, fonts.measure("ärnu", regular(), 30).width);
  // The width of "Pär" holds three characters, though they are four bytes.
  EXPECT_EQ(fonts2::getCharacterCount("Pärnu mnt", regular(), 30, fonts.measure("Pär", regular(), 30).width), 3);
  host::Bitmap bitmap{100, 40, std::vector<uint8_t>(100 * 40 * 4)};
  fonts2::renderText("Ülo", 2, 30, regular(), 30, bitmap);
  EXPECT_GT(*std::max_element(bitmap.rgba.begin(), bitmap.rgba.end()), 250) << "white by default";
}

// Offsets and spacings from callers reached the font service's integer pixel positions
// unchecked (undefined past the int range); a huge spacing put the second line 1e301 px down.
TEST_F(HtmlBridge, OffsetsAndSpacingsBeyondAnyBitmapDrawNothingThere) {
  const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
  // The largest byte in the bitmap, over all channels: 0 means nothing was drawn at all.
  auto inkOf = [](const host::Bitmap& b) { return *std::max_element(b.rgba.begin(), b.rgba.end()); };
  // Besides huge values, infinity and NaN, the list has values right at the ends of the int range,
  // where adding a small glyph offset could pass the limit.
  for (auto [x, y] : {std::pair{0.0, 1e10},
                      {0.0, -1e10},
                      {1e300, 30.0},
                      {0.0, 1e300},
                      {nan, 30.0},
                      {0.0, inf},
                      {0.0, 2147483647.0},
                      {0.0, -2147483600.0}}) {
    SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
    host::Bitmap bitmap{100, 40, std::vector<uint8_t>(100 * 40 * 4)};
    fonts2::renderText("\xc3\x9clo_,", x, y, regular(), 30, bitmap);
    EXPECT_EQ(inkOf(bitmap), 0);
    // Drawn into the bitmap that was just found empty, so any ink now comes from the HTML path.
    renderer.renderHtml("\xc3\x9clo_,<br>gj", 300, -1.0, 0, 30, regular())->renderToBitmap(bitmap, x, y);
    EXPECT_EQ(inkOf(bitmap), 0);
  }
  for (double spacing : {1e300, inf, nan, -1.0, 0.0}) {
    SCOPED_TRACE(spacing);
    auto picture = renderer.renderHtml("a<br>b", 300, -1.0, 0, 30, regular(), spacing);
    ASSERT_FALSE(picture->lines.empty());
    // However large the spacing, the picture's height and the baselines stay within 16384.
    EXPECT_LE(picture->getHeight(), 16384);
    for (const host::HtmlLine& line : picture->lines) EXPECT_LE(line.y, 16384);
    host::Bitmap bitmap{100, 60, std::vector<uint8_t>(100 * 60 * 4)};
    picture->renderToBitmap(bitmap, 0, 0);
    // The spacing does not push the first line away, so it must be visible in each case.
    EXPECT_GT(inkOf(bitmap), 250) << "the first line is drawn";
  }
}

}  // namespace
}  // namespace zt
