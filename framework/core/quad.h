// quad: a node whose unit square (-1..1) is stretched to its pixel `size`, mirrored in y so
// that texture coordinate (0, 0) lands at its top-left corner. The base of every 2D
// drawable; a drawable's shader takes `projectionMat4`, `*viewMat4` and `quadModelMat4`.
// Application thread only.
#pragma once

#include "framework/core/object.h"

namespace zt {

class quad : public object {
 public:
  explicit quad(std::string identifier = "quad", double width = -1, double height = -1);
  static std::shared_ptr<quad> create(std::string identifier = "quad", double width = -1, double height = -1) {
    return make<quad>(std::move(identifier), width, height);
  }

  // The GL texture a textured drawable binds (0: none). Owners hold it in a handle and
  // free it through that in `unload`; sharers (`image_ref`) copy it and never free it.
  unsigned texture_id = 0;

  MatrixTable quadModelMatrix = matrix2::identity();
  Mat4 quadModelMat4;

  void updateModelMatrix() override;
};

}  // namespace zt
