// Raster rows as import translators deliver them (1, 4, 8 or 24 bits a pixel with a colour
// table of red, green, blue entries) turned into 24-bit frame images. Rows of 8 and 4 bits
// are padded to an even byte count, rows of 24 bits to a multiple of four bytes, and 1-bit
// rows not at all. The rows come from outside, so the description carries how many bytes and
// table entries there are, and a raster whose rows do not all lie in its bytes is refused.
#pragma once

#include <cstdint>
#include <memory>

#include "imaging/frameimage.h"

namespace imaging {

struct RasterRows {
  bool topDown = false;                 // rows from the top (else from the bottom)
  const uint8_t* colorTable = nullptr;  // red, green, blue entries (not read for 24 bits)
  uint16_t colorCount = 0;              // entries of the table; an index beyond reads black
  const uint8_t* data = nullptr;        // the pixel bytes, advanced row by row
  uint32_t dataBytes = 0;               // the bytes at data
  int16_t height = 0;
  int16_t width = 0;
};

// A new frame image of a 24-bit frame of the raster's size holding its rows; null when the
// sizes are not positive, the rows do not lie in the bytes, or the image or its frame cannot
// be made.
std::unique_ptr<FrameImage> CreateRasterFromRows1(RasterRows raster);
std::unique_ptr<FrameImage> CreateRasterFromRows4(RasterRows raster);
std::unique_ptr<FrameImage> CreateRasterFromRows8(RasterRows raster);
std::unique_ptr<FrameImage> CreateRasterFromRows24(RasterRows raster);

// Row `row` of a 24-bit frame image from the raster's next row, whose bytes the raster then
// passes (padding included): 1 bit (bit 7 first, set bits take entry 1, clear bits entry 0),
// 4 bits (high nibble first), 8 bits (one index a byte), 24 bits (red, green, blue). False,
// nothing stored, when the row is not in the raster's bytes.
bool StoreRasterRow1(RasterRows& raster, int16_t row, FrameImage& image);
bool StoreRasterRow4(RasterRows& raster, int16_t row, FrameImage& image);
bool StoreRasterRow8(RasterRows& raster, int16_t row, FrameImage& image);
bool StoreRasterRow24(RasterRows& raster, int16_t row, FrameImage& image);

}  // namespace imaging
