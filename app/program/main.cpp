// The editor program: the words of its command line become the application's
// command line, and the program object, with the parts above app, runs until its
// main window is gone or the session ends.
#include <cstdio>

#include "app/application.h"
#include "platform/classlib/winapp.h"
#include "platform/display.h"
#include "platform/unattended.h"
#include "program/programparts.h"

int main(int argc, char** argv) {
  if (platform::DisplayIsHeadless())
    std::fprintf(stderr,
                 "inkstra: running headless, nothing is shown (set DISPLAY, or start it under "
                 "xvfb-run, to see the window)\n");
  // Headless nobody answers a message: each takes its default answer and is written on
  // standard error, so that a run from a script ("inkstra /p ...") never waits.
  platform::SetUnattendedMessageBoxes("inkstra");
  return app::RunInkstra(AfxBuildCommandLine(argc, argv), SW_SHOWNORMAL, program::ProgramParts());
}
