// The calls from the tools up to the dialogs above them (the Spelling dialog): one typed table in
// the shape of foundation/upcalls.h. Every member has a harmless default, so the tools and their
// tests run without those dialogs; the program's start-up installs theirs.
#pragma once

#include "foundation/upcalls.h"

namespace spelling {
struct SpellingFrontEnd;
}

namespace tools {

struct SpellingDialogState;

struct ToolUpcalls {
  // The spelling check shows a word it does not know: the answer goes into the record's last
  // action and the answered flag (flags A 0x02) is set, now or later (default:
  // ShowWordWithoutDialog, the word reported in the state and ignored).
  void (*showSpellingWord)(spelling::SpellingFrontEnd& record,
                           SpellingDialogState& state) = nullptr;
  // The check's first stage ended: the answer (6 Yes) goes into the record's answer and flags B
  // 0x01 is set, now or later (default: AskContinueWithoutDialog).
  void (*askSpellingContinue)(spelling::SpellingFrontEnd& record) = nullptr;
  // The check ended: its end message and help context are in the record (default:
  // EndCheckWithoutDialog, the message in a message box).
  void (*spellingCheckEnded)(spelling::SpellingFrontEnd& record) = nullptr;
  // Whether the Spelling dialog is still there: a wait for its answer ends when it is gone
  // (default: true, nothing went).
  bool (*spellingDialogOpen)() = nullptr;
};

// The table in force.
const ToolUpcalls& GetToolUpcalls();
// Installs calls; a null member takes its default. Gives the table before.
ToolUpcalls SetToolUpcalls(const ToolUpcalls& calls);

using CScopedToolUpcalls = foundation::CScopedCalls<ToolUpcalls, SetToolUpcalls>;

}  // namespace tools
