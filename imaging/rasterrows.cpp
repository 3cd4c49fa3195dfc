/*
 * Turns packed rows of 1, 4, 8 or 24 bits per pixel into frame images, either a whole RGB image at
 * once or one row at a time into an existing frame. Both ways go through StoreRow, which looks
 * each pixel's colour up, writes it to the frame and moves the data pointer past the row. Rows
 * must therefore be stored in the order they lie in the data.
 */
#include "imaging/rasterrows.h"

#include <algorithm>

#include "foundation/alloc.h"
#include "imaging/pixelroutines.h"

namespace imaging {

namespace {

// The bytes one row takes, its padding included.
uint32_t RowBytes(int bits, int32_t width) {
  // Padding depends on the depth: whole bytes at 1 bit, 2 bytes at 4 and 8 bits, 4 bytes at 24
  // bits. Five pixels take 1, 4, 6 and 16 bytes.
  const uint32_t w = uint32_t(width);
  switch (bits) {
    case 1:
      return (w + 7) / 8;
    case 4:
      return ((w + 1) / 2 + 1) & ~1u;
    case 8:
      return w + (w & 1);
    default:
      return 3 * w + w % 4;
  }
}

// An index past the table, or a missing table, gives black, so bad pixel values never read outside
// it.
const uint8_t* EntryOf(const RasterRows& raster, uint32_t index) {
  static const uint8_t s_black[3] = {0, 0, 0};
  return raster.colorTable && index < raster.colorCount ? raster.colorTable + 3 * size_t(index)
                                                        : s_black;
}

// The colour of pixel x of a row of the depth.
template <int Bits>
const uint8_t* PixelColour(const RasterRows& raster, const uint8_t* row, int32_t x) {
  switch (Bits) {
    case 1:
      // The leftmost pixel is the high bit: x = 10 reads byte 1 shifted right by 5.
      return EntryOf(raster, (row[x >> 3] >> (7 - (x & 7))) & 1);
    case 4:
      return EntryOf(raster, (x & 1) ? row[x >> 1] & 0x0F : row[x >> 1] >> 4);
    case 8:
      return EntryOf(raster, row[x]);
    default:
      return row + 3 * size_t(x);
  }
}

// A row outside the frame is still consumed and returns true; false means bad input or too little
// data, with nothing consumed.
template <int Bits>
bool StoreRow(RasterRows& raster, int16_t row, FrameImage& image) {
  const uint32_t bytes = RowBytes(Bits, raster.width);
  if (raster.width <= 0 || !raster.data || raster.dataBytes < bytes) return false;
  FrameHeader* frame = image.frame.get();
  if (frame && row >= 0 && row < GetFrameHeight(frame)) {
    uint8_t* out = GetFrameLine(frame, 0, row, true);
    const int32_t size = std::max<int32_t>(GetFrameBytesPerPixel(frame), 1);
    const int32_t width = std::min<int32_t>(raster.width, GetFrameWidth(frame));
    for (int32_t x = 0; x < width; ++x)
      FillFrameRunRgb(frame, PixelColour<Bits>(raster, raster.data, x), out + size_t(size) * x, 1);
  }
  raster.data += bytes;
  raster.dataBytes -= bytes;
  return true;
}

// The raster is a copy, so the caller's data position does not move.
template <int Bits>
std::unique_ptr<FrameImage> CreateRaster(RasterRows raster) {
  if (raster.width <= 0 || raster.height <= 0 || !raster.data ||
      uint64_t(RowBytes(Bits, raster.width)) * uint64_t(raster.height) > raster.dataBytes) {
    return nullptr;
  }
  std::unique_ptr<FrameImage> image = foundation::TryNew<FrameImage>();
  if (!image || !CreateFrameImage(FRAMETYPE_RGB, raster.width, raster.height, 0, *image))
    return nullptr;
  for (int16_t i = 0; i < raster.height; ++i) {
    // Bottom-up data starts with the lowest row: at height 3 the first goes to row 2.
    const int16_t row = raster.topDown ? i : int16_t(raster.height - 1 - i);
    if (!StoreRow<Bits>(raster, row, *image)) return nullptr;
  }
  if (IsFrameDamaged(image->frame.get())) return nullptr;
  return image;
}

}  // namespace

std::unique_ptr<FrameImage> CreateRasterFromRows1(RasterRows raster) {
  return CreateRaster<1>(raster);
}
std::unique_ptr<FrameImage> CreateRasterFromRows4(RasterRows raster) {
  return CreateRaster<4>(raster);
}
std::unique_ptr<FrameImage> CreateRasterFromRows8(RasterRows raster) {
  return CreateRaster<8>(raster);
}
std::unique_ptr<FrameImage> CreateRasterFromRows24(RasterRows raster) {
  return CreateRaster<24>(raster);
}

bool StoreRasterRow1(RasterRows& raster, int16_t row, FrameImage& image) {
  return StoreRow<1>(raster, row, image);
}
bool StoreRasterRow4(RasterRows& raster, int16_t row, FrameImage& image) {
  return StoreRow<4>(raster, row, image);
}
bool StoreRasterRow8(RasterRows& raster, int16_t row, FrameImage& image) {
  return StoreRow<8>(raster, row, image);
}
bool StoreRasterRow24(RasterRows& raster, int16_t row, FrameImage& image) {
  return StoreRow<24>(raster, row, image);
}

}  // namespace imaging
