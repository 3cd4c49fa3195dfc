// Shapes drawn with clicks in the running program: a star takes its inner radius from a click
// after its first drag, and the jointed line, irregular polygon and curved line add a point
// with every click, a double click, a click on the last point or Enter finishing the shape and
// a click on the first point closing it.
#include <gtest/gtest.h>

#include <vector>

#include "document/polygonshape.h"
#include "document/undohistory.h"
#include "framework/statusline.h"
#include "platform/testkit/testkit.h"
#include "tools/pathtools.h"
#include "tools/polygontool.h"
#include "tools/tests/runningprogram.h"

namespace tools {
namespace {

using geometry::PointL;
using testing::RunningProgram;

class ClickSteps : public RunningProgram {
 protected:
  HWND ViewWindow() {
    framework::CToolView* view = framework::GetActiveToolView();
    return view ? view->Window() : HWND(0);
  }
  void Press(POINT a) {
    const POINT p = testkit::ClientPoint(ViewWindow(), a.x, a.y);
    testkit::MouseMove(p.x, p.y);
    Settle();
    testkit::MouseDown(p.x, p.y, 0);
    testkit::MouseUp(p.x, p.y, 0);
    Settle();
  }
  // A click that pairs with no other.
  void Click(POINT a) {
    Press(a);
    platform::ClockAdvance(GetDoubleClickTime() + 10);
    Settle();
  }
  void DoubleClick(POINT a) {
    Press(a);
    platform::ClockAdvance(10);
    Press(a);
    platform::ClockAdvance(GetDoubleClickTime() + 10);
    Settle();
  }
  void Drag(POINT a, POINT b) {
    const POINT p = testkit::ClientPoint(ViewWindow(), a.x, a.y);
    const POINT q = testkit::ClientPoint(ViewWindow(), b.x, b.y);
    testkit::MouseMove(p.x, p.y);
    Settle();
    testkit::MouseDown(p.x, p.y, 0);
    Settle();
    testkit::MouseMove((p.x + q.x) / 2, (p.y + q.y) / 2);
    Settle();
    testkit::MouseMove(q.x, q.y);
    Settle();
    testkit::MouseUp(q.x, q.y, 0);
    Settle();
    platform::ClockAdvance(GetDoubleClickTime() + 10);
    Settle();
  }
  void Key(uint16_t key) {
    testkit::KeyDown(key);
    testkit::KeyUp(key);
    Settle();
  }
  size_t Symbols() { return framework::GetActiveToolView()->CurrentLayer()->Symbols().GetCount(); }
  // The shape of the symbol made last (the new symbol is the one selected).
  const document::CShape* MadeShape() {
    const document::CSymbol* symbol = document::GetFirst(framework::GetActiveToolView()->selection);
    return symbol ? document::GetShapeOfShapeSymbol(symbol) : nullptr;
  }
  // The points of the path made last, without the closing repeat of its first point.
  std::vector<PointL> MadePoints() {
    std::vector<PointL> points;
    const document::CPathShape* path = document::AsPathShape(MadeShape());
    if (!path) return points;
    for (int32_t i = 0; i < path->GetPointCount(); ++i) points.push_back(path->GetPoint(i));
    if (points.size() > 2 && points.back() == points.front()) points.pop_back();
    return points;
  }
  bool InProgress() { return framework::GetDragState().shapeInProgress != 0; }
  bool ToolIs(uint16_t mode) { return framework::GetStatusLine().ModeId() == mode; }
};

TEST_F(ClickSteps, AStarTakesItsInnerRadiusFromAClick) {
  Command(POLYGON_TO_CORNER);
  Command(CMD_STAR);
  ASSERT_TRUE(CPolygonTool::StarOption());
  ASSERT_TRUE(ViewWindow());
  Drag({300, 250}, {300, 150});
  EXPECT_TRUE(InProgress());
  EXPECT_EQ(Symbols(), 0u);
  // Half way from the centre to the corner: an inner radius of about half the outer one.
  Click({300, 200});
  EXPECT_FALSE(InProgress());
  ASSERT_EQ(Symbols(), 1u);
  const document::CShape* shape = MadeShape();
  ASSERT_NE(shape, nullptr);
  ASSERT_EQ(shape->ShapeType(), document::SHAPE_POLYGON);
  const auto* star = static_cast<const document::CPolygonShape*>(shape);
  EXPECT_TRUE(star->IsStar());
  EXPECT_NEAR(star->StarInset(), 50, 3);
  EXPECT_EQ(star->Sides(), CPolygonTool::Sides());
  // One undo step takes the star back.
  Command(512);
  EXPECT_EQ(Symbols(), 0u);
}

// How a shape drawn by clicks ends.
enum class Ending { kDoubleClick, kEnter, kFirstPoint, kEscape };

TEST_F(ClickSteps, PathsGrowClickByClickAndEndAsTheUserSays) {
  const struct {
    uint16_t command, mode;
    Ending ending;
    size_t points;  // of the finished shape, the closing repeat not counted
    bool closed;
  } rows[] = {
      {1285, MODE_JOINTED_LINE, Ending::kDoubleClick, 4, false},
      {1285, MODE_JOINTED_LINE, Ending::kEnter, 3, false},
      {1285, MODE_JOINTED_LINE, Ending::kFirstPoint, 3, true},
      {1285, MODE_JOINTED_LINE, Ending::kEscape, 3, false},
      {1290, MODE_IRREGULAR_POLYGON, Ending::kDoubleClick, 4, true},
      {1290, MODE_IRREGULAR_POLYGON, Ending::kEnter, 3, true},
      {1290, MODE_IRREGULAR_POLYGON, Ending::kFirstPoint, 3, true},
      {1286, MODE_CURVED_LINE, Ending::kDoubleClick, 4, false},
      {1286, MODE_CURVED_LINE, Ending::kEnter, 3, false},
      {1286, MODE_CURVED_LINE, Ending::kFirstPoint, 3, true},
  };
  const POINT corners[] = {{100, 100}, {260, 110}, {240, 260}, {120, 240}};
  for (const auto& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.command << " ending " << int(row.ending));
    Command(row.command);
    ASSERT_TRUE(ToolIs(row.mode));
    ASSERT_TRUE(ViewWindow());
    const size_t before = Symbols();
    // The first click starts the path, each further click adds a point.
    Click(corners[0]);
    EXPECT_TRUE(InProgress());
    Click(corners[1]);
    Click(corners[2]);
    EXPECT_TRUE(InProgress());
    EXPECT_EQ(Symbols(), before);
    switch (row.ending) {
      case Ending::kDoubleClick:
        DoubleClick(corners[3]);
        break;
      case Ending::kEnter:
        Key(VK_RETURN);
        break;
      case Ending::kFirstPoint:
        Click(corners[0]);
        break;
      case Ending::kEscape:
        Key(VK_ESCAPE);
        break;
    }
    EXPECT_FALSE(InProgress());
    ASSERT_EQ(Symbols(), before + 1);
    // The tool stays, ready for the next shape.
    EXPECT_TRUE(ToolIs(row.mode));
    const document::CShape* shape = MadeShape();
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(document::IsShapeClosed(shape), row.closed);
    const std::vector<PointL> points = MadePoints();
    ASSERT_EQ(points.size(), row.points);
    // No point twice in a row: the first click's point is not repeated by the second.
    for (size_t i = 1; i < points.size(); ++i) EXPECT_FALSE(points[i] == points[i - 1]) << i;
    // The shape and its steps go back with Undo as one addition.
    document::CUndoManager* history = document::GetActiveHistory();
    ASSERT_NE(history, nullptr);
    ASSERT_NE(history->Current(), nullptr);
    EXPECT_EQ(history->Current()->nameId, kUndoAddTextId);
    Command(512);
    EXPECT_EQ(Symbols(), before);
  }
}

TEST_F(ClickSteps, AClickOnThePointPlacedLastFinishesTheShape) {
  Command(1285);
  ASSERT_TRUE(ViewWindow());
  // A click and a double click on the same point make no line.
  Click({150, 150});
  DoubleClick({150, 150});
  EXPECT_FALSE(InProgress());
  EXPECT_EQ(Symbols(), 0u);
  // Clicks and drags mix (the double click with no line in progress went back to the select
  // tool); a slow second click on the last point ends the line there.
  Command(1285);
  Click({100, 100});
  Click({200, 100});
  Drag({210, 110}, {200, 200});
  EXPECT_TRUE(InProgress());
  Click({200, 200});
  EXPECT_FALSE(InProgress());
  ASSERT_EQ(Symbols(), 1u);
  EXPECT_EQ(MadePoints().size(), 3u);
}

}  // namespace
}  // namespace tools
