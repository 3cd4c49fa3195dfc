// The Image Information texts: the pixel format names by depth and kind, the cropped and
// whole sizes in pixels and in the unit, and the storage size in whole kilobytes.
#include "attrdialogs/imageinfo.h"

#include <gtest/gtest.h>

#include "foundation/format.h"
#include "graphics/imageref.h"
#include "imaging/dibimage.h"
#include "imaging/imagedata.h"
#include "imaging/imagestream.h"
#include "platform/module.h"

namespace attrdialogs {
namespace {

class ImageInfoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    foundation::SetMessageModule(platform_ThisModule());
    ASSERT_TRUE(foundation::LoadUnitDef(foundation::UNIT_INCHES, inches));
  }
  void TearDown() override { foundation::SetMessageModule(0); }
  foundation::UnitDef inches;
};

TEST_F(ImageInfoTest, FormatsAreNamedByDepthKindAndGrey) {
  struct Case {
    uint16_t kind;
    uint32_t depth;
    bool grey;
    const char* name;
  };
  const Case cases[] = {
      {graphics::IMAGEKIND_DIB, 1, false, "Monochrome (2 Color)"},
      {graphics::IMAGEKIND_DIB, 4, false, "16 Color"},
      {graphics::IMAGEKIND_FRAME, 8, true, "8-bit Grayscale"},
      {graphics::IMAGEKIND_FRAME, 8, false, "256 Color"},
      {graphics::IMAGEKIND_GDIBITMAP, 16, false, "16-bit Color"},
      {graphics::IMAGEKIND_DIB, 16, false, "Unknown bitmap format"},
      {graphics::IMAGEKIND_RASTER, 24, false, "24-bit Color"},
      {graphics::IMAGEKIND_RASTER, 32, false, "32-bit Color"},
      {graphics::IMAGEKIND_RASTER, 48, false, "Unknown bitmap format"},
      {graphics::IMAGEKIND_NONE, 0, false, "Unknown bitmap format"},
  };
  for (const Case& c : cases) {
    ImageFacts facts;
    facts.kind = c.kind;
    facts.depth = c.depth;
    facts.greyscale = c.grey;
    EXPECT_EQ(ImageInfoTexts(facts, inches)[0], c.name) << c.kind << " " << c.depth;
  }
}

TEST_F(ImageInfoTest, SizesFollowTheCropAndStorageIsInWholeKilobytes) {
  // 640 x 480 shown at one inch a hundred pixels (254 internal units a pixel).
  ImageFacts facts;
  facts.width = 640;
  facts.height = 480;
  facts.crop = {0, 0, 639, 479};
  facts.shown = {0, 0, 640 * 254 - 1, 480 * 254 - 1};
  facts.storageBytes = 1500;
  auto texts = ImageInfoTexts(facts, inches);
  EXPECT_EQ(texts[1], "640 pixels (6.40 in)");
  EXPECT_EQ(texts[2], "480 pixels (4.80 in)");
  EXPECT_EQ(texts[3], texts[1]);
  EXPECT_EQ(texts[4], texts[2]);
  EXPECT_EQ(texts[5], "1KB");

  // Half the width cropped, shown at the same width: the whole is twice as wide.
  facts.crop = {0, 0, 319, 479};
  facts.storageBytes = 2047999;
  texts = ImageInfoTexts(facts, inches);
  EXPECT_EQ(texts[1], "320 pixels (6.40 in)");
  EXPECT_EQ(texts[3], "640 pixels (12.80 in)");
  EXPECT_EQ(texts[5], "1,999KB");

  // A crop without pixels gives a whole of 0 that way; a crop spanning more than 32 bits
  // stays a number.
  facts.crop = {0, 0, -1, INT32_MAX};
  facts.shown = {INT32_MIN, 0, INT32_MAX, 0};
  texts = ImageInfoTexts(facts, inches);
  EXPECT_EQ(texts[3], "640 pixels (0.00 in)");
  EXPECT_EQ(texts[1].rfind("0 pixels (", 0), 0u) << texts[1];
}

TEST_F(ImageInfoTest, TheFactsComeFromTheSymbolsImage) {
  imaging::InstallImageBodyCodec();
  // A 16-bit DIB: no GDI bitmap, so its format has no name.
  auto dib = std::make_unique<imaging::DibImage>();
  ASSERT_TRUE(imaging::InitDibImage(30, 20, 16, nullptr, nullptr, 0, 0, 0, 0, 0, 0, *dib));
  auto* data = new imaging::CImageData(graphics::MakeImageRef(std::move(dib)));
  foundation::SharedRef<document::CBitmapSymbol> bitmap(
      new document::CBitmapSymbol(data, {0, 0, 29, 19}, {0, 0, 2999, 1999}));
  ImageFacts facts;
  ASSERT_TRUE(GetImageFacts(*bitmap, facts));
  EXPECT_EQ(facts.kind, graphics::IMAGEKIND_DIB);
  EXPECT_EQ(facts.width, 30);
  EXPECT_EQ(facts.height, 20);
  EXPECT_EQ(facts.depth, 16u);
  EXPECT_FALSE(facts.greyscale);
  EXPECT_EQ(facts.storageBytes, graphics::GetImageRefStreamSize(data->Image()));
  EXPECT_GT(facts.storageBytes, 30u * 20u * 2u);
  EXPECT_EQ(ImageInfoTexts(facts, inches)[0], "Unknown bitmap format");
  // Without image data there are no facts.
  foundation::SharedRef<document::CBitmapSymbol> empty(new document::CBitmapSymbol());
  EXPECT_FALSE(GetImageFacts(*empty, facts));
  graphics::SetImageBodyCodec(nullptr);
}

}  // namespace
}  // namespace attrdialogs
