// The list base: cells fitted to the window, scrolling, and selection by
// keyboard and mouse in its three modes.
#include "dialoglib/listclass.h"

#include <gtest/gtest.h>

#include <vector>

#include "dialoglib/tests/framework_fixture.h"
#include "dialoglib/windowwords.h"

namespace {

using namespace quilmar;
using quilmartest::FrameworkTest;

// A concrete list whose answers come from public fields, so a test shapes the list by setting
// them, and tests that read the resulting layout, selection and caret from the window's ListState.
// The base class asks its questions through the overrides; one shared object serves every window
// of the class. SetUp registers that object and resets its fields, then a test changes them, makes
// the window and sends it keys or clicks. Fields that decide the layout are set before Make, since
// the window is laid out with the values it finds.
class CTestList : public CListControlClass {
 public:
  const char* GetClassName() override { return "QuilmarTestList"; }
  LRESULT GetMinSize() override { return 0; }
  int16_t IsMultiSelect() override { return mode; }
  BOOL IsRowOrder() override { return rowOrder; }
  int16_t GetScrollOption() override { return oneLine; }
  BOOL SnapWidth() override { return fit; }
  BOOL SnapHeight() override { return fit; }
  BOOL IsRangeLinear() override { return linear; }
  BOOL HasScrollBars() override { return 0; }
  uint16_t GetCellWidth() override { return cellWidth; }
  uint16_t GetCellHeight() override { return cellHeight; }
  COLORREF GetBackColor() override { return RGB(0, 160, 0); }
  int16_t GetItemCount() override { return count; }
  // Selected cells are black and the others white, while GetBackColor answers green, so a single
  // pixel tells a selected item, an unselected one and an empty cell apart.
  void DrawItem(HDC dc, int16_t, const RECT& cell, uint16_t state) override {
    FillRect(dc, &cell,
             HBRUSH(GetStockObject((state & LIST_SELECTED) ? BLACK_BRUSH : WHITE_BRUSH)));
  }
  void OnSelChange(int16_t item, int16_t state) override { changes.push_back({item, state}); }
  // Brings back the values of the field initializers below; the object outlives each test, so a
  // field added there needs its line here too.
  void Reset() {
    mode = LIST_SINGLE, count = 10;
    rowOrder = 1, fit = 0, linear = 0, oneLine = 0;
    cellWidth = cellHeight = 20;
    changes.clear();
  }

  int16_t mode = LIST_SINGLE, count = 10;
  BOOL rowOrder = 1, fit = 0, linear = 0;
  int16_t oneLine = 0;
  uint16_t cellWidth = 20, cellHeight = 20;
  std::vector<std::pair<int16_t, int16_t>> changes;
};

// A function-local static, so the registered class object stays valid for as long as windows refer
// to it.
CTestList& List() {
  static CTestList c;
  return c;
}

class ListTest : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    Register(List());
    List().Reset();
    m_parent = Parent(20, 20, 400, 300);
    testkit::PumpMessages();
  }
  HWND Make(int cx, int cy) {
    HWND h = Child("QuilmarTestList", m_parent, 0, 0, cx, cy);
    testkit::PumpMessages();
    return h;
  }
  // Returns a copy, so a state taken before a key or click does not follow it; the tests ask again
  // after each input.
  ListState State(HWND h) { return *reinterpret_cast<ListState*>(GetWindowPtr(h, kControlLevel)); }
  // Sends the key straight to the window, past the input queue, and carries no Shift; the range
  // test injects its keys instead.
  void Key(HWND h, WPARAM vk) {
    SendMessage(h, WM_KEYDOWN, vk, 0);
    SendMessage(h, WM_KEYUP, vk, 0);
  }
  HWND m_parent = 0;
};

// With gaps of 1 around every column, five columns in 100 leave 100 - 6 = 94, which is 18 each and
// 4 over, so 4 columns are one pixel wider. Four columns leave 95: 23 each and 3 over. One column
// gets 100 - 2 = 98. The plain 20 is kept unfitted: four columns need 85, five would need 106.
TEST_F(ListTest, CellsFitTheWindow) {
  struct Case {
    uint16_t request;
    BOOL fit;
    int columns, width, wide;
  } cases[] = {
      {0x4000 + 20, 1, 5, 18, 4},
      {0x2000 + 20, 1, 4, 23, 3},
      {0x8001, 0, 1, 98, 0},
      {20, 0, 4, 20, 0},
  };
  for (const Case& c : cases) {
    List().cellWidth = c.request;
    List().fit = c.fit;
    HWND h = Make(100, 30);
    ListState s = State(h);
    EXPECT_EQ(s.visibleColumns, c.columns) << std::hex << c.request;
    EXPECT_EQ(s.cellWidth, c.width) << std::hex << c.request;
    EXPECT_EQ(s.wideColumns, c.wide) << std::hex << c.request;
    DestroyWindow(h);
  }
}

// Items fill a column before the next one starts, so the item is column * 3 + row. Ten items in
// three rows need 4 columns, the last holding just item 9.
TEST_F(ListTest, ItemsDownColumnsWrapIntoColumns) {
  List().rowOrder = 0;
  HWND h = Make(200, 64);  // 3 rows of 20 with gaps of 1
  ListState s = State(h);
  EXPECT_EQ(s.rows, 3);
  EXPECT_EQ(s.columns, 4);
  EXPECT_EQ(s.layoutOrder, 1);
  ASSERT_NE(GetWindowPtr(h, kControlLevel), 0);
  // The cell at row 2, column 3 is item 11, past the count: a click there
  // changes nothing.
  SendMessage(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3 * 21 + 5, 2 * 21 + 5));
  SendMessage(h, WM_LBUTTONUP, 0, MAKELPARAM(3 * 21 + 5, 2 * 21 + 5));
  EXPECT_EQ(State(h).currentItem, -1);
  // Column 2, row 1 is item 2 * 3 + 1 = 7. A cell and its gap take 21 pixels, and the 5 lands
  // inside the cell.
  SendMessage(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2 * 21 + 5, 1 * 21 + 5));
  SendMessage(h, WM_LBUTTONUP, 0, MAKELPARAM(2 * 21 + 5, 1 * 21 + 5));
  EXPECT_EQ(State(h).currentItem, 7);
  ASSERT_FALSE(List().changes.empty());
  EXPECT_EQ(List().changes.back(), std::make_pair(int16_t(7), int16_t(1)));
}

// Thirty items in four columns make 8 rows, the last one half full. A page is one row less than
// the 3 visible, so Page Down moves 2 * 4 = 8 items, and Down moves 4.
TEST_F(ListTest, PagesAndEnds) {
  List().count = 30;
  HWND h = Make(85, 64);  // 4 columns, 3 rows visible, 8 rows
  SetFocus(h);
  Key(h, VK_END);
  EXPECT_EQ(State(h).caretItem, 29);
  Key(h, VK_NEXT);
  EXPECT_EQ(State(h).caretItem, 29);
  Key(h, VK_HOME);
  EXPECT_EQ(State(h).caretItem, 0);
  Key(h, VK_NEXT);  // a page of two rows
  EXPECT_EQ(State(h).caretItem, 8);
  Key(h, VK_PRIOR);
  EXPECT_EQ(State(h).caretItem, 0);
  Key(h, VK_DOWN);
  EXPECT_EQ(State(h).caretItem, 4);
  Key(h, VK_RIGHT);
  EXPECT_EQ(State(h).currentItem, 5);
  // Going to the end scrolled the last rows into view.
  Key(h, VK_END);
  // The last three of 8 rows start at row 5, and 5 * 4 = 20.
  EXPECT_EQ(State(h).topItem, 20);
}

TEST_F(ListTest, ShiftDownSelectsARange) {
  List().mode = LIST_EXTENDED;
  List().linear = 1;
  List().count = 12;
  HWND h = Make(85, 85);
  SetFocus(h);
  // Shift is injected and pumped before the arrows, so that it counts as held when they arrive.
  testkit::KeyDown(VK_SHIFT);
  testkit::PumpMessages();
  for (int i = 0; i < 3; ++i) testkit::KeyPress(VK_RIGHT);
  testkit::KeyUp(VK_SHIFT);
  testkit::PumpMessages();
  std::vector<uint8_t> selected = State(h).selection;
  ASSERT_EQ(selected.size(), 12u);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(selected[i] != 0, i <= 3) << i;
  // A rectangle of rows and columns when ranges are not linear.
  List().linear = 0;
  // Home without Shift drops the old range and puts its start at item 0. Down and Right then reach
  // item 5, which is row 1, column 1: the rectangle is 0, 1, 4 and 5, where a linear range would
  // also take 2 and 3.
  testkit::KeyPress(VK_HOME);
  testkit::KeyDown(VK_SHIFT);
  testkit::PumpMessages();
  testkit::KeyPress(VK_DOWN);
  testkit::KeyPress(VK_RIGHT);
  testkit::KeyUp(VK_SHIFT);
  testkit::PumpMessages();
  selected = State(h).selection;
  for (int i = 0; i < 12; ++i)
    EXPECT_EQ(selected[i] != 0, i == 0 || i == 1 || i == 4 || i == 5) << i;
}

TEST_F(ListTest, MultipleSelectionTogglesOnAClick) {
  List().mode = LIST_MULTIPLE;
  HWND h = Make(85, 64);
  auto click = [h](int x, int y) {
    SendMessage(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessage(h, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  };
  click(5, 5);
  // x 26 is 21 + 5, the cell of item 1.
  click(26, 5);
  EXPECT_EQ(State(h).selection[0], 1);
  EXPECT_EQ(State(h).selection[1], 1);
  click(5, 5);
  EXPECT_EQ(State(h).selection[0], 0);
  // Dragging after a press moves only the caret.
  SendMessage(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 26));
  SendMessage(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(26, 26));
  SendMessage(h, WM_LBUTTONUP, 0, MAKELPARAM(26, 26));
  EXPECT_EQ(State(h).selection[4], 1);
  EXPECT_EQ(State(h).selection[5], 0);
  EXPECT_EQ(State(h).caretItem, 5);
  // Painted: the selected cells black.
  testkit::PumpMessages();
  HDC dc = GetDC(h);
  // Item 1 covers x 22 to 41 and is still selected; item 0, toggled off by the second click, is
  // white.
  EXPECT_EQ(GetPixel(dc, 30, 10), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(dc, 10, 10), RGB(255, 255, 255));
  ReleaseDC(h, dc);
}

// Cells past the items are filled with the background, also when the cells are
// a pixel each and nearly the whole window is empty cells.
TEST_F(ListTest, EmptyCellsShowTheBackground) {
  for (uint16_t size : {uint16_t(20), uint16_t(1)}) {
    List().cellWidth = List().cellHeight = size;
    List().count = 3;
    HWND h = Make(300, 200);
    testkit::PumpMessages();
    const ListState s = State(h);
    // The column positions below assume equal widths, so no column may have been widened; more
    // than three columns are needed for the first empty cell to lie in the first row.
    ASSERT_EQ(s.wideColumns, 0);
    ASSERT_GT(s.columns, 3);
    // Items run along the first row: the second item's cell, then the
    // first cell without an item.
    auto left = [&](int column) { return s.hGap + column * (s.cellWidth + s.hGap); };
    HDC dc = GetDC(h);
    // For 20-pixel cells with gaps of 1, column 1 starts at 1 + 21 = 22 and column 3 at 64; for
    // one-pixel cells they start at 3 and 7.
    EXPECT_EQ(GetPixel(dc, left(1), s.vGap), RGB(255, 255, 255)) << size;
    EXPECT_EQ(GetPixel(dc, left(3), s.vGap), RGB(0, 160, 0)) << size;
    EXPECT_EQ(GetPixel(dc, 150, 100), RGB(0, 160, 0)) << size;
    EXPECT_EQ(GetPixel(dc, 298, 198), RGB(0, 160, 0)) << size;
    ReleaseDC(h, dc);
    DestroyWindow(h);
  }
}

}  // namespace
