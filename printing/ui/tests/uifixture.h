// The printing windows' tests: the program started with its windows of printing installed,
// the messages shown noted, and a way to look into a modal dialog while it runs.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/globalobjects.h"
#include "app/mainframe.h"
#include "app/tests/programstart.h"
#include "foundation/format.h"
#include "foundation/upcalls.h"
#include "framework/mainwindow.h"
#include "platform/classlib/winapp.h"
#include "platform/testkit/testkit.h"
#include "printing/printjob.h"
#include "printing/printqueue.h"
#include "printing/targetprinter.h"
#include "printing/ui/printwindows.h"

namespace printing::uitest {

struct Shown {
  std::string text;
  uint16_t style;
};
// The static in an inline function gives all files that include this header the same list. Start
// empties it, so a test sees only messages shown since its own start.
inline std::vector<Shown>& Messages() {
  static std::vector<Shown> shown;
  return shown;
}

// Runs `look` once the window `find` answers exists, from inside whatever modal loop runs
// then: a timer, which fires only when no input waits, looks every 10 ms (at most 200 times).
class CModalLook {
 public:
  // Only one object may live at a time, because the window procedure finds it through the single
  // Current() pointer. Build it before the call that runs the modal loop.
  CModalLook(std::function<HWND()> find, std::function<void(HWND)> look)
      : m_find(std::move(find)), m_look(std::move(look)) {
    // The class is registered on the first construction only; registering the same name again
    // would fail.
    static const bool registered = [] {
      WNDCLASS wc{};
      wc.lpfnWndProc = &Proc;
      wc.lpszClassName = "PrintUiModalLook";
      return RegisterClass(&wc) != 0;
    }();
    (void)registered;
    m_window = CreateWindow("PrintUiModalLook", "", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, 0, nullptr);
    // Set before the timer starts, so that the first tick finds its object.
    Current() = this;
    SetTimer(m_window, 1, 10, nullptr);
  }
  ~CModalLook() {
    Current() = nullptr;
    KillTimer(m_window, 1);
    DestroyWindow(m_window);
  }
  bool Looked() const { return m_looked; }

 private:
  static CModalLook*& Current() {
    static CModalLook* current = nullptr;
    return current;
  }
  static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp) {
    if (message != WM_TIMER) return DefWindowProc(hwnd, message, wp, lp);
    CModalLook* self = Current();
    if (!self || self->m_looked) return 0;
    HWND found = self->m_find();
    // A dialog's handle can exist before the dialog is shown, so the look waits until the window
    // is visible too.
    if (found && IsWindowVisible(found)) {
      // Marked and the timer stopped before the callback runs: a callback that pumps messages
      // could otherwise let another tick start a second look.
      self->m_looked = true;
      KillTimer(hwnd, 1);
      // After 200 ticks without a visible window, about two seconds or more, the timer stops and
      // Looked() stays false.
      self->m_look(found);
    } else if (++self->m_tries >= 200) {
      KillTimer(hwnd, 1);
    }
    return 0;
  }
  std::function<HWND()> m_find;
  std::function<void(HWND)> m_look;
  HWND m_window = 0;
  int m_tries = 0;
  bool m_looked = false;
};

class PrintWindowsTest : public ::testing::Test {
 protected:
  // withDrawing: an untitled drawing window over the main area.
  void Start(bool withDrawing) {
    testkit::FreshHome();
    app::StartQuietlyForTests(withDrawing);
    app::ConstructGlobalObjects();
    ASSERT_TRUE(app::StartProgramForTests());
    InstallPrintingWindows(AfxGetInstanceHandle());
    foundation::SetMessageModule(AfxGetInstanceHandle());
    Messages().clear();
    // Starts from the table in force, so every call except the message box keeps its present
    // function.
    foundation::Upcalls calls = foundation::GetUpcalls();
    // Notes the message and answers IDOK at once, so no real box holds up a test.
    calls.messageBox = [](const char* text, int16_t, uint16_t style, HWND) -> int16_t {
      Messages().push_back({text, style});
      return IDOK;
    };
    m_previousCalls = foundation::SetUpcalls(calls);
    testkit::PumpMessages();
    main = framework::GetMainWindow();
    ASSERT_TRUE(main);
  }
  // A derived fixture that needs a drawing window can override this and call Start(true).
  void SetUp() override { Start(false); }
  void TearDown() override {
    // The target printer outlives a single test, so its jobs and busy state are cleared before the
    // windows and the program go.
    CTargetPrinter& target = GetTargetPrinter();
    DeleteAllPendingJobs(target.pendingJobs);
    target.runningJob = nullptr;
    target.busy = 0;
    RemovePrintingWindows();
    foundation::SetUpcalls(m_previousCalls);
    foundation::SetMessageModule(0);
    app::StopProgramForTests(main);
    CWnd::DeleteTempMap();
  }
  static std::string TextOf(HWND window) {
    // Texts longer than 511 characters are cut to fit the buffer and its closing zero.
    char text[512] = "";
    GetWindowText(window, text, sizeof text);
    return text;
  }
  static std::string ItemText(HWND dialog, int id) { return TextOf(GetDlgItem(dialog, id)); }

  HWND main = 0;
  foundation::Upcalls m_previousCalls;
};

}  // namespace printing::uitest
