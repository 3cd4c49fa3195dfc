/*
 * Shared groundwork for painting attributes on an output device. Paths are flattened to polygons,
 * clipped to the visible area, and then sliced into rectangles or bands for filling, or walked
 * edge by edge for dashed outlines. Several scope objects change the context's scan limits,
 * transforms, flags or clip for the length of a block and put them back on destruction, so nested
 * scopes must end in reverse order. The layout functions work out the coordinate frame and area
 * over which a fill is spread.
 */
#include "graphics/attrpaint.h"

#include "foundation/alloc.h"
#include "geometry/flatten.h"
#include "geometry/pathops.h"
#include "geometry/slicesinks.h"
#include "graphics/pathcollection.h"
#include "graphics/rendercontext.h"
#include "graphics/softwareclipper.h"
#include "graphics/stockattributes.h"

namespace graphics {

using geometry::BoundsL;
using geometry::PointL;

// closed and set.polygons are filled in step, and null pieces add to neither, so one index serves
// both. After false the two may differ in length and must not be used.
bool FlatPath::Build(const geometry::Path& path) {
  for (uint16_t i = 0; i < path.count(); ++i) {
    const geometry::PathPiece* piece = path.piece(i);
    if (!piece) continue;
    geometry::PointList* polygon = geometry::AddPolygon(set);
    if (!polygon || !geometry::AppendFlattenedPathPiece(*polygon, *piece)) return false;
    if (!foundation::TryAppend(closed, geometry::IsClosedPiece(*piece))) return false;
  }
  return true;
}

// A polygon that is too small, clipped away or too long for a point list is dropped and still
// counts as success; false means the clipping or the append failed.
bool ClippedPolygons::Add(geometry::PolygonView points, const BoundsL& limits) {
  if (points.size() < 3 || geometry::IsRectEmptyL(limits)) return true;
  std::vector<PointL> clipped;
  if (!geometry::ClipPolygonToRect(points, limits, clipped)) return false;
  if (clipped.size() < 3 || clipped.size() > geometry::kMaxListPoints) return true;
  return foundation::TryAppend(polygons, std::move(clipped));
}

BoundsL PaintLimits(const CRenderContext& ctx, COutputDevice& device) {
  BoundsL r = ctx.GetClipRectDevice();
  BoundsL d = device.GetClipBounds();
  BoundsL both;
  if (!geometry::RectsOverlap(r, d, both)) return geometry::kEmptyBounds;
  // The margin of two units keeps edges made by clipping outside the visible area: 0 to 100
  // becomes -2 to 102. The sums are done in 64 bits so that bounds near the coordinate limits do
  // not wrap.
  return {geometry::ClampToLong(int64_t{both.left} - 2),
          geometry::ClampToLong(int64_t{both.top} - 2),
          geometry::ClampToLong(int64_t{both.right} + 2),
          geometry::ClampToLong(int64_t{both.bottom} + 2)};
}

CScanLimitScope::CScanLimitScope(CRenderContext& ctx, const BoundsL& limits)
    : m_ctx(ctx), m_clipper(ctx.SoftwareClipper()), m_limits(limits) {
  if (!m_clipper) return;
  m_saved = m_clipper->ScanLimits();
  m_savedShown = m_clipper->ShownLimits();
  Limit(0);
}

CScanLimitScope::~CScanLimitScope() {
  // The saved limits belong to one clipper, so they go back only if the context still uses it.
  if (m_clipper && m_ctx.SoftwareClipper() == m_clipper) {
    m_clipper->SetScanLimits(m_saved, m_savedShown);
  }
}

// Each call starts from the saved limits, not the current ones, so a later call replaces the
// margin and can widen the area again. With limits 10 to 50, margin 5 and saved limits 0 to 52,
// scanning covers 5 to 52, while at most 10 to 50 shows.
void CScanLimitScope::Limit(int32_t margin) {
  if (!m_clipper || m_ctx.SoftwareClipper() != m_clipper) return;
  const BoundsL grown{geometry::ClampToLong(int64_t{m_limits.left} - margin),
                      geometry::ClampToLong(int64_t{m_limits.top} - margin),
                      geometry::ClampToLong(int64_t{m_limits.right} + margin),
                      geometry::ClampToLong(int64_t{m_limits.bottom} + margin)};
  BoundsL both, within, shown;
  // Right and bottom below left and top make a rectangle that holds nothing.
  if (!geometry::RectsOverlap(m_saved, grown, both)) both = {0, 0, -1, -1};
  // What shows is what the limits themselves and the saved ones let show.
  if (!geometry::RectsOverlap(both, m_limits, within) ||
      !geometry::RectsOverlap(within, m_savedShown, shown)) {
    shown = {0, 0, -1, -1};
  }
  m_clipper->SetScanLimits(both, shown);
}

namespace {

struct DeviceCall {
  COutputDevice& device;
  const DrawState& state;
};

int16_t FillRectThroughDevice(void* call, const BoundsL* rect) {
  auto* c = static_cast<DeviceCall*>(call);
  c->device.FillRect(*rect, c->state);
  return 1;
}

int16_t FillBandThroughDevice(void* call, const PointL* points, uint16_t count) {
  auto* c = static_cast<DeviceCall*>(call);
  c->device.DrawPolyline(points, count, 1, c->state);
  return 1;
}

}  // namespace

void FillThroughDevice(COutputDevice& device, const DrawState& state, int16_t winding,
                       const ClippedPolygons& polygons) {
  // The views refer to the caller's polygons without copying points, so those must stay unchanged
  // until slicing ends.
  std::vector<geometry::PolygonView> views;
  if (!foundation::TryReserve(views, polygons.polygons.size())) return;
  views.assign(polygons.polygons.begin(), polygons.polygons.end());
  if (HasDevCap(device.m_caps, DEVCAPS_METAFILE)) {
    // A metafile keeps what it is given: bands are far fewer records than rectangles, and
    // carry no outline.
    DrawState bands = state;
    bands.line = StockInvisibleLine();
    DeviceCall call{device, bands};
    geometry::SlicePolygonsToBands(FillBandThroughDevice, &call, winding, 1, views);
    return;
  }
  DeviceCall call{device, state};
  geometry::SlicePolygonsToRects(FillRectThroughDevice, &call, winding, 1, views);
}

FillLayout ComputeFillLayout(CRenderContext& ctx, const geometry::Path& devicePath, bool follows) {
  FillLayout layout;
  const CTransformState& t = ctx.Transform();
  t.UpdateMatrices();
  // A fill that follows its object uses the object's own frame, unless a nonlinear transform is
  // present, which a matrix cannot express; world coordinates serve then.
  const bool objectFrame = follows && !t.HasNonlinear();
  layout.toDevice = objectFrame ? t.ObjectToDevice() : t.WorldToDevice();
  layout.transformsOff = !objectFrame;
  if (follows) {
    const BoundsL* top = ctx.TopBounds();
    // Top bounds take precedence: the fill spreads over them rather than this path, and the object
    // matrix is used even with a nonlinear transform.
    if (top && !geometry::IsRectEmptyL(*top)) {
      layout.area = *top;
      layout.transformsOff = false;
      layout.toDevice = t.ObjectToDevice();
      return layout;
    }
  }
  // Without top bounds the device path is carried back through the inverse matrix, and its bounds
  // there become the area. If a piece cannot be transformed, the area keeps its initial value.
  geometry::AffineMatrix back;
  geometry::InvertMatrix(back, layout.toDevice);
  geometry::Path copy;
  geometry::CopyPath(devicePath, copy);
  for (uint16_t i = 0; i < copy.count(); ++i) {
    geometry::PathPiece* piece = copy.piece(i);
    if (piece && !geometry::TransformPathPieceByMatrix(back, *piece)) return layout;
  }
  geometry::GetPathBounds(layout.area, copy);
  return layout;
}

// The root of the determinant is the mean scale. A matrix scaling by 0.25 both ways gives 4; one
// scaling by 2 gives 0.5, which is raised to 1. The negated test also catches NaN.
double LayoutUnitsPerDeviceUnit(const geometry::AffineMatrix& m) {
  const double det = std::fabs(m.m11 * m.m22 - m.m12 * m.m21);
  if (!(det > 0) || !std::isfinite(det)) return 1;
  return std::max(1.0, 1 / std::sqrt(det));
}

CObjectTransformsOff::CObjectTransformsOff(CRenderContext& ctx, bool off) : m_ctx(ctx), m_off(off) {
  // m_saved trades places with the context's transforms, so the same call in the destructor brings
  // them back.
  if (m_off) m_ctx.SwapObjectTransforms(m_saved);
}

CObjectTransformsOff::~CObjectTransformsOff() {
  if (m_off) m_ctx.SwapObjectTransforms(m_saved);
}

CContextFlagsScope::CContextFlagsScope(CRenderContext& ctx, uint16_t set, uint16_t clear)
    : m_ctx(ctx), m_flags(ctx.GetFlags()) {
  Set(set, clear);
}

CContextFlagsScope::~CContextFlagsScope() {
  // Restores the whole flag word, undoing flag changes made by others within the scope too.
  m_ctx.SetFlags(m_flags);
}

void CContextFlagsScope::Set(uint16_t set, uint16_t clear) {
  // A bit given in both arguments ends up cleared.
  m_ctx.SetFlags(static_cast<uint16_t>((m_ctx.GetFlags() | set) & ~clear));
}

CDevicePathClip::CDevicePathClip(CRenderContext& ctx, const geometry::Path& devicePath)
    : m_ctx(ctx) {
  if (!m_ctx.BeginClipPath(1, PATHCOLL_AREAS | PATHCOLL_CLOSED_GROUPS)) return;
  // The path is already in device units; without this flag the context would transform it again.
  CContextFlagsScope deviceCoords(m_ctx, RCFLAG_DEVICE_COORDS);
  geometry::Path copy;
  geometry::CopyPath(devicePath, copy);
  // A differing piece count shows that the copy is incomplete. The clip being recorded is then
  // abandoned, and the destructor pops nothing.
  if (copy.count() != devicePath.count() || !m_ctx.DrawPath(copy)) {
    m_ctx.EndClipPath(true);
    return;
  }
  m_inForce = m_ctx.EndClipPath(false) != 0;
}

CDevicePathClip::~CDevicePathClip() {
  if (m_inForce) m_ctx.PopClip();
}

int32_t DeviceDpi(const COutputDevice& device) {
  const int32_t dpi = device.m_caps.logPixelsX;
  return dpi > 0 ? dpi : 96;
}

// The state keeps pointers to the device, colour and pattern, so all three must outlive it.
// Without a pattern it stays on, which draws a solid line.
void InitDashState(DashState& state, COutputDevice& device, const ColorSpec& color,
                   const int32_t* pattern, uint16_t patternLength) {
  state.device = &device;
  state.color = &color;
  state.unit = DeviceDpi(device);
  if (!pattern || patternLength == 0) {
    state.pattern = nullptr;
    state.patternLength = 0;
    state.index = 0;
    state.remaining = 0;
    state.on = 1;
    return;
  }
  state.pattern = pattern;
  state.patternLength = patternLength;
  state.remaining = ScaledDashLength(pattern, 0, state.unit);
  // The first entry is already in use as remaining, so index names the next one; a pattern of one
  // entry wraps to 0.
  state.index = static_cast<uint16_t>(1 % patternLength);
  state.on = 1;
}

int16_t FillPathSpans(CRenderContext& ctx, uint16_t fillRule, const geometry::Path& path,
                      const CInteriorFill* fill) {
  COutputDevice* device = ctx.Device();
  if (!device) return 1;
  FlatPath flat;
  if (!flat.Build(path) || flat.set.polygons.empty()) return 1;
  const BoundsL limits = PaintLimits(ctx, *device);
  ClippedPolygons set;
  for (const geometry::PointList& l : flat.set.polygons) {
    if (!set.Add(geometry::ViewOf(l), limits)) return 1;
  }
  if (set.Count() == 0) return 1;
  // A null fill means the context's current interior fill.
  FillThroughDevice(*device, ctx.MakeDrawState(fill ? fill : ctx.InteriorFill(), ctx.LineFill()),
                    fillRule == FILLRULE_WINDING ? 1 : 0, set);
  return 1;
}

int16_t DrawDashedOutline(CRenderContext& ctx, const geometry::Path& path,
                          const CSolidLineFill& line) {
  COutputDevice* device = ctx.Device();
  if (!device) return 1;
  FlatPath flat;
  if (!flat.Build(path)) return 1;
  const int32_t* pattern = nullptr;
  uint16_t count = 0;
  if (!GetDashPattern(line.DashStyle(), pattern, count)) pattern = nullptr;
  DashState state;
  InitDashState(state, *device, *line.GetForeColor(), pattern, count);
  CDashWalker walker(state, ctx.GetClipRectDevice());
  for (size_t i = 0; i < flat.set.polygons.size(); ++i) {
    const geometry::PointList& l = flat.set.polygons[i];
    if (l.count == 0) continue;
    if (l.count == 1) {
      // A lone point becomes a segment of zero length, so that it still reaches the walker.
      walker.Segment(l[0], l[0], true);
      continue;
    }
    for (uint16_t k = 0; k + 1 < l.count; ++k) {
      // The last argument is true only for the final segment of an open polygon: with 4 points, at
      // k = 2.
      walker.Segment(l[k], l[k + 1], !flat.closed[i] && k + 2 == l.count);
    }
    // Closes the outline unless its last point already repeats the first.
    if (flat.closed[i] && !(l[0] == l[l.count - 1])) walker.Segment(l[l.count - 1], l[0], false);
  }
  return 1;
}

}  // namespace graphics
