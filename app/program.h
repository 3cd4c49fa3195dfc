// The program object: everything the running editor keeps. One constructor builds the
// program's modules in the order of their positions (app's list in app/programmodules.cpp,
// with the parts of the libraries above app joining it at theirs), and the destructor runs
// their exits in reverse, puts the tables of calls up back as they were before the modules
// (app/programcalls.h), then ends what dialogs, app and tools keep for the run
// (framework/programstate.h), all before the process ends. The program's own exit path is
// its end: after the message loop, and when the session ends under it (a signal, the X
// server gone, WM_ENDSESSION), the process then exiting with status 0.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "app/globalobjects.h"
#include "app/programcalls.h"

namespace app {

// How much of the program an object runs: the whole program, as the editor runs (its start-up
// calls, message dialogs, task registry and busy cursor before the modules, and at its end
// the libraries' states ended too), or the modules' objects alone, as tests build them beside
// what they set up themselves.
enum class ProgramScope : uint8_t { kObjects, kWhole };

class CProgram {
 public:
  CProgram(std::span<const ModuleInitialiser> parts, ProgramScope scope);
  ~CProgram();
  CProgram(const CProgram&) = delete;
  CProgram& operator=(const CProgram&) = delete;

  ProgramScope Scope() const { return m_scope; }
  // The modules in the order they were built.
  std::span<const ModuleInitialiser> Modules() const { return m_modules; }
  const CExitTable& Exits() const { return m_exits; }

 private:
  ProgramScope m_scope;
  // The tables of calls up as they were before the modules installed theirs.
  ProgramCalls m_callsBefore;
  std::vector<ModuleInitialiser> m_modules;
  CExitTable m_exits;
};

// The program object, null while none is built.
CProgram* Program();
// Builds the program object, ending the one built before; and ends it.
CProgram& StartProgram(std::span<const ModuleInitialiser> parts, ProgramScope scope);
void EndProgram();

// The steps the whole program takes before app's modules: the program's messages, the
// PostScript device, the task registry with the drawing files' handlers, the busy cursor.
std::span<const ModuleInitialiser> ProgramStartupSteps();

// Serves the application's own calls up (the target printer's font list, the embedded items'
// undo, and for the whole program the drawing units, the print queue's menu and close) in the
// tables the program's start installs (program/programcalls.cpp).
void AddApplicationCalls(ProgramCalls& calls, ProgramScope scope);

// Fills the tables with the handlers of app and of the libraries below it that app starts
// (the message box, help, the profile's keys, linked text, the word walk, the translators'
// windows, the dialogs' placement, the attribute dialogs), as the program's start installs
// them; the scope as for InstallProgramCalls (program/programcalls.h).
void AddAppCalls(ProgramCalls& calls, ProgramScope scope);

// The module that installs app's part of the calls alone (AddAppCalls), for the program
// object of app's objects without the parts above app (ConstructGlobalObjects); its exit puts
// the tables back.
void StartAppCalls(CExitTable& exits);

}  // namespace app
