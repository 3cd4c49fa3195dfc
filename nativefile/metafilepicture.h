// A metafile picture as symbols: the metafile played into element records on the desktop's
// DC, mapped so that one logical unit of its extents is one unit, and the records converted
// into a picture symbol. Used where a device cannot play metafiles itself.
#pragma once

#include <cstdint>

#include "document/metafilesymbol.h"
#include "win/metafile.h"

namespace nativefile {

// A new picture holding the metafile's content in units of its extents (the content box is
// (0, 0, |xExtent|, |yExtent|)); null when an extent is 0, the metafile makes no element, or
// anything fails. With a window (the metafile's own frame, in its logical units), the box
// shows that window of a metafile that does not set its own; without one, a logical unit is
// a unit of the box. The pictures' pens are as wide as their placement onto a frame makes
// them, and their texts keep the fonts' widths. A picture only drawn (then freed) keeps its
// texts in their own blocks, which place the characters of ExtTextOut's spacing arrays;
// otherwise the text layer makes text symbols of them.
[[nodiscard]] document::CMetafileSymbol* ConvertMetafileToSymbols(HMETAFILE metafile,
                                                                  int16_t xExtent, int16_t yExtent,
                                                                  const RECT* window = nullptr,
                                                                  bool drawing = false);

}  // namespace nativefile
