// The program's own device-format bitmaps (VBMs): the pixel layout of a GDI bitmap, planes
// and bits per pixel as a device uses them, kept in global strips of at most 32 KB with a
// colour table of its own, so that bitmaps far larger than one segment can be read and
// written row by row without a device context and then blitted to any device by the blit
// engine (imaging/softblit.h). A VBM is the handle of its header block, which begins with the
// pixel access record of its layout.
//
// Besides the bitmaps themselves: their conversions to and from GDI bitmaps and packed DIBs,
// the device information the blitter needs, and the probe of the display's pixel colour
// layout with its WIN.INI keys (section "dedoza": DisplayPColor, Is15BitDevice,
// PrinterPColor).
#pragma once

#include <cstddef>
#include <cstdint>

#include "imaging/devicepixels.h"
#include "win/gdi.h"
#include "win/kernel.h"

namespace imaging {

// A VBM: the global handle of its header; 0 is none.
using DeviceBitmap = HGLOBAL;

// Strips hold at most this many pixel bytes unless one row alone is longer.
inline constexpr uint32_t kVbmStripBytes = 32768;
// A row longer than this cannot be described by the 16-bit sizes of the header.
inline constexpr uint32_t kVbmMaxRowBytes = 65528;
// Every strip is allocated this much longer than its rows.
inline constexpr uint32_t kVbmStripSlack = 16;

// The first seven fields of the header, laid out as a GDI BITMAP: the allocation flags in the
// place of its type and the total pixel bytes in the place of its bits. CreateVbm reads the
// flags, the sizes, the planes and the bits per pixel from it.
struct VbmBitmapHeader {
  uint16_t allocFlags = 0;
  uint16_t width = 0;
  uint16_t height = 0;
  uint16_t planeStride = 0;
  uint8_t planes = 0;
  uint8_t bitsPerPixel = 0;
  uint32_t totalBytes = 0;
};

// The header block: the pixel access record (description, colour kind, format code, colour
// count, routines, colour table), the strip description and the blit engine's translation
// table; the strip handles follow it in the block.
struct VbmHeader {
  DevicePixelAccess access;
  uint16_t stripCount = 0;
  uint16_t stripBytes = 0;  // 0 stands for 65536 only in no VBM: rows are at most 65528
  uint16_t rowsPerStrip = 0;
  uint16_t rowBytes = 0;  // all planes
  uint32_t translation[256] = {};
};

// The items of GetVbmInfo.
enum VbmInfoItem : int16_t {
  VBMINFO_FLAGS = 1,
  VBMINFO_WIDTH,
  VBMINFO_HEIGHT,
  VBMINFO_PLANES,
  VBMINFO_BITS,
  VBMINFO_TOTAL_BYTES,
  VBMINFO_COLOR_KIND,
  VBMINFO_FORMAT,
  VBMINFO_COLOR_COUNT,
  VBMINFO_STRIP_COUNT,
  VBMINFO_STRIP_BYTES,
  VBMINFO_ROWS_PER_STRIP,
  VBMINFO_PLANE_STRIDE,
  VBMINFO_ROW_BYTES,
};

// The colour count of a format (planes x 256 + bits per pixel) with its default colour table
// in colors (256 entries): 2 to 256, -1 for the formats of colour components, 0 for a format
// a VBM refuses.
int16_t GetVbmFormatColors(uint16_t format, uint32_t* colors);

// A VBM of the description's size and format, its default colour table and zeroed strips; 0
// for a zero size, planes or bits, a format without pixel routines, a row longer than
// kVbmMaxRowBytes or when memory runs out (nothing is left allocated). The first call of a
// run probes the display first.
DeviceBitmap CreateVbm(const VbmBitmapHeader& description);
DeviceBitmap CreateVbmSized(uint16_t width, uint16_t height, uint8_t planes, uint8_t bits,
                            UINT flags);
// Frees the strips, stopping at the first that will not go, then the header.
void FreeVbm(DeviceBitmap vbm);

// An item of the header; 0 for any other item or no VBM.
int32_t GetVbmInfo(DeviceBitmap vbm, int16_t item);
bool GetVbmBitmapHeader(DeviceBitmap vbm, VbmBitmapHeader& out);
// The header locked (the caller unlocks the VBM with GlobalUnlock), copied into out when it
// is given; null when there is none.
VbmHeader* GetVbmHeader(DeviceBitmap vbm, VbmHeader* out);

// Entries first..first + count - 1 of the colour table, red, green and blue from the lowest
// byte; count, or 0 when they lie beyond the colour count. Setting makes the table the
// caller's (the kinds 0x300, 0x500 and 0x900 become 0x30, 0x50 and 0x90).
int16_t GetVbmColors(DeviceBitmap vbm, uint16_t first, uint16_t count, uint32_t* out);
int16_t SetVbmColors(DeviceBitmap vbm, uint16_t first, uint16_t count, const uint32_t* entries);
// The colour table of the source VBM, or without one of the device (a raster display's
// context stands for the screen): nothing is copied into a monochrome target, a target of
// components or one with fewer colours than the source; whether the counts agree.
bool CopyVbmColors(DeviceBitmap target, DeviceBitmap source, HDC hdc);

// Row y with its strip locked, or null; unlocking answers -1 for a row outside the VBM.
uint8_t* LockVbmRow(DeviceBitmap vbm, int32_t y);
int16_t UnlockVbmRow(DeviceBitmap vbm, int32_t y);
// count rows of the row size between consecutive memory and the VBM, when maxBytes holds
// them all; a row outside the VBM ends the move. The bytes moved.
uint32_t WriteVbmRows(DeviceBitmap vbm, int32_t firstRow, int32_t count, const uint8_t* data,
                      uint32_t maxBytes);
uint32_t ReadVbmRows(DeviceBitmap vbm, int32_t firstRow, int32_t count, uint8_t* data,
                     uint32_t maxBytes);
// A flat run of bytes into the strips from the offset on, never into a strip's slack; the
// bytes copied.
uint32_t WriteVbmBytes(DeviceBitmap vbm, uint32_t offset, const uint8_t* data, uint32_t count);
void FillVbm(DeviceBitmap vbm, uint8_t value);
// The colour of a pixel, or -1 outside the bitmap or on failure; setting converts the colour
// to the device value first and answers 1.
int32_t GetVbmPixel(DeviceBitmap vbm, int32_t x, int32_t y);
int32_t SetVbmPixel(DeviceBitmap vbm, int32_t x, int32_t y, uint32_t color);
// The device values of the colours nearest to black, red, green, yellow, blue, magenta,
// cyan and white, in that order; false without a header.
bool GetVbmPrimaryPixels(DeviceBitmap vbm, uint32_t out[8]);
// A new VBM of the same format, colours and pixels; 0 when anything fails.
DeviceBitmap CopyVbm(DeviceBitmap vbm, UINT flags);
// A VBM of the GDI bitmap's size and format with the screen's colours and the bitmap's
// pixels; its bitmap header into headerOut when given. 0 on failure.
DeviceBitmap VbmFromBitmap(HBITMAP bitmap, UINT flags, VbmBitmapHeader* headerOut);

// A VBM of the packed DIB (its own bytes only): the DIB's bit count on one plane, its colour
// table, its rows turned top first; RLE8 and RLE4 rows are decoded into a zeroed buffer, runs
// bounded by the bitmap, so that lines that end early keep index 0. 16-, 24- and 32-bit
// pixels become the VBM's device values of their colours. 0 when the DIB does not check
// against its bytes, its size is not width by height, or memory runs out.
DeviceBitmap CreateBitmapFromDib(int32_t width, int32_t height, const uint8_t* packed, size_t size);
// A packed DIB of the VBM, allocated with the flags: one plane of 1, 4 or 8 bits keeps its
// values and its colour table, any other layout becomes 24 bits per pixel of its pixels'
// colours; 0 without a VBM or when memory runs out.
HGLOBAL VbmToPackedDib(DeviceBitmap vbm, UINT flags);
// The rows of an RLE8 (compression 1) or RLE4 (2) stream decoded into out, bottom row first,
// rows of the stride; true when the stream ended with its end-of-bitmap mark. Codes that
// would write outside the rows are cut at their edge.
bool DecodeDibRle(const uint8_t* rle, size_t size, uint32_t compression, int32_t width,
                  int32_t height, uint32_t stride, uint8_t* out);

// Device information for the blitter.
struct DeviceInfo {
  HDC dc = 0;
  int16_t driverVersion = 0;
  int16_t technology = 0;
  uint16_t rasterCaps = 0;
  uint8_t bitsPerPixel = 0;
  uint8_t planes = 0;
  uint16_t formatCode = 0;
  int16_t colorCount = 0;
  uint16_t flags = 0;  // DEVINFO_ROW_ESCAPE
  int32_t extendedCaps = 0;
};
enum : uint16_t { DEVINFO_ROW_ESCAPE = 0x8000 };
inline constexpr int16_t kEscDeviceRows = 4115;

bool IsPaletteDevice(HDC hdc);
int16_t GetDeviceColorCount(HDC hdc);
// Entry index of the device's colours: the system palette on a palette device (0 for an
// entry with flags), else the GETCOLORTABLE escape.
uint32_t GetDeviceColorEntry(HDC hdc, uint16_t index);
// False without a context.
bool GetDeviceInfo(HDC hdc, DeviceInfo& out);

// The mapping of a context, saved while the blitter works in device pixels.
struct DcMapping {
  int16_t mapMode = 0;
  POINT viewportOrg{};
  SIZE viewportExt{};
  POINT windowOrg{};
  SIZE windowExt{};
};
// Saves the mapping and sets MM_TEXT with both origins at 0.
void SaveDcMapping(HDC hdc, DcMapping& out);
void RestoreDcMapping(HDC hdc, const DcMapping& saved);

// 1: the display's pixel colour layout (probed when WIN.INI has none); anything else the
// printers' (PrinterPColor, default 0x421).
uint16_t GetDevicePColor(int16_t which);
// Whether the 16-bit display keeps five bits of each component.
bool Is15BitDisplay();
// Reads the display settings and probes what they leave open: the 15-bit question by three
// screen pixels written and read back, the layout by a 3 x 1 VBM blitted from the screen. The
// three pixels are given back as they were.
void ProbeDisplayColorLayout();
// The next VBM probes the display again (a changed display, the tests).
void ResetDisplayColorProbe();

}  // namespace imaging
