// The application's main window: the owner a dialog falls back to when its
// event names none, the parent of the panes the main window's template holds,
// and the window the command objects reach the frame through.
#pragma once

#include "win/windows.h"

namespace framework {

// The main window, 0 before it is made and after it is gone.
HWND GetMainWindow();
void SetMainWindow(HWND window);

}  // namespace framework
