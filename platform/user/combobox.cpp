// The "combobox" class: a field (an edit control for CBS_SIMPLE and
// CBS_DROPDOWN, a drawn selection for CBS_DROPDOWNLIST) over a list box,
// which drops down below the field except for CBS_SIMPLE. The window is
// created as high as field and list together and keeps the field's height.
// Notifications go to the parent as CBN_ codes; the children's WM_CTLCOLOR
// and owner-draw requests are relayed to it too.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/user/controls.h"
#include "platform/user/ctlutil.h"
#include "platform/user/internal.h"
#include "platform/user/listbox.h"
#include "platform/user/nonclient.h"
#include "win/font.h"
#include "win/gdi.h"
#include "win/kernel.h"

namespace platform::user {
namespace {

// WM_COMMAND tells the two children apart by these ids. The pop-up list is created with id 0 and
// takes kListId in its WM_NCCREATE.
constexpr UINT kListId = 1000, kEditId = 1001;

// One record per combo box, hung on Window::control and made by Data() on first use.
struct ComboData : ControlData {
  HWND edit = 0;
  HWND list = 0;
  // Written only by ShowDrop, which refuses CBS_SIMPLE, so it stays false for that kind.
  bool dropped = false;
  // Counts the combo box, its edit and its list as one holder of the focus, so that moves among
  // the three are not reported to the parent.
  bool focus = false;
  bool listScroll = false;  // WS_VSCROLL was given: it belongs to the list
  // Item or text height plus 6 pixels; CB_GETITEMHEIGHT and CB_SETITEMHEIGHT with index -1
  // subtract and add the same 6.
  int16_t fieldHeight = 0;
  // The height asked for the list, before DroppedSize fits it to whole items.
  int16_t listHeight = 0;
  WNDPROC editProc = nullptr;  // the edit's own procedure, under ours
};

// The cast is unchecked, so this may be called for combo box windows only; ComboEditProc tests the
// parent's class before it makes the same cast.
ComboData* Data(Window* w) {
  if (!w->control) w->control = std::make_unique<ComboData>();
  return static_cast<ComboData*>(w->control.get());
}

// The kinds are the values 1, 2 and 3 of a two-bit number, not flags: CBS_DROPDOWNLIST has both
// bits set, so compare the result with == and do not test bits.
UINT Kind(const Window* w) {
  return UINT(w->style & 0x03);
}

void NotifyCombo(Window* w, int code) {
  Notify(w, UINT(int16_t(code)));
}

// Hands the message straight to the list box code. CB_ERR and LB_ERR are both -1, so callers can
// pass the result on as a CB_ answer or test it for being negative, whether the list is gone or
// the request failed.
LRESULT ToList(Window* w, UINT msg, WPARAM wp, LPARAM lp) {
  ComboData* d = Data(w);
  Window* l = Win(d->list);
  return l ? ListBoxMessage(l, msg, wp, lp) : CB_ERR;
}

// Makes the field show the list's current item, or nothing when no item is selected. The caller
// sends any CBN_ code itself.
void FieldFromSelection(Window* w) {
  ComboData* d = Data(w);
  int sel = int(ToList(w, LB_GETCURSEL, 0, 0));
  std::string text;
  if (sel >= 0) {
    int len = int(ToList(w, LB_GETTEXTLEN, WPARAM(sel), 0));
    if (len >= 0) {
      // The spare bytes leave room for the terminator; afterwards the string is cut at its first
      // zero byte. A text of 5 characters gets a buffer of 21 bytes and ends up 5 long again.
      text.resize(size_t(len) + 16);
      ToList(w, LB_GETTEXT, WPARAM(sel), LPARAM(text.data()));
      text.resize(strlen(text.c_str()));
    }
  }
  if (d->edit) {
    SetWindowText(d->edit, text.c_str());
    // Start 0 with end -1 selects the whole text, so that the next typed character replaces it.
    SendMessage(d->edit, EM_SETSEL, 0, MAKELPARAM(0, -1));
  } else {
    // Without an edit control the text is kept in the window itself, from where Paint draws it.
    w->text = text;
  }
  Redraw(w);
}

// In client coordinates, at the right end of the field and as wide as a scroll bar. It gives a
// rectangle for CBS_SIMPLE too, which has no button: Paint tests the kind first, and ShowDrop
// ignores a click there.
RECT ButtonRect(Window* w) {
  RECT rc;
  GetClientRect(w->handle, &rc);
  return RECT{int16_t(rc.right - GetSystemMetrics(SM_CXVSCROLL)), 0, rc.right,
              Data(w)->fieldHeight};
}

// Outer size of the dropped list in pixels, borders included.
struct DropSize {
  int cx, cy;
};

// The dropped list shows whole lines: its height is cut to a whole number of items (unless
// CBS_NOINTEGRALHEIGHT), and it is widened, as far as the screen allows, to the widest item
// of a list with texts, so that no item is cut at either edge.
DropSize DroppedSize(Window* w, const RECT& field) {
  // The field must be in screen coordinates, since its left edge is set against the screen width
  // below.
  ComboData* d = Data(w);
  int cx = field.right - field.left;
  // However small the window was created, there is room for about one line.
  int cy = std::max<int>(d->listHeight, 2 + d->fieldHeight);
  const int item = int(SendMessage(d->list, LB_GETITEMHEIGHT, 0, 0));
  if (item > 0 && !(w->style & CBS_NOINTEGRALHEIGHT)) {
    const int borders = 2;
    // With a height of 100 and items of 16, (100 - 2) / 16 gives 6 lines and a height of 98. The
    // lower bound of 1 keeps one full item when the items are taller than the list.
    cy = borders + std::max(1, (cy - borders) / item) * item;
  }
  // An owner-drawn list without CBS_HASSTRINGS holds item data instead of texts, so there is
  // nothing to measure and the field's width stands.
  const bool texts =
      !(w->style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) || (w->style & CBS_HASSTRINGS);
  const int count = int(SendMessage(d->list, LB_GETCOUNT, 0, 0));
  if (texts && count > 0) {
    HDC dc = GetDC(d->list);
    // The texts must be measured in the list's own font, and the old font goes back before the DC
    // is released.
    HGDIOBJ old = SelectObject(dc, HGDIOBJ(SendMessage(d->list, WM_GETFONT, 0, 0)));
    int widest = 0;
    std::string text;
    for (int i = 0; i < count; ++i) {
      const int len = int(SendMessage(d->list, LB_GETTEXTLEN, WPARAM(i), 0));
      if (len <= 0) continue;
      text.assign(size_t(len) + 1, '\0');
      SendMessage(d->list, LB_GETTEXT, WPARAM(i), LPARAM(text.data()));
      SIZE extent{0, 0};
      GetTextExtentPoint(dc, text.c_str(), int(strlen(text.c_str())), &extent);
      widest = std::max<int>(widest, extent.cx);
    }
    SelectObject(dc, old);
    ReleaseDC(d->list, dc);
    // The text's margins, the borders and the scroll bar beside the lines.
    const bool scrolls = count * std::max(item, 1) > cy - 2;
    // For a widest text of 120 this is 128, plus the scroll bar when the items do not all fit.
    const int needed = widest + 6 + 2 + (scrolls ? GetSystemMetrics(SM_CXVSCROLL) : 0);
    const int room = GetSystemMetrics(SM_CXSCREEN) - field.left;
    // The field's width is the lower bound even when the screen has less room. With a field 100
    // wide at x = 700 on a screen of 800, a need of 150 is cut to 100; at x = 750 the room is 50
    // and the width stays 100.
    cx = std::max(cx, std::min(needed, room));
  }
  return {cx, cy};
}

// Does nothing if the list is already in the wanted state, so callers need not check first.
void ShowDrop(Window* w, bool show) {
  ComboData* d = Data(w);
  if (Kind(w) == CBS_SIMPLE || show == d->dropped || !Win(d->list)) return;
  HWND hwnd = w->handle;
  if (show) {
    // Sent before the list is measured, so that items the parent adds in its handler count towards
    // the size.
    NotifyCombo(w, CBN_DROPDOWN);
    // The parent's handler may have destroyed the combo box, and then neither w nor d may be
    // touched.
    if (!Win(hwnd)) return;
    RECT wr = ScreenWindowRect(w);
    const DropSize size = DroppedSize(w, wr);
    SetWindowPos(d->list, HWND_TOPMOST, wr.left, wr.bottom, size.cx, size.cy,
                 SWP_SHOWWINDOW | SWP_NOACTIVATE);
    d->dropped = true;
    // With the capture, a press outside the list also reaches ComboLBoxProc, which closes the
    // list.
    SetCapture(d->list);
  } else {
    // Cleared before anything is sent, so that a nested call to EndDrop or ShowDrop finds the list
    // closed and returns.
    d->dropped = false;
    // The capture may have passed to another window meanwhile, and that window must not lose it.
    if (GetCapture() == d->list) ReleaseCapture();
    SetWindowPos(d->list, 0, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    NotifyCombo(w, CBN_CLOSEUP);
  }
  Redraw(w);
}

// Closes the list and tells the parent how it ended: CBN_SELENDOK or CBN_SELENDCANCEL comes first,
// then CBN_CLOSEUP from ShowDrop. The flag picks the code and leaves the selection alone.
void EndDrop(Window* w, bool ok) {
  if (!Data(w)->dropped) return;
  NotifyCombo(w, ok ? CBN_SELENDOK : CBN_SELENDCANCEL);
  ShowDrop(w, false);
}

void Paint(Window* w, HDC dc) {
  ComboData* d = Data(w);
  RECT rc;
  GetClientRect(w->handle, &rc);
  RECT field{0, 0, rc.right, d->fieldHeight};
  // For the other kinds the edit control covers the field and paints itself.
  if (Kind(w) == CBS_DROPDOWNLIST) {
    HBRUSH b = CtlColor(w, dc, CTLCOLOR_EDIT);
    FillWithBrush(dc, field, b);
    FrameColor(dc, field, SysColor(COLOR_WINDOWFRAME));
    // Stays inside the frame and clear of the button, so neither is overdrawn by the text or by
    // the owner.
    RECT text{2, 1, int16_t(ButtonRect(w).left - 2), int16_t(d->fieldHeight - 1)};
    SelectObject(dc, ControlFont(w));
    SetBkMode(dc, TRANSPARENT);
    // The list is asked for the index because an owner-drawn item need not have a text that could
    // tell whether something is chosen.
    const LRESULT current = d->list ? SendMessage(d->list, LB_GETCURSEL, 0, 0) : LB_ERR;
    if ((w->style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) && current != LB_ERR &&
        w->parent && w->parent != Desktop()) {
      // The owner draws the chosen item in the field, as it draws the list's items.
      DRAWITEMSTRUCT dis{};
      dis.CtlType = ODT_COMBOBOX;
      dis.CtlID = w->id;
      dis.itemID = UINT(current);
      dis.itemAction = ODA_DRAWENTIRE;
      // While the list is dropped the highlight belongs there, so the field is shown as selected
      // only when closed and focused.
      dis.itemState = UINT((d->focus && !d->dropped ? ODS_SELECTED | ODS_FOCUS : 0) |
                           ((w->style & WS_DISABLED) ? ODS_DISABLED : 0));
      dis.hwndItem = w->handle;
      dis.hDC = dc;
      dis.rcItem = text;
      dis.itemData = DWORD_PTR(SendMessage(d->list, LB_GETITEMDATA, WPARAM(current), 0));
      Send(w->parent, WM_DRAWITEM, WPARAM(w->id), LPARAM(&dis));
    } else {
      if (d->focus && !d->dropped) {
        FillColor(dc, text, SysColor(COLOR_HIGHLIGHT));
        SetTextColor(dc, SysColor(COLOR_HIGHLIGHTTEXT));
      }
      // DT_NOPREFIX draws an ampersand in an item as it is instead of underlining the next
      // character.
      DrawText(dc, w->text.c_str(), int(w->text.size()), &text,
               DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
  }
  if (Kind(w) != CBS_SIMPLE) {
    RECT bx = ButtonRect(w);
    Draw3DBox(dc, bx, d->dropped);
    FrameColor(dc, bx, SysColor(COLOR_WINDOWFRAME));
    DrawArrow(dc, bx, 1, SysColor(COLOR_BTNTEXT));
  }
}

// Owner-draw requests of the list go to the combo box's parent as the combo
// box's own.
LRESULT RelayItem(Window* w, UINT msg, LPARAM lp) {
  // The structure is changed in place and passed on by the same pointer, so what the parent writes
  // into it, such as the height for WM_MEASUREITEM, gets back to the list.
  Window* p = w->parent;
  if (!p || p == Desktop()) return 0;
  switch (msg) {
    case WM_DRAWITEM: {
      auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
      dis->CtlType = ODT_COMBOBOX;
      dis->CtlID = w->id;
      dis->hwndItem = w->handle;
      break;
    }
    case WM_MEASUREITEM: {
      auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
      mis->CtlType = ODT_COMBOBOX;
      mis->CtlID = w->id;
      break;
    }
    case WM_DELETEITEM: {
      auto* dis = reinterpret_cast<DELETEITEMSTRUCT*>(lp);
      dis->CtlType = ODT_COMBOBOX;
      dis->CtlID = w->id;
      dis->hwndItem = w->handle;
      break;
    }
    case WM_COMPAREITEM: {
      auto* cis = reinterpret_cast<COMPAREITEMSTRUCT*>(lp);
      cis->CtlType = ODT_COMBOBOX;
      cis->CtlID = w->id;
      cis->hwndItem = w->handle;
      break;
    }
    default:
      break;
  }
  return Send(p, msg, WPARAM(w->id), lp);
}

// The keys that work the list while the focus is in the field: what
// WM_GETDLGCODE must claim for the combo box and what its edit passes on.
bool ComboKey(Window* w, UINT msg, WPARAM wp) {
  ComboData* d = Data(w);
  if (msg == WM_SYSKEYDOWN) return wp == VK_UP || wp == VK_DOWN;
  if (msg != WM_KEYDOWN) return false;
  // Home and End are left out on purpose of the edit's keys: there they move the caret.
  // ComboBoxProc does take them when they reach it directly.
  switch (wp) {
    case VK_F4:
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
      return true;
    case VK_RETURN:
    case VK_ESCAPE:
      // While the list is dropped Enter and Esc close it; the dialog does
      // not see them.
      return d->dropped;
    default:
      return false;
  }
}

// The parameter is the message the dialog manager asks about, or null for a general question.
// Enter and Esc are claimed only while the list is dropped; otherwise they still work the dialog's
// buttons.
DWORD ComboDlgCode(Window* w, LPARAM lp) {
  DWORD code = DLGC_WANTARROWS | DLGC_WANTCHARS;
  auto* m = reinterpret_cast<const MSG*>(lp);
  if (m && Data(w)->dropped && m->message == WM_KEYDOWN &&
      (m->wParam == VK_RETURN || m->wParam == VK_ESCAPE))
    code |= DLGC_WANTALLKEYS;
  return code;
}

// The field's edit control, subclassed so that the combo box sees the keys
// that work its list and answers the dialog manager for the pair.
LRESULT CALLBACK ComboEditProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // The parent's class and record are checked first, because the edit can get messages when the
  // combo box has no record to offer.
  Window* e = Win(hwnd);
  Window* w = e ? e->parent : nullptr;
  ComboData* d = w && w->cls && w->cls->folded == "COMBOBOX" && w->control
                     ? static_cast<ComboData*>(w->control.get())
                     : nullptr;
  // SetWindowPtr installs this procedure before its result is stored in editProc; a message in
  // between goes to the plain EditProc.
  WNDPROC own = d && d->editProc ? d->editProc : EditProc;
  if (d && d->edit == hwnd) {
    if (msg == WM_GETDLGCODE)
      return CallWindowProc(own, hwnd, msg, wp, lp) | LRESULT(ComboDlgCode(w, lp));
    // Keys for the list go to the combo box and do not reach the edit, so Up and Down do not move
    // the caret as well.
    if (ComboKey(w, msg, wp)) return Send(w, msg, wp, lp);
  }
  return CallWindowProc(own, hwnd, msg, wp, lp);
}

}  // namespace

LRESULT CALLBACK ComboBoxProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  Window* w = Win(hwnd);
  if (!w) return 0;
  ComboData* d = Data(w);
  switch (msg) {
    case WM_NCCREATE:
      // A scroll bar asked for is the list's: the field never shows one.
      d->listScroll = (w->style & WS_VSCROLL) != 0;
      // Removed before DefProc sees the style; the request lives on in listScroll until the list
      // is created.
      w->style &= ~DWORD(WS_VSCROLL | WS_HSCROLL);
      return DefProc(w, msg, wp, lp);
    case WM_CREATE: {
      auto* cs = reinterpret_cast<CREATESTRUCT*>(lp);
      HDC dc = GetDC(hwnd);
      TEXTMETRIC tm{};
      if (dc) {
        SelectObject(dc, ControlFont(w));
        GetTextMetrics(dc, &tm);
        ReleaseDC(hwnd, dc);
      }
      // A font 13 high gives a field of 19; without a usable DC a height of 16 is assumed.
      d->fieldHeight = int16_t((tm.tmHeight > 0 ? tm.tmHeight : 16) + 6);
      if (w->style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) {
        // The item number 0xFFFF, -1 in 16 bits, asks for the height of the field instead of that
        // of a list item.
        MEASUREITEMSTRUCT mis{
            ODT_COMBOBOX, w->id, UINT(-1) & 0xFFFF, 0, UINT(d->fieldHeight - 6), 0};
        if (w->parent) Send(w->parent, WM_MEASUREITEM, WPARAM(w->id), LPARAM(&mis));
        if (mis.itemHeight > 0) d->fieldHeight = int16_t(mis.itemHeight + 6);
      }
      int total = cs ? cs->cy : d->fieldHeight;
      // A window created 120 high with a field of 19 leaves 101 for the list; one lower than its
      // field leaves 0.
      d->listHeight = int16_t(std::max(0, total - d->fieldHeight));
      DWORD lbStyle = WS_BORDER | LBS_NOTIFY | (d->listScroll ? WS_VSCROLL : 0);
      if (w->style & CBS_SORT) lbStyle |= LBS_SORT;
      if (w->style & CBS_OWNERDRAWFIXED) lbStyle |= LBS_OWNERDRAWFIXED;
      if (w->style & CBS_OWNERDRAWVARIABLE) lbStyle |= LBS_OWNERDRAWVARIABLE;
      if (w->style & CBS_HASSTRINGS) lbStyle |= LBS_HASSTRINGS;
      int width = cs ? cs->cx : 100;
      // The list learns its combo box from its creation parameter, so that
      // what it sends while it is made (WM_MEASUREITEM) reaches the parent.
      LPVOID self = reinterpret_cast<LPVOID>(uintptr_t(hwnd));
      if (Kind(w) == CBS_SIMPLE) {
        // As a child, the list of CBS_SIMPLE lies inside the window. The other kinds need a
        // pop-up, because a child would be clipped to the field.
        d->list = CreateWindow("ComboLBox", "", WS_CHILD | WS_VISIBLE | lbStyle, 0, d->fieldHeight,
                               width, d->listHeight, hwnd, HMENU(kListId), w->instance, self);
      } else {
        d->list = CreateWindow("ComboLBox", "", WS_POPUP | lbStyle, 0, 0, width, d->listHeight, 0,
                               0, w->instance, self);
      }
      if (Kind(w) != CBS_DROPDOWNLIST) {
        // The edit stops short of the drop-down button, which CBS_SIMPLE does not have.
        int right = width - (Kind(w) == CBS_SIMPLE ? 0 : GetSystemMetrics(SM_CXVSCROLL));
        d->edit = CreateWindow("edit", cs && cs->lpszName ? cs->lpszName : "",
                               WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 0, 0, right,
                               d->fieldHeight, hwnd, HMENU(kEditId), w->instance, nullptr);
        if (d->edit)
          d->editProc = WNDPROC(SetWindowPtr(d->edit, GWL_WNDPROC, LONG_PTR(&ComboEditProc)));
      }
      // The list is indispensable, so creation fails without it.
      if (!d->list) return -1;
      if (w->font) {
        SendMessage(d->list, WM_SETFONT, w->font, 0);
        if (d->edit) SendMessage(d->edit, WM_SETFONT, w->font, 0);
      }
      // Afterwards the window is the field only.
      if (Kind(w) != CBS_SIMPLE) {
        // The rectangle is set directly and the client area worked out again to match it.
        w->rcWindow.bottom = int16_t(w->rcWindow.top + d->fieldHeight);
        w->rcClient = NcCalcClient(w->rcWindow, w->style, w->exStyle, false, true);
      }
      return 0;
    }
    case WM_WINDOWPOSCHANGING: {
      // As at creation, a drop-down combo box given a height keeps the
      // field's and takes the rest as the height of its dropped list.
      auto* pos = reinterpret_cast<WINDOWPOS*>(lp);
      // A height equal to the field's is left alone: a caller that passes the current height back
      // while changing the width would otherwise set the list height to 0. A new height of 200
      // over a field of 19 stores 181 and becomes 19.
      if (pos && w->created && Kind(w) != CBS_SIMPLE && !(pos->flags & SWP_NOSIZE) &&
          d->fieldHeight > 0 && pos->cy != d->fieldHeight) {
        d->listHeight = int16_t(std::max(0, pos->cy - d->fieldHeight));
        pos->cy = d->fieldHeight;
      }
      return DefProc(w, msg, wp, lp);
    }
    case WM_NCDESTROY:
      // The pop-up list is no child of this window and would outlive it; the list of CBS_SIMPLE
      // goes with its parent.
      if (Win(d->list) && Kind(w) != CBS_SIMPLE) DestroyWindow(d->list);
      return DefProc(w, msg, wp, lp);
    case WM_GETDLGCODE:
      return LRESULT(ComboDlgCode(w, lp)) | (d->edit ? DLGC_HASSETSEL : 0);
    case WM_SETFOCUS: {
      // The focus coming back from the combo box's own list or edit is no news.
      bool already = d->focus;
      d->focus = true;
      // This takes the focus away from the combo box again; the WM_KILLFOCUS that follows names
      // the edit and is ignored below. The flag must be set before.
      if (d->edit) SetFocus(d->edit);
      Redraw(w);
      if (!already) NotifyCombo(w, CBN_SETFOCUS);
      return 0;
    }
    case WM_KILLFOCUS: {
      HWND to = HWND(wp);
      if (to && (to == d->edit || to == d->list)) return 0;
      d->focus = false;
      EndDrop(w, false);
      Redraw(w);
      NotifyCombo(w, CBN_KILLFOCUS);
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      if (!d->focus) SetFocus(hwnd);
      // SetFocus notifies the parent, whose handler may destroy this window.
      if (!Win(hwnd)) return 0;
      POINT pt{int16_t(LOWORD(lp)), int16_t(HIWORD(lp))};
      RECT bx = ButtonRect(w);
      // CBS_DROPDOWNLIST opens from anywhere in the field, CBS_DROPDOWN from its button.
      if (Kind(w) == CBS_DROPDOWNLIST || PtInRect(&bx, pt)) {
        if (d->dropped)
          EndDrop(w, true);
        else
          ShowDrop(w, true);
      }
      return 0;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
      bool alt = msg == WM_SYSKEYDOWN;
      // F4 or Alt with Up or Down opens and closes the list. Alt+F4 is left to DefProc, since it
      // closes the window.
      if ((wp == VK_F4 && !alt) || (alt && (wp == VK_DOWN || wp == VK_UP))) {
        if (d->dropped)
          EndDrop(w, true);
        else
          ShowDrop(w, true);
        return 0;
      }
      if (msg == WM_SYSKEYDOWN) return DefProc(w, msg, wp, lp);
      if (d->dropped && (wp == VK_RETURN || wp == VK_ESCAPE)) {
        EndDrop(w, wp == VK_RETURN);
        return 0;
      }
      if (wp == VK_UP || wp == VK_DOWN || wp == VK_PRIOR || wp == VK_NEXT || wp == VK_HOME ||
          wp == VK_END) {
        if (Window* l = Win(d->list)) {
          // The list works out where the key leads; comparing the selection before and after shows
          // whether there is anything to report.
          int before = int(ToList(w, LB_GETCURSEL, 0, 0));
          Send(l, WM_KEYDOWN, wp, lp);
          if (int(ToList(w, LB_GETCURSEL, 0, 0)) != before) {
            FieldFromSelection(w);
            NotifyCombo(w, CBN_SELCHANGE);
          }
        }
        return 0;
      }
      return 0;
    }
    case WM_CHAR:
      // This cannot loop: ComboEditProc sends back key-down messages only, not characters.
      if (d->edit) return SendMessage(d->edit, msg, wp, lp);
      if (Window* l = Win(d->list)) {
        int before = int(ToList(w, LB_GETCURSEL, 0, 0));
        Send(l, WM_CHAR, wp, lp);
        if (int(ToList(w, LB_GETCURSEL, 0, 0)) != before) {
          FieldFromSelection(w);
          NotifyCombo(w, CBN_SELCHANGE);
        }
      }
      return 0;
    case WM_COMMAND: {
      // In the 16-bit form of WM_COMMAND the notification code is in the high word of lParam and
      // the id is in wParam.
      UINT code = HIWORD(lp);
      if ((wp == kEditId && code == EN_KILLFOCUS) || (wp == kListId && code == LBN_KILLFOCUS)) {
        HWND f = GetFocus();
        // The focus may just have moved within the combo box, which is no loss. Testing the flag
        // as well keeps CBN_KILLFOCUS from being sent twice when WM_KILLFOCUS has already dealt
        // with it.
        if (d->focus && f != hwnd && f != d->edit && f != d->list) {
          d->focus = false;
          EndDrop(w, false);
          Redraw(w);
          NotifyCombo(w, CBN_KILLFOCUS);
        }
        return 0;
      }
      if (wp == kEditId) {
        if (code == EN_CHANGE) NotifyCombo(w, CBN_EDITCHANGE);
        if (code == EN_UPDATE) NotifyCombo(w, CBN_EDITUPDATE);
        return 0;
      }
      if (wp == kListId) {
        if (code == LBN_SELCHANGE) {
          // The field is updated first, so that a parent reading the text in its CBN_SELCHANGE
          // handler gets the new choice.
          FieldFromSelection(w);
          NotifyCombo(w, CBN_SELCHANGE);
          // A click in the dropped list chooses and closes it.
          if (Win(hwnd) && d->dropped && GetKeyState(VK_LBUTTON) < 0) EndDrop(w, true);
        } else if (code == LBN_DBLCLK) {
          NotifyCombo(w, CBN_DBLCLK);
        }
      }
      return 0;
    }
    case WM_CTLCOLOR:
      if (w->parent && w->parent != Desktop()) return Send(w->parent, msg, wp, lp);
      return DefProc(w, msg, wp, lp);
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_COMPAREITEM:
      return RelayItem(w, msg, lp);
    case WM_SETTEXT:
      if (d->edit) return SendMessage(d->edit, msg, wp, lp);
      return CB_ERR;
    case WM_GETTEXT:
      if (d->edit) return SendMessage(d->edit, msg, wp, lp);
      return DefProc(w, msg, wp, lp);
    case WM_GETTEXTLENGTH:
      if (d->edit) return SendMessage(d->edit, msg, wp, lp);
      return DefProc(w, msg, wp, lp);
    case WM_SETFONT:
      w->font = HFONT(wp);
      if (d->list) SendMessage(d->list, WM_SETFONT, wp, lp);
      if (d->edit) SendMessage(d->edit, WM_SETFONT, wp, lp);
      if (LOWORD(lp)) Redraw(w);
      return 0;
    case WM_ENABLE:
      if (d->edit) EnableWindow(d->edit, wp != 0);
      if (d->list) EnableWindow(d->list, wp != 0);
      Redraw(w);
      return 0;
    // This and the messages down to CB_SETITEMDATA have list box twins with the same parameters,
    // so both parameters and the result pass through unchanged.
    case CB_ADDSTRING:
      return ToList(w, LB_ADDSTRING, wp, lp);
    case CB_INSERTSTRING:
      return ToList(w, LB_INSERTSTRING, wp, lp);
    case CB_DELETESTRING:
      return ToList(w, LB_DELETESTRING, wp, lp);
    case CB_DIR:
      return ToList(w, LB_DIR, wp, lp);
    case CB_GETCOUNT:
      return ToList(w, LB_GETCOUNT, wp, lp);
    case CB_GETCURSEL:
      return ToList(w, LB_GETCURSEL, wp, lp);
    case CB_GETLBTEXT:
      return ToList(w, LB_GETTEXT, wp, lp);
    case CB_GETLBTEXTLEN:
      return ToList(w, LB_GETTEXTLEN, wp, lp);
    case CB_FINDSTRING:
      return ToList(w, LB_FINDSTRING, wp, lp);
    case CB_FINDSTRINGEXACT:
      return ToList(w, LB_FINDSTRINGEXACT, wp, lp);
    case CB_GETITEMDATA:
      return ToList(w, LB_GETITEMDATA, wp, lp);
    case CB_SETITEMDATA:
      return ToList(w, LB_SETITEMDATA, wp, lp);
    case CB_RESETCONTENT: {
      LRESULT r = ToList(w, LB_RESETCONTENT, wp, lp);
      // The emptied list has no selection, so this clears the field as well.
      FieldFromSelection(w);
      return r;
    }
    case CB_SETCURSEL: {
      LRESULT r = ToList(w, LB_SETCURSEL, wp, lp);
      // The field follows whatever the list now has selected, and is emptied if that is nothing.
      // No CBN_SELCHANGE is sent from here, as the change comes from the program.
      FieldFromSelection(w);
      return r;
    }
    case CB_SELECTSTRING: {
      LRESULT r = ToList(w, LB_SELECTSTRING, wp, lp);
      // When no item matches, the field keeps its text.
      if (r >= 0) FieldFromSelection(w);
      return r;
    }
    case CB_SHOWDROPDOWN:
      ShowDrop(w, wp != 0);
      return TRUE;
    case CB_GETDROPPEDSTATE:
      return d->dropped;
    case CB_GETDROPPEDCONTROLRECT:
      if (lp) {
        // The field with the list under it, as large as it drops.
        RECT r = ScreenWindowRect(w);
        const DropSize size = DroppedSize(w, r);
        // A field 19 high at y = 100 with a list of 98 gives a bottom of 217.
        r.right = int16_t(r.left + size.cx);
        r.bottom = int16_t(r.bottom + size.cy);
        *reinterpret_cast<RECT*>(lp) = r;
      }
      return CB_OKAY;
    case CB_LIMITTEXT:
      if (!d->edit) return CB_ERR;
      SendMessage(d->edit, EM_LIMITTEXT, wp, 0);
      return TRUE;
    case CB_GETEDITSEL:
      return d->edit ? SendMessage(d->edit, EM_GETSEL, 0, 0) : CB_ERR;
    case CB_SETEDITSEL:
      if (!d->edit) return CB_ERR;
      SendMessage(d->edit, EM_SETSEL, 0, lp);
      return TRUE;
    case CB_SETITEMHEIGHT:
      // Index -1 means the field: a height of 20 is stored as 26, and CB_GETITEMHEIGHT gives 20
      // again.
      if (int16_t(wp) == -1) {
        d->fieldHeight = int16_t(LOWORD(lp) + 6);
        return CB_OKAY;
      }
      return ToList(w, LB_SETITEMHEIGHT, wp, lp);
    case CB_GETITEMHEIGHT:
      if (int16_t(wp) == -1) return d->fieldHeight - 6;
      return ToList(w, LB_GETITEMHEIGHT, wp, lp);
    case CB_SETEXTENDEDUI:
    case CB_GETEXTENDEDUI:
      return CB_OKAY;
    // Reports the background as done, which avoids a flash before WM_PAINT fills the field.
    case WM_ERASEBKGND:
      return 1;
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

// The list of a combo box: a list box that closes its drop-down when the
// mouse is pressed outside it.
LRESULT CALLBACK ComboLBoxProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  Window* w = Win(hwnd);
  if (!w) return 0;
  // Null until WM_NCCREATE has set the owner, and again once the combo box is gone; the cases
  // below must test it.
  Window* combo = Win(w->owner);
  switch (msg) {
    case WM_NCCREATE: {
      auto* cs = reinterpret_cast<CREATESTRUCT*>(lp);
      // Done before ListBoxProc sees the message, so that the list box already knows its owner and
      // id when it starts up.
      if (cs && cs->lpCreateParams) {
        w->owner = HWND(uintptr_t(cs->lpCreateParams));  // notifications go to the combo box
        w->id = kListId;
      }
      break;
    }
    case WM_MOUSEACTIVATE:
      // A click in the list must not take the activation from the window that holds the combo box.
      return MA_NOACTIVATE;
    case WM_LBUTTONDOWN:
      if (combo && GetCapture() == hwnd) {
        RECT rc;
        GetClientRect(hwnd, &rc);
        // Under capture the position can lie left of or above the list, so the words are read as
        // signed: 0xFFFB is -5, not 65531.
        POINT pt{int16_t(LOWORD(lp)), int16_t(HIWORD(lp))};
        if (!PtInRect(&rc, pt)) {
          // The press that closes the list is used up here and selects nothing.
          EndDrop(combo, false);
          return 0;
        }
      }
      break;
    case WM_SETFOCUS:
      // The focus stays with the combo box while its list is dropped.
      if (combo) {
        SetFocus(combo->handle);
        return 0;
      }
      break;
    default:
      break;
  }
  // Whatever was not answered above gets the ordinary list box behaviour.
  return ListBoxProc(hwnd, msg, wp, lp);
}

}  // namespace platform::user
