// Device bitmaps from DIBs. A display or printer that shows few colours draws a picture
// better when the program reduces its colours itself with an ordered dither (an 8 x 8
// threshold matrix, shifted by a dither origin so that neighbouring pieces of one picture
// meet seamlessly) than when GDI maps every pixel to its nearest colour. The depths that have
// such a conversion: 24 bits on an 8-bit device, 24 bits and 8 bits on a 4-bit device.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "graphics/bitmapref.h"
#include "imaging/dibimage.h"
#include "imaging/packeddib.h"
#include "win/gdi.h"

namespace imaging {

// The origin of the threshold matrix, x first.
struct DitherOrigin {
  int16_t x = 0;
  int16_t y = 0;
};

// The device's colour depth: bits per pixel times planes, from the same capabilities as
// GetDeviceInfo (a display's asked of the screen); 0 without a DC.
int32_t DeviceColorDepth(HDC hdc);

// The three ordered dithers over a checked packed DIB of the right bit count (uncompressed):
// a bitmap of the device's format whose pixels are the dithered colours; 0 when the layout
// is not of their kind, the DC is missing or GDI refuses the bitmap. 24 bits to the engine
// palette's 236 colours (the 6 x 6 x 6 cube and its greys), 24 bits and 8 bits to the 16
// colours of a 4-bit device.
HBITMAP OrderedDither24To8(const uint8_t* packed, const PackedDibLayout& layout, HDC hdc,
                           DitherOrigin origin);
HBITMAP OrderedDither24To4(const uint8_t* packed, const PackedDibLayout& layout, HDC hdc,
                           DitherOrigin origin);
HBITMAP OrderedDither8To4(const uint8_t* packed, const PackedDibLayout& layout, HDC hdc,
                          DitherOrigin origin);

// The same over the bytes of a packed DIB, which are checked first; 0 when the DIB, its rows
// or the DC are missing.
HBITMAP DitherDib24To8(const uint8_t* packed, size_t size, HDC hdc, DitherOrigin origin);
HBITMAP DitherDib24To4(const uint8_t* packed, size_t size, HDC hdc, DitherOrigin origin);
HBITMAP DitherDib8To4(const uint8_t* packed, size_t size, HDC hdc, DitherOrigin origin);

// The conversion that the DIB's bit count and the device's colour depth call for: 24 on 8,
// 24 on 4 and 8 on 4 dither; any other pair gives 0.
HBITMAP DitherDibForDevice(const uint8_t* packed, size_t size, HDC hdc, DitherOrigin origin);

// A device bitmap of the packed DIB in the block: dithered when asked and the depths have a
// dither, else through CreateDIBitmap. 0 when the block cannot be locked, the DIB does not
// check or GDI refuses; the caller keeps the block either way.
HBITMAP CreateDeviceBitmapFromDib(HGLOBAL block, HDC hdc, DitherOrigin origin, bool dither);

// A new owning bitmap wrapper of a device bitmap made from the image for the DC (dithered
// when asked and the depths have a dither); null when any step fails.
std::unique_ptr<graphics::BitmapRef> DibImageToBitmapRef(const DibImage& dib, HDC hdc, bool dither);

// Screen bitmaps of images. On a display of 256 colours an image becomes a bitmap of the
// engine palette's 236 colours (the cube and its greys, referred to by palette index, so the
// bitmap shows what the palette selected in the DC holds); on one of 16 colours a bitmap of the
// standard colours. An 8 x 8 ordered dither picks between the two nearest levels of each
// value: for column x of stored row y (rows counted from the first stored, the bottom one) and
// the dither origin (ox, oy) the threshold is kOrderedDitherMatrix's row (x + ox) mod 8,
// column (y + oy) mod 8, and a value v between the levels lo and hi becomes hi when the
// threshold is below (v - lo) * 64 / (hi - lo).
uint8_t ScreenDitherThreshold(int32_t x, int32_t y, DitherOrigin origin);

// The three converters over a checked, uncompressed packed DIB whose bytes they overwrite (the
// caller passes a private copy); the bitmap for the DC, or 0 when the layout is not of their
// kind, the DC is missing or GDI refuses. 24 bits to the cube palette's indices
// (DIB_PAL_COLORS); 24 bits to 24 bits of the 16 colours; 8 bits to 8 bits over a colour table
// of the first ten of the 16 colours (black, the six primaries and secondaries, white and
// the greys 128 and 192), which replaces the DIB's own in the bitmap made, however short that
// was.
HBITMAP DitherToCubePalette(uint8_t* packed, const PackedDibLayout& layout, HDC hdc,
                            DitherOrigin origin);
HBITMAP DitherToSixteenColors(uint8_t* packed, const PackedDibLayout& layout, HDC hdc,
                              DitherOrigin origin);
HBITMAP DitherIndexedToSixteenColors(uint8_t* packed, const PackedDibLayout& layout, HDC hdc,
                                     DitherOrigin origin);

// The screen bitmap of the packed DIB in size bytes, which are checked first (a header of at
// least 40 bytes, 1, 4, 8 or 24 bits, the table and the rows inside) and then overwritten: 24
// bits on an 8-bit DC to the cube, 24 bits on a 4-bit DC and 8 bits on a 4-bit DC to the 16
// colours. Every other pair of depths (a true-colour display among them) and every DIB that
// does not check gives 0, and the caller falls back to a bitmap of the image itself.
// MakeDisplayBitmap dithers from the origin (0, 0).
HBITMAP MakeDisplayBitmapPacked(uint8_t* packed, size_t size, HDC hdc, DitherOrigin origin);
HBITMAP MakeDisplayBitmap(uint8_t* packed, size_t size, HDC hdc);

// A new owning bitmap wrapper of the image for the DC: with dither its screen bitmap when the
// depths have one, else (and without dither) a bitmap of the image through CreateDIBitmap.
// Null when the image cannot be packed or GDI refuses.
std::unique_ptr<graphics::BitmapRef> MakeScreenBitmapRef(const DibImage& dib, HDC hdc, bool dither);

// Makes target a kind-1 reference to the screen form of the image (a DIB image as it is, any
// other kind through a DIB of its pixels), dithered for the screen. 1, or 0 when the screen DC,
// the DIB, the bitmap or the reference could not be made; target is then left as it was.
int16_t SetScreenImage(graphics::ImageRef& target, const graphics::ImageRef& image);

// A colour-usage record of a colour table being built: how often the colour occurs, and the
// colour.
struct ColorUsage {
  int32_t count = 0;
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
};
// 1 when a is used less often than b, -1 when more often, 0 when equally: sorting with it
// puts the most used colours first.
int16_t CompareColorUsage(const ColorUsage& a, const ColorUsage& b);

// The callback handed to the bitmap import library for Photo CD reading: 0 when the low byte
// of the first argument is the letter A, else 1.
int16_t PhotoCdCallback(uint16_t a, uint16_t b, uint16_t c, uint16_t d, uint16_t e, uint16_t f,
                        uint16_t g);

}  // namespace imaging
