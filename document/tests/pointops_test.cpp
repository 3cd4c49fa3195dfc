/*
 * Checks the helpers for points, rectangles, matrices and transform arrays against worked values.
 * Many of them write into an argument, so a rectangle changed by one call is the input of a later
 * one and the order of the statements matters. The last test carries one record with a mesh warp
 * through copying, storing in an array and release.
 */
#include "document/pointops.h"

#include <gtest/gtest.h>

namespace document {
namespace {

// -3 at 50 percent is -1.5 and gives -2. Doubling 0x7FFFFFFF stays at that limit instead of
// wrapping.
TEST(PointOps, ScalePercentRoundsHalfAwayFromZero) {
  const struct {
    int32_t value;
    int16_t percent;
    int32_t expected;
  } cases[] = {{-3, 50, -2}, {3, 50, 2}, {200, 150, 300}, {0x7FFFFFFF, 200, 0x7FFFFFFF}};
  for (auto c : cases) EXPECT_EQ(ScalePercent(c.value, c.percent), c.expected) << c.value;
}

TEST(PointOps, Rectangles) {
  BoundsL r{10, 0, 0, 5};
  NormalizeRect(r);
  EXPECT_EQ(r, (BoundsL{0, 0, 10, 5}));
  EXPECT_EQ(document::RectWidthL(geometry::kEmptyBounds), 0);
  EXPECT_EQ(document::RectHeightL(BoundsL{0, 5, 0, 0}), 0);
  BoundsL a{0, 0, 10, 10};
  EXPECT_EQ(RectsOverlap(a, BoundsL{10, 5, 20, 20}), 1);
  BoundsL b{10, 5, 20, 20};
  // The result goes into the second rectangle. Sharing only the edge x = 10 still counts, leaving
  // a zero-wide b.
  EXPECT_EQ(IntersectBoundsInPlace(a, b), 1);
  EXPECT_EQ(b, (BoundsL{10, 5, 10, 10}));
  // Starting at 11, one past the right edge of a, there is nothing shared and c is emptied.
  BoundsL c{11, 0, 20, 10};
  EXPECT_EQ(IntersectBoundsInPlace(a, c), 0);
  EXPECT_EQ(c, geometry::kEmptyBounds);
  PointL v{3, -4};
  OffsetRectL(v, a);
  EXPECT_EQ(a, (BoundsL{3, -4, 13, 6}));
  PointL tr;
  RectTopRight(tr, a);
  EXPECT_EQ(tr, (PointL{13, -4}));
  EXPECT_EQ(*RectBottomRight(a), (PointL{13, 6}));
}

TEST(PointOps, PointsAndMatrices) {
  PointL out;
  // Fractions are cut toward zero, so -2.7 gives -2, not -3.
  PointLFromPointD(out, PointD{-2.7, 3.9});
  EXPECT_EQ(out, (PointL{-2, 3}));
  PointDifference(out, PointL{1, 1}, PointL{4, -1});
  EXPECT_EQ(out, (PointL{3, -2}));
  PointL pts[3] = {{0, 0}, {1, 1}, {2, 2}};
  OffsetPoints(PointL{10, 10}, 1, 2, pts);
  EXPECT_EQ(pts[0], (PointL{0, 0}));
  EXPECT_EQ(pts[2], (PointL{12, 12}));
  AffineMatrix m = geometry::kIdentityMatrix, n = geometry::kIdentityMatrix;
  // 2700 tenths are 270 degrees, the same turn as -90.
  RotateMatrixTenths(m, 2700, PointD{0, 0});
  RotateMatrixTenths(n, -900, PointD{0, 0});
  EXPECT_DOUBLE_EQ(m.m11, n.m11);
  EXPECT_DOUBLE_EQ(m.m12, n.m12);
  EXPECT_DOUBLE_EQ(m.m21, n.m21);
}

TEST(PointOps, TransformArrays) {
  TransformArray array;
  EXPECT_TRUE(geometry::IsIdentityMatrix(TransformArrayLast(array).matrix));
  auto warped = std::make_unique<TransformRecord>();
  warped->matrix.dx = 5;
  geometry::MeshWarp warp;
  warp.patchesAcross = warp.patchesDown = 1;
  warp.cubic = 1;
  ASSERT_TRUE(geometry::InitMeshWarpFromRect(BoundsL{0, 0, 100, 100}, warp));
  ASSERT_TRUE(geometry::AppendPointerToArray(warp, warped->warps));
  EXPECT_EQ(TransformHasExtras(*warped), 1);
  TransformRecord copy;
  InitTransformCopy(copy, *warped);
  EXPECT_EQ(copy.matrix.dx, 5);
  EXPECT_EQ(TransformHasExtras(copy), 1);
  // The copy has a warp of its own, so it outlives the array and is released separately.
  EXPECT_NE(copy.warps.entries[0].get(), warped->warps.entries[0].get());
  array.push_back(std::move(warped));
  EXPECT_EQ(TransformArrayAt(0, array).matrix.dx, 5);
  EXPECT_EQ(&TransformArrayAt(1, array), &geometry::IdentityTransformRecord());  // index == count
  EXPECT_EQ(TransformArrayLast(array).matrix.dx, 5);
  DestroyTransformArray(array);
  EXPECT_TRUE(array.empty());
  geometry::DestroyTransformRecord(copy);
}

}  // namespace
}  // namespace document
