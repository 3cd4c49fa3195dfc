// The drawing tools' cursor tables: an entry loads its cursor from the program's resources on
// first use, a tool activated in a mode shows its mode's cursor over the plain view, and the
// end of the program's tools destroys what was loaded.
//
// The cursor rules of the tool families, each against a table of what the lookup hit.
#include "tools/toolcursors.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "app/commandmaps.h"
#include "framework/tests/viewfixture.h"
#include "tools/dimensiontool.h"
#include "tools/pathtools.h"
#include "tools/polygontool.h"
#include "tools/programtools.h"
#include "tools/shapetools.h"

namespace tools {
namespace {

class ToolCursorsTest : public framework::testing::ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    graphics::SetMarkModule(AfxGetInstanceHandle());
    // Whatever earlier tests of the program loaded goes, so that each use here is the first.
    DestroyToolCursors();
  }
  void TearDown() override {
    if (framework::CToolBase* tool = view.SelectedTool()) tool->Release();
    view.Tracker().SetTrackerTarget(window, nullptr);
    RemoveProgramTools();
    DestroyToolCursors();
    graphics::SetMarkModule(0);
    ViewTest::TearDown();
    framework::GetDragState() = framework::DragState{};
  }
};

TEST_F(ToolCursorsTest, AnEntryLoadsItsCursorOnFirstUseAndTheEndDestroysIt) {
  struct Case {
    ToolCursorFamily family;
    size_t entry;
    uint16_t resource;
  } cases[] = {
      {ToolCursorFamily::kShape, 3, 1025},     {ToolCursorFamily::kShape, 12, 1031},
      {ToolCursorFamily::kDimension, 2, 1062}, {ToolCursorFamily::kLine, 1, 1030},
      {ToolCursorFamily::kPointEdit, 5, 1070}, {ToolCursorFamily::kCurve, 3, 1027},
      {ToolCursorFamily::kReshape, 5, 1048},
  };
  for (const Case& c : cases) {
    graphics::CursorHolder* holder = ToolCursorEntry(c.family, c.entry);
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->resourceId, c.resource);
    EXPECT_EQ(holder->handle, HCURSOR(0));
    const HCURSOR cursor = ToolCursor(c.family, c.entry);
    EXPECT_NE(cursor, HCURSOR(0)) << c.resource;
    EXPECT_EQ(ToolCursor(c.family, c.entry), cursor) << "loaded once";
  }
  EXPECT_EQ(ToolCursorEntry(ToolCursorFamily::kShape, 13), nullptr);
  EXPECT_EQ(ToolCursor(ToolCursorFamily::kReshape, 0), HCURSOR(0)) << "the entry without a cursor";
  DestroyToolCursors();
  EXPECT_EQ(ToolCursorEntry(ToolCursorFamily::kShape, 3)->handle, HCURSOR(0));
}

TEST_F(ToolCursorsTest, TheToolOfAModeShowsItsModesCursor) {
  InstallProgramTools();
  view.Tracker().ActivateTracker(1, window);
  // Each tool button, and the resource of the cursor its tool shows over the plain view.
  const struct {
    uint16_t button;
    uint16_t resource;
  } cases[] = {
      {1293, 1025},  // Height/Width rectangle
      {1280, 1030},  // Line
      {1283, 1009},  // Quarter Arc
      {1284, 1028},  // Parabola
      {1285, 1023},  // Jointed Line
      {1286, 1022},  // Curved Line
      {1287, 1012},  // B-Spline
      {1288, 1011},  // Bezier Curve
      {1289, 1027},  // Freehand
      {1290, 1015},  // Irregular Polygon
      {1294, 1019},  // To Corner polygon
      {1295, 1020},  // To Side polygon
      {1296, 1021},  // Single Side polygon
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "button " << c.button);
    framework::CEventTarget* command = app::BoundToolCommand(c.button);
    ASSERT_NE(command, nullptr);
    ASSERT_EQ(command->HandleEvent(c.button, framework::EVT_EXECUTE, nullptr, nullptr), 1);
    auto* tool = dynamic_cast<CCreationTool*>(view.SelectedTool());
    ASSERT_NE(tool, nullptr);
    ASSERT_NE(tool->CursorEntry(), nullptr);
    EXPECT_EQ(tool->CursorEntry()->resourceId, c.resource);
    const HCURSOR shown = tool->GetCursor();
    EXPECT_NE(shown, HCURSOR(0));
    EXPECT_EQ(shown, tool->CursorEntry()->handle);
  }
}

TEST_F(ToolCursorsTest, ThePolygonsCursorFollowsItsMethodAndTheStar) {
  InstallProgramTools();
  view.Tracker().ActivateTracker(1, window);
  framework::CEventTarget* command = app::BoundToolCommand(1294);
  ASSERT_NE(command, nullptr);
  ASSERT_EQ(command->HandleEvent(1294, framework::EVT_EXECUTE, nullptr, nullptr), 1);
  auto* tool = dynamic_cast<CPolygonTool*>(view.SelectedTool());
  ASSERT_NE(tool, nullptr);
  tool->SetChoice(POLYGON_SINGLE_SIDE);
  EXPECT_EQ(tool->CursorEntry(), ToolCursorEntry(ToolCursorFamily::kShape, 4));
  tool->SetChoice(POLYGON_TO_SIDE);
  EXPECT_EQ(tool->CursorEntry(), ToolCursorEntry(ToolCursorFamily::kShape, 5));
  EXPECT_EQ(ShapeModeCursor(MODE_STAR_POLYGON), ToolCursorEntry(ToolCursorFamily::kShape, 7));
  // The parallel and perpendicular lines (which need a selected line to start) have theirs.
  EXPECT_EQ(ShapeModeCursor(MODE_PARALLEL_LINE)->resourceId, 1029);
  EXPECT_EQ(ShapeModeCursor(MODE_PERPENDICULAR_LINE)->resourceId, 1017);
}

TEST_F(ToolCursorsTest, TheDimensionToolShowsTheCursorOfItsKind) {
  graphics::SetMarkModule(AfxGetInstanceHandle());
  CDimensionTool tool;
  for (int16_t kind = 1; kind <= 3; ++kind) {
    SCOPED_TRACE(kind);
    tool.SetOptionValue(uint16_t(kind));
    const HCURSOR shown = tool.GetCursor();
    EXPECT_NE(shown, HCURSOR(0));
    EXPECT_EQ(shown, ToolCursorEntry(ToolCursorFamily::kDimension, size_t(kind - 1))->handle);
  }
}

}  // namespace

namespace {

using framework::GuideHitState;
using framework::INPUT_DRAGGING;
using framework::INPUT_ENABLED;
using geometry::PointL;

// Handles no table gives out.
HCURSOR Fake(uint16_t n) {
  return static_cast<HCURSOR>(0xF000 + n);
}
graphics::CursorHolder Holding(uint16_t n) {
  return {n ? Fake(n) : HCURSOR(0), 0};
}

const HCURSOR kCommon = Fake(1);
const HCURSOR kControl = Fake(2);

GuideHitState Hit(int16_t snap, int16_t mark) {
  GuideHitState hit;
  hit.snapPointHit = snap;
  hit.markIndex = mark;
  return hit;
}

// Makes the common lookup's control mark cursor a known one for the test.
class ControlCursor : public ::testing::Test {
 protected:
  void SetUp() override {
    m_saved = graphics::PointerCursors().control;
    graphics::PointerCursors().control = kControl;
  }
  void TearDown() override { graphics::PointerCursors().control = m_saved; }
  HCURSOR m_saved = 0;
};

TEST_F(ControlCursor, ModeToolsShowTheirModesCursorAfterTheTwoReplacements) {
  const graphics::CursorHolder snap = Holding(10), control = Holding(11);
  const graphics::CursorHolder modes[3] = {Holding(21), Holding(22), Holding(0)};
  struct Case {
    int16_t snapHit, mark;
    HCURSOR common;
    uint8_t mode;
    HCURSOR expected;
  } cases[] = {
      {0, -1, kCommon, 1, Fake(21)}, {0, -1, kCommon, 0x12, Fake(22)},
      {0, -1, kCommon, 3, kCommon},  {0, -1, kCommon, 4, kCommon},
      {0, -1, kCommon, 0, kCommon},  {1, -1, kCommon, 1, Fake(10)},
      {0, 4, kControl, 1, Fake(11)}, {0, 4, kCommon, 1, kCommon},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mode " << int(c.mode) << " mark " << c.mark);
    EXPECT_EQ(ModeToolCursor(c.common, Hit(c.snapHit, c.mark), {snap, control}, c.mode, modes),
              c.expected);
  }
  // Without variants the common cursors stay.
  const graphics::CursorHolder none;
  EXPECT_EQ(ModeToolCursor(kCommon, Hit(1, -1), {none, none}, 1, modes), kCommon);
  EXPECT_EQ(ModeToolCursor(kControl, Hit(0, 3), {none, none}, 1, modes), kControl);
}

TEST(ToolCursors, StateFlagToolsChooseByTheirStateInADragAndByTheirRectangleOutside) {
  const graphics::CursorHolder holders[2] = {Holding(31), Holding(32)};
  const geometry::BoundsL rect = {10, 10, 50, 40};
  struct Case {
    uint16_t flags;
    int16_t state, mark;
    PointL tracked;
    HCURSOR expected;
  } cases[] = {
      {INPUT_DRAGGING, 1, -1, {0, 0}, Fake(31)},
      {INPUT_DRAGGING, 0, -1, {20, 20}, Fake(32)},
      {INPUT_DRAGGING, 2, 3, {20, 20}, Fake(32)},
      {INPUT_DRAGGING, 1, 3, {0, 0}, Fake(31)},
      {0, 1, -1, {20, 20}, Fake(31)},
      {0, 1, -1, {50, 40}, Fake(31)},
      {0, 1, -1, {51, 20}, Fake(32)},
      {INPUT_ENABLED, 0, 2, {20, 20}, kCommon},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "flags " << c.flags << " at " << c.tracked.x);
    EXPECT_EQ(
        StateFlagToolCursor(kCommon, Hit(0, c.mark), c.flags, c.state, rect, c.tracked, holders),
        c.expected);
  }
  const graphics::CursorHolder empty[2];
  EXPECT_EQ(StateFlagToolCursor(kCommon, Hit(0, -1), 0, 0, rect, {20, 20}, empty), kCommon);
}

TEST(ToolCursors, SecondCursorToolsShowTheirsWhileInputReachesThem) {
  const graphics::CursorHolder own = Holding(41), none;
  EXPECT_EQ(SecondCursorToolCursor(kCommon, INPUT_ENABLED, own), Fake(41));
  EXPECT_EQ(SecondCursorToolCursor(kCommon, INPUT_ENABLED | INPUT_DRAGGING, own), Fake(41));
  EXPECT_EQ(SecondCursorToolCursor(kCommon, INPUT_DRAGGING, own), kCommon);
  EXPECT_EQ(SecondCursorToolCursor(kCommon, INPUT_ENABLED, none), kCommon);
  const int16_t available[2][2] = {{0, 1}, {1, 1}};
  for (int16_t current = 0; current < 2; ++current)
    for (int16_t option = 0; option < 2; ++option)
      EXPECT_EQ(SecondCursorToolAvailable(current, option), available[current][option]);
}

TEST(ToolCursors, PointListToolsSnapToTheMarkNearThePointer) {
  graphics::CMarkList first, second;
  const PointL a = {100, 100}, b = {300, 100};
  ASSERT_TRUE(first.InsertAfter(-1, 0x0A02, &a, 1));
  ASSERT_TRUE(second.InsertAfter(-1, 0x0A02, &b, 1));
  first.SetFlags(graphics::MARKLIST_HIT_TESTING);
  second.SetFlags(graphics::MARKLIST_HIT_TESTING);
  graphics::CMarkList* lists[2] = {&first, &second};
  struct Case {
    PointL anchor;
    int16_t snapHit;
    int list;
    PointL moved;
    HCURSOR expected;
  } cases[] = {
      {{104, 97}, 1, 0, a, Fake(51)},
      {{300, 100}, 0, 1, b, Fake(51)},
      {{200, 500}, 0, -1, {200, 500}, Fake(52)},
      {{200, 500}, 1, -1, {200, 500}, kCommon},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "at " << c.anchor.x << "," << c.anchor.y);
    PointListCursor cursors{Holding(51), Holding(52)};
    GuideHitState hit = Hit(c.snapHit, 7);
    PointL anchor = c.anchor;
    int list = -2;
    int32_t mark = -2;
    EXPECT_EQ(
        PointListToolCursor(kCommon, hit, INPUT_ENABLED, lists, 2, anchor, cursors, &list, &mark),
        c.expected);
    EXPECT_EQ(list, c.list);
    EXPECT_EQ(mark, c.list < 0 ? -1 : 0);
    EXPECT_EQ(anchor, c.moved);
    // A mark hit resets the point state; a miss leaves it.
    EXPECT_EQ(hit.markIndex, c.list < 0 ? 7 : -1);
    EXPECT_EQ(cursors.kept, c.expected);
  }
  // In a drag the kept cursor shows and nothing is searched or moved.
  PointListCursor cursors{Holding(51), Holding(52), Fake(53)};
  GuideHitState hit = Hit(0, -1);
  PointL anchor = a;
  int list = -2;
  int32_t mark = -2;
  EXPECT_EQ(
      PointListToolCursor(kCommon, hit, INPUT_DRAGGING, lists, 2, anchor, cursors, &list, &mark),
      Fake(53));
  EXPECT_EQ(list, -2);
  // Without holders: the mark's own cursor on a mark (the common one where it has none), the
  // common cursor off them.
  PointListCursor bare;
  anchor = b;
  const HCURSOR markCursor = graphics::GetMarkCursor(0x0A02, graphics::PointerCursors());
  EXPECT_EQ(PointListToolCursor(kCommon, hit, 0, lists, 2, anchor, bare, &list, &mark),
            markCursor ? markCursor : kCommon);
  anchor = {700, 700};
  EXPECT_EQ(PointListToolCursor(kCommon, hit, 0, lists, 2, anchor, bare, &list, &mark), kCommon);
}

}  // namespace
}  // namespace tools
