// The geometric half of the GDI device: paths, polylines and compound shapes sent to GDI as
// its primitives, as polygons clipped to a window of device space before the coordinates
// are cut to 16 bits, or as Bezier points to printers that take them; and clips made with
// the printer's path escapes or as GDI regions.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "foundation/alloc.h"
#include "geometry/flatten.h"
#include "geometry/pathops.h"
#include "graphics/engine.h"
#include "graphics/gdidevice.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "graphics/pathcollection.h"
#include "graphics/stockattributes.h"
#include "win/print.h"

namespace graphics {

using geometry::BoundsL;
using geometry::PathPiece;
using geometry::PointL;

namespace {

constexpr geometry::FlattenParams kDeviceFlattening{false, false, 1};
// The range is symmetric: -32768 counts as not fitting in Fits16 and cannot come out of a clamp to
// these limits.
constexpr int32_t kLimit16 = 32767;

// Keeps just the low 16 bits of each coordinate, so points must be clipped to the window first;
// 40000 would turn into -25536.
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

// Takes 64 bits so that callers can test an edge plus one even when the edge is INT32_MAX.
bool Fits16(int64_t v) {
  return v >= -kLimit16 && v <= kLimit16;
}

// a + b * c / d rounded half away from zero, for the 33-bit differences of 32-bit points.
int32_t MoveBy(int32_t a, int64_t b, int64_t c, int64_t d) {
  // The product of two 33-bit differences can exceed 64 bits, hence the floating-point arithmetic.
  // The divisor d must not be 0, which callers ensure by comparing the two ends first. For example
  // a = 0, b = 100, c = 50, d = 200 gives 25.
  const long double q =
      static_cast<long double>(b) * static_cast<long double>(c) / static_cast<long double>(d);
  const long double v = static_cast<long double>(a) + std::roundl(q);
  // Clamped before the cast, because converting a floating-point value outside the int32_t range
  // is undefined.
  return static_cast<int32_t>(std::clamp<long double>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

// Callers share this storage, so its contents last only until the next piece or polygon is built
// with a reset. Finish drawing from it before starting another shape.
std::vector<POINT>& GdiPointBuffer() {
  static std::vector<POINT> s_buffer;
  return s_buffer;
}

// The borders themselves count as inside: x = 16384 sets no bit. A point at (-9000, 20000) gets 1
// | 8 = 9.
uint16_t GdiOutcode(PointL p) {
  uint16_t code = 0;
  if (p.x < kGdiCoordMin) code |= 1;
  if (p.x > kGdiCoordMax) code |= 2;
  if (p.y < kGdiCoordMin) code |= 4;
  if (p.y > kGdiCoordMax) code |= 8;
  return code;
}

void ClampToWindow(uint16_t code, PointL& p) {
  if (code & 1) p.x = kGdiCoordMin;
  if (code & 2) p.x = kGdiCoordMax;
  if (code & 4) p.y = kGdiCoordMin;
  if (code & 8) p.y = kGdiCoordMax;
}

// Moves one outside end at a time to a border it crossed, until both are inside or both lie beyond
// the same border. At least one code must be nonzero on entry; with two zero codes the last branch
// would drag an inside point to the right border. Example: from (-10192, 0) to (1808, 12000) the
// first end moves 2000 right and 2000 down to (-8192, 2000), and the second stays.
void ClipSegmentToWindow(PointL& p0, uint16_t& code0, PointL& p1, uint16_t& code1) {
  bool swapped = false;
  for (;;) {
    // The code below moves p0 only, so the outside end is brought there; the flag remembers
    // whether the ends are currently exchanged.
    if (code0 == 0) {
      std::swap(p0, p1);
      std::swap(code0, code1);
      swapped = !swapped;
    }
    // Top, bottom, left, right.
    const int64_t dx = int64_t(p1.x) - p0.x, dy = int64_t(p1.y) - p0.y;
    // The inner comparison in each branch also guarantees a nonzero divisor for MoveBy. The other
    // coordinate is computed before the crossed one is overwritten, since the formula needs the
    // old value.
    if (code0 & 4) {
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
    // Codes are taken afresh because a point moved to one border may still lie beyond another,
    // which needs a further round.
    code0 = GdiOutcode(p0);
    code1 = GdiOutcode(p1);
    if (code0 == 0 && code1 == 0) break;
    // The segment passes a corner without entering the window. From (-20000, 0) to (0, -20000) the
    // first end moves to (-8192, -11808); both ends are then above, and clamping gives (-8192,
    // -8192) and (0, -8192). The corner point keeps the polygon's area covered.
    if (code0 & code1) {
      ClampToWindow(code0, p0);
      ClampToWindow(code1, p1);
      code0 = code1 = 0;
      break;
    }
  }
  // Restores the caller's direction, since ClipPolyTo16 appends the ends in drawing order.
  if (swapped) {
    std::swap(p0, p1);
    std::swap(code0, code1);
  }
}

// Clips segment by segment and joins the results, dropping a point equal to the one before it. The
// window lies well within 16 bits, so To16 loses nothing here. With fewer than two points nothing
// is added, though a reset has already emptied the buffer.
int32_t ClipPolyTo16(std::vector<POINT>& buffer, const PointL* points, int32_t count, bool closed,
                     bool reset) {
  if (reset) buffer.clear();
  const size_t start = buffer.size();
  if (!points || count < 2) return 0;
  // A list that already ends on its first point gets no extra segment. Three distinct points of a
  // closed shape make three segments and four output points.
  const bool closing = closed && !(points[0] == points[count - 1]);
  const int32_t segments = closing ? count : count - 1;
  uint16_t c0 = GdiOutcode(points[0]);
  for (int32_t i = 0; i < segments; ++i) {
    PointL p0 = points[i];
    PointL p1 = points[(i + 1) % count];
    const uint16_t next = GdiOutcode(p1);
    // The unclipped code is kept in next because clipping changes c1, while the following segment
    // starts again from the original point.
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
    // The first point of a list is put even when it equals the last point of an earlier list in
    // the buffer. The size test covers a list that has added nothing yet, where back() would
    // belong to another list or not exist.
    if (i == 0 || buffer.size() == start || !SamePoint(buffer.back(), a)) Put(buffer, a);
    if (!SamePoint(a, b)) Put(buffer, b);
    c0 = next;
  }
  // When the first point lies outside, the first segment may enter the window at one place and the
  // last one leave it at another, so the ends are joined here.
  if (closed && buffer.size() > start && !SamePoint(buffer.back(), buffer[start])) {
    Put(buffer, buffer[start]);
  }
  return int32_t(buffer.size() - start);
}

// Neither merges equal points nor clips any away, because Bezier points are counted in threes and
// a missing one would shift all the later segments. Saturation turns 40000 into 32767. The closed
// flag affects only the minimum count; no closing point is added.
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

// Drawing from the point buffer.

int16_t CGdiDevice::DrawBufferedPoly(bool closed, size_t first) {
  // Too few points is a success with nothing drawn, so a shape that collapses in clipping is not
  // reported as an error; 0 means that GDI refused the call or that first lies past the end.
  const std::vector<POINT>& buffer = GdiPointBuffer();
  if (first > buffer.size()) return 0;
  const size_t n = buffer.size() - first;
  if (closed) return n > 2 ? int16_t(Polygon(m_hdc, buffer.data() + first, int(n)) ? 1 : 0) : 1;
  return n > 1 ? int16_t(Polyline(m_hdc, buffer.data() + first, int(n)) ? 1 : 0) : 1;
}

// Works on a copy because flattening changes the piece in place. Whether the result is closed is
// asked of the original piece.
int16_t CGdiDevice::DrawFlattened(const PathPiece& piece) {
  PathPiece copy;
  geometry::CopyPathPiece(piece, copy);
  // A copy without the points the original has is taken as a failed copy.
  if (piece.points.count && !copy.points.count) return 0;
  if (!geometry::FlattenPathPiece(copy, kDeviceFlattening)) return 0;
  ClipPolyTo16(GdiPointBuffer(), copy.points.points, copy.points.count,
               geometry::IsClosedPiece(piece), true);
  return DrawBufferedPoly(geometry::IsClosedPiece(piece));
}

// While the mode is set, the points that DrawBufferedPoly passes to Polygon or Polyline are read
// as Bezier control points. The former mode must therefore be put back on every path, including
// the one where the conversion yields nothing.
int16_t CGdiDevice::DrawBeziersByEscape(const PathPiece& piece) {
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
    // A start point plus three per segment is complete: 9 points give (9 - 1) / 3 * 3 + 1 = 7 with
    // 2 left over, and e is the end of the last whole segment.
    const size_t left = buffer.size() - complete;
    const POINT e = buffer[complete - 1];
    // Control points on the two ends make the cubic a straight line: e already ends the list, and
    // e, p, p follow it.
    if (left == 1) {
      const POINT p = buffer.back();
      buffer.pop_back();
      Put(buffer, e);
      Put(buffer, p);
      Put(buffer, p);
    } else if (left == 2) {
      // Both points are read before the resize discards them. Each cubic control point lies a
      // third of the way from the quadratic one towards an end: with x values 0, 30, 60 they
      // become 20 and 40.
      const POINT p1 = buffer[complete], p2 = buffer[complete + 1];
      buffer.resize(complete);
      Put(buffer, POINT{int16_t(p1.x + (e.x - p1.x) / 3), int16_t(p1.y + (e.y - p1.y) / 3)});
      Put(buffer, POINT{int16_t(p1.x + (p2.x - p1.x) / 3), int16_t(p1.y + (p2.y - p1.y) / 3)});
      Put(buffer, p2);
    }
    result = DrawBufferedPoly(closed);
  }
  int16_t restore = int16_t(previous > 0 ? previous : 1);
  Escape(m_hdc, SET_POLY_MODE, sizeof restore, reinterpret_cast<LPCSTR>(&restore), nullptr);
  return result;
}

// Cases that return have finished the piece; those that break go on to the curve code at the end,
// which tries Bezier points on devices that take them and otherwise flattens. Ellipses, rectangles
// and rounded rectangles also get there when their GDI call fails.
int16_t CGdiDevice::DrawPathPiece(const PathPiece& piece) {
  if (!m_state) return 0;
  const BoundsL& r = piece.rect;
  switch (piece.kind) {
    case geometry::PIECE_ARC: {
      // Pies on a raster display are flattened whatever their coordinates.
      const bool pie = piece.pie != 0;
      // Coordinates GDI would take as their low 16 bits are drawn as a polygon instead.
      if (!Fits16(r.left) || !Fits16(r.top) || !Fits16(int64_t(r.right) + 1) ||
          !Fits16(int64_t(r.bottom) + 1) || !Fits16(piece.start.x) || !Fits16(piece.start.y) ||
          !Fits16(piece.end.x) || !Fits16(piece.end.y) ||
          (pie && m_caps.technology == DT_RASDISPLAY)) {
        return DrawFlattened(piece);
      }
      PointL a = piece.start, b = piece.end;
      // GDI by default draws counterclockwise from the first point to the second, so exchanging
      // them selects the other part of the ellipse.
      if (piece.direction) std::swap(a, b);
      // GDI leaves out the right and bottom edges of the box, so one is added to include them; the
      // range test above has already covered the sum.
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
      // Held in 64 bits so that the increments cannot overflow. Edges 10 and 20 become 10 and 21;
      // a zero width at 10 becomes 10 and 12.
      int64_t l = r.left, t = r.top, rr = r.right, bb = r.bottom;
      // A zero width or height is drawn one unit wide.
      if (rr == l) ++rr;
      if (bb == t) ++bb;
      ++rr;
      ++bb;
      if (!Fits16(l) || !Fits16(t) || !Fits16(rr) || !Fits16(bb)) {
        // A rectangle has straight sides, so its corners can be clipped directly; the round shapes
        // have to be flattened first.
        if (piece.kind != geometry::PIECE_RECT) return DrawFlattened(piece);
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
    // Conversion works on a copy, so that when it fails the untouched piece can still be flattened
    // below.
    PathPiece copy;
    geometry::CopyPathPiece(piece, copy);
    if (geometry::PathPieceToBeziers(copy)) return DrawBeziersByEscape(copy);
  }
  return DrawFlattened(piece);
}

int16_t CGdiDevice::DrawPathShape(const geometry::Path& path) {
  if (path.count() == 0) return 1;
  if (path.count() == 1) return path.piece(0) ? DrawPathPiece(*path.piece(0)) : 1;
  // Several pieces go out in one PolyPolygon call so that the fill mode applies across them and an
  // inner outline can leave a hole; drawn one by one, each would be filled.
  geometry::PolygonSet set;
  if (!geometry::FlattenPathToPointLists(path, set)) return 0;
  std::vector<POINT>& buffer = GdiPointBuffer();
  buffer.clear();
  std::vector<int16_t> counts;
  int16_t result = 1;
  for (const geometry::PointList& list : set.polygons) {
    const size_t before = buffer.size();
    // Without a reset the lists pile up in the buffer, and the returned count is the length of
    // this one.
    const int32_t added = ClipPolyTo16(buffer, list.points, list.count, false, false);
    if (added < 3) {
      // Too few points for an area: two are a line of their own.
      if (added == 2 && !Polyline(m_hdc, buffer.data() + before, 2)) result = 0;
      // Removed again, because PolyPolygon walks the buffer by the counts alone and points without
      // a count would shift the polygons after them.
      buffer.resize(before);
      continue;
    }
    if (!foundation::TryAppend(counts, int16_t(std::min<int32_t>(added, 0x7FFF)))) {
      buffer.resize(before);
      continue;
    }
  }
  if (counts.empty()) return result;
  const BOOL drawn = counts.size() == 1
                         ? Polygon(m_hdc, buffer.data(), counts[0])
                         : PolyPolygon(m_hdc, buffer.data(), counts.data(), int(counts.size()));
  return drawn ? result : 0;
}

int16_t CGdiDevice::FillPath(const geometry::Path& path, const DrawState& state) {
  if (!m_state) return 0;
  SetUp(state.rop2);
  // More than one piece is treated as an area even if the pieces are open; a single piece has to
  // be closed to get a brush.
  const bool area = path.count() > 1 ||
                    (path.count() == 1 && path.piece(0) && geometry::IsClosedPiece(*path.piece(0)));
  const CInteriorFill* fill = state.fill;
  const CLineFill* line = state.line;
  if (area && fill && fill->Kind() == FILLKIND_PATTERN && line && line->Kind() == LINEFILL_SOLID &&
      static_cast<const CSolidLineFill&>(*line).DashStyle() != 0) {
    // A hatch needs an opaque background and dashes a transparent one: two passes.
    int16_t result = 1;
    // The first pass fills without a pen and the second outlines without a brush. The outline is
    // drawn even if the fill failed, but success needs both.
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

int16_t CGdiDevice::DrawPolyline(const PointL* points, uint16_t count, int16_t fill,
                                 const DrawState& state) {
  if (!m_state || !points || count == 0) return 0;
  // A solid line GDI has no pen for is dashed by the line fill itself.
  if (!fill && state.line && state.line->Kind() == LINEFILL_SOLID && !CanPen(state.line))
    return COutputDevice::DrawPolyline(points, count, fill, state);
  SetUp(state.rop2);
  SelectInteriorBrush(state.fill, fill != 0, state);
  SelectLinePen(state.line);
  // A nonzero fill closes the list as well as choosing the brush above and Polygon over Polyline
  // below.
  ClipPolyTo16(GdiPointBuffer(), points, count, fill != 0, true);
  return DrawBufferedPoly(fill != 0);
}

// Compound shapes and clips through the path escapes.

PathInfo CGdiDevice::MakePathInfo(int16_t renderMode) const {
  // Reads the objects and modes currently recorded in the DC state, so the brush and pen must be
  // selected before this is called.
  PathInfo info{};
  info.renderMode = renderMode;
  info.fillMode = uint8_t(m_state->m_polyFillMode);
  info.bkMode = uint8_t(m_state->m_bkMode);
  info.pen = m_state->m_currentPen;
  info.brush = m_state->m_currentBrush;
  info.bkColor = m_state->m_bkColor;
  return info;
}

// Sends an outer begin and end pair around one inner pair for each non-empty group, with the same
// record at each end. Only the outer pair decides the result: a piece that fails to draw or
// transform is passed over.
int16_t CGdiDevice::EmitPathEscapes(PathCollection& pieces, int16_t renderMode,
                                    const DrawState& state) {
  const bool closed = (pieces.flags & PATHCOLL_AREAS) != 0;
  SetUp(state.rop2);
  SelectInteriorBrush(state.fill, closed, state);
  SelectLinePen(state.line);
  // Must come after the selections above, which it records, and before the pen is replaced below,
  // or the record would ask for a visible line.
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
      // The matrix is applied to a copy, leaving the collection unchanged for later use.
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
  // Devices without path support leave the shape to the base class, which breaks it down itself.
  if (!HasDevCap(m_caps, DEVCAPS_PATHS)) return COutputDevice::DrawPieces(pieces, state);
  return EmitPathEscapes(pieces, (pieces.flags & PATHCOLL_AREAS) ? 2 : 1, state);
}

// A result of 1 must be matched by one PopClip, and 0 means that the clip is as it was. Printers
// with path clipping keep the stack themselves; elsewhere the clip becomes a GDI region
// intersected with the current one.
int16_t CGdiDevice::PushClip(PathCollection& clip, const DrawState& state) {
  if (!m_state) return 0;
  const int16_t fillMode = state.fillRule == FILLRULE_WINDING ? WINDING : ALTERNATE;
  if (HasDevCap(m_caps, DEVCAPS_CLIP_TO_PATH)) {
    int16_t save = 0;
    if (Escape(m_hdc, CLIP_TO_PATH, sizeof save, reinterpret_cast<LPCSTR>(&save), nullptr) <= 0)
      return 0;
    // The path is emitted with mode 0, not shown, but with a real line, so that EmitPathEscapes
    // does not switch to the null pen and collect nothing.
    DrawState outline = state;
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
  // Only a clip that flattens to a single outline can become one polygon region; others are
  // refused.
  if (!FlattenPathCollection(flat, false, kDeviceFlattening, clip) || flat.count() != 1 ||
      !flat.piece(0)) {
    return 0;
  }
  const PathPiece& piece = *flat.piece(0);
  std::vector<POINT>& buffer = GdiPointBuffer();
  if (ClipPolyTo16(buffer, piece.points.points, piece.points.count, true, true) <= 2) return 0;
  HRGN polygon = CreatePolygonRgn(buffer.data(), int(buffer.size()), fillMode);
  if (!polygon) return 0;
  // With no region in force nothing is stacked; PopClip finds the stack empty and goes back to no
  // region.
  if (!m_clipRegion) {
    ReplaceClipRegion(polygon, true);
    return 1;
  }
  HRGN combined = CreateRectRgn(0, 0, 0, 0);
  // CombineRgn needs an existing region as its target. Stacking comes last in the condition, so a
  // failure leaves both the stack and the current clip untouched. An empty intersection is not an
  // error and clips everything away.
  if (!combined || CombineRgn(combined, polygon, m_clipRegion, RGN_AND) == ERROR ||
      !foundation::TryAppend(m_clipStack, ClipEntry{m_clipRegion, m_ownsClip})) {
    if (combined) DeleteObject(combined);
    DeleteObject(polygon);
    return 0;
  }
  DeleteObject(polygon);
  // The old region now sits on the stack with its ownership flag, so it must stay alive until it
  // is popped.
  ReplaceClipRegion(combined, true);
  return 1;
}

int16_t CGdiDevice::PopClip() {
  if (!m_state) return 0;
  if (HasDevCap(m_caps, DEVCAPS_CLIP_TO_PATH)) {
    int16_t restore = 1;
    Escape(m_hdc, CLIP_TO_PATH, sizeof restore, reinterpret_cast<LPCSTR>(&restore), nullptr);
    return 1;
  }
  // Only regions the device made are deleted; the context's own stays its own.
  if (m_ownsClip && m_clipRegion) DeleteObject(m_clipRegion);
  // The default means no region, which undoes a first PushClip that stacked nothing. After two
  // pushes from no clip, the first pop brings back the first region and the second ends here.
  ClipEntry previous{0, false};
  if (!m_clipStack.empty()) {
    previous = m_clipStack.back();
    m_clipStack.pop_back();
    if (m_clipStack.empty()) m_clipStack.shrink_to_fit();
  }
  // The ownership flag returns with the region, so that a later pop deletes it only if the device
  // made it.
  ReplaceClipRegion(previous.region, previous.owned);
  return 1;
}

}  // namespace graphics
