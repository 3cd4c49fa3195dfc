// The marks of point editing: their list, and their drawing, which a second time erases.
#include "graphics/marklist.h"

#include <gtest/gtest.h>

#include <vector>

#include "graphics/directionpreview.h"
#include "graphics/offscreencontext.h"
#include "graphics/rendercontext.h"
#include "graphics/tests/enginesession.h"
#include "platform/surface.h"

namespace graphics {
namespace {

using geometry::PointL;

// Gives each test a 64 x 64 bitmap painted white, so that a pixel of any other colour can only
// come from what the test draws.
class MarkFixture : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    m_engine.RestartOnDefaultDesktop();
    m_screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    ASSERT_NE(m_screen, 0);
    ASSERT_TRUE(m_ref.InitFromDC(m_screen));
    ASSERT_TRUE(m_ctx.InitOffscreen(m_ref, 64, 64));
    CSolidFill white(MakeRgbColor(255, 255, 255), 1);
    // The flag is on for the white fill only; the tests start with it off.
    m_ctx.SetFlags(m_ctx.GetFlags() | RCFLAG_DEVICE_COORDS);
    m_ctx.FillRectangle({0, 0, 64, 64}, &white);
    m_ctx.SetFlags(m_ctx.GetFlags() & ~RCFLAG_DEVICE_COORDS);
  }
  void TearDown() override {
    // m_ctx was made from m_ref and m_ref from the DC, so they are let go in reverse order and the
    // DC is deleted last.
    m_ctx.InitWithoutDevice();
    m_ref.InitWithoutDevice();
    DeleteDC(m_screen);
  }
  // The pixels that are not white.
  std::vector<PointL> Marked() {
    std::vector<PointL> out;
    platform::Surface* s = platform::SurfaceOfBitmap(m_ctx.OffscreenBitmap());
    if (!s) return out;
    const platform::RgbImage img = platform::SurfaceToRgb(*s);
    // Rows are scanned from the top and each from the left, so the first point found is the
    // leftmost of the topmost marked row.
    for (int32_t y = 0; y < img.height; ++y)
      for (int32_t x = 0; x < img.width; ++x)
        if ((img.pixels[size_t(y) * img.width + x] & 0xFFFFFF) != 0xFFFFFF) out.push_back({x, y});
    return out;
  }

  HDC m_screen = 0;
  CRenderContext m_ref;
  COffscreenContext m_ctx;
};

TEST(MarkList, InsertRemoveAndTheCachedHit) {
  CMarkList list;
  const PointL p[3] = {{1, 1}, {2, 2}, {3, 3}};
  ASSERT_TRUE(list.InsertAfter(-1, 1, p, 2));
  list.SetHit({1, {4, 5}});
  // The new point goes in behind index 0 and pushes (2, 2) from index 1 to 2. The hit cached for
  // index 1 would now name another mark, so it is reset to -1.
  ASSERT_TRUE(list.InsertAfter(0, kControlPointMark, p + 2, 1));
  EXPECT_EQ(list.CachedHit().index, -1);
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Position(1), (PointL{3, 3}));
  EXPECT_EQ(list.Kind(1), kControlPointMark);
  // An index past the end appends. Without points the mark sits at (0, 0), as the check after the
  // removal shows.
  ASSERT_TRUE(list.InsertAfter(100, 7, nullptr, 1));
  EXPECT_EQ(list.Kind(3), 7);
  list.SetFlags(0);
  list.SetHit({2, {1, 1}});
  list.RemoveAt(1, 2);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Position(1), (PointL{0, 0}));
  EXPECT_EQ(list.CachedHit().index, -1);
  EXPECT_EQ(list.Flags(), MARKLIST_CHANGED);
  // A start past the end removes nothing, and a count that is too large stops at the end: of two
  // marks, the one at index 0 stays.
  list.RemoveAt(5, 1);
  list.RemoveAt(1, 100);
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Kind(9), 0);
  EXPECT_FALSE(list.IsVisible());
  list.SetFlags(MARKLIST_SHOWN);
  EXPECT_TRUE(list.IsVisible());
  // An insertion that is refused must leave the list as it was.
  std::vector<PointL> many(0xFFFF);
  EXPECT_FALSE(list.InsertAfter(0, 1, many.data(), 0xFFFF));
  EXPECT_EQ(list.Count(), 1);
}

TEST_F(MarkFixture, ShownMarksFollowTheirMovesAndLeaveNothingWhenRemoved) {
  CMarkList list;
  list.SetFlags(MARKLIST_SHOWN);
  ReshapeMarks marks{&list, &m_ctx};
  const PointL at[2] = {{10, 10}, {40, 40}};
  ASSERT_TRUE(InsertMarks(-1, 1, at, 1, &marks));
  ASSERT_TRUE(InsertMarks(0, kControlPointMark, at + 1, 1, &marks));
  const std::vector<PointL> shown = Marked();
  EXPECT_EQ(shown.size(), 25u + 16u);  // a solid 5 x 5 square, a hollow one
  // Had the square at (10, 10) not been erased, there would be more pixels and the first row would
  // be 8. Now it is 30 - 2 = 28, as a mark reaches two pixels to each side of its centre.
  MoveMark(0, {20, 30}, &marks);
  const std::vector<PointL> moved = Marked();
  ASSERT_EQ(moved.size(), shown.size());
  EXPECT_EQ(moved.front().y, 28);
  // After the first removal the other mark has moved down to index 0, hence the same index twice.
  RemoveMark(0, &marks);
  RemoveMark(0, &marks);
  EXPECT_TRUE(Marked().empty());
  EXPECT_EQ(list.Count(), 0);
  // Hidden marks change without drawing; null marks change nothing.
  list.SetFlags(0);
  ASSERT_TRUE(InsertMarks(-1, 1, at, 1, &marks));
  MoveMark(0, {5, 5}, &marks);
  EXPECT_TRUE(Marked().empty());
  EXPECT_EQ(list.Position(0), (PointL{5, 5}));
  MoveMark(0, {1, 1}, nullptr);
  EXPECT_TRUE(InsertMarks(0, 1, at, 1, nullptr));
}

TEST_F(MarkFixture, DirectionPreviewFillsFramesAndDrawsTheDirection) {
  const uint16_t flags = m_ctx.GetFlags();
  DirectionPreview preview;
  preview.item = {0, 0, 40, 20};
  preview.from = {0, 0};
  preview.to = {1000, 0};
  // The line comes out vertical although from and to lie side by side, so here it is the angle
  // that decides the direction.
  preview.angle = 900;
  preview.flags = 1;
  ASSERT_EQ(DrawDirectionPreview(m_ctx, preview), 1);
  EXPECT_EQ(m_ctx.GetFlags(), flags);
  // The frame, a vertical line through the middle and the marks at its ends.
  const std::vector<PointL> drawn = Marked();
  auto has = [&](PointL p) {
    for (const PointL& q : drawn)
      if (q == p) return true;
    return false;
  };
  EXPECT_TRUE(has({0, 0}));
  EXPECT_TRUE(has({20, 10}));
  EXPECT_FALSE(has({10, 10}));
  // The right and bottom edges, 40 and 20, still belong to the preview.
  for (const PointL& q : drawn) EXPECT_TRUE(q.x <= 40 && q.y <= 20);
}

}  // namespace
}  // namespace graphics
