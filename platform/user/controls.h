// The platform's own window classes: the desktop, the standard controls, the
// dialog, menu and MDI client classes.
#pragma once

#include "win/user.h"

namespace platform::user {

struct SystemClass {
  const char* name;
  WNDPROC proc;
  UINT style;
  int16_t wndExtra;
  LPCSTR cursor;  // null = the arrow
  HBRUSH background;
};
const SystemClass* SystemClasses(size_t* count);

LRESULT CALLBACK DesktopProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ButtonProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK StaticProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK EditProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ListBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ComboBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ComboLBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ScrollBarProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK DialogProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK MenuPopupProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK MdiClientProc(HWND, UINT, WPARAM, LPARAM);

}  // namespace platform::user
