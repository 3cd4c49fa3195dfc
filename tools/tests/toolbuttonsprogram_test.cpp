// The buttons that end their tool on a second press, in the running program: the tool pane's
// Text button and the Edit ribbon's Rotate/Skew and Warp buttons, enabled as their tools
// answer.
#include <gtest/gtest.h>

#include "app/mainframe.h"
#include "app/ribbons.h"
#include "app/toolbuttons.h"
#include "tools/programtools.h"
#include "tools/ribbontool.h"
#include "tools/tests/runningprogram.h"
#include "tools/texttools.h"
#include "tools/warptool.h"

namespace tools {
namespace {

using testing::RunningProgram;

class ToolButtonsProgram : public RunningProgram {};

TEST_F(ToolButtonsProgram, ASecondPressOfAToolsButtonReturnsToTheDefaultTool) {
  AddSelectedPath();
  framework::CToolView* view = framework::GetActiveToolView();
  framework::CToolBase* standard = view->DefaultTool();
  app::CRibbon* edit = app::ProgramRibbon(app::RIBBON_EDIT);
  ASSERT_TRUE(edit);
  struct Row {
    const char* what;
    uint16_t id;
    framework::CToolBase* tool;
    bool ribbon;
  };
  const Row rows[] = {{"Text", CMD_TEXT_BUTTON, ProgramTextEntryTool(), false},
                      {"Rotate/Skew", 1554, EditRibbonTools()[0].tool, true},
                      {"Warp", 1545, ProgramWarpTool(), true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ASSERT_NE(row.tool, nullptr);
    const auto button = [&] {
      if (!row.ribbon) return GetDlgItem(GetDlgItem(frame, 19), row.id);
      Command(app::RIBBON_EDIT);
      return GetDlgItem(edit->Body()->m_hWnd, row.id);
    };
    EXPECT_TRUE(IsWindowEnabled(button()));
    ClickControl(button());
    EXPECT_EQ(framework::GetCurrentTool(), row.tool);
    EXPECT_EQ(view->SelectedTool(), row.tool);
    ClickControl(button());
    EXPECT_EQ(view->SelectedTool(), standard);
    EXPECT_EQ(framework::GetCurrentTool(), standard);
  }
  // The current-tool control holds the three buttons, bound to their tools.
  EXPECT_EQ(app::CurrentToolControl().Button(app::CCurrentToolControl::kTextButton).Tool(),
            ProgramTextEntryTool());
  EXPECT_EQ(app::CurrentToolControl().Button(app::CCurrentToolControl::kWarpButton).Tool(),
            ProgramWarpTool());
}

// The commands that make one tool current with one of its choices (the polygon variants, 3-Point
// Arc and Circle, the dimension kinds): run again while the tool is current with that choice,
// the view goes back to its default tool; another choice of the same tool only switches it.
TEST_F(ToolButtonsProgram, AChoiceCommandRunAgainReturnsToTheDefaultTool) {
  framework::CToolView* view = framework::GetActiveToolView();
  ASSERT_TRUE(view);
  framework::CToolBase* standard = view->DefaultTool();
  app::CMainFrame* main = app::GetMainFrame();
  const auto checked = [&](uint16_t id) {
    return main->DispatchControlEvent(id, framework::EVT_QUERY_CHECKED, frame) != 0;
  };
  const struct {
    uint16_t first, second;
  } rows[] = {{1294, 1296}, {1300, 1301}, {5120, 5122}, {5121, 5120}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.first);
    Command(row.first);
    framework::CToolBase* tool = view->SelectedTool();
    ASSERT_NE(tool, standard);
    EXPECT_TRUE(checked(row.first));
    Command(row.second);
    EXPECT_EQ(view->SelectedTool(), tool);
    EXPECT_TRUE(checked(row.second));
    EXPECT_FALSE(checked(row.first));
    Command(row.second);
    EXPECT_EQ(view->SelectedTool(), standard);
    EXPECT_EQ(framework::GetCurrentTool(), standard);
    EXPECT_FALSE(checked(row.second));
    // And a third run takes the tool up again.
    Command(row.second);
    EXPECT_EQ(view->SelectedTool(), tool);
    view->RestoreDefaultTool();
  }
}

}  // namespace
}  // namespace tools
