// Classes still to come behave as plain windows.
#include "platform/user/controls.h"
#include "platform/user/internal.h"
#include "platform/user/nonclient.h"

namespace platform::user {

LRESULT CALLBACK ListBoxProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  return DefWindowProc(h, m, w, l);
}
LRESULT CALLBACK ComboBoxProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  return DefWindowProc(h, m, w, l);
}
LRESULT CALLBACK ComboLBoxProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  return DefWindowProc(h, m, w, l);
}
LRESULT CALLBACK MdiClientProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  return DefWindowProc(h, m, w, l);
}

}  // namespace platform::user
