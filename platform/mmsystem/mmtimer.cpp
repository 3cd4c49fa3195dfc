// Multimedia timers over the program's one clock: every event is a deadline source of the
// queue, so its callback runs at an idle point when it falls due, and a virtual clock moves to
// it when nothing else is due.
#include <map>
#include <vector>

#include "platform/display.h"
#include "platform/platform.h"
#include "win/mmsystem.h"

namespace {

constexpr UINT kMinPeriod = 1;
constexpr UINT kMaxPeriod = 1000;
// A clock that has fallen far behind runs at most this many ticks of an event at once.
constexpr int kMaxCatchUp = 1000;

struct Event {
  UINT period;
  LPTIMECALLBACK callback;
  DWORD_PTR user;
  bool periodic;
  uint32_t due;
};

std::map<UINT, Event>& Events() {
  static std::map<UINT, Event> events;
  return events;
}
UINT g_nextId = 1;
std::map<UINT, int> g_periods;

bool NextDue(uint32_t* deadline) {
  bool any = false;
  for (const auto& [id, e] : Events())
    if (!any || int32_t(e.due - *deadline) < 0) {
      *deadline = e.due;
      any = true;
    }
  return any;
}

void RunDue() {
  std::vector<UINT> ids;
  for (const auto& [id, e] : Events()) ids.push_back(id);
  for (UINT id : ids) {
    for (int n = 0; n < kMaxCatchUp; ++n) {
      auto it = Events().find(id);
      if (it == Events().end() || int32_t(platform::ClockNow() - it->second.due) < 0) break;
      const Event e = it->second;
      if (e.periodic)
        it->second.due += e.period;
      else
        Events().erase(it);
      e.callback(id, 0, e.user, 0, 0);
      if (!e.periodic) break;
    }
  }
}

const platform::DeadlineSource kTimerSource{NextDue, RunDue};

}  // namespace

DWORD timeGetTime(void) {
  return platform::ClockNow();
}

UINT timeGetDevCaps(LPTIMECAPS caps, UINT size) {
  if (!caps || size < sizeof(TIMECAPS)) return TIMERR_NOCANDO;
  caps->wPeriodMin = kMinPeriod;
  caps->wPeriodMax = kMaxPeriod;
  return TIMERR_NOERROR;
}

UINT timeBeginPeriod(UINT period) {
  if (period < kMinPeriod || period > kMaxPeriod) return TIMERR_NOCANDO;
  ++g_periods[period];
  return TIMERR_NOERROR;
}

UINT timeEndPeriod(UINT period) {
  auto it = g_periods.find(period);
  if (it == g_periods.end()) return TIMERR_NOCANDO;
  if (--it->second == 0) g_periods.erase(it);
  return TIMERR_NOERROR;
}

UINT timeSetEvent(UINT delay, UINT resolution, LPTIMECALLBACK callback, DWORD_PTR user,
                  UINT flags) {
  (void)resolution;
  if (!callback || delay < kMinPeriod || delay > kMaxPeriod) return 0;
  if (Events().empty()) platform::AddDeadlineSource(&kTimerSource);
  UINT id = g_nextId++;
  if (id == 0) id = g_nextId++;
  Events()[id] =
      Event{delay, callback, user, (flags & TIME_PERIODIC) != 0, platform::ClockNow() + delay};
  return id;
}

UINT timeKillEvent(UINT id) {
  if (!Events().erase(id)) return TIMERR_NOCANDO;
  if (Events().empty()) platform::RemoveDeadlineSource(&kTimerSource);
  return TIMERR_NOERROR;
}
