// The classic controls as they look on the screen, family by family,
// compared pixel for pixel with their reference pictures.
#include <gtest/gtest.h>

#include <string>

#include "buildpaths/testpaths.h"
#include "dialoglib/checkradio.h"
#include "dialoglib/frame.h"
#include "dialoglib/picturecontrols.h"
#include "dialoglib/pushbutton.h"
#include "dialoglib/ruler.h"
#include "dialoglib/statictext.h"
#include "dialoglib/tests/dialog_fixture.h"

namespace {

using namespace quilmar;
using quilmartest::DialogTest;

// Each test builds a board, fills it with one family of controls, puts some of them into a state
// by message, and then compares the board's screen area with a PNG named after the family. Board
// must run first, because Add makes its controls children of m_board. Compare comes once all
// states are set, and anything still held down or captured is let go after it. Positions in the
// tests are also positions in the reference picture.
class ClassicPicture : public DialogTest {
 protected:
  // A popup with neither caption nor border has a client area as large as its window, so the
  // captured area is exactly cx by cy. The pump lets the empty board paint before controls are
  // added.
  void Board(int cx, int cy) {
    m_board = CreateWindow(kClass, "", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, cx, cy, 0, 0,
                           0, nullptr);
    testkit::PumpMessages();
  }
  // The data pointer becomes the creation parameter of the control; the cast is there because
  // CreateWindow takes a pointer to non-const. Ids count up before use, so the first control gets
  // 101.
  HWND Add(const char* className, const char* text, DWORD style, int x, int y, int cx, int cy,
           const void* data = nullptr) {
    return CreateWindow(className, text, WS_CHILD | WS_VISIBLE | style, x, y, cx, cy, m_board,
                        HMENU(++m_id), Self(), const_cast<void*>(data));
  }
  void Compare(const char* name) {
    // Paints still waiting in the queue have to reach the screen before it is read.
    testkit::PumpMessages();
    RECT r;
    GetWindowRect(m_board, &r);
    const std::string path = std::string(INKSTRA_TEST_DATA) + "/dialoglib/" + name + ".png";
    // An empty string means that the pictures match; otherwise the returned text appears in the
    // failure message.
    EXPECT_EQ(testkit::CompareWithReference(testkit::ScreenArea(r), path), "");
  }

  HWND m_board = 0;
  int m_id = 100;
};

TEST_F(ClassicPicture, PushAndPopButtons) {
  Board(320, 120);
  const char* push = "QUILMAR:PUSHBUTTON";
  Add(push, "Plain", 0, 8, 8, 70, 26);
  Add(push, "Default", PBS_DEFAULT, 86, 8, 70, 26);
  HWND on = Add(push, "On", PBS_TOGGLE, 164, 8, 70, 26);
  SendMessage(on, BM_SETCHECK, 1, 0);
  Add(push, "Thin", PBS_THIN | PBS_SQUARE, 242, 8, 70, 26);
  HWND pressed = Add(push, "Down", 0, 8, 44, 70, 26);
  // The pressed look is set by message, so no mouse button is held and nothing has to be released
  // after the picture.
  SendMessage(pressed, BM_SETSTATE, 1, 0);
  HWND off = Add(push, "Off", PBS_DEFAULT, 86, 44, 70, 26);
  EnableWindow(off, FALSE);
  HWND dotted = Add(push, "Dotted", PBS_FOCUSRECT, 164, 44, 70, 26);
  Add(push, "", 0, 242, 44, 26, 26);
  HWND pop = Add("QUILMAR:POPBTN", "First,Second", 0, 8, 84, 100, 26);
  SendMessage(pop, BM_SETCHECK, 1, 0);
  HWND focused = Add(push, "Focus", 0, 116, 84, 70, 26);
  // This is the real focus change, and the pump lets its painting finish before the dotted button
  // is told that it has the focus too.
  SetFocus(focused);
  testkit::PumpMessages();
  // Two focus looks in one picture: the dotted one is drawn as focused by hand.
  SendMessage(dotted, WM_SETFOCUS, 0, 0);
  Compare("pushbuttons");
}

TEST_F(ClassicPicture, CheckBoxesAndRadioButtons) {
  Board(320, 170);
  const char* check = "QUILMAR:CHECKBOX";
  const char* radio = "QUILMAR:RADIOBTN";
  struct Item {
    const char* className;
    const char* text;
    DWORD style;
    uint16_t check;
  } items[] = {
      {check, "Type 0", 0, 1},
      {check, "Type 1", 1, 2},
      {check, "Type 2", 2, 1},
      {check, "Edgeless", 6, 1},
      {check, "Embossed", 3, 1},
      {check, "Square", 4, 2},
      {check, "Left text", CBS_LEFTTEXT, 1},
      {radio, "Round", 0, 1},
      {radio, "Diamond", RBS_DIAMOND, 1},
      {radio, "Push round", RBS_PUSHLIKE, 1},
      {radio, "Push diamond", RBS_PUSHLIKE | RBS_DIAMOND, 0},
      {radio, "Empty", 0, 0},
  };
  int i = 0;
  for (const Item& it : items) {
    // Six controls to a column: item 5 lands at (8, 138), and item 6 starts the second column at
    // (164, 8). The twelfth ends at y 160, still on the 170 pixel board.
    HWND h = Add(it.className, it.text, it.style, 8 + (i / 6) * 156, 8 + (i % 6) * 26, 148, 22);
    SendMessage(h, BM_SETCHECK, it.check, 0);
    ++i;
  }
  HWND disabled = Add(check, "Disabled", 0, 8, 164 - 8, 148, 12);
  SendMessage(disabled, BM_SETCHECK, 1, 0);
  EnableWindow(disabled, FALSE);
  HWND focused = Add(radio, "Focused", 0, 164, 164 - 8, 148, 12);
  SetFocus(focused);
  HWND pressed = Add(check, "", 1, 290, 8, 22, 22);
  SendMessage(pressed, BM_SETSTATE, 1, 0);
  Compare("checkradio");
}

#pragma pack(push, 1)
// Creation data is handed over as raw bytes, so the layout matters. Packed, the colours lie at
// offsets 2 and 6 and the record takes 10 bytes; with the usual alignment two bytes of padding
// would follow index and shift both colours.
struct BackData {
  uint16_t index;
  COLORREF a, b;
};
#pragma pack(pop)

TEST_F(ClassicPicture, FramesBackgroundsAndComboBoxes) {
  Board(320, 200);
  const BackData gradient{0, RGB(255, 255, 255), RGB(0, 0, 128)};
  // The index depends on the style it goes with: a GDI hatch style here, a pattern number for
  // BKS_PATTERN, and 0 for the gradients.
  const BackData hatch{HS_DIAGCROSS, RGB(0, 128, 0), RGB(255, 255, 192)};
  const BackData pattern{5, RGB(128, 0, 0), RGB(255, 224, 192)};
  const char* back = "QUILMAR:BKGROUND";
  // The backgrounds tile the top of the board without gaps: 160 + 160 in the first row, 106 + 108
  // + 106 in the second, both 320 wide.
  Add(back, "", BKS_HGRADIENT, 0, 0, 160, 60, &gradient);
  Add(back, "", BKS_VGRADIENT, 160, 0, 160, 60, &gradient);
  Add(back, "", BKS_HATCH, 0, 60, 106, 40, &hatch);
  Add(back, "", BKS_PATTERN, 106, 60, 108, 40, &pattern);
  // The solid background is the one created without data, which covers the null creation
  // parameter.
  Add(back, "", BKS_SOLID, 214, 60, 106, 40);
  const char* frame = "QUILMAR:FRAME";
  Add(frame, "Shadow", 0x0001, 6, 106, 70, 40);
  Add(frame, "Bevel", 0x0002 | FRS_CENTER, 82, 106, 70, 40);
  Add(frame, "Sunken", 0x0013 | FRS_RIGHT, 158, 106, 70, 40);
  Add(frame, "Etched", 0x0004 | FRS_FULLLINE | FRS_FILL, 234, 106, 80, 40);
  Add(frame, "", 0x0035, 6, 150, 40, 40);
  Add(frame, "", 0x0006, 50, 150, 40, 40);
  // The combo boxes get the address of this number, not the number itself, so it must be a 16-bit
  // variable.
  const int16_t four = 4;
  Add("QUILMAR:COMBOBOX", "Red,Green,Blue", CBS_DROPDOWNLIST, 100, 156, 100, 100, &four);
  HWND off = Add("QUILMAR:COMBOBOX", "Off,On", CBS_DROPDOWN, 208, 156, 100, 100, &four);
  EnableWindow(off, FALSE);
  Compare("framesbackgrounds");
}

TEST_F(ClassicPicture, PathsStatusBarsAndTexts) {
  Board(320, 200);
  HWND path = Add("QUILMAR:PATH", "C:\\ONE\\TWO\\THREE", 0, 8, 8, 200, 18);
  Add("QUILMAR:PATH", "D:\\RIGHT", PTS_RIGHT, 212, 8, 100, 18);
  // Percentages for the status bars, again passed by address as 16-bit values.
  const uint16_t half = 50, third = 33, full = 100;
  Add("QUILMAR:STATUS", "", STS_PERCENT | STS_SUNKEN, 8, 32, 150, 22, &half);
  Add("QUILMAR:STATUS", "", STS_PERCENT | STS_INVERSE | STS_RAISED, 164, 32, 150, 22, &third);
  Add("QUILMAR:STATUS", "", STS_FROMBOTTOM | STS_FLAT, 8, 60, 20, 60, &third);
  Add("QUILMAR:STATUS", "", STS_FROMRIGHT | STS_PERCENT, 34, 60, 124, 22, &full);
  Add("QUILMAR:TEXT", "Engraved", TXS_ENGRAVED | TXS_CENTER, 164, 60, 150, 20);
  Add("QUILMAR:TEXT", "Embossed", TXS_EMBOSSED | TXS_RIGHT, 164, 84, 150, 20);
  Add("QUILMAR:TEXT", "Shadowed", TXS_SHADOWED, 34, 88, 124, 24);
  Add("QUILMAR:TEXT", "A longer text that wraps onto more lines", TXS_WRAP | TXS_BOTTOM, 8, 124,
      150, 70);
  Add("QUILMAR:TEXT", "&Prefix and a transparent back", TXS_TRANSPARENT | TXS_TOP, 164, 110, 150,
      20);
  HWND off = Add("QUILMAR:TEXT", "Disabled", TXS_CENTER, 164, 134, 150, 20);
  EnableWindow(off, FALSE);
  Add("QUILMAR:TEXT", "No &prefix", TXS_NOPREFIX | TXS_BOTTOM, 164, 160, 150, 30);
  testkit::PumpMessages();
  HDC dc = GetDC(0);
  HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
  SIZE e{};
  // Measures the eight characters up to the T of TWO, so the mouse position below follows the
  // width of the system font instead of being a fixed number.
  GetTextExtentPoint(dc, "C:\\ONE\\T", 8, &e);
  // The old font goes back before the DC is released, since a screen DC must not be returned with
  // a changed selection.
  SelectObject(dc, old);
  ReleaseDC(0, dc);
  // A move with the left button down, one pixel past the measured text and therefore within the
  // name TWO.
  SendMessage(path, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(e.cx + 1, 4));
  Compare("pathsstatustexts");
  // Done only after the comparison, so that the look during the drag is what gets captured and no
  // capture is left for the next test.
  ReleaseCapture();
}

TEST_F(ClassicPicture, PicturesAndPictureButtons) {
  Board(320, 120);
  // Three words of creation data for each picture. Only the zoomed metafile gets values other than
  // zero in the last two.
  const uint16_t cells[3] = {1100, 0, 0}, metafile[3] = {1300, 0, 0}, half[3] = {1300, 1, 2};
  const char* picture = "QUILMAR:PICTURE";
  Add(picture, "", PCS_BITMAP, 8, 8, 96, 24, cells);
  Add(picture, "", PCS_BITMAP | PCS_NATURAL | PCS_HCENTER | PCS_VCENTER, 112, 8, 80, 24, cells);
  Add(picture, "", PCS_BITMAP | PCS_NATURAL | PCS_TILE, 200, 8, 112, 40, cells);
  Add(picture, "", PCS_METAFILE | PCS_NATURAL, 8, 40, 100, 50, metafile);
  Add(picture, "", PCS_METAFILE | PCS_ZOOMED | PCS_RIGHT | PCS_BOTTOM, 112, 40, 80, 50, half);
  Add(picture, "", PCS_METAFILE, 200, 56, 112, 30, metafile);
#pragma pack(push, 1)
  // The fields lie at offsets 0, 2, 4, 6, 7 and 8, ten bytes in all. A new field has to keep this
  // byte layout in step with what the control reads.
  struct ButtonData {
    uint16_t id, cellWidth, cellHeight;
    uint8_t row, animationCells;
    uint16_t cells;
  };
#pragma pack(pop)
  const ButtonData up{1100, 16, 16, 0, 0, 0}, latched{1100, 16, 16, 0, 0, 2};
  const char* button = "QUILMAR:PICTUREBTN";
  Add(button, "", 0, 8, 96, 16, 16, &up);
  HWND pressed = Add(button, "", 0, 28, 96, 16, 16, &up);
  // The button stays down while the picture is taken; the matching release follows Compare.
  SendMessage(pressed, WM_LBUTTONDOWN, MK_LBUTTON, 0);
  Add(button, "", PBNS_TOGGLE, 48, 96, 16, 16, &latched);
  HWND off = Add(button, "", 0, 68, 96, 16, 16, &up);
  EnableWindow(off, FALSE);
  Compare("pictures");
  // Ends the press at a point outside the 16 by 16 button, like a user who slides off before
  // letting go.
  SendMessage(pressed, WM_LBUTTONUP, 0, MAKELPARAM(-10, -10));
}

TEST_F(ClassicPicture, Rulers) {
  Board(320, 140);
  HWND top = Add("QUILMAR:RULER", "", RLS_MARKERS, 40, 4, 276, 28);
  Add("QUILMAR:RULER", "", RLS_VERTICAL, 4, 36, 30, 100);
  HWND tenths = Add("QUILMAR:RULER", "", 0, 40, 40, 276, 24);
  SendMessage(tenths, RLM_SETSUBDIVISIONS, 10, 0);
  SendMessage(tenths, RLM_SETLABELSTEP, 10, 0);
  HWND zoomed = Add("QUILMAR:RULER", "", 0, 40, 72, 276, 24);
  RulerMappingRecord m{};
  // The mapping is read, changed in one field and written back, so everything except the
  // horizontal viewport extent stays as the ruler had it.
  SendMessage(zoomed, RLM_GETMAPPING, 0, LPARAM(&m));
  // A quarter of the viewport extent with the same window extent draws each logical unit a quarter
  // as wide. The division is done in int, hence the cast back to 16 bits.
  m.viewportExtX = int16_t(m.viewportExtX / 4);
  SendMessage(zoomed, RLM_SETMAPPING, 0, LPARAM(&m));
  HWND ended = Add("QUILMAR:RULER", "", 0, 40, 104, 276, 24);
  SendMessage(ended, RLM_SETEND, 960, 0);
  // The rulers must have painted before the markers are moved, or a paint still pending could
  // cover them.
  testkit::PumpMessages();
  HDC dc = GetDC(top);
  // The DC handle travels in the low word of lParam and 150 in the high word, with 100 in wParam.
  // The DC has to stay valid until SendMessage returns.
  SendMessage(top, RLM_MOVEMARKERS, 100, MAKELPARAM(dc, 150));
  ReleaseDC(top, dc);
  Compare("rulers");
}

}  // namespace
