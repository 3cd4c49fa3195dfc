/*
 * Registers the button class and gives each button its picture row by its position in
 * kPaneButtons, so the table's order must match the bitmap's rows; registration has to come before
 * the buttons are made.
 */
#include "app/panebuttons.h"

#include "chrome/panelbutton.h"

namespace app {

bool RegisterPaneButtons(HINSTANCE instance) {
  return chrome::RegisterPanelButtonClass(instance) != 0;
}

void UnregisterPaneButtons(HINSTANCE instance) {
  UnregisterClass(chrome::kPanelButtonClass, instance);
}

int ApplyPaneButtonLooks(HWND frame) {
  int given = 0;
  uint8_t row = 0;
  for (const PaneButton& b : kPaneButtons) {
    HWND pane = frame ? GetDlgItem(frame, b.pane) : 0;
    HWND button = pane ? GetDlgItem(pane, b.id) : 0;
    if (button && chrome::IsPanelButton(button)) {
      chrome::PanelButtonInfo info;
      info.bitmapId = kPaneButtonBitmap;
      info.width = kPaneButtonWidth;
      info.height = kPaneButtonHeight;
      info.row = row;
      info.hoverFrames = kPaneButtonHoverFrames;
      info.state = IsWindowEnabled(button) ? chrome::PB_UP : chrome::PB_DISABLED;
      uint8_t bytes[chrome::kPanelButtonInfoSize];
      chrome::PackPanelButtonInfo(info, bytes);
      SendMessage(button, chrome::PBM_SETINFO, 0, reinterpret_cast<LPARAM>(bytes));
      ++given;
    }
    // Counts missing buttons too: if the first is absent, the second still gets row 1.
    ++row;
  }
  return given;
}

}  // namespace app
