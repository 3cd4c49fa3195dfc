#include "dialogs/dialogcommands.h"

#include "dialogs/runstate.h"
#include "foundation/upcalls.h"
#include "quilmar.h"

namespace dialogs {

using framework::EVT_EXECUTE;
using framework::EVT_QUERY;

namespace {

// What this file keeps for the run, in the program's state.
struct DialogCommandsKept : framework::CStatePart {
  CHelpButtonCommand* help = nullptr;
  CEndDialogCommand* end = nullptr;
};

DialogCommandsKept& Kept() {
  return RunState<DialogCommandsKept>(RunPart::kDialogCommands);
}

// The dialog that holds a control: its first ancestor with the pop-up style.
HWND DialogOf(HWND control) {
  for (HWND w = control ? GetParent(control) : 0; w; w = GetParent(w))
    if (DWORD(GetWindowLong(w, GWL_STYLE)) & WS_POPUP) return w;
  return 0;
}

}  // namespace

int16_t CEndDialogCommand::HandleEvent(uint16_t id, uint16_t code, CWnd*,
                                       framework::CEventRouter* sender) {
  if (code == EVT_QUERY) return 1;
  if (code != EVT_EXECUTE || !sender) return 0;
  sender->Close(int16_t(id));
  return 1;
}

int16_t CHelpButtonCommand::HandleEvent(uint16_t, uint16_t code, CWnd* control,
                                        framework::CEventRouter*) {
  if (code != EVT_EXECUTE || !control) return 0;
  // The dialog's own help value; the program's help shows its topic.
  if (HWND dialog = DialogOf(control->m_hWnd)) {
    uint16_t topic = LOWORD(QMGETHELPHINT(dialog, 0));
    foundation::GetUpcalls().showHelp(dialog, HELP_CONTEXT, topic);
  }
  return 1;
}

CHelpButtonCommand* GetHelpButtonCommand() {
  return Kept().help;
}

CEndDialogCommand* GetEndDialogCommand() {
  return Kept().end;
}

void SetDialogCommands(CHelpButtonCommand* help, CEndDialogCommand* end) {
  Kept().help = help;
  Kept().end = end;
}

}  // namespace dialogs
