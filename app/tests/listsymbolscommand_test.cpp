// The Symbol menu's "L&ist..." in the started program: the List Symbols dialog opens over the
// main window with its help topic, its Titles button runs the Titles dialog, and Close ends it
// with the topic before it current again.
#include <gtest/gtest.h>

#include <string>

#include "app/application.h"
#include "app/globalobjects.h"
#include "app/mainframe.h"
#include "app/tests/programstart.h"
#include "chrome/hintmanager.h"
#include "dialogs/listsymbols.h"
#include "platform/testkit/testkit.h"

namespace app {
namespace {

WNDPROC g_listProc = nullptr;
bool g_titlesShown = false;
std::string g_mainTitle;

// While the Titles dialog runs over the List Symbols window, its idle message confirms a new
// main title.
LRESULT CALLBACK ListWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_ENTERIDLE && !g_titlesShown) {
    g_titlesShown = true;
    HWND titles = HWND(LOWORD(lp));
    char text[64] = "";
    GetDlgItemText(titles, dialogs::TITLES_MAIN, text, sizeof text);
    g_mainTitle = text;
    SetDlgItemText(titles, dialogs::TITLES_MAIN, "Doors");
    SendMessage(titles, WM_COMMAND, IDOK, MAKELONG(GetDlgItem(titles, IDOK), BN_CLICKED));
    return 0;
  }
  return CallWindowProc(g_listProc, hwnd, msg, wp, lp);
}

TEST(ListSymbolsCommand, TheSymbolMenusListOpensTheDialogAndItsTitles) {
  testkit::FreshHome();
  StartQuietlyForTests(true);
  ConstructGlobalObjects();
  ASSERT_TRUE(StartProgramForTests());
  HWND frame = GetMainFrame()->m_hWnd;
  SettleForTests();
  chrome::CHintManager* manager = chrome::GetHintManager();
  ASSERT_NE(manager, nullptr);
  const uint16_t before = manager->CurrentTopic();

  SendMessage(frame, WM_COMMAND, 309, 0);
  SettleForTests();
  dialogs::CListSymbolsDialog* dialog = dialogs::GetListSymbolsDialog();
  ASSERT_NE(dialog, nullptr);
  HWND list = dialog->m_hWnd;
  ASSERT_TRUE(IsWindow(list));
  EXPECT_TRUE(IsWindowVisible(list));
  EXPECT_EQ(manager->CurrentTopic(), dialogs::kListSymbolsHelpTopic);

  g_listProc = WNDPROC(GetWindowPtr(list, GWL_WNDPROC));
  SetWindowPtr(list, GWL_WNDPROC, LONG_PTR(&ListWindowProc));
  SendMessage(list, WM_COMMAND, dialogs::LISTSYM_TITLES,
              MAKELONG(GetDlgItem(list, dialogs::LISTSYM_TITLES), BN_CLICKED));
  SetWindowPtr(list, GWL_WNDPROC, LONG_PTR(g_listProc));
  EXPECT_TRUE(g_titlesShown);
  EXPECT_EQ(g_mainTitle, "Symbol List");
  EXPECT_EQ(dialog->Titles().Title(dialogs::TITLE_MAIN), "Doors");
  EXPECT_EQ(manager->CurrentTopic(), dialogs::kListSymbolsHelpTopic);

  SendMessage(list, WM_COMMAND, IDCANCEL, MAKELONG(GetDlgItem(list, IDCANCEL), BN_CLICKED));
  SettleForTests();
  EXPECT_FALSE(IsWindow(list));
  EXPECT_EQ(manager->CurrentTopic(), before);
  StopProgramForTests(frame);
}

}  // namespace
}  // namespace app
