// CameraRecord: the projection and view of a drawing surface of `width` x `height`
// logical pixels. Built once by the scene director for the screen and by each
// render-to-texture node for its own size; never changed afterwards, shared by every node
// under it. Application thread.
#pragma once

#include "framework/core/mat4.h"
#include "framework/core/matrix2.h"

namespace zt {

struct CameraRecord {
  double near = 3;
  double far = 100;
  double width = 0;
  double height = 0;
  MatrixTable projectionMatrix;
  MatrixTable viewMatrix;
  double translateScale = 0;  // half the width of the visible plane at depth 0, world units
  // Packed copies, handed to GL by nodes that sit directly under the camera.
  Mat4 projectionMat4;
  Mat4 viewMat4;
};

}  // namespace zt
