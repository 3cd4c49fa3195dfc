/*
 * Decides whether two line fills agree in one aspect, reading each fill through the class its kind
 * word names. Missing and invisible fills are turned away first, so the later cases deal only with
 * fills that can show.
 */
#include "graphics/attributesamples.h"

#include "graphics/stockattributes.h"

namespace graphics {

namespace {

// The kind must match the class, since the casts are unchecked. Other kinds count as dash 0 and so
// agree with an undashed solid line.
int16_t DashOf(const CLineFill& fill) {
  if (fill.Kind() == LINEFILL_SOLID) return static_cast<const CSolidLineFill&>(fill).DashStyle();
  if (fill.Kind() == LINEFILL_WIDE) return static_cast<const CWideLineFill&>(fill).dashStyle;
  return 0;
}

const CInteriorFill& PaintOf(const CWideLineFill& fill) {
  return fill.Paint() ? *fill.Paint() : *StockSolidFill();
}

}  // namespace

int16_t CompareLineFillAspect(const CLineFill* a, const CLineFill* b, int16_t aspect) {
  if (!a || !b) return 0;
  for (const CLineFill* f : {a, b})
    if (f->Kind() == 0 || f->Kind() == LINEFILL_NONE) return 0;
  // True when either fill is solid: a solid and a wide line therefore differ in width, but their
  // fore colours can still agree.
  const bool solid = a->Kind() == LINEFILL_SOLID || b->Kind() == LINEFILL_SOLID;
  const bool bothWide = a->Kind() == LINEFILL_WIDE && b->Kind() == LINEFILL_WIDE;
  switch (aspect) {
    case LINEASPECT_DASH:
      return DashOf(*a) == DashOf(*b) ? 1 : 0;
    case LINEASPECT_WIDTH:
      if (solid) return a->Kind() == b->Kind() ? 1 : 0;
      if (bothWide) {
        const auto& wa = static_cast<const CWideLineFill&>(*a);
        const auto& wb = static_cast<const CWideLineFill&>(*b);
        return wa.widthX == wb.widthX && wa.widthY == wb.widthY ? 1 : 0;
      }
      return 0;
    case LINEASPECT_COLOR:
      if (solid) {
        const ColorSpec* ca = a->GetForeColor();
        const ColorSpec* cb = b->GetForeColor();
        return ca && cb && EqualColorSpecs(*ca, *cb) ? 1 : 0;
      }
      if (bothWide)
        return PaintOf(static_cast<const CWideLineFill&>(*a))
                       .Equals(PaintOf(static_cast<const CWideLineFill&>(*b)))
                   ? 1
                   : 0;
      return 0;
    default:
      return 0;
  }
}

}  // namespace graphics
