#include "app/linedialogs.h"

#include "app/globalobjects.h"
#include "app/runstate.h"
#include "attrdialogs/linedialog.h"

namespace app {

namespace {

// What this file keeps for the run, in the program's state.
struct LineDialogsKept : framework::CStatePart {
  CGlobal<attrdialogs::CLineDialog> lineDialog;
};

LineDialogsKept& Kept() {
  return RunState<LineDialogsKept>(RunPart::kLineDialogs);
}

void DestroyLineDialog() {
  Kept().lineDialog.Destroy();
}

}  // namespace

int16_t OpenLineDialogOn(int16_t page) {
  attrdialogs::CLineDialog* dialog = attrdialogs::GetLineDialog();
  return dialog ? dialog->OpenOn(page) : 0;
}

void ConstructLineDialog(CExitTable& exits) {
  Kept().lineDialog.Construct();
  exits.Register(&DestroyLineDialog);
}

}  // namespace app
