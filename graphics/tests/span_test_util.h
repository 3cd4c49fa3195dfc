// Helpers of the span engine tests: an engine whose callbacks record what reaches the
// device and paint it into a pixel set, and a slow reference of the engine's pixel rule
// that decides every pixel on its own from the edges and the inside rule.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "graphics/devicecaps.h"
#include "graphics/spanengine.h"

namespace graphics::test {

using geometry::BoundsL;
using geometry::PointL;
using geometry::PolygonView;

using Pixel = std::pair<int64_t, int64_t>;
using PixelSet = std::set<Pixel>;
using Contours = std::vector<std::vector<PointL>>;

inline DeviceCapsBlock CapsOf(int16_t technology) {
  DeviceCapsBlock caps{};
  caps.technology = technology;
  return caps;
}

inline std::vector<PolygonView> Views(const Contours& contours) {
  std::vector<PolygonView> views;
  for (const auto& c : contours) views.emplace_back(c.data(), c.size());
  return views;
}

class RecordingEngine : public SpanEngine {
 public:
  struct Copy {
    int32_t x, y, width, height, srcX, srcY;
    uint32_t rop;
    bool stretch;
  };

  int16_t DrawPolyline(const PointL* points, uint16_t count, int16_t closed) override {
    ++calls;
    if (!record) return 1;
    std::vector<PointL> p(points, points + count);
    if (closed) {
      polygons.push_back(p);
      PaintPolygon(p);
    } else {
      polylines.push_back(p);
      PaintPolyline(p);
    }
    return 1;
  }
  int16_t Blit(int32_t x, int32_t y, int32_t w, int32_t h, int32_t sx, int32_t sy,
               uint32_t rop) override {
    copies.push_back({x, y, w, h, sx, sy, rop, false});
    PaintRect({x, y, x + w, y + h});
    return 1;
  }
  int16_t StretchBlit(int32_t x, int32_t y, int32_t w, int32_t h, int32_t sx, int32_t sy,
                      uint32_t rop) override {
    copies.push_back({x, y, w, h, sx, sy, rop, true});
    PaintRect({x, y, x + w, y + h});
    return 1;
  }
  int16_t FillRect(const BoundsL& rect) override {
    ++calls;
    if (!record) return 1;
    rects.push_back(rect);
    PaintRect(rect);
    return 1;
  }
  void SetInteriorFill(const CInteriorFill* fill) override { interior = fill; }
  void SetLineFill(const CLineFill* fill) override { line = fill; }

  void Clear() {
    rects.clear();
    polylines.clear();
    polygons.clear();
    copies.clear();
    painted.clear();
    rectPixels.clear();
    linePixels.clear();
    repaints = 0;
  }

  // A polyline's segments run along an axis or a diagonal; every point is painted, the
  // last one only when the device does not leave it out.
  bool lastPixelExcluded = false;
  // Off: the callbacks only count.
  bool record = true;
  int64_t calls = 0;
  bool segmentsStraight = true;

  std::vector<BoundsL> rects;
  std::vector<std::vector<PointL>> polylines;
  std::vector<std::vector<PointL>> polygons;
  std::vector<Copy> copies;
  PixelSet painted;
  // What fills and copies painted, and what polylines painted.
  PixelSet rectPixels;
  PixelSet linePixels;
  int repaints = 0;
  const CInteriorFill* interior = nullptr;
  const CLineFill* line = nullptr;

 private:
  bool m_inLine = false;
  void Paint(int64_t x, int64_t y) {
    if (!painted.insert({x, y}).second) ++repaints;
    (m_inLine ? linePixels : rectPixels).insert({x, y});
  }
  void PaintRect(const BoundsL& r) {
    for (int64_t y = r.top; y < r.bottom; ++y)
      for (int64_t x = r.left; x < r.right; ++x) Paint(x, y);
  }
  void PaintPolyline(const std::vector<PointL>& p) {
    std::set<Pixel> mine;
    auto add = [&](int64_t x, int64_t y) { mine.insert({x, y}); };
    if (p.size() == 1) add(p[0].x, p[0].y);
    for (size_t i = 0; i + 1 < p.size(); ++i) {
      const int64_t dx = int64_t(p[i + 1].x) - p[i].x, dy = int64_t(p[i + 1].y) - p[i].y;
      if (!(dx == 0 || dy == 0 || dx == dy || dx == -dy)) segmentsStraight = false;
      const int64_t n = std::max(dx < 0 ? -dx : dx, dy < 0 ? -dy : dy);
      const bool last = i + 2 == p.size();
      for (int64_t k = 0; k <= n; ++k) {
        if (last && k == n && lastPixelExcluded) break;
        add(p[i].x + (n ? dx * k / n : 0), p[i].y + (n ? dy * k / n : 0));
      }
    }
    m_inLine = true;
    for (const Pixel& q : mine) Paint(q.first, q.second);
    m_inLine = false;
  }
  // Band polygons are outlines along pixel boundaries: a pixel belongs to one when its
  // centre lies inside (even-odd).
  void PaintPolygon(const std::vector<PointL>& p) {
    int64_t l = INT64_MAX, t = INT64_MAX, r = INT64_MIN, b = INT64_MIN;
    for (const PointL& q : p) {
      l = std::min<int64_t>(l, q.x);
      t = std::min<int64_t>(t, q.y);
      r = std::max<int64_t>(r, q.x);
      b = std::max<int64_t>(b, q.y);
    }
    for (int64_t y = t; y < b; ++y) {
      for (int64_t x = l; x < r; ++x) {
        // Doubled coordinates: the centre is (2x + 1, 2y + 1).
        const int64_t cx = 2 * x + 1, cy = 2 * y + 1;
        bool inside = false;
        for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
          const int64_t ax = 2 * int64_t(p[j].x), ay = 2 * int64_t(p[j].y);
          const int64_t bx = 2 * int64_t(p[i].x), by = 2 * int64_t(p[i].y);
          if ((ay > cy) != (by > cy)) {
            const __int128 lhs = __int128(cx - ax) * (by - ay);
            const __int128 rhs = __int128(bx - ax) * (cy - ay);
            if ((by > ay) ? lhs < rhs : lhs > rhs) inside = !inside;
          }
        }
        if (inside) Paint(x, y);
      }
    }
  }
};

// The reference: an edge covers the pixels of its walk from the end with the lesser (y, x),
// one pixel per step along the longer axis, the other coordinate rounded half up.
inline bool EdgeCovers(PointL a, PointL b, int64_t x, int64_t y) {
  PointL p = a, q = b;
  if (b.y < a.y || (b.y == a.y && b.x < a.x)) std::swap(p, q);
  const int64_t dx = int64_t(q.x) - p.x, dy = int64_t(q.y) - p.y;
  const int64_t adx = dx < 0 ? -dx : dx, sx = dx < 0 ? -1 : 1;
  if (adx == 0 && dy == 0) return false;
  auto floorDiv = [](__int128 n, __int128 d) {
    __int128 q = n / d;
    if ((n % d != 0) && ((n < 0) != (d < 0))) --q;
    return q;
  };
  if (adx > dy) {
    const int64_t t = sx * (x - p.x);
    if (t < 0 || t > adx) return false;
    return p.y + floorDiv(__int128(2) * t * dy + adx, __int128(2) * adx) == y;
  }
  const int64_t t = y - p.y;
  if (t < 0 || t > dy) return false;
  return p.x + sx * floorDiv(__int128(2) * t * adx + dy, __int128(2) * dy) == x;
}

// Every edge of closed contours (each closed from its last point to its first), or of
// one open polyline.
inline std::vector<std::pair<PointL, PointL>> EdgesOf(const Contours& contours, bool closed) {
  std::vector<std::pair<PointL, PointL>> edges;
  for (const auto& c : contours) {
    for (size_t i = 0; i < c.size(); ++i) {
      if (!closed && i + 1 == c.size()) break;
      edges.emplace_back(c[i], c[(i + 1) % c.size()]);
    }
  }
  return edges;
}

inline bool Covered(const std::vector<std::pair<PointL, PointL>>& edges, int64_t x, int64_t y) {
  for (const auto& e : edges) {
    if (EdgeCovers(e.first, e.second, x, y)) return true;
  }
  return false;
}

// The centre of pixel (x, y) by the winding number of the contours (exact integers).
inline bool InsideByRule(const Contours& contours, bool winding, int64_t x, int64_t y) {
  int64_t wn = 0, crossings = 0;
  for (const auto& c : contours) {
    for (size_t i = 0; i < c.size(); ++i) {
      const PointL a = c[i], b = c[(i + 1) % c.size()];
      const __int128 cross =
          __int128(int64_t(b.x) - a.x) * (y - a.y) - __int128(x - a.x) * (int64_t(b.y) - a.y);
      if (a.y <= y) {
        if (b.y > y && cross > 0) {
          ++wn;
          ++crossings;
        }
      } else if (b.y <= y && cross < 0) {
        --wn;
        ++crossings;
      }
    }
  }
  return winding ? wn != 0 : (crossings & 1) != 0;
}

// A region's inside: its edge pixels, and for closed contours the pixels inside by its rule.
struct ReferenceRegion {
  Contours contours;
  bool winding = false;
  bool closed = true;
  std::vector<std::pair<PointL, PointL>> edges;

  ReferenceRegion(Contours c, bool w, bool isClosed = true)
      : contours(std::move(c)), winding(w), closed(isClosed), edges(EdgesOf(contours, closed)) {}
  bool OnEdge(int64_t x, int64_t y) const { return Covered(edges, x, y); }
  bool Inside(int64_t x, int64_t y) const {
    return OnEdge(x, y) || (closed && InsideByRule(contours, winding, x, y));
  }
  bool Interior(int64_t x, int64_t y) const {
    return !OnEdge(x, y) && closed && InsideByRule(contours, winding, x, y);
  }
};

inline std::vector<PointL> RandomContour(std::mt19937& rng, int maxPoints, int32_t lo, int32_t hi) {
  std::uniform_int_distribution<int> count(1, maxPoints);
  std::uniform_int_distribution<int32_t> coord(lo, hi);
  std::uniform_int_distribution<int> kind(0, 9);
  std::vector<PointL> c;
  const int n = count(rng);
  for (int i = 0; i < n; ++i) {
    PointL p{coord(rng), coord(rng)};
    // Repeats, shared rows and shared columns are where vertex rules go wrong.
    const int k = kind(rng);
    if (!c.empty() && k == 0) p = c.back();
    if (!c.empty() && k == 1) p.y = c.back().y;
    if (!c.empty() && k == 2) p.x = c.back().x;
    c.push_back(p);
  }
  return c;
}

inline Contours RandomContours(std::mt19937& rng, int maxContours, int maxPoints, int32_t lo,
                               int32_t hi) {
  std::uniform_int_distribution<int> n(1, maxContours);
  Contours contours;
  for (int i = n(rng); i > 0; --i) contours.push_back(RandomContour(rng, maxPoints, lo, hi));
  return contours;
}

}  // namespace graphics::test
