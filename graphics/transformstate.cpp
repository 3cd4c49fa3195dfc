#include "graphics/transformstate.h"

#include <utility>

#include "geometry/pathops.h"

namespace graphics {

using geometry::AffineMatrix;
using geometry::BoundsL;
using geometry::PointL;

void CTransformState::Reset() {
  // From the last entry to the first, each with its warps.
  while (geometry::PopTransform(m_transforms)) {
  }
  m_transforms.records.shrink_to_fit();
  m_transforms.warpedCount = 0;
  m_worldToView = m_viewToDevice = m_worldToDevice = geometry::kIdentityMatrix;
  m_objectToWorld = m_objectToView = m_objectToDevice = geometry::kIdentityMatrix;
  m_stale = 0;
}

void CTransformState::SetWorldToView(const AffineMatrix& m) {
  m_worldToView = m;
  geometry::MultiplyMatrices(m_worldToDevice, m_viewToDevice, m_worldToView);
  m_stale |= kObjectToDeviceStale | kObjectToViewStale;
}

void CTransformState::SetViewToDevice(const AffineMatrix& m) {
  m_viewToDevice = m;
  geometry::MultiplyMatrices(m_worldToDevice, m_viewToDevice, m_worldToView);
  m_stale |= kObjectToDeviceStale;
}

bool CTransformState::PushTransform(const geometry::TransformRecord& record) {
  if (!geometry::AppendTransform(m_transforms, record)) return false;
  m_stale |= kObjectToWorldStale | kObjectToDeviceStale | kObjectToViewStale;
  return true;
}

bool CTransformState::PopTransform() {
  if (!geometry::PopTransform(m_transforms)) return false;
  m_stale |= kObjectToWorldStale | kObjectToDeviceStale | kObjectToViewStale;
  return true;
}

void CTransformState::SwapTransforms(geometry::TransformList& other) {
  std::swap(m_transforms, other);
  m_stale |= kObjectToWorldStale | kObjectToDeviceStale | kObjectToViewStale;
}

void CTransformState::UpdateObjectMatrix() const {
  geometry::ComputeTransformMatrix(m_objectToWorld, m_transforms);
  m_stale &= static_cast<uint8_t>(~kObjectToWorldStale);
}

void CTransformState::UpdateDeviceMatrix() const {
  if (m_stale & kObjectToWorldStale) UpdateObjectMatrix();
  geometry::MultiplyMatrices(m_objectToDevice, m_worldToDevice, m_objectToWorld);
  m_stale &= static_cast<uint8_t>(~kObjectToDeviceStale);
  ++m_objectToDeviceUpdates;
}

void CTransformState::UpdateViewObjectMatrix() const {
  if (m_stale & kObjectToWorldStale) UpdateObjectMatrix();
  geometry::MultiplyMatrices(m_objectToView, m_worldToView, m_objectToWorld);
  m_stale &= static_cast<uint8_t>(~kObjectToViewStale);
}

void CTransformState::UpdateMatrices() const {
  if (m_stale & kObjectToWorldStale) UpdateObjectMatrix();
  if (m_stale & kObjectToDeviceStale) UpdateDeviceMatrix();
  if (m_stale & kObjectToViewStale) UpdateViewObjectMatrix();
}

const AffineMatrix& CTransformState::ObjectToWorld() const {
  UpdateMatrices();
  return m_objectToWorld;
}
const AffineMatrix& CTransformState::ObjectToView() const {
  UpdateMatrices();
  return m_objectToView;
}
const AffineMatrix& CTransformState::ObjectToDevice() const {
  UpdateMatrices();
  return m_objectToDevice;
}

void CTransformState::ApplyTransforms(PointL* points, uint16_t count) const {
  geometry::ApplyNonlinearTransforms(m_transforms, count, points);
}

void CTransformState::ObjectToWorldPoints(PointL* points, uint16_t count) const {
  if (HasNonlinear()) {
    ApplyTransforms(points, count);
    return;
  }
  geometry::TransformPoints(points, count, ObjectToWorld());
}

void CTransformState::ObjectToViewPoints(PointL* points, uint16_t count) const {
  if (HasNonlinear()) {
    ApplyTransforms(points, count);
    geometry::TransformPoints(points, count, m_worldToView);
    return;
  }
  geometry::TransformPoints(points, count, ObjectToView());
}

void CTransformState::ObjectToDevicePoints(PointL* points, uint16_t count) const {
  if (HasNonlinear()) {
    UpdateMatrices();
    ApplyTransforms(points, count);
    geometry::TransformPoints(points, count, m_worldToDevice);
    return;
  }
  geometry::TransformPoints(points, count, ObjectToDevice());
}

void CTransformState::WorldToObjectPoints(PointL* points, uint16_t count) const {
  geometry::TransformPointsInverse(points, count, ObjectToWorld());
}

void CTransformState::DeviceToObjectPoints(PointL* points, uint16_t count) const {
  geometry::TransformPointsInverse(points, count, ObjectToDevice());
}

void CTransformState::ObjectToWorldVectors(PointL* vectors, uint16_t count) const {
  geometry::TransformVectors(vectors, count, ObjectToWorld());
}

void CTransformState::ObjectToDeviceVectors(PointL* vectors, uint16_t count) const {
  geometry::TransformVectors(vectors, count, ObjectToDevice());
}

void CTransformState::DeviceToObjectVectors(PointL* vectors, uint16_t count) const {
  geometry::TransformVectorsInverse(vectors, count, ObjectToDevice());
}

void CTransformState::WorldToObjectVectors(PointL* vectors, uint16_t count) const {
  geometry::TransformVectorsInverse(vectors, count, ObjectToWorld());
}

BoundsL CTransformState::ObjectToWorldRect(const BoundsL& rect) const {
  return geometry::TransformRectBounds(rect, ObjectToWorld());
}
BoundsL CTransformState::WorldToObjectRect(const BoundsL& rect) const {
  return geometry::TransformRectBoundsInverse(rect, ObjectToWorld());
}
BoundsL CTransformState::ObjectToDeviceRect(const BoundsL& rect) const {
  return geometry::TransformRectBounds(rect, ObjectToDevice());
}
BoundsL CTransformState::DeviceToObjectRect(const BoundsL& rect) const {
  return geometry::TransformRectBoundsInverse(rect, ObjectToDevice());
}
BoundsL CTransformState::WorldToViewRect(const BoundsL& rect) const {
  return geometry::TransformRectBounds(rect, m_worldToView);
}
BoundsL CTransformState::WorldToDeviceRect(const BoundsL& rect) const {
  return geometry::TransformRectBounds(rect, m_worldToDevice);
}
BoundsL CTransformState::DeviceToWorldRect(const BoundsL& rect) const {
  return geometry::TransformRectBoundsInverse(rect, m_worldToDevice);
}

BoundsL CTransformState::ApplyObjectTransformToRectLinear(const BoundsL& rect) const {
  return geometry::TransformRectBoundsLinear(rect, ObjectToWorld());
}
BoundsL CTransformState::RemoveObjectTransformFromRectLinear(const BoundsL& rect) const {
  return geometry::TransformRectBoundsLinearInverse(rect, ObjectToWorld());
}

void CTransformState::ObjectToViewVectors(PointL* vectors, uint16_t count) const {
  geometry::TransformVectors(vectors, count, ObjectToView());
}
BoundsL CTransformState::ObjectToViewRect(const BoundsL& rect) const {
  return geometry::TransformRectBounds(rect, ObjectToView());
}
BoundsL CTransformState::ObjectToViewRectLinear(const BoundsL& rect) const {
  return geometry::TransformRectBoundsLinear(rect, ObjectToView());
}
void CTransformState::ViewToObjectPoints(PointL* points, uint16_t count) const {
  geometry::TransformPointsInverse(points, count, ObjectToView());
}
void CTransformState::ViewToObjectVectors(PointL* vectors, uint16_t count) const {
  geometry::TransformVectorsInverse(vectors, count, ObjectToView());
}
BoundsL CTransformState::ViewToObjectRect(const BoundsL& rect) const {
  return geometry::TransformRectBoundsInverse(rect, ObjectToView());
}
BoundsL CTransformState::ViewToObjectRectLinear(const BoundsL& rect) const {
  return geometry::TransformRectBoundsLinearInverse(rect, ObjectToView());
}

void CTransformState::WorldToDeviceVectors(PointL* vectors, uint16_t count) const {
  geometry::TransformVectors(vectors, count, m_worldToDevice);
}
BoundsL CTransformState::WorldToDeviceRectLinear(const BoundsL& rect) const {
  return geometry::TransformRectBoundsLinear(rect, m_worldToDevice);
}
void CTransformState::DeviceToWorldPoints(PointL* points, uint16_t count) const {
  geometry::TransformPointsInverse(points, count, m_worldToDevice);
}
void CTransformState::DeviceToWorldVectors(PointL* vectors, uint16_t count) const {
  geometry::TransformVectorsInverse(vectors, count, m_worldToDevice);
}
BoundsL CTransformState::DeviceToWorldRectLinear(const BoundsL& rect) const {
  return geometry::TransformRectBoundsLinearInverse(rect, m_worldToDevice);
}
BoundsL CTransformState::InverseModelRect(const BoundsL& rect) const {
  return geometry::TransformRectBoundsInverse(rect, m_viewToDevice);
}

bool CTransformState::TransformPathPiece(geometry::PathPiece& piece, AffineMatrix* matrixOut,
                                         bool force) const {
  UpdateMatrices();
  const bool oneByOne = HasNonlinear() || force;
  const AffineMatrix& last = oneByOne ? m_worldToDevice : m_objectToDevice;
  if (matrixOut) *matrixOut = last;
  bool ok = true;
  if (oneByOne) {
    bool first = true;
    for (size_t i = m_transforms.records.size(); i-- > 0;) {
      const geometry::TransformRecord* r = m_transforms.records[i].get();
      if (!r) continue;
      ok = geometry::TransformPathPiece(piece, first, *r) && ok;
      if (geometry::TransformHasExtras(*r)) first = false;
    }
  }
  if (!matrixOut) ok = geometry::TransformPathPieceByMatrix(last, piece) && ok;
  return ok;
}

bool CTransformState::TransformPathToDevice(geometry::Path& path, AffineMatrix* matrixOut,
                                            bool force) const {
  UpdateMatrices();
  if (matrixOut) *matrixOut = HasNonlinear() || force ? m_worldToDevice : m_objectToDevice;
  bool ok = true;
  for (auto& piece : path.pieces) {
    if (piece) ok = TransformPathPiece(*piece, matrixOut, force) && ok;
  }
  return ok;
}

}  // namespace graphics
