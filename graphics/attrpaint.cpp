// Painting by the attribute objects themselves, for devices that cannot draw them: solid
// interiors cut into rectangles, one-pixel lines walked pixel by pixel along their dash
// pattern, wide lines as filled segment outlines, line-end shapes and custom line styles
// drawn back through the render context.
#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "geometry/flatten.h"
#include "geometry/path.h"
#include "geometry/pathops.h"
#include "geometry/polygonset.h"
#include "geometry/slicesinks.h"
#include "graphics/interiorfill.h"
#include "graphics/lineends.h"
#include "graphics/linefill.h"
#include "graphics/linestyle.h"
#include "graphics/outputdevice.h"
#include "graphics/rendercontext.h"
#include "graphics/stockattributes.h"

namespace graphics {

using geometry::AffineMatrix;
using geometry::BoundsL;
using geometry::Path;
using geometry::PathPiece;
using geometry::PointL;
using geometry::PointList;

namespace {

// The polygons (or polylines) of a device-space path, one list per piece.
struct FlatPath {
  geometry::PolygonSet set;
  std::vector<bool> closed;

  bool Build(const Path& path) {
    for (uint16_t i = 0; i < path.count(); ++i) {
      const PathPiece* piece = path.piece(i);
      if (!piece) continue;
      PointList* polygon = geometry::AddPolygon(set);
      if (!polygon || !geometry::AppendFlattenedPathPiece(*polygon, *piece)) return false;
      closed.push_back(geometry::IsClosedPiece(*piece));
    }
    return true;
  }
};

// The device rectangle a painting can reach: the context's device clip within the
// device's own clip bounds, with a margin.
BoundsL PaintLimits(CRenderContext& ctx, COutputDevice& device) {
  BoundsL r = ctx.GetClipRectDevice();
  BoundsL d = device.GetClipBounds();
  BoundsL both;
  if (!geometry::RectsOverlap(r, d, both)) return geometry::kEmptyBounds;
  return {geometry::ClampToLong(int64_t{both.left} - 2),
          geometry::ClampToLong(int64_t{both.top} - 2),
          geometry::ClampToLong(int64_t{both.right} + 2),
          geometry::ClampToLong(int64_t{both.bottom} + 2)};
}

// Closed polygons cut to the limits, ready for the slicer. The row slicer sweeps every row of
// its input's bounds, so a shape far larger than the device is brought down to the part that
// can be seen first; the edges that run along the limits change no pixel inside them.
struct ClippedPolygons {
  std::vector<std::vector<PointL>> polygons;

  void Add(geometry::PolygonView points, const BoundsL& limits) {
    if (points.size() < 3 || geometry::IsRectEmptyL(limits)) return;
    std::vector<PointL> clipped = geometry::ClipPolygonToRect(points, limits);
    if (clipped.size() < 3 || clipped.size() > geometry::kMaxListPoints) return;
    polygons.push_back(std::move(clipped));
  }
  std::vector<geometry::PolygonView> Views() const {
    return std::vector<geometry::PolygonView>(polygons.begin(), polygons.end());
  }
  uint16_t Count() const { return static_cast<uint16_t>(polygons.size()); }
};

int16_t FillRectThroughDevice(void* argument, const BoundsL* rect) {
  static_cast<COutputDevice*>(argument)->FillRect(*rect);
  return 1;
}

// Walks the pixels of one-pixel lines and keeps the dash pattern running across segments.
class DashWalker {
 public:
  DashWalker(COutputDevice& device, const ColorSpec& color, int16_t dashStyle, int32_t dpi,
             const BoundsL& clip)
      : m_device(device), m_color(color), m_clip(clip), m_dpi(dpi) {
    m_patterned = GetDashPattern(dashStyle, m_lengths, m_count);
    if (m_patterned) {
      m_left = ScaledDashLength(m_lengths, 0, m_dpi);
      m_index = 1 % m_count;
      for (uint16_t i = 0; i < m_count; ++i) m_period += ScaledDashLength(m_lengths, i, m_dpi);
    }
  }

  // The pixels from a towards b, b itself excluded unless last.
  void Segment(PointL a, PointL b, bool last) {
    const int64_t dx = int64_t{b.x} - a.x;
    const int64_t dy = int64_t{b.y} - a.y;
    const int64_t steps = std::max(std::llabs(dx), std::llabs(dy));
    // Only the part of the segment inside the clip is walked; the pattern is advanced
    // over the rest, so a line far outside costs nothing.
    double t0 = 0;
    double t1 = 1;
    if (!ClipSegment(a, b, t0, t1)) {
      Advance(steps + (last ? 1 : 0));
      return;
    }
    const int64_t first = static_cast<int64_t>(std::floor(t0 * static_cast<double>(steps)));
    int64_t end = static_cast<int64_t>(std::ceil(t1 * static_cast<double>(steps)));
    const int64_t limit = last ? steps : steps - 1;
    if (end > limit) end = limit;
    Advance(first);
    for (int64_t i = first; i <= end; ++i) {
      const int64_t x = steps ? a.x + (dx * i + (dx >= 0 ? steps / 2 : -steps / 2)) / steps : a.x;
      const int64_t y = steps ? a.y + (dy * i + (dy >= 0 ? steps / 2 : -steps / 2)) / steps : a.y;
      Plot(static_cast<int32_t>(x), static_cast<int32_t>(y));
    }
    if (limit > end) Advance(limit - end);
  }

 private:
  void Plot(int32_t x, int32_t y) {
    if (!m_patterned) {
      m_device.SetPixel({x, y}, m_color);
      return;
    }
    if (m_down) m_device.SetPixel({x, y}, m_color);
    Step();
  }

  void Step() {
    if (--m_left > 0) return;
    m_left = ScaledDashLength(m_lengths, m_index, m_dpi);
    m_index = static_cast<uint16_t>((m_index + 1) % m_count);
    m_down = !m_down;
  }

  void Advance(int64_t n) {
    if (!m_patterned || n <= 0) return;
    // Whole periods leave the pattern where it was (the period has an even length count,
    // so the pen state repeats too).
    if (m_period > 0 && (m_count % 2) == 0) n %= m_period;
    for (int64_t i = 0; i < n; ++i) Step();
  }

  bool ClipSegment(PointL a, PointL b, double& t0, double& t1) const {
    const double x0 = a.x, y0 = a.y;
    const double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - m_clip.left, m_clip.right - x0, y0 - m_clip.top, m_clip.bottom - y0};
    for (int i = 0; i < 4; ++i) {
      if (p[i] == 0) {
        if (q[i] < 0) return false;
        continue;
      }
      const double r = q[i] / p[i];
      if (p[i] < 0) {
        if (r > t1) return false;
        if (r > t0) t0 = r;
      } else {
        if (r < t0) return false;
        if (r < t1) t1 = r;
      }
    }
    return true;
  }

  COutputDevice& m_device;
  ColorSpec m_color;
  BoundsL m_clip;
  int32_t m_dpi;
  bool m_patterned = false;
  const int32_t* m_lengths = nullptr;
  uint16_t m_count = 0;
  uint16_t m_index = 0;
  int32_t m_left = 0;
  int64_t m_period = 0;
  bool m_down = true;
};

int32_t DeviceDpi(const COutputDevice& device) {
  const int32_t dpi = device.m_caps.logPixelsX;
  return dpi > 0 ? dpi : 96;
}

}  // namespace

int16_t CSolidFill::PaintPath(CRenderContext& ctx, Path& path) {
  FlatPath flat;
  if (!flat.Build(path)) return 1;
  COutputDevice* device = ctx.Device();
  if (!device || flat.set.polygons.empty()) return 1;
  const BoundsL limits = PaintLimits(ctx, *device);
  ClippedPolygons set;
  for (const PointList& l : flat.set.polygons) set.Add(geometry::ViewOf(l), limits);
  if (set.Count() == 0) return 1;
  geometry::SlicePolygonsToRects(FillRectThroughDevice, device,
                                 m_fillRule == FILLRULE_WINDING ? 1 : 0, 1, set.Views());
  return 1;
}

int16_t CPatternFill::PaintPath(CRenderContext& ctx, Path& path) {
  // Hatch lines belong to the hatch painter; an opaque pattern at least paints its
  // background so that the shape is not left transparent.
  if (!(m_flags & PATTERNFLAG_OPAQUE)) return 1;
  CSolidFill back(m_back, m_fillRule);
  COutputDevice* device = ctx.Device();
  if (!device) return 1;
  CInteriorFill* saved = device->m_interiorFill;
  device->m_interiorFill = &back;
  const int16_t result = back.PaintPath(ctx, path);
  device->m_interiorFill = saved;
  return result;
}

int16_t CSolidLineFill::StrokePath(CRenderContext& ctx, Path& path) {
  COutputDevice* device = ctx.Device();
  if (!device) return 1;
  FlatPath flat;
  if (!flat.Build(path)) return 1;
  DashWalker walker(*device, m_color, m_dash, DeviceDpi(*device), ctx.GetClipRectDevice());
  for (size_t i = 0; i < flat.set.polygons.size(); ++i) {
    const PointList& l = flat.set.polygons[i];
    if (l.count == 0) continue;
    if (l.count == 1) {
      walker.Segment(l[0], l[0], true);
      continue;
    }
    for (uint16_t k = 0; k + 1 < l.count; ++k) {
      walker.Segment(l[k], l[k + 1], !flat.closed[i] && k + 2 == l.count);
    }
    if (flat.closed[i] && !(l[0] == l[l.count - 1])) walker.Segment(l[l.count - 1], l[0], false);
  }
  return 1;
}

int16_t CWideLineFill::StrokePath(CRenderContext& ctx, Path& path) {
  const int64_t hx = std::llabs(int64_t{widthX}) / 2 + 1;
  const int64_t hy = std::llabs(int64_t{widthY}) / 2 + 1;
  if (ctx.GetFlags() & RCFLAG_GATHER_BOUNDS) {
    // The pen adds its own extent around the path.
    BoundsL b = geometry::kEmptyBounds;
    geometry::GetPathBounds(b, path);
    if (!geometry::IsRectEmptyL(b)) {
      ctx.AddBounds({geometry::ClampToLong(b.left - hx), geometry::ClampToLong(b.top - hy),
                     geometry::ClampToLong(b.right + hx), geometry::ClampToLong(b.bottom + hy)});
    }
    return 1;
  }
  COutputDevice* device = ctx.Device();
  if (!device) return 1;
  FlatPath flat;
  if (!flat.Build(path)) return 1;
  // Each segment becomes a quadrilateral of the pen's width; the winding rule keeps the
  // overlaps at the joints painted.
  std::vector<std::vector<PointL>> quads;
  const double w2 = std::max(std::fabs(static_cast<double>(widthX)), 1.0) / 2;
  for (size_t i = 0; i < flat.set.polygons.size(); ++i) {
    const PointList& l = flat.set.polygons[i];
    const uint16_t n = l.count;
    const uint16_t segments = flat.closed[i] ? n : (n ? n - 1 : 0);
    for (uint16_t k = 0; k < segments; ++k) {
      const PointL a = l[k];
      const PointL b = l[(k + 1) % n];
      const double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
      const double len = std::hypot(dx, dy);
      if (len == 0) continue;
      const double nx = -dy / len * w2, ny = dx / len * w2;
      quads.push_back({{geometry::RoundToLong(a.x + nx), geometry::RoundToLong(a.y + ny)},
                       {geometry::RoundToLong(b.x + nx), geometry::RoundToLong(b.y + ny)},
                       {geometry::RoundToLong(b.x - nx), geometry::RoundToLong(b.y - ny)},
                       {geometry::RoundToLong(a.x - nx), geometry::RoundToLong(a.y - ny)}});
    }
  }
  if (quads.empty()) return 1;
  const BoundsL limits = PaintLimits(ctx, *device);
  ClippedPolygons set;
  for (auto& q : quads) set.Add(q, limits);
  if (set.Count() == 0) return 1;
  const CInteriorFill* paint = m_paint ? m_paint.get() : StockSolidFill();
  CSolidFill fallback(*GetForeColor(), FILLRULE_WINDING);
  CInteriorFill* saved = device->m_interiorFill;
  device->m_interiorFill =
      const_cast<CInteriorFill*>(paint && paint->Kind() == FILLKIND_SOLID ? paint : &fallback);
  geometry::SlicePolygonsToRects(FillRectThroughDevice, device, 1, 1, set.Views());
  device->m_interiorFill = saved;
  return 1;
}

// Samples.

int16_t CInteriorFill::DrawSample(CRenderContext& ctx, const BoundsL& rect,
                                  const CLineFill* line) const {
  const CLineFill* savedLine = ctx.m_lineFill;
  const CInteriorFill* savedFill = ctx.m_interiorFill;
  const uint8_t savedOwned = ctx.m_owned & (RCOWN_LINE_FILL | RCOWN_INTERIOR_FILL);
  ctx.m_owned &= static_cast<uint8_t>(~(RCOWN_LINE_FILL | RCOWN_INTERIOR_FILL));
  ctx.m_interiorFill = this;
  ctx.m_lineFill = line ? line : StockBlackLine();
  BoundsL world = rect;
  ctx.DeviceToWorldRect(world);
  const int16_t result = ctx.DrawRectangle(world);
  ctx.m_lineFill = savedLine;
  ctx.m_interiorFill = savedFill;
  ctx.m_owned |= savedOwned;
  return result;
}

int16_t CPatternFill::DrawSample(CRenderContext& ctx, const BoundsL& rect,
                                 const CLineFill* line) const {
  int64_t spacing = 0;
  for (uint16_t i = 0; i < m_count; ++i) {
    if (m_entries[i].style != kHatchLineFamily) continue;
    const int64_t s = int64_t{m_entries[i].spacing} * m_spacingScale / 100;
    if (s > 0 && (spacing == 0 || s < spacing)) spacing = s;
  }
  if (spacing == 0) return CInteriorFill::DrawSample(ctx, rect, line);
  BoundsL world = rect;
  ctx.DeviceToWorldRect(world);
  const double w = static_cast<double>(world.right) - world.left;
  const double h = static_cast<double>(world.bottom) - world.top;
  const double side = std::min(std::fabs(w), std::fabs(h));
  if (side <= 0) return CInteriorFill::DrawSample(ctx, rect, line);
  const AffineMatrix saved = ctx.ViewMatrix();
  AffineMatrix view = saved;
  const double scale = side / (4.0 * static_cast<double>(spacing));
  geometry::ScaleMatrixAbout({0, 0}, scale, scale, view);
  ctx.SetViewMatrix(view);
  const int16_t result = CInteriorFill::DrawSample(ctx, rect, line);
  ctx.SetViewMatrix(saved);
  return result;
}

int16_t CInvisibleFill::DrawSample(CRenderContext& ctx, const BoundsL& rect,
                                   const CLineFill* line) const {
  BoundsL world = rect;
  ctx.DeviceToWorldRect(world);
  if (ctx.m_owned & RCOWN_LINE_FILL) delete ctx.m_lineFill;
  if (ctx.m_owned & RCOWN_INTERIOR_FILL) delete ctx.m_interiorFill;
  ctx.m_owned &= static_cast<uint8_t>(~(RCOWN_LINE_FILL | RCOWN_INTERIOR_FILL));
  ctx.m_interiorFill = StockWhiteFill();
  ctx.m_lineFill = line ? line : StockBlackLine();
  int16_t result = ctx.DrawRectangle(world);
  ctx.m_lineFill = StockBlackLine();
  const PointL d1[2] = {{world.left, world.top}, {world.right, world.bottom}};
  const PointL d2[2] = {{world.right, world.top}, {world.left, world.bottom}};
  if (result) result = ctx.DrawPolyline(d1, 2, false);
  if (result) result = ctx.DrawPolyline(d2, 2, false);
  return result;
}

// Line ends.

namespace {

struct ShapePolygon {
  const PointL* points;
  uint16_t count;
  bool closed;
};

constexpr PointL kBarbed[] = {{-200, -100}, {0, 0}, {-200, 100}, {-100, 0}};
constexpr PointL kArrow[] = {{-200, -100}, {0, 0}, {-200, 100}};
constexpr PointL kBar[] = {{0, -100}, {0, 100}};
constexpr PointL kSlash[] = {{-100, -100}, {100, 100}};
constexpr PointL kSquare[] = {{-100, -100}, {100, -100}, {100, 100}, {-100, 100}};
constexpr PointL kTriangle[] = {{0, -100}, {100, 100}, {-100, 100}};

// The polygons of a built-in shape; a circle is reported through circle.
uint16_t ShapePolygons(uint16_t shape, ShapePolygon* out, bool& circle) {
  circle = false;
  switch (shape) {
    case 1:
      out[0] = {kBarbed, 4, true};
      return 1;
    case 2:
      out[0] = {kArrow, 3, true};
      return 1;
    case 3:
      out[0] = {kArrow, 3, false};
      return 1;
    case 4:
      out[0] = {kBarbed, 4, true};
      out[1] = {kBar, 2, false};
      return 2;
    case 5:
      out[0] = {kArrow, 3, true};
      out[1] = {kBar, 2, false};
      return 2;
    case 6:
      out[0] = {kArrow, 3, false};
      out[1] = {kBar, 2, false};
      return 2;
    case 7:
      out[0] = {kBar, 2, false};
      return 1;
    case 8:
      out[0] = {kSlash, 2, false};
      return 1;
    case 9:
    case 10:
      out[0] = {kSquare, 4, true};
      return 1;
    case 11:
    case 12:
      circle = true;
      return 0;
    case 13:
    case 14:
      out[0] = {kTriangle, 3, true};
      return 1;
    default:
      return 0;
  }
}

}  // namespace

int16_t CShapeLineEnds::DrawEnds(CRenderContext& ctx, const LineEndPlacement& placement,
                                 const CLineFill* line) {
  const CLineEnds* savedEnds = ctx.m_lineEnds;
  const uint8_t ownedEnds = ctx.m_owned & RCOWN_LINE_ENDS;
  // The shapes get no ends of their own.
  ctx.m_lineEnds = StockNoLineEnds();
  ctx.m_owned &= static_cast<uint8_t>(~RCOWN_LINE_ENDS);
  int16_t result = 1;
  if (start.shape != 0 && placement.startAngle != kNoDirection) {
    result = DrawOneEnd(ctx, start, placement.start, placement.startAngle, false, line);
  }
  if (result && end.shape != 0 && placement.endAngle != kNoDirection) {
    result = DrawOneEnd(ctx, end, placement.end, placement.endAngle, true, line);
  }
  ctx.m_lineEnds = savedEnds;
  ctx.m_owned |= ownedEnds;
  return result;
}

int16_t CShapeLineEnds::DrawOneEnd(CRenderContext& ctx, const LineEndRecord& record, PointL at,
                                   int16_t angle, bool isEnd, const CLineFill* line) {
  ShapePolygon polygons[2];
  bool circle = false;
  const uint16_t count = ShapePolygons(record.shape, polygons, circle);
  if (count == 0 && !circle) return 1;
  const double d = ShapeUnitFor(line);
  // A negative unit (a damaged size) would turn the shape round onto the line.
  if (!(d > 0) || !std::isfinite(d)) return 1;

  AffineMatrix m = geometry::kIdentityMatrix;
  if (!(record.flags & ENDFLAG_KEEP_Y)) m.m22 = -1;
  if (record.flags & ENDFLAG_MIRROR_ALONG) m.m11 = -1;
  const double sx = record.lengthScale * d / 100;
  const double sy = record.widthScale * d / 100;
  geometry::ScaleMatrixAbout({0, 0}, sx, sy, m);
  const double boxW = 200 * sx;
  const double boxH = 200 * sy;
  const double yOffset = boxH * record.yOffset / 100;
  m.dx += at.x + boxW * record.xOffset / 100;
  m.dy += at.y + (isEnd ? -yOffset : yOffset);
  int32_t a = angle % 3600;
  if (a > 1800) a -= 3600;
  if (a < -1800) a += 3600;
  geometry::RotateMatrixAbout({static_cast<double>(at.x), static_cast<double>(at.y)},
                              a * geometry::kRadiansPerTenth, m);
  geometry::PointD origin = {0, 0};
  geometry::TransformDoublePoints(&origin, 1, m);
  geometry::RotateMatrixAbout(origin, record.rotation * geometry::kRadiansPerTenth, m);

  // The outline and fill of the shape.
  std::unique_ptr<CLineFill> outline;
  if (record.useLineFill == 1 && line) outline = line->Clone();
  std::unique_ptr<CInteriorFill> fill;
  const CInteriorFill* useFill = StockSolidFill();
  const bool hollow = record.shape == 9 || record.shape == 11 || record.shape == 13;
  if (hollow) {
    useFill = StockInvisibleFill();
  } else if (record.useLineFill == 1 && line) {
    if (line->Kind() == LINEFILL_SOLID) {
      fill.reset(new (std::nothrow) CSolidFill(*line->GetForeColor(), FILLRULE_ALTERNATE));
    } else if (line->Kind() == LINEFILL_WIDE) {
      const CInteriorFill* paint = static_cast<const CWideLineFill*>(line)->Paint();
      fill = paint ? paint->Clone() : (StockSolidFill() ? StockSolidFill()->Clone() : nullptr);
    } else {
      useFill = StockInvisibleFill();
    }
    if (fill) useFill = fill.get();
  }
  const CLineFill* useLine = outline ? outline.get() : StockBlackLine();

  const CLineFill* savedLine = ctx.m_lineFill;
  const CInteriorFill* savedFill = ctx.m_interiorFill;
  const uint8_t savedOwned = ctx.m_owned & (RCOWN_LINE_FILL | RCOWN_INTERIOR_FILL);
  ctx.m_lineFill = useLine;
  ctx.m_interiorFill = useFill;
  ctx.m_owned &= static_cast<uint8_t>(~(RCOWN_LINE_FILL | RCOWN_INTERIOR_FILL));
  int16_t result = 1;
  if (ctx.PushTransform(m)) {
    for (uint16_t i = 0; i < count && result; ++i) {
      result = ctx.DrawPolyline(polygons[i].points, polygons[i].count, polygons[i].closed);
    }
    if (circle && result) {
      auto* piece = new (std::nothrow) PathPiece;
      if (piece) {
        geometry::InitPathPieceFromRect(geometry::PIECE_ELLIPSE, {-100, -100, 100, 100}, *piece);
        Path p;
        p.pieces.emplace_back(piece);
        result = ctx.DrawPath(p);
      }
    }
    ctx.PopTransform();
  }
  ctx.m_lineFill = savedLine;
  ctx.m_interiorFill = savedFill;
  ctx.m_owned |= savedOwned;
  return result;
}

int16_t CCustomLineStyle::ApplyStyle(CRenderContext& ctx, Path& path) {
  const CLineFill* savedLine = ctx.m_lineFill;
  const CInteriorFill* savedFill = ctx.m_interiorFill;
  const uint8_t savedOwned = ctx.m_owned & (RCOWN_LINE_FILL | RCOWN_INTERIOR_FILL);
  const CLineFill* line = m_lineFill ? m_lineFill.get() : StockInvisibleLine();
  if (!line) line = StockBlackLine();
  ctx.m_lineFill = line;
  ctx.m_interiorFill = m_fill ? m_fill.get() : StockSolidFill();
  ctx.m_owned &= static_cast<uint8_t>(~(RCOWN_LINE_FILL | RCOWN_INTERIOR_FILL));

  BoundsL b = geometry::kEmptyBounds;
  geometry::GetPathBounds(b, path);
  int16_t result = 1;
  if (!geometry::IsRectEmptyL(b)) {
    const PointL at = geometry::GetRectAnchor(anchor, b);
    const double ax = static_cast<double>(at.x), ay = static_cast<double>(at.y);
    // translate(-anchor), the style's matrix, translate(+anchor).
    AffineMatrix m = {1, 0, 0, 1, -ax, -ay};
    geometry::PremultiplyMatrix(matrix, m);
    const AffineMatrix back = {1, 0, 0, 1, ax, ay};
    geometry::PremultiplyMatrix(back, m);
    if (ctx.PushTransform(m)) {
      result = ctx.DrawPath(path);
      ctx.PopTransform();
    }
  }
  ctx.m_lineFill = savedLine;
  ctx.m_interiorFill = savedFill;
  ctx.m_owned |= savedOwned;
  return result;
}

}  // namespace graphics
