// Collapsing an undo step by its builders: none kept, the oldest, or the one a kind names.
#include "document/undocollapse.h"

#include <gtest/gtest.h>

#include "document/groupsymbol.h"
#include "document/rectshape.h"
#include "document/tests/editfixtures.h"

namespace document::test {
namespace {

class UndoCollapseTest : public ::testing::Test {
 protected:
  void SetUp() override { SetActiveHistory(&history); }
  // Runs before the fixture's members are destroyed, so the active pointer never outlives the
  // history it names.
  void TearDown() override { SetActiveHistory(nullptr); }
  // One step of three records of 8, 16 and 32 bytes, their names telling them apart.
  static void ThreeRecordStep(CUndoManager& h) {
    h.BeginUndoGroup();
    h.AddRecord(CCountingRecord(UNDO_TYPING, 8));
    h.AddRecord(CCountingRecord(UNDO_TYPING + 2, 16));
    h.AddRecord(CCountingRecord(UNDO_TYPING + 4, 32));
    h.EndUndoGroup();
  }

  CUndoManager history;
};

TEST_F(UndoCollapseTest, EachBuilderLeavesItsRecord) {
  // Expected totals include the 4-byte record added before the step: keeping the 8-byte record
  // gives 4 + 8 = 12, keeping the 32-byte one gives 4 + 32 = 36, and dropping all three leaves 4.
  // Kind 7 matches no record, so the whole step goes, yet the call still returns 1.
  struct Case {
    CUndoManager::CollapseCallback builder;
    int16_t kind;
    uint32_t records;
    uint32_t size;
    uint16_t name;
  } cases[] = {
      {&DropUndoRecords, 0, 1, 4, UNDO_ADD},
      {&KeepOldestUndoRecord, 0, 2, 12, UNDO_TYPING},
      {&KeepUndoRecordByKind, COLLAPSE_KEEP_OLDEST, 2, 12, UNDO_TYPING},
      {&KeepUndoRecordByKind, COLLAPSE_KEEP_OLDEST_TOO, 2, 12, UNDO_TYPING},
      {&KeepUndoRecordByKind, COLLAPSE_KEEP_NEWEST, 2, 36, UNDO_TYPING + 4},
      {&KeepUndoRecordByKind, 7, 1, 4, UNDO_ADD},
  };
  for (const Case& c : cases) {
    CUndoManager fresh;
    SetActiveHistory(&fresh);
    fresh.AddRecord(CCountingRecord(UNDO_ADD, 4));
    ThreeRecordStep(fresh);
    EXPECT_EQ(CollapseUndoStep(fresh, c.builder, c.kind, 0), 1) << c.kind;
    EXPECT_EQ(fresh.RecordCount(), c.records) << c.kind;
    EXPECT_EQ(fresh.TotalSize(), c.size) << c.kind;
    ASSERT_NE(fresh.Current(), nullptr);
    EXPECT_EQ(fresh.Current()->nameId, c.name) << c.kind;
    // Makes the fixture's history active again before the local one goes out of scope.
    SetActiveHistory(&history);
  }
}

TEST_F(UndoCollapseTest, NoLevelsOrNoClosedStepCollapseNothing) {
  // Not right after a group closed: nothing.
  history.AddRecord(CCountingRecord(UNDO_ADD, 4));
  EXPECT_EQ(CollapseUndoStep(history, &DropUndoRecords, 0, 0), 0);
  ThreeRecordStep(history);
  ASSERT_EQ(CollapseUndoStep(history, &KeepOldestUndoRecord, 0, 0), 1);
  // A collapse uses up the just-closed state, so a second one is refused and the two records stay.
  EXPECT_EQ(CollapseUndoStep(history, &KeepOldestUndoRecord, 0, 0), 0);
  EXPECT_EQ(history.RecordCount(), 2u);
  CUndoManager none;
  none.SetUndoLevels(0);
  // With zero levels there is nothing to collapse, and that counts as success.
  EXPECT_EQ(CollapseUndoStep(none, &DropUndoRecords, 0, 0), 1);
  EXPECT_EQ(none.RecordCount(), 0u);
}

TEST_F(UndoCollapseTest, ATextCommandsStepClosesAndKeepsByKind) {
  history.BeginUndoGroup();
  history.AddRecord(CCountingRecord(UNDO_TYPING, 8));
  history.AddRecord(CCountingRecord(UNDO_TYPING + 2, 16));
  // The group is still open here; the call itself must end it before collapsing, as the open count
  // of 0 confirms.
  EXPECT_EQ(CollapseTextStep(history, COLLAPSE_KEEP_NEWEST), 1);
  EXPECT_EQ(history.OpenGroups(), 0);
  EXPECT_EQ(history.RecordCount(), 1u);
  EXPECT_EQ(history.Current()->nameId, UNDO_TYPING + 2);
}

TEST(MarkSymbolChanged, MarksTheRectanglesStale) {
  // The bounds are measured first so that the stale flag starts clear; otherwise the last check
  // could pass without the call doing anything.
  CGroupSymbol symbol(new CRectShape({0, 0, 100, 100}));
  (void)symbol.GetBounds();
  EXPECT_EQ(symbol.Flags() & SYMFLAG_BOUNDS_STALE, 0);
  EXPECT_EQ(&MarkSymbolChanged(symbol), &symbol);
  EXPECT_NE(symbol.Flags() & SYMFLAG_BOUNDS_STALE, 0);
}

}  // namespace
}  // namespace document::test
