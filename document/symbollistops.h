// Small operations over symbol lists that the view's commands and the document model share:
// two insertions that keep a list in geometric order (by the left edge of the outer bounds,
// or by the top edge), an insertion by position, and a search of an object list by key.
#pragma once

#include <cstdint>

#include "document/selection.h"
#include "document/sharedlist.h"

namespace document {

// Inserts the symbol so that the list stays ordered by the left edge of the bounds, then by
// the top edge (signed comparisons). A symbol whose key equals that of others goes directly
// after the first of them, not after the last. 1; 0 when memory for the node runs out.
int16_t InsertSortedByLeft(const CSymbol* symbol, SymbolList& list);
// The same with the keys in the other order: the top edge, then the left edge.
int16_t InsertSortedByTop(const CSymbol* symbol, SymbolList& list);

// Inserts the item after the position, or at the head without one; the new position, null
// when memory runs out.
template <class T>
typename SharedList<T>::Position InsertInListAfter(typename SharedList<T>::Position position,
                                                   const T* item, SharedList<T>& list) {
  return list.InsertSharedAfter(position, item);
}

// The first object of the list whose 32-bit key (Key()) equals key; null without a list and
// when no object has the key, so that a caller never changes an object it did not ask for.
template <class T>
const T* FindEntryByKey(const SharedList<T>* list, uint32_t key) {
  if (!list) return nullptr;
  for (typename SharedList<T>::Position n = list->GetHeadPosition(); n;
       n = SharedList<T>::Next(n)) {
    const T* object = SharedList<T>::GetAt(n);
    if (object && object->Key() == key) return object;
  }
  return nullptr;
}

}  // namespace document
