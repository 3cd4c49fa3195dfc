// The handle drags of the rotate-and-skew mode: the angle rules, the skew and scale of the
// side handles, and the drag's end applied to the drawing as one undo step.
#include "app/handletransform.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/arrangecommands.h"
#include "app/documentwindow.h"
#include "app/drawview.h"
#include "app/editcommands.h"
#include "app/editoperations.h"
#include "app/mainframe.h"
#include "app/tests/programstart.h"
#include "document/groupsymbol.h"
#include "document/page.h"
#include "document/rectshape.h"
#include "document/undohistory.h"
#include "foundation/statecontext.h"
#include "geometry/fixedtrig.h"
#include "geometry/matrix.h"

namespace app {
namespace {

using geometry::AffineMatrix;
using geometry::BoundsL;

TEST(HandleTransformTest, TheAngleSnapsWithControlOrToTheConstraint) {
  const struct {
    int16_t angle;
    bool control;
    int16_t constraint;
    int16_t expected;
  } cases[] = {
      {225, true, 0, 450},
      {224, true, 0, 0},
      {80, false, 150, 150},
      {70, false, 150, 0},
      {80, false, 3450, 150},
      {123, false, 0, 123},
      {1000, true, 150, 900},
      // Backwards: -30 degrees is nearer -45 than 0, -7 degrees nearer 0 (a whole turn).
      {-300, true, 0, 3150},
      {-900, true, 0, 2700},
      {-70, false, 150, 3600},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ConstrainHandleAngle(c.angle, c.control, c.constraint), c.expected)
        << c.angle << " " << c.control << " " << c.constraint;
}

HandleDragState Drag(geometry::PointL origin, geometry::PointL current) {
  HandleDragState d;
  d.origin = origin;
  d.current = current;
  d.anchor = {0, 0, 100, 100};
  d.selection = {0, 0, 100, 100};
  d.pivot = d.oldPivot = {50, 50};
  return d;
}

TEST(HandleTransformTest, ACornerHandleTurnsAboutThePivotAndKeepsTheAnchor) {
  // From the right of the pivot to above it, with Control: a quarter turn.
  HandleDragState d = Drag({100, 50}, {52, 0});
  d.control = true;
  geometry::TransformRecord t;
  const BoundsL rect = ComputeHandleTransform(d, 0x1000, t, nullptr);
  EXPECT_EQ(rect, d.anchor);
  geometry::PointL p{100, 50};
  geometry::TransformPoints(&p, 1, t.matrix);
  EXPECT_EQ(p.x, 50);
  EXPECT_EQ(std::abs(p.y - 50), 50);
  // A moved pivot moves the transform first.
  HandleDragState moved = Drag({100, 50}, {100, 50});
  moved.pivot = {60, 40};
  geometry::TransformRecord shift;
  ComputeHandleTransform(moved, 0x1000, shift, nullptr);
  EXPECT_DOUBLE_EQ(shift.matrix.dx, 10);
  EXPECT_DOUBLE_EQ(shift.matrix.dy, -10);
}

TEST(HandleTransformTest, SideHandlesSkewAndScaleAboutTheOrigin) {
  // Top handle dragged level with the origin: no shear, the height of 0 counts as 1.
  {
    geometry::TransformRecord t;
    const BoundsL rect = ComputeHandleTransform(Drag({50, 0}, {80, 0}), 0x0100, t, nullptr);
    EXPECT_EQ(rect, (BoundsL{0, 0, 100, 0}));
    EXPECT_DOUBLE_EQ(t.matrix.m21, 0);
    EXPECT_DOUBLE_EQ(std::abs(t.matrix.m22), 1.0 / 100);
  }
  // A vector of angle 450: -t = -tan(-45) = 1 for the top and bottom handles, t = 1 for the
  // sides.
  ASSERT_EQ(geometry::VectorAngle(100, -100, 1, 1), 450);
  {
    geometry::TransformRecord t;
    ComputeHandleTransform(Drag({0, 100}, {100, 200}), 0x0200, t, nullptr);
    EXPECT_NEAR(t.matrix.m21 / t.matrix.m22, 1, 1e-9);
  }
  {
    geometry::TransformRecord t;
    ComputeHandleTransform(Drag({0, 100}, {100, 200}), 0x0800, t, nullptr);
    EXPECT_NEAR(t.matrix.m12 / t.matrix.m11, 1, 1e-9);
  }
  // A selection of no width keeps a horizontal scale of one.
  {
    HandleDragState d = Drag({0, 0}, {0, 60});
    d.selection = {10, 0, 10, 100};
    geometry::TransformRecord t;
    ComputeHandleTransform(d, 0x0400, t, nullptr);
    EXPECT_TRUE(std::isfinite(t.matrix.m11));
    EXPECT_DOUBLE_EQ(std::abs(t.matrix.m11), 1);
  }
}

class HandleCommitTest : public StartedProgramTest {};

TEST_F(HandleCommitTest, TheDragsEndIsOneStepAndAnIdentityChangesNothing) {
  SendMessage(frame, WM_COMMAND, kNewCommandId, MAKELONG(0, 1));
  SettleForTests();
  ASSERT_EQ(DocumentWindowList().size(), 1u);
  CDrawView& view = DocumentWindowList().front()->View();
  document::SymbolList& list = view.Page()->LayerAt(0)->Symbols();
  ASSERT_NE(list.InsertSharedInList(
                nullptr, new document::CGroupSymbol(new document::CRectShape({0, 0, 100, 100}))),
            nullptr);
  ToggleSymbolSelection(view, 0, document::SymbolList::GetAt(list.GetHeadPosition()),
                        view.Page()->LayerAt(0));
  view.selection.Commit();
  document::CUndoManager& history = *document::GetActiveHistory();
  const uint32_t records = history.RecordCount();
  geometry::TransformRecord none;
  ComputeHandleTransform(Drag({100, 50}, {100, 50}), 0x1000, none, &view);
  EXPECT_EQ(history.RecordCount(), records);
  HandleDragState d = Drag({100, 50}, {50, 0});
  d.control = true;
  geometry::TransformRecord turn;
  ComputeHandleTransform(d, 0x1000, turn, &view);
  EXPECT_GT(history.RecordCount(), records);
  EXPECT_EQ(foundation::EditStateContext().undoNameId, document::UNDO_TRANSFORMATION);
  EXPECT_FALSE(geometry::IsIdentityTransformRecord(
      document::SymbolList::GetAt(list.GetHeadPosition())->GetTransform()));
  ASSERT_FALSE(TransformationHistory().empty());
  EXPECT_EQ(TransformationHistory().back().kind, dialogs::TRANSFORM_ROTATE);
  SendMessage(frame, WM_COMMAND, EDIT_UNDO, MAKELONG(0, 1));
  SettleForTests();
  EXPECT_TRUE(geometry::IsIdentityTransformRecord(
      document::SymbolList::GetAt(list.GetHeadPosition())->GetTransform()));
}

}  // namespace
}  // namespace app
