// Growable point lists: the storage of every outline. A list never holds more than
// kMaxListPoints points: every operation that would pass the limit fails instead, and the
// count stays a 16-bit value.
#pragma once

#include <cstdint>
#include <memory>

#include "geometry/bounds.h"

namespace geometry {

inline constexpr uint16_t kMaxListPoints = 8189;
// Room added beyond a request, so that repeated appends do not reallocate each time.
inline constexpr uint16_t kReserveSlack = 32;

// Invariant: count <= capacity <= kMaxListPoints; points is null exactly when capacity is
// 0. The list owns its storage and releases it when destroyed.
struct PointList {
  PointL* points = nullptr;
  uint16_t count = 0;
  uint16_t capacity = 0;

  PointList() = default;
  ~PointList();
  PointList(PointList&& other) noexcept;
  PointList& operator=(PointList&& other) noexcept;
  PointList(const PointList&) = delete;
  PointList& operator=(const PointList&) = delete;

  PointL* begin() { return points; }
  PointL* end() { return points + count; }
  const PointL* begin() const { return points; }
  const PointL* end() const { return points + count; }
  PointL& operator[](uint16_t i) { return points[i]; }
  const PointL& operator[](uint16_t i) const { return points[i]; }
};

// The operations on point lists. Every growth failure (the point limit or memory) returns
// false and leaves the list's points, count and capacity as they were.
struct CPointList {
  // Releases the storage: null, count and capacity 0.
  static bool InitEmpty(PointList& list);
  // Empties the list, then reserves room for n points.
  [[nodiscard]] static bool InitWithCapacity(PointList& list, int32_t n);
  // Room for n points in all: n + 32, or 8189 when that passes the limit; more than 8189
  // fails.
  [[nodiscard]] static bool Reserve(PointList& list, int32_t n);
  // Raises the capacity by extra; fails when the result would reach 8190.
  [[nodiscard]] static bool Grow(PointList& list, int32_t extra);
  // Copies count points to the end (nothing added on failure).
  [[nodiscard]] static bool Append(PointList& list, const PointL* source, int32_t count);
  [[nodiscard]] static bool AppendPoint(PointList& list, PointL p) { return Append(list, &p, 1); }
  // Adds the points one at a time through AppendPointMerged.
  [[nodiscard]] static bool AppendSkipDuplicates(PointList& list, const PointL* source,
                                                 int32_t count);
  [[nodiscard]] static bool AppendPointSkipDuplicates(PointList& list, PointL p) {
    return AppendSkipDuplicates(list, &p, 1);
  }
  // Makes dst a copy of src's points (capacity src.count + 32); false leaves dst empty.
  [[nodiscard]] static bool CopyFrom(PointList& dst, const PointList& src);
};

// A closed list (its last point repeats its first) rewritten to start at point index: the
// points index..count - 1, then 1..index - 1, and the first again at the end. Index 0 changes
// nothing and gives 0; an index of count or more (or a negative one) changes nothing and
// gives the count. Otherwise the index.
int32_t RotateClosedPointList(PointList& list, int32_t index);

// A buffer of points that only grows: room for capacity points (a multiple of 8), count of
// them in use. Growing does not keep the points held before. Its block is freed with it (a
// buffer that never grew holds none).
struct PointBuffer {
  uint16_t capacity = 0;
  uint16_t count = 0;
  std::unique_ptr<PointL[]> block;
};
// Room for wanted points, which become the count; 0 when memory runs out or wanted does not
// fit 16 bits once rounded up (capacity and count are then 0 and the buffer holds no block).
[[nodiscard]] int16_t EnsurePointBufferCapacity(uint16_t wanted, PointBuffer& buffer);

}  // namespace geometry
