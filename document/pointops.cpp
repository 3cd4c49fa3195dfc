/*
 * Does wrapping, clamping and rounding arithmetic on points and rectangles, and manages the
 * transform records of an array. Moves and differences wrap at 32 bits, while sizes and
 * percentages are worked out in 64 bits and then clamped. Lookups in a transform array give the
 * shared identity record when there is no entry, so callers get a usable reference without a check
 * of their own.
 */
#include "document/pointops.h"

#include <cmath>
#include <cstring>

namespace document {

PointL& SetPointL(PointL& p, int32_t x, int32_t y) {
  p.x = x;
  p.y = y;
  return p;
}

void SetPointD(PointD& p, double x, double y) {
  p.x = x;
  p.y = y;
}

void PointDFromPointL(PointD& out, const PointL& p) {
  out.x = p.x;
  out.y = p.y;
}

void PointLFromPointD(PointL& out, const PointD& p) {
  out.x = geometry::TruncToLong(p.x);
  out.y = geometry::TruncToLong(p.y);
}

void ZeroPoint(PointL& p) { p.x = p.y = 0; }
void CopyPoint(PointL& dst, const PointL& src) { dst = src; }

// Subtracting as unsigned makes a difference that is too large wrap; the same subtraction on
// signed values would be undefined. The moves below add in unsigned for the same reason.
void PointDifference(PointL& out, const PointL& a, const PointL& b) {
  out.x = int32_t(uint32_t(b.x) - uint32_t(a.x));
  out.y = int32_t(uint32_t(b.y) - uint32_t(a.y));
}

void AddPointL(const PointL& v, PointL& p) {
  p.x = int32_t(uint32_t(p.x) + uint32_t(v.x));
  p.y = int32_t(uint32_t(p.y) + uint32_t(v.y));
}

void OffsetPoints(const PointL& vector, uint16_t first, uint16_t count, PointL* points) {
  if (!points) return;
  // The index is 32 bits wide so that the end of the range cannot wrap: first 65000 with count
  // 1000 runs up to 65999.
  for (uint32_t i = first; i < uint32_t(first) + count; ++i) AddPointL(vector, points[i]);
}

void OffsetRectL(const PointL& v, BoundsL& r) {
  r.left = int32_t(uint32_t(r.left) + uint32_t(v.x));
  r.right = int32_t(uint32_t(r.right) + uint32_t(v.x));
  r.top = int32_t(uint32_t(r.top) + uint32_t(v.y));
  r.bottom = int32_t(uint32_t(r.bottom) + uint32_t(v.y));
}

PointL* RectTopLeft(BoundsL& r) { return reinterpret_cast<PointL*>(&r.left); }
PointL* RectBottomRight(BoundsL& r) { return reinterpret_cast<PointL*>(&r.right); }
void RectTopRight(PointL& out, const BoundsL& r) { SetPointL(out, r.right, r.top); }
void RectBottomLeft(PointL& out, const BoundsL& r) { SetPointL(out, r.left, r.bottom); }

int32_t RectWidthL(const BoundsL& r) {
  // Edges at -2000000000 and 2000000000 differ by 4000000000, which only the 64-bit difference can
  // hold.
  int64_t w = int64_t(r.right) - r.left;
  return w < 0 ? 0 : geometry::ClampToLong(w);
}

int32_t RectHeightL(const BoundsL& r) {
  int64_t h = int64_t(r.bottom) - r.top;
  return h < 0 ? 0 : geometry::ClampToLong(h);
}

int16_t RectsOverlap(const BoundsL& a, const BoundsL& b) {
  return a.right >= b.left && b.right >= a.left && a.bottom >= b.top && b.bottom >= a.top;
}

// Rectangles that merely touch still give 1, with a result of no width or height: 0 to 10 and 10
// to 20 leave left and right both at 10.
int16_t IntersectBoundsInPlace(const BoundsL& other, BoundsL& r) {
  if (!RectsOverlap(other, r)) {
    r = geometry::kEmptyBounds;
    return 0;
  }
  r.left = MaxL(r.left, other.left);
  r.top = MaxL(r.top, other.top);
  r.right = MinL(r.right, other.right);
  r.bottom = MinL(r.bottom, other.bottom);
  return 1;
}

void NormalizeRect(BoundsL& r) {
  if (r.left > r.right) std::swap(r.left, r.right);
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
}

int32_t ScalePercent(int32_t value, int16_t percent) {
  // A 64-bit product: the 32-bit one of the original wrapped for large values.
  int64_t p = int64_t(value) * percent;
  // Division drops the fraction, so half the divisor is added away from zero first: 5 at 50
  // percent is 250, then 300 / 100 = 3, and -5 gives -3.
  int64_t q = (p >= 0 ? p + 50 : p - 50) / 100;
  return geometry::ClampToLong(q);
}

void RotateMatrixTenths(AffineMatrix& m, int16_t tenths, const PointD& centre) {
  // 2700 tenths becomes -900, the same direction by the shorter turn; 1800 itself stays.
  int32_t a = tenths > 1800 ? tenths - 3600 : tenths;
  geometry::RotateMatrixAbout(centre, a * geometry::kRadiansPerTenth, m);
}

void InitTransformCopy(TransformRecord& destination, const TransformRecord& source) {
  // The record must be constructed before CopyTransform writes into it.
  geometry::ConstructTransformRecord(destination);
  geometry::CopyTransform(source, destination);
}

int16_t TransformHasExtras(const TransformRecord& record) {
  return !geometry::TransformExtrasEmpty(record.warps);
}

void DestroyTransformArray(TransformArray& array) {
  while (!array.empty()) {
    if (array.back()) geometry::DestroyTransformRecord(*array.back());
    array.pop_back();
  }
}

const TransformRecord& TransformArrayAt(uint16_t index, const TransformArray& array) {
  // An empty slot counts like an index past the end.
  if (index >= array.size() || !array[index]) return geometry::IdentityTransformRecord();
  return *array[index];
}

const TransformRecord& TransformArrayLast(const TransformArray& array) {
  if (array.empty()) return geometry::IdentityTransformRecord();
  return TransformArrayAt(uint16_t(array.size() - 1), array);
}

void ClearRecordOf26Bytes(void* record) {
  if (record) std::memset(record, 0, 26);
}

}  // namespace document
