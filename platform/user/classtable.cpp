// The platform's own window classes, under the names GetClassName answers.
#include "platform/user/controls.h"
#include "platform/user/internal.h"

namespace platform::user {

// Supplies the fixed table of built-in classes that RegisterSystemClasses copies into the class
// list. The table is static, so the returned pointer stays valid, and the count follows from the
// array's size when a row is added. A null cursor becomes the arrow at registration, and a
// background colour is stored as its index plus one, keeping 0 for no brush.
const SystemClass* SystemClasses(size_t* count) {
  static const SystemClass kClasses[] = {
      {"#32769", DesktopProc, 0, 0, nullptr, HBRUSH(COLOR_BACKGROUND + 1)},
      {"Button", ButtonProc, CS_DBLCLKS | CS_PARENTDC, 0, nullptr, 0},
      {"Static", StaticProc, CS_PARENTDC, 0, nullptr, 0},
      {"Edit", EditProc, CS_DBLCLKS | CS_PARENTDC, 0, IDC_IBEAM, 0},
      {"ListBox", ListBoxProc, CS_DBLCLKS | CS_PARENTDC, 0, nullptr, 0},
      {"ComboBox", ComboBoxProc, CS_DBLCLKS | CS_PARENTDC, 0, nullptr, 0},
      {"ComboLBox", ComboLBoxProc, CS_DBLCLKS | CS_SAVEBITS, 0, nullptr, 0},
      {"ScrollBar", ScrollBarProc, CS_DBLCLKS | CS_PARENTDC, 0, nullptr, 0},
      {"#32770", DialogProc, CS_SAVEBITS, DLGWINDOWEXTRA, nullptr, 0},
      {"#32768", MenuPopupProc, CS_SAVEBITS, 0, nullptr, 0},
      {"MDIClient", MdiClientProc, 0, 0, nullptr, HBRUSH(COLOR_APPWORKSPACE + 1)},
  };
  *count = sizeof kClasses / sizeof kClasses[0];
  return kClasses;
}

}  // namespace platform::user
