// The spinner's format text: what counts as one and what it writes.
#include "dialoglib/spinformat.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using quilmar::FormatSpinnerValue;
using quilmar::IsSpinnerFormat;

// Also checks that the returned length is that of the text written. The size must not exceed the
// 64 bytes of the local buffer.
std::string Format(const char* format, int16_t value, size_t size = 64) {
  char buffer[64];
  size_t n = FormatSpinnerValue(format, value, buffer, size);
  EXPECT_EQ(n, std::string(buffer).size());
  return buffer;
}

TEST(SpinnerFormat, AcceptsLiteralTextAndOneIntegerConversion) {
  // A width of 20 is accepted and 21 refused. The value -1 prints as 65535 with %u, which takes it
  // as 16 bits, but as 4294967295 with %lu, which takes it widened to 32 bits with its sign.
  struct Case {
    const char* format;
    bool accepted;
    int16_t value;
    const char* text;  // of the format, or of "%d" when it is refused
  } cases[] = {
      {"%d", true, -7, "-7"},          {"%d mm", true, 7, "7 mm"},
      {"%i%%", true, 50, "50%"},       {"%u", true, -1, "65535"},
      {"%lu", true, -1, "4294967295"}, {"%x", true, 255, "ff"},
      {"%#X", true, 255, "0XFF"},      {"%05d", true, -42, "-0042"},
      {"%-4d|", true, 3, "3   |"},     {"%20d", true, 1, "                   1"},
      {"%ld", true, -32768, "-32768"}, {"", false, 12, "12"},
      {"mm", false, 12, "12"},         {"%s", false, 12, "12"},
      {"%d %d", false, 12, "12"},      {"%99d", false, 12, "12"},
      {"%21d", false, 12, "12"},       {"%.3d", false, 12, "12"},
      {"%c", false, 12, "12"},         {"%", false, 12, "12"},
      {"100%", false, 12, "12"},       {"%n", false, 12, "12"},
      {"%hd", false, 12, "12"},        {"%lld", false, 12, "12"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsSpinnerFormat(c.format), c.accepted) << c.format;
    EXPECT_EQ(Format(c.format, c.value), c.text) << c.format;
  }
  EXPECT_FALSE(IsSpinnerFormat(nullptr));
  EXPECT_EQ(Format(nullptr, 5), "5");
}

TEST(SpinnerFormat, NeverWritesPastTheBuffer) {
  char buffer[8];
  std::memset(buffer, 'x', sizeof buffer);
  // Six bytes hold the five letters of "value" and the NUL at index 5, so the x at index 6 must
  // survive.
  EXPECT_EQ(FormatSpinnerValue("value %20d", 5, buffer, 6), 5u);
  EXPECT_STREQ(buffer, "value");
  EXPECT_EQ(buffer[6], 'x');
  // With a size of 0 not even a NUL is written, and the v of the call before stays.
  EXPECT_EQ(FormatSpinnerValue("%d", 5, buffer, 0), 0u);
  EXPECT_EQ(buffer[0], 'v');
  // One byte has room for the NUL alone.
  EXPECT_EQ(FormatSpinnerValue("%d", -12345, buffer, 1), 0u);
  EXPECT_EQ(buffer[0], 0);
}

}  // namespace
