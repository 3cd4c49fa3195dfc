/*
 * Tests polygon slicing at each stage: runs per pixel row, equal runs merged into rectangles,
 * rectangles passed to a callback, and bands returned as polygons. Recording subclasses override
 * the output hooks and keep what arrives in order, so most expectations compare whole sequences.
 * The band tests close the loop: each band is sliced again into rectangles, painted into a
 * character grid, and compared with the grid painted from the source shape.
 */
#include "graphics/rowslicer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/bandtable.h"

namespace graphics {
namespace {

// Both ends are inclusive pixel columns: an outline from x 0 to 10 with exclusive ends gives left
// 0, right 9.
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
    // The run is stored before the limit is tested, so with limit 2 the second call records its
    // run and then returns 0. A limit of 0 never stops the slicer.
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

// The first corner is not repeated at the end; the slicer closes the outline itself.
std::vector<PointL> Rect(int32_t l, int32_t t, int32_t r, int32_t b) {
  return {{l, t}, {r, t}, {r, b}, {l, b}};
}

std::vector<SliceRun> SliceRuns(std::vector<std::vector<PointL>> polys, int16_t winding,
                                int16_t exclusive) {
  // The entries only point into the vectors of `polys`, which therefore has to outlive the Slice
  // call. A return of 1 is expected for empty input as well.
  std::vector<PointListEntry> set;
  for (auto& p : polys) set.push_back({p.data(), uint16_t(p.size())});
  RecordingSlicer s(winding, exclusive);
  EXPECT_EQ(s.Slice(set.data(), uint16_t(set.size())), 1);
  return s.runs;
}

// `bottom` is inclusive, so Rows(0, 9, 0, 4) makes five runs.
std::vector<SliceRun> Rows(int32_t left, int32_t right, int32_t top, int32_t bottom) {
  std::vector<SliceRun> out;
  for (int32_t r = top; r <= bottom; ++r) out.push_back({left, right, r});
  return out;
}

TEST(RowSlicer, RectangleWithExclusiveAndInclusiveEnds) {
  EXPECT_EQ(SliceRuns({Rect(0, 0, 10, 5)}, 0, 1), Rows(0, 9, 0, 4));
  // Without exclusive ends the right column 10 and the bottom row 5 belong to the shape too,
  // giving 11 by 6 pixels instead of 10 by 5.
  EXPECT_EQ(SliceRuns({Rect(0, 0, 10, 5)}, 0, 0), Rows(0, 10, 0, 5));
  // The same outline given the other way round.
  EXPECT_EQ(SliceRuns({{{0, 0}, {0, 5}, {10, 5}, {10, 0}}}, 1, 1), Rows(0, 9, 0, 4));
}

TEST(RowSlicer, OverlapUnderWindingAndEvenOdd) {
  auto a = Rect(0, 0, 10, 10), b = Rect(5, 0, 15, 10);
  // Both outlines turn the same way, so the overlap has winding number 2, which is nonzero and
  // stays filled.
  EXPECT_EQ(SliceRuns({a, b}, 1, 1), Rows(0, 14, 0, 9));
  // The shared top edge is one horizontal crossing each: row 0 stays whole.
  std::vector<SliceRun> evenOdd = {{0, 14, 0}};
  // From row 1 on, columns 5 to 9 lie inside both rectangles and even-odd drops them, leaving 0 to
  // 4 and 10 to 14.
  for (int32_t r = 1; r < 10; ++r) {
    evenOdd.push_back({0, 4, r});
    evenOdd.push_back({10, 14, r});
  }
  EXPECT_EQ(SliceRuns({a, b}, 0, 1), evenOdd);
}

TEST(RowSlicer, TouchingRunsJoin) {
  // The first rectangle ends at pixel 4 and the second starts at 5. They share no pixel, yet a
  // single run per row is expected under either rule.
  for (int16_t winding : {0, 1})
    EXPECT_EQ(SliceRuns({Rect(0, 0, 5, 3), Rect(5, 0, 10, 3)}, winding, 1), Rows(0, 9, 0, 2));
}

TEST(RowSlicer, FlatAndDegeneratePolygons) {
  std::vector<PointL> flat = {{3, 7}, {9, 7}, {1, 7}};
  EXPECT_TRUE(SliceRuns({flat}, 0, 1).empty());
  // With inclusive ends a zero-area outline still yields one run, from its smallest x to its
  // largest whatever the point order.
  EXPECT_EQ(SliceRuns({flat}, 0, 0), (std::vector<SliceRun>{{1, 9, 7}}));
  // One polygon without points, then a set without polygons, then a null set with a nonzero count:
  // each counts as success with nothing to emit.
  EXPECT_TRUE(SliceRuns({{}}, 0, 0).empty());
  EXPECT_TRUE(SliceRuns({}, 1, 1).empty());
  RecordingSlicer s(0, 1);
  EXPECT_EQ(s.Slice(nullptr, 3), 1);
}

TEST(RowSlicer, TriangleRunsStayInsideTheOutline) {
  // Every run of a triangle lies between its sloped edges, rows top to bottom.
  auto runs = SliceRuns({{{0, 0}, {20, 10}, {0, 10}}}, 0, 1);
  // Row 0 holds only the apex, which exclusive ends leave out.
  ASSERT_EQ(runs.size(), 9u);
  // The sloped edge follows x = 2 * row, and rounding may move the end by one pixel: row 4 may end
  // at 7, 8 or 9. Bottom row 10 is left out by the exclusive ends, so index i holds row i + 1.
  for (size_t i = 0; i < runs.size(); ++i) {
    EXPECT_EQ(runs[i].row, int32_t(i + 1));
    EXPECT_EQ(runs[i].left, 0);
    EXPECT_LE(runs[i].right, 2 * runs[i].row + 1);
    EXPECT_GE(runs[i].right, 2 * runs[i].row - 1);
  }
}

TEST(RowSlicer, ZeroFromEmitRunStops) {
  auto r = Rect(0, 0, 10, 5);
  PointListEntry e{r.data(), 4};
  RecordingSlicer s(0, 1);
  s.limit = 2;
  // The rectangle has five rows; the refusal at the second becomes the result of Slice and the
  // other three are not emitted.
  EXPECT_EQ(s.Slice(&e, 1), 0);
  EXPECT_EQ(s.runs.size(), 2u);
}

TEST(RunCoalescer, RowsWithEqualEndsBecomeOneRectangle) {
  RecordingCoalescer c;
  for (int32_t r = 0; r < 5; ++r) EXPECT_EQ(c.AddRun(0, 9, r), 1);
  // Nothing is painted while the next row could still extend the rectangle, so callers have to
  // finish with FlushRuns. Flushing again with nothing pending still returns 1.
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
  c.FlushRuns();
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
  // Columns 0 to 80 keep their places and grow through all four rows. The two at 90 and 100
  // compete for the last place, so neither survives to its next row: 2 columns times 4 rows make 8
  // single-row rectangles.
  EXPECT_EQ(tall, 9);
  EXPECT_EQ(short_, 8);
}

TEST(RunCoalescer, ChangedEndsStartANewRectangle) {
  RecordingCoalescer c;
  c.AddRun(0, 9, 0);
  c.AddRun(0, 9, 1);
  c.AddRun(2, 9, 2);
  c.AddRun(2, 9, 4);  // a gap row ends the rectangle too
  c.FlushRuns();
  // The fields are left, top, right, bottom, with the last two inclusive.
  EXPECT_EQ(c.rects, (std::vector<BoundsL>{{0, 0, 9, 1}, {2, 2, 9, 2}, {2, 4, 9, 4}}));
}

TEST(SliceToRects, RectanglePolygonReachesTheCallbackOnce) {
  auto r = Rect(0, 0, 10, 5);
  PointListEntry e{r.data(), 4};
  std::vector<BoundsL> got;
  auto cb = [](void* arg, const BoundsL* rect) -> int16_t {
    static_cast<std::vector<BoundsL>*>(arg)->push_back(*rect);
    return 1;
  };
  EXPECT_EQ(SlicePolygonsToRects(cb, &got, 0, 1, &e, 1), 1);
  EXPECT_EQ(got, (std::vector<BoundsL>{{0, 0, 9, 4}}));
  auto refuse = [](void*, const BoundsL*) -> int16_t { return 0; };
  // A 0 from the callback comes back as the overall result. The null argument is fine here because
  // `refuse` never reads it.
  EXPECT_EQ(SlicePolygonsToRects(refuse, nullptr, 0, 1, &e, 1), 0);
}

// Bands re-sliced with exclusive ends must cover exactly the pixels of the shape.
std::string Cover(const std::vector<std::vector<PointL>>& polys, int w, int h) {
  // Row-major grid, pixel (x, y) at y * w + x. Writes are not range checked, so the polygons must
  // fit within w by h.
  std::string out(size_t(w * h), '.');
  std::vector<PointListEntry> set;
  for (auto& p : polys) set.push_back({const_cast<PointL*>(p.data()), uint16_t(p.size())});
  auto cb = [](void* arg, const BoundsL* r) -> int16_t {
    auto* o = static_cast<std::pair<std::string*, int>*>(arg);
    for (int32_t y = r->top; y <= r->bottom; ++y)
      for (int32_t x = r->left; x <= r->right; ++x) (*o->first)[size_t(y * o->second + x)] = '#';
    return 1;
  };
  // The callback has a single argument pointer, so grid and width travel together in a pair.
  std::pair<std::string*, int> arg{&out, w};
  SlicePolygonsToRects(cb, &arg, 0, 1, set.data(), uint16_t(set.size()));
  return out;
}

TEST(SliceToBands, BandsCoverTheShape) {
  const struct {
    const char* name;
    std::vector<PointL> shape;
    size_t bands;
  } cases[] = {
      // Two legs below a bar: one band splits into two.
      {"arch", {{0, 0}, {12, 0}, {12, 9}, {8, 9}, {8, 3}, {4, 3}, {4, 9}, {0, 9}}, 2},
      // Two legs above a bar: the bar continues the first leg.
      {"cup", {{0, 0}, {4, 0}, {4, 6}, {8, 6}, {8, 0}, {12, 0}, {12, 9}, {0, 9}}, 2},
      // Two squares meeting at a corner: the lower touches the upper diagonally and joins it.
      {"corner", {{0, 0}, {5, 0}, {5, 5}, {10, 5}, {10, 10}, {5, 10}, {5, 5}, {0, 5}}, 1},
      // Teeth on both sides, narrowing and widening every few rows.
      // clang-format off
      {"comb", {{4, 0}, {9, 0}, {9, 2}, {14, 2}, {14, 3}, {9, 3}, {9, 6}, {12, 6}, {12, 9},
                {2, 9}, {2, 7}, {6, 7}, {6, 4}, {0, 4}, {0, 3}, {4, 3}}, 1},
      // clang-format on
      {"diamond", {{10, 0}, {20, 10}, {10, 20}, {0, 10}}, 1},
      {"triangle", {{0, 0}, {30, 7}, {3, 19}}, 1},
  };
  for (const auto& c : cases) {
    std::vector<std::vector<PointL>> bands;
    auto cb = [](void* arg, const PointL* pts, uint16_t n) -> int16_t {
      static_cast<std::vector<std::vector<PointL>>*>(arg)->emplace_back(pts, pts + n);
      return 1;
    };
    PointListEntry e{const_cast<PointL*>(c.shape.data()), uint16_t(c.shape.size())};
    EXPECT_EQ(SlicePolygonsToBands(cb, &bands, 0, 1, &e, 1), 1);
    EXPECT_EQ(bands.size(), c.bands) << c.name;
    // Each band is painted on its own, as the base device does.
    std::string painted(32 * 24, '.');
    // Bands are painted separately and then merged; in one even-odd set, pixels shared by two
    // bands would cancel out.
    for (const auto& band : bands) {
      std::string one = Cover({band}, 32, 24);
      for (size_t i = 0; i < one.size(); ++i)
        if (one[i] == '#') painted[i] = '#';
    }
    EXPECT_EQ(painted, Cover({c.shape}, 32, 24)) << c.name;
  }
}

// Random polygon sets, both fill rules: the bands, each painted on its own, cover exactly
// the pixels of the set (this is what the base device's band fill relies on).
TEST(SliceToBands, RandomShapesCoverExactly) {
  uint32_t seed = 12345;
  auto next = [&seed](int32_t n) {
    // A fixed seed makes each run repeat the same shapes, and unsigned overflow wraps by
    // definition. The first call draws 54236 from the upper bits, and 54236 % 3 = 2, so round 0
    // has three shapes.
    seed = seed * 1103515245u + 12345u;
    return int32_t((seed >> 16) % uint32_t(n));
  };
  auto bandsCb = [](void* arg, const PointL* pts, uint16_t n) -> int16_t {
    static_cast<std::vector<std::vector<PointL>>*>(arg)->emplace_back(pts, pts + n);
    return 1;
  };
  for (int round = 0; round < 200; ++round) {
    std::vector<std::vector<PointL>> shapes(size_t(1 + next(3)));
    // Three to eight points, x in 0 to 31 and y in 0 to 23, keep every pixel inside the 32 by 24
    // grid. Braces evaluate left to right, so x is drawn before y on every compiler.
    for (auto& shape : shapes)
      for (int i = 0, n = 3 + next(6); i < n; ++i) shape.push_back({next(32), next(24)});
    std::vector<PointListEntry> set;
    for (auto& p : shapes) set.push_back({p.data(), uint16_t(p.size())});
    const int16_t winding = int16_t(round % 2);
    std::vector<std::vector<PointL>> bands;
    ASSERT_EQ(SlicePolygonsToBands(bandsCb, &bands, winding, 1, set.data(), uint16_t(set.size())),
              1);
    std::string painted(32 * 24, '.'), expected(32 * 24, '.');
    auto paint = [](void* arg, const BoundsL* r) -> int16_t {
      auto* out = static_cast<std::string*>(arg);
      for (int32_t y = r->top; y <= r->bottom; ++y)
        for (int32_t x = r->left; x <= r->right; ++x) (*out)[size_t(y * 32 + x)] = '#';
      return 1;
    };
    for (auto& band : bands) {
      PointListEntry e{band.data(), uint16_t(band.size())};
      // Bands already carry the outcome of the fill rule, so they are painted even-odd in every
      // round, while the expected grid uses the round's own rule.
      SlicePolygonsToRects(paint, &painted, 0, 1, &e, 1);
    }
    SlicePolygonsToRects(paint, &expected, winding, 1, set.data(), uint16_t(set.size()));
    ASSERT_EQ(painted, expected) << "round " << round;
  }
}

}  // namespace
}  // namespace graphics
