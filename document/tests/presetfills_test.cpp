// The preset fills of each family by index, and the default tile symbols the symbol-fill
// presets tile.
#include "document/presetfills.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "document/metafilesymbol.h"
#include "document/symbolfill.h"
#include "foundation/format.h"
#include "graphics/gradientpresets.h"
#include "graphics/tests/enginesession.h"
#include "imaging/frameimage.h"
#include "imaging/patternfill.h"
#include "platform/module.h"

namespace document {
namespace {

// Sets up the tables that the presets draw on, which are shared by the whole program, and so must
// be built before each test and emptied after it.
class PresetFillTest : public graphics::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The module in force is kept before it is replaced, so that TearDown can put it back.
    m_module = foundation::GetMessageModule();
    foundation::SetMessageModule(platform_ThisModule());
    graphics::InitGradientPresets();
    BuildDefaultTileSymbols(DefaultTileSymbols());
  }
  // Undoes SetUp in reverse order. Two tests have already released the tile symbols when they get
  // here, so releasing an emptied table has to be harmless.
  void TearDown() override {
    ReleaseDefaultTileSymbols(DefaultTileSymbols());
    graphics::FreeGradientPresets();
    foundation::SetMessageModule(m_module);
  }
  HINSTANCE m_module = 0;
};

// For each family the table tries the last index and the one after it: 17 and 18 for gradients, 7
// and 8 for symbols, 40 and 41 for hatches, 36 and 37 for images. Adding a preset to a family
// moves its pair.
TEST_F(PresetFillTest, EachFamilyGivesItsFillsUpToItsLastIndex) {
  const struct {
    uint16_t family;
    int16_t index;
    // The sign also says whether a fill is expected at all, so the check below relies on real fill
    // kinds not being negative.
    int kind;  // -1: none
  } cases[] = {
      {PRESETFAMILY_GRADIENT, 0, graphics::FILLKIND_GRADIENT},
      {PRESETFAMILY_GRADIENT, 17, graphics::FILLKIND_GRADIENT},
      {PRESETFAMILY_GRADIENT, 18, -1},
      {PRESETFAMILY_SYMBOL, 0, graphics::FILLKIND_SYMBOL},
      {PRESETFAMILY_SYMBOL, 7, graphics::FILLKIND_SYMBOL},
      {PRESETFAMILY_SYMBOL, 8, -1},
      {PRESETFAMILY_HATCH, 0, graphics::FILLKIND_PATTERN},
      {PRESETFAMILY_HATCH, 40, graphics::FILLKIND_PATTERN},
      {PRESETFAMILY_HATCH, 41, -1},
      {PRESETFAMILY_IMAGE, 0, graphics::FILLKIND_IMAGE},
      {PRESETFAMILY_IMAGE, 4, graphics::FILLKIND_IMAGE},
      {PRESETFAMILY_IMAGE, 5, graphics::FILLKIND_IMAGE},
      {PRESETFAMILY_IMAGE, 36, graphics::FILLKIND_IMAGE},
      {PRESETFAMILY_IMAGE, 37, -1},
      {PRESETFAMILY_IMAGE, -1, -1},
      {4, 0, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.family << " " << c.index);
    const std::unique_ptr<graphics::CInteriorFill> fill = NewPresetFill(c.index, c.family);
    ASSERT_EQ(fill != nullptr, c.kind >= 0);
    if (fill) {
      EXPECT_EQ(fill->Kind(), c.kind);
      // Ties the two functions together: an index that gives a fill may not lie beyond the
      // reported last one. Image index 36, for example, needs a last index of at least 36.
      EXPECT_LE(c.index, LastPresetIndex(c.family));
    }
  }
  // An unknown family reports -1, so a loop from 0 through the last index runs zero times.
  EXPECT_EQ(LastPresetIndex(4), -1);
}

// The border lies between 4 and 5. Both sides are image fills, so the kind cannot tell them apart;
// the device pattern flag and the size do, 16 pixels wide at index 4 and 8 at index 5.
TEST_F(PresetFillTest, ImagePresetsAreTheBitmapResourcesThenThePatterns) {
  const auto resource = NewPresetFill(4, PRESETFAMILY_IMAGE);
  ASSERT_NE(resource, nullptr);
  const auto& image = static_cast<const graphics::CImageFill&>(*resource);
  // Compared as a whole value, so a device pattern flag set on a bitmap resource would fail here.
  EXPECT_EQ(image.Flags(), graphics::IMAGEFLAG_FOLLOWS_OBJECT);
  EXPECT_EQ(image.Scale(), 100);
  ASSERT_EQ(image.Image().kind, graphics::IMAGEKIND_FRAME);
  EXPECT_EQ(graphics::GetImageRefWidth(image.Image()), 16);
  EXPECT_EQ(graphics::GetImageRefHeight(image.Image()), 16);
  const auto pattern = NewPresetFill(5, PRESETFAMILY_IMAGE);
  ASSERT_NE(pattern, nullptr);
  EXPECT_EQ(static_cast<const graphics::CImageFill&>(*pattern).Flags(),
            graphics::IMAGEFLAG_FOLLOWS_OBJECT | graphics::IMAGEFLAG_DEVICE_PATTERN);
  EXPECT_EQ(graphics::GetImageRefWidth(static_cast<const graphics::CImageFill&>(*pattern).Image()),
            8);
  // A resource that is not there gives none.
  EXPECT_EQ(imaging::NewImageFillFromBitmapResource(135), nullptr);
}

TEST_F(PresetFillTest, TileSymbolsArePicturesOfOneShapeAndThePresetsShareThem) {
  // This refers to the program's own table, not a copy, so the release near the end of the test
  // empties these entries as well.
  const DefaultTileSymbolTable& tiles = DefaultTileSymbols();
  const geometry::BoundsL square = {-3175, -3175, 3175, 3175};
  for (const auto& entry : tiles.entries) {
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->Type(), SYMTYPE_METAFILE);
    const auto& picture = static_cast<const CMetafileSymbol&>(*entry);
    ASSERT_EQ(picture.Children().GetCount(), 1u);
    EXPECT_EQ(picture.Children().GetAt(picture.Children().GetHeadPosition())->Type(),
              SYMTYPE_GROUP);
    EXPECT_NE(entry->GetAttr1(), nullptr);
    EXPECT_NE(entry->GetAttr3(), nullptr);
  }
  // Only the width is compared, 3175 + 3175 = 6350, so the position of the tile is left open.
  EXPECT_EQ(tiles.entries[TILESYMBOL_SQUARE]->GetBounds().right -
                tiles.entries[TILESYMBOL_SQUARE]->GetBounds().left,
            square.right - square.left);
  const auto fill = NewSymbolFillPreset(2);
  ASSERT_NE(fill, nullptr);
  const auto& symbolFill = static_cast<const CSymbolFill&>(*fill);
  // Comparing addresses shows that the preset refers to the table's symbol itself. A change to
  // that symbol would therefore show in each fill that shares it.
  EXPECT_EQ(symbolFill.Symbol(), tiles.entries[TILESYMBOL_SQUARE].Get());
  EXPECT_EQ(symbolFill.tile.arrangement, SYMFILL_ROWS);
  EXPECT_EQ(symbolFill.tile.scaleX, 50);
  // Without its tile symbol a preset gives none.
  ReleaseDefaultTileSymbols(DefaultTileSymbols());
  EXPECT_EQ(NewSymbolFillPreset(2), nullptr);
}

// Unlike the presets above, which share the table's symbols, these fills own what they tile. The
// row number in the table is the index passed to the factory, so the order of the rows is part of
// what is checked.
TEST_F(PresetFillTest, DefaultSymbolFillsAreCentredCopiesWithTheirOwnSettings) {
  // The array takes its size from the constant. Too many rows do not compile, but a missing one is
  // silently filled with zeros and shows up only as a mismatch in the loop.
  struct Case {
    uint16_t tile;
    int16_t scaleX, scaleY, spacingX, spacingY, angle, shift;
    uint16_t flipMode, flipAxes;
  } cases[kDefaultSymbolFillCount] = {
      {TILESYMBOL_PENTAGON, 200, 200, 20, 20, 0, 50, SYMFILL_FLIP_NONE, 0},
      {TILESYMBOL_PENTAGON, 200, 50, 35, 10, 450, 55, SYMFILL_FLIP_NONE, 0},
      {TILESYMBOL_CIRCLE, 100, 100, 0, 0, 0, 50, SYMFILL_FLIP_NONE, 0},
      {TILESYMBOL_CIRCLE, 100, 100, 0, 0, 0, 0, SYMFILL_FLIP_CHECKERBOARD, SYMFILL_FLIP_Y},
      {TILESYMBOL_SQUARE, 100, 100, 0, 0, 450, 0, SYMFILL_FLIP_NONE, 0},
      {TILESYMBOL_SQUARE, 200, 100, 10, 20, 0, 50, SYMFILL_FLIP_NONE, 0},
      {TILESYMBOL_SQUARE, 200, 200, 10, 10, 0, 0, SYMFILL_FLIP_NONE, 0},
      {TILESYMBOL_TRIANGLE, 100, 100, 0, 0, 0, 50, SYMFILL_FLIP_NONE, 0},
  };
  for (int16_t n = 0; n < kDefaultSymbolFillCount; ++n) {
    SCOPED_TRACE(n);
    const Case& c = cases[n];
    const auto made = CreateDefaultSymbolFill(n);
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(made->Kind(), graphics::FILLKIND_SYMBOL);
    const auto& fill = static_cast<const CSymbolFill&>(*made);
    // A copy of the tile of its own, centred on the origin, not the shared tile.
    const CSymbol* tile = DefaultTileSymbols().entries[c.tile].Get();
    ASSERT_NE(fill.Symbol(), nullptr);
    EXPECT_NE(fill.Symbol(), tile);
    EXPECT_EQ(fill.Symbol()->Type(), tile->Type());
    const geometry::BoundsL b = fill.Symbol()->GetBounds();
    const geometry::BoundsL t = tile->GetBounds();
    // Moving the copy to the origin must not resize it, so its extents are compared with the
    // tile's rather than its corners.
    EXPECT_EQ(b.right - b.left, t.right - t.left);
    EXPECT_EQ(b.bottom - b.top, t.bottom - t.top);
    // A box centred on the origin has left + right equal to 0. An odd width cannot be halved in
    // whole units, as in -3 to 4, where the sum is 1, hence the tolerance.
    EXPECT_LE(std::abs(b.left + b.right), 1);
    EXPECT_LE(std::abs(b.top + b.bottom), 1);
    // Starts from the default parameters, so a member not assigned below keeps its default value.
    SymbolTileParams want;
    want.scaleX = c.scaleX;
    want.scaleY = c.scaleY;
    want.columnSpacing = c.spacingX;
    want.rowSpacing = c.spacingY;
    want.rotation = c.angle;
    want.stagger = c.shift;
    want.flipMode = c.flipMode;
    want.flipAxes = c.flipAxes;
    EXPECT_TRUE(fill.tile == want);
  }
  EXPECT_EQ(CreateDefaultSymbolFill(-1), nullptr);
  EXPECT_EQ(CreateDefaultSymbolFill(kDefaultSymbolFillCount), nullptr);
  ReleaseDefaultTileSymbols(DefaultTileSymbols());
  // The copy is made from the shared tile at the time of the call, so even a valid index gives
  // nothing once the table is empty.
  EXPECT_EQ(CreateDefaultSymbolFill(0), nullptr);
}

}  // namespace
}  // namespace document
