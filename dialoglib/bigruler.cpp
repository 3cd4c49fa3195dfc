/*
 * Draws a ruler's ticks and labels into a bitmap kept per window and copies that bitmap to the
 * screen on paint. One class object serves many windows, so a window's state sits in a
 * BigRulerData whose pointer lies in the window's extra bytes; OnCreate makes it and OnDestroy
 * frees it. Setters that alter the scale go through Changed, which marks the bitmap dirty, and the
 * next OnPaint has DrawScale rebuild it from the layout of PlanRuler. Cursor and selection marks
 * go straight onto the screen over the bitmap, so moving them needs no rebuild.
 */
#include "dialoglib/bigruler.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <new>

#include "dialoglib/windowwords.h"
#include "graphics/bevelframe.h"
#include "quilmar.h"

namespace quilmar {

struct BigRulerData {
  BigRulerMapping mapping;
  // With the default scale of 1/254 pixel per unit, one label step spans 100 pixels.
  double labelStep = 25400;
  int32_t multiplier = 1;
  int32_t labelMultiple = 1;
  int32_t maxSubdivisions = 1;
  int32_t cursor = 0;
  int32_t selStart = 0, selEnd = 0;
  int32_t extent = 0x7FFFFFFF;
  // COLORREF(-1) in either color means none was set, and GetColor then answers with a scheme
  // color.
  COLORREF cursorColor = COLORREF(-1);
  COLORREF selColor = COLORREF(-1);
  HBITMAP bitmap = 0;
  // Set when the look changed, while valid tells whether the bitmap was ever drawn; OnPaint
  // redraws if either asks for it, so a new ruler starts out needing a drawing.
  int16_t dirty = 1;
  int16_t valid = 0;
};

namespace {

// Rounded half away from zero into [low, high]; not a number gives 0.
double RoundInto(double x, double low, double high) {
  // Converting a NaN or an out-of-range double to an integer is undefined, so the callers cast
  // only what has passed through here. clamp would let a NaN through, hence the early test.
  if (std::isnan(x)) return 0;
  return std::clamp(std::round(x), low, high);
}

bool Usable(double x) {
  return std::isfinite(x) && x > 0;
}

// The tick intervals stop growing here: ten times more could overflow.
constexpr int32_t kMultiplierLimit = 0x7FFFFFFF / 100;
constexpr int kMinimumLabelSpacing = 7;
// A label multiple needing more tries than this leaves the labels out.
constexpr int kMultipleTries = 100000;

}  // namespace

// The origin is in document units and is added before scaling: with origin 1000 and scale 1/254,
// value 0 lands on pixel 4 (3.94 rounded).
int32_t BigRulerMapping::PixelOf(double value) const {
  return int32_t(RoundInto((value + origin) * scale, -32767, 32767));
}

int32_t BigRulerMapping::LengthOf(double length) const {
  return int32_t(RoundInto(length * scale, -32767, 32767));
}

// Inverse of PixelOf up to rounding: at scale 1/254 and origin 0, pixel 100 gives 25400. Pixel 0
// gives the negated origin.
int32_t BigRulerMapping::ValueAt(int32_t pixel) const {
  if (scale == 0 || std::isnan(scale)) return 0;
  return int32_t(RoundInto(pixel / scale - origin, -2147483648.0, 2147483647.0));
}

// With a step of 25400, the value -50800 reads "-2", or "2" when absolute. An unusable step gives
// "0". The 1e18 limit keeps the number within long long and the text within the buffer.
std::string RulerLabel(double value, double labelStep, bool absolute) {
  double n = Usable(labelStep) ? RoundInto(value / labelStep, -1e18, 1e18) : 0;
  if (absolute) n = std::fabs(n);
  char text[32];
  std::snprintf(text, sizeof text, "%lld", static_cast<long long>(n));
  return text;
}

RulerPlan PlanRuler(const BigRulerMapping& m, double labelStep, int32_t labelMultiple,
                    int32_t length, bool absolute,
                    const std::function<int(const std::string&)>& measure) {
  RulerPlan plan;
  if (!Usable(m.scale) || !Usable(labelStep)) return plan;
  int32_t multiplier = 1;
  // Grows the tick interval by tens until it is at least 7 pixels long. A label step of 254 units
  // at scale 1/254 is 1 pixel, so the multiplier becomes 10.
  while (m.LengthOf(multiplier * labelStep) < kMinimumLabelSpacing &&
         multiplier <= kMultiplierLimit)
    multiplier *= 10;
  // A finer interval chosen by the caller wins if it is still wide enough: in that example a label
  // multiple of 8 gives 8 pixels and replaces 10, while 5 would be too tight.
  if (labelMultiple > 0 && labelMultiple < multiplier &&
      m.LengthOf(labelMultiple * labelStep) >= kMinimumLabelSpacing)
    multiplier = labelMultiple;
  plan.multiplier = multiplier;
  // Labels need a label interval of at least one pixel to end in bounded time.
  const double first = m.ValueAt(0), last = m.ValueAt(length);
  // Only the labels at the two ends are measured; they stand for the widest one in between.
  const int widest = std::max(measure(RulerLabel(first, labelStep, absolute)),
                              measure(RulerLabel(last, labelStep, absolute)));
  const int64_t o = std::max<int64_t>(labelMultiple, multiplier);
  int64_t multiple = o;
  int tries = 0;
  // Widens the label interval in whole multiples of the base, so labels stay on ticks of that
  // base, until it holds one and a half labels. With 10 pixels per base interval and labels 20
  // pixels wide, it goes 10, 20, 30 and stops. LengthOf never exceeds 32767, so the try limit is
  // what ends the loop for labels too wide for that.
  while (double(m.LengthOf(double(multiple) * labelStep)) < 1.5 * widest &&
         ++tries < kMultipleTries)
    multiple += o;
  const double interval = double(multiple) * labelStep;
  // The multiplier is already set here, so a plan without labels still lets DrawScale draw ticks.
  if (tries >= kMultipleTries || interval * m.scale < 1) return plan;
  plan.labelMultiple = int32_t(std::min<int64_t>(multiple, 0x7FFFFFFF));
  // The first label is the first multiple of the interval at or after the value at pixel 0.
  double v = std::ceil(double(first) / interval) * interval;
  // PixelOf stops at 32767, so for a length that large the first test would never fail; the count
  // limit ends the loop.
  for (; m.PixelOf(v) <= length && plan.labels.size() < 32768; v += interval)
    plan.labels.push_back({m.PixelOf(v), RulerLabel(v, labelStep, absolute)});
  return plan;
}

CBigRulerClass& BigRulerClass() {
  static CBigRulerClass s_class;
  return s_class;
}

CBigRulerVClass& BigRulerVClass() {
  static CBigRulerVClass s_class;
  return s_class;
}

// The pointer goes right behind the base class's extra bytes. The qualified call asks for the base
// size, not for the override below, which itself needs m_rulerWords.
CBigRulerClass::CBigRulerClass() : m_rulerWords(int16_t(CControlClass::GetWindowExtra())) {}

int CBigRulerClass::GetWindowExtra() {
  return m_rulerWords + kPointerBytes;
}

BigRulerData* CBigRulerClass::Data() const {
  return reinterpret_cast<BigRulerData*>(GetWindowPtr(Window(), m_rulerWords));
}

LRESULT CBigRulerClass::OnCreate(LPARAM create) {
  LRESULT result = CControlClass::OnCreate(create);
  // Clearing the slot first means a failed allocation leaves a null pointer, which the other
  // handlers test for.
  SetWindowPtr(Window(), m_rulerWords, 0);
  if (auto* d = new (std::nothrow) BigRulerData)
    SetWindowPtr(Window(), m_rulerWords, reinterpret_cast<LONG_PTR>(d));
  return result;
}

LRESULT CBigRulerClass::OnDestroy() {
  if (BigRulerData* d = Data()) {
    if (d->bitmap) DeleteObject(d->bitmap);
    // The slot is cleared before the data is deleted, so a later message finds null instead of a
    // dangling pointer.
    SetWindowPtr(Window(), m_rulerWords, 0);
    std::unique_ptr<BigRulerData> owned(d);
  }
  return CControlClass::OnDestroy();
}

LRESULT CBigRulerClass::OnEraseBkgnd(WPARAM) {
  // Reports the background as erased; OnPaint covers the whole client area from the bitmap, so
  // erasing would only add flicker.
  return 1;
}

LRESULT CBigRulerClass::OnLButtonDblClk(WPARAM, LPARAM) {
  HWND hwnd = Window();
  NotifyParentCommand(hwnd, QCN_DBLCLK);
  // The parent may destroy the ruler while handling the notification, so default processing runs
  // only if the window still exists.
  return IsWindow(hwnd) ? Default() : 0;
}

LRESULT CBigRulerClass::GetColor(WPARAM code) {
  const BigRulerData* d = Data();
  auto own = [](COLORREF c, COLORREF fallback) {
    return LRESULT(c == COLORREF(-1) ? fallback : c);
  };
  switch (code) {
    case 2:
    case 13:
      return LRESULT(SchemeColor(0));
    case 10:
      return LRESULT(SchemeColor(12));
    case 11:
      return LRESULT(SchemeColor(11));
    case 12:
      return LRESULT(SchemeColor(13));
    case 24:
      return own(d ? d->cursorColor : COLORREF(-1), SchemeColor(15));
    case 25:
      return own(d ? d->selColor : COLORREF(-1), SchemeColor(2));
    default:
      return QCM_NOCOLOR;
  }
}

LRESULT CBigRulerClass::SetColor(WPARAM code, LPARAM color) {
  BigRulerData* d = Data();
  if (!d) return 0;
  // The two marks are not part of the bitmap, so nothing is marked dirty; a new color shows at the
  // next paint. Setting -1 returns to the scheme color.
  if (code == 24)
    d->cursorColor = COLORREF(color);
  else if (code == 25)
    d->selColor = COLORREF(color);
  return 0;
}

namespace {

struct FontInDC {
  // A null font leaves the DC's own font selected, and the destructor then has nothing to restore.
  FontInDC(HDC dc, HFONT font) : m_dc(dc), m_old(font ? SelectObject(dc, font) : HGDIOBJ(0)) {}
  ~FontInDC() {
    if (m_old) SelectObject(m_dc, m_old);
  }
  FontInDC(const FontInDC&) = delete;
  FontInDC& operator=(const FontInDC&) = delete;
  HDC m_dc;
  HGDIOBJ m_old;
};

SIZE TextSize(HDC dc, const std::string& text) {
  SIZE s{};
  GetTextExtentPoint(dc, text.c_str(), int(text.size()), &s);
  return s;
}

}  // namespace

LRESULT CBigRulerClass::GetMinSize() {
  HWND hwnd = Window();
  HDC dc = GetDC(hwnd);
  SIZE s;
  {
    FontInDC font(dc, Font());
    s = TextSize(dc, "00");
  }
  ReleaseDC(hwnd, dc);
  // The width is in the low word and the height in the high word.
  return LRESULT(MAKELONG(s.cx, s.cy));
}

// A vertical ruler with labels is as wide as the labels of its two ends
// need, or as narrow as a scroll bar when that is enough.
void CBigRulerClass::FitWidth(BigRulerData& d) {
  HWND hwnd = Window();
  if (IsHorizontal() || (Style() & BRS_NOLABELS)) return;
  RECT client;
  GetClientRect(hwnd, &client);
  HDC dc = GetDC(hwnd);
  int widest;
  {
    FontInDC font(dc, Font());
    const bool absolute = (Style() & BRS_ABSLABELS) != 0;
    widest = std::max(
        TextSize(dc, RulerLabel(d.mapping.ValueAt(0), d.labelStep, absolute)).cx,
        TextSize(dc, RulerLabel(d.mapping.ValueAt(client.bottom), d.labelStep, absolute)).cx);
  }
  ReleaseDC(hwnd, dc);
  const int border = GetSystemMetrics(SM_CXBORDER);
  const int needed = widest + 4 * border;
  RECT window;
  GetWindowRect(hwnd, &window);
  const int width = window.right - window.left, height = window.bottom - window.top;
  const int bar = GetSystemMetrics(SM_CXVSCROLL);
  int wanted = width;
  // Widens the window by just what the client area lacks: a client 20 wide in a window 22 wide
  // that needs 30 gives 32. A ruler with enough room shrinks only if a scroll bar's width also
  // suffices; otherwise it keeps its width.
  if (client.right < needed)
    wanted = width + (needed - client.right);
  else if (bar >= needed && width > bar)
    wanted = bar;
  if (wanted != width)
    SetWindowPos(hwnd, 0, 0, 0, wanted, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The bitmap is marked dirty even when no redraw is asked for, so the next paint for whatever
// reason shows the change. FitWidth is needed only when label texts may differ.
void CBigRulerClass::Changed(BigRulerData& d, bool mapping, WPARAM redraw) {
  d.multiplier = 1;
  d.dirty = 1;
  if (mapping) FitWidth(d);
  if (redraw) InvalidateRect(Window(), nullptr, TRUE);
}

LRESULT CBigRulerClass::OnUserMessage() {
  BigRulerData* d = Data();
  const UINT message = Message();
  // The range test relies on the ruler messages being numbered without gaps from BRM_SETORIGIN to
  // BRM_GETEXTENT.
  if (!d)
    return message >= BRM_SETORIGIN && message <= BRM_GETEXTENT ? 0
                                                                : CControlClass::OnUserMessage();
  const WPARAM redraw = WParam();
  const LPARAM l = LParam();
  const auto n = int32_t(l);
  // The flag layout says the value shows in the bitmap, and mapping that it can also change the
  // label texts and so the fitted width. Setting the value already held does nothing, not even a
  // repaint.
  auto setInt = [&](int32_t& field, bool layout, bool mapping) {
    if (field == n) return LRESULT(0);
    field = n;
    if (layout)
      Changed(*d, mapping, redraw);
    else if (redraw)
      InvalidateRect(Window(), nullptr, TRUE);
    return LRESULT(0);
  };
  auto setDouble = [&](double& field) {
    // lParam points to the double, as it may not fit in the parameter itself; a null pointer is
    // ignored.
    if (!l) return LRESULT(0);
    const double v = *reinterpret_cast<const double*>(l);
    // NaN never equals itself, so without the second test setting it again would lay out the ruler
    // each time.
    if (field == v || (std::isnan(field) && std::isnan(v))) return LRESULT(0);
    field = v;
    Changed(*d, true, redraw);
    return LRESULT(0);
  };
  switch (message) {
    case BRM_SETORIGIN:
      return setInt(d->mapping.origin, true, true);
    case BRM_SETSCALE:
      return setDouble(d->mapping.scale);
    case BRM_SETCURSOR:
      return setInt(d->cursor, false, false);
    case BRM_SETSELSTART:
      return setInt(d->selStart, false, false);
    case BRM_SETSELEND:
      return setInt(d->selEnd, false, false);
    case BRM_SETMAXSUBDIV:
      return setInt(d->maxSubdivisions, true, false);
    case BRM_SETLABELSTEP:
      return setDouble(d->labelStep);
    case BRM_SETLABELMULTIPLE:
      return setInt(d->labelMultiple, true, false);
    case BRM_SETEXTENT:
      return setInt(d->extent, true, false);
    case BRM_GETCURSOR:
      return d->cursor;
    case BRM_GETORIGIN:
      return d->mapping.origin;
    case BRM_GETSELSTART:
      return d->selStart;
    case BRM_GETSELEND:
      return d->selEnd;
    case BRM_GETSCALE:
      // Returns the address of the live field, not a copy: it follows later changes and dies with
      // the window. BRM_GETLABELSTEP does the same.
      return reinterpret_cast<LRESULT>(&d->mapping.scale);
    case BRM_GETMAXSUBDIV:
      return d->maxSubdivisions;
    case BRM_GETLABELSTEP:
      return reinterpret_cast<LRESULT>(&d->labelStep);
    case BRM_GETLABELMULTIPLE:
      return d->labelMultiple;
    case BRM_GETEXTENT:
      return d->extent;
    default:
      return CControlClass::OnUserMessage();
  }
}

LRESULT CBigRulerClass::OnSetFont(WPARAM font, WORD redraw) {
  LRESULT result = CControlClass::OnSetFont(font, redraw);
  BigRulerData* d = Data();
  if (d && LParam()) {
    d->dirty = 1;
    FitWidth(*d);
    InvalidateRect(Window(), nullptr, TRUE);
  }
  return result;
}

LRESULT CBigRulerClass::OnSize(WPARAM, WORD cx, WORD cy) {
  BigRulerData* d = Data();
  // A size without area, as when minimized, keeps the old bitmap.
  if (d && int16_t(cx) > 0 && int16_t(cy) > 0) {
    HWND hwnd = Window();
    if (d->bitmap) DeleteObject(d->bitmap);
    HDC dc = GetDC(hwnd);
    // The bitmap is made for the window's DC because one made for a fresh memory DC would be
    // monochrome. Its content is undefined until DrawScale fills it, hence valid is cleared.
    d->bitmap = CreateCompatibleBitmap(dc, int16_t(cx), int16_t(cy));
    ReleaseDC(hwnd, dc);
    d->dirty = 1;
    d->valid = 0;
    InvalidateRect(hwnd, nullptr, FALSE);
  }
  return Default();
}

void CBigRulerClass::DrawMark(HDC dc, const RECT& client, int32_t pixel, COLORREF color) {
  const bool horizontal = IsHorizontal();
  const int border = GetSystemMetrics(horizontal ? SM_CYBORDER : SM_CXBORDER);
  const int thickness = horizontal ? client.bottom : client.right;
  // The tip works out to one border width: thickness 20 and border 1 give a line from 18 to 1, and
  // LineTo leaves out the end pixel itself.
  const int base = thickness - 2 * border, tip = base - (thickness - 3 * border);
  HPEN pen = CreatePen(PS_SOLID, 1, color);
  HGDIOBJ old = SelectObject(dc, pen);
  if (horizontal) {
    MoveToEx(dc, pixel, base, nullptr);
    LineTo(dc, pixel, tip);
  } else {
    MoveToEx(dc, base, pixel, nullptr);
    LineTo(dc, tip, pixel);
  }
  // A pen still selected into a DC can't be deleted, so the old one goes back first.
  SelectObject(dc, old);
  DeleteObject(pen);
}

void CBigRulerClass::DrawScale(HDC dc, BigRulerData& d, const RECT& client) {
  HBRUSH back = CreateSolidBrush(COLORREF(GetColor(10)));
  FillRect(dc, &client, back);
  DeleteObject(back);
  graphics::BevelRecord edge;
  edge.right = client.right, edge.bottom = client.bottom;
  edge.leftTop = COLORREF(GetColor(11));
  edge.rightBottom = COLORREF(GetColor(12));
  edge.dc = dc;
  graphics::DrawBevel(edge);

  const bool horizontal = IsHorizontal();
  const bool absolute = (Style() & BRS_ABSLABELS) != 0;
  const int length = horizontal ? client.right : client.bottom;
  const int thickness = horizontal ? client.bottom : client.right;
  FontInDC font(dc, Font());
  const RulerPlan plan = PlanRuler(d.mapping, d.labelStep, d.labelMultiple, length, absolute,
                                   [&](const std::string& t) {
                                     // Text runs horizontally in both rulers, so labels on a
                                     // vertical one are spaced by their height.
                                     SIZE s = TextSize(dc, t);
                                     return int(horizontal ? s.cx : s.cy);
                                   });
  // With an unusable scale or label step the ruler stays an empty beveled bar.
  if (plan.multiplier == 0) return;
  d.multiplier = plan.multiplier;
  const BigRulerMapping& m = d.mapping;

  // Ticks: level 0 at every interval, finer levels shorter.
  const int border = GetSystemMetrics(horizontal ? SM_CYBORDER : SM_CXBORDER);
  const int along = GetSystemMetrics(horizontal ? SM_CXBORDER : SM_CYBORDER);
  const int full = thickness - 3 * border, base = thickness - 2 * border;
  const double step = double(plan.multiplier) * d.labelStep;
  const double pixels = step * m.scale;
  // Ticks end at the extent or at the ruler's end, whichever comes first.
  const int end = std::min<int>(length, m.PixelOf(double(d.extent)));
  if (full > 0 && pixels >= 1) {
    // Subdivides an interval so that each tick gets about three line widths, then applies the
    // caller's maximum, where zero or less counts as 1. An interval of 100 pixels with border 1
    // allows 33, and a maximum of 10 makes it 10.
    int64_t n = int64_t(std::min(pixels, 32767.0)) / std::max(1, 3 * along);
    n = std::max<int64_t>(1, n);
    if (d.maxSubdivisions <= 65535) n = std::min<int64_t>(n, std::max(1, d.maxSubdivisions));
    int64_t odd = n;
    int powers = 0;
    while (odd % 2 == 0) odd /= 2, ++powers;
    const int levels = powers + 1 + (odd > 1 ? 1 : 0);
    // Each level's count is a multiple of the one before: 10 splits into odd part 5 and one power
    // of two, giving 1, 5, 10 and three levels. With full 17 their ticks are 17, 12 and 6 long.
    std::vector<int64_t> divisions{1};
    if (odd > 1) divisions.push_back(odd);
    for (int i = 0; i < powers; ++i) divisions.push_back(divisions.back() * 2);
    HPEN dark = CreatePen(PS_SOLID, 1, COLORREF(GetColor(13)));
    HPEN light = CreatePen(PS_SOLID, 1, COLORREF(GetColor(11)));
    HGDIOBJ old = SelectObject(dc, dark);
    const bool flat = (Style() & BRS_FLATTICKS) != 0;
    auto tick = [&](int at, int len) {
      const int tip = base - len;
      // Pass 0 draws a light line one pixel before the dark one for an engraved look; the flat
      // style skips it.
      for (int pass = flat ? 1 : 0; pass < 2; ++pass) {
        SelectObject(dc, pass == 0 ? light : dark);
        const int p = pass == 0 ? at - 1 : at;
        if (horizontal) {
          MoveToEx(dc, p, base, nullptr);
          LineTo(dc, p, tip);
        } else {
          MoveToEx(dc, base, p, nullptr);
          LineTo(dc, tip, p);
        }
      }
    };
    // Starts one interval early, since the subdivisions before the first full tick belong to an
    // interval that begins off the ruler. The range test on each tick drops those outside.
    const double firstValue = std::ceil(double(m.ValueAt(0)) / step) * step - step;
    for (double v = firstValue; m.PixelOf(v) <= end; v += step) {
      for (int level = 0; level < int(divisions.size()); ++level) {
        const int64_t count = divisions[size_t(level)];
        const int64_t coarser = level == 0 ? 1 : count / divisions[size_t(level) - 1];
        const int len = full - level * full / levels;
        for (int64_t j = 0; j < count; ++j) {
          // Skips positions that a coarser level has already drawn with a longer tick: of 10
          // divisions over 5, the even ones.
          if (level > 0 && j % coarser == 0) continue;
          const int at = m.PixelOf(v + step * double(j) / double(count));
          if (at >= 0 && at <= end) tick(at, len);
        }
      }
      // Once PixelOf reaches its limit of 32767 it no longer advances, and the loop condition
      // alone might never end.
      if (m.PixelOf(v + step) <= m.PixelOf(v)) break;
    }
    SelectObject(dc, old);
    DeleteObject(dark);
    DeleteObject(light);
  }

  // Labels beside their ticks, where they fit.
  if (Style() & BRS_NOLABELS) return;
  const int bx = GetSystemMetrics(SM_CXBORDER), by = GetSystemMetrics(SM_CYBORDER);
  SetTextColor(dc, COLORREF(GetColor(2)));
  SetBkColor(dc, COLORREF(GetColor(10)));
  // The opaque background hides the ticks running under a label.
  SetBkMode(dc, OPAQUE);
  for (const RulerPlan::Label& label : plan.labels) {
    const SIZE s = TextSize(dc, label.text);
    int x, y;
    if (horizontal) {
      x = label.pixel + 2 * bx;
      y = by;
    } else {
      x = 2 * bx;
      y = label.pixel + by;
      // A label too wide for a vertical ruler moves left to end at the right edge.
      if (x + s.cx > client.right) x = client.right - bx - s.cx;
    }
    // A label that would be cut off at an edge is left out whole.
    if (x < 0 || y < 0 || x + s.cx > client.right || y + s.cy > client.bottom) continue;
    RECT r{int16_t(x), int16_t(y), int16_t(x + s.cx), int16_t(y + s.cy)};
    ExtTextOut(dc, x, y, ETO_OPAQUE | ETO_CLIPPED, &r, label.text.c_str(), UINT(label.text.size()),
               nullptr);
  }
}

LRESULT CBigRulerClass::OnPaint() {
  HWND hwnd = Window();
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  BigRulerData* d = Data();
  RECT client;
  GetClientRect(hwnd, &client);
  if (d && client.right > 0 && client.bottom > 0) {
    // Covers a paint that comes before OnSize has made a bitmap.
    if (!d->bitmap) {
      d->bitmap = CreateCompatibleBitmap(dc, client.right, client.bottom);
      d->valid = 0;
    }
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, d->bitmap);
    if (!d->valid || d->dirty) {
      DrawScale(memory, *d, client);
      d->valid = 1;
      d->dirty = 0;
    }
    BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
    // The bitmap must leave the memory DC before that is deleted, or OnSize and OnDestroy couldn't
    // delete it later.
    SelectObject(memory, old);
    DeleteDC(memory);
    // The marks are drawn last, as the copy would wipe them out.
    if (Style() & BRS_CURSOR)
      DrawMark(dc, client, d->mapping.PixelOf(d->cursor), COLORREF(GetColor(24)));
    if ((Style() & BRS_SELECTION) && d->selStart != d->selEnd) {
      DrawMark(dc, client, d->mapping.PixelOf(d->selStart), COLORREF(GetColor(25)));
      DrawMark(dc, client, d->mapping.PixelOf(d->selEnd), COLORREF(GetColor(25)));
    }
  }
  EndPaint(hwnd, &ps);
  return 0;
}

}  // namespace quilmar
