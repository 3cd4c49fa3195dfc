#include <gtest/gtest.h>

#include <vector>

#include "platform/platform.h"
#include "win/windows.h"

namespace {

std::vector<UINT>& Fired() {
  static std::vector<UINT> fired;
  return fired;
}

void CALLBACK Record(UINT id, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
  Fired().push_back(UINT(user));
  if (user == 99) timeKillEvent(id);  // an event may end itself
}

// Moves the clock and lets the queue reach an idle point.
void RunClock(uint32_t ms) {
  MSG msg;
  for (uint32_t i = 0; i < ms; ++i) {
    platform::ClockAdvance(1);
    PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE);
  }
}

TEST(MultimediaTimers, PeriodicAndOneShotEventsRunOnTheClock) {
  Fired().clear();
  TIMECAPS caps{};
  ASSERT_EQ(timeGetDevCaps(&caps, sizeof caps), UINT(TIMERR_NOERROR));
  EXPECT_EQ(caps.wPeriodMin, 1u);
  EXPECT_EQ(timeBeginPeriod(caps.wPeriodMin), UINT(TIMERR_NOERROR));
  // The clock is read as it stands: when the queue finds nothing else to do it may move the
  // virtual clock on by itself, so the counts follow the time that passed, not the steps taken.
  const uint32_t start = platform::ClockNow();
  const UINT periodic = timeSetEvent(10, 1, &Record, 1, TIME_PERIODIC);
  const UINT once = timeSetEvent(15, 1, &Record, 2, TIME_ONESHOT);
  ASSERT_NE(timeSetEvent(5, 1, &Record, 99, TIME_PERIODIC), 0u);
  ASSERT_NE(periodic, 0u);
  ASSERT_NE(once, periodic);
  RunClock(35);
  const uint32_t passed = platform::ClockNow() - start;
  ASSERT_GE(passed, 35u);
  std::vector<UINT> ones, twos, selfs;
  for (UINT u : Fired()) (u == 1 ? ones : u == 2 ? twos : selfs).push_back(u);
  // (reading the clock may move it too: one period either way)
  EXPECT_NEAR(double(ones.size()), double(passed / 10), 1.0);
  EXPECT_EQ(twos.size(), 1u);
  EXPECT_EQ(selfs.size(), 1u);
  EXPECT_EQ(timeKillEvent(periodic), UINT(TIMERR_NOERROR));
  EXPECT_EQ(timeKillEvent(once), UINT(TIMERR_NOCANDO));  // a one-shot is gone once it ran
  const size_t before = Fired().size();
  RunClock(30);
  EXPECT_EQ(Fired().size(), before);
  EXPECT_EQ(timeEndPeriod(caps.wPeriodMin), UINT(TIMERR_NOERROR));
  EXPECT_EQ(timeEndPeriod(caps.wPeriodMin), UINT(TIMERR_NOCANDO));
  EXPECT_EQ(timeSetEvent(2000, 1, &Record, 0, TIME_PERIODIC), 0u);
}

}  // namespace
