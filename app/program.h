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

// The steps the whole program takes before app's modules: the program's messages and calls up,
// the PostScript device, the message dialogs, the task registry with the drawing files'
// handlers, the busy cursor.
std::span<const ModuleInitialiser> ProgramStartupSteps();

}  // namespace app
