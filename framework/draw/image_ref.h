// image_ref and image_copy: second views of another drawable's texture, at the source's
// size. They never free the texture. A sharer whose texture was deleted by its owner draws
// nothing (GL may have handed the name to another picture since); a caller may assign
// `texture_id` to show another loaded picture instead. image_copy reads rows bottom up,
// for framebuffer textures. Application thread, with the GL context current.
#pragma once

#include "framework/core/quad.h"
#include "framework/draw/gl_handles.h"
#include "framework/draw/picture.h"

namespace zt {

class image_ref : public quad {
 public:
  // `source`: any node with a texture, a size and an identifier.
  static std::shared_ptr<image_ref> create(const quad& source) { return make<image_ref>(source, false); }

  const GlProgramRecord* glProgram = nullptr;
  double blackness = 1;  // multiplies red, green and blue; alpha untouched

  // Use create(); public for make<>.
  image_ref(const quad& source, bool copy);
  void appendDrawInputs(std::vector<float>& out) const override;

 private:
  mutable TextureRef shared_;  // tells when the owner of texture_id has freed it; live() keeps books
};

class image_copy : public image_ref {
 public:
  static std::shared_ptr<image_copy> create(const quad& source) { return make<image_copy>(source); }
  explicit image_copy(const quad& source) : image_ref(source, true) {}
};

}  // namespace zt
