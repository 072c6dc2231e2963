// Matrix arithmetic on MatrixTable values: 4 x 4 doubles, column-major, every operation
// multiplying on the right (m := m x X) and working in place. `cols[c][r]` is row r of
// column c, counted from 0 here. The rotations about x and y are the transposes of the
// textbook ones: positive `rotateX` tips the top away from the viewer, positive `rotateY`
// brings the right edge toward the viewer; every angle in the app is written in these
// senses. Pure functions of their arguments; any thread.
#pragma once

#include <array>

namespace zt {

struct MatrixTable {
  std::array<std::array<double, 4>, 4> cols{};
  bool operator==(const MatrixTable&) const = default;
};

namespace matrix2 {

MatrixTable identity();
// Row r of the result is rows[r].
MatrixTable fromRows(const std::array<std::array<double, 4>, 4>& rows);
MatrixTable copy(const MatrixTable& m);
void set(MatrixTable& m, const MatrixTable& src);
// a := a x b; mul(a, a) squares a.
void mul(MatrixTable& a, const MatrixTable& b);
void translate(MatrixTable& m, double x, double y, double z);
void scale(MatrixTable& m, double x, double y, double z);
void rotateX(MatrixTable& m, double angleRad);
void rotateY(MatrixTable& m, double angleRad);
void rotateZ(MatrixTable& m, double angleRad);
// The symmetric perspective frustum with left = -right and bottom = -top.
MatrixTable createProjection(double right, double top, double near, double far);
MatrixTable createOrthographicProjection(double left, double right, double bottom, double top, double near, double far);
MatrixTable createWeirdProjection(double width, double height, double eye, double near, double far);
// In place: the transpose (rows become columns).
void transpose(MatrixTable& m);
// Four log lines, row by row, "%8.8f %8.8f %8.8f %8.8f".
void printMatrix(const MatrixTable& m);

}  // namespace matrix2
}  // namespace zt
