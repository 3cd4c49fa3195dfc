// Packed DIBs in global blocks, the form in which pictures travel to and from the clipboard,
// the multimedia table and device bitmaps: a 40-byte info header, its colour table and the
// rows. A block may come from elsewhere, so its layout is checked against the block's size
// (in 64 bits) before the table or the rows are touched.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "graphics/imageref.h"
#include "imaging/dibimage.h"
#include "win/gdi.h"
#include "win/user.h"

namespace imaging {

// The screen DC for the scope (0 when none can be had).
class CScreenDC {
 public:
  CScreenDC() : m_dc(::GetDC(0)) {}
  ~CScreenDC() {
    if (m_dc) ReleaseDC(0, m_dc);
  }
  CScreenDC(const CScreenDC&) = delete;
  CScreenDC& operator=(const CScreenDC&) = delete;
  HDC Get() const { return m_dc; }

 private:
  HDC m_dc;
};

// Where the parts of a packed DIB lie. Valid only when the header is an info header (or a
// later, longer one, whose colour table follows its own size) of sizes 1..32767, one plane, a
// bit count of 1, 4, 8, 16, 24 or 32, no more used colours than the bit count has, and the
// rows (uncompressed: stride x height; compressed: the stated image size) lie within the
// bytes.
struct PackedDibLayout {
  bool valid = false;
  BITMAPINFOHEADER header{};
  uint32_t colorCount = 0;  // entries of the colour table as stored
  size_t tableOffset = 0;   // just past the header (its biSize)
  size_t bitsOffset = 0;    // just past the table
  uint64_t rowBytes = 0;
};
PackedDibLayout CheckPackedDib(const uint8_t* bytes, size_t size);

// The address just past the header, where the colour table begins, and the address
// of the rows just past the table (its used colours, or 2 to the bit count when that is 0,
// none for deeper images). Null for a DIB that does not check.
const uint8_t* GetDIBColorTable(const uint8_t* packed, size_t size);
const uint8_t* GetPackedDibBits(const uint8_t* packed, size_t size);

// A movable zero-filled block holding the bitmap as a packed DIB in the device's format:
// above 8 bits per pixel 24 bits, one bit on four planes 4 bits; the colour table of the
// bit count's size (none for 24 bits), the rows through GetDIBits. 0 when the bitmap or the
// DC is missing, or on any failure (nothing is left allocated).
HGLOBAL CaptureDIB(HBITMAP bitmap, HDC hdc);

// A movable block holding the device-dependent bitmap as a packed DIB made with the palette
// (null: the default palette) on the screen: the bit count given, or for 0 the bitmap's
// planes times bits per pixel taken to 1, 4, 8 or 24; the compression given; pixels per metre
// from the bitmap's dimension (0.1 mm units), 0 without one. 0 without a bitmap or on any
// failure (nothing is left allocated).
HGLOBAL ConvertBitmapToDib(HBITMAP bitmap, DWORD compression, uint16_t bits, HPALETTE palette);
// The bytes of the rows of a packed DIB: whole 32-bit words per row times the rows, and half
// as much again when the rows are to be compressed.
uint32_t DibImageBytes(int32_t width, int32_t height, uint16_t bits, DWORD compression);

// A DIB image of the packed DIB in the block; null when it does not check or memory runs
// out. With freeBlock the block is freed whatever the result.
std::unique_ptr<DibImage> DibFromGlobalDib(HGLOBAL block, bool freeBlock);

// A new global block (allocated with the flags) of the image as a packed DIB: a frame image's
// DIB, or a DIB image's header (no compression, its sizes, bit count, resolutions and colour
// counts), colour table (its ColorSpecs as blue, green, red quads) and bits (its byte size,
// or stride x height when that is 0). With asFile the block begins with the 14-byte file
// header ("BM", the total size, the offset of the bits). 0 for other kinds, an empty
// reference, an image whose bits fall short of its size, or when memory runs out.
HGLOBAL ImageToPackedDib(const graphics::ImageRef& ref, bool asFile, UINT flags);
// Grows the packed DIB's block by the 14 bytes of a file header and writes it in front: the
// same handle, or 0 (the block unchanged) when the DIB does not check or cannot grow.
HGLOBAL PackedDibToBmpFile(HGLOBAL packed);

}  // namespace imaging
