// Scene data: its polygons as shape symbols, its records, and the lights it places.
#include "renderlib/scenedata.h"

#include <gtest/gtest.h>

#include "document/compoundshape.h"
#include "document/groupsymbol.h"
#include "document/pathshape.h"
#include "graphics/interiorfill.h"
#include "graphics/rendercontext.h"
#include "renderlib/symbolnodes.h"
#include "renderlib/tests/scenefixture.h"
#include "stream/tokens.h"

namespace renderlib {
namespace {

using document::CSymbol;
using document::SharedList;

// The one offset serves for both x and y, so Square(25, 50) runs from 25 to 75 on each axis and
// lies inside Square(0, 100). The four corners do not repeat the first; the closed flag joins the
// last back to it.
std::unique_ptr<geometry::PathPiece> Square(int32_t left, int32_t size) {
  auto piece = std::make_unique<geometry::PathPiece>();
  for (const geometry::PointL p : {geometry::PointL{left, left},
                                   {left + size, left},
                                   {left + size, left + size},
                                   {left, left + size}}) {
    EXPECT_TRUE(geometry::CPointList::AppendPoint(piece->points, p));
  }
  piece->closed = 1;
  return piece;
}

// The symbol still belongs to the list, so the pointer is good only until the list's items are
// released.
const CSymbol* Only(const SharedList<CSymbol>& list) {
  EXPECT_EQ(list.GetCount(), 1u);
  return SharedList<CSymbol>::GetAt(list.GetHeadPosition());
}

TEST(EmitScenePolygon, OneContourIsAPathAndAHoleMakesACompoundOfTwo) {
  for (const int contours : {1, 2}) {
    geometry::Path path;
    ASSERT_TRUE(geometry::AppendPathPiece(Square(0, 100), path));
    if (contours == 2) {
      ASSERT_TRUE(geometry::AppendPathPiece(Square(25, 50), path));
    }
    SharedList<CSymbol> list;
    ScenePolygonOutput output;
    // Only the list is set: with no paint given, the symbol's fill is made from the polygon's own
    // colour.
    output.list = &list;
    ASSERT_TRUE(EmitScenePolygon(path, {0.5f, 1.0f, 0.0f}, &output));
    const auto* symbol = dynamic_cast<const document::CGroupSymbol*>(Only(list));
    ASSERT_NE(symbol, nullptr);
    if (contours == 1) {
      const auto* shape = dynamic_cast<const document::CPathShape*>(symbol->Shape());
      ASSERT_NE(shape, nullptr);
      EXPECT_TRUE(shape->IsClosedFigure());
    } else {
      const auto* compound = dynamic_cast<const document::CCompoundShape*>(symbol->Shape());
      ASSERT_NE(compound, nullptr);
      EXPECT_EQ(compound->MemberCount(), 2u);
    }
    const auto* fill = dynamic_cast<const graphics::CSolidFill*>(symbol->GetAttr3());
    ASSERT_NE(fill, nullptr);
    // Each channel is scaled by 255 and cut off, not rounded: 0.5 gives 127.5 and so 127.
    EXPECT_EQ(graphics::ColorToRGB(*fill->GetForeColor()), (graphics::RgbColor{127, 255, 0}));
    list.ReleaseListItems();
  }
}

TEST(EmitScenePolygon, GivesEverySymbolTheOutputsPaintOutlineAndTransform) {
  geometry::Path path;
  ASSERT_TRUE(geometry::AppendPathPiece(Square(0, 10), path));
  SharedList<CSymbol> list;
  const graphics::CSolidFill paint(graphics::MakeRgbColor(1, 2, 3));
  const graphics::CSolidLineFill outline(graphics::MakeRgbColor(4, 5, 6));
  geometry::TransformRecord transform;
  transform.matrix.dx = 70;
  // Filled by position, so the order of the fields matters here. The paint given wins over the
  // polygon's colour, which is white in the call below.
  ScenePolygonOutput output{&list, nullptr, &outline, &paint, &transform};
  ASSERT_TRUE(EmitScenePolygon(path, {1, 1, 1}, &output));
  const CSymbol* symbol = Only(list);
  EXPECT_TRUE(symbol->GetAttr3()->Equals(paint));
  EXPECT_TRUE(symbol->GetAttr1()->Equals(outline));
  EXPECT_EQ(symbol->GetTransform().matrix.dx, 70);
  list.ReleaseListItems();
}

TEST(SceneData, ALitBoxGivesPolygonsAndAnEmptySceneNone) {
  graphics::CRenderContext ctx;
  foundation::SharedRef<C3DSceneDataEx> box(scenetest::NewLitBox());
  // True beforehand, so that the check proves the rendering reported its success.
  bool failed = true;
  auto list = const_cast<C3DSceneDataEx*>(box.Get())->RenderSceneToSymbols(ctx, nullptr, nullptr,
                                                                           nullptr, &failed);
  ASSERT_NE(list, nullptr);
  EXPECT_FALSE(failed);
  EXPECT_GE(list->GetCount(), 1u);
  list->ReleaseListItems();

  C3DSceneDataEx empty;
  // A null list is not an error by itself; the caller has to look at the flag to tell an empty
  // scene from a failed one.
  EXPECT_EQ(empty.RenderSceneToSymbols(ctx, nullptr, nullptr, nullptr, &failed), nullptr);
  EXPECT_FALSE(failed);
}

TEST(SceneData, IsWrittenInFullOnceAndThenAsABackReference) {
  foundation::SharedRef<C3DSceneDataEx> data(scenetest::NewLitBox());
  // The reference is never used by name; it only has to exist while both writes run.
  foundation::SharedRef<C3DSceneDataEx> second = data;  // two holders: numbered
  const std::string file = scenetest::Written([&](stream::CDrawingStream& s) {
    ASSERT_TRUE(data->WriteShared(s));
    ASSERT_TRUE(data->WriteShared(s));
  });
  const std::string bytes = scenetest::Payload(file);
  // The repeated write is three 32-bit words, 12 bytes: the opening token, the id and the closing
  // token. A negative id marks it as a reference to data already written.
  const std::string tail = bytes.substr(bytes.size() - 12);
  EXPECT_EQ(tail.substr(0, 4), streamtest::Le32(TOKEN_SCENE_DATA_EX));
  int32_t id;
  std::memcpy(&id, tail.data() + 4, 4);
  EXPECT_LT(id, 0);
  EXPECT_EQ(tail.substr(8), streamtest::Le32(TOKEN_SCENE_DATA_EX_END));
  // The first one is whole, and reads back.
  streamtest::ReadStream in(file);
  uint32_t token = 0;
  // The opening token is taken off the stream by the caller, and ReadShared carries on right
  // behind it.
  ASSERT_TRUE(stream::ReadToken(*in, token));
  ASSERT_EQ(token, TOKEN_SCENE_DATA_EX);
  foundation::SharedRef<C3DSceneDataEx> hold(foundation::TryNewShared<C3DSceneDataEx>());
  auto& back = const_cast<C3DSceneDataEx&>(*hold);
  ASSERT_TRUE(back.ReadShared(*in));
  ASSERT_NE(back.Scene().GetRootNode(), nullptr);
  EXPECT_EQ(back.Scene().GetRootNode()->GetTypeId(), scene3d::SCENETYPE_BOXNODE);
  // The extent has to come back already valid and equal to the written one, without the scene
  // being measured again by the test.
  EXPECT_GT(back.Extent(), 0);
  EXPECT_EQ(back.Extent(), data->Extent());
  EXPECT_TRUE(back.ExtentValid());
}

TEST(SceneData, PlacesLightsAtTheirPercentOfEightTimesTheExtent) {
  C3DSceneDataEx data;
  auto light = scenetest::Make<C3DSymbolLight>();
  data.Scene().AddLight(light.Get());
  data.SetExtent(1000);
  data.PlaceSceneLights(false);
  // Eight times 1000 is 8000, so a new light stands at 0, 0 and 50 percent, which puts z at 4000.
  EXPECT_EQ(light->GetDirection(), (scene3d::C3DVector{0, 0, 4000}));
  light->SetPercentages(10, -20, 0);
  data.PlaceSceneLights(true);
  // 10 percent of 8000 is 800 and -20 percent is -1600; a negative percentage puts the light on
  // the other side of the origin.
  EXPECT_EQ(light->GetDirection(), (scene3d::C3DVector{800, -1600, 0}));
}

TEST(SceneData, TheMaterialTakesTheFillsColourWithTheAmbientFactor) {
  C3DSceneDataEx data;
  auto material = scenetest::Make<scene3d::C3DSpecularMaterial>();
  data.SetSurface(material.Get());
  // Set before the colour, because the factor is applied at the moment the colour is given.
  data.SetAmbientFactor(0.5);
  const graphics::CSolidFill fill(graphics::MakeRgbColor(200, 100, 7));
  SetSurfaceColour(&fill, data);
  EXPECT_EQ(material->GetReflectanceBytes(), (scene3d::C3DColourBytes{200, 100, 7, 0}));
  // Half of 7 is 3.5 and is cut off to 3. The material is read through the test's own reference,
  // so the data must have changed that same object and not a copy.
  EXPECT_EQ(material->GetAmbientBytes(), (scene3d::C3DColourBytes{100, 50, 3, 0}));
}

}  // namespace
}  // namespace renderlib
