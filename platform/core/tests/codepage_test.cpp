// The code pages: ANSI and OEM, UTF-8 at the edges, two-byte lead bytes.
#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"

namespace {

TEST(CodePages, ConversionsRoundTrip) {
  for (int c = 0x80; c < 0x100; ++c) {
    std::string back;
    EXPECT_TRUE(platform::Utf8ToAnsi(platform::AnsiToUtf8(std::string(1, char(c))), back));
    EXPECT_EQ(uint8_t(back[0]), c);
  }
  EXPECT_EQ(platform::AnsiToOemChar(0xE9), 0x82);
  EXPECT_EQ(platform::OemToAnsiChar(0x82), 0xE9);
  EXPECT_EQ(platform::AnsiUpperChar(0xE9), 0xC9);
  EXPECT_EQ(platform::AnsiUpperChar(0xF7), 0xF7);
  EXPECT_EQ(platform::AnsiUpperChar(0xFF), 0x9F);
  std::string ansi;
  EXPECT_FALSE(platform::Utf8ToAnsi("\xE2\x82\xB9", ansi));  // no rupee sign in 1252
  EXPECT_EQ(ansi, "_");
  platform::SetAnsiCodePageForTests(932);
  EXPECT_TRUE(platform::IsLeadByte(0x81));
  EXPECT_FALSE(platform::IsLeadByte(0xA0));
  platform::SetAnsiCodePageForTests(1252);
  EXPECT_FALSE(platform::IsLeadByte(0x81));
}

}  // namespace
