// The editor program: the words of its command line become the application's
// command line, and the application runs until its main window is gone.
#include <cstdio>

#include "app/application.h"
#include "platform/classlib/winapp.h"
#include "platform/display.h"
#include "tools/programtools.h"
#include "ui/catalog/catalogmanager.h"
#include "ui/ole/olecommand.h"
#include "ui/printing/printwindows.h"
#include "ui/showmedia/slideshowcommands.h"
#include "ui/spelling/spellingdialogs.h"

int main(int argc, char** argv) {
  if (platform::DisplayIsHeadless())
    std::fprintf(stderr,
                 "inkstra: running headless, nothing is shown (set DISPLAY, or start it under "
                 "xvfb-run, to see the window)\n");
  // The tools' buttons are bound before the application builds the maps that reach them.
  tools::InstallProgramTools();
  // The print status, the separation command and the file progress windows.
  printing::InstallPrintingWindows(AfxGetInstanceHandle());
  // The object commands of the Edit menu.
  ole::InstallOleCommands();
  // The Spelling dialog takes the spelling command over from the check without a dialog.
  spelling::InstallSpellingDialogs();
  // The slide sorter, the Page Manager ribbon's slide commands and Create Standalone.
  showmedia::InstallSlideShowCommands();
  // File > ClipArt: the catalog manager and its window.
  catalog::InstallCatalogManager();
  const int code = app::RunInkstra(AfxBuildCommandLine(argc, argv), SW_SHOWNORMAL);
  catalog::RemoveCatalogManager();
  showmedia::RemoveSlideShowCommands();
  spelling::RemoveSpellingDialogs();
  ole::RemoveOleCommands();
  printing::RemovePrintingWindows();
  tools::RemoveProgramTools();
  return code;
}
