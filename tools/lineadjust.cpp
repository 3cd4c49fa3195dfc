/*
 * Works out lines that run along or at right angles to another line, and the corners of a
 * transformed rectangle that lie nearest to a point. The perpendicular functions build on one
 * another: the offset is measured from the foot, and both go by the slope, with vertical lines
 * handled before any formula uses it. Points come back in whole coordinates, and nothing is kept
 * between calls.
 */
#include "tools/lineadjust.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tools {

using geometry::PointL;
using geometry::RoundToLong;

namespace {

PointL Add(PointL a, PointL b) {
  return {geometry::ClampToLong(int64_t{a.x} + b.x), geometry::ClampToLong(int64_t{a.y} + b.y)};
}

// Differences reach 2^33 at the coordinate limits: the squares are taken in 128 bits.
using Wide = __int128;
Wide SquaredDistance(int64_t dx, int64_t dy) {
  return Wide{dx} * dx + Wide{dy} * dy;
}

}  // namespace

double Slope(PointL p, PointL q) {
  if (q.x == p.x) return kSlopeVertical;
  return (double(q.y) - p.y) / (double(q.x) - p.x);
}

// Meets the line with its perpendicular through r. For p (0,0), q (10,10) and r (10,0) the slope
// is 1, y is (10 + 0 + 0) / 2 = 5 and x is 10 + 1 * (0 - 5) = 5.
PointL FootOfPerpendicular(PointL p, PointL q, PointL r) {
  const double m = Slope(p, q);
  if (m == kSlopeVertical) return {p.x, r.y};
  const double y = (m * (double(r.x) - p.x) + m * m * r.y + p.y) / (m * m + 1.0);
  const double x = r.x + m * (r.y - y);
  return {RoundToLong(x), RoundToLong(y)};
}

PointL PerpendicularOffset(PointL p, PointL q, PointL r) {
  const PointL f = FootOfPerpendicular(p, q, r);
  const double b = Slope(f, r);
  if (b == kSlopeVertical) return {0, geometry::ClampToLong(int64_t{r.y} - f.y)};
  const double dx = double(r.x) - f.x, dy = double(r.y) - f.y;
  double s = std::sqrt((dx * dx + dy * dy) / (b * b + 1.0));
  // The root has no sign, so an r to the left of the foot turns the step negative.
  if (f.x > r.x) s = -s;
  return {RoundToLong(s), RoundToLong(s * b)};
}

void NearestCorners(const geometry::AffineMatrix& matrix, const geometry::BoundsL& rect,
                    PointL point, PointL& nearest, PointL& second) {
  PointL corners[4] = {{rect.left, rect.top},
                       {rect.left, rect.bottom},
                       {rect.right, rect.top},
                       {rect.right, rect.bottom}};
  geometry::TransformPoints(corners, 4, matrix);
  int first = -1, next = -1;
  Wide firstDistance = 0, nextDistance = 0;
  for (int i = 0; i < 4; ++i) {
    const Wide d = SquaredDistance(int64_t{corners[i].x} - point.x,
                                      int64_t{corners[i].y} - point.y);
    if (first < 0 || d < firstDistance) {
      // The old nearest corner becomes the second; at the first corner that is still -1, and the
      // next corner fills it.
      next = first;
      nextDistance = firstDistance;
      first = i;
      firstDistance = d;
    } else if (next < 0 || d < nextDistance) {
      next = i;
      nextDistance = d;
    }
  }
  nearest = corners[first];
  second = corners[next];
}

void ConstrainToReference(PointL start, PointL end, PointL& current) {
  if (start == end) {
    current = end;
    return;
  }
  const int32_t length = static_cast<int32_t>(
      std::min<uint32_t>(geometry::PointDistance(end, current), uint32_t{geometry::kMaxCoord}));
  const int32_t d = static_cast<int32_t>(
      std::min<uint32_t>(geometry::PointDistance(start, end), uint32_t{geometry::kMaxCoord}));
  if (d == 0) {
    // Distinct points closer than one unit apart give no direction either.
    current = end;
    return;
  }
  // v has the pointer's distance and points from end back towards start. With start (0,0), end
  // (10,0) and current (13,4) the length is 5 and v is (-5,0); of the candidates (0,5) is nearest
  // to (3,4), so current becomes (10,5).
  const PointL v = {
      geometry::MulDivRound(length, geometry::ClampToLong(int64_t{start.x} - end.x), d),
      geometry::MulDivRound(length, geometry::ClampToLong(int64_t{start.y} - end.y), d)};
  const PointL candidates[4] = {v, {-v.x, -v.y}, {-v.y, v.x}, {v.y, -v.x}};
  const int64_t wx = int64_t{current.x} - end.x, wy = int64_t{current.y} - end.y;
  int best = 0;
  Wide bestDistance = 0;
  for (int i = 0; i < 4; ++i) {
    const Wide dist = SquaredDistance(wx - candidates[i].x, wy - candidates[i].y);
    if (i == 0 || dist < bestDistance) {
      best = i;
      bestDistance = dist;
    }
  }
  current = Add(end, candidates[best]);
}

}  // namespace tools
