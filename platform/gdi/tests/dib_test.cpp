// Device-independent bitmaps: reading back at palette depths, round trips,
// run-length bits and bad headers.
#include <cstring>
#include <vector>

#include "platform/gdi/tests/gdi_test_util.h"

namespace {

using gditest::MemDC;

// Packed DIBs are put together as byte blocks of header, colour table and bits, drawn into memory
// DCs, and spot pixels are compared with colours worked out by hand. The palette-depth test runs
// the other way, from a bitmap into a buffer holding header and table. The palette used here has
// four 4-byte entries, hence the bits begin 16 bytes after the header. Images are bottom-up, so
// memory row 0 shows up as the lowest row on the surface.
std::vector<uint8_t> Dib(int w, int h, int bpp, uint32_t compression,
                         const std::vector<RGBQUAD>& colors, const std::vector<uint8_t>& bits) {
  std::vector<uint8_t> out(sizeof(BITMAPINFOHEADER) + colors.size() * 4 + bits.size());
  BITMAPINFOHEADER hd{};
  hd.biSize = sizeof hd;
  hd.biWidth = w;
  hd.biHeight = h;
  hd.biPlanes = 1;
  hd.biBitCount = WORD(bpp);
  hd.biCompression = compression;
  hd.biSizeImage = DWORD(bits.size());
  hd.biClrUsed = DWORD(colors.size());
  std::memcpy(out.data(), &hd, sizeof hd);
  // An empty vector may return a null data(), and memcpy from null is undefined even for zero
  // bytes.
  if (!colors.empty()) std::memcpy(out.data() + sizeof hd, colors.data(), colors.size() * 4);
  std::memcpy(out.data() + sizeof hd + colors.size() * 4, bits.data(), bits.size());
  return out;
}

TEST(Dibs, GetDIBitsAtPaletteDepths) {
  MemDC mono(16, 2, 1);
  SetPixel(mono.dc, 3, 0, 0);
  std::vector<uint8_t> buf(sizeof(BITMAPINFOHEADER) + 256 * 4);
  auto* bi = reinterpret_cast<BITMAPINFO*>(buf.data());
  // Width and height stay 0, so the bitmap has to supply the size. 16 pixels at 1 bit take 2
  // bytes, padded to 4, so two rows fill the 8 bytes of bits.
  bi->bmiHeader = BITMAPINFOHEADER{40, 0, 0, 1, 1, BI_RGB, 0, 0, 0, 0, 0};
  uint8_t bits[8] = {};
  EXPECT_EQ(GetDIBits(mono.dc, mono.bm, 0, 2, bits, bi, DIB_RGB_COLORS), 2);
  EXPECT_EQ(bi->bmiColors[0].rgbRed, 0);
  EXPECT_EQ(bi->bmiColors[1].rgbRed, 255);
  // Pixel 3 is bit 7 - 3 = 4 of the row's first byte, so clearing 0x10 from 0xFF leaves 0xEF.
  EXPECT_EQ(bits[4], 0xEF) << "the top row is last, pixel 3 black";
  EXPECT_EQ(bits[0], 0xFF);
  // A colour bitmap read as 4 bits takes the 16 colours.
  MemDC col(4, 1, 32);
  SetPixel(col.dc, 0, 0, RGB(255, 0, 0));
  SetPixel(col.dc, 1, 0, RGB(0, 0, 130));
  bi->bmiHeader = BITMAPINFOHEADER{40, 0, 0, 1, 4, BI_RGB, 0, 0, 0, 0, 0};
  EXPECT_EQ(GetDIBits(col.dc, col.bm, 0, 1, bits, bi, DIB_RGB_COLORS), 1);
  // The left pixel sits in the high nibble. Blue 130 is not in the table and goes to the nearest
  // entry, dark blue 128.
  EXPECT_EQ(bits[0], 0x94) << "bright red 9, dark blue 4";
  EXPECT_EQ(bits[1], 0xFF);
  EXPECT_EQ(GetDIBits(col.dc, col.bm, 0, 1, bits, bi, 7), 0);
  EXPECT_EQ(GetDIBits(col.dc, HBITMAP(col.dc), 0, 1, bits, bi, DIB_RGB_COLORS), 0);
}

TEST(Dibs, RoundTripRunLengthAndBadHeaders) {
  // RGBQUAD stores blue, green, red, so entry 1 is red, 2 green and 3 blue.
  const std::vector<RGBQUAD> pal = {{0, 0, 0, 0}, {0, 0, 255, 0}, {0, 255, 0, 0}, {255, 0, 0, 0}};
  // 4 x 2, 8 bits, bottom-up: the first row in memory is the bottom row.
  std::vector<uint8_t> dib = Dib(4, 2, 8, BI_RGB, pal, {1, 2, 3, 0, 0, 0, 3, 3});
  auto* bi = reinterpret_cast<BITMAPINFO*>(dib.data());
  const uint8_t* bits = dib.data() + sizeof(BITMAPINFOHEADER) + 16;
  MemDC m(8, 8, 32);
  EXPECT_EQ(StretchDIBits(m.dc, 0, 0, 4, 2, 0, 0, 4, 2, bits, bi, DIB_RGB_COLORS, SRCCOPY), 2);
  EXPECT_EQ(m.Rgb(0, 1), 0xFF0000u);
  EXPECT_EQ(m.Rgb(1, 1), 0x00FF00u);
  EXPECT_EQ(m.Rgb(2, 1), 0x0000FFu);
  EXPECT_EQ(m.Rgb(2, 0), 0x0000FFu);
  EXPECT_EQ(m.Rgb(0, 0), 0u);
  EXPECT_EQ(SetDIBitsToDevice(m.dc, 4, 4, 4, 2, 0, 0, 0, 2, bits, bi, DIB_RGB_COLORS), 2);
  EXPECT_EQ(m.Rgb(4, 5), 0xFF0000u);
  EXPECT_EQ(m.Rgb(7, 4), 0x0000FFu);

  // CreateDIBitmap and GetDIBits at 24 bits give the colours back.
  HBITMAP hb = CreateDIBitmap(m.dc, &bi->bmiHeader, CBM_INIT, bits, bi, DIB_RGB_COLORS);
  ASSERT_NE(hb, 0);
  std::vector<uint8_t> out(sizeof(BITMAPINFOHEADER) + 1024);
  auto* oi = reinterpret_cast<BITMAPINFO*>(out.data());
  oi->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  oi->bmiHeader.biBitCount = 24;
  EXPECT_EQ(GetDIBits(m.dc, hb, 0, 2, nullptr, oi, DIB_RGB_COLORS), 2);
  // Four pixels of 3 bytes make 12, already a multiple of 4, and two rows make 24.
  EXPECT_EQ(oi->bmiHeader.biSizeImage, 24u);
  std::vector<uint8_t> got(24);
  EXPECT_EQ(GetDIBits(m.dc, hb, 0, 2, got.data(), oi, DIB_RGB_COLORS), 2);
  EXPECT_EQ(got[0], 0);  // bottom row, first pixel: blue component of red
  EXPECT_EQ(got[2], 255);
  EXPECT_EQ(got[12 + 9 + 2], 0);
  EXPECT_EQ(got[12 + 9], 255) << "top row, last pixel: blue";
  DeleteObject(hb);

  // Run-length 8: a run, a literal, end of line, a delta, end of image.
  std::vector<uint8_t> rle = {2, 1, 0, 3, 2, 3, 2, 0, 0, 0, 0, 2, 1, 0, 1, 3, 0, 1};
  // Decoded, the bottom row is entries 1 1 2 3 2. The literal's three bytes are followed by one
  // pad byte, and the delta 0, 2, 1, 0 moves one pixel right and no lines up.
  std::vector<uint8_t> rdib = Dib(6, 2, 8, BI_RLE8, pal, rle);
  auto* ri = reinterpret_cast<BITMAPINFO*>(rdib.data());
  const uint8_t* rbits = rdib.data() + sizeof(BITMAPINFOHEADER) + 16;
  MemDC r(8, 8, 32);
  EXPECT_EQ(StretchDIBits(r.dc, 0, 0, 6, 2, 0, 0, 6, 2, rbits, ri, DIB_RGB_COLORS, SRCCOPY), 2);
  EXPECT_EQ(r.Rgb(0, 1), 0xFF0000u);
  EXPECT_EQ(r.Rgb(1, 1), 0xFF0000u);
  EXPECT_EQ(r.Rgb(2, 1), 0x00FF00u);
  EXPECT_EQ(r.Rgb(3, 1), 0x0000FFu);
  EXPECT_EQ(r.Rgb(4, 1), 0x00FF00u);
  EXPECT_EQ(r.Rgb(1, 0), 0x0000FFu) << "after a delta of one pixel on the second line";
  EXPECT_EQ(r.Rgb(0, 0), 0u) << "skipped pixels take entry 0";
  // Run-length 4: a run alternates its two nibbles; a literal is padded to a word.
  std::vector<uint8_t> r4 = Dib(6, 1, 4, BI_RLE4, pal, {3, 0x12, 0, 3, 0x31, 0x20, 0, 1});
  // The run 3, 0x12 gives 1 2 1; the literal 0x31, 0x20 gives 3 1 2, its last nibble unused.
  auto* r4i = reinterpret_cast<BITMAPINFO*>(r4.data());
  EXPECT_EQ(SetDIBitsToDevice(r.dc, 0, 4, 6, 1, 0, 0, 0, 1,
                              r4.data() + sizeof(BITMAPINFOHEADER) + 16, r4i, DIB_RGB_COLORS),
            1);
  std::string got4;
  for (int x = 0; x < 6; ++x)
    got4 += r.Rgb(x, 4) == 0xFF0000u ? 'r' : r.Rgb(x, 4) == 0x00FF00u ? 'g' : 'b';
  EXPECT_EQ(got4, "rgrbrg");
  // Run-length data that overruns its size or the image is cut off, never read past.
  for (std::vector<uint8_t> bad : {std::vector<uint8_t>{255, 1, 0, 2, 255, 255, 40, 2},
                                   std::vector<uint8_t>{0, 200, 1, 2}, std::vector<uint8_t>{0}}) {
    // In turn: a run of 255 in a row of 6, a literal promising 200 pixels with two bytes left, and
    // half a code. The block ends with the bits, so there is no slack behind them.
    std::vector<uint8_t> bd = Dib(6, 2, 8, BI_RLE8, pal, bad);
    auto* bh = reinterpret_cast<BITMAPINFO*>(bd.data());
    StretchDIBits(r.dc, 0, 0, 6, 2, 0, 0, 6, 2, bd.data() + sizeof(BITMAPINFOHEADER) + 16, bh,
                  DIB_RGB_COLORS, SRCCOPY);
  }
  // Headers that make no sense are refused.
  for (auto change : std::vector<void (*)(BITMAPINFOHEADER&)>{
           [](BITMAPINFOHEADER& h) { h.biWidth = -4; }, [](BITMAPINFOHEADER& h) { h.biHeight = 0; },
           [](BITMAPINFOHEADER& h) { h.biBitCount = 7; },
           [](BITMAPINFOHEADER& h) { h.biSize = 12; },
           [](BITMAPINFOHEADER& h) { h.biClrUsed = 1000; },
           [](BITMAPINFOHEADER& h) { h.biWidth = 1 << 20; },
           [](BITMAPINFOHEADER& h) { h.biCompression = BI_RLE4; }}) {
    std::vector<uint8_t> copy = dib;
    auto* ci = reinterpret_cast<BITMAPINFO*>(copy.data());
    // One field is changed in a fresh copy, so each refusal has a single cause. For instance, 1000
    // colours exceed the 256 that 8 bits can index, and BI_RLE4 needs 4 bits a pixel.
    change(ci->bmiHeader);
    EXPECT_EQ(StretchDIBits(m.dc, 0, 0, 4, 2, 0, 0, 4, 2, bits, ci, DIB_RGB_COLORS, SRCCOPY), 0);
    EXPECT_EQ(CreateDIBitmap(m.dc, &ci->bmiHeader, CBM_INIT, bits, ci, DIB_RGB_COLORS), 0);
  }
}

}  // namespace
