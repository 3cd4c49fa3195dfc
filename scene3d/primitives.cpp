/*
 * Draws, measures, stores and clones the unit primitives and creates the nodes that carry them.
 * Render branches on the state's mode: release drops meshes, a size query fills in figures from
 * formulas without building a mesh, and drawing tessellates what is missing before rendering it.
 * Round primitives and pyramids each hold their own list of parts, while boxes reach one common
 * set through s_boxFaces. Changing a tolerance only empties the list, and the next draw rebuilds
 * it. Allocation failures come back as null or as an empty list that a later draw tries to fill.
 */
#include "scene3d/primitives.h"

#include "foundation/alloc.h"
#include "scene3d/chunkstream.h"
#include "scene3d/renderstate.h"

namespace scene3d {

namespace {

// The one set of box faces, while a box holds it.
C3DBoxFaces* s_boxFaces = nullptr;

// The bounds are fixed, so they need no tessellation and hold even while the parts are released.
void SetUnitCube(C3DBounds& out) {
  out.minimum = {-0.5f, -0.5f, -0.5f};
  out.centre = {0, 0, 0};
  out.maximum = {0.5f, 0.5f, 0.5f};
}

bool FillSizeQuery(C3DRenderState& state, int32_t memory, int32_t polygons, int32_t vertices) {
  C3DSizeQuery* query = state.GetSizeQuery();
  if (!query) return false;
  query->memory = memory;
  query->polygons = polygons;
  query->vertices = vertices;
  query->flagA = 0;
  query->flagB = 1;
  query->flagC = 1;
  return true;
}

// B(count, corners): the memory of count polygons of that many 36-byte corners, with 50
// bytes of each polygon's own.
int32_t PolygonMemory(int32_t count, int32_t corners) {
  // Four triangles, for example, take 4 * (36 * 3 + 50) = 632 bytes.
  return count * (36 * corners + 50);
}

// Sets the tolerance of a primitive's node: refused values keep the old one, and a node
// without a geometry gets a new primitive of the tolerance it has.
template <class Primitive>
bool SetPrimitiveTolerance(C3DShapeNode& node, int32_t tolerance) {
  (void)node.C3DShapeNode::SetTolerance(tolerance);
  // The call above names the base class because the node's own override leads back here and would
  // recurse without end. Its answer is dropped, so the mark is set for a refused value too.
  node.SetToleranceSetMark(1);
  if (!node.GetGeometry()) {
    // Short of memory the node stays without one and draws nothing.
    node.SetGeometry(foundation::TryNew<Primitive>(node.GetTolerance()).release());
  }
  return true;
}

// The tolerance is set through the node's override, which also makes the geometry. A node whose
// geometry could not be allocated is still returned; only a failed node gives null.
template <class Node>
C3DNamedObject* CreatePrimitiveNode() {
  auto node = foundation::TryNew<Node>();
  if (!node) return nullptr;
  (void)node->SetTolerance(1);
  return node.release();
}

}  // namespace

C3DRoundPrimitive::C3DRoundPrimitive(const C3DRoundPrimitive& other)
    : C3DGeometry(other), m_tolerance(other.m_tolerance), m_segments(other.m_segments) {
  // A failed copy must end up empty: Render rebuilds an empty list even though the copied
  // m_segments may match the count it needs.
  if (!foundation::TryAssign(m_parts, other.m_parts)) m_parts.clear();
}

bool C3DRoundPrimitive::Read(C3DChunkStream& stream) {
  uint32_t type;
  uint32_t value;
  int32_t tolerance;
  if (!stream.ReadChunkHeader(type, value) || !stream.ReadLong(tolerance) ||
      !stream.EndReadChunk(value)) {
    return false;
  }
  // Reached only when the whole chunk was read, so a failed read leaves the old tolerance and
  // parts in place.
  SetTolerance(tolerance);
  return true;
}

bool C3DRoundPrimitive::Write(C3DChunkStream& stream) const {
  return stream.WriteChunkHeader(GetTypeId(), kChunkValue) &&
         stream.WriteLong(static_cast<uint32_t>(m_tolerance)) && stream.EndWriteChunk(GetTypeId());
}

int32_t C3DRoundPrimitive::GetBounds(C3DBounds& out) {
  SetUnitCube(out);
  return 1;
}

void C3DRoundPrimitive::SetTolerance(int32_t tolerance) {
  if (tolerance == m_tolerance) return;
  m_tolerance = tolerance;
  // Render compares segment counts, not tolerances; emptying the list forces a rebuild even if the
  // new tolerance gives the same count.
  ReleaseParts();
}

bool C3DRoundPrimitive::Render(C3DRenderState& state) {
  switch (state.GetMode()) {
    case RENDERMODE_RELEASE:
      ReleaseParts();
      return true;
    case RENDERMODE_SIZEQUERY: {
      const bool measured = QuerySize(state);
      // A sphere answers true even when the state has no size query to fill; the others report
      // that as a failure.
      return IsSphere() || measured;
    }
    default:
      break;
  }
  const int32_t n = SegmentCountFor(state.GetMatrix());
  // The count follows the matrix, so drawing one primitive at two sizes in turn rebuilds it
  // whenever their counts differ.
  if (m_parts.empty() || n != m_segments) {
    m_segments = n;
    ReleaseParts();
    // What could not be built is left out; the parts built are rendered.
    (void)Tessellate(n, m_parts);
  }
  return RenderMeshParts(m_parts, state);
}

// Uses the same segment count a draw under this matrix would, but leaves m_segments and the parts
// untouched.
bool C3DRoundPrimitive::QuerySize(C3DRenderState& state) {
  const int32_t n = SegmentCountFor(state.GetMatrix());
  return FillSizeQuery(state, QueryMemory(n), QueryPolygons(n), QueryVertices(n));
}

C3DConeGeometry* C3DConeGeometry::Clone() const {
  return foundation::TryNew<C3DConeGeometry>(*this).release();
}

bool C3DConeGeometry::Tessellate(int32_t n, C3DMeshParts& parts) const {
  return TessellateByAngleSteps(n, parts);
}

// One polygon of n corners and n / 2 triangles, rounded down: n = 8 gives 338 + 4 * 158 = 970.
int32_t C3DConeGeometry::QueryMemory(int32_t n) const {
  return PolygonMemory(1, n) + PolygonMemory(n / 2, 3);
}

C3DCylinderGeometry* C3DCylinderGeometry::Clone() const {
  return foundation::TryNew<C3DCylinderGeometry>(*this).release();
}

bool C3DCylinderGeometry::Tessellate(int32_t n, C3DMeshParts& parts) const {
  return TessellateCylinder(n, parts);
}

// As for the cone, but with four-corner sides: n = 8 gives 338 + 4 * 194 = 1114.
int32_t C3DCylinderGeometry::QueryMemory(int32_t n) const {
  return PolygonMemory(1, n) + PolygonMemory(n / 2, 4);
}

C3DSphereGeometry* C3DSphereGeometry::Clone() const {
  return foundation::TryNew<C3DSphereGeometry>(*this).release();
}

bool C3DSphereGeometry::Tessellate(int32_t n, C3DMeshParts& parts) const {
  return TessellateSphere(n, parts);
}

// Grows with the square of n: n = 8 gives 64 * 194 = 12416. The result fits an int32_t up to n =
// 3327.
int32_t C3DSphereGeometry::QueryMemory(int32_t n) const {
  return PolygonMemory(n * n, 4);
}

C3DConeNode* C3DConeNode::Clone() const {
  return foundation::TryNew<C3DConeNode>(*this).release();
}

bool C3DConeNode::SetTolerance(int32_t tolerance) {
  return SetPrimitiveTolerance<C3DConeGeometry>(*this, tolerance);
}

C3DCylinderNode* C3DCylinderNode::Clone() const {
  return foundation::TryNew<C3DCylinderNode>(*this).release();
}

bool C3DCylinderNode::SetTolerance(int32_t tolerance) {
  return SetPrimitiveTolerance<C3DCylinderGeometry>(*this, tolerance);
}

C3DSphereNode* C3DSphereNode::Clone() const {
  return foundation::TryNew<C3DSphereNode>(*this).release();
}

bool C3DSphereNode::SetTolerance(int32_t tolerance) {
  return SetPrimitiveTolerance<C3DSphereGeometry>(*this, tolerance);
}

C3DBoxFaces::~C3DBoxFaces() {
  // s_boxFaces holds no count, so it must be reset here or it would dangle. The test keeps a set
  // made outside Shared from unregistering the current one.
  if (s_boxFaces == this) s_boxFaces = nullptr;
}

C3DBoxFaces* C3DBoxFaces::Shared() {
  if (!s_boxFaces) s_boxFaces = foundation::TryNew<C3DBoxFaces>().release();
  return s_boxFaces;
}

C3DBoxFaces* C3DBoxFaces::Current() {
  return s_boxFaces;
}

void C3DBoxFaces::ReleaseFaces() {
  // Only the slots are emptied; the set stays registered and the boxes keep their references, so
  // one later draw refills it for all of them.
  for (auto& face : m_faces) face.Set(nullptr);
}

C3DBoxGeometry::C3DBoxGeometry() : C3DGeometry(true) {
  m_faces.Set(C3DBoxFaces::Shared());
}

C3DBoxGeometry::C3DBoxGeometry(const C3DBoxGeometry& other) : C3DGeometry(other) {
  // A source without a set gives the copy another try at getting one; it may still end up null,
  // which Render handles.
  m_faces.Set(other.m_faces.Get() ? other.m_faces.Get() : C3DBoxFaces::Shared());
}

C3DBoxGeometry* C3DBoxGeometry::Clone() const {
  return foundation::TryNew<C3DBoxGeometry>(*this).release();
}

int32_t C3DBoxGeometry::GetBounds(C3DBounds& out) {
  SetUnitCube(out);
  return 1;
}

bool C3DBoxGeometry::Render(C3DRenderState& state) {
  switch (state.GetMode()) {
    case RENDERMODE_SIZEQUERY:
      return QuerySize(state);
    case RENDERMODE_RELEASE:
      if (m_faces) m_faces->ReleaseFaces();
      return true;
    default:
      break;
  }
  // A box made short of memory joins the set when it first draws.
  if (!m_faces) m_faces.Set(C3DBoxFaces::Shared());
  if (!m_faces) return false;
  (void)BuildSharedBoxFaces(*m_faces);
  // Starts false so that a draw with no face built reports failure.
  bool result = false;
  for (uint16_t i = 0; i < C3DBoxFaces::kFaceCount; ++i) {
    C3DPolygonMesh* face = m_faces->Face(i).Get();
    // A face that could not be built is skipped, while one that fails to render ends the loop.
    if (!face) continue;
    result = face->Render(state);
    if (!result) break;
  }
  return result;
}

bool C3DBoxGeometry::QuerySize(C3DRenderState& state) {
  return FillSizeQuery(state, 582, 6, 24);
}

C3DPyramidGeometry::C3DPyramidGeometry(int32_t sides) : C3DGeometry(true), m_sides(sides) {}

C3DPyramidGeometry::C3DPyramidGeometry(const C3DPyramidGeometry& other)
    : C3DGeometry(other), m_sides(other.m_sides) {
  // Reserving first leaves the assignment nothing to allocate. On failure the side count is kept
  // and the empty list is built at the next draw.
  if (!foundation::TryReserve(m_parts, other.m_parts.size())) return;
  m_parts = other.m_parts;
}

C3DPyramidGeometry* C3DPyramidGeometry::Clone() const {
  return foundation::TryNew<C3DPyramidGeometry>(*this).release();
}

bool C3DPyramidGeometry::Read(C3DChunkStream& stream) {
  uint32_t type;
  uint32_t value;
  int32_t sides;
  // The header is taken as it stands: only the side count matters.
  if (!stream.ReadChunkHeader(type, value) || !stream.ReadLong(sides) ||
      !stream.EndReadChunk(value)) {
    return false;
  }
  SetTolerance(sides);
  return true;
}

bool C3DPyramidGeometry::Write(C3DChunkStream& stream) const {
  return stream.WriteChunkHeader(SCENETYPE_PYRAMIDGEOMETRY, kChunkValue) &&
         stream.WriteLong(static_cast<uint32_t>(m_sides)) &&
         stream.EndWriteChunk(SCENETYPE_PYRAMIDGEOMETRY);
}

int32_t C3DPyramidGeometry::GetBounds(C3DBounds& out) {
  SetUnitCube(out);
  return 1;
}

void C3DPyramidGeometry::SetTolerance(int32_t sides) {
  if (sides == m_sides) return;
  m_sides = sides;
  // Needed because drawing never compares side counts: parts left here would go on being drawn
  // with the old number of sides.
  m_parts.clear();
}

bool C3DPyramidGeometry::Render(C3DRenderState& state) {
  switch (state.GetMode()) {
    case RENDERMODE_SIZEQUERY:
      return QuerySize(state);
    case RENDERMODE_RELEASE:
      m_parts.clear();
      return true;
    default:
      (void)TessellatePyramid(m_sides, m_parts);
      return RenderMeshParts(m_parts, state);
  }
}

bool C3DPyramidGeometry::QuerySize(C3DRenderState& state) {
  // In 64 bits and clamped: a side count from a file may be anything.
  const int64_t n = m_sides;
  const auto clamp = [](int64_t v) {
    return static_cast<int32_t>(v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : v));
  };
  // Four sides give 194 + 158 * 2 = 510 bytes, 5 polygons and 16 vertices. With INT32_MAX sides, 4
  // * n is 8589934588 and is clamped to 2147483647.
  return FillSizeQuery(state, clamp((36 * n + 50) + (36 * 3 + 50) * (n / 2)), clamp(n + 1),
                       clamp(4 * n));
}

C3DBoxNode* C3DBoxNode::Clone() const {
  return foundation::TryNew<C3DBoxNode>(*this).release();
}

C3DPyramidNode* C3DPyramidNode::Clone() const {
  return foundation::TryNew<C3DPyramidNode>(*this).release();
}

C3DNamedObject* CreateConeGeometry() {
  return foundation::TryNew<C3DConeGeometry>().release();
}

C3DNamedObject* CreateCylinderGeometry() {
  return foundation::TryNew<C3DCylinderGeometry>().release();
}

C3DNamedObject* CreateSphereGeometry() {
  return foundation::TryNew<C3DSphereGeometry>().release();
}

C3DNamedObject* CreateConeNode() {
  return CreatePrimitiveNode<C3DConeNode>();
}

C3DNamedObject* CreateCylinderNode() {
  return CreatePrimitiveNode<C3DCylinderNode>();
}

C3DNamedObject* CreateSphereNode() {
  return CreatePrimitiveNode<C3DSphereNode>();
}

// Succeeds even when the shared face set could not be allocated; the box then asks for it again
// when drawn.
C3DNamedObject* CreateBoxGeometry() {
  return foundation::TryNew<C3DBoxGeometry>().release();
}

C3DNamedObject* CreatePyramidGeometry() {
  return foundation::TryNew<C3DPyramidGeometry>().release();
}

// The tolerance goes through the base class because the box node's own SetTolerance refuses every
// value. Unlike the round nodes, a node whose geometry cannot be made is given up and null is
// returned.
C3DNamedObject* CreateBoxNode() {
  auto node = foundation::TryNew<C3DBoxNode>();
  if (!node) return nullptr;
  (void)node->C3DShapeNode::SetTolerance(4);
  auto box = foundation::TryNew<C3DBoxGeometry>();
  if (!box) return nullptr;
  node->SetGeometry(box.release());
  return node.release();
}

// The tolerance must be set before the geometry is made, since the pyramid takes its side count
// from the node.
C3DNamedObject* CreatePyramidNode() {
  auto node = foundation::TryNew<C3DPyramidNode>();
  if (!node) return nullptr;
  (void)node->C3DShapeNode::SetTolerance(4);
  auto pyramid = foundation::TryNew<C3DPyramidGeometry>(node->GetTolerance());
  if (!pyramid) return nullptr;
  node->SetGeometry(pyramid.release());
  return node.release();
}

}  // namespace scene3d
