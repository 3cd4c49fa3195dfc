// The command object of a modeless command dialog that is made on its first run and kept for
// the rest of the program: the run opens or closes it; a question before the first run is
// answered by a dialog made for the question alone.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>

#include "dialogs/qmdialog.h"
#include "document/viewrecord.h"
#include "foundation/statecontext.h"
#include "framework/eventtarget.h"

namespace app {

// The base of the modeless command dialogs (the palettes): every event is refused while no
// drawing view is active.
class CPaletteDialog : public dialogs::CQmModelessDialog {
 public:
  using CQmModelessDialog::CQmModelessDialog;
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override {
    if (!document::GetActiveView()) return 0;
    return CQmModelessDialog::HandleEvent(id, code, control, sender);
  }
};

// The listener joins the contexts (on) or leaves them.
inline void ListenToContexts(foundation::CStateListener& listener,
                             std::initializer_list<foundation::CStateContext*> contexts, bool on) {
  for (foundation::CStateContext* context : contexts) {
    if (on)
      context->AddListener(&listener);
    else
      context->RemoveListener(&listener);
  }
}

template <class Dialog>
class CFirstUseDialogCommand : public framework::CEventTarget {
 public:
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override {
    if (!m_dialog && code != framework::EVT_EXECUTE) {
      Dialog asked;
      return asked.HandleEvent(id, code, control, sender);
    }
    if (!m_dialog) m_dialog = std::make_unique<Dialog>();
    return m_dialog->HandleEvent(id, code, control, sender);
  }
  Dialog* Made() const { return m_dialog.get(); }

 private:
  std::unique_ptr<Dialog> m_dialog;
};

}  // namespace app
