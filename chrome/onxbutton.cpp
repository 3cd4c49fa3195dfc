/*
 * Registers and runs a button window class that paints itself and keeps its state in a 16-bit
 * window word. Messages change bits of that word, mostly through SetPressed, SetCheck, ButtonDown
 * and Release, and a change of look is repainted at once. Paint reads the word, the style and the
 * shared block, composes the frame in the window's own bitmap and copies it out. The block's one
 * memory DC is lent to whichever window is painting and has to come back with its former objects
 * selected. RegisterOnxBtn must precede the first window, and each successful call is paired with
 * an UnregisterOnxBtn.
 */
#include "chrome/onxbutton.h"

#include <algorithm>
#include <cstring>

#include "chrome/colorbrush.h"

namespace chrome {

namespace {

// The values are compared with the low four style bits, so they have to stay equal to the system's
// button types; the automatic radio button is 9, apart from the other radio type at 4.
enum : uint16_t {
  kPush = 0,
  kDefPush = 1,
  kCheck = 2,
  kAutoCheck = 3,
  kRadio = 4,
  kThreeState = 5,
  kAutoThreeState = 6,
  kGroup = 7,
  kUser = 8,
  kAutoRadio = 9,
};

// Side of a glyph bitmap: a 13-pixel glyph with one pixel of face colour around it.
constexpr int kGlyphSize = 15;

// The mask keeps values 0 to 15: a style of 0x50010009 gives 9, an automatic radio button. Types
// above 9 have no name here and are painted as check boxes.
uint16_t TypeOf(HWND hwnd) {
  return uint16_t(GetWindowLong(hwnd, GWL_STYLE) & 0x0F);
}
bool IsRadio(uint16_t type) {
  return type == kRadio || type == kAutoRadio;
}

// The block of a window's class: locked for the scope, null without one.
class CBlock {
 public:
  // A null handle is not locked, and a failed lock leaves the pointer null as well, so test the
  // object before using -> or *.
  explicit CBlock(HGLOBAL handle) : m_handle(handle) {
    if (m_handle) m_block = static_cast<ButtonColorBlock*>(GlobalLock(m_handle));
  }
  // Unlocks only what was locked. Let the scope end before GlobalFree is called on the handle, or
  // this would unlock a freed block.
  ~CBlock() {
    if (m_block) GlobalUnlock(m_handle);
  }
  // A copy would unlock the same handle a second time.
  CBlock(const CBlock&) = delete;
  CBlock& operator=(const CBlock&) = delete;
  ButtonColorBlock* operator->() const { return m_block; }
  ButtonColorBlock& operator*() const { return *m_block; }
  explicit operator bool() const { return m_block != nullptr; }

 private:
  HGLOBAL m_handle;
  ButtonColorBlock* m_block = nullptr;
};

uint16_t State(HWND hwnd) {
  return uint16_t(GetWindowWord(hwnd, ONXW_STATE));
}
// Replaces the whole word, so callers combine their change with a fresh State() to keep the other
// bits.
void SetStateWord(HWND hwnd, uint16_t state) {
  SetWindowWord(hwnd, ONXW_STATE, WORD(state));
}

// Packs the 16-bit WM_COMMAND form: the control id in wParam, the window in the low word of lParam
// and the code in the high word. The send is synchronous, so the parent may have changed or
// destroyed the button by the time it returns.
void Notify(HWND hwnd, uint16_t code) {
  if (HWND parent = GetParent(hwnd))
    SendMessage(parent, WM_COMMAND, WPARAM(GetDlgCtrlID(hwnd)), MAKELONG(hwnd, code));
}

// UpdateWindow runs WM_PAINT before returning, so the state word must already hold the new value.
// Nothing is erased first, which avoids flicker.
void RepaintNow(HWND hwnd) {
  InvalidateRect(hwnd, nullptr, FALSE);
  UpdateWindow(hwnd);
}

// The colour of style bits 8-13 (a focused push button's text, the radio dot); false for none.
bool StyleColor(HWND hwnd, COLORREF& color) {
  // On a false return `color` is left as it was, so callers preset their default in it.
  const DWORD style = DWORD(GetWindowLong(hwnd, GWL_STYLE));
  static constexpr struct {
    DWORD bit;
    COLORREF color;
  } kColors[] = {{0x0400, RGB(0, 255, 0)},   {0x1000, RGB(0, 0, 255)},   {0x0200, RGB(255, 255, 0)},
                 {0x0800, RGB(0, 255, 255)}, {0x2000, RGB(255, 0, 255)}, {0x0100, RGB(255, 0, 0)}};
  // The first match in table order wins, not the lowest bit: a style with both 0x0400 and 0x0100
  // gives green.
  for (const auto& c : kColors) {
    if (style & c.bit) {
      color = c.color;
      return true;
    }
  }
  return false;
}

void Fill(HDC dc, const RECT& r, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  HGDIOBJ old = SelectObject(dc, brush);
  PatBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, PATCOPY);
  // A brush still selected in a DC cannot be deleted properly, so the old one goes back first.
  SelectObject(dc, old);
  DeleteObject(brush);
}

// Like a rectangle's right edge, x1 is exclusive: 0 to 10 paints pixels 0 to 9. VLine treats y1
// the same way.
void HLine(HDC dc, COLORREF color, int x0, int x1, int y) {
  Fill(dc, RECT{int16_t(x0), int16_t(y), int16_t(x1), int16_t(y + 1)}, color);
}
void VLine(HDC dc, COLORREF color, int x, int y0, int y1) {
  Fill(dc, RECT{int16_t(x), int16_t(y0), int16_t(x + 1), int16_t(y1)}, color);
}

// Light lines on the top and left, dark ones on the right and bottom, `lines` deep.
void Bevel(HDC dc, const RECT& r, COLORREF light, COLORREF dark, int lines) {
  // Each pass moves one pixel inwards. The dark lines start one pixel late, so the top right and
  // bottom left corners stay light: in a 10 by 10 square the first dark column runs from y = 1 to
  // 9 at x = 9. Swapping the two colours makes the edge look sunken.
  for (int i = 0; i < lines; ++i) {
    HLine(dc, light, r.left + i, r.right - i, r.top + i);
    VLine(dc, light, r.left + i, r.top + i, r.bottom - i);
    HLine(dc, dark, r.left + i + 1, r.right - i, r.bottom - 1 - i);
    VLine(dc, dark, r.right - 1 - i, r.top + i + 1, r.bottom - i);
  }
}

void Frame(HDC dc, const RECT& r, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  FrameRect(dc, &r, brush);
  DeleteObject(brush);
}

// A check box glyph in the square.
void DrawCheckGlyph(HDC dc, const RECT& box, const COLORREF* colors, uint16_t check, bool pressed) {
  // While held down the box has a flat black frame in place of the bevel. The tick is drawn either
  // way, and check states 1 and 2 look the same.
  if (pressed) {
    Frame(dc, box, RGB(0, 0, 0));
  } else {
    Bevel(dc, box, colors[ONXC_HIGHLIGHT], colors[ONXC_SHADOW], 1);
  }
  if (check == 0) return;
  // The tick is the pointer glyph of the colour previews, one pixel inside the box.
  RECT inside = box;
  InflateRect(&inside, -1, -1);
  DrawPointerGlyph(dc, inside, colors[ONXC_CHECK]);
}

void HalfCircle(HDC dc, const RECT& r, COLORREF color, bool upperLeft) {
  HPEN pen = CreatePen(PS_SOLID, 1, color);
  HGDIOBJ old = SelectObject(dc, pen);
  // Arc runs counterclockwise by default, so going from the top right corner to the bottom left
  // passes over the upper left half; exchanging the two points gives the lower right half.
  if (upperLeft) {
    Arc(dc, r.left, r.top, r.right, r.bottom, r.right, r.top, r.left, r.bottom);
  } else {
    Arc(dc, r.left, r.top, r.right, r.bottom, r.left, r.bottom, r.right, r.top);
  }
  SelectObject(dc, old);
  DeleteObject(pen);
}

// A radio button glyph in the square.
void DrawRadioGlyph(HDC dc, const RECT& box, const COLORREF* colors, COLORREF dot, uint16_t check,
                    bool pressed, bool disabled) {
  // Unchecked and not held, the circle is lit from the upper left like a raised bevel. Checked or
  // pressed, the two halves swap colours and it looks sunken.
  const bool raised = check == 0 && !pressed;
  HalfCircle(dc, box, raised ? colors[ONXC_HIGHLIGHT] : colors[ONXC_SHADOW], true);
  HalfCircle(dc, box, raised ? colors[ONXC_SHADOW] : colors[ONXC_HIGHLIGHT], false);
  // A checked button that is held down loses its dot until it is let up.
  if (check == 0 || pressed) return;
  RECT inner = box;
  // From the 13-pixel box (1, 1)-(14, 14) this leaves (4, 4)-(11, 11) for the dot.
  InflateRect(&inner, -3, -3);
  HPEN pen = CreatePen(PS_SOLID, 1, dot);
  // The outline has the dot colour in both cases; check state 2 differs by its black filling.
  HBRUSH brush = CreateSolidBrush(check == 1 ? dot : RGB(0, 0, 0));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  Ellipse(dc, inner.left, inner.top, inner.right, inner.bottom);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(brush);
  DeleteObject(pen);
  if (disabled) return;
  // A small highlight on the dot: the rectangle shrinks to (6, 6)-(9, 9), its middle is 7, and the
  // arc from top middle to left middle covers the upper left quarter.
  InflateRect(&inner, -2, -2);
  HPEN light = CreatePen(PS_SOLID, 1, colors[ONXC_HIGHLIGHT]);
  oldPen = SelectObject(dc, light);
  const int midX = (inner.left + inner.right) / 2, midY = (inner.top + inner.bottom) / 2;
  Arc(dc, inner.left, inner.top, inner.right, inner.bottom, midX, inner.top, inner.left, midY);
  SelectObject(dc, oldPen);
  DeleteObject(light);
}

// The check and radio glyphs, each on the face colour with the glyph in (1, 1)-(13, 13).
void RenderGlyphs(ButtonColorBlock& block) {
  HDC screen = GetDC(0);
  for (int set = 0; set < 2; ++set) {
    for (int i = 0; i < kOnxGlyphs; ++i) {
      HBITMAP bitmap = CreateCompatibleBitmap(screen, kGlyphSize, kGlyphSize);
      // A bitmap that cannot be made leaves its slot null, and PaintCheckOrRadio then draws that
      // glyph directly.
      if (!bitmap) continue;
      HGDIOBJ old = SelectObject(block.memory, bitmap);
      Fill(block.memory, RECT{0, 0, kGlyphSize, kGlyphSize}, block.colors[ONXC_FACE]);
      const RECT box{1, 1, 14, 14};
      const bool disabled = i == 6;
      // The inverse of OnxGlyphIndex, and the two must agree: slot 5 is 5 / 2 = 2, indeterminate,
      // with the low bit set for pressed. Slot 6 is the disabled glyph, drawn unchecked whatever
      // the button's check state.
      const uint16_t check = disabled ? 0 : uint16_t(i / 2);
      const bool pressed = !disabled && (i & 1);
      if (set == 0) {
        DrawCheckGlyph(block.memory, box, block.colors, check, pressed);
      } else {
        DrawRadioGlyph(block.memory, box, block.colors, block.colors[ONXC_RADIODOT], check, pressed,
                       disabled);
      }
      // The bitmap has to leave the memory DC here, since painting later selects it into another
      // DC and a bitmap fits in one at a time.
      SelectObject(block.memory, old);
      (set == 0 ? block.checkGlyphs : block.radioGlyphs)[i] = bitmap;
    }
  }
  ReleaseDC(0, screen);
}

// Handles are zeroed as they are deleted, so a second call finds nothing to free. The block's own
// memory remains the caller's to release.
void FreeBlockContents(ButtonColorBlock& block) {
  for (int i = 0; i < kOnxGlyphs; ++i) {
    if (block.checkGlyphs[i]) DeleteObject(block.checkGlyphs[i]);
    if (block.radioGlyphs[i]) DeleteObject(block.radioGlyphs[i]);
    block.checkGlyphs[i] = block.radioGlyphs[i] = 0;
  }
  if (block.memory) DeleteDC(block.memory);
  block.memory = 0;
}

// The block handle of the registered class, through a hidden window of it.
HGLOBAL ClassBlock(HINSTANCE instance) {
  // Class words are reached through a window, hence this short-lived one without WS_VISIBLE. It
  // passes through OnxButtonWndProc like a real button, including WM_CREATE and WM_DESTROY.
  HWND probe = CreateWindow(kOnxButtonClass, "", WS_POPUP, 0, 0, 1, 1, 0, 0, instance, nullptr);
  if (!probe) return 0;
  const HGLOBAL handle = HGLOBAL(GetClassWord(probe, 0));
  DestroyWindow(probe);
  return handle;
}

// --- Painting -------------------------------------------------------------------------------

int LineHeight(HDC dc) {
  // Measures the font now selected in the DC, so the window's font has to be selected before this
  // is called.
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  return tm.tmHeight + tm.tmExternalLeading;
}

RECT BaseRect(HWND hwnd) {
  RECT r;
  GetClientRect(hwnd, &r);
  // One pixel short of the client area, but at least 14 each way, so that a glyph square has room:
  // a client of 80 by 10 gives 79 by 14.
  r.right = int16_t(std::max<int>(r.right - 1, 14));
  r.bottom = int16_t(std::max<int>(r.bottom - 1, 14));
  return r;
}

void Text(HWND hwnd, char* text, int size) {
  // Emptied first, so a failed read shows no text. Longer captions are cut to size - 1 characters.
  text[0] = 0;
  GetWindowText(hwnd, text, size);
}

void PaintPush(HWND hwnd, HDC dc, const ButtonColorBlock& block, uint16_t state) {
  const RECT base = BaseRect(hwnd);
  const bool pressed = (state & ONX_PRESSED) != 0;
  // The bevel lies two pixels in and the black frame one pixel outside it: a base of (0, 0)-(79,
  // 23) gives a bevel of (2, 2)-(77, 21) and a frame of (1, 1)-(78, 22).
  RECT bevel = base;
  InflateRect(&bevel, -2, -2);
  const COLORREF light = block.colors[ONXC_HIGHLIGHT], dark = block.colors[ONXC_SHADOW];
  Bevel(dc, bevel, pressed ? dark : light, pressed ? light : dark, 2);
  RECT frame = bevel;
  InflateRect(&frame, 1, 1);
  Frame(dc, frame, RGB(0, 0, 0));
  char text[256];
  Text(hwnd, text, sizeof text);
  RECT r = base;
  InflateRect(&r, -5, -5);
  // The caption is drawn three times for the embossing: light one pixel up and left, dark one
  // pixel down and right, then the face in between. The offsets -1, +2 and -1 add up to zero, so
  // the face is centred. When pressed, light and dark swap.
  OffsetRect(&r, -1, -1);
  const UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, pressed ? dark : light);
  DrawText(dc, text, -1, &r, format);
  OffsetRect(&r, 2, 2);
  SetTextColor(dc, pressed ? light : dark);
  DrawText(dc, text, -1, &r, format);
  OffsetRect(&r, -1, -1);
  COLORREF face = RGB(0, 0, 0);
  // Disabled wins over focus; the style colour replaces black only on an enabled, focused button
  // that has one of the colour bits.
  if (!IsWindowEnabled(hwnd)) {
    face = RGB(0x80, 0x80, 0x80);
  } else if (state & ONX_FOCUS) {
    StyleColor(hwnd, face);
  }
  SetTextColor(dc, face);
  DrawText(dc, text, -1, &r, format);
}

void PaintCheckOrRadio(HWND hwnd, HDC dc, const ButtonColorBlock& block, uint16_t state) {
  const uint16_t type = TypeOf(hwnd);
  const bool radio = IsRadio(type);
  const bool leftText = (GetWindowLong(hwnd, GWL_STYLE) & BS_LEFTTEXT) != 0;
  const bool disabled = !IsWindowEnabled(hwnd);
  const RECT base = BaseRect(hwnd);
  const int b = LineHeight(dc);
  // The glyph square grows with the font but not below 14: a line height of 16 gives 5 * 16 / 6 =
  // 13, so 14, while 24 gives 20.
  const int g = std::max(14, 5 * b / 6);
  const int width = base.right - base.left, height = base.bottom - base.top;
  RECT square = base;
  // Where the button is smaller than the square in one direction, the square keeps the base extent
  // there and the glyph is centred on it.
  if (height >= g) {
    square.top = int16_t(base.top + (height - g) / 2);
    square.bottom = int16_t(square.top + g);
  }
  if (width >= g) {
    if (leftText) {
      square.left = int16_t(base.right - g);
    } else {
      square.right = int16_t(base.left + g);
    }
  }
  const uint16_t check = state & ONX_CHECKMASK;
  const bool pressed = (state & ONX_PRESSED) != 0;
  const int glyph = OnxGlyphIndex(state, disabled);
  COLORREF dot = block.colors[ONXC_RADIODOT];
  // A dot colour from the style overwrites the shared one in `dot`; otherwise the preset stays.
  const bool ownDot = radio && StyleColor(hwnd, dot);
  HBITMAP bitmap =
      ownDot && check ? HBITMAP(0) : (radio ? block.radioGlyphs : block.checkGlyphs)[glyph];
  // Centres the 15-pixel bitmap in the square: a square from 0 to 20 puts it at 2.
  const int gx = (square.left + square.right - kGlyphSize) / 2;
  const int gy = (square.top + square.bottom - kGlyphSize) / 2;
  if (bitmap) {
    // The target is itself the block's memory DC with the window's bitmap in it, so the glyph
    // needs a second DC as its source.
    HDC glyphs = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(glyphs, bitmap);
    BitBlt(dc, gx, gy, kGlyphSize, kGlyphSize, glyphs, 0, 0, SRCCOPY);
    SelectObject(glyphs, old);
    DeleteDC(glyphs);
  } else {
    // The same 13-pixel box, one pixel in, that RenderGlyphs uses, so direct and pre-drawn glyphs
    // land on the same pixels.
    const RECT box{int16_t(gx + 1), int16_t(gy + 1), int16_t(gx + 14), int16_t(gy + 14)};
    if (radio) {
      DrawRadioGlyph(dc, box, block.colors, dot, disabled ? 0 : check, pressed, disabled);
    } else {
      DrawCheckGlyph(dc, box, block.colors, disabled ? 0 : check, pressed);
    }
  }
  RECT text = base;
  // The label gets a strip of one line height, centred, if that leaves a spare pixel above and
  // below; otherwise it gets the full height less one pixel at each edge.
  if (height >= b + 2) {
    text.top = int16_t(base.top + (height - b) / 2);
    text.bottom = int16_t(text.top + b);
  } else {
    ++text.top;
    --text.bottom;
  }
  // Narrower than one line height there is no room for a label; the empty rectangle also
  // suppresses the focus frame below.
  if (width < b) {
    text.right = text.left;
  } else if (leftText) {
    text.right = int16_t(square.left - b / 2);
    text.left = int16_t(base.left + 2);
  } else {
    // Half a line height separates glyph and label: with a square ending at 14 and a line of 16
    // the text starts at 22.
    text.left = int16_t(square.right + b / 2);
    text.right = int16_t(base.right - 2);
  }
  char label[256];
  Text(hwnd, label, sizeof label);
  SetBkMode(dc, TRANSPARENT);
  // Radio labels use fixed black or grey; check box labels take theirs from the shared colours.
  if (radio) {
    SetTextColor(dc, disabled ? RGB(0x80, 0x80, 0x80) : RGB(0, 0, 0));
  } else {
    SetTextColor(dc, block.colors[disabled ? ONXC_DISABLEDTEXT : ONXC_TEXT]);
  }
  DrawText(dc, label, -1, &text, DT_SINGLELINE | DT_VCENTER | (leftText ? DT_RIGHT : DT_LEFT));
  if ((state & ONX_FOCUS) && text.right > text.left) {
    RECT focus = text;
    // The focus frame hugs the label's width, measured from the side the text is aligned to, and
    // is cut to the text area when the label is longer.
    const int extent = LOWORD(GetTextExtent(dc, label, int(std::strlen(label))));
    if (leftText) {
      focus.left = int16_t(std::max<int>(focus.left, focus.right - extent));
    } else {
      focus.right = int16_t(std::min<int>(focus.right, focus.left + extent));
    }
    InflateRect(&focus, 2, 2);
    DrawFocusRect(dc, &focus);
  }
}

void PaintGroup(HWND hwnd, HDC dc, const ButtonColorBlock& block) {
  const RECT base = BaseRect(hwnd);
  SetMapMode(dc, MM_TEXT);
  // The class uses CS_PARENTDC, whose DC may be clipped to the parent, and this type paints
  // straight to the screen, so it limits itself to its own rectangle.
  IntersectClipRect(dc, base.left, base.top, base.right, base.bottom);
  HGDIOBJ oldFont = 0;
  if (HFONT font = HFONT(GetWindowWord(hwnd, ONXW_FONT))) oldFont = SelectObject(dc, font);
  const COLORREF light = block.colors[ONXC_HIGHLIGHT], dark = block.colors[ONXC_SHADOW];
  // Dark comes first here, which makes the box look sunken.
  Bevel(dc, base, dark, light, 1);
  char text[80];
  Text(hwnd, text, sizeof text);
  if (text[0]) {
    const int b = LineHeight(dc);
    // For a line height of 16 the margin is 16 / 4 + 3 = 7, so the caption covers y = 7 to 23 and
    // the rule under it lies at 3 * 16 / 2 + 3 = 27 and 28.
    const int m = b / 4 + 3;
    RECT r = base;
    InflateRect(&r, -m, -m);
    r.bottom = int16_t(std::min<int>(r.bottom, r.top + b));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, block.colors[IsWindowEnabled(hwnd) ? ONXC_TEXT : ONXC_DISABLEDTEXT]);
    DrawText(dc, text, -1, &r, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
    const int y = 3 * b / 2 + 3;
    HLine(dc, light, m, base.right - m, y);
    HLine(dc, dark, m, base.right - m, y + 1);
  }
  if (oldFont) SelectObject(dc, oldFont);
}

void Paint(HWND hwnd) {
  PAINTSTRUCT ps;
  // Paired with EndPaint on all paths, even when nothing is drawn; without that the region would
  // stay invalid and WM_PAINT would keep coming.
  HDC dc = BeginPaint(hwnd, &ps);
  CBlock block(HGLOBAL(GetClassWord(hwnd, 0)));
  const uint16_t type = TypeOf(hwnd);
  const uint16_t state = State(hwnd);
  if (dc && block && type == kGroup) {
    PaintGroup(hwnd, dc, *block);
  } else if (dc && block && type == kUser) {
    // The parent draws this type in answer to the notification; code 2 follows while the button is
    // held down.
    Notify(hwnd, BN_PAINT);
    if (state & ONX_PRESSED) Notify(hwnd, 2);
  } else if (dc && block && block->memory) {
    HBITMAP offscreen = HBITMAP(GetWindowWord(hwnd, ONXW_BITMAP));
    if (offscreen) {
      HDC memory = block->memory;
      // Until the two restores below, the shared memory DC belongs to this window. Leaving the
      // bitmap selected would get in the way of the next window's paint and of deleting it in
      // MakeOffscreen.
      HGDIOBJ oldBitmap = SelectObject(memory, offscreen);
      HGDIOBJ oldFont = 0;
      if (HFONT font = HFONT(GetWindowWord(hwnd, ONXW_FONT))) oldFont = SelectObject(memory, font);
      RECT client;
      GetClientRect(hwnd, &client);
      Fill(memory, client, block->colors[ONXC_FACE]);
      if (type == kPush || type == kDefPush) {
        PaintPush(hwnd, memory, *block, state);
      } else {
        PaintCheckOrRadio(hwnd, memory, *block, state);
      }
      BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
      if (oldFont) SelectObject(memory, oldFont);
      SelectObject(memory, oldBitmap);
    }
  }
  EndPaint(hwnd, &ps);
}

// --- Input ----------------------------------------------------------------------------------

void MakeOffscreen(HWND hwnd) {
  // The old size is of no use any more. The word is zero on a new window, so WM_CREATE has nothing
  // to delete here.
  if (HBITMAP old = HBITMAP(GetWindowWord(hwnd, ONXW_BITMAP))) DeleteObject(old);
  RECT r;
  GetClientRect(hwnd, &r);
  HDC screen = GetDC(0);
  // Made from the screen DC, because a fresh memory DC would give a monochrome bitmap. A client
  // area of zero size is raised to 1 by 1; if creation fails, zero is stored and Paint skips the
  // drawing.
  HBITMAP bitmap =
      CreateCompatibleBitmap(screen, std::max<int>(r.right, 1), std::max<int>(r.bottom, 1));
  ReleaseDC(0, screen);
  SetWindowWord(hwnd, ONXW_BITMAP, WORD(bitmap));
}

void SetPressed(HWND hwnd, bool on) {
  const uint16_t state = State(hwnd);
  // Without a change there is neither repaint nor notification, so a repeating Space key or mouse
  // moves within the button cost nothing.
  if (bool(state & ONX_PRESSED) == on) return;
  SetStateWord(hwnd, on ? uint16_t(state | ONX_PRESSED) : uint16_t(state & ~ONX_PRESSED));
  RepaintNow(hwnd);
  // Sent after the repaint and last, since the parent's handler may do anything to the window: 2
  // for going down, 3 for coming up.
  if (TypeOf(hwnd) == kUser) Notify(hwnd, on ? 2 : 3);
}

void SetCheck(HWND hwnd, WPARAM value) {
  const uint16_t type = TypeOf(hwnd);
  uint16_t check = uint16_t(value);
  if (IsRadio(type)) {
    const LONG style = GetWindowLong(hwnd, GWL_STYLE);
    // The Tab key stops at the checked radio button of a group. This comes before the test for an
    // unchanged state, so the style is brought in line even then.
    SetWindowLong(hwnd, GWL_STYLE, check ? (style | WS_TABSTOP) : (style & ~WS_TABSTOP));
  }
  if (type == kThreeState || type == kAutoThreeState) {
    // Three-state types keep 0 to 2 and cut larger values to 2; for the others every nonzero value
    // counts as 1.
    check = std::min<uint16_t>(check, 2);
  } else {
    check = check ? 1 : 0;
  }
  const uint16_t state = State(hwnd);
  if ((state & ONX_CHECKMASK) == check) return;
  SetStateWord(hwnd, uint16_t((state & ~ONX_CHECKMASK) | check));
  RepaintNow(hwnd);
}

bool Inside(HWND hwnd, LPARAM point) {
  RECT r;
  GetClientRect(hwnd, &r);
  // The casts restore the sign: with the mouse captured, a point left of the window arrives as
  // 0xFFFB and means -5.
  const POINT p{int16_t(LOWORD(point)), int16_t(HIWORD(point))};
  return PtInRect(&r, p) != 0;
}

// Changes the state word itself, so a caller holding an earlier copy must read it again
// afterwards. A Space press has no capture and passes through untouched.
void EndCapture(HWND hwnd) {
  const uint16_t state = State(hwnd);
  if (state & ONX_CAPTURED) {
    SetStateWord(hwnd, uint16_t(state & ~(ONX_CAPTURED | ONX_MOUSE)));
    ReleaseCapture();
  }
}

// An automatic radio button checks itself and clears the others of its group.
void CheckInGroup(HWND hwnd) {
  SetCheck(hwnd, 1);
  HWND dialog = GetParent(hwnd);
  if (!dialog) return;
  // Walks the dialog group round until it is back at this button or finds nothing. Controls that
  // do not answer as radio buttons are passed over; plain radio buttons are cleared as well as
  // automatic ones.
  for (HWND other = GetNextDlgGroupItem(dialog, hwnd, FALSE); other && other != hwnd;
       other = GetNextDlgGroupItem(dialog, other, FALSE)) {
    if (SendMessage(other, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)
      SendMessage(other, BM_SETCHECK, 0, 0);
  }
}

void Release(HWND hwnd) {
  uint16_t state = State(hwnd);
  // Taken before the word is changed: if the mouse was let go outside, SetPressed had already
  // raised the button, and the press ends without a click.
  const bool wasPressed = (state & ONX_PRESSED) != 0;
  SetStateWord(hwnd, uint16_t(state & ~ONX_INCLICK));
  EndCapture(hwnd);
  if (!wasPressed) return;
  SetPressed(hwnd, false);
  const uint16_t type = TypeOf(hwnd);
  if (type == kGroup) return;
  // Read afresh, because raising the button may have notified the parent, which can change the
  // check state.
  const uint16_t check = State(hwnd) & ONX_CHECKMASK;
  if (type == kAutoCheck) SetCheck(hwnd, check ? 0 : 1);
  // Cycles 0, 1, 2 and back to 0: from 2, (2 + 1) % 3 is 0.
  if (type == kAutoThreeState) SetCheck(hwnd, (check + 1) % 3);
  if (type == kAutoRadio) CheckInGroup(hwnd);
  // The parent hears of every click, of automatic styles too, as of the system's buttons.
  if (IsWindow(hwnd)) Notify(hwnd, BN_CLICKED);
}

void ButtonDown(HWND hwnd, LPARAM point) {
  uint16_t state = uint16_t(State(hwnd) | ONX_MOUSE);
  const bool captured = (state & ONX_CAPTURED) != 0;
  // The click bit must be in the word before SetFocus below, because WM_SETFOCUS on an unchecked
  // radio button reports a click unless it is set; the parent would otherwise hear two.
  if (!captured) state |= ONX_CAPTURED | ONX_INCLICK;
  SetStateWord(hwnd, state);
  if (!captured) SetCapture(hwnd);
  SetFocus(hwnd);
  if (Inside(hwnd, point)) SetPressed(hwnd, true);
}

// Dialogs use these answers for default-button and arrow-key handling, and CheckInGroup uses the
// radio bit to find the members of a group.
LRESULT DialogCode(HWND hwnd) {
  switch (TypeOf(hwnd)) {
    case kPush:
      return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case kDefPush:
      return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case kRadio:
    case kAutoRadio:
      return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case kGroup:
      return DLGC_STATIC;
    default:
      return DLGC_BUTTON;
  }
}

}  // namespace

int OnxGlyphIndex(uint16_t state, bool disabled) {
  if (disabled) return 6;
  // State 0x06, indeterminate and pressed, gives 2 * 2 + 1 = 5. The minimum maps the unused check
  // value 3 to 2, so the result cannot run into the disabled slot.
  return std::min(2, int(state & ONX_CHECKMASK)) * 2 + ((state & ONX_PRESSED) ? 1 : 0);
}

int RegisterOnxBtn(HINSTANCE instance, bool global) {
  WNDCLASS had{};
  // A class that is already there gets one more reference, and no second block is made.
  if (GetClassInfo(instance, kOnxButtonClass, &had)) {
    if (const HGLOBAL handle = ClassBlock(instance)) {
      CBlock block(handle);
      if (block) ++block->references;
    }
    return 1;
  }
  const HGLOBAL handle =
      GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_SHARE, sizeof(ButtonColorBlock));
  if (!handle) return 0;
  bool distinct = false;
  {
    CBlock block(handle);
    if (!block) {
      // The lock failed, so the guard holds no pointer and its destructor leaves the freed handle
      // alone.
      GlobalFree(handle);
      return 0;
    }
    HDC screen = GetDC(0);
    static constexpr COLORREF kWanted[ONXC_COUNT] = {
        RGB(255, 255, 255), RGB(0xC0, 0xC0, 0xC0), RGB(0x55, 0x55, 0x55), RGB(0, 0, 0),
        RGB(0, 255, 0),     RGB(0, 0, 0),          RGB(0x80, 0x80, 0x80)};
    // The colours are stored as the display can show them, so the comparison below works on what
    // would be seen.
    for (int i = 0; i < ONXC_COUNT; ++i) block->colors[i] = GetNearestColor(screen, kWanted[i]);
    block->memory = CreateCompatibleDC(screen);
    ReleaseDC(0, screen);
    if (block->memory) {
      SetMapMode(block->memory, MM_TEXT);
      SetWindowOrg(block->memory, 0, 0);
      SetViewportOrg(block->memory, 0, 0);
    }
    block->references = 1;
    const COLORREF* c = block->colors;
    // Face, highlight and shadow must differ pairwise for a bevel to show. With just black and
    // white available, two of the three have to coincide and the test fails.
    distinct = c[ONXC_FACE] != c[ONXC_HIGHLIGHT] && c[ONXC_SHADOW] != c[ONXC_HIGHLIGHT] &&
               c[ONXC_FACE] != c[ONXC_SHADOW];
    if (!distinct) FreeBlockContents(*block);
  }
  if (!distinct) {
    // The display cannot show the look: the system's buttons under the class's name.
    GlobalFree(handle);
    WNDCLASS button{};
    if (!GetClassInfo(0, "BUTTON", &button)) return 0;
    button.hInstance = instance;
    button.lpszClassName = kOnxButtonClass;
    if (global) button.style |= CS_GLOBALCLASS;
    return RegisterClass(&button) != 0;
  }
  WNDCLASS wc{};
  wc.style = CS_PARENTDC | CS_DBLCLKS | (global ? CS_GLOBALCLASS : 0);
  wc.lpfnWndProc = &OnxButtonWndProc;
  // Two bytes of class data hold the global handle of the shared block.
  wc.cbClsExtra = 2;
  wc.cbWndExtra = kOnxButtonExtra;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.hbrBackground = HBRUSH(6);
  wc.lpszClassName = kOnxButtonClass;
  if (!RegisterClass(&wc)) {
    CBlock block(handle);
    if (block) FreeBlockContents(*block);
    GlobalFree(handle);
    return 0;
  }
  // Created while the class word is still zero: WM_CREATE is let through by the window procedure,
  // and the window then serves to store the handle.
  HWND probe = CreateWindow(kOnxButtonClass, "", WS_POPUP, 0, 0, 1, 1, 0, 0, instance, nullptr);
  {
    CBlock block(handle);
    if (block) RenderGlyphs(*block);
  }
  if (probe) {
    // Set after the glyphs are made, so a window that sees the handle also finds them. If no probe
    // could be created the word stays zero and the buttons behave as plain windows.
    SetClassWord(probe, 0, WORD(handle));
    DestroyWindow(probe);
  }
  return 1;
}

void UnregisterOnxBtn(HINSTANCE instance) {
  WNDCLASS had{};
  if (!GetClassInfo(instance, kOnxButtonClass, &had)) return;
  const HGLOBAL handle = ClassBlock(instance);
  if (handle) {
    bool last = false;
    {
      CBlock block(handle);
      if (block) {
        // The count stops at zero. The contents are freed under the lock, the block itself after
        // the scope has unlocked it.
        if (block->references > 0) --block->references;
        last = block->references == 0;
        if (last) FreeBlockContents(*block);
      }
    }
    // Other users remain, so class and block stay registered.
    if (!last) return;
    GlobalFree(handle);
  }
  // Windows does not unregister a class that still has windows, so the last user destroys its
  // buttons before this call.
  UnregisterClass(kOnxButtonClass, instance);
}

LRESULT CALLBACK OnxButtonWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Without the shared block (the probe window before the block is set, a failed
  // allocation) the window is a plain one.
  if (!GetClassWord(hwnd, 0) && msg != WM_CREATE && msg != WM_DESTROY)
    return DefWindowProc(hwnd, msg, wParam, lParam);
  switch (msg) {
    case WM_CREATE:
      SetStateWord(hwnd, 0);
      MakeOffscreen(hwnd);
      return 0;
    case WM_SIZE:
      MakeOffscreen(hwnd);
      break;
    case WM_DESTROY:
      if (HBITMAP bitmap = HBITMAP(GetWindowWord(hwnd, ONXW_BITMAP))) DeleteObject(bitmap);
      SetWindowWord(hwnd, ONXW_BITMAP, 0);
      break;
    case WM_PAINT:
      Paint(hwnd);
      return 0;
    case WM_ERASEBKGND:
      // Reports the background as done; Paint fills the whole bitmap itself, and inside a group
      // box the parent's pixels stay.
      return 1;
    case WM_GETDLGCODE:
      return DialogCode(hwnd);
    case WM_NCHITTEST:
      // Mouse clicks go through a group box to what lies beneath it.
      if (TypeOf(hwnd) == kGroup) return HTTRANSPARENT;
      break;
    case WM_SETFONT:
      // Just the handle is kept; the font stays the sender's and must live as long as the button
      // uses it.
      SetWindowWord(hwnd, ONXW_FONT, WORD(wParam));
      if (lParam) RepaintNow(hwnd);
      return 0;
    case WM_GETFONT:
      return LRESULT(GetWindowWord(hwnd, ONXW_FONT));
    case WM_SETTEXT: {
      // The default procedure stores the text first, as painting reads it back with GetWindowText.
      const LRESULT result = DefWindowProc(hwnd, msg, wParam, lParam);
      RepaintNow(hwnd);
      return result;
    }
    case WM_ENABLE:
      RepaintNow(hwnd);
      return 0;
    case BM_GETCHECK:
      return State(hwnd) & ONX_CHECKMASK;
    case BM_SETCHECK:
      SetCheck(hwnd, wParam);
      return 0;
    case BM_GETSTATE:
      return State(hwnd);
    case BM_SETSTATE:
      SetPressed(hwnd, wParam != 0);
      return 0;
    case BM_SETSTYLE: {
      const LONG style = GetWindowLong(hwnd, GWL_STYLE);
      const bool typeChanged = (style & 0x0F) != LONG(wParam & 0x0F);
      // Replaces the low word, which holds the button style, and keeps the window flags above it:
      // 0x50010002 with wParam 3 becomes 0x50010003.
      SetWindowLong(hwnd, GWL_STYLE, LONG((DWORD(style) & 0xFFFF0000u) | LOWORD(wParam)));
      if (lParam || typeChanged) RepaintNow(hwnd);
      return 0;
    }
    case ONXM_CLICK:
      // A zero lParam is the point (0, 0), inside a client area that is not empty, so the button
      // goes down and the second message completes the click.
      SendMessage(hwnd, WM_LBUTTONDOWN, 0, 0);
      SendMessage(hwnd, WM_LBUTTONUP, 0, 0);
      return 0;
    case WM_LBUTTONDBLCLK: {
      const uint16_t type = TypeOf(hwnd);
      // These two types report the double click; for the others the second press counts as an
      // ordinary one, so fast clicking is not lost.
      if (type == kUser || type == kRadio) {
        Notify(hwnd, BN_DOUBLECLICKED);
        return 0;
      }
      ButtonDown(hwnd, lParam);
      return 0;
    }
    case WM_LBUTTONDOWN:
      ButtonDown(hwnd, lParam);
      return 0;
    case WM_MOUSEMOVE:
      // With the capture held, leaving the button raises it and coming back presses it again.
      if (State(hwnd) & ONX_CAPTURED) SetPressed(hwnd, Inside(hwnd, lParam));
      return 0;
    case WM_LBUTTONUP:
      if (State(hwnd) & ONX_MOUSE) Release(hwnd);
      return 0;
    case WM_KEYDOWN: {
      const uint16_t state = State(hwnd);
      if (wParam == VK_SPACE) {
        // Space is ignored while the mouse holds the button.
        if (!(state & ONX_MOUSE)) {
          SetStateWord(hwnd, uint16_t(state | ONX_INCLICK));
          SetPressed(hwnd, true);
        }
        return 0;
      }
      // Any other key during a press lets the button up without a click.
      if (state & (ONX_INCLICK | ONX_CAPTURED)) {
        EndCapture(hwnd);
        // EndCapture has just changed the word, so it is read again; writing back the earlier copy
        // would restore the capture bits.
        SetStateWord(hwnd, uint16_t(State(hwnd) & ~ONX_INCLICK));
        SetPressed(hwnd, false);
      }
      break;
    }
    case WM_KEYUP:
      if (wParam == VK_SPACE) {
        // Completes a press begun with Space; one held by the mouse waits for the mouse button.
        if ((State(hwnd) & ONX_INCLICK) && !(State(hwnd) & ONX_MOUSE)) Release(hwnd);
        return 0;
      }
      break;
    case WM_SYSKEYUP:
      if (State(hwnd) & (ONX_INCLICK | ONX_CAPTURED)) Release(hwnd);
      break;
    case WM_SETFOCUS: {
      const uint16_t state = uint16_t(State(hwnd) | ONX_FOCUS);
      SetStateWord(hwnd, state);
      RepaintNow(hwnd);
      // Reaching an unchecked radio button with the keyboard counts as choosing it.
      if (IsRadio(TypeOf(hwnd)) && !(state & ONX_INCLICK) && !(state & ONX_CHECKMASK))
        Notify(hwnd, BN_CLICKED);
      return 0;
    }
    case WM_KILLFOCUS:
      if (State(hwnd) & ONX_CAPTURED) {
        // Losing the focus cancels a mouse press: the button is raised without a click.
        EndCapture(hwnd);
        SetStateWord(hwnd, uint16_t(State(hwnd) & ~ONX_INCLICK));
        SetPressed(hwnd, false);
      }
      SetStateWord(hwnd, uint16_t(State(hwnd) & ~ONX_FOCUS));
      RepaintNow(hwnd);
      return 0;
    default:
      break;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace chrome
