// The GDI device. Its sections:
//   the 16-bit point lists GDI takes: the engine's point buffer, polygons clipped to the
//     window of device space, Bezier points saturated;
//   binding to a DC;
//   attributes as brushes and pens;
//   geometry: paths, polylines and compound shapes sent to GDI as its primitives, as
//     polygons clipped to the window before the coordinates are cut to 16 bits, or as
//     Bezier points to printers that take them; clips made with the printer's path escapes
//     or as GDI regions;
//   metafile playback, rectangles, regions and scrolling;
//   raster slots: bitmaps, pattern blits, pixels, copies from other GDI devices and images
//     put out by their own kind;
//   text and fonts;
//   documents and pages.
#include "graphics/gdidevice.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/alloc.h"
#include "geometry/flatten.h"
#include "geometry/pathops.h"
#include "graphics/ditherbrush.h"
#include "graphics/engine.h"
#include "graphics/fontrecord.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "graphics/pathcollection.h"
#include "graphics/stockattributes.h"
#include "platform/surface.h"
#include "win/atm.h"
#include "win/print.h"
#include "win/windows.h"

namespace graphics {

using geometry::BoundsL;
using geometry::PathPiece;
using geometry::PointL;

namespace {

// Saturates instead of wrapping: 40000 becomes 32767. The range is symmetric, so a result can be
// negated without leaving 16 bits.
int16_t Low16(int32_t v) {
  return static_cast<int16_t>(std::clamp(v, -32767, 32767));
}

// Whether ATM, when it is loaded, serves a face from an outline.
bool AtmServesFace(const LOGFONT& lf) {
  // GetModuleHandle finds ATM only if it is already loaded and adds no reference, so there is
  // nothing to free afterwards.
  HMODULE atm = GetModuleHandle("ATM");
  if (!atm) return false;
  auto available = reinterpret_cast<ATMFONTAVAILABLEPROC>(GetProcAddress(atm, "ATMFontAvailable"));
  if (!available) return false;
  BOOL fromOutline = FALSE;
  return available(lf.lfFaceName, lf.lfWeight, lf.lfItalic, lf.lfUnderline, lf.lfStrikeOut,
                   &fromOutline) != 0;
}

// One enumeration's state: the caller's callback and the faces already reported.
struct FontEnumeration {
  FONTENUMPROC callback;
  LPARAM data;
  // Set when no face was asked for. DeviceFontThunk then leaves out unwanted faces and repeats;
  // with a named face it passes on each font it is given.
  bool filter;
  std::vector<std::string> seen;
};

// GDI calls this for each font, with data pointing at the FontEnumeration in EnumFonts. Returning
// 1 goes on to the next font and 0 ends the enumeration; the caller's callback decides the same
// way, as its result is passed through.
int CALLBACK DeviceFontThunk(const ENUMLOGFONT* font, const NEWTEXTMETRIC* metrics, int type,
                             LPARAM data) {
  auto& e = *reinterpret_cast<FontEnumeration*>(data);
  if (!font) return 1;
  const LOGFONT& lf = font->elfLogFont;
  if (e.filter) {
    // The length is bounded by the array, so a name that fills it without a terminator is not read
    // past its end.
    std::string name(lf.lfFaceName, strnlen(lf.lfFaceName, sizeof lf.lfFaceName));
    // Filtering keeps raster and device faces. TrueType faces, fonts with neither flag, nameless
    // ones, those starting with '@', those ATM serves and names already seen are skipped, and the
    // enumeration continues.
    if ((type & TRUETYPE_FONTTYPE) || !(type & (RASTER_FONTTYPE | DEVICE_FONTTYPE)) ||
        name.empty() || name[0] == '@' || AtmServesFace(lf) ||
        std::find(e.seen.begin(), e.seen.end(), name) != e.seen.end()) {
      return 1;
    }
    // A face that cannot be remembered would be reported again: the enumeration stops.
    if (!foundation::TryAppend(e.seen, name)) return 0;
  }
  return e.callback(font, metrics, type, e.data);
}

}  // namespace

// The 16-bit point lists.

namespace {

// Shared by drawing and by region clips, so a curve used as a clip is flattened with the same
// parameters as one that is drawn.
constexpr geometry::FlattenParams kDeviceFlattening{false, false, 1};
constexpr int32_t kLimit16 = 32767;

// Keeps just the low 16 bits, so the point must already lie within the 16-bit range: 40000 would
// come out as -25536.
POINT To16(PointL p) {
  return POINT{int16_t(p.x), int16_t(p.y)};
}

// Appends a point unless the buffer cannot grow (then it is dropped).
void Put(std::vector<POINT>& buffer, POINT p) {
  (void)foundation::TryAppend(buffer, p);
}

bool SamePoint(POINT a, POINT b) {
  return a.x == b.x && a.y == b.y;
}

// Takes 64 bits so that callers can test an edge plus one without overflow when the edge is the
// largest 32-bit value.
bool Fits16(int64_t v) {
  return v >= -kLimit16 && v <= kLimit16;
}

// a + b * c / d rounded half away from zero, for the 33-bit differences of 32-bit points.
int32_t MoveBy(int32_t a, int64_t b, int64_t c, int64_t d) {
  // Two 33-bit factors can have a product too wide for 64-bit integers, hence long double. The
  // divisor must not be zero. For a = 0, b = 5, c = 1, d = 2 the quotient 2.5 rounds to 3, and
  // with b = -5 to -3.
  const long double q =
      static_cast<long double>(b) * static_cast<long double>(c) / static_cast<long double>(d);
  const long double v = static_cast<long double>(a) + std::roundl(q);
  // Clamped before the cast, since converting a value outside the 32-bit range would be undefined.
  return static_cast<int32_t>(std::clamp<long double>(v, INT32_MIN, INT32_MAX));
}

// Room kept round the clip box for the pen, which GDI centres on the outline.
constexpr double kHiddenMargin = 4096;
// Halvings of one segment at most: enough to bring a segment of any 32-bit size down to the
// box.
constexpr int kMaxHalvings = 40;

// Held in doubles so that adding the margin to an extreme clip edge cannot overflow.
struct Box {
  double left, top, right, bottom;
};

struct Cubic {
  double x[4], y[4];
};

// Every control point on one far side of the box: the segment, inside their hull, is too.
bool Beyond(const Cubic& c, const Box& b) {
  const auto all = [&](auto test) {
    for (int i = 0; i < 4; ++i)
      if (!test(c.x[i], c.y[i])) return false;
    return true;
  };
  // The four points must share one side. A segment whose points lie beyond different sides may
  // still cross the box, so it is not caught here and gets halved instead. A point exactly on an
  // edge is not beyond it.
  return all([&](double x, double) { return x < b.left; }) ||
         all([&](double x, double) { return x > b.right; }) ||
         all([&](double, double y) { return y < b.top; }) ||
         all([&](double, double y) { return y > b.bottom; });
}

// A cubic stays inside the hull of its control points, so four points in the box put the whole
// curve there.
bool Within(const Cubic& c, const Box& b) {
  for (int i = 0; i < 4; ++i)
    if (c.x[i] < b.left || c.x[i] > b.right || c.y[i] < b.top || c.y[i] > b.bottom) return false;
  return true;
}

// Halving only averages 32-bit coordinates, so the rounded values still fit in 32 bits.
PointL Rounded(double x, double y) {
  return {int32_t(std::lround(x)), int32_t(std::lround(y))};
}

// The segment's control points after its start, halved where it crosses the box's edge: a
// part beyond the box goes straight from end to end, a part within it keeps its curve.
bool AppendShownCubic(const Cubic& c, const Box& b, int halvings, std::vector<PointL>& out) {
  // The first control point falls on the start and the second on the end, which makes a straight
  // cubic. Three points are added, as for a curved part, so the list stays one start point plus
  // three for each segment.
  if (Beyond(c, b))
    return foundation::TryAllocate([&] {
      out.push_back(Rounded(c.x[0], c.y[0]));
      out.push_back(Rounded(c.x[3], c.y[3]));
      out.push_back(Rounded(c.x[3], c.y[3]));
    });
  // With no halvings left the segment is kept as it is, even if it still crosses the edge, which
  // bounds the recursion depth.
  if (halvings == 0 || Within(c, b))
    return foundation::TryAllocate([&] {
      for (int i = 1; i < 4; ++i) out.push_back(Rounded(c.x[i], c.y[i]));
    });
  Cubic first, second;
  // Splits one coordinate at the curve's middle by repeated averaging. Values 0, 0, 8, 8 give 0,
  // 0, 2, 4 and 4, 6, 8, 8; the shared 4 keeps the halves joined.
  const auto split = [](const double* p, double* a, double* z) {
    const double p01 = (p[0] + p[1]) / 2, p12 = (p[1] + p[2]) / 2, p23 = (p[2] + p[3]) / 2;
    const double p012 = (p01 + p12) / 2, p123 = (p12 + p23) / 2, mid = (p012 + p123) / 2;
    a[0] = p[0], a[1] = p01, a[2] = p012, a[3] = mid;
    z[0] = mid, z[1] = p123, z[2] = p23, z[3] = p[3];
  };
  split(c.x, first.x, second.x);
  split(c.y, first.y, second.y);
  // The first half goes before the second to keep the points in curve order. A failed allocation
  // stops both, and StraightenHiddenSegments then discards the partial list.
  return AppendShownCubic(first, b, halvings - 1, out) &&
         AppendShownCubic(second, b, halvings - 1, out);
}

// A cubic Bezier piece far larger than the DC's clip box is flattened only where it can show:
// its segments are halved where they cross the box (with room for the pen round it), and the
// parts beyond it go straight from end to end inside their own hull, so that nothing inside
// the box moves and no fill changes there, while the points flattening makes stay those of
// the part that shows. A piece that lies within the box, or that cannot be rebuilt, is left
// as it is.
void StraightenHiddenSegments(HDC dc, PathPiece& piece) {
  if (piece.kind != geometry::PIECE_BEZIER || (piece.degree != 3 && piece.degree != 0)) return;
  RECT clip;
  // This is the box of the clip selected in the DC at this moment, so SetUp has to run before the
  // piece is drawn.
  if (GetClipBox(dc, &clip) == ERROR) return;
  const Box box{clip.left - kHiddenMargin, clip.top - kHiddenMargin, clip.right + kHiddenMargin,
                clip.bottom + kHiddenMargin};
  const PointL* p = piece.points.points;
  const int32_t n = int32_t(piece.points.count);
  if (n < 4) return;
  bool within = true;
  for (int32_t i = 0; i < n && within; ++i)
    within = p[i].x >= box.left && p[i].x <= box.right && p[i].y >= box.top && p[i].y <= box.bottom;
  if (within) return;
  std::vector<PointL> out;
  // The start goes in once; each segment then adds only its three later points, because its start
  // is the previous segment's end.
  if (!foundation::TryAllocate([&] { out.push_back(p[0]); })) return;
  int32_t start = 0;
  // Neighbouring segments share a point, so the step is three. Seven points make segments at 0 and
  // 3 with no tail; eight make the same two and leave point 7 to the loop below.
  for (; start + 3 < n; start += 3) {
    Cubic c;
    for (int i = 0; i < 4; ++i) c.x[i] = p[start + i].x, c.y[i] = p[start + i].y;
    if (!AppendShownCubic(c, box, kMaxHalvings, out)) return;
  }
  // A tail of one or two points stays as the flattening reads it.
  for (int32_t i = start + 1; i < n; ++i)
    if (!foundation::TryAllocate([&] { out.push_back(p[i]); })) return;
  // A result of more than 0xFFF0 points is given up, and the piece keeps its own points.
  if (out.size() > 0xFFF0) return;
  PathPiece shown;
  geometry::InitPathPieceFromPoints(geometry::PIECE_BEZIER, out.data(), int32_t(out.size()),
                                    piece.closed, 3, 0, shown);
  // A count that differs means the new piece did not take the whole list. The original is replaced
  // only after this test, so a failure leaves it intact.
  if (shown.points.count != out.size()) return;
  piece.points = std::move(shown.points);
}

}  // namespace

// One buffer serves every device and keeps its capacity between shapes. Its contents last only
// until the next conversion that resets it, and growth can move the data, so a shape has to be
// sent to GDI before another is converted.
std::vector<POINT>& GdiPointBuffer() {
  static std::vector<POINT> s_buffer;
  return s_buffer;
}

// One bit for each border: 1 left, 2 right, 4 top, 8 bottom. A corner position sets two, such as 5
// for top left, and a point exactly on a border counts as inside. Codes with a common bit mean
// both points are beyond the same border.
uint16_t GdiOutcode(PointL p) {
  uint16_t code = 0;
  if (p.x < kGdiCoordMin) code |= 1;
  if (p.x > kGdiCoordMax) code |= 2;
  if (p.y < kGdiCoordMin) code |= 4;
  if (p.y > kGdiCoordMax) code |= 8;
  return code;
}

// Moves just the coordinates whose bits are set. A point beyond the left border with y in range
// gets a new x and keeps its y.
void ClampToWindow(uint16_t code, PointL& p) {
  if (code & 1) p.x = kGdiCoordMin;
  if (code & 2) p.x = kGdiCoordMax;
  if (code & 4) p.y = kGdiCoordMin;
  if (code & 8) p.y = kGdiCoordMax;
}

// Moves the outside end to one border at a time until both ends are inside. At least one code must
// be nonzero on entry: with both zero the last branch would move an inside point to the right
// border. On return both codes are 0, and the ends are in their original order.
void ClipSegmentToWindow(PointL& p0, uint16_t& code0, PointL& p1, uint16_t& code1) {
  bool swapped = false;
  for (;;) {
    // The steps below work on p0, so an inside p0 trades places with the outside end.
    if (code0 == 0) {
      std::swap(p0, p1);
      std::swap(code0, code1);
      swapped = !swapped;
    }
    // Top, bottom, left, right.
    const int64_t dx = int64_t(p1.x) - p0.x, dy = int64_t(p1.y) - p0.y;
    if (code0 & 4) {
      // The test keeps the divisor above zero. A point beyond two borders, such as top and left,
      // is brought to the top here and to the left on the next round, if it is still outside
      // there.
      if (p1.y > p0.y) p0.x = MoveBy(p0.x, dx, int64_t(kGdiCoordMin) - p0.y, dy);
      p0.y = kGdiCoordMin;
    } else if (code0 & 8) {
      if (p0.y > p1.y) p0.x = MoveBy(p0.x, dx, int64_t(kGdiCoordMax) - p0.y, dy);
      p0.y = kGdiCoordMax;
    } else if (code0 & 1) {
      if (p1.x > p0.x) p0.y = MoveBy(p0.y, dy, int64_t(kGdiCoordMin) - p0.x, dx);
      p0.x = kGdiCoordMin;
    } else {
      if (p0.x > p1.x) p0.y = MoveBy(p0.y, dy, int64_t(kGdiCoordMax) - p0.x, dx);
      p0.x = kGdiCoordMax;
    }
    code0 = GdiOutcode(p0);
    code1 = GdiOutcode(p1);
    if (code0 == 0 && code1 == 0) break;
    // Both ends have come to lie beyond one border, so the segment misses the window. It is
    // projected onto the border, not dropped, so that a polygon keeps its outline there.
    if (code0 & code1) {
      ClampToWindow(code0, p0);
      ClampToWindow(code1, p1);
      code0 = code1 = 0;
      break;
    }
  }
  // ClipPolyTo16 appends p0 and then p1, so the direction of travel must be restored.
  if (swapped) {
    std::swap(p0, p1);
    std::swap(code0, code1);
  }
}

// Returns how many points this call added. With reset false they follow what the buffer already
// holds, which lets DrawPathShape pack several contours. A null list or fewer than two points adds
// nothing, but reset has cleared the buffer by then.
int32_t ClipPolyTo16(std::vector<POINT>& buffer, const PointL* points, int32_t count, bool closed,
                     bool reset) {
  if (reset) buffer.clear();
  const size_t start = buffer.size();
  if (!points || count < 2) return 0;
  // A closed list that does not repeat its first point gets one more segment, which the modulo
  // below leads back to the start. Four distinct corners give four segments, and so do five points
  // with the start repeated.
  const bool closing = closed && !(points[0] == points[count - 1]);
  const int32_t segments = closing ? count : count - 1;
  uint16_t c0 = GdiOutcode(points[0]);
  for (int32_t i = 0; i < segments; ++i) {
    PointL p0 = points[i];
    PointL p1 = points[(i + 1) % count];
    // The end's code is kept apart because clipping overwrites c1 with the code of the moved
    // point. The next segment starts from the unclipped point and needs this one.
    const uint16_t next = GdiOutcode(p1);
    uint16_t c1 = next;
    if (c0 | c1) {
      if (c0 & c1) {
        // Wholly beyond one border: projected onto it, so the area inside still fills.
        ClampToWindow(c0, p0);
        ClampToWindow(c1, p1);
      } else {
        ClipSegmentToWindow(p0, c0, p1, c1);
      }
    }
    const POINT a = To16(p0), b = To16(p1);
    // A segment that comes back into the window can start somewhere other than where the last one
    // left it. Adding the start when it differs joins the two places; otherwise it would be a
    // duplicate.
    if (i == 0 || buffer.size() == start || !SamePoint(buffer.back(), a)) Put(buffer, a);
    if (!SamePoint(a, b)) Put(buffer, b);
    c0 = next;
  }
  // Compared after conversion, as clipping may have moved the ends. A closed triangle inside the
  // window therefore takes four points, the last equal to the first.
  if (closed && buffer.size() > start && !SamePoint(buffer.back(), buffer[start])) {
    Put(buffer, buffer[start]);
  }
  return int32_t(buffer.size() - start);
}

// Saturates each point by itself instead of clipping segments, because Bezier control points must
// keep their number and order. A closed list needs at least three points and an open one at least
// one; otherwise the result is false.
bool ConvertPolyTo16(std::vector<POINT>& buffer, const PointL* points, int32_t count, bool closed,
                     bool reset) {
  if (reset) buffer.clear();
  if (!points || (closed && count <= 2) || (!closed && count < 1)) return false;
  for (int32_t i = 0; i < count; ++i) {
    Put(buffer, POINT{int16_t(std::clamp(points[i].x, -kLimit16, kLimit16)),
                      int16_t(std::clamp(points[i].y, -kLimit16, kLimit16))});
  }
  return true;
}

// Binding.

CGdiDevice::CGdiDevice() = default;

// A DC that cannot be bound leaves the device without state, and the drawing methods then return
// 0.
CGdiDevice::CGdiDevice(HDC hdc) {
  OpenDC(hdc);
}

CGdiDevice::~CGdiDevice() {
  CloseDC();
  if (m_pixelBrush) DeleteObject(m_pixelBrush);
  // Stacked regions are deleted only where the device made them; an entry that is not owned
  // belongs to whoever passed the region in.
  for (const ClipEntry& e : m_clipStack)
    if (e.owned && e.region) DeleteObject(e.region);
  FreeFrameOutputBuffers(m_frameBuffers);
}

// The old binding is dropped first, and m_hdc is set only once the new state is held. After a
// failure the handle is 0, so methods that test only the handle do nothing either.
bool CGdiDevice::OpenDC(HDC hdc) {
  if (m_state) CloseDC();
  m_hdc = 0;
  CDCStateHolder state(hdc);
  if (!state) return false;
  m_caps = state->m_caps;
  m_state = std::move(state);
  m_hdc = hdc;
  return true;
}

bool CGdiDevice::CloseDC() {
  m_hdc = 0;
  return m_state.Release();
}

// The copy draws on the same DC and borrows the clip region. Its owner flag is cleared so that the
// region is not deleted twice, which also means the copy depends on the original keeping that
// region alive. The clip stack is not copied.
COutputDevice* CGdiDevice::Clone() const {
  CGdiDevice* copy = foundation::TryNewShared<CGdiDevice>(m_hdc);
  if (!copy) return nullptr;
  copy->m_flags = m_flags;
  copy->m_clipRegion = m_clipRegion;
  copy->m_ownsClip = false;
  return copy;
}

// Comes before brushes, pens and drawing. The clip is selected only when the DC state holds a
// different one, which saves a GDI call for each shape.
void CGdiDevice::SetUp(int16_t rop2) {
  if (!m_state) return;
  if (m_state->m_selectedClip != m_clipRegion) m_state->SelectClipRgn(m_clipRegion);
  m_state->SetROP2(rop2);
}

// Does not delete the region it replaces. Callers must first have deleted it or saved it on the
// clip stack.
void CGdiDevice::ReplaceClipRegion(HRGN region, bool owned) {
  m_clipRegion = region;
  m_ownsClip = owned;
  if (m_state) m_state->SelectClipRgn(region);
}

// The new region stays the caller's. The old one is deleted if the device made it, unless it is
// the same handle, which would otherwise be destroyed just before being selected.
void CGdiDevice::SetClipRegion(HRGN region) {
  if (m_ownsClip && m_clipRegion && m_clipRegion != region) DeleteObject(m_clipRegion);
  ReplaceClipRegion(region, false);
}

// Attributes.

bool CGdiDevice::CanBrush(const CInteriorFill* fill) const {
  if (!fill) return false;
  switch (fill->Kind()) {
    case FILLKIND_SOLID:
    case FILLKIND_NONE:
      return true;
    case FILLKIND_PATTERN: {
      const auto& pattern = static_cast<const CPatternFill&>(*fill);
      // GDI's hatch styles run from 0 to 5, so a higher number has no brush.
      if (pattern.GetDeviceHatch() > 5) return false;
      // A hatched brush keeps the hatch in device pixels: only metafiles and opaque display
      // hatches may use one.
      if (m_caps.technology == DT_METAFILE) return true;
      return m_caps.technology == DT_RASDISPLAY && (pattern.Flags() & PATTERNFLAG_OPAQUE);
    }
    case FILLKIND_IMAGE: {
      const auto& image = static_cast<const CImageFill&>(*fill);
      const uint16_t kind = image.Image().kind;
      return (image.Flags() & IMAGEFLAG_DEVICE_PATTERN) &&
             (kind == IMAGEKIND_GDIBITMAP || kind == IMAGEKIND_DIB);
    }
    default:
      return false;
  }
}

// The null pen covers an invisible line. Solid lines need a dash style from 0 to 4, the range of
// GDI's solid and dashed pens.
bool CGdiDevice::CanPen(const CLineFill* line) {
  if (!line) return false;
  if (line->Kind() == LINEFILL_NONE) return true;
  if (line->Kind() != LINEFILL_SOLID) return false;
  const int16_t dash = static_cast<const CSolidLineFill&>(*line).DashStyle();
  return dash >= 0 && dash <= 4;
}

// Only answers what GDI can draw; it selects nothing. With combined set it says whether fill and
// line can go out as one, 3 for yes and 0 for no: a solid fill with an undashed line of the same
// colour passes, one with another colour does not. Otherwise fill and line are judged apart and
// the mask may hold either bit, both or none.
uint16_t CGdiDevice::SelectAttributes(const CInteriorFill* fill, const CLineFill* line,
                                      int16_t combined) {
  if (!m_state) return 0;
  if (combined) {
    // A missing attribute counts as invisible.
    const uint16_t fk = fill ? fill->Kind() : uint16_t(FILLKIND_NONE);
    const uint16_t lk = line ? line->Kind() : uint16_t(LINEFILL_NONE);
    if (fk == FILLKIND_SOLID && lk == LINEFILL_NONE) return 3;
    if (fk == FILLKIND_NONE && lk == LINEFILL_NONE) return 3;
    if (fk == FILLKIND_SOLID && lk == LINEFILL_SOLID &&
        static_cast<const CSolidLineFill&>(*line).DashStyle() == 0 &&
        EqualColorSpecs(*fill->GetForeColor(), *line->GetForeColor())) {
      return 3;
    }
    return 0;
  }
  uint16_t mask = 0;
  if (CanBrush(fill)) mask |= DEVICE_DRAWS_FILL;
  if (CanPen(line)) mask |= DEVICE_DRAWS_LINE;
  return mask;
}

void CGdiDevice::SelectNullBrush() {
  if (m_state) m_state->SelectBrush(LOGBRUSH{BS_NULL, 0, 0});
}

// Anything but an area, a missing fill or a kind not listed here ends up with the null brush. Call
// it before SelectLinePen, because a hatch sets the opaque background mode that a dashed pen has
// to undo.
void CGdiDevice::SelectInteriorBrush(const CInteriorFill* fill, bool area, const DrawState& state) {
  if (!m_state) return;
  LOGBRUSH brush = {BS_NULL, 0, 0};
  if (area && fill) {
    switch (fill->Kind()) {
      case FILLKIND_SOLID:
        // On a raster display the hatch word carries the engine palette, which asks for a
        // dithered brush.
        brush = {BS_SOLID, ColorToCOLORREF(DeviceColor(*fill->GetForeColor())),
                 m_caps.technology == DT_RASDISPLAY ? int16_t(Engine().enginePalette) : int16_t(0)};
        break;
      case FILLKIND_PATTERN: {
        const auto& pattern = static_cast<const CPatternFill&>(*fill);
        const uint16_t hatch = pattern.GetDeviceHatch();
        brush = {BS_HATCHED, ColorToCOLORREF(DeviceColor(*pattern.GetForeColor())),
                 int16_t(hatch <= 4 ? hatch : 5)};
        // GDI paints the gaps of a hatch in the background colour, and only in opaque mode, so
        // both are set along with the brush.
        SetDeviceBkColor(ColorToCOLORREF(DeviceColor(*pattern.GetBackColor())), *m_state);
        m_state->SetBkMode(OPAQUE);
        break;
      }
      case FILLKIND_IMAGE: {
        const ImageRef& image = static_cast<const CImageFill&>(*fill).Image();
        // A failed call may have left the brush partly filled in, so it goes back to the null
        // brush.
        if (image.image && !image.image->PatternBrush(brush, *m_state)) brush = {BS_NULL, 0, 0};
        break;
      }
      default:
        break;
    }
  }
  // Set whatever the brush is, since MakePathInfo later copies the mode from the state for path
  // escapes.
  m_state->SetPolyFillMode(state.fillRule == FILLRULE_WINDING ? WINDING : ALTERNATE);
  m_state->SelectBrush(brush);
  if (std::memcmp(&m_state->m_currentBrush, &brush, sizeof brush) != 0 &&
      (brush.lbStyle == BS_PATTERN || brush.lbStyle == BS_DIBPATTERN)) {
    // The cache did not take the pattern it would have owned.
    FreeBrushForKey(0, brush);
  }
}

// Pens have width 0, which GDI draws one pixel wide. A missing or invisible line gives the null
// pen, and a kind other than solid gives a plain black one. A dash style outside 0 to 4 falls back
// to solid.
void CGdiDevice::SelectLinePen(const CLineFill* line) {
  if (!m_state) return;
  LOGPEN pen = {PS_NULL, {0, 0}, 0};
  if (line && line->Kind() == LINEFILL_SOLID) {
    const auto& solid = static_cast<const CSolidLineFill&>(*line);
    const int16_t dash = solid.DashStyle();
    pen = {UINT(dash >= 0 && dash <= 4 ? dash : PS_SOLID),
           {0, 0},
           ColorToCOLORREF(DeviceColor(*solid.GetForeColor()))};
  } else if (line && line->Kind() != LINEFILL_NONE) {
    pen = {PS_SOLID, {0, 0}, 0};
  }
  // Dash gaps stay empty.
  if (pen.lopnStyle != PS_SOLID && pen.lopnStyle != PS_NULL) m_state->SetBkMode(TRANSPARENT);
  m_state->SelectPen(pen);
}

void CGdiDevice::RealizePalette() {
  const HPALETTE palette = Engine().enginePalette;
  if (!m_hdc || !palette) return;
  SelectPalette(m_hdc, palette, FALSE);
  ::RealizePalette(m_hdc);
}

// Drawing from the point buffer.

int16_t CGdiDevice::DrawBufferedPoly(bool closed, size_t first) {
  // Too few points, under three for a polygon or two for a line, count as success because there is
  // nothing to show. Only a start beyond the buffer or a refusal by GDI returns 0.
  const std::vector<POINT>& buffer = GdiPointBuffer();
  if (first > buffer.size()) return 0;
  const size_t n = buffer.size() - first;
  if (closed) return n > 2 ? int16_t(Polygon(m_hdc, buffer.data() + first, int(n)) ? 1 : 0) : 1;
  return n > 1 ? int16_t(Polyline(m_hdc, buffer.data() + first, int(n)) ? 1 : 0) : 1;
}

// Works on a copy, since straightening and flattening both rewrite the piece. An empty copy of a
// piece that has points means the copy failed. Hidden segments are straightened first, while the
// piece is still a curve.
int16_t CGdiDevice::DrawFlattened(const PathPiece& piece) {
  PathPiece copy;
  geometry::CopyPathPiece(piece, copy);
  if (piece.points.count && !copy.points.count) return 0;
  StraightenHiddenSegments(m_hdc, copy);
  if (!geometry::FlattenPathPiece(copy, kDeviceFlattening)) return 0;
  ClipPolyTo16(GdiPointBuffer(), copy.points.points, copy.points.count,
               geometry::IsClosedPiece(piece), true);
  return DrawBufferedPoly(geometry::IsClosedPiece(piece));
}

int16_t CGdiDevice::DrawBeziersByEscape(const PathPiece& piece) {
  // While this mode is on, the printer takes the points of Polygon and Polyline as Bezier points.
  // It has to be put back before returning, or later straight shapes would be read as curves.
  int16_t mode = 2;
  const int previous =
      Escape(m_hdc, SET_POLY_MODE, sizeof mode, reinterpret_cast<LPCSTR>(&mode), nullptr);
  std::vector<POINT>& buffer = GdiPointBuffer();
  const bool closed = geometry::IsClosedPiece(piece);
  int16_t result = 1;
  if (ConvertPolyTo16(buffer, piece.points.points, piece.points.count, closed, true)) {
    // Whole cubic segments: one point left over is a straight segment, two a quadratic
    // raised to a cubic.
    const size_t complete = (buffer.size() - 1) / 3 * 3 + 1;
    const size_t left = buffer.size() - complete;
    const POINT e = buffer[complete - 1];
    // The line from e to p is written as a cubic with its control points on the two ends, so eight
    // points become ten.
    if (left == 1) {
      const POINT p = buffer.back();
      buffer.pop_back();
      Put(buffer, e);
      Put(buffer, p);
      Put(buffer, p);
    } else if (left == 2) {
      // Both points are copied before the resize drops them. The new control points lie a third of
      // the way from the quadratic's control point to each end: with e = 0, p1 = 30 and p2 = 60
      // they are 20 and 40.
      const POINT p1 = buffer[complete], p2 = buffer[complete + 1];
      buffer.resize(complete);
      Put(buffer, POINT{int16_t(p1.x + (e.x - p1.x) / 3), int16_t(p1.y + (e.y - p1.y) / 3)});
      Put(buffer, POINT{int16_t(p1.x + (p2.x - p1.x) / 3), int16_t(p1.y + (p2.y - p1.y) / 3)});
      Put(buffer, p2);
    }
    result = DrawBufferedPoly(closed);
  }
  // If the escape gave no positive previous mode, 1 is set instead.
  int16_t restore = int16_t(previous > 0 ? previous : 1);
  Escape(m_hdc, SET_POLY_MODE, sizeof restore, reinterpret_cast<LPCSTR>(&restore), nullptr);
  return result;
}

// Draws with whatever brush, pen and clip are selected, so SetUp and the attribute calls come
// first. Kinds it does not know return 1 and draw nothing.
int16_t CGdiDevice::DrawPathPiece(const PathPiece& piece) {
  if (!m_state) return 0;
  const BoundsL& r = piece.rect;
  switch (piece.kind) {
    case geometry::PIECE_ARC: {
      const bool pie = piece.pie != 0;
      // Coordinates GDI would take as their low 16 bits are drawn as a polygon instead.
      if (!Fits16(r.left) || !Fits16(r.top) || !Fits16(int64_t(r.right) + 1) ||
          !Fits16(int64_t(r.bottom) + 1) || !Fits16(piece.start.x) || !Fits16(piece.start.y) ||
          !Fits16(piece.end.x) || !Fits16(piece.end.y) ||
          (pie && m_caps.technology == DT_RASDISPLAY)) {
        return DrawFlattened(piece);
      }
      PointL a = piece.start, b = piece.end;
      // GDI runs an arc counterclockwise from its first point to its second, so a piece of the
      // other direction gives its ends in reverse.
      if (piece.direction) std::swap(a, b);
      // The plain additions cannot overflow, because the edges plus one were tested above.
      const int l = r.left, t = r.top, rr = r.right + 1, bb = r.bottom + 1;
      BOOL done;
      if (pie)
        done = Pie(m_hdc, l, t, rr, bb, a.x, a.y, b.x, b.y);
      else if (piece.closed)
        done = Chord(m_hdc, l, t, rr, bb, a.x, a.y, b.x, b.y);
      else
        done = Arc(m_hdc, l, t, rr, bb, a.x, a.y, b.x, b.y);
      return done ? 1 : 0;
    }
    case geometry::PIECE_ELLIPSE:
    case geometry::PIECE_RECT:
    case geometry::PIECE_ROUNDRECT: {
      // Taken as 64-bit values, so that the additions below hold at the largest 32-bit edge.
      int64_t l = r.left, t = r.top, rr = r.right, bb = r.bottom;
      // A zero width or height is drawn one unit wide.
      if (rr == l) ++rr;
      if (bb == t) ++bb;
      // The piece includes its right and bottom edges and GDI leaves them out, hence one more. An
      // extent from 5 to 8 is passed as 5 to 9, and a flat one from 5 to 5 as 5 to 7.
      ++rr;
      ++bb;
      if (!Fits16(l) || !Fits16(t) || !Fits16(rr) || !Fits16(bb)) {
        if (piece.kind != geometry::PIECE_RECT) return DrawFlattened(piece);
        // A rectangle too large for 16 bits is drawn as a polygon clipped to the window, which
        // keeps its visible edges in place where cutting the coordinates would not.
        const PointL corners[5] = {{r.left, r.top},
                                   {r.right, r.top},
                                   {r.right, r.bottom},
                                   {r.left, r.bottom},
                                   {r.left, r.top}};
        ClipPolyTo16(GdiPointBuffer(), corners, 5, true, true);
        return DrawBufferedPoly(true);
      }
      BOOL done;
      if (piece.kind == geometry::PIECE_ELLIPSE) {
        done = Ellipse(m_hdc, int(l), int(t), int(rr), int(bb));
      } else if (piece.kind == geometry::PIECE_RECT) {
        done = Rectangle(m_hdc, int(l), int(t), int(rr), int(bb));
      } else {
        done = RoundRect(
            m_hdc, int(l), int(t), int(rr), int(bb),
            std::clamp(geometry::RoundRectCornerSize(piece.radii.x), -kLimit16, kLimit16),
            std::clamp(geometry::RoundRectCornerSize(piece.radii.y), -kLimit16, kLimit16));
      }
      if (done) return 1;
      break;  // drawn as a curve
    }
    case geometry::PIECE_POLYLINE: {
      const bool closed = piece.closed != 0;
      ClipPolyTo16(GdiPointBuffer(), piece.points.points, piece.points.count, closed, true);
      return DrawBufferedPoly(closed);
    }
    case geometry::PIECE_BEZIER:
    case geometry::PIECE_SPLINE:
    case geometry::PIECE_CURVE_THROUGH:
      break;
    default:
      return 1;
  }
  if (HasDevCap(m_caps, DEVCAPS_BEZIER_ESCAPE)) {
    // The conversion rewrites its argument, so it gets a copy. If it fails, the untouched original
    // is flattened below.
    PathPiece copy;
    geometry::CopyPathPiece(piece, copy);
    if (geometry::PathPieceToBeziers(copy)) return DrawBeziersByEscape(copy);
  }
  return DrawFlattened(piece);
}

// A single piece is drawn as GDI's own primitive. Several are flattened and sent in one call, so
// that the fill mode works across all the contours and an inner one can leave a hole; drawn one by
// one, each would fill on its own.
int16_t CGdiDevice::DrawPathShape(const geometry::Path& path) {
  if (path.count() == 0) return 1;
  if (path.count() == 1) return path.piece(0) ? DrawPathPiece(*path.piece(0)) : 1;
  geometry::PolygonSet set;
  if (!geometry::FlattenPathToPointLists(path, set)) return 0;
  std::vector<POINT>& buffer = GdiPointBuffer();
  buffer.clear();
  std::vector<int16_t> counts;
  int16_t result = 1;
  for (const geometry::PointList& list : set.polygons) {
    const size_t before = buffer.size();
    const int32_t added = ClipPolyTo16(buffer, list.points, list.count, false, false);
    if (added < 3) {
      // Too few points for an area: two are a line of their own.
      if (added == 2 && !Polyline(m_hdc, buffer.data() + before, 2)) result = 0;
      // The contour's points are taken out again, because the counts must match the buffer. Left
      // in, they would be read as the start of the next contour.
      buffer.resize(before);
      continue;
    }
    if (!foundation::TryAppend(counts, int16_t(std::min<int32_t>(added, 0x7FFF)))) {
      buffer.resize(before);
      continue;
    }
  }
  // Only short contours were found, so the result is that of the lines drawn on the way.
  if (counts.empty()) return result;
  const BOOL drawn = counts.size() == 1
                         ? Polygon(m_hdc, buffer.data(), counts[0])
                         : PolyPolygon(m_hdc, buffer.data(), counts.data(), int(counts.size()));
  return drawn ? result : 0;
}

int16_t CGdiDevice::FillPath(const geometry::Path& path, const DrawState& state) {
  if (!m_state) return 0;
  SetUp(state.rop2);
  // Several pieces always count as an area, even open ones; a single piece does so only when it is
  // closed.
  const bool area = path.count() > 1 ||
                    (path.count() == 1 && path.piece(0) && geometry::IsClosedPiece(*path.piece(0)));
  const CInteriorFill* fill = state.fill;
  const CLineFill* line = state.line;
  if (area && fill && fill->Kind() == FILLKIND_PATTERN && line && line->Kind() == LINEFILL_SOLID &&
      static_cast<const CSolidLineFill&>(*line).DashStyle() != 0) {
    // A hatch needs an opaque background and dashes a transparent one: two passes.
    int16_t result = 1;
    // The first pass fills without an outline and the second outlines without a fill.
    // SelectLinePen switches the background to transparent in between, so the dash gaps do not
    // cover the hatch.
    SelectInteriorBrush(fill, true, state);
    SelectLinePen(nullptr);
    result = DrawPathShape(path);
    SelectNullBrush();
    SelectLinePen(line);
    return DrawPathShape(path) ? result : 0;
  }
  SelectInteriorBrush(fill, area, state);
  SelectLinePen(line);
  return DrawPathShape(path);
}

// A nonzero fill also closes the shape: the points become a polygon with the interior brush. Zero
// gives an open line and the null brush.
int16_t CGdiDevice::DrawPolyline(const PointL* points, uint16_t count, int16_t fill,
                                 const DrawState& state) {
  if (!m_state || !points || count == 0) return 0;
  // A solid line GDI has no pen for is dashed by the line fill itself.
  if (!fill && state.line && state.line->Kind() == LINEFILL_SOLID && !CanPen(state.line))
    return COutputDevice::DrawPolyline(points, count, fill, state);
  SetUp(state.rop2);
  SelectInteriorBrush(state.fill, fill != 0, state);
  SelectLinePen(state.line);
  ClipPolyTo16(GdiPointBuffer(), points, count, fill != 0, true);
  return DrawBufferedPoly(fill != 0);
}

// Compound shapes and clips through the path escapes.

PathInfo CGdiDevice::MakePathInfo(int16_t renderMode) const {
  // Reads back what the state has recorded as selected, so it must follow the brush and pen
  // selection.
  PathInfo info{};
  info.renderMode = renderMode;
  info.fillMode = uint8_t(m_state->m_polyFillMode);
  info.bkMode = uint8_t(m_state->m_bkMode);
  info.pen = m_state->m_currentPen;
  info.brush = m_state->m_currentBrush;
  info.bkColor = m_state->m_bkColor;
  return info;
}

// Opens an outer path and a nested one for each group that has entries; the pieces drawn in
// between are collected by the driver. Each end escape carries the same record of pen, brush and
// modes. Only the outer path's opening and end decide the result.
int16_t CGdiDevice::EmitPathEscapes(PathCollection& pieces, int16_t renderMode,
                                    const DrawState& state) {
  const bool closed = (pieces.flags & PATHCOLL_AREAS) != 0;
  SetUp(state.rop2);
  SelectInteriorBrush(state.fill, closed, state);
  SelectLinePen(state.line);
  // Taken before the pen is swapped below, so the record still says that the outline is invisible.
  const PathInfo info = MakePathInfo(renderMode);
  if (!state.line || state.line->Kind() == LINEFILL_NONE) {
    // Drivers draw nothing for a path collected under the null pen; the record keeps it.
    m_state->SelectPen(LOGPEN{PS_SOLID, {0, 0}, 0});
  }
  auto end = [&] {
    return Escape(m_hdc, kEscEndPath, sizeof info, reinterpret_cast<LPCSTR>(&info), nullptr);
  };
  if (Escape(m_hdc, kEscBeginPath, 0, nullptr, nullptr) <= 0) return 0;
  for (const auto& group : pieces.groups) {
    if (!group || group->entries.empty()) continue;
    Escape(m_hdc, kEscBeginPath, 0, nullptr, nullptr);
    for (const auto& entry : group->entries) {
      if (!entry) continue;
      if (!entry->matrix) {
        DrawPathPiece(entry->piece);
        continue;
      }
      // The matrix is applied to a copy, which leaves the collection unchanged for further use. A
      // piece that cannot be transformed is left out.
      PathPiece mapped;
      geometry::CopyPathPiece(entry->piece, mapped);
      if (geometry::TransformPathPieceByMatrix(*entry->matrix, mapped)) DrawPathPiece(mapped);
    }
    end();
  }
  return end() > 0 ? 1 : 0;
}

int16_t CGdiDevice::DrawPieces(PathCollection& pieces, const DrawState& state) {
  if (!m_state) return 0;
  if (!HasDevCap(m_caps, DEVCAPS_PATHS)) return COutputDevice::DrawPieces(pieces, state);
  return EmitPathEscapes(pieces, (pieces.flags & PATHCOLL_AREAS) ? 2 : 1, state);
}

// Clips through the printer's path escapes where it has them, otherwise by intersecting GDI
// regions. A result of 1 means one PopClip is due; 0 means the earlier clip is still in force and
// none is.
int16_t CGdiDevice::PushClip(PathCollection& clip, const DrawState& state) {
  if (!m_state) return 0;
  const int16_t fillMode = state.fillRule == FILLRULE_WINDING ? WINDING : ALTERNATE;
  if (HasDevCap(m_caps, DEVCAPS_CLIP_TO_PATH)) {
    // The current clip is saved before the new path is sent, as both the failure branch below and
    // PopClip restore from that save.
    int16_t save = 0;
    if (Escape(m_hdc, CLIP_TO_PATH, sizeof save, reinterpret_cast<LPCSTR>(&save), nullptr) <= 0)
      return 0;
    DrawState outline = state;
    // The caller's line and fill are replaced, since the pieces here only describe the clip's
    // shape.
    outline.line = StockBlackLine();
    outline.fill = StockInvisibleFill();
    const int16_t emitted = EmitPathEscapes(clip, 0, outline);
    const int16_t inclusive[2] = {2, fillMode};
    if (emitted && Escape(m_hdc, CLIP_TO_PATH, sizeof inclusive,
                          reinterpret_cast<LPCSTR>(inclusive), nullptr) > 0) {
      return 1;
    }
    // What was saved is put back, so that no pop is due.
    int16_t restore = 1;
    Escape(m_hdc, CLIP_TO_PATH, sizeof restore, reinterpret_cast<LPCSTR>(&restore), nullptr);
    return 0;
  }
  const int16_t technology = m_caps.technology;
  if (Engine().settings.forceXISClipping || technology == DT_METAFILE ||
      technology == DT_RASPRINTER) {
    return 0;
  }
  geometry::Path flat;
  // Only a collection that flattens to a single contour can become a region here; two separate
  // contours return 0.
  if (!FlattenPathCollection(flat, false, kDeviceFlattening, clip) || flat.count() != 1 ||
      !flat.piece(0)) {
    return 0;
  }
  const PathPiece& piece = *flat.piece(0);
  std::vector<POINT>& buffer = GdiPointBuffer();
  // A region needs at least three points. The clipped contour stays in the shared buffer for the
  // call below.
  if (ClipPolyTo16(buffer, piece.points.points, piece.points.count, true, true) <= 2) return 0;
  HRGN polygon = CreatePolygonRgn(buffer.data(), int(buffer.size()), fillMode);
  if (!polygon) return 0;
  // With no clip in force nothing is stacked: PopClip takes an empty stack to mean no region. An
  // entry therefore exists only for a clip that had another beneath it.
  if (!m_clipRegion) {
    ReplaceClipRegion(polygon, true);
    return 1;
  }
  // CombineRgn writes into an existing region, so an empty one is made to receive the result.
  HRGN combined = CreateRectRgn(0, 0, 0, 0);
  // The stack grows last, once the intersection exists, so a failure has only the two new regions
  // to delete. An intersection that is empty is no error: it is pushed and hides everything.
  if (!combined || CombineRgn(combined, polygon, m_clipRegion, RGN_AND) == ERROR ||
      !foundation::TryAppend(m_clipStack, ClipEntry{m_clipRegion, m_ownsClip})) {
    if (combined) DeleteObject(combined);
    DeleteObject(polygon);
    return 0;
  }
  // The intersection is a region of its own, so the polygon can go. The former clip is now held by
  // the stack, together with its owner flag.
  DeleteObject(polygon);
  ReplaceClipRegion(combined, true);
  return 1;
}

// Undoes one successful PushClip. After clips A and B the device holds their intersection, with A
// on the stack: the first pop deletes the intersection and selects A again, and the second deletes
// A and leaves no region.
int16_t CGdiDevice::PopClip() {
  if (!m_state) return 0;
  if (HasDevCap(m_caps, DEVCAPS_CLIP_TO_PATH)) {
    int16_t restore = 1;
    Escape(m_hdc, CLIP_TO_PATH, sizeof restore, reinterpret_cast<LPCSTR>(&restore), nullptr);
    return 1;
  }
  // Only regions the device made are deleted; the context's own stays its own.
  if (m_ownsClip && m_clipRegion) DeleteObject(m_clipRegion);
  ClipEntry previous{0, false};
  if (!m_clipStack.empty()) {
    previous = m_clipStack.back();
    m_clipStack.pop_back();
    if (m_clipStack.empty()) m_clipStack.shrink_to_fit();
  }
  ReplaceClipRegion(previous.region, previous.owned);
  return 1;
}

// Metafiles, rectangles and regions.

int16_t CGdiDevice::PlayMetafile(HMETAFILE metafile, const BoundsL& dest, const BoundsL* source) {
  if (!m_state || !metafile) return 0;
  if (m_state->m_selectedClip != m_clipRegion) m_state->SelectClipRgn(m_clipRegion);
  // Saved after the clip is selected. The mapping and mode calls below go straight to GDI and
  // bypass m_state, so the restore at the end is what keeps its record true. If saving fails,
  // nothing is changed or played.
  const int saved = SaveDC(m_hdc);
  if (!saved) return 0;
  // Without a source the window equals the destination and the metafile keeps its scale. With a
  // source from 0 to 100 and a destination from 200 to 400, an x of 50 lands on 300.
  const BoundsL& window = source ? *source : dest;
  // Must come before the extents, which GDI ignores in the fixed mapping modes.
  SetMapMode(m_hdc, MM_ANISOTROPIC);
  SetViewportOrg(m_hdc, Low16(dest.left), Low16(dest.top));
  SetViewportExt(m_hdc, Low16(dest.right - dest.left), Low16(dest.bottom - dest.top));
  SetWindowOrg(m_hdc, Low16(window.left), Low16(window.top));
  SetWindowExt(m_hdc, Low16(window.right - window.left), Low16(window.bottom - window.top));
  // The metafile starts from GDI's defaults.
  ::SetBkMode(m_hdc, OPAQUE);
  ::SetPolyFillMode(m_hdc, ALTERNATE);
  ::SetROP2(m_hdc, R2_COPYPEN);
  SetTextCharacterExtra(m_hdc, 0);
  SetBkColor(m_hdc, 0x00FFFFFF);
  SetTextColor(m_hdc, 0);
  SetBrushOrg(m_hdc, 0, 0);
  const BOOL played = PlayMetaFile(m_hdc, metafile);
  // Also puts back every object the metafile selected.
  ::RestoreDC(m_hdc, saved);
  return played ? 1 : 0;
}

int16_t CGdiDevice::FillRect(const BoundsL& rect, const DrawState& state) {
  if (!m_state || !state.fill) return 0;
  SetUp(state.rop2);
  SelectInteriorBrush(state.fill, true, state);
  m_state->SelectPen(LOGPEN{PS_NULL, {0, 0}, 0});
  const int32_t l = Low16(rect.left), t = Low16(rect.top);
  const int32_t r = Low16(rect.right), b = Low16(rect.bottom);
  // The rectangle's right and bottom edges are painted too.
  return ::PatBlt(m_hdc, l, t, r - l + 1, b - t + 1, PATCOPY) ? 1 : 0;
}

// Sets the attributes once for the whole list. 600 rectangles go out as 256, 256 and 88. A failed
// batch makes the result 0, but the later ones are still painted.
int16_t CGdiDevice::FillRects(const BoundsL* rects, size_t count, const DrawState& state) {
  if (!m_state || !state.fill) return 0;
  SetUp(state.rop2);
  SelectInteriorBrush(state.fill, true, state);
  m_state->SelectPen(LOGPEN{PS_NULL, {0, 0}, 0});
  // As FillRect hands each to PatBlt, a batch at a time.
  constexpr size_t kBatch = 256;
  platform::PatBltRect batch[kBatch];
  int16_t result = 1;
  for (size_t done = 0; done < count;) {
    const size_t n = std::min(kBatch, count - done);
    for (size_t i = 0; i < n; ++i) {
      const BoundsL& rect = rects[done + i];
      const int32_t l = Low16(rect.left), t = Low16(rect.top);
      const int32_t r = Low16(rect.right), b = Low16(rect.bottom);
      batch[i] = platform::PatBltRect{l, t, r - l + 1, b - t + 1};
    }
    if (!platform::PatBltRects(m_hdc, batch, n, PATCOPY)) result = 0;
    done += n;
  }
  return result;
}

int16_t CGdiDevice::FillRgnColor(const ColorSpec& color, HRGN region) {
  if (!m_state || !region) return 0;
  // The brush goes to FillRgn directly and is never selected, so the state's record of the current
  // brush stays true and it can be deleted at once. The region remains the caller's.
  HBRUSH brush = CreateSolidBrush(ColorToCOLORREF(DeviceColor(color)));
  if (!brush) return 0;
  SetUp(m_state->m_rop2);
  UnrealizeObject(brush);
  const BOOL filled = FillRgn(m_hdc, region, brush);
  DeleteObject(brush);
  return filled ? 1 : 0;
}

BOOL CGdiDevice::ScrollDC(HWND window, int16_t dx, int16_t dy, const RECT* scroll, const RECT* clip,
                          HRGN update, RECT* updateRect) {
  if (!m_state) return FALSE;
  if (m_state->m_selectedClip != m_clipRegion) m_state->SelectClipRgn(m_clipRegion);
  RECT pending = {0, 0, 0, 0};
  // Fetched before the scroll, while the rectangle still describes the old positions.
  const bool hadPending = window && GetUpdateRect(window, &pending, TRUE);
  const BOOL scrolled = ::ScrollDC(m_hdc, dx, dy, scroll, clip, update, updateRect);
  if (hadPending && updateRect) {
    // The unpainted area moved along with the pixels. With dx = 5, a pending span from 10 to 20 is
    // now due at 15 to 25, and joining it to updateRect has the caller repaint it too.
    OffsetRect(&pending, dx, dy);
    UnionRect(updateRect, updateRect, &pending);
  }
  return scrolled;
}

// GDI's right and bottom are exclusive and these bounds are inclusive: a box from 0 to 640 comes
// back as 0 to 639. An empty clip gives a right edge below the left. Metafiles and failed queries
// report the full bounds.
BoundsL CGdiDevice::GetClipBounds() {
  if (!m_state || m_caps.technology == DT_METAFILE) return kFullClipBounds;
  RECT r;
  if (m_clipRegion) {
    if (GetRgnBox(m_clipRegion, &r) == ERROR) return kFullClipBounds;
  } else if (GetClipBox(m_hdc, &r) == ERROR) {
    return kFullClipBounds;
  }
  return {r.left, r.top, r.right - 1, r.bottom - 1};
}

// Raster slots.

namespace {

// A null source or another kind of device gives 0, which suits only raster operations that read no
// source.
HDC SourceDC(COutputDevice* source) {
  auto* gdi = dynamic_cast<CGdiDevice*>(source);
  return gdi ? gdi->DC() : 0;
}

}  // namespace

HBITMAP CGdiDevice::CreateCompatibleBitmap(int16_t width, int16_t height) {
  if (!m_hdc) return 0;
  return ::CreateCompatibleBitmap(m_hdc, width, height);
}

// Includes the right and bottom edges, as FillRect does, but takes the raster operation from the
// caller. A missing fill is not refused; it selects the null brush.
int16_t CGdiDevice::PatBlt(const BoundsL& rect, DWORD rop, const DrawState& state) {
  if (!m_state) return 0;
  SetUp(state.rop2);
  SelectInteriorBrush(state.fill, true, state);
  m_state->SelectPen(LOGPEN{PS_NULL, {0, 0}, 0});
  const int32_t l = Low16(rect.left), t = Low16(rect.top);
  const int32_t r = Low16(rect.right), b = Low16(rect.bottom);
  return ::PatBlt(m_hdc, l, t, r - l + 1, b - t + 1, rop) ? 1 : 0;
}

// White stands for every failure: no DC, a point out of range, or one GDI cannot read, such as a
// point outside the clip.
ColorSpec CGdiDevice::GetPixel(PointL point) {
  ColorSpec c = MakeRgbColor(255, 255, 255);
  if (!m_hdc || !geometry::IsInDeviceRange(point)) return c;
  const COLORREF v = ::GetPixel(m_hdc, point.x, point.y);
  if (v != CLR_INVALID) SetColorFromCOLORREF(v, c);
  return c;
}

void CGdiDevice::SetPixel(PointL point, const ColorSpec& color) {
  if (!m_state || !geometry::IsInDeviceRange(point)) return;
  if (m_state->m_selectedClip != m_clipRegion) m_state->SelectClipRgn(m_clipRegion);
  COLORREF c = ColorToCOLORREF(DeviceColor(color));
  // On these displays the pixel's position helps choose the palette entry, so one colour can need
  // different brushes from point to point.
  if (m_caps.technology == DT_RASDISPLAY && Engine().enginePalette && m_caps.numColors != 16)
    c = PALETTEINDEX(DitherPixelIndex(c, point.x, point.y));
  // One brush serves every pixel of one colour.
  if (!m_pixelBrush || c != m_pixelColor) {
    // The old brush can be deleted because it is not left selected after a call. If creation fails
    // the handle is 0, and the next pixel tries again whatever its colour.
    if (m_pixelBrush) DeleteObject(m_pixelBrush);
    m_pixelBrush = CreateSolidBrush(c);
    m_pixelColor = c;
    if (!m_pixelBrush) return;
  }
  // Selected past m_state and put back at once, so the state's record of the current brush still
  // holds.
  HGDIOBJ previous = SelectObject(m_hdc, m_pixelBrush);
  ::PatBlt(m_hdc, point.x, point.y, 1, 1, PATCOPY);
  if (previous) SelectObject(m_hdc, previous);
}

// The destination's right and bottom are exclusive here, unlike in PatBlt: 0 to 100 copies 100
// pixels, where PatBlt would paint 101.
int16_t CGdiDevice::BitBlt(const BoundsL& dest, COutputDevice* source, PointL sourcePoint,
                           DWORD rop) {
  if (!m_state) return 0;
  SetUp(m_state->m_rop2);
  const int32_t l = Low16(dest.left), t = Low16(dest.top);
  return ::BitBlt(m_hdc, l, t, Low16(dest.right) - l, Low16(dest.bottom) - t, SourceDC(source),
                  Low16(sourcePoint.x), Low16(sourcePoint.y), rop)
             ? 1
             : 0;
}

// Both rectangles are exclusive at the right and bottom. Edges are cut to 16 bits before the sizes
// are taken, so an oversized rectangle also changes the scale.
int16_t CGdiDevice::StretchBlt(const BoundsL& dest, COutputDevice* source,
                               const BoundsL& sourceRect, DWORD rop) {
  if (!m_state) return 0;
  SetUp(m_state->m_rop2);
  const int32_t l = Low16(dest.left), t = Low16(dest.top);
  const int32_t sl = Low16(sourceRect.left), st = Low16(sourceRect.top);
  return ::StretchBlt(m_hdc, l, t, Low16(dest.right) - l, Low16(dest.bottom) - t, SourceDC(source),
                      sl, st, Low16(sourceRect.right) - sl, Low16(sourceRect.bottom) - st, rop)
             ? 1
             : 0;
}

int16_t CGdiDevice::DrawImage(const BoundsL& dest, const ImageRef& image, PointL sourcePoint,
                              DWORD rop, const DrawState& state) {
  if (!m_state || !image.image) return 0;
  SetUp(state.rop2);
  return image.image->Draw(MakeImageOutput(state), dest, sourcePoint, rop);
}

int16_t CGdiDevice::StretchImage(const BoundsL& dest, const ImageRef& image,
                                 const BoundsL& sourceRect, DWORD rop, const DrawState& state) {
  if (!m_state || !image.image) return 0;
  SetUp(state.rop2);
  return image.image->Stretch(MakeImageOutput(state), dest, sourceRect, rop);
}

// Text.

int16_t CGdiDevice::TextOut(const char* text, uint16_t length, PointL origin,
                            const int32_t* advances, const CInteriorFill* background,
                            const DrawState& state) {
  if (!m_state || !text) return 0;
  // Text is painted in the interior colour: an invisible interior shows nothing.
  if (!state.fill || state.fill->Kind() == FILLKIND_NONE) return 1;
  SetUp(state.rop2);
  // Transparent is the starting point; a solid background below turns it opaque again, so the
  // order matters.
  m_state->SetBkMode(TRANSPARENT);
  if (state.fill->Kind() == FILLKIND_SOLID)
    SetDeviceTextColor(ColorToCOLORREF(DeviceColor(*state.fill->GetForeColor())), *m_state);
  const FontRecord* record = state.font ? state.font : Engine().defaultFontRecord;
  if (record) {
    LOGFONT lf = FontRecordToLogFont(*record);
    // The character height rather than the cell height.
    lf.lfHeight = int16_t(-lf.lfHeight);
    m_state->SelectFont(lf);
  }
  std::vector<int16_t> packed;
  if (advances && length) {
    // GDI takes 16-bit advances, so they are saturated into a copy. If that cannot be allocated
    // the text is not drawn, as GDI's own spacing would put the characters elsewhere.
    if (!foundation::TryResize(packed, length)) return 0;
    for (uint16_t i = 0; i < length; ++i) packed[i] = Low16(advances[i]);
  }
  if (background && background->Kind() == FILLKIND_SOLID) {
    m_state->SetBkMode(OPAQUE);
    SetDeviceBkColor(ColorToCOLORREF(DeviceColor(*background->GetForeColor())), *m_state);
  }
  return ExtTextOut(m_hdc, Low16(origin.x), Low16(origin.y), 0, nullptr, text, length,
                    packed.empty() ? nullptr : packed.data())
             ? 1
             : 0;
}

namespace {

// Makes the same font choice as TextOut, including the negated height, so that measured and drawn
// text agree. With no record at all the font already selected stays.
void SelectFontOf(CDCState& state, const DrawState& draw) {
  const FontRecord* record = draw.font ? draw.font : Engine().defaultFontRecord;
  if (!record) return;
  LOGFONT lf = FontRecordToLogFont(*record);
  lf.lfHeight = int16_t(-lf.lfHeight);
  state.SelectFont(lf);
}

}  // namespace

// Empty text and failures give 1 by 1 instead of zero. GDI packs the width in the low word and the
// height in the high one: 0x00100050 is 80 wide and 16 high.
PointL CGdiDevice::GetTextExtent(const char* text, uint16_t length, const DrawState& state) {
  if (!m_state || !text) return PointL{1, 1};
  SelectFontOf(*m_state, state);
  const DWORD extent = length ? ::GetTextExtent(m_hdc, text, length) : 0;
  if (extent == 0) return PointL{1, 1};
  return PointL{LOWORD(extent), HIWORD(extent)};
}

int16_t CGdiDevice::GetTextFace(char* buffer, int16_t size, const DrawState& state) {
  if (!m_state || !buffer || size <= 0) return 0;
  SelectFontOf(*m_state, state);
  return int16_t(::GetTextFace(m_hdc, size, buffer));
}

int16_t CGdiDevice::GetTextMetrics(TEXTMETRIC& metrics, const DrawState& state) {
  if (m_state) {
    SelectFontOf(*m_state, state);
    if (::GetTextMetrics(m_hdc, &metrics)) return 1;
  }
  // Metrics a caller can divide by.
  metrics = TEXTMETRIC{};
  metrics.tmHeight = 2;
  metrics.tmAscent = metrics.tmDescent = 1;
  metrics.tmAveCharWidth = metrics.tmMaxCharWidth = 1;
  metrics.tmDigitizedAspectX = metrics.tmDigitizedAspectY = 1;
  return 0;
}

// Without a face, GDI lists the families and the thunk filters them. The state can live on the
// stack because the enumeration ends before this returns. If room for the first names cannot be
// reserved, nothing is reported.
int16_t CGdiDevice::EnumFonts(const char* face, FONTENUMPROC callback, LPARAM data) {
  if (!m_hdc || !callback) return 0;
  FontEnumeration e{callback, data, !face || !*face, {}};
  if (e.filter && !foundation::TryReserve(e.seen, 10)) return 0;
  return int16_t(EnumFontFamilies(m_hdc, e.filter ? nullptr : face, DeviceFontThunk,
                                  reinterpret_cast<LPARAM>(&e)));
}

// Documents and pages.

int16_t CGdiDevice::StartDoc(const char* documentName) {
  if (!m_hdc) return 0;
  DOCINFO info{10, documentName, nullptr};
  return ::StartDoc(m_hdc, &info) >= 0 ? 1 : 0;
}

int16_t CGdiDevice::StartPage() {
  if (!m_hdc) return 0;
  const int result = ::StartPage(m_hdc);
  // Drivers reset the DC at each page: nothing the state remembers is selected any more.
  if (m_state) m_state->ResetCaches();
  return result > 0 ? 1 : 0;
}

int16_t CGdiDevice::EndPage() {
  return m_hdc && ::EndPage(m_hdc) >= 0 ? 1 : 0;
}

int16_t CGdiDevice::EndDoc() {
  return m_hdc && ::EndDoc(m_hdc) >= 0 ? 1 : 0;
}

int16_t CGdiDevice::AbortDoc() {
  return m_hdc && ::AbortDoc(m_hdc) >= 0 ? 1 : 0;
}

// Hands out raw pointers to the state, the capabilities and the frame buffers, all still owned by
// the device, so the result should not outlive the call it is made for. The buffers carry over
// from image to image until the destructor frees them.
ImageOutput CGdiDevice::MakeImageOutput(const DrawState& state) {
  return ImageOutput{m_hdc, m_state.Get(), &m_caps, state.context, &m_frameBuffers};
}

// An empty stack reads as 0, which a caller cannot tell from a stored 0.
int16_t PeekDeviceValue(const DeviceValueStack& stack) {
  return stack.values.empty() ? int16_t(0) : stack.values.back();
}

int16_t PushDeviceValue(int16_t value, DeviceValueStack& stack) {
  return foundation::TryAppend(stack.values, value) ? 1 : 0;
}

// Gives 0 on an empty stack. Taking the last value also asks for the storage to be released, so an
// idle stack need hold no memory.
int16_t PopDeviceValue(DeviceValueStack& stack) {
  if (stack.values.empty()) return 0;
  const int16_t top = stack.values.back();
  stack.values.pop_back();
  if (stack.values.empty()) stack.values.shrink_to_fit();
  return top;
}

// On an empty stack it pushes, so a first call adds an entry that a later pop removes. Setting 5,
// pushing 7 and setting 9 leaves 5 and 9.
int16_t SetTopDeviceValue(int16_t value, DeviceValueStack& stack) {
  if (stack.values.empty()) return PushDeviceValue(value, stack);
  stack.values.back() = value;
  return 1;
}

}  // namespace graphics
