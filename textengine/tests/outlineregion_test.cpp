#include "textengine/outlineregion.h"

#include <vector>

#include "platform/platform.h"
#include "textengine/tests/enginefixture.h"
#include "textengine/tests/regionfixture.h"

namespace textengine {
namespace {

using test::AbsBand;
using test::BandsOf;
using test::MakeRect;
using test::MakeRegion;
using test::RegionPtr;
using test::TextEngineTest;
using Points = std::vector<PathPoint>;
using Bands = std::vector<AbsBand>;
constexpr int32_t B = kTextBandHeight;

PathPoint P(int32_t x, int32_t y, int16_t kind = POINT_CORNER) {
  return PathPoint{x, y, kind};
}

int16_t Build(BandRegion* region, const Points& points) {
  return BuildRegionFromPath(region, points.data(), points.size());
}

TEST_F(TextEngineTest, ARectangleIsScannedOnEveryRowItReaches) {
  const Points rect = {P(0, 0, POINT_FIGURE), P(1000, 0), P(1000, 2 * B),
                       P(0, 2 * B),           P(0, 0),    P(0, 0, POINT_END)};
  RegionPtr region(CreateBandRegion(B));
  ASSERT_EQ(Build(region.get(), rect), 0);
  EXPECT_EQ(BandsOf(region.get()), (Bands{{0, 1000, 0}, {0, 1000, B}, {0, 1000, 2 * B}}));
  EXPECT_EQ(region->bounds, (EngineRect{0, 0, 1000, 2 * B}));
  EXPECT_EQ(Build(nullptr, rect), -7);
  // Without end record in the array.
  EXPECT_EQ(BuildRegionFromPath(region.get(), rect.data(), rect.size() - 1), -7);
}

TEST_F(TextEngineTest, VerticesWhereTheOutlineGoesOnAreCrossedOnce) {
  // A diamond: the side vertices are crossed once, so each row gets one span (the row through
  // the top point gives a span of width 0, which is not stored). The edges below a side
  // vertex start one unit lower, so their x at a row is a little less.
  const Points diamond = {
      P(1000, 0, POINT_FIGURE), P(2000, 2 * B), P(1000, 4 * B), P(0, 2 * B), P(1000, 0),
      P(1000, 0, POINT_END)};
  RegionPtr region(CreateBandRegion(B));
  ASSERT_EQ(Build(region.get(), diamond), 0);
  EXPECT_EQ(BandsOf(region.get()),
            (Bands{{500, 1500, B}, {0, 2000, 2 * B}, {499, 1500, 3 * B}, {999, 1000, 4 * B}}));
  // Two figures, the second inside the first: a hole.
  const Points ring = {
      P(0, 0, POINT_FIGURE),    P(3000, 0), P(3000, 3 * B), P(0, 3 * B),    P(0, 0),
      P(1000, B, POINT_FIGURE), P(2000, B), P(2000, 2 * B), P(1000, 2 * B), P(1000, B),
      P(0, 0, POINT_END)};
  ASSERT_EQ(Build(region.get(), ring), 0);
  EXPECT_EQ(BandsOf(region.get())[1], (AbsBand{0, 1000, B}));
  EXPECT_EQ(BandsOf(region.get())[2], (AbsBand{2000, 3000, B}));
}

TEST_F(TextEngineTest, CurvedOutlinesAreScannedAlongTheirPoints) {
  // A half disc drawn with one curve above a straight base.
  const Points dome = {P(0, 4 * B, POINT_FIGURE),
                       P(0, 0, POINT_CONTROL),
                       P(4000, 0, POINT_CONTROL),
                       P(4000, 4 * B),
                       P(0, 4 * B),
                       P(0, 4 * B, POINT_END)};
  RegionPtr region(CreateBandRegion(B));
  ASSERT_EQ(Build(region.get(), dome), 0);
  const Bands bands = BandsOf(region.get());
  ASSERT_EQ(bands.size(), 3u);  // row B only touches the curve's highest point
  for (size_t i = 1; i < bands.size(); ++i) {
    EXPECT_LE(bands[i].left, bands[i - 1].left);
    EXPECT_GE(bands[i].right, bands[i - 1].right);
  }
  // The edge leaving the start upwards begins one unit above it (the vertex is crossed once).
  EXPECT_EQ(bands.back(), (AbsBand{1, 4000, 4 * B}));
}

TEST_F(TextEngineTest, BadOutlinesAreRefusedInBoundedTime) {
  RegionPtr region(CreateBandRegion(B));
  // An open figure crosses its rows an odd number of times.
  EXPECT_EQ(Build(region.get(), {P(0, 0, POINT_FIGURE), P(1000, 3 * B), P(0, 3 * B, POINT_END)}),
            -6);
  // Spans of more than 65535 rows, or a height or width beyond 32 bits.
  EXPECT_EQ(Build(region.get(), {P(0, 0, POINT_FIGURE), P(10, 0), P(10, 65536 * B), P(0, 65536 * B),
                                 P(0, 0), P(0, 0, POINT_END)}),
            -3);
  EXPECT_EQ(Build(region.get(), {P(0, INT32_MIN, POINT_FIGURE), P(10, INT32_MIN), P(10, INT32_MAX),
                                 P(0, INT32_MAX), P(0, INT32_MIN), P(0, INT32_MIN, POINT_END)}),
            -7);
  EXPECT_EQ(Build(region.get(), {P(INT32_MIN, 0, POINT_FIGURE), P(INT32_MAX, 0), P(INT32_MAX, 10),
                                 P(INT32_MIN, 10), P(INT32_MIN, 0), P(0, 0, POINT_END)}),
            -7);
  // A row at the bottom of the coordinate range would end past it.
  EXPECT_EQ(Build(region.get(),
                  {P(0, INT32_MAX - 2000, POINT_FIGURE), P(10, INT32_MAX - 2000), P(10, INT32_MAX),
                   P(0, INT32_MAX), P(0, INT32_MAX - 2000), P(0, INT32_MAX - 2000, POINT_END)}),
            -7);
  // Degenerate: every point the same, and a figure of zero width.
  EXPECT_EQ(Build(region.get(), Points(20, P(5, 5))), -7);
  Points same(20, P(5, 5));
  same.push_back(P(5, 5, POINT_END));
  EXPECT_EQ(Build(region.get(), same), 0);
  EXPECT_EQ(region->count, 0);
  // 8189 points zigzagging on one x over 200 rows: every row has 8188 crossings of width 0.
  Points zigzag;
  for (int i = 0; i < 8188; ++i)
    zigzag.push_back(P(100, (i % 2) * 200 * B, i ? POINT_CORNER : POINT_FIGURE));
  zigzag.push_back(P(100, 0));
  zigzag.push_back(P(100, 0, POINT_END));
  EXPECT_EQ(Build(region.get(), zigzag), 0);
  EXPECT_EQ(region->count, 0);
  // A self-intersecting star: the crossings pair up even-odd.
  const Points star = {P(0, 2 * B, POINT_FIGURE),
                       P(4000, 2 * B),
                       P(500, 5 * B),
                       P(2000, 0),
                       P(3500, 5 * B),
                       P(0, 2 * B),
                       P(0, 2 * B, POINT_END)};
  EXPECT_EQ(Build(region.get(), star), 0);
  EXPECT_GT(region->count, 0);
}

TEST_F(TextEngineTest, HorizontalInsetsTakeOffOrAddAtBothSides) {
  RegionPtr region = MakeRegion({{0, 100, 0}, {0, 300, B}, {400, 500, B}, {0, 1000, 2 * B}});
  ASSERT_EQ(ShrinkRegionHorizontally(region.get(), 50), 0);
  EXPECT_EQ(BandsOf(region.get()), (Bands{{50, 250, B}, {50, 950, 2 * B}}));
  RegionPtr gaps = MakeRegion({{0, 100, 0}, {300, 400, 0}, {0, 100, B}, {301, 400, B}});
  ASSERT_EQ(GrowRegionHorizontally(gaps.get(), -100), 0);
  EXPECT_EQ(BandsOf(gaps.get()), (Bands{{-100, 500, 0}, {-100, 200, B}, {201, 500, B}}));
}

TEST_F(TextEngineTest, VerticalInsetsTakeRowsOffOrAddThem) {
  RegionPtr region = MakeRect(0, 0, 100, 5 * B);
  ASSERT_EQ(ShrinkRegionVertically(region.get(), B), 0);
  EXPECT_EQ(BandsOf(region.get()), (Bands{{0, 100, B}, {0, 100, 2 * B}, {0, 100, 3 * B}}));
  ASSERT_EQ(ShrinkRegionVertically(region.get(), 5 * B), 0);
  EXPECT_EQ(region->count, 0);
  RegionPtr grown = MakeRegion({{0, 100, 0}, {50, 200, 3 * B}});
  ASSERT_EQ(GrowRegionVertically(grown.get(), -B), 0);
  EXPECT_EQ(BandsOf(grown.get()), (Bands{{0, 100, -B},
                                         {0, 100, 0},
                                         {0, 100, B},
                                         {50, 200, 2 * B},
                                         {50, 200, 3 * B},
                                         {50, 200, 4 * B}}));
  RegionPtr tall = MakeRect(0, 0, 10, 30000 * B);
  EXPECT_EQ(GrowRegionVertically(tall.get(), -int64_t(20000) * B), -3);
  EXPECT_EQ(tall->count, 30000);
}

// The vertical growth as every span copied into each row up to n above and below it where the
// neighbouring row does not cover it, merged into its row.
Bands GrowByCopies(const BandRegion* region, int64_t rows) {
  RegionPtr out(CreateBandRegion(region->bandHeight));
  const int64_t b = region->bandHeight;
  for (uint32_t i = 0; i < region->count; ++i) {
    const Band& band = region->bands[i];
    if (IsSpanExposed(region, i, -1)) {
      for (int64_t k = rows; k >= 1; --k)
        EXPECT_EQ(AddSpanMerged(out.get(), band.left, band.right, band.y - k * b), 0);
    }
    EXPECT_EQ(AddSpanMerged(out.get(), band.left, band.right, band.y), 0);
    if (IsSpanExposed(region, i, +1)) {
      for (int64_t k = 1; k <= rows; ++k)
        EXPECT_EQ(AddSpanMerged(out.get(), band.left, band.right, band.y + k * b), 0);
    }
  }
  return BandsOf(out.get());
}

TEST_F(TextEngineTest, TheVerticalStepsMatchRowByRowCopiesAndRepeatedSingleSteps) {
  const Points blob = {P(0, 0, POINT_FIGURE), P(5000, 3 * B),  P(2000, 9 * B), P(6000, 14 * B),
                       P(0, 20 * B),          P(2500, 10 * B), P(0, 0),        P(0, 0, POINT_END)};
  for (int64_t rows : {1, 2, 4, 5, 13, 14}) {
    RegionPtr region(CreateBandRegion(B));
    ASSERT_EQ(Build(region.get(), blob), 0);
    const Bands expected = GrowByCopies(region.get(), rows);
    ASSERT_EQ(GrowRegionVertically(region.get(), -rows * B), 0);
    EXPECT_EQ(BandsOf(region.get()), expected) << rows;

    RegionPtr once(CreateBandRegion(B)), stepwise(CreateBandRegion(B));
    ASSERT_EQ(Build(once.get(), blob), 0);
    ASSERT_EQ(Build(stepwise.get(), blob), 0);
    ASSERT_EQ(ShrinkRegionVertically(once.get(), rows * B), 0);
    for (int64_t k = 0; k < rows; ++k) ASSERT_EQ(ShrinkRegionVertically(stepwise.get(), B), 0);
    EXPECT_EQ(BandsOf(once.get()), BandsOf(stepwise.get())) << rows;
  }
}

TEST_F(TextEngineTest, SpansMergeIntoTheirRowAndExposureLooksAtTheNeighbours) {
  RegionPtr region = MakeRegion({{0, 10, 0}, {20, 30, 0}, {40, 50, 0}});
  ASSERT_EQ(AddSpanMerged(region.get(), 10, 25, 0), 0);
  EXPECT_EQ(BandsOf(region.get()), (Bands{{0, 30, 0}, {40, 50, 0}}));
  ASSERT_EQ(AddSpanMerged(region.get(), 32, 38, 0), 0);
  ASSERT_EQ(AddSpanMerged(region.get(), 0, 5, B), 0);
  EXPECT_EQ(BandsOf(region.get()), (Bands{{0, 30, 0}, {32, 38, 0}, {40, 50, 0}, {0, 5, B}}));
  EXPECT_EQ(IsSpanExposed(region.get(), 3, -1), 0);  // (0, 5) lies under (0, 30)
  EXPECT_EQ(IsSpanExposed(region.get(), 3, +1), 1);
  EXPECT_EQ(IsSpanExposed(region.get(), 0, +1), 1);
  RegionPtr split = MakeRegion({{0, 50, 0}, {50, 100, 0}, {0, 100, B}});
  EXPECT_EQ(IsSpanExposed(split.get(), 2, -1), 0);  // covered by two touching spans
}

TEST_F(TextEngineTest, InsetsOfOppositeSignsGoOneDirectionAfterTheOther) {
  RegionPtr region = MakeRect(0, 0, 1000, 3 * B);
  ASSERT_EQ(InsetBandRegion(region.get(), -600, 500, false), 0);
  EXPECT_EQ(BandsOf(region.get()), (Bands{{-600, 1600, 0}, {-600, 1600, B}, {-600, 1600, 2 * B}}));
  EXPECT_EQ(region->bounds, (EngineRect{-600, 500, 2200, 3 * B - 1000}));
  EXPECT_EQ(InsetBandRegion(nullptr, 1, 1, true), -7);
}

TEST_F(TextEngineTest, UniformInsetsGoInStepsOfTwoBandHeights) {
  const Points blob = {P(0, 0, POINT_FIGURE), P(9000, 2 * B), P(7000, 12 * B),
                       P(500, 9 * B),         P(0, 0),        P(0, 0, POINT_END)};
  for (int32_t sign : {1, -1}) {
    RegionPtr uniform(CreateBandRegion(B)), steps(CreateBandRegion(B));
    ASSERT_EQ(Build(uniform.get(), blob), 0);
    ASSERT_EQ(Build(steps.get(), blob), 0);
    ASSERT_EQ(InsetBandRegion(uniform.get(), sign * 3 * B, sign * 3 * B, true), 0);
    ASSERT_EQ(InsetRegionStep(steps.get(), sign * 2 * B, sign * 2 * B), 0);
    ASSERT_EQ(InsetRegionStep(steps.get(), sign * B, sign * B), 0);
    EXPECT_EQ(BandsOf(uniform.get()), BandsOf(steps.get())) << sign;
    EXPECT_GT(uniform->count, 0) << sign;
  }
  // Growing past what 65535 rows can hold is refused at once.
  RegionPtr region = MakeRect(0, 0, 100, B);
  EXPECT_EQ(InsetBandRegion(region.get(), -40000 * B, -40000 * B, true), -3);
  // Shrinking far past the region's size ends as soon as nothing is left.
  ASSERT_EQ(InsetBandRegion(region.get(), INT32_MAX, INT32_MAX, true), 0);
  EXPECT_EQ(region->count, 0);
}

}  // namespace
}  // namespace textengine
