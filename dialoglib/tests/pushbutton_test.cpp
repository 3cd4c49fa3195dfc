// The push button's press logic, toggling, style switching, colours and
// ideal size; the pop button's choices.
#include "dialoglib/pushbutton.h"

#include <gtest/gtest.h>

#include "dialoglib/tests/classic_fixture.h"

namespace {

using namespace quilmar;
using quilmartest::ClassicTest;
using quilmartest::Commands;

class PushButtonTest : public ClassicTest {
 protected:
  // The button is 80 x 30 pixels; the pointer positions in the tests count as inside or outside
  // against that size.
  HWND Button(const char* text, DWORD style = 0, int id = 7) {
    return Add("QUILMAR:PUSHBUTTON", text, style, 10, 10, 80, 30, id);
  }
  // Bit 0x04 of the button state is the pressed look, which can change while the mouse button
  // stays down.
  static bool Pressed(HWND b) { return (SendMessage(b, BM_GETSTATE, 0, 0) & 0x04) != 0; }
};

TEST_F(PushButtonTest, AToggleFlipsItsCheckBeforeTheParentHears) {
  HWND b = Button("Toggle", PBS_TOGGLE);
  ASSERT_TRUE(b);
  const LRESULT starts[] = {0, 1, 2, 3};
  // A toggle goes to 1 from 0 and to 0 from 1, 2 or 3, so a check value above 1 counts as set.
  const LRESULT heard[] = {1, 0, 0, 0};
  for (int i = 0; i < 4; ++i) {
    // Cleared before BM_SETCHECK, so the count of one below also shows that setting the check
    // sends no command of its own.
    Commands().clear();
    SendMessage(b, BM_SETCHECK, WPARAM(starts[i]), 0);
    SendMessage(b, WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
    SendMessage(b, WM_LBUTTONUP, 0, At(5, 5));
    ASSERT_EQ(Commands().size(), 1u) << i;
    EXPECT_EQ(Commands()[0].id, 7);
    EXPECT_EQ(Commands()[0].control, b);
    EXPECT_EQ(Commands()[0].code, 0);
    EXPECT_EQ(Commands()[0].checkWhenSent, heard[i]) << "from " << starts[i];
  }
  EXPECT_EQ(GetCapture(), 0);
}

TEST_F(PushButtonTest, ADragOutsideAndBackFollowsThePointerAndAReleaseOutsideSendsNothing) {
  HWND b = Button("Drag");
  SendMessage(b, WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
  EXPECT_TRUE(Pressed(b));
  EXPECT_EQ(GetCapture(), b);
  EXPECT_EQ(GetFocus(), b);
  // With a width of 80, x = 200 is outside. The button still hears of the move because it took the
  // capture when pressed, and that capture lasts until the release.
  SendMessage(b, WM_MOUSEMOVE, MK_LBUTTON, At(200, 5));
  EXPECT_FALSE(Pressed(b));
  SendMessage(b, WM_MOUSEMOVE, MK_LBUTTON, At(20, 20));
  EXPECT_TRUE(Pressed(b));
  SendMessage(b, WM_MOUSEMOVE, MK_LBUTTON, At(-3, 20));
  EXPECT_FALSE(Pressed(b));
  SendMessage(b, WM_LBUTTONUP, 0, At(-3, 20));
  EXPECT_TRUE(Commands().empty());
  EXPECT_EQ(GetCapture(), 0);
  // The mask takes in the pressed bit 0x04 and the bits 0x10, 0x20 and 0x40; none may survive the
  // cancelled press.
  EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0) & 0x74, 0);
}

TEST_F(PushButtonTest, LosingTheFocusWhileTheMouseHoldsItFires) {
  HWND b = Button("Hold");
  HWND other = Button("Other", 0, 8);
  SendMessage(b, WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
  ASSERT_EQ(GetFocus(), b);
  // The mouse button is still down here. Moving the focus ends the press as a click, so the
  // command arrives without a WM_LBUTTONUP, and the capture is given up too.
  SetFocus(other);
  ASSERT_EQ(Commands().size(), 1u);
  EXPECT_EQ(Commands()[0].control, b);
  EXPECT_EQ(GetCapture(), 0);
  EXPECT_FALSE(Pressed(b));
  EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0) & 0x08, 0);
}

TEST_F(PushButtonTest, TheSpaceBarPressesAndAnotherKeyCancels) {
  HWND b = Button("Space");
  SetFocus(b);
  SendMessage(b, WM_KEYDOWN, VK_SPACE, 0);
  EXPECT_TRUE(Pressed(b));
  // Tab going up is left to the dialog: the press goes on.
  SendMessage(b, WM_KEYUP, VK_TAB, 0);
  EXPECT_TRUE(Pressed(b));
  SendMessage(b, WM_KEYUP, VK_SPACE, 0);
  ASSERT_EQ(Commands().size(), 1u);

  Commands().clear();
  SendMessage(b, WM_KEYDOWN, VK_SPACE, 0);
  // The second key ends the press at once, so the release of the space bar that follows finds
  // nothing to fire.
  SendMessage(b, WM_KEYDOWN, 'A', 0);
  EXPECT_FALSE(Pressed(b));
  SendMessage(b, WM_KEYUP, VK_SPACE, 0);
  EXPECT_TRUE(Commands().empty());
  EXPECT_EQ(GetCapture(), 0);
}

TEST_F(PushButtonTest, ADoubleClickFiresTwiceAndAMnemonicOnce) {
  HWND b = Button("Twice");
  POINT p = testkit::ClientPoint(b, 10, 10);
  // The clicks are played as input, not sent straight to the window, so the queue has to be pumped
  // before the commands are counted.
  testkit::DoubleClick(p.x, p.y);
  testkit::PumpMessages();
  EXPECT_EQ(Commands().size(), 2u);
  Commands().clear();
  SendMessage(b, QCM_ACTIVATE, 1, 0);
  EXPECT_EQ(Commands().size(), 1u);
}

TEST_F(PushButtonTest, TheDialogSwitchesOnlyPlainAndDefaultButtons) {
  HWND plain = Button("Plain", PBS_THIN | PBS_SQUARE | PBS_FOCUSRECT);
  EXPECT_EQ(SendMessage(plain, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
  SendMessage(plain, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  // BM_SETSTYLE may change just the default flag: the thin, square and focus flags share the low
  // style word and would be lost if the word were replaced.
  EXPECT_EQ(LOWORD(GetWindowLong(plain, GWL_STYLE)),
            PBS_DEFAULT | PBS_THIN | PBS_SQUARE | PBS_FOCUSRECT);
  EXPECT_EQ(SendMessage(plain, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
  SendMessage(plain, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  EXPECT_EQ(LOWORD(GetWindowLong(plain, GWL_STYLE)), PBS_THIN | PBS_SQUARE | PBS_FOCUSRECT);

  HWND toggle = Button("Toggle", PBS_TOGGLE | PBS_THIN, 8);
  // Without either of the push button codes the dialog manager does not treat the toggle as a
  // candidate for the default button. The style message below must not turn it into one either.
  EXPECT_EQ(SendMessage(toggle, WM_GETDLGCODE, 0, 0), DLGC_BUTTON);
  SendMessage(toggle, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  EXPECT_EQ(LOWORD(GetWindowLong(toggle, GWL_STYLE)), PBS_TOGGLE | PBS_THIN);
  // The common style message still replaces the whole word.
  SendMessage(toggle, QCM_SETSTYLE, PBS_DEFAULT, TRUE);
  EXPECT_EQ(LOWORD(GetWindowLong(toggle, GWL_STYLE)), PBS_DEFAULT);

  HWND aside = Button("Aside", PBS_NODEFAULT, 9);
  EXPECT_EQ(SendMessage(aside, WM_GETDLGCODE, 0, 0), DLGC_BUTTON);
}

TEST_F(PushButtonTest, ColoursComeFromTheSchemeUnlessOverridden) {
  HWND b = Button("Colours");
  const AttributeScheme* fixed = QM(ACCESSATTRIBUTESCHEME)(0);
  ASSERT_NE(fixed, nullptr);
  // Indexed by colour type, with 1-based places in the scheme: type 3 holds 7 and so reads
  // color[6]. The first two entries are fillers, as the loop starts at type 2.
  const int schemeColor[] = {0, 0, 1, 7, 8, 6, 15};
  for (int type = 2; type <= 6; ++type)
    EXPECT_EQ(COLORREF(SendMessage(b, QCM_GETCOLOR, type, 0)), fixed->color[schemeColor[type] - 1])
        << type;
  // Types 2 to 6 are answered from the scheme. Type 7 on reading and type 1 on setting both give
  // QCM_NOCOLOR.
  EXPECT_EQ(SendMessage(b, QCM_GETCOLOR, 7, 0), QCM_NOCOLOR);
  EXPECT_EQ(SendMessage(b, QCM_SETCOLOR, 1, LPARAM(RGB(1, 2, 3))), QCM_NOCOLOR);
  SendMessage(b, QCM_SETCOLOR, 3, LPARAM(RGB(10, 20, 30)));
  EXPECT_EQ(COLORREF(SendMessage(b, QCM_GETCOLOR, 3, 0)), RGB(10, 20, 30));
  // Setting this special value takes the override away, so type 3 reads color[6] of the scheme
  // again.
  SendMessage(b, QCM_SETCOLOR, 3, LPARAM(QM_SCHEMECOLOR));
  EXPECT_EQ(COLORREF(SendMessage(b, QCM_GETCOLOR, 3, 0)), fixed->color[6]);
  SendMessage(b, QCM_SETSCHEME, 1, 0);
  EXPECT_EQ(SendMessage(b, QCM_GETSCHEME, 0, 0), MAKELONG(0, 1));
  // Painted: the face in the middle, the scheme's background at the corner.
  SendMessage(b, QCM_SETSCHEME, 0, 0);
  SendMessage(b, QCM_SETCOLOR, 3, LPARAM(RGB(0, 0, 255)));
  // Painting has to happen before the pixels are read. The first point is at half the height of 30
  // and near the left edge, where the face colour shows.
  testkit::PumpMessages();
  HDC dc = GetDC(b);
  EXPECT_EQ(GetPixel(dc, 8, 15), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(dc, 0, 0), fixed->color[12]);
  ReleaseDC(b, dc);
}

TEST_F(PushButtonTest, TheIdealSizeAddsTheFaceInsets) {
  HDC screen = GetDC(0);
  HGDIOBJ old = SelectObject(screen, GetStockObject(SYSTEM_FONT));
  SIZE e{};
  GetTextExtentPoint(screen, "Cancel", 6, &e);
  TEXTMETRIC tm{};
  GetTextMetrics(screen, &tm);
  SelectObject(screen, old);
  ReleaseDC(0, screen);
  // An empty label has no extent to measure, so its expected size is built from the line height of
  // the system font, including the leading between lines.
  const int h = tm.tmHeight + tm.tmExternalLeading;
  struct Case {
    const char* text;
    DWORD style;
    // The insets add 14 across and 12 down, and PBS_THIN takes 2 off both. Without text the result
    // is a square, with the larger inset used in both directions.
    int cx, cy;
  } cases[] = {
      {"Cancel", 0, e.cx + 14, e.cy + 12},
      {"Cancel", PBS_THIN, e.cx + 12, e.cy + 10},
      {"", 0, h + 14, h + 14},
      {"", PBS_THIN, h + 12, h + 12},
  };
  int id = 20;
  for (const Case& c : cases) {
    HWND b = Button(c.text, c.style, id++);
    EXPECT_EQ(SendMessage(b, QCM_GETMINSIZE, 0, 0), MAKELONG(c.cx, c.cy))
        << c.text << " " << c.style;
  }
}

class PopButtonTest : public ClassicTest {
 protected:
  HWND Pop(const char* text, int id = 7) {
    return Add("QUILMAR:POPBTN", text, 0, 10, 10, 90, 30, id);
  }
  // The visible choice is the text of a child window, so the tests read it there, while messages
  // go to the pop button itself.
  static HWND Child(HWND pop) { return GetWindow(pop, GW_CHILD); }
};

TEST_F(PopButtonTest, ClicksCycleThroughTheChoices) {
  HWND pop = Pop("A,BBB,CC");
  ASSERT_TRUE(pop);
  HWND child = Child(pop);
  ASSERT_TRUE(child);
  EXPECT_EQ(Text(child), "A");
  EXPECT_EQ(SendMessage(pop, BM_GETCHECK, 0, 0), 0);
  const char* expected[] = {"BBB", "CC", "A"};
  // From "A" the steps lead on to "BBB" and "CC", and the third wraps round to "A".
  for (const char* e : expected) {
    SendMessage(pop, QCM_ACTIVATE, 1, 0);
    EXPECT_EQ(Text(child), e);
  }
  EXPECT_TRUE(Commands().empty());  // the parent reads the choice itself
  SendMessage(pop, BM_SETCHECK, 2, 0);
  EXPECT_EQ(Text(child), "CC");
  EXPECT_EQ(SendMessage(pop, BM_GETCHECK, 0, 0), 2);
  // Three choices have the indexes 0 to 2, so 3 is the first one out of range. A bad index leaves
  // the choice as it was and is not clamped or wrapped.
  for (WPARAM bad : {WPARAM(3), WPARAM(0xFFFF)}) {
    SendMessage(pop, BM_SETCHECK, bad, 0);
    EXPECT_EQ(SendMessage(pop, BM_GETCHECK, 0, 0), 2);
  }
  // Measured on the longest choice, showing the current one afterwards.
  HWND reference = Add("QUILMAR:PUSHBUTTON", "BBB", 0, 10, 60, 90, 30, 9);
  // A plain push button labelled with the longest choice gives the expected size, so the test
  // needs no pixel numbers. The pop button shows "CC" meanwhile, which must not affect the answer.
  EXPECT_EQ(SendMessage(pop, QCM_GETMINSIZE, 0, 0), SendMessage(reference, QCM_GETMINSIZE, 0, 0));
  EXPECT_EQ(Text(child), "CC");
  // The child covers the pop button.
  MoveWindow(pop, 10, 10, 120, 40, TRUE);
  RECT r;
  GetClientRect(child, &r);
  EXPECT_EQ(r.right, 120);
  EXPECT_EQ(r.bottom, 40);
}

TEST_F(PopButtonTest, OneChoiceStaysAndNoTextMakesNoChild) {
  HWND one = Pop("Only");
  // With a single choice the step wraps straight back to it, so text and index stay put.
  SendMessage(one, QCM_ACTIVATE, 1, 0);
  EXPECT_EQ(Text(Child(one)), "Only");
  EXPECT_EQ(SendMessage(one, BM_GETCHECK, 0, 0), 0);

  HWND none = Pop("", 8);
  EXPECT_EQ(Child(none), 0);
  EXPECT_EQ(SendMessage(none, QCM_GETMINSIZE, 0, 0), 0);
  // There is no child and no choice to step to, and activating must cope with that.
  SendMessage(none, QCM_ACTIVATE, 1, 0);

  // New text rebuilds the choices; an empty one leaves none.
  SetWindowText(one, "X,,Z");
  EXPECT_EQ(Text(Child(one)), "X");
  SendMessage(one, QCM_ACTIVATE, 1, 0);
  EXPECT_EQ(Text(Child(one)), "");
  SendMessage(one, QCM_ACTIVATE, 1, 0);
  EXPECT_EQ(Text(Child(one)), "Z");
  SetWindowText(one, "");
  EXPECT_EQ(SendMessage(one, QCM_GETMINSIZE, 0, 0), 0);
  EXPECT_EQ(Text(Child(one)), "");
  // A pop button created without text gets its child later, when text with choices arrives.
  SetWindowText(none, "P,Q");
  ASSERT_TRUE(Child(none));
  EXPECT_EQ(Text(Child(none)), "P");
}

}  // namespace
