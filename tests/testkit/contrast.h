// The contrast measure of the readability tests: the WCAG contrast ratio between a label's
// known text colour and the pixels of a screenshot in the label's box. Owns nothing; pure
// functions over read-back pixels, callable from the test thread.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/core/object.h"

namespace zt::testkit {

using Rgb = std::array<int, 3>;

// WCAG 2 relative luminance of an sRGB colour (0 black .. 1 white).
double relativeLuminance(const Rgb& c);
// (L1 + 0.05) / (L2 + 0.05) with the lighter on top: 1 (equal) .. 21 (black on white).
double contrastRatio(const Rgb& a, const Rgb& b);
// The least ratio a text of `sizeUnits` logical units needs: 3 from 24 units up, else 4.5.
double requiredContrast(double sizeUnits);

// A box on the logical screen, top left corner and size in logical units.
struct LogicalBox {
  double x = 0, y = 0, width = 0, height = 0;
};

struct ContrastReading {
  double ratio = 1;  // text colour against what lies behind it
  Rgb behind{};      // the background pixel the ratio was taken from
  int pixels = 0;    // pixels read in the box
};

// Reads the label in `box` (logical units; mapped through the screen's letterbox fit) on a
// surface of `widthPx` x `heightPx` RGBA pixels, top row first. Every pixel's ratio against
// `text` is taken and the median is the reading: a label box is mostly background, so the
// glyphs' own pixels (ratio near 1) stay under it, while a background that matches the
// text over half the box (a cloud behind white letters) pulls it down to 1.
ContrastReading readContrast(const std::vector<uint8_t>& rgba, int widthPx, int heightPx, const LogicalBox& box,
                             const Rgb& text);

// A label's reading where only the band it lies in is known (a text node one screen wide, or
// a line in a table row): the band is narrowed to its columns holding pixels of the text's
// colour (ratio under 1.5 against it), `padUnits` wider on each side, and read there.
// `inked` is false when no column holds the colour: the text is covered or not drawn.
struct LabelReading : ContrastReading {
  bool inked = false;
  LogicalBox box;  // the box read
};
LabelReading readLabel(const std::vector<uint8_t>& rgba, int widthPx, int heightPx, const LogicalBox& band,
                       const Rgb& text, double padUnits = 4);

// Where a node lies on the logical screen: its box carried up through every parent's
// position and scale (rotation ignored), through cached pages to the scene's root.
LogicalBox screenBoxOf(const object_base& node);

// "#RRGGBB" of a colour, for failure messages and the printed table.
std::string hexOf(const Rgb& c);

}  // namespace zt::testkit
