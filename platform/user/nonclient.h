// The non-client geometry and the drawing helpers shared by the frame, the
// scroll bars, the controls and the menus.
#pragma once

#include <functional>

#include "platform/user/internal.h"

namespace platform::user {

// Where the parts of a window's frame lie, in the coordinates of the window
// rectangle given.
struct NcLayout {
  RECT window, client;
  int frame;
  RECT caption, sysBox, minBox, maxBox, menuBar, vscroll, hscroll;
  bool hasCaption, hasSysBox, hasMinBox, hasMaxBox, hasMenu, hasVScroll, hasHScroll;
};
NcLayout ComputeNcLayout(const RECT& window, DWORD style, DWORD exStyle, bool hasMenu,
                         bool isChild);
NcLayout LayoutOf(Window* w);  // in screen coordinates
int FrameWidth(DWORD style, DWORD exStyle);
bool HasCaption(DWORD style);

LRESULT DefProc(Window* w, UINT msg, WPARAM wp, LPARAM lp);
void PaintNonClient(Window* w, bool active);
LRESULT SystemMenuCommand(Window* w, WPARAM wp, LPARAM lp);
void TrackWindowScrollBar(Window* w, int bar, POINT screen);

// Colours and brushes. A brush value of COLOR_x + 1 stands for the system
// colour x, as in class backgrounds.
DWORD SysColor(int index);
HBRUSH SysBrush(int index);
void SysColorsChanged();
void FillWithBrush(HDC dc, const RECT& r, HBRUSH brush);
void FillColor(HDC dc, const RECT& r, DWORD color);
void FrameColor(HDC dc, const RECT& r, DWORD color);
// A raised (or pressed) button face with its shadow and highlight.
void Draw3DBox(HDC dc, const RECT& r, bool pressed);
// A filled triangle pointing up (0), down (1), left (2) or right (3).
void DrawArrow(HDC dc, const RECT& r, int direction, DWORD color);
// The default answer to WM_CTLCOLOR: the window colours, the message box and
// dialog colours for their types.
LRESULT DefCtlColor(HDC dc, UINT type);
HFONT SystemFont();
// Draws a scroll bar into r (window DC coordinates).
void DrawScrollBarInto(HDC dc, const RECT& r, bool vertical, const ScrollInfo& info, bool enabled);

// sysbitmaps.cpp: the system's art and bitmaps.
enum class CaptionGlyph { Zoom, Reduce, Restore };
void DrawSysMenuBox(HDC dc, const RECT& r, bool document);
void DrawCaptionButton(HDC dc, const RECT& r, CaptionGlyph glyph, bool pressed);
// The menus' check mark, from x, centred on the row cy.
void DrawCheckMark(HDC dc, int x, int cy, DWORD color);
HBITMAP SystemBitmap(uint16_t id);  // a new bitmap of an OBM_ picture, or 0
SIZE BitmapSize(HBITMAP bitmap);
// Draws a whole bitmap at (x, y); a monochrome one takes the DC's text and
// background colours.
void BlitBitmap(HDC dc, HBITMAP bitmap, int x, int y, DWORD rop);

// track.cpp: moving, sizing and thumb dragging with the mouse held down.
void TrackMoveSize(Window* w, UINT cmd, int hit, POINT start);
void TrackThumb(HWND capture, Window* owner, bool vertical, HWND control, const RECT& bar,
                ScrollInfo* info, int grab);
// Holding the button on an arrow or the page area: send(code) at once, again
// after a first delay and then at the repeat rate while partAt(screen point)
// still names that code; SB_ENDSCROLL is left to the caller.
void TrackScrollRepeat(HWND capture, int code, POINT start, const std::function<int(POINT)>& partAt,
                       const std::function<bool()>& send);

// caret.cpp: the caret is hidden while its window paints.
void HideCaretForPaint(HWND hwnd);
void ShowCaretAfterPaint(HWND hwnd);

// menuloop.cpp: the menu bar of a top-level window, and whether its system
// box is the highlighted title of a keyboard menu.
void PaintMenuBarInto(Window* w, HDC windowDC, const RECT& bar);
bool SysBoxHilited(const Window* w);

}  // namespace platform::user
