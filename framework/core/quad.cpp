/*
 * Keeps a second model matrix that also carries the node's pixel size.
 */
#include "framework/core/quad.h"

#include "framework/core/globals.h"

namespace zt {

quad::quad(std::string identifierText, double width, double height) : object(std::move(identifierText), width, height) {
  mat4::set(quadModelMat4, quadModelMatrix.cols);
}

void quad::updateModelMatrix() {
  buildModelMatrix();
  const double m = screenWidth / translateScale;
  // Stretch and mirror go into the copy only, so `modelMatrix` stays free of them.
  quadModelMatrix = modelMatrix;
  matrix2::scale(quadModelMatrix, size.width / m, -size.height / m, 1);
  mat4::set(quadModelMat4, quadModelMatrix.cols);
}

}  // namespace zt
