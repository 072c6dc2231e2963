#include "framework/core/matrix2.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "framework/core/log.h"

namespace zt::matrix2 {

MatrixTable identity() {
  MatrixTable m;
  for (int i = 0; i < 4; ++i) m.cols[i][i] = 1;
  return m;
}

MatrixTable fromRows(const std::array<std::array<double, 4>, 4>& rows) {
  MatrixTable m;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) m.cols[c][r] = rows[r][c];
  return m;
}

MatrixTable copy(const MatrixTable& m) { return m; }

void set(MatrixTable& m, const MatrixTable& src) { m = src; }

void mul(MatrixTable& a, const MatrixTable& b) {
  MatrixTable product;  // a separate result, so that mul(a, a) reads only old elements
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r)
      product.cols[c][r] = a.cols[0][r] * b.cols[c][0] + a.cols[1][r] * b.cols[c][1] + a.cols[2][r] * b.cols[c][2] +
                           a.cols[3][r] * b.cols[c][3];
  a = product;
}

void translate(MatrixTable& m, double x, double y, double z) {
  for (int r = 0; r < 4; ++r) m.cols[3][r] += x * m.cols[0][r] + y * m.cols[1][r] + z * m.cols[2][r];
}

void scale(MatrixTable& m, double x, double y, double z) {
  for (int r = 0; r < 4; ++r) {
    m.cols[0][r] *= x;
    m.cols[1][r] *= y;
    m.cols[2][r] *= z;
  }
}

namespace {
// m := m x R for a rotation that mixes only columns i and j:
// new column i = a*col i + b*col j, new column j = c*col i + d*col j.
void mixColumns(MatrixTable& m, int i, int j, double a, double b, double c, double d) {
  for (int r = 0; r < 4; ++r) {
    const double ci = m.cols[i][r], cj = m.cols[j][r];
    m.cols[i][r] = a * ci + b * cj;
    m.cols[j][r] = c * ci + d * cj;
  }
}
}  // namespace

// R columns read off the rows given for each rotation: for rotateZ, rows (c,-s),(s,c) give
// column 0 = (c, s) and column 1 = (-s, c).
void rotateZ(MatrixTable& m, double angleRad) {
  const double c = std::cos(angleRad), s = std::sin(angleRad);
  mixColumns(m, 0, 1, c, s, -s, c);
}

// Rows (1,0,0),(0,c,s),(0,-s,c): column 1 = (0, c, -s), column 2 = (0, s, c).
void rotateX(MatrixTable& m, double angleRad) {
  const double c = std::cos(angleRad), s = std::sin(angleRad);
  mixColumns(m, 1, 2, c, -s, s, c);
}

// Rows (c,0,-s),(0,1,0),(s,0,c): column 0 = (c, 0, s), column 2 = (-s, 0, c).
void rotateY(MatrixTable& m, double angleRad) {
  const double c = std::cos(angleRad), s = std::sin(angleRad);
  mixColumns(m, 0, 2, c, s, -s, c);
}

MatrixTable createProjection(double right, double top, double near, double far) {
  return fromRows({{{near / right, 0, 0, 0},
                    {0, near / top, 0, 0},
                    {0, 0, -(far + near) / (far - near), -2 * far * near / (far - near)},
                    {0, 0, -1, 0}}});
}

MatrixTable createOrthographicProjection(double l, double r, double b, double t, double n, double f) {
  return fromRows({{{2 / (r - l), 0, 0, -(r + l) / (r - l)},
                    {0, 2 / (t - b), 0, -(t + b) / (t - b)},
                    {0, 0, -2 / (f - n), -(f + n) / (f - n)},
                    {0, 0, 0, 1}}});
}

MatrixTable createWeirdProjection(double width, double height, double eye, double near, double far) {
  const double dn = eye - near, df = eye - far;
  const double q = -(df + dn) / (df - dn);
  return fromRows({{{2 * eye / width, 0, 0, 0}, {0, 2 * eye / height, 0, 0}, {0, 0, 0, q}, {0, 0, -1, eye}}});
}

void transpose(MatrixTable& m) {
  for (int c = 0; c < 4; ++c)
    for (int r = c + 1; r < 4; ++r) std::swap(m.cols[c][r], m.cols[r][c]);
}

void printMatrix(const MatrixTable& m) {
  for (int r = 0; r < 4; ++r) {
    char line[160];
    std::snprintf(line, sizeof line, "%8.8f %8.8f %8.8f %8.8f", m.cols[0][r], m.cols[1][r], m.cols[2][r], m.cols[3][r]);
    logLine(line);
  }
}

}  // namespace zt::matrix2
