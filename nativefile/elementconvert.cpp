#include "nativefile/elementconvert.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "document/bitmapsymbol.h"
#include "document/compoundshape.h"
#include "document/ellipseshape.h"
#include "document/groupsymbol.h"
#include "document/lineshape.h"
#include "document/metafilesymbol.h"
#include "document/pathshape.h"
#include "document/rectshape.h"
#include "document/symbolfill.h"
#include "document/textsymbol.h"
#include "foundation/alloc.h"
#include "foundation/byteorder.h"
#include "foundation/sharedobject.h"
#include "graphics/colorrecord.h"
#include "graphics/fontrecord.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "graphics/rendercontext.h"
#include "graphics/stockattributes.h"
#include "imaging/dibimage.h"
#include "imaging/imagedata.h"
#include "nativefile/importedtext.h"

namespace nativefile {
namespace {

using document::RecordAddress;
using foundation::SharedRef;
using geometry::BoundsL;
using geometry::PointL;

graphics::ColorSpec ColorOf(uint32_t colorref) {
  return graphics::MakeRgbColor(GetRValue(colorref), GetGValue(colorref), GetBValue(colorref));
}

int32_t Scaled(double v, double scale) {
  const double r = v * scale;
  if (!(r > -2147483647.0)) return -2147483647;
  if (r > 2147483647.0) return 2147483647;
  return static_cast<int32_t>(r);
}

struct Item {
  RecordAddress at;
  const COldFormatImport& state;

  uint8_t Byte(uint16_t off) const { return document::GetRecordByte(at, off); }
  int16_t Word(uint16_t off) const { return document::GetRecordWord(at, off); }
  uint32_t Long(uint16_t off) const { return document::GetRecordLong(at, off); }
  int32_t S(int32_t v) const { return Scaled(v, state.scale); }
  PointL Pt(uint16_t off) const { return {S(Word(off)), S(Word(uint16_t(off + 2)))}; }
  BoundsL Box(uint16_t off) const {
    BoundsL b{S(Word(off)), S(Word(uint16_t(off + 2))), S(Word(uint16_t(off + 4))),
              S(Word(uint16_t(off + 6)))};
    if (b.left > b.right) std::swap(b.left, b.right);
    if (b.top > b.bottom) std::swap(b.top, b.bottom);
    return b;
  }
  PointL Position() const { return Pt(document::REC_POS_X); }
};

bool IsClosedKind(uint8_t kind) {
  switch (kind) {
    case 1:
    case 3:
    case 9:
    case 10:
    case 11:
    case 13:
    case 15:
    case 16:
    case 17:
    case 24:
    case 27:
    case 28:
      return true;
    default:
      return false;
  }
}

std::unique_ptr<graphics::CInteriorFill> MakeFill(const Item& item) {
  const uint8_t style = item.Byte(EREC_FILL_STYLE);
  const uint16_t rule = (item.Byte(document::REC_FLAGS) & ERECFLAG_WINDING)
                            ? graphics::FILLRULE_WINDING
                            : graphics::FILLRULE_ALTERNATE;
  const graphics::ColorSpec fore = ColorOf(item.Long(EREC_FILL_COLOR));
  const graphics::ColorSpec back = ColorOf(item.Long(EREC_BACK_COLOR));
  std::unique_ptr<graphics::CInteriorFill> fill;
  if (style < 64) {
    fill = foundation::TryNew<graphics::CInvisibleFill>();
  } else if (style < 128) {
    // Gradients of the older drawings are painted in their first colour.
    fill = foundation::TryNew<graphics::CSolidFill>(fore, rule);
  } else if (style < 192) {
    auto dib = foundation::TryNew<imaging::DibImage>();
    bool made = false;
    if (dib && style < 160) {
      made = imaging::MakePatternBitmap(style - 128, fore, back, *dib);
    } else if (dib) {
      // The import's own pattern, top row first; DIB rows run bottom up, padded to 4 bytes.
      const auto& rows = item.state.patterns[size_t(style - 128)];
      uint8_t bits[32] = {};
      for (int r = 0; r < 8; ++r) bits[(7 - r) * 4] = rows[size_t(r)];
      const graphics::ColorSpec colors[2] = {fore, back};
      made = imaging::InitDibImage(8, 8, 1, bits, colors, 0, 32, 0, 0, 2, 0, *dib);
    }
    if (made) {
      auto image = foundation::TryNew<graphics::CImageFill>();
      if (image) {
        image->TakeImage(graphics::MakeImageRef(std::move(dib)));
        fill = std::move(image);
      }
    }
    if (!fill) fill = foundation::TryNew<graphics::CInvisibleFill>();
  } else {
    graphics::HatchEntry entry;
    entry.style = uint16_t(std::min(style - 192, 5));
    fill = foundation::TryNew<graphics::CPatternFill>(&entry, 1, fore, back);
  }
  return fill;
}

std::unique_ptr<graphics::CLineFill> MakeLine(const Item& item) {
  const int16_t style = int16_t(item.Byte(document::REC_FLAGS) & ERECFLAG_PEN_STYLE);
  const graphics::ColorSpec color = ColorOf(item.Long(document::REC_COLOR));
  const int32_t width = item.Word(EREC_PEN_WIDTH);
  std::unique_ptr<graphics::CLineFill> line;
  if (style == PS_NULL) {
    line = foundation::TryNew<graphics::CInvisibleLineFill>();
  } else if (width <= 1) {
    line = foundation::TryNew<graphics::CSolidLineFill>(color, std::min<int16_t>(style, 4));
  } else {
    auto wide = foundation::TryNew<graphics::CWideLineFill>();
    if (wide) {
      wide->widthX = wide->widthY = std::max(1, item.S(width));
      wide->dashStyle = std::min<int16_t>(style, 4);
      wide->SetPaint(foundation::TryNew<graphics::CSolidFill>(color, graphics::FILLRULE_WINDING));
    }
    line = std::move(wide);
  }
  return line;
}

// The points of a point record, scaled.
std::vector<PointL> PointsOf(const Item& item, uint16_t handleAt = 39) {
  std::vector<PointL> points;
  const HGLOBAL block = HGLOBAL(uintptr_t(uint16_t(item.Word(handleAt))));
  const int16_t count = item.Word(EREC_POINT_COUNT);
  if (!block || count < 2) return points;
  const auto* p = static_cast<const uint8_t*>(GlobalLock(block));
  if (!p) return points;
  const size_t available = GlobalSize(block) / 4;
  const size_t n = std::min<size_t>(size_t(count), available);
  for (size_t i = 0; i < n; ++i) {
    const int16_t x = int16_t(foundation::Le16(p + 4 * i));
    const int16_t y = int16_t(foundation::Le16(p + 4 * i + 2));
    points.push_back({item.S(x), item.S(y)});
  }
  GlobalUnlock(block);
  return points;
}

// The shape of the kinds that have one; null for the others (and when memory runs out).
document::CShape* BuildItemShape(const Item& item, uint8_t kind) {
  switch (kind) {
    case 0:
    case 9:
    case 13:
    case 14: {
      const int16_t arc = kind == 0    ? document::ARC_OPEN
                          : kind == 9  ? document::ARC_PIE
                          : kind == 13 ? document::ARC_CHORD
                                       : document::ARC_OPEN_REVERSED;
      return foundation::TryNewShared<document::CEllipseShape>(item.Box(47), item.Pt(39),
                                                               item.Pt(43), arc);
    }
    case 3:
    case 10:
    case 11: {
      const PointL at = item.Position();
      const BoundsL box = {at.x, at.y, at.x + item.S(item.Word(43)), at.y + item.S(item.Word(45))};
      if (kind == 3) return foundation::TryNewShared<document::CEllipseShape>(box);
      return foundation::TryNewShared<document::CRectShape>(box,
                                                            kind == 11 ? item.S(item.Word(47)) : 0);
    }
    case 6: {
      const PointL at = item.Position();
      return foundation::TryNewShared<document::CLineShape>(
          at, PointL{at.x + item.S(item.Word(34)), at.y + item.S(item.Word(36))});
    }
    case 15:
    case 18: {
      // A curve through three points.
      const PointL points[3] = {item.Pt(39), item.Pt(43), item.Pt(47)};
      return foundation::TryNewShared<document::CPathShape>(geometry::NODE_CURVE_THROUGH, points, 3,
                                                            kind == 15 ? 1 : 0);
    }
    case 1:
    case 8:
    case 16:
    case 19:
    case 23:
    case 24: {
      std::vector<PointL> points = PointsOf(item);
      if (points.size() < 2) return nullptr;
      const int16_t nodeKind = (kind == 23 || kind == 24)   ? int16_t(document::PATHKIND_BEZIER)
                               : (kind == 16 || kind == 19) ? int16_t(geometry::NODE_CURVE_THROUGH)
                                                            : int16_t(0);
      if (nodeKind == document::PATHKIND_BEZIER) {
        while (points.size() % 3 != 1) points.push_back(points.back());
      }
      const bool closed = kind == 1 || kind == 16 || kind == 24;
      points.resize(std::min<size_t>(points.size(), 8189));
      return foundation::TryNewShared<document::CPathShape>(nodeKind, points.data(),
                                                            int32_t(points.size()), closed ? 1 : 0);
    }
    default:
      return nullptr;
  }
}

void GiveAttributes(const Item& item, uint8_t kind, document::CSymbol& symbol) {
  if (auto line = MakeLine(item)) symbol.SetAttr1(line.get(), uint32_t{0x0100} << 16);
  if (IsClosedKind(kind)) {
    if (auto fill = MakeFill(item)) symbol.SetAttr3(fill.get(), uint32_t{0x1000} << 16);
  }
}

// The weight and style bits of a font from the record's style bits (TEXTSTYLE_...).
void SetFontStyle(uint8_t style, graphics::FontRecord& font) {
  font.weight = (style & TEXTSTYLE_BOLD) ? 700 : 400;
  font.style =
      uint16_t(((style & TEXTSTYLE_ITALIC) ? 1 : 0) | ((style & TEXTSTYLE_UNDERLINE) ? 2 : 0) |
               ((style & TEXTSTYLE_STRIKEOUT) ? 4 : 0));
}

// The font of a text element: its font table entry, the character height, style and angle.
graphics::FontRecord ItemFont(const Item& item) {
  graphics::FontRecord font;
  const uint8_t index = item.Byte(EREC_TEXT_FONT);
  if (index < item.state.fonts.size())
    font = graphics::FontRecordFromLogFont(item.state.fonts[index]);
  font.width = 0;
  // The record's height is the characters' (the cell less its internal leading), which a
  // negative font height asks for.
  font.height = -std::max(1, item.S(std::abs(int32_t{item.Word(EREC_TEXT_HEIGHT)})));
  SetFontStyle(item.Byte(EREC_TEXT_STYLE), font);
  font.angle = item.Word(EREC_TEXT_ANGLE);
  return font;
}

// A text symbol on the block; null when memory runs out.
SharedRef<document::CSymbol> TextSymbolOf(CImportedText* body) {
  SharedRef<document::CSymbol> result;
  if (!body) return result;
  result.Set(foundation::TryNewShared<document::CTextSymbol>(body));
  if (!result.Get()) foundation::CSharedObject::Release(body);
  return result;
}

SharedRef<document::CSymbol> BuildText(const Item& item) {
  SharedRef<document::CSymbol> result;
  const HGLOBAL block = HGLOBAL(uintptr_t(uint16_t(item.Word(EREC_TEXT_HANDLE))));
  const int16_t length = item.Word(EREC_TEXT_LENGTH);
  if (!block || length <= 0) return result;
  const char* p = static_cast<const char*>(GlobalLock(block));
  if (!p) return result;
  const size_t n = std::min<size_t>(size_t(length), GlobalSize(block));
  std::string text(p, strnlen(p, n));
  GlobalUnlock(block);
  if (text.empty()) return result;

  std::vector<ImportedRun> runs(1);
  runs[0].text = std::move(text);
  runs[0].font = ItemFont(item);
  runs[0].color = ColorOf(item.Long(document::REC_COLOR));
  result = TextSymbolOf(
      foundation::TryNewShared<CImportedText>(std::move(runs), item.Byte(EREC_TEXT_ALIGN)));
  if (document::CSymbol* own = result.Mutable()) own->OffsetL(item.Position());
  return result;
}

// The runs of the run table's entries. Each entry is a line; its data are items (a kind
// byte, a 16-bit length, the bytes): characters, colours and fonts. An item that does not
// fit the data, or a colour or font item too short for its values, ends that line.
class CRunTableReader {
 public:
  explicit CRunTableReader(const Item& item)
      : m_item(item),
        m_font(ItemFont(item)),
        m_itemColor(ColorOf(item.Long(document::REC_COLOR))),
        m_color(m_itemColor) {}

  std::vector<ImportedRun> Read() {
    const HGLOBAL table = HGLOBAL(uintptr_t(uint16_t(m_item.Word(EREC_RUN_TABLE))));
    if (!table) return std::move(m_runs);
    const auto* t = static_cast<const uint8_t*>(GlobalLock(table));
    if (!t) return std::move(m_runs);
    const size_t size = GlobalSize(table);
    const size_t count = document::RunTableEntryCount(t, size);
    for (size_t i = 0; i < count; ++i) {
      const uint8_t* entry = t + document::RUNTABLE_HEADER + document::RUNTABLE_ENTRY * i;
      const uint16_t handle = foundation::Le16(entry + document::RUNENTRY_DATA);
      const uint16_t length = foundation::Le16(entry + document::RUNENTRY_LENGTH);
      const HGLOBAL data = HGLOBAL(uintptr_t(handle));
      const auto* d = data ? static_cast<const uint8_t*>(GlobalLock(data)) : nullptr;
      if (!d) continue;
      m_lineStart = true;
      ReadLine(d, std::min<size_t>(length, GlobalSize(data)), i == 0);
      GlobalUnlock(data);
    }
    GlobalUnlock(table);
    return std::move(m_runs);
  }

 private:
  void ReadLine(const uint8_t* d, size_t size, bool first) {
    for (size_t at = 0; at + 3 <= size;) {
      const uint8_t kind = d[at];
      const uint16_t length = foundation::Le16(d + at + 1);
      if (length > size - at - 3) return;
      const uint8_t* body = d + at + 3;
      at += 3 + size_t(length);
      switch (kind) {
        case RUNITEM_IGNORED:
        case RUNITEM_OUTLINE_COLOR:
        case RUNITEM_OUTLINE_COLOR_2:
          break;
        case RUNITEM_SPACING:
        case RUNITEM_SPACING_2: {
          if (length < 2) return;
          m_spacing = m_item.S(int16_t(foundation::Le16(body)));
          break;
        }
        case RUNITEM_PICTURE:
          if (length >= 2) AddPicture(body);
          break;
        case RUNITEM_ELEMENTS:
          if (!first) return;
          if (body == d + 3 && length >= 4) ReadListed(body);
          break;
        case RUNITEM_LINE_END:
          m_lineStart = true;
          break;
        case RUNITEM_CHARACTERS:
          AddRun(body, length);
          break;
        case RUNITEM_COLOR: {
          if (length < 4) return;
          const uint32_t colorref = foundation::Le32(body);
          m_color = ColorOf(colorref);
          break;
        }
        case RUNITEM_ITEM_COLOR:
          m_color = m_itemColor;
          break;
        case RUNITEM_ITEM_FONT:
          m_font = ItemFont(m_item);
          break;
        default:
          if (length < 8) return;
          SetFont(body);
          break;
      }
    }
  }

  // The elements the table lists: the item's count and the handle of their table.
  void ReadListed(const uint8_t* body) {
    const uint16_t count = foundation::Le16(body);
    const uint16_t handle = foundation::Le16(body + 2);
    const HGLOBAL list = HGLOBAL(uintptr_t(handle));
    const auto* l = list ? static_cast<const uint8_t*>(GlobalLock(list)) : nullptr;
    if (!l) return;
    const size_t n = std::min<size_t>(count, GlobalSize(list) / document::kRunElementEntry);
    m_listed.resize(n);
    for (size_t i = 0; i < n; ++i)
      m_listed[i] = foundation::Le32(l + document::kRunElementEntry * i);
    GlobalUnlock(list);
  }

  // A picture item names one of the listed elements; each is shown once.
  void AddPicture(const uint8_t* body) {
    const uint16_t index = foundation::Le16(body);
    if (index >= m_listed.size() || m_listed[index] == 0) return;
    if (std::find(m_pictures.begin(), m_pictures.end(), m_listed[index]) == m_pictures.end())
      m_pictures.push_back(m_listed[index]);
  }

  // A font item: a 16-bit index into the import's font table, the character set, the style
  // bits, the character height and width.
  void SetFont(const uint8_t* body) {
    const uint16_t index = foundation::Le16(body);
    const int16_t height = int16_t(foundation::Le16(body + 4));
    const int16_t width = int16_t(foundation::Le16(body + 6));
    graphics::FontRecord font;
    if (index < m_item.state.fonts.size())
      font = graphics::FontRecordFromLogFont(m_item.state.fonts[index]);
    font.charSet = body[2];
    SetFontStyle(body[3], font);
    font.height = -std::max(1, m_item.S(std::abs(int32_t{height})));
    font.width = m_item.S(std::abs(int32_t{width}));
    font.angle = m_font.angle;
    m_font = font;
  }

  // Control characters show as dots; a Shift-JIS character keeps its trail byte whatever
  // its value.
  void AddRun(const uint8_t* body, size_t length) {
    if (length == 0) return;
    ImportedRun run;
    run.text.reserve(length);
    const bool doubleByte = m_font.charSet == SHIFTJIS_CHARSET;
    for (size_t i = 0; i < length; ++i) {
      const uint8_t c = body[i];
      if (doubleByte && ((c >= 0x81 && c <= 0x9F) || c >= 0xE0) && i + 1 < length) {
        run.text.push_back(char(c));
        run.text.push_back(char(body[++i]));
        continue;
      }
      run.text.push_back(c < 32 ? '.' : char(c));
    }
    run.font = m_font;
    run.color = m_color;
    run.newLine = m_lineStart;
    run.spacing = m_spacing;
    m_lineStart = false;
    m_runs.push_back(std::move(run));
  }

  const Item& m_item;
  graphics::FontRecord m_font;
  graphics::ColorSpec m_itemColor;
  graphics::ColorSpec m_color;
  bool m_lineStart = true;
  int32_t m_spacing = 0;
  std::vector<ImportedRun> m_runs;
  std::vector<RecordAddress> m_listed;
  std::vector<RecordAddress> m_pictures;

 public:
  // The listed elements that picture items show, in the order first shown.
  const std::vector<RecordAddress>& Pictures() const { return m_pictures; }
};

// Kinds 25 and 29: one text symbol of the runs; kind 29 with points lays them along the
// Bezier path through the points (absolute, like the other paths), else the text stands at
// the element's position. The elements the runs show as pictures go to pictures.
SharedRef<document::CSymbol> BuildRunText(const Item& item, uint8_t kind,
                                          std::vector<RecordAddress>& pictures) {
  SharedRef<document::CSymbol> result;
  CRunTableReader reader(item);
  std::vector<ImportedRun> runs = reader.Read();
  pictures = reader.Pictures();
  if (runs.empty()) return result;
  auto* body = foundation::TryNewShared<CImportedText>(std::move(runs), item.Byte(EREC_TEXT_ALIGN));
  if (!body) return result;
  std::vector<PointL> points;
  if (kind == 29) points = PointsOf(item, EREC_RUN_PATH);
  if (points.size() >= 2) {
    while (points.size() % 3 != 1) points.push_back(points.back());
    points.resize(std::min<size_t>(points.size(), 8188));
    auto* path = foundation::TryNewShared<document::CPathShape>(
        document::PATHKIND_BEZIER, points.data(), int32_t(points.size()), 0);
    if (!path || path->GetPointCount() == 0) {
      foundation::CSharedObject::Release(path);
      foundation::CSharedObject::Release(body);
      return result;
    }
    body->SetPath(path);
    return TextSymbolOf(body);
  }
  result = TextSymbolOf(body);
  if (document::CSymbol* own = result.Mutable()) own->OffsetL(item.Position());
  return result;
}

SharedRef<document::CSymbol> BuildImage(const Item& item) {
  SharedRef<document::CSymbol> result;
  const HGLOBAL packed = HGLOBAL(uintptr_t(uint16_t(item.Word(EREC_IMAGE))));
  if (!packed) return result;
  auto dib = foundation::TryNew<imaging::DibImage>();
  if (!dib || !imaging::DibImageFromPackedDib(packed, *dib)) return result;
  auto* data =
      foundation::TryNewShared<imaging::CImageData>(graphics::MakeImageRef(std::move(dib)));
  if (!data) return result;
  const document::Rect16 b = document::GetRecordBounds(item.at);
  const BoundsL dest = {item.S(b.left), item.S(b.top), item.S(b.right + 1), item.S(b.bottom + 1)};
  result.Set(foundation::TryNewShared<document::CBitmapSymbol>(data, geometry::kEmptyBounds, dest));
  if (!result.Get()) foundation::CSharedObject::Release(data);
  return result;
}

struct MemberWalk {
  COldFormatImport* state;
  document::SharedList<document::CSymbol>* list;
  int depth;
  bool broken;
};

// The members of a chain into the list, following the links around to the first; a member
// without a successor breaks the chain.
bool ConvertMembers(const document::RecordChain& chain,
                    document::SharedList<document::CSymbol>& list, COldFormatImport& state,
                    int depth) {
  if (chain.head == 0) return false;
  RecordAddress at = chain.head;
  for (uint32_t guard = 0; guard <= chain.count + 1u; ++guard) {
    ImportConvertElement(&list, at, 0, state, depth + 1);
    const RecordAddress next = document::NextRecord(at);
    if (next == 0) return false;
    if (next == chain.head) return true;
    at = next;
  }
  return false;  // a chain that never comes back
}

// The symbol fill of a compound of kind 27 or 28: its tile element (the chain of one at 45)
// converted into a picture, put down once over the compound's middle (27) or repeated in rows
// from the tile's own place (28). Null when the tile cannot be converted.
std::unique_ptr<document::CSymbolFill> MakeTileFill(const Item& item, uint8_t kind,
                                                    const document::CSymbol& compound,
                                                    COldFormatImport& state, int depth) {
  const document::RecordChain chain = document::GetRecordChain(item.at, 45);
  if (chain.head == 0) return nullptr;
  SharedRef<document::CMetafileSymbol> picture(
      foundation::TryNewShared<document::CMetafileSymbol>());
  if (!picture.Get()) return nullptr;
  ImportConvertElement(&picture.Mutable()->EditChildren(), chain.head, 0, state, depth + 1);
  if (picture->Children().GetCount() == 0) return nullptr;
  auto fill = foundation::TryNew<document::CSymbolFill>();
  if (!fill || !document::SetSymbolFillSample(picture.Get(), *fill)) return nullptr;
  fill->recolorFlags = 0;
  fill->opaque = 0;
  const document::Rect16 t = document::GetRecordBounds(chain.head);
  if (kind == 27) {
    fill->tile.arrangement = document::SYMFILL_SINGLE;
    // The tile's middle against the compound's, in percent of the compound's size.
    const BoundsL tile = {item.S(t.left), item.S(t.top), item.S(t.right), item.S(t.bottom)};
    const BoundsL shape = compound.GetShapeBounds();
    const int64_t width = int64_t(shape.right) - shape.left;
    const int64_t height = int64_t(shape.bottom) - shape.top;
    const auto middle = [](int32_t low, int32_t high) { return (int64_t(low) + high) / 2; };
    const auto percent = [](int64_t offset, int64_t size) {
      return size == 0 ? int16_t(0) : int16_t(std::clamp<int64_t>(offset * 100 / size, -32768, 32767));
    };
    fill->tile.offsetX =
        percent(middle(tile.left, tile.right) - middle(shape.left, shape.right), width);
    fill->tile.offsetY =
        percent(middle(tile.top, tile.bottom) - middle(shape.top, shape.bottom), height);
  } else {
    fill->tile.arrangement = document::SYMFILL_ROWS;
    // Where the compound's edge falls within a tile of the rows that start at the tile's own
    // place, in percent of the tile.
    const document::Rect16 b = document::GetRecordBounds(item.at);
    const auto phase = [](int32_t edge, int32_t start, int32_t size) {
      return size == 0 ? int16_t(0) : int16_t(-(((edge - start) % size) * 100 / size));
    };
    fill->tile.offsetX = phase(b.left, t.left, int32_t(t.right) - t.left);
    fill->tile.offsetY = phase(b.top, t.top, int32_t(t.bottom) - t.top);
  }
  return fill;
}

// Gives the closed compound its symbol fill. A fill style below 128 puts the tiles in place
// of the fill (on the fill colour when the style is 64 or more); a pattern or hatch keeps its
// fill and the tiles go on a copy over it, which is returned.
SharedRef<document::CSymbol> GiveTileFill(const Item& item,
                                          std::unique_ptr<document::CSymbolFill> tiles,
                                          SharedRef<document::CSymbol>& symbol) {
  SharedRef<document::CSymbol> second;
  const uint8_t style = item.Byte(EREC_FILL_STYLE);
  const uint32_t overrides = uint32_t{0x1000} << 16;
  if (style < 128) {
    if (style >= 64) {
      (void)tiles->SetBackColor(ColorOf(item.Long(EREC_FILL_COLOR)));
      tiles->opaque = 1;
    }
    if (document::CSymbol* own = symbol.Mutable()) own->SetAttr3(tiles.get(), overrides);
    return second;
  }
  second.Set(symbol->Copy());
  if (document::CSymbol* own = second.Mutable()) own->SetAttr3(tiles.get(), overrides);
  return second;
}

int16_t ConvertElement(document::SharedList<document::CSymbol>* members, RecordAddress item,
                       int16_t topLevel, COldFormatImport& state, int depth) {
  if (item == 0 || depth > kMaxElementDepth) return 1;
  const Item it{item, state};
  const uint8_t kind = document::GetRecordKind(item);
  SharedRef<document::CSymbol> symbol;
  // The pictures of a text of several runs, converted after the text where they stand.
  std::vector<RecordAddress> pictures;
  const auto convertPictures = [&]() -> int16_t {
    for (RecordAddress picture : pictures) {
      if (!ImportConvertElement(members, picture, topLevel, state, depth + 1)) return 0;
    }
    return 1;
  };
  if (document::CShape* shape = BuildItemShape(it, kind)) {
    symbol.Set(foundation::TryNewShared<document::CGroupSymbol>(shape));
    if (!symbol.Get()) foundation::CSharedObject::Release(shape);
  } else if (kind == 2) {
    auto picture = foundation::TryNew<document::CMetafileSymbol>();
    if (picture &&
        ConvertMembers(document::GetRecordChain(item, 34), picture->EditChildren(), state, depth)) {
      symbol.Set(picture.release());
    }
  } else if (kind == 17 || kind == 20 || kind == 27 || kind == 28) {
    document::SharedList<document::CSymbol> list;
    if (ConvertMembers(document::GetRecordChain(item, 39), list, state, depth)) {
      auto* compound = foundation::TryNewShared<document::CCompoundShape>(kind == 20 ? 0 : 1);
      if (compound) {
        bool whole = true;
        for (auto p = list.GetHeadPosition(); p && whole; p = list.Next(p)) {
          whole = compound->AppendMember(list.GetAt(p));
        }
        symbol.Set(foundation::TryNewShared<document::CGroupSymbol>(compound));
        if (!symbol.Get()) foundation::CSharedObject::Release(compound);
        if (!whole) symbol = SharedRef<document::CSymbol>();
      }
    }
  } else if (kind == 5 || kind == 12) {
    symbol = BuildText(it);
  } else if (kind == 25 || kind == 29) {
    symbol = BuildRunText(it, kind, pictures);
  } else if (kind == 22 || kind == 26) {
    symbol = BuildImage(it);
  }
  if (!symbol.Get()) return convertPictures();
  SharedRef<document::CSymbol> second;
  if (kind != 2 && kind != 5 && kind != 12 && kind != 22 && kind != 25 && kind != 26 &&
      kind != 29) {
    std::unique_ptr<document::CSymbolFill> tiles;
    if (kind == 27 || kind == 28) tiles = MakeTileFill(it, kind, *symbol, state, depth);
    if (document::CSymbol* own = symbol.Mutable()) GiveAttributes(it, kind, *own);
    if (tiles) second = GiveTileFill(it, std::move(tiles), symbol);
  }
  if (members) {
    if (!members->InsertRefBefore(nullptr, symbol)) return 0;
    if (second.Get() && !members->InsertRefBefore(nullptr, second)) return 0;
    return convertPictures();
  }
  const document::Rect16 b = document::GetRecordBounds(item);
  const BoundsL box = {b.left, b.top, b.right, b.bottom};
  if (!document::TileImportedSymbol(std::move(symbol), box, state.tiling)) return 0;
  if (second.Get() && !document::TileImportedSymbol(std::move(second), box, state.tiling)) return 0;
  return convertPictures();
}

}  // namespace

int16_t ImportConvertElement(document::SharedList<document::CSymbol>* members, RecordAddress item,
                             int16_t topLevel, COldFormatImport& state, int depth) {
  // An element left out for want of memory is a drawing that did not load whole; the builders
  // give null alike for data they cannot convert and for room they could not get, so the
  // failures counted tell the two apart.
  const uint32_t failures = foundation::AllocationFailureCount();
  const int16_t converted = ConvertElement(members, item, topLevel, state, depth);
  return foundation::AllocationFailureCount() == failures ? converted : 0;
}

}  // namespace nativefile
