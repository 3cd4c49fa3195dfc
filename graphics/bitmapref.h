// The wrapper of a GDI bitmap held by an image reference of kind 1: the bitmap's
// format, the handle, whether the wrapper owns it, and the colours a one-bit bitmap
// is drawn in.
#pragma once

#include <cstdint>

#include "graphics/colorrecord.h"
#include "win/gdi.h"

namespace graphics {

struct BitmapRef {
  int16_t width = 0;
  int16_t height = 0;
  uint8_t planes = 0;
  uint8_t bitsPerPixel = 0;
  int16_t bytesPerLine = 0;
  HBITMAP bitmap = 0;
  int16_t owned = 0;
  ColorSpec foreground;  // one-bit bitmaps: the colour of set bits
  ColorSpec background;
};

// Copies the fields. With take the handle and its ownership move to the target;
// otherwise the target gets its own copy of the bits in a new bitmap of the same format
// (no bitmap when the bits cannot be read or the bitmap cannot be made). A bitmap the
// target owned before is deleted.
void CopyBitmapWrapper(BitmapRef& source, bool take, BitmapRef& target);

}  // namespace graphics
