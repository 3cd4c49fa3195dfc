/*
 * Pins the edge cases of the integer rectangle, point and root helpers with small literal inputs.
 * Touching rectangles count as overlapping, and one inverted empty value links the extension,
 * union, overlap and callback checks. Roundings take halves away from zero, and results beyond the
 * range stop at a symmetric limit. Outputs often start with junk or alias an input, so a skipped
 * write or an early overwrite shows up as a failure. The global bounds are shared state, so their
 * test sets them before reading.
 */
#include "geometry/bounds.h"

#include <gtest/gtest.h>

#include <vector>

namespace geometry {
namespace {

TEST(Bounds, EmptyValueAndFirstExtension) {
  BoundsL b;
  EXPECT_TRUE(InitEmptyBounds(b));
  // The low edges start at the top of the range and the high edges at the bottom, so a plain min
  // and max takes over the first point: min(0x7FFFFFFF, 5) and max(-0x7FFFFFFF, 5) are both 5.
  // Right minus left is -(2^32 - 2), which is 2 modulo 2^32, the width checked last.
  EXPECT_EQ(b, (BoundsL{0x7FFFFFFF, 0x7FFFFFFF, -0x7FFFFFFF, -0x7FFFFFFF}));
  EXPECT_TRUE(IsRectEmptyL(b));
  const PointL p{5, 7};
  ExtendBoundsByPoints(b, &p, 1);
  EXPECT_EQ(b, (BoundsL{5, 7, 5, 7}));
  EXPECT_FALSE(IsRectEmptyL(b));
  ExtendBoundsByPoints(b, nullptr, 0);
  EXPECT_EQ(b, (BoundsL{5, 7, 5, 7}));
  // The empty value's width does not overflow.
  EXPECT_EQ(RectWidthL(kEmptyBounds), 2);
}

TEST(Bounds, UnionWithAliasedOutput) {
  BoundsL out = kEmptyBounds;
  // Two empty inputs report false and leave an empty result; one non-empty input is enough for
  // true.
  EXPECT_FALSE(UnionBounds(out, kEmptyBounds, out));
  EXPECT_EQ(out, kEmptyBounds);
  const BoundsL r{1, 2, 3, 4};
  EXPECT_TRUE(UnionBounds(out, r, out));
  EXPECT_EQ(out, r);
  BoundsL b{-5, 10, 0, 20};
  // The output is also the second input, and the result mixes both: left and bottom come from b,
  // top and right from r.
  EXPECT_TRUE(UnionBounds(r, b, b));
  EXPECT_EQ(b, (BoundsL{-5, 2, 3, 20}));
}

TEST(Bounds, AnchorsAndPointBounds) {
  const BoundsL r{0, 0, 10, 20};
  // The high hex digit picks x and the low one y: 0 is the left or top edge, 1 the middle, 2 the
  // right or bottom edge.
  EXPECT_EQ(GetRectAnchor(0x12, r), (PointL{5, 20}));   // the centre of the bottom edge
  EXPECT_EQ(GetRectAnchor(0x21, r), (PointL{10, 10}));  // the middle of the right edge
  EXPECT_EQ(GetRectAnchor(0x00, r), (PointL{0, 0}));
  EXPECT_EQ(GetRectAnchor(0x111, r), (PointL{5, 10}));  // a wide code is the centre
  BoundsL none = kEmptyBounds;
  ExtendBoundsByPoints(none, nullptr, 0);
  EXPECT_EQ(none, kEmptyBounds);
}

TEST(Bounds, Overlap) {
  struct Case {
    BoundsL a, b;
    bool overlap;
    BoundsL out;
  };
  // Edges are inclusive. A right edge of 10 against a left edge of 10 overlaps in a strip of zero
  // width, while a left edge of 11 misses and yields the empty value.
  const Case cases[] = {
      {{0, 0, 10, 10}, {10, 5, 20, 20}, true, {10, 5, 10, 10}},
      {{0, 0, 10, 10}, {11, 0, 20, 10}, false, kEmptyBounds},
      {{0, 0, 10, 10}, {2, 3, 4, 5}, true, {2, 3, 4, 5}},
      {{0, 0, 10, 10}, {0, 11, 10, 20}, false, kEmptyBounds},
      {{0, 0, 10, 10}, {10, 10, 12, 12}, true, {10, 10, 10, 10}},
  };
  for (const Case& c : cases) {
    // The ones make sure that a miss writes the empty value instead of leaving the output alone.
    BoundsL out{1, 1, 1, 1};
    EXPECT_EQ(RectsOverlap(c.a, c.b, out), c.overlap);
    EXPECT_EQ(out, c.out);
    BoundsL a = c.a;  // out aliasing a
    RectsOverlap(a, c.b, a);
    EXPECT_EQ(a, c.out);
    BoundsL b = c.b;
    // The second argument is both input and output, and it too becomes empty on a miss.
    EXPECT_EQ(IntersectBoundsInPlace(c.a, b), c.overlap);
    EXPECT_EQ(b, c.out);
  }
}

TEST(IntegerMath, MulDivRound) {
  struct Case {
    int32_t a, b, d, want;
  };
  // Halves go away from zero: 5/2 gives 3 and -5/2 gives -3, while -21/4 = -5.25 gives -5. The
  // product needs more than 32 bits before the division. The lower limit is -0x7FFFFFFF, not the
  // smallest int32_t, and a zero divisor takes the limit with the product's sign, or 0 for a zero
  // product.
  const Case cases[] = {
      {-7, 3, 4, -5},
      {7, 3, -4, -5},
      {5, 1, 2, 3},
      {-5, 1, 2, -3},
      {7, 3, 4, 5},
      {1, 1, 3, 0},
      {6, 1, 4, 2},
      {-6, -1, 4, 2},
      {0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF},
      // Out of range and zero divisors saturate instead of trapping.
      {0x7FFFFFFF, 4, 2, 0x7FFFFFFF},
      {-0x7FFFFFFF - 1, 4, 2, -0x7FFFFFFF},
      {5, 5, 0, 0x7FFFFFFF},
      {-5, 5, 0, -0x7FFFFFFF},
      {0, 5, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MulDivRound(c.a, c.b, c.d), c.want) << c.a << "*" << c.b << "/" << c.d;
  }
}

TEST(IntegerMath, RoundToLong) {
  EXPECT_EQ(RoundToLong(2.5), 3);
  EXPECT_EQ(RoundToLong(-2.5), -3);
  EXPECT_EQ(RoundToLong(2.4999), 2);
  // Casting a double that is out of range or NaN to an integer is undefined in C++, so the checks
  // for both have to come before the cast.
  EXPECT_EQ(RoundToLong(3e9), 0x7FFFFFFF);
  EXPECT_EQ(RoundToLong(-3e9), -0x7FFFFFFF);
  EXPECT_EQ(RoundToLong(2147483647.0), 0x7FFFFFFF);
  EXPECT_EQ(RoundToLong(-2147483647.4), -0x7FFFFFFF);
  EXPECT_EQ(RoundToLong(__builtin_nan("")), 0);
  EXPECT_EQ(TruncToLong(-2.9), -2);
}

TEST(IntegerMath, RoundToDeviceSaturates) {
  struct Case {
    double v;
    int32_t want;
  };
  // The limits are +32767 and -32767. 32766.5 still reaches the upper one by rounding; larger
  // values and infinities are clamped to it.
  const Case cases[] = {
      {2.5, 3},
      {-2.5, -3},
      {32766.4, 32766},
      {32766.5, 32767},
      {1e300, 32767},
      {-1e300, -32767},
      {__builtin_inf(), 32767},
      {-__builtin_inf(), -32767},
      {__builtin_nan(""), 0},
      {-0.4, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(RoundToDevice(c.v), c.want) << c.v;
}

TEST(IntegerMath, SquareRootAndDistance) {
  EXPECT_EQ(Sqrt64(0), 0u);
  // The result is fixed point with 32 fraction bits, so the root 2 appears as 2 * 2^32.
  EXPECT_EQ(Sqrt64(4), uint64_t{2} << 32);
  EXPECT_EQ(Sqrt64(2), 0x16A09E667ull);  // floor(sqrt(2) * 2^32)
  EXPECT_EQ(Sqrt64(~uint64_t{0}) >> 32, 0xFFFFFFFFu);
  uint32_t halves[2];
  // This overload takes the high word first but stores the low word first: halves[1] is the
  // integer part, halves[0] the fraction.
  Sqrt64(0, 4, halves);
  EXPECT_EQ(halves[1], 2u);
  EXPECT_EQ(halves[0], 0u);

  struct Case {
    int32_t x, y;
    uint32_t want;
  };
  // Distances round to the nearest integer: the root of 5 is 2.24 and gives 2, the root of 13 is
  // 3.61 and gives 4.
  const Case cases[] = {{3, 4, 5}, {1, 1, 1}, {1, 2, 2}, {2, 3, 4}, {0, 0, 0}, {-3, -4, 5}};
  for (const Case& c : cases) EXPECT_EQ(PointDistanceXY(0, 0, c.x, c.y), c.want);
  // Agrees with the root's first fraction bit across a range of sums.
  for (int32_t x = 0; x < 60; ++x) {
    for (int32_t y = 0; y < 60; y += 7) {
      const uint64_t r = Sqrt64(uint64_t(x) * x + uint64_t(y) * y);
      // Adding the first fraction bit rounds to nearest. No tie can arise, because (k + 1/2)^2 =
      // k^2 + k + 1/4 is not an integer.
      EXPECT_EQ(PointDistanceXY(x, y, 0, 0), (r >> 32) + ((r >> 31) & 1));
    }
  }
  // Opposite ends of the range saturate instead of wrapping.
  EXPECT_EQ(PointDistanceXY(-0x7FFFFFFF, 0, 0x7FFFFFFF, 0), 0xFFFFFFFEu);
  // One axis spans 0xFFFFFFFE, which still fits an unsigned result; the diagonal of two such
  // spans, about 6.07e9, does not.
  EXPECT_EQ(PointDistanceXY(-0x7FFFFFFF, -0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF), 0xFFFFFFFFu);
}

TEST(IntegerMath, FixedPointRoots) {
  struct Case32 {
    uint32_t v, want;
  };
  // At the top, the root of 2^32 - 1 scaled by 2^16 is just under 2^32 - 1/2, so truncation gives
  // 0xFFFFFFFF without overflowing.
  const Case32 cases32[] = {
      {0, 0},
      {1, 0x10000},
      {2, 0x16A09},  // the root of 2 truncated to 16 fraction bits
      {4, 0x20000},
      {0xFFFFFFFF, 0xFFFFFFFF},
      {static_cast<uint32_t>(-4), 0xFFFFFFFD},  // a negative value counts as 2^32 - 4
      {0x80000000, 0xB504F333},
  };
  for (const Case32& c : cases32) EXPECT_EQ(Sqrt32(c.v), c.want) << std::hex << c.v;

  struct Case64 {
    uint32_t high, low;
    uint32_t wantHigh, wantLow;
  };
  const Case64 cases64[] = {
      {0x40000000, 0, 0x80000000, 0},  // 2^62: the integer part 2^31, no fraction
      {0, 0, 0, 0},
      {0, 1, 1, 0},
      {1, 0, 0x10000, 0},  // 2^32
      {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF},
  };
  for (const Case64& c : cases64) {
    // Nonzero junk shows that both words are written even when the root is 0.
    uint32_t out[2] = {1, 1};
    Sqrt64(c.high, c.low, out);
    EXPECT_EQ(out[1], c.wantHigh) << std::hex << c.high << ":" << c.low;
    EXPECT_EQ(out[0], c.wantLow) << std::hex << c.high << ":" << c.low;
  }

  // Every bit is exact: r^2 <= n * 2^64 < (r + 1)^2, at the top of the range as well.
  using u128 = unsigned __int128;
  uint64_t n = 0x9E3779B97F4A7C15ull;
  for (int i = 0; i < 2000; ++i) {
    n = n * 6364136223846793005ull + 1442695040888963407ull;
    // The fixed seed repeats the same values on each run. Every third one is shifted right to
    // reach small magnitudes too; 3 and 64 share no factor, so all shifts from 0 to 63 occur.
    const uint64_t v = i % 3 == 0 ? n >> (i % 64) : n;
    const u128 r = Sqrt64(v);
    const u128 scaled = static_cast<u128>(v) << 64;
    ASSERT_LE(r * r, scaled) << v;
    // For r = 2^64 - 1 the square of r + 1 would be 2^128 and wrap to 0, so the upper bound is
    // skipped there.
    if (r + 1 < (u128{1} << 64)) {
      ASSERT_GT((r + 1) * (r + 1), scaled) << v;
    }
  }
}

TEST(PointArrays, RemoveRepeatedPoints) {
  PointL p[] = {{0, 0}, {0, 0}, {1, 1}, {1, 1}, {0, 0}};
  // Only neighbours are compared, so the last {0, 0} survives although it equals the first. The
  // kept points are packed to the front in place.
  EXPECT_EQ(RemoveRepeatedPoints(p, 5), 3);
  EXPECT_EQ(p[0], (PointL{0, 0}));
  EXPECT_EQ(p[1], (PointL{1, 1}));
  EXPECT_EQ(p[2], (PointL{0, 0}));
  EXPECT_EQ(RemoveRepeatedPoints(p, 1), 1);
  EXPECT_EQ(RemoveRepeatedPoints(p, 0), 0);
}

struct MergeCase {
  std::vector<PointL> start;
  PointL add;
  std::vector<PointL> want;
};

// A new point replaces the last one only when it carries on in the same horizontal, vertical or
// 45-degree direction. {10, 5} to {20, 10} is collinear too, yet both points stay.
const MergeCase kMergeCases[] = {
    {{{0, 0}, {10, 0}}, {20, 0}, {{0, 0}, {20, 0}}},
    {{{0, 0}, {10, 0}}, {5, 0}, {{0, 0}, {10, 0}, {5, 0}}},  // reversed direction
    {{{0, 0}, {10, 10}}, {15, 15}, {{0, 0}, {15, 15}}},
    {{{0, 0}, {10, 5}}, {20, 10}, {{0, 0}, {10, 5}, {20, 10}}},  // not 45 degrees
    {{{0, 0}, {0, -10}}, {0, -30}, {{0, 0}, {0, -30}}},
    {{{0, 0}, {10, -10}}, {20, -20}, {{0, 0}, {20, -20}}},
    {{{0, 0}, {10, 0}}, {10, 0}, {{0, 0}, {10, 0}}},  // repeat dropped
    {{{3, 3}}, {3, 3}, {{3, 3}}},
    {{}, {1, 2}, {{1, 2}}},
    {{{0, 0}, {10, 0}}, {10, 10}, {{0, 0}, {10, 0}, {10, 10}}},  // corner
};

TEST(PointArrays, AppendAndPrependMerged) {
  for (const MergeCase& c : kMergeCases) {
    PointL buf[8] = {};
    for (size_t i = 0; i < c.start.size(); ++i) buf[i] = c.start[i];
    const uint16_t n = AppendPointMerged(buf, c.add.x, c.add.y, uint16_t(c.start.size()));
    // A wrong count has to stop the test here, or the loop below could index past the end of want.
    ASSERT_EQ(n, c.want.size());
    for (size_t i = 0; i < n; ++i) EXPECT_EQ(buf[i], c.want[i]);

    // The mirror image at the front of a buffer filled downwards.
    PointL back[8] = {};
    // The pointer stays on the highest slot, which holds the oldest point. With k points stored
    // the newest sits at 8 - k, and an added one lands at 7 - k.
    PointL* last = &back[7];
    const size_t k = c.start.size();
    for (size_t i = 0; i < k; ++i) back[7 - i] = c.start[i];  // first point lowest
    const uint16_t m = PrependPointMerged(last, c.add.x, c.add.y, uint16_t(k));
    ASSERT_EQ(m, c.want.size());
    for (size_t i = 0; i < m; ++i) EXPECT_EQ(back[7 - i], c.want[i]);
  }
}

TEST(SymbolRects, ScalePercentRoundsHalfAwayFromZero) {
  const struct {
    int32_t value;
    int16_t percent;
    int32_t expected;
  } cases[] = {{-3, 50, -2}, {3, 50, 2}, {200, 150, 300}, {0x7FFFFFFF, 200, 0x7FFFFFFF}};
  for (auto c : cases) EXPECT_EQ(ScalePercent(c.value, c.percent), c.expected) << c.value;
}

TEST(SymbolRects, Rectangles) {
  BoundsL r{10, 0, 0, 5};
  NormalizeRect(r);
  EXPECT_EQ(r, (BoundsL{0, 0, 10, 5}));
  // The plain width of the empty value wraps to 2; the clamped one gives 0 for inverted edges.
  EXPECT_EQ(ClampedRectWidthL(kEmptyBounds), 0);
  EXPECT_EQ(ClampedRectHeightL(BoundsL{0, 5, 0, 0}), 0);
  // The true width, 0xFFFFFFFE, does not fit a signed 32-bit value and is cut to the largest
  // coordinate.
  EXPECT_EQ(ClampedRectWidthL(BoundsL{-0x7FFFFFFF, 0, 0x7FFFFFFF, 0}), kMaxCoord);
  BoundsL a{0, 0, 10, 10};
  EXPECT_EQ(RectsOverlap(a, BoundsL{10, 5, 20, 20}), 1);
  EXPECT_EQ(RectsOverlap(a, BoundsL{11, 5, 20, 20}), 0);
  PointL v{3, -4};
  OffsetRectL(v, a);
  EXPECT_EQ(a, (BoundsL{3, -4, 13, 6}));
  EXPECT_EQ(RectTopRight(a), (PointL{13, -4}));
  EXPECT_EQ(RectBottomLeft(a), (PointL{3, 6}));
  EXPECT_EQ(*RectBottomRight(a), (PointL{13, 6}));
  // The result points into the rectangle itself, so writing through it moves the left edge.
  RectTopLeft(a)->x = 0;
  EXPECT_EQ(a.left, 0);
}

TEST(SymbolRects, Points) {
  PointL out;
  // The first point is subtracted from the second: 4 - 1 and -1 - 1.
  PointDifference(out, PointL{1, 1}, PointL{4, -1});
  EXPECT_EQ(out, (PointL{3, -2}));
  PointL pts[3] = {{0, 0}, {1, 1}, {2, 2}};
  OffsetPoints(PointL{10, 10}, 1, 2, pts);
  EXPECT_EQ(pts[0], (PointL{0, 0}));
  EXPECT_EQ(pts[1], (PointL{11, 11}));
  EXPECT_EQ(pts[2], (PointL{12, 12}));
  PointL p{0x7FFFFFFF, 0};
  AddPointL(PointL{1, -1}, p);  // wraps as the 32-bit addition did
  EXPECT_EQ(p, (PointL{int32_t(0x80000000), -1}));
}

struct Rect {
  int32_t left, top, right, bottom;
};

TEST(KeepRectInside, MovesWithoutResizing) {
  struct Case {
    Rect rect, expected;
  };
  const Rect limits = {0, 0, 100, 100};
  // The right and bottom limits win when the rectangle is too large: {-10, 150} is 160 wide, so it
  // ends at 100 and starts at -60.
  const Case cases[] = {
      {{-10, 0, 20, 10}, {0, 0, 30, 10}},     {{90, 0, 120, 10}, {70, 0, 100, 10}},
      {{-10, 0, 150, 10}, {-60, 0, 100, 10}}, {{0, -5, 10, 5}, {0, 0, 10, 10}},
      {{0, 95, 10, 105}, {0, 90, 10, 100}},   {{40, 40, 60, 60}, {40, 40, 60, 60}},
  };
  for (const Case& c : cases) {
    Rect r = c.rect;
    KeepRectInside(&limits, &r);
    EXPECT_EQ(r.left, c.expected.left);
    EXPECT_EQ(r.top, c.expected.top);
    EXPECT_EQ(r.right, c.expected.right);
    EXPECT_EQ(r.bottom, c.expected.bottom);
  }
  BoundsL b{-10, 0, 20, 10};
  const BoundsL bLimits{0, 0, 100, 100};
  KeepRectInside(&bLimits, &b);
  EXPECT_EQ(b, (BoundsL{0, 0, 30, 10}));
}

struct Context;

TEST(Bounds, GlobalBoundsAndTheEmptyingCallback) {
  // The accessor returns a reference, so the assignment changes the shared bounds that
  // EmptyGlobalBounds then resets.
  GlobalBounds() = BoundsL{1, 2, 3, 4};
  EmptyGlobalBounds();
  EXPECT_EQ(GlobalBounds(), kEmptyBounds);

  // The callback fills a slot of any signature and touches only the bounds.
  int16_t (*slot)(Context*, BoundsL*, int16_t, int32_t, void*, const char*, uint16_t, double) =
      &EmptyBoundsCallback<Context*, BoundsL*, int16_t, int32_t, void*, const char*, uint16_t,
                           double>;
  BoundsL b{1, 2, 3, 4};
  int32_t untouched = 9;
  // The callback returns 1 whether or not it was given bounds, so its result does not tell if
  // anything was emptied.
  EXPECT_EQ(slot(nullptr, &b, 5, 6, &untouched, "x", 7, 8.0), 1);
  EXPECT_EQ(b, kEmptyBounds);
  EXPECT_EQ(untouched, 9);
  EXPECT_EQ(slot(nullptr, nullptr, 5, 6, nullptr, nullptr, 7, 8.0), 1);  // no bounds: nothing
}

}  // namespace
}  // namespace geometry
