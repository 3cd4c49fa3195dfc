/*
 * Checks that a list of shared objects takes one reference for each node, shares its objects when
 * copied and gives the references back when emptied. Blob counts its live instances in g_live, and
 * TearDown() requires that count to be back at zero, so a lost release fails the test.
 */
#include "document/sharedlist.h"

#include <gtest/gtest.h>

namespace document {
namespace {

int g_live = 0;

struct Blob : foundation::CSharedObject {
  int value;
  explicit Blob(int v) : value(v) { ++g_live; }
  // Clone() creates instances through this constructor, so it has to count them too.
  Blob(const Blob& o) : CSharedObject(o), value(o.value) { ++g_live; }
  ~Blob() override { --g_live; }
  CSharedObject* Clone() const override { return new Blob(*this); }
};

class SharedListTest : public ::testing::Test {
 protected:
  void SetUp() override { g_live = 0; }
  void TearDown() override { EXPECT_EQ(g_live, 0); }
};

TEST_F(SharedListTest, ListInsertionAndRelease) {
  SharedList<Blob> list;
  auto* b = new Blob(1);
  // A null position means the tail here but the head for InsertSharedAfter(), so the values end up
  // as 0, 1, 1, 9.
  list.InsertSharedInList(nullptr, b);
  list.InsertSharedInList(nullptr, b);
  EXPECT_EQ(b->RefCount(), 2);
  auto* head = new Blob(0);
  list.InsertSharedAfter(nullptr, head);
  auto* tail = new Blob(9);
  list.InsertSharedInList(nullptr, tail);
  EXPECT_EQ(SharedList<Blob>::GetAt(list.GetHeadPosition()), head);
  EXPECT_EQ(SharedList<Blob>::GetAt(list.GetTailPosition()), tail);
  EXPECT_EQ(list.GetCount(), 4u);
  SharedList<Blob> copy(list);
  // The copy adds two more nodes for the same object: 2 + 2 = 4.
  EXPECT_EQ(b->RefCount(), 4);
  // A node's reference is the door to change its object: a shared one is cloned first.
  Blob* mine = SharedList<Blob>::RefAt(copy.GetHeadPosition()).Mutable();
  ASSERT_NE(mine, nullptr);
  EXPECT_NE(mine, head);
  mine->value = 5;
  EXPECT_EQ(head->value, 0);
  list.ReleaseListItems();
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(b->RefCount(), 2);
}

TEST_F(SharedListTest, WalkingAnEmptyListReadsTheEmptySlot) {
  SharedList<Blob> list;
  int steps = 0;
  for (auto pos = list.GetHeadPosition(); pos; pos = SharedList<Blob>::Next(pos)) ++steps;
  EXPECT_EQ(steps, 0);
  EXPECT_EQ(SharedList<Blob>::GetAt(list.GetHeadPosition()), nullptr);
  // An index past the end gives a position that GetAt() answers with null, as it does for the head
  // of an empty list.
  EXPECT_EQ(SharedList<Blob>::GetAt(list.FindIndex(3)), nullptr);
}

}  // namespace
}  // namespace document
