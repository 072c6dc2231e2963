// Mat4: the packed single-precision copy of a MatrixTable in exactly the layout that
// glUniformMatrix4fv takes with transpose false (16 floats, column by column).
// Any thread.
#pragma once

#include "framework/core/matrix2.h"

namespace zt {

struct Mat4 {
  float cols[4][4] = {};
  const float* data() const { return &cols[0][0]; }
};

namespace mat4 {
inline Mat4 zero() { return {}; }
// m := cols, narrowed to single precision.
void set(Mat4& m, const std::array<std::array<double, 4>, 4>& cols);
void printMatrix(const Mat4& m);
}  // namespace mat4

}  // namespace zt
