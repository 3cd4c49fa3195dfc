// The forms in which the clipboard's pictures reach the host's other programs: a packed DIB
// as a PNG file or as a BMP file, and a metafile picture as a placeable metafile. The inputs
// come from any process's clipboard blocks, so each conversion checks the bytes it is given
// against their size and refuses (false, nothing made) what does not hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace platform {

// The largest image a conversion takes: width x height pixels.
inline constexpr uint64_t kHostImageMaxPixels = uint64_t(1) << 24;

// A packed DIB (info header, colour table, rows; uncompressed, 1, 4, 8, 16, 24 or 32 bits)
// as a PNG file of 8-bit RGB rows, top row first.
PLATFORM_API bool PackedDibToPng(const uint8_t* dib, size_t size, std::string& png);
// The same DIB behind a 14-byte file header.
PLATFORM_API bool PackedDibToBmp(const uint8_t* dib, size_t size, std::string& bmp);
// The bits of a Windows metafile behind the 22-byte placeable header of a picture of the
// extents (hundredths of a millimetre, any sign; 0 takes 1000): a frame at 2540 units per inch.
PLATFORM_API bool MetafileBitsToPlaceable(const uint8_t* bits, size_t size, int16_t xExtent,
                                          int16_t yExtent, std::string& wmf);

// The host's pictures for the clipboard: a PNG file as a packed DIB of 24-bit rows with the
// pixels per metre its pHYs chunk states (none without), and a BMP file's DIB (its header,
// colour table and rows) as a packed DIB.
PLATFORM_API bool PngToPackedDib(const uint8_t* png, size_t size, std::string& dib);
PLATFORM_API bool BmpToPackedDib(const uint8_t* bmp, size_t size, std::string& dib);

}  // namespace platform
