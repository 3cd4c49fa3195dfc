/*
 * Walks flattened outlines segment by segment and fills them row by row. Scan is the shared core:
 * it gathers the edges of the whole set, sorts the crossings of each pixel row and hands the spans
 * to emit, from top to bottom and left to right. ScanConvertPointListSet passes them on to a
 * callback, while BuildRegionFromPointListSet stacks equal spans of neighbouring rows into
 * rectangles. The walks leave out the segment from a list's last point to its first; Scan includes
 * it.
 */
#include "geometry/pointlistset.h"

#include <algorithm>
#include <cmath>

namespace geometry {

void FreePointListArray(PointListSet& set) {
  set.lists.clear();
  set.lists.shrink_to_fit();
}

bool WalkPointListSegments(const PointListSet& set, SegmentCallback callback, void* user) {
  for (const PointList& l : set.lists) {
    for (uint16_t i = 0; i + 1 < l.count; ++i) {
      if (!callback(user, l.points[i], l.points[i + 1])) return false;
    }
  }
  return true;
}

bool WalkPointListSegmentsInRect(const PointListSet& set, const BoundsL& rect,
                                 SegmentCallback callback, void* user) {
  for (const PointList& l : set.lists) {
    for (uint16_t i = 0; i + 1 < l.count; ++i) {
      const PointL& a = l.points[i];
      const PointL& b = l.points[i + 1];
      const BoundsL box{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                        std::max(a.y, b.y)};
      BoundsL unused;
      // The test is on the bounding box, so a diagonal that passes beside a corner of rect can
      // still be reported.
      if (RectsOverlap(box, rect, unused) && !callback(user, a, b)) return false;
    }
  }
  return true;
}

namespace {

// An edge turned to run towards larger y; dir keeps the way the outline took it, 1 for growing y
// and -1 for falling. The 64-bit fields keep coordinate differences from overflowing.
struct Edge {
  int64_t x0, y0, x1, y1;  // y0 < y1
  int dir;
};

struct Crossing {
  double x;
  int dir;
};

// Calls emit(y, left, right) for each span of each row in order.
template <typename Emit>
bool Scan(const PointListSet& set, bool winding, const BoundsL* clip, Emit emit) {
  std::vector<Edge> edges;
  int64_t minY = INT64_MAX, maxY = INT64_MIN;
  for (const PointList& l : set.lists) {
    for (uint16_t i = 0; i < l.count; ++i) {
      const PointL& a = l.points[i];
      const PointL& b = l.points[(i + 1) % l.count];
      // A level edge cannot cross a row's centre line, and its height of 0 would be a divisor
      // below.
      if (a.y == b.y) continue;
      Edge e = a.y < b.y ? Edge{a.x, a.y, b.x, b.y, 1} : Edge{b.x, b.y, a.x, a.y, -1};
      edges.push_back(e);
      minY = std::min(minY, e.y0);
      maxY = std::max(maxY, e.y1);
    }
  }
  if (edges.empty()) return true;
  // Without a clip the device range bounds the rows, so far coordinates cannot make the scan
  // run for billions of rows.
  static constexpr BoundsL kDeviceRange{-32767, -32767, 32767, 32767};
  if (!clip) clip = &kDeviceRange;
  {
    minY = std::max<int64_t>(minY, clip->top);
    // maxY is exclusive while the clip's bottom row is inclusive, hence the added 1.
    maxY = std::min<int64_t>(maxY, int64_t{clip->bottom} + 1);
  }
  std::vector<Crossing> crossings;
  for (int64_t y = minY; y < maxY; ++y) {
    // Rows are sampled at their centre. End points are whole numbers, so a centre never meets one
    // and a vertex shared by two edges is not counted twice.
    const double cy = double(y) + 0.5;
    crossings.clear();
    for (const Edge& e : edges) {
      if (cy < double(e.y0) || cy >= double(e.y1)) continue;
      const double x =
          double(e.x0) + (cy - double(e.y0)) * double(e.x1 - e.x0) / double(e.y1 - e.y0);
      crossings.push_back(Crossing{x, e.dir});
    }
    std::sort(crossings.begin(), crossings.end(),
              [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
    int count = 0;
    for (size_t i = 0; i + 1 < crossings.size(); ++i) {
      // Two nested outlines of the same direction count 1, 2, 1 under winding, which fills three
      // adjoining spans; even-odd leaves out the middle one.
      count += winding ? crossings[i].dir : 1;
      const bool inside = winding ? count != 0 : (count & 1) != 0;
      if (!inside) continue;
      // Pixels whose centres lie between the two crossings.
      int64_t left = static_cast<int64_t>(std::ceil(crossings[i].x - 0.5));
      // Crossings at 2.0 and 5.0 give pixels 2 to 4. A centre exactly on a crossing belongs to the
      // span on its right, so adjoining spans share no pixel.
      int64_t right = static_cast<int64_t>(std::ceil(crossings[i + 1].x - 0.5)) - 1;
      if (clip) {
        left = std::max<int64_t>(left, clip->left);
        right = std::min<int64_t>(right, clip->right);
      }
      if (left > right) continue;
      if (!emit(ClampToLong(y), ClampToLong(left), ClampToLong(right))) return false;
    }
  }
  return true;
}

}  // namespace

bool ScanConvertPointListSet(const PointListSet& set, bool winding, const BoundsL* clip,
                             SpanCallback callback, void* user) {
  return Scan(set, winding, clip, [&](int32_t y, int32_t left, int32_t right) {
    return callback(user, BoundsL{left, y, right, y}) != 0;
  });
}

bool BuildRegionFromPointListSet(const PointListSet& set, bool winding, const BoundsL* clip,
                                 std::vector<BoundsL>& rects) {
  rects.clear();
  std::vector<BoundsL> open;  // rectangles whose bottom is the previous row
  std::vector<BoundsL> row;   // spans of the current row
  int32_t rowY = 0;
  bool haveRow = false;
  auto closeRow = [&] {
    // A span equal to one of the previous row extends it; the others close.
    std::vector<BoundsL> next;
    for (const BoundsL& s : row) {
      auto it = std::find_if(open.begin(), open.end(), [&](const BoundsL& o) {
        // The bottom test keeps equal spans apart when empty rows lie between them.
        return o.left == s.left && o.right == s.right && o.bottom + 1 == s.top;
      });
      if (it != open.end()) {
        BoundsL grown = *it;
        grown.bottom = s.bottom;
        next.push_back(grown);
        open.erase(it);
      } else {
        next.push_back(s);
      }
    }
    for (const BoundsL& o : open) rects.push_back(o);
    open = std::move(next);
    row.clear();
  };
  const bool ok = Scan(set, winding, clip, [&](int32_t y, int32_t left, int32_t right) {
    if (haveRow && y != rowY) closeRow();
    haveRow = true;
    rowY = y;
    row.push_back(BoundsL{left, y, right, y});
    return true;
  });
  // The last row has no successor to trigger this, and its rectangles are still open afterwards.
  closeRow();
  for (const BoundsL& o : open) rects.push_back(o);
  // Rectangles were added in the order they closed, so a tall one comes after short ones that
  // began later.
  std::sort(rects.begin(), rects.end(), [](const BoundsL& a, const BoundsL& b) {
    return a.top != b.top ? a.top < b.top : a.left < b.left;
  });
  return ok;
}

}  // namespace geometry
