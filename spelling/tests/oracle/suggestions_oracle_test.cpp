// The suggestions of the built US English dictionary against hunspell's: for common slips the
// word both should offer is among the engine's first twenty suggestions whenever hunspell
// suggests it (the sets are compared, not their order).
#include <hunspell/hunspell.h>

#include <set>
#include <string>
#include <vector>

#include "oraclefixture.h"
#include "spelling/spellertext.h"

namespace spelling {
namespace {

using namespace oracle;

class EnglishSuggestionsTest : public LanguageOracleTest {
 protected:
  const Language& Lang() const override { return kLanguages[0]; }
};

std::set<std::string> HunspellSuggestions(const std::string& word) {
  const Language& l = kLanguages[0];
  Hunhandle* h =
      Hunspell_create(("/usr/share/hunspell/" + std::string(l.hunspell) + ".aff").c_str(),
                      ("/usr/share/hunspell/" + std::string(l.hunspell) + ".dic").c_str());
  char** list = nullptr;
  const int n = Hunspell_suggest(h, &list, word.c_str());
  std::set<std::string> out;
  for (int i = 0; i < n; ++i) out.insert(list[i]);
  Hunspell_free_list(h, &list, n);
  Hunspell_destroy(h);
  return out;
}

TEST_P(EnglishSuggestionsTest, CommonSlipsGetTheWordHunspellSuggests) {
  struct Case {
    const char* typed;
    const char* wanted;
  } cases[] = {{"teh", "the"},         {"wierd", "weird"},     {"recieve", "receive"},
               {"acheive", "achieve"}, {"beleive", "believe"}, {"wrold", "world"},
               {"Teh", "The"},         {"brwn", "brown"},      {"strng", "string"}};
  for (const Case& c : cases) {
    const std::set<std::string> theirs = HunspellSuggestions(c.typed);
    ASSERT_TRUE(theirs.count(c.wanted)) << c.typed;
    ASSERT_EQ(CheckWord(c.typed, -1, *m_speller), 0) << c.typed;
    std::vector<std::string> ours;
    GetSuggestions(
        c.typed, 0,
        [](const char*, const char* const* list, int count, int32_t, void* a, void*) {
          for (int i = 0; i < count; ++i)
            static_cast<std::vector<std::string>*>(a)->emplace_back(list[i]);
          return 1;
        },
        &ours, nullptr, *m_speller);
    EXPECT_LE(ours.size(), 20u) << c.typed;
    std::string all;
    for (const std::string& w : ours) all += " " + w;
    EXPECT_NE(std::set<std::string>(ours.begin(), ours.end()).count(c.wanted), 0u)
        << c.typed << ":" << all;
  }
}

INSTANTIATE_TEST_SUITE_P(Us, EnglishSuggestionsTest, ::testing::Values(0));

}  // namespace
}  // namespace spelling
