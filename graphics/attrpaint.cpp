// Painting by the attribute objects themselves, for devices that cannot draw them.
#include "graphics/interiorfill.h"
#include "graphics/lineends.h"
#include "graphics/linefill.h"
#include "graphics/linestyle.h"

namespace graphics {

int16_t CSolidFill::PaintPath(CRenderContext&, geometry::Path&) {
  return 1;
}
int16_t CPatternFill::PaintPath(CRenderContext&, geometry::Path&) {
  return 1;
}
int16_t CSolidLineFill::StrokePath(CRenderContext&, geometry::Path&) {
  return 1;
}
int16_t CWideLineFill::StrokePath(CRenderContext&, geometry::Path&) {
  return 1;
}
int16_t CShapeLineEnds::DrawEnds(CRenderContext&, const LineEndPlacement&, const CLineFill*) {
  return 1;
}
int16_t CCustomLineStyle::ApplyStyle(CRenderContext&, geometry::Path&) {
  return 1;
}

}  // namespace graphics
