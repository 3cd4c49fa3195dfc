// Tracking the mouse while a button is held: moving and sizing windows by
// their frame, and dragging scroll bar thumbs. Each runs a small modal loop
// with the mouse captured until the button comes up (or Esc cancels).
#include <algorithm>
#include <functional>

#include "platform/user/internal.h"
#include "platform/user/nonclient.h"

namespace platform::user {

// Calls move with each new screen position; false when Esc cancelled.
bool TrackMouse(HWND capture, const std::function<void(POINT)>& move) {
  if (!IsWindow(capture)) return false;
  SetCapture(capture);
  bool ok = true;
  for (;;) {
    MSG msg;
    if (!PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
      WaitMessage();
      continue;
    }
    if (msg.message == WM_QUIT) {
      PostQuitMessage(int(msg.wParam));
      break;
    }
    if (!IsWindow(capture) || GetCapture() != capture) break;
    if (msg.message == WM_MOUSEMOVE || msg.message == WM_LBUTTONUP) {
      POINT pt{int16_t(LOWORD(msg.lParam)), int16_t(HIWORD(msg.lParam))};
      if (msg.hwnd) ClientToScreen(msg.hwnd, &pt);
      move(pt);
      if (msg.message == WM_LBUTTONUP) break;
      continue;
    }
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
      ok = false;
      break;
    }
    if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) continue;
    if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) continue;
    DispatchMessage(&msg);
  }
  if (GetCapture() == capture) ReleaseCapture();
  return ok;
}

// SC_MOVE and SC_SIZE: the window follows the pointer.
void TrackMoveSize(Window* w, UINT cmd, int hit, POINT start) {
  HWND hwnd = w->handle;
  RECT orig = w->rcWindow;
  bool moved = TrackMouse(hwnd, [&](POINT pt) {
    if (!IsWindow(hwnd)) return;
    int dx = pt.x - start.x, dy = pt.y - start.y;
    RECT r = orig;
    if (cmd == SC_MOVE) {
      OffsetRect(&r, dx, dy);
    } else {
      if (hit == HTLEFT || hit == HTTOPLEFT || hit == HTBOTTOMLEFT) r.left = int16_t(r.left + dx);
      if (hit == HTRIGHT || hit == HTTOPRIGHT || hit == HTBOTTOMRIGHT)
        r.right = int16_t(r.right + dx);
      if (hit == HTTOP || hit == HTTOPLEFT || hit == HTTOPRIGHT) r.top = int16_t(r.top + dy);
      if (hit == HTBOTTOM || hit == HTBOTTOMLEFT || hit == HTBOTTOMRIGHT)
        r.bottom = int16_t(r.bottom + dy);
      if (r.right < r.left) r.right = r.left;
      if (r.bottom < r.top) r.bottom = r.top;
    }
    SetWindowPos(hwnd, 0, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | (cmd == SC_MOVE ? SWP_NOSIZE : 0));
  });
  if (!moved && IsWindow(hwnd))
    SetWindowPos(hwnd, 0, orig.left, orig.top, orig.right - orig.left, orig.bottom - orig.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// Drags a thumb: SB_THUMBTRACK while it moves, SB_THUMBPOSITION at the end.
// bar is the screen rectangle of the whole bar; grab where the thumb was
// taken, from the thumb's start.
void TrackThumb(HWND capture, Window* owner, bool vertical, HWND control, const RECT& bar,
                ScrollInfo* info, int grab) {
  HWND oh = owner->handle;
  int length = vertical ? bar.bottom - bar.top : bar.right - bar.left;
  int thick = vertical ? bar.right - bar.left : bar.bottom - bar.top;
  int arrow = std::min(thick, length / 2);
  int track = length - 2 * arrow - thick;
  int pos = info->pos;
  UINT msg = vertical ? WM_VSCROLL : WM_HSCROLL;
  TrackMouse(capture, [&](POINT pt) {
    if (!IsWindow(oh) || track <= 0) return;
    int at = (vertical ? pt.y - bar.top : pt.x - bar.left) - arrow - grab;
    at = std::clamp(at, 0, track);
    int p = info->min + int(int64_t(at) * (info->max - info->min) / track);
    if (p != pos) {
      pos = p;
      SendMessage(oh, msg, SB_THUMBTRACK, MAKELPARAM(pos, control));
    }
  });
  if (!IsWindow(oh)) return;
  SendMessage(oh, msg, SB_THUMBPOSITION, MAKELPARAM(pos, control));
  if (IsWindow(oh)) SendMessage(oh, msg, SB_ENDSCROLL, MAKELPARAM(0, control));
}

// The first repeat waits longer than the ones after it, so that a single
// click scrolls one step.
constexpr UINT kScrollFirstDelay = 400;
constexpr UINT kScrollRepeatDelay = 100;
// The timer of the repeat, on the capturing window, taken from its messages
// before they reach its procedure.
constexpr UINT kScrollTimerId = 0xFFF0;

void TrackScrollRepeat(HWND capture, int code, POINT start, const std::function<int(POINT)>& partAt,
                       const std::function<bool()>& send) {
  if (!IsWindow(capture)) return;
  SetCapture(capture);
  POINT pt = start;
  bool alive = send();
  if (alive && IsWindow(capture)) SetTimer(capture, kScrollTimerId, kScrollFirstDelay, nullptr);
  while (alive) {
    MSG msg;
    if (!PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
      WaitMessage();
      continue;
    }
    if (msg.message == WM_QUIT) {
      PostQuitMessage(int(msg.wParam));
      break;
    }
    if (!IsWindow(capture) || GetCapture() != capture) break;
    if (msg.message == WM_TIMER && msg.hwnd == capture && msg.wParam == kScrollTimerId) {
      SetTimer(capture, kScrollTimerId, kScrollRepeatDelay, nullptr);
      // Off the part (or once the thumb reaches the pointer) the repeat
      // pauses; it resumes when the pointer comes back.
      if (partAt(pt) == code) alive = send();
      continue;
    }
    if (msg.message == WM_MOUSEMOVE || msg.message == WM_LBUTTONUP) {
      pt = POINT{int16_t(LOWORD(msg.lParam)), int16_t(HIWORD(msg.lParam))};
      if (msg.hwnd) ClientToScreen(msg.hwnd, &pt);
      if (msg.message == WM_LBUTTONUP) break;
      continue;
    }
    if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) continue;
    if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) continue;
    DispatchMessage(&msg);
  }
  if (IsWindow(capture)) KillTimer(capture, kScrollTimerId);
  if (GetCapture() == capture) ReleaseCapture();
}

}  // namespace platform::user
