// Attaching and detaching items on the program's lists of object pointers. The
// lists are doubly linked, so a position stays valid while other items come and
// go, and a walk that holds the next position survives the removal of the
// current item.
#pragma once

#include <algorithm>
#include <cstdint>
#include <list>

namespace foundation {

// Appends the item at the tail, without looking for an earlier copy.
template <class T>
typename std::list<T*>::iterator AddToList(T* item, std::list<T*>& list) {
  return list.insert(list.end(), item);
}

// 1 when the item is already in the list; otherwise appends it and gives 0.
template <class T>
int16_t AddToListOnce(T* item, std::list<T*>& list) {
  if (std::find(list.begin(), list.end(), item) != list.end()) return 1;
  list.push_back(item);
  return 0;
}

// Removes the first occurrence; an absent item leaves the list as it was.
template <class T>
void RemoveFromList(const T* item, std::list<T*>& list) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) list.erase(it);
}

}  // namespace foundation
