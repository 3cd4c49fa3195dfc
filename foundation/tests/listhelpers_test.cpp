/*
 * Checks the helpers that add to and remove from lists and arrays, by comparing both the returned
 * number and the whole container after each call. Lists of pointers are compared by address, name
 * lists by exact text. Removal by index runs from tables of cases, each on a fresh three-element
 * array, so no case depends on the one before.
 */
#include "foundation/listhelpers.h"

#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

namespace foundation {
namespace {

TEST(ListHelpers, OnceAndAbsentItems) {
  int a = 1, b = 2, c = 3;
  std::list<int*> list;
  auto pos = AddToList(&a, list);
  EXPECT_EQ(*pos, &a);
  AddToList(&a, list);  // no duplicate test
  EXPECT_EQ(list.size(), 2u);
  // Returns 1 when the item was already there and 0 when it had to be added.
  EXPECT_EQ(AddToListOnce(&a, list), 1);
  EXPECT_EQ(AddToListOnce(&b, list), 0);
  EXPECT_EQ(list.size(), 3u);
  RemoveFromList(&c, list);
  EXPECT_EQ(list.size(), 3u);
  RemoveFromList(&a, list);  // the first occurrence only
  EXPECT_EQ(list, (std::list<int*>{&a, &b}));
}

TEST(ListHelpers, ANameListHoldsEachNameOnce) {
  std::vector<std::string> names{"INTRO.WAV", "LOGO.FLC"};
  // The result is 1 here and also below where a name is appended, so the vector's contents tell
  // the two apart.
  EXPECT_EQ(AddUniqueName("LOGO.FLC", names), 1);
  EXPECT_EQ(names, (std::vector<std::string>{"INTRO.WAV", "LOGO.FLC"}));
  EXPECT_EQ(AddUniqueName("logo.flc", names), 1);  // another name: compared exactly
  EXPECT_EQ(AddUniqueName("", names), 1);
  EXPECT_EQ(names, (std::vector<std::string>{"INTRO.WAV", "LOGO.FLC", "logo.flc", ""}));
  EXPECT_EQ(AddUniqueName("", names), 1);
  EXPECT_EQ(names.size(), 4u);
}

TEST(ListHelpers, ArrayElementsAreRemovedOnlyInsideTheArray) {
  // The values are equal on purpose: the elements differ by address alone.
  int a = 0, b = 0, c = 0;
  const struct {
    int16_t index;
    int16_t removed;
    std::vector<int*> after;
  } single[] = {{-1, 0, {&a, &b, &c}},
                {3, 0, {&a, &b, &c}},
                {1, 1, {&a, &c}},
                {0, 1, {&b, &c}},
                {2, 1, {&a, &b}}};
  for (const auto& t : single) {
    SCOPED_TRACE(t.index);
    std::vector<int*> array{&a, &b, &c};
    EXPECT_EQ(RemoveArrayElementAt(t.index, array), t.removed);
    EXPECT_EQ(array, t.after);
  }
  // A count past the end is clipped: index 1, count 5 removes the two elements left. An index
  // outside the array removes nothing.
  const struct {
    int32_t index, count, removed;
    std::vector<int*> after;
  } ranges[] = {{0, 2, 2, {&c}},          {1, 5, 2, {&a}},         {3, 1, 0, {&a, &b, &c}},
                {-1, 2, 0, {&a, &b, &c}}, {1, 0, 0, {&a, &b, &c}}, {0, 3, 3, {}}};
  for (const auto& t : ranges) {
    SCOPED_TRACE(std::to_string(t.index) + "+" + std::to_string(t.count));
    std::vector<int*> array{&a, &b, &c};
    EXPECT_EQ(RemovePtrArrayElements(t.index, t.count, array), t.removed);
    EXPECT_EQ(array, t.after);
  }
}

}  // namespace
}  // namespace foundation
