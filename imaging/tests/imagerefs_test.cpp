// Image references of the library's kinds: references made by copying or taking a record
// over, the reference operations on them, and the conversions between the kinds.
#include "imaging/imagerefs.h"

#include <gtest/gtest.h>

#include "graphics/tests/enginesession.h"
#include "imaging/patternfill.h"

namespace imaging {
namespace {

using graphics::ColorSpec;
using graphics::ImageRef;
using graphics::MakeRgbColor;

uint32_t Rgb(const ColorSpec& c) {
  const COLORREF r = graphics::ColorToCOLORREF(c);
  return (uint32_t(GetRValue(r)) << 16) | (uint32_t(GetGValue(r)) << 8) | GetBValue(r);
}

class ImageRefs : public graphics::test::EngineTest {
 protected:
  // A 2 x 2 image of one bit whose colours are red (0) and blue (1), the top-left pixel set.
  static DibImage RedBlue() {
    const ColorSpec redBlue[2] = {MakeRgbColor(255, 0, 0), MakeRgbColor(0, 0, 255)};
    const uint8_t rows[8] = {0x00, 0, 0, 0, 0x80, 0, 0, 0};  // bottom row first
    DibImage dib;
    EXPECT_TRUE(InitDibImage(2, 2, 1, rows, redBlue, 0, 0, 0, 0, 0, 0, dib));
    return dib;
  }
  // A 3 x 2 image of 24 bits, every pixel its own colour.
  static DibImage Colours() {
    DibImage dib;
    EXPECT_TRUE(InitDibImage(3, 2, 24, nullptr, nullptr, 0, 0, 0, 0, 0, 0, dib));
    for (int32_t y = 0; y < 2; ++y)
      for (int32_t x = 0; x < 3; ++x)
        dib.SetPixel({x, y}, MakeRgbColor(uint8_t(40 * x), uint8_t(100 * y), 7));
    return dib;
  }
};

TEST_F(ImageRefs, RecordsAreCopiedOrTakenOverAndReferencesSetEachOther) {
  DibImage dib = Colours();
  const DibImage original = dib;
  ImageRef copy = NewDibImageRef(dib, false);
  ASSERT_EQ(copy.kind, graphics::IMAGEKIND_DIB);
  ASSERT_NE(copy.image, nullptr);
  EXPECT_TRUE(copy.image->Equals(original));
  EXPECT_TRUE(dib.Equals(original));  // a copy leaves the record as it was
  ImageRef taken = NewDibImageRef(dib, true);
  EXPECT_TRUE(taken.image->Equals(original));
  EXPECT_TRUE(dib.bits.empty());  // a move leaves it empty
  EXPECT_EQ(dib.width, 0);

  // SetImageRef: a copy is deep, a move leaves the source of its kind without an image.
  ImageRef target;
  graphics::SetImageRef(copy, false, target);
  ASSERT_NE(target.image, nullptr);
  EXPECT_NE(target.image.get(), copy.image.get());
  graphics::SetImagePixel({0, 0}, MakeRgbColor(1, 2, 3), target);
  EXPECT_FALSE(graphics::ImageRefsEqual(target, copy));
  graphics::SetImageRef(copy, true, target);
  EXPECT_EQ(copy.kind, graphics::IMAGEKIND_DIB);
  EXPECT_EQ(copy.image, nullptr);
  EXPECT_TRUE(target.image->Equals(original));
  graphics::CopyImageRef(taken, copy);
  EXPECT_TRUE(graphics::ImageRefsEqual(copy, taken));
  graphics::InitImageRef(copy);
  EXPECT_EQ(copy.kind, graphics::IMAGEKIND_NONE);
  EXPECT_EQ(copy.image, nullptr);
  // ReleaseImageRef keeps the kind.
  graphics::ReleaseImageRef(taken);
  EXPECT_EQ(taken.kind, graphics::IMAGEKIND_DIB);
  EXPECT_EQ(taken.image, nullptr);

  // Frames and raster records alike.
  FrameImage frame;
  ASSERT_TRUE(CreateFrameImage(FRAMETYPE_RGB, 4, 3, 0, frame));
  ImageRef frames = NewFrameImageRef(frame, false);
  EXPECT_NE(frame.frame, nullptr);
  ImageRef moved = NewFrameImageRef(frame, true);
  EXPECT_EQ(frame.frame, nullptr);
  EXPECT_EQ(graphics::GetImageRefWidth(moved), 4);
  EXPECT_TRUE(graphics::ImageRefsEqual(frames, moved));
  RasterRecord raster;
  ASSERT_TRUE(InitRasterRecord(2, 2, 1, 1, raster));
  ImageRef rasters;
  InitRasterImageRef(raster, true, rasters);
  EXPECT_EQ(rasters.kind, graphics::IMAGEKIND_RASTER);
  EXPECT_EQ(raster.bitmap, nullptr);
}

TEST_F(ImageRefs, AHoldersSlotTakesACopyOfAnImageOrLetsItsOwnGo) {
  DibImage dib = Colours();
  const ImageRef image = NewDibImageRef(dib, false);
  ImageRef slot;
  EXPECT_EQ(SetImageObject(&image, slot), 1);
  ASSERT_NE(slot.image, nullptr);
  EXPECT_NE(slot.image.get(), image.image.get());
  EXPECT_TRUE(slot.image->Equals(*image.image));
  EXPECT_EQ(SetImageObject(nullptr, slot), 1);
  EXPECT_EQ(slot.image, nullptr);
  EXPECT_NE(image.image, nullptr);
}

TEST_F(ImageRefs, PlanesBitsAndTransparencyByKind) {
  DibImage dib = RedBlue();
  ImageRef one = NewDibImageRef(dib, false);
  EXPECT_EQ(graphics::GetImagePlanes(one), 1);
  EXPECT_EQ(graphics::GetImageBitCount(one), 1);
  EXPECT_FALSE(graphics::IsImageTransparentAt({0, 0}, one));
  RasterRecord raster;
  ASSERT_TRUE(RasterRecordFromDibImage(dib, raster));
  raster.planes |= RASTERFLAG_TRANSPARENT;
  const ImageRef transparent = NewRasterImageRef(raster, true);
  EXPECT_EQ(graphics::GetImagePlanes(transparent), 1);
  // Colour 0 of the record is the DIB's colour 1, which the top-left pixel holds.
  EXPECT_TRUE(graphics::IsImageTransparentAt({0, 0}, transparent));
  EXPECT_FALSE(graphics::IsImageTransparentAt({1, 0}, transparent));
  EXPECT_EQ(graphics::GetImageBitCount(ImageRef()), 0);
  // Two raster records holding bitmaps never count as equal, even copies; a reference without
  // an image equals any of its kind.
  ImageRef copy;
  graphics::CopyImageRef(transparent, copy);
  EXPECT_FALSE(graphics::ImageRefsEqual(transparent, copy));
  EXPECT_TRUE(graphics::ImageRefsEqual(transparent, ImageRef(graphics::IMAGEKIND_RASTER, nullptr)));
  EXPECT_FALSE(graphics::ImageRefsEqual(transparent, ImageRef(graphics::IMAGEKIND_DIB, nullptr)));
}

TEST_F(ImageRefs, EveryKindConvertsToTheOthers) {
  DibImage colours = Colours();
  const ImageRef dib = NewDibImageRef(colours, false);
  // DIB -> frame -> DIB and DIB -> raster -> DIB keep every pixel.
  std::unique_ptr<FrameImage> frame = ImageRefToFrameImage(dib);
  ASSERT_NE(frame, nullptr);
  ASSERT_NE(frame->frame, nullptr);
  EXPECT_EQ(frame->width, 3);
  const ImageRef frames = NewFrameImageRef(*frame, true);
  std::unique_ptr<RasterRecord> raster = ImageRefToRasterRecord(dib);
  ASSERT_NE(raster, nullptr);
  const ImageRef rasters = NewRasterImageRef(*raster, true);
  for (const ImageRef* ref : {&frames, &rasters}) {
    SCOPED_TRACE(ref->kind);
    std::unique_ptr<DibImage> back = ImageRefToDibImage(*ref);
    ASSERT_NE(back, nullptr);
    for (int32_t y = 0; y < 2; ++y)
      for (int32_t x = 0; x < 3; ++x)
        EXPECT_EQ(Rgb(back->GetPixel({x, y})), Rgb(colours.GetPixel({x, y}))) << x << "," << y;
  }
  // Frame -> frame is a copy; frame -> raster goes row by row.
  std::unique_ptr<FrameImage> again = ImageRefToFrameImage(frames);
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again->frame.get(), static_cast<const FrameImage&>(*frames.image).frame.get());
  std::unique_ptr<RasterRecord> fromFrame = ImageRefToRasterRecord(frames);
  ASSERT_NE(fromFrame, nullptr);
  EXPECT_EQ(Rgb(fromFrame->GetPixel({2, 1})), Rgb(colours.GetPixel({2, 1})));
  // A one-bit raster keeps red and blue in their places on the way back.
  DibImage redBlue = RedBlue();
  std::unique_ptr<RasterRecord> mono = ImageRefToRasterRecord(NewDibImageRef(redBlue, false));
  ASSERT_NE(mono, nullptr);
  std::unique_ptr<DibImage> monoBack = ImageRefToDibImage(NewRasterImageRef(*mono, true));
  ASSERT_NE(monoBack, nullptr);
  EXPECT_EQ(Rgb(monoBack->colors[0]), 0xFF0000u);
  EXPECT_EQ(Rgb(monoBack->colors[1]), 0x0000FFu);
  EXPECT_EQ(monoBack->bits, redBlue.bits);
  // Kinds a conversion does not take, and references without images, give none.
  EXPECT_EQ(ImageRefToFrameImage(rasters), nullptr);
  EXPECT_EQ(ImageRefToFrameImage(ImageRef(graphics::IMAGEKIND_DIB, nullptr)), nullptr);
  EXPECT_EQ(ImageRefToRasterRecord(ImageRef()), nullptr);
  EXPECT_EQ(ImageRefToDibImage(ImageRef()), nullptr);
}

TEST_F(ImageRefs, FramesOfEachTypeBecomeRasterRecordsOfTheirDepth) {
  struct Case {
    int16_t type;
    uint8_t bitsPerPixel;
  };
  const Case cases[] = {{FRAMETYPE_MONO, 1},
                        {FRAMETYPE_GREY, 8},
                        {FRAMETYPE_INDEXED, 8},
                        {FRAMETYPE_RGB, 24},
                        {FRAMETYPE_CMYK, 24}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    FrameImage frame;
    ASSERT_TRUE(CreateFrameImage(c.type, 19, 3, 0, frame));
    FillFrameImageRect({0, 0, 18, 2}, MakeRgbColor(0, 0, 0), frame);
    SetFrameImagePixel({17, 1}, MakeRgbColor(255, 255, 255), frame);
    SetFrameImagePixel({2, 2}, MakeRgbColor(255, 0, 0), frame);
    RasterRecord raster;
    ASSERT_TRUE(RasterRecordFromFrameImage(frame, raster));
    EXPECT_EQ(raster.bitsPerPixel, c.bitsPerPixel);
    EXPECT_EQ(raster.width, 19);
    EXPECT_EQ(raster.totalBytes, 3 * raster.bytesPerRow);
    for (const geometry::PointL p : {geometry::PointL{17, 1}, {2, 2}, {0, 0}, {18, 2}})
      EXPECT_EQ(Rgb(GetRasterPixel(p, raster)), Rgb(GetFrameImagePixel(p, frame)))
          << p.x << "," << p.y;
  }
  // One-bit frames: white is entry 0, black entry 1.
  FrameImage mono;
  ASSERT_TRUE(CreateFrameImage(FRAMETYPE_MONO, 8, 1, 0, mono));
  RasterRecord raster;
  ASSERT_TRUE(RasterRecordFromFrameImage(mono, raster));
  EXPECT_EQ(raster.bitmap->colors[0], RGB(255, 255, 255));
  EXPECT_EQ(raster.bitmap->colors[1], RGB(0, 0, 0));
  EXPECT_FALSE(RasterRecordFromFrameImage(FrameImage(), raster));
  EXPECT_EQ(raster.totalBytes, 0);
}

TEST_F(ImageRefs, FramesChangeTypeAndImagesBecomeGdiBitmapsOrStoredFrames) {
  FrameImage rgb;
  ASSERT_TRUE(CreateFrameImage(FRAMETYPE_RGB, 4, 2, 72, rgb));
  SetFrameImagePixel({1, 1}, MakeRgbColor(200, 100, 50), rgb);
  FrameImage grey;
  ASSERT_TRUE(ConvertFrameImageType(rgb, FRAMETYPE_GREY, grey));
  EXPECT_EQ(grey.depthType, FRAMETYPE_GREY);
  EXPECT_EQ(grey.resolution, 72);
  EXPECT_EQ(grey.totalBytes, grey.height * grey.bytesPerRow);
  const uint8_t level = (30 * 200 + 59 * 100 + 11 * 50) / 100;
  EXPECT_EQ(Rgb(GetFrameImagePixel({1, 1}, grey)), level * 0x010101u);
  EXPECT_FALSE(ConvertFrameImageType(FrameImage(), FRAMETYPE_GREY, grey));
  EXPECT_EQ(grey.frame, nullptr);

  // GDI bitmaps: a copy of kind 1; a monochrome bitmap of one-bit DIBs and raster records.
  DibImage redBlue = RedBlue();
  const ImageRef monoDib = NewDibImageRef(redBlue, false);
  std::unique_ptr<graphics::BitmapRef> bitmap = ImageRefToGdiBitmap(monoDib);
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->planes, 1);
  EXPECT_EQ(bitmap->bitsPerPixel, 1);
  EXPECT_EQ(bitmap->width, 2);
  const ImageRef gdi = graphics::MakeImageRef(std::move(bitmap));
  std::unique_ptr<graphics::BitmapRef> copy = ImageRefToGdiBitmap(gdi);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy->bitmap, static_cast<const graphics::BitmapRef&>(*gdi.image).bitmap);
  EXPECT_TRUE(
      graphics::GdiBitmapsEqual(*copy, static_cast<const graphics::BitmapRef&>(*gdi.image)));
  std::unique_ptr<RasterRecord> monoRaster = ImageRefToRasterRecord(monoDib);
  ASSERT_NE(monoRaster, nullptr);
  EXPECT_NE(ImageRefToGdiBitmap(NewRasterImageRef(*monoRaster, true)), nullptr);
  DibImage colours = Colours();
  EXPECT_EQ(ImageRefToGdiBitmap(NewDibImageRef(colours, false)), nullptr);
  EXPECT_EQ(ImageRefToGdiBitmap(NewFrameImageRef(rgb, false)), nullptr);

  // A stored frame replaces what the slot held; an image without a frame form leaves it.
  ImageRef slot = NewDibImageRef(colours, false);
  ASSERT_TRUE(StoreFrameImageRef(monoDib, slot));
  ASSERT_EQ(slot.kind, graphics::IMAGEKIND_FRAME);
  ASSERT_NE(slot.image, nullptr);
  EXPECT_EQ(Rgb(graphics::GetImagePixel({0, 0}, slot)), 0xFFFFFFu);
  EXPECT_EQ(Rgb(graphics::GetImagePixel({1, 0}, slot)), 0x000000u);
  const graphics::CImageObject* before = slot.image.get();
  EXPECT_FALSE(StoreFrameImageRef(gdi, slot));
  EXPECT_EQ(slot.image.get(), before);
}

TEST_F(ImageRefs, BuiltInPatternsBecomeImageFills) {
  std::unique_ptr<graphics::CImageFill> fill = NewPatternFillByIndex(31);
  ASSERT_NE(fill, nullptr);
  EXPECT_EQ(fill->Flags(), graphics::IMAGEFLAG_FOLLOWS_OBJECT | graphics::IMAGEFLAG_DEVICE_PATTERN);
  EXPECT_EQ(fill->Scale(), 100);
  ASSERT_EQ(fill->Image().kind, graphics::IMAGEKIND_DIB);
  const auto& dib = static_cast<const DibImage&>(*fill->Image().image);
  EXPECT_EQ(dib.width, 8);
  EXPECT_EQ(dib.height, 8);
  EXPECT_EQ(dib.bitCount, 1);
  // The stored rows, bottom first, in their first bytes.
  const uint8_t expected[8] = {0xAA, 0xD5, 0xEF, 0xF7, 0xFB, 0xFD, 0xFE, 0x00};
  for (int row = 0; row < 8; ++row) EXPECT_EQ(dib.bits[size_t(4 * row)], expected[row]) << row;
  EXPECT_EQ(Rgb(dib.colors[0]), 0x000000u);
  EXPECT_EQ(Rgb(dib.colors[1]), 0xFFFFFFu);
  for (int32_t n : {32, -1, 1000}) EXPECT_EQ(NewPatternFillByIndex(n), nullptr) << n;
  EXPECT_NE(NewPatternFillByIndex(0), nullptr);
}

}  // namespace
}  // namespace imaging
