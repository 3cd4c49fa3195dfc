#include "geometry/transform.h"

#include <gtest/gtest.h>

#include <vector>

#include "geometry/pathops.h"
#include "platform/platform.h"

namespace geometry {
namespace {

MeshWarp LatticeWarp(const BoundsL& rect, uint16_t across, uint16_t down, bool cubic) {
  MeshWarp w;
  w.patchesAcross = across;
  w.patchesDown = down;
  w.cubic = cubic ? 1 : 0;
  EXPECT_TRUE(InitMeshWarpFromRect(rect, w));
  return w;
}

TEST(TransformRecords, Composition) {
  TransformRecord a, b, d;
  a.matrix = {2, 0, 0, 2, 0, 0};
  b.matrix = {1, 0, 0, 1, 10, 5};
  ComposeTransforms(a, b, d);
  const double want[6] = {2, 0, 0, 2, 10, 5};
  const double got[6] = {d.matrix.m11, d.matrix.m12, d.matrix.m21,
                         d.matrix.m22, d.matrix.dx,  d.matrix.dy};
  for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(got[i], want[i]) << i;
  EXPECT_EQ(d.warps.count(), 0);
  EXPECT_TRUE(TransformExtrasEmpty(d.warps));

  // A with a warp, then affine B: A's matrix, and the warp's grid mapped by B.
  ASSERT_TRUE(AppendPointerToArray(LatticeWarp({0, 0, 300, 300}, 1, 1, true), a.warps));
  ComposeTransforms(a, b, d);
  EXPECT_DOUBLE_EQ(d.matrix.m11, 2);
  EXPECT_DOUBLE_EQ(d.matrix.dx, 0);
  ASSERT_EQ(d.warps.count(), 1);
  const MeshWarp& mapped = *d.warps.entries[0];
  const MeshWarp& source = *a.warps.entries[0];
  ASSERT_EQ(mapped.columns, source.columns);
  ASSERT_EQ(mapped.rows, source.rows);
  for (uint16_t i = 0; i < mapped.columns; ++i) {
    for (uint16_t j = 0; j < mapped.rows; ++j) {
      EXPECT_EQ(mapped.At(i, j), (PointL{source.At(i, j).x + 10, source.At(i, j).y + 5}));
    }
  }
  EXPECT_EQ(d.warps.entries[0]->left, 0);                   // the source rectangle stays
  EXPECT_EQ(a.warps.entries[0]->At(0, 0), (PointL{0, 0}));  // A itself is untouched
  // Composing into the first record keeps one copy of its warps.
  ComposeTransforms(a, a, a);
  EXPECT_EQ(a.warps.count(), 2);
  ConcatTransform(a, b);
  EXPECT_EQ(a.warps.count(), 2);

  // Empty entries count as affine.
  WarpList empties;
  GetMeshWarp(empties, 3);
  EXPECT_EQ(empties.count(), 1);
  EXPECT_TRUE(TransformExtrasEmpty(empties));
}

// A record that cannot be copied is not pushed: the list must not count warps it lacks.
TEST(TransformRecords, AFailedPushLeavesTheListAsItWas) {
  TransformRecord warped;
  ASSERT_TRUE(AppendPointerToArray(LatticeWarp({0, 0, 100, 100}, 1, 1, false), warped.warps));
  TransformList list;
  for (int nth : {1, 2}) {
    platform::FailNth(platform::FAULT_POOL_ALLOC, nth);
    EXPECT_FALSE(AppendTransform(list, warped)) << nth;
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.warpedCount, 0);
  }
  platform::ClearFaults();
  ASSERT_TRUE(AppendTransform(list, warped));
  EXPECT_EQ(list.warpedCount, 1);
  EXPECT_TRUE(PopTransform(list));
  EXPECT_EQ(list.warpedCount, 0);
}

TEST(TransformRecords, Lists) {
  TransformList list;
  EXPECT_FALSE(PopTransform(list));
  TransformRecord plain, warped;
  plain.matrix = {1, 0, 0, 1, 5, 0};
  ASSERT_TRUE(AppendPointerToArray(LatticeWarp({0, 0, 100, 100}, 2, 2, false), warped.warps));
  ASSERT_TRUE(AppendTransform(list, plain));
  ASSERT_TRUE(AppendTransform(list, warped));
  EXPECT_EQ(list.warpedCount, 1);
  ASSERT_TRUE(ReplaceLastTransform(list, plain));
  EXPECT_EQ(list.warpedCount, 0);
  TransformList copy;
  ASSERT_TRUE(CopyTransformList(list, copy));
  EXPECT_EQ(copy.count(), 2);
  AffineMatrix m;
  ComputeTransformMatrix(m, copy);
  EXPECT_DOUBLE_EQ(m.dx, 10);
  EXPECT_TRUE(PopTransform(list));
  EXPECT_TRUE(PopTransform(list));
  EXPECT_FALSE(PopTransform(list));

  // Warp list editing.
  WarpList warps;
  EXPECT_FALSE(PopMeshWarp(warps));
  ASSERT_TRUE(ReplaceLastMeshWarp(LatticeWarp({0, 0, 10, 10}, 1, 1, false), warps));
  ASSERT_TRUE(ReplaceLastMeshWarp(LatticeWarp({0, 0, 20, 20}, 2, 1, true), warps));
  ASSERT_EQ(warps.count(), 1);
  EXPECT_EQ(warps.entries[0]->columns, 7);
  EXPECT_EQ(warps.entries[0]->rows, 4);
  EXPECT_EQ(warps.entries[0]->At(6, 3), (PointL{20, 20}));
  EXPECT_TRUE(PopMeshWarp(warps));
}

TEST(MeshWarps, EvaluationClampsOutsideTheSource) {
  // A bilinear warp that doubles x: a grid stretched to twice the width.
  MeshWarp w = LatticeWarp({0, 0, 100, 100}, 2, 1, false);
  for (uint16_t i = 0; i < w.columns; ++i) {
    for (uint16_t j = 0; j < w.rows; ++j) w.At(i, j).x *= 2;
  }
  PointL p[4] = {{25, 50}, {-500, 50}, {900, 50}, {100, 100}};
  ApplyMeshWarpToPoints(p, 4, kIdentityMatrix, w);
  EXPECT_EQ(p[0], (PointL{50, 50}));
  EXPECT_EQ(p[1], (PointL{0, 50}));    // tu 0 of the first patch
  EXPECT_EQ(p[2], (PointL{200, 50}));  // tu 1024 of the last patch
  EXPECT_EQ(p[3], (PointL{200, 100}));
  // The identity lattice of a cubic warp maps the rectangle to itself.
  const MeshWarp c = LatticeWarp({-300, -300, 300, 300}, 2, 2, true);
  PointL q[3] = {{0, 0}, {123, -45}, {-300, 300}};
  ApplyMeshWarpToPoints(q, 3, kIdentityMatrix, c);
  EXPECT_NEAR(q[1].x, 123, 1);
  EXPECT_NEAR(q[1].y, -45, 1);
  EXPECT_EQ(q[2], (PointL{-300, 300}));
  // A grid that does not match its patch counts is not used.
  MeshWarp bad = LatticeWarp({0, 0, 100, 100}, 2, 2, false);
  bad.patchesAcross = 50;
  PointL r[1] = {{10, 10}};
  ApplyMeshWarpToPoints(r, 1, kIdentityMatrix, bad);
  EXPECT_EQ(r[0], (PointL{10, 10}));
}

TEST(MeshWarps, PointsAndPiecesRunWarpsInTheSameOrder) {
  // Two warps that do not commute: a shift right by 100 inside 0..200, then a doubling.
  WarpList warps;
  MeshWarp shift = LatticeWarp({0, 0, 200, 200}, 1, 1, false);
  for (uint16_t i = 0; i < 2; ++i) {
    for (uint16_t j = 0; j < 2; ++j) shift.At(i, j).x += 100;
  }
  MeshWarp twice = LatticeWarp({0, 0, 400, 400}, 1, 1, false);
  for (uint16_t i = 0; i < 2; ++i) {
    for (uint16_t j = 0; j < 2; ++j) twice.At(i, j).x *= 2;
  }
  ASSERT_TRUE(AppendPointerToArray(shift, warps));
  ASSERT_TRUE(AppendPointerToArray(twice, warps));
  PointL p[1] = {{50, 50}};
  ApplyMeshWarpsToPoints(warps, kIdentityMatrix, 1, p);
  PathPiece piece;
  const PointL pts[] = {{50, 50}, {60, 50}};
  ASSERT_TRUE(InitPathPieceFromPolygonPoints(pts, 2, 0, piece));
  ASSERT_TRUE(ApplyMeshWarpsToPiece(piece, kIdentityMatrix, true, warps));
  EXPECT_EQ(p[0], (PointL{300, 50}));  // shifted first, then doubled
  EXPECT_EQ(piece.points[0], p[0]);
}

TEST(TransformArrays, LookupsFallBackOnTheIdentityRecord) {
  TransformArray array;
  EXPECT_TRUE(IsIdentityMatrix(TransformArrayLast(array).matrix));
  auto warped = std::make_unique<TransformRecord>();
  warped->matrix.dx = 5;
  MeshWarp warp;
  warp.patchesAcross = warp.patchesDown = 1;
  warp.cubic = 1;
  ASSERT_TRUE(InitMeshWarpFromRect(BoundsL{0, 0, 100, 100}, warp));
  ASSERT_TRUE(AppendPointerToArray(warp, warped->warps));
  EXPECT_FALSE(TransformExtrasEmpty(warped->warps));
  TransformRecord copy;
  CopyTransform(*warped, copy);
  EXPECT_EQ(copy.matrix.dx, 5);
  EXPECT_FALSE(TransformExtrasEmpty(copy.warps));
  EXPECT_NE(copy.warps.entries[0].get(), warped->warps.entries[0].get());
  array.push_back(std::move(warped));
  EXPECT_EQ(TransformArrayAt(0, array).matrix.dx, 5);
  EXPECT_EQ(&TransformArrayAt(1, array), &IdentityTransformRecord());  // index == count
  EXPECT_EQ(TransformArrayLast(array).matrix.dx, 5);
  DestroyTransformArray(array);
  EXPECT_TRUE(array.empty());
  DestroyTransformRecord(copy);
}

}  // namespace
}  // namespace geometry
