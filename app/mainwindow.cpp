/*
 * Looks the pane up by id on every call, caching no handle.
 */
#include "app/mainwindow.h"

#include "framework/mainwindow.h"

namespace app {

HWND GetMainWindowPane(uint16_t containerId) {
  HWND main = framework::GetMainWindow();
  return main ? GetDlgItem(main, containerId) : 0;
}

}  // namespace app
