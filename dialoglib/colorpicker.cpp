/*
 * Runs a colour picker made of up to three owner-drawn sliders: a two-dimensional field, a bar for
 * the remaining component and a bar for black. The colour is not stored whole but as the slider
 * positions in PickerData, which Current joins into a ModelColor and MoveToColor splits up again.
 * Slider notifications arrive in OnCommand, which copies the positions, discards the gradients
 * they affect and tells the parent. Gradients are cached as bitmaps: DropBitmaps throws them away
 * and OnDrawItem has BuildGradient make them again at the next paint. AssignAxes has to run before
 * the positions are read or set, since it decides which component each one means.
 */
#include "dialoglib/colorpicker.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "dialoglib/slider.h"
#include "dialoglib/sortercell.h"
#include "dialoglib/windowwords.h"
#include "graphics/bevelframe.h"
#include "quilmar.h"

namespace quilmar {

// Minimum, maximum and cell step of the field's x and y axes and of the bar.
struct PickerAxis {
  // cellStep sets how coarse the drawn gradient is; the sliders are told the maximum but not this
  // value.
  int16_t minimum = 0, maximum = 100, cellStep = 1;
};

// The state of one picker window, owned through a pointer in its window words. It has no
// destructor, so copies are harmless and the bitmaps must be deleted by hand.
struct PickerData {
  HWND windows[3] = {0, 0, 0};  // field, bar, black bar
  HBITMAP bitmaps[3] = {0, 0, 0};
  int16_t model = CPMODEL_HSL;
  // Components (1 to 3) on the field's x and y axes and on the bar.
  int16_t component[3] = {1, 2, 3};
  // Same order as component: x axis, y axis, bar.
  PickerAxis axis[3];
  int16_t step = 1;
  int16_t precision = 1;
  // What these three mean depends on component; with component {1, 3, 2} in RGB they are red, blue
  // and green.
  int16_t valueX = 0, valueY = 0, barValue = 0, black = 0;
  // The percentage of the common ink that ConvertColor moves into black.
  int16_t blackGeneration = 100;
};

namespace {

enum Part { FIELD = 0, BAR = 1, BLACK = 2 };
constexpr int kChildIds[3] = {100, 200, 300};

int32_t Clamp(int32_t v, int32_t high) {
  return std::clamp(v, 0, high);
}

// Brings each component into the range of its model and clears black outside CMYK, so the
// conversions can rely on their input.
ModelColor Clamped(const ModelColor& c) {
  ModelColor r = c;
  for (int i = 0; i < 3; ++i) r.c[i] = Clamp(c.c[i], ComponentMaximum(c.model, i + 1));
  r.black = c.model == CPMODEL_CMYK ? Clamp(c.black, 100) : 0;
  return r;
}

// RGB (red, green, blue) from any model.
void ToRgb(const ModelColor& c, int32_t rgb[3]) {
  switch (c.model) {
    case CPMODEL_HSL: {
      const int32_t h = c.c[0], l = c.c[1], s = c.c[2];
      if (s == 0) {
        rgb[0] = rgb[1] = rgb[2] = l;
      } else {
        // Lightness and saturation are percentages, and m2 and m1 are the highest and lowest
        // channel. Hue 0, lightness 50, saturation 100 gives m2 = 100 and m1 = 0; f(120), f(0) and
        // f(240) then yield 100, 0 and 0, which is pure red.
        const int32_t m2 = l <= 50 ? l * (s + 100) / 100 : l + s - l * s / 100;
        const int32_t m1 = 2 * l - m2;
        auto f = [&](int32_t hue) {
          if (hue < 60) return m1 + (m2 - m1) * hue / 60;
          if (hue < 180) return m2;
          if (hue < 240) return m1 + (m2 - m1) * (240 - hue) / 60;
          return m1;
        };
        // Red and blue read the same curve as green, a third of a turn ahead and behind. The
        // remainder keeps the shifted hues below 360.
        rgb[0] = f((h + 120) % 360);
        rgb[1] = f(h);
        rgb[2] = f((h + 240) % 360);
      }
      for (int i = 0; i < 3; ++i) rgb[i] = Clamp(rgb[i] * 255 / 100, 255);
      return;
    }
    case CPMODEL_CMY:
      // Cyan, yellow, magenta make red, blue, green.
      rgb[0] = (100 * 255 - 255 * c.c[0]) / 100;
      rgb[2] = (100 * 255 - 255 * c.c[1]) / 100;
      rgb[1] = (100 * 255 - 255 * c.c[2]) / 100;
      return;
    case CPMODEL_CMYK:
      // Black is added to each ink and the sum is cut off at 100, so heavy inks end at 0 instead
      // of going negative.
      rgb[0] = std::max(0, 100 - c.c[0] - c.black) * 255 / 100;
      rgb[2] = std::max(0, 100 - c.c[1] - c.black) * 255 / 100;
      rgb[1] = std::max(0, 100 - c.c[2] - c.black) * 255 / 100;
      return;
    default:
      for (int i = 0; i < 3; ++i) rgb[i] = c.c[i];
      return;
  }
}

// The inks come out as cyan, yellow, magenta, so the second takes blue and the third green.
ModelColor RgbToCmy(const int32_t rgb[3]) {
  ModelColor r;
  r.model = CPMODEL_CMY;
  r.c[0] = (100 * 255 - 100 * rgb[0]) / 255;
  r.c[1] = (100 * 255 - 100 * rgb[2]) / 255;
  r.c[2] = (100 * 255 - 100 * rgb[1]) / 255;
  return r;
}

// Works in whole percentages, so a round trip can lose a little: (255, 128, 0) becomes 100, 50, 0
// and then hue 30, lightness 50, saturation 100, which ToRgb turns into (255, 127, 0).
ModelColor RgbToHsl(const int32_t rgb[3]) {
  const int32_t r = rgb[0] * 100 / 255, g = rgb[1] * 100 / 255, b = rgb[2] * 100 / 255;
  const int32_t high = std::max({r, g, b}), low = std::min({r, g, b});
  ModelColor out;
  out.model = CPMODEL_HSL;
  const int32_t l = (high + low) / 2;
  int32_t h = 0, s = 0;
  if (high != low) {
    const int32_t span = high - low;
    // Neither divisor can be 0 here: that would take two equal channels of 0 or of 100, and high
    // differs from low.
    s = l <= 50 ? span * 100 / (high + low) : span * 100 / (200 - high - low);
    if (r == high)
      h = (g - b) * 100 / span;
    else if (g == high)
      h = (b - r) * 100 / span + 200;
    else
      h = (r - g) * 100 / span + 400;
    // h counts hundredths of a sixth of the circle, so 50 becomes 30 degrees. It is negative when
    // red is highest and blue exceeds green, hence the full turn added below.
    h = h * 60 / 100;
    if (h < 0) h += 360;
  }
  out.c[0] = h, out.c[1] = l, out.c[2] = s;
  return out;
}

void FillWith(HDC dc, const RECT& r, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

// The bands of a gradient along P pixels over a range in cells: each band's
// first pixel, width, first value and value advance.
struct Band {
  int32_t pixel, width, value, advance;
};

// Divides the pixels into about range / cellStep bands and hands the remainders to the first ones,
// so that widths and advances add up exactly. With 100 pixels, range 255 and step 12 there are 21
// bands: 16 of 5 pixels and 5 of 4, the first 3 advancing by 13 and the others by 12.
std::vector<Band> Bands(int32_t pixels, const PickerAxis& a) {
  std::vector<Band> bands;
  const int32_t range = std::max(0, int32_t(a.maximum) - a.minimum);
  if (pixels <= 0) return bands;
  const int32_t cell = std::max<int32_t>(1, a.cellStep);
  const int32_t n = std::max(1, range / cell);
  int32_t pixel = 0, value = a.minimum;
  if (n < pixels) {
    for (int32_t i = 0; i < n; ++i) {
      const int32_t width = pixels / n + (i < pixels % n ? 1 : 0);
      const int32_t advance = range / n + (i < range % n ? 1 : 0);
      bands.push_back({pixel, width, value, advance});
      pixel += width, value += advance;
    }
  } else {
    // With at least as many cells as pixels, each pixel becomes its own band and covers several
    // values.
    for (int32_t i = 0; i < pixels; ++i) {
      const int32_t advance = range / pixels + (i < range % pixels ? 1 : 0);
      bands.push_back({pixel, 1, value, advance});
      ++pixel, value += advance;
    }
  }
  return bands;
}

}  // namespace

bool IsPickerModel(int32_t model) {
  return model >= CPMODEL_RGB && model <= CPMODEL_CMYK;
}

// component counts from 1, unlike the index into ModelColor::c.
int32_t ComponentMaximum(int16_t model, int component) {
  if (model == CPMODEL_RGB) return 255;
  if (model == CPMODEL_HSL && component == 1) return 360;
  return 100;
}

// Goes through RGB, except between CMY and CMYK, where the inks are converted directly and escape
// the extra rounding. An unknown target model gives the colour back in its own model, only
// clamped.
ModelColor ConvertColor(const ModelColor& color, int16_t model, int32_t blackGeneration) {
  const ModelColor c = Clamped(color);
  if (c.model == model || !IsPickerModel(model)) return c;
  int32_t rgb[3];
  switch (model) {
    case CPMODEL_RGB: {
      ModelColor r;
      ToRgb(c, rgb);
      for (int i = 0; i < 3; ++i) r.c[i] = rgb[i];
      return r;
    }
    case CPMODEL_HSL:
      ToRgb(c, rgb);
      return RgbToHsl(rgb);
    default: {
      ModelColor cmy;
      if (c.model == CPMODEL_CMYK) {
        cmy.model = CPMODEL_CMY;
        for (int i = 0; i < 3; ++i) cmy.c[i] = std::min(100, c.c[i] + c.black);
      } else if (c.model == CPMODEL_CMY) {
        cmy = c;
      } else {
        ToRgb(c, rgb);
        cmy = RgbToCmy(rgb);
      }
      if (model == CPMODEL_CMY) return cmy;
      // The ink common to all three is partly replaced by black. (60, 40, 80) with black
      // generation 50 gives k = 40 * 50 / 100 = 20 and leaves (40, 20, 60). k never exceeds the
      // smallest ink, so no component drops below 0.
      const int32_t k =
          std::min({cmy.c[0], cmy.c[1], cmy.c[2]}) * Clamp(blackGeneration, 100) / 100;
      ModelColor cmyk = cmy;
      cmyk.model = CPMODEL_CMYK;
      for (int i = 0; i < 3; ++i) cmyk.c[i] -= k;
      cmyk.black = k;
      return cmyk;
    }
  }
}

COLORREF ToColorRef(const ModelColor& color) {
  int32_t rgb[3];
  ToRgb(Clamped(color), rgb);
  return RGB(Clamp(rgb[0], 255), Clamp(rgb[1], 255), Clamp(rgb[2], 255));
}

ModelColor FromRecord(const PickerColor& record) {
  ModelColor c;
  c.model = record.model;
  // Records keep RGB as red, blue, green, while ModelColor has red, green, blue; the last two
  // change places here and again in ToRecord.
  if (record.model == CPMODEL_RGB) {
    c.c[0] = record.field[0], c.c[1] = record.field[2], c.c[2] = record.field[1];
  } else {
    for (int i = 0; i < 3; ++i) c.c[i] = record.field[i];
  }
  c.black = record.model == CPMODEL_CMYK ? record.black : 0;
  return c;
}

PickerColor ToRecord(const ModelColor& c) {
  PickerColor r{};
  r.model = c.model;
  if (c.model == CPMODEL_RGB) {
    r.field[0] = int16_t(c.c[0]), r.field[1] = int16_t(c.c[2]), r.field[2] = int16_t(c.c[1]);
  } else {
    for (int i = 0; i < 3; ++i) r.field[i] = int16_t(c.c[i]);
  }
  r.black = c.model == CPMODEL_CMYK ? int16_t(c.black) : 0;
  return r;
}

CColorPickerClass& ColorPickerClass() {
  static CColorPickerClass s_class;
  return s_class;
}

// The picker's pointer goes right behind the window bytes of the base class. The base version is
// named explicitly because the override below needs m_pickerWords, which is being set here.
CColorPickerClass::CColorPickerClass() : m_pickerWords(int16_t(CControlClass::GetWindowExtra())) {}

int CColorPickerClass::GetWindowExtra() {
  return m_pickerWords + kPointerBytes;
}

// Null before OnCreate has stored the record, when its allocation failed, and after OnDestroy;
// callers have to test for it.
PickerData* CColorPickerClass::Data() const {
  return reinterpret_cast<PickerData*>(GetWindowPtr(Window(), m_pickerWords));
}

// Two different components on the axes (a caller's same or unknown ones
// give way to the first free component), the third on the bar, and the
// ranges and cell steps of the model and precision.
void CColorPickerClass::AssignAxes(PickerData& d, int16_t x, int16_t y) {
  if (x < 1 || x > 3) x = 1;
  if (y < 1 || y > 3 || y == x) y = x == 1 ? 2 : 1;
  // FIELD and BAR serve only as the indices 0 and 1 here: component[0] is the x axis, component[1]
  // the y axis and component[2] the bar.
  d.component[FIELD] = x;
  d.component[BAR] = y;
  // The three component numbers add up to 6, so x = 1 and y = 3 leave 2 for the bar.
  d.component[2] = int16_t(6 - x - y);
  // The step is a percentage of the component's range: at precision 1 it is 5, which makes 12 for
  // an RGB component and 18 for hue.
  const int32_t s = d.precision == 0 ? 10 : d.precision == 1 ? 5 : d.precision == 2 ? 3 : 1;
  for (int i = 0; i < 3; ++i) {
    PickerAxis& a = d.axis[i];
    a.minimum = 0;
    a.maximum = int16_t(ComponentMaximum(d.model, d.component[i]));
    if (d.model == CPMODEL_RGB)
      a.cellStep = int16_t(s * 255 / 100);
    else if (d.model == CPMODEL_HSL && d.component[i] == 1)
      a.cellStep = int16_t(s * 360 / 100);
    else
      a.cellStep = int16_t(s);
  }
}

void CColorPickerClass::ApplyRanges(PickerData& d) {
  // axis[0] is x, axis[1] is y, axis[2] is the bar (component[] likewise).
  if (d.windows[FIELD]) {
    SendMessage(d.windows[FIELD], SLM_SETRANGEX, 0, MAKELPARAM(0, d.axis[0].maximum));
    SendMessage(d.windows[FIELD], SLM_SETRANGEY, 0, MAKELPARAM(0, d.axis[1].maximum));
  }
  if (d.windows[BAR])
    SendMessage(d.windows[BAR], SLM_SETRANGE, 0, MAKELPARAM(0, d.axis[2].maximum));
}

// component holds 1, 2 and 3 in some order, so the three assignments fill every element of c
// exactly once.
ModelColor CColorPickerClass::Current(const PickerData& d) const {
  ModelColor c;
  c.model = d.model;
  c.c[d.component[0] - 1] = d.valueX;
  c.c[d.component[1] - 1] = d.valueY;
  c.c[d.component[2] - 1] = d.barValue;
  c.black = d.model == CPMODEL_CMYK ? d.black : 0;
  return c;
}

// Takes a colour in whatever model, converts it to the picker's and moves the sliders there. The
// stored black is left alone outside CMYK.
void CColorPickerClass::MoveToColor(PickerData& d, const ModelColor& color) {
  const ModelColor c = ConvertColor(color, d.model, d.blackGeneration);
  d.valueX = int16_t(c.c[d.component[0] - 1]);
  d.valueY = int16_t(c.c[d.component[1] - 1]);
  d.barValue = int16_t(c.c[d.component[2] - 1]);
  if (d.model == CPMODEL_CMYK) d.black = int16_t(c.black);
  // The new values are stored by now, so gradients built from here on show the new colour.
  DropBitmaps(d, true, true, true);
  if (d.windows[FIELD])
    SendMessage(d.windows[FIELD], SLM_SETPOS, 0, MAKELPARAM(d.valueX, d.valueY));
  if (d.windows[BAR]) SendMessage(d.windows[BAR], SLM_SETPOS, WPARAM(d.barValue), 0);
  if (d.windows[BLACK]) SendMessage(d.windows[BLACK], SLM_SETPOS, WPARAM(d.black), 0);
}

// Marks parts for a rebuild. The window is invalidated without erasing because OnDrawItem copies a
// bitmap over the whole client area.
void CColorPickerClass::DropBitmaps(PickerData& d, bool field, bool bar, bool black) {
  const bool which[3] = {field, bar, black};
  for (int i = 0; i < 3; ++i) {
    if (!which[i]) continue;
    if (d.bitmaps[i]) DeleteObject(d.bitmaps[i]);
    d.bitmaps[i] = 0;
    if (d.windows[i]) InvalidateRect(d.windows[i], nullptr, FALSE);
  }
}

// The unit for bar thickness, gaps and thumb size. It is at least 1, and without a control font
// the context's own font is measured.
int CColorPickerClass::LineHeight() {
  HWND hwnd = Window();
  HDC dc = GetDC(hwnd);
  HFONT font = Font();
  HGDIOBJ old = font ? SelectObject(dc, font) : HGDIOBJ(0);
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  if (font) SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
  return std::max(1, int(tm.tmHeight + tm.tmExternalLeading));
}

LRESULT CColorPickerClass::OnCreate(LPARAM create) {
  LRESULT result = CControlClass::OnCreate(create);
  HWND hwnd = Window();
  // Cleared first, so Data() answers null if the allocation below fails.
  SetWindowPtr(hwnd, m_pickerWords, 0);
  std::unique_ptr<PickerData> owned(new (std::nothrow) PickerData);
  if (!owned) return result;
  PickerData& d = *owned;
  // The window owns the record from here on. It is stored before the children exist, so that
  // messages reaching the picker while they are created find it.
  SetWindowPtr(hwnd, m_pickerWords, reinterpret_cast<LONG_PTR>(owned.release()));
  const auto* cs = reinterpret_cast<const CREATESTRUCT*>(create);
  int16_t x = 1, y = 3;
  d.model = CPMODEL_RGB;
  // The creation parameter, when given, points to three 16-bit values: model, x component, y
  // component. Without it the picker starts in RGB with red and blue on the field and green on the
  // bar.
  if (cs && cs->lpCreateParams) {
    const auto* v = static_cast<const int16_t*>(cs->lpCreateParams);
    d.model = IsPickerModel(v[0]) ? v[0] : int16_t(CPMODEL_RGB);
    x = v[1], y = v[2];
  }
  AssignAxes(d, x, y);
  DWORD style = Style();
  // Naming no part asks for all three.
  if (!(style & (CPS_FIELD | CPS_BAR | CPS_BLACKBAR))) style |= CPS_FIELD | CPS_BAR | CPS_BLACKBAR;
  DWORD childStyle = WS_CHILD | WS_VISIBLE | SLS_OWNERDRAW;
  if (style & (CPS_PAGECLICK | CPS_PAGECLICK2)) childStyle |= SLS_PAGECLICK;
  if (style & CPS_SNAPONRELEASE)
    childStyle |= SLS_SNAPONRELEASE;
  else if (style & CPS_SNAP)
    childStyle |= SLS_SNAP;
  if (style & CPS_NOFOCUS) childStyle |= SLS_NOFOCUS;
  HINSTANCE instance = cs ? cs->hInstance : Instance();
  // The children start with no size; Layout places them once the picker gets a WM_SIZE with a real
  // extent.
  if (style & CPS_FIELD) {
    const int16_t data[10] = {0, 0, 0, 0, 100, 100, d.step, d.step, 0, 0};
    d.windows[FIELD] = CreateWindow("QUILMAR:SLIDER2D", "", childStyle, 0, 0, 0, 0, hwnd,
                                    HMENU(kChildIds[FIELD]), instance, const_cast<int16_t*>(data));
  }
  const int16_t bar[6] = {0, 0, 100, d.step, 0, 0};
  if (style & CPS_BAR) {
    // A bar at the left or right side is a vertical slider; the others are horizontal.
    const bool upright = (style & (CPS_BARLEFT | CPS_BARRIGHT)) != 0;
    d.windows[BAR] =
        CreateWindow("QUILMAR:SLIDER", "", childStyle | (upright ? 0 : SLS_HORZ), 0, 0, 0, 0, hwnd,
                     HMENU(kChildIds[BAR]), instance, const_cast<int16_t*>(bar));
  }
  if (style & CPS_BLACKBAR) {
    const bool upright = (style & (CPS_BLACKLEFT | CPS_BLACKRIGHT)) != 0;
    d.windows[BLACK] =
        CreateWindow("QUILMAR:SLIDER", "", childStyle | SLS_REVERSED | (upright ? 0 : SLS_HORZ), 0,
                     0, 0, 0, hwnd, HMENU(kChildIds[BLACK]), instance, const_cast<int16_t*>(bar));
  }
  // Replaces the provisional maximum of 100 on the field and the bar with that of the model. The
  // black bar keeps its 0 to 100.
  ApplyRanges(d);
  return result;
}

LRESULT CColorPickerClass::OnDestroy() {
  if (PickerData* d = Data()) {
    HWND hwnd = Window();
    for (HWND child : d->windows)
      if (child && IsWindow(child)) DestroyWindow(child);
    // Destroying the children sends messages, so the pointer is fetched again instead of being
    // taken for granted.
    if ((d = Data()) != nullptr) {
      for (HBITMAP b : d->bitmaps)
        if (b) DeleteObject(b);
      // The window word is cleared before the record goes, so later messages find null. The
      // unique_ptr then frees the record at the end of this block.
      SetWindowPtr(hwnd, m_pickerWords, 0);
      std::unique_ptr<PickerData> owned(d);
    }
  }
  return CControlClass::OnDestroy();
}

LRESULT CColorPickerClass::OnUserMessage() {
  PickerData* d = Data();
  // Without a record the picker's own messages answer 0, and the rest still reach the base class.
  if (!d)
    return Message() >= CPM_GETCOLOR && Message() <= CPM_SETBLACKGEN
               ? 0
               : CControlClass::OnUserMessage();
  const WPARAM w = WParam();
  const LPARAM l = LParam();
  switch (Message()) {
    case CPM_GETCOLOR: {
      auto* record = reinterpret_cast<PickerColor*>(l);
      if (!record) return 0;
      // wParam names the model wanted for the answer; an unknown value means the picker's current
      // one.
      const int16_t model = IsPickerModel(int16_t(w)) ? int16_t(w) : int16_t(d->model);
      *record = ToRecord(ConvertColor(Current(*d), model, d->blackGeneration));
      return 0;
    }
    case CPM_SETCOLOR: {
      const auto* record = reinterpret_cast<const PickerColor*>(l);
      if (!record || !IsPickerModel(record->model)) return 0;
      MoveToColor(*d, FromRecord(*record));
      return 0;
    }
    case CPM_GETMODEL:
      return d->model;
    case CPM_GETAXES:
      return LRESULT(DWORD(MAKELONG(d->component[0], d->component[1])));
    case CPM_SETMODEL: {
      if (!IsPickerModel(int16_t(w))) return 0;
      // The colour has to be read before the model and axes change, because Current interprets the
      // positions by them.
      const ModelColor saved = Current(*d);
      d->model = int16_t(w);
      AssignAxes(*d, int16_t(LOWORD(l)), int16_t(HIWORD(l)));
      // New limits go out before MoveToColor sends positions that may lie beyond the old ones.
      ApplyRanges(*d);
      MoveToColor(*d, saved);
      // The black bar takes up room only in CMYK, so a change of model can move everything.
      Layout(*d);
      return 0;
    }
    case CPM_SETSTEP: {
      // A step below 1 counts as 1.
      const int32_t step = std::max<int32_t>(1, int16_t(w));
      d->step = int16_t(step);
      // Rounds to the nearest multiple of the step: with step 10, 47 becomes 50 and 44 becomes 40.
      auto round = [step](int16_t& v) { v = int16_t(step * ((v + step / 2) / step)); };
      round(d->valueX), round(d->valueY), round(d->barValue), round(d->black);
      if (d->windows[FIELD]) SendMessage(d->windows[FIELD], SLM_SETSTEP, 0, MAKELPARAM(step, step));
      for (int i : {BAR, BLACK})
        if (d->windows[i]) SendMessage(d->windows[i], SLM_SETSTEP, WPARAM(step), 0);
      return 0;
    }
    case CPM_GETSTEP:
      return d->step;
    case CPM_SETPRECISION:
      d->precision = int16_t(w);
      // The components stay where they are; the call only recomputes the cell steps, and the
      // bitmaps are dropped because their bands change.
      AssignAxes(*d, d->component[0], d->component[1]);
      DropBitmaps(*d, true, true, true);
      return 0;
    case CPM_SETBLACKGEN:
      // Stored as given, since ConvertColor clamps it to 0 to 100. It affects later conversions,
      // not the colour now shown.
      d->blackGeneration = int16_t(w);
      return 0;
    default:
      return CControlClass::OnUserMessage();
  }
}

// Handles the sliders' notifications. The new position is stored before the parent is told, so a
// parent that asks for the colour in reply gets the new one.
LRESULT CColorPickerClass::OnCommand(WPARAM id, WORD, WORD code) {
  PickerData* d = Data();
  if (!d) return 0;
  int which = -1;
  for (int i = 0; i < 3; ++i)
    if (d->windows[i] && WORD(id) == kChildIds[i]) which = i;
  if (which < 0) return Default();
  HWND hwnd = Window();
  if (code == SLN_CHANGE || code == SLN_ENDCHANGE) {
    const LRESULT pos = SendMessage(d->windows[which], SLM_GETPOS, 0, 0);
    if (which == FIELD) {
      d->valueX = int16_t(LOWORD(pos));
      d->valueY = int16_t(HIWORD(pos));
    } else if (which == BAR) {
      d->barValue = int16_t(pos);
    } else {
      d->black = int16_t(pos);
    }
    // A part's gradient does not depend on its own position, so only the others are dropped: a
    // moved field renews the bar, a moved bar the field, and black renews both. Waiting for the
    // end of the change spares a rebuild at each step of a drag.
    if (code == SLN_ENDCHANGE) DropBitmaps(*d, which != FIELD, which != BAR, false);
    NotifyParentCommand(hwnd, code);
  } else if (code == SLN_DBLCLK) {
    NotifyParentCommand(hwnd, QCN_DBLCLK);
  }
  return 0;
}

// Paints one part's background, frame and gradient into a new bitmap and leaves it in d.bitmaps.
// On an early return the entry stays 0, so the next paint tries again.
void CColorPickerClass::BuildGradient(PickerData& d, int which, const DRAWITEMSTRUCT& item,
                                      HDC dc) {
  RECT client;
  GetClientRect(item.hwndItem, &client);
  if (client.right <= 0 || client.bottom <= 0) return;
  // Made to match the target context; a fresh memory context holds a monochrome bitmap and would
  // give a monochrome one.
  HBITMAP bitmap = CreateCompatibleBitmap(dc, client.right, client.bottom);
  if (!bitmap) return;
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, bitmap);
  FillWith(memory, client, SchemeColor(12));
  RECT g = item.rcItem;
  const bool horizontal = which != FIELD && (GetWindowLong(item.hwndItem, GWL_STYLE) & SLS_HORZ);
  // Across its length a bar fills the client area except for 2 pixels on each side: one for the
  // frame and one for the bevel around it.
  if (which != FIELD) {
    if (horizontal)
      g.top = int16_t(client.top + 2), g.bottom = int16_t(client.bottom - 2);
    else
      g.left = int16_t(client.left + 2), g.right = int16_t(client.right - 2);
  }
  // The frame and the sunken edge around the gradient.
  RECT frame{int16_t(g.left - 1), int16_t(g.top - 1), int16_t(g.right + 1), int16_t(g.bottom + 1)};
  HBRUSH frameBrush = CreateSolidBrush(SchemeColor(14));
  FrameRect(memory, &frame, frameBrush);
  DeleteObject(frameBrush);
  graphics::BevelRecord edge;
  edge.left = int16_t(frame.left - 1), edge.top = int16_t(frame.top - 1);
  edge.right = int16_t(frame.right + 1), edge.bottom = int16_t(frame.bottom + 1);
  edge.leftTop = SchemeColor(13);
  edge.rightBottom = SchemeColor(11);
  edge.dc = memory;
  graphics::DrawBevel(edge);

  auto paint = [&](int x, int y, int cx, int cy, COLORREF color) {
    // The nearest colour the device can show gives a solid brush rather than a dithered one.
    HBRUSH brush = CreateSolidBrush(GetNearestColor(memory, color));
    HGDIOBJ oldBrush = SelectObject(memory, brush);
    PatBlt(memory, x, y, cx, cy, PATCOPY);
    SelectObject(memory, oldBrush);
    DeleteObject(brush);
  };
  const int width = g.right - g.left, height = g.bottom - g.top;
  if (which == FIELD) {
    const std::vector<Band> xs = Bands(width, d.axis[0]), ys = Bands(height, d.axis[1]);
    // A scratch copy whose values can run over the axes while the control's own position stays
    // put. It shares the handles but frees none of them.
    PickerData probe = d;
    for (const Band& bx : xs) {
      // A band is painted in the colour of its middle: one that starts at 24 and advances by 12
      // shows 30.
      probe.valueX = int16_t(bx.value + bx.advance / 2);
      for (const Band& by : ys) {
        probe.valueY = int16_t(by.value + by.advance / 2);
        paint(g.left + bx.pixel, g.top + by.pixel, bx.width, by.width, ToColorRef(Current(probe)));
      }
    }
  } else {
    PickerAxis a = d.axis[2];
    if (which == BLACK) a = PickerAxis{0, 100, d.axis[0].cellStep};
    // In CMYK the cell step is an unscaled percentage and fits the range of 0 to 100; in other
    // models it may be scaled to 255 or 360, so 1 is used.
    if (which == BLACK) a.cellStep = int16_t(d.model == CPMODEL_CMYK ? d.axis[0].cellStep : 1);
    const std::vector<Band> bands = Bands(horizontal ? width : height, a);
    PickerData probe = d;
    for (const Band& b : bands) {
      const int32_t v = b.value + b.advance / 2;
      COLORREF color;
      // The black bar shows lightness, from black at its left or top end to white at the other,
      // whatever the current colour.
      if (which == BLACK) {
        ModelColor grey;
        grey.model = CPMODEL_HSL;
        grey.c[1] = v;
        color = ToColorRef(grey);
      } else {
        probe.barValue = int16_t(v);
        color = ToColorRef(Current(probe));
      }
      if (horizontal)
        paint(g.left + b.pixel, g.top, b.width, height, color);
      else
        paint(g.left, g.top + b.pixel, width, b.width, color);
    }
  }
  // The bitmap must leave this context before OnDrawItem can select it into another one.
  SelectObject(memory, old);
  DeleteDC(memory);
  d.bitmaps[which] = bitmap;
}

// Paints one slider: the cached gradient, built now if it is missing, and over it the thumb filled
// with the current colour.
LRESULT CColorPickerClass::OnDrawItem(LPARAM item) {
  PickerData* d = Data();
  const auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(item);
  if (!d || !dis) return 0;
  int which = -1;
  for (int i = 0; i < 3; ++i)
    if (d->windows[i] && dis->hwndItem == d->windows[i]) which = i;
  if (which < 0) return Default();
  if (!d->bitmaps[which]) BuildGradient(*d, which, *dis, dis->hDC);
  RECT client;
  GetClientRect(dis->hwndItem, &client);
  // If no bitmap could be made, the thumb is still drawn.
  if (d->bitmaps[which]) {
    HDC memory = CreateCompatibleDC(dis->hDC);
    HGDIOBJ old = SelectObject(memory, d->bitmaps[which]);
    BitBlt(dis->hDC, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
  }
  const int line = LineHeight();
  // itemData packs the centre of the thumb, x in the low word and y in the high word.
  const int x = int16_t(LOWORD(dis->itemData)), y = int16_t(HIWORD(dis->itemData));
  RECT thumb{int16_t(x - line / 2), int16_t(y - line / 2), int16_t(x - line / 2 + line),
             int16_t(y - line / 2 + line)};
  const uint16_t flags =
      (dis->itemState & ODS_FOCUS) ? uint16_t(CELL_THIN | CELL_DOUBLEFRAME) : uint16_t(CELL_THIN);
  SorterCell cell = InitSorterCellColors(thumb, flags, CELL_RAISED);
  if (which == BLACK) {
    // The black value is turned round into a grey level: 0 gives 255 (white) and 100 gives 0.
    const int grey = 255 - d->black * 255 / 100;
    cell.face = RGB(grey, grey, grey);
  } else {
    cell.face = ToColorRef(Current(*d));
  }
  cell.shadow = SchemeColor(7);
  cell.light = SchemeColor(5);
  cell.frame = SchemeColor(14);
  cell.background = SchemeColor(12);
  DrawSorterCell(dis->hDC, cell);
  return TRUE;
}

// Uses the scheme colour that also lies behind the gradients, so the gaps between the parts blend
// in. Returning 1 tells Windows that the background is done.
LRESULT CColorPickerClass::OnEraseBkgnd(WPARAM dc) {
  RECT client;
  GetClientRect(Window(), &client);
  FillWith(HDC(dc), client, SchemeColor(12));
  return 1;
}

// Leaves the choice of cursor to the parent, which gets this window as wParam.
LRESULT CColorPickerClass::OnSetCursor(WPARAM, WORD, WORD) {
  HWND parent = GetParent(Window());
  return parent ? SendMessage(parent, WM_SETCURSOR, WPARAM(Window()), LParam()) : Default();
}

// The picker does not keep the focus itself but passes it to the first part present, in the order
// field, bar, black bar.
LRESULT CColorPickerClass::OnSetFocus(WPARAM) {
  if (PickerData* d = Data())
    for (HWND child : d->windows)
      if (child) {
        SetFocus(child);
        break;
      }
  return 0;
}

// Divides the client area: the field starts with all of it and gives up a strip for the bar, then
// one for the black bar. The bitmaps go first because they were made for the old sizes.
void CColorPickerClass::Layout(PickerData& d) {
  DropBitmaps(d, true, true, true);
  HWND hwnd = Window();
  RECT c;
  GetClientRect(hwnd, &c);
  const int line = LineHeight();
  // With a line of 16 pixels a bar is 24 thick, the gap is 8, and each bar costs the field 32.
  const int t = 3 * line / 2, gap = line / 2, gt = gap + t;
  const DWORD style = Style();
  RECT f{}, b{}, k{};
  const bool field = d.windows[FIELD] != 0;
  if (field) f = c;
  if (d.windows[BAR]) {
    b = c;
    if (field) {
      if (style & CPS_BARTOP)
        f.top += gt, b.bottom = b.top + t;
      else if (style & CPS_BARLEFT)
        f.left += gt, b.right = b.left + t;
      else if (style & CPS_BARRIGHT)
        f.right -= gt, b.left = f.right + gap;
      else
        f.bottom -= gt, b.top = f.bottom + gap;
    }
  }
  const bool barTop = style & CPS_BARTOP, barLeft = style & CPS_BARLEFT,
             barRight = style & CPS_BARRIGHT, barBelow = !(barTop || barLeft || barRight);
  // Outside CMYK the rectangle k stays empty, which shrinks the black bar to nothing further down.
  if (d.windows[BLACK] && d.model == CPMODEL_CMYK) {
    k = c;
    if (field) {
      if (style & CPS_BLACKTOP) {
        f.top += gt, k.bottom = k.top + t;
        // When both bars share a side, the black bar takes the outer strip and the other moves
        // inwards. With a line of 16 at the top, black covers 0 to 24, the bar 32 to 56, and the
        // field starts at 64.
        if (barTop)
          OffsetRect(&b, 0, gt);
        else if (barLeft || barRight)
          b.top += gt;
      } else if (style & CPS_BLACKLEFT) {
        f.left += gt, k.right = k.left + t;
        if (barLeft)
          OffsetRect(&b, gt, 0);
        else
          b.left += gt;
      } else if (style & CPS_BLACKRIGHT) {
        f.right -= gt, k.left = k.right - t;
        if (barRight)
          OffsetRect(&b, -gt, 0);
        else
          b.right -= gt;
      } else {
        f.bottom -= gt, k.top = k.bottom - t;
        if (barBelow)
          OffsetRect(&b, 0, -gt);
        else
          b.bottom -= gt;
      }
    }
  }
  const RECT rects[3] = {f, b, k};
  for (int i = 0; i < 3; ++i) {
    HWND child = d.windows[i];
    // An empty rectangle leaves the field or the bar where it was, but is applied to the black
    // bar, since that is how it disappears.
    if (!child || (i != BLACK && IsRectEmpty(&rects[i]))) continue;
    const RECT& r = rects[i];
    SetWindowPos(child, 0, r.left, r.top, std::max(0, r.right - r.left),
                 std::max(0, r.bottom - r.top), SWP_NOZORDER | SWP_NOACTIVATE);
    // The same square that OnDrawItem paints, so the slider's idea of the thumb matches the
    // picture.
    SendMessage(child, SLM_SETTHUMBSIZE, 0, MAKELPARAM(line, line));
  }
}

LRESULT CColorPickerClass::OnSize(WPARAM, WORD cx, WORD cy) {
  PickerData* d = Data();
  // Empty sizes, such as that of a minimized window, are skipped and keep the last layout.
  if (d && int16_t(cx) > 0 && int16_t(cy) > 0) Layout(*d);
  return Default();
}

// Layout reads the side flags from the style, so it follows the base class call. Parts are not
// created or destroyed here.
LRESULT CColorPickerClass::SetStyle(WPARAM style, WORD redraw) {
  LRESULT result = CControlClass::SetStyle(style, redraw);
  if (PickerData* d = Data()) Layout(*d);
  return result;
}

// Packs the smallest useful width and height, or 0 without a record. With a line of 16, a field of
// 96 by 96 and a bar below it give 96 by 128.
LRESULT CColorPickerClass::GetMinSize() {
  PickerData* d = Data();
  if (!d) return 0;
  const int line = LineHeight();
  const int t = 3 * line / 2, gap = line / 2;
  const DWORD style = Style();
  int cx = 0, cy = 0;
  if (d->windows[FIELD]) {
    cx = cy = 4 * t;
    auto beside = [&](HWND w, bool side) {
      if (!w) return;
      if (side)
        cx += t + gap;
      else
        cy += t + gap;
    };
    beside(d->windows[BAR], style & (CPS_BARLEFT | CPS_BARRIGHT));
    // Black adds to the size only in CMYK, in step with Layout.
    if (d->model == CPMODEL_CMYK)
      beside(d->windows[BLACK], style & (CPS_BLACKLEFT | CPS_BLACKRIGHT));
  } else if (d->windows[BAR]) {
    const bool upright = style & (CPS_BARLEFT | CPS_BARRIGHT);
    cx = upright ? t : 4 * t;
    cy = upright ? 4 * t : t;
  }
  return LRESULT(MAKELONG(cx, cy));
}

}  // namespace quilmar
