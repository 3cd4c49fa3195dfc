// The one clock: virtual in tests, moving only when advanced or polled.
#include <gtest/gtest.h>

#include "platform/platform.h"

namespace {

TEST(Clock, VirtualClockMovesOnlyWhenAdvanced) {
  ASSERT_TRUE(platform::ClockIsVirtual());
  uint32_t t0 = platform::ClockNow();
  platform::ClockAdvance(1000);
  EXPECT_EQ(platform::ClockNow() - t0, 1000u);
}

TEST(Clock, BusyWaitingOnTheTickCountEnds) {
  uint32_t t0 = platform::ClockNow();
  int reads = 0;
  while (platform::ClockNow() - t0 < 50 && reads < 100000) ++reads;
  EXPECT_LT(reads, 100000);
}

}  // namespace
