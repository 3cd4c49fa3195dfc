/*
 * Turns three points into a circular arc or a circle's rectangle. Both start from the circle's
 * centre, found where two perpendicular bisectors cross. For an arc, the angles of the three
 * points about that centre decide which way round to go; the sweep is then cut into pieces of at
 * most 120 degrees, each fitted with one cubic. A piece that cannot be fitted empties the list,
 * which the arc entry point takes as its signal to fall back to a straight line.
 */
#include "graphics/arcpoints.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "geometry/beziers.h"
#include "geometry/fixedtrig.h"

namespace graphics {

using geometry::PointD;
using geometry::PointL;
using geometry::PointList;

namespace {

// Control points at or beyond this magnitude cannot be stored.
constexpr double kControlLimit = 2147483647.0;

// The centre of the circle through three points; false when the points are degenerate.
bool CircleCentre(PointL p1, PointL p2, PointL p3, PointD& centre) {
  // p1 equal to p3 needs no test here: the second bisector is then the first one negated, and det
  // comes out 0.
  if (p1 == p2 || p2 == p3) return false;
  LineCoefficients l1;
  LineCoefficients l2;
  PerpendicularBisector(p1, p2, l1);
  PerpendicularBisector(p2, p3, l2);
  const double det = l1.a * l2.b - l2.a * l1.b;
  if (det == 0 || !std::isfinite(det)) return false;
  centre.x = (l1.c * l2.b - l2.c * l1.b) / det;
  centre.y = (l1.a * l2.c - l2.a * l1.c) / det;
  return std::isfinite(centre.x) && std::isfinite(centre.y);
}

// The point at angle a (tenths, any value) of the ellipse about centre, with the fixed-point
// cosine and sine.
PointD PointAtAngle(PointD centre, double rx, double ry, int32_t a) {
  // The remainder keeps the sign of a, so -100 stays -100 and needs the added turn to become 3500.
  int32_t reduced = a % 3600;
  if (reduced < 0) reduced += 3600;
  const auto angle = static_cast<int16_t>(reduced);
  const double c = geometry::FixedCos(angle) / static_cast<double>(geometry::kFixedOne);
  // FixedSin is already the y component of the direction (-sin).
  const double s = geometry::FixedSin(angle) / static_cast<double>(geometry::kFixedOne);
  return {centre.x + rx * c, centre.y + ry * s};
}

bool StraightLine(PointList& list, PointL start, PointL end) {
  geometry::CPointList::InitEmpty(list);
  const PointL two[2] = {start, end};
  return geometry::CPointList::Append(list, two, 2);
}

}  // namespace

int32_t RoundArcToLong(double v) {
  if (!(v == v)) return 0;
  const double r = v >= 0 ? v + 0.5001 : v - 0.5001;
  // The limits are tested on the double, because converting a value outside the 32-bit range is
  // undefined.
  if (r >= kControlLimit) return geometry::kMaxCoord;
  if (r <= -kControlLimit) return geometry::kMinCoord;
  return static_cast<int32_t>(r);
}

// The vector pq is the line's normal, and c makes the line pass through the midpoint. For (0,0)
// and (4,0) this gives 4x + 0y = 8, the line x = 2. Coordinates are widened before subtracting so
// that distant points do not overflow.
void PerpendicularBisector(PointL p, PointL q, LineCoefficients& line) {
  const double dx = static_cast<double>(q.x) - p.x;
  const double dy = static_cast<double>(q.y) - p.y;
  const double mx = (static_cast<double>(p.x) + q.x) / 2;
  const double my = (static_cast<double>(p.y) + q.y) / 2;
  line.a = dx;
  line.b = dy;
  line.c = dx * mx + dy * my;
}

// A cubic at t = 1/2 is (P0 + 3 P1 + 3 P2 + P3) / 8, which fixes P1 + P2; taking the ends away
// leaves k = s t0 + u t3, two equations for s and u. Example: centre (0,0), start (100,0), end
// (0,-100), middle (70.71,-70.71) give k = (55.2,-55.2), s = 0.552 and u = -0.552, so the inner
// points are (100,-55) and (55,-100).
int16_t ArcSegmentControlPoints(PointL start, PointL end, PointD middle, PointD centre,
                                PointL out[4]) {
  // Tangent directions: perpendicular to the radii at the two ends.
  const double t0x = start.y - centre.y;
  const double t0y = -(start.x - centre.x);
  const double t3x = end.y - centre.y;
  const double t3y = -(end.x - centre.x);
  // P1 = P0 + s t0, P2 = P3 + u t3 and P1 + P2 = (8M - P0 - P3) / 3.
  const double kx = (8 * middle.x - start.x - end.x) / 3 - start.x - end.x;
  const double ky = (8 * middle.y - start.y - end.y) / 3 - start.y - end.y;
  double s;
  double u;
  if (t0x == 0 && t3y == 0) {
    // A vertical tangent at the start and a horizontal one at the end.
    if (t0y == 0 || t3x == 0) return 0;
    s = ky / t0y;
    u = kx / t3x;
  } else if (t0y == 0 && t3x == 0) {
    if (t0x == 0 || t3y == 0) return 0;
    s = kx / t0x;
    u = ky / t3y;
  } else {
    // The general case is solved by Cramer's rule; det is the cross product of the two tangents.
    const double det = t0x * t3y - t3x * t0y;
    if (det == 0) return 0;
    s = (kx * t3y - t3x * ky) / det;
    u = (t0x * ky - kx * t0y) / det;
  }
  const double p1x = start.x + s * t0x;
  const double p1y = start.y + s * t0y;
  const double p2x = end.x + u * t3x;
  const double p2y = end.y + u * t3y;
  for (double v : {p1x, p1y, p2x, p2y}) {
    if (!std::isfinite(v) || std::fabs(v) >= kControlLimit) return 0;
  }
  out[0] = start;
  out[1] = {RoundArcToLong(p1x), RoundArcToLong(p1y)};
  out[2] = {RoundArcToLong(p2x), RoundArcToLong(p2y)};
  out[3] = end;
  return 4;
}

bool ArcToBeziers(PointList& list, double radiusX, double radiusY, PointD centre,
                  int32_t startAngle, int32_t endAngle, PointL startPoint, PointL endPoint) {
  geometry::CPointList::InitEmpty(list);
  // An end angle below the start lies past the zero direction: 3000 to 600 is a sweep of 1200 and
  // takes one segment.
  int32_t sweep = endAngle - startAngle;
  if (endAngle < startAngle) sweep += 3600;
  const int32_t n = sweep <= 1200 ? 1 : (sweep <= 2400 ? 2 : 3);
  if (!geometry::CPointList::Grow(list, 4 * n)) return false;
  PointL from = startPoint;
  int32_t fromAngle = startAngle;
  for (int32_t i = 1; i <= n; ++i) {
    // Measured from the start each time, so truncation does not build up: a sweep of 2500 is cut
    // at 833, 1666 and exactly 2500.
    const int32_t toAngle = startAngle + (i * sweep) / n;
    PointL to = endPoint;
    if (i < n) {
      const PointD p = PointAtAngle(centre, radiusX, radiusY, toAngle);
      to = {RoundArcToLong(p.x), RoundArcToLong(p.y)};
    }
    const PointD mid = PointAtAngle(centre, radiusX, radiusY, (fromAngle + toAngle) / 2);
    PointL four[4];
    // An empty list with true means the geometry failed; false is kept for a list that could not
    // grow.
    if (ArcSegmentControlPoints(from, to, mid, centre, four) != 4) {
      list.count = 0;
      return true;
    }
    // Neighbouring segments share a point, so only the first one writes its start.
    if (list.count == 0) list.points[list.count++] = four[0];
    for (int k = 1; k < 4; ++k) list.points[list.count++] = four[k];
    from = to;
    fromAngle = toAngle;
  }
  return true;
}

bool ArcThroughPoints(PointList& list, PointL start, PointL end, PointL middle, bool closeToStart,
                      bool reverse, bool throughCentre) {
  PointD centre;
  if (!CircleCentre(start, middle, end, centre)) return StraightLine(list, start, end);
  const double radius = std::hypot(start.x - centre.x, start.y - centre.y);
  const int32_t a0 = geometry::AngleTenthsOfVector(start.x - centre.x, start.y - centre.y);
  int32_t a1 = geometry::AngleTenthsOfVector(middle.x - centre.x, middle.y - centre.y);
  int32_t a2 = geometry::AngleTenthsOfVector(end.x - centre.x, end.y - centre.y);
  // Lifting the angles to a0 or above puts them in the order met when turning from the start. With
  // start 3000, middle 300 and end 900 they become 3900 and 4500: the middle comes first, so the
  // arc runs from start to end. Were middle and end exchanged, the arc would run from end to
  // start.
  if (a1 < a0) a1 += 3600;
  if (a2 < a0) a2 += 3600;
  bool fromStart = a2 >= a1;
  if (reverse) fromStart = !fromStart;
  // In the second case the list begins with end, so closing later returns to that point.
  const bool made = fromStart ? ArcToBeziers(list, radius, radius, centre, a0, a2, start, end)
                              : ArcToBeziers(list, radius, radius, centre, a2, a0, end, start);
  if (!made || list.count == 0) return StraightLine(list, start, end);
  if (throughCentre) {
    const PointL c = {geometry::TruncToLong(centre.x), geometry::TruncToLong(centre.y)};
    if (!geometry::AppendStraightBezier(list, c)) return false;
  }
  if (closeToStart && !geometry::AppendStraightBezier(list, list.points[0])) return false;
  return true;
}

void CircleRectThroughPoints(geometry::BoundsL& rect, PointL p1, PointL p2, PointL p3) {
  PointD centre;
  if (!(p1 == p3) && CircleCentre(p1, p2, p3, centre)) {
    const double r = std::hypot(p1.x - centre.x, p1.y - centre.y);
    rect = {geometry::TruncToLong(centre.x - r), geometry::TruncToLong(centre.y - r),
            geometry::TruncToLong(centre.x + r), geometry::TruncToLong(centre.y + r)};
    // Truncation can collapse a tiny circle to an empty rectangle; the points' own box is used
    // then.
    if (!geometry::IsRectEmptyL(rect)) return;
  }
  rect = geometry::kEmptyBounds;
  const PointL points[3] = {p1, p2, p3};
  geometry::ExtendBoundsByPoints(rect, points, 3);
}

bool CircleThroughThreePoints(const PointL* p, geometry::BoundsL& out) {
  uint64_t sides[3] = {geometry::PointDistance(p[0], p[1]), geometry::PointDistance(p[1], p[2]),
                       geometry::PointDistance(p[2], p[0])};
  // Sorting puts the longest side last. The margin is two thousandths of it, rounded: for a
  // longest side of 1000 it is 2, so shorter sides adding up to 1002 are refused and 1003
  // accepted.
  std::sort(sides, sides + 3);
  // Measured in 64 bits: the sides of points far apart pass 32 bits when added.
  if (sides[0] + sides[1] <= sides[2] + (2 * sides[2] + 500) / 1000) return false;
  CircleRectThroughPoints(out, p[0], p[1], p[2]);
  return true;
}

}  // namespace graphics
