#include "foundation/smallblocks.h"

#include <sanitizer/asan_interface.h>

#include <cstdint>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define INKSTRA_SMALLBLOCKS_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define INKSTRA_SMALLBLOCKS_ASAN 1
#endif
#endif
#ifndef INKSTRA_SMALLBLOCKS_ASAN
#define INKSTRA_SMALLBLOCKS_ASAN 0
#endif

namespace foundation {

namespace {

constexpr size_t kStep = 16;
constexpr size_t kClasses = kSmallBlockLimit / kStep;
constexpr size_t kSlabBytes = 64 * 1024;

size_t ClassIndex(size_t size) {
  return size == 0 ? 0 : (size - 1) / kStep;
}

size_t BlockBytesOf(size_t index) {
  return (index + 1) * kStep;
}

#if !INKSTRA_SMALLBLOCKS_ASAN

// A slab: this header, then the blocks from the next 16-byte boundary.
struct Slab {
  Slab* next;
};

constexpr size_t kSlabHeader = (sizeof(Slab) + kStep - 1) / kStep * kStep;

char* BlocksOf(Slab* slab) {
  return reinterpret_cast<char*>(slab) + kSlabHeader;
}

// What a block given back holds while it waits in the free chain.
struct FreeBlock {
  FreeBlock* next;
};

struct SizeClass {
  FreeBlock* freeHead = nullptr;
  char* bump = nullptr;  // the next block never handed out, in the newest slab
  char* bumpEnd = nullptr;
  Slab* slabs = nullptr;  // newest first
  size_t slabCount = 0;
  size_t live = 0;
};

// Constant-initialised and never destroyed: objects may be freed from the destructors of
// statics, in any order.
constinit SizeClass g_classes[kClasses]{};

// The next block from the slabs' untouched part, with a new slab when the newest is used up.
void* Carve(SizeClass& c, size_t blockBytes) {
  if (size_t(c.bumpEnd - c.bump) < blockBytes) {
    auto* slab = static_cast<Slab*>(std::malloc(kSlabBytes));
    if (!slab) throw std::bad_alloc();
    slab->next = c.slabs;
    c.slabs = slab;
    ++c.slabCount;
    c.bump = BlocksOf(slab);
    c.bumpEnd = c.bump + (kSlabBytes - kSlabHeader) / blockBytes * blockBytes;
  }
  void* block = c.bump;
  c.bump += blockBytes;
  return block;
}

// Every block of the class is back: all slabs but the newest go back to the C library, and
// the newest starts over.
void Reset(SizeClass& c) {
  Slab* keep = c.slabs;
  for (Slab* s = keep->next; s;) {
    Slab* next = s->next;
    std::free(s);
    s = next;
  }
  keep->next = nullptr;
  c.slabCount = 1;
  c.freeHead = nullptr;
  c.bump = BlocksOf(keep);
}

void* TakeBlock(size_t index) {
  SizeClass& c = g_classes[index];
  void* block;
  if (FreeBlock* head = c.freeHead) {
    c.freeHead = head->next;
    block = head;
  } else {
    block = Carve(c, BlockBytesOf(index));
  }
  ++c.live;
  return block;
}

void GiveBack(void* block, size_t index) {
  SizeClass& c = g_classes[index];
  auto* freed = static_cast<FreeBlock*>(block);
  freed->next = c.freeHead;
  c.freeHead = freed;
  if (--c.live == 0 && c.slabCount > 1) Reset(c);
}

#else

// Under AddressSanitizer a block given back is never handed out again: it stays poisoned,
// so that any later use of it is reported, and its slab (aligned to its size, a count of
// the blocks out in its header) goes back to the C library with its last block, unless it is
// the slab being carved and has room left: an object made and freed over and over (one a
// drawing step makes for itself) would otherwise take and fault in a new slab each time. The
// pool's pointers to the slab it carves are kept scrambled, so that the leak checker sees a
// slab as reachable only through the objects in it: a pooled object nobody holds any more is
// reported as leaked with its slab. The slab being carved, while none of its blocks is out,
// is held by a plain pointer (idle) instead, and is no leak.
class PoolPtr {
 public:
  constexpr PoolPtr() = default;
  explicit PoolPtr(void* p) : m_bits(reinterpret_cast<uintptr_t>(p) ^ kScramble) {}
  template <class T>
  T* As() const {
    return reinterpret_cast<T*>(m_bits ^ kScramble);
  }
  explicit operator bool() const { return m_bits != kScramble; }

 private:
  static constexpr uintptr_t kScramble = 0xA5A5'5A5A'A5A5'5A5Au;
  uintptr_t m_bits = kScramble;
};

struct Slab {
  size_t live;
};

constexpr size_t kSlabHeader = (sizeof(Slab) + kStep - 1) / kStep * kStep;

struct SizeClass {
  PoolPtr slab;  // the slab being carved
  PoolPtr bump;
  PoolPtr bumpEnd;
  Slab* idle = nullptr;  // the slab being carved while none of its blocks is out
  size_t slabCount = 0;
  size_t live = 0;
};

constinit SizeClass g_classes[kClasses]{};

void* TakeBlock(size_t index) {
  SizeClass& c = g_classes[index];
  const size_t blockBytes = BlockBytesOf(index);
  char* bump = c.bump.As<char>();
  if (!c.slab || size_t(c.bumpEnd.As<char>() - bump) < blockBytes) {
    auto* slab = static_cast<Slab*>(std::aligned_alloc(kSlabBytes, kSlabBytes));
    if (!slab) throw std::bad_alloc();
    slab->live = 0;
    ++c.slabCount;
    c.slab = PoolPtr(slab);
    bump = reinterpret_cast<char*>(slab) + kSlabHeader;
    c.bumpEnd = PoolPtr(bump + (kSlabBytes - kSlabHeader) / blockBytes * blockBytes);
    ASAN_POISON_MEMORY_REGION(bump, kSlabBytes - kSlabHeader);
  }
  c.bump = PoolPtr(bump + blockBytes);
  c.idle = nullptr;
  ++c.slab.As<Slab>()->live;
  ++c.live;
  ASAN_UNPOISON_MEMORY_REGION(bump, blockBytes);
  return bump;
}

// Set once the module ends: from then on each slab goes with its last block.
constinit bool g_ending = false;

// The slabs kept with none of their blocks out go back as the module ends (the program
// exits or the library holding this pool is let go, its globals with it), and the statics
// destroyed after this give their slabs back with their last blocks.
[[gnu::destructor]] void ReturnIdleSlabs() {
  g_ending = true;
  for (SizeClass& c : g_classes) {
    if (!c.idle) continue;
    Slab* const slab = c.idle;
    c.idle = nullptr;
    c.slab = c.bump = c.bumpEnd = PoolPtr();
    --c.slabCount;
    ASAN_UNPOISON_MEMORY_REGION(slab, kSlabBytes);
    std::free(slab);
  }
}

void GiveBack(void* block, size_t index) {
  SizeClass& c = g_classes[index];
  ASAN_POISON_MEMORY_REGION(block, BlockBytesOf(index));
  --c.live;
  auto* slab = reinterpret_cast<Slab*>(reinterpret_cast<uintptr_t>(block) & ~(kSlabBytes - 1));
  if (--slab->live > 0) return;
  if (slab == c.slab.As<Slab>()) {
    if (!g_ending && size_t(c.bumpEnd.As<char>() - c.bump.As<char>()) >= BlockBytesOf(index)) {
      c.idle = slab;
      return;
    }
    c.slab = c.bump = c.bumpEnd = PoolPtr();
  }
  --c.slabCount;
  ASAN_UNPOISON_MEMORY_REGION(slab, kSlabBytes);
  std::free(slab);
}

#endif

}  // namespace

void* AllocateSmallBlock(size_t size) {
  if (size > kSmallBlockLimit) {
    void* block = std::malloc(size ? size : 1);
    if (!block) throw std::bad_alloc();
    return block;
  }
  return TakeBlock(ClassIndex(size));
}

void FreeSmallBlock(void* block, size_t size) noexcept {
  if (!block) return;
  if (size > kSmallBlockLimit) {
    std::free(block);
    return;
  }
  GiveBack(block, ClassIndex(size));
}

SmallBlockCounts CountSmallBlocks(size_t size) {
  if (size > kSmallBlockLimit) return {};
  const SizeClass& c = g_classes[ClassIndex(size)];
  return {c.live, c.slabCount};
}

}  // namespace foundation
