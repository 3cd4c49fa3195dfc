// The brushes of image fills on GDI devices: a DIB of one colour paints solid, another DIB as
// a DIB pattern, a monochrome GDI bitmap as a pattern in its two colours; and the image fills
// of the program's bitmap resources.
#include <gtest/gtest.h>

#include "foundation/format.h"
#include "graphics/bitmapref.h"
#include "graphics/dcstate.h"
#include "graphics/tests/enginesession.h"
#include "imaging/dibimage.h"
#include "imaging/patternfill.h"
#include "platform/module.h"

namespace imaging {
namespace {

using graphics::MakeRgbColor;

// Gives each test a memory DC and the state acquired for it, where the brush functions leave the
// colours that a LOGBRUSH cannot hold.
class ImageFillBrushTest : public graphics::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    m_dc = CreateCompatibleDC(0);
    m_state = graphics::AcquireDCState(m_dc);
    ASSERT_NE(m_state, nullptr);
  }
  void TearDown() override {
    // The state is looked up by its DC, so it is released while the DC still exists.
    graphics::ReleaseDCState(m_dc);
    DeleteDC(m_dc);
  }
  HDC m_dc = 0;
  graphics::CDCState* m_state = nullptr;
};

TEST_F(ImageFillBrushTest, TheBrushFollowsTheImage) {
  // The two tables differ by one step of blue, 30 against 31, which is enough to turn a solid
  // brush into a DIB pattern.
  const struct {
    graphics::ColorSpec first, second;
    UINT style;
  } cases[] = {
      {MakeRgbColor(10, 20, 30), MakeRgbColor(10, 20, 30), BS_SOLID},
      {MakeRgbColor(10, 20, 30), MakeRgbColor(10, 20, 31), BS_DIBPATTERN},
  };
  for (const auto& c : cases) {
    DibImage dib;
    const graphics::ColorSpec table[2] = {c.first, c.second};
    ASSERT_TRUE(InitDibImage(8, 8, 1, nullptr, table, 0, 0, 0, 0, 2, 0, dib));
    // Style 77 is none of the expected styles, so a match shows that the call has written the
    // brush.
    LOGBRUSH brush{77, 0, 0};
    ASSERT_TRUE(ImageFillBrushFromDib(dib, brush, *m_state));
    EXPECT_EQ(UINT(brush.lbStyle), c.style);
    if (c.style == BS_SOLID) {
      EXPECT_EQ(COLORREF(brush.lbColor), RGB(10, 20, 30));
    } else {
      // A DIB pattern brush carries a global memory handle in lbHatch, which the caller has to
      // free; a solid brush has none. The casts keep the low 16 bits of the field as the handle.
      GlobalFree(HGLOBAL(uintptr_t(uint16_t(brush.lbHatch))));
    }
  }
  graphics::BitmapRef mono;
  ASSERT_TRUE(
      graphics::MakePatternBitmapRef(3, MakeRgbColor(255, 0, 0), MakeRgbColor(0, 0, 255), mono));
  LOGBRUSH brush{77, 0, 0};
  ASSERT_TRUE(graphics::ImageFillBrushFromBitmap(mono, brush, *m_state));
  EXPECT_EQ(UINT(brush.lbStyle), UINT(BS_PATTERN));
  // GDI paints a monochrome pattern in the text and background colours of the DC, so the two
  // colours are expected in the state and not in the brush.
  EXPECT_EQ(COLORREF(m_state->m_textColor), RGB(255, 0, 0));
  EXPECT_EQ(COLORREF(m_state->m_bkColor), RGB(0, 0, 255));
  // Without a bitmap the brush is left as it was.
  graphics::BitmapRef none;
  LOGBRUSH untouched{77, 1, 2};
  EXPECT_FALSE(graphics::ImageFillBrushFromBitmap(none, untouched, *m_state));
  EXPECT_EQ(UINT(untouched.lbStyle), 77u);
}

TEST_F(ImageFillBrushTest, TheResourceFillsAreTheFiveBitmaps) {
  // The module set here is shared beyond this test, so the previous one is kept and put back at
  // the end.
  const HINSTANCE before = foundation::GetMessageModule();
  foundation::SetMessageModule(platform_ThisModule());
  // Runs one step past each end, so that -1 and the count itself are seen to give no fill.
  for (int32_t i = -1; i <= kImageFillResourceCount; ++i) {
    SCOPED_TRACE(i);
    const std::unique_ptr<graphics::CImageFill> fill = NewResourceImageFill(i);
    ASSERT_EQ(fill != nullptr, i >= 0 && i < kImageFillResourceCount);
    if (!fill) continue;
    EXPECT_EQ(fill->Flags(), graphics::IMAGEFLAG_FOLLOWS_OBJECT);
    EXPECT_EQ(fill->Scale(), 100);
    EXPECT_EQ(fill->Image().kind, graphics::IMAGEKIND_FRAME);
    EXPECT_EQ(graphics::GetImageRefWidth(fill->Image()), 16);
  }
  foundation::SetMessageModule(before);
}

}  // namespace
}  // namespace imaging
