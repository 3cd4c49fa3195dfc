/*
 * Checks how a growable array sizes itself, fills gaps and behaves when a call is refused or an
 * allocation fails. Each test takes an array through a chain of calls, so a later expected value
 * depends on the calls before it. Elements that a call skips over read as zero.
 */
#include "scene3d/scenearray.h"

#include <gtest/gtest.h>

#include "platform/platform.h"

namespace scene3d {
namespace {

TEST(SceneArray, SetAtGrowExtendsTheCountPastTheGap) {
  C3DArray<uint16_t> positions;
  ASSERT_TRUE(positions.SetAtGrow(10, 7));
  EXPECT_EQ(positions.GetCount(), 11);
  EXPECT_EQ(positions[10], 7);
  EXPECT_EQ(positions[3], 0);
  EXPECT_FALSE(positions.SetAtGrow(kMaxSceneArrayCount, 1));
  // The last usable index is one below the limit. Setting it fills the array, so the Append below
  // finds no room.
  EXPECT_TRUE(positions.SetAtGrow(kMaxSceneArrayCount - 1, 1));
  EXPECT_EQ(positions.GetCount(), kMaxSceneArrayCount);
  EXPECT_FALSE(positions.Append(2));
}

TEST(SceneArray, SizesFollowTheGrowStepAndZeroFrees) {
  C3DArray<double> values;
  ASSERT_TRUE(values.SetSize(5));
  ASSERT_TRUE(values.SetSize(0));
  EXPECT_EQ(values.Data(), nullptr);
  EXPECT_EQ(values.GetCapacity(), 0);
  ASSERT_TRUE(values.SetSize(3));
  EXPECT_EQ(values.GetCapacity(), 3);
  values.SetGrowBy(8);
  ASSERT_TRUE(values.SetSize(4));
  // Growth adds the step to the old capacity, 3 + 8 = 11, instead of fitting the 4 asked for.
  EXPECT_EQ(values.GetCapacity(), 11);
  ASSERT_TRUE(values.FreeExtra());
  EXPECT_EQ(values.GetCapacity(), 4);
}

TEST(SceneArray, InsertionsMoveTheTailAndFailuresChangeNothing) {
  C3DArray<int32_t> a;
  ASSERT_TRUE(a.InsertAt(2, 9, 2));
  EXPECT_EQ(a.GetCount(), 4);
  EXPECT_EQ(a[0], 0);
  EXPECT_EQ(a[3], 9);
  ASSERT_TRUE(a.InsertAt(1, 5));
  EXPECT_EQ(a.GetCount(), 5);
  EXPECT_EQ(a[1], 5);
  EXPECT_EQ(a[4], 9);
  // An element of the array itself may be the value inserted.
  ASSERT_TRUE(a.InsertAt(0, a[4], 3));
  EXPECT_EQ(a[0], 9);
  EXPECT_EQ(a[2], 9);
  EXPECT_EQ(a[4], 5);

  C3DArray<int32_t> other;
  ASSERT_TRUE(other.Append(-1));
  ASSERT_TRUE(other.Append(-2));
  ASSERT_TRUE(a.InsertArray(1, other));
  EXPECT_EQ(a[1], -1);
  EXPECT_EQ(a[2], -2);
  EXPECT_EQ(a[3], 9);
  EXPECT_EQ(a.GetCount(), 10);

  const uint16_t capacity = a.GetCapacity();
  platform::FailNth(platform::FAULT_POOL_ALLOC, 1);
  EXPECT_FALSE(a.InsertAt(0, 1, 100));
  platform::ClearFaults();
  EXPECT_EQ(a.GetCount(), 10);
  EXPECT_EQ(a.GetCapacity(), capacity);
  EXPECT_EQ(a[0], 9);
  // Only two elements lie from index 8 on, so the 50 asked for is cut to 2.
  a.RemoveAt(8, 50);
  EXPECT_EQ(a.GetCount(), 8);
}

}  // namespace
}  // namespace scene3d
