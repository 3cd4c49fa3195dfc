/*
 * Fills a table of cursor handles kept in the run's state, taking each slot from the module's
 * resources or, where kResources holds 0, from the system. CursorTableEntry loads the table
 * itself, so a caller needs no earlier call. The owned flags mark the handles that came from the
 * module, and DestroyCursorTable destroys just those; it then clears loaded, so a later look-up
 * fills the table again.
 */
#include "app/cursortable.h"

#include <cstdlib>

#include "app/runstate.h"
#include "platform/classlib/winapp.h"
#include "win/user.h"

namespace app {

namespace {

// The resource of each entry; 0 takes the system cursor below.
constexpr uint16_t kResources[kCursorTableSize] = {0, 1, 2, 3,  4, 11, 12, 13, 5, 6,
                                                   7, 8, 9, 10, 0, 0,  0,  0,  0};
const char* const kSystemCursors[kCursorTableSize] = {
    IDC_ARROW, nullptr,      nullptr,    nullptr,      nullptr,   nullptr, nullptr,
    nullptr,   nullptr,      nullptr,    nullptr,      nullptr,   nullptr, nullptr,
    IDC_WAIT,  IDC_SIZENESW, IDC_SIZENS, IDC_SIZENWSE, IDC_SIZEWE};

// What this file keeps for the run, in the program's state.
struct CursorTableKept : framework::CStatePart {
  HCURSOR cursors[kCursorTableSize] = {};
  bool owned[kCursorTableSize] = {};
  bool loaded = false;
  bool exitHandler = false;
};

CursorTableKept& Kept() {
  return RunState<CursorTableKept>(RunPart::kCursorTable);
}

}  // namespace

void LoadCursorTable() {
  if (Kept().loaded) return;
  Kept().loaded = true;
  // Kept apart from loaded, so destroying and reloading the table does not register the handler
  // twice.
  if (!Kept().exitHandler) Kept().exitHandler = std::atexit(DestroyCursorTable) == 0;
  for (size_t i = 0; i < kCursorTableSize; ++i) {
    Kept().owned[i] = false;
    if (kResources[i]) {
      Kept().cursors[i] = LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(kResources[i]));
      Kept().owned[i] = Kept().cursors[i] != 0;
    } else {
      Kept().cursors[i] = LoadCursor(0, kSystemCursors[i]);
    }
  }
}

HCURSOR CursorTableEntry(size_t index) {
  LoadCursorTable();
  if (index < kCursorTableSize && Kept().cursors[index]) return Kept().cursors[index];
  return Kept().cursors[0] ? Kept().cursors[0] : LoadCursor(0, IDC_ARROW);
}

uint16_t CursorTableResource(size_t index) {
  return index < kCursorTableSize ? kResources[index] : 0;
}

void DestroyCursorTable() {
  // The index is unsigned, so it is tested before the decrement: i runs from 18 down to 0 without
  // wrapping.
  for (size_t i = kCursorTableSize; i-- > 0;) {
    if (Kept().owned[i] && Kept().cursors[i]) DestroyCursor(Kept().cursors[i]);
    Kept().cursors[i] = 0;
    Kept().owned[i] = false;
  }
  Kept().loaded = false;
}

}  // namespace app
