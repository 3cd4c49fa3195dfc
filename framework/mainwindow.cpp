/*
 * Remembers the main window's handle and answers 0 once that window no longer exists.
 */
#include "framework/mainwindow.h"

namespace framework {

namespace {

HWND g_mainWindow = 0;

}  // namespace

HWND GetMainWindow() {
  return g_mainWindow && IsWindow(g_mainWindow) ? g_mainWindow : 0;
}

void SetMainWindow(HWND window) {
  g_mainWindow = window;
}

}  // namespace framework
