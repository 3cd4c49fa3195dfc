// Device contexts: the display and memory drivers, creation and deletion, saved
// states, device capabilities, escapes, attributes, mapping modes and clipping.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/gdi/internal.h"
#include "platform/platform.h"

namespace platform::gdi {

// Shared by index so that `DisplayCaps` can pass these answers through and add device bits on top.
// An index outside the six groups gives 0, meaning no capability bits.
int SoftwareDrawingCaps(int index) {
  switch (index) {
    case CURVECAPS:
      return CC_CIRCLES | CC_PIE | CC_CHORD | CC_ELLIPSES | CC_WIDE | CC_STYLED | CC_INTERIORS |
             CC_ROUNDRECT;
    case LINECAPS:
      return LC_POLYLINE | LC_WIDE | LC_STYLED | LC_INTERIORS;
    case POLYGONALCAPS:
      return PC_POLYGON | PC_RECTANGLE | PC_WINDPOLYGON | PC_SCANLINE | PC_WIDE | PC_STYLED |
             PC_INTERIORS;
    case TEXTCAPS:
      return TC_CP_STROKE | TC_RA_ABLE;
    case CLIPCAPS:
      return CP_REGION;
    case RASTERCAPS:
      return RC_BITBLT | RC_BITMAP64 | RC_GDI20_OUTPUT | RC_DI_BITMAP | RC_DIBTODEV | RC_BIGFONT |
             RC_STRETCHBLT | RC_STRETCHDIB;
    default:
      return 0;
  }
}

HBITMAP StockBitmap();

namespace {

// Null until `RegisterPrinterFactory` sets it; while it is null, `CreateDC` can open the display
// and nothing else.
PrinterFactory g_printerFactory = nullptr;

// Compares without regard to case and needs the whole name. The loop stops at the end of the
// shorter string, so the last test is what rejects "disp" (the pattern still has letters) and
// "display2" (the input does).
bool IsDisplayName(const char* s) {
  if (!s) return false;
  const char* d = "display";
  size_t i = 0;
  for (; s[i] && d[i]; ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != d[i]) return false;
  return s[i] == 0 && d[i] == 0;
}

// Answers for a raster display of 96 pixels per inch. Indexes not listed give 0, and the palette
// answers are non-zero only at 8 bits per pixel.
int DisplayCaps(const Surface& desk, int index) {
  int bpp = DisplayBitsPerPixel();
  switch (index) {
    case DRIVERVERSION:
      return 0x030A;
    case TECHNOLOGY:
      return DT_RASDISPLAY;
    case HORZSIZE:
      // 254/960 is 25.4 mm per inch over 96 pixels per inch, in whole numbers. A width of 1024
      // gives 260096 / 960 = 270 mm, rounded down; `SetMapMode` builds its metric extents on this
      // value.
      return desk.Width() * 254 / 960;
    case VERTSIZE:
      return desk.Height() * 254 / 960;
    case HORZRES:
      return desk.Width();
    case VERTRES:
      return desk.Height();
    case BITSPIXEL:
      return bpp;
    case PLANES:
      return 1;
    case NUMBRUSHES:
      // -1 stands for more than can be counted, above 8 bits per pixel. At 8 bits this is 256 + 48
      // = 304.
      return bpp > 8 ? -1 : (1 << bpp) + 6 * 8;
    case NUMPENS:
      return bpp > 8 ? -1 : (1 << bpp) * 5;
    case NUMMARKERS:
      return 0;
    case NUMFONTS:
      return 0;
    case NUMCOLORS:
      return bpp > 8 ? -1 : 1 << bpp;
    case PDEVICESIZE:
      return 64;
    case CURVECAPS:
    case LINECAPS:
    case POLYGONALCAPS:
    case TEXTCAPS:
    case CLIPCAPS:
      return SoftwareDrawingCaps(index);
    case RASTERCAPS:
      return SoftwareDrawingCaps(index) | (bpp == 8 ? RC_PALETTE : 0);
    case ASPECTX:
    case ASPECTY:
      return 10;
    case ASPECTXY:
      // The diagonal of the 10 by 10 aspect above, 14.14 cut to a whole number.
      return 14;
    case LOGPIXELSX:
    case LOGPIXELSY:
      return 96;
    case SIZEPALETTE:
      return bpp == 8 ? 256 : 0;
    case NUMRESERVED:
      return bpp == 8 ? 20 : 0;
    case COLORRES:
      return bpp == 8 ? 18 : bpp > 8 ? 24 : 0;
    default:
      return 0;
  }
}

struct DisplayDriver : Driver {
  DriverKind Kind() const override { return DRIVER_DISPLAY; }
};

// Differs from the display driver only in its kind, which `RestoreObjects` tests before it puts a
// saved bitmap back. Capabilities and escapes come from the base `Driver`, and so describe the
// desktop.
struct MemoryDriver : Driver {
  DriverKind Kind() const override { return DRIVER_MEMORY; }
};

// Resets the whole state first, then selects the stock objects, so a new DC has a pen, brush, font
// and palette from the start. The bitmap is left at its default; `CreateCompatibleDC` fills it in
// for memory DCs.
void InitState(DC& dc) {
  dc.s = DCState{};
  dc.s.pen = StockObject(BLACK_PEN);
  dc.s.brush = StockObject(WHITE_BRUSH);
  dc.s.font = StockObject(SYSTEM_FONT);
  dc.s.palette = StockObject(DEFAULT_PALETTE);
}

}  // namespace

// The DC takes ownership of the driver but holds the surface as a plain pointer, so the surface
// must outlive its use through the DC. `surface` may be null; `DeviceWidth`, `DeviceHeight` and
// `EffectiveClip` allow for that.
HDC CreateDCWithDriver(std::unique_ptr<Driver> driver, Surface* surface, bool info) {
  auto dc = std::make_unique<DC>();
  dc->driver = std::move(driver);
  dc->surface = surface;
  dc->infoOnly = info;
  InitState(*dc);
  HDC h = AddObject(std::move(dc));
  // Only a DC that got a handle is listed; `DeleteDC` takes it out again.
  if (h) LiveDCs().push_back(h);
  return h;
}

// The list is a function-local static, built on the first call, so it does not depend on the order
// in which globals are initialised. Callers get the list itself, not a copy.
std::vector<HDC>& LiveDCs() {
  static std::vector<HDC> dcs;
  return dcs;
}

namespace {

// Computes a * b / c, rounding halves away from zero: 5 * 1 / 2 gives (5 + 1) / 2 = 3, and -5 * 1
// / 2 gives -3. The sign is taken off first because integer division truncates toward zero. A zero
// divisor gives 0 instead of trapping.
int64_t MulDivRound(int64_t a, int64_t b, int64_t c) {
  if (c == 0) return 0;
  int64_t n = a * b;
  bool neg = (n < 0) != (c < 0);
  int64_t an = n < 0 ? -n : n, ac = c < 0 ? -c : c;
  int64_t q = (an + ac / 2) / ac;
  return neg ? -q : q;
}

// Zero counts as positive, so multiplying by the result cannot wipe out a magnitude.
int16_t Sign(int32_t v) {
  return v < 0 ? -1 : 1;
}

// Shrinks one viewport extent so both axes have the same scale; the window extents stay as set. It
// does nothing outside `MM_ISOTROPIC` or while an extent is zero, so callers can run it after any
// change of extents.
void FixIsotropic(DC& dc) {
  if (dc.s.mapMode != MM_ISOTROPIC) return;
  int32_t wx = std::abs(int32_t(dc.s.windowExt.cx)), wy = std::abs(int32_t(dc.s.windowExt.cy));
  int32_t vx = std::abs(int32_t(dc.s.viewportExt.cx)), vy = std::abs(int32_t(dc.s.viewportExt.cy));
  // The ratios vx/wx and vy/wy are compared by cross-multiplying in 64 bits, which avoids
  // fractions. With a window of 100 by 100 and a viewport of 200 by -100, 20000 > 10000, so the x
  // extent becomes 100. `Sign` keeps the direction of the axis, here y at -100.
  if (!wx || !wy || !vx || !vy) return;
  // The axis with the larger scale is reduced so that a logical unit is square.
  if (int64_t(vx) * wy < int64_t(vy) * wx)
    dc.s.viewportExt.cy = int16_t(Sign(dc.s.viewportExt.cy) * MulDivRound(vx, wy, wx));
  else if (int64_t(vx) * wy > int64_t(vy) * wx)
    dc.s.viewportExt.cx = int16_t(Sign(dc.s.viewportExt.cx) * MulDivRound(vy, wx, wy));
}

// x goes in the low word and y in the high word. The casts to unsigned keep a negative x from
// spreading its sign bits into y.
DWORD PackPoint(int16_t x, int16_t y) {
  return MAKELONG(uint16_t(x), uint16_t(y));
}

// Replaces the DC's state with a saved one. The bitmap needs separate care, because a selected
// bitmap also carries a use count and supplies the DC's surface.
void RestoreObjects(DC& dc, const DCState& st) {
  // Objects deleted since the save fall back to the defaults.
  DCState s = st;
  if (!Get<Pen>(s.pen, KIND_PEN)) s.pen = StockObject(BLACK_PEN);
  if (!Get<Brush>(s.brush, KIND_BRUSH)) s.brush = StockObject(WHITE_BRUSH);
  if (!Objects().Get(s.font)) s.font = StockObject(SYSTEM_FONT);
  if (!Get<Palette>(s.palette, KIND_PALETTE)) s.palette = StockObject(DEFAULT_PALETTE);
  // The current bitmap is kept across the assignment, so handle, count and surface still agree if
  // the saved bitmap cannot be selected again.
  HBITMAP bm = dc.s.bitmap;
  dc.s = s;
  dc.s.bitmap = bm;
  if (dc.driver->Kind() == DRIVER_MEMORY && s.bitmap != bm) {
    Bitmap* nb = Get<Bitmap>(s.bitmap, KIND_BITMAP);
    // A bitmap that has been selected elsewhere since the save is not taken back, except a stock
    // bitmap, which may be in several DCs at once. If the test fails, the DC goes on drawing to
    // its current bitmap.
    if (nb && (nb->selectedIn == 0 || nb->stock)) {
      // The use moves from the old bitmap to the new one, and `surface` has to follow, or drawing
      // would still land in the old bitmap.
      if (Bitmap* ob = Get<Bitmap>(bm, KIND_BITMAP)) --ob->selectedIn;
      ++nb->selectedIn;
      dc.s.bitmap = s.bitmap;
      dc.surface = &nb->surface;
    }
  }
  // The saved state brings its own clip, which the cached effective clip does not yet reflect.
  ClipChanged(dc);
}

}  // namespace

void RegisterPrinterFactory(PrinterFactory factory) {
  g_printerFactory = factory;
}

// Describes the desktop whatever DC is passed, so a memory DC holding a monochrome bitmap still
// reports the display's depth and size.
int Driver::DeviceCaps(const DC& dc, int index) const {
  (void)dc;
  return DisplayCaps(DesktopSurface(), index);
}

bool Driver::SupportsEscape(const DC& dc, int escape) const {
  (void)dc;
  // The query escape itself counts as supported; the colour table is offered only when the desktop
  // has at most 8 bits per pixel, where pixels are table indexes.
  if (escape == QUERYESCSUPPORT) return true;
  return escape == GETCOLORTABLE && DesktopSurface().Bpp() <= 8;
}

// Returns 1 when the colour was written, -1 for bad arguments and 0 for an escape that is not
// supported. `out` must have room for the four bytes of a colour.
int Driver::DoEscape(DC& dc, int escape, int inBytes, const void* in, void* out) {
  if (escape == GETCOLORTABLE && SupportsEscape(dc, escape)) {
    if (!in || inBytes < 2 || !out) return -1;
    int16_t index;
    // Copied byte by byte because the caller's buffer need not be aligned for a 16-bit read.
    std::memcpy(&index, in, 2);
    const Surface& desk = DesktopSurface();
    int n = 1 << desk.Bpp();
    if (index < 0 || index >= n) return -1;
    COLORREF c = RgbToRef(desk.IndexToRgb(uint32_t(index)));
    std::memcpy(out, &c, 4);
    return 1;
  }
  return 0;
}

DC* GetDC(HDC h) {
  return Get<DC>(h, KIND_DC);
}

int32_t DeviceWidth(const DC& dc) {
  return dc.surface ? dc.surface->Width() : 0;
}
int32_t DeviceHeight(const DC& dc) {
  return dc.surface ? dc.surface->Height() : 0;
}

// Only marks the cache; the work waits for the next `EffectiveClip`. Call it after changing the
// origin, the visible region, the clip or `infoOnly`, none of which the cache check compares.
void ClipChanged(DC& dc) {
  dc.effDirty = true;
}

// The area drawing may touch, in surface coordinates: the surface, cut by the visible region, cut
// by the application's clip. The result is cached in the DC and returned by reference, so a later
// call may overwrite it; copy it if it must survive a change to the DC.
const RegionData& EffectiveClip(DC& dc) {
  // A surface remade at another size (the desktop) also makes the clip stale.
  if (!dc.effDirty && dc.effSurface == dc.surface &&
      (!dc.surface || (dc.surface->Width() == dc.effW && dc.surface->Height() == dc.effH)))
    return dc.eff;
  dc.effDirty = false;
  dc.effSurface = dc.surface;
  dc.effW = dc.surface ? dc.surface->Width() : 0;
  dc.effH = dc.surface ? dc.surface->Height() : 0;
  dc.eff = RegionData{};
  // Without a surface, or for an information context, the clip stays empty and drawing that goes
  // through it has no effect.
  if (!dc.surface || dc.infoOnly) return dc.eff;
  dc.eff.SetRect(0, 0, dc.surface->Width(), dc.surface->Height());
  if (dc.vis) dc.eff = Combine(dc.eff, *dc.vis, RGN_AND);
  if (dc.s.clip) {
    RegionData c = *dc.s.clip;
    // The application's clip is kept relative to the DC's origin, while the visible region is
    // already in surface coordinates and is not moved. With the origin at (10, 20), a clip of (0,
    // 0)-(50, 50) becomes (10, 20)-(60, 70).
    c.Offset(dc.orgX, dc.orgY);
    dc.eff = Combine(dc.eff, c, RGN_AND);
  }
  return dc.eff;
}

// Maps logical to device units, still relative to the DC's origin; code that goes on to the
// surface adds `orgX` and `orgY` itself. In a mode with window extent 2700 and viewport extent
// 1024, x = 100 gives 37.9, rounded to 38.
void LpToDp(const DC& dc, int32_t& x, int32_t& y) {
  const DCState& s = dc.s;
  if (s.mapMode == MM_TEXT) {
    x = x - s.windowOrg.x + s.viewportOrg.x;
    y = y - s.windowOrg.y + s.viewportOrg.y;
    return;
  }
  x = int32_t(MulDivRound(int64_t(x) - s.windowOrg.x, s.viewportExt.cx, s.windowExt.cx) +
              s.viewportOrg.x);
  y = int32_t(MulDivRound(int64_t(y) - s.windowOrg.y, s.viewportExt.cy, s.windowExt.cy) +
              s.viewportOrg.y);
}

// The inverse of `LpToDp`, with the two extents swapped. Both round, so a round trip can lose
// detail: at 1024/2700, logical 1 maps to device 0 and comes back as 0.
void DpToLp(const DC& dc, int32_t& x, int32_t& y) {
  const DCState& s = dc.s;
  if (s.mapMode == MM_TEXT) {
    x = x - s.viewportOrg.x + s.windowOrg.x;
    y = y - s.viewportOrg.y + s.windowOrg.y;
    return;
  }
  x = int32_t(MulDivRound(int64_t(x) - s.viewportOrg.x, s.windowExt.cx, s.viewportExt.cx) +
              s.windowOrg.x);
  y = int32_t(MulDivRound(int64_t(y) - s.viewportOrg.y, s.windowExt.cy, s.viewportExt.cy) +
              s.windowOrg.y);
}

// Lengths ignore the origins and the direction of the axes, and use the horizontal scale alone.
// Outside `MM_TEXT` the result is capped at 32767, and a thin width can round to 0, as 1 does at a
// scale of 1024/2700.
int32_t LogWidthToDevice(const DC& dc, int32_t w) {
  if (w < 0) w = -w;
  if (dc.s.mapMode == MM_TEXT) return w;
  int64_t d =
      MulDivRound(w, std::abs(int32_t(dc.s.viewportExt.cx)), std::abs(int32_t(dc.s.windowExt.cx)));
  return int32_t(std::min<int64_t>(d, 32767));
}

// Callers list the parameters in the order of the API call; `dc.meta` must be set. For
// `SetWindowOrgEx` the words are therefore stored as y, then x.
bool Record(DC& dc, uint16_t function, std::initializer_list<int16_t> params) {
  std::vector<uint16_t> words;
  // Records store their parameters last first.
  for (auto it = std::rbegin(params); it != std::rend(params); ++it) words.push_back(uint16_t(*it));
  return dc.meta->Record(function, words);
}

}  // namespace platform::gdi

using namespace platform::gdi;

namespace platform {

Surface* SurfaceOfDC(HDC h) {
  DC* dc = GetDC(h);
  return dc ? dc->surface : nullptr;
}

Surface* SurfaceOfBitmap(HBITMAP h) {
  Bitmap* b = Get<Bitmap>(h, KIND_BITMAP);
  return b ? &b->surface : nullptr;
}

// The origin shifts the application's clip inside the effective clip, so the cache must be marked
// stale.
bool SetDCOrigin(HDC h, int32_t x, int32_t y) {
  DC* dc = GetDC(h);
  if (!dc) return false;
  dc->orgX = x;
  dc->orgY = y;
  ClipChanged(*dc);
  return true;
}

// A null region lifts the restriction. A handle that is not a region leaves the current one in
// place and returns false.
bool SetDCVisibleRegion(HDC h, HRGN rgn) {
  DC* dc = GetDC(h);
  if (!dc) return false;
  if (!rgn) {
    dc->vis.reset();
  } else {
    Region* r = Get<Region>(rgn, KIND_REGION);
    if (!r) return false;
    dc->vis = r->data;
  }
  ClipChanged(*dc);
  return true;
}

}  // namespace platform

WINAPI_BEGIN

HDC CreateDC(LPCSTR driver, LPCSTR device, LPCSTR output, const void* init) try {
  // "display" counts as the device name only when no driver is named; any other driver name goes
  // to the printer factory.
  if (IsDisplayName(driver) || (!driver && IsDisplayName(device))) {
    if (platform::ShouldFail(platform::FAULT_DISPLAY_DC)) return 0;
    return CreateDCWithDriver(std::make_unique<DisplayDriver>(), &platform::DesktopSurface(),
                              false);
  }
  if (!g_printerFactory || !driver) return 0;
  // The factory hands back the driver and, through the last argument, the surface; the surface
  // stays null if the factory leaves it unset.
  platform::Surface* surface = nullptr;
  std::unique_ptr<Driver> d = g_printerFactory(driver, device, output, init, &surface);
  if (!d) return 0;
  return CreateDCWithDriver(std::move(d), surface, false);
} catch (...) {
  return 0;
}

HDC CreateIC(LPCSTR driver, LPCSTR device, LPCSTR output, const void* init) try {
  HDC h = CreateDC(driver, device, output, init);
  if (DC* dc = GetDC(h)) {
    // Set after creation, so the clip must be marked stale: `EffectiveClip` is empty for an
    // information context.
    dc->infoOnly = true;
    ClipChanged(*dc);
  }
  return h;
} catch (...) {
  return 0;
}

// `h` is only checked for validity, and 0 is accepted; no attributes are taken over from it. The
// new DC starts with the stock bitmap selected, and that selection is counted like any other,
// because `DeleteDC` and `RestoreObjects` subtract it again.
HDC CreateCompatibleDC(HDC h) try {
  if (h && !GetDC(h)) return 0;
  HBITMAP bm = StockBitmap();
  Bitmap* b = Get<Bitmap>(bm, KIND_BITMAP);
  HDC m = CreateDCWithDriver(std::make_unique<MemoryDriver>(), &b->surface, false);
  if (DC* dc = GetDC(m)) {
    dc->s.bitmap = bm;
    ++b->selectedIn;
  }
  return m;
} catch (...) {
  return 0;
}

BOOL DeleteDC(HDC h) try {
  DC* dc = GetDC(h);
  if (!dc) return FALSE;
  // The driver is told first, while the DC is still whole. The handle leaves the object table
  // last, after the steps that still use `dc`.
  dc->driver->OnDelete(*dc);
  if (Bitmap* b = Get<Bitmap>(dc->s.bitmap, KIND_BITMAP)) --b->selectedIn;
  std::vector<HDC>& live = LiveDCs();
  live.erase(std::remove(live.begin(), live.end(), h), live.end());
  Objects().Remove(h);
  return TRUE;
} catch (...) {
  return FALSE;
}

// The returned level counts from 1 and is what `RestoreDC` takes as a positive level. At 1000
// saved states it returns 0 and saves nothing more.
int SaveDC(HDC h) try {
  DC* dc = GetDC(h);
  if (!dc) return 0;
  if (dc->meta) Record(*dc, 0x001E, {});
  if (dc->saved.size() >= 1000) return 0;
  dc->saved.push_back(dc->s);
  return int(dc->saved.size());
} catch (...) {
  return 0;
}

BOOL RestoreDC(HDC h, int level) try {
  DC* dc = GetDC(h);
  if (!dc) return FALSE;
  // A metafile DC records the call and also pops its own saved states, which
  // keep what SelectObject hands back.
  if (dc->meta && !Record(*dc, 0x0127, {int16_t(level)})) return FALSE;
  int n = int(dc->saved.size());
  // With three states saved, -1 gives index 2, the newest, and level 1 gives index 0, the oldest.
  int target = level < 0 ? n + level : level - 1;  // index of the state to restore
  // On a metafile DC the record is already written, so the call succeeds even when no local state
  // matches the level.
  if (level == 0 || target < 0 || target >= n) return dc->meta ? TRUE : FALSE;
  // Copied out first, because the resize drops this state together with those saved after it.
  DCState st = dc->saved[size_t(target)];
  dc->saved.resize(size_t(target));
  RestoreObjects(*dc, st);
  return TRUE;
} catch (...) {
  return FALSE;
}

int GetDeviceCaps(HDC h, int index) try {
  DC* dc = GetDC(h);
  if (!dc) return 0;
  return dc->driver->DeviceCaps(*dc, index);
} catch (...) {
  return 0;
}

int Escape(HDC h, int escape, int inBytes, LPCSTR in, void* out) try {
  DC* dc = GetDC(h);
  if (!dc) return 0;
  // Answered here through `SupportsEscape`; other escapes go to the driver's `DoEscape`.
  if (escape == QUERYESCSUPPORT) {
    if (!in || inBytes < 2) return 0;
    int16_t which;
    std::memcpy(&which, in, 2);
    return dc->driver->SupportsEscape(*dc, which) ? 1 : 0;
  }
  return dc->driver->DoEscape(*dc, escape, inBytes, in, out);
} catch (...) {
  return 0;
}

DWORD GetDCOrg(HDC h) try {
  DC* dc = GetDC(h);
  return dc ? PackPoint(int16_t(dc->orgX), int16_t(dc->orgY)) : 0;
} catch (...) {
  return 0;
}

// Attributes.

#define DC_OR(ret)   \
  DC* dc = GetDC(h); \
  if (!dc) return ret;

COLORREF SetBkColor(HDC h, COLORREF c) try {
  // `DC_OR` declares `dc` from `h` and leaves the function with the given value if the handle is
  // not a DC, so the lines after it can use `dc` freely.
  DC_OR(CLR_INVALID);
  // High word first, since `Record` reverses the list: 0x00112233 is stored as 0x2233, 0x0011, a
  // little-endian colour. Here a metafile DC also updates its own state, so the old colour
  // returned is the right one.
  if (dc->meta) Record(*dc, 0x0201, {int16_t(c >> 16), int16_t(c & 0xFFFF)});
  std::swap(dc->s.bkColor, c);
  return c;
} catch (...) {
  return CLR_INVALID;
}
COLORREF GetBkColor(HDC h) try {
  DC_OR(0);
  return dc->s.bkColor;
} catch (...) {
  return CLR_INVALID;
}
COLORREF SetTextColor(HDC h, COLORREF c) try {
  DC_OR(CLR_INVALID);
  if (dc->meta) Record(*dc, 0x0209, {int16_t(c >> 16), int16_t(c & 0xFFFF)});
  std::swap(dc->s.textColor, c);
  return c;
} catch (...) {
  return CLR_INVALID;
}
COLORREF GetTextColor(HDC h) try {
  DC_OR(0);
  return dc->s.textColor;
} catch (...) {
  return CLR_INVALID;
}

int SetBkMode(HDC h, int mode) try {
  DC_OR(0);
  // Checked before recording, so a refused mode reaches neither the metafile nor the state. The
  // setters below follow the same order.
  if (mode != TRANSPARENT && mode != OPAQUE) return 0;
  if (dc->meta) Record(*dc, 0x0102, {int16_t(mode)});
  int old = dc->s.bkMode;
  dc->s.bkMode = int16_t(mode);
  return old;
} catch (...) {
  return 0;
}
int GetBkMode(HDC h) try {
  DC_OR(0);
  return dc->s.bkMode;
} catch (...) {
  return 0;
}
int SetROP2(HDC h, int rop) try {
  DC_OR(0);
  if (rop < R2_BLACK || rop > R2_WHITE) return 0;
  if (dc->meta) Record(*dc, 0x0104, {int16_t(rop)});
  int old = dc->s.rop2;
  dc->s.rop2 = int16_t(rop);
  return old;
} catch (...) {
  return 0;
}
int GetROP2(HDC h) try {
  DC_OR(0);
  return dc->s.rop2;
} catch (...) {
  return 0;
}
int SetPolyFillMode(HDC h, int mode) try {
  DC_OR(0);
  if (mode != ALTERNATE && mode != WINDING) return 0;
  if (dc->meta) Record(*dc, 0x0106, {int16_t(mode)});
  int old = dc->s.polyFillMode;
  dc->s.polyFillMode = int16_t(mode);
  return old;
} catch (...) {
  return 0;
}
int GetPolyFillMode(HDC h) try {
  DC_OR(0);
  return dc->s.polyFillMode;
} catch (...) {
  return 0;
}
int SetStretchBltMode(HDC h, int mode) try {
  DC_OR(0);
  // Of the accepted modes 1 to 4, `Blit` merges the source pixels that shrink into one with AND
  // for `BLACKONWHITE` and OR for `WHITEONBLACK`; the others do not merge.
  if (mode < BLACKONWHITE || mode > 4) return 0;
  if (dc->meta) Record(*dc, 0x0107, {int16_t(mode)});
  int old = dc->s.stretchMode;
  dc->s.stretchMode = int16_t(mode);
  return old;
} catch (...) {
  return 0;
}
int GetStretchBltMode(HDC h) try {
  DC_OR(0);
  return dc->s.stretchMode;
} catch (...) {
  return 0;
}
DWORD SetBrushOrg(HDC h, int x, int y) try {
  DC_OR(0);
  POINT old = dc->s.brushOrg;
  // Brush patterns repeat every 8 pixels, so only the origin modulo 8 matters. The mask also
  // brings negatives into range: 10 becomes 2 and -3 becomes 5.
  dc->s.brushOrg = POINT{int16_t(x & 7), int16_t(y & 7)};
  return PackPoint(old.x, old.y);
} catch (...) {
  return 0;
}
DWORD GetBrushOrg(HDC h) try {
  DC_OR(0);
  return PackPoint(dc->s.brushOrg.x, dc->s.brushOrg.y);
} catch (...) {
  return 0;
}

// Converts the colour to a pixel of the surface and back, which yields the colour drawing would
// really produce. Without a surface the colour is returned with its top byte cleared.
COLORREF GetNearestColor(HDC h, COLORREF c) try {
  DC_OR(CLR_INVALID);
  if (!dc->surface) return c & 0x00FFFFFF;
  return RgbToRef(dc->surface->IndexToRgb(ColorToPixel(*dc, *dc->surface, c)));
} catch (...) {
  return CLR_INVALID;
}

// Mapping modes.

int SetMapMode(HDC h, int mode) try {
  DC_OR(0);
  if (mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
  if (dc->meta) Record(*dc, 0x0103, {int16_t(mode)});
  int old = dc->s.mapMode;
  dc->s.mapMode = int16_t(mode);
  int hs = dc->driver->DeviceCaps(*dc, HORZSIZE), vs = dc->driver->DeviceCaps(*dc, VERTSIZE);
  int hr = dc->driver->DeviceCaps(*dc, HORZRES), vr = dc->driver->DeviceCaps(*dc, VERTRES);
  int32_t wx = 1, wy = 1, vx = 1, vy = 1;
  switch (mode) {
    case MM_LOMETRIC:
      // Millimetres times 10 gives tenths of a millimetre: 270 mm is 2700 units across 1024
      // pixels. The English modes divide by 254 to get inches, so `MM_LOENGLISH` has 270000 / 254
      // = 1062 units.
      wx = hs * 10, wy = vs * 10;
      break;
    case MM_HIMETRIC:
      wx = hs * 100, wy = vs * 100;
      break;
    case MM_LOENGLISH:
      wx = hs * 1000 / 254, wy = vs * 1000 / 254;
      break;
    case MM_HIENGLISH:
      wx = hs * 10000 / 254, wy = vs * 10000 / 254;
      break;
    case MM_TWIPS:
      wx = hs * 14400 / 254, wy = vs * 14400 / 254;
      break;
    case MM_ISOTROPIC:
      wx = hs * 10, wy = vs * 10;
      break;
    default:
      break;
  }
  if (mode != MM_TEXT && mode != MM_ANISOTROPIC) {
    vx = hr;
    // Negative, so that logical y grows upwards in these modes.
    vy = -vr;
    // The lower bound of 1 keeps a device without a size from producing a zero divisor in
    // `LpToDp`; the upper bound keeps the cast to 16 bits from wrapping.
    dc->s.windowExt = SIZE{int16_t(std::clamp(wx, 1, 32767)), int16_t(std::clamp(wy, 1, 32767))};
    dc->s.viewportExt = SIZE{int16_t(vx), int16_t(vy)};
    FixIsotropic(*dc);
  } else if (mode == MM_TEXT) {
    dc->s.windowExt = SIZE{1, 1};
    dc->s.viewportExt = SIZE{1, 1};
  }
  return old;
} catch (...) {
  return 0;
}

int GetMapMode(HDC h) try {
  DC_OR(0);
  return dc->s.mapMode;
} catch (...) {
  return 0;
}

// On a metafile DC the call is only recorded and the stored origin stays as it was. No clip update
// is needed here or in the other mapping setters, since the clip is kept in device units.
BOOL SetWindowOrgEx(HDC h, int x, int y, LPPOINT old) try {
  DC_OR(FALSE);
  if (old) *old = dc->s.windowOrg;
  if (dc->meta) return Record(*dc, 0x020B, {int16_t(x), int16_t(y)});
  dc->s.windowOrg = POINT{int16_t(x), int16_t(y)};
  return TRUE;
} catch (...) {
  return FALSE;
}
BOOL SetViewportOrgEx(HDC h, int x, int y, LPPOINT old) try {
  DC_OR(FALSE);
  if (old) *old = dc->s.viewportOrg;
  if (dc->meta) return Record(*dc, 0x020D, {int16_t(x), int16_t(y)});
  dc->s.viewportOrg = POINT{int16_t(x), int16_t(y)};
  return TRUE;
} catch (...) {
  return FALSE;
}
BOOL SetWindowExtEx(HDC h, int x, int y, LPSIZE old) try {
  DC_OR(FALSE);
  if (old) *old = dc->s.windowExt;
  if (dc->meta) return Record(*dc, 0x020C, {int16_t(x), int16_t(y)});
  // The other modes have fixed extents: the call changes nothing but still succeeds.
  if (dc->s.mapMode != MM_ISOTROPIC && dc->s.mapMode != MM_ANISOTROPIC) return TRUE;
  // Tested after the cut to 16 bits, so 65536 is refused as well. A zero extent would be a divisor
  // in the mapping.
  if (int16_t(x) == 0 || int16_t(y) == 0) return FALSE;
  dc->s.windowExt = SIZE{int16_t(x), int16_t(y)};
  // In `MM_ISOTROPIC` this may shrink the viewport extent stored so far, so a window extent set
  // after the viewport extent changes the latter too.
  FixIsotropic(*dc);
  return TRUE;
} catch (...) {
  return FALSE;
}
BOOL SetViewportExtEx(HDC h, int x, int y, LPSIZE old) try {
  DC_OR(FALSE);
  if (old) *old = dc->s.viewportExt;
  if (dc->meta) return Record(*dc, 0x020E, {int16_t(x), int16_t(y)});
  if (dc->s.mapMode != MM_ISOTROPIC && dc->s.mapMode != MM_ANISOTROPIC) return TRUE;
  if (int16_t(x) == 0 || int16_t(y) == 0) return FALSE;
  dc->s.viewportExt = SIZE{int16_t(x), int16_t(y)};
  FixIsotropic(*dc);
  return TRUE;
} catch (...) {
  return FALSE;
}

// Packs the old origin into the return value. An old origin of (0, 0) looks the same as failure;
// the Ex form tells them apart.
DWORD SetWindowOrg(HDC h, int x, int y) try {
  POINT p{};
  return SetWindowOrgEx(h, x, y, &p) ? PackPoint(p.x, p.y) : 0;
} catch (...) {
  return 0;
}
DWORD SetViewportOrg(HDC h, int x, int y) try {
  POINT p{};
  return SetViewportOrgEx(h, x, y, &p) ? PackPoint(p.x, p.y) : 0;
} catch (...) {
  return 0;
}
DWORD SetWindowExt(HDC h, int x, int y) try {
  SIZE s{};
  return SetWindowExtEx(h, x, y, &s) ? PackPoint(s.cx, s.cy) : 0;
} catch (...) {
  return 0;
}
DWORD SetViewportExt(HDC h, int x, int y) try {
  SIZE s{};
  return SetViewportExtEx(h, x, y, &s) ? PackPoint(s.cx, s.cy) : 0;
} catch (...) {
  return 0;
}
BOOL GetWindowOrgEx(HDC h, LPPOINT p) try {
  DC_OR(FALSE);
  if (p) *p = dc->s.windowOrg;
  return TRUE;
} catch (...) {
  return FALSE;
}
BOOL GetViewportOrgEx(HDC h, LPPOINT p) try {
  DC_OR(FALSE);
  if (p) *p = dc->s.viewportOrg;
  return TRUE;
} catch (...) {
  return FALSE;
}
BOOL GetWindowExtEx(HDC h, LPSIZE s) try {
  DC_OR(FALSE);
  if (s) *s = dc->s.windowExt;
  return TRUE;
} catch (...) {
  return FALSE;
}
BOOL GetViewportExtEx(HDC h, LPSIZE s) try {
  DC_OR(FALSE);
  if (s) *s = dc->s.viewportExt;
  return TRUE;
} catch (...) {
  return FALSE;
}
DWORD GetWindowOrg(HDC h) try {
  DC_OR(0);
  return PackPoint(dc->s.windowOrg.x, dc->s.windowOrg.y);
} catch (...) {
  return 0;
}
DWORD GetViewportOrg(HDC h) try {
  DC_OR(0);
  return PackPoint(dc->s.viewportOrg.x, dc->s.viewportOrg.y);
} catch (...) {
  return 0;
}
DWORD GetWindowExt(HDC h) try {
  DC_OR(0);
  return PackPoint(dc->s.windowExt.cx, dc->s.windowExt.cy);
} catch (...) {
  return 0;
}
DWORD GetViewportExt(HDC h) try {
  DC_OR(0);
  return PackPoint(dc->s.viewportExt.cx, dc->s.viewportExt.cy);
} catch (...) {
  return 0;
}

DWORD OffsetWindowOrg(HDC h, int x, int y) try {
  DC_OR(0);
  POINT o = dc->s.windowOrg;
  if (dc->meta) {
    Record(*dc, 0x020F, {int16_t(x), int16_t(y)});
    return PackPoint(o.x, o.y);
  }
  dc->s.windowOrg = POINT{int16_t(o.x + x), int16_t(o.y + y)};
  return PackPoint(o.x, o.y);
} catch (...) {
  return 0;
}
DWORD OffsetViewportOrg(HDC h, int x, int y) try {
  DC_OR(0);
  POINT o = dc->s.viewportOrg;
  if (dc->meta) {
    Record(*dc, 0x0211, {int16_t(x), int16_t(y)});
    return PackPoint(o.x, o.y);
  }
  dc->s.viewportOrg = POINT{int16_t(o.x + x), int16_t(o.y + y)};
  return PackPoint(o.x, o.y);
} catch (...) {
  return 0;
}

namespace {
// `ext` must be one of the extents inside `dc->s`, since `FixIsotropic` then works on the DC's
// state. Returns the old extents, or 0 for a zero divisor.
DWORD ScaleExt(DC* dc, SIZE& ext, int xn, int xd, int yn, int yd) try {
  SIZE o = ext;
  if (dc->s.mapMode != MM_ISOTROPIC && dc->s.mapMode != MM_ANISOTROPIC)
    return PackPoint(o.cx, o.cy);
  if (int16_t(xd) == 0 || int16_t(yd) == 0) return 0;
  // Multiplies before dividing, to keep precision: 100 * 3 / 2 is 150. If either axis truncates to
  // 0, as 1 * 1 / 2 does, neither extent is changed.
  int64_t cx = int64_t(o.cx) * int16_t(xn) / int16_t(xd);
  int64_t cy = int64_t(o.cy) * int16_t(yn) / int16_t(yd);
  if (cx == 0 || cy == 0) return PackPoint(o.cx, o.cy);
  ext = SIZE{int16_t(cx), int16_t(cy)};
  FixIsotropic(*dc);
  return PackPoint(o.cx, o.cy);
} catch (...) {
  return 0;
}
}  // namespace

DWORD ScaleWindowExt(HDC h, int xn, int xd, int yn, int yd) try {
  DC_OR(0);
  if (dc->meta) {
    Record(*dc, 0x0410, {int16_t(xn), int16_t(xd), int16_t(yn), int16_t(yd)});
    return PackPoint(dc->s.windowExt.cx, dc->s.windowExt.cy);
  }
  return ScaleExt(dc, dc->s.windowExt, xn, xd, yn, yd);
} catch (...) {
  return 0;
}
DWORD ScaleViewportExt(HDC h, int xn, int xd, int yn, int yd) try {
  DC_OR(0);
  if (dc->meta) {
    Record(*dc, 0x0412, {int16_t(xn), int16_t(xd), int16_t(yn), int16_t(yd)});
    return PackPoint(dc->s.viewportExt.cx, dc->s.viewportExt.cy);
  }
  return ScaleExt(dc, dc->s.viewportExt, xn, xd, yn, yd);
} catch (...) {
  return 0;
}

// Converts in place. The results are relative to the DC's origin, and are cut to 16 bits only
// after the mapping has run in 32.
BOOL LPtoDP(HDC h, LPPOINT pts, int count) try {
  DC_OR(FALSE);
  if (!pts || count < 0) return FALSE;
  for (int i = 0; i < count; ++i) {
    int32_t x = pts[i].x, y = pts[i].y;
    LpToDp(*dc, x, y);
    pts[i] = POINT{int16_t(x), int16_t(y)};
  }
  return TRUE;
} catch (...) {
  return FALSE;
}

BOOL DPtoLP(HDC h, LPPOINT pts, int count) try {
  DC_OR(FALSE);
  if (!pts || count < 0) return FALSE;
  for (int i = 0; i < count; ++i) {
    int32_t x = pts[i].x, y = pts[i].y;
    DpToLp(*dc, x, y);
    pts[i] = POINT{int16_t(x), int16_t(y)};
  }
  return TRUE;
} catch (...) {
  return FALSE;
}

// Clipping.

WINAPI_END

namespace {

// Gives the rectangle in device units relative to the DC's origin. The corners are sorted after
// mapping because an axis may be flipped: at a y scale of -768/2030, logical 0 and 100 become 0
// and -38.
RegionData DeviceRect(DC& dc, int l, int t, int r, int b) {
  int32_t x0 = int16_t(l), y0 = int16_t(t), x1 = int16_t(r), y1 = int16_t(b);
  LpToDp(dc, x0, y0);
  LpToDp(dc, x1, y1);
  RegionData rd;
  rd.SetRect(std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1));
  return rd;
}

// Reports the effective clip, not just the application's part of it, so the type can be
// `NULLREGION` when the visible region hides everything.
int ClipType(DC& dc) {
  return EffectiveClip(dc).Type();
}

RegionData WholeDevice(const DC& dc) {
  RegionData rd;
  // The whole surface, seen from the DC's origin.
  rd.SetRect(-dc.orgX, -dc.orgY, DeviceWidth(dc) - dc.orgX, DeviceHeight(dc) - dc.orgY);
  return rd;
}

}  // namespace

WINAPI_BEGIN

int SelectClipRgn(HDC h, HRGN rgn) try {
  DC_OR(ERROR);
  if (dc->meta) {
    // The metafile format has no record that drops the clip region.
    if (!rgn) return SIMPLEREGION;
    if (!Get<Region>(rgn, KIND_REGION)) return ERROR;
    return RecordWithObjects(*dc, 0x012C, {rgn}, {}) ? SIMPLEREGION : ERROR;
  }
  if (!rgn) {
    dc->s.clip.reset();
  } else {
    Region* r = Get<Region>(rgn, KIND_REGION);
    if (!r) return ERROR;
    // Takes the region's data rather than the handle, in device units with no mapping applied.
    dc->s.clip = r->data;
  }
  ClipChanged(*dc);
  return ClipType(*dc);
} catch (...) {
  return 0;
}

int IntersectClipRect(HDC h, int l, int t, int r, int b) try {
  DC_OR(ERROR);
  if (dc->meta)
    return Record(*dc, 0x0416, {int16_t(l), int16_t(t), int16_t(r), int16_t(b)}) ? SIMPLEREGION
                                                                                 : ERROR;
  // No clip means no limit, so the first cut starts from the whole surface.
  RegionData base = dc->s.clip ? *dc->s.clip : WholeDevice(*dc);
  dc->s.clip = Combine(base, DeviceRect(*dc, l, t, r, b), RGN_AND);
  ClipChanged(*dc);
  return ClipType(*dc);
} catch (...) {
  return 0;
}

int ExcludeClipRect(HDC h, int l, int t, int r, int b) try {
  DC_OR(ERROR);
  if (dc->meta)
    return Record(*dc, 0x0415, {int16_t(l), int16_t(t), int16_t(r), int16_t(b)}) ? SIMPLEREGION
                                                                                 : ERROR;
  RegionData base = dc->s.clip ? *dc->s.clip : WholeDevice(*dc);
  // Subtracting needs a real area to subtract from, which is why an unset clip is first replaced
  // by the whole surface.
  dc->s.clip = Combine(base, DeviceRect(*dc, l, t, r, b), RGN_DIFF);
  ClipChanged(*dc);
  return ClipType(*dc);
} catch (...) {
  return 0;
}

int OffsetClipRgn(HDC h, int x, int y) try {
  DC_OR(ERROR);
  if (dc->meta) return Record(*dc, 0x0220, {int16_t(x), int16_t(y)}) ? SIMPLEREGION : ERROR;
  if (dc->s.clip) {
    // The offset is a distance, so the mapped zero point is subtracted to cancel the origins. With
    // a viewport origin of 5 and a scale of 1024/2700, 100 maps to 43 and zero to 5, a shift of
    // 38.
    int32_t dx = int16_t(x), dy = int16_t(y), ox = 0, oy = 0;
    LpToDp(*dc, dx, dy);
    LpToDp(*dc, ox, oy);
    dc->s.clip->Offset(dx - ox, dy - oy);
    ClipChanged(*dc);
  }
  return ClipType(*dc);
} catch (...) {
  return 0;
}

int GetClipBox(HDC h, LPRECT rect) try {
  DC_OR(ERROR);
  if (!rect) return ERROR;
  const RegionData& eff = EffectiveClip(*dc);
  int type = eff.Type();
  if (type == NULLREGION) {
    *rect = RECT{0, 0, 0, 0};
    return NULLREGION;
  }
  RECT b = eff.Box();
  // Undoes the two steps of drawing in reverse: off with the DC's origin, then back to logical
  // units. The corners are sorted again for flipped axes.
  int32_t x0 = b.left - dc->orgX, y0 = b.top - dc->orgY;
  int32_t x1 = b.right - dc->orgX, y1 = b.bottom - dc->orgY;
  DpToLp(*dc, x0, y0);
  DpToLp(*dc, x1, y1);
  *rect = RECT{int16_t(std::min(x0, x1)), int16_t(std::min(y0, y1)), int16_t(std::max(x0, x1)),
               int16_t(std::max(y0, y1))};
  return type;
} catch (...) {
  return 0;
}

BOOL PtVisible(HDC h, int x, int y) try {
  DC_OR(FALSE);
  int32_t px = int16_t(x), py = int16_t(y);
  LpToDp(*dc, px, py);
  // The clip is in surface coordinates, so the origin is added after the mapping.
  return EffectiveClip(*dc).Contains(px + dc->orgX, py + dc->orgY);
} catch (...) {
  return FALSE;
}

// True as soon as part of the rectangle lies within the effective clip; an empty rectangle is not
// visible.
BOOL RectVisible(HDC h, const RECT* r) try {
  DC_OR(FALSE);
  if (!r) return FALSE;
  RegionData rd = DeviceRect(*dc, r->left, r->top, r->right, r->bottom);
  rd.Offset(dc->orgX, dc->orgY);
  return !Combine(rd, EffectiveClip(*dc), RGN_AND).Empty();
} catch (...) {
  return FALSE;
}

// Palettes in DCs.

HPALETTE SelectPalette(HDC h, HPALETTE pal, BOOL background) try {
  DC_OR(0);
  Palette* p = Get<Palette>(pal, KIND_PALETTE);
  // Checked before the metafile branch, so a handle that is not a palette is not recorded.
  if (!p) return 0;
  if (dc->meta) return dc->meta->SelectObject(pal) ? dc->s.palette : 0;
  HPALETTE old = dc->s.palette;
  dc->s.palette = pal;
  // Only remembered here; `RealizePalette` passes it on when the palette is put to use.
  dc->s.paletteBackground = background != 0;
  return old;
} catch (...) {
  return 0;
}

UINT RealizePalette(HDC h) try {
  DC_OR(0);
  if (dc->meta) {
    Record(*dc, 0x0035, {});
    return 0;
  }
  Palette* p = Get<Palette>(dc->s.palette, KIND_PALETTE);
  // Without a palette-managed surface there is nothing to realise, and 0 says that no entries
  // changed. The stock palette also gives 0.
  if (!p || !dc->surface || !dc->surface->PaletteManaged()) return 0;
  if (p->stock) return 0;
  return UINT(RealizeOnSystem(*p, dc->s.paletteBackground));
} catch (...) {
  return 0;
}

UINT GetSystemPaletteEntries(HDC h, UINT start, UINT count, PALETTEENTRY* out) try {
  DC_OR(0);
  if (dc->driver->DeviceCaps(*dc, RASTERCAPS) & RC_PALETTE) {
    // A null buffer asks for the size of the table.
    if (!out) return 256;
    const uint32_t* sys = SystemPalette();
    UINT n = 0;
    // Stops at the end of the table or of the buffer: start 250 with count 10 copies 6 entries,
    // and a start of 256 or more copies none. The table holds red in bits 16 to 23 and blue in the
    // lowest byte.
    for (UINT i = start; i < 256 && n < count; ++i, ++n)
      out[n] = PALETTEENTRY{BYTE(sys[i] >> 16), BYTE(sys[i] >> 8), BYTE(sys[i]), 0};
    return n;
  }
  return 0;
} catch (...) {
  return 0;
}

UINT GetSystemPaletteUse(HDC h) try {
  DC_OR(0);
  return SYSPAL_STATIC;
} catch (...) {
  return 0;
}

WINAPI_END
