// The scene graph's nodes. Every node carries the matrix that places it in its parent, the
// surface and embedded object it lends to the nodes below it that have none of their own
// (each link holds one reference), and the counters of the last size query. A shape node
// draws one geometry; the extrude and revolve nodes are shape nodes of their own type that
// always accept a tolerance.
//
// Walks render a node only through RenderNode, which keeps the size-query bookkeeping of
// mode -2 in one place.
#pragma once

#include <cstdint>

#include "scene3d/bounds.h"
#include "scene3d/matrix.h"
#include "scene3d/sceneobject.h"

namespace scene3d {

class C3DGeometry;
class C3DRenderState;
class C3DTraversalState;

// What a size query (mode -2) counts of one node: RenderNode hands each node a cleared
// record, and the node's geometry fills it.
struct C3DSizeQuery {
  // Bytes the polygons of a render would take, each with its 36-byte corners.
  int32_t memory = 0;
  int32_t polygons = 0;
  int32_t vertices = 0;
  int32_t fourthCount = 0;
  // 1 when one polygon would need more corners than one memory block holds.
  int32_t overflow = 0;
  int16_t flagA = 0;
  // Geometries that measure set it; once a node has it, it keeps it.
  int16_t flagB = 0;
  // 1 when the geometry could be measured.
  int16_t flagC = 0;
};

class C3DNode : public C3DNamedObject {
 public:
  // The inner chunk of a node's own fields.
  static constexpr uint32_t kNodeChunkValue = 6;
  enum : uint32_t {
    NODEFLAG_SURFACE = 0x1,
    NODEFLAG_EMBEDDED = 0x2,
  };

  C3DNode* Clone() const override = 0;
  // The matrix chunk, the node chunk (flags and stored value), then the surface's and the
  // embedded object's chunks when the flags announce them. A link that reads as null (a
  // dangling back reference) leaves the node without it.
  [[nodiscard]] bool Read(C3DChunkStream& stream) override;
  [[nodiscard]] bool Write(C3DChunkStream& stream) const override;

  // Maps the node's own coordinates into its parent's.
  const C3DMatrix& GetMatrix() const { return m_matrix; }
  C3DMatrix& GetMatrix() { return m_matrix; }
  C3DNamedObject* GetMaterial() const { return m_material.Get(); }
  C3DNamedObject* GetEmbeddedObject() const { return m_embedded.Get(); }
  void SetMaterial(C3DNamedObject* surface) { m_material.Set(surface); }
  void SetEmbeddedObject(C3DNamedObject* object) { m_embedded.Set(object); }
  // A value the node's chunk keeps for its writer; nothing here reads it.
  int16_t GetStoredValue() const { return m_storedValue; }
  void SetStoredValue(int16_t value) { m_storedValue = value; }
  // The sums of the last size query.
  const C3DSizeQuery& GetQueryCounts() const { return m_query; }
  C3DSizeQuery& GetQueryCounts() { return m_query; }

  // Renders the node's content into the pass: straight onto its render context or into its
  // polygon list, by the pass's mode. False when the node drew nothing or failed.
  [[nodiscard]] virtual bool Render(C3DRenderState& state) = 0;
  // The bounds of the node's content in the node's own coordinates (before its matrix);
  // state stands at the node. False when the node has nothing to measure.
  [[nodiscard]] virtual bool GetBounds(C3DTraversalState& state, C3DBounds& out) = 0;
  // GetBounds, with the margin of the node's own surface added to all three vectors.
  [[nodiscard]] virtual bool GetBoundsWithMargin(C3DTraversalState& state, C3DBounds& out);

 protected:
  C3DNode() = default;
  // A copy shares the surface and the embedded object.
  C3DNode(const C3DNode& other) = default;

 private:
  C3DMatrix m_matrix = kIdentity3DMatrix;
  C3DSizeQuery m_query;
  int16_t m_storedValue = 0;
  foundation::CountedRef<C3DNamedObject> m_material;
  foundation::CountedRef<C3DNamedObject> m_embedded;
};

// The one way the scene and the group nodes render a node. In mode -2 it hands the node a
// cleared size-query record for the pass and adds what the node counted to the node's sums;
// the pass's record is the caller's again afterwards.
[[nodiscard]] bool RenderNode(C3DNode& node, C3DRenderState& state);

// The node that draws one geometry, with the tolerance its tessellation works to.
class C3DShapeNode : public C3DNode {
 public:
  static constexpr uint32_t kShapeChunkValue = 8;
  enum : uint32_t {
    SHAPEFLAG_GEOMETRY = 0x1,
  };

  // No geometry, tolerance 1.
  C3DShapeNode();
  // Shares the geometry; copies the bounds cache, the tolerance and its mark.
  C3DShapeNode(const C3DShapeNode& other);
  C3DShapeNode& operator=(const C3DShapeNode&) = delete;
  ~C3DShapeNode() override;

  C3DShapeNode* Clone() const override;
  // The node's fields, then the shape chunk (flags and tolerance) and the geometry's chunk.
  // The tolerance read is kept as it is, without reaching the geometry.
  [[nodiscard]] bool Read(C3DChunkStream& stream) override;
  [[nodiscard]] bool Write(C3DChunkStream& stream) const override;
  uint32_t GetTypeId() const override { return SCENETYPE_SHAPENODE; }
  // The geometry renders when a surface or embedded object stands on the way down, or when
  // the pass only measures or releases; otherwise nothing is drawn and the answer is false.
  [[nodiscard]] bool Render(C3DRenderState& state) override;
  // The geometry's bounds, kept in the bounds cache; false without a geometry.
  [[nodiscard]] bool GetBounds(C3DTraversalState& state, C3DBounds& out) override;

  virtual void SetGeometry(C3DGeometry* geometry);
  // A tolerance of 0 or less is refused (false), the node and its geometry keeping theirs;
  // otherwise it is stored and handed to the geometry.
  [[nodiscard]] virtual bool SetTolerance(int32_t tolerance);

  C3DGeometry* GetGeometry() const;
  int32_t GetTolerance() const { return m_tolerance; }
  // The mark the primitive nodes set whenever their tolerance is set; copies keep it, the
  // stream does not.
  int16_t GetToleranceSetMark() const { return m_toleranceSet; }
  void SetToleranceSetMark(int16_t mark) { m_toleranceSet = mark; }
  const C3DBounds& GetBoundsCache() const { return m_boundsCache; }

 private:
  foundation::CountedRef<C3DGeometry> m_geometry;
  C3DBounds m_boundsCache;
  int32_t m_tolerance = 1;
  int16_t m_toleranceSet = 0;
};

// The shape node of an extrusion: its tolerance is always accepted (and refused values
// leave it as it was).
class C3DExtrudeNode : public C3DShapeNode {
 public:
  C3DExtrudeNode* Clone() const override;
  uint32_t GetTypeId() const override { return SCENETYPE_EXTRUDENODE; }
  [[nodiscard]] bool SetTolerance(int32_t tolerance) override;
};

// The shape node of a revolution, alike.
class C3DRevolveNode : public C3DShapeNode {
 public:
  C3DRevolveNode* Clone() const override;
  uint32_t GetTypeId() const override { return SCENETYPE_REVOLVENODE; }
  [[nodiscard]] bool SetTolerance(int32_t tolerance) override;
};

// The registry's factories: nodes without a geometry, tolerance 1.
C3DNamedObject* CreateShapeNode();
C3DNamedObject* CreateExtrudeNode();
C3DNamedObject* CreateRevolveNode();

}  // namespace scene3d
