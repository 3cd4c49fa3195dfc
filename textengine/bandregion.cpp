/*
 * Describes an area as rows of horizontal bands of one height and combines such areas by union,
 * intersection and subtraction. Bands are stored relative to the region's origin, ordered by y and
 * then by left; AddBand keeps that order and the set operations depend on it to walk two regions
 * side by side. The extent is the box of the whole bands, while bounds can end inside the last
 * row. Set operations fill a temporary region and swap it into the result at the end, so a failure
 * leaves the result as it was. Regions can also be read from and written to a stream.
 */
#include "textengine/bandregion.h"

#include <algorithm>
#include <array>
#include <new>
#include <utility>

#include "foundation/byteorder.h"
#include "textengine/enginepool.h"
#include "textengine/engineresult.h"

namespace textengine {

namespace {

using foundation::Be16;
using foundation::Be32;
using foundation::PutBe16;
using foundation::PutBe32;

// A band in absolute coordinates, as the set operations walk them.
struct Span {
  // The fields are 64 bits wide so that a 32-bit coordinate plus a 32-bit origin cannot overflow.
  int64_t left;
  int64_t right;
  int64_t y;
};

// A band with left 10 in a region with originX 5 starts at 15. The index must be below the count;
// it is not tested here.
Span AbsoluteBand(const BandRegion* r, uint32_t i) {
  const Band& band = r->bands[i];
  return {int64_t(band.left) + r->originX, int64_t(band.right) + r->originX,
          int64_t(band.y) + r->originY};
}

Band* AllocBands(uint16_t count) {
  return static_cast<Band*>(AllocEngineArray(count, kBandRecordSize));
}

// The finished temporary of a set operation becomes the result, which keeps nothing of its
// own; the temporary is freed.
void TakeRegion(BandRegion* result, BandRegion* temp) {
  // The whole records change places, so the result's old band array leaves with the temporary. The
  // operands have been read by then, so the result may be one of them.
  std::swap(*result, *temp);
  FreeBandRegion(temp);
}

int16_t CheckOperands(const BandRegion* a, const BandRegion* b, const BandRegion* result) {
  if (!a || !b || !result) return ENGINE_INVALID;
  // The operations pair rows by equal y, which needs one height in both operands. The result's own
  // height does not matter, as it is replaced.
  if (a->bandHeight != b->bandHeight) return ENGINE_INVALID;
  return ENGINE_OK;
}

// The region's bands are in order and inside the coordinate range, and so is their extent.
bool BandsAreSound(const BandRegion* r) {
  int64_t minLeft = INT64_MAX, maxRight = INT64_MIN;
  for (uint32_t i = 0; i < r->count; ++i) {
    const Band& band = r->bands[i];
    // A band without width is refused, as AddBand would not have stored it.
    if (band.left >= band.right) return false;
    if (i > 0) {
      const Band& before = r->bands[i - 1];
      // Equal lefts on one row pass, which matches the order AddBand makes.
      if (band.y < before.y || (band.y == before.y && band.left < before.left)) return false;
    }
    const Span s = AbsoluteBand(r, i);
    if (!FitsEngineInt(s.left) || !FitsEngineInt(s.right) || !FitsEngineInt(s.y) ||
        !FitsEngineInt(s.y + r->bandHeight))
      return false;
    minLeft = std::min(minLeft, s.left);
    maxRight = std::max(maxRight, s.right);
  }
  // Returns before the start values of minLeft and maxRight could enter the subtraction below,
  // which would overflow.
  if (r->count == 0) return true;
  // The order just checked makes the first band the top row and the last band the bottom row.
  const int64_t top = int64_t(r->bands[0].y) + r->originY;
  const int64_t bottom = int64_t(r->bands[r->count - 1].y) + r->originY + r->bandHeight;
  return FitsEngineInt(maxRight - minLeft) && FitsEngineInt(bottom - top);
}

}  // namespace

// Goes down to a multiple of b for a negative direction, otherwise up. The remainder of % takes
// the sign of v, so negative values have their own arithmetic. With b = 10, 13 gives 10 or 20, and
// -13 gives -20 or -10. A multiple of b comes back unchanged, as does any value when b is not
// positive.
int64_t SnapToBandGrid(int64_t v, int32_t b, int direction) {
  if (b <= 0) return v;
  const int64_t r = v % b < 0 ? -(v % b) : v % b;
  if (r == 0) return v;
  if (direction < 0) return v >= 0 ? v - r : v + r - b;
  return v >= 0 ? v + b - r : v + r;
}

// Goes to a nearby multiple of b. With b = 10, 14 gives 10, 15 gives 20 and -15 gives -20, so a
// half moves away from zero there.
int64_t RoundToBandGrid(int64_t v, int32_t b) {
  if (b <= 0) return v;
  const int64_t r = v % b < 0 ? -(v % b) : v % b;
  const int64_t h = b / 2;
  if (r < h) return v >= 0 ? v - r : v + r;
  return v >= 0 ? v + b - r : v - (b - r);
}

// Makes an empty region of two blocks, the record and its band array; the caller releases both
// with FreeBandRegion. A height of 0 or less gives null, because rows are counted by dividing by
// it.
BandRegion* CreateBandRegion(int32_t bandHeight) {
  if (bandHeight <= 0) return nullptr;
  void* block = AllocEngineBlock(uint16_t(sizeof(BandRegion)));
  if (!block) return nullptr;
  auto* region = new (block) BandRegion{};
  region->bands = AllocBands(kBandGrowth);
  if (!region->bands) {
    // The record is given back when its band array cannot be had, so no half-made region is left
    // behind.
    FreeEngineBlock(block);
    return nullptr;
  }
  region->bandHeight = bandHeight;
  region->capacity = kBandGrowth;
  return region;
}

int16_t FreeBandRegion(BandRegion* region) {
  if (!region) return ENGINE_OK;
  // The array goes first, since its pointer lives in the record that is freed last.
  FreeEngineBlock(region->bands);
  region->bands = nullptr;
  region->count = region->capacity = 0;
  FreeEngineBlock(region);
  return ENGINE_OK;
}

int16_t ResetBandRegion(BandRegion* region) {
  if (!region) return ENGINE_INVALID;
  // The new array is fetched before the old one is freed, so a lack of memory leaves the region
  // unchanged. The band height is kept.
  Band* bands = AllocBands(kBandGrowth);
  if (!bands) return ENGINE_NO_MEMORY;
  FreeEngineBlock(region->bands);
  region->bands = bands;
  region->capacity = kBandGrowth;
  region->count = 0;
  region->bounds = region->extent = EngineRect{};
  region->originX = region->originY = 0;
  return ENGINE_OK;
}

int16_t CopyBandRegion(BandRegion* target, const BandRegion* source) {
  if (!target || !source) return ENGINE_INVALID;
  if (target == source) return ENGINE_OK;
  // The copy gets the source's whole capacity, though only the bands in use are moved. Nothing in
  // the target changes until this has succeeded.
  Band* bands = AllocBands(source->capacity);
  if (!bands) return ENGINE_NO_MEMORY;
  MoveHugeBytes(bands, source->bands, uint32_t(source->count) * kBandRecordSize);
  FreeEngineBlock(target->bands);
  *target = *source;
  // The assignment above also copied the source's array pointer; without this line both regions
  // would own and free the same array.
  target->bands = bands;
  return ENGINE_OK;
}

// Covers the rectangle with one band per row. With a height of 10, top 13 and rect height 20, the
// rows run from 10 to 40, which makes three bands at 10, 20 and 30. The sums are tested before the
// region is touched, so ENGINE_INVALID leaves it unchanged.
int16_t SetRectBandRegion(BandRegion* region, const EngineRect& rect) {
  if (!region) return ENGINE_NOTHING;
  const int32_t b = region->bandHeight;
  const int64_t right = int64_t(rect.left) + rect.width;
  const int64_t y0 = SnapToBandGrid(rect.top, b, -1);
  const int64_t y1 = SnapToBandGrid(int64_t(rect.top) + rect.height, b, +1);
  if (!FitsEngineInt(right) || !FitsEngineInt(y0) || !FitsEngineInt(y1) ||
      (y1 > y0 && !FitsEngineInt(y1 - y0)))
    return ENGINE_INVALID;
  // The bounds keep the rectangle as given; the extent set below is the one widened to whole rows.
  region->bounds = rect;
  region->originX = region->originY = 0;
  const int64_t rows = y1 > y0 ? (y1 - y0) / b : 0;
  if (rows < 1 || rect.width <= 0 || rows > kMaxBands) {
    // An empty rectangle, or one taller than the band count can say.
    region->count = 0;
    region->extent = EngineRect{};
    return ENGINE_NO_MEMORY;
  }
  const auto count = uint16_t(rows);
  if (count > region->capacity) {
    // Rounds up to the next multiple of the growth step, with room to spare: at a step of 64, 130
    // bands ask for 192, and so do 128. For 65535 the sum is 65536, which no longer fits 16 bits,
    // hence the cap.
    const uint32_t wanted = uint32_t(count) - count % kBandGrowth + kBandGrowth;
    const auto capacity = uint16_t(std::min<uint32_t>(wanted, kMaxBands));
    // The old bands are not carried over, because every band in use is written anew below. If this
    // fails, the old array stays with the region, which is then empty.
    Band* bands = AllocBands(capacity);
    if (!bands) {
      region->count = 0;
      region->extent = EngineRect{};
      return ENGINE_NO_MEMORY;
    }
    FreeEngineBlock(region->bands);
    region->bands = bands;
    region->capacity = capacity;
  }
  region->extent = EngineRect{rect.left, int32_t(y0), rect.width, int32_t(y1 - y0)};
  for (uint16_t i = 0; i < count; ++i)
    region->bands[i] = Band{rect.left, int32_t(right), int32_t(y0 + int64_t(i) * b)};
  region->count = count;
  return ENGINE_OK;
}

// Moves the region without touching its bands: only the origin, the extent and the bounds change.
// The vertical step is rounded to the band height, so 14 at a height of 10 moves by 10 and rows
// still line up with those of other regions; dx is taken as it is.
int16_t OffsetBandRegion(BandRegion* region, int64_t dx, int64_t dy) {
  if (!region) return ENGINE_INVALID;
  const int64_t step = RoundToBandGrid(dy, region->bandHeight);
  const EngineRect& e = region->extent;
  const int64_t ox = region->originX + dx, oy = region->originY + step;
  const int64_t ex = e.left + dx, ey = e.top + step;
  const int64_t bx = region->bounds.left + dx, by = region->bounds.top + step;
  // All sums are tested before the first one is stored, so a refused move leaves the region where
  // it was.
  if (!FitsEngineInt(ox) || !FitsEngineInt(oy) || !FitsEngineInt(ex) || !FitsEngineInt(ey) ||
      !FitsEngineInt(ex + e.width) || !FitsEngineInt(ey + e.height) || !FitsEngineInt(bx) ||
      !FitsEngineInt(by))
    return ENGINE_INVALID;
  region->originX = int32_t(ox);
  region->originY = int32_t(oy);
  region->extent.left = int32_t(ex);
  region->extent.top = int32_t(ey);
  region->bounds.left = int32_t(bx);
  region->bounds.top = int32_t(by);
  return ENGINE_OK;
}

int16_t MakeRoomForBand(BandRegion* region) {
  if (!region) return ENGINE_INVALID;
  if (region->count < region->capacity) return ENGINE_OK;
  if (region->capacity >= kMaxBands) return ENGINE_NO_MEMORY;
  // Near the limit the step shrinks: at a capacity of 65472 only 63 more bands are left.
  const auto more = uint16_t(std::min<uint32_t>(kBandGrowth, kMaxBands - region->capacity));
  // The capacity grows 64 bands at a time, the block below it by half its size at least, so
  // that a region built band by band is not copied a thousand times on its way to 65535.
  const uint32_t needed = (uint32_t(region->capacity) + more) * kBandRecordSize;
  const uint32_t have = EngineBlockSize(region->bands);
  // An earlier growth may have left enough room in the block; then only the capacity goes up.
  if (have < needed) {
    const uint32_t most = uint32_t(kMaxBands) * kBandRecordSize;
    // A block of 9600 bytes grows to 14400 when less than that is needed, and never beyond the
    // size of the largest region.
    const uint32_t wanted = std::min(most, std::max(needed, have + have / 2));
    // The call may change the pointer, so it works on a local copy and the region takes the new
    // address only on success.
    void* bands = region->bands;
    if (GrowEngineBuffer(&bands, wanted - have) != 0) return ENGINE_NO_MEMORY;
    region->bands = static_cast<Band*>(bands);
  }
  region->capacity = uint16_t(region->capacity + more);
  return ENGINE_OK;
}

// Takes absolute coordinates and stores them relative to the origin. A band without width is
// accepted and adds nothing. Neighbours are not merged and the bounds are not changed; callers
// that need either do it themselves, as UnionBandRegions does.
int16_t AddBand(BandRegion* region, int64_t left, int64_t right, int64_t y) {
  if (!region) return ENGINE_INVALID;
  if (left >= right) return ENGINE_OK;
  const int64_t b = region->bandHeight;
  const int64_t rl = left - region->originX, rr = right - region->originX;
  const int64_t ry = y - region->originY;
  if (!FitsEngineInt(left) || !FitsEngineInt(right) || !FitsEngineInt(y) || !FitsEngineInt(y + b) ||
      !FitsEngineInt(rl) || !FitsEngineInt(rr) || !FitsEngineInt(ry))
    return ENGINE_INVALID;
  const EngineRect& e = region->extent;
  int64_t x0 = left, x1 = right, y0 = y, y1 = y + b;
  // An empty region's old extent says nothing, so the first band alone sets the new one.
  if (region->count > 0) {
    x0 = std::min<int64_t>(e.left, left);
    x1 = std::max<int64_t>(int64_t(e.left) + e.width, right);
    y0 = std::min<int64_t>(e.top, y);
    y1 = std::max<int64_t>(int64_t(e.top) + e.height, y + b);
  }
  // The extent is tested before room is made, so a band that would stretch it too far leaves the
  // region as it was.
  if (!FitsEngineInt(x1 - x0) || !FitsEngineInt(y1 - y0)) return ENGINE_INVALID;
  if (const int16_t r = MakeRoomForBand(region)) return r;
  // New bands mostly arrive in order: look for the place from the end.
  uint32_t at = region->count;
  // Stops behind the last band that does not come after the new one, so a band with the same y and
  // left goes behind those already there.
  while (at > 0) {
    const Band& before = region->bands[at - 1];
    if (before.y < ry || (before.y == ry && before.left <= rl)) break;
    --at;
  }
  // The tail moves up by one band within the same array. MakeRoomForBand has made sure that the
  // slot at index count exists.
  MoveHugeBytes(region->bands + at + 1, region->bands + at,
                (uint32_t(region->count) - at) * kBandRecordSize);
  region->bands[at] = Band{int32_t(rl), int32_t(rr), int32_t(ry)};
  ++region->count;
  region->extent = EngineRect{int32_t(x0), int32_t(y0), int32_t(x1 - x0), int32_t(y1 - y0)};
  return ENGINE_OK;
}

// Works the extent out from the bands, clamped to the coordinate range. The top comes from the
// first band, which relies on the order. Two rows at 0 and 10 with height 10 and originY 100 give
// top 100 and height 20.
void RecomputeBandExtent(BandRegion* region) {
  if (!region) return;
  if (region->count == 0) {
    region->extent = EngineRect{};
    return;
  }
  int64_t minLeft = INT64_MAX, maxRight = INT64_MIN, maxY = INT64_MIN;
  for (uint32_t i = 0; i < region->count; ++i) {
    const Band& band = region->bands[i];
    minLeft = std::min<int64_t>(minLeft, band.left);
    maxRight = std::max<int64_t>(maxRight, band.right);
    maxY = std::max<int64_t>(maxY, band.y);
  }
  const int64_t firstY = region->bands[0].y;
  region->extent = EngineRect{
      ClampEngineInt(minLeft + region->originX), ClampEngineInt(firstY + region->originY),
      ClampEngineInt(maxRight - minLeft), ClampEngineInt(maxY + region->bandHeight - firstY)};
}

// Gives the bounds the extent's left, top and width but keeps their own bottom if it falls in the
// last row. For an extent from 10 to 40 with a height of 10, a bottom of 33 stays and gives a
// height of 23, while 25 lies above the last row and becomes 40.
int32_t FitRegionBounds(BandRegion* region) {
  if (!region) return 0;
  const EngineRect& e = region->extent;
  const int64_t extentBottom = int64_t(e.top) + e.height;
  int64_t bottom = int64_t(region->bounds.top) + region->bounds.height;
  if (bottom < extentBottom - region->bandHeight || bottom > extentBottom) bottom = extentBottom;
  region->bounds = EngineRect{e.left, e.top, e.width, ClampEngineInt(bottom - e.top)};
  return region->bounds.height;
}

// Merges two ordered lists: the row with the smaller y goes first, and on a shared row the band
// further left. Bands of the two regions that overlap or touch become one, so 0 to 10 and 10 to 20
// give 0 to 20.
int16_t UnionBandRegions(const BandRegion* a, const BandRegion* b, BandRegion* result) {
  if (const int16_t r = CheckOperands(a, b, result)) return r;
  BandRegion* temp = CreateBandRegion(a->bandHeight);
  if (!temp) return ENGINE_NO_MEMORY;
  int16_t error = ENGINE_OK;
  uint32_t i = 0, j = 0;
  while (error == ENGINE_OK && i < a->count && j < b->count) {
    const Span p = AbsoluteBand(a, i), q = AbsoluteBand(b, j);
    if (p.y < q.y) {
      error = AddBand(temp, p.left, p.right, p.y);
      ++i;
    } else if (q.y < p.y) {
      error = AddBand(temp, q.left, q.right, q.y);
      ++j;
    } else if (q.left > p.right) {
      error = AddBand(temp, p.left, p.right, p.y);
      ++i;
    } else if (q.right < p.left) {
      error = AddBand(temp, q.left, q.right, q.y);
      ++j;
    } else {
      // They overlap or touch: one span, which takes in what follows on the row and starts
      // at or before its right.
      int64_t left = std::min(p.left, q.left), right = std::max(p.right, q.right);
      ++i;
      ++j;
      // Each band taken in can move the right edge so far that it reaches another one from either
      // side. With 0 to 10 and 18 to 30 in a, and 8 to 20 in b, the span grows from 20 to 30. The
      // loop ends when neither region has a band that reaches it.
      for (;;) {
        if (i < a->count) {
          const Span n = AbsoluteBand(a, i);
          if (n.y == p.y && n.left <= right) {
            right = std::max(right, n.right);
            ++i;
            continue;
          }
        }
        if (j < b->count) {
          const Span n = AbsoluteBand(b, j);
          if (n.y == p.y && n.left <= right) {
            right = std::max(right, n.right);
            ++j;
            continue;
          }
        }
        break;
      }
      error = AddBand(temp, left, right, p.y);
    }
  }
  // One region is used up by now, so at most one of these two loops has bands to add.
  for (; error == ENGINE_OK && i < a->count; ++i) {
    const Span p = AbsoluteBand(a, i);
    error = AddBand(temp, p.left, p.right, p.y);
  }
  for (; error == ENGINE_OK && j < b->count; ++j) {
    const Span q = AbsoluteBand(b, j);
    error = AddBand(temp, q.left, q.right, q.y);
  }
  if (error != ENGINE_OK) {
    FreeBandRegion(temp);
    return error;
  }
  // AddBand keeps only the extent up to date, so the bounds are joined here and then fitted to the
  // rows.
  UnionRect(a->bounds, b->bounds, temp->bounds);
  FitRegionBounds(temp);
  TakeRegion(result, temp);
  return ENGINE_OK;
}

int16_t IntersectBandRegions(const BandRegion* a, const BandRegion* b, BandRegion* result) {
  if (const int16_t r = CheckOperands(a, b, result)) return r;
  BandRegion* temp = CreateBandRegion(a->bandHeight);
  if (!temp) return ENGINE_NO_MEMORY;
  const EngineRect& ea = a->extent;
  const EngineRect& eb = b->extent;
  const bool overlap = a->count > 0 && b->count > 0 &&
                       int64_t(ea.left) < int64_t(eb.left) + eb.width &&
                       int64_t(eb.left) < int64_t(ea.left) + ea.width &&
                       int64_t(ea.top) < int64_t(eb.top) + eb.height &&
                       int64_t(eb.top) < int64_t(ea.top) + ea.height;
  // Extents that do not meet save the walk. The result is then the fresh temporary: no bands,
  // origin 0 and the same band height.
  if (!overlap) {
    TakeRegion(result, temp);
    return ENGINE_OK;
  }
  int16_t error = ENGINE_OK;
  uint32_t i = 0, j = 0;
  while (error == ENGINE_OK && i < a->count && j < b->count) {
    const Span p = AbsoluteBand(a, i), q = AbsoluteBand(b, j);
    if (p.y < q.y) {
      ++i;
    } else if (q.y < p.y) {
      ++j;
    } else if (q.left >= p.right) {
      // Here bands that merely touch are passed over, unlike in the union, as their common part
      // would have no width.
      ++i;
    } else if (p.left >= q.right) {
      ++j;
    } else {
      error = AddBand(temp, std::max(p.left, q.left), std::min(p.right, q.right), p.y);
      // The band that ends first is done; the other may still meet the next one. For 0 to 10
      // against 5 to 30, the part 5 to 10 is added and 5 to 30 stays for a's next band.
      if (p.right < q.right)
        ++i;
      else
        ++j;
    }
  }
  if (error != ENGINE_OK) {
    FreeBandRegion(temp);
    return error;
  }
  const EngineRect& ba = a->bounds;
  const EngineRect& bb = b->bounds;
  const int64_t left = std::max(ba.left, bb.left), top = std::max(ba.top, bb.top);
  const int64_t right = std::min(int64_t(ba.left) + ba.width, int64_t(bb.left) + bb.width);
  const int64_t bottom = std::min(int64_t(ba.top) + ba.height, int64_t(bb.top) + bb.height);
  // The boxes' common part can come out with a negative size. FitRegionBounds then takes left, top
  // and width from the bands and keeps the bottom only where it fits the last row.
  temp->bounds = EngineRect{int32_t(left), int32_t(top), ClampEngineInt(right - left),
                            ClampEngineInt(bottom - top)};
  FitRegionBounds(temp);
  TakeRegion(result, temp);
  return ENGINE_OK;
}

// Cuts the bands of b out of each band of a, from left to right. From 0 to 30, the bands 5 to 10
// and 20 to 40 leave 0 to 5 and 10 to 20.
int16_t SubtractBandRegions(const BandRegion* a, const BandRegion* b, BandRegion* result) {
  if (const int16_t r = CheckOperands(a, b, result)) return r;
  BandRegion* temp = CreateBandRegion(a->bandHeight);
  if (!temp) return ENGINE_NO_MEMORY;
  int16_t error = ENGINE_OK;
  // Not set back for the next band of a: both lists are in order, so b is walked once.
  uint32_t j = 0;
  for (uint32_t i = 0; error == ENGINE_OK && i < a->count; ++i) {
    const Span p = AbsoluteBand(a, i);
    int64_t left = p.left;
    while (j < b->count && AbsoluteBand(b, j).y < p.y) ++j;
    while (j < b->count) {
      const Span q = AbsoluteBand(b, j);
      if (q.y != p.y || q.right > left) break;
      ++j;
    }
    for (;;) {
      const bool more = j < b->count;
      // The zero span only fills the variable when b is used up; the test of more comes first, so
      // its values are not looked at.
      const Span q = more ? AbsoluteBand(b, j) : Span{0, 0, 0};
      if (!more || q.y != p.y || q.left >= p.right) {
        error = AddBand(temp, left, p.right, p.y);
        break;
      }
      if (q.left > left) {
        error = AddBand(temp, left, q.left, p.y);
        if (error != ENGINE_OK) break;
      }
      if (q.right < p.right) {
        left = q.right;
        ++j;
        continue;
      }
      // The index j stays on this band, which may reach into the next band of a on the same row.
      break;  // the rest of the band is covered
    }
  }
  if (error != ENGINE_OK) {
    FreeBandRegion(temp);
    return error;
  }
  // Taking away cannot enlarge the area, so a's bounds are the start and are then fitted to the
  // bands that remain.
  temp->bounds = a->bounds;
  FitRegionBounds(temp);
  TakeRegion(result, temp);
  return ENGINE_OK;
}

// Returns a new region that the caller owns, or null with the reason in error, which may itself be
// null. The stored extent, fields 5 to 8, is not used but worked out again from the bands.
BandRegion* ReadBandRegion(NodeStream& stream, int16_t* error) {
  int16_t dummy = 0;
  int16_t& result = error ? *error : dummy;
  result = ENGINE_STREAM;
  uint8_t record[kRegionRecordSize];
  if (StreamRead(stream, record, kRegionRecordSize) != kRegionRecordSize) return nullptr;
  auto field = [&](int index) { return int32_t(Be32(record + 4 * index)); };
  const int32_t bandHeight = field(11);
  const uint16_t count = Be16(record + 48);
  const uint16_t capacity = Be16(record + 50);
  if (bandHeight <= 0 || count > capacity) return nullptr;
  // The stream must still hold the whole stated capacity, which is tested before any memory is
  // asked for.
  if (uint64_t(capacity) * kBandRecordSize > StreamRemaining(stream)) return nullptr;
  // The stored capacity may be far above the count, so only a limited slack is kept in memory.
  const auto kept = uint16_t(std::min<uint32_t>(capacity, uint32_t(count) + kStoredCapacitySlack));

  // The code is set ahead of the steps it stands for, so each early return below reports the right
  // one.
  result = ENGINE_NO_MEMORY;
  void* block = AllocEngineBlock(uint16_t(sizeof(BandRegion)));
  if (!block) return nullptr;
  auto* region = new (block) BandRegion{};
  region->bands = AllocBands(kept);
  if (!region->bands) {
    FreeEngineBlock(block);
    return nullptr;
  }
  region->capacity = kept;
  region->reserved = field(0);
  region->bounds = EngineRect{field(1), field(2), field(3), field(4)};
  region->originX = field(9);
  region->originY = field(10);
  region->bandHeight = bandHeight;

  result = ENGINE_STREAM;
  std::array<uint8_t, 256 * kBandRecordSize> chunk;
  // Runs over the full stored capacity, even past the slots that are kept, so that the stream ends
  // up behind the region's data. A capacity of 300 is read as 256 and then 44 bands.
  for (uint32_t done = 0; done < capacity;) {
    const uint32_t n = std::min<uint32_t>(capacity - done, 256);
    const auto bytes = uint16_t(n * kBandRecordSize);
    if (StreamRead(stream, chunk.data(), bytes) != bytes) {
      FreeBandRegion(region);
      return nullptr;
    }
    for (uint32_t k = 0; k < n && done + k < kept; ++k) {
      const uint8_t* at = chunk.data() + k * kBandRecordSize;
      region->bands[done + k] =
          done + k < count ? Band{int32_t(Be32(at)), int32_t(Be32(at + 4)), int32_t(Be32(at + 8))}
                           : Band{};
    }
    done += n;
  }
  region->count = count;
  // The bands come from outside, so their order, widths and range are tested before anything
  // relies on them. RecomputeBandExtent needs that order for its top edge.
  if (!BandsAreSound(region)) {
    FreeBandRegion(region);
    return nullptr;
  }
  RecomputeBandExtent(region);
  result = ENGINE_OK;
  return region;
}

// Writes the form ReadBandRegion expects: twelve 32-bit fields, count and capacity in 16 bits, a
// zero, then the bands, all big-endian. When a write fails, what went out before it stays in the
// stream.
int16_t WriteBandRegion(NodeStream& stream, const BandRegion* region) {
  if (!region) return ENGINE_INVALID;
  uint8_t record[kRegionRecordSize] = {};
  // The order is part of the format: the reader takes the bounds from fields 1 to 4, the origin
  // from 9 and 10 and the band height from 11.
  const int32_t fields[12] = {region->reserved,     region->bounds.left,   region->bounds.top,
                              region->bounds.width, region->bounds.height, region->extent.left,
                              region->extent.top,   region->extent.width,  region->extent.height,
                              region->originX,      region->originY,       region->bandHeight};
  for (int i = 0; i < 12; ++i) PutBe32(record + 4 * i, uint32_t(fields[i]));
  PutBe16(record + 48, region->count);
  PutBe16(record + 50, region->capacity);
  // The band pointer's place: a file never holds an address.
  PutBe32(record + 52, 0);
  if (StreamWrite(stream, record, kRegionRecordSize) != kRegionRecordSize) return ENGINE_STREAM;
  std::array<uint8_t, 256 * kBandRecordSize> chunk;
  // Goes up to the capacity and not just the count, since the reader consumes as many bands as the
  // capacity says.
  for (uint32_t done = 0; done < region->capacity;) {
    const uint32_t n = std::min<uint32_t>(region->capacity - done, 256);
    // Unused slots are written as zeros; otherwise they would repeat bands of the chunk before or
    // carry bytes that were never set.
    chunk.fill(0);
    for (uint32_t k = 0; k < n && done + k < region->count; ++k) {
      const Band& band = region->bands[done + k];
      uint8_t* at = chunk.data() + k * kBandRecordSize;
      PutBe32(at, uint32_t(band.left));
      PutBe32(at + 4, uint32_t(band.right));
      PutBe32(at + 8, uint32_t(band.y));
    }
    const auto bytes = uint16_t(n * kBandRecordSize);
    if (StreamWrite(stream, chunk.data(), bytes) != bytes) return ENGINE_STREAM;
    done += n;
  }
  return ENGINE_OK;
}

// This is the bottom of the bounds, which can lie above the end of the last row. A null region
// gives 0.
int32_t GetRegionBoundsBottom(const BandRegion* region) {
  return region ? ClampEngineInt(int64_t(region->bounds.top) + region->bounds.height) : 0;
}

// Turns a distance from the top of the extent into a y as the bands store it, without the origin.
// An offset of 20 with extent top 110 and originY 100 gives 30. Without a region the offset comes
// back unchanged.
int32_t RegionRowToBandY(const BandRegion* region, int32_t offset) {
  return region ? ClampEngineInt(int64_t(offset) + region->extent.top - region->originY) : offset;
}

}  // namespace textengine
