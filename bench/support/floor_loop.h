// The floor of a frame on the benchmark's surface: the least GL work that fills what a
// screen's draws covered, with nothing of the app between the calls: a clear, then the
// counted area opaque (blending off) and blended, each part flat colour or sampling a
// photograph-like texture as the screen's draws did, then glFinish. Owns its programs and
// texture (made at the first frame, in the current context); the programs are built and
// the quads drawn by the framework's helper. Application thread, GL context current.
#pragma once

#include <GLES2/gl2.h>

#include <optional>

#include "framework/draw/effect_helper2.h"

namespace zt::bench {

// Areas in full-screen layers.
struct Fill {
  double opaqueFlat = 0, opaqueTextured = 0, blendedFlat = 0, blendedTextured = 0;
  double total() const { return opaqueFlat + opaqueTextured + blendedFlat + blendedTextured; }
};

class FloorLoop {
 public:
  // Draws one frame into the default framebuffer, w x h device pixels: the parts in the
  // order above, laid as bands across the screen, each starting where the last ended and
  // wrapping to the bottom edge when it reaches the top, so a layer's worth covers it once.
  void frame(int widthPx, int heightPx, const Fill& fill);
  // False once a GL call failed or the drawn picture is not what was drawn (checked on the
  // bottom row's centre pixel after each frame).
  bool ok() const { return ok_; }

 private:
  struct Program {
    GlProgramRecord record;
    GLint alpha = -1, from = -1, to = -1;
  };
  bool make();
  void fill(const Program& p, double layers);
  bool made_ = false;
  bool ok_ = true;
  std::optional<Program> flat_, textured_;
  GLuint texture_ = 0;
  double cursor_ = 0;  // where the next band starts, 0 at the bottom edge, 1 at the top
};

}  // namespace zt::bench
