/*
 * Narrows a matrix of doubles to packed floats and logs such a matrix for debugging.
 */
#include "framework/core/mat4.h"

#include <cstdio>

#include "framework/core/log.h"

namespace zt::mat4 {

void set(Mat4& m, const std::array<std::array<double, 4>, 4>& cols) {
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) m.cols[c][r] = static_cast<float>(cols[c][r]);
}

void printMatrix(const Mat4& m) {
  // Storage is by column, so each line gathers element r of all four columns to print a row.
  for (int r = 0; r < 4; ++r) {
    char line[160];
    std::snprintf(line, sizeof line, "%8.8f %8.8f %8.8f %8.8f", static_cast<double>(m.cols[0][r]),
                  static_cast<double>(m.cols[1][r]), static_cast<double>(m.cols[2][r]),
                  static_cast<double>(m.cols[3][r]));
    logLine(line);
  }
}

}  // namespace zt::mat4
