// How the program's tests start it: as its main does, with the application object's
// instance, an empty command line and a normal window; and the settings a test of the
// frame's windows starts from.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/application.h"
#include "app/documentwindow.h"
#include "app/drawview.h"
#include "app/globalobjects.h"
#include "app/mainframe.h"
#include "foundation/filelib.h"
#include "foundation/format.h"
#include "foundation/settings.h"
#include "foundation/taskregistry.h"
#include "framework/tool.h"
#include "imaging/colorpalette.h"
#include "nativefile/profiledocument.h"
#include "platform/testkit/testkit.h"
#include "printing/backgroundtask.h"

namespace app {

// A fresh home gets a profile in which the floating palette was closed, so that the windows
// a test looks at stand as they are without it; a profile the test put there stays as it is.
// A start without a task registry (one that opens no drawing) keeps the empty profile.
inline void SeedProfileForTests() {
  if (!foundation::GetTaskRegistry()) return;
  const std::string path = nativefile::ProfileDirectory() + nativefile::ConfiguredProfileName();
  if (foundation::FileExists(path.c_str()) != 0) return;
  nativefile::CProfileDocument profile;
  if (!nativefile::CreateDefaultProfileDocument(path.c_str(), profile)) return;
  (void)nativefile::WriteSettingValue(104, 1032, 0, profile);
  (void)nativefile::SaveProfileDocument(profile, imaging::CColorPalette());
}

inline BOOL StartProgramForTests(const std::string& commandLine = "", int show = SW_SHOWNORMAL) {
  // Each start begins with an empty clipboard, as a new session does: what an earlier test
  // copied stays there after its program ended.
  if (OpenClipboard(0)) {
    EmptyClipboard();
    CloseClipboard();
  }
  // The program's string table for its messages and menu texts, as its start sets it.
  foundation::SetMessageModule(AfxGetInstanceHandle());
  SeedProfileForTests();
  CInkstraApp& app = *GetInkstraApp();
  app.m_hInstance = AfxGetInstanceHandle();
  app.m_lpCmdLine = commandLine;
  app.m_nCmdShow = show;
  return app.InitInstance();
}

// No notice of the first start and, unless the test wants one, no untitled drawing over the
// main window's area.
inline void StartQuietlyForTests(bool withUntitledDrawing) {
  foundation::WriteSettingsString(foundation::ProductSettings(), "Inkstra", "Warning", "1");
  if (!withUntitledDrawing)
    foundation::WriteSettingsString(foundation::ProductSettings(), "Preferences",
                                    "SuppressNewOnStartup", "1");
}

// Paints, background tasks and posted messages run out.
inline void SettleForTests() {
  for (int i = 0; i < 50; ++i) {
    testkit::PumpMessages();
    if (!printing::RunBackgroundTasks() && !testkit::PumpMessages()) break;
  }
}

// Messages through the program's own loop, so that its accelerators turn keys into commands.
inline void PumpThroughTheProgram(int limit = 2000) {
  MSG msg;
  for (int i = 0; i < limit && PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE) && msg.message != WM_QUIT;
       ++i)
    GetInkstraApp()->PumpMessage();
}

// The application's own loop body, so that its accelerators see the keys; then whatever the
// messages started runs out.
inline void PumpThroughTheApplicationForTests() {
  PumpThroughTheProgram(1000);
  SettleForTests();
}

// The end of a started program: its drawing windows closed without questions, no current
// tool, the main window gone, the application ended and the global objects destroyed.
inline void StopProgramForTests(HWND frame) {
  for (CMDIChildFrame* w : DocumentWindowList()) {
    if (w->Document()) w->Document()->SetModified(0);
    w->Close(0);
  }
  SettleForTests();
  framework::SetCurrentTool(nullptr);
  if (IsWindow(frame)) ::DestroyWindow(frame);
  testkit::PumpMessages();
  MSG quit;
  PeekMessage(&quit, 0, WM_QUIT, WM_QUIT, PM_REMOVE);
  GetInkstraApp()->ExitInstance();
  SetMainFrame(nullptr);
  DestroyGlobalObjects();
}

// A test of the started program: a fresh home without the first start's notice or an untitled
// drawing, the task registry the drawing files need, the global objects and the program
// started; the program stopped and the registry gone after the test. A fixture that adds to
// SetUp calls this one first and returns on a fatal failure.
class StartedProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testkit::FreshHome();
    StartQuietlyForTests(false);
    foundation::CreateTaskRegistry(m_registry);
    ConstructGlobalObjects();
    ASSERT_TRUE(StartProgramForTests());
    ASSERT_TRUE(GetMainFrame());
    frame = GetMainFrame()->m_hWnd;
  }
  void TearDown() override {
    StopProgramForTests(frame);
    foundation::DestroyTaskRegistry(m_registry);
  }

  HWND frame = 0;
  std::unique_ptr<foundation::TaskRegistry> m_registry;
};

// The started program with one new drawing window; view is its drawing view.
class NewDrawingTest : public StartedProgramTest {
 protected:
  void SetUp() override {
    StartedProgramTest::SetUp();
    if (HasFatalFailure()) return;
    SendMessage(frame, WM_COMMAND, kNewCommandId, 0);
    SettleForTests();
    ASSERT_EQ(DocumentWindowList().size(), 1u);
    view = &DocumentWindowList().front()->View();
  }
  void TearDown() override {
    StartedProgramTest::TearDown();
    CWnd::DeleteTempMap();
  }

  CDrawView* view = nullptr;
};

}  // namespace app
