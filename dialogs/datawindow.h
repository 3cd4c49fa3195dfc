// A control member that stands for a dialog: the control's events go to the dialog's object.
// Executing the control runs the dialog (a state push button pops up again when the dialog
// took the run); the control is enabled as the dialog answers, and shows pressed while the
// dialog is open.
#pragma once

#include <cstdint>

#include "dialogs/controlmembers.h"

namespace dialogs {

class CQmDialog;

class CDataWindow : public CControlMember {
 public:
  explicit CDataWindow(CQmDialog* target = nullptr) : m_target(target) {}
  void SetTarget(CQmDialog* target) { m_target = target; }
  CQmDialog* Target() const { return m_target; }

  // EVT_EXECUTE (only while the control has its window): the target's answer, the control
  // reset (WM_USER+1 with 0) when it is nonzero; EVT_QUERY the target's answer;
  // EVT_QUERY_CHECKED whether the target has its window; the rest the member's.
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;

 private:
  CQmDialog* m_target;
};

}  // namespace dialogs
