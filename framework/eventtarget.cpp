/*
 * Gives targets and routers their default answers and carries a control's event from its id to the
 * target that the router's map names, passing the router along as the sender.
 */
#include "framework/eventtarget.h"

#include "framework/eventmap.h"

namespace framework {

int16_t CEventTarget::HandleEvent(uint16_t, uint16_t code, CWnd*, CEventRouter*) {
  return code == EVT_QUERY ? 1 : 0;
}

CEventRouter::CEventRouter(const EventMapEntry* eventMap) : m_eventMap(eventMap) {}

int16_t CEventRouter::DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                                    CEventTarget* target) {
  if (!target) return 0;
  return target->HandleEvent(id, code, control, this) ? 1 : 0;
}

int16_t CEventRouter::CanHandle(uint16_t, uint16_t, CWnd*) {
  return 1;
}

int16_t CEventRouter::OnInitDialog(HWND) {
  return 1;
}

int16_t CEventRouter::DispatchControlEvent(uint16_t id, uint16_t code, HWND window) {
  // With exactOnly 0, group entries and the map's default target can answer too.
  CEventTarget* target = FindEventTarget(id, 0, *this);
  if (!target) return 0;
  HWND child = window ? GetDlgItem(window, id) : 0;
  CWnd* control = child ? CWnd::FromHandlePermanent(child) : nullptr;
  return DispatchEvent(id, code, control, target) ? 1 : 0;
}

}  // namespace framework
