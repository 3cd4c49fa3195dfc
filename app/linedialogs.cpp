#include "app/linedialogs.h"

#include "app/globalobjects.h"
#include "attrdialogs/linedialog.h"

namespace app {

namespace {

CGlobal<attrdialogs::CLineDialog> g_lineDialog;

void DestroyLineDialog() {
  g_lineDialog.Destroy();
}

}  // namespace

int16_t OpenLineDialogOn(int16_t page) {
  attrdialogs::CLineDialog* dialog = attrdialogs::GetLineDialog();
  return dialog ? dialog->OpenOn(page) : 0;
}

void ConstructLineDialog(CExitTable& exits) {
  g_lineDialog.Construct();
  exits.Register(&DestroyLineDialog);
}

}  // namespace app
