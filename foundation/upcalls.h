// The calls from the lower layers up to services of the application that every
// layer may call: one typed table, one member per service. Every member has a
// harmless default, so tests and the rendering library run without an
// application; the application's start-up installs its own. The document model
// and the text engine have a table each in the same shape for what only they
// call (document/upcalls.h, textengine/upcalls.h). Handlers keyed by number
// (factories, progress, yield, error reports) stay in the task registry.
#pragma once

#include <cstdint>

#include "win/wintypes.h"

namespace foundation {

class CUnitCollection;

struct Upcalls {
  // The program's message box: shows text with the help context (0 for none), the
  // MB_ style bits and the owner; gives the button that closed it (1 OK, 6 Yes,
  // 7 No). Default: the text goes to the debugger output and 0 comes back, which
  // no caller takes for a Yes. ShowMessageFmt shows messages by id through it.
  int16_t (*messageBox)(const char* text, int16_t helpContext, uint16_t style,
                        HWND owner) = nullptr;
  // The wait cursor: the cursor an outermost wait shows (default: the system
  // hourglass), showing a cursor and answering the one shown before (default:
  // SetCursor), and one step of the busy-cursor animation while a wait cursor is
  // shown (default: nothing).
  HCURSOR (*loadWaitCursor)() = nullptr;
  HCURSOR (*setCursor)(HCURSOR cursor) = nullptr;
  void (*stepBusyCursor)() = nullptr;
  // The custom units of the active drawing window; null (the default) while no
  // drawing window of the program is active.
  CUnitCollection* (*activeDrawingUnits)() = nullptr;
  // Help: makes context the application's current help context and answers the
  // one before (default: kept here, starting at 0); shows help (a WinHelp
  // command and its data) for the owner (default: nothing, 0).
  int16_t (*exchangeHelpContext)(int16_t context) = nullptr;
  BOOL (*showHelp)(HWND owner, uint16_t command, uint32_t data) = nullptr;

  // A numeric key of a section of the user's profile; false (out untouched) when the
  // section or key is missing (default: no profile, always false).
  bool (*readProfileValue)(uint16_t sectionId, uint16_t key, int16_t* out) = nullptr;

  // The typing timer of an edit window fired: the input queued for the window's text editor
  // is applied (default: nothing, no editor).
  void (*checkTextTimer)(HWND window, UINT timerId) = nullptr;
};

// The table in force.
const Upcalls& GetUpcalls();
// Installs calls; a null member takes its default. Gives the table before.
Upcalls SetUpcalls(const Upcalls& calls);

// Sets a member of a table being installed: the given call, or its default when none is
// given.
template <class F>
void TakeCall(F& member, F given, F fallback) {
  member = given ? given : fallback;
}

// Installs a table of calls up for its lifetime and then brings the earlier table
// back; Set is the table's installer. Every table of calls up has one.
template <class Table, Table (*Set)(const Table&)>
class CScopedCalls {
 public:
  explicit CScopedCalls(const Table& calls) : m_previous(Set(calls)) {}
  CScopedCalls(const CScopedCalls&) = delete;
  CScopedCalls& operator=(const CScopedCalls&) = delete;
  ~CScopedCalls() { Set(m_previous); }

 private:
  Table m_previous;
};

using CScopedUpcalls = CScopedCalls<Upcalls, SetUpcalls>;

}  // namespace foundation
