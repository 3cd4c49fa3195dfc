// How the program's tests start it: as its main does, with the application object's
// instance, an empty command line and a normal window; and the settings a test of the
// frame's windows starts from.
#pragma once

#include <string>

#include "app/application.h"
#include "app/globalobjects.h"
#include "app/mainframe.h"
#include "platform/testkit/testkit.h"
#include "foundation/settings.h"

namespace app {

inline BOOL StartProgramForTests(const std::string& commandLine = "", int show = SW_SHOWNORMAL) {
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

// Messages through the program's own loop, so that its accelerators turn keys into commands.
inline void PumpThroughTheProgram(int limit = 2000) {
  MSG msg;
  for (int i = 0; i < limit && PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE) && msg.message != WM_QUIT;
       ++i)
    GetInkstraApp()->PumpMessage();
}

// Ends what StartProgramForTests began: the main window goes, its quit message is taken off
// the queue, the program exits and the global objects are destroyed.
inline void StopProgramForTests(HWND frame) {
  if (IsWindow(frame)) ::DestroyWindow(frame);
  testkit::PumpMessages();
  MSG quit;
  PeekMessage(&quit, 0, WM_QUIT, WM_QUIT, PM_REMOVE);
  GetInkstraApp()->ExitInstance();
  SetMainFrame(nullptr);
  DestroyGlobalObjects();
}

}  // namespace app
