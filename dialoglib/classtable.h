// The class table: class words of templates to window class names. Words -1 to
// -36 name the library's built-in classes; positive words name classes that a
// calling module registered under that index (QMREGISTERCLASSINDEX), so the
// same index means a different class in each module.
#pragma once

#include <cstdint>

#include "quilmar.h"

namespace quilmar {

// One registration by a calling module. Entries live in the library's local
// heap, newest first; the class name is copied behind the record.
struct ClassIndexEntry {
  HINSTANCE owner;
  int16_t index;
  ClassIndexEntry* next;
  uint16_t classKind;
  QMCREATEPROC createCallback;
  HLOCAL block;  // the local block holding this entry

  const char* ClassName() const { return reinterpret_cast<const char*>(this + 1); }
};

// The registration of (owner, index), or null.
[[nodiscard]] const ClassIndexEntry* FindClassIndex(HINSTANCE owner, int16_t index);

// The kind the layout records for an item's class word: a dialog class for the
// dialog and the panel dialog, a plain control for the other built-in words
// and for 0, and for a registered index the kind it was registered with (a
// plain control when nobody registered it).
[[nodiscard]] uint16_t ClassKindOf(HINSTANCE owner, int16_t classWord);

// Frees every entry (the library is going away).
void ClearClassIndices();

}  // namespace quilmar
