#include "geometry/fixedtrig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/ellipse.h"

namespace geometry {
namespace {

TEST(FixedTrig, CosineAndSine) {
  struct Case {
    int16_t angle;
    int32_t value;
  };
  const Case cosines[] = {{0, 16384},    {900, 0},      {1800, -16384},
                          {-900, 0},     {3600, 16384}, {450, 11585},
                          {4050, 11585}, {2700, 0},     {-32768, FixedCos(-32768 + 3600 * 10)}};
  for (const Case& c : cosines) EXPECT_EQ(FixedCos(c.angle), c.value) << c.angle;
  const Case sines[] = {{300, -8192}, {2100, 8192},  {0, 0},        {470, -11983},
                        {5, -143},    {900, -16384}, {2700, 16384}, {-900, 16384}};
  for (const Case& c : sines) EXPECT_EQ(FixedSin(c.angle), c.value) << c.angle;
  // A call never depends on the one before: alternate arguments and repeat them.
  for (int16_t a = -3700; a <= 3700; a += 37) {
    const int32_t c1 = FixedCos(a), s1 = FixedSin(a);
    FixedCos(static_cast<int16_t>(a + 1));
    EXPECT_EQ(FixedCos(a), c1);
    EXPECT_EQ(FixedSin(a), s1);
    EXPECT_NEAR(c1, 16384 * std::cos(a * M_PI / 1800), 1.5);
    EXPECT_NEAR(s1, -16384 * std::sin(a * M_PI / 1800), 1.5);
  }
}

// Cosines and sines of every 16-bit angle, and the angles of 20,000 random vectors from a
// unit to the whole coordinate range (past 2^27, where the steps take 128 bits) with scales
// of every size, zero and negative among them, are fixed: summarised by an FNV-1a hash.
TEST(FixedTrig, AnglesAreFixed) {
  uint64_t hash = 1469598103934665603ull;
  auto mix = [&hash](int32_t v) {
    for (int b = 0; b < 4; ++b) {
      hash ^= (uint32_t(v) >> (8 * b)) & 0xFF;
      hash *= 1099511628211ull;
    }
  };
  for (int a = -32768; a <= 32767; ++a) {
    mix(FixedCos(int16_t(a)));
    mix(FixedSin(int16_t(a)));
  }
  EXPECT_EQ(hash, 9968729606357241875ull);
  hash = 1469598103934665603ull;
  uint32_t seed = 4242;
  auto next = [&seed](int64_t range) {
    seed = seed * 1664525u + 1013904223u;
    const uint64_t r = (uint64_t{seed} << 16) ^ (seed >> 7);
    return int32_t(int64_t(r % uint64_t(2 * range + 1)) - range);
  };
  const int64_t ranges[] = {1, 50, 3000, 100000, 0x7FFFFFFF};
  for (int i = 0; i < 20000; ++i) {
    const int64_t range = ranges[i % 5];
    const int32_t dx = next(range), dy = next(range);
    const int32_t sx = i % 3 == 0 ? 1 : next(ranges[(i / 5) % 5]);
    const int32_t sy = i % 3 == 0 ? 1 : next(ranges[(i / 7) % 5]);
    mix(VectorAngle(dx, dy, sx, sy));
  }
  EXPECT_EQ(hash, 7214783280196265330ull);
}

TEST(FixedTrig, ScaledProductsAndSums) {
  EXPECT_EQ(MulCos(600, 3), 2);
  EXPECT_EQ(MulCos(600, -3), -2);
  EXPECT_EQ(MulSin(900, 1000), -1000);
  EXPECT_EQ(MulCos(0, 0x7FFFFFFF), 0x7FFFFFFF);
  EXPECT_EQ(NormalizeAngleSum(3500, 200), 100);
  EXPECT_EQ(NormalizeAngleSum(-100, 50), 3550);
  EXPECT_EQ(NormalizeAngleSum(3600, 0), 0);
  // The sum wraps in 16 bits: 32767 + 1 = -32768, whose remainder is -368 + 3600.
  EXPECT_EQ(NormalizeAngleSum(32767, 1), 3232);
}

TEST(FixedTrig, VectorAngle) {
  struct Case {
    int32_t dx, dy;
    int16_t want;
  };
  const Case cases[] = {{1, 0, 0},
                        {0, -1, 900},
                        {-1, 0, 1800},
                        {0, 1, 2700},
                        {1, -1, 450},
                        {3, 4, 3069},
                        {0, 0, 0},
                        {1000000, 1, 3600},
                        {-0x7FFFFFFF - 1, -0x7FFFFFFF - 1, 1350},
                        {0x7FFFFFFF, 0x7FFFFFFF, 3150}};
  for (const Case& c : cases)
    EXPECT_EQ(VectorAngle(c.dx, c.dy, 1, 1), c.want) << c.dx << "," << c.dy;
  // Within 0.7 tenths of the exact angle over a sweep.
  for (int a = 0; a < 3600; a += 7) {
    const double r = a * M_PI / 1800;
    const int32_t dx = static_cast<int32_t>(std::lround(1e6 * std::cos(r)));
    const int32_t dy = static_cast<int32_t>(std::lround(-1e6 * std::sin(r)));
    double exact = std::atan2(-double(dy), double(dx)) * 1800 / M_PI;
    if (exact < 0) exact += 3600;
    double got = VectorAngle(dx, dy, 1, 1);
    if (got - exact > 1800) got -= 3600;
    EXPECT_NEAR(got, exact, 0.7) << a;
  }
  // Scale factors measure in the unscaled frame; non-positive ones count as 1.
  EXPECT_EQ(VectorAngle(2, -1, 2, 1), 450);
  EXPECT_EQ(VectorAngle(1, -1, 0, -5), 450);
  // Large vectors and scales give the angle of small ones, in every quadrant, on both sides
  // of the size where the method's arithmetic widens.
  const int32_t signs[4][2] = {{3, 4}, {3, -4}, {-3, -4}, {-3, 4}};
  const int32_t scales[][2] = {{1, 1},         {1000, 1000},   {8191, 4096},    {8388607, 4},
                               {8388608, 4},   {33554431, 1},  {33554432, 1},   {1, 33554432},
                               {536870911, 1}, {1, 536870911}, {9000, 1000000}, {123456, 123456}};
  for (const auto& sg : signs) {
    const int16_t want = VectorAngle(sg[0], sg[1], 1, 1);
    for (const auto& sc : scales) {
      EXPECT_EQ(VectorAngle(sg[0] * sc[0], sg[1] * sc[0], sc[1], sc[1]), want)
          << sg[0] << "," << sg[1] << " x" << sc[0] << " /" << sc[1];
    }
  }
}

TEST(FixedTrig, Rotation) {
  PointL out;
  RotatePointAbout(out, 0, -3, 0, 0, 0, 1, 1);
  EXPECT_EQ(out, (PointL{0, -3}));
  RotatePointAbout(out, 1000, 0, 0, 0, 450, 1, 1);
  EXPECT_EQ(out, (PointL{707, -707}));
  RotatePointAbout(out, 1000, 0, 0, 0, 900, 1, 1);
  EXPECT_EQ(out, (PointL{0, -1000}));
  RotatePointAbout(out, 1100, 50, 100, 50, 900, 7, 7);
  EXPECT_EQ(out, (PointL{100, -950}));
  // On an ellipse of semi-axes 200 (x) and 100 (y) a quarter turn maps the x end to the y end.
  RotatePointAbout(out, 200, 0, 0, 0, 900, 100, 200);
  EXPECT_EQ(out, (PointL{0, -100}));
  // A zero semi-axis falls back to a plain rotation.
  RotatePointAbout(out, 1000, 0, 0, 0, 900, 0, 5);
  EXPECT_EQ(out, (PointL{0, -1000}));
  // The largest coordinates rotate without overflow.
  RotatePointAbout(out, 0x7FFFFFFF, -0x7FFFFFFF, 0, 0, 1800, 1, 1);
  EXPECT_EQ(out, (PointL{-0x7FFFFFFF, 0x7FFFFFFF}));
  PointL pts[2] = {{1000, 0}, {0, 1000}};
  RotatePointsAbout(pts, 2, 0, 0, 900, 1, 1);
  EXPECT_EQ(pts[0], (PointL{0, -1000}));
  EXPECT_EQ(pts[1], (PointL{1000, 0}));
}

std::vector<PointL> Points(const PointList& l) {
  return std::vector<PointL>(l.begin(), l.end());
}

TEST(FixedTrig, RegularPolygonsAndStars) {
  PointList l;
  ASSERT_TRUE(BuildRegularPolygon(l, {0, 0}, {100, 0}, 4, false));
  EXPECT_EQ(Points(l), (std::vector<PointL>{{100, 0}, {0, -100}, {-100, 0}, {0, 100}, {100, 0}}));

  // Seven corners: steps 515, 515, 514 x 5, read back from the corner angles.
  CPointList::InitEmpty(l);
  ASSERT_TRUE(BuildRegularPolygon(l, {0, 0}, {100000, 0}, 7, false));
  ASSERT_EQ(l.count, 8);
  std::vector<int> steps;
  for (int i = 1; i < 7; ++i) {
    steps.push_back(VectorAngle(l[i].x, l[i].y, 1, 1) - VectorAngle(l[i - 1].x, l[i - 1].y, 1, 1));
  }
  steps.push_back(3600 - VectorAngle(l[6].x, l[6].y, 1, 1));
  EXPECT_EQ(steps, (std::vector<int>{515, 515, 514, 514, 514, 514, 514}));

  // On a side: the first point is a side's middle, the corners lie further out.
  CPointList::InitEmpty(l);
  ASSERT_TRUE(BuildRegularPolygon(l, {0, 0}, {100, 0}, 4, true));
  EXPECT_EQ(l[0], (PointL{100, -100}));

  // Degenerate: two corners, or the first point at the centre.
  CPointList::InitEmpty(l);
  EXPECT_TRUE(BuildRegularPolygon(l, {5, 5}, {9, 9}, 2, false));
  EXPECT_EQ(Points(l), (std::vector<PointL>{{5, 5}, {9, 9}}));
  CPointList::InitEmpty(l);
  EXPECT_TRUE(BuildRegularPolygon(l, {5, 5}, {5, 5}, 6, false));
  EXPECT_EQ(Points(l), (std::vector<PointL>{{5, 5}}));

  CPointList::InitEmpty(l);
  ASSERT_TRUE(BuildStarPolygon(l, {0, 0}, {100, 0}, 4, 50));
  ASSERT_EQ(l.count, 9);
  EXPECT_EQ(l[1], (PointL{35, -35}));
  EXPECT_EQ(l[8], l[0]);

  // A count the list cannot hold stops at the limit with false.
  CPointList::InitEmpty(l);
  EXPECT_FALSE(BuildStarPolygon(l, {0, 0}, {100000, 0}, 60000, 10));
  EXPECT_EQ(l.count, kMaxListPoints);
}

TEST(DoubleAngles, AngleAndDistance) {
  struct Case {
    double dx, dy;
    int16_t want;
  };
  const double t = 1.0 / 572.9577951307855;
  const Case cases[] = {{1, 0, 0},
                        {0, -1, 900},
                        {-1, 0, 1800},
                        {0, 1, 2700},
                        {0, 0, 2700},
                        {std::cos(12.3 * t), -std::sin(12.3 * t), 12},
                        {std::cos(12.5 * t), -std::sin(12.5 * t), 13},
                        {std::cos(12.5 * t), std::sin(12.5 * t), 3587}};
  for (const Case& c : cases) EXPECT_EQ(AngleTenthsOfVector(c.dx, c.dy), c.want);
  EXPECT_DOUBLE_EQ(PointDistanceDouble({0, 0}, {3, 4}), 5.0);
  EXPECT_DOUBLE_EQ(PointDistanceDouble({-0x7FFFFFFF, 0}, {0x7FFFFFFF, 0}), 4294967294.0);
}

TEST(EllipsePoints, UntiltedAndTilted) {
  struct Case {
    int32_t w, h;
    int16_t a, p;
    PointL want;
  };
  const Case cases[] = {
      {200, 100, 0, 0, {100, 0}},
      {200, 100, 900, 0, {0, -50}},
      {200, 100, 1800, 0, {-100, 0}},
      {3, 3, 0, 0, {2, 0}},
      {200, 100, 0, 900, {0, -100}},
      {200, 100, 2700, 0, {0, 50}},
      {0, 0, 450, 300, {0, 0}},
      {0x10000 + 200, 100, 0, 0, {100, 0}},  // only the low 16 bits count
  };
  for (const Case& c : cases) {
    PointL out;
    EllipsePointAt(out, c.w, c.h, c.a, c.p);
    EXPECT_EQ(out, c.want) << c.w << "x" << c.h << " at " << c.a << " tilt " << c.p;
  }
}

}  // namespace
}  // namespace geometry
