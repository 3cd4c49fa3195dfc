/*
 * Checks how scene polygons are kept in pool blocks, given their colours, ordered in a list and
 * handed out to a callback as integer paths. Most list tests share a fixture whose output list
 * calls Record, which copies what it receives into a HandedOut for later comparison. Memory
 * failures are provoked by arming a fault just before the call under test and clearing it straight
 * afterwards, so the setup around it allocates normally. Where the fault is armed therefore
 * decides which allocation fails.
 */
#include "scene3d/polygonlist.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/platform.h"
#include "scene3d/renderstate.h"
#include "scene3d/tests/scenetesthelpers.h"

namespace scene3d {
namespace {

using testing::CTestNode;
using testing::CTestSurface;
using testing::MakeFlatCamera;

TEST(PolygonPool, BlocksAreCutToSizeAndNeverReused) {
  C3DPolygonPool pool;
  EXPECT_EQ(pool.PoolAlloc(0), nullptr);
  EXPECT_EQ(pool.BlockCount(), 0u);

  // The 8 bytes open block 0. The 32767 bytes don't fit in what is left of it, so they open block
  // 1 and fill it.
  void* small = pool.PoolAlloc(8);
  void* whole = pool.PoolAlloc(32767);
  ASSERT_NE(small, nullptr);
  ASSERT_NE(whole, nullptr);
  EXPECT_EQ(pool.BlockOf(small), 0);
  EXPECT_EQ(pool.BlockOf(whole), 1);
  EXPECT_EQ(pool.BlockUsed(1), 32767u);

  // A request larger than an ordinary block gets a block of exactly its own size. That leaves no
  // room in it, so the next 8 bytes open block 3.
  void* large = pool.PoolAlloc(40000);
  ASSERT_EQ(pool.BlockOf(large), 2);
  EXPECT_EQ(pool.BlockCapacity(2), 40000u);
  void* after = pool.PoolAlloc(8);
  EXPECT_EQ(pool.BlockOf(after), 3);

  // Two requests of 20000 can't share a block. The 12 bytes then go beside the second one,
  // although block 0 still has room: only the current block is tried.
  void* first = pool.PoolAlloc(20000);
  void* second = pool.PoolAlloc(20000);
  EXPECT_NE(pool.BlockOf(first), pool.BlockOf(second));
  void* shared = pool.PoolAlloc(12);
  EXPECT_EQ(pool.BlockOf(shared), pool.BlockOf(second));

  // Trimming closes the current block without freeing it. The next allocation opens a new block at
  // the end, even though the one before had space.
  pool.TrimPool();
  EXPECT_EQ(pool.CurrentBlock(), -1);
  void* fresh = pool.PoolAlloc(8);
  EXPECT_EQ(pool.BlockOf(fresh), static_cast<int32_t>(pool.BlockCount() - 1));
  EXPECT_NE(pool.BlockOf(fresh), pool.BlockOf(second));

  // Without the trim flag the current block stays open.
  pool.SetTrimFlag(false);
  pool.TrimPool();
  EXPECT_EQ(pool.BlockOf(pool.PoolAlloc(8)), pool.BlockOf(fresh));

  // The 40000 bytes need a new block whatever the current one has left, so the armed fault is sure
  // to strike. The failure must not leave an empty entry behind in the block count.
  platform::FailNth(platform::FAULT_POOL_ALLOC, 1);
  const size_t blocks = pool.BlockCount();
  EXPECT_EQ(pool.PoolAlloc(40000), nullptr);
  platform::ClearFaults();
  EXPECT_EQ(pool.BlockCount(), blocks);
  pool.FreePool();
  EXPECT_EQ(pool.BlockCount(), 0u);
  EXPECT_EQ(pool.CurrentBlock(), -1);
}

// A finished polygon with an outline and one colour, added to the list.
ScenePolygon* AddFinished(C3DPolygonListBase& list, const std::vector<ScenePoint>& outline,
                          SceneColour colour = {1, 0.5f, 0}) {
  ScenePolygon* p = list.NewPolygon(nullptr);
  if (!p) return nullptr;
  // Helpers that return a value can't use the ASSERT macros, which return void, so failures here
  // are only recorded.
  for (const ScenePoint& point : outline) EXPECT_TRUE(p->Outline().Append(point));
  // The colour comes from the list's own pool, so it goes when the pool is freed and needs no
  // separate release.
  auto* colours = static_cast<SceneColour*>(list.Pool().PoolAlloc(sizeof(SceneColour)));
  *colours = colour;
  p->SetColours(colours);
  EXPECT_TRUE(list.Add(p));
  return p;
}

// Point k is (offset + k, offset - k / 2), so Ring(3, 10) gives (10, 10), (11, 9.5) and (12, 9).
// The distinct offsets let a test tell polygons apart by their first point.
std::vector<ScenePoint> Ring(uint16_t n, float offset = 0) {
  std::vector<ScenePoint> points;
  for (uint16_t k = 0; k < n; ++k) points.push_back({offset + k, offset - k * 0.5f});
  return points;
}

// Each vector gains one entry per callback, so an index is the position in the hand-out. With
// refuseAt at -1 nothing is refused, as the count it is compared with starts at 1.
struct HandedOut {
  std::vector<std::vector<size_t>> pieceSizes;
  std::vector<std::vector<geometry::PointL>> firstPieces;
  std::vector<SceneColour> colours;
  std::vector<std::vector<int16_t>> marks;
  int refuseAt = -1;
};

bool Record(const geometry::Path& path, const SceneColour& colour, void* data) {
  auto& out = *static_cast<HandedOut*>(data);
  std::vector<size_t> sizes;
  std::vector<int16_t> marks;
  for (uint16_t i = 0; i < path.count(); ++i) {
    const geometry::PathPiece& piece = *path.piece(i);
    EXPECT_EQ(piece.kind, geometry::PIECE_POLYLINE);
    EXPECT_EQ(piece.closed, 1);
    EXPECT_EQ(piece.option, 3);
    sizes.push_back(piece.points.count);
    marks.push_back(piece.degree);
  }
  out.pieceSizes.push_back(sizes);
  out.marks.push_back(marks);
  // The points are copied, not pointed to, so the comparison doesn't depend on how long the path
  // lives. The path must have at least one piece.
  const geometry::PathPiece& first = *path.piece(0);
  out.firstPieces.emplace_back(first.points.points, first.points.points + first.points.count);
  out.colours.push_back(colour);
  // The refused polygon is recorded before the refusal: with refuseAt = 2 two colours are stored
  // and the second call returns false.
  return static_cast<int>(out.colours.size()) != out.refuseAt;
}

// The length of a polygon's colour block, the last allocation of its pool block.
size_t ColourBlockSize(C3DPolygonList& list, const ScenePolygon& polygon) {
  const auto block = static_cast<size_t>(list.Pool().BlockOf(polygon.Colours()));
  const auto* start = reinterpret_cast<const uint8_t*>(polygon.Colours());
  // The distance from the colours to the end of the used bytes is their size only while nothing
  // else has been allocated from that block since.
  return list.Pool().BlockUsed(block) - static_cast<size_t>(start - list.Pool().BlockData(block));
}

class PolygonListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_camera = MakeFlatCamera({{-100, -100, -100}, {}, {100, 100, -1}});
    ASSERT_TRUE(
        m_pass.Init(*m_root, m_camera.Get(), nullptr, nullptr, 1, 1, nullptr, RENDERMODE_POLYGONS));
  }

  // The raw pointer is released into the counted reference, which takes over the one reference the
  // new object starts with.
  foundation::CountedRef<CTestNode> m_root{foundation::TryNew<CTestNode>().release()};
  foundation::CountedRef<C3DCamera> m_camera;
  C3DRenderState m_pass;
  HandedOut m_out;
  C3DOutputPolygonList m_list{Record, &m_out};
};

TEST_F(PolygonListTest, HandOutRoundsOutlinesAndCutsContoursAtTheEdgeList) {
  // Halves round away from zero: 0.5 becomes 1, -0.5 becomes -1 and -2.5 becomes -3, while 1.49
  // goes down to 1.
  AddFinished(m_list, {{0.5f, -0.5f}, {1.49f, 2.5f}, {-2.5f, 3}}, {0.25f, 0.5f, 0.75f});
  ScenePolygon* contours = AddFinished(m_list, Ring(14));
  contours->SetFlags(POLYFLAG_EDGELIST);
  // Each entry is the index of the last point of a piece. Entries 3, 7 and 12 give points 0 to 3,
  // 4 to 7 and 8 to 12, so sizes 4, 4 and 5; point 13 lies after the last entry and is in no
  // piece.
  for (const uint16_t position : {3, 7, 12}) ASSERT_TRUE(contours->EdgeList().Append(position));
  ScenePolygon* single = AddFinished(m_list, Ring(5));
  single->SetFlags(POLYFLAG_EDGELIST);
  // A lone entry cuts nothing: the five points stay one piece, and its mark is 0. The mark 1
  // appears only on the first piece of the outline that was cut into several.
  ASSERT_TRUE(single->EdgeList().Append(2));

  ASSERT_TRUE(m_list.Draw(m_pass, DRAWORDER_LIST));
  ASSERT_EQ(m_out.pieceSizes.size(), 3u);
  EXPECT_EQ(m_out.firstPieces[0], (std::vector<geometry::PointL>{{1, -1}, {1, 3}, {-3, 3}}));
  EXPECT_EQ(m_out.colours[0], (SceneColour{0.25f, 0.5f, 0.75f}));
  EXPECT_EQ(m_out.pieceSizes[1], (std::vector<size_t>{4, 4, 5}));
  EXPECT_EQ(m_out.marks[1], (std::vector<int16_t>{1, 0, 0}));
  EXPECT_EQ(m_out.pieceSizes[2], (std::vector<size_t>{5}));
  EXPECT_EQ(m_out.marks[2], (std::vector<int16_t>{0}));
}

TEST_F(PolygonListTest, HandOutStopsAtTheFirstRefusalAndRunsBackwardsOnRequest) {
  for (float k = 0; k < 3; ++k) AddFinished(m_list, Ring(3, 10 * k));
  m_out.refuseAt = 2;
  EXPECT_FALSE(m_list.Draw(m_pass, DRAWORDER_LIST));
  // Two, not three: the polygon after the refusal is never offered to the callback.
  EXPECT_EQ(m_out.colours.size(), 2u);

  HandedOut reversed;
  C3DOutputPolygonList backwards(Record, &reversed);
  for (float k = 0; k < 3; ++k) AddFinished(backwards, Ring(3, 10 * k));
  ASSERT_TRUE(backwards.Draw(m_pass, DRAWORDER_REVERSE));
  ASSERT_EQ(reversed.firstPieces.size(), 3u);
  // The polygon added last, with offset 20, comes out first.
  EXPECT_EQ(reversed.firstPieces[0][0], (geometry::PointL{20, 20}));
  EXPECT_EQ(reversed.firstPieces[2][0], (geometry::PointL{0, 0}));
  // Any other order is the list's own in the hand-out, and draws nothing in the base.
  HandedOut other;
  C3DOutputPolygonList plain(Record, &other);
  AddFinished(plain, Ring(3));
  EXPECT_TRUE(plain.Draw(m_pass, 2));
  EXPECT_EQ(other.colours.size(), 1u);
  C3DPolygonList base;
  AddFinished(base, Ring(3));
  EXPECT_FALSE(base.Draw(m_pass, 2));
}

// How many allocations the hand-out of one polygon makes: the smallest n for which failing
// the n-th one still lets it through, less one.
int AllocationsOfHandOut(C3DRenderState& pass, uint16_t points) {
  // If the hand-out makes two allocations, n = 1 and n = 2 fail and n = 3 goes through, which
  // returns 2. A fresh list for each n keeps one failure from influencing the next try.
  for (int n = 1; n < 50; ++n) {
    HandedOut out;
    C3DOutputPolygonList list(Record, &out);
    AddFinished(list, Ring(points));
    // Armed only after the polygon is complete, so the allocations that build the list are not
    // counted.
    platform::FailNth(platform::FAULT_POOL_ALLOC, n);
    const bool ok = list.Draw(pass, DRAWORDER_LIST);
    platform::ClearFaults();
    if (ok) return n - 1;
    // A failure must come before the callback, so that it never sees a partly built path.
    EXPECT_TRUE(out.colours.empty());
  }
  return -1;
}

TEST_F(PolygonListTest, TenPointsNeedNoHeapBlockAndElevenOne) {
  const int ten = AllocationsOfHandOut(m_pass, 10);
  // A positive count rules out the -1 of a search that found nothing, and shows that the fault
  // really reaches the hand-out.
  ASSERT_GT(ten, 0);
  EXPECT_EQ(AllocationsOfHandOut(m_pass, 11), ten + 1);
  EXPECT_EQ(AllocationsOfHandOut(m_pass, 3), ten);
}

TEST_F(PolygonListTest, APolygonWithoutColoursIsSkippedAndTheAnswerIsFalse) {
  AddFinished(m_list, Ring(3));
  ScenePolygon* bare = AddFinished(m_list, Ring(3, 5));
  bare->SetColours(nullptr);
  AddFinished(m_list, Ring(3, 9));
  EXPECT_FALSE(m_list.Draw(m_pass, DRAWORDER_LIST));
  ASSERT_EQ(m_out.firstPieces.size(), 2u);
  // The second entry is the polygon with offset 9, so the one without colours was passed over and
  // didn't end the loop.
  EXPECT_EQ(m_out.firstPieces[1][0], (geometry::PointL{9, 9}));

  C3DPolygonList base;
  AddFinished(base, Ring(3))->SetColours(nullptr);
  EXPECT_FALSE(base.Draw(m_pass, DRAWORDER_LIST));
}

TEST_F(PolygonListTest, FinishingGivesColourBlocksByModeOnce) {
  C3DPolygonList list;
  const C3DVector world[5] = {{0, 0, -5}, {1, 0, -5}, {1, 1, -5}, {0, 1, -5}, {0, 2, -5}};
  auto fill = [&](C3DPolygonList& target) {
    ScenePolygon* p = target.NewPolygon(nullptr);
    EXPECT_TRUE(p->SetFromArrays(world, {0.2f, 0.4f, 0.6f}, world, 5, nullptr));
    // Corner 1 gets a colour of its own, which shows below whether colours are kept per corner or
    // only once.
    p->Vertices()[1].normalOrColour = {0.9f, 0.8f, 0.7f};
    EXPECT_TRUE(target.Add(p));
    return p;
  };
  ScenePolygon* shaded = fill(list);
  C3DRenderState vertexPass;
  ASSERT_TRUE(vertexPass.Init(*m_root, m_camera.Get(), nullptr, nullptr, 1, 1, &list,
                              RENDERMODE_RASTER_VERTICES));
  list.FinishColours(vertexPass);
  ASSERT_NE(shaded->Colours(), nullptr);
  // Finishing moves the x and y of the corners into the outline and then empties the corners, so
  // the corner data can't be read after this step.
  EXPECT_TRUE(shaded->Vertices().IsEmpty());
  EXPECT_EQ(shaded->Outline().GetCount(), 5);
  EXPECT_EQ(shaded->Outline()[2], (ScenePoint{1, 1}));
  EXPECT_EQ(shaded->Colours()[1], (SceneColour{0.9f, 0.8f, 0.7f}));
  EXPECT_EQ(shaded->Colours()[4], (SceneColour{0.2f, 0.4f, 0.6f}));
  // Five corners with three floats each take 5 * 12 = 60 bytes. In the flat mode below a single
  // colour takes 12.
  EXPECT_EQ(ColourBlockSize(list, *shaded), 60u);

  // Flat mode 3 keeps the first corner's colour alone.
  C3DPolygonList flat;
  ScenePolygon* one = fill(flat);
  C3DRenderState flatPass;
  ASSERT_TRUE(
      flatPass.Init(*m_root, m_camera.Get(), nullptr, nullptr, 1, 1, &flat, RENDERMODE_POLYGONS));
  flat.FinishColours(flatPass);
  EXPECT_EQ(ColourBlockSize(flat, *one), 12u);
  EXPECT_EQ(one->Colours()[0], (SceneColour{0.2f, 0.4f, 0.6f}));

  // After the depth sort the colours are final: nothing more is done.
  C3DPolygonList sorted;
  ScenePolygon* kept = fill(sorted);
  sorted.SetColoursFinal();
  sorted.FinishColours(flatPass);
  EXPECT_EQ(kept->Colours(), nullptr);
  EXPECT_EQ(kept->Vertices().GetCount(), 5);

  // A pool without room leaves the polygon without colours, and without corners all the same.
  C3DPolygonList starved;
  ScenePolygon* bare = fill(starved);
  // Closing the current block forces the colours to ask for a new one. Otherwise they would fit in
  // the open block, and the armed fault would not be reached.
  starved.Pool().TrimPool();
  platform::FailNth(platform::FAULT_POOL_ALLOC, 1);
  starved.FinishColours(flatPass);
  platform::ClearFaults();
  EXPECT_EQ(bare->Colours(), nullptr);
  EXPECT_TRUE(bare->Vertices().IsEmpty());
}

TEST_F(PolygonListTest, ReplacingPutsTheNearerStartFirstAndClearReleasesEveryPolygonMade) {
  foundation::CountedRef<CTestSurface> surface(foundation::TryNew<CTestSurface>().release());
  C3DPolygonList list;
  const C3DVector at5[3] = {{0, 0, -5}, {1, 0, -5}, {0, 1, -5}};
  const C3DVector at7[3] = {{0, 0, -7}, {1, 0, -7}, {0, 1, -7}};
  auto make = [&](const C3DVector* corners) {
    ScenePolygon* p = list.NewPolygon(surface.Get());
    EXPECT_TRUE(p->SetFromArrays(corners, {0, 0, 1}, corners, 3, surface.Get()));
    return p;
  };
  ScenePolygon* head = make(at5);
  ScenePolygon* tail = make(at5);
  ASSERT_TRUE(list.Add(head));
  ASSERT_TRUE(list.Add(tail));
  ScenePolygon* first = make(at5);
  ScenePolygon* second = make(at5);
  // With both at the same depth the second argument takes the index and the first follows it; the
  // old tail moves from 1 to 2. The replaced polygon gives up its corners and surface at once.
  ASSERT_TRUE(list.ReplaceByTwo(0, first, second));
  EXPECT_EQ(list.GetCount(), 3);
  EXPECT_EQ(list.GetAt(0), second);
  EXPECT_EQ(list.GetAt(1), first);
  EXPECT_EQ(list.GetAt(2), tail);
  EXPECT_TRUE(head->Vertices().IsEmpty());
  EXPECT_EQ(head->GetSurface(), nullptr);

  ScenePolygon* deeper = make(at7);
  ScenePolygon* shallower = make(at5);
  // The polygon at z = -7 takes index 2 and the one at -5 comes after it.
  ASSERT_TRUE(list.ReplaceByTwo(2, shallower, deeper));
  EXPECT_EQ(list.GetAt(2), deeper);
  EXPECT_EQ(list.GetAt(3), shallower);
  // The list has four entries, so index 9 is refused. The two polygons made for the call still
  // belong to the list and keep their references to the surface.
  EXPECT_FALSE(list.ReplaceByTwo(9, make(at5), make(at5)));

  // A polygon that never reached the list, and one the list could not take, still go with
  // the list.
  (void)make(at5);
  ScenePolygon* refused = make(at5);
  platform::FailNth(platform::FAULT_POOL_ALLOC, 1);
  EXPECT_FALSE(list.Add(refused));
  platform::ClearFaults();
  EXPECT_TRUE(list.RanOutOfMemory());
  EXPECT_EQ(list.GetCount(), 4);
  // Ten polygons were made with this surface, and the two that were replaced have let go of it,
  // which leaves eight references besides the test's own.
  EXPECT_EQ(surface->RefCount(), 1 + 8);
  list.Clear();
  EXPECT_EQ(surface->RefCount(), 1);
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(list.Pool().BlockCount(), 0u);
  EXPECT_FALSE(list.RanOutOfMemory());

  // Clear has freed the blocks, so the next polygon needs a new one and meets the fault.
  platform::FailNth(platform::FAULT_POOL_ALLOC, 1);
  EXPECT_EQ(list.NewPolygon(surface.Get()), nullptr);
  platform::ClearFaults();
  EXPECT_TRUE(list.RanOutOfMemory());
}

TEST(PolygonOrder, CompareMaxDepthIsAscending) {
  ScenePolygon near;
  ScenePolygon far;
  // The first polygon spans z from -1 to -9 and the second from -5 to -6, inside that range. The
  // result 1 puts the first after the second in an ascending sort.
  const C3DVector a[2] = {{0, 0, -1}, {0, 0, -9}};
  const C3DVector b[2] = {{0, 0, -5}, {0, 0, -6}};
  ASSERT_TRUE(near.SetFromArrays(a, {}, a, 2, nullptr));
  ASSERT_TRUE(far.SetFromArrays(b, {}, b, 2, nullptr));
  EXPECT_EQ(CompareMaxDepth(&near, &far), 1);
  EXPECT_EQ(CompareMaxDepth(&far, &near), -1);
  EXPECT_EQ(CompareMaxDepth(&far, &far), 0);
  // These polygons belong to no list, so the test itself releases what they hold.
  near.Release();
  far.Release();
}

}  // namespace
}  // namespace scene3d
