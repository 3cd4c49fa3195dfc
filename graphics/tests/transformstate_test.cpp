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

// Each named mapping goes through its own matrix: object to world (the object transforms
// alone), object to view, world to device (the drawing's world, without the object
// transforms), view to device; the inverse forms give the input back.
TEST(TransformState, NamedMappingsUseTheirMatrices) {
  CTransformState s;
  s.SetWorldToView({2, 0, 0, 2, 10, 0});
  s.SetViewToDevice({3, 0, 0, 3, 0, 5});
  ASSERT_TRUE(s.PushTransform(RecordOf({1, 0, 0, 1, 100, 0})));

  struct PointCase {
    const char* what;
    void (CTransformState::*map)(PointL*, uint16_t) const;
    PointL in, out;
  };
  // clang-format off
  const PointCase points[] = {
      {"ApplyObjectTransform", &CTransformState::ApplyObjectTransform, {1, 2}, {101, 2}},
      {"ObjectToViewPoints", &CTransformState::ObjectToViewPoints, {1, 2}, {212, 4}},
      {"ViewToObjectPoints", &CTransformState::ViewToObjectPoints, {212, 4}, {1, 2}},
      {"ObjectToDevicePoints", &CTransformState::ObjectToDevicePoints, {1, 2}, {636, 17}},
      {"DeviceToWorldPoints", &CTransformState::DeviceToWorldPoints, {36, 17}, {1, 2}},
      {"ApplyObjectTransformToVectors", &CTransformState::ApplyObjectTransformToVectors,
       {1, 2}, {1, 2}},
      {"ObjectToViewVectors", &CTransformState::ObjectToViewVectors, {1, 2}, {2, 4}},
      {"ViewToObjectVectors", &CTransformState::ViewToObjectVectors, {2, 4}, {1, 2}},
      {"WorldToDeviceVectors", &CTransformState::WorldToDeviceVectors, {1, 2}, {6, 12}},
      {"DeviceToWorldVectors", &CTransformState::DeviceToWorldVectors, {6, 12}, {1, 2}},
  };
  // clang-format on
  for (const PointCase& c : points) {
    PointL p = c.in;
    (s.*c.map)(&p, 1);
    EXPECT_EQ(p, c.out) << c.what;
  }
  // The single-item forms are the same mappings.
  PointL p{1, 2};
  s.ApplyObjectTransformToPoint(p);
  EXPECT_EQ(p, (PointL{101, 2}));
  p = {1, 2};
  s.ObjectToViewPoint(p);
  EXPECT_EQ(p, (PointL{212, 4}));
  p = {1, 2};
  s.ObjectToDevicePoint(p);
  EXPECT_EQ(p, (PointL{636, 17}));
  p = {1, 2};
  s.ApplyObjectTransformToVector(p);
  EXPECT_EQ(p, (PointL{1, 2}));
  s.ObjectToViewVector(p);
  EXPECT_EQ(p, (PointL{2, 4}));
  p = {1, 2};
  s.WorldToDeviceVector(p);
  EXPECT_EQ(p, (PointL{6, 12}));

  struct RectCase {
    const char* what;
    BoundsL (CTransformState::*map)(const BoundsL&) const;
    BoundsL in, out;
  };
  const BoundsL r{0, 0, 10, 10};
  // clang-format off
  const RectCase rects[] = {
      {"ApplyObjectTransformToRect", &CTransformState::ApplyObjectTransformToRect, r,
       {100, 0, 110, 10}},
      {"ApplyObjectTransformToRectLinear", &CTransformState::ApplyObjectTransformToRectLinear,
       r, r},
      {"RemoveObjectTransformFromRect", &CTransformState::RemoveObjectTransformFromRect,
       {100, 0, 110, 10}, r},
      {"RemoveObjectTransformFromRectLinear",
       &CTransformState::RemoveObjectTransformFromRectLinear, r, r},
      {"ObjectToViewRect", &CTransformState::ObjectToViewRect, r, {210, 0, 230, 20}},
      {"ObjectToViewRectLinear", &CTransformState::ObjectToViewRectLinear, r, {0, 0, 20, 20}},
      {"ViewToObjectRect", &CTransformState::ViewToObjectRect, {210, 0, 230, 20}, r},
      {"ViewToObjectRectLinear", &CTransformState::ViewToObjectRectLinear, {0, 0, 20, 20}, r},
      {"WorldToDeviceRect", &CTransformState::WorldToDeviceRect, r, {30, 5, 90, 65}},
      {"WorldToDeviceRectLinear", &CTransformState::WorldToDeviceRectLinear, r,
       {0, 0, 60, 60}},
      {"DeviceToWorldRect", &CTransformState::DeviceToWorldRect, {30, 5, 90, 65}, r},
      {"DeviceToWorldRectLinear", &CTransformState::DeviceToWorldRectLinear, {0, 0, 60, 60}, r},
      {"InverseModelRect", &CTransformState::InverseModelRect, {0, 5, 30, 35}, r},
  };
  // clang-format on
  for (const RectCase& c : rects) EXPECT_EQ((s.*c.map)(c.in), c.out) << c.what;

  // A rotated rectangle maps to the bounding box of its corners.
  ASSERT_TRUE(s.PopTransform());
  ASSERT_TRUE(s.PushTransform(RecordOf({0, 1, -1, 0, 0, 0})));
  EXPECT_EQ(s.ApplyObjectTransformToRect({0, 0, 100, 50}), (BoundsL{-50, 0, 0, 100}));
}

// The update of one matrix recomputes it even when it is fresh, and only clears its own bit.
TEST(TransformState, UpdatesOfSingleMatrices) {
  CTransformState s;
  ASSERT_TRUE(s.PushTransform(RecordOf({1, 0, 0, 1, 5, 0})));
  s.UpdateViewObjectMatrix();
  EXPECT_EQ(s.Stale(), CTransformState::kObjectToDeviceStale);
  const uint32_t before = s.ObjectToDeviceUpdates();
  s.UpdateDeviceMatrix();
  s.UpdateDeviceMatrix();
  EXPECT_EQ(s.ObjectToDeviceUpdates(), before + 2);
  EXPECT_EQ(s.Stale(), 0);
  EXPECT_DOUBLE_EQ(s.ObjectToDevice().dx, 5);
  ASSERT_TRUE(s.PushTransform(RecordOf({2, 0, 0, 2, 0, 0})));
  s.UpdateObjectMatrix();
  EXPECT_EQ(s.Stale(), CTransformState::kObjectToDeviceStale | CTransformState::kObjectToViewStale);
  EXPECT_DOUBLE_EQ(s.ObjectToWorld().m11, 2);
}

// One piece maps as it does as part of its path, warps and handed-out matrix alike.
TEST(TransformState, OnePieceMapsAsItsPath) {
  CTransformState s;
  ASSERT_TRUE(s.PushTransform(WarpedRecord()));
  s.SetViewToDevice({2, 0, 0, 2, 0, 0});
  const PointL line[] = {{0, 50}, {100, 50}};
  for (bool handOut : {false, true}) {
    geometry::Path path;
    ASSERT_TRUE(
        geometry::InitPathPieceFromPolygonPoints(line, 2, 0, *geometry::AddPathPiece(path)));
    geometry::Path single;
    ASSERT_TRUE(
        geometry::InitPathPieceFromPolygonPoints(line, 2, 0, *geometry::AddPathPiece(single)));
    AffineMatrix fromPath{}, fromPiece{};
    ASSERT_TRUE(s.TransformPathPieces(path, handOut ? &fromPath : nullptr));
    ASSERT_TRUE(s.TransformPathPiece(*single.piece(0), handOut ? &fromPiece : nullptr));
    EXPECT_EQ(single.piece(0)->points[1], path.piece(0)->points[1]) << handOut;
    EXPECT_EQ(single.piece(0)->points[1], (handOut ? PointL{200, 50} : PointL{400, 100}));
    EXPECT_DOUBLE_EQ(fromPiece.m11, fromPath.m11);
  }
}

}  // namespace
}  // namespace graphics
