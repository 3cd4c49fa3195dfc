// The hint and help tests: the program's manager over the hint library's
// stand-in (copied under the library's file name into a directory of drive C),
// a main window, the tests' dialog of hinted buttons (whose dialog procedure
// feeds the hint source as the program's dialogs do), the hint line's two text
// controls, and a message box that records what it is asked to show.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "chrome/help.h"
#include "chrome/hintmanager.h"
#include "foundation/filelib.h"
#include "foundation/format.h"
#include "foundation/upcalls.h"
#include "framework/tool.h"
#include "platform/display.h"
#include "platform/module.h"
#include "platform/platform.h"
#include "platform/testkit/testkit.h"
#include "quilmar.h"
#include "win/windows.h"

namespace hinttest {

struct ShownMessage {
  std::string text;
  int16_t helpContext;
  uint16_t style;
};

inline std::vector<ShownMessage>& Messages() {
  static std::vector<ShownMessage> m;
  return m;
}

inline int16_t RecordMessage(const char* text, int16_t helpContext, uint16_t style, HWND) {
  Messages().push_back({text ? text : "", helpContext, style});
  return IDOK;
}

inline int16_t& StoredSettings() {
  static int16_t s = chrome::kDefaultHintSettings;
  return s;
}

inline bool ReadSettings(uint16_t section, uint16_t key, int16_t* out) {
  if (section != chrome::kHintSettingsSection || key != chrome::kHintSettingsKey) return false;
  *out = StoredSettings();
  return true;
}

inline BOOL CALLBACK HintDialogProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_SETCURSOR) return chrome::HintOnDialogSetCursor(dialog, wp, lp) ? TRUE : FALSE;
  if (msg == WM_MENUSELECT) chrome::HintOnMenuSelect(dialog, wp, lp);
  return FALSE;
}

class HintTest : public ::testing::Test {
 protected:
  static constexpr const char* kMain = "HintTestMain";

  void SetUp() override {
    testkit::FreshHome();
    foundation::SetMessageModule(Self());
    Messages().clear();
    StoredSettings() = chrome::kDefaultHintSettings;
    foundation::Upcalls calls = foundation::GetUpcalls();
    calls.messageBox = &RecordMessage;
    calls.readProfileValue = &ReadSettings;
    m_calls = std::make_unique<foundation::CScopedUpcalls>(calls);
    PlaceHintLibrary("INKSTRA");
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hInstance = Self();
    wc.lpszClassName = kMain;
    ASSERT_TRUE(RegisterClass(&wc));
    m_main = CreateWindow(kMain, "Inkstra", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 200, 100, 0, 0,
                          Self(), nullptr);
    ASSERT_NE(m_main, 0);
    m_title = CreateWindow("STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 16, m_main, HMENU(100),
                           Self(), nullptr);
    m_text = CreateWindow("STATIC", "", WS_CHILD | WS_VISIBLE, 0, 20, 190, 16, m_main, HMENU(101),
                          Self(), nullptr);
    chrome::HintManagerSetup setup;
    setup.mainHelpFile = "ik41.hlp";
    setup.typefaceHelpFile = "ik41type.hlp";
    setup.helpDirectory = "C:\\HELP";
    setup.mainWindow = m_main;
    setup.instance = Self();
    m_manager.SetHintLibraryDirectory("C:\\INKSTRA");
    m_manager.InitHintManager(setup);
    platform::ClearWinHelpCalls();
  }

  void TearDown() override {
    m_manager.Shutdown();
    for (auto it = m_dialogs.rbegin(); it != m_dialogs.rend(); ++it)
      if (IsWindow(*it)) DestroyWindow(*it);
    if (IsWindow(m_main)) DestroyWindow(m_main);
    testkit::PumpMessages();
    UnregisterClass(chrome::kFloatingHintClass, Self());
    UnregisterClass(kMain, Self());
    m_calls.reset();
    platform::ClearWinHelpCalls();
    Messages().clear();
    testkit::FreshHome();
  }

  static HINSTANCE Self() { return platform_ThisModule(); }

  // The stand-in under the hint library's file name in C:\<directory>.
  static void PlaceHintLibrary(const std::string& directory) {
    namespace fs = std::filesystem;
    const fs::path target = testkit::DriveC(directory + "/CARVETH.DLL");
    fs::create_directories(target.parent_path());
    fs::copy_file(fs::canonical("/proc/self/exe").parent_path() / "TESTHINTS.DLL", target,
                  fs::copy_options::overwrite_existing);
  }

  // The tests' dialog of hinted buttons (or another template) with its top-left at (x, y)
  // on the screen. The pointer is moved off it first, so that it starts over nothing.
  HWND HintDialog(int x = 30, int y = 150, int templateId = 110) {
    testkit::MouseMove(250, 5);
    testkit::PumpMessages();
    const RECT area{int16_t(x), int16_t(y), int16_t(x), int16_t(y)};
    HWND h = QMCREATEDIALOG(Self(), m_main, MAKEINTRESOURCE(templateId), &area, HintDialogProc, 0);
    m_dialogs.push_back(h);
    testkit::PumpMessages();
    return h;
  }

  static std::string TextOf(HWND h) {
    char text[300] = "";
    GetWindowText(h, text, sizeof text);
    return text;
  }

  // The pointer moved to the middle of a window, as a user moves it.
  static void Hover(HWND h) {
    RECT r;
    GetWindowRect(h, &r);
    testkit::MouseMove((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    testkit::PumpMessages();
  }

  // The pointer over a control of a dialog, as the dialog hears it, with nothing pumped.
  static void PointAt(HWND dialog, HWND control) {
    SendMessage(dialog, WM_SETCURSOR, WPARAM(control), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  }

  static void Wait(uint32_t ms) {
    platform::ClockAdvance(ms);
    testkit::PumpMessages();
  }

  chrome::CHintManager m_manager;
  HWND m_main = 0, m_title = 0, m_text = 0;
  std::vector<HWND> m_dialogs;
  std::unique_ptr<foundation::CScopedUpcalls> m_calls;
};

}  // namespace hinttest
