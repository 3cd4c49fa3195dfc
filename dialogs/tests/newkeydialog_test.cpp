// The New Key dialog: OK keeps the typed name cut to the longest key, Cancel none, and its
// look.
#include "dialogs/newkeydialog.h"

#include <gtest/gtest.h>

#include <string>

#include "buildpaths/testpaths.h"
#include "dialogs/tests/modalscript.h"

namespace dialogs {
namespace {

// One dialog object serves several runs, so a name kept by an earlier run is still there when the
// next one starts.
class NewKeyDialogTest : public ::testing::Test {
 protected:
  test::ScriptOwner m_owner;
  CNewKeyDialog m_dialog;
};

TEST_F(NewKeyDialogTest, OkKeepsTheNameCutToTheLongestKeyAndCancelKeepsNone) {
  EXPECT_EQ(GetNewKeyDialog(), &m_dialog);
  const struct {
    std::string typed;
    // Cancel comes last on purpose: the run before it kept a long name, and the empty result shows
    // that Cancel drops that one as well as the typed text.
    int button;
    std::string kept;
  } cases[] = {
      {"Recall", IDOK, "Recall"},
      {std::string(300, 'k'), IDOK, std::string(kMaxKeyName, 'k')},
      {"Dropped", IDCANCEL, ""},
  };
  for (const auto& c : cases) {
    m_owner.Run(m_dialog, [&](HWND dialog) {
      HWND edit = GetDlgItem(dialog, NEWKEY_NAME);
      // The name goes in as single characters because an edit control applies its length limit to
      // typing but not to text set from the program.
      for (char ch : c.typed) SendMessage(edit, WM_CHAR, WPARAM(uint8_t(ch)), 0);
      test::Press(dialog, c.button);
    });
    EXPECT_EQ(m_dialog.KeyName(), c.kept) << c.typed.substr(0, 10);
  }
}

TEST_F(NewKeyDialogTest, TheDialogLooksAsItShould) {
  m_owner.Run(m_dialog, [](HWND dialog) {
    SetDlgItemText(dialog, NEWKEY_NAME, "LastDir");
    EXPECT_EQ(test::CompareDialogWithReference(dialog, INKSTRA_TEST_DATA + "/dialogs/newkey.png"),
              "");
  });
}

}  // namespace
}  // namespace dialogs
