// The marked mesh: a polygon mesh whose faces come in pairs of lists, the even list a face
// whose negative indices (-i for vertex i) start edges that are not outlined, the odd list
// the lines that join its contours. The extrusion keeps its caps in one; it is never stored
// on its own (its type id 0 has no factory).
#pragma once

#include <cstdint>

#include "scene3d/polygonmesh.h"

namespace scene3d {

class C3DMarkedMesh final : public C3DPolygonMesh {
 public:
  C3DMarkedMesh() = default;
  C3DMarkedMesh(const C3DMarkedMesh& other) = default;
  C3DMarkedMesh& operator=(const C3DMarkedMesh&) = delete;

  C3DMarkedMesh* Clone() const override;
  // Nothing is read or written.
  [[nodiscard]] bool Read(C3DChunkStream&) override { return true; }
  [[nodiscard]] bool Write(C3DChunkStream&) const override { return true; }
  uint32_t GetTypeId() const override { return 0; }
  [[nodiscard]] bool Render(C3DRenderState& state) override;
  // 36 bytes for every two vertices and 60 more, one polygon per face, the vertex count.
  [[nodiscard]] bool QuerySize(C3DRenderState& state) override;

 protected:
  // Indices are taken by absolute value.
  [[nodiscard]] bool IndicesFit(const int16_t* indices, uint16_t count) const override;
};

// Every vertex normal the unit sum of the face normals of the faces that use the vertex
// (indices by absolute value); false, the normals left as they were, when memory runs out.
[[nodiscard]] bool ComputeVertexNormals(C3DPolygonMesh& mesh);

}  // namespace scene3d
