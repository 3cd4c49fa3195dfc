// The object table, stock objects, pens, brushes, palettes and the calls common
// to every object: SelectObject, DeleteObject, GetObject, UnrealizeObject.
#include <algorithm>
#include <cstring>

#include "platform/gdi/internal.h"
#include "win/kernel.h"

namespace platform::gdi {

namespace {

// Stock handles by index, each 0 until it is made. StockObject and SetStockObject both run
// MakeStock before they touch the array, and both repeat its size of 17 as their bound.
HGDIOBJ g_stock[17] = {};
bool g_stockMade = false;

void MakeStock();

}  // namespace

// The font code makes the six stock fonts (fonts.cpp).
void MakeStockFonts();

HandleTable<GdiObject>& Objects() {
  // Even values, as Windows' local-heap handles are, and above 0x20:
  // USER reads the values 1 to 21 as system colours (COLOR_x + 1 brushes).
  static HandleTable<GdiObject> table(0x0040, 0xFFFE, 2);
  return table;
}

HGDIOBJ AddObject(std::unique_ptr<GdiObject> object) {
  return Objects().Add(std::move(object));
}

int Pen::GetRecord(int bytes, void* buffer) const {
  // A short buffer gets only the leading part of the record, and the result is the number of bytes
  // copied. A zero or negative count would be returned as it is, but GetObject turns those away
  // first.
  int n = std::min<int>(bytes, sizeof(LOGPEN));
  if (n > 0) std::memcpy(buffer, &log, size_t(n));
  return n;
}

int Brush::GetRecord(int bytes, void* buffer) const {
  int n = std::min<int>(bytes, sizeof(LOGBRUSH));
  if (n > 0) std::memcpy(buffer, &log, size_t(n));
  return n;
}

int Bitmap::GetRecord(int bytes, void* buffer) const {
  BITMAP bm{};
  bm.bmType = 0;
  bm.bmWidth = int16_t(surface.Width());
  bm.bmHeight = int16_t(surface.Height());
  bm.bmWidthBytes = int16_t(surface.Stride());
  bm.bmPlanes = 1;
  bm.bmBitsPixel = BYTE(surface.Bpp());
  // No caller gets a pointer to the pixels through the record.
  bm.bmBits = nullptr;
  int n = std::min<int>(bytes, sizeof(BITMAP));
  if (n > 0) std::memcpy(buffer, &bm, size_t(n));
  return n;
}

// The record is the number of entries, not the entries: a palette of 256 gives two bytes holding
// 256. GetPaletteEntries reads the colours themselves.
int Palette::GetRecord(int bytes, void* buffer) const {
  uint16_t count = uint16_t(entries.size());
  int n = std::min<int>(bytes, 2);
  if (n > 0) std::memcpy(buffer, &count, size_t(n));
  return n;
}

namespace {

HPEN NewPen(UINT style, int16_t width, COLORREF color) {
  auto p = std::make_unique<Pen>();
  p->log.lopnStyle = style;
  p->log.lopnWidth.x = width;
  p->log.lopnWidth.y = 0;
  p->log.lopnColor = color;
  return AddObject(std::move(p));
}

HBRUSH NewBrush(UINT style, COLORREF color, int16_t hatch) {
  auto b = std::make_unique<Brush>();
  b->log.lbStyle = style;
  b->log.lbColor = color;
  b->log.lbHatch = hatch;
  return AddObject(std::move(b));
}

void MakeStock() {
  if (g_stockMade) return;
  // Set before the work, so that a call back through StockObject or SetStockObject while the table
  // is being filled returns at once instead of recursing.
  g_stockMade = true;
  static const uint32_t greys[5] = {RGB(255, 255, 255), RGB(192, 192, 192), RGB(128, 128, 128),
                                    RGB(64, 64, 64), RGB(0, 0, 0)};
  for (int i = 0; i < 5; ++i) g_stock[i] = NewBrush(BS_SOLID, greys[i], 0);
  g_stock[NULL_BRUSH] = NewBrush(BS_NULL, 0, 0);
  g_stock[WHITE_PEN] = NewPen(PS_SOLID, 0, RGB(255, 255, 255));
  g_stock[BLACK_PEN] = NewPen(PS_SOLID, 0, RGB(0, 0, 0));
  g_stock[NULL_PEN] = NewPen(PS_NULL, 0, 0);
  auto pal = std::make_unique<Palette>();
  for (int i = 0; i < 20; ++i) {
    uint32_t c = kStatic20[i];
    pal->entries.push_back(PALETTEENTRY{BYTE(c >> 16), BYTE(c >> 8), BYTE(c), 0});
    // The first ten colours sit at the bottom of the system palette and the last ten at its top: 9
    // stays 9, 10 becomes 246 and 19 becomes 255. RgbToPixel uses the same split.
    pal->map.push_back(uint8_t(i < 10 ? i : 236 + i));
  }
  // With this set, ColorToPixel takes an entry's pixel straight from the map on a palette device
  // instead of searching the system palette.
  pal->realized = true;
  g_stock[DEFAULT_PALETTE] = AddObject(std::move(pal));
  MakeStockFonts();
  for (HGDIOBJ h : g_stock)
    if (GdiObject* o = Objects().Get(h)) o->stock = true;
}

}  // namespace

HGDIOBJ StockObject(int index) {
  MakeStock();
  return index >= 0 && index < 17 ? g_stock[index] : 0;
}

// Fonts are added to the stock table by the font code.
void SetStockObject(int index, HGDIOBJ h) {
  // The table must be filled first, or a later MakeStock would overwrite the handle stored here.
  MakeStock();
  if (index >= 0 && index < 17) {
    g_stock[index] = h;
    if (GdiObject* o = Objects().Get(h)) o->stock = true;
  }
}

HBITMAP StockBitmap() {
  static HBITMAP h = 0;
  // The kept handle is looked up on each call, and a new bitmap is made if it no longer names one.
  if (!h || !Get<Bitmap>(h, KIND_BITMAP)) {
    auto b = std::make_unique<Bitmap>();
    b->surface.Allocate(1, 1, 1, 2);
    // The mark lets SelectObject put this one bitmap into several DCs at once, and makes
    // DeleteObject leave it in place.
    b->stock = true;
    h = AddObject(std::move(b));
  }
  return h;
}

// True when any DC has the object selected now.
bool SelectedAnywhere(HGDIOBJ h) {
  for (HDC d : LiveDCs()) {
    const DC* dc = GetDC(d);
    // A metafile DC holds no object: deleting one it has seen is recorded.
    if (!dc || dc->meta) continue;
    const DCState& s = dc->s;
    if (s.pen == h || s.brush == h || s.font == h || s.bitmap == h || s.palette == h) return true;
  }
  return false;
}

// The brush gets its own 8 x 8 copy, so it does not depend on the bitmap afterwards. A smaller
// source repeats (with a width of 4, column 5 reads column 1), and a larger one gives only its top
// left corner. The source must be at least one pixel each way, as its size is the divisor.
void CopyPattern(Brush& b, const Surface& src) {
  b.pattern = std::make_unique<Surface>();
  b.pattern->Allocate(8, 8, src.Bpp(), 2);
  b.pattern->SetPalette(src.Palette());
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) b.pattern->Put(x, y, src.Get(x % src.Width(), y % src.Height()));
}

bool DibPatternFromPacked(Brush& b, const void* packed, uint32_t bytes, UINT usage);

}  // namespace platform::gdi

namespace platform {

// Stock objects live in the same table, so making them raises this count too.
size_t OpenGdiObjects() {
  return gdi::Objects().Count();
}

}  // namespace platform

using namespace platform::gdi;

WINAPI_BEGIN

HGDIOBJ GetStockObject(int index) {
  return StockObject(index);
}

// The function try block turns an exception, such as a failed allocation, into the 0 that callers
// test for.
HPEN CreatePen(int style, int width, COLORREF color) try {
  if (style < PS_SOLID || style > PS_INSIDEFRAME) return 0;
  return NewPen(UINT(style), int16_t(width), color);
} catch (...) {
  return 0;
}

HPEN CreatePenIndirect(const LOGPEN* pen) try {
  if (!pen) return 0;
  // Going through CreatePen applies the same style check; the y part of the width is ignored.
  return CreatePen(pen->lopnStyle, pen->lopnWidth.x, pen->lopnColor);
} catch (...) {
  return 0;
}

HBRUSH CreateSolidBrush(COLORREF color) {
  return NewBrush(BS_SOLID, color, 0);
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color) try {
  // The accepted range matches the six rows of kHatch, which BrushPaint indexes with this value.
  if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) return 0;
  return NewBrush(BS_HATCHED, color, int16_t(hatch));
} catch (...) {
  return 0;
}

HBRUSH CreatePatternBrush(HBITMAP bitmap) try {
  Bitmap* bm = Get<Bitmap>(bitmap, KIND_BITMAP);
  if (!bm) return 0;
  auto b = std::make_unique<Brush>();
  b->log.lbStyle = BS_PATTERN;
  // Kept for GetObject to report; BrushPaint draws from the copied pattern, not from this handle.
  b->log.lbHatch = int16_t(bitmap);
  CopyPattern(*b, bm->surface);
  return AddObject(std::move(b));
} catch (...) {
  return 0;
}

HBRUSH CreateDIBPatternBrush(HGLOBAL packed, UINT usage) try {
  if (!packed || usage > DIB_PAL_COLORS) return 0;
  DWORD bytes = GlobalSize(packed);
  const void* p = GlobalLock(packed);
  if (!p) return 0;
  auto b = std::make_unique<Brush>();
  b->log.lbStyle = BS_DIBPATTERN;
  b->log.lbColor = usage;
  b->log.lbHatch = int16_t(packed);
  bool ok = DibPatternFromPacked(*b, p, bytes, usage);
  GlobalUnlock(packed);
  // When the DIB cannot be read, the brush was never added to the table and is freed here with its
  // owner.
  return ok ? AddObject(std::move(b)) : 0;
} catch (...) {
  return 0;
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* lb) try {
  if (!lb) return 0;
  switch (lb->lbStyle) {
    case BS_SOLID:
      // The hatch word is kept: callers carry a palette handle in it.
      return NewBrush(BS_SOLID, lb->lbColor, lb->lbHatch);
    case BS_NULL:
      return NewBrush(BS_NULL, lb->lbColor, lb->lbHatch);
    case BS_HATCHED:
      return CreateHatchBrush(lb->lbHatch, lb->lbColor);
    case BS_PATTERN:
      return CreatePatternBrush(HBITMAP(lb->lbHatch));
    case BS_DIBPATTERN:
      // The low word of the colour carries the usage, so 0x00120001 is passed on as 1.
      return CreateDIBPatternBrush(HGLOBAL(lb->lbHatch), UINT(lb->lbColor & 0xFFFF));
    default:
      return 0;
  }
} catch (...) {
  return 0;
}

// The kind of the object, not the caller, decides which slot of the DC changes. Each swap leaves
// the previous handle in h, which is then the result; 0 means failure and changes nothing.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h) try {
  DC* dc = GetDC(hdc);
  GdiObject* o = Objects().Get(h);
  if (!dc || !o) return 0;
  if (dc->meta) {
    if (o->kind == KIND_DC || o->kind == KIND_BITMAP || o->kind == KIND_PALETTE ||
        o->kind == KIND_METAFILE)
      return 0;
    // The metafile is told first, so a refusal leaves the DC's slots as they were.
    if (!dc->meta->SelectObject(h)) return 0;
    // The metafile DC keeps what was selected only to hand back the previous object.
    HGDIOBJ* slot = o->kind == KIND_PEN     ? &dc->s.pen
                    : o->kind == KIND_BRUSH ? &dc->s.brush
                    : o->kind == KIND_FONT  ? &dc->s.font
                                            : nullptr;
    if (!slot) return HGDIOBJ(SIMPLEREGION);
    std::swap(*slot, h);
    // An empty slot gives 1, because 0 would read as failure. Table handles are even and start at
    // 0x40, so 1 is never one of them.
    return h ? h : HGDIOBJ(1);
  }
  switch (o->kind) {
    case KIND_PEN:
      std::swap(dc->s.pen, h);
      dc->styleStep = 0;
      return h;
    case KIND_BRUSH:
      std::swap(dc->s.brush, h);
      return h;
    case KIND_FONT:
      std::swap(dc->s.font, h);
      return h;
    case KIND_BITMAP: {
      if (dc->driver->Kind() != DRIVER_MEMORY) return 0;
      Bitmap* bm = static_cast<Bitmap*>(o);
      // Selecting the current bitmap again must stop here: the next test would refuse it as
      // already in use, and a stock one would lose the DC's clip region.
      if (h == dc->s.bitmap) return h;
      // Apart from stock bitmaps, a bitmap may be in one DC at a time. The two counts below keep
      // selectedIn in step with the swap.
      if (bm->selectedIn > 0 && !bm->stock) return 0;
      if (Bitmap* old = Get<Bitmap>(dc->s.bitmap, KIND_BITMAP)) --old->selectedIn;
      ++bm->selectedIn;
      std::swap(dc->s.bitmap, h);
      // The DC points into the bitmap object itself, which is why DeleteObject refuses a bitmap
      // while selectedIn is above zero.
      dc->surface = &bm->surface;
      // A new bitmap drops the clip region, as on Windows.
      dc->s.clip.reset();
      ClipChanged(*dc);
      return h;
    }
    case KIND_REGION:
      // For a region the result is SelectClipRgn's code, not a previous handle.
      return HGDIOBJ(SelectClipRgn(hdc, h));
    default:
      return 0;
  }
} catch (...) {
  return 0;
}

BOOL DeleteObject(HGDIOBJ h) try {
  GdiObject* o = Objects().Get(h);
  if (!o || o->kind == KIND_DC) return FALSE;
  // Reports success but keeps the object, so its handle stays valid for everyone else.
  if (o->stock) return TRUE;
  // An object still selected into a DC stays alive: deleting it would leave
  // the DC drawing with a dangling object.
  if (SelectedAnywhere(h)) return FALSE;
  if (o->kind == KIND_BITMAP && static_cast<Bitmap*>(o)->selectedIn > 0) return FALSE;
  if (o->kind == KIND_METAFILE) return FALSE;
  // A copy: a sink may create or delete DCs of its own while it is told.
  std::vector<HDC> dcs = LiveDCs();
  // Metafile DCs are told before the removal, while the handle still finds its object. Each DC is
  // looked up again, since an earlier sink may have deleted it.
  for (HDC d : dcs)
    if (DC* dc = GetDC(d); dc && dc->meta) dc->meta->DeleteObject(h);
  Objects().Remove(h);
  return TRUE;
} catch (...) {
  return FALSE;
}

int GetObject(HGDIOBJ h, int bytes, void* buffer) try {
  GdiObject* o = Objects().Get(h);
  if (!o || o->kind == KIND_DC || o->kind == KIND_REGION) return 0;
  if (!buffer) return 0;
  if (bytes <= 0) return 0;
  return o->GetRecord(bytes, buffer);
} catch (...) {
  return 0;
}

BOOL UnrealizeObject(HGDIOBJ h) try {
  GdiObject* o = Objects().Get(h);
  if (!o) return FALSE;
  if (o->kind == KIND_PALETTE) {
    // Until the palette is realised again, ColorToPixel matches its entries to the nearest system
    // colours and ignores the map.
    static_cast<Palette*>(o)->realized = false;
    return TRUE;
  }
  // Brushes are realised afresh at each use, so the next use takes the new origin.
  return o->kind == KIND_BRUSH ? TRUE : FALSE;
} catch (...) {
  return FALSE;
}

HPALETTE CreatePalette(const LOGPALETTE* lp) try {
  if (!lp || lp->palVersion != 0x300 || lp->palNumEntries == 0 || lp->palNumEntries > 1024)
    return 0;
  auto p = std::make_unique<Palette>();
  // The entries follow the header in memory, so the caller must supply all palNumEntries of them.
  p->entries.assign(lp->palPalEntry, lp->palPalEntry + lp->palNumEntries);
  return AddObject(std::move(p));
} catch (...) {
  return 0;
}

UINT GetPaletteEntries(HPALETTE h, UINT start, UINT count, PALETTEENTRY* out) try {
  Palette* p = Get<Palette>(h, KIND_PALETTE);
  if (!p) return 0;
  // A null buffer asks for the size of the palette; start and count are then ignored.
  if (!out) return UINT(p->entries.size());
  if (start >= p->entries.size()) return 0;
  // The count is cut at the end of the palette: with 16 entries, start 10 and count 20, six are
  // copied.
  UINT n = UINT(std::min<size_t>(count, p->entries.size() - start));
  std::copy_n(p->entries.begin() + start, n, out);
  return n;
} catch (...) {
  return 0;
}

UINT SetPaletteEntries(HPALETTE h, UINT start, UINT count, const PALETTEENTRY* in) try {
  Palette* p = Get<Palette>(h, KIND_PALETTE);
  if (!p || !in || p->stock || start >= p->entries.size()) return 0;
  UINT n = UINT(std::min<size_t>(count, p->entries.size() - start));
  std::copy_n(in, n, p->entries.begin() + start);
  // The map was made for the old colours, so it must not be used for the new ones.
  p->realized = false;
  return n;
} catch (...) {
  return 0;
}

UINT GetNearestPaletteIndex(HPALETTE h, COLORREF color) try {
  Palette* p = Get<Palette>(h, KIND_PALETTE);
  if (!p || p->entries.empty()) return 0;
  std::vector<uint32_t> t;
  for (const PALETTEENTRY& e : p->entries)
    t.push_back((uint32_t(e.peRed) << 16) | (uint32_t(e.peGreen) << 8) | e.peBlue);
  // NearestIndex compares red, green and blue with red in the high byte, so the colour is
  // converted and its flag byte dropped. On a tie the lowest index wins.
  return UINT(NearestIndex(t.data(), int(t.size()), RefToRgb(color & 0xFFFFFF)));
} catch (...) {
  return 0;
}

BOOL ResizePalette(HPALETTE h, UINT n) try {
  Palette* p = Get<Palette>(h, KIND_PALETTE);
  if (!p || p->stock || n == 0 || n > 1024) return FALSE;
  // Growing adds black entries at the end; shrinking drops the last ones and leaves the rest
  // unchanged.
  p->entries.resize(n, PALETTEENTRY{0, 0, 0, 0});
  p->realized = false;
  return TRUE;
} catch (...) {
  return FALSE;
}

WINAPI_END
