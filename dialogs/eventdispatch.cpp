#include "dialogs/eventdispatch.h"

#include <map>
#include <utility>

#include "dialogs/runstate.h"
#include "framework/eventmap.h"

namespace dialogs {

using framework::CEventRouter;
using framework::CEventTarget;

namespace {

// What this file keeps for the run, in the program's state.
struct EventDispatchKept : framework::CStatePart {
  DRAWITEMSTRUCT* drawItem = nullptr;
  MEASUREITEMSTRUCT* measureItem = nullptr;
  COMPAREITEMSTRUCT* compareItem = nullptr;
};

EventDispatchKept& Kept() {
  return RunState<EventDispatchKept>(RunPart::kEventDispatch);
}

// Holds a global for one dispatch. A request made while another is handled
// gives the outer one back afterwards, so that outside every dispatch the
// global is null.
template <class T>
class CHeldItem {
 public:
  CHeldItem(T*& global, T* item) : m_global(global), m_outer(global) { m_global = item; }
  ~CHeldItem() { m_global = m_outer; }
  CHeldItem(const CHeldItem&) = delete;
  CHeldItem& operator=(const CHeldItem&) = delete;

 private:
  T*& m_global;
  T* m_outer;
};

CWnd* ObjectOf(HWND window) {
  return window ? CWnd::FromHandle(window) : nullptr;
}

}  // namespace

DRAWITEMSTRUCT* CurrentDrawItem() {
  return Kept().drawItem;
}

MEASUREITEMSTRUCT* CurrentMeasureItem() {
  return Kept().measureItem;
}

COMPAREITEMSTRUCT* CurrentCompareItem() {
  return Kept().compareItem;
}

int16_t DispatchDrawItem(DRAWITEMSTRUCT* item, CEventRouter& router) {
  if (!item) return 0;
  const bool menu = item->CtlType == ODT_MENU;
  const uint16_t id = uint16_t(menu ? item->itemID : item->CtlID);
  CEventTarget* target = framework::FindEventTarget(id, 0, router);
  if (!target) return 0;
  CWnd* window = menu ? nullptr : ObjectOf(item->hwndItem);
  CHeldItem<DRAWITEMSTRUCT> held(Kept().drawItem, item);
  return router.DispatchEvent(id, framework::EVT_DRAWITEM, window, target);
}

int16_t DispatchMeasureItem(MEASUREITEMSTRUCT* item, CEventRouter& router) {
  if (!item) return 0;
  const uint16_t id = uint16_t(item->CtlType == ODT_MENU ? item->itemID : item->CtlID);
  CEventTarget* target = framework::FindEventTarget(id, 0, router);
  if (!target) return 0;
  CHeldItem<MEASUREITEMSTRUCT> held(Kept().measureItem, item);
  return router.DispatchEvent(id, framework::EVT_MEASUREITEM, nullptr, target);
}

int16_t DispatchCompareItem(COMPAREITEMSTRUCT* item, CEventRouter& router) {
  if (!item) return 0;
  const uint16_t id = uint16_t(item->CtlID);
  CEventTarget* target = framework::FindEventTarget(id, 0, router);
  if (!target) return 0;
  CWnd* window = ObjectOf(item->hwndItem);
  CHeldItem<COMPAREITEMSTRUCT> held(Kept().compareItem, item);
  return router.DispatchEvent(id, framework::EVT_COMPAREITEM, window, target);
}

void AttachChildTarget(WPARAM event, LPARAM childAndId, CEventRouter& router) {
  if (event != WM_CREATE && event != WM_DESTROY) return;
  const HWND child = HWND(LOWORD(childAndId));
  const uint16_t id = HIWORD(childAndId);
  auto& attached = router.AttachedTargets();
  if (event == WM_CREATE) {
    CEventTarget* target = framework::FindEventTarget(id, 0, router);
    if (target && router.DispatchEvent(id, framework::EVT_ATTACH, ObjectOf(child), target))
      attached[id] = target;
    return;
  }
  // Only the member attached under the id is told. One that refused its control
  // may be bound to another window, which a detach would take from it; and
  // once the dialog's own end detached everything, the controls that go with
  // it tell nobody a second time.
  auto it = attached.find(id);
  if (it == attached.end() || !it->second) return;
  if (router.DispatchEvent(id, framework::EVT_DETACH, ObjectOf(child), it->second))
    attached.erase(id);
}

void BroadcastDetach(CEventRouter& router) {
  if (router.AttachedTargets().empty()) return;
  // A target may attach or detach others while it is told; the walk goes over
  // the targets attached when it began.
  std::map<uint16_t, CEventTarget*> attached = std::move(router.AttachedTargets());
  router.AttachedTargets().clear();
  for (const auto& [id, target] : attached)
    if (target) target->HandleEvent(id, framework::EVT_DETACH, nullptr, nullptr);
}

std::optional<LRESULT> DispatchMapMessage(UINT message, WPARAM wParam, LPARAM lParam,
                                          CEventRouter& router) {
  switch (message) {
    case WM_PARENTNOTIFY:
      // Every ancestor hears of a child made or gone; nothing is passed on.
      AttachChildTarget(wParam, lParam, router);
      return 0;
    case WM_DRAWITEM:
      if (DispatchDrawItem(reinterpret_cast<DRAWITEMSTRUCT*>(lParam), router)) return TRUE;
      break;
    case WM_MEASUREITEM:
      if (DispatchMeasureItem(reinterpret_cast<MEASUREITEMSTRUCT*>(lParam), router)) return TRUE;
      break;
    case WM_COMPAREITEM:
      if (LRESULT order = DispatchCompareItem(reinterpret_cast<COMPAREITEMSTRUCT*>(lParam), router))
        return order;
      break;
    default:
      break;
  }
  return std::nullopt;
}

}  // namespace dialogs
