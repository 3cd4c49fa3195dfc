// Characters placed along a path: the four placement modes, the start point, orientation and
// baseline offset, and paths that carry nothing or are made of extreme coordinates.
#include "text/pathtext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace text::test {
namespace {

using geometry::AffineMatrix;
using geometry::PointD;
using geometry::PointL;

// Builds a path object ready for placing, in the order the steps depend on: the outline and flags,
// then the segments, then the advances. The flags carry the placement mode and the orientation
// together.
PathTextObject Prepared(std::vector<PointL> points, uint16_t flags, std::vector<int32_t> advances,
                        bool fit = false) {
  PathTextObject o;
  EXPECT_TRUE(InitPathTextObject(o, points.data(), int32_t(points.size()), geometry::PIECE_POLYLINE,
                                 false, flags));
  EXPECT_EQ(BuildPathPlacement(nullptr, o), 1);
  EXPECT_EQ(SetPathTextAdvances(advances.data(), int32_t(advances.size()), fit, o), 1);
  return o;
}

std::vector<double> StartsX(PathTextObject& o) {
  std::vector<double> xs;
  const AffineMatrix* m = PlaceTextOnPath(nullptr, o);
  // A null result leaves the list empty, and the caller's size check then ends the test before any
  // element is read.
  EXPECT_NE(m, nullptr);
  for (size_t i = 0; m && i < o.advances.size(); ++i) xs.push_back(m[i].dx);
  return xs;
}

TEST(PathTextPlacement, EachModePlacesTheCharactersOnAStraightPath) {
  // The path is 10000 long and the text 3000. From the end the first start is 10000 - 3000 = 7000,
  // and centred it is half of that, 3500. With fit, the spread divides the whole length by the
  // three characters, so a step's room remains after the last start; without it, the last
  // character ends at the path's end.
  struct Case {
    uint16_t flags;
    bool fit;
    std::vector<double> starts;
  } cases[] = {
      {PATHPLACE_FROM_START, false, {0, 1000, 2000}},
      {PATHPLACE_FROM_END, false, {7000, 8000, 9000}},
      {PATHPLACE_CENTRED, false, {3500, 4500, 5500}},
      // Between the middles of the first and the last character: (10000 - 1000) / 2.
      {PATHPLACE_SPREAD, false, {0, 4500, 9000}},
      {PATHPLACE_SPREAD, true, {0, 10000.0 / 3, 20000.0 / 3}},
  };
  for (const Case& c : cases) {
    PathTextObject o = Prepared({{0, 0}, {10000, 0}}, c.flags, {1000, 1000, 1000}, c.fit);
    const std::vector<double> xs = StartsX(o);
    ASSERT_EQ(xs.size(), c.starts.size()) << c.flags;
    for (size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], c.starts[i], 1e-6) << c.flags;
  }
}

TEST(PathTextPlacement, OneCentredCharacterStandsOnTheSharedPointOfTwoEqualSegments) {
  PathTextObject o =
      Prepared({{0, 0}, {5000, 0}, {5000, 5000}}, PATHPLACE_CENTRED | PATHORIENT_ROTATED, {1000});
  // The middle of the 10000-long path is both the end of segment 0 and the start of segment 1. The
  // tie goes to the earlier segment, hence position 5000 and not 0.
  EXPECT_EQ(o.segmentIndex, 0);
  EXPECT_DOUBLE_EQ(o.positionInSegment, 5000);
  EXPECT_EQ(o.startCharacter, 0);
  // Half the advance of 1000: the character starts that far before the middle, at 5000 - 500 =
  // 4500.
  EXPECT_EQ(o.centringOffset, 500);
  const AffineMatrix* m = PlaceTextOnPath(nullptr, o);
  ASSERT_NE(m, nullptr);
  EXPECT_NEAR(m[0].dx, 4500, 1e-6);
  EXPECT_NEAR(m[0].dy, 0, 1e-6);
  // The chord reaches round the corner: 500 along, then down to 1000 from the start.
  const double y = std::sqrt(1000.0 * 1000 - 500.0 * 500);
  // The chord runs from (4500, 0) to about (5000, 866), so its cosine is 0.5 and its sine about
  // 0.866, a turn of 60 degrees.
  EXPECT_NEAR(m[0].m11, 500 / 1000.0, 1e-9);
  EXPECT_NEAR(m[0].m12, y / 1000.0, 1e-9);
}

TEST(PathTextPlacement, SpreadStepsAndExtrapolationPastTheEnd) {
  PathTextObject one = Prepared({{0, 0}, {10000, 0}}, PATHPLACE_SPREAD, {1000});
  // A single character has no gap to share out, so the step is 0.
  EXPECT_EQ(one.spreadStep, 0);
  // A step that carries the last start beyond the path continues along the last segment.
  PathTextObject o = Prepared({{0, 0}, {3000, 0}, {3000, 4000}}, PATHPLACE_SPREAD, {100, 100});
  PointD p{};
  int32_t segment = -1;
  // The path is 3000 + 4000 = 7000 long, so 9000 lies 2000 past its end. The point is 9000 - 3000
  // = 6000 down the last segment's line, and the segment index stays at the last one.
  PointAtPathDistance(p, segment, 9000, o);
  EXPECT_EQ(segment, 1);
  EXPECT_NEAR(p.x, 3000, 1e-9);
  EXPECT_NEAR(p.y, 6000, 1e-9);
  // Placement uses the stored step and does not work it out again: the second start moves to
  // distance 6000, which is 3000 into the second segment.
  o.spreadStep = 6000;
  const AffineMatrix* m = PlaceTextOnPath(nullptr, o);
  ASSERT_NE(m, nullptr);
  EXPECT_NEAR(m[1].dy, 3000, 1e-6);
}

TEST(PathTextPlacement, TheStartPointTakesTheSegmentOfTheSmallestDetour) {
  // The detour is the way from one end of a segment to the other through the point, less the
  // segment's length. For (1500, 10) it is small on the second segment and about 1000 on the
  // first. The position is the straight distance from the segment's first point, not a projection
  // onto it, hence the hypot values.
  struct Case {
    PointL point;
    int32_t segment;
    double position;
  } cases[] = {
      // Between two segments: both detours are 0, the earlier one wins.
      {{1000, 0}, 0, 1000},
      {{1500, 10}, 1, std::hypot(500.0, 10.0)},
      {{200, -30}, 0, std::hypot(200.0, 30.0)},
  };
  for (const Case& c : cases) {
    PathTextObject o = Prepared({{0, 0}, {1000, 0}, {2000, 0}}, 0, {100});
    EXPECT_EQ(SetTextPathStart(c.point, o), 1);
    EXPECT_EQ(o.startPointSet, 1);
    EXPECT_EQ(o.segmentIndex, c.segment) << c.point.x;
    EXPECT_NEAR(o.positionInSegment, c.position, 1e-9) << c.point.x;
  }
  PathTextObject o = Prepared({{0, 0}, {1000, 0}, {2000, 0}}, 0, {100});
  // Stored as segment 1 at position 500, which puts the first character at x = 1000 + 500.
  ASSERT_EQ(SetTextPathStart({1500, 0}, o), 1);
  const AffineMatrix* m = PlaceTextOnPath(nullptr, o);
  ASSERT_NE(m, nullptr);
  EXPECT_NEAR(m[0].dx, 1500, 1e-6);
  // The largest coordinates in both fields take the start point away again. The call still returns
  // 1, so only the flag tells the two outcomes apart.
  EXPECT_EQ(SetTextPathStart({0x7FFFFFFF, 0x7FFFFFFF}, o), 1);
  EXPECT_EQ(o.startPointSet, 0);
}

TEST(PathTextPlacement, OrientationAndBaselineOffset) {
  struct Case {
    uint16_t orientation;
    AffineMatrix linear;
  } cases[] = {
      {PATHORIENT_UPRIGHT, {1, 0, 0, 1, 0, 0}},
      {PATHORIENT_ROTATED, {0, 1, -1, 0, 0, 0}},
      {PATHORIENT_SKEW_ALONG, {1, 1, 0, 1, 0, 0}},
      {PATHORIENT_SKEW_ACROSS, {1, 0, -1, 1, 0, 0}},
  };
  // At a quarter turn the sine is 1 and the cosine 0. Rotation uses both, while each skew keeps a
  // diagonal of ones and puts the sine in one corner: m12 along the path, negated in m21 across
  // it.
  for (const Case& c : cases) {
    // Straight down the page: the chord's angle is a quarter turn.
    PathTextObject o = Prepared({{0, 0}, {0, 10000}}, c.orientation, {1000});
    o.baselineOffset = 100;
    const AffineMatrix* m = PlaceTextOnPath(nullptr, o);
    ASSERT_NE(m, nullptr);
    EXPECT_NEAR(m[0].m11, c.linear.m11, 1e-12) << c.orientation;
    EXPECT_NEAR(m[0].m12, c.linear.m12, 1e-12) << c.orientation;
    EXPECT_NEAR(m[0].m21, c.linear.m21, 1e-12) << c.orientation;
    EXPECT_NEAR(m[0].m22, c.linear.m22, 1e-12) << c.orientation;
    // Perpendicular to the path: (-b sin, b cos).
    EXPECT_NEAR(m[0].dx, -100, 1e-9);
    EXPECT_NEAR(m[0].dy, 0, 1e-9);
  }
}

TEST(PathTextPlacement, TooManyCharactersOrTooFewPointsPlaceNothing) {
  std::vector<int32_t> advances(size_t(kMaxPathCharacters), 10);
  // Exactly the limit still fits when the object supplies the matrices. One more is accepted as an
  // advance but refused at placement, with null.
  PathTextObject fits = Prepared({{0, 0}, {100000, 0}}, 0, advances);
  EXPECT_NE(PlaceTextOnPath(nullptr, fits), nullptr);
  advances.push_back(10);
  PathTextObject over = Prepared({{0, 0}, {100000, 0}}, 0, advances);
  EXPECT_EQ(PlaceTextOnPath(nullptr, over), nullptr);
  // A matrix array of the caller's own takes any count.
  std::vector<AffineMatrix> own(advances.size(), geometry::kIdentityMatrix);
  EXPECT_EQ(PlaceTextOnPath(own.data(), over), own.data());

  // One point makes no segment. Initialising succeeds and building the segments reports 0, so the
  // helper, which expects 1 there, cannot be used.
  PathTextObject single;
  const PointL point{5, 5};
  ASSERT_TRUE(
      InitPathTextObject(single, &point, 1, geometry::PIECE_POLYLINE, false, PATHPLACE_FROM_END));
  EXPECT_EQ(BuildPathPlacement(nullptr, single), 0);
  EXPECT_EQ(PlaceTextOnPath(nullptr, single), nullptr);
}

TEST(PathTextPlacement, DegeneratePathsStayFinite) {
  // The first two paths have no length, where dividing by it would give NaN. In the others the
  // differences reach 4294967294, too large for 32-bit integers. The advances add a zero, a
  // negative and a very large one.
  const std::vector<std::vector<PointL>> paths = {
      {{7, 7}, {7, 7}},
      {{7, 7}, {7, 7}, {7, 7}},
      {{-2147483647, -2147483647}, {2147483647, 2147483647}},
      {{2147483647, -2147483647}, {2147483647, -2147483647}, {-2147483647, 2147483647}},
  };
  for (uint16_t mode = 0; mode < 4; ++mode) {
    for (const auto& path : paths) {
      PathTextObject o =
          Prepared(path, uint16_t(mode | PATHORIENT_ROTATED), {0, 500, -3, 2000000000});
      o.baselineOffset = -40;
      const AffineMatrix* m = PlaceTextOnPath(nullptr, o);
      ASSERT_NE(m, nullptr);
      for (int i = 0; i < 4; ++i) {
        for (double v : {m[i].m11, m[i].m12, m[i].m21, m[i].m22, m[i].dx, m[i].dy})
          EXPECT_TRUE(std::isfinite(v)) << mode;
      }
    }
  }
}

TEST(PathTextPlacement, WalksKeepTheAdvanceAsAChord) {
  PathTextObject o = Prepared({{0, 0}, {3000, 0}, {3000, 3000}}, 0, {100});
  PointD end{};
  int32_t segment = 0;
  // The segment index goes in as the starting segment and comes out as the one reached. From
  // (2500, 0) the walk ends near (3000, 866): 1000 in a straight line, though about 1366 along the
  // path.
  WalkPathForward(end, {2500, 0}, segment, 1000, o);
  EXPECT_EQ(segment, 1);
  EXPECT_NEAR(std::hypot(end.x - 2500, end.y), 1000, 1e-6);
  EXPECT_NEAR(end.x, 3000, 1e-9);
  segment = 1;
  // Backwards round the same corner, from 500 below it to about (2134, 0), again 1000 in a
  // straight line.
  WalkPathBackward(end, {3000, 500}, segment, 1000, o);
  EXPECT_EQ(segment, 0);
  EXPECT_NEAR(std::hypot(end.x - 3000, end.y - 500), 1000, 1e-6);
  EXPECT_NEAR(end.y, 0, 1e-9);
  // No distance walks the default hundred units.
  segment = 0;
  WalkPathForward(end, {0, 0}, segment, 0, o);
  EXPECT_NEAR(end.x, 100, 1e-9);
  // An estimate and not the true length of 50: 55 is the longer side plus half the shorter, 40 +
  // 15.
  EXPECT_DOUBLE_EQ(ApproxDistance({0, 0}, {-30, 40}), 55);
}

}  // namespace
}  // namespace text::test
