// The base of every geometry a shape node draws: a shape in the node's own coordinates that
// renders itself by the pass's mode, measures its bounds, and estimates in the size query
// what a render would produce.
#pragma once

#include <cstdint>

#include "scene3d/bounds.h"
#include "scene3d/sceneobject.h"

namespace scene3d {

class C3DRenderState;

class C3DGeometry : public C3DNamedObject {
 public:
  C3DGeometry* Clone() const override = 0;

  // Whether the geometry's meshes bound a closed solid, whose back faces renderers skip;
  // an open surface is drawn from both sides.
  bool IsClosedSolid() const { return m_closedSolid != 0; }
  void SetClosedSolid(bool closed) { m_closedSolid = closed ? 1 : 0; }
  uint8_t GetReservedFlag() const { return m_reservedFlag; }

  // Fills out with the bounds in the geometry's coordinates; 0 when there is nothing to
  // measure (out is then not meaningful). Meshes answer their vertex count.
  [[nodiscard]] virtual int32_t GetBounds(C3DBounds& out) = 0;
  // The tessellation tolerance handed down by the node; geometries without a tessellation
  // of their own ignore it.
  virtual void SetTolerance(int32_t) {}
  [[nodiscard]] virtual bool Render(C3DRenderState& state) = 0;
  // Fills the pass's size-query record with what a render under the pass's current matrix
  // would produce.
  [[nodiscard]] virtual bool QuerySize(C3DRenderState& state) = 0;

 protected:
  C3DGeometry() = default;
  explicit C3DGeometry(bool closedSolid) : m_closedSolid(closedSolid ? 1 : 0) {}
  C3DGeometry(const C3DGeometry& other) = default;

 private:
  uint8_t m_closedSolid = 1;
  uint8_t m_reservedFlag = 0;
};

}  // namespace scene3d
