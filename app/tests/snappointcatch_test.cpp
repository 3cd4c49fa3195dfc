// Snap points catch the pointer in the running editor: a move near a saved point mark or a
// snap point of the selection puts the tracked point on it, and a guide under the pointer
// takes precedence.
#include <gtest/gtest.h>

#include "app/drawview.h"
#include "app/tests/drawingprogram.h"
#include "document/snappoints.h"
#include "framework/guidesettings.h"
#include "framework/rulergrid.h"
#include "framework/tool.h"
#include "graphics/marklist.h"
#include "platform/testkit/testkit.h"

namespace app {
namespace {

class SnapPointCatchTest : public DrawingProgramTest {
 protected:
  void SetUp() override {
    DrawingProgramTest::SetUp();
    // Off the snap points the pointer would go onto the ruler grid.
    snapToRulers = framework::GetRulerGridSettings().snapToRulers;
    framework::GetRulerGridSettings().snapToRulers = 0;
  }
  void TearDown() override {
    framework::GetRulerGridSettings().snapToRulers = snapToRulers;
    if (window) {
      window->Document()->SnapPointMarks().Clear();
      window->Document()->GuideMarks().Clear();
    }
    if (view) view->selection.marks.Clear();
    DrawingProgramTest::TearDown();
  }
  geometry::PointL World(int32_t x, int32_t y) const {
    const geometry::BoundsL b = view->DeviceToWorld({x, y, x, y});
    return {b.left, b.top};
  }
  void MoveTo(int16_t x, int16_t y) {
    SendMessage(view->m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    SettleForTests();
  }
  int16_t snapToRulers = 0;
};

TEST_F(SnapPointCatchTest, AMoveNearASnapPointPutsTheTrackedPointOnIt) {
  const struct {
    const char* where;
    bool saved;
  } cases[] = {{"saved with the view", true}, {"added to the selection", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    const geometry::PointL mark = World(120, 90);
    graphics::CMarkList& list =
        c.saved ? window->Document()->SnapPointMarks() : view->selection.marks;
    list.Clear();
    ASSERT_TRUE(list.InsertAfter(-1, document::kSnapPointMark, &mark, 1));
    // One pixel off the mark catches it.
    MoveTo(121, 91);
    EXPECT_EQ(framework::GetGuideHitState().snapPointHit, 1);
    EXPECT_EQ(framework::GetDragState().tracked, mark);
    // Far from it the pointer is its own.
    MoveTo(200, 160);
    EXPECT_EQ(framework::GetGuideHitState().snapPointHit, 0);
    EXPECT_EQ(framework::GetDragState().tracked, World(200, 160));
    list.Clear();
  }
}

TEST_F(SnapPointCatchTest, OtherMarksOfTheSelectionDoNotCatchAndAGuideComesFirst) {
  // A selection handle is no snap point.
  const geometry::PointL at = World(120, 90);
  ASSERT_TRUE(view->selection.marks.InsertAfter(-1, 0x0A02, &at, 1));
  MoveTo(120, 90);
  EXPECT_EQ(framework::GetGuideHitState().snapPointHit, 0);
  view->selection.marks.Clear();
  // A snap point on a shown guide: the guide is hit, the snap point is not tried.
  ASSERT_TRUE(
      window->Document()->SnapPointMarks().InsertAfter(-1, document::kSnapPointMark, &at, 1));
  const geometry::PointL onGuide = {0, at.y};
  ASSERT_TRUE(
      window->Document()->GuideMarks().InsertAfter(-1, graphics::MARKGLYPH_GUIDE_H, &onGuide, 1));
  view->SetGuidesShown(true);
  MoveTo(120, 90);
  EXPECT_EQ(framework::GetGuideHitState().guideIndex, 0);
  EXPECT_EQ(framework::GetGuideHitState().snapPointHit, 0);
  view->SetGuidesShown(false);
}

}  // namespace
}  // namespace app
