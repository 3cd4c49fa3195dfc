#include "geometry/flatten.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "geometry/beziers.h"

namespace geometry {
namespace {

std::vector<PointL> Points(const PointList& l) {
  return std::vector<PointL>(l.begin(), l.end());
}

TEST(Flattening, ShortChunksAndDegrees) {
  // Two points: a line; three points: a quadratic raised to a cubic.
  const PointL line[] = {{0, 0}, {100, 0}};
  PointList l;
  ASSERT_TRUE(FlattenPolyBezier(l, line, 2, 3, false, false, 1));
  EXPECT_EQ(Points(l), (std::vector<PointL>{{0, 0}, {100, 0}}));

  PointL quad[4] = {{0, 0}, {300, 600}, {600, 0}};
  ElevateQuadratic(quad);
  EXPECT_EQ(quad[1], (PointL{200, 400}));
  EXPECT_EQ(quad[2], (PointL{400, 400}));
  EXPECT_EQ(quad[3], (PointL{600, 0}));
  const PointL q3[] = {{0, 0}, {300, 600}, {600, 0}};
  CPointList::InitEmpty(l);
  ASSERT_TRUE(FlattenPolyBezier(l, q3, 3, 3, false, false, 1));
  PointList viaCubic;
  ASSERT_TRUE(FlattenCubic(viaCubic, quad, 1));
  EXPECT_EQ(Points(l), Points(viaCubic));
  EXPECT_EQ(l[l.count - 1], (PointL{600, 0}));

  // A degree of 0 or 11 is taken as cubic.
  const PointL c[] = {{0, 0}, {0, 1000}, {1000, 1000}, {1000, 0}};
  for (int16_t degree : {0, 11, 3}) {
    PointList d;
    ASSERT_TRUE(FlattenPolyBezier(d, c, 4, degree, false, false, 1));
    PointList e;
    ASSERT_TRUE(FlattenPolyBezier(e, c, 4, 3, false, false, 1));
    EXPECT_EQ(Points(d), Points(e));
  }
}

TEST(Flattening, CubicsAtFixedStepsAreExactSums) {
  // Coordinates across the unsigned 32-bit range at 16 steps: each point's floor is the
  // integer Bernstein sum (weights 16 (16 - k)^3 ... over 65536) shifted down.
  const int64_t cases[][8] = {
      {0, 0, 0xFFFFFFFF, 0, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0xFFFFFFFF},
      {1, 2, 3, 5, 7, 11, 13, 17},
      {0x80000000, 0x7FFFFFFF, 12345, 0xFFFFFFFE, 65535, 65536, 0xFFFFFFFF, 1},
  };
  for (const auto& v : cases) {
    const PointD c[4] = {{double(v[0]), double(v[1])},
                         {double(v[2]), double(v[3])},
                         {double(v[4]), double(v[5])},
                         {double(v[6]), double(v[7])}};
    uint32_t calls = 0;
    ASSERT_TRUE(EvaluateCubicUniform(c, 16, [&](PointD p, uint32_t k) {
      EXPECT_EQ(k, ++calls);
      const uint64_t s = 16 - k;
      const uint64_t w[4] = {16 * s * s * s, 48 * k * s * s, 48 * k * k * s, 16 * k * k * k};
      for (int axis = 0; axis < 2; ++axis) {
        unsigned __int128 sum = 0;
        for (int i = 0; i < 4; ++i) sum += (unsigned __int128)w[i] * uint64_t(v[2 * i + axis]);
        EXPECT_EQ(std::floor(axis ? p.y : p.x), double(uint64_t(sum >> 16))) << k;
      }
      return true;
    }));
    EXPECT_EQ(calls, 16u);
  }

  // The last point is the end; a refused point stops the walk and is passed back.
  const PointD c[4] = {{-5, 7}, {100, -300}, {-2000, 40}, {33, -44}};
  PointD last{};
  ASSERT_TRUE(EvaluateCubicUniform(c, 32, [&](PointD p, uint32_t) {
    last = p;
    return true;
  }));
  EXPECT_EQ(last.x, 33);
  EXPECT_EQ(last.y, -44);
  uint32_t taken = 0;
  EXPECT_FALSE(EvaluateCubicUniform(c, 32, [&](PointD, uint32_t k) {
    taken = k;
    return k < 5;
  }));
  EXPECT_EQ(taken, 5u);

  // A quadratic raised in doubles is the same curve.
  PointD q[4] = {{0, 0}, {1, 9}, {2, -4}};
  const PointD q0 = q[0], q1 = q[1], q2 = q[2];
  ElevateQuadratic(q);
  EXPECT_EQ(q[3].x, q2.x);
  EXPECT_EQ(q[3].y, q2.y);
  ASSERT_TRUE(EvaluateCubicUniform(q, 8, [&](PointD p, uint32_t k) {
    const double t = k / 8.0, u = 1 - t;
    EXPECT_NEAR(p.x, u * u * q0.x + 2 * u * t * q1.x + t * t * q2.x, 1e-12) << k;
    EXPECT_NEAR(p.y, u * u * q0.y + 2 * u * t * q1.y + t * t * q2.y, 1e-12) << k;
    return true;
  }));
}

TEST(Flattening, BezierPiecesOfAPathAloneBecomePolylines) {
  const PointL curve[] = {{0, 0}, {0, 1000}, {1000, 1000}, {1000, 0}};
  const PointL line[] = {{0, 0}, {10, 10}};
  Path path;
  for (int i = 0; i < 3; ++i) path.pieces.push_back(std::make_unique<PathPiece>());
  InitPathPieceFromPoints(PIECE_BEZIER, curve, 4, 0, 3, 0, *path.pieces[0]);
  ASSERT_TRUE(SetEllipsePathPiece({0, 0, 100, 50}, *path.pieces[1]));
  InitPathPieceFromPoints(PIECE_BEZIER, curve, 4, 0, 3, 0, *path.pieces[2]);
  path.pieces.push_back(nullptr);
  Path polyline;
  polyline.pieces.push_back(std::make_unique<PathPiece>());
  InitPathPieceFromPoints(PIECE_POLYLINE, line, 2, 0, 0, 0, *polyline.pieces[0]);

  // The other kinds stay, where FlattenBezierPath stops at them; a tolerance below one unit
  // is one unit.
  EXPECT_TRUE(FlattenBezierPieces(0, path));
  EXPECT_EQ(path.pieces[0]->kind, PIECE_POLYLINE);
  EXPECT_EQ(path.pieces[1]->kind, PIECE_ELLIPSE);
  EXPECT_EQ(path.pieces[2]->kind, PIECE_POLYLINE);
  PointList one;
  ASSERT_TRUE(FlattenPolyBezier(one, curve, 4, 3, false, false, 1));
  EXPECT_EQ(Points(path.pieces[2]->points), Points(one));
  EXPECT_TRUE(FlattenBezierPieces(5, polyline));
  EXPECT_EQ(Points(polyline.pieces[0]->points), (std::vector<PointL>{{0, 0}, {10, 10}}));
}

TEST(Flattening, CubicEndsTwiceAndStaysWithinTolerance) {
  const PointL c[] = {{0, 0}, {0, 1000}, {1000, 1000}, {1000, 0}};
  PointList l;
  ASSERT_TRUE(FlattenCubic(l, c, 1));
  ASSERT_GE(l.count, 3);
  EXPECT_EQ(l[0], c[0]);
  EXPECT_EQ(l[l.count - 1], c[3]);
  EXPECT_EQ(l[l.count - 2], c[3]);  // once from the subdivision, once appended
  // Every sampled curve point lies within a couple of units of the polyline.
  for (int i = 0; i <= 200; ++i) {
    const double t = i / 200.0, s = 1 - t;
    const double x = 3 * t * s * s * 0 + 3 * t * t * s * 1000 + t * t * t * 1000;
    const double y = 3 * t * s * s * 1000 + 3 * t * t * s * 1000;
    double best = 1e9;
    for (uint16_t k = 0; k + 1 < l.count; ++k) {
      const double ax = l[k].x, ay = l[k].y, bx = l[k + 1].x - ax, by = l[k + 1].y - ay;
      const double len2 = bx * bx + by * by;
      double u = len2 > 0 ? ((x - ax) * bx + (y - ay) * by) / len2 : 0;
      u = u < 0 ? 0 : (u > 1 ? 1 : u);
      best = std::min(best, std::hypot(x - ax - u * bx, y - ay - u * by));
    }
    EXPECT_LT(best, 2.0);
  }
  // Beyond +-32768 the unscaled route runs at most 16 levels deep.
  const PointL big[] = {{0, 0}, {0, 4000000}, {4000000, 4000000}, {4000000, 0}};
  CPointList::InitEmpty(l);
  ASSERT_TRUE(FlattenCubic(l, big, 1));
  EXPECT_LE(l.count, (1 << 15) + 2);
  EXPECT_EQ(l[l.count - 1], big[3]);
  // Zero and negative tolerances terminate.
  for (int32_t tol : {0, -5}) {
    CPointList::InitEmpty(l);
    EXPECT_TRUE(FlattenCubic(l, c, tol));
  }
}

// The points of the subdivision are fixed: 3000 random cubics (some with inflections,
// some beyond the scaled range, some tiny) at several tolerances, appended to one list
// after another so that the merging of repeats and runs across curves counts too, must
// give exactly these points, summarised by their count and an FNV-1a hash (with where the
// list's limit stops a curve of no tolerance).
TEST(Flattening, CubicSubdivisionPointsAreFixed) {
  uint32_t seed = 4242;
  auto next = [&seed](int32_t lo, int32_t hi) {
    seed = seed * 1664525u + 1013904223u;
    return lo + int32_t((seed >> 8) % uint32_t(hi - lo + 1));
  };
  uint64_t hash = 1469598103934665603ull;
  auto mix = [&hash](int32_t v) {
    for (int b = 0; b < 4; ++b) {
      hash ^= (uint32_t(v) >> (8 * b)) & 0xFF;
      hash *= 1099511628211ull;
    }
  };
  const int32_t tolerances[] = {1, 3, 16, 2, 1};
  int64_t points = 0;
  PointList l;
  for (int i = 0; i < 3000; ++i) {
    // No tolerance halves to the deepest level: such curves are few and small.
    const int32_t tolerance = i % 100 == 3 ? 0 : i % 100 == 4 ? -2 : tolerances[i % 5];
    const int32_t range = i % 10 == 7 ? 200000 : i % 10 == 8 ? 4 : tolerance <= 0 ? 40 : 5000;
    PointL c[4];
    for (PointL& p : c) p = PointL{next(-range, range), next(-range, range)};
    if (l.count > 4000) l.count = 0;
    const uint16_t before = l.count;
    // A curve of zero tolerance can pass the list's limit; where it stops is fixed too.
    const bool ok = FlattenCubic(l, c, tolerance);
    mix(ok);
    points += l.count - before;
    for (uint16_t k = before; k < l.count; ++k) {
      mix(l[k].x);
      mix(l[k].y);
    }
  }
  EXPECT_EQ(points, 254504);
  EXPECT_EQ(hash, 13085013482990658643ull);
}

TEST(Flattening, InflectionSplitsAtTheMiddle) {
  // An S whose chord midpoint and control midpoint coincide is still split.
  const ScaledPoint s[] = {
      {0, 0}, {1000 * 16384, 1000 * 16384}, {0, 1000 * 16384}, {1000 * 16384, 0}};
  EXPECT_FALSE(HasInflection(s));
  const ScaledPoint z[] = {
      {0, 0}, {500 * 16384, -500 * 16384}, {500 * 16384, 500 * 16384}, {1000 * 16384, 0}};
  EXPECT_TRUE(HasInflection(z));
  PointList l;
  ASSERT_TRUE(SubdivideScaled(l, z, 16384));
  EXPECT_GT(l.count, 2);
  EXPECT_NE(std::find(l.begin(), l.end(), PointL{500, 0}), l.end());
  // Differences of a wide unscaled cubic do not overflow the cross products.
  const ScaledPoint wide[] = {
      {0, 0}, {1 << 30, -(1 << 30)}, {1 << 30, 1 << 30}, {int64_t{1} << 31, 0}};
  EXPECT_TRUE(HasInflection(wide));
}

TEST(Flattening, ClosedCurvesArePaddedToThreePoints) {
  struct Case {
    std::vector<PointL> in;
    int16_t degree;
    bool fast, keep;
    std::vector<PointL> want;
  };
  const Case cases[] = {
      {{{5, 5}, {5, 5}, {5, 5}, {5, 5}}, 3, false, false, {{5, 5}, {5, 5}, {5, 5}}},
      {{{5, 5}, {5, 5}, {5, 5}, {5, 5}}, 3, true, true, {{5, 5}, {5, 5}, {5, 5}}},
      {{{5, 5}, {5, 5}}, 1, false, false, {{5, 5}, {5, 5}, {5, 5}}},
      {{{5, 5}, {6, 5}, {6, 5}, {5, 5}}, 3, false, false, {{5, 5}, {5, 5}, {5, 5}}},
      // Open curves are left as they flatten.
      {{{5, 5}, {6, 5}}, 1, false, false, {{5, 5}, {6, 5}}},
      {{{5, 5}, {5, 5}, {6, 5}}, 1, false, false, {{5, 5}, {6, 5}}},
  };
  for (const Case& c : cases) {
    PointList l;
    ASSERT_TRUE(
        FlattenPolyBezier(l, c.in.data(), uint16_t(c.in.size()), c.degree, c.fast, c.keep, 1));
    EXPECT_EQ(Points(l), c.want) << c.in.size() << " points, degree " << c.degree;
  }
}

TEST(Flattening, HighDegreeUniformChords) {
  const PointL p[] = {{0, 0}, {1000, 4000}, {2000, -4000}, {3000, 4000}, {4000, 0}};
  PointList l;
  ASSERT_TRUE(FlattenHighDegreeBezier(l, 1, p, 5));
  // Polygon length ~ 25000 (8 base-4 digits): 2^8 chords after the start.
  EXPECT_EQ(l.count, 1 + 256);
  EXPECT_EQ(l[l.count - 1], p[4]);
  // Far coordinates scale without overflow.
  const PointL far[] = {
      {2000000000, 0}, {2000000000, 1000}, {2000001000, 1000}, {2000001000, 0}, {2000002000, 0}};
  CPointList::InitEmpty(l);
  ASSERT_TRUE(FlattenHighDegreeBezier(l, 1, far, 5));
  EXPECT_EQ(l[l.count - 1], far[4]);
  // Too many chords for a list fails cleanly at the limit.
  const PointL huge[] = {{-2000000000, 0},
                         {2000000000, 2000000000},
                         {-2000000000, -2000000000},
                         {2000000000, 0},
                         {0, 0}};
  CPointList::InitEmpty(l);
  EXPECT_FALSE(FlattenHighDegreeBezier(l, 1, huge, 5));
  EXPECT_EQ(l.count, kMaxListPoints);
}

TEST(Flattening, EllipsesTracedOrSubdivided) {
  // 256 x 256 is traced pixel by pixel (8-connected), 257 goes through Beziers.
  PointList traced;
  ASSERT_TRUE(FlattenEllipse(traced, {0, 0, 256, 256}, false, false));
  PointList subdivided;
  ASSERT_TRUE(FlattenEllipse(subdivided, {0, 0, 257, 256}, false, false));
  EXPECT_GT(traced.count, 300);
  EXPECT_LT(subdivided.count, 200);
  // Over 256 in either direction the outline is the flattened Bezier form.
  for (const BoundsL& r :
       {BoundsL{0, 0, 257, 256}, BoundsL{0, 0, 256, 257}, BoundsL{0, 0, 256, 256}}) {
    PointList bez, viaBeziers, got;
    ASSERT_TRUE(EllipseToBeziers(bez, r));
    ASSERT_TRUE(FlattenPolyBezier(viaBeziers, bez.points, bez.count, 3, false, false, 1));
    ASSERT_TRUE(FlattenEllipse(got, r, false, false));
    EXPECT_EQ(Points(got) == Points(viaBeziers), r.right > 256 || r.bottom > 256) << r.right;
  }
  for (const PointL& p : traced) {
    EXPECT_NEAR(std::hypot(p.x - 128.0, p.y - 128.0), 128, 1.0);
  }
  // The tracer keeps points the list held before.
  PointList held;
  ASSERT_TRUE(CPointList::AppendPoint(held, {-7, -7}));
  ASSERT_TRUE(FlattenEllipse(held, {1000, 1000, 1010, 1010}, false, true));
  EXPECT_EQ(held[0], (PointL{-7, -7}));
  for (uint16_t i = 1; i < held.count; ++i) {
    EXPECT_GE(held[i].x, 1000);
    EXPECT_LE(held[i].x, 1010);
  }
  // A zero-size ellipse gives its corners.
  PointList flat;
  ASSERT_TRUE(FlattenEllipse(flat, {10, 10, 10, 40}, false, false));
  EXPECT_EQ(Points(flat), (std::vector<PointL>{{10, 10}, {10, 40}, {10, 10}}));
}

TEST(Flattening, RectanglesRoundRectsArcsSplines) {
  PointList l;
  ASSERT_TRUE(FlattenRectangle(l, {100, 50, 0, 0}));  // unordered: corner order kept
  EXPECT_EQ(Points(l), (std::vector<PointL>{{100, 50}, {100, 0}, {0, 0}, {0, 50}, {100, 50}}));

  CPointList::InitEmpty(l);
  ASSERT_TRUE(FlattenRoundRect(l, {0, 0, 100, 0}, 10, 10, false));
  EXPECT_EQ(Points(l), (std::vector<PointL>{{0, 0}, {100, 0}, {0, 0}}));
  CPointList::InitEmpty(l);
  ASSERT_TRUE(FlattenRoundRect(l, {0, 0, 1000, 500}, 200, 100, false));
  EXPECT_GT(l.count, 12);

  // The complementary arc is listed from A like the Bezier form.
  const BoundsL r{-1000, -1000, 1000, 1000};
  PointList ccw, cw;
  ASSERT_TRUE(FlattenArcPiece(ccw, r, {1000, 0}, {0, -1000}, 0, 0, 0, false, false));
  ASSERT_TRUE(FlattenArcPiece(cw, r, {1000, 0}, {0, -1000}, 0, 0, 1, false, false));
  EXPECT_EQ(ccw[0], (PointL{1000, 0}));
  EXPECT_EQ(cw[0], (PointL{1000, 0}));
  EXPECT_EQ(cw[cw.count - 1], (PointL{0, -1000}));
  EXPECT_GT(cw.count, ccw.count);
  for (const PointL& p : cw) EXPECT_FALSE(p.x > 100 && p.y < -100);  // not the upper right
  PointList flatArc;
  ASSERT_TRUE(FlattenArcPiece(flatArc, {0, 5, 100, 5}, {0, 5}, {100, 5}, 0, 0, 0, false, false));
  EXPECT_EQ(Points(flatArc), (std::vector<PointL>{{0, 5}, {100, 5}}));

  const PointL pts[] = {{0, 0}, {300, 600}, {600, 0}, {900, 600}, {0, 0}};
  for (bool fast : {false, true}) {
    for (int16_t variant : {0, 1, 2, 3}) {
      PointList b;
      ASSERT_TRUE(FlattenBSpline(b, pts, 4, fast, false, variant));
      EXPECT_GT(b.count, 4);
      PointList c;
      ASSERT_TRUE(FlattenCurveThrough(c, pts, 5, false, variant));
      EXPECT_GT(c.count, 4);
    }
  }
  // A closed curve-through loop runs all the way round through every point.
  PointList loop;
  ASSERT_TRUE(FlattenCurveThrough(loop, pts, 5, true, 0));
  for (int i = 0; i < 4; ++i) EXPECT_NE(std::find(loop.begin(), loop.end(), pts[i]), loop.end());
  EXPECT_EQ(loop[0], pts[0]);
  EXPECT_EQ(loop[loop.count - 1], pts[0]);
}

TEST(Flattening, ApproxDistanceAndHalving) {
  EXPECT_EQ(ApproxDistance({0, 0}, {16, 16}), 16 + 8 - 1);
  EXPECT_EQ(ApproxDistance({0, 0}, {-100, 0}), 100);
  ScaledPoint c[4] = {{0, 0}, {0, 8}, {8, 8}, {8, 0}};
  ScaledPoint second[4];
  SplitCubicHalf(c, second);
  EXPECT_EQ(c[3].x, 4);
  EXPECT_EQ(c[3].y, 6);
  EXPECT_EQ(second[0].x, 4);
  EXPECT_EQ(second[3].x, 8);
  // Floor halving of negatives.
  ScaledPoint n[2] = {{-1, -3}, {0, 0}};
  ScaledPoint m[2];
  SplitBezierHalf(n, m, 1);
  EXPECT_EQ(n[1].x, -1);
  EXPECT_EQ(n[1].y, -2);
}

}  // namespace
}  // namespace geometry

namespace geometry {
namespace {

TEST(Flattening, EveryFlattenerStopsCleanlyAtTheListLimit) {
  static const PointL pts[] = {{0, 0}, {300, 600}, {600, 0}, {900, 600}, {0, 0}};
  static const PointL cubic[] = {{0, 0}, {0, 1000}, {1000, 1000}, {1000, 0}};
  bool (*const flatteners[])(PointList&) = {
      [](PointList& l) { return FlattenCubic(l, cubic, 1); },
      [](PointList& l) { return FlattenPolyBezier(l, pts, 5, 4, false, false, 1); },
      [](PointList& l) {
        return FlattenEllipse(l, {0, 0, 100, 100}, false, false);
      },
      [](PointList& l) {
        return FlattenEllipse(l, {0, 0, 1000, 1000}, false, false);
      },
      [](PointList& l) {
        return FlattenRoundRect(l, {0, 0, 1000, 500}, 200, 100, false);
      },
      [](PointList& l) {
        return FlattenArcPiece(l, {-1000, -1000, 1000, 1000}, {1000, 0}, {0, -1000}, 1, 1, 1, false,
                               false);
      },
      [](PointList& l) { return FlattenBSpline(l, pts, 5, true, false, 0); },
      [](PointList& l) { return FlattenBSpline(l, pts, 5, false, false, 2); },
      [](PointList& l) { return FlattenCurveThrough(l, pts, 5, false, 0); },
  };
  for (size_t i = 0; i < std::size(flatteners); ++i) {
    // The held points end in a corner, so that no new point merges into them.
    std::vector<PointL> fill(kMaxListPoints - 3, PointL{-7, -7});
    fill.back() = PointL{-9, -3};
    PointList l;
    ASSERT_TRUE(CPointList::Append(l, fill.data(), int32_t(fill.size())));
    EXPECT_FALSE(flatteners[i](l)) << i;
    EXPECT_LE(l.count, kMaxListPoints) << i;
    EXPECT_GE(l.count, fill.size()) << i;
    EXPECT_EQ(l[uint16_t(fill.size() - 1)], (PointL{-9, -3})) << i;
  }
}

}  // namespace
}  // namespace geometry
