// The two pane containers of the application's main window (items 19 and 20 of
// its template), whose buttons follow the commands; the window itself is
// framework::GetMainWindow.
#pragma once

#include <cstdint>

#include "win/windows.h"

namespace app {

// The pane containers of the main window's template.
inline constexpr uint16_t kFramePaneIds[] = {19, 20};
// The window of a pane container of the main window, 0 when there is none.
HWND GetMainWindowPane(uint16_t containerId);

}  // namespace app
