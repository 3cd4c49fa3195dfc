/*
 * Builds, edits, draws and converts device-independent bitmaps held as a colour table and one
 * block of bottom-up rows. Packed bytes are checked in DibImageFromPackedDib and then go through
 * InitDibImage, which sizes the table and the rows; built-in patterns enter the same way. Most
 * class methods forward to free functions, and the pixel operations on an image ask HasRows before
 * they compute a row address. Output goes to a DC with a header from MakeDibInfo, into a global
 * block from PackBitmapAsDib, or into a GDI bitmap filled from such a block. Rectangles to fill or
 * invert include their right and bottom edges; those for drawing exclude them.
 */
#include "imaging/dibimage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "foundation/alloc.h"
#include "foundation/winrecords.h"
#include "graphics/dcstate.h"
#include "graphics/devicecaps.h"
#include "graphics/engine.h"
#include "imaging/pixelroutines.h"
#include "win/kernel.h"

namespace imaging {

using geometry::BoundsL;
using geometry::PointL;
using graphics::ColorSpec;

namespace {

// Images the program handles: GDI takes no more than 32767 pixels a side.
constexpr int64_t kMaxSide = 32767;
// No image's rows take more than this (the largest GDI draws).
constexpr int64_t kMaxRowBytes = int64_t(1) << 28;

COLORREF RefOf(const ColorSpec& c) {
  return graphics::ColorToCOLORREF(c);
}

ColorSpec Rgb(uint8_t r, uint8_t g, uint8_t b) {
  return graphics::MakeRgbColor(r, g, b);
}

// The division drops the remainder, so a very dark colour can come out as 0: RGB(0, 0, 9) gives 99
// / 100 = 0, while RGB(1, 1, 1) gives 1. One-bit writes clear the pixel at 0 and set it at
// anything else.
uint32_t Grey(COLORREF c) {
  return (30u * GetRValue(c) + 59u * GetGValue(c) + 11u * GetBValue(c)) / 100u;
}

uint16_t TableSizeOf(uint16_t bitCount) {
  return bitCount == 1 ? 2 : bitCount == 4 ? 16 : bitCount == 8 ? 256 : 0;
}

// Rounds the row's bits up to whole 32-bit units: 10 pixels of 24 bits are 240 bits, (240 + 31) /
// 32 = 8 units, 32 bytes. The parameters are 64-bit so that the product cannot overflow for a
// 32-bit width.
int64_t StrideOf(int64_t width, int64_t bitCount) {
  return (bitCount * width + 31) / 32 * 4;
}

// The leftmost pixel of a byte is its high bit. kLeftMask[i] keeps pixels i to 7 and kRightMask[i]
// keeps pixels 0 to i, for the partly covered bytes at the ends of a run.
const uint8_t kLeftMask[8] = {0xFF, 0x7F, 0x3F, 0x1F, 0x0F, 0x07, 0x03, 0x01};
const uint8_t kRightMask[8] = {0x80, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC, 0xFE, 0xFF};

// A colour-table entry: blue, green, red and a reserved zero.
void PutQuad(uint8_t* q, COLORREF c) {
  q[0] = GetBValue(c);
  q[1] = GetGValue(c);
  q[2] = GetRValue(c);
  q[3] = 0;
}

}  // namespace

std::vector<uint8_t> MakeDibInfo(const DibImage& dib, int32_t rows) {
  std::vector<uint8_t> info;
  const size_t n = dib.colors.size();
  constexpr uint32_t kHeader = foundation::kBitmapInfoHeaderSize;
  // One entry is reserved even without a colour table, because the block is later passed as a
  // BITMAPINFO, which declares one.
  if (!foundation::TryResize(info, kHeader + 4 * std::max<size_t>(n, 1))) return info;
  BITMAPINFOHEADER h{};
  h.biSize = kHeader;
  h.biWidth = dib.width;
  h.biHeight = rows;
  h.biPlanes = 1;
  h.biBitCount = dib.bitCount;
  h.biCompression = dib.compression;
  // An uncompressed size follows the rows asked for, so the header of a band states the band's
  // bytes. A compressed stream has no fixed bytes per row and keeps its stated size.
  h.biSizeImage = dib.compression ? dib.imageSize : uint32_t(dib.Stride() * rows);
  h.biXPelsPerMeter = dib.xPelsPerMetre;
  h.biYPelsPerMeter = dib.yPelsPerMetre;
  h.biClrUsed = dib.colorsUsed;
  h.biClrImportant = dib.colorsImportant;
  foundation::WriteBitmapInfoHeader(h, info.data());
  for (size_t i = 0; i < n; ++i) PutQuad(info.data() + kHeader + 4 * i, RefOf(dib.colors[i]));
  return info;
}

std::vector<uint8_t> MakeDibInfo(const DibImage& dib) {
  return MakeDibInfo(dib, dib.height);
}

// A stride of 1000 gives bands of 32 rows. A row longer than 32768 bytes divides to 0, and the
// lower limit of 1 keeps the loop in DrawDibImage advancing.
int32_t RowsPerDibBand(int64_t rowBytes) {
  return rowBytes <= 0 ? 1 : int32_t(std::max<int64_t>(1, 32768 / rowBytes));
}

uint16_t GetColorTableSize(const DibImage& dib) {
  return TableSizeOf(dib.bitCount);
}

int64_t DibImage::Stride() const {
  if (width <= 0 || height <= 0 || bitCount == 0) return 0;
  return StrideOf(width, bitCount);
}

// A stated image size wins even for an uncompressed image, so the result can differ from stride x
// height. Code that reads every line has to compare the two, as BitmapRefFromDib does.
int64_t DibImage::RowBytes() const {
  return imageSize ? int64_t(imageSize) : Stride() * height;
}

// Measures the bytes really held, not imageSize. With a stride of 8 and a height of 3, 23 bytes
// give 23 / 3 = 7 and fail, while 24 pass. The height is known to be positive before it divides.
// Images of 16 and 32 bits can be held and packed but fail here, so the pixel operations and
// uncompressed drawing refuse them.
bool DibImage::HasRows() const {
  if (compression != 0 || width <= 0 || height <= 0) return false;
  if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24) return false;
  // Divided rather than multiplied: a stride and height from a file may pass 64 bits together.
  return Stride() <= int64_t(bits.size()) / height;
}

// With move, source and target must be different objects, since the source is reset after its
// contents are handed over.
bool CopyDibImageData(DibImage& source, bool move, DibImage& target) {
  target.width = source.width;
  target.height = source.height;
  target.bitCount = source.bitCount;
  target.compression = source.compression;
  target.imageSize = source.imageSize;
  target.xPelsPerMetre = source.xPelsPerMetre;
  target.yPelsPerMetre = source.yPelsPerMetre;
  target.colorsUsed = source.colorsUsed;
  target.colorsImportant = source.colorsImportant;
  if (move) {
    target.colors = std::move(source.colors);
    target.bits = std::move(source.bits);
    // Moving the vectors leaves the value fields set; the reset clears them too, so the source
    // does not keep a size without rows.
    source = DibImage();
    return true;
  }
  if (!foundation::TryAssign(target.colors, source.colors) ||
      !foundation::TryAssign(target.bits, source.bits)) {
    // The value fields are already copied at this point. With no bits HasRows is false, so the
    // pixel operations do not touch memory through the half-made target.
    target.colors.clear();
    target.bits.clear();
    return false;
  }
  return true;
}

std::unique_ptr<graphics::CImageObject> DibImage::Clone() const {
  std::unique_ptr<DibImage> copy = foundation::TryNew<DibImage>();
  // A copy leaves its source as it was.
  if (!copy || !CopyDibImageData(const_cast<DibImage&>(*this), false, *copy)) return nullptr;
  return copy;
}

bool DibImagesEqual(const DibImage& a, const DibImage& o) {
  if (a.width != o.width || a.height != o.height || a.bitCount != o.bitCount ||
      a.compression != o.compression || a.imageSize != o.imageSize ||
      a.xPelsPerMetre != o.xPelsPerMetre || a.yPelsPerMetre != o.yPelsPerMetre ||
      a.colorsUsed != o.colorsUsed || a.colorsImportant != o.colorsImportant ||
      a.colors.size() != o.colors.size()) {
    return false;
  }
  // The table sizes were compared above, so i is valid in both. The bits come last, being the
  // longest comparison for most images.
  for (size_t i = 0; i < a.colors.size(); ++i)
    if (!graphics::EqualColorSpecs(a.colors[i], o.colors[i])) return false;
  return a.bits == o.bits;
}

bool DibImage::Equals(const graphics::CImageObject& other) const {
  // The cast is unchecked: the caller must have made sure that the other object is a DibImage too,
  // for example by its Kind.
  return DibImagesEqual(*this, static_cast<const DibImage&>(other));
}

ColorSpec GetDibPixel(PointL p, const DibImage& dib) {
  // The bounds are tested before the rows, so a point outside reads white even in an image without
  // rows. In an empty image, of width 0, every point is outside.
  if (p.x < 0 || p.y < 0 || p.x >= dib.width || p.y >= dib.height) return Rgb(255, 255, 255);
  if (!dib.HasRows()) return ColorSpec{};
  // The bottom line is stored first: with a height of 10, y = 0 is stored row 9 and y = 9 is
  // stored row 0.
  const uint8_t* row = dib.bits.data() + size_t(dib.Stride()) * size_t(dib.height - 1 - p.y);
  const std::vector<ColorSpec>& colors = dib.colors;
  switch (dib.bitCount) {
    case 24: {
      const uint8_t* px = row + 3 * size_t(p.x);
      return Rgb(px[2], px[1], px[0]);
    }
    case 8:
      // An index past the end of the table gives the default colour instead of reading outside the
      // vector.
      return row[p.x] < colors.size() ? colors[row[p.x]] : ColorSpec{};
    case 4: {
      // Two pixels share a byte, the left one (even x) in the high nibble.
      const uint8_t v = (p.x & 1) ? (row[p.x >> 1] & 0x0F) : (row[p.x >> 1] >> 4);
      return v < colors.size() ? colors[v] : ColorSpec{};
    }
    default:
      // The colour table is not consulted for one bit.
      return (row[p.x >> 3] & (0x80 >> (p.x & 7))) ? Rgb(255, 255, 255) : Rgb(0, 0, 0);
  }
}

namespace {

// The colour table's entry nearest to the colour, found in the table as a colour list.
uint8_t NearestEntry(const std::vector<ColorSpec>& table, COLORREF color) {
  // The table is converted to COLORREFs on every call, so loops over many pixels should search
  // once and reuse the index, as FillDibRect does. At most 256 entries are offered, as many as an
  // 8-bit index can name.
  uint32_t list[256];
  const uint16_t count = uint16_t(std::min<size_t>(table.size(), 256));
  for (uint16_t i = 0; i < count; ++i) list[i] = RefOf(table[i]);
  return uint8_t(FindNearestColorEntry(color, list, count));
}

// The rectangle clamped to the image; false when nothing of it is left.
bool ClampToDib(const BoundsL& rect, const DibImage& dib, BoundsL& clamped) {
  // The edges are inclusive, hence the limits of width - 1 and height - 1. A rectangle wholly
  // outside ends with crossed edges: on a width of 10, left 12 and right 15 become 12 and 9, and
  // the test below refuses them.
  clamped = {std::max(rect.left, 0), std::max(rect.top, 0), std::min(rect.right, dib.width - 1),
             std::min(rect.bottom, dib.height - 1)};
  return clamped.top <= clamped.bottom && clamped.left <= clamped.right;
}

// The mask of the pixels left..right that byte i of a one-bit row holds.
uint8_t MonoByteMask(int32_t i, int32_t left, int32_t right) {
  // Both masks apply when the run starts and ends in the same byte: pixels 2 to 5 give 0x3F & 0xFC
  // = 0x3C.
  uint8_t mask = 0xFF;
  if (i == left >> 3) mask &= kLeftMask[left & 7];
  if (i == right >> 3) mask &= kRightMask[right & 7];
  return mask;
}

}  // namespace

void SetDibPixel(PointL p, const ColorSpec& color, DibImage& dib) {
  if (p.x < 0 || p.y < 0 || p.x >= dib.width || p.y >= dib.height || !dib.HasRows()) return;
  uint8_t* row = dib.bits.data() + size_t(dib.Stride()) * size_t(dib.height - 1 - p.y);
  const COLORREF c = RefOf(color);
  switch (dib.bitCount) {
    case 24: {
      uint8_t* px = row + 3 * size_t(p.x);
      px[0] = GetBValue(c);
      px[1] = GetGValue(c);
      px[2] = GetRValue(c);
      break;
    }
    case 8:
      row[p.x] = NearestEntry(dib.colors, c);
      break;
    case 4: {
      const uint8_t v = NearestEntry(dib.colors, c) & 0x0F;
      uint8_t& b = row[p.x >> 1];
      // Only the pixel's own nibble is replaced; the other belongs to its neighbour.
      b = (p.x & 1) ? uint8_t((b & 0xF0) | v) : uint8_t((b & 0x0F) | (v << 4));
      break;
    }
    default: {
      const uint8_t bit = uint8_t(0x80 >> (p.x & 7));
      // The bit follows the grey level alone, matching GetDibPixel, which reads one-bit pixels
      // without the colour table.
      row[p.x >> 3] = Grey(c) ? uint8_t(row[p.x >> 3] | bit) : uint8_t(row[p.x >> 3] & ~bit);
      break;
    }
  }
}

void FillMonoRect(const BoundsL& rect, uint32_t grey, size_t stride, int32_t height,
                  uint8_t* bits) {
  if (rect.left < 0 || rect.top < 0 || rect.left > rect.right || rect.bottom >= height) return;
  const int32_t first = rect.left >> 3, last = rect.right >> 3;
  // The width is not passed in, so the stride is what keeps the last byte inside its row.
  if (size_t(last) >= stride) return;
  for (int32_t y = rect.top; y <= rect.bottom; ++y) {
    uint8_t* row = bits + stride * size_t(height - 1 - y);
    // Pixels 3 to 20 span bytes 0 to 2: byte 0 is changed under mask 0x1F, byte 2 under 0xF8, and
    // byte 1 is set whole by memset. When first equals last, this one masked write does it all.
    row[first] = grey ? uint8_t(row[first] | MonoByteMask(first, rect.left, rect.right))
                      : uint8_t(row[first] & ~MonoByteMask(first, rect.left, rect.right));
    if (last > first) {
      const uint8_t m = MonoByteMask(last, rect.left, rect.right);
      row[last] = grey ? uint8_t(row[last] | m) : uint8_t(row[last] & ~m);
      std::memset(row + first + 1, grey ? 0xFF : 0x00, size_t(last - first - 1));
    }
  }
}

void FillDibRect(const BoundsL& rect, const ColorSpec& color, DibImage& dib) {
  BoundsL k;
  // From here k lies inside the image, so the row and byte offsets below need no further checks.
  if (!dib.HasRows() || !ClampToDib(rect, dib, k)) return;
  const COLORREF c = RefOf(color);
  const size_t stride = size_t(dib.Stride());
  if (dib.bitCount == 1) {
    FillMonoRect(k, Grey(c), stride, dib.height, dib.bits.data());
    return;
  }
  // One colour search for the whole rectangle.
  const uint8_t index = dib.bitCount <= 8 ? NearestEntry(dib.colors, c) : 0;
  for (int32_t y = k.top; y <= k.bottom; ++y) {
    uint8_t* row = dib.bits.data() + stride * size_t(dib.height - 1 - y);
    switch (dib.bitCount) {
      case 24:
        for (int32_t x = k.left; x <= k.right; ++x) {
          row[3 * x] = GetBValue(c);
          row[3 * x + 1] = GetGValue(c);
          row[3 * x + 2] = GetRValue(c);
        }
        break;
      case 8:
        std::memset(row + k.left, index, size_t(k.right - k.left + 1));
        break;
      default: {
        // Whole bytes take the index twice; an odd left edge keeps its high nibble and an
        // even right edge its low one.
        const uint8_t both = uint8_t((index & 0x0F) * 17);
        // Pixels 3 to 6 show the steps: x = 3 is odd, so the low nibble of byte 1 is written and x
        // becomes 4; end = 6 is even, so the high nibble of byte 3 is written and end becomes 5;
        // memset then fills (5 - 4 + 1) / 2 = 1 byte at byte 2. For a single pixel one edge step
        // writes it and end falls below x, so memset is skipped.
        int32_t x = k.left;
        if (x & 1) {
          row[x >> 1] = uint8_t((row[x >> 1] & 0xF0) | (index & 0x0F));
          ++x;
        }
        int32_t end = k.right;
        if (!(end & 1)) {
          row[end >> 1] = uint8_t((row[end >> 1] & 0x0F) | ((index & 0x0F) << 4));
          --end;
        }
        if (end > x) std::memset(row + (x >> 1), both, size_t((end - x + 1) / 2));
        break;
      }
    }
  }
}

void InvertDibRect(const BoundsL& rect, DibImage& dib) {
  BoundsL k;
  if (!dib.HasRows() || !ClampToDib(rect, dib, k)) return;
  const std::vector<ColorSpec>& colors = dib.colors;
  // Table images map each index to the entry nearest the complement of its colour, the map
  // made once for the rectangle.
  uint8_t map[256] = {};
  // Two entries can share the same nearest complement, so inverting a table image twice need not
  // restore it. Indices past the table's end map to 0, the map's initial value.
  if (dib.bitCount == 4 || dib.bitCount == 8) {
    for (size_t i = 0; i < colors.size() && i < 256; ++i) {
      const COLORREF e = RefOf(colors[i]);
      map[i] =
          NearestEntry(colors, RGB(255 - GetRValue(e), 255 - GetGValue(e), 255 - GetBValue(e)));
    }
  }
  const size_t stride = size_t(dib.Stride());
  for (int32_t y = k.top; y <= k.bottom; ++y) {
    uint8_t* row = dib.bits.data() + stride * size_t(dib.height - 1 - y);
    switch (dib.bitCount) {
      case 24:
        // Runs over bytes, not pixels: pixels 2 to 4 are bytes 6 to 14.
        for (int32_t i = 3 * k.left; i < 3 * (k.right + 1); ++i) row[i] = uint8_t(~row[i]);
        break;
      case 8:
        for (int32_t x = k.left; x <= k.right; ++x) row[x] = map[row[x]];
        break;
      case 4:
        for (int32_t x = k.left; x <= k.right; ++x) {
          uint8_t& v = row[x >> 1];
          v = (x & 1) ? uint8_t((v & 0xF0) | (map[v & 0x0F] & 0x0F))
                      : uint8_t((v & 0x0F) | (map[v >> 4] << 4));
        }
        break;
      default:
        // XOR with the mask flips the covered pixels and leaves the others in the edge bytes as
        // they were; the colour table plays no part.
        for (int32_t i = k.left >> 3; i <= k.right >> 3; ++i)
          row[i] ^= MonoByteMask(i, k.left, k.right);
        break;
    }
  }
}

ColorSpec DibImage::GetPixel(PointL p) const {
  return GetDibPixel(p, *this);
}

ColorSpec DibImage::ShownPixel(PointL p) const {
  // Whatever cannot be answered from a two-entry table falls back to GetPixel, which has its own
  // answers for points outside and for images without rows.
  if (bitCount != 1 || colors.size() < 2 || !HasRows() || p.x < 0 || p.y < 0 || p.x >= width ||
      p.y >= height)
    return GetPixel(p);
  const uint8_t* row = bits.data() + size_t(Stride()) * size_t(height - 1 - p.y);
  return colors[(row[p.x >> 3] & (0x80 >> (p.x & 7))) ? 1 : 0];
}

void DibImage::SetPixel(PointL p, const ColorSpec& color) {
  SetDibPixel(p, color, *this);
}

void DibImage::FillRect(const BoundsL& rect, const ColorSpec& color) {
  FillDibRect(rect, color, *this);
}

void DibImage::InvertRect(const BoundsL& rect) {
  InvertDibRect(rect, *this);
}

int16_t DibImage::Draw(const graphics::ImageOutput& out, const BoundsL& dest, PointL source,
                       DWORD rop) const {
  return DrawDibImage(out, dest, source, rop, *this);
}

int16_t DibImage::Stretch(const graphics::ImageOutput& out, const BoundsL& dest,
                          const BoundsL& source, DWORD rop) const {
  return StretchDibImage(out, dest, source, rop, *this);
}

int16_t DrawDibImage(const graphics::ImageOutput& out, const BoundsL& dest, PointL source, DWORD,
                     const DibImage& dib) {
  if (!dib.HasRows() || !out.hdc) return 0;
  const int32_t width = dib.width, height = dib.height;
  const std::vector<uint8_t>& bits = dib.bits;
  // The part of the image that the destination shows from the source point.
  const int32_t sx = std::max(source.x, 0), sy = std::max(source.y, 0);
  // The right and bottom edges are exclusive here, so the width is right - left. The differences
  // are taken in 64 bits because the edges can be far apart.
  const int64_t w = std::min<int64_t>(int64_t(dest.right) - dest.left, int64_t(width) - sx);
  const int64_t h = std::min<int64_t>(int64_t(dest.bottom) - dest.top, int64_t(height) - sy);
  // Nothing visible counts as success, not as a failed draw.
  if (w <= 0 || h <= 0) return 1;
  const int64_t stride = dib.Stride();
  // Rows are counted from the bottom here. For a height of 100, sy = 10 and h = 50, the visible
  // part is stored rows 40 to 89.
  const int32_t rowsPerBand = RowsPerDibBand(stride);
  // DIB rows, bottom-up, of the visible part.
  const int32_t lo = int32_t(height - sy - h), hi = int32_t(height - sy - 1);
  for (int32_t b0 = lo; b0 <= hi;) {
    const int32_t n = std::min(rowsPerBand, hi - b0 + 1);
    // Each band is presented to GDI as a complete DIB of n rows, with its own header and a pointer
    // to its first row; that is why the source y and the start scan are 0.
    const std::vector<uint8_t> info = MakeDibInfo(dib, n);
    if (info.empty()) return 0;
    // Finds the band's top line on the device. With lo = 40, hi = 89, sy = 10, a height of 100 and
    // 32 rows a band, the first band lands at top + 100 - 40 - 32 - 10 = top + 18, and the second,
    // of 18 rows, at top + 0.
    const int32_t y = int32_t(dest.top + (int64_t(height) - b0 - n - sy));
    if (!SetDIBitsToDevice(out.hdc, dest.left, y, int(w), n, sx, 0, 0, UINT(n),
                           bits.data() + size_t(b0) * size_t(stride),
                           reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS)) {
      // Bands already sent stay on the device, so a failure can leave the image partly drawn.
      return 0;
    }
    b0 += n;
  }
  return 1;
}

int16_t StretchDibImage(const graphics::ImageOutput& out, const BoundsL& dest,
                        const BoundsL& source, DWORD rop, const DibImage& dib) {
  const int32_t width = dib.width, height = dib.height;
  const std::vector<uint8_t>& bits = dib.bits;
  if (!out.hdc || width <= 0 || height <= 0) return 0;
  // Compressed images are accepted here, unlike in DrawDibImage, because the whole stream goes to
  // GDI in one call; they only need as many bytes as they state.
  if (dib.compression == 0 ? !dib.HasRows() : int64_t(bits.size()) < dib.RowBytes()) return 0;
  // A source reaching past the image is cut to it, the destination in proportion; an empty
  // one draws nothing.
  BoundsL src = source, dst = dest;
  if (src.right <= src.left || src.bottom <= src.top) return 1;
  if (src.left < 0 || src.top < 0 || src.right > width || src.bottom > height) {
    // Device units per source pixel. The divisors are not 0, since empty sources returned above.
    const double sx = (double(dest.right) - dest.left) / (double(src.right) - src.left);
    const double sy = (double(dest.bottom) - dest.top) / (double(src.bottom) - src.top);
    const BoundsL cut = {std::max(src.left, 0), std::max(src.top, 0), std::min(src.right, width),
                         std::min(src.bottom, height)};
    if (cut.right <= cut.left || cut.bottom <= cut.top) return 1;
    // Each edge moves by the amount cut from it, scaled. A source of 0 to 200 on an image 100
    // wide, drawn to 0 to 50, has a scale of 0.25, so the right edge becomes 50 - 100 x 0.25 = 25.
    dst = {
        geometry::ClampToLong(std::lround(dest.left + (cut.left - double(src.left)) * sx)),
        geometry::ClampToLong(std::lround(dest.top + (cut.top - double(src.top)) * sy)),
        geometry::ClampToLong(std::lround(dest.right - (double(src.right) - cut.right) * sx)),
        geometry::ClampToLong(std::lround(dest.bottom - (double(src.bottom) - cut.bottom) * sy))};
    src = cut;
  }
  const std::vector<uint8_t> info = MakeDibInfo(dib, height);
  if (info.empty()) return 0;
  const int32_t ys = height - src.bottom;
  return StretchDIBits(out.hdc, dst.left, dst.top, int(int64_t(dst.right) - dst.left),
                       int(int64_t(dst.bottom) - dst.top), src.left, ys,
                       int(int64_t(src.right) - src.left), int(int64_t(src.bottom) - src.top),
                       bits.data(), reinterpret_cast<const BITMAPINFO*>(info.data()),
                       DIB_RGB_COLORS, rop)
             ? 1
             : 0;
}

bool DibImage::PatternBrush(LOGBRUSH& brush, graphics::CDCState& state) const {
  return ImageFillBrushFromDib(*this, brush, state);
}

bool ImageFillBrushFromDib(const DibImage& dib, LOGBRUSH& brush, graphics::CDCState& state) {
  const std::vector<ColorSpec>& colors = dib.colors;
  // A solid brush needs no packed block, so nothing is allocated on this path.
  if (colors.size() >= 2 && graphics::EqualColorSpecs(colors[0], colors[1])) {
    const bool display = state.m_caps.technology == DT_RASDISPLAY;
    brush = LOGBRUSH{BS_SOLID, RefOf(colors[0]),
                     display ? int16_t(graphics::Engine().enginePalette) : int16_t(0)};
    return true;
  }
  const HGLOBAL packed = PackBitmapAsDib(false, dib);
  if (!packed) return false;
  // The brush cache owns the block from here.
  brush = LOGBRUSH{BS_DIBPATTERN, DIB_RGB_COLORS, int16_t(packed)};
  return true;
}

HBITMAP DibImage::MakeMonoBitmap() const {
  if (bitCount != 1) return 0;
  std::unique_ptr<graphics::BitmapRef> ref = BitmapRefFromDibOnScreen(*this);
  if (!ref) return 0;
  const HBITMAP b = ref->bitmap;
  // The wrapper gives up ownership before it goes out of scope, so the bitmap outlives it and the
  // caller must delete it.
  ref->owned = 0;
  return b;
}

// When given, rows must hold RowBytes() bytes, which is imageSize if that is not 0, and colors
// must hold the full table for the bit count. Neither may point into dib, which is emptied first.
bool InitDibImage(int32_t width, int32_t height, uint16_t bitCount, const void* rows,
                  const ColorSpec* colors, uint16_t compression, uint32_t imageSize,
                  int32_t xPelsPerMetre, int32_t yPelsPerMetre, uint16_t colorsUsed,
                  uint16_t colorsImportant, DibImage& dib) {
  dib = DibImage();
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide || bitCount == 0 ||
      bitCount > 32) {
    return false;
  }
  dib.width = width;
  dib.height = height;
  dib.bitCount = bitCount;
  dib.compression = compression;
  dib.imageSize = imageSize;
  dib.xPelsPerMetre = xPelsPerMetre;
  dib.yPelsPerMetre = yPelsPerMetre;
  dib.colorsUsed = colorsUsed;
  dib.colorsImportant = colorsImportant;
  // RowBytes reads the fields, so they are set before this. Sides within the limit can still ask
  // too much: 32767 x 32767 pixels of 24 bits have a stride of 98304 and need over 3,000,000,000
  // bytes, well past kMaxRowBytes.
  const int64_t bytes = dib.RowBytes();
  const uint16_t n = TableSizeOf(bitCount);
  if (bytes <= 0 || bytes > kMaxRowBytes || !foundation::TryResize(dib.bits, size_t(bytes)) ||
      !foundation::TryResize(dib.colors, n)) {
    dib = DibImage();
    return false;
  }
  if (rows) std::memcpy(dib.bits.data(), rows, size_t(bytes));
  if (colors) std::copy(colors, colors + n, dib.colors.begin());
  return true;
}

bool DibImageFromPackedDib(const uint8_t* packed, size_t size, DibImage& dib) {
  // Emptied before the first test, so each refusal below leaves an empty image.
  dib = DibImage();
  constexpr uint32_t kHeader = foundation::kBitmapInfoHeaderSize;
  if (!packed || size < kHeader) return false;
  const BITMAPINFOHEADER h = foundation::ReadBitmapInfoHeader(packed);
  // Everything below is checked before a colour or a row is read.
  if (h.biSize != kHeader || h.biWidth <= 0 || h.biHeight <= 0 || h.biWidth > kMaxSide ||
      h.biHeight > kMaxSide || h.biPlanes != 1) {
    return false;
  }
  const uint16_t bitCount = h.biBitCount;
  if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 &&
      bitCount != 32) {
    return false;
  }
  const uint16_t compression = uint16_t(h.biCompression);
  // Run-length coding goes with one depth each, 1 with 8 bits and 2 with 4 bits. The full 32-bit
  // field is compared with 2, because the narrowed copy would turn 0x10000 into 0 and let it pass
  // as uncompressed.
  if (h.biCompression > 2 || (compression == 1 && bitCount != 8) ||
      (compression == 2 && bitCount != 4)) {
    return false;
  }
  // Keeps a table image's used count to at most 256, so it also survives the later narrowing to 16
  // bits.
  if (bitCount <= 8 && h.biClrUsed > (1u << bitCount)) return false;
  const uint16_t n = TableSizeOf(bitCount);
  // The table holds the used colours when the header counts them (deeper images may carry
  // such a table too, which they do not need); the rows begin after it.
  const int64_t stored = h.biClrUsed ? int64_t(h.biClrUsed) : int64_t(n);
  const int64_t stride = StrideOf(h.biWidth, bitCount);
  const int64_t rows = compression ? int64_t(h.biSizeImage) : stride * h.biHeight;
  if (compression && rows == 0) return false;
  // An uncompressed image's stated size, when given, covers its rows.
  if (!compression && h.biSizeImage && int64_t(h.biSizeImage) < rows) return false;
  // Added up in 64 bits, so a huge used count in a deep image cannot wrap round. The test below
  // also bounds the loop that walks the table.
  const int64_t need = int64_t(kHeader) + 4 * stored + rows;
  if (rows > kMaxRowBytes || need > int64_t(size)) return false;
  // The table has its full size whatever the header counts; entries that are not stored stay
  // black.
  std::vector<ColorSpec> table(n, Rgb(0, 0, 0));
  const uint8_t* q = packed + kHeader;
  // The pointer advances over every stored entry, including those a deep image does not keep, so
  // that q ends at the first row and can be passed on as the rows.
  for (int64_t i = 0; i < stored; ++i, q += 4) {
    if (i < n) table[size_t(i)] = Rgb(q[2], q[1], q[0]);
  }
  // An uncompressed image gets size 0, which makes RowBytes compute stride x height, the same
  // count that was checked against the input.
  return InitDibImage(h.biWidth, h.biHeight, bitCount, q, table.data(), compression,
                      compression ? h.biSizeImage : 0, h.biXPelsPerMeter, h.biYPelsPerMeter,
                      n ? uint16_t(h.biClrUsed) : 0, uint16_t(h.biClrImportant), dib);
}

bool DibImageFromPackedDib(HGLOBAL packed, DibImage& dib) {
  if (!packed) {
    dib = DibImage();
    return false;
  }
  // The block's size can exceed what was asked for when it was allocated, which suits the parser:
  // it wants enough bytes, not an exact count.
  const DWORD size = GlobalSize(packed);
  const uint8_t* p = static_cast<const uint8_t*>(GlobalLock(packed));
  const bool ok = p && DibImageFromPackedDib(p, size, dib);
  // Unlocked whether or not parsing succeeded. The image holds its own copy of the rows, and the
  // block stays the caller's.
  if (p) GlobalUnlock(packed);
  return ok;
}

uint16_t PackedColorTableSize(const DibImage& dib) {
  // The table holds as many entries as the header says are used.
  const uint16_t full = GetColorTableSize(dib);
  // For 8 bits, 20 used colours give 20 entries, while 0 or 300 give 256. Without a table for the
  // depth the result is 0, whatever colorsUsed says.
  return dib.colorsUsed && dib.colorsUsed < full ? dib.colorsUsed : full;
}

// The caller owns the block returned. With headerOnly the colour table is still written and only
// the rows are left out.
HGLOBAL PackBitmapAsDib(bool headerOnly, const DibImage& dib) {
  const int64_t rows = headerOnly ? 0 : dib.RowBytes();
  const size_t full = GetColorTableSize(dib);
  const size_t n = PackedColorTableSize(dib);
  // The copy below takes RowBytes() bytes, so an image that states more than it holds is refused.
  if (rows < 0 || (!headerOnly && int64_t(dib.bits.size()) < rows)) return 0;
  constexpr uint32_t kHeader = foundation::kBitmapInfoHeaderSize;
  const int64_t bytes = int64_t(kHeader) + 4 * int64_t(n) + rows;
  if (bytes > 0x7FFFFFFF) return 0;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, DWORD(bytes));
  if (!block) return 0;
  uint8_t* p = static_cast<uint8_t*>(GlobalLock(block));
  if (!p) {
    GlobalFree(block);
    return 0;
  }
  BITMAPINFOHEADER h{};
  h.biSize = kHeader;
  h.biWidth = dib.width;
  h.biHeight = dib.height;
  h.biPlanes = 1;
  h.biBitCount = dib.bitCount;
  h.biCompression = DWORD(int32_t(int16_t(dib.compression)));
  h.biSizeImage = dib.imageSize;
  h.biXPelsPerMeter = dib.xPelsPerMetre;
  h.biYPelsPerMeter = dib.yPelsPerMetre;
  // Has to agree with n, because readers find the rows by this count. A count above the full table
  // is written as 0, which stands for the full table that n then holds.
  h.biClrUsed = dib.colorsUsed <= full ? dib.colorsUsed : 0;
  h.biClrImportant = dib.colorsImportant;
  foundation::WriteBitmapInfoHeader(h, p);
  for (size_t i = 0; i < n; ++i) {
    // A table shorter than n is filled up with black, so no uninitialised bytes of the block are
    // handed out.
    PutQuad(p + kHeader + 4 * i, i < dib.colors.size() ? RefOf(dib.colors[i]) : 0);
  }
  if (rows) std::memcpy(p + kHeader + 4 * n, dib.bits.data(), size_t(rows));
  GlobalUnlock(block);
  return block;
}

bool MakePatternBitmap(int32_t n, const ColorSpec& color0, const ColorSpec& color1, DibImage& dib) {
  if (n < 0 || n > 31) return false;
  // Eight one-bit pixels take one byte, but a row is padded to 4, so 8 rows need 32 bytes and the
  // pattern's bytes go to offsets 0, 4 and so on up to 28.
  uint8_t rows[32] = {};
  // Rows are stored bottom-up: row y from the top is stored row 7 - y.
  for (int y = 0; y < 8; ++y) rows[(7 - y) * 4] = graphics::kBuiltinPatterns[n][y];
  const ColorSpec table[2] = {color0, color1};
  return InitDibImage(8, 8, 1, rows, table, 0, 0, 0, 0, 0, 0, dib);
}

std::unique_ptr<graphics::BitmapRef> BitmapRefFromDib(const DibImage& dib, HDC hdc) {
  if (dib.width <= 0 || dib.height <= 0 || dib.width > kMaxSide || dib.height > kMaxSide || !hdc) {
    return nullptr;
  }
  // SetDIBits reads every line: the packed rows (the image size when it is given) must hold
  // them all.
  if (!dib.HasRows() || dib.RowBytes() < dib.Stride() * dib.height) return nullptr;
  // A one-bit image gets a monochrome bitmap, not one in the format of the DC.
  const HBITMAP bitmap = dib.bitCount == 1 ? CreateBitmap(dib.width, dib.height, 1, 1, nullptr)
                                           : CreateCompatibleBitmap(hdc, dib.width, dib.height);
  if (!bitmap) return nullptr;
  const HGLOBAL packed = PackBitmapAsDib(false, dib);
  bool copied = false;
  if (packed) {
    const uint8_t* p = static_cast<const uint8_t*>(GlobalLock(packed));
    if (p) {
      const size_t n = PackedColorTableSize(dib);
      // The rows are found with the same entry count the packer used; another count would shift
      // the picture. SetDIBits returns the lines copied, so 0 is a failure.
      copied =
          SetDIBits(hdc, bitmap, 0, UINT(dib.height), p + foundation::kBitmapInfoHeaderSize + 4 * n,
                    reinterpret_cast<const BITMAPINFO*>(p), DIB_RGB_COLORS) > 0;
      GlobalUnlock(packed);
    }
    // The packed block is only a go-between and is freed whether or not the copy worked.
    GlobalFree(packed);
  }
  std::unique_ptr<graphics::BitmapRef> ref =
      copied ? foundation::TryNew<graphics::BitmapRef>() : nullptr;
  if (!ref) {
    // No wrapper owns the bitmap yet, so it has to be deleted here.
    DeleteObject(bitmap);
    return nullptr;
  }
  graphics::InitBitmapRef(bitmap, 1, *ref);
  if (!dib.colors.empty()) {
    // For a two-entry table the foreground is entry 1, the colour of set bits, and the background
    // entry 0.
    ref->foreground = dib.colors.back();
    ref->background = dib.colors.front();
  }
  return ref;
}

std::unique_ptr<graphics::BitmapRef> BitmapRefFromDibOnScreen(const DibImage& dib) {
  HDC screen = GetDC(0);
  if (!screen) return nullptr;
  std::unique_ptr<graphics::BitmapRef> ref = BitmapRefFromDib(dib, screen);
  // Released on success and failure alike; the DC is needed only while the bitmap is made and
  // filled.
  ReleaseDC(0, screen);
  return ref;
}

}  // namespace imaging
