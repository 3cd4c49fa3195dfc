// The Text Along a Curve tool on a view, on the virtual clock: one click waits out the
// double-click time and 200 ms before it repositions, a second click within that wait makes
// a double click that completes the alignment, and Esc leaves.
#include "tools/textpathtool.h"

#include <gtest/gtest.h>

#include "document/groupsymbol.h"
#include "document/pathshape.h"
#include "framework/statusline.h"
#include "platform/platform.h"
#include "tools/tests/drawnviewfixture.h"

namespace tools {
namespace {

using geometry::PointL;

class TextPathToolTest : public DrawnViewTest {
 protected:
  void SetUp() override {
    DrawnViewTest::SetUp();
    const PointL points[] = {{20, 100}, {150, 40}, {300, 100}};
    m_path.Set(new document::CGroupSymbol(new document::CPathShape(0, points, 3, 0)));
    m_tool.SetPath(m_path.Get(), false);
    view.SetTool(&m_tool, 0);
    testkit::PumpMessages();
  }
  static UINT ClickWait() { return GetDoubleClickTime() + kTextPathClickSlack; }

  foundation::SharedRef<document::CSymbol> m_path;
  CTextPathTool m_tool;
};

TEST_F(TextPathToolTest, AClickRepositionsOnceItsWaitRunsOut) {
  EXPECT_EQ(framework::GetStatusLine().ModeId(), kTextAlongCurveMode);
  EXPECT_NE(m_tool.Flags() & TEXTPATH_WIREFRAME, 0);
  const uint32_t start = platform::ClockNow();
  // Each idle queue lets the virtual clock run on to the next timer.
  Click({60, 80});
  for (int i = 0; i < 10 && m_tool.SingleClicks() == 0; ++i) testkit::PumpMessages();
  EXPECT_EQ(m_tool.SingleClicks(), 1);
  EXPECT_GE(platform::ClockNow() - start, ClickWait());
  EXPECT_EQ(m_tool.PendingTimer(), 0u);
  EXPECT_EQ(m_tool.Anchor().point, (PointL{60, 80}));
  EXPECT_EQ(view.SelectedTool(), &m_tool);
}

TEST_F(TextPathToolTest, TwoClicksWithinTheWaitAreOneDoubleClickThatCompletes) {
  // Later than the tracker's own double click, still within the wait.
  framework::GetDragState().tracked = {60, 80};
  m_tool.OnClick();
  ASSERT_NE(m_tool.PendingTimer(), 0u);
  platform::ClockAdvance(GetDoubleClickTime() + kTextPathClickSlack / 2);
  m_tool.OnClick();
  EXPECT_EQ(m_tool.PendingTimer(), 0u);
  platform::ClockAdvance(2 * ClickWait());
  testkit::PumpMessages();
  EXPECT_EQ(m_tool.SingleClicks(), 0) << "the first click's timer was killed";
  EXPECT_EQ(view.SelectedTool(), &m_default);
  EXPECT_EQ(m_tool.Flags() & TEXTPATH_WIREFRAME, 0);
  EXPECT_EQ(m_tool.CompanionValue(), 0);
  EXPECT_FALSE(geometry::IsRectEmptyL(m_tool.PathBounds()));
}

TEST_F(TextPathToolTest, TheTrackersDoubleClickCompletesToo) {
  const POINT p = At(60, 80);
  // Both clicks reach the queue before it runs idle.
  testkit::MouseDown(p.x, p.y, 0);
  testkit::MouseUp(p.x, p.y, 0);
  testkit::MouseDown(p.x, p.y, 0);
  testkit::MouseUp(p.x, p.y, 0);
  testkit::PumpMessages();
  EXPECT_EQ(m_tool.SingleClicks(), 0);
  EXPECT_EQ(m_tool.PendingTimer(), 0u);
  EXPECT_EQ(view.SelectedTool(), &m_default);
}

TEST_F(TextPathToolTest, APathOfNoExtentStoresMinusOneTwice) {
  foundation::SharedRef<document::CSymbol> none(
      new document::CGroupSymbol(new document::CPathShape(0, nullptr, 0, 0)));
  m_tool.SetPath(none.Get(), true);
  EXPECT_EQ(m_tool.Flags() & TEXTPATH_EXPLICIT_PATH, TEXTPATH_EXPLICIT_PATH);
  m_tool.OnDoubleClick();
  EXPECT_EQ(m_tool.PositionValue(), -1);
  EXPECT_EQ(m_tool.CompanionValue(), -1);
  EXPECT_EQ(view.SelectedTool(), &m_default);
}

TEST_F(TextPathToolTest, EscLeavesAndTheFeedbackLeavesNoTrace) {
  // The view before the tool drew its path.
  m_tool.Release();
  view.SetTool(&m_default, 0);
  testkit::PumpMessages();
  const std::vector<uint32_t> clean = Picture();
  view.SetTool(&m_tool, 0);
  testkit::PumpMessages();
  EXPECT_NE(Picture(), clean) << "the path shows";
  Click({60, 80});
  Key(VK_ESCAPE, true);
  Key(VK_ESCAPE, false);
  EXPECT_EQ(view.SelectedTool(), &m_default);
  EXPECT_EQ(Picture(), clean);
}

}  // namespace
}  // namespace tools
