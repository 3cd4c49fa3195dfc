/*
 * Replaces the system caption of a dialog with a lower one drawn and hit-tested here.
 * WM_NCCALCSIZE measures the frame and stores it with the caption's height; CaptionRects and
 * DrawSmallCaption work from these stored values, so they have to be set before anything is drawn
 * or hit. TakeOffSystemCaption forces that measuring once the system's style bits are gone. A
 * press on the box is then followed through capture, mouse moves and release by the two box flags.
 */
#include "dialogs/smallcaption.h"

#include <algorithm>

#include "chrome/captionhittest.h"
#include "dialogs/captionbutton.h"
#include "win/gdi.h"
#include "win/user.h"

namespace dialogs {

int16_t SmallCaptionHeight(int systemCaptionHeight) {
  // Integer division rounds down: a system caption of 19 gives 38 / 5 = 7.
  return int16_t((2 * systemCaptionHeight) / 5);
}

// For a window from (100, 50) to (300, 200), a frame of 3 and a height of 7, the caption runs from
// (103, 53) to (297, 60), the box ends at 117 and the bar fills 117 to 297.
SmallCaptionRects GetSmallCaptionRects(const RECT& w, int frameX, int frameY, int c) {
  SmallCaptionRects r;
  r.caption = RECT{int16_t(w.left + frameX), int16_t(w.top + frameY), int16_t(w.right - frameX),
                   int16_t(w.top + frameY + c)};
  r.box = r.caption;
  // In a window narrower than the box the box stops at the caption's right edge, which leaves the
  // bar empty instead of inverted.
  r.box.right = int16_t(std::min<int>(r.caption.right, r.caption.left + 2 * c));
  r.bar = r.caption;
  r.bar.left = r.box.right;
  return r;
}

SmallCaptionRects CSmallCaptionDialog::CaptionRects() const {
  if (!m_hWnd) return {};
  RECT w;
  GetWindowRect(m_hWnd, &w);
  return GetSmallCaptionRects(w, m_frameX, m_frameY, m_caption);
}

namespace {

void Fill(HDC dc, const RECT& r, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

}  // namespace

void CSmallCaptionDialog::DrawSmallCaption(bool active, bool boxPressed) {
  // The height stays 0 until the first WM_NCCALCSIZE, so earlier calls draw nothing.
  if (!m_hWnd || m_caption <= 0) return;
  RECT w;
  GetWindowRect(m_hWnd, &w);
  SmallCaptionRects r = GetSmallCaptionRects(w, m_frameX, m_frameY, m_caption);
  // In the window's own coordinates.
  for (RECT* each : {&r.caption, &r.box, &r.bar}) OffsetRect(each, -w.left, -w.top);
  // A window DC reaches the non-client area, and its origin is the window's top left corner, which
  // is why the rectangles were shifted by it.
  HDC dc = GetWindowDC(m_hWnd);
  if (!dc) return;
  // The box: light grey, and across its middle a bar from a fifth to four fifths of its width,
  // three pixels high, white in a black outline over a grey shadow; inverted while pressed.
  Fill(dc, r.box, RGB(192, 192, 192));
  // A box from (3, 3) to (17, 10) is 14 wide with its middle at 6, so the bar runs from 5 to 14
  // across and from 5 to 8 down.
  const int width = r.box.right - r.box.left;
  const int middle = (r.box.top + r.box.bottom) / 2;
  RECT bar{int16_t(r.box.left + width / 5), int16_t(middle - 1),
           int16_t(r.box.left + 4 * width / 5), int16_t(middle + 2)};
  RECT shadow = bar;
  OffsetRect(&shadow, 1, 1);
  Fill(dc, shadow, RGB(128, 128, 128));
  Fill(dc, bar, RGB(255, 255, 255));
  // A stock brush belongs to the system, so it is not deleted as the brushes of Fill are.
  HBRUSH black = HBRUSH(GetStockObject(BLACK_BRUSH));
  FrameRect(dc, &bar, black);
  if (boxPressed) InvertRect(dc, &bar);
  // The bar in the caption colour, a black line right of the box and one under the caption.
  Fill(dc, r.bar, GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
  RECT right{int16_t(r.box.right - 1), r.box.top, r.box.right, r.box.bottom};
  FillRect(dc, &right, black);
  // This row lies just below the caption; WM_NCCALCSIZE keeps it out of the client area with its
  // extra pixel.
  RECT under{r.caption.left, r.caption.bottom, r.caption.right, int16_t(r.caption.bottom + 1)};
  FillRect(dc, &under, black);
  ReleaseDC(m_hWnd, dc);
}

void CSmallCaptionDialog::OnSystemBox(POINT) {}

// Changing the style bits alone does not move the client area. SWP_FRAMECHANGED makes the system
// send WM_NCCALCSIZE, where the frame is measured without the system caption.
void CSmallCaptionDialog::TakeOffSystemCaption() {
  if (!m_hWnd) return;
  const DWORD style = DWORD(GetWindowLong(m_hWnd, GWL_STYLE));
  if (style & (WS_DLGFRAME | WS_SYSMENU))
    SetWindowLong(m_hWnd, GWL_STYLE, LONG(style & ~DWORD(WS_DLGFRAME | WS_SYSMENU)));
  // The client area below the small caption.
  SetWindowPos(m_hWnd, 0, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

int16_t CSmallCaptionDialog::OnInitDialog(HWND focus) {
  // Done first, so that the client area is already measured anew when the base class initialises
  // the dialog.
  TakeOffSystemCaption();
  return CQmModelessDialog::OnInitDialog(focus);
}

LRESULT CSmallCaptionDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE:
      // This helps when the handle is already known during creation; otherwise
      // TakeOffSystemCaption removes the bits later.
      if (m_hWnd) {
        const DWORD style = DWORD(GetWindowLong(m_hWnd, GWL_STYLE));
        SetWindowLong(m_hWnd, GWL_STYLE, LONG(style & ~DWORD(WS_DLGFRAME | WS_SYSMENU)));
      }
      break;
    case WM_NCCALCSIZE: {
      // With wParam set, lParam points to NCCALCSIZE_PARAMS, whose first rectangle is the proposed
      // window; otherwise it points to a single RECT. Both are rewritten in place.
      RECT* client = wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0]
                            : reinterpret_cast<RECT*>(lParam);
      if (!client) break;
      // Copied before the base class turns the same rectangle into the client area; the difference
      // of the two gives the frame's thickness.
      const RECT window = *client;
      const LRESULT result = CQmModelessDialog::WindowProc(message, wParam, lParam);
      m_frameX = int16_t(client->left - window.left);
      m_frameY = int16_t(client->top - window.top);
      m_caption = SmallCaptionHeight(GetSystemMetrics(SM_CYCAPTION));
      // The added pixel holds the black line under the caption. The minimum keeps a very low
      // window from getting a client area with its top below its bottom.
      client->top = int16_t(std::min<int>(client->bottom, client->top + m_caption + 1));
      return result;
    }
    case WM_NCHITTEST: {
      // The halves are read as signed numbers, since screen coordinates are negative left of or
      // above the primary monitor.
      const POINT p{int16_t(LOWORD(lParam)), int16_t(HIWORD(lParam))};
      const LRESULT hit = chrome::CaptionHitTest(CaptionRects().caption, p, m_caption);
      if (hit == HTSYSMENU) return HTSYSMENU;
      // The caption buttons lie on the bar: they keep their press.
      for (CCaptionButton* b : CaptionButtons())
        if (PtInRect(&b->screenRect, p)) return HTCAPTION;
      if (hit == HTCAPTION) return HTCAPTION;
      break;
    }
    case WM_NCPAINT:
    case WM_NCACTIVATE: {
      // The base class paints first; in the other order its painting could cover the small
      // caption.
      const LRESULT result = CQmModelessDialog::WindowProc(message, wParam, lParam);
      // WM_NCACTIVATE brings the new state in wParam, while WM_NCPAINT has to ask for it.
      const bool active = message == WM_NCACTIVATE ? wParam != 0 : GetActiveWindow() == m_hWnd;
      DrawSmallCaption(active, false);
      return result;
    }
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK: {
      // A press on the box holds it down; the release on it calls OnSystemBox (a menu opened
      // at the press would take the release as a click beside it and close again).
      const POINT p{int16_t(LOWORD(lParam)), int16_t(HIWORD(lParam))};
      const SmallCaptionRects r = CaptionRects();
      if (!PtInRect(&r.box, p)) break;
      m_boxHeld = true;
      m_boxShownPressed = true;
      // Capture brings the moves and the release here even when the mouse has left the window.
      SetCapture(m_hWnd);
      DrawSmallCaption(GetActiveWindow() == m_hWnd, true);
      return 0;
    }
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP: {
      if (!m_boxHeld) break;
      POINT p{int16_t(LOWORD(lParam)), int16_t(HIWORD(lParam))};
      // Mouse messages of the client area carry client coordinates, while the box is kept in
      // screen coordinates.
      ClientToScreen(m_hWnd, &p);
      const SmallCaptionRects r = CaptionRects();
      const bool inside = PtInRect(&r.box, p) != 0;
      if (message == WM_MOUSEMOVE) {
        // Redrawn only when the mouse crosses the box's edge, not on each move.
        if (inside != m_boxShownPressed) DrawSmallCaption(GetActiveWindow() == m_hWnd, inside);
        m_boxShownPressed = inside;
        return 0;
      }
      // The hold ends before OnSystemBox runs, so that mouse messages arriving during that call
      // are not taken as part of this press. The box stays drawn pressed until the call returns.
      m_boxHeld = false;
      ReleaseCapture();
      if (inside) OnSystemBox(p);
      m_boxShownPressed = false;
      // OnSystemBox may have destroyed the window, so the handle is checked again before drawing.
      if (m_hWnd && IsWindow(m_hWnd)) DrawSmallCaption(GetActiveWindow() == m_hWnd, false);
      return 0;
    }
    case WM_CANCELMODE:
      // A cancelled press raises the box again without calling OnSystemBox.
      if (m_boxHeld) {
        m_boxHeld = m_boxShownPressed = false;
        ReleaseCapture();
        DrawSmallCaption(GetActiveWindow() == m_hWnd, false);
      }
      break;
    default:
      break;
  }
  return CQmModelessDialog::WindowProc(message, wParam, lParam);
}

}  // namespace dialogs
