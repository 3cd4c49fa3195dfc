// The line, curve, freehand and polygon tools driven by the mouse on a view of a drawing: what
// the drags build, how paths close and are extended, each step's undo record, and the geometry
// of the parallel, perpendicular and polygon constructions.
#include "tools/pathtools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "buildpaths/testpaths.h"
#include "document/drawing.h"
#include "document/drawwalk.h"
#include "document/groupsymbol.h"
#include "document/lineshape.h"
#include "document/page.h"
#include "document/pathshape.h"
#include "document/polygonshape.h"
#include "document/rectshape.h"
#include "document/undohistory.h"
#include "document/viewrecord.h"
#include "framework/statusline.h"
#include "framework/tests/viewfixture.h"
#include "graphics/marklist.h"
#include "graphics/tests/enginesession.h"
#include "graphics/windowcontext.h"
#include "platform/module.h"
#include "platform/testkit/testkit.h"
#include "tools/creationstep.h"
#include "tools/lineadjust.h"
#include "tools/polygontool.h"
#include "tools/shapeedit.h"
#include "tools/tests/creationviewfixture.h"

namespace tools {
namespace {

using framework::GetDragState;
using framework::GetToolState;
using geometry::PointL;

// Drives the drawing tools with scripted mouse and key input on a fixture view and checks the
// shapes, node kinds, hints and undo records that result. The tests of the pure constructions come
// first and need no view. A fixture test hands a tool to Use, drags, and then reads the finished
// shape through MadeShape or MadePath, or a path still being built through the tool's Record.
// Hints, drag state and creation options are reached through global accessors, so a test may set
// them beside the tool.
class PathTools : public testing::CreationViewTest {
 protected:
  // The undo depth is set once the base fixture is up. A hundred levels is far more than the tests
  // go back, so no step they want to undo has been dropped.
  void SetUp() override {
    CreationViewTest::SetUp();
    m_history.SetUndoLevels(100);
  }
  // Hides the base fixture's version, so the drags of these tests end with the wait. A test that
  // calls Down, Move and Up itself has to wait by itself where a second press follows.
  void DragFrom(PointL a, PointL b) {
    CreationViewTest::DragFrom(a, b);
    // Far enough apart in time that no two releases pair as a double click.
    Wait(GetDoubleClickTime() + 10);
  }
  void Click(PointL p) {
    Down(p.x, p.y);
    Up(p.x, p.y);
    Wait(GetDoubleClickTime() + 10);
  }
  const document::CPathShape* MadePath() { return document::AsPathShape(MadeShape()); }
  // An open path symbol, added and selected, whose end points the tools may continue.
  void AddOpenPath(CCreationTool& tool, std::initializer_list<PointL> points) {
    std::vector<PointL> p(points);
    auto* made = foundation::TryNewShared<document::CGroupSymbol>(
        foundation::TryNewShared<document::CPathShape>(0, p.data(), int32_t(p.size()), 0));
    // A failed ASSERT leaves only this helper, and the calling test runs on; the test's own checks
    // on the symbol count or the path then report the trouble.
    ASSERT_NE(made, nullptr);
    // Holds a reference of its own while the operation puts the symbol into the drawing, and gives
    // it up when the helper returns.
    foundation::SharedRef<document::CSymbol> held(made);
    ASSERT_EQ(ApplyOperationToOne(&tool, made, kUndoAddTextId, 1), 1);
    // Brings the shape edit record up to date with the new selection. The record then has one
    // entry for the path, and that entry is what lets a later drag continue from one of its ends.
    tool.SyncShapeEditRecord();
  }
  // Unlike AddOpenPath this leaves the shape edit record as it is. Its callers attach the parallel
  // or perpendicular tool afterwards, and the symbol added here serves that tool as its reference.
  void AddSymbol(CCreationTool& tool, document::CShape* shape) {
    auto* made = foundation::TryNewShared<document::CGroupSymbol>(shape);
    ASSERT_NE(made, nullptr);
    foundation::SharedRef<document::CSymbol> held(made);
    ASSERT_EQ(ApplyOperationToOne(&tool, made, kUndoAddTextId, 1), 1);
  }
};

// --- Geometry ------------------------------------------------------------------------------------

TEST(PathToolGeometry, ThePolygonCentreLiesOffTheDraggedSide) {
  // The centre lies off the middle of the side by half its length divided by tan(180 / sides). For
  // a side of 1000 and six sides that is 500 / 0.577 = 866, for four sides 500. The last argument
  // picks the side of the line, and a side without length gives back its own point.
  const struct {
    PointL p, q;
    uint16_t sides;
    int16_t side;
    PointL centre;
  } cases[] = {
      {{0, 0}, {1000, 0}, 6, 0, {500, 866}}, {{0, 0}, {1000, 0}, 6, 1, {500, -866}},
      {{0, 0}, {1000, 0}, 4, 0, {500, 500}}, {{0, 0}, {0, 1000}, 4, 0, {-500, 500}},
      {{70, 70}, {70, 70}, 6, 0, {70, 70}},
  };
  for (const auto& c : cases) {
    const PointL got = PolygonCentreFromSide(c.p, c.q, c.sides, c.side);
    EXPECT_NEAR(got.x, c.centre.x, 1) << c.q.x << "," << c.q.y << " " << c.sides;
    EXPECT_NEAR(got.y, c.centre.y, 1) << c.q.x << "," << c.q.y << " " << c.sides;
  }
}

TEST(PathToolGeometry, TheStarRatioIsTheInnerPointsShareOfTheRadius) {
  // Only distances from the first point count, not directions: (0, -45) against a corner at (100,
  // 0) gives 45. When corner and centre coincide there is no radius to divide by, and the ratio is
  // 0 wherever the third point lies.
  const struct {
    PointL c, p, r;
    uint16_t ratio;
  } cases[] = {
      {{0, 0}, {100, 0}, {0, 0}, 0},      // on the centre
      {{0, 0}, {100, 0}, {0, 100}, 100},  // on the corner circle
      {{0, 0}, {100, 0}, {0, -45}, 45},
      {{0, 0}, {200, 0}, {1, 0}, 1},  // half a percent rounds away from zero
      {{5, 5}, {5, 5}, {50, 50}, 0},  // no radius
  };
  for (const auto& c : cases) EXPECT_EQ(StarRatio(c.c, c.p, c.r), c.ratio) << c.r.x << "," << c.r.y;
}

TEST(PathToolGeometry, AContinuedSegmentRunsAlongAgainstOrAcrossTheLastOne) {
  // The result keeps the pointer's whole distance from the end, not its projection. From (100, 0)
  // to (190, 10) is 90.55, rounded to 91, so x becomes 191. At 45 degrees the distance is 141.42,
  // hence 100 + 141 = 241.
  const struct {
    PointL start, end, pointer, result;
  } cases[] = {
      {{100, 100}, {100, 100}, {180, 140}, {100, 100}},  // a last segment of length 0
      {{0, 0}, {100, 0}, {190, 10}, {191, 0}},           // on along it, the length rounded
      {{0, 0}, {100, 0}, {20, 5}, {20, 0}},              // back against it
      {{0, 0}, {100, 0}, {105, 60}, {100, 60}},          // across it
      // At 45 degrees between against (v) and across: v comes first.
      {{200, 0}, {100, 0}, {200, 100}, {241, 0}},
      // Between across (-v.y, v.x) and along (-v): -v comes first.
      {{0, 0}, {100, 0}, {200, 100}, {241, 0}},
  };
  for (const auto& c : cases) {
    PointL p = c.pointer;
    // The point is changed in place, so the loop works on a copy and the table's pointer is still
    // there for the failure message.
    ConstrainToReference(c.start, c.end, p);
    EXPECT_EQ(p, c.result) << c.pointer.x << "," << c.pointer.y;
  }
}

TEST(PathToolGeometry, FeetOffsetsAndCornersOfTheReference) {
  // A vertical line has no finite slope, so a reserved value stands for it, and code that uses a
  // slope must test for that value before calculating with it.
  EXPECT_EQ(Slope({5, 0}, {5, 90}), kSlopeVertical);
  EXPECT_DOUBLE_EQ(Slope({0, 0}, {10, 5}), 0.5);
  // A vertical line: the foot keeps its x.
  EXPECT_EQ(FootOfPerpendicular({100, 20}, {100, 200}, {160, 80}), (PointL{100, 80}));
  EXPECT_EQ(FootOfPerpendicular({0, 10}, {100, 10}, {50, 60}), (PointL{50, 10}));
  // The foot on the diagonal y = x is the mean of the two coordinates: (100 + 0) / 2 = 50 on both
  // axes.
  EXPECT_EQ(FootOfPerpendicular({0, 0}, {100, 100}, {100, 0}), (PointL{50, 50}));
  // Negative halves round away from zero: the foot of (-1, 0) on y = x is (-0.5, -0.5).
  EXPECT_EQ(FootOfPerpendicular({0, 0}, {100, 100}, {-1, 0}), (PointL{-1, -1}));
  // The offset runs from the foot to the pointer: the foot of (60, 40) on the line y = 100 is (60,
  // 100), so the offset is 40 - 100 = -60 down the y axis. A pointer on the line gives no offset.
  EXPECT_EQ(PerpendicularOffset({0, 100}, {200, 100}, {60, 40}), (PointL{0, -60}));
  EXPECT_EQ(PerpendicularOffset({0, 0}, {100, 100}, {100, 0}), (PointL{50, -50}));
  EXPECT_EQ(PerpendicularOffset({0, 0}, {100, 100}, {0, 100}), (PointL{-50, 50}));
  EXPECT_EQ(PerpendicularOffset({0, 0}, {100, 0}, {30, 0}), (PointL{0, 0}));
  PointL a, b;
  // The first result is the corner nearest the pointer and the second completes the nearest edge.
  // From (90, 60) the corner (100, 50) is 14 away, (100, 0) is 61 and (0, 50) is 91, so the right
  // edge is chosen.
  NearestCorners(geometry::kIdentityMatrix, {0, 0, 100, 50}, {90, 60}, a, b);
  EXPECT_EQ(a, (PointL{100, 50}));
  EXPECT_EQ(b, (PointL{100, 0}));
}

TEST(PathToolGeometry, CoordinatesAtTheLimitsStayBounded) {
  const int32_t big = geometry::kMaxCoord, small = geometry::kMinCoord;
  PointL p = {small, small};
  ConstrainToReference({big, big}, {small, big}, p);
  EXPECT_EQ(p.x, small);
  // The pointer is about 45 degrees off the reference, and its distance is about 1.4 times the
  // coordinate limit. A sum that overflowed would wrap round below the lowest coordinate, and the
  // check rules that out.
  PointL q = {big, small};
  ConstrainToReference({0, 0}, {1, 0}, q);
  EXPECT_GE(q.x, small);
  const PointL foot = FootOfPerpendicular({small, small}, {big, big}, {big, small});
  // The exact foot is the mean of the highest and lowest coordinate, which is close to zero. The
  // tolerance leaves room for rounding at this size.
  EXPECT_NEAR(double(foot.x), 0.0, 2.0);
  EXPECT_EQ(PerpendicularOffset({small, 0}, {big, 0}, {0, big}), (PointL{0, big}));
  EXPECT_EQ(PolygonCentreFromSide({small, small}, {small, small}, 5, 0), (PointL{small, small}));
}

// --- Line
// ------------------------------------------------------------------------------------------

TEST_F(PathTools, ALineFromTheCentreRunsFromTheMirroredPointUnderOneUndoStep) {
  CLineTool line;
  Use(line);
  EXPECT_EQ(framework::GetStatusLine().ModeId(), MODE_LINE);
  DragFrom({100, 100}, {150, 120});
  ASSERT_EQ(Symbols(), 1u);
  auto* made = static_cast<const document::CLineShape*>(MadeShape());
  // The cast above is unchecked, so the type is asserted before any member that belongs to lines
  // alone is read.
  ASSERT_EQ(made->ShapeType(), document::SHAPE_LINE);
  EXPECT_EQ(made->Start(), (PointL{100, 100}));
  EXPECT_EQ(made->End(), (PointL{150, 120}));
  // Replaces the two-bit field under 0xC0 and leaves the other options alone. With 0x40 the press
  // is the middle of the line: the start is the release mirrored through it, 200 - 150 = 50 and
  // 200 - 120 = 80.
  ShapeOptionsContext().creationOptions =
      static_cast<uint16_t>((ShapeOptionsContext().creationOptions & ~0xC0) | 0x40);
  DragFrom({100, 100}, {150, 120});
  ASSERT_EQ(Symbols(), 2u);
  made = static_cast<const document::CLineShape*>(MadeShape());
  EXPECT_EQ(made->Start(), (PointL{50, 80}));
  EXPECT_EQ(made->End(), (PointL{150, 120}));
  ASSERT_NE(m_history.Current(), nullptr);
  EXPECT_EQ(m_history.Current()->nameId, 24576);
  // One undo takes back the second line alone; the first has a step of its own.
  ASSERT_EQ(m_history.Undo(), 1);
  EXPECT_EQ(Symbols(), 1u);
}

TEST_F(PathTools, ALineFromAnEndOfTheSelectedOpenPathExtendsIt) {
  CLineTool line;
  Use(line);
  AddOpenPath(line, {{40, 100}, {100, 100}});
  DragFrom({100, 100}, {160, 60});
  ASSERT_EQ(Symbols(), 1u);
  const document::CPathShape* path = MadePath();
  ASSERT_NE(path, nullptr);
  ASSERT_EQ(path->GetPointCount(), 3);
  EXPECT_EQ(path->GetPoint(2), (PointL{160, 60}));
  // The first drag began at the path's last point, and its new point went to the end. This one
  // begins at the first point, so the new point goes in front and the former ones move up by one
  // index.
  DragFrom({40, 100}, {40, 40});
  path = MadePath();
  ASSERT_EQ(path->GetPointCount(), 4);
  EXPECT_EQ(path->GetPoint(0), (PointL{40, 40}));
  EXPECT_EQ(path->GetPoint(3), (PointL{160, 60}));
}

TEST_F(PathTools, AnotherActiveDrawingLeavesNoEntryOfTheOldSelectionToContinue) {
  CLineTool line;
  Use(line);
  AddOpenPath(line, {{40, 100}, {100, 100}});
  ASSERT_EQ(ActiveShapeEditRecord().entries.size(), 1u);
  // The view's selection is another drawing's now; only the active view's context tells.
  view.selection.Clear();
  document::ActiveViewContext().NotifyChange(nullptr);
  EXPECT_TRUE(ActiveShapeEditRecord().entries.empty());
  // The drag starts exactly on the old path's end, the place where an entry left behind would make
  // it continue that path.
  DragFrom({100, 100}, {160, 60});
  EXPECT_EQ(Symbols(), 2u) << "a new line, not the old path extended";
}

// --- Parallel and perpendicular -----------------------------------------------------------------

TEST_F(PathTools, AParallelLineToAHorizontalEdgeRunsAtThePointersHeight) {
  CLineTool line;
  CAdjustedLineTool parallel(CAdjustedLineTool::kParallel);
  // The tool that takes over when the selection offers no edge to be parallel to, as the end of
  // this test shows.
  parallel.SetFallbackTool(&line);
  Use(line);
  AddSymbol(line,
            foundation::TryNewShared<document::CLineShape>(PointL{40, 150}, PointL{200, 150}));
  Use(parallel);
  EXPECT_EQ(view.SelectedTool(), &parallel);
  ASSERT_TRUE(parallel.HasReference());
  DragFrom({90, 70}, {110, 60});
  ASSERT_EQ(Symbols(), 2u);
  const auto* made = static_cast<const document::CLineShape*>(MadeShape());
  ASSERT_EQ(made->ShapeType(), document::SHAPE_LINE);
  // The line copies the reference's extent from 40 to 200 and is moved by the release height, 60 -
  // 150 = -90. The height of the press, 70, leaves no trace.
  EXPECT_EQ(made->Start(), (PointL{40, 60}));
  EXPECT_EQ(made->End(), (PointL{200, 60}));
  // Nothing selected: attaching gives way to the Line tool.
  parallel.Release();
  view.selection.Clear();
  view.selection.Commit();
  // A neutral tool goes in between, so that the parallel tool is attached afresh and has to look
  // for its reference while nothing is selected.
  framework::CToolBase idle;
  view.SetTool(&idle, 0);
  view.SetTool(&parallel, 0);
  EXPECT_EQ(view.SelectedTool(), &line);
}

TEST_F(PathTools, APerpendicularLineStartsAtTheFootOnTheReference) {
  CAdjustedLineTool perpendicular(CAdjustedLineTool::kPerpendicular);
  CLineTool line;
  Use(line);
  AddSymbol(line,
            foundation::TryNewShared<document::CLineShape>(PointL{100, 20}, PointL{100, 200}));
  Use(perpendicular);
  DragFrom({140, 90}, {160, 80});
  const auto* made = static_cast<const document::CLineShape*>(MadeShape());
  ASSERT_EQ(made->ShapeType(), document::SHAPE_LINE);
  // The release at (160, 80) is the far end, and its foot on the line x = 100 is (100, 80). The
  // point of the press plays no part in either end.
  EXPECT_EQ(made->Start(), (PointL{100, 80}));
  EXPECT_EQ(made->End(), (PointL{160, 80}));
  // A rectangle refers by its edge nearest the pointer: the right edge here.
  perpendicular.Release();
  Use(line);
  AddSymbol(line,
            foundation::TryNewShared<document::CRectShape>(geometry::BoundsL{20, 20, 60, 200}, 0));
  Use(perpendicular);
  DragFrom({200, 90}, {220, 100});
  made = static_cast<const document::CLineShape*>(MadeShape());
  ASSERT_EQ(made->ShapeType(), document::SHAPE_LINE);
  // The rectangle's right edge lies at x 60, so the foot of the release at (220, 100) is (60,
  // 100).
  EXPECT_EQ(made->Start(), (PointL{60, 100}));
  EXPECT_EQ(made->End(), (PointL{220, 100}));
}

// --- Jointed line and irregular polygon ----------------------------------------------------------

TEST_F(PathTools, AJointedLineReleasedOnItsFirstPointCloses) {
  CJointedLineTool jointed(false);
  Use(jointed);
  DragFrom({40, 40}, {200, 40});
  DragFrom({200, 40}, {120, 180});
  // Two segments are down but the shape is still in progress, so the drawing has no symbol yet.
  EXPECT_EQ(Symbols(), 0u);
  // The release misses the first point by one unit on each axis. That is near enough to close, and
  // the path ends on the first point itself, (40, 40), which is stored again as the fourth point.
  DragFrom({120, 180}, {41, 41});
  ASSERT_EQ(Symbols(), 1u);
  const document::CPathShape* path = MadePath();
  ASSERT_NE(path, nullptr);
  ASSERT_EQ(path->GetPointCount(), 4);
  EXPECT_EQ(path->GetPoint(3), (PointL{40, 40}));
  EXPECT_TRUE(path->HasClosedMark());
  EXPECT_EQ(GetDragState().shapeInProgress, 0);
}

TEST_F(PathTools, AnIrregularPolygonIsAlwaysClosedAndAClickFinishesIt) {
  CJointedLineTool polygon(true);
  Use(polygon);
  EXPECT_EQ(framework::GetStatusLine().ModeId(), MODE_IRREGULAR_POLYGON);
  DragFrom({40, 40}, {200, 40});
  DragFrom({200, 40}, {200, 180});
  DragFrom({200, 180}, {60, 160});
  // A click on the last corner adds no corner. It ends the shape, and the tool closes it by
  // repeating the first point, so four corners make five points.
  Click({60, 160});
  ASSERT_EQ(Symbols(), 1u);
  const document::CPathShape* path = MadePath();
  ASSERT_NE(path, nullptr);
  const PointL corners[5] = {{40, 40}, {200, 40}, {200, 180}, {60, 160}, {40, 40}};
  ASSERT_EQ(path->GetPointCount(), 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(path->GetPoint(i), corners[i]) << i;
  EXPECT_TRUE(path->HasClosedMark());
}

// --- Step undo
// -------------------------------------------------------------------------------------

TEST_F(PathTools, EachStepOfAShapeInProgressUndoesAloneUnderItsText) {
  CBezierTool bezier;
  CSplineTool curve(CSplineTool::kCurvedLine);
  CSplineTool spline(CSplineTool::kBSpline);
  CJointedLineTool polygon(true);
  CJointedLineTool jointed(false);
  const struct {
    CCreationTool* tool;
    uint16_t text;
  } rows[] = {
      {&bezier, 24884}, {&curve, 24888}, {&spline, 24886}, {&polygon, 24890}, {&jointed, 24892}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    Use(*row.tool);
    DragFrom({40, 40}, {120, 40});
    DragFrom({120, 40}, {160, 120});
    Key(VK_SHIFT, true);  // the Bezier's straight step
    DragFrom({160, 120}, {60, 200});
    Key(VK_SHIFT, false);
    ASSERT_NE(m_history.Current(), nullptr);
    EXPECT_EQ(m_history.Current()->nameId, row.text);
    const document::CPathShape* path = row.tool->Record()->path;
    ASSERT_NE(path, nullptr);
    const int32_t full = path->GetPointCount();
    // The last step goes: the path as after the second drag.
    ASSERT_EQ(m_history.Undo(), 1);
    EXPECT_EQ(GetDragState().shapeInProgress, 1);
    // The path is fetched from the record again after each undo or redo, as the step may have put
    // another path object there.
    path = row.tool->Record()->path;
    ASSERT_NE(path, nullptr);
    EXPECT_LT(path->GetPointCount(), full);
    const int32_t afterSecond = path->GetPointCount();
    ASSERT_EQ(m_history.Redo(), 1);
    EXPECT_EQ(row.tool->Record()->path->GetPointCount(), full);
    // Two undos follow the redo: the first takes back the redone third step, the second takes back
    // the second step, and only the first drag is left.
    ASSERT_EQ(m_history.Undo(), 1);
    ASSERT_EQ(m_history.Undo(), 1);
    EXPECT_LT(row.tool->Record()->path->GetPointCount(), afterSecond);
    // Escape ends the shape and keeps what can stand as one. The count after the loop depends on
    // this: five rows, less the polygon with too few points, give four symbols.
    Key(VK_ESCAPE, true);
    Key(VK_ESCAPE, false);
    EXPECT_EQ(GetDragState().shapeInProgress, 0);
    row.tool->Release();
  }
  // What is left of each is a line; of the polygon, two points make none.
  EXPECT_EQ(Symbols(), 4u);
}

// --- Bezier
// ------------------------------------------------------------------------------------------

TEST_F(PathTools, ABezierOfClicksIsStraightAndAPulledHandleMirrorsThroughItsAnchor) {
  CBezierTool bezier;
  Use(bezier);
  DragFrom({40, 40}, {120, 40});
  Click({200, 60});
  Click({200, 180});
  Key(VK_ESCAPE, true);
  Key(VK_ESCAPE, false);
  ASSERT_EQ(Symbols(), 1u);
  const document::CPathShape* path = MadePath();
  ASSERT_NE(path, nullptr);
  ASSERT_EQ(path->GetPointCount(), 4);
  // The mask drops the top bit of the node kind, so only the kind itself is compared; 0 is a
  // straight segment.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(path->GetNodeKind(i) & 0x7F, 0) << i;
  EXPECT_EQ(path->GetPoint(3), (PointL{200, 180}));
  // A drag after the placed anchor pulls its handle out: the control before the anchor is
  // the handle mirrored through it, and the next segment starts with the handle itself.
  DragFrom({40, 200}, {120, 200});
  DragFrom({120, 200}, {160, 160});
  const document::CPathShape* building = bezier.Record()->path;
  ASSERT_NE(building, nullptr);
  ASSERT_EQ(building->GetPointCount(), 4);
  EXPECT_EQ(building->GetPoint(3), (PointL{120, 200}));
  // The control is the handle mirrored through the anchor: 2 * 120 - 160 = 80 and 2 * 200 - 160 =
  // 240.
  EXPECT_EQ(building->GetPoint(2), (PointL{80, 240}));
  EXPECT_EQ(building->GetNodeKind(1), 16);
  EXPECT_EQ(building->GetNodeKind(2), 16);
  EXPECT_TRUE(bezier.PullingHandle());
  // This press sets a new anchor and pulls its handle in the same drag. A curved segment adds two
  // controls and an anchor, so four points become seven; the new control is (240, 120) mirrored
  // against (260, 100), which is (220, 140).
  DragFrom({240, 120}, {260, 100});
  building = bezier.Record()->path;
  ASSERT_EQ(building->GetPointCount(), 7);
  EXPECT_EQ(building->GetPoint(4), (PointL{160, 160}));
  EXPECT_EQ(building->GetPoint(6), (PointL{240, 120}));
  EXPECT_EQ(building->GetPoint(5), (PointL{220, 140}));
  Key(VK_ESCAPE, true);
  Key(VK_ESCAPE, false);
  ASSERT_EQ(Symbols(), 2u);
  EXPECT_EQ(MadePath()->GetPointCount(), 7);
}

// Shift pressed or let go in the middle of a Bezier drag takes the drag's step again the other
// way: the path is the one that Shift held (or not) from the press would have drawn, also for a
// half-pulled handle, and the hints are Jointed Line's while Shift turns the step straight.
TEST_F(PathTools, ShiftInTheMiddleOfABezierDragDrawsWhatShiftFromThePressWould) {
  // Shift: 0 none, 1 held from the press, 2 pressed in the drag, 3 held from the press and
  // let go in the drag.
  struct Step {
    PointL a, b;
    int shift;
  };
  using Steps = std::vector<Step>;
  // The outcome of one run with the vertical shift taken out again, so that two runs drawn at
  // different heights can be compared point by point.
  struct Made {
    std::vector<PointL> points;
    std::vector<int> kinds;
  };
  CBezierTool bezier;
  Use(bezier);
  int d = 0;
  std::vector<uint16_t> modes;
  // Each run lies above or below the one before (which stays selected), away from its ends.
  const auto run = [&](const Steps& steps) {
    for (const Step& step : steps) {
      const PointL mid = {(step.a.x + step.b.x) / 2, (step.a.y + step.b.y) / 2 + d};
      if (step.shift == 1 || step.shift == 3) Key(VK_SHIFT, true);
      Down(step.a.x, step.a.y + d);
      // The move to the middle gets the drag under way before Shift changes, so the change has to
      // redo a step that was already drawn and not merely set how it begins.
      Move(mid.x, mid.y);
      if (step.shift == 2) Key(VK_SHIFT, true);
      if (step.shift == 3) Key(VK_SHIFT, false);
      // Only steps that change Shift during the drag note the mode. Runs with Shift steady from
      // the press add nothing, and each row therefore expects exactly one entry.
      if (step.shift >= 2) modes.push_back(framework::GetStatusLine().ModeId());
      Move(step.b.x, step.b.y + d);
      Up(step.b.x, step.b.y + d);
      if (step.shift == 1 || step.shift == 2) Key(VK_SHIFT, false);
      Wait(GetDoubleClickTime() + 10);
    }
    Key(VK_ESCAPE, true);
    Key(VK_ESCAPE, false);
    Made made;
    if (const document::CPathShape* path = MadePath()) {
      for (int32_t i = 0; i < path->GetPointCount(); ++i) {
        made.points.push_back({path->GetPoint(i).x, path->GetPoint(i).y - d});
        made.kinds.push_back(path->GetNodeKind(i));
      }
    }
    // The shift alternates between 0 and 120, so consecutive runs never share a height.
    d = 120 - d;
    return made;
  };
  // The steps go at multiples of 45 degrees, where Shift's angle steps change nothing.
  const Step first = {{40, 40}, {120, 40}, 0};
  // Each row holds two scripts that should draw the same path: one changes Shift within the last
  // drag, the other has it in its final state from the press on.
  const struct {
    const char* what;
    Steps changed, pressed;
    uint16_t mode;
  } rows[] = {
      {"a handle pulled from the placed anchor turns straight",
       {first, {{120, 40}, {160, 80}, 2}},
       {first, {{120, 40}, {160, 80}, 1}},
       MODE_JOINTED_LINE},
      {"a new anchor pulling its handle turns straight",
       {first, {{120, 40}, {160, 80}, 0}, {{240, 40}, {280, 80}, 2}},
       {first, {{120, 40}, {160, 80}, 0}, {{240, 40}, {280, 80}, 1}},
       MODE_JOINTED_LINE},
      {"a straight step turns back into a pulled handle",
       {first, {{120, 40}, {160, 80}, 0}, {{240, 40}, {280, 80}, 3}},
       {first, {{120, 40}, {160, 80}, 0}, {{240, 40}, {280, 80}, 0}},
       MODE_BEZIER},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    modes.clear();
    const Made changed = run(row.changed);
    const Made pressed = run(row.pressed);
    // Two empty results would also be equal, so the path must first be shown to have been built.
    ASSERT_GE(changed.points.size(), 3u);
    EXPECT_EQ(changed.kinds, pressed.kinds);
    EXPECT_TRUE(changed.points == pressed.points);
    EXPECT_EQ(modes, std::vector<uint16_t>{row.mode});
  }
  bezier.Release();
}

// --- Curved line and B-spline --------------------------------------------------------------------

TEST_F(PathTools, CurvedLinesAndSplinesAddNodesOfTheirKindAndStraightOnesWithShift) {
  const struct {
    CSplineTool::Kind kind;
    uint16_t mode;
    uint8_t node;
  } rows[] = {{CSplineTool::kCurvedLine, MODE_CURVED_LINE, 3},
              {CSplineTool::kBSpline, MODE_BSPLINE, 32}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.mode);
    CSplineTool tool(row.kind);
    Use(tool);
    EXPECT_EQ(framework::GetStatusLine().ModeId(), row.mode);
    DragFrom({40, 40}, {120, 60});
    DragFrom({120, 60}, {200, 40});
    // Shift is held for the whole of the third drag, so node 3, which ends that segment, is
    // straight while node 1 keeps the tool's own kind.
    Key(VK_SHIFT, true);
    DragFrom({200, 40}, {200, 160});
    Key(VK_SHIFT, false);
    // Released on the first point: closed.
    DragFrom({200, 160}, {40, 40});
    const document::CPathShape* path = MadePath();
    ASSERT_NE(path, nullptr);
    // These tools store one node for each segment and no separate controls: the start, three
    // further points and the closing point make five.
    ASSERT_EQ(path->GetPointCount(), 5);
    EXPECT_EQ(path->GetNodeKind(1), row.node);
    EXPECT_EQ(path->GetNodeKind(3), 0);
    EXPECT_TRUE(path->HasClosedMark());
    tool.Release();
  }
}

// Shift pressed in the middle of a Curved Line or B-Spline drag makes that segment straight,
// with Jointed Line's hints while it is held; let go again, the segment is the tool's own.
TEST_F(PathTools, ShiftInTheMiddleOfASplineDragTurnsTheSegmentStraightAndBack) {
  const struct {
    CSplineTool::Kind kind;
    uint16_t mode;
    uint8_t node;
  } rows[] = {{CSplineTool::kCurvedLine, MODE_CURVED_LINE, 3},
              {CSplineTool::kBSpline, MODE_BSPLINE, 32}};
  // Each row's path lies away from the ends of the one before, which stays selected.
  int d = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.mode);
    CSplineTool tool(row.kind);
    Use(tool);
    DragFrom({40, d + 40}, {120, d + 60});
    Down(120, d + 60);
    Move(160, d + 50);
    // Remembered before Shift goes down, so the check further on can show that the very same hint
    // returns.
    const uint16_t pressedHint = GetToolState().pressedHintId;
    Key(VK_SHIFT, true);
    // The mode and the hint change with the key itself, before the pointer moves again.
    EXPECT_EQ(framework::GetStatusLine().ModeId(), MODE_JOINTED_LINE);
    EXPECT_EQ(GetToolState().pressedHintId, 31668);
    Move(200, d + 40);
    Up(200, d + 40);
    // The next segment is pressed while Shift is still down, which covers the opposite change: it
    // starts straight and takes the tool's own kind when the key comes up.
    Down(200, d + 40);
    Move(220, d + 100);
    Key(VK_SHIFT, false);
    EXPECT_EQ(framework::GetStatusLine().ModeId(), row.mode);
    EXPECT_EQ(GetToolState().pressedHintId, pressedHint);
    Move(240, d + 160);
    Up(240, d + 160);
    Key(VK_ESCAPE, true);
    Key(VK_ESCAPE, false);
    const document::CPathShape* path = MadePath();
    ASSERT_NE(path, nullptr);
    ASSERT_EQ(path->GetPointCount(), 4);
    EXPECT_EQ(path->GetPoint(2), (PointL{200, d + 40}));
    EXPECT_EQ(path->GetNodeKind(2) & 0x7F, 0) << "straight from Shift on";
    EXPECT_EQ(path->GetNodeKind(3) & 0x7F, row.node) << "the tool's own after Shift went up";
    tool.Release();
    d += 30;
  }
}

// --- Parabola
// --------------------------------------------------------------------------------------

TEST_F(PathTools, AParabolaTakesItsEndsThenItsMiddle) {
  CParabolaTool parabola;
  Use(parabola);
  // The drag fixes only the two ends. Nothing enters the drawing until the middle has been placed.
  DragFrom({40, 160}, {200, 160});
  EXPECT_EQ(Symbols(), 0u);
  EXPECT_EQ(GetToolState().pressedHintId, 31661);
  // The pointer pulls the middle without a button; the click ends it.
  Move(150, 60);
  Move(120, 50);
  EXPECT_TRUE(parabola.Pulling());
  EXPECT_EQ(GetToolState().pressedHintId, 31664);
  // There is no matching press: the tool is following the pointer with the button up, and this
  // release ends the step. The release point becomes the middle node exactly.
  Up(120, 50);
  ASSERT_EQ(Symbols(), 1u);
  const document::CPathShape* path = MadePath();
  ASSERT_NE(path, nullptr);
  ASSERT_EQ(path->GetPointCount(), 3);
  EXPECT_EQ(path->GetPoint(1), (PointL{120, 50}));
  EXPECT_EQ(path->GetNodeKind(1), 3);
}

// --- Freehand
// ----------------------------------------------------------------------------------------

TEST_F(PathTools, AFreehandStrokeEndingOnItsStartClosesAndOnePointBuildsNothing) {
  CFreehandTool freehand;
  Use(freehand);
  Down(60, 120);
  // Steps of 10 degrees round a circle of radius 60 about (120, 120). Both the first and the last
  // step fall on the press point (60, 120), and the release one unit off it still closes the
  // stroke.
  for (int i = 0; i <= 36; ++i) {
    const double a = i * 3.14159265 / 18;
    Move(int(120 - 60 * std::cos(a)), int(120 - 60 * std::sin(a)));
  }
  Move(61, 121);
  Up(61, 121);
  ASSERT_EQ(Symbols(), 1u);
  const document::CPathShape* path = MadePath();
  ASSERT_NE(path, nullptr);
  EXPECT_GE(path->GetPointCount(), 4);
  EXPECT_TRUE(path->HasClosedMark());
  EXPECT_EQ(path->GetPoint(0), path->GetPoint(path->GetPointCount() - 1));
  Wait(GetDoubleClickTime() + 10);
  // Held without moving: a drag of one point.
  Down(250, 50);
  // Holding the button this long turns the press into a drag without a move. The stroke then has a
  // single point, and the symbol count has to stay at 1.
  Wait(GetDoubleClickTime());
  Up(250, 50);
  EXPECT_EQ(Symbols(), 1u);
}

TEST_F(PathTools, AFreehandStrokeFromTheFirstPointOfTheSelectedPathExtendsItReversed) {
  CFreehandTool freehand;
  Use(freehand);
  AddOpenPath(freehand, {{100, 100}, {200, 100}});
  Down(100, 100);
  // Runs away from the path's first point to the left, dropping one unit for every three. At x 20
  // the integer division gives y 126, next to the release at 127.
  for (int x = 95; x >= 20; x -= 5) Move(x, 100 + (100 - x) / 3);
  Up(20, 127);
  ASSERT_EQ(Symbols(), 1u);
  const document::CPathShape* path = MadePath();
  ASSERT_NE(path, nullptr);
  // One cubic piece takes four points, the last of them shared with the path's old start, and the
  // old end makes a fifth. A longer stroke may be fitted with more pieces.
  ASSERT_GE(path->GetPointCount(), 5);
  // The stroke now comes first, ending on the path's former first point.
  EXPECT_EQ(path->GetPoint(0), (PointL{20, 127}));
  EXPECT_EQ(path->GetPoint(path->GetPointCount() - 1), (PointL{200, 100}));
  EXPECT_EQ(path->GetPoint(path->GetPointCount() - 2), (PointL{100, 100}));
  EXPECT_EQ(path->GetNodeKind(1), 16);
  // The extension is a single step: one undo gives back the path of two points, which is read from
  // the layer's first symbol this time.
  ASSERT_EQ(m_history.Undo(), 1);
  EXPECT_EQ(document::AsPathShape(
                document::GetShapeOfShapeSymbol(document::SharedList<document::CSymbol>::GetAt(
                    view.CurrentLayer()->Symbols().GetHeadPosition())))
                ->GetPointCount(),
            2);
}

// Shift in the middle of a stroke draws a straight segment, as the Jointed Line does, from
// where it went down to where it came up; the stroke goes on freehand afterwards.
TEST_F(PathTools, ShiftInAFreehandStrokeDrawsAStraightSegmentThatStaysStraight) {
  CFreehandTool freehand;
  Use(freehand);
  Down(40, 100);
  // The points swing four units to either side of the line, so the freehand part cannot pass for a
  // straight one. The move to (100, 100) then fixes where the straight segment is to start.
  for (int x = 45; x <= 100; x += 5) Move(x, 100 + (x % 10 ? 4 : -4));
  Move(100, 100);
  // Set by hand to give the checks a known start: the hint must turn into 31668 while Shift is
  // down and come back as 31698 when it is let go.
  GetToolState().currentHintId = 31697;
  Key(VK_SHIFT, true);
  EXPECT_TRUE(freehand.DrawsStraight());
  EXPECT_EQ(framework::GetStatusLine().ModeId(), MODE_JOINTED_LINE);
  EXPECT_EQ(GetToolState().currentHintId, 31668) << "the hint follows to Jointed Line's";
  Move(150, 130);
  Move(130, 190);
  Move(220, 160);
  // Taken before the key comes up. Three moves were made with Shift down, but only the last
  // position counts, and letting go must not add a point either.
  const size_t points = freehand.Stroke().size();
  Key(VK_SHIFT, false);
  EXPECT_FALSE(freehand.DrawsStraight());
  EXPECT_EQ(framework::GetStatusLine().ModeId(), MODE_FREEHAND);
  EXPECT_EQ(GetToolState().currentHintId, 31698) << "Jointed Line's dragging hint, carried back";
  // The pointer's way with Shift held leaves one segment.
  EXPECT_EQ(freehand.Stroke().size(), points);
  EXPECT_EQ(freehand.Stroke().back(), (PointL{220, 160}));
  for (int x = 225; x <= 300; x += 5) Move(x, 160 + (x % 10 ? 5 : -5));
  Up(300, 160);
  ASSERT_EQ(Symbols(), 1u);
  const document::CPathShape* path = MadePath();
  ASSERT_NE(path, nullptr);
  int32_t start = -1;
  // The fitted path is made of cubic pieces, so its anchors stand at indexes 0, 3, 6 and so on.
  // The bound keeps the piece's far anchor, start + 3, within the path.
  for (int32_t i = 0; i + 3 < path->GetPointCount(); i += 3)
    if (path->GetPoint(i) == (PointL{100, 100})) start = i;
  ASSERT_GE(start, 0) << "the segment begins where Shift went down";
  EXPECT_EQ(path->GetPoint(start + 3), (PointL{220, 160}));
  // The segment runs by (120, 60), so a control is on it when dx * 60 equals dy * 120. The
  // integers make the test exact: 40 across and 20 down gives 2400 - 2400 = 0.
  for (int k = 1; k <= 2; ++k) {
    const PointL c = path->GetPoint(start + k);
    EXPECT_EQ(int64_t(c.x - 100) * 60 - int64_t(c.y - 100) * 120, 0) << "control on the line";
  }
  EXPECT_GT(path->GetPoint(path->GetPointCount() - 1).x, 290);
}

TEST_F(PathTools, AVeryLongStrokeBuildsABoundedPath) {
  CFreehandTool freehand;
  Use(freehand);
  Down(10, 10);
  // Sweeps back and forth in 55 rows of 600 moves, three units apart, with odd rows running
  // backwards so that the stroke has no long jumps.
  for (int i = 0; i < 33000; ++i) {
    const int x = 10 + (i % 600) / 2, y = 10 + (i / 600) * 3;
    Move(i / 600 % 2 ? 310 - x : x, y);
  }
  EXPECT_LE(freehand.Stroke().size(), size_t(CFreehandTool::kMaxStrokePoints));
  Up(100, 200);
  // Either outcome will do: the long stroke may build nothing, but if it builds a path, the path
  // must keep to the limit on points.
  ASSERT_LE(Symbols(), 1u);
  if (Symbols() == 1) {
    EXPECT_LE(MadePath()->GetPointCount(), 8189);
  }
}

// --- Polygon and star
// -------------------------------------------------------------------------------

TEST_F(PathTools, PolygonsFromTheirCentreOrASideAndAStarInTwoSteps) {
  CPolygonTool polygon;
  Use(polygon);
  EXPECT_EQ(framework::GetStatusLine().ModeId(), MODE_TO_CORNER_POLYGON);
  polygon.SetSides(6);
  DragFrom({160, 120}, {220, 120});
  ASSERT_EQ(Symbols(), 1u);
  auto* made = static_cast<const document::CPolygonShape*>(MadeShape());
  ASSERT_EQ(made->ShapeType(), document::SHAPE_POLYGON);
  EXPECT_EQ(made->Centre(), (PointL{160, 120}));
  EXPECT_EQ(made->Vertex(), (PointL{220, 120}));
  EXPECT_EQ(made->ToSide(), 0);
  polygon.SetChoice(POLYGON_SINGLE_SIDE);
  EXPECT_EQ(framework::GetStatusLine().ModeId(), MODE_SINGLE_SIDE_POLYGON);
  // A side of length 0 builds nothing.
  Down(40, 40);
  // Holding the button makes this a drag, so it is the side without length that is turned down and
  // not a mere click.
  Wait(GetDoubleClickTime());
  Up(40, 40);
  Wait(GetDoubleClickTime() + 10);
  EXPECT_EQ(Symbols(), 1u);
  DragFrom({100, 100}, {160, 100});
  ASSERT_EQ(Symbols(), 2u);
  made = static_cast<const document::CPolygonShape*>(MadeShape());
  // The middle of the side is x 130, and the centre of a hexagon with sides of 60 lies 30 / 0.577
  // = 52 off it, at y 152.
  EXPECT_NEAR(made->Centre().x, 130, 1);
  EXPECT_NEAR(made->Centre().y, 152, 1);
  // The star: after its first step the second step's hints, then the first's again.
  polygon.SetChoice(POLYGON_TO_CORNER);
  EXPECT_EQ(polygon.HandleEvent(CMD_STAR, framework::EVT_EXECUTE, nullptr, nullptr), 1);
  EXPECT_EQ(framework::GetStatusLine().ModeId(), MODE_STAR_POLYGON);
  EXPECT_EQ(GetToolState().pressedHintId, 31732);
  DragFrom({160, 120}, {160, 40});
  // The first step only sets the centre and a corner at a radius of 80. The star enters the
  // drawing with the second step.
  EXPECT_EQ(Symbols(), 2u);
  EXPECT_EQ(GetToolState().pressedHintId, 31735);
  EXPECT_EQ(GetToolState().draggingHintId, 31736);
  EXPECT_EQ(GetToolState().idleHintId, 31738);
  EXPECT_EQ(GetToolState().currentHintId, 31739);
  DragFrom({200, 120}, {160, 80});
  ASSERT_EQ(Symbols(), 3u);
  made = static_cast<const document::CPolygonShape*>(MadeShape());
  // The second drag ends at (160, 80), 40 units from the centre against a radius of 80, which is
  // 50 percent.
  EXPECT_EQ(made->StarInset(), 50);
  EXPECT_EQ(GetToolState().pressedHintId, 31732);
}

TEST_F(PathTools, ShiftSwitchesCornerAndSideAndTogglesASingleSidesDirection) {
  CPolygonTool polygon;
  Use(polygon);
  polygon.SetSides(6);
  Down(160, 120);
  Move(190, 120);
  ASSERT_TRUE(polygon.HasInputFlag(framework::INPUT_DRAGGING));
  // Puts a corner method's hint in place while the drag is under way, so the switch has something
  // to translate into the To Side hint.
  GetToolState().currentHintId = 31721;
  polygon.OnModifierChanged(1);
  EXPECT_EQ(polygon.Choice(), POLYGON_TO_SIDE);
  EXPECT_EQ(framework::GetStatusLine().ModeId(), MODE_TO_SIDE_POLYGON);
  EXPECT_EQ(GetToolState().currentHintId, 31725) << "the hint follows to To Side's";
  Move(220, 120);
  Up(220, 120);
  Wait(GetDoubleClickTime() + 10);
  ASSERT_EQ(Symbols(), 1u);
  EXPECT_EQ(static_cast<const document::CPolygonShape*>(MadeShape())->ToSide(), 1);
  // Reverse Direction applies to Single Side alone; Single Side keeps its method, its
  // direction turns round.
  EXPECT_EQ(CreationOptionBits(CREATION_SIDE) & 2, 2) << "not for the methods from the centre";
  polygon.SetChoice(POLYGON_SINGLE_SIDE);
  // Bit 2 is set while the option does not apply and is clear once Single Side is chosen. Bit 1
  // holds the direction itself, which the Shift change below has to flip.
  EXPECT_EQ(CreationOptionBits(CREATION_SIDE) & 2, 0);
  EXPECT_EQ(CreationOptionBits(CREATION_ANGLE) & 2, 0);
  const uint16_t before = CreationOptionBits(CREATION_SIDE) & 1;
  Down(100, 100);
  Move(130, 100);
  polygon.OnModifierChanged(1);
  EXPECT_EQ(polygon.Choice(), POLYGON_SINGLE_SIDE);
  EXPECT_NE(CreationOptionBits(CREATION_SIDE) & 1, before);
  Up(160, 100);
}

// --- The picture ------------------------------------------------------------------------------

// One input of a recorded script: a press, a move, a release, a wait or a key.
struct ScriptStep {
  char what;  // 'd' down, 'm' move, 'u' up, 'w' wait (x ms), 'k' key down, 'K' key up
  // For a wait x is the time in milliseconds and for a key it is the virtual key code; y is used
  // by the mouse inputs only.
  int x, y;
};

TEST_F(PathTools, AFreehandStrokeAStarAndABezierDrawnFromARecordedScript) {
  CFreehandTool freehand;
  CPolygonTool polygon;
  CBezierTool bezier;
  std::vector<ScriptStep> stroke = {{'d', 20, 190}};
  // The stroke is one full sine wave 120 units long and 30 high, as 40 steps of pi / 20 make a
  // whole turn.
  for (int i = 1; i <= 40; ++i) {
    stroke.push_back({'m', 20 + i * 3, int(190 - 30 * std::sin(i * 3.14159265 / 20))});
  }
  stroke.push_back({'u', 140, 190});
  // Two drags, one for each step of a star: the corner lies 60 from the centre, and the inner
  // point ends 20 from it, a ratio of 33 percent. The waits keep the two presses from pairing as a
  // double click.
  const ScriptStep star[] = {{'d', 230, 70}, {'m', 240, 40}, {'m', 230, 10}, {'u', 230, 10},
                             {'w', 600, 0},  {'d', 280, 70}, {'m', 260, 70}, {'m', 250, 70},
                             {'u', 250, 70}, {'w', 600, 0}};
  const ScriptStep curve[] = {
      {'d', 20, 40},       {'m', 50, 40},      {'m', 80, 40},   {'u', 80, 40},   {'w', 600, 0},
      {'d', 80, 40},       {'m', 100, 80},     {'m', 120, 100}, {'u', 120, 100}, {'w', 600, 0},
      {'d', 170, 130},     {'m', 190, 110},    {'m', 200, 90},  {'u', 200, 90},  {'w', 600, 0},
      {'k', VK_ESCAPE, 0}, {'K', VK_ESCAPE, 0}};
  auto play = [this](const ScriptStep* steps, size_t n) {
    for (size_t i = 0; i < n; ++i) {
      const ScriptStep& s = steps[i];
      switch (s.what) {
        case 'd':
          Down(s.x, s.y);
          break;
        case 'm':
          Move(s.x, s.y);
          break;
        case 'u':
          Up(s.x, s.y);
          break;
        case 'w':
          Wait(uint32_t(s.x));
          break;
        case 'k':
          Key(uint16_t(s.x), true);
          break;
        case 'K':
          Key(uint16_t(s.x), false);
          break;
      }
    }
    // Time also passes after a whole script, so the first press of the next tool cannot pair with
    // the last release of this one.
    Wait(GetDoubleClickTime() + 10);
  };
  Use(freehand);
  play(stroke.data(), stroke.size());
  freehand.Release();
  Use(polygon);
  polygon.SetSides(5);
  // Turns the star on before the script plays; its second drag is meant as the star's inner point,
  // not as another polygon.
  ShapeOptionsContext().starOptions = 1;
  play(star, std::size(star));
  polygon.Release();
  Use(bezier);
  play(curve, std::size(curve));
  bezier.Release();
  // Counted before the picture is compared, so a shape that was never built is reported as such
  // and not as a difference in pixels.
  ASSERT_EQ(Symbols(), 3u);
  EXPECT_EQ(testkit::CompareWithReference(PaintedDrawing(),
                                          std::string(INKSTRA_TEST_DATA) + "/tools/pathtools.png"),
            "");
}

}  // namespace
}  // namespace tools
