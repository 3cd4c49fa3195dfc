/*
 * Exercises the global and the local heap, mostly through one table of function pointers, so the
 * same cases run on both and differences between them show as failures. Cases take a handle, lock
 * it to reach the bytes, unlock it and free it, and check sizes, flags and contents on the way.
 * Both heaps draw on one budget that GetFreeSpace reports, so the tests first measure what is
 * already in use and work relative to that. Budgets and injected faults are state of the whole
 * process and must be reset before the next test. The remaining tests cover calls that the global
 * heap alone has.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/platform.h"
#include "platform/testkit/testkit.h"
#include "win/windows.h"

namespace {

// The global and the local heap answer the same calls alike; each case runs on both.
struct HeapApi {
  const char* name;
  // The fault that hits this heap's allocations. Tests also compare it to find out which of the
  // two heaps they are running on.
  platform::FaultKind fault;
  HANDLE (*alloc)(UINT flags, UINT bytes);
  HANDLE (*realloc)(HANDLE h, UINT bytes, UINT flags);
  HANDLE (*free)(HANDLE h);
  void* (*lock)(HANDLE h);
  BOOL (*unlock)(HANDLE h);
  DWORD (*size)(HANDLE h);
  UINT (*flags)(HANDLE h);
};

// Lambdas stand where a function's parameter types don't fit the table: sizes are UINT there,
// while the global calls take a DWORD. Sizes beyond the table's range are therefore tested on
// GlobalAlloc directly.
const HeapApi kGlobal = {"Global",
                         platform::FAULT_GLOBAL_ALLOC,
                         [](UINT f, UINT n) { return GlobalAlloc(f, n); },
                         [](HANDLE h, UINT n, UINT f) { return GlobalReAlloc(h, n, f); },
                         GlobalFree,
                         GlobalLock,
                         GlobalUnlock,
                         GlobalSize,
                         GlobalFlags};
const HeapApi kLocal = {"Local",     platform::FAULT_LOCAL_ALLOC,
                        LocalAlloc,  LocalReAlloc,
                        LocalFree,   LocalLock,
                        LocalUnlock, [](HANDLE h) { return DWORD(LocalSize(h)); },
                        LocalFlags};

// googletest finds this by its name and prints "Global" or "Local" for the parameter instead of
// its raw bytes.
void PrintTo(const HeapApi& api, std::ostream* os) {
  *os << api.name;
}

class Heap : public testing::TestWithParam<HeapApi> {
 protected:
  const HeapApi& m = GetParam();
  // A budget of 0 means the configured one applies again, so a test that stops early can't leave
  // the next one short of memory.
  void TearDown() override {
    platform::ClearFaults();
    platform::SetMemoryBudgetForTests(0);
  }
};

bool AllBytes(const void* p, size_t n, uint8_t value) {
  const uint8_t* b = static_cast<const uint8_t*>(p);
  for (size_t i = 0; i < n; ++i)
    if (b[i] != value) return false;
  return true;
}

TEST_P(Heap, ZeroInitialisedBlocksAreZerosOfTheExactSize) {
  // All three sets of flags ask for zeroed memory, as moveable, fixed and shared blocks.
  for (UINT flags : {UINT(GHND), UINT(GPTR), UINT(GMEM_ZEROINIT | GMEM_SHARE)}) {
    for (UINT bytes : {1u, 17u, 40000u}) {
      // Also where a freed block of written bytes is taken again.
      HANDLE used = m.alloc(GMEM_MOVEABLE, bytes);
      ASSERT_NE(used, 0);
      // Fills the block and frees it, so that an allocation reusing the memory without clearing it
      // would show 0xEE.
      std::memset(m.lock(used), 0xEE, bytes);
      m.unlock(used);
      m.free(used);
      HANDLE h = m.alloc(flags, bytes);
      ASSERT_NE(h, 0) << flags << " " << bytes;
      // The size asked for is reported exactly, without rounding: 17 stays 17.
      EXPECT_EQ(m.size(h), bytes);
      void* p = m.lock(h);
      ASSERT_NE(p, nullptr);
      EXPECT_TRUE(AllBytes(p, bytes, 0));
      m.unlock(h);
      EXPECT_EQ(m.free(h), 0);
    }
  }
}

// The sizes run 100, 30000, 40 and 200. The handle must stay the same throughout, and the bytes
// that survive each step must be the original pattern.
TEST_P(Heap, ReAllocKeepsContentsAndZeroFillsGrowthOnRequest) {
  HANDLE h = m.alloc(GMEM_MOVEABLE, 100);
  ASSERT_NE(h, 0);
  std::vector<uint8_t> pattern(100);
  for (size_t i = 0; i < pattern.size(); ++i) pattern[i] = uint8_t(i * 7 + 1);
  std::memcpy(m.lock(h), pattern.data(), 100);
  m.unlock(h);
  // Grow (unlocked, so it may move), shrink, and grow again past the old end.
  ASSERT_EQ(m.realloc(h, 30000, GMEM_MOVEABLE | GMEM_ZEROINIT), h);
  EXPECT_EQ(m.size(h), 30000u);
  uint8_t* p = static_cast<uint8_t*>(m.lock(h));
  EXPECT_EQ(std::memcmp(p, pattern.data(), 100), 0);
  EXPECT_TRUE(AllBytes(p + 100, 30000 - 100, 0));
  m.unlock(h);
  // Cuts the block to 40 bytes. The pattern's bytes 40 to 99 are lost from here on, even if the
  // memory still holds them.
  ASSERT_EQ(m.realloc(h, 40, 0), h);
  EXPECT_EQ(m.size(h), 40u);
  ASSERT_EQ(m.realloc(h, 200, GMEM_ZEROINIT), h);
  p = static_cast<uint8_t*>(m.lock(h));
  EXPECT_EQ(std::memcmp(p, pattern.data(), 40), 0);
  EXPECT_TRUE(AllBytes(p + 40, 160, 0));  // the bytes once beyond 40 do not come back
  m.unlock(h);
  EXPECT_EQ(m.free(h), 0);
}

TEST_P(Heap, LockedBlocksMoveOnlyWhenTheCallerAllowsIt) {
  HANDLE h = m.alloc(GMEM_MOVEABLE, 64);
  // This lock is held until the end of the test. The later lock calls read the address and are
  // undone at once, so the count returns to 1 each time.
  uint8_t* p = static_cast<uint8_t*>(m.lock(h));
  ASSERT_NE(p, nullptr);
  std::memset(p, 0x5A, 64);
  // Without GMEM_MOVEABLE a locked block cannot grow away from its pointer.
  EXPECT_EQ(m.realloc(h, 50000, 0), 0);
  // The refused growth left both the size and the address alone, so the caller's pointer is still
  // good.
  EXPECT_EQ(m.size(h), 64u);
  EXPECT_EQ(m.lock(h), p);
  m.unlock(h);
  // Shrinking in place works; growing with GMEM_MOVEABLE moves it, locked.
  ASSERT_EQ(m.realloc(h, 32, 0), h);
  EXPECT_EQ(m.lock(h), p);
  m.unlock(h);
  // Growing back within the old extent stays in place, and the bytes beyond the
  // shrunken end are new ones.
  ASSERT_EQ(m.realloc(h, 64, GMEM_ZEROINIT), h);
  EXPECT_EQ(m.lock(h), p);
  m.unlock(h);
  EXPECT_TRUE(AllBytes(p + 32, 32, 0));
  ASSERT_EQ(m.realloc(h, 32, 0), h);
  ASSERT_EQ(m.realloc(h, 50000, GMEM_MOVEABLE), h);
  // The lock held since the start moved along with the block. The old pointer is dead, though, and
  // has to be fetched again.
  EXPECT_EQ(m.flags(h) & GMEM_LOCKCOUNT, 1u);
  p = static_cast<uint8_t*>(m.lock(h));
  EXPECT_TRUE(AllBytes(p, 32, 0x5A));
  m.unlock(h);
  // Two unlocks: one for the lock just above and one for the lock taken at the start.
  m.unlock(h);
  // A fixed block behaves the same way.
  HANDLE f = m.alloc(GMEM_FIXED, 16);
  EXPECT_EQ(m.realloc(f, 50000, 0), 0);
  // Even a fixed block may move when the caller passes GMEM_MOVEABLE, and it keeps its handle.
  EXPECT_EQ(m.realloc(f, 50000, GMEM_MOVEABLE), f);
  EXPECT_EQ(m.size(f), 50000u);
  m.free(f);
  m.free(h);
}

TEST_P(Heap, LockCountsRiseAndFall) {
  HANDLE h = m.alloc(GMEM_MOVEABLE, 10);
  EXPECT_EQ(m.flags(h) & GMEM_LOCKCOUNT, 0u);
  void* p = m.lock(h);
  EXPECT_EQ(m.lock(h), p);
  EXPECT_EQ(m.lock(h), p);
  EXPECT_EQ(m.flags(h) & GMEM_LOCKCOUNT, 3u);
  // Unlock answers whether the block is still locked: from 3 to 2 and to 1 it is true, and at 0 it
  // is false. False is therefore no sign of an error here.
  EXPECT_TRUE(m.unlock(h));
  EXPECT_TRUE(m.unlock(h));
  EXPECT_FALSE(m.unlock(h));
  EXPECT_FALSE(m.unlock(h));  // never below zero
  EXPECT_EQ(m.flags(h) & GMEM_LOCKCOUNT, 0u);
  // A fixed block needs no locking: its pointer comes back without a count.
  HANDLE f = m.alloc(GMEM_FIXED, 10);
  EXPECT_NE(m.lock(f), nullptr);
  EXPECT_EQ(m.flags(f) & GMEM_LOCKCOUNT, 0u);
  EXPECT_FALSE(m.unlock(f));
  m.free(f);
  m.free(h);
}

TEST_P(Heap, DiscardedBlocksKeepTheirHandle) {
  HANDLE h = m.alloc(GMEM_MOVEABLE | (m.fault == platform::FAULT_GLOBAL_ALLOC ? GMEM_DISCARDABLE
                                                                              : LMEM_DISCARDABLE),
                     100);
  // Keeps whatever discardable bits the heap reports, so the checks below can compare with them
  // without naming either heap's constant.
  UINT discardable = m.flags(h) & 0x0F00;
  EXPECT_NE(discardable, 0u);
  m.lock(h);
  EXPECT_EQ(m.realloc(h, 0, GMEM_MOVEABLE), 0);  // locked: not discarded
  m.unlock(h);
  // Resizing to 0 with GMEM_MOVEABLE discards the contents but keeps the handle. Locking it then
  // gives null until a new size is set.
  ASSERT_EQ(m.realloc(h, 0, GMEM_MOVEABLE), h);
  EXPECT_EQ(m.flags(h), discardable | GMEM_DISCARDED);
  EXPECT_EQ(m.size(h), 0u);
  EXPECT_EQ(m.lock(h), nullptr);
  ASSERT_EQ(m.realloc(h, 8, GMEM_MOVEABLE | GMEM_ZEROINIT), h);
  // Having memory again clears the discarded flag, and the discardable one is still set.
  EXPECT_EQ(m.flags(h), discardable);
  EXPECT_TRUE(AllBytes(m.lock(h), 8, 0));
  m.unlock(h);
  // GMEM_MODIFY changes only the flags.
  EXPECT_EQ(m.realloc(h, 5000, GMEM_MODIFY), h);
  // The call named no discardable flag, so that flag is gone. The 5000 was ignored, as the size of
  // 8 below shows.
  EXPECT_EQ(m.flags(h), 0u);
  EXPECT_EQ(m.size(h), 8u);
  m.free(h);
  // A moveable block of no bytes starts out discarded; a fixed one cannot exist.
  HANDLE empty = m.alloc(GMEM_MOVEABLE, 0);
  ASSERT_NE(empty, 0);
  EXPECT_EQ(m.flags(empty), UINT(GMEM_DISCARDED));
  EXPECT_EQ(m.alloc(GMEM_FIXED, 0), 0);
  m.free(empty);
}

TEST_P(Heap, StaleAndWrongHandlesFail) {
  HANDLE h = m.alloc(GMEM_MOVEABLE, 10);
  ASSERT_NE(h, 0);
  EXPECT_EQ(m.free(h), 0);
  const HeapApi& other = m.fault == platform::FAULT_GLOBAL_ALLOC ? kLocal : kGlobal;
  // A handle that is valid in the other heap. The two heaps must not accept each other's handles.
  HANDLE foreign = other.alloc(GMEM_MOVEABLE, 10);
  for (HANDLE bad : {HANDLE(0), h, foreign, HANDLE(0xFFFF), HANDLE(0xFFFE)}) {
    EXPECT_EQ(m.lock(bad), nullptr) << bad;
    EXPECT_FALSE(m.unlock(bad)) << bad;
    EXPECT_EQ(m.size(bad), 0u) << bad;
    EXPECT_EQ(m.flags(bad), 0u) << bad;
    EXPECT_EQ(m.realloc(bad, 20, GMEM_MOVEABLE), 0) << bad;
    // Free returns 0 on success and the handle itself on failure.
    EXPECT_EQ(m.free(bad), bad) << bad;
  }
  // The block is still intact in its own heap, so the calls on the wrong heap did it no harm.
  EXPECT_EQ(other.free(foreign), 0);
}

TEST_P(Heap, TheNthAllocationFailsAndChangesNothing) {
  HANDLE kept = m.alloc(GMEM_MOVEABLE, 50);
  std::memset(m.lock(kept), 0x11, 50);
  m.unlock(kept);
  size_t handles = platform::OpenMemoryHandles();
  DWORD free = GetFreeSpace(0);

  // Lets one allocation through and fails the second. Afterwards there is one more handle and 10
  // bytes less space, so the failed call took neither.
  platform::FailNth(m.fault, 2);
  HANDLE first = m.alloc(GMEM_MOVEABLE, 10);
  EXPECT_NE(first, 0);
  EXPECT_EQ(m.alloc(GHND, 10), 0);
  EXPECT_EQ(platform::OpenMemoryHandles(), handles + 1);
  EXPECT_EQ(GetFreeSpace(0), free - 10);
  m.free(first);

  // Resizing counts as an allocation for the fault. When it fails, the old block must remain with
  // its size and contents.
  platform::FailNth(m.fault, 1);
  EXPECT_EQ(m.realloc(kept, 5000, GMEM_MOVEABLE), 0);
  EXPECT_EQ(m.size(kept), 50u);
  EXPECT_TRUE(AllBytes(m.lock(kept), 50, 0x11));
  m.unlock(kept);
  EXPECT_EQ(GetFreeSpace(0), free);
  EXPECT_EQ(platform::OpenMemoryHandles(), handles);
  m.free(kept);
}

TEST_P(Heap, TheBudgetLimitsAllocations) {
  // What is in use now, measured against a known budget.
  platform::SetMemoryBudgetForTests(0x40000000);
  DWORD used = 0x40000000 - GetFreeSpace(0);
  // Allows exactly 60000 bytes beyond what is in use, so the cases below can test the limit to the
  // byte.
  platform::SetMemoryBudgetForTests(used + 60000);
  EXPECT_EQ(GetFreeSpace(0), 60000u);
  HANDLE a = m.alloc(GMEM_MOVEABLE, 40000);
  ASSERT_NE(a, 0);
  EXPECT_EQ(GetFreeSpace(0), 20000u);
  // One byte more than the 20000 left.
  EXPECT_EQ(m.alloc(GMEM_MOVEABLE, 20001), 0);
  EXPECT_EQ(m.realloc(a, 60001, GMEM_MOVEABLE), 0);
  EXPECT_EQ(m.size(a), 40000u);
  // Only the growth of 20000 is charged. If the old and new sizes were both counted during the
  // move, this would need 100000 and fail.
  ASSERT_EQ(m.realloc(a, 60000, GMEM_MOVEABLE), a);
  EXPECT_EQ(GetFreeSpace(0), 0u);
  EXPECT_EQ(m.free(a), 0);
  EXPECT_EQ(GetFreeSpace(0), 60000u);
}

INSTANTIATE_TEST_SUITE_P(Both, Heap, testing::Values(kGlobal, kLocal),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GlobalMemory, HugeAndNegativeSizesFailCleanly) {
  DWORD free = GetFreeSpace(0);
  // Sizes near the top of 32 bits would wrap round to a small number if anything were added to
  // them, and could then seem to succeed. The last one is a single byte over the budget.
  for (DWORD bytes : {DWORD(0xFFFFFFFF), DWORD(-16), DWORD(0x80000000), free + 1}) {
    EXPECT_EQ(GlobalAlloc(GHND, bytes), 0) << bytes;
  }
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 4);
  EXPECT_EQ(GlobalReAlloc(h, DWORD(-1), GMEM_MOVEABLE), 0);
  EXPECT_EQ(GlobalSize(h), 4u);
  GlobalFree(h);
}

TEST(GlobalMemory, BlocksToOverwriteAreGlobalBlocksOfTheirSizeUnderTheBudget) {
  platform::SetMemoryBudgetForTests(0x40000000);
  const DWORD used = 0x40000000 - GetFreeSpace(0);
  platform::SetMemoryBudgetForTests(used + (8u << 20));
  const size_t handles = platform::OpenMemoryHandles();
  const DWORD free = GetFreeSpace(0);
  // 3 MB: large enough to be pages of their own in the C library.
  for (DWORD bytes : {DWORD(24), DWORD(3u << 20)}) {
    // These blocks are meant to be written in full by the caller, so the test fills them first and
    // makes no check on their starting contents, though it passes GMEM_ZEROINIT.
    HGLOBAL h = platform::GlobalAllocToOverwrite(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    ASSERT_NE(h, 0);
    EXPECT_EQ(GlobalSize(h), bytes);
    EXPECT_EQ(GetFreeSpace(0), free - bytes);
    auto* p = static_cast<uint8_t*>(GlobalLock(h));
    ASSERT_NE(p, nullptr);
    std::memset(p, 0x42, bytes);
    // The last byte of the block still leads back to it. The handle is in both halves of the
    // result.
    EXPECT_EQ(GlobalHandle(p + bytes - 1), DWORD(MAKELONG(h, h)));
    GlobalUnlock(h);
    EXPECT_EQ(GlobalFree(h), 0);
  }
  EXPECT_EQ(platform::GlobalAllocToOverwrite(GMEM_MOVEABLE, free + 1), 0);
  // The call shares the fault of GlobalAlloc, so tests that inject allocation failures reach it
  // too.
  platform::FailNth(platform::FAULT_GLOBAL_ALLOC, 1);
  EXPECT_EQ(platform::GlobalAllocToOverwrite(GMEM_MOVEABLE, 24), 0);
  platform::ClearFaults();
  EXPECT_EQ(platform::OpenMemoryHandles(), handles);
  EXPECT_EQ(GetFreeSpace(0), free);
  // These tests have no fixture, so the budget is put back by hand.
  platform::SetMemoryBudgetForTests(0);
}

TEST(GlobalMemory, TheBudgetComesFromPlatformIni) {
  platform::SetMemoryBudgetForTests(0x40000000);
  DWORD used = 0x40000000 - GetFreeSpace(0);
  platform::SetMemoryBudgetForTests(0);
  // Without an entry in platform.ini the budget is 64 MB. Blocks that were in use before the test
  // still count, so each expected value subtracts them.
  EXPECT_EQ(GetFreeSpace(0), 64u * 1024 * 1024 - used);
  const std::string ini = testkit::Home() + "/platform.ini";
  const std::string before = testkit::ReadHostFile(ini);
  ASSERT_TRUE(testkit::WriteHostFile(ini, before + "\n[memory]\nBudgetKB=2048\n"));
  platform::ResetForTests();
  EXPECT_EQ(GetFreeSpace(0), 2048u * 1024 - used);
  // One byte more than what remains of the 2048 KB.
  EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, 2048 * 1024 - used + 1), 0);
  // The tests after this one (and this one again) find the budget as it was.
  ASSERT_TRUE(testkit::WriteHostFile(ini, before));
  platform::ResetForTests();
  EXPECT_EQ(GetFreeSpace(0), 64u * 1024 * 1024 - used);
}

TEST(GlobalMemory, HandleOfAnyPointerIntoABlock) {
  HGLOBAL a = GlobalAlloc(GMEM_MOVEABLE, 1000);
  HGLOBAL b = GlobalAlloc(GMEM_FIXED, 1);
  uint8_t* p = static_cast<uint8_t*>(GlobalLock(a));
  uint8_t* q = static_cast<uint8_t*>(GlobalLock(b));
  for (size_t offset : {size_t(0), size_t(1), size_t(500), size_t(999)})
    EXPECT_EQ(LOWORD(GlobalHandle(p + offset)), a) << offset;
  // The byte just past the end does not belong to the block.
  EXPECT_NE(LOWORD(GlobalHandle(p + 1000)), a);
  EXPECT_EQ(LOWORD(GlobalHandle(q)), b);
  int onTheStack = 0;
  EXPECT_EQ(GlobalHandle(&onTheStack), 0u);
  EXPECT_EQ(GlobalHandle(nullptr), 0u);
  // After a move the new pointer maps back to the same handle.
  ASSERT_EQ(GlobalReAlloc(a, 200000, GMEM_MOVEABLE), a);
  // The growth may have moved the block, so the pointer is fetched again. This is the second lock,
  // which is why there are two unlocks below.
  p = static_cast<uint8_t*>(GlobalLock(a));
  EXPECT_EQ(LOWORD(GlobalHandle(p + 199999)), a);
  // Local blocks are not global ones.
  HLOCAL l = LocalAlloc(LMEM_FIXED, 10);
  EXPECT_EQ(GlobalHandle(LocalLock(l)), 0u);
  LocalFree(l);
  GlobalUnlock(a);
  GlobalUnlock(a);
  EXPECT_EQ(GlobalFree(a), 0);
  EXPECT_EQ(GlobalFree(b), 0);
  // Once the block is freed its old address must no longer lead to a handle.
  EXPECT_EQ(GlobalHandle(q), 0u);
}

TEST(GlobalMemory, FlagsReportShareAndDiscardable) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, 10);
  EXPECT_EQ(GlobalFlags(h), UINT(GMEM_SHARE));
  // With GMEM_MODIFY the size 0 does not discard the block. The discardable flag is added and the
  // share flag stays.
  EXPECT_EQ(GlobalReAlloc(h, 0, GMEM_MODIFY | GMEM_DISCARDABLE), h);
  EXPECT_EQ(GlobalFlags(h), UINT(GMEM_SHARE | GMEM_DISCARDABLE));
  GlobalLock(h);
  EXPECT_EQ(GlobalFlags(h), UINT(GMEM_SHARE | GMEM_DISCARDABLE | 1));
  GlobalUnlock(h);
  GlobalFree(h);
}

TEST(GlobalMemory, HmemcpyCopiesOverlappingRanges) {
  char buf[] = "abcdefgh";
  // Moves "abcde" two places to the right over itself. A plain forward copy would read bytes it
  // had already overwritten and give "abababah".
  hmemcpy(buf + 2, buf, 5);
  EXPECT_STREQ(buf, "ababcdeh");
  hmemcpy(buf, buf + 1, 0);
  // A negative count copies nothing; taken as unsigned it would be enormous.
  hmemcpy(buf, buf + 1, -5);
  EXPECT_STREQ(buf, "ababcdeh");
}

}  // namespace
