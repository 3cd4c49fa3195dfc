// The subject string table: one string per text and kind with its count, the sorted chain and
// its first-character slots, release and compaction, and the checks of a table from a file.
#include "catalog/subjectstrings.h"

#include <gtest/gtest.h>

#include "catalog/tests/catalogfixture.h"

namespace catalog {
namespace {

using fixtures::CatalogTest;
using StringTableTest = CatalogTest;

// The texts of the chain from the head.
std::vector<std::string> Chain(const SubjectStringTable& t) {
  // Id 0 ends the chain and id n names index[n - 1]. The size test ends the walk if the links form
  // a loop: at most index.size() + 1 texts are collected, so a broken chain fails the comparison
  // instead of hanging the test.
  std::vector<std::string> texts;
  for (uint16_t id = t.head; id != 0 && texts.size() <= t.index.size(); id = t.index[id - 1].next)
    texts.push_back(StringText(t, id));
  return texts;
}

// A string is the same when its kind matches and its text matches without regard to case, so
// "Apple" finds the file name "apple" but becomes a new entry as a keyword. Each further add of an
// existing string only raises its count.
TEST_F(StringTableTest, OneStringPerTextAndKindWithItsCount) {
  SubjectStringTable t;
  const uint16_t red = AddString(t, "red", KIND_KEYWORDS);
  EXPECT_EQ(AddString(t, "red", KIND_KEYWORDS), red);
  EXPECT_EQ(StringRefCount(t, red), 2);
  const uint16_t apple = AddString(t, "apple", KIND_FILE_NAME);
  EXPECT_EQ(AddString(t, "Apple", KIND_FILE_NAME), apple);
  const uint16_t keywordApple = AddString(t, "Apple", KIND_KEYWORDS);
  EXPECT_NE(keywordApple, apple);
  // FindString takes a mask of kinds. Both entries fit this mask, and the file name, added first,
  // is the one returned.
  EXPECT_EQ(FindString(t, "APPLE", KIND_FILE_NAME | KIND_KEYWORDS), apple);
  EXPECT_EQ(FindString(t, "apple", KIND_KEYWORDS), keywordApple);
  EXPECT_EQ(FindString(t, "apple", KIND_DIRECTORY), 0);
  EXPECT_TRUE(CheckStringTable(t));

  // "red" was added twice, so the first release only lowers its count to 1. The second frees the
  // entry, which then heads the free list.
  ReleaseString(t, red);
  EXPECT_EQ(FindString(t, "red", KIND_KEYWORDS), red);
  ReleaseString(t, red);
  EXPECT_EQ(FindString(t, "red", KIND_KEYWORDS), 0);
  EXPECT_EQ(t.freeHead, red);
  EXPECT_EQ(AddString(t, "blue", KIND_KEYWORDS), red);  // the free entry is taken again
  EXPECT_TRUE(CheckStringTable(t));
}

TEST_F(StringTableTest, TheChainIsSortedAndEachSlotNamesTheFirstOfItsBucket) {
  SubjectStringTable t;
  for (const char* text : {"pear", "Banana", "apple", "berry", "Apricot", "cherry"})
    ASSERT_NE(AddString(t, text, KIND_KEYWORDS), 0);
  // The order ignores case: "apple" comes before "Apricot" because P sorts before R. Slots are
  // indexed by the upper-cased first character, which is why the slot of 'a' stays 0 below.
  EXPECT_EQ(Chain(t),
            (std::vector<std::string>{"apple", "Apricot", "Banana", "berry", "cherry", "pear"}));
  EXPECT_STREQ(StringText(t, t.slots['A']), "apple");
  EXPECT_STREQ(StringText(t, t.slots['B']), "Banana");
  EXPECT_EQ(t.slots['a'], 0);
  // The first of two leaves its slot to the second; the only one clears it.
  ReleaseString(t, t.slots['B']);
  EXPECT_STREQ(StringText(t, t.slots['B']), "berry");
  ReleaseString(t, t.slots['C']);
  EXPECT_EQ(t.slots['C'], 0);
  EXPECT_TRUE(CheckStringTable(t));
  // The pool closes up behind a removed record.
  EXPECT_EQ(t.pool.size(), std::string("appleApricotberrypear").size() + 4 * 5);
}

// The ids start as c 1, a 2, x 3 and b 4. Releasing x leaves a hole at 3, and compaction numbers
// the rest along the chain: a 1, b 2, c 3.
TEST_F(StringTableTest, CompactionRenumbersInChainOrder) {
  SubjectStringTable t;
  const uint16_t c = AddString(t, "c", KIND_KEYWORDS);
  const uint16_t a = AddString(t, "a", KIND_KEYWORDS);
  const uint16_t gone = AddString(t, "x", KIND_KEYWORDS);
  const uint16_t b = AddString(t, "b", KIND_KEYWORDS);
  ReleaseString(t, gone);
  StringRemap remap;
  EXPECT_EQ(CompactStringTable(t, remap), 3);
  uint16_t ids[] = {a, b, c, gone};
  // Each id must go through the remap exactly once. Old and new numbers overlap: a moves from 2 to
  // 1, and a second pass would take that 1 for the old id of c and turn it into 3.
  for (uint16_t& id : ids) RemapStringId(remap, id);
  EXPECT_EQ(ids[0], 1);
  EXPECT_EQ(ids[1], 2);
  EXPECT_EQ(ids[2], 3);
  EXPECT_EQ(ids[3], gone);  // named by no pair
  EXPECT_EQ(t.freeHead, 0);
  EXPECT_EQ(t.IndexCount(), 3);
  EXPECT_TRUE(CheckStringTable(t));
  EXPECT_EQ(CompactStringTable(t, remap), 0);  // nothing free: nothing changes
}

TEST_F(StringTableTest, APoolPastItsLimitRefusesAndChangesNothing) {
  SubjectStringTable t;
  const std::string text(250, 'k');
  // Fills the pool until a text of 255 bytes plus the 5 further bytes of its record no longer
  // fits. The number at the end keeps the texts different; equal ones would only raise a count and
  // the pool would never grow.
  for (int i = 0; t.pool.size() + 255 + 5 <= kStringPoolLimit; ++i)
    ASSERT_NE(AddString(t, text + std::to_string(i), KIND_KEYWORDS), 0);
  const SubjectStringTable before = t;
  EXPECT_EQ(AddString(t, std::string(255, 'z'), KIND_KEYWORDS), 0);
  EXPECT_EQ(Texts(), std::vector<std::string>{LoadCatalogText(IDS_NO_POOL_MEMORY)});
  EXPECT_EQ(t.pool, before.pool);
  EXPECT_EQ(t.IndexCount(), before.IndexCount());
}

TEST_F(StringTableTest, LongTextsAreCutTo255BytesNeverInsideACharacter) {
  SubjectStringTable t;
  const uint16_t id = AddString(t, std::string(300, 'a'), KIND_DESCRIPTION);
  EXPECT_EQ(std::string(StringText(t, id)).size(), 255u);
  // The full 300 bytes still find the entry that was stored with 255.
  EXPECT_EQ(FindString(t, std::string(300, 'a'), KIND_DESCRIPTION), id);
  EXPECT_EQ(CutStringText("abc"), "abc");
}

TEST_F(StringTableTest, PartialMatchesCompareUpperCased) {
  SubjectStringTable t;
  for (const char* text : {"Concatenate", "CAT", "dog"}) AddString(t, text, KIND_KEYWORDS);
  AddString(t, "cat", KIND_FILE_NAME);
  AddString(t, "wildcat", KIND_DIRECTORY);
  std::vector<uint16_t> ids;
  // "cat" is found inside "Concatenate" as well. "wildcat" holds it too, but is a directory, a
  // kind the mask leaves out. The ids come back in sorted order, not in the order added.
  EXPECT_EQ(FindRecordMatches(t, "cat", KIND_KEYWORDS | KIND_FILE_NAME, ids), 3);
  std::vector<std::string> texts;
  for (uint16_t id : ids) texts.push_back(StringText(t, id));
  EXPECT_EQ(texts, (std::vector<std::string>{"CAT", "cat", "Concatenate"}));
}

// Tables as a file might hold them; each breaks one rule.
TEST_F(StringTableTest, TablesThatDoNotHoldTogetherAreRefused) {
  SubjectStringTable good;
  AddString(good, "a", KIND_KEYWORDS);
  AddString(good, "b", KIND_KEYWORDS);
  ASSERT_TRUE(CheckStringTable(good));
  struct Case {
    const char* what;
    void (*breakIt)(SubjectStringTable&);
  };
  // The byte positions follow from the record layout: four bytes ahead of the text, the text, then
  // a NUL. "a" takes bytes 0 to 5, with its text at 4 and its NUL at 5. "b" takes 6 to 11, with
  // its length at 9 and its NUL last. A change of the layout moves all these positions.
  const Case cases[] = {
      {"cycle", [](SubjectStringTable& t) { t.index[1].next = 1; }},
      {"offset inside a record", [](SubjectStringTable& t) { t.index[1].offset = 1; }},
      {"offset past the pool", [](SubjectStringTable& t) { t.index[1].offset = 9999; }},
      {"next past the index", [](SubjectStringTable& t) { t.index[0].next = 7; }},
      {"no NUL", [](SubjectStringTable& t) { t.pool[5] = 'x'; }},
      {"length past the pool", [](SubjectStringTable& t) { t.pool.back() = 'x', t.pool[9] = 200; }},
      {"no references", [](SubjectStringTable& t) { t.pool[0] = 0; }},
      {"slot elsewhere", [](SubjectStringTable& t) { t.slots['B'] = 1; }},
      {"slot missing", [](SubjectStringTable& t) { t.slots['A'] = 0; }},
      {"out of order", [](SubjectStringTable& t) { t.pool[4] = 'c'; }},
      {"record unnamed", [](SubjectStringTable& t) { t.index.pop_back(), t.index[0].next = 0; }},
      {"free head live", [](SubjectStringTable& t) { t.freeHead = 1; }},
  };
  for (const Case& c : cases) {
    // Each case damages its own copy, so no damage carries over to the next one.
    SubjectStringTable t = good;
    c.breakIt(t);
    EXPECT_FALSE(CheckStringTable(t)) << c.what;
  }
}

}  // namespace
}  // namespace catalog
