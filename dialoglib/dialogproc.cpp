// The window procedure of the library's dialogs and panels, their keyboard
// (Tab and arrows across nested panels and sub-dialogs, mnemonics), the
// default push button, and the per-item help values and hint ids.
#include <cstring>

#include "dialoglib/dialogfonts.h"
#include "dialoglib/dialogs.h"
#include "dialoglib/layout.h"
#include "dialoglib/windowwords.h"
#include "dialoglib/wndprocs.h"
#include "quilmar.h"
#include "win/gdi.h"
#include "win/kernel.h"

namespace quilmar {

namespace {

DWORD DialogCode(HWND hwnd, const MSG* msg = nullptr) {
  return DWORD(SendMessage(hwnd, WM_GETDLGCODE, msg ? msg->wParam : 0, LPARAM(msg)));
}

bool IsPushButton(HWND hwnd) {
  return hwnd && (DialogCode(hwnd) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON));
}

bool HasStyle(HWND hwnd, DWORD bits) {
  return (DWORD(GetWindowLong(hwnd, GWL_STYLE)) & bits) == bits;
}

// The dialog's face, as WM_ERASEBKGND paints it: its class's background brush
// (a system colour's index plus one, or a brush), and that brush's colour.
// Null when the class has none.
HBRUSH DialogFace(HWND dialog, COLORREF* color) {
  HBRUSH brush = HBRUSH(GetClassWord(dialog, GCW_HBRBACKGROUND));
  if (!brush) return 0;
  if (UINT(uintptr_t(brush)) <= COLOR_ENDCOLORS + 1u) {
    *color = GetSysColor(int(uintptr_t(brush)) - 1);
    return brush;
  }
  LOGBRUSH lb{};
  if (GetObject(brush, sizeof lb, &lb) <= 0 || lb.lbStyle != BS_SOLID) return 0;
  *color = lb.lbColor;
  return brush;
}

// Visible and enabled by the window's own style (a dialog being built is
// itself still hidden).
bool Eligible(HWND hwnd) {
  DWORD style = DWORD(GetWindowLong(hwnd, GWL_STYLE));
  return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

// The direct child of container that holds hwnd, or 0. A pop-up that
// container owns answers container to GetParent too, but is no child of it.
HWND ChildHolding(HWND container, HWND hwnd) {
  while (hwnd && GetParent(hwnd) != container) hwnd = GetParent(hwnd);
  return hwnd && IsChild(container, hwnd) ? hwnd : 0;
}

char LowerChar(char c) {
  char buffer[2] = {c, 0};
  AnsiLowerBuff(buffer, 1);
  return buffer[0];
}

// Whether a control's text marks ch as its mnemonic: a '&' before a
// character other than '&' ("&&" is a literal ampersand); only the first
// marker counts, except on Shift-JIS systems, where 0x1E and 0x1F mark too
// and every marker is tested.
bool HasMnemonic(HWND hwnd, char ch) {
  if (DialogCode(hwnd) & DLGC_WANTCHARS) return false;
  char text[256] = "";
  GetWindowText(hwnd, text, sizeof text);
  const char* p = text;
  while (*p == ' ') ++p;
  bool dbcs = ShiftJisSystem();
  char want = LowerChar(ch);
  while (*p) {
    bool marker = *p == '&' || (dbcs && (*p == 0x1E || *p == 0x1F));
    if (!marker) {
      p = AnsiNext(p);
      continue;
    }
    if (*p == '&' && p[1] == '&') {
      p += 2;
      continue;
    }
    if (!p[1]) return false;
    if (LowerChar(p[1]) == want) return true;
    if (!dbcs) return false;
    p = AnsiNext(p + 1);
  }
  return false;
}

// The next control after `from` inside container whose mnemonic is ch:
// first along from's group, then through all the container's children in
// z-order, wrapping, back to the start.
HWND FindMnemonic(HWND container, HWND from, char ch) {
  HWND start = ChildHolding(container, from);
  if (!start) start = GetWindow(container, GW_CHILD);
  if (!start) return 0;
  HWND w = start;
  for (int step = 0; step < 60; ++step) {
    w = GetNextDlgGroupItem(container, w, FALSE);
    if (!w || w == start) break;
    if (IsWindowVisible(w) && HasMnemonic(w, ch)) return w;
  }
  w = start;
  // Bounded as well: a control's answer may reorder its siblings.
  for (int step = 0; step < 0x4000; ++step) {
    HWND next = GetWindow(w, GW_HWNDNEXT);
    w = next ? next : GetWindow(container, GW_CHILD);
    if (!w) return 0;
    if (IsWindowVisible(w) && HasMnemonic(w, ch)) return w;
    if (w == start) break;
  }
  return 0;
}

struct MnemonicHit {
  bool hit = false;
  HWND window = 0;  // 0 for a push button that was clicked
};

MnemonicHit ActivateMnemonic(HWND container, HWND from, char ch) {
  HWND found = FindMnemonic(container, from, ch);
  HWND firstDisabled = 0;
  while (found) {
    HWND target = found;
    if (DialogCode(found) & DLGC_STATIC) target = GetNextDlgTabItem(container, found, FALSE);
    if (target && IsWindowEnabled(target)) {
      DWORD code = DialogCode(target);
      if ((code & DLGC_BUTTON) && (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
        SendMessage(target, BM_SETSTATE, 1, 0);
        SendMessage(target, BM_SETSTATE, 0, 0);
        SendMessage(GetParent(target), WM_COMMAND, WPARAM(GetDlgCtrlID(target)),
                    MAKELPARAM(target, 0));
        return {true, 0};
      }
      SetFocus(target);
      if ((code & DLGC_BUTTON) && FindMnemonic(container, target, ch) == target)
        SendMessage(target, QCM_ACTIVATE, 1, 0);
      return {true, target};
    }
    if (found == firstDisabled) break;
    if (!firstDisabled) firstDisabled = found;
    found = FindMnemonic(container, found, ch);
  }
  return {};
}

bool WantsKey(DWORD code, WPARAM vk) {
  if (vk == VK_TAB) return code & (DLGC_WANTTAB | DLGC_WANTALLKEYS);
  return code & (DLGC_WANTARROWS | DLGC_WANTALLKEYS);
}

BOOL NavigateKey(HWND dialog, MSG* msg) {
  HWND focus = GetFocus();
  if (!focus || !IsChild(dialog, focus)) return FALSE;
  HWND current = focus;
  HWND container = GetParent(focus);
  while (container != dialog && IsChild(dialog, container) &&
         FirstTabStop(container) == container) {
    current = container;
    container = GetParent(container);
  }
  if (container == dialog || !IsChild(dialog, container)) return FALSE;
  if (FirstTabStop(container) == container || WantsKey(DialogCode(focus, msg), msg->wParam))
    return FALSE;
  bool shift = GetKeyState(VK_SHIFT) < 0;
  HWND next = 0;
  if (msg->wParam == VK_TAB) {
    // Tab that would wrap inside a panel leaves it instead, for as many
    // levels as it wraps at.
    HWND level = container, from = current;
    for (;;) {
      next = GetNextDlgTabItem(level, from, shift);
      HWND first = FirstTabStop(level);
      bool wrapped = shift ? from == first : next == first;
      if (!wrapped || level == dialog) break;
      HWND up = GetParent(level);
      if (!up || (up != dialog && !IsChild(dialog, up))) break;
      from = level;
      level = up;
    }
  } else {
    bool previous = msg->wParam == VK_UP || msg->wParam == VK_LEFT;
    next = GetNextDlgGroupItem(container, current, previous);
  }
  if (!next) return TRUE;
  SetFocusToControl(next);
  UpdateDefaultButton(container, focus, next);
  if (msg->wParam != VK_TAB && (DialogCode(next) & DLGC_RADIOBUTTON) &&
      SendMessage(next, BM_GETCHECK, 0, 0) == 0) {
    SendMessage(next, WM_LBUTTONDOWN, 0, 0);
    SendMessage(next, WM_LBUTTONUP, 0, 0);
  }
  return TRUE;
}

BOOL MnemonicKey(HWND dialog, MSG* msg) {
  char ch = char(msg->wParam);
  MnemonicHit hit = ActivateMnemonic(dialog, msg->hwnd, ch);
  HWND container = dialog;
  if (!hit.hit) {
    // The dialog's panels and sub-dialogs, each from its first child.
    if (LayoutTable* table = DialogTable(dialog)) {
      WalkLayoutItems(
          [&](LayoutItem* it, bool, int) {
            if (!(it->flags & LIF_OWNWINDOW) || !it->window || !IsWindowVisible(it->window))
              return true;
            HWND first = GetWindow(it->window, GW_CHILD);
            if (!first) return true;
            hit = ActivateMnemonic(it->window, first, ch);
            container = it->window;
            return !hit.hit;
          },
          false, 0, false, table, 0);
    }
  }
  if (!hit.hit) return FALSE;
  if (hit.window) UpdateDefaultButton(container, msg->hwnd, hit.window);
  return TRUE;
}

// The item of an id in a dialog's layout (id 0: the dialog item).
LayoutItem* HintItem(HWND dialog, uint16_t id, bool fallBackToRoot) {
  LayoutTable* table = DialogTable(dialog);
  if (!table || !table->Root()) return nullptr;
  if (id == 0) return table->Root();
  LayoutItem* it = FindLayoutItem(table, id).item;
  return it ? it : (fallBackToRoot ? table->Root() : nullptr);
}

HWND ItemWindow(HWND dialog, uint16_t id) {
  FoundItem f = FindLayoutItem(DialogTable(dialog), id);
  if (f.item && f.item->window) return f.item->window;
  return GetDlgItem(dialog, id);
}

bool IsComboBox(HWND hwnd) {
  char name[40] = "";
  return hwnd && GetClassName(hwnd, name, sizeof name) > 0 && lstrcmpi(name, "combobox") == 0;
}

}  // namespace

HWND FirstTabStop(HWND container) {
  for (HWND w = GetWindow(container, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
    if (Eligible(w) && HasStyle(w, WS_TABSTOP)) return w;
  return container;
}

void SetFocusToControl(HWND control) {
  if (!control || !IsWindow(control)) return;
  SetFocus(control);
  if (DialogCode(control) & DLGC_HASSETSEL) SendMessage(control, EM_SETSEL, 0, MAKELPARAM(0, -1));
}

void UpdateDefaultButton(HWND container, HWND oldFocus, HWND newFocus) {
  if (oldFocus == newFocus || !container) return;
  if (IsPushButton(oldFocus) || IsPushButton(newFocus)) {
    for (HWND w = GetWindow(container, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
      if (DialogCode(w) & DLGC_DEFPUSHBUTTON) SendMessage(w, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  }
  if (newFocus && (DialogCode(newFocus) & DLGC_UNDEFPUSHBUTTON)) {
    SendMessage(newFocus, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    return;
  }
  LRESULT def = SendMessage(container, DM_GETDEFID, 0, 0);
  int id = HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK;
  HWND button = GetDlgItem(container, id);
  if (button && IsWindowEnabled(button) && (DialogCode(button) & DLGC_UNDEFPUSHBUTTON))
    SendMessage(button, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
}

BOOL HandleDialogKey(HWND dialog, MSG* msg) {
  if (!msg) return FALSE;
  if (msg->message == WM_KEYDOWN) {
    switch (msg->wParam) {
      case VK_TAB:
      case VK_LEFT:
      case VK_UP:
      case VK_RIGHT:
      case VK_DOWN:
        if (NavigateKey(dialog, msg)) return TRUE;
        break;
      default:
        break;
    }
  } else if (msg->message == WM_SYSCHAR && msg->hwnd != dialog &&
             (GetFocus() || GetKeyState(VK_MENU) < 0) && msg->wParam != ' ') {
    if (MnemonicKey(dialog, msg)) return TRUE;
  }
  return IsDialogMessage(dialog, msg);
}

}  // namespace quilmar

using namespace quilmar;

WINAPI_BEGIN

LRESULT CALLBACK DIALOG_WND_PROC(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) SetWindowPtr(hwnd, kDialogStatePtr, 0);
  DialogState* state = FindDialogState(hwnd);
  if (state && state->dialogProc) {
    if (LRESULT r = state->dialogProc(hwnd, msg, wp, lp)) return r;
    state = FindDialogState(hwnd);
  }
  bool hasProc = state && state->dialogProc;
  switch (msg) {
    case WM_CTLCOLOR: {
      HWND control = HWND(LOWORD(lp));
      UINT type = HIWORD(lp);
      if (type == CTLCOLOR_STATIC || (type == CTLCOLOR_BTN && HasStyle(control, 0x0004))) {
        SetBkMode(HDC(wp), TRANSPARENT);
        if (HBRUSH brush = HBRUSH(GetClassWord(control, GCW_HBRBACKGROUND)))
          SelectObject(HDC(wp), brush);
      }
      LRESULT answer = DefWindowProc(hwnd, msg, wp, lp);
      // Labels, check boxes, radio buttons and group boxes lie on the
      // dialog's face and take its brush: the window's would paint white
      // boxes on it. Edits and lists keep the window colour.
      COLORREF face = 0;
      if (type == CTLCOLOR_STATIC || type == CTLCOLOR_BTN)
        if (HBRUSH brush = DialogFace(hwnd, &face)) {
          SetBkColor(HDC(wp), face);
          return LRESULT(brush);
        }
      return answer;
    }
    case WM_COMMAND:
    case WM_PARENTNOTIFY:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_MENUSELECT:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_COMPAREITEM: {
      DWORD style = DWORD(GetWindowLong(hwnd, GWL_STYLE));
      bool child = (style & WS_CHILD) && !(style & WS_POPUP);
      if (!hasProc && child && (style & DLGS_FORWARD))
        if (HWND parent = GetParent(hwnd)) return SendMessage(parent, msg, wp, lp);
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_INITMENUPOPUP: {
      // An open list closes when the dialog is clicked elsewhere or a menu opens.
      HWND focus = GetFocus();
      HWND combo = IsComboBox(focus) ? focus : IsComboBox(GetParent(focus)) ? GetParent(focus) : 0;
      if (combo) SendMessage(combo, CB_SHOWDROPDOWN, FALSE, 0);
      return DefWindowProc(hwnd, msg, wp, lp);
    }
    case DM_GETDEFID:
      if (state) return MAKELRESULT(state->defaultId, DC_HASDEFID);
      return DefWindowProc(hwnd, msg, wp, lp);
    case DM_SETDEFID:
      if (!state) return DefWindowProc(hwnd, msg, wp, lp);
      if (state->running && int16_t(wp) != state->defaultId) {
        UpdateDefaultButton(hwnd, ItemWindow(hwnd, uint16_t(state->defaultId)),
                            ItemWindow(hwnd, wp));
        if ((state = FindDialogState(hwnd))) state->defaultId = int16_t(wp);
      }
      return 1;
    case WM_SETCURSOR:
      if (LOWORD(lp) == HTCLIENT && HWND(wp) == hwnd) {
        // Over a disabled control the dialog gets the cursor: the control
        // under it chooses still.
        POINT p;
        GetCursorPos(&p);
        for (HWND c = GetWindow(hwnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
          RECT r;
          GetWindowRect(c, &r);
          if (!IsWindowVisible(c) || !PtInRect(&r, p)) continue;
          if (SendMessage(c, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y)) == HTTRANSPARENT) continue;
          if (LRESULT r2 = DefWindowProc(c, WM_SETCURSOR, c, lp)) return r2;
          HCURSOR cursor = HCURSOR(GetClassWord(hwnd, GCW_HCURSOR));
          SetCursor(cursor ? cursor : LoadCursor(0, IDC_ARROW));
          return 1;
        }
      }
      return DefWindowProc(hwnd, msg, wp, lp);
    case WM_NEXTDLGCTL: {
      HWND focus = GetFocus();
      HWND target;
      if (LOWORD(lp)) {
        target = HWND(wp);
        SetFocusToControl(target);
        UpdateDefaultButton(hwnd, focus ? focus : hwnd, target);
        return 1;
      }
      if (!focus)
        target = FirstTabStop(hwnd);
      else if (IsChild(hwnd, focus))
        target = GetNextDlgTabItem(hwnd, focus, wp != 0);
      else
        return 1;
      if (target && target != hwnd) {
        SetFocusToControl(target);
        UpdateDefaultButton(hwnd, focus, target);
      }
      return 1;
    }
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
      return 0;
    case WM_ERASEBKGND: {
      HDC dc = HDC(wp);
      HBRUSH brush = HBRUSH(GetClassWord(hwnd, GCW_HBRBACKGROUND));
      if (!brush)
        brush = HBRUSH(SendMessage(hwnd, WM_CTLCOLOR, wp, MAKELPARAM(hwnd, CTLCOLOR_DLG)));
      POINT origin{0, 0};
      ClientToScreen(hwnd, &origin);
      SetBrushOrg(dc, origin.x, origin.y);
      if (brush) UnrealizeObject(brush);
      RECT rc;
      GetClientRect(hwnd, &rc);
      if (brush) FillRect(dc, &rc, brush);
      return 1;
    }
    case WM_DESTROY:
      QMONDESTROYDIALOG(hwnd);
      return 0;
    case WM_MOVE:
      if (!IsIconic(hwnd) && !IsZoomed(hwnd))
        QMONMOVEDIALOG(hwnd, int16_t(LOWORD(lp)), int16_t(HIWORD(lp)));
      return 0;
    case WM_SIZE:
      if (wp != SIZE_MINIMIZED) QMONSIZEDIALOG(hwnd, int16_t(LOWORD(lp)), int16_t(HIWORD(lp)));
      return 0;
    case WM_SETFOCUS: {
      if (state && !state->running) return 0;
      HWND target = FirstTabStop(hwnd);
      if (target != hwnd && GetKeyState(VK_TAB) < 0 && GetKeyState(VK_SHIFT) < 0)
        target = GetNextDlgTabItem(hwnd, target, TRUE);
      if (target && target != hwnd) SetFocusToControl(target);
      return 0;
    }
    case WM_CLOSE: {
      HWND cancel = ItemWindow(hwnd, IDCANCEL);
      if (cancel && !IsWindowEnabled(cancel))
        MessageBeep(0);
      else
        PostMessage(hwnd, WM_COMMAND, IDCANCEL, 0);
      return 0;
    }
    default:
      return DefWindowProc(hwnd, msg, wp, lp);
  }
}

BOOL QMISDIALOGMESSAGE(HWND dialog, LPMSG msg) {
  if (!msg || !IsWindow(dialog)) return FALSE;
  if (FindDialogState(dialog)) return HandleDialogKey(dialog, msg);
  return IsDialogMessage(dialog, msg);
}

namespace {

// Whether the id is a pop-up title of the menu (a title's id, as WM_MENUSELECT gives it, is its
// pop-up's handle), at any depth.
bool IsPopupTitle(HMENU menu, uint16_t id, int depth = 0) {
  if (!menu || depth > 16) return false;
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    const HMENU popup = GetSubMenu(menu, i);
    if (!popup) continue;
    if (uint16_t(popup) == id || IsPopupTitle(popup, id, depth + 1)) return true;
  }
  return false;
}

}  // namespace

DWORD QMGETHELPHINT(HWND dialog, uint16_t id) {
  // A pop-up title of the dialog's menu answers its own hint or none: the dialog's own hint
  // says nothing about the menu.
  const bool title = id && IsWindow(dialog) && IsPopupTitle(GetMenu(dialog), id);
  LayoutItem* it = HintItem(dialog, id, !title);
  return it ? DWORD(MAKELONG(it->helpValue, it->hintId)) : 0;
}

DWORD QMSETHELPHINT(HWND dialog, uint16_t id, uint16_t helpValue, uint16_t hintId) {
  LayoutItem* it = HintItem(dialog, id, false);
  if (!it) return 0;
  DWORD previous = DWORD(MAKELONG(it->helpValue, it->hintId));
  it->helpValue = helpValue;
  it->hintId = hintId;
  return previous;
}

WINAPI_END
