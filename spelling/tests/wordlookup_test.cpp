// Verifying words against small dictionaries: the block scan, the capitals
// verdict, the cache and the quick table.
#include "spelling/wordlookup.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "spelling/maindictionary.h"
#include "spelling/speller.h"
#include "spelling/tests/dictfixture.h"
#include "spelling/wordblocks.h"

namespace spelling {
namespace {

using test::Fixture;
using test::Word;

std::unique_ptr<SpellerSession> Open(const Fixture& f) {
  const std::string path = test::WriteDictionary(f.Bytes());
  SpellerConfig config;
  config.language = 16;
  config.mainPath = path.c_str();
  auto s = CreateSpeller(config, 0);
  EXPECT_EQ(s->open, 1) << std::hex << s->status;
  return s;
}

uint16_t Verify(SpellerSession& s, const char* word, uint16_t code = SPREQ_VERIFY) {
  s.requestCode = code;
  return RunSpellerRequest(word, s);
}

TEST(WordLookupTest, ResolvesCapitals) {
  Fixture f;
  // mcdonald with capitals at 0 and 2 (marking), then two plain words.
  f.AddBlock(Word(0x40, "McDonald") + Word(0x08, "paris") + Word(0x85, "paris") +
                 Word(0x05, "pear") + Word(0x44, "USA"),
             "mcdo");
  auto s = Open(f);
  EXPECT_EQ(Verify(*s, "Paris"), SPRES_FOUND);
  EXPECT_EQ(Verify(*s, "PARIS"), SPRES_FOUND);
  EXPECT_EQ(Verify(*s, "McDonald"), SPRES_FOUND);
  // Capitals only stand for mixed capitals as they stand for small letters.
  EXPECT_EQ(Verify(*s, "MCDONALD"), SPRES_FOUND);
  EXPECT_STREQ(s->currentWord, "MCDONALD");
  EXPECT_EQ(Verify(*s, "USA"), SPRES_FOUND);
  EXPECT_EQ(Verify(*s, "usa"), SPRES_CHANGED);
  EXPECT_STREQ(s->Alternative(0), "USA");
  EXPECT_EQ(Verify(*s, "Pear"), SPRES_FOUND);
  EXPECT_STREQ(s->currentWord, "Pear");
  EXPECT_EQ(Verify(*s, "pare"), SPRES_NOT_FOUND);
  EXPECT_EQ(Verify(*s, ""), SPRES_NOT_FOUND);
  EXPECT_EQ(Verify(*s, std::string(65, 'a').c_str()), SPRES_FAILED);
  EXPECT_EQ(Verify(*s, "pe=ar"), SPRES_FOUND);
  EXPECT_EQ(s->wordResult->extraMask.word[0], 0x40000000u);
}

TEST(WordLookupTest, CorrectsAWordThatExistsOnlyWithCapitals) {
  Fixture f;
  f.AddBlock(Word(0x80, "paris"), "pari");
  auto s = Open(f);
  EXPECT_EQ(Verify(*s, "Paris"), SPRES_FOUND);
  EXPECT_EQ(Verify(*s, "PARIS"), SPRES_FOUND);
  // Twice: the second time the word comes from the verification cache.
  for (int pass = 0; pass < 2; ++pass) {
    EXPECT_EQ(Verify(*s, "paris"), SPRES_CHANGED) << pass;
    EXPECT_EQ(s->alternativeCount, 1);
    EXPECT_STREQ(s->Alternative(0), "Paris");
    EXPECT_EQ(s->detail & SPDET_CORRECTED, SPDET_CORRECTED);
  }
  EXPECT_EQ(Verify(*s, "PARIS", SPREQ_VERIFY_EXACT), SPRES_FOUND);
}

TEST(WordLookupTest, RecordsHomographsAndKeepsAtMostThree) {
  Fixture f;
  // us, Us (capital initial), US (all capitals), then a fourth homograph.
  f.AddBlock(
      Word(0x00, "us") + Word(0x80, "") + Word(0x42, "US") + Word(0x02, "us") + Word(0x00, "e"),
      "us");
  auto s = Open(f);
  s->requestCode = SPREQ_VERIFY_EXACT;
  EXPECT_EQ(Verify(*s, "uS", SPREQ_VERIFY_EXACT), SPRES_CHANGED);
  EXPECT_EQ(s->wordResult->matchCount, 3);
  EXPECT_EQ(s->wordResult->matchClass[0], CASE_NONE);
  EXPECT_EQ(s->wordResult->matchClass[1], CASE_INITIAL);
  EXPECT_EQ(s->wordResult->matchClass[2], CASE_ALL);
  // The scan ends at the homograph whose capitals are the input's.
  EXPECT_EQ(Verify(*s, "Us", SPREQ_VERIFY_EXACT), SPRES_FOUND);
  EXPECT_EQ(s->wordResult->matchCount, 2);
  EXPECT_EQ(Verify(*s, "use", SPREQ_VERIFY_EXACT), SPRES_FOUND);
}

TEST(WordLookupTest, ClampsRemovalCountsAndSurvivesCorruptStreams) {
  Fixture f;
  // Removing 63 letters of a 3-letter word keeps none; a count byte 0 ends
  // the block's content.
  f.AddBlock(Word(0x00, "abc") + Word(0x3F, "xyz") + std::string("\x00qq\x00", 4), "abc");
  auto s = Open(f);
  EXPECT_EQ(Verify(*s, "xyz"), SPRES_FOUND);
  EXPECT_EQ(Verify(*s, "abcxyz"), SPRES_NOT_FOUND);
  EXPECT_EQ(Verify(*s, "qq"), SPRES_NOT_FOUND);
}

// What one verification gave: the verdict, the word as written back, the first
// alternative and the matches the scan recorded.
std::string Outcome(SpellerSession& s, const std::string& word, uint16_t code) {
  const uint16_t r = Verify(s, word.c_str(), code);
  const WordResult& w = *s.wordResult;
  std::string out = std::to_string(r) + " " + s.currentWord + " " + s.Alternative(0) + " |";
  for (int i = 0; i < w.matchCount; ++i)
    out += " " + std::to_string(w.matchClass[i]) + "/" + std::to_string(w.matchCase[i].word[0]) +
           "/" + std::to_string(w.matchFlags[i]);
  return out + " " + std::to_string(s.dictionary->wordFlags);
}

TEST(WordLookupTest, LooksAtTheWordsAfterOneItMayNotAccept) {
  // "abc" is of a category the speller does not accept: "abcd" after it keeps its three
  // letters, more than "ab" shares with "abcd", and is the word all the same.
  Fixture f;
  f.AddBlock(Word(0x00, "ab") + Word(0x00, "c", 0x40) + Word(0x00, "d") + Word(0x00, "e"), "ab");
  for (bool indexed : {true, false}) {
    auto s = Open(f);
    if (!indexed) s->dictionary->wordIndex.reset();
    EXPECT_EQ(Verify(*s, "abcd"), SPRES_FOUND) << indexed;
    EXPECT_EQ(Verify(*s, "abcde"), SPRES_FOUND) << indexed;
    EXPECT_EQ(Verify(*s, "abc"), SPRES_NOT_FOUND) << indexed;
    EXPECT_EQ(Verify(*s, "abce"), SPRES_NOT_FOUND) << indexed;
  }
}

TEST(WordLookupTest, StartsAtTheWordIndexAsTheScanFromTheBlockWouldFind) {
  Fixture f;
  f.blockSize = 128;
  // More words a block than one restart covers; homographs across a block's end;
  // capitals marked letter by letter across restarts; a word not acceptable; words
  // that are the beginnings of others.
  f.AddBlock(Word(0x00, "ab") + Word(0x00, "c", 0x40) + Word(0x00, "d") + Word(0x01, "e") +
                 Word(0x01, "f") + Word(0x02, "ke") + Word(0x40, "MacHine") + Word(0x40, "s") +
                 Word(0x48, "mcDonald") + Word(0x08, "tree"),
             "ab");
  f.AddBlock(Word(0x80, "tree") + Word(0x00, "s") + Word(0x05, "us") + Word(0x80, "") +
                 Word(0x42, "US") + Word(0x00, "e") + Word(0x00, "d") + Word(0x01, "r") +
                 Word(0x00, "s"),
             "tree");
  f.AddBlock(Word(0x00, "zoo") + Word(0x00, "m") + Word(0x00, "s"), "zoo");
  auto indexed = Open(f);
  auto scanned = Open(f);
  ASSERT_TRUE(indexed->dictionary->wordIndex);
  EXPECT_GT(indexed->dictionary->wordIndex->restarts.size(), 3u);
  scanned->dictionary->wordIndex.reset();
  std::vector<std::string> words = {
      "ab",      "abc",     "abcd",     "abce",     "abcf",     "abke",     "machine",
      "MacHine", "MACHINE", "Machines", "MacHines", "mcdonald", "McDonald", "mcDonald",
      "tree",    "Tree",    "TREE",     "trees",    "us",       "Us",       "US",
      "use",     "used",    "user",     "users",    "zoo",      "zoom",     "zooms",
      "zoos",    "zz",      "a",        "aa",       "abb",      "trej",     "usex"};
  for (const std::string& w : std::vector<std::string>(words)) {
    words.push_back(w + "x");
    words.push_back(w.substr(0, w.size() - 1));
  }
  for (const std::string& w : words)
    for (uint16_t code : {SPREQ_VERIFY, SPREQ_VERIFY_EXACT})
      EXPECT_EQ(Outcome(*indexed, w, code), Outcome(*scanned, w, code)) << w << " " << code;
  EXPECT_EQ(Verify(*indexed, "users"), SPRES_FOUND);
  EXPECT_EQ(Verify(*indexed, "Trees"), SPRES_FOUND);
  EXPECT_EQ(Verify(*indexed, "abke"), SPRES_FOUND);
  EXPECT_EQ(Verify(*indexed, "usex"), SPRES_NOT_FOUND);
}

TEST(WordLookupTest, GoesWithoutAWordIndexOnBlocksOutOfOrder) {
  Fixture f;
  f.AddBlock(Word(0x00, "pear") + Word(0x04, "apple"), "pear");
  auto s = Open(f);
  EXPECT_FALSE(s->dictionary->wordIndex);
  // The scan stops at "pear", after which no word sorts before "apple".
  EXPECT_EQ(Verify(*s, "pear"), SPRES_FOUND);
  EXPECT_EQ(Verify(*s, "apple"), SPRES_NOT_FOUND);
  // A block whose first word is not written as its first-word search reads it.
  Fixture g;
  g.AddBlock(Word(0x00, "Pear"), "pear");
  EXPECT_FALSE(Open(g)->dictionary->wordIndex);
}

TEST(WordLookupTest, ExpandsCodes) {
  // Every code terminal when the code table's first word is 0.
  Fixture all;
  all.noPairs = true;
  all.AddBlock(Word(0x00, "tree"), "tree");
  auto s = Open(all);
  EXPECT_EQ(s->dictionary->lastTerminalCode, 511);
  EXPECT_EQ(Verify(*s, "tree"), SPRES_FOUND);

  // Pair codes expand depth first: 511 = "tr" (t, r), 510 = (511, "ee"), 509 = "ee".
  Fixture pairs;
  const uint16_t t = Fixture::Code('t'), r = Fixture::Code('r'), e = Fixture::Code('e');
  pairs.pairs = {{t, r}, {511, 509}, {e, e}};
  pairs.blocks.push_back({Fixture::Code(0), 510, Fixture::Code(1), Fixture::Code(0x80)});
  pairs.keys.push_back("tree");
  s = Open(pairs);
  EXPECT_EQ(Verify(*s, "tree"), SPRES_FOUND);
  EXPECT_EQ(Verify(*s, "eetr"), SPRES_NOT_FOUND);

  // A block whose first code is 0 holds no word.
  Fixture empty;
  empty.blocks.push_back({0, Fixture::Code(0), Fixture::Code('a'), Fixture::Code('b')});
  empty.keys.push_back("ab");
  s = Open(empty);
  EXPECT_EQ(Verify(*s, "ab"), SPRES_NOT_FOUND);
}

TEST(WordLookupTest, FindsTheBlockRange) {
  Fixture f;
  f.AddBlock(Word(0, "abba"), "abba");
  f.AddBlock(Word(0, "test"), "test");
  f.AddBlock(Word(0, "testing"), "test");
  f.AddBlock(Word(0, "tests"), "test");
  f.AddBlock(Word(0, "zoo"), "zoo");
  auto s = Open(f);
  uint16_t extra = 0;
  // The block before the run and the whole run.
  EXPECT_EQ(FindBlockRange("testy", 0, 4, extra, *s->dictionary), 0);
  EXPECT_EQ(extra, 3);
  EXPECT_EQ(FindBlockRange("b", 0, 0, extra, *s->dictionary), 0);
  EXPECT_EQ(extra, 0);
  EXPECT_EQ(FindBlockRange("zz", 0, 1, extra, *s->dictionary), 4);
  EXPECT_EQ(extra, 0);
  EXPECT_EQ(Verify(*s, "tests"), SPRES_FOUND);
  EXPECT_EQ(Verify(*s, "abba"), SPRES_FOUND);
  EXPECT_EQ(Verify(*s, "zoo"), SPRES_FOUND);
}

TEST(WordLookupTest, KeepsLongWordsOutOfTheQuickTable) {
  // A quick table of 4 slots with one entry: length 8 and the hash of a
  // 40-letter word, so that only the length test can keep that word out.
  const std::string longWord(40, 'q');
  uint16_t hash = 0;
  uint16_t check = 0;
  HashWord(longWord.c_str(), 0, 39, hash, check);
  Fixture f;
  f.AddBlock(Word(0, "a"), "a");
  f.quick.assign(12, 0);
  const uint32_t slot = check & 3;
  f.quick[slot] = 0x80 | 8;
  f.quick[4 + slot] = uint8_t(hash >> 8);
  f.quick[8 + slot] = uint8_t(hash & 0xFF);
  auto s = Open(f);
  s->requestCode = SPREQ_VERIFY;
  s->wordResult->inputClass = CASE_NONE;
  EXPECT_EQ(FindFrequentWord(longWord.c_str(), 40, *s), SPRES_NOT_FOUND);
  EXPECT_EQ(Verify(*s, longWord.c_str()), SPRES_NOT_FOUND);

  // The same entry made for an 8-letter word is found.
  const std::string word = "quickest";
  HashWord(word.c_str(), 0, 7, hash, check);
  Fixture g;
  g.AddBlock(Word(0, "a"), "a");
  g.quick.assign(12, 0);
  g.quick[check & 3] = 0x80 | 8;
  g.quick[4 + (check & 3)] = uint8_t(0x80 | hash >> 8);  // written with a capital
  g.quick[8 + (check & 3)] = uint8_t(hash & 0xFF);
  s = Open(g);
  EXPECT_EQ(Verify(*s, "Quickest"), SPRES_FOUND);
  EXPECT_EQ(s->wordResult->resultFlags & RESULT_FROM_QUICK, RESULT_FROM_QUICK);
  EXPECT_EQ(Verify(*s, "quickest"), SPRES_NOT_FOUND);
}

TEST(WordLookupTest, SharesCacheSlotsBetweenWords) {
  // Two words of one cache slot replace each other there and stay findable.
  std::string first;
  std::string second;
  std::map<int, std::string> bySlot;
  for (char a = 'a'; a <= 'z' && second.empty(); ++a) {
    for (char b = 'a'; b <= 'z' && second.empty(); ++b) {
      const std::string w = {a, b, 'x'};
      uint16_t hash = 0;
      uint16_t check = 0;
      HashWord(w.c_str(), 0, 2, hash, check);
      auto [it, fresh] = bySlot.emplace(check & 0xFF, w);
      if (!fresh) {
        first = it->second;
        second = w;
      }
    }
  }
  ASSERT_FALSE(second.empty());
  Fixture f;
  f.AddBlock(Word(0, first) + Word(0x03, second), first);
  auto s = Open(f);
  for (int pass = 0; pass < 2; ++pass) {
    for (const std::string& w : {first, second}) {
      EXPECT_EQ(Verify(*s, w.c_str()), SPRES_FOUND) << w;
      EXPECT_EQ(s->wordResult->resultFlags & RESULT_FROM_CACHE, 0) << w;
    }
  }
  EXPECT_EQ(Verify(*s, second.c_str()), SPRES_FOUND);
  EXPECT_EQ(s->wordResult->resultFlags & RESULT_FROM_CACHE, RESULT_FROM_CACHE);
}

TEST(WordLookupTest, HashesAsANumberModulo32749) {
  uint16_t hash = 0;
  uint16_t check = 0;
  HashWord("ab", 0, 1, hash, check);
  EXPECT_EQ(hash, ('a' * 256 + 'b') % 32749);
  EXPECT_EQ(check, ('a' ^ hash) & 32767);
  HashWord("xabx", 1, 2, hash, check);
  EXPECT_EQ(hash, ('a' * 256 + 'b') % 32749);
}

TEST(WordLookupTest, ChecksCapitals) {
  LetterMask none;
  LetterMask first;
  first.Set(0);
  LetterMask mixed;
  mixed.Set(0);
  mixed.Set(2);
  EXPECT_EQ(CheckCapitals("paris", 5, CASE_ALL, none, CASE_INITIAL, first), 0);
  EXPECT_EQ(CheckCapitals("paris", 5, CASE_NONE, none, CASE_INITIAL, first), 8);
  EXPECT_EQ(CheckCapitals("mcdonald", 8, CASE_ALL, none, CASE_MIXED, mixed), 0);
  EXPECT_EQ(CheckCapitals("mc-donald", 9, CASE_ALL, none, CASE_MIXED, mixed), 0);
  EXPECT_EQ(CheckCapitals("mcdonald", 8, CASE_MIXED, mixed, CASE_MIXED, mixed), 0);
  EXPECT_EQ(CheckCapitals("mcdonald", 8, CASE_MIXED, mixed, CASE_NONE, none), 8);
}

TEST(WordLookupTest, MatchesPatterns) {
  struct Case {
    const char* word;
    const char* pattern;
    int match;
  };
  const Case cases[] = {
      {"hello", "h?llo", 1}, {"hello", "h*o", 1},
      {"hello", "*l*l*", 1}, {"hello", "h?lo", 0},
      {"hello", "*x*", 0},   {"he", "h*e*", 1},
      {"abc", "abc", 1},     {"abc", "ab", 0},
      {"", "*", 1},          {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*a*a*a*a*a*a*c", 0}};
  for (const Case& c : cases)
    EXPECT_EQ(MatchWildcard(c.word, int(strlen(c.word)), c.pattern, int(strlen(c.pattern))),
              c.match)
        << c.word << " " << c.pattern;

  struct Norm {
    const char* in;
    const char* out;
  };
  const Norm norms[] = {{"a**b", "a*b"},
                        {"a*?b*c", "a?*b*c"},
                        {"a*b?*c", "a*b*?c"},
                        {"a*??*b", "a??*b"},
                        {"abc", "abc"}};
  for (const Norm& n : norms) {
    char p[16];
    strcpy(p, n.in);
    EXPECT_EQ(NormalisePattern(p, int(strlen(p))), 1);
    EXPECT_STREQ(p, n.out) << n.in;
  }
}

TEST(WordLookupTest, ListsWordsMatchingAPattern) {
  Fixture f;
  f.AddBlock(Word(0, "at") + Word(0x01, "x") + Word(0x02, "bcd") + Word(0x83, "ax"), "at");
  auto s = Open(f);
  s->requestCode = SPREQ_PATTERN;
  s->ClearAlternatives();
  s->dictionary->patternMinLength = 2;
  s->dictionary->patternMaxLength = 2;
  EXPECT_EQ(ScanBlocks("a?", 2, 0, 0, *s), SPRES_FOUND);
  ASSERT_EQ(s->alternativeCount, 3);
  EXPECT_STREQ(s->Alternative(0), "at");
  EXPECT_STREQ(s->Alternative(1), "ax");
  EXPECT_STREQ(s->Alternative(2), "Ax");

  s->requestCode = SPREQ_LETTERS;
  s->ClearAlternatives();
  s->dictionary->patternMinLength = 1;
  s->dictionary->letterBudget[uint8_t('a')] = 1;
  s->dictionary->letterBudget[uint8_t('t')] = 1;
  EXPECT_EQ(ScanBlocks("ta", 2, 0, 0, *s), SPRES_FOUND);
  ASSERT_EQ(s->alternativeCount, 1);
  EXPECT_STREQ(s->Alternative(0), "at");
}

}  // namespace
}  // namespace spelling
