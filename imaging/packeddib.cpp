/*
 * Moves pictures between GDI bitmaps, image objects and packed DIBs in global memory blocks.
 * CheckPackedDib guards the reading side: it works out where the colour table and the rows lie and
 * refuses a block whose stated sizes do not fit its bytes; the pointer getters and the BMP file
 * conversion rely on its result. The functions that make a block compute its size in 64 bits,
 * allocate and lock it, and write the header before GDI or a plain copy fills in the rest. A
 * returned block belongs to the caller, and a new block is freed again when a later step fails.
 */
#include "imaging/packeddib.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "foundation/alloc.h"
#include "foundation/byteorder.h"
#include "foundation/winrecords.h"
#include "imaging/framedib.h"
#include "imaging/frameimage.h"
#include "imaging/rasterrecord.h"
#include "win/kernel.h"
#include "win/user.h"

namespace imaging {

namespace {

// At 32 bits per pixel the largest sides give about 4.29 billion row bytes, more than a signed
// 32-bit number holds, which is why sizes are worked out in 64 bits.
constexpr int64_t kMaxSide = 32767;
// No packed DIB the program takes holds more rows than this.
constexpr uint64_t kMaxRowBytes = uint64_t(1) << 28;

// Entries of a full colour table: 2, 16 or 256 for 1, 4 or 8 bits, and 0 for deeper images, which
// store their colours in the pixels.
uint32_t FullTableSize(uint16_t bitCount) {
  return bitCount <= 8 ? (1u << bitCount) : 0;
}

// Bytes of one row, rounded up to whole 32-bit words: 10 pixels of 24 bits are 240 bits, (240 +
// 31) / 32 = 8 words, so 32 bytes.
uint64_t Stride(int64_t width, int64_t bitCount) {
  return uint64_t((bitCount * width + 31) / 32 * 4);
}

}  // namespace

// Each test relies on the ones before it, so their order matters. A refused layout can already
// carry the header read from the bytes, so callers must test valid before they use any other
// field.
PackedDibLayout CheckPackedDib(const uint8_t* bytes, size_t size) {
  PackedDibLayout layout;
  constexpr uint32_t kHeader = foundation::kBitmapInfoHeaderSize;
  if (!bytes || size < kHeader) return layout;
  layout.header = foundation::ReadBitmapInfoHeader(bytes);
  const BITMAPINFOHEADER& h = layout.header;
  // Later headers extend the info header; the colour table follows the header's own size.
  if (h.biSize < kHeader || h.biSize > size || h.biWidth <= 0 || h.biHeight <= 0 ||
      h.biWidth > kMaxSide || h.biHeight > kMaxSide || h.biPlanes != 1) {
    return layout;
  }
  const uint16_t bits = h.biBitCount;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return layout;
  // Compression 1 is run-length coding for 8 bits and 2 the one for 4 bits. Higher codes are
  // refused, among them the bit-field form, which puts colour masks after the header where this
  // layout expects the table.
  if (h.biCompression > 2 || (h.biCompression == 1 && bits != 8) ||
      (h.biCompression == 2 && bits != 4)) {
    return layout;
  }
  // Deeper images may state a table of any length here; the total tested against the size below
  // bounds it.
  if (bits <= 8 && h.biClrUsed > FullTableSize(bits)) return layout;
  const uint64_t colors = h.biClrUsed ? h.biClrUsed : FullTableSize(bits);
  // Compressed rows have no length that follows from the sides, so the stated image size counts,
  // and a stated 0 is refused just below.
  const uint64_t rows =
      h.biCompression ? uint64_t(h.biSizeImage) : Stride(h.biWidth, bits) * uint64_t(h.biHeight);
  if (rows == 0 || rows > kMaxRowBytes) return layout;
  // Run-length rows decode to as many bytes as plain rows: the same limit holds for them,
  // whatever the few bytes of codes that claim them.
  if (h.biCompression && Stride(h.biWidth, bits) * uint64_t(h.biHeight) > kMaxRowBytes)
    return layout;
  // A stated size of 0 is allowed for plain rows. A larger one than needed passes too, but
  // rowBytes keeps the computed length.
  if (!h.biCompression && h.biSizeImage && h.biSizeImage < rows) return layout;
  // For 16 x 2 pixels of 8 bits with no used count this is 40 + 4 * 256 + 32 = 1096 bytes, and the
  // rows begin at 1064.
  const uint64_t need = uint64_t(h.biSize) + 4 * colors + rows;
  if (need > size) return layout;
  layout.colorCount = uint32_t(colors);
  layout.tableOffset = h.biSize;
  layout.bitsOffset = size_t(h.biSize + 4 * colors);
  layout.rowBytes = rows;
  layout.valid = true;
  return layout;
}

// The result points into the caller's bytes, so it holds only as long as they stay locked and in
// place.
const uint8_t* GetDIBColorTable(const uint8_t* packed, size_t size) {
  const PackedDibLayout layout = CheckPackedDib(packed, size);
  return layout.valid ? packed + layout.tableOffset : nullptr;
}

const uint8_t* GetPackedDibBits(const uint8_t* packed, size_t size) {
  const PackedDibLayout layout = CheckPackedDib(packed, size);
  return layout.valid ? packed + layout.bitsOffset : nullptr;
}

HGLOBAL CaptureDIB(HBITMAP bitmap, HDC hdc) {
  if (!bitmap || !hdc) return 0;
  BITMAP bm{};
  if (!GetObject(bitmap, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0) return 0;
  int bits = GetDeviceCaps(hdc, BITSPIXEL);
  const int planes = GetDeviceCaps(hdc, PLANES);
  if (bits > 8) bits = 24;
  // Four planes of one bit give 16 colours, which a packed DIB with its single plane stores as 4
  // bits.
  if (bits == 1 && planes == 4) bits = 4;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24) bits = 24;
  // GetDIBits fills the whole table of the bit count, so the block holds it whole even
  // where the device's palette is smaller.
  const uint32_t colors = FullTableSize(uint16_t(bits));
  const uint64_t rows = Stride(bm.bmWidth, bits) * uint64_t(bm.bmHeight);
  constexpr uint32_t kHeader = foundation::kBitmapInfoHeaderSize;
  const uint64_t bytes = kHeader + 4ull * colors + rows;
  if (bytes > 0x7FFFFFFF) return 0;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, DWORD(bytes));
  if (!block) return 0;
  auto* p = static_cast<uint8_t*>(GlobalLock(block));
  if (!p) {
    GlobalFree(block);
    return 0;
  }
  BITMAPINFOHEADER h{};
  h.biSize = kHeader;
  h.biWidth = bm.bmWidth;
  h.biHeight = bm.bmHeight;
  h.biPlanes = 1;
  h.biBitCount = WORD(bits);
  foundation::WriteBitmapInfoHeader(h, p);
  // GetDIBits completes the header in the block and writes the table and the rows after it.
  const int got = GetDIBits(hdc, bitmap, 0, UINT(bm.bmHeight), p + kHeader + 4 * colors,
                            reinterpret_cast<BITMAPINFO*>(p), DIB_RGB_COLORS);
  // GetDIBits returns the number of rows it copied; fewer than the height counts as a failure, so
  // no half-filled picture is handed out.
  if (got != bm.bmHeight) {
    GlobalUnlock(block);
    GlobalFree(block);
    return 0;
  }
  // The whole table is stored: no count of used colours.
  BITMAPINFOHEADER filled = foundation::ReadBitmapInfoHeader(p);
  // CheckPackedDib takes a count of 0 as the full table, which matches the offset at which the
  // rows were written.
  filled.biClrUsed = 0;
  foundation::WriteBitmapInfoHeader(filled, p);
  GlobalUnlock(block);
  return block;
}

// Negative sides count as 0. A result of 0 can also mean that the size passes 0x7FFFFFFF. For 10 x
// 10 pixels of 24 bits it is 320 bytes, or 480 when compressed.
uint32_t DibImageBytes(int32_t width, int32_t height, uint16_t bits, DWORD compression) {
  const uint64_t plain = Stride(std::max(width, 0), bits) * uint64_t(std::max(height, 0));
  const uint64_t bytes = compression ? plain * 3 / 2 : plain;
  return bytes > 0x7FFFFFFF ? 0 : uint32_t(bytes);
}

// Asks GetDIBits twice: first without a row buffer to learn the image size, then with the block
// grown to hold the rows.
HGLOBAL ConvertBitmapToDib(HBITMAP bitmap, DWORD compression, uint16_t bits, HPALETTE palette) {
  if (!bitmap) return 0;
  CScreenDC screen;
  const HDC dc = screen.Get();
  if (!dc) return 0;
  if (!palette) palette = HPALETTE(GetStockObject(DEFAULT_PALETTE));
  BITMAP bm{};
  if (!GetObject(bitmap, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0) return 0;
  if (bits == 0) {
    const int depth = bm.bmPlanes * bm.bmBitsPixel;
    bits = uint16_t(depth <= 1 ? 1 : depth <= 4 ? 4 : depth <= 8 ? 8 : 24);
  }
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24) return 0;
  SIZE dimension{};
  GetBitmapDimensionEx(bitmap, &dimension);
  BITMAPINFOHEADER h{};
  h.biSize = foundation::kBitmapInfoHeaderSize;
  h.biWidth = bm.bmWidth;
  h.biHeight = bm.bmHeight;
  h.biPlanes = 1;
  h.biBitCount = bits;
  h.biCompression = compression;
  // The dimension is in tenths of a millimetre: 300 pixels over 254 units (25.4 mm) give 3000000 /
  // 254 = 11811 pixels per metre. The product is taken in 64 bits so that it cannot overflow.
  h.biXPelsPerMeter = dimension.cx > 0 ? LONG(int64_t(bm.bmWidth) * 10000 / dimension.cx) : 0;
  h.biYPelsPerMeter = dimension.cy > 0 ? LONG(int64_t(bm.bmHeight) * 10000 / dimension.cy) : 0;
  // The palette must be selected and realized before GetDIBits translates the colours. The old one
  // goes back into the DC below on success and on failure alike.
  const HPALETTE old = SelectPalette(dc, palette, FALSE);
  RealizePalette(dc);
  const uint32_t head = h.biSize + 4 * FullTableSize(bits);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, head);
  bool ok = false;
  if (auto* p = block ? static_cast<uint8_t*>(GlobalLock(block)) : nullptr) {
    foundation::WriteBitmapInfoHeader(h, p);
    // Without bits GetDIBits completes the header: the image size among it.
    ok = GetDIBits(dc, bitmap, 0, UINT(bm.bmHeight), nullptr, reinterpret_cast<BITMAPINFO*>(p),
                   DIB_RGB_COLORS) != 0;
    h = foundation::ReadBitmapInfoHeader(p);
    GlobalUnlock(block);
  }
  // Some drivers leave the image size at 0, so an estimate that allows for run-length growth takes
  // its place.
  if (ok && h.biSizeImage == 0)
    h.biSizeImage = DibImageBytes(h.biWidth, h.biHeight, bits, compression);
  ok = ok && h.biSizeImage > 0 && uint64_t(head) + h.biSizeImage <= 0x7FFFFFFF;
  if (ok) {
    // When growing fails the old block still exists, so its handle is kept for the clean-up at the
    // end.
    const HGLOBAL grown = GlobalReAlloc(block, head + h.biSizeImage, GMEM_MOVEABLE | GMEM_ZEROINIT);
    if (grown) block = grown;
    ok = grown != 0;
  }
  if (ok) {
    auto* p = static_cast<uint8_t*>(GlobalLock(block));
    // The header is written again because the image size may have been filled in by the estimate.
    // The comma expression does this before the rows are fetched.
    ok = p && (foundation::WriteBitmapInfoHeader(h, p),
               GetDIBits(dc, bitmap, 0, UINT(bm.bmHeight), p + head,
                         reinterpret_cast<BITMAPINFO*>(p), DIB_RGB_COLORS) == bm.bmHeight);
    if (p) GlobalUnlock(block);
  }
  SelectPalette(dc, old, FALSE);
  if (!ok && block) {
    GlobalFree(block);
    block = 0;
  }
  return block;
}

std::unique_ptr<DibImage> DibFromGlobalDib(HGLOBAL block, bool freeBlock) {
  std::unique_ptr<DibImage> dib = foundation::TryNew<DibImage>();
  if (dib && !DibImageFromPackedDib(block, *dib)) dib.reset();
  // The block is freed after the conversion has read it, and also when no image object could be
  // allocated.
  if (freeBlock && block) GlobalFree(block);
  return dib;
}

namespace {

constexpr uint32_t kFileHeaderSize = 14;

// The file header of a packed DIB of the size with its bits at the offset from the DIB's
// start.
void WriteFileHeader(uint8_t* out, uint32_t dibSize, uint32_t bitsOffset) {
  out[0] = 'B';
  out[1] = 'M';
  foundation::PutLe32(out + 2, dibSize + kFileHeaderSize);
  foundation::PutLe16(out + 6, 0);
  foundation::PutLe16(out + 8, 0);
  // The offset counts from the start of the file: a 256-colour DIB has its rows at 40 + 1024 + 14
  // = 1078.
  foundation::PutLe32(out + 10, bitsOffset + kFileHeaderSize);
}

}  // namespace

HGLOBAL ImageToPackedDib(const graphics::ImageRef& ref, bool asFile, UINT flags) {
  if (!ref.image) return 0;
  if (ref.kind == graphics::IMAGEKIND_FRAME) {
    const auto& frame = static_cast<const FrameImage&>(*ref.image);
    if (!frame.frame) return 0;
    HGLOBAL dib = CreateDibFromFrame(frame.frame.get(), nullptr, uint16_t(flags));
    if (!dib || !asFile) return dib;
    // The conversion leaves the DIB with its owner when it fails, so it is freed here; on success
    // the file handle replaces it.
    HGLOBAL file = PackedDibToBmpFile(dib);
    if (!file) GlobalFree(dib);
    return file;
  }
  if (ref.kind != graphics::IMAGEKIND_DIB) return 0;
  const auto& dib = static_cast<const DibImage&>(*ref.image);
  const uint16_t colors = GetColorTableSize(dib);
  const int64_t rowBytes = dib.imageSize ? int64_t(dib.imageSize) : dib.RowBytes();
  // The table loop and the copy below read this many colours and bytes from the image, so both
  // must be present.
  if (rowBytes <= 0 || uint64_t(rowBytes) > dib.bits.size() || dib.colors.size() < colors) return 0;
  constexpr uint32_t kHeader = foundation::kBitmapInfoHeaderSize;
  const uint32_t lead = asFile ? kFileHeaderSize : 0;
  const uint64_t total = uint64_t(lead) + kHeader + 4ull * colors + uint64_t(rowBytes);
  if (total > 0x7FFFFFFF) return 0;
  HGLOBAL block = GlobalAlloc(flags, DWORD(total));
  if (!block) return 0;
  auto* p = static_cast<uint8_t*>(GlobalLock(block));
  if (!p) {
    GlobalFree(block);
    return 0;
  }
  if (asFile) WriteFileHeader(p, uint32_t(total) - lead, kHeader + 4u * colors);
  BITMAPINFOHEADER h{};
  h.biSize = kHeader;
  h.biWidth = dib.width;
  h.biHeight = dib.height;
  h.biPlanes = 1;
  h.biBitCount = dib.bitCount;
  h.biCompression = BI_RGB;
  h.biSizeImage = uint32_t(rowBytes);
  h.biXPelsPerMeter = dib.xPelsPerMetre;
  h.biYPelsPerMeter = dib.yPelsPerMetre;
  h.biClrUsed = dib.colorsUsed;
  h.biClrImportant = dib.colorsImportant;
  foundation::WriteBitmapInfoHeader(h, p + lead);
  uint8_t* table = p + lead + kHeader;
  for (uint16_t i = 0; i < colors; ++i) {
    const COLORREF c = graphics::ColorToCOLORREF(dib.colors[i]);
    table[4 * i] = GetBValue(c);
    table[4 * i + 1] = GetGValue(c);
    table[4 * i + 2] = GetRValue(c);
    table[4 * i + 3] = 0;
  }
  std::memcpy(table + 4 * colors, dib.bits.data(), size_t(rowBytes));
  GlobalUnlock(block);
  return block;
}

// Checks the DIB before growing the block, so one that is refused keeps its size and contents. The
// lock is given up first because a locked block cannot move to find room.
HGLOBAL PackedDibToBmpFile(HGLOBAL packed) {
  if (!packed) return 0;
  // GlobalSize may report more than was asked for at allocation; the whole reported size is moved
  // and counted in the file header.
  const DWORD size = GlobalSize(packed);
  {
    auto* p = static_cast<const uint8_t*>(GlobalLock(packed));
    if (!p) return 0;
    const PackedDibLayout layout = CheckPackedDib(p, size);
    GlobalUnlock(packed);
    if (!layout.valid) return 0;
  }
  HGLOBAL grown = GlobalReAlloc(packed, size + kFileHeaderSize, GMEM_MOVEABLE);
  if (!grown) return 0;
  auto* p = static_cast<uint8_t*>(GlobalLock(grown));
  if (!p) return 0;
  // Source and destination overlap by all but 14 bytes, so this must be memmove.
  std::memmove(p + kFileHeaderSize, p, size);
  const PackedDibLayout layout = CheckPackedDib(p + kFileHeaderSize, size);
  WriteFileHeader(p, size, uint32_t(layout.bitsOffset));
  GlobalUnlock(grown);
  return grown;
}

}  // namespace imaging
