// Drawing the frame in the Windows 3.1 look: borders, sizing frames, the
// caption with its system menu box and minimise and maximise boxes, the menu
// bar and the scroll bars; and the colour helpers the controls share.
#include "platform/user/nonclient.h"

#include <algorithm>
#include <cstring>

#include "platform/user/internal.h"
#include "win/font.h"
#include "win/gdi.h"

namespace platform::user {
namespace {

// One brush for each system colour, zero until SysBrush is first asked for it. COLOR_ENDCOLORS is
// itself a valid index, hence the extra place.
HBRUSH s_sysBrushes[COLOR_ENDCOLORS + 1] = {};

COLORREF Ref(DWORD c) {
  return COLORREF(c);
}

// Both ends are included, and they may come in either order: x0 = 2 and x1 = 5 fill columns 2 to
// 5, with 6 as the rectangle's right edge.
void Line(HDC dc, int x0, int y0, int x1, int y1, DWORD color) {
  // Lines here are horizontal or vertical: a one-pixel fill is exact.
  RECT r{int16_t(std::min(x0, x1)), int16_t(std::min(y0, y1)), int16_t(std::max(x0, x1) + 1),
         int16_t(std::max(y0, y1) + 1)};
  FillColor(dc, r, color);
}

}  // namespace

// The brush belongs to the cache, so callers must not delete it. It stays good until
// SysColorsChanged; an index out of range gives 0.
HBRUSH SysBrush(int index) {
  if (index < 0 || index > COLOR_ENDCOLORS) return 0;
  if (!s_sysBrushes[index]) s_sysBrushes[index] = CreateSolidBrush(Ref(SysColor(index)));
  return s_sysBrushes[index];
}

// Brushes handed out earlier are dead after this call, so nobody may keep one across a colour
// change. The next SysBrush call makes a new one in the current colour.
void SysColorsChanged() {
  for (HBRUSH& b : s_sysBrushes) {
    if (b) DeleteObject(b);
    b = 0;
  }
}

void FillWithBrush(HDC dc, const RECT& r, HBRUSH brush) {
  if (!dc || !brush) return;
  // A small value is a system colour index plus one, as in a window class background: COLOR_WINDOW
  // + 1 is 6 and becomes index 5. Zero has already been turned away, so it can't be taken for an
  // index.
  if (brush <= COLOR_ENDCOLORS + 1) brush = SysBrush(brush - 1);
  FillRect(dc, &r, brush);
}

void FillColor(HDC dc, const RECT& r, DWORD color) {
  if (!dc || r.right <= r.left || r.bottom <= r.top) return;
  HBRUSH b = CreateSolidBrush(Ref(color));
  FillRect(dc, &r, b);
  DeleteObject(b);
}

// Line includes its end points, so the edges sit at right - 1 and bottom - 1 and the frame lies
// wholly inside r. Shrinking r by one between calls therefore gives rings that touch without
// overlapping.
void FrameColor(HDC dc, const RECT& r, DWORD color) {
  if (r.right <= r.left || r.bottom <= r.top) return;
  Line(dc, r.left, r.top, r.right - 1, r.top, color);
  Line(dc, r.left, r.bottom - 1, r.right - 1, r.bottom - 1, color);
  Line(dc, r.left, r.top, r.left, r.bottom - 1, color);
  Line(dc, r.right - 1, r.top, r.right - 1, r.bottom - 1, color);
}

void Draw3DBox(HDC dc, const RECT& r, bool pressed) {
  FillColor(dc, r, SysColor(COLOR_BTNFACE));
  // Too small for edges: the face colour alone is left.
  if (r.right - r.left < 2 || r.bottom - r.top < 2) return;
  DWORD hi = SysColor(COLOR_BTNHIGHLIGHT), sh = SysColor(COLOR_BTNSHADOW);
  // The pressed look has a shadow at the top and left only, and no highlight.
  if (pressed) {
    Line(dc, r.left, r.top, r.right - 1, r.top, sh);
    Line(dc, r.left, r.top, r.left, r.bottom - 1, sh);
    return;
  }
  // The highlight stops one pixel short, leaving the far corners to the shadow: in a box 10 wide
  // it covers columns 0 to 8 of the top row, and the shadow has column 9.
  Line(dc, r.left, r.top, r.right - 2, r.top, hi);
  Line(dc, r.left, r.top, r.left, r.bottom - 2, hi);
  Line(dc, r.left, r.bottom - 1, r.right - 1, r.bottom - 1, sh);
  Line(dc, r.right - 1, r.top, r.right - 1, r.bottom - 1, sh);
  // A larger box gets a second shadow line inside the first, making its bottom and right edges two
  // pixels thick.
  if (r.right - r.left > 4 && r.bottom - r.top > 4) {
    Line(dc, r.left + 1, r.bottom - 2, r.right - 2, r.bottom - 2, sh);
    Line(dc, r.right - 2, r.top + 1, r.right - 2, r.bottom - 2, sh);
  }
}

// Direction 0 points up, 1 down, 2 left and any other value right. The arrow is built from its tip
// in lines of 1, 3, 5 and so on: a 16 by 16 box gives size 4 and a base 7 pixels long. Even a tiny
// box gets one pixel.
void DrawArrow(HDC dc, const RECT& r, int direction, DWORD color) {
  int w = r.right - r.left, h = r.bottom - r.top;
  int size = std::max(1, std::min(w, h) / 4);
  int cx = r.left + w / 2, cy = r.top + h / 2;
  for (int i = 0; i < size; ++i) {
    switch (direction) {
      case 0:
        Line(dc, cx - i, cy - size / 2 + i, cx + i, cy - size / 2 + i, color);
        break;
      case 1:
        Line(dc, cx - i, cy + size / 2 - i, cx + i, cy + size / 2 - i, color);
        break;
      case 2:
        Line(dc, cx - size / 2 + i, cy - i, cx - size / 2 + i, cy + i, color);
        break;
      default:
        Line(dc, cx + size / 2 - i, cy - i, cx + size / 2 - i, cy + i, color);
        break;
    }
  }
}

// Sets the text and background colours in the DC and returns the brush for the control's
// background. That brush comes from the SysBrush cache, so the receiver must not delete it.
LRESULT DefCtlColor(HDC dc, UINT type) {
  if (!dc) return 0;
  switch (type) {
    case CTLCOLOR_SCROLLBAR:
      SetBkColor(dc, Ref(SysColor(COLOR_WINDOW)));
      SetTextColor(dc, Ref(SysColor(COLOR_WINDOWTEXT)));
      return SysBrush(COLOR_SCROLLBAR);
    case CTLCOLOR_BTN:
      SetBkColor(dc, Ref(SysColor(COLOR_WINDOW)));
      SetTextColor(dc, Ref(SysColor(COLOR_WINDOWTEXT)));
      return SysBrush(COLOR_WINDOW);
    default:
      SetBkColor(dc, Ref(SysColor(COLOR_WINDOW)));
      SetTextColor(dc, Ref(SysColor(COLOR_WINDOWTEXT)));
      return SysBrush(COLOR_WINDOW);
  }
}

// A stock object, so it is never deleted by those who select it.
HFONT SystemFont() {
  return HFONT(GetStockObject(SYSTEM_FONT));
}

void DrawScrollBarInto(HDC dc, const RECT& r, bool vertical, const ScrollInfo& info, bool enabled) {
  if (!dc || r.right <= r.left || r.bottom <= r.top) return;
  DWORD frame = SysColor(COLOR_WINDOWFRAME);
  FillColor(dc, r, SysColor(COLOR_SCROLLBAR));
  FrameColor(dc, r, frame);
  int len = vertical ? r.bottom - r.top : r.right - r.left;
  int thick = vertical ? r.right - r.left : r.bottom - r.top;
  // The arrow boxes are square until the bar is too short for two of them: 16 thick and 20 long
  // gives two boxes of 10 and no track.
  int arrow = std::min(thick, len / 2);
  RECT a1, a2;
  if (vertical) {
    a1 = RECT{r.left, r.top, r.right, int16_t(r.top + arrow)};
    a2 = RECT{r.left, int16_t(r.bottom - arrow), r.right, r.bottom};
  } else {
    a1 = RECT{r.left, r.top, int16_t(r.left + arrow), r.bottom};
    a2 = RECT{int16_t(r.right - arrow), r.top, r.right, r.bottom};
  }
  // Either disable bit greys both arrows. The thumb doesn't look at these bits, only at enabled
  // and the range.
  DWORD arrowColor = enabled && !(info.disabled & ESB_DISABLE_BOTH) ? SysColor(COLOR_BTNTEXT)
                                                                    : SysColor(COLOR_GRAYTEXT);
  for (RECT* a : {&a1, &a2}) {
    RECT inner = *a;
    InflateRect(&inner, -1, -1);
    Draw3DBox(dc, inner, false);
    FrameColor(dc, *a, frame);
  }
  DrawArrow(dc, a1, vertical ? 0 : 2, arrowColor);
  DrawArrow(dc, a2, vertical ? 1 : 3, arrowColor);
  int track = len - 2 * arrow;
  // No thumb without room to move or a range to show. This test also keeps the division below from
  // dividing by zero.
  if (!enabled || info.max <= info.min || track <= thick) return;
  // A position outside the range would otherwise put the thumb over an arrow box or off the bar.
  int pos = std::clamp<int>(info.pos, info.min, info.max);
  // The product is taken in 64 bits because a wide range could overflow an int. For a bar 132 long
  // and 16 thick the track is 100 and the travel 84, so position 50 of 0 to 100 starts the thumb
  // at 16 + 42 = 58; position 100 starts it at 100, and it ends at 116 where the second arrow
  // begins.
  int start = arrow + int((int64_t(track - thick) * (pos - info.min)) / (info.max - info.min));
  RECT t = vertical
               ? RECT{r.left, int16_t(r.top + start), r.right, int16_t(r.top + start + thick)}
               : RECT{int16_t(r.left + start), r.top, int16_t(r.left + start + thick), r.bottom};
  RECT inner = t;
  InflateRect(&inner, -1, -1);
  Draw3DBox(dc, inner, false);
  FrameColor(dc, t, frame);
}

// Paints from the outside in: frame, caption, menu bar, then scroll bars. All places come from
// LayoutOf, and active only selects colours.
void PaintNonClient(Window* w, bool active) {
  if (!IsVisibleChain(w)) return;
  HWND hwnd = w->handle;
  NcLayout l = LayoutOf(w);
  // The client area fills the whole window, so there is no frame to paint.
  if (EqualRect(&l.window, &l.client)) return;
  HDC dc = GetWindowDC(hwnd);
  if (!dc) return;
  // Window coordinates from here on.
  POINT o{l.window.left, l.window.top};
  // Takes its rectangle by value, so the layout itself keeps its coordinates.
  auto local = [&](RECT r) {
    OffsetRect(&r, -o.x, -o.y);
    return r;
  };
  RECT client = local(l.client);
  // Keeps everything drawn below off the client area.
  ExcludeClipRect(dc, client.left, client.top, client.right, client.bottom);
  RECT win = local(l.window);
  DWORD frame = SysColor(COLOR_WINDOWFRAME);
  int b = l.frame;
  if (w->style & WS_THICKFRAME) {
    DWORD border = SysColor(active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER);
    RECT r = win;
    // With a width of 4, rings 0 and 3 take the frame colour and rings 1 and 2 the border colour.
    for (int i = 0; i < b; ++i) {
      FrameColor(dc, r, (i == 0 || i == b - 1) ? frame : border);
      InflateRect(&r, -1, -1);
    }
    // The notches that mark the sizing corners.
    int c = GetSystemMetrics(SM_CYCAPTION) + b - 1;
    Line(dc, win.left, win.top + c, win.left + b - 1, win.top + c, frame);
    Line(dc, win.right - b, win.top + c, win.right - 1, win.top + c, frame);
    Line(dc, win.left, win.bottom - 1 - c, win.left + b - 1, win.bottom - 1 - c, frame);
    Line(dc, win.right - b, win.bottom - 1 - c, win.right - 1, win.bottom - 1 - c, frame);
    Line(dc, win.left + c, win.top, win.left + c, win.top + b - 1, frame);
    Line(dc, win.left + c, win.bottom - b, win.left + c, win.bottom - 1, frame);
    Line(dc, win.right - 1 - c, win.top, win.right - 1 - c, win.top + b - 1, frame);
    Line(dc, win.right - 1 - c, win.bottom - b, win.right - 1 - c, win.bottom - 1, frame);
  } else if (b > 1) {
    DWORD band = SysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    RECT r = win;
    FrameColor(dc, r, frame);
    for (int i = 1; i < b; ++i) {
      InflateRect(&r, -1, -1);
      // The innermost ring separates the band from the caption, so it takes the frame colour only
      // when there is a caption.
      FrameColor(dc, r, i == b - 1 && HasCaption(w->style) ? frame : band);
    }
  } else if (b == 1) {
    FrameColor(dc, win, frame);
  }
  if (l.hasCaption) {
    RECT cap = local(l.caption);
    RECT bar = cap;
    // The last row of the caption is kept for the dividing line drawn next.
    bar.bottom = int16_t(bar.bottom - 1);
    FillColor(dc, bar, SysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    Line(dc, cap.left, cap.bottom - 1, cap.right - 1, cap.bottom - 1, frame);
    // Starts as the whole bar and is narrowed by each box drawn, so the title is centred in the
    // space that is left.
    RECT text = bar;
    if (l.hasSysBox) {
      RECT s = local(l.sysBox);
      DrawSysMenuBox(dc, s, (w->style & WS_CHILD) != 0);
      // Inverted after the box is drawn, as drawing it later would cover the highlight.
      if (SysBoxHilited(w)) InvertRect(dc, &s);
      Line(dc, s.right, s.top, s.right, s.bottom - 1, frame);
      text.left = int16_t(s.right + 1);
    }
    // The maximise box goes first. When both are present the minimise box, done second, has the
    // last word on text.right.
    for (int which = 0; which < 2; ++which) {
      bool has = which == 0 ? l.hasMaxBox : l.hasMinBox;
      if (!has) continue;
      RECT bx = local(which == 0 ? l.maxBox : l.minBox);
      Line(dc, bx.left - 1, bx.top, bx.left - 1, bx.bottom - 1, frame);
      CaptionGlyph glyph = which == 1                      ? CaptionGlyph::Reduce
                           : (w->style & WS_MAXIMIZE) != 0 ? CaptionGlyph::Restore
                                                           : CaptionGlyph::Zoom;
      DrawCaptionButton(dc, bx, glyph, false);
      text.right = int16_t(bx.left - 1);
    }
    if (!w->text.empty()) {
      HGDIOBJ oldFont = SelectObject(dc, SystemFont());
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, Ref(SysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT)));
      DrawText(dc, w->text.c_str(), int(w->text.size()), &text,
               DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
      SelectObject(dc, oldFont);
    }
  }
  if (l.hasMenu) {
    RECT mb = local(l.menuBar);
    PaintMenuBarInto(w, dc, mb);
  }
  // The layout flag gives the bar its place, but it is drawn only if the scroll state also says
  // shown.
  if (l.hasVScroll && w->scroll[SB_VERT].shown)
    DrawScrollBarInto(dc, local(l.vscroll), true, w->scroll[SB_VERT], IsEnabledWin(w));
  if (l.hasHScroll && w->scroll[SB_HORZ].shown)
    DrawScrollBarInto(dc, local(l.hscroll), false, w->scroll[SB_HORZ], IsEnabledWin(w));
  if (l.hasVScroll && l.hasHScroll) {
    // The square where the bars meet takes its columns from the vertical bar and its rows from the
    // horizontal one, as neither bar covers it.
    RECT corner{local(l.vscroll).left, local(l.hscroll).top, local(l.vscroll).right,
                local(l.hscroll).bottom};
    FillColor(dc, corner, SysColor(COLOR_BTNFACE));
  }
  ReleaseDC(hwnd, dc);
}

}  // namespace platform::user
