// The arithmetic of snapping onto a ruler grid: cells one ruler unit wide, counted from an
// origin, each divided into a number of subdivision points. A value goes to the nearest
// subdivision point; what happens to a value exactly half-way between two points is the
// caller's rule. Every callers' grid (the tools' points, the nudged and snapped symbols) goes
// through this one function.
#pragma once

#include <cstdint>

namespace geometry {

// Where a value exactly half-way between two subdivision points goes.
enum class GridHalfway : uint8_t {
  // To the point further from the origin (on both sides of it).
  kAwayFromOrigin,
  // To the lower of the two points.
  kDown,
};

// The value moved onto the nearest subdivision point of the grid of cells spacing wide from
// origin, each divided into subdivisions steps; the subdivision points are rounded half away
// from the cell boundary to whole units. The arithmetic is exact in 64 bits and the result is
// kept in the 32-bit range. A grid that cannot be formed leaves the value as it is: spacing 0
// or below, subdivisions 0 or below, or so many that twice their number leaves 16 bits.
int32_t SnapValueToGrid(int32_t value, int32_t origin, int32_t spacing, int16_t subdivisions,
                        GridHalfway rule = GridHalfway::kAwayFromOrigin);

}  // namespace geometry
