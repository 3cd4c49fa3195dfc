// The 3D scene symbols: their records, their attributes and how a flip reaches the scene.
#include "renderlib/scenesymbol.h"

#include <gtest/gtest.h>

#include <cmath>

#include "document/objectstream.h"
#include "foundation/taskregistry.h"
#include "graphics/attrmakers.h"
#include "graphics/rendercontext.h"
#include "renderlib/tests/scenefixture.h"
#include "stream/tokens.h"
#include "text/textsymbolstream.h"

namespace renderlib {
namespace {

using streamtest::Le16;
using streamtest::Le32;

// Symbols go through a drawing chunk and come back by way of the object reader. That reader
// creates the classes registered in the task registry, which is why these tests stand on the
// registry fixture.
class SceneSymbolTest : public scenetest::SceneRegistryTest {
 protected:
  static std::string WriteSymbol(const document::CSymbol& symbol) {
    return scenetest::Written([&](stream::CDrawingStream& s) { ASSERT_TRUE(symbol.Write(s)); });
  }
  static foundation::SharedRef<document::CSymbol> ReadSymbol(const std::string& file) {
    streamtest::ReadStream in(file);
    uint32_t token = 0;
    foundation::SharedRef<document::CSymbol> read;
    // The object token is consumed here, because ReadObject is called with the stream already past
    // it.
    EXPECT_TRUE(stream::ReadToken(*in, token));
    EXPECT_EQ(token, stream::TOKEN_OBJECT);
    EXPECT_TRUE(document::ReadObject(*in, read));
    return read;
  }
};

// Builds the exact bytes of a record of 16-bit fields: the token, the size in bytes, then the
// fields. Record16(145, {0, 0, 3}) gives token 145, size 6 and three words, 14 bytes in all.
// Searching for the whole run checks the token, the size and the values together.
std::string Record16(uint32_t token, std::initializer_list<uint16_t> fields) {
  std::string r = Le32(token) + Le32(uint32_t(2 * fields.size()));
  for (const uint16_t f : fields) r += Le16(f);
  return r;
}

TEST_F(SceneSymbolTest, TheModeAndViewRecordsAreWrittenOnlyAwayFromTheirDefaults) {
  struct Case {
    bool rendered;
    int16_t mode;
    int16_t detail;
    bool has144;
    bool has145;
  };
  // A plain symbol in mode 4 writes neither record, and mode 2 brings in record 144. A rendered
  // symbol writes 144 even in mode 4, so the mode alone does not decide it. Record 145 appears
  // only for the rendered symbol whose detail is 3, not 1.
  const Case cases[] = {{false, 4, 1, false, false},
                        {false, 2, 1, true, false},
                        {true, 4, 1, true, false},
                        {true, 4, 3, true, true}};
  for (const Case& c : cases) {
    foundation::SharedRef<C3DSceneSymbol> symbol(
        c.rendered ? static_cast<C3DSceneSymbol*>(
                         foundation::TryNewShared<C3DRenderedSceneSymbol>(scenetest::NewLitBox()))
                   : foundation::TryNewShared<C3DSceneSymbol>(scenetest::NewLitBox()));
    auto& s = const_cast<C3DSceneSymbol&>(*symbol);
    s.SetRenderMode(c.mode, false);
    // The detail level belongs to the rendered class, so the cast is made only where the case
    // built one.
    if (c.rendered) static_cast<C3DRenderedSceneSymbol&>(s).SetSceneDetailLevel(c.detail, false);
    const std::string bytes = scenetest::Payload(WriteSymbol(s));
    EXPECT_EQ(bytes.find(Record16(144, {uint16_t(c.mode)})) != std::string::npos, c.has144)
        << c.mode;
    EXPECT_EQ(bytes.find(Record16(145, {0, 0, uint16_t(c.detail)})) != std::string::npos, c.has145);
    // Looking for the token alone also catches a record 145 written with other fields, which the
    // search for the full record would miss.
    EXPECT_EQ(bytes.find(Le32(145)) != std::string::npos, c.has145);
    // Read back, the symbol is of its class with its mode, detail and scene.
    const auto back = ReadSymbol(WriteSymbol(s));
    const auto* scene = dynamic_cast<const C3DSceneSymbol*>(back.Get());
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->IsRendered(), c.rendered);
    EXPECT_EQ(scene->RenderMode(), c.mode);
    ASSERT_NE(scene->SceneData(), nullptr);
    EXPECT_NE(scene->SceneData()->Scene().GetRootNode(), nullptr);
    if (c.rendered) {
      EXPECT_EQ(static_cast<const C3DRenderedSceneSymbol*>(scene)->DetailLevel(), c.detail);
    }
  }
}

// Bit 0 of the camera's flags is clear in new scene data and follows the projection a
// perspective setting gives: set for a perspective view, clear for a parallel one.
TEST_F(SceneSymbolTest, TheCamerasFirstFlagBitMarksAPerspectiveView) {
  C3DSceneDataEx fresh;
  ASSERT_NE(fresh.Scene().GetCamera(), nullptr);
  // A new camera starts with its change flag set and bit 0 clear, so the bit seen in the loop
  // below comes from the perspective setting.
  EXPECT_EQ(fresh.Scene().GetCamera()->Flags() & scene3d::CAMERAFLAG_STORED, 0);
  EXPECT_NE(fresh.Scene().GetCamera()->Flags() & scene3d::CAMERAFLAG_CHANGED, 0);
  foundation::SharedRef<C3DRenderedSceneSymbol> symbol(
      foundation::TryNewShared<C3DRenderedSceneSymbol>(scenetest::NewLitBox()));
  auto& edited = const_cast<C3DRenderedSceneSymbol&>(*symbol);
  // One symbol goes through all four settings in turn. The return to 0 after 30 and after 100
  // shows that the bit is cleared again, not just set once.
  const struct {
    int16_t perspective;
    int16_t projection;
    uint16_t bit0;
  } cases[] = {{30, 1, 1}, {0, 0, 0}, {100, 1, 1}, {0, 0, 0}};
  for (const auto& c : cases) {
    edited.SetScenePerspective(c.perspective, true);
    const scene3d::C3DCamera* camera = symbol->SceneData()->Scene().GetCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->ProjectionKind(), c.projection) << c.perspective;
    EXPECT_EQ(camera->Flags() & scene3d::CAMERAFLAG_STORED, c.bit0) << c.perspective;
  }
}

// The level 7 cannot be had through the setter, which stores 3 when asked for it. The test
// therefore writes a symbol at level 3 and changes the record in the file. Reading keeps the 7 as
// found, and only a later set brings it down to 3.
TEST_F(SceneSymbolTest, ADetailLevelReadIsKeptUntilOneIsSet) {
  foundation::SharedRef<C3DRenderedSceneSymbol> symbol(
      foundation::TryNewShared<C3DRenderedSceneSymbol>(scenetest::NewLitBox()));
  const_cast<C3DRenderedSceneSymbol&>(*symbol).SetSceneDetailLevel(3, false);
  std::string file = WriteSymbol(*symbol);
  const std::string from = Record16(145, {0, 0, 3});
  // The search runs over the file itself, not its decoded payload, so it relies on the chunk
  // holding its bytes unpacked.
  const size_t at = file.find(from);
  ASSERT_NE(at, std::string::npos);
  // Both records are 14 bytes long, so the sizes and positions around them in the file stay valid.
  file.replace(at, from.size(), Record16(145, {0, 0, 7}));
  const auto back = ReadSymbol(file);
  auto* read =
      const_cast<C3DRenderedSceneSymbol*>(dynamic_cast<const C3DRenderedSceneSymbol*>(back.Get()));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->DetailLevel(), 7);
  // The answer is 7, which here is both the level before the call and the level asked for; the
  // level kept is checked on its own below.
  EXPECT_EQ(read->SetSceneDetailLevel(7, true), 7);
  EXPECT_EQ(read->DetailLevel(), 3);
  EXPECT_EQ(read->GetCapabilities(), 0x1A10u);
}

TEST_F(SceneSymbolTest, ATwoColourFillSwitchesToTheFlatModeAndASolidOneKeepsTheMode) {
  C3DSceneSymbol symbol(scenetest::NewLitBox());
  const graphics::CSolidFill solid(graphics::MakeRgbColor(9, 9, 9));
  symbol.SetAttr3(&solid, 0);
  // The solid fill is set first, while the mode is still the default, so the change seen
  // afterwards is due to the gradient.
  EXPECT_EQ(symbol.RenderMode(), SCENEMODE_DEFAULT);
  std::unique_ptr<graphics::CGradientFill> gradient = graphics::NewGradientFill();
  symbol.SetAttr3(gradient.get(), 0);
  EXPECT_EQ(symbol.RenderMode(), SCENEMODE_FLAT);
  // Only the mode changes: the symbol still holds the gradient it was given.
  EXPECT_EQ(symbol.GetAttr3()->Kind(), graphics::FILLKIND_GRADIENT);
}

TEST_F(SceneSymbolTest, AHorizontalFlipKeepsPositiveFactorsAndTurnsTheSceneAboutTheVerticalAxis) {
  C3DSceneSymbol symbol(scenetest::NewLitBox());
  // The matrix is copied, since SetTransform changes the root node's own matrix.
  const scene3d::C3DMatrix before = symbol.SceneData()->Scene().GetRootNode()->GetMatrix();
  geometry::TransformRecord flip;
  // This mirrors x and moves by 500. The symbol keeps the move but stores a factor of 1, and the
  // mirroring is carried out on the scene's root instead.
  flip.matrix = {-1, 0, 0, 1, 500, 0};
  symbol.SetTransform(flip);
  EXPECT_EQ(symbol.GetTransform().matrix.m11, 1);
  EXPECT_EQ(symbol.GetTransform().matrix.m22, 1);
  EXPECT_EQ(symbol.GetTransform().matrix.dx, 500);
  const scene3d::C3DMatrix after = symbol.SceneData()->Scene().GetRootNode()->GetMatrix();
  // Half a turn about y: x and z change sign, y stays.
  for (int r = 0; r < 3; ++r) {
    // A row (a, b, c) becomes (-a, b, -c). The fixture's box is already turned by 0.5 about y, so
    // its x and z columns both hold values whose change of sign shows. The fourth row is not
    // compared.
    EXPECT_NEAR(after.m[r][0], -before.m[r][0], 1e-9) << r;
    EXPECT_NEAR(after.m[r][1], before.m[r][1], 1e-9) << r;
    EXPECT_NEAR(after.m[r][2], -before.m[r][2], 1e-9) << r;
  }
}

TEST_F(SceneSymbolTest, OnlyAnOutlineWithAWidthWidensTheBoundsOfTheBox) {
  C3DSceneSymbol symbol(scenetest::NewLitBox());
  graphics::CRenderContext ctx;
  geometry::BoundsL box, lined;
  // Measured without the outline, this is the base that both outlines are compared with.
  symbol.GetSceneBounds(ctx, box, false);
  ASSERT_FALSE(geometry::IsRectEmptyL(box));
  const graphics::CSolidLineFill thin(graphics::MakeRgbColor(0, 0, 0));
  symbol.SetAttr1(&thin, 0);
  symbol.GetSceneBounds(ctx, lined, true);
  // A solid line fill has no width, so asking for the outline adds nothing.
  EXPECT_EQ(lined, box);
  graphics::CWideLineFill wide;
  wide.widthX = wide.widthY = 40;
  symbol.SetAttr1(&wide, 0);
  symbol.GetSceneBounds(ctx, lined, true);
  EXPECT_LT(lined.left, box.left);
  EXPECT_GT(lined.right, box.right);
  // Half of the width of 40 would add 20 on a side; the check asks for 15 at least, which leaves
  // room for rounding.
  EXPECT_LE(lined.left, box.left - 15);
  // Without data there is nothing to measure.
  C3DSceneSymbol empty;
  empty.GetSceneBounds(ctx, lined, true);
  // The bounds still hold the wide outline's result before this call, so equality shows that they
  // are reset.
  EXPECT_EQ(lined, geometry::kEmptyBounds);
}

}  // namespace
}  // namespace renderlib
