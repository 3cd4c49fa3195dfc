// The group frame: a bevel of one of several kinds drawn in the non-client
// area around the controls it lies behind, with an optional caption; clicks
// go through it unless it asks for them.
#include "dialoglib/frame.h"

#include <algorithm>

#include "dialoglib/classic.h"
#include "dialoglib/drawing.h"
#include "dialoglib/sharedmem.h"
#include "dialoglib/windowwords.h"
#include "dialoglib/wndprocs.h"

namespace quilmar {

namespace {

// One record per frame window, made at WM_NCCREATE and freed with its borderDeltas at
// WM_NCDESTROY. The colours start as QM_SCHEMECOLOR and pass through the scheme's Resolve each
// time they are painted or reported.
struct FrameData {
  // In border units, and always derived from the style word by WidthOf, so it must be set again
  // whenever the style changes.
  int16_t frameWidth;
  uint16_t font;
  int16_t schemeId;
  COLORREF bevel1;        // attribute code 8
  COLORREF bevel2;        // code 9
  COLORREF text;          // code 2
  COLORREF frame;         // code 6
  // Allocated at the first WM_NCCALCSIZE; thicknesses in pixels, not coordinates.
  int16_t* borderDeltas;  // left, top, right, bottom of the default border
};

// Null when the record could not be allocated and after WM_NCDESTROY, so message handlers test it
// before use.
FrameData* Data(HWND hwnd) {
  return reinterpret_cast<FrameData*>(GetWindowPtr(hwnd, kFrameDataPtr));
}

WORD StyleWord(HWND hwnd) {
  return LOWORD(GetWindowLong(hwnd, GWL_STYLE));
}

// Gives border units. Etched kinds get an even width so that DrawEtchedBevel can split it in two
// equal halves: style 0x0034 is kind 4 with thickness 3, so step is 2 and the width 6, three rings
// each way. Kind 1 at normal thickness gives 3.
int16_t WidthOf(WORD style) {
  const int kind = style & FRS_KINDMASK;
  const int thickness = (style >> 4) & 3;  // 1 thin, 3 thick, else normal
  const int step = thickness == 1 ? 0 : thickness == 3 ? 2 : 1;
  switch (kind) {
    case 1:
      return int16_t(2 + step);
    case 2:
    case 3:
    case 6:
    case 7:
      return int16_t(1 + step);
    case 4:
    case 5:
      return int16_t(2 + 2 * step);
    default:
      return 0;
  }
}

int16_t CaptionLine(const FrameData* d) {
  int16_t average = 0, line = 0;
  GetFontMetrics(HFONT(d->font), &average, &line);
  return line;
}

// Places the frame around the window before it in z-order.
void Attach(HWND hwnd, FrameData* d) {
  WORD style = StyleWord(hwnd);
  if (!(style & FRS_ATTACH)) return;
  HWND previous = GetWindow(hwnd, GW_HWNDPREV);
  if (!previous) return;
  RECT r;
  GetWindowRect(previous, &r);
  // GetWindowRect answers in screen coordinates, but SetWindowPos places a child in its parent's
  // client coordinates. Without a parent the screen coordinates are already right.
  if (HWND parent = GetParent(hwnd)) {
    POINT a{r.left, r.top}, b{r.right, r.bottom};
    ScreenToClient(parent, &a);
    ScreenToClient(parent, &b);
    r = {a.x, a.y, b.x, b.y};
  }
  // Grows by what WM_NCCALCSIZE takes off again, so that without a caption the client area falls
  // on the window it surrounds. A frame width of 3 with WS_BORDER gives 4 units on each side.
  const int c = d->frameWidth + ((GetWindowLong(hwnd, GWL_STYLE) & WS_BORDER) ? 1 : 0);
  InflateRect(&r, c * BorderX(), c * BorderY());
  if ((style & FRS_KINDMASK) == 1) {
    char name[16] = {};
    GetClassName(previous, name, sizeof name);
    const DWORD type = DWORD(GetWindowLong(previous, GWL_STYLE)) & 0x0F;
    // The class name is compared without regard to case. Only button types 1 to 7 count, which
    // leaves out the plain push button, type 0. With a system font line of 16 the top goes up by
    // 8; if no display context can be had, the zeroed metrics leave it where it was.
    if (lstrcmpi(name, "button") == 0 && type >= 1 && type <= 7) {
      HDC dc = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
      TEXTMETRIC tm{};
      if (dc) {
        GetTextMetrics(dc, &tm);
        DeleteDC(dc);
      }
      r.top = int16_t(r.top - (tm.tmHeight + tm.tmExternalLeading) / 2);
    }
  }
  // The z-order must stay as it is, because the frame finds the window it surrounds by its place
  // in it.
  SetWindowPos(hwnd, 0, r.left, r.top, r.right - r.left, r.bottom - r.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

// Null for a code the frame has no colour for; the colour messages then answer QCM_NOCOLOR.
COLORREF* Slot(FrameData* d, WPARAM code) {
  switch (code) {
    case 2:
      return &d->text;
    case 6:
      return &d->frame;
    case 8:
      return &d->bevel1;
    case 9:
      return &d->bevel2;
    default:
      return nullptr;
  }
}

// These indices must match those PaintFrame passes to Resolve, or QCM_GETCOLOR would report
// another colour than the one painted. Code 9 takes the last branch; Slot has already turned away
// unknown codes.
int SchemeIndexOf(WPARAM code) {
  return code == 2 ? 1 : code == 6 ? 15 : code == 8 ? 14 : 12;
}

void Refresh(HWND hwnd) {
  // SWP_FRAMECHANGED brings a new WM_NCCALCSIZE, so a changed width, font or caption also changes
  // the client area.
  SetWindowPos(hwnd, 0, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  HWND parent = GetParent(hwnd);
  if (!parent) {
    Redraw(hwnd);
    return;
  }
  RECT r;
  GetWindowRect(hwnd, &r);
  POINT a{r.left, r.top}, b{r.right, r.bottom};
  ScreenToClient(parent, &a);
  ScreenToClient(parent, &b);
  RECT inParent{a.x, a.y, b.x, b.y};
  // The parent repaints the area with its background erased, since a frame without FRS_FILL paints
  // no background and could not remove its old bevel or caption itself.
  InvalidateRect(parent, &inParent, TRUE);
}

void PaintCaption(HDC dc, const FrameData* d, WORD style, RECT r, const std::string& text,
                  COLORREF textColor, COLORREF bevel1, COLORREF bevel2) {
  int16_t average = 0, line = 0;
  GetFontMetrics(HFONT(d->font), &average, &line);
  // The clipping, font, text colour and background mode set below all go back with RestoreDC.
  int saved = SaveDC(dc);
  IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
  SelectObject(dc, FontOrSystem(HFONT(d->font)));
  // One average character in from the sides and a quarter line, rounded up, from the top: 4 pixels
  // for a line of 16. QCM_GETMINSIZE counts the same side margins.
  InflateRect(&r, -average, -((line + 3) / 4));
  SetTextColor(dc, textColor);
  SetBkMode(dc, TRANSPARENT);
  UINT align = (style & FRS_CENTER) ? DT_CENTER : (style & FRS_RIGHT) ? DT_RIGHT : DT_LEFT;
  DrawText(dc, text.c_str(), int(text.size()), &r, DT_SINGLELINE | DT_TOP | align);
  SIZE extent{0, 0};
  GetTextExtentPoint(dc, text.c_str(), int(text.size()), &extent);
  RECT strip = r;
  strip.top = int16_t(r.top + line + 1);
  strip.bottom = int16_t(strip.top + 2 * BorderY());
  // The underline is as wide as the text but no wider than the room for it. Text 60 wide, centred
  // in 100, moves its left end 20 to the right; left-aligned text keeps r.left.
  if (!(style & FRS_FULLLINE)) {
    const int w = std::min<int>(extent.cx, r.right - r.left);
    if (align == DT_CENTER)
      strip.left = int16_t(r.left + (r.right - r.left - w) / 2);
    else if (align == DT_RIGHT)
      strip.left = int16_t(r.right - w);
    strip.right = int16_t(strip.left + w);
  }
  DrawBevel(0, 1, strip, bevel1, bevel2, dc);
  RestoreDC(dc, saved);
}

void PaintFrame(HWND hwnd, FrameData* d) {
  SchemeAccess scheme(d->schemeId);
  if (!scheme) return;
  HDC dc = GetWindowDC(hwnd);
  if (!dc) return;
  // All that follows is in pixels from the window's top left corner, so the mapping mode and
  // origins are set to match.
  SetMapMode(dc, MM_TEXT);
  SetWindowOrg(dc, 0, 0);
  SetViewportOrg(dc, 0, 0);
  const COLORREF bevel1 = scheme.Resolve(d->bevel1, 14), bevel2 = scheme.Resolve(d->bevel2, 12),
                 text = scheme.Resolve(d->text, 1), frame = scheme.Resolve(d->frame, 15);
  RECT win;
  GetWindowRect(hwnd, &win);
  RECT r{0, 0, int16_t(win.right - win.left), int16_t(win.bottom - win.top)};
  // Moves past the default border measured at WM_NCCALCSIZE, so that the bevel lies inside it and
  // does not paint over it.
  if (d->borderDeltas) {
    r.left = int16_t(r.left + d->borderDeltas[0]);
    r.top = int16_t(r.top + d->borderDeltas[1]);
    r.right = int16_t(r.right - d->borderDeltas[2]);
    r.bottom = int16_t(r.bottom - d->borderDeltas[3]);
  }
  const WORD style = StyleWord(hwnd);
  if (style & FRS_FILL) {
    // The non-client ring outside the client area.
    RECT client;
    GetClientRect(hwnd, &client);
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    OffsetRect(&client, origin.x - win.left, origin.y - win.top);
    int saved = SaveDC(dc);
    // The client area is left to WM_PAINT, which fills it with the same colour. The exclusion is
    // undone before the bevel is drawn.
    ExcludeClipRect(dc, client.left, client.top, client.right, client.bottom);
    FillSolid(dc, r, scheme.Color(13));
    RestoreDC(dc, saved);
  }
  const int16_t w = d->frameWidth;
  // Kinds 2, 3, 4, 5 and 7 differ in the order of the two colours and in whether they change
  // places halfway. Kind 6 passes one colour twice, which makes a flat line. Kind 0 draws no bevel
  // but can still have a caption.
  switch (style & FRS_KINDMASK) {
    case 1:
      DrawDropShadow(0, w, r, bevel1, dc);
      break;
    case 2:
    case 7:
      DrawBevel(0, w, r, bevel2, bevel1, dc);
      break;
    case 3:
      DrawBevel(0, w, r, bevel1, bevel2, dc);
      break;
    case 4:
      DrawEtchedBevel(0, w, r, bevel2, bevel1, dc);
      break;
    case 5:
      DrawEtchedBevel(0, w, r, bevel1, bevel2, dc);
      break;
    case 6:
      DrawBevel(0, w, r, frame, frame, dc);
      break;
    default:
      break;
  }
  InflateRect(&r, -w * BorderX(), -w * BorderY());
  const std::string caption = WindowText(hwnd);
  if (!caption.empty()) PaintCaption(dc, d, style, r, caption, text, bevel1, bevel2);
  ReleaseDC(hwnd, dc);
}

}  // namespace

LRESULT FrameProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  FrameData* d = Data(hwnd);
  switch (msg) {
    case WM_NCCREATE: {
      auto* made = static_cast<FrameData*>(AllocSharedBlock(sizeof(FrameData)));
      if (made) {
        made->bevel1 = made->bevel2 = made->text = made->frame = QM_SCHEMECOLOR;
        made->frameWidth = WidthOf(LOWORD(reinterpret_cast<const CREATESTRUCT*>(lp)->style));
        // Stored before the default handling. If the allocation failed, creation still goes on and
        // the window works without a bevel of its own.
        SetWindowPtr(hwnd, kFrameDataPtr, LONG_PTR(made));
      }
      LRESULT r = DefWindowProc(hwnd, msg, wp, lp);
      if (made && r) Attach(hwnd, made);
      return r;
    }
    case WM_NCDESTROY:
      if (d) {
        // The deltas go first, as their pointer is in the record. Clearing the window's pointer
        // keeps later messages from reaching freed memory.
        FreeSharedBlock(d->borderDeltas);
        FreeSharedBlock(d);
        SetWindowPtr(hwnd, kFrameDataPtr, 0);
      }
      return DefWindowProc(hwnd, msg, wp, lp);
    case WM_NCCALCSIZE: {
      auto* rect = reinterpret_cast<RECT*>(lp);  // the first of NCCALCSIZE_PARAMS too
      // The default handling shrinks the rectangle in place, so the proposed one is copied first;
      // the difference is the default border. A left edge going from 10 to 11 gives a delta of 1.
      const RECT proposed = rect ? *rect : RECT{};
      LRESULT r = DefWindowProc(hwnd, msg, wp, lp);
      if (!d || !rect) return r;
      if (!d->borderDeltas)
        d->borderDeltas = static_cast<int16_t*>(AllocSharedBlock(4 * sizeof(int16_t)));
      if (d->borderDeltas) {
        d->borderDeltas[0] = int16_t(rect->left - proposed.left);
        d->borderDeltas[1] = int16_t(rect->top - proposed.top);
        d->borderDeltas[2] = int16_t(proposed.right - rect->right);
        d->borderDeltas[3] = int16_t(proposed.bottom - rect->bottom);
      }
      InflateRect(rect, -d->frameWidth * BorderX(), -d->frameWidth * BorderY());
      // Makes room for what PaintCaption draws. With a line of 16 and one-pixel borders it takes 4
      // + 20 = 24 pixels, while the caption uses 4 above the text, 16 for it, 1 of gap and 2 of
      // underline, 23 in all.
      if (GetWindowTextLength(hwnd) > 0)
        rect->top = int16_t(rect->top + 4 * BorderY() + (5 * CaptionLine(d) + 1) / 4);
      // A window too small for its bevel and caption gets an empty client area, not an inverted
      // one.
      if (rect->bottom < rect->top) rect->bottom = rect->top;
      if (rect->right < rect->left) rect->right = rect->left;
      return r;
    }
    case WM_NCPAINT: {
      // The default border is painted first and the bevel then goes inside it.
      LRESULT r = DefWindowProc(hwnd, msg, wp, lp);
      if (d) PaintFrame(hwnd, d);
      return r;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // BeginPaint and EndPaint run even when nothing is filled, because they validate the area;
      // otherwise WM_PAINT would keep coming.
      HDC dc = BeginPaint(hwnd, &ps);
      if (dc && d && (StyleWord(hwnd) & FRS_FILL)) {
        SchemeAccess scheme(d->schemeId);
        RECT client;
        GetClientRect(hwnd, &client);
        if (scheme) FillSolid(dc, client, scheme.Color(13));
      }
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      // Claims the erasing is done, so that no class brush covers what lies behind an unfilled
      // frame.
      return 1;
    case WM_NCHITTEST:
      // HTTRANSPARENT hands the mouse on to the windows beneath that belong to the same thread.
      return (StyleWord(hwnd) & FRS_TAKECLICKS) ? HTCLIENT : HTTRANSPARENT;
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case WM_CTLCOLOR:
      // A frame without its fill has no face of its own: the controls inside
      // its window lie on its parent's (a dialog's face) and take its colours.
      if (!(StyleWord(hwnd) & FRS_FILL) && (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD))
        if (HWND parent = GetParent(hwnd)) return SendMessage(parent, msg, wp, lp);
      return DefWindowProc(hwnd, msg, wp, lp);
    case WM_SETFONT:
      if (!d) return 0;
      // Only the handle is kept and it is never deleted here, so whoever sets the font must keep
      // it alive while the frame uses it.
      d->font = wp;
      if (lp) Refresh(hwnd);
      return 0;
    case WM_GETFONT:
      return d ? d->font : 0;
    case WM_SETTEXT: {
      LRESULT r = DefWindowProc(hwnd, msg, wp, lp);
      // Gaining or losing a caption changes the client area, so a repaint alone would not do.
      if (d) Refresh(hwnd);
      return r;
    }
    case QCM_GETSCHEME:
      return d ? MAKELONG(0, d->schemeId) : 0;
    case QCM_SETSCHEME:
      if (!d) return 0;
      d->schemeId = int16_t(wp);
      if (lp) Refresh(hwnd);
      return 0;
    case QCM_GETCOLOR: {
      COLORREF* slot = d ? Slot(d, wp) : nullptr;
      if (!slot) return QCM_NOCOLOR;
      SchemeAccess scheme(d->schemeId);
      if (!scheme) return QCM_NOCOLOR;
      return LRESULT(scheme.Resolve(*slot, SchemeIndexOf(wp)));
    }
    case QCM_SETCOLOR: {
      COLORREF* slot = d ? Slot(d, wp) : nullptr;
      if (!slot) return QCM_NOCOLOR;
      *slot = COLORREF(lp);
      Refresh(hwnd);
      return 0;
    }
    case QCM_SETSTYLE: {
      if (!d) return 0;
      bool changed = ReplaceStyleWord(hwnd, WORD(wp));
      // The order matters: Attach reads the new style from the window and the new width from the
      // record, so both must be in place before it runs.
      d->frameWidth = WidthOf(WORD(wp));
      Attach(hwnd, d);
      if (lp || changed) Refresh(hwnd);
      return 0;
    }
    case QCM_GETMINSIZE: {
      const std::string text = WindowText(hwnd);
      if (!d || text.empty()) return 0;
      int16_t average = 0, line = 0;
      GetFontMetrics(HFONT(d->font), &average, &line);
      // The width is in the low word and the height is left at 0. Text 60 wide with an average
      // character of 7 gives 74.
      return MAKELONG(ScreenTextExtent(HFONT(d->font), text).cx + 2 * average, 0);
    }
    default:
      return DefWindowProc(hwnd, msg, wp, lp);
  }
}

}  // namespace quilmar

WINAPI_BEGIN

LRESULT CALLBACK FRAMEWNDPROC(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  return quilmar::FrameProc(hwnd, msg, wp, lp);
}

WINAPI_END
