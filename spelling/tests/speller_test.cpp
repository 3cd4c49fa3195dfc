// Opening a main dictionary through the speller's request protocol: the header
// checks, the status bits, the checks of the tables and the attachment of lists.
#include "spelling/speller.h"

#include <gtest/gtest.h>

#include "spelling/tests/dictfixture.h"
#include "spelling/wordlist.h"

namespace spelling {
namespace {

using test::Fixture;
using test::Word;

Fixture ParisFixture() {
  Fixture f;
  f.AddBlock(Word(0x80, "paris") + Word(0x05, "pear"), "pari");
  return f;
}

std::unique_ptr<SpellerSession> Open(const Fixture& f, uint16_t options = 128,
                                     uint16_t capacity = 0) {
  const std::string path = test::WriteDictionary(f.Bytes());
  SpellerConfig config;
  config.language = 16;
  config.language = 16;
  config.options = options;
  config.mainPath = path.c_str();
  return CreateSpeller(config, capacity);
}

TEST(SpellerTest, OpensADictionary) {
  auto s = Open(ParisFixture());
  ASSERT_TRUE(s);
  EXPECT_EQ(s->open, 1);
  EXPECT_EQ(s->status, SPST_OPEN);
  EXPECT_EQ(s->separator, '=');
  EXPECT_EQ(s->result, SPRES_OK);
  // Opening again keeps one file open.
  s->requestCode = SPREQ_OPEN;
  EXPECT_EQ(RunSpellerRequest("", *s), SPRES_OK);
  EXPECT_EQ(platform::OpenFileHandles(), 1u);
  s->requestCode = SPREQ_CLOSE;
  EXPECT_EQ(RunSpellerRequest("", *s), SPRES_OK);
  EXPECT_FALSE(s->dictionary);
  EXPECT_EQ(platform::OpenFileHandles(), 0u);
}

struct OpenCase {
  const char* name;
  void (*fixture)(Fixture&);
  void (*bytes)(std::vector<uint8_t>&);
  uint16_t options;
  uint16_t status;  // the bits that must be set
  bool opens;
};

const OpenCase kOpenCases[] = {
    {"HyphenationKind", [](Fixture& f) { f.kind = 7; }, nullptr, 128, SPST_BAD_HEADER, false},
    {"OtherLanguage", [](Fixture& f) { f.language = 5; }, nullptr, 128, SPST_LANGUAGE, false},
    {"OtherVersion", [](Fixture& f) { f.version = 4; }, nullptr, 128, SPST_BAD_HEADER, false},
    {"EndsInsideASection", nullptr, [](std::vector<uint8_t>& b) { b.resize(b.size() - 3); }, 128,
     SPST_SHORT_READ, false},
    {"HeaderCutShort", nullptr, [](std::vector<uint8_t>& b) { b.resize(700); }, 128,
     SPST_SHORT_READ, false},
    {"OddOptions", nullptr, nullptr, 100, SPST_OPEN | SPST_OPTIONS_ODD, true},
    {"OptionsTooLow", nullptr, nullptr, 8, SPST_OPTIONS_LOW, false},
    {"BlockSizeZero", nullptr, [](std::vector<uint8_t>& b) { b[392] = b[393] = 0; }, 128,
     SPST_BAD_HEADER, false},
    {"KeyTooLong", [](Fixture& f) { f.keyLength = 5; }, nullptr, 128, SPST_BAD_HEADER, false},
    {"CodeWidthZero", nullptr, [](std::vector<uint8_t>& b) { b[524] = b[525] = 0; }, 128,
     SPST_BAD_HEADER, false},
    {"CodeWidth13", nullptr, [](std::vector<uint8_t>& b) { b[525] = 13; }, 128, SPST_BAD_HEADER,
     false},
    {"FragmentBeyondPool", nullptr,
     [](std::vector<uint8_t>& b) {
       // Code 256 (byte 255) points at offset 255 + 1 of a 256-byte pool.
       const size_t table = b.size() - 4 - 512 - 1024;
       b[table + 2 * 256] = 0;
       b[table + 2 * 256 + 1] = 1;
     },
     128, SPST_BAD_HEADER, false},
    {"PairReferringToItself",
     [](Fixture& f) {
       f.pairs = {{511, 1}};
     },
     nullptr, 128, SPST_BAD_HEADER, false},
    {"PairCycle",
     [](Fixture& f) {
       f.pairs = {{510, 2}, {511, 3}};
     },
     nullptr, 128, SPST_BAD_HEADER, false},
    {"PairHalfZero",
     [](Fixture& f) {
       f.pairs = {{0, 5}};
     },
     nullptr, 128, SPST_BAD_HEADER, false},
    {"ExpansionBeyond256Bytes",
     [](Fixture& f) {
       // 511 = 2 bytes, 510 = 4, ..., 503 = 512 bytes.
       f.pairs = {{1, 1}};
       for (uint16_t c = 510; c >= 503; --c) f.pairs.push_back({uint16_t(c + 1), uint16_t(c + 1)});
     },
     nullptr, 128, SPST_BAD_HEADER, false},
    {"IndexShorterThanBlocks", [](Fixture& f) { f.keys.pop_back(); }, nullptr, 128, SPST_BAD_HEADER,
     false},
};

class SpellerOpenTest : public ::testing::TestWithParam<OpenCase> {};

TEST_P(SpellerOpenTest, SetsItsStatus) {
  const OpenCase& c = GetParam();
  Fixture f = ParisFixture();
  if (c.fixture) c.fixture(f);
  std::vector<uint8_t> bytes = f.Bytes();
  if (c.bytes) c.bytes(bytes);
  const std::string path = test::WriteDictionary(bytes);
  SpellerConfig config;
  config.language = 16;
  config.options = c.options;
  config.mainPath = path.c_str();
  auto s = CreateSpeller(config, 0);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->status & c.status, c.status) << std::hex << s->status;
  EXPECT_EQ(s->open, c.opens ? 1 : 0);
  if (!c.opens) {
    EXPECT_EQ(s->result, SPRES_FAILED);
    EXPECT_FALSE(s->dictionary);
    // Every later request is refused.
    s->requestCode = SPREQ_VERIFY;
    EXPECT_EQ(RunSpellerRequest("paris", *s), SPRES_FAILED);
    EXPECT_EQ(s->detail & SPDET_REFUSED, SPDET_REFUSED);
  }
  EXPECT_EQ(platform::OpenFileHandles(), c.opens ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, SpellerOpenTest, ::testing::ValuesIn(kOpenCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SpellerTest, FailsWithoutAReadableFile) {
  SpellerConfig config;
  config.language = 16;
  config.mainPath = "C:\\NONE.DCT";
  auto s = CreateSpeller(config, 0);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->open, 0);
  // A path longer than the session's field is refused, not cut.
  const std::string longPath = "C:\\" + std::string(70, 'A') + ".DCT";
  config.mainPath = longPath.c_str();
  s = CreateSpeller(config, 0);
  EXPECT_EQ(s->open, 0);
}

TEST(SpellerTest, GoesOnWithoutHyphenation) {
  const std::string path = test::WriteDictionary(ParisFixture().Bytes());
  test::WriteDictionary({'C', 0, 0}, "TEST.HPH");
  SpellerConfig config;
  config.language = 16;
  config.mainPath = path.c_str();
  config.hyphenationPath = "C:\\TEST.HPH";
  config.hasHyphenationPath = true;
  auto s = CreateSpeller(config, 0);
  EXPECT_EQ(s->open, 1);
  EXPECT_EQ(s->status & (SPST_OPEN | SPST_HYPHENATION), SPST_OPEN | SPST_HYPHENATION);
  EXPECT_EQ(s->hyphenationFlag, 0);
}

TEST(SpellerTest, FailsWhenMemoryRunsOut) {
  const std::string path = test::WriteDictionary(ParisFixture().Bytes());
  SpellerConfig config;
  config.language = 16;
  config.mainPath = path.c_str();
  bool opened = false;
  for (int n = 2; n <= 60 && !opened; ++n) {
    platform::FailNth(platform::FAULT_POOL_ALLOC, n);
    auto s = CreateSpeller(config, 0);
    platform::ClearFaults();
    ASSERT_TRUE(s);
    opened = s->open == 1;
    if (!opened) {
      // A work area or a read buffer that cannot be had.
      EXPECT_NE(s->status & (SPST_MEMORY | SPST_SHORT_READ), 0) << n;
      EXPECT_FALSE(s->dictionary);
      EXPECT_EQ(platform::OpenFileHandles(), 0u) << n;
    }
  }
  EXPECT_TRUE(opened);
}

TEST(SpellerTest, RefusesRequestsOnWordsTooLong) {
  auto s = Open(ParisFixture());
  s->requestCode = SPREQ_VERIFY;
  EXPECT_EQ(RunSpellerRequest(std::string(65, 'a').c_str(), *s), SPRES_FAILED);
  EXPECT_EQ(RunSpellerRequest("", *s), SPRES_NOT_FOUND);
  EXPECT_EQ(RunSpellerRequest(nullptr, *s), SPRES_FAILED);
  s->requestCode = SPREQ_HYPHENATE;
  EXPECT_EQ(RunSpellerRequest("paris", *s), SPRES_FAILED);
  EXPECT_EQ(s->detail & SPDET_REFUSED, SPDET_REFUSED);
}

TEST(SpellerTest, AttachesListsBeyondItsCapacity) {
  auto s = Open(ParisFixture());
  WordListRequest lists[5];
  uint16_t ids[5];
  for (int i = 0; i < 5; ++i) ids[i] = AttachWordList(&lists[i], *s);
  EXPECT_EQ(ids[0], 1);
  EXPECT_EQ(ids[4], 5);
  EXPECT_EQ(s->count, 5);
  EXPECT_EQ(s->listsAllocated, 1);
  EXPECT_EQ(s->attached[2], &lists[2]);
  EXPECT_EQ(s->attachmentIds[2], 3);
  EXPECT_EQ(s->attached[5], nullptr);
  EXPECT_EQ(DetachWordList(2, *s), 1);
  EXPECT_EQ(DetachWordList(2, *s), 0);
  EXPECT_EQ(s->attached[1], &lists[2]);
  EXPECT_EQ(s->attachmentIds[1], 3);
  EXPECT_EQ(s->count, 4);
  EXPECT_EQ(AttachWordList(&lists[1], *s), 6);

  SpellerSession closed;
  EXPECT_EQ(AttachWordList(&lists[0], closed), 0);
  EXPECT_EQ(DetachWordList(1, closed), 0);
}

}  // namespace
}  // namespace spelling
