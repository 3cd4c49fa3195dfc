// Bitmaps, icons and cursors from a module's resources. An icon or cursor is
// the image of its group that fits the display's icon or cursor size, split
// into its colour (XOR) part and its AND mask, each a DIB that the drawing
// calls take as it is.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/display.h"
#include "win/gdi.h"

namespace platform::user {

// A module's bitmap resource as a bitmap of the display's format (one of
// black and white stays monochrome), or 0.
HBITMAP LoadModuleBitmap(HINSTANCE module, LPCSTR name);

struct IconImage {
  bool cursor = false;
  int16_t width = 0, height = 0;
  int16_t hotX = 0, hotY = 0;  // cursors
  // A BITMAPINFO (header and colour table) and the rows of each part, bottom-up
  // as in the resource; the mask is 1 bit per pixel with black and white.
  std::vector<uint8_t> colorInfo, colorBits;
  std::vector<uint8_t> maskInfo, maskBits;
  // What the display shows of a cursor.
  CursorImage shown;
};

// The image of icon or cursor resource `name` of a module that fits
// SM_CXICON x SM_CYICON (SM_CXCURSOR x SM_CYCURSOR); null when the module has
// no such resource or its bytes do not hold a valid image.
std::shared_ptr<const IconImage> LoadIconImage(HINSTANCE module, LPCSTR name, bool cursor);

// Draws an image with its top left at (x, y), an icon stretched to the
// display's icon size: the AND mask keeps the screen where it is 1 and clears
// it where it is 0, then the colour part is XOR-ed over it.
void DrawIconImage(HDC dc, int x, int y, const IconImage& image);

// The image of a loaded icon or cursor handle (input.cpp), null for the
// system's own.
const IconImage* IconImageOf(HICON icon);

}  // namespace platform::user
