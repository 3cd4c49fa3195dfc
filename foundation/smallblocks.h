// Small blocks for the objects a drawing holds by the hundred thousand (symbols, shapes,
// their attributes, the nodes of their lists): each size of 16-byte steps up to
// kSmallBlockLimit takes its blocks from 64 KiB slabs and keeps the blocks given back for
// the next object of that size, so that making and freeing them costs a few stores and
// never waits on the C library merging freed memory. Once every block of a size is back,
// all slabs of that size but one go back to the C library. Larger requests go to it
// directly.
//
// Under AddressSanitizer a block given back is poisoned and never handed out again, so that
// a use after free of a pooled object is still reported, and the part of a slab not handed
// out yet is poisoned too; a slab goes back to the C library with its last block (the slab
// being carved is kept while it has room), and the leak checker still reports a pooled
// object that nobody holds.
//
// The program runs its drawing work on one thread; the blocks are not shared between
// threads.
#pragma once

#include <cstddef>
#include <new>

namespace foundation {

inline constexpr size_t kSmallBlockLimit = 256;

// A block of at least size bytes, aligned to 16; throws std::bad_alloc when memory runs out
// (as operator new does). size is what a later FreeSmallBlock passes back.
[[nodiscard]] void* AllocateSmallBlock(size_t size);
// Gives back a block of AllocateSmallBlock with the size it was asked for; null is ignored.
void FreeSmallBlock(void* block, size_t size) noexcept;

// Blocks handed out and not given back, and slabs held, of the size class that serves size.
struct SmallBlockCounts {
  size_t live = 0;
  size_t slabs = 0;
};
[[nodiscard]] SmallBlockCounts CountSmallBlocks(size_t size);

// A base whose derived classes are made and freed through the small blocks. The base that
// declares it must have a virtual destructor where objects are deleted through it, so that
// the block's size comes back with the object.
struct SmallBlockAllocated {
  static void* operator new(size_t size) { return AllocateSmallBlock(size); }
  static void* operator new(size_t size, const std::nothrow_t&) noexcept {
    try {
      return AllocateSmallBlock(size);
    } catch (const std::bad_alloc&) {
      return nullptr;
    }
  }
  static void* operator new(size_t, void* where) noexcept { return where; }
  static void operator delete(void* block, size_t size) noexcept { FreeSmallBlock(block, size); }
  static void operator delete(void* block, size_t size, const std::nothrow_t&) noexcept {
    FreeSmallBlock(block, size);
  }
  static void operator delete(void*, void*) noexcept {}
};

}  // namespace foundation
