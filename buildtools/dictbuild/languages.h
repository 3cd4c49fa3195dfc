// The words and tables of one language's main dictionary, made from its
// hunspell files: the forms the rule word table lets the engine find through
// an elided prefix or a clitic are left out of the blocks and listed apart,
// the rule words come from the affix file (elided prefixes) and the language's
// clitics, and the part-of-speech and compound bytes of each word from what
// its flags and morphology say.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "affixes.h"
#include "dictwriter.h"

namespace dictbuild {

struct LanguageBuild {
  std::vector<DictWord> words;
  DictTables tables;
  // Forms the engine reaches through its rules, not stored whole (a sample of
  // at most about 400,000 of each kind), and how many there are.
  std::vector<std::string> derived;
  size_t derivedTotal = 0;
  // Words stored only as compound parts (German): no words on their own.
  std::set<std::string> partsOnly;
  size_t forms = 0;         // distinct forms the files give
  size_t compoundOnly = 0;  // forms that stand only inside compounds
  size_t forbidden = 0;
  size_t outside = 0;  // forms longer than 63 letters
};

// The engine's language codes.
enum : uint8_t {
  LANG_FRENCH = 5,
  LANG_GERMAN = 6,
  LANG_SPANISH = 8,
  LANG_ITALIAN = 9,
  LANG_DUTCH = 11,
  LANG_PORTUGUESE = 12,
  LANG_ENGLISH = 16,
};

void BuildLanguage(const AffixFile& files, uint8_t language, LanguageBuild& out);
// The tables of the suggestions for a dictionary built from a word list: the language's
// methods, the inventory of word beginnings, and the affix file's replacements as substitution
// pairs and listed misspellings.
void SuggestionTables(const AffixFile& files, uint8_t language, DictTables& tables);

}  // namespace dictbuild
