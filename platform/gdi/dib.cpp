// Bitmaps and DIBs: device bitmaps, their bits, DIB decoding (1, 4, 8, 16, 24
// and 32 bits, BI_RLE4 and BI_RLE8) and encoding, and the DIB drawing calls.
// Every DIB header is checked before its bits are touched, and run-length data
// is never read past its stated size nor written outside the image.
#include <algorithm>
#include <cstring>

#include "platform/gdi/internal.h"

namespace platform::gdi {

HBITMAP StockBitmap();

namespace {

constexpr int kDefaultBitmapBudgetKB = 128 * 1024;

struct BitmapBudget {
  int64_t configured = -1;  // bytes from platform.ini, -1 until read
  uint64_t used = 0, peak = 0;
};

BitmapBudget& TheBitmapBudget() {
  static BitmapBudget b;
  return b;
}

void ForgetConfiguredBitmapBudget() {
  TheBitmapBudget().configured = -1;
}

uint64_t BitmapBudgetBytes() {
  BitmapBudget& b = TheBitmapBudget();
  if (b.configured < 0) {
    static bool hooked = false;
    if (!hooked) {
      hooked = true;
      RegisterResetHook(&ForgetConfiguredBitmapBudget);
    }
    int kb = ConfigInt("memory", "BitmapBudgetKB", kDefaultBitmapBudgetKB);
    b.configured = int64_t(kb > 0 ? kb : kDefaultBitmapBudgetKB) * 1024;
  }
  return uint64_t(b.configured);
}

}  // namespace

bool BitmapCharge::Take(uint64_t bytes) {
  Release();
  BitmapBudget& b = TheBitmapBudget();
  uint64_t budget = BitmapBudgetBytes();
  if (bytes > budget || b.used > budget - bytes) return false;
  b.used += bytes;
  b.peak = std::max(b.peak, b.used);
  m_bytes = bytes;
  return true;
}

void BitmapCharge::Release() {
  TheBitmapBudget().used -= m_bytes;
  m_bytes = 0;
}

bool AllocateCharged(Surface& surface, BitmapCharge& charge, int32_t width, int32_t height, int bpp,
                     uint32_t rowAlign) {
  if (width <= 0 || height <= 0 || rowAlign == 0) return false;
  uint64_t rowBits = uint64_t(width) * uint64_t(bpp);
  uint64_t stride = (rowBits + 8 * rowAlign - 1) / (8 * rowAlign) * rowAlign;
  if (!charge.Take(stride * uint64_t(height))) return false;
  if (surface.Allocate(width, height, bpp, rowAlign)) return true;
  charge.Release();
  return false;
}

namespace {

struct DibInfo {
  int32_t width = 0, height = 0;  // height positive; rows bottom-up
  int bpp = 0;
  uint32_t compression = BI_RGB;
  uint32_t stride = 0;
  uint32_t sizeImage = 0;
  std::vector<uint32_t> colors;  // RGB of each colour-table entry (or system indices)
  bool sysIndices = false;       // colors are system palette indices
  size_t headerBytes = 0;        // header plus colour table
};

uint32_t DibStride(int32_t w, int bpp) {
  return uint32_t((int64_t(w) * bpp + 31) / 32 * 4);
}

// Reads and checks a DIB header and its colour table; palette indices
// (DIB_PAL_COLORS) are resolved through the DC's palette: to the system entries
// it was realised on when the target is a palette device, else to colours.
bool ParseDib(const BITMAPINFO* bi, UINT usage, const DC* dc, DibInfo& out,
              const Surface* target = nullptr) {
  if (!bi) return false;
  const BITMAPINFOHEADER& h = bi->bmiHeader;
  if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biSize > 1024) return false;
  if (h.biWidth <= 0 || h.biHeight <= 0 || h.biWidth > 32767 || h.biHeight > 32767) return false;
  if (h.biPlanes != 1) return false;
  int bpp = h.biBitCount;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;
  if (h.biCompression == BI_RLE8 && bpp != 8) return false;
  if (h.biCompression == BI_RLE4 && bpp != 4) return false;
  if (h.biCompression > BI_RLE4) return false;
  if (usage > DIB_PAL_COLORS) return false;
  out.width = h.biWidth;
  out.height = h.biHeight;
  out.bpp = bpp;
  out.compression = h.biCompression;
  out.stride = DibStride(h.biWidth, bpp);
  if (uint64_t(out.stride) * uint64_t(out.height) > (uint64_t(1) << 28)) return false;
  out.sizeImage = h.biSizeImage;
  uint32_t n = 0;
  if (bpp <= 8) {
    n = h.biClrUsed ? h.biClrUsed : (1u << bpp);
    if (n > (1u << bpp)) return false;
  }
  const uint8_t* table = reinterpret_cast<const uint8_t*>(bi) + h.biSize;
  out.colors.assign(size_t(1) << (bpp <= 8 ? bpp : 0), 0);
  Palette* pal = dc ? Get<Palette>(dc->s.palette, KIND_PALETTE) : nullptr;
  if (!target && dc) target = dc->surface;
  out.sysIndices = usage == DIB_PAL_COLORS && pal && pal->realized && target &&
                   target->Bpp() == 8 && target->PaletteManaged() && bpp <= 8;
  for (uint32_t i = 0; i < n; ++i) {
    if (usage == DIB_PAL_COLORS) {
      uint16_t idx;
      std::memcpy(&idx, table + i * 2, 2);
      if (out.sysIndices) {
        out.colors[i] = idx < pal->map.size() ? pal->map[idx] : 0;
      } else if (pal && !pal->entries.empty()) {
        const PALETTEENTRY& e = pal->entries[idx < pal->entries.size() ? idx : 0];
        out.colors[i] = (uint32_t(e.peRed) << 16) | (uint32_t(e.peGreen) << 8) | e.peBlue;
      }
    } else {
      RGBQUAD q;
      std::memcpy(&q, table + i * 4, 4);
      out.colors[i] = (uint32_t(q.rgbRed) << 16) | (uint32_t(q.rgbGreen) << 8) | q.rgbBlue;
    }
  }
  out.headerBytes = h.biSize + n * (usage == DIB_PAL_COLORS ? 2 : 4);
  return true;
}

PIXEL_LOOP uint32_t DibPixel(const DibInfo& di, const uint8_t* row, int32_t x) {
  switch (di.bpp) {
    case 1:
      return di.colors[(row[x >> 3] >> (7 - (x & 7))) & 1];
    case 4:
      return di.colors[(x & 1) ? row[x >> 1] & 0x0F : row[x >> 1] >> 4];
    case 8:
      return di.colors[row[x]];
    case 16: {
      uint16_t v = uint16_t(row[x * 2] | (row[x * 2 + 1] << 8));
      uint32_t r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
      return ((r << 3 | r >> 2) << 16) | ((g << 3 | g >> 2) << 8) | (b << 3 | b >> 2);
    }
    case 24:
      return (uint32_t(row[x * 3 + 2]) << 16) | (uint32_t(row[x * 3 + 1]) << 8) | row[x * 3];
    default:
      return (uint32_t(row[x * 4 + 2]) << 16) | (uint32_t(row[x * 4 + 1]) << 8) | row[x * 4];
  }
}

// Pixels [x0, x1) of one BI_RGB row, into out[0 .. x1 - x0).
PIXEL_LOOP void DecodeRgbRow(const DibInfo& di, const uint8_t* row, int32_t x0, int32_t x1,
                             uint32_t* out) {
  const uint32_t* c = di.colors.data();
  switch (di.bpp) {
    case 1:
      for (int32_t x = x0; x < x1; ++x) out[x - x0] = c[(row[x >> 3] >> (7 - (x & 7))) & 1];
      break;
    case 4:
      for (int32_t x = x0; x < x1; ++x)
        out[x - x0] = c[(x & 1) ? row[x >> 1] & 0x0F : row[x >> 1] >> 4];
      break;
    case 8:
      for (int32_t x = x0; x < x1; ++x) out[x - x0] = c[row[x]];
      break;
    case 24:
      for (int32_t x = x0; x < x1; ++x)
        out[x - x0] =
            (uint32_t(row[x * 3 + 2]) << 16) | (uint32_t(row[x * 3 + 1]) << 8) | row[x * 3];
      break;
    default:
      for (int32_t x = x0; x < x1; ++x) out[x - x0] = DibPixel(di, row, x);
      break;
  }
}

// Run-length pixels, a run of two alternating colours or literal indices: the
// k-th for k in [ka, kb) goes to out[base + k].
PIXEL_LOOP void PutRun(uint32_t* out, int64_t base, int64_t ka, int64_t kb, uint32_t even,
                       uint32_t odd) {
  for (int64_t k = ka; k < kb; ++k) out[base + k] = (k & 1) ? odd : even;
}

PIXEL_LOOP void PutLiteral(uint32_t* out, int64_t base, int64_t ka, int64_t kb, const uint8_t* lit,
                           bool rle4, const std::vector<uint32_t>& colors) {
  for (int64_t k = ka; k < kb; ++k) {
    uint32_t idx = rle4 ? ((k & 1) ? lit[k / 2] & 0x0F : lit[k / 2] >> 4) : lit[k];
    out[base + k] = idx < colors.size() ? colors[idx] : 0;
  }
}

// Decodes scan lines [first, end) of a DIB (bottom-up numbering), columns
// [x0, x1), in increasing order, calling line(L, values, plain) for each line
// that wanted(L) asks for with the x1 - x0 values of its pixels (0x00RRGGBB, or
// system palette indices when di.sysIndices); plain says every value is the
// same. BI_RGB bits hold the lines [bitsFirst, bitsFirst + bitsLines); other
// lines are not delivered. Run-length data is read no further than its stated
// size and the last line asked for; the pixels it skips, and the lines it never
// reaches, keep the colour of entry 0.
template <class Wanted, class Line>
void DecodeLines(const DibInfo& di, const uint8_t* bits, int32_t bitsFirst, int32_t bitsLines,
                 int32_t first, int32_t end, int32_t x0, int32_t x1, Wanted&& wanted, Line&& line) {
  first = std::max(first, 0);
  end = std::min(end, di.height);
  x0 = std::max(x0, 0);
  x1 = std::min(x1, di.width);
  if (!bits || first >= end || x0 >= x1) return;
  std::vector<uint32_t> buf(size_t(x1 - x0));
  if (di.compression == BI_RGB) {
    int32_t a = std::max(first, bitsFirst),
            b = std::min<int64_t>(end, int64_t(bitsFirst) + bitsLines);
    for (int32_t L = a; L < b; ++L) {
      if (!wanted(L)) continue;
      DecodeRgbRow(di, bits + size_t(L - bitsFirst) * di.stride, x0, x1, buf.data());
      line(L, buf.data(), false);
    }
    return;
  }
  const uint32_t fill = di.colors.empty() ? 0 : di.colors[0];
  std::fill(buf.begin(), buf.end(), fill);
  auto colour = [&](uint32_t idx) { return idx < di.colors.size() ? di.colors[idx] : 0; };
  const bool rle4 = di.compression == BI_RLE4;
  int32_t L = 0;
  int64_t x = 0;  // runs may carry it far past the width
  bool dirty = false, want = first == 0 && wanted(0);
  auto nextLine = [&]() {
    if (L >= first && want) {
      line(L, buf.data(), !dirty);
      if (dirty) std::fill(buf.begin(), buf.end(), fill);
      dirty = false;
    }
    ++L;
    want = L >= first && L < end && wanted(L);
  };
  // Pixels [x, x + count) of the current line, for the k that land in the
  // window: the k-th goes to buf[x - x0 + k].
  auto put = [&](int64_t count, auto&& write) {
    if (want && L >= first) {
      int64_t ka = std::max<int64_t>(0, x0 - x), kb = std::min<int64_t>(count, x1 - x);
      if (ka < kb) {
        write(buf.data(), x - x0, ka, kb);
        dirty = true;
      }
    }
    x += count;
  };
  const size_t n = di.sizeImage;
  size_t i = 0;
  while (i + 1 < n && L < end) {
    uint8_t a = bits[i], b = bits[i + 1];
    i += 2;
    if (a > 0) {  // a run of a pixels
      uint32_t hi = colour(rle4 ? b >> 4 : b), lo = colour(rle4 ? b & 0x0F : b);
      put(a, [&](uint32_t* out, int64_t base, int64_t ka, int64_t kb) {
        PutRun(out, base, ka, kb, hi, lo);
      });
      continue;
    }
    if (b == 0) {  // end of line
      nextLine();
      x = 0;
    } else if (b == 1) {  // end of image
      break;
    } else if (b == 2) {  // delta
      if (i + 1 >= n) break;
      x += bits[i];
      for (int k = 0; k < bits[i + 1] && L < end; ++k) nextLine();
      i += 2;
    } else {  // b literal pixels, padded to a word
      size_t bytes = rle4 ? (size_t(b) + 1) / 2 : b;
      if (i + bytes > n) break;
      const uint8_t* lit = bits + i;
      put(b, [&](uint32_t* out, int64_t base, int64_t ka, int64_t kb) {
        PutLiteral(out, base, ka, kb, lit, rle4, di.colors);
      });
      i += (bytes + 1) & ~size_t(1);
    }
  }
  if (L < first) {
    L = first;
    want = wanted(L);
  }
  while (L < end) nextLine();
}

// The source pixels [first, end) one destination column or row reads.
struct Reach {
  int32_t first, end;
};

// Combines one decoded line (v[0] is source column colMin) into row j of the
// destination pixels: each column takes the AND (BLACKONWHITE) or the OR of the
// source pixels it reads, and of what the row holds unless it is the first
// line to reach it.
PIXEL_LOOP void CombineLine(Surface& out, int32_t j, const uint32_t* v, int32_t colMin, bool plain,
                            const Reach* cols, int32_t cw, bool andMode, bool started) {
  for (int32_t i = 0; i < cw; ++i) {
    const Reach& c = cols[i];
    uint32_t acc = v[c.first - colMin];
    if (!plain)
      for (int32_t k = c.first + 1 - colMin; k < c.end - colMin; ++k)
        acc = andMode ? (acc & v[k]) : (acc | v[k]);
    if (started) {
      uint32_t old = out.Get(i, j);
      acc = andMode ? (acc & old) : (acc | old);
    }
    out.Put(i, j, acc);
  }
}

// Draws a DIB as Blit draws a surface: the destination rectangle in device
// coordinates relative to the DC origin, the source rectangle in the top-down
// rows of the scan lines [bandFirst, bandFirst + bandLines), which BI_RGB bits
// hold (run-length data holds every line). Only the source pixels that land
// inside the clip are decoded, into a surface of the destination pixels they
// reach, which is then copied as it is. False when the bitmap budget refuses
// that surface; nothing is drawn then.
bool DrawDib(DC& dc, const DibInfo& di, const uint8_t* bits, int32_t bandFirst, int32_t bandLines,
             int32_t dx, int32_t dy, int32_t dw, int32_t dh, int32_t sx, int32_t sy, int32_t sw,
             int32_t sh, uint8_t rop) {
  if (!RopUsesSource(rop)) {
    Blit(dc, dx, dy, dw, dh, nullptr, nullptr, 0, 0, 0, 0, rop);
    return true;
  }
  if (!dc.surface || dc.infoOnly) return true;
  BlitGeometry g;
  if (!BlitGeometryOf(dc, dx, dy, dw, dh, sx, sy, sw, sh, true, g)) return true;
  const RegionData& clip = EffectiveClip(dc);
  if (clip.Empty()) return true;
  RECT cb = clip.Box();
  int32_t vx0 = std::max<int32_t>(g.x.d, cb.left),
          vx1 = std::min<int32_t>(g.x.d + g.x.dn, cb.right);
  int32_t vy0 = std::max<int32_t>(g.y.d, cb.top),
          vy1 = std::min<int32_t>(g.y.d + g.y.dn, cb.bottom);
  if (vx0 >= vx1 || vy0 >= vy1) return true;
  // The source pixels each visible column and row reads, inside the source;
  // the ones that read none are left alone, and they lie at the ends.
  auto reach = [](const BlitAxis& a, int32_t v0, int32_t v1, int32_t size, int32_t& c0, int32_t& c1,
                  std::vector<Reach>& out) {
    c0 = v1, c1 = v0;
    for (int32_t v = v0; v < v1; ++v) {
      int32_t f, e;
      a.Span(v - a.d, f, e);
      f = std::max(f + a.s, 0);
      e = std::min(e + a.s, size);
      if (f >= e) continue;
      if (c0 > v) c0 = v;
      c1 = v + 1;
    }
    for (int32_t v = c0; v < c1; ++v) {
      int32_t f, e;
      a.Span(v - a.d, f, e);
      out.push_back(Reach{std::max(f + a.s, 0), std::min(e + a.s, size)});
    }
  };
  int32_t cx0, cx1, cy0, cy1;
  std::vector<Reach> cols, rows;
  reach(g.x, vx0, vx1, di.width, cx0, cx1, cols);
  reach(g.y, vy0, vy1, bandLines, cy0, cy1, rows);
  if (cx0 >= cx1 || cy0 >= cy1) return true;
  int32_t cw = cx1 - cx0, ch = cy1 - cy0;
  int32_t colMin = INT32_MAX, colMax = 0, rowMin = INT32_MAX, rowMax = 0;
  for (const Reach& r : cols) colMin = std::min(colMin, r.first), colMax = std::max(colMax, r.end);
  for (const Reach& r : rows) rowMin = std::min(rowMin, r.first), rowMax = std::max(rowMax, r.end);

  Surface tmp;
  BitmapCharge charge;
  if (!AllocateCharged(tmp, charge, cw, ch, di.sysIndices ? 8 : 32)) return false;
  if (di.sysIndices) tmp.SetPaletteManaged(true);
  // For each source row of the window, the destination rows that read it.
  std::vector<std::vector<int32_t>> readers(size_t(rowMax - rowMin));
  for (int32_t j = 0; j < ch; ++j)
    for (int32_t t = rows[size_t(j)].first; t < rows[size_t(j)].end; ++t)
      readers[size_t(t - rowMin)].push_back(j);
  // Per destination row: whether a line reached it, and the value of the last
  // line of one value it took (taking it again changes nothing).
  constexpr uint32_t kNone = 0xFFFFFFFF;
  std::vector<uint8_t> started(size_t(ch), 0);
  std::vector<uint32_t> lastPlain(size_t(ch), kNone);
  const bool andMode = dc.s.stretchMode == BLACKONWHITE;
  // Band row t is scan line bandFirst + bandLines - 1 - t.
  const int32_t top = bandFirst + bandLines - 1;
  DecodeLines(
      di, bits, bandFirst, bandLines, top - (rowMax - 1), top - rowMin + 1, colMin, colMax,
      [&](int32_t L) { return !readers[size_t(top - L - rowMin)].empty(); },
      [&](int32_t L, const uint32_t* v, bool plain) {
        for (int32_t j : readers[size_t(top - L - rowMin)]) {
          if (plain && lastPlain[size_t(j)] == v[0]) continue;
          lastPlain[size_t(j)] = plain ? v[0] : kNone;
          CombineLine(tmp, j, v, colMin, plain, cols.data(), cw, andMode, started[size_t(j)] != 0);
          started[size_t(j)] = 1;
        }
      });
  Blit(dc, cx0 - dc.orgX, cy0 - dc.orgY, cw, ch, &tmp, nullptr, 0, 0, cw, ch, rop);
  return true;
}

// Copies a caller's DIB into one block: the header and colour table as given,
// then rows scan lines of bits (run-length data: its stated size).
bool PackDib(const BITMAPINFO* bi, const DibInfo& di, const void* bits, int32_t rows,
             std::vector<uint8_t>& out) {
  uint64_t bitBytes =
      di.compression == BI_RGB ? uint64_t(di.stride) * uint64_t(std::max(rows, 0)) : di.sizeImage;
  if (!bits) bitBytes = 0;
  out.resize(size_t(di.headerBytes + bitBytes));
  std::memcpy(out.data(), bi, di.headerBytes);
  if (bitBytes) std::memcpy(out.data() + di.headerBytes, bits, size_t(bitBytes));
  auto* h = reinterpret_cast<BITMAPINFOHEADER*>(out.data());
  h->biSizeImage = uint32_t(bitBytes);
  return true;
}

// Stores w decoded pixels as row y of a surface, through map when given (else
// they are its pixel values already); plain: all of them are v[0].
PIXEL_LOOP void StoreRow(Surface& s, int32_t y, const uint32_t* v, int32_t w, bool plain,
                         PixelMapper* map) {
  if (s.Bpp() == 32) {
    uint32_t* row = reinterpret_cast<uint32_t*>(s.Row(y));
    if (plain) {
      std::fill(row, row + w, (map ? (*map)(v[0]) : v[0]) & 0x00FFFFFF);
    } else if (map) {
      for (int32_t x = 0; x < w; ++x) row[x] = (*map)(v[x]) & 0x00FFFFFF;
    } else {
      for (int32_t x = 0; x < w; ++x) row[x] = v[x] & 0x00FFFFFF;
    }
    return;
  }
  for (int32_t x = 0; x < w; ++x) {
    uint32_t p = plain ? v[0] : v[x];
    s.Put(x, y, map ? (*map)(p) : p);
  }
}

// Writes surface rows as DIB rows of 1, 4, 8 or 24 bits, the indices of the
// DIB's table found as GetDIBits says.
struct DibRowWriter {
  const Surface& s;
  int bpp;
  bool direct;                           // the surface's values are the indices
  const std::vector<uint32_t>& byValue;  // else the index of each surface value
  InverseColorMap* inverse;              // else the nearest entry of each colour
  uint32_t lastRgb = 0xFFFFFFFF, lastIdx = 0;

  PIXEL_LOOP void Write(int32_t y, uint8_t* row) {
    for (int32_t x = 0; x < s.Width(); ++x) {
      uint32_t v = s.Get(x, y);
      if (bpp == 24) {
        uint32_t rgb = s.IndexToRgb(v);
        row[x * 3] = uint8_t(rgb);
        row[x * 3 + 1] = uint8_t(rgb >> 8);
        row[x * 3 + 2] = uint8_t(rgb >> 16);
        continue;
      }
      uint32_t idx = v;
      if (!direct && !byValue.empty()) {
        idx = byValue[v];
      } else if (!direct) {
        if (v != lastRgb) {
          lastRgb = v;
          lastIdx = uint32_t(inverse->Nearest(s.IndexToRgb(v)));
        }
        idx = lastIdx;
      }
      if (bpp == 1)
        row[x >> 3] |= uint8_t((idx & 1) << (7 - (x & 7)));
      else if (bpp == 4)
        row[x >> 1] |= uint8_t((x & 1) ? idx & 0xF : (idx & 0xF) << 4);
      else
        row[x] = uint8_t(idx);
    }
  }
};

// The bitmap format of a DC's device: a memory DC's bitmaps are of the display's.
int DeviceBpp(const DC* dc) {
  if (dc && dc->driver->Kind() == DRIVER_PRINTER && dc->surface) return dc->surface->Bpp();
  int bpp = DesktopSurface().Bpp();
  return bpp;
}

HBITMAP NewBitmap(int32_t w, int32_t h, int bpp) {
  auto b = std::make_unique<Bitmap>();
  // Device bitmaps have rows padded to words, as GetBitmapBits returns them.
  if (!AllocateCharged(b->surface, b->charge, w, h, bpp, 2)) return 0;
  if (bpp == 8) b->surface.SetPaletteManaged(true);
  if (bpp <= 8) {
    // New bitmaps are white where they have a white, as a cleared bitmap is; mono ones black.
    if (bpp == 1) std::fill(b->surface.Bytes().begin(), b->surface.Bytes().end(), 0);
  }
  return AddObject(std::move(b));
}

}  // namespace

bool DibPatternFromPacked(Brush& b, const void* packed, uint32_t bytes, UINT usage) {
  const BITMAPINFO* bi = static_cast<const BITMAPINFO*>(packed);
  DibInfo di;
  if (bytes < sizeof(BITMAPINFOHEADER)) return false;
  // The header, colour table and bits must lie inside the block before any is read.
  const BITMAPINFOHEADER& h = bi->bmiHeader;
  if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biSize > bytes || h.biWidth <= 0 ||
      h.biHeight <= 0 || h.biWidth > 32767 || h.biHeight > 32767 || h.biBitCount > 32)
    return false;
  uint64_t n = h.biBitCount <= 8 ? (h.biClrUsed ? h.biClrUsed : 1u << h.biBitCount) : 0;
  if (n > 256) return false;
  uint64_t need = uint64_t(h.biSize) + n * (usage == DIB_PAL_COLORS ? 2 : 4);
  need += h.biCompression == BI_RGB ? uint64_t(DibStride(h.biWidth, h.biBitCount)) * h.biHeight
                                    : uint64_t(h.biSizeImage);
  if (need > bytes) return false;
  if (!ParseDib(bi, usage, nullptr, di)) return false;
  if (di.compression != BI_RGB || di.bpp > 8) {
    if (usage == DIB_PAL_COLORS) return false;
  }
  // Palette-index DIBs keep the indices so that they follow the DC's palette.
  DibInfo raw = di;
  if (usage == DIB_PAL_COLORS) {
    const uint16_t* idx = reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(bi) +
                                                            bi->bmiHeader.biSize);
    size_t n = raw.colors.size();
    size_t used = bi->bmiHeader.biClrUsed ? bi->bmiHeader.biClrUsed : n;
    for (size_t i = 0; i < n; ++i) {
      uint16_t v = 0;
      if (i < used) std::memcpy(&v, idx + i, 2);
      raw.colors[i] = v;
    }
    raw.headerBytes = bi->bmiHeader.biSize + used * 2;
  }
  // Only the top left 8 x 8 pixels are kept, so only they are decoded.
  const uint8_t* bits = reinterpret_cast<const uint8_t*>(bi) + raw.headerBytes;
  if (raw.compression != BI_RGB && raw.sizeImage == 0) return false;
  int32_t cw = std::min(raw.width, 8), ch = std::min(raw.height, 8);
  uint32_t cell[8][8] = {};
  DecodeLines(
      raw, bits, 0, raw.height, raw.height - ch, raw.height, 0, cw, [](int32_t) { return true; },
      [&](int32_t line, const uint32_t* v, bool) {
        for (int32_t x = 0; x < cw; ++x) cell[raw.height - 1 - line][x] = v[x] & 0x00FFFFFF;
      });
  b.dibColors.resize(64);
  b.dibPalIndices = usage == DIB_PAL_COLORS;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) b.dibColors[size_t(y * 8 + x)] = cell[y % ch][x % cw];
  return true;
}

bool SurfaceToPackedDib(const Surface& s, int32_t x, int32_t y, int32_t w, int32_t h,
                        std::vector<uint8_t>& out) {
  if (w < 0) {
    x += w;
    w = -w;
  }
  if (h < 0) {
    y += h;
    h = -h;
  }
  if (w == 0 || h == 0 || w > 32767 || h > 32767) return false;
  int bpp = s.Bpp() == 1 ? 1 : 24;
  uint32_t stride = DibStride(w, bpp);
  uint32_t colors = bpp == 1 ? 2 : 0;
  if (uint64_t(stride) * uint64_t(h) > (uint64_t(1) << 28)) return false;
  out.assign(sizeof(BITMAPINFOHEADER) + colors * 4 + size_t(stride) * size_t(h), 0);
  BITMAPINFOHEADER hd{40, w, h, 1, WORD(bpp), BI_RGB, stride * uint32_t(h), 0, 0, colors, 0};
  std::memcpy(out.data(), &hd, sizeof hd);
  if (colors) {
    const RGBQUAD table[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    std::memcpy(out.data() + sizeof hd, table, sizeof table);
  }
  uint8_t* bits = out.data() + sizeof hd + colors * 4;
  for (int32_t r = 0; r < h; ++r) {
    int32_t sy = y + h - 1 - r;  // DIB rows go bottom-up
    uint8_t* row = bits + size_t(r) * stride;
    if (sy < 0 || sy >= s.Height()) continue;
    for (int32_t c = 0; c < w; ++c) {
      int32_t sx = x + c;
      if (sx < 0 || sx >= s.Width()) continue;
      if (bpp == 1) {
        if (s.Get(sx, sy)) row[c >> 3] |= uint8_t(0x80 >> (c & 7));
        continue;
      }
      uint32_t rgb = s.Rgb(sx, sy);
      row[c * 3] = uint8_t(rgb);
      row[c * 3 + 1] = uint8_t(rgb >> 8);
      row[c * 3 + 2] = uint8_t(rgb >> 16);
    }
  }
  return true;
}

}  // namespace platform::gdi

namespace platform {

uint64_t BitmapMemoryInUse() {
  return gdi::TheBitmapBudget().used;
}

uint64_t BitmapMemoryPeak() {
  return gdi::TheBitmapBudget().peak;
}

void ResetBitmapMemoryPeak() {
  gdi::TheBitmapBudget().peak = gdi::TheBitmapBudget().used;
}

}  // namespace platform

using namespace platform::gdi;

WINAPI_BEGIN

HBITMAP CreateBitmap(int w, int h, UINT planes, UINT bpp, const void* bits) try {
  int16_t W = int16_t(w), H = int16_t(h);
  if (W < 0 || H < 0) return 0;
  if (W == 0 || H == 0) return NewBitmap(1, 1, 1);
  int depth = int(planes) * int(bpp);
  if (planes == 0 || (depth != 1 && depth != 4 && depth != 8 && depth != 24 && depth != 32))
    return 0;
  HBITMAP hb = NewBitmap(W, H, depth);
  if (hb && bits) {
    Bitmap* b = Get<Bitmap>(hb, KIND_BITMAP);
    std::memcpy(b->surface.Bytes().data(), bits, b->surface.Bytes().size());
  }
  return hb;
} catch (...) {
  return 0;
}

HBITMAP CreateBitmapIndirect(const BITMAP* bm) try {
  if (!bm) return 0;
  return CreateBitmap(bm->bmWidth, bm->bmHeight, bm->bmPlanes, bm->bmBitsPixel, bm->bmBits);
} catch (...) {
  return 0;
}

HBITMAP CreateCompatibleBitmap(HDC h, int w, int hh) try {
  DC* dc = GetDC(h);
  if (!dc) return 0;
  int16_t W = int16_t(w), H = int16_t(hh);
  if (W < 0 || H < 0) return 0;
  if (W == 0 || H == 0) return NewBitmap(1, 1, 1);
  int bpp = dc->driver->Kind() == DRIVER_MEMORY && dc->surface ? dc->surface->Bpp() : DeviceBpp(dc);
  return NewBitmap(W, H, bpp);
} catch (...) {
  return 0;
}

HBITMAP CreateDiscardableBitmap(HDC h, int w, int hh) {
  return CreateCompatibleBitmap(h, w, hh);
}

LONG GetBitmapBits(HBITMAP h, LONG bytes, void* bits) try {
  Bitmap* b = Get<Bitmap>(h, KIND_BITMAP);
  if (!b || !bits || bytes <= 0) return 0;
  size_t n = std::min<size_t>(size_t(bytes), b->surface.Bytes().size());
  std::memcpy(bits, b->surface.Bytes().data(), n);
  return LONG(n);
} catch (...) {
  return 0;
}

LONG SetBitmapBits(HBITMAP h, DWORD bytes, const void* bits) try {
  Bitmap* b = Get<Bitmap>(h, KIND_BITMAP);
  if (!b || !bits || b->stock) return 0;
  size_t n = std::min<size_t>(bytes, b->surface.Bytes().size());
  std::memcpy(b->surface.Bytes().data(), bits, n);
  return LONG(n);
} catch (...) {
  return 0;
}

DWORD SetBitmapDimension(HBITMAP h, int w, int hh) try {
  Bitmap* b = Get<Bitmap>(h, KIND_BITMAP);
  if (!b) return 0;
  DWORD old = MAKELONG(uint16_t(b->dimX), uint16_t(b->dimY));
  b->dimX = int16_t(w);
  b->dimY = int16_t(hh);
  return old;
} catch (...) {
  return 0;
}

DWORD GetBitmapDimension(HBITMAP h) try {
  Bitmap* b = Get<Bitmap>(h, KIND_BITMAP);
  return b ? MAKELONG(uint16_t(b->dimX), uint16_t(b->dimY)) : 0;
} catch (...) {
  return 0;
}

BOOL SetBitmapDimensionEx(HBITMAP h, int w, int hh, SIZE* old) try {
  Bitmap* b = Get<Bitmap>(h, KIND_BITMAP);
  if (!b) return FALSE;
  if (old) *old = SIZE{b->dimX, b->dimY};
  b->dimX = int16_t(w);
  b->dimY = int16_t(hh);
  return TRUE;
} catch (...) {
  return FALSE;
}

BOOL GetBitmapDimensionEx(HBITMAP h, SIZE* size) try {
  Bitmap* b = Get<Bitmap>(h, KIND_BITMAP);
  if (!b || !size) return FALSE;
  *size = SIZE{b->dimX, b->dimY};
  return TRUE;
} catch (...) {
  return FALSE;
}

int GetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT lines, void* bitsV, BITMAPINFO* bi,
              UINT usage) try {
  DC* dc = GetDC(hdc);
  Bitmap* b = Get<Bitmap>(hbm, KIND_BITMAP);
  if (!dc || !b || !bi || usage > DIB_PAL_COLORS) return 0;
  BITMAPINFOHEADER& h = bi->bmiHeader;
  if (h.biSize < sizeof(BITMAPINFOHEADER)) return 0;
  const platform::Surface& s = b->surface;
  int bpp = h.biBitCount ? h.biBitCount : (s.Bpp() == 32 ? 24 : s.Bpp());
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24) return 0;
  h.biWidth = s.Width();
  h.biHeight = s.Height();
  h.biPlanes = 1;
  h.biBitCount = WORD(bpp);
  h.biCompression = BI_RGB;
  uint32_t stride = DibStride(s.Width(), bpp);
  h.biSizeImage = stride * uint32_t(s.Height());
  h.biClrUsed = 0;
  h.biClrImportant = 0;
  // The colour table of the DIB, and the lookup from it.
  std::vector<uint32_t> table;
  if (bpp == 1) table.assign(kMono2, kMono2 + 2);
  if (bpp == 4) table.assign(kVga16, kVga16 + 16);
  if (bpp == 8) {
    const uint32_t* p = s.Bpp() == 8 && s.Palette() ? s.Palette() : SystemPalette();
    table.assign(p, p + 256);
  }
  uint8_t* colors = reinterpret_cast<uint8_t*>(bi) + h.biSize;
  for (size_t i = 0; i < table.size(); ++i) {
    if (usage == DIB_PAL_COLORS) {
      uint16_t v = uint16_t(i);
      std::memcpy(colors + i * 2, &v, 2);
    } else {
      RGBQUAD q{BYTE(table[i]), BYTE(table[i] >> 8), BYTE(table[i] >> 16), 0};
      std::memcpy(colors + i * 4, &q, 4);
    }
  }
  if (!bitsV) return s.Height();
  uint8_t* bits = static_cast<uint8_t*>(bitsV);
  bool direct = bpp == s.Bpp() && bpp <= 8 &&
                (bpp != 8 || s.Palette() == SystemPalette() || s.Palette() == nullptr);
  // Each colour of the bitmap finds its nearest entry of the table once: through
  // a table of the bitmap's own values when it has a colour table, else through
  // the inverse map and the last colour seen.
  std::shared_ptr<InverseColorMap> inverse;
  std::vector<uint32_t> byValue;
  if (bpp != 24 && !direct) {
    inverse = InverseMapFor(table.data(), int(table.size()));
    if (s.Bpp() <= 8)
      for (uint32_t v = 0; v < (1u << s.Bpp()); ++v)
        byValue.push_back(uint32_t(inverse->Nearest(s.IndexToRgb(v))));
  }
  DibRowWriter writer{s, bpp, direct, byValue, inverse.get()};
  int copied = 0;
  for (uint32_t line = start; line < uint32_t(start) + lines && line < uint32_t(s.Height());
       ++line, ++copied) {
    uint8_t* row = bits + size_t(line - start) * stride;
    std::memset(row, 0, stride);
    writer.Write(s.Height() - 1 - int32_t(line), row);
  }
  return copied;
} catch (...) {
  return 0;
}

int SetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT lines, const void* bits, const BITMAPINFO* bi,
              UINT usage) try {
  DC* dc = GetDC(hdc);
  Bitmap* b = Get<Bitmap>(hbm, KIND_BITMAP);
  DibInfo di;
  if (!dc || !b || b->stock || !bits || !ParseDib(bi, usage, dc, di, &b->surface)) return 0;
  if (start >= uint32_t(di.height)) return 0;
  int32_t count = int32_t(std::min<uint32_t>(lines, uint32_t(di.height) - start));
  if (count <= 0) return 0;
  if (di.compression != BI_RGB) {
    // Run-length images are decoded whole.
    if (di.sizeImage == 0) return 0;
    start = 0;
    count = di.height;
  }
  // The lines go straight into the bitmap: only the part of them that lands on
  // it. A colour table is turned into the bitmap's pixel values once.
  platform::Surface& s = b->surface;
  const uint32_t* sys = SystemPalette();
  const bool indexToIndex = di.sysIndices && s.Bpp() == 8;
  PixelMapper map(*dc, s);
  // Deeper DIBs have no table, and their pixels are colours.
  DibInfo pixels = di;
  const bool tableMapped = di.bpp <= 8;
  if (tableMapped)
    for (uint32_t& c : pixels.colors) c = indexToIndex ? c : map(di.sysIndices ? sys[c & 0xFF] : c);
  int32_t w = std::min(s.Width(), di.width);
  DecodeLines(
      pixels, static_cast<const uint8_t*>(bits), int32_t(start), count, int32_t(start),
      std::min<int32_t>(int32_t(start) + count, s.Height()), 0, w, [](int32_t) { return true; },
      [&](int32_t line, const uint32_t* v, bool plain) {
        StoreRow(s, s.Height() - 1 - line, v, w, plain, tableMapped ? nullptr : &map);
      });
  return count;
} catch (...) {
  return 0;
}

HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* h, DWORD init, const void* bits,
                       const BITMAPINFO* bi, UINT usage) try {
  DC* dc = GetDC(hdc);
  if (!dc || !h) return 0;
  if (h->biWidth <= 0 || h->biHeight <= 0 || h->biWidth > 32767 || h->biHeight > 32767) return 0;
  HBITMAP hb = NewBitmap(h->biWidth, h->biHeight, DeviceBpp(dc));
  if (!hb) return 0;
  if (init & CBM_INIT) {
    if (!SetDIBits(hdc, hb, 0, UINT(std::min<LONG>(h->biHeight, 0xFFFF)), bits, bi, usage)) {
      DeleteObject(hb);
      return 0;
    }
  }
  return hb;
} catch (...) {
  return 0;
}

int SetDIBitsToDevice(HDC hdc, int x, int y, int w, int hh, int xs, int ys, UINT start, UINT lines,
                      const void* bits, const BITMAPINFO* bi, UINT usage) try {
  DC* dc = GetDC(hdc);
  DibInfo di;
  if (!dc || !bits || !ParseDib(bi, usage, dc, di)) return 0;
  if (dc->meta) {
    std::vector<uint8_t> packed;
    if (!PackDib(bi, di, bits, di.compression == BI_RGB ? int32_t(lines) : di.height, packed))
      return 0;
    return dc->meta->RecordDib(0x0D33,
                               {uint16_t(usage), uint16_t(lines), uint16_t(start), uint16_t(ys),
                                uint16_t(xs), uint16_t(hh), uint16_t(w), uint16_t(y), uint16_t(x)},
                               packed.data(), uint32_t(packed.size()))
               ? int(lines)
               : 0;
  }
  if (lines == 0) return 0;
  int32_t count = int32_t(std::min<uint32_t>(lines, uint32_t(di.height)));
  if (di.compression != BI_RGB) {
    if (di.sizeImage == 0) return 0;
    start = 0;
    count = di.height;
  }
  int32_t dx = int16_t(x), dy = int16_t(y);
  LpToDp(*dc, dx, dy);
  int32_t W = int16_t(w), H = int16_t(hh);
  if (W <= 0 || H <= 0) return 0;
  // DIB row ys + H - 1 is the top of the copied area; band row 0 is DIB row start + count - 1.
  int32_t ty = int32_t(start) + count - int16_t(ys) - H;
  if (!DrawDib(*dc, di, static_cast<const uint8_t*>(bits), int32_t(start), count, dx, dy, W, H,
               int16_t(xs), ty, W, H, 0xCC))
    return 0;
  return count;
} catch (...) {
  return 0;
}

int StretchDIBits(HDC hdc, int x, int y, int w, int hh, int xs, int ys, int sw, int sh,
                  const void* bits, const BITMAPINFO* bi, UINT usage, DWORD rop) try {
  DC* dc = GetDC(hdc);
  DibInfo di;
  if (!dc || !ParseDib(bi, usage, dc, di)) return 0;
  uint8_t r = uint8_t(rop >> 16);
  if (RopUsesSource(r) && !bits) return 0;
  if (dc->meta) {
    std::vector<uint8_t> packed;
    if (!PackDib(bi, di, RopUsesSource(r) ? bits : nullptr, di.height, packed)) return 0;
    return dc->meta->RecordDib(0x0F43,
                               {uint16_t(rop & 0xFFFF), uint16_t(rop >> 16), uint16_t(usage),
                                uint16_t(sh), uint16_t(sw), uint16_t(ys), uint16_t(xs),
                                uint16_t(hh), uint16_t(w), uint16_t(y), uint16_t(x)},
                               packed.data(), uint32_t(packed.size()))
               ? int16_t(sh)
               : 0;
  }
  if (RopUsesSource(r) && di.compression != BI_RGB && di.sizeImage == 0) return 0;
  int32_t x0 = int16_t(x), y0 = int16_t(y);
  int32_t x1 = x0 + int16_t(w), y1 = y0 + int16_t(hh);
  LpToDp(*dc, x0, y0);
  LpToDp(*dc, x1, y1);
  int32_t SW = int16_t(sw), SH = int16_t(sh);
  // Source rows count from the bottom of the DIB.
  int32_t sy = di.height - (int16_t(ys) + SH);
  if (!DrawDib(*dc, di, static_cast<const uint8_t*>(bits), 0, di.height, x0, y0, x1 - x0, y1 - y0,
               int16_t(xs), sy, SW, SH, r))
    return 0;
  return SH < 0 ? -SH : SH;
} catch (...) {
  return 0;
}

WINAPI_END
