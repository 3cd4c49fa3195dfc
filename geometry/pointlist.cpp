/*
 * Manages the storage of point lists, which is resized through TryRealloc and released with free,
 * so a list's points must come from that allocator. The appends call ReserveFor, then Reserve,
 * which adds slack, then Grow, which checks the limit and allocates. The count is raised after the
 * room exists, so a failed append leaves the list intact. PointBuffer works differently: it gives
 * up its old contents to get a larger block.
 */
#include "geometry/pointlist.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "foundation/alloc.h"

namespace geometry {

PointList::~PointList() {
  foundation::FreePointerSlot(points);
}

PointList::PointList(PointList&& other) noexcept
    : points(std::exchange(other.points, nullptr)),
      count(std::exchange(other.count, 0)),
      capacity(std::exchange(other.capacity, 0)) {}

PointList& PointList::operator=(PointList&& other) noexcept {
  // Without this test a self-move would free the storage and then keep the pointer to it.
  if (this != &other) {
    std::free(points);
    points = std::exchange(other.points, nullptr);
    count = std::exchange(other.count, 0);
    capacity = std::exchange(other.capacity, 0);
  }
  return *this;
}

bool CPointList::InitEmpty(PointList& list) {
  foundation::FreePointerSlot(list.points);
  list.count = 0;
  list.capacity = 0;
  return true;
}

bool CPointList::InitWithCapacity(PointList& list, int32_t n) {
  InitEmpty(list);
  return Reserve(list, n);
}

bool CPointList::Grow(PointList& list, int32_t extra) {
  if (extra <= 0) return extra == 0;
  const int32_t wanted = int32_t{list.capacity} + extra;
  if (wanted > kMaxListPoints) return false;
  void* grown = foundation::TryRealloc(list.points, static_cast<size_t>(wanted) * sizeof(PointL));
  if (!grown) return false;
  list.points = static_cast<PointL*>(grown);
  list.capacity = static_cast<uint16_t>(wanted);
  return true;
}

bool CPointList::Reserve(PointList& list, int32_t n) {
  if (n <= list.capacity) return true;
  if (n > kMaxListPoints) return false;
  int32_t target = n + kReserveSlack;
  // Capped before Grow, which refuses anything larger: a request for 100 points in an empty list
  // gives 132, one for 8170 gives 8189 and not 8202.
  if (target > kMaxListPoints) target = kMaxListPoints;
  return Grow(list, target - list.capacity);
}

namespace {

// Growing may move the storage; a source inside the list's own points follows it.
bool ReserveFor(PointList& list, const PointL*& source, int32_t count) {
  if (!source) return false;
  const bool inside = list.points && source >= list.points && source < list.points + list.count;
  const std::ptrdiff_t offset = inside ? source - list.points : 0;
  if (!CPointList::Reserve(list, int32_t{list.count} + count)) return false;
  if (inside) source = list.points + offset;
  return true;
}

}  // namespace

bool CPointList::Append(PointList& list, const PointL* source, int32_t count) {
  // Tested before the source is looked at, so adding zero points from a null source succeeds;
  // CopyFrom relies on this for an empty list.
  if (count <= 0) return count == 0;
  if (!ReserveFor(list, source, count)) return false;
  std::memmove(list.points + list.count, source, static_cast<size_t>(count) * sizeof(PointL));
  list.count = static_cast<uint16_t>(list.count + count);
  return true;
}

bool CPointList::AppendSkipDuplicates(PointList& list, const PointL* source, int32_t count) {
  if (count <= 0) return count == 0;
  if (!ReserveFor(list, source, count)) return false;
  for (int32_t i = 0; i < count; ++i) {
    list.count = AppendPointMerged(list.points, source[i].x, source[i].y, list.count);
  }
  return true;
}

bool CPointList::CopyFrom(PointList& dst, const PointList& src) {
  // dst and src must be different lists, as this releases dst's points before src is read.
  InitEmpty(dst);
  return Append(dst, src.points, src.count);
}

// With A B C D A and index 2 the rotation gives A C D A B, the move down C D A B B and the last
// assignment C D A B C, so the old joint A is kept once.
int32_t RotateClosedPointList(PointList& list, int32_t index) {
  const int32_t count = list.count;
  if (index == 0) return 0;
  if (index < 0 || index >= count) return count;
  PointL* p = list.points;
  // Points 1..count - 1 turned to start at index, then moved down over the old first point.
  std::rotate(p + 1, p + index, p + count);
  std::memmove(p, p + 1, sizeof(PointL) * static_cast<size_t>(count - 1));
  p[count - 1] = p[0];
  return index;
}

int16_t EnsurePointBufferCapacity(uint16_t wanted, PointBuffer& buffer) {
  if (buffer.capacity < wanted) {
    buffer.block.reset();
    buffer.capacity = buffer.count = 0;
    // 13 becomes 16; a count above 65528 rounds up to 65536 and fails, which is why the sum is
    // held in 32 bits.
    const uint32_t capacity = (uint32_t(wanted) + 7) & ~7u;
    if (capacity > 0xFFFF) return 0;
    buffer.block.reset(new (std::nothrow) PointL[capacity]);
    if (!buffer.block) return 0;
    buffer.capacity = uint16_t(capacity);
  }
  buffer.count = wanted;
  return 1;
}

}  // namespace geometry
