// The extrusion: a profile swept from the front face (the profile at z = 0) to the back
// face (the profile scaled in x and y and moved by the depth). The side walls are polygon
// meshes, the two caps of every closed outline (its holes cut out) one marked mesh. The
// parts are kept while the profile's size in the scene stays within the tolerance of the
// last build and the render mode needs no other kind of build.
#pragma once

#include <cstdint>
#include <memory>

#include "geometry/path.h"
#include "scene3d/matrix.h"
#include "scene3d/meshgeometry.h"
#include "scene3d/vector.h"

namespace scene3d {

class C3DExtrudeGeometry final : public C3DMeshGeometry {
 public:
  // The longest ring a wall is built from: its two rings fill one vector array.
  static constexpr uint16_t kMaxRing = 2730;

  // No profile, scales 1, no depth.
  C3DExtrudeGeometry() = default;
  C3DExtrudeGeometry(int32_t tolerance, std::unique_ptr<geometry::Path> contours)
      : C3DMeshGeometry(tolerance, std::move(contours)) {}
  // The settings and the built extents; the parts are shared.
  C3DExtrudeGeometry(const C3DExtrudeGeometry& other) = default;
  C3DExtrudeGeometry& operator=(const C3DExtrudeGeometry&) = delete;

  C3DExtrudeGeometry* Clone() const override;
  // Nothing of the profile or its settings is stored.
  [[nodiscard]] bool Read(C3DChunkStream&) override { return true; }
  [[nodiscard]] bool Write(C3DChunkStream&) const override { return true; }
  uint32_t GetTypeId() const override { return SCENETYPE_EXTRUDEGEOMETRY; }
  // The box of the front and the back face; 0 without a profile.
  [[nodiscard]] int32_t GetBounds(C3DBounds& out) override;
  // What the walls and caps would take: false, all zero, without a profile.
  [[nodiscard]] bool QuerySize(C3DRenderState& state) override;
  [[nodiscard]] bool BuildRun(MeshParts& parts, const C3DVectorArray& run, bool closed) override;
  [[nodiscard]] bool BuildParts(C3DRenderState& state, MeshParts& parts,
                                MarkedParts& markedParts) override;

  // Each lets the parts go.
  void SetDepth(const C3DVector& depth);
  void SetScales(double scaleX, double scaleY);
  const C3DVector& GetDepth() const { return m_depth; }
  double GetScaleX() const { return m_scaleX; }
  double GetScaleY() const { return m_scaleY; }
  // Whether the walls split their quads into triangles: when the scales differ, so the quads
  // would not be flat.
  bool IsTapered() const;
  // The tolerance in profile units for the matrix: how coarsely the curves are flattened
  // so that the scene sees them within the tolerance; at least 1.
  double ProfileTolerance(const C3DMatrix& matrix) const;

 private:
  // The profile's half width and half height after the matrix.
  void ScaledExtents(const C3DMatrix& matrix, double& width, double& height) const;

  double m_scaleX = 1.0;
  double m_scaleY = 1.0;
  C3DVector m_depth = {0, 0, 0};
  double m_builtX = 0.0;
  double m_builtY = 0.0;
};

C3DNamedObject* CreateExtrudeGeometry();

}  // namespace scene3d
