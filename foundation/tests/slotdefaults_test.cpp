/*
 * Pins down the fixed results of the default functions, which ignore whatever arguments they get,
 * along with a few small helpers for words, keys and counted records.
 */
#include "foundation/slotdefaults.h"

#include <gtest/gtest.h>

namespace foundation {
namespace {

struct Widget {
  int value = 3;
};

struct Keyed {
  int32_t key;
  uint32_t other;
};

TEST(Defaults, SlotsIgnoreTheirArguments) {
  int16_t (*slot)(Widget*, int16_t, int32_t) = &DefaultTrue<Widget*, int16_t, int32_t>;
  EXPECT_EQ(slot(nullptr, 1, 2), 1);
  EXPECT_EQ(DefaultTrue(), 1);
  EXPECT_EQ(DefaultFalse(1, 2, 3, 4, 5, 6, 7, 8), 0);
  EXPECT_EQ(DefaultTwo(), 2);
  EXPECT_EQ(DefaultMinusOne(1, 2), -1);
  EXPECT_EQ(DefaultMinusFive(), -5);
  DefaultNothing(1, "x");
  // Two calls must give the same address, so all users of a type share one default object.
  EXPECT_EQ(DefaultSharedObject<Widget>(), DefaultSharedObject<Widget>());
  EXPECT_EQ(DefaultSharedObject<Widget>()->value, 3);
  EXPECT_EQ(ReturnFirstArgument(7, 8, 9), 7);
  // The first word becomes the low half and the second the high half.
  EXPECT_EQ(JoinWords(0x1234, 0xABCD), 0xABCD1234u);
  // a and b differ in their other field yet count as equal, because only key is compared. A null
  // record equals nothing here.
  Keyed a = {5, 1}, b = {5, 2}, c = {6, 1};
  EXPECT_EQ(EqualByKey(&a, &b), 1);
  EXPECT_EQ(EqualByKey(&a, &c), 0);
  EXPECT_EQ(EqualByKey<Keyed>(&a, nullptr), 0);
}

TEST(Defaults, InitCountedRecordClearsTheCountsAndSetsTheStep) {
  CountedRecord record = {{7, 8, 9}, 10};
  InitCountedRecord(&record);
  EXPECT_EQ(record.counts[0], 0);
  EXPECT_EQ(record.counts[1], 0);
  EXPECT_EQ(record.counts[2], 0);
  EXPECT_EQ(record.step, 32);
  InitCountedRecord(nullptr);
  static_assert(sizeof(CountedRecord) == 8);
}

}  // namespace
}  // namespace foundation
