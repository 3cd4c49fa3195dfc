/*
 * Keeps the run's table of tool upcalls, filled with defaults until SetToolUpcalls replaces them
 * entry by entry. The table lives in the run state, and a reference from GetToolUpcalls shows
 * later changes too.
 */
#include "tools/upcalls.h"

#include "tools/runstate.h"
#include "tools/spellingcheck.h"

namespace tools {
namespace {

bool DefaultSpellingDialogOpen() {
  return true;
}

constexpr ToolUpcalls kDefaults = {ShowWordWithoutDialog, AskContinueWithoutDialog,
                                   EndCheckWithoutDialog, DefaultSpellingDialogOpen};

// What this file keeps for the run, in the program's state.
struct UpcallsKept : framework::CStatePart {
  ToolUpcalls table = kDefaults;
};

ToolUpcalls& Table() {
  return RunState<UpcallsKept>(RunPart::kUpcalls).table;
}

}  // namespace

const ToolUpcalls& GetToolUpcalls() {
  return Table();
}

ToolUpcalls SetToolUpcalls(const ToolUpcalls& calls) {
  using foundation::TakeCall;
  // A copy, not a reference: the lines below overwrite the live table, and the caller needs the
  // old calls to put them back.
  const ToolUpcalls previous = Table();
  ToolUpcalls& t = Table();
  TakeCall(t.showSpellingWord, calls.showSpellingWord, kDefaults.showSpellingWord);
  TakeCall(t.askSpellingContinue, calls.askSpellingContinue, kDefaults.askSpellingContinue);
  TakeCall(t.spellingCheckEnded, calls.spellingCheckEnded, kDefaults.spellingCheckEnded);
  TakeCall(t.spellingDialogOpen, calls.spellingDialogOpen, kDefaults.spellingDialogOpen);
  return previous;
}

}  // namespace tools
