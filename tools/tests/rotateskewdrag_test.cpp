// The Rotate/Skew tool's drags on the ruler grid and with Control: a move goes where the select
// tool's goes (the pointer on the grid, or the moved box's corner with the guides' box switch,
// Control keeping it on angle steps), the rotation centre is dragged by the same rules, a
// grabbed handle follows the pointer on the grid, and Esc puts a dragged centre back.
#include <gtest/gtest.h>

#include <string>

#include "app/arrangecommands.h"
#include "document/rectshape.h"
#include "document/undohistory.h"
#include "framework/guidesettings.h"
#include "framework/rulergrid.h"
#include "geometry/matrix.h"
#include "geometry/transform.h"
#include "tools/ribbontool.h"
#include "tools/selecttool.h"
#include "tools/tests/creationviewfixture.h"
#include "tools/warptool.h"

namespace tools {
namespace {

using geometry::BoundsL;
using geometry::PointL;

std::string Text(const BoundsL& b) {
  return std::to_string(b.left) + "," + std::to_string(b.top) + "," + std::to_string(b.right) +
         "," + std::to_string(b.bottom);
}

class RotateSkewDragTest : public testing::CreationViewTest {
 protected:
  void SetUp() override {
    CreationViewTest::SetUp();
    SetSelectOptions(0);
    m_guideFlags = framework::GuideSettings().flags;
    view.SetDefaultTool(&m_start);
    view.SetTool(&m_start, 0);
  }
  void TearDown() override {
    framework::GuideSettings().flags = m_guideFlags;
    framework::GetRulerGridSettings() = framework::RulerGridSettings{};
    SetSelectOptions(0);
    app::TransformationHistory().clear();
    CreationViewTest::TearDown();
  }
  // Snapping to the rulers on a grid of ten units (the ruler unit being 25400), with or
  // without the guides' box switch.
  void SetGrid(bool snap, bool boxSwitch) {
    framework::RulerGridSettings& grid = framework::GetRulerGridSettings();
    grid = framework::RulerGridSettings{};
    grid.snapToRulers = snap ? 1 : 0;
    grid.horizontalSubdivisions = grid.verticalSubdivisions = 2540;
    framework::GuideSettings().flags =
        uint16_t(boxSwitch ? m_guideFlags | framework::GUIDEFLAG_KEY_1052
                           : m_guideFlags & ~framework::GUIDEFLAG_KEY_1052);
  }
  const document::CSymbol* SelectRectangle(BoundsL bounds) {
    auto* symbol = foundation::TryNewShared<document::CGroupSymbol>(
        foundation::TryNewShared<document::CRectShape>(bounds, 0));
    foundation::SharedRef<document::CSymbol> held(symbol);
    document::SymbolList& list = view.CurrentLayer()->Symbols();
    document::SymbolNode* node = list.InsertSharedInList(nullptr, symbol);
    view.selection.Clear();
    view.selection.SelectNode(0, list, node);
    view.selection.Commit();
    return symbol;
  }
  void UseTool(framework::CToolBase* tool) {
    view.SetTool(tool, 0);
    testkit::PumpMessages();
  }
  // A drag with Control held or not; the next press is no double click.
  void ControlDrag(bool control, PointL from, PointL to) {
    if (control) Key(VK_CONTROL, true);
    DragFrom(from, to);
    if (control) Key(VK_CONTROL, false);
    Wait(GetDoubleClickTime() + 10);
  }

  CRotateSkewTool m_rotate{&m_warp};
  CWarpTool m_warp{&m_rotate};
  CSelectTool m_select;
  framework::CToolBase m_start;
  uint16_t m_guideFlags = 0;
};

// The rectangle 41,41,121,121 pressed at 60,60 (19 units inside its corner) and dragged: with
// snapping the pointer lands on the grid, with the box switch too the moved corner does
// instead (the switch alone does nothing), and Control keeps the move on the nearest
// 15-degree direction from the press after the snap. Both selection tools move alike.
TEST_F(RotateSkewDragTest, AMoveSnapsToTheGridAndControlKeepsItOnAnAngleStep) {
  const struct {
    bool snap, boxSwitch, control;
    PointL to;
    BoundsL expected;
  } cases[] = {
      {false, false, false, {83, 77}, {64, 58, 144, 138}},
      {true, false, false, {83, 77}, {61, 61, 141, 141}},
      {true, true, false, {83, 77}, {60, 60, 140, 140}},
      {false, true, false, {83, 77}, {64, 58, 144, 138}},
      // 30 across and 33 down: 45 degrees, the larger extent kept.
      {false, false, true, {90, 93}, {74, 74, 154, 154}},
      // 40 across and 3 down: straight across.
      {false, false, true, {100, 63}, {81, 41, 161, 121}},
      // The pointer snaps to 90,90 first, then stays on the diagonal.
      {true, false, true, {90, 93}, {71, 71, 151, 151}},
      // The corner snaps to 70,70 (the pointer to 89,89), on the diagonal already.
      {true, true, true, {90, 93}, {70, 70, 150, 150}},
  };
  framework::CToolBase* const tools[] = {&m_rotate, &m_select};
  for (framework::CToolBase* tool : tools) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(tool == &m_rotate ? "rotate" : "select") + " snap " +
                   std::to_string(c.snap) + " box " + std::to_string(c.boxSwitch) + " ctrl " +
                   std::to_string(c.control));
      SetGrid(c.snap, c.boxSwitch);
      const document::CSymbol* symbol = SelectRectangle({41, 41, 121, 121});
      UseTool(tool);
      ControlDrag(c.control, {60, 60}, c.to);
      EXPECT_EQ(view.SelectedTool(), tool);
      EXPECT_EQ(Text(symbol->GetBounds()), Text(c.expected));
      // One step, which Undo takes back.
      EXPECT_EQ(m_history.Current()->nameId, document::UNDO_TRANSFORMATION);
      EXPECT_EQ(m_history.Undo(), 1);
      EXPECT_EQ(Text(document::GetFirst(view.selection)->GetBounds()), Text({41, 41, 121, 121}));
      view.SetTool(&m_start, 0);
    }
  }
}

// The rotation centre of 41,41,121,121 sits at 81,81: dragged, it follows the pointer on the
// grid, and with Control it stays on an angle step from where it was.
TEST_F(RotateSkewDragTest, TheRotationCentreSnapsToTheGridAndControlKeepsItOnAnAngleStep) {
  const struct {
    bool snap, control;
    PointL to, expected;
  } cases[] = {
      {false, false, {114, 87}, {114, 87}},
      {true, false, {114, 87}, {110, 90}},
      // 33 across and 2 down: straight across.
      {false, true, {114, 83}, {114, 81}},
      // 32 across and 33 down, snapped to 110,110 first: the diagonal from there.
      {true, true, {113, 114}, {110, 110}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("snap " + std::to_string(c.snap) + " ctrl " + std::to_string(c.control));
    SetGrid(c.snap, false);
    const document::CSymbol* symbol = SelectRectangle({41, 41, 121, 121});
    UseTool(&m_rotate);
    ASSERT_EQ(RotationCentreMarker().point, (PointL{81, 81}));
    ControlDrag(c.control, {81, 81}, c.to);
    EXPECT_EQ(RotationCentreMarker().point, c.expected);
    EXPECT_EQ(m_rotate.Pivot(), c.expected);
    EXPECT_EQ(Text(symbol->GetBounds()), Text({41, 41, 121, 121}));
    // The handles catch the pointer again: a press on a corner turns.
    EXPECT_NE(framework::GlobalMarkList().Flags() & framework::MARKLIST_TOOL_SHOWN, 0);
    view.SetTool(&m_start, 0);
  }
}

// A grabbed handle follows the pointer on the grid: a turn of a corner and a skew of a side
// dragged with snapping give exactly what the same drags without it give to the grid points,
// and differ from where the pointer itself went.
TEST_F(RotateSkewDragTest, AGrabbedHandleFollowsThePointerOnTheGrid) {
  const struct {
    const char* name;
    PointL handle, to, onGrid;
  } cases[] = {
      // Close to the centre the grid makes all the difference: the pointer itself turns by
      // less than half of the 45-degree step, the grid point by more.
      {"corner", {121, 41}, {84, 74}, {80, 70}},
      {"side", {121, 81}, {123, 114}, {120, 110}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto dragged = [&](bool snap, PointL to) {
      SetGrid(snap, false);
      const document::CSymbol* symbol = SelectRectangle({41, 41, 121, 121});
      UseTool(&m_rotate);
      ControlDrag(false, c.handle, to);
      const geometry::AffineMatrix m = symbol->GetTransform().matrix;
      view.SetTool(&m_start, 0);
      return m;
    };
    const geometry::AffineMatrix snapped = dragged(true, c.to);
    const geometry::AffineMatrix exact = dragged(false, c.onGrid);
    const geometry::AffineMatrix free = dragged(false, c.to);
    EXPECT_FALSE(geometry::IsIdentityMatrix(snapped));
    EXPECT_EQ(snapped.m11, exact.m11);
    EXPECT_EQ(snapped.m12, exact.m12);
    EXPECT_EQ(snapped.m21, exact.m21);
    EXPECT_EQ(snapped.m22, exact.m22);
    EXPECT_EQ(snapped.dx, exact.dx);
    EXPECT_EQ(snapped.dy, exact.dy);
    EXPECT_TRUE(free.m11 != exact.m11 || free.m12 != exact.m12 || free.m21 != exact.m21 ||
                free.m22 != exact.m22);
  }
}

// Esc during a drag of the rotation centre: the marker is back where it was (the screen as
// before, pixel for pixel), the readout too, and the handles catch the pointer again.
TEST_F(RotateSkewDragTest, EscDuringACentreDragPutsTheMarkerBack) {
  SelectRectangle({41, 41, 121, 121});
  UseTool(&m_rotate);
  InvalidateRect(window, nullptr, TRUE);
  UpdateWindow(window);
  testkit::PumpMessages();
  const platform::RgbImage before = Picture();
  const int16_t readout = m_rotate.ReadoutKind();
  Down(81, 81);
  Move(100, 100);
  Move(150, 120);
  ASSERT_EQ(m_rotate.ReadoutKind(), kCentreReadoutKind);
  EXPECT_NE(Picture().pixels, before.pixels);
  Key(VK_ESCAPE, true);
  Key(VK_ESCAPE, false);
  Up(150, 120);
  EXPECT_EQ(Picture().pixels, before.pixels);
  EXPECT_EQ(RotationCentreMarker().point, (PointL{81, 81}));
  EXPECT_EQ(m_rotate.ReadoutKind(), readout);
  EXPECT_NE(framework::GlobalMarkList().Flags() & framework::MARKLIST_TOOL_SHOWN, 0);
}

}  // namespace
}  // namespace tools
