#include "graphics/stockattributes.h"

#include <new>
#include <utility>

namespace graphics {

StockAttributeSet& StockAttributes() {
  static StockAttributeSet s_set;
  return s_set;
}

namespace {

template <class T, class... Args>
std::unique_ptr<T> New(Args&&... args) {
  return std::unique_ptr<T>(new (std::nothrow) T(std::forward<Args>(args)...));
}

std::unique_ptr<CSolidFill> NewSolid(uint8_t r, uint8_t g, uint8_t b, uint16_t rule) {
  return New<CSolidFill>(MakeRgbColor(r, g, b), rule);
}

}  // namespace

bool CreateStockAttributes() {
  StockAttributeSet& s = StockAttributes();
  if (!s.blackLine) s.blackLine = New<CSolidLineFill>(MakeRgbColor(0, 0, 0), int16_t{0});
  if (!s.whiteLine) s.whiteLine = New<CSolidLineFill>(MakeRgbColor(255, 255, 255), int16_t{0});
  if (!s.invisibleLine) s.invisibleLine = New<CInvisibleLineFill>();
  if (!s.noLineEnds) s.noLineEnds = New<CNoLineEnds>();
  if (!s.invisibleFill) s.invisibleFill = New<CInvisibleFill>();
  if (!s.plainStyle) s.plainStyle = New<CPlainLineStyle>(int16_t{0});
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
