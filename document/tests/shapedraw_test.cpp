// How shapes draw, measure and append themselves to paths: the pieces that reach the device,
// figures of several runs, spline context, the flags put back, and the outlines in Bezier
// and flattened form.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "document/compoundshape.h"
#include "document/ellipseshape.h"
#include "document/groupsymbol.h"
#include "document/lineshape.h"
#include "document/pathshape.h"
#include "document/polygonshape.h"
#include "document/rectshape.h"
#include "document/tests/docfixtures.h"
#include "geometry/pathops.h"
#include "graphics/stockattributes.h"
#include "platform/platform.h"

namespace document {
namespace {

using geometry::BoundsL;
using geometry::PathPiece;
using geometry::PointL;
using ShapeDrawTest = test::PieceTest;

// A path of the given node kinds on points (i * 10, i % 2 * 10).
CPathShape PathOfKinds(const std::vector<uint8_t>& kinds) {
  // The constructor gets no points here, so it can find no equal ends and marks nothing closed. A
  // path from this helper is closed just when the kinds passed in carry 0x80 on the last node.
  CPathShape path(0, nullptr, int32_t(kinds.size()), 0);
  for (int32_t i = 0; i < int32_t(kinds.size()); ++i) {
    // With x set to ten times the index, a test can tell from a drawn point which node it came
    // from, and neighbouring points never coincide.
    path.SetPoint(i, {i * 10, i % 2 * 10});
    path.SetNodeKind(i, kinds[size_t(i)]);
  }
  return path;
}

// Node kinds for a chain of Bezier segments that share their joints: 3 * segments + 1 nodes, with
// an anchor at each index divisible by three and two controls between. Two segments give 7 nodes
// with anchors at 0, 3 and 6, the last of them a plain cusp.
std::vector<uint8_t> BezierKinds(int segments) {
  std::vector<uint8_t> k(size_t(3 * segments + 1), geometry::NODE_BEZIER_CONTROL);
  for (size_t i = 0; i < k.size(); i += 3) k[i] = geometry::NODE_LOCKED_CUSP;
  k.back() = geometry::NODE_CUSP;
  return k;
}

TEST_F(ShapeDrawTest, BezierRunsReachTheEngineInChunksOfTwentyEightSegments) {
  const CPathShape path = PathOfKinds(BezierKinds(100));
  ASSERT_EQ(path.Draw(ctx, 0), 1);
  // 100 segments have 301 points. A chunk of 28 segments holds 3 * 28 + 1 = 85 points; three
  // chunks cover 84 segments, and the 16 left over need 49. The counts add up to 304 because three
  // joints are sent twice.
  EXPECT_EQ(PointCounts(), (std::vector<size_t>{85, 85, 85, 49}));
  for (const test::DrawnPiece& p : pieces) {
    EXPECT_EQ(p.kind, geometry::PIECE_BEZIER);
    // The chunks must stay parts of one figure, or the cuts between them would become ends of
    // separate outlines.
    EXPECT_EQ(p.figure, 1);
  }
  // Each Bezier piece needs its own starting anchor, so a chunk repeats the last point of the one
  // before; without it the curve would have a gap or misread its controls.
  EXPECT_EQ(pieces[1].points.front(), pieces[0].points.back());
}

TEST_F(ShapeDrawTest, RunsOfAMixedPathDrawAsOneFigure) {
  // A fill is set on purpose: the open path below must stay unfilled even so, while the closed one
  // must use it.
  ctx.SetInteriorFill(graphics::StockSolidFill(), false);
  const CPathShape mixed = PathOfKinds({0, 16, 16, 0, 0, 0});
  ASSERT_EQ(mixed.Draw(ctx, 0), 1);
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[0].kind, geometry::PIECE_BEZIER);
  // Nodes 0 to 3 form the one Bezier segment and nodes 3 to 5 the polyline, so node 3 belongs to
  // both runs: 4 + 3 points from 6 nodes.
  EXPECT_EQ(pieces[0].points.size(), 4u);
  EXPECT_EQ(pieces[1].kind, geometry::PIECE_POLYLINE);
  EXPECT_EQ(pieces[1].points.size(), 3u);
  EXPECT_EQ(pieces[1].figure, 1);
  EXPECT_FALSE(pieces[1].filled);
  pieces.clear();
  // Closed: the figure is filled as an area, its runs themselves open.
  CPathShape closed = PathOfKinds({0, 16, 16, 0, 0, 0x80});
  // The mark on the last node is enough to close the path; its last point (50, 10) differs from
  // its first (0, 0).
  ASSERT_EQ(closed.Draw(ctx, 0), 1);
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_TRUE(pieces[0].filled);
  EXPECT_EQ(pieces[0].closed, 0);
  pieces.clear();
  // Two polyline points: one run, no figure.
  const CPathShape two = PathOfKinds({0, 0});
  ASSERT_EQ(two.Draw(ctx, 0), 1);
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_EQ(pieces[0].figure, 0);
  EXPECT_EQ(pieces[0].points.size(), 2u);
  pieces.clear();
  // One closed run takes the closed flag itself.
  ASSERT_EQ(PathOfKinds({0, 0, 0, 0x80}).Draw(ctx, 0), 1);
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_EQ(pieces[0].closed, 1);
  pieces.clear();
  // A single node has no segment to draw, yet the call still reports success.
  ASSERT_EQ(PathOfKinds({0}).Draw(ctx, 0), 1);
  EXPECT_TRUE(pieces.empty());
}

TEST_F(ShapeDrawTest, SplineRunsCarryTheirNeighboursAsContext) {
  const CPathShape spline = PathOfKinds({0, 0x20, 0x20, 0x20, 0x20, 0x20, 0});
  ASSERT_EQ(spline.Draw(ctx, 0), 1);
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_EQ(pieces[0].kind, geometry::PIECE_SPLINE);
  // Option 0 means that both ends of the piece are true ends of the curve. The cases below show
  // the other values: 1 when the curve goes on past the last point, 2 when it began before the
  // first, and 3 for both.
  EXPECT_EQ(pieces[0].option, 0);
  EXPECT_EQ(pieces[0].points.size(), 7u);
  struct Case {
    // The range asked for, as first node and node count. Up to two neighbours on each side are
    // added to it: nodes 3 to 6 are drawn from node 1, and nothing can be added after node 6.
    int32_t first, count;
    size_t from, to;  // the points drawn
    int16_t condition;
  };
  const Case cases[] = {
      {2, 3, 0, 6, 0},  // both ends reach plain points within two nodes
      {0, 3, 0, 4, 1},  // the true start, context after
      {3, 4, 1, 6, 2},  // context before, the true end
  };
  for (const Case& c : cases) {
    pieces.clear();
    ASSERT_EQ(spline.DrawRange(ctx, c.first, c.count), 1);
    ASSERT_EQ(pieces.size(), 1u);
    // A range is sent as a loose piece and not as part of a figure, unlike the runs of a mixed
    // path.
    EXPECT_EQ(pieces[0].figure, 0);
    EXPECT_EQ(pieces[0].option, c.condition) << c.first;
    // The expected first point is worked out from the node index by the same rule that PathOfKinds
    // uses to place its points.
    EXPECT_EQ(pieces[0].points.front(), (PointL{int32_t(c.from) * 10, int32_t(c.from % 2) * 10}));
    EXPECT_EQ(pieces[0].points.size(), c.to - c.from + 1) << c.first;
  }
  // Deep inside a long run neither end is the curve's own.
  std::vector<uint8_t> k(20, 0x20);
  k.front() = k.back() = 0;
  pieces.clear();
  ASSERT_EQ(PathOfKinds(k).DrawRange(ctx, 8, 3), 1);
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_EQ(pieces[0].option, 3);
  // Nodes 8 to 10 with two neighbours on each side make nodes 6 to 12, which is seven points.
  EXPECT_EQ(pieces[0].points.size(), 7u);
  // Ranges outside the path draw nothing.
  pieces.clear();
  // The path has nodes 0 to 6, so 7 is the first index past its end. A bad start or a count of
  // zero is reported as success, not as a failure.
  EXPECT_EQ(spline.DrawRange(ctx, 7, 3), 1);
  EXPECT_EQ(spline.DrawRange(ctx, -1, 3), 1);
  EXPECT_EQ(spline.DrawRange(ctx, 0, 0), 1);
  EXPECT_TRUE(pieces.empty());
}

TEST_F(ShapeDrawTest, ASmoothClosedCurveIsDrawnAroundItsClosingPoint) {
  CPathShape loop(3, nullptr, 6, 0);
  const PointL p[6] = {{0, 0}, {10, 0}, {20, 10}, {10, 20}, {0, 10}, {0, 0}};
  for (int32_t i = 0; i < 6; ++i) loop.SetPoint(i, p[i]);
  // The path was made without points, so equal ends were not noticed and the mark must be set by
  // hand: 0x83 is the closed bit 0x80 on node kind 3.
  loop.SetNodeKind(5, 0x83);
  ASSERT_EQ(loop.Draw(ctx, 0), 1);
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_EQ(pieces[0].kind, geometry::PIECE_CURVE_THROUGH);
  // Neither end of the point list is a real end of the loop, so both are flagged as context. The
  // duplicate closing point is dropped and the first three points follow again, which lets the
  // curve pass smoothly through the place where it closes: 5 + 3 = 8 points.
  EXPECT_EQ(pieces[0].option, 3);
  EXPECT_EQ(pieces[0].points,
            (std::vector<PointL>{p[0], p[1], p[2], p[3], p[4], p[0], p[1], p[2]}));
  // A closed piece, so that the loop's fill is painted.
  EXPECT_EQ(pieces[0].closed, 1);
}

TEST_F(ShapeDrawTest, SegmentFeedbackDrawsTheSegmentWithItsCurveContext) {
  const CPathShape poly = PathOfKinds({0, 0, 0});
  // A segment is named by the node it starts from; a straight one needs no neighbours, so just
  // nodes 1 and 2 are sent.
  ASSERT_EQ(poly.DrawSegment(ctx, 1), 1);
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_EQ(pieces[0].points, (std::vector<PointL>{{10, 10}, {20, 0}}));
  pieces.clear();
  const CPathShape through = PathOfKinds({0, 3, 3, 3, 0});
  ASSERT_EQ(through.DrawSegment(ctx, 2), 1);
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_EQ(pieces[0].kind, geometry::PIECE_CURVE_THROUGH);
  // The segment runs from node 2 to node 3 with one neighbour on each side. The curve began before
  // node 1, but node 4 is its real end, hence 2 and not 3.
  EXPECT_EQ(pieces[0].option, 2);
  EXPECT_EQ(pieces[0].points.size(), 4u);  // points 1 to 4
  pieces.clear();
  // An index of -1 is not refused: it gives a piece at the start of the curve, with a true start
  // and the curve going on after its third point.
  ASSERT_EQ(through.DrawSegment(ctx, -1), 1);
  EXPECT_EQ(pieces[0].option, 1);
  EXPECT_EQ(pieces[0].points.size(), 3u);
  pieces.clear();
  const CPathShape spline = PathOfKinds({0, 0x20, 0x20, 0x20, 0});
  ASSERT_EQ(spline.DrawSegment(ctx, 2), 1);
  EXPECT_EQ(pieces[0].kind, geometry::PIECE_SPLINE);
  // Segment feedback takes one spline neighbour on each side, where DrawRange takes two.
  EXPECT_EQ(pieces[0].points.size(), 4u);  // points 1 to 4
  pieces.clear();
  // The last node and nodes past the path start no segment.
  EXPECT_EQ(spline.DrawSegment(ctx, 4), 1);
  EXPECT_EQ(spline.DrawSegment(ctx, 40), 1);
  EXPECT_EQ(CPathShape().DrawSegment(ctx, 0), 1);
  EXPECT_TRUE(pieces.empty());
}

TEST_F(ShapeDrawTest, MeasuringPutsTheFlagsBackForEveryClass) {
  const PointL tri[3] = {{0, 0}, {40, 0}, {0, 30}};
  CCompoundShape compound;
  ASSERT_TRUE(compound.AppendMember(new CGroupSymbol(new CRectShape({100, 100, 120, 110}))));
  // The second member lies left of the origin and away from the first, so the joint bounds must
  // grow on both sides.
  ASSERT_TRUE(compound.AppendMember(new CGroupSymbol(new CLineShape({-10, 0}, {-20, 5}))));
  std::vector<std::unique_ptr<CShape>> shapes;
  shapes.emplace_back(new CRectShape({0, 0, 40, 30}, 5));
  shapes.emplace_back(new CEllipseShape({0, 0, 40, 30}, {40, 15}, {20, 0}, ARC_OPEN));
  shapes.emplace_back(new CPolygonShape({20, 15}, {20, 0}, 50, 5, 0));
  shapes.emplace_back(new CLineShape({0, 0}, {40, 30}));
  shapes.emplace_back(new CPathShape(0, tri, 3, 1));
  // One entry for each shape, in the order above. The arc is measured by the quarter it covers and
  // not by its full rectangle, and the rounding of 5 leaves the rectangle's bounds alone. The
  // polygon's entry is a placeholder that the loop skips.
  const BoundsL expected[] = {{0, 0, 40, 30}, {20, 0, 40, 15}, {}, {0, 0, 40, 30}, {0, 0, 40, 30}};
  // Two starting values, with and without the extra bit 0x10, show that the caller's own flags
  // come back and not some fixed default.
  for (uint16_t flags :
       {uint16_t(graphics::RCFLAG_OUTPUT), uint16_t(graphics::RCFLAG_OUTPUT | 0x10)}) {
    ctx.SetFlags(flags);
    for (size_t i = 0; i < shapes.size(); ++i) {
      // The bounds start inverted, left greater than right, so a measurement that wrote nothing
      // would not pass for a result.
      BoundsL b = {1, 1, 0, 0};
      EXPECT_EQ(shapes[i]->CalcBounds(ctx, b, 0, 0), 1) << i;
      EXPECT_EQ(ctx.GetFlags(), flags) << i;
      if (i != 2) {
        EXPECT_EQ(b, expected[i]) << i;
      }
      EXPECT_FALSE(geometry::IsRectEmptyL(b)) << i;
    }
    BoundsL b;
    EXPECT_EQ(compound.CalcBounds(ctx, b, 0, 0), 1);
    // The union of 100 to 120 by 100 to 110 and -20 to -10 by 0 to 5.
    EXPECT_EQ(b, (BoundsL{-20, 0, 120, 110}));
    EXPECT_EQ(ctx.GetFlags(), flags);
  }
  // Measuring goes through the same context as drawing but must send no piece to the device.
  EXPECT_TRUE(pieces.empty());
  BoundsL b;
  CCompoundShape().CalcBounds(ctx, b, 0, 0);
  EXPECT_TRUE(geometry::IsRectEmptyL(b));
  CPathShape().CalcBounds(ctx, b, 0, 0);
  EXPECT_TRUE(geometry::IsRectEmptyL(b));
}

TEST_F(ShapeDrawTest, ACompoundDrawsItsMembersAsOneFigure) {
  ctx.SetInteriorFill(graphics::StockSolidFill(), false);
  CCompoundShape compound(1);
  CGroupSymbol* moved = new CGroupSymbol(new CRectShape({0, 0, 10, 10}));
  // The symbol is moved and not the rectangle inside it, so the first piece's bounds show whether
  // a member's own transform was applied.
  moved->OffsetL({100, 0});
  ASSERT_TRUE(compound.AppendMember(moved));
  ASSERT_TRUE(compound.AppendMember(new CGroupSymbol(new CEllipseShape({0, 0, 10, 10}))));
  ASSERT_EQ(compound.Draw(ctx, 0), 1);
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[0].figure, 1);
  EXPECT_EQ(pieces[1].figure, 1);
  EXPECT_TRUE(pieces[0].filled);
  EXPECT_EQ(pieces[0].bounds, (BoundsL{100, 0, 110, 10}));
  EXPECT_EQ(pieces[1].bounds, (BoundsL{0, 0, 10, 10}));
  pieces.clear();
  // The compound's closed flag decides about the fill: without it even a rectangle and an ellipse,
  // closed in themselves, are not filled.
  compound.SetClosed(0);
  ASSERT_EQ(compound.Draw(ctx, 0), 1);
  EXPECT_FALSE(pieces[0].filled);
}

TEST(ShapeOutline, ShapesAppendThemselvesToPaths) {
  const PointL tri[3] = {{0, 0}, {40, 0}, {0, 30}};
  struct Case {
    std::unique_ptr<CShape> shape;
    size_t bezierPoints, flatPoints;  // 0: not checked
    bool closed;
  };
  Case cases[5];
  cases[0] = {std::make_unique<CRectShape>(BoundsL{0, 0, 40, 30}), 13, 5, true};
  // The flattened ellipse has no fixed count here, so 0 leaves it out; the kind of its piece and
  // its closing are still checked.
  cases[1] = {std::make_unique<CEllipseShape>(BoundsL{0, 0, 40, 30}), 13, 0, true};
  cases[2] = {std::make_unique<CPolygonShape>(PointL{0, 0}, PointL{0, -20}, 0, 4, 0), 13, 5, true};
  cases[3] = {std::make_unique<CLineShape>(PointL{0, 0}, PointL{9, 9}), 4, 2, false};
  cases[4] = {std::make_unique<CPathShape>(0, tri, 3, 1), 10, 4, true};
  for (const Case& c : cases) {
    for (int16_t beziers : {1, 0}) {
      geometry::Path path;
      ASSERT_EQ(c.shape->AppendToPath(path, beziers, 0, 1), 1);
      ASSERT_EQ(path.count(), 1);
      const PathPiece& piece = *path.piece(0);
      EXPECT_EQ(piece.kind, beziers ? geometry::PIECE_BEZIER : geometry::PIECE_POLYLINE);
      const size_t expected = beziers ? c.bezierPoints : c.flatPoints;
      if (expected) {
        EXPECT_EQ(piece.points.count, expected) << c.shape->ShapeType();
      }
      EXPECT_EQ(geometry::IsClosedPiece(piece), c.closed) << c.shape->ShapeType();
    }
  }
  // Runs in Bezier form share their joints; flattened each comes whole.
  CPathShape mixed(0, nullptr, 6, 0);
  const uint8_t kinds[6] = {0, 16, 16, 0, 0, 0};
  for (int32_t i = 0; i < 6; ++i) {
    mixed.SetPoint(i, {i * 10, 0});
    mixed.SetNodeKind(i, kinds[i]);
  }
  geometry::Path path;
  ASSERT_EQ(mixed.AppendToPath(path, 1, 0, 1), 1);
  // One curve and two straight sides make three segments in a single Bezier piece, 3 * 3 + 1 = 10
  // points.
  EXPECT_EQ(path.piece(0)->points.count, 10);
  ASSERT_EQ(mixed.AppendToPath(path, 0, 0, 1), 1);
  EXPECT_GE(path.piece(1)->points.count, 6);
  // The path now holds both forms, so the flattened one is piece 1. Its last point must be the
  // path's own last node, which shows that the run after the curve was not lost.
  EXPECT_EQ(path.piece(1)->points[uint16_t(path.piece(1)->points.count - 1)], (PointL{50, 0}));
  // An empty path reports 0 here, while an empty compound reports 1 and adds nothing; callers
  // can't treat the two alike.
  EXPECT_EQ(CPathShape().AppendToPath(path, 1, 0, 1), 0);
  // Without memory the path stays as it was.
  for (int n = 1; n <= 4; ++n) {
    // Makes the n-th pool allocation fail, so that each round breaks off the append at a later
    // step.
    platform::FailNth(platform::FAULT_POOL_ALLOC, n);
    const int16_t appended = mixed.AppendToPath(path, 1, 0, 1);
    // Faults are cleared before the checks so that these run with memory available.
    platform::ClearFaults();
    EXPECT_EQ(path.count(), appended ? 3 : 2);
    // An n beyond the allocations made lets the append succeed. Its piece is then taken off again,
    // so each round starts from the two pieces appended above.
    if (appended) path.pieces.pop_back();
  }
}

TEST_F(ShapeDrawTest, ACompoundAppendsTheOutlineOfItsMembers) {
  CCompoundShape compound(1);
  // The sizes and the offset lie far beyond what 16 bits can hold, so a narrowing on the way into
  // the path would show in the bounds: 300000 + 100000 = 400000.
  CGroupSymbol* far = new CGroupSymbol(new CRectShape({0, 0, 100000, 50000}));
  far->OffsetL({300000, 0});
  ASSERT_TRUE(compound.AppendMember(far));
  ASSERT_TRUE(compound.AppendMember(new CGroupSymbol(new CEllipseShape({0, 0, 1000, 1000}))));
  for (int16_t beziers : {1, 0}) {
    geometry::Path path;
    ASSERT_EQ(compound.AppendToPath(path, beziers, 0, 10), 1);
    // Each member becomes a piece of its own, in the order in which the members were appended.
    ASSERT_EQ(path.count(), 2);
    BoundsL b = geometry::kEmptyBounds;
    geometry::GetPathBounds(b, path);
    EXPECT_EQ(b, (BoundsL{0, 0, 400000, 50000}));
    EXPECT_EQ(path.piece(0)->kind, beziers ? geometry::PIECE_BEZIER : geometry::PIECE_POLYLINE);
  }
  geometry::Path path;
  EXPECT_EQ(CCompoundShape().AppendToPath(path, 1, 0, 1), 1);
  EXPECT_EQ(path.count(), 0);
}

}  // namespace
}  // namespace document
