#include "geometry/slicesinks.h"

#include <algorithm>
#include <memory>

#include "foundation/alloc.h"
#include "geometry/rowslicer.h"

namespace geometry {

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
      : CGradientBands(winding, exclusive), m_table(0, CBandTable::Steps::kRowSlicer) {
    m_table.SetCallback(cb, arg);
  }
  int16_t EmitRun(int32_t left, int32_t right, int32_t row) override {
    return AddRun(left, right, row);
  }
  int16_t PaintRect(const BoundsL& rect) override {
    return m_table.AddBand(rect, rect.bottom) ? 1 : 0;
  }
  CBandTable m_table;
};

// The runs of the polygons inside a limit rectangle, handed to emit(left, right, row). The
// polygons are first cut to the limit widened by two pixels, so that the slicer never sweeps
// rows far outside it and the edges the cut adds along the widened limit (a concave polygon
// leaving and re-entering gets a seam there) lie outside what is kept.
template <typename Emit>
class CClippedSlicer : public CGradientBands {
 public:
  CClippedSlicer(bool winding, const BoundsL& limit, Emit& emit)
      : CGradientBands(winding ? 1 : 0, 0), m_limit(limit), m_emit(emit) {}
  int16_t EmitRun(int32_t left, int32_t right, int32_t row) override {
    if (row < m_limit.top || row > m_limit.bottom) return 1;
    left = std::max(left, m_limit.left);
    right = std::min(right, m_limit.right);
    if (left > right) return 1;
    return m_emit(left, right, row) ? 1 : 0;
  }

 private:
  BoundsL m_limit;
  Emit& m_emit;
};

template <typename Emit>
bool ScanWithin(std::span<const PolygonView> polygons, bool winding, const BoundsL* clip,
                Emit emit) {
  const BoundsL limit = clip ? *clip : kDeviceRange;
  if (IsRectEmptyL(limit)) return true;
  const BoundsL wide{ClampToLong(int64_t{limit.left} - 2), ClampToLong(int64_t{limit.top} - 2),
                     ClampToLong(int64_t{limit.right} + 2), ClampToLong(int64_t{limit.bottom} + 2)};
  std::vector<std::vector<PointL>> cut;
  std::vector<PolygonView> views;
  // Reserved first: the views point into the cut polygons, which must not move.
  if (!foundation::TryReserve(cut, polygons.size()) ||
      !foundation::TryReserve(views, polygons.size())) {
    return false;
  }
  for (PolygonView p : polygons) {
    const bool inside = std::all_of(p.begin(), p.end(), [&](const PointL& q) {
      return q.x >= wide.left && q.x <= wide.right && q.y >= wide.top && q.y <= wide.bottom;
    });
    if (inside) {
      views.push_back(p);
      continue;
    }
    cut.emplace_back();
    if (!ClipPolygonToRect(p, wide, cut.back())) return false;
    views.push_back(cut.back());
  }
  CClippedSlicer<Emit> slicer(winding, limit, emit);
  return slicer.Slice(views) != 0;
}

}  // namespace

int16_t SlicePolygonsToRects(RectCallback callback, void* argument, int16_t winding,
                             int16_t exclusiveEnds, std::span<const PolygonView> polygons) {
  CRectsSink sink(callback, argument, winding, exclusiveEnds);
  if (!sink.Slice(polygons)) return 0;
  return sink.FlushRuns() ? 1 : 0;
}

int16_t SlicePolygonsToBands(BandCallback callback, void* argument, int16_t winding,
                             int16_t exclusiveEnds, std::span<const PolygonView> polygons) {
  std::unique_ptr<CBandsSink> sink =
      foundation::TryNew<CBandsSink>(callback, argument, winding, exclusiveEnds);
  if (!sink) return 0;
  const int16_t ok = sink->Slice(polygons);
  if (ok) {
    // As with the band table's own failures, a band refused here has already been painted
    // in part; the slice's result stands.
    (void)sink->FlushRuns();
    (void)sink->m_table.FlushAll();
  }
  sink->m_table.Reset();
  return ok;
}

int16_t FillContourList(const PolygonSet& contours, int16_t winding, int16_t exclusiveEnds,
                        RectCallback callback, void* argument) {
  const std::vector<PolygonView> views = ViewsOf(contours);
  if (views.size() != contours.polygons.size()) return 0;
  return SlicePolygonsToRects(callback, argument, winding, exclusiveEnds, views);
}

int16_t FillContourListWithBands(const PolygonSet& contours, int16_t winding, int16_t exclusiveEnds,
                                 BandCallback callback, void* argument) {
  const std::vector<PolygonView> views = ViewsOf(contours);
  if (views.size() != contours.polygons.size()) return 0;
  return SlicePolygonsToBands(callback, argument, winding, exclusiveEnds, views);
}

bool ScanConvertPolygons(std::span<const PolygonView> polygons, bool winding, const BoundsL* clip,
                         SpanCallback callback, void* user) {
  return ScanWithin(polygons, winding, clip, [&](int32_t left, int32_t right, int32_t row) {
    return callback(user, BoundsL{left, row, right, row}) != 0;
  });
}

namespace {

class CRegionCoalescer : public CRunCoalescer {
 public:
  explicit CRegionCoalescer(std::vector<BoundsL>& rects) : m_rects(rects) {}
  int16_t PaintRect(const BoundsL& rect) override {
    return foundation::TryAppend(m_rects, rect) ? 1 : 0;
  }

 private:
  std::vector<BoundsL>& m_rects;
};

}  // namespace

bool BuildRegionFromPolygons(std::span<const PolygonView> polygons, bool winding,
                             const BoundsL* clip, std::vector<BoundsL>& rects) {
  rects.clear();
  CRegionCoalescer coalescer(rects);
  bool ok = ScanWithin(polygons, winding, clip, [&](int32_t left, int32_t right, int32_t row) {
    return coalescer.AddRun(left, right, row) != 0;
  });
  if (!coalescer.FlushRuns()) ok = false;
  std::sort(rects.begin(), rects.end(), [](const BoundsL& a, const BoundsL& b) {
    return a.top != b.top ? a.top < b.top : a.left < b.left;
  });
  return ok;
}

}  // namespace geometry
