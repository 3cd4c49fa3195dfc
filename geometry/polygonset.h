// Polygon sets: the outlines that together form one area (a flattened path, the contours
// of software clipping, gradient fills and outlined text). The set owns one point list per
// polygon; everything that only reads polygons (the row slicer, the scan conversions, the
// segment walks) takes them as views, so that a device's own point array or a clipped
// polygon is read the same way as a set's entry.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "geometry/bounds.h"
#include "geometry/pointlist.h"

namespace geometry {

// One polygon: its points, closed implicitly from the last back to the first.
using PolygonView = std::span<const PointL>;

// Invariant: at most 0xFFFF polygons (the count is 16-bit); a polygon may be empty.
struct PolygonSet {
  std::vector<PointList> polygons;
  uint16_t count() const { return static_cast<uint16_t>(polygons.size()); }
};

inline PolygonView ViewOf(const PointList& list) {
  return {list.points, list.count};
}
// A view of every polygon, in order; empty when memory runs out.
std::vector<PolygonView> ViewsOf(const PolygonSet& set);

// A new empty polygon at the end, or null (set unchanged) at the count limit or when memory
// runs out.
[[nodiscard]] PointList* AddPolygon(PolygonSet& set);
// A copy of the points as a new polygon; nothing is added for no points (still true).
[[nodiscard]] bool AddPolygonCopy(PolygonSet& set, PolygonView points);
// The new polygon takes over the list's storage; the list is left empty.
[[nodiscard]] bool MovePolygonIntoSet(PolygonSet& set, PointList& list);
void FreePolygonSet(PolygonSet& set);

// What reads a polygon set from a drawing stream: the count, then each polygon's points.
class PolygonSetReader {
 public:
  virtual ~PolygonSetReader() = default;
  virtual bool ReadPolygonCount(uint16_t& count) = 0;
  virtual bool ReadPolygon(PointList& polygon) = 0;
};
// Empties the set first; false at the first failure.
[[nodiscard]] bool ReadPolygonSet(PolygonSet& set, PolygonSetReader& reader);

// The same operations under the names of contour lists, the set of outlines that engine code
// fills or traces by itself: one entry more (AddPolygon), a copy of points or of a point
// list, a point list taken over, freeing, reading.
[[nodiscard]] inline PointList* AddContourEntry(PolygonSet& contours) {
  return AddPolygon(contours);
}
[[nodiscard]] inline bool AddContourCopy(PolygonSet& contours, const PointL* points,
                                         uint16_t count) {
  return AddPolygonCopy(contours, PolygonView(points, count));
}
[[nodiscard]] inline bool AddContourFromPointList(PolygonSet& contours, const PointList& list) {
  return AddPolygonCopy(contours, ViewOf(list));
}
// False when the entry cannot be added; the list then keeps its points.
[[nodiscard]] inline bool MoveContourFromPointList(PolygonSet& contours, PointList& list) {
  return MovePolygonIntoSet(contours, list);
}
inline void FreeContourList(PolygonSet& contours) {
  FreePolygonSet(contours);
}
[[nodiscard]] inline bool ReadContourList(PolygonSet& contours, PolygonSetReader& reader) {
  return ReadPolygonSet(contours, reader);
}

// (user, a, b) -> 0 to stop.
using SegmentCallback = int16_t (*)(void* user, const PointL& a, const PointL& b);

// Every segment of every polygon in order, without the closing one; false when the callback
// stopped the walk.
bool WalkPolygonSegments(std::span<const PolygonView> polygons, SegmentCallback callback,
                         void* user);
// Only the segments whose bounding box overlaps rect (touching counts).
bool WalkPolygonSegmentsInRect(std::span<const PolygonView> polygons, const BoundsL& rect,
                               SegmentCallback callback, void* user);

// The polygon cut to the rectangle (one pass per edge), so that the row slicer, which sweeps
// every row of its input's bounds, only sees rows that can be seen. Inside the rectangle the
// result covers the same pixels; where the polygon leaves the rectangle, edges run along it.
// False when memory runs out.
[[nodiscard]] bool ClipPolygonToRect(PolygonView polygon, const BoundsL& rect,
                                     std::vector<PointL>& out);

}  // namespace geometry
