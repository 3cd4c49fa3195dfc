#include "graphics/stockattributes.h"

#include <new>

namespace graphics {

StockAttributeSet& StockAttributes() {
  static StockAttributeSet s_set;
  return s_set;
}

namespace {
CInteriorFill* NewSolid(uint8_t r, uint8_t g, uint8_t b, uint16_t rule) {
  return new (std::nothrow) CSolidFill(MakeRgbColor(r, g, b), rule);
}
}  // namespace

bool CreateStockAttributes() {
  StockAttributeSet& s = StockAttributes();
  if (!s.blackLine) s.blackLine = new (std::nothrow) CSolidLineFill(MakeRgbColor(0, 0, 0), 0);
  if (!s.whiteLine) {
    s.whiteLine = new (std::nothrow) CSolidLineFill(MakeRgbColor(255, 255, 255), 0);
  }
  if (!s.invisibleLine) s.invisibleLine = new (std::nothrow) CInvisibleLineFill();
  if (!s.noLineEnds) s.noLineEnds = new (std::nothrow) CNoLineEnds();
  if (!s.invisibleFill) s.invisibleFill = new (std::nothrow) CInvisibleFill();
  if (!s.plainStyle) s.plainStyle = new (std::nothrow) CPlainLineStyle(0);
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
  StockAttributeSet& s = StockAttributes();
  delete s.blackLine;
  delete s.whiteLine;
  delete s.invisibleLine;
  delete s.noLineEnds;
  delete s.invisibleFill;
  delete s.plainStyle;
  delete s.solidFill;
  delete s.solidFill2;
  delete s.darkGreyFill;
  delete s.greyFill;
  delete s.lightGreyFill;
  delete s.whiteFill;
  s = StockAttributeSet{};
}

}  // namespace graphics
