/*
 * Keeps the palette control on a ribbon window in step with the program's current colour palette
 * and passes clicks in it on. Attach takes the ribbon, sets the control's look and registers the
 * panel with two change sources; each notification reaches OnChange, which hands the control the
 * current palette record. HandleEvent carries the control's selections and hovers to the shared
 * palette functions. Detach ends the registrations.
 */
#include "app/dockedpalette.h"

#include "app/floatingpalette.h"
#include "chrome/palettecontrol.h"
#include "framework/mainwindow.h"
#include "imaging/colorpalette.h"

namespace app {

CDockedPalettePanel::~CDockedPalettePanel() {
  Detach();
}

// Looked up afresh on each call, so a ribbon that was destroyed gives 0 and callers skip their
// work.
HWND CDockedPalettePanel::Control() const {
  return m_ribbon && IsWindow(m_ribbon) ? GetDlgItem(m_ribbon, kDockedPaletteControl) : 0;
}

void CDockedPalettePanel::Attach(HWND ribbon) {
  m_ribbon = ribbon;
  if (HWND palette = Control()) {
    // Frames and text black on the ribbon's grey; cells two high, ten pixels wide, one unit
    // apart.
    SendMessage(palette, WM_USER + 103, chrome::PALCOLOR_FRAME, 0);
    SendMessage(palette, WM_USER + 103, chrome::PALCOLOR_BACKGROUND, LPARAM(RGB(192, 192, 192)));
    SendMessage(palette, WM_USER + 103, chrome::PALCOLOR_LIST, LPARAM(RGB(192, 192, 192)));
    SendMessage(palette, chrome::PALM_SETCELLHEIGHT, 2, 2);
    SendMessage(palette, chrome::PALM_SETCELLWIDTH, 10, 0);
    SendMessage(palette, chrome::PALM_SETGAP, 1, 0);
  }
  // Attaching again to another ribbon must not register the panel twice.
  if (!m_listening) {
    m_listening = true;
    imaging::GetGlobalPalette().Changes().AddListener(this);
    foundation::SelectionStateContext().AddListener(this);
  }
  OnChange(nullptr);
}

void CDockedPalettePanel::Detach() {
  if (m_listening) {
    m_listening = false;
    imaging::GetGlobalPalette().Changes().RemoveListener(this);
    foundation::SelectionStateContext().RemoveListener(this);
  }
  m_ribbon = 0;
}

void CDockedPalettePanel::OnChange(foundation::CStateContext*) {
  HWND palette = Control();
  if (!palette) return;
  imaging::CGlobalPalette& set = imaging::GetGlobalPalette();
  const imaging::PaletteRecord* current = set.PaletteAt(set.CurrentPalette());
  // Records are compared by address, so a selection change that leaves the palette alone sends
  // nothing to the control.
  if (reinterpret_cast<const imaging::PaletteRecord*>(
          SendMessage(palette, chrome::PALM_GETPALETTE, 0, 0)) != current) {
    SendMessage(palette, chrome::PALM_SETPALETTE, 0, reinterpret_cast<LPARAM>(current));
  }
}

int16_t CDockedPalettePanel::HandleEvent(uint16_t id, uint16_t code, CWnd*,
                                         framework::CEventRouter*) {
  if (code == framework::EVT_QUERY) return 1;
  if (id == IDOK) {
    if (code != framework::EVT_EXECUTE) return 0;
    if (HWND main = framework::GetMainWindow()) SetFocus(main);
    return 1;
  }
  if (id != kDockedPaletteControl) return 0;
  HWND palette = Control();
  if (!palette) return 0;
  if (code == chrome::PALN_SELECTED) {
    // One value packs two words: 0x00020005 passes 5, then 2.
    const DWORD current = DWORD(SendMessage(palette, chrome::PALM_GETCURRENT, 0, 0));
    ApplyPaletteClick(LOWORD(current), HIWORD(current));
  } else if (code == chrome::PALN_HOVER) {
    ShowPaletteCellHint(m_ribbon, kDockedPaletteControl, palette);
  }
  return 1;
}

}  // namespace app
