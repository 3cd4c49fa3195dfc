/*
 * Keeps the shared empty slot with its counters, and the counting used by all counted slots. A
 * static object's constructor sets the slot up during start-up, which also registers its release
 * at exit.
 */
#include "foundation/sharedslots.h"

#include <cstdlib>

namespace foundation {

namespace {

// Constant-initialised: the slot is null before any static initialiser runs.
SharedRef<CSharedObject> g_emptySlot;
SlotHolderCount g_emptySlotHolders;

void ReleaseSharedEmptySlot() {
  ClearSharedSlot(g_emptySlot);
}

struct EmptySlotInitialiser {
  EmptySlotInitialiser() { InitSharedEmptySlot(); }
} g_emptySlotInitialiser;

}  // namespace

void CountSlotHolder(SlotHolderCount& holders) {
  ++holders.current;
  // The mark only rises: after counts of 1, 2, 1 it stays 2.
  if (holders.current > holders.mark) holders.mark = holders.current;
}

void UncountSlotHolder(SlotHolderCount& holders) {
  if (holders.current > 0) --holders.current;
}

void InitSharedEmptySlot() {
  static bool initialised = false;
  // A repeated call must not count another holder or register a second exit handler.
  if (initialised) return;
  initialised = true;
  InitSharedSlotCounted(static_cast<const CSharedObject*>(nullptr), g_emptySlot,
                        g_emptySlotHolders);
  std::atexit(&ReleaseSharedEmptySlot);
}

const SharedRef<CSharedObject>& SharedEmptySlot() {
  return g_emptySlot;
}

const SlotHolderCount& SharedEmptySlotHolders() {
  return g_emptySlotHolders;
}

}  // namespace foundation
