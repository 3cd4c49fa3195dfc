#include "foundation/smallblocks.h"

#include <gtest/gtest.h>
#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "foundation/sharedobject.h"

#if defined(__SANITIZE_ADDRESS__)
#define SMALLBLOCKS_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SMALLBLOCKS_TEST_ASAN 1
#endif
#endif

namespace foundation {
namespace {

#if SMALLBLOCKS_TEST_ASAN
constexpr bool kPoisoned = true;
#else
constexpr bool kPoisoned = false;
#endif

// Shared objects of two sizes, deleted through their base.
struct Small : CSharedObject {
  int value = 7;
  CSharedObject* Clone() const override { return new Small(*this); }
};
struct Large : CSharedObject {
  char bytes[200] = {};
  CSharedObject* Clone() const override { return new Large(*this); }
};

TEST(SmallBlocks, BlocksAreAlignedWholeAndCounted) {
  struct Case {
    size_t size;
    size_t sameClassAs;  // a size the same class serves
  };
  const Case cases[] = {{1, 16}, {16, 1}, {17, 32}, {24, 32}, {232, 240}, {256, 241}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    const size_t before = CountSmallBlocks(c.size).live;
    std::vector<void*> blocks;
    for (int i = 0; i < 1000; ++i) {
      void* block = AllocateSmallBlock(c.size);
      ASSERT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
      std::memset(block, i & 0xFF, c.size);
      blocks.push_back(block);
    }
    EXPECT_EQ(CountSmallBlocks(c.size).live, before + 1000);
    EXPECT_EQ(CountSmallBlocks(c.sameClassAs).live, before + 1000);
    // No two blocks overlap: each still holds what was written into it.
    for (size_t i = 0; i < blocks.size(); ++i) {
      const auto* bytes = static_cast<const unsigned char*>(blocks[i]);
      ASSERT_EQ(bytes[0], i & 0xFF);
      ASSERT_EQ(bytes[c.size - 1], i & 0xFF);
    }
    for (void* block : blocks) FreeSmallBlock(block, c.size);
    EXPECT_EQ(CountSmallBlocks(c.size).live, before);
  }
}

// Allocates blocks of size until block comes back; how many it took, 0 if it did not within
// limit. The blocks stay out in taken.
size_t AllocateUntil(const void* block, size_t size, std::vector<void*>& taken) {
  for (size_t n = 1; n <= 100000; ++n) {
    taken.push_back(AllocateSmallBlock(size));
    if (taken.back() == block) return n;
  }
  return 0;
}

void FreeAll(std::vector<void*>& blocks, size_t size) {
  for (void* block : blocks) FreeSmallBlock(block, size);
  blocks.clear();
}

TEST(SmallBlocks, AFreedBlockServesItsOwnSizeOnly) {
  if (kPoisoned) GTEST_SKIP() << "under AddressSanitizer a freed block is not handed out again";
  void* anchor = AllocateSmallBlock(40);  // keeps the slab in the pool
  void* freed = AllocateSmallBlock(40);
  FreeSmallBlock(freed, 40);
  std::vector<void*> other, same;
  for (int i = 0; i < 2000; ++i) other.push_back(AllocateSmallBlock(64));
  for (void* block : other) EXPECT_NE(block, freed);
  EXPECT_GT(AllocateUntil(freed, 48, same), 0u);  // 48: the class of 33 to 48 bytes
  FreeAll(other, 64);
  FreeAll(same, 48);
  FreeSmallBlock(anchor, 40);
}

TEST(SmallBlocks, TheLastBlockBackReturnsTheSlabs) {
  constexpr size_t kSize = 250;
  ASSERT_EQ(CountSmallBlocks(kSize).live, 0u);
  std::vector<void*> blocks;
  for (int i = 0; i < 2000; ++i) blocks.push_back(AllocateSmallBlock(kSize));
  EXPECT_GE(CountSmallBlocks(kSize).slabs, 3u);
  for (size_t i = 0; i + 1 < blocks.size(); ++i) FreeSmallBlock(blocks[i], kSize);
  if (kPoisoned)
    EXPECT_EQ(CountSmallBlocks(kSize).slabs, 1u) << "each slab goes with its last block";
  else
    EXPECT_GE(CountSmallBlocks(kSize).slabs, 3u) << "held while a block is out";
  FreeSmallBlock(blocks.back(), kSize);
  EXPECT_EQ(CountSmallBlocks(kSize).live, 0u);
  // Under AddressSanitizer the slab being carved stays while it has room, held where the
  // leak checker sees it.
  EXPECT_EQ(CountSmallBlocks(kSize).slabs, 1u);
  // The kept slab starts over.
  void* block = AllocateSmallBlock(kSize);
  std::memset(block, 1, kSize);
  FreeSmallBlock(block, kSize);
}

// An object made and freed over and over takes its blocks from one slab, not from a new
// slab each time.
TEST(SmallBlocks, AnObjectMadeAndFreedAgainAndAgainKeepsToOneSlab) {
  constexpr size_t kSize = 136;
  ASSERT_EQ(CountSmallBlocks(kSize).live, 0u);
  constexpr uintptr_t kSlab = 64 * 1024;
  uintptr_t slab = 0;
  for (int i = 0; i < 100; ++i) {
    void* block = AllocateSmallBlock(kSize);
    const uintptr_t at = reinterpret_cast<uintptr_t>(block) & ~(kSlab - 1);
    if (i == 0) slab = at;
    EXPECT_EQ(at, slab) << i;
    FreeSmallBlock(block, kSize);
  }
  EXPECT_EQ(CountSmallBlocks(kSize).slabs, 1u);
}

TEST(SmallBlocks, LargerRequestsGoToTheCLibrary) {
  const SmallBlockCounts before = CountSmallBlocks(kSmallBlockLimit);
  void* block = AllocateSmallBlock(kSmallBlockLimit + 1);
  std::memset(block, 2, kSmallBlockLimit + 1);
  EXPECT_EQ(CountSmallBlocks(kSmallBlockLimit).live, before.live);
  EXPECT_EQ(CountSmallBlocks(kSmallBlockLimit + 1).live, 0u);
  FreeSmallBlock(block, kSmallBlockLimit + 1);
  FreeSmallBlock(nullptr, 24);
}

TEST(SmallBlocks, ObjectsDeletedThroughTheirBaseGiveBackTheirOwnSize) {
  const size_t small = CountSmallBlocks(sizeof(Small)).live;
  const size_t large = CountSmallBlocks(sizeof(Large)).live;
  CSharedObject* a = new Small;
  CSharedObject* b = new Large;
  EXPECT_EQ(CountSmallBlocks(sizeof(Small)).live, small + 1);
  EXPECT_EQ(CountSmallBlocks(sizeof(Large)).live, large + 1);
  CSharedObject* copy = b->Clone();
  CSharedObject::Release(a);
  CSharedObject::Release(b);
  CSharedObject::Release(copy);
  EXPECT_EQ(CountSmallBlocks(sizeof(Small)).live, small);
  EXPECT_EQ(CountSmallBlocks(sizeof(Large)).live, large);
}

#if SMALLBLOCKS_TEST_ASAN
constexpr uintptr_t kHide = 0x5A5A'A5A5'5A5A'A5A5u;

// Made and let go in a frame of its own, so that no copy of the pointer stays in the test's.
[[gnu::noinline]] uintptr_t MakeAndLoseASmallObject() {
  return reinterpret_cast<uintptr_t>(new Small) ^ kHide;
}

// Leaves the slab being carved with none of its blocks out, held by the pool.
[[gnu::noinline]] void MakeAndFreeASmallObject() {
  CSharedObject::Release(new Small);
}

// Overwrites the stack below the caller, where the frames of the calls before it were.
[[gnu::noinline]] void ClearDeadFrames() {
  volatile char bytes[16384];
  for (char& b : const_cast<char(&)[16384]>(bytes)) b = 0;
}

// In a process of its own (started afresh), where no stale copy of the pointer can hide
// the object: the leak check finds it, and finds nothing once it is released.
TEST(SmallBlocksDeathTest, APooledObjectNobodyHoldsIsReportedAsLeaked) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        MakeAndFreeASmallObject();
        const uintptr_t hidden = MakeAndLoseASmallObject();
        ClearDeadFrames();
        const int leaked = __lsan_do_recoverable_leak_check();
        CSharedObject::Release(reinterpret_cast<Small*>(hidden ^ kHide));
        const int afterwards = __lsan_do_recoverable_leak_check();
        std::_Exit(leaked && !afterwards ? 3 : 4);
      },
      ::testing::ExitedWithCode(3), "LeakSanitizer: detected memory leaks");
}

TEST(SmallBlocks, FreedAndUntouchedMemoryIsPoisoned) {
  ASSERT_EQ(CountSmallBlocks(24).live, 0u) << "the blocks are to come from a new slab";
  void* block = AllocateSmallBlock(24);
  void* anchor = AllocateSmallBlock(24);  // keeps the slab while block is back
  EXPECT_EQ(__asan_region_is_poisoned(block, 24), nullptr);
  // A block of the slab not handed out yet.
  EXPECT_TRUE(__asan_address_is_poisoned(static_cast<char*>(anchor) + 32 * 10));
  FreeSmallBlock(block, 24);
  for (size_t i = 0; i < 32; ++i)
    EXPECT_TRUE(__asan_address_is_poisoned(static_cast<char*>(block) + i)) << i;
  FreeSmallBlock(anchor, 24);
}

TEST(SmallBlocksDeathTest, AUseAfterFreeOfAPooledObjectIsReported) {
  EXPECT_DEATH(
      {
        auto* anchor = new Small;  // keeps the slab in the pool
        auto* object = new Small;
        CSharedObject::Release(object);
        // A stale pointer reads its field: the block is back in the pool, poisoned.
        volatile int value = object->value;
        (void)value;
        CSharedObject::Release(anchor);
      },
      "use-after-poison");
}

TEST(SmallBlocks, AFreedBlockIsNotHandedOutAgain) {
  void* anchor = AllocateSmallBlock(100);  // keeps the slab in the pool
  void* freed = AllocateSmallBlock(100);
  FreeSmallBlock(freed, 100);
  std::vector<void*> taken;
  for (int i = 0; i < 2000; ++i) taken.push_back(AllocateSmallBlock(100));
  EXPECT_EQ(std::count(taken.begin(), taken.end(), freed), 0);
  FreeAll(taken, 100);
  FreeSmallBlock(anchor, 100);
}

// Slabs whose blocks are all back, beside one a static still holds, are not leaks.
TEST(SmallBlocksDeathTest, SlabsOfFreedBlocksAreNotReportedAsLeaked) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        static void* held = nullptr;
        std::vector<void*> blocks;
        for (int i = 0; i < 3000; ++i) blocks.push_back(AllocateSmallBlock(72));
        held = blocks[1500];
        for (void* block : blocks)
          if (block != held) FreeSmallBlock(block, 72);
        blocks = {};
        ClearDeadFrames();
        std::_Exit(__lsan_do_recoverable_leak_check() == 0 && held ? 3 : 4);
      },
      ::testing::ExitedWithCode(3), "");
}
#endif

}  // namespace
}  // namespace foundation
