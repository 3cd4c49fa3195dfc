// Bitmap symbols drawn to pixels through their image data, measured, and drawn as crossed
// placeholders while images are not shown.
#include "document/bitmapsymbol.h"

#include <gtest/gtest.h>

#include "document/walkflags.h"
#include "graphics/offscreencontext.h"
#include "graphics/tests/enginesession.h"
#include "imaging/dibimage.h"
#include "platform/surface.h"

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

}  // namespace
}  // namespace document
