/*
 * Turns the execute event of any control into the end of the modal run, with the control's id as
 * result.
 */
#include "dialogs/valuepopup.h"

namespace dialogs {

CValuePopupDialog::CValuePopupDialog(uint16_t templateId, uint32_t value)
    : CQmModalDialog(templateId, m_map, 0x22, 0), m_value(value) {
  // The end entry is the map's only one.
  framework::InitEventMapEnd(&m_map[0])->target = &m_catcher;
}

int16_t CValuePopupDialog::DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                                         framework::CEventTarget* target) {
  if (code == framework::EVT_EXECUTE) {
    EndDialog(int16_t(id));
    return 1;
  }
  return CQmModalDialog::DispatchEvent(id, code, control, target);
}

}  // namespace dialogs
