#include "graphics/outputdevice.h"

#include <memory>
#include <new>
#include <vector>

#include "geometry/flatten.h"
#include "geometry/slicesinks.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "graphics/pathcollection.h"

namespace graphics {

namespace {

// Device pixels: flattened to within one pixel.
constexpr geometry::FlattenParams kDeviceFlattening{false, false, 1};

int16_t FillRectThunk(void* device, const BoundsL* rect) {
  return static_cast<COutputDevice*>(device)->FillRect(*rect);
}

int16_t FillBandThunk(void* device, const PointL* points, uint16_t count) {
  return static_cast<COutputDevice*>(device)->DrawPolyline(points, count, 1);
}

}  // namespace

COutputDevice::COutputDevice() = default;

COutputDevice* COutputDevice::Clone() const {
  COutputDevice* copy = new (std::nothrow) COutputDevice(*this);
  if (copy) copy->m_refCount = 0;
  return copy;
}

uint16_t COutputDevice::SelectAttributes(const CInteriorFill*, const CLineFill*, int16_t) {
  return 0;
}

int16_t COutputDevice::DrawPolyline(const PointL* points, uint16_t count, int16_t fill) {
  if (!points || count == 0) return 0;
  if (fill) {
    const geometry::PolygonView polygon{points, count};
    return geometry::SlicePolygonsToRects(FillRectThunk, this, m_fillRule == 2 ? 1 : 0, 1,
                                          {&polygon, 1});
  }
  if (!m_lineFill || m_lineFill->Kind() != LINEFILL_SOLID || !m_context) return 1;
  geometry::Path path;
  geometry::PathPiece* piece = geometry::AddPathPiece(path);
  if (!piece) return 0;
  geometry::InitPathPieceFromPoints(geometry::PIECE_POLYLINE, points, count, 0, 0, 0, *piece);
  if (piece->points.count != count) return 0;
  return m_lineFill->StrokePath(*m_context, path);
}

int16_t COutputDevice::FillPath(geometry::Path& path) {
  geometry::PolygonSet set;
  for (const auto& p : path.pieces) {
    if (!p) continue;
    geometry::PointList* polygon = geometry::AddPolygon(set);
    if (!polygon || !geometry::AppendFlattenedPathPiece(*polygon, *p, kDeviceFlattening)) return 0;
  }
  const std::vector<geometry::PolygonView> polygons = geometry::ViewsOf(set);
  if (polygons.size() != set.polygons.size()) return 0;
  return geometry::SlicePolygonsToBands(FillBandThunk, this, m_fillRule == 2 ? 1 : 0, 1, polygons);
}

int16_t COutputDevice::PlayMetafile(HMETAFILE, const BoundsL&) {
  return 0;
}

int16_t COutputDevice::DrawPieces(PathCollection& pieces) {
  geometry::Path path;
  if (!FlattenPathCollection(path, false, kDeviceFlattening, pieces)) return 0;
  return FillPath(path);
}

int16_t COutputDevice::FillRect(const BoundsL& rect) {
  if (!m_interiorFill) return 0;
  const ColorSpec* fore = m_interiorFill->GetForeColor();
  ColorSpec color = fore ? *fore : MakeRgbColor(255, 255, 255);
  for (int64_t y = rect.top; y <= rect.bottom; ++y)
    for (int64_t x = rect.left; x <= rect.right; ++x)
      SetPixel(PointL{int32_t(x), int32_t(y)}, color);
  return 1;
}

int16_t COutputDevice::TextOut(const char*, uint16_t, PointL) {
  return 0;
}
int16_t COutputDevice::PushClip(PathCollection&) {
  return 0;
}
HBITMAP COutputDevice::CreateCompatibleBitmap(int16_t, int16_t) {
  return 0;
}
int16_t COutputDevice::PatBlt(const BoundsL&, DWORD) {
  return 0;
}
ColorSpec COutputDevice::GetPixel(PointL) {
  return MakeRgbColor(255, 255, 255);
}
void COutputDevice::SetPixel(PointL, const ColorSpec&) {}
int16_t COutputDevice::BitBlt(const BoundsL&, COutputDevice*, PointL, DWORD) {
  return 1;
}
int16_t COutputDevice::DrawImage(const BoundsL&, const ImageRef&, PointL) {
  return 1;
}
int16_t COutputDevice::StretchBlt(const BoundsL&, COutputDevice*, const BoundsL&, DWORD) {
  return 1;
}
int16_t COutputDevice::StretchImage(const BoundsL&, const ImageRef&, const BoundsL&) {
  return 1;
}
PointL COutputDevice::GetTextExtent(const char*, uint16_t) {
  return PointL{0, 0};
}
int16_t COutputDevice::GetTextFace(char*, int16_t) {
  return 0;
}
int16_t COutputDevice::GetTextMetrics(TEXTMETRIC&) {
  return 0;
}
int16_t COutputDevice::EnumFonts(const char*, FONTENUMPROC, LPARAM) {
  return 0;
}
int16_t COutputDevice::StartDoc(const char*) {
  return 1;
}

}  // namespace graphics
