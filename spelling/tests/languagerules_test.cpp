// The word rules of French, Italian, Spanish and Portuguese on dictionaries
// holding exactly the words, parts of speech and rule words each case needs.
#include "spelling/languagerules.h"

#include <gtest/gtest.h>

#include <cstring>

#include "spelling/elision.h"
#include "spelling/speller.h"
#include "spelling/tests/rulefixture.h"

namespace spelling {
namespace {

using test::RuleDictionary;
using test::Verify;

// French part-of-speech bytes: the low four bits give the class of elided
// prefixes (1: nouns, 2: verbs), bits 4-6 the verb form (2 finite, 3
// imperative, 4 both).
constexpr uint8_t kFrNoun = 0x01;
constexpr uint8_t kFrFinite = 0x22;
constexpr uint8_t kFrBoth = 0x42;
constexpr uint16_t kFrSubject = 256 | 1024 | 0x8000;  // the verb's ending must suit
constexpr uint16_t kFrObject = 512 | 1024;

std::unique_ptr<SpellerSession> French(uint16_t options = 64) {
  RuleDictionary d(5, options);
  d.Add("ami", {kFrNoun});
  d.Add("arbre", {kFrNoun});
  d.Add("table", {kFrNoun});
  for (const char* verb : {"a", "font", "fait", "ai", "suis", "aime"}) d.Add(verb, {kFrFinite});
  for (const char* verb : {"parle", "dis", "allez", "donne"}) d.Add(verb, {kFrBoth});
  d.Add(
      "\xE9"
      "cole",
      {kFrNoun});  // école
  d.Rule("l'", 0x01 | 0x02, true);
  d.Rule("j'", 0x02, true);
  for (const char* c : {"-il", "-t-il", "-ils", "-je", "-y", "-elle"})
    d.Rule(c, c[1] == 'y' ? kFrObject | 0x8000 : kFrSubject);
  d.Rule("-moi", kFrObject);
  // The accent pairs of the accent search.
  d.tables.substitutions = {{"e", "\xE9"}, {"\xE9", "e"}};
  return d.Open();
}

TEST(FrenchRulesTest, InvertedSubjects) {
  auto s = French();
  struct Case {
    const char* word;
    uint16_t result;
  };
  for (const Case& c :
       {Case{"parle-t-il", SPRES_FOUND}, Case{"a-t-il", SPRES_FOUND}, Case{"font-ils", SPRES_FOUND},
        Case{"ai-je", SPRES_FOUND}, Case{"suis-je", SPRES_FOUND}, Case{"dis-je", SPRES_FOUND},
        Case{"allez-y", SPRES_FOUND}, Case{"donne-moi", SPRES_FOUND},
        Case{"Parle-t-il", SPRES_FOUND}, Case{"PARLE-T-IL", SPRES_FOUND}}) {
    EXPECT_EQ(Verify(*s, c.word), c.result) << c.word;
    EXPECT_EQ(s->wordResult->status & WRST_CLITIC, WRST_CLITIC) << c.word;
  }
  for (const char* wrong : {"parle-il", "a-il", "fait-ils", "donne-y"}) {
    EXPECT_EQ(Verify(*s, wrong), SPRES_FLAGGED) << wrong;
    EXPECT_EQ(s->detail & SPDET_CLITIC_NOTE, SPDET_CLITIC_NOTE) << wrong;
  }
  // A noun takes no inverted subject.
  EXPECT_NE(Verify(*s, "ami-il"), SPRES_FOUND);
  EXPECT_EQ(Verify(*s, "parle-tu"), SPRES_NOT_FOUND);  // no rule word
}

TEST(FrenchRulesTest, ElidedPrefixes) {
  auto s = French();
  EXPECT_EQ(Verify(*s, "l'ami"), SPRES_FOUND);
  EXPECT_EQ(s->wordResult->status & WRST_ELIDED, WRST_ELIDED);
  EXPECT_STREQ(s->elidedPrefix, "l'");
  EXPECT_STREQ(s->currentWord, "ami");
  EXPECT_EQ(Verify(*s, "L'Ami"), SPRES_FOUND);
  EXPECT_EQ(Verify(*s, "L'AMI"), SPRES_FOUND);
  EXPECT_EQ(Verify(*s, "j'aime"), SPRES_FOUND);
  // j' goes with verbs only: the word is noted.
  EXPECT_EQ(Verify(*s, "j'ami"), SPRES_FLAGGED);
  EXPECT_EQ(s->detail & SPDET_RULE_NOTE, SPDET_RULE_NOTE);
  // Before a consonant no elision.
  EXPECT_EQ(Verify(*s, "l'table"), SPRES_NOT_FOUND);
  // An elision written without its apostrophe.
  EXPECT_EQ(Verify(*s, "lami"), SPRES_CHANGED);
  EXPECT_STREQ(s->Alternative(0), "ami");
  EXPECT_STREQ(s->elidedPrefix, "l'");
  EXPECT_EQ(s->detail & SPDET_ELISION_FORM, SPDET_ELISION_FORM);
  EXPECT_EQ(Verify(*s, "ltable"), SPRES_NOT_FOUND);
  // A prefix alone.
  EXPECT_EQ(Verify(*s, "l'"), SPRES_FLAGGED);
}

TEST(FrenchRulesTest, CapitalsWithoutAccents) {
  // With option 0x80 capitals are written without accents: ECOLE stands
  // for école, and an accented capital is refused.
  auto s = French(128);
  EXPECT_EQ(Verify(*s, "ECOLE"), SPRES_FOUND);
  EXPECT_EQ(s->wordResult->status & WRST_UNACCENTED, WRST_UNACCENTED);
  EXPECT_EQ(Verify(*s,
                   "\xC9"
                   "cole"),
            SPRES_NOT_FOUND);  // École
  EXPECT_EQ(Verify(*s, "ecole"), SPRES_NOT_FOUND);
  EXPECT_EQ(Verify(*s,
                   "\xE9"
                   "cole"),
            SPRES_FOUND);
  // Without the option the accented capital is right.
  auto modern = French(64);
  EXPECT_EQ(Verify(*modern,
                   "\xC9"
                   "cole"),
            SPRES_FOUND);
  EXPECT_EQ(Verify(*modern, "ECOLE"), SPRES_NOT_FOUND);
}

std::unique_ptr<SpellerSession> Italian() {
  RuleDictionary d(9);
  d.Add("\xE8", {0x01});  // è
  d.Add("ama", {0x01});
  d.Add("era", {0x01});
  d.Add("amico", {0x01});
  d.Add("mangiare", {0x12});  // a verb: clitics attach
  d.Add("mangiando", {0x12});
  d.Rule("c'", 0x01, true);
  d.Rule("l'", 0x01, true);
  for (const char* c : {"lo", "la", "ne", "glielo"}) d.Rule(c, 256);
  return d.Open();
}

TEST(ItalianRulesTest, ElisionsAndClitics) {
  auto s = Italian();
  EXPECT_EQ(Verify(*s, "c'\xE8"), SPRES_FOUND);  // c'è
  EXPECT_EQ(Verify(*s, "c'era"), SPRES_FOUND);
  EXPECT_EQ(Verify(*s, "l'amico"), SPRES_FOUND);
  // c' stands before e and i only.
  EXPECT_EQ(Verify(*s, "c'ama"), SPRES_NOT_FOUND);
  EXPECT_EQ(s->elidedPrefix[0], 'c');

  // An infinitive keeps its final e before a clitic only wrongly.
  EXPECT_EQ(Verify(*s, "mangiarelo"), SPRES_CHANGED);
  EXPECT_STREQ(s->Alternative(0), "mangiarlo");
  EXPECT_EQ(s->detail & SPDET_CLITIC_FORM, SPDET_CLITIC_FORM);
  EXPECT_EQ(Verify(*s, "mangiarlo"), SPRES_FOUND);
  EXPECT_EQ(Verify(*s, "mangiarglielo"), SPRES_FOUND);
  EXPECT_EQ(Verify(*s, "mangiandolo"), SPRES_FOUND);
  // A noun takes no clitic.
  EXPECT_EQ(Verify(*s, "amicolo"), SPRES_NOT_FOUND);
}

std::unique_ptr<SpellerSession> Spanish() {
  RuleDictionary d(8);
  d.Add("da", {0x10});  // a verb; the stress on its last vowel
  d.Add("comiendo", {0x13});
  d.Add("casa");
  for (const char* c : {"me", "lo", "melo", "la"}) d.Rule(c, 512);
  return d.Open();
}

TEST(SpanishRulesTest, AccentsAndClitics) {
  auto s = Spanish();
  EXPECT_EQ(Verify(*s, "d\xE1melo"), SPRES_FOUND);  // dámelo
  EXPECT_EQ(Verify(*s, "comi\xE9ndolo"), SPRES_FOUND);
  // The stress accent the clitics bring is missing.
  EXPECT_EQ(Verify(*s, "damelo"), SPRES_CHANGED);
  EXPECT_STREQ(s->Alternative(0), "d\xE1melo");
  EXPECT_EQ(s->detail & SPDET_ACCENT_NOTE, SPDET_ACCENT_NOTE);
  // A word with a circumflex is refused before any clitic analysis.
  EXPECT_EQ(Verify(*s, "d\xE2melo"), SPRES_NOT_FOUND);
  EXPECT_STREQ(s->cliticSuffix, "");
  EXPECT_EQ(s->wordResult->status & WRST_SPANISH_ACCENTS, WRST_SPANISH_ACCENTS);
  // Two acute accents likewise.
  EXPECT_EQ(Verify(*s, "d\xE1m\xE9lo"), SPRES_NOT_FOUND);
  // A noun takes no clitic: the base is found but the rule flags it.
  EXPECT_EQ(Verify(*s, "casalo"), SPRES_FLAGGED);
}

std::unique_ptr<SpellerSession> Portuguese() {
  RuleDictionary d(12);
  d.Add("fazer", {0x02});  // ends in r
  d.Add("falou", {0x03});  // ends in a vowel
  d.Add("fazem", {0x04});  // ends in a nasal
  d.Add("casa");           // no verb
  d.Rule("-lo", 0x0F00 | 4);
  d.Rule("-o", 0x0F00 | 8);
  d.Rule("-no", 0x0F00 | 16);
  d.Rule("-me", 0x0F00 | 1);
  return d.Open();
}

TEST(PortugueseRulesTest, HyphenatedClitics) {
  auto s = Portuguese();
  EXPECT_EQ(Verify(*s, "faz\xEA-lo"), SPRES_FOUND);  // fazê-lo
  EXPECT_EQ(Verify(*s, "falou-o"), SPRES_FOUND);
  EXPECT_EQ(Verify(*s, "fazem-no"), SPRES_FOUND);
  EXPECT_EQ(Verify(*s, "fazer-me"), SPRES_FOUND);
  EXPECT_EQ(Verify(*s, "fazer-o"), SPRES_CHANGED);
  EXPECT_STREQ(s->Alternative(0), "faz\xEA-lo");
  EXPECT_EQ(s->wordFlags & SPWF_CLITIC_REWRITTEN, SPWF_CLITIC_REWRITTEN);
  EXPECT_STREQ(s->wordResult->keptSuffix, "-o");
  EXPECT_EQ(Verify(*s, "fazem-o"), SPRES_CHANGED);
  EXPECT_STREQ(s->Alternative(0), "fazem-no");
  EXPECT_EQ(Verify(*s, "casa-o"), SPRES_FLAGGED);
  EXPECT_EQ(Verify(*s, "fazer-lho"), SPRES_NOT_FOUND);  // no rule word
}

TEST(ElisionTableTest, FindsKnownClitics) {
  uint8_t classByte = 0;
  EXPECT_EQ(FindElisionWord("me", 2, classByte), 1);
  EXPECT_EQ(classByte, 0x10);
  EXPECT_EQ(FindElisionWord("les", 3, classByte), 1);
  EXPECT_EQ(classByte, 0x50);
  EXPECT_EQ(FindElisionWord("telos", 5, classByte), 1);
  EXPECT_EQ(classByte, 0);
  for (const char* absent : {"xyz", "mel", "l", "glielo"}) {
    EXPECT_EQ(FindElisionWord(absent, int(std::strlen(absent)), classByte), 0) << absent;
    EXPECT_EQ(classByte, 0);
  }
  EXPECT_EQ(FindElisionWord("", 0, classByte), 0);
}

TEST(ElisionFitTest, FrenchEndingsAndItalianC) {
  auto s = French();
  s->wordResult->verbForm = 0x80;
  std::strcpy(s->cliticSuffix, "-t-il");
  EXPECT_EQ(CheckElisionFit("parla", 5, *s), SPRES_FOUND);
  EXPECT_EQ(CheckElisionFit("rend", 4, *s), SPRES_NOT_FOUND);
  std::strcpy(s->cliticSuffix, "-il");
  EXPECT_EQ(CheckElisionFit("rend", 4, *s), SPRES_FOUND);
  std::strcpy(s->cliticSuffix, "-ils");
  EXPECT_EQ(CheckElisionFit("font", 4, *s), SPRES_FOUND);
  EXPECT_EQ(CheckElisionFit("fait", 4, *s), SPRES_NOT_FOUND);
  std::strcpy(s->cliticSuffix, "-je");
  EXPECT_EQ(CheckElisionFit("ai", 2, *s), SPRES_FOUND);
  EXPECT_EQ(CheckElisionFit("fini", 4, *s), SPRES_NOT_FOUND);
  EXPECT_EQ(CheckElisionFit("aim\xE9", 4, *s), SPRES_FOUND);
  std::strcpy(s->cliticSuffix, "-tu");
  EXPECT_EQ(CheckElisionFit("veux", 4, *s), SPRES_FOUND);
  std::strcpy(s->cliticSuffix, "-y-en");
  EXPECT_EQ(CheckElisionFit("allez", 5, *s), SPRES_FOUND);
  EXPECT_EQ(CheckElisionFit("parle", 5, *s), SPRES_NOT_FOUND);

  auto it = Italian();
  std::strcpy(it->elidedPrefix, "c'");
  EXPECT_EQ(CheckElisionFit("ama", 3, *it), SPRES_NOT_FOUND);
  EXPECT_EQ(CheckElisionFit("era", 3, *it), SPRES_FOUND);
  EXPECT_EQ(CheckElisionFit("\xE8", 1, *it), SPRES_FOUND);
  EXPECT_EQ(CheckElisionFit("tavola", 6, *it), SPRES_NOT_FOUND);  // a consonant
}

TEST(SeparatorsTest, MasksByKind) {
  LetterMask hyphens, slashes, marks, dots;
  FindSeparators("a-b--c/d...e\x83", 0, 13, hyphens, slashes, marks, dots);
  EXPECT_TRUE(hyphens.Test(1));
  EXPECT_FALSE(hyphens.Test(3));
  EXPECT_TRUE(marks.Test(3) && marks.Test(4) && marks.Test(12));
  EXPECT_TRUE(slashes.Test(6));
  EXPECT_TRUE(dots.Test(8) && dots.Test(9) && dots.Test(10));
  FindSeparators("x..y", 0, 4, hyphens, slashes, marks, dots);
  EXPECT_TRUE(dots.Empty());
}

}  // namespace
}  // namespace spelling
