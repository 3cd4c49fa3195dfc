/*
 * Does the integer arithmetic on points and inclusive rectangles: union and intersection, scaling
 * and rounding, square roots and distances, merging of points, and moves. Bounds are gathered by
 * starting from the value InitEmptyBounds writes and widening it with UnionBounds or
 * ExtendBoundsByPoints. Sqrt32 and the two-word Sqrt64 both rest on the digit-by-digit Sqrt64,
 * while PointDistanceXY corrects a floating-point estimate instead. Plain moves wrap and the
 * clamped ones saturate, so the two kinds are not interchangeable near the ends of the range. The
 * only state kept between calls is the rectangle behind GlobalBounds.
 */
#include "geometry/bounds.h"

#include <cmath>
#include <cstring>
#include <utility>

namespace geometry {

bool InitEmptyBounds(BoundsL& bounds) {
  bounds = kEmptyBounds;
  return true;
}

bool UnionBounds(const BoundsL& a, const BoundsL& b, BoundsL& out) {
  // Each coordinate is read from both inputs before it is written, so out may alias.
  int32_t v = a.right > b.right ? a.right : b.right;
  out.right = v;
  v = a.left < b.left ? a.left : b.left;
  out.left = v;
  v = a.top < b.top ? a.top : b.top;
  out.top = v;
  v = a.bottom > b.bottom ? a.bottom : b.bottom;
  out.bottom = v;
  // Emptiness is judged on the result alone. An inverted input other than kEmptyBounds still
  // counts: left 10 with right 5 can pull either edge outwards.
  return !IsRectEmptyL(out);
}

bool RectsOverlap(const BoundsL& a, const BoundsL& b, BoundsL& out) {
  // The comparisons are strict, so a right edge of 10 meets a left edge of 10 and the intersection
  // is one unit column with left = right = 10.
  if (b.right < a.left || a.right < b.left || a.top > b.bottom || a.bottom < b.top) {
    out = kEmptyBounds;
    return false;
  }
  int32_t v = a.left > b.left ? a.left : b.left;
  out.left = v;
  v = a.top > b.top ? a.top : b.top;
  out.top = v;
  v = a.right < b.right ? a.right : b.right;
  out.right = v;
  v = a.bottom < b.bottom ? a.bottom : b.bottom;
  out.bottom = v;
  return true;
}

void ExtendBoundsByPoints(BoundsL& bounds, const PointL* points, uint16_t count) {
  for (uint16_t i = 0; i < count; ++i) {
    const PointL& p = points[i];
    // Both sides are tested separately, without else: the first point added to kEmptyBounds has to
    // set left and right at once.
    if (p.x < bounds.left) bounds.left = p.x;
    if (p.x > bounds.right) bounds.right = p.x;
    if (p.y < bounds.top) bounds.top = p.y;
    if (p.y > bounds.bottom) bounds.bottom = p.y;
  }
}

PointL GetRectAnchor(uint16_t anchor, const BoundsL& r) {
  // Code 0x21 gives h = 2 and v = 1, the middle of the right edge. h is not masked, so any higher
  // bit selects the centre.
  const uint16_t v = anchor & 0x0F, h = anchor >> 4;
  const int32_t x = h == 0 ? r.left : h == 2 ? r.right : int32_t((int64_t(r.left) + r.right) / 2);
  const int32_t y = v == 0 ? r.top : v == 2 ? r.bottom : int32_t((int64_t(r.top) + r.bottom) / 2);
  return PointL{x, y};
}

int32_t MulDivRound(int32_t a, int32_t b, int32_t d) {
  const bool negative = ((a < 0) != (b < 0)) != (d < 0);
  // Negating after widening to unsigned gives the true magnitude even for -2^31. Working on
  // magnitudes lets one added half divisor round both signs alike: -7 * 1 / 2 becomes (7 + 1) / 2
  // = 4, then -4.
  const uint64_t ua = a < 0 ? 0 - static_cast<uint64_t>(a) : static_cast<uint64_t>(a);
  const uint64_t ub = b < 0 ? 0 - static_cast<uint64_t>(b) : static_cast<uint64_t>(b);
  const uint64_t ud = d < 0 ? 0 - static_cast<uint64_t>(d) : static_cast<uint64_t>(d);
  const uint64_t product = ua * ub;  // at most 2^62
  if (ud == 0) {
    if (product == 0) return 0;
    return ((a < 0) != (b < 0)) ? kMinCoord : kMaxCoord;
  }
  const uint64_t q = (product + ud / 2) / ud;
  if (q > static_cast<uint64_t>(kMaxCoord)) return negative ? kMinCoord : kMaxCoord;
  const int32_t r = static_cast<int32_t>(q);
  return negative ? -r : r;
}

int32_t RoundToLong(double v) {
  if (v > 2147483647.0) return kMaxCoord;
  if (v < -2147483647.0) return kMinCoord;
  // NaN fails both comparisons above and must be caught here, before the cast.
  if (!(v == v)) return 0;
  return static_cast<int32_t>(v >= 0 ? v + 0.5 : v - 0.5);
}

int32_t TruncToLong(double v) {
  if (v > 2147483647.0) return kMaxCoord;
  if (v < -2147483647.0) return kMinCoord;
  if (!(v == v)) return 0;
  return static_cast<int32_t>(v);
}

int32_t RoundToDevice(double v) {
  // Compared before the conversion: a NaN or a value beyond 64 bits must never be cast.
  if (!(v == v)) return 0;
  if (v >= kDeviceCoordMax) return kDeviceCoordMax;
  if (v <= kDeviceCoordMin) return kDeviceCoordMin;
  return ClampToDevice(static_cast<int64_t>(v >= 0 ? v + 0.5 : v - 0.5));
}

uint64_t Sqrt64(uint64_t n) {
  // Restoring digit-by-digit root of n * 2^64, two radicand bits per step.
  using u128 = unsigned __int128;
  const u128 radicand = static_cast<u128>(n) << 64;
  u128 remainder = 0;
  u128 root = 0;
  for (int step = 63; step >= 0; --step) {
    remainder = (remainder << 2) | ((radicand >> (2 * step)) & 3);
    // Appending a 1 bit to root r raises its square by (2r + 1)^2 - (2r)^2 = 4r + 1, which is
    // trial. For n = 2 the first bits come out as 1, 0, 1, that is 1.25 on the way to 1.414.
    const u128 trial = (root << 2) | 1;
    root <<= 1;
    if (remainder >= trial) {
      remainder -= trial;
      root |= 1;
    }
  }
  return static_cast<uint64_t>(root);
}

void Sqrt64(uint32_t high, uint32_t low, uint32_t out[2]) {
  const uint64_t r = Sqrt64((uint64_t{high} << 32) | low);
  out[0] = static_cast<uint32_t>(r);
  out[1] = static_cast<uint32_t>(r >> 32);
}

uint32_t Sqrt32(uint32_t v) {
  // The root of a value below 2^32 is below 2^16, so bits 16 to 47 hold all of it.
  return static_cast<uint32_t>(Sqrt64(v) >> 16);
}

namespace {

using u128 = unsigned __int128;

// floor(sqrt(s)) for s below 2^66: a double estimate corrected exactly.
uint64_t IntegerRoot(u128 s) {
  // A double holds 53 significant bits, fewer than s may need, so the estimate can miss in either
  // direction. The two loops restore r * r <= s < (r + 1) * (r + 1).
  uint64_t r = static_cast<uint64_t>(std::sqrt(static_cast<double>(s)));
  while (static_cast<u128>(r) * r > s) --r;
  while (static_cast<u128>(r + 1) * (r + 1) <= s) ++r;
  return r;
}

}  // namespace

uint32_t PointDistanceXY(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  const int64_t dx = int64_t{x1} - x2;
  const int64_t dy = int64_t{y1} - y2;
  const u128 s = static_cast<u128>(static_cast<uint64_t>(dx < 0 ? -dx : dx)) *
                     static_cast<uint64_t>(dx < 0 ? -dx : dx) +
                 static_cast<u128>(static_cast<uint64_t>(dy < 0 ? -dy : dy)) *
                     static_cast<uint64_t>(dy < 0 ? -dy : dy);
  // Rounding up from one half: sqrt(s) >= r + 1/2 exactly when s > r * r + r.
  const uint64_t r = IntegerRoot(s);
  // Offsets 2 and 2 give s = 8 and r = 2; 8 > 6, so the distance 2.83 becomes 3.
  const uint64_t rounded = r + (s > static_cast<u128>(r) * r + r ? 1 : 0);
  return rounded > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(rounded);
}

uint16_t RemoveRepeatedPoints(PointL* points, uint16_t count) {
  if (count <= 1) return count;
  uint16_t write = 1;
  for (uint16_t read = 1; read < count; ++read) {
    // The comparison is with the last kept point, so only neighbouring repeats go: A A B A becomes
    // A B A.
    if (points[read] == points[write - 1]) continue;
    points[write++] = points[read];
  }
  return write;
}

uint16_t PrependPointMerged(PointL* lastSlot, int32_t x, int32_t y, uint16_t count) {
  const PointL p{x, y};
  if (count == 0) {
    *lastSlot = p;
    return 1;
  }
  PointL* first = lastSlot - (count - 1);
  if (*first == p) return count;
  // The run is read outwards, from the second point to the first. With (5, 0), (9, 0) stored,
  // prepending (2, 0) continues 9 to 5 and overwrites (5, 0).
  if (count >= 2 && ContinuesRun(first[1], first[0], p)) {
    *first = p;
    return count;
  }
  // The new point goes one slot below the current first, so the caller must own that slot.
  first[-1] = p;
  return static_cast<uint16_t>(count + 1);
}

void PointDifference(PointL& out, const PointL& a, const PointL& b) {
  // The subtraction is done unsigned because signed overflow is undefined, while unsigned
  // arithmetic wraps.
  out.x = int32_t(uint32_t(b.x) - uint32_t(a.x));
  out.y = int32_t(uint32_t(b.y) - uint32_t(a.y));
}

void AddPointL(const PointL& v, PointL& p) {
  p.x = int32_t(uint32_t(p.x) + uint32_t(v.x));
  p.y = int32_t(uint32_t(p.y) + uint32_t(v.y));
}

void OffsetPoints(const PointL& vector, uint16_t first, uint16_t count, PointL* points) {
  if (!points) return;
  // A 32-bit index lets first + count pass 65535 without wrapping.
  for (uint32_t i = first; i < uint32_t(first) + count; ++i) AddPointL(vector, points[i]);
}

void OffsetRectL(const PointL& v, BoundsL& r) {
  r.left = int32_t(uint32_t(r.left) + uint32_t(v.x));
  r.right = int32_t(uint32_t(r.right) + uint32_t(v.x));
  r.top = int32_t(uint32_t(r.top) + uint32_t(v.y));
  r.bottom = int32_t(uint32_t(r.bottom) + uint32_t(v.y));
}

PointL OffsetPointClamped(const PointL& v, const PointL& p) {
  return PointL{ClampToLong(int64_t{p.x} + v.x), ClampToLong(int64_t{p.y} + v.y)};
}

void OffsetRectClamped(const PointL& v, BoundsL& r) {
  // Each edge saturates separately, so a rectangle pushed against the limit shrinks instead of
  // keeping its size.
  r.left = ClampToLong(int64_t{r.left} + v.x);
  r.right = ClampToLong(int64_t{r.right} + v.x);
  r.top = ClampToLong(int64_t{r.top} + v.y);
  r.bottom = ClampToLong(int64_t{r.bottom} + v.y);
}

PointL* RectTopLeft(BoundsL& r) {
  // This relies on left and top being adjacent in PointL's order, as right and bottom are for
  // RectBottomRight. Writes through the pointer change r itself.
  return reinterpret_cast<PointL*>(&r.left);
}
PointL* RectBottomRight(BoundsL& r) {
  return reinterpret_cast<PointL*>(&r.right);
}
PointL RectTopRight(const BoundsL& r) {
  return PointL{r.right, r.top};
}
PointL RectBottomLeft(const BoundsL& r) {
  return PointL{r.left, r.bottom};
}

int32_t ClampedRectWidthL(const BoundsL& r) {
  const int64_t w = int64_t(r.right) - r.left;
  return w < 0 ? 0 : ClampToLong(w);
}

int32_t ClampedRectHeightL(const BoundsL& r) {
  const int64_t h = int64_t(r.bottom) - r.top;
  return h < 0 ? 0 : ClampToLong(h);
}

bool RectsOverlap(const BoundsL& a, const BoundsL& b) {
  return a.right >= b.left && b.right >= a.left && a.bottom >= b.top && b.bottom >= a.top;
}

void NormalizeRect(BoundsL& r) {
  // kEmptyBounds is inverted too, so normalizing it yields the whole coordinate range, not an
  // empty rectangle.
  if (r.left > r.right) std::swap(r.left, r.right);
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
}

int32_t ScalePercent(int32_t value, int16_t percent) {
  // A 64-bit product: a 32-bit one wraps once value times percent passes 2^31.
  const int64_t p = int64_t(value) * percent;
  // The half is added away from zero before the truncating division: 5 at 50 percent gives (250 +
  // 50) / 100 = 3, and -5 gives -3.
  const int64_t q = (p >= 0 ? p + 50 : p - 50) / 100;
  return ClampToLong(q);
}

BoundsL& GlobalBounds() {
  // Set empty on the first call only; afterwards the contents persist across callers until
  // EmptyGlobalBounds resets them.
  static BoundsL bounds = kEmptyBounds;
  return bounds;
}

void EmptyGlobalBounds() {
  InitEmptyBounds(GlobalBounds());
}

}  // namespace geometry
