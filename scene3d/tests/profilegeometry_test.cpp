#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "geometry/path.h"
#include "platform/platform.h"
#include "platform/testkit/cpuclock.h"
#include "scene3d/extrudegeometry.h"
#include "scene3d/markedmesh.h"
#include "scene3d/polygonmesh.h"
#include "scene3d/profilerender.h"
#include "scene3d/revolvegeometry.h"
#include "scene3d/tessellation.h"
#include "scene3d/tests/drawrecorder.h"
#include "scene3d/tests/scenetesthelpers.h"
#include "scene3d/typeregistry.h"

namespace scene3d::testing {
namespace {

using geometry::PointL;

std::unique_ptr<geometry::PathPiece> Polyline(const std::vector<PointL>& points, bool closed,
                                              bool figureStart = false) {
  auto piece = std::make_unique<geometry::PathPiece>();
  geometry::InitPathPieceFromPoints(geometry::PIECE_POLYLINE, points.data(),
                                    static_cast<int32_t>(points.size()), closed ? 1 : 0, 0, 0,
                                    *piece);
  piece->glyphStart = figureStart ? 1 : 0;
  return piece;
}

// A closed square from (x0, y0) to (x1, y1), its first corner repeated at the end.
std::vector<PointL> Square(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
}

std::unique_ptr<geometry::Path> PathOf(std::vector<std::unique_ptr<geometry::PathPiece>> pieces) {
  auto path = std::make_unique<geometry::Path>();
  for (auto& piece : pieces) path->pieces.push_back(std::move(piece));
  return path;
}

std::unique_ptr<geometry::Path> OnePiece(const std::vector<PointL>& points, bool closed) {
  std::vector<std::unique_ptr<geometry::PathPiece>> pieces;
  pieces.push_back(Polyline(points, closed));
  return PathOf(std::move(pieces));
}

std::unique_ptr<geometry::Path> SquareWithHole() {
  std::vector<std::unique_ptr<geometry::PathPiece>> pieces;
  pieces.push_back(Polyline(Square(-50, -50, 50, 50), true));
  pieces.push_back(Polyline(Square(-20, -20, 20, 20), true));
  return PathOf(std::move(pieces));
}

// Seen from farther away than the unit primitives: the profiles are tens of units across.
class ProfilePass : public CGeometryPass {
 public:
  explicit ProfilePass(const C3DMatrix& matrix = kIdentity3DMatrix)
      : CGeometryPass(matrix, {200, 300, 400}) {}
};

C3DMatrix Scaling(double s) {
  C3DMatrix m = kIdentity3DMatrix;
  m.m[0][0] = m.m[1][1] = m.m[2][2] = s;
  return m;
}

TEST(ProfileChecks, ContoursCross) {
  // The segment test itself is geometry's (SegmentsCross).
  const PointL eight[] = {{0, 0}, {100, 100}, {100, 0}, {0, 100}};
  const PointL square[] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
  const PointL inner[] = {{20, 20}, {80, 20}, {80, 80}, {20, 80}};
  const PointL across[] = {{50, -10}, {150, -10}, {150, 50}, {50, 50}};
  EXPECT_TRUE(ContourSelfIntersects(eight, 4));
  EXPECT_FALSE(ContourSelfIntersects(square, 4));
  EXPECT_FALSE(ContourSelfIntersects(square, 2));
  EXPECT_FALSE(ContoursIntersect(square, 4, inner, 4));
  EXPECT_TRUE(ContoursIntersect(square, 4, across, 4));
  EXPECT_FALSE(ContoursIntersect(square, 4, across, 0));

  // The ray test: the distance to the outline along +x from inside, else far outside.
  EXPECT_DOUBLE_EQ(RayDistanceToOutline(square, 4, {30, 50}), 70.0);
  EXPECT_LT(RayDistanceToOutline(square, 4, {130, 50}), -1e38);
  EXPECT_DOUBLE_EQ(RayDistanceToOutline(square, 4, {100, 50}), 0.0);
}

TEST(ProfileGrouping, HolesGoToTheContourThatHoldsThem) {
  C3DExtrudeGeometry holed(1, SquareWithHole());
  ASSERT_TRUE(holed.GroupContours());
  ASSERT_EQ(holed.GetContourGroups().size(), 1u);
  EXPECT_EQ(holed.GetContourGroups()[0], (C3DMeshGeometry::FigureGroups{{0, 1}}));

  // Of two nested holes the inner one is an outer contour again; the order of the pieces
  // does not matter.
  std::vector<std::unique_ptr<geometry::PathPiece>> nested;
  nested.push_back(Polyline(Square(-10, -10, 10, 10), true));
  nested.push_back(Polyline(Square(-50, -50, 50, 50), true));
  nested.push_back(Polyline(Square(-30, -30, 30, 30), true));
  C3DExtrudeGeometry rings(1, PathOf(std::move(nested)));
  ASSERT_TRUE(rings.GroupContours());
  EXPECT_EQ(rings.GetContourGroups()[0], (C3DMeshGeometry::FigureGroups{{0}, {1, 2}}));

  // A contour whose first point lies on the other's outline is tested at its next point;
  // a hole goes to the nearest outer contour; a figure mark starts a figure of its own.
  std::vector<std::unique_ptr<geometry::PathPiece>> mixed;
  mixed.push_back(Polyline(Square(0, 0, 100, 100), true));
  mixed.push_back(Polyline({{100, 50}, {90, 60}, {80, 50}, {100, 50}}, true));
  mixed.push_back(Polyline(Square(200, 0, 300, 100), true));
  mixed.push_back(Polyline(Square(220, 20, 240, 40), true));
  mixed.push_back(Polyline(Square(0, 0, 50, 50), true, true));
  C3DExtrudeGeometry figures(1, PathOf(std::move(mixed)));
  ASSERT_TRUE(figures.GroupContours());
  ASSERT_EQ(figures.GetContourGroups().size(), 2u);
  EXPECT_EQ(figures.GetContourGroups()[0], (C3DMeshGeometry::FigureGroups{{0, 1}, {2, 3}}));
  EXPECT_EQ(figures.GetContourGroups()[1], (C3DMeshGeometry::FigureGroups{{4}}));
}

TEST(ProfileGrouping, TheSizePassGroupsAndChecksOnce) {
  std::vector<std::unique_ptr<geometry::PathPiece>> pieces;
  pieces.push_back(Polyline({{0, 0}, {100, 100}, {100, 0}, {0, 100}, {0, 0}}, true));
  C3DExtrudeGeometry eight(1, PathOf(std::move(pieces)));
  ProfilePass pass;
  (void)pass.Query(eight);
  EXPECT_TRUE(eight.IsGrouped());
  EXPECT_TRUE(eight.ContoursIntersect());

  C3DExtrudeGeometry holed(1, SquareWithHole());
  holed.SetDepth({0, 0, -100});
  (void)pass.Query(holed);
  EXPECT_FALSE(holed.ContoursIntersect());
  std::vector<std::unique_ptr<geometry::PathPiece>> overlapping;
  overlapping.push_back(Polyline(Square(0, 0, 100, 100), true));
  overlapping.push_back(Polyline(Square(50, 50, 150, 150), true));
  C3DExtrudeGeometry crossing(1, PathOf(std::move(overlapping)));
  // Switched off, or once the node's query has what it needs, nothing is checked.
  SetContourChecks(false);
  (void)pass.Query(crossing);
  EXPECT_FALSE(crossing.ContoursIntersect());
  SetContourChecks(true);
  (void)pass.Query(crossing);
  EXPECT_TRUE(crossing.ContoursIntersect());

  // A profile of one point measures but draws nothing.
  C3DExtrudeGeometry dot(1, OnePiece({{5, 5}}, false));
  EXPECT_FALSE(pass.Render(dot, RENDERMODE_POLYGONS));
  EXPECT_TRUE(dot.GetMeshParts().empty());
  // The release pass drops the groups with the parts.
  EXPECT_TRUE(pass.Render(holed, RENDERMODE_POLYGONS));
  EXPECT_TRUE(pass.Render(holed, RENDERMODE_RELEASE));
  EXPECT_FALSE(holed.IsGrouped());
  EXPECT_TRUE(holed.GetMeshParts().empty());
  EXPECT_TRUE(holed.GetMarkedParts().empty());
}

TEST(ProfileCaps, MarkedFacesAndCapsWithHiddenEdges) {
  foundation::CountedRef<C3DMarkedMesh> mesh = Make<C3DMarkedMesh>();
  C3DVectorArray ring;
  for (const C3DVector& v :
       {C3DVector{0, 0, 0}, C3DVector{10, 0, 0}, C3DVector{10, 10, 0}, C3DVector{0, 10, 0},
        C3DVector{2, 2, 0}, C3DVector{2, 8, 0}, C3DVector{8, 8, 0}, C3DVector{8, 2, 0}}) {
    ASSERT_TRUE(ring.Append(v));
  }
  const std::vector<int32_t> ends = {3, 7};
  ASSERT_TRUE(AddExtrudedCaps(ring, {0, 0, -5}, true, 0.5, 2.0, &ends, true, *mesh));
  ASSERT_EQ(mesh->GetVertexCount(), 16);
  ASSERT_EQ(mesh->GetFaceCount(), 2);
  EXPECT_EQ(mesh->Vertices()[10], (C3DVector{5, 20, -5}));
  const C3DMeshFace& front = mesh->GetFace(0);
  const C3DMeshFace& back = mesh->GetFace(1);
  ASSERT_EQ(front.count, 8);
  EXPECT_EQ(front.indices[3], -3);
  EXPECT_EQ(front.indices[7], -7);
  EXPECT_EQ(front.indices[4], 4);
  EXPECT_EQ(back.indices[3], -11);
  EXPECT_EQ(back.indices[0], 8);
  // The front looks against the depth, the back along it, both of unit length.
  EXPECT_FLOAT_EQ(mesh->FaceNormals()[0].z, 1.0f);
  EXPECT_FLOAT_EQ(mesh->FaceNormals()[1].z, -1.0f);
  // Too few corners, or more than the mesh holds, add nothing.
  C3DVectorArray two;
  ASSERT_TRUE(two.Append({0, 0, 0}) && two.Append({1, 0, 0}));
  EXPECT_FALSE(AddExtrudedCaps(two, {0, 0, 1}, true, 1, 1, nullptr, true, *mesh));
  EXPECT_EQ(mesh->GetFaceCount(), 2);

  const int16_t face[4] = {0, 1, -2, 3};
  ASSERT_TRUE(AddMarkedFace(face, 4, false, *mesh));
  EXPECT_FLOAT_EQ(mesh->FaceNormals()[2].z, 1.0f);
}

TEST(Extrusion, BoundsScalesAndTaper) {
  C3DExtrudeGeometry square(1, OnePiece(Square(-50, -50, 50, 50), true));
  square.SetDepth({0, 0, -100});
  C3DBounds b;
  ASSERT_EQ(square.GetBounds(b), 1);
  EXPECT_EQ(b.minimum, (C3DVector{-50, -50, -100}));
  EXPECT_EQ(b.maximum, (C3DVector{50, 50, 0}));
  EXPECT_EQ(b.centre, (C3DVector{0, 0, -50}));
  square.SetScales(0.5, 0.5);
  square.SetDepth({0, 0, 10});
  ASSERT_EQ(square.GetBounds(b), 1);
  EXPECT_EQ(b.minimum, (C3DVector{-50, -50, 0}));
  EXPECT_EQ(b.maximum, (C3DVector{50, 50, 10}));
  EXPECT_FALSE(square.IsTapered());

  // Equal scales keep the wall's quads; different ones split them into triangles.
  ProfilePass pass;
  EXPECT_TRUE(pass.Render(square, RENDERMODE_POLYGONS));
  ASSERT_EQ(square.GetMeshParts().size(), 1u);
  EXPECT_EQ(square.GetMeshParts()[0]->GetFaceCount(), 4);
  square.SetScales(0.5, 1.0);
  EXPECT_TRUE(square.IsTapered());
  EXPECT_TRUE(square.GetMeshParts().empty());
  EXPECT_TRUE(pass.Render(square, RENDERMODE_POLYGONS));
  EXPECT_EQ(square.GetMeshParts()[0]->GetFaceCount(), 8);

  // Without a profile there is nothing to measure.
  C3DExtrudeGeometry empty;
  EXPECT_EQ(empty.GetBounds(b), 0);
  const C3DSizeQuery q = pass.Query(empty, false);
  EXPECT_EQ(q.memory, 0);
  EXPECT_EQ(q.polygons, 0);
  EXPECT_EQ(q.vertices, 0);
  EXPECT_EQ(q.flagC, 0);
  EXPECT_FALSE(pass.Render(empty, RENDERMODE_POLYGONS));
}

TEST(Extrusion, CurvesAreFlattenedBesideStraightContours) {
  // A square and a curve: the curve's wall follows the curve, not its control points.
  std::vector<std::unique_ptr<geometry::PathPiece>> pieces;
  pieces.push_back(Polyline(Square(-50, -50, 50, 50), true));
  auto curve = std::make_unique<geometry::PathPiece>();
  const PointL controls[4] = {{200, 0}, {250, 300}, {350, 300}, {400, 0}};
  geometry::InitPathPieceFromPoints(geometry::PIECE_BEZIER, controls, 4, 0, 3, 0, *curve);
  pieces.push_back(std::move(curve));
  C3DExtrudeGeometry mixed(1, PathOf(std::move(pieces)));
  mixed.SetDepth({0, 0, -10});
  ProfilePass pass;
  EXPECT_GT(pass.Query(mixed).vertices, 6 * (5 + 4));
  EXPECT_TRUE(pass.Render(mixed, RENDERMODE_POLYGONS));
  ASSERT_EQ(mixed.GetMeshParts().size(), 2u);
  EXPECT_GT(mixed.GetMeshParts()[1]->GetVertexCount(), 2 * 4);
}

TEST(Extrusion, SizeQueryOfAClosedContour) {
  C3DExtrudeGeometry square(1, OnePiece(Square(-50, -50, 50, 50), true));
  ProfilePass pass;
  const C3DSizeQuery q = pass.Query(square);
  EXPECT_EQ(q.memory, 628);
  EXPECT_EQ(q.polygons, 7);
  EXPECT_EQ(q.vertices, 30);
  EXPECT_EQ(q.overflow, 0);
  EXPECT_EQ(q.flagC, 1);
}

TEST(Extrusion, PartsAreRebuiltByTheRulesOfTheModes) {
  C3DExtrudeGeometry square(1, OnePiece(Square(-50, -50, 50, 50), true));
  square.SetDepth({0, 0, -100});
  ProfilePass pass;
  EXPECT_TRUE(pass.Render(square, RENDERMODE_POLYGONS));
  ASSERT_EQ(square.GetMeshParts().size(), 1u);
  C3DPolygonMesh* wall = square.GetMeshParts()[0].Get();
  EXPECT_TRUE(pass.Render(square, RENDERMODE_POLYGONS));
  EXPECT_EQ(square.GetMeshParts()[0].Get(), wall);
  EXPECT_FALSE(square.IsRasterBuild());

  // The raster modes build walls split at the square's four creases (and draw nothing here).
  (void)pass.Render(square, RENDERMODE_RASTER_VERTICES);
  EXPECT_TRUE(square.IsRasterBuild());
  ASSERT_EQ(square.GetMeshParts().size(), 4u);
  wall = square.GetMeshParts()[0].Get();
  EXPECT_TRUE(pass.Render(square, RENDERMODE_POLYGONS));
  EXPECT_EQ(square.GetMeshParts()[0].Get(), wall);
  EXPECT_TRUE(pass.Render(square, RENDERMODE_WIREFRAME));
  EXPECT_FALSE(square.IsRasterBuild());
  EXPECT_EQ(square.GetMeshParts().size(), 1u);

  // A scene drawn larger than the tolerance allows is built again, and so is a changed
  // tolerance; a clone shares the parts.
  wall = square.GetMeshParts()[0].Get();
  ProfilePass larger(Scaling(1.5));
  EXPECT_TRUE(larger.Render(square, RENDERMODE_WIREFRAME));
  EXPECT_NE(square.GetMeshParts()[0].Get(), wall);
  foundation::CountedRef<C3DExtrudeGeometry> copy(square.Clone());
  EXPECT_EQ(copy->GetMeshParts()[0].Get(), square.GetMeshParts()[0].Get());
  EXPECT_EQ(copy->GetDepth(), square.GetDepth());
  square.SetTolerance(1);
  EXPECT_FALSE(square.GetMeshParts().empty());
  square.SetTolerance(3);
  EXPECT_TRUE(square.GetMeshParts().empty());
}

TEST(Extrusion, AHoledSquareGetsOneCapMeshAndTwoWalls) {
  C3DExtrudeGeometry holed(1, SquareWithHole());
  holed.SetDepth({0, 0, -100});
  ProfilePass pass;
  EXPECT_TRUE(pass.Render(holed, RENDERMODE_POLYGONS));
  ASSERT_EQ(holed.GetMeshParts().size(), 2u);
  ASSERT_EQ(holed.GetMarkedParts().size(), 1u);
  const C3DMarkedMesh& caps = *holed.GetMarkedParts()[0];
  ASSERT_EQ(caps.GetFaceCount(), 2);
  EXPECT_EQ(caps.GetFace(0).count, 8);
  // The edges that join the outline to its hole and back are hidden.
  EXPECT_EQ(caps.GetFace(0).indices[3], -3);
  EXPECT_EQ(caps.GetFace(0).indices[7], -7);
  EXPECT_TRUE(holed.IsClosedSolid());
  EXPECT_GT(pass.List().GetCount(), 0);

  // An open two-point line makes a wall and no caps; it is seen from both sides.
  C3DExtrudeGeometry line(1, OnePiece({{0, 0}, {100, 0}}, false));
  line.SetDepth({0, 0, -50});
  EXPECT_TRUE(pass.Render(line, RENDERMODE_POLYGONS));
  ASSERT_EQ(line.GetMeshParts().size(), 1u);
  EXPECT_EQ(line.GetMeshParts()[0]->GetFaceCount(), 1);
  EXPECT_FALSE(line.GetMeshParts()[0]->IsClosedSolid());
  EXPECT_TRUE(line.GetMarkedParts().empty());
  EXPECT_EQ(pass.List().GetCount(), 1);
}

C3DMatrix Identity() {
  return kIdentity3DMatrix;
}

TEST(Revolution, SegmentCountsAndBounds) {
  C3DRevolveGeometry wide(1, OnePiece({{0, 0}, {2000, 0}, {2000, 2000}, {0, 2000}}, false));
  EXPECT_EQ(wide.SegmentCount(Identity(), 100), 14);
  EXPECT_EQ(wide.SegmentCount(Identity(), 10), 44);
  EXPECT_EQ(wide.SegmentCount(Identity(), 8000), 8);
  EXPECT_EQ(wide.SegmentCount(Identity(), 0), 8);
  EXPECT_EQ(wide.SegmentCount(Identity(), -4), 8);
  EXPECT_EQ(wide.SegmentCount(Scaling(1e9), 1), kMaxSegments);

  C3DRevolveGeometry bounded(1, OnePiece(Square(0, -50, 100, 50), true));
  bounded.SetSweepAngle(2 * 3.141592653589793);
  bounded.SetRadiusOffset(10);
  C3DBounds b;
  ASSERT_EQ(bounded.GetBounds(b), 1);
  EXPECT_EQ(b.minimum, (C3DVector{-110, -50, -110}));
  EXPECT_EQ(b.maximum, (C3DVector{110, 50, 110}));
  EXPECT_EQ(b.centre, (C3DVector{0, 0, 0}));
  // A quarter turn covers only its sector (points turn as (x cos t, y, -x sin t)).
  bounded.SetSweepAngle(3.141592653589793 / 2);
  ASSERT_EQ(bounded.GetBounds(b), 1);
  EXPECT_NEAR(b.minimum.x, 0, 1e-4);
  EXPECT_NEAR(b.maximum.x, 110, 1e-4);
  EXPECT_NEAR(b.minimum.z, -110, 1e-4);
  EXPECT_NEAR(b.maximum.z, 0, 1e-4);
  C3DRevolveGeometry empty;
  EXPECT_EQ(empty.GetBounds(b), 0);
}

TEST(Revolution, SizeQuery) {
  std::vector<PointL> points;
  for (int i = 0; i < 10; ++i) points.push_back({100 + 50 * (i % 2), 20 * i});
  C3DRevolveGeometry ten(8000, OnePiece(points, false));
  ProfilePass pass;
  const C3DSizeQuery q = pass.Query(ten);
  EXPECT_EQ(q.memory, 7760);
  EXPECT_EQ(q.polygons, 80);
  EXPECT_EQ(q.vertices, 320);
  EXPECT_EQ(q.flagC, 1);
  C3DRevolveGeometry empty;
  EXPECT_EQ(pass.Query(empty, false).vertices, 0);
}

// The revolution's one mesh.
C3DPolygonMesh* Revolved(C3DRevolveGeometry& g, ProfilePass& pass) {
  g.SetSweepAngle(2 * 3.141592653589793);
  EXPECT_TRUE(pass.Render(g, RENDERMODE_POLYGONS));
  EXPECT_EQ(g.GetMeshParts().size(), 1u);
  return g.GetMeshParts().empty() ? nullptr : g.GetMeshParts()[0].Get();
}

TEST(Revolution, OpenProfilesCloseThroughTheAxis) {
  ProfilePass pass;
  // (100, 0)-(100, 50) becomes (0, 0), (100, 0), (100, 50), (0, 50): a closed cylinder.
  C3DRevolveGeometry tube(10000, OnePiece({{100, 0}, {100, 50}}, false));
  C3DPolygonMesh* mesh = Revolved(tube, pass);
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->GetVertexCount(), 2 + 8 * 2);
  EXPECT_EQ(mesh->GetFaceCount(), 3 * 8);
  EXPECT_EQ(mesh->Vertices()[0].x, 0);
  EXPECT_EQ(mesh->Vertices()[1].x, 0);
  EXPECT_EQ(std::fabs(mesh->Vertices()[0].y - mesh->Vertices()[1].y), 50);
  // (0, 0)-(100, 50) only gains (0, 50): a cone.
  C3DRevolveGeometry cone(10000, OnePiece({{0, 0}, {100, 50}}, false));
  mesh = Revolved(cone, pass);
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->GetVertexCount(), 2 + 8);
  EXPECT_EQ(mesh->GetFaceCount(), 2 * 8);
  // A square with a hole turns only the square.
  C3DRevolveGeometry holed(10000, SquareWithHole());
  holed.SetRadiusOffset(100);
  mesh = Revolved(holed, pass);
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->GetVertexCount(), 4 * 8);
  EXPECT_EQ(mesh->GetFaceCount(), 4 * 8);
  EXPECT_TRUE(holed.GetMarkedParts().empty());
}

// A zig-zag of n points between x = 100 and 200, rising 10 a point: no point is dropped.
std::unique_ptr<geometry::Path> ZigZag(int n) {
  std::vector<PointL> points;
  for (int i = 0; i < n; ++i) points.push_back({100 + 100 * (i % 2), 10 * i});
  return OnePiece(points, false);
}

TEST(Revolution, ProfilesTooLargeForTheirSegmentsAreCoarsened) {
  ProfilePass pass;
  // 400 points in 16 segments need 12 x 16 x 404 = 77568 bytes of index data: built again
  // with twice the tolerance.
  C3DRevolveGeometry fine(153, ZigZag(400));
  fine.SetSweepAngle(2 * 3.141592653589793);
  ASSERT_EQ(fine.SegmentCount(Identity(), 153), 16);
  const int32_t coarser = fine.SegmentCount(Identity(), 306);
  ASSERT_LT(coarser, 16);
  EXPECT_TRUE(pass.Render(fine, RENDERMODE_POLYGONS));
  EXPECT_EQ(fine.GetBuildKey(), coarser);
  ASSERT_EQ(fine.GetMeshParts().size(), 1u);
  EXPECT_EQ(fine.GetMeshParts()[0]->GetVertexCount(), 2 + coarser * 400);

  // 700 points at 8 segments (12 x 8 x 704 = 67584) cannot be coarsened below 8: after the
  // coarser tries nothing is built.
  C3DRevolveGeometry huge(8000, ZigZag(700));
  huge.SetSweepAngle(2 * 3.141592653589793);
  ASSERT_EQ(huge.SegmentCount(Identity(), 8000), 8);
  EXPECT_FALSE(pass.Render(huge, RENDERMODE_POLYGONS));
  EXPECT_TRUE(huge.GetMeshParts().empty());
}

TEST(Revolution, RasterBuildsAndReleases) {
  C3DRevolveGeometry square(1000, OnePiece(Square(100, 0, 200, 100), true));
  square.SetSweepAngle(2 * 3.141592653589793);
  ProfilePass pass;
  EXPECT_TRUE(pass.Render(square, RENDERMODE_WIREFRAME));
  ASSERT_EQ(square.GetMeshParts().size(), 1u);
  C3DPolygonMesh* built = square.GetMeshParts()[0].Get();
  EXPECT_TRUE(pass.Render(square, RENDERMODE_POLYGONS));
  EXPECT_EQ(square.GetMeshParts()[0].Get(), built);
  (void)pass.Render(square, RENDERMODE_RASTER_PIXELS);
  EXPECT_TRUE(square.IsRasterBuild());
  EXPECT_EQ(square.GetMeshParts().size(), 4u);
  // Raster parts serve the other modes.
  built = square.GetMeshParts()[0].Get();
  EXPECT_TRUE(pass.Render(square, RENDERMODE_WIREFRAME));
  EXPECT_EQ(square.GetMeshParts()[0].Get(), built);
  foundation::CountedRef<C3DRevolveGeometry> copy(square.Clone());
  EXPECT_EQ(copy->GetMeshParts()[0].Get(), built);
  EXPECT_EQ(copy->GetSweepAngle(), square.GetSweepAngle());
  EXPECT_TRUE(pass.Render(square, RENDERMODE_RELEASE));
  EXPECT_TRUE(square.GetMeshParts().empty());
}

TEST(ProfileGeometries, RegisteredAndStoredWithoutTheirProfile) {
  for (const uint32_t type : {SCENETYPE_EXTRUDEGEOMETRY, SCENETYPE_REVOLVEGEOMETRY}) {
    SceneObjectFactory factory = FindSceneTypeFactory(type);
    ASSERT_NE(factory, nullptr) << type;
    foundation::CountedRef<C3DNamedObject> object(factory());
    ASSERT_TRUE(object);
    EXPECT_EQ(object->GetTypeId(), type);
    foundation::CountedRef<C3DNamedObject> back = ReadObject(WrittenObjects({object.Get()}));
    ASSERT_TRUE(back);
    auto* geometry = dynamic_cast<C3DMeshGeometry*>(back.Get());
    ASSERT_NE(geometry, nullptr);
    EXPECT_FALSE(geometry->HasContours());
    ProfilePass pass;
    EXPECT_FALSE(pass.Render(*geometry, RENDERMODE_POLYGONS));
  }
}

// Every allocation of a build failing in turn: what the geometry keeps is whole (every index
// names a vertex, one normal a face) or nothing, and once memory is back a new build makes
// every part.
TEST(ProfileGeometries, FailedAllocationsLeaveWholePartsOrNone) {
  for (const bool revolve : {false, true}) {
    bool finished = false;
    int failures = 0;
    for (int n = 1; n < 400 && !finished; ++n) {
      SCOPED_TRACE(::testing::Message() << revolve << " " << n);
      foundation::CountedRef<C3DMeshGeometry> geometry;
      if (revolve) {
        auto turned = Make<C3DRevolveGeometry>(10, SquareWithHole());
        turned->SetSweepAngle(2 * 3.141592653589793);
        turned->SetRadiusOffset(60);
        geometry.Set(turned.Get());
      } else {
        auto extruded = Make<C3DExtrudeGeometry>(1, SquareWithHole());
        extruded->SetDepth({0, 0, -40});
        geometry.Set(extruded.Get());
      }
      ProfilePass pass;
      platform::FailNth(platform::FAULT_POOL_ALLOC, n);
      (void)pass.Render(*geometry, RENDERMODE_POLYGONS);
      platform::ClearFaults();
      std::vector<const C3DPolygonMesh*> meshes;
      for (const auto& part : geometry->GetMeshParts()) meshes.push_back(part.Get());
      for (const auto& part : geometry->GetMarkedParts()) meshes.push_back(part.Get());
      for (const C3DPolygonMesh* mesh : meshes) {
        EXPECT_EQ(mesh->FaceNormals().GetCount(), mesh->GetFaceCount());
        for (uint16_t f = 0; f < mesh->GetFaceCount(); ++f) {
          const C3DMeshFace& face = mesh->GetFace(f);
          for (uint16_t k = 0; k < face.count; ++k) {
            EXPECT_LT(std::abs(face.indices[k]), mesh->GetVertexCount());
          }
        }
      }
      if (meshes.size() == (revolve ? 1u : 3u)) {
        finished = true;
      } else {
        ++failures;
        // Without all its parts the geometry builds again at the next render.
        geometry->ReleaseMeshParts();
        EXPECT_TRUE(pass.Render(*geometry, RENDERMODE_POLYGONS));
        EXPECT_EQ(geometry->GetMeshParts().size(), revolve ? 1u : 2u);
      }
    }
    EXPECT_TRUE(finished);
    EXPECT_GT(failures, 0);
  }
}

// A closed star of n points between the radii 80000 and 90000 round (100000, 0): the
// thinning of profile points keeps every one.
std::vector<PointL> Star(int n) {
  std::vector<PointL> points;
  for (int i = 0; i < n; ++i) {
    const double a = i * 2 * 3.141592653589793 / n;
    const double r = i % 2 ? 80000 : 90000;
    points.push_back(
        {static_cast<int32_t>(100000 + r * std::cos(a)), static_cast<int32_t>(r * std::sin(a))});
  }
  points.push_back(points[0]);
  return points;
}

// Profiles from symbols and tolerances from chunks: whatever they are, the build ends in
// bounded time with meshes inside their limits.
TEST(ProfileGeometries, HostileSettings) {
  for (const int32_t tolerance : {1, 0, -5, INT32_MIN, INT32_MAX}) {
    for (const double scale : {1e-9, 1.0, 1e6}) {
      SCOPED_TRACE(::testing::Message() << tolerance << " " << scale);
      C3DExtrudeGeometry star(tolerance, OnePiece(Star(64), true));
      star.SetDepth({0, 0, -1000});
      star.SetScales(scale, scale);
      C3DRevolveGeometry turned(tolerance, OnePiece(Star(64), true));
      turned.SetSweepAngle(2 * 3.141592653589793);
      C3DExtrudeGeometry dot(tolerance, OnePiece({{7, 7}}, false));
      C3DExtrudeGeometry eight(tolerance,
                               OnePiece({{0, 0}, {100, 100}, {100, 0}, {0, 100}, {0, 0}}, true));
      eight.SetScales(scale, 1e6);
      ProfilePass pass(Scaling(scale));
      for (C3DGeometry* g : std::initializer_list<C3DGeometry*>{&star, &turned, &dot, &eight}) {
        (void)pass.Query(*g, true);
        (void)pass.Render(*g, RENDERMODE_POLYGONS);
        (void)pass.Render(*g, RENDERMODE_WIREFRAME);
      }
      EXPECT_FALSE(star.GetMeshParts().empty());
      EXPECT_TRUE(dot.GetMeshParts().empty());
      for (const auto& part : turned.GetMeshParts()) {
        EXPECT_LE(part->GetVertexCount(), C3DVectorArray::kMaxVectors);
      }
    }
  }
}

TEST(ProfileGeometries, ProfilesOfThousandsOfPoints) {
  const std::vector<PointL> many = Star(8188);
  const auto start = testkit::ThreadCpuClock::now();
  C3DExtrudeGeometry extruded(1, OnePiece(many, true));
  extruded.SetDepth({0, 0, -1000});
  C3DRevolveGeometry turned(1, OnePiece(many, true));
  turned.SetSweepAngle(2 * 3.141592653589793);
  ProfilePass pass;
  const C3DSizeQuery q = pass.Query(extruded);
  EXPECT_EQ(q.overflow, 1);
  EXPECT_FALSE(extruded.ContoursIntersect());
  EXPECT_TRUE(pass.Render(extruded, RENDERMODE_WIREFRAME));
  // Only the first points a wall can hold are used.
  ASSERT_EQ(extruded.GetMeshParts().size(), 1u);
  EXPECT_EQ(extruded.GetMeshParts()[0]->GetVertexCount(), 2 * C3DExtrudeGeometry::kMaxRing);
  // Too many for even the coarsest revolution.
  EXPECT_FALSE(pass.Render(turned, RENDERMODE_WIREFRAME));
  EXPECT_TRUE(turned.GetMeshParts().empty());
  EXPECT_LT(testkit::ThreadCpuClock::now() - start, std::chrono::seconds(20));
}

}  // namespace
}  // namespace scene3d::testing
