// The colour swatch: the label's contrast colour, toggles and radio groups,
// and editing the label in place.
#include "dialoglib/colorswatch.h"

#include <gtest/gtest.h>

#include <string>

#include "dialoglib/tests/dialog_fixture.h"
#include "platform/platform.h"

namespace {

using namespace quilmar;
using quilmartest::DialogTest;

// Checks the swatch from its colour arithmetic up to its behaviour as a window. The contrast test
// calls ContrastColor directly; the others create real swatches, drive them with messages or
// clicks, and read back the colour, check state, label and the WM_COMMAND messages recorded for
// the parent. Check states are read with WM_USER + 0 and set with WM_USER + 1 throughout. The
// radio test needs a dialog template for its groups, so it uses the plain dialog fixture.
TEST(Swatch, TheLabelTakesWhiteOnDarkAndBlackOnLightColours) {
  // The figures beside the cases are 30 * red + 59 * green + 11 * blue. Black starts at 12750,
  // half of the largest sum 25500: (248, 90, 0) gives 7440 + 5310 = 12750 and takes black, while
  // one step less red gives 12720 and takes white.
  struct Case {
    COLORREF color;
    COLORREF label;
  } cases[] = {
      {RGB(0, 0, 255), RGB(255, 255, 255)},   // 2805
      {RGB(255, 255, 0), RGB(0, 0, 0)},       // 22695
      {RGB(248, 90, 0), RGB(0, 0, 0)},        // 12750 itself
      {RGB(247, 90, 0), RGB(255, 255, 255)},  // 12720
      {RGB(0, 0, 0), RGB(255, 255, 255)},    {RGB(255, 255, 255), RGB(0, 0, 0)},
  };
  for (const Case& c : cases) EXPECT_EQ(ContrastColor(c.color), c.label) << std::hex << c.color;
}

class SwatchTest : public DialogTest {
 protected:
  // The base fixture is set up first, since the owner window is made with its help.
  void SetUp() override {
    DialogTest::SetUp();
    m_owner = Top(40, 40, 400, 300);
    testkit::PumpMessages();
  }
  // Swatches differ in x only. One at the default 10 ends at 70, so a second at 100 does not
  // overlap it. A null colour pointer is allowed and gives black.
  HWND Swatch(const char* label, DWORD style, const COLORREF* color, int x = 10) {
    return CreateWindow("QUILMAR:COLSWATCH", label, WS_CHILD | WS_VISIBLE | style, x, 10, 60, 40,
                        m_owner, HMENU(5), Self(), const_cast<COLORREF*>(color));
  }
  static std::string Text(HWND h) {
    char t[64] = {};
    GetWindowText(h, t, sizeof t);
    return t;
  }
  HWND m_owner = 0;
};

TEST_F(SwatchTest, ColoursAndTheirMessages) {
  const COLORREF blue = RGB(0, 0, 255);
  HWND s = Swatch("Blue", 0, &blue);
  ASSERT_TRUE(s);
  EXPECT_EQ(COLORREF(SendMessage(s, CSM_GETCOLOR, 0, 0)), blue);
  // Colour 7 is the label's contrast colour, worked out from the swatch colour: white on blue
  // here, black once the swatch turns yellow.
  EXPECT_EQ(COLORREF(SendMessage(s, QCM_GETCOLOR, 7, 0)), RGB(255, 255, 255));
  // The message carries the colour itself in lParam, whereas creation takes a pointer to it.
  SendMessage(s, CSM_SETCOLOR, 0, LPARAM(RGB(255, 255, 0)));
  EXPECT_EQ(COLORREF(SendMessage(s, QCM_GETCOLOR, 7, 0)), RGB(0, 0, 0));
  const AttributeScheme* fixed = QM(ACCESSATTRIBUTESCHEME)(0);
  ASSERT_NE(fixed, nullptr);
  // Colours 6, 8 and 9 come from entries 14, 13 and 11 of the fixed scheme, whatever colour the
  // swatch shows.
  EXPECT_EQ(COLORREF(SendMessage(s, QCM_GETCOLOR, 6, 0)), fixed->color[14]);
  EXPECT_EQ(COLORREF(SendMessage(s, QCM_GETCOLOR, 8, 0)), fixed->color[13]);
  EXPECT_EQ(COLORREF(SendMessage(s, QCM_GETCOLOR, 9, 0)), fixed->color[11]);
  EXPECT_EQ(SendMessage(s, QCM_GETCOLOR, 2, 0), QCM_NOCOLOR);
  // The swatch keeps no colours of its own.
  SendMessage(s, QCM_SETCOLOR, 6, LPARAM(RGB(1, 2, 3)));
  EXPECT_EQ(COLORREF(SendMessage(s, QCM_GETCOLOR, 6, 0)), fixed->color[14]);
  EXPECT_EQ(SendMessage(s, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
  // Painted: the colour inside the frame.
  testkit::PumpMessages();
  HDC dc = GetDC(s);
  EXPECT_EQ(GetPixel(dc, 40, 35), RGB(255, 255, 0));
  ReleaseDC(s, dc);
  // Black without creation data; no label, no minimum size.
  HWND black = Swatch("", 0, nullptr, 100);
  EXPECT_EQ(SendMessage(black, CSM_GETCOLOR, 0, 0), 0);
  EXPECT_EQ(SendMessage(black, QCM_GETMINSIZE, 0, 0), 0);
  HDC measure = GetDC(s);
  SIZE extent{};
  GetTextExtentPoint(measure, "Blue", 4, &extent);
  ReleaseDC(s, measure);
  // The smallest size is the label's extent plus 10 each way. Both sides have to measure in the
  // same font, here the one a fresh DC starts with.
  EXPECT_EQ(SendMessage(s, QCM_GETMINSIZE, 0, 0), MAKELONG(extent.cx + 10, extent.cy + 10));
}

TEST_F(SwatchTest, ClicksToggleCheckAndNotify) {
  HWND toggle = Swatch("T", CSS_CHECK, nullptr);
  POINT p = testkit::ClientPoint(toggle, 10, 10);
  testkit::Click(p.x, p.y);
  testkit::PumpMessages();
  EXPECT_EQ(SendMessage(toggle, WM_USER + 0, 0, 0), 1);
  // Both clicks hit the same point, so only the time between them keeps the second from counting
  // as a double click.
  platform::ClockAdvance(1000);  // not a double click
  testkit::Click(p.x, p.y);
  testkit::PumpMessages();
  EXPECT_EQ(SendMessage(toggle, WM_USER + 0, 0, 0), 0);
  // One notification for each click, whether it turned the check on or off.
  EXPECT_EQ(quilmartest::CountSent(m_owner, WM_COMMAND), 2);
  SendMessage(toggle, WM_USER + 1, 1, 0);
  EXPECT_EQ(SendMessage(toggle, WM_USER + 0, 0, 0), 1);
  // A plain swatch has no check state; a double click reports code 5.
  HWND plain = Swatch("P", 0, nullptr, 100);
  SendMessage(plain, WM_USER + 1, 1, 0);
  EXPECT_EQ(SendMessage(plain, WM_USER + 0, 0, 0), 0);
  // Empties the log so that the entry found next can only come from the double click.
  quilmartest::SentLog().clear();
  SendMessage(plain, WM_LBUTTONDBLCLK, 0, MAKELPARAM(5, 5));
  const quilmartest::Sent* n = quilmartest::LastSent(m_owner, WM_COMMAND);
  ASSERT_NE(n, nullptr);
  // The high word of lParam holds the notification code, and wParam the control's id.
  EXPECT_EQ(HIWORD(n->lp), 5);
}

TEST_F(DialogTest, ARadioSwatchTurnsOffTheRadioSwatchesOfItsGroupOnly) {
  HWND dialog = Create(Top(), 91, RECT{0, 0, 0, 0}, quilmartest::RecordOnlyDialogProc);
  ASSERT_TRUE(dialog);
  HWND a = GetDlgItem(dialog, 911), radio = GetDlgItem(dialog, 912), b = GetDlgItem(dialog, 913),
       c = GetDlgItem(dialog, 914), outside = GetDlgItem(dialog, 915);
  auto checked = [](HWND h) { return SendMessage(h, WM_USER + 0, 0, 0); };
  // Swatch a and the one outside are checked first, so that checking c has something to clear in
  // its own group and something to leave alone in the other.
  SendMessage(a, WM_USER + 1, 1, 0);
  SendMessage(outside, WM_USER + 1, 1, 0);
  SendMessage(radio, BM_SETCHECK, 1, 0);
  SendMessage(c, WM_USER + 1, 1, 0);
  EXPECT_EQ(checked(c), 1);
  EXPECT_EQ(checked(a), 0);  // not a neighbour, but in the group
  EXPECT_EQ(checked(b), 0);
  EXPECT_EQ(checked(outside), 1);                       // another group
  EXPECT_EQ(SendMessage(radio, BM_GETCHECK, 0, 0), 1);  // another class
  // A click on the chosen one changes nothing but still notifies.
  quilmartest::SentLog().clear();
  // The button press alone selects and notifies; no release is sent.
  SendMessage(c, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
  EXPECT_EQ(checked(c), 1);
  const quilmartest::Sent* n = quilmartest::LastSent(dialog, WM_COMMAND);
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->wp, 914);
  EXPECT_EQ(HIWORD(n->lp), 0);
  SendMessage(b, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
  EXPECT_EQ(checked(b), 1);
  EXPECT_EQ(checked(c), 0);
  DestroyWindow(dialog);
}

TEST_F(SwatchTest, TheLabelIsEditedInPlace) {
  const COLORREF green = RGB(0, 128, 0);
  HWND s = Swatch("Leaf", CSS_EDITTEXT | CSS_VCENTER | CSS_CENTER, &green);
  HWND other = Swatch("", 0, nullptr, 100);
  // The edit field already exists as a hidden child before the first click, and it is the same
  // window each time it opens.
  HWND edit = GetWindow(s, GW_CHILD);
  ASSERT_TRUE(edit);
  EXPECT_FALSE(IsWindowVisible(edit));
  // The click passes the focus on to the field, which opens with the label's text fully selected:
  // 0 to 4 for "Leaf".
  SendMessage(s, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
  EXPECT_EQ(GetFocus(), edit);
  EXPECT_TRUE(IsWindowVisible(edit));
  EXPECT_EQ(Text(edit), "Leaf");
  EXPECT_EQ(SendMessage(edit, EM_GETSEL, 0, 0), MAKELONG(0, 4));
  // The field sits on the label's line, vertically centred.
  RECT field, swatch;
  GetWindowRect(edit, &field);
  GetWindowRect(s, &swatch);
  EXPECT_EQ(field.left - swatch.left, 5);
  // One pixel of tolerance, because halving the sums can round the two centres differently.
  EXPECT_NEAR((field.top + field.bottom) / 2, (swatch.top + swatch.bottom) / 2, 1);
  SetWindowText(edit, "Stem");
  // Losing the focus is what stores the text in the label and hides the field; the second swatch
  // exists only to take the focus.
  SetFocus(other);
  EXPECT_EQ(Text(s), "Stem");
  EXPECT_FALSE(IsWindowVisible(edit));
  // An empty label opens an empty field, and an empty field leaves it empty.
  SetWindowText(s, "");
  // Giving the swatch the focus opens the field just as a click does. The field must be refilled
  // from the label here, or it would still hold "Stem".
  SetFocus(s);
  EXPECT_EQ(Text(edit), "");
  SetFocus(other);
  EXPECT_EQ(Text(s), "");
}

}  // namespace
