#include "platform/classlib/wnd.h"

#include <memory>
#include <new>
#include <unordered_map>
#include <utility>

#include "platform/platform.h"

namespace {

struct Message {
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};

// The module's maps. They are never destroyed: window objects with static
// storage take themselves out of them when the program ends, in any order.
struct WindowMaps {
  std::unordered_map<HWND, CWnd*> permanent;
  std::unordered_map<HWND, std::unique_ptr<CWnd>> temporary;
  // The procedure each subclassed window had before, for the messages that
  // arrive after its object let go of it without putting the procedure back.
  std::unordered_map<HWND, WNDPROC> previous;
  Message current;
  // The object CreateEx binds at the next window creation, and the hook that
  // catches it.
  CWnd* creating = nullptr;
  HHOOK creationHook = 0;
  int creationNesting = 0;
};

}  // namespace

// Tells the maps of every window's end while the module is loaded.
struct CWndGoneHook {
  CWndGoneHook() { platform::AddWindowGoneHook(&CWnd::WindowGone); }
  ~CWndGoneHook() { platform::RemoveWindowGoneHook(&CWnd::WindowGone); }
};

namespace {

WindowMaps& Maps() {
  static WindowMaps* maps = new WindowMaps;
  static const CWndGoneHook hook;
  return *maps;
}

CWnd* LookupPermanent(HWND hwnd) {
  auto& permanent = Maps().permanent;
  auto it = permanent.find(hwnd);
  return it == permanent.end() ? nullptr : it->second;
}

WNDPROC WindowProcOf(HWND hwnd) {
  return reinterpret_cast<WNDPROC>(GetWindowPtr(hwnd, GWL_WNDPROC));
}

// Binds the object CreateEx is creating to the window being made, before the
// window gets its first message.
LRESULT CALLBACK CreationHook(int code, WPARAM wParam, LPARAM lParam) {
  WindowMaps& maps = Maps();
  if (code == HCBT_CREATEWND && maps.creating) {
    CWnd* object = maps.creating;
    maps.creating = nullptr;
    object->SubclassWindow(HWND(wParam));
  }
  return CallNextHookEx(maps.creationHook, code, wParam, lParam);
}

}  // namespace

CWnd::~CWnd() {
  HWND hwnd = m_hWnd;
  if (hwnd && LookupPermanent(hwnd) == this) {
    ::DestroyWindow(hwnd);
    if (m_hWnd) UnsubclassWindow();
  }
  if (Maps().creating == this) Maps().creating = nullptr;
}

CWnd* CWnd::FromHandle(HWND hwnd) {
  if (!hwnd) return nullptr;
  if (CWnd* object = FromHandlePermanent(hwnd)) return object;
  auto& temporary = Maps().temporary;
  auto it = temporary.find(hwnd);
  if (it != temporary.end()) return it->second.get();
  std::unique_ptr<CWnd> object(new (std::nothrow) CWnd);
  if (!object) return nullptr;
  object->m_hWnd = hwnd;
  CWnd* result = object.get();
  temporary.emplace(hwnd, std::move(object));
  return result;
}

CWnd* CWnd::FromHandlePermanent(HWND hwnd) {
  if (!hwnd) return nullptr;
  CWnd* object = LookupPermanent(hwnd);
  // A window destroyed without its object being told leaves its entry behind;
  // a later window that gets the same handle must not find that object.
  if (object && !IsWindow(hwnd)) {
    Maps().permanent.erase(hwnd);
    Maps().previous.erase(hwnd);
    object->m_hWnd = 0;
    return nullptr;
  }
  return object;
}

void CWnd::WindowGone(HWND hwnd) {
  WindowMaps& maps = Maps();
  maps.previous.erase(hwnd);
  auto it = maps.permanent.find(hwnd);
  if (it == maps.permanent.end()) return;
  CWnd* object = it->second;
  maps.permanent.erase(it);
  if (object->m_hWnd == hwnd) {
    object->m_hWnd = 0;
    *object->GetSuperWndProcAddr() = nullptr;
  }
}

CWnd* CWnd::LookupTemporary(HWND hwnd) {
  auto& temporary = Maps().temporary;
  auto it = temporary.find(hwnd);
  return it == temporary.end() ? nullptr : it->second.get();
}

void CWnd::DeleteTempMap() {
  auto temporary = std::move(Maps().temporary);
  Maps().temporary.clear();
  // A temporary object never owns its window.
  for (auto& entry : temporary) entry.second->m_hWnd = 0;
}

BOOL CWnd::Attach(HWND hwnd) {
  if (!hwnd || m_hWnd || !IsWindow(hwnd) || FromHandlePermanent(hwnd)) return FALSE;
  m_hWnd = hwnd;
  Maps().permanent[hwnd] = this;
  return TRUE;
}

HWND CWnd::Detach() {
  HWND hwnd = m_hWnd;
  if (hwnd && LookupPermanent(hwnd) == this) Maps().permanent.erase(hwnd);
  m_hWnd = 0;
  return hwnd;
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                    int cx, int cy, HWND parent, HMENU menuOrId, LPVOID param) {
  if (m_hWnd) return FALSE;
  WindowMaps& maps = Maps();
  if (maps.creationNesting++ == 0) maps.creationHook = SetWindowsHookEx(WH_CBT, CreationHook, 0, 0);
  CWnd* outer = maps.creating;
  maps.creating = this;
  HWND hwnd = CreateWindowEx(exStyle, className, windowName, style, x, y, cx, cy, parent, menuOrId,
                             0, param);
  maps.creating = outer;
  if (--maps.creationNesting == 0) {
    UnhookWindowsHookEx(maps.creationHook);
    maps.creationHook = 0;
  }
  if (!hwnd) {
    // A window refused in WM_NCCREATE or WM_CREATE is gone already.
    if (m_hWnd) {
      Maps().previous.erase(m_hWnd);
      Detach();
    }
    m_superProc = nullptr;
    return FALSE;
  }
  return m_hWnd == hwnd;
}

BOOL CWnd::DestroyWindow() {
  HWND hwnd = m_hWnd;
  if (!hwnd) return FALSE;
  BOOL destroyed = ::DestroyWindow(hwnd);
  // A subclassed object let go of the window in WM_NCDESTROY (and may be gone
  // itself); one that was only attached is unbound here.
  if (destroyed && LookupPermanent(hwnd) == this) {
    Maps().previous.erase(hwnd);
    Detach();
  }
  return destroyed;
}

BOOL CWnd::PreTranslateMessage(MSG*) {
  return FALSE;
}

BOOL CWnd::SubclassWindow(HWND hwnd) {
  if (!Attach(hwnd)) return FALSE;
  WNDPROC before = WindowProcOf(hwnd);
  if (before != WndProc) {
    SetWindowPtr(hwnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&WndProc));
    *GetSuperWndProcAddr() = before;
    Maps().previous[hwnd] = before;
  }
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
  if (!parent || !parent->m_hWnd) return FALSE;
  HWND child = GetDlgItem(parent->m_hWnd, id);
  return child ? SubclassWindow(child) : FALSE;
}

HWND CWnd::UnsubclassWindow() {
  HWND hwnd = m_hWnd;
  if (!hwnd) return 0;
  WNDPROC before = *GetSuperWndProcAddr();
  if (before && WindowProcOf(hwnd) == WndProc)
    SetWindowPtr(hwnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(before));
  m_superProc = nullptr;
  Maps().previous.erase(hwnd);
  return Detach();
}

LRESULT CALLBACK CWnd::WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowMaps& maps = Maps();
  CWnd* object = LookupPermanent(hwnd);
  if (!object) {
    auto it = maps.previous.find(hwnd);
    WNDPROC before = it == maps.previous.end() ? nullptr : it->second;
    if (message == WM_NCDESTROY && it != maps.previous.end()) maps.previous.erase(it);
    return before ? CallWindowProc(before, hwnd, message, wParam, lParam)
                  : ::DefWindowProc(hwnd, message, wParam, lParam);
  }
  Message outer = maps.current;
  maps.current = Message{message, wParam, lParam};
  LRESULT result = object->WindowProc(message, wParam, lParam);
  maps.current = outer;
  return result;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCDESTROY) {
    OnNcDestroy();
    return 0;
  }
  return DefWindowProc(message, wParam, lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (WNDPROC before = *GetSuperWndProcAddr())
    return CallWindowProc(before, m_hWnd, message, wParam, lParam);
  return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default() {
  const Message& m = Maps().current;
  return DefWindowProc(m.message, m.wParam, m.lParam);
}

void CWnd::OnNcDestroy() {
  HWND hwnd = m_hWnd;
  Default();
  WNDPROC before = *GetSuperWndProcAddr();
  if (hwnd && before && WindowProcOf(hwnd) == WndProc)
    SetWindowPtr(hwnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(before));
  m_superProc = nullptr;
  Maps().previous.erase(hwnd);
  Detach();
  PostNcDestroy();
}
