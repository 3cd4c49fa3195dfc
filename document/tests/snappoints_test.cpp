/*
 * Checks which points of the selected symbols become snap marks under each snap setting. The tests
 * build symbols in a list, select them, switch on the settings they need and compare what
 * Collect() returns, mostly in exact order. The fixture clears the settings before and after each
 * test, because they are not part of the fixture itself.
 */
#include "document/snappoints.h"

#include <gtest/gtest.h>

#include "document/dimension.h"
#include "document/metafilesymbol.h"
#include "document/pathshape.h"
#include "document/rectshape.h"
#include "document/tests/editfixtures.h"
#include "geometry/pathruns.h"

namespace document::test {
namespace {

class SnapPointsTest : public EditTest {
 protected:
  void SetUp() override {
    EditTest::SetUp();
    Reset();
  }
  void TearDown() override {
    Reset();
    EditTest::TearDown();
  }
  void Reset() {
    state.snapVertices = state.snapEndPoints = state.snapMidPoints = 0;
    state.snapControlPoints = state.snapBounds = state.snapCenter = state.snapPivot = 0;
  }
  std::vector<geometry::PointL> Collect() {
    // Marks from an earlier call are removed first, so one test can collect again under other
    // settings.
    view.selection.marks.RemoveAt(0, view.selection.marks.Count());
    ForEachSelected([&](CSelection&, const CSymbol* y) { return CollectSnapPoints(view, y); },
                    view.selection);
    std::vector<geometry::PointL> out;
    for (uint16_t i = 0; i < view.selection.marks.Count(); ++i) {
      EXPECT_EQ(view.selection.marks.Kind(i), kSnapPointMark);
      out.push_back(view.selection.marks.Position(i));
    }
    return out;
  }
  // A reference to the state that the collecting code reads, not a copy. A setting left on here
  // would outlast the test, hence the second Reset() in TearDown().
  CSnapState& state = GetSnapState();
};

TEST_F(SnapPointsTest, OpenPolylineWithMidPointsAndVertices) {
  CPathShape path = MakePath({{0, 0}, {100, 0}, {100, 50}}, {});
  List(0).InsertSharedInList(nullptr, new CGroupSymbol(foundation::TryNewShared<CPathShape>(path)));
  Select(0, {0});
  state.snapMidPoints = 1;
  state.snapVertices = 1;
  // Each midpoint stands between the ends of its segment: (50, 0) halfway to (100, 0), then (100,
  // 25) halfway to (100, 50).
  const std::vector<geometry::PointL> expected = {{0, 0}, {50, 0}, {100, 0}, {100, 25}, {100, 50}};
  EXPECT_EQ(Collect(), expected);
}

TEST_F(SnapPointsTest, AClosedRectangleWithOnlyEndPointsOffersNone) {
  List(0).InsertSharedInList(nullptr, new CGroupSymbol(new CRectShape({0, 0, 10, 10})));
  Select(0, {0});
  state.snapEndPoints = 1;
  EXPECT_TRUE(Collect().empty());
}

TEST_F(SnapPointsTest, ControlPointsOnlyWhenAskedAndNoMidpointAfterThem) {
  CPathShape path =
      MakePath({{0, 0}, {10, 10}, {20, 10}, {30, 0}, {40, 0}},
               {0, geometry::NODE_BEZIER_CONTROL, geometry::NODE_BEZIER_CONTROL, 0, 0});
  List(0).InsertSharedInList(nullptr, new CGroupSymbol(foundation::TryNewShared<CPathShape>(path)));
  Select(0, {0});
  state.snapMidPoints = 1;
  state.snapVertices = 1;
  // The curve from (0, 0) to (30, 0) gives no midpoint; only the straight piece from 30 to 40
  // does, at 35.
  const std::vector<geometry::PointL> without = {{0, 0}, {30, 0}, {35, 0}, {40, 0}};
  EXPECT_EQ(Collect(), without);
  state.snapControlPoints = 1;
  // The control points join in path order, and still no midpoint appears between them or next to
  // them.
  const std::vector<geometry::PointL> with = {{0, 0},  {10, 10}, {20, 10},
                                              {30, 0}, {35, 0},  {40, 0}};
  EXPECT_EQ(Collect(), with);
}

TEST_F(SnapPointsTest, ASharedCornerIsAddedOnceAndBoundsAreTheShapes) {
  // Both rectangles lie at the same place, so their eight corners are only four different points.
  AddRect(0, 0);
  AddRect(0, 0);
  Select(0, {0, 1});
  state.snapBounds = 1;
  const std::vector<geometry::PointL> got = Collect();
  EXPECT_EQ(got.size(), 4u);
}

TEST_F(SnapPointsTest, PointsInARotatedPictureTurnWithIt) {
  auto* picture = new CMetafileSymbol();
  CPathShape path = MakePath({{100, 0}, {200, 0}}, {});
  ASSERT_TRUE(picture->AppendChild(new CGroupSymbol(foundation::TryNewShared<CPathShape>(path))));
  geometry::TransformRecord turn;
  // Maps x to y and y to -x: (100, 0) becomes (0, 100) and (200, 0) becomes (0, 200).
  turn.matrix = {0, 1, -1, 0, 0, 0};  // a quarter turn
  picture->SetTransform(turn);
  List(0).InsertSharedInList(nullptr, picture);
  Select(0, {0});
  state.snapEndPoints = 1;
  const std::vector<geometry::PointL> expected = {{0, 100}, {0, 200}};
  EXPECT_EQ(Collect(), expected);
}

TEST_F(SnapPointsTest, DimensionsOfferAnchorsAndTextPoint) {
  List(0).InsertSharedInList(
      nullptr, new CDimensionSymbol(DIMKIND_HORIZONTAL, nullptr, {0, 0}, {10000, 0}, {5000, 5000},
                                    0, 0, 0, 0, true));
  Select(0, {0});
  state.snapEndPoints = 1;
  // The one setting for end points yields all three: the two anchors first, then the text point.
  const std::vector<geometry::PointL> expected = {{0, 0}, {10000, 0}, {5000, 5000}};
  EXPECT_EQ(Collect(), expected);
}

}  // namespace
}  // namespace document::test
