// Attaching and detaching items on the program's lists of object pointers. The
// lists are doubly linked, so a position stays valid while other items come and
// go, and a walk that holds the next position survives the removal of the
// current item. Also the removal of elements from arrays of pointers, and lists
// of names that hold each name once.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <list>
#include <new>
#include <string>
#include <vector>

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

// Appends the name unless the list holds it already (compared exactly); 1 when the list
// holds it afterwards, 0 when there was no memory to add it.
inline int16_t AddUniqueName(const std::string& name, std::vector<std::string>& names) {
  if (std::find(names.begin(), names.end(), name) != names.end()) return 1;
  try {
    names.push_back(name);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return 1;
}

// Removes the first occurrence; an absent item leaves the list as it was.
template <class T>
void RemoveFromList(const T* item, std::list<T*>& list) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) list.erase(it);
}

// Removes the element at the index (the later ones move down); 1 when 0 <= index < count,
// else 0 and the array stays.
template <class T>
int16_t RemoveArrayElementAt(int16_t index, std::vector<T>& array) {
  if (index < 0 || size_t(index) >= array.size()) return 0;
  array.erase(array.begin() + index);
  return 1;
}

// Removes count elements from the index on (the later ones move down); the number removed,
// which is less than count where the array ends first, and 0 for a negative index or count.
template <class T>
int32_t RemovePtrArrayElements(int32_t index, int32_t count, std::vector<T>& array) {
  if (index < 0 || count <= 0 || size_t(index) >= array.size()) return 0;
  const size_t n = std::min(size_t(count), array.size() - size_t(index));
  array.erase(array.begin() + index, array.begin() + index + ptrdiff_t(n));
  return int32_t(n);
}

}  // namespace foundation
