// The reshape tools in the running program: the toolbox pane's button makes Point Reshape current
// on the selected path, the reshape ribbon shows under the toolbox with its buttons enabled
// as the tool answers, Select All selects points (its hint says so), the ribbon's commands
// change the drawing as one undo step each, and another tool takes the ribbon away again; a
// point dragged in the drawing window repaints nothing until the release commits it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/application.h"
#include "app/documentwindow.h"
#include "app/editcommands.h"
#include "app/globalobjects.h"
#include "app/mainframe.h"
#include "app/tests/programstart.h"
#include "buildpaths/testpaths.h"
#include "dialogs/commandpanel.h"
#include "document/groupsymbol.h"
#include "document/page.h"
#include "document/pathshape.h"
#include "document/selection.h"
#include "document/undohistory.h"
#include "foundation/taskregistry.h"
#include "foundation/upcalls.h"
#include "framework/mainwindow.h"
#include "framework/tool.h"
#include "geometry/pathruns.h"
#include "platform/testkit/testkit.h"
#include "printing/backgroundtask.h"
#include "quilmar.h"
#include "tools/creationtool.h"
#include "tools/programtools.h"
#include "tools/reshaperibbon.h"
#include "tools/reshapetools.h"
#include "tools/tests/runningprogram.h"

namespace tools {
namespace {

using geometry::PointL;

using testing::RunningProgram;

class ReshapeProgram : public RunningProgram {
 protected:
  const document::CPathShape* SelectedPath() {
    framework::CToolView* view = framework::GetActiveToolView();
    const document::CShape* shape =
        document::GetShapeOfShapeSymbol(GetSingleSelectedSymbol(&view->selection));
    return shape ? shape->AsPath() : nullptr;
  }
  static HWND Ribbon() {
    CReshapeRibbon* ribbon = GetReshapeRibbon();
    return ribbon ? ribbon->m_hWnd : HWND(0);
  }
};

TEST_F(ReshapeProgram, TheToolboxButtonShowsTheRibbonAndTheRibbonReshapesWithUndo) {
  AddSelectedPath();
  EXPECT_EQ(HIWORD(QMGETHELPHINT(frame, app::EDIT_SELECT_ALL)), kSelectAllHint);
  // The toolbox's "Point Rsh" pane, as Preferences > Toolbox puts it there.
  dialogs::CCommandPanel* panel = app::GetMainFrame()->CommandPanel();
  ASSERT_NE(panel, nullptr);
  const int16_t position = panel->OpenPanelPane(CMD_POINT_RESHAPE);
  ASSERT_GE(position, 0);
  ASSERT_LT(position, dialogs::kPaneRowCount);
  Settle();
  ClickControl(GetDlgItem(panel->PaneWindow(size_t(position)), CMD_POINT_RESHAPE));
  auto* tool = dynamic_cast<CReshapeTool*>(framework::GetCurrentTool());
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(tool->IsPointReshape(), 1);
  ASSERT_TRUE(Ribbon());
  EXPECT_TRUE(IsWindowVisible(Ribbon()));
  EXPECT_EQ(QMGETHELPHINT(frame, app::EDIT_SELECT_ALL),
            DWORD(MAKELONG(kSelectAllPointsHelp, kSelectAllPointsHint)));
  EXPECT_EQ(QMGETHELPHINT(Ribbon(), app::EDIT_SELECT_ALL),
            DWORD(MAKELONG(kSelectAllPointsHelp, kSelectAllPointsHint)));
  // No point selected: the point types are off; Join is on for the open path.
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(Ribbon(), CMD_CORNER)));
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(Ribbon(), CMD_JOIN_POINTS)));
  ClickControl(GetDlgItem(Ribbon(), app::EDIT_SELECT_ALL));
  EXPECT_EQ(GetReshapeState().selectedCount, 4);
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(Ribbon(), CMD_SYMMETRICAL)));
  // Point Reshape offers no cusps.
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(Ribbon(), CMD_UNLOCKED_CUSP)));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(Ribbon(), CMD_LOCKED_CUSP)));
  ClickControl(GetDlgItem(Ribbon(), CMD_SYMMETRICAL));
  ASSERT_NE(SelectedPath(), nullptr);
  EXPECT_EQ(SelectedPath()->GetPointCount(), 10);
  document::CUndoManager* history = document::GetActiveHistory();
  ASSERT_NE(history, nullptr);
  ASSERT_NE(history->Current(), nullptr);
  EXPECT_EQ(history->Current()->nameId, kUndoReshapeTextId);
  // Edit > Undo takes the step back, and the marks follow.
  Command(512);
  ASSERT_NE(SelectedPath(), nullptr);
  EXPECT_EQ(SelectedPath()->GetPointCount(), 4);
  EXPECT_EQ(framework::GlobalMarkList().Count(), 5);
  // Join closes the path.
  ClickControl(GetDlgItem(Ribbon(), CMD_JOIN_POINTS));
  ASSERT_NE(SelectedPath(), nullptr);
  EXPECT_TRUE(SelectedPath()->HasClosedMark());
  // Add Point is a tool button: it is pressed while its tool is current.
  ClickControl(GetDlgItem(Ribbon(), CMD_ADD_POINT));
  EXPECT_EQ(framework::GetCurrentTool(), PointEditTool(CMD_ADD_POINT));
  EXPECT_TRUE(Ribbon());
  EXPECT_NE(SendMessage(GetDlgItem(Ribbon(), CMD_ADD_POINT), BM_GETSTATE, 0, 0) & 0x4, 0);
  ClickControl(GetDlgItem(Ribbon(), CMD_ADD_POINT));
  EXPECT_EQ(framework::GetCurrentTool(), tool);
  // Another tool (the "Box Diag" command): the ribbon goes and Select All selects symbols
  // again.
  Command(1291);
  EXPECT_NE(framework::GetCurrentTool(), tool);
  EXPECT_FALSE(Ribbon());
  // No point marks stay behind (the new tool's own marks may follow).
  for (uint16_t i = 0; i < framework::GlobalMarkList().Count(); ++i) {
    EXPECT_NE(framework::GlobalMarkList().Kind(i), RMARK_SEPARATOR);
  }
  EXPECT_EQ(QMGETHELPHINT(frame, app::EDIT_SELECT_ALL),
            DWORD(MAKELONG(kSelectAllHelp, kSelectAllHint)));
}

TEST_F(ReshapeProgram, APointDragInTheDrawingWindowRepaintsNothingUntilItEnds) {
  framework::CToolView* view = framework::GetActiveToolView();
  const HWND window = view->Window();
  // The drawing's points under three places of the window, from the pointer.
  auto at = [window](int x, int y) {
    const POINT s = testkit::ClientPoint(window, x, y);
    testkit::MouseMove(s.x, s.y);
    Settle();
    return framework::Tracking().trackPoint.document;
  };
  const PointL left = at(100, 100), corner = at(200, 100);
  AddSelectedPath({left, corner, at(200, 200)});
  Command(CMD_POINT_RESHAPE);
  ASSERT_NE(dynamic_cast<CReshapeTool*>(framework::GetCurrentTool()), nullptr);
  // The ribbon may have moved the window's drawing: the corner's place found again.
  const int32_t unitsPerPixel = (corner.x - left.x) / 100;
  ASSERT_GT(unitsPerPixel, 0);
  const PointL now = at(200, 100);
  const int cx = 200 + (corner.x - now.x) / unitsPerPixel;
  const int cy = 100 + (corner.y - now.y) / unitsPerPixel;
  // The mouse messages alone, so that a repaint the drag asked for would still be pending.
  auto moveTo = [window](int x, int y) {
    const POINT s = testkit::ClientPoint(window, x, y);
    testkit::MouseMove(s.x, s.y);
    MSG msg;
    while (PeekMessage(&msg, 0, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) DispatchMessage(&msg);
    EXPECT_FALSE(GetUpdateRect(window, nullptr, FALSE)) << x << "," << y;
  };
  const POINT p = testkit::ClientPoint(window, cx, cy);
  testkit::MouseMove(p.x - 8, p.y + 8);
  Settle();
  testkit::MouseMove(p.x, p.y);
  Settle();
  testkit::MouseDown(p.x, p.y, 0);
  Settle();
  moveTo(cx + 10, cy + 12);
  moveTo(cx + 40, cy + 30);
  EXPECT_EQ(GetReshapeState().marksOffForDrag, 1);
  const PointL to = framework::Tracking().trackPoint.document;
  testkit::MouseUp(p.x + 40, p.y + 30, 0);
  Settle();
  EXPECT_EQ(GetReshapeState().marksOffForDrag, 0);
  ASSERT_NE(SelectedPath(), nullptr);
  EXPECT_EQ(SelectedPath()->GetPoint(1), to);
  document::CUndoManager* history = document::GetActiveHistory();
  ASSERT_NE(history, nullptr);
  ASSERT_NE(history->Current(), nullptr);
  EXPECT_EQ(history->Current()->nameId, kUndoReshapeTextId);
  Command(512);
  ASSERT_NE(SelectedPath(), nullptr);
  EXPECT_EQ(SelectedPath()->GetPoint(1), corner);
}

TEST_F(ReshapeProgram, TheRibbonLooksAsItShould) {
  AddSelectedPath();
  Command(CMD_CURVE_RESHAPE);
  ASSERT_TRUE(Ribbon());
  ClickControl(GetDlgItem(Ribbon(), app::EDIT_SELECT_ALL));
  RECT r;
  GetWindowRect(Ribbon(), &r);
  EXPECT_EQ(testkit::CompareWithReference(testkit::ScreenArea(r), std::string(INKSTRA_TEST_DATA) +
                                                                      "/tools/reshaperibbon.png"),
            "");
}

}  // namespace
}  // namespace tools
