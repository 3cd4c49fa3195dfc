/*
 * Stores the two ends of a path in a stream, sizes them from the path's line fill and draws them.
 * DrawEnds calls DrawLineEndShape for each end, which picks polygons from the unit box, gets their
 * size from LineEndUnitFor and their place from BuildLineEndMatrix, and draws them under that
 * matrix with the outline and fill held by CLineEndPaint. Apart from the drawing,
 * LineEndShortening tells how far a wide stroke has to draw back behind its arrowheads, and
 * ShortenStraightStroke applies those distances to a straight one.
 */
#include "graphics/lineends.h"

#include <cmath>
#include <cstdlib>

#include "foundation/alloc.h"
#include "geometry/fixedtrig.h"
#include "geometry/matrix.h"
#include "graphics/attrpaint.h"
#include "graphics/linefill.h"
#include "graphics/rendercontext.h"
#include "graphics/stockattributes.h"

namespace graphics {

using geometry::AffineMatrix;
using geometry::PointL;

// The order of the writes is the stream layout: six words, two single bytes, one word.
// ReadLineEndRecord has to change in step with it.
void WriteLineEndRecord(foundation::ByteWriter& out, const LineEndRecord& r) {
  out.WriteU16(r.shape);
  out.WriteI16(r.lengthScale);
  out.WriteI16(r.widthScale);
  out.WriteI16(r.xOffset);
  out.WriteI16(r.yOffset);
  out.WriteI16(r.rotation);
  out.WriteU8(r.flags);
  out.WriteU8(r.pad);
  out.WriteI16(r.useLineFill);
}

// Nothing is checked here; the caller asks in.Ok() once after its last read, and until then the
// fields of a short record can't be relied on.
void ReadLineEndRecord(foundation::ByteReader& in, LineEndRecord& r) {
  r.shape = in.ReadU16();
  r.lengthScale = in.ReadI16();
  r.widthScale = in.ReadI16();
  r.xOffset = in.ReadI16();
  r.yOffset = in.ReadI16();
  r.rotation = in.ReadI16();
  r.flags = in.ReadU8();
  r.pad = in.ReadU8();
  r.useLineFill = in.ReadI16();
}

std::unique_ptr<CAttribute> CNoLineEnds::Clone() const {
  return CloneAs(*this);
}

CShapeLineEnds::CShapeLineEnds(uint16_t startShape, uint16_t endShape) : CLineEnds(LINEENDS_SHAPE) {
  start.shape = startShape;
  end.shape = endShape;
}

std::unique_ptr<CAttribute> CShapeLineEnds::Clone() const {
  return CloneAs(*this);
}

bool CShapeLineEnds::Equals(const CAttribute& other) const {
  // The cast below relies on this comparison to have turned away attributes of another kind.
  if (!CLineEnds::Equals(other)) return false;
  const auto& o = static_cast<const CShapeLineEnds&>(other);
  return start == o.start && end == o.end;
}

// Writes 2 + 16 + 16 + 2 + 2 = 38 bytes, the figure GetStreamSize gives. ReadLineEnds takes the
// leading kind word itself, so Read starts at the first record.
int16_t CShapeLineEnds::Write(foundation::ByteWriter& out) const {
  out.WriteU16(m_kind);
  WriteLineEndRecord(out, start);
  WriteLineEndRecord(out, end);
  out.WriteI16(baseSize);
  out.WriteI16(sizeFactor);
  return 1;
}

int16_t CShapeLineEnds::Read(foundation::ByteReader& in) {
  ReadLineEndRecord(in, start);
  ReadLineEndRecord(in, end);
  baseSize = in.ReadI16();
  sizeFactor = in.ReadI16();
  return in.Ok() ? 1 : 0;
}

double LineEndWidthFor(int16_t baseSize, int16_t sizeFactor, const CLineFill* line) {
  if (!line) return 0;
  if (line->Kind() == LINEFILL_WIDE) {
    // For a nib 100 by 500 at angle 0 the cosine term alone counts and K is 100; at 900 (90
    // degrees) the sine term gives 500. The products are 64 bits wide because a width of 131072
    // times 16384 already passes 32.
    const auto& wide = static_cast<const CWideLineFill&>(*line);
    // cos and sin in fixed point (16384 = 1.0). The magnitudes: a nib turned by half a
    // turn (or mirrored) is the same nib and must not turn the shapes round or cancel out.
    const int64_t k = std::llabs(int64_t{wide.widthX} * geometry::FixedCos(wide.nibAngle)) +
                      std::llabs(int64_t{wide.widthY} * geometry::FixedSin(wide.nibAngle));
    return static_cast<double>(k) / geometry::kFixedOne;
  }
  if (line->Kind() == LINEFILL_SOLID) {
    // A factor of 0 can't be divided by, and the automatic size is a marker, not a length. The
    // default sizes give 3175 / 4 = 793.75.
    if (sizeFactor == 0 || baseSize == kAutoLineEndSize) return 0;
    return static_cast<double>(baseSize) / sizeFactor;
  }
  return 0;
}

double LineEndUnitFor(int16_t baseSize, int16_t sizeFactor, const CLineFill* line) {
  if (baseSize == kAutoLineEndSize) {
    if (!line || line->Kind() == LINEFILL_NONE) return 0;
    // A wide line with K = 1000 gives (2000 + 2381) / 200 = 21.905. For a thin line K is 0 and
    // 2381 / 200 = 11.905 remains.
    return (2.0 * LineEndWidthFor(baseSize, sizeFactor, line) + kAutoLineEndExtra) / 200;
  }
  // The factor would cancel out here, so the base size is used directly: 3175 / 200 = 15.875. A
  // factor of 0 still gives 0, as it does for a wide line.
  if (line && line->Kind() == LINEFILL_SOLID) {
    return sizeFactor == 0 ? 0 : static_cast<double>(baseSize) / 200;
  }
  return LineEndWidthFor(baseSize, sizeFactor, line) * sizeFactor / 200;
}

namespace {

double EndShortening(const LineEndRecord& record, int mode, double width) {
  if (record.shape < 1 || record.shape > 6 || record.lengthScale == 0) return 0;
  switch (mode) {
    case 1:
      return 0.25 * width;
    case 2: {
      // The sine of the arrowhead's half angle; 1/8192 makes it twice the sine.
      const int16_t a =
          geometry::VectorAngle(2 * int32_t{record.lengthScale}, int32_t{record.widthScale}, 1, 1);
      // Length and width scales of 100 give the vector (200, 100), whose angle has a sine of about
      // 0.447. Dividing by 8192 makes that about 0.894, so the stroke loses about 1.12 times its
      // width.
      const double sine = std::fabs(static_cast<double>(geometry::FixedSin(a))) / 8192;
      // A head with no opening angle has a sine of 0, and the division would have no finite
      // result.
      return sine > 0 ? width / sine : 0;
    }
    default:
      return 0.5 * width;
  }
}

}  // namespace

StrokeShortening LineEndShortening(const LineEndRecord& start, const LineEndRecord& end,
                                   int16_t baseSize, int16_t sizeFactor, const CLineFill* line) {
  StrokeShortening s;
  if (!line || line->Kind() != LINEFILL_WIDE) return s;
  const double width = LineEndWidthFor(baseSize, sizeFactor, line);
  // Each record holds room for both modes but only its own side's bits are read. A pad of 0x11
  // means mode 1 in the start record and mode 2 in the end record.
  s.start = EndShortening(start, start.pad & 7, width);
  s.end = EndShortening(end, (end.pad >> 3) & 7, width);
  s.any = s.start != 0 || s.end != 0;
  return s;
}

void ShortenStraightStroke(PointL& start, PointL& end, const StrokeShortening& shortening) {
  if (!shortening.any) return;
  // Widened before subtracting, since two 32-bit coordinates can lie further apart than 32 bits
  // can hold.
  const int64_t dx = int64_t{end.x} - start.x;
  const int64_t dy = int64_t{end.y} - start.y;
  // A stroke of no length has no direction, and the divisions by length below would fail.
  if (dx == 0 && dy == 0) return;
  // A negative distance would lengthen the stroke, so it counts as 0.
  double ds = std::max(0.0, shortening.start);
  double de = std::max(0.0, shortening.end);
  if (!std::isfinite(ds) || !std::isfinite(de)) return;
  const double length = std::hypot(static_cast<double>(dx), static_cast<double>(dy));
  if (ds + de > length) {
    // Distances of 90 and 60 on a stroke 100 long are scaled by 100 / 150 to 60 and 40, so both
    // ends land 60 from the start and do not cross.
    const double f = length / (ds + de);
    ds *= f;
    de *= f;
  }
  // The exact direction: a direction rounded to a tenth of a degree would bend a long
  // stroke off its line by the shortened distance times that error.
  const double ux = static_cast<double>(dx) / length;
  const double uy = static_cast<double>(dy) / length;
  const auto move = [](int32_t v, double by) {
    return geometry::ClampToLong(static_cast<int64_t>(std::llround(v + by)));
  };
  start = {move(start.x, ds * ux), move(start.y, ds * uy)};
  end = {move(end.x, -de * ux), move(end.y, -de * uy)};
}

std::unique_ptr<CLineEnds> ReadLineEnds(foundation::ByteReader& in) {
  const uint16_t kind = in.ReadU16();
  if (!in.Ok()) return nullptr;
  if (kind == LINEENDS_NONE) return foundation::TryNew<CNoLineEnds>();
  if (kind == LINEENDS_SHAPE) {
    // The two zeros are only placeholders, as Read overwrites both records.
    std::unique_ptr<CLineEnds> ends = foundation::TryNew<CShapeLineEnds>(0, 0);
    if (ends && ends->Read(in)) return ends;
  }
  // An unknown kind, a short body and a failed allocation of shape ends all leave the reader
  // failed, so the caller can't go on reading from a wrong position.
  in.Fail();
  return nullptr;
}

// Drawing the ends.

namespace {

// points refers to one of the constant tables below and is not owned.
struct ShapePolygon {
  const PointL* points;
  uint16_t count;
  bool closed;
};

// The tip is at the origin and the barbs lie behind it at x = -200. The fourth point pulls the
// back edge in to -100, which is all that sets this head apart from kArrow.
constexpr PointL kBarbed[] = {{-200, -100}, {0, 0}, {-200, 100}, {-100, 0}};
constexpr PointL kArrow[] = {{-200, -100}, {0, 0}, {-200, 100}};
constexpr PointL kBar[] = {{0, -100}, {0, 100}};
// The bar of a wide line's arrowheads and bars stands forward of the tip.
constexpr PointL kForwardBar[] = {{50, -100}, {50, 100}};
// Slash, square and triangle are laid round the end point, not behind it as the arrowheads are.
constexpr PointL kSlash[] = {{-100, -100}, {100, 100}};
constexpr PointL kSquare[] = {{-100, -100}, {100, -100}, {100, 100}, {-100, 100}};
constexpr PointL kTriangle[] = {{0, -100}, {100, 100}, {-100, 100}};

// The polygons of a built-in shape; a circle is reported through circle.
uint16_t ShapePolygons(uint16_t shape, bool wide, ShapePolygon* out, bool& circle) {
  // out must have room for two polygons. A return of 0 with circle false means that nothing is to
  // be drawn, which covers shape 0 and unknown numbers.
  circle = false;
  const PointL* bar = wide ? kForwardBar : kBar;
  switch (shape) {
    case 1:
      out[0] = {kBarbed, 4, true};
      return 1;
    case 2:
      out[0] = {kArrow, 3, true};
      return 1;
    case 3:
      out[0] = {kArrow, 3, false};
      return 1;
    case 4:
      out[0] = {kBarbed, 4, true};
      out[1] = {bar, 2, false};
      return 2;
    case 5:
      out[0] = {kArrow, 3, true};
      out[1] = {bar, 2, false};
      return 2;
    case 6:
      out[0] = {kArrow, 3, false};
      out[1] = {bar, 2, false};
      return 2;
    case 7:
      out[0] = {bar, 2, false};
      return 1;
    case 8:
      out[0] = {kSlash, 2, false};
      return 1;
    // The numbers of a pair share one outline; DrawLineEndShape leaves 9, 11 and 13 hollow.
    case 9:
    case 10:
      out[0] = {kSquare, 4, true};
      return 1;
    case 11:
    case 12:
      circle = true;
      return 0;
    case 13:
    case 14:
      out[0] = {kTriangle, 3, true};
      return 1;
    default:
      return 0;
  }
}

}  // namespace

int16_t CShapeLineEnds::DrawEnds(CRenderContext& ctx, const LineEndPlacement& placement,
                                 const CLineFill* line) const {
  CRenderContext::AttributeSaver saver(ctx);
  // The shapes get no ends of their own.
  ctx.SetLineEnds(StockNoLineEnds(), false);
  int16_t result = 1;
  // Because -1 marks a missing direction, a true direction of -1 has to come in as 3599, which
  // BuildLineEndMatrix turns into the same angle.
  if (start.shape != 0 && placement.startAngle != kNoDirection) {
    result = DrawLineEndShape(ctx, start, placement.start, placement.startAngle, false, line,
                              baseSize, sizeFactor);
  }
  // A 0 from the start shape means that drawing was stopped, so the end shape is skipped and the 0
  // returned.
  if (result && end.shape != 0 && placement.endAngle != kNoDirection) {
    result = DrawLineEndShape(ctx, end, placement.end, placement.endAngle, true, line, baseSize,
                              sizeFactor);
  }
  return result;
}

CLineEndPaint::CLineEndPaint(const LineEndRecord& record, const CLineFill* line, bool hollow) {
  if (record.useLineFill == 1 && line) m_outline = CloneOf(*line);
  m_useFill = StockSolidFill();
  // Hollow is tested before the line's own paint and so wins over it; the outline chosen above
  // still applies.
  if (hollow) {
    m_useFill = StockInvisibleFill();
  } else if (record.useLineFill == 1 && line) {
    if (line->Kind() == LINEFILL_SOLID) {
      m_fill = foundation::TryNew<CSolidFill>(*line->GetForeColor(), FILLRULE_ALTERNATE);
    } else if (line->Kind() == LINEFILL_WIDE) {
      const CInteriorFill* wide = static_cast<const CWideLineFill*>(line)->Paint();
      m_fill = wide ? CloneOf(*wide) : (StockSolidFill() ? CloneOf(*StockSolidFill()) : nullptr);
    } else {
      m_useFill = StockInvisibleFill();
    }
    // If the fill could not be made, m_useFill keeps the stock solid fill set at the top.
    // Otherwise it points into this object, which must outlive its use.
    if (m_fill) m_useFill = m_fill.get();
  }
}

// Defined here because the header only declares the two fill classes, and deleting them needs
// their full definitions.
CLineEndPaint::~CLineEndPaint() = default;

const CLineFill* CLineEndPaint::Line() const {
  return m_outline ? m_outline.get() : StockBlackLine();
}

bool BuildLineEndMatrix(const LineEndRecord& record, PointL at, int16_t angle, bool isEnd, double d,
                        AffineMatrix& out) {
  // A negative unit (a damaged size) would turn the shape round onto the line.
  if (!(d > 0) || !std::isfinite(d)) return false;
  AffineMatrix m = geometry::kIdentityMatrix;
  if (!(record.flags & ENDFLAG_KEEP_Y)) m.m22 = -1;
  if (record.flags & ENDFLAG_MIRROR_ALONG) m.m11 = -1;
  // The scales are percentages: a unit of 20 with a length scale of 100 gives sx = 20 and a box
  // 200 * 20 = 4000 long.
  const double sx = record.lengthScale * d / 100;
  const double sy = record.widthScale * d / 100;
  geometry::ScaleMatrixAbout({0, 0}, sx, sy, m);
  const double boxW = 200 * sx;
  const double boxH = 200 * sy;
  const double yOffset = boxH * record.yOffset / 100;
  // Offsets are percentages of the scaled box, so 10 shifts a box of 4000 by 400. They are added
  // before the turn and therefore run along and across the line, not along the page axes.
  m.dx += at.x + boxW * record.xOffset / 100;
  // Where the two ends point in opposite directions, the opposite signs bring equal offsets out on
  // the same side of the line.
  m.dy += at.y + (isEnd ? -yOffset : yOffset);
  // Brings the angle within half a turn either way: 2700 becomes -900.
  int32_t a = angle % 3600;
  if (a > 1800) a -= 3600;
  if (a < -1800) a += 3600;
  geometry::RotateMatrixAbout({static_cast<double>(at.x), static_cast<double>(at.y)},
                              a * geometry::kRadiansPerTenth, m);
  // Finds where the shape's origin has ended up after offset and turn, so that the record's own
  // rotation spins the shape about that point and not about the end of the path.
  geometry::PointD origin = {0, 0};
  geometry::TransformDoublePoints(&origin, 1, m);
  geometry::RotateMatrixAbout(origin, record.rotation * geometry::kRadiansPerTenth, m);
  out = m;
  return true;
}

int16_t DrawLineEndShape(CRenderContext& ctx, const LineEndRecord& record, PointL at, int16_t angle,
                         bool isEnd, const CLineFill* line, int16_t baseSize, int16_t sizeFactor) {
  ShapePolygon polygons[2];
  bool circle = false;
  const bool wide = line && line->Kind() == LINEFILL_WIDE;
  const uint16_t count = ShapePolygons(record.shape, wide, polygons, circle);
  // A shape without geometry is no failure: 0 would make DrawEnds stop.
  if (count == 0 && !circle) return 1;
  AffineMatrix m;
  if (!BuildLineEndMatrix(record, at, angle, isEnd, LineEndUnitFor(baseSize, sizeFactor, line),
                          m)) {
    return 1;
  }

  CLineEndPaint paint(record, line, record.shape == 9 || record.shape == 11 || record.shape == 13);
  const CLineFill* useLine = paint.Line();
  const CInteriorFill* useFill = paint.Fill();

  // Declared after paint, so it is destroyed first, while the fills given to the context still
  // exist.
  CRenderContext::AttributeSaver saver(ctx);
  ctx.SetLineFill(useLine, false);
  ctx.SetInteriorFill(useFill, false);
  // The shape is drawn in the end's own frame, not in device units.
  CContextFlagsScope flags(ctx, 0, RCFLAG_DEVICE_COORDS);
  int16_t result = 1;
  // The pop belongs inside this test, since only a push that worked may be undone.
  if (ctx.PushTransform(m)) {
    for (uint16_t i = 0; i < count && result; ++i) {
      result = ctx.DrawPolyline(polygons[i].points, polygons[i].count, polygons[i].closed);
    }
    if (circle && result) result = ctx.DrawEllipse({-100, -100, 100, 100});
    ctx.PopTransform();
  }
  return result;
}

}  // namespace graphics
