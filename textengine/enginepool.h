// The text engine's base: its private memory pool and the allocation calls every engine
// module uses, the engine-wide state, and engine start-up and shut-down. Blocks come from a
// pool of the platform's pool manager so that the engine's memory is counted and freed apart
// from the rest of the program; failures are null results (or -3) and never exceptions.
#pragma once

#include <cstdint>

#include "win/mempool.h"

namespace textengine {

struct TextLine;

// What start-up builds, kept for the whole program (the rendering library's client tasks
// share it).
struct TextEngineState {
  MEM_POOL pool = nullptr;
  // The line snapshot of one recomposition: the preallocated images, whether the current
  // snapshot lives there, the current snapshot and the images still unmatched in it.
  TextLine* snapshotBuffer = nullptr;
  uint16_t snapshotCapacity = 0;
  int16_t snapshotInBuffer = 0;
  TextLine* snapshot = nullptr;
  uint16_t snapshotCount = 0;
  // The line fitter's scratch array (210 entries of 10 bytes) and its working copy.
  uint8_t* fitScratch = nullptr;
  uint8_t* fitScratchWork = nullptr;
  // Whether the line breaker's tables are built.
  bool breakerReady = false;
};

TextEngineState& TextEngine();

inline constexpr uint16_t kSnapshotCapacity = 200;
inline constexpr uint16_t kFitScratchEntries = 210;
inline constexpr uint16_t kFitScratchEntrySize = 10;

// Engine-wide start-up (once, when the graphics engine's default objects are made): the
// pool, then the line breaker's tables (the call up breakerTables of textengine/upcalls.h),
// the snapshot buffer and the fitter's scratch array. True when all of them were made.
// Shut-down frees all but the pool, which lives on.
bool InitTextEngine();
void ShutdownTextEngine();

// Allocation. Null when the pool is exhausted; the products are taken in 32 bits (64 bits
// where the counts are), so no size wraps.
[[nodiscard]] void* AllocEngineArray(uint16_t count, uint16_t elementSize);
[[nodiscard]] void* AllocEngineArrayCleared(uint32_t count, uint32_t elementSize);
[[nodiscard]] void* AllocEngineBytes(uint32_t size);
// Cleared; a failure also stops in the debugger (which logs and returns).
[[nodiscard]] void* AllocEngineBlock(uint16_t size);
// A null *block gets a new block of n bytes; otherwise the block grows by n bytes, keeping
// its contents (it may move). 0, or -3 with the old block and pointer untouched.
[[nodiscard]] int16_t GrowEngineBuffer(void** block, uint32_t n);
[[nodiscard]] int16_t GrowEngineArray(void** block, uint32_t count, uint16_t elementSize);
// 0, or -3 when the pool refuses the block. A null block is 0.
int16_t FreeEngineBlock(void* block);
// The size of an engine block; 0 for null or a pointer that is no block.
uint32_t EngineBlockSize(const void* block);
// The number of live blocks of the pool.
uint32_t EngineBlockCount();

// Grows an array whose capacity is counted in 32-bit entries by n entries (a null array gets
// a new one), the capacity with it; 0, or -3 with both untouched when memory runs out or the
// capacity would pass 32 bits.
template <typename T>
[[nodiscard]] int16_t GrowCountedArray(T*& array, int32_t& capacity, int32_t n) {
  if (n < 0 || int64_t(capacity) + n > INT32_MAX) return -3;
  void* block = array;
  if (GrowEngineArray(&block, uint32_t(n), sizeof(T)) != 0) return -3;
  array = static_cast<T*>(block);
  capacity += n;
  return 0;
}

void FillEngineBytes(void* destination, uint8_t value, uint32_t count);
// Copies count bytes, overlap-safe. Counts of 65535 and more go in pieces of at most 65534
// bytes, forward, or backward when the destination overlaps the source from above; the
// result is the number of pieces.
uint32_t MoveHugeBytes(void* destination, const void* source, uint32_t count);

// Owns an engine block: std::unique_ptr<T[], EngineBlockDeleter> frees it with FreeEngineBlock.
struct EngineBlockDeleter {
  void operator()(void* block) const { FreeEngineBlock(block); }
};

}  // namespace textengine
