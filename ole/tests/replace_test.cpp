// Replace: the selected symbols receive the clipboard's symbols in turn, as one undo step.
#include "ole/replace.h"

#include <vector>

#include "document/drawing.h"
#include "document/groupsymbol.h"
#include "document/page.h"
#include "document/rectshape.h"
#include "document/undohistory.h"
#include "document/viewrecord.h"
#include "ole/tests/olefixture.h"

namespace ole {
namespace {

using document::CSymbol;

// The fixture's own view and history serve as the program's active ones, so code that looks up the
// active view or history finds this test's. The drawing starts with three selected rectangles on
// the current layer.
class ReplaceTest : public fixtures::ClipboardTest {
 protected:
  void SetUp() override {
    ClipboardTest::SetUp();
    view.position.drawing = &drawing;
    document::SetActiveView(&view);
    document::SetActiveHistory(&history);
    // The rectangles are equal, 1000 by 1000, at x 0, 10000 and 20000, so a width that changes
    // later can come only from a replacement.
    for (int i = 0; i < 3; ++i) AddRect(Layer(), {i * 10000, 0, i * 10000 + 1000, 1000});
    SelectAll();
  }
  void SelectAll() {
    view.selection.Clear();
    for (auto* n = Layer().GetHeadPosition(); n; n = SymbolList::Next(n))
      view.selection.SelectNode(0, Layer(), n);
    view.selection.Commit();
  }
  // The active history and view point at members of this fixture, so both are unset before those
  // members are destroyed. The selection was built from the layer's list nodes and is cleared
  // before the list lets its items go. Layer() still works here because it goes through the member
  // view, not the active one.
  void TearDown() override {
    document::SetActiveHistory(nullptr);
    document::SetActiveView(nullptr);
    view.selection.Clear();
    Layer().ReleaseListItems();
    ClipboardTest::TearDown();
  }
  SymbolList& Layer() { return view.CurrentLayer()->Symbols(); }
  // The widths of the layer's symbols, back to front.
  std::vector<int32_t> Widths() {
    std::vector<int32_t> out;
    for (auto* n = Layer().GetHeadPosition(); n; n = SymbolList::Next(n)) {
      const geometry::BoundsL b = SymbolList::GetAt(n)->GetBounds();
      out.push_back(b.right - b.left);
    }
    return out;
  }
  // Two symbols 100 and 300 wide on the clipboard.
  void CopyTwo() {
    SymbolList copied;
    AddRect(copied, {0, 0, 100, 100});
    AddRect(copied, {0, 0, 300, 300});
    ASSERT_EQ(CopySelectionToClipboard(copied, false), 1);
  }

  document::CDrawing drawing;
  document::CViewRecord view;
  document::CUndoManager history;
};

TEST_F(ReplaceTest, TheSelectedSymbolsReceiveThePastedOnesInTurnAsOneStep) {
  // Nothing has been copied yet, so the query and the command both answer 0 and the drawing stays
  // as it was.
  EXPECT_EQ(CanReplaceFromClipboard(view), 0);
  EXPECT_EQ(ReplaceFromClipboard({}, *clipboard, view), 0);
  CopyTwo();
  EXPECT_EQ(CanReplaceFromClipboard(view), 1);
  const std::vector<int32_t> before = Widths();
  ASSERT_EQ(ReplaceFromClipboard({}, *clipboard, view), 1);
  // Measured as the engine measures: one unit more than the rectangle.
  const std::vector<int32_t> after = Widths();
  ASSERT_EQ(after.size(), 3u);
  // Two pasted symbols serve three selected ones, so the turn starts over: positions 0, 1 and 2
  // receive pasted symbols 0, 1 and 0. The first and last therefore match, and the middle one
  // comes from the 300 wide rectangle.
  EXPECT_EQ(after[0], after[2]);
  EXPECT_GT(after[1], after[0]);
  EXPECT_NE(after[0], before[0]);
  EXPECT_EQ(history.Steps(), 1);
  EXPECT_EQ(history.Current()->nameId, document::UNDO_REPLACE);
  // One Undo has to bring back all three widths, which shows that the replacements were not
  // recorded one by one.
  ASSERT_EQ(history.Undo(), 1);
  EXPECT_EQ(Widths(), before);
}

TEST_F(ReplaceTest, TheOptionsKeepTheOriginalsGroupThePastedAndFitThem) {
  CopyTwo();
  const std::vector<int32_t> before = Widths();
  ReplaceOptions keep;
  keep.leaveOriginal = 1;
  ASSERT_EQ(ReplaceFromClipboard(keep, *clipboard, view), 1);
  // Three originals stay and each brings in one pasted symbol, 3 + 3 = 6.
  EXPECT_EQ(Layer().GetCount(), 6u);
  ASSERT_EQ(history.Undo(), 1);
  EXPECT_EQ(Widths(), before);
  // The selection is rebuilt from the list as Undo left it, so the second replacement again starts
  // from the three originals.
  SelectAll();
  ReplaceOptions grouped;
  grouped.group = 1;
  grouped.scaleToFit = 1;
  ASSERT_EQ(ReplaceFromClipboard(grouped, *clipboard, view), 1);
  // Grouped, both pasted symbols go to each selected one as a single group symbol, so the count
  // stays at three.
  ASSERT_EQ(Layer().GetCount(), 3u);
  for (auto* n = Layer().GetHeadPosition(); n; n = SymbolList::Next(n))
    EXPECT_EQ(SymbolList::GetAt(n)->Type(), document::SYMTYPE_METAFILE);
  // Fitted to the replaced symbols' bounds (within the rounding of the scale).
  const std::vector<int32_t> fitted = Widths();
  for (size_t i = 0; i < fitted.size(); ++i) EXPECT_NEAR(fitted[i], before[i], 4) << i;
}

}  // namespace
}  // namespace ole
