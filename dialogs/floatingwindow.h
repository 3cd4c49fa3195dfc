// The rule the floating windows follow on the active-view context: a window that works on the
// active drawing is hidden while no drawing view is active and shown again, without taking the
// activation, once one is.
#pragma once

#include <cstdint>

#include "win/windows.h"

namespace dialogs {

// Hides the window when no view is active and it is visible; shows it without activating it
// when a view is active and it is hidden, unless its parent is iconic. 1 when its visibility
// changed. Before a change the given step (when not null) runs.
int16_t ShowIfViewActive(HWND window, void (*beforeChange)() = nullptr);

}  // namespace dialogs
