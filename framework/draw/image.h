// image: a picture drawn as a textured quad of the bitmap's size, from a bitmap in
// memory, the open ad package, the documents folder or the resources (framework/
// picture.h). The node owns its texture and frees it in `unload`. A picture that cannot
// be loaded, or is wider or taller than 2000 pixels, gives a full-screen grey placeholder
// rectangle instead, with an "ERROR: " line. A wholly opaque bitmap (scanned at load) draws
// without blending at full alpha. Application thread, with the GL context current.
#pragma once

#include "framework/core/quad.h"
#include "framework/draw/gl_handles.h"
#include "framework/draw/picture.h"

namespace zt {

class image : public quad {
 public:
  static constexpr int kMaxSidePx = 2000;

  // The image, or the placeholder rectangle (same node interface, no texture).
  static std::shared_ptr<quad> create(const picture_source& source);

  const GlProgramRecord* glProgram = nullptr;

  // Use create(); public for make<>.
  image(const loaded_picture& picture, const std::string& sourceText);

  // Every pixel of the bitmap had alpha 255.
  bool opaqueBitmap() const { return opaque_; }
  bool drawsOpaque() const override;

 private:
  bool opaque_ = false;
  GlTexture texture_;  // what texture_id shows until unload
};

}  // namespace zt
