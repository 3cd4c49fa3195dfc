#include "app/program.h"

#include <algorithm>

#include "app/application.h"
#include "app/commandmaps.h"
#include "app/runstate.h"
#include "chrome/readoutoptions.h"
#include "framework/mainwindow.h"
#include "framework/programstate.h"
#include "platform/display.h"

namespace app {

namespace {

// What this file keeps for the run, in the program's state.
struct ProgramKept : framework::CStatePart {
  CProgram* program = nullptr;
  // Set while the program object ends, so that a session's end meanwhile only exits.
  bool ending = false;
};

ProgramKept& Kept() {
  return RunState<ProgramKept>(RunPart::kProgram);
}

// The session ended under the running program (its frame's shut-down ran at WM_ENDSESSION): it
// ends as after its message loop, wherever it was, and the platform then exits. The windows go
// first, then the application's exit runs, then the program object ends. A herald still up
// (the session ended during the start) goes without its closing, which would wait out its
// notices and show the first start's notice.
void EndForSession() {
  if (Kept().ending) return;
  CHeraldDialog* herald = GetHeraldDialog();
  SetHeraldDialog(nullptr);
  std::vector<HWND> windows;
  if (HWND main = framework::GetMainWindow()) windows.push_back(main);
  for (HWND h = GetTopWindow(0); h; h = GetWindow(h, GW_HWNDNEXT)) windows.push_back(h);
  for (HWND h : windows)
    if (IsWindow(h)) DestroyWindow(h);
  delete herald;
  if (CInkstraApp* application = GetInkstraApp()) application->ExitInstance();
  EndProgram();
}

}  // namespace

CProgram::CProgram(std::span<const ModuleInitialiser> parts, ProgramScope scope)
    : m_scope(scope), m_callsBefore(GetProgramCalls()) {
  if (scope == ProgramScope::kWhole)
    m_modules.assign(ProgramStartupSteps().begin(), ProgramStartupSteps().end());
  m_modules.insert(m_modules.end(), parts.begin(), parts.end());
  m_modules.insert(m_modules.end(), ProgramModules().begin(), ProgramModules().end());
  std::stable_sort(m_modules.begin(), m_modules.end(),
                   [](const ModuleInitialiser& a, const ModuleInitialiser& b) {
                     return a.position < b.position;
                   });
  Kept().program = this;
  RunModuleInitialisers(m_modules, m_exits);
  if (scope == ProgramScope::kWhole) platform::SetSessionExitHandler(&EndForSession);
}

CProgram::~CProgram() {
  Kept().ending = true;
  if (m_scope == ProgramScope::kWhole) platform::SetSessionExitHandler(nullptr);
  m_exits.RunInReverse();
  ResetCommandMaps();
  // The coordinate readout's options menu goes back to the platform while it is there.
  chrome::ReadoutOptions().Reset();
  (void)SetProgramCalls(m_callsBefore);
  Kept().program = nullptr;
  Kept().ending = false;
  // What the libraries keep for the run goes with the program, the highest library first.
  if (m_scope == ProgramScope::kWhole) framework::EndLibraryStates();
}

CProgram* Program() {
  return Kept().program;
}

CProgram& StartProgram(std::span<const ModuleInitialiser> parts, ProgramScope scope) {
  EndProgram();
  return *new CProgram(parts, scope);
}

void EndProgram() {
  delete Program();
}

void ConstructGlobalObjects() {
  // App's objects alone serve app's part of the calls up, as the program's start would.
  static constexpr ModuleInitialiser kAppCalls[] = {{250, "application calls up", &StartAppCalls}};
  (void)StartProgram(kAppCalls, ProgramScope::kObjects);
}

void DestroyGlobalObjects() {
  EndProgram();
}

}  // namespace app
