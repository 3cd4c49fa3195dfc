/*
 * Stores the polygons of one area, reads them from a stream, walks their segments and cuts a
 * polygon to a rectangle. New entries come from AddPolygon, which keeps the count within 16 bits;
 * its pointer holds until the next addition, when the vector may move its entries. AddPolygonCopy
 * builds its copy outside the set, so a failure leaves the set as it was. Views point straight at
 * the lists' storage and are void once that storage is moved or freed.
 */
#include "geometry/polygonset.h"

#include <algorithm>
#include <utility>

#include "foundation/alloc.h"

namespace geometry {

std::vector<PolygonView> ViewsOf(const PolygonSet& set) {
  std::vector<PolygonView> views;
  if (!foundation::TryReserve(views, set.polygons.size())) return views;
  for (const PointList& l : set.polygons) views.push_back(ViewOf(l));
  return views;
}

PointList* AddPolygon(PolygonSet& set) {
  if (set.polygons.size() >= 0xFFFF || !foundation::TryAppend(set.polygons)) return nullptr;
  return &set.polygons.back();
}

bool AddPolygonCopy(PolygonSet& set, PolygonView points) {
  if (points.empty()) return true;
  PointList copy;
  // Grown to the exact size first, so Append finds room and adds no slack: 4 points take a
  // capacity of 4, not 36. The size is checked before it is cast to 32 bits.
  if (points.size() > kMaxListPoints || !CPointList::Grow(copy, int32_t(points.size()))) {
    return false;
  }
  if (!CPointList::Append(copy, points.data(), int32_t(points.size()))) return false;
  PointList* entry = AddPolygon(set);
  if (!entry) return false;
  *entry = std::move(copy);
  return true;
}

// The list must not be an entry of this set, because adding an entry can move the others and leave
// the reference dangling.
bool MovePolygonIntoSet(PolygonSet& set, PointList& list) {
  PointList* entry = AddPolygon(set);
  if (!entry) return false;
  *entry = std::move(list);
  CPointList::InitEmpty(list);
  return true;
}

void FreePolygonSet(PolygonSet& set) {
  set.polygons.clear();
  set.polygons.shrink_to_fit();
}

bool ReadPolygonSet(PolygonSet& set, PolygonSetReader& reader) {
  FreePolygonSet(set);
  uint16_t count = 0;
  if (!reader.ReadPolygonCount(count)) return false;
  for (uint16_t i = 0; i < count; ++i) {
    PointList* entry = AddPolygon(set);
    // Each polygon is read in place, so after a failure the entries added so far stay in the set.
    if (!entry || !reader.ReadPolygon(*entry)) return false;
  }
  return true;
}

bool WalkPolygonSegments(std::span<const PolygonView> polygons, SegmentCallback callback,
                         void* user) {
  for (PolygonView p : polygons) {
    for (size_t i = 0; i + 1 < p.size(); ++i) {
      if (!callback(user, p[i], p[i + 1])) return false;
    }
  }
  return true;
}

bool WalkPolygonSegmentsInRect(std::span<const PolygonView> polygons, const BoundsL& rect,
                               SegmentCallback callback, void* user) {
  for (PolygonView p : polygons) {
    for (size_t i = 0; i + 1 < p.size(); ++i) {
      const PointL& a = p[i];
      const PointL& b = p[i + 1];
      const BoundsL box{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                        std::max(a.y, b.y)};
      BoundsL unused;
      if (RectsOverlap(box, rect, unused) && !callback(user, a, b)) return false;
    }
  }
  return true;
}

// Cuts against left, right, top and bottom in turn, each pass feeding the next. The result is
// cleared before the polygon is read, so the polygon must not be a view of it. A polygon wholly
// outside one edge gives an empty result and true.
bool ClipPolygonToRect(PolygonView polygon, const BoundsL& r, std::vector<PointL>& result) {
  std::vector<PointL> in, out;
  result.clear();
  // A pass adds at most one point per edge it crosses, at most doubling the count.
  if (!foundation::TryReserve(in, 2 * polygon.size()) ||
      !foundation::TryReserve(out, 2 * polygon.size())) {
    return false;
  }
  in.assign(polygon.begin(), polygon.end());
  for (int edge = 0; edge < 4 && !in.empty(); ++edge) {
    out.clear();
    auto inside = [&](const PointL& p) {
      switch (edge) {
        case 0:
          return p.x >= r.left;
        case 1:
          return p.x <= r.right;
        case 2:
          return p.y >= r.top;
        default:
          return p.y <= r.bottom;
      }
    };
    // Called only for an edge with one end on each side, so the divisor is never 0.
    auto cross = [&](const PointL& a, const PointL& b) {
      const double ax = a.x, ay = a.y, bx = b.x, by = b.y;
      if (edge < 2) {
        const double x = edge == 0 ? r.left : r.right;
        const double t = (x - ax) / (bx - ax);
        // The cut coordinate is the edge itself, not a computed value, so the point passes that
        // edge's test exactly. With left 0, the edge from (-10, 0) to (10, 20) has t 0.5 and gives
        // (0, 10).
        return PointL{static_cast<int32_t>(x), RoundToLong(ay + t * (by - ay))};
      }
      const double y = edge == 2 ? r.top : r.bottom;
      const double t = (y - ay) / (by - ay);
      return PointL{RoundToLong(ax + t * (bx - ax)), static_cast<int32_t>(y)};
    };
    for (size_t i = 0; i < in.size(); ++i) {
      const PointL& cur = in[i];
      const PointL& prev = in[(i + in.size() - 1) % in.size()];
      const bool curIn = inside(cur), prevIn = inside(prev);
      // The crossing goes in before the point, which keeps the outline's order; an edge that
      // leaves the rectangle adds the crossing alone.
      if (curIn != prevIn && !foundation::TryAppend(out, cross(prev, cur))) return false;
      if (curIn && !foundation::TryAppend(out, cur)) return false;
    }
    in.swap(out);
  }
  result.swap(in);
  return true;
}

}  // namespace geometry
