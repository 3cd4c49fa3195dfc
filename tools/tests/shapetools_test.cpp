// The box, three-point, quarter-arc and pie creation tools driven by the mouse on a view of a
// drawing: what each activation publishes, what the drags build and record, the creation
// options and their keys, and the rubber bands.
#include "tools/shapetools.h"

#include <gtest/gtest.h>

#include <string>

#include "buildpaths/testpaths.h"
#include "document/drawing.h"
#include "document/drawwalk.h"
#include "document/ellipseshape.h"
#include "document/groupsymbol.h"
#include "document/lineshape.h"
#include "document/page.h"
#include "document/pathshape.h"
#include "document/rectshape.h"
#include "document/undohistory.h"
#include "framework/statusline.h"
#include "framework/tests/viewfixture.h"
#include "geometry/matrix.h"
#include "graphics/marklist.h"
#include "graphics/tests/enginesession.h"
#include "graphics/windowcontext.h"
#include "platform/module.h"
#include "platform/testkit/testkit.h"
#include "tools/modetable.h"
#include "tools/tests/creationviewfixture.h"

namespace tools {
namespace {

using framework::GetDragState;
using framework::GetToolState;
using geometry::BoundsL;
using geometry::PointL;

using testing::ResetShapeOptions;

class ShapeTools : public testing::CreationViewTest {};

// --- Activation ---------------------------------------------------------------------------------

TEST_F(ShapeTools, EachActivationShowsItsModeWithItsHintsHelpAndOptions) {
  CBoxShapeTool diagonalRectangle(CBoxShapeTool::kRectangle);
  CBoxShapeTool diagonalEllipse(CBoxShapeTool::kEllipse);
  CBoxShapeTool diameterCircle(CBoxShapeTool::kDiameterCircle);
  CSingleSideRectangleTool singleSide;
  CThreePointTool heightWidthRectangle(CThreePointTool::kHeightWidthRectangle);
  CThreePointTool heightWidthEllipse(CThreePointTool::kHeightWidthEllipse);
  CThreePointTool circle(CThreePointTool::kCircle);
  CThreePointTool arc(CThreePointTool::kCircle);
  arc.SetArcOption(true);
  CQuarterArcTool quarterArc;
  CPieTool pie;
  // The options word: the high bit of each option the tool does not declare is set.
  const struct {
    CCreationTool* tool;
    uint16_t mode;
    uint16_t hints[4];
    uint16_t help;
    uint16_t blocked;
    int activeViewTold;
  } rows[] = {
      {&diagonalRectangle, 5655, {31708, 31705, 31706, 31707}, 17231, 0x22, 1},
      {&singleSide, 5657, {31719, 31716, 31717, 31718}, 17232, 0x88, 1},
      {&heightWidthRectangle, 5656, {31715, 31709, 31710, 31711}, 17233, 0xA8, 0},
      {&diagonalEllipse, 5653, {31744, 31745, 31746, 31747}, 17246, 0x22, 0},
      {&heightWidthEllipse, 5654, {31748, 31749, 31750, 31751}, 17247, 0xA8, 0},
      {&diameterCircle, 5650, {31755, 31756, 31757, 31758}, 17245, 0x28, 0},
      {&circle, 5651, {31759, 31760, 31761, 31762}, 17248, 0xA8, 0},
      {&arc, 5649, {31770, 31771, 31772, 31773}, 17249, 0xA8, 0},
      {&quarterArc, 5648, {31660, 31657, 31658, 31659}, 17220, 0x82, 0},
      {&pie, 5652, {31766, 31767, 31768, 31769}, 17250, 0x88, 0},
  };
  struct Listener : foundation::CStateListener {
    void OnChange(foundation::CStateContext*) override { ++heard; }
    int heard = 0;
  } viewListener, optionsListener;
  document::ActiveViewContext().AddListener(&viewListener);
  ShapeOptionsContext().AddListener(&optionsListener);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.mode);
    // The options' states stay as they are; only the blocked bits follow the tool.
    ShapeOptionsContext().creationOptions = 0x55;
    viewListener.heard = 0;
    optionsListener.heard = 0;
    Use(*row.tool);
    const framework::ToolState& state = GetToolState();
    EXPECT_EQ(framework::GetStatusLine().ModeId(), row.mode);
    EXPECT_EQ(state.initialHintId, row.hints[0]);
    EXPECT_EQ(state.pressedHintId, row.hints[1]);
    EXPECT_EQ(state.draggingHintId, row.hints[2]);
    EXPECT_EQ(state.idleHintId, row.hints[3]);
    EXPECT_EQ(state.toolHelpId, row.help);
    EXPECT_EQ(ShapeOptionsContext().creationOptions, 0x55 | row.blocked);
    EXPECT_EQ(optionsListener.heard, 1);
    EXPECT_EQ(viewListener.heard, row.activeViewTold);
    EXPECT_EQ(GetDragState().lastCreationTool, row.tool);
    EXPECT_EQ(framework::GetCurrentTool(), row.tool);
    row.tool->Release();
  }
  ShapeOptionsContext().RemoveListener(&optionsListener);
  document::ActiveViewContext().RemoveListener(&viewListener);
}

// --- The options and their keys -----------------------------------------------------------------

TEST_F(ShapeTools, CtrlAndShiftToggleTheDeclaredOptionsAndABlockedOptionStaysOff) {
  CBoxShapeTool ellipse(CBoxShapeTool::kEllipse);
  Use(ellipse);
  CShapeOptionsContext& options = ShapeOptionsContext();
  ASSERT_EQ(options.creationOptions, 0x22);
  // Ctrl: the square option goes on (the blocked angle option does not), and the answer is
  // the square option's new state; again, and it goes off.
  EXPECT_EQ(ellipse.ComputeConstraintMode(1, 0), 1);
  EXPECT_EQ(options.creationOptions, 0x26);
  EXPECT_EQ(ellipse.ComputeConstraintMode(1, 0), 0);
  EXPECT_EQ(options.creationOptions, 0x22);
  // Shift: the centre option; the answer is the one before the toggle.
  EXPECT_EQ(ellipse.ComputeConstraintMode(0, 1), 0);
  EXPECT_EQ(options.creationOptions, 0x62);
  // An option whose high bit is set is not changed by its key: on, it goes off; off, it
  // stays off.
  options.creationOptions = 0x2E;
  EXPECT_EQ(ellipse.ComputeConstraintMode(1, 0), 0);
  EXPECT_EQ(options.creationOptions, 0x2A);
  EXPECT_EQ(ellipse.ComputeConstraintMode(1, 0), 0);
  EXPECT_EQ(options.creationOptions, 0x2A);
  // A tool with the angle option answers its state.
  options.creationOptions = 0;
  CThreePointTool circle(CThreePointTool::kCircle);
  Use(circle);
  EXPECT_EQ(options.creationOptions, 0xA8);
  EXPECT_EQ(circle.ComputeConstraintMode(0, 0), 0);
  EXPECT_EQ(circle.ComputeConstraintMode(1, 0), 1);
  EXPECT_EQ(options.creationOptions, 0xA9);
  EXPECT_EQ(circle.ComputeConstraintMode(0, 0), 1);
}

TEST_F(ShapeTools, CtrlDuringADiagonalEllipseDragMakesItACircleAndRedrawsTheBand) {
  CBoxShapeTool ellipse(CBoxShapeTool::kEllipse);
  Use(ellipse);
  const platform::RgbImage blank = Picture();
  Down(40, 40);
  Move(100, 60);
  Move(200, 100);
  const platform::RgbImage asEllipse = Picture();
  EXPECT_EQ(GetDragState().bounds, (BoundsL{40, 40, 200, 100}));
  Key(VK_CONTROL, true);
  EXPECT_EQ(CreationOptionBits(CREATION_SQUARE), 1);
  EXPECT_EQ(GetDragState().bounds, (BoundsL{40, 40, 200, 200}));
  const platform::RgbImage asCircle = Picture();
  EXPECT_NE(asCircle.pixels, asEllipse.pixels);
  EXPECT_NE(asCircle.pixels, blank.pixels);
  Up(200, 100);
  Key(VK_CONTROL, false);
  ASSERT_EQ(Symbols(), 1u);
  const auto* shape = static_cast<const document::CEllipseShape*>(MadeShape());
  ASSERT_EQ(shape->ShapeType(), document::SHAPE_ELLIPSE);
  EXPECT_EQ(shape->Rect(), (BoundsL{40, 40, 200, 200}));
  // Between drags the key leaves the option as the ribbon shows it.
  EXPECT_EQ(CreationOptionBits(CREATION_SQUARE), 1);
}

// --- The box tools ------------------------------------------------------------------------------

TEST_F(ShapeTools, TheDiagonalRectangleMakesARectangleALineAlongOneAxisAndNothingForNoDrag) {
  CBoxShapeTool rectangle(CBoxShapeTool::kRectangle);
  Use(rectangle);
  // Nothing moved: nothing made, nothing recorded.
  Down(60, 60);
  Wait(GetDoubleClickTime());
  Up(60, 60);
  EXPECT_EQ(Symbols(), 0u);
  EXPECT_EQ(m_history.Current(), nullptr);
  EXPECT_EQ(m_history.OpenGroups(), 0);
  // Only horizontally: a line.
  DragFrom({40, 50}, {180, 50});
  ASSERT_EQ(Symbols(), 1u);
  ASSERT_EQ(MadeShape()->ShapeType(), document::SHAPE_LINE);
  const auto* line = static_cast<const document::CLineShape*>(MadeShape());
  EXPECT_EQ(line->Start(), (PointL{40, 50}));
  EXPECT_EQ(line->End(), (PointL{180, 50}));
  ASSERT_NE(m_history.Current(), nullptr);
  EXPECT_EQ(m_history.Current()->nameId, 24576);
  // With rounded corners of radius 7: a rectangle rounded by 14.
  ShapeOptionsContext().cornerOptions = 1;
  ShapeOptionsContext().cornerRadius = 7;
  DragFrom({100, 100}, {140, 130});
  ASSERT_EQ(Symbols(), 2u);
  ASSERT_EQ(MadeShape()->ShapeType(), document::SHAPE_RECT);
  const auto* rect = static_cast<const document::CRectShape*>(MadeShape());
  EXPECT_EQ(rect->Rect(), (BoundsL{100, 100, 140, 130}));
  EXPECT_EQ(rect->Rounding(), 14);
  ASSERT_EQ(m_history.Undo(), 1);
  EXPECT_EQ(Symbols(), 1u);
}

TEST_F(ShapeTools, TheDiameterCircleAndTheSingleSideRectangleTakeTheirShapeFromTheDraggedLine) {
  CBoxShapeTool circle(CBoxShapeTool::kDiameterCircle);
  Use(circle);
  // A horizontal drag is the circle's diameter.
  DragFrom({40, 100}, {140, 100});
  ASSERT_EQ(Symbols(), 1u);
  ASSERT_EQ(MadeShape()->ShapeType(), document::SHAPE_ELLIPSE);
  EXPECT_EQ(static_cast<const document::CEllipseShape*>(MadeShape())->Rect(),
            (BoundsL{40, 50, 140, 150}));
  circle.Release();
  // A side dragged up and to the right at 45 degrees: the square on it, turned by 450.
  CSingleSideRectangleTool square;
  Use(square);
  DragFrom({100, 150}, {160, 90});
  ASSERT_EQ(Symbols(), 2u);
  ASSERT_EQ(MadeShape()->ShapeType(), document::SHAPE_RECT);
  EXPECT_EQ(static_cast<const document::CRectShape*>(MadeShape())->Rect(),
            (BoundsL{100, 150, 185, 235}));
  int16_t angle = 0;
  ASSERT_TRUE(geometry::IsPureRotation(angle, Made()->GetTransform().matrix));
  EXPECT_EQ(angle, 450);
  // The transform turns the square about the side's first point.
  PointL corner = {185, 150};
  geometry::TransformPoints(&corner, 1, Made()->GetTransform().matrix);
  EXPECT_NEAR(corner.x, 160, 1);
  EXPECT_NEAR(corner.y, 90, 1);
}

// --- The three-point family -----------------------------------------------------------------

TEST_F(ShapeTools, AHeightWidthEllipseTakesTwoStepsSwappingItsHintsAndEscapeDiscardsIt) {
  CThreePointTool ellipse(CThreePointTool::kHeightWidthEllipse);
  Use(ellipse);
  const framework::ToolState& state = GetToolState();
  EXPECT_EQ(state.pressedHintId, 31749);
  // The first drag gives the width along a horizontal edge.
  DragFrom({40, 100}, {160, 100});
  EXPECT_EQ(GetDragState().shapeInProgress, 1);
  EXPECT_EQ(Symbols(), 0u);
  EXPECT_EQ(state.pressedHintId, 31752);
  EXPECT_EQ(state.draggingHintId, 31753);
  EXPECT_EQ(state.idleHintId, 31754);
  // The pointer moves on without a button to the height; Escape throws the shape away.
  Move(120, 110);
  Move(120, 160);
  EXPECT_TRUE(ellipse.HasInputFlag(framework::INPUT_DRAGGING));
  Key(VK_ESCAPE, true);
  Key(VK_ESCAPE, false);
  EXPECT_EQ(GetDragState().shapeInProgress, 0);
  EXPECT_EQ(Symbols(), 0u);
  EXPECT_EQ(m_history.Current(), nullptr);
  EXPECT_EQ(m_history.OpenGroups(), 0);
  // Again, and a click finishes it: the ellipse of width 120 and height 60 at the first
  // point; the hints are the first step's again.
  DragFrom({40, 100}, {160, 100});
  Move(120, 130);
  Move(120, 160);
  Down(120, 160);
  Up(120, 160);
  EXPECT_EQ(GetDragState().shapeInProgress, 0);
  ASSERT_EQ(Symbols(), 1u);
  ASSERT_EQ(MadeShape()->ShapeType(), document::SHAPE_ELLIPSE);
  EXPECT_EQ(static_cast<const document::CEllipseShape*>(MadeShape())->Rect(),
            (BoundsL{40, 100, 160, 160}));
  EXPECT_EQ(state.pressedHintId, 31749);
  EXPECT_EQ(m_history.Current()->nameId, kUndoAddTextId);
  EXPECT_EQ(m_history.OpenGroups(), 0);
}

TEST_F(ShapeTools, TheThreePointCircleAndArcThroughTheirPoints) {
  CThreePointTool tool(CThreePointTool::kCircle);
  auto threePoints = [&](PointL a, PointL b, PointL c) {
    DragFrom(a, b);
    Move((b.x + c.x) / 2 + 3, (b.y + c.y) / 2 + 3);
    Move(c.x, c.y);
    Down(c.x, c.y);
    Up(c.x, c.y);
    return MadeShape();
  };
  Use(tool);
  // Three points on one line: the line from the first to the third.
  const document::CShape* shape = threePoints({40, 100}, {90, 100}, {140, 100});
  ASSERT_NE(shape, nullptr);
  ASSERT_EQ(shape->ShapeType(), document::SHAPE_LINE);
  EXPECT_EQ(static_cast<const document::CLineShape*>(shape)->Start(), (PointL{40, 100}));
  EXPECT_EQ(static_cast<const document::CLineShape*>(shape)->End(), (PointL{140, 100}));
  // The circle through three points of the circle about (100, 120) of radius 50.
  shape = threePoints({50, 120}, {100, 70}, {150, 120});
  ASSERT_EQ(shape->ShapeType(), document::SHAPE_ELLIPSE);
  EXPECT_EQ(static_cast<const document::CEllipseShape*>(shape)->ArcKind(), document::ARC_FULL);
  EXPECT_EQ(static_cast<const document::CEllipseShape*>(shape)->Rect(),
            (BoundsL{50, 70, 150, 170}));
  // The arc is the same tool with its option: the mode changes at once. Kind 2 for a
  // clockwise turn, 1 for the other.
  tool.SetArcOption(true);
  EXPECT_EQ(framework::GetStatusLine().ModeId(), MODE_THREE_POINT_ARC);
  EXPECT_EQ(GetToolState().initialHintId, 31770);
  const struct {
    PointL a, b, c;
    int16_t kind;
  } arcs[] = {{{50, 120}, {100, 170}, {150, 120}, 2}, {{50, 120}, {100, 70}, {150, 120}, 1}};
  for (const auto& a : arcs) {
    shape = threePoints(a.a, a.b, a.c);
    ASSERT_EQ(shape->ShapeType(), document::SHAPE_ELLIPSE);
    const auto* ellipse = static_cast<const document::CEllipseShape*>(shape);
    EXPECT_EQ(ellipse->ArcKind(), a.kind);
    EXPECT_EQ(ellipse->Start(), a.a);
    EXPECT_EQ(ellipse->End(), a.c);
    EXPECT_EQ(ellipse->Rect(), (BoundsL{50, 70, 150, 170}));
  }
  EXPECT_EQ(Symbols(), 4u);
  // A third point back on the first makes no circle and no line: nothing is added, and the
  // drags leave no undo step behind.
  const uint32_t records = m_history.RecordCount();
  EXPECT_EQ(threePoints({40, 200}, {90, 200}, {40, 200}), nullptr);
  EXPECT_EQ(Symbols(), 4u);
  EXPECT_EQ(m_history.RecordCount(), records);
  EXPECT_EQ(m_history.OpenGroups(), 0);
}

TEST_F(ShapeTools, TheHeightWidthRectangleBuildsAParallelogramOrWithTheAngleOptionARectangle) {
  CThreePointTool tool(CThreePointTool::kHeightWidthRectangle);
  Use(tool);
  const framework::ToolState& state = GetToolState();
  DragFrom({40, 60}, {140, 60});
  Move(170, 100);
  Move(180, 120);
  // The second step has hints of its own, and rounding does not apply to plain lines.
  EXPECT_EQ(state.pressedHintId, 31712);
  EXPECT_EQ(ShapeOptionsContext().cornerOptions & 2, 2);
  Down(180, 120);
  Up(180, 120);
  ASSERT_EQ(Symbols(), 1u);
  const document::CPathShape* path = document::AsPathShape(MadeShape());
  ASSERT_NE(path, nullptr);
  ASSERT_EQ(path->GetPointCount(), 5);
  EXPECT_EQ(path->GetPoint(2), (PointL{180, 120}));
  EXPECT_EQ(path->GetPoint(3), (PointL{80, 120}));
  EXPECT_TRUE(document::IsShapeClosed(path));
  EXPECT_EQ(state.pressedHintId, 31709);
  EXPECT_EQ(ShapeOptionsContext().cornerOptions & 2, 0);
  // With the angle option on, a rectangle turned onto the first edge.
  ShapeOptionsContext().creationOptions |= 1;
  DragFrom({40, 160}, {140, 160});
  Move(120, 190);
  Move(120, 200);
  Down(120, 200);
  Up(120, 200);
  ASSERT_EQ(Symbols(), 2u);
  ASSERT_EQ(MadeShape()->ShapeType(), document::SHAPE_RECT);
  EXPECT_EQ(static_cast<const document::CRectShape*>(MadeShape())->Rect(),
            (BoundsL{40, 160, 140, 200}));
}

// --- Quarter Arc --------------------------------------------------------------------------------

TEST_F(ShapeTools, TheQuarterArcBoxAndItsSideOption) {
  EXPECT_EQ(QuarterArcBox({0, 0}, {100, 50}, false), (BoundsL{0, -50, 200, 50}));
  EXPECT_EQ(QuarterArcBox({0, 0}, {100, 50}, true), (BoundsL{-100, 0, 100, 100}));
  EXPECT_EQ(QuarterArcBox({0, 0}, {100, -50}, false), (BoundsL{-100, -100, 100, 0}));
  EXPECT_EQ(SquareDragVector({0, 0}, {100, 50}), (PointL{100, 100}));
  EXPECT_EQ(SquareDragVector({0, 0}, {100, 0}), (PointL{100, -100}));
  EXPECT_EQ(SquareDragVector({0, 0}, {0, 30}), (PointL{-30, 30}));
  EXPECT_EQ(SquareDragVector({0, 0}, {-20, -50}), (PointL{-50, -50}));

  CQuarterArcTool tool;
  Use(tool);
  DragFrom({40, 60}, {140, 110});
  ASSERT_EQ(Symbols(), 1u);
  const auto* arc = static_cast<const document::CEllipseShape*>(MadeShape());
  ASSERT_EQ(arc->ShapeType(), document::SHAPE_ELLIPSE);
  EXPECT_EQ(arc->Rect(), (BoundsL{40, 10, 240, 110}));
  EXPECT_EQ(arc->ArcKind(), document::ARC_OPEN);
  EXPECT_EQ(arc->Start(), (PointL{40, 60}));
  EXPECT_EQ(arc->End(), (PointL{140, 110}));
  ShapeOptionsContext().creationOptions |= 0x10;
  DragFrom({40, 60}, {140, 110});
  arc = static_cast<const document::CEllipseShape*>(MadeShape());
  EXPECT_EQ(arc->Rect(), (BoundsL{-60, 60, 140, 160}));
  EXPECT_EQ(arc->ArcKind(), document::ARC_OPEN_REVERSED);
  // A drag along one axis makes a line.
  DragFrom({40, 200}, {140, 200});
  EXPECT_EQ(MadeShape()->ShapeType(), document::SHAPE_LINE);
}

TEST_F(ShapeTools, AQuarterArcFromAnEndOfTheSelectedPathContinuesItAsOneUndoStep) {
  // An open path of two points, selected.
  const PointL line[2] = {{20, 100}, {60, 100}};
  CQuarterArcTool tool;
  auto* made = foundation::TryNewShared<document::CGroupSymbol>(
      foundation::TryNewShared<document::CPathShape>(0, line, 2, 0));
  ASSERT_NE(made, nullptr);
  foundation::SharedRef<document::CSymbol> held(made);
  Use(tool);
  ASSERT_EQ(ApplyOperationToOne(&tool, made, kUndoAddTextId, 1), 1);
  tool.SyncShapeEditRecord();
  const document::CShape* before = MadeShape();
  // From its last point: the quarter about (160, 100) down to (160, 150).
  DragFrom({60, 100}, {160, 150});
  ASSERT_EQ(Symbols(), 1u);
  const document::CPathShape* path = document::AsPathShape(MadeShape());
  ASSERT_NE(path, nullptr);
  ASSERT_EQ(path->GetPointCount(), 5);
  const PointL arc[5] = {{20, 100}, {60, 100}, {60, 128}, {105, 150}, {160, 150}};
  const uint8_t kinds[5] = {0, 0, 0x10, 0x10, 0};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(path->GetPoint(i), arc[i]) << i;
    EXPECT_EQ(path->GetNodeKind(i), kinds[i]) << i;
  }
  // From its first point the segment goes before it, the same quarter the other way round.
  DragFrom({20, 100}, {0, 60});
  path = document::AsPathShape(MadeShape());
  ASSERT_NE(path, nullptr);
  ASSERT_EQ(path->GetPointCount(), 8);
  EXPECT_EQ(path->GetPoint(0), (PointL{0, 60}));
  EXPECT_EQ(path->GetNodeKind(1), 0x10);
  EXPECT_EQ(path->GetNodeKind(2), 0x10);
  EXPECT_EQ(path->GetPoint(3), (PointL{20, 100}));
  EXPECT_EQ(path->GetPoint(7), (PointL{160, 150}));
  // Each continuation is one undo step that gives the path back as it was.
  ASSERT_EQ(m_history.Undo(), 1);
  ASSERT_EQ(m_history.Undo(), 1);
  const document::CSymbol* restored = document::SharedList<document::CSymbol>::GetAt(
      view.CurrentLayer()->Symbols().GetHeadPosition());
  EXPECT_EQ(document::GetShapeOfShapeSymbol(restored), before);
  EXPECT_EQ(document::AsPathShape(before)->GetPointCount(), 2);
}

TEST_F(ShapeTools, TheQuarterArcBezierFollowsTheQuarterOrGoesStraight) {
  PointL out[4];
  QuarterArcBezier({0, -100, 200, 100}, {0, 0}, {100, 100}, out);
  const PointL quarter[4] = {{0, 0}, {0, 55}, {45, 100}, {100, 100}};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(out[i], quarter[i]) << i;
  QuarterArcBezier({0, 0, 90, 0}, {0, 0}, {90, 0}, out);
  const PointL straight[4] = {{0, 0}, {30, 0}, {60, 0}, {90, 0}};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(out[i], straight[i]) << i;
}

// --- Pie ----------------------------------------------------------------------------------------

TEST_F(ShapeTools, ThePieCutsFromTheOneSelectedEllipse) {
  CPieTool pie;
  EXPECT_EQ(pie.IsAvailable(), 0);
  CBoxShapeTool ellipse(CBoxShapeTool::kEllipse);
  Use(ellipse);
  DragFrom({60, 40}, {260, 200});
  ASSERT_EQ(Symbols(), 1u);
  EXPECT_EQ(pie.IsAvailable(), 1);
  ellipse.Release();
  Use(pie);
  EXPECT_EQ(pie.Box(), (BoundsL{60, 40, 260, 200}));
  EXPECT_EQ(pie.StartAngle(), pie.EndAngle());
  // Pressed right of the centre, dragged round to straight above it: the pie of the quarter
  // from 0 to 90 degrees.
  const document::CSymbol* source = Made();
  ASSERT_NE(source, nullptr);
  Down(230, 120);
  Move(230, 60);
  Move(160, 50);
  Up(160, 50);
  // The ellipse symbol itself becomes the pie, as one undo step.
  ASSERT_EQ(Symbols(), 1u);
  ASSERT_NE(m_history.Current(), nullptr);
  EXPECT_EQ(m_history.Current()->nameId, kUndoAddTextId);
  const auto* cut = static_cast<const document::CEllipseShape*>(MadeShape());
  ASSERT_EQ(cut->ShapeType(), document::SHAPE_ELLIPSE);
  EXPECT_EQ(cut->ArcKind(), document::ARC_PIE);
  EXPECT_EQ(cut->Rect(), (BoundsL{60, 40, 260, 200}));
  EXPECT_EQ(cut->Start(), (PointL{260, 120}));
  EXPECT_EQ(cut->End(), (PointL{160, 20}));
  EXPECT_EQ(pie.StartAngle(), 900);
  EXPECT_EQ(pie.EndAngle(), 0);
  // Undo gives the whole ellipse back.
  document::SharedList<document::CSymbol>& symbols = view.CurrentLayer()->Symbols();
  EXPECT_EQ(symbols.Find(source), nullptr);
  m_history.Undo();
  ASSERT_EQ(Symbols(), 1u);
  EXPECT_NE(symbols.Find(source), nullptr);
  const auto* back = static_cast<const document::CEllipseShape*>(
      document::GetShapeOfShapeSymbol(symbols.GetAt(symbols.FindIndex(0))));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->ArcKind(), document::ARC_FULL);
  // A drag that ends at the angle it began with: the whole turn, and no pie.
  view.selection.Clear();
  view.selection.Commit();
  CPieTool whole;
  Use(ellipse);
  DragFrom({60, 40}, {260, 200});
  ellipse.Release();
  Use(whole);
  Down(200, 120);
  Move(230, 90);
  Move(250, 120);
  Up(250, 120);
  EXPECT_EQ(whole.StartAngle(), 0);
  EXPECT_EQ(whole.EndAngle(), 3600);
  EXPECT_EQ(Symbols(), 2u);
}

TEST_F(ShapeTools, IsAngleOutsideArcOnBothSidesOfTheTurn) {
  const struct {
    int16_t angle, start, end;
    bool outside;
  } cases[] = {{100, 200, 900, true},    {200, 200, 900, false},  {901, 200, 900, true},
               {3000, 3000, 300, false}, {100, 3000, 300, false}, {1000, 3000, 300, true},
               {500, 500, 500, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(IsAngleOutsideArc(c.angle, c.start, c.end), c.outside)
        << c.angle << " in " << c.start << ".." << c.end;
  }
}

// --- The picture --------------------------------------------------------------------------------

TEST_F(ShapeTools, ARectangleAnEllipseAndAPieDrawnWithTheDefaultAttributes) {
  CBoxShapeTool rectangle(CBoxShapeTool::kRectangle);
  CBoxShapeTool ellipse(CBoxShapeTool::kEllipse);
  CPieTool pie;
  Use(rectangle);
  DragFrom({20, 20}, {140, 100});
  rectangle.Release();
  Use(ellipse);
  DragFrom({170, 30}, {300, 110});
  DragFrom({60, 130}, {260, 230});
  const document::CSymbol* source = Made();
  ellipse.Release();
  Use(pie);
  Down(240, 180);
  Move(240, 150);
  Move(160, 135);
  Up(160, 135);
  pie.Release();
  // The ellipse the pie was cut from became the pie.
  ASSERT_EQ(Symbols(), 3u);
  document::SharedList<document::CSymbol>& symbols = view.CurrentLayer()->Symbols();
  EXPECT_EQ(symbols.Find(source), nullptr);
  EXPECT_EQ(testkit::CompareWithReference(PaintedDrawing(),
                                          std::string(INKSTRA_TEST_DATA) + "/tools/shapetools.png"),
            "");
}

}  // namespace
}  // namespace tools
