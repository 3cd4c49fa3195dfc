// The unit primitives (cone, cylinder, sphere, box and pyramid), all centred on the origin in
// the cube from -0.5 to 0.5, with the shape nodes that carry them. Their meshes are made by
// their tessellation at the first render in a drawing mode and kept as their parts; the
// box's six face meshes are shared by every box of the process.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/sharedobject.h"
#include "scene3d/node.h"
#include "scene3d/polygonmesh.h"
#include "scene3d/scenegeometry.h"
#include "scene3d/tessellation.h"

namespace scene3d {

// The cone, the cylinder and the sphere: their one setting is the tolerance their
// tessellation works to, and their parts are built for the segment count that the size they
// are drawn at gives. Copies share the parts until either rebuilds.
class C3DRoundPrimitive : public C3DGeometry {
 public:
  static constexpr uint32_t kChunkValue = 4;

  C3DRoundPrimitive& operator=(const C3DRoundPrimitive&) = delete;

  C3DRoundPrimitive* Clone() const override = 0;
  // The tolerance in a chunk of its own, taken as it stands.
  [[nodiscard]] bool Read(C3DChunkStream& stream) override;
  [[nodiscard]] bool Write(C3DChunkStream& stream) const override;
  // The unit cube; answers 1.
  [[nodiscard]] int32_t GetBounds(C3DBounds& out) override;
  // A changed value lets the parts go.
  void SetTolerance(int32_t tolerance) override;
  // -1 releases the parts, -2 measures; the drawing modes build the parts when the segment
  // count changed (or there are none) and render them in order.
  [[nodiscard]] bool Render(C3DRenderState& state) override;
  [[nodiscard]] bool QuerySize(C3DRenderState& state) override;

  int32_t GetTolerance() const { return m_tolerance; }
  // The segments of the parts built last.
  int32_t GetSegmentCount() const { return m_segments; }
  const C3DMeshParts& GetParts() const { return m_parts; }
  void ReleaseParts() { m_parts.clear(); }
  // The segments of a render under the matrix.
  int32_t SegmentCountFor(const C3DMatrix& matrix) const {
    return PrimitiveSegmentCount(matrix, m_tolerance, IsSphere());
  }

 protected:
  explicit C3DRoundPrimitive(int32_t tolerance) : C3DGeometry(true), m_tolerance(tolerance) {}
  // The tolerance and segment count, sharing the parts; a copy short of memory has none.
  C3DRoundPrimitive(const C3DRoundPrimitive& other);

  virtual bool IsSphere() const { return false; }
  // Builds the parts for n segments.
  [[nodiscard]] virtual bool Tessellate(int32_t n, C3DMeshParts& parts) const = 0;
  // The size query's memory for n segments.
  virtual int32_t QueryMemory(int32_t n) const = 0;
  virtual int32_t QueryPolygons(int32_t n) const = 0;
  virtual int32_t QueryVertices(int32_t n) const = 0;

 private:
  int32_t m_tolerance;
  int32_t m_segments = 0;
  C3DMeshParts m_parts;
};

class C3DConeGeometry final : public C3DRoundPrimitive {
 public:
  explicit C3DConeGeometry(int32_t tolerance = 1) : C3DRoundPrimitive(tolerance) {}
  C3DConeGeometry* Clone() const override;
  uint32_t GetTypeId() const override { return SCENETYPE_CONEGEOMETRY; }

 private:
  bool Tessellate(int32_t n, C3DMeshParts& parts) const override;
  int32_t QueryMemory(int32_t n) const override;
  int32_t QueryPolygons(int32_t n) const override { return n + 1; }
  int32_t QueryVertices(int32_t n) const override { return 4 * n; }
};

class C3DCylinderGeometry final : public C3DRoundPrimitive {
 public:
  explicit C3DCylinderGeometry(int32_t tolerance = 1) : C3DRoundPrimitive(tolerance) {}
  C3DCylinderGeometry* Clone() const override;
  uint32_t GetTypeId() const override { return SCENETYPE_CYLINDERGEOMETRY; }

 private:
  bool Tessellate(int32_t n, C3DMeshParts& parts) const override;
  int32_t QueryMemory(int32_t n) const override;
  int32_t QueryPolygons(int32_t n) const override { return n + 2; }
  int32_t QueryVertices(int32_t n) const override { return 6 * n; }
};

// The sphere keeps one mesh, its only part.
class C3DSphereGeometry final : public C3DRoundPrimitive {
 public:
  explicit C3DSphereGeometry(int32_t tolerance = 1) : C3DRoundPrimitive(tolerance) {}
  C3DSphereGeometry* Clone() const override;
  uint32_t GetTypeId() const override { return SCENETYPE_SPHEREGEOMETRY; }
  C3DPolygonMesh* GetMesh() const { return GetParts().empty() ? nullptr : GetParts()[0].Get(); }

 private:
  bool IsSphere() const override { return true; }
  bool Tessellate(int32_t n, C3DMeshParts& parts) const override;
  int32_t QueryMemory(int32_t n) const override;
  int32_t QueryPolygons(int32_t n) const override { return 2 * n * n; }
  int32_t QueryVertices(int32_t n) const override { return 8 * n * n; }
};

// The shape nodes of the three: setting a tolerance (refused values keep the old one) marks
// it set and gives a node without a geometry a new primitive of its kind; it always answers
// true.
class C3DConeNode final : public C3DShapeNode {
 public:
  C3DConeNode* Clone() const override;
  uint32_t GetTypeId() const override { return SCENETYPE_CONENODE; }
  [[nodiscard]] bool SetTolerance(int32_t tolerance) override;
};

class C3DCylinderNode final : public C3DShapeNode {
 public:
  C3DCylinderNode* Clone() const override;
  uint32_t GetTypeId() const override { return SCENETYPE_CYLINDERNODE; }
  [[nodiscard]] bool SetTolerance(int32_t tolerance) override;
};

class C3DSphereNode final : public C3DShapeNode {
 public:
  C3DSphereNode* Clone() const override;
  uint32_t GetTypeId() const override { return SCENETYPE_SPHERENODE; }
  [[nodiscard]] bool SetTolerance(int32_t tolerance) override;
};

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
  // -1 lets the shared faces go (for every box), -2 measures; the drawing modes build the
  // shared faces when there are none and render them.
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
  // -1 lets the parts go, -2 measures; the drawing modes build the parts when there are
  // none and render them.
  [[nodiscard]] bool Render(C3DRenderState& state) override;
  // (36 N + 50) + (36 x 3 + 50) x (N / 2) bytes, N + 1 polygons, 4 N vertices.
  [[nodiscard]] bool QuerySize(C3DRenderState& state) override;

  int32_t GetSideCount() const { return m_sides; }
  using Parts = C3DMeshParts;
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

// Primitives of tolerance 1; nodes with a primitive of tolerance 1.
C3DNamedObject* CreateConeGeometry();
C3DNamedObject* CreateCylinderGeometry();
C3DNamedObject* CreateSphereGeometry();
C3DNamedObject* CreateConeNode();
C3DNamedObject* CreateCylinderNode();
C3DNamedObject* CreateSphereNode();
C3DNamedObject* CreateBoxGeometry();
C3DNamedObject* CreatePyramidGeometry();
// Nodes of tolerance 4 with a new geometry: the pyramid's side count is the tolerance.
C3DNamedObject* CreateBoxNode();
C3DNamedObject* CreatePyramidNode();

}  // namespace scene3d
