/*
 * Tests slots that hold a shared object and also count how many slots exist. Two numbers are kept
 * apart throughout: the object's reference count, and the holder count with its high-water mark.
 * Creating or destroying a slot moves the holder count, whereas assigning to an existing slot
 * changes only references.
 */
#include "foundation/sharedslots.h"

#include <gtest/gtest.h>

namespace foundation {
namespace {

int g_live = 0;

struct Item : CSharedObject {
  Item() { ++g_live; }
  Item(const Item& o) : CSharedObject(o) { ++g_live; }
  ~Item() override { --g_live; }
  CSharedObject* Clone() const override { return new Item(*this); }
};

// As a template argument of ItemSlot this one record serves every such slot, so SetUp has to reset
// it between tests.
SlotHolderCount g_itemHolders;
using ItemSlot = CountedSlot<Item, g_itemHolders>;

class SharedSlotsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_live = 0;
    g_itemHolders = {};
  }
  void TearDown() override { EXPECT_EQ(g_live, 0); }
};

TEST_F(SharedSlotsTest, CopyingANullSlotGivesNullAndStillCountsAHolder) {
  SharedRef<Item> source;
  SharedRef<Item> destination(new Item);
  // Starting at 3 rather than 0 shows that the copy adds one holder to what is there: both numbers
  // go to 4, even though the source is null.
  SlotHolderCount holders{3, 3};
  EXPECT_EQ(&CopySharedSlotCounted(source, destination, holders), &destination);
  EXPECT_FALSE(destination);
  EXPECT_EQ(g_live, 0);  // what the destination held was released
  EXPECT_EQ(holders.current, 4u);
  EXPECT_EQ(holders.mark, 4u);
}

TEST_F(SharedSlotsTest, TheMarkKeepsTheMostHoldersAliveAtOnce) {
  auto* item = new Item;
  {
    ItemSlot a(item);
    ItemSlot b(a);
    EXPECT_EQ(item->RefCount(), 2);
    {
      ItemSlot c;
      EXPECT_EQ(g_itemHolders.current, 3u);
      c = a;  // assignment holds the object without a new holder
      EXPECT_EQ(item->RefCount(), 3);
      EXPECT_EQ(g_itemHolders.current, 3u);
    }
    EXPECT_EQ(g_itemHolders.current, 2u);
    ItemSlot d;
    // c is gone, so d only brings the number back to 3 and the mark stays. The next slot makes
    // four alive at once and raises it.
    EXPECT_EQ(g_itemHolders.mark, 3u);
    ItemSlot e;
    EXPECT_EQ(g_itemHolders.mark, 4u);
  }
  EXPECT_EQ(g_itemHolders.current, 0u);
  EXPECT_EQ(g_itemHolders.mark, 4u);
}

TEST_F(SharedSlotsTest, AssignAndClearMoveTheReferences) {
  auto* first = new Item;
  auto* second = new Item;
  SharedRef<Item> slot;
  AssignSharedRef<Item>(first, slot);
  AssignSharedRef<Item>(first, slot);  // the same object: nothing changes
  EXPECT_EQ(first->RefCount(), 1);
  // The slot takes the second object and drops the first, which is destroyed because the slot was
  // its only holder.
  AssignSharedRef<Item>(second, slot);
  EXPECT_EQ(g_live, 1);  // the first had no other holder
  EXPECT_EQ(slot.Get(), second);
  ClearSharedSlot(slot);
  EXPECT_FALSE(slot);
  EXPECT_EQ(g_live, 0);
  ClearSharedSlot(slot);  // an empty slot stays empty
  EXPECT_FALSE(slot);
}

TEST_F(SharedSlotsTest, TheEmptySlotReadsAsNullForAMissingSlot) {
  EXPECT_EQ(SharedEmptySlot().Get(), nullptr);
  EXPECT_EQ(SharedEmptySlotHolders().current, 1u);
  EXPECT_EQ(ReadSharedSlot<Item>(nullptr), nullptr);
  InitSharedEmptySlot();  // once only: the static initialiser ran it
  // Another run of the setup would have counted a second holder; the mark still at 1 shows that it
  // did nothing.
  EXPECT_EQ(SharedEmptySlotHolders().mark, 1u);
  SharedRef<Item> slot(new Item);
  EXPECT_EQ(ReadSharedSlot(&slot), slot.Get());
}

}  // namespace
}  // namespace foundation
