/*
 * Runs SortedInsert over a small list type that supplies what it calls: Compare, Get, Insert and
 * Count. The function finds the place by bisection and answers the index it used, or -1 when the
 * list refuses the insert.
 */
#include "scene3d/sortedinsert.h"

#include <gtest/gtest.h>

#include <vector>

namespace scene3d {
namespace {

struct IntList {
  std::vector<int> values;
  bool full = false;

  int Compare(const int& key, const int& element) const {
    return key < element ? -1 : (key > element ? 1 : 0);
  }
  const int& Get(int32_t index) const { return values[static_cast<size_t>(index)]; }
  bool Insert(int32_t index, const int& key) {
    if (full) return false;
    values.insert(values.begin() + index, key);
    return true;
  }
  int32_t Count() const { return static_cast<int32_t>(values.size()); }
};

TEST(SortedInsert, BisectionPutsEachKeyInItsPlace) {
  const struct {
    int key;
    // A key equal to an element may land on either side of it: 20 goes in before the 20 at index
    // 1, while 10 and 30 go in after theirs.
    int32_t position;
  } cases[] = {{25, 2}, {5, 0}, {35, 3}, {20, 1}, {10, 1}, {30, 3}};
  for (const auto& c : cases) {
    IntList list{{10, 20, 30}};
    EXPECT_EQ(SortedInsert(c.key, list), c.position) << c.key;
    EXPECT_EQ(list.values[static_cast<size_t>(c.position)], c.key);
  }
  IntList empty;
  EXPECT_EQ(SortedInsert(7, empty), 0);
  EXPECT_EQ(empty.values, std::vector<int>{7});

  IntList grown;
  for (const int key : {5, 3, 9, 1, 7, 3, 8}) ASSERT_GE(SortedInsert(key, grown), 0);
  EXPECT_EQ(grown.values, (std::vector<int>{1, 3, 3, 5, 7, 8, 9}));

  IntList full{{1, 2}, true};
  EXPECT_EQ(SortedInsert(3, full), -1);
}

}  // namespace
}  // namespace scene3d
