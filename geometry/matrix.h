// Affine matrices of doubles and their application to integer and double points, vectors
// and rectangles. A point maps as x' = x m11 + y m21 + dx, y' = x m12 + y m22 + dy; long
// results pass through RoundToLong. Every application classifies the matrix first and
// takes a fast path for identity, translation and axis scales.
#pragma once

#include <cstdint>

#include "geometry/bounds.h"

namespace geometry {

struct BoundsD {
  double left;
  double top;
  double right;
  double bottom;
  double Width() const { return right - left; }
  double Height() const { return bottom - top; }
  PointD Centre() const { return {(left + right) / 2, (top + bottom) / 2}; }
};

struct AffineMatrix {
  double m11;
  double m12;
  double m21;
  double m22;
  double dx;
  double dy;
};

enum : int16_t {
  MATRIXKIND_IDENTITY = 0,
  MATRIXKIND_TRANSLATE = 1,
  MATRIXKIND_SCALE = 2,
  MATRIXKIND_SCALE_TRANSLATE = 3,
  MATRIXKIND_GENERAL = 4,
  MATRIXKIND_MIRROR = 5,
  MATRIXKIND_SKEW = 6,
};

inline constexpr AffineMatrix kIdentityMatrix = {1, 0, 0, 1, 0, 0};
// Values within this of their target count as equal when classifying and inverting.
inline constexpr double kMatrixEpsilon = 2.220446049250313e-16;
// Tenths of a degree per radian, inverted.
inline constexpr double kRadiansPerTenth = 0.0017453292520882224;

void SetIdentityMatrix(AffineMatrix& m);
AffineMatrix& SetMatrix(double m11, double m12, double m21, double m22, double dx, double dy,
                        AffineMatrix& m);
// dst = b applied first, then a; dst may be a or b.
void MultiplyMatrices(AffineMatrix& dst, const AffineMatrix& a, const AffineMatrix& b);
// m = old m applied first, then a; a may be m.
void PremultiplyMatrix(const AffineMatrix& a, AffineMatrix& m);
// A near-singular linear part is kept as it is; only the translation is recomputed.
void InvertMatrix(AffineMatrix& dst, const AffineMatrix& src);
void InvertMatrixLinear(AffineMatrix& dst, const AffineMatrix& src);
void RotateMatrixAbout(const PointD& centre, double radians, AffineMatrix& m);
void ScaleMatrixAbout(const PointD& centre, double sx, double sy, AffineMatrix& m);
// Appends a shear by t about centre: with alongX the linear part (1, 0, -t, 1) (x moves by
// -t y), else (1, t, 0, 1) (y moves by t x).
void ShearMatrixAbout(const PointD& centre, double t, bool alongX, AffineMatrix& m);
// Whether all six values are finite numbers.
[[nodiscard]] bool IsFiniteMatrix(const AffineMatrix& m);
// The translation and the second diagonal element, for the symbol code.
inline double GetMatrixDX(const AffineMatrix& m) {
  return m.dx;
}
inline double GetMatrixDY(const AffineMatrix& m) {
  return m.dy;
}
inline void SetMatrixDX(AffineMatrix& m, double dx) {
  m.dx = dx;
}
inline void SetMatrixDY(AffineMatrix& m, double dy) {
  m.dy = dy;
}
inline double GetMatrixM22(const AffineMatrix& m) {
  return m.m22;
}

// The 2 by 2 part of a matrix on its own: x' = x m11 + y m21, y' = x m12 + y m22.
struct LinearMatrix {
  double m11;
  double m12;
  double m21;
  double m22;
};
inline constexpr LinearMatrix kIdentityLinearMatrix = {1, 0, 0, 1};

void SetLinearMatrix(LinearMatrix& m, double m11, double m12, double m21, double m22);
// result = b applied first, then a; result may be a or b.
void MultiplyLinearMatrix(LinearMatrix& result, const LinearMatrix& a, const LinearMatrix& b);
// m = old m applied first, then a.
void AppendLinearMatrix(const LinearMatrix& a, LinearMatrix& m);
// Each appends to m: a rotation [cos, -sin, sin, cos] by radians, a scaling [sx, 0, 0, sy],
// a shear [1, 0, -factor, 1] when alongX is set, else [1, factor, 0, 1].
void RotateLinearMatrix(double radians, LinearMatrix& m);
void ScaleLinearMatrix(double sx, double sy, LinearMatrix& m);
void ShearLinearMatrix(double factor, bool alongX, LinearMatrix& m);

int16_t ClassifyMatrixLinear(const AffineMatrix& m);
int16_t ClassifyMatrix(const AffineMatrix& m);
bool IsLinearPartIdentity(const AffineMatrix& m);
bool IsIdentityMatrix(const AffineMatrix& m);
// Whether the linear part rotates (and maybe scales uniformly) without skew or mirror;
// angleOut receives the angle in tenths of a degree.
bool IsPureRotation(int16_t& angleOut, const AffineMatrix& m);
bool IsPureRotationStrict(int16_t& angleOut, const AffineMatrix& m);
int16_t ClassifyMatrixLinearExtended(int16_t& angleOut, const AffineMatrix& m);
int16_t ClassifyMatrixLinearExtendedAxes(int16_t& angleOut, const AffineMatrix& m);
int16_t ClassifyMatrixExtended(int16_t& angleOut, const AffineMatrix& m);
int16_t ClassifyMatrixExtendedAxes(int16_t& angleOut, const AffineMatrix& m);

// In place. A general matrix maps a rectangle to its mapped top-left corner plus the
// lengths of its mapped top and left edges, not to the bounding box of the image.
void TransformPoints(PointL* points, uint16_t count, const AffineMatrix& m);
void TransformDoublePoints(PointD* points, uint16_t count, const AffineMatrix& m);
void TransformRect(BoundsL& rect, const AffineMatrix& m);
void TransformDoubleRect(BoundsD& rect, const AffineMatrix& m);
void TransformVectors(PointL* vectors, uint16_t count, const AffineMatrix& m);
void TransformDoubleVectors(PointD* vectors, uint16_t count, const AffineMatrix& m);
void TransformRectLinear(BoundsL& rect, const AffineMatrix& m);
void TransformDoubleRectLinear(BoundsD& rect, const AffineMatrix& m);

void TransformPointsInverse(PointL* points, uint16_t count, const AffineMatrix& m);
void TransformDoublePointsInverse(PointD* points, uint16_t count, const AffineMatrix& m);
void TransformRectInverse(BoundsL& rect, const AffineMatrix& m);
void TransformDoubleRectInverse(BoundsD& rect, const AffineMatrix& m);
void TransformVectorsInverse(PointL* vectors, uint16_t count, const AffineMatrix& m);
void TransformDoubleVectorsInverse(PointD* vectors, uint16_t count, const AffineMatrix& m);
void TransformRectLinearInverse(BoundsL& rect, const AffineMatrix& m);
void TransformDoubleRectLinearInverse(BoundsD& rect, const AffineMatrix& m);

// The bounding box of the rectangle's four mapped corners (through the inverse for the
// second); an empty rectangle stays as it is.
BoundsL TransformRectBounds(const BoundsL& rect, const AffineMatrix& m);
BoundsL TransformRectBoundsInverse(const BoundsL& rect, const AffineMatrix& m);
// The same through the linear part alone (the translation left out), or its inverse.
BoundsL TransformRectBoundsLinear(const BoundsL& rect, const AffineMatrix& m);
BoundsL TransformRectBoundsLinearInverse(const BoundsL& rect, const AffineMatrix& m);
// The same in doubles, for any rectangle: the extremes of its four corners mapped through m.
BoundsD TransformDoubleRectBounds(const BoundsD& rect, const AffineMatrix& m);

// Conversions between integer and double points; to integers by truncation toward
// zero, clamped to the coordinate range.
PointD PointDFromPointL(const PointL& p);
PointL PointLFromPointD(const PointD& p);
BoundsD BoundsDFromBoundsL(const BoundsL& b);
// Rotates m by an angle in tenths of a degree about centre (RotateMatrixAbout);
// an angle above 1800 is taken as the angle minus 3600.
void RotateMatrixTenths(AffineMatrix& m, int16_t tenths, const PointD& centre);

}  // namespace geometry
