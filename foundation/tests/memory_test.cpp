/*
 * Checks the memory helpers: pool blocks, overlapping moves and fills, copies of global blocks,
 * and a buffer that grows in steps. Allocation failures are produced on demand by arming a fault
 * for the next allocation and clearing it afterwards, which shows that a failed call leaves the
 * old block and its contents usable. The buffer tests share a fixture whose element size and step
 * determine the capacities and byte counts they expect.
 */
#include "foundation/memory.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/platform.h"
#include "win/kernel.h"

namespace foundation {
namespace {

TEST(MemBlock, NullRules) {
  EXPECT_EQ(AllocMemBlock(0), nullptr);
  EXPECT_EQ(FreeMemBlock(nullptr), 1);
  void* p = ReallocMemBlock(nullptr, 10);
  ASSERT_NE(p, nullptr);
  std::memcpy(p, "abcdefghij", 10);
  void* q = ReallocMemBlock(p, 100000);
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(std::memcmp(q, "abcdefghij", 10), 0);
  // A failed resize keeps the old block.
  platform::FailNth(platform::FAULT_POOL_ALLOC, 1);
  // Null here does not mean the block is gone, so the result must not overwrite the only pointer
  // to it. The same holds for size 0 below, which does not free the block.
  EXPECT_EQ(ReallocMemBlock(q, 200000), nullptr);
  platform::ClearFaults();
  EXPECT_EQ(std::memcmp(q, "abcdefghij", 10), 0);
  EXPECT_EQ(ReallocMemBlock(q, 0), nullptr);
  EXPECT_EQ(std::memcmp(q, "abcdefghij", 10), 0);
  EXPECT_EQ(FreeMemBlock(q), 1);
  int local = 0;
  EXPECT_EQ(FreeMemBlock(&local), 0);  // not a block of the pool
  platform::FailNth(platform::FAULT_POOL_ALLOC, 1);
  EXPECT_EQ(AllocMemBlock(16), nullptr);
  platform::ClearFaults();
}

TEST(MemBlock, MoveAndFillOverlapSafely) {
  struct Case {
    int from, to;
    const char* expected;
  };
  // Five bytes are moved within one block. For 0 to 2, a plain forward byte copy would read bytes
  // it had already overwritten and give "abababahij"; for 2 to 0, a backward copy would fail in
  // the same way.
  const Case cases[] = {{0, 2, "ababcdehij"}, {2, 0, "cdefgfghij"}, {1, 1, "abcdefghij"}};
  for (const Case& c : cases) {
    char block[11] = "abcdefghij";
    EXPECT_EQ(MoveFarMemory(block + c.to, block + c.from, 5), block + c.to);
    EXPECT_STREQ(block, c.expected);
  }
  char block[8] = "abcdefg";
  EXPECT_EQ(FillFarMemory(block + 1, 'z', 5), block + 1);
  EXPECT_STREQ(block, "azzzzzg");
  // With a count of 0 the source is not read and may be null.
  EXPECT_EQ(MoveFarMemory(block, nullptr, 0), block);
}

TEST(MemBlock, GetLongAtReadsAnyAlignment) {
  const uint8_t bytes[7] = {0xFF, 0x78, 0x56, 0x34, 0x12, 0xEF, 0xFF};
  // The low byte comes first: 78 56 34 12 is 0x12345678. The next read starts at offset 3 and ends
  // exactly at the array's last byte.
  EXPECT_EQ(GetLongAt(bytes + 1), 0x12345678);
  EXPECT_EQ(GetLongAt(bytes + 3), int32_t(0xFFEF1234));
  EXPECT_EQ(GetLongAt(nullptr), 0);
}

TEST(MemBlock, DuplicateGlobalBlock) {
  const HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 5);
  std::memcpy(GlobalLock(h), "hello", 5);
  GlobalUnlock(h);
  const HGLOBAL copy = DuplicateGlobalBlock(h, GMEM_MOVEABLE | GMEM_DDESHARE);
  ASSERT_NE(copy, 0);
  EXPECT_NE(copy, h);
  EXPECT_EQ(GlobalSize(copy), 5u);
  EXPECT_EQ(std::memcmp(GlobalLock(copy), "hello", 5), 0);
  GlobalUnlock(copy);
  // Both handles must come back unlocked, the source as well as the copy.
  EXPECT_EQ(GlobalFlags(copy) & GMEM_LOCKCOUNT, 0);
  EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 0);
  platform::FailNth(platform::FAULT_GLOBAL_ALLOC, 1);
  EXPECT_EQ(DuplicateGlobalBlock(h, GMEM_MOVEABLE), 0);
  platform::ClearFaults();
  EXPECT_EQ(DuplicateGlobalBlock(0, GMEM_MOVEABLE), 0);
  GlobalFree(copy);
  GlobalFree(h);
}

// Eight bytes, on which the sizes below depend: 16 elements are 128 bytes, and 65535 / 8 is 8191.
struct Element {
  uint32_t a, b;
};

class GrowBufferTest : public testing::Test {
 protected:
  void SetUp() override { InitGrowBuffer(&m_buffer, sizeof(Element), 16, GMEM_MOVEABLE); }
  void TearDown() override { FreeGrowBuffer(&m_buffer); }
  // The word struct is needed because the function GrowBuffer has the same name and hides the
  // type.
  struct GrowBuffer m_buffer;
};

TEST_F(GrowBufferTest, GrowsByTheStepUpToOneSegment) {
  EXPECT_EQ(GetBufferElement(&m_buffer, 0), nullptr);
  // Sixteen elements fill the first step; the seventeenth makes the buffer grow to 32.
  for (uint32_t i = 0; i < 17; ++i) {
    const Element e = {i, ~i};
    ASSERT_TRUE(AppendBufferElement(&m_buffer, &e));
    if (i == 0) {
      EXPECT_EQ(m_buffer.capacity, 16);
      // GlobalHandle returns the handle in its low word.
      EXPECT_EQ(GlobalSize(LOWORD(GlobalHandle(m_buffer.data))), 128u);
    }
  }
  EXPECT_EQ(m_buffer.capacity, 32);
  EXPECT_EQ(m_buffer.count, 17);
  const auto* e = static_cast<const Element*>(GetBufferElement(&m_buffer, 16));
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->a, 16u);
  EXPECT_EQ(GetBufferElement(&m_buffer, 17), nullptr);

  // The growth is cut at 65535 / 8 = 8191 elements; beyond that nothing is added.
  EXPECT_TRUE(GrowBuffer(&m_buffer, 8190));
  EXPECT_EQ(m_buffer.capacity, 8190);
  // A whole step from 8190 would give 8206, so the growth is cut to 8191.
  EXPECT_TRUE(GrowBuffer(&m_buffer, 8191));
  EXPECT_EQ(m_buffer.capacity, 8191);
  EXPECT_FALSE(GrowBuffer(&m_buffer, 8192));
  // Set by hand, so that the buffer counts as full without thousands of appends.
  m_buffer.count = 8191;
  const Element x = {1, 2};
  EXPECT_FALSE(AppendBufferElement(&m_buffer, &x));
  EXPECT_EQ(m_buffer.count, 8191);
  // The result is the number of bytes released.
  EXPECT_EQ(FreeGrowBuffer(&m_buffer), 8191u * 8);
  EXPECT_EQ(m_buffer.data, nullptr);
  EXPECT_EQ(m_buffer.capacity, 0);
}

TEST_F(GrowBufferTest, FailuresKeepTheOldBlock) {
  const Element e = {7, 8};
  ASSERT_TRUE(AppendBufferElement(&m_buffer, &e));
  void* before = m_buffer.data;
  platform::FailNth(platform::FAULT_GLOBAL_ALLOC, 1);
  EXPECT_FALSE(SetGrowBufferCapacity(&m_buffer, 1000));
  platform::ClearFaults();
  EXPECT_EQ(m_buffer.capacity, 16);
  EXPECT_NE(m_buffer.data, nullptr);
  EXPECT_EQ(static_cast<const Element*>(GetBufferElement(&m_buffer, 0))->a, 7u);
  (void)before;
  EXPECT_FALSE(AppendBufferElement(&m_buffer, nullptr));
  EXPECT_EQ(m_buffer.count, 1);
}

TEST_F(GrowBufferTest, ShrinkingDropsElementsPastTheEnd) {
  for (uint32_t i = 0; i < 10; ++i) {
    const Element e = {i, i};
    ASSERT_TRUE(AppendBufferElement(&m_buffer, &e));
  }
  EXPECT_TRUE(SetGrowBufferCapacity(&m_buffer, 4));
  // The count is cut down to the new capacity, so the elements from index 4 on are lost.
  EXPECT_EQ(m_buffer.count, 4);
  EXPECT_EQ(GetBufferElement(&m_buffer, 4), nullptr);
  EXPECT_EQ(static_cast<const Element*>(GetBufferElement(&m_buffer, 3))->a, 3u);
  EXPECT_TRUE(SetGrowBufferCapacity(&m_buffer, 0));
  EXPECT_EQ(m_buffer.data, nullptr);
  EXPECT_EQ(m_buffer.count, 0);
}

TEST(GrowBufferEdges, EmptyAndZeroSizedBuffers) {
  struct GrowBuffer b;
  InitGrowBuffer(&b, 8, 16, GMEM_MOVEABLE);
  EXPECT_EQ(FreeGrowBuffer(&b), 0u);
  EXPECT_EQ(b.data, nullptr);
  EXPECT_TRUE(GrowBuffer(&b, 0));
  // Setting the buffer up again is fine here because it holds no block; one it held would be lost
  // without FreeGrowBuffer.
  InitGrowBuffer(&b, 0, 16, GMEM_MOVEABLE);  // no element size: nothing fits
  const char c = 0;
  EXPECT_FALSE(AppendBufferElement(&b, &c));
  EXPECT_FALSE(SetGrowBufferCapacity(&b, 4));
  InitGrowBuffer(&b, 1, 0, GMEM_MOVEABLE);  // step 0 still grows by what is missing
  EXPECT_TRUE(AppendBufferElement(&b, &c));
  EXPECT_EQ(b.capacity, 1);
  EXPECT_EQ(FreeGrowBuffer(&b), 1u);
}

}  // namespace
}  // namespace foundation
