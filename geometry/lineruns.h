// Line runs and contour lists: polylines stepped into horizontal or vertical runs of integer
// positions (a run-length form of Bresenham's method), and sets of closed point lists that
// together form one area for the band fillers.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/bounds.h"
#include "geometry/pointlist.h"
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

struct ContourList {
  std::vector<PointList> contours;
  uint16_t count() const { return static_cast<uint16_t>(contours.size()); }
};

bool StepContourListRuns(RunCallback callback, uint16_t context, void* contextPointer,
                         const ContourList& contours);
bool StepContourListPoints(StepCallback callback, void* context, const ContourList& contours);
// A new zeroed entry, or null (list unchanged) at the 16-bit count limit.
PointList* AddContourEntry(ContourList& contours);
// Nothing is added for count 0 (still true).
bool AddContourCopy(ContourList& contours, const PointL* points, int32_t count);
bool AddContourFromPointList(ContourList& contours, const PointList& list);
// The entry takes over the list's storage; the list is left empty.
bool MoveContourFromPointList(ContourList& contours, PointList& list);
void FreeContourList(ContourList& contours);

// What reads contours from a drawing stream: the count, then each contour's points.
class ContourReader {
 public:
  virtual ~ContourReader() = default;
  virtual bool ReadContourCount(uint16_t& count) = 0;
  virtual bool ReadContour(PointList& contour) = 0;
};
bool ReadContourList(ContourList& contours, ContourReader& reader);

// The graphics engine's band generator: cuts the contours' area into bands for a table.
class BandGenerator {
 public:
  virtual ~BandGenerator() = default;
  virtual bool AddContours(const ContourList& contours, int32_t a, int32_t b,
                           CBandTable& table) = 0;
};
// Hands the contours to the generator, then flushes and resets its band table.
bool FillContourList(const ContourList& contours, int32_t a, int32_t b, BandGenerator& generator,
                     CBandTable& table);

}  // namespace geometry
