#include "framework/draw/text_fit.h"

#include <cmath>
#include <vector>

#include "framework/draw/html_text.h"
#include "platform/platform.h"
#include "platform/utf8.h"

namespace zt {
namespace {

// No glyph of the app's faces is narrower than this share of the size, so a head of more
// bytes than the width allows at it never fits: measuring stops there however long the text.
constexpr double kNarrowestGlyphEm = 0.1;

}  // namespace

std::string fitOneLine(std::string_view plain, double widthPx, double fontsize, const host::FontRef& face) {
  host::Fonts* fonts = host::platform().fonts;
  if (!fonts || plain.empty()) return std::string(plain);
  const auto width = [&](std::string_view s) { return static_cast<double>(fonts->measure(s, face, fontsize).width); };
  const double bound = fontsize > 0 && std::isfinite(widthPx) ? std::ceil(widthPx / (fontsize * kNarrowestGlyphEm)) : 0;
  const bool shortEnough = bound > 0 && static_cast<double>(utf8::countCodePoints(plain)) <= bound;
  if (shortEnough && width(plain) <= widthPx) return std::string(plain);
  // The heads' ends at character boundaries, up to the bound; then the longest that fits
  // with "..." by binary search (a head's width grows with its length).
  std::vector<size_t> ends;
  double characters = 0;
  for (size_t i = 0; i < plain.size() && characters < bound; i += utf8::sequenceLength(plain, i), ++characters)
    if (i > 0) ends.push_back(i);
  const auto fits = [&](size_t count) {
    std::string shown(plain.substr(0, count));
    shown += kEllipsis;
    return width(shown) <= widthPx;
  };
  size_t low = 0, high = ends.size();  // heads ends[0 .. low) fit; ends[high ..) do not
  while (low < high) {
    const size_t mid = low + (high - low) / 2;
    if (fits(ends[mid]))
      low = mid + 1;
    else
      high = mid;
  }
  const size_t count = low == 0 ? 0 : ends[low - 1];
  std::string out(plain.substr(0, count));
  out += kEllipsis;
  return out;
}

std::string fitLaidOutLine(std::string_view plain, double widthPx, double fontsize, const host::FontRef& face) {
  const double factor = smallTextDoubles(fontsize) ? 2 : 1;
  // A pixel to spare: the layout places the same glyphs, but rounds its lines' widths itself.
  return fitOneLine(plain, widthPx * factor - 1, fontsize * factor, face);
}

}  // namespace zt
