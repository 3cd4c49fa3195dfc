// Paths, strokes, fills and clips of the PostScript device: the engine's pieces written as
// PostScript path operators in device pixels under the base matrix, then painted with the
// current attributes; a matrix is concatenated only to stroke with a wide line.
#include <algorithm>
#include <cstdlib>

#include "geometry/flatten.h"
#include "geometry/pathops.h"
#include "graphics/pathcollection.h"
#include "graphics/psfonts.h"
#include "imaging/dibimage.h"
#include "imaging/imagerefs.h"
#include "printing/psdevice.h"

namespace printing {

using geometry::PathPiece;
using geometry::PointL;
using graphics::EmitFormat;
using graphics::EmitString;
using graphics::PSWriter;

namespace {

// The sum or difference of two 32-bit values is halved in 64 bits, so it cannot overflow first.
// Division rounds toward zero: -3 gives -1. The clamp is symmetric, so the result can be negated
// without overflow.
int32_t Half(int64_t v) {
  return int32_t(std::clamp<int64_t>(v / 2, -0x7FFFFFFF, 0x7FFFFFFF));
}

int32_t Clamp32(int64_t v) {
  return int32_t(std::clamp<int64_t>(v, -0x7FFFFFFF, 0x7FFFFFFF));
}

// Translates the engine's join code to PostScript's own numbering (0 miter, 1 round, 2 bevel): 0
// becomes 1, 1 becomes 2, 2 becomes 0. Codes out of range are taken as 0 and so give a round join.
int16_t PSJoin(int16_t code) {
  static const int16_t kJoins[3] = {1, 2, 0};
  return kJoins[code >= 0 && code <= 2 ? code : 0];
}

// Translates the engine's cap code to PostScript's numbering (0 butt, 1 round, 2 projecting
// square): 0 and 1 change places, 2 stays. Codes out of range give a round cap.
int16_t PSCap(int16_t code) {
  static const int16_t kCaps[3] = {1, 0, 2};
  return kCaps[code >= 0 && code <= 2 ? code : 0];
}

// Path pieces skip repeated points; a device polyline writes a step to each point as given.
void EmitPolylinePoints(PSWriter& w, const PointL* points, uint16_t count, int16_t position,
                        bool closed, bool skipRepeats = true) {
  if (count == 0) return;
  // Position 2 continues the figure already begun, so its first point is reached with a line; a
  // moveto there would split the figure into two subpaths.
  EmitFormat(w, true, position == 2 ? "%ld %ld l " : "%ld %ld m ", long(points[0].x),
             long(points[0].y));
  // A single point gets a line one pixel long, as a path holding just a moveto would leave no mark
  // when stroked.
  if (count == 1) {
    EmitFormat(w, true, "%ld %ld r ", 1L, 0L);
  } else {
    PointL last = points[0];
    for (uint16_t i = 1; i < count; ++i) {
      // last is the point written most recently, so a run of equal points collapses into one and
      // no zero-length steps are written.
      if (skipRepeats && points[i].x == last.x && points[i].y == last.y) continue;
      // Points after the first are written as offsets from the one before, subtracted in 64 bits
      // because the distance between two 32-bit coordinates may not fit in 32.
      EmitFormat(w, true, "%ld %ld r ", long(int64_t{points[i].x} - last.x),
                 long(int64_t{points[i].y} - last.y));
      last = points[i];
    }
  }
  // Only a figure standing on its own closes itself; for positions 1 and 2 the closing is left to
  // EmitCollection, once the whole group is written.
  if (closed && position == 0) EmitString(w, "p ", true, false);
}

// The quadratic segment p0, p1, p2 as one curveto.
void EmitQuadratic(PSWriter& w, PointL p0, PointL p1, PointL p2) {
  PointL c1, c2;
  SplineSegmentToBezier(p0, p1, p2, c1, c2);
  EmitFormat(w, true, "%ld %ld %ld %ld %ld %ld v ", long(c1.x), long(c1.y), long(c2.x), long(c2.y),
             long(p2.x), long(p2.y));
}

// Writes a moveto or lineto to the first point, then one curveto for every degree further points.
// Points that do not fill a last segment still count: one left over becomes a line, two left over
// in a cubic become a quadratic. A cubic of six points gives a curve to p[3], then the quadratic
// p[3], p[4], p[5].
void EmitBezierPoints(PSWriter& w, const PathPiece& piece, int16_t position) {
  const PointL* p = piece.points.points;
  const uint16_t n = piece.points.count;
  if (n == 0) return;
  if (piece.degree == 1) {
    EmitPolylinePoints(w, p, n, position, piece.closed != 0);
    return;
  }
  // Higher degrees must be converted before they come here; EmitPathPiece does that with
  // PathPieceToBeziers.
  if (piece.degree != 2 && piece.degree != 3) return;
  EmitFormat(w, true, position == 2 ? "%ld %ld l " : "%ld %ld m ", long(p[0].x), long(p[0].y));
  uint16_t i = 1;
  if (piece.degree == 2) {
    for (; i + 1 < n; i += 2) EmitQuadratic(w, p[i - 1], p[i], p[i + 1]);
  } else {
    for (; i + 2 < n; i += 3)
      EmitFormat(w, true, "%ld %ld %ld %ld %ld %ld v ", long(p[i].x), long(p[i].y),
                 long(p[i + 1].x), long(p[i + 1].y), long(p[i + 2].x), long(p[i + 2].y));
    if (i + 1 < n) {
      EmitQuadratic(w, p[i - 1], p[i], p[i + 1]);
      i += 2;
    }
  }
  // Reached with a point left when the count does not fit the degree: four points of degree 2 give
  // one curve to p[2] and a line to p[3].
  if (i < n) EmitFormat(w, true, "%ld %ld l ", long(p[i].x), long(p[i].y));
  if (piece.closed && position == 0) EmitString(w, "p ", true, false);
}

}  // namespace

// Raises a quadratic to the cubic with the same shape: each control point lies two thirds of the
// way from an end point to p1. For (0,0), (30,60), (90,0) the results are c1 = (20,40) and c2 =
// (50,40). Thirds are cut to whole pixels, so the curve can differ from the exact one by less than
// a pixel.
void SplineSegmentToBezier(PointL p0, PointL p1, PointL p2, PointL& c1, PointL& c2) {
  c1 = {Clamp32(p1.x + (int64_t{p0.x} - p1.x) / 3), Clamp32(p1.y + (int64_t{p0.y} - p1.y) / 3)};
  c2 = {Clamp32(p1.x + (int64_t{p2.x} - p1.x) / 3), Clamp32(p1.y + (int64_t{p2.y} - p1.y) / 3)};
}

// Turns dash lengths given in 1/96 inch into device pixels, then into the units of the current
// matrix through inverseScale. At 600 dpi a length of 18 gives 112, and with an inverse scale of
// 0.5 it gives 56. The caller supplies room in out for count entries.
uint16_t PSSimpleDash(const int32_t* lengths, uint16_t count, int32_t dpi, double inverseScale,
                      int32_t* out) {
  for (uint16_t i = 0; i < count; ++i) {
    const int64_t device = int64_t{lengths[i]} * dpi / 96;
    out[i] = Clamp32(int64_t(double(device) * inverseScale));
  }
  return count;
}

// Scales the dash pattern with the line: a length counts in quarters, and w is half the line
// width, rounded up. Even entries are dashes, odd ones gaps. With width 5 (w = 3) and length 12 (v
// = 3), cap code 1 gives 2 * 3 * 3 = 18. The other caps reach past the ends of a dash, so their
// dashes and gaps are reckoned differently.
uint16_t PSGeometricDash(const int32_t* lengths, uint16_t count, int16_t cap, int32_t width,
                         int32_t* out) {
  const int64_t w = (int64_t{width} + 1) / 2;
  for (uint16_t i = 0; i < count; ++i) {
    const int64_t v = lengths[i] / 4;
    const bool on = (i % 2) == 0;
    int64_t d;
    switch (cap) {
      case 0:
        d = on ? (v - 1) * w : 2 * v * w;
        break;
      case 2:
        d = on ? 2 * v * w : 2 * (v + 1) * w;
        break;
      default:
        d = 2 * v * w;
        break;
    }
    // With cap code 0 a dash length below 4 gives v = 0 and a negative result. PostScript rejects
    // negative dash lengths, so it becomes 0, which a round cap still shows as a dot.
    out[i] = Clamp32(std::max<int64_t>(d, 0));
  }
  return count;
}

// Adds one piece to the current path without painting it. Position 0 is a figure of its own, which
// starts with a moveto and closes itself where it is closed; 1 is the first piece of a connected
// figure, and 2 a later piece joined to what precedes it. The caller sets the matrix first, since
// PostScript transforms points as they enter the path.
void CPostScriptDevice::EmitPathPiece(const PathPiece& piece, int16_t position) {
  PSWriter* w = Writer();
  if (!w) return;
  const geometry::BoundsL& r = piece.rect;
  switch (piece.kind) {
    case geometry::PIECE_POLYLINE:
      EmitPolylinePoints(*w, piece.points.points, piece.points.count, position, piece.closed != 0);
      break;
    case geometry::PIECE_BEZIER:
    case geometry::PIECE_SPLINE:
    case geometry::PIECE_CURVE_THROUGH: {
      PathPiece copy;
      // The conversion to Beziers rewrites the piece in place, so it works on a copy and the
      // caller's piece stays as it was.
      geometry::CopyPathPiece(piece, copy);
      // Beziers of degree 1 to 3 can be written as they are; higher degrees, splines and curves
      // through points are converted first. A piece that cannot be converted adds nothing to the
      // path.
      if (piece.kind == geometry::PIECE_BEZIER && (piece.degree >= 1 && piece.degree <= 3)) {
        EmitBezierPoints(*w, copy, position);
      } else if (geometry::PathPieceToBeziers(copy)) {
        EmitBezierPoints(*w, copy, position);
      }
      break;
    }
    // The operator takes half the width, half the height and the centre. Left 10 and right 30 give
    // a half width of 10 and a centre of 20; absolute values make swapped edges give the same
    // ellipse.
    case geometry::PIECE_ELLIPSE:
      // A figure's first piece and a subpath of its own begin with a moveto.
      EmitFormat(*w, true, "%d %ld %ld %ld %ld el ", position == 2 ? 0 : 1,
                 long(Half(std::abs(int64_t{r.left} - r.right))),
                 long(Half(std::abs(int64_t{r.top} - r.bottom))),
                 long(Half(int64_t{r.left} + r.right)), long(Half(int64_t{r.top} + r.bottom)));
      break;
    case geometry::PIECE_RECT:
    case geometry::PIECE_ROUNDRECT: {
      // An empty or inverted rectangle is widened to one pixel, so it still leaves a mark.
      const int64_t width = std::max<int64_t>(int64_t{r.right} - r.left, 1);
      const int64_t height = std::max<int64_t>(int64_t{r.bottom} - r.top, 1);
      const int flag = position == 2 ? 0 : 1;
      const int64_t cw = geometry::RoundRectCornerSize(piece.radii.x);
      const int64_t ch = geometry::RoundRectCornerSize(piece.radii.y);
      // A corner without width or height is square, so such a piece takes the plain rectangle
      // below. Corner sizes are held within the rectangle's own sides.
      if (piece.kind == geometry::PIECE_ROUNDRECT && cw != 0 && ch != 0) {
        EmitFormat(*w, true, "%d %ld %ld %ld %ld %ld %ld rr ", flag,
                   long(std::min(std::abs(cw), width)), long(std::min(std::abs(ch), height)),
                   long(Clamp32(width)), long(Clamp32(height)), long(r.left), long(r.top));
      } else {
        // The operand order differs between the two operators: rt takes the height before the
        // width, rr the width before the height.
        EmitFormat(*w, true, "%ld %ld %ld %ld %d rt ", long(Clamp32(height)), long(Clamp32(width)),
                   long(r.left), long(r.top), flag);
      }
      if (position == 0) EmitString(*w, "p ", true, false);
      break;
    }
    case geometry::PIECE_ARC:
      graphics::WritePostScriptArc(m_channel, position, piece);
      break;
    // Any other kind is flattened on a copy and written as a polyline; if the flattening fails,
    // the path gets nothing.
    default: {
      PathPiece copy;
      geometry::CopyPathPiece(piece, copy);
      if (geometry::FlattenPathPiece(copy))
        EmitPolylinePoints(*w, copy.points.points, copy.points.count, position, piece.closed != 0);
      break;
    }
  }
}

// A wide line without a paint object still counts as a stroke; only a paint of kind NONE turns it
// off. The kind is checked before the cast, as Paint() belongs to wide lines.
bool CPostScriptDevice::WantsStroke(const graphics::CLineFill* line) const {
  if (!line || line->Kind() == graphics::LINEFILL_NONE) return false;
  if (line->Kind() == graphics::LINEFILL_WIDE) {
    const graphics::CInteriorFill* paint =
        static_cast<const graphics::CWideLineFill*>(line)->Paint();
    if (paint && paint->Kind() == graphics::FILLKIND_NONE) return false;
  }
  return true;
}

namespace {

bool WantsFill(const graphics::CInteriorFill* fill) {
  return fill && fill->Kind() != graphics::FILLKIND_NONE;
}

}  // namespace

// Fills and strokes one path that was built once. In PostScript painting uses up the path, so
// whichever operation comes first is told to keep it if the other follows, and the last one lets
// it go.
void CPostScriptDevice::PaintCurrentPath(bool fill, bool stroke, const graphics::DrawState& state) {
  const graphics::CLineFill* line = state.line;
  auto strokeIt = [&](bool keep) {
    if (line->Kind() == graphics::LINEFILL_SOLID) {
      StrokeWithSimpleLine(static_cast<const graphics::CSolidLineFill&>(*line), keep);
    } else if (line->Kind() == graphics::LINEFILL_WIDE) {
      StrokeWithGeometricLine(static_cast<const graphics::CWideLineFill&>(*line), state.penMatrix,
                              keep);
    }
  };
  stroke = stroke && line;
  fill = fill && state.fill;
  // Half of a wide line falls inside its figure. Stroked first, that inner half is covered by the
  // fill; stroked last, the line shows at its full width.
  const bool strokeFirst =
      stroke && line->Kind() == graphics::LINEFILL_WIDE &&
      (static_cast<const graphics::CWideLineFill&>(*line).flags & graphics::WIDEFLAG_STROKE_FIRST);
  if (strokeFirst) {
    strokeIt(fill);
    if (fill) FillCurrentPath(*state.fill, state.fillRule, false);
  } else {
    if (fill) FillCurrentPath(*state.fill, state.fillRule, stroke);
    if (stroke) strokeIt(false);
  }
}

// Strokes the current path one unit wide. Dash and width are written only where they differ from
// m_state, which mirrors what the interpreter was last told, so any code that writes these
// operators must update m_state too.
void CPostScriptDevice::StrokeWithSimpleLine(const graphics::CSolidLineFill& line, bool keep) {
  PSWriter* w = Writer();
  if (!w) return;
  // The stroke consumes the current path; the saved graphics state brings it back for a fill that
  // follows.
  if (keep) GSave();
  const int16_t dash = line.DashStyle();
  if (dash != m_state.dash) {
    const int32_t* lengths = nullptr;
    uint16_t count = 0;
    EmitString(*w, "[ ", false, false);
    // Style 0 or a style without a pattern leaves the array empty, which PostScript takes as a
    // solid line, and 0 is then recorded as the style.
    if (dash >= 1 && graphics::GetDashPattern(dash, lengths, count)) {
      // The interpreter scales dash lengths by the matrix in force, so they are divided by its
      // horizontal scale beforehand to come out in device pixels.
      double inverse = 1.0;
      if (m_state.matrixSet) {
        geometry::AffineMatrix inv;
        geometry::InvertMatrixLinear(inv, m_state.matrix);
        inverse = inv.m11;
      }
      int32_t out[16];
      // The buffer holds 16 lengths, so a longer pattern is cut there.
      count = std::min<uint16_t>(count, 16);
      PSSimpleDash(lengths, count, m_caps.logPixelsX, inverse, out);
      graphics::EmitLongArray(*w, out, count);
      m_state.dash = dash;
    } else {
      m_state.dash = 0;
    }
    EmitFormat(*w, true, "] %ld sd ", 0L);
  }
  if (m_state.lineWidth != 1) {
    EmitFormat(*w, true, "%ld lw ", 1L);
    m_state.lineWidth = 1;
  }
  if (const graphics::ColorSpec* c = line.GetForeColor()) SetPSColor(*this, *c);
  EmitString(*w, "s ", true, false);
  if (keep) GRestore();
}

// Strokes the current path with the line's own width, join, cap and dash, the pen optionally
// shaped by a matrix. As with the simple line, only attributes that differ from m_state are
// written.
void CPostScriptDevice::StrokeWithGeometricLine(const graphics::CWideLineFill& line,
                                                const geometry::AffineMatrix* matrix, bool keep) {
  PSWriter* w = Writer();
  if (!w) return;
  if (keep) GSave();
  // The flags hold the cap code in their low bits and the join code from bit 3 up. Codes above 2
  // fall back to 0.
  int16_t join = int16_t((line.flags & graphics::WIDEFLAG_JOIN_MASK) >> 3);
  int16_t cap = int16_t(line.flags & graphics::WIDEFLAG_CAP_MASK);
  if (join > 2) join = 0;
  if (cap > 2) cap = 0;
  // A width of 0 means the thinnest line, one unit; the sign of a negative width is dropped.
  const int32_t width = line.widthX != 0 ? std::abs(line.widthX) : 1;
  const int16_t dash = line.dashStyle;
  // Here the dash lengths depend on cap and width, so a dashed line is written again when either
  // changes. The test must come before the width and cap below update m_state, or the change would
  // go unnoticed.
  if (dash != m_state.dash || (dash != 0 && (cap != m_state.cap || width != m_state.lineWidth))) {
    const int32_t* lengths = nullptr;
    uint16_t count = 0;
    EmitString(*w, "[ ", false, false);
    if (dash >= 1 && graphics::GetDashPattern(dash, lengths, count)) {
      int32_t out[16];
      count = std::min<uint16_t>(count, 16);
      PSGeometricDash(lengths, count, cap, width, out);
      graphics::EmitLongArray(*w, out, count);
      m_state.dash = dash;
    } else {
      m_state.dash = 0;
    }
    EmitFormat(*w, true, "] %ld sd ", 0L);
  }
  if (width != m_state.lineWidth) {
    EmitFormat(*w, true, "%ld lw ", long(width));
    m_state.lineWidth = width;
  }
  if (join != m_state.join) {
    EmitFormat(*w, true, "%ld lj ", long(PSJoin(join)));
    m_state.join = join;
  }
  if (cap != m_state.cap) {
    EmitFormat(*w, true, "%ld lc ", long(PSCap(cap)));
    m_state.cap = cap;
  }
  if (const graphics::ColorSpec* c = line.GetForeColor()) SetPSColor(*this, *c);
  // The matrix is set after the path is built: points already in the path stay where they are, and
  // only the pen takes on the scaling or slant. A matrix set earlier would move the figure itself.
  if (matrix) {
    geometry::AffineMatrix m = *matrix;
    constexpr double kTiny = 2.220446e-16;
    // A zero scale on an axis without shear would leave the matrix with no inverse, so a tiny
    // scale takes its place.
    if (m.m11 >= -kTiny && m.m11 <= kTiny) m.m11 = 0.000001;
    if (m.m22 >= -kTiny && m.m22 <= kTiny) m.m22 = 0.000001;
    SetPSMatrix(*this, &m);
  } else {
    SetPSMatrix(*this, nullptr);
  }
  EmitString(*w, "s ", true, false);
  if (keep) GRestore();
}

// Fills the current path by the given rule. With keep the path survives for a stroke that follows.
// Solid fills reach this by saving and restoring the graphics state, patterns and images by
// leaving out the final n that drops the path.
void CPostScriptDevice::FillCurrentPath(const graphics::CInteriorFill& fill, int16_t fillRule,
                                        bool keep) {
  PSWriter* w = Writer();
  if (!w) return;
  // The winding rule uses f, any other value the even-odd operator e. In two nested squares drawn
  // the same way round, f fills the inner one and e leaves it empty.
  const char* paint = fillRule == graphics::FILLRULE_WINDING ? "f " : "e ";
  switch (fill.Kind()) {
    case graphics::FILLKIND_SOLID:
      if (keep) GSave();
      SetPSColor(*this, *fill.GetForeColor());
      EmitString(*w, paint, true, false);
      if (keep) GRestore();
      break;
    case graphics::FILLKIND_PATTERN: {
      const auto& pattern = static_cast<const graphics::CPatternFill&>(fill);
      // An opaque hatch paints its background first, inside a save and restore, so the same path
      // is still there for the hatch lines.
      if (pattern.Flags() & graphics::PATTERNFLAG_OPAQUE) {
        GSave();
        SetPSColor(*this, *pattern.GetBackColor());
        EmitString(*w, paint, true, false);
        GRestore();
      }
      SetPSColor(*this, *pattern.GetForeColor());
      const uint16_t hatch = pattern.GetDeviceHatch();
      // Hatch numbers above 5 are written as hatch 0.
      EmitFormat(*w, true, "%ld %ld hf ", long(fillRule), long(hatch > 5 ? 0 : hatch));
      if (!keep) EmitString(*w, "n ", true, false);
      break;
    }
    case graphics::FILLKIND_IMAGE:
      FillWithImagePattern(static_cast<const graphics::CImageFill&>(fill), fillRule);
      if (!keep) EmitString(*w, "n ", true, false);
      break;
    default:
      break;
  }
}

// Reduces an image to an 8 by 8 pattern of one byte per row, leftmost pixel in the high bit. A 0
// bit stands for fore and a 1 bit for back. On false the outputs are not set and the image could
// not be read.
bool ImagePattern(const graphics::ImageRef& image, uint8_t pattern[8], graphics::ColorSpec& fore,
                  graphics::ColorSpec& back) {
  std::unique_ptr<imaging::DibImage> owned;
  const imaging::DibImage* dib = nullptr;
  // A DIB is used in place and stays owned by the reference; any other kind is converted, and
  // owned keeps the result alive until the function returns.
  if (image.kind == graphics::IMAGEKIND_DIB && image.image) {
    dib = static_cast<const imaging::DibImage*>(image.image.get());
  } else {
    owned = imaging::ImageRefToDibImage(image);
    dib = owned.get();
  }
  if (!dib || !dib->HasRows() || dib->width <= 0 || dib->height <= 0) return false;
  const int64_t stride = dib->Stride();
  const int32_t rows = dib->height;
  // Two-colour images keep their own colours: entry 0 becomes fore and entry 1 back, so the stored
  // bits can be copied without inversion. The first byte of a row holds its leftmost eight pixels.
  if (dib->bitCount == 1 && dib->colors.size() >= 2) {
    fore = dib->colors[0];
    back = dib->colors[1];
    for (int32_t y = 0; y < 8; ++y) {
      // Rows are stored bottom-up; an image of fewer than eight rows repeats its rows.
      const int32_t row = rows - 1 - (y % rows);
      pattern[y] = dib->bits[size_t(row * stride)];
    }
    return true;
  }
  // Other depths: dark pixels take the foreground (black), light ones the background.
  fore = graphics::MakeRgbColor(0, 0, 0);
  back = graphics::MakeRgbColor(255, 255, 255);
  for (int32_t y = 0; y < 8; ++y) {
    uint8_t bits = 0;
    for (int32_t x = 0; x < 8; ++x) {
      const graphics::RgbColor c =
          graphics::ColorToRGB(imaging::GetDibPixel({x % dib->width, y % rows}, *dib));
      // The weights add up to 100, so the brightness stays within 0 to 255. Pure red gives 76 and
      // counts as dark, pure green gives 150 and sets its bit.
      if ((30 * c.red + 59 * c.green + 11 * c.blue) / 100 >= 128) bits |= uint8_t(0x80 >> x);
    }
    pattern[y] = bits;
  }
  return true;
}

// Paints the whole path in the back colour, then lays the pattern over it in the fore colour. The
// save and restore keep the path for the second step, and it is still there on return, so
// FillCurrentPath drops it when it is no longer needed. An unreadable image paints nothing.
void CPostScriptDevice::FillWithImagePattern(const graphics::CImageFill& fill, int16_t fillRule) {
  PSWriter* w = Writer();
  if (!w) return;
  uint8_t p[8] = {};
  graphics::ColorSpec fore, back;
  if (!ImagePattern(fill.Image(), p, fore, back)) return;
  GSave();
  SetPSColor(*this, back);
  EmitString(*w, fillRule == graphics::FILLRULE_WINDING ? "f " : "e ", true, false);
  GRestore();
  SetPSColor(*this, fore);
  EmitFormat(*w, true, "%ld <%02X%02X%02X%02X%02X%02X%02X%02X> bf ", long(fillRule), p[0], p[1],
             p[2], p[3], p[4], p[5], p[6], p[7]);
}

// ---- Device operations ------------------------------------------------------------------

int16_t CPostScriptDevice::FillPath(const geometry::Path& path, const graphics::DrawState& state) {
  if (!Writer()) return 0;
  const bool stroke = WantsStroke(state.line);
  // A path without a drawable area can still be stroked, so this test holds back the fill alone.
  const bool fill = WantsFill(state.fill) && geometry::HasDrawablePath(path);
  if (!stroke && !fill) return 1;
  // A wide stroke may have left its pen matrix in force, so the base matrix is set again before
  // any point is written.
  SetPSMatrix(*this, nullptr);
  for (const auto& piece : path.pieces)
    if (piece) EmitPathPiece(*piece, 0);
  PaintCurrentPath(fill, stroke, state);
  return 1;
}

int16_t CPostScriptDevice::DrawPolyline(const PointL* points, uint16_t count, int16_t fill,
                                        const graphics::DrawState& state) {
  PSWriter* w = Writer();
  if (!w) return 0;
  if (!points || count == 0) return 1;
  const bool stroke = WantsStroke(state.line);
  // The fill argument does two things: it allows the interior to be painted, and below it closes
  // the polyline, even if only the stroke is wanted.
  const bool paintFill = fill && WantsFill(state.fill);
  if (!stroke && !paintFill) return 1;
  SetPSMatrix(*this, nullptr);
  EmitPolylinePoints(*w, points, count, 0, fill != 0, false);
  PaintCurrentPath(paintFill, stroke, state);
  return 1;
}

namespace {

// Each group of the collection as one connected figure; the entries' own matrices applied.
void EmitCollection(CPostScriptDevice& device, graphics::PathCollection& pieces, bool close) {
  PSWriter* w = device.Writer();
  for (const auto& group : pieces.groups) {
    if (!group) continue;
    int16_t position = 1;
    for (const auto& entry : group->entries) {
      if (!entry) continue;
      if (entry->matrix) {
        PathPiece copy;
        geometry::CopyPathPiece(entry->piece, copy);
        // A piece that cannot be transformed is left out and position stays as it was, so the next
        // piece still opens the figure if none has.
        if (!geometry::TransformPathPieceByMatrix(*entry->matrix, copy)) continue;
        device.EmitPathPiece(copy, position);
      } else {
        device.EmitPathPiece(entry->piece, position);
      }
      position = 2;
    }
    // Position is 2 only if some piece was passed on, so an empty group writes no closepath.
    if (close && position == 2) EmitString(*w, "p ", true, false);
  }
}

}  // namespace

int16_t CPostScriptDevice::DrawPieces(graphics::PathCollection& pieces,
                                      const graphics::DrawState& state) {
  if (!Writer()) return 0;
  // The areas flag decides both whether groups are closed and whether they may be filled; without
  // it the collection is drawn as open lines.
  const bool areas = (pieces.flags & graphics::PATHCOLL_AREAS) != 0;
  const bool stroke = WantsStroke(state.line);
  const bool fill = areas && WantsFill(state.fill);
  if (!stroke && !fill) return 1;
  SetPSMatrix(*this, nullptr);
  EmitCollection(*this, pieces, areas);
  PaintCurrentPath(fill, stroke, state);
  return 1;
}

void CPostScriptDevice::EmitRectangle(const geometry::BoundsL& rect, int32_t width,
                                      int32_t height) {
  // Writer() is used unchecked here, so callers must have made sure that there is one.
  EmitFormat(*Writer(), true, "%ld %ld %ld %ld %d rt ", long(height), long(width), long(rect.left),
             long(rect.top), 1);
  EmitString(*Writer(), "p ", true, false);
}

int16_t CPostScriptDevice::FillRect(const geometry::BoundsL& rect,
                                    const graphics::DrawState& state) {
  PSWriter* w = Writer();
  if (!w) return 0;
  if (!WantsFill(state.fill)) return 1;
  SetPSMatrix(*this, nullptr);
  const int32_t width = Clamp32(int64_t{rect.right} - rect.left);
  const int32_t height = Clamp32(int64_t{rect.bottom} - rect.top);
  // A rectangle of no height becomes a one-pixel line in the fill's colour, or in black if the
  // fill has none, so thin rules do not vanish.
  if (height == 0) {
    EmitFormat(*w, true, "%ld %ld m ", long(rect.left), long(rect.top));
    EmitFormat(*w, true, "%ld %ld r ", long(width), 0L);
    const graphics::ColorSpec* c = state.fill->GetForeColor();
    graphics::CSolidLineFill line(c ? *c : graphics::MakeRgbColor(0, 0, 0), 0);
    StrokeWithSimpleLine(line, false);
    return 1;
  }
  EmitRectangle(rect, width, height);
  FillCurrentPath(*state.fill, state.fillRule, false);
  return 1;
}

// The raster operation has no effect on the output: the rectangle is filled by the ordinary fill
// code whatever rop says.
int16_t CPostScriptDevice::PatBlt(const geometry::BoundsL& rect, DWORD rop,
                                  const graphics::DrawState& state) {
  (void)rop;
  if (!Writer()) return 0;
  if (!state.fill) return 1;
  SetPSMatrix(*this, nullptr);
  EmitRectangle(rect, Clamp32(int64_t{rect.right} - rect.left),
                Clamp32(int64_t{rect.bottom} - rect.top));
  FillCurrentPath(*state.fill, state.fillRule, false);
  return 1;
}

void CPostScriptDevice::SetPixel(PointL point, const graphics::ColorSpec& color) {
  PSWriter* w = Writer();
  if (!w) return;
  SetPSMatrix(*this, nullptr);
  EmitFormat(*w, true, "%ld %ld m ", long(point.x), long(point.y));
  // A pixel is drawn as a line one unit long and one unit wide.
  EmitFormat(*w, true, "%ld %ld r ", 1L, 0L);
  graphics::CSolidLineFill line(color, 0);
  StrokeWithSimpleLine(line, false);
}

void CPostScriptDevice::DrawPixelRun(PointL from, PointL to, const graphics::ColorSpec& color) {
  PSWriter* w = Writer();
  if (!w) return;
  SetPSMatrix(*this, nullptr);
  // As a pixel is a line one pixel long, a run reaches one pixel past its last along the
  // way it runs most.
  int64_t dx = int64_t{to.x} - from.x;
  int64_t dy = int64_t{to.y} - from.y;
  // From x = 10 to 14 on one row dx grows from 4 to 5, and backwards from -4 to -5. If both ends
  // are the same pixel, dx becomes 1, which is the line SetPixel draws.
  if (std::llabs(dx) >= std::llabs(dy))
    dx += dx < 0 ? -1 : 1;
  else
    dy += dy < 0 ? -1 : 1;
  EmitFormat(*w, true, "%ld %ld m ", long(from.x), long(from.y));
  EmitFormat(*w, true, "%ld %ld r ", long(dx), long(dy));
  graphics::CSolidLineFill line(color, 0);
  StrokeWithSimpleLine(line, false);
}

// Makes the collection the clip, closing its groups whatever its flags say. m_state is pushed so
// that PopClip can bring it back in step with the interpreter; each successful push therefore
// needs one matching PopClip.
int16_t CPostScriptDevice::PushClip(graphics::PathCollection& clip,
                                    const graphics::DrawState& state) {
  PSWriter* w = Writer();
  if (!w || !ClipsToPaths()) return 0;
  SetPSMatrix(*this, nullptr);
  EmitCollection(*this, clip, true);
  EmitFormat(*w, true, "%ld clp ", long(state.fillRule));
  EmitString(*w, "n ", true, false);
  // Pushed after SetPSMatrix, so that the stored copy includes the matrix the path was written
  // under.
  PushPSGraphicsState(m_state);
  return 1;
}

int16_t CPostScriptDevice::PopClip() {
  PSWriter* w = Writer();
  if (!w || !ClipsToPaths()) return 0;
  // The interpreter's graphics state and m_state must go back together; otherwise later strokes
  // would skip attributes they need to write. The n then drops any path that came back with the
  // restored state.
  EmitString(*w, "gr ", true, false);
  PopPSGraphicsState(m_state);
  EmitString(*w, "n ", true, false);
  return 1;
}

}  // namespace printing
