// A write target that collects bytes in one movable global block, grown by each append: what
// an object's serialiser writes before the bytes go into the drawing file as one piece.
#pragma once

#include <cstdint>

#include "win/wintypes.h"

namespace foundation {

struct GlobalBlockTarget {
  HGLOBAL block = 0;  // 0 before the first append
  uint8_t* locked = nullptr;
  uint32_t position = 0;  // the bytes collected
};

// Appends count bytes of source to the block (allocated at the first append, grown after),
// and answers count. When the block cannot be had or grown, nothing is copied, the target
// keeps its block and position, and the answer is 0.
uint32_t AppendToGlobalBlock(GlobalBlockTarget& target, const void* source, uint32_t count);
// Unlocks and frees the block; the target is empty again.
void FreeGlobalBlockTarget(GlobalBlockTarget& target);

}  // namespace foundation
