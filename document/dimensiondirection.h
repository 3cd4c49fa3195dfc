// The direction rule of a dimension symbol: the point where its text may stand when the
// dimension direction option holds it, across the middle of what it measures.
#pragma once

#include "document/dimension.h"
#include "geometry/bounds.h"

namespace document {

// The point held to the line through the middle of the two measured points across the
// measurement: a horizontal dimension keeps the middle's x, a vertical one its y, an aligned
// one the foot of the point on the perpendicular through the middle. Worked in the symbol's
// own coordinates (through its transform); measured points on one place give the point back.
geometry::PointL ConstrainToDimensionDirection(int16_t kind, geometry::PointL anchor1,
                                               geometry::PointL anchor2, geometry::PointL point);
// The same for a dimension symbol and a point of the drawing.
geometry::PointL ConstrainToDimensionDirection(const CDimensionSymbol& dimension,
                                               geometry::PointL point);

}  // namespace document
