// The arithmetic of a warp lattice drag: how strongly each row and column of the lattice
// follows the dragged grid point (the weight tables of the three warp types), and the lattice
// recomputed from its copy saved at the press for the whole drag so far, so that a drag back
// to its press gives the saved lattice exactly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "geometry/bounds.h"

namespace tools {

// The warp types of the warp ribbon and the node type that lets a control move alone.
enum : uint16_t {
  WARP_LINE = 1792,
  WARP_CURVE = 1793,
  WARP_BEZIER = 1794,
  WARP_NODE_CUSP = 1551,
  WARP_NODE_SMOOTH = 1552,
  WARP_NODE_PROPORTIONAL = 1553,
};

// The tool's edit copy of a warp envelope: pointsAcross x pointsDown points, row by row (on a
// curved grid an anchor every third point), and the rectangle it was laid on.
struct WarpLattice {
  uint16_t pointsAcross = 0;
  uint16_t pointsDown = 0;
  std::vector<geometry::PointL> points;
  geometry::BoundsL rect = {0, 0, 0, 0};

  bool Valid() const {
    return pointsAcross >= 2 && pointsDown >= 2 &&
           points.size() == std::size_t{pointsAcross} * pointsDown;
  }
  geometry::PointL& At(uint16_t column, uint16_t row) {
    return points[std::size_t{row} * pointsAcross + column];
  }
  const geometry::PointL& At(uint16_t column, uint16_t row) const {
    return points[std::size_t{row} * pointsAcross + column];
  }
  friend bool operator==(const WarpLattice&, const WarpLattice&) = default;
};

// The weights of n lines for a hit on line k (k < n), by warp type: Line falls linearly from
// the hit line to both ends; Curve spreads over the four lines on each side (from an end line,
// a cubic weight curve subdivided along the lattice); Bezier moves an anchor with its two
// controls, or a control with its partner mirrored (alone for the cusp node type). Empty for
// n 0 or k out of range.
std::vector<double> WarpWeights(uint16_t warpType, int32_t n, int32_t k, bool hitIsControl,
                                uint16_t nodeType = WARP_NODE_SMOOTH);

// The drag of the hit grid point by the whole offset so far: every point recomputed from the
// saved lattice with the column weights wc and the row weights wr. False (lattice unchanged)
// for lattices or tables that do not fit one another.
bool ApplyWarpOffset(const WarpLattice& saved, WarpLattice& lattice, uint16_t hitColumn,
                     uint16_t hitRow, bool hitIsControl, const std::vector<double>& wc,
                     const std::vector<double>& wr, geometry::PointL offset);

}  // namespace tools
