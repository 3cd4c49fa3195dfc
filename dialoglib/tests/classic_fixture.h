// The classic controls of the loaded library on a parent that records each
// WM_COMMAND it gets with the sender's check state at that moment.
#pragma once

#include <string>
#include <vector>

#include "dialoglib/tests/dialog_fixture.h"

namespace quilmartest {

struct Command {
  WPARAM id;
  HWND control;
  uint16_t code;
  LRESULT checkWhenSent;  // BM_GETCHECK of the control while the parent hears of it
  std::string textWhenSent;
  LRESULT lengthWhenSent = 0;  // what WM_GETTEXT answered
};

inline std::vector<Command>& Commands() {
  static std::vector<Command> c;
  return c;
}

// The item height the parent answers to WM_MEASUREITEM (0: leaves it), and
// the last WM_DRAWITEM it got.
inline UINT& MeasuredHeight() {
  static UINT h = 0;
  return h;
}
inline DRAWITEMSTRUCT& LastDrawItem() {
  static DRAWITEMSTRUCT d{};
  return d;
}

inline LRESULT CALLBACK CommandParentProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_MEASUREITEM && MeasuredHeight()) {
    reinterpret_cast<MEASUREITEMSTRUCT*>(lp)->itemHeight = MeasuredHeight();
    return TRUE;
  }
  if (msg == WM_DRAWITEM) {
    LastDrawItem() = *reinterpret_cast<DRAWITEMSTRUCT*>(lp);
    return TRUE;
  }
  if (msg == WM_COMMAND) {
    HWND control = HWND(LOWORD(lp));
    Command c{wp, control, HIWORD(lp), -1, {}};
    if (control && IsWindow(control)) {
      c.checkWhenSent = SendMessage(control, BM_GETCHECK, 0, 0);
      char text[128] = {};
      c.lengthWhenSent = SendMessage(control, WM_GETTEXT, sizeof text, LPARAM(text));
      c.textWhenSent = text;
    }
    Commands().push_back(c);
    return 0;
  }
  return DefWindowProc(hwnd, msg, wp, lp);
}

class ClassicTest : public DialogTest {
 protected:
  static constexpr const char* kParentClass = "ClassicTestParent";

  void SetUp() override {
    DialogTest::SetUp();
    Commands().clear();
    MeasuredHeight() = 0;
    LastDrawItem() = DRAWITEMSTRUCT{};
    WNDCLASS wc{};
    wc.lpfnWndProc = CommandParentProc;
    wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.lpszClassName = kParentClass;
    RegisterClass(&wc);
    m_parent = CreateWindow(kParentClass, "Parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 30, 30, 400,
                            300, 0, 0, 0, nullptr);
    testkit::PumpMessages();
  }
  void TearDown() override {
    DialogTest::TearDown();
    UnregisterClass(kParentClass, 0);
    Commands().clear();
  }

  HWND Add(const char* className, const char* text, DWORD style, int x, int y, int cx, int cy,
           int id = 7, const void* data = nullptr) {
    return CreateWindow(className, text, WS_CHILD | WS_VISIBLE | style, x, y, cx, cy, m_parent,
                        HMENU(id), Self(), const_cast<void*>(data));
  }

  static LPARAM At(int x, int y) { return MAKELPARAM(x, y); }

  static std::string Text(HWND h) {
    char t[128] = {};
    GetWindowText(h, t, sizeof t);
    return t;
  }

  HWND m_parent = 0;
};

}  // namespace quilmartest
