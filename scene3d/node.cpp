/*
 * Reads, writes, measures and renders the nodes of the scene graph. Reading and writing follow the
 * same order: the base node's matrix, fields and linked objects come first, then the shape's
 * tolerance and its geometry, with flags telling the reader which objects follow. Rendering enters
 * through RenderNode, which limits the number of visits and, for a size query, lends the node a
 * record of its own before calling its Render. A shape node passes rendering, bounds and tolerance
 * on to its geometry.
 */
#include "scene3d/node.h"

#include "foundation/alloc.h"
#include "scene3d/chunkstream.h"
#include "scene3d/polygonlist.h"
#include "scene3d/renderstate.h"
#include "scene3d/scenegeometry.h"
#include "scene3d/surface.h"
#include "scene3d/typeregistry.h"

namespace scene3d {

namespace {

void AddMargin(C3DVector& v, const C3DVector& margin) {
  MakeVector(double{v.x} + margin.x, double{v.y} + margin.y, double{v.z} + margin.z, v);
}

// Reads an object chunk of the kind into the link; a null result leaves the link empty.
bool ReadLink(C3DChunkStream& stream, int16_t kind, foundation::CountedRef<C3DNamedObject>& link) {
  // Reads into a local reference first, so a failed read leaves the link as it was.
  foundation::CountedRef<C3DNamedObject> object;
  if (!ReadSceneObject(stream, object, kind)) return false;
  link = std::move(object);
  return true;
}

}  // namespace

bool C3DNode::Read(C3DChunkStream& stream) {
  uint32_t type;
  uint32_t value;
  uint32_t flags;
  int16_t stored;
  // The value from the chunk header has to be handed back to EndReadChunk, so it is kept until the
  // fields are read. The stored value reaches the node only after the whole chunk has succeeded.
  if (!ReadMatrixChunk(stream, m_matrix) || !stream.ReadChunkHeader(type, value) ||
      !stream.ReadLong(flags) || !stream.ReadShort(stored) || !stream.EndReadChunk(value)) {
    return false;
  }
  m_storedValue = stored;
  // The surface comes before the embedded object, as Write puts them. A clear flag skips the read
  // and leaves the present link alone; it does not empty it.
  if ((flags & NODEFLAG_SURFACE) && !ReadLink(stream, SCENEKIND_SURFACE, m_material)) return false;
  if ((flags & NODEFLAG_EMBEDDED) && !ReadLink(stream, SCENEKIND_EMBEDDED, m_embedded)) {
    return false;
  }
  return true;
}

bool C3DNode::Write(C3DChunkStream& stream) const {
  // The flags come from the links themselves, so they agree with the objects written below: a
  // surface alone gives 1, both give 3.
  const uint32_t flags =
      (m_material ? NODEFLAG_SURFACE : 0u) | (m_embedded ? NODEFLAG_EMBEDDED : 0u);
  int32_t id;
  if (!WriteMatrixChunk(stream, m_matrix) ||
      !stream.WriteChunkHeader(SCENECHUNK_NODE, kNodeChunkValue) || !stream.WriteLong(flags) ||
      !stream.WriteShort(static_cast<uint16_t>(m_storedValue)) ||
      !stream.EndWriteChunk(SCENECHUNK_NODE)) {
    return false;
  }
  if (m_material && !WriteSceneObject(stream, id, *m_material)) return false;
  if (m_embedded && !WriteSceneObject(stream, id, *m_embedded)) return false;
  return true;
}

bool C3DNode::GetBoundsWithMargin(C3DTraversalState& state, C3DBounds& out) {
  if (!GetBounds(state, out)) return false;
  // Only the node's own material is asked. If it is not a surface, the bounds stay as GetBounds
  // found them, and a surface inherited from above adds nothing here.
  if (const C3DSurface* surface = AsSurface(GetMaterial())) {
    C3DVector margin;
    surface->GetBoundsMargin(margin);
    AddMargin(out.minimum, margin);
    AddMargin(out.centre, margin);
    AddMargin(out.maximum, margin);
  }
  return true;
}

bool RenderNode(C3DNode& node, C3DRenderState& state) {
  // A graph that shares its nodes may name more visits than any walk should make. A pass
  // that ends there is no picture of the scene: its polygons are not handed out.
  if (!state.CountNodeVisit()) {
    if (C3DPolygonListBase* list = state.GetPolygonList()) list->MarkOutOfMemory();
    return false;
  }
  if (state.GetMode() != RENDERMODE_SIZEQUERY) return node.Render(state);

  // Two records are at work: the sums live in the node and outlast the pass, while the local
  // record collects this one visit.
  C3DSizeQuery& sums = node.GetQueryCounts();
  C3DSizeQuery record;
  if (sums.flagB) {
    // Once measured, a node stays marked: only the counts start again.
    sums.memory = sums.polygons = sums.vertices = sums.fourthCount = 0;
    sums.overflow = 0;
    sums.flagC = 0;
    // Passes the mark on to the fresh record, so the node's content can see that it was measured
    // before.
    record.flagB = 1;
  } else {
    sums = C3DSizeQuery{};
  }
  // Rendering a group comes back here for its children, each of which swaps in its own record.
  // Putting the outer one back lets the parent go on counting in its own.
  C3DSizeQuery* const outer = state.GetSizeQuery();
  state.SetSizeQuery(&record);
  const bool result = node.Render(state);
  state.SetSizeQuery(outer);
  // The record is added even when the render failed, and the failure is still returned. The flags
  // are combined with OR, so one already set in the sums is not lost.
  sums.memory += record.memory;
  sums.polygons += record.polygons;
  sums.vertices += record.vertices;
  sums.fourthCount += record.fourthCount;
  sums.overflow = record.overflow;
  sums.flagA = static_cast<int16_t>(sums.flagA | record.flagA);
  sums.flagB = static_cast<int16_t>(sums.flagB | record.flagB);
  sums.flagC = static_cast<int16_t>(sums.flagC | record.flagC);
  return result;
}

C3DShapeNode::C3DShapeNode() {
  SetEmptyBounds(m_boundsCache);
}

C3DShapeNode::C3DShapeNode(const C3DShapeNode& other) = default;

// Defined here because the header only declares C3DGeometry in advance, while its full definition
// is included in this file.
C3DShapeNode::~C3DShapeNode() = default;

C3DShapeNode* C3DShapeNode::Clone() const {
  return foundation::TryNew<C3DShapeNode>(*this).release();
}

C3DGeometry* C3DShapeNode::GetGeometry() const {
  return m_geometry.Get();
}

bool C3DShapeNode::Read(C3DChunkStream& stream) {
  if (!C3DNode::Read(stream)) return false;
  uint32_t type;
  uint32_t value;
  uint32_t flags;
  int32_t tolerance;
  if (!stream.ReadChunkHeader(type, value) || !stream.ReadLong(flags) ||
      !stream.ReadLong(tolerance) || !stream.EndReadChunk(value)) {
    return false;
  }
  m_tolerance = tolerance;
  if (!(flags & SHAPEFLAG_GEOMETRY)) return true;
  foundation::CountedRef<C3DNamedObject> object;
  if (!ReadSceneObject(stream, object, SCENEKIND_GEOMETRY)) return false;
  // An object that reads as null still counts as success: the node simply gets no geometry from
  // the stream.
  if (!object) return true;
  // Only geometries are registered under the kind; anything else is no geometry.
  auto* geometry = dynamic_cast<C3DGeometry*>(object.Get());
  if (!geometry) return false;
  m_geometry.Set(geometry);
  return true;
}

// The chain stops at the first write that fails. Without a geometry the flag is 0 and the last
// term is true with nothing written, which matches the early return in Read.
bool C3DShapeNode::Write(C3DChunkStream& stream) const {
  int32_t id;
  return C3DNode::Write(stream) && stream.WriteChunkHeader(SCENETYPE_SHAPENODE, kShapeChunkValue) &&
         stream.WriteLong(m_geometry ? SHAPEFLAG_GEOMETRY : 0u) &&
         stream.WriteLong(static_cast<uint32_t>(m_tolerance)) &&
         stream.EndWriteChunk(SCENETYPE_SHAPENODE) &&
         (!m_geometry || WriteSceneObject(stream, id, *m_geometry));
}

bool C3DShapeNode::Render(C3DRenderState& state) {
  if (!m_geometry) return false;
  const int16_t mode = state.GetMode();
  // A shape whose branch of the graph has neither a surface nor an embedded object is not
  // drawn; it is still measured and released.
  if (state.FindMaterial() || state.FindEmbeddedObject() || mode == RENDERMODE_SIZEQUERY ||
      mode == RENDERMODE_RELEASE) {
    return m_geometry->Render(state);
  }
  return false;
}

bool C3DShapeNode::GetBounds(C3DTraversalState&, C3DBounds& out) {
  if (!m_geometry) return false;
  // The geometry works on the node's cache, and out is assigned only when bounds were found, so a
  // false answer leaves the caller's value alone.
  const int32_t found = m_geometry->GetBounds(m_boundsCache);
  if (found) out = m_boundsCache;
  return found != 0;
}

void C3DShapeNode::SetGeometry(C3DGeometry* geometry) {
  m_geometry.Set(geometry);
}

bool C3DShapeNode::SetTolerance(int32_t tolerance) {
  if (tolerance <= 0) return false;
  m_tolerance = tolerance;
  if (m_geometry) m_geometry->SetTolerance(tolerance);
  return true;
}

C3DExtrudeNode* C3DExtrudeNode::Clone() const {
  return foundation::TryNew<C3DExtrudeNode>(*this).release();
}

// Drops the base's answer: with a tolerance of 5, setting 0 keeps 5 and still returns true, where
// a plain shape node would return false.
bool C3DExtrudeNode::SetTolerance(int32_t tolerance) {
  (void)C3DShapeNode::SetTolerance(tolerance);
  return true;
}

C3DRevolveNode* C3DRevolveNode::Clone() const {
  return foundation::TryNew<C3DRevolveNode>(*this).release();
}

// As for the extrusion, a refused value changes nothing and is not reported.
bool C3DRevolveNode::SetTolerance(int32_t tolerance) {
  (void)C3DShapeNode::SetTolerance(tolerance);
  return true;
}

// Ownership of the new node passes to the caller through release, as it does in the two factories
// below.
C3DNamedObject* CreateShapeNode() {
  return foundation::TryNew<C3DShapeNode>().release();
}

C3DNamedObject* CreateExtrudeNode() {
  return foundation::TryNew<C3DExtrudeNode>().release();
}

C3DNamedObject* CreateRevolveNode() {
  return foundation::TryNew<C3DRevolveNode>().release();
}

}  // namespace scene3d
