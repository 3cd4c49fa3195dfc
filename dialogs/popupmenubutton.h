// A button that drops a popup menu: the first popup of a menu resource, shown
// at the button and sending its commands to the button's parent; the button
// pops up again when the menu closes.
#pragma once

#include <cstdint>

#include "framework/eventtarget.h"
#include "platform/classlib/menu.h"

namespace dialogs {

// Where the popup opens.
enum : uint16_t {
  POPUP_BELOW = 0,     // at the button's left edge, below it
  POPUP_RIGHT = 1,     // at the button's right edge, level with its top
  POPUP_CENTERED = 2,  // at the button's centre (any other value too)
};

class CPopupMenuButton : public CMenu, public framework::CEventTarget {
 public:
  // menuId 0 loads the menu named by the id of the event that drops it.
  CPopupMenuButton(uint16_t menuId, uint16_t placement)
      : m_menuId(menuId), m_placement(placement) {}

  // EVT_EXECUTE with the button's window drops the popup (1; 0 without a
  // window or when the menu cannot be loaded); EVT_QUERY 1; EVT_QUERY_CHECKED 1
  // while the button is pressed; owner-drawn items are drawn and measured by the
  // menu (1); every other code 0.
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
  // Before the popup shows: checks or greys its items. Nothing by default.
  virtual void PreparePopup(HMENU popup);

  uint16_t MenuId() const { return m_menuId; }
  uint16_t Placement() const { return m_placement; }

 private:
  uint16_t m_menuId;
  uint16_t m_placement;
};

}  // namespace dialogs
