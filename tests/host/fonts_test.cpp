// The FreeType + HarfBuzz font service on the Roboto faces the build copies into the
// resources: loading, measuring, coverage and colour rendering, styled copies.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <numeric>

#include "host/common/capture_log.h"
#include "host/common/disk_files.h"
#include "host/common/freetype_fonts.h"
#include "tests/testkit/framework_test.h"

namespace zt::host {
namespace {

std::string resourcesDir() { return testkit::binaryDir() + "/resources"; }

// Each test gets its own log, disk files and font service, so faces cached by one test can't hide
// a failed load in the next. The font service gets its files through the constructor; the
// installed platform sets only the log, which tests read back for error lines.
class FontsTest : public ::testing::Test {
 protected:
  void SetUp() override { previous_ = install({.log = &log_}); }
  // The installed platform points at log_, a member of this fixture, so the previous one must be
  // back before the fixture is destroyed.
  void TearDown() override { install(previous_); }

  // Draws `text` into a fresh one-channel bitmap of w x h with the baseline at `baseline`.
  std::vector<uint8_t> coverage(const std::string& text, const FontRef& font, double size, int w, int h,
                                double baseline) {
    // The bytes start at zero, so a non-zero sum means something was drawn.
    std::vector<uint8_t> pixels(static_cast<size_t>(w * h));
    // The last two numbers of the target are the channels and the stride. A stride of 0 goes with
    // tightly packed rows, here w bytes each.
    fonts_.render(text, 0, baseline, font, size, {pixels.data(), w, h, 1, 0});
    return pixels;
  }
  // std::accumulate adds in the type of its start value, so 0L keeps the sum in a long instead of
  // wrapping in a byte.
  static long ink(const std::vector<uint8_t>& pixels) { return std::accumulate(pixels.begin(), pixels.end(), 0L); }

  CaptureLog log_;
  Platform previous_;
  // Declared before fonts_, which keeps a pointer to it: members are built in this order and
  // destroyed in reverse.
  DiskFiles files_{resourcesDir(), (std::filesystem::temp_directory_path() / "zt-fonts-docs").string()};
  FreetypeFonts fonts_{&files_};
};

TEST_F(FontsTest, EveryShippedFaceLoadsAndMeasuresALineOfText) {
  for (const char* name :
       {"Roboto-Thin.ttf", "Roboto-Light.ttf", "Roboto-Regular.ttf", "Roboto-Medium.ttf", "Roboto-Bold.ttf"}) {
    SCOPED_TRACE(name);
    FontRef face = fonts_.loadFont(name);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->name(), name);
    const TextMetrics m = fonts_.measure("Tallinn Airport", face, 40);
    // The bounds are loose to suit thin and bold alike: 15 characters at size 40 must average
    // between about 13 and 27 pixels.
    EXPECT_GT(m.width, 200);
    EXPECT_LT(m.width, 400);
    EXPECT_GE(m.height, 40) << "ascender to descender spans at least the size";
    // The baseline counts down from the top of the line, so it lies in the lower half with room
    // left for descenders.
    EXPECT_GT(m.baseline, m.height / 2);
    EXPECT_LT(m.baseline, m.height);
  }
  EXPECT_EQ(fonts_.loadFont("Roboto-Light.ttf"), fonts_.loadFont("Roboto-Light.ttf")) << "loaded once";
}

TEST_F(FontsTest, MissingOrCorruptFontFilesGiveNoFaceAndALogLine) {
  EXPECT_EQ(fonts_.loadFont("Nope.ttf"), nullptr);
  EXPECT_TRUE(log_.contains("ERROR: font could not be loaded: Nope.ttf"));
  EXPECT_EQ(fonts_.loadFont("../etc/passwd"), nullptr) << "names stay inside the resources";
  const auto dir = std::filesystem::temp_directory_path() / ("zt-fonts-bad-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "Bad.ttf") << "not a font at all";
  DiskFiles files(dir.string(), (dir / "docs").string());
  // The broken file is also named as this service's default, so a null font has no working face to
  // fall back on in the checks below.
  FreetypeFonts fonts(&files, "Bad.ttf");
  EXPECT_EQ(fonts.loadFont("Bad.ttf"), nullptr);
  // The log wording tells the two failures apart: "loaded" for a file that isn't there, "read" for
  // bytes that are no font.
  EXPECT_TRUE(log_.contains("ERROR: font could not be read: Bad.ttf"));
  // Without any face everything measures nothing and draws nothing.
  EXPECT_EQ(fonts.measure("abc", nullptr, 20).width, 0);
  std::vector<uint8_t> pixels(100);
  fonts.render("abc", 0, 8, nullptr, 20, {pixels.data(), 10, 10, 1, 0});
  EXPECT_EQ(ink(pixels), 0);
  std::filesystem::remove_all(dir);
}

TEST_F(FontsTest, EmptyTextMeasuresNothingAndNullFontIsTheDefault) {
  const TextMetrics empty = fonts_.measure("", nullptr, 30);
  EXPECT_EQ(empty.width, 0);
  EXPECT_EQ(empty.height, 0);
  const TextMetrics viaDefault = fonts_.measure("Gate 12", nullptr, 30);
  const TextMetrics viaRegular = fonts_.measure("Gate 12", fonts_.loadFont("Roboto-Regular.ttf"), 30);
  EXPECT_EQ(viaDefault.width, viaRegular.width);
  EXPECT_EQ(fonts_.defaultFont()->name(), "Roboto-Regular.ttf");
  // Zero, negative, huge and NaN sizes measure as nothing. NaN needs its own case because ordinary
  // range comparisons with it are false.
  for (double bad : {0.0, -5.0, 1e9, std::nan("")}) EXPECT_EQ(fonts_.measure("x", nullptr, bad).width, 0) << bad;
}

TEST_F(FontsTest, EstonianLettersHaveTheirOwnGlyphsInEveryFace) {
  // A letter with a diacritic has more ink than its base letter and is not the missing
  // glyph box (U+E000 maps to nothing in Roboto).
  const std::pair<const char*, const char*> letters[] = {{"ä", "a"}, {"õ", "o"}, {"ö", "o"}, {"ü", "u"},
                                                         {"š", "s"}, {"ž", "z"}, {"Ä", "A"}, {"Õ", "O"},
                                                         {"Ö", "O"}, {"Ü", "U"}, {"Š", "S"}, {"Ž", "Z"}};
  for (const char* name : {"Roboto-Thin.ttf", "Roboto-Regular.ttf", "Roboto-Bold.ttf"}) {
    FontRef face = fonts_.loadFont(name);
    // Drawn with the same face, size and baseline as the letters below, so the bitmaps can be
    // compared byte for byte.
    const auto missing = coverage("\xEE\x80\x80", face, 40, 60, 60, 45);
    for (const auto& [accented, base] : letters) {
      SCOPED_TRACE(std::string(name) + " " + accented);
      const auto a = coverage(accented, face, 40, 60, 60, 45);
      // More ink rules out a fallback to the bare base letter. The missing glyph box could pass
      // this check too, hence the next one.
      EXPECT_GT(ink(a), ink(coverage(base, face, 40, 60, 60, 45)));
      EXPECT_NE(a, missing);
    }
  }
}

TEST_F(FontsTest, PackedColourBytesAreAlphaBlueGreenRedAndRgbaIsPremultiplied) {
  // A heavy bar (an em dash in bold) has fully covered pixels at its middle.
  FontRef bold = fonts_.loadFont("Roboto-Bold.ttf");
  const TextMetrics m = fonts_.measure("\xE2\x80\x94", bold, 60);
  struct Case {
    int32_t packed;
    std::array<int, 4> want;
  };
  // Packed values read from the high byte down as alpha, blue, green, red. 0xFF00C8FF is alpha
  // 255, blue 0, green 200, red 255; -16777214 is 0xFF000002, opaque with red 2. At alpha 128,
  // white premultiplies to 255 * 128 / 255 = 128 in each channel.
  const Case cases[] = {
      {static_cast<int32_t>(0xFF00C8FFu), {255, 200, 0, 255}},  // "#FFC800" packed
      {-1, {255, 255, 255, 255}},
      {-16777214, {2, 0, 0, 255}},
      {static_cast<int32_t>(0x80FFFFFFu), {128, 128, 128, 128}},  // half-transparent white, premultiplied
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.packed);
    std::vector<uint8_t> rgba(static_cast<size_t>(m.width * m.height * 4));
    fonts_.render("\xE2\x80\x94", 0, m.baseline, bold, 60, {rgba.data(), m.width, m.height, 4, 0}, c.packed);
    // The bar's middle: the brightest pixel of the middle column.
    int best = 0;
    // Rows are compared by alpha, at offset 3 of each pixel, because a colour channel may be 0 by
    // design. On a tie the upper row stays.
    for (int y = 0; y < m.height; ++y)
      if (rgba[static_cast<size_t>((y * m.width + m.width / 2) * 4 + 3)] >
          rgba[static_cast<size_t>((best * m.width + m.width / 2) * 4 + 3)])
        best = y;
    const uint8_t* p = &rgba[static_cast<size_t>((best * m.width + m.width / 2) * 4)];
    // One step of tolerance leaves room for rounding in coverage and premultiplying.
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(p[k], c.want[static_cast<size_t>(k)], 1) << "channel " << k;
  }
}

TEST_F(FontsTest, RenderingIsClippedToTheTargetAndHonoursTheStride) {
  FontRef face = fonts_.loadFont("Roboto-Regular.ttf");
  // Text hanging over every edge of a small target inside a larger buffer: nothing outside
  // the target's rows and columns changes (AddressSanitizer watches the rest).
  std::vector<uint8_t> buffer(40 * 30, 7);
  // The target starts at row 5, column 5 (offset 205) and is 20 wide and 10 high, while the stride
  // stays 40, the width of the whole buffer. The fill of 7 also reveals a stray write of zero.
  const PixelTarget target{buffer.data() + 40 * 5 + 5, 20, 10, 1, 40};
  // Eight letters at size 30 are wider and taller than the target, so the first two positions
  // cross its edges. The others put the baseline above it, below it and very far away.
  for (auto [x, y] : {std::pair{-15.0, 5.0}, {10.0, 5.0}, {0.0, -3.0}, {0.0, 40.0}, {-1e6, 1e6}})
    fonts_.render("WWWWWWWW", x, y, face, 30, target);
  for (int row = 0; row < 30; ++row)
    for (int col = 0; col < 40; ++col) {
      // Both ranges are half open: rows 5 to 14 and columns 5 to 24 belong to the target.
      const bool inside = row >= 5 && row < 15 && col >= 5 && col < 25;
      if (!inside) {
        ASSERT_EQ(buffer[static_cast<size_t>(row * 40 + col)], 7) << row << "," << col;
      }
    }
}

// Pen positions and sizes from callers are doubles; a glyph far outside the target was
// turned into an int pixel position anyway (undefined past the int range).
TEST_F(FontsTest, PositionsAndSizesBeyondTheIntRangeDrawNothing) {
  FontRef face = fonts_.loadFont("Roboto-Regular.ttf");
  const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
  struct Case {
    double x, baseline, size;
  };
  // 2147483600 still fits an int with 47 to spare, but advancing the pen over several letters at
  // size 30 can pass the limit. Checking the start position alone would therefore not be enough.
  const Case cases[] = {
      {0, 1e10, 30},          {0, -1e10, 30},         {0, 1e300, 30},
      {1e300, 20, 30},        {-1e300, -1e300, 30},   {0, 2147483647.0, 30},
      {0, -2147483600.0, 30}, {2147483600.0, 20, 30}, {-2147483600.0, 20, 30},
      {nan, 20, 30},          {0, inf, 30},           {0, -inf, 30},
      {0, 20, nan},           {0, 20, inf},           {0, 20, 1e300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.baseline) + " at " + std::to_string(c.size));
    std::vector<uint8_t> pixels(40 * 40);
    fonts_.render("W_,gj", c.x, c.baseline, face, c.size, {pixels.data(), 40, 40, 1, 0});
    EXPECT_EQ(ink(pixels), 0);
  }
  std::vector<uint8_t> pixels(40 * 40);
  fonts_.render("W", 0, 30, face, 30, {pixels.data(), 40, 40, 1, 0});
  EXPECT_GT(ink(pixels), 0) << "the same text in place still draws";
}

// 600,000 "W" at the largest size advance further than an int holds.
TEST_F(FontsTest, AWidthBeyondTheIntRangeMeasuresAsTheWidestInt) {
  FontRef face = fonts_.loadFont("Roboto-Regular.ttf");
  const TextMetrics one = fonts_.measure("W", face, 4096);
  ASSERT_GT(one.width, 3000);
  // 2147483647 / 600000 is about 3579, so the overflow relies on "W" advancing further than that
  // at size 4096. A narrower letter, a smaller size or a shorter string may no longer reach it.
  const TextMetrics m = fonts_.measure(std::string(600000, 'W'), face, 4096);
  EXPECT_EQ(m.width, std::numeric_limits<int>::max());
  // Height and baseline come from the face and size, so the capped width must leave them as for
  // one letter.
  EXPECT_EQ(m.height, one.height);
  EXPECT_EQ(m.baseline, one.baseline);
}

TEST_F(FontsTest, BoldCopiesUseTheFamilysBoldFileElseEmboldenTheOutlines) {
  FontRef light = fonts_.loadFont("Roboto-Light.ttf");
  FontRef bold = fonts_.copyWithStyle(light, kFontBold);
  ASSERT_NE(bold, nullptr);
  EXPECT_EQ(bold->name(), "Roboto-Bold.ttf");
  EXPECT_EQ(fonts_.copyWithStyle(light, kFontBold), bold) << "made once";
  EXPECT_EQ(fonts_.copyWithStyle(bold, kFontBold), bold);

  // A family without a bold file: the same outlines made heavier and wider.
  const auto dir = std::filesystem::temp_directory_path() / ("zt-fonts-plain-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // The face is copied alone under a name without a style, so the service finds no bold file
  // beside it and has to make the bold itself.
  std::filesystem::copy_file(resourcesDir() + "/Roboto-Regular.ttf", dir / "Plain.ttf",
                             std::filesystem::copy_options::overwrite_existing);
  DiskFiles files(dir.string(), (dir / "docs").string());
  FreetypeFonts fonts(&files, "Plain.ttf");
  FontRef plain = fonts.loadFont("Plain.ttf");
  FontRef fake = fonts.copyWithStyle(plain, kFontBold);
  ASSERT_NE(fake, plain);
  EXPECT_EQ(fake->name(), "Plain.ttf bold");
  EXPECT_EQ(fake->style(), kFontBold);
  EXPECT_GT(fonts.measure("Lennujaam", fake, 30).width, fonts.measure("Lennujaam", plain, 30).width);
  // The same text, size, baseline and bitmap for each font make the ink sums comparable.
  auto inkOf = [&](const FontRef& f) {
    std::vector<uint8_t> px(200 * 50);
    fonts.render("Lennujaam", 0, 38, f, 30, {px.data(), 200, 50, 1, 0});
    return ink(px);
  };
  // Integer arithmetic for more than a tenth extra ink: if plain sums to 1000, the bold must
  // exceed 1100.
  EXPECT_GT(inkOf(fake), inkOf(plain) * 11 / 10);
  FontRef slanted = fonts.copyWithStyle(plain, kFontItalic);
  EXPECT_EQ(slanted->name(), "Plain.ttf italic");
  // Slanting moves ink without a known gain or loss, so only a difference is expected.
  EXPECT_NE(inkOf(slanted), inkOf(plain));
  // Asking a made copy for the normal style leads back to the very face it was made from.
  EXPECT_EQ(fonts.copyWithStyle(fake, kFontNormal), plain);
  std::filesystem::remove_all(dir);
}

TEST_F(FontsTest, SystemFontsAreTheResourceFamiliesOrTheDefault) {
  EXPECT_EQ(fonts_.systemFont("Roboto", kFontNormal)->name(), "Roboto-Regular.ttf");
  EXPECT_EQ(fonts_.systemFont("Roboto", kFontBold)->name(), "Roboto-Bold.ttf");
  // An unknown family gives the default face instead of null, so callers still get text.
  EXPECT_EQ(fonts_.systemFont("no such family", kFontNormal), fonts_.defaultFont());
}

TEST_F(FontsTest, CharacterCountIsHowManyCodePointsFitTheWidth) {
  FontRef face = fonts_.loadFont("Roboto-Regular.ttf");
  const double w = fonts_.measure("Pärnu", face, 24).width;
  // The limit is exactly the measured width of the first five letters, so text that just fills the
  // width counts as fitting.
  EXPECT_EQ(fonts_.characterCount("Pärnu maantee", face, 24, w), 5) << "ä is one character of two bytes";
  // With ample width the whole text counts: 5 letters, a space and 7 letters make 13, though it
  // takes 14 bytes.
  EXPECT_EQ(fonts_.characterCount("Pärnu maantee", face, 24, 1e6), 13);
  EXPECT_EQ(fonts_.characterCount("Pärnu", face, 24, 0), 0);
}

}  // namespace
}  // namespace zt::host
