/*
 * Checks the pool functions through a fixture that makes a pool before each test and expects to
 * free it afterwards. The tests cover clearing and resizing, pointers and pools that are not live,
 * freeing a pool together with its blocks, and injected allocation failures. Faults and the error
 * handler outlast a single test, so TearDown resets both before it frees the pool. The handler
 * reports what it saw through two globals that the test body reads.
 */
#include "win/mempool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/platform.h"

namespace {

struct PoolTest : testing::Test {
  MEM_POOL pool = nullptr;
  void SetUp() override {
    pool = MemPoolInit(MEM_POOL_DEFAULT);
    ASSERT_NE(pool, nullptr);
  }
  void TearDown() override {
    platform::ClearFaults();
    MemSetErrorHandler(nullptr);
    // TearDown runs even when SetUp failed its assertion, and then there is no pool to free.
    if (pool) {
      EXPECT_TRUE(MemPoolFree(pool));
    }
  }
};

TEST_F(PoolTest, AllocateClearedResizeKeepsContentsAndSizes) {
  auto* a = static_cast<uint8_t*>(MemAllocPtr(pool, 100, MEM_ZEROINIT));
  ASSERT_NE(a, nullptr);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(a[i], 0);
  EXPECT_EQ(MemSizePtr(a), 100u);
  for (int i = 0; i < 100; ++i) a[i] = uint8_t(i + 1);
  auto* b = static_cast<uint8_t*>(MemReAllocPtr(a, 100000, MEM_ZEROINIT));
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(MemSizePtr(b), 100000u);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(b[i], i + 1);
  for (int i = 100; i < 100000; ++i) ASSERT_EQ(b[i], 0) << i;
  b = static_cast<uint8_t*>(MemReAllocPtr(b, 10, 0));
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(MemSizePtr(b), 10u);
  // Byte i was filled with i + 1, so the last byte kept after shrinking to 10 holds 10.
  EXPECT_EQ(b[9], 10);
  void* empty = MemAllocPtr(pool, 0, 0);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(MemSizePtr(empty), 0u);
  EXPECT_EQ(MemPoolCount(pool), 2u);
  EXPECT_TRUE(MemFreePtr(b));
  EXPECT_TRUE(MemFreePtr(empty));
  EXPECT_EQ(MemPoolCount(pool), 0u);
}

TEST_F(PoolTest, FreeReportsItsResultAndForeignPointersFailCleanly) {
  void* p = MemAllocPtr(pool, 16, 0);
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(MemFreePtr(p));
  EXPECT_FALSE(MemFreePtr(p));  // twice
  int local = 0;
  EXPECT_FALSE(MemFreePtr(&local));
  EXPECT_FALSE(MemFreePtr(nullptr));
  EXPECT_EQ(MemSizePtr(&local), DWORD(-1));
  EXPECT_EQ(MemReAllocPtr(&local, 8, 0), nullptr);
  // The address of a local serves as a pool that was never made; the call must refuse it without
  // reading it.
  EXPECT_EQ(MemAllocPtr(reinterpret_cast<MEM_POOL>(&local), 8, 0), nullptr);
  EXPECT_FALSE(MemPoolFree(reinterpret_cast<MEM_POOL>(&local)));
}

TEST_F(PoolTest, FreeingAPoolFreesItsBlocksButNotTheDefaultPool) {
  MEM_POOL other = MemPoolInit(MEM_POOL_DEFAULT);
  std::vector<void*> blocks;
  for (int i = 0; i < 10; ++i) blocks.push_back(MemAllocPtr(other, 64, 0));
  // A block in the fixture's pool shows that freeing the other pool leaves its neighbours alone.
  void* mine = MemAllocPtr(pool, 64, 0);
  EXPECT_TRUE(MemPoolFree(other));
  for (void* b : blocks) EXPECT_EQ(MemSizePtr(b), DWORD(-1));
  EXPECT_EQ(MemSizePtr(mine), 64u);
  MEM_POOL def = MemDefaultPool();
  ASSERT_NE(def, nullptr);
  EXPECT_EQ(MemDefaultPool(), def);
  EXPECT_FALSE(MemPoolFree(def));
  void* d = MemAllocPtr(def, 8, 0);
  EXPECT_TRUE(MemFreePtr(d));
}

int g_calls = 0;
WORD g_lastError = 0;
int RetryHandler(MEM_POOL, WORD error) {
  ++g_calls;
  g_lastError = error;
  return 1;
}

TEST_F(PoolTest, InjectedFailuresLeaveBlocksUnchangedAndReachTheHandler) {
  auto* p = static_cast<char*>(MemAllocPtr(pool, 8, 0));
  std::memcpy(p, "abcdefg", 8);
  // No handler is set yet, so one injected failure is enough to make the call fail: there is no
  // second try.
  platform::FailNth(platform::FAULT_POOL_ALLOC, 1);
  EXPECT_EQ(MemAllocPtr(pool, 8, 0), nullptr);
  platform::FailNth(platform::FAULT_POOL_ALLOC, 1);
  EXPECT_EQ(MemReAllocPtr(p, 4096, 0), nullptr);
  EXPECT_EQ(MemSizePtr(p), 8u);
  EXPECT_STREQ(p, "abcdefg");
  EXPECT_EQ(MemPoolCount(pool), 1u);
  // A handler that answers nonzero has the allocation tried once more.
  g_calls = 0;
  MemSetErrorHandler(RetryHandler);
  platform::FailNth(platform::FAULT_POOL_ALLOC, 1);
  void* q = MemAllocPtr(pool, 8, 0);
  EXPECT_NE(q, nullptr);
  EXPECT_EQ(g_calls, 1);
  EXPECT_EQ(g_lastError, MEM_OUT_OF_MEMORY);
  // A direct call returns the handler's own answer, the 1 from RetryHandler.
  EXPECT_EQ(_SHI_INVOKEERRORHANDLER1(pool, MEM_BAD_POINTER), 1);
  EXPECT_EQ(g_lastError, MEM_BAD_POINTER);
}

}  // namespace
