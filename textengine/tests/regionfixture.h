// Small builders and readers of band regions for the tests.
#pragma once

#include <memory>
#include <vector>

#include "textengine/bandregion.h"

namespace textengine::test {

using RegionPtr = std::unique_ptr<BandRegion, BandRegionDeleter>;

// A band in absolute coordinates: left, right, y.
struct AbsBand {
  int64_t left;
  int64_t right;
  int64_t y;
  bool operator==(const AbsBand&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const AbsBand& b) {
  return out << "(" << b.left << "," << b.right << " @" << b.y << ")";
}

// Stored bands are relative to the region's origin. Each value is widened to 64 bits before the
// origin is added, so the sum is not formed in 32 bits. The bands come out in stored order, so
// comparisons with an expected vector depend on order.
inline std::vector<AbsBand> BandsOf(const BandRegion* region) {
  std::vector<AbsBand> out;
  for (uint32_t i = 0; i < region->count; ++i) {
    const Band& b = region->bands[i];
    out.push_back({int64_t(b.left) + region->originX, int64_t(b.right) + region->originX,
                   int64_t(b.y) + region->originY});
  }
  return out;
}

// Bands go in one by one in the order listed. The first one AddBand refuses ends the build with
// null, and the partly filled region is released by its deleter. An empty list gives a region with
// no band added.
inline RegionPtr MakeRegion(std::initializer_list<AbsBand> bands,
                            int32_t bandHeight = kTextBandHeight) {
  RegionPtr region(CreateBandRegion(bandHeight));
  for (const AbsBand& b : bands)
    if (AddBand(region.get(), b.left, b.right, b.y) != 0) return nullptr;
  return region;
}

// Takes a size, not a right and bottom edge: left 10 with width 20 ends at 30.
inline RegionPtr MakeRect(int32_t left, int32_t top, int32_t width, int32_t height,
                          int32_t bandHeight = kTextBandHeight) {
  RegionPtr region(CreateBandRegion(bandHeight));
  if (SetRectBandRegion(region.get(), EngineRect{left, top, width, height}) != 0) return nullptr;
  return region;
}

}  // namespace textengine::test
