/*
 * Implements a window class that draws frames from its style bits. The style is turned into a kind
 * and a line width, which are kept in the window's extra words, and painting reads them back from
 * there. They must therefore be stored again after a style change and before the next paint. The
 * line colours are shared by all frames, while the place of a wrapping frame is worked out from
 * its previous sibling.
 */
#include "chrome/framecontrol.h"

#include <cctype>

namespace chrome {

namespace {

// The two line colours of every frame, set again whenever a frame is created.
COLORREF g_dark = RGB(0x55, 0x55, 0x55);
COLORREF g_light = RGB(255, 255, 255);

// Compares the greys as the screen can show them: where two of the three shades fall on the same
// colour, the bevel could not be told apart, so both line colours become black.
void SetFrameColors() {
  HDC screen = GetDC(0);
  const COLORREF grey = GetNearestColor(screen, RGB(0xC0, 0xC0, 0xC0));
  const COLORREF white = GetNearestColor(screen, RGB(255, 255, 255));
  g_dark = GetNearestColor(screen, RGB(0x55, 0x55, 0x55));
  g_light = RGB(255, 255, 255);
  ReleaseDC(0, screen);
  // A display without greys draws every line black.
  if (grey == white || g_dark == white || grey == g_dark) g_dark = g_light = RGB(0, 0, 0);
}

int16_t WrapMargin(HWND hwnd) {
  int16_t margin = int16_t(GetWindowWord(hwnd, FRW_WIDTH));
  if (GetWindowLong(hwnd, GWL_STYLE) & WS_BORDER) ++margin;
  return margin;
}

void WrapPrevious(HWND hwnd) {
  if (!(GetWindowLong(hwnd, GWL_STYLE) & FRS_WRAP)) return;
  HWND previous = GetWindow(hwnd, GW_HWNDPREV);
  if (!previous || !IsWindow(previous)) return;
  RECT r;
  GetWindowRect(previous, &r);
  HWND parent = GetParent(hwnd);
  POINT tl{r.left, r.top}, br{r.right, r.bottom};
  // GetWindowRect answers in screen coordinates, but a child is placed in its parent's client
  // coordinates.
  if (parent) {
    ScreenToClient(parent, &tl);
    ScreenToClient(parent, &br);
  }
  // A width of 4 with WS_BORDER gives 5, so a 100 by 20 control gets a 110 by 30 frame.
  const int c = WrapMargin(hwnd);
  // SWP_NOZORDER matters: the sibling is found through the z-order, and moving the frame to the
  // top would lose it.
  SetWindowPos(hwnd, 0, tl.x - c, tl.y - c, br.x - tl.x + 2 * c, br.y - tl.y + 2 * c, SWP_NOZORDER);
}

void TakeStyle(HWND hwnd) {
  const uint16_t style = LOWORD(GetWindowLong(hwnd, GWL_STYLE));
  SetWindowWord(hwnd, FRW_KIND, WORD(FrameKindOf(style)));
  SetWindowWord(hwnd, FRW_WIDTH, WORD(FrameWidthOf(style)));
  // Comes after the width is stored, because the margin is computed from that window word.
  WrapPrevious(hwnd);
}

// Half the display font's line height when the frame wraps a check box, a radio button or a
// like control (a class whose name begins with b and a style with any of its low three bits).
int ShadowLift(HWND hwnd) {
  if (!(GetWindowLong(hwnd, GWL_STYLE) & FRS_WRAP)) return 0;
  HWND previous = GetWindow(hwnd, GW_HWNDPREV);
  if (!previous || !IsWindow(previous)) return 0;
  char name[16] = {};
  GetClassName(previous, name, sizeof name);
  if (std::tolower(static_cast<unsigned char>(name[0])) != 'b') return 0;
  if (!(GetWindowLong(previous, GWL_STYLE) & 7)) return 0;
  HDC ic = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
  if (!ic) return 0;
  TEXTMETRIC tm{};
  GetTextMetrics(ic, &tm);
  DeleteDC(ic);
  return (tm.tmHeight + tm.tmExternalLeading) / 2;
}

// Leaves the current position at the end point and the pen selected, so a LineTo after it
// continues the same edge in the same colour.
void Line(HDC dc, HPEN pen, int x0, int y0, int x1, int y1) {
  SelectObject(dc, pen);
  MoveTo(dc, x0, y0);
  LineTo(dc, x1, y1);
}

void PaintFrame(HWND hwnd, HDC dc) {
  const uint16_t kind = uint16_t(GetWindowWord(hwnd, FRW_KIND));
  const int width = int16_t(GetWindowWord(hwnd, FRW_WIDTH));
  const uint16_t style = LOWORD(GetWindowLong(hwnd, GWL_STYLE));
  RECT r;
  GetClientRect(hwnd, &r);
  // The client rectangle excludes its right and bottom edges; from here r names the last visible
  // column and row.
  --r.right;
  --r.bottom;
  SetMapMode(dc, MM_TEXT);
  HPEN dark = CreatePen(PS_SOLID, 1, g_dark);
  HPEN light = CreatePen(PS_SOLID, 1, g_light);
  HGDIOBJ old = SelectObject(dc, dark);
  if (kind == FRAME_SHADOW) {
    const int lift = ShadowLift(hwnd);
    for (int i = 0; i < width; ++i) {
      // With width 3 the shadow starts 6 pixels from the left and ends 6 pixels, plus the lift,
      // below the top, as three nested lines.
      MoveTo(dc, r.left + 2 * width, r.bottom - i);
      LineTo(dc, r.right - i, r.bottom - i);
      LineTo(dc, r.right - i, r.top + 2 * width + lift);
    }
  } else {
    // Unswapped, the left and top are dark and the right and bottom light, which looks sunken.
    // FRS_RAISED decides even when FRS_SUNKEN is set too.
    bool swapped = kind == FRAME_BEVEL ? (style & FRS_RAISED) != 0 : (style & FRS_RIDGE) != 0;
    for (int i = 0; i < width; ++i) {
      // An etched frame of width 4 changes colours at i = 2: two outer rings one way, two inner
      // rings the other.
      if (kind == FRAME_ETCHED && i == width / 2) swapped = !swapped;
      HPEN a = swapped ? light : dark, b = swapped ? dark : light;
      Line(dc, a, r.left + i, r.bottom - i, r.left + i, r.top + i);
      LineTo(dc, r.right - i, r.top + i);
      Line(dc, b, r.right - i, r.top + i, r.right - i, r.bottom - i);
      LineTo(dc, r.left + i, r.bottom - i);
    }
  }
  // The pens must be out of the device context before they are deleted.
  SelectObject(dc, old);
  DeleteObject(dark);
  DeleteObject(light);
}

}  // namespace

uint16_t FrameKindOf(uint16_t style) {
  if (style & FRS_SHADOW) return FRAME_SHADOW;
  if (style & (FRS_SUNKEN | FRS_RAISED)) return FRAME_BEVEL;
  return FRAME_ETCHED;
}

uint16_t FrameWidthOf(uint16_t style) {
  static constexpr uint16_t kWidths[3][3] = {{2, 3, 4}, {1, 2, 3}, {2, 4, 6}};
  const int thickness = (style & FRS_THIN) ? 0 : (style & FRS_THICK) ? 2 : 1;
  // Rows follow the kind, which starts at 1, and columns run thin, normal, thick: FRS_THICK alone
  // is etched and gives 6, FRS_SUNKEN with FRS_THIN gives 1.
  return kWidths[FrameKindOf(style) - 1][thickness];
}

ATOM RegisterFrameClass(HINSTANCE instance, bool global) {
  WNDCLASS wc{};
  // The redraw styles repaint the whole frame on a size change, since its right and bottom lines
  // move with the edges.
  wc.style = CS_PARENTDC | CS_HREDRAW | CS_VREDRAW | (global ? CS_GLOBALCLASS : 0);
  wc.lpfnWndProc = &FrameWndProc;
  wc.cbWndExtra = kFrameExtra;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
  wc.lpszClassName = kFrameClass;
  return RegisterClass(&wc);
}

LRESULT CALLBACK FrameWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE:
      SetFrameColors();
      TakeStyle(hwnd);
      return 0;
    case WM_PAINT: {
      const uint16_t kind = uint16_t(GetWindowWord(hwnd, FRW_KIND));
      // Other kinds go to DefWindowProc, which validates the update region.
      if (kind < FRAME_SHADOW || kind > FRAME_ETCHED) break;
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      if (dc) PaintFrame(hwnd, dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_NCHITTEST:
      return HTTRANSPARENT;
    case FRM_SETSTYLE: {
      const LONG style = GetWindowLong(hwnd, GWL_STYLE);
      const bool changed = LOWORD(style) != LOWORD(wParam);
      // Only the low word is replaced; the WS_ bits in the high word stay.
      SetWindowLong(hwnd, GWL_STYLE, LONG((DWORD(style) & 0xFFFF0000u) | LOWORD(wParam)));
      if (lParam || changed) {
        // UpdateWindow paints at once, so the new kind and width have to be stored first.
        TakeStyle(hwnd);
        InvalidateRect(hwnd, nullptr, TRUE);
        UpdateWindow(hwnd);
      }
      // Also reached when nothing changed, which places a wrapping frame again around a sibling
      // that has moved.
      TakeStyle(hwnd);
      return 0;
    }
    default:
      break;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace chrome
