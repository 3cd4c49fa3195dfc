// A small modal popup that keeps one value for its creator and ends as soon as any of its
// controls is used, with that control's id as its result.
#pragma once

#include <cstdint>

#include "dialogs/qmdialog.h"
#include "framework/eventmap.h"

namespace dialogs {

inline constexpr uint16_t kValuePopupTemplate = 179;

class CValuePopupDialog : public CQmModalDialog {
 public:
  CValuePopupDialog(uint16_t templateId, uint32_t value);

  // EVT_EXECUTE of any control or command ends the dialog with its id (1); every other event
  // goes to the dialog's own dispatch.
  int16_t DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                        framework::CEventTarget* target) override;
  uint32_t Value() const { return m_value; }

 private:
  // Every event of the map comes to the dispatch through this target.
  struct Catcher : framework::CEventTarget {
    int16_t HandleEvent(uint16_t, uint16_t, CWnd*, framework::CEventRouter*) override { return 0; }
  };
  Catcher m_catcher;
  framework::EventMapEntry m_map[1];
  uint32_t m_value;
};

}  // namespace dialogs
