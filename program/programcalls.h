// What a running program has wired: the one place that installs every table of calls up, of
// every layer, with the handlers of the program's parts. The program object's start runs it
// once, after its modules are built, and its end puts every table back as it was.
#pragma once

#include "app/globalobjects.h"
#include "app/program.h"

namespace program {

// Fills every table of calls up with the program's handlers and installs each table once.
// The scope says which of them the program runs: the whole program's message box, drawing
// units, busy cursor and print queue calls only when it is the whole program.
void InstallProgramCalls(app::ProgramScope scope);

// The program's part that runs InstallProgramCalls after every module (with the program
// object's scope), and at the program's end, before any module's exit, puts the tables back
// as they were before it.
void StartProgramCalls(app::CExitTable& exits);

}  // namespace program
