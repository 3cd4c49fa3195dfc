/*
 * Keeps raster images as top-down rows with red first and an optional colour table, converts them
 * from and to DIB images and frame images, edits their pixels and draws them. InitRasterRecord
 * sizes and allocates a record, and the converters then fill its rows and colours. Pixel access
 * goes through a PixelLayout, which reads simple layouts directly and others with device routines.
 * Drawing turns the record into a DIB, packs it, makes a device bitmap from it and blits that.
 * During a blit g_blitContext holds the render context, so that the progress callback can reach
 * its abort callback.
 */
#include "imaging/rasterrecord.h"

#include <algorithm>
#include <cstring>

#include "foundation/alloc.h"
#include "graphics/dcstate.h"
#include "graphics/engine.h"
#include "graphics/rendercontext.h"
#include "imaging/pixelroutines.h"
#include "imaging/rowconvert.h"
#include "imaging/softblit.h"
#include "imaging/vbm.h"

namespace imaging {

using geometry::BoundsL;
using geometry::PointL;
using graphics::ColorSpec;

namespace {

// Zero stands for a depth without a colour table, such as 24 bits.
uint16_t ColorCount(uint8_t bpp) {
  return bpp == 1 ? 2 : bpp == 4 ? 16 : bpp == 8 ? 256 : 0;
}

// The planes go in the high byte: 4 planes of 1 bit give 4 x 256 + 1 = 1025, one plane of 8 bits
// gives 264.
uint16_t LayoutOf(uint8_t planes, uint8_t bitsPerPixel) {
  return uint16_t(planes * 256 + bitsPerPixel);
}

// One plane of a depth a DIB shares: its pixels are read and written here directly.
bool IsDibLayout(const RasterBitmap& b) {
  return b.planes == 1 && (b.bitsPerPixel == 1 || b.bitsPerPixel == 4 || b.bitsPerPixel == 8 ||
                           b.bitsPerPixel == 24);
}

// The way to the pixels of one bitmap, chosen once: directly for the layouts a DIB shares, else
// through the device pixel routines of the layout with the bitmap's colour table.
struct PixelLayout {
  // The device pointer stays null both for a direct layout and when the routines cannot be set up.
  // Users therefore test IsDibLayout first and take a null pointer after that as a failure.
  explicit PixelLayout(const RasterBitmap& b) {
    if (IsDibLayout(b)) return;
    device = foundation::TryNew<DevicePixelAccess>();
    if (!device || !BuildDevicePixelAccess(*device, LayoutOf(b.planes, b.bitsPerPixel))) {
      device.reset();
      return;
    }
    device->planes = b.planes;
    device->bitsPerPixel = b.bitsPerPixel;
    // A row holds its planes one after another, so each gets an equal share: 10 pixels in 4 planes
    // of 1 bit take 8 bytes a row, 2 for each plane. The lower limit of 1 prevents a division by
    // zero.
    device->planeStride = uint16_t(b.bytesPerRow / std::max<uint8_t>(b.planes, 1));
    // A count of -1 marks a bitmap without a table. The limit of 256 matches the copy below, so
    // the count never exceeds the entries copied.
    device->colorCount =
        b.colors.empty() ? int16_t(-1) : int16_t(std::min<size_t>(b.colors.size(), 256));
    std::copy_n(b.colors.begin(), std::min<size_t>(b.colors.size(), 256), device->colors);
  }
  std::unique_ptr<DevicePixelAccess> device;
};

// Only the first 256 entries are searched, so the index fits a byte. An empty table gives 0.
uint8_t NearestIndex(const std::vector<COLORREF>& table, COLORREF c) {
  return uint8_t(
      FindNearestColorEntry(c, table.data(), uint16_t(std::min<size_t>(table.size(), 256))));
}

// The colour of pixel (x, y) as a COLORREF.
COLORREF PixelOf(const RasterBitmap& b, const PixelLayout& layout, int32_t x, int32_t y) {
  // The coordinates are not checked here; callers must keep them inside the bitmap. The offset is
  // computed in size_t so that large images do not overflow it.
  const uint8_t* row = b.rows.data() + size_t(y) * size_t(b.bytesPerRow);
  if (!IsDibLayout(b)) {
    return layout.device
               ? DeviceValueToColor(*layout.device, GetDevicePixel(*layout.device, row, x))
               : 0;
  }
  switch (b.bitsPerPixel) {
    case 24:
      return RGB(row[3 * x], row[3 * x + 1], row[3 * x + 2]);
    case 8:
      // An index past the end of the table reads as black, here and in the smaller depths below.
      return row[x] < b.colors.size() ? b.colors[row[x]] : 0;
    case 4: {
      // The left pixel of a pair is in the high half of the byte: pixel 5 is the low half of byte
      // 2.
      const uint8_t v = (x & 1) ? (row[x >> 1] & 0x0F) : (row[x >> 1] >> 4);
      return v < b.colors.size() ? b.colors[v] : 0;
    }
    default: {
      // The leftmost pixel is the highest bit: pixel 10 is bit 0x20 of byte 1.
      const uint8_t v = (row[x >> 3] & (0x80 >> (x & 7))) ? 1 : 0;
      return v < b.colors.size() ? b.colors[v] : 0;
    }
  }
}

// Builds a layout for a single pixel, which may allocate. Loops should make one PixelLayout and
// use the other overload.
COLORREF PixelOf(const RasterBitmap& b, int32_t x, int32_t y) {
  return PixelOf(b, PixelLayout(b), x, y);
}

// Indexed pixels take the nearest entry of the table.
void PutPixel(RasterBitmap& b, const PixelLayout& layout, int32_t x, int32_t y, COLORREF c) {
  uint8_t* row = b.rows.data() + size_t(y) * size_t(b.bytesPerRow);
  if (!IsDibLayout(b)) {
    if (!layout.device) return;
    // With a table the device value is an index into it; without one the colour itself is
    // converted.
    const uint32_t value =
        b.colors.empty() ? ColorToDeviceValue(*layout.device, c) : NearestIndex(b.colors, c);
    SetDevicePixel(*layout.device, row, x, value);
    return;
  }
  switch (b.bitsPerPixel) {
    case 24:
      row[3 * x] = GetRValue(c);
      row[3 * x + 1] = GetGValue(c);
      row[3 * x + 2] = GetBValue(c);
      break;
    case 8:
      row[x] = NearestIndex(b.colors, c);
      break;
    case 4: {
      const uint8_t v = NearestIndex(b.colors, c) & 0x0F;
      uint8_t& p = row[x >> 1];
      // The other pixel of the byte must survive: writing index 5 into 0xA3 gives 0xA5 for an odd
      // x and 0x53 for an even one.
      p = (x & 1) ? uint8_t((p & 0xF0) | v) : uint8_t((p & 0x0F) | (v << 4));
      break;
    }
    default: {
      const uint8_t bit = uint8_t(0x80 >> (x & 7));
      row[x >> 3] =
          NearestIndex(b.colors, c) ? uint8_t(row[x >> 3] | bit) : uint8_t(row[x >> 3] & ~bit);
      break;
    }
  }
}

// The bits of a one-bit row that hold pixels complemented, the padding left clear.
void InvertMonoRow(uint8_t* row, int32_t width, size_t bytes) {
  // With a width of 10 and 4 bytes, byte 0 is complemented whole, byte 1 is complemented and
  // masked with 0xC0 to keep its two pixels, and bytes 2 and 3 become 0.
  const size_t full = size_t(width) / 8;
  for (size_t i = 0; i < bytes; ++i) {
    if (i < full) {
      row[i] = uint8_t(~row[i]);
    } else if (i == full && (width & 7)) {
      const uint8_t mask = uint8_t(0xFF << (8 - (width & 7)));
      row[i] = uint8_t(~row[i] & mask);
    } else {
      row[i] = 0;
    }
  }
}

// The depth of the DIB image a record of the layout becomes.
uint8_t DibDepthOf(uint8_t planes, uint8_t bitsPerPixel) {
  switch (LayoutOf(planes, bitsPerPixel)) {
    case LAYOUT_1:
      return 1;
    case LAYOUT_3PLANES:
    case LAYOUT_4PLANES:
    case LAYOUT_4:
      return 4;
    case LAYOUT_8:
    case LAYOUT_8PLANES:
      return 8;
    // A layout not named above goes to 24 bits, where colours need no table.
    default:
      return 24;
  }
}

}  // namespace

// Each plane's row is rounded up to 16-bit words: 11 pixels of 24 bits are 264 bits, thus 17 words
// or 34 bytes. The result is -1 for a width outside 1 to 32767 or a layout GetVbmFormatColors does
// not know.
int32_t RasterBytesPerRowFor(int32_t width, uint8_t planes, uint8_t bitsPerPixel) {
  if (width <= 0 || width > 32767 ||
      GetVbmFormatColors(LayoutOf(planes, bitsPerPixel), nullptr) == 0)
    return -1;
  return int32_t(2 * ((int64_t(bitsPerPixel) * width + 15) / 16) * planes);
}

// Narrower than the overload above: one plane, and only the depths that PixelLayout reads
// directly.
int32_t RasterBytesPerRowFor(int32_t width, uint8_t bitsPerPixel) {
  if (bitsPerPixel != 1 && bitsPerPixel != 4 && bitsPerPixel != 8 && bitsPerPixel != 24) return -1;
  return RasterBytesPerRowFor(width, 1, bitsPerPixel);
}

// Replaces whatever the record held. On success the rows are allocated and the colours are the
// layout's defaults, for the caller to overwrite. On failure the record keeps the requested size
// and depth but has no bitmap, so callers must look at the result or at bitmap.
bool InitRasterRecord(int32_t width, int32_t height, uint8_t planes, uint8_t bitsPerPixel,
                      RasterRecord& raster) {
  raster = RasterRecord();
  raster.width = width;
  raster.height = height;
  // The top bit is taken off because planes also carries flags, while the layout lookup needs the
  // bare number.
  raster.planes = uint8_t(planes & 0x7F);
  raster.bitsPerPixel = bitsPerPixel;
  const int64_t stride = RasterBytesPerRowFor(width, raster.planes, bitsPerPixel);
  if (stride < 0 || height <= 0 || height > 32767) return false;
  uint32_t defaults[256];
  const int16_t colors = GetVbmFormatColors(LayoutOf(raster.planes, bitsPerPixel), defaults);
  std::unique_ptr<RasterBitmap> b = foundation::TryNew<RasterBitmap>();
  // The limit of 2 to the power of 28 bytes also keeps totalBytes within 32 bits: 32767 x 32767
  // pixels of 24 bits would need over 3 thousand million bytes. A negative colour count is treated
  // as no table.
  if (!b || stride * height > (int64_t(1) << 28) ||
      !foundation::TryResize(b->rows, size_t(stride * height)) ||
      !foundation::TryResize(b->colors, size_t(std::max<int16_t>(colors, 0)))) {
    return false;
  }
  std::copy(defaults, defaults + b->colors.size(), b->colors.begin());
  b->width = width;
  b->height = height;
  b->planes = raster.planes;
  b->bitsPerPixel = bitsPerPixel;
  b->bytesPerRow = int32_t(stride);
  raster.bytesPerRow = int32_t(stride);
  raster.totalBytes = int32_t(stride * height);
  // The bitmap is handed over last, so a record never holds one that is only partly set up.
  raster.bitmap = std::move(b);
  return true;
}

// Depths that InitRasterRecord does not accept for one plane fail before any pixel is read.
bool RasterRecordFromDibImage(const DibImage& dib, RasterRecord& raster) {
  if (!InitRasterRecord(dib.width, dib.height, 1, uint8_t(dib.bitCount), raster) ||
      !dib.HasRows()) {
    return false;
  }
  RasterBitmap& b = *raster.bitmap;
  const size_t stride = size_t(dib.Stride());
  for (int32_t i = 0; i < dib.height; ++i) {
    const uint8_t* from = dib.bits.data() + stride * size_t(i);
    // DIB rows run from the bottom up and record rows from the top down: with height 3, DIB row 0
    // becomes record row 2.
    uint8_t* to = b.rows.data() + size_t(b.bytesPerRow) * size_t(dib.height - 1 - i);
    if (dib.bitCount == 24) {
      for (int32_t x = 0; x < dib.width; ++x) {
        // A DIB stores blue first and the record red first, so the outer bytes change places.
        to[3 * x] = from[3 * x + 2];
        to[3 * x + 1] = from[3 * x + 1];
        to[3 * x + 2] = from[3 * x];
      }
    } else {
      // The paddings differ, to 4 bytes in a DIB and to 2 in a record: 9 pixels of 8 bits take 12
      // and 10 bytes. The smaller size keeps the copy inside both rows.
      std::memcpy(to, from, std::min<size_t>(stride, size_t(b.bytesPerRow)));
    }
  }
  // Entries the DIB does not supply keep the defaults from InitRasterRecord.
  for (size_t i = 0; i < b.colors.size() && i < dib.colors.size(); ++i) {
    // One-bit records keep their colours the other way round.
    const size_t from = b.colors.size() == 2 ? 1 - i : i;
    b.colors[i] = graphics::ColorToCOLORREF(dib.colors[from]);
  }
  // Table and bits must be turned round together to keep the picture: a DIB bit 0 becomes 1, and
  // entry 1 has taken the DIB's colour 0.
  if (dib.bitCount == 1) {
    // And their bits: a DIB's 0 is the record's 1.
    for (int32_t y = 0; y < b.height; ++y)
      InvertMonoRow(b.rows.data() + size_t(y) * size_t(b.bytesPerRow), b.width,
                    size_t(b.bytesPerRow));
  }
  return true;
}

// Frame rows are already in the record's order and need no flip. Ink frames become 24-bit colour,
// and the other types keep their depth.
bool RasterRecordFromFrameImage(const FrameImage& image, RasterRecord& raster) {
  raster = RasterRecord();
  FrameHeader* f = image.frame.get();
  if (!f) return false;
  const int16_t type = GetFrameType(f);
  const uint8_t bpp = type == FRAMETYPE_MONO                                ? 1
                      : type == FRAMETYPE_GREY || type == FRAMETYPE_INDEXED ? 8
                                                                            : 24;
  const int32_t width = GetFrameWidth(f), height = GetFrameHeight(f);
  if (!InitRasterRecord(width, height, 1, bpp, raster)) return false;
  RasterBitmap& b = *raster.bitmap;
  const size_t rowBytes = size_t(b.bytesPerRow);
  for (int32_t y = 0; y < height; ++y) {
    uint8_t* to = b.rows.data() + rowBytes * size_t(y);
    const uint8_t* from = LoadFrameLine(f, 0, y, false);
    // Inks take 4 bytes a pixel and the record's colours 3, so these rows need a conversion where
    // the others are copied.
    if (type == FRAMETYPE_CMYK) {
      ConvertFrameRow(from, FRAMETYPE_CMYK, nullptr, to, FRAMETYPE_RGB, nullptr, width);
    } else {
      std::memcpy(to, from, std::min(rowBytes, size_t(GetFrameBytesPerRow(f))));
      // A set frame bit is white, entry 0 of the record.
      if (type == FRAMETYPE_MONO) InvertMonoRow(to, width, rowBytes);
    }
  }
  // Rows the store could not give back came from its scratch row.
  if (IsFrameDamaged(f)) {
    // Damage is tested once, after all rows are loaded, and the whole record is dropped so that no
    // partly wrong picture gets out.
    raster = RasterRecord();
    return false;
  }
  if (type == FRAMETYPE_MONO) {
    // These two entries belong to the inversion above: a white frame bit 1 was stored as 0 and
    // must find white at entry 0.
    b.colors[0] = RGB(255, 255, 255);
    b.colors[1] = RGB(0, 0, 0);
  } else if (type == FRAMETYPE_GREY) {
    // Each grey value is its own index, so the copied bytes need no change.
    for (size_t i = 0; i < 256; ++i) b.colors[i] = RGB(i, i, i);
  } else if (type == FRAMETYPE_INDEXED) {
    const FrameColorTable* table = GetFrameColorTable(f);
    // A missing or short table leaves the remaining entries at their defaults.
    const size_t n = table ? std::min<size_t>(table->count, 256) : 0;
    for (size_t i = 0; i < n; ++i)
      b.colors[i] = RGB(table->entries[i][0], table->entries[i][1], table->entries[i][2]);
  }
  return true;
}

// Null when there is no bitmap or memory runs out. The record itself is not changed.
std::unique_ptr<DibImage> RasterRecordToDibImage(const RasterRecord& raster) {
  if (!raster.bitmap) return nullptr;
  const RasterBitmap& b = *raster.bitmap;
  const uint8_t depth = DibDepthOf(b.planes, b.bitsPerPixel);
  if (b.planes != 1 || depth != b.bitsPerPixel) {
    // First into one plane of the DIB's depth, pixel by pixel through their colours, the
    // table going over when the target has room for it.
    RasterRecord flat;
    if (!InitRasterRecord(b.width, b.height, 1, depth, flat)) return nullptr;
    RasterBitmap& to = *flat.bitmap;
    // A table that does not fit is left out, and PutPixel then picks the nearest of the default
    // colours. A 24-bit target has no table, so nothing is copied.
    if (!b.colors.empty() && b.colors.size() <= to.colors.size())
      std::copy(b.colors.begin(), b.colors.end(), to.colors.begin());
    const PixelLayout from(b), into(to);
    for (int32_t y = 0; y < b.height; ++y)
      for (int32_t x = 0; x < b.width; ++x) PutPixel(to, into, x, y, PixelOf(b, from, x, y));
    // The flat copy has one plane at the DIB's own depth, so this call takes the direct path below
    // and the recursion ends there.
    return RasterRecordToDibImage(flat);
  }
  std::unique_ptr<DibImage> dib = foundation::TryNew<DibImage>();
  if (!dib) return nullptr;
  std::vector<ColorSpec> table(ColorCount(b.bitsPerPixel));
  for (size_t i = 0; i < table.size() && i < b.colors.size(); ++i) {
    // One-bit tables are swapped back, the counterpart of RasterRecordFromDibImage; the inversion
    // of the bits below completes it.
    const size_t from = table.size() == 2 ? 1 - i : i;
    graphics::SetColorFromCOLORREF(b.colors[from], table[i]);
  }
  if (!InitDibImage(b.width, b.height, b.bitsPerPixel, nullptr, table.data(), 0, 0, 0, 0, 0, 0,
                    *dib)) {
    return nullptr;
  }
  const size_t stride = size_t(dib->Stride());
  for (int32_t y = 0; y < b.height; ++y) {
    const uint8_t* from = b.rows.data() + size_t(b.bytesPerRow) * size_t(y);
    uint8_t* to = dib->bits.data() + stride * size_t(b.height - 1 - y);
    if (b.bitsPerPixel == 24) {
      for (int32_t x = 0; x < b.width; ++x) {
        to[3 * x] = from[3 * x + 2];
        to[3 * x + 1] = from[3 * x + 1];
        to[3 * x + 2] = from[3 * x];
      }
    } else {
      std::memcpy(to, from, std::min<size_t>(stride, size_t(b.bytesPerRow)));
      if (b.bitsPerPixel == 1) InvertMonoRow(to, b.width, stride);
    }
  }
  return dib;
}

// Source and target must be two different records, because the target's old bitmap is released
// before the source's is read.
bool CopyRasterRecord(RasterRecord& source, bool move, RasterRecord& target) {
  target.width = source.width;
  target.height = source.height;
  target.planes = source.planes;
  target.bitsPerPixel = source.bitsPerPixel;
  target.bytesPerRow = source.bytesPerRow;
  target.totalBytes = source.totalBytes;
  target.background = source.background;
  if (move) {
    target.bitmap = std::move(source.bitmap);
    // Resetting the source clears its sizes along with the bitmap it gave up, so it does not
    // describe pixels it no longer has.
    source = RasterRecord();
    return true;
  }
  target.bitmap.reset();
  if (!source.bitmap) return true;
  const RasterBitmap& from = *source.bitmap;
  std::unique_ptr<RasterBitmap> b = foundation::TryNew<RasterBitmap>();
  if (!b || !foundation::TryAssign(b->rows, from.rows) ||
      !foundation::TryAssign(b->colors, from.colors)) {
    // A failed copy leaves an empty record rather than sizes without pixels.
    target = RasterRecord();
    return false;
  }
  b->width = from.width;
  b->height = from.height;
  b->planes = from.planes;
  b->bitsPerPixel = from.bitsPerPixel;
  b->bytesPerRow = from.bytesPerRow;
  target.bitmap = std::move(b);
  return true;
}

std::unique_ptr<graphics::CImageObject> RasterRecord::Clone() const {
  std::unique_ptr<RasterRecord> copy = foundation::TryNew<RasterRecord>();
  // A copy leaves its source as it was.
  if (!copy || !CopyRasterRecord(const_cast<RasterRecord&>(*this), false, *copy)) return nullptr;
  return copy;
}

bool RasterRecordsEqual(const RasterRecord& a, const RasterRecord& b) {
  return a.planes == b.planes && a.bitsPerPixel == b.bitsPerPixel &&
         a.bytesPerRow == b.bytesPerRow && a.totalBytes == b.totalBytes && !(a.bitmap && b.bitmap);
}

// The cast is not checked, so other must be a RasterRecord as well.
bool RasterRecord::Equals(const graphics::CImageObject& other) const {
  return RasterRecordsEqual(*this, static_cast<const RasterRecord&>(other));
}

// The position must lie inside the bitmap; GetRasterPixel is the form that checks it.
COLORREF RasterBitmapPixel(const RasterBitmap& bitmap, int32_t x, int32_t y) {
  return PixelOf(bitmap, x, y);
}

// White is the answer for a record without pixels and for a point outside them.
ColorSpec GetRasterPixel(PointL p, const RasterRecord& raster) {
  ColorSpec c = graphics::MakeRgbColor(255, 255, 255);
  const RasterBitmap* b = raster.bitmap.get();
  if (!b || p.x < 0 || p.y < 0 || p.x >= b->width || p.y >= b->height) return c;
  graphics::SetColorFromCOLORREF(PixelOf(*b, p.x, p.y), c);
  return c;
}

void SetRasterPixel(PointL p, const ColorSpec& color, RasterRecord& raster) {
  RasterBitmap* b = raster.bitmap.get();
  if (!b || p.x < 0 || p.y < 0 || p.x >= b->width || p.y >= b->height) return;
  PutPixel(*b, PixelLayout(*b), p.x, p.y, graphics::ColorToCOLORREF(color));
}

// The right and bottom edges are included, unlike in the drawing routines: left 0 and right 3 fill
// four columns. Parts outside the bitmap are cut off, and one layout serves the whole loop.
void FillRasterRect(const BoundsL& rect, const ColorSpec& color, RasterRecord& raster) {
  RasterBitmap* b = raster.bitmap.get();
  if (!b) return;
  const COLORREF c = graphics::ColorToCOLORREF(color);
  const PixelLayout layout(*b);
  for (int32_t y = std::max(rect.top, 0); y <= std::min(rect.bottom, b->height - 1); ++y)
    for (int32_t x = std::max(rect.left, 0); x <= std::min(rect.right, b->width - 1); ++x)
      PutPixel(*b, layout, x, y, c);
}

// The complement is formed from the colour, not the stored index. On an indexed bitmap the entry
// nearest to it is written, so a second inversion need not bring the old picture back.
void InvertRasterRect(const BoundsL& rect, RasterRecord& raster) {
  RasterBitmap* b = raster.bitmap.get();
  if (!b) return;
  const PixelLayout layout(*b);
  for (int32_t y = std::max(rect.top, 0); y <= std::min(rect.bottom, b->height - 1); ++y) {
    for (int32_t x = std::max(rect.left, 0); x <= std::min(rect.right, b->width - 1); ++x) {
      const COLORREF c = PixelOf(*b, layout, x, y);
      PutPixel(*b, layout, x, y, RGB(255 - GetRValue(c), 255 - GetGValue(c), 255 - GetBValue(c)));
    }
  }
}

ColorSpec RasterRecord::GetPixel(PointL p) const {
  return GetRasterPixel(p, *this);
}

void RasterRecord::SetPixel(PointL p, const ColorSpec& color) {
  SetRasterPixel(p, color, *this);
}

void RasterRecord::FillRect(const BoundsL& rect, const ColorSpec& color) {
  FillRasterRect(rect, color, *this);
}

void RasterRecord::InvertRect(const BoundsL& rect) {
  InvertRasterRect(rect, *this);
}

bool RasterRecord::IsTransparentAt(PointL p) const {
  if (!bitmap || Planes() != 1 || bitsPerPixel != 1 || !(planes & RASTERFLAG_TRANSPARENT) ||
      p.x < 0 || p.y < 0 || p.x >= bitmap->width || p.y >= bitmap->height) {
    return false;
  }
  // Colours are compared, not bits, so if both entries have the same colour every pixel counts as
  // transparent.
  return PixelOf(*bitmap, p.x, p.y) == bitmap->colors[0];
}

int16_t RasterRecord::Draw(const graphics::ImageOutput& out, const BoundsL& dest, PointL source,
                           DWORD rop) const {
  return DrawRasterRecord(out, dest, source, rop, *this);
}

int16_t RasterRecord::Stretch(const graphics::ImageOutput& out, const BoundsL& dest,
                              const BoundsL& source, DWORD rop) const {
  return StretchRasterRecord(out, dest, source, rop, *this);
}

// The packed DIB is only a stage on the way and is freed here whether or not a bitmap came of it.
// The caller owns the result and releases it with FreeVbm; 0 means failure.
DeviceBitmap RasterRecordToVbm(const RasterRecord& raster) {
  std::unique_ptr<DibImage> dib = RasterRecordToDibImage(raster);
  if (!dib) return 0;
  const HGLOBAL packed = PackBitmapAsDib(false, *dib);
  if (!packed) return 0;
  const auto* bytes = static_cast<const uint8_t*>(GlobalLock(packed));
  const DeviceBitmap vbm =
      bytes ? CreateBitmapFromDib(dib->width, dib->height, bytes, GlobalSize(packed)) : 0;
  if (bytes) GlobalUnlock(packed);
  GlobalFree(packed);
  return vbm;
}

bool RecolorsMonoForDevice(HDC hdc, COLORREF textColor, COLORREF background) {
  if (graphics::Engine().settings.doNotInvertMonoBmps) return false;
  if (GetDeviceCaps(hdc, PLANES) != 1 || GetDeviceCaps(hdc, BITSPIXEL) != 1 ||
      GetDeviceCaps(hdc, NUMCOLORS) != 2) {
    return false;
  }
  // Black on white needs no recolouring. The high byte of each colour is masked off before the
  // comparison.
  return !((textColor & 0xFFFFFF) == 0 && (background & 0xFFFFFF) == 0xFFFFFF);
}

namespace {

// Blit points are limited to 16 bits: 40000 becomes 32767 instead of wrapping to a negative
// number.
int16_t Coord(int64_t v) {
  return int16_t(std::clamp<int64_t>(v, -32768, 32767));
}

// The render context whose abort callback the blit asks; one blit runs at a time.
graphics::CRenderContext* g_blitContext = nullptr;
// The callback receives no context of its own, hence the global. Without a context or an abort
// callback it answers 1, so the blit goes on.
int16_t AskBlitContext(uint16_t, uint16_t) {
  graphics::CRenderContext* ctx = g_blitContext;
  return ctx && ctx->GetAbortCallback() ? ctx->GetAbortCallback()(ctx) : int16_t(1);
}

// The shared steps of both raster routines: the colours, the background mode, the copy for
// monochrome devices and the blit of source onto dest (right and bottom excluded).
int16_t BlitRaster(const graphics::ImageOutput& out, const BoundsL& dest, const BoundsL& source,
                   DWORD rop, const RasterRecord& raster, bool stretched) {
  if (!out.hdc || !raster.bitmap || raster.width <= 0 || raster.height <= 0) return 0;
  // A source outside the image, or nothing to draw, draws nothing.
  BoundsL src = source;
  if (src.left < 0 || src.top < 0 || src.right > raster.width || src.bottom > raster.height ||
      src.right <= src.left || src.bottom <= src.top || dest.right <= dest.left ||
      dest.bottom <= dest.top) {
    src.left = std::max(src.left, 0);
    src.top = std::max(src.top, 0);
    src.right = std::min(src.right, raster.width);
    src.bottom = std::min(src.bottom, raster.height);
    if (src.right <= src.left || src.bottom <= src.top || dest.right <= dest.left ||
        dest.bottom <= dest.top) {
      // Nothing to draw counts as success, whereas 0 is returned for missing pixels or a device
      // bitmap that could not be made.
      return 1;
    }
  }
  const bool transparent = (raster.planes & RASTERFLAG_TRANSPARENT) != 0;
  const bool mono = raster.IsOneBit();
  DeviceBitmap vbm = RasterRecordToVbm(raster);
  if (!vbm) return 0;
  COLORREF text = 0, back = 0xFFFFFF;
  if (mono) {
    const std::vector<COLORREF>& c = raster.bitmap->colors;
    // Entry 1 is the text colour and entry 0 the background, matching the order in which one-bit
    // records keep their table.
    text = c.size() > 1 ? c[1] : 0;
    back = transparent ? 0xFFFFFF : (c.empty() ? 0xFFFFFF : c[0]);
    if (out.state) {
      graphics::SetDeviceTextColor(text, *out.state);
      graphics::SetDeviceBkColor(back, *out.state);
    } else {
      SetTextColor(out.hdc, text);
      SetBkColor(out.hdc, back);
    }
  } else if (stretched) {
    if (out.state) {
      graphics::SetDeviceBkColor(raster.background, *out.state);
    } else {
      SetBkColor(out.hdc, raster.background);
    }
  }
  const int oldMode = SetBkMode(out.hdc, transparent ? TRANSPARENT : OPAQUE);
  // s1 is the upper left corner and s2 the lower right; BlitImage takes the lower right one first,
  // for source and destination alike.
  POINT s1 = {Coord(src.left), Coord(src.top)}, s2 = {Coord(src.right), Coord(src.bottom)};
  if (mono && RecolorsMonoForDevice(out.hdc, text, back)) {
    // The device's own reduction sees the two colours: a 4-bit copy of the source part whose
    // black entries are the text colour and all others the background.
    const int32_t w = src.right - src.left, h = src.bottom - src.top;
    const uint32_t black = 0, white = 0xFFFFFF;
    // Plain black and white make the two kinds of pixel easy to tell apart in the copy's table,
    // whatever the real colours are. The record's entry 1 became the DIB's entry 0, so black marks
    // the text colour.
    SetVbmColors(vbm, 0, 1, &black);
    SetVbmColors(vbm, 1, 1, &white);
    DeviceBitmap copy = CreateVbmSized(uint16_t(w), uint16_t(h), 1, 4, GMEM_MOVEABLE);
    if (copy && BlitImage(vbm, copy, 0, 0, s2, s1, POINT{Coord(w), Coord(h)}, POINT{0, 0}, SRCCOPY,
                          0, nullptr) == 1) {
      uint32_t table[16];
      const int16_t n = GetVbmColors(copy, 0, 16, table);
      for (int16_t i = 0; i < n; ++i) table[i] = (table[i] & 0xFFFFFF) == 0 ? text : back;
      SetVbmColors(copy, 0, uint16_t(n), table);
      // The copy takes the bitmap's place and its release at the end. It holds only the source
      // part, so the source corners now start at 0, 0.
      FreeVbm(vbm);
      vbm = copy;
      s1 = {0, 0};
      s2 = {Coord(w), Coord(h)};
    } else if (copy) {
      FreeVbm(copy);
    }
  }
  graphics::CRenderContext* ctx = out.context;
  BlitProgress progress;
  progress.callback = AskBlitContext;
  // The former context is put back after the blit, so the global does not keep pointing to a
  // context whose drawing has ended.
  graphics::CRenderContext* before = g_blitContext;
  g_blitContext = ctx;
  const int16_t result =
      BlitImage(vbm, 0, 0, out.hdc, s2, s1, POINT{Coord(dest.right), Coord(dest.bottom)},
                POINT{Coord(dest.left), Coord(dest.top)}, rop,
                transparent ? uint16_t(BLIT_TRANSPARENT) : uint16_t(0),
                ctx && ctx->GetAbortCallback() ? &progress : nullptr);
  g_blitContext = before;
  SetBkMode(out.hdc, oldMode);
  FreeVbm(vbm);
  return result;
}

}  // namespace

int16_t DrawRasterRecord(const graphics::ImageOutput& out, const BoundsL& dest, PointL source,
                         DWORD rop, const RasterRecord& raster) {
  // The source gets the size of the destination, so pixels are drawn one to one: source x 5 with
  // dest 100 to 150 reads up to 55. The sums are made in 64 bits and then clamped to avoid
  // overflow.
  const BoundsL src = {source.x, source.y,
                       geometry::ClampToLong(int64_t(source.x) + dest.right - dest.left),
                       geometry::ClampToLong(int64_t(source.y) + dest.bottom - dest.top)};
  return BlitRaster(out, dest, src, rop, raster, false);
}

int16_t StretchRasterRecord(const graphics::ImageOutput& out, const BoundsL& dest,
                            const BoundsL& source, DWORD rop, const RasterRecord& raster) {
  // For an export filter the DIB draws itself, and the steps of BlitRaster with its device bitmap
  // are bypassed.
  if (out.context && out.context->DeviceType() == graphics::DEVTYPE_FILTER_EXPORT) {
    std::unique_ptr<DibImage> dib = RasterRecordToDibImage(raster);
    return dib ? dib->Stretch(out, dest, source, rop) : int16_t(0);
  }
  return BlitRaster(out, dest, source, rop, raster, true);
}

// Gives 0 for a record of more than one bit a pixel and when the DIB cannot be made.
HBITMAP RasterRecord::MakeMonoBitmap() const {
  if (!IsOneBit()) return 0;
  std::unique_ptr<DibImage> dib = RasterRecordToDibImage(*this);
  return dib ? dib->MakeMonoBitmap() : HBITMAP(0);
}

}  // namespace imaging
