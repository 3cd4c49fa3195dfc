// Line runs: polylines and contour lists (polygon sets) stepped into horizontal or vertical
// runs of integer positions, a run-length form of Bresenham's method: every run holds the
// positions that share one cross coordinate, and a segment and its reverse take the same
// positions. They serve code that follows an outline position by position rather than
// filling it; filling goes to the scan converter (FillContourList in geometry/slicesinks.h).
#pragma once

#include <cstdint>

#include "geometry/bounds.h"
#include "geometry/pointlist.h"
#include "geometry/polygonset.h"
#include "geometry/steppers.h"

namespace geometry {

// (context, context pointer, run start, run end, cross coordinate, vertical) -> 0 to stop.
// A vertical run goes along y at x = cross.
using RunCallback = int16_t (*)(uint16_t context, void* contextPointer, int32_t start, int32_t end,
                                int32_t cross, int16_t vertical);

bool StepLineRuns(RunCallback callback, uint16_t context, void* contextPointer, int32_t x0,
                  int32_t y0, int32_t x1, int32_t y1);
bool StepPolylineRuns(RunCallback callback, uint16_t context, void* contextPointer,
                      const PointList& list);
// Every position of every run, both ends included, in the run's direction.
bool StepPolylinePoints(StepCallback callback, void* context, const PointList& list);

// The two operations above for every contour of a list, in order (each contour as the open
// polyline of its points), stopping at the first false.
bool StepContourListRuns(RunCallback callback, uint16_t context, void* contextPointer,
                         const PolygonSet& contours);
bool StepContourListPoints(StepCallback callback, void* context, const PolygonSet& contours);

}  // namespace geometry
