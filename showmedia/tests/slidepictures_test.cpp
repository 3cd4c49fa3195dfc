/*
 * Checks how slides become bitmaps: the scaling of a slide into a frame, the pictures made for a
 * whole slide and for a build step, and the lifetime of the bitmap a record owns. The rendering
 * calls share a PackagingState, so the first picture must come before the build step, which reads
 * the base offset and slide context left there. Results are appended to a record list, where a
 * dimmed copy follows its picture.
 */
#include "showmedia/slidepictures.h"

#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

#include "document/groupsymbol.h"
#include "document/page.h"
#include "document/rectshape.h"
#include "graphics/interiorfill.h"
#include "graphics/tests/enginesession.h"

namespace showmedia {
namespace {

class SlidePictureTest : public graphics::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    m_screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    ASSERT_NE(m_screen, 0);
    ASSERT_TRUE(m_ref.InitFromDC(m_screen));
  }
  // The reference context lets go of the screen DC before that DC is deleted.
  void TearDown() override {
    m_ref.InitWithoutDevice();
    DeleteDC(m_screen);
  }
  // The slide's corners in frame pixels.
  geometry::BoundsL Placement(int32_t frameW, int32_t frameH, int32_t slideW, int32_t slideH) {
    auto ctx = CreateSlideContext(m_ref, frameW, frameH, slideW, slideH, nullptr);
    EXPECT_NE(ctx, nullptr);
    if (!ctx) return {};
    geometry::PointL p[2] = {{0, 0}, {slideW, slideH}};
    // Maps the slide's two opposite corners through the context's own transform, so the result
    // shows where the drawing would land, including parts outside the frame.
    ctx->Transform().ObjectToDevicePoints(p, 2);
    return {p[0].x, p[0].y, p[1].x, p[1].y};
  }
  // One pixel of slack on each edge absorbs rounding in the unit-to-pixel conversion.
  static void ExpectNear(const geometry::BoundsL& got, const geometry::BoundsL& want) {
    EXPECT_NEAR(got.left, want.left, 1);
    EXPECT_NEAR(got.top, want.top, 1);
    EXPECT_NEAR(got.right, want.right, 1);
    EXPECT_NEAR(got.bottom, want.bottom, 1);
  }
  static uint32_t PixelOf(HBITMAP bitmap, int32_t x, int32_t y) {
    platform::Surface* surface = platform::SurfaceOfBitmap(bitmap);
    // The failure value has its top byte set, so it can't equal a masked 24-bit pixel and a
    // missing surface fails the comparison.
    if (!surface) return 0xFFFFFFFF;
    const platform::RgbImage image = platform::SurfaceToRgb(*surface);
    return image.pixels[size_t(y) * image.width + x] & 0xFFFFFF;
  }
  static SIZE BitmapSize(HBITMAP bitmap) {
    BITMAP info{};
    EXPECT_NE(GetObject(bitmap, sizeof info, &info), 0);
    return {int16_t(info.bmWidth), int16_t(info.bmHeight)};
  }

  HDC m_screen = 0;
  graphics::CRenderContext m_ref;
};

TEST_F(SlidePictureTest, TheSlideIsScaledIntoTheFrameByItsOrientation) {
  // 4:3 fills 640 x 480; in 640 x 400 it spans the width and overhangs top and bottom
  // alike; a square is centred across a landscape frame; a portrait slide spans the height.
  ExpectNear(Placement(640, 480, 254000, 190500), {0, 0, 640, 480});
  // At full width the 4:3 slide is 480 high in a frame of 400, so about 40 pixels hang over at the
  // top and 40 at the bottom.
  const geometry::BoundsL wide = Placement(640, 400, 254000, 190500);
  ExpectNear({wide.left, 0, wide.right, 0}, {0, 0, 640, 0});
  EXPECT_NEAR(wide.bottom - wide.top, 480, 1);
  EXPECT_NEAR(-wide.top, wide.bottom - 400, 1);
  // The square is 480 wide, which leaves (640 - 480) / 2 = 80 at either side; the 1:2 portrait
  // slide below is 240 wide and starts at 200.
  ExpectNear(Placement(640, 480, 100000, 100000), {80, 0, 560, 480});
  ExpectNear(Placement(640, 480, 100000, 200000), {200, 0, 440, 480});
  // A zero or negative size yields no context; a slide dimension serves as a divisor in the scale.
  for (auto sizes : {std::array<int32_t, 4>{0, 480, 10, 10}, {640, 480, 0, 10}, {640, 480, 10, -1}})
    EXPECT_EQ(CreateSlideContext(m_ref, sizes[0], sizes[1], sizes[2], sizes[3], nullptr), nullptr);
}

TEST_F(SlidePictureTest, FirstPictureAndABuildStepCutAtTheEdges) {
  // A 4:3 slide with one red box, and a build step whose box reaches past the left and top.
  document::CPage page;
  ASSERT_TRUE(page.AppendLayer(std::make_unique<document::CLayer>()));
  (void)page.LayerAt(0)->Props().SetProperty(2, 1);
  (void)page.Props().SetProperty(2, 1);
  auto* box = new document::CGroupSymbol(new document::CRectShape({50000, 50000, 100000, 100000}));
  const graphics::CSolidFill red(graphics::MakeRgbColor(255, 0, 0));
  box->SetAttr3(&red, uint32_t(0x3030) << 16);
  ASSERT_NE(page.LayerAt(0)->Symbols().InsertSharedInList(nullptr, box), nullptr);
  // The part beyond the slide is negative on both axes, so the visible area is 30000 by 40000
  // units from the corner.
  document::CGroupSymbol step(new document::CRectShape({-20000, -10000, 30000, 40000}));
  std::vector<Slide> slides(1);
  slides[0].width = 254000;
  slides[0].height = 190500;
  slides[0].element = &page;
  slides[0].objectCount = 1;
  PackagingState state;
  state.slides = &slides;
  SlideRecordList records;
  ScriptEntry whole;
  // The -1 asks for the slide's first picture, and the 0 before it asks for real bitmaps.
  ASSERT_EQ(RenderSlideStepImages(state, 0, -1, 0, m_ref, whole, records), 1);
  ASSERT_EQ(records.size(), 1u);
  const CSlideRec& first = *records[0];
  EXPECT_EQ(first.wholeSlide, 1);
  ExpectNear({first.x, first.y, first.width, first.height}, {0, 0, 640, 480});
  EXPECT_EQ(first.verticalOffset, first.y);
  // The base offset marks the bottom of the whole picture; step records measure their vertical
  // offset from it.
  EXPECT_EQ(state.baseOffset, first.y + 480);
  ASSERT_NE(first.bitmap, 0);
  EXPECT_NEAR(BitmapSize(first.bitmap).cx, 640, 1);
  // Without a background fill of its own or a master's the slide is white; the box is red.
  EXPECT_EQ(PixelOf(first.bitmap, 10, 10), 0xFFFFFFu);
  // The box covers 50000 to 100000 units, about pixels 126 to 252 at 640 / 254000, so 189 is its
  // centre.
  EXPECT_EQ(PixelOf(first.bitmap, 189, 189), 0xFF0000u);
  ASSERT_NE(state.slideContext, nullptr);

  ScriptEntry build;
  build.mode = 2;
  // The step symbol is a local object listed by address; the check below that the dimming layer
  // has no children confirms that the state keeps no reference to it.
  build.objects = {&step};
  build.dimming = 1;
  ASSERT_EQ(RenderSlideStepImages(state, 0, 1, 0, m_ref, build, records), 1);
  // The earlier whole picture is still first, and dimming adds two records for this step: the
  // picture and its dimmed copy.
  ASSERT_EQ(records.size(), 3u);
  const CSlideRec& picture = *records[1];
  const CSlideRec& dimmed = *records[2];
  EXPECT_EQ(picture.wholeSlide, 0);
  EXPECT_EQ(picture.hasDimmedPicture, 1);
  EXPECT_EQ(picture.x, 0);
  EXPECT_EQ(picture.y, 0);
  // 30000 and 40000 units at 640 pixels per 254000, one more for a step.
  EXPECT_NEAR(picture.width, 30000 * 640 / 254000 + 1, 1);
  EXPECT_NEAR(picture.height, 40000 * 640 / 254000 + 1, 1);
  // This offset counts up from the bottom: with a base of 480, y at 0 and a height of 101 it is
  // 379.
  EXPECT_EQ(picture.verticalOffset, state.baseOffset - picture.y - picture.height);
  // typeid on a reference gives the object's dynamic type, so this tells a real CDimTextRec from a
  // plain record.
  EXPECT_EQ(typeid(dimmed), typeid(CDimTextRec));
  EXPECT_EQ((std::array<int16_t, 4>{dimmed.x, dimmed.y, dimmed.width, dimmed.height}),
            (std::array<int16_t, 4>{picture.x, picture.y, picture.width, picture.height}));
  EXPECT_NE(dimmed.bitmap, 0);
  EXPECT_EQ(state.dimming.Children().GetCount(), 0u);

  // Layout only: the same places, no bitmaps; a slide that is not there fails.
  SlideRecordList layout;
  ASSERT_EQ(RenderSlideStepImages(state, 1, 1, 0, m_ref, build, layout), 1);
  ASSERT_EQ(layout.size(), 2u);
  EXPECT_EQ(layout[0]->bitmap, 0);
  EXPECT_EQ(layout[0]->width, picture.width);
  // Slide index 3 is outside the one-slide list; the failed call must append nothing to the
  // records already there.
  EXPECT_EQ(RenderSlideStepImages(state, 0, 1, 3, m_ref, build, layout), 0);
  EXPECT_EQ(layout.size(), 2u);
}

// A new record, of either class, holds no bitmap and zero words; destroyed, it deletes the
// bitmap it owns and no other.
TEST(SlideRecordTest, ARecordStartsEmptyAndDeletesOnlyItsOwnBitmap) {
  HDC screen = GetDC(0);
  for (const bool dimmed : {false, true}) {
    SCOPED_TRACE(dimmed);
    std::unique_ptr<CSlideRec> record(dimmed ? new CDimTextRec : new CSlideRec);
    EXPECT_EQ(record->bitmap, HBITMAP(0));
    EXPECT_TRUE(record->image.empty());
    // OR-ing the fields gives zero just when none of them has a bit set.
    EXPECT_EQ(record->x | record->y | record->width | record->height | record->verticalOffset |
                  record->wholeSlide | record->hasDimmedPicture,
              0);
    // Made while the empty record is alive, so a deletion through a wrong handle would show up as
    // a lost bystander.
    HBITMAP bystander = CreateCompatibleBitmap(screen, 4, 4);
    record.reset();  // no bitmap: nothing deleted
    BITMAP info{};
    EXPECT_NE(GetObject(bystander, sizeof info, &info), 0);
    record.reset(dimmed ? new CDimTextRec : new CSlideRec);
    HBITMAP owned = CreateCompatibleBitmap(screen, 4, 4);
    record->bitmap = owned;
    record.reset();
    // GetObject returns 0 for a handle that no longer exists, which shows that the record deleted
    // its bitmap.
    EXPECT_EQ(GetObject(owned, sizeof info, &info), 0);
    EXPECT_NE(GetObject(bystander, sizeof info, &info), 0);
    DeleteObject(bystander);
  }
  ReleaseDC(0, screen);
}

}  // namespace
}  // namespace showmedia
