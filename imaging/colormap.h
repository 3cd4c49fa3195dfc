// The colour mapping of one device context for drawing images: images reach a screen or a
// printer as DIBs in the format that suits the device (24-bit rows for true colour, 8-bit
// indices of a 6 x 6 x 6 cube and its greys for 256 colours, 4-bit indices of the sixteen
// standard colours for 16-colour and monochrome devices), and the row mappers here turn image
// rows of grey, red-green-blue or cyan-magenta-yellow-black bytes into such device rows with
// ordered dithering. The map is built once per device context; the banded output draws
// through it.
#pragma once

#include <cstdint>

#include "win/gdi.h"

namespace imaging {

struct DeviceColorMap;

// (source row, pixel count, destination, destination x, destination y, map): x and y fix the
// dither phase. 4-bit results are packed two pixels a byte, the first in the high nibble, a
// last odd pixel alone in a high nibble.
using ColorMapRowMapper = void (*)(const uint8_t* source, int32_t count, uint8_t* destination,
                                   int32_t x, int32_t y, const DeviceColorMap& map);

enum DeviceColorMapKind : uint8_t {
  COLORMAP_24 = 0,
  COLORMAP_8,
  COLORMAP_4_COLOR,
  COLORMAP_4_MONO,
};

// Reduce to the device's depth, or deliver true colour and leave the reduction to GDI.
inline constexpr int16_t kColorMapModeDevice = 2;
inline constexpr int16_t kColorMapModeTrueColor = -24;

struct DeviceColorMap {
  // The device DIB: its header and, for 8-bit and 4-bit maps, the palette indices 0, 1, 2 ...
  // of a DIB used with DIB_PAL_COLORS.
  BITMAPINFOHEADER header{};
  uint16_t indices[256] = {};
  HPALETTE palette = 0;  // none for 24-bit maps, or when it could not be made
  ColorMapRowMapper greyRows = nullptr;
  ColorMapRowMapper rgbRows = nullptr;
  ColorMapRowMapper cmykRows = nullptr;
  uint8_t* bandBuffer = nullptr;  // the creator's 64 KB block
  uint16_t bandOutputs = 0;       // band outputs in progress on the map
  bool selectPalette = false;     // band output selects and realises the palette
  DeviceColorMapKind kind = COLORMAP_24;
};

// The map for the DC: monochrome devices (NUMCOLORS at most 2 and one bit in all) get the
// monochrome map whatever the mode; otherwise true colour for kColorMapModeTrueColor, and by
// the depth for any other mode (up to 4 bits 4-bit colour, up to 8 the 8-bit map, above 24
// bits). Null without a DC or when memory runs out; a palette that cannot be made is left 0.
DeviceColorMap* CreateDeviceColorMap(HDC hdc, int16_t mode, uint8_t* bandBuffer,
                                     bool selectPalette);
// Frees the map with its palette.
void FreeDeviceColorMap(DeviceColorMap* map);

// The mode the engine asks for: true colour on a device that is not a raster display when
// useGDIForBLTPrinting is on, else the device's depth.
int16_t DeviceColorMapMode(HDC hdc, bool useGDIForBLTPrinting);
// Whether band output selects the map's palette: a 16-colour device, 256 colours while the
// engine holds its own palette, or a device that is not a raster display.
bool ColorMapSelectsPalette(HDC hdc, bool enginePalette);

// The device context a mapper maps for, published by the band output while it runs (its
// nearest greys set the 4-bit grey dither); 0 for none.
void SetColorMapDevice(HDC hdc);

// The palette index of the cube-and-greys palette of a grey level on the 26 greys; -1 for a
// level that is none of them.
int16_t CubeGreyIndex(uint8_t level);
// The threshold of the 16 x 16 table at a cell (1..255).
uint8_t ColorMapThreshold16(int32_t x, int32_t y);

}  // namespace imaging
