/*
 * Implements a control that sets one value along a line, or two at once in a field when
 * IsTwoDimensional says so. Keys, mouse, timer and SLM_ messages change the numbers in a
 * SliderData record, which each window reaches through a pointer in its window words. SliderAxis
 * turns a value into a thumb position and back; Layout derives the travel from the client area and
 * PlaceThumb puts the thumb on it. Changed tells the parent and repaints. Since other code may
 * destroy the window meanwhile, handlers fetch Data() again after moving the focus or releasing
 * the capture.
 */
#include "dialoglib/slider.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "dialoglib/sortercell.h"
#include "dialoglib/windowwords.h"
#include "graphics/bevelframe.h"
#include "quilmar.h"

namespace quilmar {

// The slider keeps its one value in the first of each pair and maps it onto
// the axis of its orientation; the two-dimensional slider uses both.
struct SliderData {
  // The centre of the thumb in client coordinates; start and end below are the limits of that
  // centre.
  int16_t thumbX = 0, thumbY = 0;
  int16_t startX = 0, startY = 0, endX = 0, endY = 0;
  int16_t value[2] = {0, 0};
  int16_t minimum[2] = {0, 0};
  int16_t maximum[2] = {100, 100};
  int16_t step[2] = {1, 1};
  int16_t ticks[2] = {0, 0};  // major and minor ticks, or the two grid intervals
  int16_t thumbWidth = 8, thumbHeight = 16;
  // Nonzero while Layout chooses the thumb size; SLM_SETTHUMBSIZE clears it with a size and sets
  // it again with 0.
  int16_t autoThumb = 1;
  int16_t trackWidth = 2;
  uint32_t style = 0;
  // tracking lasts from the button press to its release or the loss of focus; paging is set as
  // well while a held click steps the value by timer.
  int16_t tracking = 0, focused = 0, paging = 0;
  // Slider: colours 21 and 20; two-dimensional slider: colours 7 and 22.
  COLORREF color[2] = {COLORREF(-1), COLORREF(-1)};
  bool twoD = false;
};

namespace {

constexpr UINT kPageTimer = 1;
constexpr UINT kPageDelay = 150;

int32_t Div(int64_t a, int64_t b) {
  return int32_t(a / b);
}

bool Horizontal(const SliderData& d) {
  return (d.style & SLS_HORZ) != 0;
}

// The axis of value `which`: for the slider its one value on the axis of its
// orientation, for the two-dimensional slider x (0) or y (1).
SliderAxis AxisOf(const SliderData& d, int which) {
  SliderAxis a;
  const bool alongX = d.twoD ? which == 0 : Horizontal(d);
  a.start = alongX ? d.startX : d.startY;
  a.end = alongX ? d.endX : d.endY;
  a.minimum = d.minimum[which];
  a.maximum = d.maximum[which];
  a.step = d.step[which];
  a.reversed = (d.style & SLS_REVERSED) != 0;
  return a;
}

int Values(const SliderData& d) {
  return d.twoD ? 2 : 1;
}

// Where value `which` is read from and the thumb is placed on.
int16_t& ThumbCoordinate(SliderData& d, int which) {
  const bool alongX = d.twoD ? which == 0 : Horizontal(d);
  return alongX ? d.thumbX : d.thumbY;
}

int32_t PointCoordinate(const SliderData& d, int which, POINT p) {
  const bool alongX = d.twoD ? which == 0 : Horizontal(d);
  return alongX ? p.x : p.y;
}

// UpdateWindow paints at once instead of waiting for the message queue to run empty, so the thumb
// keeps up with a drag. DrawTrack and DrawField fill the whole client area, so no erase is asked
// for.
void Repaint(HWND hwnd) {
  InvalidateRect(hwnd, nullptr, FALSE);
  UpdateWindow(hwnd);
}

void FillWith(HDC dc, const RECT& r, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

// The bevel lies one pixel outside r, with the shadow at the left and top so that r looks sunken.
void SunkenEdge(HDC dc, RECT r, COLORREF shadow, COLORREF light) {
  graphics::BevelRecord edge;
  edge.steps = 1;
  edge.left = int16_t(r.left - 1), edge.top = int16_t(r.top - 1);
  edge.right = int16_t(r.right + 1), edge.bottom = int16_t(r.bottom + 1);
  edge.leftTop = shadow;
  edge.rightBottom = light;
  edge.dc = dc;
  graphics::DrawBevel(edge);
}

// LineTo leaves out the end point: a line from 24 to 32 covers 24 to 31.
void Line(HDC dc, int x0, int y0, int x1, int y1) {
  MoveToEx(dc, x0, y0, nullptr);
  LineTo(dc, x1, y1);
}

}  // namespace

// The number of whole steps in the range: 0 to 10 with a Step() of 3 has 3. A maximum below the
// minimum gives 0, which both conversions treat as a range without travel.
int32_t SliderAxis::Steps() const {
  return maximum >= minimum ? Div(int64_t(maximum) - minimum, Step()) : 0;
}

// Adding n / 2 before the division rounds to the nearest pixel. With a travel of 4 to 96 and
// values 0 to 100 in steps of 1, value 25 gives 4 + (50 + 25 * 92) / 100 = 27; reversed, that is
// mirrored to 4 + 96 - 27 = 73. Without steps the thumb sits at start, or at end when reversed.
int32_t SliderAxis::PositionOf(int32_t value) const {
  const int32_t n = Steps();
  int32_t position = start;
  if (n > 0) {
    // n > 0 also means that maximum is not below minimum, which std::clamp requires.
    const int32_t v = std::clamp(value, minimum, maximum);
    const int64_t k = (int64_t(v) - minimum) / Step();
    position = start + Div(n / 2 + k * (int64_t(end) - start), n);
  }
  return reversed ? start + end - position : position;
}

int32_t SliderAxis::Clamp(int32_t position) const {
  return std::clamp(position, std::min(start, end), std::max(start, end));
}

// The inverse of PositionOf, rounding to the nearest step: in the same travel, position 27 gives
// (23 * 100 + 46) / 92 = 25. Here the value is mirrored instead of the position, so 73 first gives
// 75 and, reversed, 0 + 100 - 75 = 25. The test of span avoids a division by zero when the travel
// has no length.
int32_t SliderAxis::ValueAt(int32_t position) const {
  const int32_t n = Steps();
  const int64_t span = int64_t(end) - start;
  int32_t value = minimum;
  if (n > 0 && span != 0) {
    const int64_t p = Clamp(position);
    value = minimum + Div((p - start) * n + span / 2, span) * Step();
  }
  return reversed ? int32_t(int64_t(minimum) + maximum - value) : value;
}

// A step that would pass the minimum is not taken at all, rather than shortened: with 0 to 10 and
// a Step() of 3, 9 goes to 6 but 2 stays 2. Increment does the same at the maximum.
int32_t SliderAxis::Decrement(int32_t value) const {
  return int64_t(value) < int64_t(minimum) + Step() ? value : value - Step();
}

int32_t SliderAxis::Increment(int32_t value) const {
  return int64_t(value) > int64_t(maximum) - Step() ? value : value + Step();
}

CSliderClass& SliderClass() {
  static CSliderClass s_class;
  return s_class;
}

CSlider2DClass& Slider2DClass() {
  static CSlider2DClass s_class;
  return s_class;
}

// The offset just behind the base class's window words, where the record pointer goes. The base is
// named outright because this class's own GetWindowExtra reads m_sliderWords, which is not set
// yet.
CSliderBase::CSliderBase() : m_sliderWords(int16_t(CBufferedControlClass::GetWindowExtra())) {}

int CSliderBase::GetWindowExtra() {
  return m_sliderWords + kPointerBytes;
}

SliderData* CSliderBase::Data() const {
  return reinterpret_cast<SliderData*>(GetWindowPtr(Window(), m_sliderWords));
}

LRESULT CSliderBase::OnCreate(LPARAM create) {
  LRESULT result = CBufferedControlClass::OnCreate(create);
  HWND hwnd = Window();
  // Cleared before the allocation, so that after a failure Data() gives null, which the handlers
  // test for.
  SetWindowPtr(hwnd, m_sliderWords, 0);
  std::unique_ptr<SliderData> d(new (std::nothrow) SliderData);
  if (!d) return result;
  d->twoD = IsTwoDimensional();
  if (d->twoD) {
    d->step[0] = d->step[1] = 5;
    d->ticks[0] = d->ticks[1] = 25;
    d->thumbWidth = d->thumbHeight = 12;
    d->trackWidth = 0;
  }
  const auto* cs = reinterpret_cast<const CREATESTRUCT*>(create);
  // From here the window owns the record, and OnDestroy frees it. The pointer must be stored
  // before SLM_SETALL is sent, because the handler fetches the record through Data(); twoD must be
  // set by then too, as it decides how much creation data is read.
  SetWindowPtr(hwnd, m_sliderWords, reinterpret_cast<LONG_PTR>(d.get()));
  SliderData* data = d.release();
  if (cs && cs->lpCreateParams) SendSelf(SLM_SETALL, 0, LPARAM(cs->lpCreateParams));
  // SLM_SETALL placed the thumb while the travel was still 0 to 0; Layout reads the style and
  // client size and places it again.
  Layout(*data);
  return result;
}

LRESULT CSliderBase::OnDestroy() {
  if (SliderData* d = Data()) {
    if (d->paging) KillTimer(Window(), kPageTimer);
    // The slot is emptied before the record is freed, so a later message finds null and not a
    // dangling pointer.
    SetWindowPtr(Window(), m_sliderWords, 0);
    std::unique_ptr<SliderData> owned(d);
  }
  return CBufferedControlClass::OnDestroy();
}

// Keeps the thumb's centre about half a thumb from either end, so that the thumb stays inside: a
// client width of 100 and a thumb width of 8 give startX (8 + 1) / 2 = 4 and endX 100 + (-9) / 2 =
// 96. Across its travel a plain slider has start and end both in the middle.
void CSliderBase::Layout(SliderData& d) {
  HWND hwnd = Window();
  d.style = DWORD(GetWindowLong(hwnd, GWL_STYLE));
  d.trackWidth = d.twoD ? 0 : 2;
  RECT c;
  GetClientRect(hwnd, &c);
  const bool alongX = d.twoD || Horizontal(d);
  const bool alongY = d.twoD || !Horizontal(d);
  if (d.autoThumb) {
    if (d.twoD) {
      d.thumbWidth = d.thumbHeight = 12;
    } else {
      d.thumbWidth = Horizontal(d) ? 8 : 16;
      d.thumbHeight = Horizontal(d) ? 16 : 8;
    }
  }
  if (alongX) {
    d.startX = int16_t(c.left + (d.thumbWidth + 1) / 2);
    d.endX = int16_t(c.right + (-1 - d.thumbWidth) / 2);
  } else {
    d.startX = d.endX = int16_t(c.right / 2);
  }
  if (alongY) {
    d.startY = int16_t(c.top + (d.thumbHeight + 1) / 2);
    d.endY = int16_t(c.bottom + (-1 - d.thumbHeight) / 2);
  } else {
    d.startY = d.endY = int16_t(c.bottom / 2);
  }
  PlaceThumb(d);
}

void CSliderBase::PlaceThumb(SliderData& d) {
  // Sets the coordinate across the travel, where start equals end; the loop then overwrites the
  // one along it.
  if (!d.twoD) {
    d.thumbX = d.startX;
    d.thumbY = d.startY;
  }
  for (int i = 0; i < Values(d); ++i)
    ThumbCoordinate(d, i) = int16_t(AxisOf(d, i).PositionOf(d.value[i]));
}

// The value from a point clamped into the travel; the thumb goes to the
// value's position (snapping) or to the point. Whether that changed the
// value (snapping) or moved the thumb.
bool CSliderBase::SetFromPoint(SliderData& d, POINT p, bool snap) {
  bool valueChanged = false, thumbMoved = false;
  for (int i = 0; i < Values(d); ++i) {
    const SliderAxis a = AxisOf(d, i);
    const int32_t at = a.Clamp(PointCoordinate(d, i, p));
    const auto v = int16_t(a.ValueAt(at));
    valueChanged |= v != d.value[i];
    d.value[i] = v;
    int16_t& thumb = ThumbCoordinate(d, i);
    const auto placed = int16_t(snap ? a.PositionOf(v) : at);
    thumbMoved |= placed != thumb;
    thumb = placed;
  }
  // Without snapping the thumb can rest between two values, so a move counts as a change even when
  // the value stays the same.
  return snap ? valueChanged : thumbMoved;
}

// Moves each value one step toward the point and leaves it alone once they agree. With value 20, a
// step of 5 and a point that stands for 50, the first call gives 25 and later ones go on by 5 up
// to 50.
bool CSliderBase::PageToward(SliderData& d, POINT p) {
  bool changed = false;
  for (int i = 0; i < Values(d); ++i) {
    const SliderAxis a = AxisOf(d, i);
    const int32_t target = a.ValueAt(PointCoordinate(d, i, p));
    int32_t v = d.value[i];
    if (target < v)
      v = a.Decrement(v);
    else if (target > v)
      v = a.Increment(v);
    changed |= v != d.value[i];
    d.value[i] = int16_t(v);
  }
  PlaceThumb(d);
  return changed;
}

// The parent may destroy the slider while it hears of the change.
void CSliderBase::Changed() {
  HWND hwnd = Window();
  NotifyParentCommand(hwnd, SLN_CHANGE);
  if (IsWindow(hwnd)) Repaint(hwnd);
}

// Without this a dialog would use the arrow keys to move the focus between its controls.
LRESULT CSliderBase::OnGetDlgCode() {
  return DLGC_WANTARROWS;
}

LRESULT CSliderBase::OnKeyDown(WPARAM key, WORD, WORD) {
  SliderData* d = Data();
  if (!d) return 0;
  const bool reversed = (d->style & SLS_REVERSED) != 0;
  int16_t before[2] = {d->value[0], d->value[1]};
  auto arrows = [&](int which, WPARAM down, WPARAM up) {
    const SliderAxis a = AxisOf(*d, which);
    // On a reversed slider larger values lie on the opposite side, so the keys swap and the thumb
    // still moves the way the arrow points.
    if (reversed) std::swap(down, up);
    if (key == down) d->value[which] = int16_t(a.Decrement(d->value[which]));
    if (key == up) d->value[which] = int16_t(a.Increment(d->value[which]));
  };
  if (d->twoD) {
    arrows(0, VK_LEFT, VK_RIGHT);
    arrows(1, VK_UP, VK_DOWN);
    for (int i = 0; i < 2; ++i) {
      if (key == VK_END) d->value[i] = d->maximum[i];
      if (key == VK_HOME) d->value[i] = d->minimum[i];
    }
  } else {
    if (Horizontal(*d))
      arrows(0, VK_LEFT, VK_RIGHT);
    else
      arrows(0, VK_UP, VK_DOWN);
    const SliderAxis a = AxisOf(*d, 0);
    // Page Up raises and Page Down lowers the value by one step, reversed or not.
    if (key == VK_PRIOR) d->value[0] = int16_t(a.Increment(d->value[0]));
    if (key == VK_NEXT) d->value[0] = int16_t(a.Decrement(d->value[0]));
    if (key == VK_END) d->value[0] = d->maximum[0];
    if (key == VK_HOME) d->value[0] = d->minimum[0];
  }
  PlaceThumb(*d);
  // This comes last, because the parent may destroy the slider during the call and d would then
  // dangle.
  if (before[0] != d->value[0] || before[1] != d->value[1]) Changed();
  return 0;
}

LRESULT CSliderBase::OnKeyUp(WPARAM key, WORD, WORD) {
  SliderData* d = Data();
  if (!d) return 0;
  // The ranges rely on consecutive key codes: VK_END to VK_DOWN are End, Home and the four arrows,
  // VK_PRIOR to VK_HOME are Page Up, Page Down, End and Home. Together they match the keys
  // OnKeyDown acts on.
  bool ends;
  if (d->twoD)
    ends = key >= VK_END && key <= VK_DOWN;
  else if (Horizontal(*d))
    ends = key == VK_LEFT || key == VK_RIGHT || (key >= VK_PRIOR && key <= VK_HOME);
  else
    ends = key == VK_UP || key == VK_DOWN || (key >= VK_PRIOR && key <= VK_HOME);
  if (ends) NotifyParentCommand(Window(), SLN_ENDCHANGE);
  return 0;
}

LRESULT CSliderBase::OnLButtonDown(WPARAM, LPARAM point) {
  SliderData* d = Data();
  if (!d) return 0;
  HWND hwnd = Window();
  SetCapture(hwnd);
  d->tracking = 1;
  if (!(d->style & SLS_NOFOCUS)) SetFocus(hwnd);
  // SetFocus sends its messages before it returns, and a handler may destroy this slider, so the
  // record is fetched again.
  d = Data();
  if (!d || !IsWindow(hwnd)) return 0;
  const POINT p = PointOf(point);
  // The hit area is centred on the thumb's point: 8 wide at x 27, it takes 23 to 30.
  const int left = d->thumbX + (-1 - d->thumbWidth) / 2;
  const int top = d->thumbY + (-1 - d->thumbHeight) / 2;
  const bool onThumb =
      p.x >= left && p.x < left + d->thumbWidth && p.y >= top && p.y < top + d->thumbHeight;
  bool changed;
  // Beside the thumb, SLS_PAGECLICK steps once now and then again every kPageDelay milliseconds.
  // Otherwise, and on the thumb itself, a drag begins and the thumb goes to the pointer.
  if (!onThumb && (d->style & SLS_PAGECLICK)) {
    d->paging = 1;
    changed = PageToward(*d, p);
    SetTimer(hwnd, kPageTimer, kPageDelay, nullptr);
  } else {
    changed = SetFromPoint(*d, p, (d->style & SLS_SNAP) != 0);
  }
  if (changed) Changed();
  return 0;
}

LRESULT CSliderBase::OnMouseMove(WPARAM, LPARAM point) {
  SliderData* d = Data();
  // While paging, OnTimer looks up the pointer itself, so moves are ignored.
  if (!d || !d->tracking || d->paging) return 0;
  if (SetFromPoint(*d, PointOf(point), (d->style & SLS_SNAP) != 0)) Changed();
  return 0;
}

LRESULT CSliderBase::OnTimer(WPARAM id) {
  SliderData* d = Data();
  if (!d || id != kPageTimer || !d->paging) return Default();
  // WM_TIMER carries no pointer position, so it is asked for and turned into the client
  // coordinates that PageToward works in.
  POINT p;
  GetCursorPos(&p);
  ScreenToClient(Window(), &p);
  if (PageToward(*d, p)) Changed();
  return 0;
}

LRESULT CSliderBase::OnLButtonUp(WPARAM, LPARAM point) {
  SliderData* d = Data();
  if (!d || !d->tracking) return 0;
  HWND hwnd = Window();
  // Cleared before ReleaseCapture, which sends this window a message of its own; as its handling
  // may run other code, the record is fetched again afterwards.
  d->tracking = 0;
  ReleaseCapture();
  d = Data();
  if (!d || !IsWindow(hwnd)) return 0;
  if (d->paging) {
    d->paging = 0;
    KillTimer(hwnd, kPageTimer);
  } else {
    // With SLS_SNAPONRELEASE alone the thumb glides during the drag and goes to its value's exact
    // position only here.
    const bool snap = (d->style & (SLS_SNAPONRELEASE | SLS_SNAP)) != 0;
    const int16_t x = d->thumbX, y = d->thumbY;
    SetFromPoint(*d, PointOf(point), snap);
    if (x != d->thumbX || y != d->thumbY) Repaint(hwnd);
  }
  NotifyParentCommand(hwnd, SLN_ENDCHANGE);
  return 0;
}

LRESULT CSliderBase::OnLButtonDblClk(WPARAM, LPARAM) {
  if (Data()) NotifyParentCommand(Window(), SLN_DBLCLK);
  return 0;
}

LRESULT CSliderBase::OnSetFocus(WPARAM) {
  if (SliderData* d = Data()) {
    d->focused = 1;
    InvalidateRect(Window(), nullptr, FALSE);
  }
  return Default();
}

LRESULT CSliderBase::OnKillFocus(WPARAM) {
  if (SliderData* d = Data()) {
    HWND hwnd = Window();
    if (d->paging) {
      d->paging = 0;
      KillTimer(hwnd, kPageTimer);
    }
    if (d->tracking) {
      d->tracking = 0;
      // Another window may have taken the capture by now and must keep it.
      if (GetCapture() == hwnd) ReleaseCapture();
    }
    if ((d = Data()) != nullptr) d->focused = 0;
    InvalidateRect(hwnd, nullptr, FALSE);
  }
  return Default();
}

LRESULT CSliderBase::OnSize(WPARAM type, WORD cx, WORD cy) {
  if (SliderData* d = Data()) Layout(*d);
  return CBufferedControlClass::OnSize(type, cx, cy);
}

// An own colour of COLORREF(-1) means that none is set, and the fallback applies. Code 7 can be
// set only in the two-dimensional slider; in the plain one it is the scheme colour with which
// DrawTrack fills the background.
LRESULT CSliderBase::GetColor(WPARAM code) {
  const SliderData* d = Data();
  const COLORREF own0 = d ? d->color[0] : COLORREF(-1);
  const COLORREF own1 = d ? d->color[1] : COLORREF(-1);
  auto own = [](COLORREF c, COLORREF fallback) {
    return LRESULT(c == COLORREF(-1) ? fallback : c);
  };
  switch (code) {
    case 6:
      return IsTwoDimensional() ? LRESULT(SchemeColor(14)) : QCM_NOCOLOR;
    case 7:
      return IsTwoDimensional() ? own(own0, RGB(255, 255, 255)) : LRESULT(SchemeColor(12));
    case 8:
    case 19:
      return LRESULT(SchemeColor(13));
    case 9:
      return LRESULT(SchemeColor(11));
    case 20:
      return IsTwoDimensional() ? QCM_NOCOLOR : own(own1, RGB(0, 0, 0));
    case 21:
      return IsTwoDimensional() ? QCM_NOCOLOR : own(own0, SchemeColor(15));
    case 22:
      return IsTwoDimensional() ? own(own1, RGB(0, 0, 0)) : QCM_NOCOLOR;
    default:
      return QCM_NOCOLOR;
  }
}

LRESULT CSliderBase::SetColor(WPARAM code, LPARAM color) {
  SliderData* d = Data();
  if (!d) return 0;
  const WPARAM first = d->twoD ? 7 : 21, second = d->twoD ? 22 : 20;
  if (code == first)
    d->color[0] = COLORREF(color);
  else if (code == second)
    d->color[1] = COLORREF(color);
  else
    return 0;
  InvalidateRect(Window(), nullptr, FALSE);
  return 0;
}

LRESULT CSliderBase::GetMinSize() {
  const SliderData* d = Data();
  if (!d) return 0;
  // Width goes in the low word and height in the high one; 0 marks the direction of travel, for
  // which the thumb sets no minimum.
  if (d->twoD) return LRESULT(MAKELONG(d->thumbWidth, d->thumbHeight));
  return Horizontal(*d) ? LRESULT(MAKELONG(0, d->thumbHeight))
                        : LRESULT(MAKELONG(d->thumbWidth, 0));
}

LRESULT CSliderBase::SetStyle(WPARAM style, WORD redraw) {
  LRESULT result = CBufferedControlClass::SetStyle(style, redraw);
  if (SliderData* d = Data()) {
    // The new style may turn or reverse the slider, so the travel, the automatic thumb size and
    // the thumb's place are worked out again.
    Layout(*d);
    InvalidateRect(Window(), nullptr, FALSE);
  }
  return result;
}

// Messages that set something break out to the shared end, which places the thumb and asks for a
// repaint; those that query return at once. A range message for the other kind of slider goes to
// the base class.
LRESULT CSliderBase::OnUserMessage() {
  SliderData* d = Data();
  if (!d) return CBufferedControlClass::OnUserMessage();
  const WPARAM w = WParam();
  const LPARAM l = LParam();
  const auto lo = int16_t(LOWORD(l)), hi = int16_t(HIWORD(l));
  const bool twoD = d->twoD;
  // The cast to DWORD keeps a negative second number from spreading its sign through a 64-bit
  // LRESULT: 0 and -1 give 0xFFFF0000.
  auto pair = [](int16_t a, int16_t b) { return LRESULT(DWORD(MAKELONG(a, b))); };
  switch (Message()) {
    case SLM_GETRANGE:
      if (twoD) return CBufferedControlClass::OnUserMessage();
      return pair(d->minimum[0], d->maximum[0]);
    case SLM_GETPOS:
      return twoD ? pair(d->value[0], d->value[1]) : LRESULT(d->value[0]);
    case SLM_GETTHUMBSIZE:
      return pair(d->thumbWidth, d->thumbHeight);
    case SLM_GETTICKS:
      return pair(d->ticks[0], d->ticks[1]);
    case SLM_GETRANGEX:
    case SLM_GETRANGEY: {
      if (!twoD) return CBufferedControlClass::OnUserMessage();
      const int i = Message() == SLM_GETRANGEY;
      return pair(d->minimum[i], d->maximum[i]);
    }
    case SLM_SETALL: {
      if (!l) return 0;
      int16_t v[10];
      // The data are 16-bit numbers in the order value, minimum, maximum, step, ticks: ten for the
      // two-dimensional slider, with x before y, and six for the plain one, which leaves the rest
      // of v unfilled and unread.
      std::memcpy(v, reinterpret_cast<const void*>(l), (twoD ? 10 : 6) * sizeof(int16_t));
      if (twoD) {
        for (int i = 0; i < 2; ++i) {
          d->value[i] = v[i];
          d->minimum[i] = v[2 + i];
          d->maximum[i] = v[4 + i];
          d->step[i] = v[6 + i];
          d->ticks[i] = v[8 + i];
        }
      } else {
        d->value[0] = v[0];
        d->minimum[0] = v[1];
        d->maximum[0] = v[2];
        d->step[0] = v[3];
        d->ticks[0] = v[4];
        d->ticks[1] = v[5];
      }
      break;
    }
    case SLM_SETRANGE:
      if (twoD) return CBufferedControlClass::OnUserMessage();
      d->minimum[0] = lo, d->maximum[0] = hi;
      break;
    case SLM_SETRANGEX:
    case SLM_SETRANGEY: {
      if (!twoD) return CBufferedControlClass::OnUserMessage();
      const int i = Message() == SLM_SETRANGEY;
      d->minimum[i] = lo, d->maximum[i] = hi;
      break;
    }
    case SLM_SETPOS:
      if (twoD)
        d->value[0] = lo, d->value[1] = hi;
      else
        d->value[0] = int16_t(w);
      break;
    case SLM_SETSTEP:
      if (twoD)
        d->step[0] = lo, d->step[1] = hi;
      else
        d->step[0] = int16_t(w);
      break;
    case SLM_SETTHUMBSIZE:
      if (l == 0) {
        d->autoThumb = 1;
      } else {
        d->autoThumb = 0;
        d->thumbWidth = lo, d->thumbHeight = hi;
      }
      // The travel depends on the thumb: 20 wide in a client width of 100, its centre runs from 10
      // to 90.
      Layout(*d);
      break;
    case SLM_SETTICKS:
      d->ticks[0] = lo, d->ticks[1] = hi;
      break;
    default:
      return CBufferedControlClass::OnUserMessage();
  }
  PlaceThumb(*d);
  InvalidateRect(Window(), nullptr, FALSE);
  return 0;
}

void CSliderBase::Draw(HDC dc, const RECT& client) {
  const SliderData* d = Data();
  if (!d) return;
  if (d->style & SLS_OWNERDRAW) {
    HWND hwnd = Window();
    DRAWITEMSTRUCT dis{};
    dis.CtlType = 0;
    dis.CtlID = UINT(GetDlgCtrlID(hwnd));
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = d->focused ? ODS_FOCUS : 0;
    dis.hwndItem = hwnd;
    dis.hDC = dc;
    // The parent gets the travel of the thumb's centre, widened to the full client area across it
    // for a plain slider, and the centre itself in itemData.
    dis.rcItem = RECT{d->startX, d->startY, d->endX, d->endY};
    if (!d->twoD) {
      if (Horizontal(*d))
        dis.rcItem.top = client.top, dis.rcItem.bottom = client.bottom;
      else
        dis.rcItem.left = client.left, dis.rcItem.right = client.right;
    }
    dis.itemData = DWORD(MAKELONG(d->thumbX, d->thumbY));
    if (HWND parent = GetParent(hwnd))
      SendMessage(parent, WM_DRAWITEM, WPARAM(dis.CtlID), LPARAM(&dis));
    return;
  }
  if (d->twoD)
    DrawField(dc, client, *d);
  else
    DrawTrack(dc, client, *d);
  DrawThumb(dc, *d);
}

// The whole track is filled first and the part from the thumb to the end painted over it. Swapping
// the two colours when reversed keeps colour 21 on the side of the minimum, which then lies at the
// end.
void CSliderBase::DrawTrack(HDC dc, const RECT& client, const SliderData& d) {
  FillWith(dc, client, COLORREF(GetColor(7)));
  const bool horizontal = Horizontal(d);
  const bool reversed = (d.style & SLS_REVERSED) != 0;
  RECT track, rest;
  if (horizontal) {
    track.left = d.startX, track.right = d.endX;
    track.top = client.bottom / 2 - d.trackWidth / 2;
    track.bottom = track.top + d.trackWidth;
    rest = track;
    rest.left = d.thumbX;
  } else {
    track.top = d.startY, track.bottom = d.endY;
    track.left = client.right / 2 - d.trackWidth / 2;
    track.right = track.left + d.trackWidth;
    rest = track;
    rest.top = d.thumbY;
  }
  SunkenEdge(dc, track, COLORREF(GetColor(8)), COLORREF(GetColor(9)));
  FillWith(dc, track, COLORREF(GetColor(reversed ? 20 : 21)));
  FillWith(dc, rest, COLORREF(GetColor(reversed ? 21 : 20)));

  const SliderAxis a = AxisOf(d, 0);
  const bool below = (d.style & SLS_TICKSBELOW) != 0;
  const int centre = horizontal ? client.bottom / 2 : client.right / 2;
  // With the track 2 wide, ticks begin 4 pixels from the centre line; a thumb 16 high gives major
  // ticks of 8 and minor ones of 4.
  const int offset = d.trackWidth / 2 + 3;
  const int base = below ? centre + offset : centre - offset;
  const int length = (horizontal ? d.thumbHeight : d.thumbWidth) / 2;
  HPEN pen = CreatePen(PS_SOLID, 1, COLORREF(GetColor(19)));
  HGDIOBJ old = SelectObject(dc, pen);
  for (int t = 0; t < 2; ++t) {
    const int32_t interval = d.ticks[t];
    if (interval <= 0) continue;
    const int len = t == 0 ? length : length / 2;
    const int tip = below ? base + len : base - len;
    // v is 32 bits wide, so a maximum near 32767 plus the interval does not wrap and the loop
    // ends.
    for (int32_t v = d.minimum[0]; v <= d.maximum[0]; v += interval) {
      const int at = a.PositionOf(v);
      if (horizontal)
        Line(dc, at, base, at, tip);
      else
        Line(dc, base, at, tip, at);
    }
  }
  // A pen must not be deleted while it is selected, so the old one goes back first.
  SelectObject(dc, old);
  DeleteObject(pen);
}

void CSliderBase::DrawField(HDC dc, const RECT& client, const SliderData& d) {
  FillWith(dc, client, SchemeColor(12));
  // The right and bottom edges of a RECT are not painted, so the 1 added lets the field include
  // endX and endY.
  const RECT field{d.startX, d.startY, int16_t(d.endX + 1), int16_t(d.endY + 1)};
  FillWith(dc, field, COLORREF(GetColor(7)));
  HBRUSH frame = CreateSolidBrush(COLORREF(GetColor(6)));
  FrameRect(dc, &field, frame);
  DeleteObject(frame);
  SunkenEdge(dc, field, COLORREF(GetColor(8)), COLORREF(GetColor(9)));

  HPEN pen = CreatePen(PS_SOLID, 1, COLORREF(GetColor(19)));
  HGDIOBJ old = SelectObject(dc, pen);
  for (int i = 0; i < 2; ++i) {
    const int32_t interval = d.ticks[i];
    if (interval <= 0) continue;
    const SliderAxis a = AxisOf(d, i);
    // The limits get no line, as the frame is there already: 0 to 100 with an interval of 25 draws
    // 25, 50 and 75.
    for (int32_t v = int32_t(d.minimum[i]) + interval; v < d.maximum[i]; v += interval) {
      const int at = a.PositionOf(v);
      if (i == 0)
        Line(dc, at, field.top + 1, at, field.bottom - 1);
      else
        Line(dc, field.left + 1, at, field.right - 1, at);
    }
  }
  SelectObject(dc, old);
  DeleteObject(pen);
  if (d.style & SLS_CROSSHAIR) {
    HPEN cross = CreatePen(PS_SOLID, 1, COLORREF(GetColor(22)));
    old = SelectObject(dc, cross);
    Line(dc, field.left, d.thumbY, field.right, d.thumbY);
    Line(dc, d.thumbX, field.top, d.thumbX, field.bottom);
    SelectObject(dc, old);
    DeleteObject(cross);
  }
}

void CSliderBase::DrawThumb(HDC dc, const SliderData& d) {
  RECT r;
  r.left = d.thumbX - d.thumbWidth / 2;
  r.top = d.thumbY - d.thumbHeight / 2;
  r.right = r.left + d.thumbWidth;
  r.bottom = r.top + d.thumbHeight;
  // The focused thumb is drawn without CELL_THIN, which is how the focus shows.
  const uint16_t flags = d.focused ? uint16_t(CELL_CORNERS) : uint16_t(CELL_CORNERS | CELL_THIN);
  SorterCell cell = InitSorterCellColors(r, flags, CELL_RAISED);
  cell.face = SchemeColor(6);
  cell.shadow = SchemeColor(7);
  cell.light = SchemeColor(5);
  cell.frame = SchemeColor(14);
  cell.background = SchemeColor(12);
  DrawSorterCell(dc, cell);
}

}  // namespace quilmar
