/*
 * Does the component arithmetic on three-float vectors: scaling, bounds, interpolation, ordering
 * and cross product. Results go to a reference argument, and MakeVector is where double results
 * are narrowed to float.
 */
#include "scene3d/vector.h"

#include <cmath>
#include <initializer_list>

namespace scene3d {

namespace {

float Pick(float a, float b, bool takeA) {
  return takeA ? a : b;
}

}  // namespace

void MakeVector(double x, double y, double z, C3DVector& out) {
  out = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
}

double NormalizeVector(C3DVector& v) {
  const double x = v.x;
  const double y = v.y;
  const double z = v.z;
  // Squaring in double keeps very large or small floats from overflowing or vanishing. (3, 0, 4)
  // answers 5 and becomes (0.6, 0, 0.8).
  const double length = std::sqrt(x * x + y * y + z * z);
  if (length == 0.0) return 0.0;
  const double scale = 1.0 / length;
  MakeVector(x * scale, y * scale, z * scale, v);
  return length;
}

double ScaleVectorToUnitMax(C3DVector& v) {
  const double m =
      std::fmax(std::fabs(double{v.x}), std::fmax(std::fabs(double{v.y}), std::fabs(double{v.z})));
  if (m == 0.0) return 0.0;
  // For (2, -4, 1) the factor is 0.25 and v becomes (0.5, -1, 0.25).
  const double scale = 1.0 / m;
  MakeVector(v.x * scale, v.y * scale, v.z * scale, v);
  return scale;
}

void MinVector(const C3DVector& a, const C3DVector& b, C3DVector& out) {
  // A comparison with NaN is false, so b's component is taken then; the in-place forms keep
  // target's instead.
  out = {Pick(a.x, b.x, b.x > a.x), Pick(a.y, b.y, b.y > a.y), Pick(a.z, b.z, b.z > a.z)};
}

void MaxVector(const C3DVector& a, const C3DVector& b, C3DVector& out) {
  out = {Pick(a.x, b.x, b.x < a.x), Pick(a.y, b.y, b.y < a.y), Pick(a.z, b.z, b.z < a.z)};
}

void MinVectorInPlace(const C3DVector& source, C3DVector& target) {
  if (target.x > source.x) target.x = source.x;
  if (target.y > source.y) target.y = source.y;
  if (target.z > source.z) target.z = source.z;
}

void MaxVectorInPlace(const C3DVector& source, C3DVector& target) {
  if (target.x < source.x) target.x = source.x;
  if (target.y < source.y) target.y = source.y;
  if (target.z < source.z) target.z = source.z;
}

void LerpVector(const C3DVector& a, const C3DVector& b, double t, C3DVector& out) {
  // Widening b's component makes the whole expression double.
  MakeVector(a.x + (double{b.x} - a.x) * t, a.y + (double{b.y} - a.y) * t,
             a.z + (double{b.z} - a.z) * t, out);
}

int16_t CompareVectors(const C3DVector& a, const C3DVector& b) {
  for (const double d : {double{a.x} - b.x, double{a.y} - b.y, double{a.z} - b.z}) {
    if (d > -0.000001 && d < 0.000001) continue;
    // A NaN difference fails the tolerance test and ends here as -1.
    return d >= 0 ? 1 : -1;
  }
  return 0;
}

void CrossProduct(const C3DVector& a, const C3DVector& b, C3DVector& out) {
  // Built in a local first, because writing out directly would spoil inputs still needed when it
  // aliases a or b.
  const C3DVector r = {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  out = r;
}

}  // namespace scene3d
