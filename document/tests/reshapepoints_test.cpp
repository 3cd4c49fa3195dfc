// Remove Point: anchors between lines, between a line and a curve and between two curves, the
// trimmed ends of open paths, emptied paths and the closing node of closed ones, with the
// marks kept one per point.
#include "document/reshapepoints.h"

#include <gtest/gtest.h>

#include <vector>

#include "document/tests/docfixtures.h"
#include "graphics/marklist.h"

namespace document {
namespace {

using geometry::PointL;

// Pairs a path with a mark list built from its points, ready to hand to RemoveReshapePoints.
// marks.list points at the struct's own list, so a copied Marked would still edit the marks of its
// source.
struct Marked {
  CPathShape path;
  graphics::CMarkList list;
  graphics::ReshapeMarks marks;
  explicit Marked(CPathShape p) : path(std::move(p)) {
    EXPECT_TRUE(list.InsertAfter(-1, 1, path.Points(), path.GetPointCount()));
    marks.list = &list;
  }
  // Marks still one per point, at the points.
  void ExpectMarksInStep() const {
    // The counts must agree before the loop uses one index for both. A failed ASSERT leaves only
    // this helper, and the calling test goes on.
    ASSERT_EQ(list.Count(), path.GetPointCount());
    for (uint16_t i = 0; i < list.Count(); ++i) EXPECT_EQ(list.Position(i), path.GetPoint(i));
  }
};

// Each row gives a path, the index and count to remove, the expected return value and the path
// left over. The return value is 0 even where the first anchor takes its two following controls
// along, -2 where the last anchor takes the two controls before it, and -1 where no point is left.
TEST(RemovePoint, AnchorsBetweenLinesAndCurves) {
  struct Row {
    const char* name;
    std::vector<PointL> points;
    std::vector<uint8_t> kinds;
    int32_t index, count;
    int16_t result;
    std::vector<PointL> points2;
    std::vector<uint8_t> kinds2;
  };
  // In "curve then line" the anchor (20, 0) goes but its controls (5, 5) and (10, 5) stay, so the
  // curve now ends at (30, 0). In the closed row the first anchor and the closing node share (0,
  // 0). Removing index 0 makes (10, 0) the start, and the closing node moves there with its 0x80
  // bit, leaving four points of five.
  const Row rows[] = {
      {"between two lines",
       {{0, 0}, {10, 0}, {20, 0}},
       {0, 0, 0},
       1,
       1,
       0,
       {{0, 0}, {20, 0}},
       {0, 0}},
      {"line then curve",
       {{0, 0}, {10, 0}, {15, 5}, {20, 5}, {30, 0}},
       {0, 0, 0x10, 0x10, 0},
       1,
       1,
       0,
       {{0, 0}, {15, 5}, {20, 5}, {30, 0}},
       {0, 0x10, 0x10, 0}},
      {"curve then line",
       {{0, 0}, {5, 5}, {10, 5}, {20, 0}, {30, 0}},
       {0, 0x10, 0x10, 0, 0},
       3,
       1,
       0,
       {{0, 0}, {5, 5}, {10, 5}, {30, 0}},
       {0, 0x10, 0x10, 0}},
      {"first anchor of an open path trims its controls",
       {{0, 0}, {5, 5}, {10, 5}, {20, 0}, {30, 0}},
       {0, 0x10, 0x10, 1, 0},
       0,
       1,
       0,
       {{20, 0}, {30, 0}},
       {1, 0}},
      {"last anchor of an open path trims the controls before it",
       {{0, 0}, {10, 0}, {15, 5}, {20, 5}, {30, 0}},
       {0, 0, 0x10, 0x10, 0},
       4,
       1,
       -2,
       {{0, 0}, {10, 0}},
       {0, 0}},
      {"every point", {{0, 0}, {10, 0}, {20, 0}}, {0, 0, 0}, 0, 3, -1, {}, {}},
      {"closed path's first anchor",
       {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}},
       {0, 0, 0, 0, 0x80},
       0,
       1,
       0,
       {{10, 0}, {10, 10}, {0, 10}, {10, 0}},
       {0, 0, 0, 0x80}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Marked m(test::MakePath(row.points, row.kinds));
    // The index is passed once for the marks and once for the path. They are equal here because
    // there is one mark per point.
    EXPECT_EQ(RemoveReshapePoints(&m.marks, row.index, m.path, row.index, row.count), row.result);
    EXPECT_EQ(test::PointsOf(m.path), row.points2);
    EXPECT_EQ(test::KindsOf(m.path), row.kinds2);
    // For the emptied path this checks that the mark list is empty too.
    m.ExpectMarksInStep();
  }
}

// Removing the joint at index 3 also takes the controls on either side of it, so seven points
// become four and one cubic spans both ends.
TEST(RemovePoint, BetweenTwoCurvesTheNewArmsLieOnTheOldOuterArms) {
  // An arch of two cubics: the outer arms are vertical.
  Marked m(test::MakePath({{0, 0}, {0, 40}, {20, 60}, {40, 60}, {60, 60}, {80, 40}, {80, 0}},
                          {0, 0x10, 0x10, 2, 0x10, 0x10, 0}));
  EXPECT_EQ(RemoveReshapePoints(&m.marks, 3, m.path, 3, 1), 0);
  ASSERT_EQ(m.path.GetPointCount(), 4);
  EXPECT_EQ(m.path.GetPoint(0), (PointL{0, 0}));
  EXPECT_EQ(m.path.GetPoint(3), (PointL{80, 0}));
  // The old arm ran straight up from (0, 0) to (0, 40), so the new control must keep x at 0. It
  // must lie above 40 because a single curve needs longer arms to cover the arch. The other end
  // mirrors this at x 80.
  EXPECT_EQ(m.path.GetPoint(1).x, 0);
  EXPECT_GT(m.path.GetPoint(1).y, 40);
  EXPECT_EQ(m.path.GetPoint(2).x, 80);
  EXPECT_GT(m.path.GetPoint(2).y, 40);
  EXPECT_EQ(test::KindsOf(m.path), (std::vector<uint8_t>{0, 0x10, 0x10, 0}));
  m.ExpectMarksInStep();
}

// The removed anchor is the start and, through the closing node, also the end of the loop, so the
// merged curve runs across the seam of the point array.
TEST(RemovePoint, ClosedPathMergesAcrossTheClosingNode) {
  // A closed loop of three cubics; the first anchor goes, the closing node follows.
  Marked m(test::MakePath({{0, 0},
                           {10, -10},
                           {30, -10},
                           {40, 0},
                           {50, 10},
                           {50, 30},
                           {40, 40},
                           {30, 50},
                           {-10, 50},
                           {-10, 10},
                           {-10, 5},
                           {-5, 0},
                           {0, 0}},
                          {2, 0x10, 0x10, 2, 0x10, 0x10, 2, 0x10, 0x10, 2, 0x10, 0x10, 0x80}));
  EXPECT_EQ(RemoveReshapePoints(&m.marks, 0, m.path, 0, 1), 0);
  // Thirteen points lose one anchor and two controls. (40, 0) becomes the start, (-10, 10) lands
  // at index 6, and the merged curve takes 7 and 8 as controls and 9 as its end.
  ASSERT_EQ(m.path.GetPointCount(), 10);
  EXPECT_EQ(m.path.GetPoint(0), (PointL{40, 0}));
  EXPECT_EQ(m.path.GetPoint(9), (PointL{40, 0}));
  // Only the closing bit is tested, so the low bits of this node may differ.
  EXPECT_EQ(m.path.GetNodeKind(9) & 0x80, 0x80);
  EXPECT_EQ(m.path.GetNodeKind(7), 0x10);
  EXPECT_EQ(m.path.GetNodeKind(8), 0x10);
  m.ExpectMarksInStep();
}

// The arguments are the start index and which anchor to find, counted from 1. Starting on the
// control at index 1 gives the next anchor, 3.
TEST(RemovePoint, FindNthAnchorSkipsControls) {
  const CPathShape path =
      test::MakePath({{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}, {0, 0x10, 0x10, 0, 0});
  EXPECT_EQ(FindNthAnchor(path, 0, 1), 0);
  EXPECT_EQ(FindNthAnchor(path, 0, 2), 3);
  EXPECT_EQ(FindNthAnchor(path, 1, 1), 3);
  // The path has three anchors, so asking for the ninth gives the last one, at index 4, instead of
  // an error.
  EXPECT_EQ(FindNthAnchor(path, 0, 9), 4);
}

}  // namespace
}  // namespace document
