// Shareable global memory for the controls' text copies and per-window
// records: blocks handed around by their locked pointer.
#pragma once

#include <cstdint>

namespace quilmar {

// A new zero-filled block, locked; null for 0 bytes or when memory is short.
[[nodiscard]] void* AllocSharedBlock(uint32_t bytes);
// Unlocks and frees the block holding the pointer; nothing for null.
void FreeSharedBlock(void* block);
// The block resized (new bytes zero-filled) and locked again, or null (also
// for a null pointer). On failure the old block stays as it was, still locked.
[[nodiscard]] void* ReAllocSharedBlock(void* block, uint32_t bytes);

}  // namespace quilmar
