// The shape edit record: its entries, its copies and the feedback of the path being changed.
#include "tools/shapeedit.h"

#include <gtest/gtest.h>

#include <vector>

#include "document/pathshape.h"
#include "graphics/offscreencontext.h"
#include "graphics/rendercontext.h"
#include "graphics/tests/enginesession.h"
#include "platform/surface.h"

namespace tools {
namespace {

using geometry::PointL;

// n points up and down; closed marks the last node closed without repeating the first point.
document::CPathShape* Zigzag(int32_t n, bool closed = false) {
  std::vector<PointL> points;
  for (int32_t i = 0; i < n; ++i) points.push_back({4 + i * 8, (i % 2) ? 40 : 6});
  auto* path = new document::CPathShape(0, points.data(), n, 0);
  if (closed) path->SetNodeKind(n - 1, geometry::NODE_CLOSED);
  return path;
}

// Pictures of what a drawing leaves on a white off-screen bitmap.
class EditFeedback : public graphics::test::EngineTest {
 protected:
  void SetUp() override {
    graphics::test::EngineTest::SetUp();
    m_engine.RestartOnDefaultDesktop();
    m_screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    ASSERT_TRUE(m_ref.InitFromDC(m_screen));
  }
  void TearDown() override {
    m_ref.InitWithoutDevice();
    DeleteDC(m_screen);
  }
  template <class Draw>
  std::vector<uint32_t> Picture(Draw draw) {
    graphics::COffscreenContext ctx;
    EXPECT_TRUE(ctx.InitOffscreen(m_ref, 80, 48));
    graphics::CSolidFill white(graphics::MakeRgbColor(255, 255, 255), 1);
    ctx.SetFlags(ctx.GetFlags() | graphics::RCFLAG_DEVICE_COORDS);
    ctx.FillRectangle({0, 0, 80, 48}, &white);
    ctx.SetFlags(ctx.GetFlags() & ~graphics::RCFLAG_DEVICE_COORDS);
    draw(ctx);
    platform::Surface* s = platform::SurfaceOfBitmap(ctx.OffscreenBitmap());
    std::vector<uint32_t> out = s ? platform::SurfaceToRgb(*s).pixels : std::vector<uint32_t>{};
    ctx.InitWithoutDevice();
    return out;
  }

  HDC m_screen = 0;
  graphics::CRenderContext m_ref;
};

TEST_F(EditFeedback, ThePathIsDrawnFromTheLowerIndexOverTheRangeOrTheEntriesInstead) {
  foundation::SharedRef<document::CShape> held(Zigzag(8));
  ShapeEditRecord record;
  record.path = held.Mutable()->AsPath();
  record.startIndex = 5;
  record.endIndex = 7;
  record.currentIndex = 2;
  const auto range = [&](int32_t first, int32_t count) {
    return Picture(
        [&](graphics::CRenderContext& ctx) { record.path->DrawRange(ctx, first, count); });
  };
  int16_t answer = 0;
  const std::vector<uint32_t> drawn = Picture(
      [&](graphics::CRenderContext& ctx) { answer = DrawShapeEditFeedback(record, 0, ctx); });
  EXPECT_EQ(answer, 1);
  EXPECT_EQ(drawn, range(2, 4));
  EXPECT_NE(drawn, range(2, 3));
  // Whole: from the end index.
  EXPECT_EQ(Picture([&](graphics::CRenderContext& ctx) { DrawShapeEditFeedback(record, 1, ctx); }),
            range(2, 6));
  // An offset pending with whole clear draws the candidate entries, not the range.
  foundation::SharedRef<document::CShape> other(Zigzag(3));
  auto entry = std::make_unique<EditEntry>();
  InitEditEntry(record, other.Mutable(), *entry);
  InsertEditEntry(nullptr, std::move(entry), record.entries);
  record.pendingOffset = {3, 0};
  const std::vector<uint32_t> entries =
      Picture([&](graphics::CRenderContext& ctx) { DrawShapeEditFeedback(record, 0, ctx); });
  EXPECT_EQ(entries, Picture([&](graphics::CRenderContext& ctx) { other->Draw(ctx, 0); }));
  // An entry without a shape stops the walk with 0.
  record.entries.push_back(std::make_unique<EditEntry>());
  record.path = nullptr;
  Picture([&](graphics::CRenderContext& ctx) { answer = DrawShapeEditFeedback(record, 0, ctx); });
  EXPECT_EQ(answer, 0);
  // No path and no entries: nothing to draw, everything drawn.
  ShapeEditRecord none;
  const std::vector<uint32_t> blank = Picture([](graphics::CRenderContext&) {});
  EXPECT_EQ(
      Picture([&](graphics::CRenderContext& ctx) { answer = DrawShapeEditFeedback(none, 0, ctx); }),
      blank);
  EXPECT_EQ(answer, 1);
}

TEST(ShapeEditEntries, AClosedPathEndsWhereItStartsAndCopiesGetEntriesOfTheirOwn) {
  const int32_t before = LiveEditEntries();
  ShapeEditRecord record;
  record.mode = 7;
  // A closed path whose last point is not its first gets the first point as closing node, on
  // a copy of its own: the shape held elsewhere keeps its points.
  foundation::SharedRef<document::CShape> closed(Zigzag(4, true));
  const document::CPathShape* shared = closed->AsPath();
  ASSERT_TRUE(document::IsShapeClosed(shared));
  const uint16_t sharedCount = shared->GetPointCount();
  ASSERT_NE(shared->GetPoint(sharedCount - 1), shared->GetPoint(0));
  auto entry = std::make_unique<EditEntry>();
  InitEditEntry(record, closed.Mutable(), *entry);
  const document::CPathShape* own = entry->shape->AsPath();
  ASSERT_NE(own, nullptr);
  EXPECT_NE(own, shared);
  EXPECT_EQ(shared->GetPointCount(), sharedCount);
  ASSERT_EQ(own->GetPointCount(), sharedCount + 1);
  EXPECT_EQ(own->GetPoint(sharedCount), own->GetPoint(0));
  EXPECT_EQ(own->GetNodeKind(sharedCount - 1), 0);
  EXPECT_EQ(own->GetNodeKind(sharedCount), 0x80);
  EXPECT_TRUE(document::IsShapeClosed(own));
  entry->startIndex = 3;
  const EditEntry* first = entry.get();
  InsertEditEntry(nullptr, std::move(entry), record.entries);
  // An open path is shared as it is; inserted before the first entry.
  foundation::SharedRef<document::CShape> open(Zigzag(3));
  auto second = std::make_unique<EditEntry>();
  InitEditEntry(record, open.Mutable(), *second);
  EXPECT_EQ(second->shape.Get(), open.Get());
  InsertEditEntry(first, std::move(second), record.entries);
  ASSERT_EQ(record.entries.size(), 2u);
  EXPECT_EQ(record.entries.back().get(), first);
  EXPECT_EQ(LiveEditEntries(), before + 2);
  EXPECT_GE(MostLiveEditEntries(), before + 2);

  record.path = const_cast<document::CPathShape*>(own);
  record.currentIndex = 2;
  record.pendingOffset = {1, 1};
  ShapeEditRecord copy;
  CopyShapeEditRecord(record, copy);
  EXPECT_EQ(copy.mode, 7);
  ASSERT_EQ(copy.entries.size(), 2u);
  EXPECT_EQ(copy.entries.back()->startIndex, 3);
  EXPECT_EQ(copy.entries.back()->owner, &copy);
  EXPECT_EQ(copy.entries.front()->shape.Get(), open.Get());
  EXPECT_EQ(copy.path, nullptr);
  EXPECT_EQ(copy.currentIndex, 0);
  EXPECT_EQ(copy.pendingOffset, (PointL{0, 0}));
  EXPECT_EQ(LiveEditEntries(), before + 4);
  ResetShapeEditRecord(copy);
  ResetShapeEditRecord(record);
  EXPECT_EQ(LiveEditEntries(), before);
  EXPECT_EQ(record.state, 1);
  EXPECT_EQ(record.path, nullptr);
}

}  // namespace
}  // namespace tools
