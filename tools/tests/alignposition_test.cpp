// The Align Symbols dialog's Choose Position in the running program: the alignment point
// tool takes the view while the button is down, and the point dragged to goes back into the
// dialog's path.
#include <gtest/gtest.h>

#include "app/aligndialog.h"
#include "app/editcommands.h"
#include "document/groupsymbol.h"
#include "document/rectshape.h"
#include "tools/alignpointtool.h"
#include "tools/tests/texttoolsprogram.h"

namespace tools {
namespace {

class AlignPositionProgram : public testing::TextToolsProgram {};

TEST_F(AlignPositionProgram, ChoosePositionLendsTheViewToTheAlignmentPointTool) {
  for (const geometry::BoundsL& r :
       {geometry::BoundsL{0, 0, 500, 500}, geometry::BoundsL{100, 1000, 3100, 3000}}) {
    auto* symbol = foundation::TryNewShared<document::CGroupSymbol>(
        foundation::TryNewShared<document::CRectShape>(r, 0));
    foundation::SharedRef<document::CSymbol> hold(symbol);
    Layer().InsertSharedInList(nullptr, symbol);
  }
  Command(app::EDIT_SELECT_ALL);
  Command(357);
  app::CAlignSymbolsDialog* dialog = app::GetAlignSymbolsDialog();
  ASSERT_TRUE(dialog && dialog->m_hWnd);
  ASSERT_NE(dialog->PathSymbol(), nullptr);
  SendMessage(dialog->m_hWnd, WM_COMMAND, 160, MAKELONG(0, BN_CLICKED));
  Settle();
  EXPECT_TRUE(dialog->Choosing());
  EXPECT_EQ(framework::GetCurrentTool(), ProgramAlignPointTool());
  // The point moves to where the user drags it on the path.
  AlignmentDialog().point = {3100, 2000};
  SendMessage(dialog->m_hWnd, WM_COMMAND, 160, MAKELONG(0, BN_CLICKED));
  Settle();
  EXPECT_FALSE(dialog->Choosing());
  EXPECT_NE(framework::GetCurrentTool(), ProgramAlignPointTool());
  EXPECT_EQ(dialog->PathRecord().at, (geometry::PointL{3100, 2000}));
  SendMessage(dialog->m_hWnd, WM_COMMAND, IDCANCEL, MAKELONG(0, BN_CLICKED));
  Settle();
}

}  // namespace
}  // namespace tools
