// The show panel's volume slider.
#include "chrome/showslider.h"

#include <algorithm>

#include "win/gdi.h"
#include "win/user.h"

namespace chrome {

namespace {

constexpr int kThumbWidth = 10;

// Window words come back unsigned; the cast restores the sign, so 0xFFFF reads as -1 and ranges
// may go below zero.
int16_t Word(HWND h, int offset) {
  return int16_t(GetWindowWord(h, offset));
}
void SetWord(HWND h, int offset, int value) {
  SetWindowWord(h, offset, WORD(int16_t(value)));
}

int Clamp(HWND h, int pos) {
  int lo = Word(h, SLW_MIN), hi = Word(h, SLW_MAX);
  // std::clamp requires ordered bounds, so a range given as 100 to 0 is turned round first.
  if (hi < lo) std::swap(lo, hi);
  return std::clamp(pos, lo, hi);
}

// The pixels the thumb's left edge can travel.
int Travel(HWND h) {
  RECT r;
  GetClientRect(h, &r);
  return std::max<int>(0, r.right - r.left - kThumbWidth);
}

// The thumb is centred on x and the result rounded to the nearest position. With travel 50 and
// range 0 to 10, x = 18 gives offset 13 and (130 + 25) / 50 = 3.
int PositionAt(HWND h, int x) {
  int lo = Word(h, SLW_MIN), hi = Word(h, SLW_MAX);
  int travel = Travel(h);
  // This also keeps the division below from dividing by zero when the client area is no wider than
  // the thumb.
  if (hi <= lo || travel <= 0) return lo;
  int offset = std::clamp(x - kThumbWidth / 2, 0, travel);
  return lo + (offset * (hi - lo) + travel / 2) / travel;
}

void Notify(HWND h, uint16_t code) {
  HWND parent = GetParent(h);
  // The 16-bit layout of WM_COMMAND: the control id in wParam, the low 16 bits of the window
  // handle and the code in lParam.
  if (parent)
    SendMessage(parent, WM_COMMAND, WPARAM(GetDlgCtrlID(h)), MAKELPARAM(UINT(uintptr_t(h)), code));
}

void MoveThumb(HWND h, int pos, uint16_t code) {
  pos = Clamp(h, pos);
  // The comparison follows the clamp, so pushing against an end of the range neither repaints nor
  // notifies.
  if (pos == Word(h, SLW_POS)) return;
  SetWord(h, SLW_POS, pos);
  InvalidateRect(h, nullptr, TRUE);
  Notify(h, code);
}

void Paint(HWND h) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(h, &ps);
  RECT r;
  GetClientRect(h, &r);
  HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
  FillRect(dc, &r, face);
  DeleteObject(face);
  const int mid = (r.top + r.bottom) / 2;
  // The sunken track.
  RECT track;
  // Inset by half a thumb at both sides, so the track's ends lie under the thumb's centre at the
  // two extremes.
  SetRect(&track, r.left + kThumbWidth / 2, mid - 2, r.right - kThumbWidth / 2, mid + 2);
  HBRUSH shadow = CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW));
  FillRect(dc, &track, shadow);
  RECT inner;
  // White reaches the right and bottom edges, leaving shadow at the top and left; the black core
  // then covers all but a one-pixel border, which makes the track look sunken.
  SetRect(&inner, track.left + 1, track.top + 1, track.right, track.bottom);
  FillRect(dc, &inner, HBRUSH(GetStockObject(WHITE_BRUSH)));
  RECT core;
  SetRect(&core, track.left + 1, track.top + 1, track.right - 1, track.bottom - 1);
  FillRect(dc, &core, HBRUSH(GetStockObject(BLACK_BRUSH)));
  // Ticks below the track.
  int lo = Word(h, SLW_MIN), hi = Word(h, SLW_MAX), ticks = Word(h, SLW_TICKS);
  if (ticks > 0 && hi > lo) {
    for (int v = lo; v <= hi; v += ticks) {
      // Scaled to the track's width less one, so the tick at the maximum still falls on its last
      // pixel. Range 0 to 100 with spacing 25 draws five ticks.
      int x = track.left + (v - lo) * (track.right - track.left - 1) / (hi - lo);
      RECT tick;
      SetRect(&tick, x, r.bottom - 4, x + 1, r.bottom - 1);
      FillRect(dc, &tick, shadow);
    }
  }
  DeleteObject(shadow);
  // The raised thumb.
  RECT thumb = ShowSliderThumb(h);
  HBRUSH button = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
  // Black, white and face colour are laid over each other, leaving a white edge at the top and
  // left and a black one at the right and bottom.
  FillRect(dc, &thumb, HBRUSH(GetStockObject(BLACK_BRUSH)));
  RECT light;
  SetRect(&light, thumb.left, thumb.top, thumb.right - 1, thumb.bottom - 1);
  FillRect(dc, &light, HBRUSH(GetStockObject(WHITE_BRUSH)));
  RECT body;
  SetRect(&body, thumb.left + 1, thumb.top + 1, thumb.right - 1, thumb.bottom - 1);
  FillRect(dc, &body, button);
  DeleteObject(button);
  if (GetFocus() == h) {
    RECT focus = r;
    DrawFocusRect(dc, &focus);
  }
  EndPaint(h, &ps);
}

}  // namespace

RECT ShowSliderThumb(HWND h) {
  RECT r;
  GetClientRect(h, &r);
  int lo = Word(h, SLW_MIN), hi = Word(h, SLW_MAX), pos = Word(h, SLW_POS);
  // The reverse of PositionAt: position 3 of 0 to 10 with travel 50 puts the left edge at 15. An
  // empty or reversed range keeps the thumb at the left.
  int x = hi > lo ? (pos - lo) * Travel(h) / (hi - lo) : 0;
  RECT thumb;
  SetRect(&thumb, x, r.top + 2, x + kThumbWidth, r.bottom - 2);
  return thumb;
}

LRESULT CALLBACK ShowSliderWndProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE:
      SetWord(h, SLW_MIN, 0);
      SetWord(h, SLW_MAX, 100);
      SetWord(h, SLW_POS, 0);
      SetWord(h, SLW_LINE, 1);
      SetWord(h, SLW_PAGE, 10);
      SetWord(h, SLW_TICKS, 0);
      SetWord(h, SLW_TRACKING, 0);
      return 0;
    case SLM_GETPOS:
      return Word(h, SLW_POS);
    case SLM_SETRANGE:
      SetWord(h, SLW_MIN, int16_t(LOWORD(lParam)));
      SetWord(h, SLW_MAX, int16_t(HIWORD(lParam)));
      // Both limits must be stored before this clamp reads them. Position 80 becomes 50 under a
      // new range of 0 to 50, and the parent is not notified.
      SetWord(h, SLW_POS, Clamp(h, Word(h, SLW_POS)));
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    case SLM_SETPOS:
      // Stored directly and not through MoveThumb, so a parent that sets the position gets no
      // notification back.
      SetWord(h, SLW_POS, Clamp(h, int16_t(wParam)));
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    case SLM_SETLINE:
      // At least 1, so an arrow key cannot be left without effect or reversed by a zero or
      // negative step.
      SetWord(h, SLW_LINE, std::max<int>(1, int16_t(wParam)));
      return 0;
    case SLM_SETPAGE:
      SetWord(h, SLW_PAGE, std::max<int>(1, int16_t(LOWORD(lParam))));
      SetWord(h, SLW_TICKS, int16_t(HIWORD(lParam)));
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    case WM_LBUTTONDOWN:
      if (!IsWindowEnabled(h)) return 0;
      SetFocus(h);
      // Capture keeps the moves and the button's release coming when the pointer leaves the
      // window; x can then be negative, hence the signed casts.
      SetCapture(h);
      SetWord(h, SLW_TRACKING, 1);
      MoveThumb(h, PositionAt(h, int16_t(LOWORD(lParam))), SLN_CHANGING);
      return 0;
    case WM_MOUSEMOVE:
      if (Word(h, SLW_TRACKING)) MoveThumb(h, PositionAt(h, int16_t(LOWORD(lParam))), SLN_CHANGING);
      return 0;
    case WM_LBUTTONUP:
      if (Word(h, SLW_TRACKING)) {
        SetWord(h, SLW_TRACKING, 0);
        ReleaseCapture();
        // Sent at the end of a drag even if the position never changed.
        Notify(h, SLN_CHANGED);
      }
      return 0;
    case WM_KEYDOWN: {
      int step = 0;
      switch (wParam) {
        case VK_LEFT:
        case VK_DOWN:
          step = -Word(h, SLW_LINE);
          break;
        case VK_RIGHT:
        case VK_UP:
          step = Word(h, SLW_LINE);
          break;
        case VK_PRIOR:
          // Page Up raises the value and Page Down lowers it, in line with the up and down arrows.
          step = Word(h, SLW_PAGE);
          break;
        case VK_NEXT:
          step = -Word(h, SLW_PAGE);
          break;
        case VK_HOME:
          MoveThumb(h, Word(h, SLW_MIN), SLN_CHANGING);
          return 0;
        case VK_END:
          MoveThumb(h, Word(h, SLW_MAX), SLN_CHANGING);
          return 0;
        default:
          return DefWindowProc(h, msg, wParam, lParam);
      }
      // The sum is an int and MoveThumb clamps it: 95 plus a page of 10 stops at 100.
      MoveThumb(h, Word(h, SLW_POS) + step, SLN_CHANGING);
      return 0;
    }
    // A held key repeats WM_KEYDOWN, so the parent may hear many changing codes but one changed
    // code, on release.
    case WM_KEYUP:
      if (wParam == VK_LEFT || wParam == VK_RIGHT || wParam == VK_UP || wParam == VK_DOWN ||
          wParam == VK_PRIOR || wParam == VK_NEXT || wParam == VK_HOME || wParam == VK_END)
        Notify(h, SLN_CHANGED);
      return 0;
    case WM_PAINT:
      Paint(h);
      return 0;
    default:
      return DefWindowProc(h, msg, wParam, lParam);
  }
}

ATOM RegisterShowSliderClass(HINSTANCE instance) {
  WNDCLASS wc{};
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = ShowSliderWndProc;
  // Room for the seven state words; without it the window word calls would have no storage.
  wc.cbWndExtra = kShowSliderExtra;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.lpszClassName = kShowSliderClass;
  return RegisterClass(&wc);
}

}  // namespace chrome
