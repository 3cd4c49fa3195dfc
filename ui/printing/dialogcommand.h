// The command object of a dialog that is made afresh for each use (Print Document, Print
// Multiple Files, Page Setup): executing makes the dialog, runs it modally and destroys it;
// the query answers whether the command is enabled, the checked query whether a dialog is
// open.
#pragma once

#include <cstdint>

#include "foundation/alloc.h"
#include "framework/eventtarget.h"

namespace printing {

template <class Dialog>
class CFreshDialogCommand : public framework::CEventTarget {
 public:
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override {
    if (code == framework::EVT_QUERY_CHECKED) return m_open ? 1 : 0;
    if (code != framework::EVT_QUERY && code != framework::EVT_EXECUTE) return 0;
    if (!Enabled()) return 0;
    if (code == framework::EVT_QUERY) return 1;
    if (m_open) return 0;
    auto dialog = foundation::TryNew<Dialog>();
    if (!dialog) return 0;
    m_open = dialog.get();
    const int16_t answer = dialog->HandleEvent(id, code, control, sender);
    m_open = nullptr;
    return answer;
  }
  Dialog* Open() const { return m_open; }
  bool IsOpen() const { return m_open != nullptr; }

 protected:
  // Enabled by default.
  virtual bool Enabled() const { return true; }

 private:
  Dialog* m_open = nullptr;
};

}  // namespace printing
