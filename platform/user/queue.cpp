// The message queue: posted messages, input, WM_PAINT and WM_TIMER in the
// order Windows gives them; sending; timers; hooks; and waiting on the clock.
//
// WM_PAINT and WM_TIMER are never queued: they are made when the queue holds
// nothing else and a window needs painting or a timer is due, so neither can
// pile up. A virtual clock (tests) moves only when the queue is idle: to the
// next deadline, or, with nothing scheduled at all, the wait fails the test.
#include <poll.h>
#include <signal.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>

#include "platform/display.h"
#include "platform/user/internal.h"
#include "win/kernel.h"

namespace platform::user {
// Feeds the program's message loop and carries messages to window procedures. GetMessage and
// PeekMessage go through Fetch, which looks at posted messages, the quit flag, input, painting and
// timers in that order; when it finds nothing, GetMessage sleeps in WaitForWork and looks again.
// SendMessage passes the queue by and calls the procedure at once, while PostMessage appends to
// it. Timers, hooks and the registered sources sit in shared tables, and their deadlines are times
// on a 32-bit millisecond clock that may wrap around.
uint8_t KeyboardChar(uint16_t vk);

namespace {

// Windows' queue held a handful of messages; this one is larger, but
// bounded, so that a runaway poster fails instead of eating memory.
constexpr size_t kMaxPosted = 8192;
// Nested sends deeper than this fail with 0 instead of overflowing the stack.
constexpr int kMaxSendDepth = 200;
// SetTimer returns 0 once this many are set.
constexpr size_t kMaxTimers = 1024;

std::deque<MSG> s_posted;
// Quitting is a flag, not a queued message, so WM_QUIT comes after the posted messages, and
// several PostQuitMessage calls make one WM_QUIT with the latest code.
bool s_quit = false;
int s_quitCode = 0;
int s_sendDepth = 0;
// The message last taken from the queue, which GetMessageTime and GetMessagePos report on.
MSG s_current{};

struct Timer {
  HWND hwnd;
  UINT id;
  UINT elapse;
  // The absolute clock time of the next tick, to be compared through a signed difference only.
  uint32_t due;
  TIMERPROC proc;
};
std::vector<Timer> s_timers;
// Timers without a window take their ids from 0x7F00 to 0x7FFF, going round.
UINT s_nextFreeTimerId = 0x7F00;

struct Hook {
  HHOOK handle;
  int type;
  HOOKPROC proc;
  // A hook taken out while a hook procedure runs is only marked, and erased by PurgeHooks later.
  bool removed;
};
std::vector<Hook> s_hooks;  // newest first
uint32_t s_nextHook = 0x00010001;
// How many hook procedures are on the stack now, nested ones included.
int s_hookCalls = 0;

// The sources belong to whoever registers them and must outlive their registration.
std::vector<const DeadlineSource*> s_sources;
std::vector<const OutsideSource*> s_outside;

void (*s_starvation)(const char*) = nullptr;

// Set from a signal handler, which may do little more than write such a flag; Fetch acts on it
// later.
volatile sig_atomic_t s_endRequested = 0;
// Makes EndSession skip the question whether the windows agree.
volatile sig_atomic_t s_endForced = 0;
SessionExitFn s_sessionExit = nullptr;

void OnEndSignal(int) {
  s_endRequested = 1;
}

// People end the program with SIGTERM or SIGHUP too; tests, on the virtual
// clock, keep the default so that a stuck test can still be stopped.
void InstallSessionSignals() {
  static bool installed = false;
  // Under a virtual clock installed stays false, so a later call on the real clock still sets the
  // handlers.
  if (installed || ClockIsVirtual()) return;
  installed = true;
  struct sigaction sa {};
  sa.sa_handler = OnEndSignal;
  sigemptyset(&sa.sa_mask);
  // No flags are set, so a signal cuts a sleep in nanosleep short and the request is soon seen.
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGHUP, &sa, nullptr);
}

bool Due(uint32_t due, uint32_t now) {
  // The signed difference survives the clock's wrap: due at 0xFFFFFFF0 and now at 0x00000010
  // differ by 32, so it is due. This holds for times less than 2^31 ms apart, about 24 days.
  return int32_t(now - due) >= 0;
}

bool MatchFilter(HWND filter, HWND hwnd, UINT first, UINT last, UINT msg) {
  if (filter && filter != hwnd) return false;
  // A range of 0 to 0 means every message. A message without a window passes only when no window
  // filter is given.
  if (first == 0 && last == 0) return true;
  return msg >= first && msg <= last;
}

void PurgeHooks() {
  // Erasing waits until no hook procedure runs, so that a hook which removed itself can still be
  // found by CallNextHookEx.
  if (s_hookCalls) return;
  s_hooks.erase(
      std::remove_if(s_hooks.begin(), s_hooks.end(), [](const Hook& h) { return h.removed; }),
      s_hooks.end());
}

// Runs only the first live hook of the type from index on. Older ones get their turn when that
// procedure calls CallNextHookEx.
LRESULT RunHookFrom(size_t index, int type, int code, WPARAM wp, LPARAM lp) {
  for (size_t i = index; i < s_hooks.size(); ++i) {
    // A copy, since the procedure may install another hook and so move the vector's contents.
    Hook h = s_hooks[i];
    if (h.removed || h.type != type) continue;
    ++s_hookCalls;
    LRESULT r = h.proc(code, wp, lp);
    --s_hookCalls;
    PurgeHooks();
    return r;
  }
  return 0;
}

bool TakeTimer(MSG& msg, HWND filter, UINT first, UINT last, bool remove) {
  if (!(first == 0 && last == 0) && !(WM_TIMER >= first && WM_TIMER <= last)) return false;
  uint32_t now = ClockNow();
  Timer* best = nullptr;
  for (Timer& t : s_timers) {
    if (!Due(t.due, now)) continue;
    if (filter && t.hwnd != filter) continue;
    // The most overdue timer wins; on a tie, the one set earlier.
    if (!best || int32_t(t.due - best->due) < 0) best = &t;
  }
  if (!best) return false;
  msg = MSG{best->hwnd, WM_TIMER, WPARAM(best->id), LPARAM(best->proc), now, POINT{0, 0}};
  GetCursorPos(&msg.pt);
  // Counted from now, not from the missed time, so ticks do not pile up: with an elapse of 100, a
  // timer due at 1000 but taken at 1350 is next due at 1450. A mere peek leaves it due.
  if (remove) best->due = now + best->elapse;
  return true;
}

void DefaultStarvation(const char* why) {
  fprintf(stderr,
          "USER: the message loop waits with nothing scheduled (%s); on the virtual clock this "
          "would never end.\n",
          why ? why : "WaitMessage");
  fflush(stderr);
  std::abort();
}

// The earliest time among timers and sources. The value means something only when the result is
// true.
bool NextDeadline(uint32_t* deadline) {
  bool any = false;
  uint32_t best = NextTimerDeadline(&any);
  for (const DeadlineSource* s : s_sources) {
    uint32_t d;
    if (s->next && s->next(&d)) {
      if (!any || int32_t(d - best) < 0) best = d;
      any = true;
    }
  }
  *deadline = best;
  return any;
}

void RunDeadlineSources() {
  // A source's run may add or remove sources, so the loop goes over a copy.
  auto copy = s_sources;
  uint32_t now = ClockNow();
  for (const DeadlineSource* s : copy) {
    uint32_t d;
    if (s->next && s->next(&d) && Due(d, now) && s->run) s->run();
  }
}

// One look at everything in the queue's order: posted messages, input, paint,
// timers.
bool Fetch(MSG& msg, HWND filter, UINT first, UINT last, bool remove) {
  InstallSessionSignals();
  for (;;) {
    ClockNoteActivity();
    if (s_endRequested) {
      // EndSession returns only when a window refuses; the flag is cleared first so that one
      // request asks once.
      s_endRequested = 0;
      EndSession();
    }
    RunDeadlineSources();
    for (auto it = s_posted.begin(); it != s_posted.end(); ++it) {
      // Messages that do not match stay in place, and their order is kept.
      if (!MatchFilter(filter, it->hwnd, first, last, it->message)) continue;
      msg = *it;
      if (remove) s_posted.erase(it);
      return true;
    }
    if (s_quit && (filter == 0) && MatchFilter(0, 0, first, last, WM_QUIT)) {
      msg = MSG{0, WM_QUIT, WPARAM(s_quitCode), 0, ClockNow(), POINT{0, 0}};
      if (remove) s_quit = false;
      return true;
    }
    Display().Poll();
    bool consumed = false;
    if (TakeInput(msg, filter, first, last, remove, &consumed)) return true;
    // Input was used up without giving a message, and handling it may have posted some, so the
    // look starts again from the top.
    if (consumed) continue;
    if ((first == 0 && last == 0) || (WM_PAINT >= first && WM_PAINT <= last)) {
      if (Window* w = FindPaintWindow(filter)) {
        msg = MSG{w->handle, WM_PAINT, 0, 0, ClockNow(), POINT{0, 0}};
        GetCursorPos(&msg.pt);
        // Nothing is removed here whatever remove says: WM_PAINT comes back until the window's
        // update region is cleared.
        return true;
      }
    }
    if (TakeTimer(msg, filter, first, last, remove)) return true;
    return false;
  }
}

bool OutsideWaiting() {
  for (const OutsideSource* s : s_outside)
    if (s->waiting && s->waiting()) return true;
  return false;
}

// Serves the outside sources, waiting up to timeoutMs for the first; true when
// anything arrived.
bool ServeOutside(int timeoutMs) {
  bool served = false;
  auto copy = s_outside;
  // Serving one source may remove another, so each is checked against the live list before it is
  // touched.
  for (const OutsideSource* s : copy)
    if (std::find(s_outside.begin(), s_outside.end(), s) != s_outside.end() && s->waiting &&
        s->waiting() && s->serve) {
      // The call stands before the ||, so later sources are served even after one has succeeded.
      // Only the first may wait; the rest get a timeout of 0.
      served = s->serve(timeoutMs) || served;
      timeoutMs = 0;
    }
  return served;
}

bool AnythingDue() {
  uint32_t d;
  return NextDeadline(&d) && Due(d, ClockNow());
}

}  // namespace

int SendDepth() {
  return s_sendDepth;
}

LRESULT Send(Window* w, UINT msg, WPARAM wp, LPARAM lp) {
  if (!w || w->dead) return 0;
  // Returns before the counter goes up, so every increment has its decrement.
  if (s_sendDepth >= kMaxSendDepth) {
    DebugLog("USER: SendMessage nested too deeply (message 0x%04X); it fails", msg);
    return 0;
  }
  // Kept because the hook may destroy the window; the handle then tells whether w may still be
  // used.
  HWND hwnd = w->handle;
  ++s_sendDepth;
  if (HasHook(WH_CALLWNDPROC)) {
    CWPSTRUCT cwp{lp, wp, msg, hwnd};
    CallHook(WH_CALLWNDPROC, HC_ACTION, 0, LPARAM(&cwp));
    if (!Win(hwnd)) {
      --s_sendDepth;
      return 0;
    }
  }
  LRESULT r = CallProc(w, w->proc, msg, wp, lp);
  --s_sendDepth;
  return r;
}

LRESULT SendH(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  return Send(Win(hwnd), msg, wp, lp);
}

// Fails only when the queue is full. The window handle is not checked here; PostMessage does that.
bool Post(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (s_posted.size() >= kMaxPosted) return false;
  MSG m{hwnd, msg, wp, lp, ClockNow(), POINT{0, 0}};
  GetCursorPos(&m.pt);
  s_posted.push_back(m);
  return true;
}

// The match is exact, so a handle of 0 would drop the timers without a window.
void KillWindowTimers(HWND hwnd) {
  s_timers.erase(std::remove_if(s_timers.begin(), s_timers.end(),
                                [&](const Timer& t) { return t.hwnd == hwnd; }),
                 s_timers.end());
}

void RemoveWindowMessages(HWND hwnd) {
  s_posted.erase(std::remove_if(s_posted.begin(), s_posted.end(),
                                [&](const MSG& m) { return m.hwnd == hwnd; }),
                 s_posted.end());
}

uint32_t NextTimerDeadline(bool* any) {
  *any = false;
  uint32_t best = 0;
  for (const Timer& t : s_timers) {
    // The first timer is taken whatever its value, since a best of 0 could itself be a valid time.
    if (!*any || int32_t(t.due - best) < 0) best = t.due;
    *any = true;
  }
  return best;
}

LRESULT CallHook(int type, int code, WPARAM wp, LPARAM lp) {
  return RunHookFrom(0, type, code, wp, lp);
}

bool HasHook(int type) {
  for (const Hook& h : s_hooks)
    if (!h.removed && h.type == type) return true;
  return false;
}

// Sleeps until something may have happened, not until a message is there, so callers must look
// again afterwards.
void WaitForWork(const char* why) {
  ClockNoteActivity();
  DisplayBackend& display = Display();
  // What has been drawn is shown before the sleep, or it would stay unseen until the next message.
  display.Present();
  uint32_t deadline = 0;
  bool any = NextDeadline(&deadline);
  uint32_t now = ClockNow();
  if (any && Due(deadline, now)) return;
  // -1 means no deadline, hence no limit. The cap keeps the conversion to int positive.
  int timeout = any ? int(std::min<uint32_t>(deadline - now, 0x7FFFFFFF)) : -1;
  // An owner of the session's clipboard wakes to answer the program's other processes.
  const bool outside = OutsideWaiting();
  const bool serve = (!ClockIsVirtual() && SessionClipboardWaiting()) || outside;
  // While others may need an answer, a sleep is cut into pieces of at most 50 ms.
  if (serve && (timeout < 0 || timeout > 50)) timeout = 50;
  if (outside) {
    // The wait is the sockets', in real time: the display's input is looked at every
    // 20 ms, and a virtual clock moves on to its next deadline when nothing came.
    if (display.Wait(0)) return;
    if (!ClockIsVirtual()) ServiceSessionClipboard();
    // The timeout lies between 0 and 50 here, because an outside source forces serve and so
    // replaces a -1.
    if (ServeOutside(std::min(timeout, 20))) return;
    if (ClockIsVirtual() && any) ClockAdvance(deadline - now);
    return;
  }
  if (display.Wait(timeout)) return;
  if (serve) {
    ServiceSessionClipboard();
    return;
  }
  // Nothing can arrive from outside: only the clock can bring work.
  if (ClockIsVirtual()) {
    // A handler that returns leads back to the caller, so a replacement handler has to end the
    // waiting itself or GetMessage keeps coming here.
    if (!any) {
      (s_starvation ? s_starvation : DefaultStarvation)(why);
      return;
    }
    // Moves exactly onto the deadline: from 1000 to 1250 in one step, so the next Fetch finds the
    // timer due.
    ClockAdvance(deadline - now);
    return;
  }
  if (!any) {
    // A headless run with nothing scheduled: sleep a while, then look again.
    timespec ts{0, 50 * 1000000L};
    nanosleep(&ts, nullptr);
    return;
  }
  // Splits milliseconds into seconds and nanoseconds: 1250 becomes 1 s and 250,000,000 ns.
  timespec ts{time_t(timeout / 1000), long(timeout % 1000) * 1000000L};
  nanosleep(&ts, nullptr);
}

// Registered sources and handlers stay. The hook counter runs on as well, so an old handle does
// not match a hook installed later.
void ResetQueue() {
  s_posted.clear();
  s_quit = false;
  s_timers.clear();
  s_hooks.clear();
}

}  // namespace platform::user

namespace platform {

void SetStarvationHandler(void (*handler)(const char* why)) {
  // Null brings back the default, which aborts.
  user::s_starvation = handler;
}

// Only leaves a request; the session ends when the program next looks for a message.
void RequestSessionEnd() {
  user::s_endRequested = 1;
}

void RequestForcedSessionEnd() {
  // Set before the request itself, so that whoever sees the request also sees that it is forced.
  user::s_endForced = 1;
  user::s_endRequested = 1;
}

SessionExitFn SetSessionExitHandler(SessionExitFn handler) {
  SessionExitFn before = user::s_sessionExit;
  user::s_sessionExit = handler;
  // The former handler is returned so that a caller can put it back.
  return before;
}

// Asks every top-level window in turn unless the end is forced, then tells them all and exits. It
// returns, with false, only when a window refuses.
bool EndSession() {
  // Handles, not pointers, because answering may destroy windows; IsWindow is checked before each
  // message.
  std::vector<HWND> tops;
  for (HWND h = GetTopWindow(0); h; h = GetWindow(h, GW_HWNDNEXT)) tops.push_back(h);
  const bool forced = user::s_endForced != 0;
  for (HWND h : tops)
    if (!forced && IsWindow(h) && !SendMessage(h, WM_QUERYENDSESSION, 0, 0)) {
      // One refusal cancels the end for all: every remaining window gets WM_ENDSESSION with FALSE,
      // also those not asked yet.
      for (HWND t : tops)
        if (IsWindow(t)) SendMessage(t, WM_ENDSESSION, FALSE, 0);
      return false;
    }
  for (HWND h : tops)
    if (IsWindow(h)) SendMessage(h, WM_ENDSESSION, TRUE, 0);
  if (SessionExitFn handler = user::s_sessionExit) {
    // Taken out before the call, so that it runs once even if ending the session is asked for
    // again from inside it.
    user::s_sessionExit = nullptr;
    handler();
  }
  std::exit(0);
}

void AddDeadlineSource(const DeadlineSource* source) {
  // Not checked for duplicates, unlike an outside source; removal takes out every copy.
  if (source) user::s_sources.push_back(source);
}

void RemoveDeadlineSource(const DeadlineSource* source) {
  auto& s = user::s_sources;
  s.erase(std::remove(s.begin(), s.end(), source), s.end());
}

void AddOutsideSource(const OutsideSource* source) {
  auto& s = user::s_outside;
  if (source && std::find(s.begin(), s.end(), source) == s.end()) s.push_back(source);
}

void RemoveOutsideSource(const OutsideSource* source) {
  auto& s = user::s_outside;
  s.erase(std::remove(s.begin(), s.end(), source), s.end());
}

}  // namespace platform

using namespace platform;
using namespace platform::user;

WINAPI_BEGIN

BOOL GetMessage(LPMSG msg, HWND hwnd, UINT first, UINT last) {
  if (!msg) return FALSE;
  if (hwnd && !Win(hwnd)) {
    // A filter on a window that is gone can never be met.
    *msg = MSG{};
    // Not zero, so a loop that only tests for nonzero takes it for a message; callers filtering on
    // a window must test for -1.
    return -1;
  }
  // A Send further up the stack may still hold a pointer to a dead window, so these are purged
  // only at depth 0.
  if (s_sendDepth == 0) PurgeDeadWindows();
  for (;;) {
    if (Fetch(*msg, hwnd, first, last, true)) {
      // Recorded before the hook runs. The hook may rewrite the message, which is why WM_QUIT is
      // tested after it.
      s_current = *msg;
      if (HasHook(WH_GETMESSAGE)) CallHook(WH_GETMESSAGE, HC_ACTION, 0, LPARAM(msg));
      return msg->message == WM_QUIT ? FALSE : TRUE;
    }
    WaitForWork("GetMessage");
    // Work done during the wait may have destroyed the window filtered on.
    if (hwnd && !Win(hwnd)) {
      *msg = MSG{};
      return -1;
    }
  }
}

BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT first, UINT last, UINT flags) {
  if (!msg) return FALSE;
  if (s_sendDepth == 0) PurgeDeadWindows();
  if (Fetch(*msg, hwnd, first, last, (flags & PM_REMOVE) != 0)) {
    // A peek that leaves the message does not change what GetMessageTime reports, though the hook
    // sees it either way.
    if (flags & PM_REMOVE) s_current = *msg;
    if (HasHook(WH_GETMESSAGE)) CallHook(WH_GETMESSAGE, HC_ACTION, 0, LPARAM(msg));
    return TRUE;
  }
  ServiceSessionClipboard();
  // A timeout of 0: polling must not block.
  ServeOutside(0);
  // Nothing: a virtual clock may now move on to the next deadline, so that a
  // loop polling without ever waiting sees timers fire.
  Display().Present();
  if (ClockIsVirtual() && !AnythingDue()) {
    uint32_t deadline;
    if (NextDeadline(&deadline)) {
      uint32_t now = ClockNow();
      // This call still returns FALSE; it is the next one that finds the timer due.
      if (!Due(deadline, now)) ClockAdvance(deadline - now);
    }
  }
  return FALSE;
}

void WaitMessage(void) {
  MSG m;
  // The message found stays in the queue for the caller to fetch.
  if (Fetch(m, 0, 0, 0, false)) return;
  WaitForWork("WaitMessage");
}

BOOL TranslateMessage(const MSG* msg) {
  if (!msg) return FALSE;
  if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) return FALSE;
  uint16_t vk = msg->wParam & 0xFF;
  uint8_t ch = KeyboardChar(vk);
  // KeyboardChar is asked first; only when it has no character is one worked out from the key and
  // the keyboard state.
  if (!ch) {
    BYTE state[256];
    GetKeyboardState(state);
    ch = CharForKey(vk, state);
  }
  if (!ch) return FALSE;
  // Bit 29 of a key message's lParam is set while Alt is held, so Alt+F gives WM_SYSCHAR.
  bool alt = (uint32_t(msg->lParam) >> 29) & 1;
  UINT out = (msg->message == WM_SYSKEYDOWN && alt) ? WM_SYSCHAR : WM_CHAR;
  if (msg->message == WM_SYSKEYDOWN && !alt) out = WM_CHAR;
  // The character comes before any other posted message, as it does when
  // Windows puts it at the head of the queue.
  MSG m{msg->hwnd, out, WPARAM(ch), msg->lParam, msg->time, msg->pt};
  s_posted.push_front(m);
  return TRUE;
}

LONG DispatchMessage(const MSG* msg) {
  if (!msg) return 0;
  if (msg->message == WM_TIMER && msg->lParam) {
    TIMERPROC proc = reinterpret_cast<TIMERPROC>(msg->lParam);
    // Only a timer still set may run its procedure.
    bool live = false;
    // The timer may have been killed or given another procedure since the message was fetched, so
    // window, id and procedure must all still match.
    for (const Timer& t : s_timers)
      if (t.hwnd == msg->hwnd && t.id == msg->wParam && t.proc == proc) live = true;
    if (!live) return 0;
    proc(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
    return 0;
  }
  Window* w = Win(msg->hwnd);
  if (!w) return 0;
  // Goes straight to CallProc, so a dispatched message neither reaches the WH_CALLWNDPROC hook nor
  // counts towards the send depth.
  LRESULT r = CallProc(w, w->proc, msg->message, msg->wParam, msg->lParam);
  return LONG(r);
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (hwnd == HWND_BROADCAST) {
    // Handlers may destroy windows or reorder them, so handles are gathered first; Send ignores
    // those that are gone.
    std::vector<HWND> tops;
    for (Window* c : Desktop()->children) tops.push_back(c->handle);
    for (HWND h : tops) Send(Win(h), message, wParam, lParam);
    return 0;
  }
  Window* w = Win(hwnd);
  if (!w) return 0;
  return Send(w, message, wParam, lParam);
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (hwnd == HWND_BROADCAST) {
    bool ok = true;
    // Post stands before the &&, so the remaining windows still get the message after one failure.
    // Posting runs no window procedure, so the live list can be walked.
    for (Window* c : Desktop()->children) ok = Post(c->handle, message, wParam, lParam) && ok;
    return ok;
  }
  // A handle of 0 is allowed and queues a message without a window.
  if (hwnd && !Win(hwnd)) return FALSE;
  return Post(hwnd, message, wParam, lParam) ? TRUE : FALSE;
}

BOOL PostAppMessage(HTASK task, UINT message, WPARAM wParam, LPARAM lParam) {
  if (task != GetCurrentTask()) return FALSE;
  return Post(0, message, wParam, lParam) ? TRUE : FALSE;
}

void PostQuitMessage(int exitCode) {
  s_quit = true;
  s_quitCode = exitCode;
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!proc) return 0;
  Window* w = Win(hwnd);
  // A handle without a window still reaches the procedure, called directly.
  if (!w) return proc(hwnd, message, wParam, lParam);
  return CallProc(w, proc, message, wParam, lParam);
}

LONG GetMessageTime(void) {
  return LONG(s_current.time);
}

DWORD GetMessagePos(void) {
  return DWORD(MAKELONG(s_current.pt.x, s_current.pt.y));
}

BOOL InSendMessage(void) {
  return FALSE;
}

BOOL ReplyMessage(LRESULT result) {
  (void)result;
  return FALSE;
}

DWORD GetQueueStatus(UINT flags) {
  DWORD s = 0;
  if (!s_posted.empty() || s_quit) s |= QS_POSTMESSAGE;
  if (HasInput()) s |= QS_KEY | QS_MOUSE;
  // The search may send WM_NCPAINT, so even this query can run window procedures.
  if (FindPaintWindow(0)) s |= QS_PAINT;
  uint32_t now = ClockNow();
  for (const Timer& t : s_timers)
    if (Due(t.due, now)) s |= QS_TIMER;
  s &= flags;
  // The same bits fill both words: a due timer (0x10) and a pending paint (0x20) give 0x00300030.
  return s | (s << 16);
}

BOOL GetInputState(void) {
  return HasInput();
}

UINT SetTimer(HWND hwnd, UINT id, UINT elapse, TIMERPROC proc) {
  if (hwnd && !Win(hwnd)) return 0;
  // With 0 the timer would be due again the moment it was taken.
  if (elapse == 0) elapse = 1;
  uint32_t now = ClockNow();
  if (hwnd) {
    for (Timer& t : s_timers)
      if (t.hwnd == hwnd && t.id == id) {
        t.elapse = elapse;
        // Setting an existing timer again restarts its interval instead of adding a second one.
        t.due = now + elapse;
        t.proc = proc;
        // 0 would mean failure, so a timer with the id 0 reports 1 but keeps 0 as its id, and
        // KillTimer needs that 0.
        return id ? id : 1;
      }
  } else {
    // A timer without a window gets an id of its own.
    for (int tries = 0; tries < 0x100; ++tries) {
      UINT cand = s_nextFreeTimerId++;
      if (s_nextFreeTimerId > 0x7FFF) s_nextFreeTimerId = 0x7F00;
      bool used = false;
      for (const Timer& t : s_timers) used = used || (!t.hwnd && t.id == cand);
      if (!used) {
        id = cand;
        break;
      }
    }
  }
  if (s_timers.size() >= kMaxTimers) return 0;
  s_timers.push_back(Timer{hwnd, id, elapse, now + elapse, proc});
  return hwnd ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND hwnd, UINT id) {
  for (auto it = s_timers.begin(); it != s_timers.end(); ++it)
    if (it->hwnd == hwnd && it->id == id) {
      // WM_TIMER is made only when fetched, so no message of this timer is left behind in the
      // queue.
      s_timers.erase(it);
      return TRUE;
    }
  return FALSE;
}

HHOOK SetWindowsHookEx(int type, HOOKPROC proc, HINSTANCE instance, HTASK task) {
  (void)instance;
  (void)task;
  if (!proc || type < WH_MSGFILTER || type > WH_SHELL) return 0;
  HHOOK h = s_nextHook++;
  // Goes in at the front, so the newest hook runs first. This shifts the others, which is why
  // hooks are found by handle, not by index.
  s_hooks.insert(s_hooks.begin(), Hook{h, type, proc, false});
  return h;
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
  for (Hook& h : s_hooks)
    if (h.handle == hook && !h.removed) {
      h.removed = true;
      // Does nothing while a hook procedure runs; RunHookFrom purges once the last one has
      // returned.
      PurgeHooks();
      return TRUE;
    }
  return FALSE;
}

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) {
  // Hooks marked as removed are found too, so one that has just unhooked itself can still pass the
  // call on. An unknown handle gives 0.
  for (size_t i = 0; i < s_hooks.size(); ++i)
    if (s_hooks[i].handle == hook) return RunHookFrom(i + 1, s_hooks[i].type, code, wParam, lParam);
  return 0;
}

BOOL CallMsgFilter(LPMSG msg, int code) {
  if (!msg) return FALSE;
  // The system-wide filter goes first, and a nonzero answer keeps the message from the other one.
  if (HasHook(WH_SYSMSGFILTER) && CallHook(WH_SYSMSGFILTER, code, 0, LPARAM(msg))) return TRUE;
  if (HasHook(WH_MSGFILTER) && CallHook(WH_MSGFILTER, code, 0, LPARAM(msg))) return TRUE;
  return FALSE;
}

WINAPI_END
