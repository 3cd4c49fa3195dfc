// Hints and help in the started program: the manager set up over the main
// window, the Help menu, the main window's Hint Line commands and the hint
// window's own options, and the main window's messages that feed the hints.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/displaymenu.h"
#include "app/globalobjects.h"
#include "app/hintwindows.h"
#include "app/mainframe.h"
#include "app/tests/programstart.h"
#include "buildpaths/testpaths.h"
#include "chrome/help.h"
#include "chrome/hintmanager.h"
#include "foundation/format.h"
#include "foundation/libbinding.h"
#include "foundation/settings.h"
#include "foundation/upcalls.h"
#include "framework/mainwindow.h"
#include "nativefile/profiledocument.h"
#include "platform/display.h"
#include "platform/testkit/testkit.h"

namespace app {
namespace {

using framework::EVT_EXECUTE;
using framework::EVT_QUERY_CHECKED;

struct ShownMessage {
  std::string text;
  int16_t helpContext;
};
std::vector<ShownMessage>& Messages() {
  static std::vector<ShownMessage> messages;
  return messages;
}
int16_t RecordMessage(const char* text, int16_t helpContext, uint16_t, HWND) {
  Messages().push_back({text ? text : "", helpContext});
  return IDOK;
}

class ProgramHintsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testkit::FreshHome();
    foundation::SetMessageModule(AfxGetInstanceHandle());
    Messages().clear();
    platform::ClearWinHelpCalls();
    foundation::WriteSettingsString(foundation::ProductSettings(), "Inkstra", "Warning", "1");
    foundation::WriteSettingsString(foundation::ProductSettings(), "Inkstra 4.1", "Help",
                                    "C:\\HELP");
    std::filesystem::create_directories(testkit::DriveC("HELP"));
    ASSERT_TRUE(testkit::WriteHostFile(testkit::DriveC("HELP/ik41.hlp"), "help"));
    ConstructGlobalObjects();
    // Unless a test says otherwise it sees the hint library as missing, wherever the build
    // put one.
    ASSERT_TRUE(GetProgramHintManager());
    GetProgramHintManager()->SetHintLibraryDirectory(libraryDirectory);
    ASSERT_TRUE(StartProgramForTests("", show));
    frame = GetMainFrame()->m_hWnd;
    ASSERT_TRUE(IsWindow(frame));
    manager = chrome::GetHintManager();
    ASSERT_EQ(manager, GetProgramHintManager());
    startMessages = Messages().size();
    Messages().clear();
  }
  void TearDown() override {
    if (IsWindow(frame)) ::DestroyWindow(frame);
    testkit::PumpMessages();
    MSG quit;
    PeekMessage(&quit, 0, WM_QUIT, WM_QUIT, PM_REMOVE);
    GetInkstraApp()->ExitInstance();
    SetMainFrame(nullptr);
    DestroyGlobalObjects();
    CWnd::DeleteTempMap();
  }
  bool Checked(uint16_t id) const {
    return (GetMenuState(GetMenu(frame), id, MF_BYCOMMAND) & MF_CHECKED) != 0;
  }
  static int16_t StoredSettings() {
    int16_t value = -1;
    nativefile::GetProfileEntryValue(chrome::kHintSettingsSection, chrome::kHintSettingsKey, &value,
                                     nativefile::GetProfileDocument());
    return value;
  }
  void Command(uint16_t id) {
    SendMessage(frame, WM_COMMAND, id, 0);
    testkit::PumpMessages();
  }

  std::string libraryDirectory = "C:\\NOWHERE";
  int show = SW_SHOWNORMAL;
  size_t startMessages = 0;
  HWND frame = 0;
  chrome::CHintManager* manager = nullptr;
  foundation::CScopedUpcalls messages{foundation::Upcalls{.messageBox = &RecordMessage}};
};

TEST_F(ProgramHintsTest, TheStartSetsHelpUpAndTheHelpMenuOpensItsTopics) {
  EXPECT_EQ(manager->MainWindow(), frame);
  EXPECT_EQ(manager->MainHelpPath(), "C:\\HELP\\ik41.hlp");
  EXPECT_EQ(manager->TypefaceHelpPath(), "C:\\HELP\\glyphaid.hlp");
  struct Case {
    uint16_t item;
    uint16_t command;
    uint32_t data;
  };
  const Case cases[] = {
      {2049, HELP_CONTENTS, 0},    {2048, HELP_CONTENTS, 0},    {2055, HELP_PARTIALKEY, 0},
      {2051, HELP_CONTEXT, 17074}, {2052, HELP_CONTEXT, 17075}, {2053, HELP_HELPONHELP, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    EXPECT_NE(GetMenuState(GetMenu(frame), c.item, MF_BYCOMMAND), UINT(-1));
    platform::ClearWinHelpCalls();
    Command(c.item);
    ASSERT_EQ(platform::WinHelpCalls().size(), 1u);
    EXPECT_EQ(platform::WinHelpCalls()[0].command, c.command);
    EXPECT_EQ(platform::WinHelpCalls()[0].data, c.data);
    EXPECT_EQ(platform::WinHelpCalls()[0].file, "C:\\HELP\\ik41.hlp");
    EXPECT_EQ(platform::WinHelpCalls()[0].window, frame);
  }
  // The typeface help is missing: its message, and no help engine.
  platform::ClearWinHelpCalls();
  Command(chrome::CMD_HELP_TYPEFACES);
  EXPECT_TRUE(platform::WinHelpCalls().empty());
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].text, "Typeface Help file not found.");
  ASSERT_TRUE(testkit::WriteHostFile(testkit::DriveC("HELP/glyphaid.hlp"), "help"));
  Command(chrome::CMD_HELP_TYPEFACES);
  ASSERT_EQ(platform::WinHelpCalls().size(), 1u);
  EXPECT_EQ(platform::WinHelpCalls()[0].file, "C:\\HELP\\glyphaid.hlp");
  EXPECT_EQ(platform::WinHelpCalls()[0].command, HELP_CONTENTS);
  // The lower layers reach the same help through their calls up.
  platform::ClearWinHelpCalls();
  EXPECT_TRUE(foundation::GetUpcalls().showHelp(frame, HELP_CONTEXT, 17650));
  ASSERT_EQ(platform::WinHelpCalls().size(), 1u);
  EXPECT_EQ(platform::WinHelpCalls()[0].data, 17650u);
  EXPECT_EQ(foundation::GetUpcalls().exchangeHelpContext(17650), 17002);
  EXPECT_EQ(manager->CurrentTopic(), 17650);
}

TEST_F(ProgramHintsTest, TheMainWindowsMessagesFeedTheHints) {
  // A menu item: the source, and the suffix of its accelerator from the main window's table.
  SendMessage(frame, WM_MENUSELECT, 277, MAKELPARAM(0, 0));
  EXPECT_EQ(manager->Source().itemId, 277);
  EXPECT_EQ(manager->Source().menuItem, 1);
  EXPECT_EQ(manager->Source().dialog, frame);
  EXPECT_EQ(manager->AcceleratorText(), " (Ctrl+N)");
  // The window under the pointer: a button of the toolbox pane.
  HWND newButton = GetDlgItem(GetDlgItem(frame, 20), 277);
  ASSERT_TRUE(newButton);
  SendMessage(frame, WM_SETCURSOR, WPARAM(newButton), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(manager->Source().control, newButton);
  EXPECT_EQ(manager->Source().menuItem, 0);
  // Coming back to the program asks for button hints as stored; without the hint library
  // they stay off and the user is told which file is missing.
  SendMessage(frame, WM_ACTIVATEAPP, TRUE, 0);
  EXPECT_EQ(manager->EnableFloatingHints(3), 0);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_NE(Messages()[0].text.find("CARVETH.DLL"), std::string::npos);
  SendMessage(frame, WM_ACTIVATEAPP, FALSE, 0);
  SendMessage(frame, WM_NCMOUSEMOVE, HTCAPTION, 0);
  EXPECT_EQ(manager->TipWindow(), HWND(0));
}

TEST_F(ProgramHintsTest, TheHintLineCommandsMoveTheHintLine) {
  CHintLineWindow& window = *GetHintLineWindow();
  CHintBarPane& bar = *GetHintBarPane();
  struct Step {
    uint16_t command;
    uint8_t mode;
    bool windowShown, barShown;
  };
  const Step steps[] = {
      {CMD_HINTLINE_WINDOW, chrome::HINTLINE_WINDOW, true, false},
      {CMD_HINTLINE_WINDOW, chrome::HINTLINE_WINDOW, true, false},  // checked: nothing
      {CMD_HINTLINE_BAR, chrome::HINTLINE_BAR, false, true},
      {CMD_HINTLINE_WINDOW, chrome::HINTLINE_WINDOW, true, false},
      {CMD_HINTLINE_OFF, chrome::HINTLINE_OFF, false, false},
      {CMD_HINTLINE_BAR, chrome::HINTLINE_BAR, false, true},
      {CMD_HINTLINE_TOGGLE, chrome::HINTLINE_OFF, false, false},
      {CMD_HINTLINE_TOGGLE, chrome::HINTLINE_WINDOW, true, false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << "command " << s.command << " to mode " << int(s.mode));
    Command(s.command);
    EXPECT_EQ(manager->HintLineMode(), s.mode);
    EXPECT_EQ(window.m_hWnd && IsWindow(window.m_hWnd), s.windowShown);
    EXPECT_EQ(bar.m_hWnd && IsWindow(bar.m_hWnd), s.barShown);
    EXPECT_EQ(StoredSettings() & 0xFF, s.mode);
    EXPECT_EQ(Checked(CMD_HINTLINE_WINDOW), s.mode == chrome::HINTLINE_WINDOW);
    EXPECT_EQ(Checked(CMD_HINTLINE_BAR), s.mode == chrome::HINTLINE_BAR);
    EXPECT_EQ(Checked(CMD_HINTLINE_OFF), s.mode == chrome::HINTLINE_OFF);
    for (uint16_t id : {CMD_HINTLINE_WINDOW, CMD_HINTLINE_BAR, CMD_HINTLINE_OFF})
      EXPECT_EQ(GetMainFrame()->DispatchControlEvent(id, EVT_QUERY_CHECKED, frame),
                Checked(id) ? 1 : 0);
  }
  // The bar lies in the main window, and the hint line shows there.
  Command(CMD_HINTLINE_BAR);
  ASSERT_TRUE(bar.m_hWnd);
  EXPECT_EQ(GetParent(bar.m_hWnd), frame);
  manager->SetHintLineText("Zoom;Change the magnification.");
  char text[64] = "";
  GetDlgItemText(bar.m_hWnd, kHintBarTextControl, text, sizeof text);
  EXPECT_STREQ(text, "Change the magnification.");
  // Without the hint library button hints cannot come on; the setting says so.
  Command(CMD_BUTTON_HINTS);
  EXPECT_EQ(manager->EnableFloatingHints(3), 0);
  EXPECT_FALSE(Checked(CMD_BUTTON_HINTS));
  EXPECT_EQ(StoredSettings(), chrome::HINTLINE_BAR);
}

TEST_F(ProgramHintsTest, TheHintWindowsOptionsActOnTheHintLine) {
  CHintLineWindow& window = *GetHintLineWindow();
  Command(CMD_HINTLINE_WINDOW);
  ASSERT_TRUE(IsWindow(window.m_hWnd));
  auto option = [&](uint16_t id) {
    SendMessage(window.m_hWnd, WM_COMMAND, id, 0);
    testkit::PumpMessages();
  };
  // The font sizes.
  for (int16_t size : {2, 1, 0}) {
    option(uint16_t(CMD_HINTS_FONT_SMALL + size));
    EXPECT_EQ(window.TextSize(), size);
  }
  // "Window" is where the hint line is already.
  option(CMD_HINTS_WINDOW);
  EXPECT_TRUE(IsWindow(window.m_hWnd));
  EXPECT_EQ(manager->HintLineMode(), chrome::HINTLINE_WINDOW);
  // The help button opens the window's topic.
  platform::ClearWinHelpCalls();
  option(kHintHelpControl);
  ASSERT_EQ(platform::WinHelpCalls().size(), 1u);
  EXPECT_EQ(platform::WinHelpCalls()[0].command, HELP_CONTEXT);
  EXPECT_EQ(platform::WinHelpCalls()[0].data, kHintWindowHelpTopic);
  // Bar and Off go through the main window's commands.
  option(CMD_HINTS_BAR);
  EXPECT_FALSE(window.m_hWnd && IsWindow(window.m_hWnd));
  EXPECT_EQ(manager->HintLineMode(), chrome::HINTLINE_BAR);
  EXPECT_TRUE(Checked(CMD_HINTLINE_BAR));
  Command(CMD_HINTLINE_WINDOW);
  option(CMD_HINTS_OFF);
  EXPECT_FALSE(window.m_hWnd && IsWindow(window.m_hWnd));
  EXPECT_EQ(manager->HintLineMode(), chrome::HINTLINE_OFF);
  EXPECT_TRUE(Checked(CMD_HINTLINE_OFF));
  // Button hints, chosen in the options menu that the right button opens: without the hint
  // library they stay off, and the user is told once per attempt.
  Command(CMD_HINTLINE_WINDOW);
  Messages().clear();
  testkit::KeyPress('B');
  SendMessage(window.m_hWnd, WM_RBUTTONUP, 0, MAKELPARAM(10, 10));
  testkit::PumpMessages();
  EXPECT_EQ(manager->EnableFloatingHints(3), 0);
  EXPECT_EQ(Messages().size(), 1u);
  EXPECT_EQ(StoredSettings(), chrome::HINTLINE_WINDOW);
  // Close turns the hint line off and says so in the menu and the settings.
  option(IDCANCEL);
  EXPECT_FALSE(window.m_hWnd && IsWindow(window.m_hWnd));
  EXPECT_EQ(manager->HintLineMode(), chrome::HINTLINE_OFF);
  EXPECT_FALSE(Checked(CMD_HINTLINE_WINDOW));
  EXPECT_TRUE(Checked(CMD_HINTLINE_OFF));
  EXPECT_EQ(StoredSettings(), 0);
}

TEST_F(ProgramHintsTest, OnASmallScreenTheHintWindowHasNoHelpButton) {
  struct ScreenSize {
    RECT before;
    ScreenSize() {
      GetWindowRect(GetDesktopWindow(), &before);
      platform::SetScreenSizeForTests(640, 480);
    }
    ~ScreenSize() { platform::SetScreenSizeForTests(before.right, before.bottom); }
  } small;
  CHintLineWindow& window = *GetHintLineWindow();
  // The window the start opened was made for the larger screen.
  Command(CMD_HINTLINE_OFF);
  Command(CMD_HINTLINE_WINDOW);
  ASSERT_TRUE(window.m_hWnd && IsWindow(window.m_hWnd));
  EXPECT_EQ(window.GetTemplateId(), kSmallHintWindowTemplate);
  char title[32] = "";
  GetWindowText(window.m_hWnd, title, sizeof title);
  EXPECT_STREQ(title, "Floating Hints");
  EXPECT_FALSE(GetDlgItem(window.m_hWnd, kHintHelpControl));
  EXPECT_EQ(manager->HintLineMode(), chrome::HINTLINE_WINDOW);
  manager->SetHintLineText("Zoom;Change the magnification.");
  testkit::PumpMessages();
  RECT r;
  GetWindowRect(window.m_hWnd, &r);
  EXPECT_EQ(testkit::CompareWithReference(testkit::ScreenArea(r),
                                          INKSTRA_TEST_DATA + "/app/hintwindow-small.png"),
            "");
}

TEST_F(ProgramHintsTest, HoveringAMenuCommandShowsItsHintFromTheHintLibrary) {
  // The hint library the build put beside the program, found when the hint line comes on.
  Command(CMD_HINTLINE_OFF);
  manager->SetHintLibraryDirectory(foundation::ProgramDirectory());
  Command(CMD_HINTLINE_WINDOW);
  CHintLineWindow& window = *GetHintLineWindow();
  ASSERT_TRUE(window.m_hWnd && IsWindow(window.m_hWnd));
  ASSERT_TRUE(manager->HintLibrary());
  EXPECT_TRUE(Messages().empty());
  // File > New under the pointer, as the menu tells its window.
  HMENU file = GetSubMenu(GetMenu(frame), 0);
  SendMessage(frame, WM_MENUSELECT, 277, MAKELPARAM(MF_MOUSESELECT, UINT(uintptr_t(file))));
  testkit::PumpMessages();
  char title[64] = "", text[128] = "";
  GetDlgItemText(window.m_hWnd, kHintTitleControl, title, sizeof title);
  GetDlgItemText(window.m_hWnd, kHintTextControl, text, sizeof text);
  EXPECT_STREQ(title, "New document");
  EXPECT_STREQ(text, "Create a new document. (Ctrl+N)");
  RECT r;
  GetWindowRect(window.m_hWnd, &r);
  EXPECT_EQ(testkit::CompareWithReference(testkit::ScreenArea(r),
                                          INKSTRA_TEST_DATA + "/hintlib/hintline.png"),
            "");
  // A menu's title has no hint of its own.
  SendMessage(frame, WM_MENUSELECT, UINT(uintptr_t(file)),
              MAKELPARAM(MF_POPUP | MF_MOUSESELECT, UINT(uintptr_t(GetMenu(frame)))));
  GetDlgItemText(window.m_hWnd, kHintTextControl, text, sizeof text);
  EXPECT_STREQ(text, "Choose a command from this menu.");
  // And a tool's button in the main window's pane has its tool's hint.
  HWND pick = GetDlgItem(GetDlgItem(frame, 19), 316);
  ASSERT_TRUE(pick);
  SendMessage(frame, WM_SETCURSOR, WPARAM(pick), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  GetDlgItemText(window.m_hWnd, kHintTextControl, text, sizeof text);
  EXPECT_STREQ(text, "Select symbols and change them.");
}

// The View menu's status bar layouts have hints of their own, not the menu's default.
TEST_F(ProgramHintsTest, TheStatusBarLayoutItemsShowTheirHints) {
  Command(CMD_HINTLINE_OFF);
  manager->SetHintLibraryDirectory(foundation::ProgramDirectory());
  Command(CMD_HINTLINE_WINDOW);
  CHintLineWindow& window = *GetHintLineWindow();
  ASSERT_TRUE(window.m_hWnd && IsWindow(window.m_hWnd));
  ASSERT_TRUE(manager->HintLibrary());
  const struct {
    uint16_t id;
    const char* text;
  } cases[] = {{4375, "Show the status bar in one row."},
               {4376, "Show the status bar in two rows."},
               {4377, "Turn the status bar off."}};
  HMENU view = GetSubMenu(GetMenu(frame), 2);
  for (const auto& c : cases) {
    SendMessage(frame, WM_MENUSELECT, c.id, MAKELPARAM(MF_MOUSESELECT, UINT(uintptr_t(view))));
    testkit::PumpMessages();
    char text[128] = "";
    GetDlgItemText(window.m_hWnd, kHintTextControl, text, sizeof text);
    EXPECT_EQ(std::string(text).rfind(c.text, 0), 0u) << c.id << ": " << text;
  }
}

// The hints of the object dialogs, of the Align Symbols dialog and of the clip-art dialogs
// whose ids lie outside the hint library's are the program's own: they show with the library
// missing, as the library's own hints then do not.
TEST_F(ProgramHintsTest, TheHintsOutsideTheLibrarysIdsAreThePrograms) {
  Command(CMD_HINTLINE_WINDOW);
  CHintLineWindow& window = *GetHintLineWindow();
  ASSERT_TRUE(window.m_hWnd && IsWindow(window.m_hWnd));
  ASSERT_FALSE(manager->HintLibrary());
  const struct {
    uint16_t id;
    const char* text;
  } cases[] = {{10213, "Select object to be embedded."},
               {10217, "Update Ole Links Dialog"},
               {32204, "Align symbols on the left."},
               {32235, "Align from the bottom of the curve."},
               {32646, "Choose the file(s) to add to the catalog."},
               {32655, "ClipArt Manager - Preferences dialog box."}};
  for (const auto& c : cases) {
    manager->SetHintId(c.id);
    char text[128] = "";
    GetDlgItemText(window.m_hWnd, kHintTextControl, text, sizeof text);
    EXPECT_STREQ(text, c.text) << c.id;
  }
  manager->SetHintId(29954);
  EXPECT_EQ(manager->RawText(), "");
}

// The start takes up the stored hint settings: where the hint line goes and whether button
// hints are on, as far as the main window allows, and writes them back as taken; settings
// applied later move the hint line again.
struct HintStart {
  const char* name;
  int16_t stored;  // applied after the start; -1: the start's own, from a fresh profile
  int show;
  bool libraryFound;
  uint8_t mode;
  bool windowShown, barShown, buttonHints;
  int16_t storedAfter;
  size_t messages;
};

class HintSettingsAtStartTest : public ProgramHintsTest,
                                public ::testing::WithParamInterface<HintStart> {
 protected:
  HintSettingsAtStartTest() {
    show = GetParam().show;
    if (GetParam().libraryFound) libraryDirectory = foundation::ProgramDirectory();
  }
};

TEST_P(HintSettingsAtStartTest, TheStartTakesUpTheStoredHintSettings) {
  const HintStart& c = GetParam();
  if (c.stored >= 0) {
    // Other settings taken up, as the preferences do once they are confirmed.
    ASSERT_TRUE(nativefile::WriteSettingValue(chrome::kHintSettingsSection,
                                              chrome::kHintSettingsKey, c.stored,
                                              nativefile::GetProfileDocument()));
    ApplyApplicationSettings(0, nativefile::GetProfileDocument());
  }
  CHintLineWindow& window = *GetHintLineWindow();
  CHintBarPane& bar = *GetHintBarPane();
  EXPECT_EQ(manager->HintLineMode(), c.mode);
  EXPECT_EQ(window.m_hWnd && IsWindow(window.m_hWnd), c.windowShown);
  EXPECT_EQ(bar.m_hWnd && IsWindow(bar.m_hWnd), c.barShown);
  EXPECT_EQ(manager->EnableFloatingHints(3) != 0, c.buttonHints);
  EXPECT_EQ(Checked(CMD_HINTLINE_WINDOW), c.mode == chrome::HINTLINE_WINDOW);
  EXPECT_EQ(Checked(CMD_HINTLINE_BAR), c.mode == chrome::HINTLINE_BAR);
  EXPECT_EQ(Checked(CMD_HINTLINE_OFF), c.mode == chrome::HINTLINE_OFF);
  EXPECT_EQ(Checked(CMD_BUTTON_HINTS), c.buttonHints);
  EXPECT_EQ(StoredSettings(), c.storedAfter);
  EXPECT_EQ(startMessages, c.messages);
  if (c.windowShown) {
    char title[32] = "";
    GetWindowText(window.m_hWnd, title, sizeof title);
    EXPECT_STREQ(title, "Hints");
    // The hint line shows in the window.
    manager->SetHintLineText("Zoom;Change the magnification.");
    char text[64] = "";
    GetDlgItemText(window.m_hWnd, kHintTextControl, text, sizeof text);
    EXPECT_STREQ(text, "Change the magnification.");
  }
  if (c.barShown) {
    EXPECT_EQ(GetParent(bar.m_hWnd), frame);
  }
}

const HintStart kHintStarts[] = {
    {"Fresh", -1, SW_SHOWNORMAL, true, chrome::HINTLINE_WINDOW, true, false, true, 0x0102, 0},
    {"StoredBar", 0x0001, SW_SHOWNORMAL, true, chrome::HINTLINE_BAR, false, true, false, 0x0001, 0},
    // A minimized main window keeps the hint window closed: the hint line is off.
    {"Minimized", -1, SW_SHOWMINIMIZED, true, chrome::HINTLINE_OFF, false, false, true, 0x0100, 0},
    // Without the hint library the user is told once, and the stored button hints stay on
    // for a start that finds it.
    {"NoLibrary", -1, SW_SHOWNORMAL, false, chrome::HINTLINE_WINDOW, true, false, false, 0x0102, 1},
};
INSTANTIATE_TEST_SUITE_P(Starts, HintSettingsAtStartTest, ::testing::ValuesIn(kHintStarts),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace app
