// The software blit: a rectangle of pixels from a VBM or a device context into a VBM or a
// device context, stretched or shrunk to the destination rectangle and converted from the
// source's format to the destination's on the way, by copying values, converting through
// colour, halftoning to two levels, dithering to the eight primaries or mapping to grey
// levels. The engine works row by row through the pixel access routines of both sides and
// hands each finished row to a device through a one-row memory bitmap.
#pragma once

#include <cstdint>

#include "imaging/vbm.h"
#include "win/gdi.h"

namespace imaging {

inline constexpr uint16_t kBlitProgressMagic = 0x1111;
// Asked before every 32nd destination row; 0 stops the transfer (which still answers 1).
struct BlitProgress {
  uint16_t magic = kBlitProgressMagic;
  uint16_t first = 0;
  uint16_t second = 0;
  int16_t (*callback)(uint16_t first, uint16_t second) = nullptr;
};

// Makes the destination's background colour transparent: the source pixels of the value
// nearest to it leave the destination as it was.
enum : uint16_t { BLIT_TRANSPARENT = 8 };

// Scale tables stop below this extent.
inline constexpr int32_t kBlitMaxExtent = 16383;
// The raster operation that a transparent blit onto a monochrome printer becomes.
inline constexpr DWORD kSrcAnd = 0x008800C6;

// Exactly one source and one destination: VBM to DC, DC to VBM or VBM to VBM (0 marks the
// absent ones; DC to DC and every other combination answer 0). A rectangle runs from corner 1
// (inclusive) to corner 2 (exclusive); a source given right to left (or bottom to top) is
// mirrored. 1 when the transfer ran to its end or the progress callback stopped it; 0 for bad
// arguments, an extent of kBlitMaxExtent or more, a device row of 65536 bits or more, failed
// allocations or a failed row output (rows already out stay).
int16_t BlitImage(DeviceBitmap sourceVbm, DeviceBitmap destVbm, HDC sourceDc, HDC destDc,
                  POINT sourceCorner2, POINT sourceCorner1, POINT destCorner2, POINT destCorner1,
                  DWORD rop, uint16_t flags, const BlitProgress* progress);

// (30 R + 50) / 100 + (59 G + 50) / 100 + (11 B + 50) / 100, each term truncated on its own.
uint8_t GreyOfColor(uint32_t color);

// The transfer's (source coordinate, destination index) pairs along one axis: max(source
// extent, destination extent) Bresenham steps from the source's first coordinate; a negative
// source extent steps backwards from its first coordinate.
struct BlitScaleEntry {
  int16_t source;
  int16_t dest;
};
bool BuildBlitScaleTable(int32_t sourceFirst, int32_t sourceExtent, int32_t destExtent,
                         BlitScaleEntry* out, int32_t capacity, int32_t& count);

}  // namespace imaging
