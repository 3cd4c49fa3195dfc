#include "graphics/arcpoints.h"

#include <gtest/gtest.h>

#include <cmath>

namespace graphics {
namespace {

using geometry::PointL;
using geometry::PointList;

struct ArcCase {
  const char* name;
  PointL start, middle, end;
  uint16_t points;
};

// A circle of radius 10000 about (50000, 50000); angles grow counter-clockwise on the page
// (y runs down).
constexpr int32_t kC = 50000;
constexpr int32_t kR = 10000;

class ArcThroughPointsTest : public ::testing::TestWithParam<ArcCase> {};

TEST_P(ArcThroughPointsTest, SegmentCountEndsAndRadius) {
  const ArcCase& c = GetParam();
  PointList list;
  ASSERT_TRUE(ArcThroughPoints(list, c.start, c.end, c.middle, false, false, false));
  ASSERT_EQ(list.count, c.points);
  // The list runs between the two given ends, in either order.
  const bool forward = list[0] == c.start;
  EXPECT_EQ(list[0], forward ? c.start : c.end);
  EXPECT_EQ(list[list.count - 1], forward ? c.end : c.start);
  if (c.points == 2) return;
  // Every segment's midpoint (t = 1/2) lies on the circle.
  for (uint16_t i = 0; i + 3 < list.count; i += 3) {
    const double mx = (list[i].x + 3.0 * list[i + 1].x + 3.0 * list[i + 2].x + list[i + 3].x) / 8;
    const double my = (list[i].y + 3.0 * list[i + 1].y + 3.0 * list[i + 2].y + list[i + 3].y) / 8;
    EXPECT_NEAR(std::hypot(mx - kC, my - kC), kR, 3.0) << "segment " << i / 3;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Arcs, ArcThroughPointsTest,
    ::testing::Values(
        // 90 degrees: from angle 0 to 900 through 450.
        ArcCase{"Quarter", {kC + kR, kC}, {kC + 7071, kC - 7071}, {kC, kC - kR}, 4},
        ArcCase{"Half", {kC + kR, kC}, {kC, kC - kR}, {kC - kR, kC}, 7},
        // 300 degrees: from 0 to 3000 through 1800.
        ArcCase{"ThreeHundred", {kC + kR, kC}, {kC - kR, kC}, {kC + 5000, kC + 8660}, 10},
        ArcCase{"Collinear", {0, 0}, {500, 500}, {1000, 1000}, 2},
        ArcCase{"MiddleOnStart", {0, 0}, {0, 0}, {1000, 1000}, 2},
        ArcCase{"MiddleOnEnd", {0, 0}, {1000, 1000}, {1000, 1000}, 2}),
    [](const auto& info) { return info.param.name; });

TEST(ArcThroughPoints, MiddleSelectsTheWayRoundAndReverseTheOther) {
  const PointL start = {kC + kR, kC};
  const PointL end = {kC, kC - kR};
  PointList shortWay, longWay, reversed;
  // A middle point on the far side of the chord selects the 270-degree arc.
  ASSERT_TRUE(ArcThroughPoints(longWay, start, end, {kC - kR, kC}, false, false, false));
  EXPECT_EQ(longWay.count, 10);
  ASSERT_TRUE(ArcThroughPoints(shortWay, start, end, {kC + 7071, kC - 7071}, false, false, false));
  EXPECT_EQ(shortWay.count, 4);
  ASSERT_TRUE(ArcThroughPoints(reversed, start, end, {kC - kR, kC}, false, true, false));
  EXPECT_EQ(reversed.count, 4);
  for (uint16_t i = 0; i < 4; ++i) EXPECT_EQ(reversed[i], shortWay[i]);
}

TEST(ArcThroughPoints, PieAndClosingSegments) {
  PointList list;
  const PointL start = {kC + kR, kC};
  ASSERT_TRUE(
      ArcThroughPoints(list, start, {kC, kC - kR}, {kC + 8000, kC - 6000}, true, false, true));
  ASSERT_EQ(list.count, 10);
  // The segment to the centre (truncated), then the one back to the first point.
  EXPECT_EQ(list[4], list[3]);
  EXPECT_NEAR(list[5].x, kC, 1);
  EXPECT_NEAR(list[5].y, kC, 1);
  EXPECT_EQ(list[6], list[5]);
  EXPECT_EQ(list[7], list[6]);
  EXPECT_EQ(list[8], start);
  EXPECT_EQ(list[9], start);
}

TEST(ArcThroughPoints, HugeCirclesStayBetweenTheEnds) {
  const PointL start = {-2000000000, 0};
  const PointL end = {2000000000, 0};
  // Almost collinear: the circle is far larger than the coordinate range, so the arc is
  // (nearly) the chord and never a huge loop that overflows.
  for (int32_t bulge : {1, 1000, 100000000}) {
    PointList list;
    ASSERT_TRUE(ArcThroughPoints(list, start, end, {0, -bulge}, false, false, false));
    ASSERT_GE(list.count, 2);
    const bool forward = list[0] == start;
    EXPECT_EQ(list[0], forward ? start : end);
    EXPECT_EQ(list[list.count - 1], forward ? end : start);
    for (const PointL& p : list) EXPECT_LE(p.y, 0) << bulge;
  }
}

TEST(RoundArcToLong, AddsAFractionAboveOneHalf) {
  EXPECT_EQ(RoundArcToLong(2.49995), 3);
  EXPECT_EQ(RoundArcToLong(-2.49995), -3);
  EXPECT_EQ(RoundArcToLong(2.4998), 2);
  EXPECT_EQ(RoundArcToLong(0.0), 0);
  EXPECT_EQ(RoundArcToLong(1e12), geometry::kMaxCoord);
  EXPECT_EQ(RoundArcToLong(-1e12), geometry::kMinCoord);
  EXPECT_EQ(RoundArcToLong(NAN), 0);
}

TEST(PerpendicularBisector, VerticalSegmentGivesAHorizontalLine) {
  LineCoefficients line;
  PerpendicularBisector({10, 0}, {10, 100}, line);
  EXPECT_EQ(line.a, 0);
  EXPECT_EQ(line.c / line.b, 50);
}

TEST(CircleRectThroughPoints, CircleOrBoundingBox) {
  geometry::BoundsL rect;
  CircleRectThroughPoints(rect, {kC + kR, kC}, {kC, kC - kR}, {kC - kR, kC});
  EXPECT_EQ(rect, (geometry::BoundsL{kC - kR, kC - kR, kC + kR, kC + kR}));
  CircleRectThroughPoints(rect, {0, 0}, {500, 300}, {1000, 600});
  EXPECT_EQ(rect, (geometry::BoundsL{0, 0, 1000, 600}));
  CircleRectThroughPoints(rect, {7, 3}, {7, 3}, {7, 3});
  EXPECT_EQ(rect, (geometry::BoundsL{7, 3, 7, 3}));
}

TEST(CircleThroughThreePoints, NeedsAUsableTriangle) {
  geometry::BoundsL rect = {1, 2, 3, 4};
  const geometry::PointL collinear[3] = {{0, 0}, {500, 300}, {1000, 600}};
  EXPECT_FALSE(CircleThroughThreePoints(collinear, rect));
  EXPECT_EQ(rect, (geometry::BoundsL{1, 2, 3, 4}));
  // Off the line by less than the thousandth: still too flat.
  const geometry::PointL flat[3] = {{0, 0}, {500, 10}, {1000, 0}};
  EXPECT_FALSE(CircleThroughThreePoints(flat, rect));
  const geometry::PointL round[3] = {{kC + kR, kC}, {kC, kC - kR}, {kC - kR, kC}};
  ASSERT_TRUE(CircleThroughThreePoints(round, rect));
  EXPECT_EQ(rect, (geometry::BoundsL{kC - kR, kC - kR, kC + kR, kC + kR}));
  // Sides that pass 32 bits when added.
  const geometry::PointL wide[3] = {{geometry::kMinCoord, geometry::kMinCoord},
                                    {geometry::kMaxCoord, geometry::kMinCoord},
                                    {0, geometry::kMaxCoord}};
  EXPECT_TRUE(CircleThroughThreePoints(wide, rect));
}

}  // namespace
}  // namespace graphics
