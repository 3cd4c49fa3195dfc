/*
 * Turns polygon sets into coalesced rectangles or into bands. The slicer hands its runs to
 * EmitRun, which passes them to the coalescer; the merged rectangles come back through PaintRect,
 * and go to the caller's callback or into a band table. Rectangles may still be pending when
 * slicing ends, so each entry point flushes after a successful slice.
 */
#include "graphics/bandtable.h"

#include <memory>
#include <new>

namespace graphics {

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
    // Without a callback each rectangle counts as accepted, so the conversion runs on; a 0 from
    // the callback is passed back as a stop.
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

}  // namespace

int16_t SlicePolygonsToRects(RectCallback callback, void* argument, int16_t winding,
                             int16_t exclusiveEnds, const PointListEntry* polygons,
                             uint16_t count) {
  CRectsSink sink(callback, argument, winding, exclusiveEnds);
  // A failed or stopped slice returns before the flush, so no further rectangle reaches the
  // callback.
  if (!sink.Slice(polygons, count)) return 0;
  return sink.FlushRuns() ? 1 : 0;
}

int16_t SlicePolygonsToBands(BandCallback callback, void* argument, int16_t winding,
                             int16_t exclusiveEnds, const PointListEntry* polygons,
                             uint16_t count) {
  std::unique_ptr<CBandsSink> sink(new (std::nothrow)
                                       CBandsSink(callback, argument, winding, exclusiveEnds));
  // Out of memory is answered with 0 before any callback is made.
  if (!sink) return 0;
  int16_t ok = sink->Slice(polygons, count);
  if (ok) {
    // FlushRuns must come before FlushAll, because the last rectangles it releases still join
    // bands in the table.
    sink->FlushRuns();
    sink->m_table.FlushAll();
  }
  sink->m_table.Reset();
  return ok;
}

}  // namespace graphics
