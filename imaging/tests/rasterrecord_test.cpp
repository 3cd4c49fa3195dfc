// Raster records: their device rows, the colour order of one-bit records, conversions to
// and from DIB images, pixels, rectangles and transparency.
#include "imaging/rasterrecord.h"

#include <gtest/gtest.h>

#include "graphics/tests/enginesession.h"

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
  EXPECT_FALSE(InitRasterRecord(4, 4, 3, 1, other));  // planes the record does not hold
  EXPECT_EQ(other.totalBytes, 0);
}

}  // namespace
}  // namespace imaging
