// Seeded random text from the alphabets the parsers care about, fed to every
// parser and to the formatter with a small argument list. The checks are the
// sanitizers' (no read or write outside the buffers) plus the invariants below.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "foundation/dbcstext.h"
#include "foundation/fixedpoint.h"
#include "foundation/format.h"
#include "foundation/locale.h"
#include "platform/platform.h"

namespace foundation {
namespace {

// The length is 0 to maxLength inclusive, so empty text turns up too. The alphabet must not be
// empty, since its length is the divisor, and a character listed more than once is drawn more
// often.
std::string RandomText(std::mt19937& rng, const char* alphabet, size_t maxLength) {
  const size_t n = std::strlen(alphabet);
  std::string s(rng() % (maxLength + 1), ' ');
  for (char& c : s) c = alphabet[rng() % n];
  return s;
}

class HostileInput : public testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    // Odd parameters run under the two-byte code page, where "\x82" is a lead byte.
    if (GetParam() % 2) platform::SetAnsiCodePageForTests(932);
  }
  // The code page outlives a single test, so it is set back whatever the parameter was.
  void TearDown() override { platform::SetAnsiCodePageForTests(1252); }
};

TEST_P(HostileInput, FormatsStayInsideTheirBuffers) {
  std::mt19937 rng(GetParam());
  const int16_t small = -7;
  // Ends in a lead byte whose partner would be the terminator: code that steps two bytes without
  // looking would run past the end.
  const char text[] = "ab\x82";
  const double real = -1234.5678;
  for (int round = 0; round < 400; ++round) {
    const std::string format = RandomText(rng, "%%%[]0123456789.#-, lNiuxbcsdpPRrqz\x82", 40);
    // From 1 to 48, so there is room for the terminator. At size 1 only an empty result passes the
    // checks below.
    const int16_t size = static_cast<int16_t>(1 + rng() % 48);
    std::vector<char> buffer(size);
    const int16_t n = FormatText(buffer.data(), size, format.c_str(), &small, text, &real);
    ASSERT_GE(n, 0);
    ASSERT_LT(n, size) << format;
    ASSERT_EQ(buffer[n], 0) << format;
    DebugTrace(format.c_str(), small, text, real);
  }
}

TEST_P(HostileInput, ParsersStopInsideTheText) {
  std::mt19937 rng(GetParam());
  for (int round = 0; round < 400; ++round) {
    const std::string s = RandomText(rng, " \t-.,0123456789x\x01\x82", 30);
    const char* begin = s.c_str();
    const char* end = begin + s.size();
    int16_t v16 = 0;
    int32_t v32 = 0;
    const char* p = ParseShort(begin, &v16);
    ASSERT_TRUE(p >= begin && p <= end);
    p = ParseFixed(begin, &v32, static_cast<int16_t>(rng() % 12));
    ASSERT_TRUE(p >= begin && p <= end);
    ASSERT_NE(v32, INT32_MIN);
    ParseLocaleNumber(begin);
    ParseSmallInt(begin);
    TextToFixed(begin);
    // TextToRgb takes writable text, so it gets a copy; begin still points into s and is parsed
    // again below.
    std::string copy = s;
    uint8_t rgb[3];
    TextToRgb(copy.data(), rgb);
    char out[40];
    FixedToText(static_cast<Fixed>(rng()), out,
                static_cast<int16_t>(static_cast<int>(rng() % 14) - 3));
    FormatFixed(static_cast<int32_t>(rng()), out, 1, static_cast<int16_t>(rng() % 16));
    DateTimeFormatFor(begin, ':');
    MakeDosBaseName(begin, ".DRW", out);
    // Twelve characters are a DOS name: eight, the dot and three of extension.
    ASSERT_LE(std::strlen(out), 12u);
  }
}

TEST_P(HostileInput, WildcardsAgreeWithAReferenceMatcher) {
  std::mt19937 rng(GetParam());
  // A plain recursive matcher over bytes; single-byte alphabet only.
  std::function<bool(const char*, const char*)> reference = [&](const char* t, const char* p) {
    if (!*p) return !*t;
    // A star matches nothing, or takes one character and stays in place. This comes before the
    // test for the end of the text, so that "A*" still matches "A".
    if (*p == '*') return reference(t, p + 1) || (*t && reference(t + 1, p));
    if (!*t) return false;
    return (*p == '?' || *p == *t) && reference(t + 1, p + 1);
  };
  for (int round = 0; round < 400; ++round) {
    const std::string text = RandomText(rng, "AB", 10);
    const std::string pattern = RandomText(rng, "AB*?", 8);
    ASSERT_EQ(MatchWildcard(text.c_str(), pattern.c_str(), WILDCARD_CASE_SENSITIVE) != 0,
              reference(text.c_str(), pattern.c_str()))
        << text << " " << pattern;
  }
}

// The end is exclusive: seeds 1 to 4, with 1 and 3 under code page 932.
INSTANTIATE_TEST_SUITE_P(Seeds, HostileInput, testing::Range(1, 5));

}  // namespace
}  // namespace foundation
