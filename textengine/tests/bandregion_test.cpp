/*
 * Checks band regions, which hold horizontal spans on rows of a fixed height, by building small
 * regions, running an operation and comparing bands, extent, capacity and result code. Failure
 * paths arm the platform's fault injection for the nth pool allocation and clear it before later
 * steps that must allocate. Comparing the engine's block count before and after shows that a
 * refused creation or read leaves nothing allocated. Bands are given by left and right edges,
 * while the rectangles passed in are left, top, width and height.
 */
#include "textengine/bandregion.h"

#include <vector>

#include "foundation/byteorder.h"
#include "platform/platform.h"
#include "textengine/tests/enginefixture.h"
#include "textengine/tests/regionfixture.h"

namespace textengine {
namespace {

using test::AbsBand;
using test::BandsOf;
using test::MakeRect;
using test::MakeRegion;
using test::RegionPtr;
using test::TextEngineTest;
constexpr int32_t B = kTextBandHeight;

TEST(BandGridTest, SnapsAndRoundsOnBothSidesOfZero) {
  struct Case {
    int64_t v;
    int64_t down, up, round;
  };
  // The grid step here is 1053. Down goes towards minus infinity, so -600 gives -1053, and up
  // gives 0. The halfway point is 526: 526 rounds up to 1053 and 525 down to 0.
  const Case cases[] = {
      {0, 0, 0, 0},
      {1053, 1053, 1053, 1053},
      {600, 0, 1053, 1053},
      {500, 0, 1053, 0},
      {-600, -1053, 0, -1053},
      {-500, -1053, 0, 0},
      {526, 0, 1053, 1053},
      {525, 0, 1053, 0},
      {-2106, -2106, -2106, -2106},
      {2200, 2106, 3159, 2106},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SnapToBandGrid(c.v, B, -1), c.down) << c.v;
    EXPECT_EQ(SnapToBandGrid(c.v, B, +1), c.up) << c.v;
    EXPECT_EQ(RoundToBandGrid(c.v, B), c.round) << c.v;
  }
}

TEST_F(TextEngineTest, RegionsAreCreatedEmptyWithRoomForSixtyFourBands) {
  RegionPtr region(CreateBandRegion(B));
  ASSERT_NE(region, nullptr);
  EXPECT_EQ(region->reserved, 0x7FFFFFFF);
  EXPECT_EQ(region->capacity, 64);
  EXPECT_EQ(region->count, 0);
  EXPECT_EQ(region->bandHeight, B);
  EXPECT_EQ(CreateBandRegion(0), nullptr);
  EXPECT_EQ(CreateBandRegion(-5), nullptr);
  // The first and then the second pool allocation of a creation is made to fail; an unchanged
  // block count in the second round shows that what the first one gave was returned.
  for (int n = 1; n <= 2; ++n) {
    const uint32_t blocks = EngineBlockCount();
    platform::FailNth(platform::FAULT_POOL_ALLOC, n);
    EXPECT_EQ(CreateBandRegion(B), nullptr) << n;
    platform::ClearFaults();
    EXPECT_EQ(EngineBlockCount(), blocks) << n;
  }
}

TEST_F(TextEngineTest, RectanglesGiveOneBandPerRowTheyTouch) {
  RegionPtr region(CreateBandRegion(B));
  EXPECT_EQ(SetRectBandRegion(region.get(), {0, 0, 500, 2 * B}), 0);
  EXPECT_EQ(BandsOf(region.get()), (std::vector<AbsBand>{{0, 500, 0}, {0, 500, B}}));
  EXPECT_EQ(region->extent, (EngineRect{0, 0, 500, 2 * B}));
  // A height of 1 still takes a whole row, and left 10 with width 500 ends at 510.
  EXPECT_EQ(SetRectBandRegion(region.get(), {10, 0, 500, 1}), 0);
  EXPECT_EQ(BandsOf(region.get()), (std::vector<AbsBand>{{10, 510, 0}}));
  // Off the grid the rows it touches are taken.
  EXPECT_EQ(SetRectBandRegion(region.get(), {0, -600, 100, 1200}), 0);
  // The top of -600 snaps down to -B and the bottom, -600 + 1200 = 600, up to B, which makes two
  // rows.
  EXPECT_EQ(BandsOf(region.get()), (std::vector<AbsBand>{{0, 100, -B}, {0, 100, 0}}));
  // An empty rectangle is answered with -3 and also clears the bands set before, unlike a failed
  // set operation, which keeps its result region.
  EXPECT_EQ(SetRectBandRegion(region.get(), {0, 0, 500, 0}), -3);
  EXPECT_EQ(region->count, 0);
  EXPECT_EQ(SetRectBandRegion(region.get(), {0, 0, 0, 100}), -3);
  EXPECT_EQ(SetRectBandRegion(nullptr, {0, 0, 10, 10}), -6);
  // 65535 rows fit the count; one more does not.
  EXPECT_EQ(SetRectBandRegion(region.get(), {0, 0, 10, 65535 * B}), 0);
  EXPECT_EQ(region->count, 65535);
  // Steps of 64 would give 65536, more than a 16-bit field can hold, so the capacity stops at
  // 65535.
  EXPECT_EQ(region->capacity, 65535);
  EXPECT_EQ(SetRectBandRegion(region.get(), {0, 0, 10, 65536 * B}), -3);
  EXPECT_EQ(region->count, 0);
  // Snapping the bottom up past 2^31 is refused, not wrapped.
  EXPECT_EQ(SetRectBandRegion(region.get(), {0, INT32_MAX - 10, 10, 5}), -7);
}

TEST_F(TextEngineTest, CapacityGrowsSixtyFourAtATime) {
  RegionPtr region(CreateBandRegion(B));
  for (int i = 0; i < 65; ++i) ASSERT_EQ(AddBand(region.get(), 0, 10, int64_t(i) * B), 0);
  EXPECT_EQ(region->capacity, 128);
  RegionPtr rect(CreateBandRegion(B));
  EXPECT_EQ(SetRectBandRegion(rect.get(), {0, 0, 10, 64 * B}), 0);
  EXPECT_EQ(rect->capacity, 64);
  EXPECT_EQ(SetRectBandRegion(rect.get(), {0, 0, 10, 65 * B}), 0);
  EXPECT_EQ(rect->capacity, 128);
  // A full array that cannot grow refuses the band and keeps what it has.
  platform::FailNth(platform::FAULT_POOL_ALLOC, 1);
  // The armed fault does not fire here: bands 66 to 128 fit the room of 128, so none of these 63
  // calls may allocate.
  for (int i = 65; i < 128; ++i) ASSERT_EQ(AddBand(region.get(), 0, 10, int64_t(i) * B), 0);
  platform::ClearFaults();
  platform::FailNth(platform::FAULT_POOL_ALLOC, 1);
  EXPECT_EQ(AddBand(region.get(), 0, 10, 128 * B), -3);
  platform::ClearFaults();
  EXPECT_EQ(region->count, 128);
}

TEST_F(TextEngineTest, AddBandKeepsOrderAndExtentAndLeavesEmptySpansOut) {
  // Given out of order on purpose; bands sort by row first, then by left edge.
  RegionPtr region = MakeRegion({{50, 60, B}, {0, 10, 0}, {20, 30, B}, {5, 8, B}});
  EXPECT_EQ(BandsOf(region.get()),
            (std::vector<AbsBand>{{0, 10, 0}, {5, 8, B}, {20, 30, B}, {50, 60, B}}));
  EXPECT_EQ(region->extent, (EngineRect{0, 0, 60, 2 * B}));
  EXPECT_EQ(AddBand(region.get(), 40, 40, 0), 0);
  EXPECT_EQ(region->count, 4);
  // Absolute coordinates keep to 32 bits, and so does the extent.
  EXPECT_EQ(AddBand(region.get(), 0, 10, INT32_MAX - 5), -7);
  // From INT32_MIN to 0 the width is 2^31, one more than an int32_t holds.
  EXPECT_EQ(AddBand(region.get(), INT32_MIN, 0, 0), -7);
  EXPECT_EQ(region->count, 4);
  RecomputeBandExtent(region.get());
  EXPECT_EQ(region->extent, (EngineRect{0, 0, 60, 2 * B}));
}

TEST_F(TextEngineTest, OffsetsRoundTheVerticalMoveToTheGrid) {
  struct Case {
    int64_t dy, moved;
  };
  // The horizontal move of 7 is taken as it is, while 600 rounds to B and 500 to 0, as in the grid
  // test.
  for (const Case c : {Case{600, B}, Case{500, 0}, Case{-600, -B}, Case{2 * B, 2 * B}}) {
    RegionPtr region = MakeRect(0, 0, 100, B);
    EXPECT_EQ(OffsetBandRegion(region.get(), 7, c.dy), 0);
    EXPECT_EQ(BandsOf(region.get()), (std::vector<AbsBand>{{7, 107, c.moved}})) << c.dy;
    EXPECT_EQ(region->bounds, (EngineRect{7, int32_t(c.moved), 100, B}));
    EXPECT_EQ(region->extent.top, c.moved);
  }
  RegionPtr region = MakeRect(0, 0, 100, B);
  // The right edge, 100 + INT32_MAX, would not fit, and the region must stay where it was.
  EXPECT_EQ(OffsetBandRegion(region.get(), INT32_MAX, 0), -7);
  EXPECT_EQ(BandsOf(region.get()), (std::vector<AbsBand>{{0, 100, 0}}));
  EXPECT_EQ(OffsetBandRegion(nullptr, 1, 1), -7);
}

TEST_F(TextEngineTest, UnionMergesOverlappingAndTouchingSpans) {
  // In row 0 the spans 0 to 100 and 100 to 200 touch and join; in row B the gap from 50 to 60
  // keeps two spans apart; row 2B exists only in b.
  RegionPtr a = MakeRegion({{0, 100, 0}, {300, 400, 0}, {0, 50, B}});
  RegionPtr b = MakeRegion({{100, 200, 0}, {500, 600, 0}, {60, 70, B}, {0, 10, 2 * B}});
  RegionPtr result(CreateBandRegion(B));
  ASSERT_EQ(UnionBandRegions(a.get(), b.get(), result.get()), 0);
  EXPECT_EQ(
      BandsOf(result.get()),
      (std::vector<AbsBand>{
          {0, 200, 0}, {300, 400, 0}, {500, 600, 0}, {0, 50, B}, {60, 70, B}, {0, 10, 2 * B}}));
  // Spans of a row that chain (each overlapping the next) become one.
  RegionPtr c = MakeRegion({{0, 100, 0}, {150, 250, 0}});
  RegionPtr d = MakeRegion({{90, 160, 0}, {240, 300, 0}});
  // 0-100, 90-160, 150-250 and 240-300 overlap in turn. The result is also the first operand, so
  // the operation must not overwrite bands it has still to read.
  ASSERT_EQ(UnionBandRegions(c.get(), d.get(), c.get()), 0);
  EXPECT_EQ(BandsOf(c.get()), (std::vector<AbsBand>{{0, 300, 0}}));
}

TEST_F(TextEngineTest, IntersectionKeepsOnlyTrueOverlaps) {
  RegionPtr a = MakeRegion({{0, 100, 0}, {0, 100, B}, {200, 300, B}});
  RegionPtr b = MakeRegion({{100, 200, 0}, {50, 250, B}});
  RegionPtr result(CreateBandRegion(B));
  ASSERT_EQ(IntersectBandRegions(a.get(), b.get(), result.get()), 0);
  // The touching spans of row 0 give nothing.
  EXPECT_EQ(BandsOf(result.get()), (std::vector<AbsBand>{{50, 100, B}, {200, 250, B}}));
  // Extents that only touch: an empty result.
  RegionPtr left = MakeRect(0, 0, 100, B), right = MakeRect(100, 0, 100, B);
  ASSERT_EQ(IntersectBandRegions(left.get(), right.get(), result.get()), 0);
  EXPECT_EQ(result->count, 0);
}

TEST_F(TextEngineTest, DifferenceCutsSpansApart) {
  RegionPtr a = MakeRect(0, 0, 1000, 2 * B);
  // A cut inside the span leaves two pieces, and one that covers row B whole leaves nothing of it.
  RegionPtr middle = MakeRegion({{400, 600, 0}, {0, 1000, B}});
  RegionPtr result(CreateBandRegion(B));
  ASSERT_EQ(SubtractBandRegions(a.get(), middle.get(), result.get()), 0);
  EXPECT_EQ(BandsOf(result.get()), (std::vector<AbsBand>{{0, 400, 0}, {600, 1000, 0}}));
  // The cuts at both ends reach past the span: 0 to 1000 loses 0 to 100, 200 to 300 and 900 to
  // 1000. Row B has no cut and stays whole.
  RegionPtr several = MakeRegion({{-50, 100, 0}, {200, 300, 0}, {900, 1200, 0}});
  ASSERT_EQ(SubtractBandRegions(a.get(), several.get(), a.get()), 0);
  EXPECT_EQ(BandsOf(a.get()), (std::vector<AbsBand>{{100, 200, 0}, {300, 900, 0}, {0, 1000, B}}));
}

TEST_F(TextEngineTest, SetOperationsRefuseMixedBandHeightsAndLeaveTheResultOnFailure) {
  RegionPtr a = MakeRect(0, 0, 100, B);
  RegionPtr other = MakeRect(0, 0, 100, 1000, 1000);
  // The result starts with a band of its own, 5 to 15, so that a change made by a failed call
  // shows.
  RegionPtr result = MakeRect(5, 0, 10, B);
  using Op = int16_t (*)(const BandRegion*, const BandRegion*, BandRegion*);
  for (Op op : {Op(&UnionBandRegions), Op(&IntersectBandRegions), Op(&SubtractBandRegions)}) {
    EXPECT_EQ(op(a.get(), other.get(), result.get()), -7);
    EXPECT_EQ(op(a.get(), nullptr, result.get()), -7);
    EXPECT_EQ(BandsOf(result.get()), (std::vector<AbsBand>{{5, 15, 0}}));
    platform::FailNth(platform::FAULT_POOL_ALLOC, 1);
    EXPECT_EQ(op(a.get(), a.get(), result.get()), -3);
    platform::ClearFaults();
    EXPECT_EQ(BandsOf(result.get()), (std::vector<AbsBand>{{5, 15, 0}}));
  }
  // Two regions whose union needs more than 65535 bands.
  RegionPtr even(CreateBandRegion(B)), odd(CreateBandRegion(B));
  // The spans 0 to 10 and 20 to 30 do not touch, so 40000 rows with two bands each would need
  // 80000.
  ASSERT_EQ(SetRectBandRegion(even.get(), {0, 0, 10, 40000 * B}), 0);
  ASSERT_EQ(SetRectBandRegion(odd.get(), {20, 0, 10, 40000 * B}), 0);
  EXPECT_EQ(UnionBandRegions(even.get(), odd.get(), result.get()), -3);
  EXPECT_EQ(BandsOf(result.get()), (std::vector<AbsBand>{{5, 15, 0}}));
}

TEST_F(TextEngineTest, RegionsRoundTripThroughTheirStoredRecord) {
  RegionPtr region = MakeRegion({{0, 100, 0}, {300, 400, 0}, {-20, 50, B}});
  ASSERT_EQ(OffsetBandRegion(region.get(), 5, B), 0);
  CMemoryNodeStream out;
  NodeStream writer = out.Writer();
  ASSERT_EQ(WriteBandRegion(writer, region.get()), 0);
  // All 64 places of the capacity are written, though only 3 bands are in use.
  ASSERT_EQ(out.Bytes().size(), kRegionRecordSize + 64u * kBandRecordSize);
  EXPECT_EQ(foundation::Be32(out.Bytes().data()), 0x7FFFFFFFu);
  EXPECT_EQ(foundation::Be16(out.Bytes().data() + 50), 64);  // the capacity
  EXPECT_EQ(foundation::Be32(out.Bytes().data() + 52), 0u);  // no address
  CMemoryNodeStream in(out.Bytes().data(), out.Bytes().size());
  NodeStream reader = in.Reader();
  int16_t error = 1;
  RegionPtr back(ReadBandRegion(reader, &error));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(BandsOf(back.get()), BandsOf(region.get()));
  EXPECT_EQ(back->extent, region->extent);
  EXPECT_EQ(back->bounds, region->bounds);
  EXPECT_EQ(back->capacity, 64);
  EXPECT_EQ(in.Position(), out.Bytes().size());
}

// A stored record with the given count, capacity and band height and n band records.
std::vector<uint8_t> StoredRegion(uint16_t count, uint16_t capacity, int32_t bandHeight,
                                  const std::vector<Band>& bands, uint32_t records) {
  // records is separate from capacity, so a case can claim 64 and hold 63. Fields not set here are
  // 0, as the vector starts zeroed.
  std::vector<uint8_t> bytes(kRegionRecordSize + size_t(records) * kBandRecordSize);
  foundation::PutBe32(bytes.data() + 44, uint32_t(bandHeight));
  foundation::PutBe16(bytes.data() + 48, count);
  foundation::PutBe16(bytes.data() + 50, capacity);
  for (size_t i = 0; i < bands.size() && i < records; ++i) {
    uint8_t* at = bytes.data() + kRegionRecordSize + i * kBandRecordSize;
    foundation::PutBe32(at, uint32_t(bands[i].left));
    foundation::PutBe32(at + 4, uint32_t(bands[i].right));
    foundation::PutBe32(at + 8, uint32_t(bands[i].y));
  }
  return bytes;
}

TEST_F(TextEngineTest, DamagedRegionRecordsAreRefused) {
  const std::vector<Band> two = {{0, 10, 0}, {0, 10, B}};
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  // In the extent case the spans INT32_MIN to 0 and 0 to INT32_MAX are together 2^32 - 1 wide, too
  // much for 32 bits.
  const Case cases[] = {
      {"count above capacity", StoredRegion(3, 2, B, two, 3)},
      {"records missing", StoredRegion(2, 64, B, two, 63)},
      {"band height 0", StoredRegion(2, 2, 0, two, 2)},
      {"negative band height", StoredRegion(2, 2, -B, two, 2)},
      {"out of order", StoredRegion(2, 2, B, {{0, 10, B}, {0, 10, 0}}, 2)},
      {"empty span", StoredRegion(2, 2, B, {{10, 10, 0}, {0, 10, B}}, 2)},
      {"past 2^31", StoredRegion(1, 1, B, {{0, 10, INT32_MAX - 5}}, 1)},
      {"extent past 2^31", StoredRegion(2, 2, B, {{INT32_MIN, 0, 0}, {0, INT32_MAX, 0}}, 2)},
      {"short header", std::vector<uint8_t>(55)},
  };
  for (const Case& c : cases) {
    CMemoryNodeStream in(c.bytes.data(), c.bytes.size());
    NodeStream reader = in.Reader();
    int16_t error = 0;
    const uint32_t blocks = EngineBlockCount();
    EXPECT_EQ(ReadBandRegion(reader, &error), nullptr) << c.what;
    EXPECT_EQ(error, -2) << c.what;
    EXPECT_EQ(EngineBlockCount(), blocks) << c.what;
  }
}

TEST_F(TextEngineTest, StoredCapacityIsCutToCountPlusAHundred) {
  const std::vector<uint8_t> bytes = StoredRegion(2, 60000, B, {{0, 10, 0}, {0, 10, B}}, 60000);
  CMemoryNodeStream in(bytes.data(), bytes.size());
  NodeStream reader = in.Reader();
  RegionPtr region(ReadBandRegion(reader));
  ASSERT_NE(region, nullptr);
  EXPECT_EQ(region->capacity, 102);
  EXPECT_EQ(region->count, 2);
  EXPECT_EQ(in.Position(), bytes.size());  // the surplus records are passed over
  // StoredRegion leaves the stored extent at 0, so this value must have been worked out from the
  // bands.
  EXPECT_EQ(region->extent, (EngineRect{0, 0, 10, 2 * B}));

  // A source that cannot tell what it holds is read until it runs short.
  NodeStream blind = reader;
  CMemoryNodeStream again(bytes.data(), bytes.size() - 1);
  blind = again.Reader();
  // Without remaining the shortage cannot be seen in advance; the one missing byte belongs to the
  // last surplus record and still gives -2.
  blind.remaining = nullptr;
  int16_t error = 0;
  EXPECT_EQ(ReadBandRegion(blind, &error), nullptr);
  EXPECT_EQ(error, -2);
}

}  // namespace
}  // namespace textengine
