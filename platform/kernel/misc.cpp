// The clock, debugging output, the beep and the version answers of the kernel.
#include <cstdio>

#include "platform/platform.h"
#include "win/kernel.h"

namespace {
struct Beeps {
  uint32_t count = 0;
  uint16_t lastType = 0;
  void (*sink)(uint16_t type) = nullptr;
} g_beeps;

void (*g_debugSink)(const char* text) = nullptr;
}  // namespace

namespace platform {
uint32_t MessageBeepCount() {
  return g_beeps.count;
}
uint16_t LastMessageBeepType() {
  return g_beeps.lastType;
}
void SetMessageBeepSink(void (*sink)(uint16_t type)) {
  g_beeps.sink = sink;
}
void SetDebugOutputSink(void (*sink)(const char* text)) {
  g_debugSink = sink;
}
}  // namespace platform

DWORD GetTickCount(void) {
  return platform::ClockNow();
}
DWORD GetCurrentTime(void) {
  return platform::ClockNow();
}

void OutputDebugString(LPCSTR text) {
  if (!text) return;
  if (g_debugSink) g_debugSink(text);
  if (!platform::DebugOutputEnabled()) return;
  std::fputs(text, stderr);
  std::fflush(stderr);
}

// There is no debugger to stop in: the call is noted and the program goes on.
void DebugBreak(void) {
  platform::DebugLog("DebugBreak called");
}

void MessageBeep(UINT type) {
  ++g_beeps.count;
  g_beeps.lastType = type;
  if (g_beeps.sink) g_beeps.sink(type);
}

// Windows 3.10 (major version in the low byte) on DOS 6.22 (major version in the
// high byte of the high word).
DWORD GetVersion(void) {
  return 0x06160A03u;
}

DWORD GetWinFlags(void) {
  return WF_PMODE | WF_CPU386 | WF_ENHANCED | WF_80x87;
}
