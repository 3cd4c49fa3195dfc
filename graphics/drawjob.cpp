/*
 * Draws one path with the context's current fill and line. Prepare has to run first: it takes the
 * attributes from the context, records in m_mask which of them the device draws, may replace the
 * line by an owned one and maps the path to device space. FillStep and LineStep then each choose
 * between the device, the software clipper and the attribute's own painting. When the device draws
 * one half, the other is passed as invisible so that it is not drawn along with it.
 */
#include "graphics/drawjob.h"

#include <cstdlib>

#include "foundation/alloc.h"
#include "geometry/pathops.h"
#include "graphics/devicecaps.h"
#include "graphics/outputdevice.h"
#include "graphics/rendercontext.h"
#include "graphics/stockattributes.h"

namespace graphics {

using geometry::AffineMatrix;
using geometry::PointL;

// With cloneAllowed false a thin pen is still replaced, but a wide one keeps its widths, since the
// device then scales them by m_penMatrix.
void CDrawJob::AdaptWidePen(bool cloneAllowed) {
  const auto& pen = static_cast<const CWideLineFill&>(*m_line);
  PointL v = {pen.widthX, pen.widthY};
  const CTransformState& t = m_ctx.Transform();
  const AffineMatrix& m =
      (pen.flags & WIDEFLAG_SCALE_WITH_OBJECT) ? t.ObjectToDevice() : t.WorldToDevice();
  geometry::TransformVectors(&v, 1, m);
  // 64-bit: a width of -2^31 read from a file has no 32-bit magnitude.
  const int64_t dx = std::llabs(int64_t{v.x});
  const int64_t dy = std::llabs(int64_t{v.y});
  if (dx < 2 && dy < 2) {
    // Too thin to be a wide line on this device: a cosmetic line of its colour and dash.
    std::unique_ptr<CLineFill> thin =
        foundation::TryNew<CSolidLineFill>(*pen.GetForeColor(), pen.dashStyle);
    if (!thin) return;
    m_ownedLine = std::move(thin);
    m_line = m_ownedLine.get();
    return;
  }
  if (!cloneAllowed || (dx == pen.widthX && dy == pen.widthY)) return;
  std::unique_ptr<CWideLineFill> wide = CloneOf(pen);
  if (!wide) return;  // drawn unadapted
  wide->widthX = geometry::ClampToLong(dx);
  wide->widthY = geometry::ClampToLong(dy);
  m_ownedLine = std::move(wide);
  m_line = m_ownedLine.get();
}

int16_t CDrawJob::Prepare() {
  m_fill = m_ctx.InteriorFill();
  m_line = m_ctx.LineFill();
  COutputDevice* device = m_ctx.Device();
  const bool gathering = (m_ctx.GetFlags() & RCFLAG_GATHER_BOUNDS) != 0;
  // While bounds are gathered for a path the device is not asked, and the mask stays 0.
  if (!(gathering && m_path) && device) m_mask = device->SelectAttributes(m_fill, m_line, 0);
  // The path is in pixels already, so neither pen nor path is mapped.
  if (m_ctx.GetFlags() & RCFLAG_DEVICE_COORDS) return 1;
  const bool native =
      !gathering && (m_mask & 2) && device && HasDevCap(device->m_caps, DEVCAPS_WIDE_LINES);
  if (m_line && m_line->Kind() == LINEFILL_WIDE) {
    AdaptWidePen(!native || gathering);
    if (m_line->Kind() == LINEFILL_WIDE && native) {
      const auto& pen = static_cast<const CWideLineFill&>(*m_line);
      const CTransformState& t = m_ctx.Transform();
      m_penMatrix =
          (pen.flags & WIDEFLAG_SCALE_WITH_OBJECT) ? &t.ObjectToDevice() : &t.WorldToDevice();
    }
  }
  // The first answer was about the original line; the device may draw the replacement, so it is
  // asked again.
  if (!(m_mask & 2) && m_ownedLine && (!gathering || !m_path) && device) {
    m_mask = device->SelectAttributes(m_fill, m_line, 0);
  }
  if (m_path) return m_ctx.Transform().TransformPathToDevice(*m_path) ? 1 : 0;
  return 1;
}

int16_t CDrawJob::DeviceDraw(const CInteriorFill* fill, const CLineFill* line) {
  COutputDevice* device = m_ctx.Device();
  if (!(m_ctx.GetFlags() & RCFLAG_OUTPUT) || !device || !m_path) return 1;
  // The clipper goes before the direct call and gets the same attributes and pen matrix.
  if (m_ctx.SoftwareClipper()) return m_ctx.ClippedDeviceDraw(*m_path, fill, line, m_penMatrix);
  return device->FillPath(*m_path, m_ctx.MakeDrawState(fill, line, m_penMatrix));
}

int16_t CDrawJob::FillStep() {
  if (!m_fill || m_fill->Kind() == FILLKIND_NONE || !m_path ||
      !geometry::HasDrawablePath(*m_path)) {
    return 1;
  }
  if (m_mask & DEVICE_DRAWS_FILL) return DeviceDraw(m_fill, StockInvisibleLine());
  // Solid fills are clipped by the software clipper; other fills paint through the context.
  if (m_ctx.SoftwareClipper() && m_fill->Kind() == FILLKIND_SOLID) {
    return m_ctx.ClippedDeviceDraw(*m_path, m_fill, StockInvisibleLine());
  }
  return m_fill->PaintPath(m_ctx, *m_path);
}

int16_t CDrawJob::LineStep() {
  if (!m_line || m_line->Kind() == LINEFILL_NONE || !m_path) return 1;
  if (m_mask & DEVICE_DRAWS_LINE) return DeviceDraw(StockInvisibleFill(), m_line);
  if (m_ctx.SoftwareClipper() && m_line->Kind() == LINEFILL_SOLID) {
    return m_ctx.ClippedDeviceDraw(*m_path, StockInvisibleFill(), m_line);
  }
  return m_line->StrokePath(m_ctx, *m_path);
}

}  // namespace graphics
