// The layouts the span engine keeps in its global blocks: chain block headers, region
// descriptors and their pages, clip nodes, and region bodies. Bodies start at any byte of
// a chain block, so their fields are read and written through memcpy.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "geometry/bounds.h"
#include "win/kernel.h"

namespace graphics::span {

struct ChainHeader {
  uint16_t next;
  uint16_t capacity;
  uint16_t used;
  uint16_t freeOffset;
};
inline constexpr uint16_t kChainHeaderBytes = 8;
static_assert(sizeof(ChainHeader) == kChainHeaderBytes);

inline HGLOBAL ReferenceBlock(uint32_t reference) {
  return static_cast<HGLOBAL>(reference & 0xFFFF);
}
inline uint16_t ReferenceOffset(uint32_t reference) {
  return static_cast<uint16_t>(reference >> 16);
}
inline uint32_t MakeReference(HGLOBAL block, uint16_t offset) {
  return uint32_t(block) | (uint32_t(offset) << 16);
}

enum : uint8_t {
  REGION_CLIP = 0x01,  // a leaf that clip nodes can name
  REGION_OPEN = 0x02,  // the body is an open polyline
};
enum : uint8_t {
  RULE_CLOSED = 0x01,  // the region's inside counts, not only its edges
  RULE_WINDING = 0x02,
};

struct Descriptor {
  uint16_t next;
  uint8_t flags;
  uint8_t rule;
  int16_t number;
  uint16_t spare;
  geometry::BoundsL bounds;
  uint32_t body;
};

struct DescriptorPage {
  uint16_t count;
  uint16_t spare;
  Descriptor slots[256];
};

// A descriptor index: the page in the low byte, the slot in the high byte; a low byte of
// 255 ends a list.
inline constexpr uint16_t kDescriptorEnd = 0x00FF;
inline uint8_t DescriptorPageOf(uint16_t index) {
  return static_cast<uint8_t>(index & 0xFF);
}
inline uint8_t DescriptorSlotOf(uint16_t index) {
  return static_cast<uint8_t>(index >> 8);
}
inline bool IsDescriptorEnd(uint16_t index) {
  return DescriptorPageOf(index) == 0xFF;
}

enum : uint8_t {
  CLIPOP_LEAF = 0,
  CLIPOP_INTERSECT = 1,
  CLIPOP_DIFFERENCE = 2,
  CLIPOP_UNION = 3,
  CLIPOP_XOR = 4,
  CLIPOP_MASK = 0x07,
  CLIPOP_LEFT_NODE = 0x08,
  CLIPOP_RIGHT_NODE = 0x10,
};

struct ClipNode {
  uint8_t op;
  uint8_t spare;
  uint16_t left;
  uint16_t right;
};
static_assert(sizeof(ClipNode) == 6);

// The header of the clip node and scan record blocks.
struct TableHeader {
  uint16_t bytes;
  uint16_t used;
  uint16_t capacity;
};
static_assert(sizeof(TableHeader) == 6);

// Region bodies: a 10-byte header {kind, reserved, point count, contour count, orders},
// the points, the column order, the row order, then for closed bodies the row and the
// column pass-through masks and, with two contours or more, the contour starts.
enum : uint16_t { BODY_POLYGONS = 0, BODY_POLYLINE = 1 };
enum : uint16_t { BODYORDER_ROWS = 1, BODYORDER_COLUMNS = 2 };
inline constexpr uint32_t kBodyHeaderBytes = 10;

inline uint16_t LoadU16(const uint8_t* p) {
  uint16_t v;
  std::memcpy(&v, p, 2);
  return v;
}
inline void StoreU16(uint8_t* p, uint16_t v) {
  std::memcpy(p, &v, 2);
}
inline geometry::PointL LoadPoint(const uint8_t* p) {
  geometry::PointL v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

struct BodyView {
  const uint8_t* base = nullptr;
  uint16_t kind = 0;
  uint16_t count = 0;
  uint16_t contours = 0;
  uint16_t orders = 0;

  static BodyView Of(const uint8_t* body) {
    BodyView v;
    v.base = body;
    v.kind = LoadU16(body);
    v.count = LoadU16(body + 4);
    v.contours = LoadU16(body + 6);
    v.orders = LoadU16(body + 8);
    return v;
  }
  uint32_t maskWords() const { return (uint32_t(count) + 15) / 16; }
  const uint8_t* points() const { return base + kBodyHeaderBytes; }
  const uint8_t* columnOrder() const { return points() + 8u * count; }
  const uint8_t* rowOrder() const { return columnOrder() + 2u * count; }
  const uint8_t* rowMask() const { return rowOrder() + 2u * count; }
  const uint8_t* columnMask() const { return rowMask() + 2u * maskWords(); }
  const uint8_t* contourStarts() const {
    return kind == BODY_POLYGONS ? columnMask() + 2u * maskWords() : nullptr;
  }
  geometry::PointL point(uint16_t i) const { return LoadPoint(points() + 8u * i); }
  uint16_t order(bool columns, uint16_t i) const {
    return LoadU16((columns ? columnOrder() : rowOrder()) + 2u * i);
  }
  bool passThrough(bool columns, uint16_t i) const {
    const uint16_t word = LoadU16((columns ? columnMask() : rowMask()) + 2u * (i / 16));
    return (word >> (i % 16)) & 1;
  }
  // The first vertex and the count of the contour holding vertex i.
  void contourOf(uint16_t i, uint16_t& first, uint16_t& length) const {
    if (kind != BODY_POLYGONS || contours < 2) {
      first = 0;
      length = count;
      return;
    }
    const uint8_t* starts = contourStarts();
    uint16_t lo = 0, hi = contours;  // starts[lo] <= i < starts[hi]
    while (hi - lo > 1) {
      const uint16_t mid = static_cast<uint16_t>((lo + hi) / 2);
      if (LoadU16(starts + 2u * mid) <= i) {
        lo = mid;
      } else {
        hi = mid;
      }
    }
    first = LoadU16(starts + 2u * lo);
    length = static_cast<uint16_t>(LoadU16(starts + 2u * (lo + 1)) - first);
  }
};

// Bytes of a body; 0 when it cannot exist (more points or contours than 16 bits hold).
inline uint32_t PolygonBodyBytes(uint32_t points, uint32_t contours) {
  if (points > 0xFFFF || contours > 0xFFFF) return 0;
  return kBodyHeaderBytes + 12 * points + 4 * ((points + 15) / 16) +
         (contours >= 2 ? 2 * (contours + 1) : 0);
}
inline uint32_t PolylineBodyBytes(uint32_t points) {
  if (points > 0xFFFF) return 0;
  return kBodyHeaderBytes + 12 * points;
}

// A run of positions on one row (or column), both ends inside.
struct Run {
  int64_t start;
  int64_t end;
};

// The inside of one clip region on each row (or column) of a range, as a clip leaf is
// inside (on an edge, or inside by the region's rule): the runs of row first + i are
// runs[starts[i]] up to runs[starts[i + 1]].
struct ClipRuns {
  int16_t number = -1;
  bool vertical = false;
  bool built = false;
  // Its runs could not be held (too many, or no memory): it is swept with every shape.
  bool refused = false;
  // Scans that asked for the region in this orientation: it is built at the second.
  uint32_t uses = 0;
  int64_t first = 0, last = -1;
  std::vector<uint32_t> starts;
  std::vector<Run> runs;
};

// The clip regions held so, and the runs of a row cut by them (two per stream, used in
// turn when several regions cut).
struct ClipRunCache {
  std::vector<ClipRuns> regions;
  std::vector<Run> cut[2][2];
};

// Unlocks a block as often as it is locked, then frees it and clears the handle.
inline void ReleaseBlock(HGLOBAL& block) {
  if (!block) return;
  for (UINT locks = GlobalFlags(block) & 0xFF; locks > 0; --locks) GlobalUnlock(block);
  GlobalFree(block);
  block = 0;
}

// Locks a global block for the lifetime of the object.
template <typename T>
class LockedBlock {
 public:
  explicit LockedBlock(HGLOBAL block)
      : m_block(block), m_data(block ? static_cast<T*>(GlobalLock(block)) : nullptr) {}
  ~LockedBlock() {
    if (m_data) GlobalUnlock(m_block);
  }
  LockedBlock(const LockedBlock&) = delete;
  LockedBlock& operator=(const LockedBlock&) = delete;
  T* get() const { return m_data; }
  T* operator->() const { return m_data; }
  explicit operator bool() const { return m_data != nullptr; }

 private:
  HGLOBAL m_block;
  T* m_data;
};

}  // namespace graphics::span
