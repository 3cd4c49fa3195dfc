// Compound words of German and Dutch on small dictionaries with a prefix
// filter: the parts' flags, linking elements and endings, the Dutch vowel
// clash at the join, the sharp s written ss and leading digits.
#include "spelling/compound.h"

#include <gtest/gtest.h>

#include <cstring>

#include "spelling/languagerules.h"
#include "spelling/speller.h"
#include "spelling/tests/rulefixture.h"

namespace spelling {
namespace {

using test::RuleDictionary;
using test::Verify;

// First information byte: 0x10 may begin a compound, 0x20 may end one, 0x80
// only inside compounds, 0x40 may follow a number; the low four bits the link
// class. The second byte gives the split kind and the ending class (31: none).
constexpr uint8_t kBegins = 0x10;
constexpr uint8_t kEnds = 0x20;
constexpr uint8_t kNoEnding = 0x7C;

std::unique_ptr<SpellerSession> German(uint16_t options = 128) {
  RuleDictionary d(6, options);
  d.Add("Haus", {kBegins | kEnds, kNoEnding});
  d.Add("T\xFCr", {kEnds});                      // Tür
  d.Add("Dach");                                 // no compound part
  d.Add("Arbeit", {kBegins | 0x01, kNoEnding});  // link class 1: the linking s
  d.Add("Zimmer", {kEnds});
  d.Add("Kinder", {kBegins, uint8_t(0 << 2)});  // ending class 0
  d.Add("Kindergarten");
  d.Add("Garten", {kEnds});
  d.Add(
      "Stra\xDF"
      "e");                    // Straße
  d.Add("j\xE4hrig", {0x40});  // jährig, after a number
  d.Add("jahre");
  d.tables.compoundBeginnings = {"Haus", "Arbeit", "Kinder"};
  d.tables.linking = {"", "s"};
  d.tables.linkClasses = {1, 1};
  d.tables.endings = {{"", "", ""}};
  return d.Open();
}

TEST(GermanCompoundTest, PartsAndLinkingElements) {
  auto s = German();
  EXPECT_EQ(Verify(*s, "Haust\xFCr"), SPRES_FOUND);  // Haustür
  EXPECT_EQ(s->wordResult->resultFlags & RESULT_COMPOUND, RESULT_COMPOUND);
  EXPECT_EQ(s->compoundArea->notes & CPN_AS_WRITTEN, CPN_AS_WRITTEN);
  EXPECT_EQ(Verify(*s, "Haushaus"), SPRES_FOUND);
  // Dach may not end a compound; small letters are no German noun.
  EXPECT_EQ(Verify(*s, "Hausdach"), SPRES_NOT_FOUND);
  EXPECT_EQ(Verify(*s, "haust\xFCr"), SPRES_NOT_FOUND);
  // The linking element of the first part's link class.
  EXPECT_EQ(Verify(*s, "Arbeitszimmer"), SPRES_FOUND);
  EXPECT_EQ(Verify(*s, "Arbeitzimmer"), SPRES_FOUND);
  EXPECT_EQ(Verify(*s, "Arbeitsdach"), SPRES_NOT_FOUND);
  EXPECT_EQ(Verify(*s, "T\xFCrhaus"), SPRES_NOT_FOUND);  // Tür begins none
}

TEST(GermanCompoundTest, SharpSAndLeadingDigits) {
  auto s = German();
  // In capitals the sharp s is written SS.
  EXPECT_EQ(Verify(*s, "STRASSE"), SPRES_FOUND);
  EXPECT_EQ(Verify(*s,
                   "Stra\xDF"
                   "e"),
            SPRES_FOUND);
  EXPECT_EQ(Verify(*s, "Strasse"), SPRES_NOT_FOUND);
  EXPECT_EQ(Verify(*s, "123456789012j\xE4hrig"), SPRES_FOUND);
  EXPECT_EQ(Verify(*s, "12j\xE4hrig"), SPRES_FOUND);
  EXPECT_EQ(Verify(*s, "123456789012jahre"), SPRES_NOT_FOUND);
  EXPECT_EQ(Verify(*s, "jahre"), SPRES_FOUND);
  // Without option 0x80 ss stands for no sharp s.
  auto plain = German(64);
  EXPECT_EQ(Verify(*plain, "STRASSE"), SPRES_NOT_FOUND);
}

TEST(GermanCompoundTest, AnEndingMakesADictionaryWord) {
  RuleDictionary d(6);
  d.Add("Arbeit", {kBegins, uint8_t(0 << 2)});  // ending class 0: "s"
  d.Add("Arbeitszimmer");
  d.Add("Zimmer", {kEnds});
  d.tables.compoundBeginnings = {"Arbeit"};
  d.tables.endings = {{"s", "", ""}};
  auto s = d.Open();
  // The compound is known with the first part's ending: it is rebuilt so.
  EXPECT_EQ(Verify(*s, "Arbeitzimmer"), SPRES_CHANGED);
  EXPECT_STREQ(s->compoundArea->form, "arbeitszimmer");
  EXPECT_EQ(s->compoundArea->notes & CPN_REBUILT, CPN_REBUILT);
}

TEST(GermanCompoundTest, ABareFirstPartBeforeAHyphen) {
  RuleDictionary d(6);
  d.Add("Garten", {kBegins | kEnds, kNoEnding});
  d.Add("Haus", {kBegins, kNoEnding});
  d.tables.compoundBeginnings = {"Garten", "Haus"};
  auto s = d.Open();
  // "Garten- und Hausarbeit": the word before the hyphen stands alone.
  s->tokenFlags[TOKEN_TRAILING_HYPHEN] = 1;
  std::strcpy(s->currentWord, "gartenhaus");
  s->wordResult->inputClass = CASE_INITIAL;
  s->wordResult->inputCase.Clear();
  s->wordResult->inputCase.Set(0);
  EXPECT_EQ(FindCompoundPrefixes(*s), 1);
  EXPECT_EQ(s->compoundArea->splits[0].prefixLength, 6);
  std::strcpy(s->currentWord, "haus");
  EXPECT_EQ(AnalyseCompound(*s), SPRES_FOUND);
  EXPECT_EQ(s->compoundArea->notes & CPN_BARE_FIRST, CPN_BARE_FIRST);
  s->tokenFlags[TOKEN_TRAILING_HYPHEN] = 0;
  EXPECT_EQ(AnalyseCompound(*s), SPRES_NOT_FOUND);
}

std::unique_ptr<SpellerSession> Dutch() {
  RuleDictionary d(11);
  d.Add("zee", {kBegins, kNoEnding});
  d.Add("egel", {kEnds});
  d.Add("na", {kBegins, kNoEnding});
  d.Add("apen", {kEnds});
  d.Add("hond", {kEnds});
  d.tables.compoundBeginnings = {"zee", "na"};
  return d.Open();
}

TEST(DutchCompoundTest, VowelClashesAtTheJoin) {
  EXPECT_EQ(VowelClashKind('e', 'e'), 2);
  EXPECT_EQ(VowelClashKind('a', 'a'), 1);
  EXPECT_EQ(VowelClashKind('a', 'e'), 0);
  EXPECT_EQ(VowelClashKind('o', 'u'), 1);
  EXPECT_EQ(VowelClashKind('e', 'i'), 2);
  EXPECT_EQ(VowelClashKind('b', 'a'), 0);

  auto s = Dutch();
  EXPECT_EQ(Verify(*s, "zeeegel"), SPRES_CHANGED);
  EXPECT_STREQ(s->changedWord, "zee\xEBgel");
  EXPECT_EQ(s->compoundArea->notes & CPN_DIAERESIS, CPN_DIAERESIS);
  EXPECT_EQ(Verify(*s, "naapen"), SPRES_CHANGED);
  EXPECT_STREQ(s->changedWord, "na-apen");
  // Written as they are to be, both are right.
  EXPECT_EQ(Verify(*s, "zee\xEBgel"), SPRES_FOUND);
  EXPECT_EQ(Verify(*s, "na-apen"), SPRES_FOUND);
  // No clash: a consonant meets the vowel.
  EXPECT_EQ(Verify(*s, "zeehond"), SPRES_FOUND);
  EXPECT_EQ(Verify(*s, "zeekat"), SPRES_NOT_FOUND);
}

TEST(CompoundAreaTest, FormsAndHyphenPoints) {
  auto s = Dutch();
  std::strcpy(s->currentWord, "zeeegel");
  EXPECT_EQ(BuildCompoundForm(3, "-", 0, 1, *s), SPRES_CHANGED);
  EXPECT_STREQ(s->compoundArea->form, "zee-egel");
  EXPECT_EQ(s->compoundArea->formSplit, 3);
  EXPECT_EQ(s->compoundArea->formInsertEnd, 4);
  EXPECT_EQ(BuildCompoundForm(3, "", 1, 0, *s), SPRES_CHANGED);
  EXPECT_STREQ(s->compoundArea->form, "zeegel");
  uint32_t mask = 0;
  MarkHyphenPoint(mask, 1, 3);
  EXPECT_EQ(mask, 0x80000000u >> 2);
  MarkHyphenPoint(mask, 4, 7);
  EXPECT_EQ(mask, (0x80000000u >> 2) | (0x80000000u >> 4));
  MarkHyphenPoint(mask, 3, 9);  // no such kind
  EXPECT_EQ(mask, (0x80000000u >> 2) | (0x80000000u >> 4));
}

}  // namespace
}  // namespace spelling
