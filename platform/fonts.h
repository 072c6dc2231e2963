// The host's font service and HTML layout service: loads font faces from the application
// resources, measures shaped text, renders its coverage into one-channel or premultiplied
// RGBA pixel buffers, makes styled (bold, italic) copies of a face, and lays a small HTML
// subset out into lines of text blocks. Application thread only; faces and layouts are
// plain values the caller may keep. Turning pixels into textures is left to the callers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zt::host {

// Style constants of styled copies and system faces.
inline constexpr int kFontNormal = 1;
inline constexpr int kFontBold = 2;
inline constexpr int kFontItalic = 3;

// A face at no particular size. Opaque: only the service that made it can use it.
class Font {
 public:
  virtual ~Font() = default;
  // Where the face came from ("Roboto-Light.ttf", "Roboto-Light.ttf bold").
  virtual const std::string& name() const = 0;
  virtual int style() const = 0;
};
using FontRef = std::shared_ptr<const Font>;

// Measured text in whole pixels: the shaped advance, the line height from the face's
// ascender to its descender, and the distance from the top to the baseline.
struct TextMetrics {
  int width = 0;
  int height = 0;
  int baseline = 0;
};

// Pixels the service draws into, rows top first. Non-owning: `pixels` must outlive the
// call. One channel holds coverage 0..255; four hold premultiplied RGBA.
struct PixelTarget {
  uint8_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int channels = 1;     // 1 or 4
  int strideBytes = 0;  // 0: width x channels
};

// A packed colour: a signed 32-bit number whose bytes are, from the highest, alpha, blue,
// green and red. -1 is opaque white, -16777216 opaque black.
inline constexpr int32_t kPackedWhite = -1;
inline constexpr int32_t kPackedBlack = -16777216;

// ---- HTML layout records ---------------------------------------------------------------

// The faces of an HTML layout: `normal` for plain text (`default` elsewhere: a C++ keyword), `bold`
// for text inside <b> or <strong>. A missing bold face falls back to the plain one.
struct FontPair {
  FontRef normal;
  FontRef bold;
};

// One run of text in one face; `x` from the layout's left edge, `y` its baseline from the
// layout's top, in pixels.
struct HtmlBlock {
  std::string text;
  double x = 0;
  double y = 0;
  FontRef font;
  double fontSize = 0;
};

// One line: `y` is its baseline, `ascent` the distance from its top to the baseline,
// `height` its height, all in pixels from the layout's top. An empty line has no blocks.
struct HtmlLine {
  double y = 0;
  double ascent = 0;
  double height = 0;
  std::vector<HtmlBlock> blocks;
};

struct HtmlLayout {
  std::vector<HtmlLine> lines;
  double width = 0;   // the width the lines were broken at
  double height = 0;  // the bottom of the last line
  int32_t fgColor = kPackedWhite;
  int32_t bgColor = 0;
};

// ---- The service -----------------------------------------------------------------------

class Fonts {
 public:
  virtual ~Fonts() = default;

  // A face from a font file among the application resources, or nullptr (logged).
  virtual FontRef loadFont(std::string_view resourceName) = 0;
  // The face used when a caller gives none; made once. May be nullptr when the host has
  // no font at all.
  virtual FontRef defaultFont() = 0;
  // A face of the host's own by family name ("Roboto"), in a style; nullptr when unknown.
  virtual FontRef systemFont(std::string_view family, int style) = 0;
  // The face in another style: the family's own file for that style when the resources
  // hold one, else a synthetic emboldening or slant of the same outlines.
  virtual FontRef copyWithStyle(const FontRef& font, int style) = 0;

  // All sizes are in pixels. A null font measures and draws as the default font.
  virtual TextMetrics measure(std::string_view text, const FontRef& font, double sizePx) = 0;
  // Draws the text with its baseline starting at (x, baselineY); pixels outside the
  // target are clipped. One-channel targets take the colour's alpha times coverage.
  virtual void render(std::string_view text, double x, double baselineY, const FontRef& font, double sizePx,
                      const PixelTarget& target, int32_t packedColour = kPackedWhite) = 0;
  // How many characters (code points) of the text fit in `widthPx`.
  virtual int characterCount(std::string_view text, const FontRef& font, double sizePx, double widthPx) = 0;

  // Lays the HTML out in lines no wider than `widthPx` (a single word wider than that is
  // broken between characters). The colours are passed through into the result.
  virtual HtmlLayout layoutHtml(std::string_view html, int32_t fgColor, int32_t bgColor, double widthPx,
                                double textSizePx, double lineSpacing, const FontPair& fonts) = 0;
};

}  // namespace zt::host
