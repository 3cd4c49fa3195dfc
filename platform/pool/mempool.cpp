// Pools over malloc. Every block is known by its address, so that freeing or
// sizing a pointer that is no live block fails cleanly instead of reading a
// header in front of foreign memory.
#include "win/mempool.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <unordered_map>
#include <unordered_set>

#include "platform/platform.h"

struct MemPoolRec {
  WORD flags = 0;
  // Holds the same addresses as the entries of State::blocks that point to this pool. Both must
  // change together, because MemPoolFree frees exactly what it finds here.
  std::unordered_set<void*> blocks;
};

namespace {

struct Block {
  MemPoolRec* pool;
  // The size asked for, not the size allocated: a block of 0 bytes reports 0 though RawAlloc takes
  // 1 for it.
  DWORD size;
};

struct State {
  std::unordered_set<MemPoolRec*> pools;
  std::unordered_map<void*, Block> blocks;
  MemPoolRec* defaultPool = nullptr;
  MEM_ERROR_FN handler = nullptr;
};

State& S() {
  static State* s = new State;  // lives as long as the process: blocks may be freed late
  return *s;
}

// Only the pointer's value is looked up, so a stale or foreign pool is never dereferenced.
bool LivePool(MEM_POOL pool) {
  return pool && S().pools.count(pool) != 0;
}

// One try, then one more when the error handler asks for it.
void* RawAlloc(MEM_POOL pool, void* old, DWORD size) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (!platform::ShouldFail(platform::FAULT_POOL_ALLOC)) {
      // A null old pointer makes this a plain allocation. Size 0 is raised to 1, since realloc to
      // 0 may free the block and return null. When realloc fails, the old block stays valid.
      void* p = std::realloc(old, size ? size : 1);
      if (p) return p;
    }
    // The handler is asked after the first failure only; a second one returns null without another
    // call.
    if (attempt == 0 && _SHI_INVOKEERRORHANDLER1(pool, MEM_OUT_OF_MEMORY) == 0) break;
  }
  return nullptr;
}

}  // namespace

MEM_POOL MemPoolInit(WORD flags) {
  MemPoolRec* pool = new (std::nothrow) MemPoolRec;
  if (!pool) return nullptr;
  pool->flags = flags;
  S().pools.insert(pool);
  return pool;
}

BOOL MemPoolFree(MEM_POOL pool) {
  if (!LivePool(pool) || pool == S().defaultPool) return FALSE;
  for (void* p : pool->blocks) {
    // The set being walked is left alone here and goes with the pool afterwards.
    S().blocks.erase(p);
    std::free(p);
  }
  S().pools.erase(pool);
  delete pool;
  return TRUE;
}

MEM_POOL MemDefaultPool(void) {
  if (!S().defaultPool) S().defaultPool = MemPoolInit(MEM_POOL_DEFAULT);
  return S().defaultPool;
}

DWORD MemPoolCount(MEM_POOL pool) {
  return LivePool(pool) ? DWORD(pool->blocks.size()) : 0;
}

void* MemAllocPtr(MEM_POOL pool, DWORD size, WORD flags) {
  if (!LivePool(pool)) {
    _SHI_INVOKEERRORHANDLER1(pool, MEM_BAD_POOL);
    return nullptr;
  }
  void* p = RawAlloc(pool, nullptr, size);
  if (!p) return nullptr;
  if (flags & MEM_ZEROINIT) std::memset(p, 0, size);
  try {
    S().blocks.emplace(p, Block{pool, size});
    pool->blocks.insert(p);
  } catch (const std::bad_alloc&) {
    // Either insertion may have thrown. Erasing an address that was not entered does nothing, so
    // one cleanup serves both cases.
    S().blocks.erase(p);
    std::free(p);
    return nullptr;
  }
  return p;
}

void* MemReAllocPtr(void* mem, DWORD size, WORD flags) {
  auto it = S().blocks.find(mem);
  if (it == S().blocks.end()) {
    _SHI_INVOKEERRORHANDLER1(nullptr, MEM_BAD_POINTER);
    return nullptr;
  }
  Block b = it->second;
  void* p = RawAlloc(b.pool, mem, size);
  if (!p) return nullptr;
  // Only the added part is cleared: growing from 100 to 150 bytes zeroes bytes 100 to 149.
  if ((flags & MEM_ZEROINIT) && size > b.size)
    std::memset(static_cast<char*>(p) + b.size, 0, size - b.size);
  // The entries move to the new address without allocating.
  auto blockNode = S().blocks.extract(mem);
  blockNode.key() = p;
  blockNode.mapped().size = size;
  S().blocks.insert(std::move(blockNode));
  auto poolNode = b.pool->blocks.extract(mem);
  poolNode.value() = p;
  b.pool->blocks.insert(std::move(poolNode));
  return p;
}

DWORD MemSizePtr(void* mem) {
  auto it = S().blocks.find(mem);
  // The largest DWORD marks an unknown pointer, as 0 is a valid size.
  return it == S().blocks.end() ? DWORD(-1) : it->second.size;
}

BOOL MemFreePtr(void* mem) {
  auto it = S().blocks.find(mem);
  if (it == S().blocks.end()) {
    _SHI_INVOKEERRORHANDLER1(nullptr, MEM_BAD_POINTER);
    return FALSE;
  }
  // The pool is reached through the entry, so its set must be updated before the entry is erased.
  it->second.pool->blocks.erase(mem);
  S().blocks.erase(it);
  std::free(mem);
  return TRUE;
}

MEM_ERROR_FN MemSetErrorHandler(MEM_ERROR_FN handler) {
  MEM_ERROR_FN old = S().handler;
  S().handler = handler;
  return old;
}

int _SHI_INVOKEERRORHANDLER1(MEM_POOL pool, WORD error) {
  return S().handler ? S().handler(pool, error) : 0;
}
