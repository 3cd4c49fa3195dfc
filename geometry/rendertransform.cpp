/*
 * Maps points, vectors, rectangles and paths between object, view and device space. Setters and
 * attach or detach calls set bits in m_flags, and each mapping first refreshes the derived matrix
 * it needs, which in turn refreshes m_object if that is stale. m_modelView is the exception: both
 * matrix setters recompute it at once, so it can be read at any time. When an attached record
 * carries warps, m_warped is nonzero and the point and path mappings walk the records one by one
 * instead of using a combined matrix.
 */
#include "geometry/rendertransform.h"

#include "geometry/pathops.h"

namespace geometry {

void CRenderTransformState::SetViewMatrix(const AffineMatrix& m) {
  m_view = m;
  MultiplyMatrices(m_modelView, m_model, m_view);
  // m_object does not depend on the view, so its bit stays as it was. Starting from flags of 0,
  // this gives 0x03; a device mapping then leaves 0x02 until a view-object mapping clears it.
  m_flags |= kDeviceStale | kViewObjectStale;
}

void CRenderTransformState::SetModelMatrix(const AffineMatrix& m) {
  m_model = m;
  MultiplyMatrices(m_modelView, m_model, m_view);
  // The view-object matrix has no model part, so it stays valid here.
  m_flags |= kDeviceStale;
}

// A null record is accepted and still takes a place, so each detach pairs with its attach. The
// record must outlive its attachment, and a change to its matrix meanwhile is not noticed, because
// only the stale bits trigger a recomputation.
void CRenderTransformState::AttachObjectTransform(const TransformRecord* record) {
  m_attached.push_back(record);
  if (record && !TransformExtrasEmpty(record->warps)) ++m_warped;
  m_flags |= kDeviceStale | kObjectStale | kViewObjectStale;
}

void CRenderTransformState::DetachObjectTransform() {
  if (m_attached.empty()) return;
  const TransformRecord* record = m_attached.back();
  // Repeats the test made on attaching, so whether a record has warps must not change while it is
  // attached, or the count drifts.
  if (record && !TransformExtrasEmpty(record->warps) && m_warped > 0) --m_warped;
  m_attached.pop_back();
  m_flags |= kDeviceStale | kObjectStale | kViewObjectStale;
}

void CRenderTransformState::UpdateObjectMatrix() {
  AffineMatrix m = kIdentityMatrix;
  // Runs from the innermost record outward, the same order as ApplyAttached. The index is tested
  // before it is decremented, so an empty stack ends at once and leaves the identity.
  for (size_t i = m_attached.size(); i-- > 0;) {
    if (m_attached[i]) PremultiplyMatrix(m_attached[i]->matrix, m);
  }
  m_object = m;
  m_flags &= static_cast<uint16_t>(~kObjectStale);
}

void CRenderTransformState::UpdateDeviceMatrix() {
  // The object matrix is a factor of the product, so it must be current first. Only the device bit
  // is cleared below; the view-object matrix may still be stale.
  if (m_flags & kObjectStale) UpdateObjectMatrix();
  MultiplyMatrices(m_device, m_modelView, m_object);
  m_flags &= static_cast<uint16_t>(~kDeviceStale);
  ++m_deviceUpdates;
}

void CRenderTransformState::UpdateViewObjectMatrix() {
  if (m_flags & kObjectStale) UpdateObjectMatrix();
  MultiplyMatrices(m_viewObject, m_view, m_object);
  m_flags &= static_cast<uint16_t>(~kViewObjectStale);
}

// Refreshes the device matrix, and through it the object matrix, but not the view-object matrix;
// that one goes through EnsureViewObject.
void CRenderTransformState::UpdateMatrices() {
  if (m_flags & kDeviceStale) UpdateDeviceMatrix();
}

void CRenderTransformState::EnsureObject() {
  if (m_flags & kObjectStale) UpdateObjectMatrix();
}

void CRenderTransformState::EnsureViewObject() {
  if (m_flags & kViewObjectStale) UpdateViewObjectMatrix();
}

// The rectangle and vector mappings from here to InverseModelRect, and the inverse point mappings
// among them, use matrices alone, even when warps are attached.
void CRenderTransformState::ApplyObjectTransformToRect(BoundsL& r) {
  EnsureObject();
  TransformRect(r, m_object);
}
void CRenderTransformState::ApplyObjectTransformToRectLinear(BoundsL& r) {
  EnsureObject();
  TransformRectLinear(r, m_object);
}
void CRenderTransformState::ApplyObjectTransformToVectors(PointL* v, uint16_t count) {
  EnsureObject();
  TransformVectors(v, count, m_object);
}
// The inverse mappings take the same forward matrix; no inverse is kept in this class, so there is
// none to mark stale.
void CRenderTransformState::RemoveObjectTransformFromRect(BoundsL& r) {
  EnsureObject();
  TransformRectInverse(r, m_object);
}
void CRenderTransformState::RemoveObjectTransformFromRectLinear(BoundsL& r) {
  EnsureObject();
  TransformRectLinearInverse(r, m_object);
}
void CRenderTransformState::ObjectToViewRect(BoundsL& r) {
  EnsureViewObject();
  TransformRect(r, m_viewObject);
}
void CRenderTransformState::ObjectToViewRectLinear(BoundsL& r) {
  EnsureViewObject();
  TransformRectLinear(r, m_viewObject);
}
void CRenderTransformState::ObjectToViewVectors(PointL* v, uint16_t count) {
  EnsureViewObject();
  TransformVectors(v, count, m_viewObject);
}
void CRenderTransformState::ViewToObjectPoints(PointL* p, uint16_t count) {
  EnsureViewObject();
  TransformPointsInverse(p, count, m_viewObject);
}
void CRenderTransformState::ViewToObjectRect(BoundsL& r) {
  EnsureViewObject();
  TransformRectInverse(r, m_viewObject);
}
void CRenderTransformState::ViewToObjectVectors(PointL* v, uint16_t count) {
  EnsureViewObject();
  TransformVectorsInverse(v, count, m_viewObject);
}
void CRenderTransformState::ViewToObjectRectLinear(BoundsL& r) {
  EnsureViewObject();
  TransformRectLinearInverse(r, m_viewObject);
}
void CRenderTransformState::WorldToDeviceRect(BoundsL& r) {
  UpdateMatrices();
  TransformRect(r, m_device);
}
void CRenderTransformState::WorldToDeviceRectLinear(BoundsL& r) {
  UpdateMatrices();
  TransformRectLinear(r, m_device);
}
void CRenderTransformState::WorldToDeviceVectors(PointL* v, uint16_t count) {
  UpdateMatrices();
  TransformVectors(v, count, m_device);
}
void CRenderTransformState::DeviceToWorldPoints(PointL* p, uint16_t count) {
  UpdateMatrices();
  TransformPointsInverse(p, count, m_device);
}
void CRenderTransformState::DeviceToWorldRect(BoundsL& r) {
  UpdateMatrices();
  TransformRectInverse(r, m_device);
}
void CRenderTransformState::DeviceToWorldVectors(PointL* v, uint16_t count) {
  UpdateMatrices();
  TransformVectorsInverse(v, count, m_device);
}
void CRenderTransformState::DeviceToWorldRectLinear(BoundsL& r) {
  UpdateMatrices();
  TransformRectLinearInverse(r, m_device);
}
// Can be const because m_model is stored as set and never needs a refresh.
void CRenderTransformState::InverseModelRect(BoundsL& r) const {
  TransformRectInverse(r, m_model);
}

// Each record's warps act on the result of its own matrix and before the next record's matrix, so
// the steps cannot be folded into one product.
void CRenderTransformState::ApplyAttached(uint16_t count, PointL* points) const {
  for (size_t i = m_attached.size(); i-- > 0;) {
    const TransformRecord* r = m_attached[i];
    if (!r) continue;
    TransformPoints(points, count, r->matrix);
    ApplyMeshWarpsToPoints(r->warps, kIdentityMatrix, count, points);
  }
}

void CRenderTransformState::ObjectToDevicePoints(PointL* p, uint16_t count) {
  // This branch leaves the stale bits alone: it uses the records and m_modelView, never m_device.
  // The attached transforms come first, as m_object does in the device product.
  if (m_warped) {
    ApplyAttached(count, p);
    TransformPoints(p, count, m_modelView);
    return;
  }
  UpdateMatrices();
  TransformPoints(p, count, m_device);
}

void CRenderTransformState::ObjectToViewPoints(PointL* p, uint16_t count) {
  if (m_warped) {
    ApplyAttached(count, p);
    TransformPoints(p, count, m_view);
    return;
  }
  EnsureViewObject();
  TransformPoints(p, count, m_viewObject);
}

void CRenderTransformState::ApplyObjectTransform(uint16_t count, PointL* points) {
  if (m_warped) {
    ApplyAttached(count, points);
    return;
  }
  EnsureObject();
  TransformPoints(points, count, m_object);
}

bool CRenderTransformState::TransformPathPiece(bool force, AffineMatrix* matrixOut,
                                               PathPiece& piece) {
  // force takes the record-by-record walk even when no record has warps.
  if (m_warped || force) {
    bool first = true, ok = true;
    for (size_t i = m_attached.size(); i-- > 0 && ok;) {
      const TransformRecord* r = m_attached[i];
      if (!r) continue;
      // The qualified name reaches the free function, which the member of the same name hides.
      // first stays true up to and including the first record with warps, and a failure ends the
      // walk.
      ok = geometry::TransformPathPiece(piece, first, *r);
      if (!TransformExtrasEmpty(r->warps)) first = false;
    }
    if (!ok) return false;
    // The piece now carries the attached transforms, so the model-view matrix is all that remains
    // for the caller to apply.
    if (matrixOut) {
      *matrixOut = m_modelView;
      return true;
    }
    return TransformPathPieceByMatrix(m_modelView, piece);
  }
  UpdateMatrices();
  // Here the piece is left untouched, and the matrix handed out includes the object transforms.
  if (matrixOut) {
    *matrixOut = m_device;
    return true;
  }
  return TransformPathPieceByMatrix(m_device, piece);
}

bool CRenderTransformState::TransformPathPieces(Path& path, AffineMatrix* matrixOut, bool force) {
  bool ok = true;
  for (auto& p : path.pieces) {
    // The choice of branch does not depend on the piece, so one matrixOut serves the whole path.
    // Null entries are skipped, and a path without pieces leaves matrixOut unwritten.
    if (p) ok = TransformPathPiece(force, matrixOut, *p);
  }
  return ok;
}

}  // namespace geometry
