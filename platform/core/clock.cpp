// One clock for every time source of the platform.
#include <time.h>

#include <cstdlib>

#include "platform/platform.h"

namespace platform {
namespace {

// A virtual clock starts far from zero, since a time of 0 means "never" to the
// double-click and timer code.
constexpr uint32_t kVirtualStart = 0x01000000;
// Reads in a row, with no other activity, after which a busy-waiting loop is
// assumed and the virtual clock moves by a millisecond per read.
constexpr int kIdleReads = 64;

struct ClockState {
  bool initialised = false;
  bool isVirtual = false;
  uint32_t virtualNow = kVirtualStart;
  int readsWithoutActivity = 0;
};

ClockState& State() {
  static ClockState s;
  if (!s.initialised) {
    s.initialised = true;
    const char* t = std::getenv("INKSTRA_TEST");
    s.isVirtual = t && *t == '1';
  }
  return s;
}

}  // namespace

uint32_t ClockNow() {
  ClockState& s = State();
  if (s.isVirtual) {
    if (++s.readsWithoutActivity > kIdleReads) ++s.virtualNow;
    return s.virtualNow;
  }
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  uint64_t ms = uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec) / 1000000u;
  return uint32_t(ms);
}

bool ClockIsVirtual() {
  return State().isVirtual;
}

void ClockSetVirtual(bool on) {
  ClockState& s = State();
  s.isVirtual = on;
  s.readsWithoutActivity = 0;
}

void ClockAdvance(uint32_t ms) {
  ClockState& s = State();
  s.virtualNow += ms;
  s.readsWithoutActivity = 0;
}

void ClockNoteActivity() {
  State().readsWithoutActivity = 0;
}

}  // namespace platform
