// The program running with its tools installed, as its main starts it, and a new drawing
// open: the fixture of the tests that drive the tools through the program's own windows.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "app/application.h"
#include "app/documentwindow.h"
#include "app/globalobjects.h"
#include "app/hintwindows.h"
#include "app/mainframe.h"
#include "app/programcalls.h"
#include "app/tests/programstart.h"
#include "chrome/hintmanager.h"
#include "document/groupsymbol.h"
#include "document/page.h"
#include "document/pathshape.h"
#include "document/selection.h"
#include "foundation/settings.h"
#include "foundation/taskregistry.h"
#include "foundation/upcalls.h"
#include "framework/mainwindow.h"
#include "framework/tool.h"
#include "platform/testkit/testkit.h"
#include "printing/backgroundtask.h"
#include "text/fontlist.h"
#include "text/textattrs.h"
#include "tools/programtools.h"
#include "tools/reshapetools.h"

namespace tools {
namespace testing {

using geometry::PointL;

inline int16_t NoMessage(const char*, int16_t, uint16_t, HWND) {
  return IDOK;
}

class RunningProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    testkit::FreshHome();
    // The help the Help buttons open is the program's own help folder, not whatever the build
    // happened to put beside the program.
    foundation::WriteSettingsString(foundation::ProductSettings(), "Inkstra 4.1", "Help",
                                    "C:\\HELP");
    std::filesystem::create_directories(testkit::DriveC("HELP"));
    ASSERT_TRUE(testkit::WriteHostFile(testkit::DriveC("HELP/ik41.hlp"), "help"));
    ASSERT_TRUE(testkit::WriteHostFile(testkit::DriveC("HELP/glyphaid.hlp"), "help"));
    // The current text attributes and the faces recalled are the program's for the whole run
    // of the tests: each test starts with them as a fresh program does.
    text::ResetTextAttributeContexts();
    text::FontRecallList().Clear();
    app::StartQuietlyForTests(false);
    foundation::Upcalls calls = foundation::GetUpcalls();
    calls.messageBox = &NoMessage;
    m_upcalls = std::make_unique<foundation::CScopedUpcalls>(calls);
    foundation::CreateTaskRegistry(m_registry);
    BuildProgramObjects();
    ASSERT_TRUE(app::StartProgramForTests());
    ASSERT_TRUE(app::GetMainFrame());
    frame = app::GetMainFrame()->m_hWnd;
    Settle();
    // The hint window would stand over the drawing the tests click in and look at: off, as
    // View > Hint Line > Off turns it off.
    Command(app::CMD_HINTLINE_OFF);
    // Nor do button hints' tips come up over the controls a test clicks after another.
    if (chrome::CHintManager* hints = chrome::GetHintManager();
        hints && hints->EnableFloatingHints(3))
      Command(app::CMD_BUTTON_HINTS);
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
  // The program's objects, with the tools installed before the maps that reach them, as the
  // program's main builds them; a test of the whole program builds its other parts too.
  virtual void BuildProgramObjects() {
    app::ConstructGlobalObjects();
    InstallProgramTools();
    // The tools' calls up, as the program's start installs them; the program object's end puts
    // the tables back.
    app::ProgramCalls calls = app::GetProgramCalls();
    AddProgramToolCalls(calls.app, calls.framework, calls.ole);
    (void)app::SetProgramCalls(calls);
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
  void AddSelectedPath(std::vector<PointL> points = {
                           {200, 200}, {1200, 200}, {1200, 1200}, {200, 1200}}) {
    framework::CToolView* view = framework::GetActiveToolView();
    auto* path = new document::CPathShape(0, points.data(), int32_t(points.size()), 0);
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
  HWND frame = 0;
  std::unique_ptr<foundation::CScopedUpcalls> m_upcalls;
  std::unique_ptr<foundation::TaskRegistry> m_registry;
};

}  // namespace testing
}  // namespace tools
