// The line set: straight 3D segments (points 2k and 2k + 1 make segment k) stroked straight
// onto the render context with its current line attributes, in every drawing mode, rather
// than handed on as polygons; and the shape node that draws one, which first makes the fill
// of its embedded object (or the invisible fill) the context's interior fill.
#pragma once

#include <cstdint>

#include "scene3d/bounds.h"
#include "scene3d/node.h"
#include "scene3d/scenegeometry.h"
#include "scene3d/vectorarray.h"

namespace scene3d {

class C3DLineSet final : public C3DGeometry {
 public:
  C3DLineSet() : C3DGeometry(false) {}
  // The points and the bounds; without memory for the points the copy has none.
  C3DLineSet(const C3DLineSet& other);
  C3DLineSet& operator=(const C3DLineSet&) = delete;

  C3DLineSet* Clone() const override;
  // The points as one vector array chunk; the bounds follow them.
  [[nodiscard]] bool Read(C3DChunkStream& stream) override;
  [[nodiscard]] bool Write(C3DChunkStream& stream) const override;
  uint32_t GetTypeId() const override { return SCENETYPE_LINESET; }
  // The point count; the bounds are copied out only when there are points.
  [[nodiscard]] int32_t GetBounds(C3DBounds& out) override;
  // Mode -2 measures; -1 has nothing to release; every other mode strokes the segments in
  // point order (an odd last point is no segment). False without points, or at the first
  // stroke that fails or is cancelled.
  [[nodiscard]] bool Render(C3DRenderState& state) override;
  // 12 bytes a point, no polygons, the point count.
  [[nodiscard]] bool QuerySize(C3DRenderState& state) override;

  // Appends both points and takes them into the bounds; false, nothing changed, when memory
  // runs out or the array is full.
  [[nodiscard]] bool AddSegment(const C3DVector& a, const C3DVector& b);
  // The same with points in the z = 0 plane.
  [[nodiscard]] bool AddSegment2D(double ax, double ay, double bx, double by);

  const C3DVectorArray& GetPoints() const { return m_points; }

 private:
  void RebuildBounds();

  C3DVectorArray m_points;
  C3DBounds m_bounds = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
};

// The node of a line set: a shape node that draws without a surface.
class C3DLineSetNode final : public C3DShapeNode {
 public:
  C3DLineSetNode* Clone() const override;
  uint32_t GetTypeId() const override { return SCENETYPE_LINESETNODE; }
  // False without a geometry; otherwise the context takes (as a copy) the fill of the
  // node's own embedded object, or the invisible fill without one, and the geometry renders.
  [[nodiscard]] bool Render(C3DRenderState& state) override;
  // Any value is accepted and nothing stored.
  [[nodiscard]] bool SetTolerance(int32_t tolerance) override;
};

C3DNamedObject* CreateLineSet();
C3DNamedObject* CreateLineSetNode();

}  // namespace scene3d
