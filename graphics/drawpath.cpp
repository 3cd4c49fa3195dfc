// Drawing a path through a render context: the order of line style, fill, line and line
// ends; the draw job that asks the device which attributes it draws itself and adapts wide
// pens to the device; bounds gathering without output; and the convenience operations
// that draw one-piece paths.
#include <cmath>
#include <cstdlib>
#include <new>

#include "geometry/path.h"
#include "geometry/pathops.h"
#include "geometry/pieceends.h"
#include "graphics/arcpoints.h"
#include "graphics/devicecaps.h"
#include "graphics/outputdevice.h"
#include "graphics/rendercontext.h"
#include "graphics/stockattributes.h"

namespace graphics {

using geometry::AffineMatrix;
using geometry::BoundsL;
using geometry::Path;
using geometry::PathPiece;
using geometry::PointL;

namespace {

// FillPath takes the path alone, so the rest of the drawing is left in the device's fields. They
// keep their values between calls and are therefore set again before each FillPath here. Without a
// fill the rule is 1.
void SetDeviceState(COutputDevice& device, CRenderContext& ctx, const CInteriorFill* fill,
                    const CLineFill* line, const AffineMatrix* penMatrix) {
  device.m_interiorFill = const_cast<CInteriorFill*>(fill);
  device.m_lineFill = const_cast<CLineFill*>(line);
  device.m_penMatrix = penMatrix;
  device.m_rop2 = ctx.RasterOp();
  device.m_fillRule = static_cast<int16_t>(fill ? fill->FillRule() : 1);
  device.m_context = &ctx;
}

}  // namespace

// The record of one fill-and-line drawing: the attributes to use (the line fill possibly
// a private replacement adapted to the device) and who draws what.
class DrawJob {
 public:
  DrawJob(CRenderContext& ctx, Path* path) : m_ctx(ctx), m_path(path) {}
  ~DrawJob() = default;

  // Has to run before the steps, which rely on the attributes, mask and pen matrix it sets.
  int16_t Prepare();
  int16_t FillStep();
  int16_t LineStep();
  int16_t DeviceDraw(const CInteriorFill* fill, const CLineFill* line);

  const CLineFill* Line() const { return m_line; }
  uint16_t Mask() const { return m_mask; }

 private:
  void AdaptWidePen(bool cloneAllowed);

  CRenderContext& m_ctx;
  Path* m_path;
  const CInteriorFill* m_fill = nullptr;
  const CLineFill* m_line = nullptr;
  // Keeps a replacement line alive as long as the job; m_line points to it once one is made,
  // otherwise to the context's own line.
  std::unique_ptr<CLineFill> m_ownedLine;
  // Null unless the device draws a wide pen itself. It then points at a matrix of the context,
  // which must not change until the drawing is done.
  const AffineMatrix* m_penMatrix = nullptr;
  // As answered by SelectAttributes: 1 for the fill, 2 for the line, 3 for both. At 0 the
  // attributes paint themselves.
  uint16_t m_mask = 0;
};

// Replaces m_line when its mapped width calls for it: a pen under 2 pixels on both axes becomes a
// solid line, any other is copied with its widths in device units if cloneAllowed. When memory
// runs out the original line stays in use.
void DrawJob::AdaptWidePen(bool cloneAllowed) {
  const auto& pen = static_cast<const CWideLineFill&>(*m_line);
  PointL v = {pen.widthX, pen.widthY};
  const AffineMatrix& m = (pen.flags & WIDEFLAG_SCALE_WITH_OBJECT) ? m_ctx.ObjectToDeviceMatrix()
                                                                   : m_ctx.WorldToDeviceMatrix();
  geometry::TransformVectors(&v, 1, m);
  // 64-bit: a width of -2^31 read from a file has no 32-bit magnitude.
  const int64_t dx = std::llabs(int64_t{v.x});
  const int64_t dy = std::llabs(int64_t{v.y});
  // A 20 unit pen at a scale of 0.05 maps to 1 by 1 and is replaced; one that maps to 1 by 3 stays
  // wide.
  if (dx < 2 && dy < 2) {
    // Too thin to be a wide line on this device: a cosmetic line of its colour and dash.
    std::unique_ptr<CLineFill> thin(new (std::nothrow)
                                        CSolidLineFill(*pen.GetForeColor(), pen.dashStyle));
    if (!thin) return;
    m_ownedLine = std::move(thin);
    m_line = m_ownedLine.get();
    return;
  }
  if (!cloneAllowed || (dx == pen.widthX && dy == pen.widthY)) return;
  std::unique_ptr<CLineFill> copy = pen.Clone();
  if (!copy) return;  // drawn unadapted
  auto& wide = static_cast<CWideLineFill&>(*copy);
  wide.widthX = geometry::ClampToLong(dx);
  wide.widthY = geometry::ClampToLong(dy);
  m_ownedLine = std::move(copy);
  m_line = m_ownedLine.get();
}

// Asks the device, then adapts the line, then maps the path in place. The order matters: the
// device's answer decides whether a wide pen keeps its own widths.
int16_t DrawJob::Prepare() {
  m_fill = m_ctx.InteriorFill();
  m_line = m_ctx.LineFill();
  COutputDevice* device = m_ctx.Device();
  const bool gathering = (m_ctx.GetFlags() & RCFLAG_GATHER_BOUNDS) != 0;
  if (!(gathering && m_path) && device) m_mask = device->SelectAttributes(m_fill, m_line, 0);
  // In device coordinates the path is in pixels already; mapping it again would displace it.
  if (m_ctx.GetFlags() & RCFLAG_DEVICE_COORDS) return 1;
  // If the device draws wide lines itself, the pen keeps its widths and m_penMatrix tells the
  // device how to scale them. Copying the pen with scaled widths as well would apply the scale
  // twice.
  const bool native =
      !gathering && (m_mask & 2) && device && HasDevCap(device->m_caps, DEVCAPS_WIDE_LINES);
  if (m_line && m_line->Kind() == LINEFILL_WIDE) {
    AdaptWidePen(!native || gathering);
    // Tested again because AdaptWidePen may have put in a solid line, which gets no pen matrix.
    if (m_line->Kind() == LINEFILL_WIDE && native) {
      const auto& pen = static_cast<const CWideLineFill&>(*m_line);
      m_penMatrix = (pen.flags & WIDEFLAG_SCALE_WITH_OBJECT) ? &m_ctx.ObjectToDeviceMatrix()
                                                             : &m_ctx.WorldToDeviceMatrix();
    }
  }
  // The first answer was about the original line, and the device may be able to draw the
  // replacement.
  if (!(m_mask & 2) && m_ownedLine && (!gathering || !m_path) && device) {
    m_mask = device->SelectAttributes(m_fill, m_line, 0);
  }
  if (m_path) return m_ctx.TransformPathToDevice(*m_path) ? 1 : 0;
  return 1;
}

int16_t DrawJob::DeviceDraw(const CInteriorFill* fill, const CLineFill* line) {
  COutputDevice* device = m_ctx.Device();
  if (!(m_ctx.GetFlags() & RCFLAG_OUTPUT) || !device || !m_path) return 1;
  SetDeviceState(*device, m_ctx, fill, line, m_penMatrix);
  return device->FillPath(*m_path);
}

// Having nothing to fill counts as success, so the line is still drawn.
int16_t DrawJob::FillStep() {
  if (!m_fill || m_fill->Kind() == FILLKIND_NONE || !m_path ||
      !geometry::HasDrawablePath(*m_path)) {
    return 1;
  }
  if (m_mask & 1) return DeviceDraw(m_fill, StockInvisibleLine());
  COutputDevice* device = m_ctx.Device();
  if (device) SetDeviceState(*device, m_ctx, m_fill, m_line, nullptr);
  // The fill's own painting is only used by the device's defaults; a const fill paints
  // through the same interface as one the caller owns.
  return const_cast<CInteriorFill*>(m_fill)->PaintPath(m_ctx, *m_path);
}

int16_t DrawJob::LineStep() {
  if (!m_line || m_line->Kind() == LINEFILL_NONE || !m_path) return 1;
  if (m_mask & 2) return DeviceDraw(StockInvisibleFill(), m_line);
  COutputDevice* device = m_ctx.Device();
  // The device does not draw this line, so Prepare has not set a pen matrix and null is passed.
  if (device) SetDeviceState(*device, m_ctx, m_fill, m_line, nullptr);
  return const_cast<CLineFill*>(m_line)->StrokePath(m_ctx, *m_path);
}

// Works in one of three ways: it gathers bounds, makes one device call for both attributes, or
// runs the fill and line steps separately. The path is left in device space.
int16_t CRenderContext::DrawFillAndLine(Path& path, bool lineFirst) {
  DrawJob job(*this, &path);
  const int16_t prepared = job.Prepare();
  // A wide line reaches beyond its path, so its stroke is run to account for that; otherwise the
  // bounds of the path itself are added.
  if (m_flags & RCFLAG_GATHER_BOUNDS) {
    const CLineFill* line = job.Line();
    if (line && line->Kind() == LINEFILL_WIDE) {
      return const_cast<CLineFill*>(line)->StrokePath(*this, path);
    }
    BoundsL b = geometry::kEmptyBounds;
    geometry::GetPathBounds(b, path);
    AddBounds(b);
    return prepared;
  }
  // One device call draws both, so neither lineFirst nor the pen's order flag has an effect here.
  if (job.Mask() == 3) return job.DeviceDraw(m_interiorFill, job.Line());
  const CLineFill* line = job.Line();
  // The pen's flag reverses the requested order; it does not force the line first. If lineFirst
  // was true, the fill now comes first.
  if (line && line->Kind() == LINEFILL_WIDE &&
      (static_cast<const CWideLineFill*>(line)->flags & WIDEFLAG_STROKE_FIRST)) {
    lineFirst = !lineFirst;
  }
  if (lineFirst) {
    if (!job.LineStep()) return 0;
    return job.FillStep();
  }
  if (!job.FillStep()) return 0;
  return job.LineStep();
}

// Works on a copy, so the caller's path stays unmapped. The plain style stands in while ApplyStyle
// runs: a DrawPath made by the style on this context then finds nothing to style, and the
// recursion ends.
int16_t CRenderContext::DrawStyledLine(Path& path) {
  if (!m_lineStyle || m_lineStyle->Kind() == LINESTYLE_PLAIN) return 1;
  Path copy;
  geometry::CopyPath(path, copy);
  // Checked before the context is changed, so this return has nothing to restore.
  for (uint16_t i = 0; i < copy.count(); ++i) {
    if (!copy.piece(i)) return 0;
  }
  const CLineStyle* style = m_lineStyle;
  // The ownership bit belongs to the style it describes: it is cleared while the stock style is in
  // place and set again together with the old pointer.
  const uint8_t owned = m_owned & RCOWN_LINE_STYLE;
  m_lineStyle = StockPlainStyle();
  m_owned &= static_cast<uint8_t>(~RCOWN_LINE_STYLE);
  const int16_t result = const_cast<CLineStyle*>(style)->ApplyStyle(*this, copy);
  m_lineStyle = style;
  m_owned |= owned;
  UpdateMatrices();
  return result;
}

int16_t CRenderContext::DrawPathLineEnds() {
  if (!m_lineEnds || !(m_flags & RCFLAG_LINE_ENDS)) return 1;
  // Passed as a copy, since a DrawPath made while the ends are drawn can overwrite m_placement.
  const LineEndPlacement placement = m_placement;
  return const_cast<CLineEnds*>(m_lineEnds)->DrawEnds(*this, placement, m_lineFill);
}

// Runs the whole drawing once with output off and identity matrices, so that style, stroke and
// line ends all count towards the bounds. The copy protects the caller's path from the mapping in
// DrawFillAndLine. RCFLAG_GATHER_BOUNDS must still be set on entry, or the steps would not gather.
void CRenderContext::GatherPathBounds(Path& path) {
  const BoundsL deviceClip = m_deviceClip;
  const BoundsL worldClip = m_worldClip;
  const int16_t clipOrigin = m_clipOrigin;
  const uint16_t output = m_flags & RCFLAG_OUTPUT;
  m_flags &= static_cast<uint16_t>(~RCFLAG_OUTPUT);
  Path copy;
  geometry::CopyPath(path, copy);
  const AffineMatrix view = m_view;
  const AffineMatrix device = m_deviceMatrix;
  // Device space becomes world space, so the bounds come out in world units.
  SetViewMatrix(geometry::kIdentityMatrix);
  SetDeviceMatrix(geometry::kIdentityMatrix);
  m_deviceClip = kFullWorldClip;
  m_worldClip = kFullWorldClip;
  DrawStyledLine(copy);
  DrawFillAndLine(copy, false);
  m_deviceClip = kFullWorldClip;
  m_worldClip = kFullWorldClip;
  DrawPathLineEnds();
  SetViewMatrix(view);
  SetDeviceMatrix(device);
  // Restored after the matrix setters, so that anything those do to the clips is overwritten.
  m_deviceClip = deviceClip;
  m_worldClip = worldClip;
  m_clipOrigin = clipOrigin;
  m_flags |= output;
}

// Draws in up to two passes: bounds without output, then the real drawing. Without output or
// device the second pass is skipped and the result is 1. The second pass maps the path in place
// unless device coordinates are on, so the caller's path is changed afterwards.
int16_t CRenderContext::DrawPath(Path& path) {
  const bool gathering = (m_flags & RCFLAG_GATHER_BOUNDS) != 0;
  const bool ends =
      (m_flags & RCFLAG_LINE_ENDS) && m_lineEnds && m_lineEnds->Kind() != LINEENDS_NONE;
  UpdateMatrices();
  // Line styles and line ends can call back into this method; depth 1 marks the outermost call.
  ++m_depth;
  if (ends) {
    geometry::PieceEnds pe;
    geometry::GetPathEnds(path, pe);
    // Taken before the path is mapped, so the ends are in the path's own coordinates.
    m_placement = {pe.startAngle, pe.endAngle, pe.start, pe.end};
  }
  bool clearedGathering = false;
  if (gathering) {
    // A nested call, at depth 2 or more, adds to the bounds gathered so far instead of starting
    // again.
    if (m_depth == 1) ResetBounds();
    GatherPathBounds(path);
    // With the flag still set, DrawFillAndLine would gather again instead of drawing.
    m_flags &= static_cast<uint16_t>(~RCFLAG_GATHER_BOUNDS);
    clearedGathering = true;
  }
  int16_t result = 1;
  if ((m_flags & RCFLAG_OUTPUT) && m_device) {
    BoundsL extent = geometry::kEmptyBounds;
    if (!(m_flags & RCFLAG_DEVICE_COORDS)) geometry::GetPathBounds(extent, path);
    const int16_t pushed = PushBounds(extent);
    if (m_flags & RCFLAG_OVERLAP_PASS) {
      // Front to back: ends, then stroke and fill, then the style's copy underneath.
      // The fill and line map the path to device space in place, so the style's copy is
      // taken first: drawn from the mapped path it would be mapped twice.
      Path styleSource;
      const bool styled = m_lineStyle && m_lineStyle->Kind() != LINESTYLE_PLAIN;
      if (styled) geometry::CopyPath(path, styleSource);
      if (ends) result = DrawPathLineEnds();
      if (result) result = DrawFillAndLine(path, true);
      if (result && styled) result = DrawStyledLine(styleSource);
    } else {
      // The style comes first because it copies the path while that is still unmapped;
      // DrawFillAndLine then maps it.
      result = DrawStyledLine(path);
      if (result) result = DrawFillAndLine(path, false);
      if (result && ends) result = DrawPathLineEnds();
    }
    if (pushed) PopBounds();
  }
  if (clearedGathering) m_flags |= RCFLAG_GATHER_BOUNDS;
  if (m_depth > 0) --m_depth;
  return result;
}

// Convenience operations: one temporary piece each.

namespace {

// Draws the one piece of a temporary path that build fills; 0 when memory runs out or build
// refuses.
template <typename Build>
int16_t DrawOnePiece(CRenderContext& ctx, Build build) {
  // The path lives for this one call, so it does no harm that DrawPath maps it in place.
  geometry::TempPath temp;
  if (!geometry::InitTempPath(temp) || !build(temp.piece())) return 0;
  return ctx.DrawPath(temp.path);
}

}  // namespace

int16_t CRenderContext::DrawRectangle(const BoundsL& rect) {
  return DrawOnePiece(*this, [&](PathPiece& piece) {
    geometry::InitPathPieceFromRect(geometry::PIECE_RECT, rect, piece);
    piece.closed = 1;
    return true;
  });
}

int16_t CRenderContext::DrawPolyline(const PointL* points, uint16_t count, bool closed) {
  return DrawOnePiece(*this, [&](PathPiece& piece) {
    geometry::InitPathPieceFromPoints(geometry::PIECE_POLYLINE, points, count, closed ? 1 : 0, 0, 0,
                                      piece);
    return true;
  });
}

int16_t CRenderContext::DrawArcThroughPoints(PointL start, PointL middle, PointL end) {
  return DrawOnePiece(*this, [&](PathPiece& piece) {
    piece.kind = geometry::PIECE_BEZIER;
    piece.degree = 3;
    if (!ArcThroughPoints(piece.points, start, end, middle, false, false, false)) return false;
    // Two points are the straight line that degenerate input gives.
    if (piece.points.count == 2) piece.kind = geometry::PIECE_POLYLINE;
    return true;
  });
}

int16_t CRenderContext::DrawArc(const BoundsL& rect, PointL start, PointL end, int16_t closed,
                                int16_t pie) {
  return DrawOnePiece(*this, [&](PathPiece& piece) {
    geometry::InitArcPathPiece(rect, start, end, closed, 0, pie, piece);
    return true;
  });
}

int16_t CRenderContext::DrawBezier(const PointL* points, uint16_t count, bool closed) {
  return DrawOnePiece(*this, [&](PathPiece& piece) {
    geometry::InitPathPieceFromPoints(geometry::PIECE_BEZIER, points, count, closed ? 1 : 0, 3, 0,
                                      piece);
    return true;
  });
}

int16_t CRenderContext::DrawSpline(const PointL* points, uint16_t count) {
  return DrawOnePiece(*this, [&](PathPiece& piece) {
    geometry::InitSplinePathPiece(geometry::PIECE_SPLINE, points, count, 0, 0, piece);
    return true;
  });
}

// Uses another kind of curve than DrawSpline, so it is not the same curve with its ends joined.
int16_t CRenderContext::DrawClosedSpline(const PointL* points, uint16_t count) {
  return DrawOnePiece(*this, [&](PathPiece& piece) {
    geometry::InitSplinePathPiece(geometry::PIECE_CURVE_THROUGH, points, count, 1, 0, piece);
    return true;
  });
}

int16_t CRenderContext::DrawEllipse(const BoundsL& rect) {
  return DrawOnePiece(*this, [&](PathPiece& piece) {
    geometry::InitPathPieceFromRect(geometry::PIECE_ELLIPSE, rect, piece);
    return true;
  });
}

// Draws the ellipse in the circle's bounding square: centre (10, 20) and radius 5 give 5, 15, 15,
// 25. The edges are computed in 64 bits and then limited to 32, so a circle near the coordinate
// limit does not wrap round.
int16_t CRenderContext::DrawCircle(PointL c, int32_t radius) {
  if (radius < 0) radius = -radius;
  return DrawEllipse(
      {geometry::ClampToLong(int64_t{c.x} - radius), geometry::ClampToLong(int64_t{c.y} - radius),
       geometry::ClampToLong(int64_t{c.x} + radius), geometry::ClampToLong(int64_t{c.y} + radius)});
}

int16_t CRenderContext::DrawCircleOnDiameter(PointL a, PointL b) {
  // The sum of two large coordinates can exceed 32 bits. Points (0, 0) and (6, 8) give the centre
  // (3, 4), a distance of 10 and a radius of 5.
  const PointL centre = {static_cast<int32_t>((int64_t{a.x} + b.x) / 2),
                         static_cast<int32_t>((int64_t{a.y} + b.y) / 2)};
  const double d = std::hypot(static_cast<double>(b.x) - a.x, static_cast<double>(b.y) - a.y);
  return DrawCircle(centre, geometry::RoundToLong(d / 2));
}

int16_t CRenderContext::DrawCircleThroughPoints(PointL a, PointL b, PointL c) {
  BoundsL square;
  CircleRectThroughPoints(square, a, b, c);
  return DrawEllipse(square);
}

int16_t CRenderContext::DrawRoundRect(const BoundsL& rect, int32_t radiusX, int32_t radiusY) {
  return DrawOnePiece(*this, [&](PathPiece& piece) {
    geometry::InitRoundRectPathPiece(geometry::PIECE_ROUNDRECT, rect, {radiusX, radiusY}, piece);
    return true;
  });
}

int16_t CRenderContext::DrawRegularPolygon(PointL centre, PointL first, uint16_t sides) {
  return DrawOnePiece(*this, [&](PathPiece& piece) {
    // A refusal by the setter makes DrawOnePiece return 0 before anything is drawn.
    return geometry::SetRegularPolygonPathPiece(centre, first, sides, 0, piece);
  });
}

int16_t CRenderContext::DrawStar(PointL centre, PointL first, uint16_t points,
                                 int32_t innerRadius) {
  return DrawOnePiece(*this, [&](PathPiece& piece) {
    return geometry::SetStarPathPiece(centre, first, points, innerRadius, piece);
  });
}

// Fills without an outline by exchanging the context's line and fill for one drawing. A null fill
// keeps the current one.
int16_t CRenderContext::FillRectangle(const BoundsL& rect, const CInteriorFill* fill) {
  const CLineFill* savedLine = m_lineFill;
  const CInteriorFill* savedFill = m_interiorFill;
  // The borrowed attributes must not count as objects the context owns, so the bits are cleared
  // with the exchange and come back with the old pointers.
  const uint8_t savedOwned = m_owned & (RCOWN_LINE_FILL | RCOWN_INTERIOR_FILL);
  m_owned &= static_cast<uint8_t>(~(RCOWN_LINE_FILL | RCOWN_INTERIOR_FILL));
  m_lineFill = StockInvisibleLine() ? StockInvisibleLine() : StockBlackLine();
  if (fill) m_interiorFill = fill;
  const int16_t result = DrawRectangle(rect);
  m_lineFill = savedLine;
  m_interiorFill = savedFill;
  m_owned |= savedOwned;
  return result;
}

namespace {
// Runs a feedback drawing with R2_NOT and the given attributes, then restores them.
template <typename Draw>
int16_t WithFeedback(CRenderContext& ctx, const CLineFill* line, Draw draw) {
  const CLineFill* savedLine = ctx.LineFill();
  const CInteriorFill* savedFill = ctx.InteriorFill();
  const int16_t savedRop = ctx.RasterOp();
  // Borrowed for the call: the context's own objects stay where they are.
  std::unique_ptr<CLineFill> keepLine;
  std::unique_ptr<CInteriorFill> keepFill;
  if (ctx.OwnershipBits() & RCOWN_LINE_FILL) keepLine = savedLine->Clone();
  if (ctx.OwnershipBits() & RCOWN_INTERIOR_FILL) keepFill = savedFill->Clone();
  // R2_NOT inverts the pixels already there, so the same feedback drawn a second time removes it,
  // and the colours of line and fill do not matter.
  ctx.SetRasterOp(R2_NOT);
  ctx.SetLineFill(line, false);
  const CInteriorFill* fill = StockSolidFill2() ? StockSolidFill2() : StockSolidFill();
  ctx.SetInteriorFill(fill, false);
  const int16_t result = draw();
  ctx.SetRasterOp(savedRop);
  ctx.SetLineFill(keepLine ? keepLine.get() : savedLine, keepLine != nullptr);
  ctx.SetInteriorFill(keepFill ? keepFill.get() : savedFill, keepFill != nullptr);
  return result;
}
}  // namespace

int16_t CRenderContext::DrawFeedbackPolyline(const PointL* points, uint16_t count, bool closed) {
  return WithFeedback(*this, StockBlackLine(), [&] { return DrawPolyline(points, count, closed); });
}

int16_t CRenderContext::DrawFeedbackRect(const BoundsL& rect) {
  // An outline would be drawn over the edge of the inverted interior and could invert those pixels
  // back.
  const CLineFill* line = StockInvisibleLine() ? StockInvisibleLine() : StockBlackLine();
  return WithFeedback(*this, line, [&] { return DrawRectangle(rect); });
}

}  // namespace graphics
