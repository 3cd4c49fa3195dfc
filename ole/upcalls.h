// The calls from the clipboard and exchange code up to the text tools: one typed table in the
// shape of foundation/upcalls.h. Every member has a harmless default, so that this library and
// its tests run without the application; the program installs its own at start-up.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/upcalls.h"

namespace ole {

struct OleUpcalls {
  // While a text is being edited: the characters (plain, or Rich Text with rtf) go in at its
  // caret as one undo step "&Undo Paste", and the answer is 1. 0 when no text is being
  // edited (the default), which leaves the caller to make a symbol of its own.
  int16_t (*insertIntoEditedText)(const char* text, size_t length, int16_t rtf) = nullptr;
};

const OleUpcalls& GetOleUpcalls();
// Installs calls; a null member takes its default. Gives the table before.
OleUpcalls SetOleUpcalls(const OleUpcalls& calls);
using CScopedOleUpcalls = foundation::CScopedCalls<OleUpcalls, SetOleUpcalls>;

}  // namespace ole
