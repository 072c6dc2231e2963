// HTML text nodes: a piece of HTML laid out through the text bridge (textview_render2) and
// shown as pictures. Small texts are laid out at twice their size and width and shown at
// half scale, for sharpness; a text taller than one picture may be (image::kMaxSidePx) is
// cut into strips of at most 1024 rows that arrive one per 100 ms, so that neither a long
// frame nor an oversized texture occurs. The shell's `createText` and the text field
// `input` both build their text nodes here. Application thread, with the GL context current.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/core/object.h"
#include "framework/draw/textview_render2.h"

namespace zt {

// The node of a laid-out text. Its `size` is the text as shown (the layout's size times
// `textScale`), its own scale stays 1, and the pictures are its children at `textScale`,
// so a caller places and measures it like any node. Named "Text" (one picture), "Texts"
// (strips, added one per 100 ms by timers of its own: removing it stops them) or
// "Failed text" (nothing to draw; screen-sized, and, as a plain node, it takes no presses:
// an empty text, or one whose bitmaps would pass kTextBitmapMaxBytes).
class text_block : public object {
 public:
  static std::shared_ptr<text_block> create(std::string name, double width, double height) {
    return make<text_block>(std::move(name), width, height);
  }
  text_block(std::string name, double width, double height) : object(std::move(name), width, height) {}

  std::string string;       // the text it was made from
  double textScale = 1;     // the scale the pictures are shown at (0.5 when doubled)
  double layoutHeight = 0;  // the laid-out height in layout pixels, before `textScale`
  int stripCount = 0;       // strips planned (0: one picture); children arrive over time
  double stripHeight = 0;   // layoutHeight / stripCount: the rows each strip stands for
};

struct html_text_request {
  double width = 0;  // layout width in logical px, before doubling
  packed_colour_arg color = -1.0;
  double fontsize = 0;  // in px, before doubling
  fonts_arg fonts;
  // The caller's doubling rule has decided: lay out at twice `fontsize` and `width` and
  // show at scale 0.5.
  bool doubled = false;
  // Where the layout's top lies in the first picture, in layout pixels. The host's layout
  // service measures its lines from the layout's top, so 0 cuts no line and lets the strips
  // join without a gap; both callers pass 0.
  double offsetY = 0;
  // What an empty text or a width below 1 gives: a "Failed text" node, or no node at all.
  enum class on_empty { failed_node, no_node } empty = on_empty::failed_node;
};

// The doubling rule both callers start from: sizes up to 24 px are drawn doubled.
constexpr bool smallTextDoubles(double fontsize) { return fontsize <= 24; }

inline constexpr double kTextStripMaxPx = 1024;
inline constexpr double kTextStripIntervalMs = 100;
// The most bytes (width x height x 4) one text's bitmaps may take together: room for many
// screens of an article (a doubled 960 px wide layout 8,738 rows tall), while a feed field
// thousands of letters long gives "Failed text" and a log line instead of hundreds of MB.
inline constexpr double kTextBitmapMaxBytes = 32.0 * 1024 * 1024;

// The bytes of every text bitmap made so far, strips included (diagnostics and tests).
double textBitmapBytesMade();

// Lays `html` out and returns its node, "Failed text" or nothing (see `on_empty`). A width
// or size that is not a finite positive number is logged and treated as empty.
std::shared_ptr<text_block> layoutHtmlText(std::string_view html, const html_text_request& request);

// The node of an already laid-out picture, shown at `textScale`; `layoutHtmlText` ends here.
// The picture is kept until the last strip is drawn.
std::shared_ptr<text_block> textBlockOfPicture(std::shared_ptr<const picture2> picture, double textScale,
                                               double offsetY = 0);

}  // namespace zt
