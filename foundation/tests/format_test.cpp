#include "foundation/format.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/tests/hostile.h"
#include "foundation/tests/intl.h"
#include "foundation/upcalls.h"
#include "platform/module.h"
#include "platform/platform.h"
#include "platform/testkit/testkit.h"
#include "win/kernel.h"

namespace foundation {
namespace {

std::string Format(const char* format, std::vector<FormatArg> args, int16_t size = 256) {
  std::vector<char> buffer(size > 0 ? size : 40000, '\x7F');
  const int16_t n =
      FormatTextV(buffer.data(), size, format, args.data(), static_cast<int16_t>(args.size()));
  EXPECT_EQ(buffer[n], 0) << format;
  return std::string(buffer.data(), n);
}

struct Case {
  const char* format;
  std::vector<FormatArg> args;
  std::string expected;
};

const int16_t k5 = 5, k7 = 7, k94 = 94, kMinus5 = -5, k255 = 255, k12345 = 12345;
const int32_t kL123456 = 123456, kL1234567 = 1234567, kLMinus1 = -1;
const uint16_t kU65535 = 65535;
const double kPi = 3.14159, kQuarter = 0.25, k0006 = 0.006, k0004 = 0.004, k2_5 = 2.5,
             kMinus1_5 = -1.5, kBig = 1234567.891, kZero = 0, k0096 = 0.096;
const int16_t kPoint[2] = {3, -4};
const int32_t kRectL[4] = {1, 2, 300000, -4};
const uint16_t kDbcsA = 0x4182;
const uint16_t kAB = 0x4241;  // the bytes "AB" without a terminating zero  // a two-byte character
                              // value: lead 0x82, trail 0x41

class FormatTable : public testing::TestWithParam<Case> {};

std::string FormatName(const testing::TestParamInfo<Case>& info) {
  return testkit::ParamName(info.index, info.param.format);
}

TEST_P(FormatTable, Gives) {
  const Case& c = GetParam();
  EXPECT_EQ(Format(c.format, c.args), c.expected) << c.format;
}

INSTANTIATE_TEST_SUITE_P(
    Positions, FormatTable,
    testing::Values(Case{"%[0]02i/%[1]02i/%[2]02i", {&k5, &k7, &k94}, "05/07/94"},
                    Case{"%[1]s-%[0]s", {"a", "b"}, "b-a"}, Case{"%[1]s %s", {"a", "b"}, "b b"},
                    Case{"%s %s", {"a", "b"}, "a b"},
                    // An unknown letter is copied but still spends a position.
                    Case{"%q %s", {"a", "b"}, "%q b"}, Case{"%-08.3,lq|%s", {"a", "b"}, "%q|b"},
                    Case{"100%%", {}, "100%"}, Case{"%[0}i %[1)i", {&k5, &k7}, "5 7"}),
    FormatName);

INSTANTIATE_TEST_SUITE_P(
    Integers, FormatTable,
    testing::Values(Case{"%4i|", {&kMinus5}, "  -5|"}, Case{"%04i|", {&kMinus5}, "-005|"},
                    Case{"%-4i|", {&kMinus5}, "-5  |"}, Case{"% 4i|", {&k5}, "   5|"},
                    Case{"%.2i", {&k12345}, "123.45"}, Case{"%.2i", {&k5}, "0.05"},
                    Case{"%.2i", {&kMinus5}, "-0.05"}, Case{"%7.2i|", {&k5}, "   0.05|"},
                    Case{"%,li", {&kL1234567}, "1,234,567"},
                    Case{"%,.2li", {&kL123456}, "1,234.56"},
                    Case{"%12,li|", {&kL1234567}, "   1,234,567|"}, Case{"%i", {&kU65535}, "-1"},
                    Case{"%u", {&kU65535}, "65535"}, Case{"%li", {&kLMinus1}, "-1"},
                    Case{"%lu", {&kLMinus1}, "4294967295"}, Case{"%#x", {&k255}, "0xFF"},
                    Case{"%x", {&kMinus5}, "FFFB"}, Case{"%#6x|", {&k255}, "0x    FF|"},
                    Case{"%b", {&k5}, "0000000000000101"}, Case{"%#b", {&k5}, "0000000000000101b"},
                    Case{"%19b|", {&k5}, "   0000000000000101|"}, Case{"%P", {kPoint}, "(3,-4)"},
                    Case{"%#P", {kPoint}, "(0x3,0xFFFC)"},
                    Case{"%,lR", {kRectL}, "[1,2,300,000,-4]"}, Case{"%c", {&k94}, "^"},
                    Case{"%c", {&kDbcsA}, "\x82\x41"}),
    FormatName);

INSTANTIATE_TEST_SUITE_P(
    DoublesAndText, FormatTable,
    testing::Values(Case{"%.2d", {&kPi}, "3.14"}, Case{"%d", {&k2_5}, "2.500000"},
                    Case{"%.2d", {&kQuarter}, ".25"}, Case{"%.2d", {&k0006}, ".01"},
                    Case{"%.2d", {&k0004}, ".00"}, Case{"%.1d", {&k0096}, ".1"},
                    Case{"%6.2d|", {&kMinus1_5}, " -1.50|"},
                    Case{"%07.2d|", {&kMinus1_5}, "-001.50|"},
                    Case{"%-7.1d|", {&kMinus1_5}, "-1.5   |"},
                    Case{"%,.2d", {&kBig}, "1,234,567.89"}, Case{"%.2d", {&kZero}, "0.00"},
                    Case{"%s", {nullptr}, "(NULL)"}, Case{"%.3s", {"abcdef"}, "abc"},
                    Case{"%6s|", {"ab"}, "    ab|"}, Case{"%-6s|", {"ab"}, "ab    |"},
                    Case{"%06s|", {"ab"}, "    ab|"}),
    FormatName);

// Formats from the string table or a file may ask for more than the caller gave:
// nothing is read beyond the arguments (AddressSanitizer watches the reads).
INSTANTIATE_TEST_SUITE_P(
    BadFormats, FormatTable,
    testing::Values(Case{"%[5]s|%[9]i|%[7]d", {"a"}, "(NULL)|0|0.000000"},
                    Case{"%s %s %s", {"a"}, "a (NULL) (NULL)"},
                    Case{"%[32767]i %[99999999]s", {&k5}, "0 (NULL)"},
                    Case{"%li", {&k5}, "5"},          // 32 bits asked of a 16-bit value
                    Case{"%d", {&k5}, ".000000"},     // a double asked of a 16-bit value
                    Case{"%lR", {&k5}, "[5,0,0,0]"},  // elements beyond the value read as 0
                    Case{"%lu", {"ab"}, "25185"},
                    Case{"%s|", {&kAB}, "AB|"},  // text of a number stops at its end     // numbers
                                                 // of text stop at its end
                    Case{"%c|", {}, "|"}, Case{"abc%", {}, "abc%"}, Case{"%[", {}, "%"},
                    Case{"%[12", {}, "%"}, Case{"%#-0", {}, "%"},
                    // Decimals beyond the digit buffer are cut to 37.
                    Case{"%.99i", {&k5}, "0." + std::string(36, '0') + "5"},
                    // A width beyond any buffer only pads up to the capacity.
                    Case{"%99999i|", {&k5}, std::string(255, ' ')}),
    FormatName);

TEST(FormatText, SizeLimitsTheOutput) {
  char buffer[10];
  std::memset(buffer, 'x', sizeof buffer);
  EXPECT_EQ(FormatText(buffer, 10, "%s", "abcdefghijkl"), 9);
  EXPECT_STREQ(buffer, "abcdefghi");
  EXPECT_EQ(FormatText(buffer, 1, "%s", "abc"), 0);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(FormatText(buffer, -3, "%s", "abc"), 0);
  EXPECT_EQ(FormatText(nullptr, 10, "abc"), 0);
}

TEST(FormatText, SizeZeroAllows32766Bytes) {
  std::vector<char> buffer(40000, 'x');
  std::string big(40000, 'a');
  big.back() = 0;
  EXPECT_EQ(FormatText(buffer.data(), 0, "%s", big.c_str()), 32766);
  EXPECT_EQ(buffer[32766], 0);
  EXPECT_EQ(buffer[32767], 'x');
}

TEST(FormatText, TwoByteCharactersAreNeverSplit) {
  platform::SetAnsiCodePageForTests(932);
  char buffer[10];
  // The two-byte character at bytes 8-9 would straddle the end: dropped whole.
  EXPECT_EQ(FormatText(buffer, 10, "abcdefgh\x82\xA0z"), 8);
  EXPECT_STREQ(buffer, "abcdefgh");
  EXPECT_EQ(FormatText(buffer, 10, "%s", "abcdefgh\x82\xA0z"), 8);
  // A precision that cuts a two-byte character leaves it out.
  EXPECT_EQ(FormatText(buffer, 10, "%.2s|", "a\x82\xA0"), 2);
  EXPECT_STREQ(buffer, "a|");
  // A lead byte at the very end of the format is copied alone.
  EXPECT_EQ(FormatText(buffer, 10, "ab\x82"), 3);
  platform::SetAnsiCodePageForTests(1252);
}

TEST(FormatText, LocaleSeparatorsAreUsed) {
  const double pi = 1234.5;
  const int32_t v = 1234567;
  char buffer[32];
  {
    ScopedIntl intl{{"sDecimal", ","}, {"sThousand", "."}};
    FormatText(buffer, sizeof buffer, "%,.2d %,.2li", &pi, &v);
    EXPECT_STREQ(buffer, "1.234,50 12.345,67");
  }
  {
    ScopedIntl intl{{"sThousand", ""}};  // no separator: no grouping
    FormatText(buffer, sizeof buffer, "%,li|%6,li", &v, &v);
    EXPECT_STREQ(buffer, "1234567|1234567");
  }
  // The double's separator is read afresh from WIN.INI for every conversion,
  // and what it reads becomes the separator of the integers too.
  WriteProfileString("intl", "sDecimal", ";");
  FormatText(buffer, sizeof buffer, "%.1li %.1d %.1li", &v, &pi, &v);
  EXPECT_STREQ(buffer, "123456.7 1234;5 123456;7");
  WriteProfileString("intl", "sDecimal", nullptr);
  GetDecimalSeparator();
}

TEST(FormatText, TypedArgumentsAreRequired) {
  // Numbers are passed by address; text may be a literal, a buffer or null.
  char name[] = "x";
  const int16_t v = 42;
  char buffer[32];
  EXPECT_EQ(FormatText(buffer, sizeof buffer, "%s%s%i%s", name, "y", &v, nullptr), 10);
  EXPECT_STREQ(buffer, "xy42(NULL)");
}

// What reaches the debugger output, one text per OutputDebugString call.
std::vector<std::string>& DebugLines() {
  static std::vector<std::string> lines;
  return lines;
}
void CollectDebugLine(const char* text) {
  DebugLines().push_back(text);
}

class DebugTraceTest : public testing::Test {
 protected:
  void SetUp() override {
    DebugLines().clear();
    platform::SetDebugOutputSink(CollectDebugLine);
  }
  void TearDown() override { platform::SetDebugOutputSink(nullptr); }
  // The one line the last trace wrote, and the length the trace returned.
  static std::string Line() { return DebugLines().empty() ? "(nothing)" : DebugLines().back(); }
};

TEST_F(DebugTraceTest, FormatsValuesInOrderAndEndsTheLine) {
  EXPECT_EQ(DebugTrace("%[3]i %s %li %d", 5, "ab", 70000L, 2.5), 21);
  EXPECT_EQ(Line(), "5 ab 70000 2.500000\r\n");  // a position selects nothing here
  const int16_t point[2] = {1, 2};
  EXPECT_EQ(DebugTrace("%P %c%%", point, 'z'), 10);
  EXPECT_EQ(Line(), "(1,2) z%\r\n");
  EXPECT_EQ(DebugTrace("%s %i"), 10);  // missing values: (NULL) and 0
  EXPECT_EQ(Line(), "(NULL) 0\r\n");
  // Values by value: 16 bits unless "l", the precision after the decimal separator.
  EXPECT_EQ(DebugTrace("%x %u %lx %6.2d|", -1, -1, -1L, 2.5), 29);
  EXPECT_EQ(Line(), "FFFF 65535 FFFFFFFF   2.50|\r\n");
  std::string big(600, 'a');
  EXPECT_EQ(DebugTrace("%s", big.c_str()), 257);  // 255 bytes and CR LF
  EXPECT_EQ(Line(), std::string(255, 'a') + "\r\n");
  EXPECT_EQ(DebugLines().size(), 5u);  // one write per line
}

int16_t g_lastHelp = -1;
uint16_t g_lastStyle = 0;
HWND g_lastOwner = 0;
std::string g_lastText;

int16_t RecordingBox(const char* text, int16_t helpContext, uint16_t style, HWND owner) {
  g_lastText = text;
  g_lastHelp = helpContext;
  g_lastStyle = style;
  g_lastOwner = owner;
  return style == 52 ? 6 : 1;
}

TEST(ShowMessageFmt, LoadsFormatsAndShows) {
  SetMessageModule(platform_ThisModule());
  Upcalls calls{};
  calls.messageBox = RecordingBox;
  const Upcalls old = SetUpcalls(calls);
  EXPECT_EQ(ShowMessageFmt(100, "C:\\A?.DRW", 0, 48, 7), 1);
  EXPECT_EQ(g_lastText, "Invalid filename C:\\A?.DRW");
  EXPECT_EQ(g_lastHelp, 0);
  EXPECT_EQ(g_lastStyle, 48);
  EXPECT_EQ(g_lastOwner, 7);
  // A translated message that names more arguments than the one given reads none
  // of them and asks for no more bytes than the argument has.
  const int16_t v = 12;
  EXPECT_EQ(ShowMessageFmt(101, &v, 3, 52, 0), 6);
  EXPECT_EQ(g_lastText, "Value 12 of 0");
  EXPECT_EQ(ShowMessageFmt(102, &v, 3, 48, 0), 1);
  EXPECT_EQ(g_lastText.substr(0, 12), ".000000 12 0");
  // A missing message shows an empty box.
  EXPECT_EQ(ShowMessageFmt(9999, nullptr, 0, 48, 0), 1);
  EXPECT_EQ(g_lastText, "");
  SetUpcalls(old);
  EXPECT_EQ(ShowMessageFmt(100, "x", 0, 52, 0), 0);  // no box yet: not a Yes
}

TEST(ShowFormattedMessage, PutsEveryArgumentInItsPlace) {
  SetMessageModule(platform_ThisModule());
  Upcalls calls{};
  calls.messageBox = RecordingBox;
  const Upcalls old = SetUpcalls(calls);
  EXPECT_EQ(ShowFormattedMessage(103, 52, 7, "C:\\A.TXT", "D:\\B.TXT"), 6);
  EXPECT_EQ(g_lastText, "Could not copy C:\\A.TXT to D:\\B.TXT.");
  EXPECT_EQ(g_lastHelp, 0);
  EXPECT_EQ(g_lastStyle, 52);
  EXPECT_EQ(g_lastOwner, 7);
  // The record form; a record shorter than the text asks for reads nothing past its end.
  const FormatArg one[] = {FormatArg("C:\\A.TXT")};
  EXPECT_EQ(ShowFormattedMessageV(103, 48, 0, one, 1), 1);
  EXPECT_EQ(g_lastText, "Could not copy C:\\A.TXT to (NULL).");
  EXPECT_EQ(ShowFormattedMessageV(103, 48, 0, nullptr, 5), 1);
  EXPECT_EQ(g_lastText, "Could not copy (NULL) to (NULL).");
  SetUpcalls(old);
}

class FormatHostile : public test::HostileSeeds {};

TEST_P(FormatHostile, FormatsStayInsideTheirBuffers) {
  std::mt19937 rng(GetParam());
  const int16_t small = -7;
  const char text[] = "ab\x82";
  const double real = -1234.5678;
  DebugLines().clear();
  platform::SetDebugOutputSink(CollectDebugLine);
  for (int round = 0; round < 400; ++round) {
    const std::string format = test::RandomText(rng, "%%%[]0123456789.#-, lNiuxbcsdpPRrqz\x82", 40);
    const int16_t size = static_cast<int16_t>(1 + rng() % 48);
    std::vector<char> buffer(size);
    const int16_t n = FormatText(buffer.data(), size, format.c_str(), &small, text, &real);
    ASSERT_GE(n, 0);
    ASSERT_LT(n, size) << format;
    ASSERT_EQ(buffer[n], 0) << format;
    // A trace line is at most 255 bytes and CR LF, and the count is what it wrote.
    const size_t lines = DebugLines().size();
    const int16_t traced = DebugTrace(format.c_str(), small, text, real);
    ASSERT_EQ(DebugLines().size(), lines + 1) << format;
    const std::string& line = DebugLines().back();
    ASSERT_GE(traced, 2) << format;
    ASSERT_LE(traced, 257) << format;
    // %c of the text's address writes its low byte, which is 0 in some runs: the
    // debugger output, a C string, then ends there.
    ASSERT_LE(line.size(), size_t(traced)) << format;
    if (line.size() == size_t(traced)) {
      ASSERT_EQ(line.substr(line.size() - 2), "\r\n") << format;
    }
  }
  platform::SetDebugOutputSink(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Seeds, FormatHostile, testing::Range(1, 5), test::SeedName);

}  // namespace
}  // namespace foundation
