// The line and curve tools in the running program: the toolbox commands make each tool
// current, a shape drawn with the mouse in the drawing window lands in the drawing as one
// undo step, and Edit > Undo takes back one step of a shape still in progress.
#include <gtest/gtest.h>

#include "document/undohistory.h"
#include "framework/statusline.h"
#include "platform/testkit/testkit.h"
#include "tools/pathtools.h"
#include "tools/polygontool.h"
#include "tools/tests/runningprogram.h"

namespace tools {
namespace {

using testing::RunningProgram;

class PathToolsProgram : public RunningProgram {
 protected:
  HWND ViewWindow() {
    framework::CToolView* view = framework::GetActiveToolView();
    return view ? view->Window() : HWND(0);
  }
  void Drag(POINT a, POINT b) {
    const POINT p = testkit::ClientPoint(ViewWindow(), a.x, a.y);
    const POINT q = testkit::ClientPoint(ViewWindow(), b.x, b.y);
    testkit::MouseDown(p.x, p.y, 0);
    Settle();
    testkit::MouseMove((p.x + q.x) / 2, (p.y + q.y) / 2);
    Settle();
    testkit::MouseMove(q.x, q.y);
    Settle();
    testkit::MouseUp(q.x, q.y, 0);
    Settle();
    platform::ClockAdvance(GetDoubleClickTime() + 10);
    Settle();
  }
  size_t Symbols() {
    return framework::GetActiveToolView()->CurrentLayer()->Symbols().GetCount();
  }
};

TEST_F(PathToolsProgram, TheToolboxCommandsDrawPathsWithUndo) {
  const struct {
    uint16_t command, mode;
  } rows[] = {{1280, MODE_LINE},          {1284, MODE_PARABOLA},
              {1285, MODE_JOINTED_LINE},  {1286, MODE_CURVED_LINE},
              {1287, MODE_BSPLINE},       {1288, MODE_BEZIER},
              {1289, MODE_FREEHAND},      {1290, MODE_IRREGULAR_POLYGON},
              {1296, MODE_SINGLE_SIDE_POLYGON}, {1294, MODE_TO_CORNER_POLYGON}};
  for (const auto& row : rows) {
    Command(row.command);
    EXPECT_EQ(framework::GetStatusLine().ModeId(), row.mode) << row.command;
    EXPECT_NE(dynamic_cast<CCreationTool*>(framework::GetCurrentTool()), nullptr);
  }
  // A polygon drag lands as one undo step; Edit > Undo takes it back.
  ASSERT_TRUE(ViewWindow());
  Drag({200, 150}, {260, 150});
  ASSERT_EQ(Symbols(), 1u);
  document::CUndoManager* history = document::GetActiveHistory();
  ASSERT_NE(history, nullptr);
  ASSERT_NE(history->Current(), nullptr);
  EXPECT_EQ(history->Current()->nameId, kUndoAddTextId);
  Command(512);
  EXPECT_EQ(Symbols(), 0u);
  // A jointed line of three sides: Edit > Undo takes its last side back, Escape finishes it.
  Command(1285);
  Drag({100, 100}, {200, 100});
  Drag({200, 100}, {200, 200});
  Drag({200, 200}, {120, 220});
  auto* tool = dynamic_cast<CCreationTool*>(framework::GetCurrentTool());
  ASSERT_NE(tool, nullptr);
  ASSERT_NE(tool->Record()->path, nullptr);
  EXPECT_EQ(tool->Record()->path->GetPointCount(), 4);
  ASSERT_NE(history->Current(), nullptr);
  EXPECT_EQ(history->Current()->nameId, document::UNDO_JOINTED_LINE_SEGMENT);
  Command(512);
  ASSERT_NE(tool->Record()->path, nullptr);
  EXPECT_EQ(tool->Record()->path->GetPointCount(), 3);
  EXPECT_EQ(framework::GetDragState().shapeInProgress, 1);
  testkit::KeyDown(VK_ESCAPE);
  testkit::KeyUp(VK_ESCAPE);
  Settle();
  EXPECT_EQ(framework::GetDragState().shapeInProgress, 0);
  ASSERT_EQ(Symbols(), 1u);
  Command(512);
  EXPECT_EQ(Symbols(), 0u);
}

}  // namespace
}  // namespace tools
