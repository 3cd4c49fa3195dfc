/*
 * Turns the item records of older drawings and metafiles, and the attribute state of CGM pictures,
 * into symbols with lines, line ends and fills. BuildItemSymbol makes the symbol from a shape, an
 * image or a text, and for a shape takes the attributes from the record's bytes together with the
 * scale, gradient entries and patterns held in the import state. The CGM functions translate that
 * format's codes into the same kinds of pens and fills and set them on a symbol that exists
 * already. In both paths a line or fill that comes back null is not set, so the symbol keeps the
 * one it had; an explicit "no line" or "no fill" object is what clears it.
 */
#include "nativefile/itemsymbols.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "document/bitmapsymbol.h"
#include "document/groupsymbol.h"
#include "document/textsymbol.h"
#include "foundation/alloc.h"
#include "foundation/byteorder.h"
#include "graphics/attrmakers.h"
#include "graphics/colorrecord.h"
#include "imaging/dibimage.h"
#include "nativefile/importcalls.h"

namespace nativefile {
namespace {

using document::RecordAddress;
using foundation::SharedRef;
using geometry::BoundsL;

uint8_t Byte(RecordAddress at, uint16_t off) {
  return document::GetRecordByte(at, off);
}
int16_t Word(RecordAddress at, uint16_t off) {
  return document::GetRecordWord(at, off);
}
uint32_t Long(RecordAddress at, uint16_t off) {
  return document::GetRecordLong(at, off);
}

// The same flags byte also carries the pen code in its low three bits and the opaque flag, so the
// bit is masked out here.
uint16_t SubKindOf(RecordAddress item) {
  return (Byte(item, document::REC_FLAGS) & ERECFLAG_PAINT_SUBKIND) ? graphics::FILLRULE_WINDING
                                                                    : graphics::FILLRULE_ALTERNATE;
}

// A one-bit 8 x 8 image of the pattern in the two colours, held by an image fill; null when
// the pattern or the fill cannot be made.
std::unique_ptr<graphics::CInteriorFill> PatternImageFill(std::unique_ptr<imaging::DibImage> dib,
                                                          bool made, uint16_t subKind,
                                                          bool follows = true) {
  // The fill takes over the image. On an early return the image is freed with the parameter.
  if (!dib || !made) return nullptr;
  auto image = foundation::TryNew<graphics::CImageFill>(follows);
  if (!image) return nullptr;
  image->TakeImage(graphics::MakeImageRef(std::move(dib)));
  image->SetFillRule(subKind);
  return image;
}

std::unique_ptr<graphics::CInteriorFill> BuiltInPatternFill(int32_t n,
                                                            const graphics::ColorSpec& c0,
                                                            const graphics::ColorSpec& c1,
                                                            uint16_t subKind) {
  auto dib = foundation::TryNew<imaging::DibImage>();
  // Worked out in a statement of its own, before the image is moved into the call below.
  const bool made = dib && imaging::MakePatternBitmap(n, c0, c1, *dib);
  return PatternImageFill(std::move(dib), made, subKind);
}

void GiveLine(document::CSymbol& symbol, const graphics::CLineFill* line) {
  if (line) symbol.SetAttr1(line, uint32_t{0x0100} << 16);
}
void GiveFill(document::CSymbol& symbol, const graphics::CInteriorFill* fill) {
  if (fill) symbol.SetAttr3(fill, uint32_t{0x1000} << 16);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Elements

graphics::ColorSpec ItemColor(uint32_t colorref) {
  return graphics::MakeRgbColor(GetRValue(colorref), GetGValue(colorref), GetBValue(colorref));
}

// Cuts towards zero: 7 at scale 1.5 gives 10, and -7 gives -10. Results out of range stop at plus
// or minus 2147483647, since converting them to int32_t would be undefined. The first test is
// written as a negation so that a NaN also ends there, at the lower limit.
int32_t ScaleItemValue(double v, double scale) {
  const double r = v * scale;
  if (!(r > -2147483647.0)) return -2147483647;
  if (r > 2147483647.0) return 2147483647;
  return static_cast<int32_t>(r);
}

// Values 0 to 7 stand for themselves, 8 to 13 move up by one, 14 becomes style 8 and 15 becomes 0.
// So 10 gives 11, and style 8 is reached through 14 alone.
uint16_t ItemLineEndStyle(uint8_t nibble) {
  static constexpr uint8_t kStyles[16] = {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 8, 0};
  return kStyles[nibble & 15];
}

// The high four bits are the start and the low four the finish: 0x1E gives style 1 at the start
// and, through the table, style 8 at the finish. Null means either no line ends or no memory; the
// caller sets nothing in both cases.
std::unique_ptr<graphics::CShapeLineEnds> MakeItemLineEnds(uint8_t lineEnds) {
  if (lineEnds == 0) return nullptr;
  const uint16_t start = ItemLineEndStyle(uint8_t(lineEnds >> 4));
  const uint16_t finish = ItemLineEndStyle(uint8_t(lineEnds & 15));
  auto ends = foundation::TryNew<graphics::CShapeLineEnds>(start, finish);
  if (!ends) return nullptr;
  // Sized from the line they end; the bar of style 8 keeps its own side at the finish.
  ends->baseSize = graphics::kAutoLineEndSize;
  if (finish == 8) ends->end.flags = graphics::ENDFLAG_KEEP_Y;
  return ends;
}

// The low three bits of the flags are the pen code. PS_NULL gives an explicit "no line", codes 0
// to 3 are kept as the style, and the remaining ones share style 4. Null is returned when memory
// runs out.
std::unique_ptr<graphics::CLineFill> MakeItemLine(RecordAddress item,
                                                  const COldFormatImport& state) {
  const uint8_t code = Byte(item, document::REC_FLAGS) & 7;
  if (code == PS_NULL) return graphics::NewNoLine();
  const int16_t style = code <= 3 ? int16_t(code) : int16_t(4);
  const graphics::ColorSpec color = ItemColor(Long(item, document::REC_COLOR));
  const int16_t width = Word(item, document::REC_PEN_WIDTH);
  // Without a positive width there is no pen to size, so the line is a plain one of the colour and
  // style, and the join, cap and height fields are not read.
  if (width <= 0) return graphics::NewSolidLineFill(color, style);
  int16_t height = Word(item, EREC_LINE_HEIGHT);
  // A missing height takes the unscaled width, so both sides are scaled alike and come out equal.
  if (height <= 0) height = width;
  auto pen = graphics::NewPen();
  if (!pen) return nullptr;
  // The join is in the low four bits and the cap in the high four: 0x21 is join 1 and cap 2.
  const uint8_t joinCap = Byte(item, EREC_JOIN_CAP);
  graphics::SetPenStyle(*pen, style);
  graphics::SetPenJoin(*pen, uint8_t(joinCap & 15));
  graphics::SetPenCap(*pen, uint8_t(joinCap >> 4));
  graphics::SetPenValue(*pen, Word(item, EREC_PEN_VALUE));
  graphics::SetPenSize(*pen, ScaleItemValue(width, state.scale),
                       ScaleItemValue(height, state.scale));
  // A picture's pens are as wide on its frame as its placement makes them.
  if (state.metafilePicture) graphics::SetPenFlag(*pen, true);
  auto paint = graphics::NewSolidFill(color);
  if (!paint) return nullptr;
  paint->SetFillRule(SubKindOf(item));
  if (!graphics::SetPenPaint(*pen, *paint)) return nullptr;
  return pen;
}

// The style byte selects by range: below 64 no fill, 64 solid, 65 to 127 a gradient, 128 to 159 a
// built-in pattern, 160 to 191 one of the import's patterns, and from 192 a hatch. The low six
// bits index the tables: style 70 reads gradient entry 6, style 130 is built-in pattern 2, and
// style 165 reads import pattern 37.
std::unique_ptr<graphics::CInteriorFill> MakeItemFill(RecordAddress item,
                                                      const COldFormatImport& state) {
  const uint8_t style = Byte(item, EREC_FILL_STYLE);
  const size_t index = style & 63;
  const uint16_t subKind = SubKindOf(item);
  const graphics::ColorSpec fore = ItemColor(Long(item, EREC_FILL_COLOR));
  const graphics::ColorSpec back = ItemColor(Long(item, EREC_BACK_COLOR));
  std::unique_ptr<graphics::CInteriorFill> fill;
  if (style < 64) return graphics::NewNoFill();
  if (style == 64) {
    auto solid = graphics::NewSolidFill(fore);
    if (solid) solid->SetFillRule(subKind);
    return solid;
  }
  if (style < 128) {
    const auto& entry = state.entries30[index];
    auto gradient = graphics::NewGradientFill();
    if (!gradient) return nullptr;
    // An entry's byte 0 is the type, where 2 and above all count as 2; bytes 1 and 2 are
    // percentages held to 100, and bytes 3 and 4 a little-endian 16-bit value.
    graphics::SetGradientType(*gradient, entry[0] == 0 ? 0 : entry[0] == 1 ? 1 : 2);
    graphics::SetGradientPercent1(*gradient, std::min<uint8_t>(entry[1], 100));
    graphics::SetGradientPercent2(*gradient, std::min<uint8_t>(entry[2], 100));
    graphics::SetGradientValue(*gradient, foundation::Le16(entry.data() + 3));
    graphics::SetGradientStartColor(*gradient, fore);
    graphics::SetGradientEndColor(*gradient, back);
    gradient->SetFillRule(subKind);
    return gradient;
  }
  if (style < 160) {
    fill = BuiltInPatternFill(int32_t(index), fore, back, subKind);
  } else if (style < 192) {
    // The import's own pattern, top row first; DIB rows run bottom up, padded to 4 bytes.
    const auto& rows = state.patterns[index];
    uint8_t bits[32] = {};
    // A row fills four bytes and has its pattern in the first: row 0 goes to byte 28 and row 7 to
    // byte 0. The padding stays zero.
    for (int r = 0; r < 8; ++r) bits[(7 - r) * 4] = rows[size_t(r)];
    const graphics::ColorSpec colors[2] = {fore, back};
    auto dib = foundation::TryNew<imaging::DibImage>();
    const bool made = dib && imaging::InitDibImage(8, 8, 1, bits, colors, 0, 32, 0, 0, 2, 0, *dib);
    // A metafile's pattern brush tiles in device pixels whatever the picture's placement.
    fill = PatternImageFill(std::move(dib), made, subKind, !state.metafilePicture);
  } else {
    // Hatches end at 5, so style 194 gives hatch 2, while 197 and everything above give 5.
    const uint16_t hatch = uint16_t(std::min(style - 192, 5));
    auto pattern = foundation::TryNew<graphics::CPatternFill>(hatch);
    if (!pattern) return nullptr;
    graphics::SetPatternForeground(*pattern, fore);
    graphics::SetPatternBackground(*pattern, back);
    // A metafile's hatch without an opaque background lies over what is below; the hatches
    // of older drawings always have their background.
    if (state.metafilePicture && !(Byte(item, document::REC_FLAGS) & ERECFLAG_OPAQUE))
      pattern->SetFlags(uint16_t(pattern->Flags() & ~graphics::PATTERNFLAG_OPAQUE));
    return pattern;
  }
  // A pattern that cannot be made leaves the shape unfilled.
  if (!fill) fill = graphics::NewNoFill();
  return fill;
}

void SetItemLine(RecordAddress item, document::CSymbol& symbol, const COldFormatImport& state) {
  const auto line = MakeItemLine(item, state);
  GiveLine(symbol, line.get());
}

void SetItemFill(RecordAddress item, document::CSymbol& symbol, const COldFormatImport& state) {
  const auto fill = MakeItemFill(item, state);
  GiveFill(symbol, fill.get());
}

// Wraps the text block in a symbol and, unless the block is to be kept, asks the text layer for a
// symbol of its own. The wrapped block is made first because it serves twice: as the result when
// the text layer gives none, and as the measure of where the replacement must stand. A null text
// gives a null symbol.
SharedRef<document::CSymbol> ImportedTextSymbol(const SharedRef<CImportedText>& text,
                                                bool keepBlock) {
  SharedRef<document::CSymbol> imported;
  if (!text) return imported;
  imported.Set(
      foundation::TryNewShared<document::CTextSymbol>(const_cast<CImportedText*>(text.Get())));
  if (!imported || keepBlock) return imported;
  SharedRef<document::CSymbol> layered(GetImportTextCalls().textSymbolOf(*text));
  if (!layered) return imported;
  // The text layer's text where the imported block would stand.
  if (!text->Path()) {
    // Moves the replacement so that the top left corners meet: with the block's left at 100 and
    // the replacement's at 130, the shift is -30. Bounds whose left lies beyond their right hold
    // no position, so nothing is moved then, nor for text along a path.
    const BoundsL want = imported->GetBounds();
    const BoundsL have = layered->GetBounds();
    if (want.left <= want.right && have.left <= have.right) {
      if (document::CSymbol* edit = layered.Mutable())
        edit->OffsetL({want.left - have.left, want.top - have.top});
    }
  }
  return layered;
}

void SetFillBackgroundColor(const graphics::ColorSpec& color, document::CSymbolFill& fill) {
  (void)fill.SetBackColor(color);
}

void SetFillOption(uint16_t option, bool on, document::CSymbolFill& fill) {
  // Option 1 is the one acted on; other numbers change nothing.
  if (option == 1) fill.opaque = on ? 1 : 0;
}

// Uses the first that is present of shape, image and text. The result is 1 on every way out, even
// when nothing could be made, so a caller must test symbol itself. second is set just for a closed
// shape that has both tiles and a pattern or hatch.
int16_t BuildItemSymbol(RecordAddress item, SharedRef<document::CSymbol>& symbol,
                        COldFormatImport& state, bool closed,
                        const SharedRef<document::CShape>& shape,
                        const SharedRef<imaging::CImageData>& image,
                        const SharedRef<CImportedText>& text,
                        SharedRef<document::CSymbol>& second) {
  symbol = SharedRef<document::CSymbol>();
  second = SharedRef<document::CSymbol>();
  // Taken out of the state at once, so the tiles serve this item and no later one, even when the
  // item is an image, a text or an open shape and does not use them.
  std::unique_ptr<document::CSymbolFill> tiles = std::move(state.symbolFill);
  if (shape) {
    symbol.Set(foundation::TryNewShared<document::CGroupSymbol>(shape));
    if (!symbol.Get()) return 1;
    document::CSymbol* own = symbol.Mutable();
    if (auto ends = MakeItemLineEnds(Byte(item, EREC_LINE_ENDS))) own->SetAttr2(ends.get(), 0);
    SetItemLine(item, *own, state);
    // An open shape gets its line and line ends but no fill.
    if (!closed) return 1;
    if (!tiles) {
      SetItemFill(item, *own, state);
      return 1;
    }
    if (Byte(item, document::REC_FLAGS) & ERECFLAG_PAINT_SUBKIND)
      tiles->SetFillRule(graphics::FILLRULE_WINDING);
    const uint8_t style = Byte(item, EREC_FILL_STYLE);
    // Below style 64 the tiles are set as they come. From 64 to 127 they become opaque on the
    // item's fill colour, which for a gradient style means its start colour.
    if (style < 128) {
      if (style >= 64) {
        SetFillBackgroundColor(ItemColor(Long(item, EREC_FILL_COLOR)), *tiles);
        SetFillOption(1, true, *tiles);
      }
      GiveFill(*own, tiles.get());
      return 1;
    }
    // The pattern or hatch below, the tiles on a copy over it.
    second.Set(own->Copy());
    if (document::CSymbol* copy = second.Mutable()) GiveFill(*copy, tiles.get());
    SetItemFill(item, *own, state);
    return 1;
  }
  if (image) {
    const document::Rect16 b = document::GetRecordBounds(item);
    // A raster's bounds name its last column and row.
    const int32_t w = int32_t(b.right) - b.left + 1 + Word(item, EREC_GROW_X);
    const int32_t h = int32_t(b.bottom) - b.top + 1 + Word(item, EREC_GROW_Y);
    const BoundsL dest = {0, 0, ScaleItemValue(w, state.scale), ScaleItemValue(h, state.scale)};
    // The source names its last column and row.
    BoundsL source = {Word(item, EREC_SOURCE_RECT), Word(item, EREC_SOURCE_RECT + 2),
                      int32_t(Word(item, EREC_SOURCE_RECT + 4)) + 1,
                      int32_t(Word(item, EREC_SOURCE_RECT + 6)) + 1};
    // None given (all four 0), or one that shows nothing, shows the whole raster.
    const bool none =
        source.left == 0 && source.top == 0 && source.right == 1 && source.bottom == 1;
    if (none || source.right <= source.left || source.bottom <= source.top)
      source = geometry::kEmptyBounds;
    auto* bitmap = foundation::TryNewShared<document::CBitmapSymbol>(
        const_cast<imaging::CImageData*>(image.Get()));
    if (!bitmap) return 1;
    document::SetSymbolDestRect(dest, *bitmap);
    document::SetSymbolSourceRect(source, *bitmap);
    symbol.Set(bitmap);
    return 1;
  }
  if (text) symbol = ImportedTextSymbol(text, state.keepTextBlocks);
  return 1;
}

// ---------------------------------------------------------------------------------------------
// CGM pictures

graphics::ColorSpec CgmColor(const CgmAttributes& cgm, int32_t index) {
  // An index outside the colour table gives black. The sign is tested first, as a negative index
  // would turn into a huge one in the unsigned comparison.
  if (index < 0 || size_t(index) >= cgm.colors.size()) return graphics::MakeRgbColor(0, 0, 0);
  return ItemColor(cgm.colors[size_t(index)]);
}

// Types 3 and -3 share a style, as do 4 and -1. Type 1, CGM's solid line, has no case of its own
// and gets 0 together with the types not listed.
int16_t CgmLineStyle(int16_t type) {
  switch (type) {
    case 2:
      return 5;
    case 3:
    case -3:
      return 2;
    case 4:
    case -1:
      return 6;
    case -2:
      return 1;
    default:
      return 0;
  }
}

uint8_t CgmCapStyle(int16_t code) {
  return code == 1 ? 0 : code == 2 ? 1 : 2;
}

// Codes 0 and 1 change places, and other codes give 2.
uint8_t CgmJoinStyle(int16_t code) {
  return code == 0 ? 1 : code == 1 ? 0 : 2;
}

// The numbers do not simply drop by one: 3 stays 3 while 4 becomes 2. The -1 for other indexes
// tells SetCgmFillAttributes to build the hatch from line families.
int16_t CgmBuiltInHatch(int16_t index) {
  switch (index) {
    case 1:
      return 0;
    case 2:
      return 1;
    case 3:
      return 3;
    case 4:
      return 2;
    case 5:
      return 4;
    case 6:
      return 5;
    default:
      return -1;
  }
}

// Describes a hatch as one or two families of parallel lines; two at different angles cross, as
// for -16 with 450 and 3150. An index without a case, such as 7, gets a single family at angle 0,
// so the result is not empty.
std::vector<graphics::HatchEntry> CgmHatchFamilies(int16_t index) {
  struct Family {
    int16_t angle;
    int32_t spacing;
  };
  std::vector<Family> families;
  int16_t flag = 0;
  switch (index) {
    case -3:
    case -33:
      families = {{450, 3175}};
      break;
    case -17:
      families = {{450, 3175}};
      flag = 1;
      break;
    case -16:
      families = {{450, 6350}, {3150, 6350}};
      break;
    case -15:
    case -6:
      families = {{450, 3175}, {3150, 3175}};
      break;
    case -14:
      families = {{3150, 6350}};
      break;
    case -13:
      families = {{450, 6350}};
      break;
    case -12:
      families = {{900, 6350}};
      break;
    case -11:
      families = {{0, 6350}};
      break;
    case -5:
      families = {{0, 3175}, {900, 3175}};
      break;
    case -4:
      families = {{3150, 3175}};
      break;
    case -2:
      families = {{900, 3175}};
      break;
    default:
      families = {{0, 3175}};
      break;
  }
  std::vector<graphics::HatchEntry> entries;
  for (const Family& f : families) {
    graphics::HatchEntry e;
    e.style = graphics::kHatchLineFamily;
    e.angle = f.angle;
    e.spacing = f.spacing;
    // Index -17 alone sets the flag; it otherwise has the same lines as -3.
    e.dash = flag;
    entries.push_back(e);
  }
  return entries;
}

// Folds an index of either sign into 0 to 30: -35 gives 4, and 31 gives 0.
int32_t CgmPatternNumber(int16_t index) {
  return std::abs(int32_t{index}) % 31;
}

namespace {

// Symbols of types 2 and 5 are left untouched by both setters below.
bool TakesCgmAttributes(const document::CSymbol& symbol) {
  return symbol.Type() != 2 && symbol.Type() != 5;
}

// The pen of a LINE or EDGE TYPE, width, colour and cap code; none for type 0.
std::unique_ptr<graphics::CLineFill> CgmPen(const CgmAttributes& cgm, int16_t type, double width,
                                            int16_t colorIndex, int16_t capCode,
                                            const int16_t* joinCode) {
  if (type == 0) return graphics::NewNoLine();
  const int16_t style = CgmLineStyle(type);
  const graphics::ColorSpec color = CgmColor(cgm, colorIndex);
  const geometry::PointL size = graphics::PenSizeFromWidth(width, cgm.xScale, cgm.yScale);
  // A width that comes to nothing in either direction gives a plain line in place of a pen, and
  // the cap and join codes are then not used.
  if (size.x <= 0 || size.y <= 0) return graphics::NewSolidLineFill(color, style);
  auto pen = graphics::NewPen();
  auto paint = graphics::NewSolidFill(color);
  if (!pen || !paint || !graphics::SetPenPaint(*pen, *paint)) return nullptr;
  graphics::SetPenStyle(*pen, style);
  graphics::SetPenFlag(*pen, true);
  graphics::SetPenCap(*pen, CgmCapStyle(capCode));
  // Edges pass no join code, so their pen keeps the join it was made with.
  if (joinCode) graphics::SetPenJoin(*pen, CgmJoinStyle(*joinCode));
  graphics::SetPenSize(*pen, size.x, size.y);
  return pen;
}

}  // namespace

void SetCgmLineAttributes(const CgmAttributes& cgm, document::CSymbol& symbol) {
  if (!TakesCgmAttributes(symbol)) return;
  const auto line =
      CgmPen(cgm, cgm.lineType, cgm.lineWidth, cgm.lineColor, cgm.lineCap, &cgm.lineJoin);
  GiveLine(symbol, line.get());
  // An explicit "no fill" is needed, since a null would leave the symbol's present fill in place.
  const auto none = graphics::NewNoFill();
  GiveFill(symbol, none.get());
}

// Sets the edge as the symbol's line, then the interior style as its fill. A hidden edge is set as
// an explicit "no line", so that a line the symbol already had does not show.
void SetCgmFillAttributes(const CgmAttributes& cgm, document::CSymbol& symbol) {
  if (!TakesCgmAttributes(symbol)) return;
  const auto line = cgm.edgeVisibility ? CgmPen(cgm, cgm.edgeType, cgm.edgeWidth, cgm.edgeColor,
                                                cgm.edgeCap, nullptr)
                                       : graphics::NewNoLine();
  GiveLine(symbol, line.get());
  std::unique_ptr<graphics::CInteriorFill> fill;
  switch (cgm.interiorStyle) {
    case 1:
      fill = graphics::NewSolidFill(CgmColor(cgm, cgm.fillColor));
      break;
    case 2:
      // The pattern's first colour is entry 1 of the colour table, not the fill colour used by the
      // solid and hatch styles.
      fill = BuiltInPatternFill(CgmPatternNumber(cgm.patternIndex), CgmColor(cgm, 1),
                                CgmColor(cgm, cgm.auxiliaryColor), graphics::FILLRULE_ALTERNATE);
      if (!fill) fill = graphics::NewNoFill();
      break;
    case 3: {
      // The lines in the fill colour, on the auxiliary colour.
      const graphics::ColorSpec fore = CgmColor(cgm, cgm.fillColor);
      const graphics::ColorSpec back = CgmColor(cgm, cgm.auxiliaryColor);
      const int16_t builtIn = CgmBuiltInHatch(cgm.hatchIndex);
      if (builtIn >= 0) {
        auto pattern = foundation::TryNew<graphics::CPatternFill>(uint16_t(builtIn));
        if (pattern) {
          graphics::SetPatternForeground(*pattern, fore);
          graphics::SetPatternBackground(*pattern, back);
        }
        fill = std::move(pattern);
      } else {
        const auto entries = CgmHatchFamilies(cgm.hatchIndex);
        fill = foundation::TryNew<graphics::CPatternFill>(entries.data(), uint16_t(entries.size()),
                                                          fore, back);
      }
      break;
    }
    case 5:
      // Leaves before the fill is set, but the edge above has already been applied.
      return;  // the shape keeps its fill
    case 6: {
      auto gradient = graphics::NewGradientFill();
      if (gradient) {
        const int16_t k = cgm.interpolatedKind;
        // Kind 0 gives gradient type 1, kinds 1 and 3 give type 0, and the others type 2.
        graphics::SetGradientType(*gradient, k == 0 ? 1 : (k == 1 || k == 3) ? 0 : 2);
        // The low byte is taken first and then held to 100: a reference of 200 gives 100, while
        // 300 gives 44.
        graphics::SetGradientPercent1(
            *gradient, std::min<uint8_t>(uint8_t(cgm.interpolatedReference.x & 0xFF), 100));
        graphics::SetGradientPercent2(
            *gradient, std::min<uint8_t>(uint8_t(cgm.interpolatedReference.y & 0xFF), 100));
        graphics::SetGradientStartColor(*gradient, CgmColor(cgm, cgm.interpolatedColors[0]));
        graphics::SetGradientEndColor(*gradient, CgmColor(cgm, cgm.interpolatedColors[1]));
      }
      fill = std::move(gradient);
      break;
    }
    // The interior styles without a case, 0 and 4 among them, clear the fill.
    default:
      fill = graphics::NewNoFill();
      break;
  }
  // A solid, hatch or gradient that could not be made is null here and leaves the old fill,
  // whereas a failed pattern was replaced by "no fill" above.
  GiveFill(symbol, fill.get());
}

}  // namespace nativefile
