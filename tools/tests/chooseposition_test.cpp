// The Choose Position dialog of the text ribbon's Path Fit button in the running program: the
// template a run takes, when Choose Position may be pressed, and Remove Curve without a text.
#include <gtest/gtest.h>

#include "app/textribbon.h"
#include "document/undohistory.h"
#include "tools/choosepositiondialog.h"
#include "tools/tests/runningprogram.h"
#include "tools/texttools.h"

namespace tools {
namespace {

using ChoosePositionProgram = testing::RunningProgram;

TEST_F(ChoosePositionProgram, TheTemplateFollowsBitZeroAndTheLastRun) {
  CChoosePositionDialog dialog;
  EXPECT_EQ(dialog.TemplateId(), kChoosePositionOpen);
  const struct {
    uint16_t flags;
    uint16_t templateId;
  } runs[] = {
      {0, kChoosePositionOpen},  // never switched: 183
      {CHOOSEPOS_SET_TEMPLATE, kChoosePositionClosed},
      {0, kChoosePositionClosed},  // the template it last had
      {CHOOSEPOS_SET_TEMPLATE | CHOOSEPOS_OPEN_PATH, kChoosePositionOpen},
      {CHOOSEPOS_OPEN_PATH, kChoosePositionOpen},
  };
  for (const auto& run : runs) {
    dialog.SetFlags(run.flags);
    dialog.ChooseTemplate();
    EXPECT_EQ(dialog.TemplateId(), run.templateId) << run.flags;
  }
}

TEST_F(ChoosePositionProgram, ChoosePositionNeedsBitThreeAndNoTextTool) {
  CChoosePositionDialog* dialog = GetChoosePositionDialog();
  ASSERT_NE(dialog, nullptr);
  dialog->SetFlags(0);
  EXPECT_FALSE(dialog->MayPick());
  dialog->SetFlags(CHOOSEPOS_MAY_PICK);
  EXPECT_TRUE(dialog->MayPick());
  Command(CMD_TEXT_BUTTON);  // the text tool
  EXPECT_FALSE(dialog->MayPick());
}

TEST_F(ChoosePositionProgram, RemoveCurveWithoutAHeldTextDoesNothing) {
  CChoosePositionDialog* dialog = GetChoosePositionDialog();
  ASSERT_NE(dialog, nullptr);
  document::CUndoManager* history = document::GetActiveHistory();
  ASSERT_NE(history, nullptr);
  const uint32_t records = history->RecordCount();
  EXPECT_EQ(dialog->RunButton(CHOOSEPOS_REMOVE), 0);
  EXPECT_EQ(history->RecordCount(), records);
  // A position without a text and a path to fit places nothing either.
  EXPECT_EQ(dialog->RunButton(12817), 0);
  EXPECT_EQ(history->RecordCount(), records);
  // The ribbon's Path Fit button asks the dialog: nothing to fit, so it is off.
  Command(CMD_TEXT_BUTTON);
  app::CTextRibbon* ribbon = app::GetTextRibbon();
  ASSERT_TRUE(ribbon && ribbon->m_hWnd);
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(ribbon->m_hWnd, app::TEXTRIBBON_PATH_FIT)));
}

}  // namespace
}  // namespace tools
