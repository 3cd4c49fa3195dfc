/*
 * Keeps line segments as a flat run of points and strokes them one by one. Reading and appending
 * both bring the stored bounds up to date, so asking for the bounds needs no scan. Rendering
 * answers a size query first, then takes each pair of points through the pass matrix and the
 * camera to screen positions, and stops at the first stroke that fails. The node sets the
 * context's interior fill before it hands the same render state to its geometry.
 */
#include "scene3d/lineset.h"

#include "foundation/alloc.h"
#include "geometry/bounds.h"
#include "graphics/rendercontext.h"
#include "graphics/stockattributes.h"
#include "scene3d/camera.h"
#include "scene3d/embeddedobject.h"
#include "scene3d/matrix.h"
#include "scene3d/renderdraw.h"
#include "scene3d/renderstate.h"

namespace scene3d {

namespace {

// Half away from zero, saturating; NaN gives 0.
int32_t RoundEnd(double v) {
  // 2.5 becomes 3.0 and is cut to 3; -2.5 becomes -3.0 and gives -3. Adding 0.5 for both signs
  // would turn -2.5 into -2.
  return geometry::TruncToLong(v > 0 ? v + 0.5 : v - 0.5);
}

}  // namespace

C3DLineSet::C3DLineSet(const C3DLineSet& other) : C3DGeometry(other), m_bounds(other.m_bounds) {
  // A constructor cannot return a failure, so a copy that ran out of memory is left without
  // points, which Clone detects by comparing the counts.
  if (!m_points.InsertArray(0, other.m_points)) m_points.Free();
}

C3DLineSet* C3DLineSet::Clone() const {
  auto copy = foundation::TryNew<C3DLineSet>(*this);
  if (copy && copy->m_points.GetCount() != m_points.GetCount()) return nullptr;
  return copy.release();
}

void C3DLineSet::RebuildBounds() {
  m_bounds.centre = {0, 0, 0};
  if (m_points.IsEmpty()) return;
  // Both corners start at a real point; starting at zero would stretch the box to the origin.
  m_bounds.minimum = m_bounds.maximum = m_points[0];
  for (const C3DVector& p : m_points) {
    MinVectorInPlace(p, m_bounds.minimum);
    MaxVectorInPlace(p, m_bounds.maximum);
  }
}

bool C3DLineSet::Read(C3DChunkStream& stream) {
  if (!m_points.Read(stream)) return false;
  // The bounds are not read from the stream, so they are derived here, and only after a complete
  // read.
  RebuildBounds();
  return true;
}

bool C3DLineSet::Write(C3DChunkStream& stream) const {
  return m_points.Write(stream);
}

int32_t C3DLineSet::GetBounds(C3DBounds& out) {
  const int32_t n = m_points.GetCount();
  if (n != 0) out = m_bounds;
  return n;
}

bool C3DLineSet::QuerySize(C3DRenderState& state) {
  C3DSizeQuery* query = state.GetSizeQuery();
  if (!query) return false;
  const int32_t n = m_points.GetCount();
  query->memory = n * 12;
  query->polygons = 0;
  query->vertices = n;
  query->flagA = 0;
  query->flagB = 1;
  query->flagC = 1;
  return true;
}

bool C3DLineSet::AddSegment(const C3DVector& a, const C3DVector& b) {
  const uint16_t n = m_points.GetCount();
  // The limit is tested before the array grows, so n + 2 stays within it and the cast keeps its
  // value.
  if (n > C3DVectorArray::kMaxVectors - 2 || !m_points.SetSize(static_cast<uint16_t>(n + 2))) {
    return false;
  }
  m_points[n] = a;
  m_points[n + 1] = b;
  // The first segment sets the bounds by itself. Merging (5, 5, 5) into the initial zeros would
  // leave the minimum at 0 instead of 5.
  if (n == 0) {
    m_bounds.centre = {0, 0, 0};
    MinVector(a, b, m_bounds.minimum);
    MaxVector(a, b, m_bounds.maximum);
  } else {
    for (const C3DVector* p : {&a, &b}) {
      MinVectorInPlace(*p, m_bounds.minimum);
      MaxVectorInPlace(*p, m_bounds.maximum);
    }
  }
  return true;
}

bool C3DLineSet::AddSegment2D(double ax, double ay, double bx, double by) {
  C3DVector a;
  C3DVector b;
  MakeVector(ax, ay, 0, a);
  MakeVector(bx, by, 0, b);
  return AddSegment(a, b);
}

bool C3DLineSet::Render(C3DRenderState& state) {
  const int16_t mode = state.GetMode();
  // Stands ahead of the test for points, so that an empty set still answers a size query, with 0
  // bytes and 0 vertices.
  if (mode == RENDERMODE_SIZEQUERY) return QuerySize(state);
  const uint16_t n = m_points.GetCount();
  if (n == 0) return false;
  // A release pass frees caches: it draws nothing, and a line set keeps none.
  if (mode == RENDERMODE_RELEASE) return true;
  C3DCamera* camera = state.GetCamera();
  if (!camera) return false;
  (void)PrepareCamera(*camera);
  C3DMatrix combined;
  // One product serves the whole set, so each point is transformed once instead of by two matrices
  // in turn.
  MultiplyMatrix4x3(state.GetMatrix(), camera->ViewMatrix(), combined);
  bool result = true;
  // Pairs only: an odd last point has no partner.
  for (uint16_t k = 0; k + 1 < n && result; k = static_cast<uint16_t>(k + 2)) {
    // With 5 points k takes the values 0 and 2; at 4 the test 5 < 5 ends the loop.
    C3DVector ends[2];
    TransformPointTo(ends[0], m_points[k], combined);
    TransformPointTo(ends[1], m_points[k + 1], combined);
    ProjectSceneVertices(ends, 2, state.GetHalfWidth(), state.GetHalfHeight(), *camera);
    result = DrawSceneLine(RoundEnd(ends[0].x), RoundEnd(ends[0].y), RoundEnd(ends[1].x),
                           RoundEnd(ends[1].y), state);
  }
  return result;
}

C3DLineSetNode* C3DLineSetNode::Clone() const {
  return foundation::TryNew<C3DLineSetNode>(*this).release();
}

bool C3DLineSetNode::Render(C3DRenderState& state) {
  C3DGeometry* geometry = GetGeometry();
  if (!geometry) return false;
  // Without a render context only the fill is skipped; the geometry still gets its call, so a size
  // query can be answered.
  if (graphics::CRenderContext* context = state.GetRenderContext()) {
    const graphics::CInteriorFill* fill = FillPartOf(AsEmbeddedObject(GetEmbeddedObject()));
    (void)context->SetInteriorFill(fill ? fill : graphics::StockInvisibleFill(), true);
  }
  return geometry->Render(state);
}

bool C3DLineSetNode::SetTolerance(int32_t) {
  return true;
}

// Null when memory runs out, as with the node's factory below.
C3DNamedObject* CreateLineSet() {
  return foundation::TryNew<C3DLineSet>().release();
}

C3DNamedObject* CreateLineSetNode() {
  return foundation::TryNew<C3DLineSetNode>().release();
}

}  // namespace scene3d
