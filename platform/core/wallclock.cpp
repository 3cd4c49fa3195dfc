// The wall clock behind DOS dates and times: the host's local time, or a time a
// test fixed that then moves on with the platform clock.
#include <time.h>

#include "platform/platform.h"

namespace platform {
namespace {

struct WallState {
  bool fixed = false;
  int64_t fixedSeconds = 0;  // the fixed time as seconds of a UTC calendar
  uint32_t fixedMs = 0;
  uint32_t clockAtFix = 0;
};

WallState& State() {
  static WallState s;
  return s;
}

WallTime FromTm(const tm& t, uint32_t ms) {
  WallTime w;
  w.year = uint16_t(t.tm_year + 1900);
  w.month = uint8_t(t.tm_mon + 1);
  w.day = uint8_t(t.tm_mday);
  w.dayOfWeek = uint8_t(t.tm_wday);
  w.hour = uint8_t(t.tm_hour);
  w.minute = uint8_t(t.tm_min);
  w.second = uint8_t(t.tm_sec);
  w.millisecond = uint16_t(ms);
  return w;
}

}  // namespace

WallTime WallClockNow() {
  WallState& s = State();
  tm t{};
  if (s.fixed) {
    // The calendar arithmetic is done in UTC so that no time-zone rule of the
    // host changes a fixed test time.
    uint64_t ms = uint64_t(s.fixedMs) + uint32_t(ClockNow() - s.clockAtFix);
    time_t secs = time_t(s.fixedSeconds + int64_t(ms / 1000));
    gmtime_r(&secs, &t);
    return FromTm(t, uint32_t(ms % 1000));
  }
  timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  time_t secs = ts.tv_sec;
  localtime_r(&secs, &t);
  return FromTm(t, uint32_t(ts.tv_nsec / 1000000));
}

void SetWallClockForTests(const WallTime& w) {
  tm t{};
  t.tm_year = w.year - 1900;
  t.tm_mon = w.month - 1;
  t.tm_mday = w.day;
  t.tm_hour = w.hour;
  t.tm_min = w.minute;
  t.tm_sec = w.second;
  WallState& s = State();
  s.fixed = true;
  s.fixedSeconds = int64_t(timegm(&t));
  s.fixedMs = w.millisecond % 1000;
  s.clockAtFix = ClockNow();
}

void ClearWallClockForTests() {
  State() = WallState{};
}

}  // namespace platform
