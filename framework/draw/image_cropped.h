// image_cropped: a picture cut to a centred window (moved down by `offsety` pixels); the
// parts outside it are transparent but still belong to the node, whose size and hit area
// are the whole picture's. Owns its texture. A failed load gives a grey placeholder of
// the window's size. Application thread, with the GL context current.
#pragma once

#include "framework/core/quad.h"
#include "framework/draw/gl_handles.h"
#include "framework/draw/picture.h"

namespace zt {

class image_cropped : public quad {
 public:
  // `windowWidth` x `windowHeight` in pixels of the bitmap.
  static std::shared_ptr<quad> create(const picture_source& source, double windowWidth, double windowHeight,
                                      double offsety = 0);

  const GlProgramRecord* glProgram = nullptr;
  // The window as fractions of the texture.
  double cropwidth = 1;
  double cropheight = 1;
  double cropoffsetx = 0;
  double cropoffsety = 0;

  // Use create(); public for make<>.
  image_cropped(const loaded_picture& picture, const std::string& sourceText, double windowWidth, double windowHeight,
                double offsety);
  void appendDrawInputs(std::vector<float>& out) const override;

 private:
  GlTexture texture_;  // what texture_id shows until unload
};

}  // namespace zt
