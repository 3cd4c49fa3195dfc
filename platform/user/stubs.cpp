// Classes still to come behave as plain windows.
#include "platform/user/controls.h"
#include "platform/user/internal.h"

namespace platform::user {

LRESULT CALLBACK MdiClientProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  return DefWindowProc(h, m, w, l);
}

}  // namespace platform::user
