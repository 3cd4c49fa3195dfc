// The row slicer and the run coalescer. The slicer sweeps a set of closed polygons
// in device units one row at a time and hands every run of their inside (even-odd
// or nonzero winding) to EmitRun; the coalescer joins runs of consecutive rows with
// equal ends into rectangles, so that a shape reaches a device as few rectangles.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/bounds.h"
#include "geometry/polygonset.h"

namespace geometry {

class CGradientBands {
 public:
  // winding: 1 nonzero winding rule, 0 even-odd. exclusiveEnds: 1 leaves out the
  // bottom row of the bounds and the right crossing of every run.
  CGradientBands(int16_t winding, int16_t exclusiveEnds);
  virtual ~CGradientBands() = default;

  // Receives every run, row by row from the top and left to right; 0 stops the slice.
  virtual int16_t EmitRun(int32_t left, int32_t right, int32_t row) = 0;

  // 1 when every row was swept; 0 when memory ran out or EmitRun returned 0. Nothing
  // allocated here survives the call. Polygons of more than 0xFFFF points are left out.
  [[nodiscard]] int16_t Slice(std::span<const PolygonView> polygons);

 protected:
  struct Chain {
    uint16_t a, b;  // turning points in polygon order; the upper end moves as rows pass
  };
  struct Crossing {
    int16_t direction;  // 0 down, 1 up
    int32_t x1, x2;
  };

  BoundsL m_bounds;
  std::span<const PolygonView> m_polygons;
  int32_t m_row = 0;
  int16_t m_exclusiveEnds;
  int16_t m_winding;

 private:
  bool SplitChains(PolygonView polygon, std::vector<Chain>& chains);
  void EdgeCrossing(PointL p0, PointL p1, int32_t row, int32_t& x1, int32_t& x2) const;
  int16_t SweepRow(int32_t row, std::vector<std::vector<Chain>>& table);
  int16_t MergeRow(int32_t row);

  std::vector<Crossing> m_crossings;
};

class CRunCoalescer {
 public:
  static constexpr uint16_t kMaxPending = 10;

  virtual ~CRunCoalescer() = default;
  // Receives every finished rectangle, all four sides inclusive; 0 is passed back.
  virtual int16_t PaintRect(const BoundsL& rect) = 0;

  // Rows in increasing order and the runs of a row from left to right.
  int16_t AddRun(int32_t left, int32_t right, int32_t row);
  // Paints every pending rectangle in x order, stopping at the first 0; nothing is
  // pending afterwards. 1 when none was pending.
  [[nodiscard]] int16_t FlushRuns();

  uint16_t PendingCount() const { return m_count; }

 private:
  int16_t Finish(uint16_t i);

  BoundsL m_pending[kMaxPending] = {};
  uint16_t m_count = 0;
};

}  // namespace geometry
