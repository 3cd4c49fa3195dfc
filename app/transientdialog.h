// A command whose dialog exists only while the command runs: executing or querying it makes
// the dialog (unless it exists already, as while the dialog itself asks), hands it the event
// and destroys it again. The Image Information command is such a command over its dialog.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/eventtarget.h"

namespace app {

class CTransientDialogCommand : public framework::CEventTarget {
 public:
  // Makes the dialog object; null when it cannot be made.
  using Factory = std::unique_ptr<framework::CEventRouter> (*)();
  explicit CTransientDialogCommand(Factory make) : m_make(make) {}

  // EVT_EXECUTE and EVT_QUERY go to the dialog and give its answer (0 when none could be
  // made); EVT_QUERY_CHECKED answers whether the dialog exists; other codes answer 0.
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
  // The dialog while the command runs, else null.
  framework::CEventRouter* Dialog() const { return m_dialog; }

 private:
  Factory m_make;
  framework::CEventRouter* m_dialog = nullptr;
};

}  // namespace app
