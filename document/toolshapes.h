// The shapes the drawing tools place: what the tool collected (its drawn pieces and the path
// of the points clicked so far) becomes one shape, several pieces a compound of shape
// symbols, a two-point path a line; the rectangle and ellipse tools build a rotated
// rectangle from three clicks.
#pragma once

#include <cstdint>
#include <vector>

#include "document/pathshape.h"
#include "document/shape.h"
#include "foundation/sharedobject.h"
#include "geometry/transform.h"

namespace graphics {
class CInteriorFill;
class CLineFill;
}  // namespace graphics

namespace document {

// The rectangle ribbon's options that the rectangle tool reads.
struct RectRibbonState {
  uint8_t threePointState = 0;  // low two bits nonzero: drawn by three points
  uint8_t roundState = 0;       // low two bits 1: rounded corners
  int32_t radius = 0;           // the corner radius; the shape's rounding is twice it

  bool ThreePoint() const { return (threePointState & 0x03) != 0; }
  bool Rounded() const { return (roundState & 0x03) == 1; }
};

// A drawing tool's collection.
struct ShapeBuilder {
  // Set by the tool whenever the pieces change: the compound is then built again.
  int16_t stale = 0;
  std::vector<foundation::SharedRef<CShape>> pieces;
  // The compound last built.
  foundation::SharedRef<CShape> result;
  CPathShape currentPath;
  int16_t closed = 0;
  // The application's current line and fill, given to the members of a compound (null: none
  // set).
  const graphics::CLineFill* lineFill = nullptr;
  const graphics::CInteriorFill* interiorFill = nullptr;
};

// The shape to place: a single piece's shape (a two-point path as a line, nothing for two
// equal points), or the compound of every piece's shape. Null when there is nothing to place
// or memory runs out.
foundation::SharedRef<CShape> BuildToolShape(ShapeBuilder& builder);
// The ellipse tool: a full ellipse in the rectangle of the first three points when the path
// has more than two, its rotation added to transform; else BuildToolShape.
foundation::SharedRef<CShape> BuildEllipseToolShape(ShapeBuilder& builder,
                                                    geometry::TransformRecord& transform);
// The rectangle tool: with three-point drawing on, a rectangle of the first three points
// (rounded by twice the ribbon's radius when rounding is on); else BuildToolShape.
foundation::SharedRef<CShape> BuildRectangleToolShape(ShapeBuilder& builder,
                                                      const RectRibbonState& ribbon,
                                                      geometry::TransformRecord& transform);

// The rectangle and rotation of the path's first three points (geometry::ThreePointRectangle);
// false for a path of fewer.
bool ThreePointRectangle(const CPathShape& path, geometry::BoundsL& outRect,
                         geometry::TransformRecord& transform);

}  // namespace document
