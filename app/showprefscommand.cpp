// The Show Preferences button.
#include "app/showprefscommand.h"

#include "platform/classlib/wnd.h"
#include "showmedia/showprefsdialog.h"

namespace app {

int16_t CShowPrefsCommand::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                       framework::CEventRouter* sender) {
  if (code != framework::EVT_EXECUTE) return CEventTarget::HandleEvent(id, code, control, sender);
  // GetKeyState sets the top bit while the key is down, which makes the result negative.
  const int16_t longForm = GetKeyState(VK_SHIFT) < 0 ? 1 : 0;
  // Made at the first click and kept, so later clicks reuse the same preferences.
  if (!m_prefs) m_prefs = std::make_unique<showmedia::CVelaroPrefs>(1, true, longForm);
  // The constructor saw only the first click's Shift state.
  m_prefs->fullOptions = longForm;
  showmedia::RunShowPrefsDialog(*m_prefs, true, true, GetActiveWindow(), AfxGetInstanceHandle());
  return 1;
}

}  // namespace app
