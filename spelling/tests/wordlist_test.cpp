// User word lists through their request record: opening, finding, adding with
// marks and eviction, deleting, listing and matching.
#include "spelling/wordlist.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "spelling/userdictionary.h"

namespace spelling {
namespace {

// Drives user word lists through RunWordListRequest with a WordListRequest record that carries
// both the question and the answer. The request code picks the operation, and the outcome comes
// back as a result, 0 or 8 in these tests, with a detail that tells more. Run, Add and List wrap
// this for the fixture's record, whose store is there once the open request has run and is kept
// between calls. Settings such as the listing order and the eviction switch also stay in the
// record until a test changes them.
struct Outcome {
  uint16_t result;
  uint16_t detail;
  friend bool operator==(const Outcome&, const Outcome&) = default;
};

std::ostream& operator<<(std::ostream& o, const Outcome& x) {
  return o << x.result << "/" << x.detail;
}

class WordListTest : public ::testing::Test {
 protected:
  void Open(uint32_t size = 2048) {
    m_list.requestCode = WLREQ_OPEN;
    m_list.size = size;
    RunWordListRequest("", 0, 0, m_list);
  }
  Outcome Run(uint16_t code, const std::string& word = "", int category = 0) {
    m_list.requestCode = code;
    RunWordListRequest(word.c_str(), int(word.size()), category, m_list);
    return {m_list.result, m_list.detail};
  }
  // Marks are counted from the top bit: 0x80000000 stands after the first letter and 0x40000000
  // after the second. They are written anew each time, since the record may still hold those of an
  // earlier call.
  Outcome Add(const std::string& word, uint32_t marks = 0) {
    m_list.separatorMarks.Clear();
    m_list.separatorMarks.word[0] = marks;
    return Run(WLREQ_ADD, word);
  }
  std::vector<std::string> List(char order, char direction) {
    m_list.listingOrder = uint16_t(order);
    m_list.listingDirection = uint16_t(direction);
    // Asks for as many words as the list holds, so the loop below ends after the last of them.
    m_list.listingCount = int16_t(m_list.store->wordCount);
    EXPECT_EQ(Run(WLREQ_LIST_BEGIN), (Outcome{0, 0}));
    std::vector<std::string> words;
    while (Run(WLREQ_LIST_NEXT) == Outcome{0, 0}) words.push_back(m_list.listedWord);
    // Read before the end request, which writes its own detail. Without that request the list
    // would go on refusing to find or add.
    EXPECT_EQ(m_list.detail, WLDET_LISTING_END);
    EXPECT_EQ(Run(WLREQ_LIST_END), (Outcome{0, 0}));
    return words;
  }
  WordListRequest m_list;
};

TEST_F(WordListTest, SizesTheTable) {
  Open(2048);
  const UserDictionary& d = *m_list.store;
  EXPECT_EQ(d.slotCount, 222);
  EXPECT_EQ(d.maxWords, 165);
  EXPECT_EQ(d.poolBytes, 1379);
  EXPECT_EQ(d.maxProbes, 16);
  // 255 is the smallest run of one bits that covers 222 slots.
  EXPECT_EQ(d.mask, 255);
  EXPECT_EQ(m_list.state, WORDLIST_OPEN_STATE);
  EXPECT_EQ(m_list.freePlaces, 165);
  EXPECT_EQ(m_list.freeBytes, 1379);
  // Opening twice changes nothing.
  EXPECT_EQ(Run(WLREQ_OPEN), (Outcome{8, WLDET_NOT_OPEN}));
  EXPECT_EQ(m_list.store->slotCount, 222);
}

TEST_F(WordListTest, OpensOnlyWithinItsSizes) {
  // The limits themselves open: 512 and 97276 do, 511 and 97277 do not. 70000 would not fit in 16
  // bits.
  const std::pair<uint32_t, bool> cases[] = {{511, false},   {512, true}, {97276, true},
                                             {97277, false}, {0, false},  {70000, true}};
  for (auto [size, opens] : cases) {
    // A new record for each size, because one that is open refuses to be opened again.
    WordListRequest list;
    list.requestCode = WLREQ_OPEN;
    list.size = size;
    RunWordListRequest("", 0, 0, list);
    EXPECT_EQ(list.result, opens ? 0 : 8) << size;
    EXPECT_EQ(list.detail, opens ? WLDET_NONE : WLDET_NOT_OPEN) << size;
  }
  WordListRequest closed;
  closed.requestCode = WLREQ_FIND;
  EXPECT_EQ(RunWordListRequest("a", 1, 0, closed), 8);
  EXPECT_EQ(closed.detail, WLDET_NOT_OPEN);
}

TEST_F(WordListTest, AddsFindsAndDeletes) {
  Open();
  EXPECT_EQ(Add("colour"), (Outcome{0, WLDET_ADDED}));
  EXPECT_EQ(Add("colour"), (Outcome{8, WLDET_PRESENT}));
  EXPECT_EQ(Run(WLREQ_FIND, "colour"), (Outcome{0, 0}));
  EXPECT_EQ(Run(WLREQ_FIND, "Colour"), (Outcome{0, WLDET_OTHER_FORM}));
  EXPECT_EQ(Run(WLREQ_FIND, "color"), (Outcome{8, WLDET_NOT_FOUND}));
  EXPECT_EQ(Run(WLREQ_DELETE, "colour"), (Outcome{0, 0}));
  EXPECT_EQ(Run(WLREQ_DELETE, "colour"), (Outcome{8, WLDET_NOT_IN_LIST}));
  EXPECT_EQ(m_list.store->wordCount, 0);
  // A deleted slot is taken again.
  EXPECT_EQ(Add("colour"), (Outcome{0, WLDET_ADDED}));
  // One entry takes a leading byte, the letters and a closing zero: 1 + 6 + 1 = 8. A copy left
  // behind by the deletion would make it 16.
  EXPECT_EQ(m_list.store->poolUsed, 8);
}

TEST_F(WordListTest, RefusesBadArguments) {
  Open();
  for (uint16_t code : {WLREQ_FIND, WLREQ_ADD, WLREQ_DELETE, WLREQ_LIST_BEGIN, WLREQ_MATCH})
    EXPECT_EQ(Run(code, "word", 32), (Outcome{8, WLDET_CATEGORY})) << code;
  EXPECT_EQ(Run(WLREQ_ADD, std::string(65, 'a')), (Outcome{8, WLDET_LENGTH}));
  EXPECT_EQ(Run(WLREQ_ADD, ""), (Outcome{8, WLDET_LENGTH}));
  // Break marks do not count as letters, so nothing is left to store.
  EXPECT_EQ(Run(WLREQ_ADD, "==="), (Outcome{8, WLDET_LENGTH}));
  EXPECT_EQ(Run(9), (Outcome{8, WLDET_CODE}));
  EXPECT_EQ(Run(WLREQ_LIST_END), (Outcome{8, WLDET_NO_LISTING_TO_END}));
  EXPECT_EQ(Run(WLREQ_LIST_NEXT), (Outcome{8, WLDET_NO_LISTING}));
  m_list.listingOrder = 'x';
  m_list.listingDirection = 'f';
  m_list.listingCount = 0;
  EXPECT_EQ(Run(WLREQ_LIST_BEGIN), (Outcome{8, WLDET_CANNOT_LIST}));
  m_list.listingOrder = 'u';
  // The order is valid now; what is refused is asking for one word of an empty list.
  m_list.listingCount = 1;
  EXPECT_EQ(Run(WLREQ_LIST_BEGIN), (Outcome{8, WLDET_CANNOT_LIST}));
}

TEST_F(WordListTest, KeepsBreakMarks) {
  Open();
  // Adding hyphen with a mark after its second letter stores hy=phen.
  EXPECT_EQ(Add("hyphen", 0x40000000u), (Outcome{0, WLDET_ADDED}));
  // The text starts behind a leading byte. This entry takes 1 + 7 + 1 = 9 bytes, so the text of
  // the next one starts at 10.
  EXPECT_STREQ(reinterpret_cast<const char*>(m_list.store->pool.get() + 1), "hy=phen");
  EXPECT_EQ(List('u', 'f'), std::vector<std::string>{"hyphen"});
  // The listing leaves the marks of the last word in the request.
  EXPECT_EQ(m_list.separatorMarks.word[0], 0x40000000u);
  // Typed marks are dropped for those of the request.
  EXPECT_EQ(Add("ma=rk"), (Outcome{0, WLDET_ADDED}));
  EXPECT_STREQ(reinterpret_cast<const char*>(m_list.store->pool.get() + 10), "mark");
  // A marked form beyond 71 characters is refused.
  m_list.separatorMarks.word[0] = m_list.separatorMarks.word[1] = 0xFFFFFFFFu;
  // Add would clear the second word of marks, so the request is filled in by hand. 40 letters with
  // a mark after each but the last make 79 characters.
  m_list.requestCode = WLREQ_ADD;
  const std::string longWord(40, 'x');
  RunWordListRequest(longWord.c_str(), 40, 0, m_list);
  EXPECT_EQ((Outcome{m_list.result, m_list.detail}), (Outcome{8, WLDET_LENGTH}));
  EXPECT_EQ(m_list.store->wordCount, 2);
  char word[80] = "abc";
  LetterMask marks;
  marks.Set(0);
  marks.Set(2);  // no mark after the last letter
  EXPECT_EQ(InsertHyphenMarks(word, marks, '='), 4);
  EXPECT_STREQ(word, "a=bc");
}

TEST_F(WordListTest, RefusesOrEvictsWhenFull) {
  Open(512);
  const uint16_t maxWords = m_list.store->maxWords;
  int added = 0;
  // Adds w0, w1 and so on until one is refused. Places or pool bytes may run out first, so the
  // count is only bounded by maxWords.
  for (int i = 0; Add("w" + std::to_string(i)) == Outcome{0, WLDET_ADDED}; ++i) ++added;
  EXPECT_LE(added, maxWords);
  EXPECT_EQ(m_list.detail, WLDET_NO_ROOM);
  // A refused add must leave the pool byte for byte as it was.
  const std::vector<uint8_t> before(m_list.store->pool.get(),
                                    m_list.store->pool.get() + m_list.store->poolUsed);
  EXPECT_EQ(Add("another"), (Outcome{8, WLDET_NO_ROOM}));
  EXPECT_EQ(std::vector<uint8_t>(m_list.store->pool.get(),
                                 m_list.store->pool.get() + m_list.store->poolUsed),
            before);
  EXPECT_EQ(m_list.store->wordCount, added);

  m_list.evictWhenFull = 1;
  EXPECT_EQ(Add("another"), (Outcome{0, WLDET_ADDED}));
  EXPECT_GE(m_list.evictedCount, 1);
  // The first evicted word is the one holding the middle of the pool.
  EXPECT_EQ(m_list.evictedWords[0], 0);
  EXPECT_EQ(Run(WLREQ_FIND, "another"), (Outcome{0, 0}));
  // w0 was added first and lies away from the middle of the pool, so it stays.
  EXPECT_EQ(Run(WLREQ_FIND, "w0"), (Outcome{0, 0}));
  EXPECT_EQ(Run(WLREQ_FIND, std::string(m_list.evictedWords + 1)), (Outcome{8, WLDET_NOT_FOUND}));
}

TEST_F(WordListTest, ListsInBothOrdersAndFindsEveryWordAfterwards) {
  Open();
  const std::vector<std::string> words = {"pear", "Apple", "fig", "banana", "cherry"};
  for (const std::string& w : words) ASSERT_EQ(Add(w), (Outcome{0, WLDET_ADDED}));
  EXPECT_EQ(List('u', 'f'), words);
  EXPECT_EQ(List('u', 'b'), (std::vector<std::string>{"cherry", "banana", "fig", "Apple", "pear"}));
  EXPECT_EQ(List('s', 'f'), (std::vector<std::string>{"Apple", "banana", "cherry", "fig", "pear"}));
  // The sorted listing must not leave the table in a state where lookups miss.
  for (const std::string& w : words) EXPECT_EQ(Run(WLREQ_FIND, w), (Outcome{0, 0})) << w;

  m_list.listingOrder = 's';
  m_list.listingDirection = 'f';
  // Only two of the five words are asked for, so the third step reports the end. The refused
  // requests in between do not use up a step.
  m_list.listingCount = 2;
  EXPECT_EQ(Run(WLREQ_LIST_BEGIN), (Outcome{0, 0}));
  EXPECT_EQ(Run(WLREQ_FIND, "fig"), (Outcome{8, WLDET_LISTING}));
  EXPECT_EQ(Run(WLREQ_ADD, "kiwi"), (Outcome{8, WLDET_LISTING}));
  EXPECT_EQ(Run(WLREQ_LIST_BEGIN), (Outcome{8, WLDET_LISTING}));
  EXPECT_EQ(Run(WLREQ_LIST_NEXT), (Outcome{0, 0}));
  EXPECT_EQ(Run(WLREQ_LIST_NEXT), (Outcome{0, 0}));
  EXPECT_EQ(Run(WLREQ_LIST_NEXT), (Outcome{8, WLDET_LISTING_END}));
  EXPECT_EQ(Run(WLREQ_LIST_END), (Outcome{0, 0}));
}

TEST_F(WordListTest, MatchesPatternsAndGoesOnWhereItStopped) {
  Open(8192);
  for (int i = 0; i < 25; ++i)
    ASSERT_EQ(Add("ab" + std::string(1, char('a' + i))), (Outcome{0, 1}));
  ASSERT_EQ(Add("zzz"), (Outcome{0, 1}));
  EXPECT_EQ(Run(WLREQ_MATCH, "ab?"), (Outcome{0, WLDET_OTHER_FORM}));
  // One request gives at most 20 matches: aba to abt here, then abu to aby on the next.
  EXPECT_EQ(m_list.patternMatches, 20);
  EXPECT_STREQ(m_list.PatternMatch(19), "abt");
  // The next request without a pattern goes on with the next word.
  EXPECT_EQ(Run(WLREQ_MATCH, ""), (Outcome{0, WLDET_OTHER_FORM}));
  EXPECT_EQ(m_list.patternMatches, 5);
  EXPECT_STREQ(m_list.PatternMatch(0), "abu");
  EXPECT_EQ(Run(WLREQ_MATCH, "q*"), (Outcome{8, WLDET_NOT_FOUND}));
}

TEST_F(WordListTest, KeepsTenEntriesOfOneWordAtMost) {
  Open(8192);
  // Twelve spellings of the letters abc in capitals and marks: ten fit.
  const char* forms[] = {"abc", "Abc", "ABC", "aBc"};
  std::vector<Outcome> outcomes;
  // Capitals and marks do not make a different word here, so the twelve forms share one limit. The
  // two refused are ABC and aBc with the mark after the second letter.
  for (uint32_t marks : {0u, 0x80000000u, 0x40000000u})
    for (const char* f : forms) outcomes.push_back(Add(f, marks));
  for (size_t i = 0; i < 10; ++i) EXPECT_EQ(outcomes[i], (Outcome{0, WLDET_ADDED})) << i;
  EXPECT_EQ(outcomes[10], (Outcome{8, WLDET_TEN_ENTRIES}));
  EXPECT_EQ(outcomes[11], (Outcome{8, WLDET_TEN_ENTRIES}));
  // The last add put its mark into the record, and a find takes the marks there into account.
  m_list.separatorMarks.Clear();
  EXPECT_EQ(Run(WLREQ_FIND, "abc"), (Outcome{0, 0}));
  EXPECT_EQ(m_list.matches, 10);
  // Asked with a mark that no exact entry carries.
  m_list.separatorMarks.word[0] = 0x20000000u;
  EXPECT_EQ(Run(WLREQ_FIND, "abc"), (Outcome{0, WLDET_MARKS_MISSING}));
}

}  // namespace
}  // namespace spelling
