// The floor of a frame on the benchmark's surface: the least GL work any screen needs, drawn
// with nothing of the app between the calls: a clear, one opaque full-screen textured layer
// (blending off) and `blendedLayers` full-screen textured layers blended over it, then
// glFinish. Owns its program, texture and buffer (made at the first frame, in the current
// context). Application thread, GL context current.
#pragma once

#include <GLES2/gl2.h>

namespace zt::bench {

class FloorLoop {
 public:
  // Draws one frame into the default framebuffer, w x h device pixels.
  void frame(int widthPx, int heightPx, int blendedLayers);
  // False once a GL call failed or the drawn picture is not what was drawn (checked on the
  // frame's centre pixel after each frame).
  bool ok() const { return ok_; }

 private:
  bool make();
  bool made_ = false;
  bool ok_ = true;
  GLuint program_ = 0, texture_ = 0, buffer_ = 0;
  GLint position_ = -1, alpha_ = -1, sampler_ = -1;
};

}  // namespace zt::bench
