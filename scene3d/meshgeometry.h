// The base of the geometries built from a 2D profile (the extrusion and the revolution): a
// path of contours in drawing units that the geometry turns on demand into parts, counted
// references to the meshes it renders. The parts are built for a tolerance (or segment
// count) and a render mode, kept until a setting changes, a release pass or a failed build,
// and shared by copies.
//
// After construction every piece of the contours is a polyline or polygon or a poly-Bezier.
// A geometry read from a stream has no contours (the stream keeps none) and builds nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "geometry/bounds.h"
#include "geometry/path.h"
#include "geometry/pointlist.h"
#include "scene3d/scenegeometry.h"

namespace scene3d {

class C3DMarkedMesh;
class C3DPolygonMesh;
class C3DVectorArray;

class C3DMeshGeometry : public C3DGeometry {
 public:
  using MeshParts = std::vector<foundation::CountedRef<C3DPolygonMesh>>;
  // The cap meshes of an extrusion.
  using MarkedParts = std::vector<foundation::CountedRef<C3DMarkedMesh>>;
  // One outer contour and its holes, as piece numbers of the contours, the outer first.
  using ContourGroup = std::vector<int32_t>;
  // The groups of one figure of the profile.
  using FigureGroups = std::vector<ContourGroup>;

  C3DMeshGeometry* Clone() const override = 0;

  // -1 releases the parts and the groups; -2 groups the contours, checks them for crossings
  // (once, while the switch is on) and measures; the drawing modes build the parts the pass
  // needs and render the meshes, then the cap meshes. A profile of one point draws nothing.
  [[nodiscard]] bool Render(C3DRenderState& state) override;

  // Hands the value on when it differs from the stored one: the parts built for the old one
  // are released.
  void SetTolerance(int32_t tolerance) override;
  int32_t GetTolerance() const { return m_tolerance; }

  // Releases both part arrays; the contour groups stay.
  void ClearMeshParts();
  // Releases both part arrays and the contour groups.
  void ReleaseMeshParts();
  // Sorts the contours into figures (a piece with the start-of-figure mark begins one; the
  // first piece always does) and each figure's contours into outer contours, each with the
  // holes it holds. A contour inside an odd number of others is a hole and goes to the
  // outer contour nearest it; a hole no outer contour holds is left out. False, no groups,
  // when memory runs out.
  [[nodiscard]] bool GroupContours();
  // Groups the contours when they are not grouped and builds the parts for the pass; a
  // failed build leaves no parts.
  void EnsureMeshParts(C3DRenderState& state);

  // Builds one mesh from one run of profile points and appends it to the parts.
  [[nodiscard]] virtual bool BuildRun(MeshParts& parts, const C3DVectorArray& run, bool closed) = 0;
  // Builds every part for the pass.
  [[nodiscard]] virtual bool BuildParts(C3DRenderState& state, MeshParts& parts,
                                        MarkedParts& markedParts) = 0;

  // Appends to an empty array the points of a contour that matter, as (x, y, 0): the first
  // and the last always, and each other one that lies a unit or more off the line from the
  // last point kept to the point after it. count (from first, within the list) should be 2
  // or more. False when the array cannot take a point.
  [[nodiscard]] static bool AppendProfilePoints(const geometry::PointList& points, uint16_t first,
                                                uint16_t count, C3DVectorArray& out);
  // Splits a ring of profile points at its creases (corners whose edges meet at less than
  // 120 degrees) and builds each smooth run open with BuildRun; a closed ring (closed and
  // the geometry a closed solid) with no crease or one is built whole, closed as the
  // geometry is. Stops at the first run that fails and answers its result; false for fewer
  // than two points.
  [[nodiscard]] bool BuildSmoothRuns(MeshParts& parts, const C3DVectorArray& points, bool closed);

  bool HasContours() const { return m_contours != nullptr; }
  const geometry::Path* GetContours() const { return m_contours.get(); }
  // The bounds of the profile as the constructor found them.
  const geometry::BoundsL& GetProfileBounds() const { return m_profileBounds; }
  MeshParts& GetMeshParts() { return m_meshParts; }
  MarkedParts& GetMarkedParts() { return m_markedParts; }
  std::vector<FigureGroups>& GetContourGroups() { return m_contourGroups; }
  bool IsGrouped() const { return m_grouped != 0; }
  void SetGrouped(bool grouped) { m_grouped = grouped ? 1 : 0; }
  // What the current parts were built for (a tolerance or a segment count).
  int32_t GetBuildKey() const { return m_buildKey; }
  void SetBuildKey(int32_t key) { m_buildKey = key; }
  // Whether the current parts were built for a raster mode, with runs split at creases.
  bool IsRasterBuild() const { return m_rasterFlag != 0; }
  void SetRasterBuild(bool raster) { m_rasterFlag = raster ? 1 : 0; }
  bool ContoursIntersect() const { return m_contoursIntersect != 0; }
  void SetContoursIntersect() { m_contoursIntersect = 1; }

 protected:
  // Tolerance 1, no profile.
  C3DMeshGeometry() = default;
  // Takes the contours: the profile bounds are theirs, and every piece becomes a polyline
  // (polylines as they are, rectangles as their five outline points) or a poly-Bezier (every
  // other kind). A piece that cannot be converted leaves the geometry without a profile.
  C3DMeshGeometry(int32_t tolerance, std::unique_ptr<geometry::Path> contours);
  // Copies the settings and the contours and shares the parts; the groups are made again at
  // the next render. A copy that runs out of memory has no profile and no parts.
  C3DMeshGeometry(const C3DMeshGeometry& other);
  C3DMeshGeometry& operator=(const C3DMeshGeometry&) = delete;
  ~C3DMeshGeometry() override;

 private:
  int32_t m_tolerance = 1;
  geometry::BoundsL m_profileBounds = geometry::kEmptyBounds;
  MeshParts m_meshParts;
  MarkedParts m_markedParts;
  int16_t m_grouped = 0;
  std::unique_ptr<geometry::Path> m_contours;
  std::vector<FigureGroups> m_contourGroups;
  int32_t m_buildKey = 0;
  int16_t m_rasterFlag = 0;
  int16_t m_contoursIntersect = 0;
};

}  // namespace scene3d
