// Menus: menu handles and their items, RT_MENU resources, the menu bar and
// its painting, the Windows 3.1 system menu, TrackPopupMenu's loop (which
// offers every message to the WH_MSGFILTER hook with MSGF_MENU first), and
// accelerators.
// Pop-ups of pop-up items cascade to the right.
#include <algorithm>
#include <cstring>

#include "platform/module.h"
#include "platform/user/controls.h"
#include "platform/user/ctlutil.h"
#include "platform/user/internal.h"
#include "platform/user/nonclient.h"
#include "win/font.h"
#include "win/gdi.h"
#include "win/kernel.h"

namespace platform::user {
namespace {

struct MenuItem {
  UINT flags = 0;
  UINT id = 0;
  std::string text;
  HMENU popup = 0;
  DWORD_PTR data = 0;  // owner-draw data or bitmap handle
  HBITMAP checked = 0, unchecked = 0;
};

struct Menu {
  std::vector<MenuItem> items;
  bool isPopup = false;
};

HandleTable<Menu>& Menus() {
  static HandleTable<Menu> t(0x4000, 0x5FFE, 2);
  return t;
}

Menu* M(HMENU h) {
  return Menus().Get(h);
}

// Finds an item by position or by command (searching pop-ups too).
bool FindItem(HMENU h, UINT item, UINT flags, Menu** menu, size_t* index) {
  Menu* m = M(h);
  if (!m) return false;
  if (flags & MF_BYPOSITION) {
    if (item >= m->items.size()) return false;
    *menu = m;
    *index = item;
    return true;
  }
  for (size_t i = 0; i < m->items.size(); ++i) {
    MenuItem& it = m->items[i];
    if (!(it.flags & MF_POPUP) && it.id == item) {
      *menu = m;
      *index = i;
      return true;
    }
    if ((it.flags & MF_POPUP) && FindItem(it.popup, item, flags, menu, index)) return true;
  }
  return false;
}

MenuItem MakeItem(UINT flags, UINT id, LPCSTR newItem) {
  MenuItem it;
  it.flags = flags & ~UINT(MF_BYPOSITION | MF_CHANGE | MF_APPEND | MF_DELETE | MF_REMOVE | MF_END);
  if (flags & MF_POPUP) {
    it.popup = HMENU(id);
    if (Menu* p = M(it.popup)) p->isPopup = true;
  } else {
    it.id = id;
  }
  if (flags & (MF_OWNERDRAW | MF_BITMAP))
    it.data = DWORD_PTR(newItem);
  else if (!(flags & MF_SEPARATOR) && newItem)
    it.text = newItem;
  return it;
}

void DestroyRecursive(HMENU h) {
  std::unique_ptr<Menu> m = Menus().Remove(h);
  if (!m) return;
  for (MenuItem& it : m->items)
    if (it.flags & MF_POPUP) DestroyRecursive(it.popup);
}

// RT_MENU: a header of two words, then items: flags, an id (not for pop-ups)
// and the text; MF_END marks the last item of each level.
bool ParseMenu(const uint8_t* p, size_t n, size_t& at, HMENU into, int depth) {
  if (depth > 16) return false;
  for (;;) {
    if (at + 2 > n) return false;
    uint16_t flags;
    memcpy(&flags, p + at, 2);
    at += 2;
    uint16_t id = 0;
    if (!(flags & MF_POPUP)) {
      if (at + 2 > n) return false;
      memcpy(&id, p + at, 2);
      at += 2;
    }
    size_t len = strnlen(reinterpret_cast<const char*>(p + at), n - at);
    if (at + len >= n) return false;
    std::string text(reinterpret_cast<const char*>(p + at), len);
    at += len + 1;
    UINT f = flags & ~UINT(MF_END);
    if (flags & MF_POPUP) {
      HMENU sub = CreatePopupMenu();
      if (!sub || !ParseMenu(p, n, at, sub, depth + 1)) {
        DestroyMenu(sub);
        return false;
      }
      AppendMenu(into, f, sub, text.c_str());
    } else if (id == 0 && text.empty() && !(f & ~UINT(MF_SEPARATOR))) {
      AppendMenu(into, MF_SEPARATOR, 0, nullptr);
    } else {
      AppendMenu(into, f, id, text.c_str());
    }
    if (flags & MF_END) return true;
  }
}

constexpr size_t kMaxMenuTemplate = 0x10000;

// A menu from a template of n bytes: the header (version, then the offset of the
// first item from the header's end), then the items. 0 when the template is short
// or malformed; nothing of a failed menu is left behind.
HMENU MenuFromTemplate(const uint8_t* p, size_t n) {
  if (n < 4) return 0;
  uint16_t offset;
  memcpy(&offset, p + 2, 2);
  size_t at = 4 + size_t(offset);
  HMENU menu = CreateMenu();
  if (!menu) return 0;
  if (!ParseMenu(p, n, at, menu, 0)) {
    DestroyMenu(menu);
    return 0;
  }
  return menu;
}

// ---------------------------------------------------------------------------
// Layout.

constexpr int kCheckWidth = 13, kCheckHeight = 13;

std::string Label(const std::string& text, std::string* accel) {
  size_t tab = text.find('\t');
  if (accel) *accel = tab == std::string::npos ? "" : text.substr(tab + 1);
  return tab == std::string::npos ? text : text.substr(0, tab);
}

int Measure(HDC dc, const std::string& s) {
  if (s.empty() || !dc) return 0;
  RECT r{0, 0, 0, 0};
  DrawText(dc, s.c_str(), int(s.size()), &r, DT_SINGLELINE | DT_CALCRECT);
  return r.right - r.left;
}

struct Layout {
  std::vector<RECT> rects;
  SIZE size{0, 0};
};

Layout PopupLayout(HMENU h, HWND owner) {
  Layout l;
  Menu* m = M(h);
  if (!m) return l;
  HDC dc = GetDC(0);
  HGDIOBJ old = dc ? SelectObject(dc, SystemFont()) : 0;
  int width = 0, y = 1;
  for (size_t i = 0; i < m->items.size(); ++i) {
    MenuItem& it = m->items[i];
    int h16 = GetSystemMetrics(SM_CYMENU), w16 = 0;
    if (it.flags & MF_SEPARATOR) {
      h16 = 8;
    } else if (it.flags & MF_OWNERDRAW) {
      MEASUREITEMSTRUCT mis{ODT_MENU, 0, it.id, 0, 0, it.data};
      if (Win(owner)) SendMessage(owner, WM_MEASUREITEM, 0, LPARAM(&mis));
      h16 = mis.itemHeight;
      w16 = mis.itemWidth;
    } else {
      std::string accel;
      std::string label = Label(it.text, &accel);
      w16 = Measure(dc, label) + (accel.empty() ? 0 : Measure(dc, accel) + 24);
    }
    width = std::max(width, w16);
    l.rects.push_back(RECT{1, int16_t(y), 0, int16_t(y + h16)});
    y += h16;
  }
  int total = width + kCheckWidth + 4 + 16;
  for (RECT& r : l.rects) r.right = int16_t(1 + total);
  l.size = SIZE{int16_t(total + 2), int16_t(y + 1)};
  if (dc) {
    SelectObject(dc, old);
    ReleaseDC(0, dc);
  }
  return l;
}

Layout BarLayout(Window* w, const RECT& bar) {
  Layout l;
  Menu* m = M(w->menu);
  if (!m) return l;
  HDC dc = GetDC(0);
  HGDIOBJ old = dc ? SelectObject(dc, SystemFont()) : 0;
  int x = bar.left;
  for (MenuItem& it : m->items) {
    int wd = (it.flags & MF_SEPARATOR) ? 0 : Measure(dc, Label(it.text, nullptr)) + 16;
    l.rects.push_back(RECT{int16_t(x), bar.top, int16_t(x + wd), int16_t(bar.bottom - 1)});
    x += wd;
  }
  if (dc) {
    SelectObject(dc, old);
    ReleaseDC(0, dc);
  }
  return l;
}

void DrawItemText(HDC dc, const MenuItem& it, RECT r, bool selected, bool bar) {
  bool grayed = (it.flags & (MF_GRAYED | MF_DISABLED)) != 0;
  DWORD back = SysColor(selected ? COLOR_HIGHLIGHT : COLOR_MENU);
  DWORD ink =
      grayed ? SysColor(COLOR_GRAYTEXT) : SysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
  FillColor(dc, r, back);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, ink);
  std::string accel;
  std::string label = Label(it.text, &accel);
  RECT t = r;
  t.left = int16_t(t.left + (bar ? 8 : kCheckWidth + 4));
  DrawText(dc, label.c_str(), int(label.size()), &t, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  if (!accel.empty()) {
    t.right = int16_t(t.right - 8);
    DrawText(dc, accel.c_str(), int(accel.size()), &t, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
  }
  if (!bar && (it.flags & MF_CHECKED)) {
    // The check mark.
    int cx = r.left + 3, cy = r.top + (r.bottom - r.top) / 2;
    for (int i = 0; i < 3; ++i) {
      RECT a{int16_t(cx + i), int16_t(cy + i - 1), int16_t(cx + i + 1), int16_t(cy + i + 1)};
      FillColor(dc, a, ink);
    }
    for (int i = 0; i < 5; ++i) {
      RECT a{int16_t(cx + 3 + i), int16_t(cy + 1 - i), int16_t(cx + 4 + i), int16_t(cy + 3 - i)};
      FillColor(dc, a, ink);
    }
  }
  if (!bar && (it.flags & MF_POPUP)) {
    RECT a{int16_t(r.right - 12), r.top, r.right, r.bottom};
    DrawArrow(dc, a, 3, ink);
  }
}

// ---------------------------------------------------------------------------
// The pop-up window and its loop.

struct PopupData : ControlData {
  HMENU menu = 0;
  HWND owner = 0;
  int selected = -1;
  Layout layout;
};

PopupData* Popup(Window* w) {
  if (!w->control) w->control = std::make_unique<PopupData>();
  return static_cast<PopupData*>(w->control.get());
}

void PaintPopup(Window* w, HDC dc) {
  PopupData* d = Popup(w);
  Menu* m = M(d->menu);
  RECT rc;
  GetClientRect(w->handle, &rc);
  FillColor(dc, rc, SysColor(COLOR_MENU));
  FrameColor(dc, rc, SysColor(COLOR_WINDOWFRAME));
  if (!m) return;
  SelectObject(dc, SystemFont());
  for (size_t i = 0; i < m->items.size() && i < d->layout.rects.size(); ++i) {
    const MenuItem& it = m->items[i];
    RECT r = d->layout.rects[i];
    bool sel = int(i) == d->selected;
    if (it.flags & MF_SEPARATOR) {
      int y = (r.top + r.bottom) / 2;
      RECT line{r.left, int16_t(y), r.right, int16_t(y + 1)};
      FillColor(dc, line, SysColor(COLOR_MENUTEXT));
    } else if (it.flags & MF_OWNERDRAW) {
      DRAWITEMSTRUCT dis{};
      dis.CtlType = ODT_MENU;
      dis.itemID = it.id;
      dis.itemAction = ODA_DRAWENTIRE;
      dis.itemState = UINT((sel ? ODS_SELECTED : 0) | ((it.flags & MF_GRAYED) ? ODS_GRAYED : 0) |
                           ((it.flags & MF_CHECKED) ? ODS_CHECKED : 0));
      dis.hwndItem = HWND(d->menu);
      dis.hDC = dc;
      dis.rcItem = r;
      dis.itemData = it.data;
      if (Win(d->owner)) SendMessage(d->owner, WM_DRAWITEM, 0, LPARAM(&dis));
    } else {
      DrawItemText(dc, it, r, sel, false);
    }
  }
}

int ItemAt(PopupData* d, POINT client) {
  for (size_t i = 0; i < d->layout.rects.size(); ++i)
    if (PtInRect(&d->layout.rects[i], client)) return int(i);
  return -1;
}

bool Selectable(const MenuItem& it) {
  return !(it.flags & MF_SEPARATOR);
}

void Select(Window* pw, int index) {
  PopupData* d = Popup(pw);
  if (d->selected == index) return;
  d->selected = index;
  InvalidateWin(pw, nullptr, true, false);
  Menu* m = M(d->menu);
  if (!m || !Win(d->owner)) return;
  if (index < 0) return;
  const MenuItem& it = m->items[size_t(index)];
  UINT id = (it.flags & MF_POPUP) ? UINT(it.popup) : it.id;
  SendMessage(d->owner, WM_MENUSELECT, WPARAM(id),
              MAKELPARAM((it.flags & 0xFFFF) | MF_HILITE, d->menu));
}

// An open pop-up of a menu loop: its window and menu.
struct Level {
  HWND popup = 0;
  HMENU menu = 0;
};

HWND OpenLevel(HMENU menu, UINT flags, int x, int y, HWND owner, bool system, int index) {
  SendMessage(owner, WM_INITMENUPOPUP, menu, MAKELPARAM(index, system ? 1 : 0));
  Menu* m = M(menu);
  if (!m || m->items.empty() || !Win(owner)) return 0;
  Layout l = PopupLayout(menu, owner);
  int sx = GetSystemMetrics(SM_CXSCREEN), sy = GetSystemMetrics(SM_CYSCREEN);
  if (flags & TPM_CENTERALIGN)
    x -= l.size.cx / 2;
  else if (flags & TPM_RIGHTALIGN)
    x -= l.size.cx;
  x = std::clamp(x, 0, std::max(0, sx - l.size.cx));
  y = std::clamp(y, 0, std::max(0, sy - l.size.cy));
  HWND popup = CreateWindowEx(WS_EX_TOPMOST, "#32768", "", WS_POPUP, x, y, l.size.cx, l.size.cy,
                              owner, 0, 0, nullptr);
  if (!popup) return 0;
  PopupData* d = Popup(Win(popup));
  d->menu = menu;
  d->owner = owner;
  d->layout = l;
  SetWindowPos(popup, HWND_TOPMOST, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
  UpdateWindow(popup);
  return popup;
}

// Runs a pop-up at a screen point, with pop-ups of its items cascading to the
// right; the chosen command (0 when none) comes back and is not yet sent.
UINT RunPopup(HMENU menu, UINT flags, int x, int y, HWND owner, bool system) {
  if (!M(menu) || !Win(owner)) return 0;
  std::vector<Level> levels;
  HWND first = OpenLevel(menu, flags, x, y, owner, system, 0);
  if (!first) return 0;
  levels.push_back(Level{first, menu});
  auto closeFrom = [&levels](size_t keep) {
    while (levels.size() > keep) {
      if (IsWindow(levels.back().popup)) DestroyWindow(levels.back().popup);
      levels.pop_back();
    }
  };
  auto data = [&levels](size_t i) { return Popup(Win(levels[i].popup)); };
  // Opens the pop-up of the selected item of level i, when it has one.
  auto openSub = [&](size_t i) {
    PopupData* d = data(i);
    Menu* m = M(levels[i].menu);
    if (!m || d->selected < 0) return;
    const MenuItem& it = m->items[size_t(d->selected)];
    if (!(it.flags & MF_POPUP) || (it.flags & (MF_GRAYED | MF_DISABLED)) || !M(it.popup)) return;
    closeFrom(i + 1);
    RECT wr;
    GetWindowRect(levels[i].popup, &wr);
    RECT ir = d->layout.rects[size_t(d->selected)];
    HWND sub = OpenLevel(it.popup, 0, wr.right - 2, wr.top + ir.top, owner, false, d->selected);
    if (sub) levels.push_back(Level{sub, it.popup});
  };
  HWND oldCapture = GetCapture();
  SetCapture(first);
  UINT chosen = 0;
  bool done = false, idleSent = false;
  bool rightToo = (flags & TPM_RIGHTBUTTON) != 0;
  while (!done && !levels.empty() && IsWindow(first) && IsWindow(owner)) {
    MSG msg;
    if (!PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
      if (!idleSent) {
        idleSent = true;
        SendMessage(owner, WM_ENTERIDLE, MSGF_MENU, MAKELPARAM(levels.back().popup, 0));
        continue;
      }
      WaitMessage();
      continue;
    }
    idleSent = false;
    if (msg.message == WM_QUIT) {
      PostQuitMessage(int(msg.wParam));
      break;
    }
    if (CallMsgFilter(&msg, MSGF_MENU)) continue;
    bool mouse = msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST;
    if (mouse) {
      POINT pt{int16_t(LOWORD(msg.lParam)), int16_t(HIWORD(msg.lParam))};
      if (msg.hwnd) ClientToScreen(msg.hwnd, &pt);
      // The deepest open pop-up under the pointer.
      int li = -1;
      for (int i = int(levels.size()) - 1; i >= 0 && li < 0; --i) {
        RECT wr;
        GetWindowRect(levels[size_t(i)].popup, &wr);
        if (PtInRect(&wr, pt)) li = i;
      }
      if (li < 0) {
        if (msg.message == WM_LBUTTONDOWN || msg.message == WM_RBUTTONDOWN)
          done = true;
        else if (msg.message == WM_MOUSEMOVE)
          Select(Win(levels.back().popup), -1);
        continue;
      }
      Window* pw = Win(levels[size_t(li)].popup);
      PopupData* d = Popup(pw);
      Menu* cur = M(levels[size_t(li)].menu);
      if (!cur) break;
      POINT client = pt;
      ScreenToClient(pw->handle, &client);
      int at = ItemAt(d, client);
      switch (msg.message) {
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
          if (at >= 0 && Selectable(cur->items[size_t(at)]) && d->selected != at) {
            closeFrom(size_t(li) + 1);
            Select(pw, at);
            openSub(size_t(li));
          }
          break;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP: {
          if (msg.message == WM_RBUTTONUP && !rightToo) break;
          if (at < 0) break;
          const MenuItem& it = cur->items[size_t(at)];
          if (!Selectable(it) || (it.flags & (MF_GRAYED | MF_DISABLED | MF_POPUP))) break;
          chosen = it.id;
          done = true;
          break;
        }
        default:
          break;
      }
      continue;
    }
    size_t top = levels.size() - 1;
    Window* pw = Win(levels[top].popup);
    PopupData* d = Popup(pw);
    Menu* cur = M(levels[top].menu);
    if (!cur) break;
    if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
      int n = int(cur->items.size());
      switch (msg.wParam) {
        case VK_MENU:
          done = true;
          break;
        case VK_ESCAPE:
        case VK_LEFT:
          if (top > 0)
            closeFrom(top);
          else if (msg.wParam == VK_ESCAPE)
            done = true;
          break;
        case VK_RIGHT:
          openSub(top);
          break;
        case VK_UP:
        case VK_DOWN: {
          int step = msg.wParam == VK_UP ? -1 : 1;
          int i = d->selected;
          for (int k = 0; k < n; ++k) {
            i = ((i < 0 ? (step > 0 ? -1 : 0) : i) + step + n) % n;
            if (Selectable(cur->items[size_t(i)])) break;
          }
          Select(pw, i);
          break;
        }
        case VK_RETURN:
          if (d->selected >= 0) {
            const MenuItem& it = cur->items[size_t(d->selected)];
            if (it.flags & MF_POPUP) {
              openSub(top);
            } else if (!(it.flags & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR))) {
              chosen = it.id;
              done = true;
            }
          }
          break;
        default:
          break;
      }
      continue;
    }
    if (msg.message == WM_CHAR || msg.message == WM_SYSCHAR) {
      char c = char(AnsiLowerChar(uint8_t(msg.wParam)));
      for (size_t i = 0; i < cur->items.size(); ++i) {
        const MenuItem& it = cur->items[i];
        size_t amp = it.text.find('&');
        if (amp == std::string::npos || amp + 1 >= it.text.size() ||
            char(AnsiLowerChar(uint8_t(it.text[amp + 1]))) != c ||
            (it.flags & (MF_GRAYED | MF_DISABLED)))
          continue;
        Select(pw, int(i));
        if (it.flags & MF_POPUP) {
          openSub(top);
        } else {
          chosen = it.id;
          done = true;
        }
        break;
      }
      continue;
    }
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  if (GetCapture() == first) ReleaseCapture();
  if (oldCapture && IsWindow(oldCapture) && oldCapture != first) SetCapture(oldCapture);
  closeFrom(0);
  if (IsWindow(owner)) SendMessage(owner, WM_MENUSELECT, 0, MAKELPARAM(0xFFFF, 0));
  return chosen;
}

HMENU MakeSystemMenu() {
  HMENU m = CreatePopupMenu();
  AppendMenu(m, MF_STRING, SC_RESTORE, "&Restore");
  AppendMenu(m, MF_STRING, SC_MOVE, "&Move");
  AppendMenu(m, MF_STRING, SC_SIZE, "&Size");
  AppendMenu(m, MF_STRING, SC_MINIMIZE, "Mi&nimize");
  AppendMenu(m, MF_STRING, SC_MAXIMIZE, "Ma&ximize");
  AppendMenu(m, MF_SEPARATOR, 0, nullptr);
  AppendMenu(m, MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
  AppendMenu(m, MF_SEPARATOR, 0, nullptr);
  AppendMenu(m, MF_STRING, SC_TASKLIST, "S&witch To...\tCtrl+Esc");
  return m;
}

void TrackBarItem(Window* w, size_t index, const RECT& itemScreen) {
  Menu* m = M(w->menu);
  if (!m || index >= m->items.size()) return;
  HWND hwnd = w->handle;
  SendMessage(hwnd, WM_INITMENU, w->menu, 0);
  m = M(w->menu);
  if (!m || index >= m->items.size() || !Win(hwnd)) return;
  const MenuItem it = m->items[index];
  if (it.flags & (MF_GRAYED | MF_DISABLED)) return;
  if (!(it.flags & MF_POPUP)) {
    PostMessage(hwnd, WM_COMMAND, WPARAM(it.id), 0);
    return;
  }
  UINT id = RunPopup(it.popup, TPM_LEFTALIGN, itemScreen.left, itemScreen.bottom + 1, hwnd, false);
  if (id && IsWindow(hwnd)) PostMessage(hwnd, WM_COMMAND, WPARAM(id), 0);
}

}  // namespace

LRESULT CALLBACK MenuPopupProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  Window* w = Win(hwnd);
  if (!w) return 0;
  switch (msg) {
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      if (dc) PaintPopup(w, dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    default:
      return DefProc(w, msg, wp, lp);
  }
}

void PaintMenuBarInto(Window* w, HDC dc, const RECT& bar) {
  FillColor(dc, bar, SysColor(COLOR_MENU));
  RECT line{bar.left, int16_t(bar.bottom - 1), bar.right, bar.bottom};
  FillColor(dc, line, SysColor(COLOR_WINDOWFRAME));
  Menu* m = M(w->menu);
  if (!m) return;
  HGDIOBJ old = SelectObject(dc, SystemFont());
  Layout l = BarLayout(w, bar);
  for (size_t i = 0; i < m->items.size(); ++i)
    DrawItemText(dc, m->items[i], l.rects[i], false, true);
  SelectObject(dc, old);
}

LRESULT SystemMenuCommand(Window* w, WPARAM wp, LPARAM lp) {
  HWND hwnd = w->handle;
  UINT cmd = wp & 0xFFF0;
  NcLayout nl = LayoutOf(w);
  if (cmd == SC_MOUSEMENU) {
    int hit = int(wp & 0x000F);
    POINT pt{int16_t(LOWORD(lp)), int16_t(HIWORD(lp))};
    if (hit == HTSYSMENU && nl.hasSysBox) {
      HMENU sys = GetSystemMenu(hwnd, FALSE);
      SendMessage(hwnd, WM_INITMENU, sys, 0);
      UINT id = RunPopup(sys, TPM_LEFTALIGN, nl.sysBox.left, nl.caption.bottom, hwnd, true);
      if (id && IsWindow(hwnd)) PostMessage(hwnd, WM_SYSCOMMAND, WPARAM(id), 0);
      return 0;
    }
    if (nl.hasMenu) {
      Layout bl = BarLayout(w, nl.menuBar);
      for (size_t i = 0; i < bl.rects.size(); ++i)
        if (PtInRect(&bl.rects[i], pt)) {
          TrackBarItem(w, i, bl.rects[i]);
          return 0;
        }
    }
    return 0;
  }
  // SC_KEYMENU: Alt+Space opens the system menu, Alt+letter the menu with
  // that mnemonic.
  char c = char(AnsiLowerChar(uint8_t(lp)));
  if (c == ' ' && nl.hasSysBox) {
    Send(w, WM_SYSCOMMAND, SC_MOUSEMENU + HTSYSMENU, MAKELPARAM(nl.sysBox.left, nl.sysBox.top));
    return 0;
  }
  Menu* m = M(w->menu);
  if (!m || !nl.hasMenu || !c) return 0;
  Layout bl = BarLayout(w, nl.menuBar);
  for (size_t i = 0; i < m->items.size(); ++i) {
    const std::string& t = m->items[i].text;
    size_t amp = t.find('&');
    if (amp != std::string::npos && amp + 1 < t.size() &&
        char(AnsiLowerChar(uint8_t(t[amp + 1]))) == c) {
      TrackBarItem(w, i, bl.rects[i]);
      return 0;
    }
  }
  MessageBeep(0);
  return 0;
}

// ---------------------------------------------------------------------------
// Accelerators.

namespace {

struct AccelTable {
  std::vector<ACCEL> entries;
};

HandleTable<AccelTable>& Accels() {
  static HandleTable<AccelTable> t(0x6400, 0x64FE, 2);
  return t;
}

}  // namespace
}  // namespace platform::user

using namespace platform;
using namespace platform::user;

WINAPI_BEGIN

HMENU CreateMenu(void) {
  return Menus().Add(std::make_unique<Menu>());
}

HMENU CreatePopupMenu(void) {
  auto m = std::make_unique<Menu>();
  m->isPopup = true;
  return Menus().Add(std::move(m));
}

HMENU LoadMenuIndirect(const void* menuTemplate) {
  if (!menuTemplate) return 0;
  // An in-memory template carries no size: it is read up to its own last item,
  // and never beyond the one 64 KB segment a template fills at most.
  return MenuFromTemplate(static_cast<const uint8_t*>(menuTemplate), kMaxMenuTemplate);
}

HMENU LoadMenu(HINSTANCE instance, LPCSTR name) {
  const ResourceEntry* e = FindResourceEntry(instance, RT_MENU, name);
  if (!e) return 0;
  return MenuFromTemplate(e->data, e->size);
}

BOOL DestroyMenu(HMENU menu) {
  if (!M(menu)) return FALSE;
  DestroyRecursive(menu);
  return TRUE;
}

BOOL IsMenu(HMENU menu) {
  return M(menu) != nullptr;
}

HMENU GetMenu(HWND hwnd) {
  Window* w = Win(hwnd);
  return w && IsTopLevel(w) && M(w->menu) ? w->menu : 0;
}

BOOL SetMenu(HWND hwnd, HMENU menu) {
  Window* w = Win(hwnd);
  if (!w || !IsTopLevel(w) || (menu && !M(menu))) return FALSE;
  w->menu = menu;
  SetWindowPos(hwnd, 0, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  return TRUE;
}

void DrawMenuBar(HWND hwnd) {
  Window* w = Win(hwnd);
  if (w && IsVisibleChain(w)) PaintNonClient(w, hwnd == GetActiveWindow());
}

HMENU GetSubMenu(HMENU menu, int pos) {
  Menu* m = M(menu);
  if (!m || pos < 0 || size_t(pos) >= m->items.size()) return 0;
  const MenuItem& it = m->items[size_t(pos)];
  return (it.flags & MF_POPUP) ? it.popup : 0;
}

HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
  Window* w = Win(hwnd);
  if (!w || !(w->style & WS_SYSMENU)) return 0;
  if (revert) {
    if (w->sysMenu) DestroyMenu(w->sysMenu);
    w->sysMenu = 0;
    return 0;
  }
  if (!M(w->sysMenu)) w->sysMenu = MakeSystemMenu();
  return w->sysMenu;
}

int GetMenuItemCount(HMENU menu) {
  Menu* m = M(menu);
  return m ? int(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int pos) {
  Menu* m = M(menu);
  if (!m || pos < 0 || size_t(pos) >= m->items.size()) return UINT(-1);
  const MenuItem& it = m->items[size_t(pos)];
  return (it.flags & MF_POPUP) ? UINT(-1) : it.id;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  Menu* m;
  size_t i;
  if (!FindItem(menu, item, flags, &m, &i)) return UINT(-1);
  const MenuItem& it = m->items[i];
  UINT state =
      it.flags & UINT(MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_SEPARATOR |
                      MF_MENUBARBREAK | MF_MENUBREAK | MF_OWNERDRAW | MF_BITMAP | MF_HILITE);
  if (it.flags & MF_POPUP) {
    Menu* sub = M(it.popup);
    state = (state & 0xFF) | (UINT(sub ? sub->items.size() : 0) << 8);
  }
  return state;
}

int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags) {
  Menu* m;
  size_t i;
  if (!FindItem(menu, item, flags, &m, &i)) return 0;
  const std::string& t = m->items[i].text;
  if (!buffer || size <= 0) return int(t.size());
  size_t n = std::min(t.size(), size_t(size - 1));
  memcpy(buffer, t.data(), n);
  buffer[n] = 0;
  return int(n);
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT id, LPCSTR newItem) {
  Menu* m = M(menu);
  if (!m || ((flags & MF_POPUP) && !M(HMENU(id)))) return FALSE;
  m->items.push_back(MakeItem(flags, id, newItem));
  return TRUE;
}

BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT id, LPCSTR newItem) {
  if ((flags & MF_POPUP) && !M(HMENU(id))) return FALSE;
  if (flags & MF_BYPOSITION) {
    Menu* m = M(menu);
    if (!m) return FALSE;
    size_t at = position >= m->items.size() ? m->items.size() : position;
    m->items.insert(m->items.begin() + long(at), MakeItem(flags, id, newItem));
    return TRUE;
  }
  Menu* m;
  size_t i;
  if (!FindItem(menu, position, flags, &m, &i)) return AppendMenu(menu, flags, id, newItem);
  m->items.insert(m->items.begin() + long(i), MakeItem(flags, id, newItem));
  return TRUE;
}

BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT id, LPCSTR newItem) {
  Menu* m;
  size_t i;
  if (!FindItem(menu, position, flags, &m, &i)) return FALSE;
  if ((flags & MF_POPUP) && !M(HMENU(id))) return FALSE;
  MenuItem& it = m->items[i];
  HBITMAP c = it.checked, u = it.unchecked;
  it = MakeItem(flags, id, newItem);  // the item keeps its position
  it.checked = c;
  it.unchecked = u;
  return TRUE;
}

BOOL ChangeMenu(HMENU menu, UINT item, LPCSTR newItem, UINT id, UINT flags) {
  if (flags & MF_APPEND) return AppendMenu(menu, flags, id, newItem);
  if (flags & MF_DELETE) return DeleteMenu(menu, item, flags);
  if (flags & MF_REMOVE) return RemoveMenu(menu, item, flags);
  if (flags & MF_CHANGE) return ModifyMenu(menu, item, flags, id, newItem);
  return InsertMenu(menu, item, flags, id, newItem);
}

BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) {
  Menu* m;
  size_t i;
  if (!FindItem(menu, position, flags, &m, &i)) return FALSE;
  m->items.erase(m->items.begin() + long(i));
  return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) {
  Menu* m;
  size_t i;
  if (!FindItem(menu, position, flags, &m, &i)) return FALSE;
  HMENU popup = (m->items[i].flags & MF_POPUP) ? m->items[i].popup : 0;
  m->items.erase(m->items.begin() + long(i));
  if (popup) DestroyMenu(popup);
  return TRUE;
}

BOOL CheckMenuItem(HMENU menu, UINT item, UINT flags) {
  Menu* m;
  size_t i;
  if (!FindItem(menu, item, flags, &m, &i)) return BOOL(-1);
  UINT old = m->items[i].flags & MF_CHECKED;
  m->items[i].flags = (m->items[i].flags & ~UINT(MF_CHECKED)) | (flags & MF_CHECKED);
  return BOOL(old);
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags) {
  Menu* m;
  size_t i;
  if (!FindItem(menu, item, flags, &m, &i)) return BOOL(-1);
  UINT old = m->items[i].flags & (MF_GRAYED | MF_DISABLED);
  m->items[i].flags =
      (m->items[i].flags & ~UINT(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
  return BOOL(old);
}

BOOL HiliteMenuItem(HWND hwnd, HMENU menu, UINT item, UINT flags) {
  (void)hwnd;
  Menu* m;
  size_t i;
  if (!FindItem(menu, item, flags, &m, &i)) return FALSE;
  m->items[i].flags = (m->items[i].flags & ~UINT(MF_HILITE)) | (flags & MF_HILITE);
  return TRUE;
}

BOOL SetMenuItemBitmaps(HMENU menu, UINT position, UINT flags, HBITMAP unchecked, HBITMAP checked) {
  Menu* m;
  size_t i;
  if (!FindItem(menu, position, flags, &m, &i)) return FALSE;
  m->items[i].checked = checked;
  m->items[i].unchecked = unchecked;
  return TRUE;
}

DWORD GetMenuCheckMarkDimensions(void) {
  return DWORD(MAKELONG(kCheckWidth, kCheckHeight));
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner,
                    const RECT* rect) {
  (void)reserved;
  (void)rect;
  if (!M(menu) || !IsWindow(owner)) return FALSE;
  UINT id = RunPopup(menu, flags, x, y, owner, false);
  if (id && IsWindow(owner)) PostMessage(owner, WM_COMMAND, WPARAM(id), 0);
  return TRUE;
}

HACCEL CreateAcceleratorTable(const ACCEL* entries, int count) {
  if (!entries || count <= 0 || count > 4096) return 0;
  auto t = std::make_unique<AccelTable>();
  t->entries.assign(entries, entries + count);
  return Accels().Add(std::move(t));
}

BOOL DestroyAcceleratorTable(HACCEL accel) {
  return Accels().Remove(accel) != nullptr;
}

// RT_ACCELERATOR: entries of five bytes (flags, key, command); 0x80 in the
// flags marks the last.
HACCEL LoadAccelerators(HINSTANCE instance, LPCSTR name) {
  const ResourceEntry* e = FindResourceEntry(instance, RT_ACCELERATOR, name);
  if (!e) return 0;
  std::vector<ACCEL> list;
  for (uint32_t at = 0; at + 5 <= e->size; at += 5) {
    ACCEL a;
    a.fVirt = e->data[at] & 0x7F;
    memcpy(&a.key, e->data + at + 1, 2);
    memcpy(&a.cmd, e->data + at + 3, 2);
    list.push_back(a);
    if (e->data[at] & 0x80) break;
  }
  return CreateAcceleratorTable(list.data(), int(list.size()));
}

int TranslateAccelerator(HWND hwnd, HACCEL accel, LPMSG msg) {
  AccelTable* t = Accels().Get(accel);
  if (!t || !msg || !IsWindow(hwnd)) return 0;
  bool key = msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN;
  bool chr = msg->message == WM_CHAR || msg->message == WM_SYSCHAR;
  if (!key && !chr) return 0;
  bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
  bool alt = (uint32_t(msg->lParam) >> 29) & 1;
  for (const ACCEL& a : t->entries) {
    bool virt = (a.fVirt & FVIRTKEY) != 0;
    if (virt != key) continue;
    if (virt) {
      if (a.key != msg->wParam) continue;
      if (bool(a.fVirt & FSHIFT) != shift || bool(a.fVirt & FCONTROL) != ctrl ||
          bool(a.fVirt & FALT) != alt)
        continue;
    } else {
      if (a.key != msg->wParam || bool(a.fVirt & FALT) != alt) continue;
    }
    Window* w = Win(hwnd);
    HMENU menu = w ? w->menu : 0;
    if (menu && M(menu)) {
      SendMessage(hwnd, WM_INITMENU, menu, 0);
      UINT st = GetMenuState(menu, a.cmd, MF_BYCOMMAND);
      if (st != UINT(-1) && (st & (MF_GRAYED | MF_DISABLED))) return 1;
    }
    // Win16 packing: the command in wParam, 1 in HIWORD(lParam) for an
    // accelerator.
    SendMessage(hwnd, WM_COMMAND, a.cmd, MAKELPARAM(0, 1));
    return 1;
  }
  return 0;
}

WINAPI_END
