#include "geometry/nearest.h"

namespace geometry {

namespace {

inline uint32_t AbsDiff(int32_t a, int32_t b) {
  const int64_t d = int64_t{a} - b;
  return static_cast<uint32_t>(d < 0 ? -d : d);
}

// The end with the smaller (or larger) coordinate; b on ties.
inline PointL SmallerX(PointL a, PointL b) {
  return a.x < b.x ? a : b;
}
inline PointL LargerX(PointL a, PointL b) {
  return a.x > b.x ? a : b;
}
inline PointL SmallerY(PointL a, PointL b) {
  return a.y < b.y ? a : b;
}
inline PointL LargerY(PointL a, PointL b) {
  return a.y > b.y ? a : b;
}

}  // namespace

uint16_t ClassifyPointAgainstBox(PointL p, const BoundsL& box) {
  const uint16_t column = p.x < box.left ? 0 : (p.x > box.right ? 2 : 1);
  const uint16_t row = p.y < box.top ? 0 : (p.y > box.bottom ? 2 : 1);
  return static_cast<uint16_t>(3 * row + column);
}

double SegmentSlope(PointL a, PointL b) {
  const int64_t dx = int64_t{b.x} - a.x;
  if (dx == 0) return kVerticalSlope;
  return static_cast<double>(int64_t{b.y} - a.y) / static_cast<double>(dx);
}

PointL PerpendicularFoot(PointL p, PointL a, PointL b, double m, bool clamp) {
  const double n = -1 / m;
  const double k1 = a.y - a.x * m;
  const double k2 = p.y - n * p.x;
  const int32_t x = TruncToLong((k2 - k1) / (m - n));
  const int32_t y = TruncToLong(x * n + k2);
  PointL foot{x, y};
  if (!clamp) return foot;
  const int32_t minX = a.x < b.x ? a.x : b.x, maxX = a.x > b.x ? a.x : b.x;
  if (foot.x < minX) {
    foot = SmallerX(a, b);
  } else if (foot.x > maxX) {
    foot = LargerX(a, b);
  }
  const int32_t minY = a.y < b.y ? a.y : b.y, maxY = a.y > b.y ? a.y : b.y;
  if (foot.y < minY) {
    foot = SmallerY(a, b);
  } else if (foot.y > maxY) {
    foot = LargerY(a, b);
  }
  return foot;
}

uint32_t DistanceToSegment(const PathPiece& piece, PointL p, uint16_t j, PointL* nearest,
                           uint32_t limit) {
  if (j + 1 >= piece.points.count) return kNoDistance;
  const PointL a = piece.points.points[j], b = piece.points.points[j + 1];
  const BoundsL box{a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.x > b.x ? a.x : b.x,
                    a.y > b.y ? a.y : b.y};
  const uint16_t code = ClassifyPointAgainstBox(p, box);
  const uint16_t row = code / 3, column = code % 3;
  const uint32_t dy = row == 0 ? AbsDiff(p.y, box.top) : (row == 2 ? AbsDiff(p.y, box.bottom) : 0);
  const uint32_t dx =
      column == 0 ? AbsDiff(p.x, box.left) : (column == 2 ? AbsDiff(p.x, box.right) : 0);
  // The exact distance is at least the box distance, so a farther box cannot win.
  if ((dx > dy ? dx : dy) > limit) return kNoDistance;
  PointL q{0x7FFFFFFF, 0x7FFFFFFF};
  const double m = SegmentSlope(a, b);
  if (a.x == b.x) {
    q = row == 0 ? SmallerY(a, b) : (row == 2 ? LargerY(a, b) : PointL{a.x, p.y});
  } else if (m == 0) {
    q = column == 0 ? SmallerX(a, b) : (column == 2 ? LargerX(a, b) : PointL{p.x, a.y});
  } else if (m > 0) {
    q = code == 0 ? SmallerX(a, b)
                  : (code == 8 ? LargerX(a, b) : PerpendicularFoot(p, a, b, m, true));
  } else {
    q = code == 2 ? LargerX(a, b)
                  : (code == 6 ? SmallerX(a, b) : PerpendicularFoot(p, a, b, m, true));
  }
  if (nearest) *nearest = q;
  return PointDistance(p, q);
}

bool FindNearestPolylineSegment(PointL point, uint16_t* pieceIndex, uint16_t* segmentIndex,
                                PointL* nearest, const Path& path) {
  uint32_t best = kNoDistance;
  bool found = false;
  for (uint16_t i = 0; i < path.count(); ++i) {
    const PathPiece* piece = path.piece(i);
    if (!piece || piece->points.count < 2) continue;
    for (uint16_t j = 0; j + 1 < piece->points.count; ++j) {
      PointL candidate;
      const uint32_t d = DistanceToSegment(*piece, point, j, &candidate, best);
      if (d >= best) continue;
      best = d;
      found = true;
      if (pieceIndex) *pieceIndex = i;
      if (segmentIndex) *segmentIndex = j;
      if (nearest) *nearest = candidate;
    }
  }
  return found;
}

}  // namespace geometry
