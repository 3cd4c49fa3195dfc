// Event targets and routers. Commands never go to member functions of windows:
// every menu command, accelerator, button and control notification becomes an
// event (a 16-bit id, a 16-bit code, the sending control's window object and
// the router that sent it) that one target object answers. Queries take the
// same road as executions, so a command is enabled, checked and carried out by
// the same object.
#pragma once

#include <cstdint>
#include <map>

#include "platform/classlib/wnd.h"

namespace framework {

struct EventMapEntry;

// Event codes. Any other code is a control's own notification, passed on as it is.
enum : uint16_t {
  EVT_EXECUTE = 0,             // carry the command out
  EVT_ATTACH = 0x8000,         // a control with this id was made in the router's window
  EVT_DETACH = 0x8001,         // the control went, or the router is closing
  EVT_QUERY = 0x8002,          // 1 when the command is enabled
  EVT_QUERY_CHECKED = 0x8003,  // 1 when its item or button shows checked or pressed
  EVT_DRAWITEM = 0x8004,
  EVT_MEASUREITEM = 0x8005,
  EVT_COMPAREITEM = 0x8006,
};

class CEventRouter;

// Anything that answers events: command objects, dialogs, control wrappers,
// ribbons, the command part of tools.
class CEventTarget {
 public:
  CEventTarget() = default;
  CEventTarget(const CEventTarget&) = delete;
  CEventTarget& operator=(const CEventTarget&) = delete;
  virtual ~CEventTarget() = default;

  // Answers an event; control is the sending control's window object or null,
  // sender the router that dispatched it or null. The default answers 1 to
  // EVT_QUERY and 0 to everything else, so a target that handles nothing still
  // leaves its command enabled.
  virtual int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control, CEventRouter* sender);
};

// The event part of everything that owns an event map: dialogs and control
// wrappers, the main frame, the document windows. It keeps the map it was
// built with and the targets attached to its controls by id.
class CEventRouter : public CEventTarget {
 public:
  // The map's first real entry, or null for none.
  explicit CEventRouter(const EventMapEntry* eventMap);

  // Hands an event to a target with this router as the sender: 0 for a null
  // target, else 1 when the target's answer is nonzero, 0 when it is 0.
  virtual int16_t DispatchEvent(uint16_t id, uint16_t code, CWnd* control, CEventTarget* target);
  // Whether the router takes the event; the default answers 1.
  virtual int16_t CanHandle(uint16_t id, uint16_t code, CWnd* control);
  // The router's window was made and is about to be shown (WM_INITDIALOG), with
  // the window that is to get the focus. The answer is that of WM_INITDIALOG:
  // the default 1 lets the dialog library focus it.
  virtual int16_t OnInitDialog(HWND focus);
  // Ends what the router stands for with a result: a dialog ends with it, the
  // main frame shuts the program down.
  virtual void Close(int16_t result) = 0;

  // Looks the id up in the map and dispatches it with the object of the
  // window's child of that id as the control: 0 when the map names no target.
  // A child without a permanent object of its own is passed as no control, so
  // that a handler never keeps a temporary object that idle time frees.
  int16_t DispatchControlEvent(uint16_t id, uint16_t code, HWND window);

  const EventMapEntry* EventMap() const { return m_eventMap; }
  // The targets attached to the router's controls, by control id.
  std::map<uint16_t, CEventTarget*>& AttachedTargets() { return m_attached; }

 private:
  std::map<uint16_t, CEventTarget*> m_attached;
  const EventMapEntry* m_eventMap;
};

}  // namespace framework
