/*
 * Checks how numbers, separators and date pictures are read from text and written back, mostly
 * through tables of text, expected value and expected stopping point. Separators come from the
 * [intl] keys, which ScopedIntl writes and then reads in again, so the expectations inside its
 * scope follow those keys and the ones outside it rely on the defaults. A seeded run then feeds
 * random text to the parsers and checks ranges instead of exact values. The last test sends
 * formatted numbers into real window controls.
 */
#include "foundation/locale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "foundation/tests/hostile.h"
#include "foundation/tests/intl.h"
#include "platform/platform.h"
#include "win/windows.h"

namespace foundation {
namespace {

// The parser returns a pointer to where it stopped; consumed is that pointer's distance from the
// start of text.
struct ShortCase {
  const char* text;
  int16_t value;
  int consumed;
};

// A digit that would take the value past 32767 is left unread: for "32768", 3276 * 10 + 8 is too
// large, so the result is 3276 with 4 characters consumed. Blanks are skipped but a tab is not,
// and a lone "-" is consumed with value 0.
TEST(ParseShort, StopsBeforeTheDigitThatWouldOverflow) {
  const ShortCase cases[] = {
      {"40000", 4000, 4},
      {"-12x", -12, 3},
      {"\t5", 0, 0},
      {"  32767", 32767, 7},
      {"32768", 3276, 4},
      {"-", 0, 1},
      {"", 0, 0},
      {"- 5", 0, 1},
      {"007", 7, 3},
      {"--5", 0, 1},
      {"99999999", 9999, 4},
  };
  for (const ShortCase& c : cases) {
    // A start value that no case expects, so a parser that leaves the value unwritten on empty
    // text is noticed.
    int16_t v = -999;
    const char* end = ParseShort(c.text, &v);
    EXPECT_EQ(v, c.value) << c.text;
    EXPECT_EQ(end - c.text, c.consumed) << c.text;
  }
  EXPECT_EQ(ParseShort(nullptr, nullptr), nullptr);
  const char* text = "12";
  EXPECT_EQ(ParseShort(text, nullptr), text + 2);  // the value is optional
}

struct FixedCase {
  const char* text;
  int16_t decimals;
  int32_t value;
  int consumed;
};

// The value is scaled by ten to the power of decimals and rounded: "12.345" with 2 decimals is
// 1234.5, stored as 1235. Digits beyond the precision are still consumed, and a second separator
// ends the number. Saturation is symmetric, so the lowest result is -2147483647.
TEST(ParseFixed, ReadsImpliedDecimalsAndSaturates) {
  const FixedCase cases[] = {
      {"12.345", 2, 1235, 6},
      {"12.3", 2, 1230, 4},
      {"-0.5", 2, -50, 4},
      {"\t 7", 0, 7, 3},
      {"7.", 2, 700, 2},
      {".5", 1, 5, 2},
      {"1.2.3", 1, 12, 3},
      {"abc", 2, 0, 0},
      {"1.23456789", 3, 1235, 10},
      {"1.5", -3, 2, 3},  // negative decimals count as none
      // Long digit strings saturate instead of wrapping.
      {"99999999999999999999", 0, 2147483647, 20},
      {"-99999999999999999999", 0, -2147483647, 21},
      {"2147483647.9", 1, 2147483647, 12},
      {"21474836.479", 2, 2147483647, 12},
      {"1", 30, 2147483647, 1},
  };
  for (const FixedCase& c : cases) {
    int32_t v = -999;
    const char* end = ParseFixed(c.text, &v, c.decimals);
    EXPECT_EQ(v, c.value) << c.text;
    EXPECT_EQ(end - c.text, c.consumed) << c.text;
  }
  // With null text the value stays untouched, unlike text without digits, which stores 0.
  int32_t v = 77;
  EXPECT_EQ(ParseFixed(nullptr, &v, 2), nullptr);
  EXPECT_EQ(v, 77);
}

TEST(ParseFixed, FollowsTheDecimalSeparator) {
  ScopedIntl intl{{"sDecimal", ","}};
  int32_t v = 0;
  ParseFixed("2,5", &v, 1);
  EXPECT_EQ(v, 25);
  ParseFixed("2.5", &v, 1);  // "." is no separator now
  // Parsing stops at the ".", leaving 2 with one implied decimal, which is 20.
  EXPECT_EQ(v, 20);
}

TEST(Separators, ComeFromWinIniIntl) {
  EXPECT_EQ(GetDecimalSeparator(), '.');
  EXPECT_EQ(GetThousandSeparator(), ',');
  {
    ScopedIntl intl{{"sDecimal", ",x"}, {"sThousand", ""}};
    // Only the first character of the setting counts, and an empty thousand separator is stored as
    // 0.
    EXPECT_EQ(Locale().decimalSeparator, ',');
    EXPECT_EQ(Locale().thousandSeparator, 0);
  }
  {
    ScopedIntl intl{{"sDecimal", ""}, {"sThousand", "'"}};
    EXPECT_EQ(Locale().decimalSeparator, '.');  // an empty value keeps "."
    EXPECT_EQ(Locale().thousandSeparator, '\'');
  }
  // The scopes above have removed their keys, so the default is back.
  EXPECT_EQ(InitLocaleInfo(), '.');
  EXPECT_EQ(Locale().twoByteText, 0);
  platform::SetAnsiCodePageForTests(932);
  InitLocaleInfo();
  EXPECT_EQ(Locale().twoByteText, 1);
  platform::SetAnsiCodePageForTests(1252);
}

TEST(ParseLocaleNumber, UsesTheSeparator) {
  // The result is a pointer and is dereferenced at once, so junk and null text must also yield a
  // pointer to a readable 0.
  EXPECT_DOUBLE_EQ(*ParseLocaleNumber(" -2.5e2"), -250);
  EXPECT_DOUBLE_EQ(*ParseLocaleNumber("junk"), 0);
  EXPECT_DOUBLE_EQ(*ParseLocaleNumber(nullptr), 0);
  ScopedIntl intl{{"sDecimal", ","}};
  EXPECT_DOUBLE_EQ(*ParseLocaleNumber("3,25"), 3.25);
  EXPECT_DOUBLE_EQ(*ParseLocaleNumber("3,25,5"), 3.25);  // only the first is replaced
}

TEST(FormatNumbers, WidthsAndImpliedDecimals) {
  char out[64];
  FormatIntWidth(7, out, 3);
  EXPECT_STREQ(out, "  7");
  // The width is a minimum: a longer number is written in full, not cut.
  FormatIntWidth(-32768, out, 1);
  EXPECT_STREQ(out, "-32768");
  EXPECT_EQ(FormatLongWidth(-70000, out, 8), 8);
  EXPECT_STREQ(out, "  -70000");

  struct Case {
    int32_t value;
    int16_t width, decimals;
    const char* expected;
  };
  // The width covers the part before the separator only: 5 with width 4 and one decimal gives "
  // 0" and then ".5", six characters in all. Zeros are filled in after the separator, so -5 with 2
  // decimals is "-0.05".
  const Case cases[] = {
      {105, 1, 2, "1.05"},        {-5, 1, 2, "-0.05"}, {7, 1, 0, "7"},
      {123456, 1, 3, "123.456"},  {5, 4, 1, "   0.5"}, {-2147483647 - 1, 1, 2, "-21474836.48"},
      {5, 1, 12, "0.0000000005"},  // at most 10 decimals: every digit still shows
      {42, 1, -1, "42"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatFixed(c.value, out, c.width, c.decimals),
              static_cast<int16_t>(std::strlen(c.expected)));
    EXPECT_STREQ(out, c.expected);
  }
  ScopedIntl intl{{"sDecimal", ","}};
  FormatFixed(123456, out, 1, 3);
  EXPECT_STREQ(out, "123,456");
}

TEST(FormatNumbers, PowerOfTen) {
  EXPECT_EQ(PowerOfTen(-3), 1);
  EXPECT_EQ(PowerOfTen(0), 1);
  EXPECT_EQ(PowerOfTen(4), 10000);
  EXPECT_EQ(PowerOfTen(9), 1000000000);
  // Ten to the tenth no longer fits 32 bits, so the result saturates.
  EXPECT_EQ(PowerOfTen(10), INT32_MAX);
}

TEST(FormatNumbers, AppendCommaInt) {
  std::string s = "old";
  // Despite the name, the old contents are replaced. A null name leaves the string as it is.
  AppendCommaInt(s, "Width", -12);
  EXPECT_EQ(s, "Width,-12");
  AppendCommaInt(s, nullptr, 5);
  EXPECT_EQ(s, "Width,-12");
}

// Day and month take one or two letters, the year two or four, with one separator between fields.
// Any other picture falls back to "%x" for the date, while the time part is still built with the
// given separator.
TEST(DateTimeFormat, FollowsTheShortDatePicture) {
  struct Case {
    const char* picture;
    char time;
    const char* expected;
  };
  const Case cases[] = {
      {"M/d/yy", ':', "%m/%d/%y %H:%M"},
      {"dd.MM.yyyy", '.', "%d.%m.%Y %H.%M"},
      {"MMM d, yyyy", ':', "%x %H:%M"},  // three M
      {"yyyy-MM-dd", ':', "%Y-%m-%d %H:%M"},
      {"d/M/y", ':', "%x %H:%M"},    // one y
      {"yyy/M/d", ':', "%x %H:%M"},  // three y
      {"yyyyy", ':', "%x %H:%M"},    // five y
      {"/M/d", ':', "%x %H:%M"},     // a separator first
      {"M//d", ':', "%x %H:%M"},     // two separators
      {"DD-mm-YY", ':', "%d-%m-%y %H:%M"},
      {"", ':', "%x %H:%M"},
      {"M%d", '%', "%m%%%d %H%%%M"},  // percent signs stay literal
  };
  for (const Case& c : cases)
    EXPECT_EQ(DateTimeFormatFor(c.picture, c.time), c.expected) << c.picture;
}

// The first call in the process fixes the format, so this test needs to be the first to make one.
TEST(DateTimeFormat, ReadsWinIniOnce) {
  WriteProfileString("intl", "sShortDate", "dd.MM.yyyy");
  WriteProfileString("intl", "sTime", ".");
  std::string s;
  EXPECT_EQ(BuildDateTimeFormat(s), "%d.%m.%Y %H.%M");
  WriteProfileString("intl", "sShortDate", "M/d/yy");
  EXPECT_EQ(BuildDateTimeFormat(s), "%d.%m.%Y %H.%M");  // kept for the run
}

class LocaleHostile : public test::HostileSeeds {};

TEST_P(LocaleHostile, ParsersStopInsideTheTextAndResultsStayInRange) {
  std::mt19937 rng(GetParam());
  for (int round = 0; round < 400; ++round) {
    const std::string s = test::RandomText(rng, " \t-.,0123456789x\x01\x82", 30);
    const char* begin = s.c_str();
    const char* end = begin + s.size();
    int16_t v16 = 0;
    int32_t v32 = 0;
    const char* p = ParseShort(begin, &v16);
    ASSERT_TRUE(p >= begin && p <= end);
    ASSERT_GE(v16, -32767) << s;  // the digits taken keep the value within 32767
    p = ParseFixed(begin, &v32, static_cast<int16_t>(rng() % 12));
    ASSERT_TRUE(p >= begin && p <= end);
    ASSERT_NE(v32, INT32_MIN);
    const double* number = ParseLocaleNumber(begin);
    ASSERT_NE(number, nullptr);
    ASSERT_TRUE(std::isfinite(*number)) << s;
    ASSERT_LT(std::fabs(*number), 1e31) << s;  // at most 30 digits
    char out[40];
    const int16_t decimals = static_cast<int16_t>(rng() % 16);
    const int16_t n = FormatFixed(static_cast<int32_t>(rng()), out, 1, decimals);
    ASSERT_EQ(size_t(n), std::strlen(out));
    ASSERT_LE(n, 22);  // sign, ten digits, the separator and ten decimals
    // The picture holds only conversions of the date's fields and the time's,
    // and separators copied from the text.
    const std::string picture = DateTimeFormatFor(begin, ':');
    for (size_t i = 0; i < picture.size(); ++i) {
      if (picture[i] != '%') continue;
      // Must come before the strchr below, which would also find the terminator and so accept a
      // "%" at the very end.
      ASSERT_LT(i + 1, picture.size()) << s;
      ASSERT_NE(std::strchr("dmyYHMx%", picture[i + 1]), nullptr) << picture;
      // Steps over the conversion letter, so that in "%%%d" the second "%" is not taken for the
      // start of a conversion.
      ++i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, LocaleHostile, testing::Range(1, 5), test::SeedName);

}  // namespace
}  // namespace foundation

TEST(FixedText, GoesIntoADialogsControl) {
  HWND dialog = CreateWindow("static", "", WS_POPUP, 0, 0, 200, 100, 0, 0, 0, nullptr);
  // For a child window the menu argument is its control id; 7 is what SetDlgItemFixed looks up
  // below.
  HWND edit = CreateWindow("edit", "", WS_CHILD, 0, 0, 120, 24, dialog, HMENU(7), 0, nullptr);
  char text[32] = {};
  foundation::SetDlgItemFixed(dialog, 7, -105, 2);
  GetWindowText(edit, text, sizeof text);
  EXPECT_STREQ(text, "-1.05");
  foundation::SetControlFixed(123456, 3, edit);
  GetWindowText(edit, text, sizeof text);
  EXPECT_STREQ(text, "123.456");
  // Destroys the edit control too, as a child of the dialog.
  DestroyWindow(dialog);
}
