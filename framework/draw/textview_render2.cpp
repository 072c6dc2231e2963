/*
 * Turns HTML into a drawable picture in two separate steps. renderHtml settles the faces and the
 * packed colour, has the host's font service lay the text out once, and moves the resulting lines
 * into a picture2. renderToBitmap then draws from those stored lines, so repeated calls at
 * different offsets cost no new layout.
 */
#include "framework/draw/textview_render2.h"

#include <cmath>
#include <cstdlib>

#include "platform/platform.h"

namespace zt {

std::shared_ptr<picture2> picture2::createPicture(std::vector<host::HtmlLine> lines, double width, double height,
                                                  int32_t fgColor, int32_t bgColor) {
  auto p = std::make_shared<picture2>();
  p->lines = std::move(lines);
  p->width = width;
  p->height = height;
  p->fgColor = fgColor;
  p->bgColor = bgColor;
  return p;
}

void picture2::renderToBitmap(host::Bitmap& bitmap, double x, double y) const {
  // The target below carries a raw pointer, so a buffer shorter than width * height * 4 bytes is
  // left undrawn. The sides are widened before multiplying to keep the product out of int range
  // trouble.
  if (bitmap.width <= 0 || bitmap.height <= 0 ||
      bitmap.rgba.size() < static_cast<size_t>(bitmap.width) * static_cast<size_t>(bitmap.height) * 4)
    return;
  host::Fonts& fonts = *host::platform().fonts;
  const host::PixelTarget target{bitmap.rgba.data(), bitmap.width, bitmap.height, 4, bitmap.width * 4};
  for (const host::HtmlLine& line : lines) {
    // With y 20, ascent 15 and height 18 a line spans 5 to 23; at offset -23 its bottom reaches 0
    // and it is skipped.
    const double top = line.y - line.ascent;
    const double bottom = top + line.height;
    if (!(bottom + y > 0 && top + y < bitmap.height)) continue;
    for (const host::HtmlBlock& block : line.blocks)
      fonts.render(block.text, block.x + x, block.y + y, block.font, block.fontSize, target, fgColor);
  }
}

int32_t textview_render2::packForeground(const packed_colour_arg& fgColor) {
  if (const std::string* text = std::get_if<std::string>(&fgColor)) {
    if (text->size() != 7 || (*text)[0] != '#') return -1;
    char* end = nullptr;
    const long rgb = std::strtol(text->c_str() + 1, &end, 16);
    if (end != text->c_str() + 7) return -1;
    const long r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    // Red ends up in the lowest byte: "#FF8000" gives 33023, and subtracting 2^24 sets the alpha
    // byte to FF, giving -16744193.
    return static_cast<int32_t>(((b << 16) | (g << 8) | r) - 16777216);
  }
  const double n = std::get<double>(fgColor);
  if (!(n < 0)) return -1;  // 0 and above, and NaN
  // Clamped before the cast, because converting a double outside the int32_t range is undefined.
  if (n < -16777216) return -16777216;
  return static_cast<int32_t>(std::trunc(n));
}

std::shared_ptr<picture2> textview_render2::renderHtml(std::string_view html, double pixelWidth,
                                                       const packed_colour_arg& fgColor, int32_t bgColor,
                                                       double textSize, const fonts_arg& fonts,
                                                       double lineSpacing) const {
  host::Fonts& service = *host::platform().fonts;
  std::shared_ptr<host::FontPair> pair;
  if (const auto* record = std::get_if<std::shared_ptr<host::FontPair>>(&fonts); record && *record) {
    pair = *record;  // the caller's own: it keeps the bold face made below
  } else if (const auto* face = std::get_if<host::FontRef>(&fonts); face && *face) {
    pair = std::make_shared<host::FontPair>(host::FontPair{*face, nullptr});
  } else {
    pair = std::make_shared<host::FontPair>(host::FontPair{service.defaultFont(), nullptr});
  }
  // Normal comes first because bold is derived from it. Both writes land in the caller's record
  // when one was passed.
  if (!pair->normal) pair->normal = service.defaultFont();
  if (!pair->bold) pair->bold = service.copyWithStyle(pair->normal, host::kFontBold);
  const int32_t foreground = packForeground(fgColor);
  // A zero, negative or NaN spacing becomes 1.
  host::HtmlLayout layout =
      service.layoutHtml(html, foreground, bgColor, pixelWidth, textSize, lineSpacing > 0 ? lineSpacing : 1, *pair);
  return picture2::createPicture(std::move(layout.lines), layout.width, layout.height, layout.fgColor, layout.bgColor);
}

}  // namespace zt
