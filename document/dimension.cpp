/*
 * Measures the distance between two anchor points and draws it as lines with a label. Enumerate
 * and CalcBounds push the symbol's transform and compare the resulting matrix with the one last
 * used; when it differs, or a recompute is already due, RecomputeDimension lays out the lines and
 * renews the label's value. The results are cached in mutable members, already mapped through that
 * matrix, so the content is drawn with the object transforms swapped out of the context. While a
 * recompute is due, the point getters map the stored points instead of reading the cache.
 */
#include "document/dimension.h"

#include <algorithm>
#include <cmath>

#include "document/dimensionunits.h"
#include "document/elementattributes.h"
#include "document/groupsymbol.h"
#include "document/lineshape.h"
#include "document/metafilesymbol.h"
#include "document/symbolclasses.h"
#include "document/textsymbol.h"
#include "foundation/alloc.h"
#include "foundation/unitformat.h"
#include "geometry/fixedtrig.h"
#include "graphics/rendercontext.h"
#include "graphics/stockattributes.h"

namespace document {

using geometry::AffineMatrix;
using geometry::BoundsL;
using geometry::PointL;

namespace {

// Rounds halves away from zero (2.5 to 3, -2.5 to -3) and answers 0 for a NaN. The range leaves
// out INT32_MIN, so that a result can be negated without overflow.
int32_t Clamp(double v) {
  if (!(v == v)) return 0;
  const double r = v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5);
  return static_cast<int32_t>(std::clamp(r, -2147483647.0, 2147483647.0));
}
int32_t Clamp64(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, -2147483647, 2147483647));
}

PointL Map(const AffineMatrix& m, PointL p) {
  return {Clamp(m.m11 * p.x + m.m21 * p.y + m.dx), Clamp(m.m12 * p.x + m.m22 * p.y + m.dy)};
}

bool SameMatrix(const AffineMatrix& a, const AffineMatrix& b) {
  return a.m11 == b.m11 && a.m12 == b.m12 && a.m21 == b.m21 && a.m22 == b.m22 && a.dx == b.dx &&
         a.dy == b.dy;
}

// Upside down: the text reads from right to left.
bool Flipped(int16_t angle) {
  // In tenths of a degree. 900 still counts as upright while 2700 does not, so of the two plumb
  // directions just one is flipped.
  return angle > 900 && angle <= 2700;
}

}  // namespace

// The base.

CDimensionBase::CDimensionBase(int16_t kind)
    : CAttributedSymbol(SYMTYPE_DIMENSION), m_dimKind(kind) {}

CDimensionBase::CDimensionBase(const CDimensionBase& source)
    : CAttributedSymbol(source),
      m_dimKind(source.m_dimKind),
      m_recompute(source.m_recompute),
      m_placement(source.m_placement) {}

int16_t CDimensionBase::RecomputeDimension() const {
  m_recompute = 0;
  return 1;
}

// False for a matrix with infinite or NaN entries, and the callers then draw nothing. A NaN would
// also never compare equal, and so force a new layout on each walk.
bool CDimensionBase::TakePlacement(graphics::CRenderContext& ctx) const {
  const AffineMatrix& now = ctx.Transform().ObjectToWorld();
  if (!geometry::IsFiniteMatrix(now)) return false;
  if (!SameMatrix(now, m_placement)) {
    m_placement = now;
    m_recompute = 1;
  }
  return true;
}

int16_t CDimensionBase::Enumerate(graphics::CRenderContext& ctx, uint32_t flags) const {
  // A symbol that is hidden or cannot be placed answers 1, so that the walk goes on to the next
  // one.
  if (!IsShown() && !(flags & WALK_HIDDEN)) return 1;
  if (!geometry::IsFiniteMatrix(GetTransform().matrix)) return 1;
  if (!ctx.PushTransformRecord(GetTransform())) return 1;
  int16_t result = 1;
  if (TakePlacement(ctx)) {
    // The layout is already in mapped coordinates, so the object transforms leave the context
    // here; drawing with them would apply the matrix twice. The second swap puts them back, after
    // the attribute scope has closed and before PopTransform takes off the pushed one.
    ctx.SwapObjectTransforms(m_parked);
    if (m_recompute) RecomputeDimension();
    {
      CElementAttributeScope attributes(ctx, flags, AttributeWord(), *this);
      result = DrawContent(ctx, attributes.ContentFlags());
    }
    ctx.SwapObjectTransforms(m_parked);
  }
  ctx.PopTransform();
  return result;
}

void CDimensionBase::CalcBounds(graphics::CRenderContext& ctx, BoundsL& out, int16_t kind,
                                uint32_t flags) const {
  // The same steps as Enumerate, without the test for hidden symbols; out stays empty when the
  // symbol cannot be placed.
  out = geometry::kEmptyBounds;
  if (!geometry::IsFiniteMatrix(GetTransform().matrix)) return;
  if (!ctx.PushTransformRecord(GetTransform())) return;
  if (TakePlacement(ctx)) {
    ctx.SwapObjectTransforms(m_parked);
    if (m_recompute) RecomputeDimension();
    {
      CElementAttributeScope attributes(ctx, flags, AttributeWord(), *this);
      CalcContentBounds(ctx, out, kind, attributes.ContentFlags());
    }
    ctx.SwapObjectTransforms(m_parked);
  }
  ctx.PopTransform();
}

// With text.

CDimensionWithText::CDimensionWithText(int16_t kind, PointL textPos, CSymbol* text,
                                       int16_t orientation, int16_t angle, int16_t hpos,
                                       int16_t vpos, bool showText)
    : CDimensionBase(kind), m_textPos(textPos), m_dimTextFlags(showText ? DIMTEXT_SHOW : 0) {
  // The text is set first because SetTextVPos passes an alignment on to it. Without a text the
  // orientation and position arguments are ignored, and the members keep their initial values.
  if (text) {
    m_text.Set(text);
    SetTextOrientation(orientation, angle);
    SetTextHPos(hpos);
    SetTextVPos(vpos);
  }
}

// A text shared with a copy of the dimension is made private first. SetAttr3 and SetAttr5 do
// nothing when the answer is null.
CSymbol* CDimensionWithText::MutableText() {
  return m_text ? m_text.Mutable() : nullptr;
}

// The fill and the font of a dimension are those of its text; without a text it has neither.
const graphics::CInteriorFill* CDimensionWithText::GetAttr3() const {
  return m_text ? m_text->GetAttr3() : nullptr;
}

const graphics::FontRecord* CDimensionWithText::GetAttr5() const {
  return m_text ? m_text->GetAttr5() : nullptr;
}

void CDimensionWithText::SetAttr3(const graphics::CInteriorFill* object, uint32_t flags) {
  CSymbol* text = MutableText();
  if (!text) return;
  text->SetAttr3(object, flags);
  text->MarkModified();
  MarkModified();
}

void CDimensionWithText::SetAttr5(const graphics::FontRecord* object, uint32_t flags) {
  CSymbol* text = MutableText();
  if (!text) return;
  text->SetAttr5(object, flags);
  text->MarkModified();
  MarkModified();
}

void CDimensionWithText::SetTextOrientation(int16_t orientation, int16_t angle) {
  m_textOrientation = orientation;
  // The other orientations leave the angle to LayOut, which works it out from the anchors and the
  // text point.
  if (orientation == DIMTEXT_HORIZONTAL) m_textAngle = 0;
  if (orientation == DIMTEXT_CUSTOM_ANGLE) m_textAngle = angle;
  MarkModified();
}

// The text's flow and alignment modes follow these positions once the text layer has them.
void CDimensionWithText::SetTextHPos(int16_t position) {
  m_textHPos = position;
  MarkModified();
}

void CDimensionWithText::SetTextVPos(int16_t position) {
  m_textVPos = position;
  // Above the line the text's bottom stands on its point, below it its top, on it its middle.
  constexpr int16_t kAlignments[3] = {3, 1, 2};
  if (position >= DIMTEXT_ABOVE_LINE && position <= DIMTEXT_BELOW_LINE && m_text &&
      m_text->Type() == SYMTYPE_TEXT) {
    if (auto* own = static_cast<CTextSymbol*>(MutableText()))
      own->SetLabelAlignment(kAlignments[position]);
  }
  MarkModified();
}

void CDimensionWithText::SetTextPosition(PointL point) {
  m_textPos = point;
  MarkModified();
}

void CDimensionWithText::SetShowText(bool show) {
  m_dimTextFlags = static_cast<uint16_t>(show ? (m_dimTextFlags | DIMTEXT_SHOW)
                                              : (m_dimTextFlags & ~DIMTEXT_SHOW));
  MarkModified();
}

void CDimensionWithText::SetText(CSymbol* text) {
  m_text.Set(text);
  MarkModified();
}

void CDimensionWithText::SetTextFormat(const DimensionTextFormat& format) {
  m_format = format;
  // The label shows lengths in the format's unit, with its precision, prefix and suffix.
  if (m_text && m_text->Type() == SYMTYPE_TEXT) {
    if (auto* own = static_cast<CTextSymbol*>(MutableText()))
      own->SetLabelFormat(DimensionUnit(format), format.prefix, format.suffix);
  }
  MarkModified();
}

PointL CDimensionWithText::GetTextPoint() const {
  // With a recompute due the cached point is out of date, so the stored one is mapped; a forced
  // horizontal position is not in it until the next layout.
  return m_recompute ? Map(m_placement, m_textPos) : m_textPoint;
}

AffineMatrix CDimensionWithText::TextMatrix() const {
  AffineMatrix m = geometry::kIdentityMatrix;
  const PointL p = GetTextPoint();
  m.dx = p.x;
  m.dy = p.y;
  // The origin of the text's own coordinates is moved onto the text point, then the text turns
  // about that same point, which therefore stays put.
  geometry::RotateMatrixTenths(m, m_textAngle, {double(p.x), double(p.y)});
  return m;
}

int16_t CDimensionWithText::RecomputeDimension() const {
  const int32_t length = GetMeasuredLength();
  // The value in the text's unit, with its precision, between its prefix and suffix.
  foundation::UnitDef unit = m_format.unit;
  unit.decimals = static_cast<uint8_t>(std::clamp<int16_t>(m_format.precision, 0, 9));
  std::string value;
  foundation::FormatMeasurement(value, length, false, unit);
  m_valueText = m_format.prefix + value + m_format.suffix;
  // The label shows the length: a private copy of it takes the new text, so that a copy of
  // the dimension (an undo step) keeps the text it showed.
  const auto* label = m_text && m_text->Type() == SYMTYPE_TEXT
                          ? static_cast<const CTextSymbol*>(m_text.Get())
                          : nullptr;
  if (label && label->LabelValueDue(length)) {
    // A layout is due when the dimension is drawn; its text is part of what it lays out.
    if (auto* own = static_cast<CTextSymbol*>(const_cast<CDimensionWithText*>(this)->MutableText()))
      own->SetLabelValue(length);
  }
  m_recompute = 0;
  return 1;
}

int16_t CDimensionWithText::DrawContent(graphics::CRenderContext& ctx, uint32_t flags) const {
  if (!ShowsText() || !m_text) return 1;
  if (!ctx.PushTransform(TextMatrix())) return 1;
  const int16_t result = m_text->Enumerate(ctx, flags);
  ctx.PopTransform();
  return result;
}

void CDimensionWithText::CalcContentBounds(graphics::CRenderContext& ctx, BoundsL& out,
                                           int16_t kind, uint32_t flags) const {
  if (!ShowsText() || !m_text) return;
  if (!ctx.PushTransform(TextMatrix())) return;
  BoundsL text = geometry::kEmptyBounds;
  m_text->CalcBounds(ctx, text, kind, flags);
  geometry::UnionBounds(out, text, out);
  ctx.PopTransform();
}

// The dimension symbol.

CDimensionSymbol::CDimensionSymbol(int16_t kind)
    : CDimensionSymbol(kind, nullptr, {0, 0}, {0, 0}, {0, 0}, -1, 0, -1, -1, true) {}

CDimensionSymbol::CDimensionSymbol(int16_t kind, CSymbol* text, PointL anchor1, PointL anchor2,
                                   PointL textPos, int16_t orientation, int16_t angle, int16_t hpos,
                                   int16_t vpos, bool showText, int32_t extension, int32_t gap,
                                   int32_t outsideArrowLength, bool showExtensions,
                                   bool outsideArrows)
    : CDimensionWithText(kind, textPos, text, orientation, angle, hpos, vpos, showText),
      m_anchor1(anchor1),
      m_anchor2(anchor2),
      m_extension(extension),
      m_gap(gap),
      m_outsideArrowLength(outsideArrowLength),
      m_dimLineFlags(static_cast<uint16_t>((showExtensions ? DIMLINE_SHOW_EXTENSIONS : 0) |
                                           (outsideArrows ? DIMLINE_OUTSIDE_ARROWS : 0))) {
  // A kind outside the range becomes horizontal, in line with the default branches of ClassCode
  // and GetMeasuredLength.
  if (m_dimKind < DIMKIND_HORIZONTAL || m_dimKind > DIMKIND_ALIGNED) m_dimKind = DIMKIND_HORIZONTAL;
  // A line that cannot be made stays null and is not drawn.
  for (int i = 0; i < 3; ++i) m_lines[i].Set(foundation::TryNewShared<CLineShape>());
}

CSymbol* CDimensionSymbol::Copy() const {
  return CopySymbol(*this);
}

// Must agree with RegisterDimensionClasses, which makes the matching kind for each of these codes.
uint32_t CDimensionSymbol::ClassCode() const {
  switch (m_dimKind) {
    case DIMKIND_VERTICAL:
      return CLASSCODE_DIMENSION_2;
    case DIMKIND_ALIGNED:
      return CLASSCODE_DIMENSION_3;
    default:
      return CLASSCODE_DIMENSION_1;
  }
}

void CDimensionSymbol::SetAnchors(PointL anchor1, PointL anchor2) {
  m_anchor1 = anchor1;
  m_anchor2 = anchor2;
  MarkModified();
}
void CDimensionSymbol::SetExtension(int32_t extension) {
  m_extension = extension;
  MarkModified();
}
void CDimensionSymbol::SetGap(int32_t gap) {
  m_gap = gap;
  MarkModified();
}
void CDimensionSymbol::SetOutsideArrowLength(int32_t length) {
  m_outsideArrowLength = length;
  MarkModified();
}
void CDimensionSymbol::SetShowExtensions(bool show) {
  m_dimLineFlags = static_cast<uint16_t>(show ? (m_dimLineFlags | DIMLINE_SHOW_EXTENSIONS)
                                              : (m_dimLineFlags & ~DIMLINE_SHOW_EXTENSIONS));
  MarkModified();
}
void CDimensionSymbol::SetOutsideArrows(bool outside) {
  m_dimLineFlags = static_cast<uint16_t>(outside ? (m_dimLineFlags | DIMLINE_OUTSIDE_ARROWS)
                                                 : (m_dimLineFlags & ~DIMLINE_OUTSIDE_ARROWS));
  MarkModified();
}

// LayOut may exchange the two anchors, so after it the first one is the left or upper one, not
// necessarily the one passed first to SetAnchors.
PointL CDimensionSymbol::GetAnchor1() const {
  return m_recompute ? Map(m_placement, m_anchor1) : m_point1;
}
PointL CDimensionSymbol::GetAnchor2() const {
  return m_recompute ? Map(m_placement, m_anchor2) : m_point2;
}

const CShape* CDimensionSymbol::Line(int index) const {
  return index >= 0 && index < 4 ? m_lines[index].Get() : nullptr;
}

int32_t CDimensionSymbol::GetMeasuredLength() const {
  // The length is taken after mapping, so scaling the symbol changes it. Anchors mapped to (0,0)
  // and (300,400) measure 300 horizontally, 400 vertically and 500 aligned. The differences need
  // 64 bits, since two coordinates can lie further apart than an int32 holds.
  const PointL a = m_recompute ? Map(m_placement, m_anchor1) : m_point1;
  const PointL b = m_recompute ? Map(m_placement, m_anchor2) : m_point2;
  const int64_t dx = int64_t{b.x} - a.x;
  const int64_t dy = int64_t{b.y} - a.y;
  switch (m_dimKind) {
    case DIMKIND_VERTICAL:
      return Clamp64(dy < 0 ? -dy : dy);
    case DIMKIND_ALIGNED:
      return Clamp(std::hypot(double(dx), double(dy)));
    default:
      return Clamp64(dx < 0 ? -dx : dx);
  }
}

namespace {

struct Vec {
  double x = 0;
  double y = 0;
};
Vec V(PointL p) {
  return {double(p.x), double(p.y)};
}
Vec operator+(Vec a, Vec b) {
  return {a.x + b.x, a.y + b.y};
}
Vec operator-(Vec a, Vec b) {
  return {a.x - b.x, a.y - b.y};
}
Vec operator*(Vec a, double s) {
  return {a.x * s, a.y * s};
}
double Dot(Vec a, Vec b) {
  return a.x * b.x + a.y * b.y;
}
PointL P(Vec v) {
  return {Clamp(v.x), Clamp(v.y)};
}

// The geometry of one layout: the four segments (absent ones have no ends).
struct DimLines {
  Vec a[4];
  Vec b[4];
  bool present[4] = {false, false, false, false};
  void Set(int i, Vec from, Vec to) {
    a[i] = from;
    b[i] = to;
    present[i] = true;
  }
};

// The layout along a unit direction u with normal n through the text point: p1 and p2 the
// anchors, t the text point, side where the text lies, L the outside arrow length.
void LayOutAlong(DimLines& lines, Vec p1, Vec p2, Vec t, Vec u, Vec n, int side, double gap,
                 double extension, double arrow, bool outside) {
  // offset is the signed distance of the dimension line from p1, and s its side, so that gap and
  // extension point towards the line. Along x with p1 (0,0), p2 (1000,100), t (500,300), gap 20
  // and extension 50, the extension lines run from (0,20) to (0,350) and from (1000,120) to
  // (1000,350), and the dimension line from (0,300) to (1000,300).
  const double offset = Dot(t - p1, n);
  const double s = offset < 0 ? -1.0 : 1.0;
  const Vec f1 = p1 + n * offset;
  const Vec f2 = p1 + n * offset + u * Dot(p2 - p1, u);
  lines.Set(0, p1 + n * (s * gap), f1 + n * (s * extension));
  lines.Set(1, p2 + n * (s * gap), f2 + n * (s * extension));
  if (outside) {
    // Both outside segments end at the feet; the one on the text's side starts at the text. With
    // feet at 0 and 1000, an arrow length of 100 and the text at 1300, they run from -100 to 0 and
    // from 1300 to 1000.
    lines.Set(2, side == -1 ? t : f1 - u * arrow, f1);
    lines.Set(3, side == 1 ? t : f2 + u * arrow, f2);
  } else {
    lines.Set(2, f1, f2);
    // Without outside arrows the fourth segment exists only to lead from a text beyond one of the
    // feet.
    if (side != 0) lines.Set(3, t, side < 0 ? f1 : f2);
  }
}

}  // namespace

PointL CDimensionSymbol::GetTextAnchor(bool flipped) const {
  const Vec p1 = V(m_point1);
  const Vec p2 = V(m_point2);
  const Vec t = V(m_textPoint);
  // An aligned dimension falls through this switch: its middle is known once the feet are worked
  // out below.
  if (m_textHPos == DIMTEXT_FORCE_CENTERED) {
    switch (m_dimKind) {
      case DIMKIND_HORIZONTAL:
        return P({(p1.x + p2.x) / 2, t.y});
      case DIMKIND_VERTICAL:
        return P({t.x, (p1.y + p2.y) / 2});
      default:
        break;
    }
  }
  // The ends of the dimension line (the feet of the anchors on it).
  Vec f1;
  Vec f2;
  if (m_dimKind == DIMKIND_HORIZONTAL || (m_dimKind == DIMKIND_ALIGNED && p1.y == p2.y)) {
    f1 = {p1.x, t.y};
    f2 = {p2.x, t.y};
  } else if (m_dimKind == DIMKIND_VERTICAL || p1.x == p2.x) {
    f1 = {t.x, p1.y};
    f2 = {t.x, p2.y};
  } else {
    const Vec d = p2 - p1;
    // Not zero: aligned anchors that share an x or a y were taken by the branches above.
    const double len = std::sqrt(Dot(d, d));
    const Vec u = d * (1 / len);
    const Vec n = {-u.y, u.x};
    const double offset = Dot(t - p1, n);
    f1 = p1 + n * offset;
    f2 = p2 + n * offset;
  }
  if (m_textHPos == DIMTEXT_FORCE_CENTERED) return P((f1 + f2) * 0.5);
  bool left = m_textHPos == DIMTEXT_FORCE_LEFT;
  // A flipped text reads from the second foot towards the first, so its left end lies at f2.
  if (flipped) left = !left;
  return P(left ? f1 : f2);
}

void CDimensionSymbol::LayOut() const {
  // 1. The anchors and the text point in layout coordinates, the first anchor left (or, for
  // a vertical dimension, above) of the second.
  m_point1 = Map(m_placement, m_anchor1);
  m_point2 = Map(m_placement, m_anchor2);
  m_textPoint = Map(m_placement, m_textPos);
  const bool vertical = m_dimKind == DIMKIND_VERTICAL;
  const bool swap =
      vertical ? (m_point1.y > m_point2.y || (m_point1.y == m_point2.y && m_point1.x > m_point2.x))
               : (m_point1.x > m_point2.x || (m_point1.x == m_point2.x && m_point1.y > m_point2.y));
  // The stored anchors are exchanged along with the cached points, for good, although the method
  // is const. Later steps rely on the order, which makes the span of step 4 zero or more.
  // Horizontal anchors at x 800 and 200 become 200 and 800.
  if (swap) {
    std::swap(m_anchor1, m_anchor2);
    std::swap(m_point1, m_point2);
  }
  const Vec p1 = V(m_point1);
  const Vec p2 = V(m_point2);
  const Vec t = V(m_textPoint);
  // The measured direction: kind 1 and a level aligned dimension along x, kind 2 and a
  // plumb one along y.
  const bool alongX =
      m_dimKind == DIMKIND_HORIZONTAL || (m_dimKind == DIMKIND_ALIGNED && p1.y == p2.y);
  const bool alongY = !alongX && (vertical || p1.x == p2.x);

  // 2. The text angle.
  int16_t angle;
  if (alongX) {
    // Text on the greater-y side gets the turned angle, 1800; level with the first anchor or on
    // the other side it gets 0.
    angle = t.y > p1.y ? 1800 : 0;
  } else if (alongY) {
    angle = t.x <= p1.x ? 900 : 2700;
  } else {
    // The difference of two coordinates may need 33 bits: halved together, the direction stays.
    int64_t dx = int64_t{m_point2.x} - m_point1.x;
    int64_t dy = int64_t{m_point2.y} - m_point1.y;
    while (dx > INT32_MAX || dx < -INT32_MAX || dy > INT32_MAX || dy < -INT32_MAX) {
      dx /= 2;
      dy /= 2;
    }
    angle = geometry::VectorAngle(static_cast<int32_t>(dx), static_cast<int32_t>(dy), 1, 1);
    // The sign of the cross product tells the side of t: anchors (0,0) and (100,100) with t (0,50)
    // give 100 * 50 - 100 * 0 = 5000, positive, so t is on the greater-y side.
    const double cross = (p2.x - p1.x) * (t.y - p1.y) - (p2.y - p1.y) * (t.x - p1.x);
    // The side of greater y of the line through the anchors.
    const bool greaterY = (p2.x - p1.x) > 0 ? cross > 0 : cross < 0;
    if (greaterY && m_textOrientation != DIMTEXT_ALIGNED_FACE_UP) {
      // Half a turn, wrapped at 3600: 450 becomes 2250, 3150 becomes 1350.
      angle = static_cast<int16_t>((angle + 1800) % 3600);
    }
  }
  switch (m_textOrientation) {
    case DIMTEXT_ALIGNED_FACE_UP:
      // Folds an upside-down angle back: 1800 becomes 0 and 2700 becomes 900.
      if (angle > 900 && angle <= 2700) angle = static_cast<int16_t>((angle + 1800) % 3600);
      m_textAngle = angle;
      break;
    case DIMTEXT_HORIZONTAL:
    case DIMTEXT_CUSTOM_ANGLE:
      break;
    case DIMTEXT_HORIZ_VERT:
      // Just the plumb angles are kept; 1800 or a slanted angle such as 450 becomes 0.
      m_textAngle = angle == 900 || angle == 2700 ? angle : 0;
      break;
    default:
      m_textAngle = angle;
      break;
  }

  // 3. A forced horizontal position moves the text point.
  if (m_textHPos > DIMTEXT_ON_TEXT_POINT && m_textHPos <= DIMTEXT_FORCE_RIGHT) {
    // Needs the settled text angle, because a flipped text exchanges left and right, and the
    // cached points of step 1.
    m_textPoint = GetTextAnchor(Flipped(m_textAngle));
  }
  const Vec tp = V(m_textPoint);

  // 4. The side of the text along the measured direction.
  Vec u;
  Vec n;
  if (alongX) {
    u = {1, 0};
    n = {0, 1};
  } else if (alongY) {
    u = {0, 1};
    n = {1, 0};
  } else {
    const Vec d = p2 - p1;
    u = d * (1 / std::sqrt(Dot(d, d)));
    n = {-u.y, u.x};
  }
  // Measured from the first anchor to the text point as moved in step 3: over a span of 1000, a
  // text at 1300 is on side 1, at -50 on side -1, and at 500, or exactly on a foot, on side 0.
  const double along = Dot(tp - p1, u);
  const double span = Dot(p2 - p1, u);
  const int side = along < 0 ? -1 : along > span ? 1 : 0;

  // 5-7. The lines.
  DimLines lines;
  LayOutAlong(lines, p1, p2, tp, u, n, side, m_gap, m_extension, m_outsideArrowLength,
              UsesOutsideArrows());
  if (!UsesOutsideArrows() && side != 0 && !alongX && !alongY) {
    // A text outside an aligned dimension leads to the nearer foot.
    const Vec f1 = lines.a[2];
    const Vec f2 = lines.b[2];
    const double d1 = Dot(tp - f1, tp - f1);
    const double d2 = Dot(tp - f2, tp - f2);
    lines.Set(3, tp, d1 <= d2 ? f1 : f2);
  }
  for (int i = 0; i < 4; ++i) {
    if (!lines.present[i]) {
      // A segment this layout does not use is released, and drawing and bounds skip the null.
      m_lines[i].Release();
      continue;
    }
    if (!m_lines[i]) m_lines[i].Set(foundation::TryNewShared<CLineShape>());
    // A line shared with a copy of the dimension is copied before it moves, so that the other one
    // keeps its own layout.
    CShape* shape = m_lines[i] ? m_lines[i].Mutable() : nullptr;
    if (!shape) continue;
    static_cast<CLineShape*>(shape)->SetPoints(P(lines.a[i]), P(lines.b[i]));
  }
}

int16_t CDimensionSymbol::RecomputeDimension() const {
  // The layout must come first: the inherited call clears the due mark, and after it the getters
  // read the points LayOut stored.
  LayOut();
  return CDimensionWithText::RecomputeDimension();
}

namespace {

// Extension lines are drawn without line ends: only the dimension line's segments carry them.
template <class F>
void WithoutLineEnds(graphics::CRenderContext& ctx, F draw) {
  // The saver puts the context's attributes back when this function returns, so the lines drawn
  // afterwards have their ends again.
  graphics::CRenderContext::AttributeSaver saver(ctx);
  (void)ctx.SetLineEnds(graphics::StockNoLineEnds(), false);
  draw();
}

}  // namespace

int16_t CDimensionSymbol::DrawContent(graphics::CRenderContext& ctx, uint32_t flags) const {
  if (ShowsExtensions()) {
    WithoutLineEnds(ctx, [&] {
      for (int i = 0; i < 2; ++i) {
        if (m_lines[i]) m_lines[i]->Draw(ctx, flags);
      }
    });
  }
  for (int i = 2; i < 4; ++i) {
    if (m_lines[i]) m_lines[i]->Draw(ctx, flags);
  }
  return CDimensionWithText::DrawContent(ctx, flags);
}

void CDimensionSymbol::CalcContentBounds(graphics::CRenderContext& ctx, BoundsL& out, int16_t kind,
                                         uint32_t flags) const {
  for (int i = ShowsExtensions() ? 0 : 2; i < 4; ++i) {
    if (!m_lines[i]) continue;
    BoundsL b = geometry::kEmptyBounds;
    if (m_lines[i]->CalcBounds(ctx, b, kind, flags)) geometry::UnionBounds(out, b, out);
  }
  CDimensionWithText::CalcContentBounds(ctx, out, kind, flags);
}

CMetafileSymbol* CDimensionSymbol::ConvertDimensionToPicture() const {
  if (m_recompute) RecomputeDimension();
  SharedList<CSymbol> list;
  for (int i = ShowsExtensions() ? 0 : 2; i < 4; ++i) {
    if (!m_lines[i]) continue;
    std::unique_ptr<CGroupSymbol> line = foundation::TryNew<CGroupSymbol>(m_lines[i]);
    if (!line) return nullptr;
    line->SetAttr1(GetAttr1(), 0);
    line->SetAttr2(i < 2 ? nullptr : GetAttr2(), 0);
    line->SetAttr3(GetAttr3(), 0);
    line->SetAttr4(GetAttr4(), 0);
    if (!list.InsertSharedInList(nullptr, line.get())) return nullptr;
    // The list's reference now keeps the symbol, so the unique_ptr must let go or it would delete
    // the symbol under the list.
    line.release();
  }
  if (!AppendDimensionText(list, *this)) return nullptr;
  std::unique_ptr<CMetafileSymbol> picture = foundation::TryNew<CMetafileSymbol>(list);
  // A smaller count in the picture than in the list means that memory ran out while it took the
  // symbols. The caller owns the returned picture.
  if (!picture || picture->Children().GetCount() != list.GetCount()) return nullptr;
  return picture.release();
}

bool AppendDimensionText(SharedList<CSymbol>& list, const CDimensionWithText& dimension) {
  // Nothing to show is a success, so false is left to mean a failed copy or insertion.
  if (!dimension.ShowsText() || !dimension.Text()) return true;
  const auto* text = dynamic_cast<const CTextSymbol*>(dimension.Text());
  foundation::SharedRef<CSymbol> copy(text ? text->CopyAsPlainText() : dimension.Text()->Copy());
  if (!copy) return false;
  CSymbol* placedText = copy.Mutable();
  geometry::TransformRecord placed;
  // TextMatrix carries the mapped position and angle, so the copy stands where the dimension shows
  // its text.
  placed.matrix = dimension.TextMatrix();
  placedText->SetTransform(placed);
  placedText->SetAttr4(dimension.GetAttr4(), 0);
  return list.InsertRefBefore(nullptr, copy) != nullptr;
}

void ApplyDimensionSettings(CDimensionWithText& dimension, const DimensionSettings& s) {
  if (!(s.unchanged & DimensionSettings::KEEP_FORMAT)) dimension.SetTextFormat(s.format);
  dimension.MarkDimensionDirty();
  dimension.MarkModified();
}

void ApplyDimensionSettings(CDimensionSymbol& d, const DimensionSettings& s) {
  using S = DimensionSettings;
  if (!(s.unchanged & S::KEEP_EXTENSION)) d.SetExtension(s.extension);
  if (!(s.unchanged & S::KEEP_GAP)) d.SetGap(s.gap);
  if (!(s.unchanged & S::KEEP_ARROW_LENGTH)) d.SetOutsideArrowLength(s.outsideArrowLength);
  if (!(s.unchanged & S::KEEP_SHOW_TEXT)) d.SetShowText(s.showText);
  if (!(s.unchanged & S::KEEP_SHOW_EXTENSIONS)) d.SetShowExtensions(s.showExtensions);
  if (!(s.unchanged & S::KEEP_OUTSIDE_ARROWS)) d.SetOutsideArrows(s.outsideArrows);
  // The angle has no bit of its own and goes with the orientation.
  if (!(s.unchanged & S::KEEP_ORIENTATION)) d.SetTextOrientation(s.orientation, s.angle);
  if (!(s.unchanged & S::KEEP_HPOS)) d.SetTextHPos(s.hpos);
  if (!(s.unchanged & S::KEEP_VPOS)) d.SetTextVPos(s.vpos);
  // The cast selects the overload for the base class; without it this function would call itself
  // without end.
  ApplyDimensionSettings(static_cast<CDimensionWithText&>(d), s);
}

bool DimensionSnapPoints(const CSymbol& symbol, PointL out[3]) {
  const auto* d = dynamic_cast<const CDimensionSymbol*>(&symbol);
  if (!d) return false;
  // In mapped coordinates, whether or not a recompute is due, since the getters cover both cases.
  // When the answer is false, out is left untouched.
  out[0] = d->GetAnchor1();
  out[1] = d->GetAnchor2();
  out[2] = d->GetTextPoint();
  return true;
}

void RegisterDimensionClasses() {
  RegisterSymbolClass(CLASSCODE_DIMENSION_1, [] {
    return std::unique_ptr<CSymbol>(foundation::TryNew<CDimensionSymbol>(DIMKIND_HORIZONTAL));
  });
  RegisterSymbolClass(CLASSCODE_DIMENSION_2, [] {
    return std::unique_ptr<CSymbol>(foundation::TryNew<CDimensionSymbol>(DIMKIND_VERTICAL));
  });
  RegisterSymbolClass(CLASSCODE_DIMENSION_3, [] {
    return std::unique_ptr<CSymbol>(foundation::TryNew<CDimensionSymbol>(DIMKIND_ALIGNED));
  });
}

}  // namespace document
