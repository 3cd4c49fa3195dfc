// Pictures of the clipboard in the files the host's programs read: PNG, BMP and the placeable
// metafile.
#include "platform/hostimages.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/surface.h"

namespace platform {
namespace {

// Turns packed DIBs into PNG and BMP files and back, and puts a placeable header before metafile
// bits. A DIB, whether it arrives alone or inside a BMP file, first goes through CheckDib, which
// fills a DibLayout; the row and table reads after it rely on those offsets and test no bounds of
// their own. A PNG takes another way: DecodePng gives the pixels, and a new 24-bit DIB is written
// from them. Numbers are read and written byte by byte, so the host's byte order and alignment do
// not matter. A block the checks here refuse leaves the output string as it was.
uint32_t Le16(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8;
}
uint32_t Le32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
void PutLe16(std::string& out, uint32_t v) {
  out.push_back(char(v & 0xFF));
  out.push_back(char((v >> 8) & 0xFF));
}
void PutLe32(std::string& out, uint32_t v) {
  PutLe16(out, v & 0xFFFF);
  PutLe16(out, v >> 16);
}
// The layout of a packed DIB that checks against its size.
struct DibLayout {
  int32_t width = 0, height = 0;  // height > 0: bottom-up rows
  // The number of colour table entries, which for 16, 24 and 32 bits are only stepped over.
  uint32_t bits = 0, compression = 0, colors = 0;
  // Table and rows are byte offsets from the start of the DIB; stride is the length of a row with
  // its padding.
  size_t table = 0, rows = 0, stride = 0;
  // Red, green and blue, in that order; set only for 16 and 32 bits.
  uint32_t masks[3] = {0, 0, 0};
};

// Fills the layout field by field as it checks, so the layout holds only when the result is true.
// Bytes after the last row are allowed.
bool CheckDib(const uint8_t* dib, size_t size, DibLayout& d) {
  if (!dib || size < 40) return false;
  const uint32_t headerSize = Le32(dib);
  if (headerSize < 40 || headerSize > size) return false;
  d.width = int32_t(Le32(dib + 4));
  d.height = int32_t(Le32(dib + 8));
  const uint32_t planes = Le16(dib + 12);
  d.bits = Le16(dib + 14);
  d.compression = Le32(dib + 16);
  const uint32_t used = Le32(dib + 32);
  // The lower limit on the height also lets the code below negate it without overflow.
  if (planes != 1 || d.width <= 0 || d.width > 32767 || d.height == 0 || d.height < -32767 ||
      d.height > 32767)
    return false;
  const uint64_t pixels = uint64_t(d.width) * uint64_t(d.height < 0 ? -d.height : d.height);
  if (pixels > kHostImageMaxPixels) return false;
  switch (d.bits) {
    case 1:
    case 4:
    case 8:
      if (d.compression != 0) return false;
      // Zero stands for a full table: 256 entries at 8 bits.
      d.colors = used ? used : 1u << d.bits;
      if (d.colors > (1u << d.bits)) return false;
      break;
    case 16:
    case 32:
      if (d.compression != 0 && d.compression != 3) return false;
      d.colors = used;
      break;
    case 24:
      if (d.compression != 0) return false;
      d.colors = used;
      break;
    default:
      return false;
  }
  // Kept in 64 bits, because the colour count comes from the block and four times it can pass 32
  // bits.
  uint64_t at = headerSize;
  if (d.compression == 3) {
    // A 40-byte header has its three masks behind it, which moves the table to offset 52. A header
    // of 52 bytes or more holds them itself at offset 40, so nothing moves.
    if (headerSize == 40) {
      if (at + 12 > size) return false;
      for (int i = 0; i < 3; ++i) d.masks[i] = Le32(dib + at + 4 * uint64_t(i));
      at += 12;
    } else if (headerSize >= 52) {
      for (int i = 0; i < 3; ++i) d.masks[i] = Le32(dib + 40 + 4 * i);
    } else {
      return false;
    }
  } else if (d.bits == 16) {
    // Without stated masks a 16-bit pixel has five bits a channel, with the top bit unused.
    d.masks[0] = 0x7C00, d.masks[1] = 0x03E0, d.masks[2] = 0x001F;
  } else if (d.bits == 32) {
    d.masks[0] = 0xFF0000, d.masks[1] = 0xFF00, d.masks[2] = 0xFF;
  }
  d.table = size_t(at);
  at += uint64_t(d.colors) * 4;
  // Rows are padded to four bytes: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3 words, 12
  // bytes.
  d.stride = size_t((uint64_t(d.width) * d.bits + 31) / 32 * 4);
  const uint64_t rowBytes = uint64_t(d.stride) * uint64_t(d.height < 0 ? -d.height : d.height);
  // The first test keeps the subtraction in the second from wrapping.
  if (at > size || rowBytes > size - at) return false;
  d.rows = size_t(at);
  return true;
}

// The channel of a masked pixel scaled to 8 bits.
uint8_t Channel(uint32_t pixel, uint32_t mask) {
  // An empty mask has no lowest bit for the loop below to find.
  if (!mask) return 0;
  int shift = 0;
  while (!((mask >> shift) & 1)) ++shift;
  // For mask 0x7C00 the shift is 10 and the maximum 31, so 31 becomes 255 and 16 becomes 131.
  const uint32_t max = mask >> shift;
  return uint8_t(((pixel & mask) >> shift) * 255 / max);
}

}  // namespace

bool PackedDibToPng(const uint8_t* dib, size_t size, std::string& png) {
  DibLayout d;
  if (!CheckDib(dib, size, d)) return false;
  const int32_t rows = d.height < 0 ? -d.height : d.height;
  RgbImage image;
  image.width = d.width;
  image.height = rows;
  image.pixels.resize(size_t(d.width) * size_t(rows));
  for (int32_t y = 0; y < rows; ++y) {
    // The image wants its top row first; in a bottom-up DIB of 2 rows, y = 0 reads row 1.
    const int32_t source = d.height > 0 ? rows - 1 - y : y;
    const uint8_t* row = dib + d.rows + size_t(source) * d.stride;
    for (int32_t x = 0; x < d.width; ++x) {
      uint32_t r = 0, g = 0, b = 0;
      if (d.bits <= 8) {
        const uint32_t bitAt = uint32_t(x) * d.bits;
        // The leftmost pixel is in the high bits. At 4 bits, x = 1 starts at bit 4, so byte 0 is
        // shifted by 0 and its low half is the index.
        const uint32_t index = (row[bitAt / 8] >> (8 - d.bits - bitAt % 8)) & ((1u << d.bits) - 1);
        // The table may be shorter than the bit count allows; an index past its end stays black.
        if (index < d.colors) {
          const uint8_t* quad = dib + d.table + size_t(index) * 4;
          b = quad[0], g = quad[1], r = quad[2];
        }
      } else if (d.bits == 24) {
        const uint8_t* p = row + size_t(x) * 3;
        b = p[0], g = p[1], r = p[2];
      } else {
        const uint32_t pixel = d.bits == 16 ? Le16(row + size_t(x) * 2) : Le32(row + size_t(x) * 4);
        r = Channel(pixel, d.masks[0]), g = Channel(pixel, d.masks[1]),
        b = Channel(pixel, d.masks[2]);
      }
      image.pixels[size_t(y) * size_t(d.width) + size_t(x)] = r << 16 | g << 8 | b;
    }
  }
  return EncodePng(image, png);
}

// The DIB is copied unchanged behind a 14-byte file header; bytes after its last row are left out.
bool PackedDibToBmp(const uint8_t* dib, size_t size, std::string& bmp) {
  DibLayout d;
  if (!CheckDib(dib, size, d)) return false;
  const size_t used = d.rows + d.stride * size_t(d.height < 0 ? -d.height : d.height);
  bmp.assign("BM");
  PutLe32(bmp, uint32_t(14 + used));
  PutLe32(bmp, 0);
  // Where the rows start in the file: with a 40-byte header and 4 colours, 14 + 56 = 70.
  PutLe32(bmp, uint32_t(14 + d.rows));
  bmp.append(reinterpret_cast<const char*>(dib), used);
  return true;
}

// Walks the records up to the end record to find the picture's window, then writes 22 bytes of
// header and the metafile bits unchanged. The extents are in hundredths of a millimetre, 2540 to
// the inch.
bool MetafileBitsToPlaceable(const uint8_t* bits, size_t size, int16_t xExtent, int16_t yExtent,
                             std::string& wmf) {
  // The metafile header: type 1 or 2, a header of 9 words, then records of at least 3 words.
  if (!bits || size < 18 || size > (size_t(1) << 30)) return false;
  const uint32_t type = Le16(bits), headerWords = Le16(bits + 2);
  if ((type != 1 && type != 2) || headerWords != 9) return false;
  // The window's origin and extent in force when the picture starts to draw: the last that
  // the records setting up the picture's mapping give (a writer may set a placeholder window
  // before the picture's own).
  int32_t orgX = 0, orgY = 0, extX = 0, extY = 0;
  // Once drawing is set it stays set, and later windows are passed over.
  bool haveExt = false, ended = false, drawing = false;
  size_t at = 18;
  while (at + 6 <= size) {
    const uint64_t words = Le32(bits + at);
    const uint32_t function = Le16(bits + at + 4);
    // A record's size is in words and counts its own three-word head; a smaller size could keep
    // the walk from moving on.
    if (words < 3 || words * 2 > size - at) return false;
    const uint8_t* p = bits + at + 6;
    if (function == 0x0000) {
      ended = true;
      break;
    }
    if ((function == 0x020B || function == 0x020C) && words >= 5) {
      // The y value is stored before x, both signed.
      const int32_t y = int16_t(Le16(p)), x = int16_t(Le16(p + 2));
      if (drawing) {
        // A window set inside the picture (a picture it plays) is not the picture's.
      } else if (function == 0x020B) {
        orgX = x, orgY = y;
      } else {
        extX = x, extY = y;
        haveExt = true;
      }
    } else if (function != 0x0103 && function != 0x0626 && function != 0x020D &&
               function != 0x020E) {
      // Anything but the mapping mode, a comment and the viewport starts the picture.
      drawing = true;
    }
    at += size_t(words) * 2;
  }
  // Bits that run out before an end record are refused.
  if (!ended) return false;
  const int32_t xe = xExtent ? std::abs(int32_t(xExtent)) : 1000;
  const int32_t ye = yExtent ? std::abs(int32_t(yExtent)) : 1000;
  // Without a usable window the frame is the picture's size itself, 2540 units to the inch.
  int32_t left = 0, top = 0, right = xe, bottom = ye, inch = 2540;
  if (haveExt && extX && extY) {
    left = orgX, top = orgY;
    right = orgX + extX, bottom = orgY + extY;
    // Window units per inch, rounded: 200 units over 5080 give (508000 + 2540) / 5080 = 100. The
    // clamp keeps the result above zero and within its 16-bit field.
    inch = int32_t(std::clamp<int64_t>((int64_t(std::abs(extX)) * 2540 + xe / 2) / xe, 1, 65535));
  }
  std::string header;
  PutLe32(header, 0x9AC6CDD7u);
  PutLe16(header, 0);
  for (int32_t v : {left, top, right, bottom}) PutLe16(header, uint32_t(uint16_t(int16_t(v))));
  PutLe16(header, uint32_t(inch));
  PutLe32(header, 0);
  // The checksum is the exclusive or of the ten words before it.
  uint32_t sum = 0;
  for (size_t i = 0; i < 20; i += 2)
    sum ^= Le16(reinterpret_cast<const uint8_t*>(header.data()) + i);
  PutLe16(header, sum);
  wmf = header;
  wmf.append(reinterpret_cast<const char*>(bits), size);
  return true;
}

namespace {

uint32_t Be32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// The pixels per metre a PNG file states (its pHYs chunk in metres, before the image data);
// false when it states none.
bool PngPixelsPerMetre(const uint8_t* png, size_t size, uint32_t& x, uint32_t& y) {
  size_t at = 8;
  // A chunk takes 12 bytes besides its data: length, type and check value.
  while (at + 12 <= size) {
    const uint32_t length = Be32(png + at);
    if (length > size - at - 12) return false;
    const uint8_t* type = png + at + 4;
    if (std::memcmp(type, "IDAT", 4) == 0 || std::memcmp(type, "IEND", 4) == 0) return false;
    if (std::memcmp(type, "pHYs", 4) == 0) {
      // The data is two 4-byte counts and a unit byte, where 1 means metres.
      if (length != 9 || type[12] != 1) return false;
      x = Be32(type + 4);
      y = Be32(type + 8);
      // A count a DIB cannot hold is no resolution.
      return x > 0 && y > 0 && x <= 0x7FFFFFFF && y <= 0x7FFFFFFF;
    }
    at += size_t(length) + 12;
  }
  return false;
}

}  // namespace

bool PngToPackedDib(const uint8_t* png, size_t size, std::string& dib) {
  RgbImage image;
  if (!DecodePng(png, size, kHostImageMaxPixels, image)) return false;
  // The resolution the file states goes with the picture, so that it pastes at its size.
  uint32_t perMetreX = 0, perMetreY = 0;
  if (!PngPixelsPerMetre(png, size, perMetreX, perMetreY)) perMetreX = perMetreY = 0;
  // Rounded up to four bytes: a width of 2 needs 6 bytes and takes 8.
  const size_t stride = (size_t(image.width) * 3 + 3) / 4 * 4;
  std::string out;
  PutLe32(out, 40);
  PutLe32(out, uint32_t(image.width));
  PutLe32(out, uint32_t(image.height));
  PutLe16(out, 1);
  PutLe16(out, 24);
  PutLe32(out, 0);
  PutLe32(out, uint32_t(stride * size_t(image.height)));
  PutLe32(out, perMetreX);
  PutLe32(out, perMetreY);
  PutLe32(out, 0);
  PutLe32(out, 0);
  // The zero fill also sets the padding, which the loop does not write.
  out.resize(40 + stride * size_t(image.height), '\0');
  for (int32_t y = 0; y < image.height; ++y) {
    // Bottom-up rows.
    char* row = out.data() + 40 + size_t(image.height - 1 - y) * stride;
    for (int32_t x = 0; x < image.width; ++x) {
      const uint32_t c = image.pixels[size_t(y) * size_t(image.width) + size_t(x)];
      // A DIB pixel is blue, green, red.
      row[x * 3] = char(c & 0xFF);
      row[x * 3 + 1] = char((c >> 8) & 0xFF);
      row[x * 3 + 2] = char((c >> 16) & 0xFF);
    }
  }
  dib.swap(out);
  return true;
}

// CheckDib runs on the part behind the file header. It takes the rows to follow the table
// directly, so their real place is checked separately.
bool BmpToPackedDib(const uint8_t* bmp, size_t size, std::string& dib) {
  if (!bmp || size < 14 + 40 || bmp[0] != 'B' || bmp[1] != 'M') return false;
  const uint8_t* info = bmp + 14;
  DibLayout d;
  if (!CheckDib(info, size - 14, d)) return false;
  // The rows lie where the file header says, at or after the colour table.
  const uint64_t bitsAt = Le32(bmp + 10);
  const uint64_t rowBytes = uint64_t(d.stride) * uint64_t(d.height < 0 ? -d.height : d.height);
  if (bitsAt < 14 + uint64_t(d.rows) || bitsAt > size || rowBytes > size - bitsAt) return false;
  // Header, masks and table are joined directly to the rows, so a gap between them in the file
  // disappears.
  dib.assign(reinterpret_cast<const char*>(info), d.rows);
  dib.append(reinterpret_cast<const char*>(bmp + bitsAt), size_t(rowBytes));
  return true;
}

}  // namespace platform
