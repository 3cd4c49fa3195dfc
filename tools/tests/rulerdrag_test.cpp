// Guides dragged from the rulers in the running program: a release in the view adds one guide
// there, a release back over the ruler or Esc adds none and the previous tool comes back,
// adding a guide turns Show Guides on, the other views of the same page repaint, a press on a
// guide moves it, and a drag from the corner box moves the ruler origin.
#include "tools/rulerdrag.h"

#include <gtest/gtest.h>

#include "app/displaymenu.h"
#include "app/documentwindow.h"
#include "app/drawview.h"
#include "framework/guidesettings.h"
#include "platform/testkit/testkit.h"
#include "tools/tests/runningprogram.h"

namespace tools {
namespace {

using geometry::PointL;
using testing::RunningProgram;

class RulerDrags : public RunningProgram {
 protected:
  app::CDrawView* View() { return dynamic_cast<app::CDrawView*>(framework::GetActiveToolView()); }
  graphics::CMarkList& Guides() { return View()->Document()->GuideMarks(); }
  // Presses on the ruler at its middle, moves to the view's client point and releases there.
  void DragFromRuler(HWND ruler, POINT to, bool escape = false) {
    RECT r;
    GetWindowRect(ruler, &r);
    const POINT start{int16_t((r.left + r.right) / 2), int16_t((r.top + r.bottom) / 2)};
    const POINT end = testkit::ClientPoint(View()->m_hWnd, to.x, to.y);
    testkit::MouseDown(start.x, start.y, 0);
    Settle();
    testkit::MouseMove((start.x + end.x) / 2, (start.y + end.y) / 2);
    Settle();
    testkit::MouseMove(end.x, end.y);
    Settle();
    if (escape) {
      testkit::KeyPress(VK_ESCAPE);
      Settle();
    }
    testkit::MouseUp(end.x, end.y, 0);
    Settle();
    platform::ClockAdvance(GetDoubleClickTime() + 10);
    Settle();
  }
  PointL Document(POINT client) {
    const geometry::BoundsL d = View()->DisplayContext().Transform().DeviceToWorldRect(
        {client.x, client.y, client.x, client.y});
    return {d.left, d.top};
  }
};

TEST_F(RulerDrags, AGuideFromTheHorizontalRulerLandsWhereItIsReleased) {
  ASSERT_TRUE(View()->HorizontalRuler());
  framework::CToolBase* before = View()->SelectedTool();
  const uint16_t count = Guides().Count();
  DragFromRuler(View()->HorizontalRuler(), {120, 90});
  ASSERT_EQ(Guides().Count(), count + 1);
  const uint16_t made = uint16_t(Guides().Count() - 1);
  EXPECT_EQ(Guides().Kind(made), graphics::MARKGLYPH_GUIDE_H);
  // Within a step of the ruler grid the pointer snaps to.
  EXPECT_NEAR(Guides().Position(made).y, Document({120, 90}).y, 3200);
  EXPECT_EQ(View()->SelectedTool(), before);
  // The vertical ruler makes a vertical guide.
  DragFromRuler(View()->VerticalRuler(), {200, 60});
  ASSERT_EQ(Guides().Count(), count + 2);
  EXPECT_EQ(Guides().Kind(uint16_t(count + 1)), graphics::MARKGLYPH_GUIDE_V);
}

TEST_F(RulerDrags, ReleasedOverTheRulerOrCancelledNothingIsAdded) {
  framework::CToolBase* before = View()->SelectedTool();
  const uint16_t count = Guides().Count();
  RECT ruler;
  GetWindowRect(View()->HorizontalRuler(), &ruler);
  POINT back{int16_t((ruler.left + ruler.right) / 2), int16_t(ruler.top + 2)};
  ScreenToClient(View()->m_hWnd, &back);
  DragFromRuler(View()->HorizontalRuler(), back);
  EXPECT_EQ(Guides().Count(), count);
  EXPECT_EQ(View()->SelectedTool(), before);
  DragFromRuler(View()->HorizontalRuler(), {150, 100}, true);
  EXPECT_EQ(Guides().Count(), count);
  EXPECT_EQ(View()->SelectedTool(), before);
}

TEST_F(RulerDrags, AddingAGuideShowsTheGuidesAndRepaintsTheOtherViewsOfThePage) {
  framework::CGuideSettings& settings = framework::GuideSettings();
  settings.flags = uint16_t(settings.flags & ~framework::GUIDEFLAG_SHOW);
  settings.NotifyChange(nullptr);
  Settle();
  app::CMDIChildFrame* first = app::DocumentWindowList().front();
  app::CMDIChildFrame* second = app::AddViewWindow(*first);
  ASSERT_NE(second, nullptr);
  Settle();
  ValidateRect(second->View().m_hWnd, nullptr);
  ValidateRect(first->View().m_hWnd, nullptr);
  AddGuide(first->View(), {1000, 5000}, true);
  EXPECT_TRUE(settings.flags & framework::GUIDEFLAG_SHOW);
  EXPECT_TRUE(first->View().GuidesShown());
  RECT dirty;
  EXPECT_TRUE(GetUpdateRect(second->View().m_hWnd, &dirty, FALSE));
  // The same guide again is not added twice.
  const uint16_t count = first->Document()->GuideMarks().Count();
  AddGuide(first->View(), {2000, 5000}, true);
  EXPECT_EQ(first->Document()->GuideMarks().Count(), count);
  Settle();
  // A view on another page is left alone.
  second->View().position.page = nullptr;
  ValidateRect(second->View().m_hWnd, nullptr);
  InvalidateOtherViews(first->View());
  EXPECT_FALSE(GetUpdateRect(second->View().m_hWnd, &dirty, FALSE));
}

TEST_F(RulerDrags, APressOnAGuideMovesItAndDraggingItOutOfTheViewRemovesIt) {
  framework::CGuideSettings& settings = framework::GuideSettings();
  settings.flags = uint16_t(settings.flags & ~framework::GUIDEFLAG_SNAP);
  framework::CToolBase* before = View()->SelectedTool();
  const PointL at = Document({150, 120});
  AddGuide(*View(), at, true);
  Settle();
  const uint16_t count = Guides().Count();
  // Over the guide, then pressed and dragged down.
  const POINT p = testkit::ClientPoint(View()->m_hWnd, 150, 120);
  const POINT q = testkit::ClientPoint(View()->m_hWnd, 160, 200);
  testkit::MouseMove(p.x, p.y);
  Settle();
  EXPECT_GE(framework::GetGuideHitState().guideIndex, 0);
  testkit::MouseDown(p.x, p.y, 0);
  Settle();
  EXPECT_EQ(View()->SelectedTool(), ProgramRulerDragTool());
  testkit::MouseMove(p.x + 5, (p.y + q.y) / 2);
  Settle();
  testkit::MouseMove(q.x, q.y);
  Settle();
  testkit::MouseUp(q.x, q.y, 0);
  Settle();
  platform::ClockAdvance(GetDoubleClickTime() + 10);
  Settle();
  ASSERT_EQ(Guides().Count(), count);
  // Within a step of the ruler grid the pointer snaps to.
  EXPECT_NEAR(Guides().Position(uint16_t(count - 1)).y, Document({160, 200}).y, 3200);
  EXPECT_EQ(View()->SelectedTool(), before);
  // Dragged up onto the ruler: gone.
  RECT ruler;
  GetWindowRect(View()->HorizontalRuler(), &ruler);
  testkit::MouseMove(q.x, q.y);
  Settle();
  testkit::MouseDown(q.x, q.y, 0);
  Settle();
  testkit::MouseMove(q.x, (q.y + ruler.top) / 2);
  Settle();
  testkit::MouseMove(q.x, ruler.top + 2);
  Settle();
  testkit::MouseUp(q.x, ruler.top + 2, 0);
  Settle();
  EXPECT_EQ(Guides().Count(), count - 1);
  settings.flags = uint16_t(settings.flags | framework::GUIDEFLAG_SNAP);
}

TEST_F(RulerDrags, ADragFromTheCornerBoxMovesTheRulerOrigin) {
  ASSERT_TRUE(View()->OriginButton());
  const uint16_t count = Guides().Count();
  DragFromRuler(View()->OriginButton(), {140, 110});
  EXPECT_EQ(Guides().Count(), count);
  EXPECT_NEAR(View()->PageOrigin().x, Document({140, 110}).x, 3200);
  EXPECT_NEAR(View()->PageOrigin().y, Document({140, 110}).y, 3200);
}

}  // namespace
}  // namespace tools
