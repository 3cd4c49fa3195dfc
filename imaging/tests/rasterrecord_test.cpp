// Raster records: their device rows, the colour order of one-bit records, conversions to
// and from DIB images, pixels, rectangles and transparency.
#include "imaging/rasterrecord.h"

#include <gtest/gtest.h>

#include "graphics/tests/enginesession.h"
#include "imaging/imagestream.h"

namespace imaging {
namespace {

using graphics::ColorSpec;
using graphics::MakeRgbColor;

uint32_t Rgb(const ColorSpec& c) {
  const COLORREF r = graphics::ColorToCOLORREF(c);
  return (uint32_t(GetRValue(r)) << 16) | (uint32_t(GetGValue(r)) << 8) | GetBValue(r);
}

using RasterTest = graphics::test::EngineTest;

TEST_F(RasterTest, OneBitColoursSurviveTheRoundTripInTheirPlaces) {
  const ColorSpec redBlue[2] = {MakeRgbColor(255, 0, 0), MakeRgbColor(0, 0, 255)};
  const uint8_t rows[8] = {0x80, 0, 0, 0, 0x40, 0, 0, 0};  // bottom row first
  DibImage dib;
  ASSERT_TRUE(InitDibImage(8, 2, 1, rows, redBlue, 0, 0, 0, 0, 0, 0, dib));
  RasterRecord raster;
  ASSERT_TRUE(RasterRecordFromDibImage(dib, raster));
  EXPECT_EQ(raster.bytesPerRow, 2);  // rows aligned to 16 bits
  EXPECT_EQ(raster.totalBytes, 4);
  EXPECT_EQ(raster.background, 0x00FFFFFFu);
  // The record's table is the other way round.
  EXPECT_EQ(raster.bitmap->colors[1], RGB(255, 0, 0));
  EXPECT_EQ(raster.bitmap->colors[0], RGB(0, 0, 255));
  // Its pixels are the colours (the DIB reads a one-bit pixel as black or white).
  EXPECT_EQ(Rgb(raster.GetPixel({1, 0})), 0x0000FFu);
  EXPECT_EQ(Rgb(raster.GetPixel({0, 0})), 0xFF0000u);
  std::unique_ptr<DibImage> back = RasterRecordToDibImage(raster);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(Rgb(back->colors[0]), 0xFF0000u);
  EXPECT_EQ(Rgb(back->colors[1]), 0x0000FFu);
  EXPECT_EQ(back->bits, dib.bits);
}

TEST_F(RasterTest, PixelsRectanglesAndTransparency) {
  RasterRecord raster;
  ASSERT_TRUE(InitRasterRecord(5, 3, 1, 24, raster));
  raster.FillRect({1, 1, 10, 10}, MakeRgbColor(10, 20, 30));
  EXPECT_EQ(Rgb(raster.GetPixel({4, 2})), 0x0A141Eu);
  EXPECT_EQ(Rgb(raster.GetPixel({0, 0})), 0u);
  raster.InvertRect({0, 0, 1, 1});
  EXPECT_EQ(Rgb(raster.GetPixel({1, 1})), 0xF5EBE1u);
  EXPECT_EQ(Rgb(raster.GetPixel({0, 0})), 0xFFFFFFu);
  EXPECT_EQ(Rgb(raster.GetPixel({5, 0})), 0xFFFFFFu);  // outside: white
  EXPECT_FALSE(raster.IsTransparentAt({0, 0}));
  RasterRecord mono;
  ASSERT_TRUE(InitRasterRecord(8, 1, 1, 1, mono));
  mono.bitmap->colors = {RGB(255, 255, 255), RGB(0, 0, 0)};
  mono.SetPixel({3, 0}, MakeRgbColor(0, 0, 0));
  EXPECT_FALSE(mono.IsTransparentAt({0, 0}));
  mono.planes |= RASTERFLAG_TRANSPARENT;
  EXPECT_EQ(mono.Planes(), 1);
  EXPECT_TRUE(mono.IsTransparentAt({0, 0}));
  EXPECT_FALSE(mono.IsTransparentAt({3, 0}));
  // Two records that hold bitmaps are never equal; an empty one equals its like.
  std::unique_ptr<graphics::CImageObject> copy = mono.Clone();
  EXPECT_FALSE(copy->Equals(mono));
  RasterRecord empty, other;
  EXPECT_TRUE(empty.Equals(other));
  EXPECT_FALSE(InitRasterRecord(4, 4, 3, 4, other));  // a layout no device bitmap has
  EXPECT_EQ(other.totalBytes, 0);
}

// Records of the layouts a DIB does not share become DIBs of the depth their pixels need.
TEST_F(RasterTest, PlanarAndWordLayoutsBecomeDibsOfTheirDepth) {
  struct Case {
    uint8_t planes, bits, dibBits;
    int32_t bytesPerRow;  // of a width of 10
    size_t colors;
    uint32_t white, red;  // as the layout keeps them; red 0 where a grey table has none
  };
  const Case cases[] = {
      {3, 1, 4, 6, 8, 0xFFFFFF, 0xFF0000},    {4, 1, 4, 8, 16, 0xFFFFFF, 0},
      {8, 1, 8, 16, 256, 0xFFFFFF, 0},        {2, 1, 24, 4, 4, 0xFFFFFF, 0},
      {1, 2, 24, 4, 4, 0xFFFFFF, 0},          {1, 16, 24, 20, 0, 0xF8FCF8, 0xF80000},
      {1, 32, 24, 40, 0, 0xFFFFFF, 0xFF0000}, {3, 8, 24, 30, 0, 0xFFFFFF, 0xFF0000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.planes) << " planes of " << int(c.bits));
    RasterRecord raster;
    ASSERT_TRUE(InitRasterRecord(10, 3, c.planes, c.bits, raster));
    EXPECT_EQ(raster.Planes(), c.planes);
    EXPECT_EQ(raster.bytesPerRow, c.bytesPerRow);
    EXPECT_EQ(raster.totalBytes, 3 * c.bytesPerRow);
    EXPECT_EQ(raster.bitmap->colors.size(), c.colors);
    raster.FillRect({0, 0, 9, 2}, MakeRgbColor(255, 255, 255));
    raster.SetPixel({9, 0}, MakeRgbColor(0, 0, 0));
    if (c.red) raster.FillRect({1, 1, 3, 2}, MakeRgbColor(255, 0, 0));
    EXPECT_EQ(Rgb(raster.GetPixel({9, 0})), 0u);
    EXPECT_EQ(Rgb(raster.GetPixel({0, 0})), c.white);
    if (c.red) {
      EXPECT_EQ(Rgb(raster.GetPixel({2, 2})), c.red);
    }
    std::unique_ptr<DibImage> dib = RasterRecordToDibImage(raster);
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(dib->bitCount, c.dibBits);
    EXPECT_EQ(dib->width, 10);
    EXPECT_EQ(dib->height, 3);
    EXPECT_EQ(Rgb(GetDibPixel({9, 0}, *dib)), 0u);
    EXPECT_EQ(Rgb(GetDibPixel({0, 0}, *dib)), c.white);
    if (c.red) {
      EXPECT_EQ(Rgb(GetDibPixel({2, 2}, *dib)), c.red);
    }
  }
}

TEST_F(RasterTest, ThreePlanesOfOneBitKeepTheirEightColoursInAFourBitDib) {
  RasterRecord raster;
  ASSERT_TRUE(InitRasterRecord(8, 1, 3, 1, raster));
  ASSERT_EQ(raster.bitmap->colors.size(), 8u);
  // The default table: bit 0 of the value red, bit 1 green, bit 2 blue; plane k holds bit k.
  uint8_t* row = raster.bitmap->rows.data();
  row[0] = 0x80;         // pixel 0 in plane 0: red
  row[2] = 0x40;         // pixel 1 in plane 1: green
  row[4] = 0x20 | 0x80;  // pixel 2 in plane 2: blue; pixel 0 red and blue: magenta
  EXPECT_EQ(Rgb(raster.GetPixel({0, 0})), 0xFF00FFu);
  EXPECT_EQ(Rgb(raster.GetPixel({1, 0})), 0x00FF00u);
  EXPECT_EQ(Rgb(raster.GetPixel({2, 0})), 0x0000FFu);
  EXPECT_EQ(Rgb(raster.GetPixel({3, 0})), 0u);
  raster.SetPixel({3, 0}, MakeRgbColor(255, 255, 0));  // yellow: value 3, planes 0 and 1
  EXPECT_EQ(row[0], 0x90);
  EXPECT_EQ(row[2], 0x50);
  EXPECT_EQ(row[4], 0xA0);
  std::unique_ptr<DibImage> dib = RasterRecordToDibImage(raster);
  ASSERT_NE(dib, nullptr);
  ASSERT_EQ(dib->bitCount, 4);
  // The table goes over in order, and with it the values.
  EXPECT_EQ(Rgb(dib->colors[5]), 0xFF00FFu);
  EXPECT_EQ(dib->bits[0], 0x52);
  EXPECT_EQ(dib->bits[1], 0x43);
  EXPECT_EQ(Rgb(GetDibPixel({3, 0}, *dib)), 0xFFFF00u);
  // Stored with its eight colours and read back the same.
  raster.planes |= RASTERFLAG_TRANSPARENT;
  foundation::ByteWriter out;
  WriteRasterRecordBody(out, raster);
  EXPECT_EQ(out.Size(), GetRasterRecordStreamSize(raster));
  EXPECT_EQ(out.Size(), 22u + 8 * 4 + 6);
  foundation::ByteReader in(out.Bytes());
  RasterRecord back;
  ASSERT_TRUE(ReadRasterRecordBody(in, false, back));
  EXPECT_EQ(back.planes, 0x83);
  EXPECT_EQ(back.bitmap->rows, raster.bitmap->rows);
  EXPECT_EQ(back.bitmap->colors, raster.bitmap->colors);
  EXPECT_EQ(Rgb(back.GetPixel({0, 0})), 0xFF00FFu);
}

}  // namespace
}  // namespace imaging
