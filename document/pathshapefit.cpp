#include "document/pathshapefit.h"

#include <algorithm>

#include "document/clipping.h"
#include "document/groupsymbol.h"
#include "foundation/alloc.h"
#include "graphics/rendercontext.h"
#include "graphics/taskcontext.h"
#include "graphics/windowcontext.h"
#include "win/windows.h"

namespace document {

namespace {

int32_t Saturate(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, geometry::kMinCoord, geometry::kMaxCoord));
}

// The shape's bounds on the task's context while it is idle (no object transforms pushed,
// no clip outline being collected), else on a context of the desktop window.
geometry::BoundsL MeasurePath(const CPathShape& path) {
  geometry::BoundsL bounds = geometry::kEmptyBounds;
  graphics::CRenderContext* ctx = graphics::GetTaskRenderContext();
  if (ctx && ctx->Transform().TransformCount() == 0 && !IsCollectingClipOutline(*ctx)) {
    path.CalcBounds(*ctx, bounds, BOUNDS_SHAPE, WALK_BOUNDS);
  } else {
    graphics::CWindowContext temporary;
    temporary.InitForWindow(GetDesktopWindow());
    path.CalcBounds(temporary, bounds, BOUNDS_SHAPE, WALK_BOUNDS);
  }
  return bounds;
}

// One axis of the mapping: low + (centre - sourceLow) * targetExtent / sourceExtent rounded
// half away from zero, as MulDivRound, but with the differences and the product taken wide
// enough that rectangles at the limits of the coordinates give the true point (saturated).
int32_t MapAxis(int32_t centre, int32_t sourceLow, int32_t sourceHigh, int32_t targetLow,
                int32_t targetHigh) {
  using i128 = __int128;
  const int64_t sourceExtent = std::max<int64_t>(int64_t{sourceHigh} - sourceLow, 1);
  const i128 product = i128{int64_t{centre} - sourceLow} * (int64_t{targetHigh} - targetLow);
  const i128 magnitude = product < 0 ? -product : product;
  const i128 quotient = (magnitude + sourceExtent / 2) / sourceExtent;
  const i128 mapped = targetLow + (product < 0 ? -quotient : quotient);
  return Saturate(static_cast<int64_t>(std::clamp<i128>(mapped, INT64_MIN, INT64_MAX)));
}

}  // namespace

int16_t TakeShapeIntoPathRecord(const CShape* shape, PathRecord& record) {
  record.holders.clear();
  if (!shape) return 0;
  PathRecordHolder holder;
  holder.shape.Share(shape);
  // The holder that cannot join the record lets its reference go as it is destroyed.
  return foundation::TryAppend(record.holders, std::move(holder)) ? 1 : 0;
}

CPathShape* CollapseShapeToMappedCentre(CSymbol* symbol, const geometry::BoundsL& source,
                                        const geometry::BoundsL& target) {
  if (!AsPathShape(GetShapeOfShapeSymbol(symbol))) return nullptr;
  CShape* own = static_cast<CGroupSymbol*>(symbol)->MutableShape();
  CPathShape* path = own ? own->AsPath() : nullptr;
  if (!path) return nullptr;
  const geometry::BoundsL b = MeasurePath(*path);
  const int32_t cx = static_cast<int32_t>((int64_t{b.left} + b.right) / 2);
  const int32_t cy = static_cast<int32_t>((int64_t{b.top} + b.bottom) / 2);
  const geometry::PointL centre = {
      MapAxis(cx, source.left, source.right, target.left, target.right),
      MapAxis(cy, source.top, source.bottom, target.top, target.bottom)};
  for (int32_t i = 0; i < path->GetPointCount(); ++i) path->SetPoint(i, centre);
  symbol->MarkModified();
  return path;
}

}  // namespace document
