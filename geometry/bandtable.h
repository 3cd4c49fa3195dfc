// The band table joins thin rectangular bands, arriving row after row, into growing polygons
// and emits a polygon when it can grow no further, grows large, or the table is full.
#pragma once

#include <cstdint>

#include "geometry/bounds.h"
#include "geometry/pointlist.h"

namespace geometry {

// Receives every finished band: (argument, points, point count); 0 stops the caller.
using BandCallback = int16_t (*)(void* argument, const PointL* points, uint16_t count);

class CBandTable {
 public:
  static constexpr uint16_t kEntries = 64;
  static constexpr uint16_t kMaxPolygonPoints = 4096;

  // One open polygon: its chains run top to bottom; count 0 marks a free entry.
  struct Entry {
    uint16_t count = 0;
    BoundsL bounds = kEmptyBounds;
    PointList left;
    PointList right;
  };

  // Where an emitted outline puts the steps between bands.
  enum class Steps : int16_t {
    // On the pixel boundary: the outline is exactly the edge of the bands' pixel squares.
    kBoundary,
    // A step whose inside lies above it moves up one row, onto the last row of the band
    // above. A row slicer that fills a row across its horizontal edges and leaves out the
    // right ends and the bottom row then gives back exactly the bands' pixels, which the
    // boundary form does not (it would fill the row below such a step). A band touching
    // several open entries only continues the first: a merge would join them by a slit
    // of width 0, which the slicer fills across once a step beside it has moved.
    kRowSlicer,
  };

  // columns: the bands arrive with x and y exchanged, and every polygon is exchanged back.
  explicit CBandTable(int16_t columns = 0, Steps steps = Steps::kBoundary)
      : m_columns(columns), m_steps(steps) {}
  virtual ~CBandTable() = default;
  CBandTable(const CBandTable&) = delete;
  CBandTable& operator=(const CBandTable&) = delete;

  // Receives each finished polygon (one closed outline: down the left, up the right); the
  // base hands it to the callback, or accepts it when there is none. 0 fails the add.
  virtual int16_t EmitBand(const PointL* points, uint16_t count);

  // band = (x0, y0, x1, y1) inclusive; limit is the top y of the row being added. False
  // when a chain cannot grow or a polygon is refused.
  [[nodiscard]] bool AddBand(const BoundsL& band, int32_t limit);
  // Emits and frees every open entry; false when any emit failed.
  [[nodiscard]] bool FlushAll();
  // Frees every entry without emitting.
  void Reset();

  void SetCallback(BandCallback callback, void* argument) {
    m_callback = callback;
    m_argument = argument;
  }
  uint16_t inUse() const { return m_inUse; }
  const Entry& EntryAt(uint16_t i) const { return m_entries[i]; }

 private:
  [[nodiscard]] bool FlushEntry(Entry& entry);
  [[nodiscard]] bool Extend(Entry& entry, int32_t x0, int32_t y0, int32_t x1, int32_t y1);
  [[nodiscard]] bool Merge(Entry& into, Entry& other);
  [[nodiscard]] bool Emit(PointList& outline);

  int16_t m_columns;
  Steps m_steps;
  uint16_t m_inUse = 0;
  Entry m_entries[kEntries];
  BandCallback m_callback = nullptr;
  void* m_argument = nullptr;
};

// Frees an entry: count 0, bounds empty, both chains released.
void InitBandEntry(CBandTable::Entry& entry);

// Moves every horizontal edge of a rectilinear outline (wound down its left side) whose
// inside lies above it, except those on the bottom row, up one row (see Steps::kRowSlicer).
void PlaceStepsForRowSlicer(PointL* points, uint16_t count);

}  // namespace geometry
