/*
 * Turns a drag of one grid point into new positions for the whole lattice. WarpWeights is called
 * once for the columns and once for the rows, and ApplyWarpOffset multiplies the drag offset by
 * those weights and adds the result to the saved points. Nothing is kept between calls, so the
 * caller holds the saved lattice and both tables.
 */
#include "tools/warpdrag.h"

#include <algorithm>

#include "geometry/beziers.h"

namespace tools {

using geometry::PointL;

namespace {

// With n 5 and k 2 the weights are 0, 0.5, 1, 0.5, 0. The test for k 0 avoids 0 / 0, and the
// second divisor cannot be 0 because that branch needs a line beyond k.
void LineWeights(std::vector<double>& w, int32_t n, int32_t k) {
  for (int32_t i = 0; i < n; ++i) {
    if (i <= k) {
      w[size_t(i)] = k == 0 ? 1.0 : double(i) / k;
    } else {
      w[size_t(i)] = double(n - 1 - i) / double(n - 1 - k);
    }
  }
}

// The weight curve from an end line: the controls (1, 0.25, 0, 0) of one cubic, split into
// the lattice's (n - 1) / 3 segments; their controls are the weights.
void EndCurveWeights(std::vector<double>& w, int32_t n) {
  const int32_t segments = (n - 1) / 3;
  if (segments == 0) {
    // Too few lines for one segment: the curve's first controls as they stand.
    const double first[4] = {1.0, 0.25, 0.0, 0.0};
    for (int32_t i = 0; i < n && i < 4; ++i) w[size_t(i)] = first[i];
    return;
  }
  geometry::PointD curve[7] = {{0, 1.0}, {0, 0.25}, {0, 0.0}, {0, 0.0}};
  size_t at = 0;
  for (int32_t remaining = segments; remaining > 0; --remaining) {
    // Cutting at 1 / remaining gives pieces of equal parameter length. The first piece is in
    // curve[0..3] and the rest in curve[3..6], sharing a point that is written only once. For n 7
    // the one cut at 0.5 gives 1, 0.625, 0.375, 0.21875, 0.0625, 0, 0.
    if (remaining > 1) geometry::SplitBezierAtParameter(curve, 1.0 / remaining);
    for (int i = 0; i < 3 && at < w.size(); ++i) w[at++] = curve[i].y;
    if (remaining == 1) {
      if (at < w.size()) w[at++] = curve[3].y;
    } else {
      for (int i = 0; i < 4; ++i) curve[i] = curve[i + 3];
    }
  }
}

void CurveWeights(std::vector<double>& w, int32_t n, int32_t k) {
  if (k == 0 || k == n - 1) {
    EndCurveWeights(w, n);
    if (k == n - 1) std::reverse(w.begin(), w.end());
    return;
  }
  const double fall[5] = {1.0, 1.0, 0.75, 0.5, 0.25};
  for (int32_t d = -4; d <= 4; ++d) {
    const int32_t i = k + d;
    if (i < 0 || i >= n) continue;
    w[size_t(i)] = fall[d < 0 ? -d : d];
  }
  // Near an end line the end itself stays put.
  if (k == 3) {
    w[0] = 0.0;
    w[1] = 0.75;
    w[2] = 1.0;
  }
  if (k + 3 == n - 1) {
    w[size_t(k + 1)] = 1.0;
    w[size_t(k + 2)] = 0.75;
    w[size_t(n - 1)] = 0.0;
  }
}

void BezierWeights(std::vector<double>& w, int32_t n, int32_t k, bool hitIsControl,
                   uint16_t nodeType) {
  if (!hitIsControl) {
    for (int32_t i = k - 1; i <= k + 1; ++i) {
      if (i >= 0 && i < n) w[size_t(i)] = 1.0;
    }
    return;
  }
  w[size_t(k)] = 1.0;
  if (nodeType == WARP_NODE_CUSP) return;
  // Anchors sit at multiples of 3, so the partner is across the nearest one: control 4 pairs with
  // 2 over anchor 3. Control 1 would pair with -1, which the range test drops.
  const int32_t partner = k % 3 == 1 ? k - 2 : k + 2;
  if (partner >= 0 && partner < n) w[size_t(partner)] = -1.0;
}

int32_t Weighted(double weight, int32_t offset) {
  return geometry::RoundToLong(weight * offset);
}

// The share of point p of a line of m points: full at the hit's end, none at the other.
int32_t Share(int32_t offset, int32_t p, int32_t m, bool fullAtFirst) {
  if (m < 2) return offset;
  const int64_t g = fullAtFirst ? m - 1 - p : p;
  // An offset of 90 over 4 points, full at the first, gives 90, 60, 30, 0.
  return geometry::MulDivRound(offset, static_cast<int32_t>(g), m - 1);
}

PointL Add(PointL a, int32_t dx, int32_t dy) {
  // The sum is made in 64 bits so that it cannot overflow before it is clamped.
  return {geometry::ClampToLong(int64_t{a.x} + dx), geometry::ClampToLong(int64_t{a.y} + dy)};
}

}  // namespace

std::vector<double> WarpWeights(uint16_t warpType, int32_t n, int32_t k, bool hitIsControl,
                                uint16_t nodeType) {
  if (n <= 0 || k < 0 || k >= n) return {};
  std::vector<double> w(size_t(n), 0.0);
  switch (warpType) {
    case WARP_LINE:
      LineWeights(w, n, k);
      break;
    case WARP_CURVE:
      CurveWeights(w, n, k);
      break;
    default:
      BezierWeights(w, n, k, hitIsControl, nodeType);
      break;
  }
  return w;
}

bool ApplyWarpOffset(const WarpLattice& saved, WarpLattice& lattice, uint16_t hitColumn,
                     uint16_t hitRow, bool hitIsControl, const std::vector<double>& wc,
                     const std::vector<double>& wr, PointL offset) {
  const uint16_t across = saved.pointsAcross, down = saved.pointsDown;
  // The empty table WarpWeights gives for a bad hit fails the size test here, as a valid lattice
  // has at least two lines each way.
  if (!saved.Valid() || wc.size() != across || wr.size() != down || hitColumn >= across ||
      hitRow >= down) {
    return false;
  }
  lattice = saved;
  const bool edgeRow = hitRow == 0 || hitRow == down - 1;
  const bool innerColumn = hitColumn != 0 && hitColumn != across - 1;
  const int32_t dx = offset.x, dy = offset.y;
  // Along a column the hit's end is its first row on the first row, else its last.
  auto spreadColumn = [&](uint16_t i, int32_t ox, int32_t oy) {
    for (uint16_t j = 0; j < down; ++j) {
      PointL& p = lattice.At(i, j);
      p = Add(p, Share(ox, j, down, hitRow == 0), Share(oy, j, down, hitRow == 0));
    }
  };
  auto spreadRow = [&](uint16_t j, int32_t ox, int32_t oy) {
    for (uint16_t i = 0; i < across; ++i) {
      PointL& p = lattice.At(i, j);
      p = Add(p, Share(ox, i, across, hitColumn == 0), Share(oy, i, across, hitColumn == 0));
    }
  };
  if (hitIsControl) {
    // A control moves along one edge only: the weights act along that edge and the shift fades to
    // nothing at the opposite one, the other table staying unused.
    if (edgeRow) {
      for (uint16_t i = 0; i < across; ++i) spreadColumn(i, Weighted(wc[i], dx), Weighted(wc[i], dy));
    } else {
      for (uint16_t j = 0; j < down; ++j) spreadRow(j, Weighted(wr[j], dx), Weighted(wr[j], dy));
    }
    return true;
  }
  // For an anchor the axes are separate: dx takes the column weights, dy the row weights. A hit on
  // the first of 4 rows with dx 30 and a column weight of 0.5 moves that column by 15, 10, 5, 0.
  for (uint16_t i = 0; i < across; ++i) {
    const int32_t ox = Weighted(wc[i], dx);
    if (edgeRow) {
      spreadColumn(i, ox, 0);
    } else {
      for (uint16_t j = 0; j < down; ++j) lattice.At(i, j) = Add(lattice.At(i, j), ox, 0);
    }
  }
  for (uint16_t j = 0; j < down; ++j) {
    const int32_t oy = Weighted(wr[j], dy);
    if (innerColumn) {
      for (uint16_t i = 0; i < across; ++i) lattice.At(i, j) = Add(lattice.At(i, j), 0, oy);
    } else {
      spreadRow(j, 0, oy);
    }
  }
  return true;
}

}  // namespace tools
