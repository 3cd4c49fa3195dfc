// Point reduction of polylines in place: points that add nothing beyond a tolerance are
// dropped, so that a pen plotter draws long straight strokes instead of pixel staircases
// and the export devices write fewer points. Both forms keep the first and the last point.
#pragma once

#include <cstdint>

#include "geometry/bounds.h"
#include "geometry/pathpiece.h"

namespace geometry {

// mode 0 walks the list once: a point within tolerance (device units) of the line through
// the last point kept and the point after it is dropped. Any other mode subdivides the
// list recursively: a run between two kept points becomes one segment when every point of
// it lies within tolerance of that segment's line, else it is split at the point farthest
// from it. Lists of two points or fewer are left as they are. Returns the new count.
[[nodiscard]] uint16_t SubdivideBezier(PointL* points, uint16_t count, int16_t mode,
                                       int32_t tolerance);

// The same on a piece's points; the piece keeps the new count.
uint16_t SubdividePieceBeziers(int16_t mode, int32_t tolerance, PathPiece& piece);

}  // namespace geometry
