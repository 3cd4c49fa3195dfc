// Fault injection: the nth operation of a kind fails, once.
#include <gtest/gtest.h>

#include "platform/platform.h"

namespace {

// Arms a fault by kind and count, then asks operation by operation: the call that reaches the
// count fails, and the later one passes again.
TEST(Faults, NthOperationFailsOnce) {
  platform::FailNth(platform::FAULT_GLOBAL_ALLOC, 2);
  EXPECT_FALSE(platform::ShouldFail(platform::FAULT_GLOBAL_ALLOC));
  EXPECT_TRUE(platform::ShouldFail(platform::FAULT_GLOBAL_ALLOC));
  EXPECT_FALSE(platform::ShouldFail(platform::FAULT_GLOBAL_ALLOC));
}

TEST(Faults, EveryAskingOperationIsCounted) {
  const uint32_t before = platform::FaultPointsPassed(platform::FAULT_FILE_CLOSE);
  platform::FailNth(platform::FAULT_FILE_CLOSE, 1);
  EXPECT_TRUE(platform::ShouldFail(platform::FAULT_FILE_CLOSE));
  EXPECT_FALSE(platform::ShouldFail(platform::FAULT_FILE_CLOSE));
  // Both questions count, the failing one too; the earlier reading is the base, as the total need
  // not start at zero.
  EXPECT_EQ(platform::FaultPointsPassed(platform::FAULT_FILE_CLOSE), before + 2);
  // A kind out of range reads as zero.
  EXPECT_EQ(platform::FaultPointsPassed(platform::FaultKind(-1)), 0u);
}

}  // namespace
