// The check box's values and automatic cycles, the radio button's groups,
// focus arrival and double clicks, and both controls' ideal sizes.
#include "dialoglib/checkradio.h"

#include <gtest/gtest.h>

#include "dialoglib/tests/classic_fixture.h"
#include "platform/platform.h"

namespace {

using namespace quilmar;
using quilmartest::ClassicTest;
using quilmartest::Commands;

// Check boxes stand in a column at x 10 and radio buttons in one at x 150, so the two kinds may
// share a y without overlapping.
class CheckRadioTest : public ClassicTest {
 protected:
  HWND Check(DWORD style, int id = 7, const void* data = nullptr, int y = 10) {
    return Add("QUILMAR:CHECKBOX", "Check", style, 10, y, 120, 24, id, data);
  }
  HWND Radio(DWORD style, int id, int y) {
    return Add("QUILMAR:RADIOBTN", "Radio", style, 150, y, 120, 24, id);
  }
  // Both messages are sent, not posted, so the click is complete on return and needs no pump. The
  // clock is not advanced either, which makes two calls in a row a quick pair.
  static void Click(HWND h) {
    SendMessage(h, WM_LBUTTONDOWN, MK_LBUTTON, At(4, 4));
    SendMessage(h, WM_LBUTTONUP, 0, At(4, 4));
  }
  static bool TabStop(HWND h) { return (GetWindowLong(h, GWL_STYLE) & WS_TABSTOP) != 0; }
};

TEST_F(CheckRadioTest, CheckValuesAreClampedToTheBoxsStates) {
  HWND two = Check(0, 7);
  HWND three = Check(CBS_3STATE, 8, nullptr, 40);
  // 5 is above both ranges: the plain box stops at 1 and the three-state box at 2.
  SendMessage(two, BM_SETCHECK, 5, 0);
  SendMessage(three, BM_SETCHECK, 5, 0);
  EXPECT_EQ(SendMessage(two, BM_GETCHECK, 0, 0), 1);
  EXPECT_EQ(SendMessage(three, BM_GETCHECK, 0, 0), 2);
  SendMessage(three, BM_SETCHECK, 0, 0);
  EXPECT_EQ(SendMessage(three, BM_GETCHECK, 0, 0), 0);
  // A plain box is told by its parent; it only reports the click.
  Click(two);
  // Still 1 from the BM_SETCHECK above, since the click does not toggle a box without CBS_AUTO.
  EXPECT_EQ(SendMessage(two, BM_GETCHECK, 0, 0), 1);
  ASSERT_EQ(Commands().size(), 1u);
  EXPECT_EQ(Commands()[0].code, 0);
}

TEST_F(CheckRadioTest, AutomaticBoxesCycleBeforeTheParentHears) {
  struct Case {
    DWORD style;
    LRESULT heard[4];
  } cases[] = {{CBS_AUTO | CBS_3STATE, {1, 2, 0, 1}}, {CBS_AUTO, {1, 0, 1, 0}}};
  int id = 20;
  for (const Case& c : cases) {
    HWND box = Check(c.style, id++);
    Commands().clear();
    for (int i = 0; i < 4; ++i) Click(box);
    ASSERT_EQ(Commands().size(), 4u);
    // checkWhenSent is the state seen as the command arrived. Three states run 1, 2, 0, 1 from an
    // unchecked box and two run 1, 0, 1, 0, so the box has already moved on when the parent is
    // told.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Commands()[i].checkWhenSent, c.heard[i]) << c.style;
    // The mnemonic clicks too.
    SendMessage(box, QCM_ACTIVATE, 1, 0);
    EXPECT_EQ(Commands().size(), 5u);
    // The next case puts its box in the same place.
    DestroyWindow(box);
  }
}

TEST_F(CheckRadioTest, CreationDataGivesTheMarkColours) {
  // The creation data is two colours in a row, which become colour indices 0 and 1.
  const COLORREF marks[2] = {RGB(1, 2, 3), RGB(4, 5, 6)};
  HWND own = Check(0, 7, marks);
  EXPECT_EQ(COLORREF(SendMessage(own, QCM_GETCOLOR, 0, 0)), RGB(1, 2, 3));
  EXPECT_EQ(COLORREF(SendMessage(own, QCM_GETCOLOR, 1, 0)), RGB(4, 5, 6));
  EXPECT_EQ(SendMessage(own, QCM_GETCOLOR, 2, 0), QCM_NOCOLOR);
  const AttributeScheme* fixed = QM(ACCESSATTRIBUTESCHEME)(0);
  HWND plain = Check(0, 8, nullptr, 40);
  EXPECT_EQ(COLORREF(SendMessage(plain, QCM_GETCOLOR, 0, 0)), fixed->color[2]);
  EXPECT_EQ(COLORREF(SendMessage(plain, QCM_GETCOLOR, 1, 0)), fixed->color[3]);
  HWND radio = Radio(0, 9, 10);
  // A radio button has its mark colour at index 14, and the check box's index 0 means nothing to
  // it.
  EXPECT_EQ(COLORREF(SendMessage(radio, QCM_GETCOLOR, 14, 0)), fixed->color[4]);
  EXPECT_EQ(SendMessage(radio, QCM_GETCOLOR, 0, 0), QCM_NOCOLOR);
  EXPECT_EQ(SendMessage(radio, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_RADIOBUTTON);
  EXPECT_EQ(SendMessage(plain, WM_GETDLGCODE, 0, 0), DLGC_BUTTON);
}

TEST_F(CheckRadioTest, AnAutomaticRadioButtonChecksItselfAndUnchecksItsGroup) {
  // Creation order makes the group: it runs from this WS_GROUP button up to the next one, at
  // beyond. The check box sits in the middle to show that it is passed over.
  HWND first = Radio(WS_GROUP | RBS_AUTO, 11, 10);
  HWND box = Check(0, 12, nullptr, 40);
  HWND second = Radio(RBS_AUTO2, 13, 70);
  HWND third = Radio(RBS_AUTO, 14, 100);
  HWND beyond = Radio(WS_GROUP | RBS_AUTO, 15, 130);
  SendMessage(first, BM_SETCHECK, 1, 0);
  SendMessage(box, BM_SETCHECK, 1, 0);
  SendMessage(beyond, BM_SETCHECK, 1, 0);
  // The tab stop follows the check: setting the check gave it to the first button.
  EXPECT_TRUE(TabStop(first));
  EXPECT_FALSE(TabStop(third));

  Click(third);
  EXPECT_EQ(SendMessage(third, BM_GETCHECK, 0, 0), 1);
  EXPECT_EQ(SendMessage(first, BM_GETCHECK, 0, 0), 0);
  EXPECT_EQ(SendMessage(second, BM_GETCHECK, 0, 0), 0);
  // The box lies inside the group but is no radio button, and the last button lies outside the
  // group, so both stay checked.
  EXPECT_EQ(SendMessage(box, BM_GETCHECK, 0, 0), 1);
  EXPECT_EQ(SendMessage(beyond, BM_GETCHECK, 0, 0), 1);
  EXPECT_TRUE(TabStop(third));
  EXPECT_FALSE(TabStop(first));
  ASSERT_EQ(Commands().size(), 1u);
  EXPECT_EQ(Commands()[0].control, third);
  EXPECT_EQ(Commands()[0].code, 0);
  // As with the box, the button is checked before the parent hears of it.
  EXPECT_EQ(Commands()[0].checkWhenSent, 1);

  // Again, later: it stays checked and reports the click.
  platform::ClockAdvance(2000);
  Click(third);
  // A second click does not uncheck: a radio button loses its check through another one in the
  // group.
  EXPECT_EQ(SendMessage(third, BM_GETCHECK, 0, 0), 1);
  EXPECT_EQ(Commands().size(), 2u);
}

TEST_F(CheckRadioTest, TwoQuickPressesAreAClickAndADoubleClick) {
  HWND radio = Radio(RBS_AUTO, 11, 10);
  Click(radio);
  Click(radio);
  ASSERT_EQ(Commands().size(), 2u);
  EXPECT_EQ(Commands()[0].code, 0);
  // The second press is reported as 5 in place of 0, not in addition to it, so there are two
  // commands for two presses.
  EXPECT_EQ(Commands()[1].code, 5);
  EXPECT_EQ(GetCapture(), 0);
  // After a double click the next press starts afresh.
  Click(radio);
  ASSERT_EQ(Commands().size(), 3u);
  // Three quick presses give 0, 5, 0; the third does not pair with the second.
  EXPECT_EQ(Commands()[2].code, 0);

  // A click by program is never the first of a double click.
  platform::ClockAdvance(2000);
  Commands().clear();
  SendMessage(radio, QCM_ACTIVATE, 1, 0);
  Click(radio);
  ASSERT_EQ(Commands().size(), 2u);
  EXPECT_EQ(Commands()[0].code, 0);
  EXPECT_EQ(Commands()[1].code, 0);

  // Presses further apart than the double-click time are two clicks.
  Commands().clear();
  platform::ClockAdvance(2000);
  Click(radio);
  // One millisecond beyond the limit is enough to keep the presses apart.
  platform::ClockAdvance(GetDoubleClickTime() + 1);
  Click(radio);
  ASSERT_EQ(Commands().size(), 2u);
  EXPECT_EQ(Commands()[1].code, 0);
}

TEST_F(CheckRadioTest, TheFocusArrivingOnAnUncheckedRadioButtonReportsAClick) {
  HWND on = Radio(WS_GROUP, 11, 10);
  HWND off = Radio(0, 12, 40);
  SendMessage(on, BM_SETCHECK, 1, 0);
  SetFocus(on);
  EXPECT_TRUE(Commands().empty());
  // Neither button is automatic. Focus on the checked one was silent; on the unchecked one it
  // counts as a click, and the parent decides what to do.
  SetFocus(off);
  ASSERT_EQ(Commands().size(), 1u);
  EXPECT_EQ(Commands()[0].control, off);
  EXPECT_EQ(Commands()[0].code, 0);
  // Not a plain radio button's own business to check itself.
  EXPECT_EQ(SendMessage(off, BM_GETCHECK, 0, 0), 0);
}

TEST_F(CheckRadioTest, IdealSizesOfTheLooks) {
  HDC screen = GetDC(0);
  // The expected sizes are worked out from the system font's measures. The old font goes back
  // before the DC is released.
  HGDIOBJ old = SelectObject(screen, GetStockObject(SYSTEM_FONT));
  SIZE e{};
  GetTextExtentPoint(screen, "Check", 5, &e);
  TEXTMETRIC tm{};
  GetTextMetrics(screen, &tm);
  SelectObject(screen, old);
  ReleaseDC(0, screen);
  // The mark is five sixths of the text height but at least 14: a height of 16 gives 13 and so 14,
  // a height of 24 gives 20.
  const int m = std::max(e.cy * 5 / 6, 14);
  const int h = tm.tmHeight + tm.tmExternalLeading;
  // For a text 16 high the classic look is 14 + 8 + 6 = 28 wider than the text, and max(14, 18) +
  // 2 = 20 high.
  const int classicW = m + e.cy / 2 + e.cx + 6, classicH = std::max(m, e.cy + 2) + 2;
  // The push look adds 4 and half the text height to that width: 40 more than the text for the
  // same height of 16, and 18 + 6 = 24 high.
  const int pushW = m + e.cy / 2 + e.cx + 4 + 6 + e.cy / 2, pushH = std::max(m, e.cy + 2) + 6;
  HWND classic = Check(0, 7);
  HWND push = Check(3, 8, nullptr, 40);
  EXPECT_EQ(SendMessage(classic, QCM_GETMINSIZE, 0, 0), MAKELONG(classicW, classicH));
  EXPECT_EQ(SendMessage(push, QCM_GETMINSIZE, 0, 0), MAKELONG(pushW, pushH));
  HWND radio = Radio(RBS_PUSHLIKE, 9, 10);
  // The fixture names radio buttons "Radio"; the same text is needed for the same numbers to hold.
  SetWindowText(radio, "Check");
  EXPECT_EQ(SendMessage(radio, QCM_GETMINSIZE, 0, 0), MAKELONG(pushW, pushH));
  SetWindowText(classic, "");
  // Without text the line height of the font takes over. A line of 24 gives a mark of 20, so the
  // box is 22 wide and 24 high; a line of 16 gives 16 by 16.
  const int bare = std::max(h * 5 / 6, 14) + 2;
  EXPECT_EQ(SendMessage(classic, QCM_GETMINSIZE, 0, 0), MAKELONG(bare, std::max(bare, h)));
}

}  // namespace
