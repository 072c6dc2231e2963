/*
 * Checks the double-precision matrix helpers against hand-worked results, then follows the same
 * matrices through a node's update and the screen camera. The plain tests need only the tables
 * they build; the Camera tests share the scene's screen camera and read a node's matrices after
 * calling its update. Points are column vectors, so the rightmost factor of a product acts first.
 * Positions are in pixels with y downward, matrices hold world units with y upward, and the local
 * k converts between them.
 */
#include "framework/core/matrix2.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>

#include "framework/core/globals.h"
#include "framework/core/mat4.h"
#include "framework/core/quad.h"
#include "framework/core/scene.h"
#include "tests/testkit/framework_test.h"

namespace zt {
namespace {

using Vec4 = std::array<double, 4>;
constexpr double kPi = std::numbers::pi;

// Multiplies m by v as a column vector, without dividing by w. Storage is cols[column][row], so a
// translation sits in cols[3] and moves a point only through its w.
Vec4 transformed(const MatrixTable& m, const Vec4& v) {
  Vec4 out{};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) out[r] += m.cols[c][r] * v[c];
  return out;
}

void expectNear(const Vec4& got, const Vec4& want, double tolerance = 1e-9) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], tolerance) << "component " << i;
}

TEST(Matrix2, FromRowsStoresColumnMajor) {
  MatrixTable m = matrix2::fromRows({{{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}}});
  EXPECT_EQ(m.cols[0][1], 5) << "row 2, column 1";
  EXPECT_EQ(m.cols[3][0], 4) << "row 1, column 4";
}

TEST(Matrix2, MulOfAMatrixWithItselfSquaresIt) {
  // Both arguments are the same object, so no old value may be overwritten while it is still
  // needed. The first row is 1x1 + 2x3 = 7 and 1x2 + 2x4 = 10; a 7 stored too early would turn the
  // 10 into 22.
  MatrixTable a = matrix2::fromRows({{{1, 2, 0, 0}, {3, 4, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}});
  matrix2::mul(a, a);
  EXPECT_EQ(a, matrix2::fromRows({{{7, 10, 0, 0}, {15, 22, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}}));
}

TEST(Matrix2, TranslateAndScaleMultiplyOnTheRight) {
  MatrixTable m = matrix2::identity();
  matrix2::scale(m, 2, 3, 4);
  matrix2::translate(m, 1, 1, 1);  // m = S x T: the translation is scaled
  expectNear(transformed(m, {0, 0, 0, 1}), {2, 3, 4, 1});
  MatrixTable n = matrix2::identity();
  matrix2::translate(n, 1, 1, 1);
  matrix2::scale(n, 2, 3, 4);  // n = T x S: a point is scaled, then moved
  expectNear(transformed(n, {1, 1, 1, 1}), {3, 4, 5, 1});
}

// Only z turns in the usual right-handed sense. A positive x angle sends +y toward -z and a
// positive y angle sends +x toward +z, both the reverse of that sense, so textbook matrices would
// fail the last two cases.
TEST(Matrix2, RotationsTurnInTheSystemsSenses) {
  struct Case {
    const char* name;
    void (*rotate)(MatrixTable&, double);
    Vec4 in, out;
  };
  const double c = std::cos(0.1), s = std::sin(0.1);
  const Case cases[] = {
      {"z by a quarter sends +x to +y", matrix2::rotateZ, {1, 0, 0, 1}, {0, 1, 0, 1}},
      {"x tips the top away from the viewer", matrix2::rotateX, {0, 1, 0, 1}, {0, c, -s, 1}},
      {"y brings the right edge toward the viewer", matrix2::rotateY, {1, 0, 0, 1}, {c, 0, s, 1}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    MatrixTable m = matrix2::identity();
    k.rotate(m, k.rotate == matrix2::rotateZ ? kPi / 2 : 0.1);
    expectNear(transformed(m, k.in), k.out);
  }
}

TEST(Matrix2, ProjectionIsTheSymmetricFrustum) {
  // The arguments act as half width, half height, near and far: 3 / 1 = 3, 3 / 2 = 1.5, -(100 + 3)
  // / (100 - 3) and -2 x 100 x 3 / 97. The last row puts -z into w for the perspective divide.
  MatrixTable p = matrix2::createProjection(1, 2, 3, 100);
  EXPECT_EQ(p, matrix2::fromRows({{{3, 0, 0, 0}, {0, 1.5, 0, 0}, {0, 0, -103.0 / 97, -600.0 / 97}, {0, 0, -1, 0}}}));
  MatrixTable o = matrix2::createOrthographicProjection(-2, 2, -1, 1, 1, 3);
  expectNear(transformed(o, {2, 1, -3, 1}), {1, 1, 1, 1});
}

TEST(Matrix2, TransposeTransposes) {
  MatrixTable m = matrix2::fromRows({{{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}}});
  matrix2::transpose(m);
  EXPECT_EQ(m, matrix2::fromRows({{{1, 5, 9, 13}, {2, 6, 10, 14}, {3, 7, 11, 15}, {4, 8, 12, 16}}}));
}

TEST(Mat4, SetNarrowsEveryElementInPlace) {
  MatrixTable m = matrix2::fromRows({{{1.0 / 3, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}}});
  Mat4 packed = mat4::zero();
  mat4::set(packed, m.cols);
  // 1/3 has no exact binary form, so this shows the rounding to float; the whole numbers would
  // compare equal in either type.
  EXPECT_EQ(packed.cols[0][0], 1.0f / 3);
  EXPECT_EQ(packed.data()[1], 5.0f) << "column by column: the second float is row 2 of column 1";
  EXPECT_EQ(packed.data()[4], 2.0f);
}

// Where the screen camera puts a node: normalised device coordinates of its centre.
class Camera : public testkit::FrameworkTest {
 protected:
  Vec4 ndcOf(object& node, Vec4 local = {0, 0, 0, 1}) {
    node.update();
    const CameraRecord& cam = *scene::instance().camera;
    // Work on a copy, since mul writes into its first argument and the camera record is shared.
    // The view comes through the node's pointer, which leads to the parent's model-view if there
    // is a parent, so that parent must be updated first.
    MatrixTable mvp = cam.projectionMatrix;
    matrix2::mul(mvp, *node.viewMatrix);
    matrix2::mul(mvp, node.modelMatrix);
    Vec4 clip = transformed(mvp, local);
    return {clip[0] / clip[3], clip[1] / clip[3], clip[2] / clip[3], clip[3]};
  }
};

TEST_F(Camera, TheScreenCameraStandsBackByHalfTheDepthRange) {
  const CameraRecord& cam = *scene::instance().camera;
  EXPECT_NEAR(cam.translateScale, 48.5 / 3, 1e-12);
  EXPECT_EQ(cam.viewMatrix.cols[3][2], -48.5);
  EXPECT_EQ(cam.width, 480);
  EXPECT_EQ(cam.height, screenHeight);
}

TEST_F(Camera, NodesAtTheScreenHalfExtentsSitOnTheEdges) {
  auto node = object::create();
  node->position = vec3{240, 0, 0};
  EXPECT_NEAR(ndcOf(*node)[0], 1, 1e-9) << "right edge";
  node->position = vec3{0, screenHeight / 2, 0};
  EXPECT_NEAR(ndcOf(*node)[1], -1, 1e-9) << "bottom edge (logical y grows downward)";
}

TEST_F(Camera, DepthClipsNearAndFar) {
  auto node = object::create();
  // k is pixels per world unit: 480 / (2 x 48.5 / 3) = 14.845. With the camera 48.5 back, the near
  // plane 3 units away lies at 48.5 - 3 = 45.5 and the far plane 100 away at 48.5 - 100 = -51.5.
  const double k = screenWidth / (2 * scene::instance().camera->translateScale);
  const double nearPx = 45.5 * k, farPx = -51.5 * k;
  EXPECT_NEAR(nearPx, 675.46, 0.01);
  EXPECT_NEAR(farPx, -764.54, 0.01);
  struct Case {
    double z;
    bool inside;
  };
  for (const Case c :
       {Case{nearPx - 1, true}, Case{nearPx + 1, false}, Case{farPx + 1, true}, Case{farPx - 1, false}}) {
    node->position = vec3{0, 0, c.z};
    const double depth = ndcOf(*node)[2];
    EXPECT_EQ(depth >= -1 && depth <= 1, c.inside) << "z " << c.z << " gives depth " << depth;
  }
}

TEST_F(Camera, ParentScaleScalesChildPositionsButNotItsOwn) {
  auto parent = object::create();
  auto child = parent->add(object::create());
  parent->scale = vec3{2, 2, 1};
  parent->position = vec3{10, 0, 0};
  child->position = vec3{5, 0, 0};
  const double k = screenWidth / (2 * scene::instance().camera->translateScale);
  // Parent first: the child composes with the parent's modelViewMatrix through a pointer, so
  // updating it earlier would use the parent's old values.
  parent->update();
  child->update();
  EXPECT_NEAR(parent->modelMatrix.cols[3][0], 10 / k, 1e-12);
  const Vec4 world = transformed(parent->modelMatrix, transformed(child->modelMatrix, {0, 0, 0, 1}));
  EXPECT_NEAR(world[0], (10 + 2 * 5) / k, 1e-12);
  EXPECT_EQ(child->viewMatrix, &parent->modelViewMatrix) << "the child's view is the parent's model-view itself";
}

TEST_F(Camera, ModelMatrixIsTranslateRotateZYXThenScale) {
  auto node = object::create();
  node->rotate = vec3{0.3, 0.2, 0.1};
  node->scale = vec3{2, 3, 1};
  node->position = vec3{30, 40, 5};
  node->update();
  const double k = screenWidth / (2 * node->translateScale);
  MatrixTable want = matrix2::identity();
  matrix2::translate(want, 30 / k, -40 / k, 5 / k);
  matrix2::rotateZ(want, 0.1);
  matrix2::rotateY(want, 0.2);
  matrix2::rotateX(want, 0.3);
  matrix2::scale(want, 2, 3, 1);
  EXPECT_EQ(node->modelMatrix, want);
}

TEST_F(Camera, AnUntouchedNodeHasTheExactIdentityAndIsRebuiltOnlyAfterAWrite) {
  auto node = object::create();
  node->update();
  EXPECT_EQ(node->modelMatrix, matrix2::identity());
  EXPECT_FALSE(node->modelMatrixChanged);
  node->position.x = node->position.x;  // the same value still counts as a write
  EXPECT_TRUE(node->modelMatrixChanged);
  node->modelMatrix.cols[0][0] = 7;  // a stale matrix shows whether update rebuilt it
  node->update();
  EXPECT_EQ(node->modelMatrix.cols[0][0], 1);
  // A direct write to the matrix does not raise the flag, so this 7 survives the next update.
  node->modelMatrix.cols[0][0] = 7;
  node->update();
  EXPECT_EQ(node->modelMatrix.cols[0][0], 7) << "no write, no rebuild";
}

TEST_F(Camera, AQuadsUnitSquareCoversItsPixelSizeMirroredInY) {
  auto q = quad::create("q", 100, 50);
  q->update();
  const double k = screenWidth / (2 * q->translateScale);
  const Vec4 corner = transformed(q->quadModelMatrix, {1, 1, 0, 1});
  EXPECT_NEAR(corner[0] * k, 50, 1e-9);
  EXPECT_NEAR(corner[1] * k, -25, 1e-9) << "quad +y is screen-down after the mirror";
  EXPECT_EQ(q->quadModelMat4.cols[1][1], static_cast<float>(-50 / (screenWidth / q->translateScale)));
}

TEST_F(Camera, CoverflowItemEnteringFromTheRightFacesTheCentre) {
  auto item = quad::create("item", 200, 200);
  item->position = vec3{240, 0, 0};
  item->rotate.y = kPi / 4;
  item->update();
  // rotateY turns +x toward the viewer, so the right edge, 100 px out, gets z = 100 / k x sin(45
  // degrees), and the left edge gets the same amount below zero.
  const Vec4 rightEdge = transformed(item->quadModelMatrix, {1, 0, 0, 1});
  const Vec4 leftEdge = transformed(item->quadModelMatrix, {-1, 0, 0, 1});
  EXPECT_GT(rightEdge[2], leftEdge[2]) << "the outer edge is nearer the viewer";
}

}  // namespace
}  // namespace zt
