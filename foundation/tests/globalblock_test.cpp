#include "foundation/globalblock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/platform.h"
#include "win/kernel.h"

namespace foundation {
namespace {

std::vector<uint8_t> Pattern(uint32_t size, uint8_t seed) {
  std::vector<uint8_t> bytes(size);
  for (uint32_t i = 0; i < size; ++i) bytes[i] = uint8_t(seed + i * 7);
  return bytes;
}

// Three appends of 40000 bytes: one block of 120000 with the sources in order, the second
// across the 64 KB mark.
TEST(GlobalBlockTarget, AppendsGrowOneBlockInOrder) {
  GlobalBlockTarget target;
  std::vector<uint8_t> expected;
  for (uint8_t seed : {1, 2, 3}) {
    const std::vector<uint8_t> piece = Pattern(40000, seed);
    EXPECT_EQ(AppendToGlobalBlock(target, piece.data(), 40000), 40000u);
    expected.insert(expected.end(), piece.begin(), piece.end());
  }
  ASSERT_TRUE(target.block);
  EXPECT_EQ(target.position, 120000u);
  EXPECT_GE(GlobalSize(target.block), 120000u);
  ASSERT_EQ(target.locked, GlobalLock(target.block));
  GlobalUnlock(target.block);
  EXPECT_EQ(std::memcmp(target.locked, expected.data(), expected.size()), 0);
  FreeGlobalBlockTarget(target);
  EXPECT_EQ(target.block, HGLOBAL(0));
  EXPECT_EQ(target.locked, nullptr);
  EXPECT_EQ(target.position, 0u);
}

// A block that cannot be had or grown: nothing copied, block and position as they were.
TEST(GlobalBlockTarget, AFailedAppendKeepsWhatWasCollected) {
  GlobalBlockTarget target;
  const std::vector<uint8_t> piece = Pattern(1000, 9);
  platform::FailNth(platform::FAULT_GLOBAL_ALLOC, 1);
  EXPECT_EQ(AppendToGlobalBlock(target, piece.data(), 1000), 0u);
  platform::ClearFaults();
  EXPECT_EQ(target.block, HGLOBAL(0));
  EXPECT_EQ(target.position, 0u);

  ASSERT_EQ(AppendToGlobalBlock(target, piece.data(), 1000), 1000u);
  const HGLOBAL block = target.block;
  const std::vector<uint8_t> big = Pattern(60000, 4);
  platform::FailNth(platform::FAULT_GLOBAL_ALLOC, 1);
  EXPECT_EQ(AppendToGlobalBlock(target, big.data(), 60000), 0u);
  platform::ClearFaults();
  EXPECT_EQ(target.block, block);
  EXPECT_EQ(target.position, 1000u);
  ASSERT_TRUE(target.locked);
  EXPECT_EQ(std::memcmp(target.locked, piece.data(), 1000), 0);
  // And the next append goes on after it.
  EXPECT_EQ(AppendToGlobalBlock(target, big.data(), 60000), 60000u);
  EXPECT_EQ(target.position, 61000u);
  EXPECT_EQ(std::memcmp(target.locked + 1000, big.data(), 60000), 0);
  // Nothing to append, or nothing to append from: 0 and no change.
  EXPECT_EQ(AppendToGlobalBlock(target, big.data(), 0), 0u);
  EXPECT_EQ(AppendToGlobalBlock(target, nullptr, 5), 0u);
  EXPECT_EQ(target.position, 61000u);
  FreeGlobalBlockTarget(target);
}

}  // namespace
}  // namespace foundation
