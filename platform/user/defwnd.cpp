// DefWindowProc, the non-client geometry (the same numbers for WM_NCCALCSIZE,
// WM_NCHITTEST, painting and AdjustWindowRect), the system metrics and colours,
// and the desktop window.
//
// The metrics are those of a 1024 x 768 display with the standard small
// fonts: borders 1, dialog frames and sizing frames 4, caption 20 (its top
// and bottom lines included), menu bar 18, scroll bars 17, caption boxes 18.
#include <algorithm>
#include <cstring>

#include "platform/user/controls.h"
#include "platform/user/internal.h"
#include "platform/user/nonclient.h"
#include "win/kernel.h"

namespace platform::user {

// The order of the tests decides the width. WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so a
// captioned window without a sizing frame fails the dialog test and gets the 1 pixel border, while
// WS_DLGFRAME alone gives 4. WS_THICKFRAME wins over both, and WS_EX_DLGMODALFRAME makes even a
// captioned window 4 wide. The one result serves both axes, which relies on the CX and CY metrics
// being equal.
int FrameWidth(DWORD style, DWORD exStyle) {
  if (style & WS_THICKFRAME) return GetSystemMetrics(SM_CXFRAME);
  if ((exStyle & WS_EX_DLGMODALFRAME) || ((style & WS_DLGFRAME) && !(style & WS_BORDER)))
    return GetSystemMetrics(SM_CXDLGFRAME);
  if (style & WS_BORDER) return GetSystemMetrics(SM_CXBORDER);
  return 0;
}

// WS_CAPTION is two bits, so the whole mask has to match; a plain non-zero test would take any
// bordered window for a captioned one.
bool HasCaption(DWORD style) {
  return (style & WS_CAPTION) == WS_CAPTION;
}

// Peels the parts off r from the outside in: frame, caption, menu bar, scroll bars; what is left
// is the client area. The results are in the coordinates of the window rectangle passed in. For
// (0,0,200,100) with a caption, a sizing frame and a menu, the frame leaves (4,4,196,96), the
// caption takes rows 4 to 23, the menu bar 23 to 41, and the client is (4,41,196,96).
NcLayout ComputeNcLayout(const RECT& window, DWORD style, DWORD exStyle, bool hasMenu,
                         bool isChild) {
  NcLayout l{};
  l.window = window;
  l.frame = FrameWidth(style, exStyle);
  RECT r = window;
  // A minimized window has an empty client at its top left corner, and the early return leaves
  // each of the has flags false, so callers find no caption, box or bar in it.
  if (style & WS_MINIMIZE) {
    l.client = RECT{r.left, r.top, r.left, r.top};
    return l;
  }
  InflateRect(&r, -l.frame, -l.frame);
  if (HasCaption(style)) {
    // The metric of 20 counts the caption's top line, which lies on the frame already taken off,
    // so 19 rows remain. Less the line below, the boxes are 18 high, the same as SM_CYSIZE.
    int16_t h = int16_t(GetSystemMetrics(SM_CYCAPTION) - 1);
    l.caption = RECT{r.left, r.top, r.right, int16_t(r.top + h)};
    l.hasCaption = true;
    int16_t box = int16_t(GetSystemMetrics(SM_CXSIZE));
    RECT c = l.caption;
    c.bottom = int16_t(c.bottom - 1);  // the line under the caption
    if (style & WS_SYSMENU) {
      l.sysBox = RECT{c.left, c.top, int16_t(c.left + box), c.bottom};
      l.hasSysBox = true;
    }
    // The running right edge lets the minimize box slide into the corner when there is no maximize
    // box. With the edge at 196, the maximize box spans 178 to 196 and the minimize box 160 to
    // 178.
    int16_t right = c.right;
    if (style & WS_MAXIMIZEBOX) {
      l.maxBox = RECT{int16_t(right - box), c.top, right, c.bottom};
      l.hasMaxBox = true;
      right = int16_t(right - box);
    }
    if (style & WS_MINIMIZEBOX) {
      l.minBox = RECT{int16_t(right - box), c.top, right, c.bottom};
      l.hasMinBox = true;
    }
    r.top = int16_t(r.top + h);
  }
  // A child never gets a menu bar, even with hasMenu set: in Windows a child window's menu value
  // is its control id, so a non-zero one doesn't mean a menu.
  if (hasMenu && !isChild) {
    int16_t h = int16_t(GetSystemMetrics(SM_CYMENU));
    l.menuBar = RECT{r.left, r.top, r.right, int16_t(r.top + h)};
    l.hasMenu = true;
    r.top = int16_t(r.top + h);
  }
  // A scroll bar's outer line lies on the window's border where there is one.
  int overlap = l.frame ? 1 : 0;
  if (style & WS_VSCROLL) {
    // With a frame, the 17 pixel bar costs the client only 16. For r.right at 196 the bar spans
    // 180 to 197 and the client then ends at 180. The top moves up a line only if the frame is
    // directly above; below a caption or menu bar it would cover their last row.
    int16_t w = int16_t(GetSystemMetrics(SM_CXVSCROLL));
    l.vscroll = RECT{int16_t(r.right - w + overlap),
                     int16_t(r.top - (l.hasCaption || l.hasMenu ? 0 : overlap)),
                     int16_t(r.right + overlap), r.bottom};
    l.hasVScroll = true;
    r.right = int16_t(r.right - w + overlap);
  }
  if (style & WS_HSCROLL) {
    // This has to follow the vertical bar, because r.right has by now been pulled in and ends the
    // horizontal bar where the vertical one starts. The vertical bar's bottom is then cut to the
    // new r.bottom, which leaves the square where the two meet to neither bar.
    int16_t h = int16_t(GetSystemMetrics(SM_CYHSCROLL));
    l.hscroll = RECT{int16_t(r.left - overlap), int16_t(r.bottom - h + overlap), r.right,
                     int16_t(r.bottom + overlap)};
    l.hasHScroll = true;
    r.bottom = int16_t(r.bottom - h + overlap);
    if (l.hasVScroll) l.vscroll.bottom = r.bottom;
  }
  // In a window smaller than its own parts the edges would cross; pulling them back gives an empty
  // client instead of a negative size.
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  l.client = r;
  return l;
}

RECT NcCalcClient(const RECT& window, DWORD style, DWORD exStyle, bool hasMenu, bool isChild) {
  return ComputeNcLayout(window, style, exStyle, hasMenu, isChild).client;
}

// Works in screen coordinates and from the current style, menu and position, so a layout shouldn't
// be kept across a change to any of them. A window that isn't top-level counts as a child here.
NcLayout LayoutOf(Window* w) {
  RECT win = ScreenWindowRect(w);
  return ComputeNcLayout(win, w->style, w->exStyle, w->menu != 0, !IsTopLevel(w));
}

// Takes a screen point and tests from the general to the particular: outside, client, frame, then
// the parts inside the frame. The rectangles exclude their right and bottom edges, which is why
// the comparisons below use >= on those sides.
int NcHitTest(Window* w, POINT pt) {
  RECT wr = ScreenWindowRect(w);
  if (!PtInRect(&wr, pt)) return HTNOWHERE;
  // The whole of a minimized window answers as caption, so a press on it becomes a move and a
  // double-click can restore it.
  if (w->style & WS_MINIMIZE) return HTCAPTION;
  RECT cr = ScreenClientRect(w);
  if (PtInRect(&cr, pt)) return HTCLIENT;
  NcLayout l = LayoutOf(w);
  int b = l.frame;
  RECT inner = wr;
  InflateRect(&inner, -b, -b);
  if (!PtInRect(&inner, pt)) {
    if (!(w->style & WS_THICKFRAME)) return HTBORDER;
    // Corners reach 18 pixels along each edge although the frame is only 4 thick, which makes them
    // easier to grab. In a 200 wide window at the origin, (10,2) is HTTOPLEFT and (50,2) is HTTOP.
    // The corner tests must precede the plain edges, which would otherwise claim these points.
    int corner = GetSystemMetrics(SM_CXSIZE);
    bool left = pt.x < wr.left + b, right = pt.x >= wr.right - b;
    bool top = pt.y < wr.top + b, bottom = pt.y >= wr.bottom - b;
    bool nearLeft = pt.x < wr.left + corner, nearRight = pt.x >= wr.right - corner;
    bool nearTop = pt.y < wr.top + corner, nearBottom = pt.y >= wr.bottom - corner;
    if ((top && nearLeft) || (left && nearTop)) return HTTOPLEFT;
    if ((top && nearRight) || (right && nearTop)) return HTTOPRIGHT;
    if ((bottom && nearLeft) || (left && nearBottom)) return HTBOTTOMLEFT;
    if ((bottom && nearRight) || (right && nearBottom)) return HTBOTTOMRIGHT;
    if (top) return HTTOP;
    if (bottom) return HTBOTTOM;
    if (left) return HTLEFT;
    // The point is outside the inner rectangle but inside the window, so with the other three
    // sides ruled out it must be on the right.
    return HTRIGHT;
  }
  if (l.hasCaption && PtInRect(&l.caption, pt)) {
    // The boxes lie inside the caption rectangle and so are tested first; the caption's last row,
    // below the boxes, still answers HTCAPTION.
    if (l.hasSysBox && PtInRect(&l.sysBox, pt)) return HTSYSMENU;
    if (l.hasMaxBox && PtInRect(&l.maxBox, pt)) return HTMAXBUTTON;
    if (l.hasMinBox && PtInRect(&l.minBox, pt)) return HTMINBUTTON;
    return HTCAPTION;
  }
  if (l.hasMenu && PtInRect(&l.menuBar, pt)) return HTMENU;
  if (l.hasVScroll && PtInRect(&l.vscroll, pt)) return HTVSCROLL;
  if (l.hasHScroll && PtInRect(&l.hscroll, pt)) return HTHSCROLL;
  // The square between the two scroll bars belongs to neither and counts as a size box only if the
  // window has a sizing frame.
  if (l.hasVScroll && l.hasHScroll && pt.x >= l.vscroll.left && pt.y >= l.hscroll.top)
    return (w->style & WS_THICKFRAME) ? HTSIZE : HTNOWHERE;
  return HTNOWHERE;
}

namespace {

// The size includes the terminating zero, the returned length doesn't. "Hello" with a size of 4
// stores "Hel" and a zero and returns 3. A null buffer or a size of 0 writes nothing.
LRESULT CopyText(const std::string& text, WPARAM size, LPARAM lp) {
  char* buf = reinterpret_cast<char*>(lp);
  if (!buf || size == 0) return 0;
  size_t n = std::min(text.size(), size_t(size - 1));
  memcpy(buf, text.data(), n);
  buf[n] = 0;
  return LRESULT(n);
}

}  // namespace

// The handle is kept apart from w because a message sent from here can destroy the window; after
// such a call Win(hwnd) has to be asked again before w is used. Derived actions mostly go out as
// new messages through Send, which gives the window's own procedure a chance to change them.
LRESULT DefProc(Window* w, UINT msg, WPARAM wp, LPARAM lp) {
  HWND hwnd = w->handle;
  switch (msg) {
    case WM_NCCREATE: {
      auto* cs = reinterpret_cast<CREATESTRUCT*>(lp);
      // The name may be a resource number in place of a pointer, and reading that as a string
      // would access an invalid address. The TRUE below lets creation go on.
      if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) w->text = cs->lpszName;
      return TRUE;
    }
    case WM_NCCALCSIZE: {
      // A non-zero wp means lp points to NCCALCSIZE_PARAMS, whose first rectangle is converted;
      // otherwise lp is a bare RECT. Either way the window rectangle is overwritten in place by
      // the client rectangle.
      if (wp) {
        auto* p = reinterpret_cast<NCCALCSIZE_PARAMS*>(lp);
        if (p)
          p->rgrc[0] = NcCalcClient(p->rgrc[0], w->style, w->exStyle, w->menu != 0, !IsTopLevel(w));
      } else if (RECT* r = reinterpret_cast<RECT*>(lp)) {
        *r = NcCalcClient(*r, w->style, w->exStyle, w->menu != 0, !IsTopLevel(w));
      }
      return 0;
    }
    case WM_NCHITTEST:
      // LOWORD and HIWORD are unsigned, so the casts restore the sign of points left of or above
      // the origin: 0xFFFB becomes -5.
      return NcHitTest(w, POINT{int16_t(LOWORD(lp)), int16_t(HIWORD(lp))});
    case WM_NCPAINT:
      PaintNonClient(w, w->ncActive);
      return 0;
    case WM_NCACTIVATE:
      // The flag stays with the window: an MDI child is drawn active while the
      // frame holds the activation.
      w->ncActive = wp != 0;
      // A hidden window only records the flag; its next WM_NCPAINT draws from it.
      if (IsVisibleChain(w)) PaintNonClient(w, w->ncActive);
      return TRUE;
    case WM_SETTEXT:
      w->text = lp ? reinterpret_cast<const char*>(lp) : "";
      if (HasCaption(w->style) && IsVisibleChain(w)) PaintNonClient(w, w->ncActive);
      return TRUE;
    case WM_GETTEXT:
      return CopyText(w->text, wp, lp);
    case WM_GETTEXTLENGTH:
      return LRESULT(w->text.size());
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // The empty pair validates the update region. Without it the window would stay invalid and
      // WM_PAINT would keep coming.
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND: {
      HBRUSH b = w->cls ? w->cls->background : 0;
      // Zero tells the sender that the background was not erased.
      if (!b) return 0;
      RECT rc;
      GetClientRect(hwnd, &rc);
      FillWithBrush(HDC(wp), rc, b);
      return 1;
    }
    case WM_ICONERASEBKGND:
      return 0;
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_QUERYENDSESSION:
    case WM_QUERYOPEN:
      return TRUE;
    case WM_ACTIVATE:
      if (LOWORD(wp) != WA_INACTIVE && !(w->style & WS_MINIMIZE)) {
        HWND f = GetFocus();
        // The focus moves only if it is outside this window, so a child control that already has
        // it keeps it on activation.
        if (!f || (f != hwnd && !IsChild(hwnd, f))) SetFocus(hwnd);
      }
      return 0;
    case WM_MOUSEACTIVATE:
      if (!IsTopLevel(w) && w->parent) {
        LRESULT r = Send(w->parent, WM_MOUSEACTIVATE, wp, lp);
        if (r) return r;
      }
      return MA_ACTIVATE;
    case WM_SETCURSOR: {
      int hit = int16_t(LOWORD(lp));
      UINT mouse = HIWORD(lp);
      // The parent chain is asked first and a non-zero answer settles the cursor. The parent's
      // handler may also destroy this window, hence the check before w is used again.
      if (!IsTopLevel(w) && w->parent && w->parent != Desktop()) {
        if (Send(w->parent, WM_SETCURSOR, wp, lp)) return TRUE;
        if (!Win(hwnd)) return TRUE;
      }
      if (hit == HTERROR) {
        if (mouse == WM_LBUTTONDOWN || mouse == WM_RBUTTONDOWN || mouse == WM_MBUTTONDOWN)
          MessageBeep(0);
        return FALSE;
      }
      if (hit == HTCLIENT) {
        if (w->cls && w->cls->cursor) {
          SetCursor(w->cls->cursor);
          return TRUE;
        }
        return FALSE;
      }
      LPCSTR shape = IDC_ARROW;
      switch (hit) {
        case HTLEFT:
        case HTRIGHT:
          shape = IDC_SIZEWE;
          break;
        case HTTOP:
        case HTBOTTOM:
          shape = IDC_SIZENS;
          break;
        case HTTOPLEFT:
        case HTBOTTOMRIGHT:
          shape = IDC_SIZENWSE;
          break;
        case HTTOPRIGHT:
        case HTBOTTOMLEFT:
          shape = IDC_SIZENESW;
          break;
        default:
          break;
      }
      SetCursor(LoadCursor(0, shape));
      return TRUE;
    }
    // Applies the tracking limits to a changing size, but not to a minimized or maximized window.
    // The defaults are filled in before WM_GETMINMAXINFO is sent, so a handler need change only
    // the fields it cares about. On a 1024 wide display the largest width is 1032, which leaves
    // room for a 4 pixel frame beyond each side; a requested width of 50 becomes 100.
    case WM_WINDOWPOSCHANGING: {
      auto* pos = reinterpret_cast<WINDOWPOS*>(lp);
      if (pos && (w->style & WS_THICKFRAME) && !(pos->flags & SWP_NOSIZE) &&
          !(w->style & (WS_MINIMIZE | WS_MAXIMIZE))) {
        MINMAXINFO mmi{};
        mmi.ptMinTrackSize = POINT{int16_t(GetSystemMetrics(SM_CXMINTRACK)),
                                   int16_t(GetSystemMetrics(SM_CYMINTRACK))};
        mmi.ptMaxTrackSize = POINT{int16_t(GetSystemMetrics(SM_CXSCREEN) + 8),
                                   int16_t(GetSystemMetrics(SM_CYSCREEN) + 8)};
        mmi.ptMaxSize = mmi.ptMaxTrackSize;
        Send(w, WM_GETMINMAXINFO, 0, LPARAM(&mmi));
        // std::clamp needs a low bound no greater than the high one. If the handler sets a minimum
        // of 300 and a maximum of 200, the inner max makes both bounds 300, so the minimum wins.
        pos->cx = std::clamp<int16_t>(pos->cx, mmi.ptMinTrackSize.x,
                                      std::max(mmi.ptMinTrackSize.x, mmi.ptMaxTrackSize.x));
        pos->cy = std::clamp<int16_t>(pos->cy, mmi.ptMinTrackSize.y,
                                      std::max(mmi.ptMinTrackSize.y, mmi.ptMaxTrackSize.y));
      }
      return 0;
    }
    // WM_MOVE and WM_SIZE come from here, so a procedure that handles this message without passing
    // it on must do their work itself. Both carry client values, and the window is looked up again
    // between them in case the WM_MOVE handler destroyed it.
    case WM_WINDOWPOSCHANGED: {
      auto* pos = reinterpret_cast<WINDOWPOS*>(lp);
      if (!pos) return 0;
      if (!(pos->flags & SWP_NOMOVE))
        Send(w, WM_MOVE, 0, MAKELPARAM(w->rcClient.left, w->rcClient.top));
      if (!(pos->flags & SWP_NOSIZE) && Win(hwnd)) {
        WPARAM type = (w->style & WS_MINIMIZE)   ? SIZE_MINIMIZED
                      : (w->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED
                                                 : SIZE_RESTORED;
        Send(
            w, WM_SIZE, type,
            MAKELPARAM(w->rcClient.right - w->rcClient.left, w->rcClient.bottom - w->rcClient.top));
      }
      return 0;
    }
    case WM_SETREDRAW:
      w->redraw = wp != 0;
      return 0;
    case WM_CANCELMODE:
      if (GetCapture() == hwnd) ReleaseCapture();
      return 0;
    case WM_SYSCOMMAND:
      // The low four bits of a system command carry a hit code, not part of the command, and are
      // masked off for the comparison.
      switch (wp & 0xFFF0) {
        case SC_CLOSE:
          if (w->cls && (w->cls->style & CS_NOCLOSE)) return 0;
          Send(w, WM_CLOSE, 0, 0);
          return 0;
        case SC_MINIMIZE:
          ShowWindow(hwnd, SW_MINIMIZE);
          return 0;
        case SC_MAXIMIZE:
          ShowWindow(hwnd, SW_SHOWMAXIMIZED);
          return 0;
        case SC_RESTORE:
          ShowWindow(hwnd, SW_RESTORE);
          return 0;
        case SC_KEYMENU:
        case SC_MOUSEMENU:
          return SystemMenuCommand(w, wp, lp);
        case SC_MOVE:
        case SC_SIZE:
          // Tracking by mouse needs a code in the low four bits and a window that isn't maximized.
          // For SC_SIZE, codes 1 to 8 index kHits, whose entry 0 only fills the place; SC_MOVE
          // uses HTCAPTION whatever its code.
          if ((wp & 0x000F) && !(w->style & WS_MAXIMIZE)) {
            static const int kHits[] = {HTCAPTION,  HTLEFT,   HTRIGHT,      HTTOP,        HTTOPLEFT,
                                        HTTOPRIGHT, HTBOTTOM, HTBOTTOMLEFT, HTBOTTOMRIGHT};
            int code = int(wp & 0x000F);
            int hit = (wp & 0xFFF0) == SC_MOVE ? HTCAPTION : (code <= 8 ? kHits[code] : HTCAPTION);
            TrackMoveSize(w, wp & 0xFFF0, hit, POINT{int16_t(LOWORD(lp)), int16_t(HIWORD(lp))});
          }
          return 0;
        default:
          return 0;
      }
    // Turns presses on frame parts into system commands, which the window's procedure can
    // intercept before DefProc carries them out. Scroll bars are the exception and are tracked
    // directly.
    case WM_NCLBUTTONDOWN: {
      int hit = int16_t(wp);
      // A press on a child window's frame brings it to the top of its
      // siblings, which an MDI child hears as WM_CHILDACTIVATE.
      if ((w->style & WS_CHILD) && HasCaption(w->style) && hit != HTNOWHERE) {
        SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        if (!Win(hwnd)) return 0;
      }
      switch (hit) {
        case HTMINBUTTON:
          Send(w, WM_SYSCOMMAND, SC_MINIMIZE, lp);
          return 0;
        case HTMAXBUTTON:
          Send(w, WM_SYSCOMMAND, (w->style & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE, lp);
          return 0;
        case HTSYSMENU:
        case HTMENU:
          // Both hit codes are below 16, so they fit in the low bits that the WM_SYSCOMMAND case
          // masks off.
          Send(w, WM_SYSCOMMAND, SC_MOUSEMENU + (hit == HTSYSMENU ? HTSYSMENU : HTMENU), lp);
          return 0;
        case HTVSCROLL:
        case HTHSCROLL:
          TrackWindowScrollBar(w, hit == HTVSCROLL ? SB_VERT : SB_HORZ,
                               POINT{int16_t(LOWORD(lp)), int16_t(HIWORD(lp))});
          return 0;
        case HTCAPTION:
          // The 2 makes the low bits non-zero, which the SC_MOVE case requires before it starts
          // tracking.
          Send(w, WM_SYSCOMMAND, SC_MOVE + 2, lp);
          return 0;
        case HTLEFT:
        case HTRIGHT:
        case HTTOP:
        case HTTOPLEFT:
        case HTTOPRIGHT:
        case HTBOTTOM:
        case HTBOTTOMLEFT:
        case HTBOTTOMRIGHT:
          // The sizing hit codes run consecutively from HTLEFT, so this gives 1 to 8 in the order
          // of kHits: HTTOP is two past HTLEFT and yields 3, which kHits maps back to HTTOP.
          if (w->style & WS_THICKFRAME) Send(w, WM_SYSCOMMAND, SC_SIZE + (hit - HTLEFT + 1), lp);
          return 0;
        default:
          return 0;
      }
    }
    // A double-click on the caption toggles: a maximized or minimized window is restored, another
    // one maximized, and only if it has a maximize box. On the system box it closes the window.
    case WM_NCLBUTTONDBLCLK: {
      int hit = int16_t(wp);
      if (hit == HTCAPTION && (w->style & WS_MAXIMIZEBOX))
        Send(w, WM_SYSCOMMAND, (w->style & (WS_MAXIMIZE | WS_MINIMIZE)) ? SC_RESTORE : SC_MAXIMIZE,
             lp);
      else if (hit == HTSYSMENU)
        Send(w, WM_SYSCOMMAND, SC_CLOSE, lp);
      return 0;
    }
    // Bit 29 of lp says Alt is down, and Alt+F4 goes to the top-level window, so it closes the
    // frame even when a child has the focus. Bit 30 says the key was already down, which keeps
    // auto-repeat from arming the menu key again; a negative GetKeyState means Shift or Ctrl is
    // held, and that rules it out too.
    case WM_SYSKEYDOWN:
      if (wp == VK_F4 && ((uint32_t(lp) >> 29) & 1)) {
        Window* top = TopLevelOf(w);
        if (top) Send(top, WM_SYSCOMMAND, SC_CLOSE, 0);
      }
      // Alt or F10 pressed alone enters the menu when it comes up again.
      if ((wp == VK_MENU || wp == VK_F10) && !((uint32_t(lp) >> 30) & 1) &&
          GetKeyState(VK_SHIFT) >= 0 && GetKeyState(VK_CONTROL) >= 0)
        ArmMenuKey(wp);
      return 0;
    case WM_SYSKEYUP:
      if ((wp == VK_MENU || wp == VK_F10) && TakeMenuKey(wp)) {
        Window* top = TopLevelOf(w);
        if (top) Send(top, WM_SYSCOMMAND, SC_KEYMENU, 0);
      }
      return 0;
    case WM_SYSCHAR:
      // Alt+key works the menu: this window's procedure, its parents' and at
      // last the top-level window's see SC_KEYMENU in turn.
      if (wp == VK_SPACE || ((uint32_t(lp) >> 29) & 1))
        Send(w, WM_SYSCOMMAND, SC_KEYMENU, LPARAM(wp));
      return 0;
    case WM_CTLCOLOR:
      // In the Win16 packing the high word of lp is the control type and the low word the
      // control's window.
      return DefCtlColor(HDC(wp), HIWORD(lp));
    case WM_GETFONT:
      return w->font;
    case WM_SETFONT:
      w->font = HFONT(wp);
      return 0;
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
      // Tells the list box to carry out its own default action for the key.
      return -1;
    case WM_QUERYDRAGICON:
      return w->cls ? w->cls->icon : 0;
    default:
      return 0;
  }
}

}  // namespace platform::user

using namespace platform::user;

namespace {

// Win 3.1's default colour scheme, as 0x00BBGGRR.
DWORD s_colors[COLOR_ENDCOLORS + 1] = {
    0xC0C0C0,  // scroll bar
    0xC0C0C0,  // background (desktop)
    0x800000,  // active caption (dark blue)
    0xFFFFFF,  // inactive caption
    0xFFFFFF,  // menu
    0xFFFFFF,  // window
    0x000000,  // window frame
    0x000000,  // menu text
    0x000000,  // window text
    0xFFFFFF,  // caption text
    0xC0C0C0,  // active border
    0xC0C0C0,  // inactive border
    0xFFFFFF,  // application workspace
    0x800000,  // highlight
    0xFFFFFF,  // highlight text
    0xC0C0C0,  // button face
    0x808080,  // button shadow
    0x808080,  // grey text
    0x000000,  // button text
    0x000000,  // inactive caption text
    0xFFFFFF,  // button highlight
};

}  // namespace

namespace platform::user {
// COLOR_ENDCOLORS is itself a valid index, as the table has one entry more than its value.
// Anything outside gives 0, which is also black, so the result can't signal an error.
DWORD SysColor(int index) {
  if (index < 0 || index > COLOR_ENDCOLORS) return 0;
  return s_colors[index];
}
}  // namespace platform::user

WINAPI_BEGIN

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // A handle that no longer names a window gets 0, and DefProc can rely on a non-null w.
  Window* w = Win(hwnd);
  if (!w) return 0;
  return DefProc(w, message, wParam, lParam);
}

// The desktop's right and bottom edges serve as the screen size, which relies on its rectangle
// starting at the origin. The desktop window must exist before any metric is asked for, even a
// constant one. The layout and hit-test code above reads its sizes here, so a changed number moves
// client areas as well as painting.
int GetSystemMetrics(int index) {
  Window* d = Desktop();
  int cx = d->rcWindow.right, cy = d->rcWindow.bottom;
  switch (index) {
    case SM_CXSCREEN:
      return cx;
    case SM_CYSCREEN:
      return cy;
    case SM_CXVSCROLL:
      return 17;
    case SM_CYHSCROLL:
      return 17;
    case SM_CYCAPTION:
      return 20;
    case SM_CXBORDER:
      return 1;
    case SM_CYBORDER:
      return 1;
    case SM_CXDLGFRAME:
      return 4;
    case SM_CYDLGFRAME:
      return 4;
    case SM_CYVTHUMB:
      return 17;
    case SM_CXHTHUMB:
      return 17;
    case SM_CXICON:
      return 32;
    case SM_CYICON:
      return 32;
    case SM_CXCURSOR:
      return 32;
    case SM_CYCURSOR:
      return 32;
    case SM_CYMENU:
      return 18;
    case SM_CXFULLSCREEN:
      return cx;
    case SM_CYFULLSCREEN:
      // The height left for a client area below a 20 pixel caption: 748 on a 768 line display.
      return cy - 20;
    case SM_CYKANJIWINDOW:
      return 0;
    case SM_MOUSEPRESENT:
      return 1;
    case SM_CYVSCROLL:
      return 17;
    case SM_CXHSCROLL:
      return 17;
    case SM_DEBUG:
      return 0;
    case SM_SWAPBUTTON:
      return 0;
    case SM_CXMIN:
      return 100;
    case SM_CYMIN:
      return 24;
    case SM_CXSIZE:
      return 18;
    case SM_CYSIZE:
      return 18;
    case SM_CXFRAME:
      return 4;
    case SM_CYFRAME:
      return 4;
    case SM_CXMINTRACK:
      return 100;
    case SM_CYMINTRACK:
      return 24;
    case SM_CXDOUBLECLK:
      return 4;
    case SM_CYDOUBLECLK:
      return 4;
    case SM_CXICONSPACING:
      return 72;
    case SM_CYICONSPACING:
      return 72;
    case SM_MENUDROPALIGNMENT:
      return 0;
    case SM_PENWINDOWS:
      return 0;
    case SM_DBCSENABLED:
      // 932 is the Japanese Shift-JIS code page, the only one reported here as double-byte.
      return platform::AnsiCodePage() == 932 ? 1 : 0;
    default:
      return 0;
  }
}

DWORD GetSysColor(int index) {
  return SysColor(index);
}

// Stores all the colours first, then calls SysColorsChanged, and broadcasts last, so that windows
// answering WM_SYSCOLORCHANGE already read the new values. An index out of range is skipped
// without stopping the rest.
void SetSysColors(int count, const int* indices, const DWORD* colors) {
  if (!indices || !colors) return;
  for (int i = 0; i < count; ++i)
    if (indices[i] >= 0 && indices[i] <= COLOR_ENDCOLORS) s_colors[indices[i]] = colors[i];
  SysColorsChanged();
  SendMessage(HWND_BROADCAST, WM_SYSCOLORCHANGE, 0, 0);
}

UINT GetFreeSystemResources(UINT which) {
  (void)which;
  // A fixed percentage of free resources, whichever kind is asked for.
  return 90;
}

WINAPI_END

namespace platform::user {

// Overrides only erasing and hit-testing; other messages get the same default handling as in an
// ordinary window.
LRESULT CALLBACK DesktopProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  Window* w = Win(hwnd);
  if (!w) return 0;
  switch (msg) {
    case WM_ERASEBKGND: {
      RECT rc;
      GetClientRect(hwnd, &rc);
      // A system colour index plus one stands for a brush in Windows; the one added keeps colour 0
      // apart from a null brush.
      FillWithBrush(HDC(wp), rc, HBRUSH(COLOR_BACKGROUND + 1));
      return 1;
    }
    case WM_NCHITTEST:
      // Each point counts as client area, so the desktop has no frame part that could be pressed,
      // moved or sized.
      return HTCLIENT;
    default:
      return DefProc(w, msg, wp, lp);
  }
}

}  // namespace platform::user
