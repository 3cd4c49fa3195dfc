// An extruded star with a hole and a turned profile, drawn onto a surface in both drawing
// modes and checked against their stored pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "scene3d/extrudegeometry.h"
#include "scene3d/revolvegeometry.h"
#include "scene3d/tests/scenepicture.h"

namespace scene3d::testing {
namespace {

using geometry::PointL;

constexpr double kPi = 3.141592653589793;

std::unique_ptr<geometry::PathPiece> ClosedPolyline(std::vector<PointL> points, bool closed) {
  if (closed) points.push_back(points[0]);
  auto piece = std::make_unique<geometry::PathPiece>();
  geometry::InitPathPieceFromPoints(geometry::PIECE_POLYLINE, points.data(),
                                    static_cast<int32_t>(points.size()), closed ? 1 : 0, 0, 0,
                                    *piece);
  return piece;
}

// A five-pointed star of radii 50 and 22 with a square hole of half size 9.
std::unique_ptr<geometry::Path> StarWithHole() {
  std::vector<PointL> star;
  for (int i = 0; i < 10; ++i) {
    const double a = kPi / 2 + i * kPi / 5;
    const double r = i % 2 ? 22 : 50;
    star.push_back({static_cast<int32_t>(std::lround(r * std::cos(a))),
                    static_cast<int32_t>(std::lround(r * std::sin(a)))});
  }
  auto path = std::make_unique<geometry::Path>();
  path->pieces.push_back(ClosedPolyline(star, true));
  path->pieces.push_back(ClosedPolyline({{-9, -9}, {9, -9}, {9, 9}, {-9, 9}}, true));
  return path;
}

// The outline of a vase, open: it is closed through the axis.
std::unique_ptr<geometry::Path> Vase() {
  auto path = std::make_unique<geometry::Path>();
  path->pieces.push_back(
      ClosedPolyline({{30, -50}, {45, -30}, {40, -10}, {22, 10}, {20, 30}, {34, 50}}, false));
  return path;
}

struct Case {
  const char* name;
  bool extruded;
  int16_t mode;
};

class ProfilePictures : public ::testing::TestWithParam<Case> {};

TEST_P(ProfilePictures, MatchTheirStoredPictures) {
  const Case& c = GetParam();
  CScenePicture picture;
  foundation::CountedRef<C3DShapeNode> node;
  if (c.extruded) {
    node.Set(Make<C3DExtrudeNode>().Get());
    auto geometry = Make<C3DExtrudeGeometry>(1, StarWithHole());
    geometry->SetDepth({0, 0, -30});
    node->SetGeometry(geometry.Get());
  } else {
    node.Set(Make<C3DRevolveNode>().Get());
    auto geometry = Make<C3DRevolveGeometry>(1, Vase());
    geometry->SetSweepAngle(2 * kPi);
    node->SetGeometry(geometry.Get());
  }
  foundation::CountedRef<C3DSpecularMaterial> material =
      c.extruded ? MakeLitMaterial(200, 60, 60) : MakeLitMaterial(90, 170, 120);
  node->SetMaterial(material.Get());
  CPictureScene scene(*node, c.extruded ? C3DVector{25, 35, 200} : C3DVector{100, 120, 250}, 160);
  const platform::RgbImage image = picture.Render(scene.scene, c.mode);
  ASSERT_EQ(image.width, kPictureSize);
  if (c.extruded && c.mode == RENDERMODE_POLYGONS) {
    // The hole is cut out of both caps: its centre shows the white behind the star, while
    // the star's body around it is filled.
    double x, y, z;
    ASSERT_TRUE(scene.ToPicture({0, 0, 0}, x, y, z));
    EXPECT_EQ(PixelAt(image, static_cast<int32_t>(x), static_cast<int32_t>(y)), kPictureWhite);
    ASSERT_TRUE(scene.ToPicture({0, 16, 0}, x, y, z));
    EXPECT_EQ(PixelAt(image, static_cast<int32_t>(x), static_cast<int32_t>(y)), kPictureGrey);
  }
  int painted = 0;
  for (const uint32_t pixel : image.pixels) painted += pixel != kPictureWhite;
  EXPECT_GT(painted, 500);
  EXPECT_EQ(CompareWithStoredPicture(image, c.name), "");
}

INSTANTIATE_TEST_SUITE_P(
    Profiles, ProfilePictures,
    ::testing::Values(Case{"extruded_star_wireframe", true, RENDERMODE_WIREFRAME},
                      Case{"extruded_star_polygons", true, RENDERMODE_POLYGONS},
                      Case{"revolved_vase_wireframe", false, RENDERMODE_WIREFRAME},
                      Case{"revolved_vase_polygons", false, RENDERMODE_POLYGONS}),
    [](const ::testing::TestParamInfo<Case>& info) {
      return testkit::ParamName(info.index, info.param.name);
    });

}  // namespace
}  // namespace scene3d::testing
