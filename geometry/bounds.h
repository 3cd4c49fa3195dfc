// Integer points and rectangles, the rounding rules of scaled integer products,
// distances, and the merging of redundant points in point arrays. Every other
// geometry module stands on these.
#pragma once

#include <cstdint>

namespace geometry {

// A point in internal units (or device units); arrays of points are contiguous.
struct PointL {
  int32_t x;
  int32_t y;
  friend bool operator==(const PointL&, const PointL&) = default;
};

// A point in double precision: the exact form of a mapped or evaluated point.
struct PointD {
  double x;
  double y;
};

// An inclusive rectangle: it holds left <= x <= right and top <= y <= bottom, and is
// empty exactly when right < left or bottom < top.
struct BoundsL {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
  friend bool operator==(const BoundsL&, const BoundsL&) = default;
};

// The empty rectangle's values: every coordinate lies inside them, so the first union
// or extension yields exactly the rectangle or point added.
inline constexpr int32_t kEmptyBoundsLow = 0x7FFFFFFF;
inline constexpr int32_t kEmptyBoundsHigh = -0x7FFFFFFF;  // 0x80000001
inline constexpr BoundsL kEmptyBounds = {kEmptyBoundsLow, kEmptyBoundsLow, kEmptyBoundsHigh,
                                         kEmptyBoundsHigh};

// The range every rounded coordinate is clamped to.
inline constexpr int32_t kMaxCoord = 0x7FFFFFFF;
inline constexpr int32_t kMinCoord = -0x7FFFFFFF;

bool InitEmptyBounds(BoundsL& bounds);
inline bool IsRectEmptyL(const BoundsL& b) {
  return b.right < b.left || b.bottom < b.top;
}
// Width and height without the +1 of the inclusive edge, as 32-bit values; the difference
// wraps (as the 32-bit subtraction always did) rather than overflowing.
inline int32_t RectWidthL(const BoundsL& b) {
  return static_cast<int32_t>(static_cast<uint32_t>(b.right) - static_cast<uint32_t>(b.left));
}
inline int32_t RectHeightL(const BoundsL& b) {
  return static_cast<int32_t>(static_cast<uint32_t>(b.bottom) - static_cast<uint32_t>(b.top));
}
// out may be a or b. Returns whether the union is non-empty.
bool UnionBounds(const BoundsL& a, const BoundsL& b, BoundsL& out);
// Rectangles touching along an edge overlap. out receives the intersection, or the empty
// value when they are disjoint; out may be a or b.
bool RectsOverlap(const BoundsL& a, const BoundsL& b, BoundsL& out);
void ExtendBoundsByPoints(BoundsL& bounds, const PointL* points, uint16_t count);
// A point of the rectangle by an anchor code: bits 0 to 3 say 0 top, 2 bottom, else the
// middle; the bits above say 0 left, 2 right, else the centre (halves towards zero).
PointL GetRectAnchor(uint16_t anchor, const BoundsL& rect);

// a * b / d rounded half away from zero through a 64-bit product. A zero divisor gives
// the clamp value of the product's sign (0 for a zero product); a quotient outside 32
// bits is clamped to kMinCoord..kMaxCoord.
int32_t MulDivRound(int32_t a, int32_t b, int32_t d);
// Rounds half away from zero and clamps to kMinCoord..kMaxCoord; NaN gives 0.
int32_t RoundToLong(double v);
// Truncates towards zero with the same clamp; NaN gives 0.
int32_t TruncToLong(double v);
// Clamps a wide integer to kMinCoord..kMaxCoord.
inline int32_t ClampToLong(int64_t v) {
  return v > kMaxCoord ? kMaxCoord : (v < kMinCoord ? kMinCoord : static_cast<int32_t>(v));
}

// The coordinates a device can address: what fits GDI's 16-bit coordinates. Every clamp to
// device space uses this range.
inline constexpr int32_t kDeviceCoordMin = -32767;
inline constexpr int32_t kDeviceCoordMax = 32767;
inline constexpr BoundsL kDeviceRange = {kDeviceCoordMin, kDeviceCoordMin, kDeviceCoordMax,
                                         kDeviceCoordMax};
inline int32_t ClampToDevice(int64_t v) {
  return v > kDeviceCoordMax ? kDeviceCoordMax
                             : (v < kDeviceCoordMin ? kDeviceCoordMin : static_cast<int32_t>(v));
}
// Rounds half away from zero into device coordinates, saturating at the ends of the range;
// NaN gives 0. The one conversion of computed floating-point values (which may be infinite
// or NaN) to device coordinates.
int32_t RoundToDevice(double v);
inline bool IsInDeviceRange(PointL p) {
  return p.x >= kDeviceCoordMin && p.x <= kDeviceCoordMax && p.y >= kDeviceCoordMin &&
         p.y <= kDeviceCoordMax;
}

// The integer square roots. Sqrt64 answers floor(sqrt(n) * 2^32), a 32.32 fixed-point value:
// the integer part in the upper 32 bits, 32 fraction bits below, every bit exact for every n.
uint64_t Sqrt64(uint64_t n);
// The same of the value high * 2^32 + low, written low half first, then high half.
void Sqrt64(uint32_t high, uint32_t low, uint32_t out[2]);
// floor(sqrt(v) * 65536), a 16.16 fixed-point value: the middle 32 bits of Sqrt64(v). A
// negative number given as v is taken as the unsigned 2^32 + v.
uint32_t Sqrt32(uint32_t v);
// Distance rounded to the nearest integer, halves up. Differences are taken exactly, so
// points at opposite ends of the coordinate range give 0xFFFFFFFF rather than a wrap.
uint32_t PointDistanceXY(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
inline uint32_t PointDistance(const PointL& p, const PointL& q) {
  return PointDistanceXY(p.x, p.y, q.x, q.y);
}

// Drops every point equal to the one kept before it, in place; returns the new count.
uint16_t RemoveRepeatedPoints(PointL* points, uint16_t count);
// Whether p continues the straight run p0 -> p1 in the same direction: axis-parallel or
// at 45 degrees (a zero step counts as positive).
inline bool ContinuesRun(const PointL& p0, const PointL& p1, const PointL& p) {
  const auto sameSign = [](int64_t a, int64_t b) { return (a >= 0) == (b >= 0); };
  const auto abs64 = [](int64_t v) { return v < 0 ? -v : v; };
  const int64_t sx0 = int64_t{p1.x} - p0.x, sy0 = int64_t{p1.y} - p0.y;
  const int64_t sx1 = int64_t{p.x} - p1.x, sy1 = int64_t{p.y} - p1.y;
  if (p.x == p1.x) return p0.x == p.x && sameSign(sy0, sy1);
  if (p.y == p1.y) return p0.y == p.y && sameSign(sx0, sx1);
  return abs64(sx1) == abs64(sy1) && sameSign(sx0, sx1) && sameSign(sy0, sy1) &&
         abs64(sx0) == abs64(sy0);
}
// Adds (x, y) after the count points (the caller guarantees room for one more): a repeat
// of the last point is dropped, and a point continuing an axis-parallel or 45-degree run
// in the same direction replaces the run's end. Returns the new count. Inline: the curve
// flatteners add every point through it.
inline uint16_t AppendPointMerged(PointL* points, int32_t x, int32_t y, uint16_t count) {
  const PointL p{x, y};
  if (count >= 1 && points[count - 1] == p) return count;
  if (count >= 2 && ContinuesRun(points[count - 2], points[count - 1], p)) {
    points[count - 1] = p;
    return count;
  }
  points[count] = p;
  return static_cast<uint16_t>(count + 1);
}
// The same at the front of an array filled downwards from lastSlot: the count points
// occupy the count slots ending at lastSlot.
uint16_t PrependPointMerged(PointL* lastSlot, int32_t x, int32_t y, uint16_t count);

// Operations of the symbol code on points and rectangles. Point and rectangle
// arithmetic wraps, as the 32-bit arithmetic always did.
inline PointL& SetPointL(PointL& p, int32_t x, int32_t y) {
  p = {x, y};
  return p;
}
inline void SetPointD(PointD& p, double x, double y) {
  p = {x, y};
}
inline void ZeroPoint(PointL& p) {
  p = {0, 0};
}
inline void CopyPoint(PointL& destination, const PointL& source) {
  destination = source;
}
inline int32_t MaxL(int32_t a, int32_t b) {
  return a > b ? a : b;
}
inline int32_t MinL(int32_t a, int32_t b) {
  return a < b ? a : b;
}
inline double MaxD(double a, double b) {
  return a > b ? a : b;
}
// rect becomes its intersection with other (RectsOverlap); when they do not meet it becomes
// the empty rectangle and the result is false.
inline bool IntersectBoundsInPlace(const BoundsL& other, BoundsL& rect) {
  return RectsOverlap(other, rect, rect);
}
// out = b - a.
void PointDifference(PointL& out, const PointL& a, const PointL& b);
void AddPointL(const PointL& vector, PointL& p);
// Adds vector to count points from index first.
void OffsetPoints(const PointL& vector, uint16_t first, uint16_t count, PointL* points);
void OffsetRectL(const PointL& vector, BoundsL& r);
// The same moves saturating at kMinCoord..kMaxCoord, so that a move never folds a
// coordinate over to the other end of the range (shapes and symbols move this way).
PointL OffsetPointClamped(const PointL& vector, const PointL& p);
void OffsetRectClamped(const PointL& vector, BoundsL& r);
// The rectangle's corners; the first two are its own fields seen as points.
PointL* RectTopLeft(BoundsL& r);
PointL* RectBottomRight(BoundsL& r);
PointL RectTopRight(const BoundsL& r);
PointL RectBottomLeft(const BoundsL& r);
// Width and height as the symbol code measures them: 0 for an empty rectangle
// (where RectWidthL wraps), clamped to kMaxCoord.
int32_t ClampedRectWidthL(const BoundsL& r);
int32_t ClampedRectHeightL(const BoundsL& r);
// Whether the rectangles meet; touching edges meet.
bool RectsOverlap(const BoundsL& a, const BoundsL& b);
// Swaps left and right when left > right, then top and bottom when top > bottom.
void NormalizeRect(BoundsL& r);
// value * percent / 100, rounded half away from zero, clamped to kMinCoord..kMaxCoord.
int32_t ScalePercent(int32_t value, int16_t percent);

// Moves rect, keeping its size, so that it lies inside limits: first right and
// down by what lies outside at the left and top, then left and up by what lies
// outside at the right and bottom (a rectangle larger than the limits ends with
// its right and bottom on them). Works on any rectangle with left, top, right and
// bottom fields (BoundsL, RECT).
template <class Rect>
void KeepRectInside(const Rect* limits, Rect* rect) {
  if (rect->left < limits->left) {
    const auto d = limits->left - rect->left;
    rect->left += d;
    rect->right += d;
  }
  if (rect->top < limits->top) {
    const auto d = limits->top - rect->top;
    rect->top += d;
    rect->bottom += d;
  }
  if (rect->right > limits->right) {
    const auto d = rect->right - limits->right;
    rect->left -= d;
    rect->right -= d;
  }
  if (rect->bottom > limits->bottom) {
    const auto d = rect->bottom - limits->bottom;
    rect->top -= d;
    rect->bottom -= d;
  }
}

// Clamps left and right into minX..maxX and top and bottom into minY..maxY (the minimum
// wins where the ranges are empty). Works on any rectangle with left, top, right and bottom
// fields (BoundsL, RECT); the limits fit the fields.
template <class Rect>
void ClampRect(Rect* rect, int32_t minX, int32_t minY, int32_t maxX, int32_t maxY) {
  using Field = decltype(rect->left);
  const auto clamp = [](int32_t v, int32_t low, int32_t high) {
    return Field(v > high ? high : v < low ? low : v);
  };
  rect->left = clamp(rect->left, minX, maxX);
  rect->right = clamp(rect->right, minX, maxX);
  rect->top = clamp(rect->top, minY, maxY);
  rect->bottom = clamp(rect->bottom, minY, maxY);
}

// The one application-wide rectangle that callers collect into, and its reset
// to the empty value.
BoundsL& GlobalBounds();
void EmptyGlobalBounds();

// A callback of any signature that empties the bounds it is given (its BoundsL*
// arguments) and ignores every other argument: &EmptyBoundsCallback<Context*,
// BoundsL*, int16_t> fills a slot that must leave its bounds empty.
inline void EmptyIfBounds(BoundsL* bounds) {
  if (bounds) InitEmptyBounds(*bounds);
}
template <class T>
void EmptyIfBounds(const T&) {}
template <class... Args>
int16_t EmptyBoundsCallback(Args... args) {
  (EmptyIfBounds(args), ...);
  return 1;
}

}  // namespace geometry
