// The spinner. Sections: the record and helpers; creation and destruction;
// the messages; stepping and the repeat; typing; mouse, keyboard and focus;
// layout, size and drawing; the edit field's procedure.
#include "dialoglib/spinner.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "dialoglib/library.h"
#include "dialoglib/pictures.h"
#include "dialoglib/sortercell.h"
#include "dialoglib/spinformat.h"
#include "dialoglib/windowwords.h"
#include "dialoglib/wndprocs.h"
#include "quilmar.h"

namespace quilmar {

// ---------------------------------------------------------------------------
// The record and helpers.

// State bits.
enum : uint16_t {
  // The two low bits hold the index of the current arrow, 0 or 1, as SetPart stores it. They keep
  // their value after the press ends, so whether an arrow is down is told by SPST_REPEAT and not
  // by them.
  SPST_ARROW = 0x0003,
  SPST_REPEAT = 0x0004,
  SPST_FOCUS = 0x0008,
  SPST_PASSING = 0x0010,  // the focus is being passed on by a click
  // Set while this window holds the mouse capture. SPST_MOUSE marks a press begun with the button,
  // during which key presses do not step.
  SPST_CAPTURE = 0x0020,
  SPST_MOUSE = 0x0040,
};

constexpr UINT kRepeatTimer = 10;
constexpr UINT kTypingTimer = 12;
// Milliseconds without a further keystroke before typed text is taken over as the value.
constexpr UINT kTypingDelay = 500;

// The state of one spinner window, owned through its window words from OnCreate to OnDestroy. Here
// value is the settled number and shownValue the one on display, which runs ahead of it while the
// user types; edited says that typed text still waits for TakeOverEdit.
struct SpinnerData {
  HINSTANCE instance = 0;
  // Set once the window or its edit field is asked for its dialog code. Tab in the edit field
  // moves the focus only then.
  int16_t inDialog = 0;
  int16_t minimum = -32768, maximum = 32767;
  int16_t value = 0, shownValue = 0;
  int16_t edited = 0;
  // Up to four phases of the repeat, one byte each from the lowest: the number of timer steps in
  // the phase, where 0 means that the phase does not end.
  uint32_t repeatCounts = 1;
  // Steps per second of the same phases. 0x1403 is 3 a second in phase 0 and 0x14 = 20 a second in
  // phase 1; with the counts at 1, the faster rate starts after one timer step.
  uint32_t repeatRates = 0x1403;
  int16_t step = 1;
  // The key being held, so that the keyboard's own repeat can be told from a new press.
  uint16_t lastKey = 0;
  // A code for Step, and not always an arrow index: 0 and 2 go up, 1 and 3 down, 6 to the maximum,
  // 7 to the minimum.
  int16_t direction = 0;
  int16_t repeatCount = 0, repeatPhase = 0;
  int16_t averageCharWidth = 0;
  HWND editWindow = 0;
  // Created at the first colour request of the edit field and kept until OnDestroy, because the
  // field paints with it after the message has returned.
  HBRUSH editBrush = 0;
  std::unique_ptr<CBitmapPicture> glyphs;
  // QM_SCHEMECOLOR means that no colour was set and ColorOf takes the scheme's.
  COLORREF faceColor = QM_SCHEMECOLOR, shadowColor = QM_SCHEMECOLOR,
           highlightColor = QM_SCHEMECOLOR, frameColor = QM_SCHEMECOLOR, textColor = QM_SCHEMECOLOR;
  uint16_t state = 0;
  // The range and font for which extent was measured; MeasureExtent measures again when one of
  // them differs.
  int16_t extentValid = 0, extentMin = 0, extentMax = 0;
  HFONT extentFont = 0;
  SIZE extent{};
  int16_t extentCharWidth = 0;
  // The spinner itself is writing the edit field, whose EN_CHANGE is then
  // no typing.
  bool settingText = false;
};

namespace {

int Border(int index) {
  return GetSystemMetrics(index);
}

uint8_t ByteOf(uint32_t value, int index) {
  return uint8_t(value >> (8 * index));
}

// A signed integer at the start of the text (after blanks); false when there
// is none. Values beyond 32 bits saturate.
bool ParseNumber(const char* text, int32_t* out) {
  // Text after the digits is ignored, so "12abc" gives 12.
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  bool negative = false;
  if (*p == '-' || *p == '+') negative = *p++ == '-';
  if (*p < '0' || *p > '9') return false;
  int64_t v = 0;
  while (*p >= '0' && *p <= '9') {
    v = v * 10 + (*p++ - '0');
    // Capping in the loop keeps any number of digits from overflowing 64 bits. The cap is
    // 2147483648, one above the largest positive result, so that -2147483648 still comes out
    // exactly.
    if (v > 0x80000000LL) v = 0x80000000LL;
  }
  if (negative) v = -v;
  *out = int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
  return true;
}

std::string WindowText(HWND hwnd) {
  int n = hwnd ? GetWindowTextLength(hwnd) : 0;
  std::string s(size_t(std::max(n, 0)) + 1, '\0');
  int got = n > 0 ? GetWindowText(hwnd, s.data(), n + 1) : 0;
  s.resize(size_t(std::max(got, 0)));
  return s;
}

// The edit field's text as a value within the range, or the current value
// when it holds no number.
int16_t ParseEdit(const SpinnerData& d) {
  int32_t n;
  if (!ParseNumber(WindowText(d.editWindow).c_str(), &n)) return d.value;
  if (n < d.minimum) n = d.minimum;
  if (n > d.maximum) n = d.maximum;
  return int16_t(n);
}

// Where the value and the arrows lie in the client area. Arrow 0 steps up and arrow 1 steps down;
// has tells which of them exist.
struct Layout {
  RECT value{};
  RECT arrows{};
  RECT arrow[2]{};
  bool has[2] = {false, false};
};

// Drawing, hit testing, the edit field's place and the minimum size all come from here, so they
// cannot drift apart.
Layout LayOut(const RECT& client, uint16_t style) {
  Layout l;
  const int w = client.right - client.left, h = client.bottom - client.top;
  const bool side = style & SPS_SIDEBYSIDE, large = (style & SPS_GLYPHSET) == 4;
  if (style & SPS_VALUE) {
    // Stacked arrows get a column half as wide as the height, or 12 when the height is 23 or less.
    // A client of 60 by 20 gives b = 12 and x = 48: the value spans 0 to 49 and the arrows 48 to
    // 60.
    int b = side ? std::min(2 * h, large ? 23 : 21) : (h > 23 ? h / 2 : 12);
    int x = client.left + std::max(w - b, 0);
    // The value reaches one pixel into the arrows, so that their frames share a line.
    l.value = RECT{client.left, client.top, int16_t(x + 1), client.bottom};
    l.arrows = RECT{int16_t(x), client.top, client.right, client.bottom};
  } else {
    l.arrows = client;
  }
  const RECT& a = l.arrows;
  if (style & SPS_ONEARROW) {
    // A single arrow is number 1 when side by side and number 0 otherwise; OnKeyDown relies on the
    // same rule.
    int only = side ? 1 : 0;
    l.has[only] = true;
    l.arrow[only] = a;
    return l;
  }
  l.has[0] = l.has[1] = true;
  int aw = a.right - a.left, ah = a.bottom - a.top;
  if (side)
    aw = (aw + 1) / 2;
  else
    ah = (ah + 1) / 2;
  // Small cells of the large glyph set are cut to even sizes, both alike, which can leave a strip
  // of one or two pixels free: a height of 26 halves to 13, becomes 12, and the arrows end at 24.
  bool even = large && std::min(aw, ah) < 15;
  if (even) aw &= ~1, ah &= ~1;
  l.arrow[0] = RECT{a.left, a.top, int16_t(a.left + aw), int16_t(a.top + ah)};
  if (side)
    l.arrow[1] = RECT{int16_t(a.left + aw), a.top, even ? int16_t(a.left + 2 * aw) : a.right,
                      int16_t(a.top + ah)};
  else
    l.arrow[1] = RECT{a.left, int16_t(a.top + ah), int16_t(a.left + aw),
                      even ? int16_t(a.top + 2 * ah) : a.bottom};
  return l;
}

// The glyph of an arrow and its size for the inner size of its cell.
int GlyphIndex(uint16_t style, int arrow) {
  int set = style & SPS_GLYPHSET;
  if (set > 4) set = 0;
  // The first pair is stored in the opposite order to the others: set 0 has its up arrow at 1, set
  // 2 at 4.
  if (set == 0) return arrow == 0 ? 1 : 0;
  return 2 * set + arrow;
}

int GlyphSize(int inner) {
  // Glyphs come in sizes 7 to 11. Above 9 the size follows the parity of the cell, so the glyph
  // centres evenly: 12 takes 10 and 13 takes 11.
  if (inner <= 7) return 7;
  if (inner <= 9) return inner;
  return inner % 2 ? 11 : 10;
}

constexpr int kGlyphPitch = 11;

void FillColor(HDC dc, const RECT& r, COLORREF color) {
  if (r.right <= r.left || r.bottom <= r.top) return;
  HBRUSH b = CreateSolidBrush(color);
  FillRect(dc, &r, b);
  DeleteObject(b);
}

void FrameColor(HDC dc, const RECT& r, COLORREF color) {
  if (r.right <= r.left || r.bottom <= r.top) return;
  HBRUSH b = CreateSolidBrush(color);
  FrameRect(dc, &r, b);
  DeleteObject(b);
}

}  // namespace

CSpinnerClass& SpinnerClass() {
  static CSpinnerClass s_class;
  return s_class;
}

// This class's window words start behind those of the base class, whose count is the offset of the
// first.
CSpinnerClass::CSpinnerClass() : m_spinnerWords(int16_t(CBufferedControlClass::GetWindowExtra())) {}

// A window long for the edit field's first procedure, then the record.
int CSpinnerClass::GetWindowExtra() {
  return m_spinnerWords + 2 * kPointerBytes;
}

// Null when the record could not be allocated, and again once OnDestroy has cleared the word, so
// handlers test it before use.
SpinnerData* CSpinnerClass::Data() const {
  return reinterpret_cast<SpinnerData*>(GetWindowPtr(Window(), m_spinnerWords + kPointerBytes));
}

// Takes the colour codes 2 to 6 of GetColor and SetColor. A colour set on this window wins over
// the scheme's; without a record the scheme's is used.
COLORREF CSpinnerClass::ColorOf(int type) {
  SpinnerData* d = Data();
  COLORREF override = QM_SCHEMECOLOR;
  int k;
  switch (type) {
    case 2:
      override = d ? d->textColor : override, k = 8;
      break;
    case 3:
      override = d ? d->faceColor : override, k = 6;
      break;
    case 4:
      override = d ? d->shadowColor : override, k = 7;
      break;
    case 5:
      override = d ? d->highlightColor : override, k = 5;
      break;
    case 6:
      override = d ? d->frameColor : override, k = 14;
      break;
    default:
      return 0;
  }
  return override != QM_SCHEMECOLOR ? override : SchemeColor(k);
}

// The window text is the format and is read afresh at each call. On failed allocation the text is
// null and the length 0, which callers have to test.
void CSpinnerClass::Format(int16_t value, std::unique_ptr<char[]>* text, size_t* length) {
  std::string format = WindowText(Window());
  // A conversion prints at most 20 characters, its largest width, so 33 more than the format
  // leaves room for the result and its NUL, also when "%d" stands in for an unusable format.
  size_t size = format.size() + 33;
  text->reset(new (std::nothrow) char[size]);
  if (!*text) {
    *length = 0;
    return;
  }
  *length = FormatSpinnerValue(format.c_str(), value, text->get(), size);
}

// ---------------------------------------------------------------------------
// Creation and destruction.

LRESULT CSpinnerClass::OnCreate(LPARAM create) {
  LRESULT result = CBufferedControlClass::OnCreate(create);
  HWND hwnd = Window();
  // Cleared first, so that messages arriving before the record is stored find null.
  SetWindowPtr(hwnd, m_spinnerWords, 0);
  SetWindowPtr(hwnd, m_spinnerWords + kPointerBytes, 0);
  std::unique_ptr<SpinnerData> d(new (std::nothrow) SpinnerData);
  // The window then lives on without a record, and its handlers fall back to doing nothing or to
  // the default.
  if (!d) return result;
  d->instance = LibraryInstance();
  const auto* cs = reinterpret_cast<const CREATESTRUCT*>(create);
  if (cs && cs->lpCreateParams) {
    const auto* p = static_cast<const uint8_t*>(cs->lpCreateParams);
    // The creation block is read byte by byte, low byte first, as its 32-bit values sit at
    // unaligned offsets: minimum at 0, maximum at 2, value at 4, counts at 6, rates at 10, step at
    // 14. A caller that passes a block must supply all 16 bytes.
    auto i16 = [p](int at) { return int16_t(uint16_t(p[at] | (p[at + 1] << 8))); };
    auto u32 = [p](int at) {
      return uint32_t(p[at]) | (uint32_t(p[at + 1]) << 8) | (uint32_t(p[at + 2]) << 16) |
             (uint32_t(p[at + 3]) << 24);
    };
    int16_t minimum = i16(0), maximum = i16(2), value = i16(4);
    // The difference is taken in 32 bits, as -32768 to 32767 does not fit 16. When the limits are
    // less than 2 apart, the value is ignored along with them and the defaults stay.
    if (int32_t(maximum) - minimum > 1) {
      d->minimum = minimum;
      d->maximum = maximum;
      d->value = d->shownValue = std::clamp(value, minimum, maximum);
    }
    // Zero rates keep the default counts as well, since the two are read phase by phase together.
    if (u32(10) != 0) {
      d->repeatCounts = u32(6);
      d->repeatRates = u32(10);
    }
    d->step = i16(14) ? i16(14) : 1;
  }
  d->glyphs.reset(new (std::nothrow) CBitmapPicture);
  // Without the glyphs the spinner still works; Draw then paints bare arrow cells.
  if (d->glyphs && !d->glyphs->Load(d->instance, MAKEINTRESOURCE(10))) d->glyphs.reset();
  // From here the window word owns the record, and OnDestroy takes it back.
  SpinnerData* data = d.release();
  SetWindowPtr(hwnd, m_spinnerWords + kPointerBytes, reinterpret_cast<LONG_PTR>(data));

  const uint16_t style = uint16_t(Style());
  // Needed before PlaceEdit below, which takes the text height and the margins from the measured
  // extent.
  if (style & SPS_VALUE) MeasureExtent();
  if ((style & SPS_VALUE) && (style & SPS_EDIT)) {
    // Keeps the spinner's own painting from covering the edit field.
    SetWindowLong(hwnd, GWL_STYLE, LONG(Style() | WS_CLIPCHILDREN));
    std::unique_ptr<char[]> text;
    size_t length;
    Format(data->value, &text, &length);
    HINSTANCE instance = cs ? cs->hInstance : data->instance;
    data->settingText = true;
    // A disabled spinner takes no typing either.
    data->editWindow = CreateWindow("EDIT", text ? text.get() : "",
                                    WS_CHILD | WS_VISIBLE | (Style() & WS_DISABLED), 0, 0, 0, 0,
                                    hwnd, HMENU(kSpinnerEditId), instance, nullptr);
    data->settingText = false;
    if (data->editWindow) {
      SendMessage(data->editWindow, EM_SETSEL, 0, MAKELPARAM(0, -1));
      SendMessage(data->editWindow, WM_SETFONT, WPARAM(Font()), 0);
      // From now on the field's messages go through EditMessage. The former procedure is kept in
      // the spinner's window word, where EditMessage and OnDestroy look it up.
      LONG_PTR old = SetWindowPtr(data->editWindow, GWL_WNDPROC,
                                  reinterpret_cast<LONG_PTR>(&SPINEDITSUBCLASSPROC));
      SetWindowPtr(hwnd, m_spinnerWords, old);
      PlaceEdit(true);
    }
  }
  return result;
}

LRESULT CSpinnerClass::OnDestroy() {
  HWND hwnd = Window();
  // The order matters: the edit field is destroyed after its parent gets this message and must by
  // then no longer use the record, and the word is cleared before the record is freed, so that
  // later messages find null.
  if (SpinnerData* d = Data()) {
    KillTimer(hwnd, kRepeatTimer);
    KillTimer(hwnd, kTypingTimer);
    if (d->editWindow && IsWindow(d->editWindow)) {
      // The field goes back to its own procedure before it is destroyed.
      if (LONG_PTR old = GetWindowPtr(hwnd, m_spinnerWords))
        SetWindowPtr(d->editWindow, GWL_WNDPROC, old);
    }
    if (d->editBrush) DeleteObject(d->editBrush);
    SetWindowPtr(hwnd, m_spinnerWords + kPointerBytes, 0);
    std::unique_ptr<SpinnerData> owned(d);
  }
  return CBufferedControlClass::OnDestroy();
}

// ---------------------------------------------------------------------------
// The messages.

LRESULT CSpinnerClass::OnUserMessage() {
  const WPARAM w = WParam();
  const LPARAM l = LParam();
  SpinnerData* d = Data();
  switch (Message()) {
    case WM_USER + 0:
      return GetPart();
    case WM_USER + 1:
      return SetPart(w);
    case WM_USER + 2:
      return GetState();
    case WM_USER + 3:
      return SetRepeat(w, l);
    case WM_USER + 99:
      return Click();
    default:
      break;
  }
  // Answers 0 for the whole span of codes when there is no record, which lets the cases below use
  // it untested. A new code outside this span needs a test of its own.
  if (Message() >= SPM_GETREPEATCOUNTS && Message() <= SPM_SETSTEP && !d) return 0;
  switch (Message()) {
    case SPM_GETREPEATCOUNTS:
      return LRESULT(d->repeatCounts);
    case SPM_SETREPEATCOUNTS:
      d->repeatCounts = uint32_t(l);
      return 0;
    case SPM_GETREPEATRATES:
      return LRESULT(d->repeatRates);
    case SPM_SETREPEATRATES:
      d->repeatRates = uint32_t(l);
      return 0;
    case SPM_GETMIN:
      return LRESULT(d->minimum);
    case SPM_SETMIN:
      // A new limit leaves the current value as it is; the limits are applied when the value is
      // next stepped or typed.
      d->minimum = int16_t(w);
      InvalidateRect(Window(), nullptr, FALSE);
      return 0;
    case SPM_GETMAX:
      return LRESULT(d->maximum);
    case SPM_SETMAX:
      d->maximum = int16_t(w);
      InvalidateRect(Window(), nullptr, FALSE);
      return 0;
    case SPM_GETVALUE:
      // Typed text still waiting for its timer counts already. Taking it over can send
      // SPN_COMMITTED to the parent before this call returns.
      if (d->edited) TakeOverEdit(true);
      return LRESULT(d->value);
    case SPM_SETVALUE:
      // Stored without a check against the range and without notifying the parent. Clearing edited
      // drops pending typing and lets Draw write the new value into the edit field.
      d->value = d->shownValue = int16_t(w);
      d->edited = 0;
      InvalidateRect(Window(), nullptr, FALSE);
      return 0;
    case SPM_GETSTEP:
      return LRESULT(d->step);
    case SPM_SETSTEP:
      // A step of 0 would leave the arrows without effect, so it becomes 1.
      d->step = int16_t(w) ? int16_t(w) : 1;
      return 0;
    default:
      return CBufferedControlClass::OnUserMessage();
  }
}

LRESULT CSpinnerClass::GetColor(WPARAM code) {
  if (code < 2 || code > 6) return QCM_NOCOLOR;
  return LRESULT(ColorOf(int(code)));
}

// Setting QM_SCHEMECOLOR returns the element to the scheme's colour.
LRESULT CSpinnerClass::SetColor(WPARAM code, LPARAM color) {
  SpinnerData* d = Data();
  if (!d) return 0;
  COLORREF c = COLORREF(color);
  switch (code) {
    case 2:
      d->textColor = c;
      break;
    case 3:
      d->faceColor = c;
      break;
    case 4:
      d->shadowColor = c;
      break;
    case 5:
      d->highlightColor = c;
      break;
    case 6:
      d->frameColor = c;
      break;
    default:
      return 0;
  }
  InvalidateRect(Window(), nullptr, FALSE);
  return 0;
}

LRESULT CSpinnerClass::GetPart() {
  SpinnerData* d = Data();
  return d ? (d->state & SPST_ARROW) : 0;
}

LRESULT CSpinnerClass::SetPart(WPARAM arrow) {
  SpinnerData* d = Data();
  if (!d) return 0;
  // Other bits of the argument are masked off, so a caller cannot disturb the remaining state.
  uint16_t now = uint16_t((d->state & ~SPST_ARROW) | (arrow & SPST_ARROW));
  if (now != d->state) {
    d->state = now;
    InvalidateRect(Window(), nullptr, FALSE);
  }
  return 0;
}

LRESULT CSpinnerClass::GetState() {
  SpinnerData* d = Data();
  if (!d) return 0;
  // Arrow 1 repeating with the focus answers 1 + 4 + 8 = 13; the capture, mouse and passing bits
  // stay internal.
  return (d->state & SPST_ARROW) + ((d->state & SPST_REPEAT) ? 4 : 0) +
         ((d->state & SPST_FOCUS) ? 8 : 0);
}

void CSpinnerClass::Fire() {}

LRESULT CSpinnerClass::Click() {
  // The press is at the client origin, so what it does depends on what LayOut puts there. The
  // release follows at once, which limits a press on an arrow to a single step.
  SendSelf(WM_LBUTTONDOWN, 0, 0);
  SendSelf(WM_LBUTTONUP, 0, 0);
  return 0;
}

LRESULT CSpinnerClass::OnGetDlgCode() {
  // This message normally comes from the dialog manager, so its arrival shows that the spinner
  // sits in a dialog.
  if (SpinnerData* d = Data()) d->inDialog = 1;
  return DLGC_WANTARROWS | DLGC_WANTCHARS;
}

LRESULT CSpinnerClass::OnCtlColor(WPARAM dc, WORD control, WORD) {
  SpinnerData* d = Data();
  if (!d || !d->editWindow || HWND(control) != d->editWindow) return Default();
  const bool disabled = Style() & WS_DISABLED;
  SetBkColor(HDC(dc), SchemeColor(9));
  SetTextColor(HDC(dc), disabled ? SchemeColor(1) : ColorOf(2));
  if (!d->editBrush) d->editBrush = CreateSolidBrush(SchemeColor(9));
  return LRESULT(d->editBrush);
}

LRESULT CSpinnerClass::OnCommand(WPARAM, WORD control, WORD code) {
  SpinnerData* d = Data();
  if (!d || !d->editWindow || HWND(control) != d->editWindow) return Default();
  // EN_CHANGE arrives while the text is being set, so the flag held around the spinner's own
  // writes tells them from typing.
  if (code == EN_CHANGE && !d->settingText) Typed();
  // Leaving the field settles typed text without waiting for the timer.
  if (code == EN_KILLFOCUS) TakeOverEdit(true);
  return 0;
}

LRESULT CSpinnerClass::OnSetCursor(WPARAM window, WORD hitTest, WORD message) {
  SpinnerData* d = Data();
  // The spinner's parent decides the cursor over the edit field, as if the field were its direct
  // child.
  if (d && d->editWindow && HWND(window) == d->editWindow)
    return SendMessage(GetParent(Window()), WM_SETCURSOR, window, MAKELPARAM(hitTest, message));
  return Default();
}

LRESULT CSpinnerClass::OnEnable(WPARAM enabled) {
  if (SpinnerData* d = Data(); d && d->editWindow) EnableWindow(d->editWindow, enabled != 0);
  InvalidateRect(Window(), nullptr, TRUE);
  return Default();
}

LRESULT CSpinnerClass::OnSetFont(WPARAM font, WORD redraw) {
  LRESULT r = CBufferedControlClass::OnSetFont(font, redraw);
  SpinnerData* d = Data();
  // Measured before the field is placed, since its height and margins follow the new font.
  if (d && (Style() & SPS_VALUE)) MeasureExtent();
  if (d && d->editWindow) {
    SendMessage(d->editWindow, WM_SETFONT, font, redraw);
    PlaceEdit(false);
  }
  return r;
}

// ---------------------------------------------------------------------------
// Stepping and the repeat.

void CSpinnerClass::Step(int direction) {
  SpinnerData* d = Data();
  if (!d) return;
  // Calculated in 32 bits, so that stepping beyond 32767 is seen as passing the maximum and does
  // not wrap by itself.
  int32_t v = d->value;
  switch (direction) {
    case 0:
    case 2:
      v += d->step;
      // Passing a limit goes to the other limit and carries no remainder: in 0 to 10 with step 3,
      // 9 is followed by 0 and not by 1.
      if (v > d->maximum) v = d->minimum;
      break;
    case 1:
    case 3:
      v -= d->step;
      if (v < d->minimum) v = d->maximum;
      break;
    case 6:
      v = d->maximum;
      break;
    case 7:
      v = d->minimum;
      break;
    default:
      return;
  }
  d->value = d->shownValue = int16_t(v);
  d->edited = 0;
  // Shown before the notification, so the parent's handler finds display and value in agreement.
  ShowValue(true);
  NotifyParentCommand(Window(), SPN_STEPPED);
}

// Starts or ends the stepping of a held arrow or key. The first step comes at once, the others
// from the timer; a start during a running repeat is ignored and does not change its direction.
LRESULT CSpinnerClass::SetRepeat(WPARAM start, LPARAM direction) {
  SpinnerData* d = Data();
  if (!d) return 0;
  HWND hwnd = Window();
  if (!start) {
    StopRepeat();
    return 0;
  }
  if (d->state & SPST_REPEAT) return 0;
  d->direction = int16_t(direction);
  d->state |= SPST_REPEAT;
  InvalidateRect(hwnd, nullptr, FALSE);
  // Paints the pressed arrow now, ahead of the first step and whatever the parent does on its
  // notification.
  UpdateWindow(hwnd);
  Step(d->direction);
  if (!IsWindow(hwnd) || !(d = Data())) return 0;
  if (d->repeatRates == 0) {
    d->repeatRates = 0x1402;
    d->repeatCounts = 1;
  }
  d->repeatCount = d->repeatPhase = 0;
  uint8_t rate = ByteOf(d->repeatRates, 0);
  // The interval is 1000 ms divided by the rate, with a rate of 0 counted as 1 to avoid dividing
  // by zero: 3 a second gives 333 ms.
  SetTimer(hwnd, kRepeatTimer, UINT(1000 / (rate ? rate : 1)), nullptr);
  return 0;
}

// Only a repeat that runs can end; a notification without one would report a
// change that never happened.
void CSpinnerClass::StopRepeat() {
  SpinnerData* d = Data();
  if (!d || !(d->state & SPST_REPEAT)) return;
  HWND hwnd = Window();
  KillTimer(hwnd, kRepeatTimer);
  // Cleared before the parent is notified, so that a nested call from its handler returns at the
  // test above and does not notify twice.
  d->state &= ~SPST_REPEAT;
  if (Style() & (SPS_VALUE | SPS_NOTIFYEND)) NotifyParentCommand(hwnd, SPN_COMMITTED);
  InvalidateRect(hwnd, nullptr, FALSE);
}

LRESULT CSpinnerClass::OnTimer(WPARAM id) {
  SpinnerData* d = Data();
  if (!d) return Default();
  HWND hwnd = Window();
  if (id == kRepeatTimer) {
    Step(d->direction);
    // The parent's handler may have destroyed the window or ended the repeat during the step.
    if (!IsWindow(hwnd) || !(d = Data()) || !(d->state & SPST_REPEAT)) return 0;
    ++d->repeatCount;
    // Moves on when the phase has had its steps. With counts 1 and rates 0x1403, the first timer
    // step makes repeatCount 1, phase 1 begins and the interval drops from 333 to 50 ms; its count
    // of 0 then holds it there.
    while (d->repeatPhase < 4) {
      uint8_t count = ByteOf(d->repeatCounts, d->repeatPhase);
      if (count == 0 || d->repeatCount < count) break;
      ++d->repeatPhase;
      d->repeatCount = 0;
      // After the fourth phase the repeat goes on at one step a second.
      uint8_t rate = d->repeatPhase < 4 ? ByteOf(d->repeatRates, d->repeatPhase) : 1;
      // Setting a timer with the same number replaces the running one.
      SetTimer(hwnd, kRepeatTimer, UINT(1000 / (rate ? rate : 1)), nullptr);
    }
    return 0;
  }
  if (id == kTypingTimer) {
    TakeOverEdit(true);
    return 0;
  }
  return Default();
}

// ---------------------------------------------------------------------------
// Typing.

void CSpinnerClass::SetEditText(const char* text) {
  SpinnerData* d = Data();
  if (!d || !d->editWindow) return;
  d->settingText = true;
  SetWindowText(d->editWindow, text);
  d->settingText = false;
}

// Puts the shown value on display: the value area repaints, the edit field
// gets the formatted value.
void CSpinnerClass::ShowValue(bool select) {
  SpinnerData* d = Data();
  if (!d || !(Style() & SPS_VALUE)) return;
  HWND hwnd = Window();
  if (d->editWindow) {
    std::unique_ptr<char[]> text;
    size_t length;
    Format(d->shownValue, &text, &length);
    if (text) SetEditText(text.get());
    // With everything selected, the next typed character replaces the number.
    if (select) SendMessage(d->editWindow, EM_SETSEL, 0, MAKELPARAM(0, -1));
  }
  RECT client;
  GetClientRect(hwnd, &client);
  Layout l = LayOut(client, uint16_t(Style()));
  InvalidateRect(hwnd, &l.value, FALSE);
  // Repaints at once, so the display keeps up with a fast repeat.
  UpdateWindow(hwnd);
}

// Makes typed text the value, limited to the range. It does nothing unless typing is pending, so
// the timer, the loss of focus and SPM_GETVALUE may each call it without a second notification.
void CSpinnerClass::TakeOverEdit(bool notify) {
  SpinnerData* d = Data();
  if (!d || !d->editWindow || !d->edited) return;
  HWND hwnd = Window();
  KillTimer(hwnd, kTypingTimer);
  int16_t v = ParseEdit(*d);
  // Cleared before the display and the notification: a handler that asks for SPM_GETVALUE would
  // otherwise come back in here.
  d->edited = 0;
  if (v == d->value) return;
  d->value = d->shownValue = v;
  ShowValue(false);
  if (notify) NotifyParentCommand(hwnd, SPN_COMMITTED);
}

// Runs after each change the user makes in the field. Text that may still grow into a valid number
// is left alone; other text is replaced by the last number shown, with a beep. The value itself is
// normally settled later by TakeOverEdit.
void CSpinnerClass::Typed() {
  SpinnerData* d = Data();
  if (!d) return;
  HWND hwnd = Window();
  KillTimer(hwnd, kTypingTimer);
  d->edited = 1;
  const std::string text = WindowText(d->editWindow);
  // A positive minimum cannot be typed digit by digit, so only a negative
  // number counts as below it while typing.
  auto below = [d](int32_t v) { return d->minimum > 0 ? v < 0 : v < d->minimum; };
  int32_t n, result;
  bool replaced = false;
  if (ParseNumber(text.c_str(), &n)) {
    result = n;
    // In a range of 10 to 99, typing 5 on the way to 50 passes although it is below 10. Typing 123
    // exceeds the maximum, so the 12 shown before it comes back.
    if (n > d->maximum || below(n)) {
      result = d->shownValue;
      replaced = true;
    }
    if (below(result)) result = d->minimum;
    if (result > d->maximum) result = d->maximum;
  } else if (text.empty() || (text == "-" && d->minimum < 0)) {
    result = 0;
  } else {
    result = d->shownValue;
    replaced = true;
  }
  d->shownValue = int16_t(result);
  if (replaced) {
    MessageBeep(UINT(-1));
    // Makes the restored number the value and ends the pending typing; ShowValue then rewrites the
    // field.
    SendSelf(SPM_SETVALUE, WPARAM(int16_t(result)), 0);
    if (!IsWindow(hwnd)) return;
    ShowValue(true);
  }
  // Each keystroke starts the delay anew, so typed text is taken over once typing pauses.
  SetTimer(hwnd, kTypingTimer, kTypingDelay, nullptr);
}

// ---------------------------------------------------------------------------
// Mouse, keyboard and focus.

int CSpinnerClass::HitArrow(LPARAM point) {
  RECT client;
  GetClientRect(Window(), &client);
  Layout l = LayOut(client, uint16_t(Style()));
  POINT p = PointOf(point);
  for (int i = 0; i < 2; ++i)
    if (l.has[i] && PtInRect(&l.arrow[i], p)) return i;
  return -1;
}

// Ends a press made by mouse or by key. The capture is given up only if this window took it, and
// the bits are cleared first, so that messages sent by ReleaseCapture find the press over.
void CSpinnerClass::EndPress() {
  SpinnerData* d = Data();
  if (!d) return;
  StopRepeat();
  if (d->state & SPST_CAPTURE) {
    d->state &= ~(SPST_CAPTURE | SPST_MOUSE);
    ReleaseCapture();
  }
  d->state &= ~SPST_MOUSE;
}

LRESULT CSpinnerClass::OnLButtonDown(WPARAM, LPARAM point) {
  SpinnerData* d = Data();
  if (!d) return 0;
  HWND hwnd = Window();
  // Done before stepping, so that the step starts from the number just typed; the parent is not
  // notified of the takeover.
  TakeOverEdit(false);
  int arrow = HitArrow(point);
  if (arrow >= 0) {
    SetPart(WPARAM(arrow));
    SetRepeat(1, arrow);
  } else {
    StopRepeat();
  }
  if (!IsWindow(hwnd) || !(d = Data())) return 0;
  d->state |= SPST_MOUSE;
  if (!(d->state & SPST_CAPTURE)) {
    // With the capture, the release arrives here even when the pointer has left the window.
    SetCapture(hwnd);
    d->state |= SPST_CAPTURE;
  }
  if (!(Style() & SPS_NOFOCUS)) {
    // SetFocus sends the focus messages before it returns. When the spinner gives the focus to its
    // edit field, this bit keeps OnKillFocus from ending the press that has just begun.
    d->state |= SPST_PASSING;
    SetFocus(d->editWindow ? d->editWindow : hwnd);
    if ((d = Data())) d->state &= ~SPST_PASSING;
  }
  return 0;
}

LRESULT CSpinnerClass::OnMouseMove(WPARAM, LPARAM point) {
  SpinnerData* d = Data();
  // While the button is held, leaving the arrows ends the repeat and coming back starts a new one
  // with an immediate step. Sliding from one arrow to the other keeps the timer and its phase and
  // changes only the direction.
  if (d && (d->state & SPST_MOUSE)) {
    int arrow = HitArrow(point);
    if (arrow >= 0) {
      SetPart(WPARAM(arrow));
      if (d->state & SPST_REPEAT)
        d->direction = int16_t(arrow);
      else
        SetRepeat(1, arrow);
    } else {
      StopRepeat();
    }
  }
  return Default();
}

LRESULT CSpinnerClass::OnLButtonUp(WPARAM, LPARAM) {
  SpinnerData* d = Data();
  if (d && (d->state & SPST_MOUSE)) EndPress();
  return 0;
}

LRESULT CSpinnerClass::OnKeyDown(WPARAM key, WORD, WORD) {
  SpinnerData* d = Data();
  if (!d || (d->state & SPST_MOUSE)) return Default();
  TakeOverEdit(false);
  // Holding a key sends it again and again; the timer does the repeating, so these are dropped
  // until OnKeyUp clears lastKey.
  if (key == d->lastKey) return 0;  // the keyboard's own repeat
  int direction, arrow;
  switch (key) {
    case VK_SPACE:
      d->lastKey = uint16_t(key);
      // Space repeats the last direction used, which is up on a new spinner.
      SetRepeat(1, d->direction);
      return 0;
    case VK_UP:
    case VK_LEFT:
    case VK_ADD:
    case 0xBB:  // the '=' and '+' key
      direction = 0, arrow = 0;
      break;
    case VK_DOWN:
    case VK_RIGHT:
    case VK_SUBTRACT:
    case 0xBD:  // the '-' key
      direction = 1, arrow = 1;
      break;
    case VK_PRIOR:
      // The page keys have codes of their own, but Step treats 2 like 0 and 3 like 1.
      direction = 2, arrow = 0;
      break;
    case VK_NEXT:
      direction = 3, arrow = 1;
      break;
    case VK_HOME:
      // Home goes to the maximum and End to the minimum, in keeping with the up and down arrows
      // they press.
      direction = 6, arrow = 0;
      break;
    case VK_END:
      direction = 7, arrow = 1;
      break;
    default:
      EndPress();
      return Default();
  }
  if (Style() & SPS_ONEARROW) {
    // Keys of the arrow that is not there do nothing.
    int only = (Style() & SPS_SIDEBYSIDE) ? 1 : 0;
    if (arrow != only) return 0;
  }
  d->lastKey = uint16_t(key);
  SetPart(WPARAM(arrow));
  SetRepeat(1, direction);
  return 0;
}

LRESULT CSpinnerClass::OnKeyUp(WPARAM key, WORD, WORD) {
  SpinnerData* d = Data();
  if (d && !(d->state & SPST_MOUSE) && key != VK_TAB) {
    // The release of a key other than Tab ends the repeat, even if another key started it.
    EndPress();
    d->lastKey = 0;
  }
  return Default();
}

LRESULT CSpinnerClass::OnSysKeyUp(WPARAM key, WORD, WORD) {
  SpinnerData* d = Data();
  if (d && !(d->state & SPST_MOUSE) && key != VK_TAB) EndPress();
  return Default();
}

LRESULT CSpinnerClass::OnSetFocus(WPARAM) {
  SpinnerData* d = Data();
  if (!d) return Default();
  d->state |= SPST_FOCUS;
  InvalidateRect(Window(), nullptr, FALSE);
  // The edit field takes the focus on. The spinner gets WM_KILLFOCUS in the course of this call,
  // which clears SPST_FOCUS again.
  if (d->editWindow) SetFocus(d->editWindow);
  return Default();
}

LRESULT CSpinnerClass::OnKillFocus(WPARAM) {
  SpinnerData* d = Data();
  if (!d) return Default();
  // A mouse press ends when the focus goes elsewhere, but not when the click itself is moving it.
  if ((d->state & SPST_CAPTURE) && !(d->state & SPST_PASSING)) EndPress();
  d->state &= ~SPST_FOCUS;
  InvalidateRect(Window(), nullptr, FALSE);
  return Default();
}

// ---------------------------------------------------------------------------
// Layout, size and drawing.

void CSpinnerClass::MeasureExtent() {
  SpinnerData* d = Data();
  if (!d) return;
  HFONT font = Font();
  if (d->extentValid && d->extentMin == d->minimum && d->extentMax == d->maximum &&
      d->extentFont == font)
    return;
  HDC screen = GetDC(0);
  HGDIOBJ old = font ? SelectObject(screen, font) : HGDIOBJ(0);
  SIZE extent{0, 0};
  int charWidth = 0;
  for (int16_t v : {d->minimum, d->maximum}) {
    std::unique_ptr<char[]> text;
    size_t length;
    Format(v, &text, &length);
    SIZE s{0, 0};
    if (text) GetTextExtentPoint(screen, text.get(), int(length), &s);
    extent.cx = std::max(extent.cx, s.cx);
    extent.cy = std::max(extent.cy, s.cy);
    // The mean width of a character, 7 for a text of 6 characters and 42 pixels. Half of it
    // becomes the margin at each side of the value.
    if (length) charWidth = std::max(charWidth, int(s.cx / int(length)));
  }
  if (font) SelectObject(screen, old);
  ReleaseDC(0, screen);
  d->extent = extent;
  d->extentCharWidth = d->averageCharWidth = int16_t(charWidth);
  d->extentMin = d->minimum, d->extentMax = d->maximum, d->extentFont = font;
  d->extentValid = 1;
}

void CSpinnerClass::PlaceEdit(bool creating) {
  SpinnerData* d = Data();
  if (!d || !d->editWindow) return;
  RECT client;
  GetClientRect(Window(), &client);
  Layout l = LayOut(client, uint16_t(Style()));
  const int px = creating ? Border(SM_CXBORDER) : 1, py = creating ? Border(SM_CYBORDER) : 1;
  // With a mean character width of 7 and a border of 1 the inset is 4, so a value area from 0 to
  // 49 gives a field from 4 to 45.
  const int inset = d->averageCharWidth / 2 + px;
  int left = l.value.left + inset, right = l.value.right - inset;
  int height = d->extent.cy;
  int top = l.value.top + (l.value.bottom - l.value.top - height) / 2;
  // The field is centred at text height, then cut to stay inside the frame when the spinner is too
  // low; the width and height passed on cannot be negative.
  top = std::max(top, l.value.top + py);
  int bottom = std::min(top + height, l.value.bottom - py);
  MoveWindow(d->editWindow, left, top, std::max(right - left, 0), std::max(bottom - top, 0), TRUE);
}

LRESULT CSpinnerClass::OnSize(WPARAM type, WORD cx, WORD cy) {
  LRESULT r = CBufferedControlClass::OnSize(type, cx, cy);
  PlaceEdit(false);
  return r;
}

LRESULT CSpinnerClass::GetMinSize() {
  const uint16_t style = uint16_t(Style());
  const bool large = (style & SPS_GLYPHSET) == 4;
  int cx, cy;
  if (style & SPS_ONEARROW)
    cx = 12, cy = 12;
  else if (style & SPS_SIDEBYSIDE)
    cx = large ? 23 : 21, cy = 12;
  else
    cx = 12, cy = large ? 23 : 21;
  SpinnerData* d = Data();
  if (d && (style & SPS_VALUE)) {
    MeasureExtent();
    cx += d->extent.cx + d->averageCharWidth + 2 * Border(SM_CXBORDER);
    cy = std::max(int(d->extent.cy + 2 * Border(SM_CYBORDER)), cy);
    // Even-sized arrows can end short of the bottom, so the height grows a little to meet them: at
    // 26 they end at 24, at 27 they are 14 high each and reach it.
    for (int grow = 0; grow < 2; ++grow) {
      Layout l = LayOut(RECT{0, 0, int16_t(cx), int16_t(cy)}, style);
      int bottom = std::max(l.has[0] ? l.arrow[0].bottom : 0, l.has[1] ? l.arrow[1].bottom : 0);
      if (bottom >= cy) break;
      ++cy;
    }
  }
  // The width is in the low word and the height in the high word.
  return LRESULT(DWORD(MAKELONG(cx, cy)));
}

void CSpinnerClass::Draw(HDC dc, const RECT& client) {
  SpinnerData* d = Data();
  const uint16_t style = uint16_t(Style());
  const bool disabled = Style() & WS_DISABLED;
  const COLORREF face = ColorOf(3), shadow = ColorOf(4), highlight = ColorOf(5), frame = ColorOf(6);
  const COLORREF text = disabled ? SchemeColor(1) : ColorOf(2);
  // Covers the strip that even-sized arrows leave free.
  FillColor(dc, client, face);
  Layout l = LayOut(client, style);
  FrameColor(dc, l.arrows, frame);

  if (style & SPS_VALUE) {
    FrameColor(dc, l.value, frame);
    RECT inside = l.value;
    InflateRect(&inside, -1, -1);
    FillColor(dc, inside, SchemeColor(9));
    // Without an edit field the spinner paints the number itself; with one, it only checks that
    // the field's text is up to date.
    if (d && !d->editWindow) {
      std::unique_ptr<char[]> value;
      size_t length = 0;
      Format(d->shownValue, &value, &length);
      HFONT font = Font();
      HGDIOBJ oldFont = font ? SelectObject(dc, font) : HGDIOBJ(0);
      SIZE extent{0, 0};
      if (value) GetTextExtentPoint(dc, value.get(), int(length), &extent);
      int x = inside.left + d->averageCharWidth / 2 + Border(SM_CXBORDER);
      if (style & SPS_CENTER) x = inside.left + (inside.right - inside.left - extent.cx) / 2;
      int y = inside.top + (inside.bottom - inside.top - extent.cy) / 2;
      COLORREF oldBack = SetBkColor(dc, SchemeColor(9));
      COLORREF oldText = SetTextColor(dc, text);
      if (value)
        ExtTextOut(dc, x, y, ETO_OPAQUE | ETO_CLIPPED, &inside, value.get(), UINT(length), nullptr);
      SetTextColor(dc, oldText);
      SetBkColor(dc, oldBack);
      if (font) SelectObject(dc, oldFont);
      if (d->state & SPST_FOCUS) {
        RECT focus = l.value;
        InflateRect(&focus, -Border(SM_CXBORDER), -Border(SM_CYBORDER));
        DrawFocusRect(dc, &focus);
      }
    } else if (d && !d->edited) {
      std::unique_ptr<char[]> value;
      size_t length = 0;
      Format(d->shownValue, &value, &length);
      // This brings a value from SPM_SETVALUE or a changed format into the field. Text being typed
      // is not touched, and equal text is not written again, which would lose the user's
      // selection.
      if (value && WindowText(d->editWindow) != value.get()) {
        SetEditText(value.get());
        SendMessage(d->editWindow, EM_SETSEL, 0, MAKELPARAM(0, -1));
      }
    }
  }

  for (int i = 0; i < 2; ++i) {
    if (!l.has[i]) continue;
    // The arrow bits outlast the press, so an arrow looks pressed only while the repeat runs.
    const bool pressed = d && (d->state & SPST_REPEAT) && int(d->state & SPST_ARROW) == i;
    SorterCell cell =
        InitSorterCellColors(l.arrow[i], CELL_THIN, pressed ? CELL_PRESSED : CELL_RAISED);
    // The spinner's own colours replace the system's, including those chosen for displays that
    // cannot show the bevel.
    cell.face = face, cell.shadow = shadow, cell.light = highlight, cell.frame = frame;
    DrawSorterCell(dc, cell);
    if (!d || !d->glyphs) continue;
    // For a pressed cell this rectangle is shifted, and the glyph moves with it.
    RECT inner = GetSorterCellInnerRect(cell);
    int size = GlyphSize(std::min(inner.right - inner.left, inner.bottom - inner.top));
    // The glyph bitmap is a grid of 11 by 11 places, one column per glyph and one row per size.
    // Glyph 1 at size 9 is taken from x = 11, y = 22.
    d->glyphs->SelectArea(int16_t(kGlyphPitch * GlyphIndex(style, i)),
                          int16_t(kGlyphPitch * (size - 7)), int16_t(size), int16_t(size));
    d->glyphs->SetRasterOp(0x00B8074A);  // the brush where the glyph is black
    HBRUSH brush = CreateSolidBrush(text);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    // A monochrome bitmap is drawn in the DC's text and background colours, so these have to be
    // black and white for the raster operation to tell glyph from ground.
    COLORREF oldText = SetTextColor(dc, RGB(0, 0, 0));
    COLORREF oldBack = SetBkColor(dc, RGB(255, 255, 255));
    d->glyphs->Draw(dc, inner, PIC_HCENTER | PIC_VCENTER, 0, 0);
    SetBkColor(dc, oldBack);
    SetTextColor(dc, oldText);
    // The brush has to leave the DC before it can be deleted.
    SelectObject(dc, oldBrush);
    DeleteObject(brush);
  }
}

// ---------------------------------------------------------------------------
// The edit field's procedure.

LRESULT CSpinnerClass::EditMessage(HWND edit, UINT message, WPARAM wp, LPARAM lp) {
  HWND spinner = GetParent(edit);
  auto* d = reinterpret_cast<SpinnerData*>(GetWindowPtr(spinner, m_spinnerWords + kPointerBytes));
  auto old = reinterpret_cast<WNDPROC>(GetWindowPtr(spinner, m_spinnerWords));
  auto pass = [&]() {
    return old ? CallWindowProc(old, edit, message, wp, lp) : DefWindowProc(edit, message, wp, lp);
  };
  if (!d || d->editWindow != edit) return pass();
  // WM_CHAR is kept apart because its codes are characters: VK_DOWN is 0x28, which as a character
  // is '('.
  const bool key = message == WM_KEYDOWN || message == WM_KEYUP;
  if (message == WM_GETDLGCODE) {
    d->inDialog = 1;
    return DLGC_WANTARROWS | DLGC_WANTCHARS;
  }
  // Arrows and page keys step; the characters of the same codes are text.
  if (key && (wp == VK_DOWN || wp == VK_PRIOR || wp == VK_NEXT || wp == VK_UP))
    return SendMessage(spinner, message, wp, lp);
  // Tab is kept from the field in all three messages. In a dialog the key press moves the focus,
  // backwards when Shift is down.
  if ((key || message == WM_CHAR) && wp == VK_TAB) {
    if (message == WM_KEYDOWN && d->inDialog)
      SendMessage(GetParent(spinner), WM_NEXTDLGCTL, GetKeyState(VK_SHIFT) < 0 ? 1 : 0, 0);
    return 0;
  }
  if ((key || message == WM_CHAR) && wp == VK_RETURN) {
    // Return settles the number when the key is released; its press and its character are
    // swallowed.
    if (message == WM_KEYUP) {
      int16_t v = ParseEdit(*d);
      if (v != d->value) {
        d->value = d->shownValue = v;
        d->edited = 0;
        NotifyParentCommand(spinner, SPN_COMMITTED);
      }
    }
    return 0;
  }
  return pass();
}

}  // namespace quilmar

WINAPI_BEGIN

LRESULT CALLBACK SPINEDITSUBCLASSPROC(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // One procedure serves the edit fields of all spinners, which EditMessage tells apart by their
  // parents.
  return quilmar::SpinnerClass().EditMessage(hwnd, msg, wp, lp);
}

WINAPI_END
