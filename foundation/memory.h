// Memory blocks of the program's pool, far copies and fills, duplicated global
// blocks, and growable arrays in one movable global block.
#pragma once

#include <cstdint>

#include "win/wintypes.h"

namespace foundation {

// A block of the program's pool: size 0 or no memory gives null.
[[nodiscard]] void* AllocMemBlock(uint32_t size);
// A null block is allocated; on failure null comes back and the old block stays.
[[nodiscard]] void* ReallocMemBlock(void* block, uint32_t size);
// Null gives 1 without doing anything.
BOOL FreeMemBlock(void* block);

// Copies count bytes; overlapping blocks are copied safely.
void* MoveFarMemory(void* destination, const void* source, uint16_t count);
void* FillFarMemory(void* destination, uint8_t value, uint16_t count);
// The 32-bit value stored at address, read at any alignment; 0 for null.
int32_t GetLongAt(const void* address);
// A new global block with flags holding a copy of the bytes of block; 0 on failure.
[[nodiscard]] HGLOBAL DuplicateGlobalBlock(HGLOBAL block, uint16_t flags);

// A growable array in one locked movable global block. It never holds more than
// 65535 / elementSize elements (one 64 KB segment), and count <= capacity.
// The record shares its name with GrowBuffer(); declare it as `struct GrowBuffer`.
struct GrowBuffer {
  void* data = nullptr;
  uint16_t elementSize = 0;
  uint16_t step = 0;
  uint16_t count = 0;
  uint16_t capacity = 0;
  uint16_t flags = 0;
};

void InitGrowBuffer(struct GrowBuffer* buffer, uint16_t elementSize, uint16_t step, uint16_t flags);
// Capacity 0 frees the block and gives 1; on failure the old block stays.
[[nodiscard]] BOOL SetGrowBufferCapacity(struct GrowBuffer* buffer, uint16_t capacity);
// Makes room for needed elements, growing by at least the step.
[[nodiscard]] BOOL GrowBuffer(struct GrowBuffer* buffer, uint16_t needed);
// Frees the block; returns its former size in bytes.
uint32_t FreeGrowBuffer(struct GrowBuffer* buffer);
void* GetBufferElement(const struct GrowBuffer* buffer, uint16_t index);
[[nodiscard]] BOOL AppendBufferElement(struct GrowBuffer* buffer, const void* element);

}  // namespace foundation
