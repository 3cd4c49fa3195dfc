// Point reduction of polylines: both modes keep the ends, drop what lies within the
// tolerance and leave short lists alone.
#include "geometry/subdivide.h"

#include <gtest/gtest.h>

#include <vector>

namespace geometry {
namespace {

std::vector<PointL> Reduce(std::vector<PointL> points, int16_t mode, int32_t tolerance) {
  points.resize(
      SubdivideBezier(points.data(), static_cast<uint16_t>(points.size()), mode, tolerance));
  return points;
}

TEST(SubdivideBezier, ShortListsAreLeftAlone) {
  for (int16_t mode : {0, 1}) {
    EXPECT_EQ(Reduce({}, mode, 5).size(), 0u);
    EXPECT_EQ(Reduce({{0, 0}, {0, 0}}, mode, 5), (std::vector<PointL>{{0, 0}, {0, 0}}));
  }
  EXPECT_EQ(SubdivideBezier(nullptr, 7, 0, 1), 7);
}

TEST(SubdivideBezier, StaircasesBecomeStraightStrokes) {
  // The pixel staircase of a line from (0, 0) to (12, 4).
  std::vector<PointL> stairs;
  for (int32_t x = 0; x <= 12; ++x) stairs.push_back({x, (x + 1) / 3});
  const std::vector<PointL> ends = {{0, 0}, {12, 4}};
  EXPECT_EQ(Reduce(stairs, 1, 1), ends);
  EXPECT_EQ(Reduce(Reduce(stairs, 1, 1), 0, 1), ends);
  EXPECT_EQ(Reduce(stairs, 0, 1), ends);
}

TEST(SubdivideBezier, CornersBeyondTheToleranceStay) {
  const std::vector<PointL> corner = {{0, 0}, {5, 0}, {10, 0}, {10, 5}, {10, 10}};
  const std::vector<PointL> kept = {{0, 0}, {10, 0}, {10, 10}};
  EXPECT_EQ(Reduce(corner, 0, 1), kept);
  EXPECT_EQ(Reduce(corner, 1, 1), kept);
  // A bump of two units survives a tolerance of one, not one of three.
  const std::vector<PointL> bump = {{0, 0}, {5, 2}, {10, 0}};
  EXPECT_EQ(Reduce(bump, 1, 1), bump);
  EXPECT_EQ(Reduce(bump, 0, 3), (std::vector<PointL>{{0, 0}, {10, 0}}));
  // Points at the coordinate limits are measured without overflow.
  const std::vector<PointL> wide = {{-0x7FFFFFFF, 0}, {0, 1}, {0x7FFFFFFF, 0}};
  EXPECT_EQ(Reduce(wide, 1, 2).size(), 2u);
  EXPECT_EQ(Reduce(wide, 0, 0).size(), 3u);
}

TEST(SubdivideBezier, TheWalkLooksLocallyTheSubdivisionAtTheWhole) {
  // A slow curve: every point is near the line through its neighbours, but the middle one
  // lies too far from the chord of the whole.
  const std::vector<PointL> curve = {{0, 0}, {20, 2}, {40, 6}, {60, 12}, {80, 20}};
  EXPECT_EQ(Reduce(curve, 0, 3), (std::vector<PointL>{{0, 0}, {80, 20}}));
  EXPECT_EQ(Reduce(curve, 1, 3), (std::vector<PointL>{{0, 0}, {40, 6}, {80, 20}}));
}

TEST(SubdividePieceBeziers, ThePieceKeepsTheNewCount) {
  PathPiece piece;
  const PointL points[4] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}};
  InitPathPieceFromPoints(PIECE_POLYLINE, points, 4, 0, 0, 0, piece);
  EXPECT_EQ(SubdividePieceBeziers(0, 1, piece), 2);
  EXPECT_EQ(piece.points.count, 2);
  EXPECT_EQ(piece.points[1], (PointL{3, 0}));
}

}  // namespace
}  // namespace geometry
