#include "scene3d/meshbuilders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "foundation/alloc.h"
#include "platform/platform.h"
#include "scene3d/polygonmesh.h"
#include "scene3d/vectorarray.h"

namespace scene3d {
namespace {

C3DVectorArray Profile(std::initializer_list<C3DVector> points) {
  C3DVectorArray a;
  for (const C3DVector& p : points) EXPECT_TRUE(a.Append(p));
  return a;
}

// n points on the unit circle in the xy plane.
C3DVectorArray Ring(int n) {
  C3DVectorArray a;
  for (int i = 0; i < n; ++i) {
    const double t = 2 * M_PI * i / n;
    EXPECT_TRUE(a.Append({static_cast<float>(std::cos(t)), static_cast<float>(std::sin(t)), 0}));
  }
  return a;
}

std::vector<int16_t> FaceOf(const C3DPolygonMesh& mesh, uint16_t i) {
  const C3DMeshFace& face = mesh.GetFace(i);
  return std::vector<int16_t>(face.indices, face.indices + face.count);
}

void ExpectNear(const C3DVector& a, const C3DVector& b, const char* what = "") {
  EXPECT_NEAR(a.x, b.x, 1e-5) << what;
  EXPECT_NEAR(a.y, b.y, 1e-5) << what;
  EXPECT_NEAR(a.z, b.z, 1e-5) << what;
}

TEST(CapBuilder, OneFaceOverTheRingTurnedAlongTheVector) {
  const C3DVectorArray square = Profile({{1, 1, 0}, {1, -1, 0}, {-1, -1, 0}, {-1, 1, 0}});
  for (const bool orient : {false, true}) {
    C3DPolygonMesh mesh;
    ASSERT_TRUE(BuildCapMesh(square, {0, 0, 1}, orient, mesh));
    ASSERT_EQ(mesh.GetFaceCount(), 1);
    EXPECT_EQ(mesh.GetVertexCount(), 4);
    EXPECT_EQ(FaceOf(mesh, 0), (std::vector<int16_t>{0, 1, 2, 3}));
    // The three-corner normal is (0, 0, -4); orient turns its z toward the vector.
    EXPECT_EQ(mesh.FaceNormals()[0], (C3DVector{0, 0, orient ? 4.0f : -4.0f}));
    EXPECT_EQ(mesh.Bounds().minimum, (C3DVector{-1, -1, 0}));
    EXPECT_EQ(mesh.Bounds().maximum, (C3DVector{1, 1, 0}));
    // A second cap replaces the first.
    ASSERT_TRUE(BuildCapMesh(square, {0, 0, -1}, orient, mesh));
    EXPECT_EQ(mesh.GetFaceCount(), 1);
    EXPECT_EQ(mesh.FaceNormals()[0], (C3DVector{0, 0, -4}));
  }
  C3DPolygonMesh empty;
  EXPECT_FALSE(BuildCapMesh(C3DVectorArray{}, {0, 0, 1}, true, empty));
  EXPECT_EQ(empty.GetFaceCount(), 0);
}

TEST(ExtrusionBuilder, SidesAndCapsByTheFlags) {
  struct Case {
    const char* what;
    int points;
    bool capped;
    bool closed;
    bool triangulate;
    uint16_t faces;
  };
  const Case cases[] = {
      {"closed quads", 8, false, true, false, 8},
      {"open quads", 8, false, false, false, 7},
      {"closed triangles", 8, false, true, true, 16},
      {"capped", 8, true, true, false, 10},
      {"two points get no caps", 2, true, false, false, 1},
  };
  for (const Case& c : cases) {
    C3DPolygonMesh mesh;
    ASSERT_TRUE(BuildExtrusionMesh(Ring(c.points), {0, 0, 3}, 1, c.capped, c.closed, c.triangulate,
                                   1, 1, true, mesh))
        << c.what;
    EXPECT_EQ(mesh.GetVertexCount(), 2 * c.points) << c.what;
    EXPECT_EQ(mesh.GetFaceCount(), c.faces) << c.what;
    EXPECT_EQ(mesh.FaceNormals().GetCount(), c.faces) << c.what;
  }
  // The quad of side i joins ring 0 to ring 1; the last side wraps when closed.
  C3DPolygonMesh mesh;
  ASSERT_TRUE(BuildExtrusionMesh(Ring(8), {0, 0, 3}, 1, true, true, false, 1, 1, true, mesh));
  EXPECT_EQ(FaceOf(mesh, 0), (std::vector<int16_t>{0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(FaceOf(mesh, 1), (std::vector<int16_t>{0, 8, 9, 1}));
  EXPECT_EQ(FaceOf(mesh, 8), (std::vector<int16_t>{7, 15, 8, 0}));
  EXPECT_EQ(FaceOf(mesh, 9), (std::vector<int16_t>{15, 14, 13, 12, 11, 10, 9, 8}));
  // Oriented caps face against the vector at the start and along it at the end.
  EXPECT_LT(mesh.FaceNormals()[0].z, 0);
  EXPECT_GT(mesh.FaceNormals()[9].z, 0);
  EXPECT_NEAR(mesh.Bounds().minimum.z, 0, 1e-6);
  EXPECT_NEAR(mesh.Bounds().maximum.z, 3, 1e-6);
  C3DPolygonMesh triangles;
  ASSERT_TRUE(BuildExtrusionMesh(Ring(8), {0, 0, 3}, 1, false, true, true, 1, 1, true, triangles));
  EXPECT_EQ(FaceOf(triangles, 0), (std::vector<int16_t>{0, 8, 9}));
  EXPECT_EQ(FaceOf(triangles, 1), (std::vector<int16_t>{0, 9, 1}));
}

TEST(ExtrusionBuilder, ScalesCompoundFromStepToStep) {
  const C3DVectorArray profile = Profile({{2, 0, 0}, {0, 4, 0}, {-2, -2, 0}});
  struct Case {
    C3DVector vector;
    // The last ring's point from the profile point.
    C3DVector (*last)(const C3DVector&);
  };
  const Case cases[] = {
      {{0, 0, 2},
       [](const C3DVector& p) {
         return C3DVector{0.25f * p.x, 0.25f * p.y, 2};
       }},
      {{2, 0, 0},
       [](const C3DVector& p) {
         return C3DVector{0.25f * p.x + 1.5f, 0.25f * p.y, 0};
       }},
  };
  for (const Case& c : cases) {
    C3DPolygonMesh mesh;
    ASSERT_TRUE(BuildExtrusionMesh(profile, c.vector, 2, true, true, false, 0.5, 0.5, false, mesh));
    ASSERT_EQ(mesh.GetVertexCount(), 9);
    for (uint16_t i = 0; i < 3; ++i) ExpectNear(mesh.Vertices()[6 + i], c.last(profile[i]));
    // The bounds cover the first and the last ring.
    EXPECT_EQ(mesh.Bounds().maximum.y, 4);
  }
}

TEST(ExtrusionBuilder, RefusesWhatItCannotBuild) {
  const C3DVectorArray ring = Ring(8);
  C3DPolygonMesh mesh;
  EXPECT_FALSE(BuildExtrusionMesh(ring, {0, 0, 1}, 0, false, true, false, 1, 1, false, mesh));
  EXPECT_FALSE(
      BuildExtrusionMesh(C3DVectorArray{}, {0, 0, 1}, 1, false, true, false, 1, 1, false, mesh));
  // More vertices than a mesh holds: nothing is added.
  EXPECT_FALSE(BuildExtrusionMesh(ring, {0, 0, 1}, 1000, false, true, false, 1, 1, false, mesh));
  EXPECT_EQ(mesh.GetFaceCount(), 0);
  // A mesh that has faces already is not swept over.
  ASSERT_TRUE(BuildExtrusionMesh(ring, {0, 0, 1}, 1, false, true, false, 1, 1, false, mesh));
  EXPECT_FALSE(BuildExtrusionMesh(ring, {0, 0, 1}, 1, false, true, false, 1, 1, false, mesh));
  EXPECT_EQ(mesh.GetFaceCount(), 8);
}

TEST(RevolutionBuilder, AConesSideHasOneApexAndARingOfTriangles) {
  const C3DVectorArray side = Profile({{0.5f, -0.5f, 0}, {0, 0.5f, 0}});
  constexpr int kSteps = 6;
  C3DPolygonMesh mesh;
  ASSERT_TRUE(BuildRevolutionMesh(side, 2 * M_PI, kSteps, false, mesh));
  EXPECT_EQ(mesh.GetVertexCount(), 1 + kSteps);
  EXPECT_EQ(mesh.Vertices()[0], (C3DVector{0, 0.5f, 0}));
  ASSERT_EQ(mesh.GetFaceCount(), kSteps);
  // The edge from the ring point to the apex: (d + 0, e + 0, apex), the last wrapping to ring 0.
  EXPECT_EQ(FaceOf(mesh, 0), (std::vector<int16_t>{1, 2, 0}));
  EXPECT_EQ(FaceOf(mesh, kSteps - 1), (std::vector<int16_t>{kSteps, 1, 0}));
  // Ring j stands at the angle j x 2 pi / steps: (x cos t, y, -x sin t).
  ExpectNear(mesh.Vertices()[1], {0.5f, -0.5f, 0});
  ExpectNear(mesh.Vertices()[2], {0.25f, -0.5f, -0.4330127f});
  // A quarter turn's cosine and a half turn's sine count as exactly 0.
  C3DPolygonMesh quarter;
  ASSERT_TRUE(BuildRevolutionMesh(side, 2 * M_PI, 4, false, quarter));
  EXPECT_EQ(quarter.Vertices()[2].x, 0.0f);
  EXPECT_EQ(quarter.Vertices()[3].z, 0.0f);
  // A full turn's bounds come from the profile's widest point alone.
  EXPECT_EQ(mesh.Bounds().minimum, (C3DVector{-0.5f, -0.5f, -0.5f}));
  EXPECT_EQ(mesh.Bounds().maximum, (C3DVector{0.5f, 0.5f, 0.5f}));
  EXPECT_EQ(mesh.Bounds().centre, (C3DVector{0, 0, 0}));
  EXPECT_TRUE(mesh.IsClosedSolid());
}

TEST(RevolutionBuilder, ClosedProfilesGetTheirClosingFaces) {
  struct Case {
    const char* what;
    C3DVectorArray profile;
    uint16_t vertices;
    uint16_t facesPerStep;
  };
  // A disc-topped cylinder: axis, rim, rim, axis.
  const Case cases[] = {
      {"cylinder with axis points", Profile({{0, 0, 0}, {1, 0, 0}, {1, 2, 0}, {0, 2, 0}}),
       2 + 2 * 5, 3},
      {"ring without axis points", Profile({{1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}}), 4 * 5, 4},
      {"first point on the axis", Profile({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}), 1 + 2 * 5, 3},
      {"last point on the axis", Profile({{1, 0, 0}, {1, 1, 0}, {0, 1, 0}}), 1 + 2 * 5, 3},
  };
  for (const Case& c : cases) {
    for (const bool open : {false, true}) {
      C3DPolygonMesh mesh;
      ASSERT_TRUE(BuildRevolutionMesh(c.profile, 2 * M_PI, 5, open, mesh)) << c.what;
      EXPECT_EQ(mesh.GetVertexCount(), c.vertices) << c.what;
      const uint16_t closing = c.what[0] == 'c' ? 0 : 1;
      EXPECT_EQ(mesh.GetFaceCount(), 5 * (c.facesPerStep - (open ? closing : 0))) << c.what;
      for (uint16_t f = 0; f < mesh.GetFaceCount(); ++f) {
        for (const int16_t index : FaceOf(mesh, f)) {
          EXPECT_GE(index, 0) << c.what;
          EXPECT_LT(index, mesh.GetVertexCount()) << c.what;
        }
      }
    }
  }
  // Without axis points the closing quad joins the last and first points of both rings.
  C3DPolygonMesh ring;
  ASSERT_TRUE(BuildRevolutionMesh(cases[1].profile, 2 * M_PI, 5, false, ring));
  EXPECT_EQ(FaceOf(ring, 3), (std::vector<int16_t>{0, 3, 7, 4}));
}

TEST(RevolutionBuilder, PartTurnsBoundTheirRingsAndBadCountsAreRefused) {
  const C3DVectorArray profile = Profile({{1, 0, 0}, {1, 1, 0}});
  C3DPolygonMesh mesh;
  ASSERT_TRUE(BuildRevolutionMesh(profile, M_PI / 2, 2, true, mesh));
  // Rings at 0 and pi / 4; the bounds take ring 0 and the last ring.
  EXPECT_EQ(mesh.GetVertexCount(), 4);
  ExpectNear(mesh.Bounds().minimum, {0.70710677f, 0, -0.70710677f});
  ExpectNear(mesh.Bounds().maximum, {1, 1, 0});
  C3DPolygonMesh bad;
  EXPECT_FALSE(BuildRevolutionMesh(profile, 2 * M_PI, 0, true, bad));
  EXPECT_FALSE(BuildRevolutionMesh(profile, 2 * M_PI, 10000, true, bad));
  EXPECT_EQ(bad.GetFaceCount(), 0);
}

// Every face names vertices and has its normal.
void ExpectWhole(const C3DPolygonMesh& mesh) {
  EXPECT_EQ(mesh.FaceNormals().GetCount(), mesh.GetFaceCount());
  for (uint16_t f = 0; f < mesh.GetFaceCount(); ++f) {
    for (const int16_t index : FaceOf(mesh, f)) {
      EXPECT_GE(index, 0);
      EXPECT_LT(index, mesh.GetVertexCount());
    }
  }
}

TEST(MeshBuilders, RunningOutOfMemoryKeepsTheFacesAdded) {
  const C3DVectorArray ring = Ring(12);
  const C3DVectorArray side = Profile({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0.5f, 2, 0}});
  using Build = bool (*)(const C3DVectorArray&, const C3DVectorArray&, C3DPolygonMesh&);
  const Build builds[] = {
      [](const C3DVectorArray& r, const C3DVectorArray&, C3DPolygonMesh& m) {
        return BuildExtrusionMesh(r, {0, 0, 1}, 4, true, true, false, 0.9, 0.9, true, m);
      },
      [](const C3DVectorArray&, const C3DVectorArray& p, C3DPolygonMesh& m) {
        return BuildRevolutionMesh(p, 2 * M_PI, 16, false, m);
      },
      [](const C3DVectorArray& r, const C3DVectorArray&, C3DPolygonMesh& m) {
        return BuildCapMesh(r, {0, 0, 1}, true, m);
      },
  };
  for (const Build build : builds) {
    int n = 1;
    for (; n < 400; ++n) {
      SCOPED_TRACE(n);
      C3DPolygonMesh mesh;
      mesh.SetPoolBlockSize(64);
      platform::FailNth(platform::FAULT_POOL_ALLOC, n);
      const bool built = build(ring, side, mesh);
      platform::ClearFaults();
      ExpectWhole(mesh);
      if (built) break;
    }
    EXPECT_GT(n, 1);
    EXPECT_LT(n, 400);
  }
}

}  // namespace
}  // namespace scene3d
