/*
 * Exercises a store that hands out 83-byte records from global memory blocks and links them into
 * circular chains. A record address holds the block's handle in its high word and the byte offset
 * in its low word, and the tests take it apart to see where a record lies. Freeing a record also
 * frees what it owns according to its kind, such as chain members, point blocks, run tables or a
 * GDI object. A GlobalSize of 0 is how the tests tell that a block is gone.
 */
#include "document/recordstore.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/platform.h"

namespace document {
namespace {

// Ties a store to a scope, so that it is destroyed even when an ASSERT leaves the test early. A
// failed creation leaves h at 0, which the destructor skips.
struct StoreGuard {
  HLOCAL h;
  explicit StoreGuard(uint16_t expected) : h(CreateRecordStore(GMEM_MOVEABLE, expected)) {}
  ~StoreGuard() {
    if (h) DestroyRecordStore(h);
  }
};

TEST(RecordStore, RecordsPerBlockFollowTheExpectedCount) {
  const struct {
    uint16_t expected, perBlock;
  } cases[] = {{0, 24}, {48, 24}, {100, 34}, {1000, 48}, {60000, 48}, {10, 10}};
  // An expected count of 0 gives 24 records per block, and large counts stop at 48: 1000 and 60000
  // give the same size.
  for (auto c : cases) {
    StoreGuard s(c.expected);
    ASSERT_NE(s.h, 0);
    EXPECT_EQ(RecordsPerBlock(s.h), c.perBlock) << c.expected;
    // Each block is its 8-byte header and perBlock records of 83 bytes.
    const RecordAddress first = NewStoreRecord(s.h);
    ASSERT_NE(first, 0u);
    EXPECT_EQ(GlobalSize(HGLOBAL(first >> 16)), 8u + c.perBlock * 83u) << c.expected;
    FreeStoreRecord(first, s.h);
  }
}

TEST(RecordStore, BlocksAreSizedForTheirRecordsAndFreedWhenEmpty) {
  StoreGuard s(0);
  RecordAddress first = NewStoreRecord(s.h);
  ASSERT_NE(first, 0u);
  HGLOBAL block = HGLOBAL(first >> 16);
  EXPECT_EQ(GlobalSize(block), 8u + 24u * 83u);
  // The first record begins right behind the 8-byte block header.
  EXPECT_EQ(first & 0xFFFF, 8u);
  std::vector<RecordAddress> all{first};
  for (int i = 1; i < 24; ++i) all.push_back(NewStoreRecord(s.h));
  EXPECT_EQ(all.back() >> 16, block);
  RecordAddress next = NewStoreRecord(s.h);  // the 25th starts a new block
  EXPECT_NE(next >> 16, block);
  // Only the first block is emptied here. The 25th record keeps the second block in use, so each
  // block is released on its own.
  for (RecordAddress r : all) FreeStoreRecord(r, s.h);
  EXPECT_EQ(GlobalSize(block), 0u);  // every slot free: the block is gone
  FreeStoreRecord(next, s.h);
}

TEST(RecordStore, FreedSlotsAreReusedBeforeNewOnes) {
  StoreGuard s(0);
  RecordAddress a = NewStoreRecord(s.h);
  RecordAddress b = NewStoreRecord(s.h);
  // Leaves a nonzero byte in the slot, so that the 0 read after its reuse proves the clearing.
  SetRecordByte(a, REC_KIND, 3);
  FreeStoreRecord(a, s.h);
  RecordAddress c = NewStoreRecord(s.h);
  EXPECT_EQ(c, a);
  EXPECT_EQ(GetRecordKind(c), 0);  // zeroed
  FreeStoreRecord(b, s.h);
  FreeStoreRecord(c, s.h);
}

TEST(RecordStore, ChainsAreCircular) {
  StoreGuard s(0);
  RecordChain chain;
  RecordAddress a = NewStoreRecord(s.h);
  LinkStoreRecord(chain, a);
  // A lone record is its own next and previous. Later records are linked in at the end, just
  // before the head, so with a, b and c the next of c is a and the previous of a is c.
  EXPECT_EQ(NextRecord(a), a);
  EXPECT_EQ(PrevRecord(a), a);
  RecordAddress b = NewStoreRecord(s.h), c = NewStoreRecord(s.h);
  LinkStoreRecord(chain, b);
  LinkStoreRecord(chain, c);
  EXPECT_EQ(chain.count, 3);
  EXPECT_EQ(NextRecord(c), a);
  EXPECT_EQ(PrevRecord(a), c);
  // The walk goes on while the callback returns nonzero and gives the record where it returned 0.
  // An address of 0 matches no record, so the second walk makes the full round and answers 0.
  auto stopAtC = [](RecordAddress r, void* arg) -> int16_t {
    return r != *static_cast<RecordAddress*>(arg);
  };
  EXPECT_EQ(ForEachInChain(stopAtC, a, &c), c);
  RecordAddress none = 0;
  EXPECT_EQ(ForEachInChain(stopAtC, a, &none), 0u);
  // Unlinking the head moves the head on to the next record. It does not free the record, which is
  // why all three are freed separately at the end.
  UnlinkRecord(a, chain);
  EXPECT_EQ(chain.head, b);
  UnlinkRecord(b, chain);
  UnlinkRecord(c, chain);
  EXPECT_EQ(chain.count, 0);
  EXPECT_EQ(chain.head, 0u);
  for (RecordAddress r : {a, b, c}) FreeStoreRecord(r, s.h);
}

TEST(RecordStore, MakersFillTheirFields) {
  StoreGuard s(0);
  // A two-point line stores its extent and not its second point: 15 - 10 = 5 and 18 - 20 = -2.
  Point16 two[] = {{10, 20}, {15, 18}};
  RecordAddress line = AddPointsRecord(s.h, 1, two, 2);
  EXPECT_EQ(GetRecordKind(line), 6);
  EXPECT_EQ(GetRecordWord(line, 34), 5);
  EXPECT_EQ(GetRecordWord(line, 36), -2);
  EXPECT_EQ(AddPointsRecord(s.h, 1, two, 1), 0u);
  EXPECT_EQ(AddPointsRecord(s.h, 1, two, 0), 0u);
  EXPECT_EQ(AddPointsRecord(s.h, 1, nullptr, 0), 0u);
  {
    // A new store makes a lost slot visible: had the refused call kept one, the first record would
    // begin at 8 + 83 = 91 and not at 8.
    StoreGuard fresh(0);
    EXPECT_EQ(AddPointsRecord(fresh.h, 1, two, 1), 0u);
    const RecordAddress first = NewStoreRecord(fresh.h);
    EXPECT_EQ(first & 0xFFFF, 8u) << "the refused record took no slot";
    FreeStoreRecord(first, fresh.h);
  }
  Point16 three[] = {{0, 0}, {10, 0}, {10, 10}};
  RecordAddress poly = AddPointsRecord(s.h, 1, three, 3);
  EXPECT_EQ(GetRecordWord(poly, 41), 3);
  // With three points the record holds just the handle of a separate block and the count. The
  // block takes 3 points of 4 bytes, 12 in all.
  HGLOBAL pts = HGLOBAL(GetRecordWord(poly, 39));
  EXPECT_EQ(GlobalSize(pts), 12u);
  RecordAddress rect = AddRectRecord(s.h, 3, Rect16{5, 5, 5, 9}, 7);
  EXPECT_EQ(GetRecordWord(rect, 43), 1);  // right = left still has a width of 1
  EXPECT_EQ(GetRecordWord(rect, 45), 4);
  RecordAddress text = AddTextRecord(s.h, 5, Point16{1, 2}, "Hello", 5, 0x3, 0, 0, 0, 0);
  EXPECT_EQ(GetRecordWord(text, 37), 5);
  EXPECT_EQ(GetRecordByte(text, REC_FLAGS), 3);
  // Once the group is made from this chain it owns the line and the polygon, so neither may be
  // freed on its own afterwards.
  RecordChain members;
  LinkStoreRecord(members, line);
  LinkStoreRecord(members, poly);
  RecordAddress group = AddChainRecord(s.h, 2, members, 0);
  FreeStoreRecord(group, s.h);  // frees its members and their point block
  EXPECT_EQ(GlobalSize(pts), 0u);
  FreeStoreRecord(rect, s.h);
  FreeStoreRecord(text, s.h);
}

// A global block holding the bytes.
HGLOBAL BlockWith(const std::vector<uint8_t>& bytes) {
  // The block is returned unlocked and belongs to the caller until a record takes over its handle.
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, DWORD(bytes.size()));
  std::memcpy(GlobalLock(h), bytes.data(), bytes.size());
  GlobalUnlock(h);
  return h;
}

TEST(RecordStore, RunTablesAreFreedWithTheirLinesAndTheElementsTheyList) {
  // Kind 25 and 29 (with its path's points), and a table that claims more lines than it
  // holds.
  const struct {
    uint8_t kind;
    uint16_t claimed;
  } cases[] = {{25, 2}, {29, 2}, {25, 9}};
  for (auto c : cases) {
    SCOPED_TRACE(int(c.kind) * 100 + c.claimed);
    StoreGuard s(0);
    const RecordAddress listed = AddTextRecord(s.h, 5, Point16{1, 2}, "Hi", 2, 0, 0, 0, 0, 0);
    ASSERT_NE(listed, 0u);
    const HGLOBAL listedText = HGLOBAL(uint16_t(GetRecordWord(listed, REC_SPECIFIC)));
    // Freeing has to follow a chain of handles: from the record to its run table, to the data of
    // each line, to the element table named there, to the listed text record and at last to that
    // record's text block. A 4-byte record address opens the table's single 6-byte entry.
    std::vector<uint8_t> entries(6, 0);
    std::memcpy(entries.data(), &listed, 4);
    entries[4] = 1;
    const HGLOBAL elementTable = BlockWith(entries);
    const uint16_t elementHandle = uint16_t(uintptr_t(elementTable));
    // The last two bytes of the run data are the element table's handle, low byte first.
    const HGLOBAL first = BlockWith(
        {kRunDataElements, 4, 0, 1, 0, uint8_t(elementHandle), uint8_t(elementHandle >> 8)});
    const HGLOBAL second = BlockWith({4, 0, 0});
    // The table has room for exactly two entries. Where the count claims 9, the walk must be
    // bounded by the size of the block, or it would take handles from beyond its end.
    std::vector<uint8_t> table(RUNTABLE_HEADER + 2 * RUNTABLE_ENTRY, 0);
    std::memcpy(table.data() + RUNTABLE_COUNT, &c.claimed, 2);
    for (int i = 0; i < 2; ++i) {
      const uint16_t handle = uint16_t(uintptr_t(i == 0 ? first : second));
      std::memcpy(table.data() + RUNTABLE_HEADER + RUNTABLE_ENTRY * i + RUNENTRY_DATA, &handle, 2);
    }
    const HGLOBAL tableBlock = BlockWith(table);
    const HGLOBAL points = BlockWith(std::vector<uint8_t>(16, 0));
    const RecordAddress r = NewStoreRecord(s.h);
    SetRecordByte(r, REC_KIND, c.kind);
    SetRecordWord(r, REC_SPECIFIC, int16_t(uintptr_t(tableBlock)));
    // Only kind 29 is given the points block and has to free it. For kind 25 the block stays the
    // test's own and is released at the end.
    if (c.kind == 29) SetRecordWord(r, 44, int16_t(uintptr_t(points)));
    FreeStoreRecord(r, s.h);
    for (HGLOBAL h : {tableBlock, first, second, elementTable, listedText})
      EXPECT_EQ(GlobalSize(h), 0u);
    if (c.kind == 29) {
      EXPECT_EQ(GlobalSize(points), 0u);
    } else {
      GlobalFree(points);
    }
  }
}

TEST(RecordStore, FailedAllocationsLeaveNothing) {
  StoreGuard s(0);
  Point16 three[] = {{0, 0}, {10, 0}, {10, 10}};
  // With three points the first global allocation is the point block and the second, as the store
  // is still empty, the block for the record. When the second fails, the point block already made
  // has to be released again.
  platform::FailNth(platform::FAULT_GLOBAL_ALLOC, 1);
  EXPECT_EQ(AddPointsRecord(s.h, 1, three, 3), 0u);
  platform::FailNth(platform::FAULT_GLOBAL_ALLOC, 2);  // the record's block fails
  EXPECT_EQ(AddPointsRecord(s.h, 1, three, 3), 0u);
  platform::FailNth(platform::FAULT_LOCAL_ALLOC, 1);
  EXPECT_EQ(CreateRecordStore(GMEM_MOVEABLE, 0), 0);
}

TEST(RecordStore, UnreadableAddressesAreHarmless) {
  // The offset 8 would suit a first record, but no block was allocated under the handle 0x7777.
  // Reads then give 0, the bounds come back inverted with left 32767 and right -32767, and a write
  // reports false.
  RecordAddress bogus = 0x77770008;
  EXPECT_EQ(NextRecord(bogus), 0u);
  Rect16 r = GetRecordBounds(bogus);
  EXPECT_EQ(r.left, 0x7FFF);
  EXPECT_EQ(r.right, int16_t(0x8001));
  EXPECT_FALSE(SetRecordWord(bogus, 2, 1));
}

TEST(RecordStore, CountRecordCharsStepsOverTwoByteCharacters) {
  EXPECT_EQ(CountRecordChars("abc", 10), 3);
  EXPECT_EQ(CountRecordChars("abcdef", 4), 4);
  // In code page 932 the byte 0x82 leads a two-byte character, so the four bytes count as a, one
  // double-byte character and b. The literal is split because the b would otherwise be taken as
  // part of the hex escape.
  platform::SetAnsiCodePageForTests(932);
  EXPECT_EQ(CountRecordChars("a\x82\xA0"
                             "b",
                             4),
            3);
  // The code page outlasts the test and has to be put back for the ones that follow.
  platform::SetAnsiCodePageForTests(1252);
}

}  // namespace
}  // namespace document

namespace document {
namespace {

TEST(RecordStore, GdiObjectRecordsDeleteTheirObject) {
  StoreGuard s(0);
  RecordAddress r = NewStoreRecord(s.h);
  // A record of kind 22 owns the GDI object whose handle it holds, so the test must not delete the
  // pen itself.
  SetRecordByte(r, REC_KIND, 22);
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
  ASSERT_NE(pen, 0);
  SetRecordWord(r, REC_SPECIFIC, int16_t(pen));
  FreeStoreRecord(r, s.h);
  LOGPEN lp;
  EXPECT_EQ(GetObject(pen, sizeof lp, &lp), 0);  // deleted
}

TEST(RecordStore, LPtoDPNoOriginIgnoresAndKeepsTheOrigins) {
  HDC dc = CreateCompatibleDC(0);
  ASSERT_NE(dc, 0);
  // The extents scale by 20 / 10 = 2, so (3, 4) becomes (6, 8). With the origins applied x would
  // be (3 - 5) * 2 + 100 = 96.
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowExt(dc, 10, 10);
  SetViewportExt(dc, 20, 20);
  SetWindowOrg(dc, 5, 5);
  SetViewportOrg(dc, 100, 100);
  POINT p{3, 4};
  ASSERT_TRUE(LPtoDPNoOrigin(dc, &p, 1));
  EXPECT_EQ(p.x, 6);
  EXPECT_EQ(p.y, 8);
  EXPECT_EQ(LOWORD(GetWindowOrg(dc)), 5);
  EXPECT_EQ(LOWORD(GetViewportOrg(dc)), 100);
  DeleteDC(dc);
}

}  // namespace
}  // namespace document
