/*
 * Turns the bytes of .bmp, .ico and .cur files into packed DIBs and builds the resource bytes from
 * them. Both readers check their own file layout, then hand the DIB header to ParseHeader, whose
 * limits keep the later size sums within 32 bits. They copy only the bytes the header accounts for
 * and rewrite its size fields to match. The images from ReadIconFile go to ImageResource one by
 * one and to GroupDirectory together with their resource ids; all three calls must get the same
 * cursor flag.
 */
#include "images.h"

namespace rescomp {

namespace {

uint16_t U16(const uint8_t* p) {
  return uint16_t(p[0] | (p[1] << 8));
}
// Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more would be
// shifted into the sign bit.
uint32_t U32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
int32_t I32(const uint8_t* p) {
  return int32_t(U32(p));
}
void PutU16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
void PutU32(std::vector<uint8_t>& b, uint32_t v) {
  PutU16(b, uint16_t(v));
  PutU16(b, uint16_t(v >> 16));
}
// Overwrites four bytes that must already exist; the callers use it on the 40-byte header they
// have just copied.
void SetU32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

constexpr uint32_t kInfoHeader = 40;
constexpr uint32_t kBiRgb = 0, kBiRle8 = 1, kBiRle4 = 2;

// Rows are padded to whole 32-bit words: 7 pixels at 1 bit take (7 + 31) / 32 * 4 = 4 bytes, 5
// pixels at 24 bits take 151 / 32 * 4 = 16.
uint64_t Stride(int64_t width, int bpp) {
  return uint64_t((width * bpp + 31) / 32 * 4);
}

// The fields of a DIB header that decide its size, checked.
struct DibHeader {
  int32_t width = 0, height = 0;
  uint16_t bpp = 0;
  uint32_t compression = 0;
  uint32_t sizeImage = 0;
  uint32_t colors = 0;  // entries of the colour table
};

// The header size is tested before any field is read, so h needs 40 readable bytes only when
// headerSize is one of the accepted values. On failure error is set and d may be partly filled.
bool ParseHeader(const uint8_t* h, uint32_t headerSize, DibHeader& d, std::string& error) {
  // BITMAPINFOHEADER and its later, longer forms; the platform reads the first 40 bytes.
  if (headerSize == 12) {
    error = "OS/2 bitmap headers are not supported; save the image as a Windows BMP";
    return false;
  }
  if (headerSize != 40 && headerSize != 52 && headerSize != 56 && headerSize != 108 &&
      headerSize != 124) {
    error = "unknown bitmap header size " + std::to_string(headerSize);
    return false;
  }
  d.width = I32(h + 4);
  d.height = I32(h + 8);
  uint16_t planes = U16(h + 12);
  d.bpp = U16(h + 14);
  d.compression = U32(h + 16);
  d.sizeImage = U32(h + 20);
  uint32_t used = U32(h + 32);
  if (d.width <= 0 || d.width > 32767) {
    error = "width " + std::to_string(d.width) + " is out of range (1 to 32767)";
    return false;
  }
  if (d.height < 0) {
    error = "top-down bitmaps (negative height) are not supported";
    return false;
  }
  if (d.height == 0 || d.height > 32767) {
    error = "height " + std::to_string(d.height) + " is out of range";
    return false;
  }
  if (planes != 1) {
    error = "a bitmap has one plane, not " + std::to_string(planes);
    return false;
  }
  if (d.bpp != 1 && d.bpp != 4 && d.bpp != 8 && d.bpp != 16 && d.bpp != 24 && d.bpp != 32) {
    error = std::to_string(d.bpp) + " bits per pixel are not supported (1, 4, 8, 16, 24, 32)";
    return false;
  }
  if (d.compression != kBiRgb && !(d.compression == kBiRle8 && d.bpp == 8) &&
      !(d.compression == kBiRle4 && d.bpp == 4)) {
    error = "compression " + std::to_string(d.compression) + " is not supported for " +
            std::to_string(d.bpp) + "-bit images";
    return false;
  }
  // A count of 0 stands for the full table: 16 entries at 4 bits, while an 8-bit image that says 6
  // keeps 6. Above 8 bits the count is ignored and colors stays 0.
  if (d.bpp <= 8) {
    uint32_t full = 1u << d.bpp;
    if (used > full) {
      error = "the colour table holds " + std::to_string(used) + " entries; a " +
              std::to_string(d.bpp) + "-bit image has at most " + std::to_string(full);
      return false;
    }
    d.colors = used ? used : full;
  }
  // Caps the uncompressed pixels at 2^28 bytes, for run-length images too, so that the readers can
  // store pixel sizes in 32-bit header fields. For an icon the height is already the doubled one.
  if (Stride(d.width, d.bpp) * uint64_t(d.height) > (uint64_t(1) << 28)) {
    error = "the image is too large";
    return false;
  }
  return true;
}

}  // namespace

bool ReadBitmapFile(const std::vector<uint8_t>& file, std::vector<uint8_t>& dib,
                    std::string& error) {
  const uint64_t size = file.size();
  if (size < 18 || file[0] != 'B' || file[1] != 'M') {
    error = "not a BMP file";
    return false;
  }
  const uint8_t* f = file.data();
  uint32_t fileSize = U32(f + 2);
  uint32_t bitsAt = U32(f + 10);
  uint32_t headerSize = U32(f + 14);
  // A size of 0 is accepted as not given, and bytes after the stated end are tolerated.
  if (fileSize != 0 && fileSize > size) {
    error = "the file is shorter than its header says (" + std::to_string(size) + " of " +
            std::to_string(fileSize) + " bytes)";
    return false;
  }
  DibHeader d;
  // Guards ParseHeader's reads of the 40 header bytes. Smaller header sizes pass through here, for
  // ParseHeader to refuse with its own message.
  if (headerSize >= kInfoHeader && uint64_t(14) + headerSize > size) {
    error = "the bitmap header runs past the end of the file";
    return false;
  }
  if (!ParseHeader(f + 14, headerSize, d, error)) return false;
  uint64_t tableAt = 14 + uint64_t(headerSize);
  uint64_t tableBytes = uint64_t(d.colors) * 4;
  // A gap before the pixels is allowed and is left out of the DIB. With a 40-byte header and 2
  // colours, the pixels can start at 14 + 40 + 8 = 62 at the earliest.
  if (tableAt + tableBytes > bitsAt) {
    error = "the pixels start inside the header or colour table (offset " + std::to_string(bitsAt) +
            ")";
    return false;
  }
  if (bitsAt > size) {
    error = "the pixel offset " + std::to_string(bitsAt) + " lies past the end of the file";
    return false;
  }
  // Uncompressed pixels have a size that follows from the header, so its size field is not
  // consulted; run-length data has no such formula and depends on that field.
  uint64_t bitsBytes;
  if (d.compression == kBiRgb) {
    bitsBytes = Stride(d.width, d.bpp) * uint64_t(d.height);
  } else {
    bitsBytes = d.sizeImage;
    if (bitsBytes == 0) {
      error = "a run-length encoded bitmap must give the size of its pixel data";
      return false;
    }
  }
  if (bitsAt + bitsBytes > size) {
    error = "the pixels run past the end of the file (" + std::to_string(bitsBytes) +
            " bytes at offset " + std::to_string(bitsAt) + ")";
    return false;
  }
  // Longer headers are cut to their first 40 bytes, so the size field must be reset to 40. The
  // colour table is still taken from behind the full original header, and the pixels follow it
  // directly.
  dib.assign(f + 14, f + 14 + kInfoHeader);
  SetU32(dib, 0, kInfoHeader);
  SetU32(dib, 20, uint32_t(bitsBytes));
  SetU32(dib, 32, d.bpp <= 8 ? d.colors : 0);
  SetU32(dib, 36, 0);
  dib.insert(dib.end(), f + tableAt, f + tableAt + tableBytes);
  dib.insert(dib.end(), f + bitsAt, f + bitsAt + bitsBytes);
  return true;
}

bool ReadIconFile(const std::vector<uint8_t>& file, bool cursor, std::vector<IconImage>& images,
                  std::string& error) {
  const char* what = cursor ? "cursor" : "icon";
  const uint64_t size = file.size();
  const uint8_t* f = file.data();
  if (size < 6 || U16(f) != 0 || (U16(f + 2) != 1 && U16(f + 2) != 2)) {
    error = std::string("not an ") + (cursor ? "CUR" : "ICO") + " file";
    return false;
  }
  if (U16(f + 2) != (cursor ? 2 : 1)) {
    error = cursor ? "an icon file where a cursor was expected"
                   : "a cursor file where an icon was expected";
    return false;
  }
  uint16_t count = U16(f + 4);
  if (count == 0) {
    error = std::string("the ") + what + " file holds no image";
    return false;
  }
  uint64_t dirEnd = 6 + uint64_t(count) * 16;
  if (dirEnd > size) {
    error = "the directory of " + std::to_string(count) + " images runs past the end of the file";
    return false;
  }
  // Cleared only once the directory has passed its checks. If a later image fails, the ones before
  // it remain in images, so the result counts only when true is returned.
  images.clear();
  for (uint16_t i = 0; i < count; ++i) {
    const uint8_t* e = f + 6 + size_t(i) * 16;
    std::string which = "image " + std::to_string(i + 1) + ": ";
    IconImage img;
    // A directory byte cannot hold 256, so 0 stands for it.
    img.width = e[0] ? e[0] : 256;
    img.height = e[1] ? e[1] : 256;
    img.colorCount = e[2];
    if (cursor) {
      img.hotX = U16(e + 4);
      img.hotY = U16(e + 6);
    }
    uint32_t bytes = U32(e + 8);
    uint32_t at = U32(e + 12);
    // Added in 64 bits, since offset 0xFFFFFFF0 plus 0x20 bytes would wrap to 0x10 in 32. The
    // reads at f + at below rely on this check.
    if (at < dirEnd || uint64_t(at) + bytes > size) {
      error = which + "its " + std::to_string(bytes) + " bytes at offset " + std::to_string(at) +
              " lie outside the file's images";
      return false;
    }
    if (bytes >= 8 && f[at] == 0x89 && f[at + 1] == 'P' && f[at + 2] == 'N' && f[at + 3] == 'G') {
      error = which + "PNG-compressed images are not supported; store it as a bitmap";
      return false;
    }
    // The length is tested first, so that the size field and then all 40 header bytes can be read.
    // Unlike .bmp files, icon images must have exactly the 40-byte header.
    if (bytes < kInfoHeader || U32(f + at) != kInfoHeader) {
      error = which + "not a bitmap image";
      return false;
    }
    DibHeader d;
    if (!ParseHeader(f + at, kInfoHeader, d, error)) {
      error = which + error;
      return false;
    }
    if (d.compression != kBiRgb) {
      error = which + "compressed images are not supported";
      return false;
    }
    // The DIB stacks colour rows and mask rows, so a 16 x 16 image must say 16 x 32; an odd DIB
    // height never matches.
    if (d.width != img.width || d.height != 2 * int32_t(img.height)) {
      error = which + "the directory says " + std::to_string(img.width) + " x " +
              std::to_string(img.height) + " but the image is " + std::to_string(d.width) + " x " +
              std::to_string(d.height / 2);
      return false;
    }
    if (cursor && (img.hotX >= img.width || img.hotY >= img.height)) {
      error = which + "the hot spot (" + std::to_string(img.hotX) + ", " +
              std::to_string(img.hotY) + ") lies outside the image";
      return false;
    }
    // The mask has its own 1-bit stride, whatever the colour depth. A 16 x 16 image at 1 bit needs
    // 40 + 8 + 4 * 16 + 4 * 16 = 176 bytes.
    uint64_t need = kInfoHeader + uint64_t(d.colors) * 4 + Stride(d.width, d.bpp) * img.height +
                    Stride(d.width, 1) * img.height;
    if (need > bytes) {
      error = which + "its colour table, pixels and mask take " + std::to_string(need) +
              " bytes, more than the " + std::to_string(bytes) + " the directory gives";
      return false;
    }
    img.bitCount = d.bpp;
    // Surplus bytes that the directory assigns to the image are dropped. The size field then
    // covers colour and mask rows together, 176 - 40 - 8 = 128 in the example above.
    img.dib.assign(f + at, f + at + need);
    SetU32(img.dib, 20, uint32_t(need - kInfoHeader - uint64_t(d.colors) * 4));
    SetU32(img.dib, 32, d.bpp <= 8 ? d.colors : 0);
    SetU32(img.dib, 36, 0);
    images.push_back(std::move(img));
  }
  return true;
}

std::vector<uint8_t> ImageResource(const IconImage& image, bool cursor) {
  std::vector<uint8_t> b;
  if (cursor) {
    PutU16(b, image.hotX);
    PutU16(b, image.hotY);
  }
  b.insert(b.end(), image.dib.begin(), image.dib.end());
  return b;
}

// Needs an id for each image, in the same order; ids is indexed without a check. Either kind of
// entry takes 14 bytes.
std::vector<uint8_t> GroupDirectory(const std::vector<IconImage>& images, bool cursor,
                                    const std::vector<uint16_t>& ids) {
  std::vector<uint8_t> b;
  PutU16(b, 0);
  PutU16(b, cursor ? 2 : 1);
  PutU16(b, uint16_t(images.size()));
  for (size_t i = 0; i < images.size(); ++i) {
    const IconImage& img = images[i];
    // Must equal the length of what ImageResource returns, which puts a 4-byte hot spot before a
    // cursor's DIB: 176 bytes become 180.
    uint32_t bytes = uint32_t(img.dib.size() + (cursor ? 4 : 0));
    if (cursor) {
      PutU16(b, img.width);
      PutU16(b, img.height);
    } else {
      b.push_back(uint8_t(img.width));  // 256 is written as 0
      b.push_back(uint8_t(img.height));
      b.push_back(img.colorCount);
      b.push_back(0);
    }
    // One plane is the only count ParseHeader accepts.
    PutU16(b, 1);
    PutU16(b, img.bitCount);
    PutU32(b, bytes);
    PutU16(b, ids[i]);
  }
  return b;
}

}  // namespace rescomp
