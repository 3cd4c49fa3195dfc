// The node primitives of path shapes: insertion and deletion with node kinds, the explicit
// closing node, straight segments and spline runs made into Bezier segments with the reshape
// marks in step, and the nearest segment.
#include "document/pathnodes.h"

#include <gtest/gtest.h>

#include <vector>

#include "document/groupsymbol.h"
#include "document/rectshape.h"
#include "document/tests/docfixtures.h"
#include "graphics/marklist.h"

namespace document {
namespace {

using geometry::PointL;

// One mark per point, at the point.
graphics::CMarkList MarksOf(const CPathShape& path) {
  graphics::CMarkList list;
  EXPECT_TRUE(list.InsertAfter(-1, 1, path.Points(), path.GetPointCount()));
  return list;
}
std::vector<PointL> MarkPositions(const graphics::CMarkList& list) {
  std::vector<PointL> out;
  for (uint16_t i = 0; i < list.Count(); ++i) out.push_back(list.Position(i));
  return out;
}

TEST(PathNodes, InsertAndDeleteKeepPointsAndKindsTogether) {
  CPathShape path = test::MakePath({{0, 0}, {1, 1}, {2, 2}}, {0, 1, 2});
  const PointL two[2] = {{9, 9}, {8, 8}};
  ASSERT_TRUE(path.InsertFlaggedPoints(3, 0x10, two, 2));
  EXPECT_EQ(test::PointsOf(path), (std::vector<PointL>{{0, 0}, {1, 1}, {2, 2}, {9, 9}, {8, 8}}));
  EXPECT_EQ(test::KindsOf(path), (std::vector<uint8_t>{0, 1, 2, 0x10, 0x10}));
  ASSERT_TRUE(path.InsertFlaggedPoint(1, 3, {5, 5}));
  EXPECT_EQ(test::KindsOf(path), (std::vector<uint8_t>{0, 3, 1, 2, 0x10, 0x10}));
  EXPECT_EQ(path.GetPoint(2), (PointL{1, 1}));
  EXPECT_FALSE(path.InsertFlaggedPoint(7, 0, {0, 0}));
  EXPECT_FALSE(path.InsertFlaggedPoint(-1, 0, {0, 0}));
  path.DeleteFlaggedPoints(4, 2);
  EXPECT_EQ(test::KindsOf(path), (std::vector<uint8_t>{0, 3, 1, 2}));
  path.DeleteFlaggedPoints(1, 100);
  EXPECT_EQ(test::PointsOf(path), (std::vector<PointL>{{0, 0}}));
  path.DeleteFlaggedPoints(5, 1);
  path.DeleteFlaggedPoints(0, -1);
  EXPECT_EQ(path.GetPointCount(), 1);
  // Replacing every point leaves plain nodes; past the limit nothing changes.
  ASSERT_TRUE(path.AssignPoints(two, 2));
  EXPECT_EQ(test::KindsOf(path), (std::vector<uint8_t>{0, 0}));
  std::vector<PointL> many(geometry::kMaxListPoints + 1);
  EXPECT_FALSE(path.AssignPoints(many.data(), int32_t(many.size())));
  EXPECT_EQ(test::PointsOf(path), (std::vector<PointL>{{9, 9}, {8, 8}}));
  ASSERT_TRUE(path.AssignPoints(nullptr, 0));
  EXPECT_EQ(path.GetPointCount(), 0);
}

TEST(PathNodes, ExplicitClosingNode) {
  // Closed by the bit alone: the shape is made private to the slot and gets its node.
  const PointL tri[3] = {{0, 0}, {10, 0}, {0, 10}};
  CPathShape* shared = new CPathShape(3, tri, 3, 0);
  shared->SetNodeKind(2, 0x83);
  foundation::SharedRef<CShape> slot(shared), other(shared);
  ASSERT_TRUE(AddExplicitClosingNode(slot));
  const CPathShape* closed = slot->AsPath();
  EXPECT_NE(closed, shared);
  EXPECT_EQ(test::PointsOf(*closed), (std::vector<PointL>{{0, 0}, {10, 0}, {0, 10}, {0, 0}}));
  EXPECT_EQ(test::KindsOf(*closed), (std::vector<uint8_t>{3, 3, 0, 0x80}));
  EXPECT_EQ(shared->GetPointCount(), 3);
  // Already explicit, open, or no path: nothing changes.
  const CShape* before = slot.Get();
  ASSERT_TRUE(AddExplicitClosingNode(slot));
  EXPECT_EQ(slot.Get(), before);
  EXPECT_EQ(slot->AsPath()->GetPointCount(), 4);
  foundation::SharedRef<CShape> open(new CPathShape(0, tri, 3, 0));
  ASSERT_TRUE(AddExplicitClosingNode(open));
  EXPECT_EQ(open->AsPath()->GetPointCount(), 3);
  foundation::SharedRef<CShape> rect(new CRectShape({0, 0, 1, 1}));
  EXPECT_TRUE(AddExplicitClosingNode(rect));
  foundation::SharedRef<CShape> none;
  EXPECT_TRUE(AddExplicitClosingNode(none));
}

TEST(PathNodes, StraightSegmentsBecomeCurves) {
  CPathShape open = test::MakePath({{0, 0}, {10, 0}, {20, 10}, {30, 0}}, {0, 0, 0, 0});
  ConvertLinesToCurves(open);
  EXPECT_EQ(open.GetPointCount(), 10);
  EXPECT_EQ(test::KindsOf(open), (std::vector<uint8_t>{0, 16, 16, 1, 16, 16, 1, 16, 16, 0}));
  EXPECT_EQ(open.GetPoint(1), (PointL{0, 0}));
  EXPECT_EQ(open.GetPoint(2), (PointL{10, 0}));
  // A closed polyline: its first node is locked like the others.
  CPathShape closed = test::MakePath({{0, 0}, {10, 0}, {0, 10}, {0, 0}}, {0, 0, 0, 0x80});
  ConvertLinesToCurves(closed);
  EXPECT_EQ(test::KindsOf(closed), (std::vector<uint8_t>{1, 16, 16, 1, 16, 16, 1, 16, 16, 0x80}));
  // Segments that are curves already stay.
  CPathShape mixed = test::MakePath({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}, {1, 16, 16, 0, 0});
  ConvertLinesToCurves(mixed);
  EXPECT_EQ(test::KindsOf(mixed), (std::vector<uint8_t>{1, 16, 16, 1, 16, 16, 0}));

  graphics::CMarkList list = MarksOf(open);
  graphics::ReshapeMarks marks{&list, nullptr};
  CPathShape line = test::MakePath({{0, 0}, {10, 0}, {10, 10}}, {0, 0, 0});
  graphics::CMarkList lineMarks = MarksOf(line);
  graphics::ReshapeMarks lm{&lineMarks, nullptr};
  ASSERT_TRUE(LineSegmentToCurve(&lm, 1, line, 1));
  EXPECT_EQ(test::KindsOf(line), (std::vector<uint8_t>{0, 0, 16, 16, 0}));
  EXPECT_EQ(MarkPositions(lineMarks), test::PointsOf(line));
  EXPECT_EQ(lineMarks.Kind(2), graphics::kControlPointMark);
  EXPECT_FALSE(LineSegmentToCurve(&marks, 0, line, 4));
}

TEST(PathNodes, CurveRunsExpandWithTheirMarks) {
  // A curve-through run of four points between two polyline points.
  CPathShape path =
      test::MakePath({{0, 0}, {10, 0}, {20, 10}, {30, 0}, {40, 10}, {50, 0}}, {0, 0, 3, 3, 0, 0});
  graphics::CMarkList list = MarksOf(path);
  graphics::ReshapeMarks marks{&list, nullptr};
  int32_t index = 3, mark = 3;
  ASSERT_TRUE(ExpandCurveRun(&marks, mark, path, index, geometry::NODE_LOCKED_CUSP));
  // Points 1 to 4 became three segments: six controls more.
  EXPECT_EQ(path.GetPointCount(), 12);
  EXPECT_EQ(test::KindsOf(path), (std::vector<uint8_t>{0, 0, 16, 16, 2, 16, 16, 1, 16, 16, 0, 0}));
  EXPECT_EQ(index, 7);
  EXPECT_EQ(mark, 7);
  EXPECT_EQ(path.GetPoint(7), (PointL{30, 0}));
  EXPECT_EQ(MarkPositions(list), test::PointsOf(path));
  EXPECT_EQ(list.Kind(2), graphics::kControlPointMark);
  EXPECT_EQ(list.Kind(4), 1);
  // A point of no curve run, or past the path.
  int32_t plain = 0, plainMark = 0;
  EXPECT_FALSE(ExpandCurveRun(&marks, plainMark, path, plain, 2));
  plain = 99;
  EXPECT_FALSE(ExpandCurveRun(&marks, plainMark, path, plain, 2));
  EXPECT_EQ(path.GetPointCount(), 12);
}

TEST(PathNodes, AClosedSplineExpandsAsAClosedRun) {
  const std::vector<PointL> square = {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}};
  CPathShape loop = test::MakePath(square, {0x20, 0x20, 0x20, 0x20, 0xA0});
  graphics::CMarkList list = MarksOf(loop);
  graphics::ReshapeMarks marks{&list, nullptr};
  int32_t index = 2, mark = 2;
  ASSERT_TRUE(ExpandCurveRun(&marks, mark, loop, index, geometry::NODE_CUSP));
  EXPECT_EQ(index, 6);
  EXPECT_EQ(loop.GetPointCount(), 13);
  EXPECT_EQ(loop.GetNodeKind(0), geometry::NODE_LOCKED_CUSP);
  EXPECT_EQ(loop.GetNodeKind(3), geometry::NODE_SYMMETRICAL);
  EXPECT_EQ(loop.GetNodeKind(6), geometry::NODE_CUSP);
  EXPECT_TRUE(loop.HasClosedMark());
  EXPECT_EQ(MarkPositions(list), test::PointsOf(loop));
  // Every run at once: the explicit closing node keeps its bit.
  CPathShape all = test::MakePath(square, {0x20, 0x20, 0x20, 0x20, 0xA0});
  graphics::CMarkList allList = MarksOf(all);
  graphics::ReshapeMarks allMarks{&allList, nullptr};
  EXPECT_EQ(ExpandAllCurveRuns(&allMarks, 0, all), 12);
  EXPECT_EQ(all.GetPointCount(), 13);
  EXPECT_TRUE(all.HasClosedMark());
  EXPECT_EQ(all.GetPoint(0), all.GetPoint(12));
  EXPECT_EQ(MarkPositions(allList), test::PointsOf(all));
  // A path without curve runs keeps its points; the last mark is its last point's.
  CPathShape plain = test::MakePath({{0, 0}, {1, 1}}, {0, 0});
  EXPECT_EQ(ExpandAllCurveRuns(nullptr, 4, plain), 5);
  EXPECT_EQ(plain.GetPointCount(), 2);
}

TEST(PathNodes, SmoothRunsOfAWholePathBecomeBeziers) {
  CPathShape path = test::MakePath({{0, 0}, {10, 0}, {20, 10}, {30, 0}, {40, 0}, {50, 10}, {60, 0}},
                                   {0, 0x20, 0x20, 0, 3, 3, 0});
  ASSERT_TRUE(ConvertPathRunsToBeziers(path));
  EXPECT_EQ(path.GetPointCount(), 19);
  EXPECT_EQ(test::KindsOf(path), (std::vector<uint8_t>{0, 16, 16, 2, 16, 16, 2, 16, 16, 0, 16, 16,
                                                       2, 16, 16, 2, 16, 16, 0}));
  EXPECT_EQ(path.GetPoint(18), (PointL{60, 0}));
  // A closed curve-through loop ends on a plain closing node.
  CPathShape loop =
      test::MakePath({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}, {3, 3, 3, 3, 0x83});
  ASSERT_TRUE(ConvertPathRunsToBeziers(loop));
  EXPECT_EQ(loop.GetPointCount(), 13);
  EXPECT_EQ(loop.GetNodeKind(12), geometry::NODE_CLOSED);
  EXPECT_EQ(loop.GetNodeKind(0), 2);
  EXPECT_FALSE(ConvertPathRunToBeziers(loop, 0, 0, 3));
}

TEST(PathNodes, NearestSegment) {
  CPathShape path = test::MakePath({{0, 0}, {100, 0}, {100, 100}, {100, 200}, {0, 200}, {0, 300}},
                                   {0, 0, 0, 16, 16, 0});
  // Points 2 to 5 are one cubic from (100, 100) to (0, 300).
  NearestPathSegment found;
  ASSERT_TRUE(FindNearestPathSegment(path, {60, -5}, found));
  EXPECT_EQ(found.segment, 0);
  EXPECT_EQ(found.nearest, (PointL{60, 0}));
  EXPECT_NEAR(found.position, 0.6, 1e-9);
  EXPECT_EQ(found.distance, 5u);
  ASSERT_TRUE(FindNearestPathSegment(path, {110, 50}, found));
  EXPECT_EQ(found.segment, 1);
  EXPECT_NEAR(found.position, 0.5, 1e-9);
  ASSERT_TRUE(FindNearestPathSegment(path, {0, 301}, found));
  EXPECT_EQ(found.segment, 2);
  EXPECT_NEAR(found.position, 1.0, 1e-9);
  // A symbol without a path shape has no segment.
  CGroupSymbol rect(new CRectShape({0, 0, 9, 9}));
  EXPECT_FALSE(FindNearestPathSegment(&rect, {0, 0}, found));
  CGroupSymbol holder(new CPathShape(path));
  ASSERT_TRUE(FindNearestPathSegment(&holder, {60, -5}, found));
  EXPECT_EQ(found.segment, 0);
  EXPECT_FALSE(FindNearestPathSegment(CPathShape(), {0, 0}, found));
}

}  // namespace
}  // namespace document
