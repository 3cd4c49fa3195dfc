// How the program's tests start it: as its main does, with the application object's
// instance, an empty command line and a normal window; and the settings a test of the
// frame's windows starts from.
#pragma once

#include <string>

#include "app/application.h"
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

}  // namespace app
