// The drag machine of the creation tools, driven by the mouse on a view of a drawing: what a
// drag builds and what it leaves in the undo history, the rubber band, and the commands.
#include "tools/creationtool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "buildpaths/testpaths.h"
#include "document/drawing.h"
#include "document/groupsymbol.h"
#include "document/page.h"
#include "document/pathshape.h"
#include "document/undohistory.h"
#include "framework/eventtarget.h"
#include "framework/tests/viewfixture.h"
#include "graphics/colorrecord.h"
#include "graphics/interiorfill.h"
#include "graphics/marklist.h"
#include "graphics/tests/enginesession.h"
#include "graphics/windowcontext.h"
#include "platform/module.h"
#include "platform/testkit/testkit.h"
#include "tools/feedback.h"

namespace tools {
namespace {

using framework::GetDragState;
using geometry::BoundsL;
using geometry::PointL;

// A rectangle tool: its rubber band is the outline of the drag's rectangle (the invisible fill
// of pen 6), its shape a closed path on it.
class CBoxTool : public CCreationTool {
 public:
  CBoxTool() : CCreationTool(0x0F) {}
  void DrawIdleFeedback() override {
    ++idleDraws;
    const BoundsL& b = GetDragState().bounds;
    BoundsL r;
    ConstrainDragRect(r, b.left, b.top, b.right, b.bottom, 0, 0);
    DrawShapeFeedback(View(), nullptr, &r, 6);
  }
  document::CShape* BuildSymbol(geometry::TransformRecord&) override {
    const BoundsL& b = GetDragState().bounds;
    const PointL corners[4] = {
        {b.left, b.top}, {b.right, b.top}, {b.right, b.bottom}, {b.left, b.bottom}};
    built = b;
    return new document::CPathShape(0, corners, 4, 1);
  }
  int16_t ComputeConstraintMode(int16_t ctrl, int16_t) override { return ctrl; }
  int idleDraws = 0;
  BoundsL built = geometry::kEmptyBounds;
};

// A polyline tool of several drags: each release adds the point it ends on, and only a click,
// Escape between drags or the tool's release ends the shape.
class CPolylineTool : public CCreationTool {
 public:
  int16_t BeginsMultiStep() override { return 1; }
  int16_t IsStepFinal() override { return 0; }
  int16_t ContinueShape(int16_t& keepOrigin) override {
    keepOrigin = 0;
    return 1;
  }
  void UpdateMultiStep() override { last = GetDragState().current; }
  void OnDrag(int16_t phase) override {
    if (phase == framework::DRAG_BEGIN && points.empty()) points.push_back(GetDragState().tracked);
    CCreationTool::OnDrag(phase);
    if (phase == framework::DRAG_END) points.push_back(last);
  }
  document::CShape* BuildMultiStepShape(geometry::TransformRecord&) override {
    return new document::CPathShape(0, points.data(), int32_t(points.size()), 0);
  }
  void EndMultiStep() override {
    ++ended;
    points.clear();
  }
  std::vector<PointL> points;
  PointL last = {0, 0};
  int ended = 0;
};

class CreationDrag : public framework::testing::ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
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
    view.SetTool(&m_tool, 0);
    testkit::PumpMessages();
  }
  void TearDown() override {
    view.Tracker().SetTrackerTarget(window, nullptr);
    SetCursorPositioning(true);
    graphics::SetGlyphUnit({0, 0});
    graphics::SetMarkModule(0);
    view.context = nullptr;
    m_ctx.InitEmpty();
    document::SetActiveHistory(nullptr);
    view.selection.Clear();
    ViewTest::TearDown();
    view.position = {};
    GetDragState() = framework::DragState{};
  }
  size_t Symbols() { return view.CurrentLayer()->Symbols().GetCount(); }
  platform::RgbImage Picture() const {
    RECT r;
    GetWindowRect(window, &r);
    return testkit::ScreenArea(r);
  }
  // A press held until the drag begins, without leaving the drag slop.
  void HoldDown(int x, int y) {
    Down(x, y);
    Wait(GetDoubleClickTime());
  }

  graphics::test::CEngineSession m_engine;
  document::CDrawing m_drawing;
  document::CUndoManager m_history;
  graphics::CWindowContext m_ctx;
  CBoxTool m_tool;
};

TEST_F(CreationDrag, ADragInsideTheStartMarkBuildsNothingAndLeavesTheHistoryAsItWas) {
  const platform::RgbImage blank = Picture();
  const uint32_t records = m_history.RecordCount();
  HoldDown(60, 60);
  ASSERT_TRUE(m_tool.HasInputFlag(framework::INPUT_DRAGGING));
  // The group the drag opened waits for its first record.
  EXPECT_EQ(m_history.PendingGroups(), 1);
  Move(62, 61);
  Up(62, 61);
  EXPECT_EQ(Symbols(), 0u);
  EXPECT_EQ(m_tool.built, geometry::kEmptyBounds);
  EXPECT_EQ(m_history.OpenGroups(), 0);
  EXPECT_EQ(m_history.PendingGroups(), 0);
  EXPECT_EQ(m_history.RecordCount(), records);
  EXPECT_EQ(m_history.Current(), nullptr);
  // The rubber band went with the drag.
  EXPECT_EQ(Picture().pixels, blank.pixels);
}

TEST_F(CreationDrag, ADragOutOfTheMarkInsertsTheShapeAsOneUndoStep) {
  const platform::RgbImage blank = Picture();
  Down(40, 30);
  Move(80, 50);
  Move(150, 120);
  // The rubber band is on the screen while the drag runs.
  EXPECT_NE(Picture().pixels, blank.pixels);
  EXPECT_EQ(GetDragState().bounds, (BoundsL{40, 30, 150, 120}));
  EXPECT_EQ(DragGeometryContext().dragRunning, 1);
  Up(150, 120);
  EXPECT_EQ(Picture().pixels, blank.pixels);
  EXPECT_EQ(m_tool.built, (BoundsL{40, 30, 150, 120}));
  ASSERT_EQ(Symbols(), 1u);
  EXPECT_EQ(document::CountSelected(view.selection), 1u);
  EXPECT_EQ(m_history.OpenGroups(), 0);
  ASSERT_NE(m_history.Current(), nullptr);
  EXPECT_EQ(m_history.Current()->nameId, kUndoAddTextId);
  // Undo takes the whole creation back.
  ASSERT_EQ(m_history.Undo(), 1);
  EXPECT_EQ(Symbols(), 0u);
  EXPECT_EQ(m_history.Current(), nullptr);
}

TEST_F(CreationDrag, CtrlDuringADragHoldsItToFifteenDegreesAndEscapeCancelsIt) {
  Down(40, 40);
  Move(100, 44);
  Move(140, 47);
  EXPECT_EQ(GetDragState().current, (PointL{140, 47}));
  Key(VK_CONTROL, true);
  EXPECT_EQ(GetDragState().constraintMode, 1);
  EXPECT_EQ(GetDragState().current, (PointL{140, 40}));
  Key(VK_CONTROL, false);
  Key(VK_ESCAPE, true);
  Key(VK_ESCAPE, false);
  Up(140, 47);
  EXPECT_EQ(Symbols(), 0u);
  EXPECT_EQ(m_history.OpenGroups(), 0);
  EXPECT_EQ(m_history.Current(), nullptr);
}

TEST_F(CreationDrag, TheOtherButtonMovesTheWholeBandWithoutChangingItsSize) {
  Down(40, 30);
  Move(100, 80);
  Down(100, 80, 1);
  Move(130, 100);
  EXPECT_EQ(GetDragState().bounds, (BoundsL{70, 50, 130, 100}));
  Up(130, 100, 1);
  Move(140, 100);
  Up(140, 100);
  EXPECT_EQ(m_tool.built, (BoundsL{70, 50, 140, 100}));
  EXPECT_EQ(Symbols(), 1u);
}

TEST_F(CreationDrag, NewShapesTakeTheCurrentAttributesAndSelectAllReturnsToTheDefaultTool) {
  foundation::CurrentFillContext().SetObject(
      std::make_unique<graphics::CSolidFill>(graphics::MakeRgbColor(10, 200, 30)));
  Down(40, 30);
  Move(150, 120);
  Up(150, 120);
  foundation::CurrentFillContext().ClearObject();
  const document::CSymbol* made = document::GetFirst(view.selection);
  ASSERT_NE(made, nullptr);
  ASSERT_NE(made->GetAttr3(), nullptr);
  EXPECT_EQ(graphics::ColorToRGB(*made->GetAttr3()->GetForeColor()),
            graphics::ColorToRGB(graphics::MakeRgbColor(10, 200, 30)));
  // Select All runs the view's select-all and hands the view back to its default tool.
  CBoxTool fallback;
  view.SetDefaultTool(&fallback);
  EXPECT_EQ(m_tool.HandleEvent(app::EDIT_SELECT_ALL, framework::EVT_EXECUTE, nullptr, nullptr), 1);
  EXPECT_EQ(view.SelectedTool(), &fallback);
  view.SetTool(&m_tool, 0);
  view.SetDefaultTool(nullptr);
}

TEST_F(CreationDrag, EscapeDuringADragDiscardsAShapeInProgressAndBetweenDragsFinishesIt) {
  CPolylineTool tool;
  view.SetTool(&tool, 0);
  // Two drags, then Escape while the button is up: the shape of three points is made.
  Down(20, 20);
  Move(60, 20);
  Up(60, 20);
  EXPECT_EQ(GetDragState().shapeInProgress, 1);
  Down(60, 20);
  Move(60, 80);
  Up(60, 80);
  EXPECT_EQ(Symbols(), 0u);
  Key(VK_ESCAPE, true);
  Key(VK_ESCAPE, false);
  EXPECT_EQ(GetDragState().shapeInProgress, 0);
  ASSERT_EQ(Symbols(), 1u);
  const document::CShape* shape =
      document::GetShapeOfShapeSymbol(document::GetFirst(view.selection));
  ASSERT_NE(document::AsPathShape(shape), nullptr);
  EXPECT_EQ(document::AsPathShape(shape)->GetPointCount(), 3);
  EXPECT_EQ(document::AsPathShape(shape)->GetPoint(2), (PointL{60, 80}));
  // A drag from an end of the selected path continues it; the shape finished then becomes
  // that symbol's shape, as one undo step that gives the old shape back.
  const document::CShape* first = shape;
  Down(60, 80);
  Move(100, 120);
  Up(100, 120);
  EXPECT_EQ(GetDragState().shapeInProgress, 1);
  tool.OnClick();
  ASSERT_EQ(Symbols(), 1u);
  const document::CSymbol* replaced = document::GetFirst(view.selection);
  const document::CPathShape* path =
      document::AsPathShape(document::GetShapeOfShapeSymbol(replaced));
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(path->GetPointCount(), 2);
  EXPECT_EQ(path->GetPoint(0), (PointL{60, 80}));
  EXPECT_EQ(path->GetPoint(1), (PointL{100, 120}));
  ASSERT_EQ(m_history.Undo(), 1);
  const document::CSymbol* restored = document::SharedList<document::CSymbol>::GetAt(
      view.CurrentLayer()->Symbols().GetHeadPosition());
  EXPECT_EQ(document::GetShapeOfShapeSymbol(restored), first);
  EXPECT_EQ(document::AsPathShape(first)->GetPointCount(), 3);
  // Escape during a drag throws the shape in progress away: nothing more is made.
  view.selection.Clear();
  view.selection.Commit();
  Down(200, 200);
  Move(240, 200);
  Up(240, 200);
  Down(240, 200);
  Move(240, 230);
  Key(VK_ESCAPE, true);
  Key(VK_ESCAPE, false);
  Up(240, 230);
  EXPECT_EQ(GetDragState().shapeInProgress, 0);
  EXPECT_EQ(Symbols(), 1u);
  EXPECT_EQ(m_history.OpenGroups(), 0);
  EXPECT_EQ(m_history.PendingGroups(), 0);
  view.SetTool(&m_tool, 0);
}

TEST_F(CreationDrag, AMarkUnderThePointerGivesItsCursorAndItsPoint) {
  graphics::LoadPointerCursors();
  graphics::CMarkList& marks = framework::GlobalMarkList();
  marks.Clear();
  const PointL corner = {50, 40};
  ASSERT_TRUE(marks.InsertAfter(-1, 0x0A02, &corner, 1));
  marks.SetFlags(graphics::MARKLIST_HIT_TESTING | framework::MARKLIST_TOOL_SHOWN);
  // The handle stands left of and above its corner.
  Move(47, 37);
  EXPECT_EQ(m_tool.GetCursor(), graphics::PointerCursors().sizeDiagonalDown);
  EXPECT_EQ(framework::GetGuideHitState().markIndex, 0);
  EXPECT_EQ(GetDragState().tracked, corner);
  // Off the mark: the pointer, and the tracked point where the pointer is.
  Move(70, 41);
  EXPECT_EQ(m_tool.GetCursor(), LoadCursor(0, IDC_ARROW));
  EXPECT_EQ(framework::GetGuideHitState().markIndex, -1);
  EXPECT_EQ(GetDragState().tracked, (PointL{70, 41}));
  marks.Clear();
  graphics::DestroyPointerCursors();
}

TEST_F(CreationDrag, TheToolsOwnCursorsStandInForTheCommonOnes) {
  graphics::LoadPointerCursors();
  graphics::CMarkList& marks = framework::GlobalMarkList();
  marks.Clear();
  const PointL corner = {50, 40};
  ASSERT_TRUE(marks.InsertAfter(-1, 0x0A02, &corner, 1));
  marks.SetFlags(graphics::MARKLIST_HIT_TESTING | framework::MARKLIST_TOOL_SHOWN);
  // The tool's own cursor off anything hit; over a mark whose cursor it has no variant of,
  // the mark's.
  const HCURSOR own = LoadCursor(0, IDC_CROSS);
  const HCURSOR control = LoadCursor(0, IDC_IBEAM);
  m_tool.OwnCursor().handle = own;
  m_tool.ControlMarkCursor().handle = control;
  Move(70, 41);
  EXPECT_EQ(m_tool.GetCursor(), own);
  Move(47, 37);
  EXPECT_EQ(m_tool.GetCursor(), graphics::PointerCursors().sizeDiagonalDown);
  // The system's cursors are not the tool's to destroy.
  m_tool.OwnCursor().handle = 0;
  m_tool.ControlMarkCursor().handle = 0;
  Move(70, 41);
  EXPECT_EQ(m_tool.GetCursor(), LoadCursor(0, IDC_ARROW));
  marks.Clear();
  graphics::DestroyPointerCursors();
}

TEST_F(CreationDrag, TheRubberBandOverADrawing) {
  // Something drawn in the view first, so that the band crosses colour.
  HDC dc = GetDC(window);
  RECT block = {60, 50, 200, 150};
  HBRUSH brush = CreateSolidBrush(RGB(200, 40, 40));
  FillRect(dc, &block, brush);
  DeleteObject(brush);
  ReleaseDC(window, dc);
  const platform::RgbImage before = Picture();
  Down(110, 90);
  Move(180, 140);
  Move(270, 200);
  EXPECT_EQ(testkit::CompareWithReference(Picture(),
                                          std::string(INKSTRA_TEST_DATA) + "/tools/rubberband.png"),
            "");
  // A repaint erased the band from the screen: the tool draws it once more.
  m_tool.OnViewRepaint(&view);
  m_tool.OnViewRepaint(&view);
  Up(270, 200);
  EXPECT_EQ(Picture().pixels, before.pixels);
}

TEST_F(CreationDrag, TheCreationCommandsSwitchTheOptionsAndAnswerTheUndoState) {
  using framework::EVT_EXECUTE;
  using framework::EVT_QUERY;
  using framework::EVT_QUERY_CHECKED;
  CShapeOptionsContext& options = ShapeOptionsContext();
  options.cornerOptions = 0x10;
  options.starOptions = 0;
  struct Listener : foundation::CStateListener {
    void OnChange(foundation::CStateContext*) override { ++heard; }
    int heard = 0;
  } listener;
  options.AddListener(&listener);
  const struct {
    uint16_t id;
    uint16_t corners, star;
    int16_t checked;
  } steps[] = {
      {CMD_ROUNDED_CORNERS, 0x11, 0, 1},
      {CMD_ROUNDED_CORNERS, 0x10, 0, 0},
      {CMD_STAR, 0x10, 1, 1},
      {CMD_STAR, 0x10, 0, 0},
  };
  int heard = 0;
  for (const auto& s : steps) {
    EXPECT_EQ(m_tool.HandleEvent(s.id, EVT_QUERY, nullptr, nullptr), 1);
    EXPECT_EQ(m_tool.HandleEvent(s.id, EVT_EXECUTE, nullptr, nullptr), 1);
    EXPECT_EQ(options.cornerOptions, s.corners);
    EXPECT_EQ(options.starOptions, s.star);
    EXPECT_EQ(m_tool.HandleEvent(s.id, EVT_QUERY_CHECKED, nullptr, nullptr), s.checked);
    EXPECT_EQ(listener.heard, ++heard);
  }
  // Both low corner bits set count as rounded: the next command clears them.
  options.cornerOptions = 0x3;
  m_tool.HandleEvent(CMD_ROUNDED_CORNERS, EVT_EXECUTE, nullptr, nullptr);
  EXPECT_EQ(options.cornerOptions, 0);
  options.RemoveListener(&listener);
  // Undo answers the can-undo word, and does nothing when it cannot undo.
  foundation::CEditStateContext& edit = foundation::EditStateContext();
  for (int16_t can : {0, 1}) {
    edit.canUndo = can;
    EXPECT_EQ(m_tool.HandleEvent(app::EDIT_UNDO, EVT_QUERY, nullptr, nullptr), can);
  }
  edit.canUndo = 0;
  EXPECT_EQ(m_tool.HandleEvent(app::EDIT_UNDO, EVT_EXECUTE, nullptr, nullptr), 0);
  // A tool that is not current hands everything on.
  CBoxTool other;
  EXPECT_EQ(other.HandleEvent(CMD_STAR, EVT_EXECUTE, nullptr, nullptr), 0);
  EXPECT_EQ(options.starOptions, 0);
}

}  // namespace
}  // namespace tools
