// Point reduction of a path shape in place: every Bezier and polyline run refitted as a chain
// of Bezier segments when that takes fewer points, a polyline run that cannot be fitted with
// fewer points thinned instead. B-spline and curve-through runs stay as they are.
#pragma once

#include <cstdint>

#include "document/pathshape.h"

namespace document {

// The distance within which points merge before fitting: one device unit of the task's render
// context in its world units; without one the tolerance, at most 300.
int32_t SimplifyFittingTolerance(int32_t tolerance);

// tolerance (internal units) flattens Bezier runs and bounds the fitting error. A run whose
// fitting runs out of memory stays as it was; always true.
bool SimplifyPathShape(int32_t tolerance, CPathShape& path);

}  // namespace document
