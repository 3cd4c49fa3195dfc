/*
 * Finds a drawing's pages, current layer and page fill, converts bounds to 16-bit rectangles, and
 * decides whether a device point hits a symbol. The hit test starts with the symbol's device
 * bounds, then pushes its transform and attributes onto the render context and tests a group's
 * shape or descends into a metafile's children, so the shape test relies on the fill, line and
 * transform the context holds at that moment. When geometry cannot decide, as with a symbol type
 * that has no outline test, being within the bounds counts as a hit.
 */
#include "renderlib/pageaccess.h"

#include <algorithm>
#include <cmath>

#include "document/elementattributes.h"
#include "document/groupsymbol.h"
#include "document/metafilesymbol.h"
#include "document/propertylist.h"
#include "document/shape.h"
#include "geometry/flatten.h"
#include "geometry/path.h"
#include "geometry/pathops.h"
#include "geometry/transform.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "graphics/stockattributes.h"

namespace renderlib {

using document::CLayer;
using document::CPage;
using document::CPageListPart;

CPageListPart* FindPageList(const document::CDrawing& drawing) {
  for (const auto& part : drawing.Parts()) {
    // The first part of this kind decides: if the cast fails, the search ends with null instead of
    // going on.
    if (part && part->Kind() == document::PARTKIND_PAGELIST)
      return dynamic_cast<CPageListPart*>(part.get());
  }
  return nullptr;
}

CPage* FindCurrentPage(const document::CDrawing& drawing) {
  CPageListPart* list = FindPageList(drawing);
  // A negative index means no current page and must be caught before the cast, which would turn -1
  // into 4294967295.
  if (!list || list->CurrentPage() < 0) return nullptr;
  return list->PageAt(uint32_t(list->CurrentPage()));
}

CLayer* GetPageCurrentLayer(const CPage& page) {
  if (page.CurrentLayer() < 0) return nullptr;
  // The page is taken as const but the layer comes back writable, so callers can change the
  // drawing through it.
  return const_cast<CPage&>(page).LayerAt(uint32_t(page.CurrentLayer()));
}

CPage* FindBackgroundPage(const document::CDrawing& drawing) {
  for (const auto& part : drawing.Parts()) {
    if (!part || part->Kind() != document::PARTKIND_PAGELIST) continue;
    int16_t role = 0;
    if (!part->Props().GetProperty(document::PROP_PAGELIST_ROLE, role) ||
        role != document::PAGELIST_MASTER)
      continue;
    auto* list = dynamic_cast<CPageListPart*>(part.get());
    CPage* first = list && list->PageCount() > 0 ? list->PageAt(0) : nullptr;
    // The first list with the master role settles the answer; if it is empty or its first page is
    // hidden, later lists are not tried.
    return first && first->IsShown() ? first : nullptr;
  }
  return nullptr;
}

const graphics::CInteriorFill* PageFill(const document::CPage& page) {
  const graphics::CInteriorFill* own = page.GetAttr3();
  return own ? own : graphics::StockWhiteFill();
}

int16_t SaturateCoordinate(int32_t value) {
  // The lower limit is -32767 rather than -32768, so a coordinate can change sign and still fit 16
  // bits. 40000 becomes 32767.
  return int16_t(std::clamp<int32_t>(value, -32767, 32767));
}

void BoundsToRect(const geometry::BoundsL& bounds, RECT& rect) {
  rect.left = SaturateCoordinate(bounds.left);
  rect.top = SaturateCoordinate(bounds.top);
  rect.right = SaturateCoordinate(bounds.right);
  rect.bottom = SaturateCoordinate(bounds.bottom);
}

namespace {

// The device bounds of the symbol's outer bounds, corner by corner.
geometry::BoundsL DeviceBoundsOf(graphics::CRenderContext& ctx, const document::CSymbol& symbol) {
  const geometry::BoundsL b = symbol.GetBounds(document::WALK_BOUNDS);
  // All four corners are mapped because under rotation or shear any of them may become an extreme;
  // two opposite corners would give too small a box.
  geometry::PointL corners[4] = {
      {b.left, b.top}, {b.right, b.top}, {b.right, b.bottom}, {b.left, b.bottom}};
  ctx.Transform().ObjectToDevicePoints(corners, 4);
  geometry::BoundsL out = geometry::kEmptyBounds;
  geometry::ExtendBoundsByPoints(out, corners, 4);
  return out;
}

bool NearBounds(const geometry::BoundsL& b, geometry::PointL p) {
  // Widened to 64 bits so that the one-unit margin cannot overflow at the ends of the 32-bit
  // range.
  const int64_t x = p.x, y = p.y;
  return x >= int64_t{b.left} - 1 && x <= int64_t{b.right} + 1 && y >= int64_t{b.top} - 1 &&
         y <= int64_t{b.bottom} + 1;
}

// Half the wider of a wide line's two widths in device units; 0 for any other line.
int32_t HalfLineWidth(graphics::CRenderContext& ctx) {
  const graphics::CLineFill* line = ctx.LineFill();
  if (!line || line->Kind() != graphics::LINEFILL_WIDE) return 0;
  const auto* wide = static_cast<const graphics::CWideLineFill*>(line);
  const double half = std::max(wide->widthX, wide->widthY) / 2.0;
  // Written as a negation so that a NaN width also gives 0.
  if (!(half > 0)) return 0;
  const geometry::AffineMatrix& m = (wide->flags & graphics::WIDEFLAG_SCALE_WITH_OBJECT)
                                        ? ctx.Transform().ObjectToDevice()
                                        : ctx.Transform().WorldToDevice();
  // The square root of the determinant averages the scale of both axes: factors 2 and 8 give 4. It
  // ignores rotation and mirroring.
  const double scale = std::sqrt(std::fabs(m.m11 * m.m22 - m.m12 * m.m21));
  const double device = half * scale;
  // Capped before the cast, since a double beyond the int32_t range has no defined conversion.
  return device >= 1e9 ? 1000000000 : int32_t(device);
}

// The shape's outline flattened and mapped to device units.
bool DevicePath(graphics::CRenderContext& ctx, const document::CShape& shape, int32_t tolerance,
                geometry::Path& path) {
  // On failure the path may be partly filled, so callers free it whatever the result. Flattening
  // precedes the mapping, so tolerance is in drawing units, not device units.
  if (!shape.AppendToPath(path, 0, 0, 0)) return false;
  geometry::FlattenParams params;
  params.tolerance = tolerance;
  if (!geometry::FlattenPath(path, params)) return false;
  const geometry::AffineMatrix& m = ctx.Transform().ObjectToDevice();
  for (auto& piece : path.pieces) {
    if (piece && !geometry::TransformPathPieceByMatrix(m, *piece)) return false;
  }
  return true;
}

// The interior test of a closed shape: whether the device point lies inside its outline,
// flattened to 200 drawing units, by the fill rule (2 winding, else alternate).
bool HitTestSymbolShape(graphics::CRenderContext& ctx, const document::CShape& shape,
                        geometry::PointL point, uint16_t rule) {
  geometry::Path area;
  const bool inside =
      DevicePath(ctx, shape, 200, area) && geometry::HitTestPath(point, 1, int16_t(rule), 0, area);
  geometry::FreePath(area);
  return inside;
}

bool HitTestShape(graphics::CRenderContext& ctx, geometry::PointL point,
                  const document::CGroupSymbol& symbol, bool nested) {
  const document::CShape* shape = symbol.Shape();
  // Without a shape there is no outline to refine the bounds test that the caller has already
  // passed.
  if (!shape) return true;
  const graphics::CInteriorFill* fill = ctx.InteriorFill();
  const bool filled = fill && fill->Kind() != graphics::FILLKIND_NONE;
  const uint16_t rule = fill ? fill->FillRule() : uint16_t(graphics::FILLRULE_ALTERNATE);
  const bool closed = document::IsShapeClosed(shape);
  const bool wideLine = ctx.LineFill() && ctx.LineFill()->Kind() == graphics::LINEFILL_WIDE;
  if (closed && filled && !nested && !ctx.Transform().HasNonlinear()) {
    const bool inside = HitTestSymbolShape(ctx, *shape, point, rule);
    // A miss is final only without a wide line; with one, the point may still lie on the half of
    // the stroke outside the outline, which the test below covers.
    if (inside || !wideLine) return inside;
  }
  geometry::Path outline;
  if (!DevicePath(ctx, *shape, 200, outline)) {
    geometry::FreePath(outline);
    return false;
  }
  // One device unit of slack, plus half the stroke for a wide line: a half width of 3 gives 4.
  int32_t tolerance = 1;
  if (wideLine) tolerance += HalfLineWidth(ctx);
  const bool byArea = closed && filled;
  const bool hit = geometry::HitTestPath(
      point, byArea ? 1 : 2, byArea ? int16_t(rule) : int16_t(graphics::FILLRULE_ALTERNATE),
      tolerance, outline);
  geometry::FreePath(outline);
  return hit;
}

}  // namespace

bool HitTestSymbol(graphics::CRenderContext& ctx, geometry::PointL point,
                   const document::CSymbol& symbol, uint32_t flags, bool nested) {
  // A cheap rejection before any transform is pushed; it also skips all children of a metafile
  // whose bounds are missed.
  if (!NearBounds(DeviceBoundsOf(ctx, symbol), point)) return false;
  const uint16_t type = symbol.Type();
  if (type != document::SYMTYPE_GROUP && type != document::SYMTYPE_METAFILE) return true;
  // A transform that cannot be pushed counts as a hit on the bounds alone, and returns without a
  // pop because nothing was pushed.
  if (!ctx.PushTransformRecord(symbol.GetTransform())) return true;
  bool hit = false;
  {
    // Sets the symbol's attributes in the context for the tests inside this block. The block ends
    // the scope before PopTransform, undoing both in reverse order.
    document::CElementAttributeScope scope(ctx, flags, symbol.AttributeWord(), symbol);
    if (type == document::SYMTYPE_GROUP) {
      if (const auto* group = dynamic_cast<const document::CGroupSymbol*>(&symbol))
        hit = HitTestShape(ctx, point, *group, nested);
      else
        hit = true;
    } else if (const auto* picture = dynamic_cast<const document::CMetafileSymbol*>(&symbol)) {
      const bool warped = !geometry::TransformExtrasEmpty(symbol.GetTransform().warps);
      const auto& children = picture->Children();
      for (auto pos = children.GetHeadPosition(); pos && !hit; pos = children.Next(pos)) {
        const document::CSymbol* child = children.GetAt(pos);
        // A warp here, or nested from the caller, is handed down to every descendant, which makes
        // HitTestShape skip its separate interior test. The loop stops at the first child hit.
        hit = child && HitTestSymbol(ctx, point, *child, scope.ContentFlags(), nested || warped);
      }
    }
  }
  ctx.PopTransform();
  return hit;
}

}  // namespace renderlib
