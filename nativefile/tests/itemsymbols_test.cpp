/*
 * Checks how item records of the old format and CGM attribute values turn into the fills, lines,
 * line ends and symbols of a drawing. The first fixture keeps one record in the store of an import
 * state; its tests write fields of that record and pass it to the builders. The second keeps a set
 * of CGM attributes and a symbol, and its tests change the attributes, apply them to the symbol
 * and read back what it then carries. Record, attributes and symbol last for a whole test, so
 * later steps can rest on values left by earlier ones.
 */
#include "nativefile/itemsymbols.h"

#include <gtest/gtest.h>

#include <memory>

#include "document/bitmapsymbol.h"
#include "document/groupsymbol.h"
#include "document/lineshape.h"
#include "document/metafilesymbol.h"
#include "document/rectshape.h"
#include "document/symbolfill.h"
#include "graphics/tests/enginesession.h"
#include "imaging/dibimage.h"

namespace nativefile {
namespace {

using document::RecordAddress;
using foundation::SharedRef;

// A missing colour reads as black, so a check that expects black does not tell the two apart. The
// other colours used here are not black, so they also prove that a colour is there.
std::array<uint8_t, 3> Rgb(const graphics::ColorSpec* c) {
  if (!c) return {0, 0, 0};
  return {c->value[0], c->value[1], c->value[2]};
}

// Holds an import state and one item record with three distinct colours, so that a builder taking
// the wrong colour field is noticed.
class ItemSymbols : public graphics::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // A fatal failure in SetUp keeps the test body from running, so the tests can rely on the
    // state and the record.
    ASSERT_TRUE(InitOldFormatImport(m_state, nullptr));
    m_item = document::NewStoreRecord(m_state.store);
    ASSERT_NE(m_item, 0u);
    document::SetRecordByte(m_item, 0, 10);
    document::SetRecordLong(m_item, EREC_FILL_COLOR, RGB(200, 10, 20));
    document::SetRecordLong(m_item, EREC_BACK_COLOR, RGB(5, 100, 250));
    document::SetRecordLong(m_item, document::REC_COLOR, RGB(1, 2, 3));
  }
  void TearDown() override {
    // The record goes back to its store first, because freeing the state comes after the last use
    // of that store.
    document::FreeStoreRecord(m_item, m_state.store);
    FreeOldFormatImport(m_state);
  }
  // Both the style and the flags are written on every call, so a flag set by one call does not
  // carry over into the next.
  std::unique_ptr<graphics::CInteriorFill> Fill(uint8_t style, uint8_t flags = 0) {
    document::SetRecordByte(m_item, EREC_FILL_STYLE, style);
    document::SetRecordByte(m_item, document::REC_FLAGS, flags);
    return MakeItemFill(m_item, m_state);
  }
  SharedRef<document::CShape> Rect() {
    return SharedRef<document::CShape>(
        foundation::TryNewShared<document::CRectShape>(geometry::BoundsL{0, 0, 100, 100}, 0));
  }

  // Besides the record store it holds what the builders consult: the scale, the pattern and
  // gradient tables and the pending symbol fill.
  COldFormatImport m_state;
  RecordAddress m_item = 0;
};

// The cases sit at the ends of the style ranges: up to 0x3F no fill, 0x40 alone solid, 0x41 to
// 0x7F gradient, 0x80 to 0xBF image and from 0xC0 pattern. A limit moved by one changes a result.
TEST_F(ItemSymbols, FillStylesChooseTheKindOfFill) {
  const struct {
    uint8_t style;
    uint16_t kind;
  } cases[] = {{0x00, graphics::FILLKIND_NONE},     {0x3F, graphics::FILLKIND_NONE},
               {0x40, graphics::FILLKIND_SOLID},    {0x41, graphics::FILLKIND_GRADIENT},
               {0x7F, graphics::FILLKIND_GRADIENT}, {0x80, graphics::FILLKIND_IMAGE},
               {0x9F, graphics::FILLKIND_IMAGE},    {0xA0, graphics::FILLKIND_IMAGE},
               {0xBF, graphics::FILLKIND_IMAGE},    {0xC0, graphics::FILLKIND_PATTERN},
               {0xFF, graphics::FILLKIND_PATTERN}};
  for (const auto& c : cases) {
    const auto fill = Fill(c.style);
    // The cast makes the message show a number; a uint8_t would be printed as a character.
    ASSERT_NE(fill, nullptr) << int(c.style);
    EXPECT_EQ(fill->Kind(), c.kind) << int(c.style);
  }
  // Hatches 0 to 4 by number, 5 for every style above them, lines in the fill colour on the
  // second colour.
  for (const auto& [style, hatch] : {std::pair{0xC3, 3}, {0xC4, 4}, {0xC5, 5}, {0xC7, 5}}) {
    const auto fill = Fill(uint8_t(style));
    const auto* pattern = dynamic_cast<const graphics::CPatternFill*>(fill.get());
    ASSERT_NE(pattern, nullptr);
    // The hatch is the style less 0xC0, held to 5: 0xC3 gives 3, while 0xC7 would give 7 and gives
    // 5.
    EXPECT_EQ(pattern->GetDeviceHatch(), hatch) << style;
    EXPECT_EQ(Rgb(pattern->GetForeColor()), (std::array<uint8_t, 3>{200, 10, 20}));
    EXPECT_EQ(Rgb(pattern->GetBackColor()), (std::array<uint8_t, 3>{5, 100, 250}));
  }
  EXPECT_EQ(Rgb(Fill(0x40)->GetForeColor()), (std::array<uint8_t, 3>{200, 10, 20}));
}

TEST_F(ItemSymbols, PatternsAreOneBitImagesInTheTwoColours) {
  // Built-in pattern 0 (0x80) and the import's own entry 32 (0xA0): a diagonal, top row first.
  for (int r = 0; r < 8; ++r) m_state.patterns[32][size_t(r)] = uint8_t(0x80 >> r);
  // Styles from 0x80 count patterns from 0, so 0x80 is pattern 0 and has to equal the bitmap made
  // directly for that number in the same two colours.
  const auto builtIn = Fill(0x80);
  const auto* image = dynamic_cast<const graphics::CImageFill*>(builtIn.get());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->Image().kind, graphics::IMAGEKIND_DIB);
  imaging::DibImage expected;
  ASSERT_TRUE(imaging::MakePatternBitmap(0, graphics::MakeRgbColor(200, 10, 20),
                                         graphics::MakeRgbColor(5, 100, 250), expected));
  // The static cast rests on the kind checked above, which says that the image held is a DIB.
  const auto* dib = static_cast<const imaging::DibImage*>(image->Image().image.get());
  ASSERT_NE(dib, nullptr);
  EXPECT_TRUE(imaging::DibImagesEqual(*dib, expected));

  // 0xA0 less 0x80 is 32, the entry filled above. Row r there has the single bit 0x80 >> r, so row
  // 0 sets the leftmost pixel and row 7 the rightmost.
  const auto own = Fill(0xA0);
  const auto* ownImage = dynamic_cast<const graphics::CImageFill*>(own.get());
  ASSERT_NE(ownImage, nullptr);
  const auto* ownDib = static_cast<const imaging::DibImage*>(ownImage->Image().image.get());
  ASSERT_NE(ownDib, nullptr);
  // The set bits show the second colour.
  ASSERT_EQ(ownDib->colors.size(), 2u);
  // A clear bit selects entry 0, the fill colour, and a set bit entry 1, the second colour.
  EXPECT_EQ(Rgb(&ownDib->colors[0]), (std::array<uint8_t, 3>{200, 10, 20}));
  EXPECT_EQ(Rgb(&ownDib->colors[1]), (std::array<uint8_t, 3>{5, 100, 250}));
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      // The pixel comes back as 255 for a set bit and 0 for a clear one, not as the table's
      // colours, whose reds are 5 and 200. Set pixels where x equals y also show that y counts
      // from the top.
      const graphics::ColorSpec pixel = imaging::GetDibPixel({x, y}, *ownDib);
      EXPECT_EQ(pixel.value[0], x == y ? 255 : 0) << x << "," << y;
    }
  }
}

TEST_F(ItemSymbols, GradientsComeFromTheImportsTableAndTheSubKindFlagFillsOverlaps) {
  // Style 0x45 less 0x40 picks entry 5. Its last two bytes are the angle, low byte first: 0x84 and
  // 0x03 make 0x0384, which is 900. The 150 is out of range on purpose.
  m_state.entries30[5] = {1, 150, 40, 0x84, 0x03};
  m_state.entries30[6] = {7, 0, 0, 0, 0};
  const auto fill = Fill(0x45);
  const auto* gradient = dynamic_cast<const graphics::CGradientFill*>(fill.get());
  ASSERT_NE(gradient, nullptr);
  EXPECT_EQ(gradient->Spec().kind, 1);
  EXPECT_EQ(gradient->Spec().centreX, 100);  // limited to 100
  EXPECT_EQ(gradient->Spec().centreY, 40);
  EXPECT_EQ(gradient->Spec().angle, 900);
  EXPECT_EQ(Rgb(&gradient->Spec().start), (std::array<uint8_t, 3>{200, 10, 20}));
  EXPECT_EQ(Rgb(&gradient->Spec().end), (std::array<uint8_t, 3>{5, 100, 250}));
  // Entry 6 holds kind 7, which comes out as kind 2.
  EXPECT_EQ(dynamic_cast<const graphics::CGradientFill*>(Fill(0x46).get())->Spec().kind, 2);
  // One style each for solid, gradient and image shows that the fill rule follows the flag and not
  // the kind of fill.
  for (uint8_t style : {0x40, 0x45, 0x80}) {
    EXPECT_EQ(Fill(style)->FillRule(), graphics::FILLRULE_ALTERNATE) << int(style);
    EXPECT_EQ(Fill(style, ERECFLAG_PAINT_SUBKIND)->FillRule(), graphics::FILLRULE_WINDING)
        << int(style);
  }
}

TEST_F(ItemSymbols, LinesByStyleCodeWidthJoinCapAndValue) {
  // With a scale other than 1, a size that was not scaled, or a value that was scaled by mistake,
  // shows up.
  m_state.scale = 2.0;
  // Writes flags, width and height on every call, so no call depends on the one before. The join,
  // cap and pen value are left as they stand in the record.
  const auto line = [&](uint8_t flags, int16_t width, int16_t height = 0) {
    document::SetRecordByte(m_item, document::REC_FLAGS, flags);
    document::SetRecordWord(m_item, document::REC_PEN_WIDTH, width);
    document::SetRecordWord(m_item, EREC_LINE_HEIGHT, height);
    return MakeItemLine(m_item, m_state);
  };
  // Code 5 draws nothing at any width; 0 and less is a hairline of the style number.
  EXPECT_EQ(line(5, 40)->Kind(), graphics::LINEFILL_NONE);
  const struct {
    uint8_t code;
    int16_t style;
  } styles[] = {{0, 0}, {1, 1}, {3, 3}, {4, 4}, {6, 4}, {7, 4}};
  // Codes 0, 1, 3 and 4 keep their number as the dash style, while 6 and 7, above the last style,
  // become 4.
  for (const auto& s : styles) {
    const auto hair = line(s.code, 0);
    const auto* solid = dynamic_cast<const graphics::CSolidLineFill*>(hair.get());
    ASSERT_NE(solid, nullptr) << int(s.code);
    EXPECT_EQ(solid->DashStyle(), s.style);
    EXPECT_EQ(Rgb(solid->GetForeColor()), (std::array<uint8_t, 3>{1, 2, 3}));
  }
  EXPECT_EQ(line(0, -3)->Kind(), graphics::LINEFILL_SOLID);
  // A pen: width by height (the width when 0), join low and cap high, the value as it stands.
  document::SetRecordByte(m_item, EREC_JOIN_CAP, 0x21);
  document::SetRecordWord(m_item, EREC_PEN_VALUE, 450);
  // Width 10 at scale 2 gives 20. Heights 0 and -1 stand for the width and also give 20; height 7
  // gives 14.
  for (const auto& [height, expected] : {std::pair{0, 20}, {-1, 20}, {7, 14}}) {
    // The flags byte joins two things: the line code 2 in its low bits, which becomes the dash
    // style, and the sub-kind flag.
    const auto pen = line(ERECFLAG_PAINT_SUBKIND | 2, 10, int16_t(height));
    const auto* wide = dynamic_cast<const graphics::CWideLineFill*>(pen.get());
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->widthX, 20);
    EXPECT_EQ(wide->widthY, expected);
    EXPECT_EQ(wide->dashStyle, 2);
    // The byte 0x21 is split into nibbles: the low 1 is the join, which sits three bits up in the
    // flags, and the high 2 is the cap, which sits at the bottom.
    EXPECT_EQ(wide->flags & graphics::WIDEFLAG_JOIN_MASK, 1 << 3);
    EXPECT_EQ(wide->flags & graphics::WIDEFLAG_CAP_MASK, 2);
    // The pen value is not a length, so the scale of 2 leaves it at 450.
    EXPECT_EQ(wide->nibAngle, 450);
    ASSERT_NE(wide->Paint(), nullptr);
    EXPECT_EQ(wide->Paint()->FillRule(), graphics::FILLRULE_WINDING);
    EXPECT_EQ(Rgb(wide->Paint()->GetForeColor()), (std::array<uint8_t, 3>{1, 2, 3}));
  }
}

TEST_F(ItemSymbols, LineEndNibblesMapThroughTheTable) {
  // The index is the nibble. 0 to 7 stand for themselves, 8 to 13 move up by one, 14 takes the 8
  // left free, and 15 gives no shape, like 0.
  const uint16_t table[16] = {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 8, 0};
  for (uint8_t n = 0; n < 16; ++n) EXPECT_EQ(ItemLineEndStyle(n), table[n]) << int(n);
  // A byte with no ends at all gives no object, so callers have to expect null.
  EXPECT_EQ(MakeItemLineEnds(0), nullptr);
  // The high nibble is the start and the low one the end: in 0xE8, 14 maps to shape 8 and 8 maps
  // to shape 9.
  const auto ends = MakeItemLineEnds(0xE8);
  ASSERT_NE(ends, nullptr);
  EXPECT_EQ(ends->start.shape, 8);
  EXPECT_EQ(ends->end.shape, 9);
  EXPECT_EQ(ends->end.flags, 0);
  EXPECT_EQ(ends->baseSize, graphics::kAutoLineEndSize);
  const auto bar = MakeItemLineEnds(0x1E);
  EXPECT_EQ(bar->start.shape, 1);
  EXPECT_EQ(bar->end.shape, 8);
  // The flag goes with nibble 14 at the end itself. In 0xE8 above the 14 belongs to the start, and
  // the end's flags stay 0.
  EXPECT_EQ(bar->end.flags, 1);

  // The shape symbol takes them with its line; an open shape gets no fill of the item's.
  document::SetRecordByte(m_item, EREC_LINE_ENDS, 0x12);
  // The item asks for a solid fill, so its absence below comes from the open shape and not from
  // the record.
  document::SetRecordByte(m_item, EREC_FILL_STYLE, 0x40);
  SharedRef<document::CSymbol> symbol, second;
  const SharedRef<document::CShape> line(foundation::TryNewShared<document::CLineShape>(
      geometry::PointL{0, 0}, geometry::PointL{50, 0}));
  EXPECT_EQ(BuildItemSymbol(m_item, symbol, m_state, false, line, {}, {}, second), 1);
  ASSERT_NE(symbol.Get(), nullptr);
  // One symbol is enough here; the second is made when a symbol fill has to lie over a pattern.
  EXPECT_EQ(second.Get(), nullptr);
  const auto* shapeEnds = dynamic_cast<const graphics::CShapeLineEnds*>(symbol->GetAttr2());
  ASSERT_NE(shapeEnds, nullptr);
  // The ends byte 0x12 has start nibble 1 and end nibble 2, both of which map to themselves.
  EXPECT_EQ(shapeEnds->start.shape, 1);
  EXPECT_EQ(shapeEnds->end.shape, 2);
  EXPECT_NE(symbol->GetAttr1(), nullptr);
  // No fill and a fill of another kind are both accepted; what must not appear is the item's solid
  // colour.
  EXPECT_TRUE(symbol->GetAttr3() == nullptr ||
              symbol->GetAttr3()->Kind() != graphics::FILLKIND_SOLID);
}

TEST_F(ItemSymbols, ASymbolFillGoesInPlaceOfTheFillOrOnACopyOverAPattern) {
  // A new fill is made for each build because the build takes it out of the state. It starts as
  // not opaque, so a 1 found later was set by the build.
  const auto tiles = [&] {
    auto fill = std::make_unique<document::CSymbolFill>();
    fill->opaque = 0;
    return fill;
  };
  // Below 128: the tiles are the fill; from 64 on the fill colour lies under them.
  for (uint8_t style : {0x20, 0x40}) {
    document::SetRecordByte(m_item, EREC_FILL_STYLE, style);
    m_state.symbolFill = tiles();
    SharedRef<document::CSymbol> symbol, second;
    BuildItemSymbol(m_item, symbol, m_state, true, Rect(), {}, {}, second);
    // The pending fill has been used up. Left in the state, it would also go to the next item.
    EXPECT_EQ(m_state.symbolFill, nullptr);
    EXPECT_EQ(second.Get(), nullptr);
    const auto* fill = dynamic_cast<const document::CSymbolFill*>(symbol->GetAttr3());
    ASSERT_NE(fill, nullptr);
    // 0x20 lies in the range without a fill, so the tiles stay see-through. 0x40 is solid, so they
    // become opaque with the fill colour as their background.
    EXPECT_EQ(fill->opaque, style >= 0x40 ? 1 : 0);
    if (style >= 0x40) {
      EXPECT_EQ(Rgb(fill->GetBackColor()), (std::array<uint8_t, 3>{200, 10, 20}));
    }
  }
  // 0x85: two symbols, the pattern-filled one and a copy with the tiles.
  document::SetRecordByte(m_item, EREC_FILL_STYLE, 0x85);
  m_state.symbolFill = tiles();
  SharedRef<document::CSymbol> symbol, second;
  BuildItemSymbol(m_item, symbol, m_state, true, Rect(), {}, {}, second);
  ASSERT_NE(symbol.Get(), nullptr);
  ASSERT_NE(second.Get(), nullptr);
  // 0x85 is in the image range, so the first symbol keeps its pattern as the fill and the tiles
  // need a symbol of their own.
  EXPECT_EQ(symbol->GetAttr3()->Kind(), graphics::FILLKIND_IMAGE);
  EXPECT_NE(dynamic_cast<const document::CSymbolFill*>(second->GetAttr3()), nullptr);
  // The copy has to cover the same area, or the tiles would not lie over the pattern.
  EXPECT_EQ(second->GetShapeBounds(), symbol->GetShapeBounds());
}

TEST_F(ItemSymbols, ARasterShowsItsSourceInItsGrownBox) {
  m_state.scale = 2.0;
  document::SetRecordBounds(m_item, {0, 0, 99, 49});  // its last column and row
  document::SetRecordWord(m_item, EREC_GROW_X, 10);
  // The loop writes 1, 4, 5 and 6 to the four words of the source rectangle.
  for (int16_t i = 0; i < 4; ++i)
    document::SetRecordWord(m_item, uint16_t(EREC_SOURCE_RECT + 2 * i),
                            int16_t(i == 0 ? 1 : 3 + i));
  // The image data holds no picture; the test is about the two rectangles, and the data is there
  // to make the item a raster.
  auto* data = foundation::TryNewShared<imaging::CImageData>();
  SharedRef<document::CSymbol> symbol, second;
  BuildItemSymbol(m_item, symbol, m_state, false, {}, SharedRef<imaging::CImageData>(data), {},
                  second);
  const auto* bitmap = dynamic_cast<const document::CBitmapSymbol*>(symbol.Get());
  ASSERT_NE(bitmap, nullptr);
  // The bounds name the last column and row, so 99 by 49 means 100 by 50. Growing x by 10 gives
  // 110 by 50, and the scale of 2 gives 220 by 100.
  EXPECT_EQ(bitmap->DestinationRect(), (geometry::BoundsL{0, 0, 220, 100}));
  // Here too the right and bottom values are the last ones inside: 5 and 6 become the limits 6 and
  // 7, while the left 1 and top 4 stay.
  EXPECT_EQ(bitmap->SourceRect(), (geometry::BoundsL{1, 4, 6, 7}));
}

// ---------------------------------------------------------------------------------------------

class CgmAttributesTest : public graphics::test::EngineTest {
 protected:
  // The colour table has four different entries, so the colour found on the symbol tells which
  // index was used. Indexes from 4 on lie past its end.
  void SetUp() override {
    EngineTest::SetUp();
    m_cgm.colors = {RGB(0, 0, 0), RGB(10, 20, 30), RGB(200, 0, 0), RGB(0, 200, 0)};
    m_symbol.Set(foundation::TryNewShared<document::CGroupSymbol>(
        foundation::TryNewShared<document::CRectShape>(geometry::BoundsL{0, 0, 10, 10}, 0)));
    ASSERT_NE(m_symbol.Get(), nullptr);
  }
  // The setters need a symbol they can change, while the checks read through m_symbol. The tests
  // fetch an attribute again after a setter call, since the call may have put another in its
  // place.
  document::CSymbol& Symbol() { return *m_symbol.Mutable(); }

  CgmAttributes m_cgm;
  SharedRef<document::CSymbol> m_symbol;
};

TEST_F(CgmAttributesTest, TypesCapsJoinsHatchesAndPatternsMapThroughTheirTables) {
  // Types 3 and -3 share a style, and so do 4 and -1. The unknown types 5 and 9 fall back to 0,
  // the style of type 1.
  const std::pair<int16_t, int16_t> types[] = {{1, 0},  {2, 5},  {3, 2}, {-3, 2}, {4, 6},
                                               {-1, 6}, {-2, 1}, {5, 0}, {9, 0}};
  for (const auto& [type, style] : types) EXPECT_EQ(CgmLineStyle(type), style) << type;
  // Codes 1 to 3 are one above the cap style, and the unknown code 0 gives 2.
  for (const auto& [code, cap] : {std::pair{1, 0}, {2, 1}, {3, 2}, {0, 2}})
    EXPECT_EQ(CgmCapStyle(int16_t(code)), cap);
  // Codes 0 and 1 change places, 2 stays, and the unknown code 7 is treated like 2.
  for (const auto& [code, join] : {std::pair{0, 1}, {1, 0}, {2, 2}, {7, 2}})
    EXPECT_EQ(CgmJoinStyle(int16_t(code)), join);
  // Indexes 3 and 4 are crossed over: 3 gives hatch 3 and 4 gives hatch 2. A result of -1 means
  // that there is no built-in hatch and line families are needed.
  const std::pair<int16_t, int16_t> hatches[] = {{1, 0}, {2, 1}, {3, 3},  {4, 2},
                                                 {5, 4}, {6, 5}, {7, -1}, {-6, -1}};
  for (const auto& [index, hatch] : hatches) EXPECT_EQ(CgmBuiltInHatch(index), hatch) << index;
  // The sign is dropped and 31 taken off: 33 gives 2, and -40 gives 40 less 31, which is 9.
  EXPECT_EQ(CgmPatternNumber(33), 2);
  EXPECT_EQ(CgmPatternNumber(-40), 9);
  // Line families: angle and spacing, the flag of -17.
  const struct {
    int16_t index;
    std::vector<std::pair<int16_t, int32_t>> families;
    int16_t flag;
  } families[] = {{-6, {{450, 3175}, {3150, 3175}}, 0},
                  {-16, {{450, 6350}, {3150, 6350}}, 0},
                  {-17, {{450, 3175}}, 1},
                  {-5, {{0, 3175}, {900, 3175}}, 0},
                  {-12, {{900, 6350}}, 0},
                  {-99, {{0, 3175}}, 0}};
  // Angles are in tenths of a degree, so 450 and 3150 are lines at 45 and 315 degrees. The spacing
  // is either 3175 or its double, 6350, and the unknown index -99 falls back to level lines at
  // 3175.
  for (const auto& f : families) {
    const auto entries = CgmHatchFamilies(f.index);
    // The count must match before the entries are read by index.
    ASSERT_EQ(entries.size(), f.families.size()) << f.index;
    for (size_t i = 0; i < entries.size(); ++i) {
      EXPECT_EQ(entries[i].style, graphics::kHatchLineFamily);
      EXPECT_EQ(entries[i].angle, f.families[i].first) << f.index;
      EXPECT_EQ(entries[i].spacing, f.families[i].second) << f.index;
      EXPECT_EQ(entries[i].dash, f.flag);
    }
  }
}

TEST_F(CgmAttributesTest, EdgesAndLinesBecomePensOrHairlines) {
  // A negative scale, as in a mirrored picture, must not lead to a negative pen width.
  m_cgm.xScale = -2.0;
  m_cgm.yScale = 3.0;
  // Edge visibility off: no line at all.
  m_cgm.edgeVisibility = 0;
  // The width is set although the edge is off, to show that visibility is decided before the width
  // is looked at.
  m_cgm.edgeWidth = 5;
  m_cgm.interiorStyle = 1;
  m_cgm.fillColor = 2;
  SetCgmFillAttributes(m_cgm, Symbol());
  EXPECT_EQ(m_symbol->GetAttr1()->Kind(), graphics::LINEFILL_NONE);
  // Switching the edge off does not touch the interior, which still gets colour 2 of the table.
  EXPECT_EQ(Rgb(m_symbol->GetAttr3()->GetForeColor()), (std::array<uint8_t, 3>{200, 0, 0}));
  // Width 0: a solid hairline of the edge colour and style.
  m_cgm.edgeVisibility = 1;
  m_cgm.edgeWidth = 0;
  // Edge types go through the same mapping as line types, so type 2 becomes dash style 5 below.
  m_cgm.edgeType = 2;
  m_cgm.edgeColor = 3;
  SetCgmFillAttributes(m_cgm, Symbol());
  const auto* hair = dynamic_cast<const graphics::CSolidLineFill*>(m_symbol->GetAttr1());
  ASSERT_NE(hair, nullptr);
  EXPECT_EQ(hair->DashStyle(), 5);
  EXPECT_EQ(Rgb(hair->GetForeColor()), (std::array<uint8_t, 3>{0, 200, 0}));
  // A line of width 4: a pen of |x scale| and |y scale| times it, cap and join straight.
  m_cgm.lineType = 1;
  m_cgm.lineWidth = 4;
  m_cgm.lineColor = 1;
  // Cap code 2 becomes style 1, and join code 0 becomes style 1 as well; both are read back from
  // the flags below.
  m_cgm.lineCap = 2;
  m_cgm.lineJoin = 0;
  SetCgmLineAttributes(m_cgm, Symbol());
  const auto* pen = dynamic_cast<const graphics::CWideLineFill*>(m_symbol->GetAttr1());
  ASSERT_NE(pen, nullptr);
  // The width 4 is multiplied by the size of each scale without its sign: 2 times 4 is 8 across
  // and 3 times 4 is 12 down.
  EXPECT_EQ(pen->widthX, 8);
  EXPECT_EQ(pen->widthY, 12);
  EXPECT_EQ(pen->flags & graphics::WIDEFLAG_CAP_MASK, 1);
  EXPECT_EQ((pen->flags & graphics::WIDEFLAG_JOIN_MASK) >> 3, 1);
  EXPECT_NE(pen->flags & graphics::WIDEFLAG_SCALE_WITH_OBJECT, 0);
  EXPECT_EQ(Rgb(pen->Paint()->GetForeColor()), (std::array<uint8_t, 3>{10, 20, 30}));
  // A line has no interior, so setting the line attributes also replaces the solid fill given to
  // the symbol earlier in this test.
  EXPECT_EQ(m_symbol->GetAttr3()->Kind(), graphics::FILLKIND_NONE);
  // Type 0 means no line, even though the width is still 4 from the step before.
  m_cgm.lineType = 0;
  SetCgmLineAttributes(m_cgm, Symbol());
  EXPECT_EQ(m_symbol->GetAttr1()->Kind(), graphics::LINEFILL_NONE);
}

TEST_F(CgmAttributesTest, InteriorStylesChooseTheFill) {
  // Fill and auxiliary colours use different entries, so the checks can tell the foreground from
  // the background.
  m_cgm.fillColor = 2;
  m_cgm.auxiliaryColor = 3;
  // Hatch -6: 45 and 315 degree lines 1/8 inch apart; hatch 4: built-in hatch 2.
  m_cgm.interiorStyle = 3;
  m_cgm.hatchIndex = -6;
  SetCgmFillAttributes(m_cgm, Symbol());
  const auto* crossed = dynamic_cast<const graphics::CPatternFill*>(m_symbol->GetAttr3());
  ASSERT_NE(crossed, nullptr);
  // Index -6 has no built-in hatch, so the fill carries one entry for each of its two line
  // families.
  ASSERT_EQ(crossed->Count(), 2);
  EXPECT_EQ(crossed->Entries()[0].angle, 450);
  EXPECT_EQ(crossed->Entries()[1].angle, 3150);
  EXPECT_EQ(crossed->Entries()[1].spacing, 3175);
  EXPECT_EQ(Rgb(crossed->GetForeColor()), (std::array<uint8_t, 3>{200, 0, 0}));
  EXPECT_EQ(Rgb(crossed->GetBackColor()), (std::array<uint8_t, 3>{0, 200, 0}));
  m_cgm.hatchIndex = 4;
  SetCgmFillAttributes(m_cgm, Symbol());
  EXPECT_EQ(dynamic_cast<const graphics::CPatternFill*>(m_symbol->GetAttr3())->GetDeviceHatch(), 2);
  // Pattern 33: built-in pattern 2 in table entry 1 and the auxiliary colour.
  m_cgm.interiorStyle = 2;
  m_cgm.patternIndex = 33;
  // The first colour of the pattern comes from table entry 1 and not from fillColor, which is
  // still 2.
  SetCgmFillAttributes(m_cgm, Symbol());
  const auto* image = dynamic_cast<const graphics::CImageFill*>(m_symbol->GetAttr3());
  ASSERT_NE(image, nullptr);
  imaging::DibImage expected;
  ASSERT_TRUE(imaging::MakePatternBitmap(2, graphics::MakeRgbColor(10, 20, 30),
                                         graphics::MakeRgbColor(0, 200, 0), expected));
  EXPECT_TRUE(imaging::DibImagesEqual(
      *static_cast<const imaging::DibImage*>(image->Image().image.get()), expected));
  // Style 5 keeps the fill; 6 a gradient between the interpolated colours; 0 and 4 none.
  m_cgm.interiorStyle = 5;
  // This step needs the pattern fill of the step before: finding an image afterwards shows that
  // the setter left the fill alone.
  SetCgmFillAttributes(m_cgm, Symbol());
  EXPECT_EQ(m_symbol->GetAttr3()->Kind(), graphics::FILLKIND_IMAGE);
  m_cgm.interiorStyle = 6;
  m_cgm.interpolatedKind = 2;
  // The horizontal position 0x1F0 is 496 and comes out as 100, the upper limit, while 50 is in
  // range and stays.
  m_cgm.interpolatedReference = {0x1F0, 50};
  m_cgm.interpolatedColors[0] = 2;
  m_cgm.interpolatedColors[1] = 7;  // past the table: black
  SetCgmFillAttributes(m_cgm, Symbol());
  const auto* gradient = dynamic_cast<const graphics::CGradientFill*>(m_symbol->GetAttr3());
  ASSERT_NE(gradient, nullptr);
  EXPECT_EQ(gradient->Spec().kind, 2);
  EXPECT_EQ(gradient->Spec().centreX, 100);
  EXPECT_EQ(gradient->Spec().centreY, 50);
  EXPECT_EQ(Rgb(&gradient->Spec().start), (std::array<uint8_t, 3>{200, 0, 0}));
  EXPECT_EQ(Rgb(&gradient->Spec().end), (std::array<uint8_t, 3>{0, 0, 0}));
  // The symbol carries a gradient when the loop begins, so finding no fill shows that the setter
  // replaced it. 9 is an unknown style and is handled like 0 and 4.
  for (int16_t style : {0, 4, 9}) {
    m_cgm.interiorStyle = style;
    SetCgmFillAttributes(m_cgm, Symbol());
    EXPECT_EQ(m_symbol->GetAttr3()->Kind(), graphics::FILLKIND_NONE) << style;
  }
}

TEST_F(CgmAttributesTest, TextsAndPicturesKeepTheirAttributes) {
  // A metafile symbol starts without a line or a fill. Interior style 1 would give another symbol
  // a solid fill, so the two nulls below show that the setters passed this one by.
  document::CMetafileSymbol picture;
  m_cgm.interiorStyle = 1;
  SetCgmFillAttributes(m_cgm, picture);
  SetCgmLineAttributes(m_cgm, picture);
  EXPECT_EQ(picture.GetAttr1(), nullptr);
  EXPECT_EQ(picture.GetAttr3(), nullptr);
}

}  // namespace
}  // namespace nativefile
