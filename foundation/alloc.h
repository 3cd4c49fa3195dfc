// Allocation that may fail. Every out-of-memory treatment of the program goes through these
// helpers: they report a failure as a value (null, false) instead of throwing, and they honour
// the platform's fault injection (platform::FailNth(FAULT_POOL_ALLOC, n) makes the n-th next
// allocation fail), so that tests reach every failure path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "platform/platform.h"

namespace foundation {

namespace detail {
inline thread_local uint32_t allocationFailures = 0;
}  // namespace detail

// How many allocations through these helpers have failed on this thread so far. Code that goes
// on past a failure, leaving a piece out (as the older format's conversion does), compares it
// before and after, so that it can report that what it made is not whole.
[[nodiscard]] inline uint32_t AllocationFailureCount() {
  return detail::allocationFailures;
}

// Counts a failure that a helper reports.
inline void CountAllocationFailure() {
  ++detail::allocationFailures;
}

// Whether the next allocation is to fail: memory ran out, as far as the caller knows.
[[nodiscard]] inline bool AllocationFails() {
  if (!platform::ShouldFail(platform::FAULT_POOL_ALLOC)) return false;
  CountAllocationFailure();
  return true;
}

// Runs make, whose allocations (a map insertion, a string copy) count as one: false when
// memory runs out (make is then not run, or it stopped with std::bad_alloc part way).
template <class Make>
[[nodiscard]] bool TryAllocate(Make&& make) {
  if (AllocationFails()) return false;
  try {
    make();
  } catch (const std::bad_alloc&) {
    CountAllocationFailure();
    return false;
  }
  return true;
}

// A new T built from the arguments, or null when memory runs out (for the object or for what
// its constructor allocates).
template <class T, class... Args>
[[nodiscard]] std::unique_ptr<T> TryNew(Args&&... args) {
  if (AllocationFails()) return nullptr;
  try {
    return std::unique_ptr<T>(new T(std::forward<Args>(args)...));
  } catch (const std::bad_alloc&) {
    CountAllocationFailure();
    return nullptr;
  }
}

// n value-initialised elements, or null when memory runs out (or n is 0).
template <class T>
[[nodiscard]] std::unique_ptr<T[]> TryNewArray(size_t n) {
  if (n == 0 || AllocationFails()) return nullptr;
  try {
    return std::unique_ptr<T[]>(new T[n]());
  } catch (const std::bad_alloc&) {
    CountAllocationFailure();
    return nullptr;
  }
}

// Appends an element built from the arguments; false, the vector unchanged, when memory
// runs out.
template <class T, class... Args>
[[nodiscard]] bool TryAppend(std::vector<T>& v, Args&&... args) {
  if (v.size() == v.capacity() && AllocationFails()) return false;
  try {
    v.emplace_back(std::forward<Args>(args)...);
  } catch (const std::bad_alloc&) {
    CountAllocationFailure();
    return false;
  }
  return true;
}

// Room for n elements in all; false, the vector unchanged, when memory runs out.
template <class T>
[[nodiscard]] bool TryReserve(std::vector<T>& v, size_t n) {
  if (n <= v.capacity()) return true;
  if (AllocationFails()) return false;
  try {
    v.reserve(n);
  } catch (const std::bad_alloc&) {
    CountAllocationFailure();
    return false;
  }
  return true;
}

// n elements in all, new ones value-initialised; false, the vector unchanged, when memory
// runs out.
template <class T>
[[nodiscard]] bool TryResize(std::vector<T>& v, size_t n) {
  return TryReserve(v, n) && (v.resize(n), true);
}

// v becomes a copy of from; false, v unchanged, when the room cannot be had.
template <class T>
[[nodiscard]] bool TryAssign(std::vector<T>& v, const std::vector<T>& from) {
  if (&v == &from) return true;
  return TryReserve(v, from.size()) && (v.assign(from.begin(), from.end()), true);
}

// A block of the given size holding what the old one held (its first bytes when it
// shrinks); null, the old block untouched, when memory runs out. Freed with std::free.
[[nodiscard]] inline void* TryRealloc(void* block, size_t bytes) {
  if (AllocationFails()) return nullptr;
  void* grown = std::realloc(block, bytes);
  if (!grown && bytes != 0) CountAllocationFailure();
  return grown;
}

// Frees the block a pointer slot holds (one of TryRealloc's) and clears the slot; nothing for
// an empty slot.
template <class T>
void FreePointerSlot(T*& slot) {
  if (!slot) return;
  std::free(slot);
  slot = nullptr;
}

}  // namespace foundation
