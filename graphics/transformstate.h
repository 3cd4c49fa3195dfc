// The transform state of a render context. Four coordinate spaces, from a symbol outwards:
// object space (a symbol's own geometry), world space (the drawing's internal units, reached
// through the object transforms the symbols being drawn have pushed), view space (zoom,
// scroll and page placement: the world-to-view matrix) and device space (pixels: the
// view-to-device matrix). The state owns private copies of the pushed object transforms.
//
// Invariant: world-to-device is always view-to-device after world-to-view. The matrices that
// involve the object transforms (object-to-world, object-to-view, object-to-device) are
// recomputed lazily: a change only marks them stale, and the first mapping that needs one
// recomputes it. When an object transform carries mesh warps, point and path mappings apply
// the transforms one by one (last pushed first, each its matrix and then its warps) and then
// the world-to-device (or world-to-view) matrix; rectangles and vectors use the affine parts.
#pragma once

#include <cstdint>

#include "geometry/bounds.h"
#include "geometry/matrix.h"
#include "geometry/path.h"
#include "geometry/transform.h"

namespace graphics {

class CTransformState {
 public:
  // The bits of Stale(): the derived matrices waiting for their recomputation.
  enum : uint8_t {
    kObjectToDeviceStale = 0x01,
    kObjectToViewStale = 0x02,
    kObjectToWorldStale = 0x04,
  };

  CTransformState() = default;
  CTransformState(const CTransformState&) = delete;
  CTransformState& operator=(const CTransformState&) = delete;

  // Identity matrices, no object transforms, nothing stale.
  void Reset();

  void SetWorldToView(const geometry::AffineMatrix& m);
  void SetViewToDevice(const geometry::AffineMatrix& m);
  // Pushes a private copy of the record (its mesh warps too); false when memory runs out.
  [[nodiscard]] bool PushTransform(const geometry::TransformRecord& record);
  // False when nothing was pushed.
  bool PopTransform();
  // Exchanges the object transform list with another (an empty list switches the object
  // transforms off; a second swap puts them back).
  void SwapTransforms(geometry::TransformList& other);
  uint16_t TransformCount() const { return m_transforms.count(); }
  bool HasNonlinear() const { return m_transforms.warpedCount != 0; }
  const geometry::TransformList& Transforms() const { return m_transforms; }

  const geometry::AffineMatrix& WorldToView() const { return m_worldToView; }
  const geometry::AffineMatrix& ViewToDevice() const { return m_viewToDevice; }
  const geometry::AffineMatrix& WorldToDevice() const { return m_worldToDevice; }
  // The affine part of the object transforms, the first pushed applied last; recomputed
  // first when stale, like the two below.
  const geometry::AffineMatrix& ObjectToWorld() const;
  const geometry::AffineMatrix& ObjectToView() const;
  const geometry::AffineMatrix& ObjectToDevice() const;
  // Recomputes every stale matrix.
  void UpdateMatrices() const;
  // Each recomputes one derived matrix at once, whether stale or not (object-to-device and
  // object-to-view first bring a stale object-to-world up to date), and clears its bit.
  void UpdateObjectMatrix() const;
  void UpdateDeviceMatrix() const;
  void UpdateViewObjectMatrix() const;
  uint8_t Stale() const { return m_stale; }
  // How often object-to-device was recomputed: the lazy rule is observable in tests.
  uint32_t ObjectToDeviceUpdates() const { return m_objectToDeviceUpdates; }

  // Points, honouring the mesh warps of the object transforms.
  void ObjectToWorldPoints(geometry::PointL* points, uint16_t count) const;
  void ObjectToViewPoints(geometry::PointL* points, uint16_t count) const;
  void ObjectToDevicePoints(geometry::PointL* points, uint16_t count) const;
  // Through the inverse of the affine object-to-world (object-to-device) matrix.
  void WorldToObjectPoints(geometry::PointL* points, uint16_t count) const;
  void DeviceToObjectPoints(geometry::PointL* points, uint16_t count) const;
  // Vectors (no translation) through the affine parts.
  void ObjectToWorldVectors(geometry::PointL* vectors, uint16_t count) const;
  void ObjectToDeviceVectors(geometry::PointL* vectors, uint16_t count) const;
  void DeviceToObjectVectors(geometry::PointL* vectors, uint16_t count) const;
  // Through the inverse of the linear part of object-to-world (the linear part itself when
  // it has no inverse, as TransformVectorsInverse).
  void WorldToObjectVectors(geometry::PointL* vectors, uint16_t count) const;
  // Rectangles: the bounding box of the four mapped corners, through the affine parts.
  geometry::BoundsL ObjectToWorldRect(const geometry::BoundsL& rect) const;
  geometry::BoundsL WorldToObjectRect(const geometry::BoundsL& rect) const;
  geometry::BoundsL ObjectToDeviceRect(const geometry::BoundsL& rect) const;
  geometry::BoundsL DeviceToObjectRect(const geometry::BoundsL& rect) const;
  geometry::BoundsL WorldToViewRect(const geometry::BoundsL& rect) const;
  geometry::BoundsL WorldToDeviceRect(const geometry::BoundsL& rect) const;
  geometry::BoundsL DeviceToWorldRect(const geometry::BoundsL& rect) const;

  // The mappings under the names the drawing code calls them by, each through one matrix:
  // the object transforms alone (object to world: ApplyObjectTransform..., and its inverse
  // RemoveObjectTransform...), object to view and its inverse (ObjectToView..., ViewToObject...),
  // world to device and its inverse (WorldToDevice..., DeviceToWorld...: the world space of
  // the drawing, without the object transforms; inside a symbol's drawing the ObjectToDevice
  // forms take them in), and the inverse of view to device (InverseModelRect). Points and
  // vectors map in place; a Linear rectangle leaves the translation out.
  void ApplyObjectTransform(geometry::PointL* points, uint16_t count) const {
    ObjectToWorldPoints(points, count);
  }
  void ApplyObjectTransformToPoint(geometry::PointL& point) const {
    ObjectToWorldPoints(&point, 1);
  }
  void ApplyObjectTransformToVectors(geometry::PointL* vectors, uint16_t count) const {
    ObjectToWorldVectors(vectors, count);
  }
  void ApplyObjectTransformToVector(geometry::PointL& vector) const {
    ObjectToWorldVectors(&vector, 1);
  }
  [[nodiscard]] geometry::BoundsL ApplyObjectTransformToRect(const geometry::BoundsL& rect) const {
    return ObjectToWorldRect(rect);
  }
  [[nodiscard]] geometry::BoundsL ApplyObjectTransformToRectLinear(
      const geometry::BoundsL& rect) const;
  [[nodiscard]] geometry::BoundsL RemoveObjectTransformFromRect(
      const geometry::BoundsL& rect) const {
    return WorldToObjectRect(rect);
  }
  [[nodiscard]] geometry::BoundsL RemoveObjectTransformFromRectLinear(
      const geometry::BoundsL& rect) const;

  void ObjectToViewPoint(geometry::PointL& point) const { ObjectToViewPoints(&point, 1); }
  void ObjectToViewVectors(geometry::PointL* vectors, uint16_t count) const;
  void ObjectToViewVector(geometry::PointL& vector) const { ObjectToViewVectors(&vector, 1); }
  [[nodiscard]] geometry::BoundsL ObjectToViewRect(const geometry::BoundsL& rect) const;
  [[nodiscard]] geometry::BoundsL ObjectToViewRectLinear(const geometry::BoundsL& rect) const;
  void ViewToObjectPoints(geometry::PointL* points, uint16_t count) const;
  void ViewToObjectVectors(geometry::PointL* vectors, uint16_t count) const;
  [[nodiscard]] geometry::BoundsL ViewToObjectRect(const geometry::BoundsL& rect) const;
  [[nodiscard]] geometry::BoundsL ViewToObjectRectLinear(const geometry::BoundsL& rect) const;

  void ObjectToDevicePoint(geometry::PointL& point) const { ObjectToDevicePoints(&point, 1); }
  void WorldToDeviceVectors(geometry::PointL* vectors, uint16_t count) const;
  void WorldToDeviceVector(geometry::PointL& vector) const { WorldToDeviceVectors(&vector, 1); }
  [[nodiscard]] geometry::BoundsL WorldToDeviceRectLinear(const geometry::BoundsL& rect) const;
  void DeviceToWorldPoints(geometry::PointL* points, uint16_t count) const;
  void DeviceToWorldVectors(geometry::PointL* vectors, uint16_t count) const;
  [[nodiscard]] geometry::BoundsL DeviceToWorldRectLinear(const geometry::BoundsL& rect) const;
  [[nodiscard]] geometry::BoundsL InverseModelRect(const geometry::BoundsL& rect) const;

  // Maps every piece to device space in place: through the object transforms one by one and
  // then world-to-device when they carry warps (or force is set), else through
  // object-to-device. With matrixOut the last matrix is not applied but handed out. False
  // when a piece could not be converted (memory); the other pieces are mapped all the same.
  [[nodiscard]] bool TransformPathToDevice(geometry::Path& path,
                                           geometry::AffineMatrix* matrixOut = nullptr,
                                           bool force = false) const;
  [[nodiscard]] bool TransformPathPieces(geometry::Path& path,
                                         geometry::AffineMatrix* matrixOut = nullptr,
                                         bool force = false) const {
    return TransformPathToDevice(path, matrixOut, force);
  }
  // The same for one piece.
  [[nodiscard]] bool TransformPathPiece(geometry::PathPiece& piece,
                                        geometry::AffineMatrix* matrixOut = nullptr,
                                        bool force = false) const;

 private:
  void ApplyTransforms(geometry::PointL* points, uint16_t count) const;

  geometry::TransformList m_transforms;
  geometry::AffineMatrix m_worldToView = geometry::kIdentityMatrix;
  geometry::AffineMatrix m_viewToDevice = geometry::kIdentityMatrix;
  geometry::AffineMatrix m_worldToDevice = geometry::kIdentityMatrix;
  // The derived matrices are caches: const mappings refresh them.
  mutable uint8_t m_stale = 0;
  mutable geometry::AffineMatrix m_objectToWorld = geometry::kIdentityMatrix;
  mutable geometry::AffineMatrix m_objectToView = geometry::kIdentityMatrix;
  mutable geometry::AffineMatrix m_objectToDevice = geometry::kIdentityMatrix;
  mutable uint32_t m_objectToDeviceUpdates = 0;
};

}  // namespace graphics
