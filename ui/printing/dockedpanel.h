// A panel docked in a place of the main window's template while an operation runs: executing
// its command opens it when it is closed and closes it when it is open. The main window is
// laid out again around each change.
#pragma once

#include <cstdint>

#include "dialogs/qmdialog.h"
#include "framework/eventmap.h"

namespace printing {

class CDockedPanel : public dialogs::CQmPaneDialog {
 public:
  CDockedPanel(uint16_t templateId, uint16_t containerId, const framework::EventMapEntry* eventMap);
  ~CDockedPanel() override;

  // EVT_EXECUTE opens or closes the panel (1 when it did); EVT_QUERY 1; EVT_QUERY_CHECKED
  // whether it is open.
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
  // BeforeClose, then the panel taken out of the main window.
  void Close(int16_t result) override;

 protected:
  // Its window was made; nothing by default.
  virtual void OnOpened() {}
  // What the panel puts back before it goes; nothing by default.
  virtual void BeforeClose() {}
};

}  // namespace printing
