// The tools' XOR feedback: the feedback mark and its nested hiding, the constraints of drags,
// and the mark glyphs as they show over a view.
#include "tools/feedback.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "buildpaths/testpaths.h"
#include "framework/tests/viewfixture.h"
#include "graphics/marklist.h"
#include "graphics/tests/enginesession.h"
#include "graphics/windowcontext.h"
#include "platform/module.h"
#include "platform/testkit/testkit.h"
#include "tools/selectionhandles.h"

namespace tools {
namespace {

using geometry::BoundsL;
using geometry::PointL;

TEST(ConstrainDragRect, SquareAndCentredDragsKeepTheLargerExtent) {
  struct Case {
    int32_t ax, ay, bx, by;
    int16_t square, centred;
    BoundsL out;
  } cases[] = {
      {0, 0, 10, -3, 1, 0, {0, -10, 10, 0}},
      {0, 0, 10, -3, 1, 1, {-10, -10, 10, 10}},
      // A zero extent goes to the negative side.
      {0, 0, 10, 0, 1, 0, {0, -10, 10, 0}},
      {0, 0, 0, 10, 1, 0, {-10, 0, 0, 10}},
      {5, 5, 2, 20, 1, 0, {-10, 5, 5, 20}},
      // Neither: only normalised; centred alone doubles each extent around the press.
      {10, 10, 4, 30, 0, 0, {4, 10, 10, 30}},
      {10, 10, 14, 13, 0, 1, {6, 7, 14, 13}},
      {0, 0, 0, 0, 1, 1, {0, 0, 0, 0}},
      // Across the whole range nothing wraps: the rectangle stops at the ends.
      {INT32_MIN,
       0,
       INT32_MAX,
       1,
       1,
       0,
       {geometry::kMinCoord, 0, geometry::kMaxCoord, geometry::kMaxCoord}},
  };
  for (const Case& c : cases) {
    BoundsL out;
    ConstrainDragRect(out, c.ax, c.ay, c.bx, c.by, c.square, c.centred);
    EXPECT_EQ(out, c.out) << c.ax << "," << c.ay << " " << c.bx << "," << c.by << " " << c.square
                          << c.centred;
  }
}

TEST(ConstrainToAngleStep, PointsGoToTheNearestFifteenDegreesAndKeepTheMajorCoordinate) {
  const PointL anchor = {1000, 1000};
  struct Case {
    PointL point, out;
  } cases[] = {
      // Already on a step: unchanged, on either side of either axis.
      {{2000, 1000}, {2000, 1000}},
      {{0, 1000}, {0, 1000}},
      {{1000, -500}, {1000, -500}},
      {{2000, 2000}, {2000, 2000}},
      {{0, 0}, {0, 0}},
      {{2000, 0}, {2000, 0}},
      {{0, 2000}, {0, 2000}},
      // 30 degrees: 1000 * tan(30) = 577.35.
      {{2000, 1577}, {2000, 1577}},
      {{2000, 423}, {2000, 423}},
      {{1577, 2000}, {1577, 2000}},
      // Off the steps: 40 degrees goes to 45, 5 to the axis, 50 (mostly vertical) to 45.
      {{2000, 1839}, {2000, 2000}},
      {{2000, 1087}, {2000, 1000}},
      {{1839, 2000}, {2000, 2000}},
      {{161, 0}, {0, 0}},
      {{1000, 1000}, {1000, 1000}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ConstrainToAngleStep(anchor, c.point), c.out) << c.point.x << "," << c.point.y;
  }
  // Across the whole range the result stays in it.
  const PointL far = ConstrainToAngleStep({INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MAX - 7});
  EXPECT_EQ(far.x, INT32_MAX);
  EXPECT_EQ(far.y, geometry::kMaxCoord);
}

TEST(FeedbackMarks, APointIsOnAMarkInsideItsExtentEdgesIncluded) {
  graphics::SetMarkSize(graphics::MARKSIZE_SMALL);
  graphics::SetGlyphUnit({6, 6});
  CFeedback probe;
  InitFeedback(probe, {100, 100}, 1, 1);
  struct Case {
    PointL point;
    int16_t on;
  } cases[] = {{{100, 100}, 1}, {{97, 97}, 1},  {{103, 103}, 1},
               {{104, 100}, 0}, {{100, 96}, 0}, {{INT32_MAX, 100}, 0}};
  for (const Case& c : cases) EXPECT_EQ(IsPointOnMark(c.point, probe), c.on) << c.point.x;
  // A probe at the end of the coordinates measures without wrapping.
  InitFeedback(probe, {INT32_MAX, INT32_MIN}, 1, 1);
  EXPECT_EQ(IsPointOnMark({INT32_MAX, INT32_MIN + 1}, probe), 1);
  EXPECT_EQ(IsPointOnMark({INT32_MIN, INT32_MAX}, probe), 0);
  graphics::SetGlyphUnit({0, 0});
  // The program's mark starts as kind 17 at the origin, not shown.
  EXPECT_EQ(GlobalFeedback().kind, 17);
  EXPECT_EQ(GlobalFeedback().shown, 0);
}

// A white view on the screen with a context on its window and the test program's glyphs.
class FeedbackScreen : public framework::testing::ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    ASSERT_TRUE(m_ctx.InitForWindow(window));
    m_ctx.SetClipRectDevice({0, 0, 320, 240});
    view.context = &m_ctx;
    graphics::SetMarkModule(platform_ThisModule());
    graphics::SetMarkScreenRect({0, 0, 320, 240});
    testkit::PumpMessages();
  }
  void TearDown() override {
    graphics::SetMarkScreenRect({0, 0, 0, 0});
    graphics::SetMarkModule(0);
    graphics::SetMarkSize(graphics::MARKSIZE_SMALL);
    graphics::SetGlyphUnit({0, 0});
    view.context = nullptr;
    m_ctx.InitEmpty();
    ViewTest::TearDown();
  }
  platform::RgbImage Picture() const {
    RECT r;
    GetWindowRect(window, &r);
    return testkit::ScreenArea(r);
  }
  graphics::test::CEngineSession m_engine;
  graphics::CWindowContext m_ctx;
};

TEST_F(FeedbackScreen, AMarkHiddenTwiceAndShownOnceStaysOffTheSecondShowDrawsIt) {
  graphics::SetMarkSize(graphics::MARKSIZE_LARGE);
  const platform::RgbImage blank = Picture();
  CFeedback mark;
  InitFeedback(mark, {60, 60}, 2, 1);
  DrawFeedback(mark, m_ctx);
  const platform::RgbImage shown = Picture();
  ASSERT_NE(shown.pixels, blank.pixels);
  UpdateFeedbackVisibility(mark, 0, m_ctx);
  EXPECT_EQ(Picture().pixels, blank.pixels);
  UpdateFeedbackVisibility(mark, 0, m_ctx);
  UpdateFeedbackVisibility(mark, 1, m_ctx);
  EXPECT_EQ(mark.suppress, 1);
  EXPECT_EQ(Picture().pixels, blank.pixels);
  // While hidden the mark does not draw.
  DrawFeedback(mark, m_ctx);
  EXPECT_EQ(Picture().pixels, blank.pixels);
  UpdateFeedbackVisibility(mark, 1, m_ctx);
  EXPECT_EQ(Picture().pixels, shown.pixels);
  // A show without a hide changes nothing; it does not leave the mark unable to come back.
  UpdateFeedbackVisibility(mark, 1, m_ctx);
  EXPECT_EQ(mark.suppress, 0);
  EXPECT_EQ(Picture().pixels, shown.pixels);
  DrawFeedback(mark, m_ctx);
  EXPECT_EQ(Picture().pixels, blank.pixels);
  // Kinds that draw nothing, and a mark that is not shown.
  for (int16_t kind : {0, 35, -1, -7}) {
    InitFeedback(mark, {60, 60}, kind, 1);
    DrawFeedback(mark, m_ctx);
    EXPECT_EQ(Picture().pixels, blank.pixels) << kind;
  }
  InitFeedback(mark, {60, 60}, 2, 0);
  DrawFeedback(mark, m_ctx);
  EXPECT_EQ(Picture().pixels, blank.pixels);
  ResetFeedback(mark);
  EXPECT_EQ(mark.kind, 0);
}

TEST_F(FeedbackScreen, PointMarksAndHandlesRedrawWhereTheyAre) {
  graphics::SetMarkSize(graphics::MARKSIZE_MEDIUM);
  graphics::SetGlyphUnit(m_ctx);
  const platform::RgbImage blank = Picture();
  graphics::CMarkList points;
  const PointL at[3] = {{30, 30}, {90, 40}, {150, 200}};
  ASSERT_TRUE(points.InsertAfter(-1, 0x0004, at, 3));
  points.SetKind(2, graphics::MARKGLYPH_GUIDE_V);
  // Not shown: the repaint draws none of them.
  DrawPointMarks(points, m_ctx);
  EXPECT_EQ(Picture().pixels, blank.pixels);
  points.SetFlags(static_cast<uint16_t>(points.Flags() | framework::MARKLIST_TOOL_SHOWN));
  DrawPointMarks(points, m_ctx);
  const platform::RgbImage marked = Picture();
  EXPECT_NE(marked.pixels, blank.pixels);
  // Each drawn once: a second drawing takes them all away.
  DrawPointMarks(points, m_ctx);
  EXPECT_EQ(Picture().pixels, blank.pixels);

  // A shown handle moved to another place and kind leaves nothing where it was.
  graphics::CMarkList handles;
  handles.SetFlags(static_cast<uint16_t>(handles.Flags() | graphics::MARKLIST_SHOWN));
  SetBoxHandles({40, 40, 200, 160}, handles);
  graphics::DrawMarkList(m_ctx, handles);
  SetHandleMark(4, 0x0509, {220, 190}, handles, &m_ctx);
  graphics::DrawMarkList(m_ctx, handles);
  EXPECT_EQ(Picture().pixels, blank.pixels);
  EXPECT_EQ(handles.Kind(4), 0x0509);
}

TEST_F(FeedbackScreen, TheGlyphStripsAtTheirThreeSizesAndAListDrawnTwice) {
  const platform::RgbImage blank = Picture();
  const struct {
    int16_t size;
    const char* name;
  } sizes[] = {{graphics::MARKSIZE_SMALL, "small"},
               {graphics::MARKSIZE_MEDIUM, "medium"},
               {graphics::MARKSIZE_LARGE, "large"}};
  for (const auto& s : sizes) {
    graphics::SetMarkSize(s.size);
    graphics::SetGlyphUnit(m_ctx);
    // Every glyph of the strip in a row, on white, at its own placement.
    graphics::CMarkList list;
    list.SetFlags(static_cast<uint16_t>(list.Flags() | graphics::MARKLIST_SHOWN));
    for (uint16_t glyph = 1; glyph <= graphics::MARKGLYPH_LAST; ++glyph) {
      const PointL p = {int32_t(16 + (glyph - 1) % 9 * 34), int32_t(40 + (glyph - 1) / 9 * 50)};
      ASSERT_TRUE(list.InsertAfter(int32_t(list.Count()) - 1, glyph, &p, 1));
    }
    graphics::DrawMarkList(m_ctx, list);
    const platform::RgbImage drawn = Picture();
    EXPECT_EQ(testkit::CompareWithReference(
                  drawn, std::string(INKSTRA_TEST_DATA) + "/tools/markglyphs_" + s.name + ".png"),
              "")
        << s.name;
    graphics::DrawMarkList(m_ctx, list);
    EXPECT_EQ(Picture().pixels, blank.pixels) << s.name;
  }
}

}  // namespace
}  // namespace tools
