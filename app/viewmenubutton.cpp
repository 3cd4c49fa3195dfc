#include "app/viewmenubutton.h"

#include "app/commandmaps.h"
#include "framework/eventmap.h"

namespace app {

using framework::EVT_QUERY;

namespace {

framework::CEventTarget* ZoomCommand() {
  return BoundCommandTarget(CommandTarget::kZoomCommand);
}

}  // namespace

CViewMenuButton::CViewMenuButton() : dialogs::CToolFlyoutButton(kViewItemGroup, kViewItemCount) {}

bool CViewMenuButton::ItemEnabled(uint16_t id) {
  framework::CEventTarget* zoom = ZoomCommand();
  return zoom && zoom->HandleEvent(id, EVT_QUERY, nullptr, nullptr) != 0;
}

int16_t CViewMenuButton::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                     framework::CEventRouter* sender) {
  if (code == EVT_QUERY && id % 256 != dialogs::kToolFlyoutButtonLowId) {
    // The View menu's items are enabled as their view commands are.
    framework::CEventTarget* zoom = ZoomCommand();
    return zoom ? zoom->HandleEvent(id, EVT_QUERY, nullptr, sender) : 0;
  }
  return dialogs::CToolFlyoutButton::HandleEvent(id, code, control, sender);
}

}  // namespace app
