/*
 * Checks how a document owns its drawing and its undo history, and how activation makes that
 * history the active one for the process. Activating a document also refreshes the edit state
 * context, which the tests read through State(). The active history and an armed allocation fault
 * both outlive a test body, so TearDown resets them before the next test runs.
 */
#include "document/drawdocument.h"

#include <gtest/gtest.h>

#include "document/tests/editfixtures.h"
#include "foundation/statecontext.h"
#include "platform/platform.h"

namespace document::test {
namespace {

class DrawDocumentTest : public ::testing::Test {
 protected:
  void TearDown() override {
    SetActiveHistory(nullptr);
    platform::ClearFaults();
  }
  const foundation::CEditStateContext& State() { return foundation::EditStateContext(); }
};

TEST_F(DrawDocumentTest, ANewDocumentOwnsAnEmptyShownDrawingOrTheOneGiven) {
  CDrawDocument empty;
  ASSERT_NE(empty.Drawing(), nullptr);
  EXPECT_TRUE(empty.Drawing()->Props().IsShown());
  EXPECT_TRUE(empty.Drawing()->Parts().empty());
  EXPECT_TRUE(empty.Drawing()->FileName().empty());
  EXPECT_EQ(empty.Modified(), 0);
  EXPECT_EQ(empty.HeldFile(), HFILE_ERROR);

  auto drawing = std::make_unique<CDrawing>();
  drawing->SetFileName("C:\\DRAW.IK4");
  // Taken before the move empties the unique_ptr. Equal addresses afterwards show that the
  // document adopted this object and did not copy it.
  CDrawing* given = drawing.get();
  CDrawDocument owner(std::move(drawing));
  EXPECT_EQ(owner.Drawing(), given);

  // Without memory for the empty drawing the document has none.
  platform::FailNth(platform::FAULT_POOL_ALLOC, 1);
  // The fault hits an allocation made inside the constructor, which still completes, so callers
  // have to check Drawing() for null.
  CDrawDocument unusable;
  EXPECT_EQ(unusable.Drawing(), nullptr);
}

TEST_F(DrawDocumentTest, ActivationPublishesTheHistoryAtOnceAndZeroChangesNothing) {
  int undos = 0, redos = 0;
  CDrawDocument first, second;
  first.OnActivate(1);
  ASSERT_EQ(GetActiveHistory(), &first.Undo());
  EXPECT_EQ(first.Undo().AddRecord(CCountingRecord(UNDO_DELETE, 8, &undos, &redos)), 1);
  second.OnActivate(1);
  EXPECT_EQ(GetActiveDocument(), &second);
  // The flag follows the history just activated: second holds no record, so it reads 0 although
  // first still has one to undo.
  EXPECT_EQ(State().canUndo, 0);

  // The previous document keeps its record; activating it again shows it immediately.
  second.OnActivate(0);
  // Zero does not deactivate: second stays active until another document is activated.
  EXPECT_EQ(GetActiveDocument(), &second);
  first.OnActivate(1);
  EXPECT_EQ(GetActiveDocument(), &first);
  EXPECT_EQ(State().canUndo, 1);
  EXPECT_EQ(State().undoNameId, UNDO_DELETE);
}

TEST_F(DrawDocumentTest, DestroyingTheActiveDocumentLeavesNoActiveHistory) {
  int undos = 0, redos = 0;
  {
    CDrawDocument document;
    document.OnActivate(1);
    ASSERT_EQ(GetActiveHistory(), &document.Undo());
  }
  EXPECT_EQ(GetActiveHistory(), nullptr);
  EXPECT_EQ(GetActiveDocument(), nullptr);
  // Recording now finds no history and records nothing.
  EXPECT_EQ(AddToActiveHistory(CCountingRecord(UNDO_ADD, 8, &undos, &redos)), 1);

  // A document that is not the active one leaves the active one alone.
  CDrawDocument active;
  active.OnActivate(1);
  { CDrawDocument other; }
  EXPECT_EQ(GetActiveHistory(), &active.Undo());
  EXPECT_EQ(GetActiveDocument(), &active);
}

TEST_F(DrawDocumentTest, ReplacingTheDrawingDeletesTheOldOne) {
  CDrawDocument document;
  auto next = std::make_unique<CDrawing>();
  CDrawing* raw = next.get();
  document.ReplaceDrawing(std::move(next));
  EXPECT_EQ(document.Drawing(), raw);
  std::unique_ptr<CDrawing> gone = std::make_unique<CDrawing>();
  // The owning pointer is passed by reference and comes back null, so no dangling pointer remains.
  DeleteDrawing(gone);
  EXPECT_EQ(gone, nullptr);
}

}  // namespace
}  // namespace document::test
