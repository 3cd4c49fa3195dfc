/*
 * Moves a point onto the perpendicular through the middle of two anchors. The symbol overload
 * converts into the symbol's coordinates, calls the plain overload and converts back with the same
 * matrix.
 */
#include "document/dimensiondirection.h"

#include <cmath>

#include "geometry/matrix.h"
#include "geometry/transform.h"

namespace document {

using geometry::PointL;

namespace {

int32_t Clamp(double v) {
  // NaN differs from itself; it becomes 0 here because the comparisons below would let it through
  // to the cast.
  if (!(v == v)) return 0;
  if (v > 2147483647.0) return 2147483647;
  if (v < -2147483647.0) return -2147483647;
  return static_cast<int32_t>(v < 0 ? v - 0.5 : v + 0.5);
}

}  // namespace

PointL ConstrainToDimensionDirection(int16_t kind, PointL anchor1, PointL anchor2, PointL point) {
  // Widened before the sum, which could overflow 32 bits.
  const double mx = (double(anchor1.x) + anchor2.x) / 2;
  const double my = (double(anchor1.y) + anchor2.y) / 2;
  if (kind == DIMKIND_HORIZONTAL) return {Clamp(mx), point.y};
  if (kind == DIMKIND_VERTICAL) return {point.x, Clamp(my)};
  const double dx = double(anchor2.x) - anchor1.x;
  const double dy = double(anchor2.y) - anchor1.y;
  const double length2 = dx * dx + dy * dy;
  if (length2 == 0) return point;
  // Along the measurement the point goes back to the middle; across it it keeps its place.
  const double t = ((point.x - mx) * dx + (point.y - my) * dy) / length2;
  // Anchors (0,0) and (10,10) with point (10,4): t = (50 - 10) / 200 = 0.2, giving (8,2).
  return {Clamp(point.x - t * dx), Clamp(point.y - t * dy)};
}

PointL ConstrainToDimensionDirection(const CDimensionSymbol& dimension, PointL point) {
  const geometry::AffineMatrix& matrix = dimension.GetTransform().matrix;
  geometry::TransformPointsInverse(&point, 1, matrix);
  PointL held = ConstrainToDimensionDirection(dimension.DimKind(), dimension.GetAnchor1(),
                                              dimension.GetAnchor2(), point);
  geometry::TransformPoints(&held, 1, matrix);
  return held;
}

}  // namespace document
