/*
 * Checks how point runs become chains of cubic segments, and the geometry around that: corner
 * finding, error measuring, thinning, nearest points, intersections and end directions. A fitted
 * chain of n segments holds 3n + 1 points, because neighbours share an end, and many expected
 * counts follow from this. Angles are in tenths of a degree with 900 pointing up while y grows
 * downwards. Failed searches are expected to leave their outputs alone, which preset values make
 * visible.
 */
#include "geometry/fitting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/nearest.h"
#include "geometry/pieceends.h"

namespace geometry {
namespace {

// Copies the fitted list into a vector so that a whole result can be compared at once.
std::vector<PointL> Points(const PointList& l) {
  return std::vector<PointL>(l.begin(), l.end());
}

TEST(CurveFitting, ModeZeroAndDegenerateRuns) {
  const PointL p[] = {{0, 0}, {30, 0}, {30, -31}};
  auto fit = FitCurveToPoints(p, 3, 0, 1);
  ASSERT_TRUE(fit);
  // In mode 0 each leg becomes its own straight cubic with controls at its thirds. Thirds of -31
  // are -10.33 and -20.67; the fractions are dropped towards zero, giving -10 and -20.
  EXPECT_EQ(Points(*fit), (std::vector<PointL>{
                              {0, 0}, {10, 0}, {20, 0}, {30, 0}, {30, -10}, {30, -20}, {30, -31}}));
  const PointL same[] = {{7, 7}, {7, 7}};
  fit = FitCurveToPoints(same, 2, 5, 1);
  ASSERT_TRUE(fit);
  // Coinciding points still make one full segment, four copies of the same point.
  EXPECT_EQ(Points(*fit), (std::vector<PointL>(4, PointL{7, 7})));
  EXPECT_FALSE(FitCurveToPoints(p, 0, 5, 1));
}

TEST(CurveFitting, CornersByAngleAndRatio) {
  const PointL right[] = {{0, 0}, {100, 0}, {100, 100}};
  for (int16_t mode = 1; mode <= 20; ++mode) {
    auto fit = FitCurveToPoints(right, 3, mode, 1);
    ASSERT_TRUE(fit);
    // The right angle splits the run up to mode 13, giving two segments and 7 points; from mode 14
    // on it is smoothed into one segment of 4.
    const bool corner = mode <= 13;
    EXPECT_EQ(fit->count, corner ? 7 : 4) << "mode " << mode;
  }
  // The legs are collinear, so only their lengths, 100 against 300, can make a corner. Mode 1
  // splits at that ratio and mode 2 does not.
  const PointL legs[] = {{0, 0}, {100, 0}, {400, 0}};
  EXPECT_EQ(FitCurveToPoints(legs, 3, 1, 1)->count, 7);
  EXPECT_EQ(FitCurveToPoints(legs, 3, 2, 1)->count, 4);
  // A closed run without corners has no entries; with one at P0 it starts there.
  const PointL loop[] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}};
  int32_t idx[6];
  EXPECT_EQ(FindCorners(loop, 5, 0x7FFFFFFF, 0, idx), 0);
  // The closing point gets its own entry besides the first, so four corners give five indices, 0
  // to 4.
  EXPECT_EQ(FindCorners(loop, 5, 65536 * 10, 900, idx), 5);
  EXPECT_EQ(idx[0], 0);
  EXPECT_EQ(idx[4], 4);
  auto closed = FitCurveToPoints(loop, 5, 5, 1);
  ASSERT_TRUE(closed);
  // Four sides make 3 * 4 + 1 points, and the last one repeats the start.
  EXPECT_EQ(closed->count, 13);
  EXPECT_EQ((*closed)[12], loop[4]);
}

TEST(CurveFitting, FitsLongRunsWithinTolerance) {
  // A quarter circle of many points fits within the tolerance in few segments.
  std::vector<PointL> arc;
  for (int i = 0; i <= 400; ++i) {
    // The angle runs from 0 to a quarter turn, as 400 / 800 is one half of pi.
    const double a = i * M_PI / 800;
    arc.push_back(PointL{static_cast<int32_t>(std::lround(10000 * std::cos(a))),
                         static_cast<int32_t>(std::lround(-10000 * std::sin(a)))});
  }
  auto fit = FitCurveToPoints(arc.data(), int32_t(arc.size()), 20, 5);
  ASSERT_TRUE(fit);
  EXPECT_EQ((fit->count - 1) % 3, 0);
  // Sixteen points are five segments, for 401 samples.
  EXPECT_LE(fit->count, 16);
  EXPECT_EQ((*fit)[0], arc.front());
  EXPECT_EQ((*fit)[fit->count - 1], arc.back());
  // A run of 2731 or more points still fits: the output is limited only by what it holds.
  std::vector<PointL> line;
  // The samples wobble by 3 units, well within the tolerance of 50, so long stretches can share a
  // segment.
  for (int i = 0; i < 4000; ++i) line.push_back(PointL{i * 10, (i % 2) * 3});
  fit = FitCurveToPoints(line.data(), 4000, 20, 50);
  ASSERT_TRUE(fit);
  EXPECT_LT(fit->count, 100);
  // Mode 0 spends a segment on each leg, so 4000 points need 3 * 3999 + 1 output points.
  EXPECT_FALSE(FitCurveToPoints(line.data(), 4000, 0, 50));  // 11998 points do not fit
  // A zigzag that needs a segment per point stops cleanly at the limit.
  std::vector<PointL> zig;
  for (int i = 0; i < 8189; ++i) zig.push_back(PointL{i * 1000, (i % 2) * 100000});
  EXPECT_FALSE(FitCurveToPoints(zig.data(), 8189, 0, 1));
  auto reduced = FitCurveWithReduction(line.data(), 4000, 5, 20, 50);
  ASSERT_TRUE(reduced);
  // Fewer than 20 points means at most six segments.
  EXPECT_LT(reduced->count, 20);
}

TEST(CurveFitting, ErrorMeasure) {
  const PointL run[] = {{0, 0}, {10, 0}, {20, 0}, {30, 10}, {40, 0}, {50, 0}};
  // Chord lengths between neighbours in run, with the diagonals' 14.14 taken as 15.
  const double legs[] = {10, 10, 15, 15, 10};
  const PointL cubic[] = {{0, 0}, {17, 0}, {33, 0}, {50, 0}};
  int32_t worst = -5;
  // The two points at either end are not measured, leaving indices 2 to n - 3. Four points leave
  // none, so the result is -1 and the index keeps its old value.
  EXPECT_EQ(ComputeFitError(worst, run, 4, legs, cubic), -1);
  EXPECT_EQ(worst, -5);
  EXPECT_NEAR(ComputeFitError(worst, run, 6, legs, cubic), 10, 0.5);
  // Index 3 is the point {30, 10}, 10 above a cubic that runs along y = 0. The result is a
  // distance, not its square.
  EXPECT_EQ(worst, 3);
  // Three points measure nothing; five measure index 2 alone, however far the others lie.
  worst = -5;
  EXPECT_EQ(ComputeFitError(worst, run, 3, legs, cubic), -1);
  EXPECT_EQ(worst, -5);
  const PointL five[] = {{0, 0}, {10, 500}, {20, 7}, {40, -500}, {50, 0}};
  EXPECT_NEAR(ComputeFitError(worst, five, 5, legs, cubic), 7, 0.5);
  EXPECT_EQ(worst, 2);
}

TEST(NearestPointOnCurve, ParameterOfTheNearestPoint) {
  // Evenly spaced controls make x proportional to t, so x = 750 on a length of 3000 is t = 0.25.
  const PointL line[] = {{0, 0}, {1000, 0}, {2000, 0}, {3000, 0}};
  // The top lies at t = 0.5, y = 0.75 * 3000 = 2250, so the point at y = 2200 is just inside the
  // arch.
  const PointL arch[] = {{0, 0}, {0, 3000}, {3000, 3000}, {3000, 0}};
  const struct {
    const char* what;
    const PointL* curve;
    PointL point;
    double t;
    double within;
  } cases[] = {
      {"beyond the end of a straight segment", line, {4000, 0}, 1.0, 0},
      {"before its start", line, {-500, 200}, 0.0, 0},
      {"beside its middle", line, {1500, 700}, 0.5, 0.001},
      {"beside a quarter", line, {750, -40}, 0.25, 0.001},
      {"above the top of an arch", arch, {1500, 5000}, 0.5, 0.001},
      {"on the arch's axis, below it", arch, {1500, 2200}, 0.5, 0.001},
      {"an end point itself", arch, {3000, 0}, 1.0, 0},
      {"far below, as near one end as the other", arch, {1500, -100000}, 0.0, 0},
  };
  for (const auto& c : cases) {
    const double t = NearestPointOnCurve(c.point, c.curve);
    // A zero tolerance asks for exactly 0 or 1: an end has to be returned as such, not approached.
    // When both ends are equally near, the start wins.
    if (c.within == 0)
      EXPECT_EQ(t, c.t) << c.what;
    else
      EXPECT_NEAR(t, c.t, c.within) << c.what;
  }
}

TEST(PointReduction, ThinsWithinTolerance) {
  PointL two[] = {{0, 0}, {5, 5}};
  // Up to two points there is nothing between the ends to drop, so both modes return the count
  // unchanged.
  for (int32_t n : {0, 1, 2}) {
    EXPECT_EQ(ReducePoints(two, n, 0, 100), n);
    EXPECT_EQ(ReducePoints(two, n, 1, 100), n);
  }
  EXPECT_EQ(two[1], (PointL{5, 5}));
  struct Case {
    std::vector<PointL> in;
    int32_t tolerance;
    std::vector<PointL> want;
  };
  // A middle point goes when it lies within the tolerance of the line between its neighbours: 1
  // off the line passes a tolerance of 2, 10 off does not. A repeated start point is dropped too.
  const Case cases[] = {
      {{{0, 0}, {50, 1}, {100, 0}}, 2, {{0, 0}, {100, 0}}},
      {{{0, 0}, {50, 10}, {100, 0}}, 2, {{0, 0}, {50, 10}, {100, 0}}},
      {{{0, 0}, {0, 0}, {10, 0}, {20, 0}, {30, 0}}, 1, {{0, 0}, {30, 0}}},
      {{{0, 0}, {100, 0}, {100, 100}}, 3, {{0, 0}, {100, 0}, {100, 100}}},
      // Points about an inch apart: the products need more than 32 bits.
      {{{0, 0}, {1000000, 1}, {2000000, 0}, {2000000, 1000000}},
       2,
       {{0, 0}, {2000000, 0}, {2000000, 1000000}}},
  };
  for (const Case& c : cases) {
    std::vector<PointL> p = c.in;
    const int32_t n = ReducePoints(p.data(), int32_t(p.size()), 0, c.tolerance);
    // The survivors are packed to the front of the same array; entries from n on are not part of
    // the result.
    EXPECT_EQ(std::vector<PointL>(p.begin(), p.begin() + n), c.want);
  }
  // Unit steps of short sides are walked in a nonzero mode; the ends stay.
  std::vector<PointL> stairs = {{0, 0}, {5, 0}, {5, 5}, {10, 5}, {10, 10}};
  const int32_t n = ReducePoints(stairs.data(), 5, 1, 3);
  EXPECT_LE(n, 5);
  EXPECT_EQ(stairs[0], (PointL{0, 0}));
  EXPECT_EQ(stairs[n - 1], (PointL{10, 10}));
}

TEST(Lines, Intersections) {
  struct Case {
    LinePair l;
    bool crosses;
    PointL at;
  };
  // Vertical lines have no finite slope, so they appear on their own, against a sloped line,
  // against a horizontal one and as a parallel pair. Parallel lines report no crossing.
  const Case cases[] = {
      {{{0, 0}, {10, 10}, {0, 10}, {10, 0}}, true, {5, 5}},
      {{{0, 0}, {10, 10}, {0, 5}, {10, 5}}, true, {5, 5}},
      {{{0, 0}, {10, 10}, {3, 0}, {3, 9}}, true, {3, 3}},
      {{{0, 5}, {10, 5}, {3, 0}, {3, 9}}, true, {3, 5}},
      {{{0, 0}, {10, 10}, {0, 1}, {10, 11}}, false, {0, 0}},
      {{{0, 0}, {0, 10}, {5, 0}, {5, 10}}, false, {0, 0}},
      {{{0, 0}, {10, 0}, {0, 5}, {10, 5}}, false, {0, 0}},
  };
  for (const Case& c : cases) {
    PointL out{-1, -1};
    EXPECT_EQ(IntersectLines(c.l, out), c.crosses);
    // Only the return value is pinned for parallel lines; what they leave in the output is left
    // open.
    if (c.crosses) {
      EXPECT_EQ(out, c.at);
    }
  }
  // The difference takes the shorter way round through 0: 10 degrees and 350 degrees are 20 apart,
  // not 340. Opposite directions give the maximum of 1800.
  EXPECT_EQ(AngleBetweenDirections(100, 3500), 200);
  EXPECT_EQ(AngleBetweenDirections(0, 1800), 1800);
  // The exact length is the root of 109, about 10.44, and the result is 11, not the nearest
  // integer.
  EXPECT_EQ(ChordLength({0, 0}, {10, -3}), 11);
}

// Builds one piece per inner list, all with the same closed flag. The check inside is an EXPECT
// because a googletest ASSERT cannot be used in a function that returns a value.
Path PolylinePath(const std::vector<std::vector<PointL>>& pieces, bool closed = false) {
  Path path;
  for (const auto& pts : pieces) {
    PathPiece* piece = AddPathPiece(path);
    EXPECT_TRUE(InitPathPieceFromPolygonPoints(pts.data(), int32_t(pts.size()), closed, *piece));
  }
  return path;
}

TEST(NearestSegment, SearchAndTies) {
  uint16_t piece = 77, segment = 77;
  PointL nearest{-9, -9};
  // A single point makes a piece without segments, so the search fails just as it does for a path
  // without pieces.
  const Path empty = PolylinePath({{{5, 5}}});
  EXPECT_FALSE(FindNearestPolylineSegment({0, 0}, &piece, &segment, &nearest, empty));
  EXPECT_EQ(piece, 77);
  EXPECT_EQ(segment, 77);
  EXPECT_EQ(nearest, (PointL{-9, -9}));
  EXPECT_FALSE(FindNearestPolylineSegment({0, 0}, &piece, &segment, &nearest, Path{}));
  EXPECT_EQ(piece, 77);
  EXPECT_EQ(segment, 77);
  EXPECT_EQ(nearest, (PointL{-9, -9}));

  // Two pieces at the same distance: the lower piece wins, then the lower segment.
  const Path ties = PolylinePath({{{0, 10}, {10, 10}, {20, 10}}, {{0, -10}, {10, -10}}});
  ASSERT_TRUE(FindNearestPolylineSegment({10, 0}, &piece, &segment, &nearest, ties));
  EXPECT_EQ(piece, 0);
  EXPECT_EQ(segment, 0);
  EXPECT_EQ(nearest, (PointL{10, 10}));
  // The lower piece wins even when its tying segment comes later than the other piece's.
  const Path later = PolylinePath({{{50, 50}, {60, 50}, {0, 10}, {20, 10}}, {{0, -10}, {20, -10}}});
  ASSERT_TRUE(FindNearestPolylineSegment({10, 0}, &piece, &segment, &nearest, later));
  EXPECT_EQ(piece, 0);
  // Segments 0 and 1 of the first piece lie farther away than 10; only segment 2 ties with the
  // second piece.
  EXPECT_EQ(segment, 2);
  EXPECT_EQ(nearest, (PointL{10, 10}));

  const Path slope = PolylinePath({{{0, 0}, {100, 100}, {200, 0}}});
  ASSERT_TRUE(FindNearestPolylineSegment({50, 50}, &piece, &segment, &nearest, slope));
  EXPECT_EQ(nearest, (PointL{50, 50}));
  EXPECT_EQ(DistanceToSegment(*slope.piece(0), {50, 50}, 0, &nearest, kNoDistance), 0u);
  // Distances round to nearest: 100 / sqrt(2) = 70.7 gives 71, and 50 / sqrt(2) = 35.4 below gives
  // 35.
  EXPECT_EQ(DistanceToSegment(*slope.piece(0), {0, 100}, 0, &nearest, kNoDistance), 71u);
  EXPECT_EQ(nearest, (PointL{50, 50}));
  EXPECT_EQ(DistanceToSegment(*slope.piece(0), {150, 100}, 1, &nearest, kNoDistance), 35u);
  // A box beyond the limit is rejected without touching the output.
  nearest = {1, 1};
  EXPECT_EQ(DistanceToSegment(*slope.piece(0), {1000, 1000}, 0, &nearest, 10), kNoDistance);
  EXPECT_EQ(nearest, (PointL{1, 1}));
  // Coincident ends count as vertical; a right-to-left segment's right end is A.
  const Path dots = PolylinePath({{{5, 5}, {5, 5}}, {{10, 0}, {0, 0}}});
  EXPECT_EQ(DistanceToSegment(*dots.piece(0), {5, 9}, 0, &nearest, kNoDistance), 4u);
  EXPECT_EQ(nearest, (PointL{5, 5}));
  // The point lies beyond the start of a segment that runs leftwards, so the nearest point is the
  // start, {10, 0}.
  EXPECT_EQ(DistanceToSegment(*dots.piece(1), {15, 0}, 0, &nearest, kNoDistance), 5u);
  EXPECT_EQ(nearest, (PointL{10, 0}));
  EXPECT_EQ(ClassifyPointAgainstBox({-1, 5}, {0, 0, 10, 10}), 3);
  EXPECT_EQ(SegmentSlope({0, 0}, {0, 5}), kVerticalSlope);
}

TEST(PieceEndsTest, Kinds) {
  PieceEnds e;
  const PointL line[] = {{0, 0}, {10, 0}};
  PolylinePieceEnds(e, line, 2);
  // Both angles point out of the piece, away from its body: a line drawn to the right leaves its
  // start at 1800 and its end at 0.
  EXPECT_EQ(e.startAngle, 1800);
  EXPECT_EQ(e.endAngle, 0);
  EXPECT_EQ(e.start, (PointL{0, 0}));
  EXPECT_EQ(e.end, (PointL{10, 0}));
  RectPieceEnds(e, {0, 0, 100, 50});
  EXPECT_EQ(e.startAngle, 900);
  EXPECT_EQ(e.endAngle, 1800);
  const PointL bez[] = {{0, 0}, {0, 0}, {0, 10}, {10, 10}, {20, 10}, {30, 10}, {30, 10}};
  BezierPieceEnds(e, bez, 7);
  EXPECT_EQ(e.startAngle, 900);  // from the third point
  // The last control coincides with the end, so the direction comes from the one before it, {20,
  // 10}.
  EXPECT_EQ(e.endAngle, 0);
  ArcPieceEnds(e, {0, 0, 200, 200}, {200, 100}, {100, 0}, 0);
  EXPECT_EQ(e.start, (PointL{200, 100}));
  EXPECT_EQ(e.end, (PointL{100, 0}));
  // The exact outward tangents would be 2700 and 1800; both expected angles lie 40 tenths off,
  // towards a chord of the arc.
  EXPECT_NEAR(e.startAngle, 2740, 3);
  EXPECT_NEAR(e.endAngle, 1760, 3);
  const PointL through[] = {{0, 0}, {100, 100}, {200, 0}};
  CurveThroughPieceEnds(e, through, 3);
  EXPECT_GT(e.startAngle, 900);  // up-left, away from the curve heading down-right
  EXPECT_LT(e.startAngle, 1800);

  // Paths: the first open piece; closed pieces only give the empty record.
  Path path = PolylinePath({{{0, 0}, {5, 0}, {5, 5}, {0, 0}}}, true);
  // The open piece comes second, so the closed one before it has to be skipped.
  PathPiece* open = AddPathPiece(path);
  ASSERT_TRUE(InitPathPieceFromPolygonPoints(line, 2, 0, *open));
  ASSERT_TRUE(GetPathEnds(path, e));
  EXPECT_EQ(e.startAngle, 1800);
  const Path closed = PolylinePath({{{0, 0}, {5, 0}, {5, 5}, {0, 0}}}, true);
  EXPECT_FALSE(GetPathEnds(closed, e));
  // Directions are not negative, so -1 marks that there is no end, and it overwrites the angles of
  // the previous call.
  EXPECT_EQ(e.startAngle, -1);
  EXPECT_EQ(e.endAngle, -1);
  PathPiece ellipse;
  InitPathPieceFromRect(PIECE_ELLIPSE, {0, 0, 10, 10}, ellipse);
  // With the closed flag cleared, the refusal can only come from the kind of the piece.
  ellipse.closed = 0;
  EXPECT_FALSE(GetPathPieceEnds(ellipse, e));
}

TEST(CubicFit, ArmsAlongFixedTangents) {
  // Samples of a symmetric arch with vertical end tangents: both arms stay vertical and of
  // equal length.
  const PointD arch[5] = {{0, 0}, {10, 30}, {40, 45}, {70, 30}, {80, 0}};
  double chords[4];
  for (int i = 0; i < 4; ++i) {
    chords[i] = std::hypot(arch[i + 1].x - arch[i].x, arch[i + 1].y - arch[i].y);
  }
  // Tangents follow the direction of travel. The second control is the end minus a positive arm
  // along its tangent, so a tangent of {0, -1} puts it at positive y.
  const PointD tangents[2] = {{0, 1}, {0, -1}};
  PointD out[3];
  EXPECT_EQ(FitCubicToPoints(arch, 5, tangents, out, chords, 0.0), 1);
  EXPECT_DOUBLE_EQ(out[0].x, 0);
  EXPECT_GT(out[0].y, 0);
  EXPECT_DOUBLE_EQ(out[1].x, 80);
  EXPECT_NEAR(out[1].y, out[0].y, 1e-9);
  // The output holds both controls and the end point; the start is not repeated.
  EXPECT_DOUBLE_EQ(out[2].x, 80);

  // Collinear samples with tangents along the chord make the system singular: thirds.
  const PointD line[5] = {{0, 0}, {30, 0}, {60, 0}, {90, 0}, {120, 0}};
  const double legs[4] = {30, 30, 30, 30};
  const PointD along[2] = {{1, 0}, {1, 0}};
  // With no unique solution for the arms, the controls fall back to the thirds of the chord: 120 /
  // 3 = 40, and 80.
  FitCubicToPoints(line, 5, along, out, legs, 0.0);
  EXPECT_NEAR(out[0].x, 40, 1e-9);
  EXPECT_NEAR(out[1].x, 80, 1e-9);
  // Two points, or coinciding ones, put the controls at the thirds as well.
  FitCubicToPoints(line, 2, along, out, legs, 0.0);
  EXPECT_NEAR(out[0].x, 10, 1e-9);
  const PointD same[3] = {{5, 5}, {5, 5}, {5, 5}};
  const double none[2] = {0, 0};
  // The chord lengths sum to 0, so dividing by the total would give NaN; the output has to stay
  // finite.
  FitCubicToPoints(same, 3, along, out, none, 0.0);
  EXPECT_TRUE(std::isfinite(out[0].x) && std::isfinite(out[1].y));
}

}  // namespace
}  // namespace geometry
