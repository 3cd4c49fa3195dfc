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
// anything fails.
[[nodiscard]] document::CMetafileSymbol* ConvertMetafileToSymbols(HMETAFILE metafile,
                                                                  int16_t xExtent, int16_t yExtent);

}  // namespace nativefile
