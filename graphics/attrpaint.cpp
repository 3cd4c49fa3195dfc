#include "graphics/attrpaint.h"

#include "foundation/alloc.h"
#include "geometry/flatten.h"
#include "geometry/slicesinks.h"
#include "graphics/rendercontext.h"
#include "graphics/stockattributes.h"

namespace graphics {

using geometry::BoundsL;
using geometry::PointL;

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
  return {geometry::ClampToLong(int64_t{both.left} - 2),
          geometry::ClampToLong(int64_t{both.top} - 2),
          geometry::ClampToLong(int64_t{both.right} + 2),
          geometry::ClampToLong(int64_t{both.bottom} + 2)};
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

int32_t DeviceDpi(const COutputDevice& device) {
  const int32_t dpi = device.m_caps.logPixelsX;
  return dpi > 0 ? dpi : 96;
}

}  // namespace graphics
