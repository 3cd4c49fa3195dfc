/*
 * Turns packed DIBs into frames and frames back into packed DIBs. On the way in, the layout is
 * checked against the block's size, depth and palette choose the frame type, and the rows are
 * stored from the bottom of the picture upwards. On the way out, one global block is sized and
 * then filled with header, colour table and reversed rows. Neither row loop tests single rows:
 * both rely on the frame's damaged mark, which has to be read after the last row.
 */
#include "imaging/framedib.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "foundation/alloc.h"
#include "foundation/byteorder.h"
#include "geometry/bounds.h"
#include "imaging/packeddib.h"
#include "imaging/rowconvert.h"
#include "win/kernel.h"

namespace imaging {

using foundation::PutLe16;
using foundation::PutLe32;

namespace {

constexpr uint32_t kInfoHeaderSize = 40;

// Rows are padded to whole 32-bit words: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 is 4,
// so the row takes 16 bytes. The 64-bit arguments keep the product from overflowing.
int64_t StrideOf(int64_t width, int64_t bits) {
  return (bits * width + 31) / 32 * 4;
}

// A colour table entry, stored blue, green, red, reserved.
const uint8_t* Quad(const uint8_t* table, uint32_t index) {
  return table + 4 * size_t(index);
}

bool GreyPalette(const uint8_t* table, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* q = Quad(table, i);
    if (q[0] != q[1] || q[1] != q[2]) return false;
  }
  return true;
}

// The pixel's palette index; 4-bit rows hold two, the high nibble first.
inline uint8_t IndexAt(const uint8_t* row, int32_t x, uint16_t bits) {
  if (bits == 8) return row[x];
  return (x & 1) ? uint8_t(row[x >> 1] & 0x0F) : uint8_t(row[x >> 1] >> 4);
}

// 31 * 8 would stop at 248, so the top value is set apart to reach full 255; 30 gives 240.
inline uint8_t Expand5(uint32_t v) {
  return v == 31 ? 255 : uint8_t(v * 8);
}

// One DIB row (bottom-up order already resolved) into a frame row.
void StoreRow(const PackedDibLayout& layout, const uint8_t* table, const uint8_t* dib, int16_t type,
              uint8_t* row, int32_t width, int32_t bytesPerRow) {
  const uint16_t bits = layout.header.biBitCount;
  switch (bits) {
    case 1: {
      // The frame's row length decides how much is read, so it must not exceed the DIB's stride.
      std::memcpy(row, dib, size_t(bytesPerRow));
      // Frames keep white as a set bit; a table whose colour 0 is the light one is turned
      // round.
      if (Quad(table, 0)[0] != 0)
        for (int32_t i = 0; i < bytesPerRow; ++i) row[i] = uint8_t(~row[i]);
      break;
    }
    case 4:
    case 8:
      for (int32_t x = 0; x < width; ++x) {
        const uint8_t index = IndexAt(dib, x, bits);
        // An indexed frame keeps the index, which its colour table resolves later. A grey frame is
        // given no table, so it stores the grey itself: if entry 3 is 200, 200, 200, index 3
        // becomes 200.
        if (type == FRAMETYPE_INDEXED)
          row[x] = index;
        else
          // An index beyond the table has no colour: it reads as black.
          row[x] = index < layout.colorCount ? Quad(table, index)[2] : 0;
      }
      break;
    case 16:
      for (int32_t x = 0; x < width; ++x) {
        // The pixel is read as 5-5-5 with red highest and bit 15 ignored: 0x7C00 gives 255, 0, 0.
        const uint32_t v = foundation::Le16(dib + 2 * x);
        row[3 * x] = Expand5((v >> 10) & 31);
        row[3 * x + 1] = Expand5((v >> 5) & 31);
        row[3 * x + 2] = Expand5(v & 31);
      }
      break;
    case 24:
      for (int32_t x = 0; x < width; ++x) {
        row[3 * x] = dib[3 * x + 2];
        row[3 * x + 1] = dib[3 * x + 1];
        row[3 * x + 2] = dib[3 * x];
      }
      break;
  }
}

}  // namespace

FramePtr CreateFrameFromDib(const uint8_t* packed, size_t size) {
  const PackedDibLayout layout = CheckPackedDib(packed, size);
  // Requiring compression 0 also shuts out 16-bit DIBs that bring their own colour masks, so
  // StoreRow can count on 5-5-5.
  if (!layout.valid || layout.header.biCompression != 0) return nullptr;
  const BITMAPINFOHEADER& h = layout.header;
  const uint16_t bits = h.biBitCount;
  const uint8_t* table = packed + layout.tableOffset;
  int16_t type;
  switch (bits) {
    case 1:
      type = FRAMETYPE_MONO;
      break;
    case 4:
    case 8:
      type = GreyPalette(table, layout.colorCount) ? FRAMETYPE_GREY : FRAMETYPE_INDEXED;
      break;
    case 16:
    case 24:
      type = FRAMETYPE_RGB;
      break;
    default:
      return nullptr;
  }
  // Pixels per metre become dots per inch: 2835 * 254 / 10000 gives 72. A zero or negative value,
  // or a result above 32767, falls back to 75.
  const int64_t dpi = int64_t(h.biXPelsPerMeter) * 254 / 10000;
  FramePtr frame =
      CreateFrame(type, h.biWidth, h.biHeight, dpi < 1 || dpi > 32767 ? 75 : int32_t(dpi));
  if (!frame) return nullptr;
  if (type == FRAMETYPE_INDEXED) {
    FrameColorTablePtr colours = NewFrameColorTable();
    if (!colours) return nullptr;
    colours->count = 256;
    // Clearing first makes indices past the DIB's own table black, since StoreRow keeps such
    // indices unchanged.
    std::memset(colours->entries, 0, sizeof colours->entries);
    for (uint32_t i = 0; i < std::min<uint32_t>(layout.colorCount, 256); ++i) {
      const uint8_t* q = Quad(table, i);
      colours->entries[i][0] = q[2];
      colours->entries[i][1] = q[1];
      colours->entries[i][2] = q[0];
    }
    if (!SetFrameColorTable(frame.get(), *colours)) return nullptr;
  }
  const int32_t width = h.biWidth, height = h.biHeight;
  const int32_t bytesPerRow = GetFrameBytesPerRow(frame.get());
  const size_t stride = size_t(StrideOf(width, bits));
  const uint8_t* rows = packed + layout.bitsOffset;
  // The bottom row comes first.
  for (int32_t stored = 0; stored < height; ++stored) {
    uint8_t* row = LoadFrameLine(frame.get(), 0, height - 1 - stored, true);
    StoreRow(layout, table, rows + stride * size_t(stored), type, row, width, bytesPerRow);
  }
  if (IsFrameDamaged(frame.get())) return nullptr;
  return frame;
}

FramePtr CreateFrameFromDib(HGLOBAL dib) {
  if (!dib) return nullptr;
  // GlobalSize may report more than was asked for at allocation, so the layout check gets an upper
  // bound, not the DIB's exact length.
  const DWORD size = GlobalSize(dib);
  const auto* p = static_cast<const uint8_t*>(GlobalLock(dib));
  if (!p) return nullptr;
  FramePtr frame = CreateFrameFromDib(p, size);
  GlobalUnlock(dib);
  return frame;
}

HGLOBAL CreateDibFromFrame(FrameHeader* frame, const RECT* rect, uint16_t allocFlags) {
  // Refusing a damaged frame here means that the test after the row loop can only find damage that
  // arose during this call.
  if (!frame || IsFrameDamaged(frame)) return 0;
  const int16_t type = GetFrameType(frame);
  const int32_t frameWidth = GetFrameWidth(frame), frameHeight = GetFrameHeight(frame);
  RECT r = rect ? *rect : RECT{0, 0, int16_t(frameWidth - 1), int16_t(frameHeight - 1)};
  // A rectangle that misses the frame is empty rather than cut down to an edge of it.
  if (r.left > r.right || r.top > r.bottom || r.left >= frameWidth || r.right < 0 ||
      r.top >= frameHeight || r.bottom < 0) {
    return 0;
  }
  geometry::ClampRect(&r, 0, 0, frameWidth - 1, frameHeight - 1);
  const int32_t width = r.right - r.left + 1, height = r.bottom - r.top + 1;
  // This relies on the order of the type values: grey and indexed must not lie above
  // FRAMETYPE_INDEXED, while RGB and CMYK must.
  const uint16_t bits = type == FRAMETYPE_MONO ? 1 : type <= FRAMETYPE_INDEXED ? 8 : 24;
  const uint32_t colours = bits == 1 ? 2 : bits == 8 ? 256 : 0;
  const uint32_t stride = uint32_t(StrideOf(width, bits));
  const uint32_t image = stride * uint32_t(height);
  const uint32_t tableAt = kInfoHeaderSize;
  // The rows start at byte 48 for 1 bit, 1064 for 8 bits and 40 for 24 bits, which has no table.
  const uint32_t rowsAt = tableAt + 4 * colours;
  std::vector<uint8_t> rgb;
  // The scratch row is obtained before the global block, so a failure here has nothing to free.
  if (type == FRAMETYPE_CMYK && !foundation::TryResize(rgb, size_t(width) * 3)) return 0;
  const HGLOBAL block = GlobalAlloc(UINT(GMEM_MOVEABLE | allocFlags), rowsAt + image);
  if (!block) return 0;
  auto* p = static_cast<uint8_t*>(GlobalLock(block));
  if (!p) {
    GlobalFree(block);
    return 0;
  }
  const int32_t pelsPerMetre = int32_t(GetFrameResolution(frame)) * 10000 / 254;
  PutLe32(p, kInfoHeaderSize);
  PutLe32(p + 4, uint32_t(width));
  // A positive height declares the rows bottom-up, the order in which the row loop places them.
  PutLe32(p + 8, uint32_t(height));
  PutLe16(p + 12, 1);
  PutLe16(p + 14, bits);
  PutLe32(p + 16, 0);
  PutLe32(p + 20, image);
  PutLe32(p + 24, uint32_t(pelsPerMetre));
  PutLe32(p + 28, uint32_t(pelsPerMetre));
  PutLe32(p + 32, colours);
  PutLe32(p + 36, colours);
  uint8_t* table = p + tableAt;
  const FrameColorTable* frameColours = GetFrameColorTable(frame);
  for (uint32_t i = 0; i < colours; ++i) {
    uint8_t* q = table + 4 * i;
    if (bits == 1) {
      // With entry 0 black and entry 1 white a set bit stays white, so CreateFrameFromDib takes
      // such a DIB back without inverting it.
      std::memset(q, i ? 255 : 0, 3);
    } else if (type == FRAMETYPE_INDEXED && frameColours) {
      q[0] = frameColours->entries[i][2];
      q[1] = frameColours->entries[i][1];
      q[2] = frameColours->entries[i][0];
    } else {
      std::memset(q, int(i), 3);
    }
    q[3] = 0;
  }
  for (int32_t y = r.top; y <= r.bottom; ++y) {
    uint8_t* out = p + rowsAt + size_t(stride) * size_t(r.bottom - y);
    // Global memory starts with arbitrary bytes unless allocFlags asks for zeros. The 1-bit case
    // only sets bits, and the padding at the row's end is not written again.
    std::memset(out, 0, stride);
    switch (type) {
      case FRAMETYPE_MONO: {
        // The bits of the rectangle move to the start of the DIB row.
        const uint8_t* packed = LoadFrameLine(frame, 0, y, false);
        for (int32_t x = 0; x < width; ++x) {
          const int32_t at = r.left + x;
          if ((packed[at >> 3] >> (7 - (at & 7))) & 1) out[x >> 3] |= uint8_t(0x80 >> (x & 7));
        }
        break;
      }
      case FRAMETYPE_GREY:
      case FRAMETYPE_INDEXED:
        std::memcpy(out, GetFrameLine(frame, r.left, y, false), size_t(width));
        break;
      case FRAMETYPE_RGB:
      case FRAMETYPE_CMYK: {
        const uint8_t* row = GetFrameLine(frame, r.left, y, false);
        if (type == FRAMETYPE_CMYK) {
          ConvertFrameRow(row, FRAMETYPE_CMYK, nullptr, rgb.data(), FRAMETYPE_RGB, nullptr, width);
          row = rgb.data();
        }
        for (int32_t x = 0; x < width; ++x) {
          out[3 * x] = row[3 * x + 2];
          out[3 * x + 1] = row[3 * x + 1];
          out[3 * x + 2] = row[3 * x];
        }
        break;
      }
    }
  }
  GlobalUnlock(block);
  // A row that could not be had would leave a hole in the picture.
  if (IsFrameDamaged(frame)) {
    GlobalFree(block);
    return 0;
  }
  return block;
}

HGLOBAL FrameToDib(FrameHeader* frame, const RECT* rect) {
  return CreateDibFromFrame(frame, rect, 0);
}

}  // namespace imaging
