// The controls' tests: the program's two control classes registered for the
// test module with their class indices in QUILMAR.DLL, which builds the
// tests' templates as it builds the program's; the control colour schemes of
// the framework's code that the test program carries; a parent that records
// the notifications it gets; and palettes to show.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chrome/cellgrid.h"
#include "chrome/palettecontrol.h"
#include "chrome/palswatch.h"
#include "dialoglib/controlclass.h"
#include "dialoglib/schemes.h"
#include "dialoglib/windowwords.h"
#include "foundation/format.h"
#include "graphics/colorrecord.h"
#include "imaging/colorpalette.h"
#include "platform/module.h"
#include "platform/testkit/testkit.h"
#include "quilmar.h"

namespace chrometest {

struct Notification {
  WPARAM id;
  HWND control;
  uint16_t code;
};

inline std::vector<Notification>& Notifications() {
  static std::vector<Notification> n;
  return n;
}

inline int CountNotified(uint16_t code) {
  int n = 0;
  for (const Notification& x : Notifications()) n += x.code == code;
  return n;
}

inline LRESULT CALLBACK RecordingParentProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_COMMAND) Notifications().push_back({wp, HWND(LOWORD(lp)), HIWORD(lp)});
  return DefWindowProc(hwnd, msg, wp, lp);
}

inline BOOL CALLBACK RecordingDialogProc(HWND, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_COMMAND) Notifications().push_back({wp, HWND(LOWORD(lp)), HIWORD(lp)});
  return FALSE;
}

// A palette of n colours: entry i is (i * 20, 255 - i * 20, i * 7) by default.
inline imaging::PaletteRecord MakePalette(int n, const std::vector<std::string>& names = {}) {
  imaging::PaletteRecord p("Test");
  for (int i = 0; i < n; ++i) {
    imaging::PaletteEntry e;
    e.color = graphics::MakeRgbColor(uint8_t(i * 20), uint8_t(255 - i * 20), uint8_t(i * 7));
    if (size_t(i) < names.size()) e.name = names[size_t(i)];
    EXPECT_TRUE(p.AppendEntry(e));
  }
  return p;
}

class ControlTest : public ::testing::Test {
 protected:
  static constexpr const char* kParent = "ChromeTestParent";

  void SetUp() override {
    static const bool s_started = [] {
      foundation::SetMessageModule(Self());
      quilmar::InitBuiltinSchemes();
      quilmar::CreateControlColorSchemes();
      return quilmar::LookupWithDefault(0) != nullptr;
    }();
    ASSERT_TRUE(s_started);
    Notifications().clear();
    WNDCLASS wc{};
    wc.lpfnWndProc = RecordingParentProc;
    wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.lpszClassName = kParent;
    ASSERT_TRUE(RegisterClass(&wc));
    ASSERT_EQ(chrome::RegisterPaletteControlClasses(Self()), 1);
  }

  void TearDown() override {
    for (auto it = m_windows.rbegin(); it != m_windows.rend(); ++it)
      if (IsWindow(*it)) DestroyWindow(*it);
    testkit::PumpMessages();
    UnregisterClass("ZEVIVI:PALETTE", Self());
    UnregisterClass("ZEVIVI:PALSWATCH", Self());
    QMREMOVECLASSINDICES(Self());
    UnregisterClass(kParent, 0);
    Notifications().clear();
  }

  static HINSTANCE Self() { return platform_ThisModule(); }

  // Puts the display at another depth. The built-in schemes take the nearest colours
  // of the display in force, so the test program's are made again with it, and
  // QUILMAR.DLL, which makes its own when it loads, is loaded at the usual depth
  // first: a test on a monochrome display would otherwise leave white greys to
  // every test after it.
  static void UseDisplayDepth(int bpp) {
    ASSERT_NE(QuilmarExport("QMCREATEDIALOG"), nullptr);
    testkit::SetDisplayDepth(bpp);
    quilmar::InitBuiltinSchemes();
    quilmar::CreateControlColorSchemes();
  }

  // An export of QUILMAR.DLL that the program does not bind, by name.
  static FARPROC QuilmarExport(const char* name) {
    static const HINSTANCE library = LoadLibrary("QUILMAR.DLL");
    return library >= 32 ? GetProcAddress(library, name) : nullptr;
  }

  HWND Parent(int x = 20, int y = 20, int cx = 400, int cy = 300) {
    HWND h = CreateWindow(kParent, "", WS_POPUP | WS_VISIBLE, x, y, cx, cy, 0, 0, 0, nullptr);
    m_windows.push_back(h);
    testkit::PumpMessages();
    return h;
  }

  HWND Child(const char* className, HWND parent, DWORD style, int x, int y, int cx, int cy,
             int id = 1, const char* text = "", LPVOID data = nullptr) {
    HWND h = CreateWindow(className, text, WS_CHILD | WS_VISIBLE | style, x, y, cx, cy, parent,
                          HMENU(id), Self(), data);
    m_windows.push_back(h);
    testkit::PumpMessages();
    return h;
  }

  // A palette control showing a palette.
  HWND Palette(HWND parent, DWORD style, int cx, int cy, const imaging::PaletteRecord* palette,
               int x = 0, int y = 0, int id = 1) {
    HWND h = Child("ZEVIVI:PALETTE", parent, style, x, y, cx, cy, id);
    if (h && palette) SendMessage(h, chrome::PALM_SETPALETTE, 0, reinterpret_cast<LPARAM>(palette));
    testkit::PumpMessages();
    return h;
  }

  // A dialog of the tests' templates, built by QUILMAR.DLL.
  HWND Dialog(int id, int x = 30, int y = 30) {
    HWND owner = Parent(0, 0, 10, 10);
    const RECT area{int16_t(x), int16_t(y), int16_t(x), int16_t(y)};
    HWND h = QMCREATEDIALOG(Self(), owner, MAKEINTRESOURCE(id), &area, RecordingDialogProc, 0);
    m_windows.push_back(h);
    testkit::PumpMessages();
    return h;
  }

  // The grid record of a palette window.
  static const chrome::CellGridState& State(HWND h) {
    static const chrome::CellGridState s_none;
    auto* s =
        reinterpret_cast<const chrome::CellGridState*>(GetWindowPtr(h, quilmar::kControlLevel));
    return s ? *s : s_none;
  }

  // The pixel of a window's client point, as the screen shows it.
  static COLORREF Pixel(HWND h, int x, int y) {
    HDC dc = GetDC(h);
    COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(h, dc);
    return c;
  }

  std::vector<HWND> m_windows;
};

}  // namespace chrometest
