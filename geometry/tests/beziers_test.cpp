#include "geometry/beziers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/fixedtrig.h"
#include "geometry/reduce.h"
#include "geometry/splines.h"
#include "geometry/steppers.h"

namespace geometry {
namespace {

std::vector<PointL> Points(const PointList& l) {
  return std::vector<PointL>(l.begin(), l.end());
}

PointL Cubic(const PointL* p, double t) {
  const double s = 1 - t;
  auto c = [&](double a, double b, double cc, double d) {
    return std::lround(s * s * s * a + 3 * t * s * s * b + 3 * t * t * s * cc + t * t * t * d);
  };
  return PointL{static_cast<int32_t>(c(p[0].x, p[1].x, p[2].x, p[3].x)),
                static_cast<int32_t>(c(p[0].y, p[1].y, p[2].y, p[3].y))};
}

TEST(BezierForm, EllipseAndRectangle) {
  PointList l;
  ASSERT_TRUE(EllipseToBeziers(l, {2000, 1000, 0, 0}));  // unordered on purpose
  ASSERT_EQ(l.count, 13);
  EXPECT_EQ(l[0], (PointL{0, 500}));
  EXPECT_EQ(l[12], (PointL{0, 500}));
  EXPECT_EQ(l[1], (PointL{0, 776}));     // 500 * 0.55225 rounded
  EXPECT_EQ(l[2], (PointL{448, 1000}));  // 1000 - 552
  EXPECT_EQ(l[3], (PointL{1000, 1000}));
  EXPECT_EQ(l[9], (PointL{1000, 0}));
  // The curve stays close to the true ellipse.
  for (int s = 0; s < 4; ++s) {
    const PointL mid = Cubic(&l[3 * s], 0.5);
    const double e = std::pow((mid.x - 1000) / 1000.0, 2) + std::pow((mid.y - 500) / 500.0, 2);
    EXPECT_NEAR(e, 1.0, 0.003);
  }

  CPointList::InitEmpty(l);
  ASSERT_TRUE(RectangleToBeziers(l, {0, 0, 100, 50}));
  EXPECT_EQ(Points(l), (std::vector<PointL>{{0, 0},
                                            {0, 16},
                                            {0, 33},
                                            {0, 50},
                                            {33, 50},
                                            {66, 50},
                                            {100, 50},
                                            {100, 34},
                                            {100, 17},
                                            {100, 0},
                                            {67, 0},
                                            {34, 0},
                                            {0, 0}}));
  // Zero-size shapes give coincident points, not failures.
  CPointList::InitEmpty(l);
  ASSERT_TRUE(EllipseToBeziers(l, {5, 5, 5, 5}));
  EXPECT_EQ(l.count, 13);
  for (const PointL& p : l) EXPECT_EQ(p, (PointL{5, 5}));
}

TEST(BezierForm, RoundedRectangleSides) {
  struct Case {
    BoundsL r;
    int32_t w, h;
    uint16_t count;
  };
  const Case cases[] = {{{0, 0, 100, 50}, 20, 10, 25},
                        {{0, 0, 100, 50}, 300, 10, 19},  // no top or bottom side
                        {{0, 0, 100, 50}, 20, 80, 19},   // no left or right side
                        {{0, 0, 100, 50}, -300, -80, 13}};
  for (const Case& c : cases) {
    PointList l;
    ASSERT_TRUE(RoundRectToBeziers(l, c.r, c.w, c.h));
    EXPECT_EQ(l.count, c.count);
    EXPECT_EQ(l[0], l[l.count - 1]);
  }
}

// The largest distance of the segment's points from the circle of radius r about the origin.
double LargestRadialError(const PointL* p, double r) {
  double worst = 0;
  for (int i = 0; i <= 64; ++i) {
    const double t = i / 64.0, s = 1 - t;
    const double x =
        s * s * s * p[0].x + 3 * s * s * t * p[1].x + 3 * s * t * t * p[2].x + t * t * t * p[3].x;
    const double y =
        s * s * s * p[0].y + 3 * s * s * t * p[1].y + 3 * s * t * t * p[2].y + t * t * t * p[3].y;
    worst = std::max(worst, std::abs(std::hypot(x, y) - r));
  }
  return worst;
}

TEST(BezierForm, ArcPieces) {
  PointL out[4];
  // A 16.9 degree piece: the half angle lies between whole tenths.
  ComputeArcPieceBezier(169, {1000, 0}, 1000, 1000, false, out);
  EXPECT_EQ(out[1], (PointL{1000, -99}));  // 4/3 tan(16.9 / 4 degrees) = 0.0985
  EXPECT_EQ(out[2], (PointL{985, -196}));
  // Short pieces bulge too, both ways round.
  ComputeArcPieceBezier(50, {1000, 0}, 1000, 1000, false, out);
  EXPECT_EQ(out[1], (PointL{1000, -29}));
  EXPECT_LT(LargestRadialError(out, 1000), 0.6);
  ComputeArcPieceBezier(850, {0, -1000}, 1000, 1000, true, out);
  EXPECT_EQ(out[0], (PointL{0, -1000}));
  EXPECT_EQ(out[1], (PointL{29, -1000}));
  EXPECT_LT(LargestRadialError(out, 1000), 0.6);
  // A quarter matches the quarter-ellipse control distance.
  ComputeArcPieceBezier(900, {1000, 0}, 1000, 1000, false, out);
  EXPECT_EQ(out[3], (PointL{0, -1000}));
  EXPECT_EQ(out[1].x, 1000);
  EXPECT_NEAR(out[1].y, -552, 1);
  EXPECT_NEAR(out[2].x, 552, 1);
  EXPECT_EQ(out[2].y, -1000);
  // An end just short of the next axis still bulges like a quarter, not a chord.
  PointList l;
  ASSERT_TRUE(EllipticArcToBeziers(l, {-1000, -1000, 1000, 1000}, {1000, 0}, {1, -1000}, 0, 0, 0));
  ASSERT_EQ(l.count, 4);
  EXPECT_NEAR(std::hypot(Cubic(&l[0], 0.5).x, Cubic(&l[0], 0.5).y), 1000, 2);
}

// From every axis, forwards and (with reverse) backwards by up to a quarter, a piece stays
// within a unit of the circle: the controls' sides are right for every start and sweep.
TEST(BezierForm, ArcPiecesFromEveryAxis) {
  const PointL axes[4] = {{1000, 0}, {0, -1000}, {-1000, 0}, {0, 1000}};
  for (int q = 0; q < 4; ++q) {
    for (int d = 1; d <= 900; ++d) {
      for (const bool reverse : {false, true}) {
        PointL out[4];
        ComputeArcPieceBezier(static_cast<int16_t>(900 * q + (reverse ? -d : d)), axes[q], 1000,
                              1000, reverse, out);
        ASSERT_EQ(out[0], axes[q]);
        ASSERT_LT(LargestRadialError(out, 1000), 1) << q << " " << d << " " << reverse;
      }
    }
  }
}

TEST(BezierForm, EllipticArcs) {
  const BoundsL r{-1000, -1000, 1000, 1000};
  struct Case {
    PointL a, b;
    int16_t pie, closed, direction;
    uint16_t count;
  };
  const Case cases[] = {
      {{1000, 0}, {1000, 0}, 0, 0, 0, 13},      // equal ends on an axis: four quarters
      {{500, -500}, {500, -500}, 0, 0, 0, 16},  // equal ends off the axes: split there
      {{1000, 0}, {0, -1000}, 0, 0, 0, 4},      // one quarter
      {{1000, 0}, {0, -1000}, 1, 1, 0, 10},     // pie: to the centre and back
      {{1000, 0}, {0, -1000}, 0, 0, 1, 10},     // the complementary three quarters
      {{900, -100}, {100, -900}, 0, 0, 0, 4},   // one segment inside a quadrant
      {{100, -900}, {900, -100}, 0, 0, 0, 16},  // behind the start: nearly all round
  };
  for (const Case& c : cases) {
    PointList l;
    ASSERT_TRUE(EllipticArcToBeziers(l, r, c.a, c.b, c.pie, c.closed, c.direction));
    EXPECT_EQ(l.count, c.count) << c.a.x << "," << c.a.y << " " << c.b.x << "," << c.b.y;
    EXPECT_EQ((l.count - 1) % 3, 0);
  }
  // The complementary arc still begins at A.
  PointList l;
  ASSERT_TRUE(EllipticArcToBeziers(l, r, {1000, 0}, {0, -1000}, 0, 0, 1));
  EXPECT_EQ(l[0], (PointL{1000, 0}));
  EXPECT_EQ(l[l.count - 1], (PointL{0, -1000}));
  EXPECT_EQ(l[3], (PointL{0, 1000}));  // through the bottom first
  // One segment whose ends lie on the ellipse at the points' angles.
  CPointList::InitEmpty(l);
  ASSERT_TRUE(EllipticArcToBeziers(l, r, {900, -100}, {100, -900}, 0, 0, 0));
  const int16_t a1 = VectorAngle(900, -100, 1000, 1000), a2 = VectorAngle(100, -900, 1000, 1000);
  EXPECT_EQ(l[0], (PointL{MulCos(a1, 1000), MulSin(a1, 1000)}));
  EXPECT_EQ(l[3], (PointL{MulCos(a2, 1000), MulSin(a2, 1000)}));
  const PointL mid = Cubic(&l[0], 0.5);
  EXPECT_NEAR(std::hypot(mid.x, mid.y), 1000, 2);
  // Under 10 degrees the whole arc is still one segment on the circle.
  CPointList::InitEmpty(l);
  ASSERT_TRUE(EllipticArcToBeziers(l, r, {1000, 0}, {996, -87}, 0, 0, 0));
  ASSERT_EQ(l.count, 4);
  EXPECT_EQ(l[0], (PointL{1000, 0}));
  EXPECT_NE(l[1], l[0]);
  EXPECT_LT(LargestRadialError(&l[0], 1000), 1);
  // An end just off an axis whose angle rounds onto it: the last piece keeps its bulge on
  // the circle (its second control once fell on the far side of the axis).
  for (const PointL end : {PointL{-100000, -1}, PointL{-1, 100000}}) {
    CPointList::InitEmpty(l);
    ASSERT_TRUE(
        EllipticArcToBeziers(l, {-100000, -100000, 100000, 100000}, {100000, 0}, end, 0, 0, 0));
    for (uint16_t k = 0; k + 3 < l.count; k += 3) {
      EXPECT_LT(LargestRadialError(&l[k], 100000), 100) << end.x << "," << end.y << " " << k;
    }
  }
  // A flat rectangle or coincident ends never divide by zero.
  CPointList::InitEmpty(l);
  EXPECT_TRUE(EllipticArcToBeziers(l, {0, 0, 0, 0}, {0, 0}, {0, 0}, 0, 0, 0));
  EXPECT_GE(l.count, 1);
}

TEST(BezierForm, ArcsOfEverySweepStayOnTheCircle) {
  // Arcs from an axis, onto an axis, inside a quadrant and across one, in both directions,
  // for sweeps from 0.1 to 90 degrees.
  const BoundsL r{-1000, -1000, 1000, 1000};
  const auto at = [](double degrees) {
    const double a = degrees * 3.14159265358979323846 / 180;
    return PointL{static_cast<int32_t>(std::lround(1000 * std::cos(a))),
                  static_cast<int32_t>(std::lround(-1000 * std::sin(a)))};
  };
  const double sweeps[] = {0.1,  0.3,  0.5,   1.05, 2.5, 4.9,  5.1,  7.7,  9.9,  10.1, 13.3,
                           16.9, 22.5, 29.95, 33.3, 45,  57.7, 67.3, 80.1, 89.9, 90};
  const double starts[] = {0, 90, 180, 270, 3.3, 60, 87.5, 112.4, 200, 315};
  for (const double sweep : sweeps) {
    for (const double start : starts) {
      for (int16_t direction = 0; direction < 2; ++direction) {
        PointL a = at(start), b = at(start + sweep);
        if (direction) std::swap(a, b);
        PointList l;
        ASSERT_TRUE(EllipticArcToBeziers(l, r, a, b, 0, 0, direction));
        ASSERT_GE(l.count, 4);
        double worst = 0;
        for (uint16_t i = 0; i + 3 < l.count; i += 3) {
          worst = std::max(worst, LargestRadialError(&l[i], 1000));
        }
        EXPECT_LE(worst, 1.0) << "sweep " << sweep << " from " << start << " direction "
                              << direction;
      }
    }
  }
}

// The Bezier form of 20,000 random arcs is fixed: rectangles from two units to the whole
// coordinate range (and circles), ends anywhere, at the centre's x or equal, with pies,
// chords and both directions, summarised by the points' count and an FNV-1a hash.
TEST(BezierForm, ArcPointsAreFixed) {
  uint32_t seed = 9001;
  auto next = [&seed](int64_t range) {
    seed = seed * 1664525u + 1013904223u;
    const uint64_t r = (uint64_t{seed} << 16) ^ (seed >> 7);
    return int32_t(int64_t(r % uint64_t(2 * range + 1)) - range);
  };
  uint64_t hash = 1469598103934665603ull;
  auto mix = [&hash](int32_t v) {
    for (int b = 0; b < 4; ++b) {
      hash ^= (uint32_t(v) >> (8 * b)) & 0xFF;
      hash *= 1099511628211ull;
    }
  };
  const int64_t ranges[] = {2, 40, 1000, 30000, 0x7FFFFFFF};
  PointList list;
  size_t points = 0;
  for (int i = 0; i < 20000; ++i) {
    const int64_t range = ranges[i % 5];
    BoundsL r{next(range), next(range), next(range), next(range)};
    if (i % 4 == 0) {
      const int32_t radius = next(3000) + 3001;
      r = BoundsL{-radius, -radius, radius, radius};
    }
    PointL a{next(range), next(range)}, b{next(range), next(range)};
    if (i % 7 == 0) b = a;
    if (i % 11 == 0) a.x = int32_t((int64_t{r.left} + r.right) / 2);
    list.count = 0;
    const bool ok = EllipticArcToBeziers(list, r, a, b, int16_t(i % 5 == 1), int16_t(i % 5 == 2),
                                         int16_t(i % 3 == 0));
    mix(ok);
    points += list.count;
    for (const PointL& p : list) {
      mix(p.x);
      mix(p.y);
    }
  }
  EXPECT_EQ(points, 232941u);
  EXPECT_EQ(hash, 4597588473526161383ull);
}

TEST(BezierForm, PolylineConnectorAndReverse) {
  PointList l;
  ASSERT_TRUE(CPointList::AppendPoint(l, {-5, -5}));
  const PointL p[] = {{0, 0}, {30, 0}};
  ASSERT_TRUE(PolylineToBeziers(l, p, 2));
  EXPECT_EQ(Points(l),
            (std::vector<PointL>{{-5, -5}, {-5, -5}, {0, 0}, {0, 0}, {10, 0}, {20, 0}, {30, 0}}));
  ReversePointList(l);
  EXPECT_EQ(l[0], (PointL{30, 0}));
  EXPECT_EQ(l[6], (PointL{-5, -5}));
  EXPECT_TRUE(PolylineToBeziers(l, p, 1));
  EXPECT_EQ(l.count, 7);
  PointList empty;
  EXPECT_FALSE(AppendLineFromLast(empty, {1, 1}));
  EXPECT_FALSE(AppendStraightBezier(empty, {1, 1}));
  ASSERT_TRUE(CPointList::AppendPoint(empty, {0, 0}));
  EXPECT_TRUE(AppendStraightBezier(empty, {9, 9}));
  EXPECT_EQ(Points(empty), (std::vector<PointL>{{0, 0}, {0, 0}, {9, 9}, {9, 9}}));
}

TEST(SplineForm, BSplines) {
  const PointL p[] = {{0, 0}, {300, 600}, {600, 0}, {900, 600}, {1200, 0}};
  PointList l;
  ASSERT_TRUE(BSplineToBeziers(l, p, 3));
  EXPECT_EQ(Points(l),
            (std::vector<PointL>{
                {0, 0}, {100, 200}, {200, 400}, {300, 400}, {400, 400}, {500, 200}, {600, 0}}));
  CPointList::InitEmpty(l);
  ASSERT_TRUE(BSplineToBeziers(l, p, 2));
  EXPECT_EQ(Points(l), (std::vector<PointL>{{0, 0}, {100, 200}, {200, 400}, {300, 600}}));
  CPointList::InitEmpty(l);
  ASSERT_TRUE(BSplineToBeziers(l, p, 5));
  ASSERT_EQ(l.count, 13);
  for (int i = 1; i <= 3; ++i) {  // junctions at (P[i-1] + 4 P[i] + P[i+1]) / 6
    EXPECT_NEAR(l[3 * i].x, (p[i - 1].x + 4 * p[i].x + p[i + 1].x) / 6.0, 1);
    EXPECT_NEAR(l[3 * i].y, (p[i - 1].y + 4 * p[i].y + p[i + 1].y) / 6.0, 1);
  }
  struct Case {
    int16_t mode;
    uint16_t count;
    PointL first, last;
  };
  const Case ends[] = {
      {1, 10, {0, 0}, {900, 400}}, {2, 10, {300, 400}, {1200, 0}}, {0, 7, {300, 400}, {900, 400}}};
  for (const Case& c : ends) {
    CPointList::InitEmpty(l);
    ASSERT_TRUE(BSplineEndsToBeziers(l, p, 5, c.mode));
    EXPECT_EQ(l.count, c.count);
    EXPECT_EQ(l[0], c.first);
    EXPECT_EQ(l[l.count - 1], c.last);
  }
  // A list near the limit refuses the whole output and keeps its points.
  std::vector<PointL> many(3000, PointL{1, 1});
  CPointList::InitEmpty(l);
  EXPECT_FALSE(BSplineToBeziers(l, many.data(), 3000));
  EXPECT_EQ(l.count, 0);
  EXPECT_FALSE(InterpolatingSplineToBeziers(l, many.data(), 3000, 0));
  EXPECT_EQ(l.count, 0);
}

TEST(SplineForm, CurvesThroughPoints) {
  const PointL p[] = {{0, 0}, {300, 600}, {600, 0}, {900, 600}};
  PointList l;
  ASSERT_TRUE(InterpolatingSplineToBeziers(l, p, 4, 0));
  ASSERT_EQ(l.count, 10);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(l[3 * i], p[i]);
  // The open end spans follow the parabola through their three points.
  PointL onParabola;
  QuadCurvePointAt(onParabola, 256, p[0], p[1], p[2]);
  EXPECT_NEAR(Cubic(&l[0], 0.5).x, onParabola.x, 2);
  EXPECT_NEAR(Cubic(&l[0], 0.5).y, onParabola.y, 2);
  // Closing an open curve adds a straight segment back to the start.
  CPointList::InitEmpty(l);
  ASSERT_TRUE(InterpolatingSplineToBeziers(l, p, 4, 1));
  EXPECT_EQ(l.count, 13);
  EXPECT_EQ(l[12], p[0]);
  // A loop is smooth at its join: the tangents on both sides are parallel.
  const PointL loop[] = {{0, -1000}, {1000, 0}, {0, 1000}, {-1000, 0}, {0, -1000}};
  CPointList::InitEmpty(l);
  ASSERT_TRUE(InterpolatingSplineToBeziers(l, loop, 5, 1));
  ASSERT_EQ(l.count, 13);
  const double in = std::atan2(l[12].y - l[11].y, l[12].x - l[11].x);
  const double out = std::atan2(l[1].y - l[0].y, l[1].x - l[0].x);
  EXPECT_NEAR(in, out, 0.05);
  // Two points make one straight segment.
  CPointList::InitEmpty(l);
  ASSERT_TRUE(InterpolatingSplineToBeziers(l, p, 2, 0));
  EXPECT_EQ(Points(l), (std::vector<PointL>{{0, 0}, {100, 200}, {200, 400}, {300, 600}}));
}

TEST(SplineForm, KnotVector) {
  const PointL p[] = {{0, 0}, {100, 300}, {400, 300}, {500, 0}};
  const double clamped[] = {0, 0, 0, 0, 1, 1, 1, 1};
  PointList l;
  ASSERT_TRUE(KnotSplineToBeziers(l, p, clamped, 4));
  EXPECT_EQ(Points(l), std::vector<PointL>(p, p + 4));
  const PointL q[] = {{0, 0}, {100, 300}, {400, 300}, {500, 0}, {800, 200}};
  const double knots[] = {0, 0, 0, 0, 1, 2, 2, 2, 2};
  CPointList::InitEmpty(l);
  ASSERT_TRUE(KnotSplineToBeziers(l, q, knots, 5));
  EXPECT_EQ(l.count, 7);
  EXPECT_EQ(l[0], q[0]);
  EXPECT_EQ(l[1], q[1]);
  EXPECT_EQ(l[6], q[4]);
}

TEST(SplineForm, BoundsOfTheControlPolygon) {
  const PointL straight[] = {{0, 0}, {5, 5}, {10, 10}};
  EXPECT_EQ(ComputeSplineBounds(straight, 3), (BoundsL{0, 0, 10, 10}));
  // The span between the sides' midpoints bulges no further than its control point; a
  // triple bending back in x adds its extreme.
  const PointL bend[] = {{0, 0}, {100, 100}, {0, 200}};
  const BoundsL b = ComputeSplineBounds(bend, 3);
  EXPECT_EQ(b.left, 0);
  EXPECT_EQ(b.right, 100);
  const PointL two[] = {{3, 4}, {-1, 9}};
  EXPECT_EQ(ComputeSplineBounds(two, 2), (BoundsL{-1, 4, 3, 9}));
  EXPECT_EQ(ComputeSplineBounds(nullptr, 0), kEmptyBounds);
}

TEST(DegreeReduction, QuarticToFourCubics) {
  const PointL p[] = {{0, 0}, {1000, 4000}, {2000, -4000}, {3000, 4000}, {4000, 0}};
  PointList l;
  ASSERT_TRUE(ReduceBezierDegree(l, p, 5, 5));
  ASSERT_EQ(l.count, 13);
  EXPECT_EQ(l[0], p[0]);
  EXPECT_EQ(l[12], p[4]);
  for (int j = 1; j <= 3; ++j) {
    PointD q;
    EvaluateBezierDouble(q, j / 4.0, p, 5);
    EXPECT_NEAR(l[3 * j].x, q.x, 1);
    EXPECT_NEAR(l[3 * j].y, q.y, 1);
  }
  // A fitted quarter follows the curve between its ends.
  PointD q;
  EvaluateBezierDouble(q, 0.125, p, 5);
  const PointL mid = Cubic(&l[0], 0.5);
  EXPECT_NEAR(mid.x, q.x, 5);
  EXPECT_NEAR(mid.y, q.y, 5);

  // Leftover points that do not fill a segment are appended unchanged.
  const PointL seven[] = {{0, 0}, {1, 5}, {2, 5}, {3, 5}, {4, 0}, {5, 5}, {6, 0}};
  CPointList::InitEmpty(l);
  ASSERT_TRUE(ReduceBezierDegree(l, seven, 7, 5));
  EXPECT_EQ(l.count, 1 + 12 + 3);
  EXPECT_EQ(l[13], seven[4]);
  EXPECT_EQ(l[15], seven[6]);

  // A zero start direction puts the first piece's first control on its start.
  const PointL flat[] = {{0, 0}, {0, 0}, {2000, 0}, {3000, 1000}, {4000, 0}};
  CPointList::InitEmpty(l);
  ASSERT_TRUE(ReduceBezierDegree(l, flat, 5, 5));
  EXPECT_EQ(l[1], l[0]);
  EXPECT_TRUE(ReduceBezierDegree(l, flat, 0, 5));

  double b[4];
  CubicBernstein(b, 0.5);
  EXPECT_DOUBLE_EQ(b[0] + b[1] + b[2] + b[3], 1.0);
  EXPECT_DOUBLE_EQ(b[1], 0.375);
}

}  // namespace
}  // namespace geometry

namespace geometry {
namespace {

TEST(BezierForm, ConversionsStopCleanlyAtTheListLimit) {
  static const PointL pts[] = {{0, 0}, {300, 600}, {600, 0}, {900, 600}, {1200, 0}};
  struct Case {
    bool (*convert)(PointList&);
    int32_t slack;  // room asked for beyond the output (the B-spline grows by 3n + 1 at once)
  };
  const Case cases[] = {
      {[](PointList& l) { return PolylineToBeziers(l, pts, 5); }, 0},
      {[](PointList& l) {
         return RectangleToBeziers(l, {0, 0, 100, 50});
       },
       0},
      {[](PointList& l) {
         return EllipseToBeziers(l, {0, 0, 100, 50});
       },
       0},
      {[](PointList& l) {
         return RoundRectToBeziers(l, {0, 0, 100, 50}, 20, 10);
       },
       0},
      {[](PointList& l) {
         return EllipticArcToBeziers(l, {-100, -100, 100, 100}, {100, 0}, {0, 100}, 1, 1, 0);
       },
       0},
      {[](PointList& l) { return BSplineToBeziers(l, pts, 5); }, 1},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    PointList probe;
    ASSERT_TRUE(CPointList::AppendPoint(probe, {-7, -7}));
    ASSERT_TRUE(cases[i].convert(probe)) << i;
    const int32_t needed = probe.count - 1 + cases[i].slack;
    for (int32_t extra : {0, 1}) {
      const std::vector<PointL> fill(kMaxListPoints - needed + extra, PointL{-7, -7});
      PointList l;
      ASSERT_TRUE(CPointList::Append(l, fill.data(), int32_t(fill.size())));
      EXPECT_EQ(cases[i].convert(l), extra == 0) << i;
      EXPECT_LE(l.count, kMaxListPoints) << i;
      if (extra == 0) {
        EXPECT_EQ(l.count, kMaxListPoints - cases[i].slack) << i;
      }
      EXPECT_EQ(l[uint16_t(fill.size() - 1)], (PointL{-7, -7})) << i;
    }
  }
}

TEST(BezierSplit, DeCasteljauAtAParameter) {
  PointD p[7] = {{0, 0}, {0, 30}, {30, 30}, {30, 0}};
  SplitBezierAtParameter(p, 0.5);
  const PointD want[7] = {{0, 0},       {0, 15},  {7.5, 22.5}, {15, 22.5},
                          {22.5, 22.5}, {30, 15}, {30, 0}};
  for (int i = 0; i < 7; ++i) {
    EXPECT_DOUBLE_EQ(p[i].x, want[i].x) << i;
    EXPECT_DOUBLE_EQ(p[i].y, want[i].y) << i;
  }
  PointD q[7] = {{0, 0}, {10, 0}, {20, 0}, {30, 0}};
  SplitBezierAtParameter(q, 0.25);
  EXPECT_DOUBLE_EQ(q[3].x, 7.5);
  EXPECT_DOUBLE_EQ(q[6].x, 30);
}

}  // namespace
}  // namespace geometry
