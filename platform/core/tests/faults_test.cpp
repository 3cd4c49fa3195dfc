// Fault injection: the nth operation of a kind fails, once.
#include <gtest/gtest.h>

#include "platform/platform.h"

namespace {

TEST(Faults, NthOperationFailsOnce) {
  platform::FailNth(platform::FAULT_GLOBAL_ALLOC, 2);
  EXPECT_FALSE(platform::ShouldFail(platform::FAULT_GLOBAL_ALLOC));
  EXPECT_TRUE(platform::ShouldFail(platform::FAULT_GLOBAL_ALLOC));
  EXPECT_FALSE(platform::ShouldFail(platform::FAULT_GLOBAL_ALLOC));
}

}  // namespace
