/*
 * Keeps one table of dialog upcalls in the run's state and replaces its members on request. The
 * table starts as a copy of the defaults; an install passes each member through
 * foundation::TakeCall with its matching default and hands back the table as it stood before, so a
 * caller can put it back later.
 */
#include "dialogs/upcalls.h"

#include "dialogs/runstate.h"

namespace dialogs {
namespace {

// Foundation's call has no place for the caption or the template id, so both are dropped.
int16_t DefaultShowQmMessageBox(const char* text, const char*, uint16_t style, uint16_t) {
  return foundation::GetUpcalls().messageBox(text, 0, style, 0);
}
void DefaultResourceWatch(ResourceWatch&) {}
int16_t DefaultDialogPlacement(RECT*, uint16_t, int16_t) {
  return 0;
}

constexpr DialogUpcalls kDefaults = {DefaultShowQmMessageBox, DefaultResourceWatch,
                                     DefaultResourceWatch, DefaultDialogPlacement};

// What this file keeps for the run, in the program's state.
struct UpcallsKept : framework::CStatePart {
  DialogUpcalls table = kDefaults;
};

UpcallsKept& Kept() {
  return RunState<UpcallsKept>(RunPart::kUpcalls);
}

DialogUpcalls& Table() {
  return Kept().table;
}

}  // namespace

const DialogUpcalls& GetDialogUpcalls() {
  return Table();
}

DialogUpcalls SetDialogUpcalls(const DialogUpcalls& calls) {
  using foundation::TakeCall;
  // Copied by value, because the assignments below change the table itself.
  const DialogUpcalls previous = Table();
  DialogUpcalls& t = Table();
  TakeCall(t.showQmMessageBox, calls.showQmMessageBox, kDefaults.showQmMessageBox);
  TakeCall(t.beginResourceWatch, calls.beginResourceWatch, kDefaults.beginResourceWatch);
  TakeCall(t.endResourceWatch, calls.endResourceWatch, kDefaults.endResourceWatch);
  TakeCall(t.dialogPlacement, calls.dialogPlacement, kDefaults.dialogPlacement);
  return previous;
}

}  // namespace dialogs
