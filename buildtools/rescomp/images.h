// Image files of a resource script (.bmp, .ico, .cur) and the binary forms the
// platform's loaders read:
//
//   RT_BITMAP        a packed DIB: BITMAPINFOHEADER (40 bytes), colour table,
//                    bits; the file without its 14-byte file header
//   RT_ICON          one image: a packed DIB of twice the image's height, the
//                    colour (XOR) rows and then the 1-bit AND mask rows
//   RT_GROUP_ICON    reserved 0, type 1, count (16 bits each), then per image:
//                    width, height, colour count, 0 (bytes), planes, bit count
//                    (16 bits), size of the RT_ICON resource (32), its id (16)
//   RT_CURSOR        hot spot x and y (16 bits each), then an icon image
//   RT_GROUP_CURSOR  reserved 0, type 2, count, then per image: width, height
//                    (the image's own, not doubled), planes, bit count (16 bits
//                    each), size of the RT_CURSOR resource (32), its id (16)
//
// Every size, count and offset of a file is checked before it is used; a file
// that does not hold what it says is refused with the reason.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rescomp {

// Image files larger than this are refused before they are read.
inline constexpr uint64_t kMaxImageFile = 16u << 20;

// A .bmp file as an RT_BITMAP resource.
[[nodiscard]] bool ReadBitmapFile(const std::vector<uint8_t>& file, std::vector<uint8_t>& dib,
                                  std::string& error);

// One image of an icon or cursor file.
struct IconImage {
  uint16_t width = 0, height = 0;  // in pixels (the DIB's height is twice this)
  uint8_t colorCount = 0;          // as the file's directory gives it
  uint16_t bitCount = 0;
  uint16_t hotX = 0, hotY = 0;  // cursors only
  std::vector<uint8_t> dib;     // the packed DIB, exactly its bytes
};

// A .ico (cursor false) or .cur (cursor true) file as its images.
[[nodiscard]] bool ReadIconFile(const std::vector<uint8_t>& file, bool cursor,
                                std::vector<IconImage>& images, std::string& error);

// The RT_GROUP_ICON or RT_GROUP_CURSOR directory of images whose resources got
// the ids given, in order.
[[nodiscard]] std::vector<uint8_t> GroupDirectory(const std::vector<IconImage>& images, bool cursor,
                                                  const std::vector<uint16_t>& ids);
// The RT_ICON or RT_CURSOR resource of one image.
[[nodiscard]] std::vector<uint8_t> ImageResource(const IconImage& image, bool cursor);

}  // namespace rescomp
