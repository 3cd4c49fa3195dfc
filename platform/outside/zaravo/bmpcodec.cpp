// Windows and OS/2 bitmap files: 1, 4, 8, 24 and 32 bits, uncompressed or run-length encoded
// (8 and 4 bits), stored bottom up or top down. Written as 24-bit files.
#include <algorithm>
#include <cstring>

#include "platform/outside/zaravo/bytes.h"

namespace zaravo {

namespace {

constexpr uint32_t kFileHeader = 14;

// The run-length encoded pixels into 8-bit indices, rows in file order (bottom up unless
// topDown). Runs that leave the image are cut at its edge.
bool DecodeRle(const uint8_t* p, size_t size, int bits, Image& image, bool topDown) {
  int32_t x = 0, line = 0;
  size_t i = 0;
  auto put = [&](uint8_t index) {
    if (x >= image.width) return;
    const int32_t y = topDown ? line : image.height - 1 - line;
    image.Row(y)[x++] = index;
  };
  while (i + 1 < size && line < image.height) {
    const uint8_t count = p[i], value = p[i + 1];
    i += 2;
    if (count) {
      for (int k = 0; k < count && x < image.width; ++k)
        put(bits == 8 ? value : (k & 1) ? (value & 15) : (value >> 4));
      continue;
    }
    if (value == 0) {
      x = 0;
      ++line;
    } else if (value == 1) {
      return true;
    } else if (value == 2) {
      if (i + 1 >= size) return false;
      x = std::min(x + p[i], image.width);
      line += p[i + 1];
      i += 2;
    } else {
      const size_t bytes = bits == 8 ? value : (value + 1u) / 2u;
      if (i + bytes > size) return false;
      for (int k = 0; k < value; ++k)
        put(bits == 8 ? p[i + size_t(k)]
            : (k & 1) ? (p[i + size_t(k) / 2] & 15)
                      : (p[i + size_t(k) / 2] >> 4));
      i += (bytes + 1) & ~size_t(1);
    }
  }
  return true;
}

// Blue, green, red pixels into red, green, blue. Four pixels at a time through one 16-byte
// shuffle while a whole 16 bytes can be read and written (the four bytes past the four pixels
// are written again by the next step), the rest one by one. Built a second time for
// x86-64-v3, whose byte shuffle is one instruction, and chosen when the program loads.
#if defined(__x86_64__) && defined(__ELF__)
__attribute__((target_clones("arch=x86-64-v3", "default")))
#endif
void SwapRgbRow(uint8_t* row, const uint8_t* src, int32_t width) {
  using Bytes16 = uint8_t __attribute__((vector_size(16)));
  int32_t x = 0;
  for (; x + 6 <= width; x += 4) {
    Bytes16 v;
    std::memcpy(&v, src + 3 * x, 16);
    v = __builtin_shufflevector(v, v, 2, 1, 0, 5, 4, 3, 8, 7, 6, 11, 10, 9, 12, 13, 14, 15);
    std::memcpy(row + 3 * x, &v, 16);
  }
  for (; x < width; ++x) {
    row[3 * x] = src[3 * x + 2];
    row[3 * x + 1] = src[3 * x + 1];
    row[3 * x + 2] = src[3 * x];
  }
}

}  // namespace

bool ReadBmp(const uint8_t* d, size_t size, Image& out, std::string& error) {
  if (size < kFileHeader + 12 || d[0] != 'B' || d[1] != 'M') return Fail(error, "not a bitmap");
  const uint32_t bitsAt = Get32(d + 10);
  const uint32_t headerSize = Get32(d + 14);
  if (headerSize < 12 || headerSize > size - kFileHeader) return Fail(error, "short header");
  const uint8_t* h = d + kFileHeader;
  int32_t width = 0, height = 0;
  uint16_t bits = 0;
  uint32_t compression = 0, used = 0, ppmX = 0;
  uint32_t entry = 4;
  if (headerSize == 12) {
    width = Get16(h + 4);
    height = int16_t(Get16(h + 6));
    bits = Get16(h + 10);
    entry = 3;
  } else {
    if (headerSize < 40) return Fail(error, "short header");
    width = int32_t(Get32(h + 4));
    height = int32_t(Get32(h + 8));
    bits = Get16(h + 14);
    compression = Get32(h + 16);
    ppmX = Get32(h + 24);
    used = Get32(h + 32);
  }
  const bool topDown = height < 0;
  if (topDown) height = height == INT32_MIN ? 0 : -height;
  if (width < 1 || height < 1) return Fail(error, "no pixels");
  const bool rle = (compression == 1 && bits == 8) || (compression == 2 && bits == 4);
  if (compression != 0 && !rle) return Fail(error, "unsupported compression");
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
    return Fail(error, "unsupported depth");
  Image image;
  const bool indexed = bits <= 8;
  if (!AllocImage(image, indexed ? ZVDEPTH_INDEXED : ZVDEPTH_RGB, width, height))
    return Fail(error, "image too large");
  image.resolution = DpiOfPerMetre(ppmX);
  if (indexed) {
    const uint32_t most = 1u << bits;
    const uint32_t colours = used && used < most ? used : most;
    const uint64_t tableAt = uint64_t(kFileHeader) + headerSize;
    if (tableAt + uint64_t(colours) * entry > size) return Fail(error, "short colour table");
    for (uint32_t c = 0; c < colours; ++c) {
      const uint8_t* e = d + tableAt + c * entry;
      image.palette[c][0] = e[2];
      image.palette[c][1] = e[1];
      image.palette[c][2] = e[0];
    }
    image.colours = uint16_t(colours);
  }
  if (bitsAt >= size) return Fail(error, "no pixels in the file");
  const uint8_t* p = d + bitsAt;
  const size_t avail = size - bitsAt;
  if (rle) {
    if (!DecodeRle(p, avail, bits, image, topDown)) return Fail(error, "broken run");
    out = std::move(image);
    return true;
  }
  const uint64_t stride = (uint64_t(width) * bits + 31) / 32 * 4;
  if (stride * uint64_t(height) > avail) return Fail(error, "short pixels");
  // One loop for each depth, so that the pixel loops carry no test of the depth.
  const size_t pixelBytes = bits / 8;
  for (int32_t line = 0; line < height; ++line) {
    const uint8_t* src = p + stride * uint64_t(line);
    uint8_t* row = image.Row(topDown ? line : height - 1 - line);
    switch (bits) {
      case 1:
        for (int32_t x = 0; x < width; ++x) row[x] = (src[x >> 3] >> (7 - (x & 7))) & 1;
        break;
      case 4:
        for (int32_t x = 0; x < width; ++x)
          row[x] = (x & 1) ? (src[x >> 1] & 15) : (src[x >> 1] >> 4);
        break;
      case 8:
        std::memcpy(row, src, size_t(width));
        break;
      case 24:
        SwapRgbRow(row, src, width);
        break;
      default:
        for (int32_t x = 0; x < width; ++x, src += pixelBytes, row += 3) {
          row[0] = src[2];
          row[1] = src[1];
          row[2] = src[0];
        }
    }
  }
  out = std::move(image);
  return true;
}

bool WriteBmp(const Image& source, Bytes& out) {
  Image rgb;
  if (!ExpandToRgb(source, rgb)) return false;
  const uint32_t stride = (uint32_t(rgb.width) * 3 + 3) & ~3u;
  const uint32_t imageBytes = stride * uint32_t(rgb.height);
  const uint32_t perMetre = uint32_t(rgb.resolution > 0 ? rgb.resolution : 96) * 10000u / 254u;
  out.clear();
  out.reserve(54 + imageBytes);
  Put8(out, 'B');
  Put8(out, 'M');
  Put32(out, 54 + imageBytes);
  Put32(out, 0);
  Put32(out, 54);
  Put32(out, 40);
  Put32(out, uint32_t(rgb.width));
  Put32(out, uint32_t(rgb.height));
  Put16(out, 1);
  Put16(out, 24);
  Put32(out, 0);
  Put32(out, imageBytes);
  Put32(out, perMetre);
  Put32(out, perMetre);
  Put32(out, 0);
  Put32(out, 0);
  for (int32_t y = rgb.height - 1; y >= 0; --y) {
    const uint8_t* row = rgb.Row(y);
    for (int32_t x = 0; x < rgb.width; ++x) {
      Put8(out, row[x * 3 + 2]);
      Put8(out, row[x * 3 + 1]);
      Put8(out, row[x * 3]);
    }
    for (uint32_t pad = uint32_t(rgb.width) * 3; pad < stride; ++pad) Put8(out, 0);
  }
  return true;
}

}  // namespace zaravo
