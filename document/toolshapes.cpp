/*
 * Makes the one shape a drawing tool places from what its ShapeBuilder has collected.
 * BuildToolShape handles the drawn pieces and keeps a compound of several in the builder until the
 * stale flag asks for a new one. The ellipse and rectangle builders use the clicked path when it
 * has at least three points and otherwise fall back to BuildToolShape.
 */
#include "document/toolshapes.h"

#include "document/compoundshape.h"
#include "document/ellipseshape.h"
#include "document/groupsymbol.h"
#include "document/lineshape.h"
#include "document/rectshape.h"
#include "foundation/waitcursor.h"
#include "geometry/toolgeometry.h"

namespace document {

using foundation::SharedRef;
using geometry::BoundsL;

namespace {

void BuildCompound(ShapeBuilder& b) {
  CCompoundShape* compound = foundation::TryNewShared<CCompoundShape>(b.closed);
  // The old compound is replaced even when the allocation failed, so a stale one is never
  // returned.
  b.result.Set(compound);
  if (!compound) return;
  for (const SharedRef<CShape>& piece : b.pieces) {
    if (!piece) continue;
    // The member shares the piece's shape.
    CGroupSymbol* member = foundation::TryNewShared<CGroupSymbol>(piece);
    // A piece that is null or gets no member is skipped, and the compound is built from the rest.
    if (!member) continue;
    member->SetAttr1(b.lineFill, 0);
    member->SetAttr3(b.interiorFill, 0);
    // A member that cannot be appended was never held: the release disposes of it.
    if (!compound->AppendMember(member)) foundation::CSharedObject::Release(member);
  }
}

// Both sides must be 0: an area 50 wide and 0 high still gives a shape.
bool IsEmptyArea(const BoundsL& r) {
  return geometry::RectWidthL(r) == 0 && geometry::RectHeightL(r) == 0;
}

}  // namespace

SharedRef<CShape> BuildToolShape(ShapeBuilder& b) {
  const foundation::CWaitCursorScope wait;
  // The flag is cleared for a single piece as well, which needs no compound; later calls reuse the
  // result until the tool sets the flag again.
  if (b.stale) {
    b.stale = 0;
    if (b.pieces.size() > 1) BuildCompound(b);
  }
  if (b.pieces.size() >= 2) return b.result;
  if (b.pieces.empty()) return {};
  const SharedRef<CShape>& piece = b.pieces.front();
  const CPathShape* path = AsPathShape(piece.Get());
  if (!path || path->GetPointCount() != 2) return piece;
  // Two clicks on the same point would make a line without length, so nothing is placed.
  if (path->GetPoint(0) == path->GetPoint(1)) return {};
  return SharedRef<CShape>(
      foundation::TryNewShared<CLineShape>(path->GetPoint(0), path->GetPoint(1)));
}

bool ThreePointRectangle(const CPathShape& path, BoundsL& outRect,
                         geometry::TransformRecord& transform) {
  if (path.GetPointCount() < 3) return false;
  geometry::ThreePointRectangle(path.Points(), outRect, transform.matrix);
  return true;
}

SharedRef<CShape> BuildEllipseToolShape(ShapeBuilder& b, geometry::TransformRecord& transform) {
  if (b.currentPath.GetPointCount() <= 2) return BuildToolShape(b);
  BoundsL rect;
  if (!ThreePointRectangle(b.currentPath, rect, transform) || IsEmptyArea(rect)) return {};
  return SharedRef<CShape>(foundation::TryNewShared<CEllipseShape>(rect));
}

SharedRef<CShape> BuildRectangleToolShape(ShapeBuilder& b, const RectRibbonState& ribbon,
                                          geometry::TransformRecord& transform) {
  if (b.currentPath.GetPointCount() <= 2 || !ribbon.ThreePoint()) return BuildToolShape(b);
  BoundsL rect;
  if (!ThreePointRectangle(b.currentPath, rect, transform) || IsEmptyArea(rect)) return {};
  // The doubling is done in 64 bits: a radius of 10 gives 20, while 1500000000 would overflow 32
  // bits and is clamped instead.
  const int32_t rounding = ribbon.Rounded() ? geometry::ClampToLong(2 * int64_t{ribbon.radius}) : 0;
  return SharedRef<CShape>(foundation::TryNewShared<CRectShape>(rect, rounding));
}

}  // namespace document
