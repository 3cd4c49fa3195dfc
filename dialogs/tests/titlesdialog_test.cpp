// The Titles dialog run from an owner: the default titles at the first opening, OK keeping
// the edits (an empty title showing its default again next time), Cancel keeping what was
// kept, its help topic current only while it is open, and its look.
#include "dialogs/titlesdialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "chrome/hintmanager.h"
#include "platform/module.h"
#include "platform/testkit/testkit.h"

namespace dialogs {
namespace {

std::function<void(HWND dialog)> g_script;

LRESULT CALLBACK OwnerProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_ENTERIDLE && g_script) {
    HWND dialog = HWND(LOWORD(lp));
    auto script = std::move(g_script);
    g_script = nullptr;
    script(dialog);
    if (IsWindow(dialog))
      SendMessage(dialog, WM_COMMAND, IDCANCEL, MAKELONG(GetDlgItem(dialog, IDCANCEL), BN_CLICKED));
    return 0;
  }
  return DefWindowProc(hwnd, msg, wp, lp);
}

class TitlesDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASS wc{};
    wc.lpfnWndProc = OwnerProc;
    wc.lpszClassName = "TitlesOwner";
    ASSERT_NE(RegisterClass(&wc), 0);
    m_owner = CreateWindow("TitlesOwner", "Owner", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, 0, 0, 0,
                           nullptr);
    SetActiveWindow(m_owner);
    chrome::HintManagerSetup setup;
    setup.mainWindow = m_owner;
    setup.instance = platform_ThisModule();
    m_manager.SetHintLibraryDirectory("C:\\NOWHERE");
    m_manager.InitHintManager(setup);
    m_manager.SetCurrentTopic(17650);
  }
  void TearDown() override {
    g_script = nullptr;
    m_manager.Shutdown();
    DestroyWindow(m_owner);
    testkit::PumpMessages();
    UnregisterClass(chrome::kFloatingHintClass, platform_ThisModule());
    UnregisterClass("TitlesOwner", 0);
    CWnd::DeleteTempMap();
  }
  int16_t Run(std::function<void(HWND)> script) {
    g_script = std::move(script);
    return m_dialog.HandleEvent(1, framework::EVT_EXECUTE, nullptr, nullptr);
  }

  HWND m_owner = 0;
  chrome::CHintManager m_manager;
  CTitlesDialog m_dialog;
};

std::vector<std::string> Edits(HWND dialog) {
  std::vector<std::string> texts;
  for (int id : {TITLES_MAIN, TITLES_QUANTITY, TITLES_SEPARATOR, TITLES_VALUE}) {
    char text[64] = "";
    GetWindowText(GetDlgItem(dialog, id), text, sizeof text);
    texts.push_back(text);
  }
  return texts;
}

void Press(HWND dialog, int id) {
  SendMessage(dialog, WM_COMMAND, WPARAM(id), MAKELONG(GetDlgItem(dialog, id), BN_CLICKED));
}

using Texts = std::vector<std::string>;

TEST_F(TitlesDialogTest, OkKeepsTheEditsAndAnEmptyTitleShowsItsDefaultAgain) {
  uint16_t topicWhileOpen = 0;
  Run([&](HWND dialog) {
    topicWhileOpen = m_manager.CurrentTopic();
    EXPECT_EQ(Edits(dialog), (Texts{"Symbol List", "Quantity", " ", "Value"}));
    SetWindowText(GetDlgItem(dialog, TITLES_MAIN), "");
    SetWindowText(GetDlgItem(dialog, TITLES_VALUE), "Name");
    Press(dialog, IDOK);
  });
  EXPECT_EQ(topicWhileOpen, kTitlesHelpTopic);
  EXPECT_EQ(m_manager.CurrentTopic(), 17650);
  EXPECT_EQ(m_dialog.Title(TITLE_MAIN), "");
  EXPECT_EQ(m_dialog.Title(TITLE_VALUE), "Name");
  Run([&](HWND dialog) {
    EXPECT_EQ(Edits(dialog), (Texts{"Symbol List", "Quantity", " ", "Name"}));
    SetWindowText(GetDlgItem(dialog, TITLES_QUANTITY), "Count");
    Press(dialog, IDCANCEL);
  });
  EXPECT_EQ(m_dialog.Title(TITLE_QUANTITY), "Quantity");
  EXPECT_EQ(m_manager.CurrentTopic(), 17650);
}

TEST_F(TitlesDialogTest, TheDialogLooksAsItShould) {
  Run([](HWND dialog) {
    testkit::PumpMessages();
    RECT r;
    GetWindowRect(dialog, &r);
    EXPECT_EQ(testkit::CompareWithReference(testkit::ScreenArea(r),
                                            INKSTRA_TEST_DATA "/dialogs/titles.png"),
              "");
  });
}

}  // namespace
}  // namespace dialogs
