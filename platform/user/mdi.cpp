// MDI: the "MDIClient" class, DefFrameProc and DefMDIChildProc, in Win16
// packing (WM_MDIGETACTIVE answers MAKELONG(active, maximised); a child's
// WM_MDIACTIVATE has the activate flag in wParam and the activated and
// deactivated windows in lParam).
//
// A press in a child (WM_PARENTNOTIFY) or on its frame (WM_CHILDACTIVATE)
// activates it. A maximised child puts its system menu and a restore button
// into the frame's menu bar, as bitmaps, and its title into the frame's
// ("Frame - [Child]"). Maximising a child, however it is asked for, makes it
// the active one first. The client shows scroll bars, when it was made with
// them, only while a child reaches outside it, and never under a maximised
// child, which takes the client area as it is without them.
#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "platform/user/controls.h"
#include "platform/user/internal.h"
#include "platform/user/menu.h"
#include "platform/user/nonclient.h"
#include "win/gdi.h"
#include "win/kernel.h"

namespace platform::user {
namespace {

// Posted to the client to fit its scroll bars to the children, once however
// many of them moved.
constexpr UINT kCalcChildScroll = 0x003F;

// The window menu lists this many children; "More Windows..." offers the rest.
constexpr size_t kListedChildren = 9;

struct MdiData : ControlData {
  std::vector<HWND> children;  // creation order; ids follow it
  HWND active = 0;
  bool maximized = false;
  HMENU windowMenu = 0;
  UINT idFirst = 0;
  HMENU mergedSysMenu = 0;                   // the active child's system menu in the frame's bar
  int windowMenuBase = -1;                   // where the child list starts in the window menu
  HBITMAP sysBitmap = 0, restoreBitmap = 0;  // the merged items' pictures
  bool titled = false;                       // the frame's caption names the maximised child
  std::string frameTitle;                    // the frame's own caption meanwhile
  DWORD scrollBars = 0;                      // WS_HSCROLL and WS_VSCROLL the client was made with
  bool scrollPending = false;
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

// The frame's caption: its own, or "Frame - [Child]" while a child is
// maximised. Set past the frame's procedure, as the frame did not ask.
void ShowFrameTitle(Window* client) {
  MdiData* d = Data(client);
  HWND frame = FrameOf(client);
  if (!frame || !d->titled) return;
  std::string text = d->frameTitle;
  if (d->maximized && IsWindow(d->active)) {
    char title[128];
    GetWindowText(d->active, title, sizeof title);
    text += " - [" + std::string(title) + "]";
  }
  DefWindowProc(frame, WM_SETTEXT, 0, LPARAM(text.c_str()));
}

void Unmerge(Window* client) {
  MdiData* d = Data(client);
  if (!d->mergedSysMenu) return;
  HWND frame = FrameOf(client);
  HMENU bar = GetMenu(frame);
  if (Menu* m = M(bar)) {
    // Exactly the two merged items: the application's own stay.
    auto& items = m->items;
    items.erase(std::remove_if(items.begin(), items.end(),
                               [d](const MenuItem& it) {
                                 return ((it.flags & MF_POPUP) && it.popup == d->mergedSysMenu) ||
                                        (!(it.flags & MF_POPUP) && (it.flags & MF_BITMAP) &&
                                         it.id == SC_RESTORE &&
                                         HBITMAP(uint16_t(it.data)) == d->restoreBitmap);
                               }),
                items.end());
    DrawMenuBar(frame);
  }
  d->mergedSysMenu = 0;
  if (d->titled) {
    d->titled = false;
    DefWindowProc(frame, WM_SETTEXT, 0, LPARAM(d->frameTitle.c_str()));
  }
}

// The document window's system box: the right half of OBM_CLOSE.
HBITMAP DocumentBoxBitmap() {
  HBITMAP both = LoadBitmap(0, MAKEINTRESOURCE(OBM_CLOSE));
  SIZE size = BitmapSize(both);
  HDC screen = GetDC(0);
  HBITMAP one = both && screen ? CreateCompatibleBitmap(screen, size.cx / 2, size.cy) : 0;
  HDC from = one ? CreateCompatibleDC(screen) : 0, to = from ? CreateCompatibleDC(screen) : 0;
  if (to) {
    HGDIOBJ a = SelectObject(from, both), b = SelectObject(to, one);
    BitBlt(to, 0, 0, size.cx / 2, size.cy, from, size.cx / 2, 0, SRCCOPY);
    SelectObject(from, a);
    SelectObject(to, b);
  }
  if (from) DeleteDC(from);
  if (to) DeleteDC(to);
  if (screen) ReleaseDC(0, screen);
  if (both) DeleteObject(both);
  return one;
}

void Merge(Window* client, HWND child) {
  MdiData* d = Data(client);
  Unmerge(client);
  HWND frame = FrameOf(client);
  HMENU bar = GetMenu(frame);
  HMENU sys = GetSystemMenu(child, FALSE);
  if (!bar || !sys) return;
  if (!d->sysBitmap) d->sysBitmap = DocumentBoxBitmap();
  if (!d->restoreBitmap) d->restoreBitmap = LoadBitmap(0, MAKEINTRESOURCE(OBM_RESTORE));
  InsertMenu(bar, 0, MF_BYPOSITION | MF_POPUP | MF_BITMAP, sys,
             reinterpret_cast<LPCSTR>(uintptr_t(d->sysBitmap)));
  AppendMenu(bar, MF_BITMAP | MF_HELP, SC_RESTORE,
             reinterpret_cast<LPCSTR>(uintptr_t(d->restoreBitmap)));
  d->mergedSysMenu = sys;
  char title[256];
  GetWindowText(frame, title, sizeof title);
  d->frameTitle = title;
  d->titled = true;
  ShowFrameTitle(client);
  DrawMenuBar(frame);
}

void QueueScrollFit(Window* client) {
  MdiData* d = Data(client);
  if (!d->scrollBars || d->scrollPending) return;
  d->scrollPending = true;
  PostMessage(client->handle, kCalcChildScroll, 0, 0);
}

// The scroll bars cover the children: a range from the leftmost (topmost)
// child edge to the rightmost (lowest) beyond the client, the view at 0; no
// bar while everything lies inside, nor with a maximised child.
void FitScrollBars(Window* client) {
  MdiData* d = Data(client);
  d->scrollPending = false;
  if (!d->scrollBars) return;
  HWND hwnd = client->handle;
  RECT rc;
  GetClientRect(hwnd, &rc);
  RECT all = rc;
  bool maximized = d->maximized && IsWindow(d->active);
  if (!maximized)
    for (Window* c : client->children)
      if (c->style & WS_VISIBLE) UnionRect(&all, &all, &c->rcWindow);
  for (int bar : {SB_HORZ, SB_VERT}) {
    if (!(d->scrollBars & (bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL))) continue;
    int lo = bar == SB_HORZ ? all.left : all.top;
    int hi = bar == SB_HORZ ? all.right - rc.right : all.bottom - rc.bottom;
    SetScrollRange(hwnd, bar, lo, hi, FALSE);
    if (!IsWindow(hwnd)) return;
    SetScrollPos(hwnd, bar, 0, TRUE);
  }
}

// A child about to be maximised takes the whole client area: the scroll bars
// go first, so that the size it takes is the one without them.
void DropScrollBarsForMaximise(Window* client) {
  MdiData* d = Data(client);
  if (!d->scrollBars) return;
  d->scrollPending = false;
  ShowScrollBar(client->handle, SB_BOTH, FALSE);
}

// WM_HSCROLL and WM_VSCROLL: the children move under the view.
void ScrollChildren(Window* client, bool vertical, WPARAM code, int thumb) {
  HWND hwnd = client->handle;
  int bar = vertical ? SB_VERT : SB_HORZ;
  int lo = 0, hi = 0;
  GetScrollRange(hwnd, bar, &lo, &hi);
  RECT rc;
  GetClientRect(hwnd, &rc);
  int page = vertical ? rc.bottom : rc.right, line = std::max(1, page / 16);
  int pos = GetScrollPos(hwnd, bar), to = pos;
  switch (code) {
    case SB_LINEUP:
      to -= line;
      break;
    case SB_LINEDOWN:
      to += line;
      break;
    case SB_PAGEUP:
      to -= page;
      break;
    case SB_PAGEDOWN:
      to += page;
      break;
    case SB_TOP:
      to = lo;
      break;
    case SB_BOTTOM:
      to = hi;
      break;
    case SB_THUMBPOSITION:
      to = thumb;
      break;
    default:
      return;
  }
  to = std::clamp(to, lo, std::max(lo, hi));
  if (to == pos) return;
  if (vertical)
    ScrollWindow(hwnd, 0, pos - to, nullptr, nullptr);
  else
    ScrollWindow(hwnd, pos - to, 0, nullptr, nullptr);
  FitScrollBars(client);
}

// Takes the child list, and the separator before it, out of the window menu.
void ClearWindowList(MdiData* d) {
  if (IsMenu(d->windowMenu)) {
    for (UINT id = d->idFirst; id < d->idFirst + 10; ++id)
      DeleteMenu(d->windowMenu, id, MF_BYCOMMAND);
    if (d->windowMenuBase >= 0 && d->windowMenuBase < GetMenuItemCount(d->windowMenu) &&
        (GetMenuState(d->windowMenu, UINT(d->windowMenuBase), MF_BYPOSITION) & MF_SEPARATOR))
      DeleteMenu(d->windowMenu, UINT(d->windowMenuBase), MF_BYPOSITION);
  }
  d->windowMenuBase = -1;
}

void RefreshWindowMenu(Window* client) {
  MdiData* d = Data(client);
  if (!IsMenu(d->windowMenu)) return;
  // The child list is the windows menu's tail, after a separator.
  ClearWindowList(d);
  Prune(d);
  if (d->children.empty()) return;
  d->windowMenuBase = GetMenuItemCount(d->windowMenu);
  AppendMenu(d->windowMenu, MF_SEPARATOR, 0, nullptr);
  for (size_t i = 0; i < d->children.size() && i < kListedChildren; ++i) {
    char title[128];
    char text[140];
    GetWindowText(d->children[i], title, sizeof title);
    wsprintf(text, "&%d %s", int(i + 1), title);
    UINT flags = MF_STRING | (d->children[i] == d->active ? MF_CHECKED : 0);
    AppendMenu(d->windowMenu, flags, d->idFirst + UINT(i), text);
  }
  if (d->children.size() > kListedChildren)
    AppendMenu(d->windowMenu, MF_STRING, d->idFirst + kListedChildren, "&More Windows...");
}

// The Select Window box of "More Windows...": every child by its title, the active one
// selected; OK or a double click answers the chosen child's place plus one, Cancel 0.
constexpr int kWindowListId = 100;

BOOL CALLBACK SelectWindowProc(HWND box, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_INITDIALOG: {
      const MdiData* d = reinterpret_cast<const MdiData*>(lp);
      HWND list = GetDlgItem(box, kWindowListId);
      for (HWND child : d->children) {
        char title[128];
        GetWindowText(child, title, sizeof title);
        SendMessage(list, LB_ADDSTRING, 0, LPARAM(title));
      }
      const auto at = std::find(d->children.begin(), d->children.end(), d->active);
      SendMessage(list, LB_SETCURSEL,
                  WPARAM(at == d->children.end() ? 0 : at - d->children.begin()), 0);
      return TRUE;
    }
    case WM_COMMAND: {
      const UINT id = UINT(wp);
      if (id == IDOK || (id == kWindowListId && HIWORD(lp) == LBN_DBLCLK)) {
        const LRESULT sel = SendDlgItemMessage(box, kWindowListId, LB_GETCURSEL, 0, 0);
        EndDialog(box, sel < 0 ? 0 : int(sel) + 1);
        return TRUE;
      }
      if (id == IDCANCEL) {
        EndDialog(box, 0);
        return TRUE;
      }
      return FALSE;
    }
    default:
      return FALSE;
  }
}

// The box's template, in the records DialogBoxIndirect reads.
HGLOBAL SelectWindowTemplate() {
  std::vector<uint8_t> b;
  auto word = [&](int v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(unsigned(v) >> 8));
  };
  auto dword = [&](DWORD v) {
    word(int(v & 0xFFFF));
    word(int(v >> 16));
  };
  auto text = [&](const char* t) {
    while (*t) b.push_back(uint8_t(*t++));
    b.push_back(0);
  };
  auto item = [&](uint8_t cls, const char* t, int id, DWORD style, int x, int y, int cx, int cy) {
    word(x), word(y), word(cx), word(cy), word(id);
    dword(style | WS_CHILD | WS_VISIBLE);
    b.push_back(cls);
    text(t);
    b.push_back(0);
  };
  dword(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
  b.push_back(3);
  word(20), word(20), word(160), word(110);
  b.push_back(0);  // no menu
  text("");        // the dialog class
  text("Select Window");
  item(0x83, "", kWindowListId, WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY, 6, 6, 148, 78);
  item(0x80, "OK", IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON, 24, 90, 50, 14);
  item(0x80, "Cancel", IDCANCEL, WS_TABSTOP, 86, 90, 50, 14);
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, DWORD(b.size()));
  if (!h) return 0;
  std::memcpy(GlobalLock(h), b.data(), b.size());
  GlobalUnlock(h);
  return h;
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

// Makes a child that is being maximised the active one first (the frame's
// menu, caption and the top of the order follow the active child), and
// clears the client area for it.
void PrepareMaximise(Window* client, HWND child) {
  if (Data(client)->active != child) Activate(client, child);
  if (Win(client->handle)) DropScrollBarsForMaximise(client);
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
    case WM_NCCREATE:
      // Scroll bars asked for come and go with the children's reach.
      d->scrollBars = w->style & (WS_HSCROLL | WS_VSCROLL);
      w->style &= ~DWORD(WS_HSCROLL | WS_VSCROLL);
      return DefProc(w, msg, wp, lp);
    case WM_CREATE: {
      auto* cs = reinterpret_cast<CREATESTRUCT*>(lp);
      if (cs && cs->lpCreateParams) {
        auto* ccs = static_cast<CLIENTCREATESTRUCT*>(cs->lpCreateParams);
        d->windowMenu = ccs->hWindowMenu;
        d->idFirst = ccs->idFirstChild;
      }
      return 0;
    }
    case WM_NCDESTROY:
      if (d->sysBitmap) DeleteObject(d->sysBitmap);
      if (d->restoreBitmap) DeleteObject(d->restoreBitmap);
      d->sysBitmap = d->restoreBitmap = 0;
      return DefProc(w, msg, wp, lp);
    case WM_PARENTNOTIFY:
      // A press anywhere in a child makes it the active one.
      if (wp == WM_LBUTTONDOWN || wp == WM_RBUTTONDOWN || wp == WM_MBUTTONDOWN) {
        POINT pt{int16_t(LOWORD(lp)), int16_t(HIWORD(lp))};
        for (Window* c : w->children)
          if ((c->style & WS_VISIBLE) && PtInRect(&c->rcWindow, pt)) {
            if (c->handle != d->active) Activate(w, c->handle);
            break;
          }
      }
      return 0;
    case kCalcChildScroll:
      FitScrollBars(w);
      return 0;
    case WM_HSCROLL:
    case WM_VSCROLL:
      ScrollChildren(w, msg == WM_VSCROLL, wp, int16_t(LOWORD(lp)));
      return 0;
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
        DropScrollBarsForMaximise(w);
        ShowWindow(child, SW_SHOWMAXIMIZED);
      }
      Activate(w, child);
      QueueScrollFit(w);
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
      QueueScrollFit(w);
      return 0;
    }
    case WM_MDIACTIVATE:
      Activate(w, HWND(wp));
      return 0;
    case WM_MDIGETACTIVE:
      return MAKELRESULT(IsWindow(d->active) ? d->active : 0, d->maximized ? 1 : 0);
    case WM_MDIMAXIMIZE: {
      HWND child = HWND(wp);
      if (!IsWindow(child) || GetParent(child) != hwnd) return 0;
      PrepareMaximise(w, child);
      if (IsWindow(child)) ShowWindow(child, SW_SHOWMAXIMIZED);
      return 0;
    }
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
        // The child list moves from the old window menu to the new one.
        ClearWindowList(d);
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
        RECT rc{0, 0, int16_t(LOWORD(lp)), int16_t(HIWORD(lp))};
        AdjustWindowRect(&rc, GetWindowLong(d->active, GWL_STYLE) & ~DWORD(WS_MAXIMIZE), FALSE);
        SetWindowPos(d->active, 0, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
      }
      QueueScrollFit(w);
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
    // Maximised past WM_MDIMAXIMIZE and the maximise box (ShowWindow by the
    // application): made the active child and fitted to the client area
    // now. The one maximised before is restored.
    HWND hwnd = child->handle;
    if (hwnd != d->active) {
      HWND old = IsWindow(d->active) ? d->active : 0;
      d->maximized = false;
      Activate(client, hwnd);
      if (old && IsZoomed(old)) ShowWindow(old, SW_SHOWNORMAL);
      if (!Win(hwnd)) return;
    }
    d->maximized = true;
    if (hwnd == d->active) Merge(client, hwnd);
    if (d->scrollBars && (client->style & (WS_HSCROLL | WS_VSCROLL))) {
      DropScrollBarsForMaximise(client);
      RECT rc;
      GetClientRect(client->handle, &rc);
      AdjustWindowRect(&rc, child->style & ~DWORD(WS_MAXIMIZE), FALSE);
      SetWindowPos(hwnd, 0, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      return;
    }
  } else if (d->maximized && child->handle == d->active) {
    d->maximized = false;
    Unmerge(client);
  }
  QueueScrollFit(client);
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
        if (wp == d->idFirst + kListedChildren && d->children.size() > kListedChildren &&
            !HIWORD(lp)) {
          HGLOBAL tmpl = SelectWindowTemplate();
          const int chosen =
              tmpl ? DialogBoxIndirectParam(0, tmpl, frame, SelectWindowProc, LPARAM(d)) : 0;
          if (tmpl) GlobalFree(tmpl);
          Prune(d);
          if (chosen > 0 && size_t(chosen) <= d->children.size()) {
            HWND child = d->children[size_t(chosen - 1)];
            if (IsIconic(child)) ShowWindow(child, SW_RESTORE);
            Activate(c, child);
          }
          return 0;
        }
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
    case WM_NCACTIVATE:
      // The active child's caption goes with the frame's.
      if (d && IsWindow(d->active)) SendMessage(d->active, WM_NCACTIVATE, wp, lp);
      break;
    case WM_SETTEXT:
      // While a child is maximised the text is the frame's own part of the caption.
      if (d && d->titled) {
        d->frameTitle = lp ? reinterpret_cast<const char*>(lp) : "";
        ShowFrameTitle(c);
        return TRUE;
      }
      break;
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
        case SC_KEYMENU:
          // Alt+Minus: the document's own system menu, on the frame's bar
          // while it is maximised.
          if (client && uint8_t(lp) == '-' && (w->style & WS_SYSMENU)) {
            if (w->style & WS_MAXIMIZE) {
              if (HWND frame = FrameOf(client)) SendMessage(frame, WM_SYSCOMMAND, wp, lp);
            } else {
              RunBarMenu(w, -1, MenuStart::Title);
            }
            return 0;
          }
          break;
        case SC_MAXIMIZE:
          // The maximise box and the system menu's Maximize, as WM_MDIMAXIMIZE.
          if (client) {
            SendMessage(client->handle, WM_MDIMAXIMIZE, hwnd, 0);
            return 0;
          }
          break;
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
      if (client) {
        RefreshWindowMenu(client);
        if (Data(client)->active == hwnd) ShowFrameTitle(client);
      }
      return r;
    }
    case WM_WINDOWPOSCHANGED: {
      LRESULT r = DefWindowProc(hwnd, msg, wp, lp);
      if (client && IsWindow(hwnd)) QueueScrollFit(client);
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
