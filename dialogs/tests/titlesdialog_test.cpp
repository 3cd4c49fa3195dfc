// The Titles dialog run from an owner: the default titles at the first opening, OK keeping
// the edits (an empty title showing its default again next time), Cancel keeping what was
// kept, its help topic current only while it is open, and its look.
#include "dialogs/titlesdialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "buildpaths/testpaths.h"
#include "chrome/hintmanager.h"
#include "dialogs/tests/modalscript.h"
#include "platform/module.h"
#include "platform/testkit/testkit.h"

namespace dialogs {
namespace {

// Runs the Titles dialog from a scripted owner and checks what it keeps from one opening to the
// next. A script gets the dialog's window while it is open, works on its edits and may close it
// with a button; the test looks at the dialog object once Run has returned. That object outlives
// its window, so a second Run shows the titles the first one kept. The hint manager holds the help
// topic, which starts at 17650 and must be back there after each run.
class TitlesDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    chrome::HintManagerSetup setup;
    setup.mainWindow = m_owner.Window();
    setup.instance = platform_ThisModule();
    m_manager.SetHintLibraryDirectory("C:\\NOWHERE");
    m_manager.InitHintManager(setup);
    m_manager.SetCurrentTopic(17650);
  }
  void TearDown() override {
    // The hint class can be unregistered only when its windows are gone, so the shutdown and the
    // pending messages come first.
    m_manager.Shutdown();
    testkit::PumpMessages();
    UnregisterClass(chrome::kFloatingHintClass, platform_ThisModule());
  }
  int16_t Run(std::function<void(HWND)> script) { return m_owner.Run(m_dialog, std::move(script)); }

  test::ScriptOwner m_owner;
  chrome::CHintManager m_manager;
  CTitlesDialog m_dialog;
};

std::vector<std::string> Edits(HWND dialog) {
  std::vector<std::string> texts;
  // This order is the one the expected lists use.
  for (int id : {TITLES_MAIN, TITLES_QUANTITY, TITLES_SEPARATOR, TITLES_VALUE}) {
    char text[64] = "";
    GetWindowText(GetDlgItem(dialog, id), text, sizeof text);
    texts.push_back(text);
  }
  return texts;
}

using Texts = std::vector<std::string>;

TEST_F(TitlesDialogTest, OkKeepsTheEditsAndAnEmptyTitleShowsItsDefaultAgain) {
  uint16_t topicWhileOpen = 0;
  Run([&](HWND dialog) {
    // Read inside the script, because the earlier topic is back once Run returns.
    topicWhileOpen = m_manager.CurrentTopic();
    EXPECT_EQ(Edits(dialog), (Texts{"Symbol List", "Quantity", " ", "Value"}));
    SetWindowText(GetDlgItem(dialog, TITLES_MAIN), "");
    SetWindowText(GetDlgItem(dialog, TITLES_VALUE), "Name");
    test::Press(dialog, IDOK);
  });
  EXPECT_EQ(topicWhileOpen, kTitlesHelpTopic);
  EXPECT_EQ(m_manager.CurrentTopic(), 17650);
  // The empty title is kept as empty; the default is put in only when the dialog shows it.
  EXPECT_EQ(m_dialog.Title(TITLE_MAIN), "");
  EXPECT_EQ(m_dialog.Title(TITLE_VALUE), "Name");
  Run([&](HWND dialog) {
    EXPECT_EQ(Edits(dialog), (Texts{"Symbol List", "Quantity", " ", "Name"}));
    SetWindowText(GetDlgItem(dialog, TITLES_QUANTITY), "Count");
    test::Press(dialog, IDCANCEL);
  });
  EXPECT_EQ(m_dialog.Title(TITLE_QUANTITY), "Quantity");
  EXPECT_EQ(m_manager.CurrentTopic(), 17650);
}

TEST_F(TitlesDialogTest, TheDialogLooksAsItShould) {
  Run([](HWND dialog) {
    EXPECT_EQ(test::CompareDialogWithReference(dialog, INKSTRA_TEST_DATA + "/dialogs/titles.png"),
              "");
  });
}

}  // namespace
}  // namespace dialogs
