// Window procedures of controls that are not built yet: until then their
// windows behave as plain windows.
#include "dialoglib/wndprocs.h"

WINAPI_BEGIN

LRESULT CALLBACK RULERWNDPROC(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  return DefWindowProc(hwnd, msg, wp, lp);
}

WINAPI_END
