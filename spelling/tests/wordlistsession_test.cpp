// The spelling part: a word list written to and read back from its "dict"
// chunk, byte for byte, and crafted chunks that must be refused.
#include "spelling/wordlistsession.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "spelling/speller.h"
#include "spelling/spellingstream.h"
#include "spelling/tests/dictfixture.h"
#include "spelling/userdictionary.h"

namespace spelling {
namespace {

using Chunk = CMemorySpellingStream::Chunk;

// Lays out one stored word as little-endian bytes: category, flag, marks0 and four zero bytes,
// then the length, the letters and a closing zero. 14 bytes therefore stand before the first
// letter.
std::vector<uint8_t> Entry(uint16_t category, uint16_t flag, uint32_t marks0,
                           const std::string& word, int length = -1) {
  // By default the length counts the closing zero, so "one" stores 4. A length given by the caller
  // is stored unchanged and may contradict the letters, which the crafted cases rely on.
  const uint16_t n = uint16_t(length < 0 ? word.size() + 1 : size_t(length));
  std::vector<uint8_t> b = {uint8_t(category), uint8_t(category >> 8), uint8_t(flag),
                            uint8_t(flag >> 8)};
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(marks0 >> (8 * i)));
  for (int i = 0; i < 4; ++i) b.push_back(0);
  b.push_back(uint8_t(n));
  b.push_back(uint8_t(n >> 8));
  b.insert(b.end(), word.begin(), word.end());
  b.push_back(0);
  return b;
}

// The count is written as given and not taken from entries, so a chunk can claim 60000 words and
// hold one.
std::vector<uint8_t> DictBytes(uint16_t count, const std::vector<std::vector<uint8_t>>& entries) {
  std::vector<uint8_t> b = {uint8_t(count), uint8_t(count >> 8)};
  for (const auto& e : entries) b.insert(b.end(), e.begin(), e.end());
  return b;
}

TEST(WordListSessionTest, WritesAndReadsItsWords) {
  CSpellChecker checker(SPELLING_LIST_SIZE);
  EXPECT_EQ(checker.Kind(), 16);
  EXPECT_EQ(checker.SubKind(), 0u);
  ASSERT_TRUE(checker.Session());
  EXPECT_TRUE(checker.Session()->IsOpen());
  WordAttributes plain;
  WordAttributes marked;
  marked.marks.word[0] = 0x40000000u;
  marked.addFlag = 1;
  marked.category = 16;
  EXPECT_EQ(checker.AddWord("Inkstra", plain), 1);
  EXPECT_EQ(checker.AddWord("hyphen", marked), 1);
  // A word of 65 letters is refused with 0, and the chunk expected below holds just the two words
  // accepted before it.
  EXPECT_EQ(checker.AddWord(std::string(65, 'a').c_str(), plain), 0);

  CMemorySpellingStream out;
  EXPECT_EQ(checker.Write(out), 1);
  ASSERT_EQ(out.Chunks().size(), 1u);
  const Chunk& dict = out.Chunks()[0];
  EXPECT_EQ(dict.id, "dict");
  EXPECT_EQ(dict.listType, "didc");
  // The addFlag of 1 comes out as 0x40 in the flag field. The words stand in the order they were
  // added: sorted without regard to capitals, "hyphen" would come before "Inkstra".
  EXPECT_EQ(dict.bytes,
            DictBytes(2, {Entry(0, 0, 0, "Inkstra"), Entry(16, 0x40, 0x40000000u, "hyphen")}));

  CSpellChecker again(SPELLING_LIST_SIZE);
  CMemorySpellingStream in(out.Chunks());
  EXPECT_EQ(again.Read(in), 1);
  CMemorySpellingStream rewritten;
  EXPECT_EQ(again.Write(rewritten), 1);
  EXPECT_EQ(rewritten.Chunks()[0].bytes, dict.bytes);
  EXPECT_EQ(again.GetWordListRequest()->store->wordCount, 2);
}

// Three inputs without words to read: a chunk of another id, a "dict" chunk whose second field is
// true, and a stream with no chunk. Read answers 1 for each, so a missing word list is no failure
// and the session stays open.
TEST(WordListSessionTest, SkipsAChunkThatIsNoWordList) {
  CWordListSession session(SPELLING_LIST_SIZE);
  CMemorySpellingStream other({Chunk{"text", false, "", {1, 2, 3}}});
  EXPECT_EQ(session.Read(other), 1);
  CMemorySpellingStream list({Chunk{"dict", true, "", {}}});
  EXPECT_EQ(session.Read(list), 1);
  CMemorySpellingStream nothing;
  EXPECT_EQ(session.Read(nothing), 1);
  EXPECT_EQ(session.Request().store->wordCount, 0);
  EXPECT_TRUE(session.IsOpen());
}

// The name becomes part of the generated test's name, so it must be unique among the cases and
// free of spaces and punctuation.
struct CraftedCase {
  const char* name;
  std::vector<uint8_t> bytes;
  uint16_t result;
  uint16_t words;  // words read before the result
};

class CraftedChunkTest : public ::testing::TestWithParam<CraftedCase> {};

TEST_P(CraftedChunkTest, IsReadSafely) {
  const CraftedCase& c = GetParam();
  CWordListSession session(SPELLING_LIST_SIZE);
  CMemorySpellingStream in({Chunk{"dict", false, "", c.bytes}});
  EXPECT_EQ(session.Read(in), c.result);
  EXPECT_EQ(session.Request().store->wordCount, c.words);
  // A refused chunk also closes the session: it is expected to be open exactly when Read gave 1.
  EXPECT_EQ(session.IsOpen(), c.result == 1);
}

// The closing zero of "abc" becomes 'd' while the stored length stays 4, so the length still fits
// the chunk and only the missing zero can cause the refusal.
std::vector<uint8_t> WithoutZero() {
  std::vector<uint8_t> e = Entry(0, 0, 0, "abc");
  e.back() = 'd';
  return DictBytes(1, {e});
}

// LengthAbove65 really holds the 71 bytes it claims, so the limit is tested and not the chunk's
// end. HeaderCutShort has a full count of 1 but three bytes behind it, too few for an entry, so no
// word is read and the result is still 1. CountCutShort lacks half of the count itself and fails.
INSTANTIATE_TEST_SUITE_P(
    Cases, CraftedChunkTest,
    ::testing::Values(
        CraftedCase{"Good", DictBytes(2, {Entry(0, 0, 0, "one"), Entry(0, 0, 0, "two")}), 1, 2},
        // A count beyond what the chunk holds is cut to what it can hold.
        CraftedCase{"CountBeyondChunk", DictBytes(60000, {Entry(0, 0, 0, "one")}), 1, 1},
        CraftedCase{"LengthZero", DictBytes(1, {Entry(0, 0, 0, "abc", 0)}), 0, 0},
        CraftedCase{"LengthAbove65", DictBytes(1, {Entry(0, 0, 0, std::string(70, 'a'), 71)}), 0,
                    0},
        CraftedCase{"LengthBeyondChunk", DictBytes(1, {Entry(0, 0, 0, "abc", 60)}), 0, 0},
        CraftedCase{"NoTerminatingZero", WithoutZero(), 0, 0},
        CraftedCase{"CategoryAbove31", DictBytes(1, {Entry(40, 0, 0, "abc")}), 0, 0},
        CraftedCase{"HeaderCutShort", {1, 0, 0, 0, 0}, 1, 0},
        CraftedCase{"CountCutShort", {1}, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WordListSessionTest, FailsWithTheStream) {
  CSpellChecker checker(SPELLING_LIST_SIZE);
  checker.AddWord("word", {});
  // Wherever among these five points the stream begins to fail, Write has to report 0 and not a
  // partial success.
  for (int n = 1; n <= 5; ++n) {
    CMemorySpellingStream out;
    out.FailWritesFrom(n);
    EXPECT_EQ(checker.Write(out), 0) << n;
  }
  // The listing was ended each time: the list still works.
  CMemorySpellingStream out;
  EXPECT_EQ(checker.Write(out), 1);
}

TEST(WordListSessionTest, TakesPartInVerification) {
  test::Fixture f;
  f.AddBlock(test::Word(0x00, "word"), "word");
  const std::string path = test::WriteDictionary(f.Bytes());
  SpellerConfig config;
  config.language = 16;
  config.mainPath = path.c_str();
  SpellerCell cell;
  cell.session = CreateSpeller(config, 0);
  ASSERT_EQ(cell.session->open, 1);
  SpellerSession& s = *cell.session;

  auto checker = CreateSpellCheckerPart();
  ASSERT_TRUE(checker);
  checker->AddWord("Inkstra", {});
  const uint16_t id = AttachSpellChecker(*checker, cell);
  EXPECT_EQ(id, 1);
  s.requestCode = SPREQ_VERIFY;
  EXPECT_EQ(RunSpellerRequest("Inkstra", s), SPRES_FOUND);
  EXPECT_EQ(s.verificationFlags & 0x0020, 0x0020);
  // The list holds the word with a capital only, so the small-letter form is answered as changed
  // and the stored spelling is offered as the alternative.
  EXPECT_EQ(RunSpellerRequest("inkstra", s), SPRES_CHANGED);
  EXPECT_STREQ(s.Alternative(0), "Inkstra");
  EXPECT_EQ(RunSpellerRequest("word", s), SPRES_FOUND);

  // A word marked as excluded is rejected before the dictionary is asked.
  WordAttributes excluded;
  // The same text is in the main dictionary, so the refusal below can come only from the attached
  // list.
  excluded.addFlag = 1;
  checker->AddWord("word", excluded);
  EXPECT_EQ(RunSpellerRequest("word", s), SPRES_NOT_FOUND);
  EXPECT_EQ(s.detail & 0x0020, 0x0020);

  EXPECT_EQ(DetachSpellChecker(id, cell), 1);
  EXPECT_EQ(RunSpellerRequest("Inkstra", s), SPRES_NOT_FOUND);
}

}  // namespace
}  // namespace spelling
