// The framework controls as they look on the screen, compared pixel for
// pixel with their reference pictures: spinners of every arrangement (one
// with an arrow held), super push buttons in their states, swatches of every
// kind.
#include <gtest/gtest.h>

#include <string>

#include "buildpaths/testpaths.h"
#include "dialoglib/colorswatch.h"
#include "dialoglib/spinner.h"
#include "dialoglib/superpushbutton.h"
#include "dialoglib/tests/dialog_fixture.h"

namespace {

using namespace quilmar;
using quilmartest::DialogTest;

// Builds each group of controls as children of one 320 by 120 board at the screen's corner, then
// compares the board's pixels with a reference PNG. A test adds its controls, puts them into their
// states by messages, enabling or focus, and calls Compare last, since the screen is captured just
// once. The board is borderless, so a child's coordinates are also its pixel position in the
// picture.
class ControlsPicture : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    m_board = CreateWindow(kClass, "", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 320, 120, 0,
                           0, 0, nullptr);
    testkit::PumpMessages();
  }
  // Ids count up from 101 because m_id is incremented before use. The data pointer travels as the
  // creation parameter of CreateWindow, which takes a plain void pointer, hence the const_cast;
  // null means a control made without data.
  HWND Add(const char* className, const char* text, DWORD style, int x, int y, int cx, int cy,
           const void* data = nullptr) {
    return CreateWindow(className, text, WS_CHILD | WS_VISIBLE | style, x, y, cx, cy, m_board,
                        HMENU(++m_id), Self(), const_cast<void*>(data));
  }
  void Compare(const char* name) {
    // Pending paint messages have to run before the capture, or the picture would show controls
    // half drawn.
    testkit::PumpMessages();
    RECT r;
    GetWindowRect(m_board, &r);
    const std::string path = std::string(INKSTRA_TEST_DATA) + "/dialoglib/" + name + ".png";
    // The comparison answers with a string, and an empty one means the pictures match; otherwise
    // its text appears in the test's failure message.
    EXPECT_EQ(testkit::CompareWithReference(testkit::ScreenArea(r), path), "");
  }

  HWND m_board = 0;
  int m_id = 100;
};

// Creation data in the control's own layout: eight 16-bit words without padding. Order and widths
// must stay as they are, because the control gets only a pointer.
struct SpinData {
  int16_t minimum, maximum, value;
  uint16_t counts[2], rates[2];
  int16_t step;
};

TEST_F(ControlsPicture, Spinners) {
  const SpinData seven{0, 100, 7, {0, 0}, {0, 0}, 1};
  const SpinData big{-50, 50, -42, {0, 0}, {0, 0}, 1};
  Add("QUILMAR:SPINNER", "", 0, 8, 8, 14, 24);
  Add("QUILMAR:SPINNER", "%d mm", SPS_VALUE, 32, 8, 80, 24, &seven);
  Add("QUILMAR:SPINNER", "%d", SPS_VALUE | SPS_EDIT, 122, 8, 80, 24, &big);
  Add("QUILMAR:SPINNER", "", SPS_SIDEBYSIDE | 1, 212, 8, 44, 16);
  Add("QUILMAR:SPINNER", "", SPS_ONEARROW | 2, 266, 8, 20, 20);
  Add("QUILMAR:SPINNER", "%d%%", SPS_VALUE | SPS_CENTER | 4, 8, 48, 96, 34, &seven);
  Add("QUILMAR:SPINNER", "%d", SPS_VALUE | SPS_SIDEBYSIDE, 114, 48, 90, 22, &seven);
  HWND disabled = Add("QUILMAR:SPINNER", "%d", SPS_VALUE | 3, 214, 48, 60, 28, &big);
  // Disabled before Compare, so the picture holds the greyed look beside the enabled spinners.
  EnableWindow(disabled, FALSE);
  // An arrow held: the repeat runs and the arrow shows pressed.
  HWND held = Add("QUILMAR:SPINNER", "%d", SPS_VALUE, 8, 90, 70, 24, &seven);
  SendMessage(held, WM_USER + 1, 1, 0);
  SendMessage(held, WM_USER + 3, 1, 1);
  Compare("spinners");
  // Sent only after the picture is taken; before Compare it would undo the held look.
  SendMessage(held, WM_USER + 3, 0, 0);
}

// The two byte members share one 16-bit word, so the structure packs into 14 bytes without gaps.
struct ButtonData {
  uint16_t stateCount, kind, id, cellWidth, cellHeight;
  uint8_t row, column;
  uint16_t word;
};

TEST_F(ControlsPicture, SuperPushButtons) {
  const ButtonData cells{2, 4, 1100, 16, 16, 0, 0, 0};
  // The buttons of the top row share this text and data, so they differ only by style bits,
  // enabling and the state message sent after creation.
  const char* text = "U#0:Up;D#1:Off;S1#2:On;S2#3:Two;I:Half";
  Add("QUILMAR:SUPERPUSHBTN", text, 0, 8, 8, 44, 44, &cells);
  HWND pressed = Add("QUILMAR:SUPERPUSHBTN", text, 0, 58, 8, 44, 44, &cells);
  SendMessage(pressed, WM_USER + 3, 1, 0);
  HWND off = Add("QUILMAR:SUPERPUSHBTN", text, 0, 108, 8, 44, 44, &cells);
  EnableWindow(off, FALSE);
  HWND on = Add("QUILMAR:SUPERPUSHBTN", text, SPB_MULTISTATE, 158, 8, 44, 44, &cells);
  SendMessage(on, WM_USER + 1, 1, 0);
  HWND two = Add("QUILMAR:SUPERPUSHBTN", text, SPB_MULTISTATE | SPB_THIN | SPB_SQUARE, 208, 8, 44,
                 44, &cells);
  SendMessage(two, WM_USER + 1, 2, 0);
  HWND half = Add("QUILMAR:SUPERPUSHBTN", text, SPB_MULTISTATE, 258, 8, 44, 44, &cells);
  SendMessage(half, WM_USER + 1, 0x8000, 0);
  // Arrangements and placements, a default button with the focus, a dotted
  // focus.
  Add("QUILMAR:SUPERPUSHBTN", "U#1:Left", 0x2000 | 0x0100, 8, 60, 70, 26, &cells);
  Add("QUILMAR:SUPERPUSHBTN", "U#2:Right", 0x3000 | 0x0800, 84, 60, 70, 26, &cells);
  HWND focused = Add("QUILMAR:SUPERPUSHBTN", "U:Default", SPB_DEFAULT, 160, 60, 70, 26);
  Add("QUILMAR:SUPERPUSHBTN", "U:Dotted#3", SPB_FOCUSRECT | 0x1000, 236, 60, 70, 52, &cells);
  // Focus is set last, just before the capture, so that the focused look is in the picture.
  SetFocus(focused);
  Compare("superpushbuttons");
}

TEST_F(ControlsPicture, Swatches) {
  const COLORREF red = RGB(255, 0, 0), blue = RGB(0, 0, 255), yellow = RGB(255, 255, 0),
                 green = RGB(0, 128, 0), grey = RGB(128, 128, 128);
  Add("QUILMAR:COLSWATCH", "Red", CSS_CENTER | CSS_VCENTER, 8, 8, 60, 40, &red);
  HWND on = Add("QUILMAR:COLSWATCH", "On", CSS_CHECK, 76, 8, 60, 40, &blue);
  SendMessage(on, WM_USER + 1, 1, 0);
  Add("QUILMAR:COLSWATCH", "", CSS_RADIO, 144, 8, 40, 40, &yellow);
  HWND chosen = Add("QUILMAR:COLSWATCH", "", CSS_RADIO, 192, 8, 40, 40, &grey);
  SendMessage(chosen, WM_USER + 1, 1, 0);
  Add("QUILMAR:COLSWATCH", "Leaf", CSS_EDITTEXT | CSS_BOTTOM | CSS_RIGHT, 240, 8, 70, 40, &green);
  // Made without a colour, so the picture also fixes what a swatch shows when its creation data is
  // null.
  Add("QUILMAR:COLSWATCH", "Black", 0, 8, 60, 100, 30);
  Compare("swatches");
}

}  // namespace
