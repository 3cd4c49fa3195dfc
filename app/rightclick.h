// The right button in a drawing window: the target of the other button for every tool that
// has none of its own, and, with a menu of their own, of the tools that have one. Its click
// runs either the right-button feature chosen on the Input page or the mouse menu, with Alt
// choosing the other of the two.
#pragma once

#include <cstdint>

#include "framework/inputtarget.h"

namespace app {

class CRightClickTarget : public framework::CInputTarget {
 public:
  explicit CRightClickTarget(uint16_t menuTemplate = 0) : m_menuTemplate(menuTemplate) {}

  // Without an active view nothing happens. When Alt's state (down 1) equals the mouse-menu
  // flag, the right-button command is posted to the main window as a menu command;
  // otherwise the mouse menu runs (while a template is set) at the pointer, its buttons
  // enabled and pressed as the main window's commands answer, and the button used is posted.
  void OnClick() override;
  // The mouse menu's menu-dialog template; 0 for none, when the menu side does nothing.
  void SetMouseMenuTemplate(uint16_t id) { m_menuTemplate = id; }
  uint16_t MouseMenuTemplate() const { return m_menuTemplate; }

 private:
  uint16_t m_menuTemplate;
};

// The program's target, made the trackers' default at start-up.
CRightClickTarget& RightClickTarget();

}  // namespace app
