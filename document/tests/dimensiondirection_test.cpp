// The direction rule of dimensions: the text point held across the middle of the measured
// points by the kind, through the symbol's transform, and left alone for measured points on
// one place.
#include "document/dimensiondirection.h"

#include <gtest/gtest.h>

#include "geometry/transform.h"

namespace document {
namespace {

using geometry::PointL;

TEST(DimensionDirection, TheTextPointKeepsAcrossTheMiddleByTheKind) {
  const struct {
    const char* what;
    int16_t kind;
    PointL a, b, point, held;
  } cases[] = {
      {"horizontal: the middle's x",
       DIMKIND_HORIZONTAL,
       {0, 0},
       {1000, 300},
       {900, -400},
       {500, -400}},
      {"vertical: the middle's y", DIMKIND_VERTICAL, {0, 0}, {300, 1000}, {-400, 900}, {-400, 500}},
      {"aligned: the perpendicular through the middle",
       DIMKIND_ALIGNED,
       {0, 0},
       {1000, 1000},
       {1000, 200},
       {900, 100}},
      {"aligned, already on it", DIMKIND_ALIGNED, {0, 0}, {1000, 0}, {500, -700}, {500, -700}},
      {"measured points on one place", DIMKIND_ALIGNED, {40, 40}, {40, 40}, {7, 9}, {7, 9}},
      {"at the limits",
       DIMKIND_ALIGNED,
       {-2147483647, 0},
       {2147483647, 0},
       {2147483647, 5},
       {0, 5}},
  };
  for (const auto& c : cases) {
    const PointL held = ConstrainToDimensionDirection(c.kind, c.a, c.b, c.point);
    EXPECT_EQ(held.x, c.held.x) << c.what;
    EXPECT_EQ(held.y, c.held.y) << c.what;
  }
}

TEST(DimensionDirection, AMovedDimensionHoldsThePointInItsOwnPlace) {
  CDimensionSymbol dimension(DIMKIND_HORIZONTAL, nullptr, {0, 0}, {1000, 0}, {500, 300}, 0, 0, 0, 0,
                             true);
  geometry::TransformRecord moved;
  moved.matrix.dx = 2000;
  moved.matrix.dy = 100;
  dimension.SetTransform(moved);
  const PointL held = ConstrainToDimensionDirection(dimension, {2900, -50});
  EXPECT_EQ(held.x, 2500);
  EXPECT_EQ(held.y, -50);
}

}  // namespace
}  // namespace document
