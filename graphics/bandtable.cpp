#include "graphics/bandtable.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <new>

namespace graphics {

void InitBandEntry(CBandTable::Entry& entry) {
  FreePointListPoints(entry.left);
  FreePointListPoints(entry.right);
  entry.left.capacity = entry.right.capacity = 0;
  entry.inUse = 0;
  entry.bounds = geometry::kEmptyBounds;
}

void FreePointListPoints(PointList& list) {
  // The list keeps its storage and its capacity together, so both go.
  geometry::CPointList::Free(list);
}

CBandTable::CBandTable(int16_t columns) : m_columns(columns) {
  for (Entry& e : m_entries) InitBandEntry(e);
}

CBandTable::~CBandTable() {
  Reset();
}

int16_t CBandTable::EmitBand(const PointL* points, uint16_t count) {
  return m_callback ? m_callback(m_argument, points, count) : 1;
}

int16_t CBandTable::Emit(uint16_t i) {
  Entry& e = m_entries[i];
  // The chains hold each rectangle's inclusive corners, two points per rectangle.
  uint16_t rects = uint16_t(e.left.count / 2);
  uint16_t n = uint16_t(4 * rects + 2);
  std::unique_ptr<PointL[]> outline(new (std::nothrow) PointL[n]);
  if (!outline) return 0;
  uint16_t k = 0;
  // Left chain down. A step inwards lies on the last row of the rectangle above it, a
  // step outwards on the first row of the rectangle below, so that the row slicer
  // (which gives a row with a horizontal edge the union of its ends) paints each row
  // exactly as wide as its rectangle.
  for (uint16_t r = 0; r < rects; ++r) {
    PointL top = e.left[uint16_t(2 * r)], bottom = e.left[uint16_t(2 * r + 1)];
    if (r == 0) outline[k++] = top;
    if (r + 1 == rects) {
      outline[k++] = PointL{bottom.x, bottom.y + 1};
      break;
    }
    int32_t next = e.left[uint16_t(2 * r + 2)].x;
    int32_t y = next > bottom.x ? bottom.y : bottom.y + 1;
    outline[k++] = PointL{bottom.x, y};
    outline[k++] = PointL{next, y};
  }
  // Right chain up, at the exclusive right edge.
  uint16_t rightStart = k;
  for (uint16_t r = 0; r < rects; ++r) {
    PointL top = e.right[uint16_t(2 * r)], bottom = e.right[uint16_t(2 * r + 1)];
    if (r == 0) outline[k++] = PointL{top.x + 1, top.y};
    if (r + 1 == rects) {
      outline[k++] = PointL{bottom.x + 1, bottom.y + 1};
      break;
    }
    int32_t next = e.right[uint16_t(2 * r + 2)].x;
    int32_t y = next < bottom.x ? bottom.y : bottom.y + 1;
    outline[k++] = PointL{bottom.x + 1, y};
    outline[k++] = PointL{next + 1, y};
  }
  std::reverse(outline.get() + rightStart, outline.get() + k);
  if (m_columns)
    for (uint16_t j = 0; j < k; ++j) outline[j] = PointL{outline[j].y, outline[j].x};
  InitBandEntry(e);
  --m_count;
  return EmitBand(outline.get(), k);
}

int16_t CBandTable::AddBand(PointL topLeft, PointL bottomRight, int32_t bottomRow) {
  int32_t l = topLeft.x, t = topLeft.y, r = bottomRight.x, b = bottomRow;
  (void)bottomRight.y;
  int16_t slot = -1;
  for (uint16_t i = 0; i < kMaxBands && slot < 0; ++i) {
    Entry& e = m_entries[i];
    if (!e.inUse || int64_t(e.bounds.bottom) != int64_t(t) - 1 || !e.left.count) continue;
    int32_t lastLeft = e.left[uint16_t(e.left.count - 1)].x;
    int32_t lastRight = e.right[uint16_t(e.right.count - 1)].x;
    if (l <= lastRight && r >= lastLeft) slot = int16_t(i);
  }
  bool fresh = slot < 0;
  if (fresh) {
    for (uint16_t i = 0; i < kMaxBands && slot < 0; ++i)
      if (!m_entries[i].inUse) slot = int16_t(i);
    if (slot < 0) {
      uint16_t earliest = 0;
      for (uint16_t i = 1; i < kMaxBands; ++i)
        if (m_entries[i].bounds.bottom < m_entries[earliest].bounds.bottom) earliest = i;
      if (!Emit(earliest)) return 0;
      slot = int16_t(earliest);
    }
  }
  Entry& e = m_entries[slot];
  PointL left[2] = {{l, t}, {l, b}}, right[2] = {{r, t}, {r, b}};
  uint16_t lc = e.left.count, rc = e.right.count;
  if (!geometry::CPointList::Append(e.left, left, 2) ||
      !geometry::CPointList::Append(e.right, right, 2)) {
    e.left.count = lc;
    e.right.count = rc;
    if (fresh) InitBandEntry(e);
    return 0;
  }
  if (fresh) {
    e.inUse = 1;
    ++m_count;
  }
  BoundsL rect{l, t, r, b};
  geometry::UnionBounds(e.bounds, rect, e.bounds);
  return 1;
}

int16_t CBandTable::FlushAll() {
  for (uint16_t i = 0; i < kMaxBands; ++i)
    if (m_entries[i].inUse && !Emit(i)) return 0;
  return 1;
}

void CBandTable::Reset() {
  for (Entry& e : m_entries) InitBandEntry(e);
  m_count = 0;
}

namespace {

// The rectangles sink: slicer, coalescer and the caller's callback.
class CRectsSink : public CGradientBands, public CRunCoalescer {
 public:
  CRectsSink(RectCallback cb, void* arg, int16_t winding, int16_t exclusive)
      : CGradientBands(winding, exclusive), m_callback(cb), m_argument(arg) {}
  int16_t EmitRun(int32_t left, int32_t right, int32_t row) override {
    return AddRun(left, right, row);
  }
  int16_t PaintRect(const BoundsL& rect) override {
    return m_callback ? m_callback(m_argument, &rect) : 1;
  }

 private:
  RectCallback m_callback;
  void* m_argument;
};

// The bands sink: slicer, coalescer and a band table of rows.
class CBandsSink : public CGradientBands, public CRunCoalescer {
 public:
  CBandsSink(BandCallback cb, void* arg, int16_t winding, int16_t exclusive)
      : CGradientBands(winding, exclusive), m_table(0) {
    m_table.m_callback = cb;
    m_table.m_argument = arg;
  }
  int16_t EmitRun(int32_t left, int32_t right, int32_t row) override {
    return AddRun(left, right, row);
  }
  int16_t PaintRect(const BoundsL& rect) override {
    return m_table.AddBand(PointL{rect.left, rect.top}, PointL{rect.right, rect.bottom},
                           rect.bottom);
  }
  CBandTable m_table;
};

}  // namespace

int16_t SlicePolygonsToRects(RectCallback callback, void* argument, int16_t winding,
                             int16_t exclusiveEnds, const PointListEntry* polygons,
                             uint16_t count) {
  CRectsSink sink(callback, argument, winding, exclusiveEnds);
  if (!sink.Slice(polygons, count)) return 0;
  return sink.FlushRuns() ? 1 : 0;
}

int16_t SlicePolygonsToBands(BandCallback callback, void* argument, int16_t winding,
                             int16_t exclusiveEnds, const PointListEntry* polygons,
                             uint16_t count) {
  std::unique_ptr<CBandsSink> sink(new (std::nothrow)
                                       CBandsSink(callback, argument, winding, exclusiveEnds));
  if (!sink) return 0;
  int16_t ok = sink->Slice(polygons, count);
  if (ok) {
    sink->FlushRuns();
    sink->m_table.FlushAll();
  }
  sink->m_table.Reset();
  return ok;
}

}  // namespace graphics
