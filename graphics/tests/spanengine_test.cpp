// The span engine's state and stores: block chains, the mode word, descriptors, clip
// nodes, the table limits, and failed allocations at every point.
#include <gtest/gtest.h>

#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "graphics/tests/span_test_util.h"
#include "platform/platform.h"

namespace graphics {
namespace {

using geometry::BoundsL;
using geometry::PointL;
using geometry::PolygonView;

using test::Contours;
using test::RecordingEngine;
using test::Views;

const ColorSpec kBlack{};

struct Header {
  uint16_t next, capacity, used, freeOffset;
};

Header HeadOf(const SpanEngine& e) {
  uint16_t h[4] = {};
  EXPECT_TRUE(e.ChainBlockHeader(e.ChainHead(SPANCHAIN_PERSISTENT), h));
  return {h[0], h[1], h[2], h[3]};
}

Contours Rect(int32_t l, int32_t t, int32_t r, int32_t b) {
  return {{{l, t}, {r, t}, {r, b}, {l, b}}};
}

// A zigzag of n points whose every edge crosses rows 1 to 99.
Contours Comb(uint16_t n, int32_t x0) {
  std::vector<PointL> points;
  for (uint16_t i = 0; i < n; ++i) points.push_back({x0 + i, (i % 2) ? 100 : 0});
  return {points};
}

TEST(SpanChains, AllocBlockGrowsInPlaceOrStartsABlock) {
  struct Case {
    uint32_t first, second;
    Header after;
    bool newBlock;
  };
  const Case cases[] = {
      // 2047 bytes full: the block grows in place to exactly what is used.
      {2039, 10, {0, 2057, 2057, 2049}, false},
      // 2048 bytes full: a new 2048-byte block in front of the chain.
      {2040, 10, {0, 2048, 18, 10}, true},
      // A large first request on a new chain grows its only block.
      {60000, 0, {0, 60008, 60008, 60000}, false},
      // A request that would take the block past 65520 bytes starts a new block.
      {60000, 6000, {0, 6008, 6008, 6000}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    RecordingEngine e;
    ASSERT_TRUE(e.Init(test::CapsOf(1)));
    const HGLOBAL head = e.ChainHead(SPANCHAIN_PERSISTENT);
    EXPECT_EQ(HeadOf(e).capacity, 2048);
    EXPECT_EQ(HeadOf(e).used, 8);
    ASSERT_NE(e.AllocBlock(SPANCHAIN_PERSISTENT, c.first), 0u);
    const uint32_t second = c.second ? e.AllocBlock(SPANCHAIN_PERSISTENT, c.second) : 1;
    ASSERT_NE(second, 0u);
    Header h = HeadOf(e);
    EXPECT_EQ(h.capacity, c.after.capacity);
    EXPECT_EQ(h.used, c.after.used);
    EXPECT_EQ(h.freeOffset, c.after.freeOffset);
    if (c.newBlock) {
      EXPECT_EQ(h.next, head);
      EXPECT_EQ(second >> 16, 0u);  // the piece starts the new block
    } else {
      EXPECT_EQ(h.next, 0);
    }
  }
  RecordingEngine e;
  ASSERT_TRUE(e.Init(test::CapsOf(1)));
  EXPECT_EQ(e.AllocBlock(SPANCHAIN_PERSISTENT, 65521), 0u);
  EXPECT_EQ(e.AllocBlock(SPANCHAIN_TEMPORARY, 16), 0u);  // no temporary chain between requests
}

TEST(SpanMode, InitialModeFollowsTheTechnology) {
  const std::pair<int16_t, uint16_t> cases[] = {
      {0, 0x60}, {1, 0x13}, {2, 0x61}, {3, 0x61}, {5, 0x61}};
  for (const auto& [technology, mode] : cases) {
    RecordingEngine e;
    ASSERT_TRUE(e.Init(test::CapsOf(technology)));
    EXPECT_EQ(e.GetMode(), mode) << technology;
  }
}

TEST(SpanMode, AZeroKeepPolicyDefaultsByTheRasterBit) {
  RecordingEngine e;
  ASSERT_TRUE(e.Init(test::CapsOf(1)));
  EXPECT_EQ(e.SetMode(0x02), 0x13);
  EXPECT_EQ(e.GetMode(), 0x12);
  EXPECT_EQ(e.SetMode(0x41), 0x12);
  EXPECT_EQ(e.GetMode(), 0x61);
  e.SetMode((e.GetMode() & 0x40) | 0x30);
  EXPECT_EQ(e.GetMode(), 0x70);
}

TEST(SpanRegions, EqualLeftBoundsGoInFrontAndNumbersCount) {
  RecordingEngine e;
  ASSERT_TRUE(e.Init(test::CapsOf(1)));
  const Contours a = Rect(10, 0, 20, 5), b = Rect(5, 0, 6, 5), c = Rect(10, 7, 11, 9);
  EXPECT_EQ(e.AddClipRegion(Views(a), 1, nullptr), 0);
  EXPECT_EQ(e.AddClipRegion(Views(b), 1, nullptr), 1);
  const BoundsL given = {10, 7, 12, 9};
  EXPECT_EQ(e.AddClipRegion(Views(c), 2, &given), 2);
  EXPECT_EQ(e.RegionCount(), 3);
  BoundsL order[3];
  uint16_t count = 0;
  ASSERT_TRUE(e.DescriptorBounds(order, count));
  ASSERT_EQ(count, 3);
  EXPECT_EQ(order[0], (BoundsL{5, 0, 6, 5}));
  EXPECT_EQ(order[1], given);
  EXPECT_EQ(order[2], (BoundsL{10, 0, 20, 5}));
}

TEST(SpanRegions, CombineNamesItsOperandsAndCopiesLeaves) {
  RecordingEngine e;
  ASSERT_TRUE(e.Init(test::CapsOf(1)));
  const Contours a = Rect(0, 0, 9, 9), b = Rect(5, 5, 14, 14);
  const int16_t la = e.AddClipRegion(Views(a), 1, nullptr);
  const int16_t lb = e.AddClipRegion(Views(b), 1, nullptr);
  const int16_t both = e.CombineClipRegions(la, lb, CLIPCOMBINE_INTERSECT);
  const int16_t copy = e.CombineClipRegions(la, -1, CLIPCOMBINE_COPY);
  EXPECT_EQ(both, 2);
  EXPECT_EQ(copy, 3);
  EXPECT_EQ(e.CombineClipRegions(both, 99, CLIPCOMBINE_UNION), -1);
  EXPECT_TRUE(e.Failed());
  e.ClearFailure();
  EXPECT_EQ(e.CombineClipRegions(both, copy, 9), -1);
  e.ClearFailure();
  // A copy of a leaf clips as the leaf does.
  CSolidFill fill(kBlack);
  CInvisibleLineFill none;
  const Contours shape = Rect(-5, -5, 20, 20);
  e.SetCurrentClip(la);
  ASSERT_EQ(e.FillPolygons(Views(shape), nullptr, fill, none, false), 1);
  const auto leafPixels = e.painted;
  e.Clear();
  EXPECT_EQ(e.SetCurrentClip(copy), la);
  ASSERT_EQ(e.FillPolygons(Views(shape), nullptr, fill, none, false), 1);
  EXPECT_EQ(e.painted, leafPixels);
  EXPECT_EQ(e.SetCurrentClip(-1), copy);
}

TEST(SpanLimits, TheClipNodeTableStopsAt10896Nodes) {
  RecordingEngine e;
  ASSERT_TRUE(e.Init(test::CapsOf(1)));
  const Contours a = Rect(0, 0, 1, 1);
  const int16_t leaf = e.AddClipRegion(Views(a), 1, nullptr);
  ASSERT_EQ(e.ClipNodeCapacity(), 8);
  int16_t node = leaf;
  while (node >= 0) node = e.CombineClipRegions(node, leaf, CLIPCOMBINE_INTERSECT);
  EXPECT_EQ(e.ClipNodeCount(), 10896);
  EXPECT_EQ(e.ClipNodeCapacity(), 10896);
  EXPECT_TRUE(e.Failed());
  EXPECT_EQ(e.AddClipRegion(Views(a), 1, nullptr), -1);
}

TEST(SpanLimits, DeepClipTreesClipAndTooManyRegionsFailCleanly) {
  CSolidFill fill(kBlack);
  CInvisibleLineFill none;
  const size_t handles = platform::OpenMemoryHandles();
  {
    // 1500 nested regions, each one column narrower on the left: their intersection.
    RecordingEngine e;
    ASSERT_TRUE(e.Init(test::CapsOf(1)));
    const Contours shape = Rect(0, 0, 1500, 3);
    int16_t node = -1;
    for (int32_t i = 0; i < 1500; ++i) {
      const Contours r = Rect(i, 0, 1500, 3);
      const int16_t leaf = e.AddClipRegion(Views(r), 1, nullptr);
      node = node < 0 ? leaf : e.CombineClipRegions(node, leaf, CLIPCOMBINE_INTERSECT);
      ASSERT_GE(node, 0);
    }
    e.SetCurrentClip(node);
    ASSERT_EQ(e.FillPolygons(Views(shape), nullptr, fill, none, false), 1);
    EXPECT_EQ(e.painted.size(), 8u);  // columns 1499 and 1500, rows 0 to 3
  }
  {
    // Past 4048 regions taking part in one request the scan records run out.
    RecordingEngine e;
    ASSERT_TRUE(e.Init(test::CapsOf(1)));
    const Contours shape = Rect(0, 0, 10, 3 * 4100);
    int16_t node = -1;
    for (int32_t i = 0; i < 4100; ++i) {
      const Contours r = Rect(0, 3 * i, 10, 3 * i + 1);
      const int16_t leaf = e.AddClipRegion(Views(r), 1, nullptr);
      node = node < 0 ? leaf : e.CombineClipRegions(node, leaf, CLIPCOMBINE_UNION);
      ASSERT_GE(node, 0);
    }
    e.SetCurrentClip(node);
    size_t after = 0;
    for (int twice = 0; twice < 2; ++twice) {
      EXPECT_EQ(e.FillPolygons(Views(shape), nullptr, fill, none, false), 0);
      EXPECT_TRUE(e.Failed());
      EXPECT_TRUE(e.painted.empty());
      if (twice) {
        EXPECT_EQ(platform::OpenMemoryHandles(), after);
      }
      after = platform::OpenMemoryHandles();
    }
  }
  EXPECT_EQ(platform::OpenMemoryHandles(), handles);
}

TEST(SpanLimits, ActiveEdgesAndCrossingsFailCleanlyPastTheirPages) {
  CSolidFill fill(kBlack);
  CInvisibleLineFill none;
  const Contours shape = Rect(0, 40, 6000, 60);
  // Two combs cross one row 10000 times (more crossings than the list holds); five make
  // 25000 active edges (more than 127 pages of 170).
  const size_t start = platform::OpenMemoryHandles();
  for (const int combs : {2, 5}) {
    SCOPED_TRACE(combs);
    RecordingEngine e;
    ASSERT_TRUE(e.Init(test::CapsOf(1)));
    int16_t node = -1;
    std::vector<Contours> kept;
    for (int i = 0; i < combs; ++i) {
      kept.push_back(Comb(5000, i));
      const int16_t leaf = e.AddClipRegion(Views(kept.back()), 2, nullptr);
      ASSERT_GE(leaf, 0);
      node = node < 0 ? leaf : e.CombineClipRegions(node, leaf, CLIPCOMBINE_UNION);
    }
    e.SetCurrentClip(node);
    // The engine keeps its scratch blocks for the next request: a failed request leaves
    // the count as the first one left it.
    size_t after = 0;
    for (int twice = 0; twice < 2; ++twice) {
      EXPECT_EQ(e.FillPolygons(Views(shape), nullptr, fill, none, false), 0);
      EXPECT_TRUE(e.Failed());
      if (twice) {
        EXPECT_EQ(platform::OpenMemoryHandles(), after);
      }
      after = platform::OpenMemoryHandles();
    }
  }
  EXPECT_EQ(platform::OpenMemoryHandles(), start);
  // One comb fits.
  RecordingEngine e;
  ASSERT_TRUE(e.Init(test::CapsOf(1)));
  const Contours comb = Comb(5000, 0);
  e.SetCurrentClip(e.AddClipRegion(Views(comb), 1, nullptr));
  EXPECT_EQ(e.FillPolygons(Views(shape), nullptr, fill, none, false), 1);
  EXPECT_FALSE(e.Failed());
}

TEST(SpanLimits, BodiesPastOneBlockAreRefused) {
  RecordingEngine e;
  ASSERT_TRUE(e.Init(test::CapsOf(1)));
  std::vector<PointL> points(8189);
  for (size_t i = 0; i < points.size(); ++i) points[i] = {int32_t(i), int32_t(i % 7)};
  const Contours big{points};
  EXPECT_EQ(e.AddClipRegion(Views(big), 1, nullptr), -1);
  EXPECT_TRUE(e.Failed());
  EXPECT_EQ(e.RegionCount(), 0);
}

TEST(SpanLimits, DescriptorPagesStopAt255) {
  RecordingEngine e;
  ASSERT_TRUE(e.Init(test::CapsOf(1)));
  e.SetMode(0x31);
  e.record = false;
  CSolidFill fill(kBlack);
  CInvisibleLineFill none;
  // Each shape lies left of every earlier one, so no request meets an earlier occluder.
  const int32_t total = 255 * 256 - 1;
  for (int32_t i = 0; i < total; ++i) {
    const PointL p[2] = {{-3 * i, 0}, {-3 * i + 1, 0}};
    const PolygonView one(p, 2);
    ASSERT_EQ(e.FillPolygons(std::span<const PolygonView>(&one, 1), nullptr, fill, none, false), 1)
        << i;
  }
  EXPECT_EQ(e.DescriptorPageCount(), 255);
  EXPECT_FALSE(e.Failed());
  EXPECT_EQ(e.calls, total);
  const PointL p[2] = {{-3 * total, 0}, {-3 * total + 1, 0}};
  const PolygonView one(p, 2);
  EXPECT_EQ(e.FillPolygons(std::span<const PolygonView>(&one, 1), nullptr, fill, none, false), 0);
  EXPECT_TRUE(e.Failed());
}

// Every global allocation of a sequence of requests made to fail in turn: the request
// that met it fails with the failure flag set, or the output is what it is without
// faults; nothing is left allocated once the engine is gone.
TEST(SpanFaults, EveryFailedAllocationIsReportedAndReleased) {
  CSolidFill fill(kBlack, FILLRULE_WINDING);
  CSolidLineFill line(kBlack, 0);
  const Contours clipA{{{0, 0}, {30, 2}, {25, 30}, {2, 27}}};
  const Contours clipB = Rect(5, 5, 40, 40);
  const Contours shape{{{-3, 4}, {33, 9}, {12, 35}}, {{10, 10}, {20, 10}, {15, 20}}};
  const PointL open[3] = {{0, 0}, {30, 30}, {35, 2}};
  auto run = [&](RecordingEngine& e, bool bands) -> bool {
    if (!e.Init(test::CapsOf(2))) return false;
    e.SetMode(0x31);
    const int16_t a = e.AddClipRegion(Views(clipA), 2, nullptr);
    const int16_t b = e.AddClipRegion(Views(clipB), 1, nullptr);
    e.SetCurrentClip(e.CombineClipRegions(a, b, CLIPCOMBINE_INTERSECT));
    bool ok = e.FillPolygons(Views(shape), nullptr, fill, line, bands) != 0;
    ok = e.DrawOpenPath(PolygonView(open), nullptr, line) != 0 && ok;
    ok = e.CopyRect(false, 0xCC0020, 1, 1, 20, 20, 0, 0) != 0 && ok;
    return ok && !e.Failed();
  };
  for (const bool bands : {false, true}) {
    SCOPED_TRACE(bands);
    const size_t handles = platform::OpenMemoryHandles();
    test::PixelSet clean;
    {
      RecordingEngine e;
      ASSERT_TRUE(run(e, bands));
      clean = e.painted;
    }
    int failures = 0;
    bool finished = false;
    for (int n = 1; n < 400 && !finished; ++n) {
      SCOPED_TRACE(n);
      {
        RecordingEngine e;
        platform::FailNth(platform::FAULT_GLOBAL_ALLOC, n);
        if (run(e, bands)) {
          finished = true;
          EXPECT_EQ(e.painted, clean);
        } else {
          ++failures;
        }
        platform::ClearFaults();
      }
      EXPECT_EQ(platform::OpenMemoryHandles(), handles);
    }
    EXPECT_TRUE(finished);
    EXPECT_GT(failures, 10);
  }
}

}  // namespace
}  // namespace graphics
