// Scenes drawn as pixels: the fixture scene of a box, a dashed ribbon and a line set against
// its stored picture, and what the two raster modes share.
#include <gtest/gtest.h>

#include <vector>

#include "scene3d/chunkstream.h"
#include "scene3d/groupnode.h"
#include "scene3d/lineset.h"
#include "scene3d/primitives.h"
#include "scene3d/ribbongeometry.h"
#include "scene3d/tests/scenepicture.h"

namespace scene3d::testing {
namespace {

// A box of side 100 at the origin, a dashed band arching in front of it and three axis lines
// through it.
foundation::CountedRef<C3DGroupNode> FixtureGraph() {
  auto group = Make<C3DGroupNode>();
  foundation::CountedRef<C3DNamedObject> boxObject(CreateBoxNode());
  auto* box = static_cast<C3DShapeNode*>(boxObject.Get());
  ScaleMatrix(100, 100, 100, 0, box->GetMatrix());
  const auto orange = MakeLitMaterial(230, 120, 40);
  box->SetMaterial(orange.Get());
  EXPECT_TRUE(group->AddChild(box));

  auto ribbon = Make<C3DRibbonGeometry>();
  C3DVectorArray points;
  for (const C3DVector& p : {C3DVector{-90, -60, 70}, C3DVector{-30, 20, 90}, C3DVector{30, 20, 90},
                             C3DVector{90, -60, 70}}) {
    EXPECT_TRUE(points.Append(p));
  }
  EXPECT_TRUE(ribbon->SetPoints(points, {0, 0, 1}));
  ribbon->SetWidth(30);
  EXPECT_TRUE(ribbon->SetDashPattern(8, 0.5));
  ribbon->SetDashUnit(7);
  auto band = Make<C3DShapeNode>();
  band->SetGeometry(ribbon.Get());
  const auto teal = MakeLitMaterial(40, 170, 160);
  band->SetMaterial(teal.Get());
  EXPECT_TRUE(group->AddChild(band.Get()));

  auto lines = Make<C3DLineSet>();
  EXPECT_TRUE(lines->AddSegment({-95, 0, 0}, {95, 0, 0}));
  EXPECT_TRUE(lines->AddSegment({0, -95, 0}, {0, 95, 0}));
  EXPECT_TRUE(lines->AddSegment({0, 0, -95}, {0, 0, 95}));
  auto axes = Make<C3DLineSetNode>();
  axes->SetGeometry(lines.Get());
  EXPECT_TRUE(group->AddChild(axes.Get()));
  return group;
}

// The pixels that are not the white background.
std::vector<bool> Covered(const platform::RgbImage& image) {
  std::vector<bool> covered;
  for (const uint32_t p : image.pixels) covered.push_back(p != kPictureWhite);
  return covered;
}

TEST(RenderToImage, TheFixtureSceneInMode4MatchesItsPicture) {
  CScenePicture picture;
  const auto graph = FixtureGraph();
  CPictureScene scene(*graph, {300, 400, 600}, 320);
  const platform::RgbImage image = picture.Render(scene.scene, RENDERMODE_RASTER_VERTICES, 300);
  ASSERT_EQ(image.width, kPictureSize);
  EXPECT_EQ(CompareWithStoredPicture(image, "fixture_scene_raster"), "");

  // Mode 5 shades every pixel instead of the corners: the same pixels are covered.
  const platform::RgbImage phong = picture.Render(scene.scene, RENDERMODE_RASTER_PIXELS, 300);
  ASSERT_EQ(phong.width, kPictureSize);
  EXPECT_EQ(Covered(phong), Covered(image));
  EXPECT_NE(phong.pixels, image.pixels);
}

TEST(RenderToImage, TheFixtureSceneIsWrittenAndReadBackByteForByte) {
  const auto graph = FixtureGraph();
  CPictureScene scene(*graph, {300, 400, 600}, 320);
  CMemorySceneStream port;
  C3DChunkStream stream(port);
  ASSERT_TRUE(scene.scene.Write(stream));
  CMemorySceneStream input(port.Bytes());
  C3DChunkStream reader(input);
  C3DScene back;
  ASSERT_TRUE(back.Read(reader));
  EXPECT_EQ(input.Remaining(), 0u);
  CMemorySceneStream again;
  C3DChunkStream writer(again);
  ASSERT_TRUE(back.Write(writer));
  EXPECT_EQ(again.Bytes(), port.Bytes());
}

TEST(RenderToImage, WithoutAContextOrASceneNothingIsDrawn) {
  const auto graph = FixtureGraph();
  CPictureScene scene(*graph, {300, 400, 600}, 320);
  EXPECT_FALSE(scene.scene.Render(nullptr, 0, RENDERMODE_RASTER_VERTICES));
  EXPECT_FALSE(scene.scene.RenderToImage(RENDERMODE_POLYGONS, nullptr));
  C3DScene empty;
  graphics::CRenderContext context;
  EXPECT_TRUE(empty.Render(&context, 0, RENDERMODE_RASTER_PIXELS));
}

TEST(RenderToImage, ASceneOutsideTheClipDrawsNothing) {
  CScenePicture picture;
  const auto graph = FixtureGraph();
  graph->GetMatrix() = Translation(-5000, 0, 0);
  CPictureScene scene(*graph, {300, 400, 600}, 320);
  // The camera still looks at the origin: everything projects far to the left.
  const platform::RgbImage image = picture.Render(scene.scene, RENDERMODE_RASTER_VERTICES, 96);
  ASSERT_EQ(image.width, kPictureSize);
  for (const uint32_t p : image.pixels) ASSERT_EQ(p, kPictureWhite);
}

}  // namespace
}  // namespace scene3d::testing
