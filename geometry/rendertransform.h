// The transform state a render context keeps: view and model matrices, the attached object
// transforms of the symbols being drawn, and three derived matrices recomputed lazily.
// Setters only mark matrices stale; the first mapping that needs one recomputes it.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/bounds.h"
#include "geometry/matrix.h"
#include "geometry/path.h"
#include "geometry/transform.h"

namespace geometry {

class CRenderTransformState {
 public:
  enum : uint16_t {
    kDeviceStale = 0x01,
    kViewObjectStale = 0x02,
    kObjectStale = 0x04,
  };

  // Setters (the render context's): store, recompute the model-view matrix, mark stale.
  void SetViewMatrix(const AffineMatrix& m);
  void SetModelMatrix(const AffineMatrix& m);
  // Attached transforms are not owned; the innermost is attached last.
  void AttachObjectTransform(const TransformRecord* record);
  void DetachObjectTransform();

  void UpdateObjectMatrix();
  void UpdateDeviceMatrix();
  void UpdateViewObjectMatrix();
  void UpdateMatrices();

  void ApplyObjectTransformToRect(BoundsL& r);
  void ApplyObjectTransformToRectLinear(BoundsL& r);
  void ApplyObjectTransformToVectors(PointL* v, uint16_t count);
  void ApplyObjectTransformToVector(PointL& v) { ApplyObjectTransformToVectors(&v, 1); }
  void RemoveObjectTransformFromRect(BoundsL& r);
  void RemoveObjectTransformFromRectLinear(BoundsL& r);
  void ObjectToViewRect(BoundsL& r);
  void ObjectToViewRectLinear(BoundsL& r);
  void ObjectToViewVectors(PointL* v, uint16_t count);
  void ObjectToViewVector(PointL& v) { ObjectToViewVectors(&v, 1); }
  void ViewToObjectPoints(PointL* p, uint16_t count);
  void ViewToObjectRect(BoundsL& r);
  void ViewToObjectVectors(PointL* v, uint16_t count);
  void ViewToObjectRectLinear(BoundsL& r);
  void WorldToDeviceRect(BoundsL& r);
  void WorldToDeviceRectLinear(BoundsL& r);
  void WorldToDeviceVectors(PointL* v, uint16_t count);
  void WorldToDeviceVector(PointL& v) { WorldToDeviceVectors(&v, 1); }
  void DeviceToWorldPoints(PointL* p, uint16_t count);
  void DeviceToWorldRect(BoundsL& r);
  void DeviceToWorldVectors(PointL* v, uint16_t count);
  void DeviceToWorldRectLinear(BoundsL& r);
  void InverseModelRect(BoundsL& r) const;

  // These honour the non-linear entries of the attached transforms.
  void ObjectToDevicePoints(PointL* p, uint16_t count);
  void ObjectToDevicePoint(PointL& p) { ObjectToDevicePoints(&p, 1); }
  void ObjectToViewPoints(PointL* p, uint16_t count);
  void ObjectToViewPoint(PointL& p) { ObjectToViewPoints(&p, 1); }
  void ApplyObjectTransform(uint16_t count, PointL* points);
  void ApplyObjectTransformToPoint(PointL& p) { ApplyObjectTransform(1, &p); }
  // Maps a piece to device space; with matrixOut the last matrix is handed out instead.
  bool TransformPathPiece(bool force, AffineMatrix* matrixOut, PathPiece& piece);
  bool TransformPathPieces(Path& path, AffineMatrix* matrixOut, bool force);

  uint16_t flags() const { return m_flags; }
  bool HasNonlinear() const { return m_warped != 0; }
  const AffineMatrix& viewMatrix() const { return m_view; }
  const AffineMatrix& modelMatrix() const { return m_model; }
  const AffineMatrix& modelViewMatrix() const { return m_modelView; }
  const AffineMatrix& deviceMatrix() const { return m_device; }
  const AffineMatrix& objectMatrix() const { return m_object; }
  const AffineMatrix& viewObjectMatrix() const { return m_viewObject; }
  // How often the device matrix was recomputed (the lazy rule is observable in tests).
  uint32_t deviceUpdates() const { return m_deviceUpdates; }

 private:
  void EnsureObject();
  void EnsureViewObject();
  void ApplyAttached(uint16_t count, PointL* points) const;

  uint16_t m_flags = 0;
  uint16_t m_warped = 0;
  std::vector<const TransformRecord*> m_attached;
  AffineMatrix m_view = kIdentityMatrix;
  AffineMatrix m_model = kIdentityMatrix;
  AffineMatrix m_device = kIdentityMatrix;
  AffineMatrix m_object = kIdentityMatrix;
  AffineMatrix m_viewObject = kIdentityMatrix;
  AffineMatrix m_modelView = kIdentityMatrix;
  uint32_t m_deviceUpdates = 0;
};

}  // namespace geometry
