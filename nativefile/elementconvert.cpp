#include "nativefile/elementconvert.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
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
#include "foundation/settings.h"
#include "foundation/sharedobject.h"
#include "foundation/taskregistry.h"
#include "geometry/fixedtrig.h"
#include "geometry/matrix.h"
#include "graphics/attrmakers.h"
#include "graphics/colorrecord.h"
#include "graphics/fontrecord.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "graphics/rendercontext.h"
#include "graphics/stockattributes.h"
#include "imaging/dibimage.h"
#include "imaging/imagedata.h"
#include "imaging/imagerefs.h"
#include "imaging/rasterrecord.h"
#include "nativefile/importedtext.h"
#include "nativefile/itemsymbols.h"

namespace nativefile {
namespace {

using document::RecordAddress;
using foundation::SharedRef;
using geometry::BoundsL;
using geometry::PointL;

struct Item {
  RecordAddress at;
  const COldFormatImport& state;

  uint8_t Byte(uint16_t off) const { return document::GetRecordByte(at, off); }
  int16_t Word(uint16_t off) const { return document::GetRecordWord(at, off); }
  uint32_t Long(uint16_t off) const { return document::GetRecordLong(at, off); }
  int32_t S(int32_t v) const { return ScaleItemValue(v, state.scale); }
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
  // A metafile's condensed or widened font.
  if (item.state.metafilePicture)
    font.width = item.S(std::abs(int32_t{item.Word(EREC_TEXT_WIDTH)}));
  return font;
}

// The advances of a metafile text's spacing array, one per byte of the text and scaled;
// empty without an array.
std::vector<int32_t> ItemAdvances(const Item& item, size_t bytes) {
  std::vector<int32_t> advances;
  const HGLOBAL block = HGLOBAL(uintptr_t(uint16_t(item.Word(EREC_TEXT_ADVANCES))));
  if (!item.state.metafilePicture || !block) return advances;
  const auto* p = static_cast<const uint8_t*>(GlobalLock(block));
  if (!p) return advances;
  // A character without an advance of its own takes none.
  const size_t have = std::min<size_t>(bytes, GlobalSize(block) / 2);
  if (foundation::TryResize(advances, bytes)) {
    for (size_t i = 0; i < have; ++i) advances[i] = item.S(int16_t(foundation::Le16(p + 2 * i)));
  }
  GlobalUnlock(block);
  return advances;
}

// A text symbol on the block; null when memory runs out.
SharedRef<document::CSymbol> TextSymbolOf(CImportedText* body, const COldFormatImport& state) {
  return ImportedTextSymbol(SharedRef<CImportedText>(body), state.keepTextBlocks);
}

// Kind 5: the text of the item's block in its font and colour. A text of several lines (a
// line feed or carriage return, a Shift-JIS trail byte never taken for one) is set line
// under line with the item's alignment and line spacing: a line feed breaks the line, a
// carriage return goes, other control characters show as dots. Null without text.
CImportedText* BuildItemText(const Item& item) {
  const HGLOBAL block = HGLOBAL(uintptr_t(uint16_t(item.Word(EREC_TEXT_HANDLE))));
  const int16_t length = item.Word(EREC_TEXT_LENGTH);
  if (!block || length <= 0) return nullptr;
  const char* p = static_cast<const char*>(GlobalLock(block));
  if (!p) return nullptr;
  const size_t n = std::min<size_t>(size_t(length), GlobalSize(block));
  std::string text(p, strnlen(p, n));
  GlobalUnlock(block);
  if (text.empty()) return nullptr;

  ImportedRun first;
  first.font = ItemFont(item);
  first.color = ItemColor(item.Long(document::REC_COLOR));
  const bool doubleByte = first.font.charSet == SHIFTJIS_CHARSET;
  bool lines = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = uint8_t(text[i]);
    if (doubleByte && ((c >= 0x81 && c <= 0x9F) || c >= 0xE0)) {
      ++i;
    } else if (c == '\n' || c == '\r') {
      lines = true;
      break;
    }
  }
  const int32_t spacing = ScaleItemValue(double(item.Word(EREC_TEXT_SPACING)), item.state.scale) +
                          item.state.textSpacing;
  std::vector<ImportedRun> runs;
  if (!lines || text.size() == 1) {
    first.advances = ItemAdvances(item, text.size());
    first.text = std::move(text);
    runs.push_back(std::move(first));
  } else {
    runs.push_back(first);
    for (size_t i = 0; i < text.size(); ++i) {
      const auto c = uint8_t(text[i]);
      if (doubleByte && ((c >= 0x81 && c <= 0x9F) || c >= 0xE0) && i + 1 < text.size()) {
        runs.back().text.push_back(char(c));
        runs.back().text.push_back(text[++i]);
      } else if (c == '\n') {
        runs.push_back(first);
        runs.back().newLine = true;
      } else if (c != '\r') {
        runs.back().text.push_back(c < 32 ? '.' : char(c));
      }
    }
  }
  auto* body = foundation::TryNewShared<CImportedText>(std::move(runs), item.Byte(EREC_TEXT_ALIGN));
  if (body && (lines || spacing != 0)) body->SetLineSpacing(spacing);
  return body;
}

// The runs of the run table's entries. Each entry is a line; its data are items (a kind
// byte, a 16-bit length, the bytes): characters, colours and fonts. An item that does not
// fit the data, or a colour or font item too short for its values, ends that line.
class CRunTableReader {
 public:
  explicit CRunTableReader(const Item& item)
      : m_item(item),
        m_font(ItemFont(item)),
        m_itemColor(ItemColor(item.Long(document::REC_COLOR))),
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
          break;
        case RUNITEM_OUTLINE_COLOR:
        case RUNITEM_OUTLINE_COLOR_2: {
          if (length < 4) return;
          m_outline = ItemColor(foundation::Le32(body));
          m_outlined = true;
          break;
        }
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
          m_color = ItemColor(colorref);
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
    run.outlined = m_outlined;
    run.outline = m_outline;
    m_lineStart = false;
    m_runs.push_back(std::move(run));
  }

  const Item& m_item;
  graphics::FontRecord m_font;
  graphics::ColorSpec m_itemColor;
  graphics::ColorSpec m_color;
  bool m_lineStart = true;
  int32_t m_spacing = 0;
  bool m_outlined = false;
  graphics::ColorSpec m_outline;
  std::vector<ImportedRun> m_runs;
  std::vector<RecordAddress> m_listed;
  std::vector<RecordAddress> m_pictures;

 public:
  // The listed elements that picture items show, in the order first shown.
  const std::vector<RecordAddress>& Pictures() const { return m_pictures; }
};

// The box of the runs (each table entry's, relative to the element's position, in item
// units: the smallest holding them all) and its alignment: across when every entry's agrees,
// down by the table's flag byte. False without a table.
struct RunBox {
  BoundsL box = {0, 0, 0, 0};
  uint8_t across = 0, down = 0;
};
bool ReadRunBox(const Item& item, RunBox& out) {
  const HGLOBAL table = HGLOBAL(uintptr_t(uint16_t(item.Word(EREC_RUN_TABLE))));
  const auto* t = table ? static_cast<const uint8_t*>(GlobalLock(table)) : nullptr;
  if (!t) return false;
  const size_t size = GlobalSize(table);
  const size_t count = document::RunTableEntryCount(t, size);
  if (size >= document::RUNTABLE_HEADER)
    out.down = t[document::RUNTABLE_FLAGS] & TEXTALIGN_VERTICAL;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* entry = t + document::RUNTABLE_HEADER + document::RUNTABLE_ENTRY * i;
    const BoundsL b = {int16_t(foundation::Le16(entry + document::RUNENTRY_BOX)),
                       int16_t(foundation::Le16(entry + document::RUNENTRY_BOX + 2)),
                       int16_t(foundation::Le16(entry + document::RUNENTRY_BOX + 4)),
                       int16_t(foundation::Le16(entry + document::RUNENTRY_BOX + 6))};
    const uint8_t across = entry[document::RUNENTRY_ALIGN] & 3;
    if (i == 0) {
      out.box = b;
      out.across = across;
    } else {
      out.box = {std::min(out.box.left, b.left), std::min(out.box.top, b.top),
                 std::max(out.box.right, b.right), std::max(out.box.bottom, b.bottom)};
      if (across != out.across) out.across = 0;
    }
  }
  GlobalUnlock(table);
  return true;
}

// Kinds 25 and 29: one text symbol of the runs; kind 29 with points lays them along the
// Bezier path through the points (absolute, like the other paths), else the text stands in
// the runs' box at the element's position, placed in it by the box's alignment. The elements
// the runs show as pictures go to pictures.
SharedRef<document::CSymbol> BuildRunTextSymbol(const Item& item, uint8_t kind,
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
    return TextSymbolOf(body, item.state);
  }
  result = TextSymbolOf(body, item.state);
  document::CSymbol* own = result.Mutable();
  if (!own) return result;
  RunBox room;
  PointL at = item.Position();
  if (ReadRunBox(item, room)) {
    if (room.across != 0 || room.down != 0) {
      // The text's bounds to the box's corner, then across and down by the room it leaves.
      const BoundsL bounds = own->GetBounds();
      const int64_t roomX =
          int64_t(item.S(room.box.right - room.box.left)) - (int64_t(bounds.right) - bounds.left);
      const int64_t roomY =
          int64_t(item.S(room.box.bottom - room.box.top)) - (int64_t(bounds.bottom) - bounds.top);
      const int64_t dx = room.across == 1 ? roomX / 2 : room.across == 2 ? roomX : 0;
      const int64_t dy = room.down == TEXTALIGN_MIDDLE   ? roomY / 2
                         : room.down == TEXTALIGN_BOTTOM ? roomY
                                                         : 0;
      own->OffsetL(
          {geometry::ClampToLong(dx - bounds.left), geometry::ClampToLong(dy - bounds.top)});
    }
    at = {geometry::ClampToLong(int64_t(at.x) + item.S(room.box.left)),
          geometry::ClampToLong(int64_t(at.y) + item.S(room.box.top))};
  }
  own->OffsetL(at);
  return result;
}

// Rasters (22 and 26): the image of the item's packed DIB. Held as a frame image of the frame
// store when the item allows packing (flags bit 7) and ImportBMPAsVBM ([ornivex] in onx.ini)
// is 0, else (or when no frame can be made) as a raster of its own, on the element's back
// colour. Null without an image.
imaging::CImageData* BuildItemImage(const Item& item) {
  const HGLOBAL packed = HGLOBAL(uintptr_t(uint16_t(item.Word(EREC_IMAGE))));
  if (!packed) return nullptr;
  auto dib = foundation::TryNew<imaging::DibImage>();
  if (!dib || !imaging::DibImageFromPackedDib(packed, *dib)) return nullptr;
  const int16_t asRaster =
      foundation::ReadSettingsInt(foundation::SharedSettings(), "ornivex", "ImportBMPAsVBM", 0);
  const graphics::ImageRef dibRef = graphics::MakeImageRef(std::move(dib));
  graphics::ImageRef image;
  if (asRaster == 0 && (item.Byte(document::REC_FLAGS) & 0x80) != 0) {
    if (!imaging::StoreFrameImageRef(dibRef, image)) image = graphics::ImageRef();
  }
  if (image.kind == graphics::IMAGEKIND_NONE) {
    auto raster = foundation::TryNew<imaging::RasterRecord>();
    const auto* source = static_cast<const imaging::DibImage*>(dibRef.image.get());
    if (!raster || !imaging::RasterRecordFromDibImage(*source, *raster)) return nullptr;
    // Its background is the element's back colour; a two-colour raster's is its own colour 0.
    raster->background = raster->IsOneBit() && !raster->bitmap->colors.empty()
                             ? raster->bitmap->colors[0]
                             : COLORREF(item.Long(EREC_BACK_COLOR));
    image = graphics::MakeImageRef(std::move(raster));
  }
  return foundation::TryNewShared<imaging::CImageData>(std::move(image));
}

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
                                                    const SharedRef<document::CShape>& compound,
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
    // The tile's middle against the compound's, in percent of the compound's size; the
    // compound's box grows as the element's does.
    const BoundsL tile = {item.S(t.left), item.S(t.top), item.S(t.right), item.S(t.bottom)};
    document::CGroupSymbol measured(compound);
    BoundsL shape = measured.GetShapeBounds();
    const int16_t growX = item.Word(EREC_GROW_X), growY = item.Word(EREC_GROW_Y);
    if (growX != 0 || growY != 0) {
      shape.right =
          int32_t(std::clamp<int64_t>(int64_t(shape.right) + growX, INT32_MIN, INT32_MAX));
      shape.bottom =
          int32_t(std::clamp<int64_t>(int64_t(shape.bottom) + growY, INT32_MIN, INT32_MAX));
    }
    const int64_t width = int64_t(shape.right) - shape.left;
    const int64_t height = int64_t(shape.bottom) - shape.top;
    const auto middle = [](int32_t low, int32_t high) { return (int64_t(low) + high) / 2; };
    const auto percent = [](int64_t offset, int64_t size) {
      return size == 0 ? int16_t(0)
                       : int16_t(std::clamp<int64_t>(offset * 100 / size, -32768, 32767));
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

// Compounds (17, 20, 27, 28): a compound shape of the converted members; a broken member list
// gives none. Kinds 27 and 28 leave the symbol fill of their tile in the state.
SharedRef<document::CShape> BuildCompoundShape(const Item& item, uint8_t kind,
                                               COldFormatImport& state, int depth) {
  SharedRef<document::CShape> result;
  document::SharedList<document::CSymbol> list;
  if (!ConvertMembers(document::GetRecordChain(item.at, 39), list, state, depth)) return result;
  auto* compound = foundation::TryNewShared<document::CCompoundShape>(kind == 20 ? 0 : 1);
  result.Set(compound);
  if (!compound) return result;
  for (auto p = list.GetHeadPosition(); p; p = list.Next(p)) {
    if (!compound->AppendMember(list.GetAt(p))) return SharedRef<document::CShape>();
  }
  if (kind == 27 || kind == 28) state.symbolFill = MakeTileFill(item, kind, result, state, depth);
  return result;
}

// The element's transform about its position: a translation by the text's anchor, the
// rotation, the translation of the element, the growth of its box, in this order.
geometry::TransformRecord ItemTransform(const Item& item, uint8_t kind, int16_t extraRotation = 0) {
  geometry::TransformRecord record;
  geometry::AffineMatrix& m = record.matrix;
  const PointL at = item.Position();
  const geometry::PointD centre = {double(at.x), double(at.y)};
  if (kind == 5 || kind == 12 || kind == 25 || kind == 29) {
    m.dx += item.S(item.Word(EREC_ANCHOR_X));
    m.dy += item.S(item.Word(EREC_ANCHOR_Y));
  }
  const int32_t rotation = int32_t(item.Word(EREC_ROTATION)) + extraRotation;
  if (rotation % 3600 != 0) {
    int32_t a = rotation % 3600;
    if (a < 0) a += 3600;
    if (a > 1800) a -= 3600;
    geometry::RotateMatrixAbout(centre, a * geometry::kRadiansPerTenth, m);
  }
  m.dx += item.S(item.Word(EREC_OFFSET_X));
  m.dy += item.S(item.Word(EREC_OFFSET_Y));
  const int16_t growX = item.Word(EREC_GROW_X), growY = item.Word(EREC_GROW_Y);
  if (growX != 0 || growY != 0) {
    document::Rect16 b = document::GetRecordBounds(item.at);
    int32_t w, h;
    if (kind == 2) {
      w = int32_t(item.Word(EREC_GROUP_BOX + 4)) - item.Word(EREC_GROUP_BOX);
      h = int32_t(item.Word(EREC_GROUP_BOX + 6)) - item.Word(EREC_GROUP_BOX + 2);
    } else {
      const document::Rect16 margins = {
          item.Word(document::REC_MARGINS), item.Word(document::REC_MARGINS + 2),
          item.Word(document::REC_MARGINS + 4), item.Word(document::REC_MARGINS + 6)};
      w = int32_t(b.right) - b.left - margins.left - margins.right;
      h = int32_t(b.bottom) - b.top - margins.top - margins.bottom;
    }
    const double sx = double(w) / double(std::max(1, w + growX));
    const double sy = double(h) / double(std::max(1, h + growY));
    geometry::ScaleMatrixAbout(centre, sx, sy, m);
  }
  return record;
}

// The name of the element (the block at 70) as the symbol's property 5; an empty name sets
// none. The name is cut at its block.
void SetItemName(const Item& item, document::CSymbol& symbol) {
  const HGLOBAL block = HGLOBAL(uintptr_t(uint16_t(item.Word(EREC_NAME))));
  if (!block) return;
  const char* p = static_cast<const char*>(GlobalLock(block));
  if (!p) return;
  const std::string name(p, strnlen(p, GlobalSize(block)));
  GlobalUnlock(block);
  if (!name.empty()) (void)symbol.Props().SetPropertyText(name.c_str(), 5);
}

// Puts a finished symbol at the end of the member list, or at the top level onto its page by
// the page grid after the page offset; then its name.
int16_t PlaceImportedSymbol(document::SharedList<document::CSymbol>* members, const Item& item,
                            SharedRef<document::CSymbol> symbol,
                            const geometry::TransformRecord& transform) {
  if (document::CSymbol* own = symbol.Mutable()) {
    geometry::TransformRecord record;
    geometry::CopyTransform(transform, record);
    if (!members) {
      record.matrix.dx += item.S(item.state.pageOffset[0]);
      record.matrix.dy += item.S(item.state.pageOffset[1]);
    }
    if (!geometry::IsIdentityMatrix(record.matrix)) own->Transform(record);
    SetItemName(item, *own);
  }
  if (members) return members->InsertRefBefore(nullptr, symbol) ? 1 : 0;
  const document::Rect16 b = document::GetRecordBounds(item.at);
  const BoundsL box = {
      int32_t(b.left) + item.state.pageOffset[0], int32_t(b.top) + item.state.pageOffset[1],
      int32_t(b.right) + item.state.pageOffset[0], int32_t(b.bottom) + item.state.pageOffset[1]};
  return document::TileImportedSymbol(std::move(symbol), box,
                                      const_cast<COldFormatImport&>(item.state).tiling);
}

// The measurement label of a dimension line: its length (plus 1) in the formatter's text, in
// "Arial" of 4000 units, centred on the line as drawn and turned along it so that it reads
// upright, on a box of the second colour; a group of the box and the label, linked with the
// line. None without a formatter, without text, or when the label is not narrower than the
// length.
SharedRef<document::CSymbol> ImportDimensionLabel(const Item& item, document::CSymbol& line,
                                                  const geometry::TransformRecord& transform) {
  SharedRef<document::CSymbol> result;
  const auto format = foundation::LookupTaskHandlerAs<DimensionValueFormatter>(kDimensionValueKey);
  const auto* shape =
      dynamic_cast<const document::CLineShape*>(document::GetShapeOfShapeSymbol(&line));
  if (!format || !shape) return result;
  PointL ends[2] = {shape->Start(), shape->End()};
  geometry::TransformPoints(ends, 2, transform.matrix);
  const uint32_t value =
      std::min<uint32_t>(geometry::PointDistance(ends[0], ends[1]), INT32_MAX - 1) + 1;
  int16_t angle = geometry::VectorAngle(
      int32_t(std::clamp<int64_t>(int64_t(ends[0].x) - ends[1].x, -INT32_MAX, INT32_MAX)),
      int32_t(std::clamp<int64_t>(int64_t(ends[0].y) - ends[1].y, -INT32_MAX, INT32_MAX)), 1, 1);
  angle = UprightLabelAngle(angle);
  std::string text;
  if (!format(item.state.metric != 0, item.state.scale, nullptr, item.Byte(EREC_DIMENSION_STYLE),
              item.Word(EREC_DIMENSION_WORD), int32_t(value), &text) ||
      text.empty()) {
    return result;
  }
  ImportedRun run;
  run.text = std::move(text);
  std::strncpy(run.font.faceName, "Arial", sizeof run.font.faceName - 1);
  LOGFONT system{};
  if (GetObject(GetStockObject(SYSTEM_FONT), sizeof system, &system) &&
      system.lfCharSet == SHIFTJIS_CHARSET) {
    std::strncpy(run.font.faceName, "\x96\xBE\x92\xA9", sizeof run.font.faceName - 1);
  }
  run.font.height = kDimensionLabelHeight;
  run.font.width = 0;
  run.font.weight = 400;
  run.font.angle = 0;
  run.color = ItemColor(item.Long(document::REC_COLOR));
  std::vector<ImportedRun> runs;
  runs.push_back(std::move(run));
  SharedRef<document::CSymbol> label = TextSymbolOf(
      foundation::TryNewShared<CImportedText>(std::move(runs), TEXTALIGN_CENTER), item.state);
  if (!label.Get()) return result;
  const BoundsL b = label->GetBounds();
  if (b.left > b.right || int64_t(b.right) - b.left >= int64_t(value)) return result;
  auto* rect = foundation::TryNewShared<document::CRectShape>(b, 0);
  if (!rect) return result;
  SharedRef<document::CSymbol> box(foundation::TryNewShared<document::CGroupSymbol>(rect));
  if (!box.Get()) {
    foundation::CSharedObject::Release(rect);
    return result;
  }
  if (auto fill = graphics::NewSolidFill(ItemColor(item.Long(EREC_BACK_COLOR))))
    box.Mutable()->SetAttr3(fill.get(), 0);
  box.Mutable()->SetAttr1(graphics::StockBlackLine(), 0);
  // Box and text keep their attributes (the box its line, the text all but its font) and are
  // locked: they go with the line.
  box.Mutable()->SetAuxWord(document::LOCK_LINEFILL | document::LOCK_LINEENDS |
                            document::LOCK_LINESTYLE);
  (void)box.Mutable()->Props().SetProperty(document::PROP_LOCKED, 1);
  if (document::CSymbol* text = label.Mutable()) {
    text->SetAuxWord(document::LOCK_LINEFILL | document::LOCK_LINEENDS | document::LOCK_LINESTYLE |
                     document::LOCK_INTERIORFILL);
    (void)text->Props().SetProperty(document::PROP_LOCKED, 1);
  }
  document::SharedList<document::CSymbol> parts;
  if (!parts.InsertRefBefore(nullptr, box) || !parts.InsertRefBefore(nullptr, label)) return result;
  auto* group = foundation::TryNewShared<document::CMetafileSymbol>(parts);
  result.Set(group);
  if (!group || group->Children().GetCount() != 2) return SharedRef<document::CSymbol>();
  // The label's middle on the line's, turned along the line.
  geometry::TransformRecord place;
  place.matrix.dx = -((double(b.left) + b.right) / 2);
  place.matrix.dy = -((double(b.top) + b.bottom) / 2);
  if (angle != 0) {
    geometry::RotateMatrixAbout(
        {0, 0}, (angle > 1800 ? angle - 3600 : angle) * geometry::kRadiansPerTenth, place.matrix);
  }
  place.matrix.dx += (double(ends[0].x) + ends[1].x) / 2;
  place.matrix.dy += (double(ends[0].y) + ends[1].y) / 2;
  group->Transform(place);
  // The line and its label know each other, as a pair that the layer can part when it goes
  // (a third link, from the text inside the group, would hold the line for ever).
  if (!line.AddChild(group)) return SharedRef<document::CSymbol>();
  if (!group->AddChild(&line)) {
    line.RemoveChild(group);
    return SharedRef<document::CSymbol>();
  }
  line.SetLinksFlag(true);
  group->SetLinksFlag(true);
  return result;
}

// A dimension line and its label, linked: when either found no page (left out before the
// tiled area, or a placement failed) the two let go of each other, so that neither holds the
// other for ever.
class CLinkedPair {
 public:
  CLinkedPair(const document::CSymbol* line, const document::CSymbol* label)
      : m_line(const_cast<document::CSymbol*>(line)),
        m_label(const_cast<document::CSymbol*>(label)) {}
  ~CLinkedPair() {
    if (!m_line || !m_label || (m_line->RefCount() > 1 && m_label->RefCount() > 1)) return;
    SharedRef<document::CSymbol> keepLine, keepLabel;
    keepLine.Set(m_line);
    keepLabel.Set(m_label);
    m_line->RemoveChild(m_label);
    m_label->RemoveChild(m_line);
  }
  CLinkedPair(const CLinkedPair&) = delete;
  CLinkedPair& operator=(const CLinkedPair&) = delete;

 private:
  document::CSymbol* m_line;
  document::CSymbol* m_label;
};

int16_t ConvertElement(document::SharedList<document::CSymbol>* members, RecordAddress item,
                       int16_t topLevel, COldFormatImport& state, int depth) {
  if (item == 0 || depth > kMaxElementDepth) return 1;
  const Item it{item, state};
  const uint8_t kind = document::GetRecordKind(item);
  SharedRef<document::CSymbol> symbol;
  SharedRef<document::CSymbol> second;
  // The pictures of a text of several runs, converted after the text where they stand.
  std::vector<RecordAddress> pictures;
  const auto convertPictures = [&]() -> int16_t {
    for (RecordAddress picture : pictures) {
      if (!ImportConvertElement(members, picture, topLevel, state, depth + 1)) return 0;
    }
    return 1;
  };
  const SharedRef<document::CShape> shape =
      (kind == 17 || kind == 20 || kind == 27 || kind == 28)
          ? BuildCompoundShape(it, kind, state, depth)
          : SharedRef<document::CShape>(BuildItemShape(it, kind));
  if (shape) {
    BuildItemSymbol(item, symbol, state, IsClosedKind(kind), shape, {}, {}, second);
  } else if (kind == 2) {
    auto picture = foundation::TryNew<document::CMetafileSymbol>();
    // A group that holds nothing is left out with its broken member list.
    if (picture &&
        ConvertMembers(document::GetRecordChain(item, 34), picture->EditChildren(), state, depth) &&
        picture->Children().GetCount() > 0) {
      symbol.Set(picture.release());
    }
  } else if (kind == 5 || kind == 12) {
    BuildItemSymbol(item, symbol, state, false, {}, {}, SharedRef<CImportedText>(BuildItemText(it)),
                    second);
    if (document::CSymbol* own = symbol.Mutable()) own->OffsetL(it.Position());
  } else if (kind == 25 || kind == 29) {
    symbol = BuildRunTextSymbol(it, kind, pictures);
  } else if (kind == 22 || kind == 26) {
    BuildItemSymbol(item, symbol, state, false, {},
                    SharedRef<imaging::CImageData>(BuildItemImage(it)), {}, second);
    if (document::CSymbol* own = symbol.Mutable()) own->OffsetL(it.Position());
  }
  state.symbolFill.reset();
  if (!symbol.Get()) return convertPictures();
  const geometry::TransformRecord transform = ItemTransform(it, kind);
  SharedRef<document::CSymbol> label;
  if (!members && kind == 6 && it.Byte(EREC_DIMENSION_STYLE) != 0) {
    if (document::CSymbol* own = symbol.Mutable())
      label = ImportDimensionLabel(it, *own, transform);
  }
  const CLinkedPair pair(label.Get() ? symbol.Get() : nullptr, label.Get());
  if (!PlaceImportedSymbol(members, it, std::move(symbol), transform)) return 0;
  if (second.Get() && !PlaceImportedSymbol(members, it, std::move(second), transform)) return 0;
  if (label.Get() &&
      !PlaceImportedSymbol(members, it, std::move(label), geometry::TransformRecord{})) {
    return 0;
  }
  return convertPictures();
}

}  // namespace

int16_t UprightLabelAngle(int16_t angle) {
  if (angle > 900 && angle <= 1800) return int16_t(angle + 1800);
  if (angle > 1800 && angle <= 2700) return int16_t(angle - 1800);
  return angle;
}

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
