/*
 * Paints the inside of a shape with copies of a symbol, and draws a sample of such a fill.
 * PaintPath clips to the shape, lays the background and passes the layout area to DrawCopies,
 * which recolours the symbol, measures it and draws either one copy or a grid. Each copy is the
 * same symbol enumerated under its own pushed matrix. Recolouring happens at painting time, so the
 * colour and tile setters only store values. A budget kept per thread bounds the work, also when a
 * tile symbol is itself filled with symbols.
 */
#include "document/symbolfill.h"

#include <algorithm>
#include <cmath>

#include "document/drawelement.h"
#include "document/drawwalk.h"
#include "foundation/alloc.h"
#include "geometry/matrix.h"
#include "geometry/pathops.h"
#include "graphics/attrpaint.h"
#include "graphics/linefill.h"
#include "graphics/rendercontext.h"
#include "graphics/stockattributes.h"

namespace document {

using geometry::AffineMatrix;
using geometry::BoundsD;
using geometry::BoundsL;
using geometry::PointD;
using graphics::CRenderContext;

namespace {

// The extent a symbol of no width or height counts as: one point.
constexpr double kZeroExtent = 352;
// Symbols one painting may draw, counting every symbol of every copy: a damaged record (a
// tiny scale over a huge shape, a tile of thousands of symbols, fills inside the tile's own
// symbols) stays bounded in time. Fills painted while a fill's copies are drawn take from
// the same budget as the outermost one.
constexpr uint64_t kMaxSymbolsDrawn = uint64_t{1} << 16;

// depth counts the paintings now open on the thread; left means something only while depth is
// above zero.
struct CopyBudget {
  int depth = 0;
  uint64_t left = 0;
};
thread_local CopyBudget t_budget;

// Opens the budget for the outermost painting; nested paintings share it.
class CBudgetScope {
 public:
  CBudgetScope() {
    // Only the step from depth 0 to 1 refills the budget. A fill painted inside a tile finds depth
    // 1 or more and goes on with what is left.
    if (t_budget.depth++ == 0) t_budget.left = kMaxSymbolsDrawn;
  }
  ~CBudgetScope() { --t_budget.depth; }
  CBudgetScope(const CBudgetScope&) = delete;
  CBudgetScope& operator=(const CBudgetScope&) = delete;
  // Takes one copy of a tile of `weight` symbols; false once the budget is spent.
  static bool Take(uint64_t weight) {
    if (t_budget.left < weight) {
      // Emptying the rest makes the refusal final: with 10 left, a tile of 12 symbols is refused,
      // and so is every later request, even for a single one.
      t_budget.left = 0;
      return false;
    }
    t_budget.left -= weight;
    return true;
  }
};

// Tenths of a degree into -1800..1800.
int16_t NormalisedTenths(int32_t tenths) {
  // The remainder keeps the sign of its operand, so it lies in -3599..3599 and one correction is
  // enough: 2700 becomes -900 and -2700 becomes 900. Both 1800 and -1800 stay as they are.
  int32_t a = tenths % 3600;
  if (a > 1800) a -= 3600;
  if (a < -1800) a += 3600;
  return static_cast<int16_t>(a);
}

AffineMatrix RotationAbout(PointD centre, int16_t tenths) {
  AffineMatrix m = geometry::kIdentityMatrix;
  geometry::RotateMatrixAbout(centre, tenths * geometry::kRadiansPerTenth, m);
  return m;
}

// The remainder of (v - 100) / 100 with truncating division: the shift of the grid in
// percent, in -99..0.
int32_t GridShiftPercent(int32_t v) {
  // An offset of 30 gives -70: the grid starts seven tenths of a tile before the edge of the area.
  // Without spacing that looks the same as a shift of 30 percent forward, but leaves no gap at the
  // edge. Offsets 0 and 100 both give 0.
  return (v - 100) % 100;
}

}  // namespace

CSymbolFill::CSymbolFill()
    : CInteriorFill(graphics::FILLKIND_SYMBOL, graphics::FILLRULE_ALTERNATE),
      m_fore(graphics::MakeRgbColor(0, 0, 0)),
      m_back(graphics::MakeRgbColor(255, 255, 255)) {}

std::unique_ptr<graphics::CAttribute> CSymbolFill::Clone() const {
  return graphics::CloneAs(*this);
}

bool CSymbolFill::Equals(const graphics::CAttribute& other) const {
  if (!CInteriorFill::Equals(other)) return false;
  // The cast is valid only because the base comparison has already turned away other kinds of
  // fill.
  const auto& o = static_cast<const CSymbolFill&>(other);
  if (recolorFlags != o.recolorFlags || !(tile == o.tile)) return false;
  if (!graphics::EqualColorSpecs(m_fore, o.m_fore) ||
      !graphics::EqualColorSpecs(m_back, o.m_back)) {
    return false;
  }
  // With a symbol missing on either side, the fills are equal only if both lack one. Otherwise the
  // contents decide, so two separate symbol objects can still compare equal.
  if (!m_symbol || !o.m_symbol) return m_symbol.Get() == o.m_symbol.Get();
  return SymbolsHaveSameMembers(*m_symbol, *o.m_symbol);
}

void SetSymbolFillScale(int16_t width, int16_t height, CSymbolFill& fill) {
  fill.tile.scaleX = width;
  fill.tile.scaleY = height;
}

void SetSymbolFillSpacing(int16_t x, int16_t y, CSymbolFill& fill) {
  fill.tile.columnSpacing = x;
  fill.tile.rowSpacing = y;
}

// The shift is the slide from one line of copies to the next, not the offset that places the whole
// grid.
void SetSymbolFillShift(int16_t shift, CSymbolFill& fill) {
  fill.tile.stagger = shift;
}

void SetSymbolFillAngle(int16_t angle, CSymbolFill& fill) {
  fill.tile.rotation = angle;
}

// flipMode chooses which copies are mirrored and flipAxes how. With no axis set, a copy chosen for
// flipping is scaled by 1 both ways and looks unchanged.
void SetSymbolFillParameters(uint16_t arrangement, uint16_t rotationMode, uint16_t flipMode,
                             uint16_t flipAxes, CSymbolFill& fill) {
  fill.tile.arrangement = arrangement;
  fill.tile.rotationMode = rotationMode;
  fill.tile.flipMode = flipMode;
  fill.tile.flipAxes = flipAxes;
}

bool SetSymbolFillSample(const CSymbol* symbol, CSymbolFill& fill) {
  // Dropping the old symbol first means that each failing return below leaves the fill without a
  // symbol.
  fill.SetSymbol(nullptr);
  if (!symbol) return false;
  auto* copy = static_cast<CSymbol*>(symbol->Clone());
  if (!copy) return false;
  const geometry::BoundsL b = symbol->GetBounds();
  if (!geometry::IsRectEmptyL(b)) {
    // The sum is taken in 64 bits because two large coordinates of the same sign can overflow 32.
    // Bounds from 100 to 300 give the centre 200, and the symbol then moves by -200.
    const geometry::PointL centre = {static_cast<int32_t>((int64_t{b.left} + b.right) / 2),
                                     static_cast<int32_t>((int64_t{b.top} + b.bottom) / 2)};
    if (centre.x != 0 || centre.y != 0) {
      // Negating the lowest 32-bit value does not fit 32 bits, hence the wider type and the clamp.
      copy->OffsetL(
          {geometry::ClampToLong(-int64_t{centre.x}), geometry::ClampToLong(-int64_t{centre.y})});
    }
  }
  fill.SetSymbol(copy);
  return true;
}

// Only the fill's own colour changes here; the symbol takes it over in Recolor, when copies are
// next drawn.
int16_t CSymbolFill::SetForeColor(const graphics::ColorSpec& color) {
  m_fore = color;
  return 1;
}

int16_t CSymbolFill::SetBackColor(const graphics::ColorSpec& color) {
  m_back = color;
  return 1;
}

void CSymbolFill::Recolor() const {
  if (!(recolorFlags & (SYMFILL_RECOLOR_LINES | SYMFILL_RECOLOR_FILLS)) || !m_symbol) return;
  // These two attributes serve both as the pattern to compare with and as the values to set.
  const graphics::CSolidFill fill(m_fore);
  const graphics::CSolidLineFill line(m_fore);
  const CSymbol* current = m_symbol.Get();
  // A symbol already in the colours keeps its cached bounds.
  const bool fillsDone = !(recolorFlags & SYMFILL_RECOLOR_FILLS) ||
                         (current->GetAttr3() && current->GetAttr3()->Equals(fill) &&
                          (current->AttrOverrides() & ATTRMASK_INTERIORFILL) == 0x1000);
  const bool linesDone = !(recolorFlags & SYMFILL_RECOLOR_LINES) ||
                         (current->GetAttr1() && current->GetAttr1()->Equals(line) &&
                          (current->AttrOverrides() & ATTRMASK_LINEFILL) == 0x0100);
  // Leaving before Mutable spares an unchanged symbol both the private copy and the loss of its
  // cached bounds.
  if (fillsDone && linesDone) return;
  // Other holders of the symbol must keep their colours, so the change goes to a private one. If
  // none can be had, the copies are painted in the colours the symbol already has.
  CSymbol* symbol = m_symbol.Mutable();
  if (!symbol) return;
  if (!fillsDone) symbol->SetAttr3(&fill, uint32_t{0x1000} << 16);
  if (!linesDone) symbol->SetAttr1(&line, uint32_t{0x0100} << 16);
}

int16_t CSymbolFill::PaintPath(CRenderContext& ctx, const geometry::Path& path) const {
  // The layout is taken first, while the context still has the state in which the shape is being
  // painted.
  const graphics::FillLayout layout = graphics::ComputeFillLayout(ctx, path, followsObject != 0);
  CSymbolProgressOut progressOut;
  const graphics::CInvisibleFill invisible(m_fillRule);
  const graphics::CSolidFill back(m_back, graphics::FILLRULE_ALTERNATE);
  // The scopes below are undone in reverse order of declaration, so the attributes come back last,
  // after the clip and the flags.
  CRenderContext::AttributeSaver saver(ctx);
  // Neutral attributes replace those of the shape while the background and the copies are drawn.
  ctx.SetLineFill(graphics::StockInvisibleLine(), false);
  ctx.SetLineEnds(nullptr, false);
  ctx.SetLineStyle(nullptr, false);
  ctx.SetInteriorFill(&invisible, false);
  // The path is in device coordinates, so the clip and the background rectangle are made with the
  // transforms out of play.
  graphics::CContextFlagsScope flags(ctx, graphics::RCFLAG_DEVICE_COORDS);
  graphics::CDevicePathClip clip(ctx, path);
  // Nothing to paint into is no abort, so the answer is 1 and the walk goes on.
  if (!clip.InForce()) return 1;
  BoundsL device = geometry::kEmptyBounds;
  geometry::GetPathBounds(device, path);
  // Comes before the test for a symbol: an opaque fill without one still paints its background.
  if (opaque && !geometry::IsRectEmptyL(device)) ctx.FillRectangle(device, &back);
  // From here on the transforms count again, since each copy is placed by a pushed matrix.
  flags.Set(0, graphics::RCFLAG_DEVICE_COORDS);
  if (!m_symbol || geometry::IsRectEmptyL(layout.area)) return 1;
  graphics::CObjectTransformsOff off(ctx, layout.transformsOff);
  // Under a nonlinear transform the clip is not used to pass over copies, and the whole area is
  // walked.
  return DrawCopies(ctx, layout.area, layout.toDevice, !ctx.Transform().HasNonlinear());
}

int16_t CSymbolFill::DrawCopies(CRenderContext& ctx, const BoundsL& areaL,
                                const AffineMatrix& toDevice, bool checkClip) const {
  // Must precede the count and the bounds: recolouring can replace the symbol object and stale its
  // rectangles.
  Recolor();
  CBudgetScope budget;
  // At least 1, so that a symbol counting as empty still uses up budget with each copy.
  const uint64_t weight = std::max<uint64_t>(1, m_symbol->CountSymbols());
  const BoundsL bounds = m_symbol->GetBounds();
  // A symbol without bounds has nothing to tile.
  if (geometry::IsRectEmptyL(bounds)) return 1;
  BoundsD symbol = geometry::BoundsDFromBoundsL(bounds);
  const PointD symbolCentre = symbol.Centre();
  if (symbol.Width() <= 0) {
    // The widened box stays centred: a symbol of no width at x = 1000 counts as 824 to 1176.
    symbol.left = symbolCentre.x - kZeroExtent / 2;
    symbol.right = symbol.left + kZeroExtent;
  }
  if (symbol.Height() <= 0) {
    symbol.top = symbolCentre.y - kZeroExtent / 2;
    symbol.bottom = symbol.top + kZeroExtent;
  }

  BoundsD area = geometry::BoundsDFromBoundsL(areaL);
  const PointD areaCentre = area.Centre();
  // Stands for no limit; the rotation step below tests for this value so as not to transform it.
  BoundsD clipArea{-1e300, -1e300, 1e300, 1e300};
  const BoundsL worldClip = ctx.GetClipRectWorld();
  if (checkClip && !geometry::IsRectEmptyL(worldClip)) {
    clipArea = geometry::BoundsDFromBoundsL(ctx.Transform().WorldToObjectRect(worldClip));
  }

  const int16_t rotation = NormalisedTenths(tile.rotation);
  const bool aboutCopy = tile.rotationMode != 0;
  if (rotation != 0) {
    if (aboutCopy) {
      // The grid is spaced by the box of the turned symbol: at 900 tenths, a box of 200 by 100
      // becomes 100 by 200.
      symbol = geometry::TransformDoubleRectBounds(symbol, RotationAbout(symbolCentre, rotation));
    } else {
      // The grid itself is always laid out upright. For a turned pattern the area and the clip are
      // turned back instead, and drawCopy then turns each copy forward about the same centre.
      const AffineMatrix back = RotationAbout(areaCentre, static_cast<int16_t>(-rotation));
      area = geometry::TransformDoubleRectBounds(area, back);
      if (clipArea.left > -1e300) clipArea = geometry::TransformDoubleRectBounds(clipArea, back);
    }
  }
  // A negative scale mirrors the copies, which is why the tile sizes below take absolute values.
  const double sx = tile.scaleX / 100.0;
  const double sy = tile.scaleY / 100.0;
  // Steps and tiles of less than one device unit would never cover the area.
  const double unit = graphics::LayoutUnitsPerDeviceUnit(toDevice);
  const double tileW = std::max(unit, std::fabs(symbol.Width() * sx));
  const double tileH = std::max(unit, std::fabs(symbol.Height() * sy));

  int16_t result = 1;
  // Draws one copy with the symbol's centre at the given point; false ends the whole painting. The
  // symbol is moved there first, so that scaling and mirroring leave the centre in place.
  auto drawCopy = [&](PointD centre, bool flipped) -> bool {
    // Running out of budget leaves result untouched, so the caller does not take it for an abort.
    if (!CBudgetScope::Take(weight)) return false;
    AffineMatrix m = {1, 0, 0, 1, centre.x - symbolCentre.x, centre.y - symbolCentre.y};
    geometry::ScaleMatrixAbout(centre, sx, sy, m);
    if (flipped) {
      geometry::ScaleMatrixAbout(centre, (tile.flipAxes & SYMFILL_FLIP_X) ? -1 : 1,
                                 (tile.flipAxes & SYMFILL_FLIP_Y) ? -1 : 1, m);
    }
    if (rotation != 0) {
      geometry::RotateMatrixAbout(aboutCopy ? centre : areaCentre,
                                  rotation * geometry::kRadiansPerTenth, m);
    }
    // A copy whose matrix is unusable is passed over and the grid goes on, though its share of the
    // budget is spent.
    if (!geometry::IsFiniteMatrix(m) || !ctx.PushTransform(m)) return true;
    result = m_symbol->Enumerate(ctx, 0);
    ctx.PopTransform();
    return result != 0;
  };

  if (tile.arrangement == SYMFILL_SINGLE) {
    // Here the offsets are percentages of the area, measured from its centre: 25 in an area 1000
    // wide moves the copy 250 to the right. Spacing and stagger play no part, and any flip mode
    // but none mirrors the copy.
    const PointD centre{areaCentre.x + area.Width() * tile.offsetX / 100,
                        areaCentre.y + area.Height() * tile.offsetY / 100};
    drawCopy(centre, tile.flipMode != SYMFILL_FLIP_NONE);
    return result;
  }

  // Rows run across and step down; columns are the same with x and y exchanged. "Across"
  // is the direction along a row (a column), "down" the one from row to row.
  const bool rows = tile.arrangement != SYMFILL_COLUMNS;
  const double sizeAcross = rows ? tileW : tileH;
  const double sizeDown = rows ? tileH : tileW;
  // A size of 200 with spacing 50 steps by 300, and with -50 by 100, so that copies overlap. At
  // -100 or below the lower limit of one device unit keeps the loops moving forward.
  const double stepAcross =
      std::max(unit, sizeAcross * (100 + (rows ? tile.columnSpacing : tile.rowSpacing)) / 100);
  const double stepDown =
      std::max(unit, sizeDown * (100 + (rows ? tile.rowSpacing : tile.columnSpacing)) / 100);
  const double startAcross =
      (rows ? area.left : area.top) +
      sizeAcross * GridShiftPercent(rows ? tile.offsetX : tile.offsetY) / 100;
  double down = (rows ? area.top : area.left) +
                sizeDown * GridShiftPercent(rows ? tile.offsetY : tile.offsetX) / 100;
  double limitAcross = rows ? area.right : area.bottom;
  double limitDown = rows ? area.bottom : area.right;
  const double clipAcross = rows ? clipArea.left : clipArea.top;
  const double clipDown = rows ? clipArea.top : clipArea.left;
  // Copies that start past the clip's far edge are cut off by the loop limits; those before its
  // near edge are skipped by counting.
  limitAcross = std::min(limitAcross, rows ? clipArea.right : clipArea.bottom);
  limitDown = std::min(limitDown, rows ? clipArea.bottom : clipArea.right);
  // Each line moves back by the complement of the stagger. With stagger 25 and size 200 the lines
  // start at 0, -150, -100, -50 and 0 again: without spacing, a quarter tile forward each time,
  // yet never starting inside the area's edge.
  const double staggerStep = (100.0 - tile.stagger) * sizeAcross / 100;

  // Lines of copies that end before the clip are passed over, their stagger and flip
  // parity advanced as if they had been drawn.
  double skipped = 0;
  // With the clip at 1000, lines starting at 0, and size and step 100, floor(900 / 100) = 9 lines
  // are skipped. The first one visited runs from 900 to 1000.
  if (clipDown > down + sizeDown) skipped = std::floor((clipDown - down - sizeDown) / stepDown);
  down += skipped * stepDown;
  double stagger = std::fmod(-skipped * staggerStep, sizeAcross);
  bool lineParity = std::fmod(skipped, 2) != 0;
  for (; down <= limitDown; down += stepDown) {
    // A line whose copies all lie outside the clip costs a copy, so that lines alone are
    // bounded too.
    if (!CBudgetScope::Take(1)) break;
    double across = startAcross + stagger;
    double skippedAcross = 0;
    if (clipAcross > across + sizeAcross) {
      skippedAcross = std::floor((clipAcross - across - sizeAcross) / stepAcross);
    }
    across += skippedAcross * stepAcross;
    // Combining both parities ties the checkerboard to the grid and not to the clip, so a partial
    // repaint mirrors the same copies as a full one.
    bool cellParity = lineParity != (std::fmod(skippedAcross, 2) != 0);
    for (; across <= limitAcross; across += stepAcross) {
      bool flipped = false;
      switch (tile.flipMode) {
        case SYMFILL_FLIP_ALL:
          flipped = true;
          break;
        case SYMFILL_FLIP_CHECKERBOARD:
          flipped = cellParity;
          break;
        case SYMFILL_FLIP_ROWS:
          // Goes by line, so in a column arrangement it is every second column that is mirrored.
          flipped = lineParity;
          break;
        default:
          break;
      }
      // Turns across and down back into x and y, and moves from the tile's leading corner to its
      // centre.
      const PointD centre = rows ? PointD{across + tileW / 2, down + tileH / 2}
                                 : PointD{down + tileW / 2, across + tileH / 2};
      if (!drawCopy(centre, flipped)) return result;
      cellParity = !cellParity;
    }
    stagger = std::fmod(stagger - staggerStep, sizeAcross);
    lineParity = !lineParity;
  }
  return result;
}

// Zooms the view so that the tile fits the sample, then lets the base class draw with this fill.
int16_t CSymbolFill::DrawSample(CRenderContext& ctx, const BoundsL& rect,
                                const graphics::CLineFill* line) const {
  if (!m_symbol) return CInteriorFill::DrawSample(ctx, rect, line);
  const BoundsL b = m_symbol->GetBounds();
  double w =
      geometry::IsRectEmptyL(b) || b.right <= b.left ? kZeroExtent : double(b.right) - b.left;
  double h =
      geometry::IsRectEmptyL(b) || b.bottom <= b.top ? kZeroExtent : double(b.bottom) - b.top;
  geometry::PointD size{w * tile.scaleX / 100, h * tile.scaleY / 100};
  geometry::TransformDoubleVectors(&size, 1, ctx.Transform().ObjectToDevice());
  // The lower limit of one device unit keeps the divisions below defined for a tile scaled to
  // nothing.
  w = std::max(1.0, std::fabs(size.x));
  h = std::max(1.0, std::fabs(size.y));
  const double sampleW = std::fabs(double(rect.right) - rect.left);
  const double sampleH = std::fabs(double(rect.bottom) - rect.top);
  double ratio;
  if (tile.arrangement == SYMFILL_SINGLE) {
    ratio = std::min(sampleW / w, sampleH / h);
  } else {
    // Neither side more than five times the other, two tiles across the sample.
    w = std::max(w, h / 5);
    // A tile of 1000 by 10 counts as 1000 by 200. In a sample of 400 by 400 the ratio is then
    // min(400 / 2000, 400 / 400) = 0.2.
    h = std::max(h, w / 5);
    ratio = std::min(sampleW / (2 * w), sampleH / (2 * h));
  }
  // Written as a negation so that a NaN is caught too; an empty sample gives 0. Both are drawn
  // without the zoom.
  if (!(ratio > 0) || !std::isfinite(ratio)) return CInteriorFill::DrawSample(ctx, rect, line);
  // Puts the view back after the sample, on which the zoom must not outlast this call.
  CRenderContext::TransformSaver saver(ctx);
  AffineMatrix view = ctx.Transform().WorldToView();
  geometry::ScaleMatrixAbout({0, 0}, ratio, ratio, view);
  ctx.SetWorldToView(view);
  return CInteriorFill::DrawSample(ctx, rect, line);
}

}  // namespace document
