// The reshape edit list: shapes entering in page coordinates (kept in their class under moves
// and scalings, made paths under rotations and warps), compound members joined into one path,
// and the undo record that swaps a reshape step in and out.
#include "document/reshapelist.h"

#include <gtest/gtest.h>

#include <vector>

#include "document/compoundshape.h"
#include "document/groupsymbol.h"
#include "document/rectshape.h"
#include "document/tests/docfixtures.h"
#include "document/tests/editfixtures.h"
#include "geometry/matrix.h"
#include "geometry/transform.h"

namespace document {
namespace {

using geometry::PointL;
using geometry::TransformRecord;

// Builds a transform from its six matrix terms, the last two being the shift. A point goes to (x *
// m11 + y * m21 + dx, x * m12 + y * m22 + dy), so with 0, 1, -1, 0 the corner (20, 10) lands on
// (-10, 20).
TransformRecord WithMatrix(double m11, double m12, double m21, double m22, double dx, double dy) {
  TransformRecord t;
  t.matrix = {m11, m12, m21, m22, dx, dy};
  return t;
}

// The path is built on the stack and copied to the heap, because the symbol is given a pointer
// that must outlive this function.
CGroupSymbol* PathSymbol(std::vector<PointL> points, std::vector<uint8_t> kinds = {}) {
  CPathShape path = test::MakePath(points, kinds);
  return new CGroupSymbol(new CPathShape(path));
}

TEST(ReshapeList, ShapesEnterInPageCoordinates) {
  foundation::SharedRef<CShape> rect(new CRectShape({0, 0, 20, 10}));
  {
    // The identity changes nothing and converts nothing.
    ReshapeEditState state;
    // The flag is set beforehand so that its removal by the rectangle can be seen.
    state.flags = RESHAPEFLAG_PATHS;
    ASSERT_TRUE(AddShapeToReshapeList(state, 0, TransformRecord{}, rect.Get()));
    ASSERT_EQ(state.entries.size(), 1u);
    // The entry holds the very object passed in, not a copy. An edit must therefore put a changed
    // copy in its place, or it would alter the symbol's own shape.
    EXPECT_EQ(state.entries[0]->shape.Get(), rect.Get());
    // Entries point back to their state, so a state must stay at its address while it has any.
    EXPECT_EQ(state.entries[0]->owner, &state);
    EXPECT_EQ(state.modified, 0);
    // A rectangle is no path: the paths flag goes.
    EXPECT_EQ(state.flags, 0);
  }
  struct Row {
    const char* name;
    TransformRecord transform;
    int16_t type;
    geometry::BoundsL rect;      // for rectangles
    std::vector<PointL> points;  // for paths
  };
  // Moves and scalings keep the rectangle: the shift (5, 7) turns {0, 0, 20, 10} into {5, 7, 25,
  // 17}, and the factors 2 and 3 give {0, 0, 40, 30}. Even a quarter turn, whose outline is still
  // a rectangle, gives a path of five points with the first repeated at the end. Only that
  // conversion sets modified.
  const Row rows[] = {
      {"moved", WithMatrix(1, 0, 0, 1, 5, 7), SHAPE_RECT, {5, 7, 25, 17}, {}},
      {"scaled", WithMatrix(2, 0, 0, 3, 0, 0), SHAPE_RECT, {0, 0, 40, 30}, {}},
      {"rotated",
       WithMatrix(0, 1, -1, 0, 0, 0),
       SHAPE_PATH,
       {},
       {{0, 0}, {-10, 0}, {-10, 20}, {0, 20}, {0, 0}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ReshapeEditState state;
    ASSERT_TRUE(AddShapeToReshapeList(state, 0, row.transform, rect.Get()));
    ASSERT_EQ(state.entries.size(), 1u);
    const CShape* entered = state.entries[0]->shape.Get();
    ASSERT_EQ(entered->ShapeType(), row.type);
    if (row.type == SHAPE_RECT) {
      // The cast relies on the type asserted just above.
      EXPECT_EQ(static_cast<const CRectShape*>(entered)->Rect(), row.rect);
      EXPECT_EQ(state.modified, 0);
    } else {
      EXPECT_EQ(test::PointsOf(*entered->AsPath()), row.points);
      EXPECT_EQ(state.modified, 1);
    }
    // The symbol's own shape is never changed.
    EXPECT_EQ(static_cast<const CRectShape*>(rect.Get())->Rect(),
              (geometry::BoundsL{0, 0, 20, 10}));
  }
}

TEST(ReshapeList, CurveModeAndForcedPaths) {
  foundation::SharedRef<CShape> line(
      new CPathShape(0, std::vector<PointL>{{0, 0}, {9, 0}}.data(), 2, 0));
  ReshapeEditState state;
  state.curveMode = 1;
  ASSERT_TRUE(AddShapeToReshapeList(state, 1, TransformRecord{}, line.Get()));
  const CPathShape* path = state.entries[0]->shape->AsPath();
  ASSERT_NE(path, nullptr);
  // Each end of the line appears twice: the straight segment has become a curve whose two control
  // points lie on its ends. Two points become four and the line looks the same.
  EXPECT_EQ(test::PointsOf(*path), (std::vector<PointL>{{0, 0}, {0, 0}, {9, 0}, {9, 0}}));
  // The conversion worked on a copy; the caller's line still has its two points.
  EXPECT_EQ(line->AsPath()->GetPointCount(), 2);
}

TEST(ReshapeList, CompoundMembersJoinIntoOnePath) {
  CCompoundShape* compound = new CCompoundShape(0);
  // Three open paths meeting end to end; a closed rectangle stays an entry of its own.
  foundation::SharedRef<CSymbol> a(PathSymbol({{0, 0}, {10, 0}}));
  foundation::SharedRef<CSymbol> r(new CGroupSymbol(new CRectShape({50, 50, 60, 60})));
  foundation::SharedRef<CSymbol> b(PathSymbol({{10, 0}, {10, 10}, {20, 10}}));
  foundation::SharedRef<CSymbol> c(PathSymbol({{20, 10}, {30, 10}}));
  // The rectangle stands between a and b on purpose: it must not interrupt the join. The joined
  // path takes the first entry, and the rectangle follows it.
  for (const foundation::SharedRef<CSymbol>* m : {&a, &r, &b, &c}) {
    ASSERT_TRUE(compound->AppendMember(const_cast<CSymbol*>(m->Get())));
  }
  foundation::SharedRef<CShape> shape(compound);
  ReshapeEditState state;
  ASSERT_TRUE(AddShapeToReshapeList(state, 0, TransformRecord{}, shape.Get()));
  ASSERT_EQ(state.entries.size(), 2u);
  EXPECT_EQ(state.entries[1]->shape->ShapeType(), SHAPE_RECT);
  const CPathShape* joined = state.entries[0]->shape->AsPath();
  ASSERT_NE(joined, nullptr);
  // Where two members meet, the common point is kept once: 2 + 3 + 2 points less the two joints
  // (10, 0) and (20, 10) make 5.
  EXPECT_EQ(test::PointsOf(*joined),
            (std::vector<PointL>{{0, 0}, {10, 0}, {10, 10}, {20, 10}, {30, 10}}));
  EXPECT_FALSE(joined->HasClosedMark());

  // A closed compound closes the joined path with an explicit node.
  compound = new CCompoundShape(1);
  ASSERT_TRUE(compound->AppendMember(const_cast<CSymbol*>(a.Get())));
  ASSERT_TRUE(compound->AppendMember(const_cast<CSymbol*>(b.Get())));
  foundation::SharedRef<CShape> closedShape(compound);
  ReshapeEditState closedState;
  ASSERT_TRUE(AddShapeToReshapeList(closedState, 0, TransformRecord{}, closedShape.Get()));
  ASSERT_EQ(closedState.entries.size(), 1u);
  const CPathShape* loop = closedState.entries[0]->shape->AsPath();
  // The two members give four points that end at (20, 10). The fifth goes back to the start at (0,
  // 0) and carries the closing mark, and the state's closed flag is set as well.
  EXPECT_EQ(test::PointsOf(*loop),
            (std::vector<PointL>{{0, 0}, {10, 0}, {10, 10}, {20, 10}, {0, 0}}));
  const auto kinds = test::KindsOf(*loop);
  ASSERT_FALSE(kinds.empty());
  EXPECT_EQ(kinds.back(), geometry::NODE_CLOSED);
  EXPECT_EQ(closedState.closed, 1);
}

TEST(ReshapeList, ConvertEntriesAndOutOfMemory) {
  foundation::SharedRef<CShape> rect(new CRectShape({0, 0, 10, 10}));
  ReshapeEditState state;
  ASSERT_TRUE(AddShapeToReshapeList(state, 0, TransformRecord{}, rect.Get()));
  // The conversion replaces the shape inside the existing entry and marks the state as modified;
  // until here the entry still held the rectangle.
  ASSERT_TRUE(ConvertEntriesToPaths(state));
  ASSERT_NE(state.entries[0]->shape->AsPath(), nullptr);
  EXPECT_EQ(state.modified, 1);
  // A raw shape has no path: the walk stops with false.
  // Without memory for the entry nothing is added.
  ReshapeEditState empty;
  platform::FailNth(platform::FAULT_POOL_ALLOC, 1);
  EXPECT_FALSE(AddShapeToReshapeList(empty, 0, TransformRecord{}, rect.Get()));
  // Removes the fault even if the call never reached a pool allocation, so that it can't strike a
  // later one.
  platform::ClearFaults();
  EXPECT_TRUE(empty.entries.empty());
}

TEST(ReshapeList, WarpedPathWithoutAFitStaysWhereTheWarpPutIt) {
  // A zigzag whose fit would pass the point limit: the warped points stay as a polyline.
  std::vector<PointL> zigzag;
  // The points are 4 apart and alternate between 0 and 40, so they span 2999 * 4 = 11996 and lie
  // within the 12000 by 40 rectangle that the warp is set up for.
  for (int32_t i = 0; i < 3000; ++i) zigzag.push_back({i * 4, (i % 2) * 40});
  CPathShape path(0, zigzag.data(), int32_t(zigzag.size()), 0);
  TransformRecord t;
  auto warp = std::make_unique<geometry::MeshWarp>();
  warp->patchesAcross = warp->patchesDown = 1;
  ASSERT_TRUE(geometry::InitMeshWarpFromRect({0, 0, 12000, 40}, *warp));
  // Moving every grid point by the same 1000 makes the warp a plain shift, so the result is known:
  // x = 0 must land near 1000. The checks allow 2 units for rounding.
  for (uint16_t i = 0; i < warp->columns * warp->rows; ++i) warp->grid[i].x += 1000;
  t.warps.entries.push_back(std::move(warp));
  ASSERT_TRUE(ApplyNonlinearToPathShape(t, path));
  ASSERT_GT(path.GetPointCount(), 2000);
  EXPECT_NEAR(path.GetPoint(0).x, 1000, 2);
  for (int32_t i = 0; i < path.GetPointCount(); ++i) ASSERT_EQ(path.GetNodeKind(i), 0);

  // A short path is fitted with Bezier nodes.
  const PointL few[4] = {{0, 0}, {100, 0}, {100, 40}, {0, 40}};
  CPathShape small(0, few, 4, 0);
  ASSERT_TRUE(ApplyNonlinearToPathShape(t, small));
  // A Bezier path has one start point and three more for each segment, so its count less one
  // divides by three: 4 points for one segment, 7 for two. Node 1 is then the first control point.
  EXPECT_EQ((small.GetPointCount() - 1) % 3, 0);
  EXPECT_EQ(small.GetNodeKind(1), geometry::NODE_BEZIER_CONTROL);
  EXPECT_NEAR(small.GetPoint(0).x, 1000, 2);
}

// Counts the redisplay calls and keeps the last value, which shows that the undo record hands on
// the number it was constructed with.
class CCountingDisplay : public CReshapeDisplay {
 public:
  void RedisplayReshape(int32_t value) override {
    ++calls;
    last = value;
  }
  int calls = 0;
  int32_t last = 0;
};

class ReshapeUndoTest : public test::EditTest {};

TEST_F(ReshapeUndoTest, UndoThenRedoRestoreShapeAndPointSelection) {
  CSymbol* symbol = AddRect(0, 0);
  ReshapeEditState state;
  foundation::SharedRef<CShape> start(
      new CPathShape(0, std::vector<PointL>{{0, 0}, {10, 0}, {10, 10}}.data(), 3, 0));
  ASSERT_TRUE(AddShapeToReshapeList(state, 0, TransformRecord{}, start.Get()));
  // The current shape and entry 0 are one and the same object. SetCurrentShape and each undo have
  // to change both together, which the pointer comparison after the first undo checks.
  state.currentShape = state.entries[0]->shape;
  state.currentPoint = 1;
  state.currentRange = 0x10001;
  int16_t tool[2] = {4, 5};

  // The step: record, then edit.
  CCountingDisplay display;
  // The record takes shape, point and range from the state as they are now, so it has to be made
  // before the edit.
  CReshapeUndoRecord record(&display, 42, &state);
  ASSERT_TRUE(record.Valid());
  record.symbol = symbol;
  // A value outside the state takes part through a pointer and a saved value. Each swap exchanges
  // the two: undo turns tool[0] from 9 to 4, and redo turns it back to 9. The variable must
  // therefore outlive the history's use of the record.
  record.external[0] = &tool[0];
  record.externalSaved[0] = 4;
  // The size grows by 8 bytes for each point of the recorded shape: 92 + 8 * 3 = 116.
  EXPECT_EQ(record.GetSize(), 92u + 8 * 3);
  ASSERT_EQ(history.BeginUndoGroup(), 1);
  ASSERT_EQ(history.AddRecord(record), 1);
  history.EndUndoGroup();
  // The edit is made on a copy, so the shape that undo has to bring back stays as it was.
  CPathShape* edited = new CPathShape(*state.currentShape->AsPath());
  edited->SetPoint(1, {15, -5});
  SetCurrentShape(edited, 2, 0x20002, state);
  tool[0] = 9;
  const std::vector<PointL> before = {{0, 0}, {10, 0}, {10, 10}};
  const std::vector<PointL> after = {{0, 0}, {15, -5}, {10, 10}};

  ASSERT_EQ(history.Undo(), 1);
  EXPECT_EQ(test::PointsOf(*state.currentShape->AsPath()), before);
  EXPECT_EQ(state.entries[0]->shape.Get(), state.currentShape.Get());
  EXPECT_EQ(state.currentPoint, 1);
  EXPECT_EQ(state.currentRange, 0x10001);
  EXPECT_EQ(tool[0], 4);
  // A single undo redisplays twice, the last time with the 42 given to the constructor.
  EXPECT_EQ(display.calls, 2);
  EXPECT_EQ(display.last, 42);
  // The recorded symbol is selected again.
  EXPECT_TRUE(view.selection.IsSelected(symbol));

  ASSERT_EQ(history.Redo(), 1);
  EXPECT_EQ(test::PointsOf(*state.currentShape->AsPath()), after);
  EXPECT_EQ(state.currentPoint, 2);
  EXPECT_EQ(state.currentRange, 0x20002);
  EXPECT_EQ(tool[0], 9);
  // A second undo after the redo shows that the swap can be repeated in both directions without
  // losing either shape.
  ASSERT_EQ(history.Undo(), 1);
  EXPECT_EQ(test::PointsOf(*state.currentShape->AsPath()), before);
  // The depth is back at 0 once the swaps are done, and a maximum of 1 means that none of them ran
  // inside another.
  EXPECT_EQ(ReshapeSwapDepth(), 0);
  EXPECT_EQ(ReshapeSwapMaxDepth(), 1);
}

TEST(CurveSymbols, OnePieceGivesAPathSeveralACompound) {
  geometry::Path curves;
  geometry::PathPiece* p = geometry::AddPathPiece(curves);
  ASSERT_NE(p, nullptr);
  p->kind = geometry::PIECE_BEZIER;
  // A Bezier piece lists its start, two control points and its end, so the kind 0x10 is expected
  // on the two middle nodes of the path.
  const PointL four[4] = {{0, 0}, {1, 5}, {4, 5}, {5, 0}};
  ASSERT_TRUE(geometry::CPointList::Append(p->points, four, 4));
  foundation::SharedRef<CSymbol> one(BuildCurveSymbols(curves));
  ASSERT_NE(one.Get(), nullptr);
  const CPathShape* path = AsPathShape(GetShapeOfShapeSymbol(one.Get()));
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(test::KindsOf(*path), (std::vector<uint8_t>{1, 0x10, 0x10, 0}));
  // The second piece keeps its default kind and takes just the first two points. Two pieces no
  // longer fit one path, so the result is a compound with a member for each.
  geometry::PathPiece* q = geometry::AddPathPiece(curves);
  ASSERT_TRUE(geometry::CPointList::Append(q->points, four, 2));
  foundation::SharedRef<CSymbol> two(BuildCurveSymbols(curves));
  const CCompoundShape* compound = AsCompoundShape(GetShapeOfShapeSymbol(two.Get()));
  ASSERT_NE(compound, nullptr);
  EXPECT_EQ(compound->MemberCount(), 2u);
  // Without pieces there is no symbol, so a caller must be ready for null.
  EXPECT_EQ(BuildCurveSymbols(geometry::Path{}), nullptr);
}

}  // namespace
}  // namespace document
