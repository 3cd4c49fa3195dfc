// The combo box wrapper: owns a system combo box as its child, fills it from
// its own text, sizes its drop-down list by a count of visible items and
// paints it with scheme colours; the child's notifications and item messages
// reach the wrapper's parent as the wrapper's own.
#include <algorithm>
#include <string>

#include "dialoglib/classic.h"
#include "dialoglib/frame.h"
#include "dialoglib/windowwords.h"
#include "dialoglib/wndprocs.h"

namespace quilmar {

namespace {

constexpr UINT kChildId = 100;

// The system combo box's procedure from before it was subclassed.
WNDPROC s_comboProc = nullptr;
// Off while the wrapper fills its child: messages then stay with the wrapper.
bool s_forwarding = true;
// On while the wrapper sizes itself after its child.
bool s_resizing = false;

HWND Child(HWND hwnd) {
  return HWND(GetWindowWord(hwnd, kComboChild));
}

UINT Kind(HWND hwnd) {
  return UINT(GetWindowLong(hwnd, GWL_STYLE) & 0x03);
}

int ListHeight(HWND hwnd, int clientHeight) {
  HFONT font = HFONT(GetWindowWord(hwnd, kComboFont));
  int line = ScreenTextExtent(font, "X").cy;
  if (GetWindowLong(hwnd, GWL_STYLE) & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) {
    MEASUREITEMSTRUCT mis{ODT_COMBOBOX, GetWindowWord(hwnd, GWW_ID), 0xFFFF, 0, UINT(line), 0};
    if (HWND parent = GetParent(hwnd))
      SendMessage(parent, WM_MEASUREITEM, WPARAM(mis.CtlID), LPARAM(&mis));
    line = int(mis.itemHeight);
  }
  const int visible = int16_t(GetWindowWord(hwnd, kComboVisible));
  int height = visible > 0 ? 2 * BorderY() + visible * line : std::max(0, clientHeight - line);
  HDC screen = GetDC(0);
  int most = screen ? GetDeviceCaps(screen, VERTRES) : 32767;
  if (screen) ReleaseDC(0, screen);
  return std::clamp(height, 0, most);
}

void Resize(HWND hwnd, int cx, int cy) {
  HWND child = Child(hwnd);
  if (cx <= 0 || cy <= 0 || s_resizing || !child) return;
  if (Kind(hwnd) == CBS_SIMPLE) {
    SetWindowPos(child, 0, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
    return;
  }
  RECT r;
  GetWindowRect(child, &r);
  SetWindowPos(child, 0, 0, 0, cx, (r.bottom - r.top) + ListHeight(hwnd, cy),
               SWP_NOZORDER | SWP_NOACTIVATE);
  GetWindowRect(child, &r);
  s_resizing = true;
  RECT own;
  GetWindowRect(hwnd, &own);
  SetWindowPos(hwnd, 0, 0, 0, own.right - own.left, r.bottom - r.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  s_resizing = false;
}

void ResizeNow(HWND hwnd) {
  RECT client;
  GetClientRect(hwnd, &client);
  Resize(hwnd, client.right, client.bottom);
}

void Fill(HWND child, const char* text) {
  if (!text || IS_INTRESOURCE(text)) return;
  s_forwarding = false;
  std::string all(text);
  size_t start = 0;
  for (;;) {
    size_t comma = all.find(',', start);
    std::string piece =
        all.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    SendMessage(child, CB_ADDSTRING, 0, LPARAM(piece.c_str()));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  s_forwarding = true;
  SendMessage(child, CB_SETCURSEL, 0, 0);
}

bool Forwarded(UINT msg) {
  switch (msg) {
    case WM_SETREDRAW:
    case WM_SETTEXT:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
    case WM_GETFONT:
    case WM_GETDLGCODE:
    case WM_CHAR:
    case WM_CUT:
    case WM_COPY:
    case WM_PASTE:
    case WM_CLEAR:
      return true;
    default:
      return msg >= WM_USER && msg <= WM_USER + 24;
  }
}

// An item message of the child, told as the wrapper's.
LRESULT RelayItem(HWND hwnd, UINT msg, LPARAM lp) {
  HWND parent = GetParent(hwnd);
  if (!parent || !lp) return 0;
  const UINT id = GetWindowWord(hwnd, GWW_ID);
  switch (msg) {
    case WM_DRAWITEM: {
      auto* s = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
      s->CtlID = id, s->hwndItem = hwnd;
      break;
    }
    case WM_MEASUREITEM:
      reinterpret_cast<MEASUREITEMSTRUCT*>(lp)->CtlID = id;
      break;
    case WM_DELETEITEM: {
      auto* s = reinterpret_cast<DELETEITEMSTRUCT*>(lp);
      s->CtlID = id, s->hwndItem = hwnd;
      break;
    }
    case WM_COMPAREITEM: {
      auto* s = reinterpret_cast<COMPAREITEMSTRUCT*>(lp);
      s->CtlID = id, s->hwndItem = hwnd;
      break;
    }
    default:
      break;
  }
  return SendMessage(parent, msg, WPARAM(id), lp);
}

void DeleteBrush(HWND hwnd, int word) {
  HBRUSH brush = HBRUSH(SetWindowWord(hwnd, word, 0));
  if (brush) DeleteObject(brush);
}

}  // namespace

LRESULT ComboWrapperProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (Forwarded(msg)) {
    if (!s_forwarding) return DefWindowProc(hwnd, msg, wp, lp);
    HWND child = Child(hwnd);
    return child ? SendMessage(child, msg, wp, lp) : 0;
  }
  switch (msg) {
    case WM_CREATE: {
      const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lp);
      const auto* data = static_cast<const uint8_t*>(cs->lpCreateParams);
      SetWindowWord(hwnd, kComboVisible, data ? WORD(data[0] | data[1] << 8) : 0);
      SetWindowWord(hwnd, kComboScheme, 0);
      SetWindowWord(hwnd, kComboFont, 0);
      {
        SchemeAccess scheme(0);
        SetWindowWord(hwnd, kComboBackBrush, CreateSolidBrush(scheme.Color(13)));
        SetWindowWord(hwnd, kComboFieldBrush, CreateSolidBrush(scheme.Color(10)));
        SetWindowLong(hwnd, kComboTextColor, LONG(scheme.Color(1)));
      }
      const DWORD style = (DWORD(cs->style) | WS_CHILD | WS_VISIBLE) & ~DWORD(WS_TABSTOP);
      HWND child = CreateWindowEx(WS_EX_NOPARENTNOTIFY, "COMBOBOX", "", style, 0, 0, cs->cx, cs->cy,
                                  hwnd, HMENU(kChildId), cs->hInstance, nullptr);
      SetWindowWord(hwnd, kComboChild, child);
      if (child) {
        auto old = WNDPROC(SetWindowPtr(child, GWL_WNDPROC, LONG_PTR(&CTL_SUBCLASS)));
        if (!s_comboProc) s_comboProc = old;
        Fill(child, cs->lpszName);
      }
      const LONG own = GetWindowLong(hwnd, GWL_STYLE);
      if (own & (WS_HSCROLL | WS_VSCROLL)) {
        SetWindowLong(hwnd, GWL_STYLE, own & ~LONG(WS_HSCROLL | WS_VSCROLL));
        SetWindowPos(hwnd, 0, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
      }
      return 0;
    }
    case WM_DESTROY: {
      HWND child = HWND(SetWindowWord(hwnd, kComboChild, 0));
      if (child && IsWindow(child)) {
        if (s_comboProc) SetWindowPtr(child, GWL_WNDPROC, LONG_PTR(s_comboProc));
        DestroyWindow(child);
      }
      DeleteBrush(hwnd, kComboBackBrush);
      DeleteBrush(hwnd, kComboFieldBrush);
      return DefWindowProc(hwnd, msg, wp, lp);
    }
    case WM_SIZE:
      Resize(hwnd, int16_t(LOWORD(lp)), int16_t(HIWORD(lp)));
      return 0;
    case CBW_SETVISIBLE:
      SetWindowWord(hwnd, kComboVisible, wp);
      ResizeNow(hwnd);
      return 0;
    case WM_SETFONT:
      SetWindowWord(hwnd, kComboFont, wp);
      ResizeNow(hwnd);
      if (HWND child = Child(hwnd)) SendMessage(child, WM_SETFONT, wp, lp);
      return 0;
    case WM_SETFOCUS:
      if (HWND child = Child(hwnd)) SetFocus(child);
      return 0;
    case WM_ERASEBKGND: {
      RECT client;
      GetClientRect(hwnd, &client);
      if (HBRUSH brush = HBRUSH(GetWindowWord(hwnd, kComboBackBrush)))
        FillRect(HDC(wp), &client, brush);
      return 1;
    }
    case WM_CTLCOLOR: {
      HBRUSH brush = HBRUSH(
          GetWindowWord(hwnd, Kind(hwnd) == CBS_DROPDOWNLIST ? kComboFieldBrush : kComboBackBrush));
      if (!brush) return DefWindowProc(hwnd, msg, wp, lp);
      COLORREF text = COLORREF(GetWindowLong(hwnd, kComboTextColor));
      if (!IsWindowEnabled(hwnd)) {
        SchemeAccess scheme(int16_t(GetWindowWord(hwnd, kComboScheme)));
        if (scheme) text = scheme.Color(2);
      }
      SetTextColor(HDC(wp), text);
      SetBkMode(HDC(wp), TRANSPARENT);
      return LRESULT(brush);
    }
    case WM_SETCURSOR:
      if (HWND parent = GetParent(hwnd)) return SendMessage(parent, msg, wp, lp);
      return DefWindowProc(hwnd, msg, wp, lp);
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_COMPAREITEM:
      return RelayItem(hwnd, msg, lp);
    case WM_COMMAND:
      if (HWND parent = GetParent(hwnd))
        return SendMessage(parent, WM_COMMAND, GetWindowWord(hwnd, GWW_ID),
                           MAKELPARAM(LOWORD(lp) ? hwnd : HWND(0), HIWORD(lp)));
      return 0;
    case QCM_GETMINSIZE: {
      HWND child = Child(hwnd);
      if (Kind(hwnd) == CBS_SIMPLE || !child) return 0;
      RECT r;
      GetWindowRect(child, &r);
      return MAKELONG(0, r.bottom - r.top);
    }
    default:
      return DefWindowProc(hwnd, msg, wp, lp);
  }
}

}  // namespace quilmar

using namespace quilmar;

WINAPI_BEGIN

LRESULT CALLBACK COMBOBOXWNDPROC(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  return ComboWrapperProc(hwnd, msg, wp, lp);
}

// The closed field takes the wrapper's colours; the dropped list keeps what
// the wrapper answered.
LRESULT CALLBACK CTL_SUBCLASS(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  LRESULT r = s_comboProc ? CallWindowProc(s_comboProc, hwnd, msg, wp, lp)
                          : DefWindowProc(hwnd, msg, wp, lp);
  if (msg == WM_CTLCOLOR && HIWORD(lp) != CTLCOLOR_LISTBOX) {
    HWND wrapper = GetParent(hwnd);
    HBRUSH field = wrapper ? HBRUSH(GetWindowWord(wrapper, kComboFieldBrush)) : HBRUSH(0);
    if (field) {
      SetTextColor(HDC(wp), COLORREF(GetWindowLong(wrapper, kComboTextColor)));
      SetBkMode(HDC(wp), TRANSPARENT);
      return LRESULT(field);
    }
  }
  return r;
}

WINAPI_END
