/*
 * Works out rectangles, centres, ratios and polar pairs for interactive drawing from integer
 * points. The functions keep no state and can be called in any order. Differences and products are
 * formed in double or in wider integers, because two 32-bit coordinates can lie further apart than
 * 32 bits hold, and are narrowed again at the end. ThreePointRectangle has two results that belong
 * together: its rectangle is in place only once the rotation it adds to transform is applied.
 */
#include "geometry/toolgeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "geometry/fixedtrig.h"

namespace geometry {

namespace {

constexpr double kPi = 3.141592654;

// a * b / d rounded half away from zero, for a and b of up to 33 bits and d > 0.
int64_t MulDivRound64(int64_t a, int64_t b, int64_t d) {
  // Two factors of 33 bits need up to 66 bits. The cap of 2^62 lets the result fit 64 bits and
  // leaves room for a caller to add a coordinate. Rounding works on the magnitude: 5 * 1 / 2 gives
  // 3, and -5 gives -3.
  const __int128 p = __int128{a} * b;
  const __int128 q = (p < 0 ? -p : p) + d / 2;
  const __int128 r = q / d;
  const __int128 limit = __int128{1} << 62;
  const int64_t magnitude = static_cast<int64_t>(r > limit ? limit : r);
  return p < 0 ? -magnitude : magnitude;
}

}  // namespace

void ThreePointRectangle(const PointL* p, BoundsL& outRect, AffineMatrix& transform) {
  const PointL p0 = p[0], p1 = p[1], p2 = p[2];
  // Coinciding p0 and p1 also come here, as a horizontal edge, and give a box without width.
  if (p1.y == p0.y || p1.x == p0.x) {
    const PointL third = p1.y == p0.y ? PointL{p0.x, p2.y} : PointL{p2.x, p0.y};
    const PointL corners[3] = {p0, p1, third};
    outRect = kEmptyBounds;
    ExtendBoundsByPoints(outRect, corners, 3);
    return;
  }
  const double ex = double(p1.x) - p0.x, ey = double(p1.y) - p0.y;
  const double fx = double(p2.x) - p0.x, fy = double(p2.y) - p0.y;
  const double w = std::hypot(ex, ey), h = std::hypot(fx, fy);
  const double theta = std::atan2(ey, ex);
  // phi is the angle from the edge to the third point, so h * sin(phi) is its signed distance from
  // the edge. For (100, 100), (130, 140), (84, 112): w is 50, h is 20, phi a right angle, the
  // height 20.
  const double phi = std::atan2(fy, fx) - theta;
  outRect = {p0.x, p0.y, TruncToLong(p0.x + w), TruncToLong(p0.y + h * std::sin(phi))};
  // A third point on the other side of the edge: the same figure, the rectangle ordered.
  NormalizeRect(outRect);
  // The pivot p0 is a corner of the rectangle before and after ordering, so it stays put while the
  // edge's far end, (150, 100) in that example, turns onto p1.
  RotateMatrixAbout(PointD{double(p0.x), double(p0.y)}, -theta, transform);
}

PointL RegularPolygonCentre(PointL a, PointL b, uint16_t sides, bool flip) {
  if (sides < 2) return b;
  const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
  const double s = std::hypot(dx, dy);
  // Half the interior angle, 45 degrees for a square; a side of 100 then gives a radius of 100 /
  // (2 * cos 45), about 70.7. Two sides give t = 0 and the midpoint.
  double t = (sides - 2) * kPi / (2.0 * sides);
  const double radius = s / (2 * std::cos(t));
  if (!(s > 0) || !(radius > 0) || !std::isfinite(radius)) return b;
  if (flip) t = -t;
  // asin covers just the right half-plane, so an edge running left is mirrored. The clamp keeps a
  // rounded quotient within asin's domain.
  double phi = std::asin(std::clamp(dy / s, -1.0, 1.0));
  if (b.x < a.x) phi = kPi - phi;
  // Looks back from b along the side and turns by t toward the centre. For (0, 0) to (100, 0) and
  // four sides that is 135 degrees, which leads from b to about (50, 50); with flip it is 225
  // degrees and (50, -50).
  const double theta = kPi - t + phi;
  return PointL{ClampToLong(int64_t{b.x} + TruncToLong(radius * std::cos(theta))),
                ClampToLong(int64_t{b.y} + TruncToLong(radius * std::sin(theta)))};
}

BoundsL AspectRectFromDrag(const BoundsL& reference, PointL anchor, PointL drag) {
  const int64_t dx = int64_t{drag.x} - anchor.x, dy = int64_t{drag.y} - anchor.y;
  const int64_t rw = ClampedRectWidthL(reference), rh = ClampedRectHeightL(reference);
  // A drag of zero counts as positive, so the derived side then grows toward larger coordinates.
  const int64_t sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
  int64_t ex, ey;
  // Equal sizes, two zeros among them, need no division: the longer reach of the drag serves both
  // axes.
  if (rw == rh) {
    const int64_t m = std::max(std::llabs(dx), std::llabs(dy));
    ex = sx * m;
    ey = sy * m;
  } else if (rw > rh) {
    ex = dx;
    ey = sy * MulDivRound64(std::llabs(dx), rh, rw);
  } else {
    ey = dy;
    ex = sx * MulDivRound64(std::llabs(dy), rw, rh);
  }
  // Taking the minimum and maximum with 0 keeps the rectangle ordered with the anchor as a corner,
  // whichever way the drag went.
  return BoundsL{ClampToLong(anchor.x + std::min<int64_t>(0, ex)),
                 ClampToLong(anchor.y + std::min<int64_t>(0, ey)),
                 ClampToLong(anchor.x + std::max<int64_t>(0, ex)),
                 ClampToLong(anchor.y + std::max<int64_t>(0, ey))};
}

// Compares the two halves of a cross product. (0, 0), (0, 10), (10, 0) gives 100 against 0 and so
// 2; swapping the last two points gives 0 against 100 and so 1.
int16_t TriangleOrientation(const PointL* p) {
  const double a = (double(p[2].x) - p[0].x) * (double(p[1].y) - p[0].y);
  const double b = (double(p[2].y) - p[0].y) * (double(p[1].x) - p[0].x);
  return a > b ? 2 : 1;
}

void CircleBoundsThroughCorner(BoundsL& rect) {
  const PointL centre = {static_cast<int32_t>((int64_t{rect.left} + rect.right) / 2),
                         static_cast<int32_t>((int64_t{rect.top} + rect.bottom) / 2)};
  // Held in 64 bits so that centre plus or minus half cannot overflow before it is clamped.
  const int64_t half = PointDistance(centre, PointL{rect.left, rect.top});
  rect = {ClampToLong(centre.x - half), ClampToLong(centre.y - half), ClampToLong(centre.x + half),
          ClampToLong(centre.y + half)};
}

int32_t InsetPercentFromPoint(PointL centre, PointL vertex, PointL point) {
  const uint64_t toVertex = PointDistance(centre, vertex);
  if (toVertex == 0) return 0;
  const uint64_t toPoint = PointDistance(centre, point);
  // Adding half the divisor rounds to nearest: distances 1 and 3 give (200 + 3) / 6 = 33.
  const uint64_t percent = (200 * toPoint + toVertex) / (2 * toVertex);
  return percent > uint64_t{kMaxCoord} ? kMaxCoord : static_cast<int32_t>(percent);
}

PointL ConvertCoordinates(bool fromPolar, bool toPolar, PointL value) {
  if (fromPolar == toPolar) return value;
  if (toPolar) {
    const uint32_t radius = PointDistance(PointL{0, 0}, value);
    return PointL{radius > uint32_t{kMaxCoord} ? kMaxCoord : static_cast<int32_t>(radius),
                  VectorAngle(value.x, value.y, 1, 1)};
  }
  // The remainder keeps the sign of value.y, so a turn is added and the remainder taken again:
  // -900 becomes 2700.
  const int16_t angle = static_cast<int16_t>(((value.y % 3600) + 3600) % 3600);
  return PointL{ClampToLong(int64_t{value.x} * FixedCos(angle) / kFixedOne),
                ClampToLong(int64_t{value.x} * FixedSin(angle) / kFixedOne)};
}

}  // namespace geometry
