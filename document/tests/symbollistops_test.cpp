#include "document/symbollistops.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <vector>

#include "document/tests/docfixtures.h"

namespace document::test {
namespace {

using SymbolListOpsTest = DocumentTest;

struct Corner {
  int32_t left, top;
  bool operator==(const Corner&) const = default;
};

// The corner each symbol of a test was made at (its outer bounds may reach a little further
// for the line, the same for every symbol).
std::map<const CSymbol*, Corner>& MadeAt() {
  static std::map<const CSymbol*, Corner> made;
  return made;
}

// A rectangle symbol from the corner.
const CSymbol* At(Corner c) {
  const int64_t right = int64_t{c.left} + 10 > INT32_MAX ? INT32_MAX : c.left + 10;
  const int64_t bottom = int64_t{c.top} + 10 > INT32_MAX ? INT32_MAX : c.top + 10;
  const CSymbol* s = RectSymbol({c.left, c.top, int32_t(right), int32_t(bottom)});
  MadeAt()[s] = c;
  return s;
}

std::vector<Corner> Corners(const SymbolList& list) {
  std::vector<Corner> out;
  for (SymbolNode* n = list.GetHeadPosition(); n; n = SymbolList::Next(n))
    out.push_back(MadeAt().at(SymbolList::GetAt(n)));
  MadeAt().clear();
  return out;
}

// Each insertion keeps the order of its keys; the rows hold the inserted corners and the
// order they end in.
TEST_F(SymbolListOpsTest, SortedInsertionsKeepTheirKeysOrder) {
  struct Case {
    bool byTop;
    std::vector<Corner> inserted, want;
  };
  const Case cases[] = {
      {false, {{10, 5}, {10, 3}, {2, 9}}, {{2, 9}, {10, 3}, {10, 5}}},
      {true, {{10, 5}, {10, 3}, {2, 9}}, {{10, 3}, {10, 5}, {2, 9}}},
      {false, {{5, 5}}, {{5, 5}}},
      {false, {{1, 0}, {3, 0}, {2, 0}, {4, 0}, {0, 0}}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}},
      {true, {{0, 4}, {0, 1}, {0, 3}}, {{0, 1}, {0, 3}, {0, 4}}},
      // Signed comparisons at the limits of the coordinates.
      {false,
       {{INT32_MAX - 10, 0}, {INT32_MIN, 0}, {-1, 0}, {0, INT32_MIN}},
       {{INT32_MIN, 0}, {-1, 0}, {0, INT32_MIN}, {INT32_MAX - 10, 0}}},
      {true,
       {{0, INT32_MAX - 10}, {0, INT32_MIN}, {INT32_MIN, 0}},
       {{0, INT32_MIN}, {INT32_MIN, 0}, {0, INT32_MAX - 10}}},
  };
  for (const Case& c : cases) {
    SymbolList list;
    for (const Corner& k : c.inserted) {
      EXPECT_EQ(c.byTop ? InsertSortedByTop(At(k), list) : InsertSortedByLeft(At(k), list), 1);
    }
    EXPECT_EQ(Corners(list), c.want) << (c.byTop ? "by top" : "by left") << ", first "
                                     << c.inserted[0].left << "," << c.inserted[0].top;
  }
}

// Equal keys put a new symbol directly after the first symbol with its key, also among
// thousands of them; and any mix of insertions leaves the list ordered.
TEST_F(SymbolListOpsTest, EqualKeysAndManyEntries) {
  SymbolList list;
  const CSymbol* first = At({7, 7});
  const CSymbol* second = At({7, 7});
  const CSymbol* third = At({7, 7});
  ASSERT_EQ(InsertSortedByLeft(first, list), 1);
  ASSERT_EQ(InsertSortedByLeft(second, list), 1);
  ASSERT_EQ(InsertSortedByLeft(third, list), 1);
  EXPECT_EQ(list.IndexOf(list.Find(first)), 0);
  EXPECT_EQ(list.IndexOf(list.Find(third)), 1);
  EXPECT_EQ(list.IndexOf(list.Find(second)), 2);
  for (int i = 0; i < 3000; ++i) ASSERT_EQ(InsertSortedByTop(At({7, 7}), list), 1);
  const CSymbol* last = At({7, 7});
  ASSERT_EQ(InsertSortedByTop(last, list), 1);
  EXPECT_EQ(list.IndexOf(list.Find(last)), 1);
  EXPECT_EQ(list.GetCount(), 3004u);
  MadeAt().clear();

  SymbolList mixed;
  uint32_t seed = 12345;
  for (int i = 0; i < 400; ++i) {
    seed = seed * 1103515245u + 12345u;
    const Corner k{int32_t(seed >> 24) - 128, int32_t((seed >> 8) & 0x3F) - 32};
    ASSERT_EQ(InsertSortedByLeft(At(k), mixed), 1);
  }
  const std::vector<Corner> got = Corners(mixed);
  for (size_t i = 1; i < got.size(); ++i) {
    const bool ordered = got[i - 1].left < got[i].left ||
                         (got[i - 1].left == got[i].left && got[i - 1].top <= got[i].top);
    ASSERT_TRUE(ordered) << i;
  }
}

struct Keyed : foundation::CSharedObject {
  explicit Keyed(uint32_t k) : key(k) {}
  [[nodiscard]] CSharedObject* Clone() const override { return new Keyed(key); }
  uint32_t Key() const { return key; }
  uint32_t key;
};

// A missing key answers null rather than the last object looked at; of equal keys the first
// is the answer; after a position or at the head without one.
TEST(SymbolListOps, FindEntryByKeyAndInsertAfter) {
  EXPECT_EQ(FindEntryByKey<Keyed>(nullptr, 1), nullptr);
  SharedList<Keyed> list;
  EXPECT_EQ(FindEntryByKey(&list, 0), nullptr);
  const Keyed* a = new Keyed(5);
  const Keyed* b = new Keyed(0xFFFFFFFF);
  const Keyed* c = new Keyed(5);
  auto pa = InsertInListAfter<Keyed>(nullptr, a, list);
  ASSERT_NE(pa, nullptr);
  ASSERT_NE(InsertInListAfter<Keyed>(pa, c, list), nullptr);
  ASSERT_NE(InsertInListAfter<Keyed>(nullptr, b, list), nullptr);  // b a c
  EXPECT_EQ(list.IndexOf(list.Find(b)), 0);
  EXPECT_EQ(list.IndexOf(list.Find(c)), 2);
  struct Case {
    uint32_t key;
    const Keyed* want;
  };
  const Case cases[] = {{5, a}, {0xFFFFFFFF, b}, {0, nullptr}, {6, nullptr}};
  for (const Case& k : cases) EXPECT_EQ(FindEntryByKey(&list, k.key), k.want) << k.key;
}

}  // namespace
}  // namespace document::test
