/*
 * Converts DIBs into device bitmaps, with ordered dithering when the device has only 8 or 4 bits a
 * pixel. There are two families of converters. The first, reached through
 * CreateDeviceBitmapFromDib, reads the packed DIB and fills a separate CDitherTarget; the second,
 * reached through MakeDisplayBitmapPacked, writes its result over the packed pixels and so needs a
 * copy it may spoil. In both, a result of 0 means that no bitmap was made, and the callers then
 * fall back to an undithered CreateDIBitmap. SetScreenImage ties the second family to the screen
 * and puts the result into an image reference.
 */
#include "imaging/devicebitmap.h"

#include <cstring>
#include <vector>

#include "foundation/alloc.h"
#include "foundation/winrecords.h"
#include "graphics/ditherbrush.h"
#include "graphics/rendercontext.h"
#include "imaging/imagerefs.h"
#include "imaging/vbm.h"
#include "win/kernel.h"

namespace imaging {

namespace {

// Holds each value from 0 to 63 once, so a share of n out of 64 passes the test "threshold below
// n" at exactly n pixels of every 8 by 8 tile.
constexpr uint8_t kBayer[64] = {0,  32, 8,  40, 2,  34, 10, 42, 48, 16, 56, 24, 50, 18, 58, 26,
                                12, 44, 4,  36, 14, 46, 6,  38, 60, 28, 52, 20, 62, 30, 54, 22,
                                3,  35, 11, 43, 1,  33, 9,  41, 51, 19, 59, 27, 49, 17, 57, 25,
                                15, 47, 7,  39, 13, 45, 5,  37, 63, 31, 55, 23, 61, 29, 53, 21};

// The 16 colours of a 4-bit device, in its palette order.
constexpr uint8_t kVga[16][3] = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                 {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                                 {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                                 {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};

uint8_t Threshold(int32_t x, int32_t y) {
  // Masking with 7 also wraps negative coordinates, which an origin can produce: -1 gives 7, so
  // the pattern continues without a seam across zero.
  return kBayer[(y & 7) * 8 + (x & 7)];
}

// One pixel of a 16-colour picture: each channel is on or off against the threshold; greys
// step through black, dark grey, light grey and white.
uint8_t Dither4(uint8_t r, uint8_t g, uint8_t b, uint8_t t) {
  if (r == g && g == b) {
    static constexpr uint8_t kGreys[4] = {0, 128, 192, 255};
    // Palette entries in order of brightness, matching kGreys: entry 8 is grey 128 and entry 7 is
    // the lighter grey 192, so the two are not in numeric order.
    static constexpr uint8_t kEntries[4] = {0, 8, 7, 15};
    int level = 0;
    while (level < 2 && kGreys[level + 1] <= r) ++level;
    const int span = kGreys[level + 1] - kGreys[level];
    // The grey's share of the step between its two neighbours, in 64ths. Grey 100 lies between 0
    // and 128 and gives 50, so 50 of 64 pixels become entry 8 and the other 14 black. Grey 128
    // starts the next step with share 0 and is always entry 8.
    const int fraction = (r - kGreys[level]) * 64 / span;
    if (r == 255) return 15;
    return kEntries[level + (t < fraction ? 1 : 0)];
  }
  // A channel of 128 gives 32 and is on at half of the thresholds. 255 gives only 63, which does
  // not exceed threshold 63, so it is tested separately to keep a full channel solid.
  const auto on = [t](uint8_t v) { return v * 64 / 256 > t || v == 255; };
  // Indexed by red as bit 0, green as bit 1 and blue as bit 2; the results are the full-strength
  // entries of kVga. Red and blue on make 5, which is entry 13, magenta.
  static constexpr uint8_t kByBits[8] = {0, 9, 10, 11, 12, 13, 14, 15};
  return kByBits[(on(r) ? 1 : 0) | (on(g) ? 2 : 0) | (on(b) ? 4 : 0)];
}

// A DIB of the output colours being filled row by row and turned into a device bitmap.
class CDitherTarget {
 public:
  CDitherTarget(int32_t width, int32_t height, uint16_t bitCount) : m_bitCount(bitCount) {
    // DIB rows are padded to whole 32-bit words: 5 pixels of 4 bits are 20 bits and take 4 bytes,
    // 9 pixels are 36 bits and take 8. The 64-bit product keeps a large width from overflowing.
    m_stride = size_t((int64_t(bitCount) * width + 31) / 32 * 4);
    const size_t table = bitCount == 8 ? 256 : 16;
    constexpr uint32_t kHeader = foundation::kBitmapInfoHeaderSize;
    // The object is usable only when both buffers were obtained. The constructor cannot return a
    // failure, so Ok must be asked before Set or Make is called.
    m_ok = foundation::TryResize(m_info, kHeader + 4 * table) &&
           foundation::TryResize(m_bits, m_stride * size_t(height));
    if (!m_ok) return;
    m_header.biSize = kHeader;
    m_header.biWidth = width;
    m_header.biHeight = height;
    m_header.biPlanes = 1;
    m_header.biBitCount = bitCount;
    foundation::WriteBitmapInfoHeader(m_header, m_info.data());
    for (size_t i = 0; i < table; ++i) {
      // Colour table entries are stored blue, green, red and a reserved byte, the reverse of the
      // order in kVga.
      uint8_t* q = m_info.data() + kHeader + 4 * i;
      if (bitCount == 8) {
        // Dithered 8-bit pixels are palette indices, so the table has to give each index the
        // colour that the graphics module assigns to it; otherwise CreateDIBitmap would match the
        // pixels to other colours.
        const COLORREF c = graphics::PaletteIndexToColor(uint16_t(i));
        q[0] = GetBValue(c);
        q[1] = GetGValue(c);
        q[2] = GetRValue(c);
      } else {
        q[0] = kVga[i][2];
        q[1] = kVga[i][1];
        q[2] = kVga[i][0];
      }
    }
  }
  bool Ok() const { return m_ok; }
  // Pixel x of stored row (from the bottom).
  void Set(int32_t x, int32_t storedRow, uint8_t index) {
    uint8_t* row = m_bits.data() + m_stride * size_t(storedRow);
    if (m_bitCount == 8) {
      row[x] = index;
    } else {
      uint8_t& b = row[x / 2];
      // Two pixels share a byte, the even one in the high half. The other half is kept, so pixels
      // can be set in any order, but index must be below 16 or it would spill into the neighbour.
      b = (x & 1) ? uint8_t((b & 0xF0) | index) : uint8_t((b & 0x0F) | (index << 4));
    }
  }
  HBITMAP Make(HDC hdc) const {
    return CreateDIBitmap(hdc, &m_header, CBM_INIT, m_bits.data(),
                          reinterpret_cast<const BITMAPINFO*>(m_info.data()), DIB_RGB_COLORS);
  }

 private:
  uint16_t m_bitCount;
  BITMAPINFOHEADER m_header{};
  size_t m_stride = 0;
  bool m_ok = false;
  std::vector<uint8_t> m_info;
  std::vector<uint8_t> m_bits;
};

bool UsableLayout(const PackedDibLayout& layout, uint16_t bitCount) {
  return layout.valid && layout.header.biBitCount == bitCount &&
         layout.header.biCompression == BI_RGB;
}

// Runs pixel(r, g, b, x, y) -> index over every pixel of the source DIB into a target of
// targetBits; x and y are the pixel's place from the top left, shifted by the origin.
template <class Pixel>
HBITMAP DitherRows(const uint8_t* packed, const PackedDibLayout& layout, HDC hdc,
                   DitherOrigin origin, uint16_t targetBits, Pixel&& pixel) {
  const int32_t w = layout.header.biWidth, h = layout.header.biHeight;
  const uint16_t sourceBits = layout.header.biBitCount;
  CDitherTarget target(w, h, targetBits);
  if (!target.Ok()) return 0;
  const size_t stride = size_t((int64_t(sourceBits) * w + 31) / 32 * 4);
  const uint8_t* table = packed + layout.tableOffset;
  const uint8_t* bits = packed + layout.bitsOffset;
  for (int32_t stored = 0; stored < h; ++stored) {
    const uint8_t* row = bits + stride * size_t(stored);
    // DIB rows are stored from the bottom up. Counting y from the top ties the pattern to the top
    // left corner: in a picture 10 high, stored row 0 is y 9 before the origin is added.
    const int32_t y = h - 1 - stored + origin.y;
    for (int32_t x = 0; x < w; ++x) {
      uint8_t r, g, b;
      if (sourceBits == 24) {
        b = row[3 * x];
        g = row[3 * x + 1];
        r = row[3 * x + 2];
      } else {
        const uint8_t index = row[x];
        // A pixel may hold an index past the colours the table has; reading on would take pixel
        // data or memory beyond it as a colour, so such a pixel is black.
        if (index < layout.colorCount) {
          b = table[4 * index];
          g = table[4 * index + 1];
          r = table[4 * index + 2];
        } else {
          r = g = b = 0;
        }
      }
      target.Set(x, stored, pixel(r, g, b, x + origin.x, y));
    }
  }
  return target.Make(hdc);
}

using Ditherer = HBITMAP (*)(const uint8_t*, const PackedDibLayout&, HDC, DitherOrigin);

// Works out the layout once, checked against the size of the block, before any ditherer follows
// its offsets. The ditherer itself still tests that the bit count is the one it handles.
HBITMAP DitherChecked(const uint8_t* packed, size_t size, HDC hdc, DitherOrigin origin,
                      Ditherer ditherer) {
  if (!packed || !hdc) return 0;
  const PackedDibLayout layout = CheckPackedDib(packed, size);
  if (!layout.valid) return 0;
  return ditherer(packed, layout, hdc, origin);
}

}  // namespace

int32_t DeviceColorDepth(HDC hdc) {
  DeviceInfo info;
  if (!GetDeviceInfo(hdc, info)) return 0;
  // Planar devices spread a pixel over several planes: 1 bit in each of 4 planes is a depth of 4,
  // the same as 4 bits in one plane. The 0 of a failed query matches no dithering case.
  return info.bitsPerPixel * info.planes;
}

HBITMAP OrderedDither24To8(const uint8_t* packed, const PackedDibLayout& layout, HDC hdc,
                           DitherOrigin origin) {
  if (!packed || !hdc || !UsableLayout(layout, 24)) return 0;
  return DitherRows(packed, layout, hdc, origin, 8,
                    [](uint8_t r, uint8_t g, uint8_t b, int32_t x, int32_t y) {
                      return graphics::DitherPixelIndex(RGB(r, g, b), x, y);
                    });
}

HBITMAP OrderedDither24To4(const uint8_t* packed, const PackedDibLayout& layout, HDC hdc,
                           DitherOrigin origin) {
  if (!packed || !hdc || !UsableLayout(layout, 24)) return 0;
  return DitherRows(packed, layout, hdc, origin, 4,
                    [](uint8_t r, uint8_t g, uint8_t b, int32_t x, int32_t y) {
                      return Dither4(r, g, b, Threshold(x, y));
                    });
}

HBITMAP OrderedDither8To4(const uint8_t* packed, const PackedDibLayout& layout, HDC hdc,
                          DitherOrigin origin) {
  if (!packed || !hdc || !UsableLayout(layout, 8)) return 0;
  return DitherRows(packed, layout, hdc, origin, 4,
                    [](uint8_t r, uint8_t g, uint8_t b, int32_t x, int32_t y) {
                      return Dither4(r, g, b, Threshold(x, y));
                    });
}

HBITMAP DitherDib24To8(const uint8_t* packed, size_t size, HDC hdc, DitherOrigin origin) {
  return DitherChecked(packed, size, hdc, origin, &OrderedDither24To8);
}

HBITMAP DitherDib24To4(const uint8_t* packed, size_t size, HDC hdc, DitherOrigin origin) {
  return DitherChecked(packed, size, hdc, origin, &OrderedDither24To4);
}

HBITMAP DitherDib8To4(const uint8_t* packed, size_t size, HDC hdc, DitherOrigin origin) {
  return DitherChecked(packed, size, hdc, origin, &OrderedDither8To4);
}

// Picks the ditherer from the bit count of the source and the depth of the device. A 0 also covers
// pairs that need no dithering, such as 24 bits on a 24-bit device, so it is not by itself an
// error.
HBITMAP DitherDibForDevice(const uint8_t* packed, size_t size, HDC hdc, DitherOrigin origin) {
  // The size is tested first because the header is read below before the full layout check has
  // run.
  if (!packed || !hdc || size < foundation::kBitmapInfoHeaderSize) return 0;
  const BITMAPINFOHEADER h = foundation::ReadBitmapInfoHeader(packed);
  const int32_t depth = DeviceColorDepth(hdc);
  if (h.biBitCount == 24 && depth == 8) return DitherDib24To8(packed, size, hdc, origin);
  if (h.biBitCount == 24 && depth == 4) return DitherDib24To4(packed, size, hdc, origin);
  if (h.biBitCount == 8 && depth == 4) return DitherDib8To4(packed, size, hdc, origin);
  return 0;
}

// The block stays the caller's and its contents are only read, so it can be used again after the
// call.
HBITMAP CreateDeviceBitmapFromDib(HGLOBAL block, HDC hdc, DitherOrigin origin, bool dither) {
  if (!block || !hdc) return 0;
  const size_t size = GlobalSize(block);
  const auto* p = static_cast<const uint8_t*>(GlobalLock(block));
  if (!p) return 0;
  HBITMAP bitmap = dither ? DitherDibForDevice(p, size, hdc, origin) : 0;
  // Reached when dithering was not wanted, did not apply or failed; GDI then does its own colour
  // matching. Here the packed block itself serves as the BITMAPINFO, as its colour table follows
  // the header.
  if (!bitmap) {
    const PackedDibLayout layout = CheckPackedDib(p, size);
    if (layout.valid) {
      bitmap = CreateDIBitmap(hdc, &layout.header, CBM_INIT, p + layout.bitsOffset,
                              reinterpret_cast<const BITMAPINFO*>(p), DIB_RGB_COLORS);
    }
  }
  GlobalUnlock(block);
  return bitmap;
}

std::unique_ptr<graphics::BitmapRef> DibImageToBitmapRef(const DibImage& dib, HDC hdc,
                                                         bool dither) {
  if (!hdc) return nullptr;
  HGLOBAL packed = PackBitmapAsDib(false, dib);
  if (!packed) return nullptr;
  HBITMAP bitmap = CreateDeviceBitmapFromDib(packed, hdc, {}, dither);
  // CreateDIBitmap has copied the pixels into the bitmap, so the packed block is no longer needed
  // whether or not a bitmap was made.
  GlobalFree(packed);
  if (!bitmap) return nullptr;
  std::unique_ptr<graphics::BitmapRef> wrapper = foundation::TryNew<graphics::BitmapRef>();
  if (!wrapper) {
    // Nothing else holds the bitmap's handle yet, so without this it would leak when the wrapper
    // cannot be allocated.
    DeleteObject(bitmap);
    return nullptr;
  }
  graphics::InitBitmapRef(bitmap, 1, *wrapper);
  return wrapper;
}

// Screen bitmaps

namespace {

// The threshold test shared by the three converters: v between lo and hi (lo < hi) goes up
// to hi when t is below its share of the step.
uint8_t Step(int32_t v, int32_t lo, int32_t hi, uint8_t t) {
  // With v 100 between 0 and 128 the share is 50, so thresholds 0 to 49 give 128 and the rest 0. A
  // v equal to lo has share 0 and stays lo at every threshold. lo and hi must differ, as their
  // distance is the divisor.
  return uint8_t(t < (v - lo) * 64 / (hi - lo) ? hi : lo);
}

// A grey of the 16 colours: black, grey 128, grey 192 or white.
uint8_t SixteenColorGrey(int32_t v, uint8_t t) {
  // The ranges meet at the greys that exist on the device, so 128 and 192 come out unchanged and
  // are never speckled.
  if (v < 128) return Step(v, 0, 128, t);
  if (v <= 191) return Step(v, 128, 192, t);
  return Step(v, 192, 255, t);
}

// A channel of a colour of the 16: full or nothing.
bool SixteenColorChannel(int32_t c, uint8_t t) {
  // Dividing by 255 makes a full channel 64 and an empty one 0, so neither needs a case of its
  // own; 128 gives 32.
  return t < c * 64 / 255;
}

// The first ten of the 16 colours as a DIB colour table (blue, green, red, 0); bit 0 of an
// index below 8 is red, bit 1 green, bit 2 blue.
constexpr uint8_t kSixteenColorTable[10][4] = {
    {0, 0, 0, 0},     {0, 0, 255, 0},   {0, 255, 0, 0},     {0, 255, 255, 0},   {255, 0, 0, 0},
    {255, 0, 255, 0}, {255, 255, 0, 0}, {255, 255, 255, 0}, {128, 128, 128, 0}, {192, 192, 192, 0}};

size_t RowStride(int32_t width, uint16_t bits) {
  // For 24 bits and a width of 3 this is 72 bits, padded to 96: 12 bytes, the last 3 of them
  // unused.
  return size_t((int64_t(bits) * width + 31) / 32 * 4);
}

BITMAPINFOHEADER ScreenHeader(const PackedDibLayout& layout, uint16_t bits, uint32_t colors) {
  BITMAPINFOHEADER h{};
  h.biSize = foundation::kBitmapInfoHeaderSize;
  h.biWidth = layout.header.biWidth;
  h.biHeight = layout.header.biHeight;
  h.biPlanes = 1;
  h.biBitCount = bits;
  h.biCompression = BI_RGB;
  h.biSizeImage = uint32_t(RowStride(h.biWidth, bits) * size_t(h.biHeight));
  h.biClrUsed = colors;
  return h;
}

// Stricter than UsableLayout: width and height must be positive, because the converters loop over
// them and ScreenHeader multiplies them into an unsigned image size. A top-down DIB, which has a
// negative height, is refused.
bool ScreenLayout(const uint8_t* packed, const PackedDibLayout& layout, HDC hdc, uint16_t bits) {
  return packed && hdc && layout.valid && layout.header.biBitCount == bits &&
         layout.header.biCompression == BI_RGB && layout.header.biWidth > 0 &&
         layout.header.biHeight > 0;
}

}  // namespace

uint8_t ScreenDitherThreshold(int32_t x, int32_t y, DitherOrigin origin) {
  // Here x selects the row of the matrix and y the column, unlike Threshold. The converters below
  // pass y as the stored row, counted from the bottom of the picture.
  return graphics::kOrderedDitherMatrix[((x + origin.x) & 7) * 8 + ((y + origin.y) & 7)];
}

HBITMAP DitherToCubePalette(uint8_t* packed, const PackedDibLayout& layout, HDC hdc,
                            DitherOrigin origin) {
  if (!ScreenLayout(packed, layout, hdc, 24)) return 0;
  const int32_t w = layout.header.biWidth, h = layout.header.biHeight;
  // With a width of 5 an input row has 16 bytes and an output row 8, so row 1 is read at offset 16
  // and written at offset 8.
  const size_t in = RowStride(w, 24), out = RowStride(w, 8);
  uint8_t* bits = packed + layout.bitsOffset;
  const auto& levels = graphics::kEngineCubeLevels;
  const auto& greys = graphics::kEngineGreySteps;
  // Each output row is no longer than its input row and starts no later, so the rows are
  // written over the input from its start as they are read.
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* src = bits + in * size_t(y);
    uint8_t* dst = bits + out * size_t(y);
    for (int32_t x = 0; x < w; ++x) {
      // All three channels are read before dst[x] is written; in row 0 source and target start at
      // the same byte, and pixel 0 would otherwise overwrite its own blue.
      const uint8_t b = src[3 * x], g = src[3 * x + 1], r = src[3 * x + 2];
      const uint8_t t = ScreenDitherThreshold(x, y, origin);
      uint8_t index;
      if (r == g && g == b) {
        int k = 0;
        while (k < 24 && greys[k + 1] < r) ++k;
        // Step returns a grey value, while the entry table needs its position. Comparing with the
        // lower end turns the value back into k or k + 1, which works because neighbouring steps
        // differ.
        const int step = Step(r, greys[k], greys[k + 1], t) == greys[k] ? k : k + 1;
        index = graphics::kEngineGreyEntries[step];
      } else {
        const auto level = [&](uint8_t c) {
          int i = 0;
          while (i < 4 && levels[i + 1] < c) ++i;
          return Step(c, levels[i], levels[i + 1], t) == levels[i] ? i : i + 1;
        };
        // Each channel has a level from 0 to 5, and the three form a base 6 number from 0 to 215.
        // Red 5, green 0 and blue 2 give 180 + 0 + 2 = 182.
        index = uint8_t(36 * level(r) + 6 * level(g) + level(b));
      }
      dst[x] = index;
    }
    // Padding bytes still hold old 24-bit data from the input, so they are cleared.
    for (size_t pad = size_t(w); pad < out; ++pad) dst[pad] = 0;
  }
  struct {
    BITMAPINFOHEADER header;
    uint16_t indices[256];
  } info{ScreenHeader(layout, 8, 256), {}};
  // With DIB_PAL_COLORS the table holds 16-bit indices into the palette selected in hdc instead of
  // colours. The identity table makes pixel value n mean entry n of that palette, so the right
  // palette must be in hdc before the call.
  for (uint16_t i = 0; i < 256; ++i) info.indices[i] = i;
  return CreateDIBitmap(hdc, &info.header, CBM_INIT, bits, reinterpret_cast<BITMAPINFO*>(&info),
                        DIB_PAL_COLORS);
}

// The pixels stay 24 bits wide and are only snapped to colours of the 16, in place. CreateDIBitmap
// then finds an exact match for each one and no index table is needed.
HBITMAP DitherToSixteenColors(uint8_t* packed, const PackedDibLayout& layout, HDC hdc,
                              DitherOrigin origin) {
  if (!ScreenLayout(packed, layout, hdc, 24)) return 0;
  const int32_t w = layout.header.biWidth, h = layout.header.biHeight;
  const size_t stride = RowStride(w, 24);
  uint8_t* bits = packed + layout.bitsOffset;
  for (int32_t y = 0; y < h; ++y) {
    uint8_t* p = bits + stride * size_t(y);
    for (int32_t x = 0; x < w; ++x, p += 3) {
      const uint8_t t = ScreenDitherThreshold(x, y, origin);
      if (p[0] == p[1] && p[1] == p[2]) {
        // The three bytes are equal, so one result serves for all of them and the pixel stays a
        // neutral grey.
        p[0] = p[1] = p[2] = SixteenColorGrey(p[0], t);
      } else {
        for (int c = 0; c < 3; ++c) p[c] = SixteenColorChannel(p[c], t) ? 255 : 0;
      }
    }
  }
  const BITMAPINFOHEADER header = ScreenHeader(layout, 24, 0);
  // A 24-bit DIB without a colour table needs nothing after its header, so the header alone can
  // stand for the BITMAPINFO.
  return CreateDIBitmap(hdc, &header, CBM_INIT, bits, reinterpret_cast<const BITMAPINFO*>(&header),
                        DIB_RGB_COLORS);
}

HBITMAP DitherIndexedToSixteenColors(uint8_t* packed, const PackedDibLayout& layout, HDC hdc,
                                     DitherOrigin origin) {
  if (!ScreenLayout(packed, layout, hdc, 8)) return 0;
  const int32_t w = layout.header.biWidth, h = layout.header.biHeight;
  const size_t stride = RowStride(w, 8);
  const uint8_t* table = packed + layout.tableOffset;
  uint8_t* bits = packed + layout.bitsOffset;
  for (int32_t y = 0; y < h; ++y) {
    uint8_t* p = bits + stride * size_t(y);
    for (int32_t x = 0; x < w; ++x) {
      // An index past the stored table has no colour of its own: it shows black.
      uint8_t b = 0, g = 0, r = 0;
      // The index is looked up before p[x] is overwritten with the new one; the source table lies
      // outside the pixels and stays valid for the whole loop.
      if (p[x] < layout.colorCount) {
        b = table[4 * p[x]];
        g = table[4 * p[x] + 1];
        r = table[4 * p[x] + 2];
      }
      const uint8_t t = ScreenDitherThreshold(x, y, origin);
      if (r == g && g == b) {
        const uint8_t v = SixteenColorGrey(r, t);
        // v is one of 0, 128, 192 and 255, which sit at 0, 8, 9 and 7 in kSixteenColorTable.
        p[x] = v < 128 ? 0 : v < 192 ? 8 : v < 255 ? 9 : 7;
      } else {
        // Blue counts 4, green 2 and red 1, as in the table: blue and red on give 5, whose entry
        // is magenta.
        p[x] = uint8_t(4 * SixteenColorChannel(b, t) + 2 * SixteenColorChannel(g, t) +
                       SixteenColorChannel(r, t));
      }
    }
  }
  // The DIB's own table may hold fewer than ten entries, so the bitmap is made over a header
  // of its own rather than over the table in place.
  struct {
    BITMAPINFOHEADER header;
    uint8_t colors[10][4];
  } info{ScreenHeader(layout, 8, 10), {}};
  std::memcpy(info.colors, kSixteenColorTable, sizeof info.colors);
  return CreateDIBitmap(hdc, &info.header, CBM_INIT, bits, reinterpret_cast<BITMAPINFO*>(&info),
                        DIB_RGB_COLORS);
}

HBITMAP MakeDisplayBitmapPacked(uint8_t* packed, size_t size, HDC hdc, DitherOrigin origin) {
  if (!packed || !hdc) return 0;
  const PackedDibLayout layout = CheckPackedDib(packed, size);
  // The shorter core header is refused as well, since its colour table has three bytes a colour
  // while the converters step through it by four.
  if (!layout.valid || layout.header.biSize < foundation::kBitmapInfoHeaderSize) return 0;
  const uint16_t bits = layout.header.biBitCount;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24) return 0;
  const int32_t depth = DeviceColorDepth(hdc);
  if (bits == 24 && depth == 8) return DitherToCubePalette(packed, layout, hdc, origin);
  if (bits == 24 && depth == 4) return DitherToSixteenColors(packed, layout, hdc, origin);
  if (bits == 8 && depth == 4) return DitherIndexedToSixteenColors(packed, layout, hdc, origin);
  // Depths 1 and 4 pass the test above but have no converter, so they end here with the pixels
  // untouched, as does any other pair without a case.
  return 0;
}

HBITMAP MakeDisplayBitmap(uint8_t* packed, size_t size, HDC hdc) {
  return MakeDisplayBitmapPacked(packed, size, hdc, {});
}

// Works on a freshly packed copy, because the converters overwrite their input; dib itself is not
// changed.
std::unique_ptr<graphics::BitmapRef> MakeScreenBitmapRef(const DibImage& dib, HDC hdc,
                                                         bool dither) {
  if (!hdc) return nullptr;
  HGLOBAL packed = PackBitmapAsDib(false, dib);
  if (!packed) return nullptr;
  HBITMAP bitmap = 0;
  if (dither) {
    if (auto* p = static_cast<uint8_t*>(GlobalLock(packed))) {
      bitmap = MakeDisplayBitmap(p, GlobalSize(packed), hdc);
      // Unlocked before the fallback below, which takes a lock of its own and releases it.
      GlobalUnlock(packed);
    }
  }
  // The packed copy was overwritten only when a screen bitmap came of it; without one the
  // image's own bitmap is made from the untouched copy.
  if (!bitmap) bitmap = CreateDeviceBitmapFromDib(packed, hdc, {}, false);
  GlobalFree(packed);
  if (!bitmap) return nullptr;
  std::unique_ptr<graphics::BitmapRef> wrapper = foundation::TryNew<graphics::BitmapRef>();
  if (!wrapper) {
    DeleteObject(bitmap);
    return nullptr;
  }
  graphics::InitBitmapRef(bitmap, 1, *wrapper);
  return wrapper;
}

// Returns 1 on success and 0 on failure. The target is assigned as the last step, so after a
// failure it still has its former image.
int16_t SetScreenImage(graphics::ImageRef& target, const graphics::ImageRef& image) {
  CScreenDC screen;
  if (!screen.Get()) return 0;
  // Owns the DIB only when the image had to be converted; dib merely points at it or at the
  // image's own data, so converted must live until the bitmap has been made.
  std::unique_ptr<DibImage> converted;
  const DibImage* dib = nullptr;
  if (image.kind == graphics::IMAGEKIND_DIB && image.image) {
    dib = static_cast<const DibImage*>(image.image.get());
  } else {
    converted = ImageRefToDibImage(image);
    dib = converted.get();
  }
  if (!dib) return 0;
  // A context on the screen DC puts the engine palette in it, which the cube's palette
  // indices of the screen bitmap refer to.
  graphics::CRenderContext ctx;
  if (!ctx.InitFromDC(screen.Get())) return 0;
  std::unique_ptr<graphics::BitmapRef> wrapper = MakeScreenBitmapRef(*dib, screen.Get(), true);
  ctx.CloseDC();
  if (!wrapper) return 0;
  graphics::ImageRef made = graphics::CreateBitmapImageRef(*wrapper, true);
  // Called before the result is tested, so the wrapper is released whether or not an image was
  // made from it.
  graphics::DeleteBitmapRef(*wrapper);
  if (!made.image) return 0;
  target = std::move(made);
  return 1;
}

// Puts the larger count first in an ascending sort: counts 3 and 10 compare as 1, so the colour
// used 10 times precedes the one used 3 times. Equal counts tie.
int16_t CompareColorUsage(const ColorUsage& a, const ColorUsage& b) {
  if (a.count < b.count) return 1;
  if (a.count > b.count) return -1;
  return 0;
}

int16_t PhotoCdCallback(uint16_t a, uint16_t, uint16_t, uint16_t, uint16_t, uint16_t, uint16_t) {
  // Only the low byte of the first argument decides: 0x0141 gives 0 and 0x0142 gives 1.
  return (a & 0xFF) == 'A' ? 0 : 1;
}

}  // namespace imaging
