// Insertion by bisection into a list kept in order, over any list that can compare a key
// with an element, give an element by index, insert and count. The raster modes keep their
// active spans in order with it.
//
// The list is given as an object with:
//   int Compare(const Key& key, const Element& element) const  (< 0: the key sorts before)
//   const Element& Get(int32_t index) const
//   bool Insert(int32_t index, const Key& key)                  (false when it cannot grow)
//   int32_t Count() const
#pragma once

#include <cstdint>

namespace scene3d {

// The position for the key among positions lo .. hi: the upper middle is compared first, an
// equal element answers its own position, and at the end the key goes before the last
// element met when it sorts before it, else after it.
template <class Key, class List>
int32_t SearchSortedRange(const Key& key, int32_t lo, int32_t hi, const List& list) {
  while (hi > lo) {
    const int32_t mid = lo + (hi - lo + 1) / 2;
    const int rc = list.Compare(key, list.Get(mid));
    if (rc > 0) {
      lo = mid + 1;
    } else if (rc < 0) {
      hi = mid - 1;
    } else {
      return mid;
    }
  }
  return list.Compare(key, list.Get(hi)) < 0 ? hi : hi + 1;
}

// 0 for an empty list.
template <class Key, class List>
int32_t FindSortedPosition(const Key& key, const List& list) {
  const int32_t count = list.Count();
  if (count <= 0) return 0;
  return SearchSortedRange(key, 0, count - 1, list);
}

// Inserts the key where FindSortedPosition puts it and answers that position; -1 when the
// list cannot grow.
template <class Key, class List>
[[nodiscard]] int32_t SortedInsert(const Key& key, List& list) {
  const int32_t position = FindSortedPosition(key, list);
  return list.Insert(position, key) ? position : -1;
}

}  // namespace scene3d
