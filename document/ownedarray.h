// Arrays of owned objects (a page's layers, a page list's pages): entries may be null (an
// object that could not be made or copied keeps its place), and every change that can run
// out of memory says so instead of throwing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/alloc.h"

namespace document {

template <class T>
using OwnedArray = std::vector<std::unique_ptr<T>>;

// The entry at index; null beyond the array.
template <class T>
T* OwnedAt(const OwnedArray<T>& array, uint32_t index) {
  return index < array.size() ? array[index].get() : nullptr;
}

// Inserts before index (at the end for the count or beyond); false when memory runs out, the
// object then freed.
template <class T>
[[nodiscard]] bool InsertOwned(OwnedArray<T>& array, uint32_t index, std::unique_ptr<T> object) {
  if (!foundation::TryReserve(array, array.size() + 1)) return false;
  const size_t at = index < array.size() ? index : array.size();
  array.insert(array.begin() + static_cast<std::ptrdiff_t>(at), std::move(object));
  return true;
}

// Takes the entry out without destroying it; null beyond the array.
template <class T>
std::unique_ptr<T> RemoveOwned(OwnedArray<T>& array, uint32_t index) {
  if (index >= array.size()) return nullptr;
  std::unique_ptr<T> object = std::move(array[index]);
  array.erase(array.begin() + static_cast<std::ptrdiff_t>(index));
  return object;
}

// A copy of every entry through copyOf (a function answering a unique_ptr<T>, null when it
// fails); an entry that is null or cannot be copied is null in the copy. The copy is empty
// when the array itself cannot be made.
template <class T, class CopyOf>
void CopyOwned(const OwnedArray<T>& source, OwnedArray<T>& copy, CopyOf&& copyOf) {
  copy.clear();
  if (!foundation::TryReserve(copy, source.size())) return;
  for (const auto& object : source) copy.push_back(object ? copyOf(*object) : nullptr);
}

// Whether copy has an entry for every entry of source (null only where source is null).
template <class T>
bool HasEveryEntryOf(const OwnedArray<T>& copy, const OwnedArray<T>& source) {
  if (copy.size() != source.size()) return false;
  for (size_t i = 0; i < source.size(); ++i) {
    if (source[i] && !copy[i]) return false;
  }
  return true;
}

}  // namespace document
