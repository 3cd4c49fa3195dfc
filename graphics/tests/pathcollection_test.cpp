/*
 * Exercises the collection that gathers path pieces in groups and turns each group into one
 * outline. Begin and end calls must balance: a plain begin only nests deeper in the current group,
 * while a forced one starts a new group and its end returns to the earlier one. Pieces go into the
 * current group, each with an optional matrix that is copied. Flattening then joins the pieces of
 * a group into a polyline or a cubic Bezier piece and skips empty groups.
 */
#include "graphics/pathcollection.h"

#include <gtest/gtest.h>

namespace graphics {
namespace {

using geometry::FlattenParams;
using geometry::PointL;

// Makes an open polyline when closed is 0.
geometry::PathPiece Polygon(std::initializer_list<PointL> pts, int16_t closed) {
  geometry::PathPiece p;
  std::vector<PointL> v(pts);
  geometry::InitPathPieceFromPoints(geometry::PIECE_POLYLINE, v.data(), int32_t(v.size()), closed,
                                    0, 0, p);
  return p;
}

TEST(PathCollection, NestedGroupsWithoutForcing) {
  PathCollection c;
  // Only the first begin makes a group; the other two just raise its nesting.
  for (int i = 0; i < 3; ++i) ASSERT_EQ(BeginPathGroup(false, c), 1);
  EXPECT_EQ(c.groupCount(), 1);
  EXPECT_EQ(c.nesting, 3);
  // The result is the number of begins still open.
  EXPECT_EQ(EndPathGroup(c), 2);
  EXPECT_EQ(EndPathGroup(c), 1);
  EXPECT_EQ(EndPathGroup(c), 0);
  EXPECT_EQ(c.currentGroup, 0);
  EXPECT_EQ(EndPathGroup(c), 0);  // an end too many changes nothing
  EXPECT_EQ(c.depth, 0);
}

TEST(PathCollection, ForcedGroupRestoresThePreviousOne) {
  PathCollection c;
  // Initialising leaves a first group open, so its nesting of 1 comes back at the end of this
  // test.
  ASSERT_EQ(InitPathCollection(0, 5, c), 1);
  EXPECT_EQ(c.kind, 5);
  ASSERT_EQ(BeginPathGroup(true, c), 1);
  EXPECT_EQ(c.currentGroup, 1);
  ASSERT_EQ(BeginPathGroup(false, c), 1);
  EXPECT_EQ(c.nesting, 2);
  // Three begins were open, counting the one from the initialisation, so 2 are left over both
  // groups. The current group stays 1 until its own nesting has run out.
  EXPECT_EQ(EndPathGroup(c), 2);
  EXPECT_EQ(c.currentGroup, 1);
  EXPECT_EQ(EndPathGroup(c), 1);
  EXPECT_EQ(c.currentGroup, 0);
  EXPECT_EQ(c.nesting, 1);
  FreePathCollection(c);
  EXPECT_EQ(c.groupCount(), 0);
}

TEST(PathCollection, ClosedPiecesBecomeGroupsOfTheirOwn) {
  PathCollection c;
  ASSERT_EQ(InitPathCollection(PATHCOLL_CLOSED_GROUPS, 0, c), 1);
  geometry::Path path;
  geometry::PathPiece pieces[] = {Polygon({{0, 0}, {4, 0}, {4, 4}}, 1),
                                  Polygon({{0, 0}, {9, 9}}, 0),
                                  Polygon({{5, 5}, {8, 5}, {8, 8}}, 1)};
  for (const auto& piece : pieces) geometry::CopyPathPiece(piece, *geometry::AddPathPiece(path));
  ASSERT_EQ(AddPathToCollection(path, nullptr, c), 1);
  // The open piece stays in the first group although it is the second in the path; the two closed
  // ones get groups 1 and 2. The collection then returns to group 0.
  EXPECT_EQ(c.groupCount(), 3);
  EXPECT_EQ(c.groups[0]->entries.size(), 1u);  // the open piece
  EXPECT_EQ(c.groups[1]->entries.size(), 1u);
  EXPECT_EQ(c.currentGroup, 0);
  EXPECT_EQ(c.depth, 1);
  FreePathCollection(c);
}

TEST(PathCollection, FlatteningClosesGroupsAndUsesPrivateMatrices) {
  const struct {
    uint16_t flags;
    int16_t firstClosed;
  } cases[] = {{PATHCOLL_AREAS, 1}, {0, 0}};
  for (auto tc : cases) {
    PathCollection c;
    ASSERT_EQ(InitPathCollection(tc.flags, 0, c), 1);
    geometry::AffineMatrix shift = {1, 0, 0, 1, 100, 0};
    ASSERT_EQ(AddPieceToCollection(Polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 1), &shift, c), 1);
    shift.dx = 5000;                        // the collection keeps its own copy
    ASSERT_EQ(BeginPathGroup(true, c), 1);  // an empty group
    EndPathGroup(c);
    ASSERT_EQ(BeginPathGroup(true, c), 1);
    ASSERT_EQ(AddPieceToCollection(Polygon({{0, 0}, {3, 0}, {3, 3}, {0, 0}}, 0), nullptr, c), 1);
    geometry::Path out;
    ASSERT_EQ(FlattenPathCollection(out, false, FlattenParams{}, c), 1);
    // Three groups exist, but the empty one yields no piece.
    ASSERT_EQ(out.count(), 2);
    // Without PATHCOLL_AREAS the first piece comes out open although it was added as closed. The
    // second one, whose ends meet, comes out closed in both cases.
    EXPECT_EQ(out.piece(0)->closed, tc.firstClosed);
    EXPECT_EQ(out.piece(0)->points[0].x, 100);
    EXPECT_EQ(out.piece(1)->closed, 1);
    EXPECT_EQ(out.piece(1)->points.count, 3);  // the repeated first point is dropped
    geometry::Path curves;
    ASSERT_EQ(FlattenPathCollection(curves, true, FlattenParams{}, c), 1);
    ASSERT_EQ(curves.count(), 2);
    EXPECT_EQ(curves.piece(0)->kind, geometry::PIECE_BEZIER);
    // A chain of n cubic segments has 3n + 1 points, as neighbours share an end, so the remainder
    // is 1.
    EXPECT_EQ(curves.piece(0)->points.count % 3, 1);
    FreePathCollection(c);
  }
}

TEST(PathCollection, SmallGroups) {
  PathGroup g;
  ASSERT_EQ(AppendPieceToGroup(Polygon({{0, 0}, {7, 3}}, 1), nullptr, g), 1);
  geometry::PathPiece out;
  ASSERT_EQ(GroupToPolylinePiece(out, 1, false, FlattenParams{}, g), 1);
  EXPECT_EQ(out.closed, 0);  // two points make an open line
  PathGroup one;
  // Both points are the same, which leaves no line to make, and the conversion reports 0 as it
  // does for an empty group.
  ASSERT_EQ(AppendPieceToGroup(Polygon({{4, 4}, {4, 4}}, 0), nullptr, one), 1);
  EXPECT_EQ(GroupToPolylinePiece(out, 0, false, FlattenParams{}, one), 0);
  PathGroup none;
  EXPECT_EQ(GroupToBezierPiece(out, 1, false, none), 0);
}

// Every piece kind reaches the Bezier outline as cubic segments: a quadratic is raised,
// a polyline's sides become straight cubics, and the next piece is joined by a line.
TEST(PathCollection, GroupToBezierPieceRaisesEveryKindToCubics) {
  PathGroup g;
  const PointL quad[] = {{0, 0}, {30, 30}, {60, 0}};
  geometry::PathPiece q;
  geometry::InitPathPieceFromPoints(geometry::PIECE_BEZIER, quad, 3, 0, 2, 0, q);
  ASSERT_EQ(AppendPieceToGroup(q, nullptr, g), 1);
  ASSERT_EQ(AppendPieceToGroup(Polygon({{90, 0}, {90, 30}}, 0), nullptr, g), 1);
  geometry::PathPiece out;
  ASSERT_EQ(GroupToBezierPiece(out, 0, false, g), 1);
  EXPECT_EQ(out.kind, geometry::PIECE_BEZIER);
  EXPECT_EQ(out.degree, 3);
  // Raising the quadratic moves its ends two thirds towards (30, 30), giving (20, 20) and (40,
  // 20). The joining line from (60, 0) to (90, 0) and the side up to (90, 30) get control points
  // at their thirds. Three segments make 3 x 3 + 1 = 10 points.
  const std::vector<PointL> want = {{0, 0},  {20, 20}, {40, 20}, {60, 0},  {70, 0},
                                    {80, 0}, {90, 0},  {90, 10}, {90, 20}, {90, 30}};
  EXPECT_EQ(std::vector<PointL>(out.points.begin(), out.points.end()), want);
}

}  // namespace
}  // namespace graphics
