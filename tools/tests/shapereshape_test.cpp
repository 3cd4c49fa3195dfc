// The shape reshape tools: the rounding a marker gives, the ellipse kind its markers give,
// and Rectangle Reshape dragged by the mouse with its drags undoing as one step.
#include "tools/shapereshape.h"

#include <gtest/gtest.h>

#include "document/dimension.h"
#include "document/ellipseshape.h"
#include "document/groupsymbol.h"
#include "document/rectshape.h"
#include "document/undohistory.h"
#include "framework/statusline.h"
#include "platform/module.h"
#include "tools/dimensiontool.h"
#include "tools/reshapetools.h"
#include "tools/tests/creationviewfixture.h"

namespace tools {
namespace {

using geometry::BoundsL;
using geometry::PointL;

TEST(ShapeReshapeGeometry, TheMarkerGivesTheRounding) {
  const struct {
    BoundsL rect;
    PointL marker;
    int32_t rounding;
  } cases[] = {
      {{0, 0, 100, 60}, {-10, -5}, 0},  // above and left of the corner
      {{0, 0, 100, 60}, {30, -5}, 0},   // above only
      {{0, 0, 100, 60}, {20, 30}, 40},    {{0, 0, 100, 60}, {50, 10}, 20},
      {{0, 0, 100, 60}, {500, 500}, 120},  // at most twice the smaller side
      {{0, 0, 10, 4}, {300, 300}, 8},     {{0, 0, 0, 0}, {30, 30}, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RoundingFromMarker(c.rect, c.marker), c.rounding) << c.marker.x << "," << c.marker.y;
  }
  EXPECT_EQ(RoundingMarker({10, 20, 110, 80}, 30), (PointL{25, 35}));
  EXPECT_EQ(RoundingFromMarker({0, 0, 100, 60}, RoundingMarker({0, 0, 100, 60}, 40)), 40);
}

TEST(ShapeReshapeGeometry, TheMarkersTellWholeArcAndPieApart) {
  const BoundsL rect = {0, 0, 200, 100};
  const struct {
    PointL first, second, origin;
    int16_t grabbed;
    int16_t kind;
  } cases[] = {
      {{100, 0}, {200, 50}, {200, 50}, 1, ELLIPSE_WHOLE},  // dragged onto the other
      {{100, 0}, {200, 50}, {150, 50}, 1, ELLIPSE_PIE},    // inside
      {{100, 0}, {200, 50}, {200, 50}, 2, ELLIPSE_PIE},    // on the outline
      {{100, 0}, {200, 50}, {260, 50}, 1, ELLIPSE_ARC},    // outside
      {{100, 0}, {200, 50}, {100, 140}, 2, ELLIPSE_ARC},
  };
  for (const auto& c : cases) {
    PointL markers[2] = {c.first, c.second};
    EXPECT_EQ(EllipseKindFromMarkers(rect, markers, c.grabbed, c.origin), c.kind)
        << c.origin.x << "," << c.origin.y;
    if (c.kind == ELLIPSE_WHOLE) {
      EXPECT_EQ(markers[0], (PointL{100, 0}));
      EXPECT_EQ(markers[1], (PointL{100, 0}));
    }
  }
  // An ellipse without extent: no division, an arc for any marker off the centre.
  PointL flat[2] = {{5, 5}, {9, 5}};
  EXPECT_EQ(EllipseKindFromMarkers({5, 5, 5, 5}, flat, 1, {7, 5}), ELLIPSE_ARC);
  EXPECT_EQ(EllipseRibbonState(ELLIPSE_WHOLE), 50);
  EXPECT_EQ(EllipseRibbonState(ELLIPSE_PIE), 51);
  EXPECT_EQ(EllipseRibbonState(ELLIPSE_ARC), 52);
}

// A view with one symbol added as an undo step and selected, and a reshape tool to attach.
template <class Tool>
class ReshapeToolTest : public testing::CreationViewTest {
 protected:
  // The symbol added and selected; the record of its addition.
  const document::CUndoRecord* AddSelected(document::CSymbol* symbol) {
    foundation::SharedRef<document::CSymbol> held(symbol);
    view.SetTool(&m_other, 0);
    EXPECT_EQ(ApplyOperationToOne(&m_other, symbol, kUndoAddTextId, 1), 1);
    return m_history.Current();
  }
  void Attach() {
    view.SetTool(&m_tool, 0);
    testkit::PumpMessages();
  }
  void DragMarker(PointL from, PointL to) {
    Move(from.x + 30, from.y + 30);
    Move(from.x, from.y);
    DragFrom(from, to);
    Wait(GetDoubleClickTime() + 10);
  }
  Tool m_tool;
  framework::CToolBase m_other;
  framework::CToolBase m_idle;
};

class RectangleReshape : public ReshapeToolTest<CRectangleReshapeTool> {
 protected:
  const document::CRectShape* SelectedRect() {
    return dynamic_cast<const document::CRectShape*>(MadeShape());
  }
};

TEST_F(RectangleReshape, TheMarkerRoundsTheCornersAndTheDragsUndoAsOneStep) {
  const document::CUndoRecord* added = AddSelected(foundation::TryNewShared<document::CGroupSymbol>(
      foundation::TryNewShared<document::CRectShape>(BoundsL{20, 20, 220, 140}, 0)));
  EXPECT_EQ(m_tool.IsAvailable(), 1);
  Attach();
  EXPECT_EQ(framework::GetStatusLine().ModeId(), MODE_RECTANGLE_RESHAPE);
  EXPECT_EQ(framework::GetToolState().initialHintId, 31835);
  ASSERT_EQ(framework::GlobalMarkList().Count(), 1);
  // The reshape cursor, and over the marker the rounding cursor.
  Move(100, 100);
  EXPECT_EQ(::GetCursor(), LoadCursor(platform_ThisModule(), MAKEINTRESOURCE(1044)));
  Move(20, 20);
  EXPECT_EQ(::GetCursor(), LoadCursor(platform_ThisModule(), MAKEINTRESOURCE(1048)));
  DragMarker({20, 20}, {40, 35});
  ASSERT_NE(SelectedRect(), nullptr);
  EXPECT_EQ(SelectedRect()->Rounding(), 30);
  EXPECT_EQ(m_tool.Marker(), (PointL{35, 35}));
  DragMarker({35, 35}, {30, 30});
  EXPECT_EQ(SelectedRect()->Rounding(), 20);
  // Above and left of the corner: square again.
  DragMarker({30, 30}, {5, 10});
  EXPECT_EQ(SelectedRect()->Rounding(), 0);
  DragMarker({20, 20}, {500, 500});
  EXPECT_EQ(SelectedRect()->Rounding(), 240);
  // Leaving the tool closes the step: one undo takes every drag back.
  view.SetTool(&m_idle, 0);
  ASSERT_EQ(m_history.Undo(), 1);
  EXPECT_EQ(m_history.Current(), added);
  EXPECT_EQ(SelectedRect()->Rounding(), 0);
}

// With Reshape Wireframe on, the rectangle being reshaped draws as a wireframe, the rounded
// one after a drag too; leaving the tool ends it.
TEST_F(RectangleReshape, WithTheWireframeSwitchOnTheHeldSymbolDrawsAsAWireframe) {
  AddSelected(foundation::TryNewShared<document::CGroupSymbol>(
      foundation::TryNewShared<document::CRectShape>(BoundsL{20, 20, 220, 140}, 0)));
  GetReshapeState().wireframe = 1;
  Attach();
  const document::CSymbol* held = document::GetFirst(view.selection);
  EXPECT_EQ(document::WireframeSymbol(), held);
  DragMarker({20, 20}, {40, 35});
  EXPECT_EQ(document::WireframeSymbol(), document::GetFirst(view.selection));
  view.SetTool(&m_idle, 0);
  EXPECT_EQ(document::WireframeSymbol(), nullptr);
  GetReshapeState().wireframe = 0;
  // Off, nothing draws as a wireframe.
  Attach();
  EXPECT_EQ(document::WireframeSymbol(), nullptr);
  view.SetTool(&m_idle, 0);
}

TEST_F(RectangleReshape, EscapeDuringADragAndADragBesideTheMarkerChangeNothing) {
  const document::CUndoRecord* added = AddSelected(foundation::TryNewShared<document::CGroupSymbol>(
      foundation::TryNewShared<document::CRectShape>(BoundsL{20, 20, 220, 140}, 40)));
  Attach();
  EXPECT_EQ(m_tool.Marker(), (PointL{40, 40}));
  Move(40, 40);
  Down(40, 40);
  Move(60, 60);
  Move(80, 70);
  Key(VK_ESCAPE, true);
  Key(VK_ESCAPE, false);
  Up(80, 70);
  EXPECT_EQ(SelectedRect()->Rounding(), 40);
  EXPECT_EQ(m_tool.Marker(), (PointL{40, 40}));
  Wait(GetDoubleClickTime() + 10);
  DragMarker({150, 100}, {170, 120});
  EXPECT_EQ(SelectedRect()->Rounding(), 40);
  view.SetTool(&m_idle, 0);
  EXPECT_EQ(m_history.Current(), added);
}

class EllipseReshape : public ReshapeToolTest<CEllipseReshapeTool> {
 protected:
  const document::CEllipseShape* SelectedEllipse() {
    return dynamic_cast<const document::CEllipseShape*>(MadeShape());
  }
};

TEST_F(EllipseReshape, ItsMarkersMakeAPieAnArcAndTheWholeEllipseAgain) {
  const document::CUndoRecord* added = AddSelected(foundation::TryNewShared<document::CGroupSymbol>(
      foundation::TryNewShared<document::CEllipseShape>(BoundsL{20, 20, 220, 140})));
  Attach();
  EXPECT_EQ(framework::GetStatusLine().ModeId(), MODE_ELLIPSE_RESHAPE);
  EXPECT_EQ(ReshapeRibbonState().shapeState, 50);
  ASSERT_EQ(framework::GlobalMarkList().Count(), 1);
  EXPECT_EQ(m_tool.OutlineMarker(0), (PointL{120, 20}));
  // The top marker dragged inside: a pie from there round to the top, its hints while it
  // is dragged.
  Move(150, 50);
  Move(120, 20);
  Down(120, 20);
  Move(150, 50);
  Move(180, 80);
  EXPECT_EQ(framework::GetToolState().draggingHintId, 31825);
  EXPECT_EQ(::GetCursor(), LoadCursor(platform_ThisModule(), MAKEINTRESOURCE(1046)));
  Move(200, 20);
  Move(260, 20);
  EXPECT_EQ(framework::GetToolState().draggingHintId, 31822);
  EXPECT_EQ(::GetCursor(), LoadCursor(platform_ThisModule(), MAKEINTRESOURCE(1047)));
  Move(180, 80);
  Up(180, 80);
  Wait(GetDoubleClickTime() + 10);
  EXPECT_EQ(framework::GetToolState().initialHintId, 31827);
  ASSERT_NE(SelectedEllipse(), nullptr);
  EXPECT_EQ(SelectedEllipse()->ArcKind(), document::ARC_PIE);
  EXPECT_EQ(m_tool.Kind(), ELLIPSE_PIE);
  EXPECT_EQ(ReshapeRibbonState().shapeState, 51);
  ASSERT_EQ(framework::GlobalMarkList().Count(), 2);
  // A marker dragged outside: an arc.
  const PointL second = m_tool.OutlineMarker(1);
  DragMarker(second, {second.x + 10, second.y - 80});
  EXPECT_EQ(SelectedEllipse()->ArcKind(), document::ARC_OPEN);
  EXPECT_EQ(ReshapeRibbonState().shapeState, 52);
  // Onto the other marker: the whole ellipse.
  const PointL first = m_tool.OutlineMarker(0), other = m_tool.OutlineMarker(1);
  DragMarker(first, other);
  EXPECT_EQ(SelectedEllipse()->ArcKind(), document::ARC_FULL);
  EXPECT_EQ(ReshapeRibbonState().shapeState, 50);
  EXPECT_EQ(SelectedEllipse()->Rect(), (BoundsL{20, 20, 220, 140}));
  // The reshape undoes as one step.
  view.SetTool(&m_idle, 0);
  ASSERT_EQ(m_history.Undo(), 1);
  EXPECT_EQ(m_history.Current(), added);
}

class DimensionReshape : public ReshapeToolTest<CDimensionReshapeTool> {};

TEST_F(DimensionReshape, ADraggedPointMovesThatPointOfTheDimension) {
  ShapeOptionsContext().creationOptions = 0;
  const document::CUndoRecord* added =
      AddSelected(foundation::TryNewShared<document::CDimensionSymbol>(
          document::DIMKIND_ALIGNED, nullptr, PointL{40, 100}, PointL{200, 100}, PointL{120, 60}, 0,
          0, 0, 0, true));
  EXPECT_EQ(m_tool.IsAvailable(), 1);
  Attach();
  EXPECT_EQ(framework::GetStatusLine().ModeId(), MODE_DIMENSION_RESHAPE);
  EXPECT_EQ(framework::GetToolState().initialHintId, 32130);
  EXPECT_EQ(framework::GetToolState().toolHelpId, 19156);
  EXPECT_EQ(GetReshapeState().wireframeForbidden, 1);
  ASSERT_EQ(framework::GlobalMarkList().Count(), 3);
  Move(230, 130);
  Move(200, 100);
  DragFrom({200, 100}, {240, 140});
  Wait(GetDoubleClickTime() + 10);
  const auto* made = dynamic_cast<const document::CDimensionSymbol*>(Made());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetAnchor2(), (PointL{240, 140}));
  EXPECT_EQ(made->GetAnchor1(), (PointL{40, 100}));
  ASSERT_NE(m_history.Current(), nullptr);
  // The first point dragged onto the second: refused, nothing changes.
  Move(70, 130);
  Move(40, 100);
  DragFrom({40, 100}, {240, 140});
  made = dynamic_cast<const document::CDimensionSymbol*>(Made());
  EXPECT_EQ(made->GetAnchor1(), (PointL{40, 100}));
  // Ctrl during a drag holds the point to 15 degrees from the press.
  Move(70, 130);
  Move(40, 100);
  Down(40, 100);
  Move(60, 110);
  Key(VK_CONTROL, true);
  Move(80, 104);
  Up(80, 104);
  Key(VK_CONTROL, false);
  Wait(GetDoubleClickTime() + 10);
  made = dynamic_cast<const document::CDimensionSymbol*>(Made());
  EXPECT_EQ(made->GetAnchor1(), (PointL{80, 100}));
  ShapeOptionsContext().creationOptions = 0;
  // Shift during a drag of the text point holds it across the middle of the measured points.
  ASSERT_FALSE(DimensionDirectionOn());
  Move(150, 90);
  Move(120, 60);
  Down(120, 60);
  Move(140, 50);
  Key(VK_SHIFT, true);
  EXPECT_TRUE(DimensionDirectionOn());
  Move(200, 40);
  Up(200, 40);
  Key(VK_SHIFT, false);
  Wait(GetDoubleClickTime() + 10);
  made = dynamic_cast<const document::CDimensionSymbol*>(Made());
  EXPECT_EQ(made->TextPos(), (PointL{181, 35}));
  DimensionOptionsWord() = 0;
  view.SetTool(&m_idle, 0);
  EXPECT_EQ(GetReshapeState().wireframeForbidden, 0);
  ASSERT_EQ(m_history.Undo(), 1);
  EXPECT_EQ(m_history.Current(), added);
}

}  // namespace
}  // namespace tools
