// The revolution: every outer contour of a profile, moved off the y axis by the radius
// offset, turned about the axis through the sweep angle (x the distance from the axis, y
// the height). An open contour is closed through the axis. The segment count around the
// axis follows from the tolerance and the size the geometry is drawn at; the parts are kept
// while it stays the same.
#pragma once

#include <cstdint>
#include <memory>

#include "geometry/path.h"
#include "scene3d/matrix.h"
#include "scene3d/meshgeometry.h"

namespace scene3d {

class C3DRevolveGeometry final : public C3DMeshGeometry {
 public:
  // The longest ring the meshes hold, and the most index data (12 bytes a ring point and
  // segment, with four points to spare) a revolution may make.
  static constexpr uint16_t kMaxRing = 5459;
  static constexpr int32_t kMaxIndexData = 65536;
  // How often a profile too large for its segment count is tried again, each time with one
  // tolerance more, before the build gives up.
  static constexpr int32_t kCoarserAttempts = 4;

  // No profile, no sweep, on the axis.
  C3DRevolveGeometry() = default;
  C3DRevolveGeometry(int32_t tolerance, std::unique_ptr<geometry::Path> contours)
      : C3DMeshGeometry(tolerance, std::move(contours)) {}
  C3DRevolveGeometry(const C3DRevolveGeometry& other) = default;
  C3DRevolveGeometry& operator=(const C3DRevolveGeometry&) = delete;

  C3DRevolveGeometry* Clone() const override;
  // Nothing of the profile or its settings is stored.
  [[nodiscard]] bool Read(C3DChunkStream&) override { return true; }
  [[nodiscard]] bool Write(C3DChunkStream&) const override { return true; }
  uint32_t GetTypeId() const override { return SCENETYPE_REVOLVEGEOMETRY; }
  // The box the turned profile sweeps through; 0 without a profile.
  [[nodiscard]] int32_t GetBounds(C3DBounds& out) override;
  // What the surfaces would take: false, all zero, without a profile.
  [[nodiscard]] bool QuerySize(C3DRenderState& state) override;
  [[nodiscard]] bool BuildRun(MeshParts& parts, const C3DVectorArray& run, bool closed) override;
  [[nodiscard]] bool BuildParts(C3DRenderState& state, MeshParts& parts,
                                MarkedParts& markedParts) override;

  // Each lets the parts go.
  void SetSweepAngle(double radians);
  void SetRadiusOffset(double offset);
  double GetSweepAngle() const { return m_sweep; }
  double GetRadiusOffset() const { return m_radiusOffset; }
  // The segments around the axis under the matrix for the tolerance: even, from 8 to the
  // most the meshes could hold.
  int32_t SegmentCount(const C3DMatrix& matrix, double tolerance) const;

 private:
  double m_sweep = 0.0;
  double m_radiusOffset = 0.0;
};

C3DNamedObject* CreateRevolveGeometry();

}  // namespace scene3d
