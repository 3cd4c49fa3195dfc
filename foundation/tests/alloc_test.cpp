/*
 * Checks how the allocation helpers behave when memory runs out. The tests arm a fault with
 * FailNth, watch which call fails and what it leaves behind, and clear the faults at the end so
 * that none carries over into the next test. A fault fires once and later allocations succeed, so
 * it is armed again before each further failure.
 */
#include "foundation/alloc.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace foundation {
namespace {

struct Counted {
  explicit Counted(int v) : value(v) {}
  int value;
};

// A constructor that needs memory of its own and finds none.
struct Greedy {
  Greedy() { throw std::bad_alloc(); }
};

// Armed with 2, the first object is made, the second comes back null and the third is made again.
// Greedy then fails with no fault pending: a bad_alloc from the constructor also turns into null.
TEST(Alloc, FaultInjectionFailsTheNthAllocation) {
  platform::FailNth(platform::FAULT_POOL_ALLOC, 2);
  std::unique_ptr<Counted> first = TryNew<Counted>(1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->value, 1);
  EXPECT_EQ(TryNew<Counted>(2), nullptr);
  EXPECT_NE(TryNew<Counted>(3), nullptr);
  EXPECT_EQ(TryNew<Greedy>(), nullptr);
  platform::FailNth(platform::FAULT_POOL_ALLOC, 1);
  EXPECT_EQ(TryNewArray<int>(4), nullptr);
  std::unique_ptr<int[]> zeros = TryNewArray<int>(4);
  ASSERT_NE(zeros, nullptr);
  EXPECT_EQ(zeros[3], 0);
  EXPECT_EQ(TryNewArray<int>(0), nullptr);
  platform::ClearFaults();
}

// Only what really allocates counts: an append into free capacity leaves the fault armed.
TEST(Alloc, VectorsChangeOnlyWhenTheyCan) {
  std::vector<int> v;
  ASSERT_TRUE(TryReserve(v, 2));
  platform::FailNth(platform::FAULT_POOL_ALLOC, 1);
  EXPECT_TRUE(TryAppend(v, 1));
  EXPECT_TRUE(TryAppend(v, 2));
  // The reserved room for two is used up, so this append has to grow and meets the fault the first
  // two left armed.
  EXPECT_FALSE(TryAppend(v, 3));
  EXPECT_EQ(v, (std::vector<int>{1, 2}));
  platform::FailNth(platform::FAULT_POOL_ALLOC, 1);
  EXPECT_FALSE(TryResize(v, 100));
  EXPECT_EQ(v.size(), 2u);
  EXPECT_TRUE(TryResize(v, 5));
  EXPECT_EQ(v, (std::vector<int>{1, 2, 0, 0, 0}));
  EXPECT_TRUE(TryReserve(v, 3));  // room already there
  platform::ClearFaults();
}

TEST(Alloc, BlocksAndCompoundAllocations) {
  void* block = TryRealloc(nullptr, 8);
  ASSERT_NE(block, nullptr);
  // Seven letters and the terminating zero fill the 8 bytes exactly, so the block can be compared
  // as a string below.
  std::memcpy(block, "abcdefg", 8);
  platform::FailNth(platform::FAULT_POOL_ALLOC, 1);
  EXPECT_EQ(TryRealloc(block, 1 << 20), nullptr);
  EXPECT_STREQ(static_cast<char*>(block), "abcdefg");  // the old block is untouched
  FreePointerSlot(block);
  EXPECT_EQ(block, nullptr);
  FreePointerSlot(block);  // an empty slot: nothing

  std::string text;
  EXPECT_TRUE(TryAllocate([&] { text = std::string(100, 'x'); }));
  EXPECT_EQ(text.size(), 100u);
  bool ran = false;
  // The armed fault fails TryAllocate before the callable runs, so ran stays false; a bad_alloc
  // thrown inside the callable gives false too.
  platform::FailNth(platform::FAULT_POOL_ALLOC, 1);
  EXPECT_FALSE(TryAllocate([&] { ran = true; }));
  EXPECT_FALSE(ran);
  EXPECT_FALSE(TryAllocate([] { throw std::bad_alloc(); }));
  platform::ClearFaults();
}

}  // namespace
}  // namespace foundation
