/*
 * Checks the growable array of vectors: its element edits, its capacity rule, its behaviour at the
 * size limit and on failed allocations, and its chunk form. Edits that cannot be carried out
 * answer false and leave the contents as they were. Reading is different: once a count has been
 * read the old contents are gone, even if the read then fails.
 */
#include "scene3d/vectorarray.h"

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "scene3d/chunkstream.h"
#include "scene3d/tests/scenetesthelpers.h"

namespace scene3d {
namespace {

using testing::Concat;
using testing::Longs;

std::vector<C3DVector> Elements(const C3DVectorArray& a) {
  // An empty array has a null Data, and null plus a count of 0 still makes a valid empty range.
  return std::vector<C3DVector>(a.Data(), a.Data() + a.GetCount());
}

TEST(VectorArray, GrowsInsertsAndRemoves) {
  C3DVectorArray a;
  EXPECT_EQ(a.GetCount(), 0);
  EXPECT_EQ(a.Data(), nullptr);
  ASSERT_TRUE(a.SetAtGrow(10, {1, 2, 3}));
  EXPECT_EQ(a.GetCount(), 11);
  EXPECT_EQ(a[0], (C3DVector{0, 0, 0}));
  EXPECT_EQ(a[10], (C3DVector{1, 2, 3}));

  C3DVectorArray b;
  ASSERT_TRUE(b.InsertAt(0, {1, 0, 0}));
  ASSERT_TRUE(b.InsertAt(1, {3, 0, 0}));
  // The last argument is the number of copies to insert.
  ASSERT_TRUE(b.InsertAt(1, {2, 0, 0}, 2));
  EXPECT_EQ(Elements(b), (std::vector<C3DVector>{{1, 0, 0}, {2, 0, 0}, {2, 0, 0}, {3, 0, 0}}));
  // Beyond the end the gap is filled with zeros.
  ASSERT_TRUE(b.InsertAt(6, {9, 9, 9}));
  EXPECT_EQ(b.GetCount(), 7);
  EXPECT_EQ(b[4], (C3DVector{0, 0, 0}));
  b.RemoveAt(1, 2);
  EXPECT_EQ(Elements(b),
            (std::vector<C3DVector>{{1, 0, 0}, {3, 0, 0}, {0, 0, 0}, {0, 0, 0}, {9, 9, 9}}));
  // A count that runs past the end is clipped, and a start at the end removes nothing.
  b.RemoveAt(3, 100);
  EXPECT_EQ(b.GetCount(), 3);
  b.RemoveAt(3, 1);
  EXPECT_EQ(b.GetCount(), 3);

  // The source is the array itself, so its three elements must be taken as they were before the
  // tail moves up.
  ASSERT_TRUE(b.InsertArray(1, b));
  EXPECT_EQ(Elements(b), (std::vector<C3DVector>{
                             {1, 0, 0}, {1, 0, 0}, {3, 0, 0}, {0, 0, 0}, {3, 0, 0}, {0, 0, 0}}));
  b.Swap(0, 2);
  EXPECT_EQ(b[0], (C3DVector{3, 0, 0}));
  ASSERT_TRUE(b.SetSize(0));
  EXPECT_EQ(b.Data(), nullptr);
  EXPECT_EQ(b.GetCapacity(), 0);
}

TEST(VectorArray, CapacityFollowsTheGrowByAndShrinksToFit) {
  C3DVectorArray a;
  a.SetGrowBy(16);
  ASSERT_TRUE(a.SetSize(3));
  EXPECT_EQ(a.GetCapacity(), 16);
  ASSERT_TRUE(a.SetSize(20));
  // Capacity grows in steps of the grow-by value, so 20 elements need two steps of 16. A smaller
  // size keeps the storage until FreeExtra trims it, though size 0 frees it at once.
  EXPECT_EQ(a.GetCapacity(), 32);
  ASSERT_TRUE(a.SetSize(5));
  EXPECT_EQ(a.GetCapacity(), 32);
  ASSERT_TRUE(a.FreeExtra());
  EXPECT_EQ(a.GetCapacity(), 5);
}

TEST(VectorArray, TheLimitAndMemoryFailuresChangeNothing) {
  C3DVectorArray a;
  ASSERT_TRUE(a.SetSize(C3DVectorArray::kMaxVectors));
  EXPECT_FALSE(a.SetAtGrow(C3DVectorArray::kMaxVectors, {1, 1, 1}));
  EXPECT_FALSE(a.InsertAt(0, {1, 1, 1}));
  EXPECT_EQ(a.GetCount(), C3DVectorArray::kMaxVectors);
  EXPECT_FALSE(a.SetSize(C3DVectorArray::kMaxVectors + 1));

  C3DVectorArray b;
  ASSERT_TRUE(b.SetAtGrow(0, {4, 5, 6}));
  platform::FailNth(platform::FAULT_POOL_ALLOC, 1);
  EXPECT_FALSE(b.SetAtGrow(5, {1, 1, 1}));
  EXPECT_EQ(Elements(b), (std::vector<C3DVector>{{4, 5, 6}}));
  C3DVectorArray c;
  platform::FailNth(platform::FAULT_POOL_ALLOC, 1);
  EXPECT_FALSE(c.CopyFrom(b));
  EXPECT_EQ(c.GetCount(), 0);
  // The injected failure was used up by the copy before, so the same call now succeeds.
  ASSERT_TRUE(c.CopyFrom(b));
  EXPECT_EQ(Elements(c), Elements(b));
}

TEST(VectorArray, ChunkRoundTrip) {
  C3DVectorArray a;
  ASSERT_TRUE(a.SetAtGrow(1, {1.5f, -2, 3}));
  CMemorySceneStream out;
  C3DChunkStream writer(out);
  ASSERT_TRUE(a.Write(writer));
  // An 8-byte header, a 2-byte count and two vectors of 12 bytes. The length stored in the header
  // is 26, as it leaves out the header itself.
  EXPECT_EQ(out.Bytes().size(), 8u + 2u + 24u);
  EXPECT_EQ(std::vector<uint8_t>(out.Bytes().begin(), out.Bytes().begin() + 10),
            Concat({Longs({4128, 26}), {2, 0}}));

  CMemorySceneStream in(out.Bytes());
  C3DChunkStream reader(in);
  C3DVectorArray back;
  ASSERT_TRUE(back.Read(reader));
  EXPECT_EQ(Elements(back), Elements(a));

  CMemorySceneStream empty(Concat({Longs({4128, 2}), {0, 0}}));
  C3DChunkStream emptyReader(empty);
  // A count of 0 is valid and replaces the two elements read before.
  ASSERT_TRUE(back.Read(emptyReader));
  EXPECT_EQ(back.GetCount(), 0);
}

TEST(VectorArray, BadCountsAndShortDataEmptyTheArray) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    bool keepsOld;
  };
  const std::vector<uint8_t> header = Longs({4128, 0});
  const Case cases[] = {
      // Above 5461 vectors the 16-bit byte size would wrap.
      {"count above the limit", Concat({header, {0x56, 0x15}, std::vector<uint8_t>(12, 0)}), false},
      {"count of 65535", Concat({header, {0xFF, 0xFF}}), false},
      {"data cut short", Concat({header, {3, 0}, std::vector<uint8_t>(35, 0)}), false},
      {"header cut short", Longs({4128}), true},
      {"count missing", header, true},
  };
  for (const Case& c : cases) {
    C3DVectorArray a;
    ASSERT_TRUE(a.SetAtGrow(0, {7, 7, 7}));
    CMemorySceneStream in(c.bytes);
    C3DChunkStream reader(in);
    EXPECT_FALSE(a.Read(reader)) << c.what;
    // The old element survives only where the data ended before a count could be read.
    EXPECT_EQ(a.GetCount(), c.keepsOld ? 1 : 0) << c.what;
  }
}

}  // namespace
}  // namespace scene3d
