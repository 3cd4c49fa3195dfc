/*
 * Pins down the exact results of the 16.16 fixed-point helpers: ratios and products, fitting and
 * scaling, value ramps, and conversions between numbers, colours and text. Most tests compare
 * single calls or small tables with worked values, many of them built with F. The decimal
 * separator is state that outlives a call, so the test that changes it runs in a child process.
 * The seeded test at the end feeds random text and values to the conversions and checks only
 * bounds and termination.
 */
#include "foundation/fixedpoint.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "foundation/tests/hostile.h"
#include "platform/testkit/testkit.h"
#include "win/kernel.h"

namespace foundation {
namespace {

// 65536 stands for 1.0. The cast drops the rest towards zero, so F(0.0001) is 6 (from 6.5536), not
// 7.
constexpr Fixed F(double v) {
  return static_cast<Fixed>(v * 65536);
}

TEST(FixedPoint, RatiosAndProducts) {
  EXPECT_EQ(ScaledRatio(1, 2), 0x8000);
  EXPECT_EQ(ScaledRatio(5, 0), 0);
  EXPECT_EQ(ScaledRatio(-3, 2), F(-1.5));
  EXPECT_EQ(ScaledRatio(3, -2), F(-1.5));
  EXPECT_EQ(ScaledRatio(-3, -2), F(1.5));
  EXPECT_EQ(ScaledRatio(200000, 100000), F(2));       // both halved until 16 bits
  EXPECT_EQ(ScaledRatio(INT32_MIN, -1), 0x7FFFFFFF);  // too large: saturates
  EXPECT_EQ(ScaledRatio(65535, 1), 0x7FFFFFFF);
  EXPECT_EQ(ScaledProduct(F(1.5), F(2)), F(3));
  EXPECT_EQ(ScaledProduct(F(-1.5), F(2)), F(-3));
  // A plain integer times a Fixed gives a plain integer, so the same call scales pixel counts: 200
  // times one half is 100.
  EXPECT_EQ(ScaledProduct(200, F(0.5)), 100);
  EXPECT_EQ(ScaledProduct(3, 0x8000), 2);  // 1.5 rounds to nearest
  EXPECT_EQ(ScaledProduct(F(30000), F(30000)), 0x7FFFFFFF);
  // Negative overflow stops at -0x7FFFFFFF, not INT32_MIN, so the limits are symmetric and a
  // result can be negated.
  EXPECT_EQ(ScaledProduct(F(-30000), F(30000)), -0x7FFFFFFF);
}

TEST(FixedPoint, FitToBoxAndScaleRect) {
  int16_t w = 100, h = 100;
  // The size goes in as the limits and comes back fitted. The smaller of 100/200 and 100/100 wins,
  // so 200 by 100 becomes 100 by 50 and the scale returned is one half.
  EXPECT_EQ(FitToBox(&w, &h, 200, 100), 0x8000);
  EXPECT_EQ(w, 100);
  EXPECT_EQ(h, 50);
  w = 100, h = 100;
  EXPECT_EQ(FitToBox(&w, &h, 0, 50), 0);  // an empty box gives nothing
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
  // Right and bottom are inclusive: 10 to 19 is 10 wide, doubled to 20, so the right edge is 20 +
  // 20 - 1 = 39 and not 38.
  RECT r = {10, 20, 19, 39};
  ScaleRect(&r, F(2));
  EXPECT_EQ(r.left, 20);
  EXPECT_EQ(r.top, 40);
  EXPECT_EQ(r.right, 39);
  EXPECT_EQ(r.bottom, 79);
  EXPECT_EQ(Clamp(5, 0, 3), 3);
  EXPECT_EQ(Clamp(-5, 0, 3), 0);
  EXPECT_EQ(Clamp(2, 0, 3), 2);
}

TEST(FixedPoint, FillRamp) {
  uint8_t table[256];
  EXPECT_EQ(FillRamp(table, 0, 0, 255, 255), 255);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(table[i], i);
  FillRamp(table, 0, 255, 255, 0);
  EXPECT_EQ(table[0], 255);
  EXPECT_EQ(table[255], 0);
  // Entries outside the table are not written.
  std::memset(table, 7, sizeof table);
  // The ends may lie outside the table, and the slope still runs between them: index 0 is 100/400
  // of the way to 100, which is 25, and index 255 is 355/400, 88.75 rounded to 89.
  FillRamp(table, -100, 0, 300, 100);
  EXPECT_EQ(table[0], 25);
  EXPECT_EQ(table[255], 89);
}

TEST(FixedPoint, ParseSmallInt) {
  struct Case {
    const char* text;
    int16_t value;
  };
  // Tabs and newlines are skipped but a blank ends the number, so " 5" gives 0. A minus counts
  // even between digits: "1-2" is -12.
  const Case cases[] = {{"99999", 32767}, {" 5", 0},    {"\t\n12", 12}, {"-12", -12},
                        {"1-2", -12},     {"12a3", 12}, {"", 0},        {"-", 0}};
  for (const Case& c : cases) EXPECT_EQ(ParseSmallInt(c.text), c.value) << c.text;
  EXPECT_EQ(ParseSmallInt(nullptr), 0);
}

TEST(FixedPoint, NumberText) {
  struct Case {
    Fixed value;
    int16_t decimals;
    const char* expected;
  };
  // Trailing zeros go but the point stays, as in "2.". Rounding may carry into the integer part:
  // 0x7FFFFFFF is just under 32768 and prints as "32768." at four decimals.
  const Case cases[] = {
      {F(1.5), 2, "1.5"},
      {F(2), 2, "2."},
      {F(-1.25), 2, "-1.25"},
      {F(0.999), 2, "1."},
      {F(1.5), 0, "2."},
      {F(0.0001), -1, "0.0001"},
      {F(3.25), -2, "3.25"},
      {F(-32768), 1, "-32768."},
      {0x7FFFFFFF, 4, "32768."},
      {F(1.5), 40, "1.5"},
      {static_cast<Fixed>(0x80000000), 2, "-32768."},
  };
  for (const Case& c : cases) {
    char out[32];
    EXPECT_STREQ(FixedToText(c.value, out, c.decimals), c.expected);
  }
  struct Parse {
    const char* text;
    Fixed value;
  };
  // Only four decimals are read and the rest is cut, not rounded: "3.14159" counts as 3 and
  // 1415/10000.
  const Parse parses[] = {
      {"-1.25", F(-1.25)},
      {"3.14159", F(3) + ScaledRatio(1415, 10000)},
      {"-0.5", F(-0.5)},
      {"7", F(7)},
      {"2.x", F(2)},
      {"", 0},
      {"-32768.9", F(-32767) - ScaledRatio(9, 10)},  // the integer part stops at 32767
  };
  for (const Parse& p : parses) EXPECT_EQ(TextToFixed(p.text), p.value) << p.text;
  EXPECT_EQ(TextToFixed(nullptr), 0);
}

TEST(FixedPoint, CommaSeparatorIsReadOnceAndKept) {
  // The separator is kept from its first use in a process: the test runs in
  // a process of its own, where nothing has used it yet, so that neither the
  // tests before it nor those after it change what it sees.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child reports through stderr, which the pattern matches whole. _Exit skips exit handlers
  // and static destructors, so the child removes its home directory itself. With a comma, 2 is
  // written "2,0" rather than ending in a bare separator.
  EXPECT_EXIT(
      {
        WriteProfileString("intl", "sDecimal", ",");
        char out[32];
        std::string seen = FixedToText(F(2), out, 2);
        seen += std::string(" ") + FixedToText(F(2.5), out, 2);
        seen += std::string(" ") + FixedToText(F(2), out, -2);  // below -1 always "."
        seen += TextToFixed("1,5") == F(1.5) ? " 1,5" : " ?";
        WriteProfileString("intl", "sDecimal", ".");
        seen += std::string(" ") + FixedToText(F(2.5), out, 2);  // kept for the run
        std::fputs(seen.c_str(), stderr);
        std::error_code ignored;
        std::filesystem::remove_all(testkit::Home(), ignored);
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "^2,0 2,5 2\\. 1,5 2,5$");
}

TEST(FixedPoint, ColourText) {
  const uint8_t rgb[3] = {255, 0, 18};
  char out[16];
  EXPECT_STREQ(RgbToText(rgb, out), "255,0,18");
  struct Case {
    const char* text;
    uint8_t r, g, b;
  };
  // Values are clamped to 0 to 255, missing ones become 0 and a fourth is ignored.
  const Case cases[] = {{"255,0,18", 255, 0, 18},
                        {"1,2", 1, 2, 0},
                        {"", 0, 0, 0},
                        {"300,-5,7,9", 255, 0, 7},
                        {",,,,,", 0, 0, 0}};
  for (const Case& c : cases) {
    // TextToRgb writes into its text, so it gets a copy and not the literal.
    std::string text = c.text;
    uint8_t t[3] = {9, 9, 9};
    TextToRgb(text.data(), t);
    EXPECT_EQ(t[0], c.r) << c.text;
    EXPECT_EQ(t[1], c.g) << c.text;
    EXPECT_EQ(t[2], c.b) << c.text;
  }
  char out2[8];
  EXPECT_STREQ(IntToText(out2, -32768), "-32768");
}

class FixedHostile : public test::HostileSeeds {};

TEST_P(FixedHostile, TextConversionsStayInRange) {
  std::mt19937 rng(GetParam());
  for (int round = 0; round < 400; ++round) {
    const std::string s = test::RandomText(rng, " \t-.,0123456789x\x01\x82", 30);
    const int16_t small = ParseSmallInt(s.c_str());
    ASSERT_GE(small, -32767) << s;                      // it stops at 32767
    ASSERT_NE(TextToFixed(s.c_str()), INT32_MIN) << s;  // saturates at +/-0x7FFFFFFF
    std::string copy = s;
    uint8_t rgb[3] = {1, 2, 3};
    TextToRgb(copy.data(), rgb);
    ASSERT_EQ(copy.size(), s.size());  // split in place, never lengthened
    char out[40];
    // Without zeros in the buffer beforehand, the first zero found below must be one that
    // FixedToText wrote.
    std::memset(out, 'x', sizeof out);
    const Fixed value = static_cast<Fixed>(rng());
    // Decimals run from -3 to 10, which takes in the negative forms as well as plain counts.
    FixedToText(value, out, static_cast<int16_t>(static_cast<int>(rng() % 14) - 3));
    const char* zero = static_cast<const char*>(std::memchr(out, 0, sizeof out));
    ASSERT_NE(zero, nullptr);
    ASSERT_LE(zero - out, 16);  // "-32768.999999999"
    ASSERT_NE(out[0], 0);
  }
}

// The end of Range is exclusive: seeds 1 to 4 run, 1 and 3 of them under code page 932.
INSTANTIATE_TEST_SUITE_P(Seeds, FixedHostile, testing::Range(1, 5), test::SeedName);

}  // namespace
}  // namespace foundation
