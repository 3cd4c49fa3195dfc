/*
 * Drives an undo history through recording, undo, redo, grouping, trimming and collapsing. The
 * fixture makes its history the active one, so the results show both in the history's own counts
 * and in the shared edit state that menus read. Its records raise two counters when they are
 * undone or redone, which shows how many records one step really ran. A step is a lone record or
 * all that was added between the outermost begin and end of a group, so record counts and step
 * counts differ.
 */
#include "document/undohistory.h"

#include <gtest/gtest.h>

#include "document/tests/editfixtures.h"
#include "foundation/format.h"
#include "foundation/statecontext.h"
#include "platform/module.h"

namespace document::test {
namespace {

class UndoHistoryTest : public ::testing::Test {
 protected:
  void SetUp() override { SetActiveHistory(&history); }
  void TearDown() override { SetActiveHistory(nullptr); }
  const foundation::CEditStateContext& State() { return foundation::EditStateContext(); }
  // The record is a temporary, so the history has to keep its own copy; that copy still reports
  // through the pointers to the fixture's counters.
  int16_t Step(uint16_t name = UNDO_ADD, uint32_t size = 8) {
    return history.AddRecord(CCountingRecord(name, size, &undos, &redos));
  }

  CUndoManager history;
  int undos = 0;
  int redos = 0;
};

TEST_F(UndoHistoryTest, SixStepsWithFiveLevelsKeepTheNewestFive) {
  // Names go up by 2 because the id after an undo name is its redo name. The sixth step pushes out
  // the first, so the front record is UNDO_ADD + 2 and, with all undone, the redo name is one more
  // than that.
  for (uint16_t i = 0; i < 6; ++i) EXPECT_EQ(Step(static_cast<uint16_t>(UNDO_ADD + 2 * i)), 1);
  EXPECT_EQ(history.RecordCount(), 5u);
  EXPECT_EQ(history.Steps(), 5);
  EXPECT_EQ(history.Records().front()->nameId, UNDO_ADD + 2);
  int undone = 0;
  while (history.Undo()) ++undone;
  EXPECT_EQ(undone, 5);
  EXPECT_EQ(State().canUndo, 0);
  EXPECT_EQ(State().canRedo, 1);
  EXPECT_EQ(State().redoNameId, UNDO_ADD + 2 + 1);
}

TEST_F(UndoHistoryTest, ARecordOverTheSizeLimitClearsTheHistory) {
  Step();
  Step();
  // Cleared so that the check below proves the refused record still marks the document as
  // modified.
  history.SetModified(0);
  EXPECT_EQ(Step(UNDO_ADD, 65537), 0);
  EXPECT_EQ(history.RecordCount(), 0u);
  EXPECT_EQ(history.Modified(), 1);
  EXPECT_EQ(State().canUndo, 0);
}

TEST_F(UndoHistoryTest, ZeroLevelsStoreNothing) {
  history.SetUndoLevels(0);
  // Adding succeeds and marks the change although nothing is kept, so callers need no special case
  // for disabled undo.
  EXPECT_EQ(Step(), 1);
  EXPECT_EQ(history.RecordCount(), 0u);
  EXPECT_EQ(history.Modified(), 1);
  EXPECT_EQ(State().canUndo, 0);
  // The null builder shows that a collapse with zero levels succeeds without calling it.
  EXPECT_EQ(history.CollapseLastStep(nullptr, 0, 0), 1);
  history.SetUndoLevels(500);
  EXPECT_EQ(history.MaxLevels(), 100);
}

TEST_F(UndoHistoryTest, UndoLevelsAreClampedAndNoneEmptiesTheHistory) {
  Step();
  Step();
  // The cases run in order on the same history: 250 is cut to 100 and keeps both records, then -5
  // is raised to 0 and empties it.
  const struct {
    int16_t asked, kept;
    uint32_t records;
  } cases[] = {{250, 100, 2}, {-5, 0, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(history.SetUndoLevels(c.asked), 1);
    EXPECT_EQ(history.MaxLevels(), c.kept);
    EXPECT_EQ(history.RecordCount(), c.records);
  }
  EXPECT_EQ(State().canUndo, 0);
}

TEST_F(UndoHistoryTest, TrimmingKeepsTheStepThatHoldsTheCurrentPosition) {
  // Three steps of three records each; two undone, so that the current position is the last
  // record of the oldest step.
  for (uint16_t step = 0; step < 3; ++step) {
    history.BeginUndoGroup();
    for (int i = 0; i < 3; ++i) Step(static_cast<uint16_t>(UNDO_ADD + 2 * step));
    history.EndUndoGroup();
  }
  ASSERT_EQ(history.Undo(), 1);
  ASSERT_EQ(history.Undo(), 1);
  ASSERT_EQ(history.Current()->nameId, UNDO_ADD);
  // The two undone steps already counted six, so a reset lets the final 3 stand for the oldest
  // step alone.
  undos = 0;
  // One level: the oldest step stays whole, though its first record is not the current one.
  EXPECT_EQ(history.SetUndoLevels(1), 1);
  EXPECT_LE(history.Steps(), 1);
  ASSERT_NE(history.Current(), nullptr);
  EXPECT_EQ(history.Current()->nameId, UNDO_ADD);
  EXPECT_EQ(history.Undo(), 1);
  EXPECT_EQ(undos, 3);
}

TEST_F(UndoHistoryTest, AGroupUndoesAndRedoesAsOneStep) {
  history.BeginUndoGroup();
  Step(UNDO_DELETE);
  Step(UNDO_DELETE);
  Step(UNDO_DELETE);
  // The step can be undone as soon as it holds records, even before its group is closed.
  EXPECT_EQ(State().canUndo, 1);
  EXPECT_EQ(history.EndUndoGroup(), 1);
  EXPECT_TRUE(history.JustClosed());
  EXPECT_EQ(history.Steps(), 1);
  EXPECT_EQ(history.Undo(), 1);
  EXPECT_EQ(undos, 3);
  EXPECT_EQ(State().canUndo, 0);
  EXPECT_EQ(State().canRedo, 1);
  EXPECT_EQ(State().redoNameId, UNDO_DELETE + 1);
  EXPECT_EQ(history.Redo(), 1);
  EXPECT_EQ(redos, 3);
  EXPECT_EQ(State().undoNameId, UNDO_DELETE);
  EXPECT_EQ(history.Redo(), 0);
}

TEST_F(UndoHistoryTest, NestedGroupsAndEmptyGroups) {
  // A group without records must leave no record and no count behind, or later steps would be
  // joined to it.
  history.BeginUndoGroup();
  history.EndUndoGroup();
  EXPECT_EQ(history.RecordCount(), 0u);
  EXPECT_EQ(history.PendingGroups(), 0);
  EXPECT_EQ(history.OpenGroups(), 0);

  history.BeginUndoGroup();
  Step();
  history.BeginUndoGroup();
  Step();
  Step();
  history.EndUndoGroup();
  Step();
  history.EndUndoGroup();
  Step(UNDO_HIDE);
  EXPECT_EQ(history.OpenGroups(), 0);
  // The inner group merges into the outer one, giving a step of 1 + 2 + 1 = 4 records, and the
  // hide record is a second step. The first undo runs 1 record and the next the other 4, hence 5.
  EXPECT_EQ(history.UndoLevels(), 2);
  EXPECT_EQ(history.Undo(), 1);
  EXPECT_EQ(undos, 1);
  EXPECT_EQ(history.Undo(), 1);
  EXPECT_EQ(undos, 5);
  EXPECT_EQ(history.Undo(), 0);
}

TEST_F(UndoHistoryTest, AddingAfterUndoDropsTheRedoRecords) {
  Step();
  Step();
  history.Undo();
  EXPECT_EQ(State().canRedo, 1);
  Step(UNDO_LOCK);
  EXPECT_EQ(State().canRedo, 0);
  // The undone record is replaced: one survivor plus the new one makes two.
  EXPECT_EQ(history.RecordCount(), 2u);
  EXPECT_EQ(State().undoNameId, UNDO_LOCK);
}

TEST_F(UndoHistoryTest, ResetInsideAGroupKeepsItsEndBalanced) {
  history.BeginUndoGroup();
  Step();
  // The reset drops the record but remembers the group still open in the caller, whose later end
  // would otherwise have no match. The step added after that end must then stand alone.
  history.ResetUndoHistory(0);
  EXPECT_EQ(history.PendingGroups(), 1);
  EXPECT_EQ(history.EndUndoGroup(), 1);
  EXPECT_EQ(history.PendingGroups(), 0);
  Step();
  EXPECT_EQ(history.OpenGroups(), 0);
  EXPECT_EQ(history.Undo(), 1);
}

TEST_F(UndoHistoryTest, AFailingRecordLeavesTheStepWhole) {
  history.BeginUndoGroup();
  CCountingRecord failing(UNDO_ADD, 8, &undos, &redos);
  // Set before the record is added, because the history works on its own copy.
  failing.failUndo = true;
  history.AddRecord(failing);
  Step();
  history.EndUndoGroup();
  EXPECT_EQ(history.Undo(), 0);
  // The second record was taken back, the first failed, and the second was done again.
  EXPECT_EQ(undos, 2);
  EXPECT_EQ(redos, 1);
  // The position has not moved, so the step can be tried again and nothing is offered for redo.
  EXPECT_EQ(history.UndoLevels(), 1);
  EXPECT_EQ(State().canUndo, 1);
  EXPECT_EQ(State().canRedo, 0);
}

TEST_F(UndoHistoryTest, CollapseReplacesTheLastStep) {
  history.BeginUndoGroup();
  Step(UNDO_TYPING);
  Step(UNDO_TYPING, 16);
  Step(UNDO_TYPING);
  history.EndUndoGroup();
  auto first = [](const CUndoRecord& f, const CUndoRecord&, int16_t, int16_t) { return f.Clone(); };
  EXPECT_EQ(history.CollapseLastStep(first, 0, 0), 1);
  EXPECT_EQ(history.RecordCount(), 1u);
  EXPECT_EQ(history.TotalSize(), 8u);
  // The clone comes from a record inside a group, so its group mark must be cleared for it to undo
  // as a step of its own.
  EXPECT_EQ(history.Current()->groupDelta, 0);
  EXPECT_EQ(history.Undo(), 1);
  EXPECT_EQ(undos, 1);
  // Only right after a group closed.
  EXPECT_EQ(history.CollapseLastStep(first, 0, 0), 0);
}

TEST_F(UndoHistoryTest, CollapseWithoutARecordDropsTheStep) {
  Step(UNDO_ADD);
  history.BeginUndoGroup();
  Step(UNDO_TYPING);
  Step(UNDO_TYPING);
  history.EndUndoGroup();
  auto none = [](const CUndoRecord&, const CUndoRecord&, int16_t, int16_t) {
    return std::unique_ptr<CUndoRecord>();
  };
  // A result of 0 does not mean that nothing happened here: the step is gone, and the earlier one
  // is current again.
  EXPECT_EQ(history.CollapseLastStep(none, 0, 0), 0);
  EXPECT_EQ(history.RecordCount(), 1u);
  EXPECT_EQ(State().undoNameId, UNDO_ADD);
  EXPECT_EQ(State().canRedo, 0);
}

TEST_F(UndoHistoryTest, OnlyTheActiveHistoryPublishes) {
  Step(UNDO_HIDE);
  CUndoManager other;
  EXPECT_EQ(State().undoNameId, UNDO_HIDE);
  // This history was never made active, so its change must not overwrite the published names.
  other.AddRecord(CCountingRecord(UNDO_LOCK));
  EXPECT_EQ(State().undoNameId, UNDO_HIDE);
}

TEST_F(UndoHistoryTest, TheUndoItemReadsTheTextOfTheStepsName) {
  const HINSTANCE module = foundation::GetMessageModule();
  // Menu texts are loaded from the message module, so the test points it at its own module and
  // puts the earlier one back at the end.
  foundation::SetMessageModule(platform_ThisModule());
  std::string text = "stale";
  foundation::CEditStateContext none;  // no name: id 0
  // An id without a text empties the string, so the stale content cannot reach the menu.
  EXPECT_EQ(GetUndoMenuText(none, text), "");
  Step(UNDO_ADD);
  EXPECT_EQ(&GetUndoMenuText(State(), text), &text);
  EXPECT_EQ(text, "&Undo Add");
  Step(UNDO_DELETE);
  EXPECT_EQ(GetUndoMenuText(State(), text), "&Undo Delete");
  history.Undo();
  EXPECT_EQ(GetUndoMenuText(State(), text), "&Undo Add");
  none.undoNameId = 1;  // no such string
  EXPECT_EQ(GetUndoMenuText(none, text), "");
  foundation::SetMessageModule(module);
}

}  // namespace
}  // namespace document::test
