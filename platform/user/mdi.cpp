// MDI: the "MDIClient" class, DefFrameProc and DefMDIChildProc, in Win16
// packing (WM_MDIGETACTIVE answers MAKELONG(active, maximised); a child's
// WM_MDIACTIVATE has the activate flag in wParam and the activated and
// deactivated windows in lParam). A maximised child puts its system menu and
// a restore item into the frame's menu bar.
#include <algorithm>
#include <cstring>
#include <map>

#include "platform/user/controls.h"
#include "platform/user/internal.h"
#include "platform/user/nonclient.h"
#include "win/kernel.h"

namespace platform::user {
namespace {

struct MdiData : ControlData {
  std::vector<HWND> children;  // creation order; ids follow it
  HWND active = 0;
  bool maximized = false;
  HMENU windowMenu = 0;
  UINT idFirst = 0;
  HMENU mergedSysMenu = 0;  // the active child's system menu in the frame's bar
  int windowMenuBase = -1;  // where the child list starts in the window menu
};

MdiData* Data(Window* w) {
  if (!w->control) w->control = std::make_unique<MdiData>();
  return static_cast<MdiData*>(w->control.get());
}

Window* ClientOf(Window* child) {
  Window* p = child ? child->parent : nullptr;
  return p && p->cls && p->cls->folded == "MDICLIENT" ? p : nullptr;
}

HWND FrameOf(Window* client) {
  return client->parent && client->parent != Desktop() ? client->parent->handle : 0;
}

void Prune(MdiData* d) {
  d->children.erase(
      std::remove_if(d->children.begin(), d->children.end(), [](HWND h) { return !IsWindow(h); }),
      d->children.end());
}

void Unmerge(Window* client) {
  MdiData* d = Data(client);
  if (!d->mergedSysMenu) return;
  HWND frame = FrameOf(client);
  HMENU bar = GetMenu(frame);
  if (bar) {
    for (int i = GetMenuItemCount(bar) - 1; i >= 0; --i) {
      if (GetSubMenu(bar, i) == d->mergedSysMenu) RemoveMenu(bar, UINT(i), MF_BYPOSITION);
    }
    RemoveMenu(bar, SC_RESTORE, MF_BYCOMMAND);
    DrawMenuBar(frame);
  }
  d->mergedSysMenu = 0;
}

void Merge(Window* client, HWND child) {
  MdiData* d = Data(client);
  Unmerge(client);
  HWND frame = FrameOf(client);
  HMENU bar = GetMenu(frame);
  HMENU sys = GetSystemMenu(child, FALSE);
  if (!bar || !sys) return;
  InsertMenu(bar, 0, MF_BYPOSITION | MF_POPUP, sys, "-");
  AppendMenu(bar, MF_STRING | MF_HELP, SC_RESTORE, "\x19");
  d->mergedSysMenu = sys;
  DrawMenuBar(frame);
}

void RefreshWindowMenu(Window* client) {
  MdiData* d = Data(client);
  if (!IsMenu(d->windowMenu)) return;
  // The child list is the windows menu's tail, after a separator.
  for (UINT id = d->idFirst; id < d->idFirst + 10; ++id)
    DeleteMenu(d->windowMenu, id, MF_BYCOMMAND);
  if (d->windowMenuBase >= 0 && d->windowMenuBase < GetMenuItemCount(d->windowMenu))
    DeleteMenu(d->windowMenu, UINT(d->windowMenuBase), MF_BYPOSITION);
  d->windowMenuBase = -1;
  Prune(d);
  if (d->children.empty()) return;
  d->windowMenuBase = GetMenuItemCount(d->windowMenu);
  AppendMenu(d->windowMenu, MF_SEPARATOR, 0, nullptr);
  for (size_t i = 0; i < d->children.size() && i < 9; ++i) {
    char title[128];
    char text[140];
    GetWindowText(d->children[i], title, sizeof title);
    wsprintf(text, "&%d %s", int(i + 1), title);
    UINT flags = MF_STRING | (d->children[i] == d->active ? MF_CHECKED : 0);
    AppendMenu(d->windowMenu, flags, d->idFirst + UINT(i), text);
  }
}

void Activate(Window* client, HWND child) {
  MdiData* d = Data(client);
  Prune(d);
  if (child && std::find(d->children.begin(), d->children.end(), child) == d->children.end())
    return;
  HWND old = IsWindow(d->active) ? d->active : 0;
  if (child == old) {
    if (child && GetFocus() != child && !IsChild(child, GetFocus())) SetFocus(child);
    return;
  }
  d->active = child;
  if (old) {
    SendMessage(old, WM_NCACTIVATE, FALSE, 0);
    SendMessage(old, WM_MDIACTIVATE, FALSE, MAKELPARAM(child, old));
  }
  if (child) {
    if (d->maximized && old) {
      // The maximised state moves to the newly active child.
      ShowWindow(old, SW_SHOWNORMAL);
      ShowWindow(child, SW_SHOWMAXIMIZED);
    }
    SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SendMessage(child, WM_NCACTIVATE, TRUE, 0);
    SendMessage(child, WM_MDIACTIVATE, TRUE, MAKELPARAM(child, old));
    if (IsWindow(child)) SetFocus(child);
    if (d->maximized) Merge(client, child);
  }
  RefreshWindowMenu(client);
}

void Arrange(Window* client, bool tile, UINT how) {
  MdiData* d = Data(client);
  Prune(d);
  if (d->maximized && IsWindow(d->active)) ShowWindow(d->active, SW_SHOWNORMAL);
  d->maximized = false;
  Unmerge(client);
  std::vector<HWND> list;
  for (HWND h : d->children)
    if (IsWindowVisible(h) && !IsIconic(h) && (!(how & MDITILE_SKIPDISABLED) || IsWindowEnabled(h)))
      list.push_back(h);
  if (list.empty()) return;
  RECT rc;
  GetClientRect(client->handle, &rc);
  int n = int(list.size());
  if (!tile) {
    int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
    int cw = std::max(100, rc.right - step * (n - 1));
    int ch = std::max(60, rc.bottom - step * (n - 1));
    for (int i = 0; i < n; ++i)
      SetWindowPos(list[size_t(n - 1 - i)], HWND_TOP, i * step, i * step, cw, ch, SWP_NOACTIVATE);
    return;
  }
  int cols = 1;
  while (cols * cols < n) ++cols;
  int rows = (n + cols - 1) / cols;
  if (how & MDITILE_HORIZONTAL) std::swap(cols, rows);
  for (int i = 0; i < n; ++i) {
    int c = (how & MDITILE_HORIZONTAL) ? i / rows : i % cols;
    int r = (how & MDITILE_HORIZONTAL) ? i % rows : i / cols;
    int x0 = rc.right * c / cols, x1 = rc.right * (c + 1) / cols;
    int y0 = rc.bottom * r / rows, y1 = rc.bottom * (r + 1) / rows;
    SetWindowPos(list[size_t(i)], 0, x0, y0, x1 - x0, y1 - y0, SWP_NOACTIVATE | SWP_NOZORDER);
  }
}

}  // namespace

LRESULT CALLBACK MdiClientProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  Window* w = Win(hwnd);
  if (!w) return 0;
  MdiData* d = Data(w);
  switch (msg) {
    case WM_CREATE: {
      auto* cs = reinterpret_cast<CREATESTRUCT*>(lp);
      if (cs && cs->lpCreateParams) {
        auto* ccs = static_cast<CLIENTCREATESTRUCT*>(cs->lpCreateParams);
        d->windowMenu = ccs->hWindowMenu;
        d->idFirst = ccs->idFirstChild;
      }
      return 0;
    }
    case WM_MDICREATE: {
      auto* mcs = reinterpret_cast<MDICREATESTRUCT*>(lp);
      if (!mcs) return 0;
      DWORD style = DWORD(mcs->style);
      if (!(GetWindowLong(hwnd, GWL_STYLE) & MDIS_ALLCHILDSTYLES))
        style |= WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
      style = (style | WS_CHILD | WS_CLIPSIBLINGS | WS_VISIBLE) & ~DWORD(WS_POPUP);
      Prune(d);
      RECT rc;
      GetClientRect(hwnd, &rc);
      int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
      int n = int(d->children.size());
      int x = mcs->x, y = mcs->y, cx = mcs->cx, cy = mcs->cy;
      if (x == CW_USEDEFAULT) x = y = (n % 8) * step;
      if (cx == CW_USEDEFAULT) {
        cx = rc.right * 3 / 4;
        cy = rc.bottom * 3 / 4;
      }
      bool maximize = d->maximized;
      if (maximize) style &= ~DWORD(WS_VISIBLE);
      HWND child = CreateWindow(mcs->szClass, mcs->szTitle, style & ~DWORD(WS_MAXIMIZE), x, y, cx,
                                cy, hwnd, HMENU(d->idFirst + UINT(n)), mcs->hOwner, mcs);
      if (!child) return 0;
      d->children.push_back(child);
      if (maximize || (style & WS_MAXIMIZE)) {
        d->maximized = true;
        if (IsWindow(d->active) && d->active != child) ShowWindow(d->active, SW_SHOWNORMAL);
        ShowWindow(child, SW_SHOWMAXIMIZED);
      }
      Activate(w, child);
      return child;
    }
    case WM_MDIDESTROY: {
      HWND child = HWND(wp);
      if (!IsWindow(child) || !IsChild(hwnd, child)) return 0;
      bool wasActive = child == d->active;
      if (wasActive) {
        Unmerge(w);
        Prune(d);
        HWND next = 0;
        for (HWND h : d->children)
          if (h != child && IsWindow(h)) next = h;
        d->active = 0;
        SendMessage(child, WM_MDIACTIVATE, FALSE, MAKELPARAM(next, child));
        DestroyWindow(child);
        Prune(d);
        if (next) Activate(w, next);
        if (!next) d->maximized = false;
      } else {
        DestroyWindow(child);
      }
      Prune(d);
      // The ids stay dense and in creation order.
      for (size_t i = 0; i < d->children.size(); ++i)
        SetWindowWord(d->children[i], GWW_ID, WORD(d->idFirst + i));
      RefreshWindowMenu(w);
      return 0;
    }
    case WM_MDIACTIVATE:
      Activate(w, HWND(wp));
      return 0;
    case WM_MDIGETACTIVE:
      return MAKELRESULT(IsWindow(d->active) ? d->active : 0, d->maximized ? 1 : 0);
    case WM_MDIMAXIMIZE:
      if (IsWindow(HWND(wp))) ShowWindow(HWND(wp), SW_SHOWMAXIMIZED);
      return 0;
    case WM_MDIRESTORE:
      if (IsWindow(HWND(wp))) ShowWindow(HWND(wp), SW_RESTORE);
      return 0;
    case WM_MDINEXT: {
      Prune(d);
      if (d->children.size() < 2) return 0;
      HWND from = wp ? HWND(wp) : d->active;
      auto it = std::find(d->children.begin(), d->children.end(), from);
      if (it == d->children.end()) return 0;
      size_t i = size_t(it - d->children.begin()), n = d->children.size();
      Activate(w, d->children[lp ? (i + n - 1) % n : (i + 1) % n]);
      return 0;
    }
    case WM_MDITILE:
      Arrange(w, true, wp);
      return TRUE;
    case WM_MDICASCADE:
      Arrange(w, false, wp);
      return TRUE;
    case WM_MDIICONARRANGE:
      ArrangeIconicWindows(hwnd);
      return 0;
    case WM_MDISETMENU: {
      HWND frame = FrameOf(w);
      HMENU old = GetMenu(frame);
      HMENU frameMenu = HMENU(LOWORD(lp)), windowMenu = HMENU(HIWORD(lp));
      if (frameMenu) {
        Unmerge(w);
        SetMenu(frame, frameMenu);
        if (d->maximized && IsWindow(d->active)) Merge(w, d->active);
      }
      if (windowMenu) {
        d->windowMenuBase = -1;
        d->windowMenu = windowMenu;
        RefreshWindowMenu(w);
      }
      if (wp) DrawMenuBar(frame);
      return old;
    }
    case WM_SETFOCUS:
      if (IsWindow(d->active) && !IsIconic(d->active)) SetFocus(d->active);
      return 0;
    case WM_SIZE:
      if (d->maximized && IsWindow(d->active)) {
        MINMAXINFO mmi{};
        RECT rc{0, 0, int16_t(LOWORD(lp)), int16_t(HIWORD(lp))};
        AdjustWindowRect(&rc, GetWindowLong(d->active, GWL_STYLE) & ~DWORD(WS_MAXIMIZE), FALSE);
        (void)mmi;
        SetWindowPos(d->active, 0, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
      }
      return 0;
    default:
      return DefProc(w, msg, wp, lp);
  }
}

// Called when a child's size state changes.
void MdiChildSized(Window* child, WPARAM type) {
  Window* client = ClientOf(child);
  if (!client) return;
  MdiData* d = Data(client);
  if (type == SIZE_MAXIMIZED) {
    d->maximized = true;
    if (child->handle == d->active) Merge(client, child->handle);
  } else if (d->maximized && child->handle == d->active) {
    d->maximized = false;
    Unmerge(client);
  }
}

}  // namespace platform::user

using namespace platform::user;

WINAPI_BEGIN

LRESULT DefFrameProc(HWND frame, HWND client, UINT msg, WPARAM wp, LPARAM lp) {
  Window* c = Win(client);
  MdiData* d = c ? Data(c) : nullptr;
  switch (msg) {
    case WM_COMMAND:
      if (d) {
        Prune(d);
        if (wp >= d->idFirst && wp < d->idFirst + d->children.size() && !HIWORD(lp)) {
          Activate(c, d->children[wp - d->idFirst]);
          return 0;
        }
        // Commands of the merged system menu belong to the maximised child.
        if (wp >= 0xF000 && IsWindow(d->active)) {
          SendMessage(d->active, WM_SYSCOMMAND, wp, lp);
          return 0;
        }
      }
      break;
    case WM_SIZE:
      if (c) {
        RECT rc;
        GetClientRect(frame, &rc);
        MoveWindow(client, 0, 0, rc.right, rc.bottom, TRUE);
      }
      return 0;
    case WM_SETFOCUS:
      if (c) SetFocus(client);
      return 0;
    default:
      break;
  }
  return DefWindowProc(frame, msg, wp, lp);
}

LRESULT DefMDIChildProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  Window* w = Win(hwnd);
  if (!w) return 0;
  Window* client = ClientOf(w);
  switch (msg) {
    case WM_CLOSE:
      if (client) {
        SendMessage(client->handle, WM_MDIDESTROY, hwnd, 0);
        return 0;
      }
      break;
    case WM_MOUSEACTIVATE:
    case WM_CHILDACTIVATE:
      if (client && Data(client)->active != hwnd) Activate(client, hwnd);
      return msg == WM_MOUSEACTIVATE ? MA_ACTIVATE : 0;
    case WM_SETFOCUS:
      if (client && Data(client)->active != hwnd) Activate(client, hwnd);
      return 0;
    case WM_SIZE: {
      LRESULT r = DefWindowProc(hwnd, msg, wp, lp);
      MdiChildSized(w, wp);
      return r;
    }
    case WM_SYSCOMMAND:
      switch (wp & 0xFFF0) {
        case SC_NEXTWINDOW:
          if (client) SendMessage(client->handle, WM_MDINEXT, hwnd, 0);
          return 0;
        case SC_PREVWINDOW:
          if (client) SendMessage(client->handle, WM_MDINEXT, hwnd, 1);
          return 0;
        default:
          break;
      }
      break;
    case WM_SETTEXT: {
      LRESULT r = DefWindowProc(hwnd, msg, wp, lp);
      if (client) RefreshWindowMenu(client);
      return r;
    }
    case WM_GETMINMAXINFO: {
      LRESULT r = DefWindowProc(hwnd, msg, wp, lp);
      if (client && lp) {
        auto* mmi = reinterpret_cast<MINMAXINFO*>(lp);
        RECT rc;
        GetClientRect(client->handle, &rc);
        AdjustWindowRect(&rc, w->style & ~DWORD(WS_MAXIMIZE | WS_MINIMIZE), FALSE);
        mmi->ptMaxPosition = POINT{rc.left, rc.top};
        mmi->ptMaxSize = POINT{int16_t(rc.right - rc.left), int16_t(rc.bottom - rc.top)};
      }
      return r;
    }
    default:
      break;
  }
  return DefWindowProc(hwnd, msg, wp, lp);
}

BOOL TranslateMDISysAccel(HWND client, LPMSG msg) {
  Window* c = Win(client);
  if (!c || !msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
  if (GetKeyState(VK_CONTROL) >= 0) return FALSE;
  MdiData* d = Data(c);
  if (!IsWindow(d->active)) return FALSE;
  if (msg->wParam == VK_F4) {
    SendMessage(d->active, WM_SYSCOMMAND, SC_CLOSE, 0);
    return TRUE;
  }
  if (msg->wParam == VK_F6) {
    SendMessage(d->active, WM_SYSCOMMAND, GetKeyState(VK_SHIFT) < 0 ? SC_PREVWINDOW : SC_NEXTWINDOW,
                0);
    return TRUE;
  }
  return FALSE;
}

void ArrangeIconicWindows(HWND hwnd) {
  Window* p = Win(hwnd);
  if (!p) return;
  RECT rc;
  GetClientRect(hwnd, &rc);
  int i = 0;
  for (Window* c : p->children) {
    if (!(c->style & WS_MINIMIZE)) continue;
    int x = 20 + i * GetSystemMetrics(SM_CXICONSPACING);
    int y = rc.bottom - GetSystemMetrics(SM_CYICONSPACING) + 8;
    SetWindowPos(c->handle, 0, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ++i;
  }
}

WINAPI_END
