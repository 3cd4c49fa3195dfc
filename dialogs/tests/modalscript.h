// Runs a modal dialog from an owner window with a script: the owner runs the script the first
// time the dialog's loop is idle, then ends the dialog with Cancel unless the script ended it.
// Also the screenshot of a dialog compared with its reference image.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "chrome/palswatch.h"
#include "dialogs/qmdialog.h"
#include "platform/testkit/testkit.h"
#include "quilmar.h"
#include "win/windows.h"

namespace dialogs::test {

inline std::function<void(HWND dialog)>& Script() {
  static std::function<void(HWND)> script;
  return script;
}

inline LRESULT CALLBACK ScriptOwnerProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_ENTERIDLE && Script()) {
    HWND dialog = HWND(LOWORD(lp));
    auto script = std::move(Script());
    Script() = nullptr;
    script(dialog);
    if (IsWindow(dialog))
      SendMessage(dialog, WM_COMMAND, IDCANCEL, MAKELONG(GetDlgItem(dialog, IDCANCEL), BN_CLICKED));
    return 0;
  }
  return DefWindowProc(hwnd, msg, wp, lp);
}

// The owner window of the runs; registered and made active while it lives.
class ScriptOwner {
 public:
  ScriptOwner() {
    WNDCLASS wc{};
    wc.lpfnWndProc = ScriptOwnerProc;
    wc.lpszClassName = "DialogScriptOwner";
    RegisterClass(&wc);
    m_window = CreateWindow("DialogScriptOwner", "Owner", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, 0,
                            0, 0, nullptr);
    SetActiveWindow(m_window);
  }
  ~ScriptOwner() {
    Script() = nullptr;
    DestroyWindow(m_window);
    UnregisterClass("DialogScriptOwner", 0);
    CWnd::DeleteTempMap();
  }
  HWND Window() const { return m_window; }
  // The dialog's run (EVT_EXECUTE) with the script.
  int16_t Run(CQmModalDialog& dialog, std::function<void(HWND)> script) {
    Script() = std::move(script);
    return dialog.HandleEvent(1, framework::EVT_EXECUTE, nullptr, nullptr);
  }

 private:
  HWND m_window = 0;
};

inline void Press(HWND dialog, int id) {
  SendMessage(dialog, WM_COMMAND, WPARAM(id), MAKELONG(GetDlgItem(dialog, id), BN_CLICKED));
}

// The palette controls under their class index 14 of the templates, also after another test
// emptied the library's index table (the window classes then stay registered).
inline void RegisterPaletteControls() {
  HINSTANCE instance = AfxGetInstanceHandle();
  if (!chrome::RegisterPaletteControlClasses(instance))
    (void)QMREGISTERCLASSINDEX(instance, chrome::kPaletteClassIndex, "ZEVIVI:PALETTE", 0, nullptr);
}

// What differs between the dialog on the screen and its reference image (empty: nothing).
inline std::string CompareDialogWithReference(HWND dialog, const std::string& reference) {
  testkit::PumpMessages();
  RECT r;
  GetWindowRect(dialog, &r);
  return testkit::CompareWithReference(testkit::ScreenArea(r), reference);
}

}  // namespace dialogs::test
