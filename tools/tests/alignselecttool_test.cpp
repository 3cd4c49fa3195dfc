// The Align Symbols dialog's path mode in the running program: while the dialog is the
// active window the view's tool is the alignment select tool, which shows the path, the
// places the symbols will take and the alignment point; it goes when the dialog is left, and
// nothing it drew stays on the screen.
#include "tools/alignselecttool.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/aligndialog.h"
#include "app/drawview.h"
#include "app/editcommands.h"
#include "document/groupsymbol.h"
#include "document/rectshape.h"
#include "framework/tool.h"
#include "graphics/marklist.h"
#include "platform/testkit/testkit.h"
#include "tools/selecttool.h"
#include "tools/tests/texttoolsprogram.h"

namespace tools {
namespace {

using geometry::BoundsL;

class AlignSelectProgram : public testing::TextToolsProgram {
 protected:
  // Two small boxes and a large one, all selected, and the dialog open on its path panel.
  void OpenOnPath() {
    for (const BoundsL& r :
         {BoundsL{0, 0, 500, 500}, BoundsL{700, 0, 1000, 400}, BoundsL{100, 1000, 3100, 3000}}) {
      auto* symbol = foundation::TryNewShared<document::CGroupSymbol>(
          foundation::TryNewShared<document::CRectShape>(r, 0));
      foundation::SharedRef<document::CSymbol> hold(symbol);
      Layer().InsertSharedInList(nullptr, symbol);
    }
    Command(app::EDIT_SELECT_ALL);
    Settle();
    clean = Picture();
    Command(357);
    dialog = app::GetAlignSymbolsDialog();
    ASSERT_TRUE(dialog && dialog->m_hWnd);
    ASSERT_NE(dialog->PathSymbol(), nullptr);
    // Out of the way of the pictures of the view: the part of the view it uncovers is
    // repainted with the feedback.
    SetWindowPos(dialog->m_hWnd, 0, -4000, -4000, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetActiveWindow(dialog->m_hWnd);
    Settle();
  }
  std::vector<uint32_t> Picture() const {
    RECT r;
    GetClientRect(ViewWindow(), &r);
    MapWindowPoints(ViewWindow(), 0, reinterpret_cast<POINT*>(&r), 2);
    return testkit::ScreenArea(r).pixels;
  }
  void Click(uint16_t id) {
    SendMessage(dialog->m_hWnd, WM_COMMAND, id, MAKELONG(0, BN_CLICKED));
    Settle();
  }
  std::vector<BoundsL> Shown() const {
    std::vector<BoundsL> out;
    for (const AlignmentPiece& piece : ProgramAlignSelectTool()->ShownPieces())
      out.push_back(piece.rect);
    return out;
  }

  app::CAlignSymbolsDialog* dialog = nullptr;
  std::vector<uint32_t> clean;
};

TEST_F(AlignSelectProgram, TheActiveDialogLendsTheViewAToolThatShowsTheAlignment) {
  OpenOnPath();
  CAlignSelectTool* tool = ProgramAlignSelectTool();
  ASSERT_EQ(framework::GetCurrentTool(), tool);
  EXPECT_TRUE(tool->FeedbackShown());
  // The two boxes that move, where the alignment would put them.
  EXPECT_EQ(Shown().size(), 2u);
  EXPECT_EQ(Shown(), dialog->PathPlacements());
  EXPECT_NE(Picture(), clean);
  // The drawing window active again: the select tool is back and nothing of the feedback
  // stays.
  SetActiveWindow(frame);
  Settle();
  EXPECT_EQ(framework::GetCurrentTool(), ProgramSelectTool());
  EXPECT_EQ(framework::GetActiveToolView()->DefaultTool(), ProgramSelectTool());
  EXPECT_EQ(Picture(), clean);
  // Back in the dialog, the feedback comes back; another panel gives the view back.
  SetActiveWindow(dialog->m_hWnd);
  Settle();
  EXPECT_EQ(framework::GetCurrentTool(), tool);
  Click(app::ALIGNDLG_TO_PAGE);
  EXPECT_EQ(framework::GetCurrentTool(), ProgramSelectTool());
  EXPECT_EQ(Picture(), clean);
  Click(IDCANCEL);
}

TEST_F(AlignSelectProgram, WhatWasShownIsErasedEvenAfterThePathChanged) {
  OpenOnPath();
  const document::CSymbol* first = dialog->PathSymbol();
  const std::vector<uint32_t> shown = Picture();
  Click(app::ALIGNDLG_NEXT);
  ASSERT_NE(dialog->PathSymbol(), first);
  EXPECT_EQ(Shown(), dialog->PathPlacements());
  EXPECT_NE(Picture(), shown);
  Click(IDCANCEL);
  EXPECT_NE(framework::GetCurrentTool(), ProgramAlignSelectTool());
  EXPECT_EQ(Picture(), clean);
}

TEST_F(AlignSelectProgram, ApplyMovesTheSymbolsInOneStepAndShowsThemWhereTheyWent) {
  OpenOnPath();
  const std::vector<BoundsL> placed = dialog->PathPlacements();
  ASSERT_EQ(placed.size(), 2u);
  Click(IDOK);
  EXPECT_EQ(framework::GetCurrentTool(), ProgramAlignSelectTool());
  // Both boxes stand where the feedback showed them.
  auto boxes = [&] {
    std::vector<BoundsL> out;
    for (document::SymbolNode* n = Layer().GetHeadPosition(); n; n = document::SymbolList::Next(n))
      if (n->data.Get() != dialog->PathSymbol()) out.push_back(n->data->GetBounds());
    return out;
  };
  const std::vector<BoundsL> moved = boxes();
  ASSERT_EQ(moved.size(), 2u);
  for (const BoundsL& b : placed)
    EXPECT_TRUE(b == moved[0] || b == moved[1]) << b.left << "," << b.top;
  EXPECT_TRUE(ProgramAlignSelectTool()->FeedbackShown());
  EXPECT_EQ(Shown(), dialog->PathPlacements());
  // One step takes both back.
  EXPECT_EQ(foundation::EditStateContext().undoNameId, 24606);
  ASSERT_EQ(History().Undo(), 1);
  EXPECT_EQ(boxes(), (std::vector<BoundsL>{{0, 0, 500, 500}, {700, 0, 1000, 400}}));
  Click(IDCANCEL);
}

// The selection's handles stand around the symbols' new places after Apply, not their old ones.
TEST_F(AlignSelectProgram, ApplysHandlesFollowTheMovedSymbols) {
  OpenOnPath();
  Click(IDOK);
  BoundsL moved = geometry::kEmptyBounds;
  for (document::SymbolNode* n = Layer().GetHeadPosition(); n; n = document::SymbolList::Next(n))
    geometry::UnionBounds(moved, n->data->GetBounds(), moved);
  const graphics::CMarkList& marks = framework::GlobalMarkList();
  ASSERT_GT(marks.Count(), 0);
  BoundsL handles = geometry::kEmptyBounds;
  for (uint16_t i = 0; i < marks.Count(); ++i) {
    const geometry::PointL p = marks.Position(i);
    handles = {std::min(handles.left, p.x), std::min(handles.top, p.y),
               std::max(handles.right, p.x), std::max(handles.bottom, p.y)};
  }
  EXPECT_EQ(handles, moved);
  Click(IDCANCEL);
}

TEST_F(AlignSelectProgram, ChoosingThePointShowsThePlacesAndHandsBackToTheSelectTool) {
  OpenOnPath();
  Click(160);
  ASSERT_EQ(framework::GetCurrentTool(), ProgramAlignPointTool());
  EXPECT_EQ(AlignmentDialog().pieces.size(), 2u);
  // The point dragged along the path moves the places with it.
  const std::vector<AlignmentPiece> before = AlignmentDialog().pieces;
  AlignmentDialog().placePoint(AlignmentDialog(), {3100, 2000});
  EXPECT_EQ(dialog->PathRecord().at, (geometry::PointL{3100, 2000}));
  EXPECT_NE(AlignmentDialog().pieces[0].rect, before[0].rect);
  Click(160);
  EXPECT_FALSE(dialog->Choosing());
  // The dialog is still the active window: its path mode's tool takes the view again.
  ASSERT_EQ(GetActiveWindow(), dialog->m_hWnd);
  EXPECT_EQ(framework::GetCurrentTool(), ProgramAlignSelectTool());
  Click(IDCANCEL);
  EXPECT_EQ(Picture(), clean);
}

}  // namespace
}  // namespace tools
