#include "program/programcalls.h"

#include "app/programcalls.h"
#include "app/runstate.h"
#include "catalog/upcalls.h"
#include "tools/programtools.h"
#include "tools/upcalls.h"
#include "ui/catalog/catalogmanager.h"
#include "ui/ole/olecommand.h"
#include "ui/printing/printwindows.h"
#include "ui/showmedia/slideshowcommands.h"
#include "ui/spelling/spellingdialogs.h"

namespace program {

namespace {

// The tables as the program's start found them, in the program's state.
struct ProgramCallsKept : framework::CStatePart {
  bool installed = false;
  app::ProgramCalls below;
  tools::ToolUpcalls tools;
  catalog::CatalogUpcalls catalog;
};

ProgramCallsKept& Kept() {
  return app::RunState<ProgramCallsKept>(app::RunPart::kProgramCalls);
}

void RemoveProgramCalls() {
  ProgramCallsKept& kept = Kept();
  if (!kept.installed) return;
  kept.installed = false;
  (void)catalog::SetCatalogUpcalls(kept.catalog);
  (void)tools::SetToolUpcalls(kept.tools);
  (void)app::SetProgramCalls(kept.below);
}

}  // namespace

void StartProgramCalls(app::CExitTable& exits) {
  const app::CProgram* running = app::Program();
  InstallProgramCalls(running ? running->Scope() : app::ProgramScope::kObjects);
  exits.Register(&RemoveProgramCalls);
}

void InstallProgramCalls(app::ProgramScope scope) {
  ProgramCallsKept& kept = Kept();
  if (!kept.installed) {
    kept.below = app::GetProgramCalls();
    kept.tools = tools::GetToolUpcalls();
    kept.catalog = catalog::GetCatalogUpcalls();
    kept.installed = true;
  }
  app::ProgramCalls calls = kept.below;

  // App's and those of the libraries below it that app starts (app/programcalls.cpp): the
  // message box, the busy cursor, help, the profile's keys, the typing timer, linked text, the
  // word walk, the target printer's fonts, the embedded items' undo, the units, the print
  // queue's menu and close, the translators' windows, the dialogs' placement, the attribute
  // dialogs.
  app::AddAppCalls(calls, scope);
  // The Print Status window, the gauge and the separation program.
  printing::AddPrintingWindowCalls(calls.printing);
  // The tools: the ruler and guide drags, text put in at the caret of the edited text.
  tools::AddProgramToolCalls(calls.app, calls.framework, calls.ole);
  // The slide show: the sorter's area and ribbon, the slides' undo.
  showmedia::AddSlideShowCalls(calls.app, calls.document);
  // The object commands: Paste Special, its format dialog, the links of an opened drawing, the
  // windows an edited image comes back to.
  ole::AddOleCommandCalls(calls.app, calls.ole);
  (void)app::SetProgramCalls(calls);

  // The tools' table: the Spelling dialog's side of the check.
  tools::ToolUpcalls toolCalls = kept.tools;
  spelling::AddSpellingDialogCalls(toolCalls);
  (void)tools::SetToolUpcalls(toolCalls);

  // The catalog's: its messages in the program's message box under its caption.
  catalog::CatalogUpcalls catalogCalls = kept.catalog;
  catalog::AddCatalogManagerCalls(catalogCalls);
  (void)catalog::SetCatalogUpcalls(catalogCalls);
}

}  // namespace program
