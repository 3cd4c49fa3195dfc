// The ruler control: a measuring scale in logical units of its own mapping,
// major ticks with numbers and as many finer subdivisions as fit, and up to
// two markers drawn inverted over it.
#include "dialoglib/ruler.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "dialoglib/classic.h"
#include "dialoglib/drawing.h"
#include "dialoglib/sharedmem.h"
#include "dialoglib/windowwords.h"
#include "dialoglib/wndprocs.h"
#include "win/font.h"

namespace quilmar {

namespace {

// The words after the colour record.
constexpr int kInterval = kRulerInterval, kLabelStep = kInterval + 2, kEnd = kInterval + 4,
              kSubdivisions = kInterval + 6, kMarker1 = kInterval + 8, kMarker2 = kInterval + 10,
              kShown = kInterval + 12, kHorizontal = kInterval + 14, kLastX = kInterval + 16,
              kLastY = kInterval + 18;

// Indexes into a ruler's colour block; SLOTS is their number and sets the size of that block.
enum ColorSlot { TICKS, BACKGROUND, SHADOW, HIGHLIGHT, TEXT, SLOTS };

// Resources common to all rulers: the first ruler created makes them and the last one destroyed
// frees them, as counted by live.
struct Shared {
  HBRUSH markerBrush = 0;
  HFONT font = 0;
  // False when font is the stock system font, which Destroy then leaves alone.
  bool ownFont = false;
  int16_t labelHeight = 0, labelWidth = 0;
  int live = 0;
};
Shared s_shared;

// Null if the allocation in Create failed or the ruler has been destroyed; Paint and the colour
// messages check for that, while DrawScale relies on Paint's check.
COLORREF* Colors(HWND hwnd) {
  return reinterpret_cast<COLORREF*>(GetWindowPtr(hwnd, kRulerColorsPtr));
}
RulerMappingRecord* Mapping(HWND hwnd) {
  return reinterpret_cast<RulerMappingRecord*>(GetWindowPtr(hwnd, kRulerMappingPtr));
}
// Window words are unsigned; the cast brings back the sign of positions and steps.
int16_t Word(HWND hwnd, int offset) {
  return int16_t(GetWindowWord(hwnd, offset));
}
bool Horizontal(HWND hwnd) {
  return Word(hwnd, kHorizontal) != 0;
}

// Turns the colour type of a message into an index of the colour block, or -1 for a type rulers do
// not have.
int SlotOf(WPARAM type) {
  switch (type) {
    case 13:
      return TICKS;
    case 10:
      return BACKGROUND;
    case 12:
      return SHADOW;
    case 11:
      return HIGHLIGHT;
    case 2:
      return TEXT;
    default:
      return -1;
  }
}

// Passed through EnumFonts to RULER_ENUM_FONTS, which updates it with each better match.
struct FontSearch {
  int height;  // the system font's
  bool found;
  LOGFONT best;
  int bestHeight;
};

// Picks a small raster "Helv" for the labels, bounded by the system font's height, and falls back
// to the system font if none qualifies or it cannot be created.
void ChooseFont() {
  HDC screen = GetDC(0);
  TEXTMETRIC tm{};
  HGDIOBJ old = SelectObject(screen, GetStockObject(SYSTEM_FONT));
  GetTextMetrics(screen, &tm);
  FontSearch search{tm.tmHeight, false, {}, 0};
  EnumFonts(screen, "Helv", &RULER_ENUM_FONTS, LPARAM(&search));
  HFONT font = search.found ? CreateFontIndirect(&search.best) : HFONT(0);
  s_shared.ownFont = font != 0;
  s_shared.font = font ? font : HFONT(GetStockObject(SYSTEM_FONT));
  SelectObject(screen, s_shared.font);
  GetTextMetrics(screen, &tm);
  s_shared.labelHeight = tm.tmHeight;
  s_shared.labelWidth = tm.tmAveCharWidth;
  // The old font goes back before the screen DC is released, so the shared font is not left
  // selected in it.
  SelectObject(screen, old);
  ReleaseDC(0, screen);
}

// Maps the screen so that 480 logical units make about an inch, matching the default interval set
// in Create. At 96 pixels per inch and 1024 pixels across, the window extent is 1024 * 500 / 100 =
// 5120, or 5 units a pixel, and an interval of 480 takes 96 pixels.
void DefaultMapping(RulerMappingRecord* m) {
  HDC screen = GetDC(0);
  const int w = GetDeviceCaps(screen, HORZRES), h = GetDeviceCaps(screen, VERTRES);
  const int px = std::max(1, int(GetDeviceCaps(screen, LOGPIXELSX)));
  const int py = std::max(1, int(GetDeviceCaps(screen, LOGPIXELSY)));
  ReleaseDC(0, screen);
  *m = RulerMappingRecord{};
  m->mode = MM_ANISOTROPIC;
  // Extents are 16-bit, so a wide screen is held to 32767; the lower bound avoids an extent of 0.
  m->windowExtX = int16_t(std::clamp(w * (48000 / px) / 100, 1, 32767));
  m->windowExtY = int16_t(std::clamp(h * (48000 / py) / 100, 1, 32767));
  m->viewportExtX = int16_t(w);
  m->viewportExtY = int16_t(h);
}

// The mode is set first because changing it resets the extents, and the window extent goes before
// the viewport extent, as MM_ISOTROPIC requires. The fixed modes ignore extents, so they get none.
// A zero extent becomes 1.
void ApplyMapping(HDC dc, const RulerMappingRecord& m) {
  SetMapMode(dc, m.mode);
  SetWindowOrg(dc, m.windowOrgX, m.windowOrgY);
  SetViewportOrg(dc, m.viewportOrgX, m.viewportOrgY);
  if (m.mode == MM_ANISOTROPIC || m.mode == MM_ISOTROPIC) {
    SetWindowExt(dc, m.windowExtX ? m.windowExtX : 1, m.windowExtY ? m.windowExtY : 1);
    SetViewportExt(dc, m.viewportExtX ? m.viewportExtX : 1, m.viewportExtY ? m.viewportExtY : 1);
  }
}

// Device positions along the ruler of logical positions, under its mapping.
class Scale {
 public:
  // The ruler's mapping holds for the lifetime of this object; the destructor returns the DC to
  // what it was, so ticks and text can be drawn in pixels afterwards. Keep it in a narrow block
  // for that reason.
  Scale(HWND hwnd, HDC dc) : m_dc(dc), m_horizontal(Horizontal(hwnd)) {
    m_saved = SaveDC(dc);
    if (const RulerMappingRecord* m = Mapping(hwnd)) ApplyMapping(dc, *m);
  }
  ~Scale() { RestoreDC(m_dc, m_saved); }
  // A copy would restore the same saved DC state twice.
  Scale(const Scale&) = delete;
  Scale& operator=(const Scale&) = delete;
  [[nodiscard]] int Device(int logical) const {
    // The position goes on the ruler's axis with 0 on the other, and must fit 16 bits.
    POINT p{int16_t(m_horizontal ? logical : 0), int16_t(m_horizontal ? 0 : logical)};
    LPtoDP(m_dc, &p, 1);
    return m_horizontal ? p.x : p.y;
  }
  [[nodiscard]] int Logical(int device) const {
    POINT p{int16_t(m_horizontal ? device : 0), int16_t(m_horizontal ? 0 : device)};
    DPtoLP(m_dc, &p, 1);
    return m_horizontal ? p.x : p.y;
  }

 private:
  HDC m_dc;
  bool m_horizontal;
  int m_saved;
};

// Division rounding down for negative values too, with b positive: -1 by 480 gives -1, where C++
// division gives 0. Callers round up by negating twice: -FloorDiv(-500, 480) is 2.
int FloorDiv(int a, int b) {
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// Draws a tick from the far edge inward, with a light line one pixel before it for an engraved
// look. LineTo leaves out its end point, so the pixel at far is not drawn.
void Tick(HDC dc, bool horizontal, int at, int length, int far, HPEN tick, HPEN light) {
  if (length <= 0) return;
  HGDIOBJ old = SelectObject(dc, tick);
  if (horizontal) {
    MoveTo(dc, at, far - length);
    LineTo(dc, at, far);
    SelectObject(dc, light);
    MoveTo(dc, at - 1, far - length);
    LineTo(dc, at - 1, far);
  } else {
    MoveTo(dc, far - length, at);
    LineTo(dc, far, at);
    SelectObject(dc, light);
    MoveTo(dc, far - length, at - 1);
    LineTo(dc, far, at - 1);
  }
  // Puts the first pen back, since DrawScale deletes both pens and a selected one must not be
  // deleted.
  SelectObject(dc, old);
}

// The scale between the logical positions s and t.
void DrawScale(HWND hwnd, HDC dc, int s, int t) {
  const int major = Word(hwnd, kInterval);
  // An interval of 0 or less would divide by zero or never advance the loop below.
  if (major <= 0) return;
  const COLORREF* colors = Colors(hwnd);
  const bool horizontal = Horizontal(hwnd);
  const int lastX = Word(hwnd, kLastX), lastY = Word(hwnd, kLastY);
  // The full tick length is the ruler's extent across its scale.
  const int length = horizontal ? lastY : lastX;
  std::vector<int> majors;
  struct Fine {
    int at, length;
  };
  std::vector<Fine> fine;
  int deviceInterval;
  {
    // All positions are converted to pixels while the mapping is in force; drawing starts after
    // this block, when the DC is back in pixels.
    Scale scale(hwnd, dc);
    deviceInterval = std::abs(scale.Device(major) - scale.Device(0));
    // Leaves about three pixels or more between the finest ticks: 96 pixels allow 32 subdivisions,
    // 30 pixels allow 10.
    const int most = std::max(1, deviceInterval / 3);
    // Halved until they fit, so coarser ticks remain a subset of the finer ones: 16 with room for
    // 10 becomes 8. An odd count that does not fit drops straight to 1, meaning no fine ticks.
    int subdivisions = std::max<int>(1, Word(hwnd, kSubdivisions));
    while (subdivisions > most) subdivisions = (subdivisions & 1) ? 1 : subdivisions / 2;
    // Splits the count into an odd part r and k halvings: 12 gives r = 3 and k = 2, 16 gives r = 1
    // and k = 4.
    int k = 0, r = subdivisions;
    while (r % 2 == 0) r /= 2, ++k;
    // Number of tick lengths, the major one included: four for 12 subdivisions, five for 16.
    const int levels = k + 1 + (r > 1 ? 1 : 0);
    // Rounded outward to whole intervals, so that labels and ticks straddling the edge are drawn
    // as well. With an interval of 480, positions 500 to 1000 give majors from 480 to 1440.
    const int from = FloorDiv(s, major) * major;
    const int to = -FloorDiv(-t, major) * major;
    // Bounded: a range of at most the 16-bit coordinates.
    for (int p = from; p <= to && p - from <= 65536; p += major) {
      majors.push_back(scale.Device(p));
      if (p == to) break;
      // Each pass doubles the parts and shortens the ticks. For 12 subdivisions, thirds get 3/4 of
      // the length, sixths 2/4 and twelfths 1/4; for 16, the half gets 4/5 and the sixteenths 1/5.
      int parts = r > 1 ? r : 2;
      for (int n = levels - 1; n >= 1; --n, parts *= 2) {
        for (int i = 1; i < parts; ++i) {
          // An even i in an even division falls on a tick that a coarser pass has already placed.
          if (parts % 2 == 0 && i % 2 == 0) continue;
          // Rounds to the nearest unit: an eighth of 100 lands on 13. The product is taken in 64
          // bits so that it cannot overflow.
          const int at = p + int((int64_t(i) * major + parts / 2) / parts);
          if (at < s || at > t) continue;
          fine.push_back({scale.Device(at), length * n / levels});
        }
      }
    }
  }
  HPEN tick = CreatePen(PS_SOLID, 1, colors[TICKS]);
  HPEN light = CreatePen(PS_SOLID, 1, colors[HIGHLIGHT]);
  for (const Fine& f : fine) Tick(dc, horizontal, f.at, f.length, length, tick, light);
  for (int at : majors) Tick(dc, horizontal, at, length, length, tick, light);
  DeleteObject(tick);
  DeleteObject(light);

  // Labels, when the largest one fits an interval.
  const int step = Word(hwnd, kLabelStep);
  // In whole intervals; first belongs to majors[0], which the label loop relies on when counting
  // index up along with the positions.
  const int first = FloorDiv(s, major), last = -FloorDiv(-t, major);
  const unsigned largest =
      unsigned(std::max(std::abs(first), std::abs(last)) * std::abs(step)) & 0xFFFF;
  const int digits = int(std::to_string(largest).size());
  HFONT font = HFONT(GetWindowWord(hwnd, kRulerFont));
  HGDIOBJ oldFont = SelectObject(dc, font ? font : s_shared.font);
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  // Estimated from the average character width plus 2 pixels of gap: two digits at 6 pixels need
  // 14.
  const int needed = digits * tm.tmAveCharWidth + 2;
  // Along a horizontal ruler the label's width must fit the interval. On a vertical one the width
  // must fit across the ruler and the line height must fit the interval.
  const bool fits = horizontal ? deviceInterval >= needed
                               : lastX + 1 >= needed && deviceInterval >= tm.tmHeight + 2;
  if (fits) {
    SetTextColor(dc, colors[TEXT]);
    SetBkColor(dc, colors[BACKGROUND]);
    // Opaque text clears the fine ticks that lie under a label.
    SetBkMode(dc, OPAQUE);
    // Labels sit just before their tick, to its left or above it; the offset of 2 used below keeps
    // them off the light line at one pixel.
    UINT oldAlign = SetTextAlign(dc, horizontal ? (TA_RIGHT | TA_TOP) : (TA_LEFT | TA_BOTTOM));
    int index = first;
    for (int at : majors) {
      // Labels of negative positions go without a sign.
      const std::string label = std::to_string(unsigned(std::abs(index * step)) & 0xFFFF);
      if (horizontal)
        TextOut(dc, at - 2, 1, label.c_str(), int(label.size()));
      else
        TextOut(dc, 1, at - 2, label.c_str(), int(label.size()));
      ++index;
    }
    SetTextAlign(dc, oldAlign);
  }
  SelectObject(dc, oldFont);
}

// Markers are stored in client pixels, not logical units. PATINVERT makes drawing reversible: a
// second call at the same positions restores what was underneath.
void DrawMarkers(HWND hwnd, HDC dc) {
  if (!s_shared.markerBrush) return;
  RECT client;
  GetClientRect(hwnd, &client);
  HGDIOBJ old = SelectObject(dc, s_shared.markerBrush);
  const int m1 = Word(hwnd, kMarker1), m2 = Word(hwnd, kMarker2);
  for (int m : {m1, m2}) {
    if (Horizontal(hwnd))
      PatBlt(dc, m, 0, 1, client.bottom, PATINVERT);
    else
      PatBlt(dc, 0, m, client.right, 1, PATINVERT);
    // Two markers at one position would invert it twice and vanish, so a coinciding pair is drawn
    // once.
    if (m1 == m2) break;
  }
  SelectObject(dc, old);
}

// Shows the markers if they are hidden and hides them if shown; the caller must know which, and
// must not move them in between.
void ToggleMarkers(HWND hwnd) {
  HDC dc = GetDC(hwnd);
  if (!dc) return;
  DrawMarkers(hwnd, dc);
  ReleaseDC(hwnd, dc);
}

// Works in pixels, with the mapping in force just to find which logical range the update rectangle
// covers. Order matters: background, scale, bevel, and the markers last, since they invert what is
// already there.
void Paint(HWND hwnd, HDC dc, RECT update) {
  if (!IsWindowVisible(hwnd) || !Colors(hwnd) || !Mapping(hwnd)) return;
  const COLORREF* colors = Colors(hwnd);
  const bool horizontal = Horizontal(hwnd);
  int saved = SaveDC(dc);
  SetMapMode(dc, MM_TEXT);
  IntersectClipRect(dc, update.left, update.top, update.right, update.bottom);
  int s, t;
  {
    Scale scale(hwnd, dc);
    s = scale.Logical(horizontal ? update.left : update.top);
    t = scale.Logical(horizontal ? update.right : update.bottom);
    // A mapping may run against the device axis, which makes the first position the larger one.
    if (s > t) std::swap(s, t);
    t = std::min<int>(t, Word(hwnd, kEnd));
    // Nothing is painted beyond the ruler's end.
    const int endDevice = scale.Device(Word(hwnd, kEnd));
    if (horizontal)
      update.right = int16_t(std::clamp<int>(endDevice, update.left, update.right));
    else
      update.bottom = int16_t(std::clamp<int>(endDevice, update.top, update.bottom));
  }
  FillSolid(dc, update, colors[BACKGROUND]);
  if (s <= t) {
    // This tighter clip is for the scale alone. It is undone before the bevel and markers, which
    // use the whole client area.
    int clip = SaveDC(dc);
    IntersectClipRect(dc, update.left, update.top, update.right, update.bottom);
    DrawScale(hwnd, dc, s, t);
    RestoreDC(dc, clip);
  }
  RECT client;
  GetClientRect(hwnd, &client);
  DrawBevel(0, 1, client, colors[SHADOW], colors[HIGHLIGHT], dc);
  // Clipping to the update rectangle inverts just the repainted part, so markers outside it are
  // not toggled by mistake.
  if (Word(hwnd, kShown)) DrawMarkers(hwnd, dc);
  RestoreDC(dc, saved);
}

// Sets defaults first, then overrides them from the creation data if it is given and starts with a
// nonzero interval. A failed allocation does not fail the creation: the pointer stays null and
// Paint draws nothing.
void Create(HWND hwnd, const uint8_t* data) {
  auto* colors = static_cast<COLORREF*>(AllocSharedBlock(SLOTS * sizeof(COLORREF)));
  auto* mapping = static_cast<RulerMappingRecord*>(AllocSharedBlock(sizeof(RulerMappingRecord)));
  SetWindowPtr(hwnd, kRulerColorsPtr, LONG_PTR(colors));
  SetWindowPtr(hwnd, kRulerMappingPtr, LONG_PTR(mapping));
  HDC screen = GetDC(0);
  if (colors) {
    colors[TICKS] = RGB(0, 0, 0);
    // Takes the closest colour the display can show.
    colors[BACKGROUND] = GetNearestColor(screen, RGB(0xC0, 0xC0, 0xC0));
    colors[SHADOW] = GetNearestColor(screen, RGB(0x55, 0x55, 0x55));
    colors[HIGHLIGHT] = RGB(255, 255, 255);
    colors[TEXT] = RGB(0, 0, 0);
  }
  ReleaseDC(0, screen);
  if (mapping) DefaultMapping(mapping);
  const WORD style = LOWORD(GetWindowLong(hwnd, GWL_STYLE));
  SetWindowWord(hwnd, kRulerFont, 0);
  SetWindowWord(hwnd, kInterval, 480);
  SetWindowWord(hwnd, kLabelStep, 1);
  SetWindowWord(hwnd, kEnd, 0x7FFF);
  SetWindowWord(hwnd, kSubdivisions, 16);
  SetWindowWord(hwnd, kMarker1, 0);
  SetWindowWord(hwnd, kMarker2, 0);
  SetWindowWord(hwnd, kShown, (style & RLS_MARKERS) ? 1 : 0);
  SetWindowWord(hwnd, kHorizontal, (style & RLS_VERTICAL) ? 0 : 1);
  // Assembles a little-endian word from single bytes, so data needs no alignment: 0xE0, 0x01 reads
  // as 480.
  auto word = [&](int at) { return WORD(data[at] | data[at + 1] << 8); };
  if (data && word(0) != 0) {
    SetWindowWord(hwnd, kInterval, word(0));
    SetWindowWord(hwnd, kLabelStep, word(2));
    SetWindowWord(hwnd, kEnd, word(4));
    SetWindowWord(hwnd, kSubdivisions, word(6));
    // One word in the data places both markers, which therefore start out together.
    SetWindowWord(hwnd, kMarker1, word(12));
    SetWindowWord(hwnd, kMarker2, word(12));
    if (mapping) std::memcpy(mapping, data + 14, sizeof(RulerMappingRecord));
  }
  // Counted for each ruler, to pair with the decrement in Destroy.
  if (s_shared.live++ == 0) {
    s_shared.markerBrush = CreateSolidBrush(RGB(0, 0, 255));
    ChooseFont();
  }
}

void Destroy(HWND hwnd) {
  FreeSharedBlock(Colors(hwnd));
  FreeSharedBlock(Mapping(hwnd));
  // Emptied so that messages arriving after this find no block to use.
  SetWindowPtr(hwnd, kRulerColorsPtr, 0);
  SetWindowPtr(hwnd, kRulerMappingPtr, 0);
  if (s_shared.live > 0 && --s_shared.live == 0) {
    if (s_shared.ownFont && s_shared.font) DeleteObject(s_shared.font);
    if (s_shared.markerBrush) DeleteObject(s_shared.markerBrush);
    // Resets the handles, so a ruler created later starts afresh instead of using deleted objects.
    s_shared = Shared{};
  }
}

// Returns the previous value, sign-extended. Does not redraw, so a changed setting shows at the
// next paint and a sender can change several before one redraw.
LRESULT Store(HWND hwnd, int offset, WPARAM value) {
  return LRESULT(int16_t(SetWindowWord(hwnd, offset, value)));
}

}  // namespace

LRESULT RulerProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CREATE:
      Create(hwnd, static_cast<const uint8_t*>(
                       reinterpret_cast<const CREATESTRUCT*>(lp)->lpCreateParams));
      return 0;
    case WM_DESTROY:
      Destroy(hwnd);
      return DefWindowProc(hwnd, msg, wp, lp);
    case WM_SIZE:
      // The last pixel, not the size: a width of 200 is stored as 199.
      SetWindowWord(hwnd, kLastX, WORD(int16_t(LOWORD(lp)) - 1));
      SetWindowWord(hwnd, kLastY, WORD(int16_t(HIWORD(lp)) - 1));
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      if (dc) Paint(hwnd, dc, ps.rcPaint);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_ENABLE:
      Redraw(hwnd);
      return 0;
    case WM_MOUSEMOVE:
      SetCursor(HCURSOR(GetClassWord(hwnd, GCW_HCURSOR)));
      return 0;
    case WM_SETFONT:
      SetWindowWord(hwnd, kRulerFont, wp);
      if (lp) Redraw(hwnd);
      return 0;
    case WM_GETFONT:
      return GetWindowWord(hwnd, kRulerFont);
    case RLM_SETINTERVAL:
      return Store(hwnd, kInterval, wp);
    case RLM_SETLABELSTEP:
      return Store(hwnd, kLabelStep, wp);
    case RLM_SETEND:
      return Store(hwnd, kEnd, wp);
    case RLM_SETSUBDIVISIONS:
      return Store(hwnd, kSubdivisions, wp);
    case RLM_SETSHOWN:
      return Store(hwnd, kShown, wp);
    case RLM_SETMAPPING:
      // The record is copied, so the sender keeps its own. Like the other settings, it takes
      // effect at the next paint.
      if (lp && Mapping(hwnd))
        std::memcpy(Mapping(hwnd), reinterpret_cast<const void*>(lp), sizeof(RulerMappingRecord));
      return 0;
    case RLM_GETMAPPING:
      if (lp && Mapping(hwnd))
        std::memcpy(reinterpret_cast<void*>(lp), Mapping(hwnd), sizeof(RulerMappingRecord));
      return 0;
    case RLM_MOVEMARKERS: {
      HDC dc = HDC(LOWORD(lp));
      const int16_t second = int16_t(HIWORD(lp));
      // Both coordinates get the same value, so whichever axis the ruler uses can be picked after
      // the conversion. A second position of 0 or less makes both markers share the first. Without
      // a DC the values are taken as pixels already.
      POINT p[2] = {{int16_t(wp), int16_t(wp)},
                    {second > 0 ? second : int16_t(wp), second > 0 ? second : int16_t(wp)}};
      if (dc) LPtoDP(dc, p, 2);
      const bool shown = Word(hwnd, kShown) != 0;
      // The old markers must be inverted away before their positions change; afterwards they could
      // no longer be found to erase.
      if (shown) ToggleMarkers(hwnd);
      SetWindowWord(hwnd, kMarker1, WORD(Horizontal(hwnd) ? p[0].x : p[0].y));
      SetWindowWord(hwnd, kMarker2, WORD(Horizontal(hwnd) ? p[1].x : p[1].y));
      if (shown) ToggleMarkers(hwnd);
      return 0;
    }
    case RLM_SHOWMARKERS: {
      const int16_t previous = Word(hwnd, kShown);
      SetWindowWord(hwnd, kShown, wp);
      // Inverts just on a real change of visibility: showing markers that are already shown would
      // erase them.
      if ((previous != 0) != (wp != 0)) ToggleMarkers(hwnd);
      return LRESULT(previous);
    }
    case QCM_GETCOLOR: {
      const int slot = SlotOf(wp);
      if (slot < 0 || !Colors(hwnd)) return QCM_NOCOLOR;
      return LRESULT(Colors(hwnd)[slot]);
    }
    case QCM_SETCOLOR: {
      const int slot = SlotOf(wp);
      if (slot < 0 || !Colors(hwnd)) return QCM_NOCOLOR;
      Colors(hwnd)[slot] = COLORREF(lp);
      Redraw(hwnd);
      return 0;
    }
    case QCM_SETSTYLE: {
      // The two words mirror style bits that drawing reads from here, so they must change along
      // with the style and before the redraw.
      SetWindowWord(hwnd, kShown, (wp & RLS_MARKERS) ? 1 : 0);
      SetWindowWord(hwnd, kHorizontal, (wp & RLS_VERTICAL) ? 0 : 1);
      bool changed = ReplaceStyleWord(hwnd, WORD(wp));
      if (lp || changed) Redraw(hwnd);
      return 0;
    }
    case QCM_GETMINSIZE: {
      if (s_shared.live == 0) return 0;
      HFONT font = HFONT(GetWindowWord(hwnd, kRulerFont));
      int16_t average = 0, line = 0;
      GetFontMetrics(font ? font : s_shared.font, &average, &line);
      // One and a half line heights across, so 16 gives 24. The size along the scale is reported
      // as 0.
      const int across = line * 3 / 2;
      return Horizontal(hwnd) ? MAKELONG(0, across) : MAKELONG(across, 0);
    }
    default:
      return DefWindowProc(hwnd, msg, wp, lp);
  }
}

}  // namespace quilmar

using namespace quilmar;

WINAPI_BEGIN

LRESULT CALLBACK RULERWNDPROC(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  return RulerProc(hwnd, msg, wp, lp);
}

// Keeps the smallest raster face between half the system font's height and
// that height.
int CALLBACK RULER_ENUM_FONTS(const LOGFONT* logFont, const TEXTMETRIC* metrics, int fontType,
                              LPARAM data) {
  // Returning 1 continues the enumeration and 0 ends it.
  auto* search = reinterpret_cast<FontSearch*>(data);
  if (!search || !logFont || !metrics) return 0;
  // Of the two type bits only the raster one may be set, which passes over device fonts.
  if ((fontType & 3) != RASTER_FONTTYPE) return 1;
  const int h = metrics->tmHeight;
  // With a system font 16 high, faces from 8 to 16 qualify.
  if (h < search->height / 2 || h > search->height) return 1;
  if (!search->found || h < search->bestHeight) {
    search->found = true;
    // Copied, because the structure is lent for the duration of the call.
    search->best = *logFont;
    search->bestHeight = h;
  }
  return 1;
}

WINAPI_END
