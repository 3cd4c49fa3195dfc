// The value controls as they look on the screen, compared pixel for pixel
// with their reference pictures.
#include <gtest/gtest.h>

#include <string>

#include "buildpaths/testpaths.h"
#include "dialoglib/bigruler.h"
#include "dialoglib/colorpicker.h"
#include "dialoglib/dial.h"
#include "dialoglib/pictlist.h"
#include "dialoglib/slider.h"
#include "dialoglib/tablist.h"
#include "dialoglib/tests/dialog_fixture.h"

namespace {

using namespace quilmar;
using quilmartest::DialogTest;

// Each test puts its controls on one board window, brings them into the state to be shown and ends
// with Compare. The board is 320 by 140 pixels and cuts off what sticks out, so an added control
// has to fit beside the others.
class ValuePicture : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    m_board = CreateWindow(kClass, "", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 320, 140, 0,
                           0, 0, nullptr);
    testkit::PumpMessages();
  }
  // The position counts from the board's client corner. The data reaches the control by address as
  // its creation parameter, so it must stay alive at least until this returns.
  HWND Add(const char* className, DWORD style, int x, int y, int cx, int cy,
           const void* data = nullptr, const char* text = "") {
    return CreateWindow(className, text, WS_CHILD | WS_VISIBLE | style, x, y, cx, cy, m_board,
                        HMENU(++m_id), Self(), const_cast<void*>(data));
  }
  void Compare(const char* name) {
    // Paints still waiting are worked off before the screen is read; otherwise the picture could
    // show a control as it was before its last message.
    testkit::PumpMessages();
    RECT r;
    GetWindowRect(m_board, &r);
    const std::string path = std::string(INKSTRA_TEST_DATA) + "/dialoglib/" + name + ".png";
    EXPECT_EQ(testkit::CompareWithReference(testkit::ScreenArea(r), path), "");
  }

  HWND m_board = 0;
  // Raised before use, so the first control of a test gets id 101 and no two on a board share one.
  int m_id = 100;
};

TEST_F(ValuePicture, Sliders) {
  const int16_t ticked[6] = {30, 0, 100, 5, 25, 5};
  const int16_t below[6] = {70, 0, 100, 10, 50, 10};
  Add("QUILMAR:SLIDER", SLS_HORZ, 8, 8, 140, 30, ticked);
  Add("QUILMAR:SLIDER", SLS_HORZ | SLS_TICKSBELOW | SLS_REVERSED, 8, 44, 140, 30, below);
  HWND focused = Add("QUILMAR:SLIDER", SLS_TICKSBELOW, 156, 8, 30, 120, ticked);
  Add("QUILMAR:SLIDER", 0, 190, 8, 24, 120, below);
  const int16_t field[10] = {40, 60, 0, 0, 100, 100, 5, 5, 25, 20};
  Add("QUILMAR:SLIDER2D", SLS_CROSSHAIR, 222, 8, 90, 70, field);
  Add("QUILMAR:SLIDER2D", SLS_REVERSED, 222, 84, 90, 48, field);
  // Style, size and data are those of the first slider, so apart from its place this one differs
  // just by the two colours set next.
  HWND coloured = Add("QUILMAR:SLIDER", SLS_HORZ, 8, 84, 140, 30, ticked);
  SendMessage(coloured, QCM_SETCOLOR, 21, LPARAM(RGB(200, 0, 0)));
  SendMessage(coloured, QCM_SETCOLOR, 20, LPARAM(RGB(0, 160, 0)));
  // The focus is set after the last control is made, and a single window can hold it, so the
  // slider made third is the one pictured with the focus.
  SetFocus(focused);
  Compare("sliders");
}

}  // namespace

namespace {

TEST_F(ValuePicture, Dials) {
  const int16_t ticked[5] = {100, 0, 30, 25, 5};
  const int16_t half[5] = {180, 0, 120, 30, 10};
  Add("QUILMAR:DIAL", 0, 8, 8, 60, 60, ticked);
  Add("QUILMAR:DIAL", DLS_PIE | DLS_TICKS | DLS_THICKRIM, 76, 8, 60, 60, ticked);
  Add("QUILMAR:DIAL", DLS_RIDGERIM | DLS_TICKS, 144, 8, 70, 60, ticked);
  HWND off = Add("QUILMAR:DIAL", DLS_TICKS | DLS_SUNKEN, 222, 8, 60, 60, ticked);
  // This dial has the same data as the three enabled ones before it, which puts the disabled look
  // beside the normal one.
  EnableWindow(off, FALSE);
  Add("QUILMAR:DIAL", DLS_HALF | DLS_TICKS, 8, 76, 100, 50, half);
  Add("QUILMAR:DIAL", DLS_HALF | DLS_PIE | DLS_RIDGERIM, 116, 76, 100, 50, half);
  Add("QUILMAR:DIAL", DLS_HALF | DLS_SUNKEN | DLS_THICKRIM, 224, 76, 88, 56, half);
  Compare("dials");
}

}  // namespace

namespace {

TEST_F(ValuePicture, BigRulers) {
  HWND h = Add("QUILMAR:BIGRULERH", BRS_CURSOR | BRS_SELECTION, 8, 8, 300, 24);
  SendMessage(h, BRM_SETCURSOR, 1, 5080);
  SendMessage(h, BRM_SETSELSTART, 1, 30000);
  SendMessage(h, BRM_SETSELEND, 1, 45000);
  SendMessage(h, BRM_SETMAXSUBDIV, 1, 16);
  HWND zoomed = Add("QUILMAR:BIGRULERH", BRS_FLATTICKS | BRS_ABSLABELS, 8, 40, 300, 24);
  // The double is handed over by address; SendMessage returns only once the control has handled
  // it, so a local is enough. At this scale the origin set next, 25400 * 50 = 1270000, comes to
  // 50.
  const double scale = 1.0 / 25400;
  SendMessage(zoomed, BRM_SETSCALE, 1, LPARAM(&scale));
  SendMessage(zoomed, BRM_SETORIGIN, 1, 25400 * 50);
  SendMessage(zoomed, BRM_SETMAXSUBDIV, 1, 10);
  HWND v = Add("QUILMAR:BIGRULERV", BRS_CURSOR, 8, 72, 40, 64);
  SendMessage(v, BRM_SETORIGIN, 1, 2540);
  SendMessage(v, BRM_SETMAXSUBDIV, 1, 4);
  SendMessage(v, BRM_SETCURSOR, 1, 7000);
  HWND plain = Add("QUILMAR:BIGRULERV", BRS_NOLABELS, 60, 72, 20, 64);
  SendMessage(plain, BRM_SETMAXSUBDIV, 1, 12);
  Compare("bigrulers");
}

}  // namespace

namespace {

TEST_F(ValuePicture, ColorPickers) {
  const int16_t hsl[3] = {CPMODEL_HSL, 1, 2};
  HWND a = Add("QUILMAR:COLORPICKER", CPS_FIELD | CPS_BAR | CPS_BARRIGHT, 8, 8, 150, 124, hsl);
  // Given as RGB although the creation data names CPMODEL_HSL, so the picture also covers a colour
  // that arrives in another model.
  PickerColor orange{CPMODEL_RGB, {230, 40, 120}, 0};
  SendMessage(a, CPM_SETCOLOR, 0, LPARAM(&orange));
  const int16_t cmyk[3] = {CPMODEL_CMYK, 1, 3};
  HWND b = Add("QUILMAR:COLORPICKER", 0, 166, 8, 146, 124, cmyk);
  SendMessage(b, CPM_SETPRECISION, 0, 0);
  PickerColor teal{CPMODEL_RGB, {30, 140, 160}, 0};
  SendMessage(b, CPM_SETCOLOR, 0, LPARAM(&teal));
  Compare("colorpickers");
}

}  // namespace

namespace {

TEST_F(ValuePicture, PictureListWithASelection) {
  const int16_t cells[5] = {36, 44, 2, 5, 1};
  HWND l = Add("QUILMAR:PICTLIST", PLS_MULTIPLE | PLS_NOSCROLLBARS | PLS_EXACTCELLS, 8, 8, 240, 84,
               cells);
  const PictureSpec cell{4, 1100, 16, 16, 1, 0, 0};
  const PictureSpec masked{6, 1101, 8, 8, 2, 0, 0};
  const PictureSpec strip{5, 1101, 0, 0, 0, 0, 0};
  const PictListText below{"Cell", RGB(0, 0, 128), DT_CENTER | DT_BOTTOM};
  const PictListText left{"L", RGB(128, 0, 0), DT_VCENTER};
  // The pictures take turns: items 0, 3 and 6 get cell, 1 and 4 masked, 2 and 5 strip. The texts
  // set afterwards go to items 0 and 4, which must exist by then: one cell and one masked picture.
  for (int i = 0; i < 7; ++i)
    SendMessage(l, PLM_INSERTITEM, WPARAM(-1),
                LPARAM(i % 3 == 0   ? &cell
                       : i % 3 == 1 ? &masked
                                    : &strip));
  SendMessage(l, PLM_SETTEXT, 0, LPARAM(&below));
  SendMessage(l, PLM_SETTEXT, 4, LPARAM(&left));
  SendMessage(l, PLM_REFRESH, 0, 0);
  SendMessage(l, PLM_SETCURSEL, 1, 0);
  SendMessage(l, PLM_SETCURSEL, 3, 0);
  HWND flat = Add("QUILMAR:PICTLIST", PLS_FLAT | PLS_NOSCROLLBARS | PLS_NOCARET, 8, 96, 200, 40);
  for (int i = 0; i < 4; ++i) SendMessage(flat, PLM_INSERTITEM, WPARAM(-1), LPARAM(&cell));
  // This list was made without creation data, so its cell size comes by message, after the items
  // are in.
  SendMessage(flat, PLM_SETCELLSIZE, 0, MAKELPARAM(24, 24));
  SendMessage(flat, PLM_SETCURSEL, 2, 0);
  Compare("picturelist");
}

}  // namespace

namespace {

TEST_F(ValuePicture, TabLists) {
  const int16_t scale[5] = {0, 100, 1, 25, 5};
  HWND h = Add("QUILMAR:TABLIST", TLS_TICKS, 8, 8, 200, 30, scale);
  SendMessage(h, TLM_ADDMARKER, 30, 0);
  // The last argument 1 also selects the new marker: in the tab list's own tests, 33 added this
  // way moves to 34 on the right arrow. With the two end markers this list shows four, at 0, 30,
  // 65 and 100.
  SendMessage(h, TLM_ADDMARKER, 65, 1);
  HWND labels = Add("QUILMAR:TABLIST", TLS_TICKS | TLS_LABELS | TLS_FLIP, 8, 44, 200, 44, scale);
  SendMessage(labels, TLM_ADDMARKER, 40, 1);
  HWND v = Add("QUILMAR:TABLIST", TLS_VERT | TLS_TICKS | TLS_LABELS | TLS_REVERSED, 220, 8, 60, 124,
               scale);
  SendMessage(v, TLM_ADDMARKER, 70, 0);
  HWND f = Add("QUILMAR:TABLIST", TLS_VERT | TLS_FLIP | TLS_TICKS, 290, 8, 24, 124, scale);
  SendMessage(f, TLM_ADDMARKER, 50, 1);
  Compare("tablists");
}

}  // namespace
