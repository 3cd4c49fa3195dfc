// The caret: one for the queue, drawn by inverting its rectangle in the owner's
// client area. It does not blink, so that the screen (and a virtual clock)
// stays still while nothing happens.
#include "platform/user/internal.h"
#include "platform/user/nonclient.h"
#include "win/gdi.h"

namespace platform::user {
namespace {

// Keeps a single caret and draws it by inverting pixels, so a second inversion at the same place
// erases it. The public calls change the shared s_caret, and Update then compares what should be
// visible with the drawn flag and calls Toggle only on a difference. Position and size must not
// change while the caret is drawn, or the erase would miss the old pixels.
struct Caret {
  HWND owner = 0;
  HBITMAP bitmap = 0;  // 1 = grey
  int16_t width = 0, height = 0;
  POINT pos{0, 0};
  int hidden = 1;  // ShowCaret calls still needed
  bool drawn = false;
  bool paintHidden = false;
};
Caret s_caret;

void Toggle() {
  Window* w = Win(s_caret.owner);
  // Nothing is inverted when the owner is gone or not visible; clearing drawn records that no mark
  // is left to erase.
  if (!w || !IsVisibleChain(w)) {
    s_caret.drawn = false;
    return;
  }
  HDC dc = GetDC(s_caret.owner);
  if (!dc) return;
  if (s_caret.bitmap == 1) {
    HGDIOBJ old = SelectObject(dc, GetStockObject(GRAY_BRUSH));
    PatBlt(dc, s_caret.pos.x, s_caret.pos.y, s_caret.width, s_caret.height, PATINVERT);
    SelectObject(dc, old);
  } else {
    PatBlt(dc, s_caret.pos.x, s_caret.pos.y, s_caret.width, s_caret.height, DSTINVERT);
  }
  ReleaseDC(s_caret.owner, dc);
  s_caret.drawn = !s_caret.drawn;
}

void Update() {
  bool want = s_caret.owner && s_caret.hidden <= 0 && !s_caret.paintHidden;
  if (want != s_caret.drawn) Toggle();
}

}  // namespace

void HideCaretForPaint(HWND hwnd) {
  if (s_caret.owner != hwnd || s_caret.paintHidden) return;
  if (s_caret.drawn) Toggle();
  s_caret.paintHidden = true;
}

void ShowCaretAfterPaint(HWND hwnd) {
  if (s_caret.owner != hwnd || !s_caret.paintHidden) return;
  s_caret.paintHidden = false;
  Update();
}

void CaretWindowDestroyed(HWND hwnd) {
  // Forgets the caret without calling Toggle, so nothing is drawn into the window being destroyed.
  if (s_caret.owner == hwnd) s_caret = Caret{};
}

}  // namespace platform::user

using namespace platform::user;

WINAPI_BEGIN

void CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height) {
  if (!Win(hwnd)) return;
  DestroyCaret();
  s_caret.owner = hwnd;
  s_caret.bitmap = bitmap;
  s_caret.width = int16_t(width ? width : GetSystemMetrics(SM_CXBORDER));
  s_caret.height = int16_t(height ? height : GetSystemMetrics(SM_CYBORDER));
  s_caret.hidden = 1;
}

void DestroyCaret(void) {
  if (s_caret.drawn) Toggle();
  s_caret = Caret{};
}

void ShowCaret(HWND hwnd) {
  if (!s_caret.owner || (hwnd && hwnd != s_caret.owner)) return;
  // The count stops at 0, so surplus calls are not saved up. Two HideCaret calls on a shown caret
  // raise it to 2, and two ShowCaret calls are then needed.
  if (s_caret.hidden > 0) --s_caret.hidden;
  Update();
}

void HideCaret(HWND hwnd) {
  if (!s_caret.owner || (hwnd && hwnd != s_caret.owner)) return;
  ++s_caret.hidden;
  Update();
}

void SetCaretPos(int x, int y) {
  if (!s_caret.owner) return;
  bool was = s_caret.drawn;
  // Toggle reads pos, so the old mark has to be erased before the new position is stored.
  if (was) Toggle();
  s_caret.pos = POINT{int16_t(x), int16_t(y)};
  Update();
}

void GetCaretPos(LPPOINT pt) {
  if (pt) *pt = s_caret.pos;
}

void SetCaretBlinkTime(UINT ms) {
  (void)ms;
}

UINT GetCaretBlinkTime(void) {
  return 530;
}

WINAPI_END
