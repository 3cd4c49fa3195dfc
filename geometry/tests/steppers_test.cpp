#include "geometry/steppers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

namespace geometry {
namespace {

// Collects the points; stops after `limit` calls when limit > 0.
struct Recorder {
  std::vector<PointL> points;
  int limit = 0;
  static int16_t Callback(void* user, int32_t x, int32_t y) {
    auto* r = static_cast<Recorder*>(user);
    r->points.push_back(PointL{x, y});
    return r->limit > 0 && static_cast<int>(r->points.size()) >= r->limit ? 0 : 1;
  }
};

TEST(SplineStepping, ThreeCollinearPoints) {
  const PointL p[] = {{0, 0}, {100, 0}, {200, 0}};
  Recorder r;
  ASSERT_TRUE(FlattenSpline(&Recorder::Callback, &r, p, 3, false));
  ASSERT_EQ(r.points.size(), 65u);
  const int32_t head[] = {0, 3, 6, 9, 13};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(r.points[i].x, head[i]);
  EXPECT_EQ(r.points[61].x, 191);
  EXPECT_EQ(r.points[62].x, 194);
  EXPECT_EQ(r.points[63].x, 197);
  EXPECT_EQ(r.points[64], (PointL{200, 0}));
  for (const PointL& q : r.points) EXPECT_EQ(q.y, 0);

  Recorder stop;
  stop.limit = 1;
  EXPECT_FALSE(FlattenSpline(&Recorder::Callback, &stop, p, 3, false));
  EXPECT_EQ(stop.points.size(), 1u);
}

TEST(SplineStepping, TrimmedEndsAndEndModes) {
  const PointL p[] = {{0, 0}, {100, 100}, {200, 0}, {300, 100}, {400, 0}};
  struct Case {
    bool trim;
    int16_t mode;
    bool useMode;
    size_t calls;
    PointL first, last;
  };
  const Case cases[] = {
      {true, 0, false, 2 * 32 + 1, {100, 100}, {300, 100}},
      {false, 0, false, 4 * 32 + 1, {0, 0}, {400, 0}},
      {false, 1, true, 3 * 32 + 1, {0, 0}, {300, 100}},
      {false, 2, true, 3 * 32 + 1, {100, 100}, {400, 0}},
      {false, 0, true, 2 * 32 + 1, {100, 100}, {300, 100}},
  };
  for (const Case& c : cases) {
    Recorder r;
    const bool ok = c.useMode ? FlattenSplineEnds(&Recorder::Callback, &r, p, 5, c.mode)
                              : FlattenSpline(&Recorder::Callback, &r, p, 5, c.trim);
    ASSERT_TRUE(ok);
    ASSERT_EQ(r.points.size(), c.calls);
    EXPECT_EQ(r.points.front(), c.first);
    EXPECT_EQ(r.points.back(), c.last);
    // The blended curve passes through the inner points.
    EXPECT_NE(std::find(r.points.begin(), r.points.end(), PointL{200, 0}), r.points.end());
  }
  // Fewer than three points are passed through.
  Recorder r;
  EXPECT_TRUE(FlattenSpline(&Recorder::Callback, &r, p, 2, false));
  EXPECT_EQ(r.points.size(), 2u);
}

TEST(SplineStepping, ParabolaPoints) {
  PointL out;
  QuadCurvePointAt(out, 256, {0, 0}, {512, 512}, {1024, 0});
  EXPECT_EQ(out, (PointL{256, 384}));
  const PointL p[] = {{0, 0}, {512, 512}, {1024, 0}};
  QuadSplinePointAt(p, 512, out);
  EXPECT_EQ(out, (PointL{512, 512}));
  QuadSplinePointAt(p, 1024, out);
  EXPECT_EQ(out, (PointL{1024, 0}));
  // Huge coordinates and parameters do not overflow.
  QuadCurvePointAt(out, 32767, {0x7FFFFFFF, 0}, {-0x7FFFFFFF, 0}, {0x7FFFFFFF, 0});
  EXPECT_EQ(out.x, 0x7FFFFFFF);
}

TEST(CubicStepping, EvaluateEndsAndSymmetry) {
  const PointL p[] = {{-1000, 20}, {300, -7777}, {123456, 99}, {-5, 5}};
  PointL out;
  EvaluateCubicBezier(out, 0, p[0], p[1], p[2], p[3]);
  EXPECT_EQ(out, p[0]);
  EvaluateCubicBezier(out, 1024, p[0], p[1], p[2], p[3]);
  EXPECT_EQ(out, p[3]);
  const PointL n[] = {{1000, -20}, {-300, 7777}, {-123456, -99}, {5, -5}};
  for (int32_t t = 0; t <= 1024; t += 64) {
    PointL a, b;
    EvaluateCubicBezier(a, t, p[0], p[1], p[2], p[3]);
    EvaluateCubicBezier(b, t, n[0], n[1], n[2], n[3]);
    EXPECT_EQ(a.x, -b.x);
    EXPECT_EQ(a.y, -b.y);
  }
  const PointL big[] = {{0x7FFFFFFF, -0x7FFFFFFF},
                        {-0x7FFFFFFF, 0x7FFFFFFF},
                        {0x7FFFFFFF, 0x7FFFFFFF},
                        {-0x7FFFFFFF, -0x7FFFFFFF}};
  EvaluateCubicBezier(out, 1024, big[0], big[1], big[2], big[3]);
  EXPECT_EQ(out, big[3]);
}

// Inside the curve: at t = 1/4, 1/2 and 3/4 of an arch whose exact points are integers, and
// the rounding of a fraction (the quarter of a unit added before truncating the magnitude).
TEST(CubicStepping, InteriorPointsAndTheirRounding) {
  const PointL arch[] = {{0, 0}, {0, 1024}, {1024, 1024}, {1024, 0}};
  const struct {
    int32_t t;
    PointL expected;
  } exact[] = {{256, {160, 576}}, {512, {512, 768}}, {768, {864, 576}}};
  for (const auto& c : exact) {
    PointL out;
    EvaluateCubicBezier(out, c.t, arch[0], arch[1], arch[2], arch[3]);
    EXPECT_EQ(out, c.expected) << c.t;
  }
  // At t = 1/2 one control point weighs 3/8: y1 = 1 gives 0.375, 2 gives 0.75, 5 gives 1.875.
  const struct {
    int32_t y1;
    int32_t y;
  } fractions[] = {{1, 0}, {2, 1}, {5, 2}, {-1, 0}, {-2, -1}, {-5, -2}};
  for (const auto& f : fractions) {
    PointL out;
    EvaluateCubicBezier(out, 512, {0, 0}, {0, f.y1}, {0, 0}, {0, 0});
    EXPECT_EQ(out.y, f.y) << f.y1;
  }
  // Parameters outside 0..1024 are clamped to the ends.
  PointL before, after;
  EvaluateCubicBezier(before, -50, arch[0], arch[1], arch[2], arch[3]);
  EvaluateCubicBezier(after, 5000, arch[0], arch[1], arch[2], arch[3]);
  EXPECT_EQ(before, arch[0]);
  EXPECT_EQ(after, arch[3]);
}

TEST(CubicStepping, StepCountsFollowTheExtent) {
  struct Case {
    std::vector<PointL> p;
    size_t points;
  };
  const Case cases[] = {
      {{{0, 0}, {1, 0}, {1, 0}, {2, 0}}, 3},
      {{{0, 0}, {0, 0}, {0, 0}, {0, 0}}, 3},
      {{{0, 0}, {2, 1}, {3, 1}, {4, 0}}, 5},
      {{{0, 0}, {5, 0}, {10, 0}, {17, 0}}, 33},
      {{{0, 0}, {1000, 5000}, {-3000, 400}, {20, 20}}, 33},
      {{{-0x7FFFFFFF, 0}, {0x7FFFFFFF, 0}, {-0x7FFFFFFF, 0}, {0x7FFFFFFF, 0}}, 33},
      // Controls the whole range away from ends at one corner, and ends at opposite corners.
      {{{-0x7FFFFFFF, -0x7FFFFFFF},
        {0x7FFFFFFF, 0x7FFFFFFF},
        {0x7FFFFFFF, 0x7FFFFFFF},
        {-0x7FFFFFFF, -0x7FFFFFFF}},
       33},
      {{{-0x7FFFFFFF, -0x7FFFFFFF},
        {0x7FFFFFFF, -0x7FFFFFFF},
        {-0x7FFFFFFF, 0x7FFFFFFF},
        {0x7FFFFFFF, 0x7FFFFFFF}},
       33},
  };
  for (const Case& c : cases) {
    Recorder r;
    ASSERT_TRUE(StepCubicBezier(&Recorder::Callback, &r, c.p.data()));
    EXPECT_EQ(r.points.size(), c.points);
    EXPECT_EQ(r.points.front(), c.p[0]);
    EXPECT_EQ(r.points.back(), c.p[3]);
  }
  Recorder stop;
  stop.limit = 1;
  const PointL p[] = {{0, 0}, {100, 0}, {200, 0}, {300, 0}};
  EXPECT_FALSE(StepCubicBezier(&Recorder::Callback, &stop, p));
  EXPECT_EQ(stop.points.size(), 1u);
}

// The stepped points are fixed: 20,000 random cubics from a unit to the whole coordinate
// range (and to its lowest value), rounded half away from zero on both sides of the chord's
// midpoint, summarised by their count and an FNV-1a hash.
TEST(CubicStepping, SteppedPointsAreFixed) {
  uint32_t seed = 777;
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
  const int64_t ranges[] = {1, 3, 17, 1000, 40000, 3000000, 0x7FFFFFFF};
  size_t points = 0;
  for (int i = 0; i < 20000; ++i) {
    const int64_t range = ranges[i % 7];
    PointL c[4];
    for (PointL& p : c) p = PointL{next(range), next(range)};
    // Some curves reach the lowest 32-bit value, whose points are clamped.
    if (i % 50 == 6) c[i % 4].x = INT32_MIN;
    if (i % 50 == 13) c[(i + 1) % 4].y = INT32_MIN;
    Recorder r;
    ASSERT_TRUE(StepCubicBezier(&Recorder::Callback, &r, c));
    points += r.points.size();
    for (const PointL& p : r.points) {
      mix(p.x);
      mix(p.y);
    }
  }
  EXPECT_EQ(points, 527204u);
  EXPECT_EQ(hash, 8795147570773263018ull);
}

TEST(QuadraticStepping, SplineAndSpans) {
  const PointL p[] = {{0, 0}, {1000, 0}, {1000, 1000}};
  Recorder r;
  ASSERT_TRUE(StepQuadraticSpline(3, p, &Recorder::Callback, &r));
  ASSERT_EQ(r.points.size(), 66u);
  EXPECT_EQ(r.points[0], (PointL{0, 0}));
  EXPECT_EQ(r.points[1], (PointL{500, 0}));
  // 64 steps of 16/1024 from t = 0; t = 1024 itself, (1000, 500), is not delivered.
  EXPECT_EQ(r.points[2], (PointL{515, 0}));
  EXPECT_EQ(r.points[33], (PointL{875, 125}));
  EXPECT_EQ(r.points[64], (PointL{999, 484}));
  EXPECT_EQ(r.points[65], (PointL{1000, 1000}));

  Recorder two;
  EXPECT_TRUE(StepQuadraticSpline(2, p, &Recorder::Callback, &two));
  EXPECT_EQ(two.points.size(), 2u);
  Recorder none;
  EXPECT_FALSE(StepQuadraticSpline(0, p, &Recorder::Callback, &none));
  EXPECT_TRUE(none.points.empty());

  // Negative coordinates round like positive ones: the mirrored spline is the mirror image.
  const PointL m[] = {{0, 0}, {-1000, 0}, {-1000, -1000}};
  Recorder mirrored;
  ASSERT_TRUE(StepQuadraticSpline(3, m, &Recorder::Callback, &mirrored));
  ASSERT_EQ(mirrored.points.size(), r.points.size());
  for (size_t i = 0; i < r.points.size(); ++i) {
    EXPECT_EQ(mirrored.points[i], (PointL{-r.points[i].x, -r.points[i].y}));
  }
}

bool Adjacent(const PointL& a, const PointL& b) {
  return std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1 && !(a == b);
}

TEST(EllipseStepping, CircleVisitsEveryPixelOnceAndContinuously) {
  for (int32_t radius : {1, 2, 10, 37}) {
    Recorder r;
    ASSERT_TRUE(StepEllipseArc(&Recorder::Callback, &r, {-radius, -radius, radius, radius}, nullptr,
                               nullptr, 0));
    std::set<std::pair<int32_t, int32_t>> seen;
    int quadrants[4] = {};
    for (size_t i = 0; i < r.points.size(); ++i) {
      const PointL& p = r.points[i];
      EXPECT_TRUE(seen.insert({p.x, p.y}).second) << "repeat " << p.x << "," << p.y;
      EXPECT_TRUE(Adjacent(p, r.points[(i + 1) % r.points.size()]));
      EXPECT_NEAR(std::hypot(p.x, p.y), radius, 0.75);
      quadrants[(p.x >= 0 ? 0 : 1) + (p.y >= 0 ? 0 : 2)]++;
    }
    for (int q : quadrants) EXPECT_GT(q, radius > 1 ? 0 : -1);
    // Symmetric in both axes.
    for (const PointL& p : r.points) EXPECT_TRUE(seen.count({-p.x, -p.y}));
  }
}

TEST(EllipseStepping, DegenerateBoxesAndArcs) {
  Recorder one;
  ASSERT_TRUE(StepEllipseArc(&Recorder::Callback, &one, {3, 4, 3, 4}, nullptr, nullptr, 0));
  EXPECT_EQ(one.points, (std::vector<PointL>{{3, 4}}));
  Recorder thin;
  ASSERT_TRUE(StepEllipseArc(&Recorder::Callback, &thin, {0, 0, 0, 9}, nullptr, nullptr, 0));
  EXPECT_EQ(thin.points, (std::vector<PointL>{{0, 0}, {0, 9}}));
  // An arc across a flat box keeps its ends, clamped into the box.
  Recorder flat;
  const PointL s{-50, 3}, e{50, 3};
  ASSERT_TRUE(StepEllipseArc(&Recorder::Callback, &flat, {0, 3, 20, 3}, &s, &e, 1));
  EXPECT_EQ(flat.points, (std::vector<PointL>{{0, 3}, {20, 3}}));

  // The upper right quarter of a circle, from angle 0 to 900.
  const PointL from{30, 0}, to{0, -30};
  Recorder arc;
  ASSERT_TRUE(StepEllipseArc(&Recorder::Callback, &arc, {-20, -20, 20, 20}, &from, &to, 1));
  ASSERT_GT(arc.points.size(), 10u);
  EXPECT_EQ(arc.points.front(), (PointL{20, 0}));
  EXPECT_EQ(arc.points.back(), (PointL{0, -20}));
  for (size_t i = 0; i < arc.points.size(); ++i) {
    EXPECT_GE(arc.points[i].x, 0);
    EXPECT_LE(arc.points[i].y, 0);
    if (i) {
      EXPECT_TRUE(Adjacent(arc.points[i - 1], arc.points[i]));
    }
  }
  // Across angle 0: from 2700 to 900 through the right side.
  const PointL bottom{0, 30};
  Recorder wrap;
  ASSERT_TRUE(StepEllipseArc(&Recorder::Callback, &wrap, {-20, -20, 20, 20}, &bottom, &to, 1));
  EXPECT_EQ(wrap.points.front(), (PointL{0, 20}));
  EXPECT_EQ(wrap.points.back(), (PointL{0, -20}));
  for (const PointL& p : wrap.points) EXPECT_GE(p.x, 0);
  // Equal ends trace the whole outline.
  Recorder whole, full;
  ASSERT_TRUE(StepEllipseArc(&Recorder::Callback, &whole, {-20, -20, 20, 20}, &to, &to, 1));
  ASSERT_TRUE(StepEllipseArc(&Recorder::Callback, &full, {-20, -20, 20, 20}, nullptr, nullptr, 0));
  EXPECT_EQ(whole.points.size(), full.points.size());
  // Stopping and huge boxes: clamped to 16 bits, stopped at once.
  Recorder stop;
  stop.limit = 3;
  EXPECT_FALSE(StepEllipseArc(&Recorder::Callback, &stop, {-0x7FFFFFFF, -5, 0x7FFFFFFF, 5}, nullptr,
                              nullptr, 0));
  EXPECT_EQ(stop.points.size(), 3u);
}

}  // namespace
}  // namespace geometry
