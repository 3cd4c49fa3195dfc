// Grid snapping of the points the tools take from the mouse: while "Snap to &Rulers" is on, a
// point moves onto the ruler grid anchored at document coordinate 0, each axis with its own
// ruler unit and subdivisions. A point that the cursor lookup put on a snap point, a guide or
// a mark stays where it is, so that these can be grabbed exactly.
#pragma once

#include "geometry/bounds.h"

namespace tools {

void SnapPointToGrid(geometry::PointL& point);

}  // namespace tools
