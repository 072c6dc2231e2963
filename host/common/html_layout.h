// Line breaking of parsed HTML (host/common/html_parse.h) into the line and block records
// of platform/fonts.h: greedy, at spaces, within the width; a word wider than the width is
// broken between code points; <br> ends a line, a paragraph leaves one empty line before
// the next one. Measuring is the caller's (the font service), through TextMeasurer.
// Any thread that owns the measurer.
#pragma once

#include <string_view>
#include <vector>

#include "host/common/bitmap_decoder.h"
#include "host/common/html_parse.h"
#include "platform/fonts.h"

namespace zt::host {

class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  // The shaped advance of the text in pixels.
  virtual double advance(std::string_view text, const FontRef& font, double sizePx) = 0;
  // The face's ascender (positive) and descender (negative) in pixels at that size.
  virtual void lineMetrics(const FontRef& font, double sizePx, double& ascender, double& descender) = 0;
};

// A layout is as tall as a bitmap can be at most: a line is never taller, and the lines
// past that height are dropped (`*cut` then says so; the caller logs it). Laying out stops
// there, so a megabyte broken one character a line costs no more than the lines kept.
inline constexpr int kMaxHtmlLayoutHeightPx = BitmapDecoder::kMaxSidePx;

HtmlLayout layoutHtmlTokens(const std::vector<HtmlToken>& tokens, double widthPx, double textSizePx, double lineSpacing,
                            const FontPair& fonts, TextMeasurer& measurer, bool* cut = nullptr);

}  // namespace zt::host
