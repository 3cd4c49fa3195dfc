// Scroll bars: the ones in a window's frame (SB_HORZ, SB_VERT) and the
// "scrollbar" control (SB_CTL). Clicks send WM_HSCROLL/WM_VSCROLL in Win16
// packing: the code in wParam, MAKELONG(position, control) in lParam.
#include <algorithm>

#include "platform/user/controls.h"
#include "platform/user/ctlutil.h"
#include "platform/user/internal.h"
#include "platform/user/nonclient.h"
#include "win/gdi.h"

namespace platform::user {
namespace {

// Keeps scroll bar state and turns mouse and key input into scroll messages, for frame bars and
// for the control alike. PartAt maps a point to a scroll code; a press on the thumb goes to
// TrackThumb, while other parts repeat through TrackScrollRepeat and finish with SB_ENDSCROLL. The
// owner's handler can destroy windows during any send, so code that runs after one looks them up
// again by handle. Position and range live in the window's scroll array, where a control uses the
// SB_HORZ slot even when it is vertical; a bar code that names no single bar yields null.
ScrollInfo* InfoOf(Window* w, int bar) {
  if (bar == SB_CTL) return &w->scroll[SB_HORZ];
  if (bar == SB_HORZ || bar == SB_VERT) return &w->scroll[bar];
  return nullptr;
}

bool IsControl(const Window* w) {
  return w->cls && w->cls->folded == "SCROLLBAR";
}

void RedrawBar(Window* w, int bar) {
  // A control is recognised by its class too, so a caller that passes SB_HORZ for it still
  // repaints the control and not a frame.
  if (bar == SB_CTL || IsControl(w)) {
    Redraw(w);
    return;
  }
  // The whole frame is painted, in its current active state, whichever bar changed.
  if (IsVisibleChain(w)) PaintNonClient(w, w->ncActive);
}

// Which part of a bar of the given length a position (from its start) hits:
// the codes SB_LINEUP, SB_PAGEUP, SB_THUMBTRACK, SB_PAGEDOWN, SB_LINEDOWN.
int PartAt(const ScrollInfo& info, int length, int thickness, int at, int* thumbStart) {
  // On a bar too short for two square arrows, each arrow takes half: length 20 and thickness 16
  // give arrows of 10 and no track.
  int arrow = std::min(thickness, length / 2);
  int track = length - 2 * arrow;
  int start = arrow;
  if (info.max > info.min && track > thickness) {
    int pos = std::clamp<int>(info.pos, info.min, info.max);
    // The thumb is as long as the bar is thick, so its start moves over track - thickness. With
    // length 100, thickness 16, range 0..100 and pos 50, that is 16 + 52 * 50 / 100 = 42. The
    // 64-bit product cannot overflow.
    start = arrow + int(int64_t(track - thickness) * (pos - info.min) / (info.max - info.min));
  }
  *thumbStart = start;
  // The arrows are tested first, so they still answer when the range is empty.
  if (at < arrow) return SB_LINEUP;
  if (at >= length - arrow) return SB_LINEDOWN;
  // Without a range or room for a thumb, the space between the arrows hits nothing.
  if (info.max <= info.min || track <= thickness) return -1;
  if (at < start) return SB_PAGEUP;
  if (at >= start + thickness) return SB_PAGEDOWN;
  return SB_THUMBTRACK;
}

void SendScroll(Window* owner, bool vertical, int code, int pos, HWND control) {
  Send(owner, vertical ? WM_VSCROLL : WM_HSCROLL, WPARAM(code), MAKELPARAM(pos, control));
}

}  // namespace

void TrackWindowScrollBar(Window* w, int bar, POINT screen) {
  NcLayout l = LayoutOf(w);
  bool vertical = bar == SB_VERT;
  RECT r = vertical ? l.vscroll : l.hscroll;
  ScrollInfo& info = w->scroll[bar];
  // Only a bar with both arrows disabled ignores the press here.
  if (info.disabled == ESB_DISABLE_BOTH) return;
  int length = vertical ? r.bottom - r.top : r.right - r.left;
  int thick = vertical ? r.right - r.left : r.bottom - r.top;
  int at = vertical ? screen.y - r.top : screen.x - r.left;
  int thumb;
  int part = PartAt(info, length, thick, at, &thumb);
  if (part < 0) return;
  // From here on the handle stands for the window, since w may dangle once messages have been
  // sent.
  HWND hwnd = w->handle;
  if (part == SB_THUMBTRACK) {
    // The last argument is how far into the thumb the press landed: a press at 50 on a thumb
    // starting at 42 gives 8.
    TrackThumb(hwnd, w, vertical, 0, r, &info, at - thumb);
    return;
  }
  // Hit-tests against the current layout and state, because the owner may move the thumb, resize
  // or vanish between repeats. It returns -1 off the bar or when the window is gone.
  auto partAt = [hwnd, bar, vertical](POINT p) {
    Window* win = Win(hwnd);
    if (!win) return -1;
    NcLayout now = LayoutOf(win);
    RECT br = vertical ? now.vscroll : now.hscroll;
    if (!PtInRect(&br, p)) return -1;
    int len = vertical ? br.bottom - br.top : br.right - br.left;
    int th = vertical ? br.right - br.left : br.bottom - br.top;
    int start;
    return PartAt(win->scroll[bar], len, th, vertical ? p.y - br.top : p.x - br.left, &start);
  };
  // The step returns false once the window no longer exists, checked both before and after the
  // send.
  TrackScrollRepeat(hwnd, part, screen, partAt, [hwnd, vertical, part] {
    Window* win = Win(hwnd);
    if (!win) return false;
    SendScroll(win, vertical, part, 0, 0);
    return Win(hwnd) != nullptr;
  });
  if (Window* win = Win(hwnd)) SendScroll(win, vertical, SB_ENDSCROLL, 0, 0);
}

LRESULT CALLBACK ScrollBarProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  Window* w = Win(hwnd);
  if (!w) return 0;
  bool vertical = (w->style & SBS_VERT) != 0;
  // Refers into the window itself, so it is valid only as long as the window is.
  ScrollInfo& info = w->scroll[SB_HORZ];
  switch (msg) {
    case WM_CREATE:
      // With an empty range only the arrows respond until SetScrollRange gives the control one.
      info.min = 0;
      info.max = 0;
      info.pos = 0;
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      if (!IsEnabledWin(w) || !w->parent) return 0;
      RECT rc;
      GetClientRect(hwnd, &rc);
      // A client rectangle starts at 0,0, so its right and bottom are the width and height.
      int length = vertical ? rc.bottom : rc.right;
      int thick = vertical ? rc.right : rc.bottom;
      // The cast to int16_t keeps the sign of a packed coordinate.
      int at = vertical ? int16_t(HIWORD(lp)) : int16_t(LOWORD(lp));
      int thumb;
      int part = PartAt(info, length, thick, at, &thumb);
      if (part < 0) return 0;
      Window* owner = w->parent;
      // The owner is remembered by handle because its own handler may destroy it while the button
      // is held.
      HWND oh = owner->handle;
      if (part == SB_THUMBTRACK) {
        RECT bar = ScreenClientRect(w);
        TrackThumb(hwnd, owner, vertical, hwnd, bar, &info, at - thumb);
        return 0;
      }
      auto partAt = [hwnd, vertical](POINT p) {
        Window* win = Win(hwnd);
        if (!win) return -1;
        RECT br = ScreenClientRect(win);
        if (!PtInRect(&br, p)) return -1;
        int len = vertical ? br.bottom - br.top : br.right - br.left;
        int th = vertical ? br.right - br.left : br.bottom - br.top;
        int start;
        return PartAt(win->scroll[SB_HORZ], len, th, vertical ? p.y - br.top : p.x - br.left,
                      &start);
      };
      POINT start{int16_t(LOWORD(lp)), int16_t(HIWORD(lp))};
      // partAt compares against a screen rectangle, so the starting point has to be in screen
      // coordinates too.
      ClientToScreen(hwnd, &start);
      // Both windows must survive each send: the owner receives the message and the control is
      // named in it.
      TrackScrollRepeat(hwnd, part, start, partAt, [hwnd, oh, vertical, part] {
        Window* o = Win(oh);
        if (!o || !Win(hwnd)) return false;
        SendScroll(o, vertical, part, 0, hwnd);
        return Win(oh) && Win(hwnd);
      });
      if (Win(oh) && Win(hwnd)) SendScroll(Win(oh), vertical, SB_ENDSCROLL, 0, hwnd);
      return 0;
    }
    case WM_KEYDOWN: {
      if (!w->parent) return 0;
      int code = -1;
      // Either pair of arrow keys works whatever the bar's direction; the direction only selects
      // the message in SendScroll.
      switch (wp) {
        case VK_UP:
        case VK_LEFT:
          code = SB_LINEUP;
          break;
        case VK_DOWN:
        case VK_RIGHT:
          code = SB_LINEDOWN;
          break;
        case VK_PRIOR:
          code = SB_PAGEUP;
          break;
        case VK_NEXT:
          code = SB_PAGEDOWN;
          break;
        case VK_HOME:
          code = SB_TOP;
          break;
        case VK_END:
          code = SB_BOTTOM;
          break;
        default:
          return 0;
      }
      SendScroll(w->parent, vertical, code, 0, hwnd);
      // The first send may have destroyed the control, so its handle is checked before w is read
      // again.
      if (Win(hwnd) && w->parent) SendScroll(w->parent, vertical, SB_ENDSCROLL, 0, hwnd);
      return 0;
    }
    case WM_GETDLGCODE:
      // Keeps a dialog from using the arrow keys to move the focus.
      return DLGC_WANTARROWS;
    case WM_ENABLE:
      Redraw(w);
      return 0;
    case WM_ERASEBKGND:
      // Reports the background as handled, leaving all drawing to WM_PAINT.
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      if (dc) {
        RECT rc;
        GetClientRect(hwnd, &rc);
        CtlColor(w, dc, CTLCOLOR_SCROLLBAR);
        DrawScrollBarInto(dc, rc, vertical, info, IsEnabledWin(w));
      }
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

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
  Window* w = Win(hwnd);
  if (!w) return 0;
  ScrollInfo* s = InfoOf(w, bar);
  if (!s) return 0;
  int old = s->pos;
  // The upper bound is never below min, as std::clamp requires: a range of 10..5 pins the position
  // to 10, and 150 in 0..100 becomes 100.
  s->pos = int16_t(std::clamp(pos, int(s->min), int(std::max(s->min, s->max))));
  if (redraw) RedrawBar(w, bar);
  return old;
}

int GetScrollPos(HWND hwnd, int bar) {
  Window* w = Win(hwnd);
  if (!w) return 0;
  ScrollInfo* s = InfoOf(w, bar);
  return s ? s->pos : 0;
}

void SetScrollRange(HWND hwnd, int bar, int min, int max, BOOL redraw) {
  Window* w = Win(hwnd);
  if (!w) return;
  ScrollInfo* s = InfoOf(w, bar);
  if (!s) return;
  s->min = int16_t(min);
  s->max = int16_t(max);
  // The old position is pulled into the new range before anything is drawn from it.
  s->pos = int16_t(std::clamp<int>(s->pos, s->min, std::max(s->min, s->max)));
  // A window's bar appears with a range and goes with an empty one.
  if (bar != SB_CTL && !IsControl(w)) {
    DWORD flag = bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
    bool want = max > min;
    if (want != ((w->style & flag) != 0)) {
      // This path returns whatever redraw says, since adding or removing the bar changes the frame
      // itself.
      ShowScrollBar(hwnd, bar, want);
      return;
    }
  }
  if (redraw) RedrawBar(w, bar);
}

void GetScrollRange(HWND hwnd, int bar, LPINT min, LPINT max) {
  Window* w = Win(hwnd);
  // With no window or no single bar named, both results are 0; either pointer may be null.
  ScrollInfo* s = w ? InfoOf(w, bar) : nullptr;
  if (min) *min = s ? s->min : 0;
  if (max) *max = s ? s->max : 0;
}

void ShowScrollBar(HWND hwnd, int bar, BOOL show) {
  Window* w = Win(hwnd);
  if (!w) return;
  if (bar == SB_CTL || IsControl(w)) {
    // A control is a window of its own, so it is shown or hidden as one and no style bit changes.
    ShowWindow(hwnd, show ? SW_SHOW : SW_HIDE);
    return;
  }
  DWORD flags = bar == SB_BOTH   ? (WS_VSCROLL | WS_HSCROLL)
                : bar == SB_VERT ? WS_VSCROLL
                                 : WS_HSCROLL;
  DWORD style = show ? (w->style | flags) : (w->style & ~flags);
  // Stops here when nothing changes, which avoids a needless frame recalculation.
  if (style == w->style) return;
  w->style = style;
  // Changing the style bits alone does not resize the client area; SWP_FRAMECHANGED makes the
  // frame be worked out anew, while the other flags leave place, size, order and activation as
  // they are.
  SetWindowPos(hwnd, 0, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

BOOL EnableScrollBar(HWND hwnd, int bar, UINT flags) {
  Window* w = Win(hwnd);
  if (!w) return FALSE;
  if (bar == SB_BOTH) {
    w->scroll[SB_HORZ].disabled = flags;
    w->scroll[SB_VERT].disabled = flags;
    // One call is enough for both bars, as the frame is painted whole.
    RedrawBar(w, SB_HORZ);
    return TRUE;
  }
  ScrollInfo* s = InfoOf(w, bar);
  if (!s) return FALSE;
  // FALSE also means that the bar was already in this state; the SB_BOTH case above returns TRUE
  // without comparing.
  if (s->disabled == flags) return FALSE;
  s->disabled = flags;
  RedrawBar(w, bar);
  return TRUE;
}

WINAPI_END
