// The grid arithmetic: the nearest subdivision point of a cell, the two half-way rules, and
// the grids that cannot be formed.
#include "geometry/gridsnap.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace geometry {
namespace {

struct SnapCase {
  int32_t value;
  int32_t origin;
  int32_t spacing;
  int16_t subdivisions;
  int32_t awayFromOrigin;
  int32_t down;
};

// One inch (25400 units) in quarters unless a row says otherwise.
constexpr SnapCase kCases[] = {
    {3174, 0, 25400, 4, 0, 0},
    {3175, 0, 25400, 4, 6350, 0},  // exactly half-way: away from the origin, or down
    {25399, 0, 25400, 4, 25400, 25400},
    {-3175, 0, 25400, 4, -6350, -6350},
    {-3174, 0, 25400, 4, 0, 0},
    {6350, 0, 25400, 4, 6350, 6350},  // on a subdivision point
    {-50800, 0, 25400, 4, -50800, -50800},
    {28575, 0, 25400, 4, 31750, 25400},
    {0, 0, 25400, 4, 0, 0},
    {1100, 1000, 100, 1, 1100, 1100},  // the grid counts from its origin
    {1149, 1000, 100, 1, 1100, 1100},
    {1150, 1000, 100, 1, 1200, 1100},
    {950, 1000, 100, 1, 900, 900},
    // Three subdivisions of 100: the points 33.33 and 66.67 round half away to 33 and 67.
    {40, 0, 100, 3, 33, 33},
    {50, 0, 100, 3, 67, 33},
    {-50, 0, 100, 3, -67, -67},
};

TEST(SnapValueToGrid, GoesToTheNearestSubdivisionPointWithTheHalfwayRuleOfTheCaller) {
  for (const SnapCase& c : kCases) {
    SCOPED_TRACE(::testing::Message() << c.value << " origin " << c.origin << " spacing "
                                      << c.spacing << " / " << c.subdivisions);
    EXPECT_EQ(SnapValueToGrid(c.value, c.origin, c.spacing, c.subdivisions), c.awayFromOrigin);
    EXPECT_EQ(SnapValueToGrid(c.value, c.origin, c.spacing, c.subdivisions, GridHalfway::kDown),
              c.down);
  }
}

TEST(SnapValueToGrid, AGridThatCannotBeFormedLeavesTheValueAndTheLimitsHold) {
  // No spacing, no subdivisions, or twice the subdivisions past 16 bits: nothing moves and
  // nothing divides by zero.
  const struct {
    int32_t spacing;
    int16_t subdivisions;
  } unusable[] = {{0, 4}, {-25400, 4}, {25400, 0}, {25400, -4}, {25400, 16384}, {25400, 32767}};
  for (const auto& u : unusable) {
    EXPECT_EQ(SnapValueToGrid(3175, 0, u.spacing, u.subdivisions), 3175)
        << u.spacing << " / " << u.subdivisions;
  }
  EXPECT_EQ(SnapValueToGrid(3175, 0, 25400, 16383), 3175);
  // Values and origins at the ends of the range, where the 32-bit products would overflow:
  // the nearest point inside the range, or the limit when the nearest lies beyond it.
  EXPECT_EQ(SnapValueToGrid(INT32_MAX, 0, 25400, 4), 2147481100);
  EXPECT_EQ(SnapValueToGrid(-INT32_MAX, 0, 25400, 4), -2147481100);
  EXPECT_EQ(SnapValueToGrid(INT32_MIN, 0, 25400, 4), -2147481100);
  EXPECT_EQ(SnapValueToGrid(INT32_MAX, -INT32_MAX, INT32_MAX, 16383), INT32_MAX);
  EXPECT_EQ(SnapValueToGrid(2147483000, 1000, 2147483647, 1), INT32_MAX);
  EXPECT_EQ(SnapValueToGrid(-2147483000, -1000, 2147483647, 1), -INT32_MAX);
}

}  // namespace
}  // namespace geometry
