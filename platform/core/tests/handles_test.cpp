// The handle tables: stale handles fail, freed values come back last.
#include "platform/core/handles.h"

#include <gtest/gtest.h>

namespace {

TEST(HandleTable, StaleHandlesFailAndValuesAreReusedLast) {
  platform::HandleTable<int> t(1, 4);
  uint16_t a = t.Add(std::make_unique<int>(1));
  uint16_t b = t.Add(std::make_unique<int>(2));
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  EXPECT_NE(t.Remove(a), nullptr);
  EXPECT_EQ(t.Get(a), nullptr);
  EXPECT_EQ(t.Remove(a), nullptr);
  EXPECT_EQ(t.Add(std::make_unique<int>(3)), 3);
  EXPECT_EQ(t.Add(std::make_unique<int>(4)), 4);
  EXPECT_EQ(t.Add(std::make_unique<int>(5)), 1);  // the oldest freed value
  EXPECT_EQ(t.Add(std::make_unique<int>(6)), 0);  // full
  EXPECT_EQ(t.Get(0), nullptr);
  EXPECT_EQ(*t.Get(2), 2);
}

}  // namespace
