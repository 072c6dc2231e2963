// rectangle: a solid colour quad. Opaque by default (`blend` false): an alpha below 1
// darkens it toward black; callers that dim the screen set `blend` true. The colour record
// is read at every draw, so changing it recolours the rectangle at the next frame.
// Application thread, with the GL context current.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "framework/core/quad.h"

namespace zt {

// A colour record, each channel 0..1.
struct Colour {
  double red = 0;
  double green = 0;
  double blue = 0;
};

// A colour given as a record or as "#" and six hex digits; nothing means grey 0.3.
using colour_arg = std::variant<std::monostate, Colour, std::string>;
// The record form: "#RRGGBB" divided by 255 per byte; anything else gives nothing.
std::optional<Colour> parseColour(std::string_view text);

class rectangle : public quad {
 public:
  // A missing side (negative) is the logical screen's.
  rectangle(double width = -1, double height = -1, Colour colour = {});
  static std::shared_ptr<rectangle> create(double width = -1, double height = -1, Colour colour = {}) {
    return make<rectangle>(width, height, colour);
  }

  Colour color;
};

}  // namespace zt
