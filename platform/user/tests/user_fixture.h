// A window class that records what it is sent, for the window manager's tests.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/testkit/testkit.h"
#include "win/windows.h"

namespace usertest {

// Gives window tests a class whose procedure logs each message, then lets the test's handler
// answer it ahead of DefWindowProc. The log, the handler and the idle steps are static locals of
// inline functions, so test files that include this share one of each. The fixture clears the log
// and the handler before and after a test, and the query helpers scan whatever has been logged
// since the last clear.
struct Seen {
  HWND hwnd;
  UINT msg;
  WPARAM wp;
  LPARAM lp;
};

inline std::vector<Seen>& Log() {
  static std::vector<Seen> log;
  return log;
}

// A test's own answer to a message; return true when handled (result in *r).
inline std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT*)>& Handler() {
  static std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT*)> h;
  return h;
}

inline LRESULT CALLBACK RecordingProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // Logged before anything answers, so handled messages count too, and an outer message stands
  // ahead of those sent while it is handled.
  Log().push_back(Seen{hwnd, msg, wp, lp});
  LRESULT r = 0;
  if (Handler() && Handler()(hwnd, msg, wp, lp, &r)) return r;
  return DefWindowProc(hwnd, msg, wp, lp);
}

inline std::vector<UINT> MessagesTo(HWND hwnd) {
  std::vector<UINT> out;
  for (const Seen& s : Log())
    if (s.hwnd == hwnd) out.push_back(s.msg);
  return out;
}

inline int Count(HWND hwnd, UINT msg) {
  int n = 0;
  for (const Seen& s : Log())
    if (s.hwnd == hwnd && s.msg == msg) ++n;
  return n;
}

// The pointer goes into the log's vector, so it holds only until the next message is logged or the
// log is cleared.
inline const Seen* Last(HWND hwnd, UINT msg) {
  for (auto it = Log().rbegin(); it != Log().rend(); ++it)
    if (it->hwnd == hwnd && it->msg == msg) return &*it;
  return nullptr;
}

// Dispatches what is queued through a modeless dialog's IsDialogMessage.
inline void PumpDialog(HWND dlg) {
  MSG m;
  // The cap of 1000 messages ends the loop even if handling one keeps posting another.
  for (int n = 0; n < 1000 && PeekMessage(&m, 0, 0, 0, PM_REMOVE | PM_NOYIELD); ++n) {
    if (IsDialogMessage(dlg, &m)) continue;
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
}

class UserTest : public ::testing::Test {
 protected:
  static constexpr const char* kClass = "RecordingWindow";

  void SetUp() override {
    Log().clear();
    Handler() = nullptr;
    WNDCLASS wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = RecordingProc;
    wc.cbWndExtra = 16;
    wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.lpszClassName = kClass;
    RegisterClass(&wc);
  }

  void TearDown() override {
    // Dropped first, because a handler may refer to locals of a test body that has already
    // returned, and the destruction below sends messages.
    Handler() = nullptr;
    std::vector<HWND> tops;
    for (HWND h = GetTopWindow(0); h; h = GetWindow(h, GW_HWNDNEXT)) tops.push_back(h);
    // The list is gathered beforehand because destroying changes it; a window may already have
    // gone with its owner, hence IsWindow.
    for (HWND h : tops)
      if (IsWindow(h)) DestroyWindow(h);
    testkit::PumpMessages();
    UnregisterClass(kClass, 0);
    Log().clear();
  }

  HWND Top(int x = 100, int y = 100, int cx = 300, int cy = 200,
           DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE) {
    return CreateWindow(kClass, "Top", style, x, y, cx, cy, 0, 0, 0, nullptr);
  }

  HWND Child(HWND parent, int id, int x, int y, int cx, int cy, DWORD style = WS_CHILD | WS_VISIBLE,
             const char* cls = nullptr) {
    return CreateWindow(cls ? cls : kClass, "", style, x, y, cx, cy, parent, HMENU(id), 0, nullptr);
  }
};

// The steps a test runs whenever a modal loop tells its owner it is idle.
inline std::vector<std::function<void(HWND box)>>& IdleSteps() {
  static std::vector<std::function<void(HWND)>> s;
  return s;
}

inline void RunIdleStepsOn(HWND owner) {
  Handler() = [owner](HWND hwnd, UINT msg, WPARAM, LPARAM lp, LRESULT*) {
    if (hwnd == owner && msg == WM_ENTERIDLE && !IdleSteps().empty()) {
      auto step = IdleSteps().front();
      // Removed before it runs, so a step that starts another modal loop hands that loop the next
      // step, not itself again.
      IdleSteps().erase(IdleSteps().begin());
      step(HWND(LOWORD(lp)));
    }
    return false;
  };
}

}  // namespace usertest
