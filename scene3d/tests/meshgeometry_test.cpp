/*
 * Checks how a profile geometry cuts a flat path into runs and keeps the mesh parts made from
 * them, without building real meshes. BuildSmoothRuns splits a profile at its creases and calls
 * back into BuildRun, which the recorder below overrides to store the points and add an empty
 * mesh. The tests compare the stored runs with the expected ones. The last test instead follows
 * contours, tolerance and cached parts through copying and clearing.
 */
#include "scene3d/meshgeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "foundation/alloc.h"
#include "geometry/path.h"
#include "geometry/pathpiece.h"
#include "scene3d/markedmesh.h"
#include "scene3d/polygonmesh.h"
#include "scene3d/vectorarray.h"

namespace scene3d {
namespace {

// A profile geometry that records the runs it is asked to build, each as a mesh part.
class CRunRecorder : public C3DMeshGeometry {
 public:
  struct Run {
    std::vector<C3DVector> points;
    bool closed;
  };

  CRunRecorder() = default;
  CRunRecorder(int32_t tolerance, std::unique_ptr<geometry::Path> contours)
      : C3DMeshGeometry(tolerance, std::move(contours)) {}
  CRunRecorder(const CRunRecorder& other) = default;
  // The caller has to take over the raw pointer, as the last test does by putting it straight into
  // a CountedRef. The copy constructor is defaulted, so the base class decides what a copy shares
  // and what it duplicates.
  CRunRecorder* Clone() const override { return foundation::TryNew<CRunRecorder>(*this).release(); }
  bool Read(C3DChunkStream&) override { return true; }
  bool Write(C3DChunkStream&) const override { return true; }
  int32_t GetBounds(C3DBounds&) override { return 0; }
  bool Render(C3DRenderState&) override { return true; }
  bool QuerySize(C3DRenderState&) override { return true; }
  bool BuildParts(C3DRenderState&, MeshParts&, MarkedParts&) override { return true; }
  bool BuildRun(MeshParts& parts, const C3DVectorArray& run, bool closed) override {
    // The run is stored before the failure check, so a failing run is counted as well. With
    // m_failAt = 2 the first call leaves size 1 and succeeds; the second leaves size 2 and returns
    // false without adding a part.
    m_runs.push_back({std::vector<C3DVector>(run.begin(), run.end()), closed});
    if (m_failAt == m_runs.size()) return false;
    parts.emplace_back(foundation::TryNew<C3DPolygonMesh>().release());
    return true;
  }

  std::vector<Run> m_runs;
  // Number of the run that is to fail, counted from 1. Zero never matches, because m_runs holds at
  // least one entry when the two are compared.
  size_t m_failAt = 0;
};

C3DVectorArray Points(std::initializer_list<C3DVector> points) {
  C3DVectorArray a;
  for (const C3DVector& p : points) EXPECT_TRUE(a.Append(p));
  return a;
}

geometry::PointList PointListOf(std::initializer_list<geometry::PointL> points) {
  geometry::PointList list;
  EXPECT_TRUE(
      geometry::CPointList::Append(list, std::data(points), static_cast<int32_t>(points.size())));
  return list;
}

std::vector<C3DVector> VectorsOf(const C3DVectorArray& a) {
  return std::vector<C3DVector>(a.begin(), a.end());
}

TEST(ProfilePoints, PointsNearTheLineToTheNextAreDropped) {
  struct Case {
    const char* what;
    std::vector<geometry::PointL> points;
    std::vector<C3DVector> kept;
  };
  // In the straight run {10, 0} lies on the line from {0, 0} to {20, 0} and is dropped, while {20,
  // 0} is a corner and stays. A middle point one unit off the line is already kept. The far case
  // spans 4000000000 in x, more than a signed 32-bit integer holds, so the distance cannot be
  // computed in that type.
  const Case cases[] = {
      {"a straight run",
       {{0, 0}, {10, 0}, {20, 0}, {20, 10}},
       {{0, 0, 0}, {20, 0, 0}, {20, 10, 0}}},
      {"a bend of one unit", {{0, 0}, {10, 1}, {20, 0}}, {{0, 0, 0}, {10, 1, 0}, {20, 0, 0}}},
      {"two points", {{5, 5}, {-5, 7}}, {{5, 5, 0}, {-5, 7, 0}}},
      {"far coordinates",
       {{-2000000000, 0}, {0, 0}, {2000000000, 0}},
       {{-2e9f, 0, 0}, {2e9f, 0, 0}}},
  };
  for (const Case& c : cases) {
    geometry::PointList list;
    ASSERT_TRUE(
        geometry::CPointList::Append(list, c.points.data(), static_cast<int32_t>(c.points.size())));
    C3DVectorArray out;
    ASSERT_TRUE(C3DMeshGeometry::AppendProfilePoints(list, 0, list.count, out)) << c.what;
    EXPECT_EQ(VectorsOf(out), c.kept) << c.what;
  }
  // A count beyond the list is held to it.
  const geometry::PointList list = PointListOf({{0, 0}, {1, 5}, {2, 0}});
  C3DVectorArray out;
  ASSERT_TRUE(C3DMeshGeometry::AppendProfilePoints(list, 0, 40, out));
  EXPECT_EQ(out.GetCount(), 3);
}

TEST(SmoothRuns, CreasesSplitTheRingIntoOpenRuns) {
  CRunRecorder geometry;
  C3DMeshGeometry::MeshParts parts;
  // Each corner turns by 90 degrees and is a crease. Neighbouring runs share the crease point,
  // which ends one and begins the next, and the last run goes from point 3 back to point 0.
  const C3DVectorArray square = Points({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  ASSERT_TRUE(geometry.BuildSmoothRuns(parts, square, true));
  ASSERT_EQ(geometry.m_runs.size(), 4u);
  const std::vector<std::vector<C3DVector>> expected = {{{0, 0, 0}, {1, 0, 0}},
                                                        {{1, 0, 0}, {1, 1, 0}},
                                                        {{1, 1, 0}, {0, 1, 0}},
                                                        {{0, 1, 0}, {0, 0, 0}}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(geometry.m_runs[i].points, expected[i]) << i;
    EXPECT_FALSE(geometry.m_runs[i].closed) << i;
  }
  EXPECT_EQ(parts.size(), 4u);

  // A circle has no crease: one run, closed as the geometry is.
  C3DVectorArray circle;
  for (int i = 0; i < 12; ++i) {
    const double t = 2 * M_PI * i / 12;
    ASSERT_TRUE(circle.Append(
        {static_cast<float>(100 * std::cos(t)), static_cast<float>(100 * std::sin(t)), 0}));
  }
  // The recorder keeps adding to m_runs, so it is emptied before each new splitting. parts is not
  // emptied, which is why its size is checked only after the first call.
  geometry.m_runs.clear();
  ASSERT_TRUE(geometry.BuildSmoothRuns(parts, circle, true));
  ASSERT_EQ(geometry.m_runs.size(), 1u);
  EXPECT_EQ(geometry.m_runs[0].points.size(), 12u);
  EXPECT_TRUE(geometry.m_runs[0].closed);
  // Open, the same points are one open run from the first to the last.
  geometry.m_runs.clear();
  ASSERT_TRUE(geometry.BuildSmoothRuns(parts, circle, false));
  ASSERT_EQ(geometry.m_runs.size(), 1u);
  EXPECT_EQ(geometry.m_runs[0].points.size(), 12u);
  EXPECT_FALSE(geometry.m_runs[0].closed);

  // A ring smooth at point 0 starts at the last crease before it: a half disc whose arc
  // runs through point 0 becomes the arc and the diameter.
  const C3DVectorArray halfDisc =
      Points({{1, 0, 0}, {0.7f, 0.7f, 0}, {0, 1, 0}, {0, -1, 0}, {0.7f, -0.7f, 0}});
  geometry.m_runs.clear();
  // Points 2 and 3 are creases, with a turn of about 113 degrees; at point 0 the turn is only
  // about 46. Starting at crease 3, the first run takes points 3, 4, 0, 1, 2 and the second takes
  // 2, 3. A start at point 0 would cut the arc in two.
  ASSERT_TRUE(geometry.BuildSmoothRuns(parts, halfDisc, true));
  ASSERT_EQ(geometry.m_runs.size(), 2u);
  EXPECT_EQ(geometry.m_runs[0].points,
            (std::vector<C3DVector>{
                {0, -1, 0}, {0.7f, -0.7f, 0}, {1, 0, 0}, {0.7f, 0.7f, 0}, {0, 1, 0}}));
  EXPECT_EQ(geometry.m_runs[1].points, (std::vector<C3DVector>{{0, 1, 0}, {0, -1, 0}}));
}

TEST(SmoothRuns, OpenProfilesEndWithTheirLastRunAndFailuresStop) {
  CRunRecorder geometry;
  C3DMeshGeometry::MeshParts parts;
  // An open profile: creases at 1 and 2; the last point, seen between its predecessor and
  // point 0, is no crease, so the run from the last crease to the end is built last.
  const C3DVectorArray profile = Points({{0, 0, 0}, {10, 0, 0}, {6, 6, 0}, {3, 3, 0}, {1, 1, 0}});
  ASSERT_TRUE(geometry.BuildSmoothRuns(parts, profile, false));
  ASSERT_EQ(geometry.m_runs.size(), 3u);
  EXPECT_EQ(geometry.m_runs[0].points, (std::vector<C3DVector>{{0, 0, 0}, {10, 0, 0}}));
  EXPECT_EQ(geometry.m_runs[1].points, (std::vector<C3DVector>{{10, 0, 0}, {6, 6, 0}}));
  // {3, 3, 0} lies on the line between its neighbours and is still in the run: splitting does not
  // thin points, AppendProfilePoints does.
  EXPECT_EQ(geometry.m_runs[2].points, (std::vector<C3DVector>{{6, 6, 0}, {3, 3, 0}, {1, 1, 0}}));
  for (const auto& run : geometry.m_runs) EXPECT_FALSE(run.closed);

  // The first run that fails ends the splitting with its answer.
  CRunRecorder failing;
  failing.m_failAt = 2;
  const C3DVectorArray square = Points({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  EXPECT_FALSE(failing.BuildSmoothRuns(parts, square, true));
  EXPECT_EQ(failing.m_runs.size(), 2u);
  // A single point gives no run. The refusal comes from BuildSmoothRuns itself: m_runs already
  // holds 2 entries, so another BuildRun would bring it to 3, miss m_failAt and return true.
  EXPECT_FALSE(failing.BuildSmoothRuns(parts, Points({{0, 0, 0}}), true));
}

TEST(ProfileGeometry, ThePiecesBecomePolylinesOrBeziersAndKeepTheirBounds) {
  auto path = std::make_unique<geometry::Path>();
  geometry::PathPiece* rect = geometry::AddPathPiece(*path);
  ASSERT_NE(rect, nullptr);
  geometry::InitPathPieceFromRect(geometry::PIECE_RECT, {0, 0, 100, 50}, *rect);
  geometry::PathPiece* ellipse = geometry::AddPathPiece(*path);
  ASSERT_NE(ellipse, nullptr);
  ASSERT_TRUE(geometry::SetEllipsePathPiece({-200, -20, -100, 80}, *ellipse));
  CRunRecorder geometry(7, std::move(path));
  ASSERT_TRUE(geometry.HasContours());
  EXPECT_EQ(geometry.GetTolerance(), 7);
  // The union of both pieces: x runs from the ellipse's -200 to the rectangle's 100, y from -20 to
  // 80, both from the ellipse.
  EXPECT_EQ(geometry.GetProfileBounds(), (geometry::BoundsL{-200, -20, 100, 80}));
  const geometry::Path& contours = *geometry.GetContours();
  ASSERT_EQ(contours.count(), 2);
  EXPECT_EQ(contours.pieces[0]->kind, geometry::PIECE_POLYLINE);
  ASSERT_EQ(contours.pieces[0]->points.count, 5);
  EXPECT_EQ(contours.pieces[0]->points.points[0].x, contours.pieces[0]->points.points[4].x);
  EXPECT_EQ(contours.pieces[0]->points.points[0].y, contours.pieces[0]->points.points[4].y);
  EXPECT_EQ(contours.pieces[1]->kind, geometry::PIECE_BEZIER);

  // The parts are kept for the tolerance they were built for and shared by copies.
  C3DMeshGeometry::MeshParts& parts = geometry.GetMeshParts();
  parts.emplace_back(foundation::TryNew<C3DPolygonMesh>().release());
  // A plain pointer adds no reference, so the counts below are those of the part lists alone. It
  // stays valid when geometry drops its parts, because the copy's list still holds the mesh.
  C3DPolygonMesh* mesh = parts[0].Get();
  geometry.SetTolerance(7);
  ASSERT_EQ(parts.size(), 1u);
  foundation::CountedRef<CRunRecorder> copy(geometry.Clone());
  ASSERT_TRUE(copy);
  EXPECT_EQ(mesh->RefCount(), 2);
  ASSERT_TRUE(copy->HasContours());
  EXPECT_NE(copy->GetContours(), geometry.GetContours());
  EXPECT_EQ(copy->GetContours()->pieces[0]->points.count, 5);
  EXPECT_EQ(copy->GetProfileBounds(), geometry.GetProfileBounds());
  EXPECT_FALSE(copy->IsGrouped());
  geometry.SetTolerance(8);
  EXPECT_TRUE(parts.empty());
  EXPECT_EQ(mesh->RefCount(), 1);
  EXPECT_EQ(copy->GetMeshParts().size(), 1u);
  // ClearMeshParts leaves the contour groups and the grouped flag as they are; ReleaseMeshParts
  // resets both.
  copy->GetContourGroups().resize(1);
  copy->SetGrouped(true);
  copy->ClearMeshParts();
  EXPECT_TRUE(copy->IsGrouped());
  EXPECT_EQ(copy->GetContourGroups().size(), 1u);
  copy->ReleaseMeshParts();
  EXPECT_FALSE(copy->IsGrouped());
  EXPECT_TRUE(copy->GetContourGroups().empty());

  // A factory-made geometry has no profile.
  CRunRecorder bare;
  EXPECT_FALSE(bare.HasContours());
  EXPECT_EQ(bare.GetTolerance(), 1);
  EXPECT_EQ(bare.GetProfileBounds(), geometry::kEmptyBounds);
}

}  // namespace
}  // namespace scene3d
