// Bitmap symbols drawn to pixels through their image data, measured, and drawn as crossed
// placeholders while images are not shown.
#include "document/bitmapsymbol.h"

#include <gtest/gtest.h>

#include "buildpaths/testpaths.h"
#include "document/walkflags.h"
#include "graphics/offscreencontext.h"
#include "graphics/stockattributes.h"
#include "graphics/tests/enginesession.h"
#include "imaging/dibimage.h"
#include "imaging/imagerefs.h"
#include "platform/surface.h"
#include "platform/testkit/testkit.h"

namespace document {
namespace {

using foundation::SharedRef;
using geometry::BoundsL;

class BitmapSymbolTest : public graphics::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    m_engine.RestartOnDefaultDesktop();
    m_screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    ASSERT_TRUE(m_ref.InitFromDC(m_screen));
    ASSERT_TRUE(m_ctx.InitOffscreen(m_ref, 64, 64));
    PatBlt(m_ctx.GetDC(), 0, 0, 64, 64, WHITENESS);
  }
  void TearDown() override {
    m_ctx.InitWithoutDevice();
    m_ref.InitWithoutDevice();
    DeleteDC(m_screen);
  }
  uint32_t At(int32_t x, int32_t y) {
    return platform::SurfaceOfBitmap(m_ctx.OffscreenBitmap())->Rgb(x, y) & 0xFFFFFF;
  }
  // Image data of a 4 x 4 image, its left half red and its right half blue.
  static imaging::CImageData* Halves() {
    auto dib = std::make_unique<imaging::DibImage>();
    EXPECT_TRUE(imaging::InitDibImage(4, 4, 24, nullptr, nullptr, 0, 0, 0, 0, 0, 0, *dib));
    dib->FillRect({0, 0, 1, 3}, graphics::MakeRgbColor(255, 0, 0));
    dib->FillRect({2, 0, 3, 3}, graphics::MakeRgbColor(0, 0, 255));
    return new imaging::CImageData(graphics::MakeImageRef(std::move(dib)));
  }

  HDC m_screen = 0;
  graphics::CRenderContext m_ref;
  graphics::COffscreenContext m_ctx;
};

TEST_F(BitmapSymbolTest, DrawsItsSourceIntoItsDestination) {
  // The right half of the image stretched over 40 x 20 units.
  SharedRef<CBitmapSymbol> bitmap(new CBitmapSymbol(Halves(), {2, 0, 4, 4}, {10, 10, 50, 30}));
  EXPECT_EQ(bitmap->Enumerate(m_ctx, 0), 1);
  EXPECT_EQ(At(10, 10), 0x0000FFu);
  EXPECT_EQ(At(49, 29), 0x0000FFu);
  EXPECT_EQ(At(50, 30), 0xFFFFFFu);
  EXPECT_EQ(At(9, 10), 0xFFFFFFu);
  // Empty source: the whole image.
  PatBlt(m_ctx.GetDC(), 0, 0, 64, 64, WHITENESS);
  SharedRef<CBitmapSymbol> whole(new CBitmapSymbol(Halves(), {}, {0, 0, 40, 40}));
  whole->Enumerate(m_ctx, 0);
  EXPECT_EQ(At(5, 5), 0xFF0000u);
  EXPECT_EQ(At(35, 35), 0x0000FFu);
  // Its bounds are its destination, whatever the context gathered before.
  m_ctx.AddBounds({-500, -500, -400, -400});
  EXPECT_EQ(bitmap->GetBounds(), (BoundsL{10, 10, 50, 30}));
  SharedRef<CBitmapSymbol> none(new CBitmapSymbol(nullptr, {}, {0, 0, 10, 10}));
  EXPECT_TRUE(geometry::IsRectEmptyL(none->GetBounds()));
  EXPECT_EQ(none->Enumerate(m_ctx, 0), 1);
}

TEST_F(BitmapSymbolTest, WithoutImagesAPlaceholderIsCrossedOut) {
  SharedRef<CBitmapSymbol> none(new CBitmapSymbol(nullptr, {}, {10, 10, 50, 50}));
  EXPECT_EQ(none->Enumerate(m_ctx, WALK_NO_IMAGES), 1);
  EXPECT_EQ(At(10, 30), 0u);  // its left edge
  EXPECT_EQ(At(30, 30), 0u);  // where the diagonals cross
  EXPECT_EQ(At(20, 30), 0xFFFFFFu);
  // The context keeps its own attributes.
  EXPECT_EQ(m_ctx.LineFill(), graphics::StockBlackLine());
}

// Each kind of image of one fixture drawn at 100 % and at 250 %: what the display shows is the
// fixture itself and the fixture scaled by ImageMagick's point filter. The blit engine that
// draws raster records steps by Bresenham and gives a destination pixel whose centre falls
// exactly on a source pixel's edge the pixel before the edge: its columns and rows at those
// ties are the only ones its own reference differs in.
TEST_F(BitmapSymbolTest, EveryImageKindDrawsTheFixtureAndItsPointScaledCopy) {
  const std::string dir = std::string(INKSTRA_TEST_DATA) + "/document/bitmapsymbol/";
  platform::RgbImage fixture;
  ASSERT_TRUE(platform::ReadPng(dir + "fixture.png", fixture));
  auto dib = std::make_unique<imaging::DibImage>();
  ASSERT_TRUE(imaging::InitDibImage(fixture.width, fixture.height, 24, nullptr, nullptr, 0, 0, 0, 0,
                                    0, 0, *dib));
  for (int32_t y = 0; y < fixture.height; ++y) {
    for (int32_t x = 0; x < fixture.width; ++x) {
      const uint32_t p = fixture.pixels[size_t(y) * size_t(fixture.width) + size_t(x)];
      dib->SetPixel({x, y}, graphics::MakeRgbColor(uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)));
    }
  }
  const graphics::ImageRef dibRef = graphics::MakeImageRef(std::move(dib));
  const struct {
    const char* kind;
    graphics::ImageRef image;
  } kinds[] = {
      {"gdi", graphics::ImageRef(graphics::IMAGEKIND_GDIBITMAP,
                                 imaging::BitmapRefFromDibOnScreen(
                                     static_cast<const imaging::DibImage&>(*dibRef.image)))},
      {"dib", dibRef},
      {"frame",
       graphics::ImageRef(graphics::IMAGEKIND_FRAME, imaging::ImageRefToFrameImage(dibRef))},
      {"raster",
       graphics::ImageRef(graphics::IMAGEKIND_RASTER, imaging::ImageRefToRasterRecord(dibRef))},
  };
  for (const auto& k : kinds) {
    ASSERT_NE(k.image.image, nullptr) << k.kind;
    for (const auto& [percent, reference] :
         {std::pair{100, "fixture.png"},
          std::pair{250, std::string(k.kind) == "raster" ? "raster250.png" : "scaled250.png"}}) {
      SCOPED_TRACE(testing::Message() << k.kind << " " << percent);
      PatBlt(m_ctx.GetDC(), 0, 0, 64, 64, WHITENESS);
      const int32_t w = fixture.width * percent / 100, h = fixture.height * percent / 100;
      SharedRef<CBitmapSymbol> symbol(new CBitmapSymbol(new imaging::CImageData(k.image),
                                                        {0, 0, fixture.width, fixture.height},
                                                        {3, 2, 3 + w, 2 + h}));
      EXPECT_EQ(symbol->Enumerate(m_ctx, 0), 1);
      platform::RgbImage shown;
      shown.width = w;
      shown.height = h;
      for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) shown.pixels.push_back(At(3 + x, 2 + y));
      EXPECT_EQ(testkit::CompareWithReference(shown, dir + reference), "");
    }
  }
}

TEST_F(BitmapSymbolTest, OwnBoundsTypeCodeCountAndAttribute) {
  SharedRef<CBitmapSymbol> none(new CBitmapSymbol(nullptr, {}, {0, 0, 10, 10}));
  BoundsL own = {1, 2, 3, 4};
  none->CalcOwnBounds(m_ctx, own, BOUNDS_OUTER, WALK_BOUNDS);
  EXPECT_EQ(own, (BoundsL{0x7FFFFFFF, 0x7FFFFFFF, -0x7FFFFFFF, -0x7FFFFFFF}));
  EXPECT_EQ(none->GetTypeCode(), 73500u);
  EXPECT_EQ(none->GetItemCount(), 1u);
  SharedRef<CBitmapSymbol> image(new CBitmapSymbol(Halves(), {}, {5, 6, 25, 16}));
  image->CalcOwnBounds(m_ctx, own, BOUNDS_OUTER, WALK_BOUNDS);
  EXPECT_EQ(own, (BoundsL{5, 6, 25, 16}));

  // The attribute: a clone of what is given, then bits 0x3030 of the high word taken.
  CBitmapSymbol& symbol = *image.Mutable();
  symbol.SetAttrOverrides(0x4101);
  symbol.SetAttr3(graphics::StockSolidFill(), 0x00100000);
  ASSERT_NE(symbol.GetAttr3(), nullptr);
  EXPECT_NE(symbol.GetAttr3(), graphics::StockSolidFill());
  EXPECT_TRUE(symbol.GetAttr3()->Equals(*graphics::StockSolidFill()));
  EXPECT_EQ(symbol.AttrOverrides(), 0x4111);
  symbol.SetAttr3(nullptr, 0x30300000);
  EXPECT_EQ(symbol.GetAttr3(), nullptr);
  EXPECT_EQ(symbol.AttrOverrides(), 0x7131);
  symbol.SetAttr3(nullptr, 0xFFFF0000u & ~0x30300000u);
  EXPECT_EQ(symbol.AttrOverrides(), 0x4101);
}

TEST_F(BitmapSymbolTest, ACopyCountsOneMoreHolderOfImageData) {
  const foundation::SlotHolderCount before = g_imageSlotHolders;
  {
    SharedRef<CBitmapSymbol> none(new CBitmapSymbol(nullptr, {}, {0, 0, 10, 10}));
    SharedRef<CSymbol> copy(none->Copy());
    ASSERT_TRUE(copy);
    EXPECT_EQ(GetBitmapImage(copy.Get()), nullptr);
    EXPECT_EQ(g_imageSlotHolders.current, before.current + 2);
    EXPECT_GE(g_imageSlotHolders.mark, before.current + 2);
    SharedRef<CBitmapSymbol> shown(new CBitmapSymbol(Halves(), {}, {0, 0, 10, 10}));
    SharedRef<CSymbol> twin(shown->Copy());
    EXPECT_EQ(GetBitmapImage(twin.Get()), shown->ImageData());
    EXPECT_EQ(shown->ImageData()->RefCount(), 2);
  }
  EXPECT_EQ(g_imageSlotHolders.current, before.current);
}

}  // namespace
}  // namespace document
