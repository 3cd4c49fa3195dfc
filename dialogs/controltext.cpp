/*
 * Reads a control's text or value by its id, and finds an id among nested child windows.
 */
#include "dialogs/controltext.h"

#include <vector>

namespace dialogs {

std::string GetControlText(HWND dialog, uint16_t id) {
  HWND control = GetDlgItem(dialog, id);
  if (!control) return {};
  std::vector<char> text(size_t(GetWindowTextLength(control)) + 1, '\0');
  GetWindowText(control, text.data(), int(text.size()));
  return text.data();
}

uint16_t GetControlValue(HWND dialog, uint16_t id) {
  return LOWORD(DWORD(SendDlgItemMessage(dialog, id, WM_USER + 0, 0, 0)));
}

HWND FindDescendantItem(HWND parent, uint16_t id) {
  if (!parent) return 0;
  if (HWND direct = GetDlgItem(parent, id)) return direct;
  // Goes depth first: with duplicate ids a direct child wins, then the earliest branch in sibling
  // order.
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (GetWindow(child, GW_CHILD))
      if (HWND found = FindDescendantItem(child, id)) return found;
  }
  return 0;
}

}  // namespace dialogs
