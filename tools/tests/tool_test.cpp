// The tool of the editing modes: its readout listener, its selection and release, and its
// hover report.
#include "tools/tool.h"

#include <gtest/gtest.h>

#include "framework/tests/viewfixture.h"
#include "framework/toolcontexts.h"

namespace tools {
namespace {

using framework::ReadoutContext;
using framework::testing::ViewTest;

// Drives a tool through the view fixture and the program's shared state contexts, then checks what
// each step leaves behind in them. The tests make a tool current with SetTool, change a context or
// move the mouse, and read the result from the tool, the contexts and a listener that counts its
// calls. The contexts and the mark list outlive a test while the tools and listeners are locals,
// so listeners are removed and the tracker's target is cleared before a test that selected a tool
// ends.
class CCountingListener : public foundation::CStateListener {
 public:
  void OnChange(foundation::CStateContext*) override { ++heard; }
  int heard = 0;
};

// Whether the context's kind is taken over depends on the pair, not on one side: tool kind 15
// gives way to 17 in {15, 17, 17} but stays in {15, 13, 15}. Rows with equal kinds, such as {20,
// 20, 20}, hold either way.
TEST(ReadoutKinds, AToolTakesOverOnlyACompatibleKind) {
  struct Case {
    int16_t tool, context, result;
  } cases[] = {
      {12, 14, 14}, {16, 13, 16}, {11, 15, 11}, {20, 20, 20}, {10, 14, 14}, {14, 9, 14},
      {15, 17, 17}, {17, 10, 10}, {15, 13, 15}, {20, 21, 20}, {9, 9, 9},    {0, 11, 0},
  };
  for (const Case& c : cases) {
    CTool tool;
    EXPECT_EQ(tool.ReadoutKind(), kDefaultReadoutKind);
    tool.SetReadoutKind(c.tool);
    ReadoutContext().kind = c.context;
    tool.OnToolContextChanged(&ReadoutContext());
    EXPECT_EQ(tool.ReadoutKind(), c.result) << c.tool << " " << c.context;
    // Another context leaves the kind alone.
    tool.SetReadoutKind(c.tool);
    // The readout context still holds the row's kind here, so for {12, 14, 14} a tool that ignored
    // which context it was handed would end at 14 instead of 12.
    tool.OnToolContextChanged(&foundation::CurrentLineContext());
    EXPECT_EQ(tool.ReadoutKind(), c.tool);
  }
  // The context is shared, and without this the last row's 11 would stay in it for later tests.
  ReadoutContext().kind = 0;
}

class CToolTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    view.Tracker().ActivateTracker(1, window);
  }
};

TEST_F(CToolTest, SelectedItListensAndEveryoneElseHearsTheToolChanged) {
  CCountingListener status;
  ReadoutContext().AddListener(&status);
  CTool tool, other;
  view.SetTool(&tool, 0);
  EXPECT_TRUE(tool.IsListening());
  EXPECT_EQ(status.heard, 1);
  EXPECT_EQ(framework::GetCurrentTool(), &tool);
  // The readout's changes reach the tool; the further contexts have it too.
  ReadoutContext().kind = 14;
  // The listener passed in is left out of the round: status stays at 1 here, or the next SetTool
  // would bring it to 3 rather than the 2 expected below.
  ReadoutContext().NotifyChange(&status);
  EXPECT_EQ(tool.ReadoutKind(), 14);
  for (int i = 0; i < kFurtherToolContextCount; ++i) {
    const auto& listeners = FurtherToolContexts()[i]->Listeners();
    EXPECT_NE(std::find(listeners.begin(), listeners.end(), &tool), listeners.end()) << i;
  }
  view.SetTool(&other, 0);
  EXPECT_FALSE(tool.IsListening());
  EXPECT_EQ(status.heard, 2);
  ReadoutContext().kind = 12;
  ReadoutContext().NotifyChange(&status);
  // The replaced tool keeps the 14 it took earlier, since the new kind 12 no longer reaches it.
  EXPECT_EQ(tool.ReadoutKind(), 14);
  EXPECT_EQ(other.ReadoutKind(), 12);
  for (int i = 0; i < kFurtherToolContextCount; ++i) {
    const auto& listeners = FurtherToolContexts()[i]->Listeners();
    EXPECT_EQ(std::find(listeners.begin(), listeners.end(), &tool), listeners.end()) << i;
  }
  view.Tracker().SetTrackerTarget(window, nullptr);
  ReadoutContext().RemoveListener(&status);
}

TEST_F(CToolTest, HoveringPublishesThePointFromThePageOriginAndTheReadout) {
  CTool tool;
  view.SetTool(&tool, 0);
  view.SetPageOrigin({10, 20});
  CCountingListener position, second;
  framework::PositionContext().AddListener(&position);
  framework::SecondReadoutContext().AddListener(&second);
  Move(70, 90);
  // The point is counted from the page origin: 70 - 10 = 60 and 90 - 20 = 70.
  EXPECT_EQ(framework::PositionContext().point, (geometry::PointL{60, 70}));
  EXPECT_EQ(framework::PositionContext().rect, (geometry::BoundsL{0, 0, 0, 0}));
  EXPECT_EQ(position.heard, 1);
  EXPECT_EQ(ReadoutContext().kind, kDefaultReadoutKind);
  EXPECT_EQ(framework::SecondReadoutContext().flags & 1, 0);
  // A move that leaves the flag bit at 0 sends no notice on the second readout.
  EXPECT_EQ(second.heard, 0);
  // Setting the option publishes nothing that the test relies on; the next move carries it into
  // the context as bit 1.
  tool.SetReadoutOption(0);
  Move(71, 90);
  EXPECT_EQ(framework::SecondReadoutContext().flags & 1, 1);
  EXPECT_EQ(second.heard, 1);
  Move(72, 90);
  // The bit was already set by the move before, so the count stays at 1: listeners hear a change
  // of the flag, not every move.
  EXPECT_EQ(second.heard, 1);
  framework::PositionContext().RemoveListener(&position);
  framework::SecondReadoutContext().RemoveListener(&second);
  view.Tracker().SetTrackerTarget(window, nullptr);
}

TEST_F(CToolTest, ARibbonToolsReleaseTurnsTheMarksOff) {
  CTool tool;
  view.SetTool(&tool, 0);
  // The marks show while the tool is enabled.
  tool.OnEnableChanged();
  EXPECT_TRUE(framework::GlobalMarkList().Flags() & framework::MARKLIST_TOOL_SHOWN);
  // The release works without another SetTool: the tool stops listening and loses its active input
  // flag as well as its marks.
  ReleaseRibbonTool(&tool);
  EXPECT_EQ(framework::GetToolState().ribbonToolReleased, 1);
  EXPECT_FALSE(framework::GlobalMarkList().Flags() & framework::MARKLIST_TOOL_SHOWN);
  EXPECT_FALSE(tool.IsListening());
  EXPECT_FALSE(tool.HasInputFlag(framework::INPUT_ACTIVE));
  view.Tracker().SetTrackerTarget(window, nullptr);
}

TEST_F(CToolTest, TheSelectionStateWaitsWhileAWalkHoldsTheSelection) {
  CTool tool;
  view.SetTool(&tool, 0);
  CCountingListener selection;
  framework::SelectionContext().AddListener(&selection);
  // While this is set, UpdateEditState returns without notifying the selection's listeners.
  // Clearing it is a plain assignment, so the count reaches 1 through the second call.
  view.selection.walking = 1;
  tool.UpdateEditState();
  EXPECT_EQ(selection.heard, 0);
  view.selection.walking = 0;
  tool.UpdateEditState();
  EXPECT_EQ(selection.heard, 1);
  framework::SelectionContext().RemoveListener(&selection);
  view.Tracker().SetTrackerTarget(window, nullptr);
}

}  // namespace
}  // namespace tools
