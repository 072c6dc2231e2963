// The HTML text bridge: `textview_render2` hands HTML, a width, a size, a colour and a
// pair of faces to the host's HTML layout service and returns the result as a `picture2`,
// which draws its lines into any bitmap at an offset, skipping the lines outside it (so a
// tall text is drawn in strips without laying it out again). The callers make picture
// drawables of the bitmaps. Application thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/bitmaps.h"
#include "platform/fonts.h"

namespace zt {

// A foreground colour: a packed colour (alpha, blue, green, red from the highest byte)
// or a text "#RRGGBB".
using packed_colour_arg = std::variant<double, std::string>;

// Faces of the bridge: nothing (the default face), one face, or the caller's own pair,
// which gains its `bold` face at the first call that lacks it.
using fonts_arg = std::variant<std::monostate, host::FontRef, std::shared_ptr<host::FontPair>>;

class picture2 {
 public:
  static std::shared_ptr<picture2> createPicture(std::vector<host::HtmlLine> lines, double width, double height,
                                                 int32_t fgColor, int32_t bgColor);

  // Draws the lines that overlap the bitmap, whole, with the picture's top-left corner at
  // (x, y) of the bitmap, every block in `fgColor`.
  void renderToBitmap(host::Bitmap& bitmap, double x, double y) const;
  double getWidth() const { return width; }
  double getHeight() const { return height; }

  std::vector<host::HtmlLine> lines;
  double width = 0;
  double height = 0;
  int32_t fgColor = -1;
  int32_t bgColor = 0;
};

class textview_render2 {
 public:
  // The renderer holds no state; every caller may make its own.
  static std::shared_ptr<textview_render2> create() { return std::make_shared<textview_render2>(); }

  std::shared_ptr<picture2> renderHtml(std::string_view html, double pixelWidth, const packed_colour_arg& fgColor,
                                       int32_t bgColor, double textSize, const fonts_arg& fonts,
                                       double lineSpacing = 1) const;

  // The foreground as the layout service gets it: "#RRGGBB" packed with alpha FF; a
  // number clamped to -16777216 .. -1 (so 0 and above are opaque white). A text that is
  // not "#" and six hex digits is opaque white.
  static int32_t packForeground(const packed_colour_arg& fgColor);
};

}  // namespace zt
