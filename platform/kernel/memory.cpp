// Global and local memory: blocks owned by 16-bit handles, with lock counts,
// exact sizes and a budget that GetFreeSpace reports and allocations respect, so
// that the program's out-of-memory paths can be reached in tests.
//
// A block is a malloc'ed area behind a handle. A moveable block may move when it
// is unlocked, or when the caller of ReAlloc allows it with GMEM_MOVEABLE; a
// locked or fixed block otherwise stays where it is, so pointers that were handed
// out stay valid. Global blocks are also kept in an interval map, so that any
// pointer into a live block leads back to its handle (GlobalHandle).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

#include "platform/core/handles.h"
#include "platform/platform.h"
#include "win/kernel.h"

namespace platform {
namespace {

// No block is ever larger than this, whatever the budget says: it keeps the size
// arithmetic far from overflow and turns a negative size into a clean failure.
constexpr uint32_t kMaxBlockBytes = 0x40000000;
constexpr int kDefaultBudgetKB = 64 * 1024;
// Bytes of a block allocated without ZEROINIT: deterministic, and not zero, so
// that code which forgets to ask for zeroed memory shows it in tests.
constexpr uint8_t kUninitialisedByte = 0xCD;

struct Block {
  uint8_t* data = nullptr;  // null while discarded
  uint32_t size = 0;        // the size asked for
  uint32_t capacity = 0;    // the bytes behind data
  uint32_t locks = 0;
  bool moveable = false;
  bool discardable = false;
  bool shared = false;
  bool discarded = false;
  ~Block() { std::free(data); }
};

struct Budget {
  int64_t configured = -1;  // bytes from platform.ini, -1 until read
  uint32_t forTests = 0;    // 0 = none
  uint64_t used = 0;        // bytes asked for by live global and local blocks
};

Budget& TheBudget() {
  static Budget b;
  return b;
}

uint64_t BudgetBytes() {
  Budget& b = TheBudget();
  if (b.forTests) return b.forTests;
  if (b.configured < 0) {
    int kb = ConfigInt("memory", "BudgetKB", kDefaultBudgetKB);
    b.configured = kb > 0 ? int64_t(kb) * 1024 : int64_t(kDefaultBudgetKB) * 1024;
  }
  return uint64_t(b.configured);
}

bool FitsBudget(uint64_t releasing, uint64_t asking) {
  return TheBudget().used - releasing + asking <= BudgetBytes();
}

void Fill(uint8_t* p, uint32_t bytes, bool zero) {
  std::memset(p, zero ? 0 : kUninitialisedByte, bytes);
}

// How a new block's bytes start.
enum class Start { kMarked, kZero, kAsGiven };

// A new block's bytes. Zero bytes come from calloc, which takes pages the system hands out
// zero as they are instead of writing them a second time.
uint8_t* NewData(uint32_t bytes, Start start) {
  if (start == Start::kZero) return static_cast<uint8_t*>(std::calloc(bytes, 1));
  if (start == Start::kAsGiven) return static_cast<uint8_t*>(std::malloc(bytes));
  auto* data = static_cast<uint8_t*>(std::malloc(bytes));
  if (data) Fill(data, bytes, false);
  return data;
}

// The global and the local heap behave alike; they differ in their handle values,
// their fault kind and the value of their discardable flag.
class Heap {
 public:
  Heap(const char* name, uint16_t firstHandle, FaultKind fault, uint16_t discardableFlag)
      : m_name(name),
        m_table(firstHandle, 0xFFFF, 2),
        m_fault(fault),
        m_discardableFlag(discardableFlag) {}

  uint16_t Alloc(uint16_t flags, uint32_t bytes, bool asGiven = false) {
    if (ShouldFail(m_fault)) return 0;
    bool moveable = (flags & GMEM_MOVEABLE) != 0;
    if (bytes > kMaxBlockBytes) return 0;
    // A moveable block of no bytes is a handle whose block is discarded, to be
    // given memory by a later ReAlloc.
    if (bytes == 0 && !moveable) return 0;
    if (!FitsBudget(0, bytes)) return 0;
    auto block = std::make_unique<Block>();
    block->moveable = moveable;
    block->discardable = moveable && (flags & m_discardableFlag) != 0;
    block->shared = (flags & GMEM_SHARE) != 0;
    if (bytes == 0) {
      block->discarded = true;
    } else {
      block->data = NewData(bytes, asGiven                        ? Start::kAsGiven
                                   : (flags & GMEM_ZEROINIT) != 0 ? Start::kZero
                                                                  : Start::kMarked);
      if (!block->data) return 0;
      block->size = block->capacity = bytes;
    }
    Block* b = block.get();
    uint16_t h = m_table.Add(std::move(block));
    if (h == 0) return 0;
    Track(h, b);
    return h;
  }

  uint16_t ReAlloc(uint16_t h, uint32_t bytes, uint16_t flags) {
    Block* b = m_table.Get(h);
    if (!b) return 0;
    if (flags & GMEM_MODIFY) {
      // Only the flags change: a fixed block can be made moveable, and a moveable
      // block discardable or not.
      if (flags & GMEM_MOVEABLE) b->moveable = true;
      if (b->moveable) b->discardable = (flags & m_discardableFlag) != 0;
      return h;
    }
    if (bytes == 0) {
      // Discarding: only an unlocked moveable block, and only when asked with
      // GMEM_MOVEABLE; the handle stays valid.
      if (!(flags & GMEM_MOVEABLE) || !b->moveable || b->locks != 0) return 0;
      if (!b->discarded) {
        Untrack(b);
        std::free(b->data);
        b->data = nullptr;
        b->size = b->capacity = 0;
        b->discarded = true;
      }
      return h;
    }
    if (bytes > kMaxBlockBytes) return 0;
    if (ShouldFail(m_fault)) return 0;
    if (!FitsBudget(b->size, bytes)) return 0;
    bool zero = (flags & GMEM_ZEROINIT) != 0;
    if (b->discarded) {
      uint8_t* data = NewData(bytes, zero ? Start::kZero : Start::kMarked);
      if (!data) return 0;
      b->data = data;
      b->size = b->capacity = bytes;
      b->discarded = false;
      Track(h, b);
      return h;
    }
    bool mayMove = (b->moveable && b->locks == 0) || (flags & GMEM_MOVEABLE) != 0;
    uint32_t oldSize = b->size;
    if (bytes <= b->capacity && !(mayMove && bytes < b->capacity / 2)) {
      // In place: growth within the capacity, or a shrink the block keeps.
      if (bytes > oldSize) Fill(b->data + oldSize, bytes - oldSize, zero);
      Resize(h, b, b->data, bytes, b->capacity);
      return h;
    }
    if (!mayMove) return 0;
    uint8_t* data = static_cast<uint8_t*>(std::realloc(b->data, bytes));
    if (!data) return 0;
    if (bytes > oldSize) Fill(data + oldSize, bytes - oldSize, zero);
    Resize(h, b, data, bytes, bytes);
    return h;
  }

  // 0 on success, the handle when it names no block.
  uint16_t Free(uint16_t h) {
    Block* b = m_table.Get(h);
    if (!b) return h;
    if (b->locks) DebugLog("%s: handle 0x%04X freed while locked %u times", m_name, h, b->locks);
    Untrack(b);
    m_table.Remove(h);
    return 0;
  }

  void* Lock(uint16_t h) {
    Block* b = m_table.Get(h);
    if (!b || b->discarded) return nullptr;
    if (b->moveable && b->locks < 0xFFFFFFFFu) ++b->locks;
    return b->data;
  }

  // True while the block stays locked.
  bool Unlock(uint16_t h) {
    Block* b = m_table.Get(h);
    if (!b || !b->moveable || b->locks == 0) return false;
    return --b->locks != 0;
  }

  uint32_t Size(uint16_t h) const {
    Block* b = m_table.Get(h);
    return b && !b->discarded ? b->size : 0;
  }

  uint16_t Flags(uint16_t h) const {
    Block* b = m_table.Get(h);
    if (!b) return 0;
    uint16_t f = uint16_t(b->locks > 0xFF ? 0xFF : b->locks);
    if (b->discardable) f |= m_discardableFlag;
    if (b->discarded) f |= GMEM_DISCARDED;
    if (b->shared) f |= GMEM_SHARE;
    return f;
  }

  uint16_t HandleOf(const void* p) const {
    if (!p || m_extents.empty()) return 0;
    uintptr_t a = reinterpret_cast<uintptr_t>(p);
    auto it = m_extents.upper_bound(a);
    if (it == m_extents.begin()) return 0;
    --it;
    Block* b = m_table.Get(it->second);
    if (!b || a - it->first >= b->size) return 0;
    return it->second;
  }

  size_t Count() const { return m_table.Count(); }

 private:
  void Track(uint16_t h, Block* b) {
    m_extents[reinterpret_cast<uintptr_t>(b->data)] = h;
    TheBudget().used += b->size;
  }
  void Untrack(Block* b) {
    if (b->discarded) return;
    m_extents.erase(reinterpret_cast<uintptr_t>(b->data));
    TheBudget().used -= b->size;
  }
  void Resize(uint16_t h, Block* b, uint8_t* data, uint32_t size, uint32_t capacity) {
    Untrack(b);
    b->data = data;
    b->size = size;
    b->capacity = capacity;
    Track(h, b);
  }

  const char* m_name;
  HandleTable<Block> m_table;
  FaultKind m_fault;
  uint16_t m_discardableFlag;
  std::map<uintptr_t, uint16_t> m_extents;  // block start -> handle
};

struct Memory {
  // Global handles are even and local ones odd, so that a handle given to the
  // wrong family of calls always fails.
  Heap global{"GlobalAlloc", 0x0010, FAULT_GLOBAL_ALLOC, GMEM_DISCARDABLE};
  Heap local{"LocalAlloc", 0x0011, FAULT_LOCAL_ALLOC, LMEM_DISCARDABLE};
};

// Never destroyed: modules may free blocks from their own exit code.
Memory& TheMemory() {
  static Memory* m = new Memory;
  return *m;
}

// Handles still open at exit are reported when debugging output is asked for.
struct ExitReport {
  ~ExitReport() {
    const char* d = std::getenv("INKSTRA_DEBUG");
    if (d && *d == '1') ReportOpenMemoryHandles();
  }
} g_exitReport;

void ForgetConfiguredBudget() {
  TheBudget().configured = -1;
}

struct RegisterReset {
  RegisterReset() { RegisterResetHook(ForgetConfiguredBudget); }
} g_registerReset;

}  // namespace

void SetMemoryBudgetForTests(uint32_t bytes) {
  TheBudget().forTests = bytes;
}

uint16_t GlobalAllocToOverwrite(uint16_t flags, uint32_t bytes) {
  return TheMemory().global.Alloc(flags, bytes, true);
}

size_t OpenMemoryHandles() {
  return TheMemory().global.Count() + TheMemory().local.Count();
}

size_t ReportOpenMemoryHandles() {
  size_t g = TheMemory().global.Count(), l = TheMemory().local.Count();
  if (g || l)
    std::fprintf(stderr, "platform: %zu global and %zu local memory handles left open\n", g, l);
  return g + l;
}

}  // namespace platform

using platform::TheMemory;

namespace {
DWORD FreeBytes() {
  uint64_t budget = platform::BudgetBytes(), used = platform::TheBudget().used;
  uint64_t free = used < budget ? budget - used : 0;
  return free > 0xFFFFFFFFu ? 0xFFFFFFFFu : DWORD(free);
}
}  // namespace

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes) {
  return TheMemory().global.Alloc(flags, bytes);
}
HGLOBAL GlobalReAlloc(HGLOBAL mem, DWORD bytes, UINT flags) {
  return TheMemory().global.ReAlloc(mem, bytes, flags);
}
HGLOBAL GlobalFree(HGLOBAL mem) {
  return TheMemory().global.Free(mem);
}
void* GlobalLock(HGLOBAL mem) {
  return TheMemory().global.Lock(mem);
}
BOOL GlobalUnlock(HGLOBAL mem) {
  return TheMemory().global.Unlock(mem) ? TRUE : FALSE;
}
DWORD GlobalSize(HGLOBAL mem) {
  return TheMemory().global.Size(mem);
}
UINT GlobalFlags(HGLOBAL mem) {
  return TheMemory().global.Flags(mem);
}

// The selector of a block is its handle here, so both words carry it.
DWORD GlobalHandle(const void* p) {
  uint16_t h = TheMemory().global.HandleOf(p);
  return h ? DWORD(MAKELONG(h, h)) : 0;
}

DWORD GlobalCompact(DWORD) {
  return FreeBytes();
}
DWORD GetFreeSpace(UINT) {
  return FreeBytes();
}

HLOCAL LocalAlloc(UINT flags, UINT bytes) {
  return TheMemory().local.Alloc(flags, bytes);
}
HLOCAL LocalReAlloc(HLOCAL mem, UINT bytes, UINT flags) {
  return TheMemory().local.ReAlloc(mem, bytes, flags);
}
HLOCAL LocalFree(HLOCAL mem) {
  return TheMemory().local.Free(mem);
}
void* LocalLock(HLOCAL mem) {
  return TheMemory().local.Lock(mem);
}
BOOL LocalUnlock(HLOCAL mem) {
  return TheMemory().local.Unlock(mem) ? TRUE : FALSE;
}
UINT LocalSize(HLOCAL mem) {
  return UINT(TheMemory().local.Size(mem));
}
UINT LocalFlags(HLOCAL mem) {
  return TheMemory().local.Flags(mem);
}

void hmemcpy(void* dest, const void* src, LONG bytes) {
  if (!dest || !src || bytes <= 0) return;
  std::memmove(dest, src, size_t(bytes));
}

// Segments are not locked on flat memory.
void UnlockSegment(UINT) {}
