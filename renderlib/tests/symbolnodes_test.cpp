// The library's own scene objects: the light in drawing colours and the nodes built from
// drawing symbols.
#include "renderlib/symbolnodes.h"

#include <gtest/gtest.h>

#include "document/groupsymbol.h"
#include "document/lineshape.h"
#include "document/rectshape.h"
#include "document/shapesymbol.h"
#include "document/textsymbol.h"
#include "geometry/pathops.h"
#include "graphics/taskcontext.h"
#include "graphics/windowcontext.h"
#include "renderlib/scenestream.h"
#include "renderlib/tests/scenefixture.h"
#include "scene3d/extrudegeometry.h"
#include "scene3d/renderstate.h"
#include "text/tests/textfixture.h"

namespace renderlib {
namespace {

// The drawing colour is scaled by the intensity in percent, with fractions dropped and channels
// held at 255. The result has red in its lowest byte. At 50, (255, 128, 1) gives 127, 64 and 0,
// which is 0x00407F. At 200 it gives 255, 255 and 2, which is 0x02FFFF.
TEST(SymbolLight, TakesItsDrawingColourAtItsIntensity) {
  struct Case {
    uint8_t intensity;
    uint32_t colour;
  };
  const Case cases[] = {{50, 0x00407Fu}, {100, 0x000180FFu}, {200, 0x0002FFFFu}};
  for (const Case& c : cases) {
    C3DSymbolLight light;
    light.SetDrawingColour(graphics::MakeRgbColor(255, 128, 1));
    light.SetIntensity(c.intensity);
    light.ApplySymbolLightColour();
    // The mask leaves the top byte of the colour out of the comparison.
    EXPECT_EQ(light.GetColour() & 0xFFFFFF, c.colour) << int(c.intensity);
  }
}

TEST(SymbolLight, ReadsBackInEveryColourModel) {
  for (const graphics::ColorSpec colour :
       {graphics::MakeRgbColor(1, 2, 3), graphics::MakeCmykColor(10, 20, 30, 40)}) {
    C3DSymbolLight light;
    light.SetDrawingColour(colour);
    light.SetPercentages(1, 2, 3);
    scene3d::CMemorySceneStream port;
    scene3d::C3DChunkStream out(port);
    ASSERT_TRUE(light.Write(out));
    scene3d::CMemorySceneStream in(port.Bytes());
    scene3d::C3DChunkStream chunks(in);
    C3DSymbolLight back;
    ASSERT_TRUE(back.Read(chunks));
    // Nothing may be left over: the reader has to consume exactly what Write produced, or whatever
    // follows the light in a stream would be read from the wrong place.
    EXPECT_EQ(in.Remaining(), 0u);
    EXPECT_TRUE(graphics::EqualColorSpecs(back.DrawingColour(), colour));
    EXPECT_EQ(back.PercentZ(), 3);
  }
}

// Wraps a shape in a group symbol. Callers release the shape from its owner to pass it in, and put
// the result straight into a shared reference.
document::CGroupSymbol* ShapeSymbol(document::CShape* shape) {
  return foundation::TryNewShared<document::CGroupSymbol>(shape);
}

TEST(SymbolNodes, AFlatLineIsExtrudedAsARectangleTwoUnitsHighAboutTheOrigin) {
  foundation::SharedRef<document::CSymbol> line(ShapeSymbol(
      foundation::TryNew<document::CLineShape>(geometry::PointL{300, 40}, geometry::PointL{400, 40})
          .release()));
  std::unique_ptr<geometry::Path> profile = ExtrusionProfileOf(*line);
  ASSERT_NE(profile, nullptr);
  geometry::BoundsL b = geometry::kEmptyBounds;
  geometry::GetPathBounds(b, *profile);
  // The line is 100 long and has no height. Centring turns x from 300..400 into -50..50, and the
  // missing height is opened to -1..1 so that the profile encloses an area.
  EXPECT_EQ(b, (geometry::BoundsL{-50, -1, 50, 1}));
}

TEST(SymbolNodes, ARevolutionsProfileStartsOnTheAxisOrOneUnitFromIt) {
  foundation::SharedRef<document::CSymbol> rect(ShapeSymbol(
      foundation::TryNew<document::CRectShape>(geometry::BoundsL{10, 0, 30, 40}, 0).release()));
  // The rectangle is 20 wide and 40 high, with its left edge at 10. Side 1 moves it to the axis,
  // 0..20, and side 2 leaves one unit free, 1..21. For side 3 the extent away from the axis is 40,
  // the rectangle's height.
  for (const auto& [side, left, right] : {std::tuple{1, 0, 20}, {2, 1, 21}, {3, 0, 40}}) {
    std::unique_ptr<geometry::Path> profile = RevolutionProfileOf(*rect, int16_t(side));
    ASSERT_NE(profile, nullptr);
    geometry::BoundsL b = geometry::kEmptyBounds;
    geometry::GetPathBounds(b, *profile);
    EXPECT_EQ(b.left, left) << side;
    EXPECT_EQ(b.right, right) << side;
  }
}

// A node without a symbol fails first, then one whose symbol is of a class it cannot extrude. The
// same node must still build once it is given a usable symbol, so a failure may not stick.
TEST(SymbolNodes, ANodeOnASymbolOfAnotherTypeNeverBuilds) {
  C3DExtrudedSymbolNode node;
  EXPECT_FALSE(node.BuildSymbolGeometry());
  foundation::SharedRef<document::CSymbol> raw(
      foundation::TryNewShared<document::CShapeSymbol>(0xC0000050u));
  node.SetSymbol(const_cast<document::CSymbol*>(raw.Get()));
  // The second round shows that a failed build is not recorded as done, which would let the next
  // call succeed with no geometry.
  for (int i = 0; i < 2; ++i) {
    EXPECT_FALSE(node.BuildSymbolGeometry());
    EXPECT_FALSE(node.GeometryBuilt());
  }
  foundation::SharedRef<document::CSymbol> rect(ShapeSymbol(
      foundation::TryNew<document::CRectShape>(geometry::BoundsL{0, 0, 100, 50}, 0).release()));
  node.SetSymbol(const_cast<document::CSymbol*>(rect.Get()));
  EXPECT_TRUE(node.BuildSymbolGeometry());
  EXPECT_NE(node.GetGeometry(), nullptr);
}

using TextNodeTest = text::test::TextBlockTest;

TEST_F(TextNodeTest, AnExtrudedTextTakesItsGlyphsCentredOnTheOrigin) {
  foundation::SharedRef<text::CTextBlock> block = Plain("Ink");
  foundation::SharedRef<document::CSymbol> symbol(
      foundation::TryNewShared<document::CTextSymbol>(const_cast<text::CTextBlock*>(block.Get())));
  C3DExtrudedSymbolNode node;
  node.SetSymbol(const_cast<document::CSymbol*>(symbol.Get()));
  node.m_depth = 500;
  // Glyphs are measured on the task's context; without one nothing is built.
  EXPECT_FALSE(node.BuildSymbolGeometry());
  graphics::CWindowContext ctx;
  ASSERT_TRUE(ctx.InitForWindow(GetDesktopWindow()));
  // The node takes no context of its own as an argument; it finds this one through the task.
  graphics::SetTaskRenderContext(&ctx);
  ASSERT_TRUE(node.BuildSymbolGeometry());
  // The task was given a pointer to a local object, so it is taken back as soon as the glyphs are
  // built.
  graphics::SetTaskRenderContext(nullptr);
  const auto* geometry = dynamic_cast<const scene3d::C3DExtrudeGeometry*>(node.GetGeometry());
  ASSERT_NE(geometry, nullptr);
  // A depth of 500 runs along negative z.
  EXPECT_EQ(geometry->GetDepth(), (scene3d::C3DVector{0, 0, -500}));
  scene3d::C3DBounds bounds{};
  ASSERT_GT(const_cast<scene3d::C3DExtrudeGeometry*>(geometry)->GetBounds(bounds), 0);
  // The width shows that real glyph outlines were taken, since empty bounds would also pass the
  // two centring checks.
  EXPECT_GT(bounds.maximum.x - bounds.minimum.x, 1000);
  // For a centred text the two edges are opposite numbers; 2 units are allowed for rounding.
  EXPECT_NEAR(bounds.minimum.x, -bounds.maximum.x, 2);
  EXPECT_NEAR(bounds.minimum.y, -bounds.maximum.y, 2);
}

}  // namespace
}  // namespace renderlib
