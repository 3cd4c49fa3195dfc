#include "foundation/byteorder.h"

#include <gtest/gtest.h>

namespace foundation {
namespace {

// Each reader takes its width from the start of the same bytes, in its own order; the bytes
// above 0x7F show that no byte is sign-extended into its neighbours.
TEST(ByteOrder, ReadersTakeTheirWidthInTheirOrder) {
  const uint8_t bytes[8] = {0x81, 0x92, 0xA3, 0xB4, 0xC5, 0xD6, 0xE7, 0xF8};
  EXPECT_EQ(Le16(bytes), 0x9281u);
  EXPECT_EQ(Le32(bytes), 0xB4A39281u);
  EXPECT_EQ(Le64(bytes), 0xF8E7D6C5B4A39281u);
  EXPECT_EQ(Be16(bytes), 0x8192u);
  EXPECT_EQ(Be24(bytes), 0x8192A3u);
  EXPECT_EQ(Be24(bytes + 5), 0xD6E7F8u);
  EXPECT_EQ(Be32(bytes), 0x8192A3B4u);
}

}  // namespace
}  // namespace foundation
