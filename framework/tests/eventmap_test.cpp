// Event-map lookup: exact ids, groups of 256, nested maps, end defaults and
// exact searches, and nesting that would loop.
#include "framework/eventmap.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace framework {
namespace {

struct Row {
  enum Kind { kExact, kGroup, kNested, kEnd } kind;
  uint16_t id;
  CEventTarget* target;
  const EventMapEntry* nested;
};

// A map laid out as the owners lay theirs out: a zeroed leading entry, the
// rows, the end entry.
class CTestMap {
 public:
  explicit CTestMap(std::initializer_list<Row> rows) : m_entries(rows.size() + 1) {
    InitEventMapEnd(&m_entries[0]);
    size_t i = 1;
    for (const Row& row : rows) {
      EventMapEntry* e = &m_entries[i++];
      switch (row.kind) {
        case Row::kExact:
        case Row::kGroup:
          InitEventMapEntry(row.id, row.target, row.kind == Row::kGroup, e);
          break;
        case Row::kNested:
          InitNestedEventMapEntry(row.nested, First(), e);
          break;
        case Row::kEnd:
          InitEventMapEnd(e)->target = row.target;
          break;
      }
    }
  }
  const EventMapEntry* First() const { return &m_entries[1]; }
  EventMapEntry* Entry(size_t row) { return &m_entries[row + 1]; }

 private:
  std::vector<EventMapEntry> m_entries;
};

Row Exact(uint16_t id, CEventTarget* t) {
  return {Row::kExact, id, t, nullptr};
}
Row Group(uint16_t id, CEventTarget* t) {
  return {Row::kGroup, id, t, nullptr};
}
Row Nested(const CTestMap& m) {
  return {Row::kNested, 0, nullptr, m.First()};
}
Row End(CEventTarget* t) {
  return {Row::kEnd, 0, t, nullptr};
}

struct Case {
  uint16_t id;
  int16_t exactOnly;
  CEventTarget* expected;
};

void ExpectLookups(const EventMapEntry* map, std::initializer_list<Case> cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "id " << c.id << " exactOnly " << c.exactOnly);
    EXPECT_EQ(LookupEventMap(c.id, map, c.exactOnly), c.expected);
  }
}

CEventTarget G, E, D, X, Y, Z;

TEST(EventMapTest, AGroupEntryBeforeAnExactOneAnswersForTheWholeGroup) {
  CTestMap map{Group(17, &G), Exact(4352, &E), End(&D)};
  ExpectLookups(map.First(), {{4352, 0, &G},
                              {4352, 1, nullptr},  // the group ends an exact search
                              {4351, 0, &D},
                              {4351, 1, nullptr},
                              {4607, 0, &G},
                              {4608, 0, &D}});
}

TEST(EventMapTest, ANestedMapIsSearchedWhereItStandsAndItsDefaultAnswersFirst) {
  CTestMap inner{Exact(5, &X), End(&Y)};
  CTestMap outer{Nested(inner), Exact(100, &Z), End(&D)};
  ExpectLookups(outer.First(), {{5, 0, &X},
                                {100, 0, &Y},  // the nested map's default comes first
                                {100, 1, &Z},  // an exact search passes the default
                                {7, 1, nullptr},
                                {5, 1, &X}});
}

TEST(EventMapTest, ANestedMapWithoutADefaultLetsTheSearchGoOn) {
  CTestMap empty{End(nullptr)};
  CTestMap inner{Group(2, &G), End(nullptr)};
  CTestMap outer{Nested(empty), Nested(inner), Exact(512, &E), Exact(300, &Z), End(&D)};
  ExpectLookups(outer.First(), {{300, 0, &Z},
                                {512, 0, &G},
                                {512, 1, &E},  // what the nested group stops is tried on
                                {9, 0, &D},
                                {9, 1, nullptr}});
}

TEST(EventMapTest, AMapOfOnlyItsEndAnswersItsDefaultForEveryId) {
  CTestMap map{End(&D)};
  ExpectLookups(map.First(), {{0, 0, &D}, {1, 0, &D}, {0xFFFF, 0, &D}, {1, 1, nullptr}});
  EXPECT_EQ(LookupEventMap(1, nullptr, 0), nullptr);
}

TEST(EventMapTest, AnExactEntryWithoutATargetEndsItsMapsSearch) {
  CTestMap map{Exact(3, nullptr), Exact(3, &E), End(&D)};
  ExpectLookups(map.First(), {{3, 0, nullptr}, {3, 1, nullptr}, {4, 0, &D}});
}

TEST(EventMapTest, IdsFromTheUpperHalfAreDividedAsSignedValues) {
  // -256 / 256 is -1, which is 0xFFFF as a word; 0x8001 (-32767) gives -127.
  CTestMap map{Group(0xFFFF, &G), Group(0xFF81, &X), Group(0xFF80, &Y), End(&D)};
  ExpectLookups(map.First(), {{0xFF00, 0, &G},
                              {0xFFFF, 0, &D},  // -1 / 256 is 0: no group
                              {0x8000, 0, &Y},
                              {0x8001, 0, &X},
                              {0x80FF, 0, &X}});
}

TEST(EventMapTest, AMapThatWouldNestItselfIsRefusedAndPassedOver) {
  CTestMap a{Exact(1, &X), Exact(0, nullptr), End(&D)};  // row 1 becomes a nested entry
  CTestMap b{Nested(a), End(nullptr)};
  // a nests b, which nests a: refused, and the entry nests nothing.
  EXPECT_FALSE(InitNestedEventMapEntry(b.First(), a.First(), a.Entry(1)));
  EXPECT_EQ(a.Entry(1)->nested, nullptr);
  // A map nesting itself directly.
  EXPECT_FALSE(InitNestedEventMapEntry(a.First(), a.First(), a.Entry(1)));
  ExpectLookups(a.First(), {{1, 0, &X}, {2, 0, &D}});
  ExpectLookups(b.First(), {{1, 0, &X}, {2, 0, &D}});
  // Another map may still nest both.
  CTestMap c{End(nullptr), End(nullptr)};  // its first row becomes the nested entry
  EXPECT_TRUE(InitNestedEventMapEntry(b.First(), c.First(), c.Entry(0)));
  ExpectLookups(c.First(), {{1, 0, &X}});
}

TEST(EventMapTest, ACycleMadeBehindTheRegistrationDoesNotHangTheSearch) {
  // Each second row becomes a nested entry.
  CTestMap a{Exact(1, &X), End(nullptr), End(nullptr)};
  CTestMap b{Exact(2, &Y), End(nullptr), End(nullptr)};
  *a.Entry(1) = EventMapEntry{EVENTMAP_NESTED, 0, nullptr, b.First()};
  *b.Entry(1) = EventMapEntry{EVENTMAP_NESTED, 0, nullptr, a.First()};
  ExpectLookups(a.First(), {{1, 0, &X}, {2, 0, &Y}, {3, 0, nullptr}});
}

TEST(EventMapTest, EntriesAreBuiltAsTheirConstructorsSay) {
  EventMapEntry e{0xFF, 9, &Z, nullptr};
  InitEventMapEntry(12, &X, 5, &e);
  EXPECT_EQ(e.flags, EVENTMAP_GROUP);
  EXPECT_EQ(e.id, 12);
  EXPECT_EQ(e.target, &X);
  InitEventMapEntry(13, &Y, 0, &e);
  EXPECT_EQ(e.flags, 0);
  InitEventMapEnd(&e);
  EXPECT_EQ(e.flags, 0);
  EXPECT_EQ(e.id, 0);
  EXPECT_EQ(e.target, nullptr);
  EXPECT_EQ(e.nested, nullptr);
}

}  // namespace
}  // namespace framework
