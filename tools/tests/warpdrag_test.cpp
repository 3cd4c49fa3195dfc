// The weight tables of the three warp types and the lattice recomputed from its saved copy.
#include "tools/warpdrag.h"

#include <gtest/gtest.h>

#include <vector>

namespace tools {
namespace {

using geometry::PointL;

// The fatal size check returns from this helper before the loop can read past the end of a shorter
// table. The calling test still goes on to its next case.
void ExpectWeights(const std::vector<double>& got, const std::vector<double>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) EXPECT_DOUBLE_EQ(got[i], want[i]) << i;
}

// A line warp falls evenly from 1 at the hit line to 0 at the far ends: five lines hit at 0 give
// 1, 0.75, 0.5, 0.25, 0. An inner curve hit also moves both neighbours fully, then loses 0.25 a
// line, while the end lines stay at 0 even where the slope has not run out, as with 13 lines hit
// at 3.
TEST(WarpWeights, EachWarpTypeSpreadsTheHitOverItsLines) {
  const struct {
    uint16_t type;
    int32_t n, k;
    bool control;
    uint16_t node;
    std::vector<double> weights;
  } cases[] = {
      {WARP_LINE, 5, 2, false, WARP_NODE_SMOOTH, {0, 0.5, 1, 0.5, 0}},
      {WARP_LINE, 5, 0, false, WARP_NODE_SMOOTH, {1, 0.75, 0.5, 0.25, 0}},
      {WARP_LINE, 3, 2, true, WARP_NODE_SMOOTH, {0, 0.5, 1}},
      {WARP_CURVE, 13, 6, false, WARP_NODE_SMOOTH,
       {0, 0, 0.25, 0.5, 0.75, 1, 1, 1, 0.75, 0.5, 0.25, 0, 0}},
      {WARP_CURVE, 13, 3, false, WARP_NODE_SMOOTH,
       {0, 0.75, 1, 1, 1, 0.75, 0.5, 0.25, 0, 0, 0, 0, 0}},
      {WARP_CURVE, 10, 6, false, WARP_NODE_SMOOTH, {0, 0, 0.25, 0.5, 0.75, 1, 1, 1, 0.75, 0}},
      {WARP_CURVE, 4, 0, false, WARP_NODE_SMOOTH, {1, 0.25, 0, 0}},
      {WARP_CURVE, 4, 3, false, WARP_NODE_SMOOTH, {0, 0, 0.25, 1}},
      // From an end line the weight curve is split over the lattice's two segments.
      {WARP_CURVE, 7, 0, false, WARP_NODE_SMOOTH, {1, 0.625, 0.375, 0.21875, 0.0625, 0, 0}},
      {WARP_CURVE, 7, 6, false, WARP_NODE_SMOOTH, {0, 0, 0.0625, 0.21875, 0.375, 0.625, 1}},
      {WARP_BEZIER, 7, 3, false, WARP_NODE_SMOOTH, {0, 0, 1, 1, 1, 0, 0}},
      {WARP_BEZIER, 7, 0, false, WARP_NODE_SMOOTH, {1, 1, 0, 0, 0, 0, 0}},
      {WARP_BEZIER, 7, 4, true, WARP_NODE_SMOOTH, {0, 0, -1, 0, 1, 0, 0}},
      {WARP_BEZIER, 7, 2, true, WARP_NODE_PROPORTIONAL, {0, 0, 1, 0, -1, 0, 0}},
      {WARP_BEZIER, 7, 5, true, WARP_NODE_SMOOTH, {0, 0, 0, 0, 0, 1, 0}},
      {WARP_BEZIER, 7, 4, true, WARP_NODE_CUSP, {0, 0, 0, 0, 1, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.type << " n " << c.n << " k " << c.k);
    ExpectWeights(WarpWeights(c.type, c.n, c.k, c.control, c.node), c.weights);
  }
  // A hit line outside 0 to n - 1 gives an empty table, and so does a lattice with no lines.
  EXPECT_TRUE(WarpWeights(WARP_LINE, 0, 0, false).empty());
  EXPECT_TRUE(WarpWeights(WARP_CURVE, 4, 4, false).empty());
  EXPECT_TRUE(WarpWeights(WARP_BEZIER, 4, -1, false).empty());
}

// Points are stored row by row with the across index running fastest. The rectangle ends on the
// last point, so 4 points at step 30 span 0 to 90.
WarpLattice Grid(uint16_t across, uint16_t down, int32_t step) {
  WarpLattice lattice;
  lattice.pointsAcross = across;
  lattice.pointsDown = down;
  for (uint16_t j = 0; j < down; ++j) {
    for (uint16_t i = 0; i < across; ++i) lattice.points.push_back({i * step, j * step});
  }
  lattice.rect = {0, 0, (across - 1) * step, (down - 1) * step};
  return lattice;
}

TEST(WarpLatticeDrag, TheCornerMovesFullyTheOppositeCornerStaysAndBackIsTheSavedLattice) {
  const WarpLattice saved = Grid(4, 4, 30);
  WarpLattice lattice = saved;
  // The weights are 1, 2/3, 1/3, 0. From a corner, the column and row weights multiply, so point
  // (0, 3) stays put although its column weight is 1.
  const std::vector<double> w = WarpWeights(WARP_LINE, 4, 0, false);
  ASSERT_TRUE(ApplyWarpOffset(saved, lattice, 0, 0, false, w, w, {10, 20}));
  EXPECT_EQ(lattice.At(0, 0), (PointL{10, 20}));
  EXPECT_EQ(lattice.At(3, 3), (PointL{90, 90}));
  EXPECT_EQ(lattice.At(0, 3), (PointL{0, 90}));
  // Column 1 takes 7 of the 10 across, row 0 spreads 20 down to 13 at column 1.
  EXPECT_EQ(lattice.At(1, 0), (PointL{37, 13}));
  // Each offset counts from the saved lattice, not from the previous result, so a zero offset
  // restores it exactly with no rounding left over.
  ASSERT_TRUE(ApplyWarpOffset(saved, lattice, 0, 0, false, w, w, {-45, 70}));
  ASSERT_TRUE(ApplyWarpOffset(saved, lattice, 0, 0, false, w, w, {0, 0}));
  EXPECT_EQ(lattice, saved);
}

TEST(WarpLatticeDrag, AnInnerAnchorMovesItsRowAndColumnWhole) {
  const WarpLattice saved = Grid(7, 7, 10);
  // The target starts out empty, so the call has to fill it from the saved lattice.
  WarpLattice lattice;
  const std::vector<double> wc = WarpWeights(WARP_BEZIER, 7, 3, false);
  const std::vector<double> wr = WarpWeights(WARP_BEZIER, 7, 3, false);
  ASSERT_TRUE(ApplyWarpOffset(saved, lattice, 3, 3, false, wc, wr, {5, -4}));
  EXPECT_EQ(lattice.At(3, 3), (PointL{35, 26}));
  EXPECT_EQ(lattice.At(3, 0), (PointL{35, 0}));   // the column moves across only
  EXPECT_EQ(lattice.At(0, 3), (PointL{0, 26}));   // the row moves down only
  EXPECT_EQ(lattice.At(0, 0), (PointL{0, 0}));
  EXPECT_EQ(lattice.At(6, 6), (PointL{60, 60}));
}

TEST(WarpLatticeDrag, LatticesAndTablesThatDoNotFitAreRefused) {
  const WarpLattice saved = Grid(4, 4, 10);
  WarpLattice lattice = saved;
  const std::vector<double> four = WarpWeights(WARP_LINE, 4, 1, false);
  const std::vector<double> three = WarpWeights(WARP_LINE, 3, 1, false);
  // Three weights cannot serve four columns.
  EXPECT_FALSE(ApplyWarpOffset(saved, lattice, 1, 1, false, three, four, {5, 5}));
  // Column 4 is one past the last index, 3.
  EXPECT_FALSE(ApplyWarpOffset(saved, lattice, 4, 1, false, four, four, {5, 5}));
  WarpLattice broken = saved;
  // This leaves 15 points where 4 by 4 needs 16.
  broken.points.pop_back();
  EXPECT_FALSE(ApplyWarpOffset(broken, lattice, 1, 1, false, four, four, {5, 5}));
  // A refused call leaves the target as it was.
  EXPECT_EQ(lattice, saved);
  // Offsets at the coordinate limits clamp.
  const std::vector<double> corner = WarpWeights(WARP_LINE, 4, 0, false);
  ASSERT_TRUE(ApplyWarpOffset(saved, lattice, 0, 0, false, corner, corner,
                              {geometry::kMaxCoord, geometry::kMinCoord}));
  EXPECT_EQ(lattice.At(0, 0).x, geometry::kMaxCoord);
}

}  // namespace
}  // namespace tools
