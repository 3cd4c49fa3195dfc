// The band table joins thin rectangular bands, arriving row after row, into growing polygons
// and emits a polygon when it can grow no further, grows large, or the table is full.
#pragma once

#include <cstdint>

#include "geometry/bounds.h"
#include "geometry/pointlist.h"

namespace geometry {

class CBandTable {
 public:
  static constexpr uint16_t kEntries = 64;
  static constexpr uint16_t kMaxPolygonPoints = 4096;

  explicit CBandTable(bool transpose = false) : m_transpose(transpose) {}
  virtual ~CBandTable() = default;
  CBandTable(const CBandTable&) = delete;
  CBandTable& operator=(const CBandTable&) = delete;

  // Receives each finished polygon (one closed outline: down the left, up the right).
  virtual bool EmitPolygon(const PointL* points, uint16_t count);

  // band = (x0, y0, x1, y1) inclusive; limit is the top y of the row being added.
  bool AddBand(const BoundsL& band, int32_t limit);
  bool FlushAll();
  void Reset();

  uint16_t inUse() const { return m_inUse; }

 private:
  struct Entry {
    uint16_t count = 0;  // 0: free
    BoundsL bounds = kEmptyBounds;
    PointList left;
    PointList right;
  };

  bool FlushEntry(Entry& entry);
  void FreeEntry(Entry& entry);
  bool Extend(Entry& entry, int32_t x0, int32_t y0, int32_t x1, int32_t y1);
  bool Merge(Entry& into, Entry& other);
  bool Emit(PointList& outline);

  bool m_transpose;
  uint16_t m_inUse = 0;
  Entry m_entries[kEntries];
};

}  // namespace geometry
