/*
 * Compares the window's visibility with whether a view is active and acts only when the two
 * disagree, so a repeated call changes nothing and returns 0.
 */
#include "dialogs/floatingwindow.h"

#include "document/viewrecord.h"

namespace dialogs {

int16_t ShowIfViewActive(HWND window, void (*beforeChange)()) {
  if (!window || !IsWindow(window)) return 0;
  const bool visible = IsWindowVisible(window) != 0;
  const bool active = document::GetActiveView() != nullptr;
  const HWND parent = GetParent(window);
  // An iconic parent holds back showing only; hiding still goes ahead.
  const bool show = active && !visible && !(parent && IsIconic(parent));
  const bool hide = !active && visible;
  if (!show && !hide) return 0;
  if (beforeChange) beforeChange();
  ShowWindow(window, show ? SW_SHOWNOACTIVATE : SW_HIDE);
  return 1;
}

}  // namespace dialogs
