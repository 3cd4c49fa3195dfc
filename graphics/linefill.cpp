/*
 * Keeps the dash tables, the line fills with their stream forms, and the stroking of paths with
 * them. ReadLineFill takes the leading code and lets the matching class read its body. A solid
 * line strokes through DrawDashedOutline; a wide line turns each path piece into points, has
 * CContextStroker make polygons of them and fills those through the context. A wide line owns its
 * paint, and one without a paint draws with the stock solid fill. Copying can lose the paint when
 * memory runs out, which is why copies are checked with PaintCopied.
 */
#include "graphics/linefill.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "foundation/alloc.h"
#include "geometry/flatten.h"
#include "geometry/pathops.h"
#include "graphics/attrpaint.h"
#include "graphics/rendercontext.h"
#include "graphics/softwareclipper.h"
#include "graphics/stockattributes.h"
#include "graphics/widestroke.h"

namespace graphics {

namespace {

// The rows differ in length and run together without a separator. GetDashPattern finds a row only
// by adding up kDashCounts, so a row added or resized here needs the same change there, or each
// later style reads the wrong lengths.
constexpr int32_t kDashLengths[] = {
    16, 4,                                                      // 1
    4,  4,                                                      // 2
    16, 4,  4,  4,                                              // 3
    16, 4,  4,  4,  4,  4,                                      // 4
    8,  4,                                                      // 5
    8,  4,  4,  4,                                              // 6
    8,  8,                                                      // 7
    16, 8,                                                      // 8
    24, 4,                                                      // 9
    24, 8,                                                      // 10
    32, 4,                                                      // 11
    32, 8,                                                      // 12
    32, 16,                                                     // 13
    16, 8,  4,  8,                                              // 14
    24, 4,  4,  4,                                              // 15
    32, 4,  4,  4,                                              // 16
    32, 4,  8,  4,                                              // 17
    32, 8,  8,  8,                                              // 18
    48, 8,  8,  8,                                              // 19
    16, 8,  4,  4,  4,  8,                                      // 20
    24, 4,  4,  4,  4,  4,                                      // 21
    24, 4,  8,  4,  8,  4,                                      // 22
    32, 8,  4,  4,  4,  8,                                      // 23
    32, 4,  8,  4,  8,  4,                                      // 24
    32, 8,  8,  8,  8,  8,                                      // 25
    32, 8,  12, 8,  12, 8,                                      // 26
    16, 4,  4,  4,  4,  4, 4,  4,                               // 27
    16, 8,  4,  4,  4,  4, 4,  8,                               // 28
    24, 4,  4,  4,  4,  4, 4,  4,                               // 29
    24, 4,  8,  4,  4,  4, 8,  4,                               // 30
    24, 4,  8,  4,  8,  4, 8,  4,                               // 31
    32, 4,  4,  4,  4,  4, 4,  4,                               // 32
    32, 8,  4,  4,  4,  4, 4,  8,                               // 33
    32, 4,  12, 4,  4,  4, 12, 4,                               // 34
    16, 4,  16, 4,  4,  4,                                      // 35
    4,  4,  8,  4,  16, 4,                                      // 36
    4,  4,  8,  4,  16, 4, 32, 4,                               // 37
    16, 4,  8,  4,  4,  4,                                      // 38
    32, 4,  16, 4,  8,  4, 4,  4,                               // 39
    4,  4,  16, 4,  16, 4, 4,  4,                               // 40
    4,  4,  8,  4,  16, 4, 8,  4,                               // 41
    4,  4,  8,  4,  4,  4, 12, 4, 4,  4,  8, 4,                 // 42
    4,  4,  8,  12, 12, 8, 8,  4, 16, 12, 4, 4, 12, 4, 24, 12,  // 43
};

// Entry k holds the number of lengths in the row of style k + 1.
constexpr uint8_t kDashCounts[kDashStyleCount] = {2, 2, 4, 6, 2, 4, 2, 2, 2, 2, 2, 2,  2, 4, 4,
                                                  4, 4, 4, 4, 6, 6, 6, 6, 6, 6, 6, 8,  8, 8, 8,
                                                  8, 8, 8, 8, 6, 6, 8, 6, 8, 8, 8, 12, 16};

}  // namespace

bool GetDashPattern(int32_t style, const int32_t*& lengths, uint16_t& count) {
  // Styles count from 1, so 0 has no pattern. On false both outputs are left as they were.
  if (style < 1 || style > kDashStyleCount) return false;
  uint32_t offset = 0;
  // Style 4 starts at 2 + 2 + 4 = 8 and has 6 lengths. The pointer handed out leads into the
  // constant table and must not be freed.
  for (int32_t i = 0; i < style - 1; ++i) offset += kDashCounts[i];
  lengths = kDashLengths + offset;
  count = kDashCounts[style - 1];
  return true;
}

int32_t ScaledDashLength(const int32_t* lengths, uint16_t index, int32_t dpi) {
  // The table is in units of 1/96 inch, so an unusable resolution leaves the lengths as they
  // stand.
  if (dpi <= 0) dpi = 96;
  // Rounds down: at 300 dpi a length of 16 becomes 50 and one of 4 becomes 12. The index is not
  // checked and must be below the count from GetDashPattern.
  const int32_t n = static_cast<int32_t>(int64_t{lengths[index]} * dpi / 96);
  // At a low resolution the division can give 0; at least 1 is kept so that no dash or gap
  // disappears.
  return n < 1 ? 1 : n;
}

// Base.

int16_t CLineFill::StrokePath(CRenderContext&, const geometry::Path&) const {
  return 1;
}

// Solid.

std::unique_ptr<CAttribute> CSolidLineFill::Clone() const {
  return CloneAs(*this);
}

bool CSolidLineFill::Equals(const CAttribute& other) const {
  if (!CLineFill::Equals(other)) return false;
  const auto& o = static_cast<const CSolidLineFill&>(other);
  return EqualColorSpecs(m_color, o.m_color) && m_dash == o.m_dash;
}

int16_t CSolidLineFill::SetForeColor(const ColorSpec& color) {
  m_color = color;
  return 1;
}
// The line has a single colour, so this replaces what SetForeColor set, and the other way round.
int16_t CSolidLineFill::SetBackColor(const ColorSpec& color) {
  m_color = color;
  return 1;
}

// The kind word has already been taken by ReadLineFill, so this starts at the colour, although
// Write begins with the kind.
int16_t CSolidLineFill::Read(foundation::ByteReader& in) {
  ReadColorSpec(in, m_color);
  m_dash = in.ReadI16();
  return in.Ok() ? 1 : 0;
}

int16_t CSolidLineFill::Write(foundation::ByteWriter& out) const {
  out.WriteU16(m_kind);
  WriteColorSpec(out, m_color);
  out.WriteI16(m_dash);
  return 1;
}

// Wide.

CWideLineFill::CWideLineFill(const CWideLineFill& other) : CLineFill(other) {
  *this = other;
}

// The paint is cloned, so the two lines never share one. An assignment can't report a failed
// clone: the other fields are copied and the paint is left null, which the callers below detect
// with PaintCopied.
CWideLineFill& CWideLineFill::operator=(const CWideLineFill& other) {
  if (this == &other) return *this;
  CLineFill::operator=(other);
  widthX = other.widthX;
  widthY = other.widthY;
  nibAngle = other.nibAngle;
  dashStyle = other.dashStyle;
  flags = other.flags;
  m_paint = other.m_paint ? CloneOf(*other.m_paint) : nullptr;
  return *this;
}

std::unique_ptr<CAttribute> CWideLineFill::Clone() const {
  std::unique_ptr<CAttribute> copy = CloneAs(*this);
  // Without this check a copy that lost its paint would pass for a line in the stock colour.
  if (!copy || !static_cast<const CWideLineFill&>(*copy).PaintCopied(*this)) return nullptr;
  return copy;
}

bool CWideLineFill::Equals(const CAttribute& other) const {
  if (!CLineFill::Equals(other)) return false;
  const auto& o = static_cast<const CWideLineFill&>(other);
  // Bit 7 (which of stroke and fill goes first) does not make two pens differ.
  if (widthX != o.widthX || widthY != o.widthY || nibAngle != o.nibAngle ||
      dashStyle != o.dashStyle || (flags & 0x7F) != (o.flags & 0x7F)) {
    return false;
  }
  if (!m_paint) return !o.m_paint;
  const CInteriorFill* theirs = o.m_paint ? o.m_paint.get() : StockSolidFill();
  return theirs && m_paint->Equals(*theirs);
}

const ColorSpec* CWideLineFill::GetForeColor() const {
  // Without a paint of its own the line paints with the stock solid fill: its colour is the
  // answer (black before the engine has its stock attributes).
  const CInteriorFill* paint = m_paint ? m_paint.get() : StockSolidFill();
  if (paint) return paint->GetForeColor();
  // Static, because the caller gets a pointer that has to stay valid after the return.
  static const ColorSpec s_black = MakeRgbColor(0, 0, 0);
  return &s_black;
}

const ColorSpec* CWideLineFill::GetBackColor() const {
  if (m_paint) return m_paint->GetBackColor();
  return GetForeColor();
}

// Without a paint of its own the line returns 0 and changes nothing; the stock fill it draws with
// is shared and must not be recoloured.
int16_t CWideLineFill::SetForeColor(const ColorSpec& color) {
  return m_paint ? m_paint->SetForeColor(color) : 0;
}
int16_t CWideLineFill::SetBackColor(const ColorSpec& color) {
  return m_paint ? m_paint->SetBackColor(color) : 0;
}

namespace {
// A paint of kind 0 (symbol tiles) is written outside the line fill's body.
bool WritesPaint(const CInteriorFill* paint) {
  return paint && paint->Kind() != FILLKIND_SYMBOL;
}
}  // namespace

uint32_t CWideLineFill::GetStreamSize() const {
  // The 17 bytes are the kind word, the paint word, two 4-byte widths, two words for angle and
  // dash style, and the flag byte: 2 + 2 + 8 + 4 + 1. The paint test has to be the same as in
  // Write, or size and content part ways.
  return 17 + (WritesPaint(m_paint.get()) ? m_paint->GetStreamSize() : 0);
}

int16_t CWideLineFill::Write(foundation::ByteWriter& out) const {
  out.WriteU16(m_kind);
  // The word tells Read whether a paint follows: 0 for yes, 1 for no. A symbol paint is announced
  // as 1 as well, so Read alone does not bring it back.
  if (WritesPaint(m_paint.get())) {
    out.WriteU16(0);
    m_paint->Write(out);
  } else {
    out.WriteU16(1);
  }
  out.WriteI32(widthX);
  out.WriteI32(widthY);
  out.WriteI16(nibAngle);
  out.WriteI16(dashStyle);
  out.WriteU8(flags);
  return 1;
}

// The part common to both stream forms. One check at the end is enough to notice a record that
// broke off anywhere before it.
int16_t CWideLineFill::ReadFields(foundation::ByteReader& in) {
  widthX = in.ReadI32();
  widthY = in.ReadI32();
  nibAngle = in.ReadI16();
  dashStyle = in.ReadI16();
  flags = in.ReadU8();
  return in.Ok() ? 1 : 0;
}

int16_t CWideLineFill::Read(foundation::ByteReader& in) {
  // The old paint goes first, so that reading a record without one does not leave the earlier
  // paint in place.
  m_paint.reset();
  const uint16_t word = in.ReadU16();
  if (!in.Ok()) return 0;
  if (word == 0) {
    m_paint = ReadInteriorFill(in);
    if (!m_paint) return 0;
  }
  return ReadFields(in);
}

// This form has no paint word: the paint follows the code directly and must be present.
int16_t CWideLineFill::ReadOldForm(foundation::ByteReader& in) {
  m_paint = ReadInteriorFill(in);
  if (!m_paint) return 0;
  return ReadFields(in);
}

// On false the destination has already taken the other fields and only lacks its paint, so it
// should not be used as a copy.
bool CopyAttributeRecord(const CWideLineFill& source, CWideLineFill& destination) {
  destination = source;
  return destination.PaintCopied(source);
}

// Invisible.

std::unique_ptr<CAttribute> CInvisibleLineFill::Clone() const {
  return CloneAs(*this);
}

int16_t CInvisibleLineFill::Read(foundation::ByteReader& in) {
  m_extra = in.ReadU16();
  return in.Ok() ? 1 : 0;
}

int16_t CInvisibleLineFill::Write(foundation::ByteWriter& out) const {
  // With nothing extra to keep, a single code word is enough; ReadLineFill makes the fill from
  // that code without calling Read.
  if (m_extra == 0) {
    out.WriteU16(kLineCodeShortInvisible);
    return 1;
  }
  out.WriteU16(m_kind);
  out.WriteU16(m_extra);
  return 1;
}

std::unique_ptr<CWideLineFill> NewDefaultWeightedLine() {
  auto line = foundation::TryNew<CWideLineFill>();
  if (!line) return nullptr;
  // The line gets its own copy of the stock paint, which lets SetForeColor work on it later.
  // Before the stock attributes exist it is returned without a paint, and that is no failure.
  if (const CInteriorFill* stock = StockSolidFill()) {
    std::unique_ptr<CAttribute> paint = stock->Clone();
    if (!paint) return nullptr;
    line->SetPaint(std::unique_ptr<CInteriorFill>(static_cast<CInteriorFill*>(paint.release())));
  }
  line->widthX = 1;
  line->widthY = 5;
  line->nibAngle = 0;
  line->dashStyle = 0;
  line->flags = 1;  // cap 1, join 0
  return line;
}

std::unique_ptr<CLineFill> ReadLineFill(foundation::ByteReader& in) {
  const uint16_t code = in.ReadU16();
  if (!in.Ok()) return nullptr;
  switch (code) {
    case kLineCodeShortInvisible:
      return foundation::TryNew<CInvisibleLineFill>();
    case LINEFILL_NONE:
    case LINEFILL_SOLID:
    case LINEFILL_WIDE: {
      std::unique_ptr<CLineFill> fill;
      if (code == LINEFILL_NONE) fill = foundation::TryNew<CInvisibleLineFill>();
      if (code == LINEFILL_SOLID) fill = foundation::TryNew<CSolidLineFill>();
      if (code == LINEFILL_WIDE) fill = foundation::TryNew<CWideLineFill>();
      // Leaving the switch by break leads to in.Fail(), so an unknown code, a short body and a
      // failed allocation in these cases all end as null with the reader failed.
      if (!fill || !fill->Read(in)) break;
      return fill;
    }
    case kLineCodeOldWide: {
      std::unique_ptr<CWideLineFill> wide = foundation::TryNew<CWideLineFill>();
      // Needs the concrete type, as ReadOldForm is called on the wide line itself and not through
      // Read.
      if (!wide || !wide->ReadOldForm(in)) break;
      return wide;
    }
    default:
      break;
  }
  in.Fail();
  return nullptr;
}

// Stroking by the line fills themselves.

int16_t CSolidLineFill::StrokePath(CRenderContext& ctx, const geometry::Path& path) const {
  return DrawDashedOutline(ctx, path, *this);
}

namespace {

// The stroker of a render context: each polygon filled through the context with its current
// interior fill, then the abort callback asked. With a visible area, a polygon whose points
// all lie beside it is not filled: it paints no pixel there (a dash of a wide line under a
// squeezed view is kept by the reach of its caps and joins, yet lies far from the area).
class CContextStroker : public CWideStroker {
 public:
  CContextStroker(CRenderContext& ctx, const CWideLineFill& line, bool output)
      : CWideStroker(line, output), m_ctx(ctx) {}

  // Must be called before the first piece is stroked. The base class gets the area for walking
  // dashes; the copy kept here serves the test of finished polygons.
  void ShowOnly(const geometry::BoundsL& area) {
    SetVisibleArea(area);
    m_shown = area;
    m_hasShown = true;
  }

 protected:
  int16_t EmitPolygon(const geometry::PointL* points, uint16_t count) override {
    geometry::BoundsL bounds = geometry::kEmptyBounds;
    // Bounds are worked out only when there is an area to compare them with; otherwise each
    // polygon is drawn.
    if (m_hasShown) geometry::ExtendBoundsByPoints(bounds, points, count);
    if ((!m_hasShown || geometry::RectsOverlap(bounds, m_shown)) &&
        !m_ctx.DrawPolyline(points, count, true)) {
      return 0;
    }
    // Asked for skipped polygons too, so that a long stroke outside the visible area can still be
    // stopped. A 0 from the callback or from the drawing ends the stroke.
    const CRenderContext::AbortCallback abort = m_ctx.GetAbortCallback();
    return abort ? abort(&m_ctx) : 1;
  }

 private:
  CRenderContext& m_ctx;
  geometry::BoundsL m_shown = geometry::kEmptyBounds;
  bool m_hasShown = false;
};

// Polylines and rectangles have straight edges only and go to the stroker as corner points; other
// kinds go as Bezier points.
bool IsCurvedPiece(const geometry::PathPiece& piece) {
  return piece.kind != geometry::PIECE_POLYLINE && piece.kind != geometry::PIECE_RECT;
}

}  // namespace

int16_t CWideLineFill::StrokePath(CRenderContext& ctx, const geometry::Path& path) const {
  // While bounds are gathered nothing is painted, so no device is needed and the stroker is made
  // with its output off.
  const bool gather = (ctx.GetFlags() & RCFLAG_GATHER_BOUNDS) != 0;
  if (!gather && !ctx.Device()) return 1;
  CContextStroker stroker(ctx, *this, !gather);
  // A stroker that could not be set up is a failure when painting; the missing device above is
  // not.
  if (!gather && !stroker.Ready()) return 0;
  // Dashes are walked only where the context's clip and the device's own both show.
  if (!gather) stroker.ShowOnly(PaintLimits(ctx, *ctx.Device()));
  // The software clipper fills the polygons with their points merged, the same outlines;
  // devices that record what they are handed (a metafile) get them as the stroker made them.
  if (!gather && ctx.SoftwareClipper() && !HasDevCap(ctx.Device()->m_caps, DEVCAPS_METAFILE)) {
    stroker.MergePoints(true);
  }

  // The stroke's polygons overlap at joins and dashes: the winding rule leaves no holes.
  const CInteriorFill* paint = m_paint ? m_paint.get() : StockSolidFill();
  std::unique_ptr<CInteriorFill> windingPaint;
  // Stands ready as the fallback: if a hatch or other paint can't be cloned, the stroke is still
  // filled in the paint's foreground colour.
  const CSolidFill solid(paint ? *paint->GetForeColor() : *GetForeColor(), FILLRULE_WINDING);
  const CInteriorFill* fill = &solid;
  if (paint && paint->Kind() != FILLKIND_SOLID) {
    // The rule is changed on a copy, since the paint belongs to this line or is the shared stock
    // fill and must keep its own.
    windingPaint = CloneOf(*paint);
    if (windingPaint) {
      windingPaint->SetFillRule(FILLRULE_WINDING);
      fill = windingPaint.get();
    }
  }
  CRenderContext::AttributeSaver saver(ctx);
  // The polygons are filled areas, so they should get no outline, and with ends or a line style
  // still set each of them could be decorated in turn. The saver comes after the fills above and
  // is thus destroyed before them.
  ctx.SetLineFill(StockInvisibleLine() ? StockInvisibleLine() : StockBlackLine(), false);
  ctx.SetLineEnds(nullptr, false);
  ctx.SetLineStyle(nullptr, false);
  ctx.SetInteriorFill(fill, false);
  // The stroker's polygons are drawn with the device-coordinate flag set, so the context must not
  // transform them again.
  CContextFlagsScope flags(ctx, RCFLAG_DEVICE_COORDS);

  geometry::BoundsL bounds = geometry::kEmptyBounds;
  int16_t result = 1;
  for (uint16_t i = 0; i < path.count() && result; ++i) {
    const geometry::PathPiece* piece = path.piece(i);
    if (!piece) continue;
    const bool curved = IsCurvedPiece(*piece);
    geometry::PointList points;
    // The points differ in meaning between the two calls, which is why curved is passed on to
    // StrokePiece with them.
    const bool made = curved ? geometry::AppendPathPieceBeziers(points, *piece)
                             : geometry::AppendFlattenedPathPiece(points, *piece);
    if (!made) {
      result = 0;
      break;
    }
    const bool closed = geometry::IsClosedPiece(*piece);
    // A closed outline must end where it began for its last edge to be stroked: A, B, C becomes A,
    // B, C, A. A list that already returns to its first point is left alone, as a repeated point
    // would add an edge of no length.
    if (closed && points.count >= 3 && !(points[points.count - 1] == points[0]) &&
        !geometry::CPointList::AppendPoint(points, points[0])) {
      result = 0;
      break;
    }
    // A single point has no direction to stroke along; the piece is skipped and the rest of the
    // path goes on.
    if (points.count < 2) continue;
    result = stroker.StrokePiece(points.points, points.count, curved, closed);
    // Each piece is joined into bounds here, so the total covers the whole path and not just the
    // last piece.
    geometry::UnionBounds(bounds, stroker.Bounds(), bounds);
  }
  // An empty rectangle means that nothing was stroked and must not be added. The device-coordinate
  // flag set for the polygons is cleared before the bounds are handed over.
  if (gather && !geometry::IsRectEmptyL(bounds)) {
    flags.Set(0, RCFLAG_DEVICE_COORDS);
    ctx.AddBounds(bounds);
  }
  return result;
}

}  // namespace graphics
