// Undo and Redo of the edit menu: what they refuse, and the view and tool around a step.
#include "attrdialogs/undosteps.h"

#include <gtest/gtest.h>

#include "document/tests/editfixtures.h"
#include "document/viewrecord.h"
#include "foundation/statecontext.h"
#include "framework/tool.h"

namespace attrdialogs {
namespace {

using document::test::CCountingRecord;

class CWatchedView : public document::CViewRecord {
 public:
  void RestoreDefaultTool() override { ++restored; }
  int restored = 0;
};

class CWatchedTool : public framework::CToolBase {
 public:
  void SuspendFeedback(int16_t erase) override {
    ++suspended;
    CToolBase::SuspendFeedback(erase);
  }
  void ResumeFeedback(int16_t argument) override {
    ++resumed;
    CToolBase::ResumeFeedback(argument);
  }
  int16_t IsAvailable() const override { return available ? 1 : 0; }
  int suspended = 0;
  int resumed = 0;
  bool available = true;
};

class UndoStepTest : public ::testing::Test {
 protected:
  void SetUp() override {
    document::SetActiveHistory(&history);
    document::SetActiveView(&view);
    framework::SetCurrentTool(&tool);
  }
  void TearDown() override {
    framework::SetCurrentTool(nullptr);
    document::SetActiveView(nullptr);
    document::SetActiveHistory(nullptr);
  }
  void Group(int records) {
    history.BeginUndoGroup();
    for (int i = 0; i < records; ++i)
      history.AddRecord(CCountingRecord(document::UNDO_ADD, 8, &undos, &redos));
    history.EndUndoGroup();
  }

  document::CUndoManager history;
  CWatchedView view;
  CWatchedTool tool;
  int undos = 0;
  int redos = 0;
};

TEST_F(UndoStepTest, NothingToStepGivesNoneAndLeavesViewAndToolAlone) {
  EXPECT_EQ(UndoStep(nullptr), 0);
  EXPECT_EQ(RedoStep(nullptr), 0);
  EXPECT_EQ(UndoStep(&history), 0);
  EXPECT_EQ(RedoStep(&history), 0);
  EXPECT_EQ(view.restored, 0);
  EXPECT_EQ(tool.suspended, 0);
  Group(1);
  // At the end of the history there is nothing to redo.
  EXPECT_EQ(RedoStep(&history), 0);
  EXPECT_EQ(UndoStep(&history), 1);
  // Back before the first record there is nothing to undo.
  EXPECT_EQ(UndoStep(&history), 0);
  EXPECT_EQ(tool.suspended, 1);
}

TEST_F(UndoStepTest, UndoThenRedoStepsAWholeGroupWithTheToolsFeedbackPutAway) {
  Group(1);
  Group(3);
  const int16_t groups = history.OpenGroups();
  ASSERT_EQ(UndoStep(&history), 1);
  EXPECT_EQ(undos, 3);
  EXPECT_EQ(foundation::EditStateContext().canRedo, 1);
  ASSERT_EQ(RedoStep(&history), 1);
  EXPECT_EQ(redos, 3);
  EXPECT_EQ(history.OpenGroups(), groups);
  EXPECT_EQ(history.UndoLevels(), 2);
  EXPECT_EQ(tool.suspended, 2);
  EXPECT_EQ(tool.resumed, 2);
}

// The current tool stays the view's across a step that leaves it available (the text it
// holds, the panel it shows stay); one whose object the step took away gives the view back to
// its default tool.
TEST_F(UndoStepTest, TheCurrentToolStaysWhileTheStepLeavesItAvailable) {
  Group(1);
  Group(1);
  ASSERT_EQ(UndoStep(&history), 1);
  ASSERT_EQ(RedoStep(&history), 1);
  EXPECT_EQ(view.restored, 0);
  EXPECT_TRUE(framework::IsCurrentTool(&tool));
  tool.available = false;
  ASSERT_EQ(UndoStep(&history), 1);
  EXPECT_EQ(view.restored, 1);
}

TEST_F(UndoStepTest, AFailingRecordStopsTheStepAndTheStateIsStillPublished) {
  CCountingRecord failing(document::UNDO_ADD, 8, &undos, &redos);
  failing.failUndo = true;
  history.AddRecord(failing);
  foundation::EditStateContext().canUndo = 0;
  EXPECT_EQ(UndoStep(&history), 0);
  EXPECT_EQ(history.UndoLevels(), 1);
  EXPECT_EQ(foundation::EditStateContext().canUndo, 1);
  EXPECT_EQ(tool.resumed, 1);
}

}  // namespace
}  // namespace attrdialogs
