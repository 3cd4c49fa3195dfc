// The attribute member controls on real windows: the unit display's text, its popup of
// recent units chosen from with the keyboard, the commands it passes on; the current-line
// display repainted when the current line changes; the attribute preview control's sample.
#include "dialogs/attrcontrols.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/units.h"
#include "framework/eventtarget.h"
#include "graphics/colorrecord.h"
#include "graphics/engine.h"
#include "graphics/interiorfill.h"
#include "platform/classlib/wnd.h"
#include "platform/testkit/testkit.h"

namespace dialogs {
namespace {

using framework::EVT_ATTACH;
using framework::EVT_DETACH;
using framework::EVT_EXECUTE;

// Runs once, at the next idle moment of an open popup, and is cleared before it runs.
std::function<void()> g_onMenuIdle;
// The command ids that reached the parent window, in order of arrival.
std::vector<UINT> g_parentCommands;
int g_paints = 0;

// The controls' window class: it lets a test act while a popup it owns waits for input,
// and counts its paints.
LRESULT CALLBACK ControlProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // The menu's modal loop sends WM_ENTERIDLE to the owner window when no input is waiting, which
  // is the moment for a test to look at the popup and press keys.
  if (msg == WM_ENTERIDLE && wp == MSGF_MENU && g_onMenuIdle) {
    // Taken out before the call, because the menu can go idle again and must not start the same
    // action twice.
    auto idle = g_onMenuIdle;
    g_onMenuIdle = nullptr;
    idle();
    return 0;
  }
  // DefWindowProc validates the window afterwards, so one invalidation is counted once.
  if (msg == WM_PAINT) ++g_paints;
  return DefWindowProc(hwnd, msg, wp, lp);
}

LRESULT CALLBACK ParentProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_COMMAND) g_parentCommands.push_back(LOWORD(wp));
  return DefWindowProc(hwnd, msg, wp, lp);
}

// Holds one unit whatever the scope asked for. Tests also write the member directly, which tells
// nobody, so a display sees such a change only after a notice from its context.
class CTestTarget : public chrome::CUnitTarget {
 public:
  bool GetUnit(int16_t, foundation::UnitDef& out) const override {
    out = unit;
    return true;
  }
  void SetUnit(int16_t, const foundation::UnitDef& u) override { unit = u; }
  foundation::UnitDef unit;
};

class AttrControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The unit registry is shared by the whole process; resetting and filling it keeps earlier
    // tests from showing through.
    foundation::GetUnitRegistry().Reset();
    foundation::InitUnitRegistry();
    WNDCLASS wc{};
    wc.lpfnWndProc = ControlProc;
    wc.lpszClassName = "AttrControlsControl";
    ASSERT_NE(RegisterClass(&wc), 0);
    // The same record registers the second class; only the procedure and the name differ.
    wc.lpfnWndProc = ParentProc;
    wc.lpszClassName = "AttrControlsParent";
    ASSERT_NE(RegisterClass(&wc), 0);
    g_onMenuIdle = nullptr;
    g_parentCommands.clear();
    m_parent = CreateWindow("AttrControlsParent", "", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200, 0,
                            0, 0, nullptr);
    m_control = CreateWindow("AttrControlsControl", "", WS_CHILD | WS_VISIBLE, 20, 20, 60, 24,
                             m_parent, HMENU(700), 0, nullptr);
  }
  void TearDown() override {
    // Destroying the parent destroys its child windows too. This comes before the classes are
    // unregistered, since UnregisterClass fails while a window of the class exists.
    DestroyWindow(m_parent);
    testkit::PumpMessages();
    UnregisterClass("AttrControlsControl", 0);
    UnregisterClass("AttrControlsParent", 0);
    // Drops the temporary CWnd objects that FromHandle made for the test's windows.
    CWnd::DeleteTempMap();
    foundation::GetUnitRegistry().Reset();
  }
  static foundation::UnitDef Unit(const char* name) {
    foundation::UnitDef u;
    // A failed lookup is reported with the unit's name and the test goes on; the ASSERT macros
    // cannot be used in a function that returns a value.
    EXPECT_TRUE(foundation::GetUnitsRecord(1).Find(u, name)) << name;
    return u;
  }
  static std::string Text(HWND window) {
    char text[64] = {};
    GetWindowText(window, text, sizeof text);
    return text;
  }
  HWND m_parent = 0;
  HWND m_control = 0;
};

TEST_F(AttrControlsTest, TheUnitDisplayShowsTheUnitInForceAndFollowsItsContext) {
  foundation::CStateContext context;
  CTestTarget target;
  target.unit = Unit("picas, points");
  CAttrDisplayControl display(&target, &context, 1, chrome::UNITOPT_ALL_SCOPES);
  ASSERT_EQ(display.HandleEvent(700, EVT_ATTACH, CWnd::FromHandle(m_control), nullptr), 1);
  EXPECT_EQ(Text(m_control), "P,p");
  target.unit = Unit("millimeters");
  // The target was changed silently, so the new text proves that the notice made the display read
  // its unit again.
  context.NotifyChange(nullptr);
  EXPECT_EQ(Text(m_control), "mm");
  EXPECT_EQ(display.HandleEvent(700, EVT_DETACH, nullptr, nullptr), 0);
  target.unit = Unit("inches");
  context.NotifyChange(nullptr);
  EXPECT_EQ(Text(m_control), "mm") << "a detached display no longer listens";
}

TEST_F(AttrControlsTest, AClickOpensThePopupUnderTheDisplayAndTheChoiceComesIntoForce) {
  foundation::CStateContext context;
  CTestTarget target;
  target.unit = Unit("millimeters");
  CAttrDisplayControl display(&target, &context, 1, chrome::UNITOPT_ALL_SCOPES);
  // Inches are remembered last and so count as more recent than centimeters. With the unit in
  // force, millimeters, the list ends up with the three entries checked below.
  display.RecentUnits().Remember(foundation::FormatUnitName(Unit("centimeters")));
  display.RecentUnits().Remember(foundation::FormatUnitName(Unit("inches")));
  ASSERT_EQ(display.HandleEvent(700, EVT_ATTACH, CWnd::FromHandle(m_control), nullptr), 1);
  RECT shown{}, control{};
  GetWindowRect(m_control, &control);
  // Set before the click, because EVT_EXECUTE does not return until the popup closes, and these
  // keys are what closes it. The locals captured by reference are still alive then.
  g_onMenuIdle = [&] {
    // "#32768" is the system's window class for menus; the rectangle has to be read while the
    // popup is open.
    GetWindowRect(FindWindow("#32768", nullptr), &shown);
    // The second item: the unit used before the one in force.
    testkit::KeyPress(VK_DOWN);
    testkit::KeyPress(VK_DOWN);
    testkit::KeyPress(VK_RETURN);
  };
  EXPECT_EQ(display.HandleEvent(700, EVT_EXECUTE, nullptr, nullptr), 1);
  testkit::PumpMessages();
  EXPECT_EQ(shown.left, control.left);
  // The popup covers the last pixel row of the control.
  EXPECT_EQ(shown.top, control.bottom - 1);
  EXPECT_EQ(target.unit.name, "inches");
  ASSERT_EQ(display.RecentUnits().Entries().size(), 3u);
  // The chosen unit moves to the front and the one it replaced follows it.
  EXPECT_EQ(chrome::RecentUnitName(display.RecentUnits().Entries()[0]), "inches");
  EXPECT_EQ(chrome::RecentUnitName(display.RecentUnits().Entries()[1]), "millimeters");
  EXPECT_TRUE(g_parentCommands.empty()) << "the popup's commands are the display's";
  // A command the display does not know goes to its parent.
  SendMessage(m_control, WM_COMMAND, 4321, 0);
  EXPECT_EQ(g_parentCommands, (std::vector<UINT>{4321}));
}

TEST_F(AttrControlsTest, TheCurrentLineDisplayRepaintsWhenTheLineChanges) {
  // The engine is held for the whole test; the inner scope ends the display before the engine is
  // released.
  graphics::AddEngineUser();
  foundation::CStateContext lines;
  {
    CCurrentLineDisplay display(true, false, lines);
    ASSERT_EQ(display.HandleEvent(701, EVT_ATTACH, CWnd::FromHandle(m_control), nullptr), 1);
    // Paints left over from creating and attaching are handled first, so that the count starts
    // from a quiet window.
    testkit::PumpMessages();
    g_paints = 0;
    lines.NotifyChange(nullptr);
    testkit::PumpMessages();
    EXPECT_EQ(g_paints, 1);
    EXPECT_EQ(display.HandleEvent(701, EVT_DETACH, nullptr, nullptr), 1);
    lines.NotifyChange(nullptr);
    testkit::PumpMessages();
    // The count is unchanged, so the detached display no longer repaints on a notice.
    EXPECT_EQ(g_paints, 1);
  }
  graphics::ReleaseEngineUser();
}

TEST_F(AttrControlsTest, TheAttributePreviewControlDrawsItsAttributesSample) {
  graphics::AddEngineUser();
  const graphics::CSolidFill blue(graphics::MakeRgbColor(0, 0, 255));
  CSubDialog preview(&blue);
  // The button is visible and lies within the parent, because GetPixel reads only what is inside
  // the DC's clipping region.
  HWND button = CreateWindow("BUTTON", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 120, 20, 40, 30,
                             m_parent, HMENU(702), 0, nullptr);
  ASSERT_EQ(preview.HandleEvent(702, EVT_ATTACH, CWnd::FromHandle(button), nullptr), 1);
  HDC dc = GetDC(button);
  // The draw record is filled by hand and passed directly to DrawItem, so the test does not depend
  // on the parent forwarding WM_DRAWITEM.
  DRAWITEMSTRUCT item{};
  item.CtlType = ODT_BUTTON;
  item.CtlID = 702;
  item.hwndItem = button;
  item.hDC = dc;
  item.rcItem = RECT{0, 0, 40, 30};
  EXPECT_EQ(preview.DrawItem(&item), 1);
  // The point is the middle of the 40 by 30 item, away from any border drawn around the sample.
  EXPECT_EQ(GetPixel(dc, 20, 15), RGB(0, 0, 255));
  ReleaseDC(button, dc);
  graphics::ReleaseEngineUser();
}

}  // namespace
}  // namespace dialogs
