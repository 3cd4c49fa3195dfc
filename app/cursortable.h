// The program's cursor table: the system arrow, the program's cursors 1, 2, 3, 4, 11, 12, 13
// and 5 to 10, then the system's wait cursor and its four sizing cursors. It is loaded once,
// by the start-up or the first look at an entry, and the program's own cursors are destroyed
// by its exit handler.
#pragma once

#include <cstddef>
#include <cstdint>

#include "win/windows.h"

namespace app {

inline constexpr size_t kCursorTableSize = 19;

// Loads the table when it is not loaded; the exit handler is registered with the first load.
void LoadCursorTable();
// An entry of the table, loading it first; the arrow for an index past the end or a
// program cursor the module does not hold.
HCURSOR CursorTableEntry(size_t index);
// The program cursor resource of an entry, 0 for a system cursor.
uint16_t CursorTableResource(size_t index);
// Destroys the program's cursors of the table and forgets them all (the exit handler).
void DestroyCursorTable();

}  // namespace app
