// Lines and shapes: pens (cosmetic styles, wide pens with round ends and joins,
// inside-frame), the current position, polylines and polygons, rectangles,
// rounded rectangles, ellipses, arcs, chords and pies, rectangles filled with a
// brush, pixels, and the region painting calls.
//
// Pixel rules: a cosmetic line covers its Bresenham pixels without its last
// one; a filled area covers the pixels whose centres lie inside it; a box
// (l, t, r, b) covers l..r-1 and t..b-1.
#include <algorithm>
#include <cmath>

#include "platform/gdi/internal.h"

namespace platform::gdi {
namespace {

constexpr double kPi = 3.14159265358979323846;

// A pen resolved for one DC. The default is the null pen, which DevicePen returns for a missing
// pen and for PS_NULL, so callers test null before they use the rest.
struct PenInfo {
  bool null = true;
  int style = PS_SOLID;
  int32_t width = 1;  // device pixels
  COLORREF color = 0;
};

PenInfo DevicePen(const DC& dc) {
  PenInfo p;
  Pen* pen = Get<Pen>(dc.s.pen, KIND_PEN);
  if (!pen || pen->log.lopnStyle == PS_NULL) return p;
  p.null = false;
  p.style = pen->log.lopnStyle;
  p.color = pen->log.lopnColor;
  // The width is scaled by the mapping and raised to at least one device pixel, so a result of 0
  // becomes a cosmetic line.
  p.width = std::max<int32_t>(1, LogWidthToDevice(dc, pen->log.lopnWidth.x));
  // Wide pens are solid, as on Windows.
  if (p.width > 1 && p.style != PS_INSIDEFRAME) p.style = PS_SOLID;
  return p;
}

// Dash patterns of the cosmetic styles: on, off, on, off ... pixel runs.
struct Dashes {
  int runs[6];
  int count;
};
// Indexed by pen style. The first entry, for PS_SOLID, has count 0 and so no period; DashOn turns
// that style away before it divides.
const Dashes kDashes[5] = {
    {{1}, 0}, {{18, 6}, 2}, {{3, 3}, 2}, {{9, 6, 3, 6}, 4}, {{9, 3, 3, 3, 3, 3}, 6},
};

// Whether a dash pattern is on at a step, and the pattern's period.
bool DashOn(int style, uint32_t step) {
  if (style < PS_DASH || style > PS_DASHDOTDOT) return true;
  const Dashes& d = kDashes[style];
  int period = 0;
  for (int i = 0; i < d.count; ++i) period += d.runs[i];
  // Runs alternate on and off, beginning with on. For runs 9, 6, 3, 6 the period is 24: step 40
  // gives 16, less 9 and 6 leaves 1, which lies in the third run, so the dash is on.
  int pos = int(step % uint32_t(period));
  for (int i = 0; i < d.count; ++i) {
    if (pos < d.runs[i]) return (i & 1) == 0;
    pos -= d.runs[i];
  }
  return true;
}

int32_t Clamp16(int64_t v) {
  return int32_t(std::clamp<int64_t>(v, -32767, 32767));
}

// Logical coordinates are cut to 16 bits before the mapping. The clamp after it bounds what
// follows, such as the differences and doubled errors in Bresenham, far inside 32 bits.
void ToDevice(const DC& dc, int x, int y, int32_t& dx, int32_t& dy) {
  dx = int16_t(x);
  dy = int16_t(y);
  LpToDp(dc, dx, dy);
  dx = Clamp16(dx);
  dy = Clamp16(dy);
}

// Plots from the first point up to but not including the last, so joined lines don't plot their
// shared point twice and a line of no length plots nothing. From (0, 0) to (4, 2) it plots (0, 0),
// (1, 0), (2, 1) and (3, 1).
template <class F>
void Bresenham(int32_t x0, int32_t y0, int32_t x1, int32_t y1, F&& plot) {
  int32_t dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
  int32_t sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int32_t err = dx - dy;
  while (x0 != x1 || y0 != y1) {
    plot(x0, y0);
    // The doubled error is taken once, before either step, so both tests judge the same state;
    // when both pass, the walk moves diagonally.
    int32_t e2 = 2 * err;
    if (e2 > -dy) {
      err -= dy;
      x0 += sx;
    }
    if (e2 < dx) {
      err += dx;
      y0 += sy;
    }
  }
}

// A solid cosmetic line through a painter of the pen's paint, which the lines of one
// outline share.
void SolidCosmeticLine(ClipPainter& paint, const Paint& on, int32_t x0, int32_t y0, int32_t x1,
                       int32_t y1) {
  if (y0 == y1 && on.rop3 == 0xF0) {  // a horizontal run at once
    // The run must leave out the end point whichever way the line goes: 2 to 6 paints 2..5, and 6
    // to 2 paints 3..6. Equal ends give a == b, and nothing is painted.
    int32_t a = x0 < x1 ? x0 : x1 + 1, b = x0 < x1 ? x1 : x0 + 1;
    if (!on.none && a < b) paint.Run(y0, a, b);
    return;
  }
  // A line wholly inside one clip rectangle is stored pixel by pixel, the same pixels
  // without a clip walk each.
  if (paint.Holds(std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1))) {
    // Bresenham's walk with the pixel address stepped along (32-bit rows are whole words).
    const ClipPainter::DirectStore store = paint.Direct();
    // These steps must stay the same as those in Bresenham, since the path a line takes through
    // this function must not change the pixels it covers.
    const int32_t dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
    const int32_t sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    // The stride counts bytes while p counts 32-bit pixels, hence the division; sy turns the step
    // up or down with the line.
    const ptrdiff_t rowStep = sy * (store.stride / ptrdiff_t(sizeof(uint32_t)));
    uint32_t* p = store.Row(y0) + x0;
    int32_t err = dx - dy;
    while (x0 != x1 || y0 != y1) {
      *p = store.color;
      const int32_t e2 = 2 * err;
      if (e2 > -dy) {
        err -= dy;
        x0 += sx;
        p += sx;
      }
      if (e2 < dx) {
        err += dx;
        y0 += sy;
        p += rowStep;
      }
    }
    return;
  }
  // Pixels that follow each other on a row are painted as one run.
  int32_t runY = 0, runX0 = 0, runX1 = 0;
  // The open run covers runX0 up to but not including runX1 on row runY. It can grow at either
  // end, because lines may go left, and is painted once a pixel doesn't join it.
  bool run = false;
  Bresenham(x0, y0, x1, y1, [&](int32_t x, int32_t y) {
    if (run && y == runY && (x == runX1 || x == runX0 - 1)) {
      if (x == runX1)
        ++runX1;
      else
        --runX0;
      return;
    }
    if (run) paint.Run(runY, runX0, runX1);
    run = true;
    runY = y;
    runX0 = x;
    runX1 = x + 1;
  });
  // The last run is still open when the walk ends; without this the line would lose its tail.
  if (run) paint.Run(runY, runX0, runX1);
}

// A cosmetic line, dashes continuing from the DC's style position.
void CosmeticLine(DC& dc, const PenInfo& pen, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                  const Paint& on, const Paint& off) {
  if (pen.style == PS_SOLID || pen.style == PS_INSIDEFRAME) {
    ClipPainter paint(dc, on);
    SolidCosmeticLine(paint, on, x0, y0, x1, y1);
    return;
  }
  // Pixels in a gap are painted in OPAQUE mode and left alone otherwise. The step counts them too,
  // so the pattern keeps its length and goes on in the next line drawn on this DC.
  bool opaque = dc.s.bkMode == OPAQUE;
  ClipPainter paintOn(dc, on), paintOff(dc, off);
  Bresenham(x0, y0, x1, y1, [&](int32_t x, int32_t y) {
    if (DashOn(pen.style, dc.styleStep))
      paintOn.Pixel(x, y);
    else if (opaque)
      paintOff.Pixel(x, y);
    ++dc.styleStep;
  });
}

// Spans of a disc of diameter w centred on pixel (x, y).
struct Rows {
  // The first row and the row past the last; the defaults set no limit.
  int32_t lo = INT32_MIN, hi = INT32_MAX;
};

// The rows of the DC's clip box, relative to its origin: nothing outside is drawn.
Rows ClipRows(DC& dc) {
  const RegionData& clip = EffectiveClip(dc);
  // An empty clip gives equal bounds, which hold no row. Otherwise the origin is taken off,
  // because the clip box includes it while spans don't.
  if (clip.Empty()) return Rows{0, 0};
  RECT box = clip.Box();
  return Rows{box.top - dc.orgY, box.bottom - dc.orgY};
}

void DiscSpans(int32_t x, int32_t y, int32_t w, std::vector<Span>& out, Rows rows) {
  // The half pixel moves the centre to the middle of pixel (x, y): x = 10 with w = 3 reaches from
  // 9 to 12, which is pixels 9, 10 and 11.
  double r = w / 2.0, cx = x + 0.5, cy = y + 0.5;
  RoundBoxSpans(cx - r, cy - r, cx + r, cy + r, r, r, out, rows.lo, rows.hi);
}

// The spans of a wide polyline: each segment a band of width w with round ends.
void WideSpans(std::span<const DevPoint> pts, bool closed, int32_t w, std::vector<Span>& out,
               Rows rows) {
  size_t n = pts.size();
  if (n == 0) return;
  double r = w / 2.0;
  // A closed outline has one more segment, from the last point back to the first, hence the modulo
  // below.
  size_t segs = closed ? n : n - 1;
  // A disc on every point rounds ends and joins, and fills the wedge that two bands leave open
  // outside a bend. It also stands in for a segment of no length, which has no direction for a
  // band and is skipped below.
  for (size_t i = 0; i < n; ++i) DiscSpans(pts[i].first, pts[i].second, w, out, rows);
  for (size_t i = 0; i < segs; ++i) {
    auto a = pts[i], b = pts[(i + 1) % n];
    double ax = a.first + 0.5, ay = a.second + 0.5, bx = b.first + 0.5, by = b.second + 0.5;
    double dx = bx - ax, dy = by - ay, len = std::sqrt(dx * dx + dy * dy);
    if (len == 0) continue;
    // The segment's normal scaled to half the width; adding and subtracting it at both ends gives
    // the band's corners. A segment going right with width 4 has the normal (0, 2).
    double nx = -dy / len * r, ny = dx / len * r;
    std::vector<std::vector<std::pair<double, double>>> poly{
        {{ax + nx, ay + ny}, {bx + nx, by + ny}, {bx - nx, by - ny}, {ax - nx, ay - ny}}};
    // Bands and discs overlap in out, so the callers pass the spans through RegionFromSpans, which
    // joins them.
    PolygonSpans(poly, true, out, rows.lo, rows.hi);
  }
}

// Draws the outline of a point list with the DC's pen.
void Outline(DC& dc, const PenInfo& pen, std::span<const DevPoint> pts, bool closed) {
  if (pen.null || pts.empty()) return;
  Paint on = SolidPaint(dc, pen.color, dc.s.rop2);
  if (pen.width > 1) {
    std::vector<Span> spans;
    // A wide outline is painted once as a single region, since overlapping parts painted one by
    // one would cancel out under a mode such as R2_XORPEN.
    WideSpans(pts, closed, pen.width, spans, ClipRows(dc));
    PaintRegion(dc, RegionFromSpans(std::move(spans)), on);
    return;
  }
  Paint off = SolidPaint(dc, dc.s.bkColor, dc.s.rop2);
  size_t n = pts.size();
  if ((pen.style == PS_SOLID || pen.style == PS_INSIDEFRAME) && n > 1) {
    // One painter for all the lines: the clip is looked up once.
    ClipPainter paint(dc, on);
    for (size_t i = 0; i + 1 < n; ++i)
      SolidCosmeticLine(paint, on, pts[i].first, pts[i].second, pts[i + 1].first,
                        pts[i + 1].second);
    if (closed)
      SolidCosmeticLine(paint, on, pts[n - 1].first, pts[n - 1].second, pts[0].first,
                        pts[0].second);
    return;
  }
  // Dashes run on from segment to segment through the DC's style step. A single point, of a solid
  // pen too, gets here and draws nothing.
  for (size_t i = 0; i + 1 < n; ++i)
    CosmeticLine(dc, pen, pts[i].first, pts[i].second, pts[i + 1].first, pts[i + 1].second, on,
                 off);
  if (closed && n > 1)
    CosmeticLine(dc, pen, pts[n - 1].first, pts[n - 1].second, pts[0].first, pts[0].second, on,
                 off);
}

// The pixels an outline covers, for keeping a fill off them.
RegionData OutlineRegion(const PenInfo& pen, std::span<const DevPoint> pts, bool closed,
                         Rows rows) {
  // The pen's style isn't looked at, so the gaps of a dashed pen count as covered, and a fill kept
  // off this region leaves them free as well.
  std::vector<Span> spans;
  if (pen.width > 1) {
    WideSpans(pts, closed, pen.width, spans, rows);
  } else {
    size_t n = pts.size();
    auto seg = [&](std::pair<int32_t, int32_t> a, std::pair<int32_t, int32_t> b) {
      // Neighbouring pixels of a row join one span, so that a long shallow
      // line makes a span per row it crosses, not one per pixel.
      Bresenham(a.first, a.second, b.first, b.second, [&](int32_t x, int32_t y) {
        // Rows outside the limits are dropped here, so a long steep line makes no spans for the
        // part that can't be seen.
        if (y < rows.lo || y >= rows.hi) return;
        if (!spans.empty() && spans.back().y == y) {
          // The last span grows to the right, or to the left for lines going that way. The void
          // casts drop the counter's value, so that each return fits the lambda's void type.
          Span& last = spans.back();
          if (x == last.x1) return void(++last.x1);
          if (x + 1 == last.x0) return void(--last.x0);
        }
        spans.push_back(Span{y, x, x + 1});
      });
    };
    for (size_t i = 0; i + 1 < n; ++i) seg(pts[i], pts[i + 1]);
    if (closed && n > 1) seg(pts[n - 1], pts[0]);
  }
  return RegionFromSpans(std::move(spans));
}

// Modes in which painting a pixel twice gives back what was there before.
bool IsInvolution(int rop2) {
  return rop2 == R2_NOT || rop2 == R2_XORPEN || rop2 == R2_NOTXORPEN;
}

struct Box {
  int32_t l, t, r, b;
};

// Corners are put in order after the mapping, because a mapping that turns an axis round swaps
// them. The result is half-open at r and b.
Box DeviceBox(const DC& dc, int l, int t, int r, int b) {
  Box x;
  ToDevice(dc, l, t, x.l, x.t);
  ToDevice(dc, r, b, x.r, x.b);
  if (x.l > x.r) std::swap(x.l, x.r);
  if (x.t > x.b) std::swap(x.t, x.b);
  return x;
}

// The outer and inner boxes of a shape's border for a pen.
void BorderBoxes(const Box& box, const PenInfo& pen, Box& outer, Box& inner) {
  int32_t w = pen.width;
  // Without a pen the fill stops one pixel short of the box at the right and bottom, and outer
  // equals inner, which leaves no border.
  if (pen.null) {
    outer = inner = Box{box.l, box.t, box.r - 1, box.b - 1};
    return;
  }
  // These borders stay inside the box and take w pixels off each side of the fill.
  if (w <= 1 || pen.style == PS_INSIDEFRAME) {
    outer = box;
    inner = Box{box.l + w, box.t + w, box.r - w, box.b - w};
    return;
  }
  // A wider pen is centred on the box's edge pixels, an even width leaning right and down. Box
  // 10..20 with width 3 has outer 9..21 and inner 12..18, so 3 pixels on either side; width 4
  // gives 9..22 and 13..18, so 4.
  outer = Box{box.l - (w - 1) / 2, box.t - (w - 1) / 2, box.r + w / 2, box.b + w / 2};
  inner =
      Box{box.l + w / 2 + 1, box.t + w / 2 + 1, box.r - 1 - (w - 1) / 2, box.b - 1 - (w - 1) / 2};
}

// Rounded rectangles also travel as SHAPE_ELLIPSE, told apart by the round flag of DrawCurve and
// CurveFigure.
enum ShapeKind { SHAPE_ELLIPSE, SHAPE_ARC, SHAPE_CHORD, SHAPE_PIE };

double Angle(double cx, double cy, double x, double y) {
  // Counter-clockwise as seen on the screen, where y grows downwards.
  double a = std::atan2(-(y - cy), x - cx);
  // The negative half of atan2's range is moved up, so angles run from 0 to a full turn. A point
  // straight above the centre gives pi / 2.
  return a < 0 ? a + 2 * kPi : a;
}

// Adds or takes off whole turns until the angle is at least 0 and below 2 * kPi. Differences of
// two angles need this when the arc passes angle 0.
double Norm(double a) {
  while (a < 0) a += 2 * kPi;
  while (a >= 2 * kPi) a -= 2 * kPi;
  return a;
}

// Cuts spans (device coordinates relative to the DC origin) to the clip box, so
// that work per pixel never grows with the part of a shape that is not seen.
void ClipSpans(DC& dc, std::vector<Span>& spans) {
  const RegionData& clip = EffectiveClip(dc);
  if (clip.Empty()) {
    spans.clear();
    return;
  }
  RECT box = clip.Box();
  int32_t l = box.left - dc.orgX, t = box.top - dc.orgY, r = box.right - dc.orgX,
          b = box.bottom - dc.orgY;
  // Kept spans are written over the front of the same vector. The write index can't pass the read
  // position, so no unread span is lost.
  size_t keep = 0;
  for (const Span& s : spans) {
    if (s.y < t || s.y >= b) continue;
    int32_t x0 = std::max(s.x0, l), x1 = std::min(s.x1, r);
    if (x0 < x1) spans[keep++] = Span{s.y, x0, x1};
  }
  spans.resize(keep);
}

// Keeps the parts of spans whose pixel centres pass a test.
template <class F>
void FilterSpans(std::vector<Span>& spans, F&& keep) {
  std::vector<Span> out;
  for (const Span& s : spans) {
    int32_t start = s.x0;
    bool in = false;
    // The loop goes one step past the span, where k is false without calling keep, to close a run
    // that reaches the end. From span 3..6 with pixels 4 and 5 kept, x = 6 closes 4..6.
    for (int32_t x = s.x0; x <= s.x1; ++x) {
      bool k = x < s.x1 && keep(x + 0.5, s.y + 0.5);
      if (k && !in) {
        start = x;
        in = true;
      } else if (!k && in) {
        out.push_back(Span{s.y, start, x});
        in = false;
      }
    }
  }
  spans.swap(out);
}

// Draws ellipses, arcs, chords, pies and rounded rectangles as pixels. Fill and border are worked
// out as spans, cut to the sweep or the chord and made into regions; then the border is taken out
// of the fill, so no pixel is painted by both.
BOOL DrawCurve(HDC h, ShapeKind kind, int l, int t, int r, int b, int xs, int ys, int xe, int ye,
               int cw = 0, int ch = 0, bool round = false) {
  DC* dc = GetDC(h);
  if (!dc) return FALSE;
  Box box = DeviceBox(*dc, l, t, r, b);
  // A box without area is a success that draws nothing. Past this point both half axes are above
  // 0, which onEllipse needs as it divides by them.
  if (box.r <= box.l || box.b <= box.t) return TRUE;
  PenInfo pen = DevicePen(*dc);
  Box outer, inner;
  BorderBoxes(box, pen, outer, inner);
  double rx = (box.r - box.l) / 2.0, ry = (box.b - box.t) / 2.0;
  double shrinkX = 0, shrinkY = 0;
  if (round) {
    int32_t cx = 0, cy = 0, ox = 0, oy = 0;
    // The corner size is a length, not a place: mapping it and taking off the mapped origin keeps
    // the scaling and drops the offset.
    ToDevice(*dc, cw, ch, cx, cy);
    ToDevice(*dc, 0, 0, ox, oy);
    rx = std::min<double>(std::abs(cx - ox), box.r - box.l) / 2.0;
    ry = std::min<double>(std::abs(cy - oy), box.b - box.t) / 2.0;
  }
  // Corner radii change by half of what the box does, which keeps the border even round the
  // corners. With rx = 5 on a box 20 wide, the inner box of a one pixel pen is 18 wide and gets 4.
  auto radii = [&](const Box& bx, double& ax, double& ay) {
    if (round) {
      double d = (bx.r - bx.l) - (box.r - box.l);
      ax = std::max(0.0, rx + d / 2.0);
      ay = std::max(0.0, ry + ((bx.b - bx.t) - (box.b - box.t)) / 2.0);
    } else {
      ax = (bx.r - bx.l) / 2.0;
      ay = (bx.b - bx.t) / 2.0;
    }
  };
  (void)shrinkX;
  (void)shrinkY;
  std::vector<Span> fill, ringOuter, ringInner;
  double ax, ay;
  radii(inner, ax, ay);
  Rows rows = ClipRows(*dc);
  // An arc has no inside, so its fill stays empty.
  if (kind != SHAPE_ARC)
    RoundBoxSpans(inner.l, inner.t, inner.r, inner.b, ax, ay, fill, rows.lo, rows.hi);
  ClipSpans(*dc, fill);
  // Angles of the end points, on the box's centre.
  double ccx = (box.l + box.r) / 2.0, ccy = (box.t + box.b) / 2.0;
  double a0 = 0, sweep = 2 * kPi;
  std::pair<int32_t, int32_t> p0, p1, centre{int32_t(std::floor(ccx)), int32_t(std::floor(ccy))};
  if (kind != SHAPE_ELLIPSE) {
    int32_t dxs, dys, dxe, dye;
    ToDevice(*dc, xs, ys, dxs, dys);
    ToDevice(*dc, xe, ye, dxe, dye);
    a0 = Angle(ccx, ccy, dxs, dys);
    double a1 = Angle(ccx, ccy, dxe, dye);
    // The sweep goes counter-clockwise from start to end, also across angle 0: from 3/2 pi to 1/2
    // pi is half a turn. Equal angles mean the whole ellipse, not nothing.
    sweep = Norm(a1 - a0);
    if (sweep == 0) sweep = 2 * kPi;
    // Finds the pixel where the ray at angle a meets the ellipse, k being the distance from the
    // centre. The floor of a point on the right or bottom edge falls outside the half-open box,
    // hence the clamp: in a box 0..10, angle 0 gives 10 and becomes 9.
    auto onEllipse = [&](double a) {
      double ex = (box.r - box.l) / 2.0, ey = (box.b - box.t) / 2.0;
      double dx = std::cos(a), dy = -std::sin(a);
      double k = 1 / std::sqrt((dx / ex) * (dx / ex) + (dy / ey) * (dy / ey));
      int32_t px = int32_t(std::floor(ccx + k * dx)), py = int32_t(std::floor(ccy + k * dy));
      px = std::clamp(px, box.l, box.r - 1);
      py = std::clamp(py, box.t, box.b - 1);
      return std::make_pair(px, py);
    };
    p0 = onEllipse(a0);
    p1 = onEllipse(a0 + sweep);
  }
  auto inSweep = [&](double x, double y) {
    // A full turn takes every pixel and leaves nothing to rounding in the comparison below.
    if (sweep >= 2 * kPi) return true;
    return Norm(Angle(ccx, ccy, x, y) - a0) <= sweep;
  };
  if (kind == SHAPE_PIE) FilterSpans(fill, inSweep);
  if (kind == SHAPE_CHORD) {
    // The middle of the arc, on the ellipse itself: the side of the chord the arc lies on.
    const double ex = (box.r - box.l) / 2.0, ey = (box.b - box.t) / 2.0;
    double mx = ccx + ex * std::cos(a0 + sweep / 2), my = ccy - ey * std::sin(a0 + sweep / 2);
    double ax0 = p0.first + 0.5, ay0 = p0.second + 0.5, bx0 = p1.first + 0.5, by0 = p1.second + 0.5;
    auto side = [&](double x, double y) {
      // A cross product with the chord's direction: its sign tells the side a point lies on, and 0
      // means on the chord. Points on the chord pass the filter either way.
      return (bx0 - ax0) * (y - ay0) - (by0 - ay0) * (x - ax0);
    };
    double ms = side(mx, my);
    FilterSpans(fill, [&](double x, double y) {
      double s = side(x, y);
      return ms >= 0 ? s >= 0 : s <= 0;
    });
  }
  // The border ring.
  RegionData ring;
  if (!pen.null) {
    double ox, oy;
    radii(outer, ox, oy);
    RoundBoxSpans(outer.l, outer.t, outer.r, outer.b, ox, oy, ringOuter, rows.lo, rows.hi);
    // ringInner needs no cut to the sweep, since it serves just to be taken away from ringOuter,
    // which is cut.
    RoundBoxSpans(inner.l, inner.t, inner.r, inner.b, ax, ay, ringInner, rows.lo, rows.hi);
    ClipSpans(*dc, ringOuter);
    ClipSpans(*dc, ringInner);
    if (kind != SHAPE_ELLIPSE) FilterSpans(ringOuter, inSweep);
    ring = Combine(RegionFromSpans(std::move(ringOuter)), RegionFromSpans(std::move(ringInner)),
                   RGN_DIFF);
  }
  if (dc->meta) return TRUE;  // recorded by the caller
  RegionData lines;
  std::vector<std::pair<int32_t, int32_t>> linePts;
  if (!pen.null && kind == SHAPE_CHORD) linePts = {p0, p1};
  // One open polyline through the centre gives both straight sides of the pie.
  if (!pen.null && kind == SHAPE_PIE) linePts = {p1, centre, p0};
  if (!linePts.empty()) lines = OutlineRegion(pen, linePts, false, ClipRows(*dc));
  RegionData border = Combine(ring, lines, RGN_OR);
  RegionData fillRgn = RegionFromSpans(std::move(fill));
  // Keeping the fill off the border matters for modes that mix with what is on the screen, where a
  // pixel painted by both would come out wrong.
  if (!pen.null) fillRgn = Combine(fillRgn, border, RGN_DIFF);
  PaintRegion(*dc, fillRgn, BrushPaint(*dc, dc->s.brush, dc->s.rop2));
  if (!pen.null) {
    Paint on = SolidPaint(*dc, pen.color, dc->s.rop2);
    if (pen.width <= 1 && pen.style != PS_SOLID && pen.style != PS_INSIDEFRAME) {
      // Styled cosmetic borders: the border's pixels are walked counter-clockwise
      // from the start angle, one dash step each.
      Paint off = SolidPaint(*dc, dc->s.bkColor, dc->s.rop2);
      struct RingPixel {
        double angle;
        int32_t x, y;
      };
      std::vector<RingPixel> walk;
      for (const Band& bd : ring.bands)
        for (int32_t y = bd.top; y < bd.bottom; ++y)
          for (size_t i = 0; i + 1 < bd.xs.size(); i += 2)
            for (int32_t x = bd.xs[i]; x < bd.xs[i + 1]; ++x)
              walk.push_back(RingPixel{Norm(Angle(ccx, ccy, x + 0.5, y + 0.5) - a0), x, y});
      // Sorting by angle turns pixels gathered row by row into a walk along the curve. Ties fall
      // back to y and x, so the order, and with it the dash pattern, is fixed.
      std::sort(walk.begin(), walk.end(), [](const RingPixel& p, const RingPixel& q) {
        return p.angle != q.angle ? p.angle < q.angle : (p.y != q.y ? p.y < q.y : p.x < q.x);
      });
      for (size_t i = 0; i < walk.size(); ++i) {
        if (DashOn(pen.style, uint32_t(i)))
          PaintPixel(*dc, walk[i].x, walk[i].y, on);
        else if (dc->s.bkMode == OPAQUE)
          PaintPixel(*dc, walk[i].x, walk[i].y, off);
      }
      // The walk covered the ring alone, so the straight sides are drawn here; the other branch
      // has them in border already.
      if (!linePts.empty()) Outline(*dc, pen, linePts, false);
    } else {
      PaintRegion(*dc, border, on);
    }
  }
  return TRUE;
}

// n must not be negative, as reserve would take it for a huge size; the callers make sure of that.
std::vector<std::pair<int32_t, int32_t>> DevicePoints(const DC& dc, const POINT* pts, int n) {
  std::vector<std::pair<int32_t, int32_t>> out;
  out.reserve(size_t(n));
  for (int i = 0; i < n; ++i) {
    int32_t x, y;
    ToDevice(dc, pts[i].x, pts[i].y, x, y);
    out.emplace_back(x, y);
  }
  return out;
}

bool RecordPoints(DC& dc, uint16_t fn, const POINT* pts, int n) {
  std::vector<uint16_t> w{uint16_t(n)};
  for (int i = 0; i < n; ++i) w.insert(w.end(), {uint16_t(pts[i].x), uint16_t(pts[i].y)});
  return dc.meta->Record(fn, w);
}

// A region in logical coordinates turned into device coordinates.
RegionData RegionToDevice(const DC& dc, const RegionData& r) {
  const DCState& s = dc.s;
  // This is where logical (0, 0) lands. When the extents are equal nothing is scaled, and shifting
  // the region by it is the whole mapping.
  int32_t ox = 0, oy = 0;
  LpToDp(dc, ox, oy);
  if (s.mapMode == MM_TEXT ||
      (s.windowExt.cx == s.viewportExt.cx && s.windowExt.cy == s.viewportExt.cy)) {
    RegionData d = r;
    d.Offset(ox, oy);
    return d;
  }
  RegionData out;
  // With scaling, rectangles may flip, shrink to nothing or come to overlap. Each is mapped by its
  // corners, and SetRect and Combine put the pieces back into ordered bands.
  for (const Band& b : r.bands)
    for (size_t i = 0; i + 1 < b.xs.size(); i += 2) {
      int32_t x0 = b.xs[i], y0 = b.top, x1 = b.xs[i + 1], y1 = b.bottom;
      LpToDp(dc, x0, y0);
      LpToDp(dc, x1, y1);
      RegionData one;
      one.SetRect(x0, y0, x1, y1);
      out = Combine(out, one, RGN_OR);
    }
  return out;
}

// ---- Outlines for drivers that collect paths ---------------------------------

bool Collecting(const DC& dc) {
  // A DC without a driver collects no path, so its shapes go on to be drawn as pixels.
  return dc.driver && dc.driver->CollectsPath(dc);
}
bool BezierMode(const DC& dc) {
  return dc.driver && dc.driver->PolyModeOf(dc) == POLYMODE_BEZIER;
}

// MOVE and LINE use the first slot of the coordinates alone; the other two matter to CURVE.
// FlattenDevicePath reads no coordinates for CLOSE.
PathStep Step(PathStep::Op op, double x, double y) {
  return PathStep{op, {x, 0, 0}, {y, 0, 0}};
}

// Points as a subpath; in Bezier mode each three points after the first are a
// curve, and points left over are straight segments.
void AddPolyFigure(DevicePath& path, const std::vector<std::pair<int32_t, int32_t>>& pts,
                   bool closed, bool bezier) {
  if (pts.empty()) return;
  path.push_back(Step(PathStep::MOVE, pts[0].first, pts[0].second));
  size_t i = 1;
  if (bezier) {
    // The first two points are control points and the third is the end, where the next curve
    // starts. Of 8 points, 1 to 3 and 4 to 6 make curves and 7 is left for a line.
    for (; i + 3 <= pts.size(); i += 3) {
      path.push_back(
          PathStep{PathStep::CURVE,
                   {double(pts[i].first), double(pts[i + 1].first), double(pts[i + 2].first)},
                   {double(pts[i].second), double(pts[i + 1].second), double(pts[i + 2].second)}});
    }
  }
  for (; i < pts.size(); ++i) path.push_back(Step(PathStep::LINE, pts[i].first, pts[i].second));
  if (closed) path.push_back(Step(PathStep::CLOSE, 0, 0));
}

// Bezier control points drawn as the polyline through their curves.
std::vector<std::pair<int32_t, int32_t>> FlattenBezierPoints(
    const std::vector<std::pair<int32_t, int32_t>>& pts, bool closed) {
  DevicePath path;
  // The figure is passed as open because CLOSE would add no point; Outline draws the closing line
  // itself.
  AddPolyFigure(path, pts, false, true);
  std::vector<std::vector<std::pair<double, double>>> polys = FlattenDevicePath(path);
  std::vector<std::pair<int32_t, int32_t>> out;
  if (polys.empty()) return out;
  // One MOVE was added, so there is one polygon. Rounding can put neighbouring steps on the same
  // pixel; such repeats are dropped to avoid segments of no length.
  for (auto& p : polys[0]) {
    std::pair<int32_t, int32_t> q{int32_t(std::lround(p.first)), int32_t(std::lround(p.second))};
    if (out.empty() || out.back() != q) out.push_back(q);
  }
  (void)closed;
  return out;
}

// The part of an ellipse on (cx, cy) with radii (rx, ry) from parameter a0,
// sweeping counter-clockwise on the screen, as curves of at most a quarter.
void AppendEllipseArc(DevicePath& path, double cx, double cy, double rx, double ry, double a0,
                      double sweep, bool move) {
  auto at = [&](double a, double& x, double& y) {
    x = cx + rx * std::cos(a);
    y = cy - ry * std::sin(a);
  };
  double x0, y0;
  at(a0, x0, y0);
  // With move false a line joins the arc to what the path already holds, as the rounded rectangle
  // and the pie need.
  path.push_back(Step(move ? PathStep::MOVE : PathStep::LINE, x0, y0));
  // The small allowance keeps rounding from adding a piece: a full turn makes four curves, not
  // five.
  int n = std::max(1, int(std::ceil(std::abs(sweep) / (kPi / 2) - 1e-9)));
  // k is the length of the control arms as a share of the radius, chosen so that a cubic curve
  // follows the arc; for a quarter turn it is about 0.5523.
  double d = sweep / n, k = 4.0 / 3.0 * std::tan(d / 4);
  for (int i = 0; i < n; ++i) {
    double a = a0 + d * i, b = a + d, xa, ya, xb, yb;
    at(a, xa, ya);
    at(b, xb, yb);
    // The first control point lies ahead of the start along the tangent and the second behind the
    // end, so adjoining pieces meet without a kink.
    path.push_back(PathStep{PathStep::CURVE,
                            {xa - k * rx * std::sin(a), xb + k * rx * std::sin(b), xb},
                            {ya - k * ry * std::cos(a), yb + k * ry * std::cos(b), yb}});
  }
}

// The parameter of the point where the ray from the centre through (x, y) meets
// the ellipse.
double EllipseParameter(double cx, double cy, double rx, double ry, double x, double y) {
  // Dividing by the radii turns the ellipse into a unit circle, because AppendEllipseArc takes the
  // ellipse's parameter, not the angle seen from the centre. With radii 10 and 5, the offset (10,
  // -5) gives pi / 4, though the ray is flatter. A radius of 0 is replaced by 1 to keep the
  // division defined.
  double t = std::atan2(-(y - cy) / (ry > 0 ? ry : 1), (x - cx) / (rx > 0 ? rx : 1));
  return t < 0 ? t + 2 * kPi : t;
}

// The outline of an ellipse, arc, chord or pie, or of a rounded rectangle.
DevicePath CurveFigure(const DC& dc, ShapeKind kind, int l, int t, int r, int b, int xs, int ys,
                       int xe, int ye, int cw, int ch, bool round) {
  DevicePath path;
  Box box = DeviceBox(dc, l, t, r, b);
  // The empty path tells CollectCurve that there is nothing to add.
  if (box.r <= box.l || box.b <= box.t) return path;
  double cx = (box.l + box.r) / 2.0, cy = (box.t + box.b) / 2.0;
  double rx = (box.r - box.l) / 2.0, ry = (box.b - box.t) / 2.0;
  if (round) {
    int32_t ex = 0, ey = 0, ox = 0, oy = 0;
    ToDevice(dc, cw, ch, ex, ey);
    ToDevice(dc, 0, 0, ox, oy);
    double ax = std::min<double>(std::abs(ex - ox), box.r - box.l) / 2.0;
    double ay = std::min<double>(std::abs(ey - oy), box.b - box.t) / 2.0;
    double L = box.l, T = box.t, R = box.r, B = box.b;
    // Starts at the right end of the top edge and goes round counter-clockwise. Each quarter arc
    // starts where the edge before it ended, so the arc's leading line has no length.
    path.push_back(Step(PathStep::MOVE, R - ax, T));
    path.push_back(Step(PathStep::LINE, L + ax, T));
    AppendEllipseArc(path, L + ax, T + ay, ax, ay, kPi / 2, kPi / 2, false);
    path.push_back(Step(PathStep::LINE, L, B - ay));
    AppendEllipseArc(path, L + ax, B - ay, ax, ay, kPi, kPi / 2, false);
    path.push_back(Step(PathStep::LINE, R - ax, B));
    AppendEllipseArc(path, R - ax, B - ay, ax, ay, 3 * kPi / 2, kPi / 2, false);
    path.push_back(Step(PathStep::LINE, R, T + ay));
    AppendEllipseArc(path, R - ax, T + ay, ax, ay, 0, kPi / 2, false);
    path.push_back(Step(PathStep::CLOSE, 0, 0));
    return path;
  }
  if (kind == SHAPE_ELLIPSE) {
    AppendEllipseArc(path, cx, cy, rx, ry, 0, 2 * kPi, true);
    path.push_back(Step(PathStep::CLOSE, 0, 0));
    return path;
  }
  int32_t dxs, dys, dxe, dye;
  ToDevice(dc, xs, ys, dxs, dys);
  ToDevice(dc, xe, ye, dxe, dye);
  double a0 = EllipseParameter(cx, cy, rx, ry, dxs, dys);
  double sweep = Norm(EllipseParameter(cx, cy, rx, ry, dxe, dye) - a0);
  if (sweep == 0) sweep = 2 * kPi;
  // A pie begins at the centre, so the arc opens with a line outwards and CLOSE draws the line
  // back. A chord begins on the arc, and there CLOSE is the chord itself.
  if (kind == SHAPE_PIE) path.push_back(Step(PathStep::MOVE, cx, cy));
  AppendEllipseArc(path, cx, cy, rx, ry, a0, sweep, kind != SHAPE_PIE);
  if (kind != SHAPE_ARC) path.push_back(Step(PathStep::CLOSE, 0, 0));
  return path;
}

BOOL CollectCurve(DC& dc, ShapeKind kind, int l, int t, int r, int b, int xs = 0, int ys = 0,
                  int xe = 0, int ye = 0, int cw = 0, int ch = 0, bool round = false) {
  DevicePath f = CurveFigure(dc, kind, l, t, r, b, xs, ys, xe, ye, cw, ch, round);
  // The driver is used without a test, so callers must have asked Collecting first.
  if (!f.empty()) dc.driver->AddToPath(dc, f);
  return TRUE;
}

}  // namespace

std::vector<std::vector<std::pair<double, double>>> FlattenDevicePath(const DevicePath& path) {
  std::vector<std::vector<std::pair<double, double>>> polys;
  double x = 0, y = 0;
  for (const PathStep& s : path) {
    switch (s.op) {
      case PathStep::MOVE:
        polys.emplace_back();
        [[fallthrough]];
      case PathStep::LINE:
        // A path that starts without MOVE still gets a polygon to put its points in.
        if (polys.empty()) polys.emplace_back();
        x = s.x[0];
        y = s.y[0];
        polys.back().emplace_back(x, y);
        break;
      case PathStep::CURVE: {
        // A curve at the very start of a path begins at (0, 0), the initial current point, which
        // has to be stored because the loop below leaves out u = 0.
        if (polys.empty()) polys.emplace_back(std::vector<std::pair<double, double>>{{x, y}});
        // Steps enough that no chord strays a quarter pixel from the curve.
        double len = std::hypot(s.x[0] - x, s.y[0] - y) +
                     std::hypot(s.x[1] - s.x[0], s.y[1] - s.y[0]) +
                     std::hypot(s.x[2] - s.x[1], s.y[2] - s.y[1]);
        // The step count grows with the square root of the control polygon's length: length 50
        // gives sqrt(100) + 1 = 11 steps. The upper bound limits the work for very long curves.
        int n = std::clamp(int(std::sqrt(len * 2)) + 1, 1, 1024);
        for (int i = 1; i <= n; ++i) {
          double u = double(i) / n, v = 1 - u;
          double px =
              v * v * v * x + 3 * v * v * u * s.x[0] + 3 * v * u * u * s.x[1] + u * u * u * s.x[2];
          double py =
              v * v * v * y + 3 * v * v * u * s.y[0] + 3 * v * u * u * s.y[1] + u * u * u * s.y[2];
          polys.back().emplace_back(px, py);
        }
        // The current point moves on only now, since every step above is computed from the curve's
        // start.
        x = s.x[2];
        y = s.y[2];
        break;
      }
      case PathStep::CLOSE:
        break;
    }
  }
  return polys;
}

}  // namespace platform::gdi

using namespace platform::gdi;

WINAPI_BEGIN

BOOL MoveToEx(HDC h, int x, int y, LPPOINT old) try {
  DC* dc = GetDC(h);
  if (!dc) return FALSE;
  // The old position is handed out before the recording branch, so a recording DC reports it as
  // well.
  if (old) *old = dc->s.pos;
  if (dc->meta) return Record(*dc, 0x0214, {int16_t(x), int16_t(y)});
  dc->s.pos = POINT{int16_t(x), int16_t(y)};
  // A move starts the dash pattern afresh, while LineTo calls that follow each other carry it on.
  dc->styleStep = 0;
  return TRUE;
} catch (...) {
  return FALSE;
}

DWORD MoveTo(HDC h, int x, int y) try {
  POINT old{};
  // Failure gives 0, the same value as an old position of (0, 0).
  if (!MoveToEx(h, x, y, &old)) return 0;
  return MAKELONG(uint16_t(old.x), uint16_t(old.y));
} catch (...) {
  return 0;
}

DWORD GetCurrentPosition(HDC h) try {
  DC* dc = GetDC(h);
  return dc ? MAKELONG(uint16_t(dc->s.pos.x), uint16_t(dc->s.pos.y)) : 0;
} catch (...) {
  return 0;
}

BOOL LineTo(HDC h, int x, int y) try {
  DC* dc = GetDC(h);
  if (!dc) return FALSE;
  if (dc->meta) return Record(*dc, 0x0213, {int16_t(x), int16_t(y)});
  POINT from = dc->s.pos;
  // The position moves on before the drawing, so it advances even when a null pen or infoOnly
  // means that nothing is drawn.
  dc->s.pos = POINT{int16_t(x), int16_t(y)};
  if (Collecting(*dc)) {
    POINT pts[2] = {from, dc->s.pos};
    DevicePath f;
    AddPolyFigure(f, DevicePoints(*dc, pts, 2), false, false);
    dc->driver->AddToPath(*dc, f);
    return TRUE;
  }
  PenInfo pen = DevicePen(*dc);
  if (pen.null || dc->infoOnly) return TRUE;
  POINT pts[2] = {from, dc->s.pos};
  Outline(*dc, pen, DevicePoints(*dc, pts, 2), false);
  return TRUE;
} catch (...) {
  return FALSE;
}

BOOL Polyline(HDC h, const POINT* pts, int count) try {
  DC* dc = GetDC(h);
  int n = int16_t(count);
  // The count is cut to 16 bits first, so the tests see the value that is used.
  if (!dc || !pts || n < 2) return FALSE;
  if (dc->meta) return RecordPoints(*dc, 0x0325, pts, n);
  std::vector<std::pair<int32_t, int32_t>> points = DevicePoints(*dc, pts, n);
  if (Collecting(*dc)) {
    DevicePath f;
    AddPolyFigure(f, points, false, BezierMode(*dc));
    dc->driver->AddToPath(*dc, f);
    return TRUE;
  }
  if (BezierMode(*dc)) points = FlattenBezierPoints(points, false);
  PenInfo pen = DevicePen(*dc);
  // The polyline starts its own dash pattern, then the saved step is put back, so a row of LineTo
  // calls around it isn't disturbed.
  uint32_t step = dc->styleStep;
  dc->styleStep = 0;
  Outline(*dc, pen, points, false);
  dc->styleStep = step;
  return TRUE;
} catch (...) {
  return FALSE;
}

BOOL PolyPolygon(HDC h, const POINT* pts, const int16_t* counts, int polygons) try {
  DC* dc = GetDC(h);
  int np = int16_t(polygons);
  if (!dc || !pts || !counts || np <= 0) return FALSE;
  int total = 0;
  // Counts are checked before anything is recorded or drawn, so a bad one leaves no half-done
  // figure.
  for (int i = 0; i < np; ++i) {
    if (counts[i] < 2) return FALSE;
    total += counts[i];
  }
  if (dc->meta) {
    // The record holds the number of polygons, then their counts, then the points of them all.
    std::vector<uint16_t> w{uint16_t(np)};
    for (int i = 0; i < np; ++i) w.push_back(uint16_t(counts[i]));
    for (int i = 0; i < total; ++i) w.insert(w.end(), {uint16_t(pts[i].x), uint16_t(pts[i].y)});
    return dc->meta->Record(0x0538, w);
  }
  const bool bezier = BezierMode(*dc);
  if (Collecting(*dc)) {
    DevicePath f;
    // k moves on by counts[i] before i is raised; the other way round it would add the next
    // polygon's count.
    for (int i = 0, k = 0; i < np; k += counts[i], ++i)
      AddPolyFigure(f, DevicePoints(*dc, pts + k, counts[i]), true, bezier);
    dc->driver->AddToPath(*dc, f);
    return TRUE;
  }
  PenInfo pen = DevicePen(*dc);
  // The points and spans live in the DC's tables, which keep their storage between calls.
  ScanTables& scan = dc->scan;
  scan.points.clear();
  std::vector<size_t>& ends = scan.ends;
  ends.clear();
  int k = 0;
  for (int i = 0; i < np; ++i) {
    if (bezier) {
      std::vector<DevPoint> curve =
          FlattenBezierPoints(DevicePoints(*dc, pts + k, counts[i]), true);
      scan.points.insert(scan.points.end(), curve.begin(), curve.end());
    } else {
      for (int j = 0; j < counts[i]; ++j) {
        int32_t x, y;
        ToDevice(*dc, pts[k + j].x, pts[k + j].y, x, y);
        scan.points.emplace_back(x, y);
      }
    }
    k += counts[i];
    // ends holds the index past each polygon's last point: counts 3 and 4 without curves give 3
    // and 7.
    ends.push_back(scan.points.size());
  }
  // The views are made after the last point is in, since a growing vector may move its storage and
  // leave earlier views behind. For the same reason scan.points must not change until the outlines
  // are drawn.
  scan.polygons.clear();
  for (size_t i = 0, from = 0; i < ends.size(); from = ends[i++])
    scan.polygons.emplace_back(scan.points.data() + from, ends[i] - from);
  const std::span<const std::span<const DevPoint>> outlines(scan.polygons);
  const bool winding = dc->s.polyFillMode == WINDING;
  Paint brush = BrushPaint(*dc, dc->s.brush, dc->s.rop2);
  const bool involution = !pen.null && IsInvolution(dc->s.rop2);
  // Polygons inside one clip rectangle are filled row by row as they are scanned.
  if (involution || !StoreIntegerPolygons(*dc, scan, outlines, winding, brush)) {
    // The general way, taken when StoreIntegerPolygons declines or the border must be kept out of
    // the fill: gather the spans, cut them to the clip box and paint them.
    std::vector<Span>& spans = scan.spans;
    spans.clear();
    Rows rows = ClipRows(*dc);
    IntegerPolygonSpans(scan, outlines, winding, spans, rows.lo, rows.hi);
    ClipSpans(*dc, spans);
    if (involution) {
      // Pixels the border covers are left to the border, so that drawing twice
      // restores the screen.
      RegionData fill = RegionFromSpans(spans);
      // Every outline is taken out of the whole fill, since the border of one polygon may cross
      // the inside of another.
      for (std::span<const DevPoint> o : outlines)
        fill = Combine(fill, OutlineRegion(pen, o, true, ClipRows(*dc)), RGN_DIFF);
      PaintRegion(*dc, fill, brush);
    } else {
      PaintSpans(*dc, spans, brush);
    }
  }
  // Borders come after the fill so that they end up on top of it, and each begins its dash pattern
  // anew.
  for (std::span<const DevPoint> o : outlines) {
    dc->styleStep = 0;
    Outline(*dc, pen, o, true);
  }
  return TRUE;
} catch (...) {
  return FALSE;
}

BOOL Polygon(HDC h, const POINT* pts, int count) try {
  DC* dc = GetDC(h);
  int n = int16_t(count);
  if (!dc || !pts || n < 2) return FALSE;
  // Recorded here under its own function number; passed on, it would be recorded as a PolyPolygon.
  if (dc->meta) return RecordPoints(*dc, 0x0324, pts, n);
  int16_t c = int16_t(n);
  return PolyPolygon(h, pts, &c, 1);
} catch (...) {
  return FALSE;
}

BOOL Rectangle(HDC h, int l, int t, int r, int b) try {
  DC* dc = GetDC(h);
  if (!dc) return FALSE;
  if (dc->meta) return Record(*dc, 0x041B, {int16_t(l), int16_t(t), int16_t(r), int16_t(b)});
  Box box = DeviceBox(*dc, l, t, r, b);
  if (box.r <= box.l || box.b <= box.t) return TRUE;
  if (Collecting(*dc)) {
    DevicePath f;
    // The path's corners lie on the box's edges r and b, whereas the pixel outline below runs
    // through the last pixels, r - 1 and b - 1.
    AddPolyFigure(f, {{box.l, box.t}, {box.r, box.t}, {box.r, box.b}, {box.l, box.b}}, true, false);
    dc->driver->AddToPath(*dc, f);
    return TRUE;
  }
  PenInfo pen = DevicePen(*dc);
  Box outer, inner;
  BorderBoxes(box, pen, outer, inner);
  Paint brush = BrushPaint(*dc, dc->s.brush, dc->s.rop2);
  // Rows are limited to the clip first, so the part of a tall rectangle that can't be seen costs
  // nothing.
  if (!brush.none)
    for (int32_t y = std::max(inner.t, ClipRows(*dc).lo), e = std::min(inner.b, ClipRows(*dc).hi);
         y < e; ++y)
      PaintSpan(*dc, y, inner.l, inner.r, brush);
  if (pen.null) return TRUE;
  if (pen.width <= 1) {
    dc->styleStep = 0;
    std::vector<std::pair<int32_t, int32_t>> pts{
        {box.l, box.t}, {box.r - 1, box.t}, {box.r - 1, box.b - 1}, {box.l, box.b - 1}};
    // In a box one pixel wide or high the closed outline would go there and back over the same
    // pixels, and R2_XORPEN would undo them. A region holds each pixel once.
    if (box.r - box.l == 1 || box.b - box.t == 1) {
      PaintRegion(*dc, OutlineRegion(pen, pts, true, ClipRows(*dc)),
                  SolidPaint(*dc, pen.color, dc->s.rop2));
      return TRUE;
    }
    Outline(*dc, pen, pts, true);
    return TRUE;
  }
  // A wide border is the outer box less the inner one, so its corners stay square, unlike the
  // round joins that Outline would give.
  RegionData o, i;
  o.SetRect(outer.l, outer.t, outer.r, outer.b);
  // When the border takes up the whole box, inner turns inside out. SetRect would swap its corners
  // and cut a hole, so i is left empty instead.
  if (inner.l < inner.r && inner.t < inner.b) i.SetRect(inner.l, inner.t, inner.r, inner.b);
  PaintRegion(*dc, Combine(o, i, RGN_DIFF), SolidPaint(*dc, pen.color, dc->s.rop2));
  return TRUE;
} catch (...) {
  return FALSE;
}

BOOL RoundRect(HDC h, int l, int t, int r, int b, int w, int hh) try {
  DC* dc = GetDC(h);
  if (!dc) return FALSE;
  if (dc->meta)
    return Record(*dc, 0x061C,
                  {int16_t(l), int16_t(t), int16_t(r), int16_t(b), int16_t(w), int16_t(hh)});
  // The four zeros fill the places of the end points, which an ellipse doesn't read.
  if (Collecting(*dc)) return CollectCurve(*dc, SHAPE_ELLIPSE, l, t, r, b, 0, 0, 0, 0, w, hh, true);
  return DrawCurve(h, SHAPE_ELLIPSE, l, t, r, b, 0, 0, 0, 0, w, hh, true);
} catch (...) {
  return FALSE;
}

BOOL Ellipse(HDC h, int l, int t, int r, int b) try {
  DC* dc = GetDC(h);
  if (!dc) return FALSE;
  if (dc->meta) return Record(*dc, 0x0418, {int16_t(l), int16_t(t), int16_t(r), int16_t(b)});
  // Recording is tested first, then path collection, and pixels come last; RoundRect, Arc, Chord
  // and Pie keep the same order.
  if (Collecting(*dc)) return CollectCurve(*dc, SHAPE_ELLIPSE, l, t, r, b);
  return DrawCurve(h, SHAPE_ELLIPSE, l, t, r, b, 0, 0, 0, 0);
} catch (...) {
  return FALSE;
}

BOOL Arc(HDC h, int l, int t, int r, int b, int xs, int ys, int xe, int ye) try {
  DC* dc = GetDC(h);
  if (!dc) return FALSE;
  if (dc->meta)
    return Record(*dc, 0x0817,
                  {int16_t(l), int16_t(t), int16_t(r), int16_t(b), int16_t(xs), int16_t(ys),
                   int16_t(xe), int16_t(ye)});
  if (Collecting(*dc)) return CollectCurve(*dc, SHAPE_ARC, l, t, r, b, xs, ys, xe, ye);
  return DrawCurve(h, SHAPE_ARC, l, t, r, b, xs, ys, xe, ye);
} catch (...) {
  return FALSE;
}

BOOL Chord(HDC h, int l, int t, int r, int b, int xs, int ys, int xe, int ye) try {
  DC* dc = GetDC(h);
  if (!dc) return FALSE;
  if (dc->meta)
    return Record(*dc, 0x0830,
                  {int16_t(l), int16_t(t), int16_t(r), int16_t(b), int16_t(xs), int16_t(ys),
                   int16_t(xe), int16_t(ye)});
  if (Collecting(*dc)) return CollectCurve(*dc, SHAPE_CHORD, l, t, r, b, xs, ys, xe, ye);
  return DrawCurve(h, SHAPE_CHORD, l, t, r, b, xs, ys, xe, ye);
} catch (...) {
  return FALSE;
}

BOOL Pie(HDC h, int l, int t, int r, int b, int xs, int ys, int xe, int ye) try {
  DC* dc = GetDC(h);
  if (!dc) return FALSE;
  if (dc->meta)
    return Record(*dc, 0x081A,
                  {int16_t(l), int16_t(t), int16_t(r), int16_t(b), int16_t(xs), int16_t(ys),
                   int16_t(xe), int16_t(ye)});
  if (Collecting(*dc)) return CollectCurve(*dc, SHAPE_PIE, l, t, r, b, xs, ys, xe, ye);
  return DrawCurve(h, SHAPE_PIE, l, t, r, b, xs, ys, xe, ye);
} catch (...) {
  return FALSE;
}

int FillRect(HDC h, const RECT* rect, HBRUSH brush) try {
  DC* dc = GetDC(h);
  if (!dc || !rect) return 0;
  if (dc->meta) {
    // Recorded as Windows records it: the brush selected around a PatBlt,
    // then the DC's own brush again.
    if (!dc->meta->SelectObject(brush)) return 0;
    // The size is recorded instead of the far corner, and the raster code as its high word, then
    // its low word.
    bool ok = Record(
        *dc, 0x061D,
        {int16_t(rect->left), int16_t(rect->top), int16_t(rect->right - rect->left),
         int16_t(rect->bottom - rect->top), int16_t(PATCOPY >> 16), int16_t(PATCOPY & 0xFFFF)});
    return ok && dc->meta->SelectObject(dc->s.brush) ? 1 : 0;
  }
  Box box = DeviceBox(*dc, rect->left, rect->top, rect->right, rect->bottom);
  // R2_COPYPEN is given outright, so the DC's drawing mode has no say here, unlike in FillRgn.
  Paint p = BrushPaint(*dc, brush, R2_COPYPEN);
  for (int32_t y = std::max(box.t, ClipRows(*dc).lo), e = std::min(box.b, ClipRows(*dc).hi); y < e;
       ++y)
    PaintSpan(*dc, y, box.l, box.r, p);
  return 1;
} catch (...) {
  return 0;
}

int FrameRect(HDC h, const RECT* rect, HBRUSH brush) try {
  DC* dc = GetDC(h);
  if (!dc || !rect) return 0;
  if (!Get<Brush>(brush, KIND_BRUSH)) return 0;
  if (dc->meta) {
    // Recorded as a FrameRgn of a temporary region, which is deleted once that call has returned.
    HRGN rgn = CreateRectRgnIndirect(rect);
    BOOL ok = FrameRgn(h, rgn, brush, 1, 1);
    DeleteObject(rgn);
    return ok;
  }
  Box box = DeviceBox(*dc, rect->left, rect->top, rect->right, rect->bottom);
  if (box.r <= box.l || box.b <= box.t) return 1;
  RegionData o, i;
  o.SetRect(box.l, box.t, box.r, box.b);
  i.SetRect(box.l + 1, box.t + 1, box.r - 1, box.b - 1);
  PaintRegion(*dc, Combine(o, i, RGN_DIFF), BrushPaint(*dc, brush, R2_COPYPEN));
  return 1;
} catch (...) {
  return 0;
}

void InvertRect(HDC h, const RECT* rect) try {
  DC* dc = GetDC(h);
  if (!dc || !rect) return;
  if (dc->meta) {
    Record(
        *dc, 0x061D,
        {int16_t(rect->left), int16_t(rect->top), int16_t(rect->right - rect->left),
         int16_t(rect->bottom - rect->top), int16_t(DSTINVERT >> 16), int16_t(DSTINVERT & 0xFFFF)});
    return;
  }
  Box box = DeviceBox(*dc, rect->left, rect->top, rect->right, rect->bottom);
  // No brush takes part, so the paint keeps its defaults apart from the raster code.
  Paint p;
  p.rop3 = 0x55;
  for (int32_t y = std::max(box.t, ClipRows(*dc).lo), e = std::min(box.b, ClipRows(*dc).hi); y < e;
       ++y)
    PaintSpan(*dc, y, box.l, box.r, p);
} catch (...) {
}

COLORREF SetPixel(HDC h, int x, int y, COLORREF color) try {
  DC* dc = GetDC(h);
  if (!dc) return CLR_INVALID;
  if (dc->meta) {
    Record(*dc, 0x041F, {int16_t(x), int16_t(y), int16_t(color >> 16), int16_t(color & 0xFFFF)});
    return color;
  }
  if (!dc->surface) return CLR_INVALID;
  int32_t dx, dy;
  ToDevice(*dc, x, y, dx, dy);
  // The clip test needs the DC's origin added, while PaintPixel is given the coordinates without
  // it.
  if (!EffectiveClip(*dc).Contains(dx + dc->orgX, dy + dc->orgY)) return CLR_INVALID;
  Paint p = SolidPaint(*dc, color, R2_COPYPEN);
  PaintPixel(*dc, dx, dy, p);
  // Returns the colour that the surface gives back for p.color, which can differ from the one
  // asked for.
  return RgbToRef(dc->surface->IndexToRgb(p.color));
} catch (...) {
  return CLR_INVALID;
}

COLORREF GetPixel(HDC h, int x, int y) try {
  DC* dc = GetDC(h);
  // Reading needs pixels, so a recording DC or one without a surface gives CLR_INVALID, as does a
  // point outside the clip.
  if (!dc || !dc->surface || dc->meta) return CLR_INVALID;
  int32_t dx, dy;
  ToDevice(*dc, x, y, dx, dy);
  dx += dc->orgX;
  dy += dc->orgY;
  if (!EffectiveClip(*dc).Contains(dx, dy)) return CLR_INVALID;
  return RgbToRef(dc->surface->Rgb(dx, dy));
} catch (...) {
  return CLR_INVALID;
}

void LineDDA(int x1, int y1, int x2, int y2, LINEDDAPROC proc, LPARAM data) try {
  if (!proc) return;
  // The callback gets the points that Bresenham plots, so (x2, y2) isn't reported. No DC is
  // involved and no mapping is applied.
  Bresenham(int16_t(x1), int16_t(y1), int16_t(x2), int16_t(y2),
            [&](int32_t x, int32_t y) { proc(int16_t(x), int16_t(y), data); });
} catch (...) {
}

BOOL FillRgn(HDC h, HRGN rgn, HBRUSH brush) try {
  DC* dc = GetDC(h);
  Region* r = Get<Region>(rgn, KIND_REGION);
  if (!dc || !r || !Get<Brush>(brush, KIND_BRUSH)) return FALSE;
  // The region is in logical coordinates: it is recorded as it stands, and mapped for painting
  // alone.
  if (dc->meta) return RecordWithObjects(*dc, 0x0228, {rgn, brush}, {});
  PaintRegion(*dc, RegionToDevice(*dc, r->data), BrushPaint(*dc, brush, dc->s.rop2));
  return TRUE;
} catch (...) {
  return FALSE;
}

BOOL PaintRgn(HDC h, HRGN rgn) try {
  DC* dc = GetDC(h);
  Region* r = Get<Region>(rgn, KIND_REGION);
  if (!dc || !r) return FALSE;
  if (dc->meta) return RecordWithObjects(*dc, 0x012B, {rgn}, {});
  PaintRegion(*dc, RegionToDevice(*dc, r->data), BrushPaint(*dc, dc->s.brush, dc->s.rop2));
  return TRUE;
} catch (...) {
  return FALSE;
}

BOOL InvertRgn(HDC h, HRGN rgn) try {
  DC* dc = GetDC(h);
  Region* r = Get<Region>(rgn, KIND_REGION);
  if (!dc || !r) return FALSE;
  if (dc->meta) return RecordWithObjects(*dc, 0x012A, {rgn}, {});
  Paint p;
  p.rop3 = 0x55;
  PaintRegion(*dc, RegionToDevice(*dc, r->data), p);
  return TRUE;
} catch (...) {
  return FALSE;
}

BOOL FrameRgn(HDC h, HRGN rgn, HBRUSH brush, int w, int hh) try {
  DC* dc = GetDC(h);
  Region* r = Get<Region>(rgn, KIND_REGION);
  if (!dc || !r || !Get<Brush>(brush, KIND_BRUSH)) return FALSE;
  if (dc->meta) return RecordWithObjects(*dc, 0x0429, {rgn, brush}, {int16_t(w), int16_t(hh)});
  RegionData d = RegionToDevice(*dc, r->data);
  // At least one pixel each way, so a width or height of 0 still gives a frame.
  int32_t fw = std::max<int32_t>(1, LogWidthToDevice(*dc, int16_t(w)));
  int32_t fh = std::max<int32_t>(1, std::abs(int32_t(int16_t(hh))));
  // The frame is what erosion by the frame's width and height removes.
  RegionData inner = d;
  // A pixel stays in inner if the copies shifted right, left, down and up cover it too. For a
  // region 0..10 wide and fw = 2 the copies are 2..12 and -2..8, which leaves 2..8, so the frame
  // is 0..2 and 8..10.
  for (auto [dx, dy] : {std::pair{fw, 0}, {-fw, 0}, {0, fh}, {0, -fh}}) {
    RegionData s = d;
    s.Offset(dx, dy);
    inner = Combine(inner, s, RGN_AND);
  }
  PaintRegion(*dc, Combine(d, inner, RGN_DIFF), BrushPaint(*dc, brush, dc->s.rop2));
  return TRUE;
} catch (...) {
  return FALSE;
}

WINAPI_END
