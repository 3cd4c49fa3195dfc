// Point and Curve Reshape on a view of a drawing: the chooser, the marks and their selection,
// dragging points and control points, the commit into the symbol with its undo step, and the
// point commands (Add Point, Remove Point, Slice, Join and the point types).
#include "tools/reshapetools.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/editcommands.h"
#include "buildpaths/testpaths.h"
#include "document/drawing.h"
#include "document/drawwalk.h"
#include "document/ellipseshape.h"
#include "document/groupsymbol.h"
#include "document/lineshape.h"
#include "document/page.h"
#include "document/pathshape.h"
#include "document/rectshape.h"
#include "document/selection.h"
#include "document/undohistory.h"
#include "foundation/statecontext.h"
#include "framework/statusline.h"
#include "framework/tests/viewfixture.h"
#include "geometry/matrix.h"
#include "geometry/pathruns.h"
#include "graphics/marklist.h"
#include "graphics/stockattributes.h"
#include "graphics/tests/enginesession.h"
#include "graphics/windowcontext.h"
#include "nativefile/drawingfile.h"
#include "platform/module.h"
#include "platform/testkit/testkit.h"
#include "tools/creationtool.h"
#include "tools/toolcursors.h"

namespace tools {
namespace {

using document::CPathShape;
using geometry::BoundsL;
using geometry::PointL;

// Kind tables in the tests run parallel to the point tables: entry i is the kind of point i, so a
// cubic segment reads 0, B, B, 0.
constexpr uint8_t B = geometry::NODE_BEZIER_CONTROL;
constexpr uint8_t C = geometry::NODE_CLOSED;

// A tool whose availability is a test of the selection, as the shape reshape tools have.
class CTestedTool : public CTool {
 public:
  // The test function runs against the active view's selection at each IsAvailable call and
  // nothing is cached, so the answer follows the selection as it changes. With no active view the
  // tool counts as unavailable.
  explicit CTestedTool(bool (*test)(const document::CSelection*)) : m_test(test) {}
  int16_t IsAvailable() const override {
    framework::CToolView* view = framework::GetActiveToolView();
    return view && m_test(&view->selection) ? 1 : 0;
  }

 private:
  bool (*m_test)(const document::CSelection*);
};

// Much of what the tools work with is global: the reshape state, the mark list, the active
// history, the drag and tracking states. SetUp points these at members of the fixture and TearDown
// takes every such pointer back, so whatever one of them gains the other must undo.
class Reshape : public framework::testing::ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    ResetReshapeState();
    // The view gets its drawing before the current layer is asked for, since the layer is found
    // through the view; the tests below add their symbols to that layer.
    view.position.drawing = &m_drawing;
    ASSERT_NE(view.CurrentLayer(), nullptr);
    document::SetActiveHistory(&m_history);
    ASSERT_TRUE(m_ctx.InitForWindow(window));
    m_ctx.SetClipRectDevice({0, 0, 320, 240});
    view.context = &m_ctx;
    graphics::SetMarkModule(platform_ThisModule());
    graphics::SetMarkSize(graphics::MARKSIZE_SMALL);
    graphics::SetGlyphUnit({6, 6});
    SetCursorPositioning(false);
    view.Tracker().ActivateTracker(1, window);
    // The three point tools are registered by address. They are members of the fixture, so
    // TearDown registers null pointers again before they are destroyed.
    SetPointEditTools(&m_add, &m_remove, &m_slice);
    // As in the program: the family switches among itself without detaching.
    for (framework::CToolBase* tool :
         {static_cast<framework::CToolBase*>(&m_curve), static_cast<framework::CToolBase*>(&m_add),
          static_cast<framework::CToolBase*>(&m_remove),
          static_cast<framework::CToolBase*>(&m_slice)}) {
      framework::ShareViewHolder(&m_point, tool);
    }
  }
  void TearDown() override {
    // The tool is released first, while the view still has its context, selection and history.
    // Releasing a reshape tool can rewrite the selected symbol, as leaving Curve Reshape does, so
    // it must not come after those are gone.
    if (framework::CToolBase* tool = view.SelectedTool()) tool->Release();
    view.Tracker().SetTrackerTarget(window, nullptr);
    SetPointEditTools(nullptr, nullptr, nullptr);
    SetCursorPositioning(true);
    graphics::SetGlyphUnit({0, 0});
    graphics::SetMarkModule(0);
    framework::GlobalMarkList().Clear();
    // The view drops its pointer to the context before the context is emptied, so that it is not
    // left holding one that no longer belongs to a window.
    view.context = nullptr;
    m_ctx.InitEmpty();
    document::SetActiveHistory(nullptr);
    view.selection.Clear();
    ResetReshapeState();
    ViewTest::TearDown();
    view.position = {};
    framework::GetDragState() = framework::DragState{};
    // Many tests set these flags directly, and an ASSERT that fails in between returns before the
    // test can reset them. Clearing them here keeps a held Shift or Ctrl out of the next test.
    framework::Tracking().shiftDown = framework::Tracking().ctrlDown = 0;
  }

  // A shape symbol in the layer, selected alone.
  const document::CSymbol* AddShape(document::CShape* shape,
                                    const geometry::AffineMatrix* matrix = nullptr) {
    // The local reference keeps the symbol alive until the layer's list shares it. The raw pointer
    // returned is good only while something still holds that symbol. A commit puts a new symbol in
    // its place, so tests ask Selected() again after a drag instead of using this pointer.
    auto* symbol = foundation::TryNewShared<document::CGroupSymbol>(shape);
    foundation::SharedRef<document::CSymbol> hold(symbol);
    if (matrix) {
      geometry::TransformRecord record;
      // The matrix goes to the symbol and the shape's points stay as given. A path added with a
      // rotation still reads back its original coordinates, while its place on the page comes from
      // the points taken through the symbol's matrix.
      record.matrix = *matrix;
      symbol->Transform(record);
    }
    document::SymbolList& list = view.CurrentLayer()->Symbols();
    document::SymbolNode* node = list.InsertSharedInList(nullptr, symbol);
    // Any earlier selection goes first, because Selected() looks for a single selected symbol and
    // shapes from earlier rows of a test may still be in the layer.
    view.selection.Clear();
    view.selection.SelectNode(LayerIndex(), list, node);
    view.selection.Commit();
    return symbol;
  }
  const document::CSymbol* AddPath(const std::vector<PointL>& points,
                                   const std::vector<uint8_t>& kinds,
                                   const geometry::AffineMatrix* matrix = nullptr) {
    auto* path = new CPathShape(0, points.data(), static_cast<int32_t>(points.size()), 0);
    // Kinds may be shorter than points: nodes past its end stay as the constructor made them, and
    // an empty list gives a plain open polyline. It must not be longer, as each entry is written
    // to the node of its index.
    for (size_t i = 0; i < kinds.size(); ++i) path->SetNodeKind(static_cast<int32_t>(i), kinds[i]);
    return AddShape(path, matrix);
  }
  uint16_t LayerIndex() {
    document::CPage* page = view.Page();
    // Without a page the result is 0. If the current layer were not on the page, the loop would
    // end at LayerCount(), which is no valid index.
    uint16_t index = 0;
    while (page && index < page->LayerCount() && page->LayerAt(index) != view.CurrentLayer()) {
      ++index;
    }
    return index;
  }
  // The tool made the view's anew (a view keeps a released tool as its tool).
  void Use(framework::CToolBase& tool) {
    if (view.SelectedTool() == &tool) view.SetTool(&m_idle, 0);
    view.SetTool(&tool, 0);
    testkit::PumpMessages();
  }
  void ClearLayer() {
    // Callers clear the selection first, since it was made with nodes of this list and they are
    // removed here.
    document::SymbolList& list = view.CurrentLayer()->Symbols();
    while (list.GetHeadPosition()) list.RemoveAt(list.GetHeadPosition());
  }
  size_t Symbols() { return view.CurrentLayer()->Symbols().GetCount(); }
  // Looked up on each call, because a commit or an undo changes which symbol is selected. The
  // result is null when the selection is not a single symbol.
  const document::CSymbol* Selected() { return GetSingleSelectedSymbol(&view.selection); }
  const document::CShape* SelectedShape() { return document::GetShapeOfShapeSymbol(Selected()); }
  const CPathShape* SelectedPath() {
    const document::CShape* shape = SelectedShape();
    return shape ? shape->AsPath() : nullptr;
  }
  // This is the path being edited, not the one in the symbol. The two differ until a commit: Curve
  // Reshape adds controls to straight segments here while SelectedPath() still has the plain
  // points. Null past the last entry lets a caller loop until it ends.
  const CPathShape* Entry(size_t i = 0) {
    const ReshapeState& st = GetReshapeState();
    return i < st.edit.entries.size() ? st.edit.entries[i]->shape->AsPath() : nullptr;
  }
  // The mark of point index of entry 0 (its separator is mark 0).
  static int32_t MarkOf(int32_t index) { return index + 1; }
  static uint16_t Kind(int32_t mark) {
    return framework::GlobalMarkList().Kind(static_cast<uint16_t>(mark));
  }
  // Points are given by index in entry 0. Since each one is toggled, naming a point twice would
  // leave it unselected. The current point is worked out only when exactly one point is selected,
  // and the tool must be given the type found, because PointType() is what the tests read
  // afterwards.
  void Select(std::initializer_list<int32_t> points, CReshapeToolBase& tool) {
    DeselectAllReshapePoints();
    for (int32_t p : points) ToggleReshapePoint(MarkOf(p));
    tool.SetPointType(UpdateCurrentReshapePoint(&tool, GetReshapeState().selectedCount == 1));
  }
  // A drag of the hit mark by the delta, as the mouse phases run it.
  void DragMark(CReshapeToolBase& tool, int32_t mark, PointL delta) {
    // Stands in for the hit test of a real press. A failing ASSERT returns from this helper alone
    // and the calling test runs on.
    GetReshapeState().hitMark = static_cast<int16_t>(mark);
    ASSERT_EQ(BeginReshapeDrag(&tool), 1);
    MoveReshapePoints(&tool, 0, delta.x / 2, delta.y / 2);
    // The second move takes the remainder and not another half, so odd deltas add up exactly: {5,
    // 7} moves by {2, 3} and then {3, 4}, and a point at (100, 100) ends at (105, 107). Two steps
    // also show that successive moves accumulate.
    MoveReshapePoints(&tool, 0, delta.x - delta.x / 2, delta.y - delta.y / 2);
    EndReshapeDrag(&tool, {});
  }
  static std::vector<PointL> PointsOf(const CPathShape& path) {
    return {path.Points(), path.Points() + path.GetPointCount()};
  }
  static std::vector<uint8_t> KindsOf(const CPathShape& path) {
    return {path.NodeKinds(), path.NodeKinds() + path.GetPointCount()};
  }
  // Sends whatever event code is given, so it also executes commands and asks for their check
  // marks. For EVT_QUERY, 1 means enabled and 0 disabled.
  int16_t Query(CReshapeToolBase& tool, uint16_t id, uint16_t code) {
    return tool.HandleEvent(id, code, nullptr, nullptr);
  }
  platform::RgbImage Picture() const {
    // Reads the pixels back from the screen, so it shows whatever was drawn in the window through
    // any context. Positions in the picture count from the window's top left corner.
    RECT r;
    GetWindowRect(window, &r);
    return testkit::ScreenArea(r);
  }

  // Declaration order matters. Members are destroyed in reverse, so the tools go first, then the
  // window context, the history and the drawing, and the graphics session they depend on goes
  // last.
  graphics::test::CEngineSession m_engine;
  document::CDrawing m_drawing;
  document::CUndoManager m_history;
  graphics::CWindowContext m_ctx;
  CTool m_idle;
  CReshapeTool m_point{1};
  CReshapeTool m_curve{0};
  CPointEditTool m_add{CMD_ADD_POINT};
  CPointEditTool m_remove{CMD_REMOVE_POINT};
  CPointEditTool m_slice{CMD_SLICE};
};

// The open polyline and the closed square of most tests.
const std::vector<PointL> kPolyline = {{20, 20}, {100, 20}, {100, 100}};
// A closed path holds its first point a second time at the end, and the closed flag sits on that
// last node. Four corners therefore make five points, and an edit of point 0 has to keep point 4
// equal to it.
const std::vector<PointL> kSquare = {{20, 20}, {100, 20}, {100, 100}, {20, 100}, {20, 20}};
const std::vector<uint8_t> kSquareKinds = {0, 0, 0, 0, C};

// --- The chooser and the tools ----------------------------------------------------------

TEST_F(Reshape, TheChooserTakesTheShapeReshapeToolsOnlyForASimpleEllipseOrRectangle) {
  CTestedTool ellipse(IsSingleEllipseForReshape), rectangle(IsSingleRectangleForReshape);
  CToolChooser chooser;
  chooser.AddCandidate(40, &ellipse);
  chooser.AddCandidate(42, &rectangle);
  chooser.AddCandidate(43, &m_point);
  geometry::AffineMatrix rotate = geometry::kIdentityMatrix, scale = geometry::kIdentityMatrix;
  // The angle is in tenths of a degree, so 300 is 30 degrees. A scaled ellipse still has its axes
  // parallel to the page and keeps its own tool, while a rotated ellipse or rectangle fails its
  // test and falls to Point Reshape.
  geometry::RotateMatrixTenths(rotate, 300, {0, 0});
  geometry::ScaleMatrixAbout({0, 0}, 2.0, 1.5, scale);
  const struct {
    int shape;  // 0 ellipse, 1 rectangle, 2 path
    const geometry::AffineMatrix* matrix;
    framework::CToolBase* chosen;
  } rows[] = {{0, nullptr, &ellipse},   {0, &scale, &ellipse},  {0, &rotate, &m_point},
              {1, nullptr, &rectangle}, {1, &rotate, &m_point}, {2, nullptr, &m_point}};
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << row.shape);
    document::CShape* shape = nullptr;
    if (row.shape == 0) shape = new document::CEllipseShape(BoundsL{20, 20, 120, 80});
    if (row.shape == 1) shape = new document::CRectShape(BoundsL{20, 20, 120, 80});
    if (row.shape == 2) shape = new CPathShape(0, kPolyline.data(), 3, 0);
    AddShape(shape, row.matrix);
    EXPECT_EQ(chooser.Choose(), row.chosen);
    ASSERT_EQ(chooser.HandleEvent(CMD_POINT_RESHAPE, framework::EVT_EXECUTE, nullptr, nullptr), 1);
    EXPECT_EQ(view.SelectedTool(), row.chosen);
    EXPECT_EQ(
        chooser.HandleEvent(CMD_POINT_RESHAPE, framework::EVT_QUERY_CHECKED, nullptr, nullptr), 1);
    // The tool is released before the next row changes the selection, so each row starts its tool
    // on its own shape.
    view.SelectedTool()->Release();
  }
  // Nothing selected: no candidate, and the command is disabled.
  view.selection.Clear();
  view.selection.Commit();
  // With nothing selected Point Reshape is unavailable as well, though it took every shape that
  // the other two refused. Looking up a candidate by key does not depend on availability.
  EXPECT_EQ(chooser.HandleEvent(CMD_POINT_RESHAPE, framework::EVT_QUERY, nullptr, nullptr), 0);
  EXPECT_EQ(chooser.CandidateByKey(42), &rectangle);
}

TEST_F(Reshape, EachToolShowsItsModeAndHints) {
  AddPath(kPolyline, {});
  const struct {
    framework::CToolBase* tool;
    uint16_t mode;
    uint16_t initial, pressed, dragging, idle;
  } rows[] = {{&m_point, 5637, 31839, 31836, 31837, 31838},
              {&m_curve, 5638, 31839, 31836, 31837, 31838},
              {&m_add, 5639, 31847, 31844, 31845, 31846},
              {&m_remove, 5640, 31851, 31848, 31849, 31850},
              {&m_slice, 5642, 31859, 31856, 31857, 31858}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.mode);
    Use(*row.tool);
    const framework::ToolState& state = framework::GetToolState();
    EXPECT_EQ(framework::GetStatusLine().ModeId(), row.mode);
    EXPECT_EQ(state.initialHintId, row.initial);
    EXPECT_EQ(state.pressedHintId, row.pressed);
    EXPECT_EQ(state.draggingHintId, row.dragging);
    EXPECT_EQ(state.idleHintId, row.idle);
    EXPECT_EQ(framework::GetCurrentTool(), row.tool);
  }
  // The point tools return to the reshape tool activated last.
  EXPECT_EQ(GetReshapeState().currentReshapeTool, &m_curve);
}

TEST_F(Reshape, PointReshapeRefusesTheTwoCuspTypesThatCurveReshapeOffers) {
  AddPath(kPolyline, {});
  for (CReshapeTool* tool : {&m_point, &m_curve}) {
    Use(*tool);
    // The middle corner: Curve Reshape shows the straight segments as curves.
    Select({tool == &m_curve ? 3 : 1}, *tool);
    // Curve Reshape gives each straight segment two controls, so the polyline's points 0, 1 and 2
    // move to indices 0, 3 and 6. That is why the same corner is point 3 there and point 1 in
    // Point Reshape.
    const int16_t expected = tool == &m_curve ? 1 : 0;
    EXPECT_EQ(Query(*tool, CMD_CORNER, framework::EVT_QUERY), 1);
    EXPECT_EQ(Query(*tool, CMD_SYMMETRICAL, framework::EVT_QUERY), 1);
    EXPECT_EQ(Query(*tool, CMD_UNLOCKED_CUSP, framework::EVT_QUERY), expected);
    EXPECT_EQ(Query(*tool, CMD_LOCKED_CUSP, framework::EVT_QUERY), expected);
    // The copy and flip commands are off while points are edited.
    for (uint16_t id : {340, 341, 514, 515, 517, 572}) {
      EXPECT_EQ(Query(*tool, id, framework::EVT_QUERY), 0) << id;
    }
    tool->Release();
  }
}

TEST_F(Reshape, TheMarksShowEveryPointWithHiddenControlsAndNoClosingMark) {
  AddPath({{20, 20}, {40, 10}, {60, 10}, {80, 20}, {20, 20}}, {0, B, B, 0, C});
  Use(m_point);
  const uint16_t kinds[] = {RMARK_SEPARATOR,      RMARK_POINT, RMARK_CONTROL_HIDDEN,
                            RMARK_CONTROL_HIDDEN, RMARK_POINT, RMARK_NONE};
  // Five points and the separator make six marks. The closing point gets a mark of kind RMARK_NONE
  // instead of being left out, which keeps the mark number at point index + 1 through the whole
  // path.
  ASSERT_EQ(framework::GlobalMarkList().Count(), 6);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Kind(i), kinds[i]) << i;
  EXPECT_EQ(GetReshapeState().selectedCount, 0);
  EXPECT_EQ(framework::GetCurrentTool(), &m_point);
}

TEST_F(Reshape, SelectAllWithShiftInvertsAndControlOrClosingMarksDoNotToggle) {
  AddPath({{20, 20}, {40, 10}, {60, 10}, {80, 20}, {100, 60}, {20, 20}}, {0, B, B, 0, 0, C});
  Use(m_point);
  ToggleReshapePoint(MarkOf(0));
  // A control mark and the closing point's mark are no points.
  ToggleReshapePoint(MarkOf(1));
  ToggleReshapePoint(MarkOf(5));
  // The count is still 1 after three toggles: index 1 is a control and index 5 the closing point,
  // and neither toggle had an effect. The real points of this path are 0, 3 and 4.
  EXPECT_EQ(GetReshapeState().selectedCount, 1);
  EXPECT_EQ(Kind(MarkOf(1)), RMARK_CONTROL_HIDDEN);
  EXPECT_EQ(Kind(MarkOf(5)), RMARK_NONE);
  framework::Tracking().shiftDown = 1;
  // With Shift the selection is inverted: point 0 was selected and goes off, points 3 and 4 come
  // on, which gives 2. Without Shift, further down, all three are selected whatever was selected
  // before.
  ASSERT_EQ(Query(m_point, app::EDIT_SELECT_ALL, framework::EVT_EXECUTE), 1);
  EXPECT_EQ(Kind(MarkOf(0)), RMARK_POINT);
  EXPECT_EQ(Kind(MarkOf(3)), RMARK_SELECTED);
  EXPECT_EQ(Kind(MarkOf(4)), RMARK_SELECTED);
  EXPECT_EQ(GetReshapeState().selectedCount, 2);
  framework::Tracking().shiftDown = 0;
  ASSERT_EQ(Query(m_point, app::EDIT_SELECT_ALL, framework::EVT_EXECUTE), 1);
  EXPECT_EQ(GetReshapeState().selectedCount, 3);
  EXPECT_EQ(ReshapeRibbonState().flags & 1, 1);
}

TEST_F(Reshape, CurveReshapeShowsTheControlsOfTheCurrentPointAndStraightensFlatOnesOnLeaving) {
  // Three segments: two straight ones that Curve Reshape shows as curves, and a curve with one
  // control on its anchor.
  AddPath({{20, 20}, {100, 20}, {100, 100}, {60, 140}, {40, 140}, {20, 100}}, {0, 0, 0, B, B, 0});
  const std::vector<PointL> before = PointsOf(*SelectedPath());
  Use(m_curve);
  // Six points and two controls for each of the two straight segments make 10. The segment that is
  // already a curve gets none. The old points 0, 1, 2 and 5 are now at 0, 3, 6 and 9.
  ASSERT_EQ(Entry()->GetPointCount(), 10);
  Select({3}, m_curve);
  EXPECT_EQ(Kind(MarkOf(2)), RMARK_CONTROL);
  EXPECT_EQ(Kind(MarkOf(4)), RMARK_CONTROL);
  // A drag commits the segments as curves; leaving the tool straightens the two flat ones.
  DragMark(m_curve, MarkOf(9), {0, 10});
  ASSERT_EQ(SelectedPath()->GetPointCount(), 10);
  // Releasing the tool changes the symbol's path itself: the controls that were added and left
  // alone go, and the path is back at six points. The point dragged as index 9 is index 5 again,
  // moved from (20, 100) to (20, 110).
  m_curve.Release();
  const CPathShape* path = SelectedPath();
  ASSERT_NE(path, nullptr);
  ASSERT_EQ(path->GetPointCount(), 6);
  EXPECT_EQ(KindsOf(*path), (std::vector<uint8_t>{0, 0, 0, B, B, 0}));
  EXPECT_EQ(path->GetPoint(5), (PointL{20, 110}));
  EXPECT_EQ(path->GetPoint(3), before[3]);
  // One control on its anchor keeps the curve.
  CPathShape one(0, nullptr, 4, 0);
  const PointL pts[4] = {{0, 0}, {0, 0}, {30, 40}, {50, 0}};
  // Control 1 lies on its anchor at (0, 0), but control 2 at (30, 40) is away from the end at (50,
  // 0). The segment still bends, so dropping its controls would change the drawing, and all four
  // points stay.
  one.OverwritePoints(0, pts, 4);
  one.SetNodeKind(1, B);
  one.SetNodeKind(2, B);
  StraightenFlatSegments(one);
  EXPECT_EQ(one.GetPointCount(), 4);
}

// --- Drags ------------------------------------------------------------------------------

TEST_F(Reshape, DraggingTheFirstPointOfAClosedPathMovesItsClosingPoint) {
  AddPath(kSquare, kSquareKinds);
  Use(m_point);
  DragMark(m_point, MarkOf(0), {-10, 6});
  const CPathShape* path = SelectedPath();
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(path->GetPoint(0), (PointL{10, 26}));
  // Only mark 0 was dragged, yet the last point follows to the same place, (20, 20) + (-10, 6) =
  // (10, 26). Otherwise the path would stay flagged closed with a gap between its ends.
  EXPECT_EQ(path->GetPoint(4), (PointL{10, 26}));
  EXPECT_EQ(path->GetPoint(1), (PointL{100, 20}));
  ASSERT_NE(m_history.Current(), nullptr);
  EXPECT_EQ(m_history.Current()->nameId, kUndoReshapeTextId);
  // The commit has already brought the undo entry in the state context up to date. After the Undo
  // below, the test calls UpdateUndoState itself before it reads the redo entry.
  EXPECT_EQ(foundation::EditStateContext().undoNameId, 24864);
  ASSERT_EQ(m_history.Undo(), 1);
  m_history.UpdateUndoState();
  EXPECT_EQ(foundation::EditStateContext().redoNameId, 24865);
  // SelectedPath() goes through the selection, so this also shows that undo leaves the restored
  // symbol selected.
  EXPECT_EQ(PointsOf(*SelectedPath()), kSquare);
}

TEST_F(Reshape, ASymmetricalControlDragMirrorsItsPartnerAndShiftLeavesALockedCusp) {
  // Anchor 3 is symmetrical, its controls at 2 and 4 (distances 20 and 40).
  const std::vector<PointL> points = {{0, 100},   {20, 100},  {40, 100}, {60, 100},
                                      {100, 100}, {120, 100}, {140, 100}};
  const std::vector<uint8_t> kinds = {0, B, B, geometry::NODE_SYMMETRICAL, B, B, 0};
  for (int shift = 0; shift < 2; ++shift) {
    SCOPED_TRACE(shift);
    view.selection.Clear();
    AddPath(points, kinds);
    Use(m_curve);
    Select({3}, m_curve);
    ASSERT_EQ(m_curve.PointType(), CMD_SYMMETRICAL);
    // Shift is set after the point is selected and cleared right after the drag, so it affects the
    // drag alone.
    framework::Tracking().shiftDown = static_cast<int16_t>(shift);
    // The control before the anchor goes straight up from the anchor, 20 units out.
    DragMark(m_curve, MarkOf(2), {20, -20});
    framework::Tracking().shiftDown = 0;
    const CPathShape* path = SelectedPath();
    ASSERT_NE(path, nullptr);
    // Control 2 goes from (40, 100) to (60, 80), 20 units straight above the anchor at (60, 100).
    // Without Shift its partner turns to the opposite side and keeps its own length of 40, ending
    // at (60, 140). With Shift the partner stays at (100, 100) and the anchor becomes a locked
    // cusp.
    EXPECT_EQ(path->GetPoint(2), (PointL{60, 80}));
    if (shift) {
      EXPECT_EQ(path->GetPoint(4), (PointL{100, 100}));
      EXPECT_EQ(path->GetNodeKind(3), geometry::NODE_LOCKED_CUSP);
      EXPECT_EQ(m_curve.PointType(), CMD_LOCKED_CUSP);
    } else {
      // Opposite the dragged control, twice as far.
      EXPECT_EQ(path->GetPoint(4), (PointL{60, 140}));
      EXPECT_EQ(path->GetNodeKind(3), geometry::NODE_SYMMETRICAL);
    }
    m_curve.Release();
  }
}

TEST_F(Reshape, AShiftPressPullsANewCornerOutOfThePoint) {
  AddPath(kPolyline, {});
  Use(m_point);
  framework::Tracking().shiftDown = 1;
  // The pressed point stays at (100, 20) and a new one follows the drag to (100, 50). It is
  // inserted after the pressed point, so the path grows from three points to four.
  DragMark(m_point, MarkOf(1), {0, 30});
  framework::Tracking().shiftDown = 0;
  ASSERT_NE(SelectedPath(), nullptr);
  EXPECT_EQ(PointsOf(*SelectedPath()),
            (std::vector<PointL>{{20, 20}, {100, 20}, {100, 50}, {100, 100}}));
  EXPECT_EQ(m_history.Current()->nameId, kUndoReshapeTextId);
}

TEST_F(Reshape, ClicksSelectPointsAndCtrlWithShiftTurnsToCurveReshape) {
  AddPath(kSquare, kSquareKinds);
  Use(m_point);
  // The tool to turn to is taken from the state. Curve Reshape has not been activated in this
  // test, so it is set by hand.
  GetReshapeState().curveReshapeTool = &m_curve;
  // Each row starts from the selection the row before it left. A click selects one point, Shift
  // adds a second, a click on no mark (hit -1) clears both, and Shift on no mark inserts a point
  // and selects it. A selected value of -1 means the count is not checked.
  const struct {
    int16_t shift, ctrl;
    int32_t hit;
    int16_t selected;
    framework::CToolBase* tool;
  } clicks[] = {{0, 0, MarkOf(1), 1, &m_point},
                {1, 0, MarkOf(2), 2, &m_point},
                {0, 0, -1, 0, &m_point},
                {1, 0, -1, 1, &m_point},
                {1, 1, MarkOf(1), -1, &m_curve}};
  for (const auto& c : clicks) {
    SCOPED_TRACE(testing::Message() << c.shift << c.ctrl << c.hit);
    framework::Tracking().shiftDown = c.shift;
    framework::Tracking().ctrlDown = c.ctrl;
    GetReshapeState().hitMark = static_cast<int16_t>(c.hit);
    // One unit below the top side, which runs from (20, 20) to (100, 20). The inserted point is
    // put on the side itself, at (60, 20), and not where the click was.
    framework::GetDragState().tracked = {60, 21};
    ReshapeClick(&m_point);
    if (c.selected >= 0) {
      EXPECT_EQ(GetReshapeState().selectedCount, c.selected);
    }
    EXPECT_EQ(view.SelectedTool(), c.tool);
  }
  // The Shift click on no mark inserted a point on the top side, selected alone.
  EXPECT_EQ(SelectedPath()->GetPointCount(), 6);
  EXPECT_EQ(SelectedPath()->GetPoint(1), (PointL{60, 20}));
}

TEST_F(Reshape, EscTakesADragBackAndOutsideADragLeavesReshaping) {
  AddPath(kSquare, kSquareKinds);
  Use(m_point);
  GetReshapeState().hitMark = static_cast<int16_t>(MarkOf(0));
  ASSERT_EQ(BeginReshapeDrag(&m_point), 1);
  // The drag is left open, without EndReshapeDrag, so that Esc finds it in progress. Point 0 is
  // dragged, and the closing point 4 shows the move in the path being edited: (20, 20) + (15, -4)
  // = (35, 16).
  MoveReshapePoints(&m_point, 0, 15, -4);
  EXPECT_EQ(Entry()->GetPoint(4), (PointL{35, 16}));
  CancelReshape(&m_point);
  EXPECT_EQ(PointsOf(*Entry()), kSquare);
  EXPECT_EQ(framework::GlobalMarkList().Position(static_cast<uint16_t>(MarkOf(0))),
            (PointL{20, 20}));
  // Cancelling puts the edited path back as it was, so a commit after it finds no difference and
  // records no undo step.
  CommitReshape(&m_point, 1);
  EXPECT_EQ(m_history.Current(), nullptr);
  // Outside a drag Esc returns the view to its default tool.
  view.SetDefaultTool(&m_idle);
  CancelReshape(&m_point);
  EXPECT_EQ(view.SelectedTool(), &m_idle);
  // The default tool is a member of the fixture, so the view must not keep a pointer to it after
  // the test.
  view.SetDefaultTool(nullptr);
}

TEST_F(Reshape, AMarqueeSelectsThePointsInItsRectangle) {
  AddPath(kSquare, kSquareKinds);
  Use(m_point);
  GetReshapeState().hitMark = -1;
  // With no mark hit there are no points to drag and the call returns 0. EndReshapeDrag then takes
  // the rectangle as a marquee. It spans x from 90 to 120 and so holds the two corners at x = 100.
  // Selecting is no edit, so the history stays empty.
  EXPECT_EQ(BeginReshapeDrag(&m_point), 0);
  EndReshapeDrag(&m_point, {90, 0, 120, 120});
  EXPECT_EQ(GetReshapeState().selectedCount, 2);
  EXPECT_EQ(Kind(MarkOf(1)), RMARK_SELECTED);
  EXPECT_EQ(Kind(MarkOf(2)), RMARK_SELECTED);
  EXPECT_EQ(m_history.Current(), nullptr);
}

// --- The commit -------------------------------------------------------------------------

TEST_F(Reshape, ACommitKeepsARotatedSymbolsRotation) {
  geometry::AffineMatrix rotate = geometry::kIdentityMatrix;
  geometry::RotateMatrixTenths(rotate, 900, {60, 60});
  const document::CSymbol* symbol = AddPath(kPolyline, {}, &rotate);
  // A copy, because the commit replaces the symbol this matrix belongs to.
  const geometry::AffineMatrix matrix = symbol->GetTransform().matrix;
  Use(m_point);
  // Points of the edited path are in page coordinates, while the symbol's path keeps its own. The
  // commit has to take the moved point back through the rotation, and as coordinates are whole
  // numbers the result may be off by one unit. An untouched point must come back exactly.
  const PointL page = Entry()->GetPoint(2);
  DragMark(m_point, MarkOf(2), {5, 0});
  ASSERT_NE(Selected(), nullptr);
  const geometry::AffineMatrix& kept = Selected()->GetTransform().matrix;
  EXPECT_EQ(
      (std::vector<double>{kept.m11, kept.m12, kept.m21, kept.m22, kept.dx, kept.dy}),
      (std::vector<double>{matrix.m11, matrix.m12, matrix.m21, matrix.m22, matrix.dx, matrix.dy}));
  // The dragged point is where it was put on the page; the others stay.
  PointL moved = SelectedPath()->GetPoint(2);
  geometry::TransformPoints(&moved, 1, Selected()->GetTransform().matrix);
  EXPECT_NEAR(moved.x, page.x + 5, 1);
  EXPECT_NEAR(moved.y, page.y, 1);
  EXPECT_EQ(SelectedPath()->GetPoint(0), kPolyline[0]);
}

// The drawing file after a reshape: Undo writes the bytes from before it, Redo the committed
// ones.
TEST_F(Reshape, TheReshapedDrawingWritesTheSameBytesAfterUndoAndRedo) {
  testkit::FreshHome();
  // Each call writes to the same name and returns the bytes, so the comparisons are between
  // strings in memory and not between files.
  auto written = [this]() {
    EXPECT_NE(nativefile::WriteDrawingFileAs(m_drawing, "C:\\RESHAPED.IK4", 0), 0);
    return testkit::ReadHostFile(testkit::HostPath("C:\\RESHAPED.IK4"));
  };
  AddPath(kPolyline, {});
  const std::string plain = written();
  Use(m_point);
  DragMark(m_point, MarkOf(2), {5, 7});
  const std::string committed = written();
  ASSERT_FALSE(committed.empty());
  // Without this check the comparisons after Undo and Redo would prove nothing, since they would
  // also hold if the drag had left the file as it was.
  EXPECT_NE(committed, plain);
  ASSERT_EQ(PointsOf(*SelectedPath()), (std::vector<PointL>{{20, 20}, {100, 20}, {105, 107}}));
  ASSERT_EQ(m_history.Undo(), 1);
  EXPECT_EQ(written(), plain);
  ASSERT_EQ(m_history.Redo(), 1);
  EXPECT_EQ(written(), committed);
}

// With Reshape Wireframe on, the reshaped symbol draws as its outline alone (its fill goes),
// also after a commit made it a new symbol; switched off, or the tool left, it draws filled.
TEST_F(Reshape, TheWireframeSwitchDrawsTheReshapedSymbolAsItsOutline) {
  const document::CSymbol* symbol = AddPath(kSquare, kSquareKinds);
  // The fill is set before the tool starts, so the symbol is already filled when reshaping begins
  // and the change is no part of the edit.
  const_cast<document::CSymbol*>(symbol)->SetAttr3(graphics::StockDarkGreyFill(), 0);
  Use(m_point);
  auto inside = [this]() {
    // The window is repainted first, so that nothing of the last picture is left under the new
    // one. The layer is then drawn by hand, because this view does not draw its drawing. The pixel
    // at (60, 60) is the middle of the square, away from the outline, and shows whether the fill
    // was drawn.
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
    document::DrawLayerTop(m_ctx, *view.Page(), *view.CurrentLayer(), 99, 0);
    const platform::RgbImage picture = Picture();
    return picture.pixels[size_t(60) * size_t(picture.width) + 60];
  };
  const uint32_t filled = inside();
  ASSERT_EQ(Query(m_point, CMD_RESHAPE_WIREFRAME, framework::EVT_EXECUTE), 1);
  EXPECT_EQ(Query(m_point, CMD_RESHAPE_WIREFRAME, framework::EVT_QUERY_CHECKED), 1);
  EXPECT_EQ(document::WireframeSymbol(), Selected());
  const uint32_t outlined = inside();
  EXPECT_NE(outlined, filled);
  // The commit makes a new symbol, so the wireframe has to pass from the old one to it. If it
  // stayed with the old one, the reshaped square would show its fill again. The moved corner
  // leaves (60, 60) inside the outline.
  DragMark(m_point, MarkOf(2), {5, 0});
  EXPECT_EQ(document::WireframeSymbol(), Selected());
  EXPECT_EQ(inside(), outlined);
  ASSERT_EQ(Query(m_point, CMD_RESHAPE_WIREFRAME, framework::EVT_EXECUTE), 1);
  EXPECT_EQ(document::WireframeSymbol(), nullptr);
  EXPECT_EQ(inside(), filled);
  ASSERT_EQ(Query(m_point, CMD_RESHAPE_WIREFRAME, framework::EVT_EXECUTE), 1);
  EXPECT_EQ(document::WireframeSymbol(), Selected());
  Use(m_idle);
  EXPECT_EQ(document::WireframeSymbol(), nullptr);
  EXPECT_EQ(inside(), filled);
  // The switch is kept in the profile, which the tests after this one read: it goes off the
  // way a user turns it off.
  Use(m_point);
  ASSERT_EQ(Query(m_point, CMD_RESHAPE_WIREFRAME, framework::EVT_EXECUTE), 1);
  EXPECT_EQ(GetReshapeState().wireframe, 0);
  Use(m_idle);
}

TEST_F(Reshape, APathOfTwoPointsBecomesALineAndTwoEqualPointsKeepTheShape) {
  const struct {
    std::vector<PointL> points;
    int16_t type;  // after removing the middle point
  } rows[] = {{{{20, 20}, {60, 60}, {100, 20}}, document::SHAPE_LINE},
              {{{20, 20}, {60, 60}, {20, 20}}, document::SHAPE_PATH}};
  for (const auto& row : rows) {
    view.selection.Clear();
    AddPath(row.points, {0, 0, 0});  // open, even where the ends meet
    Use(m_point);
    Select({1}, m_point);
    // With the middle point gone two ends are left. In the first row they are (20, 20) and (100,
    // 20), which make a line shape. In the second both are (20, 20), which would be a line of no
    // length, so the removal is not carried out and all three points stay.
    RemoveSelectedPoints(&m_point);
    ASSERT_NE(SelectedShape(), nullptr);
    EXPECT_EQ(SelectedShape()->ShapeType(), row.type);
    if (row.type == document::SHAPE_LINE) {
      const auto* line = static_cast<const document::CLineShape*>(SelectedShape());
      EXPECT_EQ(line->Start(), row.points[0]);
      EXPECT_EQ(line->End(), row.points[2]);
    } else {
      EXPECT_EQ(PointsOf(*SelectedPath()), row.points);
    }
    m_point.Release();
  }
}

// Between drags the current point follows the selected point under the pointer, and Curve
// Reshape shows that point's controls; an unselected point does not become current.
TEST_F(Reshape, TheCurrentPointFollowsTheSelectedPointUnderThePointer) {
  AddPath({{20, 20}, {100, 20}, {100, 100}, {60, 140}, {40, 140}, {20, 100}}, {0, 0, 0, B, B, 0});
  Use(m_curve);
  // With two points selected there is no single one to make current, so the current mark stays at
  // -1 until the pointer picks one of them.
  Select({0, 3}, m_curve);
  EXPECT_EQ(m_curve.currentMark, -1);
  auto hover = [&](int32_t point) {
    const PointL at = framework::GlobalMarkList().Position(static_cast<uint16_t>(MarkOf(point)));
    // The first move takes the pointer off the mark, so that the second is a real change of
    // position that ends on it.
    Move(at.x + 30, at.y + 30);
    Move(at.x, at.y);
  };
  hover(3);
  EXPECT_EQ(m_curve.currentMark, MarkOf(3));
  EXPECT_EQ(Kind(MarkOf(2)), RMARK_CONTROL);
  EXPECT_EQ(Kind(MarkOf(4)), RMARK_CONTROL);
  hover(0);
  EXPECT_EQ(m_curve.currentMark, MarkOf(0));
  // Control 2 belongs to point 3. Once point 0 is current it is hidden again, so the controls on
  // view are those of the current point and not of every selected one.
  EXPECT_EQ(Kind(MarkOf(2)), RMARK_CONTROL_HIDDEN);
  // Point 6 is the old corner at (100, 100) and is not selected, so point 0 stays current.
  hover(6);
  EXPECT_EQ(m_curve.currentMark, MarkOf(0));
}

TEST_F(Reshape, AMouseDragThatMovesNothingCommitsNothingAndSelectsThePoint) {
  AddPath(kSquare, kSquareKinds);
  Use(m_point);
  // Pressed and held on point 1 without moving: a drag of nothing.
  Move(90, 60);
  Move(100, 20);
  Down(100, 20);
  // Holding the button this long without moving makes the press a drag and not a click. The drag
  // has a delta of zero, so the point is selected and nothing is committed.
  Wait(GetDoubleClickTime());
  Up(100, 20);
  EXPECT_EQ(m_history.Current(), nullptr);
  EXPECT_EQ(GetReshapeState().selectedCount, 1);
  EXPECT_EQ(Kind(MarkOf(1)), RMARK_SELECTED);
  // Away and back to the press: nothing either.
  Wait(GetDoubleClickTime() + 10);
  Move(90, 60);
  Move(100, 20);
  Down(100, 20);
  Move(130, 50);
  // The pointer ends where it was pressed, so the whole drag adds up to zero although points moved
  // on the way. What counts for the commit is the result, not that there was movement.
  Move(100, 20);
  Up(100, 20);
  EXPECT_EQ(m_history.Current(), nullptr);
  EXPECT_EQ(PointsOf(*SelectedPath()), kSquare);
  // A drag that ends elsewhere commits once.
  Wait(GetDoubleClickTime() + 10);
  Move(90, 60);
  Move(100, 20);
  Down(100, 20);
  Move(120, 30);
  Move(130, 40);
  Up(130, 40);
  ASSERT_NE(m_history.Current(), nullptr);
  EXPECT_EQ(m_history.Current()->nameId, kUndoReshapeTextId);
  EXPECT_EQ(SelectedPath()->GetPoint(1), (PointL{130, 40}));
}

TEST_F(Reshape, APointDragDrawsInvertedFeedbackWithTheMarksOffAndRepaintsOnlyAtTheEnd) {
  AddPath(kSquare, kSquareKinds);
  Use(m_point);
  // The view's picture of the tool: white under its marks (this view draws no drawing).
  const platform::RgbImage blank = Picture();
  m_point.PaintFeedback(&view, &m_ctx);
  // Taken with the marks painted. The pixels that differ from the blank picture are those of the
  // marks, and the loop further down uses them to tell whether the marks went away.
  const platform::RgbImage marked = Picture();
  Move(90, 60);
  Move(100, 20);
  Down(100, 20);
  Move(130, 50);
  // The picture of the feedback at (130, 50). It is compared with a second visit to the same
  // place, after a stop at (110, 40).
  const platform::RgbImage pressed = Picture();
  Move(110, 40);
  const platform::RgbImage moved = Picture();
  // No part of the window is waiting to be repainted: a move takes the old feedback away by
  // drawing it again, not by invalidating the view.
  EXPECT_FALSE(GetUpdateRect(window, nullptr, FALSE));
  Move(130, 50);
  // Drawn inverted: back at the same place, the screen is as it was there.
  EXPECT_EQ(Picture().pixels, pressed.pixels);
  EXPECT_NE(moved.pixels, pressed.pixels);
  // The marks left the screen at the press: the dragged point's mark, where the feedback
  // no longer reaches, is white.
  auto nearTheFeedback = [](int32_t x, int32_t y) {
    // True for a pixel more than 4 away from (100, 20) in either direction. The loop skips those,
    // so it looks at the 9 by 9 square around the dragged point's old place.
    return std::abs(x - 100) > 4 || std::abs(y - 20) > 4;
  };
  int32_t markPixels = 0;
  for (int32_t y = 0; y < blank.height; ++y) {
    for (int32_t x = 0; x < blank.width; ++x) {
      const size_t i = size_t(y) * size_t(blank.width) + size_t(x);
      if (marked.pixels[i] == blank.pixels[i] || nearTheFeedback(x, y)) continue;
      ++markPixels;
      EXPECT_EQ(pressed.pixels[i], blank.pixels[i]) << x << "," << y;
    }
  }
  // Makes sure the loop compared something. If no mark had been painted there, every pixel would
  // have been skipped and the check would pass without meaning.
  EXPECT_GT(markPixels, 0);
  EXPECT_EQ(m_history.Current(), nullptr);
  Up(130, 50);
  // The end repaints the view with the marks back.
  EXPECT_EQ(GetReshapeState().marksOffForDrag, 0);
  ASSERT_NE(m_history.Current(), nullptr);
  EXPECT_EQ(m_history.Current()->nameId, kUndoReshapeTextId);
  EXPECT_EQ(SelectedPath()->GetPoint(1), (PointL{130, 50}));
  EXPECT_EQ(Picture().pixels, blank.pixels);
  ASSERT_EQ(m_history.Undo(), 1);
  EXPECT_EQ(PointsOf(*SelectedPath()), kSquare);
}

TEST_F(Reshape, EachReshapeToolShowsItsCursorOffAndOverAPoint) {
  AddPath(kSquare, kSquareKinds);
  const struct {
    CReshapeToolBase* tool;
    int x, y;
    int id;
  } rows[] = {{&m_point, 60, 60, 1069},
              {&m_point, 100, 20, 1070},
              {&m_curve, 60, 60, 1071},
              {&m_curve, 20, 100, 1072},
              // The point tools: Add Point and Delete Point one cursor each, Slice its pair.
              {&m_add, 60, 60, 1067},
              {&m_add, 100, 20, 1067},
              {&m_remove, 100, 20, 1068},
              {&m_slice, 60, 60, 1044},
              {&m_slice, 100, 20, 1045}};
  for (const auto& row : rows) {
    Use(*row.tool);
    // The pointer comes from a few pixels away, so that the last move is a real one and the tool
    // sets its cursor for the place under test.
    Move(row.x + 7, row.y + 5);
    Move(row.x, row.y);
    // For a cursor resource that is already loaded, LoadCursor returns the existing handle, so
    // comparing handles is enough to tell which cursor is showing.
    const HCURSOR want = LoadCursor(platform_ThisModule(), MAKEINTRESOURCE(row.id));
    ASSERT_TRUE(want) << row.id;
    EXPECT_EQ(::GetCursor(), want) << row.id << " at " << row.x << "," << row.y;
  }
}

TEST_F(Reshape, ADragWithCtrlKeepsToStepsOfFifteenDegrees) {
  AddPath(kSquare, kSquareKinds);
  Use(m_point);
  Move(90, 60);
  Move(100, 20);
  // Ctrl goes down before the press and comes up after the release, so the whole drag runs with
  // it. From (100, 20) to (130, 22) the delta is (30, 2), an angle of about 4 degrees. The nearest
  // step is 0 degrees, which leaves the point on the horizontal at (130, 20).
  Key(VK_CONTROL, true);
  Down(100, 20);
  Move(115, 21);
  Move(130, 22);
  Up(130, 22);
  Key(VK_CONTROL, false);
  ASSERT_NE(m_history.Current(), nullptr);
  EXPECT_EQ(SelectedPath()->GetPoint(1), (PointL{130, 20}));
}

TEST_F(Reshape, ACommitWithoutAChangeRecordsNothing) {
  AddPath(kSquare, kSquareKinds);
  Use(m_point);
  // No edit has been made since the tool started, so the path to commit equals the symbol's and no
  // step is recorded.
  CommitReshape(&m_point, 1);
  EXPECT_EQ(m_history.Current(), nullptr);
  // A point type that changes nothing records nothing either.
  Select({1}, m_point);
  SetReshapePointType(&m_point, CMD_CORNER);
  EXPECT_EQ(m_history.Current(), nullptr);
}

// --- Point commands ---------------------------------------------------------------------

TEST_F(Reshape, AddPointSplitsABezierExactlyAndTruncatesOnALine) {
  AddPath({{0, 0}, {0, 90}, {90, 90}, {90, 0}, {-10, -10}}, {0, B, B, 0, 0});
  Use(m_point);
  // A copy, so that the insertions below leave the tool's own edit and the symbol alone. The
  // clicks at the end of the test still start from five points.
  CPathShape path(*Entry());
  // Halving the sides of the control polygon gives (0, 45), (45, 90) and (90, 45); halving again
  // gives (22.5, 67.5) and (67.5, 67.5), and the curve's middle is (45, 67.5). Cutting off the
  // fractions gives the values below. The new anchor is point 3, after the two new controls of the
  // first half.
  EXPECT_EQ(InsertPointAt(MarkOf(0), path, 0, 0.5), MarkOf(3));
  EXPECT_EQ(PointsOf(path),
            (std::vector<PointL>{
                {0, 0}, {0, 45}, {22, 67}, {45, 67}, {67, 67}, {90, 45}, {90, 0}, {-10, -10}}));
  EXPECT_EQ(KindsOf(path), (std::vector<uint8_t>{0, B, B, 1, B, B, 0, 0}));
  // On the line from (90, 0) to (-10, -10), a third of the way: (56.67, -3.33) toward zero.
  EXPECT_EQ(InsertPointAt(MarkOf(6), path, 6, 1.0 / 3), MarkOf(7));
  EXPECT_EQ(path.GetPoint(7), (PointL{56, -3}));
  EXPECT_EQ(path.GetNodeKind(7), 0);
  // At the ends nothing is inserted.
  EXPECT_EQ(InsertPointAt(MarkOf(6), path, 6, 0), MarkOf(6));
  EXPECT_EQ(InsertPointAt(MarkOf(6), path, 6, 1), MarkOf(7));
  EXPECT_EQ(path.GetPointCount(), 9);
  // A click near the line through the Add Point tool: one undo step, the new point selected.
  Use(m_add);
  GetReshapeState().hitMark = -1;
  // The line from (90, 0) to (-10, -10) passes through (40, -5), so the click falls on it. A line
  // gains one point where a curve would gain three, which makes six. After the insertion the view
  // goes back to the reshape tool used last.
  AddPointAtClick(&m_add, {40, -5});
  ASSERT_EQ(SelectedPath()->GetPointCount(), 6);
  EXPECT_EQ(m_history.Current()->nameId, kUndoReshapeTextId);
  EXPECT_EQ(GetReshapeState().selectedCount, 1);
  EXPECT_EQ(view.SelectedTool(), &m_point);
  // With Shift held the tool stays for the next click.
  Use(m_add);
  framework::Tracking().shiftDown = 1;
  AddPointAtClick(&m_add, {70, -2});
  framework::Tracking().shiftDown = 0;
  EXPECT_EQ(view.SelectedTool(), &m_add);
  EXPECT_EQ(SelectedPath()->GetPointCount(), 7);
}

TEST_F(Reshape, RemovingTheMiddleAnchorOfTwoBeziersLeavesOneAndRemovingAllDeletes) {
  AddPath({{0, 0}, {0, 40}, {20, 60}, {50, 60}, {80, 60}, {100, 40}, {100, 0}},
          {0, B, B, 0, B, B, 0});
  Use(m_point);
  Select({3}, m_point);
  ASSERT_EQ(Query(m_point, app::EDIT_DELETE, framework::EVT_QUERY), 1);
  ASSERT_EQ(Query(m_point, app::EDIT_DELETE, framework::EVT_EXECUTE), 1);
  const CPathShape* path = SelectedPath();
  ASSERT_NE(path, nullptr);
  ASSERT_EQ(KindsOf(*path), (std::vector<uint8_t>{0, B, B, 0}));
  EXPECT_EQ(path->GetPoint(0), (PointL{0, 0}));
  EXPECT_EQ(path->GetPoint(3), (PointL{100, 0}));
  // The controls keep the outer directions: straight up from each end.
  EXPECT_EQ(path->GetPoint(1).x, 0);
  // One curve now has to replace two. With both controls at y = 40 it would rise to 0.75 * 40 = 30
  // at most, well below the removed anchor at y = 60, so the controls must reach further out along
  // their old directions.
  EXPECT_GT(path->GetPoint(1).y, 40);
  EXPECT_EQ(path->GetPoint(2).x, 100);
  EXPECT_EQ(view.SelectedTool(), &m_point);
  // Every point: the symbol goes as one "&Undo Delete" step.
  ASSERT_EQ(Query(m_point, app::EDIT_SELECT_ALL, framework::EVT_EXECUTE), 1);
  // With every point selected there is no path left to commit, so the symbol itself is removed.
  // The step has the delete name and not the reshape one, and a single Undo brings the symbol
  // back.
  ASSERT_EQ(Query(m_point, CMD_REMOVE_POINT, framework::EVT_EXECUTE), 1);
  EXPECT_EQ(Symbols(), 0u);
  EXPECT_EQ(m_history.Current()->nameId, kUndoDeleteTextId);
  ASSERT_EQ(m_history.Undo(), 1);
  EXPECT_EQ(Symbols(), 1u);
}

TEST_F(Reshape, RemovingTheFirstPointOfAClosedPathKeepsItClosed) {
  AddPath(kSquare, kSquareKinds);
  Use(m_point);
  Select({0}, m_point);
  RemoveSelectedPoints(&m_point);
  const CPathShape* path = SelectedPath();
  ASSERT_NE(path, nullptr);
  // Point 1 becomes the start, and the closing point has to follow it from (20, 20) to (100, 20).
  // Five points become four and the closed flag stays on the last one.
  EXPECT_EQ(PointsOf(*path), (std::vector<PointL>{{100, 20}, {100, 100}, {20, 100}, {100, 20}}));
  EXPECT_TRUE(path->HasClosedMark());
}

TEST_F(Reshape, SlicingAnOpenPathGivesTwoSymbolsAndAClosedOneOpensAtTheSlice) {
  AddPath({{20, 20}, {60, 20}, {100, 20}, {100, 60}}, {});
  Use(m_point);
  Select({2}, m_point);
  ASSERT_EQ(Query(m_point, CMD_SLICE, framework::EVT_EXECUTE), 1);
  EXPECT_EQ(view.SelectedTool(), &m_point);
  ASSERT_EQ(Symbols(), 2u);
  const document::CSymbol* first = view.CurrentLayer()->Symbols().GetHeadPosition()->data.Get();
  const document::CSymbol* second = view.CurrentLayer()->Symbols().GetTailPosition()->data.Get();
  const CPathShape* a = document::GetShapeOfShapeSymbol(first)->AsPath();
  const CPathShape* b = document::GetShapeOfShapeSymbol(second)->AsPath();
  ASSERT_TRUE(a && b);
  // The sliced point ends the first path and starts the second, so the two still touch at (100,
  // 20) and four points become five in all.
  EXPECT_EQ(PointsOf(*a), (std::vector<PointL>{{20, 20}, {60, 20}, {100, 20}}));
  EXPECT_EQ(PointsOf(*b), (std::vector<PointL>{{100, 20}, {100, 60}}));
  // One undo step takes both back.
  EXPECT_EQ(m_history.Current()->nameId, kUndoReshapeTextId);
  ASSERT_EQ(m_history.Undo(), 1);
  EXPECT_EQ(Symbols(), 1u);
  m_point.Release();

  view.selection.Clear();
  ClearLayer();
  AddPath(kSquare, kSquareKinds);
  Use(m_point);
  Select({2}, m_point);
  // Slicing a closed path leaves one symbol. The path now starts at the sliced corner and runs
  // round to it again, and the old start (20, 20), held twice before, appears once. The ends still
  // meet, but the path is no longer marked closed.
  ASSERT_TRUE(SliceAtPoint(&m_point, {}));
  const CPathShape* opened = SelectedPath();
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(PointsOf(*opened),
            (std::vector<PointL>{{100, 100}, {20, 100}, {20, 20}, {100, 20}, {100, 100}}));
  EXPECT_FALSE(opened->HasClosedMark());
  EXPECT_EQ(Symbols(), 1u);
}

TEST_F(Reshape, CommandsThatCannotApplyChangeAndRecordNothing) {
  AddPath({{20, 20}, {40, 10}, {60, 10}, {80, 20}}, {0, B, B, 0});
  Use(m_point);
  // Slice on a control mark: no segment of its own.
  DeselectAllReshapePoints();
  GetReshapeState().hitMark = static_cast<int16_t>(MarkOf(1));
  EXPECT_FALSE(SliceAtPoint(&m_point, {}));
  // Slice at an end of an open path.
  Select({0}, m_point);
  // A cut at an end would leave nothing on one side, so the call refuses it.
  EXPECT_FALSE(SliceAtPoint(&m_point, {}));
  // A path of one point has one end to join.
  view.selection.Clear();
  AddPath({{30, 30}}, {});
  Use(m_point);
  EXPECT_EQ(CanJoinReshapePoints(&m_point), 0);
  JoinReshapePoints(&m_point);
  EXPECT_EQ(m_history.Current(), nullptr);
  // The count is 2 because the first path is still in the layer beside the path of one point.
  // Neither the slices nor the join added or removed a symbol.
  EXPECT_EQ(Symbols(), 2u);
}

TEST_F(Reshape, JoiningTheCoincidentEndsOfOnePathClosesItWithoutANewPoint) {
  const struct {
    std::vector<PointL> points;
    std::vector<PointL> joined;
  } rows[] = {
      {{{20, 20}, {100, 20}, {100, 100}, {20, 20}}, {{20, 20}, {100, 20}, {100, 100}, {20, 20}}},
      {{{20, 20}, {100, 20}, {100, 100}}, {{20, 20}, {100, 20}, {100, 100}, {20, 20}}}};
  for (const auto& row : rows) {
    view.selection.Clear();
    // Open, even where the ends meet.
    AddPath(row.points, std::vector<uint8_t>(row.points.size(), 0));
    Use(m_point);
    ASSERT_EQ(Query(m_point, CMD_JOIN_POINTS, framework::EVT_QUERY), 1);
    ASSERT_EQ(Query(m_point, CMD_JOIN_POINTS, framework::EVT_EXECUTE), 1);
    const CPathShape* path = SelectedPath();
    ASSERT_NE(path, nullptr);
    // Ends that already meet need only the closed flag, and the four points stay. Ends that are
    // apart get a closing point equal to the first, so three points become four. Once closed the
    // path has no free ends, and the command is disabled.
    EXPECT_EQ(PointsOf(*path), row.joined);
    EXPECT_TRUE(path->HasClosedMark());
    EXPECT_EQ(Query(m_point, CMD_JOIN_POINTS, framework::EVT_QUERY), 0);
    m_point.Release();
  }
}

TEST_F(Reshape, PointTypesTurnCornersIntoCurvesAndBack) {
  AddPath(kPolyline, {});
  Use(m_curve);
  Select({3}, m_curve);
  ASSERT_EQ(Query(m_curve, CMD_SYMMETRICAL, framework::EVT_EXECUTE), 1);
  const CPathShape* path = SelectedPath();
  ASSERT_NE(path, nullptr);
  // In the committed path the corner is still at index 3, since the commit keeps the controls
  // Curve Reshape added. They are dropped when the tool is released, and only if they lie on their
  // anchors by then.
  EXPECT_EQ(path->GetNodeKind(3), geometry::NODE_SYMMETRICAL);
  EXPECT_EQ(m_curve.PointType(), CMD_SYMMETRICAL);
  EXPECT_EQ(Query(m_curve, CMD_SYMMETRICAL, framework::EVT_QUERY_CHECKED), 1);
  EXPECT_EQ(ReshapeRibbonState().pointType, CMD_SYMMETRICAL);
  EXPECT_EQ(m_history.Current()->nameId, kUndoReshapeTextId);
  // Corner pulls the arms onto the anchor; leaving Curve Reshape straightens the segments.
  ASSERT_EQ(Query(m_curve, CMD_CORNER, framework::EVT_EXECUTE), 1);
  EXPECT_EQ(SelectedPath()->GetPoint(2), SelectedPath()->GetPoint(3));
  m_curve.Release();
  EXPECT_EQ(PointsOf(*SelectedPath()), kPolyline);
}

TEST_F(Reshape, ToCurvesTurnsTheSymbolsShapeIntoAPathAsOneUndoStep) {
  AddShape(new document::CRectShape(BoundsL{20, 20, 120, 80}));
  Use(m_point);
  ASSERT_EQ(Query(m_point, CMD_TO_CURVES, framework::EVT_QUERY), 1);
  ASSERT_EQ(Query(m_point, CMD_TO_CURVES, framework::EVT_EXECUTE), 1);
  const CPathShape* path = SelectedPath();
  ASSERT_NE(path, nullptr);
  EXPECT_TRUE(path->HasClosedMark());
  EXPECT_EQ(path->GetPoint(0), path->GetPoint(path->GetPointCount() - 1));
  EXPECT_EQ(m_history.Current()->nameId, kUndoToCurvesTextId);
  // A path has nothing to convert.
  EXPECT_EQ(Query(m_point, CMD_TO_CURVES, framework::EVT_QUERY), 0);
  ASSERT_EQ(m_history.Undo(), 1);
  // Undo leaves the rectangle's symbol selected, with its shape a rectangle again and not a path.
  ASSERT_NE(SelectedShape(), nullptr);
  EXPECT_EQ(SelectedShape()->ShapeType(), document::SHAPE_RECT);
}

// --- Paths from drawing files -----------------------------------------------------------

TEST_F(Reshape, OddPathsReshapeCommitAndUndo) {
  std::vector<PointL> many;
  // A long zigzag: x counts up and y runs through 0, 3, ... 18 and starts over. In Curve Reshape a
  // polyline of this length has 8000 + 2 * 7999 = 23998 points, while mark numbers are handled as
  // 16-bit values.
  for (int32_t i = 0; i < 8000; ++i) many.push_back({i, (i % 7) * 3});
  const struct {
    std::vector<PointL> points;
    std::vector<uint8_t> kinds;
  } rows[] = {
      {{{30, 30}}, {}},
      {{{30, 30}, {30, 30}, {30, 30}}, {}},
      {{{30, 30}, {30, 30}, {60, 60}, {60, 60}}, {0, B, B, 0}},
      {{{30, 30}, {60, 30}, {60, 60}}, {0, 0, C}},  // marked closed, not ending at its start
      {{{30, 30}, {60, 30}}, {0, B}},               // a control with no segment
      {many, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.points.size());
    view.selection.Clear();
    ClearLayer();
    AddPath(row.points, row.kinds);
    for (CReshapeTool* tool : {&m_point, &m_curve}) {
      Use(*tool);
      // With all points selected the drag moves the whole path, also for paths whose points
      // coincide. The results of the commands are not checked, as some do not apply to every row;
      // the test asks that each one can run and be undone.
      ASSERT_EQ(Query(*tool, app::EDIT_SELECT_ALL, framework::EVT_EXECUTE), 1);
      DragMark(*tool, MarkOf(0), {3, 4});
      SetReshapePointType(tool, CMD_SYMMETRICAL);
      SetReshapePointType(tool, CMD_CORNER);
      JoinReshapePoints(tool);
      (void)SliceAtPoint(tool, {31, 31});
      tool->Release();
    }
    Use(m_point);
    ASSERT_EQ(Query(m_point, app::EDIT_SELECT_ALL, framework::EVT_EXECUTE), 1);
    RemoveSelectedPoints(&m_point);
    m_point.Release();
    // Undo until nothing is left, so that the next row does not start with this row's steps in the
    // history.
    while (m_history.Undo() == 1) {
    }
  }
}

// Paths of any node kinds, as a drawing file may hold them, through every command in turn.
TEST_F(Reshape, PathsOfAnyNodeKindsSurviveEveryCommand) {
  const uint8_t kinds[] = {0, 1, 2, 3, B, 0x20, C, 0x83, 0x90};
  // A fixed seed gives the same rounds on every run, so a failing round can be run again as it
  // was.
  uint32_t seed = 12345;
  auto next = [&seed](uint32_t n) {
    // The unsigned multiplication wraps on purpose. The low bits of such a generator repeat after
    // a few steps, so the number is taken from the high half. The argument n must not be 0, as it
    // is a divisor.
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  // Every step of a round stays in the history, so that undoing them all goes back to the start.
  m_history.SetUndoLevels(100);
  for (int round = 0; round < 400; ++round) {
    SCOPED_TRACE(round);
    view.selection.Clear();
    ClearLayer();
    const uint32_t n = 1 + next(12);
    std::vector<PointL> points;
    std::vector<uint8_t> nodes;
    for (uint32_t i = 0; i < n; ++i) {
      // Coordinates are 0, 20, 40, 60 or 80, so there are 25 places for up to 12 points. Points
      // and controls often fall on each other, which brings up segments of no length and ends that
      // meet.
      points.push_back({int32_t(next(5)) * 20, int32_t(next(5)) * 20});
      nodes.push_back(kinds[next(std::size(kinds))]);
    }
    AddPath(points, nodes);
    // What the layer holds before the commands: undoing them all gives it back.
    auto layerPaths = [&] {
      std::vector<std::pair<std::vector<PointL>, std::vector<uint8_t>>> held;
      document::SymbolList& list = view.CurrentLayer()->Symbols();
      for (auto pos = list.GetHeadPosition(); pos; pos = list.Next(pos)) {
        const document::CShape* shape = document::GetShapeOfShapeSymbol(list.GetAt(pos));
        if (shape && shape->AsPath())
          held.emplace_back(PointsOf(*shape->AsPath()), KindsOf(*shape->AsPath()));
        else
          held.emplace_back();
      }
      return held;
    };
    const auto original = layerPaths();
    CReshapeTool& tool = next(2) ? m_point : m_curve;
    Use(tool);
    // Every path of the layer and of the edit has points and node kinds, and its points lie
    // near where the commands can put them (made on 0-80, moved by drags of a few units).
    auto check = [&](int step) {
      SCOPED_TRACE(step);
      std::vector<const CPathShape*> paths;
      document::SymbolList& list = view.CurrentLayer()->Symbols();
      for (auto pos = list.GetHeadPosition(); pos; pos = list.Next(pos)) {
        const document::CShape* shape = document::GetShapeOfShapeSymbol(list.GetAt(pos));
        if (shape && shape->AsPath()) paths.push_back(shape->AsPath());
      }
      // Entry() returns null past the last entry, which ends the loop.
      for (size_t i = 0; Entry(i); ++i) paths.push_back(Entry(i));
      for (const CPathShape* path : paths) {
        ASSERT_GT(path->GetPointCount(), 0);
        ASSERT_NE(path->Points(), nullptr);
        ASSERT_NE(path->NodeKinds(), nullptr);
        for (const PointL& p : PointsOf(*path)) {
          // Much wider than the commands need: points start within 0 to 80, and eight drags by (7,
          // -5) move one by at most 56 and 40. A value beyond 1000 therefore means a coordinate
          // went wrong and not that it was dragged far.
          EXPECT_TRUE(p.x >= -1000 && p.x <= 1000 && p.y >= -1000 && p.y <= 1000)
              << p.x << "," << p.y;
        }
      }
    };
    // The commands run, named in a failure.
    std::string done;
    // A command may end the round early: the view may turn to another tool, or there may be no
    // single selected symbol any more, as after a slice in two or the removal of every point.
    for (int step = 0; step < 8 && view.SelectedTool() == &tool && Selected(); ++step) {
      const uint16_t count = framework::GlobalMarkList().Count();
      if (count > 1) {
        DeselectAllReshapePoints();
        // Mark 0 is the separator, so marks are drawn from 1 to count - 1. One of them may be a
        // control or a closing point, which does not toggle; the command then runs with nothing
        // selected, a case worth having too.
        ToggleReshapePoint(int32_t(1 + next(count - 1)));
        tool.SetPointType(UpdateCurrentReshapePoint(&tool, GetReshapeState().selectedCount == 1));
      }
      const uint32_t command = next(7);
      switch (command) {
        case 0:
          // The check on the count keeps next() from being called with 0 when the list holds no
          // more than the separator.
          DragMark(tool, int32_t(1 + next(count > 1 ? count - 1 : 1)), {7, -5});
          break;
        case 1:
          SetReshapePointType(&tool, int16_t(CMD_CORNER + next(4)));
          break;
        case 2:
          JoinReshapePoints(&tool);
          break;
        case 3:
          // With no mark hit, the slice has to go by the position given and not by a mark left
          // from the drag of an earlier step. The same goes for the added point below.
          GetReshapeState().hitMark = -1;
          (void)SliceAtPoint(&tool, {int32_t(next(100)), int32_t(next(100))});
          break;
        case 4:
          GetReshapeState().hitMark = -1;
          AddPointAtClick(&tool, {int32_t(next(100)), int32_t(next(100))});
          break;
        case 5:
          RemoveSelectedPoints(&tool);
          break;
        default:
          (void)Query(tool, app::EDIT_SELECT_ALL, framework::EVT_EXECUTE);
          break;
      }
      done += std::to_string(command) + " ";
      check(step);
      if (view.SelectedTool() != &tool) break;
    }
    // The tool is released before the undo loop, since leaving it may still change the symbol, and
    // that change must be undone as well.
    if (view.SelectedTool() == &tool) tool.Release();
    check(-1);
    while (m_history.Undo() == 1) {
    }
    // Both points and node kinds must be back. On a failure the message lists the numbers of the
    // switch cases in the order they ran, which together with the round tells how to repeat it.
    EXPECT_EQ(layerPaths(), original)
        << (&tool == &m_point ? "point reshape: " : "curve reshape: ") << done;
  }
}

// --- The picture --------------------------------------------------------------------------------

TEST_F(Reshape, APathInPointReshapeWithSelectedAndUnselectedMarksAndControlArms) {
  AddPath({{40, 200}, {40, 60}, {140, 40}, {160, 120}, {200, 200}, {280, 200}, {280, 80}},
          {0, B, B, geometry::NODE_SYMMETRICAL, B, B, 0});
  Use(m_curve);
  Select({3}, m_curve);
  // Toggled directly and not through Select(), so the current point is not worked out again. Point
  // 3 keeps its controls and arms on view while point 6 shows as selected beside it. Both segments
  // are curves already, so the indices are those of the table.
  ToggleReshapePoint(MarkOf(6));
  InvalidateRect(window, nullptr, TRUE);
  UpdateWindow(window);
  graphics::CWindowContext paint;
  ASSERT_TRUE(paint.InitForWindow(window));
  paint.SetClipRectDevice({0, 0, 320, 240});
  // The layer is drawn first and the marks after it, so that the marks and arms lie on top of the
  // path.
  document::DrawLayerTop(paint, *view.Page(), *view.CurrentLayer(), 99, 0);
  m_curve.PaintFeedback(&view, &paint);
  // The context is let go before the screen is read back for the comparison.
  paint.InitEmpty();
  EXPECT_EQ(testkit::CompareWithReference(
                Picture(), std::string(INKSTRA_TEST_DATA) + "/tools/reshapemarks.png"),
            "");
}

}  // namespace
}  // namespace tools
