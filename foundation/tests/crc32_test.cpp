/*
 * Checks UpdateCrc32 against the standard check value of "123456789", in one call and in blocks
 * whose running value is passed on to the next.
 */
#include "foundation/crc32.h"

#include <gtest/gtest.h>

#include <string_view>

namespace foundation {
namespace {

uint32_t Crc(uint32_t crc, std::string_view text) {
  return UpdateCrc32(crc, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

TEST(Crc32, IsTheStandardChecksumWholeOrInBlocks) {
  EXPECT_EQ(Crc(0, "123456789"), 0xCBF43926u);
  EXPECT_EQ(Crc(Crc(Crc(0, "1234"), ""), "56789"), 0xCBF43926u);
  EXPECT_EQ(Crc(0, ""), 0u);
}

}  // namespace
}  // namespace foundation
