// The twelve stock attribute objects every render context starts from and falls back to.
// They are made once when the engine starts and shared; nothing but engine start-up and
// shut-down creates or frees them. A stock object whose allocation failed stays null.
#pragma once

#include "graphics/interiorfill.h"
#include "graphics/lineends.h"
#include "graphics/linefill.h"
#include "graphics/linestyle.h"

namespace graphics {

struct StockAttributeSet {
  CLineFill* blackLine = nullptr;
  CLineFill* whiteLine = nullptr;
  CLineFill* invisibleLine = nullptr;
  CLineEnds* noLineEnds = nullptr;
  CInteriorFill* invisibleFill = nullptr;
  CLineStyle* plainStyle = nullptr;
  CInteriorFill* solidFill = nullptr;   // black, rule 1
  CInteriorFill* solidFill2 = nullptr;  // black, rule 2
  CInteriorFill* darkGreyFill = nullptr;
  CInteriorFill* greyFill = nullptr;
  CInteriorFill* lightGreyFill = nullptr;
  CInteriorFill* whiteFill = nullptr;
};

StockAttributeSet& StockAttributes();
// Builds the set when it is not built yet; true when every object was made.
bool CreateStockAttributes();
void DestroyStockAttributes();

inline CLineFill* StockBlackLine() {
  return StockAttributes().blackLine;
}
inline CLineFill* StockWhiteLine() {
  return StockAttributes().whiteLine;
}
inline CLineFill* StockInvisibleLine() {
  return StockAttributes().invisibleLine;
}
inline CLineEnds* StockNoLineEnds() {
  return StockAttributes().noLineEnds;
}
inline CInteriorFill* StockInvisibleFill() {
  return StockAttributes().invisibleFill;
}
inline CLineStyle* StockPlainStyle() {
  return StockAttributes().plainStyle;
}
inline CInteriorFill* StockSolidFill() {
  return StockAttributes().solidFill;
}
inline CInteriorFill* StockSolidFill2() {
  return StockAttributes().solidFill2;
}
inline CInteriorFill* StockDarkGreyFill() {
  return StockAttributes().darkGreyFill;
}
inline CInteriorFill* StockGreyFill() {
  return StockAttributes().greyFill;
}
inline CInteriorFill* StockLightGreyFill() {
  return StockAttributes().lightGreyFill;
}
inline CInteriorFill* StockWhiteFill() {
  return StockAttributes().whiteFill;
}

}  // namespace graphics
