// The block exchanged with a graphics filter for one export: filled by the filter
// translator when the export starts, by the export pipeline between its two passes and
// read by the CGM export device. It lives in movable global memory while the export runs.
// Its pointer fields take 8 bytes here, so the block is a typed record: its scalar fields
// keep the order of the interface.
#pragma once

#include <cstdint>

#include "platform/outside/cgi.h"

namespace translate {

inline constexpr uint32_t kFilterNameBytes = 144;

struct FilterExchangeBlock {
  // In 1/480 inch: page width, page height, left margin, page width less right margin, top
  // margin, page height less bottom margin.
  int16_t page[6];
  int16_t minusOne;  // -1
  int16_t maximum;   // 255
  int16_t one;       // 1
  int16_t zero;
  // When 0, gradient fills are sent as their first colour.
  int16_t gradients;
  int16_t reserved22;
  // Pens are sent with their width, cap, join and style.
  int16_t penWidths;
  // When not 0, no shape is answered to be of one solid colour.
  int16_t textConversion;
  char filterFile[kFilterNameBytes];
  char outputFile[kFilterNameBytes];
  char name2[kFilterNameBytes];
  char name3[kFilterNameBytes];
  // The texts handed to __cspaths: an empty one and the two further names.
  const char* paths[3];
  uint16_t setup;
  // The colour table: entries of red, green and blue, 0 to 255.
  uint16_t colorCount;
  const int32_t* colors;
  // The export font list: CGM font names.
  uint16_t fontCount;
  const char* const* fonts;
  // The page extent in internal units: left, top, right, bottom.
  double extents[4];
  CgiProgressRecord* progress;
  double scale;
};

}  // namespace translate
