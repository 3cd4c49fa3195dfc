#include "chrome/hintmanager.h"

#include <gtest/gtest.h>

#include "buildpaths/testpaths.h"
#include "hint_fixture.h"
#include "platform/surface.h"

namespace hinttest {
namespace {

using chrome::TIP_ENABLED;
using chrome::TIP_TITLED;

TEST_F(HintTest, HintTextsSplitIntoTitleAndBody) {
  ASSERT_EQ(m_manager.AttachHintLine(m_title, m_text, chrome::HINTLINE_WINDOW), 2);
  ASSERT_NE(m_manager.HintLibrary(), 0);
  struct Case {
    uint16_t id;
    const char* title;
    std::string body;
    bool titled, right;
  };
  std::string digits;
  while (digits.size() < 250) digits += "0123456789";
  const Case cases[] = {
      {30001, "Ruler Origin",
       "Press and drag to move the ruler origin; double click to reset origin.", true, true},
      {30002, "Inkstra", "Draws freehand lines.", false, false},
      {30003, "New", "Creates a new drawing.", true, false},
      {30004, "Zoom", "Changes the magnification.", false, false},
      {30005, "Both", "first^second", true, true},   // the first separator splits
      {30007, "", "^;", true, true},                 // separators only
      {30010, digits.c_str(), "tail", true, false},  // a title far longer than its body
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    m_manager.SetHintId(c.id);
    EXPECT_EQ(m_manager.Title(), c.title);
    EXPECT_EQ(m_manager.Body(), c.body);
    EXPECT_EQ(TextOf(m_title), c.title);
    EXPECT_EQ(TextOf(m_text), c.body);
    EXPECT_EQ((m_manager.TipState() & TIP_TITLED) != 0, c.titled);
    EXPECT_EQ(m_manager.PlacesTipRight(), c.right);
  }
  // An id without a string, and id 0, leave the hint line as it was.
  m_manager.SetHintId(30004);
  for (uint16_t id : {uint16_t(30999), uint16_t(0)}) {
    m_manager.SetHintId(id);
    EXPECT_EQ(TextOf(m_title), "Zoom");
    EXPECT_EQ(TextOf(m_text), "Changes the magnification.");
  }
  // A text is cut at 255 characters, before a separator past them.
  m_manager.SetHintLineText((digits + "012345~tail").c_str());
  EXPECT_EQ(m_manager.RawText().size(), 255u);
  EXPECT_EQ(m_manager.Title(), "Inkstra");
  // A ready-made text shows as it stands, and again only when it differs in more than
  // the case of its letters.
  m_manager.SetHintLineText("Pen;Draws lines.");
  EXPECT_EQ(TextOf(m_text), "Draws lines.");
  SetWindowText(m_text, "changed");
  m_manager.SetHintLineText("PEN;DRAWS LINES.");
  EXPECT_EQ(TextOf(m_text), "changed");
  // The tools reach the manager through their callback.
  framework::GetToolState().showHint(30003);
  EXPECT_EQ(TextOf(m_title), "New");
}

TEST_F(HintTest, CommandsShowTheirAcceleratorBehindTheHint) {
  m_manager.SetAcceleratorTable(Self(), MAKEINTRESOURCE(120));
  ASSERT_EQ(m_manager.AttachHintLine(m_title, m_text, chrome::HINTLINE_BAR), 1);
  HWND dialog = HintDialog();
  // Hovering the button of command 13, as the user does.
  Hover(GetDlgItem(dialog, 13));
  EXPECT_EQ(m_manager.Source().control, GetDlgItem(dialog, 13));
  EXPECT_EQ(TextOf(m_text), "Creates a new drawing. (Ctrl+Shift+N)");
  // Without the setting, no suffix.
  m_manager.EnableAcceleratorText(false);
  m_manager.UpdateHintDisplay(1);
  EXPECT_EQ(TextOf(m_text), "Creates a new drawing.");
  m_manager.EnableAcceleratorText(true);

  struct Case {
    uint16_t item;
    const char* suffix;
  };
  const Case cases[] = {
      {13, " (Ctrl+Shift+N)"},
      {40, " (F5)"},
      {41, " (Alt+)"},  // a key without a name
      {42, " (Shift+Del)"},
      {2001, ""},  // no accelerator
      // Character accelerators: a control character is Ctrl and its letter, a letter
      // the key of its capital.
      {43, " (Ctrl+O)"},
      {44, " (Alt+P)"},
  };
  for (const Case& c : cases) {
    m_manager.SetHintSourceMenuItem(dialog, c.item, 0);
    EXPECT_EQ(m_manager.AcceleratorText(), c.suffix) << c.item;
  }
  // A table cut short is read no further than its last whole entry, and one whose last
  // entry lacks its end mark stops at its end.
  m_manager.SetAcceleratorTable(std::vector<uint8_t>{FVIRTKEY, VK_F5, 0, 13, 0, FVIRTKEY, 'N'});
  m_manager.SetHintSourceMenuItem(dialog, 13, 0);
  EXPECT_EQ(m_manager.AcceleratorText(), " (F5)");
  m_manager.SetAcceleratorTable(std::vector<uint8_t>{});
  EXPECT_EQ(m_manager.AcceleratorText(), "");
}

TEST_F(HintTest, MenuItemsAndDialogsGiveTheirHints) {
  ASSERT_EQ(m_manager.AttachHintLine(m_title, m_text, chrome::HINTLINE_WINDOW), 2);
  HWND menus = HintDialog(30, 150, 111);
  // A command of the menu: the hidden item of its id.
  SendMessage(menus, WM_MENUSELECT, 2001, MAKELPARAM(0, 0));
  EXPECT_EQ(TextOf(m_text), "Changes the magnification.");
  EXPECT_EQ(m_manager.Source().menuItem, 1);
  EXPECT_EQ(m_manager.MenuContext(), 17201);
  // A popup's title has no hint of its own.
  SendMessage(menus, WM_MENUSELECT, 0x2345, MAKELPARAM(MF_POPUP, 0));
  EXPECT_EQ(TextOf(m_text), "Choose a command from this menu.");
  EXPECT_EQ(m_manager.Source().hintId, chrome::kDefaultMenuHintId);
  EXPECT_EQ(m_manager.MenuContext(), chrome::kDefaultMenuHelp);
  // Selecting the same item again changes nothing.
  SetWindowText(m_text, "kept");
  SendMessage(menus, WM_MENUSELECT, 0x2345, MAKELPARAM(MF_POPUP, 0));
  EXPECT_EQ(TextOf(m_text), "kept");

  HWND dialog = HintDialog(30, 250);
  // A control without a help value takes the dialog's.
  m_manager.SetHintSourceWindow(dialog, GetDlgItem(dialog, 15));
  EXPECT_EQ(m_manager.Source().helpValue, 17100);
  EXPECT_EQ(m_manager.Source().hintId, 30009);
  // A disabled control gets no WM_SETCURSOR; the dialog finds it under the pointer.
  Hover(GetDlgItem(dialog, 14));
  EXPECT_EQ(m_manager.Source().control, GetDlgItem(dialog, 14));
  EXPECT_EQ(TextOf(m_text), "Shows the grid.");
  EXPECT_EQ(m_manager.MenuContext(), 17104);
}

// An idle queue moves the virtual clock on to the next timer's time; the
// timer fires on the next look at the queue.
TEST_F(HintTest, TipsShowAfterARestAndAtOnceJustAfterOne) {
  ASSERT_EQ(m_manager.EnableFloatingHints(1), 1);
  HWND dialog = HintDialog();
  HWND origin = GetDlgItem(dialog, 11), grid = GetDlgItem(dialog, 14),
       plain = GetDlgItem(dialog, 12);
  uint32_t start = platform::ClockNow();
  PointAt(dialog, origin);
  testkit::PumpMessages();
  // Nothing until the clock reaches 1500 ms, and the tip then.
  EXPECT_EQ(m_manager.TipWindow(), 0);
  EXPECT_EQ(platform::ClockNow() - start, chrome::kFirstTipDelay);
  testkit::PumpMessages();
  ASSERT_NE(m_manager.TipWindow(), 0);
  EXPECT_EQ(TextOf(m_manager.TipWindow()), "Ruler Origin");
  EXPECT_TRUE(IsWindowVisible(m_manager.TipWindow()));
  // '^' puts the tip 4 pixels right of the control.
  RECT control, tip;
  GetWindowRect(origin, &control);
  GetWindowRect(m_manager.TipWindow(), &tip);
  EXPECT_EQ(tip.left, control.right + 4);
  // The next titled control within the period shows its tip at once.
  PointAt(dialog, grid);
  ASSERT_NE(m_manager.TipWindow(), 0);
  EXPECT_EQ(TextOf(m_manager.TipWindow()), "Grid");
  // A plain hint takes the tip down; a titled one soon after brings one back at once.
  testkit::PumpMessages();
  PointAt(dialog, plain);
  EXPECT_EQ(m_manager.TipWindow(), 0);
  PointAt(dialog, origin);
  EXPECT_NE(m_manager.TipWindow(), 0);
  // Long after the last tip went, the next waits its rest again.
  PointAt(dialog, plain);
  Wait(5000);
  Wait(5000);
  start = platform::ClockNow();
  PointAt(dialog, grid);
  testkit::PumpMessages();
  EXPECT_EQ(m_manager.TipWindow(), 0);
  EXPECT_EQ(platform::ClockNow() - start, chrome::kFirstTipDelay);
  testkit::PumpMessages();
  EXPECT_NE(m_manager.TipWindow(), 0);
  // The pointer on the main window's frame takes it down.
  chrome::HintOnNcMouseMove();
  EXPECT_EQ(m_manager.TipWindow(), 0);
}

TEST_F(HintTest, TipsStayOnTheScreen) {
  ASSERT_EQ(m_manager.EnableFloatingHints(1), 1);
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN),
            screenHeight = GetSystemMetrics(SM_CYSCREEN);
  HWND dialog = HintDialog();
  struct Case {
    int item;
    int right, bottom;  // where the control is moved to; 0 keeps it
    bool atRightEdge, above;
  };
  const Case cases[] = {
      {16, 0, 0, false, false},
      {13, 0, 0, false, false},
      {16, screenWidth - 2, 0, true, false},
      {13, 0, screenHeight - 2, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item * 10000 + c.right + c.bottom);
    HWND control = GetDlgItem(dialog, c.item);
    RECT r, d;
    GetWindowRect(control, &r);
    GetWindowRect(dialog, &d);
    const int dx = c.right ? c.right - r.right : 30 - d.left;
    const int dy = c.bottom ? c.bottom - r.bottom : 150 - d.top;
    SetWindowPos(dialog, 0, d.left + dx, d.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    GetWindowRect(control, &r);
    const POINT pointer{int16_t((r.left + r.right) / 2), int16_t((r.top + r.bottom) / 2)};
    testkit::MouseMove(pointer.x, pointer.y);
    testkit::PumpMessages();
    m_manager.SetHintSourceWindow(dialog, control);
    m_manager.ShowFloatingHint();
    ASSERT_NE(m_manager.TipWindow(), 0);
    RECT tip;
    GetWindowRect(control, &r);
    GetWindowRect(m_manager.TipWindow(), &tip);
    const int width = tip.right - tip.left, height = tip.bottom - tip.top;
    if (c.atRightEdge) {
      EXPECT_EQ(tip.right, screenWidth - 8);
    } else if (r.right - r.left < width) {
      // Centred on a narrower control, and never left of 8.
      EXPECT_EQ(tip.left, std::max<int>(8, r.left + (r.right - r.left - width) / 2));
      EXPECT_LT(tip.left, r.left);
    } else {
      EXPECT_EQ(tip.left, r.left);
    }
    // Below the control, or below the pointer when that is higher; above the control
    // when the screen ends first.
    if (c.above) {
      EXPECT_EQ(tip.top, r.top - height - 3);
    } else {
      EXPECT_EQ(tip.top,
                std::min<int>(r.bottom + 3, pointer.y + GetSystemMetrics(SM_CYCURSOR) / 2));
    }
    EXPECT_LE(tip.bottom, screenHeight);
    m_manager.HideFloatingHint();
  }
}

TEST_F(HintTest, AMissingHintLibraryIsReportedAndTriedAgain) {
  m_manager.SetHintLibraryDirectory("C:\\ELSEWHERE");
  EXPECT_EQ(m_manager.AttachHintLine(m_title, m_text, chrome::HINTLINE_WINDOW), 2);
  EXPECT_EQ(m_manager.HintLibrary(), 0);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_NE(Messages()[0].text.find("The file CARVETH.DLL cannot be found"), std::string::npos);
  // Button hints stay off without it, and each attempt reports it again.
  EXPECT_EQ(m_manager.EnableFloatingHints(1), 0);
  EXPECT_EQ(Messages().size(), 2u);
  // The hint line keeps its texts.
  SetWindowText(m_text, "kept");
  m_manager.SetHintId(30001);
  EXPECT_EQ(TextOf(m_text), "kept");
  m_manager.AttachHintLine(0, 0, chrome::HINTLINE_OFF);
  EXPECT_EQ(m_manager.AttachHintLine(m_title, m_text, chrome::HINTLINE_WINDOW), 2);
  EXPECT_EQ(Messages().size(), 3u);
  // Once it is there, the next attach finds it.
  PlaceHintLibrary("ELSEWHERE");
  m_manager.AttachHintLine(0, 0, chrome::HINTLINE_OFF);
  m_manager.AttachHintLine(m_title, m_text, chrome::HINTLINE_WINDOW);
  EXPECT_NE(m_manager.HintLibrary(), 0);
  EXPECT_EQ(Messages().size(), 3u);
  // Not from the current directory, wherever the file dialogs left it.
  m_manager.AttachHintLine(0, 0, chrome::HINTLINE_OFF);
  m_manager.SetHintLibraryDirectory("C:\\NONE");
  ASSERT_TRUE(foundation::SetCurrentDirectoryPath("C:\\ELSEWHERE"));
  EXPECT_EQ(m_manager.EnableFloatingHints(1), 0);
}

TEST_F(HintTest, TheLibraryStaysWhileEitherUserNeedsIt) {
  ASSERT_EQ(m_manager.EnableFloatingHints(1), 1);
  EXPECT_NE(m_manager.HintLibrary(), 0);
  // Tips without the hint line.
  HWND dialog = HintDialog();
  m_manager.SetHintSourceWindow(dialog, GetDlgItem(dialog, 13));
  Wait(chrome::kFirstTipDelay);
  EXPECT_NE(m_manager.TipWindow(), 0);
  m_manager.AttachHintLine(m_title, m_text, chrome::HINTLINE_BAR);
  EXPECT_EQ(m_manager.EnableFloatingHints(0), 0);
  EXPECT_EQ(m_manager.TipWindow(), 0);
  EXPECT_NE(m_manager.HintLibrary(), 0);  // the hint line still reads it
  EXPECT_EQ(m_manager.EnableFloatingHints(1), 1);
  m_manager.AttachHintLine(0, 0, chrome::HINTLINE_OFF);
  EXPECT_NE(m_manager.HintLibrary(), 0);  // button hints still read it
  EXPECT_EQ(m_manager.EnableFloatingHints(3), 1);
  EXPECT_EQ(m_manager.EnableFloatingHints(0), 0);
  EXPECT_EQ(m_manager.HintLibrary(), 0);
  EXPECT_EQ(m_manager.TimerId(), 0u);
}

TEST_F(HintTest, ButtonHintsFollowTheApplicationsActivation) {
  struct Case {
    BOOL active;
    int16_t stored;
    int16_t on;
  };
  const Case cases[] = {
      {TRUE, 0x0102, 1}, {FALSE, 0x0102, 0}, {TRUE, 0x0002, 0}, {TRUE, 0x0100, 1}};
  for (const Case& c : cases) {
    StoredSettings() = c.stored;
    chrome::HintOnActivateApp(c.active);
    EXPECT_EQ(m_manager.EnableFloatingHints(3), c.on) << c.active << " " << c.stored;
  }
}

TEST_F(HintTest, TheTipLooksAsItShould) {
  ASSERT_EQ(m_manager.EnableFloatingHints(1), 1);
  // The main window behind it all, so that the picture holds nothing of other windows.
  SetWindowPos(m_main, 0, 0, 0, 400, 300, SWP_NOZORDER);
  HWND dialog = HintDialog(30, 150);
  HWND origin = GetDlgItem(dialog, 11);
  Hover(origin);
  testkit::PumpMessages();
  ASSERT_NE(m_manager.TipWindow(), 0);
  testkit::PumpMessages();
  RECT r, tip;
  GetWindowRect(origin, &r);
  GetWindowRect(m_manager.TipWindow(), &tip);
  const RECT area{int16_t(r.left - 4), int16_t(r.top - 4), int16_t(tip.right + 6),
                  int16_t(std::max(r.bottom, tip.bottom) + 6)};
  EXPECT_EQ(testkit::CompareWithReference(testkit::ScreenArea(area),
                                          std::string(INKSTRA_TEST_DATA) + "/chrome/hinttip.png"),
            "");
}

}  // namespace
}  // namespace hinttest
