/*
 * Checks the growth, limits and copying of point lists, the path pieces built on them, and a point
 * buffer that grows in steps of eight. A list holds at most 8189 points, and a request it can't
 * meet leaves its points, count and capacity as they were. Pieces own their points, so a copy gets
 * a block of its own and reusing a piece must drop what it held. Failed allocations are staged
 * with FailNth, and ClearFaults has to follow so that later allocations work again.
 */
#include "geometry/pointlist.h"

#include <gtest/gtest.h>

#include <vector>

#include "geometry/pathpiece.h"
#include "platform/platform.h"

namespace geometry {
namespace {

std::vector<PointL> Points(const PointList& l) {
  return std::vector<PointL>(l.begin(), l.end());
}

TEST(PointList, ReserveCapacities) {
  struct Case {
    int32_t initial, request;
    bool ok;
    uint16_t capacity;
  };
  // Reserve adds 32 spare points to a request that doesn't fit, up to the limit: 10 gives 42,
  // while 8170 + 32 = 8202 is cut to 8189. A request that fits, or is zero or negative, changes
  // nothing.
  const Case cases[] = {{0, 10, true, 42},        {0, 8189, true, 8189}, {0, 8190, false, 0},
                        {100, 9000, false, 100},  {60, 50, true, 60},    {0, 8170, true, 8189},
                        {8189, 8189, true, 8189}, {0, 0, true, 0},       {0, -5, true, 0}};
  for (const Case& c : cases) {
    PointList l;
    if (c.initial) {
      // Grow adds exactly the number asked for, without the spare points.
      ASSERT_TRUE(CPointList::Grow(l, c.initial));
    }
    PointL* before = l.points;
    EXPECT_EQ(CPointList::Reserve(l, c.request), c.ok) << c.request;
    EXPECT_EQ(l.capacity, c.capacity);
    if (c.request <= c.initial) {
      // Pointers into the list stay valid as long as the request fits.
      EXPECT_EQ(l.points, before);
    }
  }
  PointList l;
  ASSERT_TRUE(CPointList::Grow(l, 8189));
  EXPECT_FALSE(CPointList::Grow(l, 1));
  EXPECT_EQ(l.capacity, 8189);
}

TEST(PointList, LimitAndFailuresLeaveTheListUnchanged) {
  std::vector<PointL> many(8189, PointL{1, 2});
  PointList l;
  ASSERT_TRUE(CPointList::Append(l, many.data(), 8189));
  EXPECT_EQ(l.count, 8189);
  const PointL one{3, 4};
  EXPECT_FALSE(CPointList::Append(l, &one, 1));
  EXPECT_FALSE(CPointList::AppendSkipDuplicates(l, &one, 1));
  EXPECT_EQ(l.count, 8189);
  EXPECT_EQ(l[8188], (PointL{1, 2}));

  PointList m;
  ASSERT_TRUE(CPointList::Append(m, many.data(), 5));
  platform::FailNth(platform::FAULT_POOL_ALLOC, 1);
  EXPECT_FALSE(CPointList::Append(m, many.data(), 100));
  EXPECT_EQ(m.count, 5);
  // 5 + 32 = 37: the failed append kept the old block and its capacity.
  EXPECT_EQ(m.capacity, 37);
  // 5 + 3 points fit into 37 and need no allocation, so it is the null source that is refused;
  // with a count of 0 null is accepted.
  EXPECT_FALSE(CPointList::Append(m, nullptr, 3));
  EXPECT_TRUE(CPointList::Append(m, nullptr, 0));
  platform::ClearFaults();
}

TEST(PointList, AppendSkipDuplicatesMergesRuns) {
  const PointL src[] = {{0, 0}, {0, 0}, {10, 0}, {20, 0}, {20, 10}, {30, 20}, {40, 30}};
  PointList l;
  ASSERT_TRUE(CPointList::AppendSkipDuplicates(l, src, 7));
  // A repeated point is dropped, and so is one in the middle of a straight run: (10, 0) lies
  // between (0, 0) and (20, 0), and (30, 20) between (20, 10) and (40, 30).
  EXPECT_EQ(Points(l), (std::vector<PointL>{{0, 0}, {20, 0}, {20, 10}, {40, 30}}));
  EXPECT_EQ(l.capacity, 39);  // reserved for the full count
  // A list may append its own points even when that moves the storage.
  PointList s;
  ASSERT_TRUE(CPointList::InitWithCapacity(s, 2));
  const PointL two[] = {{1, 1}, {5, 9}};
  ASSERT_TRUE(CPointList::Append(s, two, 2));
  // Six doublings take 2 points to 128. With the 32 spare points the block has to be replaced on
  // the way to 4, 64 and 128, while the source lies in the block being replaced.
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(CPointList::Append(s, s.points, s.count));
  EXPECT_EQ(s.count, 128);
  EXPECT_EQ(s[127], (PointL{5, 9}));
}

TEST(PathPiece, Construction) {
  PathPiece p;
  const PointL pts[] = {{0, 0}, {5, 5}, {5, 5}, {9, 0}};
  InitPathPieceFromPoints(PIECE_BEZIER, pts, 4, 1, 3, 0, p);
  EXPECT_EQ(p.points.count, 4);
  EXPECT_EQ(p.points.capacity, 4);  // exactly n
  EXPECT_EQ(p.kind, PIECE_BEZIER);
  EXPECT_EQ(p.degree, 3);

  // 9000 is above the limit of 8189. The four points from before must not stay behind under the
  // new kind.
  InitSplinePathPiece(PIECE_CURVE_THROUGH, pts, 9000, 0, 2, p);
  EXPECT_EQ(p.points.count, 0);  // too many points: none, other fields set
  EXPECT_EQ(p.kind, PIECE_CURVE_THROUGH);
  EXPECT_EQ(p.degree, 2);
  EXPECT_EQ(p.option, 2);

  InitRoundRectPathPiece(PIECE_ROUNDRECT, {0, 0, 10, 10}, {0, 500}, p);
  // One radius of 0 leaves no rounded corner, so the piece becomes a plain rectangle.
  EXPECT_EQ(p.kind, PIECE_RECT);
  EXPECT_EQ(p.closed, 1);
  EXPECT_TRUE(SetRoundRectPathPiece({0, 0, 10, 10}, {2, 3}, p));
  EXPECT_EQ(p.kind, PIECE_ROUNDRECT);

  InitArcPathPiece({0, 0, 100, 100}, {100, 50}, {50, 0}, 1, 1, 1, p);
  EXPECT_EQ(p.kind, PIECE_ARC);
  EXPECT_EQ(p.pie, 1);
  EXPECT_EQ(p.direction, 1);
  EXPECT_EQ(p.points.points, nullptr);

  EXPECT_TRUE(SetCurveThroughPathPiece(pts, 4, 0, 1, p));
  EXPECT_EQ(p.points.count, 3);  // the repeat dropped
  EXPECT_TRUE(SetRegularPolygonPathPiece({0, 0}, {100, 0}, 4, 0, p));
  EXPECT_EQ(p.kind, PIECE_POLYLINE);
  // Closed outlines repeat their first point: four corners give 5 points, and a star of five tips
  // with five inner corners gives 11.
  EXPECT_EQ(p.points.count, 5);
  EXPECT_TRUE(SetStarPathPiece({0, 0}, {100, 0}, 5, 40, p));
  EXPECT_EQ(p.points.count, 11);
  EXPECT_TRUE(SetEllipsePathPiece({1, 2, 3, 4}, p));
  EXPECT_EQ(p.points.count, 0);
  EXPECT_EQ(p.kind, PIECE_ELLIPSE);
}

TEST(PathPiece, CopyAndAssignEveryKind) {
  const PointL pts[] = {{0, 0}, {5, 5}, {7, 1}, {9, 0}};
  for (uint16_t kind = PIECE_ARC; kind <= PIECE_ROUNDRECT; ++kind) {
    PathPiece src;
    // An arc is described by its rect and end points, so this kind covers copying a piece without
    // a point block.
    InitPathPieceFromPoints(kind, kind == PIECE_ARC ? nullptr : pts, 4, 1, 3, 2, src);
    src.rect = {1, 2, 3, 4};
    src.radii = {5, 6};
    src.start = {7, 8};
    src.end = {9, 10};
    src.pie = 1;
    src.direction = 1;
    PathPiece dst;
    CopyPathPiece(src, dst);
    EXPECT_EQ(dst.kind, kind);
    EXPECT_EQ(Points(dst.points), Points(src.points));
    EXPECT_EQ(dst.points.capacity, src.points.count ? src.points.count + 32 : 0);
    if (src.points.count) {
      EXPECT_NE(dst.points.points, src.points.points);
    }
    EXPECT_EQ(dst.rect, src.rect);
    EXPECT_EQ(dst.radii, src.radii);
    EXPECT_EQ(dst.start, src.start);
    EXPECT_EQ(dst.end, src.end);
    EXPECT_EQ(dst.option, 2);
    EXPECT_EQ(dst.pie, 1);
    EXPECT_EQ(dst.direction, 1);
    PathPiece other;
    ASSERT_TRUE(SetStarPathPiece({0, 0}, {100, 0}, 5, 40, other));
    // The target already holds the 11 points of a star, which the copy has to replace and not
    // extend.
    CopyPathPiece(src, other);
    EXPECT_EQ(Points(other.points), Points(src.points));
    if (src.points.count) {
      other.points[0] = {99, 99};  // the copy is deep
      EXPECT_EQ(src.points[0], (PointL{0, 0}));
    }
  }
  // Out of memory: no points, every other field copied.
  PathPiece src, dst;
  InitPathPieceFromPoints(PIECE_POLYLINE, pts, 4, 1, 0, 0, src);
  platform::FailNth(platform::FAULT_POOL_ALLOC, 1);
  // CopyPathPiece is not asked for a result here; a missing point list is what shows the failure,
  // so a caller can compare the counts.
  CopyPathPiece(src, dst);
  platform::ClearFaults();
  EXPECT_EQ(dst.points.count, 0);
  EXPECT_EQ(dst.closed, 1);
}

TEST(PointList, RotateClosedList) {
  // A, B, C, D, A started at 2 gives C, D, A, B, C.
  const PointL a{0, 0}, b{1, 0}, c{1, 1}, d{0, 1};
  PointList list;
  const PointL closed[5] = {a, b, c, d, a};
  ASSERT_TRUE(CPointList::Append(list, closed, 5));
  // The closing A is dropped before the turn and the new first point C is repeated at the end, so
  // the list stays closed at five points.
  EXPECT_EQ(RotateClosedPointList(list, 2), 2);
  EXPECT_EQ(std::vector<PointL>(list.begin(), list.end()), (std::vector<PointL>{c, d, a, b, c}));
  EXPECT_EQ(RotateClosedPointList(list, 0), 0);
  EXPECT_EQ(RotateClosedPointList(list, 5), 5);
  // An index out of range leaves the list alone; -1 comes back as 5, the number of points.
  EXPECT_EQ(RotateClosedPointList(list, -1), 5);
  EXPECT_EQ(std::vector<PointL>(list.begin(), list.end()), (std::vector<PointL>{c, d, a, b, c}));
}

TEST(PointBuffer, GrowsInStepsOfEightAndKeepsItsBlockWhileItFits) {
  PointBuffer buffer;
  EXPECT_EQ(buffer.block, nullptr);
  const struct {
    // Capacities round up to a multiple of 8 and don't shrink: 9 gives 16, and 3 still keeps 16.
    // Rounding 0xFFF9 = 65529 up would give 65536, which 16 bits can't hold, so the call returns 0
    // and the old block is released; the next request starts afresh.
    uint16_t wanted;
    int16_t result;
    uint16_t capacity, count;
    bool sameBlock;  // as after the step before
  } steps[] = {{9, 1, 16, 9, false},     {12, 1, 16, 12, true},  {16, 1, 16, 16, true},
               {3, 1, 16, 3, true},      {17, 1, 24, 17, false}, {0, 1, 24, 0, true},
               {0xFFF9, 0, 0, 0, false}, {8, 1, 8, 8, false}};
  const PointL* before = nullptr;
  for (const auto& s : steps) {
    SCOPED_TRACE(s.wanted);
    EXPECT_EQ(EnsurePointBufferCapacity(s.wanted, buffer), s.result);
    EXPECT_EQ(buffer.capacity, s.capacity);
    EXPECT_EQ(buffer.count, s.count);
    EXPECT_EQ(buffer.block.get() == before, s.sameBlock);
    EXPECT_EQ(buffer.block != nullptr, s.capacity != 0);
    before = buffer.block.get();
  }
}

}  // namespace
}  // namespace geometry
