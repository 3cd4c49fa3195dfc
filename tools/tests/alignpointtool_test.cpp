// The alignment point tool on a view: it gives the view back at once while the alignment
// dialog is closed; open, it shows the path, the pieces and the marker, a click or a drag
// moves the point along the path, and whatever it drew leaves no trace.
#include "tools/alignpointtool.h"

#include <gtest/gtest.h>

#include "document/groupsymbol.h"
#include "document/pathshape.h"
#include "framework/statusline.h"
#include "tools/tests/drawnviewfixture.h"

namespace tools {
namespace {

using geometry::PointL;

// The dialog's layout of one piece: a box 30 wide that starts at the point.
void PlaceBox(AlignmentDialogData& data, PointL point) {
  data.point = {point.x, 100};
  data.pieces.assign(
      1, AlignmentPiece{geometry::kIdentityMatrix, {data.point.x, 80, data.point.x + 30, 100}});
}

class AlignPointToolTest : public DrawnViewTest {
 protected:
  void SetUp() override {
    DrawnViewTest::SetUp();
    const PointL points[] = {{20, 100}, {300, 100}};
    m_path.Set(new document::CGroupSymbol(new document::CPathShape(0, points, 2, 0)));
  }
  void TearDown() override {
    DrawnViewTest::TearDown();
    AlignmentDialog() = AlignmentDialogData{};
  }
  void Open() {
    AlignmentDialogData& dialog = AlignmentDialog();
    dialog.open = true;
    dialog.choosePointActive = true;
    dialog.path = m_path.Get();
  }

  foundation::SharedRef<document::CSymbol> m_path;
  CAlignPointTool m_tool;
};

TEST_F(AlignPointToolTest, WithTheDialogClosedTheViewGetsItsDefaultToolBackAtOnce) {
  view.SetTool(&m_tool, 0);
  EXPECT_EQ(view.SelectedTool(), &m_default);
}

TEST_F(AlignPointToolTest, AClickPutsThePointOnThePathNearestToIt) {
  Open();
  AlignmentDialog().point = {20, 100};
  view.SetTool(&m_tool, 0);
  ASSERT_EQ(view.SelectedTool(), &m_tool);
  EXPECT_EQ(framework::GetStatusLine().ModeId(), kAlignOriginMode);
  Down(120, 60);
  Up(120, 60);
  EXPECT_EQ(AlignmentDialog().point, (PointL{120, 100}));
  EXPECT_TRUE(m_tool.BoxesShown());
  view.SetTool(&m_default, 0);
  EXPECT_FALSE(AlignmentDialog().choosePointActive);
}

TEST_F(AlignPointToolTest, TheToolShowsItsOwnCursorFromTheProgramsResources) {
  Open();
  view.SetTool(&m_tool, 0);
  ASSERT_EQ(view.SelectedTool(), &m_tool);
  const HCURSOR shown = m_tool.GetCursor();
  EXPECT_NE(shown, HCURSOR(0));
  EXPECT_NE(shown, m_default.GetCursor()) << "not the base cursor";
  EXPECT_EQ(shown, LoadCursor(platform_ThisModule(), MAKEINTRESOURCE(kAlignPointCursor)));
  view.SetTool(&m_default, 0);
}

TEST_F(AlignPointToolTest, DraggingThePointAgainAndAgainLeavesNoTrace) {
  const std::vector<uint32_t> clean = Picture();
  Open();
  AlignmentDialogData& dialog = AlignmentDialog();
  dialog.placePoint = &PlaceBox;
  PlaceBox(dialog, {40, 100});
  view.SetTool(&m_tool, 0);
  EXPECT_NE(Picture(), clean);
  for (int round = 0; round < 2; ++round) {
    Down(40 + round * 10, 100);
    Move(90, 100);
    Move(160, 100);
    Move(200 + round * 20, 100);
    Up(200 + round * 20, 100);
  }
  EXPECT_EQ(dialog.point, (PointL{220, 100}));
  const std::vector<uint32_t> dragged = Picture();
  // Released, nothing of it stays.
  view.SetTool(&m_default, 0);
  EXPECT_EQ(Picture(), clean);
  // Shown afresh at the last point, it looks as after the drags.
  dialog.choosePointActive = true;
  view.SetTool(&m_tool, 0);
  EXPECT_EQ(Picture(), dragged);
}

}  // namespace
}  // namespace tools
