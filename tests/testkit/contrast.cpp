// The contrast measure (see contrast.h): WCAG luminance and ratio, and the median ratio of a
// label box on read-back pixels. Test thread.
#include "tests/testkit/contrast.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "framework/core/globals.h"

namespace zt::testkit {
namespace {
// Linearises one sRGB channel. Clamping first keeps the base of the power positive for channels
// outside 0..255. For example, 128 becomes 0.502 and comes out near 0.216.
double linear(int channel) {
  const double c = std::clamp(channel, 0, 255) / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
}  // namespace

double relativeLuminance(const Rgb& c) { return 0.2126 * linear(c[0]) + 0.7152 * linear(c[1]) + 0.0722 * linear(c[2]); }

// The order of the two colours does not matter. The added 0.05 also keeps the division finite
// against black: grey 128 on white gives 1.05 / 0.266, about 3.95.
double contrastRatio(const Rgb& a, const Rgb& b) {
  const double la = relativeLuminance(a), lb = relativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

double requiredContrast(double sizeUnits) { return sizeUnits >= 24 ? 3.0 : 4.5; }

ContrastReading readContrast(const std::vector<uint8_t>& rgba, int widthPx, int heightPx, const LogicalBox& box,
                             const Rgb& text) {
  ContrastReading reading;
  // layoutScale is logical units per device pixel, so it divides, and the offset is already in
  // pixels: at scale 0.5 and offset 10, x = 100 lands on pixel 210.
  const auto toX = [](double x) { return static_cast<int>(std::lround(x / layoutScale.x + layoutOffset.x)); };
  const auto toY = [](double y) { return static_cast<int>(std::lround(y / layoutScale.y + layoutOffset.y)); };
  // Clipped to the surface with x1 and y1 exclusive. A box wholly outside leaves an empty range,
  // so the reading keeps ratio 1 and 0 pixels.
  const int x0 = std::max(0, toX(box.x)), x1 = std::min(widthPx, toX(box.x + box.width));
  const int y0 = std::max(0, toY(box.y)), y1 = std::min(heightPx, toY(box.y + box.height));
  // Must come before the indexing below: a failed or short read-back returns the default reading.
  if (rgba.size() < static_cast<size_t>(widthPx) * static_cast<size_t>(heightPx) * 4) return reading;
  std::vector<std::pair<double, Rgb>> ratios;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(widthPx) + static_cast<size_t>(x)) * 4;
      const Rgb p{rgba[at], rgba[at + 1], rgba[at + 2]};
      ratios.emplace_back(contrastRatio(text, p), p);
    }
  reading.pixels = static_cast<int>(ratios.size());
  if (ratios.empty()) return reading;
  // With an even count this is the upper of the two middle ratios: of 10, the sixth smallest.
  const auto middle = ratios.begin() + static_cast<std::ptrdiff_t>(ratios.size() / 2);
  // Only the middle element needs its sorted place. Each pixel travels with its ratio, so `behind`
  // is the very pixel that gave the median.
  std::nth_element(ratios.begin(), middle, ratios.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  reading.ratio = middle->first;
  reading.behind = middle->second;
  return reading;
}

LabelReading readLabel(const std::vector<uint8_t>& rgba, int widthPx, int heightPx, const LogicalBox& band,
                       const Rgb& text, double padUnits) {
  LabelReading reading;
  reading.box = band;
  const auto toX = [](double x) { return static_cast<int>(std::lround(x / layoutScale.x + layoutOffset.x)); };
  const auto toY = [](double y) { return static_cast<int>(std::lround(y / layoutScale.y + layoutOffset.y)); };
  const int x0 = std::max(0, toX(band.x)), x1 = std::min(widthPx, toX(band.x + band.width));
  const int y0 = std::max(0, toY(band.y)), y1 = std::min(heightPx, toY(band.y + band.height));
  if (rgba.size() < static_cast<size_t>(widthPx) * static_cast<size_t>(heightPx) * 4) return reading;
  // Columns form the outer loop, so the first hit is the leftmost inked column and the latest hit
  // the rightmost; one matching pixel settles a column.
  int first = -1, last = -1;
  for (int x = x0; x < x1; ++x)
    for (int y = y0; y < y1; ++y) {
      const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(widthPx) + static_cast<size_t>(x)) * 4;
      if (contrastRatio(text, {rgba[at], rgba[at + 1], rgba[at + 2]}) < 1.5) {
        if (first < 0) first = x;
        last = x;
        break;
      }
    }
  if (first < 0) return reading;
  reading.inked = true;
  // The inverse of toX, with last + 1 as the right edge because `last` is itself inked. At scale
  // 0.5, offset 10 and padding 4, columns 50 to 89 give 16 to 44.
  const double left = (first - layoutOffset.x) * layoutScale.x - padUnits;
  const double right = (last + 1 - layoutOffset.x) * layoutScale.x + padUnits;
  // The padding is cut at the band's edges, and the width is taken from the cut edges.
  reading.box = LogicalBox{std::max(band.x, left), band.y,
                           std::min(band.x + band.width, right) - std::max(band.x, left), band.height};
  // Assigns the base part only, so `inked` and `box` set above survive.
  static_cast<ContrastReading&>(reading) = readContrast(rgba, widthPx, heightPx, reading.box, text);
  return reading;
}

LogicalBox screenBoxOf(const object_base& node) {
  double x = node.position.x, y = node.position.y, w = node.width(), h = node.height();
  // The owner, not the parent: a cached page is the root of its own camera, and its
  // picture is drawn where its owner places it.
  for (const object_base* p = node.owner(); p; p = p->owner()) {
    // Goes from the innermost owner outwards, scaling before shifting. A node at 10, 20 wide,
    // under an owner at 50 with scale 2, becomes 70 and 40 wide.
    x = p->position.x + p->scale.x * x;
    y = p->position.y + p->scale.y * y;
    w *= p->scale.x;
    h *= p->scale.y;
  }
  // Positions are centres measured from the middle of the screen; this turns them into a top left
  // corner.
  return LogicalBox{screenWidth / 2 + x - w / 2, screenHeight / 2 + y - h / 2, w, h};
}

// The buffer fits exactly: "#", six digits and the terminator. Clamping keeps each channel to two
// digits.
std::string hexOf(const Rgb& c) {
  char out[8];
  std::snprintf(out, sizeof out, "#%02X%02X%02X", std::clamp(c[0], 0, 255), std::clamp(c[1], 0, 255),
                std::clamp(c[2], 0, 255));
  return out;
}

}  // namespace zt::testkit
