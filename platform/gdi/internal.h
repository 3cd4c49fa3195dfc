// GDI's own types, shared by its sources (and by the font, metafile and printer
// code that continues it): the object table, regions, DCs with their drivers and
// the span painter every drawing call ends in.
//
// Sections: objects; regions; drivers and metafile sinks; DCs; colours;
// painting; blits and DIBs.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "platform/core/handles.h"
#include "platform/surface.h"
#include "win/gdi.h"

// Loops that run once per pixel of an image are left out of the fuzz build's
// comparison tracing, which makes them many times slower and has nothing to
// find in them.
#if defined(INKSTRA_FUZZ) && defined(__clang__)
#define PIXEL_LOOP __attribute__((no_sanitize("coverage")))
#else
#define PIXEL_LOOP
#endif

namespace platform::gdi {

// ---- Objects --------------------------------------------------------------

enum ObjKind : uint8_t {
  KIND_PEN = 1,
  KIND_BRUSH,
  KIND_FONT,
  KIND_PALETTE,
  KIND_BITMAP,
  KIND_REGION,
  KIND_DC,
  KIND_METAFILE,
};

struct GdiObject {
  explicit GdiObject(ObjKind k) : kind(k) {}
  virtual ~GdiObject() = default;
  // GetObject: the record of the object, at most bytes of it; returns the count.
  virtual int GetRecord(int bytes, void* buffer) const {
    (void)bytes;
    (void)buffer;
    return 0;
  }
  ObjKind kind;
  bool stock = false;
};

// Every GDI object and DC shares one table of even 16-bit handles.
HandleTable<GdiObject>& Objects();
HGDIOBJ AddObject(std::unique_ptr<GdiObject> object);
template <class T>
T* Get(HGDIOBJ h, ObjKind kind) {
  GdiObject* o = Objects().Get(h);
  return o && o->kind == kind ? static_cast<T*>(o) : nullptr;
}

struct Pen : GdiObject {
  Pen() : GdiObject(KIND_PEN) {}
  int GetRecord(int bytes, void* buffer) const override;
  LOGPEN log{};
};

// Bitmap memory: the pixels of every bitmap and every surface a DIB is decoded
// into come from one budget, [memory] BitmapBudgetKB in platform.ini (128 MiB
// when absent, room for four 3840 x 2160 32-bit surfaces). A charge that does
// not fit what is left is refused before anything is allocated; the bytes go
// back when the charge ends.
class BitmapCharge {
 public:
  BitmapCharge() = default;
  ~BitmapCharge() { Release(); }
  BitmapCharge(const BitmapCharge&) = delete;
  BitmapCharge& operator=(const BitmapCharge&) = delete;
  [[nodiscard]] bool Take(uint64_t bytes);
  void Release();

 private:
  uint64_t m_bytes = 0;
};

// Allocates a surface under a charge for its bytes; false (and nothing held)
// when the budget or the surface refuses it.
[[nodiscard]] bool AllocateCharged(Surface& surface, BitmapCharge& charge, int32_t width,
                                   int32_t height, int bpp, uint32_t rowAlign = 4);

struct Bitmap : GdiObject {
  Bitmap() : GdiObject(KIND_BITMAP) {}
  int GetRecord(int bytes, void* buffer) const override;
  BitmapCharge charge;  // released after the surface
  Surface surface;
  int16_t dimX = 0, dimY = 0;  // SetBitmapDimension, 0.1 mm
  int selectedIn = 0;          // DCs holding it
};

struct Brush : GdiObject {
  Brush() : GdiObject(KIND_BRUSH) {}
  int GetRecord(int bytes, void* buffer) const override;
  LOGBRUSH log{};
  // BS_PATTERN: a copy of the bitmap's 8 x 8 top-left corner.
  std::unique_ptr<Surface> pattern;
  // BS_DIBPATTERN: the 8 x 8 top-left corner as colours (0x00RRGGBB), or as
  // palette indices when dibPalIndices.
  std::vector<uint32_t> dibColors;
  bool dibPalIndices = false;
};

struct Palette : GdiObject {
  Palette() : GdiObject(KIND_PALETTE) {}
  int GetRecord(int bytes, void* buffer) const override;
  std::vector<PALETTEENTRY> entries;
  // For each entry, the system palette index it was realised to (8-bit display).
  std::vector<uint8_t> map;
  bool realized = false;
};

// ---- Regions --------------------------------------------------------------

// A region as y-bands, each with sorted, disjoint, non-touching x intervals;
// bands are sorted, disjoint, non-empty, and equal neighbours are merged, so
// two equal areas have equal representations.
struct Band {
  int32_t top, bottom;
  std::vector<int32_t> xs;  // pairs [x0, x1)
  bool operator==(const Band&) const = default;
};

struct RegionData {
  std::vector<Band> bands;
  bool Empty() const { return bands.empty(); }
  RECT Box() const;
  int Type() const;
  bool Contains(int32_t x, int32_t y) const;
  void SetRect(int32_t l, int32_t t, int32_t r, int32_t b);
  void Offset(int32_t dx, int32_t dy);
  bool operator==(const RegionData&) const = default;
  // The intervals of row y, or null.
  const Band* BandAt(int32_t y) const;
};

RegionData Combine(const RegionData& a, const RegionData& b, int mode);
// Builds a region from spans (y, x0, x1); spans may overlap and come in any order.
struct Span {
  int32_t y, x0, x1;
};
RegionData RegionFromSpans(std::vector<Span> spans);

struct Region : GdiObject {
  Region() : GdiObject(KIND_REGION) {}
  RegionData data;
};

// ---- Drivers and metafile sinks ---------------------------------------------

struct DC;

enum DriverKind : uint8_t { DRIVER_DISPLAY, DRIVER_MEMORY, DRIVER_METAFILE, DRIVER_PRINTER };

// One step of an outline in device coordinates relative to the DC origin: a
// move starts a subpath, a curve is a cubic Bezier from the current point
// through two control points (x[0], y[0]), (x[1], y[1]) to (x[2], y[2]).
struct PathStep {
  enum Op : uint8_t { MOVE, LINE, CURVE, CLOSE } op;
  double x[3], y[3];
};
using DevicePath = std::vector<PathStep>;

// The subpaths of an outline as polygons, curves flattened to within a
// quarter of a pixel; every subpath is taken closed.
std::vector<std::vector<std::pair<double, double>>> FlattenDevicePath(const DevicePath& path);

// SET_POLY_MODE: how Polyline and Polygon read their points.
enum PolyMode : int16_t { POLYMODE_LINES = 1, POLYMODE_BEZIER = 2 };

// What differs between devices: capabilities, escapes and page output. Drawing
// itself is shared and goes to the DC's surface.
struct Driver {
  virtual ~Driver() = default;
  virtual DriverKind Kind() const = 0;
  virtual int DeviceCaps(const DC& dc, int index) const;
  // QUERYESCSUPPORT is answered through SupportsEscape.
  virtual bool SupportsEscape(const DC& dc, int escape) const;
  virtual int DoEscape(DC& dc, int escape, int inBytes, const void* in, void* out);
  // Called when the DC is deleted (a printer ends its job, a metafile closes).
  virtual void OnDelete(DC& dc) { (void)dc; }
  // Between a driver's BEGIN_PATH and END_PATH the shapes drawn become its
  // outline instead of pixels.
  virtual bool CollectsPath(const DC& dc) const {
    (void)dc;
    return false;
  }
  virtual void AddToPath(DC& dc, const DevicePath& figure) {
    (void)dc;
    (void)figure;
  }
  virtual int16_t PolyModeOf(const DC& dc) const {
    (void)dc;
    return POLYMODE_LINES;
  }
};

// A metafile DC records instead of drawing: every drawing and attribute call
// hands its standard record (function number and parameter words in the order
// they are stored) to the sink, and selections hand over the object. Records
// that name objects (FillRgn, FrameRgn, InvertRgn, PaintRgn, SelectClipRgn) go
// through RecordWithObjects, which turns the handles into object indices.
// DeleteObject tells every sink, so that it can drop the object from its table.
struct MetaSink {
  virtual ~MetaSink() = default;
  virtual bool Record(uint16_t function, const std::vector<uint16_t>& words) = 0;
  // A record ending in a packed DIB (header, colour table, bits): StretchDIBits,
  // SetDIBitsToDevice, and BitBlt/StretchBlt, whose source is taken as a DIB.
  virtual bool RecordDib(uint16_t function, const std::vector<uint16_t>& words,
                         const uint8_t* packedDib, uint32_t bytes) = 0;
  virtual bool SelectObject(HGDIOBJ object) = 0;
  virtual bool DeleteObject(HGDIOBJ object) = 0;
};

// Printer DCs come from the printer drivers, which register a factory; the
// factory returns null when it does not know the device.
using PrinterFactory = std::unique_ptr<Driver> (*)(const char* driver, const char* device,
                                                   const char* output, const void* devmode,
                                                   Surface** surface);
void RegisterPrinterFactory(PrinterFactory factory);
// The curve, line, polygon, text, clip and raster capabilities of the shared
// rasteriser, the same for every device it draws for (0 for other indices).
int SoftwareDrawingCaps(int index);

// ---- DCs --------------------------------------------------------------------

struct DCState {
  HPEN pen = 0;
  HBRUSH brush = 0;
  HFONT font = 0;
  HBITMAP bitmap = 0;
  HPALETTE palette = 0;
  bool paletteBackground = false;
  COLORREF bkColor = RGB(255, 255, 255);
  COLORREF textColor = RGB(0, 0, 0);
  int16_t bkMode = OPAQUE;
  int16_t rop2 = R2_COPYPEN;
  int16_t polyFillMode = ALTERNATE;
  int16_t stretchMode = BLACKONWHITE;
  int16_t mapMode = MM_TEXT;
  POINT windowOrg{0, 0}, viewportOrg{0, 0};
  SIZE windowExt{1, 1}, viewportExt{1, 1};
  POINT pos{0, 0};
  POINT brushOrg{0, 0};
  std::optional<RegionData> clip;  // device coordinates, relative to the DC origin
  // Text state kept here for the font code.
  uint16_t textAlign = 0;
  int16_t charExtra = 0;
  int16_t breakExtra = 0, breakCount = 0;
};

// Integer device points, as shapes hand them to the scan converter.
using DevPoint = std::pair<int32_t, int32_t>;

// The working tables of the polygon scan converter: an edge table, the edges of the
// current row, the spans and points of one polygon call. A DC owns one set, so that
// drawing keeps their storage from call to call instead of allocating it per polygon.
struct ScanEdge {
  int32_t y0, y1;
  int64_t x0, dx;
  int dir;
};
struct ScanActive {
  int32_t x;  // pixel of the current row
  int32_t y1;
  int dir;
  int64_t r, d, stepQ, stepR;  // remainder in [0, d), per-row quotient and remainder
};
struct ScanTables {
  std::vector<ScanEdge> edges;
  std::vector<ScanActive> active;
  std::vector<Span> spans;
  std::vector<DevPoint> points;                     // every polygon's points, one after another
  std::vector<size_t> ends;                         // where each polygon's points end
  std::vector<std::span<const DevPoint>> polygons;  // views into points
};

struct DC : GdiObject {
  DC() : GdiObject(KIND_DC) {}
  ScanTables scan;  // scratch of the polygon calls; holds nothing between them
  std::unique_ptr<Driver> driver;
  std::unique_ptr<MetaSink> meta;  // set on metafile DCs
  bool infoOnly = false;           // CreateIC: no drawing
  Surface* surface = nullptr;      // where drawing goes (null for an IC)
  DCState s;
  std::vector<DCState> saved;
  int32_t orgX = 0, orgY = 0;     // the DC's origin on its surface
  std::optional<RegionData> vis;  // surface coordinates
  // Effective clip in surface coordinates; rebuilt when dirty.
  RegionData eff;
  bool effDirty = true;
  const Surface* effSurface = nullptr;  // what eff was made for, and its size
  int32_t effW = 0, effH = 0;
  // Position in the dash pattern of the current pen, kept across LineTo calls.
  uint32_t styleStep = 0;
};

// A new DC on a driver (the metafile and printer code make theirs so), with
// the default state; surface is where drawing goes (null for none).
HDC CreateDCWithDriver(std::unique_ptr<Driver> driver, Surface* surface, bool infoOnly);
// Stock objects; the font code adds the stock fonts.
HGDIOBJ StockObject(int index);
void SetStockObject(int index, HGDIOBJ object);

DC* GetDC(HDC h);
// Every live DC, so that object deletion need not walk the whole table.
std::vector<HDC>& LiveDCs();
const RegionData& EffectiveClip(DC& dc);
void ClipChanged(DC& dc);
// The device size of the DC (its surface, or the driver's page).
int32_t DeviceWidth(const DC& dc);
int32_t DeviceHeight(const DC& dc);

// Coordinates: logical -> device (relative to the DC origin), in 32 bits, and back.
void LpToDp(const DC& dc, int32_t& x, int32_t& y);
void DpToLp(const DC& dc, int32_t& x, int32_t& y);
// Converts a logical width (a pen's) to device units.
int32_t LogWidthToDevice(const DC& dc, int32_t w);

// ---- Colours ----------------------------------------------------------------

// The 20 static colours of the system palette and the 16 of the 4-bit device.
extern const uint32_t kStatic20[20];
extern const uint32_t kVga16[16];
extern const uint32_t kMono2[2];
const uint32_t* SystemPalette();  // 256 entries, the current 8-bit system palette
void SetSystemPaletteEntry(int index, uint32_t rgb);
void ResetSystemPalette();
uint32_t* SystemPaletteMutable();
// Gives free system palette slots to the palette's entries (foreground or background)
// and fills its map; returns how many system entries changed.
int RealizeOnSystem(Palette& pal, bool background);

inline uint32_t RefToRgb(COLORREF c) {
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
inline COLORREF RgbToRef(uint32_t rgb) {
  return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}
// Nearest entry of a table (squared distance; the first on ties).
int NearestIndex(const uint32_t* table, int count, uint32_t rgb);
// The surface pixel value of a plain RGB colour.
uint32_t RgbToPixel(const Surface& surf, uint32_t rgb);
// The surface pixel value of a COLORREF as the DC draws it (palette indices and
// palette-relative colours through the selected palette).
uint32_t ColorToPixel(const DC& dc, const Surface& surf, COLORREF color);
// The pixel value of an image colour (a DIB's): on a palette device the
// colours of the DC's realised palette are candidates besides the static ones.
uint32_t ImageRgbToPixel(const DC& dc, const Surface& surf, uint32_t rgb);

// The nearest entry of a colour table for any colour, exactly as NearestIndex
// finds it, without a search of the whole table per colour: the colour cube is
// cut into cells of 8 x 8 x 8, and each cell keeps, once it is first asked, the
// few entries that can be the nearest to some colour inside it.
class InverseColorMap {
 public:
  InverseColorMap(const uint32_t* table, int count);
  int Nearest(uint32_t rgb);
  bool Holds(const uint32_t* table, int count) const;

 private:
  std::vector<uint32_t> m_table;
  std::vector<int32_t> m_cellStart;    // per cell: offset into m_candidates, -1 until asked
  std::vector<uint16_t> m_candidates;  // per cell: count, then the entries in table order
};
// The map of a table, from a small cache kept by the tables' contents.
std::shared_ptr<InverseColorMap> InverseMapFor(const uint32_t* table, int count);

// ImageRgbToPixel for one destination, made once for a whole image: the same
// pixel values, through inverse maps and a memory of the last colour.
class PixelMapper {
 public:
  PixelMapper(const DC& dc, const Surface& surf);
  PIXEL_LOOP uint32_t operator()(uint32_t rgb) {
    rgb &= 0x00FFFFFF;
    if (rgb != m_lastIn) {
      m_lastIn = rgb;
      m_lastOut = Map(rgb);
    }
    return m_lastOut;
  }

 private:
  uint32_t Map(uint32_t rgb);
  const DC* m_dc;
  const Surface* m_surf;
  enum Kind : uint8_t { DIRECT, TABLE, STATICS, PALETTE, SLOW } m_kind = DIRECT;
  std::shared_ptr<InverseColorMap> m_map;
  std::vector<uint8_t> m_values;  // the pixel value of each entry (STATICS, PALETTE)
  uint32_t m_lastIn = 0xFFFFFFFF, m_lastOut = 0;
};
// The RGB of a COLORREF without the device (palette entries resolved).
uint32_t ColorToRgb(const DC& dc, COLORREF color);
uint32_t PixelMask(int bpp);

// ---- Painting ---------------------------------------------------------------

// How spans are painted: a solid colour or an 8 x 8 pattern, combined with the
// destination by a ternary raster operation index (P = the paint, S unused).
struct Paint {
  bool pattern = false;
  uint32_t color = 0;
  uint32_t pat[64] = {};
  uint64_t patSkip = 0;  // bit i set: pattern pixel i is left alone (transparent hatch)
  int32_t orgX = 0, orgY = 0;
  uint8_t rop3 = 0xF0;
  bool none = false;  // null brush or pen: nothing is painted
};

uint8_t Rop2ToRop3(int rop2);
inline uint32_t EvalRop3(uint8_t rop, uint32_t p, uint32_t s, uint32_t d) {
  uint32_t r = 0;
  if (rop & 0x01) r |= ~p & ~s & ~d;
  if (rop & 0x02) r |= ~p & ~s & d;
  if (rop & 0x04) r |= ~p & s & ~d;
  if (rop & 0x08) r |= ~p & s & d;
  if (rop & 0x10) r |= p & ~s & ~d;
  if (rop & 0x20) r |= p & ~s & d;
  if (rop & 0x40) r |= p & s & ~d;
  if (rop & 0x80) r |= p & s & d;
  return r;
}

// The paint of the DC's brush (or of another brush) for its surface.
Paint BrushPaint(const DC& dc, HBRUSH brush, int rop2);
Paint SolidPaint(const DC& dc, COLORREF color, int rop2);
// Paints spans given in device coordinates relative to the DC origin, clipped.
void PaintSpans(DC& dc, const std::vector<Span>& spans, const Paint& paint);
void PaintSpan(DC& dc, int32_t y, int32_t x0, int32_t x1, const Paint& paint);
void PaintPixel(DC& dc, int32_t x, int32_t y, const Paint& paint);
// Rectangles [x0, x1) x [y0, y1) of 32-bit pixels of a surface, each filled with value in
// turn (the caller has cut them to the surface): the lines of the rectangles a few places
// on are asked for while one is filled, as a shape's rows lie too far apart for the
// processor's own prefetch.
struct FillBox {
  int32_t x0, y0, x1, y1;
};
void FillBoxes32(Surface& s, const FillBox* boxes, size_t count, uint32_t value);
// Paints a region given in device coordinates relative to the DC origin.
void PaintRegion(DC& dc, const RegionData& rgn, const Paint& paint);

// What a DC draws into the desktop is shown by the next Present, also from a DC that is held
// and never released (a window's own display context drawing its feedback between paints).
void NoteDrawing(const DC& dc);

// Paints runs and pixels of one paint through the DC's effective clip, in
// device coordinates relative to the DC origin. It keeps the clip band (or the
// gap between bands) of the last row, so that runs on neighbouring rows need no
// search; the clip must not change while it is in use.
class ClipPainter {
 public:
  ClipPainter(DC& dc, const Paint& paint);
  void Run(int32_t y, int32_t x0, int32_t x1);
  void Pixel(int32_t x, int32_t y);
  // True when the paint is a plain 32-bit store and the box [x0, x1] x [y0, y1] (inclusive)
  // lies wholly inside one rectangle of the clip: then Store paints any pixel of the box
  // without the clip walk.
  bool Holds(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
  // True when the paint is a plain 32-bit store: Run then stores each piece of a run the
  // clip shows at once.
  bool Stores() const { return m_surface && m_direct; }
  // The rows [top, bottom) the clip has any pixel in, relative to the DC's origin; empty
  // when it has none.
  void ClipRows(int32_t& top, int32_t& bottom) const;
  // True when the paint is a plain 32-bit store and the clip is one rectangle (the surface
  // of a DC without a clip of its own): its columns [left, right), relative to the DC's
  // origin, then go with the rows of ClipRows.
  bool OneRectangle(int32_t& left, int32_t& right) const;
  void Store(int32_t x, int32_t y) {
    reinterpret_cast<uint32_t*>(m_surface->Row(y + m_orgY))[x + m_orgX] = m_color;
  }
  void StoreRun(int32_t y, int32_t x0, int32_t x1);
  // What Store needs, to be kept in locals by loops that store many runs: pixel (x, y) of
  // a held box is Row(y)[x].
  struct DirectStore {
    uint8_t* bits;
    ptrdiff_t stride;
    int32_t orgX, orgY;
    uint32_t color;
    uint32_t* Row(int32_t y) const {
      return reinterpret_cast<uint32_t*>(bits + (ptrdiff_t{y} + orgY) * stride) + orgX;
    }
  };
  DirectStore Direct() const {
    return DirectStore{m_surface->Row(0), ptrdiff_t(m_surface->Stride()), m_orgX, m_orgY, m_color};
  }

 private:
  // The band of surface row y, or null in a gap.
  const Band* BandOf(int32_t y) {
    if (y < m_top || y >= m_bottom) Find(y);
    return m_band;
  }
  void Find(int32_t y);
  // The first band below the row last found (its band's index, or the gap's next band's):
  // shapes go row after row, so the next row's band is most often this one or the next.
  size_t m_next = 0;
  const Paint& m_paint;
  Surface* m_surface = nullptr;
  const RegionData* m_clip = nullptr;
  int32_t m_orgX = 0, m_orgY = 0;
  const Band* m_band = nullptr;
  int32_t m_top = 0, m_bottom = 0;  // rows of m_band or of the gap
  bool m_direct = false;            // solid R2_COPYPEN-like on 32 bits: plain stores
  uint32_t m_color = 0;
};

// Scan conversion: a polygon's pixels by the pixel-centre rule.
// Only rows in [rowMin, rowMax) are produced.
void PolygonSpans(const std::vector<std::vector<std::pair<double, double>>>& polys, bool winding,
                  std::vector<Span>& out, int32_t rowMin = INT32_MIN, int32_t rowMax = INT32_MAX);
// The same for polygons of integer points, through the given tables.
void IntegerPolygonSpans(ScanTables& tables, std::span<const std::span<const DevPoint>> polys,
                         bool winding, std::vector<Span>& out, int32_t rowMin = INT32_MIN,
                         int32_t rowMax = INT32_MAX);
// Fills integer polygons with a paint when that needs no clipping: a plain 32-bit store
// and every vertex inside one rectangle of the DC's clip. Each row's spans are stored as
// they are found, the same pixels PolygonSpans and PaintSpans give. False (nothing drawn)
// when the polygons need the clip.
[[nodiscard]] bool StoreIntegerPolygons(DC& dc, ScanTables& tables,
                                        std::span<const std::span<const DevPoint>> polys,
                                        bool winding, const Paint& paint);
// Rows of a rounded box [l, r) x [t, b) with corner radii rx, ry (an ellipse
// when they are half the box).
void RoundBoxSpans(double l, double t, double r, double b, double rx, double ry,
                   std::vector<Span>& out, int32_t rowMin = INT32_MIN, int32_t rowMax = INT32_MAX);

// ---- Blits and DIBs ---------------------------------------------------------

// The one blit: a device rectangle of the DC (extents may be negative: the
// image is mirrored) from a rectangle of a source surface (null when the
// operation reads no source), combined by a ternary raster operation index.
// srcDC gives the colours of mono conversions; null for decoded DIBs, whose
// pixels are RGB.
void Blit(DC& dst, int32_t dx, int32_t dy, int32_t dw, int32_t dh, const Surface* src,
          const DC* srcDC, int32_t sx, int32_t sy, int32_t sw, int32_t sh, uint8_t rop);

// One axis of a blit once its rectangles are normalised: the destination start
// (surface coordinates) and extent, the source start and extent, whether the
// image is mirrored, and whether a shrinking blit combines the source pixels it
// passes over (BLACKONWHITE, WHITEONBLACK) rather than sampling one.
struct BlitAxis {
  int32_t d = 0, dn = 0;
  int32_t s = 0, sn = 0;
  bool mirror = false;
  bool range = false;
  // The source pixels [first, end), relative to s, that destination pixel i
  // (relative to d) reads.
  void Span(int32_t i, int32_t& first, int32_t& end) const {
    int32_t k = mirror ? dn - 1 - i : i;
    if (range && sn > dn) {
      first = int32_t(int64_t(k) * sn / dn);
      end = std::max(first + 1, int32_t(int64_t(k + 1) * sn / dn));
    } else {
      first = int32_t((int64_t(2 * k + 1) * sn) / (2 * int64_t(dn)));
      end = first + 1;
    }
  }
};
struct BlitGeometry {
  BlitAxis x, y;
};
// The geometry Blit uses for these arguments; false when it draws nothing.
bool BlitGeometryOf(const DC& dst, int32_t dx, int32_t dy, int32_t dw, int32_t dh, int32_t sx,
                    int32_t sy, int32_t sw, int32_t sh, bool useS, BlitGeometry& g);
inline bool RopUsesSource(uint8_t rop) {
  return ((rop >> 2) ^ rop) & 0x33;
}
inline bool RopUsesPattern(uint8_t rop) {
  return ((rop >> 4) ^ rop) & 0x0F;
}

// The pixels of a device rectangle of a surface as a packed DIB: 1 bit for a
// mono surface, else 24 bits.
bool SurfaceToPackedDib(const Surface& s, int32_t x, int32_t y, int32_t w, int32_t h,
                        std::vector<uint8_t>& out);

// Metafile recording helper: true when the DC records instead of drawing.
inline bool Recording(const DC& dc) {
  return dc.meta != nullptr;
}
// Records a call whose parameters are given in call order (stored last first).
// A 32-bit parameter is given high word first, so that it is stored low word first.
bool Record(DC& dc, uint16_t function, std::initializer_list<int16_t> params);

// Records a call whose first stored words are object indices: each object is
// emitted the first time the metafile sees it, then params as Record stores them.
bool RecordWithObjects(DC& dc, uint16_t function, std::initializer_list<HGDIOBJ> objects,
                       std::initializer_list<int16_t> params);

}  // namespace platform::gdi
