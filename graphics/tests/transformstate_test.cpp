#include "graphics/transformstate.h"

#include <gtest/gtest.h>

#include "geometry/pathops.h"

namespace graphics {
namespace {

using geometry::AffineMatrix;
using geometry::BoundsL;
using geometry::PointL;

geometry::TransformRecord RecordOf(const AffineMatrix& m) {
  geometry::TransformRecord r;
  r.matrix = m;
  return r;
}

// A record whose mesh warp moves the right half of the square 0..100 right by 100.
geometry::TransformRecord WarpedRecord() {
  geometry::TransformRecord warped;
  geometry::MeshWarp w;
  w.patchesAcross = w.patchesDown = 1;
  EXPECT_TRUE(geometry::InitMeshWarpFromRect({0, 0, 100, 100}, w));
  w.At(1, 0).x += 100;
  w.At(1, 1).x += 100;
  EXPECT_TRUE(geometry::AppendPointerToArray(w, warped.warps));
  return warped;
}

// A setter only marks the object matrices stale; the first mapping that needs one recomputes
// it, once.
TEST(TransformState, LazyRecomputation) {
  CTransformState s;
  s.SetWorldToView({2, 0, 0, 2, 0, 0});
  EXPECT_EQ(s.Stale(), CTransformState::kObjectToDeviceStale | CTransformState::kObjectToViewStale);
  const uint32_t before = s.ObjectToDeviceUpdates();
  EXPECT_EQ(s.ObjectToDeviceRect({0, 0, 10, 10}), (BoundsL{0, 0, 20, 20}));
  EXPECT_EQ(s.ObjectToDeviceUpdates(), before + 1);
  EXPECT_EQ(s.ObjectToDeviceRect({0, 0, 1, 1}), (BoundsL{0, 0, 2, 2}));
  EXPECT_EQ(s.ObjectToDeviceUpdates(), before + 1);  // not recomputed twice
  s.SetWorldToView({3, 0, 0, 3, 0, 0});
  EXPECT_EQ(s.ObjectToDeviceUpdates(), before + 1);  // only on the next use
  EXPECT_EQ(s.ObjectToDeviceRect({0, 0, 3, 3}), (BoundsL{0, 0, 9, 9}));
  EXPECT_EQ(s.ObjectToDeviceRect({1, 1, 2, 2}), (BoundsL{3, 3, 6, 6}));
  EXPECT_EQ(s.ObjectToDeviceUpdates(), before + 2);
  EXPECT_EQ(s.Stale(), 0);

  // World to device is view to device after world to view, at once.
  s.SetViewToDevice({1, 0, 0, 1, 7, 0});
  EXPECT_DOUBLE_EQ(s.WorldToDevice().dx, 7);
  EXPECT_DOUBLE_EQ(s.WorldToDevice().m11, 3);
  // Object transforms: the last pushed applies first.
  ASSERT_TRUE(s.PushTransform(RecordOf({1, 0, 0, 1, 100, 0})));
  ASSERT_TRUE(s.PushTransform(RecordOf({2, 0, 0, 2, 0, 0})));
  EXPECT_TRUE(s.Stale() & CTransformState::kObjectToWorldStale);
  PointL p{10, 10};
  s.ObjectToWorldPoints(&p, 1);
  EXPECT_EQ(p, (PointL{120, 20}));
  p = {10, 10};
  s.ObjectToViewPoints(&p, 1);
  EXPECT_EQ(p, (PointL{360, 60}));
  p = {10, 10};
  s.ObjectToDevicePoints(&p, 1);
  EXPECT_EQ(p, (PointL{367, 60}));
  s.DeviceToObjectPoints(&p, 1);
  EXPECT_EQ(p, (PointL{10, 10}));
  PointL v{10, 10};
  s.ObjectToDeviceVectors(&v, 1);
  EXPECT_EQ(v, (PointL{60, 60}));
  EXPECT_EQ(s.WorldToObjectRect({120, 20, 140, 40}), (BoundsL{10, 10, 20, 20}));
  EXPECT_TRUE(s.PopTransform());
  EXPECT_TRUE(s.PopTransform());
  EXPECT_FALSE(s.PopTransform());
  EXPECT_EQ(s.TransformCount(), 0);
}

// A warped object transform bends points and paths but not rectangles and vectors.
TEST(TransformState, WarpsBendPointsAndPaths) {
  CTransformState s;
  const geometry::TransformRecord warped = WarpedRecord();
  ASSERT_TRUE(s.PushTransform(warped));
  EXPECT_TRUE(s.HasNonlinear());
  PointL p{100, 50};
  s.ObjectToDevicePoints(&p, 1);
  EXPECT_EQ(p, (PointL{200, 50}));
  EXPECT_EQ(s.ObjectToDeviceRect({0, 0, 100, 100}), (BoundsL{0, 0, 100, 100}));

  geometry::Path path;
  const PointL line[] = {{0, 50}, {100, 50}};
  ASSERT_TRUE(geometry::InitPathPieceFromPolygonPoints(line, 2, 0, *geometry::AddPathPiece(path)));
  ASSERT_TRUE(s.TransformPathToDevice(path));
  EXPECT_EQ(path.piece(0)->points[1], (PointL{200, 50}));
  // With matrixOut the last matrix is handed out instead of applied.
  s.SetViewToDevice({2, 0, 0, 2, 0, 0});
  geometry::Path other;
  ASSERT_TRUE(geometry::InitPathPieceFromPolygonPoints(line, 2, 0, *geometry::AddPathPiece(other)));
  AffineMatrix last{};
  ASSERT_TRUE(s.TransformPathToDevice(other, &last));
  EXPECT_EQ(other.piece(0)->points[1], (PointL{200, 50}));
  EXPECT_DOUBLE_EQ(last.m11, 2);
  EXPECT_TRUE(s.PopTransform());
  EXPECT_FALSE(s.HasNonlinear());
  s.Reset();
  EXPECT_TRUE(geometry::IsIdentityMatrix(s.WorldToDevice()));
}

}  // namespace
}  // namespace graphics
