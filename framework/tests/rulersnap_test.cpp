// Snapping onto the ruler grid: the nearest grid line with a tie going to the lower one, the
// point and the tracked point of the cursor lookup snapped off what it hit, and the arrow-key
// nudge by one grid step that acts as a mouse move.
#include "framework/rulersnap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "document/drawing.h"
#include "document/groupsymbol.h"
#include "document/page.h"
#include "document/rectshape.h"
#include "document/selection.h"
#include "framework/rulergrid.h"
#include "framework/tests/viewfixture.h"
#include "framework/tool.h"
#include "graphics/marklist.h"
#include "graphics/tests/enginesession.h"

namespace framework {
namespace {

using geometry::PointL;
// One inch in internal units. It divides by 10, so products such as kInch * 14 / 10 = 35560 are
// exact.
constexpr int32_t kInch = 25400;

foundation::UnitDef Inches() {
  foundation::UnitDef unit;
  EXPECT_TRUE(foundation::LoadUnitDef(foundation::UNIT_INCHES, unit));
  return unit;
}

// Sets up the global grid for one test. Both ends reset it to the defaults, so leaving a scope
// does not bring back earlier settings, and scopes must not be nested. The units stay at their
// default.
struct GridScope {
  GridScope(int16_t snap, int16_t nx, int16_t ny) {
    RulerGridSettings& grid = GetRulerGridSettings();
    grid = RulerGridSettings{};
    grid.snapToRulers = snap;
    grid.horizontalSubdivisions = nx;
    grid.verticalSubdivisions = ny;
  }
  ~GridScope() { GetRulerGridSettings() = RulerGridSettings{}; }
};

// Lower means towards negative infinity, not towards zero: 38100 lies midway between 25400 and
// 50800 and gives 25400, while -38100 gives -50800. Lines are counted from the origin, so 38200
// with origin 100 gives 25500. INT32_MAX lies 15247 past its lower line, more than half of 25400,
// but the nearer line above does not fit in 32 bits, so the value stays as it is; the negative end
// behaves alike.
TEST(RulerSnap, TheNearestLineWinsAndATieGoesToTheLowerOne) {
  const struct {
    int32_t value, origin, out;
  } cases[] = {
      {kInch * 14 / 10, 0, kInch},   {kInch * 16 / 10, 0, 2 * kInch},
      {kInch * 15 / 10, 0, kInch},   {-kInch * 15 / 10, 0, -2 * kInch},
      {-kInch * 14 / 10, 0, -kInch}, {kInch * 15 / 10 + 100, 100, kInch + 100},
      {INT32_MAX, 0, INT32_MAX},     {INT32_MIN + 1, 0, INT32_MIN + 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SnapToRulerLine(c.value, c.origin, Inches(), 1), c.out) << c.value;
}

TEST(RulerSnap, PointsSnapOnAxesWithSubdivisionsAndOnlyWhileSnappingIsOn) {
  // The vertical axis has no subdivisions, so y keeps its 777 throughout.
  GridScope grid(1, 1, 0);
  PointL out;
  EXPECT_EQ(SnapPointToRulerGrid({kInch * 14 / 10, 777}, out, {0, 0}), 1);
  EXPECT_EQ(out, (PointL{kInch, 777}));
  // The result tells whether the point moved: one already on a line gives 0.
  EXPECT_EQ(SnapPointToRulerGrid({kInch, 777}, out, {0, 0}), 0);
  GetRulerGridSettings().snapToRulers = 0;
  // With snapping off the output is still written, with the point as given, so a caller can use it
  // whatever the result.
  EXPECT_EQ(SnapPointToRulerGrid({kInch * 14 / 10, 777}, out, {0, 0}), 0);
  EXPECT_EQ(out, (PointL{kInch * 14 / 10, 777}));
  // The symbol snap does not ask the switch.
  EXPECT_EQ(SnapToRulerGrid({kInch * 14 / 10, 777}, {0, 0}), (PointL{kInch, 777}));
}

// 25400 / 8 is exactly 3175, while 25400 / 3 = 8466.67 rounds up to 8467, which is what (25400 +
// 1) / 3 gives. An axis with no subdivisions has a step of 0 instead of a division by zero.
TEST(RulerSnap, TheNudgeStepIsOneUnitOverTheSubdivisionsRounded) {
  GridScope grid(1, 8, 3);
  EXPECT_EQ(RulerNudgeStep(0), 3175);
  EXPECT_EQ(RulerNudgeStep(1), (kInch + 1) / 3);
  GetRulerGridSettings().verticalSubdivisions = 0;
  EXPECT_EQ(RulerNudgeStep(1), 0);
}

class RulerSnapView : public testing::ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    view.Tracker().ActivateTracker(1, window);
    ASSERT_EQ(view.SetTool(&tool, 0), 1);
    // The mark size and the glyph unit are global and are fixed here so that the hit on a mark
    // does not depend on an earlier test.
    graphics::SetMarkSize(graphics::MARKSIZE_SMALL);
    graphics::SetGlyphUnit({6, 6});
  }
  // The mark list and the glyph unit outlive the view, so marks left here would be hit by the
  // cursor lookups of later tests.
  void TearDown() override {
    GlobalMarkList().Clear();
    GlobalMarkList().SetFlags(0);
    graphics::SetGlyphUnit({0, 0});
    ViewTest::TearDown();
  }
  CToolBase tool;
};

TEST_F(RulerSnapView, TheCursorLookupSnapsTheTrackedPointOffWhatItHit) {
  GridScope grid(1, 1, 1);
  Tracking().trackPoint.document = {kInch * 14 / 10, kInch * 16 / 10};
  tool.GetCursor();
  EXPECT_EQ(GetDragState().tracked, (PointL{kInch, 2 * kInch}));
  // Relative to the page origin.
  view.SetPageOrigin({100, 0});
  // The tracked point is computed anew from trackPoint at each lookup. Here x is 35460 past the
  // origin, which snaps to 25400, and the origin is added back to give 25500.
  tool.GetCursor();
  EXPECT_EQ(GetDragState().tracked, (PointL{kInch + 100, 2 * kInch}));
  view.SetPageOrigin({0, 0});
  // A point on a mark is the mark's exact position.
  graphics::CMarkList& marks = GlobalMarkList();
  marks.Clear();
  const PointL corner = {50, 40};
  ASSERT_TRUE(marks.InsertAfter(-1, 0x0A02, &corner, 1));
  marks.SetFlags(graphics::MARKLIST_HIT_TESTING | MARKLIST_TOOL_SHOWN);
  // Three units off the corner on both axes. The grid alone would pull this point to {0, 0}, so
  // getting the corner shows that the mark wins over the grid.
  Tracking().trackPoint.document = {47, 37};  // the handle stands left of and above it
  tool.GetCursor();
  ASSERT_EQ(GetGuideHitState().markIndex, 0);
  EXPECT_EQ(GetDragState().tracked, corner);
}

TEST_F(RulerSnapView, ArrowKeysNudgeByOneStepOnlyWhileBothAxesHaveSubdivisions) {
  GridScope grid(1, 8, 8);
  const struct {
    uint16_t message, key;
    int16_t handled;
    PointL by;
  } cases[] = {
      {WM_KEYDOWN, VK_RIGHT, 1, {3175, 0}}, {WM_KEYDOWN, VK_LEFT, 1, {-3175, 0}},
      {WM_KEYDOWN, VK_UP, 1, {0, -3175}},   {WM_KEYDOWN, VK_DOWN, 1, {0, 3175}},
      {WM_KEYUP, VK_RIGHT, 0, {0, 0}},      {WM_KEYDOWN, 'A', 0, {0, 0}},
  };
  for (const auto& c : cases) {
    // Each case starts again from the tenth grid line, so the steps do not add up from one case to
    // the next.
    GetDragState().tracked = {10 * 3175, 10 * 3175};
    EXPECT_EQ(NudgeTrackedPoint(nullptr, c.message, c.key), c.handled) << c.key;
    EXPECT_EQ(GetDragState().tracked, (PointL{10 * 3175 + c.by.x, 10 * 3175 + c.by.y})) << c.key;
  }
  GetRulerGridSettings().verticalSubdivisions = 0;
  // The key moves along x, which still has its subdivisions, yet it is refused because the other
  // axis has none.
  EXPECT_EQ(tool.OnKey(window, WM_KEYDOWN, VK_RIGHT, 1, 0), 0);
  GetRulerGridSettings().verticalSubdivisions = 8;
  GetRulerGridSettings().snapToRulers = 0;
  EXPECT_EQ(tool.OnKey(window, WM_KEYDOWN, VK_RIGHT, 1, 0), 0);
}

TEST_F(RulerSnapView, ANudgeMovesThePointerOnTheScreenAsAMouseMove) {
  // The test view maps one internal unit to one pixel: a grid of 10 units.
  GridScope grid(1, kInch / 10, kInch / 10);
  // Both coordinates are multiples of ten, so the snap leaves the starting point where it is and
  // each key then adds exactly one step.
  Move(40, 30);
  ASSERT_EQ(GetDragState().tracked, (PointL{40, 30}));
  Key(VK_RIGHT, true);
  Key(VK_RIGHT, false);
  Key(VK_DOWN, true);
  Key(VK_DOWN, false);
  POINT cursor;
  GetCursorPos(&cursor);
  const POINT screen = At(50, 40);
  EXPECT_EQ(cursor.x, screen.x);
  EXPECT_EQ(cursor.y, screen.y);
  // The screen cursor, the tracker's point and the tracked point must agree after the nudge; if
  // one lagged behind, the next move would start from the wrong place.
  EXPECT_EQ(Tracking().trackPoint.device, (PointL{50, 40}));
  EXPECT_EQ(GetDragState().tracked, (PointL{50, 40}));
}

TEST_F(RulerSnapView, TheSymbolSnapMovesEachSelectedSymbolsCornerOntoTheGridWithoutTheSwitch) {
  GridScope grid(0, 1, 0);  // snapping off: the walk snaps all the same, x alone
  graphics::test::CEngineSession engine;
  document::CDrawing drawing;
  view.position.drawing = &drawing;
  ASSERT_NE(view.CurrentLayer(), nullptr);
  document::SymbolList& list = view.CurrentLayer()->Symbols();
  // The left edges are 1.4 inches, which goes to 1, and the tie at -1.5, which goes to -2. The
  // tops, 700 and 50, must stay.
  const geometry::BoundsL shapes[] = {{kInch * 14 / 10, 700, kInch * 2, 900},
                                      {-kInch * 15 / 10, 50, 0, 60}};
  for (const geometry::BoundsL& b : shapes) {
    document::SymbolNode* node =
        list.InsertSharedInList(nullptr, new document::CGroupSymbol(new document::CRectShape(b)));
    ASSERT_NE(node, nullptr);
    ASSERT_TRUE(view.selection.SelectNode(0, list, node));
  }
  view.selection.Commit();
  auto step = [](document::CSelection& walk, const document::CSymbol* symbol) {
    return SnapSymbolToRulerGrid(walk, symbol, {0, 0});
  };
  EXPECT_EQ(document::ForEachSelectedSymbol(step, 1, view.selection), 1);
  std::vector<PointL> corners;
  for (document::SymbolNode* n = list.GetHeadPosition(); n; n = document::SymbolList::Next(n))
    corners.push_back({n->data->GetBounds().left, n->data->GetBounds().top});
  // Sorted by x so that the comparison does not depend on the order of the list.
  std::sort(corners.begin(), corners.end(),
            [](const PointL& a, const PointL& b) { return a.x < b.x; });
  EXPECT_EQ(corners, (std::vector<PointL>{{-2 * kInch, 50}, {kInch, 700}}));
  // The drawing is local and goes away before the view does, so the view must first let go of its
  // nodes and then of the drawing itself.
  view.selection.Clear();
  view.position = {};
}

}  // namespace
}  // namespace framework
