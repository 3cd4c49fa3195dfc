// The "listbox" class: strings or owner-drawn items with pointer-sized item
// data, single, multiple (LBS_MULTIPLESEL) and extended (LBS_EXTENDEDSEL)
// selection, sorting with the platform's case-insensitive comparison, LB_DIR,
// and the LBN_ notifications (code in HIWORD(lParam) of WM_COMMAND).
#include "platform/user/listbox.h"

#include <algorithm>
#include <cstring>

#include "platform/user/controls.h"
#include "platform/user/ctlutil.h"
#include "platform/user/internal.h"
#include "platform/user/nonclient.h"
#include "win/dos.h"
#include "win/font.h"
#include "win/gdi.h"
#include "win/kernel.h"

namespace platform::user {
namespace {

// Implements a list box window: it keeps the items, selection, caret and scroll position, answers
// LB_ messages, handles mouse and keyboard, and paints. ListBoxProc receives the window's messages
// and hands the LB_ range to ListBoxMessage; both work on the ListData that Data attaches to the
// window. Clicks and most keys end in Choose, which changes the selection, scrolls the item into
// view, repaints and notifies the parent or combo box. Code that changes the items or heights
// calls UpdateScroll next, since it brings the top index back into range. DlgDirList and
// DlgDirSelect build on the same messages from outside.
constexpr int kMaxItems = 0x7FFF;

// In an owner-drawn box without LBS_HASSTRINGS the caller's value goes into data and text stays
// empty. A height of 0 means the item uses the height of the box.
struct Item {
  std::string text;
  DWORD_PTR data = 0;
  bool selected = false;
  int16_t height = 0;
};

struct ListData : ControlData {
  std::vector<Item> items;
  int cur = -1;    // the selection of a single-selection box
  int caret = 0;   // the focus item
  int anchor = 0;  // where an extended selection started
  int top = 0;
  int16_t itemHeight = 0;   // from the font, or LB_SETITEMHEIGHT
  int16_t ownerHeight = 0;  // what WM_MEASUREITEM answered for a fixed owner-drawn box
  bool focus = false;
  // Set once the parent has been asked for the fixed item height, whether or not it gave a usable
  // answer.
  bool measured = false;
  bool wantsScroll = false;  // made with WS_VSCROLL: the bar comes and goes with the items
  // True while UpdateScroll is changing the bar, so that a nested call updates only the numbers
  // and leaves the bar alone.
  bool inScrollUpdate = false;
  // LBS_USETABSTOPS: stops in dialog units; none means one every 32, one
  // means equal spacing by it.
  std::vector<int16_t> tabs;
};

// The data is created on first use, so a handler can call this before WM_CREATE has arrived. The
// static cast relies on the window's control slot holding nothing but a ListData.
ListData* Data(Window* w) {
  if (!w->control) w->control = std::make_unique<ListData>();
  return static_cast<ListData*>(w->control.get());
}

bool Multi(const Window* w) {
  return (w->style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
}
bool OwnerDraw(const Window* w) {
  return (w->style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
}
bool HasStrings(const Window* w) {
  return !OwnerDraw(w) || (w->style & LBS_HASSTRINGS);
}

// Answers 0 for a box that sits directly on the desktop and has no owner; callers pass the result
// through Win and skip the message when there is no window.
HWND NotifyTarget(Window* w) {
  // A combo box's list tells the combo box.
  if (w->owner && Win(w->owner)) return w->owner;
  return w->parent && w->parent != Desktop() ? w->parent->handle : 0;
}

void NotifyList(Window* w, int code) {
  // Without LBS_NOTIFY the parent still hears of focus changes and of a failed insert; selection
  // changes and double clicks are dropped.
  if (!(w->style & LBS_NOTIFY) && code != LBN_SETFOCUS && code != LBN_KILLFOCUS &&
      code != LBN_ERRSPACE)
    return;
  HWND to = NotifyTarget(w);
  if (Window* t = Win(to)) Send(t, WM_COMMAND, WPARAM(w->id), MAKELPARAM(w->handle, int16_t(code)));
}

int16_t FontItemHeight(Window* w, ListData* d) {
  // The height is measured once and kept. WM_SETFONT sets it back to 0 to force a new measurement,
  // while LB_SETITEMHEIGHT stores its own value here.
  if (d->itemHeight > 0) return d->itemHeight;
  HDC dc = GetDC(w->handle);
  TEXTMETRIC tm{};
  if (dc) {
    SelectObject(dc, ControlFont(w));
    GetTextMetrics(dc, &tm);
    ReleaseDC(w->handle, dc);
  }
  // 16 stands in when no device context or text metrics could be had, so the result is above zero
  // and can be divided by.
  d->itemHeight = int16_t(tm.tmHeight > 0 ? tm.tmHeight : 16);
  return d->itemHeight;
}

// A fixed owner-drawn box asks its parent once, when it is made (item 0);
// a new font does not undo the answer.
int16_t ItemHeight(Window* w, ListData* d) {
  if (!(w->style & LBS_OWNERDRAWFIXED)) return FontItemHeight(w, d);
  if (!d->measured) {
    // Set before the message goes out, so that a parent which makes the box ask for its height
    // while answering does not set off a second WM_MEASUREITEM.
    d->measured = true;
    // The font height is filled in beforehand, so a parent that leaves the structure untouched
    // gets rows of that height.
    MEASUREITEMSTRUCT mis{ODT_LISTBOX, w->id, 0, 0, UINT(FontItemHeight(w, d)), 0};
    if (Window* t = Win(NotifyTarget(w))) Send(t, WM_MEASUREITEM, WPARAM(w->id), LPARAM(&mis));
    if (mis.itemHeight > 0) d->ownerHeight = int16_t(std::min<UINT>(mis.itemHeight, 0x7FFF));
  }
  return d->ownerHeight > 0 ? d->ownerHeight : FontItemHeight(w, d);
}

// The height of all items together, up to a limit.
int ContentHeight(Window* w, ListData* d, int limit) {
  int h = ItemHeight(w, d), total = 0;
  for (const Item& it : d->items) {
    total += it.height > 0 ? it.height : h;
    // Stopping early keeps this cheap for long lists. The result is then only known to exceed the
    // limit, which is enough to tell whether the items fit.
    if (total > limit) break;
  }
  return total;
}

int Visible(Window* w, ListData* d) {
  RECT rc;
  GetClientRect(w->handle, &rc);
  return std::max(1, rc.bottom / std::max<int>(1, ItemHeight(w, d)));
}

void UpdateScroll(Window* w, ListData* d) {
  // The highest top index that still fills the box: 10 items with 4 visible give 6, and a list
  // that fits gives 0. Callers may therefore set top out of range and leave the clamping to this
  // function.
  int range = std::max(0, int(d->items.size()) - Visible(w, d));
  d->top = std::clamp(d->top, 0, range);
  w->scroll[SB_VERT].min = 0;
  w->scroll[SB_VERT].max = int16_t(range);
  w->scroll[SB_VERT].pos = int16_t(d->top);
  if (!d->wantsScroll || d->inScrollUpdate) return;
  // The bar shows only while the items do not all fit, or stays, disabled,
  // under LBS_DISABLENOSCROLL.
  RECT rc;
  GetClientRect(w->handle, &rc);
  bool fits = ContentHeight(w, d, rc.bottom) <= rc.bottom;
  bool keep = (w->style & LBS_DISABLENOSCROLL) != 0;
  HWND hwnd = w->handle;
  // Showing or hiding the bar can change the client size, and WM_SIZE calls this function again.
  // The flag ends that nested call before it touches the bar.
  d->inScrollUpdate = true;
  if (keep) EnableScrollBar(hwnd, SB_VERT, fits ? ESB_DISABLE_BOTH : ESB_ENABLE_BOTH);
  // The bar is switched only when its present state differs from the wanted one, which avoids
  // needless frame changes.
  if (bool(w->style & WS_VSCROLL) != (keep || !fits)) ShowScrollBar(hwnd, SB_VERT, keep || !fits);
  // The list data belongs to the window, so the flag is written only if the window outlived the
  // calls above.
  if (Win(hwnd)) d->inScrollUpdate = false;
}

void EnsureVisible(Window* w, ListData* d, int index) {
  int vis = Visible(w, d);
  if (index < d->top) d->top = index;
  // Scrolls just far enough to make the item the last visible row: index 9 with 4 visible rows
  // gives top 6.
  if (index >= d->top + vis) d->top = index - vis + 1;
  UpdateScroll(w, d);
}

// Negative, zero or positive, as for lstrcmpi. Items without strings are compared by the owner
// through WM_COMPAREITEM; with nobody to ask they count as equal, and a sorted insert then keeps
// them in order of arrival.
int Compare(Window* w, const Item& a, const Item& b) {
  if (HasStrings(w)) return lstrcmpi(a.text.c_str(), b.text.c_str());
  COMPAREITEMSTRUCT cis{ODT_LISTBOX, w->id, w->handle, UINT(-1), a.data, UINT(-1), b.data};
  Window* t = Win(NotifyTarget(w));
  return t ? int(int16_t(Send(t, WM_COMPAREITEM, WPARAM(w->id), LPARAM(&cis)))) : 0;
}

// Returns the index the item landed on, or LB_ERR or LB_ERRSPACE, both negative. A sorted insert
// ignores the position passed in.
int Insert(Window* w, int at, LPARAM lp, bool sorted) {
  ListData* d = Data(w);
  if (int(d->items.size()) >= kMaxItems) {
    NotifyList(w, LBN_ERRSPACE);
    return LB_ERRSPACE;
  }
  Item it;
  if (HasStrings(w))
    it.text = lp ? reinterpret_cast<const char*>(lp) : "";
  else
    it.data = DWORD_PTR(lp);
  // A linear scan that passes items comparing equal, so a new duplicate lands after the old ones:
  // adding "B" to "a", "b", "c" gives index 2. It relies on the existing items being in order
  // already.
  if (sorted) {
    at = 0;
    while (at < int(d->items.size()) && Compare(w, d->items[size_t(at)], it) <= 0) ++at;
  } else if (at < 0 || at > int(d->items.size())) {
    // Only -1 means "append"; other positions outside the list are refused.
    if (at != -1) return LB_ERR;
    at = int(d->items.size());
  }
  // Each item of a variable-height box is measured before it joins the list, under the index it is
  // about to get.
  if (w->style & LBS_OWNERDRAWVARIABLE) {
    MEASUREITEMSTRUCT mis{ODT_LISTBOX, w->id, UINT(at), 0, UINT(ItemHeight(w, d)), it.data};
    if (Window* t = Win(NotifyTarget(w))) Send(t, WM_MEASUREITEM, WPARAM(w->id), LPARAM(&mis));
    it.height = int16_t(mis.itemHeight);
  }
  d->items.insert(d->items.begin() + at, it);
  // Keeps the selection on the same item: with item 2 selected, an insert at 1 moves it to 3. A
  // cur of -1 is below any position and stays.
  if (d->cur >= at) ++d->cur;
  UpdateScroll(w, d);
  Redraw(w);
  return at;
}

void DeleteItem(Window* w, ListData* d, int index) {
  // The item is copied and erased first, so the owner gets WM_DELETEITEM with the old index and
  // data when the list no longer holds it. The caller must pass a valid index and update the
  // scroll range and the picture itself.
  Item it = d->items[size_t(index)];
  d->items.erase(d->items.begin() + index);
  if (OwnerDraw(w) || it.data) {
    DELETEITEMSTRUCT dis{ODT_LISTBOX, w->id, UINT(index), w->handle, it.data};
    if (Window* t = Win(NotifyTarget(w))) Send(t, WM_DELETEITEM, WPARAM(w->id), LPARAM(&dis));
  }
  if (d->cur == index)
    d->cur = -1;
  else if (d->cur > index)
    --d->cur;
  d->caret = std::clamp(d->caret, 0, std::max(0, int(d->items.size()) - 1));
}

// Searches the whole list once, starting after start and wrapping round, so start itself is tried
// last: with 4 items and start 2 the order is 3, 0, 1, 2. A negative start begins at item 0.
// Without strings, s is not read as text by the loop but compared as a value with the item data.
int Find(Window* w, ListData* d, int start, const char* s, bool exact) {
  if (!s) return LB_ERR;
  int n = int(d->items.size());
  if (!n) return LB_ERR;
  size_t len = strlen(s);
  for (int k = 1; k <= n; ++k) {
    int i = (start + k + n) % n;
    if (start < 0) i = k - 1;
    const Item& it = d->items[size_t(i)];
    if (!HasStrings(w)) {
      if (it.data == DWORD_PTR(s)) return i;
      continue;
    }
    if (exact ? lstrcmpi(it.text.c_str(), s) == 0
              : it.text.size() >= len && lstrcmpi(it.text.substr(0, len).c_str(), s) == 0)
      return i;
  }
  return LB_ERR;
}

void SelectOnly(ListData* d, int index) {
  for (size_t i = 0; i < d->items.size(); ++i) d->items[i].selected = int(i) == index;
}

// Turns a client y into an item index, or -1 above the box or below the last item. With top 3 and
// a height of 16, y 35 gives 3 + 2 = 5.
int HitItem(Window* w, ListData* d, int y) {
  int h = ItemHeight(w, d);
  int i = d->top + y / std::max(1, h);
  return (y >= 0 && i < int(d->items.size())) ? i : -1;
}

// The common end of clicks and keys. An index outside the list is ignored, which also covers
// whatever index a parent returns from WM_VKEYTOITEM or WM_CHARTOITEM. In a multiple-selection box
// a key moves only the caret, and no LBN_SELCHANGE follows.
void Choose(Window* w, int index, WPARAM keys, bool byKey) {
  ListData* d = Data(w);
  if (index < 0 || index >= int(d->items.size())) return;
  bool changed = false;
  if (!Multi(w)) {
    changed = d->cur != index;
    d->cur = index;
  } else if (w->style & LBS_EXTENDEDSEL) {
    if (keys & MK_SHIFT) {
      // Shift selects from the anchor to the item in either direction: anchor 5 and index 2 select
      // 2 to 5. The anchor stays put, so the next Shift action stretches or shrinks the same
      // range; holding Control as well keeps what was selected before.
      int a = std::min(d->anchor, index), z = std::max(d->anchor, index);
      if (!(keys & MK_CONTROL))
        for (auto& it : d->items) it.selected = false;
      for (int i = a; i <= z; ++i) d->items[size_t(i)].selected = true;
    } else if (keys & MK_CONTROL) {
      // Control with a click toggles the item, while Control with a key only moves the caret and
      // the anchor.
      if (!byKey) d->items[size_t(index)].selected = !d->items[size_t(index)].selected;
      d->anchor = index;
    } else {
      SelectOnly(d, index);
      d->anchor = index;
    }
    changed = true;
  } else if (!byKey) {
    d->items[size_t(index)].selected = !d->items[size_t(index)].selected;
    changed = true;
  }
  d->caret = index;
  EnsureVisible(w, d, index);
  Redraw(w);
  if (changed) NotifyList(w, LBN_SELCHANGE);
}

// An item's text with its tabs moved to the box's stops, measured from
// where the text starts.
void DrawTabbed(HDC dc, const RECT& r, int x0, const std::string& text,
                const std::vector<int16_t>& tabs) {
  int baseX = LOWORD(GetDialogBaseUnits());
  auto px = [baseX](int du) { return du * baseX / 4; };
  // With no stop or a single one this is the even spacing in pixels; 0 means the list of stops is
  // used. With a base width of 8, the default of 32 units is 32 * 8 / 4 = 64 pixels.
  int every = tabs.empty() ? px(32) : tabs.size() == 1 ? px(tabs[0]) : 0;
  int x = x0;
  size_t at = 0;
  for (;;) {
    size_t tab = text.find('\t', at);
    size_t n = (tab == std::string::npos ? text.size() : tab) - at;
    if (n) {
      ExtTextOut(dc, x, r.top, ETO_CLIPPED, &r, text.c_str() + at, int(n), nullptr);
      x += LOWORD(GetTextExtent(dc, text.c_str() + at, int(n)));
    }
    if (tab == std::string::npos) break;
    at = tab + 1;
    int rel = x - x0;
    if (every > 0) {
      // Goes to the next multiple strictly to the right: at 64 with a spacing of 64 the text
      // continues at 128, so a tab moves on even from exactly on a stop.
      x = x0 + (rel / every + 1) * every;
    } else {
      bool found = false;
      // Takes the first stop beyond the text so far, which is the nearest one because
      // LB_SETTABSTOPS stores them in ascending order.
      for (int16_t t : tabs)
        if (px(t) > rel) {
          x = x0 + px(t);
          found = true;
          break;
        }
      if (!found) {
        // Past the last stop the stops go on at the distance between the last two, so that
        // a column that overran its stop stays apart from the next.
        std::vector<int16_t> sorted(tabs);
        std::sort(sorted.begin(), sorted.end());
        const int last = px(sorted.back());
        int step = px(sorted.back() - sorted[sorted.size() - 2]);
        if (step <= 0) step = px(32);
        // With the last stop at 100 pixels, a step of 40 and text reaching 150, this gives 100 +
        // (50 / 40 + 1) * 40 = 180.
        x = x0 + last + ((rel - last) / step + 1) * step;
      }
    }
  }
}

void Paint(Window* w, HDC dc) {
  ListData* d = Data(w);
  RECT rc;
  GetClientRect(w->handle, &rc);
  HBRUSH b = CtlColor(w, dc, CTLCOLOR_LISTBOX);
  FillWithBrush(dc, rc, b);
  // Read after CtlColor, so it holds the parent's choice, and kept because the loop changes the
  // text colour from item to item.
  COLORREF textColor = GetTextColor(dc);
  SelectObject(dc, ControlFont(w));
  SetBkMode(dc, TRANSPARENT);
  int h = ItemHeight(w, d);
  int y = 0;
  for (int i = d->top; i < int(d->items.size()) && y < rc.bottom; ++i) {
    const Item& it = d->items[size_t(i)];
    int ih = it.height > 0 ? it.height : h;
    RECT r{0, int16_t(y), rc.right, int16_t(y + ih)};
    bool sel = Multi(w) ? it.selected : d->cur == i;
    bool focusItem = d->focus && d->caret == i;
    if (OwnerDraw(w)) {
      DRAWITEMSTRUCT dis{};
      dis.CtlType = ODT_LISTBOX;
      dis.CtlID = w->id;
      dis.itemID = UINT(i);
      dis.itemAction = ODA_DRAWENTIRE;
      dis.itemState = UINT((sel ? ODS_SELECTED : 0) | (focusItem ? ODS_FOCUS : 0) |
                           (IsEnabledWin(w) ? 0 : ODS_DISABLED));
      dis.hwndItem = w->handle;
      dis.hDC = dc;
      dis.rcItem = r;
      dis.itemData = it.data;
      if (Window* t = Win(NotifyTarget(w))) Send(t, WM_DRAWITEM, WPARAM(w->id), LPARAM(&dis));
    } else {
      if (sel) FillColor(dc, r, SysColor(COLOR_HIGHLIGHT));
      // Unselected items keep the colour the parent's WM_CTLCOLOR answer set.
      SetTextColor(dc, !IsEnabledWin(w) ? SysColor(COLOR_GRAYTEXT)
                       : sel            ? SysColor(COLOR_HIGHLIGHTTEXT)
                                        : textColor);
      // Only the text is inset by two pixels; the highlight and the focus rectangle use the full
      // row.
      RECT t = r;
      t.left = int16_t(t.left + 2);
      if (w->style & LBS_USETABSTOPS)
        DrawTabbed(dc, t, t.left, it.text, d->tabs);
      else
        DrawText(dc, it.text.c_str(), int(it.text.size()), &t,
                 DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_EXPANDTABS);
      if (focusItem) DrawFocusRect(dc, &r);
    }
    y += ih;
  }
}

// Directory entries as LB_DIR lists them: files, "[dir]" and "[-a-]".
int ListDirectory(Window* w, UINT attrs, const char* spec) {
  int last = LB_ERR;
  bool exclusive = (attrs & DDL_EXCLUSIVE) != 0;
  WORD findAttrs =
      WORD(attrs & (DDL_READONLY | DDL_HIDDEN | DDL_SYSTEM | DDL_DIRECTORY | DDL_ARCHIVE));
  DOSFINDDATA fd;
  if (spec && DosFindFirst(spec, findAttrs, &fd) == 0) {
    do {
      bool dir = (fd.attrib & _A_SUBDIR) != 0;
      // The entry for the directory itself is left out, but ".." stays and is listed as "[..]",
      // the way up.
      if (!strcmp(fd.name, ".")) continue;
      if (dir && !(attrs & DDL_DIRECTORY)) continue;
      if (!dir && exclusive) continue;
      std::string name = fd.name;
      AnsiLowerBuff(name.data(), UINT(name.size()));
      if (dir) name = "[" + name + "]";
      int r = Insert(w, -1, LPARAM(name.c_str()), (w->style & LBS_SORT) != 0);
      // A full list ends the listing with the error; the entries added so far remain. Otherwise
      // the result is the index given to the last entry, or LB_ERR when nothing was listed.
      if (r < 0) return r;
      last = r;
    } while (DosFindNext(&fd) == 0);
  }
  if (attrs & DDL_DRIVES) {
    for (int drive = 0; drive < 26; ++drive) {
      if (!GetDriveType(drive)) continue;
      // Drive 0 is A, so drive 2 is listed as "[-c-]"; DlgDirSelect recognises this form.
      char name[8] = {'[', '-', char('a' + drive), '-', ']', 0};
      int r = Insert(w, -1, LPARAM(name), (w->style & LBS_SORT) != 0);
      if (r < 0) return r;
      last = r;
    }
  }
  return last;
}

}  // namespace

LRESULT ListBoxMessage(Window* w, UINT msg, WPARAM wp, LPARAM lp) {
  HWND hwnd = w->handle;
  ListData* d = Data(w);
  // The count is taken once, before the message is handled, and valid checks against it; a case
  // that adds or removes items must not rely on it afterwards.
  int n = int(d->items.size());
  auto valid = [n](int i) { return i >= 0 && i < n; };
  switch (msg) {
    case LB_ADDSTRING:
      return Insert(w, -1, lp, (w->style & LBS_SORT) != 0);
    case LB_INSERTSTRING:
      // The cast turns 0xFFFF into -1, which appends. The given position holds even in a box with
      // LBS_SORT.
      return Insert(w, int16_t(wp), lp, false);
    case LB_DELETESTRING:
      if (!valid(int16_t(wp))) return LB_ERR;
      DeleteItem(w, d, int16_t(wp));
      UpdateScroll(w, d);
      Redraw(w);
      return LRESULT(d->items.size());
    case LB_RESETCONTENT:
      while (!d->items.empty()) DeleteItem(w, d, int(d->items.size()) - 1);
      d->cur = -1;
      d->caret = d->top = d->anchor = 0;
      UpdateScroll(w, d);
      Redraw(w);
      return 0;
    case LB_GETCOUNT:
      return n;
    case LB_GETTEXT: {
      int i = int16_t(wp);
      if (!valid(i) || !lp) return LB_ERR;
      const Item& it = d->items[size_t(i)];
      if (!HasStrings(w)) {
        memcpy(reinterpret_cast<void*>(lp), &it.data, sizeof it.data);
        return sizeof it.data;
      }
      // The message carries no buffer size, so the caller must provide room for the LB_GETTEXTLEN
      // result plus the terminating zero.
      memcpy(reinterpret_cast<char*>(lp), it.text.c_str(), it.text.size() + 1);
      return LRESULT(it.text.size());
    }
    case LB_GETTEXTLEN:
      if (!valid(int16_t(wp))) return LB_ERR;
      return HasStrings(w) ? LRESULT(d->items[wp].text.size()) : LRESULT(sizeof(DWORD_PTR));
    case LB_GETITEMDATA:
      if (!valid(int16_t(wp))) return LB_ERR;
      return LRESULT(HasStrings(w) || OwnerDraw(w) ? d->items[wp].data : d->items[wp].data);
    case LB_SETITEMDATA:
      if (!valid(int16_t(wp))) return LB_ERR;
      d->items[wp].data = DWORD_PTR(lp);
      return LB_OKAY;
    case LB_SETCURSEL: {
      if (Multi(w)) return LB_ERR;
      int i = int16_t(wp);
      // An index outside the list, such as -1, clears the selection. The answer is LB_ERR in that
      // case too, although the request was carried out.
      d->cur = valid(i) ? i : -1;
      if (valid(i)) {
        d->caret = i;
        EnsureVisible(w, d, i);
      }
      Redraw(w);
      return valid(i) ? i : LB_ERR;
    }
    case LB_GETCURSEL:
      // A box with multiple selection has no single current item and answers with its caret, or
      // LB_ERR when empty.
      return Multi(w) ? (n ? d->caret : LB_ERR) : (d->cur >= 0 ? d->cur : LB_ERR);
    case LB_SETSEL: {
      if (!Multi(w)) return LB_ERR;
      int i = int16_t(LOWORD(lp));
      if (i == -1) {
        for (auto& it : d->items) it.selected = wp != 0;
      } else if (valid(i)) {
        d->items[size_t(i)].selected = wp != 0;
      } else {
        return LB_ERR;
      }
      Redraw(w);
      return LB_OKAY;
    }
    case LB_GETSEL: {
      int i = int16_t(wp);
      if (!valid(i)) return LB_ERR;
      return Multi(w) ? d->items[size_t(i)].selected : d->cur == i;
    }
    case LB_SELITEMRANGE: {
      if (!Multi(w)) return LB_ERR;
      // Both ends are included; the first comes from the low word and the last from the high word,
      // cut off at the end of the list.
      int a = LOWORD(lp), z = HIWORD(lp);
      for (int i = std::max(0, a); i <= z && i < n; ++i) d->items[size_t(i)].selected = wp != 0;
      Redraw(w);
      return LB_OKAY;
    }
    case LB_GETSELCOUNT: {
      if (!Multi(w)) return LB_ERR;
      int c = 0;
      for (auto& it : d->items) c += it.selected;
      return c;
    }
    case LB_GETSELITEMS: {
      if (!Multi(w) || !lp) return LB_ERR;
      auto* out = reinterpret_cast<int16_t*>(lp);
      int c = 0;
      // wParam is the number of entries the caller's array can hold, so the copy stops there even
      // if more items are selected.
      for (int i = 0; i < n && c < int(wp); ++i)
        if (d->items[size_t(i)].selected) out[c++] = int16_t(i);
      return c;
    }
    case LB_FINDSTRING:
      return Find(w, d, int16_t(wp), reinterpret_cast<const char*>(lp), false);
    case LB_FINDSTRINGEXACT:
      return Find(w, d, int16_t(wp), reinterpret_cast<const char*>(lp), true);
    case LB_SELECTSTRING: {
      int i = Find(w, d, int16_t(wp), reinterpret_cast<const char*>(lp), false);
      if (i < 0) return LB_ERR;
      if (Multi(w)) {
        d->items[size_t(i)].selected = true;
        d->caret = i;
      } else {
        d->cur = d->caret = i;
      }
      EnsureVisible(w, d, i);
      Redraw(w);
      return i;
    }
    case LB_DIR:
      return ListDirectory(w, wp, reinterpret_cast<const char*>(lp));
    case LB_GETTOPINDEX:
      return d->top;
    case LB_SETTOPINDEX:
      if (!valid(int16_t(wp))) return LB_ERR;
      d->top = int16_t(wp);
      UpdateScroll(w, d);
      Redraw(w);
      return LB_OKAY;
    case LB_SETCARETINDEX:
      if (!valid(int16_t(wp))) return LB_ERR;
      d->caret = int16_t(wp);
      EnsureVisible(w, d, d->caret);
      Redraw(w);
      return LB_OKAY;
    case LB_GETCARETINDEX:
      return d->caret;
    case LB_GETITEMHEIGHT:
      return ItemHeight(w, d);
    case LB_SETITEMHEIGHT:
      if (LOWORD(lp) == 0 || LOWORD(lp) > 255) return LB_ERR;
      if ((w->style & LBS_OWNERDRAWVARIABLE) && valid(int16_t(wp)))
        d->items[wp].height = int16_t(LOWORD(lp));
      else if (w->style & LBS_OWNERDRAWFIXED)
        d->ownerHeight = int16_t(LOWORD(lp));
      else
        d->itemHeight = int16_t(LOWORD(lp));
      UpdateScroll(w, d);
      Redraw(w);
      return LB_OKAY;
    case LB_GETITEMRECT: {
      int i = int16_t(wp);
      if (!valid(i) || !lp) return LB_ERR;
      RECT rc;
      GetClientRect(hwnd, &rc);
      int h = ItemHeight(w, d);
      *reinterpret_cast<RECT*>(lp) =
          RECT{0, int16_t((i - d->top) * h), rc.right, int16_t((i - d->top + 1) * h)};
      return LB_OKAY;
    }
    case LB_SETTABSTOPS: {
      if (!(w->style & LBS_USETABSTOPS)) return FALSE;
      if (wp && !lp) return FALSE;
      const int16_t* stops = reinterpret_cast<const int16_t*>(lp);
      // The stops are gathered in a local list first, so a bad value returns FALSE and leaves the
      // old stops in force. A count of 0 goes back to the default spacing.
      std::vector<int16_t> tabs;
      for (UINT i = 0; i < wp; ++i) {
        if (stops[i] <= 0) return FALSE;  // a stop must lie right of the text's start
        tabs.push_back(stops[i]);
      }
      std::sort(tabs.begin(), tabs.end());
      d->tabs = std::move(tabs);
      Redraw(w);
      return TRUE;
    }
    case LB_SETCOLUMNWIDTH:
    case LB_SETHORIZONTALEXTENT:
      return 0;
    case LB_GETHORIZONTALEXTENT:
      return 0;
    default:
      return LB_ERR;
  }
}

LRESULT CALLBACK ListBoxProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  Window* w = Win(hwnd);
  if (!w) return 0;
  ListData* d = Data(w);
  if (msg >= LB_ADDSTRING && msg <= LB_FINDSTRINGEXACT) return ListBoxMessage(w, msg, wp, lp);
  switch (msg) {
    case WM_NCCREATE:
      // The wish for a bar is recorded here because UpdateScroll later shows and hides it, after
      // which the style bit tells only whether the bar is there now.
      d->wantsScroll = (w->style & WS_VSCROLL) != 0;
      return DefProc(w, msg, wp, lp);
    case WM_CREATE:
      if (w->style & LBS_OWNERDRAWFIXED) ItemHeight(w, d);
      UpdateScroll(w, d);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      // A combo box's dropped list leaves the focus with the combo box.
      if (!d->focus && !Win(w->owner)) SetFocus(hwnd);
      // Moving the focus runs other windows' handlers, which may destroy this one; d would then no
      // longer be valid.
      if (!Win(hwnd)) return 0;
      int i = HitItem(w, d, int16_t(HIWORD(lp)));
      if (i < 0) return 0;
      if (msg == WM_LBUTTONDBLCLK) {
        // A double click only notifies, as the first press of the pair has already gone through
        // Choose.
        NotifyList(w, LBN_DBLCLK);
        return 0;
      }
      Choose(w, i, wp, false);
      return 0;
    }
    case WM_KEYDOWN: {
      if (w->style & LBS_WANTKEYBOARDINPUT) {
        if (Window* t = Win(NotifyTarget(w))) {
          LRESULT r = Send(t, WM_VKEYTOITEM, wp, MAKELPARAM(hwnd, d->caret));
          if (!Win(hwnd)) return 0;
          // The parent's answer decides: -2 means it dealt with the key, 0 or more names the item
          // to move to, and other negative values such as -1 let the default handling go on.
          if (r == -2) return 0;
          if (r >= 0) {
            Choose(w, int(r), 0, true);
            return 0;
          }
        }
      }
      int n = int(d->items.size());
      if (!n) return 0;
      // Without a selection the arrows start at the first item.
      bool none = !Multi(w) && d->cur < 0;
      int at = Multi(w) ? d->caret : std::max(0, d->cur);
      int vis = Visible(w, d);
      switch (wp) {
        case VK_UP:
          at = none ? 0 : std::max(0, at - 1);
          break;
        case VK_DOWN:
          at = none ? 0 : std::min(n - 1, at + 1);
          break;
        case VK_PRIOR:
          at = std::max(0, at - vis);
          break;
        case VK_NEXT:
          at = std::min(n - 1, at + vis);
          break;
        case VK_HOME:
          at = 0;
          break;
        case VK_END:
          at = n - 1;
          break;
        case VK_SPACE:
          // Passed as if it were a click, because Choose toggles an item of a multiple-selection
          // box only when byKey is false.
          if (w->style & LBS_MULTIPLESEL) Choose(w, d->caret, 0, false);
          return 0;
        default:
          return 0;
      }
      WPARAM keys = (GetKeyState(VK_SHIFT) < 0 ? MK_SHIFT : 0) |
                    (GetKeyState(VK_CONTROL) < 0 ? MK_CONTROL : 0);
      // Here the movement keys only shift the caret; selecting is left to the space bar and the
      // mouse.
      if (w->style & LBS_MULTIPLESEL) {
        d->caret = at;
        EnsureVisible(w, d, at);
        Redraw(w);
        return 0;
      }
      Choose(w, at, keys, true);
      return 0;
    }
    case WM_CHAR: {
      if (w->style & LBS_WANTKEYBOARDINPUT) {
        if (Window* t = Win(NotifyTarget(w))) {
          LRESULT r = Send(t, WM_CHARTOITEM, wp, MAKELPARAM(hwnd, d->caret));
          if (!Win(hwnd) || r == -2) return 0;
          if (r >= 0) {
            Choose(w, int(r), 0, true);
            return 0;
          }
        }
      }
      if (!HasStrings(w) || wp < ' ') return 0;
      char s[2] = {char(wp), 0};
      // The search starts after the present item, so typing the same letter again steps through
      // the items beginning with it and wraps round.
      int i = Find(w, d, Multi(w) ? d->caret : d->cur, s, false);
      if (i >= 0) Choose(w, i, 0, true);
      return 0;
    }
    case WM_VSCROLL: {
      int vis = Visible(w, d);
      switch (wp) {
        case SB_LINEUP:
          --d->top;
          break;
        case SB_LINEDOWN:
          ++d->top;
          break;
        case SB_PAGEUP:
          d->top -= vis;
          break;
        case SB_PAGEDOWN:
          d->top += vis;
          break;
        case SB_TOP:
          d->top = 0;
          break;
        case SB_BOTTOM:
          // Deliberately past the last valid top; UpdateScroll below brings this and the other
          // steps back into range.
          d->top = int(d->items.size());
          break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK:
          d->top = int16_t(LOWORD(lp));
          break;
        default:
          return 0;
      }
      UpdateScroll(w, d);
      Redraw(w);
      InvalidateNc(w);
      return 0;
    }
    case WM_SETFOCUS:
      d->focus = true;
      Redraw(w);
      NotifyList(w, LBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      d->focus = false;
      Redraw(w);
      NotifyList(w, LBN_KILLFOCUS);
      return 0;
    case WM_SIZE:
      UpdateScroll(w, d);
      return 0;
    case WM_SETFONT:
      w->font = HFONT(wp);
      // Drops the height taken from the old font, so the next use measures again. A height the
      // owner gave for a fixed owner-drawn box is held separately and survives.
      d->itemHeight = 0;
      if (LOWORD(lp)) Redraw(w);
      return 0;
    case WM_ENABLE:
      Redraw(w);
      return 0;
    case WM_ERASEBKGND:
      // Paint fills the whole client area itself, so erasing beforehand would only add flicker.
      return 1;
    // The items go one by one, from the last to the first, so that an owner gets WM_DELETEITEM for
    // its data while the window can still be named in the message.
    case WM_NCDESTROY:
      while (!d->items.empty()) DeleteItem(w, d, int(d->items.size()) - 1);
      return DefProc(w, msg, wp, lp);
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      if (dc) Paint(w, dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    default:
      return DefProc(w, msg, wp, lp);
  }
}

}  // namespace platform::user

using namespace platform::user;

WINAPI_BEGIN

int DlgDirList(HWND dlg, LPSTR pathSpec, int listBox, int staticPath, UINT type) {
  HWND lb = listBox ? GetDlgItem(dlg, listBox) : 0;
  if (lb) {
    SendMessage(lb, LB_RESETCONTENT, 0, 0);
    // A non-empty path that lists nothing makes the call fail before the static control is
    // touched; with an empty or null path the failure is ignored.
    if (SendMessage(lb, LB_DIR, WPARAM(type), LPARAM(pathSpec)) == LB_ERR && pathSpec && *pathSpec)
      return FALSE;
  }
  if (staticPath) {
    char dir[260];
    WORD drive = DosGetCurrentDrive();
    char path[300];
    // If the directory can't be read, the path shown is just the root, such as "c:\".
    if (DosGetCurrentDirectory(0, dir, sizeof dir) != 0) dir[0] = 0;
    wsprintf(path, "%c:\\%s", 'A' + drive, dir);
    AnsiLowerBuff(path, UINT(lstrlen(path)));
    SetDlgItemText(dlg, staticPath, path);
  }
  return TRUE;
}

// TRUE means the selection is a drive or directory, and buffer holds something a new path can
// begin with; FALSE means a file name, or an empty buffer when nothing is selected.
BOOL DlgDirSelect(HWND dlg, LPSTR buffer, int listBox) {
  HWND lb = GetDlgItem(dlg, listBox);
  if (!lb || !buffer) return FALSE;
  int i = int(SendMessage(lb, LB_GETCURSEL, 0, 0));
  char text[300];
  if (i < 0 || SendMessage(lb, LB_GETTEXT, WPARAM(i), LPARAM(text)) == LB_ERR) {
    buffer[0] = 0;
    return FALSE;
  }
  size_t n = strlen(text);
  // Drives are tested before directories because "[-c-]" would pass the directory test as well. It
  // gives "c:", while "[windows]" further down becomes "windows\".
  if (n >= 5 && text[0] == '[' && text[1] == '-' && text[n - 2] == '-') {
    wsprintf(buffer, "%c:", text[2]);
    return TRUE;
  }
  if (n >= 2 && text[0] == '[' && text[n - 1] == ']') {
    text[n - 1] = 0;
    lstrcpy(buffer, text + 1);
    lstrcat(buffer, "\\");
    return TRUE;
  }
  lstrcpy(buffer, text);
  return FALSE;
}

WINAPI_END
