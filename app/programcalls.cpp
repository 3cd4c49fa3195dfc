#include "app/programcalls.h"

#include "app/applicationhandlers.h"
#include "app/busycursor.h"
#include "app/filldialogs.h"
#include "app/importexportdialogs.h"
#include "app/messagedialog.h"
#include "app/program.h"
#include "app/runstate.h"
#include "chrome/help.h"
#include "nativefile/profiledocument.h"
#include "spelling/textwords.h"
#include "text/chainundo.h"
#include "text/typingqueue.h"

namespace app {

ProgramCalls GetProgramCalls() {
  return {foundation::GetUpcalls(),
          document::GetDocumentUpcalls(),
          textengine::GetTextEngineUpcalls(),
          printing::GetPrintingUpcalls(),
          translate::GetTranslateUpcalls(),
          ole::GetOleUpcalls(),
          framework::GetFrameworkUpcalls(),
          dialogs::GetDialogUpcalls(),
          attrdialogs::GetAttrDialogUpcalls(),
          GetAppUpcalls()};
}

ProgramCalls SetProgramCalls(const ProgramCalls& calls) {
  ProgramCalls before;
  before.app = SetAppUpcalls(calls.app);
  before.attrDialogs = attrdialogs::SetAttrDialogUpcalls(calls.attrDialogs);
  before.dialogs = dialogs::SetDialogUpcalls(calls.dialogs);
  before.framework = framework::SetFrameworkUpcalls(calls.framework);
  before.ole = ole::SetOleUpcalls(calls.ole);
  before.translate = translate::SetTranslateUpcalls(calls.translate);
  before.printing = printing::SetPrintingUpcalls(calls.printing);
  before.textEngine = textengine::SetTextEngineUpcalls(calls.textEngine);
  before.document = document::SetDocumentUpcalls(calls.document);
  before.foundation = foundation::SetUpcalls(calls.foundation);
  return before;
}

void AddAppCalls(ProgramCalls& calls, ProgramScope scope) {
  const bool whole = scope == ProgramScope::kWhole;
  // Foundation's: the message box, the busy cursor, the help, the profile's keys, the typing
  // timer.
  if (whole) AddMessageDialogCalls(calls.foundation, calls.dialogs);
  if (whole) AddBusyCursorCall(calls.foundation);
  chrome::AddHelpUpcalls(calls.foundation);
  nativefile::AddProfileValueReader(calls.foundation);
  text::AddTypingTimerCall(calls.foundation);
  // The document model's undo of linked text and its unlinking are the text layer's.
  text::AddTextDocumentCalls(calls.document);
  // The spelling check walks the words of texts with the loaded language (the line breaker's
  // tables are the text engine's own).
  spelling::AddTextWordWalk(calls.textEngine);
  // The application's own: the target printer's fonts, the embedded items' undo, the units,
  // the print queue's menu and close.
  AddApplicationCalls(calls, scope);
  // The translators' status window, text import and messages.
  AddTranslationCalls(calls.translate);
  // The dialogs' placement store.
  AddDialogPlacementCall(calls.dialogs);
  // The attribute dialogs' Color Picker, Gradient - Edit, Palette Manager, floating palette and
  // applying to the selection.
  AddFillDialogCalls(calls.attrDialogs);
}

namespace {

// The tables as app's objects found them, in the program's state.
struct AppCallsKept : framework::CStatePart {
  bool installed = false;
  ProgramCalls before;
};

AppCallsKept& Kept() {
  return RunState<AppCallsKept>(RunPart::kAppCalls);
}

void RemoveAppCalls() {
  if (!Kept().installed) return;
  Kept().installed = false;
  (void)SetProgramCalls(Kept().before);
}

}  // namespace

void StartAppCalls(CExitTable& exits) {
  if (!Kept().installed) {
    Kept().before = GetProgramCalls();
    Kept().installed = true;
  }
  ProgramCalls calls = Kept().before;
  AddAppCalls(calls, Program() ? Program()->Scope() : ProgramScope::kObjects);
  (void)SetProgramCalls(calls);
  exits.Register(&RemoveAppCalls);
}

}  // namespace app
