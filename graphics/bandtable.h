// Band tables and the slicing sinks. The rectangles sink hands every coalesced
// rectangle of a polygon set to a callback; the bands sink gathers the rectangles
// into bands (polygons that follow the shape down through consecutive rectangles) in
// a band table and hands every finished band's outline to a callback.
#pragma once

#include <cstdint>

#include "geometry/pointlist.h"
#include "graphics/rowslicer.h"

namespace graphics {

using geometry::PointList;

// Callbacks: a 0 result stops the conversion.
using RectCallback = int16_t (*)(void* argument, const BoundsL* rect);
using BandCallback = int16_t (*)(void* argument, const PointL* points, uint16_t count);

// Up to 64 open bands. A band keeps the inclusive corners of its rectangles in its
// left and right chains, top to bottom. An emitted outline is the left chain down,
// then the right chain back up, in exclusive form (right edge at x + 1, bottom at
// y + 1), with its steps placed so that the row slicer with exclusive ends turns it
// back into exactly the band's rectangles.
class CBandTable {
 public:
  static constexpr uint16_t kMaxBands = 64;

  struct Entry {
    int16_t inUse = 0;
    BoundsL bounds = geometry::kEmptyBounds;
    PointList left;
    PointList right;
  };

  explicit CBandTable(int16_t columns);
  virtual ~CBandTable();
  CBandTable(const CBandTable&) = delete;
  CBandTable& operator=(const CBandTable&) = delete;

  // Calls the callback with the argument and the band's outline.
  virtual int16_t EmitBand(const PointL* points, uint16_t count);

  // Adds one coalesced rectangle (inclusive corners): it continues the open band whose
  // last rectangle ends on the row above and overlaps it, or opens a new band; with 64
  // bands open the one that ended earliest is emitted first. 0 when a chain cannot
  // grow or EmitBand returned 0.
  int16_t AddBand(PointL topLeft, PointL bottomRight, int32_t bottomRow);
  // Emits every open band and frees its entry; stops at the first 0.
  int16_t FlushAll();
  // Frees every entry and sets every bounds empty.
  void Reset();

  uint16_t Count() const { return m_count; }
  const Entry& EntryAt(uint16_t i) const { return m_entries[i]; }

  BandCallback m_callback = nullptr;
  void* m_argument = nullptr;

 private:
  int16_t Emit(uint16_t i);

  int16_t m_columns;
  uint16_t m_count = 0;
  Entry m_entries[kMaxBands];
};

// Clears an entry: not in use, empty bounds, no points.
void InitBandEntry(CBandTable::Entry& entry);
// Frees the points: pointer, count and capacity 0.
void FreePointListPoints(PointList& list);

// Cut a polygon set (device units) into coalesced rectangles or into bands; 1 when
// the slice (and for rectangles the flush) succeeded.
int16_t SlicePolygonsToRects(RectCallback callback, void* argument, int16_t winding,
                             int16_t exclusiveEnds, const PointListEntry* polygons, uint16_t count);
int16_t SlicePolygonsToBands(BandCallback callback, void* argument, int16_t winding,
                             int16_t exclusiveEnds, const PointListEntry* polygons, uint16_t count);

}  // namespace graphics
