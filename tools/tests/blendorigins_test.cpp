// Choose Origins of the Blend dialog in the running program: the start point tool shows the
// two ends' points in the view, and Apply ends the choosing before it blends.
#include <gtest/gtest.h>

#include "app/blenddialog.h"
#include "app/editoperations.h"
#include "document/groupsymbol.h"
#include "document/rectshape.h"
#include "tools/blendpoints.h"
#include "tools/programtools.h"
#include "tools/tests/runningprogram.h"

namespace tools {
namespace {

class BlendOrigins : public testing::RunningProgram {};

TEST_F(BlendOrigins, ChooseOriginsMakesTheStartPointToolCurrentUntilApply) {
  framework::CToolView* view = framework::GetActiveToolView();
  document::SymbolList& list = view->CurrentLayer()->Symbols();
  for (int i = 0; i < 2; ++i) {
    auto* s = new document::CGroupSymbol(new document::CRectShape({i * 4000, 0, i * 4000 + 1000, 1000}));
    list.InsertSharedInList(nullptr, s);
    app::ToggleSymbolSelection(*view, 0, s, view->CurrentLayer());
  }
  view->selection.Commit();
  foundation::SelectionStateContext().NotifyChange(nullptr);
  Command(307);
  app::CBlendDialog* dialog = app::GetBlendDialog();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(IsWindow(dialog->m_hWnd));
  const HWND window = dialog->m_hWnd;
  SendMessage(window, WM_COMMAND, app::BLENDDLG_ORIGINS, MAKELONG(GetDlgItem(window, app::BLENDDLG_ORIGINS), BN_CLICKED));
  Settle();
  EXPECT_TRUE(dialog->ChoosingOrigins());
  ASSERT_EQ(framework::GetCurrentTool(), ProgramBlendPointTool());
  ASSERT_NE(ProgramBlendPointTool()->First(), nullptr);
  EXPECT_GT(ProgramBlendPointTool()->First()->marks.Count(), 0);
  SendMessage(window, WM_COMMAND, IDOK, MAKELONG(GetDlgItem(window, IDOK), BN_CLICKED));
  Settle();
  EXPECT_FALSE(dialog->ChoosingOrigins());
  EXPECT_NE(framework::GetCurrentTool(), ProgramBlendPointTool());
  EXPECT_EQ(list.GetCount(), 3u);
  SendMessage(window, WM_COMMAND, IDCANCEL, MAKELONG(GetDlgItem(window, IDCANCEL), BN_CLICKED));
  Settle();
}

}  // namespace
}  // namespace tools
