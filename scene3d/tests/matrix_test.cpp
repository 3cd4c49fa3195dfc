/*
 * Checks the 4x3 matrix functions on small cases worked out by hand. Points are rows multiplied
 * from the left, so row 3 holds the translation and the left matrix of a product acts first. The
 * rotate, scale and invert functions change the matrix they are given. Comparisons are exact where
 * rounding must leave no trace and use a tolerance elsewhere.
 */
#include "scene3d/matrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "scene3d/bounds.h"
#include "scene3d/tests/scenetesthelpers.h"

namespace scene3d {
namespace {

using testing::Translation;

TEST(Matrix, QuarterTurnsGiveExactZeros) {
  C3DMatrix m = kIdentity3DMatrix;
  RotateMatrixZ(std::numbers::pi / 2, m);
  // cos(pi / 2) in double arithmetic is about 6e-17 and not 0, so this exact comparison passes
  // only if such residues become true zeros.
  EXPECT_EQ(m, (C3DMatrix{{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, 0}}}));
  m = kIdentity3DMatrix;
  RotateMatrixY(std::numbers::pi, m);
  EXPECT_EQ(m, (C3DMatrix{{{-1, 0, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 0}}}));
  // The translation row turns with the rest.
  m = Translation(1, 0, 0);
  RotateMatrixZ(std::numbers::pi / 2, m);
  EXPECT_EQ(m.m[3][0], 0.0);
  EXPECT_EQ(m.m[3][1], 1.0);
}

TEST(Matrix, ProductAppliesTheLeftMatrixFirst) {
  C3DMatrix scale = kIdentity3DMatrix;
  ScaleMatrix(2, 3, 4, 1, scale);
  const C3DMatrix move = Translation(1, 1, 1);
  C3DMatrix m;
  MultiplyMatrix4x3(scale, move, m);
  C3DVector p = {1, 1, 1};
  TransformPoint(p, m);
  // (1, 1, 1) is scaled to (2, 3, 4), then moved to (3, 4, 5). The other order, below, moves to
  // (2, 2, 2) first and gives (4, 6, 8).
  EXPECT_EQ(p, (C3DVector{3, 4, 5}));
  MultiplyMatrix4x3(move, scale, m);
  C3DVector out;
  TransformPointTo(out, {1, 1, 1}, m);
  EXPECT_EQ(out, (C3DVector{4, 6, 8}));
  // The output may be an operand.
  MultiplyMatrix4x3(m, m, m);
  TransformPointTo(out, {0, 0, 0}, m);
  // The origin goes to (2, 3, 4) the first time and to (3 x 2, 4 x 3, 5 x 4) the second.
  EXPECT_EQ(out, (C3DVector{6, 12, 20}));
}

TEST(Matrix, ScalingBeforeLeavesTheTranslationScalingAfterDoesNot) {
  C3DMatrix before = Translation(1, 1, 1);
  // With 1 the scale acts before the matrix and leaves row 3 alone; with 0, as further down, it
  // acts after and multiplies row 3 too.
  ScaleMatrix(2, 3, 4, 1, before);
  EXPECT_EQ(before, (C3DMatrix{{{2, 0, 0}, {0, 3, 0}, {0, 0, 4}, {1, 1, 1}}}));
  C3DMatrix after = Translation(1, 1, 1);
  ScaleMatrix(2, 3, 4, 0, after);
  EXPECT_EQ(after, (C3DMatrix{{{2, 0, 0}, {0, 3, 0}, {0, 0, 4}, {2, 3, 4}}}));
}

TEST(Matrix, AdjugateAndInverse) {
  C3DMatrix adjugate;
  Adjugate4x3(Translation(1, 2, 3), adjugate);
  EXPECT_EQ(adjugate, Translation(-1, -2, -3));
  EXPECT_EQ(Determinant3x3(1, 0, 0, 0, 1, 0, 0, 0, 1), 1.0);
  EXPECT_EQ(Determinant3x3(2, 0, 0, 0, 3, 0, 1, 1, 4), 24.0);

  C3DMatrix m = Translation(5, -1, 2);
  ScaleMatrix(2, 4, 8, 1, m);
  RotateMatrixZ(0.3, m);
  // 2 x 4 x 8 = 64; neither the rotation nor the translation changes the determinant.
  EXPECT_NEAR(MatrixDeterminant(m), 64.0, 1e-12);
  C3DMatrix inverse = m;
  InvertMatrix4x3(inverse);
  C3DMatrix product;
  MultiplyMatrix4x3(m, inverse, product);
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(product.m[i][j], kIdentity3DMatrix.m[i][j], 1e-12);
  }

  C3DMatrix singular = {{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {7, 8, 9}}};
  const C3DMatrix before = singular;
  // The 3x3 part has determinant 0, so there is no inverse and the matrix stays as it was.
  InvertMatrix4x3(singular);
  EXPECT_EQ(singular, before);
}

TEST(Matrix, AxesBecomeColumns) {
  C3DMatrix m;
  MatrixFromAxes({1, 2, 3}, {4, 5, 6}, {7, 8, 9}, m);
  EXPECT_EQ(m, (C3DMatrix{{{1, 4, 7}, {2, 5, 8}, {3, 6, 9}, {0, 0, 0}}}));
}

TEST(Matrix, RotationAboutAnAxisKeepsPointsOnTheAxis) {
  const C3DVector axis = {1, 1, 0};
  const C3DVector point = {2, 0, 5};
  C3DMatrix m = kIdentity3DMatrix;
  RotateMatrixAboutAxis(m, 1.0, axis, point);
  C3DVector onAxis;
  // (3, 1, 5) is the given point plus the axis vector, so the turn must leave it in place.
  TransformPointTo(onAxis, {3, 1, 5}, m);
  EXPECT_NEAR(onAxis.x, 3, 1e-5);
  EXPECT_NEAR(onAxis.y, 1, 1e-5);
  EXPECT_NEAR(onAxis.z, 5, 1e-5);
  // A half turn about the z axis through (1, 1, 0) carries the origin to (2, 2, 0).
  m = kIdentity3DMatrix;
  RotateMatrixAboutAxis(m, std::numbers::pi, {0, 0, 2}, {1, 1, 0});
  C3DVector p;
  TransformPointTo(p, {0, 0, 0}, m);
  EXPECT_NEAR(p.x, 2, 1e-6);
  EXPECT_NEAR(p.y, 2, 1e-6);
  EXPECT_NEAR(p.z, 0, 1e-6);
}

TEST(Matrix, TransformedBoxesStayOrdered) {
  C3DBounds box = {{-1, 0, 2}, {5, 5, 5}, {3, 1, 4}};
  C3DMatrix mirror = kIdentity3DMatrix;
  ScaleMatrix(-1, 1, 1, 1, mirror);
  mirror.m[3][1] = 10;
  TransformBox(box, mirror);
  // Mirroring takes x from -1 and 3 to 1 and -3, which have to change places to keep the minimum
  // below the maximum.
  EXPECT_EQ(box.minimum, (C3DVector{-3, 10, 2}));
  EXPECT_EQ(box.maximum, (C3DVector{1, 11, 4}));
  EXPECT_EQ(box.centre, (C3DVector{0, 0, 0}));
  // A quarter turn about z swaps the extents of x and y.
  C3DBounds turned = {{0, 0, 0}, {0, 0, 0}, {2, 1, 1}};
  C3DMatrix turn = kIdentity3DMatrix;
  RotateMatrixZ(std::numbers::pi / 2, turn);
  TransformBox(turned, turn);
  // The turn takes (x, y) to (-y, x), so y from 0 to 1 becomes x from -1 to 0.
  EXPECT_EQ(turned.minimum, (C3DVector{-1, 0, 0}));
  EXPECT_EQ(turned.maximum, (C3DVector{0, 2, 1}));
}

}  // namespace
}  // namespace scene3d
