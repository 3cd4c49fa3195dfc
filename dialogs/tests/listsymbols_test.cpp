// The List Symbols dialog: its help topic while open, the Titles button running the Titles
// sub-dialog over it with its own topic, the owner's fill and button work, Close, and its look.
#include "dialogs/listsymbols.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "buildpaths/testpaths.h"
#include "chrome/hintmanager.h"
#include "dialogs/tests/modalscript.h"
#include "platform/module.h"

namespace dialogs {
namespace {

WNDPROC g_dialogProc = nullptr;

// The List Symbols window owns the Titles run: its idle message runs the script.
LRESULT CALLBACK IdleScriptProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_ENTERIDLE) return test::ScriptOwnerProc(hwnd, msg, wp, lp);
  return CallWindowProc(g_dialogProc, hwnd, msg, wp, lp);
}

class ListSymbolsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    chrome::HintManagerSetup setup;
    setup.mainWindow = m_owner.Window();
    setup.instance = platform_ThisModule();
    m_manager.SetHintLibraryDirectory("C:\\NOWHERE");
    m_manager.InitHintManager(setup);
    m_manager.SetCurrentTopic(17000);
    m_dialog.fillLists = [](HWND dialog) {
      SendDlgItemMessage(dialog, LISTSYM_PROPERTY, CB_ADDSTRING, 0, LPARAM("Name"));
      SendDlgItemMessage(dialog, LISTSYM_VALUES, LB_ADDSTRING, 0, LPARAM("Door"));
    };
    m_dialog.onButton = [this](uint16_t id, HWND) { m_buttons.push_back(id); };
    ASSERT_EQ(m_dialog.HandleEvent(309, framework::EVT_EXECUTE, nullptr, nullptr), 1);
    m_window = m_dialog.m_hWnd;
    g_dialogProc = WNDPROC(GetWindowPtr(m_window, GWL_WNDPROC));
    SetWindowPtr(m_window, GWL_WNDPROC, LONG_PTR(&IdleScriptProc));
  }
  void TearDown() override {
    if (IsWindow(m_window)) {
      SetWindowPtr(m_window, GWL_WNDPROC, LONG_PTR(g_dialogProc));
      m_dialog.Close(0);
    }
    m_manager.Shutdown();
    testkit::PumpMessages();
    UnregisterClass(chrome::kFloatingHintClass, platform_ThisModule());
  }

  test::ScriptOwner m_owner;
  chrome::CHintManager m_manager;
  CListSymbolsDialog m_dialog;
  HWND m_window = 0;
  std::vector<uint16_t> m_buttons;
};

TEST_F(ListSymbolsTest, TitlesRunsOverTheDialogAndEachRestoresTheTopicBeforeIt) {
  EXPECT_EQ(GetListSymbolsDialog(), &m_dialog);
  EXPECT_EQ(m_manager.CurrentTopic(), kListSymbolsHelpTopic);
  EXPECT_EQ(SendDlgItemMessage(m_window, LISTSYM_VALUES, LB_GETCOUNT, 0, 0), 1);
  uint16_t topicInTitles = 0;
  test::Script() = [&](HWND titles) {
    topicInTitles = m_manager.CurrentTopic();
    SetDlgItemText(titles, TITLES_MAIN, "Doors");
    test::Press(titles, IDOK);
  };
  test::Press(m_window, LISTSYM_TITLES);
  EXPECT_EQ(topicInTitles, kTitlesHelpTopic);
  EXPECT_EQ(m_dialog.Titles().Title(TITLE_MAIN), "Doors");
  EXPECT_EQ(m_manager.CurrentTopic(), kListSymbolsHelpTopic);
  for (int id : {LISTSYM_COPY, LISTSYM_PRINT, LISTSYM_SAVE}) test::Press(m_window, id);
  EXPECT_EQ(m_buttons, (std::vector<uint16_t>{LISTSYM_COPY, LISTSYM_PRINT, LISTSYM_SAVE}));
  SetWindowPtr(m_window, GWL_WNDPROC, LONG_PTR(g_dialogProc));
  test::Press(m_window, IDCANCEL);
  EXPECT_FALSE(IsWindow(m_window));
  EXPECT_EQ(m_manager.CurrentTopic(), 17000);
}

TEST_F(ListSymbolsTest, TheDialogLooksAsItShould) {
  // A modeless dialog opens low in its owner; the picture wants all of it on the screen.
  SetWindowPos(m_window, 0, 20, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  EXPECT_EQ(
      test::CompareDialogWithReference(m_window, INKSTRA_TEST_DATA + "/dialogs/listsymbols.png"),
      "");
}

}  // namespace
}  // namespace dialogs
