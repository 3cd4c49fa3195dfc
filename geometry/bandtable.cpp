#include "geometry/bandtable.h"

#include <algorithm>
#include <utility>

namespace geometry {

void InitBandEntry(CBandTable::Entry& e) {
  e.count = 0;
  e.bounds = kEmptyBounds;
  CPointList::InitEmpty(e.left);
  CPointList::InitEmpty(e.right);
}

void PlaceStepsForRowSlicer(PointL* points, uint16_t count) {
  if (count < 3) return;
  int32_t bottom = points[0].y;
  for (uint16_t i = 1; i < count; ++i) bottom = std::max(bottom, points[i].y);
  // The outline runs down its left side, so an edge running towards +x has its inside
  // above. A point moves when either of its edges is such a step (once when both are),
  // decided from the unmoved points.
  auto isStep = [bottom](PointL p, PointL q) { return p.y == q.y && p.x < q.x && p.y < bottom; };
  const PointL first = points[0];
  PointL previous = points[count - 1];
  for (uint16_t i = 0; i < count; ++i) {
    const PointL current = points[i];
    const PointL next = i + 1 < count ? points[i + 1] : first;
    if (isStep(previous, current) || isStep(current, next)) --points[i].y;
    previous = current;
  }
}

int16_t CBandTable::EmitBand(const PointL* points, uint16_t count) {
  return m_callback ? m_callback(m_argument, points, count) : 1;
}

bool CBandTable::Emit(PointList& outline) {
  // Two cleaning passes: repeated points, then the middle points of straight runs.
  outline.count = RemoveRepeatedPoints(outline.points, outline.count);
  PointList clean;
  if (!CPointList::AppendSkipDuplicates(clean, outline.points, outline.count)) return false;
  if (m_steps == Steps::kRowSlicer) {
    PlaceStepsForRowSlicer(clean.points, clean.count);
    // A band one row high leaves a side of length 0 behind.
    clean.count = RemoveRepeatedPoints(clean.points, clean.count);
  }
  if (m_columns) {
    for (PointL& p : clean) std::swap(p.x, p.y);
  }
  return EmitBand(clean.points, clean.count) != 0;
}

bool CBandTable::FlushEntry(Entry& e) {
  PointList outline;
  bool ok = CPointList::Append(outline, e.left.points, e.left.count);
  for (uint16_t i = e.right.count; ok && i-- > 0;) {
    ok = CPointList::AppendPoint(outline, e.right.points[i]);
  }
  if (ok) ok = Emit(outline);
  InitBandEntry(e);
  return ok;
}

bool CBandTable::Extend(Entry& e, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  const PointL l[2] = {{x0, y0}, {x0, y1}};
  const PointL r[2] = {{x1, y0}, {x1, y1}};
  if (!CPointList::Append(e.left, l, 2) || !CPointList::Append(e.right, r, 2)) return false;
  e.count = static_cast<uint16_t>(e.left.count + e.right.count);
  if (e.count > kMaxPolygonPoints) return FlushEntry(e);
  e.bounds = BoundsL{x0, e.bounds.top, x1, y1};
  return true;
}

bool CBandTable::Merge(Entry& into, Entry& other) {
  // The left polygon keeps its left side; the right side runs down the left polygon's right
  // side, up the other's left side and down its right side (a zero-width bridge at the
  // common bottom), so the outline stays simple.
  Entry& lefter = other.bounds.left < into.bounds.left ? other : into;
  Entry& righter = &lefter == &into ? other : into;
  PointList left, right;
  bool ok = CPointList::Append(left, lefter.left.points, lefter.left.count) &&
            CPointList::Append(right, lefter.right.points, lefter.right.count);
  for (uint16_t i = righter.left.count; ok && i-- > 0;) {
    ok = CPointList::AppendPoint(right, righter.left.points[i]);
  }
  ok = ok && CPointList::Append(right, righter.right.points, righter.right.count);
  if (!ok) return false;
  const int32_t bottom = into.bounds.bottom;
  into.left = std::move(left);
  into.right = std::move(right);
  into.count = static_cast<uint16_t>(into.left.count + into.right.count);
  into.bounds.left = into.left.points[into.left.count - 1].x;
  into.bounds.right = into.right.points[into.right.count - 1].x;
  into.bounds.bottom = bottom;
  InitBandEntry(other);
  return true;
}

bool CBandTable::AddBand(const BoundsL& band, int32_t limit) {
  int64_t x0 = band.left, y0 = band.top, x1 = band.right, y1 = band.bottom;
  if (m_columns) {
    std::swap(x0, y0);
    std::swap(x1, y1);
  }
  // The far edges become exclusive.
  const int32_t bx0 = ClampToLong(x0), by0 = ClampToLong(y0);
  const int32_t bx1 = ClampToLong(x1 + 1), by1 = ClampToLong(y1 + 1);
  Entry* first = nullptr;
  for (uint16_t i = 0; i < m_inUse; ++i) {
    Entry& e = m_entries[i];
    if (e.count == 0 || e.bounds.bottom != by0 || e.bounds.right < bx0 || bx1 < e.bounds.left) {
      continue;
    }
    if (!first) {
      first = &e;
      // A merge joins the two sides by a slit of width 0 along the band's top; once a step
      // next to it moves up a row, a row slicer fills across the slit. The other entries
      // stay open as bands of their own instead.
      if (m_steps == Steps::kRowSlicer) break;
    } else if (!Merge(*first, e)) {
      return false;
    }
  }
  if (!first) {
    for (uint16_t i = 0; i < m_inUse; ++i) {
      if (m_entries[i].count == 0) first = &m_entries[i];
    }
    if (!first && m_inUse < kEntries) first = &m_entries[m_inUse++];
    if (!first) {
      for (uint16_t i = 0; i < m_inUse && !first; ++i) {
        if (m_entries[i].bounds.bottom < limit) {
          if (!FlushEntry(m_entries[i])) return false;
          first = &m_entries[i];
        }
      }
    }
    if (!first) {
      PointList alone;
      const PointL corners[4] = {{bx0, by0}, {bx0, by1}, {bx1, by1}, {bx1, by0}};
      return CPointList::Append(alone, corners, 4) && Emit(alone);
    }
  }
  return Extend(*first, bx0, by0, bx1, by1);
}

bool CBandTable::FlushAll() {
  bool ok = true;
  for (uint16_t i = 0; i < m_inUse; ++i) {
    if (m_entries[i].count && !FlushEntry(m_entries[i])) ok = false;
  }
  m_inUse = 0;
  return ok;
}

void CBandTable::Reset() {
  for (Entry& e : m_entries) InitBandEntry(e);
  m_inUse = 0;
}

}  // namespace geometry
