// Reading a dialog's controls by id: the whole text of one, the value of a library control (a
// button's check state, 2 for the third state), and a control inside one of the dialog's panels.
#pragma once

#include <cstdint>
#include <string>

#include "win/windows.h"

namespace dialogs {

std::string GetControlText(HWND dialog, uint16_t id);
// WM_USER+0 of the control, its low word.
uint16_t GetControlValue(HWND dialog, uint16_t id);
// The control of the id among the window's children or, depth first, theirs; 0 for none.
HWND FindDescendantItem(HWND parent, uint16_t id);

}  // namespace dialogs
