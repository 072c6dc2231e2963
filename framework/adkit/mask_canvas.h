// The never-cleared mask canvas: a render-to-texture node kept outside the scene tree whose
// texture is a mask that brush stamps darken or lighten for the ad's life. It is filled
// once, then only the stamps of the current frame are drawn into it; its non-clearing
// enable step keeps what was drawn. Owns the fbo_object and a pool of stamp nodes (texture
// sharing copies, reused from frame to frame). Application thread, GL context current;
// refresh() may run in the middle of a frame (from a node's step).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/adkit/custom_quad.h"

namespace zt {
class fbo_object;
class image_ref;
class object;
class quad;
}  // namespace zt

namespace zt::adkit {

class mask_canvas {
 public:
  // A canvas of `width` x `height` logical units (negative: the logical screen's), drawn
  // with its own camera (centre origin, y down, canvas units). Its enable step still clears
  // until keepContents(). Without a framebuffer (size refused) every call does nothing.
  static std::shared_ptr<mask_canvas> create(const std::string& identifier, double width = -1, double height = -1);
  explicit mask_canvas(const std::string& identifier, double width, double height);  // use create()
  mask_canvas(const mask_canvas&) = delete;
  mask_canvas& operator=(const mask_canvas&) = delete;
  ~mask_canvas();

  // Replaces the enable step by one that does not clear: remembers the bound framebuffer
  // and the viewport (for the usual disable step), sets screenWidth/screenHeight to the
  // canvas size, sets the viewport to it and binds the canvas. Call before the first fill
  // to keep the texture's starting content under the fill, after it for a cleared start.
  void keepContents();
  bool keepsContents() const { return keepsContents_; }

  // First fill: draws `nodes` (in order) into the canvas once, then empties its content so
  // that the fill is never drawn again.
  void fill(const std::vector<std::shared_ptr<object>>& nodes);

  // A stamp for this frame: a copy showing `brush`'s texture at its size, placed in the
  // canvas (position, rotate, scale and alpha reset to their defaults; the caller sets
  // them). Copies are reused from earlier frames, so steady painting allocates nothing.
  // The node is valid until the next refresh().
  image_ref& stamp(const quad& brush);
  // Draws this frame's stamps into the canvas (nothing when there are none) and empties the
  // content again. Framebuffer, viewport and both screen globals are as before on return.
  void refresh();
  // Stamps taken since the last refresh.
  size_t pendingStamps() const { return used_; }

  // ---- What the mask shader samples ----
  GLuint texture() const;
  // The canvas's texture while the canvas lives, 0 after (holds no reference).
  texture_source textureSource() const;
  const std::shared_ptr<fbo_object>& fbo() const { return fbo_; }
  double width() const;
  double height() const;

  // Frees the texture and framebuffer now (the ad root's unload); later calls do nothing.
  void release();

 private:
  std::shared_ptr<fbo_object> fbo_;
  std::vector<std::shared_ptr<image_ref>> pool_;  // stamp copies; the first used_ are this frame's
  size_t used_ = 0;
  bool keepsContents_ = false;
};

}  // namespace zt::adkit
