// Frames to and from packed DIBs, the form in which images enter and leave the frame store:
// bitmaps read from files, resources and the clipboard become frames of the matching depth
// type, and frames (or a rectangle of one) become DIBs for the clipboard, for drawing through
// GDI and for export. A DIB may come from anywhere, so its layout is checked against the
// bytes it has before a colour or a row is read.
#pragma once

#include <cstddef>
#include <cstdint>

#include "imaging/framestore.h"
#include "win/wintypes.h"

namespace imaging {

// A new frame of the DIB's pixels: 1 bit becomes type 1-bit (inverted when colour 0 has a
// blue part, so that white stays a set bit), 4 and 8 bits grey when every colour of the
// palette is a grey, else indexed with the palette's colours (the rest of the 256 black), 16
// and 24 bits RGB. Null for a DIB that does not check, is compressed or of another depth, or a
// frame that cannot be made whole; the block is not freed.
FramePtr CreateFrameFromDib(const uint8_t* packed, size_t size);
FramePtr CreateFrameFromDib(HGLOBAL dib);

// A new movable packed DIB (allocFlags added to GMEM_MOVEABLE; the caller owns it) of the
// rectangle (left, top, right, bottom inclusive, cut to the frame; null for the whole frame):
// 1-bit frames as 1 bit with black and white, grey and indexed frames as 8 bits with a grey
// ramp or the frame's colours, RGB and CMYK frames as 24 bits. 0 for a null or damaged frame,
// a rectangle that is empty or misses the frame, or when memory is short.
HGLOBAL CreateDibFromFrame(FrameHeader* frame, const RECT* rect, uint16_t allocFlags);
HGLOBAL FrameToDib(FrameHeader* frame, const RECT* rect);

}  // namespace imaging
