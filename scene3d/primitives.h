// The unit box and the unit pyramid, both centred on the origin in the cube from -0.5 to
// 0.5, with the shape nodes that carry them. Their meshes are made by their tessellation at
// the first render; the box's six face meshes are shared by every box of the process.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/sharedobject.h"
#include "scene3d/node.h"
#include "scene3d/polygonmesh.h"
#include "scene3d/scenegeometry.h"

namespace scene3d {

// The face meshes every box shares. Boxes hold it counted: the meshes go with the last box,
// and a box that goes does not take faces from the others.
class C3DBoxFaces final : public foundation::CSharedObject {
 public:
  static constexpr uint16_t kFaceCount = 6;

  C3DBoxFaces() = default;
  ~C3DBoxFaces() override;
  // There is one set per process: it is not copied.
  C3DBoxFaces* Clone() const override { return nullptr; }

  // The set the boxes hold now; a new, empty one when no box holds one. Null when memory
  // runs out.
  static C3DBoxFaces* Shared();
  // The set the boxes hold now, or null when there is none.
  static C3DBoxFaces* Current();

  foundation::CountedRef<C3DPolygonMesh>& Face(uint16_t i) { return m_faces[i]; }
  // Lets the meshes go; they are made again at the next render.
  void ReleaseFaces();

 private:
  foundation::CountedRef<C3DPolygonMesh> m_faces[kFaceCount];
};

class C3DBoxGeometry final : public C3DGeometry {
 public:
  C3DBoxGeometry();
  C3DBoxGeometry(const C3DBoxGeometry& other);
  C3DBoxGeometry& operator=(const C3DBoxGeometry&) = delete;

  C3DBoxGeometry* Clone() const override;
  // The payload is empty.
  [[nodiscard]] bool Read(C3DChunkStream&) override { return true; }
  [[nodiscard]] bool Write(C3DChunkStream&) const override { return true; }
  uint32_t GetTypeId() const override { return SCENETYPE_BOXGEOMETRY; }
  // The unit cube; answers 1.
  [[nodiscard]] int32_t GetBounds(C3DBounds& out) override;
  [[nodiscard]] bool Render(C3DRenderState& state) override;
  // 582 bytes, 6 polygons, 24 vertices, whatever the matrix.
  [[nodiscard]] bool QuerySize(C3DRenderState& state) override;

  // The face meshes this box shares; null when memory ran out at its construction.
  C3DBoxFaces* GetFaces() const { return m_faces.Get(); }

 private:
  foundation::CountedRef<C3DBoxFaces> m_faces;
};

class C3DPyramidGeometry final : public C3DGeometry {
 public:
  static constexpr uint32_t kChunkValue = 4;

  explicit C3DPyramidGeometry(int32_t sides = 4);
  // The side count and the same part meshes; a copy short of memory has no parts.
  C3DPyramidGeometry(const C3DPyramidGeometry& other);
  C3DPyramidGeometry& operator=(const C3DPyramidGeometry&) = delete;

  C3DPyramidGeometry* Clone() const override;
  // The side count in a chunk of its own; the parts are not stored.
  [[nodiscard]] bool Read(C3DChunkStream& stream) override;
  [[nodiscard]] bool Write(C3DChunkStream& stream) const override;
  uint32_t GetTypeId() const override { return SCENETYPE_PYRAMIDGEOMETRY; }
  // The unit cube whatever the side count; answers 1.
  [[nodiscard]] int32_t GetBounds(C3DBounds& out) override;
  // The side count; a changed count lets the parts go.
  void SetTolerance(int32_t sides) override;
  [[nodiscard]] bool Render(C3DRenderState& state) override;
  // (36 N + 50) + (36 x 3 + 50) x (N / 2) bytes, N + 1 polygons, 4 N vertices.
  [[nodiscard]] bool QuerySize(C3DRenderState& state) override;

  int32_t GetSideCount() const { return m_sides; }
  using Parts = std::vector<foundation::CountedRef<C3DPolygonMesh>>;
  Parts& GetParts() { return m_parts; }

 private:
  int32_t m_sides;
  Parts m_parts;
};

// Shape nodes of a box and of a pyramid: their tolerance is fixed at creation, and every
// later value is refused.
class C3DBoxNode final : public C3DShapeNode {
 public:
  C3DBoxNode* Clone() const override;
  uint32_t GetTypeId() const override { return SCENETYPE_BOXNODE; }
  [[nodiscard]] bool SetTolerance(int32_t) override { return false; }
};

class C3DPyramidNode final : public C3DShapeNode {
 public:
  C3DPyramidNode* Clone() const override;
  uint32_t GetTypeId() const override { return SCENETYPE_PYRAMIDNODE; }
  [[nodiscard]] bool SetTolerance(int32_t) override { return false; }
};

C3DNamedObject* CreateBoxGeometry();
C3DNamedObject* CreatePyramidGeometry();
// Nodes of tolerance 4 with a new geometry: the pyramid's side count is the tolerance.
C3DNamedObject* CreateBoxNode();
C3DNamedObject* CreatePyramidNode();

}  // namespace scene3d
