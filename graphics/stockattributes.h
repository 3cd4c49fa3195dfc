// The twelve stock attribute objects every render context starts from and falls back to.
// They are made once when the engine starts and shared; nothing but engine start-up and
// shut-down creates or frees them. A stock object whose allocation failed stays null.
#pragma once

#include <memory>

#include "graphics/interiorfill.h"
#include "graphics/lineends.h"
#include "graphics/linefill.h"
#include "graphics/linestyle.h"

namespace graphics {

struct StockAttributeSet {
  std::unique_ptr<CLineFill> blackLine;
  std::unique_ptr<CLineFill> whiteLine;
  std::unique_ptr<CLineFill> invisibleLine;
  std::unique_ptr<CLineEnds> noLineEnds;
  std::unique_ptr<CInteriorFill> invisibleFill;
  std::unique_ptr<CLineStyle> plainStyle;
  std::unique_ptr<CInteriorFill> solidFill;   // black, rule 1
  std::unique_ptr<CInteriorFill> solidFill2;  // black, rule 2
  std::unique_ptr<CInteriorFill> darkGreyFill;
  std::unique_ptr<CInteriorFill> greyFill;
  std::unique_ptr<CInteriorFill> lightGreyFill;
  std::unique_ptr<CInteriorFill> whiteFill;
};

StockAttributeSet& StockAttributes();
// Builds the set when it is not built yet; true when every object was made.
bool CreateStockAttributes();
void DestroyStockAttributes();

inline const CLineFill* StockBlackLine() {
  return StockAttributes().blackLine.get();
}
inline const CLineFill* StockWhiteLine() {
  return StockAttributes().whiteLine.get();
}
inline const CLineFill* StockInvisibleLine() {
  return StockAttributes().invisibleLine.get();
}
inline const CLineEnds* StockNoLineEnds() {
  return StockAttributes().noLineEnds.get();
}
inline const CInteriorFill* StockInvisibleFill() {
  return StockAttributes().invisibleFill.get();
}
inline const CLineStyle* StockPlainStyle() {
  return StockAttributes().plainStyle.get();
}
inline const CInteriorFill* StockSolidFill() {
  return StockAttributes().solidFill.get();
}
inline const CInteriorFill* StockSolidFill2() {
  return StockAttributes().solidFill2.get();
}
inline const CInteriorFill* StockDarkGreyFill() {
  return StockAttributes().darkGreyFill.get();
}
inline const CInteriorFill* StockGreyFill() {
  return StockAttributes().greyFill.get();
}
inline const CInteriorFill* StockLightGreyFill() {
  return StockAttributes().lightGreyFill.get();
}
inline const CInteriorFill* StockWhiteFill() {
  return StockAttributes().whiteFill.get();
}

}  // namespace graphics
