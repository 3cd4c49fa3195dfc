#include "graphics/stockattributes.h"

#include "foundation/alloc.h"

namespace graphics {

StockAttributeSet& StockAttributes() {
  static StockAttributeSet s_set;
  return s_set;
}

namespace {

std::unique_ptr<CSolidFill> NewSolid(uint8_t r, uint8_t g, uint8_t b, uint16_t rule) {
  return foundation::TryNew<CSolidFill>(MakeRgbColor(r, g, b), rule);
}

}  // namespace

bool CreateStockAttributes() {
  StockAttributeSet& s = StockAttributes();
  if (!s.blackLine)
    s.blackLine = foundation::TryNew<CSolidLineFill>(MakeRgbColor(0, 0, 0), int16_t{0});
  if (!s.whiteLine)
    s.whiteLine = foundation::TryNew<CSolidLineFill>(MakeRgbColor(255, 255, 255), int16_t{0});
  if (!s.invisibleLine) s.invisibleLine = foundation::TryNew<CInvisibleLineFill>();
  if (!s.noLineEnds) s.noLineEnds = foundation::TryNew<CNoLineEnds>();
  if (!s.invisibleFill) s.invisibleFill = foundation::TryNew<CInvisibleFill>();
  if (!s.plainStyle) s.plainStyle = foundation::TryNew<CPlainLineStyle>(int16_t{0});
  if (!s.solidFill) s.solidFill = NewSolid(0, 0, 0, FILLRULE_ALTERNATE);
  if (!s.solidFill2) s.solidFill2 = NewSolid(0, 0, 0, FILLRULE_WINDING);
  if (!s.darkGreyFill) s.darkGreyFill = NewSolid(0x40, 0x40, 0x40, FILLRULE_ALTERNATE);
  if (!s.greyFill) s.greyFill = NewSolid(0x80, 0x80, 0x80, FILLRULE_ALTERNATE);
  if (!s.lightGreyFill) s.lightGreyFill = NewSolid(0xC0, 0xC0, 0xC0, FILLRULE_ALTERNATE);
  if (!s.whiteFill) s.whiteFill = NewSolid(0xFF, 0xFF, 0xFF, FILLRULE_ALTERNATE);
  return s.blackLine && s.whiteLine && s.invisibleLine && s.noLineEnds && s.invisibleFill &&
         s.plainStyle && s.solidFill && s.solidFill2 && s.darkGreyFill && s.greyFill &&
         s.lightGreyFill && s.whiteFill;
}

void DestroyStockAttributes() {
  StockAttributes() = StockAttributeSet{};
}

}  // namespace graphics
