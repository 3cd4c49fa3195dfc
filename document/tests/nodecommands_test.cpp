// The node type commands: corners pulled in and segments straightened, curves made around
// plain anchors with their arms recomputed, spline runs expanded first, with the marks kept
// one per point.
#include "document/nodecommands.h"

#include <gtest/gtest.h>

#include <vector>

#include "document/tests/docfixtures.h"
#include "graphics/marklist.h"

namespace document {
namespace {

using geometry::PointL;

struct Marked {
  CPathShape path;
  graphics::CMarkList list;
  graphics::ReshapeMarks marks;
  explicit Marked(CPathShape p) : path(std::move(p)) {
    for (uint16_t i = 0; i < path.GetPointCount(); ++i) {
      const PointL p = path.GetPoint(i);
      const bool control = path.GetNodeKind(i) == geometry::NODE_BEZIER_CONTROL;
      EXPECT_TRUE(list.InsertAfter(i - 1, control ? graphics::kControlPointMark : 1, &p, 1));
    }
    marks.list = &list;
  }
  void ExpectMarksInStep() const {
    ASSERT_EQ(list.Count(), path.GetPointCount());
    for (uint16_t i = 0; i < list.Count(); ++i) {
      EXPECT_EQ(list.Position(i), path.GetPoint(i)) << i;
      EXPECT_EQ(list.Kind(i) == graphics::kControlPointMark,
                path.GetNodeKind(i) == geometry::NODE_BEZIER_CONTROL)
          << i;
    }
  }
};

// Two cubics meeting at a symmetrical anchor (point 3).
CPathShape TwoCurves() {
  return test::MakePath({{0, 0}, {0, 20}, {10, 30}, {20, 30}, {30, 30}, {40, 20}, {40, 0}},
                        {0, 0x10, 0x10, 2, 0x10, 0x10, 0});
}

TEST(NodeCommands, CornerPullsInArmsAndStraightensRanges) {
  {
    Marked m(TwoCurves());
    ApplyNodeTypeCommand(NODECMD_CORNER, 0, 1, 3, m.path, nullptr, 3, &m.marks);
    EXPECT_EQ(
        test::PointsOf(m.path),
        (std::vector<PointL>{{0, 0}, {0, 20}, {20, 30}, {20, 30}, {20, 30}, {40, 20}, {40, 0}}));
    EXPECT_EQ(m.path.GetNodeKind(3), geometry::NODE_CUSP);
    m.ExpectMarksInStep();
  }
  {
    // Two neighbouring anchors: the segment between them becomes straight.
    Marked m(TwoCurves());
    ApplyNodeTypeCommand(NODECMD_CORNER, 0, 2, 3, m.path, nullptr, 3, &m.marks);
    EXPECT_EQ(test::PointsOf(m.path),
              (std::vector<PointL>{{0, 0}, {0, 20}, {10, 30}, {20, 30}, {40, 0}}));
    EXPECT_EQ(test::KindsOf(m.path), (std::vector<uint8_t>{0, 0x10, 0x10, 0, 0}));
    m.ExpectMarksInStep();
    // extend takes in one more anchor.
    Marked e(TwoCurves());
    ApplyNodeTypeCommand(NODECMD_CORNER, 1, 1, 3, e.path, nullptr, 3, &e.marks);
    EXPECT_EQ(test::PointsOf(e.path), test::PointsOf(m.path));
  }
}

TEST(NodeCommands, SymmetricalBetweenTwoLines) {
  Marked m(test::MakePath({{0, 0}, {10, 10}, {20, 0}}, {0, 0, 0}));
  int32_t outMark = -1;
  ApplyNodeTypeCommand(NODECMD_SYMMETRICAL, 0, 1, 1, m.path, &outMark, 1, &m.marks);
  // Arms parallel to the chord of the neighbours, a quarter of its length each.
  EXPECT_EQ(test::PointsOf(m.path),
            (std::vector<PointL>{{0, 0}, {0, 0}, {5, 10}, {10, 10}, {15, 10}, {20, 0}, {20, 0}}));
  EXPECT_EQ(test::KindsOf(m.path), (std::vector<uint8_t>{0, 0x10, 0x10, 2, 0x10, 0x10, 0}));
  EXPECT_EQ(outMark, 3);
  m.ExpectMarksInStep();
  // A count past the path's anchors still names an anchor of the path: the last one met.
  Marked more(test::MakePath({{0, 0}, {10, 10}, {20, 0}}, {0, 0, 0}));
  ApplyNodeTypeCommand(NODECMD_SYMMETRICAL, 0, 5, 1, more.path, &outMark, 1, &more.marks);
  EXPECT_EQ(outMark, 6);
  EXPECT_EQ(more.path.GetPointCount(), 7);
}

TEST(NodeCommands, LockedCuspAndUnlockedCusp) {
  {
    // A point of a B-spline run: the whole run becomes Bezier segments first.
    Marked m(
        test::MakePath({{0, 0}, {10, 20}, {30, 20}, {40, 0}, {60, 0}}, {0, 0x20, 0x20, 0x20, 0}));
    int32_t outMark = -1;
    ApplyNodeTypeCommand(NODECMD_LOCKED_CUSP, 0, 1, 2, m.path, &outMark, 2, &m.marks);
    ASSERT_EQ((m.path.GetPointCount() - 1) % 3, 0);
    ASSERT_GE(outMark, 0);
    EXPECT_EQ(m.path.GetNodeKind(outMark), geometry::NODE_LOCKED_CUSP);
    for (int32_t i = 0; i < m.path.GetPointCount(); ++i) {
      EXPECT_NE(m.path.GetNodeKind(i), geometry::NODE_SPLINE);
    }
    m.ExpectMarksInStep();
  }
  {
    // The first anchor of an open path has no arm before it: the command starts at the next.
    Marked m(test::MakePath({{0, 0}, {10, 10}, {20, 0}}, {0, 0, 0}));
    ApplyNodeTypeCommand(NODECMD_LOCKED_CUSP, 0, 2, 0, m.path, nullptr, 0, &m.marks);
    EXPECT_EQ(m.path.GetNodeKind(0), geometry::NODE_CUSP);
    EXPECT_EQ(m.path.GetNodeKind(3), geometry::NODE_LOCKED_CUSP);
    EXPECT_EQ(m.path.GetPointCount(), 7);
    m.ExpectMarksInStep();
  }
  {
    // Unlocked Cusp on a corner between lines curves both segments and keeps the anchor a cusp.
    Marked m(test::MakePath({{0, 0}, {10, 10}, {20, 0}}, {0, 0, 0}));
    ApplyNodeTypeCommand(NODECMD_UNLOCKED_CUSP, 0, 1, 1, m.path, nullptr, 1, &m.marks);
    EXPECT_EQ(test::KindsOf(m.path), (std::vector<uint8_t>{0, 0x10, 0x10, 0, 0x10, 0x10, 0}));
    EXPECT_EQ(m.path.GetPoint(2), (PointL{10, 10}));
    m.ExpectMarksInStep();
  }
}

TEST(NodeCommands, ClosedPathsAndKindsLeftAlone) {
  // Symmetrical on the first anchor of a closed square uses the closing segment.
  Marked m(test::MakePath({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, {0, 0, 0, 0, 0x80}));
  ApplyNodeTypeCommand(NODECMD_SYMMETRICAL, 0, 1, 0, m.path, nullptr, 0, &m.marks);
  const int32_t last = m.path.GetPointCount() - 1;
  EXPECT_EQ(m.path.GetNodeKind(0), geometry::NODE_SYMMETRICAL);
  EXPECT_EQ(m.path.GetPoint(last), m.path.GetPoint(0));
  EXPECT_EQ(m.path.GetNodeKind(last) & 0x80, 0x80);
  EXPECT_EQ(m.path.GetNodeKind(1), 0x10);
  EXPECT_EQ(m.path.GetNodeKind(last - 1), 0x10);
  // The arms are parallel to the chord from the anchor before (0, 10) to the one after (10, 0).
  const PointL in = m.path.GetPoint(last - 1), out = m.path.GetPoint(1);
  EXPECT_EQ(out.x - 0, 10 / 4);
  EXPECT_EQ(in.x + out.x, 0);
  EXPECT_EQ(in.y + out.y, 0);
  m.ExpectMarksInStep();

  // A control point or an unknown command changes nothing.
  Marked c(TwoCurves());
  ApplyNodeTypeCommand(NODECMD_SYMMETRICAL, 0, 1, 1, c.path, nullptr, 1, &c.marks);
  ApplyNodeTypeCommand(999, 0, 1, 3, c.path, nullptr, 3, &c.marks);
  EXPECT_EQ(test::PointsOf(c.path), test::PointsOf(TwoCurves()));
}

}  // namespace
}  // namespace document
