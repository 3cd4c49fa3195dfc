// The Transform dialog's preview mode in the running program: the dialog puts the active view
// into it, the frames follow the view's paints, another tool takes them away until the dialog
// is used again, and closing the dialog gives the view its default tool back.
#include "tools/transformpreviewtool.h"

#include <gtest/gtest.h>

#include "app/commandmaps.h"
#include "app/transformdialog.h"
#include "dialogs/transformsteps.h"
#include "framework/statusline.h"
#include "tools/selecttool.h"
#include "tools/tests/runningprogram.h"

namespace tools {
namespace {

class TransformPreviewMode : public testing::RunningProgram {
 protected:
  void SetUp() override {
    dialogs::TransformStepList().clear();
    RunningProgram::SetUp();
  }
  void TearDown() override {
    RunningProgram::TearDown();
    dialogs::TransformStepList().clear();
  }
  static framework::CToolBase* ViewTool() {
    framework::CToolView* view = framework::GetActiveToolView();
    return view ? view->SelectedTool() : nullptr;
  }
};

TEST_F(TransformPreviewMode, TheDialogRunsItInTheActiveViewUntilItCloses) {
  AddSelectedPath();
  framework::CToolBase* preview = app::TransformPreviewTool();
  ASSERT_NE(preview, nullptr);
  Command(345);
  app::CTransformDialog* dialog = app::GetTransformDialog();
  ASSERT_TRUE(dialog && IsWindow(dialog->m_hWnd));
  EXPECT_EQ(ViewTool(), preview);
  EXPECT_EQ(framework::GetStatusLine().ModeId(), MODE_TRANSFORM_PREVIEW);
  const HWND page =
      GetDlgItem(dialog->m_hWnd, uint16_t(app::XFDLG_FIRST_PAGE + int(dialogs::TRANSFORM_ROTATE)));
  SetDlgItemText(page, app::XFDLG_ROTATE_ANGLE, "30");
  Settle();
  EXPECT_TRUE(dialog->PreviewShown());

  // Another tool takes the frames away; using the dialog brings the mode and them back.
  framework::CEventTarget* line = app::BoundToolCommand(1280);
  ASSERT_NE(line, nullptr);
  line->HandleEvent(1280, framework::EVT_EXECUTE, nullptr, nullptr);
  Settle();
  EXPECT_NE(ViewTool(), preview);
  EXPECT_FALSE(dialog->PreviewShown());
  SetDlgItemText(page, app::XFDLG_ROTATE_ANGLE, "45");
  Settle();
  EXPECT_EQ(ViewTool(), preview);
  EXPECT_TRUE(dialog->PreviewShown());

  SendMessage(dialog->m_hWnd, WM_COMMAND, IDCANCEL, MAKELONG(0, BN_CLICKED));
  Settle();
  EXPECT_NE(ViewTool(), preview);
  EXPECT_FALSE(dialog->PreviewShown());
  EXPECT_NE(framework::GetActiveToolView()->DefaultTool(), preview)
      << "the preview never becomes the view's default tool";
}

}  // namespace
}  // namespace tools
