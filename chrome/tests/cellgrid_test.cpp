// The cell grid, in a grid of the tests' own and under the palette control:
// cells fitted to the window, the cells past the items, pages, ranges from
// the keyboard, auto-scroll while the button is held outside, and a grid that
// is a drag source.
#include "chrome/cellgrid.h"

#include <gtest/gtest.h>

#include <vector>

#include "chrome/tests/chrome_fixture.h"

namespace {

using namespace chrome;
using chrometest::ControlTest;

// A grid of the tests' own: items along rows that wrap, and what a test sets.
class CTestGrid : public CCellGridClass {
 public:
  const char* GetWndClassName() override { return "ChromeTestGrid"; }
  LRESULT GetPreferredSize() override { return 0; }
  BOOL IsDragSource() override { return dragSource; }
  BOOL FitsWidth() override { return fits; }
  BOOL IsVertical() override { return 0; }
  BOOL Wraps() override { return 1; }
  uint16_t GetCellWidth() override { return width; }
  uint16_t GetCellHeight() override { return 20; }
  int16_t GetItemCount() override { return 12; }
  void DrawCell(HDC dc, int16_t, const RECT& cell, uint16_t state) override {
    FillRect(dc, &cell,
             HBRUSH(GetStockObject((state & CELLGRID_SELECTED) ? BLACK_BRUSH : WHITE_BRUSH)));
  }
  void OnSelectionChanged(int16_t item, int16_t state) override {
    if (state) selected = item;
  }
  void Reset() { dragSource = 0, fits = 1, width = 20, selected = -1; }

  BOOL dragSource = 0, fits = 1;
  uint16_t width = 20;
  int selected = -1;
};

CTestGrid& TestGrid() {
  static CTestGrid c;
  return c;
}

class GridTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    ASSERT_TRUE(TestGrid().Register(Self()));
    TestGrid().Reset();
    m_parent = Parent();
  }
  void TearDown() override {
    ControlTest::TearDown();
    UnregisterClass("ChromeTestGrid", Self());
  }
  HWND Grid(int cx, int cy) { return Child("ChromeTestGrid", m_parent, 0, 0, 0, cx, cy); }
  HWND m_parent = 0;
};

// Cell requests in a window 100 pixels wide with gaps of one border.
TEST_F(GridTest, CellsFitTheWindow) {
  struct Case {
    uint16_t request;
    int columns, width, wide;
  } cases[] = {
      // 99 / 5 - 1 = 18 lies nearer 20 than 99 / 4 - 1 = 23: five columns, and
      // 100 - 19 * 5 - 1 = 4 pixels over for the first four.
      {CELLGRID_NEARFIT | 20, 5, 18, 4},
      // As many as fit, stretched: 100 - 24 * 4 - 1 = 3 over.
      {CELLGRID_FIT | 20, 4, 23, 3},
      // One cell across, less two gaps.
      {CELLGRID_COUNT | 1, 1, 98, 0},
  };
  for (const Case& c : cases) {
    TestGrid().width = c.request;
    HWND h = Grid(100, 30);
    const CellGridState& s = State(h);
    EXPECT_EQ(s.layoutValid, 1) << std::hex << c.request;
    EXPECT_EQ(s.visibleColumns, c.columns) << std::hex << c.request;
    EXPECT_EQ(s.cellWidth, c.width) << std::hex << c.request;
    EXPECT_EQ(s.wideColumns, c.wide) << std::hex << c.request;
    DestroyWindow(h);
  }
  // Requests that leave no cell, and a window of no size, lay nothing out and
  // paint only the background.
  TestGrid().fits = 0;
  for (uint16_t request :
       {uint16_t(0), uint16_t(CELLGRID_COUNT), uint16_t(200), uint16_t(CELLGRID_COUNT | 0x7FFF)}) {
    TestGrid().width = request;
    HWND h = Grid(100, 30);
    EXPECT_EQ(State(h).layoutValid, 0) << std::hex << request;
    testkit::PumpMessages();
    EXPECT_EQ(Pixel(h, 10, 10), RGB(0xC0, 0xC0, 0xC0)) << std::hex << request;
    DestroyWindow(h);
  }
  TestGrid().width = 20;
  HWND none = Grid(0, 0);
  EXPECT_EQ(State(none).layoutValid, 0);
  InvalidateRect(none, nullptr, TRUE);
  testkit::PumpMessages();
}

TEST_F(GridTest, ADragSourceNotifiesInsteadOfSelecting) {
  TestGrid().dragSource = 1;
  TestGrid().fits = 0;
  HWND h = Grid(43, 130);
  // Items along rows of two; the gaps in the scheme's light grey.
  EXPECT_EQ(State(h).columns, 2);
  EXPECT_EQ(State(h).rows, 6);
  EXPECT_EQ(State(h).layoutOrder, 2);
  testkit::PumpMessages();
  EXPECT_EQ(Pixel(h, 0, 0), RGB(0xC0, 0xC0, 0xC0));
  // A drag with the left button alone notifies the parent; the right button
  // does nothing.
  SendMessage(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, 5));
  SendMessage(h, WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT, MAKELPARAM(5, 5));
  EXPECT_EQ(chrometest::CountNotified(kCellGridDragNotification), 1);
  SendMessage(h, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 30));
  SendMessage(h, WM_RBUTTONUP, 0, MAKELPARAM(5, 30));
  EXPECT_EQ(TestGrid().selected, -1);
  EXPECT_EQ(State(h).capturing, 0);
  // Not a drag source: the right button selects.
  TestGrid().dragSource = 0;
  SendMessage(h, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 30));
  SendMessage(h, WM_RBUTTONUP, 0, MAKELPARAM(5, 30));
  EXPECT_EQ(TestGrid().selected, 2);
  EXPECT_EQ(State(h).selectFlags & 1, 1);
}

TEST_F(ControlTest, TheCellPastTheCountOfAWrappedColumnGridIsEmpty) {
  const imaging::PaletteRecord palette = chrometest::MakePalette(10);
  HWND parent = Parent();
  // Cells of 20 with gaps of 1: three rows in 64 pixels.
  HWND h = Palette(parent, PALS_WRAP, 200, 64, &palette);
  SendMessage(h, PALM_SETCELLWIDTH, 20, 0);
  SendMessage(h, PALM_SETCELLHEIGHT, 20, 0);
  SendMessage(h, SCM_SETCOLOR, PALCOLOR_BACKGROUND, LPARAM(RGB(0, 160, 0)));
  testkit::PumpMessages();
  const CellGridState& s = State(h);
  EXPECT_EQ(s.rows, 3);
  EXPECT_EQ(s.columns, 4);
  EXPECT_EQ(s.layoutOrder, 1);
  // Row 2, column 3 is item 11: painted as the background, and a click there
  // changes nothing.
  EXPECT_EQ(Pixel(h, 3 * 21 + 10, 2 * 21 + 10), RGB(0, 160, 0));
  EXPECT_EQ(Pixel(h, 2 * 21 + 10, 1 * 21 + 10), RGB(7 * 20, 255 - 7 * 20, 7 * 7));
  SendMessage(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3 * 21 + 10, 2 * 21 + 10));
  SendMessage(h, WM_LBUTTONUP, 0, MAKELPARAM(3 * 21 + 10, 2 * 21 + 10));
  EXPECT_EQ(s.currentItem, -1);
  EXPECT_EQ(chrometest::CountNotified(PALN_SELECTED), 0);
  SendMessage(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2 * 21 + 10, 1 * 21 + 10));
  SendMessage(h, WM_LBUTTONUP, 0, MAKELPARAM(2 * 21 + 10, 1 * 21 + 10));
  EXPECT_EQ(s.currentItem, 7);
  EXPECT_EQ(chrometest::CountNotified(PALN_SELECTED), 1);
}

TEST_F(ControlTest, PagesMoveByWholeRowsAndStopAtTheEnds) {
  const imaging::PaletteRecord palette = chrometest::MakePalette(30);
  HWND parent = Parent();
  // Four columns of 20, three rows visible, eight rows in all.
  HWND h = Palette(parent, PALS_ACROSS | PALS_WRAP, 85, 64, &palette);
  SendMessage(h, PALM_SETCELLWIDTH, 20, 0);
  SendMessage(h, PALM_SETCELLHEIGHT, 20, 0);
  SetFocus(h);
  const CellGridState& s = State(h);
  auto key = [h](WPARAM vk) {
    SendMessage(h, WM_KEYDOWN, vk, 0);
    SendMessage(h, WM_KEYUP, vk, 0);
  };
  key(VK_NEXT);  // a page is two rows
  EXPECT_EQ(s.currentItem, 8);
  key(VK_END);
  EXPECT_EQ(s.currentItem, 29);
  EXPECT_EQ(s.topItem, 20);  // the last rows scrolled into view
  key(VK_PRIOR);
  key(VK_NEXT);  // from the last page: the last item
  EXPECT_EQ(s.currentItem, 29);
  key(VK_HOME);
  key(VK_DOWN);
  key(VK_PRIOR);  // near the start: item 0
  EXPECT_EQ(s.currentItem, 0);
  // A window one row high pages by one row.
  HWND row = Palette(parent, PALS_ACROSS | PALS_WRAP, 85, 22, &palette, 0, 100, 2);
  SendMessage(row, PALM_SETCELLWIDTH, 20, 0);
  SendMessage(row, PALM_SETCELLHEIGHT, 20, 0);
  SetFocus(row);
  SendMessage(row, WM_KEYDOWN, VK_NEXT, 0);
  EXPECT_EQ(State(row).currentItem, 4);
}

TEST_F(ControlTest, ShiftAndArrowsSelectARange) {
  const imaging::PaletteRecord palette = chrometest::MakePalette(12);
  HWND parent = Parent();
  // Items down columns of four, three columns.
  HWND h = Palette(parent, PALS_WRAP | PALS_EXTENDED, 85, 85, &palette);
  SendMessage(h, PALM_SETCELLWIDTH, 20, 0);
  SendMessage(h, PALM_SETCELLHEIGHT, 20, 0);
  SetFocus(h);
  // Linear ranges: four items in index order.
  testkit::KeyDown(VK_SHIFT);
  testkit::PumpMessages();
  for (int i = 0; i < 3; ++i) testkit::KeyPress(VK_DOWN);
  testkit::KeyUp(VK_SHIFT);
  testkit::PumpMessages();
  EXPECT_EQ(SendMessage(h, PALM_GETSELCOUNT, 0, 0), 4);
  int16_t selected[16] = {};
  ASSERT_EQ(SendMessage(h, PALM_GETSELECTED, 16, LPARAM(selected)), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(selected[i], i) << i;
  // Rectangular ranges: the rows and columns between the ends.
  SendMessage(h, SCM_SETSTYLE, PALS_WRAP | PALS_EXTENDED | PALS_RECTRANGES, 0);
  testkit::KeyPress(VK_HOME);
  testkit::KeyDown(VK_SHIFT);
  testkit::PumpMessages();
  testkit::KeyPress(VK_DOWN);
  testkit::KeyPress(VK_RIGHT);
  testkit::KeyUp(VK_SHIFT);
  testkit::PumpMessages();
  ASSERT_EQ(SendMessage(h, PALM_GETSELECTED, 16, LPARAM(selected)), 4);
  EXPECT_EQ(selected[0], 0);
  EXPECT_EQ(selected[1], 1);
  EXPECT_EQ(selected[2], 4);
  EXPECT_EQ(selected[3], 5);
}

// Runs the queue as a message loop would until timer 1 of the window went
// off n times, and gives the milliseconds between those ticks. On the
// virtual clock an empty queue moves the clock on to the next timer.
std::vector<uint32_t> TickIntervals(HWND h, int n) {
  std::vector<uint32_t> times;
  MSG m;
  for (int i = 0; i < 10000 && int(times.size()) < n; ++i) {
    if (!PeekMessage(&m, 0, 0, 0, PM_REMOVE)) continue;
    if (m.message == WM_TIMER && m.hwnd == h && m.wParam == 1) times.push_back(m.time);
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
  std::vector<uint32_t> intervals;
  for (size_t i = 1; i < times.size(); ++i) intervals.push_back(times[i] - times[i - 1]);
  return intervals;
}

TEST_F(ControlTest, HoldingTheButtonBelowScrollsAtTheFastRate) {
  const imaging::PaletteRecord palette = chrometest::MakePalette(60);
  HWND parent = Parent();
  HWND h = Palette(parent, PALS_ACROSS | PALS_WRAP, 85, 64, &palette, 10, 10);
  SendMessage(h, PALM_SETCELLWIDTH, 20, 0);
  SendMessage(h, PALM_SETCELLHEIGHT, 20, 0);
  const CellGridState& s = State(h);
  const POINT inside = testkit::ClientPoint(h, 10, 10);
  const POINT below = testkit::ClientPoint(h, 10, 100);
  testkit::MouseDown(inside.x, inside.y);
  testkit::PumpMessages();
  ASSERT_EQ(s.capturing, 1);
  // Inside, timer 1 runs at 100 ms and the view stays.
  EXPECT_EQ(TickIntervals(h, 3), (std::vector<uint32_t>{100, 100}));
  EXPECT_EQ(s.topItem, 0);
  // Below the window it runs every millisecond, and each tick moves the view
  // a row (four items) on.
  testkit::MouseMove(below.x, below.y);
  testkit::PumpMessages();
  const int top = s.topItem;
  EXPECT_EQ(TickIntervals(h, 4), (std::vector<uint32_t>{1, 1, 1}));
  EXPECT_EQ(s.topItem, top + 4 * 4);
  // Back inside: 100 ms again.
  testkit::MouseMove(inside.x, inside.y);
  testkit::PumpMessages();
  EXPECT_EQ(TickIntervals(h, 2), (std::vector<uint32_t>{100}));
  testkit::MouseUp(inside.x, inside.y);
  testkit::PumpMessages();
  EXPECT_EQ(s.capturing, 0);
}

TEST_F(ControlTest, ScrollBarsCountItemsAndScrollingMovesByRows) {
  const imaging::PaletteRecord palette = chrometest::MakePalette(20);
  HWND parent = Parent();
  // One column of cells 20 high: five rows in view.
  HWND h = Palette(parent, WS_VSCROLL | PALS_SCROLLBARS, 60, 106, &palette);
  SendMessage(h, PALM_SETCELLHEIGHT, 20, 0);
  const CellGridState& s = State(h);
  ASSERT_EQ(s.visibleRows, 5);
  int low = -1, high = -1;
  GetScrollRange(h, SB_VERT, &low, &high);
  EXPECT_EQ(low, 0);
  EXPECT_EQ(high, 15);
  struct Step {
    WPARAM code;
    WORD position;
    int top;
  } steps[] = {{SB_LINEDOWN, 0, 1},  {SB_PAGEDOWN, 0, 6},      {SB_BOTTOM, 0, 15},
               {SB_LINEDOWN, 0, 15}, {SB_THUMBPOSITION, 3, 3}, {SB_PAGEUP, 0, 0},
               {SB_LINEUP, 0, 0},    {SB_THUMBTRACK, 900, 15}, {SB_TOP, 0, 0}};
  for (const Step& step : steps) {
    SendMessage(h, WM_VSCROLL, step.code, MAKELPARAM(step.position, 0));
    EXPECT_EQ(s.topItem, step.top) << step.code;
    EXPECT_EQ(GetScrollPos(h, SB_VERT), step.top) << step.code;
  }
  // At the end, a taller window pulls the top back to the last full view.
  SetFocus(h);
  SendMessage(h, WM_KEYDOWN, VK_END, 0);
  EXPECT_EQ(s.topItem, 15);
  SetWindowPos(h, 0, 0, 0, 60, 169, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_EQ(s.visibleRows, 8);
  EXPECT_EQ(s.topItem, 12);
  // Nothing to scroll: no range, or 0..1 for a control that keeps its bar.
  const imaging::PaletteRecord three = chrometest::MakePalette(3);
  SendMessage(h, PALM_SETPALETTE, 0, reinterpret_cast<LPARAM>(&three));
  GetScrollRange(h, SB_VERT, &low, &high);
  EXPECT_EQ(high, 0);
  SendMessage(h, SCM_SETSTYLE, PALS_SCROLLBARS | PALS_KEEPSCROLLBAR, 0);
  GetScrollRange(h, SB_VERT, &low, &high);
  EXPECT_EQ(high, 1);
  EXPECT_EQ(s.topItem, 0);
}

}  // namespace
