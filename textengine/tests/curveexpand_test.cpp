/*
 * Checks the flattening of outlines, where two control points and the point behind them form a
 * cubic curve that is replaced by points along it. Each test builds an array closed by a POINT_END
 * record, expands it and looks at the return code, the new points and their count. A result of 0
 * hands over a new block, which the tests put in an Expanded at once so that the engine's deleter
 * frees it; 1 means there was nothing to expand, and negative codes are refusals. A curve's two
 * control points give way to 15 points, so the count grows by 13 per curve.
 */
#include "textengine/curveexpand.h"

#include <memory>
#include <vector>

#include "textengine/enginepool.h"
#include "textengine/tests/enginefixture.h"

namespace textengine {
namespace {

using test::TextEngineTest;
using Points = std::vector<PathPoint>;
using Expanded = std::unique_ptr<PathPoint[], EngineBlockDeleter>;

PathPoint P(int32_t x, int32_t y, int16_t kind = POINT_CORNER) {
  return PathPoint{x, y, kind};
}

TEST_F(TextEngineTest, OutlinesWithoutCurvesAreLeftAsTheyAre) {
  const Points points = {P(0, 0, POINT_FIGURE), P(10, 0), P(10, 10), P(0, 0, POINT_END)};
  // A made-up pointer that is not null, so the check below proves that the call itself clears it
  // when there are no curves.
  PathPoint* out = reinterpret_cast<PathPoint*>(1);
  EXPECT_EQ(ExpandCurvePoints(&out, points.data(), points.size()), 1);
  EXPECT_EQ(out, nullptr);
  // A lone control point, and a pair without a point behind it, are no curves.
  const Points lone = {P(0, 0, POINT_FIGURE),   P(5, 5, POINT_CONTROL),  P(10, 0),
                       P(20, 0, POINT_CONTROL), P(30, 0, POINT_CONTROL), P(0, 0, POINT_END)};
  EXPECT_EQ(CountCurves(lone.data(), uint32_t(lone.size())), 0u);
  EXPECT_EQ(ExpandCurvePoints(&out, lone.data(), lone.size()), 1);
  // No end record within the array.
  EXPECT_EQ(ExpandCurvePoints(&out, points.data(), points.size() - 1), -7);
  EXPECT_EQ(CountPathPoints(points.data(), points.size()), 4u);
}

TEST_F(TextEngineTest, CurvesBecomeFifteenPointsAlongThem) {
  const Points points = {P(0, 0, POINT_FIGURE), P(0, 100, POINT_CONTROL),
                         P(100, 100, POINT_CONTROL), P(100, 0), P(0, 0, POINT_END)};
  PathPoint* raw = nullptr;
  ASSERT_EQ(ExpandCurvePoints(&raw, points.data(), points.size()), 0);
  Expanded out(raw);
  EXPECT_EQ(out[0].x, 0);
  EXPECT_EQ(out[0].kind, POINT_FIGURE);
  // Point i lies at t = i/16, with fractions cut off: at t = 1/16, x is 100 * 46/4096 = 1.12 and y
  // is 300 * 15/256 = 17.58, giving 1 and 17.
  EXPECT_EQ(out[1].x, 1);
  EXPECT_EQ(out[1].y, 17);
  EXPECT_EQ(out[1].kind, POINT_CORNER);
  EXPECT_EQ(out[8].x, 50);  // t = 1/2
  EXPECT_EQ(out[8].y, 75);
  EXPECT_EQ(out[16].x, 100);
  EXPECT_EQ(out[16].y, 0);
  EXPECT_EQ(out[17].kind, POINT_END);
  EXPECT_EQ(CountPathPoints(out.get(), 18), 18u);  // 5 + 13
}

TEST_F(TextEngineTest, ChainedCurvesKeepTheSharedPointOnceAndNegativeOnesKeepTheirShape) {
  Points points = {P(-5000, -7000, POINT_FIGURE),
                   P(-5000, -6900, POINT_CONTROL),
                   P(-4900, -6900, POINT_CONTROL),
                   P(-4900, -7000),
                   P(-4900, -7300, POINT_CONTROL),
                   P(-4500, -7300, POINT_CONTROL),
                   P(-4500, -7000),
                   P(-4500, -8000),
                   P(0, 0, POINT_END)};
  PathPoint* raw = nullptr;
  ASSERT_EQ(ExpandCurvePoints(&raw, points.data(), points.size()), 0);
  Expanded negative(raw);
  const uint32_t n = CountPathPoints(negative.get(), points.size() + 13 * 2);
  // 9 records and two curves give 9 + 26 = 35.
  EXPECT_EQ(n, points.size() + 13 * 2);
  EXPECT_EQ(negative[16].x, -4900);  // the shared point, once
  EXPECT_EQ(negative[16].y, -7000);
  for (PathPoint& p : points) {
    // The end record stays at 0, 0, as it is no place on the outline; the comparison below stops
    // before it for the same reason.
    if (p.kind == POINT_END) continue;
    p.x += 10000;
    p.y += 10000;
  }
  ASSERT_EQ(ExpandCurvePoints(&raw, points.data(), points.size()), 0);
  Expanded positive(raw);
  for (uint32_t i = 0; i + 1 < n; ++i) {
    // Moving an outline must not change its shape. Cutting fractions of absolute coordinates
    // toward zero would: -4998.88 would become -4998, but the same point moved by 10000, 5001.12,
    // becomes 5001 and not 5002.
    EXPECT_EQ(negative[i].x + 10000, positive[i].x) << i;
    EXPECT_EQ(negative[i].y + 10000, positive[i].y) << i;
  }
}

TEST_F(TextEngineTest, CurvesAcrossTheWholeRangeStayInsideTheirControlPolygon) {
  // The distance from INT32_MIN to INT32_MAX is 2^32 - 1, so even the difference of two
  // coordinates needs more than 32 bits.
  const Points points = {
      P(INT32_MIN, INT32_MIN, POINT_FIGURE), P(INT32_MAX, INT32_MIN, POINT_CONTROL),
      P(INT32_MIN, INT32_MAX, POINT_CONTROL), P(INT32_MAX, INT32_MAX), P(0, 0, POINT_END)};
  PathPoint* raw = nullptr;
  ASSERT_EQ(ExpandCurvePoints(&raw, points.data(), points.size()), 0);
  Expanded out(raw);
  // The exact middle is -0.5 on both axes, and it goes down to -1, not up to 0.
  EXPECT_EQ(out[8].x, -1);  // the middle of the symmetric curve, truncated
  EXPECT_EQ(out[8].y, -1);
  // Only y is tested for a steady rise, which a wrapped value would break; x stands nearly still
  // around the middle.
  for (int i = 1; i < 16; ++i) EXPECT_LT(out[i - 1].y, out[i].y) << i;
}

TEST_F(TextEngineTest, ExpansionsBeyondSixteenBitCountsAreRefused) {
  // 3856 curves: 11569 points and 17 per curve pass 65535.
  Points points = {P(0, 0, POINT_FIGURE)};
  for (int i = 0; i < 3856; ++i) {
    points.push_back(P(i, 10, POINT_CONTROL));
    points.push_back(P(i, 20, POINT_CONTROL));
    points.push_back(P(i + 1, 0));
  }
  points.push_back(P(0, 0, POINT_END));
  PathPoint* raw = nullptr;
  // The limit is held against the 17 per curve, not the final size: 17 * 3856 = 65552 is too many,
  // though the finished outline would have 11570 + 13 * 3856 = 61698 records.
  EXPECT_EQ(ExpandCurvePoints(&raw, points.data(), points.size()), -3);
  EXPECT_EQ(raw, nullptr);
  // Cutting back to 3000 curves also drops the end record, so it is added again. Now 9002 + 17 *
  // 3000 = 60002 stays within the limit.
  points.resize(1 + 3 * 3000);
  points.push_back(P(0, 0, POINT_END));
  ASSERT_EQ(ExpandCurvePoints(&raw, points.data(), points.size()), 0);
  Expanded out(raw);
  EXPECT_EQ(CountPathPoints(out.get(), 65535), points.size() + 13 * 3000);
}

}  // namespace
}  // namespace textengine
