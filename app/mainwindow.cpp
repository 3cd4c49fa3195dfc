#include "app/mainwindow.h"

namespace app {

namespace {

HWND g_mainWindow = 0;

}  // namespace

HWND GetMainWindow() {
  return g_mainWindow && IsWindow(g_mainWindow) ? g_mainWindow : 0;
}

void SetMainWindow(HWND window) {
  g_mainWindow = window;
}

HWND GetMainWindowPane(uint16_t containerId) {
  HWND main = GetMainWindow();
  return main ? GetDlgItem(main, containerId) : 0;
}

}  // namespace app
