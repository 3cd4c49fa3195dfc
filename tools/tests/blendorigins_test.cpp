// Choose Origins of the Blend dialog in the running program: the start point tool shows the
// two ends' points in the view, and Apply ends the choosing before it blends.
#include <gtest/gtest.h>

#include "app/blenddialog.h"
#include "app/editoperations.h"
#include "document/groupsymbol.h"
#include "document/pathshape.h"
#include "document/rectshape.h"
#include "geometry/matrix.h"
#include "tools/blendpoints.h"
#include "tools/programtools.h"
#include "tools/tests/runningprogram.h"

namespace tools {
namespace {

// Drives the Blend dialog by window messages in the running program and checks the outcome in the
// current layer's symbol list. Both tests insert two square symbols, select them, open the dialog
// with command 307 and send its origins button, which makes the start point tool current with one
// end loaded for each square. IDOK then ends the choosing and adds one symbol to the list;
// IDCANCEL comes last, through the same window handle.
class BlendOrigins : public testing::RunningProgram {};

TEST_F(BlendOrigins, ChooseOriginsMakesTheStartPointToolCurrentUntilApply) {
  framework::CToolView* view = framework::GetActiveToolView();
  document::SymbolList& list = view->CurrentLayer()->Symbols();
  for (int i = 0; i < 2; ++i) {
    // The squares are 1000 units wide with a gap between them: i = 0 spans x from 0 to 1000, i = 1
    // from 4000 to 5000.
    auto* s =
        new document::CGroupSymbol(new document::CRectShape({i * 4000, 0, i * 4000 + 1000, 1000}));
    list.InsertSharedInList(nullptr, s);
    app::ToggleSymbolSelection(*view, 0, s, view->CurrentLayer());
  }
  // The toggles above must be committed and the change announced before the command is sent, since
  // the dialog takes its two ends from the selection.
  view->selection.Commit();
  foundation::SelectionStateContext().NotifyChange(nullptr);
  Command(307);
  app::CBlendDialog* dialog = app::GetBlendDialog();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(IsWindow(dialog->m_hWnd));
  const HWND window = dialog->m_hWnd;
  SendMessage(window, WM_COMMAND, app::BLENDDLG_ORIGINS,
              MAKELONG(GetDlgItem(window, app::BLENDDLG_ORIGINS), BN_CLICKED));
  Settle();
  EXPECT_TRUE(dialog->ChoosingOrigins());
  ASSERT_EQ(framework::GetCurrentTool(), ProgramBlendPointTool());
  // Fatal on null, because the next line dereferences the end.
  ASSERT_NE(ProgramBlendPointTool()->First(), nullptr);
  EXPECT_GT(ProgramBlendPointTool()->First()->marks.Count(), 0);
  SendMessage(window, WM_COMMAND, IDOK, MAKELONG(GetDlgItem(window, IDOK), BN_CLICKED));
  Settle();
  EXPECT_FALSE(dialog->ChoosingOrigins());
  EXPECT_NE(framework::GetCurrentTool(), ProgramBlendPointTool());
  // The two squares plus one intermediate symbol.
  EXPECT_EQ(list.GetCount(), 3u);
  SendMessage(window, WM_COMMAND, IDCANCEL, MAKELONG(GetDlgItem(window, IDCANCEL), BN_CLICKED));
  Settle();
}

// The start point chosen on the second end pairs with the first end's start: the one
// intermediate symbol starts halfway between them.
TEST_F(BlendOrigins, TheChosenStartPointsPairTheOutlines) {
  framework::CToolView* view = framework::GetActiveToolView();
  document::SymbolList& list = view->CurrentLayer()->Symbols();
  // Kept so that the new symbol can be told from the two ends after the blend.
  const document::CSymbol* ends[2] = {};
  for (int i = 0; i < 2; ++i) {
    auto* s =
        new document::CGroupSymbol(new document::CRectShape({i * 4000, 0, i * 4000 + 1000, 1000}));
    list.InsertSharedInList(nullptr, s);
    app::ToggleSymbolSelection(*view, 0, s, view->CurrentLayer());
    ends[i] = s;
  }
  view->selection.Commit();
  foundation::SelectionStateContext().NotifyChange(nullptr);
  // Gives point 0 of the symbol's outline after the symbol's own matrix is applied, so points of
  // different symbols can be compared. A symbol without a shape or path yields the transformed
  // default point.
  const auto firstPoint = [](const document::CSymbol* symbol) {
    const document::CShape* shape = document::GetShapeOfShapeSymbol(symbol);
    foundation::SharedRef<document::CShape> path(shape ? shape->ToPath() : nullptr);
    geometry::PointL p = path && path->AsPath() ? path->AsPath()->GetPoint(0) : geometry::PointL{};
    geometry::TransformPoints(&p, 1, symbol->GetTransform().matrix);
    return p;
  };
  const geometry::PointL a = firstPoint(ends[0]);
  Command(307);
  app::CBlendDialog* dialog = app::GetBlendDialog();
  ASSERT_NE(dialog, nullptr);
  const HWND window = dialog->m_hWnd;
  SendMessage(window, WM_COMMAND, app::BLENDDLG_ORIGINS,
              MAKELONG(GetDlgItem(window, app::BLENDDLG_ORIGINS), BN_CLICKED));
  Settle();
  BlendEnd* second = ProgramBlendPointTool()->Second();
  ASSERT_NE(second, nullptr);
  // The second corner of the second end (the marks follow the path's header).
  ASSERT_EQ(SelectBlendStartPoint(view, 2, *second), 1);
  // Mark 0 is the group header, so mark 2 stands for path point 1, the same index read from the
  // second end's path below.
  ASSERT_EQ(BlendStartPoint(*second), 1);
  const document::CShape* shapeB = document::GetShapeOfShapeSymbol(ends[1]);
  foundation::SharedRef<document::CShape> pathB(shapeB->ToPath());
  geometry::PointL b = pathB->AsPath()->GetPoint(1);
  geometry::TransformPoints(&b, 1, ends[1]->GetTransform().matrix);
  SendMessage(window, WM_COMMAND, IDOK, MAKELONG(GetDlgItem(window, IDOK), BN_CLICKED));
  Settle();
  ASSERT_EQ(list.GetCount(), 3u);
  const document::CSymbol* middle = nullptr;
  // Searches by identity, so the test does not depend on where the blend inserts its symbol.
  for (auto* n = list.GetHeadPosition(); n; n = document::SymbolList::Next(n))
    if (document::SymbolList::GetAt(n) != ends[0] && document::SymbolList::GetAt(n) != ends[1])
      middle = document::SymbolList::GetAt(n);
  ASSERT_NE(middle, nullptr);
  const geometry::PointL m = firstPoint(middle);
  // The tolerance of 2 absorbs integer rounding. Neighbouring corners of these squares are 1000
  // apart, so pairing with the unchosen corner would shift the midpoint by about 500 and fail.
  EXPECT_NEAR(m.x, (a.x + b.x) / 2, 2);
  EXPECT_NEAR(m.y, (a.y + b.y) / 2, 2);
  SendMessage(window, WM_COMMAND, IDCANCEL, MAKELONG(GetDlgItem(window, IDCANCEL), BN_CLICKED));
  Settle();
}

}  // namespace
}  // namespace tools
