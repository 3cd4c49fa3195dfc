// The render context's base: construction and teardown, the base-field variants, the
// device, flags and bounds, the transform setters and the clip, the attribute slots and
// their savers, and drawing a path (the order of line style, fill, line and line ends,
// bounds gathering without output, and the convenience shapes of one piece each).
#include "graphics/rendercontext.h"

#include <cmath>

#include "foundation/alloc.h"
#include "geometry/pathops.h"
#include "geometry/pieceends.h"
#include "graphics/arcpoints.h"
#include "graphics/drawjob.h"
#include "graphics/engine.h"
#include "graphics/gdidevice.h"
#include "graphics/pathcollection.h"
#include "graphics/softwareclipper.h"
#include "graphics/stockattributes.h"

namespace graphics {

using geometry::AffineMatrix;
using geometry::BoundsL;
using geometry::Path;
using geometry::PathPiece;
using geometry::PointL;

bool BuildDeviceMatrix(int32_t hRes, int32_t vRes, int32_t dpiX, int32_t dpiY, int32_t offsetX,
                       int32_t offsetY, int32_t units, bool metric, AffineMatrix& m) {
  const int64_t d = metric ? 100 : 1;
  const int64_t f = metric ? 254 : 1;
  if (hRes <= 0 || vRes <= 0 || dpiX <= 0 || dpiY <= 0 || units <= 0) return false;
  // Wide intermediates: with the metric factor a 32-bit product overflows.
  const int64_t sx = (hRes * f * units + (dpiX * d) / 2) / (dpiX * d);
  const int64_t sy = (vRes * f * units + (dpiY * d) / 2) / (dpiY * d);
  if (sx <= 0 || sy <= 0) return false;
  m = {static_cast<double>(hRes) / static_cast<double>(sx),
       0,
       0,
       static_cast<double>(vRes) / static_cast<double>(sy),
       static_cast<double>(-offsetX),
       static_cast<double>(-offsetY)};
  return true;
}

// Construction and teardown.

CRenderContext::CRenderContext() {
  Init(DEVTYPE_GDI);
}

CRenderContext::~CRenderContext() {
  CloseDC();
  Destroy();
}

void CRenderContext::Init(uint16_t deviceType) {
  static uint32_t s_lastSerial = 0;
  m_serial = ++s_lastSerial;
  m_transform.Reset();
  m_deviceType = deviceType;
  m_device.Release();
  // A new context strokes in black and fills nothing.
  m_attributes.lineFill.Borrow(StockBlackLine());
  m_attributes.lineEnds.Borrow(StockNoLineEnds());
  m_attributes.interiorFill.Borrow(StockInvisibleFill());
  m_attributes.lineStyle.Borrow(StockPlainStyle());
  m_font = Engine().defaultFontRecord ? *Engine().defaultFontRecord : FontRecord{};
  m_lastRequestedFont = m_realizedFont = FontRecord{};
  m_textMode = TEXTMODE_UNDECIDED;
  m_fontClass = FOUNDCLASS_TRUETYPE;
  m_textRotation = 0;
  m_realizedForOutlines = false;
  m_depth = 0;
  m_rop2 = R2_COPYPEN;
  m_abort = nullptr;
  m_bandCallback = nullptr;
  m_gradientBandSize = 0;
  m_flags = RCFLAG_OUTPUT;
  m_bounds = geometry::kEmptyBounds;
  m_placement = LineEndPlacement{};
  m_clipOrigin = 1;
  m_deviceClip = geometry::kDeviceRange;
  m_worldClip = kFullWorldClip;
  m_boundsStack.clear();
}

void CRenderContext::Destroy() {
  m_clipCollection.reset();
  m_clipTransformMark = -1;
  ReleaseDevice();
  m_attributes.lineFill.Borrow(nullptr);
  m_attributes.lineEnds.Borrow(nullptr);
  m_attributes.interiorFill.Borrow(nullptr);
  m_attributes.lineStyle.Borrow(nullptr);
  m_boundsStack.clear();
  m_boundsStack.shrink_to_fit();
  m_transform.Reset();
}

void CRenderContext::Reinit(uint16_t deviceType) {
  CloseDC();
  Destroy();
  m_hdc = 0;
  m_ownsDC = 0;
  Init(deviceType);
}

// The base-field variants.

bool CRenderContext::InitFromDC(HDC hdc) {
  Reinit(DEVTYPE_GDI);
  if (!hdc) return false;
  return AttachGdiDevice(hdc) != 0;
}

bool CRenderContext::InitForDevice(const char* driver, const char* device, const char* port,
                                   const void* deviceMode) {
  Reinit(DEVTYPE_GDI);
  HDC dc = CreateDC(driver, device, port, deviceMode);
  if (!dc) return false;
  if (!AttachGdiDevice(dc)) {
    DeleteDC(dc);
    return false;
  }
  m_ownsDC = 1;
  return true;
}

void CRenderContext::CopySharingDC(const CRenderContext& source) {
  Reinit(source.m_deviceType);
  // Private clones of the four attributes; a clone that fails leaves its slot empty.
  const Attributes& from = source.m_attributes;
  if (from.lineFill.Get()) m_attributes.lineFill.OwnCloneOf(*from.lineFill.Get());
  if (from.lineEnds.Get()) m_attributes.lineEnds.OwnCloneOf(*from.lineEnds.Get());
  if (from.interiorFill.Get()) m_attributes.interiorFill.OwnCloneOf(*from.interiorFill.Get());
  if (from.lineStyle.Get()) m_attributes.lineStyle.OwnCloneOf(*from.lineStyle.Get());
  m_font = source.m_font;
  m_rop2 = source.m_rop2;
  m_abort = source.m_abort;
  m_bandCallback = source.m_bandCallback;
  m_gradientBandSize = source.m_gradientBandSize;
  m_clipOrigin = source.m_clipOrigin;
  m_deviceClip = source.m_deviceClip;
  m_worldClip = source.m_worldClip;
  if (source.m_device) AttachDevice(source.m_device->Clone());
  m_hdc = source.m_hdc;
  m_ownsDC = 0;
}

void CRenderContext::InitWithoutDevice() {
  Reinit(DEVTYPE_GDI);
}

// Device.

int16_t CRenderContext::AttachDevice(COutputDevice* device) {
  if (!device) return 0;
  m_device.Set(device);
  return 1;
}

int16_t CRenderContext::AttachGdiDevice(HDC hdc) {
  if (!hdc) return 0;
  CGdiDevice* device = foundation::TryNewShared<CGdiDevice>();
  if (!device) return 0;
  if (!device->OpenDC(hdc)) {
    // Never held: ending it is this call's.
    foundation::CountedRef<COutputDevice> drop;
    drop.Set(device);
    return 0;
  }
  const HDC previous = m_hdc;
  m_hdc = hdc;
  if (!AttachDevice(device)) {
    m_hdc = previous;
    return 0;
  }
  return 1;
}

int16_t CRenderContext::ReleaseDevice() {
  // The clipper draws through the device it was made for.
  m_clipper.reset();
  m_flags &= static_cast<uint16_t>(~RCFLAG_OVERLAP_PASS);
  if (!m_device) return 0;
  m_device.Release();
  return 1;
}

void CRenderContext::CloseDC() {
  ReleaseDevice();
  if (m_ownsDC && m_hdc) {
    DeleteDC(m_hdc);
    m_hdc = 0;
  }
  m_ownsDC = 0;
}

void CRenderContext::SetDeviceClipRegion(HRGN region) {
  if (auto* gdi = dynamic_cast<CGdiDevice*>(m_device.Get())) gdi->SetClipRegion(region);
}

DrawState CRenderContext::MakeDrawState(const CInteriorFill* fill, const CLineFill* line,
                                        const AffineMatrix* penMatrix) {
  DrawState state;
  state.fill = fill;
  state.line = line;
  state.penMatrix = penMatrix;
  state.rop2 = m_rop2;
  state.fillRule = fill ? static_cast<int16_t>(fill->FillRule()) : int16_t{FILLRULE_ALTERNATE};
  state.context = this;
  state.font = m_textMode != TEXTMODE_UNDECIDED ? &m_realizedFont : nullptr;
  return state;
}

int16_t CRenderContext::SetUnitsPerInch(int32_t units, bool metric) {
  if (!m_device) return 0;
  const DeviceCapsBlock& c = m_device->m_caps;
  AffineMatrix m;
  if (!BuildDeviceMatrix(c.horzRes, c.vertRes, c.logPixelsX, c.logPixelsY, c.printingOffsetX,
                         c.printingOffsetY, units, metric, m)) {
    return 1;  // a device without a usable resolution keeps its matrix
  }
  SetViewToDevice(m);
  return 1;
}

// Flags, bounds and callbacks.

uint16_t CRenderContext::SetFlags(uint16_t flags) {
  const uint16_t old = m_flags;
  m_flags = flags;
  return old;
}

CRenderContext::AbortCallback CRenderContext::SwapHookField(AbortCallback callback) {
  const AbortCallback old = m_abort;
  m_abort = callback;
  return old;
}

void CRenderContext::AddBounds(const BoundsL& rect) {
  geometry::UnionBounds(m_bounds, rect, m_bounds);
}

void CRenderContext::SetBoundsRect(const BoundsL& rect) {
  m_bounds = (m_flags & RCFLAG_DEVICE_COORDS) ? rect : m_transform.ObjectToWorldRect(rect);
}

void CRenderContext::SetBoundsPoint(PointL p) {
  SetBoundsRect({p.x, p.y, p.x, p.y});
}

BoundsL CRenderContext::GetBoundsDevice() const {
  return m_transform.WorldToDeviceRect(m_bounds);
}
BoundsL CRenderContext::GetBoundsView() const {
  return m_transform.WorldToViewRect(m_bounds);
}
BoundsL CRenderContext::GetBoundsObject() const {
  return m_transform.WorldToObjectRect(m_bounds);
}

int16_t CRenderContext::PushBounds(const BoundsL& rect) {
  return foundation::TryAppend(m_boundsStack, rect) ? 1 : 0;
}

void CRenderContext::PopBounds() {
  if (m_boundsStack.empty()) return;
  m_boundsStack.pop_back();
  if (m_boundsStack.empty()) m_boundsStack.shrink_to_fit();
}

const BoundsL* CRenderContext::TopBounds() const {
  return m_boundsStack.empty() ? nullptr : &m_boundsStack.back();
}

// Transforms and clip.

void CRenderContext::SetWorldToView(const AffineMatrix& m) {
  m_transform.SetWorldToView(m);
  RefreshClip();
}

void CRenderContext::SetViewToDevice(const AffineMatrix& m) {
  m_transform.SetViewToDevice(m);
  RefreshClip();
}

int16_t CRenderContext::PushTransform(const AffineMatrix& m) {
  geometry::TransformRecord record;
  record.matrix = m;
  return PushTransformRecord(record);
}

int16_t CRenderContext::PushTransformRecord(const geometry::TransformRecord& record) {
  return m_transform.PushTransform(record) ? 1 : 0;
}

int16_t CRenderContext::PopTransform() {
  return m_transform.PopTransform() ? 1 : 0;
}

void CRenderContext::SetClipRectDevice(const BoundsL& rect) {
  m_clipOrigin = 1;
  m_worldClip = m_transform.DeviceToWorldRect(rect);
  m_deviceClip = rect;
}

void CRenderContext::SetClipRectWorld(const BoundsL& rect) {
  m_clipOrigin = 0;
  m_worldClip = rect;
  m_deviceClip = m_transform.WorldToDeviceRect(rect);
}

void CRenderContext::RefreshClip() {
  if (m_clipOrigin) {
    SetClipRectDevice(BoundsL(m_deviceClip));
  } else {
    SetClipRectWorld(BoundsL(m_worldClip));
  }
}

CRenderContext::TransformSaver::TransformSaver(CRenderContext& ctx)
    : m_ctx(ctx),
      m_worldToView(ctx.m_transform.WorldToView()),
      m_viewToDevice(ctx.m_transform.ViewToDevice()),
      m_clipOrigin(ctx.m_clipOrigin),
      m_deviceClip(ctx.m_deviceClip),
      m_worldClip(ctx.m_worldClip) {}

CRenderContext::TransformSaver::~TransformSaver() {
  m_ctx.m_transform.SetWorldToView(m_worldToView);
  m_ctx.m_transform.SetViewToDevice(m_viewToDevice);
  m_ctx.m_clipOrigin = m_clipOrigin;
  m_ctx.m_deviceClip = m_deviceClip;
  m_ctx.m_worldClip = m_worldClip;
}

// Attributes.

int16_t CRenderContext::SetLineFill(const CLineFill* fill, bool copy) {
  return m_attributes.lineFill.Set(fill, copy, StockBlackLine());
}

int16_t CRenderContext::SetLineEnds(const CLineEnds* ends, bool copy) {
  return m_attributes.lineEnds.Set(ends, copy, StockNoLineEnds());
}

int16_t CRenderContext::SetInteriorFill(const CInteriorFill* fill, bool copy) {
  return m_attributes.interiorFill.Set(fill, copy, StockSolidFill());
}

int16_t CRenderContext::SetLineStyle(const CLineStyle* style, bool copy) {
  return m_attributes.lineStyle.Set(style, copy, StockPlainStyle());
}

namespace {

template <class T>
void SaveSlot(CAttributeSlot<T>& slot, CAttributeSlot<T>& saved) {
  saved = std::move(slot);
  slot.Borrow(saved.Get());
}

}  // namespace

CRenderContext::AttributeSaver::AttributeSaver(CRenderContext& ctx)
    : m_ctx(ctx), m_rop2(ctx.m_rop2) {
  Attributes& a = ctx.m_attributes;
  SaveSlot(a.lineFill, m_saved.lineFill);
  SaveSlot(a.lineEnds, m_saved.lineEnds);
  SaveSlot(a.interiorFill, m_saved.interiorFill);
  SaveSlot(a.lineStyle, m_saved.lineStyle);
}

CRenderContext::AttributeSaver::~AttributeSaver() {
  Attributes& a = m_ctx.m_attributes;
  a.lineFill = std::move(m_saved.lineFill);
  a.lineEnds = std::move(m_saved.lineEnds);
  a.interiorFill = std::move(m_saved.interiorFill);
  a.lineStyle = std::move(m_saved.lineStyle);
  m_ctx.m_rop2 = m_rop2;
}

// Drawing a path.

int16_t CRenderContext::DrawFillAndLine(Path& path, bool lineFirst) {
  CDrawJob job(*this, &path);
  const int16_t prepared = job.Prepare();
  if (m_flags & RCFLAG_GATHER_BOUNDS) {
    const CLineFill* line = job.Line();
    if (line && line->Kind() == LINEFILL_WIDE) return line->StrokePath(*this, path);
    BoundsL b = geometry::kEmptyBounds;
    geometry::GetPathBounds(b, path);
    AddBounds(b);
    return prepared;
  }
  if (job.Mask() == (DEVICE_DRAWS_FILL | DEVICE_DRAWS_LINE)) {
    return job.DeviceDraw(InteriorFill(), job.Line());
  }
  const CLineFill* line = job.Line();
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

int16_t CRenderContext::DrawStyledLine(Path& path) {
  const CLineStyle* style = LineStyle();
  if (!style || style->Kind() == LINESTYLE_PLAIN) return 1;
  Path copy;
  geometry::CopyPath(path, copy);
  for (uint16_t i = 0; i < copy.count(); ++i) {
    if (!copy.piece(i)) return 0;
  }
  int16_t result;
  {
    // The style's copy is drawn without the style.
    AttributeSaver saver(*this);
    m_attributes.lineStyle.Borrow(StockPlainStyle());
    result = style->ApplyStyle(*this, copy);
  }
  m_transform.UpdateMatrices();
  return result;
}

int16_t CRenderContext::DrawPathLineEnds() {
  const CLineEnds* ends = LineEnds();
  if (!ends || !(m_flags & RCFLAG_LINE_ENDS)) return 1;
  const LineEndPlacement placement = m_placement;
  return ends->DrawEnds(*this, placement, LineFill());
}

void CRenderContext::GatherPathBounds(Path& path) {
  const uint16_t output = m_flags & RCFLAG_OUTPUT;
  m_flags &= static_cast<uint16_t>(~RCFLAG_OUTPUT);
  Path copy;
  geometry::CopyPath(path, copy);
  {
    TransformSaver saver(*this);
    // Device space becomes world space, so the bounds come out in world units.
    SetWorldToView(geometry::kIdentityMatrix);
    SetViewToDevice(geometry::kIdentityMatrix);
    m_deviceClip = kFullWorldClip;
    m_worldClip = kFullWorldClip;
    DrawStyledLine(copy);
    DrawFillAndLine(copy, false);
    m_deviceClip = kFullWorldClip;
    m_worldClip = kFullWorldClip;
    DrawPathLineEnds();
  }
  m_flags |= output;
}

int16_t CRenderContext::DrawPath(Path& path) {
  // While a clip group collects, the path goes to the collection and adds no bounds.
  const bool gathering = (m_flags & RCFLAG_GATHER_BOUNDS) != 0 && !m_clipCollection;
  const CLineEnds* lineEnds = LineEnds();
  const bool ends = (m_flags & RCFLAG_LINE_ENDS) && lineEnds && lineEnds->Kind() != LINEENDS_NONE;
  m_transform.UpdateMatrices();
  ++m_depth;
  if (ends) {
    geometry::PieceEnds pe;
    geometry::GetPathEnds(path, pe);
    m_placement = {pe.startAngle, pe.endAngle, pe.start, pe.end};
  }
  bool clearedGathering = false;
  if (gathering) {
    if (m_depth == 1) ResetBounds();
    GatherPathBounds(path);
    m_flags &= static_cast<uint16_t>(~RCFLAG_GATHER_BOUNDS);
    clearedGathering = true;
  }
  int16_t result = 1;
  if (m_clipCollection) {
    result = CollectPath(path);
  } else if ((m_flags & RCFLAG_OUTPUT) && m_device) {
    BoundsL extent = geometry::kEmptyBounds;
    if (!(m_flags & RCFLAG_DEVICE_COORDS)) geometry::GetPathBounds(extent, path);
    const int16_t pushed = PushBounds(extent);
    if (m_flags & RCFLAG_OVERLAP_PASS) {
      // Front to back: ends, then stroke and fill, then the style's copy underneath.
      // The fill and line map the path to device space in place, so the style's copy is
      // taken first: drawn from the mapped path it would be mapped twice.
      Path styleSource;
      const CLineStyle* style = LineStyle();
      const bool styled = style && style->Kind() != LINESTYLE_PLAIN;
      if (styled) geometry::CopyPath(path, styleSource);
      if (ends) result = DrawPathLineEnds();
      if (result) result = DrawFillAndLine(path, true);
      if (result && styled) result = DrawStyledLine(styleSource);
    } else {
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

// Convenience shapes: one temporary piece each.

namespace {

// Draws the one piece of a temporary path that build fills; 0 when memory runs out or build
// refuses.
template <typename Build>
int16_t DrawOnePiece(CRenderContext& ctx, Build build) {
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
                                int16_t pie, int16_t reversed) {
  return DrawOnePiece(*this, [&](PathPiece& piece) {
    geometry::InitArcPathPiece(rect, start, end, closed, reversed, pie, piece);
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

int16_t CRenderContext::DrawClosedSpline(const PointL* points, uint16_t count) {
  return DrawOnePiece(*this, [&](PathPiece& piece) {
    geometry::InitSplinePathPiece(geometry::PIECE_CURVE_THROUGH, points, count, 1, 0, piece);
    return true;
  });
}

int16_t CRenderContext::DrawBSplineRun(const PointL* points, uint16_t count, bool closed,
                                       int16_t endCondition) {
  return DrawOnePiece(*this, [&](PathPiece& piece) {
    geometry::InitSplinePathPiece(geometry::PIECE_SPLINE, points, count, closed ? 1 : 0,
                                  static_cast<int16_t>(endCondition & 3), piece);
    return true;
  });
}

int16_t CRenderContext::DrawCurveThroughRun(const PointL* points, uint16_t count, bool closed,
                                            int16_t endCondition) {
  return DrawOnePiece(*this, [&](PathPiece& piece) {
    geometry::InitSplinePathPiece(geometry::PIECE_CURVE_THROUGH, points, count, closed ? 1 : 0,
                                  static_cast<int16_t>(endCondition & 3), piece);
    return true;
  });
}

int16_t CRenderContext::DrawEllipse(const BoundsL& rect) {
  return DrawOnePiece(*this, [&](PathPiece& piece) {
    geometry::InitPathPieceFromRect(geometry::PIECE_ELLIPSE, rect, piece);
    return true;
  });
}

int16_t CRenderContext::DrawCircle(PointL c, int32_t radius) {
  if (radius < 0) radius = -radius;
  return DrawEllipse(
      {geometry::ClampToLong(int64_t{c.x} - radius), geometry::ClampToLong(int64_t{c.y} - radius),
       geometry::ClampToLong(int64_t{c.x} + radius), geometry::ClampToLong(int64_t{c.y} + radius)});
}

int16_t CRenderContext::DrawCircleOnDiameter(PointL a, PointL b) {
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

int16_t CRenderContext::DrawRegularPolygon(PointL centre, PointL first, uint16_t sides,
                                           int16_t onSide) {
  return DrawOnePiece(*this, [&](PathPiece& piece) {
    return geometry::SetRegularPolygonPathPiece(centre, first, sides, onSide, piece);
  });
}

int16_t CRenderContext::DrawStar(PointL centre, PointL first, uint16_t points,
                                 int32_t innerRadius) {
  return DrawOnePiece(*this, [&](PathPiece& piece) {
    return geometry::SetStarPathPiece(centre, first, points, innerRadius, piece);
  });
}

int16_t CRenderContext::FillRectangle(const BoundsL& rect, const CInteriorFill* fill) {
  AttributeSaver saver(*this);
  m_attributes.lineFill.Borrow(StockInvisibleLine() ? StockInvisibleLine() : StockBlackLine());
  if (fill) m_attributes.interiorFill.Borrow(fill);
  return DrawRectangle(rect);
}

int16_t CRenderContext::DrawFeedbackPolyline(const PointL* points, uint16_t count, bool closed) {
  AttributeSaver saver(*this);
  SetRasterOp(R2_NOT);
  SetLineFill(StockBlackLine(), false);
  SetInteriorFill(StockSolidFill2() ? StockSolidFill2() : StockSolidFill(), false);
  return DrawPolyline(points, count, closed);
}

int16_t CRenderContext::DrawFeedbackRect(const BoundsL& rect) {
  AttributeSaver saver(*this);
  SetRasterOp(R2_NOT);
  SetLineFill(StockInvisibleLine() ? StockInvisibleLine() : StockBlackLine(), false);
  SetInteriorFill(StockSolidFill2() ? StockSolidFill2() : StockSolidFill(), false);
  return DrawRectangle(rect);
}

}  // namespace graphics
