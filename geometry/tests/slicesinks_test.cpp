#include "geometry/slicesinks.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace geometry {
namespace {

std::vector<PointL> Rect(int32_t l, int32_t t, int32_t r, int32_t b) {
  return {{l, t}, {r, t}, {r, b}, {l, b}};
}

TEST(SliceToRects, RectanglePolygonReachesTheCallbackOnce) {
  auto r = Rect(0, 0, 10, 5);
  const PolygonView e = r;
  std::vector<BoundsL> got;
  auto cb = [](void* arg, const BoundsL* rect) -> int16_t {
    static_cast<std::vector<BoundsL>*>(arg)->push_back(*rect);
    return 1;
  };
  EXPECT_EQ(SlicePolygonsToRects(cb, &got, 0, 1, {&e, 1}), 1);
  EXPECT_EQ(got, (std::vector<BoundsL>{{0, 0, 9, 4}}));
  auto refuse = [](void*, const BoundsL*) -> int16_t { return 0; };
  EXPECT_EQ(SlicePolygonsToRects(refuse, nullptr, 0, 1, {&e, 1}), 0);
}

// Bands re-sliced with exclusive ends must cover exactly the pixels of the shape.
std::string Cover(const std::vector<std::vector<PointL>>& polys, int w, int h) {
  std::string out(size_t(w * h), '.');
  const std::vector<PolygonView> set(polys.begin(), polys.end());
  auto cb = [](void* arg, const BoundsL* r) -> int16_t {
    auto* o = static_cast<std::pair<std::string*, int>*>(arg);
    for (int32_t y = r->top; y <= r->bottom; ++y)
      for (int32_t x = r->left; x <= r->right; ++x) (*o->first)[size_t(y * o->second + x)] = '#';
    return 1;
  };
  std::pair<std::string*, int> arg{&out, w};
  SlicePolygonsToRects(cb, &arg, 0, 1, set);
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
    const PolygonView e = c.shape;
    EXPECT_EQ(SlicePolygonsToBands(cb, &bands, 0, 1, {&e, 1}), 1);
    EXPECT_EQ(bands.size(), c.bands) << c.name;
    // Each band is painted on its own, as the base device does.
    std::string painted(32 * 24, '.');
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
    seed = seed * 1103515245u + 12345u;
    return int32_t((seed >> 16) % uint32_t(n));
  };
  auto bandsCb = [](void* arg, const PointL* pts, uint16_t n) -> int16_t {
    static_cast<std::vector<std::vector<PointL>>*>(arg)->emplace_back(pts, pts + n);
    return 1;
  };
  for (int round = 0; round < 200; ++round) {
    std::vector<std::vector<PointL>> shapes(size_t(1 + next(3)));
    for (auto& shape : shapes)
      for (int i = 0, n = 3 + next(6); i < n; ++i) shape.push_back({next(32), next(24)});
    const std::vector<PolygonView> set(shapes.begin(), shapes.end());
    const int16_t winding = int16_t(round % 2);
    std::vector<std::vector<PointL>> bands;
    ASSERT_EQ(SlicePolygonsToBands(bandsCb, &bands, winding, 1, set), 1);
    std::string painted(32 * 24, '.'), expected(32 * 24, '.');
    auto paint = [](void* arg, const BoundsL* r) -> int16_t {
      auto* out = static_cast<std::string*>(arg);
      for (int32_t y = r->top; y <= r->bottom; ++y)
        for (int32_t x = r->left; x <= r->right; ++x) (*out)[size_t(y * 32 + x)] = '#';
      return 1;
    };
    for (auto& band : bands) {
      const PolygonView e = band;
      SlicePolygonsToRects(paint, &painted, 0, 1, {&e, 1});
    }
    SlicePolygonsToRects(paint, &expected, winding, 1, set);
    ASSERT_EQ(painted, expected) << "round " << round;
  }
}

std::vector<BoundsL> Spans(const std::vector<std::vector<PointL>>& polys, bool winding,
                           const BoundsL* clip) {
  const std::vector<PolygonView> set(polys.begin(), polys.end());
  std::vector<BoundsL> spans;
  auto cb = [](void* user, const BoundsL& span) -> int16_t {
    static_cast<std::vector<BoundsL>*>(user)->push_back(span);
    return 1;
  };
  EXPECT_TRUE(ScanConvertPolygons(set, winding, clip, cb, &spans));
  return spans;
}

// The scan conversion includes the pixels the outline passes through, so that a point on a
// shape's own edge is inside it.
TEST(ScanConversion, InclusiveEndsAndTheClip) {
  const std::vector<BoundsL> whole = Spans({Rect(0, 0, 10, 5)}, false, nullptr);
  ASSERT_EQ(whole.size(), 6u);
  for (int32_t r = 0; r <= 5; ++r) EXPECT_EQ(whole[size_t(r)], (BoundsL{0, r, 10, r}));
  const BoundsL clip{3, 2, 20, 3};
  EXPECT_EQ(Spans({Rect(0, 0, 10, 5)}, false, &clip),
            (std::vector<BoundsL>{{3, 2, 10, 2}, {3, 3, 10, 3}}));
  const BoundsL outside{50, 50, 60, 60};
  EXPECT_TRUE(Spans({Rect(0, 0, 10, 5)}, false, &outside).empty());
}

// A C whose back lies outside the clip: cutting it to the clip joins its arms by an edge along
// the cut, running both ways over the rows between the arms. That seam must not show inside
// the clip.
TEST(ScanConversion, CutPolygonsLeaveNoSeam) {
  const std::vector<PointL> c = {{0, 0},   {100, 0},  {100, 10}, {10, 10},
                                 {10, 20}, {100, 20}, {100, 30}, {0, 30}};
  const BoundsL clip{20, -5, 95, 35};
  for (bool winding : {false, true}) {
    const std::vector<BoundsL> spans = Spans({c}, winding, &clip);
    ASSERT_EQ(spans.size(), 22u);
    for (const BoundsL& s : spans) {
      EXPECT_TRUE(s.top <= 10 || s.top >= 20) << s.left << ".." << s.right << " @" << s.top;
      EXPECT_EQ(s.left, 20);
      EXPECT_EQ(s.right, 95);
    }
  }
  // Turned the other way, the cut runs along the clip's bottom edge: the bottom row of the
  // clip shows only the arms.
  const std::vector<PointL> u = {{0, 0},  {10, 0}, {10, 90},  {20, 90},
                                 {20, 0}, {30, 0}, {30, 100}, {0, 100}};
  const BoundsL top{-5, -5, 35, 50};
  for (bool winding : {false, true}) {
    for (const BoundsL& s : Spans({u}, winding, &top)) {
      EXPECT_TRUE(s.right <= 10 || s.left >= 20) << s.left << ".." << s.right << " @" << s.top;
    }
  }
}

TEST(ScanConversion, RegionRectanglesCoverTheSpans) {
  const std::vector<PointL> tri = {{0, 0}, {20, 0}, {10, 10}};
  const std::vector<PolygonView> set = {tri};
  std::vector<BoundsL> region;
  ASSERT_TRUE(BuildRegionFromPolygons(set, false, nullptr, region));
  std::string fromRegion(32 * 16, '.'), fromSpans(32 * 16, '.');
  for (const BoundsL& r : region)
    for (int32_t y = r.top; y <= r.bottom; ++y)
      for (int32_t x = r.left; x <= r.right; ++x) fromRegion[size_t(y * 32 + x)] = '#';
  for (const BoundsL& s : Spans({tri}, false, nullptr))
    for (int32_t x = s.left; x <= s.right; ++x) fromSpans[size_t(s.top * 32 + x)] = '#';
  EXPECT_EQ(fromRegion, fromSpans);
  for (size_t i = 1; i < region.size(); ++i) {
    EXPECT_TRUE(region[i - 1].top < region[i].top ||
                (region[i - 1].top == region[i].top && region[i - 1].left < region[i].left));
  }
}

// A contour list is sliced as its views are; a failed slice gives 0.
TEST(SliceToRects, ContourListsAsRectanglesAndBands) {
  PolygonSet contours;
  const PointL square[] = {{0, 0}, {10, 0}, {10, 5}, {0, 5}};
  const PointL other[] = {{20, 0}, {25, 0}, {25, 5}, {20, 5}};
  ASSERT_TRUE(AddContourCopy(contours, square, 4));
  ASSERT_TRUE(AddContourCopy(contours, other, 4));
  std::vector<BoundsL> got;
  auto rects = [](void* arg, const BoundsL* rect) -> int16_t {
    static_cast<std::vector<BoundsL>*>(arg)->push_back(*rect);
    return 1;
  };
  EXPECT_EQ(FillContourList(contours, 0, 1, rects, &got), 1);
  EXPECT_EQ(got, (std::vector<BoundsL>{{0, 0, 9, 4}, {20, 0, 24, 4}}));
  auto refuse = [](void*, const BoundsL*) -> int16_t { return 0; };
  EXPECT_EQ(FillContourList(contours, 0, 1, refuse, nullptr), 0);

  size_t bands = 0;
  auto count = [](void* arg, const PointL*, uint16_t) -> int16_t {
    ++*static_cast<size_t*>(arg);
    return 1;
  };
  EXPECT_EQ(FillContourListWithBands(contours, 0, 1, count, &bands), 1);
  EXPECT_EQ(bands, 2u);
}

}  // namespace
}  // namespace geometry
