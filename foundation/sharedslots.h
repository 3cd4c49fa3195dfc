// Reference slots by the steps the document code names: a slot is one SharedRef (one
// reference to its object, or null). Counted slots also count their holders: each kind of
// counted slot has a pair of counters, the slots alive now and the most that were ever alive
// at once. The shared empty slot holds null for the whole run; walkers read an object
// through it where a list has no node, so that a missing node reads as a null object.
#pragma once

#include <cstdint>

#include "foundation/sharedobject.h"

namespace foundation {

// The holders of one kind of counted slot: the number alive and its high-water mark.
struct SlotHolderCount {
  uint32_t current = 0;
  uint32_t mark = 0;
};

// One more holder (the mark follows the count); one fewer (never below 0).
void CountSlotHolder(SlotHolderCount& holders);
void UncountSlotHolder(SlotHolderCount& holders);

// The slot holds the object: the old one released, the new one referenced (nothing changes
// when it is the same object). Gives the slot.
template <class T>
SharedRef<T>& AssignSharedRef(const T* object, SharedRef<T>& slot) {
  slot.Share(object);
  return slot;
}

// Releases the slot's reference; the slot holds null.
template <class T>
void ClearSharedSlot(SharedRef<T>& slot) {
  slot.Release();
}

// A new counted slot: one more holder of the kind, the slot cleared, then holding the object
// (null allowed). Gives the slot.
template <class T>
SharedRef<T>& InitSharedSlotCounted(const T* object, SharedRef<T>& slot, SlotHolderCount& holders) {
  CountSlotHolder(holders);
  ClearSharedSlot(slot);
  return AssignSharedRef(object, slot);
}

// The counted copy of a slot: one more holder of the kind, the destination cleared, then
// holding the source's object (null for a null source). Gives the destination.
template <class T>
SharedRef<T>& CopySharedSlotCounted(const SharedRef<T>& source, SharedRef<T>& destination,
                                    SlotHolderCount& holders) {
  CountSlotHolder(holders);
  ClearSharedSlot(destination);
  return AssignSharedRef(source.Get(), destination);
}

// A slot that counts itself among the holders of its kind while it lives: constructed with
// InitSharedSlotCounted, copied with CopySharedSlotCounted, uncounted when destroyed.
// Assigning one slot to another changes what it holds, not the number of holders.
template <class T, SlotHolderCount& Holders>
class CountedSlot : public SharedRef<T> {
 public:
  CountedSlot() { InitSharedSlotCounted(static_cast<const T*>(nullptr), *this, Holders); }
  explicit CountedSlot(const T* object) { InitSharedSlotCounted(object, *this, Holders); }
  CountedSlot(const CountedSlot& source) : SharedRef<T>() {
    CopySharedSlotCounted<T>(source, *this, Holders);
  }
  using SharedRef<T>::operator=;
  CountedSlot& operator=(const CountedSlot& source) {
    AssignSharedRef(source.Get(), *this);
    return *this;
  }
  ~CountedSlot() { UncountSlotHolder(Holders); }
};

// The shared empty slot and its holder counters. InitSharedEmptySlot runs once, from a static
// initialiser, which also arranges that the slot is released at exit.
void InitSharedEmptySlot();
const SharedRef<CSharedObject>& SharedEmptySlot();
const SlotHolderCount& SharedEmptySlotHolders();

// The object a slot holds, read through the shared empty slot when there is no slot.
template <class T>
const T* ReadSharedSlot(const SharedRef<T>* slot) {
  if (slot) return slot->Get();
  return static_cast<const T*>(SharedEmptySlot().Get());
}

}  // namespace foundation
