// The nested wait cursor. Long operations wrap themselves in BeginWaitCursor and
// EndWaitCursor; only the outermost pair shows the hourglass and brings the
// earlier cursor back, so nested operations never flicker.
#pragma once

#include <cstdint>

#include "win/wintypes.h"

namespace foundation {

// Gives the nesting count before the call, or on the outermost call the cursor
// that the hourglass replaced.
int16_t BeginWaitCursor();
// Gives the cursor that the earlier one replaced when the count reaches 0, else 0.
int16_t EndWaitCursor();

// The wait cursor for a scope.
class CWaitCursorScope {
 public:
  CWaitCursorScope() { BeginWaitCursor(); }
  ~CWaitCursorScope() { EndWaitCursor(); }
  CWaitCursorScope(const CWaitCursorScope&) = delete;
  CWaitCursorScope& operator=(const CWaitCursorScope&) = delete;
};

// The wait cursor of one owner that turns it on and off in nested pairs: each "on" begins a
// wait, each "off" ends one begun before; an "off" without one does nothing.
class CWaitCursorCounter {
 public:
  void Show(bool on) {
    if (on) {
      ++m_depth;
      BeginWaitCursor();
    } else if (m_depth > 0) {
      --m_depth;
      EndWaitCursor();
    }
  }

 private:
  int16_t m_depth = 0;
};

// What the busy-cursor animation reads and writes.
int16_t GetWaitCursorNesting();
uint32_t GetWaitCursorStartTick();
HCURSOR GetCurrentWaitCursor();
void SetCurrentWaitCursor(HCURSOR cursor);

// Forgets the loaded hourglass and the nesting, as at start-up. The cursor
// calls themselves are the upcall table's (loadWaitCursor, setCursor).
void ResetWaitCursor();

}  // namespace foundation
