/*
 * Tests small kernel calls against the platform's test hooks: the tick count, the version and mode
 * flags, message beeps and debug output. Tick and beep counts are compared as differences from a
 * value read at the start, so the tests don't rely on where the process began. The debug test sets
 * its environment variable only for the loud half, and the beep test takes its sink away before it
 * checks results.
 */
#include <gtest/gtest.h>

#include "platform/platform.h"
#include "win/windows.h"

namespace {

TEST(KernelMisc, TickCountFollowsTheVirtualClock) {
  DWORD before = GetTickCount();
  EXPECT_EQ(GetCurrentTime(), before);
  platform::ClockAdvance(1000);
  EXPECT_EQ(GetTickCount() - before, 1000u);
}

TEST(KernelMisc, VersionAndFlagsDescribeEnhancedMode) {
  DWORD v = GetVersion();
  EXPECT_EQ(LOBYTE(LOWORD(v)), 3);  // Windows 3.10
  EXPECT_EQ(HIBYTE(LOWORD(v)), 10);
  EXPECT_EQ(HIBYTE(HIWORD(v)), 6);  // DOS 6.22
  EXPECT_EQ(LOBYTE(HIWORD(v)), 22);
  DWORD f = GetWinFlags();
  EXPECT_EQ(f & (WF_PMODE | WF_CPU386 | WF_ENHANCED | WF_80x87),
            DWORD(WF_PMODE | WF_CPU386 | WF_ENHANCED | WF_80x87));
  EXPECT_EQ(f & (WF_STANDARD | WF_CPU286), 0u);
}

uint16_t g_rung = 0;

TEST(KernelMisc, BeepsAreCountedAndReachTheSink) {
  uint32_t before = platform::MessageBeepCount();
  // Storing type + 1 keeps a beep of type 0 apart from the initial 0; the last beep, 0x30, leaves
  // 0x31.
  platform::SetMessageBeepSink([](uint16_t type) { g_rung = uint16_t(type + 1); });
  MessageBeep(0);
  MessageBeep(0x30);
  platform::SetMessageBeepSink(nullptr);
  EXPECT_EQ(platform::MessageBeepCount() - before, 2u);
  EXPECT_EQ(platform::LastMessageBeepType(), 0x30);
  EXPECT_EQ(g_rung, 0x31);
}

TEST(KernelMisc, DebugOutputGoesToStandardErrorOnlyWhenAsked) {
  ::unsetenv("INKSTRA_DEBUG");
  testing::internal::CaptureStderr();
  OutputDebugString("quiet\n");
  OutputDebugString(nullptr);
  DebugBreak();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  ::setenv("INKSTRA_DEBUG", "1", 1);
  testing::internal::CaptureStderr();
  OutputDebugString("loud\n");
  DebugBreak();  // logs and returns
  std::string err = testing::internal::GetCapturedStderr();
  ::unsetenv("INKSTRA_DEBUG");
  EXPECT_EQ(err.substr(0, 5), "loud\n");
  EXPECT_NE(err.find("DebugBreak"), std::string::npos);
}

}  // namespace
