// The span engine's drawing operations: what reaches the device for fills, outlines,
// polylines and copies, the request limits, occlusion, and the pixel rule against a slow
// reference that decides every pixel by itself.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "graphics/engine.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "graphics/stockattributes.h"
#include "graphics/tests/span_test_util.h"

namespace graphics {
namespace {

using geometry::BoundsL;
using geometry::PointL;
using geometry::PolygonView;

using test::Contours;
using test::PixelSet;
using test::RecordingEngine;
using test::ReferenceRegion;
using test::Views;

const ColorSpec kBlack{};

struct Fills {
  CSolidFill evenOdd{kBlack, FILLRULE_ALTERNATE};
  CSolidFill winding{kBlack, FILLRULE_WINDING};
  CSolidLineFill line{kBlack, 0};
  CInvisibleLineFill noLine;
  CSolidFill& Fill(bool w) { return w ? winding : evenOdd; }
};

struct VerticalScans {
  explicit VerticalScans(bool on) : saved(Engine().settings.allowVerticalScans) {
    Engine().settings.allowVerticalScans = on ? 1 : 0;
  }
  ~VerticalScans() { Engine().settings.allowVerticalScans = saved; }
  int16_t saved;
};

Contours Rect(int32_t l, int32_t t, int32_t r, int32_t b) {
  return {{{l, t}, {r, t}, {r, b}, {l, b}}};
}

PixelSet Expected(const BoundsL& window, const std::function<bool(int64_t, int64_t)>& rule) {
  PixelSet out;
  for (int64_t y = window.top; y <= window.bottom; ++y)
    for (int64_t x = window.left; x <= window.right; ++x)
      if (rule(x, y)) out.insert({x, y});
  return out;
}

class SpanScanTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(engine.Init(test::CapsOf(2))); }
  RecordingEngine engine;
  Fills fills;
};

TEST_F(SpanScanTest, RectFillPassesTheExclusiveRectangle) {
  engine.SetMode(0x03);
  const Contours r = Rect(0, 0, 9, 4);
  EXPECT_EQ(engine.FillPolygons(Views(r), nullptr, fills.evenOdd, fills.noLine, false), 1);
  ASSERT_EQ(engine.rects.size(), 1u);
  EXPECT_EQ(engine.rects[0], (BoundsL{0, 0, 10, 5}));
  // The device is left with the invisible attributes selected.
  EXPECT_EQ(engine.interior, StockInvisibleFill());
  EXPECT_EQ(engine.line, StockInvisibleLine());
}

TEST_F(SpanScanTest, RequestsDrawAtMostTheirFirst5296Points) {
  engine.SetMode(0x03);
  // The first 5296 points run down the diagonal; the rest would open an area beside it.
  std::vector<PointL> points;
  for (int32_t i = 0; i < 5296; ++i) points.push_back({i, i});
  for (int32_t i = 0; i < 704; ++i) points.push_back({5295 - i * 7, 5295 + 50 + i % 3});
  const Contours polygon{points};
  EXPECT_EQ(engine.FillPolygons(Views(polygon), nullptr, fills.evenOdd, fills.noLine, false), 1);
  EXPECT_EQ(engine.painted.size(), 5296u);
  for (const auto& p : engine.painted) EXPECT_EQ(p.first, p.second);

  engine.Clear();
  EXPECT_EQ(engine.DrawOpenPath(PolygonView(points), nullptr, fills.line), 1);
  EXPECT_EQ(engine.painted.size(), 5296u);
  for (const auto& p : engine.painted) EXPECT_EQ(p.first, p.second);
  EXPECT_EQ(engine.repaints, 0);
}

TEST_F(SpanScanTest, AClosingPointEqualToTheFirstIsLeftOut) {
  engine.SetMode(0x03);
  const Contours open{{{0, 0}, {12, 3}, {4, 9}}};
  const Contours closed{{{0, 0}, {12, 3}, {4, 9}, {0, 0}}};
  EXPECT_EQ(engine.FillPolygons(Views(open), nullptr, fills.evenOdd, fills.line, false), 1);
  const auto rects = engine.rects;
  const auto lines = engine.polylines;
  engine.Clear();
  const std::vector<PolygonView> views = Views(closed);
  EXPECT_EQ(engine.FillPolygons(views, nullptr, fills.evenOdd, fills.line, false), 1);
  EXPECT_EQ(views[0].size(), 4u);
  EXPECT_EQ(engine.rects, rects);
  EXPECT_EQ(engine.polylines, lines);
}

TEST_F(SpanScanTest, OnePointPolylinesSucceedWithoutDrawing) {
  const PointL one[1] = {{5, 5}};
  EXPECT_EQ(engine.DrawOpenPath(PolygonView(one), nullptr, fills.line), 1);
  EXPECT_EQ(engine.DrawOpenPath(PolygonView(), nullptr, fills.line), 1);
  EXPECT_TRUE(engine.painted.empty());
  EXPECT_FALSE(engine.Failed());
}

TEST_F(SpanScanTest, AClipOutsideTheShapeEmitsNothing) {
  engine.SetMode(0x03);
  const Contours clip = Rect(100, 100, 120, 120);
  const int16_t leaf = engine.AddClipRegion(Views(clip), 1, nullptr);
  ASSERT_GE(leaf, 0);
  engine.SetCurrentClip(leaf);
  const Contours shape = Rect(0, 0, 50, 50);
  EXPECT_EQ(engine.FillPolygons(Views(shape), nullptr, fills.evenOdd, fills.line, false), 1);
  EXPECT_TRUE(engine.painted.empty());
  EXPECT_FALSE(engine.Failed());
}

TEST_F(SpanScanTest, ATwoPointClipIsItsTwoPixels) {
  engine.SetMode(0x03);
  const Contours degenerate{{{0, 0}, {0, 1}}};
  engine.SetCurrentClip(engine.AddClipRegion(Views(degenerate), 1, nullptr));
  const Contours shape = Rect(-10, -10, 10, 10);
  EXPECT_EQ(engine.FillPolygons(Views(shape), nullptr, fills.evenOdd, fills.noLine, false), 1);
  EXPECT_EQ(engine.painted, (PixelSet{{0, 0}, {0, 1}}));
}

TEST_F(SpanScanTest, KeepPolicy48HidesLaterShapesBehindEarlierOnes) {
  engine.SetMode(0x30);
  const Contours front = Rect(0, 0, 9, 9);
  const Contours back = Rect(5, 5, 14, 14);
  EXPECT_EQ(engine.FillPolygons(Views(front), nullptr, fills.evenOdd, fills.noLine, false), 1);
  engine.Clear();
  EXPECT_EQ(engine.FillPolygons(Views(back), nullptr, fills.evenOdd, fills.noLine, false), 1);
  const ReferenceRegion f(front, false), b(back, false);
  EXPECT_EQ(engine.painted, Expected({0, 0, 20, 20}, [&](int64_t x, int64_t y) {
              return b.Inside(x, y) && !f.Inside(x, y);
            }));
  // Policy 16 retains nothing.
  RecordingEngine plain;
  ASSERT_TRUE(plain.Init(test::CapsOf(1)));
  EXPECT_EQ(plain.FillPolygons(Views(front), nullptr, fills.evenOdd, fills.noLine, false), 1);
  plain.Clear();
  EXPECT_EQ(plain.FillPolygons(Views(back), nullptr, fills.evenOdd, fills.noLine, false), 1);
  EXPECT_EQ(plain.painted,
            Expected({0, 0, 20, 20}, [&](int64_t x, int64_t y) { return b.Inside(x, y); }));
}

TEST_F(SpanScanTest, CopiesCoverTheVisiblePixelsWithTheirSourceOffset) {
  engine.SetMode(0x03);
  const Contours clip{{{0, 0}, {20, 0}, {0, 20}}};
  engine.SetCurrentClip(engine.AddClipRegion(Views(clip), 1, nullptr));
  EXPECT_EQ(engine.CopyRect(false, 0xCC0020, 2, 3, 10, 8, 102, 203), 1);
  const ReferenceRegion c(clip, false), dest(Rect(2, 3, 11, 10), false);
  EXPECT_EQ(engine.painted, Expected({0, 0, 20, 20}, [&](int64_t x, int64_t y) {
              return c.Inside(x, y) && dest.Inside(x, y);
            }));
  EXPECT_EQ(engine.repaints, 0);
  for (const auto& copy : engine.copies) {
    EXPECT_EQ(copy.srcX - copy.x, 100);
    EXPECT_EQ(copy.srcY - copy.y, 200);
    EXPECT_EQ(copy.rop, 0xCC0020u);
    EXPECT_FALSE(copy.stretch);
  }
  engine.Clear();
  EXPECT_EQ(engine.CopyRect(true, 0xCC0020, 2, 3, 10, 8, 0, 0), 1);
  ASSERT_FALSE(engine.copies.empty());
  EXPECT_TRUE(engine.copies[0].stretch);
  EXPECT_EQ(engine.CopyRect(false, 0, 2, 3, 0, 8, 0, 0), 1);  // empty: nothing, no failure
}

TEST_F(SpanScanTest, CoordinatesAtTheLimitsScanOnlyWhereTheClipIs) {
  engine.SetMode(0x03);
  const int32_t big = 0x7FFFFFFF, small = -0x7FFFFFFF;
  const Contours shape{{{small, small}, {big, small + 7}, {big, big}, {small + 3, big}}};
  const Contours clip = Rect(-5, -5, 5, 5);
  engine.SetCurrentClip(engine.AddClipRegion(Views(clip), 1, nullptr));
  EXPECT_EQ(engine.FillPolygons(Views(shape), nullptr, fills.winding, fills.line, false), 1);
  const ReferenceRegion s(shape, true), c(clip, false);
  EXPECT_EQ(engine.rectPixels, Expected({-6, -6, 6, 6}, [&](int64_t x, int64_t y) {
              return c.Inside(x, y) && s.Interior(x, y);
            }));
  // Without a clip the scan limits keep the rows bounded.
  engine.SetCurrentClip(-1);
  engine.SetScanLimits({0, 0, 15, 15});
  engine.Clear();
  EXPECT_EQ(engine.FillPolygons(Views(shape), nullptr, fills.winding, fills.noLine, false), 1);
  EXPECT_EQ(engine.painted.size(), 256u);
  for (const BoundsL& r : engine.rects) EXPECT_LE(r.right, 16);
}

// A long slanted line crosses a small scan window in a few of the rows it spans: only those
// are scanned, and inside the window it paints what it paints without the window, in rows
// and in columns, edge by edge and whole, as polylines and as outlines.
TEST(SpanScanLimits, LongSlantedEdgesPaintInsideTheWindowAsWithoutIt) {
  Fills fills;
  std::mt19937 rng(20261230);
  const BoundsL window = {0, 0, 31, 31};
  auto inside = [&](const PixelSet& all) {
    PixelSet in;
    for (const auto& p : all) {
      if (p.first >= window.left && p.first <= window.right && p.second >= window.top &&
          p.second <= window.bottom) {
        in.insert(p);
      }
    }
    return in;
  };
  for (const bool vertical : {false, true}) {
    VerticalScans columns(vertical);
    for (int round = 0; round < 16; ++round) {
      SCOPED_TRACE(round);
      // Through the window's neighbourhood, at shallow, steep and middling slopes, reaching
      // far past it.
      const int32_t cx = int32_t(rng() % 60) - 14, cy = int32_t(rng() % 60) - 14;
      const int32_t dx = int32_t(rng() % 2401) - 1200, dy = int32_t(rng() % 121) - 60;
      const bool turned = rng() & 1;
      const PointL a = turned ? PointL{cx - dy, cy - dx} : PointL{cx - dx, cy - dy};
      const PointL b = turned ? PointL{cx + dy, cy + dx} : PointL{cx + dx, cy + dy};
      const std::vector<PointL> line = {a, b, {b.x + 7, b.y - 300}};
      const Contours triangle = {{a, b, {cx + 3, cy - 5}}};
      for (const uint16_t mode : {uint16_t(0x03), uint16_t(0x51)}) {
        PixelSet unlimited[2], limited[2];
        for (const bool limit : {false, true}) {
          RecordingEngine engine;
          ASSERT_TRUE(engine.Init(test::CapsOf(2)));
          engine.SetMode(mode);
          if (limit) engine.SetScanLimits(window);
          ASSERT_EQ(engine.DrawOpenPath(PolygonView(line), nullptr, fills.line), 1);
          (limit ? limited : unlimited)[0] = inside(engine.painted);
          engine.Clear();
          ASSERT_EQ(engine.FillPolygons(Views(triangle), nullptr, fills.evenOdd, fills.line, false),
                    1);
          (limit ? limited : unlimited)[1] = inside(engine.linePixels);
        }
        EXPECT_EQ(limited[0], unlimited[0]) << mode << " " << vertical;
        EXPECT_EQ(limited[1], unlimited[1]) << mode << " " << vertical;
      }
    }
  }
}

// A dashed line is scanned a long way around the pixels that show, so that its pattern is
// counted into them from where it starts. An open line of one edge is not scanned past them
// in the order of its scan: its polylines walk the same pixels up to the last one that
// shows (so a pattern counted along them paints the same), and what is put out beyond them
// stays within the lead-in, however long the line.
TEST(SpanScanLimits, ALineScannedWithALeadInStopsWhereItLeavesTheShownPixels) {
  Fills fills;
  std::mt19937 rng(20261231);
  const BoundsL shown = {0, 0, 31, 31};
  constexpr int32_t kLeadIn = 200;
  const BoundsL limits = {shown.left - kLeadIn, shown.top - kLeadIn, shown.right + kLeadIn,
                          shown.bottom + kLeadIn};
  auto in = [&](int64_t x, int64_t y) {
    return x >= shown.left && x <= shown.right && y >= shown.top && y <= shown.bottom;
  };
  // The pixels of each polyline in the order they are walked.
  auto walks = [](const std::vector<std::vector<PointL>>& polylines) {
    std::vector<std::vector<std::pair<int64_t, int64_t>>> out;
    for (const std::vector<PointL>& p : polylines) {
      auto& walk = out.emplace_back();
      if (p.size() == 1) walk.push_back({p[0].x, p[0].y});
      for (size_t i = 0; i + 1 < p.size(); ++i) {
        const int64_t dx = int64_t(p[i + 1].x) - p[i].x, dy = int64_t(p[i + 1].y) - p[i].y;
        const int64_t n = std::max(dx < 0 ? -dx : dx, dy < 0 ? -dy : dy);
        for (int64_t k = i == 0 ? 0 : 1; k <= n; ++k) {
          walk.push_back({p[i].x + (n ? dx * k / n : 0), p[i].y + (n ? dy * k / n : 0)});
        }
      }
    }
    return out;
  };
  for (const bool vertical : {false, true}) {
    VerticalScans columns(vertical);
    for (int round = 0; round < 48; ++round) {
      SCOPED_TRACE(round);
      // Through the shown pixels or beside them, steep, shallow and in between, either way
      // round, running thousands of pixels past the limits.
      const int32_t cx = int32_t(rng() % 60) - 14, cy = int32_t(rng() % 60) - 14;
      const int32_t dx = int32_t(rng() % 4001) - 2000, dy = int32_t(rng() % 4001) - 2000;
      const std::vector<PointL> line = {{cx - dx, cy - dy}, {cx + dx, cy + dy}};
      std::vector<std::vector<std::pair<int64_t, int64_t>>> whole, cut;
      for (const bool leadIn : {false, true}) {
        RecordingEngine engine;
        ASSERT_TRUE(engine.Init(test::CapsOf(2)));
        engine.SetMode(0x03);
        engine.SetScanLimits(limits, leadIn ? shown : limits);
        ASSERT_EQ(engine.DrawOpenPath(PolygonView(line), nullptr, fills.line), 1);
        (leadIn ? cut : whole) = walks(engine.polylines);
      }
      ASSERT_LE(cut.size(), whole.size());
      size_t emitted = 0;
      for (size_t i = 0; i < whole.size(); ++i) {
        size_t lastShown = 0;
        for (size_t k = 0; k < whole[i].size(); ++k) {
          if (in(whole[i][k].first, whole[i][k].second)) lastShown = k + 1;
        }
        const auto& mine = i < cut.size() ? cut[i] : decltype(cut)::value_type{};
        ASSERT_GE(mine.size(), lastShown) << i;
        EXPECT_TRUE(std::equal(mine.begin(), mine.end(), whole[i].begin())) << i;
        emitted += mine.size();
      }
      // The lead-in, the shown pixels and a few rows round them, not the whole limits (432
      // pixels along a diagonal).
      EXPECT_LE(emitted, size_t(kLeadIn + 4 * 34));
    }
  }
}

// The pixel rule: a seeded stream of polygon sets under both rules, through clip trees of
// one or two regions, compared pixel by pixel with the reference.
struct PixelCase {
  const char* name;
  uint16_t mode;
  bool vertical;
  bool bands;
};

class SpanPixelRule : public ::testing::TestWithParam<PixelCase> {};

TEST_P(SpanPixelRule, MatchesTheReference) {
  const PixelCase& pc = GetParam();
  VerticalScans vertical(pc.vertical);
  Fills fills;
  std::mt19937 rng(20240611);
  const BoundsL window = {-12, -12, 52, 52};
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    RecordingEngine engine;
    ASSERT_TRUE(engine.Init(test::CapsOf(2)));
    engine.SetMode(pc.mode);
    const bool winding = rng() & 1;
    const Contours shape = test::RandomContours(rng, 3, 9, -8, 48);
    const ReferenceRegion s(shape, winding);
    // A clip tree: one region, or two combined by a random operation.
    const bool clipWinding = rng() & 1;
    const Contours clipA = test::RandomContours(rng, 2, 7, -10, 50);
    const ReferenceRegion a(clipA, clipWinding);
    const int16_t leafA = engine.AddClipRegion(Views(clipA), clipWinding ? 2 : 1, nullptr);
    ASSERT_GE(leafA, 0);
    std::function<bool(int64_t, int64_t)> clip = [&](int64_t x, int64_t y) {
      return a.Inside(x, y);
    };
    int16_t node = leafA;
    const int op = int(rng() % 6);
    const Contours clipB = test::RandomContours(rng, 2, 7, -10, 50);
    const ReferenceRegion b(clipB, false);
    if (op >= 1 && op <= 4) {
      const int16_t leafB = engine.AddClipRegion(Views(clipB), 1, nullptr);
      node = engine.CombineClipRegions(leafA, leafB, uint16_t(op));
      ASSERT_GE(node, 0);
      clip = [&, op](int64_t x, int64_t y) {
        const bool l = a.Inside(x, y), r = b.Inside(x, y);
        switch (op) {
          case CLIPCOMBINE_INTERSECT:
            return l && r;
          case CLIPCOMBINE_UNION:
            return l || r;
          case CLIPCOMBINE_XOR:
            return l != r;
          default:
            return l && !r;
        }
      };
    } else if (op == 5) {
      node = engine.CombineClipRegions(leafA, -1, CLIPCOMBINE_COPY);
    }
    engine.SetCurrentClip(node);

    // A fill without outline paints the shape's edges and interior.
    ASSERT_EQ(
        engine.FillPolygons(Views(shape), nullptr, fills.Fill(winding), fills.noLine, pc.bands), 1);
    EXPECT_EQ(engine.painted,
              Expected(window, [&](int64_t x, int64_t y) { return clip(x, y) && s.Inside(x, y); }));
    // With an outline the fill keeps to the interior and the outline to the edges.
    engine.Clear();
    ASSERT_EQ(engine.FillPolygons(Views(shape), nullptr, fills.Fill(winding), fills.line, pc.bands),
              1);
    EXPECT_EQ(engine.rectPixels, Expected(window, [&](int64_t x, int64_t y) {
                return clip(x, y) && s.Interior(x, y);
              }));
    EXPECT_EQ(engine.linePixels,
              Expected(window, [&](int64_t x, int64_t y) { return clip(x, y) && s.OnEdge(x, y); }));
    EXPECT_TRUE(engine.segmentsStraight);
    // An open polyline of the first contour.
    engine.Clear();
    const ReferenceRegion open({shape[0]}, false, false);
    ASSERT_EQ(engine.DrawOpenPath(PolygonView(shape[0]), nullptr, fills.line), 1);
    EXPECT_EQ(engine.painted, Expected(window, [&](int64_t x, int64_t y) {
                return clip(x, y) && open.OnEdge(x, y);
              }));
    EXPECT_EQ(engine.repaints, 0);
    EXPECT_FALSE(engine.Failed());
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, SpanPixelRule,
                         ::testing::Values(PixelCase{"WholeOutlines", 0x03, false, false},
                                           PixelCase{"EdgeByEdge", 0x51, false, false},
                                           PixelCase{"Columns", 0x03, true, false},
                                           PixelCase{"ColumnsEdgeByEdge", 0x51, true, false},
                                           PixelCase{"Bands", 0x03, false, true}),
                         [](const ::testing::TestParamInfo<PixelCase>& info) {
                           return std::string(info.param.name);
                         });

// From its second scan on a clip region's inside is taken from runs held for its rows
// instead of being swept with every shape: what reaches the device stays the same, call by
// call, for one region and for nested regions, by rows and by columns, within scan limits.
TEST(SpanHeldClip, DrawsWhatTheSweptClipDraws) {
  Fills fills;
  std::mt19937 rng(4711);
  const BoundsL limits = {-6, -4, 44, 47};
  for (const bool vertical : {false, true}) {
    VerticalScans scans(vertical);
    for (int round = 0; round < 30; ++round) {
      SCOPED_TRACE(::testing::Message() << "vertical " << vertical << " round " << round);
      const int leaves = 1 + round % 2;
      const bool winding = rng() & 1;
      std::vector<Contours> clips;
      for (int k = 0; k < leaves; ++k) clips.push_back(test::RandomContours(rng, 2, 8, -10, 50));
      std::vector<Contours> shapes;
      for (int k = 0; k < 4; ++k) shapes.push_back(test::RandomContours(rng, 2, 7, -8, 48));
      auto clipped = [&](RecordingEngine& engine) {
        if (!engine.Init(test::CapsOf(2))) return false;
        engine.SetMode(0x03);
        if (round % 3 == 0) engine.SetScanLimits(limits);
        int16_t node = -1;
        for (const Contours& c : clips) {
          const int16_t leaf = engine.AddClipRegion(Views(c), winding ? 2 : 1, nullptr);
          node = node < 0 ? leaf : engine.CombineClipRegions(node, leaf, CLIPCOMBINE_INTERSECT);
        }
        engine.SetCurrentClip(node);
        return node >= 0;
      };
      // The shapes one by one, each on an engine of its own (its clip swept), and one after
      // another on one engine (the clip held from the second shape on).
      RecordingEngine together;
      ASSERT_TRUE(clipped(together));
      for (const Contours& shape : shapes) {
        for (const CLineFill* line : {static_cast<const CLineFill*>(&fills.line),
                                      static_cast<const CLineFill*>(&fills.noLine)}) {
          RecordingEngine alone;
          ASSERT_TRUE(clipped(alone));
          ASSERT_EQ(alone.FillPolygons(Views(shape), nullptr, fills.evenOdd, *line, false), 1);
          together.Clear();
          ASSERT_EQ(together.FillPolygons(Views(shape), nullptr, fills.evenOdd, *line, false), 1);
          EXPECT_EQ(together.rects, alone.rects);
          EXPECT_EQ(together.polylines, alone.polylines);
        }
      }
    }
  }
}

TEST(SpanOcclusion, RetainedShapesHideWhatFollowsThem) {
  Fills fills;
  std::mt19937 rng(77);
  const BoundsL window = {-2, -2, 42, 42};
  for (int round = 0; round < 25; ++round) {
    SCOPED_TRACE(round);
    RecordingEngine engine;
    ASSERT_TRUE(engine.Init(test::CapsOf(2)));
    engine.SetMode(0x30);
    std::vector<ReferenceRegion> retained;
    for (int k = 0; k < 4; ++k) {
      const bool winding = rng() & 1;
      const Contours shape = test::RandomContours(rng, 2, 6, 0, 40);
      const ReferenceRegion s(shape, winding);
      engine.Clear();
      ASSERT_EQ(
          engine.FillPolygons(Views(shape), nullptr, fills.Fill(winding), fills.noLine, false), 1);
      const PixelSet expected = Expected(window, [&](int64_t x, int64_t y) {
        if (!s.Inside(x, y)) return false;
        for (const auto& r : retained)
          if (r.Inside(x, y)) return false;
        return true;
      });
      EXPECT_EQ(engine.painted, expected);
      if (!expected.empty()) retained.push_back(s);
    }
  }
}

TEST(SpanPlotter, RowsAlternateAndStaircasesAreReduced) {
  Fills fills;
  RecordingEngine engine;
  ASSERT_TRUE(engine.Init(test::CapsOf(0)));
  EXPECT_EQ(engine.GetMode(), 0x60);
  const Contours r = Rect(0, 0, 5, 3);
  EXPECT_EQ(engine.FillPolygons(Views(r), nullptr, fills.evenOdd, fills.noLine, false), 1);
  // Solid areas on a plotter are pen strokes, back and forth along the rows.
  EXPECT_TRUE(engine.rects.empty());
  ASSERT_FALSE(engine.polylines.empty());
  EXPECT_EQ(engine.painted, Expected({0, 0, 5, 3}, [](int64_t, int64_t) { return true; }));
  ASSERT_GE(engine.polylines[0].size(), 4u);
  EXPECT_EQ(engine.polylines[0][0], (PointL{0, 0}));
  EXPECT_EQ(engine.polylines[0][1], (PointL{5, 0}));
  EXPECT_EQ(engine.polylines[0][2], (PointL{5, 1}));
  EXPECT_EQ(engine.polylines[0][3], (PointL{0, 1}));
  // The filled rectangle is an occluder now (keep policy 32): start afresh.
  ASSERT_TRUE(engine.Init(test::CapsOf(0)));
  engine.Clear();
  const PointL diagonal[2] = {{0, 0}, {40, 13}};
  EXPECT_EQ(engine.DrawOpenPath(PolygonView(diagonal), nullptr, fills.line), 1);
  ASSERT_EQ(engine.polylines.size(), 1u);
  // An outline drawn edge by edge: each staircase is reduced to its ends.
  const Contours outline{{{0, 0}, {40, 13}, {0, 13}}};
  ASSERT_TRUE(engine.Init(test::CapsOf(0)));
  engine.Clear();
  CInvisibleFill none;
  EXPECT_EQ(engine.FillPolygons(Views(outline), nullptr, none, fills.line, false), 1);
  ASSERT_EQ(engine.polylines.size(), 2u);
  EXPECT_EQ(engine.polylines[0], (std::vector<PointL>{{0, 0}, {40, 13}}));
  EXPECT_EQ(engine.polylines[1], (std::vector<PointL>{{38, 13}, {0, 13}, {0, 1}}));
}

TEST(SpanRasterDisplay, PolylinesReachOnePixelPastTheirLastPoint) {
  Fills fills;
  RecordingEngine engine;
  engine.lastPixelExcluded = true;
  ASSERT_TRUE(engine.Init(test::CapsOf(1)));
  EXPECT_EQ(engine.GetMode(), 0x13);
  const Contours shape{{{0, 0}, {17, 5}, {9, 21}, {3, 8}}};
  EXPECT_EQ(engine.FillPolygons(Views(shape), nullptr, fills.evenOdd, fills.line, false), 1);
  const ReferenceRegion s(shape, false);
  EXPECT_EQ(engine.linePixels,
            Expected({-2, -2, 25, 25}, [&](int64_t x, int64_t y) { return s.OnEdge(x, y); }));
}

}  // namespace
}  // namespace graphics
