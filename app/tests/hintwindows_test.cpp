// The hint line's window and bar: each takes the hint line while it is shown
// and lets it go when it goes.
#include "app/hintwindows.h"

#include <gtest/gtest.h>

#include <string>

#include "buildpaths/testpaths.h"
#include "chrome/hintmanager.h"
#include "foundation/format.h"
#include "framework/mainwindow.h"
#include "platform/module.h"
#include "platform/platform.h"
#include "platform/testkit/testkit.h"
#include "quilmar.h"

namespace app {
namespace {

using framework::EVT_EXECUTE;
using framework::EVT_QUERY_CHECKED;

class HintWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    foundation::SetMessageModule(platform_ThisModule());
    RECT rect{0, 0, 0, 0};
    m_main = QMCREATEDIALOG(platform_ThisModule(), 0, MAKEINTRESOURCE(9190), &rect, nullptr, 0);
    ASSERT_TRUE(m_main);
    framework::SetMainWindow(m_main);
    chrome::HintManagerSetup setup;
    setup.mainWindow = m_main;
    setup.instance = platform_ThisModule();
    m_manager.SetHintLibraryDirectory("C:\\NOWHERE");
    m_manager.InitHintManager(setup);
  }
  void TearDown() override {
    m_manager.Shutdown();
    framework::SetMainWindow(0);
    DestroyWindow(m_main);
    testkit::PumpMessages();
    UnregisterClass(chrome::kFloatingHintClass, platform_ThisModule());
    CWnd::DeleteTempMap();
  }
  static std::string Text(HWND dialog, int id) {
    char text[256] = "";
    GetDlgItemText(dialog, id, text, sizeof text);
    return text;
  }

  HWND m_main = 0;
  chrome::CHintManager m_manager;
};

TEST_F(HintWindowsTest, TheWindowTakesTheHintLineWhileItIsOpen) {
  // The window opens at the right of the main window's client area.
  MoveWindow(m_main, 0, 0, 1024, 768, TRUE);
  CHintLineWindow window;
  ASSERT_EQ(window.HandleEvent(4372, EVT_EXECUTE, nullptr, nullptr), 1);
  ASSERT_TRUE(IsWindow(window.m_hWnd));
  EXPECT_EQ(window.GetTemplateId(), kHintWindowTemplate);
  EXPECT_TRUE(GetDlgItem(window.m_hWnd, kHintHelpControl));
  EXPECT_EQ(m_manager.HintLineMode(), chrome::HINTLINE_WINDOW);
  m_manager.SetHintLineText("Zoom;Changes the magnification.");
  EXPECT_EQ(Text(window.m_hWnd, kHintTitleControl), "Zoom");
  EXPECT_EQ(Text(window.m_hWnd, kHintTextControl), "Changes the magnification.");
  testkit::PumpMessages();
  RECT r;
  GetWindowRect(window.m_hWnd, &r);
  EXPECT_EQ(testkit::CompareWithReference(
                testkit::ScreenArea(r), std::string(INKSTRA_TEST_DATA) + "/chrome/hintwindow.png"),
            "");
  // Its options menu shows where the hint line is.
  testkit::KeyPress(VK_ESCAPE);
  EXPECT_TRUE(window.ShowOptionsMenu(POINT{int16_t(r.left + 10), int16_t(r.top + 10)}));
  window.Close(IDCANCEL);
  testkit::PumpMessages();
  EXPECT_FALSE(IsWindow(window.m_hWnd));
  EXPECT_EQ(m_manager.HintLineMode(), chrome::HINTLINE_OFF);
}

TEST_F(HintWindowsTest, ItOpensBesideTheMainWindowsPanesWithTheFontOfItsSize) {
  // Below three scroll bars and a half of the client area's top, at its right, a sixth of
  // its width wide.
  const RECT r = CHintsWindow::DefaultRect(RECT{0, 0, 1200, 800}, 17, 17);
  EXPECT_EQ(r.top, 59);
  EXPECT_EQ(r.bottom, 59 + (800 - 51) / 2 + 8);
  EXPECT_EQ(r.right, 1200 - 34);
  EXPECT_EQ(r.left, 1200 - 34 - 200);

  MoveWindow(m_main, 0, 0, 1024, 768, TRUE);
  CHintsWindow window;
  ASSERT_EQ(window.HandleEvent(4372, EVT_EXECUTE, nullptr, nullptr), 1);
  RECT placed;
  GetWindowRect(window.m_hWnd, &placed);
  RECT client;
  GetClientRect(m_main, &client);
  POINT corner{int16_t(client.right - 34), 0};
  ClientToScreen(m_main, &corner);
  EXPECT_EQ(placed.right, corner.x);
  EXPECT_EQ(window.SavedRect().right, client.right - 34);
  // The sizes: the ANSI font's height, the system font's, and twice that less the first.
  for (uint16_t n = 0; n < 3; ++n) SendMessage(window.m_hWnd, WM_COMMAND, 2560 + n, 0);
  EXPECT_EQ(window.TextSize(), 2);
  EXPECT_EQ(window.TextHeight(2), 2 * window.TextHeight(1) - window.TextHeight(0));
  HFONT text = HFONT(SendMessage(GetDlgItem(window.m_hWnd, kHintTextControl), WM_GETFONT, 0, 0));
  LOGFONT font{};
  ASSERT_TRUE(text && GetObject(text, sizeof font, &font));
  EXPECT_EQ(font.lfHeight, window.TextHeight(2));
  window.Close(IDCANCEL);
  testkit::PumpMessages();
}

TEST_F(HintWindowsTest, TheBarComesAndGoesInTheMainWindow) {
  CHintBarPane bar;
  RECT before;
  GetWindowRect(m_main, &before);
  ASSERT_EQ(bar.HandleEvent(4373, EVT_EXECUTE, nullptr, nullptr), 1);
  ASSERT_TRUE(IsWindow(bar.m_hWnd));
  EXPECT_EQ(GetParent(bar.m_hWnd), m_main);
  EXPECT_EQ(bar.HandleEvent(4373, EVT_QUERY_CHECKED, nullptr, nullptr), 0);
  EXPECT_EQ(m_manager.HintLineMode(), chrome::HINTLINE_BAR);
  m_manager.SetHintLineText("Pen;Draws lines.");
  EXPECT_EQ(Text(bar.m_hWnd, kHintBarTitleControl), "Pen");
  EXPECT_EQ(Text(bar.m_hWnd, kHintBarTextControl), "Draws lines.");
  // The title is blue on white and the text black on white, as in the window.
  struct Seen {
    bool white = false, blue = false, black = false;
  };
  auto look = [&](uint16_t id) {
    Seen seen;
    HWND control = GetDlgItem(bar.m_hWnd, id);
    testkit::PumpMessages();
    UpdateWindow(control);
    RECT r;
    GetClientRect(control, &r);
    HDC dc = GetDC(control);

    for (int y = 0; y < r.bottom; ++y)
      for (int x = 0; x < r.right; ++x) {
        const COLORREF c = GetPixel(dc, x, y);
        seen.white |= c == RGB(255, 255, 255);
        seen.blue |= c == RGB(0, 0, 255);
        seen.black |= c == RGB(0, 0, 0);
      }
    ReleaseDC(control, dc);
    return seen;
  };
  ShowWindow(m_main, SW_SHOW);
  const Seen title = look(kHintBarTitleControl), body = look(kHintBarTextControl);
  EXPECT_TRUE(title.white && title.blue && !title.black);
  EXPECT_TRUE(body.white && body.black && !body.blue);
  // Executed again it goes, and the hint line with it.
  ASSERT_EQ(bar.HandleEvent(4373, EVT_EXECUTE, nullptr, nullptr), 1);
  testkit::PumpMessages();
  EXPECT_FALSE(bar.m_hWnd && IsWindow(bar.m_hWnd));
  EXPECT_EQ(m_manager.HintLineMode(), chrome::HINTLINE_OFF);
}

}  // namespace
}  // namespace app
