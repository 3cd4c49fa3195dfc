/*
 * Checks the runs a slicer emits for integer polygons and the rectangles a coalescer builds from
 * such runs. Both classes under test hand out results through a virtual method, so the recorders
 * override it and keep each call in a vector. SliceRuns drives a whole slice and returns the
 * recorded runs, which Rows spells out for plain rectangles. The coalescer tests feed AddRun row
 * by row and must call FlushRuns before they compare the finished rectangles.
 */
#include "geometry/rowslicer.h"

#include <gtest/gtest.h>

#include <vector>

namespace geometry {
namespace {

struct SliceRun {
  int32_t left, right, row;
  friend bool operator==(const SliceRun&, const SliceRun&) = default;
};

// Records every run; stops after `limit` runs when it is set.
class RecordingSlicer : public CGradientBands {
 public:
  using CGradientBands::CGradientBands;
  int16_t EmitRun(int32_t left, int32_t right, int32_t row) override {
    runs.push_back({left, right, row});
    // The run is stored before the limit is tested, so the run that reaches the limit is kept too.
    // A limit of 0 never stops the slice.
    return limit && runs.size() >= limit ? 0 : 1;
  }
  std::vector<SliceRun> runs;
  size_t limit = 0;
};

class RecordingCoalescer : public CRunCoalescer {
 public:
  int16_t PaintRect(const BoundsL& r) override {
    rects.push_back(r);
    return 1;
  }
  std::vector<BoundsL> rects;
};

std::vector<PointL> Rect(int32_t l, int32_t t, int32_t r, int32_t b) {
  return {{l, t}, {r, t}, {r, b}, {l, b}};
}

std::vector<SliceRun> SliceRuns(std::vector<std::vector<PointL>> polys, int16_t winding,
                                int16_t exclusive) {
  const std::vector<PolygonView> set(polys.begin(), polys.end());
  RecordingSlicer s(winding, exclusive);
  EXPECT_EQ(s.Slice(set), 1);
  return s.runs;
}

// Both ends are inclusive in both directions: Rows(0, 9, 0, 4) gives five runs, each ten pixels
// wide.
std::vector<SliceRun> Rows(int32_t left, int32_t right, int32_t top, int32_t bottom) {
  std::vector<SliceRun> out;
  for (int32_t r = top; r <= bottom; ++r) out.push_back({left, right, r});
  return out;
}

TEST(RowSlicer, RectangleWithExclusiveAndInclusiveEnds) {
  EXPECT_EQ(SliceRuns({Rect(0, 0, 10, 5)}, 0, 1), Rows(0, 9, 0, 4));
  EXPECT_EQ(SliceRuns({Rect(0, 0, 10, 5)}, 0, 0), Rows(0, 10, 0, 5));
  // The same outline given the other way round.
  EXPECT_EQ(SliceRuns({{{0, 0}, {0, 5}, {10, 5}, {10, 0}}}, 1, 1), Rows(0, 9, 0, 4));
}

TEST(RowSlicer, OverlapUnderWindingAndEvenOdd) {
  auto a = Rect(0, 0, 10, 10), b = Rect(5, 0, 15, 10);
  // Both rectangles turn the same way, so the winding count reaches 2 in the overlap and stays
  // non-zero.
  EXPECT_EQ(SliceRuns({a, b}, 1, 1), Rows(0, 14, 0, 9));
  // The shared top edge is one horizontal crossing each: row 0 stays whole.
  std::vector<SliceRun> evenOdd = {{0, 14, 0}};
  // Columns 5 to 9 lie in both rectangles, an even count, so they drop out and split the row.
  for (int32_t r = 1; r < 10; ++r) {
    evenOdd.push_back({0, 4, r});
    evenOdd.push_back({10, 14, r});
  }
  EXPECT_EQ(SliceRuns({a, b}, 0, 1), evenOdd);
}

TEST(RowSlicer, TouchingRunsJoin) {
  for (int16_t winding : {0, 1})
    EXPECT_EQ(SliceRuns({Rect(0, 0, 5, 3), Rect(5, 0, 10, 3)}, winding, 1), Rows(0, 9, 0, 2));
}

TEST(RowSlicer, FlatAndDegeneratePolygons) {
  std::vector<PointL> flat = {{3, 7}, {9, 7}, {1, 7}};
  EXPECT_TRUE(SliceRuns({flat}, 0, 1).empty());
  // With inclusive ends the run spans the smallest to the largest x, whatever the order of the
  // points.
  EXPECT_EQ(SliceRuns({flat}, 0, 0), (std::vector<SliceRun>{{1, 9, 7}}));
  EXPECT_TRUE(SliceRuns({{}}, 0, 0).empty());
  EXPECT_TRUE(SliceRuns({}, 1, 1).empty());
  RecordingSlicer s(0, 1);
  EXPECT_EQ(s.Slice({}), 1);
}

TEST(RowSlicer, TriangleRunsStayInsideTheOutline) {
  // Every run of a triangle lies between its sloped edges, rows top to bottom.
  auto runs = SliceRuns({{{0, 0}, {20, 10}, {0, 10}}}, 0, 1);
  // Row 0 holds only the apex, which exclusive ends leave out.
  ASSERT_EQ(runs.size(), 9u);
  for (size_t i = 0; i < runs.size(); ++i) {
    EXPECT_EQ(runs[i].row, int32_t(i + 1));
    EXPECT_EQ(runs[i].left, 0);
    // The sloped edge follows x = 2 * row, and the right end may differ from it by one: row 4
    // accepts 7 to 9.
    EXPECT_LE(runs[i].right, 2 * runs[i].row + 1);
    EXPECT_GE(runs[i].right, 2 * runs[i].row - 1);
  }
}

TEST(RowSlicer, ZeroFromEmitRunStops) {
  auto r = Rect(0, 0, 10, 5);
  const PolygonView e = r;
  RecordingSlicer s(0, 1);
  s.limit = 2;
  EXPECT_EQ(s.Slice({&e, 1}), 0);
  EXPECT_EQ(s.runs.size(), 2u);
}

TEST(RunCoalescer, RowsWithEqualEndsBecomeOneRectangle) {
  RecordingCoalescer c;
  for (int32_t r = 0; r < 5; ++r) EXPECT_EQ(c.AddRun(0, 9, r), 1);
  // Rows that still extend a rectangle paint nothing; it stays pending until the flush.
  EXPECT_TRUE(c.rects.empty());
  EXPECT_EQ(c.FlushRuns(), 1);
  EXPECT_EQ(c.rects, (std::vector<BoundsL>{{0, 0, 9, 4}}));
  EXPECT_EQ(c.PendingCount(), 0);
  EXPECT_EQ(c.FlushRuns(), 1);
}

TEST(RunCoalescer, ElevenColumnsOverflowTheTenPending) {
  RecordingCoalescer c;
  for (int32_t r = 0; r < 4; ++r)
    for (int32_t col = 0; col < 11; ++col) ASSERT_EQ(c.AddRun(col * 10, col * 10 + 5, r), 1);
  EXPECT_EQ(c.FlushRuns(), 1);
  // The nine columns with left 0 to 80 grow through all four rows. The last two, at 90 and 100,
  // keep displacing each other, so they come out as 2 * 4 = 8 rectangles of one row.
  int tall = 0, short_ = 0;
  for (const BoundsL& b : c.rects) {
    if (b.top == 0 && b.bottom == 3) {
      ++tall;
      EXPECT_LT(b.left, 90);
    } else {
      EXPECT_EQ(b.top, b.bottom);
      EXPECT_GE(b.left, 90);
      ++short_;
    }
  }
  EXPECT_EQ(tall, 9);
  EXPECT_EQ(short_, 8);
}

TEST(RunCoalescer, ChangedEndsStartANewRectangle) {
  RecordingCoalescer c;
  c.AddRun(0, 9, 0);
  c.AddRun(0, 9, 1);
  c.AddRun(2, 9, 2);
  c.AddRun(2, 9, 4);  // a gap row ends the rectangle too
  EXPECT_EQ(c.FlushRuns(), 1);
  EXPECT_EQ(c.rects, (std::vector<BoundsL>{{0, 0, 9, 1}, {2, 2, 9, 2}, {2, 4, 9, 4}}));
}

}  // namespace
}  // namespace geometry
