// The "button" and "static" classes, and the table of the platform's classes.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/user/controls.h"
#include "platform/user/ctlutil.h"
#include "platform/user/internal.h"
#include "platform/user/nonclient.h"
#include "win/font.h"
#include "win/gdi.h"

namespace platform::user {

// Paints and runs the button and static controls, each class through one window procedure that
// keeps its state in the window's control data. Input changes that state by sending BM_ messages
// to the control itself, and painting reads it back later. A finished click changes the check mark
// where the kind does so by itself, and then tells the parent. Colours are asked of the parent, or
// of the owner for a window directly on the desktop, with the default when the answer is zero.
// Sent messages can destroy the window, so several steps look the handle up again before going on.
HBRUSH CtlColor(Window* w, HDC dc, UINT type) {
  Window* p = w->parent;
  HWND target = (p && p != Desktop()) ? p->handle : w->owner;
  LRESULT r = 0;
  if (Window* t = Win(target)) r = Send(t, WM_CTLCOLOR, dc, MAKELPARAM(w->handle, type));
  if (!r) r = DefCtlColor(dc, type);
  return HBRUSH(r);
}

// Sends WM_COMMAND with the control's id, and the handle and code packed in lParam. A control
// without a parent, or directly on the desktop, notifies nobody.
void Notify(Window* w, UINT code) {
  Window* p = w->parent;
  if (!p || p == Desktop()) return;
  Send(p, WM_COMMAND, WPARAM(w->id), MAKELPARAM(w->handle, code));
}

HFONT ControlFont(Window* w) {
  return w->font ? w->font : SystemFont();
}

void Redraw(Window* w) {
  InvalidateWin(w, nullptr, true, false);
}

// Text with its '&' mnemonic underlined, the way controls draw their labels.
void DrawLabel(HDC dc, const std::string& text, RECT r, UINT format) {
  DrawText(dc, text.c_str(), int(text.size()), &r, format);
}

namespace {

struct ButtonData : ControlData {
  // 0 is unchecked, 1 checked and 2 the grey third state, which BM_SETCHECK lets through for the
  // 3-state kinds alone.
  UINT check = 0;
  // The pressed look, set through BM_SETSTATE by the mouse, the space bar or the owner.
  bool highlight = false;
  bool focus = false;
  // A mouse press began here and has not ended; the button holds the capture meanwhile.
  bool tracking = false;
  // The space bar holds the button down.
  bool keyHeld = false;
};

// Creates the state on first use. The cast relies on the control data of a button window being
// made here and nowhere else.
ButtonData* Data(Window* w) {
  if (!w->control) w->control = std::make_unique<ButtonData>();
  return static_cast<ButtonData*>(w->control.get());
}

// The kind is the low four bits of the style. BM_SETSTYLE can change it while the window lives, so
// it is read anew for each message.
UINT Kind(const Window* w) {
  return UINT(w->style & 0x0F);
}

bool IsRadio(UINT k) {
  return k == BS_RADIOBUTTON || k == BS_AUTORADIOBUTTON;
}
bool IsCheck(UINT k) {
  return k == BS_CHECKBOX || k == BS_AUTOCHECKBOX || k == BS_3STATE || k == BS_AUTO3STATE;
}
bool IsPush(UINT k) {
  return k == BS_PUSHBUTTON || k == BS_DEFPUSHBUTTON || k == BS_USERBUTTON;
}

// A push button clicked takes the thick default border from the sibling that shows it, as
// moving the focus there with the keyboard does; where none shows it, none is added.
void TakeDefaultLook(Window* w) {
  if (!w->parent) return;
  // Handles are collected first, because the messages sent below can change the list of children
  // or destroy some of them.
  std::vector<HWND> siblings;
  for (const Window* c : w->parent->children) {
    if (c != w) siblings.push_back(c->handle);
  }
  bool moved = false;
  for (const HWND c : siblings) {
    if (!(SendMessage(c, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON)) continue;
    SendMessage(c, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    moved = true;
  }
  // A button that already has the default style needs no message; one of another kind never takes
  // it.
  if (moved && Win(w->handle) && (w->style & 0x0F) == BS_PUSHBUTTON) {
    SendMessage(w->handle, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  }
}

void UncheckGroupSiblings(Window* w) {
  // The auto radio buttons of the group, from the WS_GROUP item before w to
  // the next one.
  Window* p = w->parent;
  if (!p) return;
  auto& sib = p->children;
  auto it = std::find(sib.begin(), sib.end(), w);
  if (it == sib.end()) return;
  // For the siblings A (WS_GROUP), B, C, D (WS_GROUP) and w = C, the walk back stops at A, and the
  // loop then clears A and B and ends at D. Without a WS_GROUP before w the group begins at the
  // first child.
  auto start = it;
  while (start != sib.begin() && !((*start)->style & WS_GROUP)) --start;
  for (auto s = start; s != sib.end(); ++s) {
    if (s != start && ((*s)->style & WS_GROUP)) break;
    // Plain radio buttons are left alone, since their owner manages their marks.
    if (*s != w && Kind(*s) == BS_AUTORADIOBUTTON && (*s)->cls == w->cls)
      Send(*s, BM_SETCHECK, 0, 0);
  }
}

void Click(Window* w) {
  HWND hwnd = w->handle;
  UINT k = Kind(w);
  ButtonData* d = Data(w);
  // The automatic kinds alone change their own mark. For the others the parent decides when it
  // gets BN_CLICKED.
  switch (k) {
    case BS_AUTOCHECKBOX:
      Send(w, BM_SETCHECK, d->check ? 0 : 1, 0);
      break;
    case BS_AUTO3STATE:
      // The states go round: 0, 1, 2 and back to 0.
      Send(w, BM_SETCHECK, (d->check + 1) % 3, 0);
      break;
    case BS_AUTORADIOBUTTON:
      Send(w, BM_SETCHECK, 1, 0);
      UncheckGroupSiblings(w);
      break;
    default:
      break;
  }
  // The parent hears of the click after the marks have changed, so it can read the new state. The
  // handle is checked because the messages above may have destroyed the window.
  if (Win(hwnd)) Notify(w, BN_CLICKED);
}

// Draws the whole button from its state in one of four ways: by the owner, as a push button, as a
// group box, or as a mark with text beside it. The font selected at the start is put back on both
// ways out.
void PaintButton(Window* w, HDC dc) {
  ButtonData* d = Data(w);
  RECT rc;
  GetClientRect(w->handle, &rc);
  UINT k = Kind(w);
  bool enabled = IsEnabledWin(w);
  HGDIOBJ oldFont = SelectObject(dc, ControlFont(w));
  if (k == BS_OWNERDRAW) {
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = w->id;
    dis.itemAction = ODA_DRAWENTIRE;
    // The owner gets the state as flags: a pressed and disabled button has ODS_SELECTED and
    // ODS_DISABLED together.
    dis.itemState = UINT((d->highlight ? ODS_SELECTED : 0) | (enabled ? 0 : ODS_DISABLED) |
                         (d->focus ? ODS_FOCUS : 0));
    dis.hwndItem = w->handle;
    dis.hDC = dc;
    dis.rcItem = rc;
    if (w->parent) Send(w->parent, WM_DRAWITEM, WPARAM(w->id), LPARAM(&dis));
    SelectObject(dc, oldFont);
    return;
  }
  DWORD textColor = enabled ? SysColor(COLOR_BTNTEXT) : SysColor(COLOR_GRAYTEXT);
  if (IsPush(k)) {
    // The parent is asked, but its brush is not used: a push button is filled with system colours,
    // and its text colour is set again below.
    CtlColor(w, dc, CTLCOLOR_BTN);
    DWORD frame = SysColor(COLOR_WINDOWFRAME);
    FillColor(dc, rc, SysColor(COLOR_WINDOW));
    RECT outer = rc;
    FrameColor(dc, outer, frame);
    // The default button has a second frame inside the first, so its face is smaller. In a 60 x 20
    // button the face is (2, 2, 58, 18) instead of (1, 1, 59, 19).
    if (k == BS_DEFPUSHBUTTON) {
      InflateRect(&outer, -1, -1);
      FrameColor(dc, outer, frame);
    }
    RECT face = outer;
    InflateRect(&face, -1, -1);
    Draw3DBox(dc, face, d->highlight);
    RECT text = face;
    // The label moves one pixel right and down with the pressed face.
    if (d->highlight) OffsetRect(&text, 1, 1);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, textColor);
    DrawLabel(dc, w->text, text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (d->focus) {
      RECT f = face;
      InflateRect(&f, -3, -3);
      DrawFocusRect(dc, &f);
    }
  } else if (k == BS_GROUPBOX) {
    HBRUSH b = CtlColor(w, dc, CTLCOLOR_BTN);
    (void)b;
    SIZE ext{0, 0};
    GetTextExtentPoint(dc, "X", 1, &ext);
    // The top edge of the frame runs through the middle of the caption's line: with a text height
    // of 16 it lies 8 pixels down.
    int mid = ext.cy / 2;
    RECT box{rc.left, int16_t(rc.top + mid), rc.right, rc.bottom};
    FrameColor(dc, box, SysColor(COLOR_WINDOWFRAME));
    if (!w->text.empty()) {
      RECT t{int16_t(rc.left + 8), rc.top, int16_t(rc.right - 8), int16_t(rc.top + ext.cy)};
      RECT calc = t;
      DrawText(dc, w->text.c_str(), int(w->text.size()), &calc, DT_SINGLELINE | DT_CALCRECT);
      // The measured text is widened by a pixel on each side, but not beyond the caption's own
      // limit. Filling it wipes out the frame line behind the caption, so this must come after the
      // frame and before the text.
      calc.left = int16_t(calc.left - 1);
      calc.right = int16_t(std::min<int>(calc.right + 1, t.right));
      FillWithBrush(dc, calc, b);
      SetBkMode(dc, TRANSPARENT);
      // The parent's WM_CTLCOLOR answer chose the text colour.
      if (!enabled) SetTextColor(dc, textColor);
      DrawLabel(dc, w->text, t, DT_LEFT | DT_SINGLELINE);
    }
  } else {
    HBRUSH b = CtlColor(w, dc, CTLCOLOR_BTN);
    FillWithBrush(dc, rc, b);
    SIZE ext{0, 0};
    GetTextExtentPoint(dc, "X", 1, &ext);
    int box = 12;
    bool leftText = (w->style & BS_LEFTTEXT) != 0;
    // The box is centred in the height: in a control 20 high it runs from 4 to 16.
    int top = rc.top + (rc.bottom - rc.top - box) / 2;
    int left = leftText ? rc.right - box : rc.left;
    RECT br{int16_t(left), int16_t(top), int16_t(left + box), int16_t(top + box)};
    DWORD ink = SysColor(COLOR_WINDOWFRAME);
    if (IsRadio(k)) {
      HBRUSH white = HBRUSH(GetStockObject(WHITE_BRUSH));
      HGDIOBJ ob = SelectObject(dc, white);
      HGDIOBJ op = SelectObject(dc, GetStockObject(BLACK_PEN));
      Ellipse(dc, br.left, br.top, br.right, br.bottom);
      // The dot is a second, black ellipse, 3 pixels inside the circle.
      if (d->check) {
        SelectObject(dc, GetStockObject(BLACK_BRUSH));
        Ellipse(dc, br.left + 3, br.top + 3, br.right - 3, br.bottom - 3);
      }
      SelectObject(dc, ob);
      SelectObject(dc, op);
    } else {
      FillColor(dc, br, d->check == 2 ? SysColor(COLOR_BTNFACE) : SysColor(COLOR_WINDOW));
      FrameColor(dc, br, ink);
      // State 2 gets the cross as well, and the grey filling above tells it from state 1.
      if (d->check) {
        HGDIOBJ op = SelectObject(dc, GetStockObject(BLACK_PEN));
        MoveTo(dc, br.left, br.top);
        // LineTo leaves out its end point, so both strokes aim one pixel past the corner they
        // should reach.
        LineTo(dc, br.right, br.bottom);
        MoveTo(dc, br.right - 1, br.top);
        LineTo(dc, br.left - 1, br.bottom);
        SelectObject(dc, op);
      }
    }
    // While pressed, a second frame inside the first makes the border look thicker.
    if (d->highlight) {
      RECT inner = br;
      InflateRect(&inner, -1, -1);
      FrameColor(dc, inner, ink);
    }
    RECT t = rc;
    if (leftText)
      t.right = int16_t(br.left - 4);
    else
      t.left = int16_t(br.right + 4);
    SetBkMode(dc, TRANSPARENT);
    // This must follow CtlColor, which let the parent set the text colour; grey wins for a
    // disabled control.
    if (!enabled) SetTextColor(dc, textColor);
    DrawLabel(dc, w->text, t, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    if (d->focus && !w->text.empty()) {
      RECT calc = t;
      DrawText(dc, w->text.c_str(), int(w->text.size()), &calc, DT_SINGLELINE | DT_CALCRECT);
      int h = calc.bottom - calc.top;
      // DT_CALCRECT measures from the top of the rectangle, so the focus frame is centred by hand
      // to match DT_VCENTER. Text 16 high in 20 starts 2 pixels down.
      calc.top = int16_t(t.top + (t.bottom - t.top - h) / 2);
      calc.bottom = int16_t(calc.top + h);
      InflateRect(&calc, 1, 1);
      DrawFocusRect(dc, &calc);
    }
  }
  SelectObject(dc, oldFont);
}

}  // namespace

// Turns mouse and keyboard input into state changes and clicks. A press sets the pressed look,
// moving in and out switches it, and the release counts as a click when the look is still on.
LRESULT CALLBACK ButtonProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  Window* w = Win(hwnd);
  if (!w) return 0;
  ButtonData* d = Data(w);
  UINT k = Kind(w);
  switch (msg) {
    case WM_GETDLGCODE:
      if (k == BS_GROUPBOX) return DLGC_STATIC;
      if (k == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
      if (IsPush(k)) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
      if (IsRadio(k)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
      return DLGC_BUTTON;
    case WM_NCHITTEST:
      // Mouse input passes through a group box to the controls it surrounds.
      if (k == BS_GROUPBOX) return HTTRANSPARENT;
      return DefProc(w, msg, wp, lp);
    case BM_GETCHECK:
      return IsRadio(k) || IsCheck(k) ? d->check : 0;
    case BM_SETCHECK: {
      UINT v = wp;
      // Values out of range become 1, and so does 2 for a kind without a third state.
      if (v > 2 || (v == 2 && k != BS_3STATE && k != BS_AUTO3STATE)) v = 1;
      if (!IsRadio(k) && !IsCheck(k)) return 0;
      if (d->check != v) {
        d->check = v;
        Redraw(w);
      }
      // A checked radio button becomes a tab stop, as on Windows.
      if (IsRadio(k)) {
        if (v)
          w->style |= WS_TABSTOP;
        else
          w->style &= ~DWORD(WS_TABSTOP);
      }
      return 0;
    }
    case BM_GETSTATE:
      // The mark is in the low two bits, pressed is 4 and focus 8: checked, pressed and focused
      // gives 1 + 4 + 8 = 13.
      return LRESULT(d->check | (d->highlight ? 0x4 : 0) | (d->focus ? 0x8 : 0));
    case BM_SETSTATE:
      if (d->highlight != (wp != 0)) {
        d->highlight = wp != 0;
        Redraw(w);
      }
      return 0;
    case BM_SETSTYLE:
      // Just the kind is replaced; the other style bits, such as BS_LEFTTEXT, stay.
      w->style = (w->style & ~DWORD(0x0F)) | (wp & 0x0F);
      if (LOWORD(lp)) Redraw(w);
      return 0;
    case WM_LBUTTONDBLCLK:
      // These kinds report a double click to the parent. For the rest the second press counts as
      // an ordinary one, so that quick clicking loses none.
      if (IsRadio(k) || k == BS_OWNERDRAW || k == BS_USERBUTTON) {
        Notify(w, BN_DOUBLECLICKED);
        return 0;
      }
      [[fallthrough]];
    case WM_LBUTTONDOWN: {
      if (k == BS_GROUPBOX) return 0;
      SetCapture(hwnd);
      if (!Win(hwnd)) return 0;
      // The old focus is read before it moves, because the default border is taken over just when
      // the focus comes from elsewhere.
      const HWND before = GetFocus();
      SetFocus(hwnd);
      if (!Win(hwnd)) return 0;
      if ((k == BS_PUSHBUTTON || k == BS_DEFPUSHBUTTON) && before != hwnd) TakeDefaultLook(w);
      d->tracking = true;
      Send(w, BM_SETSTATE, 1, 0);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (d->tracking) {
        RECT rc;
        GetClientRect(hwnd, &rc);
        // With the mouse captured the pointer can be left of or above the button. The signed casts
        // keep such coordinates negative, so that they count as outside.
        POINT pt{int16_t(LOWORD(lp)), int16_t(HIWORD(lp))};
        Send(w, BM_SETSTATE, PtInRect(&rc, pt) ? 1 : 0, 0);
      }
      return 0;
    case WM_LBUTTONUP:
      if (d->tracking) {
        d->tracking = false;
        // The look is read before BM_SETSTATE clears it: it tells whether the pointer was last
        // seen inside.
        bool inside = d->highlight;
        ReleaseCapture();
        Send(w, BM_SETSTATE, 0, 0);
        if (inside && Win(hwnd)) Click(w);
      }
      return 0;
    case WM_KEYDOWN:
      // Key repeat sends this again and again, but BM_SETSTATE does nothing when the look is
      // already on.
      if (wp == VK_SPACE && k != BS_GROUPBOX) {
        d->keyHeld = true;
        Send(w, BM_SETSTATE, 1, 0);
      }
      return 0;
    case WM_KEYUP:
      if (wp == VK_SPACE) d->keyHeld = false;
      // If the press was cancelled meanwhile, for instance by losing the focus, the look is off
      // and the release is no click.
      if (wp == VK_SPACE && d->highlight) {
        Send(w, BM_SETSTATE, 0, 0);
        if (Win(hwnd)) Click(w);
      }
      return 0;
    case WM_CHAR:
      return 0;
    case WM_SETFOCUS:
      d->focus = true;
      Redraw(w);
      if (k == BS_USERBUTTON || k == BS_OWNERDRAW) Notify(w, BN_HILITE);
      return 0;
    case WM_KILLFOCUS:
      d->focus = false;
      // Only a press of the user's own (mouse or space bar) ends with the focus; a pressed look
      // the owner set with BM_SETSTATE stays until the owner takes it back.
      if (d->highlight && (d->tracking || d->keyHeld)) Send(w, BM_SETSTATE, 0, 0);
      d->keyHeld = false;
      if (d->tracking) {
        // Tracking is cleared before the capture is released, so messages caused by the release
        // find no press under way.
        d->tracking = false;
        if (GetCapture() == hwnd) ReleaseCapture();
      }
      Redraw(w);
      return 0;
    case WM_CANCELMODE:
      // A cancelled press ends without a click.
      if (d->tracking) {
        d->tracking = false;
        ReleaseCapture();
        Send(w, BM_SETSTATE, 0, 0);
      }
      return 0;
    case WM_ENABLE:
      Redraw(w);
      return 0;
    case WM_SETTEXT: {
      LRESULT r = DefProc(w, msg, wp, lp);
      Redraw(w);
      return r;
    }
    case WM_SETFONT:
      w->font = HFONT(wp);
      if (LOWORD(lp)) Redraw(w);
      return 0;
    case WM_ERASEBKGND:
      // No erasing is needed: push buttons, check boxes and radio buttons fill their client area
      // when they paint, and a group box leaves its inside alone.
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      if (dc) PaintButton(w, dc);
      // EndPaint is called even when no device context came back, to close the BeginPaint.
      EndPaint(hwnd, &ps);
      return 0;
    }
    default:
      return DefProc(w, msg, wp, lp);
  }
}

// ---------------------------------------------------------------------------
// Statics.

namespace {

struct StaticData : ControlData {
  HICON icon = 0;
};

}  // namespace

// A static control takes no input: it keeps an icon and a font, and repaints when something shown
// changes. Its kind decides in WM_PAINT between a filled box, a frame, an icon and text.
LRESULT CALLBACK StaticProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  Window* w = Win(hwnd);
  if (!w) return 0;
  if (!w->control) w->control = std::make_unique<StaticData>();
  auto* d = static_cast<StaticData*>(w->control.get());
  UINT kind = UINT(w->style & 0x0F);
  switch (msg) {
    case WM_NCCREATE: {
      LRESULT r = DefProc(w, msg, wp, lp);
      if (kind == SS_ICON) {
        // The window text names the icon in the creator's resources.
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lp);
        if (cs && cs->lpszName) {
          LPCSTR name = cs->lpszName;
          // A name such as "#12" stands for the resource number 12, and is turned into that form
          // for LoadIcon.
          if (!IS_INTRESOURCE(name) && name[0] == '#') name = MAKEINTRESOURCE(atoi(name + 1));
          d->icon = LoadIcon(cs->hInstance, name);
          if (d->icon) {
            // The window takes the system's icon size, whatever size it was created with. If the
            // icon did not load, it keeps its own.
            w->rcWindow.right = int16_t(w->rcWindow.left + GetSystemMetrics(SM_CXICON));
            w->rcWindow.bottom = int16_t(w->rcWindow.top + GetSystemMetrics(SM_CYICON));
          }
        }
      }
      return r;
    }
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case WM_NCHITTEST:
      return HTTRANSPARENT;
    case STM_SETICON: {
      HICON old = d->icon;
      d->icon = HICON(wp);
      Redraw(w);
      // The old icon is handed back and not destroyed here, so it remains the sender's concern.
      return old;
    }
    case STM_GETICON:
      return d->icon;
    case WM_SETTEXT: {
      LRESULT r = DefProc(w, msg, wp, lp);
      Redraw(w);
      return r;
    }
    case WM_SETFONT:
      w->font = HFONT(wp);
      if (LOWORD(lp)) Redraw(w);
      return 0;
    case WM_ENABLE:
      Redraw(w);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      if (dc) {
        RECT rc;
        GetClientRect(hwnd, &rc);
        switch (kind) {
          case SS_BLACKRECT:
            FillColor(dc, rc, SysColor(COLOR_WINDOWFRAME));
            break;
          // The grey kinds take the desktop's background colour, so they follow the system colours
          // and need not look grey.
          case SS_GRAYRECT:
            FillColor(dc, rc, SysColor(COLOR_BACKGROUND));
            break;
          case SS_WHITERECT:
            FillColor(dc, rc, SysColor(COLOR_WINDOW));
            break;
          case SS_BLACKFRAME:
            FrameColor(dc, rc, SysColor(COLOR_WINDOWFRAME));
            break;
          case SS_GRAYFRAME:
            FrameColor(dc, rc, SysColor(COLOR_BACKGROUND));
            break;
          case SS_WHITEFRAME:
            FrameColor(dc, rc, SysColor(COLOR_WINDOW));
            break;
          case SS_ICON: {
            HBRUSH b = CtlColor(w, dc, CTLCOLOR_STATIC);
            FillWithBrush(dc, rc, b);
            if (d->icon) DrawIcon(dc, 0, 0, d->icon);
            break;
          }
          default: {
            // The parent is asked before the text colour is set, so that the grey of a disabled
            // control replaces the parent's choice.
            HBRUSH b = CtlColor(w, dc, CTLCOLOR_STATIC);
            FillWithBrush(dc, rc, b);
            HGDIOBJ of = SelectObject(dc, ControlFont(w));
            SetBkMode(dc, TRANSPARENT);
            if (!IsEnabledWin(w)) SetTextColor(dc, SysColor(COLOR_GRAYTEXT));
            // Centred, right-aligned and ordinary left-aligned text wraps at words; SS_SIMPLE and
            // SS_LEFTNOWORDWRAP stay on one line.
            UINT fmt = kind == SS_CENTER                                  ? DT_CENTER | DT_WORDBREAK
                       : kind == SS_RIGHT                                 ? DT_RIGHT | DT_WORDBREAK
                       : (kind == SS_SIMPLE || kind == SS_LEFTNOWORDWRAP) ? DT_LEFT | DT_SINGLELINE
                                                                          : DT_LEFT | DT_WORDBREAK;
            // With this style an '&' is drawn as it stands instead of underlining the next letter.
            if (w->style & SS_NOPREFIX) fmt |= DT_NOPREFIX;
            DrawLabel(dc, w->text, rc, fmt | DT_EXPANDTABS);
            SelectObject(dc, of);
            break;
          }
        }
      }
      EndPaint(hwnd, &ps);
      return 0;
    }
    default:
      return DefProc(w, msg, wp, lp);
  }
}

}  // namespace platform::user
