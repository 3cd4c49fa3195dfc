#include "foundation/listhelpers.h"

#include <gtest/gtest.h>

#include <list>

namespace foundation {
namespace {

TEST(ListHelpers, OnceAndAbsentItems) {
  int a = 1, b = 2, c = 3;
  std::list<int*> list;
  auto pos = AddToList(&a, list);
  EXPECT_EQ(*pos, &a);
  AddToList(&a, list);  // no duplicate test
  EXPECT_EQ(list.size(), 2u);
  EXPECT_EQ(AddToListOnce(&a, list), 1);
  EXPECT_EQ(AddToListOnce(&b, list), 0);
  EXPECT_EQ(list.size(), 3u);
  RemoveFromList(&c, list);
  EXPECT_EQ(list.size(), 3u);
  RemoveFromList(&a, list);  // the first occurrence only
  EXPECT_EQ(list, (std::list<int*>{&a, &b}));
}

}  // namespace
}  // namespace foundation
