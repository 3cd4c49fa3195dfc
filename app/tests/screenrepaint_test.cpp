// What the screen shows once a menu or a dialog over the main window goes away: every window
// under it paints all of its area again, client and frame, so the screen after equals the
// screen before; and View > Refresh paints the whole view with its rulers.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/drawview.h"
#include "app/hintwindows.h"
#include "app/linelengthoptions.h"
#include "app/tests/menuidle.h"
#include "app/tests/modalsteps.h"
#include "app/tests/programstart.h"
#include "document/groupsymbol.h"
#include "document/page.h"
#include "document/rectshape.h"
#include "foundation/sharedobject.h"
#include "graphics/stockattributes.h"
#include "platform/display.h"
#include "platform/surface.h"
#include "platform/testkit/testkit.h"

namespace app {
namespace {

// A colour no window of the program paints with.
constexpr uint32_t kStain = 0x00FF00FF;

platform::RgbImage Screen() {
  return platform::SurfaceToRgb(platform::DesktopSurface());
}

// The pixels that differ, and the box around them for the failure's message.
std::string Changed(const platform::RgbImage& before, const platform::RgbImage& after) {
  if (before.width != after.width || before.height != after.height) return "the size";
  int n = 0, left = after.width, top = after.height, right = -1, bottom = -1;
  for (int y = 0; y < after.height; ++y)
    for (int x = 0; x < after.width; ++x)
      if (before.pixels[size_t(y) * after.width + x] != after.pixels[size_t(y) * after.width + x]) {
        ++n;
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  if (!n) return "";
  return std::to_string(n) + " pixels in " + std::to_string(left) + "," + std::to_string(top) +
         " - " + std::to_string(right) + "," + std::to_string(bottom);
}

void Stain(const RECT& area) {
  platform::Surface& s = platform::DesktopSurface();
  for (int y = std::max<int>(0, area.top); y < std::min<int>(s.Height(), area.bottom); ++y)
    for (int x = std::max<int>(0, area.left); x < std::min<int>(s.Width(), area.right); ++x)
      s.Put(x, y, kStain);
}

// The stained pixels left, with the box around them.
std::string Stained() {
  platform::RgbImage shot = Screen();
  platform::RgbImage clean = shot;
  for (uint32_t& p : clean.pixels)
    if (p == kStain) p = ~kStain & 0x00FFFFFF;
  return Changed(clean, shot);
}

void Click(int x, int y) {
  platform::InputMouseMove(x, y);
  platform::InputMouseButton(platform::MOUSE_LEFT, true, x, y);
  platform::InputMouseButton(platform::MOUSE_LEFT, false, x, y);
}

void Key(uint16_t vk) {
  platform::InputKey(vk, true);
  platform::InputKey(vk, false);
}

// The menu command of the main menu whose text (without its letter's mark) begins so.
UINT MenuCommand(HWND frame, const char* text) {
  HMENU bar = GetMenu(frame);
  for (int i = 0; i < GetMenuItemCount(bar); ++i) {
    HMENU popup = GetSubMenu(bar, i);
    for (int j = 0; popup && j < GetMenuItemCount(popup); ++j) {
      char buffer[128] = {};
      GetMenuString(popup, UINT(j), buffer, sizeof buffer, MF_BYPOSITION);
      std::string plain;
      for (const char* c = buffer; *c && *c != '\t'; ++c)
        if (*c != '&') plain += *c;
      if (plain.rfind(text, 0) == 0) return GetMenuItemID(popup, j);
    }
  }
  return 0;
}

class ScreenRepaintTest : public NewDrawingTest {
 protected:
  void SetUp() override {
    NewDrawingTest::SetUp();
    if (HasFatalFailure()) return;
    SettleForTests();
    RECT r;
    GetWindowRect(frame, &r);
    // The mouse rests in the page, away from every menu and bar.
    platform::InputMouseMove(500, 400);
    SettleForTests();
  }
  // The hint window shows the hint of whatever the pointer passes, and keeps its own area
  // over the view: the tests that hold the screen as it was turn it off, as View > Hint Line
  // > Off does.
  void HintLineOff() {
    SendMessage(frame, WM_COMMAND, CMD_HINTLINE_OFF, 0);
    SettleForTests();
  }
};

TEST_F(ScreenRepaintTest, EveryWindowPaintsAllOfItsArea) {
  // Whatever the screen held before, the main window and everything in it paint over it.
  RECT all;
  GetWindowRect(frame, &all);
  Stain(all);
  InvalidateRect(0, nullptr, TRUE);
  SettleForTests();
  EXPECT_EQ(Stained(), "");
}

TEST_F(ScreenRepaintTest, EachMenuOfTheBarLeavesTheScreenAsItWas) {
  HintLineOff();
  const platform::RgbImage before = Screen();
  test::CMenuIdleHook hook(frame);
  const int menus = GetMenuItemCount(GetMenu(frame));
  ASSERT_GT(menus, 5);
  // The menu bar's first item, where the frame's caption ends.
  const int barY = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYMENU) / 2 + 2;
  for (int menu = 0; menu < menus; ++menu) {
    SCOPED_TRACE("menu " + std::to_string(menu));
    int moves = menu;
    bool shown = false;
    std::function<void()> step, leave;
    // Escape closes the pop-up, then leaves the bar; again while the loop still runs.
    int escapes = 0;
    leave = [&] {
      if (++escapes > 5) return;
      Key(VK_ESCAPE);
      test::g_onMenuIdle = leave;
    };
    step = [&] {
      if (moves-- > 0) {
        Key(VK_RIGHT);
        test::g_onMenuIdle = step;
        return;
      }
      shown = Changed(before, Screen()) != "";
      leave();
    };
    test::g_onMenuIdle = step;
    // The File menu's title, right of the system menu's box; clicks in turn at two places of
    // it, so that no two make a double click.
    Click(GetSystemMetrics(SM_CXSIZE) + 8 + (menu % 2) * 12, barY);
    PumpThroughTheApplicationForTests();
    EXPECT_TRUE(shown);
    EXPECT_EQ(Changed(before, Screen()), "");
  }
}

// A view drawn again while a menu is open (the frame taking the activation from the floating
// palette invalidates it) shows its symbols under the open menu, not only the empty page: the
// menu's idle spells carry the background draw on.
TEST_F(ScreenRepaintTest, AViewRedrawnUnderAnOpenMenuShowsItsSymbols) {
  // Enough symbols that the draw stops at its polls between them.
  for (int i = 0; i < 200; ++i) {
    const int32_t x = 12700 + (i % 20) * 9000, y = 12700 + (i / 20) * 9000;
    foundation::SharedRef<document::CGroupSymbol> made(
        new document::CGroupSymbol(new document::CRectShape({x, y, x + 7000, y + 7000})));
    made.Mutable()->SetAttr3(graphics::StockDarkGreyFill(), 0);
    view->Page()->LayerAt(0)->Symbols().InsertSharedInList(nullptr, made.Get());
  }
  HintLineOff();
  // The whole picture at once, then drawn in the background from here on.
  const int16_t background = BackgroundDrawing();
  SetBackgroundDrawing(0);
  InvalidateView(*view);
  SettleForTests();
  const platform::RgbImage before = Screen();
  SetBackgroundDrawing(1);
  test::CMenuIdleHook hook(frame);
  bool started = false, drawn = false;
  std::string shown;
  int escapes = 0;
  std::function<void()> leave = [&] {
    if (++escapes > 5) return;
    Key(VK_ESCAPE);
    test::g_onMenuIdle = leave;
  };
  std::function<void()> look = [&] {
    // The menu loop painted the view between the two spells: the draw began.
    started = view->PaintTask().task != nullptr;
    // This spell and the next ones, as the frame hears them, with what the menu loop
    // dispatches between them.
    for (int spell = 0; spell < 50 && view->PaintTask().task; ++spell) {
      SendMessage(frame, WM_ENTERIDLE, MSGF_MENU, 0);
      MSG msg;
      while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    }
    drawn = view->PaintTask().task == nullptr;
    RECT area;
    GetClientRect(view->m_hWnd, &area);
    MapWindowPoints(view->m_hWnd, 0, reinterpret_cast<POINT*>(&area), 2);
    platform::RgbImage now = Screen();
    platform::RgbImage was = before;
    // Only the right half of the view is compared: the open menu covers some of the rest.
    const int left = (area.left + area.right) / 2;
    for (int y = 0; y < now.height; ++y)
      for (int x = 0; x < now.width; ++x)
        if (x < left || x >= area.right || y < area.top || y >= area.bottom)
          now.pixels[size_t(y) * now.width + x] = was.pixels[size_t(y) * now.width + x] = 0;
    shown = Changed(was, now);
    leave();
  };
  test::g_onMenuIdle = [&] {
    InvalidateView(*view);
    test::g_onMenuIdle = look;
  };
  const int barY = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYMENU) / 2 + 2;
  Click(GetSystemMetrics(SM_CXSIZE) + 8, barY);
  PumpThroughTheApplicationForTests();
  SetBackgroundDrawing(background);
  EXPECT_TRUE(started);
  EXPECT_TRUE(drawn);
  EXPECT_EQ(shown, "");
}

TEST_F(ScreenRepaintTest, ADialogMovedOverEachPartOfTheMainWindowLeavesItAsItWas) {
  const platform::RgbImage before = Screen();
  test::CModalSteps steps(frame);
  // Over the tool buttons and the ribbon, the toolbox and the vertical ruler, the rulers'
  // corner, the status bar, the scroll bars' corner.
  const std::vector<POINT> places = {{0, 30}, {0, 200}, {40, 90}, {300, 650}, {850, 600}};
  bool ran = false;
  ASSERT_TRUE(steps.Run(kLineLengthOptionsCommand, {[&](HWND dialog) {
                          for (const POINT& at : places) {
                            SetWindowPos(dialog, 0, at.x, at.y, 0, 0,
                                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
                            SettleForTests();
                          }
                          ran = true;
                        }}));
  SettleForTests();
  EXPECT_TRUE(ran);
  EXPECT_EQ(Changed(before, Screen()), "");
}

TEST_F(ScreenRepaintTest, RefreshPaintsTheWholeViewWithItsRulers) {
  HintLineOff();
  const UINT refresh = MenuCommand(frame, "Refresh");
  ASSERT_NE(refresh, 0u);
  HWND document = DocumentWindowList().front()->m_hWnd;
  RECT area;
  GetClientRect(document, &area);
  MapWindowPoints(document, 0, reinterpret_cast<POINT*>(&area), 2);
  Stain(area);
  SendMessage(frame, WM_COMMAND, WPARAM(refresh), 0);
  SettleForTests();
  EXPECT_EQ(Stained(), "");
}

}  // namespace
}  // namespace app
