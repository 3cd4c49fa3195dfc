// Windows and OS/2 bitmap files: 1, 4, 8, 16, 24 and 32 bits, uncompressed, run-length
// encoded (8 and 4 bits) or with colour masks (16 and 32 bits, any of the info headers from
// 40 to 124 bytes), stored bottom up or top down. Written as 24-bit files.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/outside/zaravo/bytes.h"

#if defined(__x86_64__) && defined(__ELF__)
#include <immintrin.h>
#endif

namespace zaravo {

namespace {

constexpr uint32_t kFileHeader = 14;

enum : uint32_t {
  kRgb = 0,
  kRle8 = 1,
  kRle4 = 2,
  kBitFields = 3,  // OS/2 2.x: Huffman 1D
  kJpeg = 4,       // OS/2 2.x: 24-bit run-length
  kPng = 5,
  kAlphaBitFields = 6,
};

// The run-length encoded pixels into 8-bit indices, rows in file order (bottom up unless
// topDown). A run past the end of its row is cut there (writers pad rows to an even count).
// Empty when the data drew the picture and ended in it, else why it did not.
template <typename Rows>
std::string DecodeRle(const uint8_t* p, size_t size, int bits, Rows& rows, int32_t width,
                      int32_t height, bool topDown) {
  int32_t x = 0, line = 0;
  size_t i = 0;
  std::string damage;
  const auto past = [&] {
    if (damage.empty()) damage = "its run-length data runs past the image";
  };
  auto put = [&](uint8_t index) {
    if (x >= width) return;
    const int32_t y = topDown ? line : height - 1 - line;
    rows.Row(y)[x++] = index;
  };
  const auto nibble = [&](uint8_t byte, int k) -> uint8_t {
    return (k & 1) ? (byte & 15) : (byte >> 4);
  };
  while (line < height) {
    if (i + 1 >= size) return damage.empty() ? "its run-length data ends early" : damage;
    const uint8_t count = p[i], value = p[i + 1];
    i += 2;
    if (count) {
      for (int k = 0; k < count; ++k) put(bits == 8 ? value : nibble(value, k));
      continue;
    }
    if (value == 0) {
      x = 0;
      ++line;
    } else if (value == 1) {
      return damage;
    } else if (value == 2) {
      if (i + 1 >= size) return damage.empty() ? "its run-length data ends early" : damage;
      if (line + p[i + 1] > height) past();
      x = std::min(x + p[i], width);
      line += p[i + 1];
      i += 2;
    } else {
      const size_t bytes = bits == 8 ? value : (value + 1u) / 2u;
      const size_t have = std::min(bytes, size - i);
      for (int k = 0; k < value && size_t(bits == 8 ? k : k / 2) < have; ++k)
        put(bits == 8 ? p[i + size_t(k)] : nibble(p[i + size_t(k) / 2], k));
      if (have < bytes) return damage.empty() ? "its run-length data ends early" : damage;
      i += (bytes + 1) & ~size_t(1);
    }
  }
  // Past the last row only the end mark may follow.
  if (damage.empty() && i + 1 < size && p[i] != 0) past();
  if (damage.empty() && i + 1 < size && p[i] == 0 && p[i + 1] > 2) past();
  return damage;
}

// One channel of a pixel under its mask, scaled to 0..255.
struct Channel {
  uint32_t mask = 0;
  int shift = 0;
  uint32_t most = 0;
  explicit Channel(uint32_t m) : mask(m) {
    if (!m) return;
    shift = std::countr_zero(m);
    most = m >> shift;
  }
  uint8_t Of(uint32_t pixel) const { return ScaleChannel((pixel & mask) >> shift, most); }
};

bool Refuse(std::string& error, const std::string& what, bool plural) {
  error = what + (plural ? " are not supported" : " is not supported");
  return false;
}

// Blue, green, red pixels into red, green, blue. Four pixels at a time through one 16-byte
// shuffle while a whole 16 bytes can be read and written (the four bytes past the four pixels
// are written again by the next step), the rest one by one. Built a second time for
// x86-64-v3, whose byte shuffle is one instruction, and chosen when the program loads.
#if defined(__x86_64__) && defined(__ELF__)
__attribute__((target_clones("arch=x86-64-v3", "default")))
#endif
void SwapRgbRowBy4(uint8_t* row, const uint8_t* src, int32_t width) {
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

#if defined(__x86_64__) && defined(__ELF__)
// For a line of 64 output bytes starting k lines into a run of 64 pixels: where each byte
// comes from, counted from two bytes before the line's first byte in the source (output byte
// i is channel i % 3 of its pixel, which the source holds 2 - 2 (i % 3) bytes further on; a
// line starts at channel k since 64 leaves 1 over 3).
struct SwapIndices {
  uint8_t line[3][64];
  constexpr SwapIndices() : line{} {
    for (int k = 0; k < 3; ++k)
      for (int j = 0; j < 64; ++j) line[k][j] = uint8_t(j + 4 - 2 * ((k + j) % 3));
  }
};
constexpr SwapIndices kSwapIndices;

// Processors with a byte permute across two 64-byte registers write whole lines of the row:
// from the first pixel (past the first) that starts a 64-byte line, 64 pixels (three lines) a
// step, each line from the 68 source bytes around it; the pixels before and after as above.
// No read passes the row's last byte or comes before its first.
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) void SwapRgbRowByLines(uint8_t* row,
                                                                              const uint8_t* src,
                                                                              int32_t width) {
  int32_t x = 1;
  while (x < width && (reinterpret_cast<uintptr_t>(row + 3 * x) & 63) != 0) ++x;
  if (x + 65 > width) return SwapRgbRowBy4(row, src, width);
  SwapRgbRowBy4(row, src, x);
  __m512i index[3];
  for (int k = 0; k < 3; ++k) index[k] = _mm512_loadu_si512(kSwapIndices.line[k]);
  for (; x + 65 <= width; x += 64) {
    const uint8_t* from = src + 3 * x - 2;
    uint8_t* to = row + 3 * x;
    for (int k = 0; k < 3; ++k) {
      const __m512i low = _mm512_loadu_si512(from + 64 * k);
      const __m512i high = _mm512_maskz_loadu_epi8(0xF, from + 64 * k + 64);
      _mm512_store_si512(to + 64 * k, _mm512_permutex2var_epi8(low, index[k], high));
    }
  }
  SwapRgbRowBy4(row + 3 * x, src + 3 * x, width - x);
}
#endif

void SwapRgbRow(uint8_t* row, const uint8_t* src, int32_t width) {
#if defined(__x86_64__) && defined(__ELF__)
  if (__builtin_cpu_supports("avx512vbmi")) return SwapRgbRowByLines(row, src, width);
#endif
  SwapRgbRowBy4(row, src, width);
}

// The rows of a picture read into an image.
class CImageRows {
 public:
  explicit CImageRows(Image& image) : m_image(image) {}
  // Null when the picture has its rows, else why not. The rows are zero unless the reader
  // says it writes them whole.
  const char* Alloc(int16_t depth, int32_t width, int32_t height, int32_t resolution, bool) {
    if (!AllocImage(m_image, depth, width, height)) return "image too large";
    m_image.resolution = resolution;
    return nullptr;
  }
  uint8_t* Row(int32_t y) { return m_image.Row(y); }
  uint8_t* Colour(uint32_t index) { return m_image.palette[index]; }
  void SetColours(uint16_t count) { m_image.colours = count; }

 private:
  Image& m_image;
};

// The rows of a picture read straight into a frame block, which is freed unless taken.
class CFrameRows {
 public:
  CFrameRows() = default;
  CFrameRows(const CFrameRows&) = delete;
  CFrameRows& operator=(const CFrameRows&) = delete;
  ~CFrameRows() { FreeBitmapFrame(m_frame); }
  const char* Alloc(int16_t depth, int32_t width, int32_t height, int32_t resolution,
                    bool wholeRows) {
    if (!ImageFits(depth, width, height)) return "image too large";
    m_frame = wholeRows ? NewFrameToOverwrite(depth, width, height, resolution)
                        : NewBitmapFrame(depth, width, height, resolution);
    if (!m_frame) return "not enough memory";
    m_rows = ZvFrameRow(m_frame, 0);
    m_rowBytes = ZvFrameRowBytes(m_frame);
    return nullptr;
  }
  uint8_t* Row(int32_t y) { return m_rows + size_t(y) * m_rowBytes; }
  uint8_t* Colour(uint32_t index) { return ZvFramePalette(m_frame) + index * 3; }
  void SetColours(uint16_t count) { SetZvFrameField(m_frame, kZvFrameColoursAt, int16_t(count)); }
  void* Take() { return std::exchange(m_frame, nullptr); }

 private:
  void* m_frame = nullptr;
  uint8_t* m_rows = nullptr;
  size_t m_rowBytes = 0;
};

// The picture of the file into the rows, and why it may not be whole into damage.
template <typename Rows>
bool DecodeBmp(const uint8_t* d, size_t size, Rows& target, std::string& damage,
               std::string& error) {
  if (size < 2 || d[0] != 'B' || d[1] != 'M') return Fail(error, "not a bitmap");
  if (size < kFileHeader + 16) return Fail(error, "the file ends early, inside its header");
  const uint32_t bitsAt = Get32(d + 10);
  const uint32_t headerSize = Get32(d + 14);
  const bool core = headerSize == 12;
  const bool os2 = headerSize == 16 || headerSize == 64;
  if (!core && !os2 && headerSize < 40) return Fail(error, "its header is of no kind a bitmap has");
  if (headerSize > size - kFileHeader) return Fail(error, "the file ends early, inside its header");
  const uint8_t* h = d + kFileHeader;
  int32_t width = 0, height = 0;
  uint16_t bits = 0;
  uint32_t compression = kRgb, used = 0, ppmX = 0;
  uint32_t entry = 4;
  if (core) {
    width = Get16(h + 4);
    height = int16_t(Get16(h + 6));
    bits = Get16(h + 10);
    entry = 3;
  } else {
    width = int32_t(Get32(h + 4));
    height = int32_t(Get32(h + 8));
    bits = Get16(h + 14);
    if (headerSize >= 40) {
      compression = Get32(h + 16);
      ppmX = Get32(h + 24);
      used = Get32(h + 32);
    }
  }
  const bool topDown = height < 0;
  if (topDown) height = height == INT32_MIN ? 0 : -height;
  if (width < 1 || height < 1) return Fail(error, "no pixels");
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
    return Refuse(error, std::to_string(bits) + "-bit images", true);
  const bool masked = !os2 && (compression == kBitFields || compression == kAlphaBitFields);
  const bool rle = compression == kRle8 || compression == kRle4;
  switch (compression) {
    case kRgb:
      break;
    case kRle8:
    case kRle4:
      if (bits != (compression == kRle8 ? 8 : 4))
        return Refuse(error,
                      std::string(compression == kRle8 ? "8" : "4") + "-bit run-length data in " +
                          std::to_string(bits) + "-bit images",
                      false);
      break;
    case kBitFields:
    case kAlphaBitFields:
      if (os2) return Refuse(error, "Huffman-coded data", false);
      if (bits != 16 && bits != 32)
        return Refuse(error, "colour masks in " + std::to_string(bits) + "-bit images", false);
      break;
    case kJpeg:
      return Refuse(error, os2 ? "24-bit run-length data" : "JPEG data inside a bitmap", false);
    case kPng:
      if (!os2) return Refuse(error, "PNG data inside a bitmap", false);
      [[fallthrough]];
    default:
      return Refuse(error, "compression method " + std::to_string(compression), false);
  }
  // The masks follow a 40-byte header and are the next fields of the longer ones.
  uint32_t masks[4] = {};
  uint32_t maskBytes = 0;
  if (masked) {
    const uint32_t count = compression == kAlphaBitFields ? 4 : 3;
    if (headerSize == 40) {
      maskBytes = count * 4;
      if (uint64_t(kFileHeader) + headerSize + maskBytes > size)
        return Fail(error, "the file ends early, inside its colour masks");
      for (uint32_t c = 0; c < count; ++c) masks[c] = Get32(h + 40 + c * 4);
    } else {
      for (uint32_t c = 0; c < count && 40 + c * 4 + 4 <= headerSize; ++c)
        masks[c] = Get32(h + 40 + c * 4);
    }
  }
  if (!masked || (masks[0] | masks[1] | masks[2]) == 0) {
    // The layouts without masks: 5 bits a channel in 16, a byte a channel in 32.
    masks[0] = bits == 16 ? 0x7C00 : 0xFF0000;
    masks[1] = bits == 16 ? 0x03E0 : 0x00FF00;
    masks[2] = bits == 16 ? 0x001F : 0x0000FF;
  }
  const Channel red(masks[0]), green(masks[1]), blue(masks[2]);
  const bool indexed = bits <= 8;
  // Run-length data may leave pixels out; every other kind writes each row whole.
  if (const char* why = target.Alloc(indexed ? ZVDEPTH_INDEXED : ZVDEPTH_RGB, width, height,
                                     DpiOfPerMetre(ppmX), !rle))
    return Fail(error, why);
  const uint64_t tableAt = uint64_t(kFileHeader) + headerSize + maskBytes;
  // A colour table is there for the indices; images of more bits may carry one too.
  const uint64_t most = indexed ? (1u << bits) : 0;
  uint64_t colours = indexed ? (used && used < most ? used : most) : std::min<uint64_t>(used, 256);
  uint64_t pixelsAt = tableAt + colours * entry;
  const uint64_t stride = (uint64_t(width) * bits + 31) / 32 * 4;
  const uint64_t rows = stride * uint64_t(height);
  if (bitsAt < pixelsAt) {
    // An offset into the header, or into the colour table its sizes give: the pixels are
    // where those sizes put them, unless the rows fit only behind the offset (nothing is
    // behind the table, for run-length data), when the table is shorter than its count says.
    const bool shortTable =
        bitsAt >= tableAt &&
        (rle ? pixelsAt >= size : bitsAt + rows <= size && pixelsAt + rows > size);
    if (shortTable) {
      colours = (bitsAt - tableAt) / entry;
      pixelsAt = bitsAt;
    }
  } else {
    pixelsAt = bitsAt;
  }
  if (indexed) {
    if (tableAt + colours * entry > size)
      return Fail(error, "the file ends early, inside its colour table");
    for (uint32_t c = 0; c < colours; ++c) {
      const uint8_t* e = d + tableAt + c * entry;
      uint8_t* rgb = target.Colour(c);
      rgb[0] = e[2];
      rgb[1] = e[1];
      rgb[2] = e[0];
    }
    target.SetColours(uint16_t(std::max<uint64_t>(colours, 1)));
  }
  if (pixelsAt >= size) return Fail(error, "no pixels in the file");
  const uint8_t* p = d + pixelsAt;
  const size_t avail = size_t(size - pixelsAt);
  if (rle) {
    damage = DecodeRle(p, avail, bits, target, width, height, topDown);
    return true;
  }
  if (rows > avail) return Fail(error, "short pixels");
  // One loop for each depth, so that the pixel loops carry no test of the depth.
  for (int32_t line = 0; line < height; ++line) {
    const uint8_t* src = p + stride * uint64_t(line);
    uint8_t* row = target.Row(topDown ? line : height - 1 - line);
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
        // 16 and 32 bits: each channel through its mask.
        for (int32_t x = 0; x < width; ++x) {
          const uint32_t v = bits == 16 ? Get16(src + size_t(x) * 2) : Get32(src + size_t(x) * 4);
          row[x * 3] = red.Of(v);
          row[x * 3 + 1] = green.Of(v);
          row[x * 3 + 2] = blue.Of(v);
        }
    }
  }
  return true;
}

}  // namespace

bool ReadBmp(const uint8_t* d, size_t size, Image& out, std::string& error) {
  Image image;
  CImageRows rows(image);
  if (!DecodeBmp(d, size, rows, image.damage, error)) return false;
  out = std::move(image);
  return true;
}

void* ReadBmpAsFrame(const uint8_t* d, size_t size, std::string& damage, std::string& error) {
  CFrameRows rows;
  std::string why;
  if (!DecodeBmp(d, size, rows, why, error)) return nullptr;
  damage = std::move(why);
  return rows.Take();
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
