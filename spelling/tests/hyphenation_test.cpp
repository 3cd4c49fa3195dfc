// The hyphenation dictionary and requests on small dictionaries written with the
// builder's image writer: loading and its checks, the pattern test, whole-word
// entries and exceptions, the vowel rule, the word rules of the request.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "buildtools/dictbuild/hyphwriter.h"
#include "platform/testkit/testkit.h"
#include "spelling/hyphenate.h"
#include "spelling/speller.h"
#include "spelling/tests/rulefixture.h"

namespace {

using namespace spelling;
using dictbuild::HyphPattern;
using dictbuild::HyphTables;

// The pattern of letters around the break after letter p of word.
std::string Around(const std::string& word, int p, int k) {
  const std::string padded = " " + word + " ";
  std::string c;
  for (int j = 0; j < k; ++j) {
    const int at = PatternLetterIndex(p + 1, j, int(padded.size()));
    if (at < 0) break;
    c += padded[size_t(at)];
  }
  return c;
}

struct SmallDictionary {
  HyphTables tables{256};
  dictbuild::HyphImageSpec spec;

  SmallDictionary() {
    spec.left = 2;
    spec.right = 2;
  }
  // A break after letter p of word, learnt from its three-letter context.
  void Break(const std::string& word, int p, bool triple = true) {
    HyphPattern pattern{Around(word, p, 3), true};
    EXPECT_TRUE(triple ? tables.InsertTriple(pattern) : tables.InsertPair(pattern));
  }
  std::vector<uint8_t> Image() const {
    std::vector<std::string> collided;
    auto image = dictbuild::WriteHyphenationImage(spec, tables, collided);
    EXPECT_TRUE(collided.empty());
    return image;
  }
};

std::string Marks(const std::string& word, const LetterMask& m) {
  std::string s;
  for (size_t i = 0; i < word.size(); ++i) {
    s += word[i];
    if (m.Test(unsigned(i))) s += '-';
  }
  return s;
}

class HyphenationTest : public ::testing::Test {
 protected:
  // A context with the image loaded from C:\TEST.HPH.
  HyphenationContext Load(const std::vector<uint8_t>& image, uint8_t language = 16) {
    test::WriteDictionary(image, "TEST.HPH");
    HyphenationContext c;
    c.language = language;
    std::strcpy(c.path, "C:\\TEST.HPH");
    c.requestCode = HYREQ_OPEN;
    RunHyphenationRequest("", c);
    return c;
  }
  std::string Hyphenate(HyphenationContext& c, const char* word) {
    c.requestCode = HYREQ_HYPHENATE;
    EXPECT_EQ(RunHyphenationRequest(word, c), 0) << word;
    return Marks(word, c.points);
  }
};

TEST_F(HyphenationTest, PatternsBreakWordsAndTheCacheRemembersLongOnes) {
  SmallDictionary d;
  d.Break("table", 1);
  d.Break("potato", 1, false);
  d.Break("potato", 3);
  HyphenationContext c = Load(d.Image());
  ASSERT_TRUE(c.dictionary) << int(c.statusC);
  EXPECT_EQ(Hyphenate(c, "table"), "ta-ble");
  EXPECT_EQ(Hyphenate(c, "potato"), "po-ta-to");
  // The same contexts elsewhere break the same way; unknown ones do not.
  EXPECT_EQ(Hyphenate(c, "Potatoes"), "Po-ta-toes");
  EXPECT_EQ(Hyphenate(c, "xyzzy"), "xyzzy");
  const std::string longWord = "potatoburgers";
  EXPECT_EQ(Hyphenate(c, longWord.c_str()), "po-ta-toburgers");
  EXPECT_EQ(Hyphenate(c, longWord.c_str()), "po-ta-toburgers");
  // Too short, colons and periods: no points.
  EXPECT_EQ(Hyphenate(c, "ta"), "ta");
  EXPECT_EQ(Hyphenate(c, "po.tato"), "po.tato");
  EXPECT_EQ(c.statusB & 0x04, 0x04);
  // A typed hyphen is a break.
  EXPECT_EQ(Hyphenate(c, "self-table"), "self--ta-ble");
}

TEST_F(HyphenationTest, WholeWordEntriesAndExceptionsFlipExactlyTheirBits) {
  SmallDictionary d;
  d.Break("banana", 1);
  d.Break("banana", 3);
  // The exception of "banana" drops its first break; the whole-word entry of
  // "bananas" flips the break after letter 3.
  const uint32_t flip = (0x80000000u >> 1) >> 8;
  d.spec.masks = {0x80000000u >> 3 >> 8, flip};
  d.spec.exceptions = {{"banana", flip}};
  ASSERT_TRUE(d.tables.InsertWholeWord({"bananas", 0}));
  HyphenationContext c = Load(d.Image());
  ASSERT_TRUE(c.dictionary);
  EXPECT_EQ(Hyphenate(c, "banana"), "bana-na");
  EXPECT_EQ(Hyphenate(c, "bandana"), "banda-na");
  c.points.Clear();
  c.points.Set(1);
  CorrectWordMask("bananas", 7, c);
  EXPECT_EQ(Marks("bananas", c.points), "ba-na-nas");
  // In special mode an index below 104 is passed over.
  c.dictionary->specialMode = 1;
  CorrectWordMask("bananas", 7, c);
  EXPECT_EQ(c.spellingChanged, 0);
}

TEST_F(HyphenationTest, EveryPartKeepsAVowel) {
  struct Case {
    const char* word;
    std::vector<unsigned> breaks;
    const char* kept;
  } cases[] = {
      {"abstract", {1, 2}, "abstract"},          // "s" alone has no vowel: both go
      {"hyphenation", {1, 5}, "hy-phen-ation"},  // y counts
      {"strengths", {2}, "strengths"},           // "str" has none
      {"banana", {1, 3, 5}, "ba-na-na"},         // nothing after the last letter
      {"rhythm", {2}, "rhythm"},                 // nor "thm" after the last
      {"tsk", {0}, "tsk"},
  };
  for (const Case& c : cases) {
    LetterMask m;
    for (unsigned b : c.breaks) m.Set(b);
    KeepVowelsBetweenBreaks(c.word, int(std::strlen(c.word)), m);
    EXPECT_EQ(Marks(c.word, m), c.kept) << c.word;
  }
}

TEST_F(HyphenationTest, ShortWordsGetNoBreak) {
  SmallDictionary d;
  d.spec.left = 3;
  d.spec.right = 3;
  HyphTables& t = d.tables;
  ASSERT_TRUE(t.InsertTriple({Around("abcdef", 2, 3), true}));
  HyphenationContext c = Load(d.Image());
  ASSERT_TRUE(c.dictionary);
  EXPECT_EQ(Hyphenate(c, "abcdef"), "abc-def");
  EXPECT_EQ(Hyphenate(c, "abcde"), "abcde");
}

TEST_F(HyphenationTest, BadFilesFailTheLoadWithAStatus) {
  const std::vector<uint8_t> good = SmallDictionary().Image();
  struct Case {
    const char* what;
    size_t at;
    uint8_t value;
    uint8_t statusC;
  } cases[] = {
      {"not C", 0, 'D', HYST_BAD_HEADER},
      {"kind", 385, 6, HYST_BAD_HEADER},
      {"version", 389, 3, HYST_BAD_HEADER},
      {"language", 387, 5, HYST_BAD_HEADER},
      // Table header words 6 and 9: masks past twice the slots.
      {"pair mask", 512 + 12, 0x02, HYST_BAD_HEADER},
      {"triple mask", 512 + 18, 0x02, HYST_BAD_HEADER},
      {"table block", 396, 0x40, HYST_SEEK | HYST_READ},
  };
  // The small image has one bucket block and one data block before the tables.
  const size_t tables = 3 * 512;
  for (Case k : cases) {
    std::vector<uint8_t> bad = good;
    if (k.at >= 512 && k.at < 1024) k.at += tables - 512;
    bad[k.at] = k.value;
    HyphenationContext c = Load(bad);
    EXPECT_FALSE(c.dictionary) << k.what;
    EXPECT_EQ(c.result, 8) << k.what;
    EXPECT_EQ(c.statusA & 0x02, 0x02) << k.what;
    EXPECT_NE(c.statusC & k.statusC, 0) << k.what << " " << int(c.statusC);
  }
  // A truncated table and no file at all.
  HyphenationContext shortFile = Load(std::vector<uint8_t>(good.begin(), good.end() - 100));
  EXPECT_EQ(shortFile.statusC & HYST_READ, HYST_READ);
  HyphenationContext none;
  std::strcpy(none.path, "C:\\NONE.HPH");
  EXPECT_EQ(OpenHyphenationDictionary(none), 8);
  EXPECT_EQ(none.statusC & HYST_OPEN, HYST_OPEN);
}

TEST_F(HyphenationTest, AnExceptionPointingPastTheMasksFailsTheRequest) {
  SmallDictionary d;
  d.spec.masks = {0x400000};
  d.spec.exceptions = {{"lemon", 0x400000}};
  std::vector<uint8_t> image = d.Image();
  // Bucket data lives in block 2; make its index point past the 104 masks.
  for (size_t i = 1024; i < 1536; ++i)
    if (image[i] == 1) image[i] = 200;
  HyphenationContext c = Load(image);
  ASSERT_TRUE(c.dictionary);
  c.requestCode = HYREQ_HYPHENATE;
  EXPECT_EQ(RunHyphenationRequest("lemon", c), 8);
}

// The speller session: a missing dictionary turns hyphenation off; the
// request and HyphenateWord write one mark per letter.
TEST_F(HyphenationTest, TheSpellerHyphenatesThroughItsContext) {
  test::RuleDictionary rules(16);
  rules.Add("table");
  const std::string main = test::WriteDictionary(rules.Bytes(), "RULES.DCT");
  SpellerConfig config;
  config.language = 16;
  config.mainPath = main.c_str();
  config.hyphenationPath = "C:\\MISSING.HPH";
  config.hasHyphenationPath = true;
  auto missing = CreateSpeller(config, 0);
  ASSERT_TRUE(missing && missing->open);
  EXPECT_EQ(missing->status & SPST_HYPHENATION, SPST_HYPHENATION);
  EXPECT_EQ(missing->hyphenationFlag, 0);
  std::vector<uint16_t> marks(8, 9);
  EXPECT_EQ(HyphenateWord("table", marks.data(), *missing), 0);

  SmallDictionary d;
  d.Break("table", 1);
  // A 33-letter word whose last break lies in the second half of the mask.
  const std::string longWord = "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaatable";
  d.Break(longWord, 33);
  test::WriteDictionary(d.Image(), "TEST.HPH");
  config.hyphenationPath = "C:\\TEST.HPH";
  auto s = CreateSpeller(config, 0);
  ASSERT_TRUE(s && s->open);
  ASSERT_TRUE(s->hyphenation && s->hyphenation->dictionary) << std::hex << s->status;
  ASSERT_EQ(HyphenateWord("Table", marks.data(), *s), 1);
  EXPECT_EQ(std::vector<uint16_t>(marks.begin(), marks.begin() + 5),
            (std::vector<uint16_t>{0, 1, 0, 0, 0}));
  std::vector<uint16_t> many(longWord.size(), 9);
  ASSERT_EQ(HyphenateWord(longWord.c_str(), many.data(), *s), 1);
  EXPECT_EQ(many[33], 1);
  EXPECT_EQ(many[32], 0);
  EXPECT_EQ(HyphenateWord("ta", marks.data(), *s), 1);
  EXPECT_EQ(marks[0], 0);

  // The text engine's entry: switched off, no session, then the codes' low bytes.
  const uint16_t codes[] = {0x154, 'a', 'b', 'l', 'e', 0};  // "Table" with a high byte on T
  std::vector<uint16_t> strengths(5, 7);
  EXPECT_EQ(HyphenateTextCodes(false, codes, strengths.data()), 1);
  EXPECT_EQ(strengths[1], 7);
  EXPECT_EQ(HyphenateTextCodes(true, codes, strengths.data()), 0);
  SpellerCell cell{std::move(s)};
  CSpellerHyphenation session(cell);
  EXPECT_TRUE(session.HyphenationAvailable());
  textengine::SetHyphenationSession(&session);
  EXPECT_EQ(HyphenateTextCodes(true, codes, strengths.data()), 1);
  textengine::SetHyphenationSession(nullptr);
  EXPECT_EQ(strengths, (std::vector<uint16_t>{0, 1, 0, 0, 0}));
}

}  // namespace
