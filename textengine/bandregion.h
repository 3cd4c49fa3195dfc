// Band regions: an area cut into horizontal bands of one fixed height, each band holding one
// horizontal span of the area at that height. Text that flows into a shape, or around shapes
// that repel it, is laid out line by line into such a region; the operations combine regions
// (offset, union, intersection, difference) on the band grid.
//
// Every absolute coordinate of a region (a band plus the origin, a band's bottom, the band
// extent's edges and size) fits in 32 bits; operations that would leave that range refuse
// with -7 and change nothing. Band count and capacity are 16-bit: a region that would need
// more than 65535 bands is refused with -3.
#pragma once

#include <cstdint>

#include "textengine/framerecords.h"
#include "textengine/nodestream.h"

namespace textengine {

// The band height the text layer cuts its regions with.
inline constexpr int32_t kTextBandHeight = 1053;
inline constexpr uint16_t kBandGrowth = 64;
inline constexpr uint16_t kMaxBands = 0xFFFF;
// The stored region record, followed by capacity band records.
inline constexpr uint16_t kRegionRecordSize = 56;
inline constexpr uint16_t kBandRecordSize = 12;
// A stored capacity beyond count + this is cut down when read.
inline constexpr uint16_t kStoredCapacitySlack = 100;

// One span, relative to the region's origin; y is the band's top and the band is one band
// height tall; the span covers left up to right.
struct Band {
  int32_t left = 0;
  int32_t right = 0;
  int32_t y = 0;
};

struct BandRegion {
  // Carried by copies and streams; no operation reads it.
  int32_t reserved = 0x7FFFFFFF;
  // The nominal rectangle the region's creator set, kept up by the operations.
  EngineRect bounds;
  // The smallest rectangle around all bands in absolute coordinates (each band one band
  // height tall); all zero without bands.
  EngineRect extent;
  int32_t originX = 0;
  int32_t originY = 0;
  int32_t bandHeight = 0;
  uint16_t count = 0;
  uint16_t capacity = 0;
  // Ordered by y, then by left; a band with left >= right is never stored.
  Band* bands = nullptr;
};

// Grid rounding with b the band height (> 0). Snap: direction < 0 the largest multiple of b
// not above v, else the smallest not below it. Round: to the nearer multiple, halves (from
// b / 2 on) away from zero.
int64_t SnapToBandGrid(int64_t v, int32_t b, int direction);
int64_t RoundToBandGrid(int64_t v, int32_t b);

// A new empty region with capacity 64; null when memory runs out or the band height is not
// positive. Free it with FreeBandRegion.
[[nodiscard]] BandRegion* CreateBandRegion(int32_t bandHeight);
int16_t FreeBandRegion(BandRegion* region);
// Empties the region (capacity 64, count, bounds, extent and origin 0); 0, -7 or -3.
int16_t ResetBandRegion(BandRegion* region);
// An exact copy, capacity included; 0, -7 or -3 (the target unchanged).
int16_t CopyBandRegion(BandRegion* target, const BandRegion* source);
// The rectangle's bands, one per band row it touches; 0, -6 (null region), -3 for an empty
// rectangle or one of more than 65535 rows (count then 0), -7 outside the coordinate range.
int16_t SetRectBandRegion(BandRegion* region, const EngineRect& rect);
// Moves the region by dx and dy rounded to the band grid; 0 or -7.
int16_t OffsetBandRegion(BandRegion* region, int64_t dx, int64_t dy);
// Inserts the span (absolute coordinates) in order behind equal ones; a span with
// left >= right is left out (0). 0, -3, or -7 outside the coordinate range.
int16_t AddBand(BandRegion* region, int64_t left, int64_t right, int64_t y);
// Grows a full band array by 64 bands (up to 65535); 0, -7 or -3.
int16_t MakeRoomForBand(BandRegion* region);
void RecomputeBandExtent(BandRegion* region);
// The bounds follow the band extent (a bottom within one band above the extent's bottom
// stays); the new bounds height.
int32_t FitRegionBounds(BandRegion* region);

// The three set operations: result may be an operand; 0, -7 (a null operand or band heights
// that differ), -3, or the error of a band that could not be added. On failure the result is
// unchanged.
int16_t UnionBandRegions(const BandRegion* a, const BandRegion* b, BandRegion* result);
int16_t IntersectBandRegions(const BandRegion* a, const BandRegion* b, BandRegion* result);
int16_t SubtractBandRegions(const BandRegion* a, const BandRegion* b, BandRegion* result);

// A region from its stored record (big-endian, 56 bytes, then capacity band records). Null
// when the record is short or damaged (*error -2: a band count above the capacity, band
// records the stream does not hold, a band height that is not positive, bands out of order,
// empty or outside the coordinate range) or memory runs out (*error -3). The capacity kept
// is at most count + 100; the surplus records are read and dropped. The band extent is
// computed from the bands read.
[[nodiscard]] BandRegion* ReadBandRegion(NodeStream& stream, int16_t* error = nullptr);
// The record and capacity band records (slots behind the count as zeros, the band pointer
// as 0); 0, -7 (null region) or -2.
int16_t WriteBandRegion(NodeStream& stream, const BandRegion* region);

int32_t GetRegionBoundsBottom(const BandRegion* region);
// An offset below the band extent's top as the same height in band coordinates.
int32_t RegionRowToBandY(const BandRegion* region, int32_t offset);

// Owns a region (FreeBandRegion at the end).
struct BandRegionDeleter {
  void operator()(BandRegion* region) const { FreeBandRegion(region); }
};

}  // namespace textengine
