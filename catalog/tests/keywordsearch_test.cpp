// The keyword search over a subject's strings: what matches, and tables as a damaged file
// might hold them searched without reading past the pool or walking a looping chain forever.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog/subjectstrings.h"
#include "catalog/tests/catalogfixture.h"

namespace catalog {
namespace {

using KeywordSearchTest = fixtures::CatalogTest;

std::vector<std::string> FoundTexts(const SubjectStringTable& t, const std::vector<uint16_t>& ids) {
  std::vector<std::string> texts;
  for (uint16_t id : ids) texts.push_back(StringText(t, id));
  return texts;
}

TEST(FindTextNoCase, FindsThePatternUpperCased) {
  const struct {
    const char* text;
    const char* pattern;
    size_t at;
  } cases[] = {
      {"Wildcats", "CAT", 4},
      {"CAT", "cat", 0},
      {"cat", "cats", std::string::npos},
      {"dog", "cat", std::string::npos},
      {"abc", "", 0},
      {"", "a", std::string::npos},
      {"aab", "ab", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(FindTextNoCase(c.text, c.pattern), c.at) << c.text;
}

TEST_F(KeywordSearchTest, MatchesBySearchTextAndKindMask) {
  SubjectStringTable t;
  for (const char* text : {"PETS, CATS", "cat", "dog"}) AddString(t, text, KIND_KEYWORDS);
  AddString(t, "catalog", KIND_FILE_NAME);
  const struct {
    const char* search;
    uint8_t mask;
    std::vector<std::string> found;
  } cases[] = {
      {"cat", KIND_KEYWORDS, {"cat", "PETS, CATS"}},
      {"cat", KIND_KEYWORDS | KIND_FILE_NAME, {"cat", "catalog", "PETS, CATS"}},
      {"cat", 0, {}},
      {"pets, cats!", KIND_KEYWORDS, {}},  // longer than every text it might be in
      {"DOG", KIND_KEYWORDS, {"dog"}},
  };
  for (const auto& c : cases) {
    std::vector<uint16_t> ids{7};  // what the list held stays in front
    EXPECT_EQ(SearchSubjectRecords(c.search, c.mask, t, ids), c.found.size()) << c.search;
    ASSERT_EQ(ids.front(), 7);
    ids.erase(ids.begin());
    EXPECT_EQ(FoundTexts(t, ids), c.found) << c.search;
  }
}

// A table as read from a file without its checks: records {count, kind, length, text, NUL}.
SubjectStringTable RawTable(uint16_t head, std::vector<StringIndexEntry> index, std::string pool) {
  SubjectStringTable t;
  t.head = head;
  t.index = std::move(index);
  t.pool.assign(pool.begin(), pool.end());
  return t;
}

TEST_F(KeywordSearchTest, DamagedTablesEndTheWalkInsideTheirBlocks) {
  const std::string cat("\1\0\x20\3cat\0", 8);
  const std::string unended(
      "\1\0\x20\x40"
      "cats",
      8);  // length past the pool, no NUL
  const struct {
    const char* what;
    SubjectStringTable table;
    uint16_t found;
  } cases[] = {
      {"a chain looping on itself", RawTable(1, {{1, 0}}, cat), 1},
      {"a chain looping through two", RawTable(1, {{2, 0}, {1, 0}}, cat), 2},
      {"an id past the index", RawTable(1, {{9, 0}}, cat), 1},
      {"a free entry", RawTable(1, {{0, kFreeStringOffset}}, cat), 0},
      {"a record that does not fit", RawTable(1, {{0, 4}}, cat), 0},
      {"a text ended by the pool", RawTable(1, {{0, 0}}, unended), 1},
      {"an empty index", RawTable(1, {}, cat), 0},
  };
  for (const auto& c : cases) {
    std::vector<uint16_t> ids;
    EXPECT_EQ(FindRecordMatches(c.table, "CAT", KIND_KEYWORDS, ids), c.found) << c.what;
    EXPECT_EQ(ids.size(), c.found) << c.what;
  }
}

}  // namespace
}  // namespace catalog
