// Banded image output: image rows handed over one at a time are mapped through a device
// colour map into the device's DIB format, gathered bottom-up in a 64 KB buffer and sent to
// the device context a band at a time, with SetDIBitsToDevice (method 0) or through a device
// bitmap of each band copied with BitBlt (method 1).
#pragma once

#include <cstdint>

#include "geometry/bounds.h"
#include "imaging/colormap.h"
#include "win/gdi.h"

namespace imaging {

inline constexpr int32_t kBandBufferBytes = 65536;
// What the buffer keeps free above the band's first row.
inline constexpr int32_t kBandBufferReserve = 36;

enum : int16_t { BANDOUTPUT_SETDIBITS = 0, BANDOUTPUT_BITMAP = 1 };

// One band output in progress. A caller may hand in a zeroed block of its own (it stays the
// caller's); otherwise RenderFrameBands allocates one and the end of the output frees it.
struct FrameBandState {
  bool owned = false;
  bool failed = false;
  DeviceColorMap* map = nullptr;
  // The map's DIB header (width and height set per band) and its colour entries.
  BITMAPINFOHEADER header{};
  uint16_t indices[256] = {};
  HDC hdc = 0;
  HDC memoryDc = 0;  // method 1
  int16_t bytesPerPixel = 0;
  int32_t left = 0;
  int32_t top = 0;  // advances by each band sent
  int32_t width = 0;
  int32_t rows = 0;  // in the current band
  int32_t rowBytes = 0;
  int32_t x = 0;
  int32_t y = 0;  // the mappers' destination position (dither phase), by row
  int32_t rowsPerBand = 0;
  UINT usage = DIB_RGB_COLORS;
  bool ownsBuffer = false;
  uint8_t* buffer = nullptr;
  int32_t writePos = 0;
  ColorMapRowMapper mapper = nullptr;
  int16_t method = BANDOUTPUT_SETDIBITS;
  HPALETTE oldPalette = 0;
  bool paletteSelected = false;
};

// The bytes of one device row of the map's format for a width, padded to 4; 0 for a width
// that is not positive or a row past 2^31.
int32_t BandRowBytes(const DeviceColorMap& map, int32_t width);
// (65536 - rowBytes - 36) / rowBytes, lowered to maxRows when that is positive and smaller; 0
// when not even one row fits.
int32_t BandRowsFor(int32_t rowBytes, int32_t maxRows);

// Begins a band output of rows of bytesPerPixel (1 grey, 3 red-green-blue, 4 CMYK) into the
// destination's width at its left and top. Takes the map's band buffer when no other output
// runs on it, else a private one. Null when memory runs out (a caller's block is marked failed)
// or when a row of the width does not fit the buffer (the caller sends narrower pieces).
FrameBandState* RenderFrameBands(FrameBandState* state, HDC hdc, DeviceColorMap* map,
                                 const geometry::BoundsL& dest, int16_t bytesPerPixel,
                                 int32_t maxRowsPerBand);
// Adds one source row of the state's width; a null row sends the partial band and ends the
// output (everything it took is released). 0 when a band could not be sent (its rows are tried
// again with the next row); 1 otherwise. A failed or null state does nothing.
int16_t NextFrameBand(FrameBandState* state, const uint8_t* row);
// The process-wide method of sending bands; returns the one before.
int16_t SetBandOutputMethod(int16_t method);
int16_t GetBandOutputMethod();

}  // namespace imaging
