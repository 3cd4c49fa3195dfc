// The program's creation tools as their buttons reach them: each button's command makes its
// tool the active view's tool in its mode; the two circle buttons share one tool.
#include "tools/programtools.h"

#include <gtest/gtest.h>

#include "app/commandmaps.h"
#include "dialogs/toolgroups.h"
#include "framework/statusline.h"
#include "framework/tests/viewfixture.h"
#include "tools/shapetools.h"

namespace tools {
namespace {

class ProgramTools : public framework::testing::ViewTest {
 protected:
  void TearDown() override {
    if (framework::CToolBase* tool = view.SelectedTool()) tool->Release();
    view.Tracker().SetTrackerTarget(window, nullptr);
    RemoveProgramTools();
    ViewTest::TearDown();
    framework::GetDragState() = framework::DragState{};
  }
};

TEST_F(ProgramTools, EachButtonMakesItsToolTheViewsToolInItsMode) {
  InstallProgramTools();
  view.Tracker().ActivateTracker(1, window);
  const struct {
    uint16_t button;
    uint16_t mode;
  } buttons[] = {{1280, 5660}, {1284, 5659}, {1285, 5666}, {1286, 5668}, {1287, 5667}, {1288, 5663},
                 {1289, 5664}, {1290, 5665}, {1295, 5685}, {1296, 5686}, {1294, 5684}, {1283, 5648},
                 {1291, 5655}, {1292, 5657}, {1293, 5656}, {1297, 5650}, {1298, 5653}, {1299, 5654},
                 {1300, 5649}, {1301, 5651}, {1300, 5649}};
  for (const auto& b : buttons) {
    SCOPED_TRACE(b.button);
    framework::CEventTarget* command = app::BoundToolCommand(b.button);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->HandleEvent(b.button, framework::EVT_EXECUTE, nullptr, nullptr), 1);
    EXPECT_EQ(framework::GetStatusLine().ModeId(), b.mode);
    EXPECT_EQ(command->HandleEvent(b.button, framework::EVT_QUERY_CHECKED, nullptr, nullptr), 1);
    EXPECT_NE(dynamic_cast<CCreationTool*>(view.SelectedTool()), nullptr);
  }
  // The circle and the arc are one tool: only the button of its option is checked.
  EXPECT_EQ(app::BoundToolCommand(1301)->HandleEvent(1301, framework::EVT_QUERY_CHECKED, nullptr,
                                                     nullptr),
            0);
  // The Pie waits for a selected ellipse.
  EXPECT_EQ(app::BoundToolCommand(1302)->HandleEvent(1302, framework::EVT_QUERY, nullptr, nullptr),
            0);
  // The ribbons' groups know the tools: the rectangles' group, and the ellipses' with the
  // one tool of the circle and the arc twice.
  const dialogs::ToolGroupEntry* rectangles = dialogs::ToolGroupTable(3);
  const dialogs::ToolGroupEntry* ellipses = dialogs::ToolGroupTable(5);
  ASSERT_EQ(rectangles[0].command, 1291);
  ASSERT_NE(rectangles[0].tool, nullptr);
  EXPECT_NE(dynamic_cast<CBoxShapeTool*>(rectangles[0].tool), nullptr);
  ASSERT_EQ(ellipses[3].command, 1301);
  ASSERT_EQ(ellipses[4].command, 1300);
  EXPECT_NE(ellipses[3].tool, nullptr);
  EXPECT_EQ(ellipses[3].tool, ellipses[4].tool);
  EXPECT_EQ(dialogs::FindCurrentToolEntry(&view, ellipses), 3);
  // The three dimension buttons are one tool, checked for its kind.
  for (uint16_t button : {5120, 5121, 5122}) {
    framework::CEventTarget* command = app::BoundToolCommand(button);
    ASSERT_NE(command, nullptr);
    ASSERT_EQ(command->HandleEvent(button, framework::EVT_EXECUTE, nullptr, nullptr), 1);
    EXPECT_EQ(framework::GetStatusLine().ModeId(), 5672);
    EXPECT_EQ(command->HandleEvent(button, framework::EVT_QUERY_CHECKED, nullptr, nullptr), 1);
  }
  EXPECT_EQ(app::BoundToolCommand(5120)->HandleEvent(5120, framework::EVT_QUERY_CHECKED, nullptr,
                                                     nullptr),
            0);
  // Warp waits for a selected symbol, Dimension Reshape for a selected dimension.
  ASSERT_NE(app::BoundToolCommand(1545), nullptr);
  EXPECT_EQ(app::BoundToolCommand(1545)->HandleEvent(1545, framework::EVT_QUERY, nullptr, nullptr),
            0);
  ASSERT_NE(app::BoundToolCommand(5123), nullptr);
  EXPECT_EQ(app::BoundToolCommand(5123)->HandleEvent(5123, framework::EVT_QUERY, nullptr, nullptr),
            0);
  // The polygon's three buttons are one tool.
  const dialogs::ToolGroupEntry* polygons = dialogs::ToolGroupTable(4);
  EXPECT_NE(polygons[0].tool, nullptr);
  EXPECT_EQ(polygons[0].tool, polygons[2].tool);
  // Parallel and Perpendicular need one selected shape: without it the view takes the Line.
  framework::CEventTarget* line = app::BoundToolCommand(1280);
  ASSERT_EQ(line->HandleEvent(1280, framework::EVT_EXECUTE, nullptr, nullptr), 1);
  framework::CToolBase* lineTool = view.SelectedTool();
  for (uint16_t button : {1281, 1282}) {
    ASSERT_EQ(app::BoundToolCommand(button)->HandleEvent(button, framework::EVT_EXECUTE, nullptr,
                                                         nullptr),
              1);
    EXPECT_EQ(view.SelectedTool(), lineTool) << button;
  }
  RemoveProgramTools();
  EXPECT_EQ(app::BoundToolCommand(1291), nullptr);
  EXPECT_EQ(rectangles[0].tool, nullptr);
  EXPECT_EQ(ellipses[4].tool, nullptr);
}

TEST_F(ProgramTools, TheToolsTheDialogsStartLiveWithTheOthers) {
  EXPECT_EQ(ProgramBlendPointTool(), nullptr);
  InstallProgramTools();
  EXPECT_NE(ProgramBlendPointTool(), nullptr);
  EXPECT_NE(ProgramAlignPointTool(), nullptr);
  EXPECT_NE(ProgramTextPathTool(), nullptr);
  EXPECT_NE(app::BoundCommandTarget(app::CommandTarget::kDimensionRibbon), nullptr);
  RemoveProgramTools();
  EXPECT_EQ(ProgramTextPathTool(), nullptr);
  EXPECT_EQ(app::BoundCommandTarget(app::CommandTarget::kDimensionRibbon), nullptr);
}

}  // namespace
}  // namespace tools
