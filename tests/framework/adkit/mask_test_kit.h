// What the mask shader and mask canvas tests share: the scene's geometry (a 200 x 200 node
// at the centre of the 480 x 854 surface over a 0.2 grey background), bitmaps made in
// memory, the blend of a premultiplied colour over the background, and a second GL context
// current while it lives. Test thread (the application thread of the test host).
#pragma once

#include <EGL/egl.h>

#include <array>
#include <cstdint>

#include "framework/core/gl_state.h"
#include "host/headless/headless_host.h"
#include "platform/bitmaps.h"

namespace zt::masktest {

inline constexpr int kBackground = 51;      // 0.2 grey, 8 bits
inline constexpr int kNodeTop = 427 - 100;  // first row of a 200-high node at the centre
inline constexpr int kNodeLeft = 240 - 100;

using Rgba = std::array<uint8_t, 4>;

// `value` over the background with coverage `a` (premultiplied blending).
inline double mix(double value, double background, double a) { return value * a + background * (1 - a); }

inline host::Bitmap solid(int w, int h, Rgba c) {
  host::Bitmap out{w, h, {}};
  for (int i = 0; i < w * h; ++i) out.rgba.insert(out.rgba.end(), c.begin(), c.end());
  return out;
}
// `upper` in the rows of the upper half (row 0 is the top), `lower` below.
inline host::Bitmap split(int w, int h, Rgba upper, Rgba lower) {
  host::Bitmap out{w, h, {}};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Rgba& c = y < h / 2 ? upper : lower;
      out.rgba.insert(out.rgba.end(), c.begin(), c.end());
    }
  return out;
}
inline host::Bitmap splitLeftRight(int w, int h, Rgba left, Rgba right) {
  host::Bitmap out{w, h, {}};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Rgba& c = x < w / 2 ? left : right;
      out.rgba.insert(out.rgba.end(), c.begin(), c.end());
    }
  return out;
}

// A second context with a pbuffer of the test host's size, as a host makes one after a
// loss (and reports it); the host's own context is current again afterwards.
class OtherContext {
 public:
  OtherContext(int widthPx, int heightPx)
      : display_(eglGetCurrentDisplay()),
        savedDraw_(eglGetCurrentSurface(EGL_DRAW)),
        savedRead_(eglGetCurrentSurface(EGL_READ)),
        savedContext_(eglGetCurrentContext()) {
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(display_, host::HeadlessHost::eglConfigAttributes(), &config, 1, &count) || count < 1) return;
    const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    context_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, contextAttribs);
    const EGLint surfaceAttribs[] = {EGL_WIDTH, widthPx, EGL_HEIGHT, heightPx, EGL_NONE};
    surface_ = eglCreatePbufferSurface(display_, config, surfaceAttribs);
    if (context_ == EGL_NO_CONTEXT || surface_ == EGL_NO_SURFACE) return;
    current_ = eglMakeCurrent(display_, surface_, surface_, context_) == EGL_TRUE;
    if (current_) gl_state::contextMadeCurrent();
  }
  ~OtherContext() {
    eglMakeCurrent(display_, savedDraw_, savedRead_, savedContext_);
    if (current_) gl_state::contextMadeCurrent();
    if (surface_ != EGL_NO_SURFACE) eglDestroySurface(display_, surface_);
    if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
  }
  OtherContext(const OtherContext&) = delete;
  OtherContext& operator=(const OtherContext&) = delete;
  bool current() const { return current_; }

 private:
  EGLDisplay display_;
  EGLSurface savedDraw_, savedRead_;
  EGLContext savedContext_;
  EGLContext context_ = EGL_NO_CONTEXT;
  EGLSurface surface_ = EGL_NO_SURFACE;
  bool current_ = false;
};

}  // namespace zt::masktest
