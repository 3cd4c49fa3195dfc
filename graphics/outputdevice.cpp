/*
 * Supplies the default behaviour of an output device, which reduces filled shapes to pixel writes.
 * FillPath flattens a path and slices it into bands, each band goes to DrawPolyline, which slices
 * it into rectangles, and FillRect writes those with SetPixel. Each step calls the next through a
 * virtual method, so a device that overrides one takes over from there. Operations with no
 * fallback return a fixed answer: 0 for text, clipping and metafiles, 1 for image copies.
 */
#include "graphics/outputdevice.h"

#include <cstring>
#include <new>
#include <vector>

#include "foundation/alloc.h"
#include "geometry/flatten.h"
#include "geometry/pathops.h"
#include "geometry/slicesinks.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "graphics/pathcollection.h"

namespace graphics {

using geometry::BoundsL;
using geometry::PointL;

namespace {

// Device pixels: flattened to within one pixel.
constexpr geometry::FlattenParams kDeviceFlattening{false, false, 1};

// A device and the state it draws with, for the slicing callbacks.
struct DeviceCall {
  // Both are references to the caller's objects, so a DeviceCall must not outlive the slicing call
  // it is passed to.
  COutputDevice& device;
  const DrawState& state;
};

int16_t FillRectThunk(void* call, const BoundsL* rect) {
  auto* c = static_cast<DeviceCall*>(call);
  return c->device.FillRect(*rect, c->state);
}

int16_t FillBandThunk(void* call, const PointL* points, uint16_t count) {
  auto* c = static_cast<DeviceCall*>(call);
  // The 1 asks for a fill; with 0 the band would be stroked as an open line.
  return c->device.DrawPolyline(points, count, 1, c->state);
}

}  // namespace

COutputDevice::COutputDevice() = default;

COutputDevice* COutputDevice::Clone() const {
  // The copy constructor is the class's own: the allocation is made here, through the same
  // failure rule as every other.
  if (foundation::AllocationFails()) return nullptr;
  // Makes a plain COutputDevice whatever the object's real class, so a derived device that must
  // keep its type overrides this. Null when memory runs out.
  return new (std::nothrow) COutputDevice(*this);
}

uint16_t COutputDevice::SelectAttributes(const CInteriorFill*, const CLineFill*, int16_t) {
  // Claims neither attribute, which leaves fill and line to the caller.
  return 0;
}

int16_t COutputDevice::DrawPolyline(const PointL* points, uint16_t count, int16_t fill,
                                    const DrawState& state) {
  if (!points || count == 0) return 0;
  if (fill) {
    const geometry::PolygonView polygon{points, count};
    DeviceCall call{*this, state};
    // The slicer takes 1 for winding and 0 for alternate, so fill rule 2 becomes 1 and everything
    // else 0.
    return geometry::SlicePolygonsToRects(FillRectThunk, &call, state.fillRule == 2 ? 1 : 0, 1,
                                          {&polygon, 1});
  }
  // Without a solid line or a context nothing is stroked, yet the call counts as success.
  if (!state.line || state.line->Kind() != LINEFILL_SOLID || !state.context) return 1;
  geometry::TempPath temp;
  if (!geometry::InitTempPath(temp)) return 0;
  geometry::InitPathPieceFromPoints(geometry::PIECE_POLYLINE, points, count, 0, 0, 0, temp.piece());
  // A shorter point list means that not all points were taken over; stroking it would draw only
  // part of the line.
  if (temp.piece().points.count != count) return 0;
  return state.line->StrokePath(*state.context, temp.path);
}

int16_t COutputDevice::FillPath(const geometry::Path& path, const DrawState& state) {
  geometry::PolygonSet set;
  for (const auto& p : path.pieces) {
    // Empty slots in the path are skipped, not treated as errors.
    if (!p) continue;
    geometry::PointList* polygon = geometry::AddPolygon(set);
    if (!polygon || !geometry::AppendFlattenedPathPiece(*polygon, *p, kDeviceFlattening)) return 0;
  }
  const std::vector<geometry::PolygonView> polygons = geometry::ViewsOf(set);
  // Fewer views than polygons would fill a different shape, so nothing is drawn.
  if (polygons.size() != set.polygons.size()) return 0;
  DeviceCall call{*this, state};
  return geometry::SlicePolygonsToBands(FillBandThunk, &call, state.fillRule == 2 ? 1 : 0, 1,
                                        polygons);
}

int16_t COutputDevice::PlayMetafile(HMETAFILE, const BoundsL&, const BoundsL*) {
  return 0;
}

int16_t COutputDevice::DrawPieces(PathCollection& pieces, const DrawState& state) {
  geometry::Path path;
  if (!FlattenPathCollection(path, false, kDeviceFlattening, pieces)) return 0;
  return FillPath(path, state);
}

int16_t COutputDevice::FillRects(const BoundsL* rects, size_t count, const DrawState& state) {
  int16_t result = 1;
  for (size_t i = 0; i < count; ++i) {
    // A failure is remembered but does not stop the remaining rectangles.
    if (!FillRect(rects[i], state)) result = 0;
  }
  return result;
}

int16_t COutputDevice::FillRect(const BoundsL& rect, const DrawState& state) {
  if (!state.fill) return 0;
  const ColorSpec* fore = state.fill->GetForeColor();
  // A fill without a foreground colour paints white.
  const ColorSpec color = fore ? *fore : MakeRgbColor(255, 255, 255);
  // Both edges count: left 0, right 2, top 0, bottom 1 writes 3 * 2 = 6 pixels. The 64-bit
  // counters let the loops end even when an edge is 0x7FFFFFFF. An inverted rectangle writes
  // nothing and still returns 1.
  for (int64_t y = rect.top; y <= rect.bottom; ++y)
    for (int64_t x = rect.left; x <= rect.right; ++x)
      SetPixel(PointL{int32_t(x), int32_t(y)}, color);
  return 1;
}

int16_t COutputDevice::TextOut(const char*, uint16_t, PointL, const int32_t*, const CInteriorFill*,
                               const DrawState&) {
  return 0;
}
int16_t COutputDevice::PushClip(PathCollection&, const DrawState&) {
  return 0;
}
HBITMAP COutputDevice::CreateCompatibleBitmap(int16_t, int16_t) {
  return 0;
}
int16_t COutputDevice::PatBlt(const BoundsL&, DWORD, const DrawState&) {
  return 0;
}
ColorSpec COutputDevice::GetPixel(PointL) {
  // White, whatever was drawn: the base keeps no pixels to read back.
  return MakeRgbColor(255, 255, 255);
}
void COutputDevice::SetPixel(PointL, const ColorSpec&) {}
int16_t COutputDevice::BitBlt(const BoundsL&, COutputDevice*, PointL, DWORD) {
  return 1;
}
int16_t COutputDevice::DrawImage(const BoundsL&, const ImageRef&, PointL, DWORD, const DrawState&) {
  return 1;
}
int16_t COutputDevice::StretchBlt(const BoundsL&, COutputDevice*, const BoundsL&, DWORD) {
  return 1;
}
int16_t COutputDevice::StretchImage(const BoundsL&, const ImageRef&, const BoundsL&, DWORD,
                                    const DrawState&) {
  return 1;
}
PointL COutputDevice::GetTextExtent(const char*, uint16_t, const DrawState&) {
  return PointL{0, 0};
}
int16_t COutputDevice::GetTextFace(char*, int16_t, const DrawState&) {
  return 0;
}
int16_t COutputDevice::GetTextMetrics(TEXTMETRIC&, const DrawState&) {
  return 0;
}
int16_t COutputDevice::EnumFonts(const char*, FONTENUMPROC, LPARAM) {
  return 0;
}
int16_t COutputDevice::StartDoc(const char*) {
  return 1;
}

void InitFilterExportCapabilities(COutputDevice& device) {
  DeviceCapsBlock& c = device.m_caps;
  // Clears the whole block first, so it must come before the assignments; fields not set below
  // stay 0.
  std::memset(&c, 0, sizeof c);
  c.flags[0] = 0xFF;
  c.flags[1] = 0x07;
  c.flags[2] = 0x0E;
  c.technology = DT_PLOTTER;
  // The figures agree: 25920 dots at 480 per inch are 54 inches, or 1371.6 mm, rounded to 1372.
  c.horzSize = c.vertSize = 1372;
  c.horzRes = c.vertRes = 25920;
  c.logPixelsX = c.logPixelsY = 480;
  c.bitsPixel = 8;
  c.planes = 1;
  c.numColors = 256;
  c.aspectX = c.aspectY = 100;
}

}  // namespace graphics
