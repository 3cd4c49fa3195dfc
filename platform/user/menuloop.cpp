// The menu loop and the painting of menus: the layout of pop-ups (columns
// from MF_MENUBREAK and MF_MENUBARBREAK) and of the bar (MF_HELP items to the
// right), text, bitmap and owner-drawn items, check bitmaps, the pop-up
// window class, and one loop for a window's bar and system box and for
// TrackPopupMenu, worked by mouse and keyboard as on Windows 3.1.
//
// The loop offers every message to the WH_MSGFILTER hook with MSGF_MENU
// first, tells the owner of idle spells (WM_ENTERIDLE with MSGF_MENU), sends
// WM_INITMENU once, WM_INITMENUPOPUP before each pop-up opens and
// WM_MENUSELECT whenever a title or an item is highlighted, and posts the
// chosen command (WM_SYSCOMMAND from the window's own system menu).
// Pop-ups of pop-up items cascade to the right.
#include <algorithm>
#include <cstring>

#include "platform/user/controls.h"
#include "platform/user/ctlutil.h"
#include "platform/user/internal.h"
#include "platform/user/menu.h"
#include "platform/user/nonclient.h"
#include "win/font.h"
#include "win/gdi.h"
#include "win/kernel.h"

namespace platform::user {
namespace {

constexpr int kTextLeft = kCheckWidth + 4;  // where a pop-up item's text or bitmap starts
constexpr int kColumnGap = 3;               // between the columns of a pop-up

HWND s_sysHilite = 0;  // the window whose system box is a highlighted title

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

bool Disabled(const MenuItem& it) {
  return (it.flags & (MF_GRAYED | MF_DISABLED)) != 0;
}

bool Selectable(const MenuItem& it) {
  return !(it.flags & MF_SEPARATOR);
}

UINT ItemIdOf(const MenuItem& it) {
  return (it.flags & MF_POPUP) ? UINT(it.popup) : it.id;
}

// Asks the owner for an owner-drawn item's size, once. The owner may change
// the menu while it answers, so the item is found again afterwards.
void MeasureOwnerDrawn(HMENU menu, size_t index, HWND owner) {
  Menu* m = M(menu);
  if (!m || index >= m->items.size() || m->items[index].measured) return;
  MenuItem& it = m->items[index];
  it.measured = true;
  MEASUREITEMSTRUCT mis{ODT_MENU, 0, ItemIdOf(it), 0, 0, it.data};
  if (Win(owner)) SendMessage(owner, WM_MEASUREITEM, 0, LPARAM(&mis));
  m = M(menu);
  if (!m || index >= m->items.size()) return;
  m->items[index].measuredWidth = int16_t(std::min<UINT>(mis.itemWidth, 0x7FFF));
  m->items[index].measuredHeight = int16_t(std::min<UINT>(mis.itemHeight, 0x7FFF));
}

void MeasureAllOwnerDrawn(HMENU menu, HWND owner) {
  Menu* m = M(menu);
  for (size_t i = 0; m && i < m->items.size(); ++i) {
    if ((m->items[i].flags & MF_OWNERDRAW) && !m->items[i].measured) {
      MeasureOwnerDrawn(menu, i, owner);
      m = M(menu);
    }
  }
}

HBITMAP ItemBitmap(const MenuItem& it) {
  return HBITMAP(uint16_t(it.data));
}

struct Layout {
  std::vector<RECT> rects;
  std::vector<int16_t> bars;  // where the line between MF_MENUBARBREAK columns runs
  SIZE size{0, 0};
};

class ScreenFont {
 public:
  ScreenFont() : m_dc(GetDC(0)), m_old(m_dc ? SelectObject(m_dc, SystemFont()) : 0) {}
  ~ScreenFont() {
    if (!m_dc) return;
    SelectObject(m_dc, m_old);
    ReleaseDC(0, m_dc);
  }
  HDC dc() const { return m_dc; }

 private:
  HDC m_dc;
  HGDIOBJ m_old;
};

Layout PopupLayout(HMENU h, HWND owner) {
  Layout l;
  MeasureAllOwnerDrawn(h, owner);
  Menu* m = M(h);
  if (!m) return l;
  ScreenFont font;
  l.rects.resize(m->items.size());
  int x = 1, y = 1, width = 0, bottom = 1;
  size_t column = 0;  // the first item of the column being laid out
  auto endColumn = [&](size_t end) {
    for (size_t k = column; k < end; ++k) {
      l.rects[k].left = int16_t(x);
      l.rects[k].right = int16_t(x + width);
    }
    x += width;
    bottom = std::max(bottom, y);
  };
  for (size_t i = 0; i < m->items.size(); ++i) {
    const MenuItem& it = m->items[i];
    if (i > 0 && (it.flags & (MF_MENUBREAK | MF_MENUBARBREAK))) {
      endColumn(i);
      if (it.flags & MF_MENUBARBREAK) l.bars.push_back(int16_t(x + kColumnGap / 2));
      x += kColumnGap;
      y = 1;
      width = 0;
      column = i;
    }
    int ih = GetSystemMetrics(SM_CYMENU), iw = 0;
    if (it.flags & MF_SEPARATOR) {
      ih = 8;
    } else if (it.flags & MF_OWNERDRAW) {
      // A pop-up's owner-drawn item is given the check mark's width beyond what it measured.
      ih = it.measuredHeight;
      iw = it.measuredWidth + LOWORD(GetMenuCheckMarkDimensions());
    } else if (it.flags & MF_BITMAP) {
      SIZE b = BitmapSize(ItemBitmap(it));
      ih = std::max<int>(b.cy, 1);
      iw = kTextLeft + b.cx + 16;
    } else {
      std::string accel;
      std::string label = Label(it.text, &accel);
      iw = kTextLeft + Measure(font.dc(), label) +
           (accel.empty() ? 0 : Measure(font.dc(), accel) + 24) + 16;
    }
    width = std::max(width, iw);
    l.rects[i].top = int16_t(y);
    l.rects[i].bottom = int16_t(y + ih);
    y += ih;
  }
  endColumn(m->items.size());
  l.size = SIZE{int16_t(x + 1), int16_t(bottom + 1)};
  return l;
}

// The bar's items left to right, those from the first MF_HELP item on
// against the right end. Bitmap items take the whole height of the bar.
Layout BarLayout(Window* w, const RECT& bar) {
  Layout l;
  MeasureAllOwnerDrawn(w->menu, w->handle);
  Menu* m = M(w->menu);
  if (!m) return l;
  ScreenFont font;
  size_t n = m->items.size(), help = n;
  std::vector<int> widths(n, 0);
  for (size_t i = 0; i < n; ++i) {
    const MenuItem& it = m->items[i];
    if (help == n && (it.flags & MF_HELP)) help = i;
    if (it.flags & MF_SEPARATOR)
      widths[i] = 0;
    else if (it.flags & MF_OWNERDRAW)
      widths[i] = it.measuredWidth;
    else if (it.flags & MF_BITMAP)
      widths[i] = BitmapSize(ItemBitmap(it)).cx;
    else
      widths[i] = Measure(font.dc(), Label(it.text, nullptr)) + 16;
  }
  int x = bar.left;
  int right = 0;
  for (size_t i = help; i < n; ++i) right += widths[i];
  l.rects.resize(n);
  for (size_t i = 0; i < n; ++i) {
    if (i == help) x = std::max(x, bar.right - right);
    bool tall = (m->items[i].flags & (MF_BITMAP | MF_OWNERDRAW)) == MF_BITMAP;
    l.rects[i] = RECT{int16_t(x), bar.top, int16_t(x + widths[i]),
                      int16_t(tall ? bar.bottom : bar.bottom - 1)};
    x += widths[i];
  }
  return l;
}

// Draws one item. action is ODA_DRAWENTIRE or ODA_SELECT for owner-drawn ones.
void DrawItem(HDC dc, HMENU menu, size_t index, RECT r, bool selected, bool bar, HWND owner,
              UINT action) {
  Menu* m = M(menu);
  if (!m || index >= m->items.size()) return;
  const MenuItem it = m->items[index];
  if (it.flags & MF_SEPARATOR) {
    if (bar) return;
    int y = (r.top + r.bottom) / 2;
    RECT line{r.left, int16_t(y), r.right, int16_t(y + 1)};
    FillColor(dc, line, SysColor(COLOR_MENUTEXT));
    return;
  }
  if (it.flags & MF_OWNERDRAW) {
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_MENU;
    dis.itemID = ItemIdOf(it);
    dis.itemAction = action;
    dis.itemState = UINT((selected ? ODS_SELECTED : 0) | ((it.flags & MF_GRAYED) ? ODS_GRAYED : 0) |
                         ((it.flags & MF_DISABLED) ? ODS_DISABLED : 0) |
                         ((it.flags & MF_CHECKED) ? ODS_CHECKED : 0));
    dis.hwndItem = HWND(menu);
    dis.hDC = dc;
    dis.rcItem = r;
    dis.itemData = it.data;
    if (Win(owner)) SendMessage(owner, WM_DRAWITEM, 0, LPARAM(&dis));
    return;
  }
  bool bitmap = (it.flags & MF_BITMAP) != 0;
  bool grayed = Disabled(it);
  DWORD back = SysColor(selected && !bitmap ? COLOR_HIGHLIGHT : COLOR_MENU);
  DWORD ink = grayed ? SysColor(COLOR_GRAYTEXT)
                     : SysColor(selected && !bitmap ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
  FillColor(dc, r, back);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, ink);
  SetBkColor(dc, back);
  int cy = r.top + (r.bottom - r.top) / 2;
  if (bitmap) {
    HBITMAP b = ItemBitmap(it);
    SIZE size = BitmapSize(b);
    BlitBitmap(dc, b, r.left + (bar ? 0 : kTextLeft), r.top + (r.bottom - r.top - size.cy) / 2,
               SRCCOPY);
  } else {
    std::string accel;
    std::string label = Label(it.text, &accel);
    RECT t = r;
    t.left = int16_t(t.left + (bar ? 8 : kTextLeft));
    DrawText(dc, label.c_str(), int(label.size()), &t, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    if (!accel.empty()) {
      t.right = int16_t(t.right - 8);
      DrawText(dc, accel.c_str(), int(accel.size()), &t, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    }
  }
  if (!bar) {
    // The check column: the item's own bitmaps where SetMenuItemBitmaps gave
    // them, else the check mark.
    HBITMAP mark = (it.flags & MF_CHECKED) ? it.checked : it.unchecked;
    if (mark) {
      SIZE size = BitmapSize(mark);
      BlitBitmap(dc, mark, r.left + std::max(0, (kCheckWidth - size.cx) / 2) + 1, cy - size.cy / 2,
                 SRCCOPY);
    } else if (it.flags & MF_CHECKED) {
      DrawCheckMark(dc, r.left + 3, cy, ink);
    }
    if (it.flags & MF_POPUP) {
      RECT a{int16_t(r.right - 12), r.top, r.right, r.bottom};
      DrawArrow(dc, a, 3, ink);
    }
  }
  if (bitmap && selected) InvertRect(dc, &r);
}

// ---------------------------------------------------------------------------
// The pop-up window.

struct PopupData : ControlData {
  HMENU menu = 0;
  HWND owner = 0;
  int selected = -1;
  bool system = false;  // a system menu or one of its cascades
  Layout layout;
};

PopupData* Popup(Window* w) {
  if (!w->control) w->control = std::make_unique<PopupData>();
  return static_cast<PopupData*>(w->control.get());
}

void PaintPopup(Window* w, HDC dc) {
  PopupData* d = Popup(w);
  RECT rc;
  GetClientRect(w->handle, &rc);
  FillColor(dc, rc, SysColor(COLOR_MENU));
  FrameColor(dc, rc, SysColor(COLOR_WINDOWFRAME));
  for (int16_t x : d->layout.bars) {
    RECT line{x, 1, int16_t(x + 1), int16_t(rc.bottom - 1)};
    FillColor(dc, line, SysColor(COLOR_MENUTEXT));
  }
  Menu* m = M(d->menu);
  size_t n = m ? std::min(m->items.size(), d->layout.rects.size()) : 0;
  SelectObject(dc, SystemFont());
  for (size_t i = 0; i < n; ++i)
    DrawItem(dc, d->menu, i, d->layout.rects[i], int(i) == d->selected, false, d->owner,
             ODA_DRAWENTIRE);
}

void RedrawPopupItem(Window* pw, int index) {
  PopupData* d = Popup(pw);
  if (index < 0 || size_t(index) >= d->layout.rects.size()) return;
  HDC dc = GetDC(pw->handle);
  if (!dc) return;
  HGDIOBJ old = SelectObject(dc, SystemFont());
  DrawItem(dc, d->menu, size_t(index), d->layout.rects[size_t(index)], index == d->selected, false,
           d->owner, ODA_SELECT);
  SelectObject(dc, old);
  ReleaseDC(pw->handle, dc);
}

int ItemAt(PopupData* d, POINT client) {
  for (size_t i = 0; i < d->layout.rects.size(); ++i)
    if (PtInRect(&d->layout.rects[i], client)) return int(i);
  return -1;
}

void SendMenuSelect(HWND owner, const MenuItem& it, HMENU menu, bool system) {
  if (!Win(owner)) return;
  UINT flags = (it.flags & 0xFFFF & ~UINT(MF_HILITE)) | MF_HILITE | (system ? MF_SYSMENU : 0);
  SendMessage(owner, WM_MENUSELECT, WPARAM(ItemIdOf(it)), MAKELPARAM(flags, menu));
}

// Highlights an item: the two items concerned are drawn again at once (an
// owner-drawn one with ODA_SELECT), and the owner hears of the new one.
void Select(Window* pw, int index) {
  PopupData* d = Popup(pw);
  if (d->selected == index) return;
  int old = d->selected;
  d->selected = index;
  RedrawPopupItem(pw, old);
  RedrawPopupItem(pw, index);
  Menu* m = M(d->menu);
  if (!m || index < 0 || size_t(index) >= m->items.size()) return;
  SendMenuSelect(d->owner, m->items[size_t(index)], d->menu, d->system);
}

// A window's system menu offers only what the window can do in its state: a
// normal window has nothing to restore, a maximised or minimised one cannot
// be moved or sized, and a window is not made what it already is. Commands
// its frame has no box or sizing border for stay grey as well. Done before
// WM_INITMENUPOPUP, so that the owner has the last word. A maximised MDI
// child's menu on the frame's bar is its own system menu, so it is greyed
// by the child's state.
void GreySystemMenu(HMENU menu) {
  Menu* m = M(menu);
  Window* w = m && m->system ? Win(m->window) : nullptr;
  if (!w) return;
  const bool maximized = (w->style & WS_MAXIMIZE) != 0, minimized = (w->style & WS_MINIMIZE) != 0;
  auto grey = [menu](UINT id, bool off) {
    EnableMenuItem(menu, id, MF_BYCOMMAND | (off ? MF_GRAYED : MF_ENABLED));
  };
  grey(SC_RESTORE, !maximized && !minimized);
  grey(SC_MOVE, maximized || minimized);
  grey(SC_SIZE, maximized || minimized || !(w->style & WS_THICKFRAME));
  grey(SC_MINIMIZE, minimized || !(w->style & WS_MINIMIZEBOX));
  grey(SC_MAXIMIZE, maximized || !(w->style & WS_MAXIMIZEBOX));
}

// Opens a pop-up at a screen point (WM_INITMENUPOPUP first); 0 when the menu
// is empty or gone.
HWND OpenPopupWindow(HMENU menu, UINT flags, int x, int y, HWND owner, int index, bool system) {
  GreySystemMenu(menu);
  SendMessage(owner, WM_INITMENUPOPUP, menu, MAKELPARAM(index, system ? 1 : 0));
  Menu* m = M(menu);
  if (!m || m->items.empty() || !Win(owner)) return 0;
  Layout l = PopupLayout(menu, owner);
  if (!M(menu) || !Win(owner)) return 0;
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
  d->system = system;
  d->layout = l;
  SetWindowPos(popup, HWND_TOPMOST, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
  UpdateWindow(popup);
  return popup;
}

// ---------------------------------------------------------------------------
// The loop.

class MenuLoop {
 public:
  // bar: the window whose bar and system box are the titles, or null for a
  // lone pop-up (TrackPopupMenu).
  MenuLoop(HWND owner, Window* bar) : m_owner(owner), m_bar(bar ? bar->handle : 0) {}

  void StartAtTitle(int barIndex, MenuStart how);
  void StartPopup(HMENU menu, UINT flags, int x, int y);
  void Run();

 private:
  struct Title {
    bool sys;
    size_t index;  // in the bar
    RECT screen;
  };
  struct Level {
    HWND popup;
    HMENU menu;
  };

  std::vector<Title> Titles() const;
  HMENU TitleMenu(int t) const;
  void Hilite(int t);
  void OpenTitle(bool selectFirst);
  void OpenSub(size_t level, bool selectFirst);
  void CloseFrom(size_t keep);
  void SelectFirst(size_t level, bool last = false);
  void MoveTitle(int step);
  void Choose(const MenuItem& it, bool system);
  bool ChooseTitleCommand(int t);
  void OnMouse(const MSG& msg);
  void OnKey(MSG& msg);
  void OnChar(const MSG& msg);
  PopupData* Data(size_t level) const { return Popup(Win(m_levels[level].popup)); }

  HWND m_owner;
  HWND m_bar;
  int m_title = -1;  // the highlighted title
  std::vector<Level> m_levels;
  bool m_rightButton = false;
  bool m_done = false;
  UINT m_chosen = 0;
  bool m_chosenSystem = false;
};

std::vector<MenuLoop::Title> MenuLoop::Titles() const {
  std::vector<Title> out;
  Window* w = Win(m_bar);
  if (!w) return out;
  NcLayout nl = LayoutOf(w);
  if (nl.hasSysBox) out.push_back(Title{true, 0, nl.sysBox});
  if (nl.hasMenu && M(w->menu)) {
    Layout bl = BarLayout(w, nl.menuBar);
    Menu* m = M(w->menu);
    for (size_t i = 0; m && i < m->items.size() && i < bl.rects.size(); ++i)
      if (Selectable(m->items[i])) out.push_back(Title{false, i, bl.rects[i]});
  }
  return out;
}

HMENU MenuLoop::TitleMenu(int t) const {
  std::vector<Title> titles = Titles();
  if (t < 0 || size_t(t) >= titles.size()) return 0;
  const Title& title = titles[size_t(t)];
  if (title.sys) return GetSystemMenu(m_bar, FALSE);
  Menu* m = M(Win(m_bar)->menu);
  if (!m || title.index >= m->items.size()) return 0;
  const MenuItem& it = m->items[title.index];
  return (it.flags & MF_POPUP) && !Disabled(it) && M(it.popup) ? it.popup : 0;
}

void MenuLoop::Hilite(int t) {
  if (t == m_title) return;
  Window* w = Win(m_bar);
  if (!w) return;
  std::vector<Title> titles = Titles();
  auto mark = [&](int which, bool on) {
    if (which < 0 || size_t(which) >= titles.size()) return;
    const Title& title = titles[size_t(which)];
    if (title.sys) {
      s_sysHilite = on ? m_bar : 0;
      return;
    }
    if (Menu* m = M(w->menu); m && title.index < m->items.size()) {
      UINT& f = m->items[title.index].flags;
      f = on ? (f | MF_HILITE) : (f & ~UINT(MF_HILITE));
    }
  };
  mark(m_title, false);
  m_title = t;
  mark(m_title, true);
  DrawMenuBar(m_bar);
  if (t < 0 || size_t(t) >= titles.size()) return;
  const Title& title = titles[size_t(t)];
  if (title.sys) {
    HMENU sys = GetSystemMenu(m_bar, FALSE);
    SendMessage(m_owner, WM_MENUSELECT, WPARAM(sys),
                MAKELPARAM(MF_POPUP | MF_SYSMENU | MF_HILITE, sys));
  } else if (Menu* m = M(w->menu); m && title.index < m->items.size()) {
    SendMenuSelect(m_owner, m->items[title.index], w->menu, false);
  }
}

void MenuLoop::CloseFrom(size_t keep) {
  while (m_levels.size() > keep) {
    if (IsWindow(m_levels.back().popup)) DestroyWindow(m_levels.back().popup);
    m_levels.pop_back();
  }
}

void MenuLoop::SelectFirst(size_t level, bool last) {
  Menu* m = M(m_levels[level].menu);
  if (!m) return;
  int n = int(m->items.size()), pick = -1;
  // The first item that can be chosen, else the first that can be
  // highlighted.
  for (int pass = 0; pass < 2 && pick < 0; ++pass)
    for (int k = 0; k < n && pick < 0; ++k) {
      int i = last ? n - 1 - k : k;
      const MenuItem& it = m->items[size_t(i)];
      if (Selectable(it) && (pass == 1 || !Disabled(it))) pick = i;
    }
  if (pick >= 0) Select(Win(m_levels[level].popup), pick);
}

void MenuLoop::OpenTitle(bool selectFirst) {
  CloseFrom(0);
  std::vector<Title> titles = Titles();
  if (m_title < 0 || size_t(m_title) >= titles.size()) return;
  const Title title = titles[size_t(m_title)];
  HMENU sub = TitleMenu(m_title);
  if (!sub) return;
  int x = title.screen.left, y = title.screen.bottom;
  if (title.sys) {
    NcLayout nl = LayoutOf(Win(m_bar));
    y = nl.caption.bottom;
  } else {
    y = LayoutOf(Win(m_bar)).menuBar.bottom;
  }
  HWND p = OpenPopupWindow(sub, TPM_LEFTALIGN, x, y, m_owner, title.sys ? 0 : int(title.index),
                           title.sys);
  if (!p) return;
  m_levels.push_back(Level{p, sub});
  if (selectFirst) SelectFirst(0);
}

void MenuLoop::OpenSub(size_t level, bool selectFirst) {
  PopupData* d = Data(level);
  Menu* m = M(m_levels[level].menu);
  if (!m || d->selected < 0 || size_t(d->selected) >= m->items.size()) return;
  const MenuItem& it = m->items[size_t(d->selected)];
  if (!(it.flags & MF_POPUP) || Disabled(it) || !M(it.popup)) return;
  HMENU sub = it.popup;
  CloseFrom(level + 1);
  RECT wr;
  GetWindowRect(m_levels[level].popup, &wr);
  RECT ir = d->layout.rects[size_t(d->selected)];
  HWND p = OpenPopupWindow(sub, 0, wr.left + ir.right - 2, wr.top + ir.top, m_owner, d->selected,
                           d->system);
  if (!p) return;
  Popup(Win(p))->system = d->system;
  m_levels.push_back(Level{p, sub});
  if (selectFirst) SelectFirst(m_levels.size() - 1);
}

void MenuLoop::MoveTitle(int step) {
  std::vector<Title> titles = Titles();
  if (titles.empty()) return;
  int n = int(titles.size());
  bool wasOpen = !m_levels.empty();
  CloseFrom(0);
  Hilite(((m_title < 0 ? 0 : m_title) + step + n) % n);
  if (wasOpen) OpenTitle(true);
}

void MenuLoop::Choose(const MenuItem& it, bool system) {
  m_chosen = it.id;
  m_chosenSystem = system;
  m_done = true;
}

// A title that is a command of its own (no pop-up) is chosen like an item.
bool MenuLoop::ChooseTitleCommand(int t) {
  std::vector<Title> titles = Titles();
  if (t < 0 || size_t(t) >= titles.size() || titles[size_t(t)].sys) return false;
  Menu* m = M(Win(m_bar)->menu);
  if (!m || titles[size_t(t)].index >= m->items.size()) return false;
  const MenuItem& it = m->items[titles[size_t(t)].index];
  if ((it.flags & MF_POPUP) || Disabled(it)) return false;
  Choose(it, false);
  return true;
}

void MenuLoop::OnMouse(const MSG& msg) {
  POINT pt{int16_t(LOWORD(msg.lParam)), int16_t(HIWORD(msg.lParam))};
  if (msg.hwnd) ClientToScreen(msg.hwnd, &pt);
  bool down = msg.message == WM_LBUTTONDOWN || msg.message == WM_RBUTTONDOWN;
  bool up = msg.message == WM_LBUTTONUP || msg.message == WM_RBUTTONUP;
  // The deepest open pop-up under the pointer.
  int li = -1;
  for (int i = int(m_levels.size()) - 1; i >= 0 && li < 0; --i) {
    RECT wr;
    GetWindowRect(m_levels[size_t(i)].popup, &wr);
    if (PtInRect(&wr, pt)) li = i;
  }
  if (li >= 0) {
    Window* pw = Win(m_levels[size_t(li)].popup);
    PopupData* d = Popup(pw);
    Menu* cur = M(m_levels[size_t(li)].menu);
    if (!cur) {
      m_done = true;
      return;
    }
    POINT client = pt;
    ScreenToClient(pw->handle, &client);
    int at = ItemAt(d, client);
    if (msg.message == WM_MOUSEMOVE || down) {
      if (at >= 0 && Selectable(cur->items[size_t(at)]) && d->selected != at) {
        CloseFrom(size_t(li) + 1);
        Select(pw, at);
        OpenSub(size_t(li), false);
      }
    } else if (up) {
      if (msg.message == WM_RBUTTONUP && !m_rightButton && !m_bar) return;
      if (at < 0) return;
      const MenuItem& it = cur->items[size_t(at)];
      if (!Selectable(it) || Disabled(it) || (it.flags & MF_POPUP)) return;
      Choose(it, d->system);
    }
    return;
  }
  int t = -1;
  std::vector<Title> titles = Titles();
  for (size_t i = 0; i < titles.size() && t < 0; ++i)
    if (PtInRect(&titles[i].screen, pt)) t = int(i);
  if (t >= 0) {
    bool held = GetKeyState(VK_LBUTTON) < 0 || GetKeyState(VK_RBUTTON) < 0;
    if (down) {
      // A second press on the open title closes the menu.
      if (t == m_title && !m_levels.empty()) {
        m_done = true;
        return;
      }
      Hilite(t);
      OpenTitle(false);
    } else if (msg.message == WM_MOUSEMOVE) {
      if (t != m_title && (!m_levels.empty() || held)) {
        Hilite(t);
        OpenTitle(false);
      }
    } else if (up && t == m_title && m_levels.empty()) {
      ChooseTitleCommand(t);
    }
    return;
  }
  if (down)
    m_done = true;
  else if (msg.message == WM_MOUSEMOVE && !m_levels.empty())
    Select(Win(m_levels.back().popup), -1);
}

void MenuLoop::OnKey(MSG& msg) {
  bool bar = m_bar != 0;
  size_t top = m_levels.empty() ? 0 : m_levels.size() - 1;
  switch (msg.wParam) {
    case VK_MENU:
      // Alt again leaves the menu; its repeats while held do not.
      if (!(uint32_t(msg.lParam) & (1u << 30))) m_done = true;
      return;
    case VK_F10:
      m_done = true;
      return;
    case VK_ESCAPE:
      if (m_levels.size() > 1)
        CloseFrom(top);
      else if (m_levels.size() == 1 && bar)
        CloseFrom(0);  // back to the highlighted title
      else
        m_done = true;
      return;
    case VK_LEFT:
      if (m_levels.size() > 1)
        CloseFrom(top);
      else if (bar)
        MoveTitle(-1);
      return;
    case VK_RIGHT: {
      if (!m_levels.empty()) {
        PopupData* d = Data(top);
        Menu* m = M(m_levels[top].menu);
        if (m && d->selected >= 0 && size_t(d->selected) < m->items.size()) {
          const MenuItem& it = m->items[size_t(d->selected)];
          if ((it.flags & MF_POPUP) && !Disabled(it)) {
            OpenSub(top, true);
            return;
          }
        }
      }
      if (bar) MoveTitle(1);
      return;
    }
    case VK_UP:
    case VK_DOWN: {
      if (m_levels.empty()) {
        if (bar && m_title >= 0) {
          OpenTitle(false);
          if (!m_levels.empty()) SelectFirst(0, msg.wParam == VK_UP);
        }
        return;
      }
      PopupData* d = Data(top);
      Menu* m = M(m_levels[top].menu);
      if (!m || m->items.empty()) return;
      int n = int(m->items.size());
      int step = msg.wParam == VK_UP ? -1 : 1;
      int i = d->selected;
      for (int k = 0; k < n; ++k) {
        i = ((i < 0 ? (step > 0 ? -1 : 0) : i) + step + n) % n;
        if (Selectable(m->items[size_t(i)])) break;
      }
      Select(Win(m_levels[top].popup), i);
      return;
    }
    case VK_RETURN: {
      if (m_levels.empty()) {
        if (bar && m_title >= 0 && !ChooseTitleCommand(m_title)) OpenTitle(true);
        return;
      }
      PopupData* d = Data(top);
      Menu* m = M(m_levels[top].menu);
      if (!m || d->selected < 0 || size_t(d->selected) >= m->items.size()) return;
      const MenuItem& it = m->items[size_t(d->selected)];
      if (it.flags & MF_POPUP)
        OpenSub(top, true);
      else if (Selectable(it) && !Disabled(it))
        Choose(it, d->system);
      return;
    }
    default:
      // Letters come back as characters for the mnemonics.
      TranslateMessage(&msg);
      return;
  }
}

void MenuLoop::OnChar(const MSG& msg) {
  char c = char(AnsiLowerChar(uint8_t(msg.wParam)));
  if (!c) return;
  if (!m_levels.empty()) {
    size_t top = m_levels.size() - 1;
    Menu* m = M(m_levels[top].menu);
    Window* pw = Win(m_levels[top].popup);
    std::vector<int> matches;
    for (size_t i = 0; m && i < m->items.size(); ++i) {
      const MenuItem& it = m->items[i];
      if (Selectable(it) && !Disabled(it) && !(it.flags & (MF_BITMAP | MF_OWNERDRAW)) &&
          Mnemonic(it.text) == c)
        matches.push_back(int(i));
    }
    if (matches.empty()) {
      MessageBeep(0);
      return;
    }
    if (matches.size() > 1) {
      // A letter several items share moves the highlight to the next of them, round the
      // menu; none is chosen.
      const int current = Data(top)->selected;
      int next = matches.front();
      for (int i : matches)
        if (i > current) {
          next = i;
          break;
        }
      Select(pw, next);
      return;
    }
    const MenuItem& it = m->items[size_t(matches.front())];
    Select(pw, matches.front());
    if (it.flags & MF_POPUP)
      OpenSub(top, true);
    else
      Choose(it, Popup(pw)->system);
    return;
  }
  Window* w = Win(m_bar);
  if (!w) return;
  std::vector<Title> titles = Titles();
  Menu* m = M(w->menu);
  for (size_t t = 0; m && t < titles.size(); ++t) {
    if (titles[t].sys) continue;
    const MenuItem& it = m->items[titles[t].index];
    if (Disabled(it) || (it.flags & (MF_BITMAP | MF_OWNERDRAW)) || Mnemonic(it.text) != c) continue;
    Hilite(int(t));
    if (!ChooseTitleCommand(int(t))) OpenTitle(true);
    return;
  }
  MessageBeep(0);
}

void MenuLoop::StartAtTitle(int barIndex, MenuStart how) {
  Window* w = Win(m_bar);
  if (!w) return;
  // The owner prepares the menu first: the bar, or the system menu when the
  // loop starts there.
  HMENU first =
      barIndex >= 0 && M(w->menu) && IsTopLevel(w) ? w->menu : GetSystemMenu(m_bar, FALSE);
  if (first) SendMessage(m_owner, WM_INITMENU, first, 0);
  std::vector<Title> titles = Titles();
  int t = -1;
  for (size_t i = 0; i < titles.size() && t < 0; ++i)
    if (barIndex < 0 ? titles[i].sys : (!titles[i].sys && int(titles[i].index) == barIndex))
      t = int(i);
  if (t < 0) {
    m_done = true;
    return;
  }
  Hilite(t);
  if (how != MenuStart::Keyboard) OpenTitle(how == MenuStart::Title);
}

void MenuLoop::StartPopup(HMENU menu, UINT flags, int x, int y) {
  m_rightButton = (flags & TPM_RIGHTBUTTON) != 0;
  HWND p = OpenPopupWindow(menu, flags, x, y, m_owner, 0, false);
  if (!p) {
    m_done = true;
    return;
  }
  m_levels.push_back(Level{p, menu});
}

void MenuLoop::Run() {
  HWND oldCapture = GetCapture();
  SetCapture(m_owner);
  bool idleSent = false;
  while (!m_done && IsWindow(m_owner) && (m_bar ? IsWindow(m_bar) : !m_levels.empty())) {
    MSG msg;
    if (!PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
      if (!idleSent) {
        idleSent = true;
        HWND where = m_levels.empty() ? m_owner : m_levels.back().popup;
        SendMessage(m_owner, WM_ENTERIDLE, MSGF_MENU, MAKELPARAM(where, 0));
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
    for (const Level& l : m_levels)
      if (!IsWindow(l.popup)) m_done = true;
    if (m_done) break;
    if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) {
      OnMouse(msg);
    } else if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
      OnKey(msg);
    } else if (msg.message == WM_CHAR || msg.message == WM_SYSCHAR) {
      OnChar(msg);
    } else if (msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP) {
      // The menu owns the keyboard while it runs.
    } else {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
  if (GetCapture() == m_owner) ReleaseCapture();
  if (oldCapture && IsWindow(oldCapture) && oldCapture != m_owner) SetCapture(oldCapture);
  CloseFrom(0);
  Hilite(-1);
  if (!IsWindow(m_owner)) return;
  SendMessage(m_owner, WM_MENUSELECT, 0, MAKELPARAM(0xFFFF, 0));
  if (m_chosen && IsWindow(m_owner))
    PostMessage(m_owner, m_chosenSystem ? WM_SYSCOMMAND : WM_COMMAND, WPARAM(m_chosen), 0);
}

}  // namespace

void RunBarMenu(Window* w, int title, MenuStart how) {
  if (!w) return;
  MenuLoop loop(w->handle, w);
  loop.StartAtTitle(title, how);
  loop.Run();
}

void RunPopupMenu(HMENU menu, UINT flags, int x, int y, HWND owner) {
  if (!M(menu) || !IsWindow(owner)) return;
  MenuLoop loop(owner, nullptr);
  loop.StartPopup(menu, flags, x, y);
  loop.Run();
}

bool SysBoxHilited(const Window* w) {
  return w && w->handle == s_sysHilite;
}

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
  // The layout is in the bar's own coordinates here.
  Layout l = BarLayout(w, bar);
  HGDIOBJ old = SelectObject(dc, SystemFont());
  m = M(w->menu);
  for (size_t i = 0; m && i < m->items.size() && i < l.rects.size(); ++i) {
    DrawItem(dc, w->menu, i, l.rects[i], (m->items[i].flags & MF_HILITE) != 0, true, w->handle,
             ODA_DRAWENTIRE);
    m = M(w->menu);
  }
  SelectObject(dc, old);
}

LRESULT SystemMenuCommand(Window* w, WPARAM wp, LPARAM lp) {
  HWND hwnd = w->handle;
  UINT cmd = wp & 0xFFF0;
  NcLayout nl = LayoutOf(w);
  Menu* bar = nl.hasMenu ? M(w->menu) : nullptr;
  // A command of the bar itself (no pop-up) is sent when it is pressed; a
  // pop-up's title leaves WM_INITMENU to the loop that opens it.
  auto command = [&](size_t i) {
    Menu* m = M(w->menu);
    if (!m || i >= m->items.size()) return true;
    if (m->items[i].flags & MF_POPUP) return false;
    SendMessage(hwnd, WM_INITMENU, w->menu, 0);
    m = M(w->menu);
    if (!m || i >= m->items.size() || !Win(hwnd)) return true;
    const MenuItem& it = m->items[i];
    if (it.flags & MF_POPUP) return false;
    if (!Disabled(it)) PostMessage(hwnd, WM_COMMAND, WPARAM(it.id), 0);
    return true;
  };
  if (cmd == SC_MOUSEMENU) {
    int hit = int(wp & 0x000F);
    POINT pt{int16_t(LOWORD(lp)), int16_t(HIWORD(lp))};
    if (hit == HTSYSMENU && nl.hasSysBox) {
      RunBarMenu(w, -1, MenuStart::MouseTitle);
      return 0;
    }
    if (bar) {
      Layout bl = BarLayout(w, nl.menuBar);
      for (size_t i = 0; i < bl.rects.size(); ++i)
        if (PtInRect(&bl.rects[i], pt)) {
          if (!command(i) && Win(hwnd)) RunBarMenu(w, int(i), MenuStart::MouseTitle);
          return 0;
        }
    }
    return 0;
  }
  // SC_KEYMENU. A child window's keys work its parent's menu (an MDI child's
  // procedure takes Alt+Minus for its own system menu first).
  if ((w->style & WS_CHILD) && w->parent && w->parent != Desktop())
    return Send(w->parent, WM_SYSCOMMAND, wp, lp);
  char c = char(AnsiLowerChar(uint8_t(lp)));
  if (lp == 0) {
    // F10 or Alt alone: the bar's first title (past a maximised document's
    // system menu), else the system box.
    int first = -1;
    for (size_t i = 0; bar && i < bar->items.size() && first < 0; ++i) {
      const MenuItem& it = bar->items[i];
      bool documentMenu = (it.flags & MF_POPUP) && M(it.popup) && M(it.popup)->system;
      if (Selectable(it) && !documentMenu) first = int(i);
    }
    if (first >= 0)
      RunBarMenu(w, first, MenuStart::Keyboard);
    else if (nl.hasSysBox)
      RunBarMenu(w, -1, MenuStart::Keyboard);
    return 0;
  }
  if (c == ' ') {
    if (nl.hasSysBox)
      RunBarMenu(w, -1, MenuStart::Title);
    else
      MessageBeep(0);
    return 0;
  }
  for (size_t i = 0; bar && i < bar->items.size(); ++i) {
    const MenuItem& it = bar->items[i];
    // Alt+Minus: the system menu of the maximised document on the bar.
    bool match = c == '-' ? (it.flags & MF_POPUP) && M(it.popup) && M(it.popup)->system
                          : !(it.flags & (MF_BITMAP | MF_OWNERDRAW)) && Mnemonic(it.text) == c;
    if (!match || Disabled(it)) continue;
    if (!command(i) && Win(hwnd)) RunBarMenu(w, int(i), MenuStart::Title);
    return 0;
  }
  MessageBeep(0);
  return 0;
}

}  // namespace platform::user
