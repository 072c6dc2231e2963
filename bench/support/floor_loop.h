// The floor of a frame on the benchmark's surface: the least GL work that fills what a
// screen's draws covered, with nothing of the app between the calls: a clear, one opaque
// textured layer (blending off) and the rest of the counted area as textured layers blended
// over it, then glFinish. Owns its program and texture (made at the first frame, in the
// current context); the program is built and the quad drawn by the framework's helper.
// Application thread, GL context current.
#pragma once

#include <GLES2/gl2.h>

#include <optional>

#include "framework/draw/effect_helper2.h"

namespace zt::bench {

class FloorLoop {
 public:
  // Draws one frame into the default framebuffer, w x h device pixels, covering `layers`
  // screens: the first (up to one) opaque, the rest blended, a fraction of a layer as a
  // band from the bottom edge of that share of the screen.
  void frame(int widthPx, int heightPx, double layers);
  // False once a GL call failed or the drawn picture is not what was drawn (checked on the
  // bottom row's centre pixel after each frame).
  bool ok() const { return ok_; }

 private:
  bool make();
  void layer(double extent);
  bool made_ = false;
  bool ok_ = true;
  std::optional<GlProgramRecord> record_;
  GLuint texture_ = 0;
  GLint alpha_ = -1, sampler_ = -1, extent_ = -1;
};

}  // namespace zt::bench
