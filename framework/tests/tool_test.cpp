// The current tool and the active view as the frame sees them.
#include "framework/tool.h"

#include <gtest/gtest.h>

#include "document/viewrecord.h"
#include "foundation/filelib.h"
#include "foundation/waitcursor.h"
#include "framework/tests/viewfixture.h"
#include "framework/toolcontexts.h"
#include "nativefile/profiledocument.h"

namespace framework {
namespace {

class CTestView : public CToolView {
 public:
  int16_t SetTool(CToolBase* tool, int16_t) override {
    SetCurrentTool(tool);
    return 1;
  }
};

class ToolTest : public ::testing::Test {
 protected:
  void TearDown() override {
    SetCurrentTool(nullptr);
    document::SetActiveView(nullptr);
  }
};

TEST_F(ToolTest, OneToolIsCurrentAtATime) {
  CToolBase a, b;
  EXPECT_EQ(GetCurrentTool(), nullptr);
  EXPECT_EQ(IsCurrentTool(nullptr), 0);
  SetCurrentTool(&a);
  EXPECT_EQ(a.IsCurrent(), 1);
  EXPECT_EQ(b.IsCurrent(), 0);
  SetCurrentTool(&b);
  EXPECT_EQ(a.IsCurrent(), 0);
  EXPECT_EQ(IsCurrentTool(&b), 1);
  EXPECT_EQ(&b.EventPart(), static_cast<CEventTarget*>(&b));
}

TEST_F(ToolTest, AToolThatGoesWhileCurrentLeavesNoCurrentTool) {
  {
    CToolBase gone;
    SetCurrentTool(&gone);
  }
  EXPECT_EQ(GetCurrentTool(), nullptr);
}

TEST_F(ToolTest, AToolIsAvailableWhileAViewIsActive) {
  CToolBase tool;
  EXPECT_EQ(tool.IsAvailable(), 0);
  EXPECT_EQ(GetActiveToolView(), nullptr);
  CTestView view;
  document::SetActiveView(&view);
  EXPECT_EQ(tool.IsAvailable(), 1);
  EXPECT_EQ(GetActiveToolView(), static_cast<CToolView*>(&view));
  // A view that does not change tools is active, but gives no tool view.
  document::CViewRecord plain;
  document::SetActiveView(&plain);
  EXPECT_EQ(tool.IsAvailable(), 1);
  EXPECT_EQ(GetActiveToolView(), nullptr);
}

}  // namespace
}  // namespace framework

namespace framework {
namespace {

using testing::ViewTest;

// A tool that logs the operations of the tool changes and of the clicks it gets.
class CLoggingTool : public CToolBase {
 public:
  using CToolBase::CToolBase;
  void Activate(HWND window) override {
    log.push_back("Activate");
    CToolBase::Activate(window);
  }
  void Release() override {
    log.push_back("Release");
    CToolBase::Release();
  }
  void Attach() override {
    log.push_back("Attach");
    CToolBase::Attach();
  }
  void Detach() override {
    log.push_back("Detach");
    CToolBase::Detach();
  }
  void OnClick() override { log.push_back("Click"); }
  void OnDoubleClick() override { log.push_back("DoubleClick"); }
  std::vector<std::string> Take() {
    std::vector<std::string> taken = log;
    log.clear();
    return taken;
  }
  std::vector<std::string> log;
};

using Log = std::vector<std::string>;

class ToolChangeTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    view.Tracker().ActivateTracker(1, window);
  }
  CLoggingTool a, b;
};

TEST_F(ToolChangeTest, SelectingTheSelectedToolChangesNothing) {
  EXPECT_EQ(view.SetTool(&a, 0), 1);
  EXPECT_EQ(a.Take(), (Log{"Activate", "Attach"}));
  EXPECT_EQ(GetCurrentTool(), &a);
  EXPECT_EQ(view.AttachedTool(), &a);
  EXPECT_EQ(*a.ViewHolderRef(), &view);
  EXPECT_TRUE(a.HasInputFlag(INPUT_ACTIVE | INPUT_ENABLED));
  EXPECT_EQ(view.SetTool(&a, 1), 0);
  EXPECT_EQ(view.SetTool(nullptr, 1), 0);
  EXPECT_EQ(a.Take(), Log{});
  EXPECT_EQ(view.SelectedTool(), &a);
}

TEST_F(ToolChangeTest, AnotherToolDetachesTheOldAndAttachesItself) {
  view.SetTool(&a, 0);
  a.Take();
  EXPECT_EQ(view.SetTool(&b, 0), 1);
  EXPECT_EQ(a.Take(), (Log{"Detach", "Release"}));
  EXPECT_EQ(b.Take(), (Log{"Activate", "Attach"}));
  EXPECT_EQ(view.AttachedTool(), &b);
  EXPECT_EQ(GetCurrentTool(), &b);
  EXPECT_FALSE(a.HasInputFlag(INPUT_ACTIVE));
}

TEST_F(ToolChangeTest, ToolsSharingAViewHolderSwitchWithoutDetachOrAttach) {
  ShareViewHolder(&a, &b);
  EXPECT_EQ(b.ViewHolderRef(), a.ViewHolderRef());
  view.SetTool(&a, 0);
  a.Take();
  EXPECT_EQ(view.SetTool(&b, 0), 1);
  EXPECT_EQ(a.Take(), (Log{"Release"}));
  EXPECT_EQ(b.Take(), (Log{"Activate"}));
  EXPECT_EQ(view.AttachedTool(), &b);
  EXPECT_EQ(view.SelectedTool(), &b);
  view.SetTool(&a, 0);
  EXPECT_EQ(a.Take(), (Log{"Activate"}));
  // With its own holder again, the tool attaches itself.
  ShareViewHolder(nullptr, &b);
  EXPECT_EQ(b.ViewHolderRef(), b.OwnViewHolder());
  b.Take();
  view.SetTool(&b, 0);
  EXPECT_EQ(a.Take(), (Log{"Detach", "Release"}));
  EXPECT_EQ(b.Take(), (Log{"Activate", "Attach"}));
}

TEST_F(ToolChangeTest, AStickyToolIsRememberedWhenTheViewIsAskedTo) {
  a.SetToolFlag(TOOL_STICKY, true);
  EXPECT_EQ(a.ToolFlags(), TOOL_STICKY | TOOL_CONSTRUCTED);
  view.SetTool(&a, 0);
  view.SetTool(&b, 0);
  EXPECT_EQ(GetToolState().stickyTool, nullptr);
  view.SetTool(&a, 0);
  view.SetTool(&b, 1);
  EXPECT_EQ(GetToolState().stickyTool, &a);
  // The default tool comes back through the view.
  view.SetDefaultTool(&a);
  view.RestoreDefaultTool();
  EXPECT_EQ(view.SelectedTool(), &a);
}

TEST_F(ToolChangeTest, AReleaseKeepsTheSelectionOnlyWhileTheViewIsActive) {
  view.SetTool(&a, 0);
  EXPECT_EQ(SelectionContext().Selection(), &view.selection);
  EXPECT_EQ(a.Selection(), &view.selection);
  EXPECT_EQ(a.View(), &view);
  a.Release();
  EXPECT_EQ(SelectionContext().Selection(), &view.selection);
  a.Activate(window);
  view.Tracker().ActivateTracker(0, window);
  EXPECT_FALSE(a.HasInputFlag(INPUT_ENABLED | INPUT_ACTIVE));
  EXPECT_EQ(SelectionContext().Selection(), nullptr);
  // The current tool stays until another activates.
  EXPECT_EQ(GetCurrentTool(), &a);
}

// A tool whose activation sets its hints, as every concrete tool's does.
class CHintedTool : public CToolBase {
 public:
  void Activate(HWND window) override {
    ToolState& state = GetToolState();
    state.initialHintId = 31648;
    state.pressedHintId = 31645;
    state.draggingHintId = 0;
    state.idleHintId = 31647;
    state.toolHelpId = 17217;
    CToolBase::Activate(window);
  }
};

TEST_F(ToolChangeTest, TheDragPhasesShowTheirHintsAndAZeroHintLeavesTheShownOne) {
  ToolState& state = GetToolState();
  state.currentHintId = 7;
  view.SetTool(&a, 0);  // sets no hints
  EXPECT_EQ(state.currentHintId, 7);
  CHintedTool hinted;
  view.SetTool(&hinted, 0);
  EXPECT_EQ(state.currentHintId, 31648);
  hinted.OnDrag(DRAG_BEGIN);
  EXPECT_EQ(state.currentHintId, 31645);
  hinted.OnDrag(DRAG_MOVE);
  EXPECT_EQ(state.currentHintId, 31645);
  hinted.OnDrag(DRAG_END);
  EXPECT_EQ(state.currentHintId, 31647);
  // The hint line hears the hint and the help context at every cursor lookup.
  static uint16_t shown, help;
  state.showHint = [](uint16_t id) { shown = id; };
  state.setHelpContext = [](uint16_t id) { help = id; };
  hinted.GetCursor();
  EXPECT_EQ(shown, 31647);
  EXPECT_EQ(help, 17217);
  // A release clears the four ids of the drag, not the shown hint nor the help.
  view.SetTool(&a, 0);
  EXPECT_EQ(state.initialHintId, 0);
  EXPECT_EQ(state.idleHintId, 0);
  EXPECT_EQ(state.currentHintId, 31647);
  EXPECT_EQ(state.toolHelpId, 17217);
}

TEST_F(ToolChangeTest, SuspendingTheFeedbackThreeTimesErasesOnceAndTheLastResumeRedraws) {
  view.SetTool(&a, 0);
  view.selection.selBounds = {10, 10, 50, 40};
  ASSERT_TRUE(view.selection.marks.InsertAfter(-1, 2, nullptr, 1));
  for (int i = 0; i < 3; ++i) a.SuspendFeedback(0);
  EXPECT_EQ(view.SuspendLevel(), 1);
  EXPECT_EQ(GetToolState().feedbackSuspendCount, 3);
  EXPECT_FALSE(a.HasInputFlag(INPUT_ENABLED));
  EXPECT_EQ(foundation::GetWaitCursorNesting(), 1);
  EXPECT_EQ(view.InvalidatedArea(), (geometry::BoundsL{10, 10, 50, 40}));
  view.ClearInvalidatedArea();
  a.ResumeFeedback(1);
  a.ResumeFeedback(1);
  EXPECT_EQ(view.SuspendLevel(), 1);
  EXPECT_TRUE(geometry::IsRectEmptyL(view.InvalidatedArea()));
  a.ResumeFeedback(1);
  EXPECT_EQ(view.SuspendLevel(), 0);
  EXPECT_EQ(view.InvalidatedArea(), (geometry::BoundsL{10, 10, 50, 40}));
  EXPECT_TRUE(a.HasInputFlag(INPUT_ENABLED));
  EXPECT_EQ(foundation::GetWaitCursorNesting(), 0);
  // A resume without its suspension leaves nothing suspended.
  a.ResumeFeedback(1);
  EXPECT_EQ(GetToolState().feedbackSuspendCount, 0);
  EXPECT_EQ(view.SuspendLevel(), 0);
}

TEST_F(ToolChangeTest, WithDoubleClicksOffInTheProfileTwoQuickClicksAreTwoClicks) {
  nativefile::CProfileDocument& profile = nativefile::GetProfileDocument();
  (void)foundation::DeleteFileByName("C:\\TOOLTEST.PRO");
  ASSERT_TRUE(nativefile::CreateDefaultProfileDocument("C:\\TOOLTEST.PRO", profile));
  for (int16_t off : {0, 1}) {
    ASSERT_TRUE(nativefile::WriteSettingValue(104, 1011, off, profile));
    LoadToolSettings();
    EXPECT_EQ(GetToolState().doubleClickTools, off ? 0 : 1);
    CLoggingTool tool;
    view.SetTool(&tool, 0);
    tool.Take();
    for (int i = 0; i < 2; ++i) {
      POINT p = At(40, 40);
      testkit::Click(p.x, p.y);
      testkit::PumpMessages();
    }
    EXPECT_EQ(tool.Take(), off ? (Log{"Click", "Click"}) : (Log{"Click", "DoubleClick"}));
    view.SetTool(&a, 0);
  }
  nativefile::RemoveAllProfileParts(profile);
  LoadToolSettings();
  EXPECT_EQ(GetToolState().doubleClickTools, 1);  // absent: on
}

// The polygon tool's number of sides and star switch are kept in the profile as they change and
// come back from it at the next start; a number out of range comes back as the nearest allowed,
// and a profile without them leaves the options as they are.
TEST_F(ToolChangeTest, ThePolygonOptionsAreKeptInTheProfile) {
  nativefile::CProfileDocument& profile = nativefile::GetProfileDocument();
  (void)foundation::DeleteFileByName("C:\\POLYOPTS.PRO");
  ASSERT_TRUE(nativefile::CreateDefaultProfileDocument("C:\\POLYOPTS.PRO", profile));
  CShapeOptionsContext& options = ShapeOptionsContext();
  SetPolygonSides(250);
  EXPECT_EQ(options.polygonSides, 100);
  ToggleStarOption();
  const bool star = (options.starOptions & 1) != 0;
  int16_t kept = 0;
  ASSERT_TRUE(nativefile::GetProfileEntryValue(104, 1054, &kept, profile));
  EXPECT_EQ(kept, 100);
  ASSERT_TRUE(nativefile::GetProfileEntryValue(104, 1055, &kept, profile));
  EXPECT_EQ(kept != 0, star);
  // The next start.
  ResetToolContexts();
  LoadToolSettings();
  EXPECT_EQ(options.polygonSides, 100);
  EXPECT_EQ((options.starOptions & 1) != 0, star);
  const struct {
    int16_t stored;
    uint16_t sides;
  } cases[] = {{7, 7}, {2, 3}, {-4, 3}, {101, 100}, {3, 3}};
  for (const auto& c : cases) {
    ASSERT_TRUE(nativefile::WriteSettingValue(104, 1054, c.stored, profile));
    LoadToolSettings();
    EXPECT_EQ(options.polygonSides, c.sides) << c.stored;
  }
  nativefile::RemoveAllProfileParts(profile);
  options.polygonSides = 9;
  LoadToolSettings();
  EXPECT_EQ(options.polygonSides, 9);
  ResetToolContexts();
  (void)foundation::DeleteFileByName("C:\\POLYOPTS.PRO");
}

TEST_F(ToolChangeTest, AToolThatGoesLeavesTheViewWithoutIt) {
  {
    CLoggingTool gone;
    view.SetTool(&gone, 0);
    EXPECT_EQ(view.Tracker().CurrentTarget(), &gone);
  }
  EXPECT_EQ(view.SelectedTool(), nullptr);
  EXPECT_EQ(view.AttachedTool(), nullptr);
  EXPECT_TRUE(view.Tracker().IsIdleTarget(view.Tracker().CurrentTarget()));
  EXPECT_EQ(GetCurrentTool(), nullptr);
  EXPECT_EQ(view.SetTool(&a, 0), 1);
}

// A tool keeps the view it last worked in after leaving it; once that view goes, the tool
// names no view, whether or not it is the view's or the current tool.
TEST_F(ToolChangeTest, AViewThatGoesIsForgottenByTheToolsThatHaveLeftIt) {
  {
    CToolView other;
    document::SetActiveView(&other);
    ActivateToolInView(&a, 0);
    ASSERT_EQ(a.View(), &other);
    ReleaseToolBase(&a);
    ActivateToolInView(&b, 0);
    ReleaseToolBase(&b);
    SetCurrentTool(nullptr);
    EXPECT_EQ(a.View(), &other);
    document::SetActiveView(&view);
  }
  EXPECT_EQ(a.View(), nullptr);
  EXPECT_EQ(b.View(), nullptr);
  EXPECT_EQ(a.Selection(), nullptr);
}

// A stand-in whose activation makes another tool the view's leaves that tool attached, not
// itself.
class CStandIn : public CLoggingTool {
 public:
  explicit CStandIn(CToolBase* target) : m_target(target) {}
  void Activate(HWND window) override {
    CLoggingTool::Activate(window);
    if (View()) View()->SetTool(m_target, 0);
  }

 private:
  CToolBase* m_target;
};

TEST_F(ToolChangeTest, AStandInThatChoosesAnotherToolLeavesThatOneAttached) {
  CStandIn standIn(&b);
  EXPECT_EQ(view.SetTool(&standIn, 0), 1);
  EXPECT_EQ(view.SelectedTool(), &b);
  EXPECT_EQ(view.AttachedTool(), &b);
  EXPECT_EQ(GetCurrentTool(), &b);
  EXPECT_EQ(standIn.Take(), (Log{"Activate", "Release"}));
  EXPECT_EQ(b.Take(), (Log{"Activate", "Attach"}));
  // The next tool detaches the one attached.
  EXPECT_EQ(view.SetTool(&a, 0), 1);
  EXPECT_EQ(b.Take(), (Log{"Detach", "Release"}));
  EXPECT_EQ(view.AttachedTool(), &a);
}

}  // namespace
}  // namespace framework
