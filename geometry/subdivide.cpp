#include "geometry/subdivide.h"

#include <cmath>
#include <utility>
#include <vector>

#include "foundation/alloc.h"

namespace geometry {

namespace {

// The distance of p from the line through a and c, against the tolerance. Products of
// 32-bit differences need 66 bits, so the comparison runs in long double.
bool WithinTolerance(const PointL& p, const PointL& a, const PointL& c, int32_t tolerance) {
  const long double ax = a.x, ay = a.y;
  const long double dx = static_cast<long double>(c.x) - ax;
  const long double dy = static_cast<long double>(c.y) - ay;
  const long double px = static_cast<long double>(p.x) - ax;
  const long double py = static_cast<long double>(p.y) - ay;
  const long double t = tolerance < 0 ? 0.0L : static_cast<long double>(tolerance);
  const long double length2 = dx * dx + dy * dy;
  if (length2 == 0) return px * px + py * py <= t * t;
  const long double cross = std::fabs(dx * py - dy * px);
  return cross * cross <= t * t * length2;
}

// The point of first + 1 .. last - 1 farthest from the line through first and last; -1
// when every one of them is within tolerance.
int32_t FarthestOutside(const PointL* points, int32_t first, int32_t last, int32_t tolerance) {
  const PointL& a = points[first];
  const PointL& c = points[last];
  const long double dx = static_cast<long double>(c.x) - a.x;
  const long double dy = static_cast<long double>(c.y) - a.y;
  const bool degenerate = dx == 0 && dy == 0;
  int32_t farthest = -1;
  long double best = -1;
  for (int32_t i = first + 1; i < last; ++i) {
    if (WithinTolerance(points[i], a, c, tolerance)) continue;
    const long double px = static_cast<long double>(points[i].x) - a.x;
    const long double py = static_cast<long double>(points[i].y) - a.y;
    const long double d = degenerate ? px * px + py * py : std::fabs(dx * py - dy * px);
    if (d > best) {
      best = d;
      farthest = i;
    }
  }
  return farthest;
}

}  // namespace

uint16_t SubdivideBezier(PointL* points, uint16_t count, int16_t mode, int32_t tolerance) {
  if (!points || count <= 2) return count;
  if (mode == 0) {
    uint16_t kept = 1;
    for (uint16_t i = 1; i + 1 < count; ++i) {
      if (WithinTolerance(points[i], points[kept - 1], points[i + 1], tolerance)) continue;
      points[kept++] = points[i];
    }
    points[kept++] = points[count - 1];
    return kept;
  }
  std::vector<uint8_t> keep;
  // An explicit stack of runs: the recursion could be as deep as the list is long.
  std::vector<std::pair<int32_t, int32_t>> runs;
  const bool done = foundation::TryAllocate([&] {
    keep.assign(count, 0);
    keep[0] = keep[count - 1] = 1;
    runs.emplace_back(0, count - 1);
    while (!runs.empty()) {
      const auto [first, last] = runs.back();
      runs.pop_back();
      if (last - first < 2) continue;
      const int32_t split = FarthestOutside(points, first, last, tolerance);
      if (split < 0) continue;
      keep[split] = 1;
      runs.emplace_back(first, split);
      runs.emplace_back(split, last);
    }
  });
  if (!done) return count;  // unreduced, which is still the same line
  uint16_t kept = 0;
  for (uint16_t i = 0; i < count; ++i) {
    if (keep[i]) points[kept++] = points[i];
  }
  return kept;
}

uint16_t SubdividePieceBeziers(int16_t mode, int32_t tolerance, PathPiece& piece) {
  piece.points.count = SubdivideBezier(piece.points.points, piece.points.count, mode, tolerance);
  return piece.points.count;
}

}  // namespace geometry
