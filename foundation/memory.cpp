#include "foundation/memory.h"

#include <cstring>

#include "win/kernel.h"
#include "win/mempool.h"

namespace foundation {

// The program's pool: created on first use, one for the whole program.
static MEM_POOL ProgramPool() {
  static MEM_POOL s_pool = nullptr;
  if (!s_pool) s_pool = MemDefaultPool();
  return s_pool;
}

void* AllocMemBlock(uint32_t size) {
  if (size == 0) return nullptr;
  const MEM_POOL pool = ProgramPool();
  return pool ? MemAllocPtr(pool, size, 0) : nullptr;
}

void* ReallocMemBlock(void* block, uint32_t size) {
  if (!block) return AllocMemBlock(size);
  // The pool would keep a block of size 0; a caller asking for none gets null and
  // keeps its block, as for any failed resize.
  if (size == 0) return nullptr;
  return MemReAllocPtr(block, size, 0);
}

BOOL FreeMemBlock(void* block) {
  if (!block) return 1;
  return MemFreePtr(block) ? 1 : 0;
}

int32_t GetLongAt(const void* address) {
  int32_t value = 0;
  if (address) std::memcpy(&value, address, sizeof value);
  return value;
}

void* MoveFarMemory(void* destination, const void* source, uint16_t count) {
  if (count && destination && source) std::memmove(destination, source, count);
  return destination;
}

void* FillFarMemory(void* destination, uint8_t value, uint16_t count) {
  if (count && destination) std::memset(destination, value, count);
  return destination;
}

HGLOBAL DuplicateGlobalBlock(HGLOBAL block, uint16_t flags) {
  const DWORD size = GlobalSize(block);
  if (!block || size == 0) return 0;
  const HGLOBAL copy = GlobalAlloc(flags, size);
  if (!copy) return 0;
  const void* from = GlobalLock(block);
  void* to = GlobalLock(copy);
  if (!from || !to) {
    if (from) GlobalUnlock(block);
    if (to) GlobalUnlock(copy);
    GlobalFree(copy);
    return 0;
  }
  std::memcpy(to, from, size);
  GlobalUnlock(block);
  GlobalUnlock(copy);
  return copy;
}

namespace {

HGLOBAL HandleOf(const struct GrowBuffer* buffer) {
  return buffer->data ? LOWORD(GlobalHandle(buffer->data)) : 0;
}

uint16_t ElementLimit(const struct GrowBuffer* buffer) {
  return buffer->elementSize ? static_cast<uint16_t>(65535u / buffer->elementSize) : 0;
}

}  // namespace

void InitGrowBuffer(struct GrowBuffer* buffer, uint16_t elementSize, uint16_t step,
                    uint16_t flags) {
  *buffer = {};
  buffer->elementSize = elementSize;
  buffer->step = step;
  buffer->flags = flags;
}

BOOL SetGrowBufferCapacity(struct GrowBuffer* buffer, uint16_t capacity) {
  if (capacity == 0) {
    FreeGrowBuffer(buffer);
    return 1;
  }
  if (buffer->elementSize == 0) return 0;
  const DWORD bytes = static_cast<DWORD>(capacity) * buffer->elementSize;
  HGLOBAL h = HandleOf(buffer);
  if (h) {
    GlobalUnlock(h);
    const HGLOBAL resized = GlobalReAlloc(h, bytes, GMEM_MOVEABLE);
    if (!resized) {
      buffer->data = GlobalLock(h);
      return 0;
    }
    h = resized;
  } else {
    h = GlobalAlloc(buffer->flags, bytes);
  }
  buffer->data = h ? GlobalLock(h) : nullptr;
  if (!buffer->data) {
    if (h) GlobalFree(h);
    buffer->count = 0;
    buffer->capacity = 0;
    return 0;
  }
  buffer->capacity = capacity;
  // Shrinking drops the elements beyond the new end, so no index points past it.
  if (buffer->count > capacity) buffer->count = capacity;
  return 1;
}

BOOL GrowBuffer(struct GrowBuffer* buffer, uint16_t needed) {
  if (buffer->capacity >= needed) return 1;
  const uint16_t limit = ElementLimit(buffer);
  const uint32_t missing = needed - buffer->capacity;
  uint32_t target = buffer->capacity + (missing > buffer->step ? missing : buffer->step);
  if (target > limit) target = limit;
  if (target < needed) return 0;
  return SetGrowBufferCapacity(buffer, static_cast<uint16_t>(target));
}

uint32_t FreeGrowBuffer(struct GrowBuffer* buffer) {
  uint32_t size = 0;
  if (const HGLOBAL h = HandleOf(buffer)) {
    size = GlobalSize(h);
    GlobalUnlock(h);
    GlobalFree(h);
  }
  buffer->data = nullptr;
  buffer->count = 0;
  buffer->capacity = 0;
  return size;
}

void* GetBufferElement(const struct GrowBuffer* buffer, uint16_t index) {
  if (!buffer->data || index >= buffer->count) return nullptr;
  return static_cast<uint8_t*>(buffer->data) + static_cast<uint32_t>(index) * buffer->elementSize;
}

BOOL AppendBufferElement(struct GrowBuffer* buffer, const void* element) {
  if (!element || buffer->count == 0xFFFF) return 0;
  if (!GrowBuffer(buffer, static_cast<uint16_t>(buffer->count + 1))) return 0;
  std::memcpy(static_cast<uint8_t*>(buffer->data) +
                  static_cast<uint32_t>(buffer->count) * buffer->elementSize,
              element, buffer->elementSize);
  ++buffer->count;
  return 1;
}

}  // namespace foundation
