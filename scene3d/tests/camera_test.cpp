/*
 * Checks how a camera's stored values (eye, target, up, width, kind, depth range) become the
 * derived ones used for projection. The setters and FitCameraDepthRange change stored values, and
 * UpdateCameraTransform then computes the view axes, the view matrix, the projection scale and the
 * depth parameters, or reports the camera unusable. Camera space has the eye at its origin and
 * looks down negative z, so visible points have negative depths. Streams carry the stored values
 * only, which is why a camera that was read is updated before its derived values are compared.
 */
#include "scene3d/camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "scene3d/bounds.h"
#include "scene3d/chunkstream.h"
#include "scene3d/typeregistry.h"

namespace scene3d {
namespace {

// The reference that CreateCamera hands out passes to the CountedRef without another being
// counted, so the camera starts with one holder.
foundation::CountedRef<C3DCamera> NewCamera() {
  return foundation::CountedRef<C3DCamera>(static_cast<C3DCamera*>(CreateCamera()));
}

// A camera looking from (0, 0, distance) at the origin with y up.
foundation::CountedRef<C3DCamera> CameraOnZ(float distance, double width, int16_t kind) {
  // The distance and the width set the scale: 2 * distance / width in perspective, so 10 and 5
  // give 4, and half the width in parallel, so 4 gives 2.
  foundation::CountedRef<C3DCamera> camera = NewCamera();
  SetCameraEye(*camera, {0, 0, distance});
  SetCameraTarget(*camera, {0, 0, 0});
  SetCameraUp(*camera, {0, 1, 0});
  SetCameraViewWidth(*camera, width);
  SetCameraProjection(*camera, kind);
  EXPECT_TRUE(UpdateCameraTransform(*camera));
  return camera;
}

// A new camera can be used without a call to UpdateCameraTransform: its flags lack
// CAMERAFLAG_CHANGED and its derived values are already there.
TEST(Camera, TheDefaultCameraIsUpToDate) {
  const foundation::CountedRef<C3DCamera> camera = NewCamera();
  EXPECT_EQ(camera->Eye(), (C3DVector{150, 150, 150}));
  EXPECT_EQ(camera->ProjectionKind(), PROJECTION_PERSPECTIVE);
  EXPECT_EQ(camera->Flags(), CAMERAFLAG_STORED);
  EXPECT_TRUE(camera->IsUsable());
  EXPECT_NEAR(camera->ProjectionScale(), 2 * std::sqrt(3.0), 1e-6);
  EXPECT_EQ(camera->DepthOrigin(), 0.0);
  EXPECT_EQ(camera->DepthSpan(), -1.0);
  EXPECT_EQ(camera->ProjectionMatrix(), kIdentity3DMatrix);
}

TEST(Camera, ViewAxesAndViewMatrix) {
  const foundation::CountedRef<C3DCamera> camera = CameraOnZ(10, 5, PROJECTION_PERSPECTIVE);
  // The view direction points from the target to the eye, not the way the camera looks, so an eye
  // on positive z gives (0, 0, 1).
  EXPECT_EQ(camera->ViewDirection(), (C3DVector{0, 0, 1}));
  EXPECT_EQ(camera->RightAxis(), (C3DVector{1, 0, 0}));
  EXPECT_EQ(camera->ViewUpAxis(), (C3DVector{0, 1, 0}));
  C3DVector origin;
  TransformPointTo(origin, {0, 0, 0}, camera->ViewMatrix());
  // The target lies 10 in front of the eye and therefore at z = -10.
  EXPECT_EQ(origin, (C3DVector{0, 0, -10}));
  EXPECT_EQ(camera->ProjectionScale(), 4.0);
  // A point up and to the right stays up and to the right.
  C3DVector p;
  TransformPointTo(p, {1, 2, 0}, camera->ViewMatrix());
  EXPECT_EQ(p, (C3DVector{1, 2, -10}));
}

TEST(Camera, ProjectionParametersByKind) {
  foundation::CountedRef<C3DCamera> parallel = CameraOnZ(10, 4, PROJECTION_PARALLEL);
  EXPECT_EQ(parallel->ProjectionScale(), 2.0);
  EXPECT_EQ(parallel->DepthOrigin(), 0.0);
  EXPECT_EQ(parallel->DepthSpan(), -1.0);
  foundation::CountedRef<C3DCamera> perspective = CameraOnZ(10, 5, PROJECTION_PERSPECTIVE);
  // The eye moves but stays 10 from the target, as 6 * 6 + 8 * 8 = 100, so the scale is still 2 *
  // 10 / 5 = 4.
  SetCameraEye(*perspective, {0, 6, 8});
  FitCameraDepthRange({{-1, -1, -1}, {0, 0, 0}, {1, 1, 1}}, *perspective);
  ASSERT_TRUE(UpdateCameraTransform(*perspective));
  EXPECT_EQ(perspective->ProjectionScale(), 4.0);
  EXPECT_EQ(perspective->DepthOrigin(), perspective->Near());
  EXPECT_EQ(perspective->DepthSpan(), perspective->Far());
}

TEST(Camera, DepthRangeFollowsTheSceneBox) {
  foundation::CountedRef<C3DCamera> camera = CameraOnZ(10, 5, PROJECTION_PERSPECTIVE);
  // In camera space the box spans z -90 .. -50: zmax = -50, zmin = -90.
  FitCameraDepthRange({{0, 0, -80}, {0, 0, 0}, {1, 1, -40}}, *camera);
  // The nearest depth is 50, and 50 - 2000 would put the near plane behind the eye, so near stops
  // at 1. Far is the farthest depth plus 1000.
  EXPECT_EQ(camera->Near(), 1.0);
  EXPECT_EQ(camera->Far(), 90.0 + 1000.0);
  // Fitting changes the stored range and marks the camera; the derived depth values follow with
  // the next update.
  EXPECT_TRUE(camera->Flags() & CAMERAFLAG_CHANGED);
  // Far enough away the near distance is -zmax - 2000.
  FitCameraDepthRange({{0, 0, -5000}, {0, 0, 0}, {1, 1, -3000}}, *camera);
  EXPECT_EQ(camera->Near(), 3010.0 - 2000.0);
  EXPECT_EQ(camera->Far(), 5010.0 + 1000.0);
}

TEST(Camera, PerspectiveMapsNearToZeroAndFarToOne) {
  foundation::CountedRef<C3DCamera> camera = CameraOnZ(10, 5, PROJECTION_PERSPECTIVE);
  // With the eye at z = 10 the box spans depths 2010 to 3010, which gives near = 10 and far =
  // 4010.
  FitCameraDepthRange({{0, 0, -3000}, {0, 0, 0}, {0, 0, -2000}}, *camera);
  ASSERT_TRUE(UpdateCameraTransform(*camera));
  const double nearZ = -camera->Near();
  const double farZ = -camera->Far();
  C3DVector v[4] = {
      {1, 1, static_cast<float>(nearZ)}, {1, 1, static_cast<float>(farZ)}, {3, 4, 0}, {3, 4, 7}};
  ProjectSceneVertices(v, 4, 100, 50, *camera);
  EXPECT_NEAR(v[0].z, 0.0, 1e-6);
  EXPECT_NEAR(v[1].z, 1.0, 1e-6);
  // x is scaled by 4 and by the half size 100 and divided by the depth: 1 * 4 / 10 * 100 = 40. In
  // the same way y becomes 20.
  EXPECT_NEAR(v[0].x, 4.0 / camera->Near() * 100, 1e-3);
  EXPECT_NEAR(v[0].y, 4.0 / camera->Near() * 50, 1e-3);
  // At the eye's plane or behind it nothing moves.
  EXPECT_EQ(v[2], (C3DVector{3, 4, 0}));
  EXPECT_EQ(v[3], (C3DVector{3, 4, 7}));
  // Unprojection takes camera-space depths and brings x and y back.
  v[0].z = static_cast<float>(nearZ);
  v[1].z = static_cast<float>(farZ);
  // The depths were put back first because projection had replaced them with 0 and 1, from which
  // the division by depth cannot be undone.
  UnprojectSceneVertices(v, 2, 100, 50, *camera);
  EXPECT_NEAR(v[0].x, 1.0, 1e-5);
  EXPECT_NEAR(v[0].y, 1.0, 1e-5);
}

TEST(Camera, AspectStretchesOnlyTheParallelProjection) {
  for (const int16_t kind : {PROJECTION_PARALLEL, PROJECTION_PERSPECTIVE}) {
    foundation::CountedRef<C3DCamera> camera = CameraOnZ(10, 4, kind);
    C3DVector one[1] = {{1, 1, -5}};
    ProjectSceneVertices(one, 1, 1, 1, *camera);
    const C3DVector plain = one[0];
    foundation::CountedRef<C3DCamera> stretched =
        foundation::CountedRef<C3DCamera>(camera->Clone());
    ASSERT_TRUE(stretched);
    // The aspect only comes from the stream; set it through a written camera.
    CMemorySceneStream out;
    C3DChunkStream writer(out);
    // Write called directly gives the bare payload, without tag, object number or end marker, so
    // the offset below counts from the first byte.
    ASSERT_TRUE(camera->Write(writer));
    std::vector<uint8_t> bytes = out.Bytes();
    // The aspect double sits after the vectors (60), the header (8), flags (4), width,
    // near and far (24).
    const double two = 2.0;
    // 60 + 8 + 4 + 24 = 96. A field added or moved before the aspect in Camera's Write shifts this
    // offset.
    std::memcpy(bytes.data() + 96, &two, 8);
    CMemorySceneStream in(bytes);
    C3DChunkStream reader(in);
    ASSERT_TRUE(stretched->Read(reader));
    // Reading brings in the new aspect but leaves the derived values to this update.
    ASSERT_TRUE(UpdateCameraTransform(*stretched));
    EXPECT_EQ(stretched->Aspect(), 2.0);
    one[0] = {1, 1, -5};
    ProjectSceneVertices(one, 1, 1, 1, *stretched);
    EXPECT_EQ(one[0].x, plain.x);
    // An aspect of 2 halves y in the parallel projection and leaves x alone; perspective ignores
    // it.
    EXPECT_FLOAT_EQ(one[0].y, kind == PROJECTION_PARALLEL ? plain.y / 2 : plain.y);
    if (kind == PROJECTION_PARALLEL) {
      // Unprojection has to undo the aspect as well, or y would come back as 0.5.
      UnprojectSceneVertices(one, 1, 1, 1, *stretched);
      EXPECT_FLOAT_EQ(one[0].y, 1.0f);
    }
  }
}

TEST(Camera, StreamRoundTripKeepsStoredValuesAndRecomputesTheRest) {
  foundation::CountedRef<C3DCamera> camera = CameraOnZ(25, 12.5, PROJECTION_PARALLEL);
  SetCameraTarget(*camera, {1, 2, 3});
  SetCameraUp(*camera, {0, 0.5f, 0.5f});
  FitCameraDepthRange({{-4, -4, -4}, {0, 0, 0}, {4, 4, 4}}, *camera);
  // The flag is set by default, so only a cleared one shows that the flag really travels through
  // the stream.
  SetCameraStoredFlag(*camera, false);
  ASSERT_TRUE(SetObjectName(*camera, "view"));
  CMemorySceneStream out;
  C3DChunkStream writer(out);
  int32_t id;
  ASSERT_TRUE(WriteSceneObject(writer, id, *camera));

  CMemorySceneStream in(out.Bytes());
  C3DChunkStream reader(in);
  foundation::CountedRef<C3DNamedObject> object;
  ASSERT_TRUE(ReadSceneObject(reader, object, SCENEKIND_CAMERA));
  auto& back = static_cast<C3DCamera&>(*object);
  EXPECT_EQ(back.Eye(), camera->Eye());
  EXPECT_EQ(back.Target(), camera->Target());
  EXPECT_EQ(back.Up(), camera->Up());
  EXPECT_EQ(back.ViewWidth(), camera->ViewWidth());
  EXPECT_EQ(back.Near(), camera->Near());
  EXPECT_EQ(back.Far(), camera->Far());
  EXPECT_EQ(back.Aspect(), camera->Aspect());
  EXPECT_EQ(back.ProjectionKind(), camera->ProjectionKind());
  // The stored flag comes back cleared, and reading adds the changed flag because nothing derived
  // has been computed yet.
  EXPECT_EQ(back.Flags(), CAMERAFLAG_CHANGED);
  EXPECT_STREQ(back.GetName(), "view");
  // The original needs the update too: its target, up vector and depth range were changed after
  // its last one.
  ASSERT_TRUE(UpdateCameraTransform(*camera));
  ASSERT_TRUE(UpdateCameraTransform(back));
  EXPECT_EQ(back.ViewMatrix(), camera->ViewMatrix());
  EXPECT_EQ(back.ProjectionScale(), camera->ProjectionScale());
  EXPECT_EQ(back.DepthSpan(), camera->DepthSpan());
}

TEST(Camera, AFailedReadSetsTheStoredFlagAndMarksTheCameraChanged) {
  foundation::CountedRef<C3DCamera> camera = NewCamera();
  SetCameraStoredFlag(*camera, false);
  CMemorySceneStream out;
  C3DChunkStream writer(out);
  ASSERT_TRUE(camera->Write(writer));
  // Only the last byte is missing, so the read gets as far as it can before it fails.
  const std::vector<uint8_t> cut(out.Bytes().begin(), out.Bytes().end() - 1);
  CMemorySceneStream in(cut);
  C3DChunkStream reader(in);
  EXPECT_FALSE(camera->Read(reader));
  // The stored flag was cleared before, so the failed read itself must have set it again.
  EXPECT_EQ(camera->Flags(), CAMERAFLAG_STORED | CAMERAFLAG_CHANGED);
}

TEST(Camera, CloneCopiesTheStoredValuesAndUpdates) {
  foundation::CountedRef<C3DCamera> camera = CameraOnZ(10, 3, PROJECTION_PARALLEL);
  SetCameraStoredFlag(*camera, false);
  // The width changes without an update. The copy's scale of 6 / 2 = 3 therefore shows that Clone
  // updates the copy itself, and its flags of 0 that it is not left marked as changed.
  SetCameraViewWidth(*camera, 6);
  foundation::CountedRef<C3DCamera> copy(camera->Clone());
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->RefCount(), 1);
  EXPECT_EQ(copy->ViewWidth(), 6.0);
  EXPECT_EQ(copy->Flags(), 0);
  EXPECT_EQ(copy->ProjectionScale(), 3.0);
  // The next pool allocation fails, and Clone answers null.
  platform::FailNth(platform::FAULT_POOL_ALLOC, 1);
  EXPECT_EQ(camera->Clone(), nullptr);
}

TEST(Camera, DegenerateCamerasAreUnusableAndProjectNothing) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    C3DVector eye, target, up;
    double width;
    int16_t kind;
  };
  // These cases leave no view direction (eye on the target), no right axis (up along the view or
  // zero), no scale (width of zero) or a NaN that would spread through the results.
  const Case cases[] = {
      {"eye on the target", {1, 2, 3}, {1, 2, 3}, {0, 1, 0}, 10, PROJECTION_PERSPECTIVE},
      {"up along the view", {0, 0, 10}, {0, 0, 0}, {0, 0, 1}, 10, PROJECTION_PERSPECTIVE},
      {"zero up", {0, 0, 10}, {0, 0, 0}, {0, 0, 0}, 10, PROJECTION_PARALLEL},
      {"zero width", {0, 0, 10}, {0, 0, 0}, {0, 1, 0}, 0, PROJECTION_PERSPECTIVE},
      {"zero parallel width", {0, 0, 10}, {0, 0, 0}, {0, 1, 0}, 0, PROJECTION_PARALLEL},
      {"NaN width", {0, 0, 10}, {0, 0, 0}, {0, 1, 0}, std::nan(""), PROJECTION_PARALLEL},
      {"NaN eye", {nan, 0, 10}, {0, 0, 0}, {0, 1, 0}, 10, PROJECTION_PERSPECTIVE},
  };
  for (const Case& c : cases) {
    foundation::CountedRef<C3DCamera> camera = NewCamera();
    SetCameraEye(*camera, c.eye);
    SetCameraTarget(*camera, c.target);
    SetCameraUp(*camera, c.up);
    SetCameraViewWidth(*camera, c.width);
    SetCameraProjection(*camera, c.kind);
    EXPECT_FALSE(UpdateCameraTransform(*camera)) << c.what;
    EXPECT_FALSE(camera->IsUsable()) << c.what;
    // The point lies in front of the eye at z = -3, so it is the unusable camera, not the point's
    // depth, that keeps it unchanged.
    C3DVector v[1] = {{1, 2, -3}};
    ProjectSceneVertices(v, 1, 10, 10, *camera);
    EXPECT_EQ(v[0], (C3DVector{1, 2, -3})) << c.what;
    // The axes of a degenerate view stay finite.
    if (c.eye.x == c.eye.x) {
      // The condition above is false only for a NaN, so the case with the NaN eye skips these
      // checks.
      EXPECT_FALSE(std::isnan(camera->ViewDirection().x)) << c.what;
      EXPECT_FALSE(std::isnan(camera->RightAxis().x)) << c.what;
    }
  }
}

}  // namespace
}  // namespace scene3d
