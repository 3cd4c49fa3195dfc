// The tools that replace one operation of the tool base.
#include "tools/toolboxentries.h"

#include <gtest/gtest.h>

#include "framework/tests/viewfixture.h"

namespace tools {
namespace {

using framework::CToolBase;

// Checks tools whose work is done at the moment the view selects them, along with the click that
// ends point editing. The tests hand an entry to SetTool and then look at which tool the view
// ended up with, what the command or action received, and how often listeners heard the selection.
// The fixture's own default tool is what the view falls back to, so a return to it can be checked
// by address. Tool state, tracking, contexts and the mark list are shared by the program, so
// several tests put back what they changed.
class EntryTest : public framework::testing::ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    view.Tracker().ActivateTracker(1, window);
    view.SetDefaultTool(&m_default);
  }
  void TearDown() override {
    // Undoes SetUp in reverse order: the tracker drops its target first, then the base fixture is
    // taken down.
    view.Tracker().SetTrackerTarget(window, nullptr);
    ViewTest::TearDown();
  }
  CToolBase m_default;
};

TEST_F(EntryTest, AStandInMakesItsTargetOrTheDefaultToolTheViewsTool) {
  CToolBase pen;
  CStandInTool entry(&pen);
  entry.SetToolFlag(framework::TOOL_STICKY, true);
  view.SetTool(&entry, 1);
  EXPECT_EQ(view.SelectedTool(), &pen);
  EXPECT_EQ(framework::GetCurrentTool(), &pen);
  EXPECT_EQ(framework::GetToolState().stickyTool, nullptr);  // never remembered itself
  // With no target given, the default tool is chosen; the pen is still selected at this point, so
  // the change is visible.
  CStandInTool toDefault;
  view.SetTool(&toDefault, 0);
  EXPECT_EQ(view.SelectedTool(), &m_default);
}

class CCountingCommand : public framework::CEventTarget {
 public:
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd*, framework::CEventRouter*) override {
    lastId = id;
    lastCode = code;
    ++count;
    return 1;
  }
  uint16_t lastId = 0;
  // Starts at 0xFFFF so that a command that was never called cannot be mistaken for one that
  // received code 0.
  uint16_t lastCode = 0xFFFF;
  int count = 0;
};

TEST_F(EntryTest, ACommandEntryReturnsToTheDefaultToolAndRunsItsCommand) {
  CCountingCommand command;
  CCommandEntryTool entry(&command, 2304);
  view.SetTool(&entry, 0);
  EXPECT_EQ(command.count, 1);
  EXPECT_EQ(command.lastId, 2304);
  EXPECT_EQ(command.lastCode, framework::EVT_EXECUTE);
  EXPECT_EQ(view.SelectedTool(), &m_default);
}

class CCountingListener : public foundation::CStateListener {
 public:
  void OnChange(foundation::CStateContext*) override { ++heard; }
  int heard = 0;
};

class CRecordingAction : public CToolAction {
 public:
  // Notifies from inside the activation on purpose, which lets the test see whether that notice is
  // merged with the activation's batch.
  void Run(int16_t value, framework::CToolView* in) override {
    ran = value;
    view = in;
    // The action changes the selection state, inside the batch of the activation.
    framework::SelectionContext().NotifyChange(nullptr);
  }
  int16_t ran = 0;
  framework::CToolView* view = nullptr;
};

TEST_F(EntryTest, AnActionEntryRunsItsActionInOneBatchWithItsActivation) {
  CCountingListener listener;
  framework::SelectionContext().AddListener(&listener);
  CRecordingAction action;
  CActionEntryTool entry(&action, 1294);
  view.SetTool(&entry, 0);
  EXPECT_EQ(action.ran, 1294);
  EXPECT_EQ(action.view, &view);
  // The notice sent by Run is held until the batch closes and reaches the listener once, not
  // separately from the activation's.
  EXPECT_EQ(listener.heard, 1);
  framework::SelectionContext().RemoveListener(&listener);
}

TEST_F(EntryTest, AMarkClearingToolEmptiesTheGlobalMarkList) {
  graphics::CMarkList& marks = framework::GlobalMarkList();
  const geometry::PointL points[2] = {{1, 1}, {5, 5}};
  // The insertion has to succeed, or the count of 0 below would hold without the tool clearing
  // anything.
  ASSERT_TRUE(marks.InsertAfter(-1, 2, points, 2));
  // The list is the program's: the tests after this one find its flags as they were.
  const uint16_t flags = marks.Flags();
  // Cleared after the insertion, so a changed flag found later must come from the tool.
  marks.SetFlags(0);
  CMarkClearingTool tool;
  view.SetTool(&tool, 0);
  EXPECT_EQ(marks.Count(), 0);
  EXPECT_TRUE(marks.Flags() & graphics::MARKLIST_CHANGED);
  marks.SetFlags(flags);
}

class CFollowingTool : public CSelectionFollowingTool {
 public:
  // Records its argument per call: selecting the tool calls this twice, with 1 and then with 0,
  // giving the order {1, 0}.
  void PrepareActivation(int16_t before) override { order.push_back(before); }
  void OnChange(foundation::CStateContext*) override { ++heard; }
  std::vector<int16_t> order;
  int heard = 0;
};

TEST_F(EntryTest, AFollowingToolHearsTheSelectionOnlyWhileSelected) {
  CFollowingTool tool;
  view.SetTool(&tool, 0);
  EXPECT_EQ(tool.order, (std::vector<int16_t>{1, 0}));
  EXPECT_TRUE(tool.IsFollowing());
  framework::SelectionContext().NotifyChange(nullptr);
  EXPECT_EQ(tool.heard, 1);
  view.SetTool(&m_default, 0);
  EXPECT_FALSE(tool.IsFollowing());
  framework::SelectionContext().NotifyChange(nullptr);
  // Still 1 after a second notice, as leaving the tool took it off the context's listeners.
  EXPECT_EQ(tool.heard, 1);
}

TEST_F(EntryTest, APointEditClickTurnsDoubleClicksOnOrReturnsOnCtrl) {
  CToolBase tool;
  view.SetTool(&tool, 0);
  framework::GetToolState().doubleClickTools = 1;
  // Turned off first so that finding it on afterwards is the click's doing.
  tool.SetInputFlag(framework::INPUT_DOUBLE_CLICKS, false);
  framework::Tracking().ctrlDown = 1;
  // With doubleClickTools at 1 the held Ctrl does not send the view back; the setting is decided
  // before the key.
  PointEditClick(&tool);
  EXPECT_TRUE(tool.HasInputFlag(framework::INPUT_DOUBLE_CLICKS));
  EXPECT_EQ(view.SelectedTool(), &tool);
  framework::GetToolState().doubleClickTools = 0;
  framework::Tracking().ctrlDown = 0;
  // With the setting at 0 the click turns double clicks off, and without Ctrl the tool stays.
  PointEditClick(&tool);
  EXPECT_FALSE(tool.HasInputFlag(framework::INPUT_DOUBLE_CLICKS));
  EXPECT_EQ(view.SelectedTool(), &tool);
  framework::Tracking().ctrlDown = 1;
  // Setting 0 together with Ctrl is the one combination here that returns to the default tool.
  PointEditClick(&tool);
  EXPECT_EQ(view.SelectedTool(), &m_default);
  // The key state is shared, and left at 1 it would look like a held Ctrl to later tests.
  framework::Tracking().ctrlDown = 0;
}

}  // namespace
}  // namespace tools
