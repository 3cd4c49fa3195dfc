// DIB images: their pixels and rectangles by bit count, the packed form in and out, the
// checks that refuse damaged packed DIBs before a row is read, pattern images, and drawing
// through GDI.
#include "imaging/dibimage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "graphics/offscreencontext.h"
#include "graphics/tests/enginesession.h"
#include "graphics/tests/gdirecords.h"
#include "platform/surface.h"
#include "win/kernel.h"

namespace imaging {
namespace {

using geometry::BoundsL;
using geometry::PointL;
using graphics::ColorSpec;
using graphics::MakeRgbColor;

// A packed DIB: the header, n quads and the rows.
std::vector<uint8_t> Packed(int32_t w, int32_t h, uint16_t bits, const std::vector<RGBQUAD>& quads,
                            const std::vector<uint8_t>& rows, uint32_t sizeImage = 0,
                            uint32_t used = 0) {
  BITMAPINFOHEADER hdr{};
  hdr.biSize = 40;
  hdr.biWidth = w;
  hdr.biHeight = h;
  hdr.biPlanes = 1;
  hdr.biBitCount = bits;
  hdr.biSizeImage = sizeImage;
  hdr.biClrUsed = used;
  std::vector<uint8_t> out(40);
  std::memcpy(out.data(), &hdr, 40);
  for (const RGBQUAD& q : quads) out.insert(out.end(), {q.rgbBlue, q.rgbGreen, q.rgbRed, 0});
  out.insert(out.end(), rows.begin(), rows.end());
  return out;
}

uint32_t Rgb(const ColorSpec& c) {
  const COLORREF r = graphics::ColorToCOLORREF(c);
  return (uint32_t(GetRValue(r)) << 16) | (uint32_t(GetGValue(r)) << 8) | GetBValue(r);
}

using DibTest = graphics::test::EngineTest;

TEST_F(DibTest, PixelsByBitCount) {
  // 1 bit, colours red and blue: pixels read black or white, the table is not consulted.
  const std::vector<RGBQUAD> redBlue = {{0, 0, 255, 0}, {255, 0, 0, 0}};
  DibImage mono;
  ASSERT_TRUE(DibImageFromPackedDib(Packed(8, 2, 1, redBlue, {0x80, 0, 0, 0, 0x01, 0, 0, 0}).data(),
                                    40 + 8 + 8, mono));
  EXPECT_EQ(Rgb(mono.GetPixel({0, 1})), 0xFFFFFFu);  // stored bottom row first
  EXPECT_EQ(Rgb(mono.GetPixel({7, 0})), 0xFFFFFFu);
  EXPECT_EQ(Rgb(mono.GetPixel({1, 1})), 0u);
  EXPECT_EQ(Rgb(mono.GetPixel({8, 0})), 0xFFFFFFu);  // outside: white
  // A grey of 1 sets the bit; pure blue (0, 0, 10) is grey 1, (0, 0, 9) grey 0.
  mono.SetPixel({2, 0}, MakeRgbColor(1, 1, 1));
  EXPECT_EQ(Rgb(mono.GetPixel({2, 0})), 0xFFFFFFu);
  mono.SetPixel({3, 0}, MakeRgbColor(0, 0, 10));
  EXPECT_EQ(Rgb(mono.GetPixel({3, 0})), 0xFFFFFFu);
  mono.SetPixel({3, 0}, MakeRgbColor(0, 0, 9));
  EXPECT_EQ(Rgb(mono.GetPixel({3, 0})), 0u);
  mono.SetPixel({8, 0}, MakeRgbColor(0, 0, 9));  // not written
  // 8 bits: the nearest entry of the table.
  std::vector<RGBQUAD> grey(256);
  for (int i = 0; i < 256; ++i) grey[size_t(i)] = {uint8_t(i), uint8_t(i), uint8_t(i), 0};
  DibImage eight;
  ASSERT_TRUE(
      DibImageFromPackedDib(Packed(4, 1, 8, grey, {1, 2, 3, 4}).data(), 40 + 1024 + 4, eight));
  EXPECT_EQ(Rgb(eight.GetPixel({2, 0})), 0x030303u);
  eight.SetPixel({0, 0}, MakeRgbColor(100, 102, 104));
  EXPECT_EQ(Rgb(eight.GetPixel({0, 0})), 0x666666u);
  // 24 bits: blue, green, red bytes.
  DibImage rgb;
  ASSERT_TRUE(InitDibImage(2, 2, 24, nullptr, nullptr, 0, 0, 0, 0, 0, 0, rgb));
  rgb.SetPixel({1, 0}, MakeRgbColor(10, 20, 30));
  EXPECT_EQ(rgb.bits[size_t(rgb.Stride()) + 3], 30);  // top row is stored last
  EXPECT_EQ(Rgb(rgb.GetPixel({1, 0})), 0x0A141Eu);
  // 4 bits: the left pixel in the high nibble.
  std::vector<RGBQUAD> sixteen(16);
  for (int i = 0; i < 16; ++i) sixteen[size_t(i)] = {uint8_t(i * 16), 0, 0, 0};
  DibImage four;
  ASSERT_TRUE(
      DibImageFromPackedDib(Packed(2, 1, 4, sixteen, {0x3A, 0, 0, 0}).data(), 40 + 64 + 4, four));
  EXPECT_EQ(Rgb(four.GetPixel({0, 0})), 0x000030u);
  EXPECT_EQ(Rgb(four.GetPixel({1, 0})), 0x0000A0u);
  four.SetPixel({1, 0}, MakeRgbColor(0, 0, 0x50));
  EXPECT_EQ(four.bits[0], 0x35);
}

TEST_F(DibTest, RectanglesAreClampedAndInverted) {
  DibImage mono;
  ASSERT_TRUE(InitDibImage(100, 3, 1, nullptr, nullptr, 0, 0, 0, 0, 0, 0, mono));
  // Right beyond the width fills up to the last column.
  mono.FillRect({90, 1, 10000, 1}, MakeRgbColor(255, 255, 255));
  for (int32_t x = 85; x < 100; ++x)
    EXPECT_EQ(Rgb(mono.GetPixel({x, 1})), x >= 90 ? 0xFFFFFFu : 0u) << x;
  mono.FillRect({0, 2, 10, 1}, MakeRgbColor(255, 255, 255));  // top beyond bottom: nothing
  EXPECT_EQ(Rgb(mono.GetPixel({5, 2})), 0u);
  mono.InvertRect({3, 0, 12, 0});
  for (int32_t x = 0; x < 16; ++x)
    EXPECT_EQ(Rgb(mono.GetPixel({x, 0})), x >= 3 && x <= 12 ? 0xFFFFFFu : 0u) << x;
  // 24 bits complement every byte; 8 bits map to the entry nearest the complement.
  DibImage rgb;
  ASSERT_TRUE(InitDibImage(4, 4, 24, nullptr, nullptr, 0, 0, 0, 0, 0, 0, rgb));
  rgb.FillRect({0, 0, 3, 3}, MakeRgbColor(10, 20, 30));
  rgb.InvertRect({1, 1, 2, 2});
  EXPECT_EQ(Rgb(rgb.GetPixel({1, 1})), 0xF5EBE1u);
  EXPECT_EQ(Rgb(rgb.GetPixel({0, 0})), 0x0A141Eu);
  const ColorSpec two[256] = {MakeRgbColor(0, 0, 0), MakeRgbColor(250, 250, 250)};
  DibImage eight;
  ASSERT_TRUE(InitDibImage(4, 1, 8, nullptr, two, 0, 0, 0, 0, 0, 0, eight));
  eight.InvertRect({0, 0, 1, 0});
  EXPECT_EQ(eight.bits[0], 1);
  EXPECT_EQ(eight.bits[2], 0);
}

TEST_F(DibTest, OneBitRowsAreFilledByMasksAndFourBitRowsKeepTheirOuterNibbles) {
  // One-bit rows of 3 bytes (stride 4), two rows, the top row stored last.
  struct MonoCase {
    BoundsL rect;
    uint32_t grey;
    uint8_t start;
    uint8_t top[3];
  };
  const MonoCase mono[] = {
      {{2, 0, 5, 0}, 1, 0x00, {0x3C, 0x00, 0x00}},   // inside one byte
      {{6, 0, 17, 0}, 1, 0x00, {0x03, 0xFF, 0xC0}},  // two edges and a whole byte between
      {{0, 0, 23, 0}, 0, 0xFF, {0x00, 0x00, 0x00}},  // clearing
      {{3, 0, 9, 0}, 0, 0xFF, {0xE0, 0x3F, 0xFF}},
      {{5, 0, 4, 0}, 1, 0x00, {0x00, 0x00, 0x00}},   // left beyond right: nothing
      {{0, 0, 40, 0}, 1, 0x00, {0x00, 0x00, 0x00}},  // beyond the rows: nothing
  };
  for (const MonoCase& c : mono) {
    std::vector<uint8_t> bits(8, c.start);
    FillMonoRect(c.rect, c.grey, 4, 2, bits.data());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(bits[size_t(4 + i)], c.top[i]) << c.rect.left << " " << i;
    EXPECT_EQ(bits[0], c.start) << "the other row";
  }
  // Four bits: index 2 written into both nibbles of whole bytes, an odd left edge keeping
  // its high nibble and an even right edge its low one.
  ColorSpec table[16];
  for (int i = 0; i < 16; ++i) table[i] = MakeRgbColor(uint8_t(i * 16), 0, 0);
  struct FourCase {
    int32_t left, right;
    uint8_t row[4];
  };
  const FourCase four[] = {
      {0, 7, {0x22, 0x22, 0x22, 0x22}}, {1, 6, {0xF2, 0x22, 0x22, 0x2F}},
      {1, 1, {0xF2, 0xFF, 0xFF, 0xFF}}, {2, 2, {0xFF, 0x2F, 0xFF, 0xFF}},
      {3, 4, {0xFF, 0xF2, 0x2F, 0xFF}}, {-5, 100, {0x22, 0x22, 0x22, 0x22}},
  };
  for (const FourCase& c : four) {
    DibImage dib;
    const uint8_t ones[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    ASSERT_TRUE(InitDibImage(8, 1, 4, ones, table, 0, 0, 0, 0, 0, 0, dib));
    FillDibRect({c.left, 0, c.right, 0}, MakeRgbColor(0x20, 0, 0), dib);
    EXPECT_EQ(std::vector<uint8_t>(dib.bits.begin(), dib.bits.end()),
              std::vector<uint8_t>(c.row, c.row + 4))
        << c.left << ".." << c.right;
  }
}

TEST_F(DibTest, AnImageWhoseRowsDoNotCoverItsLinesMakesNoBitmap) {
  const ColorSpec two[2] = {MakeRgbColor(0, 0, 0), MakeRgbColor(255, 255, 255)};
  DibImage dib;
  ASSERT_TRUE(InitDibImage(8, 4, 1, nullptr, two, 0, 0, 0, 0, 0, 0, dib));
  std::unique_ptr<graphics::BitmapRef> whole = BitmapRefFromDibOnScreen(dib);
  ASSERT_NE(whole, nullptr);
  dib.imageSize = 8;  // the packed rows would stop after two of the four lines
  EXPECT_EQ(BitmapRefFromDibOnScreen(dib), nullptr);
  dib.imageSize = 0;
  dib.bits.resize(12);
  EXPECT_EQ(BitmapRefFromDibOnScreen(dib), nullptr);
  EXPECT_EQ(dib.MakeMonoBitmap(), HBITMAP(0));
}

TEST_F(DibTest, DamagedPackedDibsAreRefusedWhole) {
  const std::vector<RGBQUAD> two = {{0, 0, 0, 0}, {255, 255, 255, 0}};
  const std::vector<uint8_t> rows(8, 0);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"too short for its rows", Packed(8, 3, 1, two, rows)},
      {"no colour table", Packed(8, 2, 1, {}, {})},
      {"zero width", Packed(0, 2, 1, two, rows)},
      {"negative height", Packed(8, -2, 1, two, rows)},
      {"huge", Packed(100000, 100000, 24, {}, rows)},
      {"32767 squared at 32 bits", Packed(32767, 32767, 32, {}, rows)},
      {"odd bit count", Packed(8, 2, 3, two, rows)},
      {"more colours than bits", Packed(8, 2, 1, two, rows, 0, 3)},
      {"a stated size below the rows", Packed(8, 2, 1, two, rows, 4)},
  };
  for (const Case& c : cases) {
    DibImage dib;
    EXPECT_FALSE(DibImageFromPackedDib(c.bytes.data(), c.bytes.size(), dib)) << c.what;
    EXPECT_TRUE(dib.bits.empty()) << c.what;
    EXPECT_EQ(dib.width, 0) << c.what;
  }
  // A header of another size, compression of the wrong kind, and the run-length forms.
  std::vector<uint8_t> header = Packed(8, 2, 1, two, rows);
  header[0] = 12;
  DibImage dib;
  EXPECT_FALSE(DibImageFromPackedDib(header.data(), header.size(), dib));
  std::vector<uint8_t> rle = Packed(8, 2, 8, std::vector<RGBQUAD>(256), {0, 0}, 2);
  rle[16] = 1;  // BI_RLE8
  EXPECT_TRUE(DibImageFromPackedDib(rle.data(), rle.size(), dib));
  EXPECT_FALSE(dib.HasRows());  // kept, never read as rows
  rle[16] = 2;                  // BI_RLE4 for 8 bits
  EXPECT_FALSE(DibImageFromPackedDib(rle.data(), rle.size(), dib));
  EXPECT_FALSE(DibImageFromPackedDib(nullptr, 100, dib));
  EXPECT_FALSE(DibImageFromPackedDib(rows.data(), 8, dib));
  // A refused image draws nothing and gives 0.
  graphics::ImageOutput out;
  EXPECT_EQ(dib.Draw(out, {0, 0, 8, 2}, {0, 0}, SRCCOPY), 0);
}

TEST_F(DibTest, PackedFormRoundTripsThroughAGlobalBlock) {
  const std::vector<RGBQUAD> two = {{0, 0, 255, 0}, {0, 255, 0, 0}};
  const std::vector<uint8_t> bytes = Packed(8, 2, 1, two, {0xF0, 0, 0, 0, 0x0F, 0, 0, 0});
  DibImage dib;
  ASSERT_TRUE(DibImageFromPackedDib(bytes.data(), bytes.size(), dib));
  EXPECT_EQ(Rgb(dib.colors[0]), 0xFF0000u);
  EXPECT_EQ(Rgb(dib.colors[1]), 0x00FF00u);
  HGLOBAL packed = PackBitmapAsDib(false, dib);
  ASSERT_NE(packed, 0);
  EXPECT_EQ(GlobalSize(packed), bytes.size());
  DibImage back;
  ASSERT_TRUE(DibImageFromPackedDib(packed, back));
  EXPECT_TRUE(back.Equals(dib));
  GlobalFree(packed);
  HGLOBAL header = PackBitmapAsDib(true, dib);
  EXPECT_EQ(GlobalSize(header), 48u);
  GlobalFree(header);
  std::unique_ptr<graphics::CImageObject> copy = dib.Clone();
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->Equals(dib));
  static_cast<DibImage&>(*copy).SetPixel({0, 0}, MakeRgbColor(255, 255, 255));
  EXPECT_FALSE(copy->Equals(dib));
}

TEST_F(DibTest, PatternImages) {
  DibImage dib;
  EXPECT_FALSE(MakePatternBitmap(32, MakeRgbColor(0, 0, 0), MakeRgbColor(255, 255, 255), dib));
  EXPECT_EQ(dib.width, 0);
  ASSERT_TRUE(MakePatternBitmap(10, MakeRgbColor(0, 0, 0), MakeRgbColor(255, 255, 255), dib));
  EXPECT_EQ(dib.width, 8);
  EXPECT_EQ(dib.bitCount, 1);
  ASSERT_EQ(dib.bits.size(), 32u);
  for (int row = 0; row < 8; ++row) {
    EXPECT_EQ(dib.bits[size_t(row) * 4], 0xAA);
    EXPECT_EQ(dib.bits[size_t(row) * 4 + 1], 0);
  }
  // Pattern 4 has one full row of set pixels in row 5 from the top.
  ASSERT_TRUE(MakePatternBitmap(4, MakeRgbColor(0, 0, 0), MakeRgbColor(255, 255, 255), dib));
  EXPECT_EQ(dib.bits[size_t(7 - 5) * 4], 0x00);
}

TEST_F(DibTest, DrawnInBandsAndStretched) {
  m_engine.RestartOnDefaultDesktop();
  HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  graphics::CRenderContext ref;
  ASSERT_TRUE(ref.InitFromDC(screen));
  graphics::COffscreenContext off;
  ASSERT_TRUE(off.InitOffscreen(ref, 64, 64));
  PatBlt(off.GetDC(), 0, 0, 64, 64, WHITENESS);
  // 24 bits, 40 x 40: a gradient in red by row, green by column.
  DibImage dib;
  ASSERT_TRUE(InitDibImage(40, 40, 24, nullptr, nullptr, 0, 0, 0, 0, 0, 0, dib));
  for (int32_t y = 0; y < 40; ++y)
    for (int32_t x = 0; x < 40; ++x)
      dib.SetPixel({x, y}, MakeRgbColor(uint8_t(y * 6), uint8_t(x * 6), 0));
  graphics::ImageOutput out{off.GetDC(), nullptr, nullptr, nullptr, nullptr};
  EXPECT_EQ(dib.Draw(out, {10, 10, 30, 30}, {5, 7}, SRCCOPY), 1);
  const platform::Surface* s = platform::SurfaceOfBitmap(off.OffscreenBitmap());
  auto at = [&](int32_t x, int32_t y) { return s->Rgb(x, y) & 0xFFFFFF; };
  EXPECT_EQ(at(10, 10), (uint32_t(7 * 6) << 16) | (uint32_t(5 * 6) << 8));
  EXPECT_EQ(at(29, 29), (uint32_t(26 * 6) << 16) | (uint32_t(24 * 6) << 8));
  EXPECT_EQ(at(30, 30), 0xFFFFFFu);
  EXPECT_EQ(at(9, 9), 0xFFFFFFu);
  // Stretched: the whole image into 20 x 20.
  PatBlt(off.GetDC(), 0, 0, 64, 64, WHITENESS);
  EXPECT_EQ(dib.Stretch(out, {0, 0, 20, 20}, {0, 0, 40, 40}, SRCCOPY), 1);
  EXPECT_GE(at(19, 19) >> 16, uint32_t(37 * 6));
  EXPECT_GE((at(19, 19) >> 8) & 0xFF, uint32_t(37 * 6));
  EXPECT_EQ(at(20, 20), 0xFFFFFFu);
  off.InitWithoutDevice();
  ref.InitWithoutDevice();
  DeleteDC(screen);
  // 640 x 480 at 8 bits (640 bytes a row) goes out in bands of 51 rows, the first band the
  // bottom 51 rows of the destination.
  DibImage big;
  std::vector<graphics::ColorSpec> greys(256);
  ASSERT_TRUE(InitDibImage(640, 480, 8, nullptr, greys.data(), 0, 0, 0, 0, 0, 0, big));
  graphics::test::RecordedDevice rec;
  graphics::ImageOutput meta{rec.dc(), nullptr, nullptr, nullptr, nullptr};
  EXPECT_EQ(big.Draw(meta, {0, 100, 640, 580}, {0, 0}, SRCCOPY), 1);
  std::vector<std::pair<int, int>> bands;  // destination y, rows
  for (const graphics::test::MetaRecord& r : rec.Finish())
    if (r.function == META_SETDIBTODEV) bands.push_back({int16_t(r.words[7]), r.words[5]});
  ASSERT_EQ(bands.size(), 10u);
  EXPECT_EQ(bands[0], (std::pair<int, int>{100 + 480 - 51, 51}));
  EXPECT_EQ(bands.back(), (std::pair<int, int>{100, 480 - 9 * 51}));
}

}  // namespace
}  // namespace imaging
