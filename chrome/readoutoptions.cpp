/*
 * Holds the readout's coordinate system and mode and mirrors both as check marks in one popup
 * menu, loaded the first time it is asked for. A setter keeps the low byte of its argument, makes
 * sure the menu exists, stores the value, marks the menu again and then announces the change. The
 * free setters pass through one shared object.
 */
#include "chrome/readoutoptions.h"

#include "platform/classlib/wnd.h"

namespace chrome {

// The menu belongs to the platform's menus: the program's end gives it back (Reset); at the run
// time's exit, when the platform's tables may be gone already, it is left alone.
CReadoutOptions::~CReadoutOptions() = default;

void CReadoutOptions::Reset() {
  if (m_menu) DestroyMenu(m_menu);
  m_menu = 0;
  m_system = 0;
  m_mode = 10;
}

HMENU CReadoutOptions::GetOptionsMenu() {
  if (!m_menu) {
    m_menu = LoadMenu(AfxGetInstanceHandle(), MAKEINTRESOURCE(kReadoutOptionsMenu));
    if (!m_menu) return 0;
    MarkChoices();
  }
  return m_menu;
}

void CReadoutOptions::MarkChoices() {
  HMENU popup = m_menu ? GetSubMenu(m_menu, 0) : 0;
  HMENU items = popup ? popup : m_menu;
  if (!items) return;
  // With system 1 and mode 10 this checks 12289 and unchecks the rest of group 48, 12298 included;
  // the next call checks 12298 again. In the other order the mode would lose its mark.
  CheckMenuRadioGroup(items, READOUT_GROUP, uint16_t(m_system));
  CheckMenuItem(items, READOUT_GROUP * 256 + (m_mode & 0xFF), MF_BYCOMMAND | MF_CHECKED);
}

int16_t CReadoutOptions::SetCoordinateSystem(uint16_t commandOrValue) {
  const int16_t value = int16_t(commandOrValue & 0xFF);
  // The menu is loaded before the value is stored, so a failed load leaves the old choice in
  // place.
  if (!GetOptionsMenu()) return 0;
  if (value == m_system) return 0;
  m_system = value;
  MarkChoices();
  NotifyChange(nullptr);
  return 1;
}

int16_t CReadoutOptions::SetReadoutMode(uint16_t commandOrValue) {
  const int16_t value = int16_t(commandOrValue & 0xFF);
  // With mode 10 stored, command 12298 answers 48 and the bare value 10 answers 0.
  if (value == m_mode) return int16_t(commandOrValue >> 8);
  if (!GetOptionsMenu()) return 0;
  m_mode = value;
  MarkChoices();
  NotifyChange(nullptr);
  return 1;
}

CReadoutOptions& ReadoutOptions() {
  static CReadoutOptions options;
  return options;
}

int16_t CheckMenuRadioGroup(HMENU menu, uint16_t group, uint16_t value) {
  const int count = menu ? GetMenuItemCount(menu) : 0;
  const UINT chosen = UINT(group) * 256 + (value % 256);
  for (int i = 0; i < count; ++i) {
    const UINT id = GetMenuItemID(menu, i);
    // GetMenuItemID gives -1 for an item that opens a submenu.
    if (id == UINT(-1) || id / 256 != group) continue;
    CheckMenuItem(menu, UINT(i), MF_BYPOSITION | (id == chosen ? MF_CHECKED : MF_UNCHECKED));
  }
  return int16_t(count);
}

int16_t SetCoordinateSystem(uint16_t commandOrValue) {
  return ReadoutOptions().SetCoordinateSystem(commandOrValue);
}

int16_t SetReadoutMode(uint16_t commandOrValue) {
  return ReadoutOptions().SetReadoutMode(commandOrValue);
}

}  // namespace chrome
