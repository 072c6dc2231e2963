// text: a text sprite. One line of text in one face, size and colour, rendered by the
// host's font service into a one-channel texture of exactly the measured size (one
// logical pixel per texel) and drawn as a quad tinted with `color`, alpha squared. It owns
// its texture (quad's `texture_id`) until `unload`; `settext` renders again. The colour
// record is read at every draw. Application thread, with the GL context current.
#pragma once

#include <GLES2/gl2.h>

#include <string>
#include <vector>

#include "framework/core/quad.h"
#include "framework/draw/effect_helper2.h"
#include "framework/draw/gl_handles.h"
#include "framework/draw/rectangle.h"
#include "platform/fonts.h"

namespace zt {

class text : public quad {
 public:
  // `color`: a record (used unchanged), "#RRGGBB" (converted once, here), or nothing
  // (black). A null `font` is the font service's default face.
  text(std::string content, double fontsize, host::FontRef font = nullptr, const colour_arg& color = {});
  static std::shared_ptr<text> create(std::string content, double fontsize, host::FontRef font = nullptr,
                                      const colour_arg& color = {}) {
    return make<text>(std::move(content), fontsize, std::move(font), color);
  }

  // Renders `content` (the current text when given nothing) with the current face and size.
  void settext();
  void settext(std::string content);

  // The text shown (`text` elsewhere: C++ forbids a member named as its class).
  std::string content;
  double fontsize = 0;
  host::FontRef font;
  Colour color;  // read at every draw
  void appendDrawInputs(std::vector<float>& out) const override;
  double baseline = 0;                         // pixels from the bitmap's top to the baseline
  const GlProgramRecord* glProgram = nullptr;  // the class's, shared; null when it failed to build
  int renders = 0;                             // how often the texture was uploaded (diagnostics)

 private:
  std::vector<uint8_t> coverage_;  // reused by every settext
  GlTexture texture_;              // what texture_id shows until unload
};

// The text sprites' program; built once, on first use.
const GlProgramRecord* textProgram();

}  // namespace zt
