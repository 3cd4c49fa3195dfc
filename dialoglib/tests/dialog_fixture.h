// Dialogs of the loaded library for a test: a window class that records what
// it is sent (parents and owners), a dialog procedure that records and ends
// on IDOK and IDCANCEL, and steps that run whenever a modal loop is idle.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "dialoglib/tests/quilmar_fixture.h"
#include "platform/module.h"
#include "platform/testkit/testkit.h"

namespace quilmartest {

struct Sent {
  HWND hwnd;
  UINT msg;
  WPARAM wp;
  LPARAM lp;
};

inline std::vector<Sent>& SentLog() {
  static std::vector<Sent> log;
  return log;
}

inline int CountSent(HWND hwnd, UINT msg) {
  int n = 0;
  for (const Sent& s : SentLog()) n += s.hwnd == hwnd && s.msg == msg;
  return n;
}

inline const Sent* LastSent(HWND hwnd, UINT msg) {
  for (auto it = SentLog().rbegin(); it != SentLog().rend(); ++it)
    if (it->hwnd == hwnd && it->msg == msg) return &*it;
  return nullptr;
}

// What the test does when a modal loop tells its owner it is idle, one step
// per idle period; a loop with no steps left ends its dialog with IDCANCEL.
inline std::vector<std::function<void(HWND dialog)>>& IdleSteps() {
  static std::vector<std::function<void(HWND)>> s;
  return s;
}

inline LRESULT CALLBACK RecordingWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  SentLog().push_back({hwnd, msg, wp, lp});
  if (msg == WM_ENTERIDLE) {
    HWND dialog = HWND(LOWORD(lp));
    if (IdleSteps().empty()) {
      PostMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    } else {
      auto step = IdleSteps().front();
      IdleSteps().erase(IdleSteps().begin());
      step(dialog);
    }
    return 0;
  }
  return DefWindowProc(hwnd, msg, wp, lp);
}

// The dialog procedure of the tests: records, and ends on OK and Cancel
// through the library's export.
inline int16_t (*&EndDialogExport())(HWND, int16_t) {
  static int16_t (*f)(HWND, int16_t) = nullptr;
  return f;
}

// Steps a dialog runs on its own timer, for loops that tell no owner they
// are idle (menu dialogs): one step every 10 milliseconds from WM_INITDIALOG.
inline std::vector<std::function<void(HWND dialog)>>& TimerSteps() {
  static std::vector<std::function<void(HWND)>> s;
  return s;
}
inline constexpr UINT kStepTimer = 77;

inline BOOL CALLBACK RecordOnlyDialogProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  SentLog().push_back({hwnd, msg, wp, lp});
  return FALSE;
}

// When the dialogs' timer 1 went off.
inline std::vector<DWORD>& TrackingTicks() {
  static std::vector<DWORD> t;
  return t;
}

inline BOOL CALLBACK RecordingDialogProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  SentLog().push_back({hwnd, msg, wp, lp});
  if (msg == WM_TIMER && wp == 1) TrackingTicks().push_back(GetTickCount());
  if (msg == WM_INITDIALOG && !TimerSteps().empty()) SetTimer(hwnd, kStepTimer, 10, nullptr);
  if (msg == WM_TIMER && wp == kStepTimer) {
    if (TimerSteps().empty()) {
      KillTimer(hwnd, kStepTimer);
    } else {
      auto step = TimerSteps().front();
      TimerSteps().erase(TimerSteps().begin());
      step(hwnd);
    }
    return TRUE;
  }
  if (msg == WM_COMMAND && (wp == IDOK || wp == IDCANCEL) && EndDialogExport()) {
    EndDialogExport()(hwnd, int16_t(wp));
    return TRUE;
  }
  return FALSE;
}

class DialogTest : public QuilmarTest {
 protected:
  static constexpr const char* kClass = "QuilmarTestWindow";

  void SetUp() override {
    QuilmarTest::SetUp();
    SentLog().clear();
    IdleSteps().clear();
    TimerSteps().clear();
    TrackingTicks().clear();
    WNDCLASS wc{};
    wc.lpfnWndProc = RecordingWindowProc;
    wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.lpszClassName = kClass;
    RegisterClass(&wc);
    EndDialogExport() = QM(QMENDDIALOG);
  }

  void TearDown() override {
    std::vector<HWND> tops;
    for (HWND h = GetTopWindow(0); h; h = GetWindow(h, GW_HWNDNEXT)) tops.push_back(h);
    for (HWND h : tops)
      if (IsWindow(h)) DestroyWindow(h);
    testkit::PumpMessages();
    UnregisterClass(kClass, 0);
    EndDialogExport() = nullptr;
    IdleSteps().clear();
    TimerSteps().clear();
    SentLog().clear();
    QuilmarTest::TearDown();
  }

  HWND Top(int x = 50, int y = 40, int cx = 500, int cy = 400) {
    return CreateWindow(kClass, "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, x, y, cx, cy, 0, 0, 0,
                        nullptr);
  }

  static HINSTANCE Self() { return platform_ThisModule(); }

  // A window's rectangle in its parent's client coordinates.
  static RECT Placed(HWND hwnd) {
    RECT r;
    GetWindowRect(hwnd, &r);
    HWND parent = GetParent(hwnd);
    if (parent && (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD)) {
      POINT a{r.left, r.top}, b{r.right, r.bottom};
      ScreenToClient(parent, &a);
      ScreenToClient(parent, &b);
      r = {a.x, a.y, b.x, b.y};
    }
    return r;
  }

  HWND Create(HWND parent, int id, RECT area = {0, 0, 0, 0}, DLGPROC proc = nullptr) {
    return QM(QMCREATEDIALOG)(Self(), parent, MAKEINTRESOURCE(id), &area, proc, 0);
  }

  // Sends a message through the dialog keyboard as a message loop would.
  BOOL Offer(HWND dialog, HWND to, UINT message, WPARAM wp, LPARAM lp = 0) {
    MSG m{to, message, wp, lp, 0, {0, 0}};
    return QM(QMISDIALOGMESSAGE)(dialog, &m);
  }

  // Pumps the queue through the dialog keyboard of one dialog.
  void Pump(HWND dialog) {
    MSG m;
    for (int i = 0; i < 10000 && PeekMessage(&m, 0, 0, 0, PM_REMOVE); ++i) {
      if (m.message == WM_QUIT) break;
      if (!QM(QMISDIALOGMESSAGE)(dialog, &m)) {
        TranslateMessage(&m);
        DispatchMessage(&m);
      }
    }
  }
};

}  // namespace quilmartest
