// rectangle: a solid colour quad. Opaque by default (`blend` false): an alpha below 1
// darkens it toward black; callers that dim the screen set `blend` true. The colour record
// is read at every draw, so changing it recolours the rectangle at the next frame. A frame
// (`ring`) draws only its edge band while `ringCover` hides the rest; a first fill of the
// clear's colour over the whole screen is left out (framework/core/draw_path.h).
// Application thread, with the GL context current.
#pragma once

#include <memory>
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
  // A frame: the width of its visible band in logical pixels, and the node drawn after it
  // over the rest (same parent, centre and scale, `ring` smaller on each side). While that
  // node draws opaque, only the band is drawn, and nothing while the band lies off screen.
  double ring = 0;
  std::weak_ptr<object> ringCover;

  void appendDrawInputs(std::vector<float>& out) const override;
  // Unblended it overwrites whatever its alpha; blended only at full alpha. Not as a frame.
  bool drawsOpaque() const override { return ring <= 0 && (!blend || absolutealpha() == 1); }

 private:
  enum class shape { nothing, band, whole };
  shape shapeThisFrame() const;
};

}  // namespace zt
