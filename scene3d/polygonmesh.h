// The general polygon mesh: vertices and faces, each face an ordered list of vertex indices
// with one face normal. Every other geometry turns itself into meshes before it renders, and
// a mesh is a geometry of its own that a shape node can draw and a scene can store.
//
// Invariants: every face has at least one corner and every index names a vertex (0 <= index
// < vertex count); there is one face normal per face, in face order; the vertex normals are
// either none (the renderer makes them at its first shaded render) or one per vertex. The
// index lists live in the mesh's pool and go with it.
#pragma once

#include <cstdint>

#include "scene3d/bounds.h"
#include "scene3d/polygonlist.h"
#include "scene3d/scenearray.h"
#include "scene3d/scenegeometry.h"
#include "scene3d/vectorarray.h"

namespace scene3d {

// One face: its corners in order, counter-clockwise seen from the front.
struct C3DMeshFace {
  uint16_t count;
  int16_t* indices;
};

class C3DPolygonMesh : public C3DGeometry {
 public:
  // One face normal per face, in one vector array.
  static constexpr uint16_t kMaxFaces = C3DVectorArray::kMaxVectors;
  static constexpr uint16_t kFaceNormalGrowBy = 1024;
  static constexpr uint32_t kFaceCountChunkValue = 2;
  // The chunk of one face (4200).
  static constexpr uint32_t kFaceChunkType = 4200;

  // Empty, a closed solid.
  C3DPolygonMesh();
  explicit C3DPolygonMesh(bool closedSolid);
  // Vertices, normals, bounds and faces copied (into a pool of its own); a copy that runs
  // out of memory while copying faces keeps those copied.
  C3DPolygonMesh(const C3DPolygonMesh& other);
  C3DPolygonMesh& operator=(const C3DPolygonMesh&) = delete;

  C3DPolygonMesh* Clone() const override;
  // The four vector arrays (vertices, vertex normals, face normals, the fourth), the face
  // count chunk, then one chunk per face. A negative face count, a face without corners and
  // an index that names no vertex fail the read. Face normals that do not match the faces
  // are made again from the faces, and vertex normals that do not match the vertices are
  // dropped (the renderer makes them again); the bounds are taken from the vertices.
  [[nodiscard]] bool Read(C3DChunkStream& stream) override;
  [[nodiscard]] bool Write(C3DChunkStream& stream) const override;
  uint32_t GetTypeId() const override { return SCENETYPE_POLYGONMESH; }
  // The empty record, then the mesh's bounds when it has vertices; answers the vertex count.
  [[nodiscard]] int32_t GetBounds(C3DBounds& out) override;
  // By the pass's mode.
  [[nodiscard]] bool Render(C3DRenderState& state) override;
  // 194 bytes for every two faces in three, one polygon per face, the vertex count; false
  // when the pass has no size-query record.
  [[nodiscard]] bool QuerySize(C3DRenderState& state) override;

  // Appends a face and its normal: with three corners or firstThree the normal is (v0 - v1)
  // x (v0 - v2), otherwise the sum of (v(i) - v(i+1)) x (v(i) - v(i+2)) over every corner.
  // False, nothing added, for no corners, an index that names no vertex, a full mesh or
  // when memory runs out.
  [[nodiscard]] bool AddFace(const int16_t* indices, uint16_t count, bool firstThree);
  // Inserts the vertex at the index (the end at most); every face index at or above it moves
  // up by one, so the faces keep their corners. The vertex normals are dropped. False,
  // nothing changed, when the vertices cannot grow.
  [[nodiscard]] bool InsertVertex(uint16_t index, const C3DVector& vertex);
  // Makes room for that many more faces and their normals at once, so that a builder that
  // knows how many it adds does not move the arrays at every face. False when there is no
  // memory for them (faces can still be added one by one).
  [[nodiscard]] bool ReserveFaces(uint32_t more);
  // Forgets the faces and their normals (their index lists stay in the pool).
  void EmptyFaces();
  // Ends the pool's current block and lets the arrays drop their spare room.
  void TrimStorage();

  uint16_t GetVertexCount() const { return m_vertices.GetCount(); }
  uint16_t GetFaceCount() const { return m_faces.GetCount(); }
  const C3DMeshFace& GetFace(uint16_t i) const { return m_faces[i]; }
  C3DVectorArray& Vertices() { return m_vertices; }
  const C3DVectorArray& Vertices() const { return m_vertices; }
  C3DVectorArray& VertexNormals() { return m_vertexNormals; }
  const C3DVectorArray& VertexNormals() const { return m_vertexNormals; }
  C3DVectorArray& FaceNormals() { return m_faceNormals; }
  const C3DVectorArray& FaceNormals() const { return m_faceNormals; }
  const C3DVectorArray& FourthArray() const { return m_fourth; }
  C3DBounds& Bounds() { return m_bounds; }
  const C3DBounds& Bounds() const { return m_bounds; }
  C3DPolygonPool& Pool() { return m_pool; }
  // The size of the pool's blocks: what the builder of the mesh expects its index lists to
  // take.
  void SetPoolBlockSize(uint32_t size) { m_pool.SetBlockSize(size); }

 protected:
  C3DArray<C3DMeshFace, kMaxFaces>& Faces() { return m_faces; }
  // The face normal of the corners, by the rule of AddFace; the indices must name vertices.
  C3DVector FaceNormalOf(const int16_t* indices, uint16_t count, bool firstThree) const;
  // Every index names a vertex (0 <= index < vertex count). A mesh whose faces mark their
  // hidden edges with negative indices checks their absolute values instead, and must then
  // give FaceNormalOf indices that name vertices.
  [[nodiscard]] virtual bool IndicesFit(const int16_t* indices, uint16_t count) const;

 private:
  // Copies the indices into the pool and appends the face; false when memory runs out.
  bool AppendFace(const int16_t* indices, uint16_t count);
  // Brings what was read into the mesh's invariants.
  bool SettleReadMesh();

  C3DPolygonPool m_pool;
  C3DBounds m_bounds;
  C3DVectorArray m_vertices;
  C3DVectorArray m_vertexNormals;
  C3DVectorArray m_faceNormals;
  C3DVectorArray m_fourth;
  C3DArray<C3DMeshFace, kMaxFaces> m_faces;
};

C3DNamedObject* CreatePolygonMesh();

}  // namespace scene3d
