// The reshape tools in the running program: the toolbox pane's button makes Point Reshape current
// on the selected path, the reshape ribbon shows under the toolbox with its buttons enabled
// as the tool answers, Select All selects points (its hint says so), the ribbon's commands
// change the drawing as one undo step each, and another tool takes the ribbon away again.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/application.h"
#include "app/documentwindow.h"
#include "app/globalobjects.h"
#include "app/mainframe.h"
#include "app/tests/programstart.h"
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
#include "app/editcommands.h"
#include "tools/creationtool.h"
#include "tools/programtools.h"
#include "tools/reshaperibbon.h"
#include "tools/reshapetools.h"

namespace tools {
namespace {

using geometry::PointL;

int16_t NoMessage(const char*, int16_t, uint16_t, HWND) {
  return IDOK;
}

class ReshapeProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    testkit::FreshHome();
    app::StartQuietlyForTests(false);
    foundation::Upcalls calls = foundation::GetUpcalls();
    calls.messageBox = &NoMessage;
    m_upcalls = std::make_unique<foundation::CScopedUpcalls>(calls);
    foundation::CreateTaskRegistry(m_registry);
    app::ConstructGlobalObjects();
    // As the program's main does: the tools before the maps that reach them.
    InstallProgramTools();
    ASSERT_TRUE(app::StartProgramForTests());
    ASSERT_TRUE(app::GetMainFrame());
    frame = app::GetMainFrame()->m_hWnd;
    Settle();
    Command(277);
    ASSERT_NE(framework::GetActiveToolView(), nullptr);
  }
  void TearDown() override {
    for (app::CMDIChildFrame* w : app::DocumentWindowList()) {
      if (w->Document()) w->Document()->SetModified(0);
      w->Close(0);
    }
    Settle();
    framework::SetCurrentTool(nullptr);
    RemoveProgramTools();
    if (IsWindow(frame)) ::DestroyWindow(frame);
    testkit::PumpMessages();
    MSG quit;
    PeekMessage(&quit, 0, WM_QUIT, WM_QUIT, PM_REMOVE);
    app::GetInkstraApp()->ExitInstance();
    app::SetMainFrame(nullptr);
    app::DestroyGlobalObjects();
    foundation::DestroyTaskRegistry(m_registry);
    m_upcalls.reset();
    CWnd::DeleteTempMap();
    ResetReshapeState();
  }
  static void Settle() {
    for (int i = 0; i < 50; ++i) {
      testkit::PumpMessages();
      if (!printing::RunBackgroundTasks() && !testkit::PumpMessages()) break;
    }
  }
  void Command(uint16_t id) {
    SendMessage(frame, WM_COMMAND, id, MAKELONG(0, 1));
    Settle();
  }
  // A press and release on a control, as the user clicks it.
  static void ClickControl(HWND control) {
    ASSERT_TRUE(control);
    RECT r;
    GetWindowRect(control, &r);
    testkit::Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    Settle();
  }
  // A path in the active view's layer, selected alone.
  void AddSelectedPath() {
    framework::CToolView* view = framework::GetActiveToolView();
    const PointL points[] = {{200, 200}, {1200, 200}, {1200, 1200}, {200, 1200}};
    auto* path = new document::CPathShape(0, points, 4, 0);
    auto* symbol = foundation::TryNewShared<document::CGroupSymbol>(path);
    foundation::SharedRef<document::CSymbol> hold(symbol);
    document::SymbolList& list = view->CurrentLayer()->Symbols();
    document::SymbolNode* node = list.InsertSharedInList(nullptr, symbol);
    uint16_t layer = 0;
    document::CPage* page = view->Page();
    while (page && layer < page->LayerCount() && page->LayerAt(layer) != view->CurrentLayer()) {
      ++layer;
    }
    view->selection.Clear();
    view->selection.SelectNode(layer, list, node);
    view->selection.Commit();
    // As a selection made with the mouse: the frame's controls follow it.
    foundation::SelectionStateContext().NotifyChange(nullptr);
    Settle();
  }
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

  HWND frame = 0;
  std::unique_ptr<foundation::CScopedUpcalls> m_upcalls;
  std::unique_ptr<foundation::TaskRegistry> m_registry;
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
  EXPECT_EQ(QMGETHELPHINT(frame, app::EDIT_SELECT_ALL), DWORD(MAKELONG(kSelectAllHelp, kSelectAllHint)));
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
