// The tool flyouts: the popup of owner-drawn icons two to a column, greyed as the item's
// command answers each time it opens, the main window's command 4608 + n for a choice, and
// the cells and icons the items draw.
#include "dialogs/toolflyout.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

#include "buildpaths/testpaths.h"
#include "dialoglib/sortercell.h"
#include "framework/mainwindow.h"
#include "platform/testkit/testkit.h"

namespace dialogs {
namespace {

class CTestFlyout : public CToolFlyoutButton {
 public:
  using CToolFlyoutButton::CToolFlyoutButton;
  std::set<uint16_t> refused;
  int asked = 0;

 protected:
  bool ItemEnabled(uint16_t id) override {
    ++asked;
    return !refused.count(id);
  }
};

CTestFlyout* g_flyout = nullptr;
std::function<void()> g_onIdle;
std::vector<std::pair<UINT, LPARAM>> g_mainCommands;

// The button's parent: it draws and measures the flyout's items and hands a chosen item back
// to the flyout, as the dialogs' dispatch does.
LRESULT CALLBACK OwnerProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_ENTERIDLE:
      if (wp == MSGF_MENU && g_onIdle) {
        auto idle = std::move(g_onIdle);
        g_onIdle = nullptr;
        idle();
      }
      return 0;
    case WM_MEASUREITEM:
      if (g_flyout) g_flyout->MeasureItem(reinterpret_cast<MEASUREITEMSTRUCT*>(lp));
      return 1;
    case WM_DRAWITEM:
      if (g_flyout) g_flyout->DrawItem(reinterpret_cast<DRAWITEMSTRUCT*>(lp));
      return 1;
    case WM_COMMAND:
      if (g_flyout && LOWORD(wp) / 256 == g_flyout->Group())
        g_flyout->HandleEvent(LOWORD(wp), framework::EVT_EXECUTE, nullptr, nullptr);
      return 0;
  }
  return DefWindowProc(hwnd, msg, wp, lp);
}

LRESULT CALLBACK MainProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_COMMAND) g_mainCommands.emplace_back(LOWORD(wp), lp);
  return DefWindowProc(hwnd, msg, wp, lp);
}

class ToolFlyoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASS wc{};
    wc.lpfnWndProc = &OwnerProc;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hbrBackground = HBRUSH(COLOR_BTNFACE + 1);
    wc.lpszClassName = "FlyoutOwner";
    RegisterClass(&wc);
    wc.lpfnWndProc = &MainProc;
    wc.lpszClassName = "FlyoutMain";
    RegisterClass(&wc);
    main =
        CreateWindow("FlyoutMain", "Main", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, 0, 0, 0, nullptr);
    framework::SetMainWindow(main);
    owner = CreateWindow("FlyoutOwner", "Owner", WS_POPUP | WS_VISIBLE, 40, 40, 200, 120, 0, 0, 0,
                         nullptr);
    buttonWindow = CreateWindow("BUTTON", "V", WS_CHILD | WS_VISIBLE, 10, 10, 30, 30, owner,
                                HMENU(16 * 256 + 100), 0, nullptr);
    button.Attach(buttonWindow);
    g_mainCommands.clear();
    testkit::PumpMessages();
  }
  void TearDown() override {
    g_flyout = nullptr;
    g_onIdle = nullptr;
    button.Detach();
    DestroyWindow(owner);
    DestroyWindow(main);
    framework::SetMainWindow(0);
    testkit::PumpMessages();
  }
  // Opens the flyout as its button's press does; idle runs while it shows.
  void Open(CTestFlyout& flyout, std::function<void()> idle) {
    g_flyout = &flyout;
    g_onIdle = std::move(idle);
    EXPECT_EQ(flyout.HandleEvent(16 * 256 + 100, framework::EVT_EXECUTE, &button, nullptr), 1);
    testkit::PumpMessages();
  }

  HWND main = 0, owner = 0, buttonWindow = 0;
  CWnd button;
};

struct MenuShape {
  std::vector<UINT> ids, breaks, greyed;
  RECT shown{};
};

MenuShape ReadMenu(HMENU menu) {
  MenuShape m;
  GetWindowRect(FindWindow("#32768", nullptr), &m.shown);
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    const UINT state = GetMenuState(menu, UINT(i), MF_BYPOSITION);
    m.ids.push_back(GetMenuItemID(menu, i));
    if (state & MF_MENUBARBREAK) m.breaks.push_back(UINT(i));
    if (state & MF_GRAYED) m.greyed.push_back(GetMenuItemID(menu, i));
  }
  return m;
}

// Two items to a column, at the button's top right corner; the tiles and the menu are made
// on the first opening and kept; each opening asks every item again.
TEST_F(ToolFlyoutTest, ItemsStandTwoToAColumnAtTheButtonsTopRight) {
  const struct {
    uint16_t count;
    std::vector<UINT> ids, breaks;
  } cases[] = {{8, {4096, 4097, 4098, 4099, 4100, 4101, 4102, 4103}, {2, 4, 6}},
               {5, {4096, 4097, 4098, 4099, 4100}, {2, 4}},
               {1, {4096}, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    CTestFlyout flyout(16, c.count);
    EXPECT_EQ(flyout.Popup(), HMENU(0));
    EXPECT_EQ(flyout.TileCount(), 0u);
    MenuShape first;
    Open(flyout, [&] {
      first = ReadMenu(flyout.Popup());
      testkit::KeyPress(VK_ESCAPE);
    });
    EXPECT_EQ(first.ids, c.ids);
    EXPECT_EQ(first.breaks, c.breaks);
    EXPECT_EQ(flyout.TileCount(), 2u * c.count);
    RECT at;
    GetWindowRect(buttonWindow, &at);
    EXPECT_EQ(first.shown.left, at.right - 1);
    EXPECT_EQ(first.shown.top, at.top);
    EXPECT_EQ(flyout.asked, c.count);
    const HMENU menu = flyout.Popup();
    Open(flyout, [&] { testkit::KeyPress(VK_ESCAPE); });
    EXPECT_EQ(flyout.Popup(), menu);
    EXPECT_EQ(flyout.asked, 2 * c.count);
    EXPECT_TRUE(g_mainCommands.empty());
  }
}

// The items the command refuses are greyed, asked anew on every opening.
TEST_F(ToolFlyoutTest, RefusedItemsAreGreyedEachTimeItOpens) {
  CTestFlyout flyout(16, 8);
  flyout.refused = {4097, 4100};
  MenuShape shape;
  Open(flyout, [&] {
    shape = ReadMenu(flyout.Popup());
    testkit::KeyPress(VK_ESCAPE);
  });
  EXPECT_EQ(shape.greyed, (std::vector<UINT>{4097, 4100}));
  flyout.refused = {4096, 4097, 4098, 4099, 4100, 4101, 4102, 4103};
  Open(flyout, [&] {
    shape = ReadMenu(flyout.Popup());
    testkit::KeyPress(VK_ESCAPE);
  });
  EXPECT_EQ(shape.greyed.size(), 8u);
  flyout.refused.clear();
  Open(flyout, [&] {
    shape = ReadMenu(flyout.Popup());
    testkit::KeyPress(VK_ESCAPE);
  });
  EXPECT_TRUE(shape.greyed.empty());
}

// Choosing the third item sends the main window 4610 with lParam 0; a greyed one sends
// nothing.
TEST_F(ToolFlyoutTest, TheThirdItemSendsCommand4610) {
  CTestFlyout flyout(16, 8);
  Open(flyout, [&] {
    // The first column's two items, then the second column's top one.
    for (int i = 0; i < 3; ++i) testkit::KeyPress(VK_DOWN);
    testkit::KeyPress(VK_RETURN);
  });
  ASSERT_EQ(g_mainCommands.size(), 1u);
  EXPECT_EQ(g_mainCommands[0].first, 4610u);
  EXPECT_EQ(g_mainCommands[0].second, 0);
  g_mainCommands.clear();
  EXPECT_EQ(flyout.HandleEvent(16 * 256 + 7, framework::EVT_EXECUTE, nullptr, nullptr), 1);
  ASSERT_EQ(g_mainCommands.size(), 1u);
  EXPECT_EQ(g_mainCommands[0].first, 4615u);
}

TEST_F(ToolFlyoutTest, EachItemMeasuresThirtyPixelsWithTheCheckMark) {
  CTestFlyout flyout(16, 8);
  MEASUREITEMSTRUCT m{};
  m.CtlType = ODT_MENU;
  m.itemID = 4097;
  flyout.MeasureItem(&m);
  EXPECT_EQ(m.itemHeight, 30u);
  EXPECT_EQ(m.itemWidth + LOWORD(GetMenuCheckMarkDimensions()), 30u);
}

// An item drawn into a 30 x 30 bitmap with the state given.
class ItemPicture {
 public:
  ItemPicture() {
    HDC screen = GetDC(0);
    dc = CreateCompatibleDC(screen);
    bitmap = CreateCompatibleBitmap(screen, 30, 30);
    ReleaseDC(0, screen);
    old = SelectObject(dc, bitmap);
  }
  ~ItemPicture() {
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  void Draw(CToolFlyoutButton& flyout, UINT id, UINT state) {
    DRAWITEMSTRUCT d{};
    d.CtlType = ODT_MENU;
    d.itemID = id;
    d.itemState = state;
    d.hDC = dc;
    d.rcItem = RECT{0, 0, 30, 30};
    flyout.DrawItem(&d);
  }
  std::vector<COLORREF> Pixels() const {
    std::vector<COLORREF> p;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 30; ++x) p.push_back(GetPixel(dc, x, y));
    return p;
  }
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ old;
};

// The icons: item n draws tile n, greyed tile N + n (tiles 8 to 15 of the program's flyout),
// centred in a raised cell; selected it sits in a pressed cell one border further right and
// lower.
TEST_F(ToolFlyoutTest, ItemsDrawTheirTilesGreyedFromTheSecondHalf) {
  CTestFlyout flyout(16, 8);
  Open(flyout, [&] { testkit::KeyPress(VK_ESCAPE); });
  ASSERT_EQ(flyout.TileCount(), 16u);
  for (UINT n = 0; n < 8; ++n) {
    SCOPED_TRACE(n);
    for (const bool greyed : {false, true}) {
      ItemPicture item, expected;
      item.Draw(flyout, 4096 + n, greyed ? ODS_GRAYED : 0);
      const quilmar::SorterCell cell = quilmar::InitSorterCellColors(
          RECT{0, 0, 30, 30}, quilmar::CELL_NOFRAME | quilmar::CELL_THIN, quilmar::CELL_RAISED);
      quilmar::DrawSorterCell(expected.dc, cell);
      const FlyoutTileCell at = ToolFlyoutTileCell(int(n + (greyed ? 8 : 0)));
      chrome::CMaskBitmap tile(kToolFlyoutKeyColor, 26, 26, at.row, at.column, 1);
      ASSERT_TRUE(tile.LoadFromResource(AfxGetInstanceHandle(), MAKEINTRESOURCE(111)));
      tile.Draw(expected.dc, quilmar::GetSorterCellInnerRect(cell), 0x4804, 1, 1);
      EXPECT_EQ(item.Pixels(), expected.Pixels()) << greyed;
    }
  }
  // Selected: the icon moved by one border, in the pressed cell's shadow fill.
  ItemPicture up, down;
  up.Draw(flyout, 4096, 0);
  down.Draw(flyout, 4096, ODS_SELECTED);
  const int b = GetSystemMetrics(SM_CXBORDER);
  int icon = 0;
  for (int y = 4; y < 26; ++y)
    for (int x = 4; x < 26; ++x) {
      const COLORREF c = GetPixel(up.dc, x, y);
      if (c != GetSysColor(COLOR_BTNFACE)) {
        ++icon;
        EXPECT_EQ(GetPixel(down.dc, x + b, y + b), c) << x << "," << y;
      }
    }
  EXPECT_GT(icon, 20);
  EXPECT_EQ(GetPixel(down.dc, 0, 0), GetSysColor(COLOR_WINDOWFRAME));
  EXPECT_EQ(GetPixel(down.dc, 28, 28), GetSysColor(COLOR_BTNSHADOW));
  // A greyed item does not show pressed.
  ItemPicture greyedDown, greyedUp;
  greyedDown.Draw(flyout, 4097, ODS_GRAYED | ODS_SELECTED);
  greyedUp.Draw(flyout, 4097, ODS_GRAYED);
  EXPECT_EQ(greyedDown.Pixels(), greyedUp.Pixels());
}

// On a display whose button shadow is white the cells are white, pressed ones light grey.
TEST_F(ToolFlyoutTest, AWhiteShadowGivesWhiteCellsAndALightGreyPress) {
  CTestFlyout flyout(16, 8);
  Open(flyout, [&] { testkit::KeyPress(VK_ESCAPE); });
  const int element = COLOR_BTNSHADOW;
  const DWORD saved = GetSysColor(COLOR_BTNSHADOW);
  const DWORD white = RGB(255, 255, 255);
  SetSysColors(1, &element, &white);
  ItemPicture up, down;
  up.Draw(flyout, 4102, 0);
  down.Draw(flyout, 4102, ODS_SELECTED);
  SetSysColors(1, &element, &saved);
  EXPECT_EQ(GetPixel(up.dc, 2, 2), white);
  EXPECT_EQ(GetPixel(up.dc, 28, 2), white);
  EXPECT_EQ(GetPixel(down.dc, 28, 28), RGB(0xC0, 0xC0, 0xC0));
  EXPECT_EQ(GetPixel(down.dc, 0, 0), RGB(0, 0, 0));
}

// The program's flyout open on the desktop: four columns of icons, two greyed.
TEST_F(ToolFlyoutTest, TheOpenFlyoutLooksAsItShould) {
  CTestFlyout flyout(16, 8);
  flyout.refused = {4098, 4100};
  std::string differs = "not shown";
  Open(flyout, [&] {
    RECT shown;
    GetWindowRect(FindWindow("#32768", nullptr), &shown);
    differs = testkit::CompareWithReference(testkit::ScreenArea(shown),
                                            INKSTRA_TEST_DATA + "/chrome/toolflyout.png");
    testkit::KeyPress(VK_ESCAPE);
  });
  EXPECT_EQ(differs, "");
}

}  // namespace
}  // namespace dialogs
