// The primitives drawn onto a surface: pictures checked against what the geometry says they
// must cover, and against stored pictures.
#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <set>

#include "scene3d/primitives.h"
#include "scene3d/tests/scenepicture.h"

namespace scene3d::testing {
namespace {

// How far from an outline the painted pixels may differ from the fill of pixel points: the
// outline is a one-pixel line on both sides of the edge.
constexpr double kOutlineBand = 1.5;

struct ProjectedCorner {
  double x, y, z;
};

// Whether the point lies in the triangle, and its interpolated depth there.
bool DepthInTriangle(double px, double py, const ProjectedCorner& a, const ProjectedCorner& b,
                     const ProjectedCorner& c, double& depth) {
  const double d = (b.y - c.y) * (a.x - c.x) + (c.x - b.x) * (a.y - c.y);
  if (std::fabs(d) < 1e-12) return false;
  const double wa = ((b.y - c.y) * (px - c.x) + (c.x - b.x) * (py - c.y)) / d;
  const double wb = ((c.y - a.y) * (px - c.x) + (a.x - c.x) * (py - c.y)) / d;
  const double wc = 1 - wa - wb;
  if (wa < 0 || wb < 0 || wc < 0) return false;
  // Projected depth is affine across a plane face on the picture.
  depth = wa * a.z + wb * b.z + wc * c.z;
  return true;
}

// The unit box's faces as corner numbers of (x, y, z) = ((i & 1), (i & 2), (i & 4)) - 0.5.
constexpr std::array<std::array<int, 4>, 6> kBoxFaces = {
    {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}}};

TEST(PrimitivePictures, ALitBoxInPolygonsCoversWhatADepthBufferSees) {
  CScenePicture picture;
  foundation::CountedRef<C3DNamedObject> object(CreateBoxNode());
  auto* box = static_cast<C3DShapeNode*>(object.Get());
  ScaleMatrix(100, 100, 100, 0, box->GetMatrix());
  foundation::CountedRef<C3DSpecularMaterial> material = MakeLitMaterial(230, 120, 40);
  box->SetMaterial(material.Get());
  CPictureScene scene(*box, {300, 400, 600}, 320);
  const platform::RgbImage image = picture.Render(scene.scene, RENDERMODE_POLYGONS);
  ASSERT_EQ(image.width, kPictureSize);
  ASSERT_EQ(scene.scene.GetPolygonCache()->GetCount(), 3);

  std::array<ProjectedCorner, 8> corners;
  for (int i = 0; i < 8; ++i) {
    const C3DVector p = {(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f};
    ASSERT_TRUE(scene.ToPicture(p, corners[i].x, corners[i].y, corners[i].z));
  }
  // The depth buffer: the nearest face at every pixel point, over all six faces.
  std::vector<int> nearest(static_cast<size_t>(kPictureSize * kPictureSize), -1);
  std::set<int> seen;
  for (int y = 0; y < kPictureSize; ++y) {
    for (int x = 0; x < kPictureSize; ++x) {
      double best = std::numeric_limits<double>::infinity();
      for (int f = 0; f < 6; ++f) {
        const auto& q = kBoxFaces[f];
        double depth;
        if ((DepthInTriangle(x, y, corners[q[0]], corners[q[1]], corners[q[2]], depth) ||
             DepthInTriangle(x, y, corners[q[0]], corners[q[2]], corners[q[3]], depth)) &&
            depth < best) {
          best = depth;
          nearest[static_cast<size_t>(y * kPictureSize + x)] = f;
        }
      }
      if (nearest[static_cast<size_t>(y * kPictureSize + x)] >= 0) {
        seen.insert(nearest[static_cast<size_t>(y * kPictureSize + x)]);
      }
    }
  }
  ASSERT_EQ(seen.size(), 3u);
  // Away from the outlines of the faces seen, the picture is the fill where the buffer holds
  // a face and white where it holds none; on them, an outline colour, the fill or white.
  std::set<uint32_t> outlineColours;
  int interior = 0;
  for (int y = 0; y < kPictureSize; ++y) {
    for (int x = 0; x < kPictureSize; ++x) {
      double edge = std::numeric_limits<double>::infinity();
      for (const int f : seen) {
        const auto& q = kBoxFaces[f];
        for (int k = 0; k < 4; ++k) {
          const ProjectedCorner& a = corners[q[k]];
          const ProjectedCorner& b = corners[q[(k + 1) % 4]];
          edge = std::fmin(edge, DistanceToSegment(x, y, a.x, a.y, b.x, b.y));
        }
      }
      const uint32_t pixel = PixelAt(image, x, y);
      const bool covered = nearest[static_cast<size_t>(y * kPictureSize + x)] >= 0;
      if (edge > kOutlineBand) {
        EXPECT_EQ(pixel, covered ? kPictureGrey : kPictureWhite) << x << "," << y;
        interior += covered;
      } else if (pixel != kPictureGrey && pixel != kPictureWhite) {
        outlineColours.insert(pixel);
      }
    }
  }
  EXPECT_GT(interior, 3000);
  // One shade for each face seen, each lit differently.
  EXPECT_EQ(outlineColours.size(), 3u);
  EXPECT_EQ(CompareWithStoredPicture(image, "box_polygons"), "");
}

TEST(PrimitivePictures, APyramidWireFrameDrawsEveryEdgeAndNothingElse) {
  CScenePicture picture;
  foundation::CountedRef<C3DNamedObject> object(CreatePyramidNode());
  auto* pyramid = static_cast<C3DShapeNode*>(object.Get());
  ScaleMatrix(100, 100, 100, 0, pyramid->GetMatrix());
  foundation::CountedRef<C3DSpecularMaterial> material = MakeLitMaterial(40, 160, 90);
  pyramid->SetMaterial(material.Get());
  CPictureScene scene(*pyramid, {200, 300, 700}, 300);
  const platform::RgbImage image = picture.Render(scene.scene, RENDERMODE_WIREFRAME);
  ASSERT_EQ(image.width, kPictureSize);

  // The apex and the four base corners at the quarter turns.
  const C3DVector points[5] = {
      {0, 0.5f, 0}, {0.5f, -0.5f, 0}, {0, -0.5f, 0.5f}, {-0.5f, -0.5f, 0}, {0, -0.5f, -0.5f}};
  ProjectedCorner p[5];
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(scene.ToPicture(points[i], p[i].x, p[i].y, p[i].z));
  const int edges[8][2] = {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 2}, {2, 3}, {3, 4}, {4, 1}};
  const auto nearEdge = [&](double x, double y) {
    double d = std::numeric_limits<double>::infinity();
    for (const auto& e : edges) {
      d = std::fmin(d, DistanceToSegment(x, y, p[e[0]].x, p[e[0]].y, p[e[1]].x, p[e[1]].y));
    }
    return d;
  };
  // Every painted pixel lies on an edge and is in the line colour.
  int painted = 0;
  for (int y = 0; y < kPictureSize; ++y) {
    for (int x = 0; x < kPictureSize; ++x) {
      const uint32_t pixel = PixelAt(image, x, y);
      if (pixel == kPictureWhite) continue;
      ++painted;
      EXPECT_EQ(pixel, kPictureBlue) << x << "," << y;
      EXPECT_LE(nearEdge(x, y), kOutlineBand) << x << "," << y;
    }
  }
  // And every edge, hidden ones too, is drawn along its whole length.
  for (const auto& e : edges) {
    const double length = std::hypot(p[e[1]].x - p[e[0]].x, p[e[1]].y - p[e[0]].y);
    for (double t = 0; t <= length; t += 1.0) {
      const double x = p[e[0]].x + (p[e[1]].x - p[e[0]].x) * t / length;
      const double y = p[e[0]].y + (p[e[1]].y - p[e[0]].y) * t / length;
      bool found = false;
      for (int dy = -1; dy <= 1 && !found; ++dy) {
        for (int dx = -1; dx <= 1 && !found; ++dx) {
          const int px = static_cast<int>(std::lround(x)) + dx;
          const int py = static_cast<int>(std::lround(y)) + dy;
          found = px >= 0 && py >= 0 && px < kPictureSize && py < kPictureSize &&
                  PixelAt(image, px, py) == kPictureBlue;
        }
      }
      EXPECT_TRUE(found) << "edge " << e[0] << "-" << e[1] << " at " << x << "," << y;
    }
  }
  EXPECT_GT(painted, 300);
  EXPECT_EQ(CompareWithStoredPicture(image, "pyramid_wireframe"), "");
}

// The round primitives in both drawing modes, against their stored pictures.
TEST(PrimitivePictures, AConeAndASphereMatchTheirStoredPictures) {
  struct Case {
    const char* name;
    C3DNamedObject* (*factory)();
    int16_t mode;
  } cases[] = {{"cone_wireframe", CreateConeNode, RENDERMODE_WIREFRAME},
               {"cone_polygons", CreateConeNode, RENDERMODE_POLYGONS},
               {"sphere_wireframe", CreateSphereNode, RENDERMODE_WIREFRAME},
               {"sphere_polygons", CreateSphereNode, RENDERMODE_POLYGONS}};
  for (const Case& c : cases) {
    CScenePicture picture;
    foundation::CountedRef<C3DNamedObject> object(c.factory());
    auto* node = static_cast<C3DShapeNode*>(object.Get());
    // 100 units across with a tolerance of 1: 32 segments around the cone, 16 from pole to
    // pole of the sphere.
    ScaleMatrix(100, 100, 100, 0, node->GetMatrix());
    (void)node->SetTolerance(1);
    foundation::CountedRef<C3DSpecularMaterial> material = MakeLitMaterial(70, 110, 220);
    node->SetMaterial(material.Get());
    CPictureScene scene(*node, {200, 250, 600}, 300);
    const platform::RgbImage image = picture.Render(scene.scene, c.mode);
    ASSERT_EQ(image.width, kPictureSize) << c.name;
    EXPECT_EQ(CompareWithStoredPicture(image, c.name), "");
  }
}

}  // namespace
}  // namespace scene3d::testing
