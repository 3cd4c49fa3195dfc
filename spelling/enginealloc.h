// Allocation of the engine's work areas: every allocation can fail (the
// platform's fault injection makes it fail on request), and a failure is a
// null result the caller turns into the engine's status bits.
#pragma once

#include <cstddef>
#include <memory>
#include <new>

#include "platform/platform.h"

namespace spelling {

// A value-initialised (zero-filled) object, or null.
template <class T>
[[nodiscard]] std::unique_ptr<T> TryNewZeroed() {
  if (platform::ShouldFail(platform::FAULT_POOL_ALLOC)) return nullptr;
  return std::unique_ptr<T>(new (std::nothrow) T());
}

// A zero-filled array, or null.
template <class T>
[[nodiscard]] std::unique_ptr<T[]> TryNewArray(size_t count) {
  if (platform::ShouldFail(platform::FAULT_POOL_ALLOC)) return nullptr;
  return std::unique_ptr<T[]>(new (std::nothrow) T[count ? count : 1]());
}

}  // namespace spelling
