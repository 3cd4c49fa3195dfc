// The right button in a drawing window: the target of the other button for every tool that
// has none of its own. Its click runs either the right-button feature chosen on the Input
// page or the mouse menu, with Alt choosing the other of the two.
#pragma once

#include <cstdint>

#include "framework/inputtarget.h"

namespace app {

class CRightClickTarget : public framework::CInputTarget {
 public:
  // Without an active view nothing happens. When Alt's state (down 1) equals the mouse-menu
  // flag, the right-button command is posted to the main window as a menu command;
  // otherwise the mouse menu runs (while a template is set) and its choice is posted.
  void OnClick() override;
  // The mouse menu's menu-dialog template; 0 for none, when the menu side does nothing.
  void SetMouseMenuTemplate(uint16_t id) { m_menuTemplate = id; }

 private:
  uint16_t m_menuTemplate = 0;
};

// The program's target, made the trackers' default at start-up.
CRightClickTarget& RightClickTarget();

}  // namespace app
