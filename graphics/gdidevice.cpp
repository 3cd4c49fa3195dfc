#include "graphics/gdidevice.h"

#include <algorithm>
#include <vector>

#include "geometry/flatten.h"
#include "geometry/path.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"

namespace graphics {

using geometry::BoundsL;
using geometry::PointL;

namespace {

int16_t ToGdi(int32_t v) {
  return static_cast<int16_t>(std::clamp(v, kGdiCoordMin, kGdiCoordMax));
}

bool IsSolidOrNone(const CInteriorFill* fill) {
  return fill && (fill->Kind() == FILLKIND_SOLID || fill->Kind() == FILLKIND_NONE);
}

}  // namespace

CGdiDevice::CGdiDevice(HDC hdc) : m_hdc(hdc), m_state(AcquireDCState(hdc)) {
  if (m_state) m_caps = m_state->m_caps;
}

CGdiDevice::~CGdiDevice() {
  if (m_state) ReleaseDCState(m_hdc);
}

COutputDevice* CGdiDevice::Clone() const {
  CGdiDevice* copy = foundation::TryNewShared<CGdiDevice>(m_hdc);
  if (!copy) return nullptr;
  copy->m_flags = m_flags;
  copy->m_clipRegion = m_clipRegion;
  return copy;
}

void CGdiDevice::SetClipRegion(HRGN region) {
  m_clipRegion = region;
  if (m_state) m_state->SelectClipRgn(region);
}

BOOL CGdiDevice::ScrollDC(int16_t dx, int16_t dy, const RECT* scroll, const RECT* clip, HRGN update,
                          RECT* updateRect) {
  if (!m_state) return FALSE;
  return ::ScrollDC(m_hdc, dx, dy, scroll, clip, update, updateRect);
}

bool CGdiDevice::CanBrush(const CInteriorFill* fill) const {
  if (!fill) return false;
  if (IsSolidOrNone(fill)) return true;
  if (fill->Kind() != FILLKIND_PATTERN) return false;
  const auto& pattern = static_cast<const CPatternFill&>(*fill);
  if (pattern.GetDeviceHatch() > 5) return false;
  // A hatched brush keeps the hatch in device pixels: only metafiles and opaque display
  // hatches may use one.
  if (m_caps.technology == DT_METAFILE) return true;
  return m_caps.technology == DT_RASDISPLAY && (pattern.Flags() & PATTERNFLAG_OPAQUE);
}

bool CGdiDevice::CanPen(const CLineFill* line) {
  if (!line) return false;
  if (line->Kind() == LINEFILL_NONE) return true;
  if (line->Kind() != LINEFILL_SOLID) return false;
  const int16_t dash = static_cast<const CSolidLineFill&>(*line).DashStyle();
  return dash >= 0 && dash <= 4;
}

uint16_t CGdiDevice::SelectAttributes(const CInteriorFill* fill, const CLineFill* line,
                                      int16_t combined) {
  if (!m_state) return 0;
  if (combined) {
    const bool fillNone = fill && fill->Kind() == FILLKIND_NONE;
    const bool lineNone = line && line->Kind() == LINEFILL_NONE;
    const bool fillSolid = fill && fill->Kind() == FILLKIND_SOLID;
    if (fillSolid && lineNone) return 3;
    if (fillNone && lineNone) return 3;
    if (fillSolid && line && line->Kind() == LINEFILL_SOLID &&
        static_cast<const CSolidLineFill&>(*line).DashStyle() == 0 &&
        EqualColorSpecs(*fill->GetForeColor(), *line->GetForeColor())) {
      return 3;
    }
    return 0;
  }
  uint16_t mask = 0;
  if (CanBrush(fill)) mask |= DEVICE_DRAWS_FILL;
  if (CanPen(line)) mask |= DEVICE_DRAWS_LINE;
  return mask;
}

void CGdiDevice::RealizeAttributes(const CInteriorFill* fill, const CLineFill* line, bool withBrush,
                                   const DrawState& state) {
  LOGPEN pen = {PS_NULL, {0, 0}, 0};
  if (CanPen(line) && line->Kind() == LINEFILL_SOLID) {
    const auto& solid = static_cast<const CSolidLineFill&>(*line);
    pen.lopnStyle = static_cast<UINT>(solid.DashStyle());
    pen.lopnColor = ColorToCOLORREF(solid.GetForeColor()[0]);
    m_state->SetBkMode(solid.DashStyle() == 0 ? OPAQUE : TRANSPARENT);
  }
  m_state->SelectPen(pen);
  LOGBRUSH brush = {BS_NULL, 0, 0};
  if (withBrush && fill && CanBrush(fill)) {
    if (fill->Kind() == FILLKIND_SOLID) {
      brush = {BS_SOLID, ColorToCOLORREF(*fill->GetForeColor()), 0};
    } else if (fill->Kind() == FILLKIND_PATTERN) {
      const auto& pattern = static_cast<const CPatternFill&>(*fill);
      brush = {BS_HATCHED, ColorToCOLORREF(*pattern.GetForeColor()),
               static_cast<int16_t>(pattern.GetDeviceHatch())};
      SetDeviceBkColor(ColorToCOLORREF(*pattern.GetBackColor()), *m_state);
      m_state->SetBkMode(OPAQUE);
    }
  }
  m_state->SelectBrush(brush);
  m_state->SetPolyFillMode(state.fillRule == 2 ? WINDING : ALTERNATE);
  m_state->SetROP2(state.rop2);
}

int16_t CGdiDevice::FillPath(const geometry::Path& path, const DrawState& state) {
  if (!m_state) return 0;
  RealizeAttributes(state.fill, state.line, true, state);
  std::vector<POINT> polygonPoints;
  std::vector<int16_t> polygonCounts;
  for (uint16_t i = 0; i < path.count(); ++i) {
    const geometry::PathPiece* piece = path.piece(i);
    if (!piece) continue;
    geometry::PointList list;
    if (!geometry::AppendFlattenedPathPiece(list, *piece) || list.count == 0) continue;
    std::vector<POINT> points(list.count);
    for (uint16_t k = 0; k < list.count; ++k) points[k] = {ToGdi(list[k].x), ToGdi(list[k].y)};
    if (geometry::IsClosedPiece(*piece)) {
      polygonPoints.insert(polygonPoints.end(), points.begin(), points.end());
      polygonCounts.push_back(static_cast<int16_t>(points.size()));
    } else {
      Polyline(m_hdc, points.data(), static_cast<int>(points.size()));
    }
  }
  if (!polygonCounts.empty()) {
    PolyPolygon(m_hdc, polygonPoints.data(), polygonCounts.data(),
                static_cast<int>(polygonCounts.size()));
  }
  return 1;
}

int16_t CGdiDevice::DrawPolyline(const PointL* points, uint16_t count, int16_t fill,
                                 const DrawState& state) {
  if (!m_state || count == 0) return 0;
  std::vector<POINT> gdi(count);
  for (uint16_t k = 0; k < count; ++k) gdi[k] = {ToGdi(points[k].x), ToGdi(points[k].y)};
  if (fill) {
    // A filled band has no outline of its own.
    RealizeAttributes(state.fill, nullptr, true, state);
    return Polygon(m_hdc, gdi.data(), count) ? 1 : 0;
  }
  RealizeAttributes(state.fill, state.line, false, state);
  return Polyline(m_hdc, gdi.data(), count) ? 1 : 0;
}

int16_t CGdiDevice::FillRect(const BoundsL& rect, const DrawState& state) {
  if (!m_state || !state.fill || geometry::IsRectEmptyL(rect)) return 0;
  const LOGBRUSH brush = {BS_SOLID, ColorToCOLORREF(*state.fill->GetForeColor()), 0};
  m_state->SelectBrush(brush);
  const int16_t l = ToGdi(rect.left), t = ToGdi(rect.top);
  const int16_t r = ToGdi(rect.right), b = ToGdi(rect.bottom);
  // The rectangle's right and bottom edges are painted too.
  return ::PatBlt(m_hdc, l, t, r - l + 1, b - t + 1, PATCOPY) ? 1 : 0;
}

ColorSpec CGdiDevice::GetPixel(PointL point) {
  ColorSpec c;
  SetColorFromCOLORREF(::GetPixel(m_hdc, ToGdi(point.x), ToGdi(point.y)), c);
  return c;
}

void CGdiDevice::SetPixel(PointL point, const ColorSpec& color) {
  if (!geometry::IsInDeviceRange(point)) return;
  ::SetPixel(m_hdc, point.x, point.y, ColorToCOLORREF(color));
}

BoundsL CGdiDevice::GetClipBounds() {
  RECT r;
  if (!m_state || GetClipBox(m_hdc, &r) == ERROR) return kFullClipBounds;
  return {r.left, r.top, r.right - 1, r.bottom - 1};
}

}  // namespace graphics
