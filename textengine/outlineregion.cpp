/*
 * Turns outlines into band regions and insets such regions. An outline is flattened, cut into
 * edges that are not level and walked one band row at a time; the sorted crossings of a row pair
 * up into spans. Horizontal insets rewrite the bands into a scratch region and swap it in,
 * vertical ones combine shifted copies, and InsetBandRegion decides how the two are put together.
 * Bands are stored relative to the region's origin while AddBand is given absolute positions, so
 * callers add the origin back. Merging and searching rely on bands sorted by row, then from left
 * to right.
 */
#include "textengine/outlineregion.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "textengine/enginepool.h"
#include "textengine/engineresult.h"

namespace textengine {

namespace {

// Both pointer types release through the engine's own deleters, so the many early returns below
// give back what was allocated up to then.
template <class T>
using EngineArray = std::unique_ptr<T[], EngineBlockDeleter>;
using RegionPtr = std::unique_ptr<BandRegion, BandRegionDeleter>;

// One edge of the outline: from its top (the smaller y) down to its bottom. The amounts
// are 64-bit so that an outline across the whole 32-bit range neither wraps nor divides
// by a wrapped height.
struct ScanEdge {
  int64_t top;
  // Inclusive: the edge still counts in the row equal to bottom.
  int64_t bottom;
  int64_t xTop;
  // The crossing in the row being walked, written anew for each row; 0 until the edge becomes
  // active.
  int64_t x;
  int64_t dx;
  // Above zero, because level edges are dropped before a ScanEdge is made; EdgeXAt divides by it.
  int64_t dy;
};

// Interpolates from the top and truncates the offset toward zero, whichever way the edge leans.
// With top 0, xTop 10, dy 4 and dx 7, row 2 gives 10 + trunc(3.5) = 13; with dx -7 it gives 7.
int64_t EdgeXAt(const ScanEdge& e, int64_t y) {
  return e.xTop + int64_t(std::trunc(double(y - e.top) / double(e.dy) * double(e.dx)));
}

// A region of the same band height and origin that receives the result of a step.
RegionPtr MakeScratch(const BandRegion* region) {
  RegionPtr scratch(CreateBandRegion(region->bandHeight));
  if (scratch) {
    scratch->originX = region->originX;
    scratch->originY = region->originY;
  }
  return scratch;
}

// The step's result replaces the region's bands; the region keeps its bounds.
void TakeBands(BandRegion* region, RegionPtr scratch) {
  // The bounds must be copied before the swap. Afterwards scratch holds the old bands and frees
  // them as it goes out of scope.
  scratch->bounds = region->bounds;
  std::swap(*region, *scratch);
}

// Band height, origin and the band block stay as they are, so the region can be filled again.
void EmptyRegion(BandRegion* region) {
  region->count = 0;
  region->extent = EngineRect{};
  region->bounds = EngineRect{};
}

// An empty region counts as 0 rows whatever its extent says.
int64_t ExtentRows(const BandRegion* region) {
  return region->count ? int64_t(region->extent.height) / region->bandHeight : 0;
}

}  // namespace

// Works in stages: flatten the curves, measure the bounds, build edges trimmed at shared vertices,
// sort them by top, then sweep down the rows with a list of active edges. An error during the
// sweep leaves the bands added so far in the region.
int16_t BuildRegionFromPath(BandRegion* region, const PathPoint* points, size_t size) {
  if (!region) return ENGINE_INVALID;
  if (const int16_t r = ResetBandRegion(region)) return r;
  PathPoint* expandedPoints = nullptr;
  const int16_t expandResult = ExpandCurvePoints(&expandedPoints, points, size);
  if (expandResult != ENGINE_OK && expandResult != 1) return expandResult;
  EngineArray<PathPoint> expanded(expandedPoints);
  // Without an expanded array the caller's points are read directly and stay the caller's.
  const PathPoint* p = expanded ? expanded.get() : points;
  const uint32_t count = expanded ? CountPathPoints(p, EngineBlockSize(p) / sizeof(PathPoint))
                                  : CountPathPoints(p, size);
  // At least one point has to precede the end record; otherwise the region stays empty and that is
  // no error.
  if (count < 2) return ENGINE_OK;
  const uint32_t last = count - 1;  // the end record

  int64_t minX = INT64_MAX, minY = INT64_MAX, maxX = INT64_MIN, maxY = INT64_MIN;
  for (uint32_t i = 0; i < last; ++i) {
    minX = std::min<int64_t>(minX, p[i].x);
    maxX = std::max<int64_t>(maxX, p[i].x);
    minY = std::min<int64_t>(minY, p[i].y);
    maxY = std::max<int64_t>(maxY, p[i].y);
  }
  // Single coordinates fit 32 bits, but their difference may not: from -2000000000 to 2000000000
  // is 4000000000, which the bounds cannot hold.
  if (!FitsEngineInt(maxX - minX) || !FitsEngineInt(maxY - minY)) return ENGINE_INVALID;
  region->bounds =
      EngineRect{int32_t(minX), int32_t(minY), int32_t(maxX - minX), int32_t(maxY - minY)};

  // Where the walk over equal heights from each point stops, and where a figure's first
  // change of height lies: both found in one pass from the end, so that long level runs
  // are not walked again for every edge.
  EngineArray<uint32_t> stop(static_cast<uint32_t*>(AllocEngineArrayCleared(count, 4)));
  EngineArray<uint32_t> change(static_cast<uint32_t*>(AllocEngineArrayCleared(count, 4)));
  if (!stop || !change) return ENGINE_NO_MEMORY;
  // Going backwards, each entry can reuse the answer of its successor. For heights 5, 5, 5, 9
  // stop[0] is 2, the last point at height 5, and change[1] is 3, the first point whose height
  // differs from the one before.
  for (uint32_t k = count; k-- > 0;) {
    // Tested first, so that the end record never looks at a point behind it and no walk runs on
    // into the next figure.
    const bool ends = k == last || p[k].kind == POINT_MOVE;
    stop[k] = ends || p[k + 1].y != p[k].y ? k : stop[k + 1];
    change[k] = ends || (k > 0 && p[k].y != p[k - 1].y) ? k : change[k + 1];
  }
  // The height the figure first moves to after point i. It stands in for the next point when an
  // edge arrives at the figure's end, where the outline closes onto its start.
  const auto figureStart = [&](uint32_t i) { return int64_t(p[change[i + 1]].y); };

  EngineArray<ScanEdge> edges(static_cast<ScanEdge*>(
      AllocEngineArrayCleared(std::max<uint32_t>(count, 64), sizeof(ScanEdge))));
  if (!edges) return ENGINE_NO_MEMORY;
  uint32_t edgeCount = 0;
  int64_t startY = figureStart(0);
  for (uint32_t i = 0; i < last; ++i) {
    if (p[i].kind == POINT_MOVE) continue;
    if (p[i].kind == POINT_FIGURE) startY = figureStart(i);
    const int64_t x0 = p[i].x, y0 = p[i].y, x1 = p[i + 1].x, y1 = p[i + 1].y;
    if (y0 == y1) continue;
    // An upward edge is turned over so that every edge runs from smaller to larger y; its dx
    // changes sign with it.
    ScanEdge e = y1 < y0 ? ScanEdge{y1, y0, x1, 0, x0 - x1, y0 - y1}
                         : ScanEdge{y0, y1, x0, 0, x1 - x0, y1 - y0};
    // A vertex where the outline keeps its vertical direction is crossed once, an
    // extremum twice.
    const uint32_t s = stop[i + 1];
    // The height the outline goes to after the edge's end, with any level run there skipped.
    // Comparing it with y1 tells a passing vertex from an extremum.
    const int64_t y2 = s == last || p[s].kind == POINT_MOVE ? startY : p[s + 1].y;
    // The edge that arrives gives up the shared row and the one that leaves keeps it. For heights
    // 0, 10, 20 the first edge covers rows 0 to 9 and the second 10 to 20; counting row 10 twice
    // would make its crossings odd.
    if (y1 > y0 && y2 > y1) e.bottom = y1 - 1;
    if (y1 < y0 && y2 < y1) e.top = y1 + 1;
    edges[edgeCount++] = e;
  }
  // An outline made of level edges alone has bounds but no bands.
  if (edgeCount == 0) return ENGINE_OK;
  // Ordering by top lets the sweep take edges in with a single index that only moves forward.
  std::stable_sort(edges.get(), edges.get() + edgeCount, [](const ScanEdge& a, const ScanEdge& b) {
    return a.top < b.top || (a.top == b.top && a.xTop < b.xTop);
  });

  const int32_t b = region->bandHeight;
  const int64_t firstRow = SnapToBandGrid(edges[0].top, b, -1);
  // Counted before the sweep begins: with a band height of 10, firstRow 0 and maxY 95 there are 95
  // / 10 + 1 = 10 rows.
  if (maxY >= firstRow && (maxY - firstRow) / b + 1 > kMaxBands) return ENGINE_NO_MEMORY;
  // One slot per edge is enough, since an edge enters the list at most once.
  EngineArray<ScanEdge*> active(
      static_cast<ScanEdge**>(AllocEngineArrayCleared(edgeCount, sizeof(ScanEdge*))));
  if (!active) return ENGINE_NO_MEMORY;
  uint32_t activeCount = 0, pending = 0;
  // The outline's coordinates are absolute, so the bands are built against a zero origin.
  region->originX = region->originY = 0;
  for (int64_t y = firstRow; y <= maxY; y += b) {
    uint32_t kept = 0;
    for (uint32_t k = 0; k < activeCount; ++k)
      if (active[k]->bottom >= y) active[kept++] = active[k];
    activeCount = kept;
    for (uint32_t k = 0; k < activeCount; ++k) active[k]->x = EdgeXAt(*active[k], y);
    // The order changes little from row to row: a stable insertion sort.
    for (uint32_t k = 1; k < activeCount; ++k) {
      ScanEdge* e = active[k];
      uint32_t at = k;
      while (at > 0 && active[at - 1]->x > e->x) {
        active[at] = active[at - 1];
        --at;
      }
      active[at] = e;
    }
    for (; pending < edgeCount && edges[pending].top <= y; ++pending) {
      ScanEdge* e = &edges[pending];
      // The edge lies wholly between two rows and crosses neither.
      if (e->bottom < y) continue;
      e->x = EdgeXAt(*e, y);
      const ScanEdge** begin = const_cast<const ScanEdge**>(active.get());
      const auto at = uint32_t(
          std::upper_bound(begin, begin + activeCount, e,
                           [](const ScanEdge* a, const ScanEdge* c) { return a->x < c->x; }) -
          begin);
      // Opens a slot behind the edges with the same or a smaller x, so the list stays sorted
      // without another pass.
      MoveHugeBytes(&active[at + 1], &active[at], (activeCount - at) * sizeof(ScanEdge*));
      active[at] = e;
      ++activeCount;
    }
    if (activeCount % 2 != 0) return ENGINE_NOTHING;
    int64_t left = 0, right = 0;
    bool open = false;
    for (uint32_t k = 0; k < activeCount; k += 2) {
      const int64_t l = active[k]->x, r = active[k + 1]->x;
      // Spans that meet become one band: crossings 0, 10, 10, 25 give a single band from 0 to 25.
      // The open span is written only when a gap follows or the row ends.
      if (open && l == right) {
        right = r;
        continue;
      }
      if (open)
        if (const int16_t e = AddBand(region, left, right, y)) return e;
      left = l;
      right = r;
      open = true;
    }
    if (open)
      if (const int16_t e = AddBand(region, left, right, y)) return e;
  }
  return ENGINE_OK;
}

// Works into a scratch region, so an error leaves the region as it was.
int16_t ShrinkRegionHorizontally(BandRegion* region, int64_t a) {
  if (!region) return ENGINE_INVALID;
  RegionPtr scratch = MakeScratch(region);
  if (!scratch) return ENGINE_NO_MEMORY;
  for (uint32_t i = 0; i < region->count; ++i) {
    const Band& band = region->bands[i];
    // With a = 5 the band 10 to 30 becomes 15 to 25, while a band 10 wide would have nothing left
    // and is dropped.
    if (int64_t(band.right) - band.left <= 2 * a) continue;
    if (const int16_t r =
            AddBand(scratch.get(), int64_t(band.left) + a + region->originX,
                    int64_t(band.right) - a + region->originX, int64_t(band.y) + region->originY))
      return r;
  }
  TakeBands(region, std::move(scratch));
  return ENGINE_OK;
}

// Only the size of a matters here, not its sign. Each output band gathers as many neighbours of
// its row as the growth brings together.
int16_t GrowRegionHorizontally(BandRegion* region, int64_t a) {
  if (!region) return ENGINE_INVALID;
  const int64_t m = a < 0 ? -a : a;
  RegionPtr scratch = MakeScratch(region);
  if (!scratch) return ENGINE_NO_MEMORY;
  for (uint32_t i = 0; i < region->count;) {
    const Band& first = region->bands[i++];
    const int64_t left = first.left;
    int64_t right = first.right;
    // Both sides of a gap move, so it closes when it is at most 2m wide: with m = 3, bands 0 to 10
    // and 16 to 20 become one from -3 to 23.
    while (i < region->count && region->bands[i].y == first.y &&
           region->bands[i].left - m <= right + m)
      right = std::max<int64_t>(right, region->bands[i++].right);
    if (const int16_t r = AddBand(scratch.get(), left - m + region->originX,
                                  right + m + region->originX, int64_t(first.y) + region->originY))
      return r;
  }
  TakeBands(region, std::move(scratch));
  return ENGINE_OK;
}

// Keeps what is also present in the copies moved up and down. After each round the region equals
// the intersection of the original moved by every whole number of rows from -done to done.
int16_t ShrinkRegionVertically(BandRegion* region, int64_t a) {
  if (!region) return ENGINE_INVALID;
  const int32_t b = region->bandHeight;
  const int64_t rows = a / b;
  if (rows <= 0) return ENGINE_OK;
  RegionPtr down(CreateBandRegion(b)), up(CreateBandRegion(b)), both(CreateBandRegion(b));
  if (!down || !up || !both) return ENGINE_NO_MEMORY;
  // The shift triples every round, so n rows cost about log3(n) rounds.
  int64_t step = 1, done = 0;
  while (done < rows && region->count > 0) {
    // This also ends the loop early, before copies are moved further than the region is high.
    if (step * b >= region->extent.height) {
      // No band keeps a neighbour that far away.
      EmptyRegion(region);
      break;
    }
    // Both copies are taken before the region is overwritten by the second intersection; each has
    // to show the state at the start of the round.
    int16_t r = CopyBandRegion(down.get(), region);
    if (!r) r = OffsetBandRegion(down.get(), 0, step * b);
    if (!r) r = CopyBandRegion(up.get(), region);
    if (!r) r = OffsetBandRegion(up.get(), 0, -step * b);
    if (!r) r = IntersectBandRegions(down.get(), region, both.get());
    if (!r) r = IntersectBandRegions(up.get(), both.get(), region);
    if (r) return r;
    done += step;
    // Capped at the rows still missing: 6 rows take steps of 1, 3 and 2, so done goes 1, 4, 6.
    step = std::min(step * 3, rows - done);
  }
  return ENGINE_OK;
}

int16_t GrowRegionVertically(BandRegion* region, int64_t a) {
  if (!region) return ENGINE_INVALID;
  const int32_t b = region->bandHeight;
  const int64_t rows = (a < 0 ? -a : a) / b;
  if (rows <= 0 || region->count == 0) return ENGINE_OK;
  // Growth adds rows at both ends: 100 rows grown by 6 need 112. Checked up front, before any copy
  // is made.
  if (ExtentRows(region) + 2 * rows > kMaxBands) return ENGINE_NO_MEMORY;
  // Every span reaching |a| up and down is the union of the region moved by every whole
  // number of rows up to |a| either way: built from shifts that triple each round. (A span
  // wholly covered by the row above adds nothing above that the row's spans do not.)
  RegionPtr down(CreateBandRegion(b)), up(CreateBandRegion(b));
  RegionPtr merged = MakeScratch(region);
  if (!down || !up || !merged) return ENGINE_NO_MEMORY;
  RegionPtr work(CreateBandRegion(b));
  if (!work || CopyBandRegion(work.get(), region)) return ENGINE_NO_MEMORY;
  int64_t step = 1, done = 0;
  while (done < rows) {
    // Moves copies of work rather than of the region, which stays untouched until TakeBands. For
    // 13 rows the steps are 1, 3 and 9.
    int16_t r = CopyBandRegion(down.get(), work.get());
    if (!r) r = OffsetBandRegion(down.get(), 0, step * b);
    if (!r) r = CopyBandRegion(up.get(), work.get());
    if (!r) r = OffsetBandRegion(up.get(), 0, -step * b);
    if (!r) r = UnionBandRegions(work.get(), down.get(), work.get());
    if (!r) r = UnionBandRegions(work.get(), up.get(), work.get());
    if (r) return r;
    done += step;
    step = std::min(step * 3, rows - done);
  }
  // One span for spans of a row that overlap or touch.
  for (uint32_t i = 0; i < work->count; ++i) {
    const Band& band = work->bands[i];
    // The unions may leave work with another origin than merged, so each band is carried over by
    // the difference.
    const int64_t dx = int64_t(work->originX) - merged->originX;
    const int64_t dy = int64_t(work->originY) - merged->originY;
    if (const int16_t r = AddSpanMerged(merged.get(), band.left + dx, band.right + dx, band.y + dy))
      return r;
  }
  // AddSpanMerged does not update the extent itself, and the row counts of later insets are read
  // from it.
  RecomputeBandExtent(merged.get());
  TakeBands(region, std::move(merged));
  return ENGINE_OK;
}

// Expects the bands sorted by row and free of overlap within a row, and keeps them so. An empty
// span is accepted and adds nothing.
int16_t AddSpanMerged(BandRegion* region, int64_t left, int64_t right, int64_t y) {
  if (!region) return ENGINE_INVALID;
  if (left >= right) return ENGINE_OK;
  if (!FitsEngineInt(left) || !FitsEngineInt(right) || !FitsEngineInt(y)) return ENGINE_INVALID;
  Band* begin = region->bands;
  Band* end = begin + region->count;
  // Finds the first band of the row that ends at or after left; bands before it can neither
  // overlap nor touch the span.
  Band* at = std::lower_bound(begin, end, std::pair<int64_t, int64_t>(y, left),
                              [](const Band& band, const std::pair<int64_t, int64_t>& key) {
                                return band.y < key.first ||
                                       (band.y == key.first && band.right < key.second);
                              });
  // Adding 10 to 20 to a row with 0 to 10 and 20 to 30 widens the first band to 0 to 30, swallows
  // the second and lowers the count by one.
  if (at != end && at->y == y && at->left <= right) {
    int64_t l = std::min<int64_t>(left, at->left), r = std::max<int64_t>(right, at->right);
    Band* next = at + 1;
    while (next != end && next->y == y && next->left <= r)
      r = std::max<int64_t>(r, (next++)->right);
    *at = Band{int32_t(l), int32_t(r), int32_t(y)};
    const auto gone = uint32_t(next - at - 1);
    MoveHugeBytes(at + 1, next, uint32_t(end - next) * sizeof(Band));
    region->count = uint16_t(region->count - gone);
    return ENGINE_OK;
  }
  // Kept as an index because making room may move the band block; region->bands is read again
  // afterwards.
  const auto index = uint32_t(at - begin);
  if (const int16_t r = MakeRoomForBand(region)) return r;
  MoveHugeBytes(region->bands + index + 1, region->bands + index,
                (uint32_t(region->count) - index) * sizeof(Band));
  region->bands[index] = Band{int32_t(left), int32_t(right), int32_t(y)};
  ++region->count;
  return ENGINE_OK;
}

// Walks the neighbouring row from left to right and stops at the first gap. An index past the end
// counts as not exposed.
int16_t IsSpanExposed(const BandRegion* region, uint32_t index, int direction) {
  if (!region || index >= region->count) return 0;
  const Band& band = region->bands[index];
  const int64_t row = int64_t(band.y) + (direction < 0 ? -1 : 1) * int64_t(region->bandHeight);
  const Band* begin = region->bands;
  const Band* end = begin + region->count;
  const Band* at =
      std::lower_bound(begin, end, row, [](const Band& b, int64_t y) { return b.y < y; });
  // How far the band is covered without a gap. For a band 0 to 10, neighbours 0 to 4 and 4 to 12
  // cover it; with 0 to 4 and 5 to 12 it stays at 4 and the band is exposed.
  int64_t covered = band.left;
  for (; at != end && at->y == row && at->left <= covered; ++at)
    covered = std::max<int64_t>(covered, at->right);
  return covered >= band.right ? 0 : 1;
}

int16_t InsetRegionStep(BandRegion* region, int64_t dx, int64_t dy) {
  if (dx == 0 && dy == 0) return ENGINE_OK;
  if (!region) return ENGINE_INVALID;
  // The vertical change has to start from the region as it was, so the copy is taken before the
  // horizontal one.
  RegionPtr copy(CreateBandRegion(region->bandHeight));
  if (!copy || CopyBandRegion(copy.get(), region)) return ENGINE_NO_MEMORY;
  int16_t r = ENGINE_OK;
  if (dx > 0) r = ShrinkRegionHorizontally(region, dx);
  if (dx < 0) r = GrowRegionHorizontally(region, dx);
  if (r) return r;
  const int64_t rounded = RoundToBandGrid(dy, region->bandHeight);
  if (rounded > 0) r = ShrinkRegionVertically(copy.get(), rounded);
  if (rounded < 0) r = GrowRegionVertically(copy.get(), rounded);
  if (r) return r;
  // Growing a rectangle this way gives a cross: it reaches out on all four sides, but the corner
  // squares stay empty.
  if (dx > 0 || rounded > 0) return IntersectBandRegions(region, copy.get(), region);
  return UnionBandRegions(region, copy.get(), region);
}

// The vertical change works on the result of the horizontal one, so unlike in InsetRegionStep a
// grown rectangle keeps its full corners.
int16_t InsetRegionSeparately(BandRegion* region, int32_t dx, int32_t dy) {
  if (!region) return ENGINE_INVALID;
  int16_t r = ENGINE_OK;
  if (dx > 0) r = ShrinkRegionHorizontally(region, dx);
  if (dx < 0) r = GrowRegionHorizontally(region, dx);
  if (r) return r;
  const int64_t rounded = RoundToBandGrid(dy, region->bandHeight);
  if (rounded < 0) return GrowRegionVertically(region, rounded);
  if (rounded > 0) return ShrinkRegionVertically(region, rounded);
  return ENGINE_OK;
}

int16_t InsetBandRegion(BandRegion* region, int32_t dx, int32_t dy, bool uniform) {
  if (!region) return ENGINE_INVALID;
  EngineRect& bounds = region->bounds;
  // The bounds follow the exact amounts, not the ones rounded to the grid, and change even if a
  // later step fails. A dx of 5 moves left by 5 and takes 10 off the width.
  bounds = EngineRect{ClampEngineInt(int64_t(bounds.left) + dx),
                      ClampEngineInt(int64_t(bounds.top) + dy),
                      ClampEngineInt(int64_t(bounds.width) - 2 * int64_t(dx)),
                      ClampEngineInt(int64_t(bounds.height) - 2 * int64_t(dy))};
  if (dx != 0 && dy != 0 && (dx < 0) != (dy < 0)) return InsetRegionSeparately(region, dx, dy);
  if (dx != dy || !uniform) return InsetRegionStep(region, dx, dy);
  if (dx == 0) return ENGINE_OK;
  const int64_t s = 2 * int64_t(region->bandHeight);
  const int64_t total = dx;
  // The whole growth is checked before the first step, so that the limit is not met with the
  // region half grown.
  if (total < 0 && region->count > 0 &&
      ExtentRows(region) + 2 * (-total / region->bandHeight) > kMaxBands)
    return ENGINE_NO_MEMORY;
  const int64_t step = total < 0 ? -s : s;
  int64_t done = 0;
  // With a band height of 4 and dx 20 the loop takes two steps of 8 and leaves 4 for the last
  // call; a remainder of 0 makes that call return at once.
  while ((total < 0 ? done + step >= total : done + step <= total)) {
    // Once nothing is left, further shrinking changes nothing.
    if (total > 0 && region->count == 0) return ENGINE_OK;
    if (const int16_t r = InsetRegionStep(region, step, step)) return r;
    done += step;
  }
  return InsetRegionStep(region, total - done, total - done);
}

}  // namespace textengine
