/*
 * Keeps the mode's string id apart from the fields that show it, so a mode set before a field
 * exists is shown once SetFields supplies one.
 */
#include "framework/statusline.h"

#include "foundation/format.h"
#include "win/kernel.h"
#include "win/user.h"

namespace framework {

void CStatusLine::SetFields(HWND modeField, HWND zoomField) {
  m_modeField = modeField;
  m_zoomField = zoomField;
  if (m_modeField) ShowModeString(m_modeField, m_modeId);
}

// The stored mode id is left alone, so a later SetFields shows the real mode again.
void CStatusLine::ShowDisabled() {
  if (m_modeField) ShowModeString(m_modeField, kSelectModeString);
  if (m_zoomField) SetWindowText(m_zoomField, "0 %");
}

CStatusLine& GetStatusLine() {
  static CStatusLine statusLine;
  return statusLine;
}

void ShowModeString(HWND field, uint16_t modeStringId) {
  char text[128] = {};
  const HINSTANCE module = foundation::GetMessageModule();
  if (modeStringId == 0 || LoadString(module, modeStringId, text, sizeof text) <= 0) {
    // If the product name cannot be loaded either, the field is blanked instead of keeping its old
    // text.
    if (LoadString(module, kProductNameString, text, sizeof text) <= 0) text[0] = 0;
  }
  SetWindowText(field, text);
}

void SetModeText(CStatusLine* statusLine, uint16_t modeStringId) {
  if (!statusLine) return;
  statusLine->SetModeId(modeStringId);
  if (statusLine->ModeField()) ShowModeString(statusLine->ModeField(), modeStringId);
}

}  // namespace framework
