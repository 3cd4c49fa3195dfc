// Hatch and image fills painting themselves where the device cannot: clipped to the path,
// lines or tiles over the path's bounds, laid out on the page or following the object.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "foundation/alloc.h"
#include "geometry/matrix.h"
#include "geometry/pathops.h"
#include "graphics/attrpaint.h"
#include "graphics/engine.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "graphics/rendercontext.h"
#include "graphics/stockattributes.h"
#include "graphics/widestroke.h"

namespace graphics {

using geometry::BoundsD;
using geometry::BoundsL;
using geometry::PointD;
using geometry::PointL;

namespace {

// Lines of one hatch entry and tiles of one image fill: a damaged record (a spacing of one
// unit over a poster) stays bounded in time.
constexpr int64_t kMaxHatchLines = 1 << 16;
constexpr int64_t kMaxImageTiles = 1 << 20;

// The smallest spacing, in layout units, that puts neighbouring lines of a family at least one
// device pixel apart. The lines run along dir in the frame they are drawn in; turn maps that
// frame into the layout frame and toDevice the layout frame onto the device. Two lines s units
// apart lie |det| s / |M dir| pixels apart on the device, M being the two matrices' linear
// part: a fill stretched along one axis and squeezed along the other packs many lines into
// each pixel although the scale as a whole is one. A matrix that collapses the plane answers
// a spacing that leaves one line.
double DeviceSpacingFloor(const geometry::AffineMatrix& toDevice,
                          const geometry::AffineMatrix& turn, PointD dir) {
  geometry::AffineMatrix m;
  geometry::MultiplyMatrices(m, toDevice, turn);
  PointD along = dir;
  geometry::TransformDoubleVectors(&along, 1, m);
  const double det = std::fabs(m.m11 * m.m22 - m.m12 * m.m21);
  const double floor = std::hypot(along.x, along.y) / det;
  constexpr double kOneLine = 1e12;
  return std::isfinite(floor) ? std::min(floor, kOneLine) : kOneLine;
}

bool Aborted(CRenderContext& ctx) {
  const CRenderContext::AbortCallback abort = ctx.GetAbortCallback();
  return abort && !abort(&ctx);
}

// Whether the segment from a to b meets the rectangle (clipped against its four sides).
bool SegmentMeetsRect(PointD a, PointD b, const BoundsD& r) {
  double t0 = 0, t1 = 1;
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x - r.left, r.right - a.x, a.y - r.top, r.bottom - a.y};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
    if (t0 > t1) return false;
  }
  return true;
}

// The distance from the point c to the segment from p to q.
double SegmentGap(PointD c, PointD p, PointD q) {
  const PointD d{q.x - p.x, q.y - p.y}, r{c.x - p.x, c.y - p.y};
  const double dd = d.x * d.x + d.y * d.y;
  const double at = dd > 0 ? std::clamp((r.x * d.x + r.y * d.y) / dd, 0.0, 1.0) : 0.0;
  return std::hypot(r.x - at * d.x, r.y - at * d.y);
}

// The distance, in the nib's measure (x / nibX, y / nibY), between the segment from a to b and
// the rectangle (device units); 0 where they meet.
double NibDistance(PointD a, PointD b, const BoundsD& r, double nibX, double nibY) {
  const PointD p{a.x / nibX, a.y / nibY}, q{b.x / nibX, b.y / nibY};
  const BoundsD s{r.left / nibX, r.top / nibY, r.right / nibX, r.bottom / nibY};
  if (SegmentMeetsRect(p, q, s)) return 0;
  const auto fromRect = [&](PointD e) {
    return std::hypot(std::max({s.left - e.x, 0.0, e.x - s.right}),
                      std::max({s.top - e.y, 0.0, e.y - s.bottom}));
  };
  double gap = std::min(fromRect(p), fromRect(q));
  for (const PointD c : {PointD{s.left, s.top}, PointD{s.right, s.top}, PointD{s.right, s.bottom},
                         PointD{s.left, s.bottom}}) {
    gap = std::min(gap, SegmentGap(c, p, q));
  }
  return gap;
}

// What one line of a family paints of the pixels the fill may paint: none of them, all of
// them with its edges beyond them, or some.
enum class Reach { kNone, kWhole, kPart };

// Takes the polygons of a stroke instead of filling them: how many can paint within a box,
// and the points of the one that does. A second one stops the stroke.
class CPolygonTaker final : public CWideStroker {
 public:
  CPolygonTaker(const CWideLineFill& line, const BoundsL& box)
      : CWideStroker(line, true), m_box(box) {}

  void Reset() {
    reaching = 0;
    points.clear();
  }

  uint32_t reaching = 0;
  std::vector<PointL> points;

 protected:
  int16_t EmitPolygon(const PointL* p, uint16_t count) override {
    BoundsL bounds = geometry::kEmptyBounds;
    geometry::ExtendBoundsByPoints(bounds, p, count);
    BoundsL common;
    if (!geometry::RectsOverlap(bounds, m_box, common)) return 1;
    if (++reaching > 1) return 0;
    return foundation::TryAllocate([&] { points.assign(p, p + count); }) ? 1 : 0;
  }

 private:
  BoundsL m_box;
};

// Wide lines whose strokes are one polygon moved by whole pixels, and whose edges in the rows
// the fill may paint are the same two edges of it: lines a pixel apart under a steep view with
// a nib far taller than the swatch, whose bands slide across it a fraction of a pixel a line.
// Moved by whole pixels, an edge's pixels move with it; on each row the pixels an edge starts
// or ends its run at then depend only on how far along the row the moved edge lies, and never
// go back as it moves on. So on every row the lines' runs reach no farther left than the run
// of the line whose left edge lies farthest left, nor farther right than that of the line
// whose right edge lies farthest right: where those two runs meet on every row, the two lines
// paint what all of them paint. The lines' device ends round to a few different vectors
// between them, and a dashed line's dash there starts at another place along it: each
// polygon's shape is a stretch of its own. A line's other polygons (its other dashes) paint
// nothing there.
class CBandStretches {
 public:
  // rows: the rows the fill may paint.
  CBandStretches(int64_t rowFrom, int64_t rowTo) : m_from(rowFrom), m_to(rowTo) {}

  // Takes a line, by the polygon of its stroke that can paint in the rows, into a stretch;
  // false when it is to be drawn as it is.
  bool Take(const PointL (&line)[2], const std::vector<PointL>& polygon) {
    if (polygon.size() < 3) return false;
    Shape* shape = nullptr;
    for (Shape& candidate : m_shapes) {
      if (SameShape(candidate.reference, polygon)) shape = &candidate;
    }
    if (!shape) {
      constexpr size_t kMostShapes = 16;
      if (m_shapes.size() == kMostShapes || !foundation::TryAppend(m_shapes)) return false;
      shape = &m_shapes.back();
      if (!foundation::TryAssign(shape->reference, polygon)) {
        m_shapes.pop_back();
        return false;
      }
    }
    const std::vector<PointL>& reference = shape->reference;
    const Shift t{int64_t{polygon[0].x} - reference[0].x, int64_t{polygon[0].y} - reference[0].y};
    // The edges of the reference that cross the rows moved back by the shift, with two rows
    // of room: exactly two, and no other edge or vertex among those rows.
    const int64_t lo = m_from - t.y - 2, hi = m_to - t.y + 2;
    int found[2] = {-1, -1};
    int count = 0;
    const int n = int(reference.size());
    for (int i = 0; i < n; ++i) {
      const PointL a = reference[size_t(i)], b = reference[size_t((i + 1) % n)];
      const int64_t top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
      if (top < lo && bottom > hi) {
        if (count == 2) return false;
        found[count++] = i;
      } else if (bottom >= lo && top <= hi) {
        return false;
      }
    }
    if (count != 2) return false;
    // Which is the left one, halfway down the rows. The band between them is wider than their
    // pixels can stray on a row, so that its run starts at the left edge's pixels and ends at
    // the right edge's.
    const double mid = (double(lo) + double(hi)) / 2;
    if (EdgeX(reference, found[0], mid) > EdgeX(reference, found[1], mid)) {
      std::swap(found[0], found[1]);
    }
    const double room = Room(reference, found[0], found[1]);
    for (const int64_t row : {lo, hi}) {
      if (!(EdgeX(reference, found[1], double(row)) - EdgeX(reference, found[0], double(row)) >
            room)) {
        return false;
      }
    }
    Stretch* stretch = nullptr;
    for (Stretch& candidate : shape->stretches) {
      if (candidate.left == found[0] && candidate.right == found[1]) stretch = &candidate;
    }
    if (!stretch) {
      if (!foundation::TryAppend(shape->stretches, Stretch{found[0], found[1]})) return false;
      stretch = &shape->stretches.back();
    }
    if (!foundation::TryAppend(stretch->lines, Line{{line[0], line[1]}, t})) return false;
    const __int128 left = Along(reference, found[0], t), right = Along(reference, found[1], t);
    const size_t at = stretch->lines.size() - 1;
    if (at == 0 || left < stretch->leftmost) {
      stretch->leftmost = left;
      stretch->leftLine = at;
    }
    if (at == 0 || right > stretch->rightmost) {
      stretch->rightmost = right;
      stretch->rightLine = at;
    }
    return true;
  }

  // Draws each stretch's two lines where their runs meet on every row, and all of its lines
  // where they may not; false when drawing was stopped.
  template <class Draw>
  bool DrawAll(const Draw& draw) const {
    for (const Shape& shape : m_shapes) {
      for (const Stretch& s : shape.stretches) {
        const Line& a = s.lines[s.leftLine];
        const Line& b = s.lines[s.rightLine];
        if (Meet(shape.reference, s, a.shift, b.shift)) {
          if (!draw(a.points)) return false;
          if (s.rightLine != s.leftLine && !draw(b.points)) return false;
          continue;
        }
        for (const Line& l : s.lines) {
          if (!draw(l.points)) return false;
        }
      }
    }
    return true;
  }

 private:
  struct Shift {
    int64_t x, y;
  };
  struct Line {
    PointL points[2];
    Shift shift;  // from the shape's reference
  };
  struct Stretch {
    int left, right;  // the edges of the reference, by their first vertex
    std::vector<Line> lines;
    __int128 leftmost = 0, rightmost = 0;
    size_t leftLine = 0, rightLine = 0;
  };
  // The lines of one polygon's shape: the polygon of the first, and the stretches.
  struct Shape {
    std::vector<PointL> reference;
    std::vector<Stretch> stretches;
  };

  // Whether the polygon is the reference moved by whole pixels.
  static bool SameShape(const std::vector<PointL>& reference, const std::vector<PointL>& polygon) {
    if (polygon.size() != reference.size()) return false;
    const int64_t dx = int64_t{polygon[0].x} - reference[0].x;
    const int64_t dy = int64_t{polygon[0].y} - reference[0].y;
    for (size_t i = 1; i < polygon.size(); ++i) {
      if (int64_t{polygon[i].x} != reference[i].x + dx ||
          int64_t{polygon[i].y} != reference[i].y + dy) {
        return false;
      }
    }
    return true;
  }

  // The edge from vertex i, top to bottom.
  static void Edge(const std::vector<PointL>& polygon, int i, PointL& top, PointL& bottom) {
    top = polygon[size_t(i)];
    bottom = polygon[size_t(i + 1) % polygon.size()];
    if (bottom.y < top.y) std::swap(top, bottom);
  }
  static double EdgeX(const std::vector<PointL>& polygon, int i, double row) {
    PointL top, bottom;
    Edge(polygon, i, top, bottom);
    return top.x +
           (row - top.y) * double(int64_t{bottom.x} - top.x) / double(int64_t{bottom.y} - top.y);
  }
  // How far two edges' pixels can stray from them on a row, together, with room to spare.
  static double Room(const std::vector<PointL>& polygon, int left, int right) {
    const auto slope = [&](int i) {
      PointL top, bottom;
      Edge(polygon, i, top, bottom);
      return std::fabs(double(int64_t{bottom.x} - top.x) / double(int64_t{bottom.y} - top.y));
    };
    return slope(left) + slope(right) + 4;
  }
  // How far along the rows the edge moved by the shift lies, in a measure that orders the
  // moves exactly: (t.x - t.y * dx / dy) * dy.
  static __int128 Along(const std::vector<PointL>& polygon, int i, Shift t) {
    PointL top, bottom;
    Edge(polygon, i, top, bottom);
    const int64_t dx = int64_t{bottom.x} - top.x, dy = int64_t{bottom.y} - top.y;
    return __int128(t.x) * dy - __int128(t.y) * dx;
  }
  // Whether, on every row, the run of the line moved by a (the farthest left) reaches the run
  // of the line moved by b: the right edge of a lies right of the left edge of b by more than
  // either edge's pixels can stray from it on a row, at both ends of the rows (the gap between
  // two straight edges is straight).
  bool Meet(const std::vector<PointL>& polygon, const Stretch& s, Shift a, Shift b) const {
    const double room = Room(polygon, s.left, s.right);
    for (const int64_t row : {m_from, m_to}) {
      const double right = EdgeX(polygon, s.right, double(row - a.y)) + double(a.x);
      const double left = EdgeX(polygon, s.left, double(row - b.y)) + double(b.x);
      if (!(right - left > room)) return false;
    }
    return true;
  }

  int64_t m_from, m_to;
  std::vector<Shape> m_shapes;
};

// Draws the lines of one family across the area (in the layout frame): horizontal lines from
// top + offset downwards at the spacing; false when the abort callback stopped. The visible
// box is in the frame; toDevice maps the frame onto the device, where a line whose middle
// does not meet near is passed over: under a sheared view the box holds many lines that run
// beside the swatch.
//
// A wide line (wide) whose stroke covers every device pixel the fill may paint (painted)
// paints them all, and every other line paints some of the same pixels in the same colour
// again, hundreds or thousands of times under a squeezed view: that line is drawn alone. The
// nib is the one drawing adapts the line's width to (the widths taken through the object
// transform): an ellipse of half widths nibX and nibY, long and thin under a turned or
// squeezed view, so that a band of the line's width says nothing. The stroke of a straight
// line or dash with round caps holds every copy of the nib, shrunk by the flattening of its
// arcs (15-degree steps), centred on the segment between its ends: a corner of the painted
// pixels is covered when, in the nib's own measure, it lies that near the segment with room
// for the rounding of the points on the device. The stroke is convex: its corners covered,
// the painted pixels are. A line whose stroke lies beyond them paints none of them: under a
// steep view a huge nib reaches the swatch from lines far beside it, so that the middles of
// lines come near it that paint nothing there. A dashed line covers them when one of its
// dashes does and the others lie beyond them, and paints none of them when all of its dashes
// lie beyond them (a huge pen's dash pattern is long: most lines hold one dash there, or only
// a gap). Of the undashed lines that each paint some of them, those whose strokes meet the
// painted rows as one polygon moved by whole pixels, with the same two of its edges, paint
// what the two of them that reach farthest either way paint (CBandStretches).
bool DrawLineFamily(CRenderContext& ctx, const BoundsD& area, const BoundsD& visible,
                    const geometry::AffineMatrix& toDevice, const BoundsD& near, double spacing,
                    double offset, bool vertical, const BoundsD& painted,
                    const CWideLineFill* wide) {
  const geometry::AffineMatrix& objectToDevice = ctx.Transform().ObjectToDevice();
  COutputDevice* const device = ctx.Device();
  // Round caps (cap 0) and an upright nib, as the family's lines have them.
  bool canCover = wide && device && !HasDevCap(device->m_caps, DEVCAPS_WIDE_LINES) &&
                  (wide->flags & WIDEFLAG_CAP_MASK) == 0 && wide->nibAngle == 0;
  double nibX = 0, nibY = 0;  // the nib's half widths on the device
  // With a dash pattern: a stroker of the pen drawing strokes with (its widths adapted), which
  // walks each line's dashes that can reach the painted pixels.
  std::unique_ptr<CWideStroker> dashes;
  // And a stroker as drawing has it, that hands over the polygons that can paint there.
  std::unique_ptr<CPolygonTaker> taker;
  // The painted pixels' box in whole pixels.
  const BoundsL pixels{geometry::RoundToLong(std::floor(painted.left)),
                       geometry::RoundToLong(std::floor(painted.top)),
                       geometry::RoundToLong(std::ceil(painted.right)),
                       geometry::RoundToLong(std::ceil(painted.bottom))};
  if (canCover) {
    PointL widths{wide->widthX, wide->widthY};
    geometry::TransformVectors(&widths, 1, objectToDevice);
    const int64_t wx = std::llabs(int64_t{widths.x}), wy = std::llabs(int64_t{widths.y});
    const double dx = double(wx), dy = double(wy);
    canCover = dx >= 2 || dy >= 2;  // a thinner one is drawn as a hairline
    constexpr double kMaxHalf = 1 << 30;
    nibX = std::clamp(std::floor((std::min(dx, 2147483647.0) + 1) / 2), 1.0, kMaxHalf);
    nibY = dy <= 0 ? nibX
                   : std::clamp(std::floor((std::min(dy, 2147483647.0) + 1) / 2), 1.0, kMaxHalf);
    std::unique_ptr<CWideLineFill> adapted = canCover ? CloneOf(*wide) : nullptr;
    if (adapted) {
      adapted->widthX = geometry::ClampToLong(wx);
      adapted->widthY = geometry::ClampToLong(wy);
    }
    const int32_t* pattern = nullptr;
    uint16_t runs = 0;
    if (canCover && GetDashPattern(wide->dashStyle, pattern, runs)) {
      if (adapted) dashes = foundation::TryNew<CWideStroker>(*adapted, false);
      canCover = dashes != nullptr;
    }
    if (canCover && adapted) {
      taker = foundation::TryNew<CPolygonTaker>(
          *adapted, BoundsL{pixels.left - 2, pixels.top - 2, pixels.right + 2, pixels.bottom + 2});
    }
  }
  const PointD corners[4] = {{painted.left, painted.top},
                             {painted.right, painted.top},
                             {painted.right, painted.bottom},
                             {painted.left, painted.bottom}};
  // Half a 15-degree step: the chords of the caps' arcs keep cos(7.5 degrees) of the nib. Four
  // pixels, in the nib's measure, for the rounding of the line's ends, of the stroke's points
  // and of the scan of its edges.
  const double rounding = 4 / std::max(std::min(nibX, nibY), 1.0);
  const double reach = 0.99144 - rounding;
  const auto covers = [&](PointD e0, PointD e1) {
    if (!(reach > 0)) return false;
    // In the nib's measure: (x / nibX, y / nibY).
    const PointD p{e0.x / nibX, e0.y / nibY}, q{e1.x / nibX, e1.y / nibY};
    for (const PointD& c : corners) {
      if (!(SegmentGap({c.x / nibX, c.y / nibY}, p, q) <= reach)) return false;
    }
    return true;
  };
  // The whole nib reaches one unit from the segment, and the same rounding beyond.
  const auto misses = [&](PointD e0, PointD e1) {
    return NibDistance(e0, e1, painted, nibX, nibY) > 1 + rounding;
  };
  if (dashes) dashes->SetVisibleArea(pixels);
  // The line's ends on the device as drawing has them: far ends stop at the coordinates'
  // range, and a stroke whose points would pass it (a nib's reach from its vertices, and the
  // rounding) is not judged.
  const auto judged = [&](const PointL(&ends)[2]) {
    constexpr double kRange = 2147483647.0;
    const double outset = std::max(nibX, nibY) + 4;
    for (const PointL& e : ends) {
      if (std::fabs(double(e.x)) + outset >= kRange || std::fabs(double(e.y)) + outset >= kRange)
        return false;
    }
    return true;
  };
  // What a line paints, by its ends on the device.
  const auto reachedAt = [&](const PointL(&ends)[2]) {
    if (!canCover || !judged(ends)) return Reach::kPart;
    if (!dashes) {
      const PointD e0 = geometry::PointDFromPointL(ends[0]),
                   e1 = geometry::PointDFromPointL(ends[1]);
      if (covers(e0, e1)) return Reach::kWhole;
      return misses(e0, e1) ? Reach::kNone : Reach::kPart;
    }
    // The dashes of the line as drawing strokes them.
    bool whole = false;
    const bool walked = dashes->WalkDashes(ends, 2, [&](const PointD* v, size_t n) {
      if (n != 2) return false;
      if (covers(v[0], v[1])) {
        whole = true;
        return true;
      }
      return misses(v[0], v[1]);
    });
    if (!walked) return Reach::kPart;
    return whole ? Reach::kWhole : Reach::kNone;
  };
  const auto deviceEnds = [&](const PointL(&line)[2], PointL(&ends)[2]) {
    ends[0] = line[0];
    ends[1] = line[1];
    geometry::TransformPoints(ends, 2, objectToDevice);
  };
  const auto reachedBy = [&](const PointL(&line)[2]) {
    if (!canCover) return Reach::kPart;
    PointL ends[2];
    deviceEnds(line, ends);
    return reachedAt(ends);
  };
  const double first = (vertical ? area.left : area.top) + offset;
  const double last = vertical ? area.right : area.bottom;
  const double from = vertical ? visible.left : visible.top;
  const double to = std::min(last, vertical ? visible.right : visible.bottom);
  // Calls each(line) for the lines whose middle comes near, in order, until it answers false;
  // false when it did. Lines before the visible part are passed over whole.
  const auto forEachLine = [&](const auto& each) {
    double k = from > first ? std::floor((from - first) / spacing) : 0;
    for (int64_t n = 0; n < kMaxHatchLines; ++n, ++k) {
      const double at = first + k * spacing;
      if (at > to) break;
      const int32_t a = geometry::RoundToLong(at);
      PointL line[2];
      if (vertical) {
        line[0] = {a, geometry::RoundToLong(area.top)};
        line[1] = {a, geometry::RoundToLong(area.bottom)};
      } else {
        line[0] = {geometry::RoundToLong(area.left), a};
        line[1] = {geometry::RoundToLong(area.right), a};
      }
      PointD ends[2] = {{double(line[0].x), double(line[0].y)},
                        {double(line[1].x), double(line[1].y)}};
      geometry::TransformDoublePoints(ends, 2, toDevice);
      if (!SegmentMeetsRect(ends[0], ends[1], near)) continue;
      if (!each(line)) return false;
    }
    return true;
  };
  const auto draw = [&](const PointL(&line)[2]) {
    return ctx.DrawPolyline(line, 2, false) && !Aborted(ctx);
  };
  // A line that covers the painted pixels with its edges beyond them paints every pixel any
  // line of the family paints there, in the same colour: it is drawn alone.
  if (canCover) {
    PointL covering[2];
    bool found = false;
    forEachLine([&](const PointL(&line)[2]) {
      if (reachedBy(line) != Reach::kWhole) return true;
      covering[0] = line[0];
      covering[1] = line[1];
      found = true;
      return false;
    });
    if (found) return draw(covering);
  }
  if (!taker || !taker->Ready()) {
    return forEachLine(
        [&](const PointL(&line)[2]) { return reachedBy(line) == Reach::kNone || draw(line); });
  }
  // The lines whose strokes slide across the painted rows as one polygon are gathered into
  // stretches, the others drawn; a line none of whose polygons comes near paints nothing
  // there.
  taker->SetVisibleArea(PaintLimits(ctx, *device));
  taker->MergePoints(ctx.SoftwareClipper() && !HasDevCap(device->m_caps, DEVCAPS_METAFILE));
  CBandStretches stretches(pixels.top, pixels.bottom);
  const bool drawn = forEachLine([&](const PointL(&line)[2]) {
    PointL ends[2];
    deviceEnds(line, ends);
    if (reachedAt(ends) == Reach::kNone) return true;
    taker->Reset();
    if (judged(ends) && taker->StrokePiece(ends, 2, false, false)) {
      if (taker->reaching == 0) return true;
      if (taker->reaching == 1 && stretches.Take(line, taker->points)) return true;
    }
    return draw(line);
  });
  return drawn && stretches.DrawAll(draw);
}

}  // namespace

int16_t CPatternFill::PaintPath(CRenderContext& ctx, const geometry::Path& path) const {
  const FillLayout layout =
      ComputeFillLayout(ctx, path, (m_flags & PATTERNFLAG_FOLLOWS_OBJECT) != 0);
  const CSolidFill back(m_back, FILLRULE_ALTERNATE);
  CRenderContext::AttributeSaver saver(ctx);
  ctx.SetLineFill(StockInvisibleLine(), false);
  ctx.SetLineEnds(nullptr, false);
  ctx.SetLineStyle(nullptr, false);
  CContextFlagsScope flags(ctx, RCFLAG_DEVICE_COORDS);
  BoundsL device = geometry::kEmptyBounds;
  geometry::GetPathBounds(device, path);
  CDevicePathClip clip(ctx, path);
  if (!clip.InForce() || geometry::IsRectEmptyL(device)) return 1;
  COutputDevice* const target = ctx.Device();
  CScanLimitScope limits(ctx, target ? PaintLimits(ctx, *target) : device);
  const bool frontToBack = (ctx.GetFlags() & RCFLAG_OVERLAP_PASS) != 0;
  const bool opaque = (m_flags & PATTERNFLAG_OPAQUE) != 0;
  if (opaque && !frontToBack) ctx.FillRectangle(device, &back);
  ctx.SetInteriorFill(StockInvisibleFill(), false);

  // The visible part of the layout frame: lines outside the device clip are not drawn, nor
  // lines beyond the path's own pixels (a small swatch on a large device, or a layout area
  // that reaches far past the path).
  const geometry::BoundsL clipDevice = ctx.GetClipRectDevice();
  geometry::BoundsL covered;
  const bool shows = geometry::RectsOverlap(device, clipDevice, covered);
  geometry::AffineMatrix toFrame;
  geometry::InvertMatrix(toFrame, layout.toDevice);
  // The covered pixels grown by what a line of the width reaches beyond its middle, back in
  // the layout frame.
  const geometry::AffineMatrix& m = layout.toDevice;
  const double stretch = std::sqrt(m.m11 * m.m11 + m.m12 * m.m12 + m.m21 * m.m21 + m.m22 * m.m22);
  const auto reachOf = [&](int64_t width) {
    return std::min(double(width) / 2 * stretch + 1, 1e9);
  };
  const auto visibleFor = [&](int64_t width) {
    const double reach = reachOf(width);
    BoundsD grown = geometry::BoundsDFromBoundsL(covered);
    if (std::isfinite(reach)) {
      grown = {std::max(grown.left - reach, double(clipDevice.left)),
               std::max(grown.top - reach, double(clipDevice.top)),
               std::min(grown.right + reach, double(clipDevice.right)),
               std::min(grown.bottom + reach, double(clipDevice.bottom))};
    }
    return geometry::TransformDoubleRectBounds(grown, toFrame);
  };
  // The device pixels a line's middle must come near to paint any of the covered ones: what
  // a line of the width reaches, the rounding of its ends in the frame and on the device, and
  // the pixels around the clip that fills may paint.
  const auto nearCovered = [&](int64_t width) {
    const double slack = std::min(reachOf(width) + 2 + std::fabs(m.m11) + std::fabs(m.m12) +
                                      std::fabs(m.m21) + std::fabs(m.m22),
                                  1e9);
    return BoundsD{covered.left - slack, covered.top - slack, covered.right + slack,
                   covered.bottom + slack};
  };
  const BoundsD area = geometry::BoundsDFromBoundsL(layout.area);
  const double unit = LayoutUnitsPerDeviceUnit(layout.toDevice);

  bool stopped = false;
  for (uint16_t i = 0; i < m_count && shows && !stopped; ++i) {
    const HatchEntry& e = m_entries[i];
    if (e.style == kHatchLineFamily) {
      int64_t width = e.width;
      if (m_widthScale > 100 && width == 0) width = m_defaultWidth;
      width = width * m_widthScale / 100;
      const int32_t angle = ((e.angle % 1800) + 1800) % 1800;
      const bool straight = angle == 0 || angle == 900;
      const PointD c{std::floor((area.left + area.right) / 2),
                     std::floor((area.top + area.bottom) / 2)};
      geometry::AffineMatrix turn = geometry::kIdentityMatrix;
      if (!straight) geometry::RotateMatrixTenths(turn, static_cast<int16_t>(angle), c);
      // Lines closer than a device pixel would paint the same pixels again and again.
      const double spacing = std::max(
          {1.0, unit, double(int64_t{e.spacing}) * m_spacingScale / 100,
           DeviceSpacingFloor(layout.toDevice, turn, angle == 900 ? PointD{0, 1} : PointD{1, 0})});
      const double offset = double(e.offset) * m_spacingScale / 100;
      std::unique_ptr<CLineFill> line;
      if (width > 0) {
        auto wide = foundation::TryNew<CWideLineFill>();
        auto paint = foundation::TryNew<CSolidFill>(m_fore, FILLRULE_ALTERNATE);
        if (wide && paint) {
          wide->widthX = wide->widthY = geometry::ClampToLong(width);
          wide->dashStyle = e.dash;
          wide->flags = WIDEFLAG_SCALE_WITH_OBJECT;
          wide->SetPaint(std::move(paint));
          line = std::move(wide);
        }
      } else {
        line = foundation::TryNew<CSolidLineFill>(m_fore, e.dash);
      }
      ctx.SetLineFill(line ? line.get() : StockBlackLine(), false);
      limits.Limit(width > 0 || e.dash == 0 ? 0 : CScanLimitScope::kDashedMargin);
      const BoundsD visible = visibleFor(width);
      const BoundsD near = nearCovered(width);
      const CWideLineFill* wide =
          width > 0 && line ? static_cast<const CWideLineFill*>(line.get()) : nullptr;
      const BoundsD painted{covered.left - 2.0, covered.top - 2.0, covered.right + 2.0,
                            covered.bottom + 2.0};
      CContextFlagsScope objectCoords(ctx, 0, RCFLAG_DEVICE_COORDS);
      CObjectTransformsOff off(ctx, layout.transformsOff);
      if (straight) {
        stopped = !DrawLineFamily(ctx, area, visible, layout.toDevice, near, spacing, offset,
                                  angle == 900, painted, wide);
      } else {
        // Horizontal lines across the area turned back by the angle, drawn turned by it.
        geometry::AffineMatrix back;
        geometry::InvertMatrix(back, turn);
        const BoundsD rotated = geometry::TransformDoubleRectBounds(area, back);
        const BoundsD rotatedVisible = geometry::TransformDoubleRectBounds(visible, back);
        geometry::AffineMatrix turnedToDevice;
        geometry::MultiplyMatrices(turnedToDevice, layout.toDevice, turn);
        if (ctx.PushTransform(turn)) {
          stopped = !DrawLineFamily(ctx, rotated, rotatedVisible, turnedToDevice, near, spacing,
                                    offset, false, painted, wide);
          ctx.PopTransform();
        }
      }
      ctx.SetLineFill(StockInvisibleLine(), false);
      limits.Limit(0);
      continue;
    }
    // A device hatch in device pixels: lines at odd multiples of half the spacing.
    COutputDevice* dev = ctx.Device();
    if (!dev || e.style > 5) continue;
    const CSolidLineFill line(m_fore, 0);
    ctx.SetLineFill(&line, false);
    const BoundsL& shown = covered;
    const int64_t height = int64_t{device.bottom} - device.top;
    // At least a pixel apart: a device of a few dots an inch would draw each pixel a dozen
    // times.
    constexpr int64_t kPixel = int64_t{1} << 16;
    const int64_t sx = std::max<int64_t>(
        kPixel, (int64_t{std::max<int16_t>(dev->m_caps.logPixelsX, 1)} << 16) / 12);
    const int64_t sy = std::max<int64_t>(
        kPixel, (int64_t{std::max<int16_t>(dev->m_caps.logPixelsY, 1)} << 16) / 12);
    auto firstBeyond = [](int64_t edge, int64_t spacing) {
      // The first k * spacing + spacing / 2 beyond the edge (16.16 positions).
      const int64_t e16 = edge * 65536;
      int64_t k = (e16 - spacing / 2) / spacing;
      while (k * spacing + spacing / 2 <= e16) ++k;
      while (k > 0 && (k - 1) * spacing + spacing / 2 > e16) --k;
      return k * spacing + spacing / 2;
    };
    auto draw = [&](PointL a, PointL z) {
      const PointL pts[2] = {a, z};
      return ctx.DrawPolyline(pts, 2, false) && !Aborted(ctx);
    };
    const uint16_t s = e.style;
    if (s == 0 || s == 4) {
      int64_t n = 0;
      for (int64_t y = firstBeyond(shown.top, sy);
           y >> 16 <= shown.bottom && !stopped && n++ < kMaxHatchLines; y += sy) {
        stopped = !draw({device.left, int32_t(y >> 16)}, {device.right, int32_t(y >> 16)});
      }
    }
    if (s == 1 || s == 4) {
      int64_t n = 0;
      for (int64_t x = firstBeyond(shown.left, sx);
           x >> 16 <= shown.right && !stopped && n++ < kMaxHatchLines; x += sx) {
        stopped = !draw({int32_t(x >> 16), device.top}, {int32_t(x >> 16), device.bottom});
      }
    }
    // A diagonal at 45 degrees from x on the top row is at x + (y - top) on row y, or at
    // x - (y - top): only those that cross the shown rows within the shown columns (and a
    // pixel more) are drawn, however tall the path is.
    const int64_t nearDrop = int64_t{shown.top} - device.top - 1;
    const int64_t farDrop = int64_t{shown.bottom} - device.top + 1;
    if (s == 2 || s == 5) {
      int64_t n = 0;
      const int64_t from = std::max<int64_t>(int64_t{shown.left} - height, shown.left - farDrop);
      const int64_t to = std::min<int64_t>(shown.right, shown.right - nearDrop);
      for (int64_t x = firstBeyond(from, sx); x >> 16 <= to && !stopped && n++ < kMaxHatchLines;
           x += sx) {
        const int32_t xi = geometry::ClampToLong(x >> 16);
        stopped =
            !draw({xi, device.top}, {geometry::ClampToLong(int64_t{xi} + height), device.bottom});
      }
    }
    if (s == 3 || s == 5) {
      int64_t n = 0;
      const int64_t from = std::max<int64_t>(shown.left, shown.left + nearDrop);
      const int64_t to = std::min<int64_t>(int64_t{shown.right} + height, shown.right + farDrop);
      for (int64_t x = firstBeyond(from, sx); (x >> 16) <= to && !stopped && n++ < kMaxHatchLines;
           x += sx) {
        const int32_t xi = geometry::ClampToLong(x >> 16);
        stopped =
            !draw({xi, device.top}, {geometry::ClampToLong(int64_t{xi} - height), device.bottom});
      }
    }
    ctx.SetLineFill(StockInvisibleLine(), false);
  }
  if (opaque && frontToBack) ctx.FillRectangle(device, &back);
  return stopped ? 0 : 1;
}

int16_t CImageFill::PaintPath(CRenderContext& ctx, const geometry::Path& path) const {
  if (!m_image.image) return 1;
  const BoundsL clipDevice = ctx.GetClipRectDevice();
  CRenderContext::AttributeSaver saver(ctx);
  ctx.SetLineFill(StockInvisibleLine(), false);
  CContextFlagsScope flags(ctx, RCFLAG_DEVICE_COORDS);
  BoundsL device = geometry::kEmptyBounds;
  geometry::GetPathBounds(device, path);
  CDevicePathClip clip(ctx, path);
  if (!clip.InForce() || geometry::IsRectEmptyL(device)) return 1;
  COutputDevice* dev = ctx.Device();
  if (dev && dev->m_caps.technology == DT_METAFILE && Engine().settings.wmfImageFill == 0) {
    const CSolidFill grey(MakeRgbColor(0x80, 0x80, 0x80), FILLRULE_ALTERNATE);
    ctx.FillRectangle(device, &grey);
    return 1;
  }
  const int32_t w = m_image.image->width;
  const int32_t h = m_image.image->height;
  if (w <= 0 || h <= 0) return 1;
  int32_t resolution = m_image.kind == IMAGEKIND_FRAME ? m_image.image->Resolution() : 0;
  if (resolution <= 0) resolution = 96;
  // One inch of the device in world units.
  const int32_t dpiX = dev && dev->m_caps.logPixelsX > 0 ? dev->m_caps.logPixelsX : 96;
  const int32_t dpiY = dev && dev->m_caps.logPixelsY > 0 ? dev->m_caps.logPixelsY : 96;
  const CTransformState& t = ctx.Transform();
  PointD inch[2] = {{double(dpiX), 0}, {0, double(dpiY)}};
  geometry::TransformDoubleVectorsInverse(inch, 2, t.ViewToDevice());
  const double inchX = std::hypot(inch[0].x, inch[0].y);
  const double inchY = std::hypot(inch[1].x, inch[1].y);
  PointD tile[2] = {{w * inchX / resolution * m_scale / 100, 0},
                    {0, h * inchY / resolution * m_scale / 100}};
  // Mirrored and turned objects map the tile onto negative or swapped extents: the
  // magnitudes are the tile's size on the device.
  geometry::TransformDoubleVectors(
      tile, 2, (m_flags & IMAGEFLAG_FOLLOWS_OBJECT) ? t.ObjectToDevice() : t.ViewToDevice());
  const double tw = std::hypot(tile[0].x, tile[0].y);
  const double th = std::hypot(tile[1].x, tile[1].y);
  if (!(tw > 0) || !(th > 0) || !std::isfinite(tw) || !std::isfinite(th)) return 1;
  const int64_t stepX = std::max<int64_t>(1, std::llround(std::min(tw, 1e9)));
  const int64_t stepY = std::max<int64_t>(1, std::llround(std::min(th, 1e9)));
  int64_t left = device.left;
  int64_t top = device.top;
  int64_t right = device.right;
  int64_t bottom = device.bottom;
  if (clipDevice.left > left) left += (int64_t{clipDevice.left} - left) / stepX * stepX;
  if (clipDevice.top > top) top += (int64_t{clipDevice.top} - top) / stepY * stepY;
  right = std::min<int64_t>(right, clipDevice.right);
  bottom = std::min<int64_t>(bottom, clipDevice.bottom);
  int64_t tiles = 0;
  for (int64_t y = top; y <= bottom; y += stepY) {
    for (int64_t x = left; x <= right; x += stepX) {
      if (++tiles > kMaxImageTiles) return 1;
      const BoundsL dest{geometry::ClampToLong(x), geometry::ClampToLong(y),
                         geometry::ClampToLong(x + stepX), geometry::ClampToLong(y + stepY)};
      ctx.DrawImage(dest, m_image, nullptr, SRCCOPY);
      if (Aborted(ctx)) return 0;
    }
  }
  return 1;
}

}  // namespace graphics
