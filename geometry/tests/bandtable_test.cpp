#include "geometry/bandtable.h"

#include <gtest/gtest.h>

#include <vector>

namespace geometry {
namespace {

class Collector : public CBandTable {
 public:
  using CBandTable::CBandTable;
  std::vector<std::vector<PointL>> polygons;
  int16_t EmitBand(const PointL* p, uint16_t n) override {
    polygons.emplace_back(p, p + n);
    return 1;
  }
};

// Every entry free: count 0, empty bounds, no chain storage.
void ExpectAllFree(const CBandTable& table) {
  EXPECT_EQ(table.inUse(), 0);
  for (uint16_t i = 0; i < CBandTable::kEntries; ++i) {
    EXPECT_EQ(table.EntryAt(i).count, 0);
    EXPECT_EQ(table.EntryAt(i).bounds, kEmptyBounds);
    EXPECT_EQ(table.EntryAt(i).left.points, nullptr);
    EXPECT_EQ(table.EntryAt(i).right.points, nullptr);
  }
}

TEST(BandTable, StartsAndResetsEmpty) {
  Collector t;
  ExpectAllFree(t);
  ASSERT_TRUE(t.AddBand({0, 0, 9, 9}, 0));
  ASSERT_TRUE(t.AddBand({20, 0, 29, 9}, 0));
  t.Reset();
  ExpectAllFree(t);
  EXPECT_TRUE(t.polygons.empty());
}

TEST(BandTable, CallbackReceivesPolygonsAndCanRefuse) {
  std::vector<std::vector<PointL>> got;
  CBandTable t;
  t.SetCallback(
      [](void* arg, const PointL* p, uint16_t n) -> int16_t {
        static_cast<std::vector<std::vector<PointL>>*>(arg)->emplace_back(p, p + n);
        return 1;
      },
      &got);
  ASSERT_TRUE(t.AddBand({0, 0, 9, 9}, 0));
  ASSERT_TRUE(t.FlushAll());
  EXPECT_EQ(got, (std::vector<std::vector<PointL>>{{{0, 0}, {0, 10}, {10, 10}, {10, 0}}}));

  CBandTable refusing;
  refusing.SetCallback([](void*, const PointL*, uint16_t) -> int16_t { return 0; }, nullptr);
  ASSERT_TRUE(refusing.AddBand({0, 0, 9, 9}, 0));
  EXPECT_FALSE(refusing.FlushAll());
  EXPECT_EQ(refusing.inUse(), 0);
}

// A bar with two legs: the right side steps inwards at row 3 and the left at row 6.
TEST(BandTable, StepPlacement) {
  const BoundsL bands[] = {{0, 0, 11, 2}, {0, 3, 3, 5}, {2, 6, 3, 8}};
  const struct {
    CBandTable::Steps steps;
    int16_t columns;
    std::vector<PointL> outline;
  } cases[] = {
      {CBandTable::Steps::kBoundary,
       0,
       {{0, 0}, {0, 6}, {2, 6}, {2, 9}, {4, 9}, {4, 3}, {12, 3}, {12, 0}}},
      {CBandTable::Steps::kRowSlicer,
       0,
       {{0, 0}, {0, 5}, {2, 5}, {2, 9}, {4, 9}, {4, 2}, {12, 2}, {12, 0}}},
      // Columns: the same bands arrive transposed and leave transposed back.
      {CBandTable::Steps::kRowSlicer,
       1,
       {{0, 0}, {5, 0}, {5, 2}, {9, 2}, {9, 4}, {2, 4}, {2, 12}, {0, 12}}},
  };
  for (const auto& c : cases) {
    Collector t(c.columns, c.steps);
    for (const BoundsL& b : bands) {
      BoundsL in = c.columns ? BoundsL{b.top, b.left, b.bottom, b.right} : b;
      ASSERT_TRUE(t.AddBand(in, b.top));
    }
    ASSERT_TRUE(t.FlushAll());
    ASSERT_EQ(t.polygons.size(), 1u);
    EXPECT_EQ(t.polygons[0], c.outline) << int(c.steps) << " " << c.columns;
  }
}

TEST(BandTable, JoinsMergesAndOverflows) {
  Collector t;
  ASSERT_TRUE(t.AddBand({0, 0, 9, 9}, 0));
  ASSERT_TRUE(t.AddBand({0, 10, 9, 19}, 10));
  ASSERT_TRUE(t.FlushAll());
  ASSERT_EQ(t.polygons.size(), 1u);
  EXPECT_EQ(t.polygons[0], (std::vector<PointL>{{0, 0}, {0, 20}, {10, 20}, {10, 0}}));

  // Two columns joined by a band below them become one polygon.
  Collector m;
  ASSERT_TRUE(m.AddBand({0, 0, 4, 9}, 0));
  ASSERT_TRUE(m.AddBand({10, 0, 14, 9}, 0));
  ASSERT_TRUE(m.AddBand({0, 10, 14, 19}, 10));
  ASSERT_TRUE(m.FlushAll());
  EXPECT_EQ(m.polygons.size(), 1u);
  // Placed for a row slicer, the band only continues the first column.
  Collector s(0, CBandTable::Steps::kRowSlicer);
  ASSERT_TRUE(s.AddBand({0, 0, 4, 9}, 0));
  ASSERT_TRUE(s.AddBand({10, 0, 14, 9}, 0));
  ASSERT_TRUE(s.AddBand({0, 10, 14, 19}, 10));
  ASSERT_TRUE(s.FlushAll());
  EXPECT_EQ(s.polygons.size(), 2u);

  // A band that touches nothing starts a new entry; a full table emits a band alone.
  Collector full;
  for (int i = 0; i < 64; ++i) ASSERT_TRUE(full.AddBand({i * 10, 0, i * 10 + 5, 9}, 0));
  EXPECT_EQ(full.inUse(), 64);
  ASSERT_TRUE(full.AddBand({0, 100, 5, 109}, 0));
  EXPECT_EQ(full.polygons.size(), 1u);
  EXPECT_EQ(full.polygons[0].size(), 4u);
  full.Reset();
  EXPECT_EQ(full.inUse(), 0);

  Collector tr(1);
  ASSERT_TRUE(tr.AddBand({0, 0, 9, 4}, 0));
  ASSERT_TRUE(tr.FlushAll());
  EXPECT_EQ(tr.polygons[0], (std::vector<PointL>{{0, 0}, {10, 0}, {10, 5}, {0, 5}}));
}

}  // namespace
}  // namespace geometry
