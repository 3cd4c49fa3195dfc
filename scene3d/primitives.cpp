#include "scene3d/primitives.h"

#include "foundation/alloc.h"
#include "scene3d/chunkstream.h"
#include "scene3d/renderstate.h"

namespace scene3d {

namespace {

// The one set of box faces, while a box holds it.
C3DBoxFaces* s_boxFaces = nullptr;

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

}  // namespace

C3DBoxFaces::~C3DBoxFaces() {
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
  for (auto& face : m_faces) face.Set(nullptr);
}

C3DBoxGeometry::C3DBoxGeometry() : C3DGeometry(true) {
  m_faces.Set(C3DBoxFaces::Shared());
}

C3DBoxGeometry::C3DBoxGeometry(const C3DBoxGeometry& other) : C3DGeometry(other) {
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
  // The box's faces come from its tessellation, which this library does not carry yet; only
  // the size query is answered.
  if (state.GetMode() == RENDERMODE_SIZEQUERY) return QuerySize(state);
  return false;
}

bool C3DBoxGeometry::QuerySize(C3DRenderState& state) {
  return FillSizeQuery(state, 582, 6, 24);
}

C3DPyramidGeometry::C3DPyramidGeometry(int32_t sides) : C3DGeometry(true), m_sides(sides) {}

C3DPyramidGeometry::C3DPyramidGeometry(const C3DPyramidGeometry& other)
    : C3DGeometry(other), m_sides(other.m_sides) {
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
      // The parts come from the pyramid's tessellation, which this library does not carry
      // yet: nothing is drawn.
      return false;
  }
}

bool C3DPyramidGeometry::QuerySize(C3DRenderState& state) {
  // In 64 bits and clamped: a side count from a file may be anything.
  const int64_t n = m_sides;
  const auto clamp = [](int64_t v) {
    return static_cast<int32_t>(v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : v));
  };
  return FillSizeQuery(state, clamp((36 * n + 50) + (36 * 3 + 50) * (n / 2)), clamp(n + 1),
                       clamp(4 * n));
}

C3DBoxNode* C3DBoxNode::Clone() const {
  return foundation::TryNew<C3DBoxNode>(*this).release();
}

C3DPyramidNode* C3DPyramidNode::Clone() const {
  return foundation::TryNew<C3DPyramidNode>(*this).release();
}

C3DNamedObject* CreateBoxGeometry() {
  return foundation::TryNew<C3DBoxGeometry>().release();
}

C3DNamedObject* CreatePyramidGeometry() {
  return foundation::TryNew<C3DPyramidGeometry>().release();
}

C3DNamedObject* CreateBoxNode() {
  auto node = foundation::TryNew<C3DBoxNode>();
  if (!node) return nullptr;
  (void)node->C3DShapeNode::SetTolerance(4);
  auto box = foundation::TryNew<C3DBoxGeometry>();
  if (!box) return nullptr;
  node->SetGeometry(box.release());
  return node.release();
}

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
