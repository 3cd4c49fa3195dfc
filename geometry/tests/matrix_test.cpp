/*
 * Checks affine matrices: their classification, product and inverse, and their effect on points,
 * vectors and rectangles. The six numbers stand for m11, m12, m21, m22, dx, dy, with x' = m11*x +
 * m21*y + dx and y' = m12*x + m22*y + dy. Transformed integer points are rounded and limited to
 * the range, so they are compared exactly; matrices and double results are compared as floating
 * point. Angles are in tenths of a degree, except that RotateMatrixAbout takes radians.
 */
#include "geometry/matrix.h"

#include <gtest/gtest.h>

#include <cmath>

namespace geometry {
namespace {

// EXPECT_DOUBLE_EQ allows a difference of a few units in the last place, so results that took
// another order of arithmetic still match.
void ExpectMatrix(const AffineMatrix& m, const AffineMatrix& want) {
  EXPECT_DOUBLE_EQ(m.m11, want.m11);
  EXPECT_DOUBLE_EQ(m.m12, want.m12);
  EXPECT_DOUBLE_EQ(m.m21, want.m21);
  EXPECT_DOUBLE_EQ(m.m22, want.m22);
  EXPECT_DOUBLE_EQ(m.dx, want.dx);
  EXPECT_DOUBLE_EQ(m.dy, want.dy);
}

TEST(Matrix, Classify) {
  struct Case {
    AffineMatrix m;
    int16_t kind;
  };
  // Kind 0 is the identity, 1 a translation, 2 a scale, 3 both, and 4 a matrix with off-diagonal
  // terms. An off-diagonal 1e-16 still counts as zero here and 1e-15 does not, whereas
  // IsIdentityMatrix below compares without that tolerance.
  const Case cases[] = {{{1, 0, 0, 1, 0, 0}, 0},     {{1, 0, 0, 1, 0.5, 0}, 1},
                        {{2, 0, 0, 1, 0, 0}, 2},     {{2, 0, 0, 1, 0, -1}, 3},
                        {{1, 1e-16, 0, 1, 0, 0}, 0}, {{1, 1e-15, 0, 1, 0, 0}, 4},
                        {{0, -1, 1, 0, 7, 7}, 4}};
  for (const Case& c : cases) EXPECT_EQ(ClassifyMatrix(c.m), c.kind);
  EXPECT_TRUE(IsIdentityMatrix(kIdentityMatrix));
  EXPECT_FALSE(IsIdentityMatrix({1, 1e-16, 0, 1, 0, 0}));
  EXPECT_TRUE(IsLinearPartIdentity({1, 0, 0, 1, 3, 0}));
}

TEST(Matrix, ExtendedClassification) {
  struct Case {
    AffineMatrix m;
    int16_t kind, angle, axesKind, axesAngle;
  };
  // The angle follows from m11 and -m12: for {1, 0.5, 0, 1} it is atan2(-0.5, 1), about -26.57
  // degrees, which wraps to 333.43 and so 3334. The axes variant reports half turns and mirrors
  // alike as kind 5 with angle 0.
  const Case cases[] = {
      {{-1, 0, 0, -1, 0, 0}, 4, 1800, 5, 0},    {{-1, 0, 0, 1, 0, 0}, 5, 1800, 5, 0},
      {{1, 0.5, 0, 1, 0, 0}, 6, 3334, 6, 3334}, {{1, 0, 0, 1, 0, 0}, 0, -1, 0, 0},
      {{2, 0, 0, 2, 0, 0}, 2, -1, 2, 0},        {{2, 0, 0, 2, 1, 0}, 3, -1, 3, 0},
      {{0, -2, 2, 0, 0, 0}, 4, 900, 4, 900},
  };
  for (const Case& c : cases) {
    int16_t angle = -1;
    EXPECT_EQ(ClassifyMatrixExtended(angle, c.m), c.kind);
    EXPECT_EQ(angle, c.angle);
    // The reset to -1 shows who writes the angle: without a rotation the first function leaves it
    // alone, while the axes variant stores 0.
    angle = -1;
    EXPECT_EQ(ClassifyMatrixExtendedAxes(angle, c.m), c.axesKind);
    EXPECT_EQ(angle, c.axesAngle);
  }
  int16_t angle = 0;
  const double r = 30 * M_PI / 180;
  EXPECT_TRUE(
      IsPureRotationStrict(angle, {std::cos(r), -std::sin(r), std::sin(r), std::cos(r), 0, 0}));
  EXPECT_EQ(angle, 300);
}

TEST(Matrix, MultiplyInvertAndCompose) {
  AffineMatrix inv;
  InvertMatrix(inv, {2, 0, 0, 4, 10, 20});
  ExpectMatrix(inv, {0.5, 0, 0, 0.25, -5, -5});
  // A singular matrix has no inverse; the result is all zeros, the translation included.
  InvertMatrix(inv, {0, 0, 0, 0, 3, 4});
  ExpectMatrix(inv, {0, 0, 0, 0, 0, 0});
  AffineMatrix same{2, 0, 0, 4, 10, 20};
  InvertMatrix(same, same);
  ExpectMatrix(same, {0.5, 0, 0, 0.25, -5, -5});

  // b first, then a; the destination may alias either input.
  const AffineMatrix a{2, 0, 0, 2, 0, 0}, b{1, 0, 0, 1, 5, 0};
  AffineMatrix d;
  MultiplyMatrices(d, a, b);
  // The order shows in dx: shifting by 5 and then doubling gives 10, while doubling first would
  // leave 5.
  ExpectMatrix(d, {2, 0, 0, 2, 10, 0});
  AffineMatrix m = b;
  PremultiplyMatrix(a, m);
  ExpectMatrix(m, d);
  m = a;
  PremultiplyMatrix(m, m);
  ExpectMatrix(m, {4, 0, 0, 4, 0, 0});

  // Premultiplying equals applying the old matrix and then a.
  const AffineMatrix rot{0.6, -0.8, 0.8, 0.6, 3, -2};
  m = {1.5, 0.25, -0.5, 2, 100, 50};
  PointL p1[1] = {{1234, -567}}, p2[1] = {{1234, -567}};
  TransformPoints(p1, 1, m);
  TransformPoints(p1, 1, rot);
  PremultiplyMatrix(rot, m);
  TransformPoints(p2, 1, m);
  // p1 was rounded to integers twice and p2 once, so they may differ by one unit.
  EXPECT_NEAR(p1[0].x, p2[0].x, 1);
  EXPECT_NEAR(p1[0].y, p2[0].y, 1);

  AffineMatrix r = kIdentityMatrix;
  RotateMatrixAbout({10, 10}, 900 * kRadiansPerTenth, r);
  PointL q[1] = {{20, 10}};
  TransformPoints(q, 1, r);
  // The offset from the centre, (10, 0), turns to (0, -10), which puts the point at (10, 0).
  EXPECT_EQ(q[0], (PointL{10, 0}));
  AffineMatrix s = kIdentityMatrix;
  ScaleMatrixAbout({10, 10}, 2, 3, s);
  q[0] = {20, 20};
  TransformPoints(q, 1, s);
  // Only the offset (10, 10) is scaled, to (20, 30); adding the centre back gives (30, 40).
  EXPECT_EQ(q[0], (PointL{30, 40}));
}

TEST(Matrix, TransformPointsRoundsAndClamps) {
  struct Case {
    AffineMatrix m;
    PointL in, want;
  };
  // Halves round away from zero: 1.5 gives 2 and -1.5 gives -2. The lower limit is -0x7FFFFFFF,
  // one above the smallest 32-bit value, so that the limits are symmetric.
  const Case cases[] = {
      {{0.5, 0, 0, 0.5, 0, 0}, {3, -3}, {2, -2}},
      {{1, 0, 0, 1, 0.5, -0.5}, {0, 0}, {1, -1}},
      {{1, 0, 0, 1, 0, 0}, {7, 8}, {7, 8}},
      {{2, 0, 0, 3, 0.25, 0}, {1, 1}, {2, 3}},
      {{0, 1, 1, 0, 0, 0}, {5, 9}, {9, 5}},
      {{3, 0.5, 0, 3, 0, 0}, {2000000000, 0}, {0x7FFFFFFF, 1000000000}},
      {{-3, 0.5, 0, 3, 0, 0}, {2000000000, 0}, {-0x7FFFFFFF, 1000000000}},
      // The translation path saturates rather than wrapping.
      {{1, 0, 0, 1, 100, 0}, {0x7FFFFFF0, 0}, {0x7FFFFFFF, 0}},
  };
  for (const Case& c : cases) {
    PointL p[1] = {c.in};
    TransformPoints(p, 1, c.m);
    EXPECT_EQ(p[0], c.want);
    PointD d[1] = {{double(c.in.x), double(c.in.y)}};
    TransformDoublePoints(d, 1, c.m);
    // The double path neither rounds nor limits by itself; RoundToLong does both, as 6e9 must come
    // out as 0x7FFFFFFF.
    EXPECT_EQ(RoundToLong(d[0].x), c.want.x);
  }
  // Vectors ignore the translation; inverse twins undo the forward map.
  PointL v[1] = {{10, 20}};
  TransformVectors(v, 1, {2, 0, 0, 2, 99, 99});
  EXPECT_EQ(v[0], (PointL{20, 40}));
  TransformVectorsInverse(v, 1, {2, 0, 0, 2, 99, 99});
  EXPECT_EQ(v[0], (PointL{10, 20}));
  PointL p[1] = {{10, 20}};
  TransformPointsInverse(p, 1, {2, 0, 0, 4, 10, 20});
  EXPECT_EQ(p[0], (PointL{0, 0}));
}

TEST(Matrix, TransformRect) {
  struct Case {
    AffineMatrix m;
    BoundsL in, want;
  };
  // A matrix with off-diagonal terms moves the top left corner and keeps the size. In the last
  // case (10, 0) goes to (6, -8), and 100 by 50 added to it gives (106, 42). A mirror swaps the
  // sides back, so that left stays below right.
  const Case cases[] = {
      {{0, -1, 1, 0, 0, 0}, {0, 0, 100, 50}, {0, 0, 100, 50}},
      {{1, 0, 0, 1, 5, -5}, {0, 0, 10, 10}, {5, -5, 15, 5}},
      {{-1, 0, 0, 2, 0, 0}, {0, 0, 10, 10}, {-10, 0, 0, 20}},
      {{0, 1, -1, 0, 0, 0}, {0, 0, 100, 50}, {0, 0, 100, 50}},
      {{0.6, -0.8, 0.8, 0.6, 0, 0}, {10, 0, 110, 50}, {6, -8, 106, 42}},
  };
  for (const Case& c : cases) {
    BoundsL r = c.in;
    TransformRect(r, c.m);
    EXPECT_EQ(r, c.want);
    BoundsD d{double(c.in.left), double(c.in.top), double(c.in.right), double(c.in.bottom)};
    TransformDoubleRect(d, c.m);
    EXPECT_DOUBLE_EQ(d.left, c.want.left);
    EXPECT_DOUBLE_EQ(d.bottom, c.want.bottom);
  }
  BoundsL r{0, 0, 10, 10};
  TransformRectLinear(r, {2, 0, 0, 2, 50, 50});
  EXPECT_EQ(r, (BoundsL{0, 0, 20, 20}));
  TransformRectInverse(r, {2, 0, 0, 2, 0, 0});
  EXPECT_EQ(r, (BoundsL{0, 0, 10, 10}));
}

TEST(Matrix, PointConversionsTruncateAndClamp) {
  // Unlike TransformPoints, this conversion cuts the fraction off towards zero: -2.7 becomes -2
  // and 3.9 becomes 3.
  EXPECT_EQ(PointLFromPointD(PointD{-2.7, 3.9}), (PointL{-2, 3}));
  EXPECT_EQ(PointLFromPointD(PointD{1e12, -1e12}), (PointL{kMaxCoord, kMinCoord}));
  const PointD d = PointDFromPointL(PointL{-5, 0x7FFFFFFF});
  EXPECT_EQ(d.x, -5.0);
  EXPECT_EQ(d.y, 2147483647.0);
}

TEST(Matrix, RotateMatrixTenthsTurnsAboutTheCentre) {
  // 900 tenths turn a point a quarter turn up the page about the centre; angles
  // above 1800 count from -3600, so 2700 is the turn of -900.
  struct Case {
    int16_t tenths;
    PointD centre;
    PointL point, expected;
  };
  const Case cases[] = {
      {0, {0, 0}, {20, 0}, {20, 0}},      {900, {0, 0}, {20, 0}, {0, -20}},
      {900, {10, 0}, {20, 0}, {10, -10}}, {-900, {10, 0}, {20, 0}, {10, 10}},
      {2700, {10, 0}, {20, 0}, {10, 10}}, {1800, {10, 5}, {20, 0}, {0, 10}},
      {450, {0, 0}, {100, 0}, {71, -71}}, {3600, {0, 0}, {20, 7}, {20, 7}},
  };
  for (const Case& c : cases) {
    AffineMatrix m = kIdentityMatrix;
    RotateMatrixTenths(m, c.tenths, c.centre);
    PointL p = c.point;
    TransformPoints(&p, 1, m);
    EXPECT_EQ(p, c.expected) << c.tenths;
  }
  AffineMatrix m = kIdentityMatrix, n = kIdentityMatrix;
  RotateMatrixTenths(m, 2700, PointD{3, 4});
  RotateMatrixTenths(n, -900, PointD{3, 4});
  // 2700 - 3600 = -900, so the matrices themselves agree, not just the rounded points.
  ExpectMatrix(m, n);
}

}  // namespace
}  // namespace geometry
