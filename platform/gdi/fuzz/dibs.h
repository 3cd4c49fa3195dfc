// Small packed DIBs for the seeds of the GDI fuzz targets: a header, a colour
// table and bits of every depth and both run-length forms, written field by
// field as a file or the clipboard holds them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "win/gdi.h"

namespace gdifuzz {

inline void Put16(std::string& s, uint16_t v) {
  s.push_back(char(v & 0xFF));
  s.push_back(char(v >> 8));
}
inline void Put32(std::string& s, uint32_t v) {
  Put16(s, uint16_t(v));
  Put16(s, uint16_t(v >> 16));
}

// The colour index of a pixel of the pattern every seed image shows.
inline uint32_t PatternIndex(int x, int y, int colors) {
  return uint32_t((x / 2 + y) % colors);
}

// One row of indices as run-length data: runs of equal pixels, and a literal
// run for the first stretch of changing ones, so that both forms are there.
inline void EncodeRow(std::string& out, const std::vector<uint8_t>& row, bool rle4) {
  size_t x = 0, n = row.size();
  bool literalDone = false;
  while (x < n) {
    size_t run = 1;
    while (x + run < n && run < 254 && row[x + run] == row[x]) ++run;
    if (run == 1 && !literalDone && x + 3 <= n) {
      size_t lit = std::min<size_t>(n - x, 6);
      out.push_back(0);
      out.push_back(char(lit));
      size_t bytes = rle4 ? (lit + 1) / 2 : lit;
      for (size_t i = 0; i < bytes; ++i) {
        uint8_t b = rle4 ? uint8_t((row[x + 2 * i] << 4) |
                                   (x + 2 * i + 1 < x + lit ? row[x + 2 * i + 1] : 0))
                         : row[x + i];
        out.push_back(char(b));
      }
      if (bytes & 1) out.push_back(0);
      x += lit;
      literalDone = true;
      continue;
    }
    out.push_back(char(run));
    out.push_back(char(rle4 ? (row[x] << 4) | row[x] : row[x]));
    x += run;
  }
  out.push_back(0);
  out.push_back(0);
}

// A packed DIB of w x h pixels. bpp 1, 4, 8, 16, 24 or 32; compression BI_RGB,
// or BI_RLE8 (8 bits) / BI_RLE4 (4 bits). With palIndices the colour table holds
// 16-bit palette indices (DIB_PAL_COLORS) instead of RGBQUADs.
inline std::string PackedDib(int w, int h, int bpp, uint32_t compression = BI_RGB,
                             bool palIndices = false) {
  int colors = bpp <= 8 ? 1 << bpp : 0;
  uint32_t stride = uint32_t((w * bpp + 31) / 32 * 4);
  std::string bits;
  if (compression == BI_RGB) {
    for (int line = 0; line < h; ++line) {
      int y = h - 1 - line;  // rows are stored bottom-up
      std::string row(stride, '\0');
      for (int x = 0; x < w; ++x) {
        uint32_t idx = colors ? PatternIndex(x, y, colors) : 0;
        uint32_t rgb = (uint32_t(x * 255 / std::max(w - 1, 1)) << 16) |
                       (uint32_t(y * 255 / std::max(h - 1, 1)) << 8) | uint32_t((x ^ y) & 0xFF);
        switch (bpp) {
          case 1:
            row[size_t(x / 8)] = char(row[size_t(x / 8)] | (idx << (7 - x % 8)));
            break;
          case 4:
            row[size_t(x / 2)] = char(row[size_t(x / 2)] | (x % 2 ? idx : idx << 4));
            break;
          case 8:
            row[size_t(x)] = char(idx);
            break;
          case 16: {
            uint16_t v =
                uint16_t(((rgb >> 19) & 31) << 10 | ((rgb >> 11) & 31) << 5 | ((rgb >> 3) & 31));
            row[size_t(x * 2)] = char(v & 0xFF);
            row[size_t(x * 2 + 1)] = char(v >> 8);
            break;
          }
          default:
            for (int k = 0; k < bpp / 8 && k < 3; ++k)
              row[size_t(x * (bpp / 8) + k)] = char(rgb >> (8 * k));
            break;
        }
      }
      bits += row;
    }
  } else {
    bool rle4 = compression == BI_RLE4;
    for (int line = 0; line < h; ++line) {
      std::vector<uint8_t> row(static_cast<size_t>(w));
      for (int x = 0; x < w; ++x) row[size_t(x)] = uint8_t(PatternIndex(x, h - 1 - line, colors));
      EncodeRow(bits, row, rle4);
    }
    bits.push_back(0);
    bits.push_back(1);
  }
  std::string dib;
  Put32(dib, 40);
  Put32(dib, uint32_t(w));
  Put32(dib, uint32_t(h));
  Put16(dib, 1);
  Put16(dib, uint16_t(bpp));
  Put32(dib, compression);
  Put32(dib, uint32_t(bits.size()));
  Put32(dib, 2835);
  Put32(dib, 2835);
  Put32(dib, 0);
  Put32(dib, 0);
  for (int i = 0; i < colors; ++i) {
    if (palIndices) {
      Put16(dib, uint16_t(i));
    } else {
      uint32_t c = uint32_t(i) * 0x9E3779B1u;
      Put32(dib, (c >> 8) & 0x00FFFFFF);
    }
  }
  return dib + bits;
}

}  // namespace gdifuzz
