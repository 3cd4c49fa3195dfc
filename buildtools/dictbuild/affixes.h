// Reads a hunspell affix file and its word file and expands every entry into
// its word forms, in Windows-1252: the stem with the suffixes and prefixes its
// flags allow (two suffixes deep, prefixes across suffixes), with what the
// flags say of each form (a word on its own, a compound part, forbidden), the
// elided prefixes (affixes ending in an apostrophe) the form takes instead of
// having them written out, and the part-of-speech tags of its morphology.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace dictbuild {

using Flag = uint32_t;

// One position of an affix condition: a set of bytes, or its complement.
struct ConditionPart {
  bool negated = false;
  bool any = false;
  std::string bytes;
};

struct AffixRule {
  std::string strip;
  std::string add;
  std::vector<Flag> cont;
  std::vector<ConditionPart> condition;
  std::vector<std::string> tags;  // po: values of the rule's morphology
  bool usable = true;             // false when a string has no Windows-1252 form
};

struct AffixClass {
  bool prefix = false;
  bool cross = false;
  bool elision = false;  // every rule adds text ending in an apostrophe
  std::vector<AffixRule> rules;
};

// What a word form is, merged over the ways the entry reaches it.
struct WordForm {
  std::string text;
  bool free = false;    // a word on its own
  bool begin = false;   // may begin a compound
  bool middle = false;  // may stand inside one
  bool end = false;     // may end one
  bool forbidden = false;
  std::set<std::string> elisions;  // elided prefixes it takes (small letters, with apostrophe)
  std::set<std::string> tags;      // po: tags of the entry and its affixes
  std::vector<Flag> suffixFlags;   // the suffix classes applied, outermost last
};

class AffixFile {
 public:
  // False with a message when the files cannot be read.
  bool Load(const std::string& affPath, const std::string& dicPath, std::string& error);

  // Expands every entry, handing the forms of each to f.
  void Expand(const std::function<void(std::vector<WordForm>&)>& f) const;

  [[nodiscard]] const std::vector<std::pair<std::string, std::string>>& Replacements() const {
    return m_rep;
  }
  [[nodiscard]] const std::vector<std::string>& MapGroups() const { return m_map; }
  [[nodiscard]] const std::map<Flag, AffixClass>& Classes() const { return m_classes; }
  [[nodiscard]] size_t Entries() const { return m_entries.size(); }
  [[nodiscard]] Flag CompoundBegin() const { return m_compoundBegin; }
  // The flags of the compound rules' first, middle and last positions.
  [[nodiscard]] const std::set<Flag>& RuleBegin() const { return m_ruleBegin; }
  [[nodiscard]] const std::set<Flag>& RuleEnd() const { return m_ruleEnd; }
  // The string form of a flag as the files write it.
  [[nodiscard]] std::string FlagName(Flag f) const;

 private:
  struct Entry {
    std::string stem;
    std::vector<Flag> flags;
    std::vector<std::string> tags;
  };
  enum class FlagType { Char, Long, Num, Utf8 };

  std::vector<Flag> ParseFlags(const std::string& text) const;
  Flag ParseFlag(const std::string& text) const;
  bool Has(const std::vector<Flag>& flags, Flag f) const;

  FlagType m_flagType = FlagType::Char;
  std::vector<std::vector<Flag>> m_aliases;  // AF, from 1
  std::map<Flag, AffixClass> m_classes;
  std::vector<Entry> m_entries;
  std::vector<std::pair<std::string, std::string>> m_rep;
  std::vector<std::string> m_map;
  std::vector<std::pair<std::string, std::string>> m_iconv;
  Flag m_needAffix = 0, m_onlyInCompound = 0, m_forbidden = 0, m_circumfix = 0;
  Flag m_compoundFlag = 0, m_compoundBegin = 0, m_compoundMiddle = 0, m_compoundEnd = 0;
  Flag m_compoundPermit = 0;
  std::set<Flag> m_ruleBegin, m_ruleMiddle, m_ruleEnd;
  bool m_fullStrip = false;
};

// The Windows-1252 form of UTF-8 text; false when a character has none.
bool Utf8ToAnsi(const std::string& utf8, std::string& ansi);

}  // namespace dictbuild
