#include "nativefile/metafilerecords.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "foundation/alloc.h"
#include "foundation/byteorder.h"
#include "foundation/winrecords.h"
#include "graphics/colorrecord.h"
#include "imaging/dibimage.h"
#include "nativefile/elementconvert.h"
#include "win/font.h"

namespace nativefile {
namespace {

using document::Point16;
using document::RecordAddress;
using document::Rect16;

// One record's parameter words, bounded by the record's size: a word past the end reads 0,
// and every handler checks the words it needs first.
struct Rec {
  const uint8_t* p;
  uint32_t n;
  uint16_t fn;
  uint16_t W(uint32_t i) const {
    if (i >= n) return 0;
    return foundation::Le16(p + 2 * size_t(i));
  }
  int16_t S(uint32_t i) const { return int16_t(W(i)); }
  uint32_t D(uint32_t i) const { return W(i) | (uint32_t(W(i + 1)) << 16); }
  bool Has(uint64_t words) const { return uint64_t(n) >= words; }
};

int16_t Clamp16(int32_t v) {
  return int16_t(std::clamp<int32_t>(v, -32767, 32767));
}

POINT Device(HDC dc, int x, int y) {
  POINT p{Clamp16(x), Clamp16(y)};
  LPtoDP(dc, &p, 1);
  return p;
}

Rect16 DeviceRect(HDC dc, int l, int t, int r, int b) {
  POINT pts[2] = {{Clamp16(l), Clamp16(t)}, {Clamp16(r), Clamp16(b)}};
  LPtoDP(dc, pts, 2);
  Rect16 out{Clamp16(std::min(pts[0].x, pts[1].x)), Clamp16(std::min(pts[0].y, pts[1].y)),
             Clamp16(std::max(pts[0].x, pts[1].x)), Clamp16(std::max(pts[0].y, pts[1].y))};
  return out;
}

// The magnitude of a logical length in device units.
int32_t DeviceLength(HDC dc, int x, int y) {
  POINT v{Clamp16(x), Clamp16(y)};
  document::LPtoDPNoOrigin(dc, &v, 1);
  return std::max(std::abs(v.x), std::abs(v.y));
}

uint8_t* Types(MetaPlayState& s) {
  return s.objectTypes ? static_cast<uint8_t*>(GlobalLock(s.objectTypes)) : nullptr;
}

class CTypesLock {
 public:
  explicit CTypesLock(MetaPlayState& s) : m_state(s), m_types(Types(s)) {}
  ~CTypesLock() {
    if (m_types) GlobalUnlock(m_state.objectTypes);
  }
  CTypesLock(const CTypesLock&) = delete;
  CTypesLock& operator=(const CTypesLock&) = delete;
  uint8_t* Get() const { return m_types; }

 private:
  MetaPlayState& m_state;
  uint8_t* m_types;
};

uint16_t SlotCount(const MetaPlayState& s) {
  return s.header.mtNoObjects;
}

// The slot a new object goes to: for version-1 metafiles the next after the live objects,
// for others the first free one; never a slot that holds a live object. -1 for none.
int32_t FreeSlot(const MetaPlayState& s, const HANDLETABLE* table) {
  const uint16_t n = SlotCount(s);
  if ((s.header.mtVersion >> 8) < 3) {
    const int32_t next = s.objectCount;
    if (next >= 0 && next < n && table->objectHandle[next] == 0) return next;
  }
  for (int32_t i = 0; i < n; ++i) {
    if (table->objectHandle[i] == 0) return i;
  }
  return -1;
}

bool ResolveColorUsage(const MetaPlayState& s, uint16_t usage, const uint8_t*& packed,
                       size_t& bytes, std::vector<uint8_t>& colored);

// The pattern of a pattern brush record's packed DIB, read as the player reads it: a
// monochrome bitmap pattern (BS_PATTERN and one bit) is painted in the colours in force
// where it is used, any other in its own colours, which a table of palette indices takes
// from the selected palette; the cell is the image's top left 8 x 8 pixels, the image
// repeated. False for bits the player refuses.
bool ReadPatternBrush(const MetaPlayState& s, const Rec& r, MetaPattern& out) {
  if (!r.Has(2)) return false;
  const bool bitmapPattern = r.W(0) == BS_PATTERN;
  const uint8_t* packed = r.p + 4;
  size_t bytes = (size_t(r.n) - 2) * 2;
  std::vector<uint8_t> colored;
  if (!bitmapPattern && !ResolveColorUsage(s, r.W(1), packed, bytes, colored)) return false;
  imaging::DibImage dib;
  if (!imaging::DibImageFromPackedDib(packed, bytes, dib) || !dib.HasRows() || dib.width <= 0 ||
      dib.height <= 0)
    return false;
  const bool oneBit = dib.bitCount == 1 && dib.colors.size() >= 2;
  COLORREF cell[64];
  bool set[64] = {};
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const int32_t px = x % dib.width, py = y % dib.height;
      COLORREF c;
      if (oneBit) {
        // Rows run bottom up.
        const size_t row = size_t(dib.height - 1 - py) * size_t(dib.Stride());
        const bool bit = (dib.bits[row + size_t(px / 8)] >> (7 - px % 8)) & 1;
        c = graphics::ColorToCOLORREF(dib.colors[bit ? 1 : 0]);
      } else {
        c = graphics::ColorToCOLORREF(imaging::GetDibPixel({px, py}, dib));
      }
      cell[y * 8 + x] = c & 0x00FFFFFF;
    }
  }
  out = MetaPattern{};
  if (bitmapPattern && oneBit) {
    // A monochrome bitmap: its light pixels take the background colour, its dark ones the
    // text colour.
    out.dcColors = true;
    for (int i = 0; i < 64; ++i) {
      const COLORREF c = cell[i];
      set[i] = (30 * GetRValue(c) + 59 * GetGValue(c) + 11 * GetBValue(c)) / 100 >= 128;
    }
  } else {
    out.colors[0] = cell[0];
    bool two = false;
    for (int i = 0; i < 64; ++i) {
      if (cell[i] == out.colors[0]) continue;
      if (!two) {
        out.colors[1] = cell[i];
        two = true;
      }
      if (cell[i] != out.colors[1]) out.averaged = true;
      set[i] = true;
    }
    if (out.averaged) {
      uint32_t sum[3] = {0, 0, 0};
      for (const COLORREF c : cell) {
        sum[0] += GetRValue(c);
        sum[1] += GetGValue(c);
        sum[2] += GetBValue(c);
      }
      out.colors[0] = RGB((sum[0] + 32) / 64, (sum[1] + 32) / 64, (sum[2] + 32) / 64);
    } else if (!two) {
      out.colors[1] = out.colors[0];
    }
  }
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      if (set[y * 8 + x]) out.rows[y] = uint8_t(out.rows[y] | (0x80 >> x));
  return true;
}

// Objects the player cannot make (a pen of an unknown style, a brush record naming a
// bitmap, bits it refuses) are passed over as it passes them: they take no slot, the
// selections of their slot are ignored, and the rest of the metafile still draws. 0 only
// when the type table cannot be locked.
int16_t CreateObjectRecord(MetaPlayState& s, HDC dc, HANDLETABLE* table, const Rec& r) {
  HGDIOBJ object = 0;
  uint8_t type = METAOBJ_NONE;
  MetaPattern pattern;
  switch (r.fn) {
    case META_CREATEPENINDIRECT: {
      if (!r.Has(5)) return 1;
      LOGPEN pen{UINT(r.W(0)), POINT{r.S(1), r.S(2)}, r.D(3)};
      pen.lopnWidth.x = DeviceLength(dc, pen.lopnWidth.x, 0);
      pen.lopnWidth.y = 0;
      if (pen.lopnStyle == PS_INSIDEFRAME) pen.lopnStyle = PS_SOLID;
      object = CreatePenIndirect(&pen);
      type = METAOBJ_PEN;
      break;
    }
    case META_CREATEBRUSHINDIRECT: {
      if (!r.Has(4)) return 1;
      LOGBRUSH brush{UINT(r.W(0)), r.D(1), r.S(3)};
      // A pattern brush needs bits, which this record cannot carry.
      if (brush.lbStyle == BS_PATTERN || brush.lbStyle == BS_DIBPATTERN) return 1;
      object = CreateBrushIndirect(&brush);
      type = METAOBJ_BRUSH;
      break;
    }
    case META_CREATEFONTINDIRECT: {
      if (!r.Has(9)) return 1;
      // A record shorter than the font description leaves the rest of it zero.
      uint8_t raw[foundation::kLogFontSize] = {};
      std::memcpy(raw, r.p, std::min<size_t>(sizeof raw, size_t(r.n) * 2));
      LOGFONT font = foundation::ReadLogFont(raw);
      font.lfFaceName[LF_FACESIZE - 1] = 0;
      if (s.conversion && FindOldFormatFont(*s.conversion, font.lfFaceName) < 0) {
        // The table names the face; the width (a condensed or widened font) goes with each
        // text, from the font selected.
        LOGFONT face = font;
        face.lfWidth = 0;
        AddOldFormatFont(*s.conversion, face);
      }
      object = CreateFontIndirect(&font);
      type = METAOBJ_FONT;
      break;
    }
    case META_CREATEPALETTE: {
      if (!r.Has(2)) return 1;
      const uint32_t entries = r.W(1);
      if (entries == 0 || entries > 1024 || !r.Has(2 + 2 * uint64_t(entries))) return 1;
      std::vector<uint8_t> bytes(4 + 4 * size_t(entries));
      std::memcpy(bytes.data(), r.p, bytes.size());
      object = CreatePalette(reinterpret_cast<const LOGPALETTE*>(bytes.data()));
      type = METAOBJ_PALETTE;
      break;
    }
    case META_DIBCREATEPATTERNBRUSH:
      // A solid black brush stands in for the pattern in the slot; the elements drawn with
      // it are filled with its cell.
      if (!ReadPatternBrush(s, r, pattern)) return 1;
      object = CreateSolidBrush(RGB(0, 0, 0));
      type = METAOBJ_PATTERN_BRUSH;
      s.patternCode = 64;
      break;
    default:
      // META_CREATEPATTERNBRUSH among them: a device bitmap's pattern, which the player does
      // not make either.
      return 1;
  }
  if (!object) return 1;
  const int32_t slot = FreeSlot(s, table);
  CTypesLock types(s);
  if (slot < 0 || !types.Get()) {
    DeleteObject(object);
    return types.Get() ? 1 : 0;
  }
  if (type == METAOBJ_PATTERN_BRUSH && !foundation::TryAllocate([&] {
        if (s.patterns.size() <= size_t(slot)) s.patterns.resize(size_t(slot) + 1);
        s.patterns[size_t(slot)] = pattern;
      })) {
    DeleteObject(object);
    return 0;
  }
  ++s.objectCount;
  table->objectHandle[slot] = object;
  types.Get()[slot] = type;
  return 1;
}

int16_t SelectRecord(MetaPlayState& s, HANDLETABLE* table, const Rec& r) {
  if (!r.Has(1)) return 1;
  const uint16_t slot = r.W(0);
  CTypesLock types(s);
  // Only a slot of the table that holds an object of a known type.
  if (slot >= SlotCount(s) || !types.Get() || types.Get()[slot] == METAOBJ_NONE) return 1;
  const HGDIOBJ object = table->objectHandle[slot];
  if (!object) return 1;
  switch (types.Get()[slot]) {
    case METAOBJ_PEN:
      if (GetObject(object, sizeof s.pen, &s.pen) == 0) return 1;
      break;
    case METAOBJ_BRUSH:
      if (GetObject(object, sizeof s.brush, &s.brush) == 0) return 1;
      s.patternSelected = 0;
      break;
    case METAOBJ_FONT:
      GetObject(object, sizeof s.font, &s.font);
      break;
    case METAOBJ_PATTERN_BRUSH:
      s.patternSelected = 1;
      if (slot < s.patterns.size()) s.pattern = s.patterns[slot];
      break;
    case METAOBJ_PALETTE: {
      // Kept for DIBs whose colours are palette indices.
      if (r.fn != META_SELECTPALETTE) break;
      std::vector<PALETTEENTRY> entries(256);
      entries.resize(GetPaletteEntries(HPALETTE(object), 0, 256, entries.data()));
      s.palette = std::move(entries);
      break;
    }
    default:
      break;
  }
  return 1;
}

int16_t DeleteRecord(MetaPlayState& s, HANDLETABLE* table, const Rec& r) {
  if (!r.Has(1)) return 1;
  const uint16_t slot = r.W(0);
  if (slot >= SlotCount(s) || !table->objectHandle[slot]) return 1;
  DeleteObject(table->objectHandle[slot]);
  table->objectHandle[slot] = 0;
  if (slot < s.patterns.size()) s.patterns[slot] = MetaPattern{};
  CTypesLock types(s);
  if (types.Get()) types.Get()[slot] = METAOBJ_NONE;
  --s.objectCount;
  return 1;
}

bool IsAreaKind(uint8_t kind) {
  switch (kind) {
    case 1:
    case 3:
    case 9:
    case 10:
    case 11:
    case 13:
    case 17:
      return true;
    default:
      return false;
  }
}

// The index in the conversion's table of import patterns (32 to 63, fill styles 160 to 191)
// that holds the rows, entered when they are new; -1 when the table is full or there is none.
int32_t ImportPatternIndex(MetaPlayState& s, const uint8_t (&rows)[8]) {
  if (!s.conversion) return -1;
  auto& table = s.conversion->patterns;
  constexpr uint8_t kFirst = 32, kCount = 32;
  for (uint8_t i = 0; i < s.patternSlotsUsed; ++i)
    if (std::equal(rows, rows + 8, table[kFirst + i].begin())) return kFirst + i;
  if (s.patternSlotsUsed >= kCount) return -1;
  std::copy(rows, rows + 8, table[kFirst + s.patternSlotsUsed].begin());
  return kFirst + s.patternSlotsUsed++;
}

// The fill of an element drawn with the selected pattern brush: its cell in its two colours
// (those in force for a monochrome bitmap's), else a solid fill of the average colour.
void SetPatternFill(MetaPlayState& s, HDC dc, RecordAddress r) {
  const MetaPattern& p = s.pattern;
  const COLORREF clear = p.dcColors ? GetTextColor(dc) : p.colors[0];
  const COLORREF set = p.dcColors ? GetBkColor(dc) : p.colors[1];
  int set64 = 0;
  for (const uint8_t row : p.rows)
    for (uint8_t b = row; b; b = uint8_t(b & (b - 1))) ++set64;
  const int32_t index =
      p.averaged || set64 == 0 || set64 == 64 ? -1 : ImportPatternIndex(s, p.rows);
  if (index >= 0) {
    document::SetRecordByte(r, EREC_FILL_STYLE, uint8_t(128 + index));
    document::SetRecordLong(r, EREC_FILL_COLOR, clear);
    document::SetRecordLong(r, EREC_BACK_COLOR, set);
    return;
  }
  COLORREF average = p.colors[0];
  if (!p.averaged) {
    auto mix = [&](int shift) {
      const int a = int((clear >> shift) & 0xFF), b = int((set >> shift) & 0xFF);
      return uint32_t((a * (64 - set64) + b * set64 + 32) / 64) << shift;
    };
    average = mix(0) | mix(8) | mix(16);
  }
  document::SetRecordByte(r, EREC_FILL_STYLE, 64);
  document::SetRecordLong(r, EREC_FILL_COLOR, average);
}

// The pen, brush, background and colour in force, then the element joins the list and the
// bounds. noPen: PatBlt and SetPixel; pixel: SetPixel's colour.
void Finish(MetaPlayState& s, HDC dc, RecordAddress r, bool noPen, const COLORREF* pixel) {
  const uint8_t kind = document::GetRecordKind(r);
  uint8_t flags = document::GetRecordByte(r, document::REC_FLAGS) & 0x70;
  const bool text = kind == 5 || kind == 12;
  const bool patterned = IsAreaKind(kind) && s.patternSelected && !pixel;
  if (IsAreaKind(kind)) {
    uint8_t fill = 0;
    if (patterned) {
      // Set below, after the background, which a pattern's own colours replace.
    } else if (s.brush.lbStyle == BS_SOLID) {
      fill = 64;
    } else if (s.brush.lbStyle == BS_HATCHED) {
      fill = uint8_t(0xC0 + std::clamp<int>(s.brush.lbHatch, 0, 5));
    }
    if (pixel) fill = 64;
    document::SetRecordByte(r, EREC_FILL_STYLE, fill);
    document::SetRecordLong(r, EREC_FILL_COLOR, pixel ? *pixel : s.brush.lbColor);
    if (GetPolyFillMode(dc) == WINDING) flags |= ERECFLAG_WINDING;
  }
  if (!text) {
    const uint16_t style = noPen ? uint16_t(PS_NULL) : uint16_t(std::min<UINT>(s.pen.lopnStyle, 5));
    const int32_t width = noPen ? 0 : std::abs(s.pen.lopnWidth.x);
    flags |= uint8_t(style & ERECFLAG_PEN_STYLE);
    uint16_t word = style;
    if (width != 0 && (kind == 10 || kind == 11)) word |= 0x2000;
    document::SetRecordWord(r, EREC_PEN_WORD, int16_t(word));
    document::SetRecordWord(r, EREC_PEN_WIDTH, Clamp16(width));
  }
  if (kind != 2 && GetBkMode(dc) != TRANSPARENT) {
    flags |= ERECFLAG_OPAQUE;
    document::SetRecordLong(r, EREC_BACK_COLOR, GetBkColor(dc));
  }
  if (patterned) SetPatternFill(s, dc, r);
  document::SetRecordByte(r, document::REC_FLAGS, flags);
  if (text || kind == 26) {
    document::SetRecordLong(r, document::REC_COLOR, GetTextColor(dc));
    if (text && s.font.lfEscapement != 0) {
      document::SetRecordWord(r, EREC_TEXT_ANGLE, s.font.lfEscapement);
    }
  } else {
    document::SetRecordLong(r, document::REC_COLOR, s.pen.lopnColor);
  }
  if (s.elements) document::LinkStoreRecord(*s.elements, r);
  if (s.bounds) {
    const Rect16 b = document::GetRecordBounds(r);
    RECT& u = *s.bounds;
    if (u.left > u.right) {
      u = RECT{b.left, b.top, b.right, b.bottom};
    } else {
      u.left = std::min<LONG>(u.left, b.left);
      u.top = std::min<LONG>(u.top, b.top);
      u.right = std::max<LONG>(u.right, b.right);
      u.bottom = std::max<LONG>(u.bottom, b.bottom);
    }
  }
}

std::vector<Point16> DevicePoints(HDC dc, const Rec& r, uint32_t first, uint32_t count) {
  std::vector<Point16> out;
  out.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    const POINT p = Device(dc, r.S(first + 2 * i), r.S(first + 2 * i + 1));
    out.push_back({Clamp16(p.x), Clamp16(p.y)});
  }
  return out;
}

// The advances of an ExtTextOut's spacing array in device units, from the running sums so
// that rounding does not add up; a block of 16-bit values owned by the record; 0 when the
// block cannot be had.
HGLOBAL DeviceAdvances(HDC dc, const std::vector<int16_t>& dx) {
  HGLOBAL block =
      GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, DWORD(2 * std::max<size_t>(1, dx.size())));
  auto* p = block ? static_cast<uint8_t*>(GlobalLock(block)) : nullptr;
  if (!p) {
    if (block) GlobalFree(block);
    return 0;
  }
  int64_t sum = 0;
  int32_t previous = 0;
  for (size_t i = 0; i < dx.size(); ++i) {
    sum += dx[i];
    const int32_t at = DeviceLength(dc, int(std::clamp<int64_t>(sum, -32767, 32767)), 0);
    foundation::PutLe16(p + 2 * i, uint16_t(Clamp16(at - previous)));
    previous = at;
  }
  GlobalUnlock(block);
  return block;
}

RecordAddress TextRecord(MetaPlayState& s, HDC dc, int x, int y, const char* text, int count,
                         const std::vector<int16_t>* dx = nullptr) {
  const UINT align = GetTextAlign(dc);
  POINT at;
  if (align & TA_UPDATECP) {
    const DWORD cp = GetCurrentPosition(dc);
    at = Device(dc, int16_t(LOWORD(cp)), int16_t(HIWORD(cp)));
  } else {
    at = Device(dc, x, y);
  }
  const bool baseline = (align & TA_BASELINE) == TA_BASELINE;
  TEXTMETRIC tm{};
  bool measured = false;
  if ((s.font.lfHeight < 0 || baseline) && s.measuringDC) {
    HFONT font = CreateFontIndirect(&s.font);
    if (font) {
      HGDIOBJ old = SelectObject(s.measuringDC, font);
      measured = GetTextMetrics(s.measuringDC, &tm) != 0;
      SelectObject(s.measuringDC, old);
      DeleteObject(font);
    }
  }
  if (baseline && measured) at.y += DeviceLength(dc, 0, tm.tmDescent);
  uint8_t code = 0;
  if ((align & TA_CENTER) == TA_CENTER) {
    code = TEXTALIGN_CENTER;
  } else if (align & TA_RIGHT) {
    code = TEXTALIGN_RIGHT;
  }
  if (baseline || (align & TA_BOTTOM)) code |= TEXTALIGN_BOTTOM;
  int32_t height;
  if (s.font.lfHeight < 0) {
    height = DeviceLength(dc, 0, -s.font.lfHeight);
  } else if (measured) {
    height = DeviceLength(dc, 0, tm.tmHeight - tm.tmInternalLeading);
  } else {
    height = DeviceLength(dc, 0, s.font.lfHeight);
  }
  uint8_t style = 0;
  if (s.font.lfWeight > 400) style |= TEXTSTYLE_BOLD;
  if (s.font.lfItalic) style |= TEXTSTYLE_ITALIC;
  if (s.font.lfStrikeOut) style |= TEXTSTYLE_STRIKEOUT;
  if (s.font.lfUnderline) style |= TEXTSTYLE_UNDERLINE;
  const int16_t font = s.conversion ? FindOldFormatFont(*s.conversion, s.font.lfFaceName) : -1;
  const int16_t length = int16_t(std::clamp(count, 0, 0x7FFF));
  const int16_t chars = document::CountRecordChars(text, length);
  (void)chars;
  RecordAddress r =
      document::AddTextRecord(s.store, 5, {Clamp16(at.x), Clamp16(at.y)}, text, length, 0, code,
                              Clamp16(height), style, uint8_t(font < 0 ? 0xFF : font));
  if (!r) return 0;
  // A condensed or widened font, and the positions of ExtTextOut's characters.
  if (s.font.lfWidth != 0) {
    document::SetRecordWord(r, EREC_TEXT_WIDTH, Clamp16(DeviceLength(dc, s.font.lfWidth, 0)));
  }
  if (dx && !dx->empty()) {
    if (HGLOBAL advances = DeviceAdvances(dc, *dx)) {
      document::SetRecordWord(r, EREC_TEXT_ADVANCES, int16_t(uintptr_t(advances)));
    }
  }
  // The text's box, for the bounds: its anchor and height (the width needs the font).
  int16_t top = Clamp16(at.y), bottom = Clamp16(at.y + height);
  if (code & TEXTALIGN_BOTTOM) top = Clamp16(at.y - height), bottom = Clamp16(at.y);
  document::SetRecordBounds(r, Rect16{Clamp16(at.x), top, Clamp16(at.x), bottom});
  return r;
}

// A packed DIB whose colour table holds 16-bit indices into the selected palette, with the
// colours they name (the default palette's without one, black past its end); empty when the
// record's bytes cannot hold the header and the table.
std::vector<uint8_t> WithPaletteColors(const MetaPlayState& s, const uint8_t* packed,
                                       size_t bytes) {
  std::vector<uint8_t> out;
  if (bytes < foundation::kBitmapInfoHeaderSize) return out;
  const BITMAPINFOHEADER header = foundation::ReadBitmapInfoHeader(packed);
  if (header.biSize < foundation::kBitmapInfoHeaderSize || header.biSize > bytes) return out;
  const uint32_t maxColors = header.biBitCount <= 8 ? 1u << header.biBitCount : 0;
  const uint32_t colors =
      header.biClrUsed != 0 ? std::min<uint32_t>(header.biClrUsed, maxColors) : maxColors;
  if (header.biSize + 2 * uint64_t(colors) > bytes) return out;
  std::vector<PALETTEENTRY> entries = s.palette;
  if (entries.empty()) {
    entries.resize(256);
    entries.resize(
        GetPaletteEntries(HPALETTE(GetStockObject(DEFAULT_PALETTE)), 0, 256, entries.data()));
  }
  out.assign(packed, packed + header.biSize);
  for (uint32_t i = 0; i < colors; ++i) {
    const uint16_t index = foundation::Le16(packed + header.biSize + 2 * size_t(i));
    const PALETTEENTRY e = index < entries.size() ? entries[index] : PALETTEENTRY{};
    out.insert(out.end(), {e.peBlue, e.peGreen, e.peRed, 0});
  }
  out.insert(out.end(), packed + header.biSize + 2 * size_t(colors), packed + bytes);
  return out;
}

// The bits of an old-style blit record (a 14-byte bitmap description, then its rows of
// device pixels, top row first) as a packed DIB; empty for a layout other than one plane of
// 1 (black 0, white 1) or 24 bits (blue, green, red), or rows the record does not hold.
std::vector<uint8_t> DeviceBitsAsDib(const uint8_t* p, size_t bytes) {
  std::vector<uint8_t> out;
  if (bytes < 14) return out;
  const int16_t width = int16_t(foundation::Le16(p + 2));
  const int16_t height = int16_t(foundation::Le16(p + 4));
  const int16_t rowBytes = int16_t(foundation::Le16(p + 6));
  const uint8_t planes = p[8], bpp = p[9];
  if (width <= 0 || height <= 0 || planes != 1 || (bpp != 1 && bpp != 24)) return out;
  const uint32_t used = (uint32_t(width) * bpp + 7) / 8;
  if (rowBytes < 0 || uint32_t(rowBytes) < used) return out;
  if (14 + uint64_t(rowBytes) * uint64_t(height) > bytes) return out;
  const uint32_t stride = ((uint32_t(width) * bpp + 31) / 32) * 4;
  const uint32_t colors = bpp == 1 ? 2 : 0;
  constexpr uint32_t kHeader = foundation::kBitmapInfoHeaderSize;
  BITMAPINFOHEADER header{};
  header.biSize = kHeader;
  header.biWidth = width;
  header.biHeight = height;
  header.biPlanes = 1;
  header.biBitCount = bpp;
  header.biSizeImage = stride * uint32_t(height);
  header.biClrUsed = colors;
  out.resize(kHeader + 4 * colors + size_t(stride) * size_t(height), 0);
  foundation::WriteBitmapInfoHeader(header, out.data());
  if (colors) {
    const uint8_t table[8] = {0, 0, 0, 0, 255, 255, 255, 0};
    std::memcpy(out.data() + kHeader, table, sizeof table);
  }
  uint8_t* rows = out.data() + kHeader + 4 * colors;
  for (int32_t r = 0; r < height; ++r) {
    // DIB rows run bottom up.
    std::memcpy(rows + size_t(height - 1 - r) * stride, p + 14 + size_t(r) * size_t(rowBytes),
                used);
  }
  return out;
}

// The record's packed DIB as a colour table of colours: one of palette indices
// (DIB_PAL_COLORS) is replaced by the colours it names, kept in colored. False when that
// table cannot be read.
bool ResolveColorUsage(const MetaPlayState& s, uint16_t usage, const uint8_t*& packed,
                       size_t& bytes, std::vector<uint8_t>& colored) {
  if (usage != DIB_PAL_COLORS) return true;
  colored = WithPaletteColors(s, packed, bytes);
  if (colored.empty()) return false;
  packed = colored.data();
  bytes = colored.size();
  return true;
}

// The destination and source rectangles of a blit record: its words from o on hold the source
// y and x, the height and width, and the destination y and x; a stretched blit holds the
// source's own height and width at 2 and 3.
void BlitRectangles(const Rec& r, bool stretch, RECT& dest, RECT& source) {
  const uint32_t o = stretch ? 4 : 2;
  const int16_t ys = r.S(o), xs = r.S(o + 1), h = r.S(o + 2), w = r.S(o + 3), y = r.S(o + 4),
                x = r.S(o + 5);
  const int16_t sh = stretch ? r.S(2) : h, sw = stretch ? r.S(3) : w;
  dest = RECT{x, y, Clamp16(x + w), Clamp16(y + h)};
  source = RECT{xs, ys, Clamp16(xs + sw), Clamp16(ys + sh)};
}

// A DIB drawn as a record asks: the source part of the bits put with the raster operation
// onto white, at the source's own resolution, kept as a packed 24-bit DIB that the element
// stretches over the destination. (At the destination's device size a stretched picture
// would cost a bitmap as large as the mapping makes it.)
RecordAddress DibRecord(MetaPlayState& s, HDC dc, const uint8_t* packed, size_t bytes,
                        const RECT& dest, const RECT& source, DWORD rop, bool setBits,
                        UINT startScan, UINT scans) {
  imaging::DibImage check;
  if (!imaging::DibImageFromPackedDib(packed, bytes, check)) return 0;
  const Rect16 d = DeviceRect(dc, dest.left, dest.top, dest.right, dest.bottom);
  if (d.right <= d.left || d.bottom <= d.top) return 0;
  const int32_t w = std::min<int32_t>(std::abs(source.right - source.left), check.width);
  const int32_t h = std::min<int32_t>(std::abs(source.bottom - source.top), check.height);
  if (w <= 0 || h <= 0) return 0;
  HGLOBAL info = imaging::PackBitmapAsDib(false, check);
  if (!info) return 0;
  RecordAddress r = 0;
  HDC mem = CreateCompatibleDC(dc);
  HBITMAP bitmap = mem ? CreateCompatibleBitmap(dc, w, h) : 0;
  const auto* bmi = static_cast<const BITMAPINFO*>(GlobalLock(info));
  if (bitmap && bmi) {
    HGDIOBJ old = SelectObject(mem, bitmap);
    PatBlt(mem, 0, 0, w, h, WHITENESS);
    const uint8_t* bits = reinterpret_cast<const uint8_t*>(bmi) + bmi->bmiHeader.biSize +
                          4 * size_t(imaging::PackedColorTableSize(check));
    bool drawn;
    if (setBits) {
      drawn = SetDIBitsToDevice(mem, 0, 0, w, h, source.left, source.top, startScan, scans, bits,
                                bmi, DIB_RGB_COLORS) != 0;
    } else {
      drawn = StretchDIBits(mem, 0, 0, w, h, source.left, source.top, w, h, bits, bmi,
                            DIB_RGB_COLORS, rop) != 0;
    }
    SelectObject(mem, old);
    const uint32_t rowBytes = (uint32_t(w) * 3 + 3) & ~3u;
    HGLOBAL out =
        drawn ? GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 40 + rowBytes * uint32_t(h)) : 0;
    if (out) {
      auto* p = static_cast<uint8_t*>(GlobalLock(out));
      BITMAPINFOHEADER header{};
      header.biSize = 40;
      header.biWidth = w;
      header.biHeight = h;
      header.biPlanes = 1;
      header.biBitCount = 24;
      header.biSizeImage = rowBytes * uint32_t(h);
      foundation::WriteBitmapInfoHeader(header, p);
      const int lines = GetDIBits(mem, bitmap, 0, UINT(h), p + 40, reinterpret_cast<BITMAPINFO*>(p),
                                  DIB_RGB_COLORS);
      GlobalUnlock(out);
      document::RecordImageInfo image;
      image.imageRef = uint32_t(uintptr_t(out)) & 0xFFFF;
      image.width = int16_t(w);
      image.height = int16_t(h);
      image.bitsPerPixel = 24;
      image.bytesPerRow = int16_t(rowBytes);
      image.planes = 1;
      r = lines == h ? document::AddImageRecord(s.store, 26, image) : 0;
      if (r) {
        document::SetRecordWord(r, document::REC_DATA_BLOCK, int16_t(uintptr_t(out)));
        document::SetRecordWord(r, EREC_IMAGE, int16_t(uintptr_t(out)));
        document::SetRecordWord(r, document::REC_POS_X, d.left);
        document::SetRecordWord(r, document::REC_POS_Y, d.top);
        document::SetRecordBounds(
            r, Rect16{d.left, d.top, int16_t(d.right - 1), int16_t(d.bottom - 1)});
      } else {
        GlobalFree(out);
      }
    }
  }
  if (bmi) GlobalUnlock(info);
  GlobalFree(info);
  if (bitmap) DeleteObject(bitmap);
  if (mem) DeleteDC(mem);
  return r;
}

int16_t DrawingRecord(MetaPlayState& s, HDC dc, const Rec& r) {
  RecordAddress element = 0;
  bool noPen = false;
  COLORREF pixel = 0;
  bool isPixel = false;
  switch (r.fn) {
    case META_LINETO: {
      if (!r.Has(2)) return 1;
      const DWORD cp = GetCurrentPosition(dc);
      const POINT a = Device(dc, int16_t(LOWORD(cp)), int16_t(HIWORD(cp)));
      const POINT b = Device(dc, r.S(1), r.S(0));
      const Point16 pts[2] = {{Clamp16(a.x), Clamp16(a.y)}, {Clamp16(b.x), Clamp16(b.y)}};
      element = document::AddPointsRecord(s.store, 8, pts, 2);
      MoveTo(dc, r.S(1), r.S(0));
      break;
    }
    case META_POLYGON:
    case META_POLYLINE: {
      if (!r.Has(1)) return 1;
      const uint32_t count = r.W(0);
      if (count < 2 || count > 0x7FFF || !r.Has(1 + 2 * uint64_t(count))) return 1;
      const auto pts = DevicePoints(dc, r, 1, count);
      element = document::AddPointsRecord(s.store, r.fn == META_POLYGON ? 1 : 8, pts.data(),
                                          int16_t(count));
      break;
    }
    case META_POLYPOLYGON: {
      if (!r.Has(1)) return 1;
      const uint32_t polys = r.W(0);
      if (polys == 0 || !r.Has(1 + uint64_t(polys))) return 1;
      uint64_t total = 0;
      for (uint32_t i = 0; i < polys; ++i) total += r.W(1 + i);
      if (!r.Has(1 + polys + 2 * total)) return 1;
      document::RecordChain members;
      uint32_t at = 1 + polys;
      for (uint32_t i = 0; i < polys; ++i) {
        const uint32_t count = r.W(1 + i);
        if (count >= 2) {
          const auto pts = DevicePoints(dc, r, at, count);
          const RecordAddress m = document::AddPointsRecord(s.store, 1, pts.data(), int16_t(count));
          if (m) {
            // The member joins the compound's chain, not the picture's.
            document::RecordChain* const elements = s.elements;
            RECT* const bounds = s.bounds;
            s.elements = &members;
            s.bounds = nullptr;
            Finish(s, dc, m, false, nullptr);
            s.elements = elements;
            s.bounds = bounds;
          }
        }
        at += 2 * count;
      }
      if (members.count == 0) return 1;
      element = document::AddChainRecord(s.store, 17, members, 0);
      if (!element) {
        document::FreeChain(s.store, members);
        return 1;
      }
      Rect16 inner, outer;
      document::EmptyRect16(inner);
      document::EmptyRect16(outer);
      RecordAddress m = members.head;
      for (uint16_t i = 0; i < members.count && m; ++i, m = document::NextRecord(m)) {
        const Rect16 b = document::GetRecordBounds(m);
        document::UnionRect16(outer, outer, b);
      }
      document::SetRecordBounds(element, outer);
      break;
    }
    case META_RECTANGLE:
    case META_ELLIPSE:
    case META_ROUNDRECT: {
      const uint32_t base = r.fn == META_ROUNDRECT ? 2 : 0;
      if (!r.Has(base + 4)) return 1;
      Rect16 rect = DeviceRect(dc, r.S(base + 3), r.S(base + 2), r.S(base + 1), r.S(base));
      rect.right = int16_t(std::max<int>(rect.left, rect.right - 1));
      rect.bottom = int16_t(std::max<int>(rect.top, rect.bottom - 1));
      int16_t value = 0;
      uint8_t kind = r.fn == META_ELLIPSE ? 3 : 10;
      if (r.fn == META_ROUNDRECT) {
        kind = 11;
        value = Clamp16(DeviceLength(dc, r.S(1), 0) / 2);
      }
      element = document::AddRectRecord(s.store, kind, rect, value);
      break;
    }
    case META_PATBLT: {
      if (!r.Has(6)) return 1;
      const int x = r.S(5), y = r.S(4), w = r.S(3), h = r.S(2);
      Rect16 rect = DeviceRect(dc, x, y, x + w, y + h);
      rect.right = int16_t(std::max<int>(rect.left, rect.right - 1));
      rect.bottom = int16_t(std::max<int>(rect.top, rect.bottom - 1));
      element = document::AddRectRecord(s.store, 10, rect, 0);
      noPen = true;
      break;
    }
    case META_SETPIXEL: {
      if (!r.Has(4)) return 1;
      const POINT p = Device(dc, r.S(3), r.S(2));
      const Rect16 rect{Clamp16(p.x), Clamp16(p.y), Clamp16(p.x), Clamp16(p.y)};
      element = document::AddRectRecord(s.store, 10, rect, 0);
      noPen = true;
      pixel = r.D(0) & 0x00FFFFFF;
      isPixel = true;
      break;
    }
    case META_ARC:
    case META_PIE:
    case META_CHORD: {
      if (!r.Has(8)) return 1;
      const Rect16 rect = DeviceRect(dc, r.S(7), r.S(6), r.S(5), r.S(4));
      const POINT a = Device(dc, r.S(3), r.S(2)), b = Device(dc, r.S(1), r.S(0));
      const int16_t ends[4] = {Clamp16(a.x), Clamp16(a.y), Clamp16(b.x), Clamp16(b.y)};
      element = document::AddArcRecord(s.store,
                                       r.fn == META_ARC   ? 0
                                       : r.fn == META_PIE ? 9
                                                          : 13,
                                       rect, ends);
      break;
    }
    case META_TEXTOUT: {
      if (!r.Has(1)) return 1;
      const uint32_t count = r.W(0), words = (count + 1) / 2;
      if (count == 0 || !r.Has(3 + uint64_t(words))) return 1;
      element = TextRecord(s, dc, r.S(2 + words), r.S(1 + words),
                           reinterpret_cast<const char*>(r.p + 2), int(count));
      break;
    }
    case META_EXTTEXTOUT: {
      if (!r.Has(4)) return 1;
      const uint32_t count = r.W(2), options = r.W(3);
      const uint32_t at = (options & (ETO_OPAQUE | ETO_CLIPPED)) ? 8 : 4;
      const uint32_t words = (count + 1) / 2;
      if (count == 0 || !r.Has(uint64_t(at) + words)) return 1;
      // The spacing array, one advance a character, when the record holds it whole.
      std::vector<int16_t> dx;
      if (r.Has(uint64_t(at) + words + count)) {
        for (uint32_t i = 0; i < count; ++i) dx.push_back(r.S(at + words + i));
      }
      element = TextRecord(s, dc, r.S(1), r.S(0), reinterpret_cast<const char*>(r.p + 2 * at),
                           int(count), &dx);
      break;
    }
    case META_STRETCHDIB: {
      if (!r.Has(11) || (r.W(2) != DIB_RGB_COLORS && r.W(2) != DIB_PAL_COLORS)) return 1;
      const RECT dest{r.S(10), r.S(9), Clamp16(r.S(10) + r.S(8)), Clamp16(r.S(9) + r.S(7))};
      const RECT source{r.S(6), r.S(5), Clamp16(r.S(6) + r.S(4)), Clamp16(r.S(5) + r.S(3))};
      const uint8_t* packed = r.p + 22;
      size_t bytes = (size_t(r.n) - 11) * 2;
      std::vector<uint8_t> colored;
      if (!ResolveColorUsage(s, r.W(2), packed, bytes, colored)) return 1;
      element = DibRecord(s, dc, packed, bytes, dest, source, r.D(0), false, 0, 0);
      break;
    }
    case META_STRETCHBLT:
    case META_BITBLT: {
      const bool stretch = r.fn == META_STRETCHBLT;
      const uint32_t fixed = stretch ? 10 : 8;
      if (!r.Has(fixed + 7)) return 1;  // without a bitmap: a pattern blit, not an image
      RECT dest, source;
      BlitRectangles(r, stretch, dest, source);
      const std::vector<uint8_t> dib = DeviceBitsAsDib(r.p + 2 * fixed, (size_t(r.n) - fixed) * 2);
      if (dib.empty()) return 1;
      element = DibRecord(s, dc, dib.data(), dib.size(), dest, source, r.D(0), false, 0, 0);
      break;
    }
    case META_DIBSTRETCHBLT:
    case META_DIBBITBLT: {
      const bool stretch = r.fn == META_DIBSTRETCHBLT;
      const uint32_t fixed = stretch ? 10 : 8;
      if (!r.Has(fixed + 1)) return 1;  // without bits: a pattern blit, not an image
      RECT dest, source;
      BlitRectangles(r, stretch, dest, source);
      element = DibRecord(s, dc, r.p + 2 * fixed, (size_t(r.n) - fixed) * 2, dest, source, r.D(0),
                          false, 0, 0);
      break;
    }
    case META_SETDIBTODEV: {
      if (!r.Has(9) || (r.W(0) != DIB_RGB_COLORS && r.W(0) != DIB_PAL_COLORS)) return 1;
      const RECT dest{r.S(8), r.S(7), Clamp16(r.S(8) + r.S(6)), Clamp16(r.S(7) + r.S(5))};
      const RECT source{r.S(4), r.S(3), Clamp16(r.S(4) + r.S(6)), Clamp16(r.S(3) + r.S(5))};
      const uint8_t* packed = r.p + 18;
      size_t bytes = (size_t(r.n) - 9) * 2;
      std::vector<uint8_t> colored;
      if (!ResolveColorUsage(s, r.W(0), packed, bytes, colored)) return 1;
      element = DibRecord(s, dc, packed, bytes, dest, source, SRCCOPY, true, r.W(2), r.W(1));
      break;
    }
    default:
      return 1;
  }
  // An element that could not be made is passed over.
  if (element) Finish(s, dc, element, noPen, isPixel ? &pixel : nullptr);
  return 1;
}

int16_t Process(MetaPlayState& s, HDC dc, HANDLETABLE* table, const METARECORD* record) {
  if (!record || !table) return 0;
  const auto* bytes = reinterpret_cast<const uint8_t*>(record);
  const uint32_t words = foundation::Le32(bytes);
  if (words < 3) return 0;
  const Rec r{bytes + 6, words - 3, record->rdFunction};
  if (r.fn == 0) return 0;
  if (!s.objectTypes) {
    s.objectTypes =
        GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_SHARE, std::max<DWORD>(1, SlotCount(s)));
    if (!s.objectTypes) return 0;
  }
  switch (r.fn) {
    case META_SAVEDC:
      SaveDC(dc);
      return 1;
    case META_RESTOREDC:
      if (r.Has(1)) RestoreDC(dc, r.S(0));
      return 1;
    case META_SETBKMODE:
      if (r.Has(1)) SetBkMode(dc, r.S(0));
      return 1;
    case META_SETMAPMODE:
      if (r.Has(1)) SetMapMode(dc, r.S(0));
      return 1;
    case META_SETROP2:
      if (r.Has(1)) SetROP2(dc, r.S(0));
      return 1;
    case META_SETPOLYFILLMODE:
      if (r.Has(1)) SetPolyFillMode(dc, r.S(0));
      return 1;
    case META_SETTEXTALIGN:
      if (r.Has(1)) SetTextAlign(dc, r.W(0));
      return 1;
    case META_SETBKCOLOR:
      if (r.Has(2)) SetBkColor(dc, r.D(0));
      return 1;
    case META_SETTEXTCOLOR:
      if (r.Has(2)) SetTextColor(dc, r.D(0));
      return 1;
    case META_SETWINDOWORG:
      if (r.Has(2)) SetWindowOrg(dc, r.S(1), r.S(0));
      return 1;
    case META_SETWINDOWEXT:
      if (r.Has(2)) SetWindowExt(dc, r.S(1), r.S(0));
      return 1;
    case META_SETVIEWPORTORG:
      if (r.Has(2)) SetViewportOrg(dc, r.S(1), r.S(0));
      return 1;
    case META_SETVIEWPORTEXT:
      if (r.Has(2)) SetViewportExt(dc, r.S(1), r.S(0));
      return 1;
    case META_OFFSETWINDOWORG:
      if (r.Has(2)) OffsetWindowOrg(dc, r.S(1), r.S(0));
      return 1;
    case META_OFFSETVIEWPORTORG:
      if (r.Has(2)) OffsetViewportOrg(dc, r.S(1), r.S(0));
      return 1;
    case META_SCALEWINDOWEXT:
      if (r.Has(4)) ScaleWindowExt(dc, r.S(3), r.S(2), r.S(1), r.S(0));
      return 1;
    case META_SCALEVIEWPORTEXT:
      if (r.Has(4)) ScaleViewportExt(dc, r.S(3), r.S(2), r.S(1), r.S(0));
      return 1;
    case META_MOVETO:
      if (r.Has(2)) MoveTo(dc, r.S(1), r.S(0));
      return 1;
    case META_CREATEPALETTE:
    case META_DIBCREATEPATTERNBRUSH:
    case META_CREATEPATTERNBRUSH:
    case META_CREATEPENINDIRECT:
    case META_CREATEFONTINDIRECT:
    case META_CREATEBRUSHINDIRECT:
      return CreateObjectRecord(s, dc, table, r);
    case META_SELECTOBJECT:
    case META_SELECTPALETTE:
      return SelectRecord(s, table, r);
    case META_DELETEOBJECT:
      return DeleteRecord(s, table, r);
    default:
      return DrawingRecord(s, dc, r);
  }
}

}  // namespace

int CALLBACK PROCESS_META_REC(HDC dc, HANDLETABLE* table, METARECORD* record, int, LPARAM state) {
  auto* s = reinterpret_cast<MetaPlayState*>(state);
  if (!s) return 0;
  s->lastResult = Process(*s, dc, table, record);
  return s->lastResult;
}

BOOL EnumMetafileToRecords(HMETAFILE metafile, HDC referenceDC, HDC measuringDC,
                           COldFormatImport& conversion, HLOCAL store, document::RecordChain& chain,
                           RECT* bounds) {
  chain = document::RecordChain{};
  if (bounds) *bounds = RECT{1, 1, 0, 0};  // empty until the first element
  MetaPlayState s;
  s.store = store;
  s.elements = &chain;
  s.bounds = bounds;
  s.conversion = &conversion;
  s.measuringDC = measuringDC;
  GetObject(GetStockObject(SYSTEM_FONT), sizeof s.font, &s.font);
  GetObject(GetStockObject(WHITE_BRUSH), sizeof s.brush, &s.brush);
  GetObject(GetStockObject(BLACK_PEN), sizeof s.pen, &s.pen);
  s.pen.lopnWidth.x = DeviceLength(referenceDC, s.pen.lopnWidth.x, 0);
  // The header, from the metafile's own bits.
  HMETAFILE copy = CopyMetaFile(metafile, nullptr);
  if (!copy) return FALSE;
  HGLOBAL bits = GetMetaFileBits(copy);
  if (!bits) return FALSE;
  const auto* p = static_cast<const uint8_t*>(GlobalLock(bits));
  const bool haveHeader = p && GlobalSize(bits) >= foundation::kMetaHeaderSize;
  if (haveHeader) s.header = foundation::ReadMetaHeader(p);
  if (p) GlobalUnlock(bits);
  GlobalFree(bits);
  if (!haveHeader) return FALSE;

  const int saved = SaveDC(referenceDC);
  const BOOL enumerated = EnumMetaFile(referenceDC, metafile, PROCESS_META_REC, LPARAM(&s));
  RestoreDC(referenceDC, saved);
  if (s.objectTypes) GlobalFree(s.objectTypes);
  const BOOL ok = enumerated && s.lastResult != 0;
  if (!ok) {
    document::FreeChain(store, chain);
    if (bounds) *bounds = RECT{1, 1, 0, 0};
  }
  return ok;
}

}  // namespace nativefile
