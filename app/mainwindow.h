// The application's main window as the frame's command objects reach it: the
// window itself and the two pane containers of its template (items 19 and 20),
// whose buttons follow the commands.
#pragma once

#include <cstdint>

#include "win/windows.h"

namespace app {

// The main window, 0 before it is made and after it is gone.
HWND GetMainWindow();
void SetMainWindow(HWND window);

// The pane containers of the main window's template.
inline constexpr uint16_t kFramePaneIds[] = {19, 20};
// The window of a pane container of the main window, 0 when there is none.
HWND GetMainWindowPane(uint16_t containerId);

}  // namespace app
