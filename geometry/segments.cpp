#include "geometry/segments.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace geometry {

namespace {

constexpr double kSideMargin = 0.1;

// The value of q against the line through a and b: its sign tells the side.
double SideOf(const PointL& a, const PointL& b, const PointL& q) {
  const double ax = a.x, ay = a.y, bx = b.x, by = b.y;
  return (ay - by) * q.x + (bx - ax) * q.y + (ax * by - bx * ay);
}

// Whether both ends of one segment lie clearly on one side of the other's line.
bool OnOneSide(double first, double second) {
  return (first > -kSideMargin && second > kSideMargin) ||
         (first < kSideMargin && second < -kSideMargin);
}

}  // namespace

bool SegmentsCross(const PointL& a1, const PointL& a2, const PointL& b1, const PointL& b2) {
  const double h1 = SideOf(a1, a2, b1);
  const double h2 = SideOf(a1, a2, b2);
  if (OnOneSide(h1, h2)) return false;
  if (OnOneSide(SideOf(b1, b2, a1), SideOf(b1, b2, a2))) return false;
  if (std::fabs(h1) > kSideMargin || std::fabs(h2) > kSideMargin) return true;
  // On one line the side tests cannot tell: the segments cross only where they overlap.
  const bool alongX = std::abs(int64_t{a2.x} - a1.x) + std::abs(int64_t{b2.x} - b1.x) >=
                      std::abs(int64_t{a2.y} - a1.y) + std::abs(int64_t{b2.y} - b1.y);
  const auto lo = [alongX](const PointL& p, const PointL& q) {
    return alongX ? std::min(p.x, q.x) : std::min(p.y, q.y);
  };
  const auto hi = [alongX](const PointL& p, const PointL& q) {
    return alongX ? std::max(p.x, q.x) : std::max(p.y, q.y);
  };
  return lo(a1, a2) <= hi(b1, b2) && lo(b1, b2) <= hi(a1, a2);
}

bool SegmentsCrossInside(const PointD& a1, const PointD& a2, const PointD& b1, const PointD& b2,
                         double margin) {
  const double bdy = b1.y - b2.y;
  const double bdx = b1.x - b2.x;
  const double adx = a2.x - a1.x;
  const double ady = a2.y - a1.y;
  const double det = bdy * adx - bdx * ady;
  if (!(std::fabs(det) > margin)) return false;
  const double wx = b1.x - a1.x;
  const double wy = b1.y - a1.y;
  const double s = (bdy * wx - bdx * wy) / det;
  const double r = (wy * adx - wx * ady) / det;
  return s > margin && s < 1.0 && r > margin && r < 1.0;
}

}  // namespace geometry
