/*
 * Cuts polygons into horizontal runs and joins equal runs into rectangles. Slice splits each
 * polygon into chains that only fall or only rise, then SweepRow collects one crossing per active
 * chain in each row, sorted by left end, and MergeRow pairs them into runs for EmitRun. Sweeping
 * moves the chain ends forward, so rows must be visited in increasing order and the chains serve
 * one sweep only. CRunCoalescer keeps a short table of open rectangles, ordered by x, and paints
 * one when a row fails to continue it.
 */
#include "geometry/rowslicer.h"

#include <algorithm>

#include "foundation/alloc.h"

namespace geometry {

namespace {

// Rows grow downward: 1 is a falling edge, -1 a rising one and 0 a flat one. A Crossing codes
// direction differently, 0 for down and 1 for up.
int16_t EdgeDirection(PointL p, PointL q) {
  return p.y == q.y ? 0 : (q.y > p.y ? 1 : -1);
}

int32_t Clamp32(int64_t v) {
  return v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : int32_t(v));
}

// The chains keep 16-bit vertex indices.
bool Sliceable(PolygonView polygon) {
  return !polygon.empty() && polygon.size() <= 0xFFFF;
}

}  // namespace

CGradientBands::CGradientBands(int16_t winding, int16_t exclusiveEnds)
    : m_bounds(kEmptyBounds), m_exclusiveEnds(exclusiveEnds), m_winding(winding) {}

// A turn is the start of the first edge that runs the other way, so flat edges belong to the end
// of the chain before it. The square (0,0), (4,0), (4,4), (0,4) has turns 3 and 1 and so the
// chains 3 to 1, rising, and 1 to 3, falling.
bool CGradientBands::SplitChains(PolygonView polygon, std::vector<Chain>& chains) {
  chains.clear();
  if (!Sliceable(polygon)) return true;
  const uint16_t n = uint16_t(polygon.size());
  const PointL* v = polygon.data();
  auto dir = [&](uint16_t i) { return EdgeDirection(v[i], v[(i + 1) % n]); };
  uint16_t first = 0;
  while (first < n && dir(first) == 0) ++first;
  // All points lie on one row; the chains stay empty and SweepRow treats the polygon as a single
  // run.
  if (first == n) return true;
  std::vector<uint16_t> turns;
  int16_t last = dir(first);
  // Going up to n inclusive returns to the first sloped edge, so a turn at that point is found
  // too.
  for (uint32_t k = 1; k <= n; ++k) {
    uint16_t e = uint16_t((first + k) % n);
    int16_t d = dir(e);
    if (d == 0) continue;
    if (d != last && !foundation::TryAppend(turns, e)) return false;
    last = d;
  }
  if (!foundation::TryReserve(chains, turns.size())) return false;
  for (size_t i = 0; i < turns.size(); ++i)
    chains.push_back(Chain{turns[i], turns[(i + 1) % turns.size()]});
  return true;
}

void CGradientBands::EdgeCrossing(PointL p0, PointL p1, int32_t row, int32_t& x1,
                                  int32_t& x2) const {
  if (p0.y == p1.y) {
    x1 = std::min(p0.x, p1.x);
    x2 = std::max(p0.x, p1.x);
    return;
  }
  int64_t dy = std::abs(int64_t(p1.y) - p0.y), dx = std::abs(int64_t(p1.x) - p0.x);
  bool up = p1.y < p0.y;
  // The reference end: the lesser x of an upward edge, the greater x of a downward one.
  PointL ref = up ? (p0.x <= p1.x ? p0 : p1) : (p0.x >= p1.x ? p0 : p1);
  int64_t k = std::abs(int64_t(row) - ref.y);
  int64_t u, v;
  // A steep edge, or any sloped edge with exclusive ends, crosses a row at one rounded x. A
  // shallow one covers several pixels per row, and the formulas below share them out without
  // overlap: from (0,0) to (9,1), row 0 gets 0 to 4 and row 1 gets 5 to 9.
  if (m_exclusiveEnds || dy >= dx) {
    u = v = (k * dx + dy / 2) / dy;
  } else {
    v = (dx + 1) * k / (dy + 1);
    u = (dx + 1) * (k + 1) / (dy + 1) - 1;
  }
  if (up) {
    x1 = Clamp32(ref.x + v);
    x2 = Clamp32(ref.x + u);
  } else {
    x1 = Clamp32(ref.x - u);
    x2 = Clamp32(ref.x - v);
  }
}

int16_t CGradientBands::SweepRow(int32_t row, std::vector<std::vector<Chain>>& table) {
  // The crossings of all polygons go into one list, so the fill rule applies to the set as a
  // whole. Clearing keeps the capacity for the next row.
  m_crossings.clear();
  for (size_t p = 0; p < m_polygons.size(); ++p) {
    const PolygonView poly = m_polygons[p];
    if (!Sliceable(poly)) continue;
    std::vector<Chain>& chains = table[p];
    const uint16_t n = uint16_t(poly.size());
    const PointL* v = poly.data();
    if (chains.empty()) {
      if (!m_exclusiveEnds && v[0].y == row) {
        int32_t lo = v[0].x, hi = v[0].x;
        for (uint16_t i = 1; i < n; ++i) {
          lo = std::min(lo, v[i].x);
          hi = std::max(hi, v[i].x);
        }
        if (!EmitRun(lo, hi, row)) return 0;
      }
      continue;
    }
    for (Chain& c : chains) {
      // The upper end is a on a falling chain and b on a rising one, so it advances forward or
      // backward through the polygon.
      bool down = v[c.a].y < v[c.b].y;
      int32_t ya = v[c.a].y, yb = v[c.b].y;
      // Both end rows count, so at a turn each of the two chains meeting there gives a crossing
      // and the crossings stay paired.
      if (row < std::min(ya, yb) || row > std::max(ya, yb)) continue;
      auto next = [&](uint16_t i) { return uint16_t((i + 1) % n); };
      auto prev = [&](uint16_t i) { return uint16_t((i + n - 1) % n); };
      // The current edge in polygon order and its lower end.
      uint16_t e0 = down ? c.a : prev(c.b), e1 = down ? next(c.a) : c.b;
      uint16_t lower = down ? e1 : e0;
      int32_t x1, x2;
      EdgeCrossing(v[e0], v[e1], row, x1, x2);
      // The row has reached the end of the current edge. The chain moves on past any flat edges,
      // and the start of the next sloped edge is merged in, so the chain still gives a single
      // crossing for this row.
      if (v[lower].y == row) {
        uint16_t& upper = down ? c.a : c.b;
        upper = lower;
        auto widen = [&](int32_t x) {
          x1 = std::min(x1, x);
          x2 = std::max(x2, x);
        };
        while (c.a != c.b) {
          uint16_t following = down ? next(upper) : prev(upper);
          if (v[following].y != row) break;
          upper = following;
          widen(v[upper].x);
        }
        if (c.a != c.b) {
          uint16_t f0 = down ? c.a : prev(c.b), f1 = down ? next(c.a) : c.b;
          int32_t y1, y2;
          EdgeCrossing(v[f0], v[f1], row, y1, y2);
          widen(y1);
          widen(y2);
        }
      }
      // The list grows by 16 crossings at a time; with the room made first, the insertion
      // cannot fail.
      if (m_crossings.size() == m_crossings.capacity() &&
          !foundation::TryReserve(m_crossings, m_crossings.size() + 16)) {
        return 0;
      }
      Crossing cr{int16_t(down ? 0 : 1), x1, x2};
      auto at = std::lower_bound(m_crossings.begin(), m_crossings.end(), cr,
                                 [](const Crossing& a, const Crossing& b) { return a.x1 < b.x1; });
      m_crossings.insert(at, cr);
    }
  }
  return MergeRow(row);
}

int16_t CGradientBands::MergeRow(int32_t row) {
  size_t n = m_crossings.size(), i = 0;
  // Pairs the crossing at `open` with its closing crossing; returns the index after it
  // and raises r by the closer's right end.
  auto closeSpan = [&](size_t open, int32_t& r) {
    size_t j = open + 1;
    if (!m_winding) {
      // An unpaired last crossing keeps its own right end; the index returned may pass n, which
      // ends the caller's loops.
      if (j < n) r = std::max(r, m_crossings[j].x2);
      return j + 1;
    }
    int32_t count = 1;
    for (; j < n; ++j) {
      // Crossings in the opener's direction count up and others down. Directions 0, 0, 1, 1 make
      // one span here, but two under even-odd.
      count += m_crossings[j].direction == m_crossings[open].direction ? 1 : -1;
      if (count == 0) {
        r = std::max(r, m_crossings[j].x2);
        return j + 1;
      }
    }
    return j;
  };
  while (i < n) {
    int32_t left = m_crossings[i].x1, r = m_crossings[i].x2;
    i = closeSpan(i, r);
    // Spans that overlap or share a pixel become one run: 5 to 8 and 8 to 12 give 5 to 12, while a
    // span starting at 9 stays separate.
    while (i < n && m_crossings[i].x1 <= r) {
      r = std::max(r, m_crossings[i].x2);
      i = closeSpan(i, r);
    }
    int32_t right = r;
    if (m_exclusiveEnds) {
      // A span whose ends coincide has no pixel left once its right crossing is dropped; 4 to 9
      // becomes 4 to 8. The 64-bit subtraction avoids overflow at the lowest value.
      if (int64_t(r) - 1 < left) continue;
      right = r - 1;
    }
    if (!EmitRun(left, right, row)) return 0;
  }
  return 1;
}

int16_t CGradientBands::Slice(std::span<const PolygonView> polygons) {
  m_polygons = polygons;
  m_bounds = kEmptyBounds;
  for (PolygonView p : polygons)
    if (Sliceable(p)) ExtendBoundsByPoints(m_bounds, p.data(), uint16_t(p.size()));
  if (IsRectEmptyL(m_bounds)) return 1;
  int64_t first = m_bounds.top, last = int64_t(m_bounds.bottom) - (m_exclusiveEnds ? 1 : 0);
  if (last < first) return 1;
  int16_t result = 1;
  std::vector<std::vector<Chain>> table;
  if (!foundation::TryResize(table, polygons.size())) result = 0;
  for (size_t p = 0; p < polygons.size() && result; ++p) {
    if (!SplitChains(polygons[p], table[p])) result = 0;
  }
  // The 64-bit counter can step past a bottom row of INT32_MAX without overflowing.
  for (int64_t r = first; r <= last && result; ++r) {
    m_row = int32_t(r);
    result = SweepRow(m_row, table);
  }
  // Swapping with an empty vector gives the memory back, which clear would not do.
  std::vector<Crossing>().swap(m_crossings);
  m_polygons = {};
  return result;
}

int16_t CRunCoalescer::Finish(uint16_t i) {
  // The copy is taken first because the shift overwrites the slot. The entry is gone even when
  // PaintRect returns 0.
  BoundsL rect = m_pending[i];
  for (uint16_t k = i; k + 1 < m_count; ++k) m_pending[k] = m_pending[k + 1];
  --m_count;
  return PaintRect(rect);
}

int16_t CRunCoalescer::AddRun(int32_t left, int32_t right, int32_t row) {
  uint16_t i = 0;
  // Entries wholly to the left are kept if they already reached this row. Others are painted,
  // since the remaining runs of the row lie further right and cannot continue them; Finish moves
  // the next entry into slot i, so i stays.
  while (i < m_count && m_pending[i].right < left) {
    if (m_pending[i].bottom == row) {
      ++i;
      continue;
    }
    if (!Finish(i)) return 0;
  }
  // Only the same ends on the directly preceding row extend a rectangle. Runs 3 to 7 on rows 10
  // and 11 form one; 3 to 8 on row 12 gets it painted by the loop below and opens another.
  if (i < m_count && m_pending[i].left == left && m_pending[i].right == right &&
      int64_t(m_pending[i].bottom) == int64_t(row) - 1) {
    m_pending[i].bottom = row;
    return 1;
  }
  while (i < m_count && m_pending[i].left <= right)
    if (!Finish(i)) return 0;
  // A full table gives up its rightmost entry. If the new run belonged after all ten, i is now one
  // past the end, which the next line corrects.
  if (m_count == kMaxPending && !Finish(uint16_t(m_count - 1))) return 0;
  if (i > m_count) i = m_count;
  for (uint16_t k = m_count; k > i; --k) m_pending[k] = m_pending[k - 1];
  m_pending[i] = BoundsL{left, row, right, row};
  ++m_count;
  return 1;
}

// Must follow the last AddRun, as the final rectangles are still pending then. After a 0 the rest
// are dropped unpainted.
int16_t CRunCoalescer::FlushRuns() {
  int16_t result = 1;
  while (m_count) {
    result = Finish(0);
    if (!result) {
      m_count = 0;
      break;
    }
  }
  return result;
}

}  // namespace geometry
