// The marks' glyphs, extents, hit tests and cursors.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "graphics/marklist.h"
#include "graphics/offscreencontext.h"
#include "graphics/rendercontext.h"
#include "graphics/tests/enginesession.h"
#include "platform/module.h"
#include "platform/surface.h"
#include "win/user.h"

namespace graphics {
namespace {

using geometry::BoundsL;
using geometry::PointL;

CMarkList ListOf(const std::vector<std::pair<uint16_t, PointL>>& marks) {
  CMarkList list;
  for (const auto& [kind, point] : marks) {
    EXPECT_TRUE(list.InsertAfter(int32_t(list.Count()) - 1, kind, &point, 1));
  }
  return list;
}

// Every test starts with glyph units of (10, 20) and the small handles.
class MarkGeometry : public ::testing::Test {
 protected:
  void SetUp() override {
    SetMarkSize(MARKSIZE_SMALL);
    SetGlyphUnit({10, 20});
  }
  void TearDown() override { SetGlyphUnit({0, 0}); }
};

TEST_F(MarkGeometry, GlyphExtentsFollowTheGlyphSizeAndPlacementBits) {
  struct Case {
    uint16_t kind;
    BoundsL extent;
  } cases[] = {
      {0x0002, {-5, -10, 5, 10}},   // centred
      {0x0402, {0, -10, 10, 10}},   // right of the point
      {0x0802, {-10, -10, 0, 10}},  // left of it
      {0x0102, {-5, 0, 5, 20}},     // below
      {0x0202, {-5, -20, 5, 0}},    // above
      {0x0906, {-20, 0, 0, 40}},    // the double glyph, left and below
      {0x0023, {-5, -10, 5, 10}},   // the hit-only mark measures one cell
      {0x0050, {-5, -10, 5, 10}},   // so does a glyph past the strip
  };
  for (const Case& c : cases) {
    BoundsL out;
    MarkGlyphExtent(MarkGlyph(c.kind), c.kind, out);
    EXPECT_EQ(out, c.extent) << std::hex << c.kind;
  }
  // The mark extent adds the point; lines span the whole axis they run along.
  BoundsL out;
  EXPECT_EQ(GetMarkExtent(0x0402, {100, 200}, out), 200);
  EXPECT_EQ(out, (BoundsL{100, 190, 110, 210}));
  GetMarkExtent(MARKGLYPH_GUIDE_H, {100, 200}, out);
  EXPECT_EQ(out, (BoundsL{geometry::kMinCoord, 200, geometry::kMaxCoord, 200}));
  EXPECT_EQ(GetMarkExtent(MARKGLYPH_GUIDE_V, {100, 200}, out), 0);
  EXPECT_EQ(out, (BoundsL{100, geometry::kMinCoord, 100, geometry::kMaxCoord}));
  GetMarkExtent(MARKGLYPH_CROSSHAIR, {100, 200}, out);
  EXPECT_EQ(out, (BoundsL{100, 200, 100, 200}));
  // Near the ends of the coordinates the extent stops at them.
  GetMarkExtent(0x0402, {INT32_MAX, INT32_MIN}, out);
  EXPECT_EQ(out, (BoundsL{geometry::kMaxCoord, geometry::kMinCoord, geometry::kMaxCoord,
                          INT32_MIN + 10}));
}

TEST(MarkGlyphUnit, LargeHandlesMeasureFourteenSixthsOfSmallOnes) {
  CRenderContext ctx;
  ctx.InitWithoutDevice();
  // A hundred document units to the pixel.
  ctx.SetViewToDevice({0.01, 0, 0, 0.01, 0, 0});
  BoundsL small, large;
  SetMarkSize(MARKSIZE_SMALL);
  SetGlyphUnit(ctx);
  EXPECT_EQ(GlyphUnit(), (PointL{600, 600}));
  MarkGlyphExtent(2, 0x0402, small);
  SetMarkSize(MARKSIZE_LARGE);
  SetGlyphUnit(ctx);
  MarkGlyphExtent(2, 0x0402, large);
  EXPECT_EQ((large.right - large.left) * 6, (small.right - small.left) * 14);
  EXPECT_EQ((large.bottom - large.top) * 6, (small.bottom - small.top) * 14);
  // A size without a strip measures nothing.
  SetMarkSize(7);
  SetGlyphUnit(ctx);
  EXPECT_EQ(GlyphUnit(), (PointL{0, 0}));
  SetMarkSize(MARKSIZE_SMALL);
  SetGlyphUnit({0, 0});
}

TEST(MarkGlyphs, GenericKindsKeepTheHighByteOfTheGlyphsThatHaveOne) {
  struct Case {
    uint16_t kind, generic;
  } cases[] = {
      {0x0207, 0x0203}, {0x0105, 0x0000}, {0x0A02, 0x0A03}, {0x000F, 0x0003}, {0x0010, 0x0000},
      {0x0003, 0x0003}, {0x0001, 0x0000}, {0x8002, 0x0000}, {0xFFFF, 0x0000}, {0x0020, 0x0000},
  };
  for (const Case& c : cases) EXPECT_EQ(GenericMarkKind(c.kind), c.generic) << std::hex << c.kind;
}

TEST_F(MarkGeometry, HitTestPrefersTheGlyphAskedForAndFindsGuidesAnywhereAlongThem) {
  // An anchor and a control point at the same place, behind a group header and a guide.
  CMarkList list = ListOf({{kMarkGroupHeader, {77, 0}},
                           {0x0004, {100, 100}},
                           {0x0005, {102, 101}},
                           {MARKGLYPH_GUIDE_H, {0, 500}},
                           {0x0000, {100, 100}},
                           {0x8004, {100, 100}}});
  const BoundsL over = {99, 99, 101, 101};
  EXPECT_EQ(list.HitTest(-1, over, MARKGLYPH_CONTROL), 2);
  EXPECT_EQ(list.HitGroup().index, 0);
  EXPECT_EQ(list.HitGroup().value, 77);
  EXPECT_EQ(list.HitTest(-1, over, -1), 1);
  // A glyph that is not there: the last mark of any glyph under the rectangle.
  EXPECT_EQ(list.HitTest(-1, over, MARKGLYPH_HANDLE), 2);
  // Searching on after a hit.
  EXPECT_EQ(list.HitTest(1, over, -1), 2);
  EXPECT_EQ(list.HitTest(2, over, -1), -1);
  // The guide, from far left and far right, and only at its y.
  EXPECT_EQ(list.HitTest(-1, {-900000, 490, -899000, 510}, -1), 3);
  EXPECT_EQ(list.HitTest(-1, {INT32_MAX - 5, 500, INT32_MAX, 500}, -1), 3);
  EXPECT_EQ(list.HitTest(-1, {0, 501, 1000000, 600}, -1), -1);
  // Shared edges count: the control point's extent is (97, 91)-(107, 111).
  EXPECT_EQ(list.HitTest(-1, {107, 111, 120, 120}, -1), 2);
  EXPECT_EQ(list.HitTest(-1, {108, 111, 120, 120}, -1), -1);
  // With hit testing off nothing is hit.
  list.SetFlags(list.Flags() & ~MARKLIST_HIT_TESTING);
  EXPECT_EQ(list.HitTest(-1, over, -1), -1);
  // Empty and one-mark lists, and marks at the ends of the coordinates.
  CMarkList empty;
  EXPECT_EQ(empty.HitTest(-1, over, -1), -1);
  CMarkList edge = ListOf({{0x0A02, {INT32_MAX, INT32_MIN}}});
  EXPECT_EQ(edge.HitTest(-1, {INT32_MAX - 3, INT32_MIN, INT32_MAX, INT32_MIN + 3}, 2), 0);
  EXPECT_EQ(edge.HitTest(-1, {0, 0, 0, 0}, -1), -1);
}

TEST_F(MarkGeometry, FindMarkInRectCountsItsEdgesAndPassesGroupHeaders) {
  CMarkList list = ListOf({{0x0002, {0, 0}}, {kMarkGroupHeader, {9, 0}}, {0x0001, {10, 10}}});
  EXPECT_EQ(list.FindMarkInRect(-1, {10, 10, 20, 20}), 2);
  EXPECT_EQ(list.HitGroup().value, 9);
  EXPECT_EQ(list.FindMarkInRect(-1, {-5, -5, 0, 0}), 0);
  EXPECT_EQ(list.FindMarkInRect(0, {-5, -5, 0, 0}), -1);
}

TEST_F(MarkGeometry, TheNearestHandleIsAmongHandlesAndHitOnlyMarksAlone) {
  int32_t distance = -7;
  CMarkList none = ListOf({{0x0001, {0, 0}}, {0x0005, {1, 1}}, {MARKGLYPH_GUIDE_H, {0, 0}}});
  EXPECT_EQ(none.FindNearestHandle({0, 0}, &distance), -1);
  CMarkList empty;
  EXPECT_EQ(empty.FindNearestHandle({0, 0}, nullptr), -1);
  CMarkList list = ListOf({{0x0001, {3, 4}},
                           {kMarkGroupHeader, {5, 0}},
                           {0x0A02, {30, 40}},
                           {kMarkGroupHeader, {6, 0}},
                           {0x0023, {-30, -40}},
                           {0x0602, {-30, -40}},
                           {0x0502, {INT32_MIN, INT32_MAX}}});
  EXPECT_EQ(list.FindNearestHandle({0, 0}, &distance), 2);
  EXPECT_EQ(distance, 50);
  EXPECT_EQ(list.HitGroup().value, 5);
  // Of two at the same distance the first wins; its group is the one before it.
  EXPECT_EQ(list.FindNearestHandle({-30, -41}, &distance), 4);
  EXPECT_EQ(distance, 1);
  EXPECT_EQ(list.HitGroup().value, 6);
  // Far away the distance saturates instead of wrapping.
  EXPECT_EQ(list.FindNearestHandle({INT32_MAX, INT32_MIN}, &distance), 4);
  EXPECT_EQ(distance, geometry::kMaxCoord);
}

TEST(MarkListKinds, InsertMarksMakesRoomAndGuidesGiveOneCoordinate) {
  CMarkList list;
  EXPECT_EQ(list.Flags() & MARKLIST_HIT_TESTING, MARKLIST_HIT_TESTING);
  PointL* first = list.InsertMarks(0, 0x0002, 2);
  ASSERT_NE(first, nullptr);
  first[0] = {1, 2};
  first[1] = {3, 4};
  PointL* middle = list.InsertMarks(1, MARKGLYPH_GUIDE_H, 1);
  ASSERT_NE(middle, nullptr);
  *middle = {50, 60};
  ASSERT_NE(list.InsertMarks(900, MARKGLYPH_GUIDE_V, 1), nullptr);
  list.SetPosition(3, {70, 80});
  ASSERT_EQ(list.Count(), 4);
  EXPECT_NE(list.Flags() & MARKLIST_CHANGED, 0);
  PointL p = {-1, -1};
  EXPECT_EQ(list.GetPathPointKind(1, &p), MARKGLYPH_GUIDE_H);
  EXPECT_EQ(p, (PointL{-1, 60}));
  p = {-1, -1};
  EXPECT_EQ(list.GetPathPointKind(3, &p), MARKGLYPH_GUIDE_V);
  EXPECT_EQ(p, (PointL{70, -1}));
  EXPECT_EQ(list.GetPathPointKind(2, &p), 0x0002);
  EXPECT_EQ(p, (PointL{3, 4}));
  EXPECT_EQ(list.GetPathPointKind(9, nullptr), 0);
  // A list that cannot grow stays as it was.
  EXPECT_EQ(list.InsertMarks(0, 2, 0xFFFF), nullptr);
  EXPECT_EQ(list.Count(), 4);
}

// Marks drawn on a white off-screen picture with the test program's strips.
class MarkDrawingTest : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    m_engine.RestartOnDefaultDesktop();
    SetMarkModule(platform_ThisModule());
    SetMarkSize(MARKSIZE_MEDIUM);
    SetColouredMarks(false);
    m_screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    ASSERT_NE(m_screen, 0);
    ASSERT_TRUE(m_ref.InitFromDC(m_screen));
    ASSERT_TRUE(m_ctx.InitOffscreen(m_ref, 80, 80));
    CSolidFill white(MakeRgbColor(255, 255, 255), 1);
    m_ctx.SetFlags(m_ctx.GetFlags() | RCFLAG_DEVICE_COORDS);
    m_ctx.FillRectangle({0, 0, 80, 80}, &white);
    m_ctx.SetFlags(m_ctx.GetFlags() & ~RCFLAG_DEVICE_COORDS);
    m_ctx.SetClipRectDevice({0, 0, 80, 80});
    SetMarkScreenRect({0, 0, 80, 80});
  }
  void TearDown() override {
    SetMarkScreenRect({0, 0, 0, 0});
    SetMarkModule(0);
    SetMarkSize(MARKSIZE_SMALL);
    m_ctx.InitWithoutDevice();
    m_ref.InitWithoutDevice();
    DeleteDC(m_screen);
  }
  std::vector<uint32_t> Pixels() {
    platform::Surface* s = platform::SurfaceOfBitmap(m_ctx.OffscreenBitmap());
    if (!s) return {};
    return platform::SurfaceToRgb(*s).pixels;
  }
  size_t Marked() {
    size_t n = 0;
    for (uint32_t p : Pixels()) n += (p & 0xFFFFFF) != 0xFFFFFF;
    return n;
  }

  HDC m_screen = 0;
  CRenderContext m_ref;
  COffscreenContext m_ctx;
};

TEST_F(MarkDrawingTest, AListDrawnTwiceLeavesThePictureAsItWas) {
  const std::vector<uint32_t> blank = Pixels();
  CMarkList list = ListOf({{0x0A02, {10, 10}},
                           {0x0005, {40, 40}},
                           {0x0006, {60, 20}},
                           {MARKGLYPH_GUIDE_H, {0, 30}},
                           {MARKGLYPH_GUIDE_V, {50, 0}},
                           {0x0050, {20, 60}},
                           {MARKGLYPH_HIT_ONLY, {70, 70}}});
  list.SetFlags(list.Flags() | MARKLIST_SHOWN);
  const int16_t mode = m_ctx.RasterOp();
  DrawMarkList(m_ctx, list);
  EXPECT_EQ(m_ctx.RasterOp(), mode);
  const size_t once = Marked();
  // Three glyphs and two lines across the picture.
  EXPECT_GT(once, 160u);
  DrawMarkList(m_ctx, list);
  EXPECT_EQ(Pixels(), blank);
  // A list that is not shown draws nothing.
  list.SetFlags(list.Flags() & ~0x0002);
  DrawMarkList(m_ctx, list);
  EXPECT_EQ(Pixels(), blank);
}

TEST_F(MarkDrawingTest, RunListsDrawTheirOwnKindsAndOtherListsTheGenericOneWithoutHitTesting) {
  // Glyph 4 has no generic kind: a list without hit testing draws it as nothing, a run list
  // draws it all the same.
  CMarkList list = ListOf({{0x0004, {20, 20}}});
  list.SetFlags(MARKLIST_SHOWN);
  DrawMarkList(m_ctx, list);
  EXPECT_EQ(Marked(), 0u);
  list.SetListKind(3);
  DrawMarkList(m_ctx, list);
  const size_t drawn = Marked();
  EXPECT_GT(drawn, 0u);
  DrawMarkList(m_ctx, list);
  EXPECT_EQ(Marked(), 0u);
  // A kind-3 mark drawn generically is the generic glyph, not its own.
  CMarkList handle = ListOf({{0x0002, {20, 20}}});
  handle.SetFlags(MARKLIST_SHOWN);
  DrawMarkList(m_ctx, handle);
  const size_t generic = Marked();
  DrawMarkList(m_ctx, handle);
  handle.SetFlags(MARKLIST_SHOWN | MARKLIST_HIT_TESTING);
  DrawMarkList(m_ctx, handle);
  EXPECT_NE(Marked(), generic);
}

TEST_F(MarkDrawingTest, WithoutAStripOrASizeNoGlyphIsDrawnButLinesAre) {
  struct Case {
    HINSTANCE module;
    int16_t size;
  } cases[] = {{0, MARKSIZE_SMALL}, {platform_ThisModule(), 9}};
  for (const Case& c : cases) {
    SetMarkModule(c.module);
    SetMarkSize(c.size);
    DrawMark(m_ctx, 0x0002, {20, 20});
    EXPECT_EQ(Marked(), 0u);
    DrawMark(m_ctx, MARKGLYPH_CROSSHAIR, {20, 20});
    EXPECT_GT(Marked(), 100u);
    DrawMark(m_ctx, MARKGLYPH_CROSSHAIR, {20, 20});
    EXPECT_EQ(Marked(), 0u);
  }
  // Points far outside the device draw nothing and never wrap into it.
  SetMarkModule(platform_ThisModule());
  SetMarkSize(MARKSIZE_LARGE);
  const PointL far[2] = {{INT32_MAX, INT32_MAX}, {INT32_MIN, 40}};
  DrawMarkGlyphs(m_ctx, far, nullptr, 0x0002, 2);
  DrawMark(m_ctx, 0x0002, far[0]);
  EXPECT_EQ(Marked(), 0u);
}

TEST_F(MarkDrawingTest, EachMarkShowsTheCursorOfItsGlyphAndSides) {
  LoadPointerCursors();
  const PointerCursorSet& set = PointerCursors();
  ASSERT_NE(set.rotate, HCURSOR(0));
  struct Case {
    uint16_t kind;
    HCURSOR cursor;
  } cases[] = {
      {0x0102, set.sizeVertical},
      {0x0201, set.sizeVertical},
      {0x0402, set.sizeHorizontal},
      {0x0802, set.sizeHorizontal},
      {0x0502, set.sizeDiagonalDown},
      {0x0A02, set.sizeDiagonalDown},
      {0x0602, set.sizeDiagonalUp},
      {0x0902, set.sizeDiagonalUp},
      {0x0002, set.control},
      {0x0302, set.defaultCursor},
      {0x0005, set.control},
      {0x0004, set.anchor},
      {0x0006, set.centre},
      {0x0A07, set.rotate},
      {0x0509, set.rotate},
      {0x020B, set.skewHorizontal},
      {0x040C, set.skewVertical},
      {MARKGLYPH_GUIDE_H, set.guideHorizontal},
      {MARKGLYPH_GUIDE_V, set.guideVertical},
      {0x000D, set.defaultCursor},
      {0x8002, set.defaultCursor},
      {kMarkGroupHeader, set.defaultCursor},
  };
  for (const Case& c : cases) EXPECT_EQ(GetMarkCursor(c.kind, set), c.cursor) << std::hex << c.kind;
  EXPECT_EQ(set.defaultCursor, LoadCursor(0, IDC_ARROW));
  DestroyPointerCursors();
  EXPECT_EQ(PointerCursors().rotate, HCURSOR(0));
  // A tool's cursor holder loads from the module, and only with one.
  CursorHolder holder;
  holder.resourceId = 7104;
  LoadCursorHandle(holder);
  EXPECT_NE(holder.handle, HCURSOR(0));
  DestroyCursorHandle(holder);
  EXPECT_EQ(holder.handle, HCURSOR(0));
  SetMarkModule(0);
  LoadCursorHandle(holder);
  EXPECT_EQ(holder.handle, HCURSOR(0));
}

}  // namespace
}  // namespace graphics
