// The Select dialog's symbol test: attributes chosen in the list, the property value exact
// and by pattern, and the walks of the mode "Next Matching Symbol".
#include "dialogs/selecttest.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "document/shapesymbol.h"
#include "foundation/sharedobject.h"

namespace dialogs {
namespace {

using document::CShapeSymbol;
using document::CSymbol;

// Four symbols named Anna, Bert, Carl and Dora and a real list box feed one search, which the
// tests vary through its value, property key, flags and kind test. Walk runs the matching
// functions over the symbols in order and returns the indices that matched. The search keeps state
// from one walk to the next, so repeated walks within a test build on each other, while gtest
// gives each test a fresh fixture.
constexpr uint32_t kNameKey = 5;

class SelectTestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"Anna", "Bert", "Carl", "Dora"}) {
      m_symbols.emplace_back(new CShapeSymbol());
      ASSERT_TRUE(m_symbols.back().Mutable()->Props().SetPropertyText(name, kNameKey));
    }
    // LB_SETSEL works only in a multiple-selection list box, hence the extended style. Without
    // LBS_SORT the entries keep the order they are added in.
    m_list =
        CreateWindow("LISTBOX", "", WS_POPUP | LBS_EXTENDEDSEL, 0, 0, 100, 100, 0, 0, 0, nullptr);
    // One entry per kind makes the entry's index its kind number: selecting entry 3 asks for kind
    // 3.
    for (uint16_t k = 0; k < kSelectAttributeCount; ++k)
      SendMessage(m_list, LB_ADDSTRING, 0, LPARAM("kind"));
    m_search.attributeList = m_list;
    m_search.propertyKey = kNameKey;
  }
  void TearDown() override { DestroyWindow(m_list); }

  const CSymbol& At(int i) const { return *m_symbols[size_t(i)]; }
  // The indices that one walk over all symbols yields, with the walk the dialog adds when
  // the first found nothing after passing the last match.
  std::vector<int> Walk(const CSymbol* excluded = nullptr) {
    std::vector<int> found;
    // Begun once per walk and not once per pass, so the second pass goes on from the state the
    // first one left.
    BeginSelectWalk(m_search);
    for (int pass = 0; pass < 2; ++pass) {
      for (size_t i = 0; i < m_symbols.size(); ++i) {
        if (MatchSelectSymbol(excluded, *m_symbols[i], m_search)) found.push_back(int(i));
      }
      if (!NeedsSecondWalk(m_search)) break;
    }
    return found;
  }
  // The Property Value edit holds the pattern.
  void MatchNames(const char* pattern) {
    m_search.hasValue = true;
    m_search.value = pattern;
  }

  std::vector<foundation::SharedRef<CShapeSymbol>> m_symbols;
  HWND m_list = 0;
  SelectSearch m_search;
};

TEST_F(SelectTestTest, WithoutAttributesOrValueEverySymbolButTheExcludedOneMatches) {
  EXPECT_EQ(Walk(&At(2)), (std::vector<int>{0, 1, 3}));
}

TEST_F(SelectTestTest, EverySelectedKindMustMatchAndTestingStopsAtTheFirstMismatch) {
  std::vector<uint16_t> asked;
  std::set<uint16_t> failing;
  // The kind is recorded before the answer, so a kind that fails appears in asked too.
  m_search.kindTest = [&](uint16_t kind, const CSymbol&) {
    asked.push_back(kind);
    return !failing.count(kind);
  };
  SendMessage(m_list, LB_SETSEL, TRUE, 1);
  SendMessage(m_list, LB_SETSEL, TRUE, 3);
  SendMessage(m_list, LB_SETSEL, TRUE, 6);
  EXPECT_TRUE(MatchSelectedAttributes(At(0), m_search));
  EXPECT_EQ(asked, (std::vector<uint16_t>{1, 3, 6}));
  asked.clear();
  failing = {3};
  EXPECT_FALSE(MatchSelectedAttributes(At(0), m_search));
  EXPECT_EQ(asked, (std::vector<uint16_t>{1, 3}));
  // The callback would accept 7, since only 3 fails, so this refusal comes from MatchAttributeKind
  // itself.
  EXPECT_FALSE(MatchAttributeKind(7, At(0), m_search));
  m_search.kindTest = nullptr;
  EXPECT_FALSE(MatchAttributeKind(0, At(0), m_search));
}

TEST_F(SelectTestTest, TheValueMatchesExactlyOrAsAPattern) {
  // Case counts and the whole value must agree, so neither bert nor Ber finds Bert. In ?ar* the
  // question mark takes the C of Carl and the star the l.
  const struct {
    const char* value;
    std::vector<int> matches;
  } cases[] = {
      {"Bert", {1}}, {"bert", {}}, {"Ber", {}}, {"?ar*", {2}}, {"*a", {0, 3}}, {"*", {0, 1, 2, 3}},
  };
  for (const auto& c : cases) {
    MatchNames(c.value);
    // The flags keep their default here, with which one walk yields all its matches and not just
    // the next.
    EXPECT_EQ(Walk(), c.matches) << c.value;
  }
  m_search.propertyKey = 77;  // a property no symbol has
  // Even a lone star needs a value to match, so a symbol without the property fails.
  MatchNames("*");
  EXPECT_EQ(Walk(), std::vector<int>{});
}

TEST_F(SelectTestTest, EachNextWalkYieldsTheFirstMatchAfterTheLastAndThenStartsAgain) {
  m_search.flags = 0;
  MatchNames("*r*");  // Bert, Carl and Dora
  // After index 3 no match follows, so the fourth walk needs its second pass and comes round to 1.
  const std::vector<std::vector<int>> expected = {{1}, {2}, {3}, {1}, {2}};
  for (const auto& walk : expected) EXPECT_EQ(Walk(), walk);
}

TEST_F(SelectTestTest, WhenTheOnlyMatchIsTheLastMatchNextYieldsItAgain) {
  m_search.flags = 0;
  MatchNames("Carl");
  EXPECT_EQ(Walk(), std::vector<int>{2});
  EXPECT_EQ(Walk(), std::vector<int>{2});
  EXPECT_EQ(Walk(), std::vector<int>{2});
  EXPECT_EQ(m_search.lastMatch, &At(2));
}

}  // namespace
}  // namespace dialogs
