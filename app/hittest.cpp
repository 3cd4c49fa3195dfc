/*
 * Decides whether a device point falls on a symbol, going from a cheap test to an exact one. The
 * pick functions map an object-space point through the context's transform and pass it to the
 * bounds test or the precise test, as a flag in the run's state chooses. The precise test rejects
 * by bounds first, then pushes the symbol's own transform while it tests the shape or recurses
 * into a picture's members, and pops it before answering. Interior hits count how many flattened
 * subpaths enclose the point.
 */
#include "app/hittest.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/runstate.h"
#include "document/elementattributes.h"
#include "document/groupsymbol.h"
#include "document/metafilesymbol.h"
#include "document/shape.h"
#include "document/symbol.h"
#include "geometry/flatten.h"
#include "geometry/path.h"
#include "geometry/pathops.h"
#include "geometry/transform.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "graphics/rendercontext.h"

namespace app {

using geometry::PointL;

namespace {

// What this file keeps for the run, in the program's state.
struct HitTestKept : framework::CStatePart {
  int16_t boundsOnlyPick = 0;
};

HitTestKept& Kept() {
  return RunState<HitTestKept>(RunPart::kHitTest);
}

// The bounds the pick tests (the outer bounds of the walk).
constexpr uint32_t kPickBounds = 0x0030;
// Flattening of outlines for the tests, in internal units (1/127 inch).
constexpr int32_t kFlattenTolerance = 200;

// The shape's outline flattened and mapped to device units; false when it cannot be made.
bool DeviceOutline(graphics::CRenderContext& ctx, const document::CShape& shape,
                   geometry::Path& path) {
  // A failure part way can leave pieces in the path, so both callers free it whatever the answer.
  if (!shape.AppendToPath(path, 0, 0, 0)) return false;
  geometry::FlattenParams params;
  params.tolerance = kFlattenTolerance;
  if (!geometry::FlattenPath(path, params)) return false;
  // The matrix comes after the flattening, so the tolerance counts in object units and not in
  // pixels.
  const geometry::AffineMatrix& m = ctx.Transform().ObjectToDevice();
  for (auto& piece : path.pieces)
    if (piece && !geometry::TransformPathPieceByMatrix(m, *piece)) return false;
  return true;
}

// Half the wider width of a wide line in device units (0 for other lines, and for a negative
// or non-finite half).
int32_t HalfWideLine(graphics::CRenderContext& ctx) {
  const graphics::CLineFill* line = ctx.LineFill();
  if (!line || line->Kind() != graphics::LINEFILL_WIDE) return 0;
  const auto* wide = static_cast<const graphics::CWideLineFill*>(line);
  const geometry::AffineMatrix& m = (wide->flags & graphics::WIDEFLAG_SCALE_WITH_OBJECT)
                                        ? ctx.Transform().WorldToDevice()
                                        : ctx.Transform().ObjectToDevice();
  // The width is a vector, so only the matrix's linear part applies. Widths 100 and 50 under a
  // plain scale of 0.1 give x 10 and y 5, hence a half of 5.
  const double x = std::fabs(wide->widthX * m.m11 + wide->widthY * m.m21);
  const double y = std::fabs(wide->widthX * m.m12 + wide->widthY * m.m22);
  const double half = std::max(x, y) / 2.0;
  if (!(half > 0)) return 0;
  // The cap keeps the conversion within int32_t and leaves room for the 1 that the outline test
  // adds.
  return half >= 1e9 ? 1000000000 : int32_t(half);
}

// Expects the symbol's transform and attributes to be in the context already, as HitTestSymbol
// puts them. Without a shape the bounds test that has already passed decides.
bool HitShapeSymbol(graphics::CRenderContext& ctx, PointL point,
                    const document::CGroupSymbol& symbol, int16_t outlineOnly) {
  const document::CShape* shape = symbol.Shape();
  if (!shape) return true;
  const graphics::CInteriorFill* fill = ctx.InteriorFill();
  const bool filled = fill && fill->Kind() != graphics::FILLKIND_NONE;
  const bool wide = ctx.LineFill() && ctx.LineFill()->Kind() == graphics::LINEFILL_WIDE;
  const bool closed = document::IsShapeClosed(shape);
  if (closed && filled && !outlineOnly && !geometry::TransformHasExtras(symbol.GetTransform())) {
    if (HitTestInterior(ctx, point, fill->FillRule(), *shape)) return true;
    // Inside missed: only a wide line can still be hit beside the outline.
    if (!wide) return false;
  }
  geometry::Path outline;
  bool hit = false;
  if (DeviceOutline(ctx, *shape, outline)) {
    if (!(closed && filled))
      for (auto& piece : outline.pieces)
        if (piece) piece->closed = 0;
    // A wide line with a half width of 5 is hit within 6 units, a thin one within 1.
    hit = geometry::HitTestPath(point, 2, graphics::FILLRULE_ALTERNATE, 1 + HalfWideLine(ctx),
                                outline);
  }
  geometry::FreePath(outline);
  return hit;
}

}  // namespace

// The reference is to the kept value itself, so what is written stays in force for later picks
// until it is written back.
int16_t& BoundsOnlyPick() {
  return Kept().boundsOnlyPick;
}

int16_t HitTestBounds(graphics::CRenderContext& ctx, PointL devicePoint,
                      const document::CSymbol& symbol) {
  const geometry::BoundsL b = symbol.GetBounds(kPickBounds);
  if (b.left > b.right || b.top > b.bottom) return 0;
  // All four corners are needed once the transform turns: a square from 0,0 to 10,10 turned by 45
  // degrees spans about -7 to 7 across, while its corners 0,0 and 10,10 alone would span nothing.
  PointL corners[4] = {{b.left, b.top}, {b.right, b.top}, {b.right, b.bottom}, {b.left, b.bottom}};
  ctx.Transform().ObjectToDevicePoints(corners, 4);
  geometry::BoundsL d = geometry::kEmptyBounds;
  geometry::ExtendBoundsByPoints(d, corners, 4);
  // In 64 bits the growth by one unit cannot overflow at the ends of the coordinate range.
  const int64_t x = devicePoint.x, y = devicePoint.y;
  return x >= int64_t{d.left} - 1 && x <= int64_t{d.right} + 1 && y >= int64_t{d.top} - 1 &&
                 y <= int64_t{d.bottom} + 1
             ? 1
             : 0;
}

int16_t HitTestSymbol(graphics::CRenderContext& ctx, PointL devicePoint,
                      const document::CSymbol& symbol, int16_t outlineOnly) {
  if (!HitTestBounds(ctx, devicePoint, symbol)) return 0;
  const uint16_t type = symbol.Type();
  if (type != document::SYMTYPE_GROUP && type != document::SYMTYPE_METAFILE) return 1;
  // When the push fails, the bounds' answer stands and there is nothing to pop.
  if (!ctx.PushTransformRecord(symbol.GetTransform())) return 1;
  bool hit = false;
  {
    // The inner block ends this scope before the transform is popped, so the two are undone in
    // reverse order.
    document::CElementAttributeScope scope(ctx, 0, symbol.AttributeWord(), symbol);
    if (type == document::SYMTYPE_GROUP) {
      const auto* shaped = dynamic_cast<const document::CGroupSymbol*>(&symbol);
      hit = !shaped || HitShapeSymbol(ctx, devicePoint, *shaped, outlineOnly);
    } else if (const auto* picture = dynamic_cast<const document::CMetafileSymbol*>(&symbol)) {
      // Members of a warped picture are tested by outline only, and the flag passes on to pictures
      // nested inside.
      const int16_t inner =
          int16_t(outlineOnly || geometry::TransformHasExtras(symbol.GetTransform()));
      const auto& members = picture->Children();
      for (auto pos = members.GetHeadPosition(); pos && !hit; pos = members.Next(pos))
        if (const document::CSymbol* member = members.GetAt(pos))
          hit = HitTestSymbol(ctx, devicePoint, *member, inner) != 0;
    }
  }
  ctx.PopTransform();
  return hit ? 1 : 0;
}

int16_t HitTestInterior(graphics::CRenderContext& ctx, PointL devicePoint, uint16_t fillRule,
                        const document::CShape& shape) {
  geometry::Path path;
  int32_t count = 0;
  if (DeviceOutline(ctx, shape, path)) {
    std::vector<PointL> ring;
    for (const auto& piece : path.pieces) {
      if (!piece || piece->points.count == 0) continue;
      // The subpath around the point, closed.
      ring.clear();
      // The point becomes the origin, because CrossingParity counts crossings of the positive x
      // axis.
      for (const PointL& p : piece->points)
        ring.push_back({geometry::ClampToLong(int64_t{p.x} - devicePoint.x),
                        geometry::ClampToLong(int64_t{p.y} - devicePoint.y)});
      ring.push_back(ring.front());
      if (!CrossingParity(int32_t(ring.size() - 1), ring.data())) continue;
      if (fillRule == graphics::FILLRULE_WINDING) {
        count = 1;
        break;
      }
      // With the alternate rule a point in a ring's hole has two subpaths around it and misses;
      // between them it has one and hits.
      ++count;
    }
  }
  geometry::FreePath(path);
  return int16_t(count % 2);
}

int16_t CrossingParity(int32_t edgeCount, const PointL* points) {
  if (!points || edgeCount <= 0) return 0;
  int32_t crossings = 0;
  for (int32_t i = 0; i < edgeCount; ++i) {
    const int64_t x1 = points[i].x, y1 = points[i].y;
    const int64_t x2 = points[i + 1].x, y2 = points[i + 1].y;
    // A y of 0 counts as above, so a vertex on the axis is not counted twice: 5,-3 to 5,0 crosses,
    // 5,0 to 5,4 does not.
    if ((y1 < 0) == (y2 < 0)) continue;
    if (x1 >= 0 && x2 >= 0) {
      ++crossings;
    } else if (x1 >= 0 || x2 >= 0) {
      // Where the edge meets the axis, rounded half away from zero (y2 != y1 here).
      const __int128 num = static_cast<__int128>(y1) * (x2 - x1);
      const int64_t den = y2 - y1;
      __int128 q = num / den;
      const __int128 r = num % den;
      if (r != 0 && 2 * (r < 0 ? -r : r) >= (den < 0 ? -den : den))
        q += ((num < 0) != (den < 0)) ? -1 : 1;
      if (x1 - q > 0) ++crossings;
    }
  }
  return int16_t(crossings % 2);
}

// A miss leaves the earlier found symbol in place, so a walk can go on with the same record.
int16_t PickSymbolAt(PickContext& pick, PointL objectPoint, const document::CSymbol& symbol) {
  if (!pick.ctx) return 0;
  PointL device = objectPoint;
  pick.ctx->Transform().ObjectToDevicePoint(device);
  const int16_t hit = Kept().boundsOnlyPick ? HitTestBounds(*pick.ctx, device, symbol)
                                            : HitTestSymbol(*pick.ctx, device, symbol, 0);
  if (hit) pick.found = &symbol;
  return hit;
}

int16_t AcceptPickCandidate(PickContext& pick, const document::CSymbol& symbol,
                            PointL objectPoint) {
  // With a remembered symbol only identity counts: no geometry is tested and found is not written.
  if (pick.remembered) return &symbol == pick.remembered ? 1 : 0;
  return PickSymbolAt(pick, objectPoint, symbol);
}

}  // namespace app
