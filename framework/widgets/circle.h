// circle: a focusable circular sprite from the resource "circle.png", stretched to the
// given size and tinted by `color`, its alpha squared (a lighter anti-aliased rim), with
// an optional drop shadow and inner shadow as child images drawn over it. Owns its
// texture. A failed load gives a grey placeholder of the given size. Application thread,
// with the GL context current.
#pragma once

#include <string>
#include <variant>

#include "framework/draw/gl_handles.h"
#include "framework/draw/picture.h"
#include "framework/draw/rectangle.h"
#include "framework/widgets/focusable.h"

namespace zt {

class circle : public focusable {
 public:
  // The circle, or the placeholder rectangle.
  static std::shared_ptr<quad> create(const std::string& identifierText, double width, double height,
                                      const colour_arg& colour = {}, bool shadow = false, bool innershadow = false);
  // Without an identifier: it becomes "circle " + width + "x" + height.
  static std::shared_ptr<quad> create(double width, double height, const colour_arg& colour = {}, bool shadow = false);

  const GlProgramRecord* glProgram = nullptr;
  Colour color{0.3, 0.3, 0.3};

  // Use create(); public for make<>.
  circle(const std::string& identifierText, const host::Bitmap& bitmap, double width, double height,
         const colour_arg& colour, bool shadow, bool innershadow);

 private:
  GlTexture texture_;  // what texture_id shows until unload
};

}  // namespace zt
