/*
 * Meshes are built, copied, stored and read back here as vertices plus faces, with index lists
 * that live in the mesh's own pool. Vertices must be present before the faces that use them,
 * because AddFace checks the indices and computes the normal from the vertices at once. Faces and
 * face normals are parallel arrays, so the steps that add a face undo the normal when the face
 * fails. Read fills the arrays straight from the stream, then SettleReadMesh replaces or drops
 * what does not match and takes new bounds.
 */
#include "scene3d/polygonmesh.h"

#include <cstring>

#include "foundation/alloc.h"
#include "foundation/byteorder.h"
#include "scene3d/chunkstream.h"
#include "scene3d/node.h"
#include "scene3d/renderstate.h"

namespace scene3d {

namespace {

// (a - b) x (a - c).
C3DVector CornerCross(const C3DVector& a, const C3DVector& b, const C3DVector& c) {
  const C3DVector ab = {a.x - b.x, a.y - b.y, a.z - b.z};
  const C3DVector ac = {a.x - c.x, a.y - c.y, a.z - c.z};
  C3DVector n;
  // The result is not normalised: its length is twice the triangle's area. Corners (0,0,0),
  // (1,0,0), (0,1,0) give (0,0,1), so counter-clockwise corners point the normal at the viewer.
  CrossProduct(ab, ac, n);
  return n;
}

// The little-endian 16-bit values read into the array, in place.
void DecodeShorts(int16_t* values, uint16_t count) {
  auto* bytes = reinterpret_cast<const uint8_t*>(values);
  for (uint16_t k = 0; k < count; ++k) {
    // Source and target are the same memory. Element k occupies bytes 2k and 2k + 1, which are
    // read before they are overwritten, so later elements are still raw when their turn comes.
    // Bytes 34 12 (hex) become 0x1234 on any machine.
    values[k] = static_cast<int16_t>(foundation::Le16(bytes + 2 * k));
  }
}

}  // namespace

C3DPolygonMesh::C3DPolygonMesh() : C3DPolygonMesh(true) {}

C3DPolygonMesh::C3DPolygonMesh(bool closedSolid) : C3DGeometry(closedSolid) {
  SetEmptyBounds(m_bounds);
  m_faceNormals.SetGrowBy(kFaceNormalGrowBy);
}

C3DPolygonMesh::C3DPolygonMesh(const C3DPolygonMesh& other)
    : C3DGeometry(other), m_bounds(other.m_bounds) {
  m_faceNormals.SetGrowBy(kFaceNormalGrowBy);
  // The vertex data first: faces without their vertices would name nothing.
  if (!m_vertices.CopyFrom(other.m_vertices) || !m_vertexNormals.CopyFrom(other.m_vertexNormals) ||
      !m_fourth.CopyFrom(other.m_fourth)) {
    // The copy ends up without vertices or faces. The copied bounds remain, but GetBounds ignores
    // them while there are no vertices.
    m_vertices.Free();
    m_vertexNormals.Free();
    m_fourth.Free();
    return;
  }
  for (uint16_t i = 0; i < other.GetFaceCount(); ++i) {
    const C3DMeshFace& face = other.m_faces[i];
    if (!m_faceNormals.SetAtGrow(i, other.m_faceNormals[i])) break;
    if (!AppendFace(face.indices, face.count)) {
      // The normal went in first, so it is taken out again to keep one normal per face.
      m_faceNormals.RemoveAt(i);
      break;
    }
  }
  m_pool.TrimPool();
}

C3DPolygonMesh* C3DPolygonMesh::Clone() const {
  // The caller owns the clone. Running out of memory inside the copy constructor yields a shorter
  // or empty mesh, not null, so compare the counts where completeness matters.
  return foundation::TryNew<C3DPolygonMesh>(*this).release();
}

bool C3DPolygonMesh::IndicesFit(const int16_t* indices, uint16_t count) const {
  const uint16_t vertices = m_vertices.GetCount();
  for (uint16_t k = 0; k < count; ++k) {
    if (indices[k] < 0 || indices[k] >= vertices) return false;
  }
  return true;
}

bool C3DPolygonMesh::AppendFace(const int16_t* indices, uint16_t count) {
  // The caller's array may go away after the call. A count of 0 fails here, since the pool answers
  // null for 0 bytes.
  auto* copy = static_cast<int16_t*>(m_pool.PoolAlloc(size_t{count} * sizeof(int16_t)));
  if (!copy) return false;
  std::memcpy(copy, indices, size_t{count} * sizeof(int16_t));
  return m_faces.Append({count, copy});
}

C3DVector C3DPolygonMesh::FaceNormalOf(const int16_t* indices, uint16_t count,
                                       bool firstThree) const {
  const C3DVector* v = m_vertices.Data();
  // A marked face's hidden edges start at negative indices: the vertex is the absolute value.
  const auto corner = [&](uint32_t i) -> const C3DVector& {
    // The modulo wraps past the last corner: with four corners, i = 3 uses corners 3, 0 and 1. The
    // count must not be 0.
    const int32_t index = indices[i % count];
    return v[index < 0 ? -index : index];
  };
  // For a triangle the three terms of the sum below are equal, so one gives the same direction at
  // a third of the length.
  if (count == 3 || (firstThree && count >= 3)) return CornerCross(corner(0), corner(1), corner(2));
  C3DVector sum = {0, 0, 0};
  for (uint32_t i = 0; i < count; ++i) {
    // A unit square adds four terms of (0,0,1) to (0,0,4). Summing still gives a direction when
    // the first three corners lie on one line. Faces of one or two corners get a zero normal.
    const C3DVector n = CornerCross(corner(i), corner(i + 1), corner(i + 2));
    sum = {sum.x + n.x, sum.y + n.y, sum.z + n.z};
  }
  return sum;
}

bool C3DPolygonMesh::AddFace(const int16_t* indices, uint16_t count, bool firstThree) {
  const uint16_t face = m_faces.GetCount();
  // The index check must precede FaceNormalOf, which reads the vertices without checking.
  if (count == 0 || face >= kMaxFaces || !IndicesFit(indices, count)) return false;
  if (!m_faceNormals.SetAtGrow(face, FaceNormalOf(indices, count, firstThree))) return false;
  if (!AppendFace(indices, count)) {
    m_faceNormals.RemoveAt(face);
    return false;
  }
  return true;
}

bool C3DPolygonMesh::InsertVertex(uint16_t index, const C3DVector& vertex) {
  if (index > m_vertices.GetCount()) index = m_vertices.GetCount();
  // The faces are renumbered after the vertex is in, so a failed insertion leaves them untouched.
  if (!m_vertices.InsertAt(index, vertex)) return false;
  for (C3DMeshFace& face : m_faces) {
    for (uint16_t k = 0; k < face.count; ++k) {
      // Inserting at 2 turns a face 0, 2, 3 into 0, 3, 4. An insertion at the end shifts nothing,
      // as no face names that index yet.
      if (face.indices[k] >= index) ++face.indices[k];
    }
  }
  // One normal per vertex no longer holds; the renderer makes them again.
  m_vertexNormals.Free();
  return true;
}

void C3DPolygonMesh::EmptyFaces() {
  m_faces.Free();
  m_faceNormals.Free();
}

bool C3DPolygonMesh::ReserveFaces(uint32_t more) {
  // The sum is made in 32 bits and capped, so a count that passes 16 bits is cut to the limit
  // instead of wrapping in the casts below.
  uint32_t total = uint32_t{m_faces.GetCount()} + more;
  if (total > kMaxFaces) total = kMaxFaces;
  return m_faces.Reserve(static_cast<uint16_t>(total)) &&
         m_faceNormals.Reserve(static_cast<uint16_t>(total));
}

void C3DPolygonMesh::TrimStorage() {
  m_pool.TrimPool();
  m_faceNormals.SetGrowBy(m_faces.GetCount());
  (void)m_faceNormals.FreeExtra();
  (void)m_faces.FreeExtra();
  (void)m_vertices.FreeExtra();
}

int32_t C3DPolygonMesh::GetBounds(C3DBounds& out) {
  SetEmptyBounds(out);
  // Bounds left from earlier vertices are not reported once the vertices are gone.
  if (m_vertices.GetCount() > 0) out = m_bounds;
  return m_vertices.GetCount();
}

bool C3DPolygonMesh::QuerySize(C3DRenderState& state) {
  C3DSizeQuery* query = state.GetSizeQuery();
  if (!query) return false;
  const int32_t faces = m_faces.GetCount();
  // Multiplying before the integer division keeps the fraction: 10 faces give 20 / 3 = 6, so 6 *
  // 194 = 1164 bytes. A single face counts as 0.
  query->memory = (50 + 36 * 4) * (2 * faces / 3);
  query->polygons = faces;
  query->vertices = m_vertices.GetCount();
  query->flagA = 0;
  query->flagB = 1;
  query->flagC = 1;
  return true;
}

bool C3DPolygonMesh::Write(C3DChunkStream& stream) const {
  // Read expects exactly this order of arrays and chunks, so the two must change together.
  if (!m_vertices.Write(stream) || !m_vertexNormals.Write(stream) || !m_faceNormals.Write(stream) ||
      !m_fourth.Write(stream) ||
      !stream.WriteChunkHeader(SCENETYPE_POLYGONMESH, kFaceCountChunkValue) ||
      !stream.WriteShort(m_faces.GetCount()) || !stream.EndWriteChunk(SCENETYPE_POLYGONMESH)) {
    return false;
  }
  for (const C3DMeshFace& face : m_faces) {
    // The chunk value is the byte length: two for the corner count and two per index, so four
    // corners give 10.
    if (!stream.WriteChunkHeader(kFaceChunkType, uint32_t{face.count} * 2 + 2) ||
        !stream.WriteShort(face.count)) {
      return false;
    }
    for (uint16_t k = 0; k < face.count; ++k) {
      if (!stream.WriteShort(static_cast<uint16_t>(face.indices[k]))) return false;
    }
    if (!stream.EndWriteChunk(kFaceChunkType)) return false;
  }
  return true;
}

bool C3DPolygonMesh::Read(C3DChunkStream& stream) {
  uint32_t type;
  uint32_t value;
  int16_t faceCount;
  // The arrays are read into the mesh itself, so a failed read leaves it partly replaced.
  if (!m_vertices.Read(stream) || !m_vertexNormals.Read(stream) || !m_faceNormals.Read(stream) ||
      !m_fourth.Read(stream) || !stream.ReadChunkHeader(type, value) ||
      !stream.ReadShort(faceCount) || !stream.EndReadChunk(value)) {
    return false;
  }
  // The faces are read one by one: the count sizes nothing, and each needs its own bytes.
  if (faceCount < 0 || faceCount > kMaxFaces) return false;
  EmptyFaces();
  bool ok = true;
  for (int16_t i = 0; i < faceCount && ok; ++i) {
    int16_t count;
    ok = stream.ReadChunkHeader(type, value) && stream.ReadShort(count) && count > 0;
    if (!ok) break;
    const size_t bytes = size_t(count) * sizeof(int16_t);
    // More than 16383 corners exceed the default block size and get a block of their own.
    auto* indices = static_cast<int16_t*>(m_pool.PoolAlloc(bytes));
    // The indices arrive as raw bytes, not through ReadShort, and need decoding before IndicesFit
    // can judge them.
    ok = indices != nullptr && stream.Port().Read(indices, static_cast<uint32_t>(bytes));
    if (ok) DecodeShorts(indices, static_cast<uint16_t>(count));
    // Every index must name a vertex: a face past its mesh's vertices would reach memory
    // that is no vertex.
    ok = ok && stream.EndReadChunk(value) && IndicesFit(indices, static_cast<uint16_t>(count)) &&
         m_faces.Append({static_cast<uint16_t>(count), indices});
  }
  m_pool.TrimPool();
  return ok && SettleReadMesh();
}

bool C3DPolygonMesh::SettleReadMesh() {
  const uint16_t faces = m_faces.GetCount();
  // Just the counts are compared: stored normals that match in number are kept as they are.
  if (m_faceNormals.GetCount() != faces) {
    // The stream's face normals do not belong to these faces: they are made again.
    if (!m_faceNormals.SetSize(faces)) return false;
    for (uint16_t i = 0; i < faces; ++i) {
      // The stream does not say which faces were added with firstThree, so faces of more than
      // three corners get the summed normal here.
      m_faceNormals[i] = FaceNormalOf(m_faces[i].indices, m_faces[i].count, false);
    }
  }
  if (m_vertexNormals.GetCount() != m_vertices.GetCount()) m_vertexNormals.Free();
  // Write stores no bounds, so they are worked out afresh from the vertices.
  SetEmptyBounds(m_bounds);
  BoundsFromPoints(m_vertices.Data(), m_vertices.GetCount(), m_bounds);
  return true;
}

C3DNamedObject* CreatePolygonMesh() {
  // The caller owns the mesh, which starts empty and as a closed solid.
  return foundation::TryNew<C3DPolygonMesh>().release();
}

}  // namespace scene3d
