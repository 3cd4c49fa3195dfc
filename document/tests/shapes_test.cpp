// The shape classes: construction, copies, vertex and handle counts, handles, moves and
// transforms, and the paths they convert to.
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
#include "geometry/matrix.h"
#include "platform/platform.h"

namespace document {
namespace {

using geometry::AffineMatrix;
using geometry::BoundsL;
using geometry::PointL;

// Collects a shape's handles as a caller with the given room would get them. The buffer has one
// point more than the room it announces, so its address can be used even for a room of 0, and the
// result is cut to the count that GetHandles returns.
std::vector<PointL> Handles(const CShape& s, uint16_t room) {
  std::vector<PointL> out(room + 1, PointL{-7, -7});
  out.resize(s.GetHandles(out.data(), room));
  return out;
}

// Doubles all coordinates about the origin and moves nothing else.
const AffineMatrix kDouble = {2, 0, 0, 2, 0, 0};

TEST(PathShape, ConstructionGivesNodePatternsAndClosesEqualEnds) {
  const PointL seven[7] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}};
  CPathShape bezier(PATHKIND_BEZIER, seven, 7, 0);
  // Seven points are two whole segments sharing node 3. The last anchor stays plain because no
  // segment follows it.
  EXPECT_EQ(test::KindsOf(bezier), (std::vector<uint8_t>{1, 16, 16, 1, 16, 16, 0}));
  // Controls are not vertices: just nodes 0, 3 and 6 count.
  EXPECT_EQ(bezier.GetVertexCount(), 3);
  EXPECT_EQ(bezier.ShapeType(), SHAPE_PATH);
  // A Bezier pattern that does not end on a whole segment leaves its tail plain.
  EXPECT_EQ(test::KindsOf(CPathShape(PATHKIND_BEZIER, seven, 5, 0)),
            (std::vector<uint8_t>{1, 16, 16, 0, 0}));
  // A spline also keeps its two end nodes plain; just the inner ones get the spline kind.
  EXPECT_EQ(test::KindsOf(CPathShape(PATHKIND_SPLINE, seven, 4, 0)),
            (std::vector<uint8_t>{0, 0x20, 0x20, 0}));
  // A kind without a pattern of its own is given to each node as it is, the ends included.
  EXPECT_EQ(test::KindsOf(CPathShape(3, seven, 3, 0)), (std::vector<uint8_t>{3, 3, 3}));

  const PointL square[4] = {{0, 0}, {0, 10}, {10, 10}, {0, 0}};
  CPathShape closed(0, square, 4, 0);
  // The last argument asks for no closing, but equal ends close the path anyway, and the mark goes
  // on the last node.
  EXPECT_EQ(test::KindsOf(closed), (std::vector<uint8_t>{0, 0, 0, 0x80}));
  EXPECT_EQ(closed.GetHandleCount(), 3);
  // The closing point repeats the first, so neither the handles nor the vertices count it: four
  // points, three of each.
  EXPECT_EQ(closed.GetVertexCount(), 3);
  EXPECT_TRUE(closed.IsClosedFigure());

  // The first three points have different ends, so closing on request appends a copy of the first
  // point. Its kind is the path's kind with the closed bit, 0x80 | 1 = 0x81.
  CPathShape requested(1, square, 3, 1);
  EXPECT_EQ(test::PointsOf(requested), (std::vector<PointL>{{0, 0}, {0, 10}, {10, 10}, {0, 0}}));
  EXPECT_EQ(test::KindsOf(requested), (std::vector<uint8_t>{1, 1, 1, 0x81}));

  // Two points never close, equal or not; points filled in later are not looked at.
  const PointL same[2] = {{5, 5}, {5, 5}};
  EXPECT_EQ(test::KindsOf(CPathShape(0, same, 2, 1)), (std::vector<uint8_t>{0, 0}));
  EXPECT_FALSE(CPathShape(0, same, 2, 1).IsClosedFigure());
  EXPECT_EQ(test::KindsOf(CPathShape(0, nullptr, 3, 1)), (std::vector<uint8_t>{0, 0, 0}));
}

TEST(PathShape, PointLimitAndAccessorsOutsideThePoints) {
  std::vector<PointL> many(geometry::kMaxListPoints + 1);
  // The x values all differ, so the two ends are never equal and just the request could close this
  // path.
  for (size_t i = 0; i < many.size(); ++i) many[i] = {int32_t(i), int32_t(i % 7)};
  CPathShape full(0, many.data(), geometry::kMaxListPoints, 1);
  EXPECT_EQ(full.GetPointCount(), geometry::kMaxListPoints);
  // Closing would need one more point, and the list is already at its limit. The path is still
  // made with all its points but stays open.
  EXPECT_FALSE(full.HasClosedMark());
  // A count one past the limit or below zero gives an empty path, not a shortened one.
  EXPECT_EQ(CPathShape(0, many.data(), geometry::kMaxListPoints + 1, 0).GetPointCount(), 0);
  EXPECT_EQ(CPathShape(0, many.data(), -3, 0).GetPointCount(), 0);
  EXPECT_FALSE(full.InsertFlaggedPoint(0, 0, {1, 1}));

  CPathShape empty;
  EXPECT_EQ(empty.GetVertexCount(), 0);
  EXPECT_EQ(empty.GetHandleCount(), 0);
  EXPECT_EQ(empty.GetNodeKind(0), 0);
  // On a path without points, reads give zero values and writes are ignored, so callers may pass
  // an index that is out of range.
  EXPECT_EQ(empty.GetPoint(-1), (PointL{0, 0}));
  empty.SetPoint(3, {1, 1});
  empty.SetNodeKind(3, 1);
  empty.ReverseNodes();
  EXPECT_EQ(empty.GetPointCount(), 0);
  // A lone closed control node counts no vertex below zero.
  const PointL one[1] = {{1, 1}};
  // 0x90 is the closed bit on a control node. The control does not count and the closing point is
  // taken off, which would give -1 if the count were not held at 0.
  CPathShape odd(0x90, one, 1, 0);
  EXPECT_EQ(odd.GetVertexCount(), 0);
}

TEST(PathShape, ReversingKeepsTheClosedMarkOnTheLastNode) {
  const PointL aba[3] = {{1, 1}, {2, 2}, {1, 1}};
  CPathShape closed(0, aba, 3, 0);
  closed.ReverseNodes();
  EXPECT_EQ(test::PointsOf(closed), (std::vector<PointL>{{1, 1}, {2, 2}, {1, 1}}));
  // Reversing the kinds along with the points would carry 0x80 to the front; it must end up on the
  // last node, since that is where a closed path is recognised.
  EXPECT_EQ(test::KindsOf(closed), (std::vector<uint8_t>{0, 0, 0x80}));
  const PointL four[4] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}};
  CPathShape open(PATHKIND_BEZIER, four, 4, 0);
  // Different kinds on the two ends show that the kinds travel with their points: 1, 16, 16, 2
  // becomes 2, 16, 16, 1.
  open.SetNodeKind(3, 2);
  open.ReverseNodes();
  EXPECT_EQ(test::PointsOf(open), (std::vector<PointL>{{3, 0}, {2, 0}, {1, 0}, {0, 0}}));
  EXPECT_EQ(test::KindsOf(open), (std::vector<uint8_t>{2, 16, 16, 1}));
}

TEST(RectShape, SlotsAndTransforms) {
  CRectShape square({0, 0, 100, 50});
  EXPECT_EQ(square.GetVertexCount(), 4);
  CRectShape round({0, 0, 100, 50}, 10);
  // Each rounded corner replaces one vertex by two, the ends of its arc.
  EXPECT_EQ(round.GetVertexCount(), 8);
  EXPECT_EQ(round.GetHandleCount(), 1);
  // The single handle sits one rounding in from the top left corner on both axes.
  EXPECT_EQ(Handles(round, 1), (std::vector<PointL>{{10, 10}}));
  EXPECT_TRUE(Handles(round, 0).empty());
  round.Transform(kDouble);
  EXPECT_EQ(round.Rect(), (BoundsL{0, 0, 200, 100}));
  EXPECT_EQ(round.Rounding(), 20);
  // A mirror keeps the rounding and the rectangle ordered.
  round.Transform({-1, 0, 0, 1, 0, 0});
  EXPECT_EQ(round.Rect(), (BoundsL{-200, 0, 0, 100}));
  EXPECT_EQ(round.Rounding(), 20);
  square.Transform({-1, 0, 0, -1, 0, 0});
  EXPECT_EQ(square.Rounding(), 0);
  square.Offset({geometry::kMaxCoord, 1});
  // After the half turn the rectangle is -100 to 0 by -50 to 0, so the move puts its right edge
  // exactly on the coordinate limit without going past it.
  EXPECT_EQ(square.Rect(), (BoundsL{geometry::kMaxCoord - 100, -49, geometry::kMaxCoord, 1}));

  std::unique_ptr<CPathShape> path(CRectShape({0, 0, 100, 50}).ConvertToPath());
  ASSERT_TRUE(path);
  // The outline starts at the top left and goes down the left side first; the order matters to
  // callers that rely on the path's direction.
  EXPECT_EQ(test::PointsOf(*path),
            (std::vector<PointL>{{0, 0}, {0, 50}, {100, 50}, {100, 0}, {0, 0}}));
  EXPECT_EQ(test::KindsOf(*path), (std::vector<uint8_t>{0, 0, 0, 0, 0x80}));
  EXPECT_TRUE(path->IsClosedFigure());
  std::unique_ptr<CPathShape> rounded(CRectShape({0, 0, 100, 50}, 10).ConvertToPath());
  ASSERT_TRUE(rounded);
  // A chain of whole Bezier segments has 3n + 1 points, so one less must be divisible by three.
  EXPECT_EQ((rounded->GetPointCount() - 1) % 3, 0);
  EXPECT_TRUE(rounded->IsClosedFigure());
  EXPECT_EQ(rounded->GetNodeKind(1), geometry::NODE_BEZIER_CONTROL);
}

TEST(EllipseShape, TopCentreStartKindsAndOutlines) {
  const CEllipseShape tall({0, 0, 5, 10});
  EXPECT_EQ(tall.Start(), (PointL{2, 0}));
  EXPECT_EQ(tall.End(), (PointL{2, 0}));
  const CEllipseShape left({-5, 0, 0, 10});
  // The centre is rounded down, not towards zero: half of 5 gives 2, but half of -5 gives -3. An
  // ellipse therefore keeps its start in the same place relative to its box on both sides of the
  // origin.
  EXPECT_EQ(left.Start(), (PointL{-3, 0}));
  const BoundsL r = {0, 0, 200, 100};
  const PointL s = {200, 50}, e = {100, 0};
  // Vertex counts by arc kind: 1 for the full ellipse, 2 for the open arcs and kind 3, and 3 for
  // kind 4. Kind 5 counts none, yet the loop shows that it still has two handles and converts to
  // an open path.
  const int16_t expected[] = {1, 2, 2, 2, 3, 0};
  for (int16_t kind = 0; kind <= 5; ++kind) {
    const CEllipseShape arc(r, s, e, kind);
    EXPECT_EQ(arc.GetVertexCount(), expected[kind]) << kind;
    EXPECT_EQ(arc.IsClosedFigure(), kind == 0 || kind == 3 || kind == 4) << kind;
    EXPECT_EQ(arc.GetHandleCount(), kind == 0 ? 1 : 2);
    EXPECT_EQ(Handles(arc, 2).size(), kind == 0 ? 1u : 2u);
    std::unique_ptr<CPathShape> path(arc.ConvertToPath());
    ASSERT_TRUE(path) << kind;
    EXPECT_EQ(path->IsClosedFigure(), arc.IsClosedFigure()) << kind;
  }
  // The full ellipse's anchors are symmetrical, its last keeps the closed bit.
  std::unique_ptr<CPathShape> full(CEllipseShape(r).ConvertToPath());
  ASSERT_TRUE(full);
  for (int32_t i = 0; i < full->GetPointCount(); ++i) {
    const uint8_t k = full->GetNodeKind(i);
    // The mask takes off the closed bit, so the last anchor can be compared with the others.
    EXPECT_EQ(k & 0x7F, i % 3 == 0 ? 2 : 0x10) << i;
  }
  EXPECT_EQ(full->GetNodeKind(full->GetPointCount() - 1), 0x82);
  // Kind 1 runs the other way round: kind 2 with its ends exchanged, reversed.
  std::unique_ptr<CPathShape> reversed(CEllipseShape(r, s, e, ARC_OPEN_REVERSED).ConvertToPath());
  std::unique_ptr<CPathShape> swapped(CEllipseShape(r, e, s, ARC_OPEN).ConvertToPath());
  ASSERT_TRUE(reversed && swapped);
  std::vector<PointL> back = test::PointsOf(*swapped);
  std::reverse(back.begin(), back.end());
  EXPECT_EQ(test::PointsOf(*reversed), back);
  // Both arcs run between the same two ends, so equal points here would mean that the direction
  // had been ignored.
  EXPECT_NE(test::PointsOf(*reversed), test::PointsOf(*std::unique_ptr<CPathShape>(
                                           CEllipseShape(r, s, e, ARC_OPEN).ConvertToPath())));

  CEllipseShape moved(r, s, e, ARC_PIE);
  moved.Offset({10, -10});
  EXPECT_EQ(moved.Rect(), (BoundsL{10, -10, 210, 90}));
  // The rectangle and both arc ends must move together, or the ends would point to another part of
  // the ellipse. The start goes from (200, 50) to (210, 40); the end goes from (100, 0) to (110,
  // -10) and then doubles to (220, -20).
  EXPECT_EQ(moved.Start(), (PointL{210, 40}));
  moved.Transform(kDouble);
  EXPECT_EQ(moved.End(), (PointL{220, -20}));
}

TEST(PolygonShape, CountsHandlesAndInnerHandle) {
  const CPolygonShape pentagon({0, 0}, {0, -100}, 0, 5, 0);
  EXPECT_EQ(pentagon.GetVertexCount(), 5);
  // With an inset of 0 there are no inner corners, so neither vertices nor a handle are added for
  // them.
  EXPECT_EQ(pentagon.GetHandleCount(), 1);
  EXPECT_EQ(Handles(pentagon, 2), (std::vector<PointL>{{0, -100}}));
  const CPolygonShape star({0, 0}, {100, -250}, 40, 5, 0);
  EXPECT_EQ(star.GetVertexCount(), 10);
  // The inner handle lies at the inset's percentage of the way from the centre to the vertex: 40
  // percent of (100, -250) is (40, -100). It needs room for a second point and is left out when
  // there is room for just one.
  EXPECT_EQ(Handles(star, 2), (std::vector<PointL>{{100, -250}, {40, -100}}));
  EXPECT_EQ(Handles(star, 1).size(), 1u);
  // Half of (-3, 3) is (-1.5, 1.5), and halves are rounded away from zero on both sides.
  EXPECT_EQ(Handles(CPolygonShape({0, 0}, {-3, 3}, 50, 5, 0), 2)[1], (PointL{-2, 2}));
  // Off the origin the inner handle stays on the line from the centre to the vertex.
  EXPECT_EQ(Handles(CPolygonShape({1000, 1000}, {1100, 750}, 40, 5, 0), 2)[1], (PointL{1040, 900}));
  // An inset polygon has twice as many vertices as its side count, but the result is capped at
  // 65535 instead of wrapping around.
  EXPECT_EQ(CPolygonShape({0, 0}, {1, 1}, 5, 65535, 0).GetVertexCount(), 65535);
  // Insets far above 100 and far vertices keep their radius in range.
  const CPolygonShape wide({geometry::kMinCoord, 0}, {geometry::kMaxCoord, 0}, 65535, 5, 0);
  EXPECT_EQ(wide.InnerRadius(), geometry::kMaxCoord);
  EXPECT_EQ(Handles(wide, 2)[1].x, geometry::kMaxCoord);

  std::unique_ptr<CPathShape> corners(pentagon.ConvertToPath());
  ASSERT_TRUE(corners);
  EXPECT_EQ(corners->GetPointCount(), 6);
  EXPECT_TRUE(corners->IsClosedFigure());
  std::unique_ptr<CPathShape> points(star.ConvertToPath());
  ASSERT_TRUE(points);
  // Five outer and five inner corners, plus the closing point.
  EXPECT_EQ(points->GetPointCount(), 11);
  CPolygonShape moved = star;
  moved.Offset({1, 2});
  EXPECT_EQ(moved.Centre(), (PointL{1, 2}));
  moved.Transform(kDouble);
  EXPECT_EQ(moved.Vertex(), (PointL{202, -496}));
}

TEST(LineShape, NeedsRoomForBothHandles) {
  CLineShape line({1, 2}, {3, 4});
  EXPECT_EQ(line.GetVertexCount(), 2);
  // The handles come as a pair or not at all: with room for one point nothing is returned, not
  // just the first end.
  EXPECT_TRUE(Handles(line, 1).empty());
  EXPECT_EQ(Handles(line, 5), (std::vector<PointL>{{1, 2}, {3, 4}}));
  std::unique_ptr<CPathShape> path(line.ConvertToPath());
  ASSERT_TRUE(path);
  EXPECT_EQ(test::PointsOf(*path), (std::vector<PointL>{{1, 2}, {3, 4}}));
  EXPECT_FALSE(path->IsClosedFigure());
  EXPECT_FALSE(line.IsClosedFigure());
  line.Transform(kDouble);
  line.Offset({1, 1});
  // The order of the two steps shows in the result: (3, 4) doubles to (6, 8) and then moves to (7,
  // 9). Moving first would give (8, 10).
  EXPECT_EQ(line.End(), (PointL{7, 9}));
}

TEST(CompoundShape, CountsFlagsAndSharedMembers) {
  CCompoundShape empty;
  EXPECT_EQ(empty.GetVertexCount(), 0);
  EXPECT_EQ(empty.GetSymbolFlags(), 0u);
  EXPECT_EQ(empty.GetNestedSymbolCount(), 0u);
  // A compound made without arguments counts as closed even while it has no members.
  EXPECT_TRUE(empty.IsClosedFigure());
  EXPECT_EQ(empty.GetHandleCount(), 0);

  foundation::SharedRef<CShape> compound(new CCompoundShape(0));
  CCompoundShape& c = *const_cast<CCompoundShape*>(compound->AsCompound());
  // The test keeps its own reference to each member, so that it can watch the count and the
  // transform after the compound has been copied.
  foundation::SharedRef<CSymbol> rect(new CGroupSymbol(new CRectShape({0, 0, 10, 10}, 2)));
  foundation::SharedRef<CSymbol> star(
      new CGroupSymbol(new CPolygonShape({0, 0}, {0, 9}, 50, 4, 0)));
  ASSERT_TRUE(c.AppendMember(const_cast<CSymbol*>(rect.Get())));
  ASSERT_TRUE(c.AppendMember(const_cast<CSymbol*>(star.Get())));
  // Eight vertices from the rounded rectangle and eight from the star, which has four outer and
  // four inner corners.
  EXPECT_EQ(c.GetVertexCount(), 16);
  EXPECT_EQ(c.GetNestedSymbolCount(), 2u);
  EXPECT_FALSE(c.IsClosedFigure());
  // The symbol holding the compound counts its members; a compound is no member of itself.
  CGroupSymbol holder(const_cast<CShape*>(compound.Get()));
  EXPECT_EQ(holder.CountSymbols(), 3u);
  // The holder contains this compound, so taking it as a member would make the compound contain
  // itself, and a walk through the members would never end. The refusal leaves the member list as
  // it was.
  EXPECT_FALSE(c.AppendMember(&holder));
  EXPECT_EQ(c.MemberCount(), 2u);

  // Copies share the members; a copy that moves makes its members its own.
  std::unique_ptr<CShape> copy(c.Duplicate());
  ASSERT_TRUE(copy);
  // One reference each from the test, the compound and its copy.
  EXPECT_EQ(rect->RefCount(), 3);
  copy->Offset({5, 0});
  // Moving the copy replaces its shared members by its own, which drops its reference to the
  // original. Without that step the original's members would move too.
  EXPECT_EQ(rect->RefCount(), 2);
  EXPECT_EQ(rect->GetTransform().matrix.dx, 0);
  const CSymbol* moved = SharedList<CSymbol>::GetAt(copy->MemberSymbols()->GetHeadPosition());
  EXPECT_EQ(moved->GetTransform().matrix.dx, 5);
  copy->Transform(kDouble);
  // The member already belongs to the copy alone, so it is changed in place and this pointer still
  // refers to it. The doubling also acts on the earlier move: 5 becomes 10.
  EXPECT_EQ(moved->GetTransform().matrix.dx, 10);
  EXPECT_EQ(moved->GetTransform().matrix.m11, 2);
  EXPECT_EQ(rect->GetTransform().matrix.m11, 1);
}

// Every class's copy fails whole when memory runs out.
TEST(Shapes, CopiesFailWholeWithoutMemory) {
  const PointL tri[3] = {{0, 0}, {9, 0}, {0, 9}};
  CCompoundShape compound;
  ASSERT_TRUE(compound.AppendMember(new CGroupSymbol(new CLineShape({0, 0}, {1, 1}))));
  // Two members let an allocation fail after the first has been copied, when a half-filled copy
  // could slip out.
  ASSERT_TRUE(compound.AppendMember(new CGroupSymbol(new CLineShape({0, 0}, {2, 2}))));
  std::vector<std::unique_ptr<CShape>> shapes;
  shapes.emplace_back(new CRectShape({0, 0, 9, 9}, 1));
  shapes.emplace_back(new CEllipseShape({0, 0, 9, 9}));
  shapes.emplace_back(new CPolygonShape({0, 0}, {9, 9}, 0, 6, 1));
  shapes.emplace_back(new CLineShape({0, 0}, {9, 9}));
  shapes.emplace_back(new CPathShape(0, tri, 3, 1));
  for (const auto& shape : shapes) {
    for (int n = 1; n <= 3; ++n) {
      // Each round fails a later allocation. The first one must prevent the copy altogether; a
      // later one may come after the last allocation that a simple shape makes, and then the copy
      // succeeds.
      platform::FailNth(platform::FAULT_POOL_ALLOC, n);
      std::unique_ptr<foundation::CSharedObject> copy(shape->Clone());
      platform::ClearFaults();
      if (n == 1) {
        EXPECT_FALSE(copy);
      }
      // Either outcome is allowed from the second allocation on, but a copy that does come back
      // must be complete.
      if (!copy) continue;
      EXPECT_EQ(static_cast<CShape*>(copy.get())->ShapeType(), shape->ShapeType());
      if (const CPathShape* path = static_cast<CShape*>(copy.get())->AsPath()) {
        // The three points and the closing one that the constructor added.
        EXPECT_EQ(path->GetPointCount(), 4);
      }
    }
  }
  for (int n = 1; n <= 3; ++n) {
    platform::FailNth(platform::FAULT_POOL_ALLOC, n);
    std::unique_ptr<CShape> copy(compound.Duplicate());
    platform::ClearFaults();
    if (copy) {
      // A compound's copy has both members or is not returned at all; a list with one member would
      // count as a failure.
      EXPECT_EQ(copy->MemberSymbols()->GetCount(), 2u);
    }
  }
}

}  // namespace
}  // namespace document
