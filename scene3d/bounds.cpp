/*
 * Builds and extends axis-aligned boxes and measures or reverses point arrays. A box grows from
 * the empty record or from its first point, one point at a time, and a union feeds the eight
 * corners of one box through the same single-point step. The functions keep no state, and those
 * that answer bounds work on a local copy, so input and output may be the same record.
 */
#include "scene3d/bounds.h"

#include <cfloat>

#include "scene3d/vectorarray.h"

namespace scene3d {

void SetEmptyBounds(C3DBounds& bounds) {
  bounds.minimum = {FLT_MAX, FLT_MAX, FLT_MAX};
  bounds.centre = {0, 0, 0};
  bounds.maximum = {-FLT_MAX, -FLT_MAX, -FLT_MAX};
}

void BoundsFromPoints(const C3DVector* points, uint16_t count, C3DBounds& out) {
  if (count == 0) return;
  out.minimum = points[0];
  out.maximum = points[0];
  for (uint16_t i = 1; i < count; ++i) {
    MinVectorInPlace(points[i], out.minimum);
    MaxVectorInPlace(points[i], out.maximum);
  }
}

C3DBounds& ExtendBounds(C3DBounds& out, const C3DBounds& bounds, const C3DVector& point) {
  C3DBounds r = bounds;
  // Both tests for every component: the empty record takes the first point as both ends.
  if (point.x < r.minimum.x) r.minimum.x = point.x;
  if (point.x > r.maximum.x) r.maximum.x = point.x;
  if (point.y < r.minimum.y) r.minimum.y = point.y;
  if (point.y > r.maximum.y) r.maximum.y = point.y;
  if (point.z < r.minimum.z) r.minimum.z = point.z;
  if (point.z > r.maximum.z) r.maximum.z = point.z;
  out = r;
  return out;
}

// The box b must hold at least one point: the corners of an empty record lie at plus and minus
// FLT_MAX and would stretch the result over the whole float range.
C3DBounds& UnionBoundsWithBox(C3DBounds& out, const C3DBounds& a, const C3DBounds& b) {
  C3DVector corners[8];
  GetBoundsCorners(b, corners);
  C3DBounds r = a;
  for (const C3DVector& c : corners) ExtendBounds(r, r, c);
  out = r;
  return out;
}

void GetBoundsCorners(const C3DBounds& bounds, C3DVector corners[8]) {
  const C3DVector& lo = bounds.minimum;
  const C3DVector& hi = bounds.maximum;
  corners[0] = {lo.x, lo.y, hi.z};
  corners[1] = {hi.x, lo.y, hi.z};
  corners[2] = {hi.x, hi.y, hi.z};
  corners[3] = {lo.x, hi.y, hi.z};
  corners[4] = {lo.x, lo.y, lo.z};
  corners[5] = {hi.x, lo.y, lo.z};
  corners[6] = {hi.x, hi.y, lo.z};
  corners[7] = {lo.x, hi.y, lo.z};
}

// The array is sized before Data is called, since growing may move its storage.
bool GetBoundsCornerArray(C3DVectorArray& corners, const C3DBounds& bounds) {
  if (!corners.SetSize(8)) return false;
  GetBoundsCorners(bounds, corners.Data());
  return true;
}

// For the outline (0,0), (2,0), (2,1), (0,1) the terms are 0, 2, 2 and 0, so the area is 2; the
// reverse order gives -2.
double SignedArea(const C3DVectorArray& points) {
  const uint16_t n = points.GetCount();
  double sum = 0.0;
  for (uint16_t i = 0; i < n; ++i) {
    const C3DVector& p = points[i];
    // The last point pairs with the first, which closes the outline without a repeated point.
    const C3DVector& q = points[i + 1 < n ? i + 1 : 0];
    sum += double{p.x} * q.y - double{q.x} * p.y;
  }
  return 0.5 * sum;
}

void ReverseVectorArray(C3DVectorArray& array) {
  const uint16_t n = array.GetCount();
  // Half the count is enough: the middle element of an odd count stays in place, and an empty
  // array makes no swap.
  for (uint16_t i = 0; i < n / 2; ++i) array.Swap(i, static_cast<uint16_t>(n - 1 - i));
}

}  // namespace scene3d
