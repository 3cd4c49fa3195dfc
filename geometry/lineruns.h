// Line runs: polylines and polygon sets stepped into horizontal or vertical runs of integer
// positions (a run-length form of Bresenham's method), and the hand-over of a polygon set to
// the graphics engine's band generator.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/bounds.h"
#include "geometry/pointlist.h"
#include "geometry/polygonset.h"
#include "geometry/steppers.h"

namespace geometry {

class CBandTable;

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

// The two operations above for every polygon of a set, in order (each polygon as the open
// polyline of its points), stopping at the first false.
bool StepPolygonSetRuns(RunCallback callback, uint16_t context, void* contextPointer,
                        const PolygonSet& set);
bool StepPolygonSetPoints(StepCallback callback, void* context, const PolygonSet& set);

// The graphics engine's band generator: cuts the set's area into bands for a table.
class BandGenerator {
 public:
  virtual ~BandGenerator() = default;
  virtual bool AddPolygons(const PolygonSet& set, int32_t a, int32_t b, CBandTable& table) = 0;
};
// Hands the set to the generator, then flushes and resets its band table.
bool FillPolygonSet(const PolygonSet& set, int32_t a, int32_t b, BandGenerator& generator,
                    CBandTable& table);

}  // namespace geometry
