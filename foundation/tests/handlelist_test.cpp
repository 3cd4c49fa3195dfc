/*
 * Checks that a handle list is translated in place and ends early, with an end mark, at a handle
 * that cannot be translated.
 */
#include "foundation/handlelist.h"

#include <gtest/gtest.h>

namespace foundation {
namespace {

struct Mapper {
  uint32_t TranslateHandle(uint16_t kind, uint32_t handle) {
    lastKind = kind;
    // 0 reports failure. Handle 3 fails, so its entry becomes the end mark, and the final count of
    // 3 includes it.
    return handle == 3 ? 0 : handle + 100;
  }
  uint16_t lastKind = 0;
};

TEST(TranslateHandleList, CutsTheListAtTheFirstFailure) {
  HandleListEntry entries[4] = {{10, 1}, {11, 2}, {12, 3}, {13, 4}};
  uint16_t count = 4;
  Mapper mapper;
  TranslateHandleList(&mapper, entries, &count);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(mapper.lastKind, 5);
  EXPECT_EQ(entries[0].handle, 101u);
  EXPECT_EQ(entries[1].handle, 102u);
  EXPECT_EQ(entries[2].key, 0x7FFFFFFF);
  EXPECT_EQ(entries[3].key, 13);  // behind the cut: untouched
}

}  // namespace
}  // namespace foundation
