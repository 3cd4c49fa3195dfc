// What the standard controls tell their parent: WM_COMMAND notifications and
// WM_CTLCOLOR, packed as Win16 packs them, and the colours the parent answers.
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/surface.h"
#include "platform/user/tests/user_fixture.h"

using namespace usertest;

namespace {

// ---- WM_COMMAND from controls: wParam = id, lParam = MAKELONG(hwnd, code) ----

struct CommandCase {
  const char* cls;
  DWORD style;
  // Buttons report a click, while the edit, list and combo boxes report that they gained the
  // focus; this picks the action that provokes the code.
  bool click;  // clicked, else given the focus
  UINT code;
  // Becomes the suffix of the test's name, so it must be unique in the list and hold only letters,
  // digits or underscores.
  const char* name;
};

class CommandPacking : public UserTest, public ::testing::WithParamInterface<CommandCase> {};

// Provokes one notification per control and checks both words of lParam as well as the whole id in
// wParam.
TEST_P(CommandPacking, NotificationsCarryIdHandleAndCode) {
  const CommandCase& c = GetParam();
  HWND top = Top(0, 0, 300, 200, WS_POPUP | WS_VISIBLE);
  // An id with the top bit set: nothing may borrow wParam's bits.
  const UINT id = 0xFE02;
  HWND ctl = CreateWindow(c.cls, "Item", WS_CHILD | WS_VISIBLE | c.style, 20, 20, 120, 60, top,
                          HMENU(id), 0, nullptr);
  ASSERT_TRUE(ctl);
  testkit::PumpMessages();
  // Creating and showing the control may already have sent messages; clearing here leaves only
  // what the click or the focus causes.
  Log().clear();
  if (c.click)
    testkit::ClickClient(ctl, 5, 5);
  else
    SetFocus(ctl);
  testkit::PumpMessages();
  const Seen* found = nullptr;
  for (const Seen& s : Log())
    if (s.hwnd == top && s.msg == WM_COMMAND && HIWORD(s.lp) == c.code) found = &s;
  // Streams the class and code, since a missing notification would otherwise not say which control
  // failed.
  ASSERT_TRUE(found) << c.cls << " sent no notification " << c.code;
  EXPECT_EQ(found->wp, WPARAM(id));
  EXPECT_EQ(found->lp, MAKELPARAM(ctl, c.code));
}

INSTANTIATE_TEST_SUITE_P(
    Controls, CommandPacking,
    ::testing::Values(CommandCase{"button", BS_PUSHBUTTON, true, BN_CLICKED, "PushButton"},
                      CommandCase{"button", BS_AUTOCHECKBOX, true, BN_CLICKED, "CheckBox"},
                      CommandCase{"edit", WS_BORDER, false, EN_SETFOCUS, "Edit"},
                      CommandCase{"listbox", WS_BORDER, false, LBN_SETFOCUS, "ListBox"},
                      CommandCase{"combobox", CBS_DROPDOWNLIST, false, CBN_SETFOCUS,
                                  "DropDownList"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- WM_CTLCOLOR: the control's HDC in wParam, MAKELONG(hwnd, type) ----

struct ColorCase {
  const char* cls;
  DWORD style;
  // The CTLCOLOR_ value expected in the high word of lParam.
  UINT type;
  const char* name;
};

class CtlColorPacking : public UserTest, public ::testing::WithParamInterface<ColorCase> {};

// The handler goes in before the control is created, so that the first painting is caught too.
TEST_P(CtlColorPacking, ParentIsAskedWithTheControlsDC) {
  const ColorCase& c = GetParam();
  HWND top = Top(0, 0, 300, 200, WS_POPUP | WS_VISIBLE);
  testkit::PumpMessages();
  struct Asked {
    LPARAM lp;
    HWND dcWindow;
  };
  std::vector<Asked> asked;
  // The DC is turned into its window while the message is being handled, because the DC need not
  // stay valid after the control has painted.
  Handler() = [&asked, top](HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, LRESULT*) {
    if (hwnd == top && msg == WM_CTLCOLOR) asked.push_back({lp, WindowFromDC(HDC(wp))});
    return false;
  };
  HWND ctl = CreateWindow(c.cls, "Item", WS_CHILD | WS_VISIBLE | c.style, 20, 20, 120, 40, top,
                          HMENU(7), 0, nullptr);
  ASSERT_TRUE(ctl);
  testkit::PumpMessages();
  // The handler refers to the local vector, so it is removed before that goes out of scope.
  Handler() = nullptr;
  ASSERT_FALSE(asked.empty()) << c.cls << " never asked its parent";
  // A control may ask more than once; each request has to carry its own handle, type and DC.
  for (const Asked& a : asked) {
    EXPECT_EQ(a.lp, MAKELPARAM(ctl, c.type));
    EXPECT_EQ(a.dcWindow, ctl);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Controls, CtlColorPacking,
    ::testing::Values(ColorCase{"static", SS_LEFT, CTLCOLOR_STATIC, "Static"},
                      ColorCase{"edit", WS_BORDER, CTLCOLOR_EDIT, "Edit"},
                      ColorCase{"listbox", WS_BORDER, CTLCOLOR_LISTBOX, "ListBox"},
                      ColorCase{"button", BS_PUSHBUTTON, CTLCOLOR_BTN, "PushButton"},
                      ColorCase{"button", BS_AUTOCHECKBOX, CTLCOLOR_BTN, "CheckBox"},
                      ColorCase{"scrollbar", SBS_HORZ, CTLCOLOR_SCROLLBAR, "ScrollBar"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UserTest, ControlsHonourTheColoursOfWmCtlColor) {
  HWND top = Top(0, 0, 300, 200, WS_POPUP | WS_VISIBLE);
  // A COLORREF has red in its low byte, so 0x0000FF is red here and reads back as 0xFF0000 from
  // the surface. Being static, the brush needs no capture in the handler.
  static HBRUSH red = CreateSolidBrush(0x0000FF);
  std::vector<std::pair<HWND, UINT>> asked;
  Handler() = [&asked](HWND, UINT msg, WPARAM wp, LPARAM lp, LRESULT* r) {
    if (msg != WM_CTLCOLOR) return false;
    // Win16 packing: the window handle is in the low word, the control type in the high word.
    asked.emplace_back(HWND(LOWORD(lp)), HIWORD(lp));
    SetTextColor(HDC(wp), 0x00FF00);
    SetBkMode(HDC(wp), TRANSPARENT);
    *r = red;
    return true;
  };
  HWND st =
      CreateWindow("static", "", WS_CHILD | WS_VISIBLE, 10, 10, 50, 20, top, HMENU(1), 0, nullptr);
  HWND ed =
      CreateWindow("edit", "", WS_CHILD | WS_VISIBLE, 10, 40, 50, 20, top, HMENU(2), 0, nullptr);
  testkit::PumpMessages();
  platform::Surface& s = platform::DesktopSurface();
  // The point (30, 20) lies in the static, which covers 10 to 60 across and 10 to 30 down; (30,
  // 50) below lies in the edit. Both are empty, so the background shows.
  EXPECT_EQ(s.Rgb(30, 20), 0xFF0000u);  // the red brush, as 0x00RRGGBB
  EXPECT_EQ(s.Rgb(30, 50), 0xFF0000u);
  bool sawStatic = false, sawEdit = false;
  for (auto& a : asked) {
    sawStatic = sawStatic || (a.first == st && a.second == CTLCOLOR_STATIC);
    sawEdit = sawEdit || (a.first == ed && a.second == CTLCOLOR_EDIT);
  }
  EXPECT_TRUE(sawStatic);
  EXPECT_TRUE(sawEdit);
  // The order matters: the handler stops giving out the brush and the window goes before the brush
  // is deleted.
  Handler() = nullptr;
  DestroyWindow(top);
  DeleteObject(red);
}

}  // namespace
